// The customer return's data functions on a fresh database: the line arithmetic, the goods the
// picker lists, the refusals before saving, saving with its negated amounts, the audit into the
// books, the pending returns and the whole-slip return with its mark.
#include "ReturnFixture.h"

#include "common/Accounts.h"
#include "common/CancelAudit.h"
#include "common/DocumentKind.h"

using namespace sales;

namespace {
// Pencil is the goods that the fixture's sales and returns move; Rubber serves as a second line at
// another price.
const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
} // namespace

// The two price helpers leave their result unrounded, while returnEditorLine rounds as it builds
// the line to be stored. Both are checked so that rounding doesn't creep into the values shown
// while typing.
TEST_F(ReturnTest, TheEditorsLineRoundsPricesToADecimalsAndTotalsToT)
{
    // Price 10 at 13 % shows 11.3 unrounded while typed; stored: 11.3, three at 0.9.
    EXPECT_DOUBLE_EQ(returnTaxPrice(10, 13), 10 * 1.13);
    EXPECT_DOUBLE_EQ(returnNetPrice(11.3, 13), 11.3 / 1.13);
    // A rate of zero must give the price back unchanged.
    EXPECT_DOUBLE_EQ(returnNetPrice(11.3, 0), 11.3);
    // The discount of 0.9 is applied to the unit price before multiplying: 10 becomes 9, and 11.3
    // becomes 10.17. The tax of 3.51 agrees with both 30.51 − 27 and 13 % of 27. The cost, 3 ×
    // 6.125 = 18.375, goes up to 18.38.
    const SaleLine l = returnEditorLine(10, 3, 13, 11.3, 0.9, 12, 6.125, settings());
    EXPECT_DOUBLE_EQ(l.taxdj, 11.3);
    EXPECT_DOUBLE_EQ(l.je, 27);     // 3 × 9
    EXPECT_DOUBLE_EQ(l.zje, 30.51); // 3 × R(11.3 × 0.9) = 3 × 10.17
    EXPECT_DOUBLE_EQ(l.taxje, 3.51);
    EXPECT_DOUBLE_EQ(l.zcb, 18.38); // T(3 × 6.125)
    EXPECT_DOUBLE_EQ(l.lsj, 12);
}

TEST_F(ReturnTest, ThePickerListsTheCustomersSoldGoodsOrEveryEnabledGoods)
{
    sold(2);
    // Collects the goods codes in list order for one warehouse and customer; the flag switches
    // between what this customer has bought and the whole range of goods.
    const auto listed = [&](bool soldOnly) {
        Params p;
        QStringList codes;
        for (const Row &r :
             db().query(returnGoodsSql(QStringLiteral("100001"), QStringLiteral("200001"), soldOnly, nullptr, p), p))
            codes << r.text(QStringLiteral("g_sn"));
        return codes;
    };
    // The customer has bought nothing but the pencils sold above, so the narrow list holds one
    // code and the wide one holds three.
    EXPECT_EQ(listed(true), QStringList{Pencil});
    EXPECT_EQ(listed(false), (QStringList{Pencil, Rubber, QStringLiteral("10000003")}));
}

// lack is a rank, not a single fault: the item at that rank and those after it are missing. With 2
// the lines and the customer are there, but handler and warehouse are not.
struct ReturnRefusal {
    const char *name;
    int lack;
    const char *message;
};
class ReturnRefusalTest : public ReturnTest, public ::testing::WithParamInterface<ReturnRefusal> {};

// Because the later items are missing as well, the message shows which check comes first. With
// lack 2 the handler must be asked for, although the warehouse is missing too.
TEST_P(ReturnRefusalTest, RefusesInOrderBeforeWritingAnything)
{
    const auto &c = GetParam();
    const QString n = returnNumber();
    if (c.lack != 0)
        keyReturn(n, Pencil, 1, 10);
    auto h = returnHeader(n, 10);
    // A space instead of an empty text, so a customer field holding just blanks has to be refused
    // as well.
    if (c.lack <= 1)
        h.customerText = QStringLiteral(" ");
    if (c.lack <= 2)
        h.handlerSn.clear();
    if (c.lack <= 3)
        h.warehouseSn.clear();
    EXPECT_FALSE(confirmReturnSave(db(), h, settings()));
    EXPECT_EQ(Messages::lastText(), QString::fromUtf8(c.message));
    // A refusal must leave no header behind.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xsthd")), 0);
}

INSTANTIATE_TEST_SUITE_P(Checks, ReturnRefusalTest,
                         ::testing::Values(ReturnRefusal{"NoLines", 0, "单据中没有业务发生，不能保存！"},
                                           ReturnRefusal{"NoCustomer", 1, "请选择客户！"},
                                           ReturnRefusal{"NoHandler", 2, "请选择经办人！"},
                                           ReturnRefusal{"NoWarehouse", 3, "请选择仓库！"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReturnTest, SavedPendingWithNegatedAmountsAndLogged)
{
    // Three pieces at 10 make 30 due, with 20 paid back. Both are entered positive and stored
    // negative, which lets returns be added to sales without a special case.
    const QString n = pendingReturn(3, 20);
    EXPECT_DOUBLE_EQ(head(n, "th_status"), 0);
    EXPECT_DOUBLE_EQ(head(n, "th_yfje"), -30);
    EXPECT_DOUBLE_EQ(head(n, "th_sfje"), -20);
    EXPECT_DOUBLE_EQ(head(n, "pos_xj"), -20);
    EXPECT_DOUBLE_EQ(head(n, "th_jsfs"), 1);
    EXPECT_EQ(db().text(QStringLiteral("select th_zt from jxc_xsthd where gl_djh = ?"), {n}), QStringLiteral("pf"));
    EXPECT_TRUE(logTexts().contains(QStringLiteral("增加未审核销售退货单%1，共1种商品").arg(n)));
    // A pending return changes no stock.
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
}

TEST_F(ReturnTest, TheAuditPostsNegativeLedgerRowsStockAccountCashAndTakesPointsBack)
{
    sold(6); // 60 spent: six points
    // Fatal, because the points left after the return are worked out from these six.
    ASSERT_DOUBLE_EQ(member("hy_jf"), 6);
    // Saved without an audit first, so the postings checked below come from the explicit
    // auditReturn call.
    const QString n = pendingReturn(3, 20);
    ASSERT_TRUE(auditReturn(db(), n, settings()).ok());
    EXPECT_DOUBLE_EQ(head(n, "th_status"), 1);
    const auto ledger = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {n});
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("gl_flag")), QStringLiteral("xt"));
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_sl")), -3);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_zje")), -30);
    // 100 − 6 sold + 3 returned. The ledger quantity is −3, but stock goes up, since the ledger
    // counts sales as positive.
    EXPECT_DOUBLE_EQ(stock(Pencil), 97);
    // 60 sold and paid, 30 returned of which 20 paid back: the customer has 10 to his good.
    EXPECT_DOUBLE_EQ(GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(), -10);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {n}), -20);
    // The member's total falls from 60 to 30, and the points follow it from 6 to 3.
    EXPECT_DOUBLE_EQ(member("hy_zje"), 30);
    EXPECT_DOUBLE_EQ(member("hy_jf"), 3);
    // Audited again: nothing posted twice.
    EXPECT_EQ(auditReturn(db(), n, settings()).outcome, AuditResult::AlreadyAudited);
    EXPECT_DOUBLE_EQ(stock(Pencil), 97);
}

TEST_F(ReturnTest, WithAuditOnSaveTheSavePostsAndLogsNoPendingText)
{
    // Has to be set before the return is saved, because the save itself then carries out the
    // audit; two pieces back bring the stock from 100 to 102.
    AuditOnSave = QStringLiteral("1");
    const QString n = pendingReturn(2, 20);
    EXPECT_DOUBLE_EQ(head(n, "th_status"), 1);
    EXPECT_DOUBLE_EQ(stock(Pencil), 102);
    for (const QString &t : logTexts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("增加未审核销售退货单")));
}

// Starts at 2 × 10 + 1 × 4 = 24, all paid. Removing a line recalculates the header, and the result
// of deletePendingReturnLine tells whether the return itself went with it.
TEST_F(ReturnTest, APendingReturnIsRetotalledAndGoesWithItsLastLine)
{
    const QString n = returnNumber();
    const qint64 first = keyReturn(n, Pencil, 2, 10);
    const qint64 second = keyReturn(n, Rubber, 1, 4);
    saveReturn(db(), returnHeader(n, 24), settings());
    // False, because the pencil line is still there. Due and paid both drop to 20 here; the paid
    // amount follows the amount due.
    EXPECT_FALSE(deletePendingReturnLine(db(), n, second, settings()));
    EXPECT_DOUBLE_EQ(head(n, "th_yfje"), -20);
    EXPECT_DOUBLE_EQ(head(n, "th_sfje"), -20);
    // With the paid amount kept as keyed only the amount due follows.
    SalePaidDefault = QStringLiteral("1");
    keyReturn(n, Rubber, 1, 4);
    // A line keyed after the save isn't in the header's totals until this call: the amount due
    // goes to 24, the paid amount stays at 20.
    retotalPendingReturn(db(), n, settings());
    EXPECT_DOUBLE_EQ(head(n, "th_yfje"), -24);
    EXPECT_DOUBLE_EQ(head(n, "th_sfje"), -20);
    EXPECT_FALSE(deletePendingReturnLine(db(), n, first, settings()));
    // The id of the rubber line keyed again wasn't kept, so it is read back. By now it is the only
    // line, which makes the query's answer unambiguous.
    const qint64 last = qint64(value(QStringLiteral("select id from jxc_xsthsp where gl_djh = ?"), {n}));
    EXPECT_TRUE(deletePendingReturnLine(db(), n, last, settings()));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xsthd where gl_djh = ?"), {n}), 0);
}

TEST_F(ReturnTest, AWholeSlipReturnCopiesTheLinesMarksTheSaleAndIsRefusedTwice)
{
    const QString sale = sold(4);
    // An empty text means that the sale may be returned; otherwise the text is the message to
    // show.
    EXPECT_EQ(wholeSlipReturnRefusal(db(), sale), QString());
    const auto slip = wholeReturnSlip(db(), sale);
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->text(QStringLiteral("hy_name")), QStringLiteral("张三"));
    const QString n = returnNumber();
    // The result is the number of lines copied. Each copied line keeps the sale's number and line
    // id, which tie it back to what was sold.
    ASSERT_EQ(copySlipIntoReturn(db(), sale, n, CurAdminName), 1);
    const auto line = db().one(QStringLiteral("select * from jxc_xsthsp where gl_djh = ?"), {n});
    const auto saleLine = db().one(QStringLiteral("select * from jxc_lsxssp where gl_djh = ?"), {sale});
    EXPECT_EQ(line->text(QStringLiteral("gl_djh2")), sale);
    EXPECT_EQ(line->text(QStringLiteral("id2")), saleLine->text(QStringLiteral("id2")));
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_sl")), 4);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("th_zje")), 40);

    auto h = returnHeader(n, 40);
    // Naming the sale in the header is what makes the save mark it as returned. The mark is there
    // while the return is still pending, and the sale also records the return's number.
    h.sourceSale = sale;
    const auto saved = saveReturn(db(), h, settings());
    ASSERT_TRUE(saved.refused.isEmpty());
    EXPECT_DOUBLE_EQ(saleMark(sale), 1);
    EXPECT_EQ(db().text(QStringLiteral("select ls_fdmc from jxc_lsxsd where gl_djh = ?"), {sale}), saved.number);
    EXPECT_EQ(wholeSlipReturnRefusal(db(), sale), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_EQ(wholeSlipReturnRefusal(db(), saved.number),
              QStringLiteral("单据") + saved.number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！"));

    // Deleting the pending return releases the sale.
    deletePendingReturn(db(), saved.number);
    EXPECT_DOUBLE_EQ(saleMark(sale), 0);
    EXPECT_EQ(db().text(QStringLiteral("select ls_fdmc from jxc_lsxsd where gl_djh = ?"), {sale}), QString());
    EXPECT_EQ(wholeSlipReturnRefusal(db(), sale), QString());
}

// The check made when the sale is picked isn't enough, since another return can be saved between
// picking and saving. The save must therefore check the mark again.
TEST_F(ReturnTest, ASaveThatRacesASecondReturnOfTheSameSaleIsRefused)
{
    const QString sale = sold(4);
    // Two operators copied the sale; the other one's return is saved first and marks it.
    const QString mine = returnNumber();
    // Copied under the second operator's name, so the save further down has to run under that name
    // too.
    copySlipIntoReturn(db(), sale, mine, QStringLiteral("lisi"));
    const QString theirs = pendingReturn(4, 40, sale);
    // With equal numbers the two returns would be one document, and there would be no conflict to
    // test.
    ASSERT_NE(theirs, mine);
    ASSERT_DOUBLE_EQ(saleMark(sale), 1);
    auto h = returnHeader(mine, 40);
    h.sourceSale = sale;
    auto s = settings();
    s.operatorName = QStringLiteral("lisi");
    const auto second = saveReturn(db(), h, s);
    EXPECT_EQ(second.refused, QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    EXPECT_TRUE(second.number.isEmpty());
    // The refused save adds no header, and the sale's mark still names the return that was saved
    // first.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xsthd")), 1);
    EXPECT_EQ(db().text(QStringLiteral("select ls_fdmc from jxc_lsxsd where gl_djh = ?"), {sale}), theirs);
}

TEST_F(ReturnTest, TheReturnEditorShowsTheTenNewestSalesAndTheCustomersFirstQuotes)
{
    // One sale more than the ten that the return editor shows, so its limit takes effect; the
    // customer history lists all eleven.
    for (int i = 0; i < 11; ++i)
        sold(1);
    const auto rows = [&](const QString &sql, const Params &p) { return db().query(sql, p); };
    EXPECT_EQ(rows(returnHistorySql(false), {Pencil, QStringLiteral("200001")}).size(), 10);
    EXPECT_EQ(rows(customerHistorySql(false), {Pencil, QStringLiteral("200001")}).size(), 11);
    // Keyed in rising order, so the first row tells the two statements apart: the return's quotes
    // begin with the first one keyed, 7, and the sale's quotes with the last, 9.
    for (double price : {7.0, 8.0, 9.0})
        db().insert(QStringLiteral("jxc_khbj"), {{QStringLiteral("g_sn"), Pencil},
                                                 {QStringLiteral("kh_sn"), QStringLiteral("200001")},
                                                 {QStringLiteral("kb_bj"), price},
                                                 {QStringLiteral("u_sn"), QStringLiteral("100001")}});
    const Params quote{Pencil, QStringLiteral("200001")};
    EXPECT_DOUBLE_EQ(rows(returnQuotesSql(), quote).value(0).num(QStringLiteral("kb_bj")), 7);
    EXPECT_DOUBLE_EQ(rows(quotesSql(), quote).value(0).num(QStringLiteral("kb_bj")), 9);
}

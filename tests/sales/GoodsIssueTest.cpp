// Goods issue against sales on a fresh database: audit out of physical stock, refusals,
// cancelling, closing the rest of a sale, the barcode entry and the summary view.
#include "IssueFixture.h"

#include "common/Accounts.h"
#include "common/CancelAudit.h"
#include "platform/Messages.h"

using namespace sales;

namespace {

// Both issues are saved as pending before either is audited, although 6 + 5 = 11 exceeds the 10
// sold. Saving therefore accepts the pair, and the limit is enforced when the second one is
// audited.
TEST_F(GoodsIssueTest, AuditMovesPhysicalStockAndRefusesAnOverIssue)
{
    const qint64 id2 = sell(Pencil, 10, 10);
    // With goods issue switched on, auditing the sale takes 10 from kc_zsl (100 to 90) and leaves
    // physical stock at 100. Physical stock moves when an issue is audited, and kc_zsl must then
    // stay at 90, or the same pieces would be deducted twice.
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 90);
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
    const QString six = pendingIssue(Pencil, id2, 6);
    const QString five = pendingIssue(Pencil, id2, 5);
    // Counted after the sale is audited and before any issue is, so that the comparison below
    // shows the issue's audit adds no ledger row.
    const double ledgerRows = value(QStringLiteral("select count(*) from jxc_goodslist"));

    EXPECT_EQ(auditGoodsIssue(db(), six), QString());
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    // The goods row carries its own stock figure in g_kc, which has to follow the warehouse row:
    // 100 - 6 = 94 in both.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {Pencil}), 94);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 90);
    EXPECT_DOUBLE_EQ(line("ls_cksl", id2), 6);
    EXPECT_EQ(saleComplete(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_goodslist")), ledgerRows);

    // 6 already issued plus 5 would be 11 of 10, so the audit returns a message. The two checks
    // after it show that a refusal leaves both the stock and the issued quantity as they were.
    EXPECT_EQ(auditGoodsIssue(db(), five),
              QStringLiteral("商品销售单【") + m_sale + QStringLiteral("】的商品【10000001】\r\n\r\n已经完成出库或出库数量"
                                                         "大于销售数量或已经取消出库，\r\n\r\n不能重复出库，请检查！"));
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(line("ls_cksl", id2), 6);

    // 6 + 4 reaches the 10 sold exactly, which is allowed and turns the sale's completion mark to
    // 1.
    const QString four = pendingIssue(Pencil, id2, 4);
    EXPECT_EQ(auditGoodsIssue(db(), four), QString());
    EXPECT_EQ(saleComplete(), 1);
    EXPECT_DOUBLE_EQ(stock(Pencil), 90);

    // The refusal check comes first and the cancel is called only once it returns an empty string.
    // Cancelling undoes this issue alone: stock 90 + 4 = 94, issued 10 - 4 = 6, the sale is open
    // again and the issue is back to pending.
    EXPECT_EQ(issueCancelRefusal(db(), four, CurAdminName), QString());
    cancelGoodsIssueAudit(db(), four);
    EXPECT_EQ(saleComplete(), 0);
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(line("ls_cksl", id2), 6);
    EXPECT_EQ(value(QStringLiteral("select ck_status from jxc_ckd where gl_djh = ?"), {four}), 0);
}

// Of 10 pieces sold, 6 are issued and writeOffSale turns the other 4 into a return that is already
// audited. Cancelling that return's audit must then restore each figure checked at the end.
TEST_F(GoodsIssueTest, ClosingTheRestOfADiscountedSaleBooksAnAuditedReturn)
{
    // The amounts are filled in by hand and must agree with each other: net 10 * 0.9 * 10 = 90,
    // gross 11.3 * 0.9 * 10 = 101.7, tax 11.7.
    SaleLine l;
    l.sl = 10;
    l.dj = 10;
    l.taxdj = 11.3;
    l.dzl = 0.9;
    l.tax = 13;
    l.je = 90;
    l.zje = 101.7;
    l.taxje = 11.7;
    const qint64 id2 = sell(Pencil, l);
    EXPECT_EQ(auditGoodsIssue(db(), pendingIssue(Pencil, id2, 6)), QString());
    // The issue's number was not kept above, so it is looked up by status. This works because just
    // one issue has been audited in this test.
    const QString issue = db().text(QStringLiteral("select gl_djh from jxc_ckd where ck_status = 1"));
    // Snapshots taken after the issue and before the write-off, so the checks below measure the
    // effect of the return alone.
    const double zsl = stock(Pencil, "kc_zsl"), xssl = stock(Pencil, "kc_xssl"), sl = stock(Pencil);
    const double spent = member("hy_zje");
    const double owed = GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble();

    const QString ret = writeOffSale(db(), m_sale);
    ASSERT_FALSE(ret.isEmpty());
    const auto r = db().one(QStringLiteral("select * from jxc_xsthsp where gl_djh = ?"), {ret});
    // Four pieces at the sale's own price, tax and discount: net 4 * 10 * 0.9 = 36, gross 4 * 11.3
    // * 0.9 = 40.68, tax 4.68.
    EXPECT_NEAR(r->num(QStringLiteral("th_zje")), 40.68, 1e-9);
    EXPECT_NEAR(r->num(QStringLiteral("th_je")), 36, 1e-9);
    EXPECT_NEAR(r->num(QStringLiteral("th_taxje")), 4.68, 1e-9);
    EXPECT_NEAR(value(QStringLiteral("select th_yfje from jxc_xsthd where gl_djh = ?"), {ret}), -40.68, 1e-9);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select gl_sl from jxc_goodslist where gl_djh = ? and gl_flag = 'xt'"), {ret}),
                     -4);
    // The four pieces never left the warehouse. They go back to kc_zsl and come off kc_xssl, while
    // physical stock stays put.
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), zsl + 4);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_xssl"), xssl - 4);
    EXPECT_DOUBLE_EQ(stock(Pencil), sl);
    // The sale was saved with nothing received, so the 40.68 comes off the customer's balance and
    // the cash row for the return stays at 0.
    EXPECT_NEAR(GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(), owed - 40.68, 1e-6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {ret}), 0);
    EXPECT_NEAR(member("hy_zje"), spent - 40.68, 1e-6);
    // 6 issued plus 4 written off account for all 10 pieces, so the sale counts as complete
    // without a further issue.
    EXPECT_DOUBLE_EQ(line("ls_qxsl", id2), 4);
    EXPECT_EQ(saleComplete(), 1);

    // While the return stands, the issue may not be cancelled, and the refusal names the return
    // that has to be cancelled first.
    EXPECT_NE(issueCancelRefusal(db(), issue, CurAdminName).indexOf(ret), -1);
    CancelSalesReturnAudit(db(), ret);
    EXPECT_DOUBLE_EQ(line("ls_qxsl", id2), 0);
    EXPECT_EQ(saleComplete(), 0);
    EXPECT_NEAR(member("hy_zje"), spent, 1e-6);
    EXPECT_DOUBLE_EQ(stock(Pencil), sl);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), zsl);
}

// One scan into the issue's barcode box. A case with a refusal also expects that no line is added.
struct BarcodeCase {
    const char *name;
    const char *typed;
    double stock;
    const char *refusal; // "" when the line is added
    const char *shown;   // what the barcode box keeps
};
class IssueBarcodeTest : public GoodsIssueTest, public ::testing::WithParamInterface<BarcodeCase> {};

// Two audited sales of the same goods are open, so the barcode alone is ambiguous. The line added
// has to carry the id2 of the sale made first.
TEST_P(IssueBarcodeTest, TakesTheOldestOutstandingLineOrRefuses)
{
    const auto &c = GetParam();
    // Negative stock is allowed in every case, which shows that the stock refusal of the barcode
    // entry does not depend on that setting.
    AllowNegativeStock = QStringLiteral("True");
    const qint64 first = sell(Pencil, 3, 10);
    sell(Pencil, 3, 10);
    // Written straight to the table after both sales, so that their audits cannot change the
    // figure the case asks for.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = ? where g_sn = ?"), {c.stock, Pencil});
    const QString n = documents::numberOverHeaders(db(), GoodsIssueKind(), today());
    const auto r =
        addIssueLineByBarcode(db(), QString::fromUtf8(c.typed), n, today(), QStringLiteral("100001"), CurAdminName);
    EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r.shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_cksp where gl_djh = ? and id2 = ?"), {n, first}),
              c.refusal[0] ? 0 : 1);
    if (!c.refusal[0]) {
        // The second sale's line is still outstanding, yet scanning the same goods into the same
        // issue is refused instead of taking that line.
        const auto again = addIssueLineByBarcode(db(), QStringLiteral("6901"), r.number, today(),
                                                 QStringLiteral("100001"), CurAdminName);
        EXPECT_EQ(again.refusal, QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Barcodes, IssueBarcodeTest,
    ::testing::Values(BarcodeCase{"Plain", "6901", 100, "", "6901"}, BarcodeCase{"CutAtFullWidthComma", "6901，红色", 100, "", "6901"},
                      BarcodeCase{"Unknown", "7777", 100,
                                  "没有找到与该条码匹配的商品，\r\n\r\n或出库已完成。请检查！", "7777"},
                      BarcodeCase{"NoStockEvenWithNegativeAllowed", "6901", 0.5,
                                  "出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！", "6901"}),
    [](const auto &info) { return std::string(info.param.name); });

// Joining the sale line to its two issue lines could add its 10 sold pieces twice and show 20. The
// summary must give 10 sold against 3 + 4 = 7 issued, in one row.
TEST_F(GoodsIssueTest, SummaryCountsASaleLineOnceAfterTwoIssues)
{
    const qint64 id2 = sell(Eraser, 10, 4);
    EXPECT_EQ(auditGoodsIssue(db(), pendingIssue(Eraser, id2, 3)), QString());
    EXPECT_EQ(auditGoodsIssue(db(), pendingIssue(Eraser, id2, 4)), QString());
    // The upper bound carries a time, so documents stamped later in the day still fall inside the
    // range.
    IssueQueryFilter f{today(), today() + QStringLiteral(" 23:59:59"), QStringLiteral("-1"), QString(), QString()};
    Params p;
    const Rows rows = db().query(issueSummarySql(f, p), p);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("cksl")), 7);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("xssl")), 10);
    // The details query gets its own Params, so that values gathered for the summary are not bound
    // to it as well. It lists one row per issue, hence 2.
    Params dp;
    EXPECT_EQ(db().query(issueDetailsSql(f, dp), dp).size(), 2);
}

} // namespace

// Posting of sales and customer returns, balancing a sale to the amount settled, and the
// cost of returned goods.
#include "PostSaleTest.h"

#include "common/Accounts.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "common/Ledger.h"

// The point and cost settings are globals, so they are set again for every test, after the base
// set-up so that these values hold. At 10 of money per point, a return of 30 takes 3 points away.
// The goods start with costs of 6 and 3, which the sales below key in as line costs.
void SalePostingTest::SetUp()
{
    PostingTest::SetUp();
    MoneyPerPoint = QStringLiteral("10");
    PointsRule = QStringLiteral("1");
    BirthdayPointsFactor = QStringLiteral("0");
    MultiPointsFactor = QStringLiteral("0");
    SyncCostOnAudit = QStringLiteral("False");
    addGoods(QStringLiteral("000001"), 6, QStringLiteral("可乐"));
    addGoods(QStringLiteral("000002"), 3, QStringLiteral("雪碧"));
    addStaff(QStringLiteral("000003"), QStringLiteral("李四"));
    addMember(QStringLiteral("M1"), QStringLiteral("张三"));
}

namespace {

// A negative amount means "not given" and is replaced by quantity times price: 5 at 20 with -1
// gives 100. The discount goods is the exception, because a negative amount is a real value there:
// -5 stays -5.
double lineAmount(const SaleDocLine &l)
{
    return l.amount >= 0 || l.goods == QLatin1String("00000000") ? l.amount : l.qty * l.price;
}

// The amount due as given, or the sum of the lines when it is negative. Zero counts as given, so a
// document can be written with nothing due.
double headDue(const QVector<SaleDocLine> &lines, const SaleDocHead &head)
{
    if (head.due >= 0)
        return head.due;
    double sum = 0;
    for (const SaleDocLine &l : lines)
        sum += lineAmount(l);
    return sum;
}

} // namespace

// Writes the header and lines as an already audited document (status 1) but posts nothing. Tests
// that need only the document, such as those for spreading a difference, call it directly; sell()
// adds the posting. A negative paid amount means paid in full.
void SalePostingTest::writeSale(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                                const SaleDocHead &head)
{
    const double due = headDue(lines, head);
    // The second number, "P" plus the bill number, has to turn up in the ledger rows: XS1 is
    // expected there with PXS1.
    db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", billNo},
                                              {"kh_sn", head.member},
                                              {"ck_sn", head.warehouse},
                                              {"ls_xsrq", date},
                                              {"ls_yfje", due},
                                              {"ls_sfje", head.paid >= 0 ? head.paid : due},
                                              {"ls_fpje", head.invoiced},
                                              {"ls_fpno", QString()},
                                              {"u_sn", head.staff},
                                              {"ls_note", head.note},
                                              {"a_name", QStringLiteral("admin")},
                                              {"gl_djh2", QStringLiteral("P") + billNo},
                                              {"ls_status", 1},
                                              {"ls_checker", head.checker},
                                              {"ls_jsfs", head.settleMode},
                                              {"ls_kmmc", head.account},
                                              {"pos_czk", head.storedValue},
                                              {"ls_zt", QStringLiteral("pf")}});
    for (const SaleDocLine &l : lines) {
        const double amount = lineAmount(l);
        // Tax is 0, so the prices and amounts with and without tax are the same. The line cost is
        // the keyed unit cost times the quantity. A negative issued quantity means that everything
        // was handed over; 5 sold with 2 issued leaves 3 still to go out of physical stock.
        db().insert(QStringLiteral("jxc_lsxssp"), {{"gl_djh", billNo},
                                                   {"g_sn", l.goods},
                                                   {"ls_dj", l.price},
                                                   {"ls_sl", l.qty},
                                                   {"ls_je", amount},
                                                   {"ls_zje", amount},
                                                   {"ls_cbj", l.cost},
                                                   {"ls_cbj2", l.cost},
                                                   {"ls_zcb", l.cost * l.qty},
                                                   {"ls_tax", 0.0},
                                                   {"ls_taxdj", l.price},
                                                   {"ls_taxje", 0.0},
                                                   {"ls_lsj", l.price},
                                                   {"ls_cksl", l.issued >= 0 ? l.issued : l.qty},
                                                   {"ls_dzl", 1.0},
                                                   {"t_zp", l.gift},
                                                   {"a_name", QStringLiteral("admin")}});
    }
}

// The counterpart of writeSale for customer returns. The header amounts are stored negative while
// the line quantities and amounts stay positive: 3 at 10 gives -30 in the header, but 3 and 30 on
// the line. Callers pass positive figures for both.
void SalePostingTest::writeReturn(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                                  const SaleDocHead &head)
{
    const double due = headDue(lines, head);
    // The test for "paid not given" is made before the sign is turned; on the negated value it
    // would mistake a real payment for a missing one.
    db().insert(QStringLiteral("jxc_xsthd"), {{"gl_djh", billNo},
                                              {"kh_sn", head.member},
                                              {"ck_sn", head.warehouse},
                                              {"th_xsrq", date},
                                              {"th_yfje", -due},
                                              {"th_sfje", -(head.paid >= 0 ? head.paid : due)},
                                              {"th_fpje", -head.invoiced},
                                              {"th_fpno", QString()},
                                              {"u_sn", head.staff},
                                              {"th_note", head.note},
                                              {"a_name", QStringLiteral("admin")},
                                              {"th_status", 1},
                                              {"th_checker", head.checker},
                                              {"th_jsfs", head.settleMode},
                                              {"th_kmmc", head.account},
                                              {"pos_czk", head.storedValue}});
    for (const SaleDocLine &l : lines) {
        const double amount = lineAmount(l);
        db().insert(QStringLiteral("jxc_xsthsp"), {{"gl_djh", billNo},
                                                   {"g_sn", l.goods},
                                                   {"th_dj", l.price},
                                                   {"th_sl", l.qty},
                                                   {"th_je", amount},
                                                   {"th_zje", amount},
                                                   {"th_cbj", l.cost},
                                                   {"th_zcb", l.cost * l.qty},
                                                   {"th_tax", 0.0},
                                                   {"th_taxdj", l.price},
                                                   {"th_taxje", 0.0},
                                                   {"th_dzl", 1.0},
                                                   {"gl_djh2", QString()},
                                                   {"a_name", QStringLiteral("admin")}});
    }
}

// The document must be written before PostSale, which is given nothing but its number. Both run in
// one transaction, so if the posting throws, commit() is not reached and the document is not kept
// either.
void SalePostingTest::sell(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                           const SaleDocHead &head)
{
    Transaction tx(db());
    writeSale(billNo, date, lines, head);
    PostSale(db(), billNo);
    tx.commit();
}

// The same sequence as sell() for a return: write, post, commit, with the header signs turned by
// writeReturn.
void SalePostingTest::takeBack(const QString &billNo, const QString &date, const QVector<SaleDocLine> &lines,
                               const SaleDocHead &head)
{
    Transaction tx(db());
    writeReturn(billNo, date, lines, head);
    PostSalesReturn(db(), billNo);
    tx.commit();
}

// The member number is bound as a parameter, but a column name cannot be, so it is joined into the
// text; pass column names from the test code only.
double SalePostingTest::member(const QString &sn, const QString &column)
{
    return db().number(QStringLiteral("select ") + column + QStringLiteral(" from jxc_hyxx where hy_sn = ?"), {sn});
}

namespace {

// Adds a header for a known member and salesperson to the shared fixture. Tests about walk-in
// customers build a plain SaleDocHead instead.
class SalePosting : public SalePostingTest {
protected:
    // Without arguments the sale is due at the sum of its lines and paid in full. The note
    // contains a single quote, so a posting that pasted it into SQL text unescaped would fail or
    // change it; the cash row is checked for the exact note.
    SaleDocHead head(double due = -1, double paid = -1, int mode = 1)
    {
        SaleDocHead h;
        h.member = QStringLiteral("M1");
        h.staff = QStringLiteral("000003");
        h.due = due;
        h.paid = paid;
        h.settleMode = mode;
        h.note = QStringLiteral("零售'备注");
        return h;
    }
};

TEST_F(SalePosting, SalePostsEveryBookInOrder)
{
    InvoicesOn = QStringLiteral("True");
    // Ten bought at 6 put real stock behind the first goods. Its cost equals the cost keyed on the
    // sale, so the average must still be 6 afterwards.
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 10, 6}});
    // Cleared first, so that the value expected near the end of the test can only have been set by
    // the sale.
    ModeFlag = QString();
    // Fields are goods, quantity, price, cost, issued, amount and gift mark. The lines come to 100
    // + 5 - 5 = 100, the amount due. The first hands over 2 of 5, the second is a gift line with
    // everything issued, and the third is a round-off.
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"),
         {{QStringLiteral("000001"), 5, 20, 6, 2},
          {QStringLiteral("000002"), 1, 5, 3, -1, -1, QStringLiteral("赠")},
          {QStringLiteral("00000000"), 0, 0, 0, 0, -5}},
         head(100, 30));

    const auto cash = db().one(QStringLiteral("select * from jxc_xjyh where gl_djh = 'XS1'"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->text(QStringLiteral("xj_dlx")), QStringLiteral("商品销售"));
    EXPECT_DOUBLE_EQ(cash->num(QStringLiteral("xj_je")), 30);
    EXPECT_EQ(cash->text(QStringLiteral("u_name")), QStringLiteral("李四"));
    EXPECT_EQ(cash->text(QStringLiteral("ghs_name")), QStringLiteral("张三"));
    EXPECT_EQ(cash->text(QStringLiteral("xj_note")), QStringLiteral("零售'备注"));

    const auto account = db().one(QStringLiteral("select * from jxc_ysyfk where gl_djh = 'XS1'"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->text(QStringLiteral("k_djtxt")), QStringLiteral("商品销售单"));
    EXPECT_DOUBLE_EQ(account->num(QStringLiteral("k_yfje")), 100);
    EXPECT_DOUBLE_EQ(account->num(QStringLiteral("k_sfje")), 30);
    // 100 due - 30 paid = 70 still owed by the member.
    EXPECT_EQ(GetCurrentBalance(db(), QStringLiteral("M1"), QStringLiteral("kh")), QStringLiteral("70"));
    // Nothing has been invoiced on this sale, so the whole amount due is still open for an
    // invoice.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select fp_ljje from jxc_fpdjb where gl_djh = 'XS1'")), 100);

    const Rows rows = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = 'XS1' order by id"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].text(QStringLiteral("gl_flag")), QStringLiteral("xs"));
    // Profit is the line amount less the line cost, 5 * 20 - 5 * 6 = 70. The part not yet handed
    // over counts in full.
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("gl_lr")), 100 - 30);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("gl_kc")), 5); // 10 received, 5 sold
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("gl_pjjj")), 6);
    EXPECT_EQ(rows[0].text(QStringLiteral("gl_djh2")), QStringLiteral("PXS1"));
    // The gift mark is appended to the goods name in the ledger, so a gift row can be told from an
    // ordinary sale of the same goods.
    EXPECT_EQ(rows[1].text(QStringLiteral("g_name")), QStringLiteral("雪碧赠"));
    EXPECT_DOUBLE_EQ(rows[2].num(QStringLiteral("gl_lr")), -5); // the round-off is profit or loss as a whole
    // The header sums the lines: 70 on the first, 5 - 3 = 2 on the gift line and -5 on the
    // round-off, 67 in all.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh = 'XS1'")),
                     100 - 30 + 5 - 3 - 5);

    // Only the issued 2 leave physical stock; the book falls by all 5.
    const auto stock = stockRow(QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_sl")), 8);
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_zsl")), 5);
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_xssl")), 5);
    // The quantity on the goods record follows physical stock (10 - 2), not the book quantity of
    // 5.
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("000001"), QStringLiteral("g_kc")), 8);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("000001"), QStringLiteral("g_xspl")), 1);
    const auto sprite = stockRow(QStringLiteral("000002")); // no stock row before: made by the sale
    ASSERT_TRUE(sprite);
    // Selling goods that were never received is allowed and drives the stock to -1; the new stock
    // row takes its cost, 3, from the sale line's keyed cost or the goods, which agree here.
    EXPECT_DOUBLE_EQ(sprite->num(QStringLiteral("kc_sl")), -1);
    EXPECT_DOUBLE_EQ(sprite->num(QStringLiteral("kc_cbj")), 3);
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("00000000"))->num(QStringLiteral("kc_sl")), 0);

    // The gift line counts as a kind of goods, the round-off line does not: 2 kinds from three
    // lines.
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("审核销售单XS1，共2种商品"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select u_xspl from jxc_user where u_sn = '000003'")), 1);
    // The member's total grows by the 100 due, not by the 30 paid.
    EXPECT_DOUBLE_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zje")), 100);
    EXPECT_EQ(ModeFlag, QStringLiteral("10"));
    // The month's snapshot must be brought up to date before it is read. The expected 7 is
    // physical stock over the goods, 8 - 1; the book quantities would give 5 - 1 = 4.
    SettleStockSnapshots(db());
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select js_sl from jxc_kcjs where js_rq = '2025-03' and ck_sn = '100001'")), 7);
}

TEST_F(SalePosting, SettledByThePaidAmountOwesNothingMore)
{
    // 10 at 10 makes 100, but only 95 is paid. Mode 0 takes the payment as the amount due, so 95
    // is booked on both sides and the member's total grows by 95 as well. The 5 is waived, not
    // owed.
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 10, 10}}, head(100, 95, 0));
    const auto account = db().one(QStringLiteral("select * from jxc_ysyfk where gl_djh = 'XS1'"));
    EXPECT_DOUBLE_EQ(account->num(QStringLiteral("k_yfje")), 95);
    EXPECT_DOUBLE_EQ(account->num(QStringLiteral("k_sfje")), 95);
    EXPECT_DOUBLE_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zje")), 95);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_fpdjb")), 0); // invoices off
}

TEST_F(SalePosting, WalkInCustomerGetsNoMemberEffects)
{
    // A marker value: if the sale touched the flag at all, the check after it would fail.
    ModeFlag = QStringLiteral("kept");
    SaleDocHead h;
    // A stored-value payment is put on the document on purpose, so that the unchanged hy_zhje
    // below shows it was not taken from the walk-in customer's record.
    h.storedValue = 20;
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 10, 10}}, h);
    EXPECT_EQ(ModeFlag, QStringLiteral("kept"));
    // The purchase total is still kept for the walk-in customer; points and stored value are what
    // must stay at 0.
    EXPECT_DOUBLE_EQ(member(QStringLiteral("100001"), QStringLiteral("hy_zje")), 100);
    EXPECT_DOUBLE_EQ(member(QStringLiteral("100001"), QStringLiteral("hy_jf")), 0);
    EXPECT_DOUBLE_EQ(member(QStringLiteral("100001"), QStringLiteral("hy_zhje")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = 'XS1'")), 1);
}

TEST_F(SalePosting, MissingSalespersonOrMemberStillPostsMoneyAndStock)
{
    SaleDocHead h = head();
    // Neither code exists. Such a sale still goes through, with empty names in the cash row, in
    // contrast to an unknown goods or warehouse, which refuses the whole document in the next test
    // but one step.
    h.member = QStringLiteral("GONE");
    h.staff = QStringLiteral("NOBODY");
    ModeFlag = QStringLiteral("kept");
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 2, 10}}, h);
    const auto cash = db().one(QStringLiteral("select * from jxc_xjyh where gl_djh = 'XS1'"));
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->text(QStringLiteral("u_name")), QString());
    EXPECT_EQ(cash->text(QStringLiteral("ghs_name")), QString());
    // 2 at 10 is due and paid in full, so even an unknown member number ends with a balance of 0.
    EXPECT_EQ(GetCurrentBalance(db(), QStringLiteral("GONE"), QStringLiteral("kh")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("000001"))->num(QStringLiteral("kc_sl")), -2);
    EXPECT_EQ(ModeFlag, QStringLiteral("kept"));
}

TEST_F(SalePosting, MissingGoodsOrWarehouseRefusesAndLeavesNothing)
{
    // One round with an unknown goods, one with an unknown warehouse. Both use the number XS1, so
    // the first round has to leave the tables clean for the second to mean anything.
    for (const bool goodsMissing : {true, false}) {
        SaleDocHead h = head();
        if (!goodsMissing)
            h.warehouse = QStringLiteral("999999");
        // The transaction lives inside the try block, so it has been destroyed, and the document
        // undone, by the time the handler and the counts below run.
        try {
            Transaction audit(db());
            // In the goods round the valid line comes first. If the posting booked it before
            // finding the bad one, its rows must be gone again as well.
            writeSale(QStringLiteral("XS1"), QStringLiteral("2025-03-05"),
                      {{QStringLiteral("000001"), 2, 10},
                       {goodsMissing ? QStringLiteral("NOSUCH") : QStringLiteral("000002"), 1, 1}},
                      h);
            PostSale(db(), QStringLiteral("XS1"));
            audit.commit();
            // Reached only when PostSale did not throw; without it, a sale posted by mistake would
            // be reported less clearly by the counts alone.
            ADD_FAILURE() << "posted";
        } catch (const PostingRefused &e) {
            // The refusal has to name the code that was not found, so that the user can tell which
            // entry to correct.
            EXPECT_TRUE(e.text().contains(goodsMissing ? QStringLiteral("NOSUCH") : QStringLiteral("999999")))
                << e.what();
        }
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = 'XS1'")), 0);
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist")), 0);
        EXPECT_FALSE(stockRow(QStringLiteral("000001")).has_value());
    }
}

TEST_F(SalePosting, ReturnPutsTheWholeQuantityBack)
{
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 10, 6}});
    // No sale to this member comes first: a return is posted on its own, at the cost keyed on its
    // line.
    takeBack(QStringLiteral("XT1"), QStringLiteral("2025-03-06"), {{QStringLiteral("000001"), 3, 10, 6}}, head());
    const auto stock = stockRow(QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_sl")), 13);
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_zsl")), 13);
    // The return lowers the quantity sold, which goes below zero here because nothing was sold
    // before.
    EXPECT_DOUBLE_EQ(stock->num(QStringLiteral("kc_xssl")), -3);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("000001"), QStringLiteral("g_kc")), 13);
    const auto row = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = 'XT1'"));
    EXPECT_EQ(row->text(QStringLiteral("gl_flag")), QStringLiteral("xt"));
    // The ledger shows a return as a negative sale of -3, yet the stock after it rises from 10 to
    // 13.
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sl")), -3);
    // The signs are those of a sale turned round: the cost that comes back, 3 * 6 = 18, less the
    // 30 given back, so -12.
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_lr")), 18 - 30);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_kc")), 13);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = 'XT1'")), -30);
    // The 30 is refunded at once, so the amount due and the amount paid cancel and the member owes
    // nothing.
    EXPECT_EQ(GetCurrentBalance(db(), QStringLiteral("M1"), QStringLiteral("kh")), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zje")), -30);
    // 30 of money at 10 per point takes 3 points away; a member without earlier purchases goes to
    // -3.
    EXPECT_DOUBLE_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_jf")), -3);
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("审核顾客退货单XT1，共1种商品"));
}

TEST_F(SalePosting, FirstInFirstOutCostsTheSaleAndLayersTheReturn)
{
    // Switched on before the receipts, so that purchases, sale and return are all posted under
    // first-in-first-out.
    CostMethod = QStringLiteral("1");
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 10, 5}});
    receive(QStringLiteral("CJ2"), QStringLiteral("2025-03-02"), {{QStringLiteral("000001"), 10, 6}});
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 15, 10, 5.5}}, head());
    // The 15 sold use up the first layer and half of the second: 10 * 5 + 5 * 6 = 80. This
    // replaces the keyed cost of 15 * 5.5 = 82.5.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh = 'XS1'")), 80);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_lr from jxc_goodslist where gl_djh = 'XS1'")), 150 - 80);

    // The last field, cost 0, leaves the return without a cost of its own, so one has to be found
    // for it.
    takeBack(QStringLiteral("XT1"), QStringLiteral("2025-03-06"), {{QStringLiteral("000001"), 2, 10, 0}}, head());
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_cbj from jxc_xsthsp where gl_djh = 'XT1'")),
                     6); // latest purchase
    const auto layer = db().one(QStringLiteral("select * from jxc_rklist where gl_djh = 'XT1'"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->text(QStringLiteral("gl_flag")), QStringLiteral("xt"));
    // The returned goods form a layer of their own with both pieces still available, worth 2 * 6 =
    // 12, from which later sales can be costed.
    EXPECT_DOUBLE_EQ(layer->num(QStringLiteral("gl_sysl")), 2);
    EXPECT_DOUBLE_EQ(layer->num(QStringLiteral("gl_zje")), 12);
}

// Under first-in-first-out costing the header's profit is its lines' profit at the cost the
// layers gave them, for a sale and for a return alike (not the profit at the keyed cost).
TEST_F(SalePosting, FirstInFirstOutHeaderProfitFollowsTheLayerCost)
{
    CostMethod = QStringLiteral("1");
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 10, 5}});
    receive(QStringLiteral("CJ2"), QStringLiteral("2025-03-02"), {{QStringLiteral("000001"), 10, 6}});
    // 15 at 10 keyed at the average cost 5.50 (profit 67.50); the layers cost 10 x 5 + 5 x 6.
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 15, 10, 5.5}}, head());
    // The profit is read from three places, the document lines, the ledger and the header, and
    // they must agree. The header is the one that could be left behind, since the layer cost is
    // known only when the lines are posted.
    const double lines = db().number(QStringLiteral("select sum(ls_je - ls_zcb) from jxc_lsxssp where gl_djh = 'XS1'"));
    const double ledger = db().number(QStringLiteral("select sum(gl_lr) from jxc_goodslist where gl_djh = 'XS1'"));
    EXPECT_DOUBLE_EQ(lines, 150 - 80);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh = 'XS1'")), lines);
    EXPECT_DOUBLE_EQ(ledger, lines);

    // Two back at 10, keyed without cost: costed at the latest purchase price, 6.
    takeBack(QStringLiteral("XT1"), QStringLiteral("2025-03-06"), {{QStringLiteral("000001"), 2, 10, 0}}, head());
    // Cost 2 * 6 = 12 less the 20 given back: the header of the return shows a loss of 8.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_lr from jxc_xsthd where gl_djh = 'XT1'")), 12 - 20);

    // Moving average: the header keeps the keyed cost's profit as before.
    CostMethod = QStringLiteral("0");
    sell(QStringLiteral("XS2"), QStringLiteral("2025-03-07"), {{QStringLiteral("000001"), 1, 10, 5.5}}, head());
    // 10 - 5.5, with the cost exactly as keyed on the line.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh = 'XS2'")), 4.5);
}

TEST_F(SalePosting, CostRefreshUsesTheCostAtTheSaleDate)
{
    SyncCostOnAudit = QStringLiteral("True");
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 10, 7}});
    // The line is keyed at cost 1 on purpose. With the refresh on, posting replaces it by the 7
    // from the receipt four days earlier, so the line costs 3 * 7 = 21 and the header's profit is
    // 30 - 21 = 9, not 27.
    sell(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 3, 10, 1}}, head());
    const auto line = db().one(QStringLiteral("select * from jxc_lsxssp where gl_djh = 'XS1'"));
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("ls_cbj")), 7);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("ls_zcb")), 21);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh = 'XS1'")), 9);
}

TEST_F(SalePosting, SetSalesReturnCostFallsBackInOrder)
{
    addGoods(QStringLiteral("000009"), 4.5);
    // The return is written but not posted, so the costs seen below come from SetSalesReturnCost
    // alone. One line is for goods without a purchase, the other for goods that have no record at
    // all.
    writeReturn(QStringLiteral("XT1"), QStringLiteral("2025-03-06"),
                {{QStringLiteral("000009"), 2, 10}, {QStringLiteral("NOSUCH"), 1, 10}});
    SetSalesReturnCost(db(), QStringLiteral("XT1"), QStringLiteral("000009"), QStringLiteral("100001"),
                       QStringLiteral("2025-03-06"));
    SetSalesReturnCost(db(), QStringLiteral("XT1"), QStringLiteral("NOSUCH"), QStringLiteral("100001"),
                       QStringLiteral("2025-03-06"));
    // With no purchase to go by, the goods' own cost of 4.5 is used: 2 * 4.5 = 9 for the line.
    // Goods without a record end at cost 0, and the call does not fail.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_zcb from jxc_xsthsp where g_sn = '000009'")), 9);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_cbj from jxc_xsthsp where g_sn = 'NOSUCH'")), 0);
    // A later purchase counts when there is none before the date.
    receive(QStringLiteral("CJ1"), QStringLiteral("2025-04-01"), {{QStringLiteral("000009"), 1, 5.25}});
    // Calling it again for the same line replaces the 4.5 set before; the cost is worked out
    // afresh from what has been bought by now.
    SetSalesReturnCost(db(), QStringLiteral("XT1"), QStringLiteral("000009"), QStringLiteral("100001"),
                       QStringLiteral("2025-03-06"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select th_cbj from jxc_xsthsp where g_sn = '000009'")), 5.25);
}

// ---------------------------------------------------------------- balancing to the settled amount

class SpreadSaleDiscountTest : public SalePosting {
protected:
    // Line amounts in the order they were written, so a position in the result matches the
    // position in the writeSale call. A discount line added later comes last.
    QVector<double> amounts()
    {
        QVector<double> v;
        for (const Row &r :
             db().query(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh = 'XS1' order by id")))
            v << r.num(QStringLiteral("ls_zje"));
        return v;
    }
    // Reads one header column of XS1, the bill number that the tests of this fixture use.
    double headValue(const QString &column)
    {
        return db().number(QStringLiteral("select ") + column + QStringLiteral(" from jxc_lsxsd where gl_djh = 'XS1'"));
    }
};

TEST_F(SpreadSaleDiscountTest, SpreadsOverTheSoldLines)
{
    writeSale(QStringLiteral("XS1"), QStringLiteral("2025-03-05"),
              {{QStringLiteral("000001"), 1, 10},
               {QStringLiteral("000001"), 2, 10},
               {QStringLiteral("000002"), 3, 10},
               {QStringLiteral("000002"), 1, 4, 0, -1, -1, QStringLiteral("赠")}});
    // The lines come to 10 + 20 + 30 + 4 = 64 and 58 is settled. The 6 is shared by the three sold
    // lines, 2 each, and the gift line keeps its 4.
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 58, 64);
    EXPECT_EQ(amounts(), (QVector<double>{8, 18, 28, 4}));
    // The unit price follows the new amount: 18 over a quantity of 2 is 9.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ls_dj from jxc_lsxssp where gl_djh = 'XS1' and ls_sl = 2")), 9);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("ls_yfje")), 58);
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("ls_sfje")), 58);
}

TEST_F(SpreadSaleDiscountTest, EndsWhenTheStepRoundsToNothing)
{
    writeSale(
        QStringLiteral("XS1"), QStringLiteral("2025-03-05"),
        {{QStringLiteral("000001"), 1, 10}, {QStringLiteral("000001"), 1, 20}, {QStringLiteral("000002"), 1, 30}});
    // The difference of 0.01 over three lines is a step of 0.0033, which rounds to 0. Repeating
    // such a step would make no progress, so the cent has to be taken off in another way.
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 59.99, 60);
    // Just the total is checked, so the test does not fix which line gives up the cent; the
    // tolerance absorbs the rounding of the floating-point sum.
    EXPECT_NEAR(amounts()[0] + amounts()[1] + amounts()[2], 59.99, 0.001);
    EXPECT_NEAR(headValue(QStringLiteral("ls_yfje")), 59.99, 0.001);
}

TEST_F(SpreadSaleDiscountTest, SettledZeroClearsEveryLine)
{
    writeSale(QStringLiteral("XS1"), QStringLiteral("2025-03-05"),
              {{QStringLiteral("000001"), 1, 10}, {QStringLiteral("000002"), 1, 4, 0, -1, -1, QStringLiteral("赠")}});
    // Settling at 0 is a case of its own: the gift line is cleared too, although an ordinary
    // spread leaves it alone.
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 0, 14);
    EXPECT_EQ(amounts(), (QVector<double>{0, 0}));
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("ls_yfje")), 0);
}

TEST_F(SpreadSaleDiscountTest, DiscountGoodsModeBooksTheDifference)
{
    // In this mode the sold lines keep their amounts and the difference goes onto one line for the
    // discount goods.
    DifferenceBalanceMode = QStringLiteral("1");
    writeSale(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 1, 10}});
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 9.5, 10);
    // 9.5 - 10 = -0.5 on a new line. The second call below works out 9 - 10 = -1 and puts that in
    // its place, rather than adding up to -1.5 or writing a third line.
    EXPECT_EQ(amounts(), (QVector<double>{10, -0.5}));
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 9, 10); // the existing line takes the new difference
    EXPECT_EQ(amounts(), (QVector<double>{10, -1}));
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("ls_yfje")), 10); // the header is left alone
}

TEST_F(SpreadSaleDiscountTest, TinyDifferenceOrOtherModeChangesNothing)
{
    writeSale(QStringLiteral("XS1"), QStringLiteral("2025-03-05"), {{QStringLiteral("000001"), 1, 10}});
    // The difference of 0.0000005 is too small to count as one, so neither the line nor the header
    // moves. This runs before the mode is changed, while a real difference would still be spread.
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 10.0000005, 10);
    DifferenceBalanceMode = QStringLiteral("2");
    // Now the difference is a real 5, and it is the mode, neither spreading nor the discount
    // goods, that leaves the document as it was.
    SpreadSaleDiscount(db(), QStringLiteral("XS1"), 5, 10);
    EXPECT_EQ(amounts(), (QVector<double>{10}));
    EXPECT_DOUBLE_EQ(headValue(QStringLiteral("ls_yfje")), 10);
}

} // namespace

// Posting of purchase receipts and returns, and balancing a receipt to the amount paid.
#include "PostingFixture.h"

#include "common/Accounts.h"
#include "common/Ledger.h"
#include "common/PostPurchase.h"
#include "common/SystemParams.h"
#include "database/Database.h"

namespace {

// Two goods, one supplier and one member of staff for the purchase tests. The codes set here are
// the ones that head() and the queries below name, so they must change together.
class PurchasePosting : public PostingTest {
protected:
    // The first goods starts with an average of 8 and the second with 0, so a test can tell a
    // starting average from one worked out by the posting.
    void SetUp() override
    {
        PostingTest::SetUp();
        addGoods("000001", 8, "可乐");
        addGoods("000002", 0, "雪碧");
        addSupplier("000002", "甲公司");
        addStaff("000003", "李四");
    }
    double supplierBalance() { return db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '000002'"); }
    // Leaving paid and due at -1 gives a document that is paid in full: the return test opens with
    // a receipt of 10 at 10 under head() and counts 100 due and 100 paid. Pass 0 for "nothing
    // paid".
    PurchaseHead head(double paid = -1, double due = -1, int mode = 1)
    {
        PurchaseHead h;
        h.supplier = "000002";
        h.handler = "000003";
        h.paid = paid;
        h.due = due;
        h.settleMode = mode;
        h.note = "进货";
        return h;
    }
};

} // namespace

TEST_F(PurchasePosting, ReceiptPostsEveryBookInOrder)
{
    // The lines come to 100 + 20 - 2 = 118. With 110 paid, 8 stays owed. The trailing 0 on the
    // second line is the quantity physically received so far.
    receive("CJ2503050001", "2025-03-05",
            {{"000001", 10, 10}, {"000002", 5, 4, std::nullopt, 0}, {"00000000", 0, 0, -2}}, head(110, 118));

    const auto cash = db().one("select * from jxc_xjyh where gl_djh = 'CJ2503050001'");
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->text("xj_dlx"), "采购进货");
    // Money paid out is booked as a negative amount; the refund in the return test below is
    // positive.
    EXPECT_DOUBLE_EQ(cash->num("xj_je"), -110);
    EXPECT_EQ(cash->text("u_name"), "李四");
    EXPECT_EQ(cash->text("ghs_name"), "甲公司");
    EXPECT_EQ(cash->text("ck_name"), "主仓库");
    EXPECT_EQ(cash->text("xj_kmmc"), "现金");

    const auto account = db().one("select * from jxc_ysyfk where gl_djh = 'CJ2503050001'");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->text("k_djtxt"), "采购进货单");
    EXPECT_DOUBLE_EQ(account->num("k_yfje"), 118);
    // 118 due - 110 paid. The running balance on the account row and the supplier's own balance
    // must agree.
    EXPECT_DOUBLE_EQ(account->num("k_ljje"), 8);
    EXPECT_DOUBLE_EQ(supplierBalance(), 8);
    EXPECT_EQ(db().number("select count(*) from jxc_fpdjb"), 0); // invoices are off

    const Rows rows = db().query("select * from jxc_goodslist where gl_djh = 'CJ2503050001' order by id");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].text("gl_flag"), "cj");
    EXPECT_EQ(rows[0].text("g_name"), "可乐");
    EXPECT_EQ(rows[0].text("gl_checker"), "admin");
    EXPECT_EQ(rows[0].text("gl_note"), "进货");
    // The ledger row points back to the document line it came from; rows of a return leave this
    // link null.
    EXPECT_EQ(rows[0].integer("id2"), db().number("select id from jxc_jhsp where g_sn = '000001'"));
    // First stock of a goods whose average was 8: the re-run makes it the receipt's price.
    EXPECT_DOUBLE_EQ(rows[0].num("gl_pjjj"), 10);
    EXPECT_DOUBLE_EQ(rows[0].num("gl_kczje"), 100);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_je"), -2); // the discount goods: a row, no stock
    EXPECT_DOUBLE_EQ(stockRow("00000000")->num("kc_zsl"), 0);

    const auto stock = stockRow("000001");
    EXPECT_DOUBLE_EQ(stock->num("kc_sl"), 10);
    EXPECT_DOUBLE_EQ(stock->num("kc_zsl"), 10);
    EXPECT_DOUBLE_EQ(stock->num("kc_cbj"), 10);
    // Separate goods receipt pending: the book quantity moves, the physical one does not.
    EXPECT_DOUBLE_EQ(stockRow("000002")->num("kc_sl"), 0);
    EXPECT_DOUBLE_EQ(stockRow("000002")->num("kc_zsl"), 5);
    EXPECT_DOUBLE_EQ(goodsValue("000002", "g_kc"), 0);

    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 10);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_cgpl"), 1);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_scjj"), 10);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_pjjj"), 10);
    EXPECT_EQ(db().text("select ghs_sn from jxc_goods where g_sn = '000001'"), "000002");
    // The receipt has three lines, but the log speaks of 2 kinds of goods: the discount goods is
    // left out of this count.
    EXPECT_EQ(db().text("select log_note from jxc_log order by id desc limit 1"),
              "审核采购进货单CJ2503050001，共2种商品");
    // The snapshots have to be settled before they are read. The 10 expected for the month is the
    // physical quantity; the book quantity would be 10 + 5 = 15.
    SettleStockSnapshots(db());
    EXPECT_DOUBLE_EQ(db().number("select js_sl from jxc_kcjs where js_rq = '2025-03' and ck_sn = '100001'"), 10);
    EXPECT_DOUBLE_EQ(db().number("select u_cgpl from jxc_user where u_sn = '000003'"), 1);
}

// A settlement mode and what the supplier is owed after the same part payment under it.
struct SettleCase {
    int mode;
    double wantBalance;
};
class SettleMode : public PurchasePosting, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettleMode, PaidNineHundredOnAThousand)
{
    receive("CJ1", "2025-03-05", {{"000001", 100, 10}}, head(900, 1000, GetParam().mode));
    EXPECT_DOUBLE_EQ(supplierBalance(), GetParam().wantBalance);
    // The amount paid is booked as 900 in both modes; the mode changes the amount due and so the
    // balance.
    EXPECT_DOUBLE_EQ(db().number("select k_sfje from jxc_ysyfk where gl_djh = 'CJ1'"), 900);
}
// "按实付款结算" books the payment as the amount due; "余款记入应付帐" owes the rest.
INSTANTIATE_TEST_SUITE_P(Purchase, SettleMode, ::testing::Values(SettleCase{0, 0}, SettleCase{1, 100}),
                         [](const auto &info) {
                             return caseName({"mode", casePart(info.param.mode)});
                         });

TEST_F(PurchasePosting, InvoiceRowBooksWhatWasDueUnderTheSettlementMode)
{
    // This must be set before the receipt is posted, because the posting decides whether to write
    // an invoice row; the first test runs without it and finds none.
    InvoicesOn = QStringLiteral("True");
    PurchaseHead h = head(900, 1000, 0);
    h.invoiced = 600;
    receive("CJ1", "2025-03-05", {{"000001", 100, 10}}, h);
    const auto row = db().one("select * from jxc_fpdjb where gl_djh = 'CJ1'");
    ASSERT_TRUE(row);
    // Mode 0 takes the 900 paid as the amount due, not the 1000 on the document, so 900 - 600
    // invoiced leaves 300 still to be invoiced.
    EXPECT_DOUBLE_EQ(row->num("fp_yfje"), 900);
    EXPECT_DOUBLE_EQ(row->num("fp_kpje"), 600);
    EXPECT_DOUBLE_EQ(row->num("fp_ljje"), 300);
    EXPECT_TRUE(row->yes("fp_check"));
    EXPECT_EQ(row->text("fp_chkrq"), "2025-03-05");
}

TEST_F(PurchasePosting, ReturnBooksPhysicalAndBookStockAndRefundsTheCash)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 10}}, head());
    // 3 at 20 plus 1 on the discount goods makes 61 due back, of which 51 is refunded in cash; the
    // 10 left over turns the supplier's balance negative.
    giveBack("CT1", "2025-03-02", {{"000001", 3, 20}, {"00000000", 0, 0, 1}}, head(51, 61));

    const auto cash = db().one("select * from jxc_xjyh where gl_djh = 'CT1'");
    EXPECT_EQ(cash->text("xj_dlx"), "采购退货");
    EXPECT_DOUBLE_EQ(cash->num("xj_je"), 51);
    EXPECT_DOUBLE_EQ(db().number("select k_yfje from jxc_ysyfk where gl_djh = 'CT1'"), -61);
    EXPECT_DOUBLE_EQ(supplierBalance(), -10); // 100 − 100 paid, then −61 due + 51 refunded

    const Rows rows = db().query("select * from jxc_goodslist where gl_djh = 'CT1' order by id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text("gl_flag"), "ct");
    EXPECT_DOUBLE_EQ(rows[0].num("gl_sl"), -3);
    EXPECT_DOUBLE_EQ(rows[0].num("gl_sysl"), -3);
    EXPECT_DOUBLE_EQ(rows[0].num("gl_je"), -60);
    // In full: (100 + 60) / (10 + 3) = 12.307..., rounded to 12.31. The stock value below uses the
    // rounded average: 7 * 12.31 = 86.17.
    EXPECT_DOUBLE_EQ(rows[0].num("gl_pjjj"), 12.31); // the absolute amounts are added: 160 / 13
    EXPECT_DOUBLE_EQ(rows[0].num("gl_kczje"), 86.17);
    EXPECT_TRUE(rows[0].isNull("id2"));

    EXPECT_DOUBLE_EQ(stockRow("000001")->num("kc_sl"), 7);
    EXPECT_DOUBLE_EQ(stockRow("000001")->num("kc_zsl"), 7);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 7);
    // The receipt raised this goods counter to 1 and the return takes it back to 0, while the
    // staff counter checked below counts both documents and reaches 2.
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_cgpl"), 0);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_pjjj"), 12.31);
    ASSERT_TRUE(stockRow("00000000")); // the return's discount-goods row passes the stock step
    EXPECT_DOUBLE_EQ(db().number("select u_cgpl from jxc_user where u_sn = '000003'"), 2);
    // Here the count of 2 takes in the discount goods, unlike the log text of a receipt.
    EXPECT_EQ(db().text("select log_note from jxc_log order by id desc limit 1"), "增加采购退货单CT1，共2种商品");
}

TEST_F(PurchasePosting, BackDatedReceiptReRunsLaterBooks)
{
    // The later-dated receipt is posted first. When CJ1 goes in before it, CJ2 must be worked out
    // again: 10 already in stock, 20 after it, average (100 + 200) / 20 = 15, and 300 owed as
    // neither receipt is paid.
    receive("CJ2", "2025-03-10", {{"000001", 10, 20}}, head(0));
    receive("CJ1", "2025-03-01", {{"000001", 10, 10}}, head(0));
    const Rows rows = ledger("000001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].text("gl_djh"), "CJ2");
    EXPECT_DOUBLE_EQ(rows[1].num("gl_sqsl"), 10);
    EXPECT_DOUBLE_EQ(rows[1].num("gl_kc"), 20);
    EXPECT_DOUBLE_EQ(rows[1].num("gl_pjjj"), 15);
    EXPECT_DOUBLE_EQ(db().number("select k_ljje from jxc_ysyfk where gl_djh = 'CJ2'"), 300);
    EXPECT_DOUBLE_EQ(supplierBalance(), 300);
    EXPECT_DOUBLE_EQ(stockRow("000001")->num("kc_cbj"), 15);
}

// The window marks the header and posts in one transaction; a failure part-way leaves
// neither the mark nor a single posted row.
TEST_F(PurchasePosting, FailureLeavesNothingBehind)
{
    // The document is written but not posted, and its status is set back to 0, so that the
    // transaction below does both the marking and the posting.
    writePurchaseReceipt("CJ1", "2025-03-05", {{"000001", 10, 10}}, head());
    db().exec("update jxc_jhd set j_status = 0");
    db().exec("drop table jxc_log"); // the log row comes after the ledger and stock rows
    const auto count = [&](const char *table) { return db().number(QStringLiteral("select count(*) from ") + table); };
    // These two tables are compared with their counts from before the attempt, so rows put there
    // by the set-up do not matter; the account and ledger tables are expected to be empty.
    const double cashRows = count("jxc_xjyh"), stockRows = count("jxc_kcsp");
    EXPECT_THROW(
        {
            Transaction tx(db());
            db().exec("update jxc_jhd set j_status = 1 where j_sn = 'CJ1'");
            PostPurchaseReceipt(db(), "CJ1");
            tx.commit();
        },
        DatabaseError);
    // The exception skips commit(), and leaving the block destroys tx, which must end the
    // transaction and undo its work before these checks read the database.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("jxc_xjyh"), cashRows);
    EXPECT_EQ(count("jxc_ysyfk"), 0);
    EXPECT_EQ(count("jxc_goodslist"), 0);
    EXPECT_EQ(count("jxc_kcsp"), stockRows);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 0);
    EXPECT_EQ(db().number("select j_status from jxc_jhd"), 0);
    EXPECT_TRUE(db().query("select id2 from jxc_jhsp")[0].isNull("id2"));
}

TEST_F(PurchasePosting, MissingDocumentIsRefused)
{
    // No transaction surrounds these calls, so the refusal has to come before the first write;
    // otherwise an account row would stay behind.
    EXPECT_THROW(PostPurchaseReceipt(db(), "CJ9"), DatabaseError);
    EXPECT_THROW(PostPurchaseReturn(db(), "CT9"), DatabaseError);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk"), 0);
}

// ---------------------------------------------------------------- balancing to the amount paid

namespace {

// want follows the order and number of lines. wantHeader is given separately because it need not
// be their sum: in the overpayment case the lines stay at 800 while the header goes to 900.
struct SpreadCase {
    const char *name;
    std::vector<double> lines; // jh_zje of lines of quantity 1
    double paid;
    std::vector<double> want;
    double wantHeader;
};

class Spread : public PurchasePosting, public ::testing::WithParamInterface<SpreadCase> {};

} // namespace

TEST_P(Spread, LinesAndHeaderEndAtTheAgreedTotal)
{
    const SpreadCase &c = GetParam();
    QVector<PurchaseLine> lines;
    double due = 0;
    for (double z : c.lines) {
        // With quantity 1 and no tax, the unit price must equal the line amount, which is what the
        // checks on jh_dj and jh_je rely on.
        lines.append({"000001", 1, z});
        due += z;
    }
    writePurchaseReceipt("CJ1", "2025-03-05", lines, head(c.paid, due));
    // Spreading works on the written document before it is posted; no stock or account rows are
    // involved.
    SpreadPurchaseDiscount(db(), "CJ1", c.paid, due);
    const Rows rows = db().query("select * from jxc_jhsp where j_sn = 'CJ1' order by id");
    ASSERT_EQ(rows.size(), static_cast<int>(c.want.size()));
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].num("jh_zje"), c.want[i]) << i;
        // Tax 0: the price without tax follows the amount.
        EXPECT_DOUBLE_EQ(rows[i].num("jh_dj"), c.want[i]) << i;
        EXPECT_DOUBLE_EQ(rows[i].num("jh_je"), c.want[i]) << i;
    }
    // Amount due and amount paid both end at the agreed total, so the document leaves nothing
    // owed.
    const auto h = db().one("select j_yfje, j_sfje from jxc_jhd where j_sn = 'CJ1'");
    EXPECT_DOUBLE_EQ(h->num("j_yfje"), c.wantHeader);
    EXPECT_DOUBLE_EQ(h->num("j_sfje"), c.wantHeader);
}

// OneRound: 90 over 3 lines takes 30 off each. WorkedExample: 80 / 3 = 26.67 comes off the first
// two lines, leaving 26.66; the next step of 8.89 then fits all three, giving 464.44, 264.44 and
// 11.11. Rounding the steps up is why the total ends a cent below 740.
INSTANTIATE_TEST_SUITE_P(
    Purchase, Spread,
    ::testing::Values(SpreadCase{"OneRound", {500, 300, 200}, 910, {470, 270, 170}, 910},
                      // 20 is below the first step of 26.67 and is skipped; 739.99 ends it.
                      SpreadCase{"WorkedExample", {500, 300, 20}, 740, {464.44, 264.44, 11.11}, 739.99},
                      // A step of 0.01 / 3 rounds to 0: the cent goes off the first line.
                      SpreadCase{"StepRoundsToZero", {10, 10, 10}, 29.99, {9.99, 10, 10}, 29.99},
                      // The free line never takes a step; the last cent goes off in the smallest unit.
                      SpreadCase{"OnlySomeLinesTakeTheStep", {0, 30}, 20, {0, 20}, 20},
                      SpreadCase{"OverpaymentLeavesLines", {500, 300}, 900, {500, 300}, 900},
                      SpreadCase{"NothingPaid", {500, 300}, 0, {0, 0}, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PurchasePosting, DifferenceGoesOntoTheDiscountGoods)
{
    DifferenceBalanceMode = QStringLiteral("1");
    writePurchaseReceipt("CJ1", "2025-03-05", {{"000001", 10, 100}}, head(900, 1000));
    SpreadPurchaseDiscount(db(), "CJ1", 900, 1000);
    // The difference is replaced, not added to: first 900 - 1000 = -100, then 950 - 1000 = -50 on
    // the same line, not -150.
    SpreadPurchaseDiscount(db(), "CJ1", 950, 1000); // a second save updates the same line
    const Rows rows = db().query("select * from jxc_jhsp where g_sn = '00000000'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num("jh_zje"), -50);
    EXPECT_DOUBLE_EQ(rows[0].num("jh_sl"), 0);
    EXPECT_DOUBLE_EQ(db().number("select j_yfje from jxc_jhd"), 1000); // the header stays
    EXPECT_DOUBLE_EQ(db().number("select jh_zje from jxc_jhsp where g_sn = '000001'"), 1000);
}

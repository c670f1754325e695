// Partner accounts, invoice register and cash journal balances; collections and payments.
#include "PostingFixture.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/Invoice.h"
#include "common/SystemParams.h"
#include "database/Database.h"

namespace {

// Checks the running balances of partner accounts, invoices and cash, and what posting a
// collection or a payment writes to them. This helper only adds an account row; the tests call
// RecalcBalances from the row's date before they read a balance. A due amount raises the balance
// and a paid one lowers it, and a row added with an earlier date changes the balances of the later
// rows.
qint64 account(Database &db, const QString &partner, const QString &type, const QString &date, double due, double paid,
               const QString &billNo = QStringLiteral("X"))
{
    AccountRow r;
    r.partnerSn = partner;
    r.type = type;
    r.date = date;
    r.billNo = billNo;
    r.due = due;
    r.paid = paid;
    return AddAccountRow(db, r);
}

} // namespace

TEST_F(PostingTest, PartnerBalanceRunsFromTheChangedDate)
{
    addSupplier("000002");
    account(db(), "000002", "ghs", "2025-03-01", 100, 0);
    account(db(), "000002", "ghs", "2025-03-05", 50, 20);
    // 100 due, then 50 due less 20 paid: 100 + 30 = 130.
    RecalcBalances(db(), "000002", "ghs", "2025-03-01");
    EXPECT_EQ(GetCurrentBalance(db(), "000002", "ghs"), "130");
    // A back-dated row re-balances the later rows and the stored supplier balance.
    const qint64 id = account(db(), "000002", "ghs", "2025-03-03", 0, 30);
    // Starting at the new row's date is enough, as earlier rows do not change: 100 - 30 = 70 on
    // that day, then 70 + 30 = 100 on 03-05.
    RecalcBalances(db(), "000002", "ghs", "2025-03-03");
    EXPECT_EQ(GetCurrentBalance(db(), "000002", "ghs"), "100");
    EXPECT_DOUBLE_EQ(db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '000002'"), 100);
    // With id 0 the new payment counts: 100 - 30 = 70. With the payment's own id it is left out
    // and 100 remains. The 03-05 row has a smaller id as well but falls after the date.
    EXPECT_EQ(GetBalanceBefore(db(), "000002", "ghs", 0, "2025-03-03"), "70");   // counts the day itself
    EXPECT_EQ(GetBalanceBefore(db(), "000002", "ghs", id, "2025-03-03"), "100"); // only smaller ids
    // A date before the first row, the same number under the other partner type and an unknown
    // partner all give the text 0, not an empty one.
    EXPECT_EQ(GetBalanceBefore(db(), "000002", "ghs", 0, "2025-02-28"), "0");
    EXPECT_EQ(GetBalanceBefore(db(), "000002", "kh", 0, "2025-03-31"), "0");
    EXPECT_EQ(GetCurrentBalance(db(), "999999", "kh"), "0");
}

TEST_F(PostingTest, CurrentBalanceIsRoundedToTheTotalDecimals)
{
    addMember("000007");
    // 10.125 is exact in binary, so this is a true half, and it must go up to 10.13.
    account(db(), "000007", "kh", "2025-03-01", 10.125, 0);
    RecalcBalances(db(), "000007", "kh", "2025-03-01");
    EXPECT_EQ(GetCurrentBalance(db(), "000007", "kh"), "10.13");
}

TEST_F(PostingTest, CollectionWithRoundOffSettlesTheReceivable)
{
    addMember("000007", "张三");
    account(db(), "000007", "kh", "2025-03-01", 100, 0, "XS1");
    RecalcBalances(db(), "000007", "kh", "2025-03-01");
    // The slip settles the whole 100: 98 received in k_sfje and 2 waived in k_mlje. k_check 0
    // means it is not posted yet.
    db().insert("jxc_ysyfk_dj", {{"gl_djh", "SK250305000001"},
                                 {"k_rq", "2025-03-05"},
                                 {"k_fkfs", "现金"},
                                 {"k_yfje", 0.0},
                                 {"k_sfje", 98.0},
                                 {"k_qcje", 0.0},
                                 {"k_yhje", 0.0},
                                 {"k_mlje", 2.0},
                                 {"k_flag", 0},
                                 {"k_type", "kh"},
                                 {"k_djlx", "SK"},
                                 {"k_djtxt", "收款"},
                                 {"k_note", "尾款"},
                                 {"k_check", 0},
                                 {"u_sn", "100001"},
                                 {"a_name", "clerk"},
                                 {"k_ghskh", "000007"}});
    // The account may hold money already, so the test compares the change and not the total.
    const double cashBefore = GetAccountBalance(db(), "现金").toDouble();
    {
        // The posting writes to several tables; the commit makes them one step, and the block ends
        // the transaction before the results are read.
        Transaction tx(db());
        PostCustomerReceipt(db(), "SK250305000001");
        tx.commit();
    }
    // 100 - 98 - 2 = 0: the waived amount counts as settled.
    EXPECT_EQ(GetCurrentBalance(db(), "000007", "kh"), "0");
    // The round-off has a row and a YS number of its own and points back to the slip through
    // gl_djh2.
    const auto off = db().one("select * from jxc_ysyfk where gl_djh2 = 'SK250305000001'");
    ASSERT_TRUE(off);
    EXPECT_EQ(off->text("k_djtxt"), "增加应收款(抹零)");
    EXPECT_EQ(off->text("k_fkfs"), "应收款");
    // A negative due amount takes the waived 2 off the receivable, although no money came in.
    EXPECT_DOUBLE_EQ(off->num("k_yfje"), -2);
    EXPECT_EQ(off->text("k_note"), "收款单抹零登记：SK250305000001");
    EXPECT_TRUE(off->text("gl_djh").startsWith("YS250305"));

    // The waived amount is also booked as a sales line on the goods code 00000000, where it lowers
    // both turnover and profit by 2.
    const auto row = db().one("select * from jxc_goodslist where gl_djh2 = 'SK250305000001'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("gl_flag"), "xs");
    EXPECT_EQ(row->text("g_sn"), "00000000");
    EXPECT_DOUBLE_EQ(row->num("gl_je"), -2);
    EXPECT_DOUBLE_EQ(row->num("gl_lr"), -2);
    EXPECT_EQ(row->text("ghs_name"), "张三");
    EXPECT_EQ(row->text("ck_sn"), "100001");
    // id2 ties the sales line to the account row of the same round-off.
    EXPECT_EQ(row->integer("id2"), off->integer("id"));

    const auto doc = db().one("select * from jxc_ysyfk_dj where gl_djh = 'SK250305000001'");
    EXPECT_TRUE(doc->yes("k_check"));
    // The slip names clerk as its operator, yet the checker is admin.
    EXPECT_EQ(doc->text("k_checker"), "admin");
    // Only the 98 received reach the cash account; the waived 2 do not.
    EXPECT_EQ(GetAccountBalance(db(), "现金").toDouble(), cashBefore + 98);
    EXPECT_EQ(db().text("select xj_dlx from jxc_xjyh where gl_djh = 'SK250305000001'"), "收款单");
    EXPECT_EQ(db().text("select log_note from jxc_log order by id desc limit 1"), "审核收款，客户：张三，金额：98");
}

TEST_F(PostingTest, PaymentLowersTheSupplierBalanceAndTheCash)
{
    addSupplier("000002", "甲公司");
    account(db(), "000002", "ghs", "2025-03-01", 500, 0, "CJ1");
    RecalcBalances(db(), "000002", "ghs", "2025-03-01");
    db().insert("jxc_ysyfk_dj", {{"gl_djh", "FK1"},
                                 {"k_rq", "2025-03-05"},
                                 {"k_fkfs", "工行帐号"},
                                 {"k_yfje", 0.0},
                                 {"k_sfje", 300.0},
                                 {"k_qcje", 0.0},
                                 {"k_yhje", 0.0},
                                 {"k_mlje", 0.0},
                                 {"k_flag", 1},
                                 {"k_type", "ghs"},
                                 {"k_djlx", "FK"},
                                 {"k_djtxt", "付款"},
                                 {"k_check", 0},
                                 {"k_ghskh", "000002"}});
    PostSupplierPayment(db(), "FK1");
    // 500 owed less 300 paid leaves 200, also in the balance stored with the supplier.
    EXPECT_DOUBLE_EQ(db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '000002'"), 200);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk where gl_djh2 = 'FK1'"), 0); // no round-off
    // Money going out stands in the cash journal with a minus sign.
    EXPECT_DOUBLE_EQ(db().number("select xj_je from jxc_xjyh where gl_djh = 'FK1'"), -300);
    EXPECT_EQ(db().text("select log_note from jxc_log order by id desc limit 1"),
              "审核付款，供货商：甲公司，金额：300");
}

TEST_F(PostingTest, SettingAnInvoiceRowAsideTakesItOutOfTheRunningAmount)
{
    // The switch is a text global, set before the receipt is posted.
    InvoicesOn = QStringLiteral("True");
    addGoods("000001");
    // 10 pieces at 100 make 1000; 600 come with an invoice, so 400 are still to be invoiced.
    receive("CJ1", "2025-03-01", {{"000001", 10, 100}}, PurchaseHead{.invoiced = 600});
    EXPECT_EQ(GetInvoiceBalanceBefore(db(), "100001", "ghs", 0, "2025-03-31"), "400");

    InvoiceRow cp;
    cp.partnerSn = "100001";
    cp.type = "ghs";
    cp.date = "2025-03-10";
    cp.kindCode = "CP";
    cp.invoiced = 400;
    // The invoice for the missing 400 brings the open amount to 400 - 400 = 0.
    const qint64 cpId = AddInvoiceRow(db(), cp);
    RecalcInvoiceBalances(db(), "100001", "ghs", "2025-03-10");
    EXPECT_EQ(GetInvoiceBalanceBefore(db(), "100001", "ghs", 0, "2025-03-31"), "0");

    // With fp_check 0 the receipt's 400 drop out of the sum, and only the later invoice is left: 0
    // - 400 = -400.
    db().exec("update jxc_fpdjb set fp_check = 0 where gl_djh = 'CJ1'");
    RecalcInvoiceBalances(db(), "100001", "ghs", "2025-03-01");
    EXPECT_EQ(GetInvoiceBalanceBefore(db(), "100001", "ghs", 0, "2025-03-31"), "-400");
    EXPECT_DOUBLE_EQ(db().number("select fp_ljje from jxc_fpdjb where gl_djh = 'CJ1'"), 400); // kept as it was
    db().exec("update jxc_fpdjb set fp_check = 1 where gl_djh = 'CJ1'");
    // The recalculation starts at the receipt's date, so that the later invoice row is carried
    // back to 0 as well.
    RecalcInvoiceBalances(db(), "100001", "ghs", "2025-03-01");
    EXPECT_DOUBLE_EQ(db().number("select fp_ljje from jxc_fpdjb where id = ?", {cpId}), 0);
}

TEST_F(PostingTest, BackDatedPaymentLowersLaterCashBalances)
{
    CashJournalRow in;
    in.date = "2025-03-10";
    in.kind = "收款单";
    in.amount = 1000;
    in.account = "现金";
    const qint64 later = AddCashJournalRow(db(), in);
    RecalcAccountBalances(db(), "现金", "2025-03-10");
    // Read before the earlier payment exists, as the base for the comparisons below.
    const double before = db().number("select xj_ljje from jxc_xjyh where id = ?", {later});

    addGoods("000001");
    // 3 pieces at 100 are paid on 03-05, five days before the other row, so that row's balance
    // falls by 300. The test recalculates nothing itself: posting the receipt has to do it.
    receive("CJ1", "2025-03-05", {{"000001", 3, 100}});
    EXPECT_DOUBLE_EQ(db().number("select xj_ljje from jxc_xjyh where id = ?", {later}), before - 300);
    EXPECT_EQ(GetAccountBalance(db(), "没有的帐户"), "0");
    // A row that does not count keeps its balance and is skipped.
    db().exec("update jxc_xjyh set xj_chk = '0', xj_ljje = 12345 where gl_djh = 'CJ1'");
    // 12345 is a marker no sum here would give. It survives a run that covers its date, and the
    // later row returns to its first balance, so the row is neither added nor rewritten.
    RecalcAccountBalances(db(), "现金", "2025-03-01");
    EXPECT_DOUBLE_EQ(db().number("select xj_ljje from jxc_xjyh where id = ?", {later}), before);
    EXPECT_DOUBLE_EQ(db().number("select xj_ljje from jxc_xjyh where gl_djh = 'CJ1'"), 12345);
}

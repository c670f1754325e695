// Faults of the books found by trying them: averages in whole numbers, quantities with
// more decimals than the setting, a payment's round-off, first-in-first-out layers after a
// cancel, missing master records and values no column can hold.
#include "BooksRecount.h"
#include "PostSaleTest.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/CancelAudit.h"
#include "common/Ledger.h"
#include "common/PostPurchase.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QDate>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

class Books : public SalePostingTest {
protected:
    void SetUp() override
    {
        SalePostingTest::SetUp();
        CurRoleSn = QStringLiteral("100001");
        addWarehouse(QStringLiteral("W2"));
    }
    double stock(const QString &goods, const QString &column, const QString &warehouse = QStringLiteral("100001"))
    {
        const auto row = stockRow(goods, warehouse);
        return row ? row->num(column) : 0;
    }
    double lastRunning(const QString &goods, const QString &warehouse = QStringLiteral("100001"))
    {
        const Rows rows = ledger(goods, warehouse);
        return rows.isEmpty() ? 0 : rows.last().num(QStringLiteral("gl_kc"));
    }
    // A counted-card use XSU of 3 goods 000001 on 2025-03-03, as the front desk wrote it before
    // uses carried the running columns (all 0).
    void writeOldCountedUse()
    {
        db().insert("jxc_lsxsd", {{"gl_djh", "XSU"},
                                  {"kh_sn", "M1"},
                                  {"ck_sn", "100001"},
                                  {"u_sn", "100001"},
                                  {"ls_xsrq", "2025-03-03"},
                                  {"ls_status", 1},
                                  {"ls_yfje", 0.0},
                                  {"ls_sfje", 0.0},
                                  {"pos_zffs", 6},
                                  {"pos_xfcs", 3}});
        addLedgerRow("xs", "XSU", "2025-03-03", "000001", 3, 0, 0);
    }
    bool cancelled(const std::function<void()> &cancel)
    {
        CancelAuditResult.clear();
        cancel();
        return CancelAuditResult == QLatin1String("ok");
    }
};

} // namespace

// ---------------------------------------------------------------- goods-wide average

struct AverageCase {
    const char *name;
    double qty1, price1, qty2, price2;
    double want;
};

class WideAverage : public Books, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(WideAverage, IsNotCutByWholeNumberDivision)
{
    const AverageCase &c = GetParam();
    receive("CJ1", "2025-03-01", {{"000001", c.qty1, c.price1}});
    PurchaseHead second;
    second.warehouse = QStringLiteral("W2");
    receive("CJ2", "2025-03-02", {{"000001", c.qty2, c.price2}}, second);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_pjjj"), c.want);
    EXPECT_DOUBLE_EQ(::GoodsWideAverage(db(), "000001"), c.want);
}

INSTANTIATE_TEST_SUITE_P(Books, WideAverage,
                         ::testing::Values(AverageCase{"OneAtOneAndOneAtTwo", 1, 1, 1, 2, 1.5},
                                           AverageCase{"TenAtTenAndThirtyAtTwenty", 10, 10, 30, 20, 17.5},
                                           AverageCase{"ThirdsRoundToTheAmountDecimals", 1, 1, 2, 2, 1.67}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- quantity decimals

TEST_F(Books, ACancelTakesBackExactlyWhatTheAuditAdded)
{
    receive("CJ1", "2025-03-01", {{"000001", 28.895, 2}});
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), 28.9);
    EXPECT_DOUBLE_EQ(lastRunning("000001"), 28.9);
    ASSERT_TRUE(cancelled([&] { CancelPurchaseAudit(db(), "CJ1"); }));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), 0);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 0);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 0);

    receive("CJ2", "2025-03-02", {{"000001", 0.005, 2}});
    receive("CJ3", "2025-03-03", {{"000001", 0.005, 2}});
    ASSERT_TRUE(cancelled([&] { CancelPurchaseAudit(db(), "CJ3"); }));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), lastRunning("000001"));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), 0.01);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 0.01);
}

TEST_F(Books, SaleAndReturnQuantitiesArePostedAtTheQuantityDecimals)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 2}});
    sell("XS1", "2025-03-02", {{"000001", 1.005, 5, 2}});
    takeBack("XT1", "2025-03-03", {{"000001", 0.335, 5, 2}});
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), lastRunning("000001"));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), lastRunning("000001"));
    ASSERT_TRUE(cancelled([&] { CancelSalesReturnAudit(db(), "XT1"); }));
    ASSERT_TRUE(cancelled([&] { CancelSaleAudit(db(), "XS1"); }));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), 10);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 10);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_xssl"), 0);
    EXPECT_DOUBLE_EQ(goodsValue("000001", "g_kc"), 10);
}

// ---------------------------------------------------------------- a payment's round-off

TEST_F(Books, CancellingAReceiptTakesItsPaymentsRoundOffAlong)
{
    PurchaseHead onAccount;
    onAccount.paid = 0;
    receive("CJ1", "2025-03-01", {{"000001", 10, 10}}, onAccount);
    db().insert("jxc_ysyfk_dj", {{"gl_djh", "FK1"},
                                 {"k_rq", "2025-03-05"},
                                 {"k_fkfs", "现金"},
                                 {"k_yfje", 0.0},
                                 {"k_sfje", 98.0},
                                 {"k_qcje", 0.0},
                                 {"k_yhje", 0.0},
                                 {"k_mlje", 2.0},
                                 {"k_flag", 1},
                                 {"k_type", "ghs"},
                                 {"k_djlx", "FK"},
                                 {"k_djtxt", "单据付款"},
                                 {"k_check", 0},
                                 {"k_ghskh", "100001"},
                                 {"gl_djh2", "CJ1"}});
    PostSupplierPayment(db(), "FK1");
    ASSERT_EQ(GetCurrentBalance(db(), "100001", "ghs"), "0");

    ASSERT_TRUE(cancelled([&] { CancelPurchaseAudit(db(), "CJ1"); }));
    EXPECT_EQ(GetCurrentBalance(db(), "100001", "ghs"), "0");
    EXPECT_DOUBLE_EQ(db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '100001'"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_xjyh where gl_djh in ('CJ1', 'FK1')"), 0);
}

// ---------------------------------------------------------------- stored value and the cash book

// A sale or return paid partly from the member's card: the cash account takes only what
// moved through money, the card only its own part, and a cancel takes back both exactly.
struct CardPartCase {
    const char *name;
    bool isReturn;
    double paid; // ls_sfje, or the refund th_sfje given positive
    double card; // pos_czk as stored (a refund onto the card is negative)
    double cash; // the journal row's xj_je
};

class CardPart : public Books, public ::testing::WithParamInterface<CardPartCase> {};

TEST_P(CardPart, TheCashRowCarriesWhatMovedThroughMoneyAndTheCancelTakesItBack)
{
    const CardPartCase &c = GetParam();
    db().exec("update jxc_hyxx set hy_zhje = 100 where hy_sn = 'M1'");
    receive("CJ1", "2025-03-01", {{"000001", 10, 2}});
    const double cashBefore = GetAccountBalance(db(), "现金").toDouble();
    SaleDocHead h;
    h.member = QStringLiteral("M1");
    h.paid = c.paid;
    h.storedValue = c.card;
    if (c.isReturn)
        takeBack("D1", "2025-03-02", {{"000001", 3, 10, 2}}, h);
    else
        sell("D1", "2025-03-02", {{"000001", 3, 10, 2}}, h);

    // The row is written also when nothing went through the drawer.
    const Rows rows = db().query("select xj_je, xj_kmmc from jxc_xjyh where gl_djh = 'D1'");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num("xj_je"), c.cash);
    EXPECT_EQ(rows[0].text("xj_kmmc"), QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(GetAccountBalance(db(), "现金").toDouble(), cashBefore + c.cash);
    const double cashBack = db().number(QStringLiteral("select coalesce(pos_jfye, 0) from ")
                                        + (c.isReturn ? "jxc_xsthd" : "jxc_lsxsd") + " where gl_djh = 'D1'");
    EXPECT_DOUBLE_EQ(member("M1", "hy_zhje"), 100 - c.card + (c.isReturn ? -cashBack : cashBack));

    ASSERT_TRUE(cancelled([&] {
        if (c.isReturn)
            CancelSalesReturnAudit(db(), "D1");
        else
            CancelSaleAudit(db(), "D1");
    }));
    EXPECT_EQ(db().number("select count(*) from jxc_xjyh where gl_djh = 'D1'"), 0);
    EXPECT_DOUBLE_EQ(GetAccountBalance(db(), "现金").toDouble(), cashBefore);
    EXPECT_DOUBLE_EQ(member("M1", "hy_zhje"), 100);
}

INSTANTIATE_TEST_SUITE_P(Books, CardPart,
                         ::testing::Values(CardPartCase{"SalePaidPartlyByCard", false, 30, 20, 10},
                                           CardPartCase{"SalePaidWhollyByCard", false, 30, 30, 0},
                                           CardPartCase{"SaleWithoutCard", false, 30, 0, 30},
                                           CardPartCase{"ReturnOntoTheCard", true, 30, -30, 0},
                                           CardPartCase{"ReturnPartlyInCash", true, 30, -10, -20}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- counted-card uses

// A counted-card use is an "xs" row at price 0 of a document paid by counted card: listed
// with the sales, but no issue of stock or cost, however the ledger is re-run. The use here
// is written as the front desk wrote it before uses carried the running columns (all 0).
TEST_F(Books, ACountedUseMovesNoStockOrCostInAnyReRun)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 6}});
    writeOldCountedUse();

    // A later sale starts from the stock before the use, not from the use's zeros.
    sell("XS1", "2025-03-05", {{"000001", 2, 10, 6}});
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-04"), 6);
    EXPECT_DOUBLE_EQ(lastRunning("000001"), 8);

    // A back-dated receipt re-runs over the use, which carries the state before it through.
    receive("CJ2", "2025-03-02", {{"000001", 5, 9}});
    const Rows rows = ledger("000001");
    ASSERT_EQ(rows.size(), 4);
    struct Want {
        const char *bill;
        double before, qty, average, value;
    };
    const Want want[] = {{"CJ1", 0, 10, 6, 60}, {"CJ2", 10, 15, 7, 105}, {"XSU", 15, 15, 7, 105}, {"XS1", 15, 13, 7, 91}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(want[i].bill);
        EXPECT_EQ(rows[i].text("gl_djh"), QString::fromLatin1(want[i].bill));
        EXPECT_DOUBLE_EQ(rows[i].num("gl_sqsl"), want[i].before);
        EXPECT_DOUBLE_EQ(rows[i].num("gl_kc"), want[i].qty);
        EXPECT_DOUBLE_EQ(rows[i].num("gl_pjjj"), want[i].average);
        EXPECT_DOUBLE_EQ(rows[i].num("gl_kczje"), want[i].value);
    }
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 13);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_sl"), 13);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_xssl"), 2);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_cbj"), 7);
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-03"), 7);
    // Its own row keeps no cost: the use is no sale of goods out of stock.
    EXPECT_DOUBLE_EQ(rows[2].num("gl_zcb"), 0);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_lr"), 0);
    // Nor is it cancelled as a sale: that would put back goods that never left.
    EXPECT_FALSE(cancelled([&] { CancelSaleAudit(db(), "XSU"); }));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据XSU是计次卡消费单，不能取消审核！"));
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 13);
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist where gl_djh = 'XSU'"), 1);
}

// A gift sold at price 0 is a sale like any other, though its row looks like a use: only the
// document paid by counted card makes a use, not the mere presence of such a document.
TEST_F(Books, AGiftAtPriceZeroLeavesStockBesideACountedUseOfAnotherDocument)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 6}});
    writeOldCountedUse();
    sell("XSG", "2025-03-04", {{"000001", 2, 0, 6}});
    sell("XS1", "2025-03-06", {{"000001", 1, 10, 6}});
    EXPECT_DOUBLE_EQ(lastRunning("000001"), 7);

    // A receipt dated between the gift and the later sale starts from the gift's row.
    receive("CJ2", "2025-03-05", {{"000001", 6, 9}});
    const Rows rows = ledger("000001");
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[3].text("gl_djh"), QStringLiteral("CJ2"));
    EXPECT_DOUBLE_EQ(rows[3].num("gl_sqsl"), 8);
    EXPECT_DOUBLE_EQ(rows[3].num("gl_kc"), 14);
    EXPECT_DOUBLE_EQ(rows[3].num("gl_pjjj"), 7.29);
    EXPECT_DOUBLE_EQ(lastRunning("000001"), 13);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 13);
}

// ---------------------------------------------------------------- first in first out

TEST_F(Books, AReceiptWhoseLayerAReturnTookFromIsNotCancelled)
{
    CostMethod = QStringLiteral("1");
    receive("CJ1", "2025-03-01", {{"000001", 10, 5}});
    PurchaseLine back{"000001", 4, 5};
    back.sourceBill = QStringLiteral("CJ1");
    giveBack("CT1", "2025-03-02", {back});

    clearMessages();
    EXPECT_FALSE(cancelled([&] { CancelPurchaseAudit(db(), "CJ1"); }));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("CT1"))) << Messages::lastText().toStdString();
    EXPECT_EQ(db().number("select j_status from jxc_jhd where j_sn = 'CJ1'"), 1);
    EXPECT_DOUBLE_EQ(db().number("select sum(gl_sysl) from jxc_rklist where g_sn = '000001'"),
                     stock("000001", "kc_zsl"));

    // Once the return is cancelled, the receipt can be; audited again, its layer is whole.
    ASSERT_TRUE(cancelled([&] { CancelPurchaseReturnAudit(db(), "CT1"); }));
    ASSERT_TRUE(cancelled([&] { CancelPurchaseAudit(db(), "CJ1"); }));
    {
        Transaction tx(db());
        db().exec("update jxc_jhd set j_status = 1 where j_sn = 'CJ1'");
        PostPurchaseReceipt(db(), "CJ1");
        tx.commit();
    }
    EXPECT_DOUBLE_EQ(db().number("select sum(gl_sysl) from jxc_rklist where g_sn = '000001'"), 10);
    EXPECT_DOUBLE_EQ(stock("000001", "kc_zsl"), 10);
}

TEST_F(Books, ASalesReturnWhoseLayerASaleTookFromIsNotCancelled)
{
    CostMethod = QStringLiteral("1");
    takeBack("XT1", "2025-03-01", {{"000001", 5, 8, 4}});
    sell("XS1", "2025-03-02", {{"000001", 3, 8, 4}});
    clearMessages();
    EXPECT_FALSE(cancelled([&] { CancelSalesReturnAudit(db(), "XT1"); }));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("XS1"))) << Messages::lastText().toStdString();
    EXPECT_EQ(db().number("select count(*) from jxc_cklist c where not exists (select 1 from jxc_rklist r "
                          "where r.gl_djh = c.gl_djh2 and r.id2 = c.rkid)"),
              0);
}

// ---------------------------------------------------------------- missing master records

struct MissingCase {
    const char *name;
    const char *goods;
    const char *warehouse;
    const char *named; // what the message names
};

class MissingRecord : public Books, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingRecord, ReceiptIsRefusedNamingIt)
{
    const MissingCase &c = GetParam();
    PurchaseHead head;
    head.warehouse = QString::fromLatin1(c.warehouse);
    Transaction tx(db());
    writePurchaseReceipt("CJ1", "2025-03-01", {{QString::fromLatin1(c.goods), 2, 3}}, head);
    try {
        PostPurchaseReceipt(db(), "CJ1");
        ADD_FAILURE() << "posted";
    } catch (const PostingRefused &e) {
        EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.named))) << e.text().toStdString();
    }
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_xjyh where gl_djh in ('CJ1', 'CT1', 'D1')"), 0);
}

TEST_P(MissingRecord, ReturnIsRefusedNamingIt)
{
    const MissingCase &c = GetParam();
    PurchaseHead head;
    head.warehouse = QString::fromLatin1(c.warehouse);
    Transaction tx(db());
    writePurchaseReturn("CT1", "2025-03-01", {{QString::fromLatin1(c.goods), 2, 3}}, head);
    try {
        PostPurchaseReturn(db(), "CT1");
        ADD_FAILURE() << "posted";
    } catch (const PostingRefused &e) {
        EXPECT_TRUE(e.text().contains(QString::fromLatin1(c.named))) << e.text().toStdString();
    }
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_kcsp where g_sn <> '00000000'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Books, MissingRecord,
                         ::testing::Values(MissingCase{"Goods", "999999", "100001", "999999"},
                                           MissingCase{"Warehouse", "000001", "W9", "W9"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- values no column holds

struct BadValueCase {
    const char *name;
    const char *table; // the document table the value is put into
    const char *column;
    double value;
};

class BadValue : public Books, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValue, EveryPostingRefusesIt)
{
    const BadValueCase &c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    Transaction tx(db());
    std::function<void()> post;
    if (table.startsWith("jxc_jh")) {
        writePurchaseReceipt("D1", "2025-03-01", {{"000001", 2, 3}});
        post = [&] { PostPurchaseReceipt(db(), "D1"); };
    } else if (table.startsWith("jxc_th")) {
        writePurchaseReturn("D1", "2025-03-01", {{"000001", 2, 3}});
        post = [&] { PostPurchaseReturn(db(), "D1"); };
    } else if (table.startsWith("jxc_ls")) {
        writeSale("D1", "2025-03-01", {{"000001", 2, 3, 1}});
        post = [&] { PostSale(db(), "D1"); };
    } else {
        writeReturn("D1", "2025-03-01", {{"000001", 2, 3, 1}});
        post = [&] { PostSalesReturn(db(), "D1"); };
    }
    // No statement takes an infinity as a value any more; a file an older release wrote may
    // still hold one, which SQLite reads from the literal 9e999.
    const bool infinite = std::isinf(c.value);
    const auto write = [&] {
        db().exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + QString::fromLatin1(c.column)
                      + (infinite ? QStringLiteral(" = ? * 9e999") : QStringLiteral(" = ?")),
                  {infinite ? std::copysign(1.0, c.value) : c.value});
    };
    if (db().engine() == DatabaseEngine::Postgres) {
        // The server's exact columns refuse the value itself: its books never hold one.
        EXPECT_THROW(write(), DatabaseError);
        return;
    }
    write();
    try {
        post();
        ADD_FAILURE() << "posted";
    } catch (const PostingRefused &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("D1"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("不能审核"))) << e.text().toStdString();
    }
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_kcsp where g_sn <> '00000000'"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_xjyh where gl_djh in ('CJ1', 'CT1', 'D1')"), 0);
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Books, BadValue,
                         ::testing::Values(BadValueCase{"ReceiptQuantityInfinite", "jxc_jhsp", "jh_sl", inf},
                                           BadValueCase{"ReceiptPriceTooLarge", "jxc_jhsp", "jh_dj", 1e300},
                                           BadValueCase{"ReceiptAmountMinusInfinite", "jxc_jhsp", "jh_je", -inf},
                                           BadValueCase{"ReceiptReceivedTooLarge", "jxc_jhsp", "jh_rksl", 1e20},
                                           BadValueCase{"ReceiptPaidInfinite", "jxc_jhd", "j_sfje", inf},
                                           BadValueCase{"PurchaseReturnQuantityTooLarge", "jxc_thsp", "th_sl", 1e300},
                                           BadValueCase{"PurchaseReturnDueInfinite", "jxc_thd", "th_yfje", -inf},
                                           BadValueCase{"SaleQuantityInfinite", "jxc_lsxssp", "ls_sl", inf},
                                           BadValueCase{"SaleCostTooLarge", "jxc_lsxssp", "ls_cbj", 1e300},
                                           BadValueCase{"SalePaidInfinite", "jxc_lsxsd", "ls_sfje", inf},
                                           BadValueCase{"SalesReturnPriceInfinite", "jxc_xsthsp", "th_dj", inf},
                                           BadValueCase{"SalesReturnStoredValueTooLarge", "jxc_xsthd", "pos_czk",
                                                        1e300}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- every running value, at random

namespace {

// What the documents of the sequence owe and pay, kept apart from the books: each balance
// must equal the sum over the documents that stand audited.
struct Doc {
    QString kind; // CJ, CT, XS, XT, FK
    QString no;
    QString date;
    QString goods, warehouse, account;
    double qty = 0;
    double partner = 0; // effect on the supplier or customer balance
    double cash = 0;    // effect on the account
    double invoice = 0; // effect on the amount still to invoice
    QString receipt;    // FK and CT: the receipt it belongs to
    bool opening = false;
};

class RandomBooks : public Books {
protected:
    void SetUp() override
    {
        Books::SetUp();
        CostMethod = QStringLiteral("1");
        InvoicesOn = QStringLiteral("True");
        AllowNegativeStock = QStringLiteral("False");
        for (const QString &a : accounts)
            openingCash[a] = cash(a);
    }
    double cash(const QString &account) { return GetAccountBalance(db(), account).toDouble(); }
    double invoiceBalance(const QString &partner, const QString &type)
    {
        return db().number(
            "select coalesce((select fp_ljje from jxc_fpdjb where fp_ghskh = ? and fp_type = ? and fp_check <> 0 "
            "order by fp_rq desc, id desc limit 1), 0)",
            {partner, type});
    }

    // The ledger of one goods and warehouse as a re-run from its first row would leave it,
    // and the stock row and layers that must go with it.
    void expectLedgerFromScratch(const QString &g, const QString &w)
    {
        const recount::LedgerEnd end = recount::expectLedgerFromScratch(db(), g, w);
        recount::expectStockFollowsLedger(db(), g, w, end, costFresh.value(g + w, false), true);
    }

    void expectEveryRunningValue()
    {
        for (const QString &g : goods) {
            for (const QString &w : warehouses)
                expectLedgerFromScratch(g, w);
            recount::expectGoodsStockIsItsRows(db(), g);
            // The goods-wide average, as a purchase posting or cancel last left it.
            double value = 0, book = 0;
            for (const QString &w : warehouses) {
                value += stock(g, "kc_cbj", w) * stock(g, "kc_zsl", w);
                book += stock(g, "kc_zsl", w);
            }
            if (averageFresh.value(g, false) && book != 0)
                EXPECT_DOUBLE_EQ(goodsValue(g, "g_pjjj"), std::abs(R(value / book, 2))) << g.toStdString();
        }
        recount::expectLayersWhole(db());
        // Running balances: each row = the one before + its own amounts, and the last = the documents' sum.
        double supplier = 0, customer = 0, supplierInvoice = 0, customerInvoice = 0;
        QMap<QString, double> cashMoved;
        for (const Doc &d : docs) {
            const bool buying = d.kind == "CJ" || d.kind == "CT" || d.kind == "FK";
            (buying ? supplier : customer) += d.partner;
            (buying ? supplierInvoice : customerInvoice) += d.invoice;
            cashMoved[d.account] += d.cash;
        }
        EXPECT_NEAR(recount::expectPartnerAccount(db(), "100001", "ghs"), supplier, 1e-6);
        EXPECT_NEAR(db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '100001'"), supplier, 1e-6);
        EXPECT_NEAR(recount::expectPartnerAccount(db(), "100001", "kh"), customer, 1e-6);
        EXPECT_NEAR(recount::expectInvoiceRegister(db(), "100001", "ghs"), supplierInvoice, 1e-6);
        EXPECT_NEAR(recount::expectInvoiceRegister(db(), "100001", "kh"), customerInvoice, 1e-6);
        for (const QString &a : accounts)
            EXPECT_NEAR(recount::expectCashAccount(db(), a), openingCash[a] + cashMoved.value(a), 1e-6)
                << a.toStdString();
    }

    // Cancels a document as its query window does; false when the cancel was refused.
    bool cancelDoc(const Doc &d)
    {
        const QMap<QString, void (*)(Database &, const QString &)> cancels{{"CJ", &CancelPurchaseAudit},
                                                                           {"CT", &CancelPurchaseReturnAudit},
                                                                           {"XS", &CancelSaleAudit},
                                                                           {"XT", &CancelSalesReturnAudit}};
        if (!cancelled([&] { cancels.value(d.kind)(db(), d.no); }))
            return false;
        // The receipt's payments are deleted with it.
        docs.erase(std::remove_if(docs.begin(), docs.end(),
                                  [&](const Doc &o) { return o.no == d.no || (o.kind == "FK" && o.receipt == d.no); }),
                   docs.end());
        costFresh[d.goods + d.warehouse] = averageFresh[d.goods] = d.kind == "CJ" || d.kind == "CT";
        return true;
    }
    // Auditing again what was cancelled: the saved document stays, in state 0.
    void reaudit(const Doc &d)
    {
        Transaction tx(db());
        if (d.kind == "CJ") {
            db().exec("update jxc_jhd set j_status = 1 where j_sn = ?", {d.no});
            PostPurchaseReceipt(db(), d.no);
        } else if (d.kind == "CT") {
            db().exec("update jxc_thd set th_status = 1 where gl_djh = ?", {d.no});
            PostPurchaseReturn(db(), d.no);
        } else if (d.kind == "XS") {
            db().exec("update jxc_lsxsd set ls_status = 1 where gl_djh = ?", {d.no});
            PostSale(db(), d.no);
        } else {
            db().exec("update jxc_xsthd set th_status = 1 where gl_djh = ?", {d.no});
            PostSalesReturn(db(), d.no);
        }
        tx.commit();
        docs.append(d);
        costFresh[d.goods + d.warehouse] = averageFresh[d.goods] = d.kind == "CJ" || d.kind == "CT";
    }

    const QStringList goods{"000001", "000002"};
    const QStringList warehouses{"100001", "W2"};
    const QStringList accounts{"现金", "工行帐号"};
    QMap<QString, double> openingCash;
    QMap<QString, bool> costFresh;    // kc_cbj follows the ledger until a sale re-runs it
    QMap<QString, bool> averageFresh; // g_pjjj follows the stock rows until a sale moves them
    QVector<Doc> docs;                // audited now
    QVector<Doc> cancelledDocs;       // saved, waiting to be audited again
};

} // namespace

TEST_F(RandomBooks, EveryRunningValueIsARecomputationFromScratchAndAllCancelledIsTheOpening)
{
    QRandomGenerator rng(20250316);
    const auto pick = [&](const QStringList &l) { return l[static_cast<int>(rng.bounded(l.size()))]; };
    const auto day = [&](int from) {
        return QDate(2025, 3, from + static_cast<int>(rng.bounded(20 - from + 1))).toString("yyyy-MM-dd");
    };
    int n = 0;
    // Openings first, so no ledger starts from a goods' changing average.
    for (const QString &g : goods)
        for (const QString &w : warehouses) {
            Doc d{"CJ", QStringLiteral("CJ%1").arg(++n), "2025-03-01", g, w, "现金", 50};
            d.opening = true;
            PurchaseHead h;
            h.warehouse = w;
            receive(d.no, d.date, {{g, d.qty, 4}}, h);
            d.partner = 0, d.cash = -200, d.invoice = 200;
            docs.append(d);
            costFresh[g + w] = true;
        }
    expectEveryRunningValue();

    for (int step = 0; step < 80 && !HasFailure(); ++step) {
        const int what = static_cast<int>(rng.bounded(100));
        SCOPED_TRACE(QStringLiteral("step %1, choice %2").arg(step).arg(what).toStdString());
        const QString g = pick(goods), w = pick(warehouses), account = pick(accounts), date = day(2);
        // Quantities of three decimals where the setting keeps two.
        const double qty = (1 + rng.bounded(15000)) / 1000.0;
        const double price = (100 + rng.bounded(2900)) / 100.0;
        const double amount = R(qty * price, 2);
        const double paid = R(amount * rng.bounded(3) / 2, 2); // nothing, half or all
        const double invoiced = rng.bounded(2) ? amount : 0;
        // Every third sale or return is paid half from stored value: only the rest is cash.
        const double card = step % 3 == 0 ? R(paid / 2, 2) : 0;
        const QString no = QStringLiteral("D%1").arg(++n, 4, 10, QLatin1Char('0'));
        const double onHand = stock(g, "kc_zsl", w);
        Doc d{QString(), no, date, g, w, account, R(qty, 2)};
        if (what < 25) {
            PurchaseHead h;
            h.warehouse = w, h.account = account, h.paid = paid, h.invoiced = invoiced;
            d.kind = "CJ";
            receive(no, date, {{g, qty, price, amount}}, h);
            d.partner = amount - paid, d.cash = -paid, d.invoice = amount - invoiced;
        } else if (what < 35 && R(qty, 2) <= onHand) {
            PurchaseHead h;
            h.warehouse = w, h.account = account, h.paid = paid, h.invoiced = invoiced;
            PurchaseLine line{g, qty, price, amount};
            for (const Doc &o : docs)
                if (o.kind == "CJ" && o.goods == g && o.warehouse == w && rng.bounded(2))
                    line.sourceBill = o.no;
            d.kind = "CT";
            giveBack(no, date, {line}, h);
            d.partner = -amount + paid, d.cash = paid, d.invoice = -amount + invoiced;
        } else if (what < 60 && R(qty, 2) <= onHand) {
            SaleDocHead h;
            h.warehouse = w, h.account = account, h.paid = paid, h.invoiced = invoiced;
            h.storedValue = card;
            d.kind = "XS";
            sell(no, date, {{g, qty, price, 0, -1, amount}}, h);
            d.partner = amount - paid, d.cash = paid - card, d.invoice = amount - invoiced;
        } else if (what < 70) {
            SaleDocHead h;
            h.warehouse = w, h.account = account, h.paid = paid, h.invoiced = invoiced;
            h.storedValue = -card;
            d.kind = "XT";
            takeBack(no, date, {{g, qty, price, R(price / 2, 2), -1, amount}}, h);
            d.partner = -amount + paid, d.cash = -paid + card, d.invoice = -amount + invoiced;
        } else if (what < 75) {
            // A payment with a round-off against an audited receipt.
            QVector<Doc> receipts;
            for (const Doc &o : docs)
                if (o.kind == "CJ" && !o.opening)
                    receipts << o;
            if (receipts.isEmpty())
                continue;
            const Doc &r = receipts[static_cast<int>(rng.bounded(receipts.size()))];
            const double pay = R(price, 2), off = (1 + rng.bounded(9)) / 100.0;
            db().insert("jxc_ysyfk_dj", {{"gl_djh", no},
                                         {"k_rq", r.date},
                                         {"k_fkfs", account},
                                         {"k_yfje", 0.0},
                                         {"k_sfje", pay},
                                         {"k_qcje", 0.0},
                                         {"k_yhje", 0.0},
                                         {"k_mlje", off},
                                         {"k_flag", 1},
                                         {"k_type", "ghs"},
                                         {"k_djlx", "FK"},
                                         {"k_djtxt", "单据付款"},
                                         {"k_check", 0},
                                         {"k_ghskh", "100001"},
                                         {"gl_djh2", r.no}});
            PostSupplierPayment(db(), no);
            d.kind = "FK", d.date = r.date, d.receipt = r.no, d.goods.clear();
            d.partner = -pay - off, d.cash = -pay;
        } else if (what < 90) {
            QVector<Doc> open;
            for (const Doc &o : docs)
                if (!o.opening && o.kind != "FK")
                    open << o;
            if (open.isEmpty())
                continue;
            const Doc c = open[static_cast<int>(rng.bounded(open.size()))];
            if (cancelDoc(c))
                cancelledDocs << c;
            expectEveryRunningValue();
            continue;
        } else {
            if (cancelledDocs.isEmpty())
                continue;
            const Doc c = cancelledDocs.takeAt(static_cast<int>(rng.bounded(cancelledDocs.size())));
            if ((c.kind == "CT" || c.kind == "XS") && c.qty > stock(c.goods, "kc_zsl", c.warehouse))
                continue;
            reaudit(c);
            expectEveryRunningValue();
            continue;
        }
        if (d.kind.isEmpty())
            continue;
        docs.append(d);
        if (!d.goods.isEmpty())
            costFresh[g + w] = averageFresh[g] = d.kind == "CJ" || d.kind == "CT";
        expectEveryRunningValue();
    }

    // Everything cancelled: what took from layers first, then what made them.
    for (const QStringList &kinds : {QStringList{"XS", "CT"}, QStringList{"XT", "CJ"}}) {
        const auto next = [&] {
            return std::find_if(docs.rbegin(), docs.rend(), [&](const Doc &d) { return kinds.contains(d.kind); });
        };
        for (auto it = next(); it != docs.rend(); it = next()) {
            const Doc d = *it;
            if (!cancelDoc(d)) {
                ADD_FAILURE() << d.no.toStdString() << " " << Messages::lastText().toStdString();
                break;
            }
        }
    }
    EXPECT_TRUE(docs.isEmpty());
    expectEveryRunningValue();
    for (const QString &g : goods)
        for (const QString &w : warehouses) {
            EXPECT_DOUBLE_EQ(stock(g, "kc_sl", w), 0);
            EXPECT_DOUBLE_EQ(stock(g, "kc_zsl", w), 0);
            EXPECT_DOUBLE_EQ(stock(g, "kc_xssl", w), 0);
        }
    EXPECT_EQ(GetCurrentBalance(db(), "100001", "ghs"), "0");
    EXPECT_EQ(GetCurrentBalance(db(), "100001", "kh"), "0");
    EXPECT_DOUBLE_EQ(invoiceBalance("100001", "ghs"), 0);
    EXPECT_DOUBLE_EQ(invoiceBalance("100001", "kh"), 0);
    for (const QString &a : accounts)
        EXPECT_DOUBLE_EQ(cash(a), openingCash[a]) << a.toStdString();
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_rklist") + db().number("select count(*) from jxc_cklist"), 0);
}

// ---------------------------------------------------------------- the month snapshots, at random

// Purchases, purchase returns, sales, sales returns and payments over two months, back-dated
// ones among them, cancelled and audited again at random. A posting only marks its row of
// the month snapshot; the test keeps the rule that refreshed the row at each posting (a new
// month's rows all from the stock of that moment, then the document's warehouse) and checks
// after every step that each row's mark tells that figure, and, now and then and at the end,
// that settling the rows writes exactly it.
TEST_F(RandomBooks, EveryMonthSnapshotIsWhatARefreshAtEachPostingGives)
{
    QRandomGenerator rng(20261216);
    const auto pick = [&](const QStringList &l) { return l[static_cast<int>(rng.bounded(l.size()))]; };
    const auto sums = [&](const QString &w) {
        const auto r = db().one("select R((select coalesce(sum(kc_sl), 0) from jxc_kcsp k where k.ck_sn = ?), ?) as q, "
                                "R((select coalesce(sum(coalesce(kc_sl, 0) * coalesce(kc_cbj, 0)), 0) from jxc_kcsp k "
                                "where k.ck_sn = ?), ?) as v",
                                {w, LedgerQtyDecimals(), w, LedgerTotalDecimals()});
        return qMakePair(r->num("q"), r->num("v"));
    };
    QMap<QString, QPair<double, double>> rule; // "month warehouse" -> quantity and value
    const auto posted = [&](const QString &w, const QString &date) {
        const QString month = date.left(7);
        if (!rule.contains(month + ' ' + w))
            for (const Row &o : db().query("select ck_sn from jxc_ckxx"))
                rule[month + ' ' + o.text(0)] = sums(o.text(0));
        rule[month + ' ' + w] = sums(w);
    };
    const auto expectRule = [&](bool settle) {
        if (settle)
            SettleStockSnapshots(db());
        QStringList seen;
        for (const Row &r : db().query("select js_rq, ck_sn, js_sl, js_zje, js_stale from jxc_kcjs order by id")) {
            const QString key = r.text("js_rq") + ' ' + r.text("ck_sn");
            SCOPED_TRACE(key.toStdString());
            seen << key;
            ASSERT_TRUE(rule.contains(key));
            const int mark = int(r.integer("js_stale"));
            if (settle)
                EXPECT_EQ(mark, 0);
            // 1 and 2: the stock as it stands; 3: the sums taken, not yet rounded.
            const QPair<double, double> now = mark == 1 || mark == 2 ? sums(r.text("ck_sn"))
                                              : mark == 3 ? qMakePair(R(r.num("js_sl"), LedgerQtyDecimals()),
                                                                      R(r.num("js_zje"), LedgerTotalDecimals()))
                                                          : qMakePair(r.num("js_sl"), r.num("js_zje"));
            EXPECT_DOUBLE_EQ(now.first, rule[key].first) << "mark " << mark;
            EXPECT_DOUBLE_EQ(now.second, rule[key].second) << "mark " << mark;
        }
        seen.sort();
        QStringList keys = rule.keys();
        keys.sort();
        EXPECT_EQ(seen, keys);
    };
    const auto anyDay = [&] { return QDate(2025, 2, 2).addDays(int(rng.bounded(47))).toString("yyyy-MM-dd"); };

    int n = 0;
    for (const QString &g : goods)
        for (const QString &w : warehouses) {
            Doc d{"CJ", QStringLiteral("CJ%1").arg(++n), "2025-02-01", g, w, "现金", 50};
            d.opening = true;
            PurchaseHead h;
            h.warehouse = w;
            receive(d.no, d.date, {{g, d.qty, 4}}, h);
            posted(w, d.date);
            docs.append(d);
        }
    expectRule(false);

    int marked = 0;
    for (int step = 0; step < 80 && !HasFailure(); ++step) {
        const int what = static_cast<int>(rng.bounded(100));
        SCOPED_TRACE(QStringLiteral("step %1, choice %2").arg(step).arg(what).toStdString());
        const QString g = pick(goods), w = pick(warehouses), account = pick(accounts), date = anyDay();
        const double qty = (1 + rng.bounded(15000)) / 1000.0;
        const double price = (100 + rng.bounded(2900)) / 100.0;
        const double amount = R(qty * price, 2);
        const double onHand = stock(g, "kc_zsl", w);
        const QString no = QStringLiteral("D%1").arg(++n, 4, 10, QLatin1Char('0'));
        Doc d{QString(), no, date, g, w, account, R(qty, 2)};
        if (what < 25) {
            PurchaseHead h;
            h.warehouse = w, h.account = account;
            d.kind = "CJ";
            receive(no, date, {{g, qty, price, amount}}, h);
        } else if (what < 35 && R(qty, 2) <= onHand) {
            PurchaseHead h;
            h.warehouse = w, h.account = account;
            d.kind = "CT";
            giveBack(no, date, {{g, qty, price, amount}}, h);
        } else if (what < 60 && R(qty, 2) <= onHand) {
            SaleDocHead h;
            h.warehouse = w, h.account = account;
            d.kind = "XS";
            sell(no, date, {{g, qty, price, 0, -1, amount}}, h);
        } else if (what < 70) {
            SaleDocHead h;
            h.warehouse = w, h.account = account;
            d.kind = "XT";
            takeBack(no, date, {{g, qty, price, R(price / 2, 2), -1, amount}}, h);
        } else if (what < 90) {
            QVector<Doc> open;
            for (const Doc &o : docs)
                if (!o.opening)
                    open << o;
            if (open.isEmpty())
                continue;
            const Doc c = open[static_cast<int>(rng.bounded(open.size()))];
            if (!cancelDoc(c))
                continue;
            cancelledDocs << c;
            posted(c.warehouse, c.date);
        } else {
            if (cancelledDocs.isEmpty())
                continue;
            const Doc c = cancelledDocs.takeAt(static_cast<int>(rng.bounded(cancelledDocs.size())));
            if ((c.kind == "CT" || c.kind == "XS") && c.qty > stock(c.goods, "kc_zsl", c.warehouse))
                continue;
            reaudit(c);
            posted(c.warehouse, c.date);
        }
        if (!d.kind.isEmpty()) {
            docs.append(d);
            posted(w, date);
        }
        marked += int(db().number("select count(*) from jxc_kcjs where js_stale = 3"));
        expectRule(step % 7 == 6);
    }
    expectRule(true);
    // The run went through rows whose sums a later posting of the warehouse took.
    EXPECT_GT(marked, 0);
}

TEST_F(RandomBooks, BackDatedAuditCancelAndReauditOnTheClusteredLayout)
{
    // The ledger and the three balances live in run parts clustered on their re-run order
    // (on the server: one table each, with an index in that order).
    for (const char *t : {"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"})
        if (db().engine() == DatabaseEngine::Sqlite)
            ASSERT_EQ(db().text("select type from sqlite_master where name = ?", {QString::fromLatin1(t)}), "view") << t;
        else
            ASSERT_EQ(db().number("select count(*) from pg_indexes where tablename = ? and indexname = ?",
                                  {QString::fromLatin1(t), QString::fromLatin1(t) + "_rerun"}),
                      1)
                << t;
    int n = 0;
    for (int day = 2; day <= 20; day += 2)
        for (const QString &g : goods) {
            Doc d{
                "CJ", QStringLiteral("CJ%1").arg(++n), QDate(2025, 3, day).toString("yyyy-MM-dd"), g, "100001", "现金",
                3.333};
            PurchaseHead h;
            h.paid = 5;
            receive(d.no, d.date, {{g, d.qty, 2.5 + day, R(3.33 * (2.5 + day), 2)}}, h);
            d.qty = 3.33, d.partner = R(3.33 * (2.5 + day), 2) - 5, d.cash = -5, d.invoice = R(3.33 * (2.5 + day), 2);
            docs.append(d);
            costFresh[g + "100001"] = averageFresh[g] = true;
            SaleDocHead s;
            s.paid = 1;
            sell(QStringLiteral("XS%1").arg(n), d.date, {{g, 1.005, 40, 0, -1, 40.2}}, s);
            docs.append({"XS", QStringLiteral("XS%1").arg(n), d.date, g, "100001", "现金", 1.01, 39.2, 1, 40.2});
            costFresh[g + "100001"] = averageFresh[g] = false;
        }
    expectEveryRunningValue();

    // Back-dated to the first day: every later row of both goods, the supplier, the
    // customer, the invoice register and the cash account re-run.
    Doc back{"CJ", "CJB", "2025-03-01", "000001", "100001", "现金", 7.77};
    PurchaseHead h;
    h.paid = 10;
    receive(back.no, back.date, {{"000001", 7.77, 9.99, 77.62}}, h);
    back.partner = 77.62 - 10, back.cash = -10, back.invoice = 77.62;
    docs.append(back);
    costFresh["000001100001"] = averageFresh["000001"] = true;
    expectEveryRunningValue();

    ASSERT_TRUE(cancelDoc(back));
    expectEveryRunningValue();
    reaudit(back);
    expectEveryRunningValue();
    // A name carried into the ledger through the view, as the supplier window does.
    db().exec("update jxc_goodslist set ghs_name = '新名' where ghs_sn = '100001'");
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist where ghs_name = '新名'"), 41);
    expectEveryRunningValue();
}

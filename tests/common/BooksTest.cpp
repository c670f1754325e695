// Faults of the books found by trying them: averages in whole numbers, quantities with
// more decimals than the setting, a payment's round-off, first-in-first-out layers after a
// cancel, missing master records and values no column can hold.
#include "PostSaleTest.h"

#include "common/Accounts.h"
#include "common/CancelAudit.h"
#include "common/Ledger.h"
#include "common/PostPurchase.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "platform/Messages.h"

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
    db().insert("jxc_ysyfk_dj", {{"gl_djh", "FK1"}, {"k_rq", "2025-03-05"}, {"k_fkfs", "现金"}, {"k_yfje", 0.0},
                                 {"k_sfje", 98.0}, {"k_qcje", 0.0}, {"k_yhje", 0.0}, {"k_mlje", 2.0}, {"k_flag", 1},
                                 {"k_type", "ghs"}, {"k_djlx", "FK"}, {"k_djtxt", "单据付款"}, {"k_check", 0},
                                 {"k_ghskh", "100001"}, {"gl_djh2", "CJ1"}});
    PostSupplierPayment(db(), "FK1");
    ASSERT_EQ(GetCurrentBalance(db(), "100001", "ghs"), "0");

    ASSERT_TRUE(cancelled([&] { CancelPurchaseAudit(db(), "CJ1"); }));
    EXPECT_EQ(GetCurrentBalance(db(), "100001", "ghs"), "0");
    EXPECT_DOUBLE_EQ(db().number("select ghs_lwje from jxc_ghsxx where ghs_sn = '100001'"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_ysyfk"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_goodslist"), 0);
    EXPECT_EQ(db().number("select count(*) from jxc_xjyh where gl_djh in ('CJ1', 'FK1')"), 0);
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
    EXPECT_DOUBLE_EQ(db().number("select sum(gl_sysl) from jxc_rklist where g_sn = '000001'"), stock("000001", "kc_zsl"));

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
    const char *table;  // the document table the value is put into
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
    db().exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + QString::fromLatin1(c.column) + QStringLiteral(" = ?"),
              {c.value});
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

INSTANTIATE_TEST_SUITE_P(
    Books, BadValue,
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
                      BadValueCase{"SalesReturnStoredValueTooLarge", "jxc_xsthd", "pos_czk", 1e300}),
    [](const auto &info) { return std::string(info.param.name); });

// Goods receipt data functions on a fresh database: the audit's over-receipt test, the
// quantity decimals of the outstanding test, and the write-off's return amounts.
#include "ReceiptSupport.h"

#include "common/CancelAudit.h"

using namespace purchasing;

// Two pending receipts each of the whole outstanding quantity: the first audit passes, the
// second is refused naming the purchase and the goods, and changes nothing.
TEST_F(GoodsReceiptTest, SecondReceiptOfTheWholeQuantityIsRefusedAtAudit)
{
    const QString p = purchase(QStringLiteral("10000001"), 10, 8);
    const QString first = pendingReceipt(p, 10);
    const QString second = pendingReceipt(p, 10);
    ASSERT_NE(first, second);
    EXPECT_EQ(auditGoodsReceipt(db(), first), QString());
    const QString refused =
        QStringLiteral("采购进货单【") + p
        + QStringLiteral("】的商品【10000001】\r\n\r\n已经完成入库或入库数量大于采购数量或已经取消入库，"
                         "\r\n\r\n不能重复入库，请检查！");
    EXPECT_EQ(auditGoodsReceipt(db(), second), refused);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_rksl"), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
    EXPECT_EQ(complete(p), 1);
    EXPECT_EQ(count(QStringLiteral("select rk_status from jxc_rkd where gl_djh = ?"), {second}), 0);
    // Once audited, a receipt is not posted a second time: its own quantity is already received.
    EXPECT_EQ(auditGoodsReceipt(db(), first), refused);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
}

struct QuantityCase {
    const char *name;
    double first, second; // the two receipts against a line of 0.3 (second 0: none)
    bool secondAudited;
    double received;
    int complete;
};

class ReceiptQuantityTest : public GoodsReceiptTest, public ::testing::WithParamInterface<QuantityCase> {};

// Received quantities compare at the quantity decimals: 0.1 + 0.2 completes a line of 0.3.
TEST_P(ReceiptQuantityTest, ComparesAtTheQuantityDecimals)
{
    const auto c = GetParam();
    const QString p = purchase(QStringLiteral("10000002"), 0.3, 2.5);
    EXPECT_EQ(auditGoodsReceipt(db(), pendingReceipt(p, c.first)), QString());
    if (c.second > 0)
        EXPECT_EQ(auditGoodsReceipt(db(), pendingReceipt(p, c.second)).isEmpty(), c.secondAudited);
    EXPECT_DOUBLE_EQ(lineValue(p, "jh_rksl"), c.received);
    EXPECT_EQ(complete(p), c.complete);
    // The editor's limit follows the same rule.
    EXPECT_EQ(outstanding::exceedsSource(0.3, c.first, c.second, 2), !c.secondAudited && c.second > 0);
}

INSTANTIATE_TEST_SUITE_P(Decimals, ReceiptQuantityTest,
                         ::testing::Values(QuantityCase{"TenthThenTwoTenths", 0.1, 0.2, true, 0.3, 1},
                                           QuantityCase{"TenthThenNineteenHundredths", 0.1, 0.19, true, 0.29, 0},
                                           QuantityCase{"TenthThenTwentyOneHundredths", 0.1, 0.21, false, 0.1, 0},
                                           QuantityCase{"WholeAtOnce", 0.3, 0, true, 0.3, 1}),
                         [](const ::testing::TestParamInfo<QuantityCase> &i) { return std::string(i.param.name); });

// A write-off of a discounted, taxed line: the return line's net amount plus its tax is its
// total, the header owes the total back, and book stock alone goes down.
TEST_F(GoodsReceiptTest, WriteOffOfADiscountedLineKeepsNetPlusTaxEqualToTotal)
{
    const QString p = purchase(QStringLiteral("10000001"), 10, 8, 0.9, 9.36);
    EXPECT_EQ(auditGoodsReceipt(db(), pendingReceipt(p, 4)), QString());
    const double balance = supplierBalance();
    const QString r = writeOffPurchase(db(), p);
    ASSERT_FALSE(r.isEmpty());
    const auto line = db().one(QStringLiteral("select * from jxc_thsp where gl_djh = ?"), {r});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->num("th_sl"), 6);
    EXPECT_NEAR(line->num("th_je"), 6 * 8 * 0.9, 1e-8);
    EXPECT_NEAR(line->num("th_zje"), 6 * 9.36 * 0.9, 1e-8);
    EXPECT_NEAR(line->num("th_je") + line->num("th_taxje"), line->num("th_zje"), 1e-8);
    EXPECT_NEAR(returnValue(r, "th_yfje"), -6 * 9.36 * 0.9, 1e-8);
    EXPECT_NEAR(supplierBalance(), balance - 6 * 9.36 * 0.9, 1e-6);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 4);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 4);
    // Nothing is left to write off: a second write-off makes no empty return.
    EXPECT_EQ(writeOffPurchase(db(), p), QString());
}

// "全部取消" by a clerk: a receipt audited by someone whose role may not cancel audits and
// a receipt tied to a write-off are skipped without a word; the rest are cancelled.
TEST_F(GoodsReceiptTest, CancelAllSkipsWhatTheRulesRefuse)
{
    db().exec(QStringLiteral("insert into jxc_role (r_sn, r_name, cggl) values ('100002', '仓管', '0000000000000')"));
    db().exec(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', 'keeper', '100002')"));
    const QString p1 = purchase(QStringLiteral("10000001"), 10, 8);
    const QString p2 = purchase(QStringLiteral("10000002"), 10, 2.5);
    const QString p3 = purchase(QStringLiteral("10000003"), 10, 4);
    const QString own = pendingReceipt(p1, 5), others = pendingReceipt(p2, 5), tied = pendingReceipt(p3, 5);
    for (const QString &n : {own, others, tied})
        EXPECT_EQ(auditGoodsReceipt(db(), n), QString());
    db().exec(QStringLiteral("update jxc_rkd set rk_checker = 'keeper' where gl_djh = ?"), {others});
    const QString r = writeOffPurchase(db(), p3);
    CurRoleSn = QStringLiteral("100002");

    EXPECT_EQ(cancelRefusal(db(), others, QStringLiteral("keeper")),
              QStringLiteral("单据：") + others + QStringLiteral("，的审核人：keeper\r\n\r\n不允许其他人取消审核！"));
    const auto done =
        cancelGoodsReceiptAudits(db(), {{own, CurAdminName}, {others, QStringLiteral("keeper")}, {tied, CurAdminName}});
    EXPECT_EQ(done.listed, 3);
    EXPECT_EQ(done.cancelled, 1);
    EXPECT_EQ(cancelAllMessage(done), QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 1 个单据，\r\n\r\n"
                                                     "如果有未取消审核的单据，\r\n\r\n请单独取消审核！"));
    EXPECT_DOUBLE_EQ(lineValue(p1, "jh_rksl"), 0);
    EXPECT_DOUBLE_EQ(lineValue(p2, "jh_rksl"), 5);
    EXPECT_DOUBLE_EQ(lineValue(p3, "jh_rksl"), 5);
    EXPECT_EQ(complete(p1), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 0);
    EXPECT_FALSE(r.isEmpty());
}

// Under first in first out what is written off leaves the purchase's own layer, and the
// return's cancel gives it back.
TEST_F(GoodsReceiptTest, WriteOffTakesThePurchasesLayerUnderFifo)
{
    CostMethod = QStringLiteral("1");
    const QString p = purchase(QStringLiteral("10000001"), 10, 8);
    EXPECT_EQ(auditGoodsReceipt(db(), pendingReceipt(p, 6)), QString());
    const auto available = [&] {
        return db().number(QStringLiteral("select gl_sysl from jxc_rklist where gl_djh = ?"), {p});
    };
    EXPECT_DOUBLE_EQ(available(), 10);
    const QString r = writeOffPurchase(db(), p);
    EXPECT_DOUBLE_EQ(available(), 6);
    CancelPurchaseReturnAudit(db(), r);
    EXPECT_DOUBLE_EQ(available(), 10);
    CostMethod = QStringLiteral("0");
}

// The query's summary counts a purchase line's quantity once however many receipts took from
// it; the detail lists each receipt line; keys and warehouse narrow both.
TEST_F(GoodsReceiptTest, SummaryCountsEachPurchaseLineOnce)
{
    const QString p = purchase(QStringLiteral("10000001"), 10, 8);
    purchase(QStringLiteral("10000002"), 5, 2.5);
    for (double q : {3.0, 4.0})
        EXPECT_EQ(auditGoodsReceipt(db(), pendingReceipt(p, q)), QString());
    ReceiptQueryFilter f;
    f.from = today();
    f.to = today() + QStringLiteral(" 23:59:59");
    f.warehouseSn = QStringLiteral("-1");
    const auto run = [&](const std::function<QString(Params &)> &sql) {
        Params params;
        const QString text = sql(params);
        return db().query(text, params);
    };
    const Rows summary = run([&](Params &ps) { return receiptSummarySql(f, ps); });
    ASSERT_EQ(summary.size(), 1);
    EXPECT_DOUBLE_EQ(summary.first().num("jhsl"), 10);
    EXPECT_DOUBLE_EQ(summary.first().num("rksl"), 7);
    EXPECT_EQ(run([&](Params &ps) { return receiptDetailsSql(f, ps); }).size(), 2);
    EXPECT_EQ(run([&](Params &ps) { return receiptDocumentsSql(f, ps); }).size(), 2);
    f.goodsKey = QStringLiteral("橡皮");
    EXPECT_TRUE(run([&](Params &ps) { return receiptDetailsSql(f, ps); }).isEmpty());
    f.goodsKey.clear();
    f.warehouseSn = QStringLiteral("100002");
    EXPECT_TRUE(run([&](Params &ps) { return receiptDocumentsSql(f, ps); }).isEmpty());
}

struct BarcodeCase {
    const char *name;
    const char *typed;
    const char *refusal; // "" when a line is added
};

class ReceiptBarcodeTest : public GoodsReceiptTest, public ::testing::WithParamInterface<BarcodeCase> {};

// A scan takes the oldest outstanding purchase line of the warehouse for the goods, by the
// part before "，"; a code no outstanding line carries is refused.
TEST_P(ReceiptBarcodeTest, TakesTheOldestOutstandingLine)
{
    const auto c = GetParam();
    const QString older = purchase(QStringLiteral("10000001"), 10, 8);
    purchase(QStringLiteral("10000001"), 4, 8);
    const QString n = receiptNumber();
    const auto r =
        addReceiptLineByBarcode(db(), QString::fromUtf8(c.typed), n, today(), QStringLiteral("100001"), CurAdminName);
    EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
    EXPECT_EQ(r.shown, QString::fromUtf8(c.typed).section(QStringLiteral("，"), 0, 0));
    if (!r.refusal.isEmpty())
        return;
    const Rows lines = db().query(QStringLiteral("select j_sn, rk_sl from jxc_rksp where gl_djh = ?"), {r.number});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text("j_sn"), older);
    EXPECT_EQ(lines[0].num("rk_sl"), 1);
    // The second scan is refused, although the other purchase's line is still outstanding.
    EXPECT_EQ(
        addReceiptLineByBarcode(db(), QStringLiteral("6901"), r.number, today(), QStringLiteral("100001"), CurAdminName)
            .refusal,
        QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
}

INSTANTIATE_TEST_SUITE_P(Scans, ReceiptBarcodeTest,
                         ::testing::Values(BarcodeCase{"Code", "6901", ""},
                                           BarcodeCase{"CodeBeforeComma", "6901，铅笔", ""},
                                           BarcodeCase{"NothingToReceive", "6902",
                                                       "没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！"}),
                         [](const ::testing::TestParamInfo<BarcodeCase> &i) { return std::string(i.param.name); });

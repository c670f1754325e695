// Purchase returns without a window: the line arithmetic, the stock rules of the picker,
// the goods a return may list, saving with negated amounts and the number re-check, the
// audit into ledger, stock, supplier account and cash journal, its cancellation, and the
// pending returns.
#include "ReturnSupport.h"

#include "common/CancelAudit.h"

using namespace purchasing;

namespace {

// ---------------------------------------------------------------------------------------
// Line arithmetic

struct LineCase {
    // Names the generated test; GoogleTest accepts only letters, digits and underscores here, and
    // the name must be unique within the suite.
    const char *name;
    // Inputs: net price, quantity, tax in percent and the discount as a factor, so 0.9 takes ten
    // percent off and 1 leaves the price alone.
    double dj, sl, tax, dzl;
    // Expected results: gross price, then the line's gross, net and tax amounts, the last being
    // the difference of the two before it.
    double taxdj, zje, je, taxje;
};
// Derives from the plain GoogleTest fixture, not DbTest, because the line arithmetic needs neither
// database nor session.
class ReturnLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReturnLineTest, AmountsComeFromThePrices)
{
    const auto &c = GetParam();
    ReceiptSettings s;
    // The gross price is passed in beside the net one, so the expected taxdj also depends on
    // grossFromNet: 10 at 13 percent gives 11.3.
    const DocumentLine l = returnLine(c.dj, c.sl, c.tax, grossFromNet(c.dj, c.tax), c.dzl, s);
    EXPECT_DOUBLE_EQ(l.taxdj, c.taxdj);
    EXPECT_DOUBLE_EQ(l.zje, c.zje);
    EXPECT_DOUBLE_EQ(l.je, c.je);
    EXPECT_DOUBLE_EQ(l.taxje, c.taxje);
}

// TaxAndDiscount: 10 net becomes 11.3 gross; two pieces at 0.9 make 11.3 * 2 * 0.9 = 20.34 gross
// and 10 * 2 * 0.9 = 18 net, leaving 2.34 tax. OddQuantity shows the rounding to cents: 3.33 *
// 1.06 = 3.5298 is expected as 3.53, and three pieces as 10.59 gross, 9.99 net and 0.6 tax.
INSTANTIATE_TEST_SUITE_P(Lines, ReturnLineTest,
                         ::testing::Values(LineCase{"TaxAndDiscount", 10, 2, 13, 0.9, 11.3, 20.34, 18, 2.34},
                                           LineCase{"Plain", 25, 4, 0, 1, 25, 100, 100, 0},
                                           LineCase{"OddQuantity", 3.33, 3, 6, 1, 3.53, 10.59, 9.99, 0.6}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReturnPrices, GrossAndNetFollowEachOther)
{
    // The tax is taken out by division, 113 / 1.13 = 100, not by subtracting 13 percent of the
    // gross price; a rate of 0 leaves the price unchanged.
    EXPECT_DOUBLE_EQ(netFromGross(113, 13), 100);
    EXPECT_DOUBLE_EQ(netFromGross(113, 0), 113);
    EXPECT_DOUBLE_EQ(grossFromNet(10, 13), 11.3);
}

// ---------------------------------------------------------------------------------------
// The picker's stock answer, once per add action

struct StockCase {
    const char *name;
    bool negativeStock;
    bool answerYes;
    // Stock of each picked article, in the order of picking; the order matters because the first
    // short one raises the box.
    std::vector<double> stocks;
    int added;
    // Message boxes expected for the whole action, questions and refusals alike.
    int boxes;
};
class StockAnswerTest : public DbTest, public ::testing::WithParamInterface<StockCase> {};

TEST_P(StockAnswerTest, OneQuestionOrRefusalPerAddAction)
{
    const auto &c = GetParam();
    ReturnSettings s;
    s.negativeStock = c.negativeStock;
    answerQuestions(c.answerYes);
    clearMessages();
    // Lives outside the loop on purpose: stockAllowsAdd keeps the user's reply in it, so later
    // short articles follow the first reply without another box. A fresh string for each article
    // would ask again every time.
    QString answer;
    int added = 0;
    for (double stock : c.stocks)
        added += stockAllowsAdd(stock, answer, s) ? 1 : 0;
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(messages().size(), c.boxes);
}

// A stock of 0.5 counts as short while 1 is enough. In AskedOnceNoSkipsShort the 0 raises the
// question, the 0.5 is skipped silently under the same No, and the 5 and the 2 are still added:
// two added, one box. A refusal or a No therefore never ends the action for articles that are in
// stock.
INSTANTIATE_TEST_SUITE_P(Stock, StockAnswerTest,
                         ::testing::Values(StockCase{"RefusedOnceOnlyFirstAdded", false, true, {5, 0, 0.5}, 1, 1},
                                           StockCase{"AskedOnceYesAddsAll", true, true, {5, 0, 0.5}, 3, 1},
                                           StockCase{"AskedOnceNoSkipsShort", true, false, {5, 0, 0.5, 2}, 2, 1},
                                           StockCase{"EnoughStockAsksNothing", false, true, {1, 3}, 2, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Goods a return lists

struct ListCase {
    const char *name;
    // The two settings under test: whether only goods bought from the chosen supplier are offered,
    // and whether goods without stock in the chosen warehouse stay in the list.
    bool supplierGoodsOnly, negativeStock;
    QStringList listed; // goods codes in list order
};
class ReturnGoodsListTest : public ReturnTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ReturnGoodsListTest, BySupplierAndNegativeStock)
{
    // Pencils bought from the supplier into the warehouse; rubbers only into another one;
    // rulers brought into the warehouse by another supplier's receipt.
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                             {QStringLiteral("ck_asn"), QString()},
                                             {QStringLiteral("ck_default"), 0}});
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    receive(QStringLiteral("10000001"), 5, 8);
    receive(QStringLiteral("10000002"), 4, 2.5, QStringLiteral("100002"));
    const QString n = newNumber();
    // Two rulers at 4 make the 8 paid in the header below. The receipt is keyed by hand here
    // because its supplier has to be changed before it is saved.
    key(n, QStringLiteral("10000003"), 2, 4);
    auto h = header(n, 8);
    h.supplierSn = QStringLiteral("100002");
    saveReceipt(db(), h, settings());
    // Stock is booked by the audit, not by the save, so without this step the rulers would have no
    // stock to list. ASSERT stops the test here, as the lists below would be meaningless.
    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);

    const auto &c = GetParam();
    ReturnSettings s;
    s.supplierGoodsOnly = c.supplierGoodsOnly;
    s.negativeStock = c.negativeStock;
    Params params;
    // Fills params with the bound values while building the text, so it must run before the query,
    // and both must be handed on together.
    const QString sql = returnGoodsSql(QStringLiteral("100001"), QStringLiteral("100001"), nullptr, s, params);
    QStringList listed;
    for (const auto &r : db().query(sql, params))
        listed << r.text(QStringLiteral("g_sn")) + QLatin1Char('=') + r.text(QStringLiteral("kc_sl"));
    EXPECT_EQ(listed, c.listed);
}

// Rubbers show 0 although four were received, because the quantity is that of the chosen warehouse
// alone. Rulers are missing from the supplier lists although addGoods enters supplier 100001 in
// every goods record: what counts is the supplier on the receipt, not the one in the goods record.
INSTANTIATE_TEST_SUITE_P(Lists, ReturnGoodsListTest,
                         ::testing::Values(
                             // The receipts raised g_cgpl of the goods they carried: those come first.
                             ListCase{"SupplierGoodsAnyWarehouse", true, true, {"10000001=5", "10000002=0"}},
                             ListCase{"SupplierGoodsInStockHere", true, false, {"10000001=5"}},
                             ListCase{"AllGoods", false, true, {"10000001=5", "10000002=0", "10000003=2"}},
                             ListCase{"AllGoodsInStockHere", false, false, {"10000001=5", "10000003=2"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Saving

TEST_F(ReturnTest, SavedWithItsAmountsNegatedAndLogged)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = returnNumber();
    // Ten pieces at 10 make the 100 that the header should carry; the refund of 60 below covers
    // only part of it.
    keyReturn(n, QStringLiteral("10000001"), 10, 10);
    auto h = returnHeader(n, 60);
    h.invoiceNo = QStringLiteral("FP1");
    h.invoiceAmount = 100;
    ASSERT_TRUE(confirmReturnSave(db(), h, returnSettings()));
    const auto saved = saveReturn(db(), h, returnSettings());
    EXPECT_EQ(saved.billNo, n);
    // Amounts are entered as positive numbers and stored negated, total, refund and invoice alike.
    // Code reading jxc_thd has to expect the minus sign.
    EXPECT_DOUBLE_EQ(header(n, "th_yfje"), -100);
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -60);
    EXPECT_DOUBLE_EQ(header(n, "th_fpje"), -100);
    EXPECT_DOUBLE_EQ(header(n, "th_status"), 0);
    EXPECT_DOUBLE_EQ(header(n, "th_jsfs"), 1);
    EXPECT_EQ(logTexts().last(), QStringLiteral("增加未审核采购退货单") + n + QStringLiteral("，共1种商品"));
}

TEST_F(ReturnTest, ANumberHeldByAnotherOperatorIsRenewed)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = returnNumber();
    keyReturn(n, QStringLiteral("10000001"), 1, 10);
    // Another operator keys a line under the same proposed number meanwhile.
    documents::insertLine(db(), PurchaseReturnKind(), n, QStringLiteral("10000002"),
                          returnLine(2, 1, 0, 2, 1, settings()), QStringLiteral("other"));
    // The number is checked again at saving. As another operator has lines under it, the return
    // gets a new one, and callers must go on with saved.billNo instead of the number they
    // proposed.
    const auto saved = saveReturn(db(), returnHeader(n, 0), returnSettings());
    EXPECT_NE(saved.billNo, n);
    // Only the admin's own line moves to the new number; the other operator's line stays under the
    // old one. The total of -10 further down confirms that the foreign line of 2 was not added in.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from jxc_thsp where gl_djh = ? and a_name = 'admin'"), {saved.billNo}),
        1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh = ? and a_name = 'other'"), {n}), 1);
    EXPECT_DOUBLE_EQ(header(saved.billNo, "th_yfje"), -10);
}

struct SaveStockCase {
    const char *name;
    // Whether negative stock is allowed, and the reply given to every question raised during the
    // check.
    bool negativeStock, answerYes;
    const char *goods; // pencils: 5 in stock; rulers: no stock record
    double qty;
    bool saved;
    // Text of the first box only: when the stock check is passed by a Yes, the general save
    // confirmation may still follow it.
    const char *firstBox;
};
class ReturnSaveStockTest : public ReturnTest, public ::testing::WithParamInterface<SaveStockCase> {};

TEST_P(ReturnSaveStockTest, StockRecordThenQuantity)
{
    const auto &c = GetParam();
    // Set before returnSettings() is called, since that call picks up the system parameter as it
    // stands at that moment.
    AllowNegativeStock = c.negativeStock ? QStringLiteral("1") : QStringLiteral("0");
    answerQuestions(c.answerYes);
    receive(QStringLiteral("10000001"), 5, 8);
    const QString n = returnNumber();
    keyReturn(n, QString::fromLatin1(c.goods), c.qty, 8);
    // Drops anything the preparation may have raised, so that first() below is a box of
    // confirmReturnSave.
    clearMessages();
    EXPECT_EQ(confirmReturnSave(db(), returnHeader(n, 0), returnSettings()), c.saved);
    // Has to be an ASSERT: first() on an empty list is not allowed in Qt.
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().first(), QString::fromUtf8(c.firstBox));
}

// A missing stock record is reported before the quantities are compared, and with a text of its
// own that gives the goods name instead of the code. Six of five pencils is short; exactly five is
// not, so EnoughOnlyConfirms goes straight to the save confirmation. NoRecordAsked answers Yes
// throughout and therefore ends in a save.
INSTANTIATE_TEST_SUITE_P(
    Checks, ReturnSaveStockTest,
    ::testing::Values(SaveStockCase{"NoRecordRefused", false, true, "10000003", 1, false,
                                    "当前仓库中商品‘尺子’库存不足，\r\n\r\n不能退货。"},
                      SaveStockCase{"NoRecordAsked", true, true, "10000003", 1, true,
                                    "当前仓库中商品‘尺子’不存在，\r\n\r\n退货将会出现负库存，是否继续？"},
                      SaveStockCase{"ShortRefused", false, true, "10000001", 6, false,
                                    "该单据中至少一种商品库存不足，\r\n\r\n“10000001”：不能退货！"},
                      SaveStockCase{"ShortAskedNo", true, false, "10000001", 6, false,
                                    "该单据中至少一种商品库存不足，\r\n\r\n“10000001”：退货将会出现负库存，是否继续？"},
                      SaveStockCase{
                          "EnoughOnlyConfirms", false, true, "10000001", 5, true,
                          "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核"
                          "\r\n\r\n退货单”面板中，进行修改及审核操作！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ReturnTest, AuditOnSaveLogsOnlyThePosting)
{
    // With this parameter on, saving also audits, so pendingReturn hands back a return that is
    // already posted, with status 1.
    AuditOnSave = QStringLiteral("1");
    receive(QStringLiteral("10000001"), 5, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 2, 8, 16);
    EXPECT_DOUBLE_EQ(header(n, "th_status"), 1);
    // Searches all log texts, not just the last, to prove that the entry for an unaudited return
    // was not written before the posting entry.
    EXPECT_FALSE(logTexts().join(QLatin1Char('|')).contains(QStringLiteral("增加未审核采购退货单")));
    EXPECT_EQ(logTexts().last(), QStringLiteral("增加采购退货单") + n + QStringLiteral("，共1种商品"));
}

TEST_F(ReturnTest, SavingAWholeDocumentReturnMarksItsReceipt)
{
    receive(QStringLiteral("10000001"), 5, 8);
    // The receipt just made is the one with the highest id.
    const QString receipt = db().text(QStringLiteral("select j_sn from jxc_jhd order by id desc limit 1"));
    const QString n = returnNumber();
    keyReturn(n, QStringLiteral("10000001"), 5, 8);
    auto h = returnHeader(n, 40);
    // Naming the source receipt is what ties the two documents: saving then writes the return's
    // number into j_dhdid and sets j_th to 1 on the receipt.
    h.sourceReceipt = receipt;
    saveReturn(db(), h, returnSettings());
    EXPECT_EQ(db().text(QStringLiteral("select j_dhdid from jxc_jhd where j_sn = ?"), {receipt}), n);
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {receipt}), 1);
    // Deleting the pending return frees the receipt, logged.
    deletePendingReturn(db(), n);
    // The flag must go back to 0 together with the deletion, or the receipt would stay marked as
    // returned with no return behind it.
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {receipt}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(logTexts().last(), QStringLiteral("删除采购退货单：") + n);
}

// ---------------------------------------------------------------------------------------
// Auditing and cancelling

TEST_F(ReturnTest, AuditPostsTheReturnAndCancellingGivesItAllBack)
{
    receive(QStringLiteral("10000001"), 20, 8);
    // Taken after the receipt, which may move the balance itself, so the differences below belong
    // to the return alone.
    const double balanceBefore = supplierBalance();
    // Needed for the entry in jxc_fpdjb that is checked below; set before returnSettings() is
    // read.
    InvoicesOn = QStringLiteral("1");
    const QString n = returnNumber();
    keyReturn(n, QStringLiteral("10000001"), 10, 10);
    auto h = returnHeader(n, 60);
    h.invoiceNo = QStringLiteral("FP7");
    h.invoiceAmount = 100;
    saveReturn(db(), h, returnSettings());
    ASSERT_TRUE(auditReturn(db(), n, returnSettings()).ok());

    EXPECT_DOUBLE_EQ(header(n, "th_status"), 1);
    const auto invoice = db().one(QStringLiteral("select * from jxc_fpdjb where gl_djh = ?"), {n});
    // The result may be empty and is dereferenced next, so a missing row has to end the test here.
    // The ledger row below is guarded in the same way.
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->text(QStringLiteral("fp_djlx")), QStringLiteral("CT"));
    EXPECT_EQ(invoice->text(QStringLiteral("fp_no")), QStringLiteral("FP7"));
    EXPECT_DOUBLE_EQ(invoice->num(QStringLiteral("fp_kpje")), -100);
    EXPECT_EQ(db().text(QStringLiteral("select th_checker from jxc_thd where gl_djh = ?"), {n}),
              QStringLiteral("admin"));
    // The refund comes in; the supplier owes 40.00 less.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {n}), 60);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore - 40);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ? and k_djlx = 'CT'"), {n}), 1);
    const auto ledger = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {n});
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("gl_flag")), QStringLiteral("ct"));
    // Quantity and amount are negative in the ledger: ten pieces out at 10 give -10 and -100, and
    // the stock of 20 falls to 10.
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_sl")), -10);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_zje")), -100);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 10);
    // A second audit finds it audited and changes nothing.
    EXPECT_EQ(auditReturn(db(), n, returnSettings()).outcome, ReturnAuditResult::AlreadyAudited);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 1);

    // CancelAuditResult is a global that outlives a call; clearing it first makes sure the "ok"
    // comes from this cancellation.
    CancelAuditResult.clear();
    CancelPurchaseReturnAudit(db(), n);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    // The return itself survives as a pending one with status 0, while its rows in ledger, cash
    // journal, supplier account and invoice register are removed and stock and balance return to
    // their earlier values.
    EXPECT_DOUBLE_EQ(header(n, "th_status"), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_fpdjb where gl_djh = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 20);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 20);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
}

TEST_F(ReturnTest, TheAuditDialogsRefundRemarkAndAccountAreKept)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const double balanceBefore = supplierBalance();
    const QString n = pendingReturn(QStringLiteral("10000001"), 10, 10, 60);
    // Refund, remark and account as changed in the audit dialog. The 30 replaces the 60 saved with
    // the return, so the supplier account moves by 100 - 30 = 70. The half-width exclamation mark
    // of the remark is stored as a full-width one.
    ReturnAuditChanges changes{30, QStringLiteral("退回破损!"), QStringLiteral("现金")};
    ASSERT_TRUE(auditReturn(db(), n, returnSettings(), &changes).ok());
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -30);
    EXPECT_EQ(db().text(QStringLiteral("select th_note from jxc_thd where gl_djh = ?"), {n}),
              QStringLiteral("退回破损！"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {n}), 30);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore - 70);
}

TEST_F(ReturnTest, AStockShortAuditIsRefusedAndChangesNothing)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 10, 10, 0);
    // Lowers the stock after the return was saved, so that only the check made by the audit can
    // notice the shortage: 3 on hand against 10 to return.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 3 where g_sn = '10000001'"));
    // Comparing a dump of the rows before and after catches a partial posting that single checks
    // might miss.
    const auto before = dumpRows(db());
    const auto r = auditReturn(db(), n, returnSettings());
    EXPECT_EQ(r.outcome, ReturnAuditResult::Refused);
    EXPECT_EQ(r.message, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“10000001”：不能退货！"));
    EXPECT_EQ(dumpRows(db()), before);
    // With negative stock allowed the question is asked; No changes nothing either.
    AllowNegativeStock = QStringLiteral("1");
    answerQuestions(false);
    EXPECT_EQ(auditReturn(db(), n, returnSettings()).outcome, ReturnAuditResult::Refused);
    EXPECT_EQ(dumpRows(db()), before);
    answerQuestions(true);
    EXPECT_TRUE(auditReturn(db(), n, returnSettings()).ok());
    // Once the question is answered with Yes the full quantity is posted: 3 - 10 = -7.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), -7);
}

// ---------------------------------------------------------------------------------------
// Pending returns

TEST_F(ReturnTest, RetotalFollowsThePaidSetting)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 10, 10, 60);
    // Adds a line to the saved return; the header total follows only when retotalPendingReturn
    // runs, 100 + 10 = 110.
    keyReturn(n, QStringLiteral("10000001"), 1, 10);
    // With "1" the refund entered by the user is kept at 60; with "0" it is raised to the new
    // total. The order of the two halves matters, since the second overwrites the 60 that the
    // first has to find.
    PurchasePaidDefault = QStringLiteral("1");
    retotalPendingReturn(db(), n, settings());
    EXPECT_DOUBLE_EQ(header(n, "th_yfje"), -110);
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -60);
    PurchasePaidDefault = QStringLiteral("0");
    retotalPendingReturn(db(), n, settings());
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -110);
}

TEST_F(ReturnTest, DeletingTheLastLineTakesTheReturnWithoutALogLine)
{
    receive(QStringLiteral("10000001"), 20, 8);
    receive(QStringLiteral("10000002"), 20, 2);
    // The newest receipt is the one for the rubbers; it serves as the source document whose mark
    // must disappear with the return.
    const QString receipt = db().text(QStringLiteral("select j_sn from jxc_jhd order by id desc limit 1"));
    const QString n = returnNumber();
    const qint64 first = keyReturn(n, QStringLiteral("10000001"), 2, 10);
    const qint64 second = keyReturn(n, QStringLiteral("10000002"), 1, 5);
    auto h = returnHeader(n, 25);
    h.sourceReceipt = receipt;
    saveReturn(db(), h, returnSettings());
    // Counted after the save, which writes log entries itself.
    const int logs = logTexts().size();
    // The result tells whether the whole return is gone. While a line remains it is false and the
    // header is totalled again: 20 + 5 less the deleted 20 leaves 5, stored as -5. Removing the
    // last line deletes the header too and frees the receipt, but unlike deletePendingReturn it
    // adds no log entry.
    EXPECT_FALSE(deletePendingReturnLine(db(), n, first, settings()));
    EXPECT_DOUBLE_EQ(header(n, "th_yfje"), -5);
    EXPECT_TRUE(deletePendingReturnLine(db(), n, second, settings()));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {receipt}), 0);
    EXPECT_EQ(logTexts().size(), logs);
}

TEST_F(ReturnTest, HeaderChangeRefusesAWarehouseWithoutTheGoods)
{
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                             {QStringLiteral("ck_default"), 0}});
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 2, 10, 20);
    HeaderChange c;
    // Loaded and new values are the same for number and date, so only the warehouse and the refund
    // are put to the test.
    c.loadedBillNo = c.billNo = n;
    c.loadedDate = c.date = today();
    c.supplierSn = c.handlerSn = QStringLiteral("100001");
    c.warehouseSn = QStringLiteral("100002");
    c.paid = 15;
    bool keepOpen = false;
    clearMessages();
    // An empty result means that nothing was changed, and keepOpen tells the caller to leave the
    // dialog open for a correction. On success the result is the document number.
    EXPECT_EQ(changePendingReturnHeader(db(), c, returnSettings(), &keepOpen), QString());
    EXPECT_TRUE(keepOpen);
    // value(0) yields an empty string when there is no message, so a missing box fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(messages().value(0), QStringLiteral("当前仓库中不存在商品：“10000001”，不能更换仓库！"));
    c.warehouseSn = QStringLiteral("100001");
    EXPECT_EQ(changePendingReturnHeader(db(), c, returnSettings(), &keepOpen), n);
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -15);
}

} // namespace

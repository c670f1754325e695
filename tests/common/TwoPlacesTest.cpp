// One operator signed in at two places (two programs on one database) keys a document of
// every kind that keeps unsaved lines, both starting from the same proposed number: place A
// picks 2 of goods A, place B 5 of goods A, place A 1 of goods B; A saves and audits, then B.
// Each place keeps its own number and lines, each document posts its own lines once, and
// the saved lines are no place's unsaved lines any more. The places are told apart by the
// mark of their sign-in, switched between the steps.
#include "TestSupport.h"

#include "common/Accounts.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "frontdesk/CounterReturn.h"
#include "frontdesk/CounterSale.h"
#include "purchasing/GoodsReceipt.h"
#include "purchasing/PurchaseReceipt.h"
#include "purchasing/PurchaseReturn.h"
#include "sales/GoodsIssue.h"
#include "sales/SalesReturn.h"
#include "sales/SalesSlip.h"
#include "stock/LossOverflow.h"
#include "stock/SplitBundle.h"
#include "stock/Stocktake.h"
#include "stock/Transfer.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <ostream>

namespace {

// Runs one shared scenario over a table of document kinds. Each table entry supplies callbacks
// that pick a row, turn the picked rows into lines, and save and audit; the test body calls them
// in turn while it switches the session mark, then compares lines, status, ledger, stock and
// balance with what was keyed. The callbacks take the operator, the settings and the source
// document's number from globals, so the fixture's SetUp and the entry's setup must run before
// them. A second, smaller test uses the same fixture for the split's stock preview.
const QString MainWarehouse = QStringLiteral("100001");
const QString OtherWarehouse = QStringLiteral("100002");
const QString Handler = QStringLiteral("100001");
const QString Supplier = QStringLiteral("100001");
// The fixture enters this number as a shop member, so the office documents can use it as their
// customer and the front desk as its member.
const QString Customer = QStringLiteral("200001");
const QString GoodsA = QStringLiteral("10000001");
const QString GoodsB = QStringLiteral("10000002");
const QString GoodsC = QStringLiteral("10000003");      // what place B counts on a stocktake
const QString HeaderGoods = QStringLiteral("10000004"); // what is split or bundled
// Price and cost differ, so amounts and costs that were mixed up would not cancel out. The opening
// stock of 100 covers everything the cases take out, which matters because negative stock is
// switched off.
const double Price = 10, Cost = 6, Opening = 100;

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
// Reads the global at the moment of the call. The callbacks in the table run after SetUp has
// signed the operator in, so they get "admin" and not the value at program start.
QString op() { return CurAdminName; }

// How a kind is keyed, saved and audited the way its windows do it, and what it moves.
struct PlaceCase {
    const char *name;
    // A function and not a reference, so building the static table does not fetch the kind; the
    // test calls it when it runs.
    const DocumentKind &(*kind)();
    // The documents the lines are keyed against, written beforehand at a third place.
    std::function<void(Database &)> setup;
    bool numbered; // keyed under a proposed number (the front desk draws its number at checkout)
    // One picked row of the goods at this place (the picker's basket or the front-desk cart).
    std::function<void(Database &, const QString &goods, double qty)> pick;
    // The picker's confirmation: the rows become lines of the number (the front desk gives
    // them the member).
    std::function<void(Database &, const QString &number)> copy;
    // Saves and audits at this place; the number saved.
    std::function<QString(Database &, const QString &number)> saveAndAudit;
    // With +1, goods A goes from 100 to 100 + 2 + 5 = 107; with -1 it goes to 93. A transfer has
    // -1 because this is the sending warehouse.
    double sign = 0;           // the line goods' stock movement per piece in the main warehouse
    double headerGoods = 0;    // the split or bundled goods' movement per document
    bool countsGoodsC = false; // place B counts goods C (a stocktake of goods A twice would
                               // be refused by the first one's audit)
    // The partner's balance or the member's spending, where the kind moves one.
    std::function<double(Database &)> balance;
    bool ledger = true; // the audit writes ledger rows of the lines (goods receipt and issue
                        // move physical stock only)
};

// A line without tax or discount: the unit price with and without tax is the same, and so are both
// amounts. 5 pieces at 10 give 50 in je and zje.
DocumentLine pricedLine(double qty, double price)
{
    DocumentLine v;
    v.dj = v.taxdj = price;
    v.sl = qty;
    v.je = v.zje = qty * price;
    return v;
}

// The sales counterpart of pricedLine, which also carries the cost: 5 pieces give an amount of 50
// and a cost total of 30.
sales::SaleLine saleRow(double qty)
{
    sales::SaleLine l;
    l.dj = l.taxdj = Price;
    l.sl = qty;
    l.je = l.zje = qty * Price;
    l.cbj = Cost;
    l.zcb = qty * Cost;
    return l;
}

double supplierBalance(Database &db) { return GetCurrentBalance(db, Supplier, QStringLiteral("ghs")).toDouble(); }
double customerBalance(Database &db) { return GetCurrentBalance(db, Customer, QStringLiteral("kh")).toDouble(); }
// A spending that is still null counts as 0, so the difference before and after stays a plain
// number.
double memberSpending(Database &db)
{
    return db.number(QStringLiteral("select coalesce(hy_zje, 0) from jxc_hyxx where hy_sn = ?"), {Customer});
}

// Checks the result of a stock audit and hands the number on. EXPECT_TRUE does not stop the test,
// so after a refused audit the later checks still run and show what was or was not posted.
QString auditedStock(const StockAuditResult &r, const QString &number)
{
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return number;
}

// The header of a split or a bundle: one piece of the header goods at cost. The same entry serves
// both kinds and the preview test; the kind passed along with it decides the direction.
stock::SplitEntry splitEntry(const QString &number)
{
    stock::SplitEntry e;
    e.number = number;
    e.warehouseSn = MainWarehouse;
    e.date = today();
    e.goodsSn = HeaderGoods;
    e.goodsName = HeaderGoods;
    e.qty = 1;
    e.cost = Cost;
    e.total = Cost;
    e.stock = Opening;
    e.handlerSn = Handler;
    return e;
}

// Picks a part for a split or a bundle at cost, from the same warehouse that splitEntry names.
void pickSplitRow(Database &db, const QString &goods, double qty)
{
    stock::addPickedRow(db, goods, MainWarehouse, Cost, qty, op());
}

void pickLossRow(Database &db, const QString &goods, double qty) { stock::addLossRow(db, goods, qty, {}, op()); }

// Serves loss and overflow; the kind decides which document is written. The audit uses the number
// returned by the save, not the proposed one.
QString saveLoss(Database &db, const DocumentKind &k, const QString &number)
{
    const stock::LossHeader h{.billNo = number, .warehouseSn = MainWarehouse, .date = today(), .handlerSn = Handler};
    const QString saved = stock::saveLossOrOverflow(db, k, h, stock::currentTransferSettings());
    return auditedStock(stock::auditLossOrOverflow(db, saved), saved);
}

// Saves under the number passed in and audits that same number, since no other number is taken
// from the save.
QString saveSplit(Database &db, const DocumentKind &k, const QString &number)
{
    stock::saveEntry(db, k, splitEntry(number), false, op());
    return auditedStock(stock::auditSplitBundle(db, number), number);
}

// The unused number keeps the signature the table expects of a copy callback.
void confirmCart(Database &db, const QString &) { counter::confirmPicked(db, Customer); }

// The front desk works from a cart of its own. A rate of 1 leaves the price as it is, so the
// amount is the quantity times 10.
void pickCartRow(Database &db, const QString &goods, double qty)
{
    counter::appendPickedLine(db, {.goodsSn = goods,
                                   .price = Price,
                                   .rate = 1,
                                   .qty = qty,
                                   .amount = qty * Price,
                                   .retail = Price,
                                   .cost = Cost});
}

// The purchase or the sale a goods receipt or issue takes its lines from: 10 of goods A and
// 10 of goods B, audited while goods arrive or leave in a step of their own.
QString SourceNo;

// Writes the purchase a goods receipt is keyed against, through the same steps as the purchase
// receipt case: scratch rows, copy to the number, save, audit. It returns void because ASSERT_TRUE
// needs that.
void writeSourcePurchase(Database &db)
{
    // Switched on before the settings are taken, so that the copy, the save and the audit below
    // all work with goods arriving in a step of their own.
    GoodsReceiptOn = QStringLiteral("1");
    const auto s = purchasing::currentReceiptSettings();
    const QString n = documents::numberOverHeaders(db, PurchaseReceiptKind(), today());
    // 10 of each goods is enough for both places together: 2 + 5 of goods A and 1 of goods B.
    for (const QString &g : {GoodsA, GoodsB})
        documents::insertScratchRow(db, g, pricedLine(10, Price), op());
    purchasing::copyScratchRows(db, n, s);
    purchasing::ReceiptHeader h;
    h.billNo = n;
    h.supplierSn = Supplier;
    h.supplierText = QStringLiteral("默认供货商");
    h.warehouseSn = MainWarehouse;
    h.date = today();
    h.handlerSn = Handler;
    h.settlement = 1;
    h.account = QStringLiteral("现金");
    SourceNo = purchasing::saveReceipt(db, h, s).billNo;
    // ASSERT_TRUE leaves this function but not the test that called it; the test has to ask for
    // the fatal failure afterwards.
    ASSERT_TRUE(purchasing::auditReceipt(db, SourceNo, s).ok);
}

// Writes the sale a goods issue is keyed against. It mirrors writeSourcePurchase with the sales
// functions, and the issue switch is again set before the settings are read.
void writeSourceSale(Database &db)
{
    GoodsIssueOn = QStringLiteral("True");
    const auto s = sales::currentSlipSettings();
    const QString n = documents::numberOverHeaders(db, SalesSlipKind(), today());
    for (const QString &g : {GoodsA, GoodsB})
        sales::insertBasketRow(db, g, saleRow(10), op());
    sales::copyBasket(db, n, s);
    sales::SlipHeader h;
    h.number = n;
    h.customerSn = Customer;
    h.customerText = QStringLiteral("张三");
    h.warehouseSn = MainWarehouse;
    h.warehouseText = QStringLiteral("主仓库");
    h.handlerSn = Handler;
    h.handlerText = QStringLiteral("默认员工");
    h.date = today();
    h.settlement = 1;
    h.account = QStringLiteral("现金");
    // Replaces the number left by another setup, so each case picks against the source it has just
    // written.
    SourceNo = sales::saveSlip(db, h, s).number;
    ASSERT_TRUE(sales::auditSlip(db, SourceNo, s).ok());
}

// A picked row against the source line of the goods.
void pickAgainstSource(Database &db, const OutstandingSource &source, const QString &goods, double qty)
{
    // Finds the source line by document number and goods. This gives one definite line because the
    // setup writes each goods once. The table and column names come from the source description,
    // while the values are bound.
    const qint64 id2 = db.number(QStringLiteral("select id2 from ") + source.lineTable + QStringLiteral(" where ")
                                     + source.number + QStringLiteral(" = ? and g_sn = ?"),
                                 {SourceNo, goods});
    outstanding::pick(db, goods, qty, id2, SourceNo, today(), op());
}

// The lambdas capture nothing and take everything else from the globals. Designated initialisers
// must follow the order in which PlaceCase declares its fields, and fields left out keep their
// defaults: no header goods, no balance, ledger rows expected.
const PlaceCase Cases[] = {
    {.name = "PurchaseReceipt",
     .kind = PurchaseReceiptKind,
     .numbered = true,
     .pick = [](Database &db, const QString &g,
                double q) { documents::insertScratchRow(db, g, pricedLine(q, Price), op()); },
     .copy = [](Database &db,
                const QString &n) { purchasing::copyScratchRows(db, n, purchasing::currentReceiptSettings()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             purchasing::ReceiptHeader h;
             h.billNo = n;
             h.supplierSn = Supplier;
             h.supplierText = QStringLiteral("默认供货商");
             h.warehouseSn = MainWarehouse;
             h.date = today();
             h.handlerSn = Handler;
             h.settlement = 1; // all on account
             h.account = QStringLiteral("现金");
             // Settings are read again inside each callback, so they are the ones the fixture and
             // the setup have put in force, not those at program start.
             const auto s = purchasing::currentReceiptSettings();
             const QString saved = purchasing::saveReceipt(db, h, s).billNo;
             EXPECT_TRUE(purchasing::auditReceipt(db, saved, s).ok);
             return saved;
         },
     .sign = 1,
     .balance = supplierBalance},
    {.name = "PurchaseReturn",
     .kind = PurchaseReturnKind,
     .numbered = true,
     .pick = [](Database &db, const QString &g,
                double q) { documents::insertScratchRow(db, g, pricedLine(q, Price), op()); },
     .copy =
         [](Database &db, const QString &n) {
             // The function passed in may change each line on its way from the scratch rows to the
             // document; this one returns it as picked.
             documents::copyScratchRows(db, PurchaseReturnKind(), n, op(), [](const DocumentLine &l) { return l; });
         },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             purchasing::ReturnHeader h;
             h.billNo = n;
             h.supplierSn = Supplier;
             h.supplierText = QStringLiteral("默认供货商");
             h.warehouseSn = MainWarehouse;
             h.handlerSn = Handler;
             h.date = today();
             h.account = QStringLiteral("现金");
             const auto s = purchasing::currentReturnSettings();
             // A return moves the supplier's balance the opposite way to a receipt. The test
             // compares the size of the change, so one expected figure serves both.
             const QString saved = purchasing::saveReturn(db, h, s).billNo;
             EXPECT_TRUE(purchasing::auditReturn(db, saved, s).ok());
             return saved;
         },
     .sign = -1,
     .balance = supplierBalance},
    {.name = "SalesSlip",
     .kind = SalesSlipKind,
     .numbered = true,
     .pick = [](Database &db, const QString &g, double q) { sales::insertBasketRow(db, g, saleRow(q), op()); },
     .copy = [](Database &db, const QString &n) { sales::copyBasket(db, n, sales::currentSlipSettings()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             sales::SlipHeader h;
             h.number = n;
             h.customerSn = Customer;
             h.customerText = QStringLiteral("张三");
             h.warehouseSn = MainWarehouse;
             h.warehouseText = QStringLiteral("主仓库");
             h.handlerSn = Handler;
             h.handlerText = QStringLiteral("默认员工");
             h.date = today();
             h.settlement = 1; // all on account
             h.account = QStringLiteral("现金");
             const auto s = sales::currentSlipSettings();
             const QString saved = sales::saveSlip(db, h, s).number;
             EXPECT_TRUE(sales::auditSlip(db, saved, s).ok());
             return saved;
         },
     .sign = -1,
     .balance = customerBalance},
    {.name = "CustomerReturn",
     .kind = SalesReturnKind,
     .numbered = true,
     .pick =
         [](Database &db, const QString &g, double q) {
             // Rows are picked through the return's own line editor as new scratch rows, which
             // copyBasketIntoReturn then takes up for the number.
             sales::saveReturnEditorLine(db, LineDestination::NewScratch, 0, {}, g, saleRow(q), {},
                                         sales::currentSlipSettings());
         },
     .copy = [](Database &db, const QString &n) { sales::copyBasketIntoReturn(db, n, sales::currentSlipSettings()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             sales::ReturnHeader h;
             h.number = n;
             h.customerSn = Customer;
             h.customerText = QStringLiteral("张三");
             h.warehouseSn = MainWarehouse;
             h.handlerSn = Handler;
             h.date = today();
             h.account = QStringLiteral("现金");
             const auto s = sales::currentSlipSettings();
             const QString saved = sales::saveReturn(db, h, s).number;
             EXPECT_TRUE(sales::auditReturn(db, saved, s).ok());
             return saved;
         },
     .sign = 1,
     .balance = customerBalance},
    {.name = "Transfer",
     .kind = TransferKind,
     .numbered = true,
     .pick = [](Database &db, const QString &g,
                double q) { documents::insertScratchRow(db, g, pricedLine(q, Cost), op()); },
     .copy =
         [](Database &db, const QString &n) {
             documents::copyScratchRows(db, TransferKind(), n, op(), [](const DocumentLine &l) { return l; });
         },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             // The goods leave the main warehouse and enter the other one. The sign covers the
             // sending side; the receiving side has a check of its own in the test.
             const stock::TransferHeader h{
                 .billNo = n, .outSn = MainWarehouse, .inSn = OtherWarehouse, .date = today(), .handlerSn = Handler};
             const QString saved = stock::saveTransfer(db, h, stock::currentTransferSettings());
             return auditedStock(stock::auditTransfer(db, saved), saved);
         },
     .sign = -1},
    {.name = "Stocktake",
     .kind = StocktakeKind,
     .numbered = true,
     .pick =
         [](Database &db, const QString &g, double q) {
             // Adds the goods to the count list first; the row found next is the one this call has
             // just made.
             stock::addStocktakeRow(db, g, MainWarehouse, op());
             // The count typed into the picked row: q above the stock.
             const qint64 row = db.number(QStringLiteral("select max(id) from jxc_tempspxf where g_sn = ? and ")
                                              + documents::ownRows(),
                                          Params{g} + documents::ownRowValues(op()));
             // The row holds the count and not the difference: picking 2 writes 102, and the audit
             // must then raise the stock of 100 by 2.
             stock::writeCount(db, LineDestination::Scratch, row, {}, g, MainWarehouse, Opening + q,
                               stock::currentTransferSettings());
         },
     .copy = [](Database &db, const QString &n) { stock::copyStocktakeRows(db, n, op()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             const stock::StocktakeHeader h{
                 .billNo = n, .warehouseSn = MainWarehouse, .date = today(), .handlerSn = Handler};
             const QString saved = stock::saveStocktake(db, h, stock::currentTransferSettings());
             return auditedStock(stock::auditStocktake(db, saved), saved);
         },
     .sign = 1,
     .countsGoodsC = true},
    {.name = "Loss",
     .kind = LossKind,
     .numbered = true,
     .pick = pickLossRow,
     .copy =
         [](Database &db, const QString &n) {
             // The picked loss rows carry no warehouse from pickLossRow; it is given here, when
             // they become lines.
             stock::copyLossRows(db, LossKind(), n, MainWarehouse, stock::currentTransferSettings());
         },
     .saveAndAudit = [](Database &db, const QString &n) { return saveLoss(db, LossKind(), n); },
     .sign = -1},
    {.name = "Overflow",
     .kind = OverflowKind,
     .numbered = true,
     .pick = pickLossRow,
     .copy =
         [](Database &db, const QString &n) {
             stock::copyLossRows(db, OverflowKind(), n, MainWarehouse, stock::currentTransferSettings());
         },
     .saveAndAudit = [](Database &db, const QString &n) { return saveLoss(db, OverflowKind(), n); },
     .sign = 1},
    {.name = "Split",
     .kind = SplitKind,
     .numbered = true,
     .pick = pickSplitRow,
     .copy = [](Database &db, const QString &n) { stock::copyPickedRows(db, SplitKind(), n, op()); },
     .saveAndAudit = [](Database &db, const QString &n) { return saveSplit(db, SplitKind(), n); },
     .sign = 1,
     .headerGoods = -1},
    {.name = "Bundle",
     .kind = BundleKind,
     .numbered = true,
     .pick = pickSplitRow,
     .copy = [](Database &db, const QString &n) { stock::copyPickedRows(db, BundleKind(), n, op()); },
     .saveAndAudit = [](Database &db, const QString &n) { return saveSplit(db, BundleKind(), n); },
     .sign = -1,
     .headerGoods = 1},
    {.name = "GoodsReceipt",
     .kind = GoodsReceiptKind,
     .setup = writeSourcePurchase,
     .numbered = true,
     .pick = [](Database &db, const QString &g,
                double q) { pickAgainstSource(db, purchasing::PurchaseOutstanding(), g, q); },
     .copy = [](Database &db,
                const QString &n) { outstanding::writePicked(db, purchasing::PurchaseOutstanding(), n, op()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             // Save and audit report a refusal as text, so an empty string means success. No
             // number comes back, and the one passed in is returned.
             const purchasing::GoodsReceiptHeader h{.billNo = n,
                                                    .warehouseSn = MainWarehouse,
                                                    .supplierSn = Supplier,
                                                    .handlerSn = Handler,
                                                    .date = today()};
             EXPECT_EQ(purchasing::saveGoodsReceipt(db, h, false), QString());
             EXPECT_EQ(purchasing::auditGoodsReceipt(db, n), QString());
             return n;
         },
     .sign = 1,
     .ledger = false},
    {.name = "GoodsIssue",
     .kind = GoodsIssueKind,
     .setup = writeSourceSale,
     .numbered = true,
     .pick = [](Database &db, const QString &g, double q) { pickAgainstSource(db, sales::SaleOutstanding(), g, q); },
     .copy = [](Database &db, const QString &n) { outstanding::writePicked(db, sales::SaleOutstanding(), n, op()); },
     .saveAndAudit =
         [](Database &db, const QString &n) {
             // Works like the goods receipt: an empty text from the save and from the audit means
             // that the step went through.
             const sales::GoodsIssueHeader h{
                 .billNo = n, .warehouseSn = MainWarehouse, .handlerSn = Handler, .date = today()};
             EXPECT_EQ(sales::saveGoodsIssue(db, h, false), QString());
             EXPECT_EQ(sales::auditGoodsIssue(db, n), QString());
             return n;
         },
     .sign = -1,
     .ledger = false},
    {.name = "FrontDeskSale",
     .kind = SalesSlipKind,
     .numbered = false,
     .pick = pickCartRow,
     .copy = confirmCart,
     .saveAndAudit =
         [](Database &db, const QString &) {
             counter::CheckoutInput in{.memberSn = Customer, .warehouseSn = MainWarehouse, .handlerSn = Handler};
             // Pays the cart exactly in cash, so no change arises. When place A checks out, place
             // B's 5 pieces are still in their cart; A's total must be 30 and not 80.
             in.split.cash = counter::cartTotalText(db).toDouble();
             return counter::postCheckout(db, in).billNo;
         },
     .sign = -1,
     .balance = memberSpending},
    {.name = "FrontDeskReturn",
     .kind = SalesReturnKind,
     .numbered = false,
     .pick = pickCartRow,
     .copy = confirmCart,
     .saveAndAudit =
         [](Database &db, const QString &) {
             // The refund is this place's own cart total again, and a single call posts the whole
             // return.
             return counter::postReturn(db, {.memberSn = Customer,
                                             .warehouseSn = MainWarehouse,
                                             .handlerSn = Handler,
                                             .total = counter::cartTotalText(db).toDouble()});
         },
     .sign = 1,
     .balance = memberSpending},
};

// A failing case names its kind.
void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

// DbTest is already a test fixture, so WithParamInterface adds the parameter without a second
// ::testing::Test base, which TestWithParam would bring in.
class TwoPlacesTest : public DbTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // Loaded first, because the assignments after it replace single settings to give the
        // scenario fixed conditions whatever the database holds.
        LoadSystemParams(db(), QDate::currentDate());
        AllowNegativeStock = QStringLiteral("False");
        // The cases audit explicitly after saving; an audit during the save would come before that
        // and make the second one a repeat.
        AuditOnSave = QStringLiteral("0");
        ScanAccumulate = QStringLiteral("0");
        // The plain sale has to move stock in its own audit. The goods issue case turns this on
        // again in its setup, which runs after SetUp.
        GoodsIssueOn = QStringLiteral("False");
        TotalDecimalsOn = QStringLiteral("False");
        DifferenceBalanceMode = QStringLiteral("1");
        InvoicesOn = QStringLiteral("False");
        MinSaleDiscount = QStringLiteral("0");
        DefaultTaxRate = QStringLiteral("0");
        // A factor of 1 leaves the member's price at 10, on which the expected 80 rests.
        CurMemberDiscount = 1;
        // The second warehouse serves the transfer. No goods are entered there, so its stock
        // starts at nothing.
        db().exec(
            QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name, ck_jm, ck_asn) values (?, '二号仓库', 'EH', '')"),
            {OtherWarehouse});
        db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                                 "values ('100003', '批发客户', 1, 0, 999999, 1)"));
        insertShopMember(db(), Customer, QStringLiteral("VIP01"), 0);
        for (const QString &g : {GoodsA, GoodsB, GoodsC, HeaderGoods})
            addGoods(g);
    }
    void TearDown() override
    {
        // The mark outlives a test because it is global, so it is taken off here; otherwise the
        // next test would start as place B.
        StartSessionMark({});
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }

    // Enters the goods and a stock row in the main warehouse with the same opening quantity and
    // cost, so the total kept with the goods and the warehouse stock agree from the start. The
    // number doubles as the name.
    void addGoods(const QString &sn)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), sn},
                                                  {QStringLiteral("gc_sn"), QStringLiteral("1000")},
                                                  {QStringLiteral("dw_name"), QStringLiteral("件")},
                                                  {QStringLiteral("g_sj"), Price},
                                                  {QStringLiteral("g_lsj"), Price},
                                                  {QStringLiteral("g_jj"), Cost},
                                                  {QStringLiteral("g_pjjj"), Cost},
                                                  {QStringLiteral("g_kc"), Opening},
                                                  {QStringLiteral("g_xspl"), 0},
                                                  {QStringLiteral("g_jy"), 0},
                                                  {QStringLiteral("g_dzll"), 1},
                                                  {QStringLiteral("g_gdcbj"), 0},
                                                  {QStringLiteral("g_tjsp"), 0}});
        db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                                 {QStringLiteral("ck_sn"), MainWarehouse},
                                                 {QStringLiteral("kc_sl"), Opening},
                                                 {QStringLiteral("kc_zsl"), Opening},
                                                 {QStringLiteral("kc_cbj"), Cost},
                                                 {QStringLiteral("kc_xssl"), 0}});
    }

    double stockOf(const QString &goods, const QString &warehouse = MainWarehouse)
    {
        // The sum over no rows is null, and coalesce turns it into 0, so a warehouse without a
        // stock row can be asked as well.
        return db().number(QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = ? and ck_sn = ?"),
                           {goods, warehouse});
    }
};

// Keys both documents step by step in turn, saves and audits A and then B, and compares the tables
// with the quantities keyed. The expected figures are worked out from the same quantities for
// every kind, with the sign and the flags of the case as the differences.
TEST_P(TwoPlacesTest, EachPlaceKeysSavesAndPostsOnlyItsOwnLines)
{
    const PlaceCase &c = GetParam();
    const DocumentKind &k = c.kind();
    if (c.setup) {
        // The source is written under a third mark, so its lines belong to neither of the two
        // places.
        StartSessionMark(QStringLiteral("office"));
        c.setup(db());
        // A failed ASSERT inside the setup returns from the setup alone. Without this check the
        // test would go on with no usable source document.
        if (HasFatalFailure())
            return;
    }
    const QString goods[3] = {GoodsA, GoodsB, GoodsC};
    // Taken after the setup, so whatever the source document moved is not counted as a movement of
    // the two places.
    double before[3];
    for (int g = 0; g < 3; ++g)
        before[g] = stockOf(goods[g]);
    const double balanceBefore = c.balance ? c.balance(db()) : 0;
    // Drawn once, before either place has lines, so both start from the same number and the clash
    // has to be settled by ensureOwnNumber.
    const QString proposed = c.numbered ? documents::numberOverHeaders(db(), k, today()) : QString();
    const char *const place[2] = {"place-A", "place-B"};
    QString number[2] = {proposed, proposed};
    const QString goodsOfB = c.countsGoodsC ? GoodsC : GoodsA;
    struct Step {
        int place;
        QString goods;
        double qty;
    };
    // Place A comes back after B has keyed. Its second row must join the first under A's number,
    // not B's and not a fresh one.
    const Step steps[] = {{0, GoodsA, 2}, {1, goodsOfB, 5}, {0, GoodsB, 1}};
    for (const Step &s : steps) {
        StartSessionMark(QString::fromLatin1(place[s.place]));
        c.pick(db(), s.goods, s.qty);
        // The picker's confirmation keeps the number free of the other place's lines first.
        if (c.numbered)
            number[s.place] = documents::ensureOwnNumber(db(), k, number[s.place], today(), op());
        c.copy(db(), number[s.place]);
    }
    if (c.numbered)
        EXPECT_NE(number[0], number[1]);
    QString saved[2];
    for (int p = 0; p < 2; ++p) {
        StartSessionMark(QString::fromLatin1(place[p]));
        // While A is saved and audited, B's lines are still unsaved under the other mark and must
        // be left alone.
        saved[p] = c.saveAndAudit(db(), number[p]);
        // Stops here, since an empty number would make the queries below look for nothing and fail
        // without telling why.
        ASSERT_FALSE(saved[p].isEmpty()) << p;
    }
    StartSessionMark({});
    // For the front desk this is the one check that the two numbers differ, because it draws them
    // at checkout.
    EXPECT_NE(saved[0], saved[1]);

    // The column and table names differ between kinds and are taken from the kind, so one
    // statement serves them all. The sum also catches a quantity written twice.
    const QString lineQty = QStringLiteral("select coalesce(sum(") + k.line("sl") + QStringLiteral("), 0) from ")
                            + k.lineTable + QStringLiteral(" where ") + k.lineNumber
                            + QStringLiteral(" = ? and g_sn = ?");
    // Quantities are added without their sign, since the direction is checked on the stock. The
    // warehouse condition keeps ledger rows of a transfer's other warehouse out of the sum.
    const QString ledgerQty = QStringLiteral("select coalesce(sum(abs(gl_sl)), 0) from jxc_goodslist "
                                             "where gl_djh = ? and g_sn = ? and ck_sn = ?");
    // Place A's stocktake line for goods A holds 100 + 2 = 102, while its ledger rows must hold
    // the difference of 2.
    const double counted = c.countsGoodsC ? Opening : 0; // a stocktake line holds the count
    // One row for each place, one column each for goods A, B and C. The 5 pieces of place B move
    // from the first column to the third on a stocktake.
    const double keyed[2][3] = {{2, 1, 0}, {c.countsGoodsC ? 0.0 : 5.0, 0, c.countsGoodsC ? 5.0 : 0.0}};
    for (int p = 0; p < 2; ++p) {
        const QString n = saved[p];
        // Two lines for A and one for B. This also catches lines of goods that the loop over the
        // quantities skips.
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from ") + k.lineTable + QStringLiteral(" where ")
                                  + k.lineNumber + QStringLiteral(" = ?"),
                              {n}),
                  p == 0 ? 2 : 1)
            << p;
        // A status of 1 is what the audit leaves behind, so a document that was saved but refused
        // by its audit fails here.
        EXPECT_EQ(db().number(QStringLiteral("select ") + k.status() + QStringLiteral(" from ") + k.headerTable
                                  + QStringLiteral(" where ") + k.number + QStringLiteral(" = ?"),
                              {n}),
                  1)
            << p;
        // Saved lines carry no place's mark.
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from ") + k.lineTable + QStringLiteral(" where ")
                                  + k.lineNumber + QStringLiteral(" = ? and coalesce(a_mark, '') <> ?"),
                              {n, SavedLinesMark}),
                  0)
            << p;
        for (int g = 0; g < 3; ++g) {
            // Nothing was keyed for these goods at this place, so there is no line quantity to
            // compare; the line count above has covered surplus lines.
            if (keyed[p][g] == 0)
                continue;
            // Each document is checked by itself: goods A was keyed at both places, and a total
            // over both could hide lines that ended up in the wrong one.
            EXPECT_DOUBLE_EQ(db().number(lineQty, {n, goods[g]}), counted + keyed[p][g]) << p << g;
            if (c.ledger)
                EXPECT_DOUBLE_EQ(db().number(ledgerQty, {n, goods[g], MainWarehouse}), keyed[p][g]) << p << g;
        }
    }
    // Stock as keyed once.
    for (int g = 0; g < 3; ++g)
        EXPECT_DOUBLE_EQ(stockOf(goods[g]), before[g] + c.sign * (keyed[0][g] + keyed[1][g])) << g;
    // The other warehouse started without goods A, so it must hold exactly the 2 + 5 pieces sent
    // by the two transfers.
    if (k.code == TransferKind().code)
        EXPECT_DOUBLE_EQ(stockOf(GoodsA, OtherWarehouse), 7);
    // Each of the two documents moves one piece: splits leave 98, bundles 102. For the other kinds
    // the factor is 0 and the goods must still stand at 100.
    EXPECT_DOUBLE_EQ(stockOf(HeaderGoods), Opening + 2 * c.headerGoods);
    // The partner's balance or the member's spending moves by the 8 pieces at 10 once.
    if (c.balance)
        EXPECT_DOUBLE_EQ(std::abs(c.balance(db()) - balanceBefore), 80);
}

// The split's stock preview of one place survives the other place's preview, and shows only
// the lines of its own place.
class SplitPreviewTest : public TwoPlacesTest {};

TEST_F(SplitPreviewTest, EachPlaceSeesItsOwnPreview)
{
    const QString proposed = documents::numberOverHeaders(db(), SplitKind(), today());
    QString number[2];
    const QString lineGoods[2] = {GoodsA, GoodsB};
    // Reads the operator and the mark at the time of the call, so the same function shows the
    // preview of whichever place is active. The mark is bound twice because the statement has two
    // placeholders for it.
    const auto previewGoods = [this] {
        QStringList goods;
        for (const Row &r : db().query(stock::previewSql(), {op(), SessionMark(), SessionMark()}))
            goods << r.text(QStringLiteral("g_sn"));
        return goods;
    };
    for (int p = 0; p < 2; ++p) {
        StartSessionMark(p == 0 ? QStringLiteral("place-A") : QStringLiteral("place-B"));
        pickSplitRow(db(), lineGoods[p], 1);
        // Both places start from the same proposed number, so the second one must be given another
        // before its lines are copied.
        number[p] = documents::ensureOwnNumber(db(), SplitKind(), proposed, today(), op());
        stock::copyPickedRows(db(), SplitKind(), number[p], op());
        // Written after the lines have been copied, and under the number they were copied to.
        stock::writePreview(db(), SplitKind(), splitEntry(number[p]), op());
        // The header goods come first, then the one line of this place. In the second round goods
        // A from place A must not appear.
        EXPECT_EQ(previewGoods(), (QStringList{HeaderGoods, lineGoods[p]})) << p;
    }
    // Goes back to A without writing its preview again, so the rows read here are those that were
    // there before B wrote its own.
    StartSessionMark(QStringLiteral("place-A"));
    EXPECT_EQ(previewGoods(), (QStringList{HeaderGoods, GoodsA}));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKind, TwoPlacesTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return info.param.name; });

} // namespace

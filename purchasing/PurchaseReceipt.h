// Purchase receipts without a window: the arithmetic of a line on each road it can take
// (cell edit, barcode, picker, line editor), and the data functions (lines, save, audit,
// pending documents) that the window, the pickers and the tests call.
#pragma once
#include "common/DocumentData.h"
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace purchasing {

// ---------------------------------------------------------------------------------------
// Settings a receipt depends on. The window fills them from the loaded settings
// (currentReceiptSettings()); tests set them directly.
struct ReceiptSettings {
    int amountDecimals = 2;                       // A: amounts and prices (cs_xsws)
    int quantityDecimals = 2;                     // quantities (cs_cbjs): a typed quantity is kept to them
    bool totalDecimalsOn = false;                 // cs_zjews: totals have decimals of their own
    int totalDecimals = 2;                        // cs_jews
    bool goodsReceipt = false;                    // cs_sprk: goods come into physical stock by goods receipts
    bool repeatAccumulates = false;               // cs_possk: a repeated scan adds 1 to the existing line
    QString priceProposal;                        // cs_cgdj: "1" last price, "2" preset price, else average cost
    QString differenceMode = QStringLiteral("1"); // cs_xsjgts: "1" discount goods, "0" spread
    QString paidDefault = QStringLiteral("0");    // cs_cgje: "0" paid follows due, "1" stays
    bool auditOnSave = false;                     // cs_shdj
    bool invoices = false;                        // cs_kp
    QString operatorName;                         // CurAdminName

    // T: the decimals of totals.
    int T() const { return totalDecimalsOn ? totalDecimals : amountDecimals; }
};

// The settings as loaded at sign-in (globals of the shared procedures).
ReceiptSettings currentReceiptSettings();

// The built-in goods that carries the difference between due and paid.
inline const QString DiscountGoods = QStringLiteral("00000000");

// ---------------------------------------------------------------------------------------
// Line arithmetic. Each road rounds in its own order, so each is its own function.

// A receipt line: jh_dj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, jh_rksl, jh_dzl.
using LineValues = DocumentLine;

// In-place edit of one cell of a receipt line ("dj", "taxdj", "tax", "dzl", "sl").
// An empty text counts as the bad value of its field (0 for prices, 1 for quantity
// and discount). Amounts: unit amounts to A, then times the quantity to T; a tax-rate
// edit leaves the net amount as it was.
LineValues applyCellEdit(LineValues line, const QString &field, const QString &value, const ReceiptSettings &s);

// The proposed purchase price of a goods by cs_cgdj, rounded to A.
double proposedPrice(double lastPrice, double presetPrice, double averageCost, const ReceiptSettings &s);

// A new line added by one scan: one piece at price p.
LineValues barcodeNewLine(double p, const ReceiptSettings &s);
// A repeated scan with cs_possk on: one more piece; amounts rounded to T only with
// cs_zjews on, else left unrounded.
LineValues barcodeRepeat(LineValues line, const ReceiptSettings &s);

// A scratch row of the goods picker (jxc_tempspxf uses the same meanings with ts_ names).
// A row added with the default quantity q at price p (rounded to A).
LineValues pickerNewRow(double p, double q, const ReceiptSettings &s);
// In-place edit of a picker row ("dj", "sl", "taxdj", "dzl"): unit amounts to A (for
// the discount, to T), then times the quantity to T.
LineValues pickerCellEdit(LineValues row, const QString &field, const QString &value, const ReceiptSettings &s);

// The line editor keeps quantity, net price, tax rate, gross price, discount and total
// in step as the operator types; the dialog forwards every change here.
class LineEditorModel {
public:
    explicit LineEditorModel(ReceiptSettings s = {}, bool discountFunction = false);

    // Loads the fields without running any rule, then applies the tax rule once
    // (which also sets the total), as the dialog does on activation.
    void load(double sl, double dj, double tax, double taxdj, double dzl);

    void setQuantity(double v);   // total rule
    void setNetPrice(double v);   // tax rule unless the gross price is driving
    void setTaxRate(double v);    // tax rule
    void setDiscount(double v);   // discount rule
    void typeTaxPrice(double v);  // net price from the gross price
    void typeTotal(double v);     // discount (cs_jhzk on) or prices (off) from the total
    void takeQuote(double price); // a supplier's quote: net = gross = quote, tax 0

    double quantity() const { return m_sl; }
    double netPrice() const { return m_dj; }
    double taxRate() const { return m_tax; }
    double taxPrice() const { return m_taxdj; }
    double discount() const { return m_dzl; }
    double total() const { return m_zje; }

    // The values of the line on confirmation; nullopt for a quantity of 0 or less
    // ("数量不能为0或负数，重新输入！"). A total with no price gives the price.
    std::optional<LineValues> confirm();

private:
    void totalRule();
    void taxRule();

    ReceiptSettings m_s;
    bool m_discountFunction; // cs_jhzk
    double m_sl = 1, m_dj = 0, m_tax = 0, m_taxdj = 0, m_dzl = 1, m_zje = 0;
    QString m_totalMark;    // "2" while a typed total or derived price is applied
    QString m_taxPriceMark; // "1" while the gross price drives the net price
};

// Rounds half away from zero without the small addition of R().
double round0(double x, int n);

// ---------------------------------------------------------------------------------------
// Data functions. Every value is bound; each multi-statement change is one transaction.

// Sum of the document's lines except the discount goods (the amount due), rounded to T
// with cs_zjews on.
double amountDue(Database &db, const QString &billNo, const ReceiptSettings &s);
// Sum of all lines of the document, the discount line included.
double linesTotal(Database &db, const QString &billNo, const ReceiptSettings &s);

// One cell edit written at once to the line (by id).
void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &value, const ReceiptSettings &s);

// Appends a line to the document being keyed.
qint64 insertLine(Database &db, const QString &billNo, const QString &goods, const LineValues &v,
                  const ReceiptSettings &s, const QString &remark = {});

// Barcode entry. Options of the barcode panel.
struct BarcodeOptions {
    bool refuseRepeats = false; // "同一条码不能重复添加商品(&Y)"
};
struct BarcodeResult {
    bool added = false;
    QString message; // shown ("系统提示") when not added; empty otherwise
    bool clearEdit = false;
    QString billNo;    // the number in use afterwards (it may have been renewed)
    qint64 lineId = 0; // line added or raised
};
BarcodeResult addByBarcode(Database &db, const QString &code, const QString &billNo, const QString &date,
                           const BarcodeOptions &o, const ReceiptSettings &s);

// A picked row as it becomes a line: received at once unless goods receipts are on.
LineValues pickedLine(LineValues row, const ReceiptSettings &s);
// Copies the operator's picker rows (ascending id, whatever their discount) to lines of
// the number and deletes the rows. One transaction.
int copyScratchRows(Database &db, const QString &billNo, const ReceiptSettings &s);
// Appends a picker row with the default quantity (AddGoods).
qint64 addScratchRow(Database &db, const QString &goods, double quantity, const ReceiptSettings &s);
// Rewrites a picker row after a cell edit.
void editScratchCell(Database &db, qint64 rowId, const QString &field, const QString &value, const ReceiptSettings &s);
using EditorTarget = LineDestination;
// Writes the editor's line; returns the id written (new or existing).
qint64 saveEditorLine(Database &db, EditorTarget target, qint64 id, const QString &billNo, const QString &goods,
                      const LineValues &v, const QString &remark, const ReceiptSettings &s);

// Header of the document as keyed in the window.
struct ReceiptHeader {
    QString billNo;
    QString supplierSn;   // SelSupplierSn
    QString supplierText; // tghs, must not be empty
    QString warehouseSn;
    QString date; // "yyyy-MM-dd"
    QString handlerSn;
    double paid = 0;    // tsfje
    int settlement = 0; // 0 "按实付款结算", 1 "余款记入应付帐"
    QString note;
    QString supplierBillNo; // j_sn2
    QString invoiceNo;
    double invoiceAmount = 0;
    QString account;             // j_kmmc
    bool receiveShown = false;   // "本单商品直接入库" shown
    bool receiveChecked = false; // and checked
};

struct CheckResult {
    bool ok = true;
    QString message;
};
// The refusals before the confirmation question.
CheckResult checkBeforeSave(Database &db, const ReceiptHeader &h, const ReceiptSettings &s);
// The confirmation question of a save.
QString saveQuestion(const ReceiptSettings &s);

struct SaveResult {
    QString billNo; // the number saved under (renewed when another document took it)
    bool audited = false;
    CheckResult audit; // the audit's outcome with cs_shdj on
};
// Saves the keyed document as pending (one transaction: renumbering, header, received
// quantities, difference, log); with cs_shdj on the audit follows in its own transaction.
SaveResult saveReceipt(Database &db, ReceiptHeader h, const ReceiptSettings &s);

// Audits one document (checkDj): duplicate repair, marking, leftover pending copies and
// posting in one transaction. A refusal or failure changes nothing.
CheckResult auditReceipt(Database &db, const QString &billNo, const ReceiptSettings &s);
// Audits every listed number, each in its own transaction; returns how many were audited.
int auditAll(Database &db, const QStringList &billNos, const ReceiptSettings &s, QStringList *failures = nullptr);

// Re-totals a pending document after its lines changed (updateCheckShdjYfje).
void retotalPending(Database &db, const QString &billNo, const ReceiptSettings &s);
// Changing the header of a pending receipt (TF_ModiDateJh).
struct HeaderChange {
    QString loadedBillNo;
    QString loadedDate;
    QString billNo; // the number shown (drawn for a new date)
    QString date;
    QString warehouseSn, supplierSn, handlerSn;
    QString invoiceNo;
    double invoiceAmount = 0;
    QString note;
    double paid = 0;
    int settlement = 0;
    QString account;
};
// Returns the number the document has afterwards.
QString changePendingHeader(Database &db, HeaderChange c, const ReceiptSettings &s);
} // namespace purchasing

// The arithmetic of one wholesale sale line on each road it takes: a cell typed in the
// slip's grid, a scanned barcode (new line or one more piece), a goods added to the
// picker's basket, a basket cell, and the line editor's live values and confirmation.
// The roads round in different orders on purpose (the shops' figures follow them), so
// each keeps its own function; nothing here touches the database.
#pragma once
#include <QString>
#include <optional>

namespace sales {

// The settings the arithmetic and the slip's data functions read. The window takes them
// from the loaded settings (currentSlipSettings()); tests set them directly.
struct SlipSettings {
    int amountDecimals = 2;                       // A: prices and amounts (cs_xsws)
    int quantityDecimals = 2;                     // quantities (cs_cbjs): a typed quantity is kept to them
    bool totalDecimalsOn = false;                 // cs_zjews
    int totalDecimals = 2;                        // cs_jews
    bool goodsIssue = false;                      // cs_spck: goods leave physical stock by goods issues
    bool allowNegativeStock = false;              // cs_kc
    bool repeatAccumulates = false;               // cs_possk: a repeated scan adds one piece
    double taxRate = 0;                           // cs_tax, percent
    QString minDiscount;                          // cs_zdzk, "" or "0" = no limit
    QString differenceMode = QStringLiteral("1"); // cs_xsjgts: "1" discount goods line, "0" spread
    QString paidDefault = QStringLiteral("0");    // cs_xsje: "0" received follows due, "1" stays as keyed
    bool auditOnSave = false;                     // cs_shdj (only "0" and "False" count as off)
    bool warnPrepayment = false;                  // cs_cs001
    QString operatorName;                         // CurAdminName

    // T: the decimals of totals.
    int T() const { return totalDecimalsOn ? totalDecimals : amountDecimals; }
    // The lowest discount rate allowed (0: none).
    double minimumDiscount() const { return minDiscount.trimmed().toDouble(); }
};

SlipSettings currentSlipSettings();

// One line (ls_ columns of jxc_lsxssp, ts_ columns of a basket row).
struct SaleLine {
    double dj = 0;    // net unit price
    double sl = 1;    // quantity
    double je = 0;    // net amount after discount
    double tax = 0;   // tax rate, percent
    double taxdj = 0; // gross unit price
    double taxje = 0; // tax amount
    double zje = 0;   // gross total: what the customer owes for the line
    double dzl = 1;   // discount rate, 1 = none
    double cbj = 0;   // unit cost (ls_cbj = ls_cbj2)
    double zcb = 0;   // total cost
    double cksl = 0;  // issued from stock (lines only)
    double lsj = 0;   // retail price
};

// Rounds half away from zero without the small addition of R(): the values the line
// editor shows while the operator types.
double roundShown(double x, int n);

// A cell typed in the slip's grid or the basket: "dj", "sl", "taxdj", "tax" or "dzl".
// Empty or negative prices and tax rates count as 0, empty or non-positive quantities and
// discounts as 1; a discount below the minimum counts as 1 and sets `belowMinimum`.
enum class CellRoad {
    SlipGrid, // the discount's unit amounts round to T
    Basket,   // they round to A
};
struct CellEdit {
    SaleLine line;
    bool belowMinimum = false;
};
CellEdit editCell(SaleLine line, const QString &field, const QString &text, CellRoad road, const SlipSettings &s);

// The price proposal for one goods: p the unrounded proposed price, d the proposed rate,
// c the cost at the slip's date, retail the goods' retail price.
struct Proposal {
    double price = 0;
    double discount = 1;
    double cost = 0;
    double retail = 0;
};
// A line made by one scan: one piece.
SaleLine scannedLine(const Proposal &p, const SlipSettings &s);
// One more piece on a scanned line.
SaleLine scannedAgain(SaleLine line, const SlipSettings &s);
// A basket row added with the default quantity q.
SaleLine basketRow(const Proposal &p, double q, const SlipSettings &s);

// The line editor's fields, kept in step as the operator types. The dialog forwards each
// change; the derived values use roundShown.
class SaleLineEditor {
public:
    SaleLineEditor(SlipSettings s, bool discountFunction);

    // Loads the line, then derives discounted price, tax price and total (as activation does).
    void load(const SaleLine &line);
    void setPrice(double dj);               // price rule
    void setDiscount(double dzl);           // price rule when not 0
    void setTaxRate(double tax);            // tax price, then total
    void typeTaxPrice(double taxdj);        // net price from the gross price, then total
    void setQuantity(double sl);            // total
    void typeTotal(double zje);             // discount (discount function on) or prices (off) from the total
    void takeHistory(double dj, double sl); // a history row: its price and quantity
    void takeQuote(double price);
    void setCost(double cbj) { m_line.cbj = cbj; } // the cost field, where the operator may change it

    const SaleLine &line() const { return m_line; }
    double discountedPrice() const { return m_discounted; }

    // The checks of OK that need no database, in their order: a message that refuses, or
    // an empty text. `stock` is the stock shown when the dialog opened.
    enum class Verdict { Ok, Refuse, Ask };
    struct Check {
        Verdict verdict = Verdict::Ok;
        QString message;
    };
    // discount > 0, quantity > 0, minimum discount.
    Check checkInput() const;
    // Quantity above the shown stock: refused, or asked when negative stock is allowed.
    Check checkStock(double stock) const;
    // The discounted price below the threshold (the goods' preset purchase price).
    Check checkPurchasePrice(double purchasePrice) const;
    // The discounted price below the cost field.
    Check checkCost() const;
    // The line written on OK (a total with no price gives the price).
    SaleLine confirm();

private:
    void priceRule();
    void totalRule();
    SlipSettings m_s;
    bool m_discountFunction;
    SaleLine m_line;
    double m_discounted = 0;
    bool m_deriving = false; // while a typed total drives the other fields
};

} // namespace sales

// The one description of each document kind: its tables and columns, number, partner,
// rights, templates and its posting and cancelling routines. The document frame,
// numbering, rights, printing, posting and cancelling read it; none of them states again
// what it holds.
#pragma once
#include <QString>
#include <QStringList>

class Database;

// Who the document is made with.
enum class PartnerKind {
    None,          // stocktakes, losses, splits
    Supplier,      // jxc_ghsxx
    Customer,      // jxc_khxx
    Member,        // jxc_hyxx: a member of a level that buys at wholesale prices (sales slips)
    WarehousePair, // transfers: out of one warehouse into another
};

// The partner table a partner kind is chosen from.
struct PartnerTable {
    QString table;     // "jxc_ghsxx"
    QString code;      // "ghs_sn"
    QString name;      // "ghs_name"
    QString shortCode; // pinyin code, "ghs_jm"
    QString phone;     // "ghs_tele"
    QString address;   // "ghs_address"
    QString disabled;  // "ghs_forbid"
    QString isDefault; // "ghs_default"
    QString caption;   // "供货商"
    QString contact;   // "ghs_lxr"
};
// The table of the kind's partner; empty for None and WarehousePair.
const PartnerTable &PartnerTableOf(PartnerKind kind);

// Right numbers within the kind's rights group (0: no right needed, or no such action).
struct DocumentRights {
    QString group;          // "cggl"
    int entry = 0;          // adding lines and saving
    int audit = 0;          // audit one / all
    int cancel = 0;         // cancelling an audit
    int deletePending = 0;  // deleting pending documents and their lines
    int addPendingLine = 0; // adding goods to a pending document
    int newGoods = 0;       // adding a goods that does not exist yet
    int modifyLine = 0;     // changing a line of a pending document
};

using DocumentRoutine = void (*)(Database &db, const QString &billNo);

// The amount columns a kind's lines carry besides quantity, unit price and total
// (<line>sl, dj, zje): all of them for purchases and sales, fewer for stock documents.
struct LineColumns {
    bool price = true;      // dj and zje: a price and a total (goods receipts carry a quantity only)
    bool net = true;        // je: the net amount
    bool tax = true;        // tax, taxdj, taxje
    bool discount = true;   // dzl
    bool remark = true;     // bz
    bool salePrice = false; // sj: the goods' sale price when the line was added (transfers)
};

struct DocumentKind {
    QString code;               // print kind and caller code, "cgjh"
    QString prefix;             // number prefix and posting code, "CJ"
    QString caption;            // "采购进货": window caption, cash journal kind
    QString documentName;       // "采购进货单": messages, log, account rows
    QString headerTable;        // "jxc_jhd"
    QString lineTable;          // "jxc_jhsp"
    QString number;             // number column of the header, "j_sn"
    QString lineNumber;         // number column of the lines, "j_sn"
    QString columnPrefix;       // of the header's state, auditor, audit date, note...: "j_"
    QString linePrefix;         // of the lines' amounts: "jh_"
    QString dateColumn;         // "j_jhrq"
    QString partnerColumn;      // "ghs_sn" (empty for none)
    QString warehouseColumn;    // "ck_sn"
    QString handlerFlag;        // staff flag of the handlers offered, "u_cg"
    QString stockTestWarehouse; // warehouse whose stock a cancelled audit tests ("" = none)
    QString cancelReset;        // further header columns a cancelled audit resets, ", j_hkje = 0"
    QString pendingCondition;   // a further test the pending list puts on its headers (d.), " and d.ls_dhbz = 0"
    bool contracts = false;     // the header names a contract (ht_sn) that goes when the pending document is deleted
    bool receivesGoods = false; // lines carry received and written-off quantities (<line>rksl, <line>qxsl)
    bool discountAmount = true; // the header has a discount (<head>yhje): the pending list shows what is owed
    LineColumns lineColumns;
    QString lineExtra;             // further columns the line queries show (s.), ", s.pd_sl - s.kc_sl as cysl"
    QString pendingExtra;          // further columns of the pending list (d.)
    QString secondWarehouseColumn; // the warehouse the goods go into, "ck_in" (transfers)
    PartnerKind partner = PartnerKind::None;
    DocumentRights rights;
    QStringList templates; // bill templates: the full one first, then the one without cost
    QString listTemplate;  // template of the pending list; its base name is the dataset
    QString printLog;      // log text of printing, "打印采购进货单"
    QString printLines;    // the line query of printing, one "?" for the number
    DocumentRoutine post = nullptr;
    DocumentRoutine cancel = nullptr;

    QString status() const { return columnPrefix + QStringLiteral("status"); }
    QString line(const char *column) const { return linePrefix + QLatin1String(column); }
    QString head(const char *column) const { return columnPrefix + QLatin1String(column); }
    const PartnerTable &partnerTable() const { return PartnerTableOf(partner); }
};

const DocumentKind &PurchaseReceiptKind(); // CJ
const DocumentKind &PurchaseReturnKind();  // CT
const DocumentKind &SalesSlipKind();       // XS
const DocumentKind &SalesReturnKind();     // XT
const DocumentKind &TransferKind();        // DB
const DocumentKind &StocktakeKind();       // PD
const DocumentKind &SplitKind();           // CF
const DocumentKind &BundleKind();          // KB
const DocumentKind &LossKind();            // BS
const DocumentKind &OverflowKind();        // BY
const DocumentKind &CustomerLoanKind();    // khjh
const DocumentKind &ExchangeKind();        // XH
const DocumentKind &GoodsReceiptKind();    // RK: purchased goods arriving in physical stock
// Account documents of jxc_ysyfk_dj: no lines, amounts on the header.
const DocumentKind &ReceivableKind(); // YS, members
const DocumentKind &PayableKind();    // YF, suppliers
const DocumentKind &CollectionKind(); // SK, members
const DocumentKind &PaymentKind();    // FK, suppliers
// Expense and income entries of jxc_yyfy: one row each, booked into the cash journal.
const DocumentKind &ExpenseKind(); // FY
const DocumentKind &IncomeKind();  // SR

// The kind of a number prefix ("CJ"), or nullptr.
const DocumentKind *DocumentKindByPrefix(const QString &prefix);
// Cancels the audit of the document a number names by its kind's routine (the query
// windows and the stocktake cancel documents of several kinds by number). False when the
// number's prefix names no kind that can be cancelled.
bool CancelDocumentAudit(Database &db, const QString &billNo);

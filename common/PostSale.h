// Posting of audited sales ("XS", jxc_lsxsd/jxc_lsxssp) and customer returns ("XT",
// jxc_xsthd/jxc_xsthsp): cash journal, customer account, invoice register, stock ledger
// with cost and profit, stock balances, goods counters, monthly snapshot, log and the
// member effects. Also the two preparations: balancing a sale's lines to the amount
// settled, and costing returned goods under first-in-first-out.
#pragma once
#include "common/PostingRefused.h"
#include "database/Database.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Posts the audited sale. Joins the caller's transaction (the audit's header update), so
// on any failure nothing of it remains. Leaves in ModeFlag the points the member earned.
// A missing salesperson or member leaves their names empty; a missing member skips the
// member effects. Throws PostingRefused when a goods or the warehouse record is missing,
// or a value of the document is not a number its column can hold.
void PostSale(Database &db, const QString &billNo);
// The same with `ledgerMark` in gl_fdmc of its ledger rows (the till marks its sales "99").
void PostSale(Database &db, const QString &billNo, const QString &ledgerMark);
// A sale its caller has just written inside its own transaction, which a failure rolls back
// whole: the posting joins it with no savepoint of its own. `header` is the header row as it was
// inserted, with the columns SaleHeaderReturning() names (the posting then does not read it
// again); `handlerCountedAlso` the times the caller would have counted the sale for its handler
// itself (the posting counts them with its own).
// Both are sent ahead (see Ahead), so that they go with the caller's writing in its round trip;
// `lines` is the posting's first read of the lines (SaleLinesAhead), when it reads them so.
struct WrittenSale {
    std::optional<Ahead> header;
    std::optional<Ahead> lines;
    int handlerCountedAlso = 0;
};
void PostSale(Database &db, const QString &billNo, const QString &ledgerMark, const WrittenSale &written);
// The posting's first read of the lines of a sale in `warehouse` (see WrittenSale), sent ahead;
// nullopt when the settings have the posting read them its own way.
std::optional<Ahead> SaleLinesAhead(Database &db, const QString &billNo, const QString &warehouse);
// The returning list of a sale header's insert that gives the row PostSale reads, for the
// values the insert writes (`value` gives a column's): its text and the values it binds.
std::pair<QString, Params> SaleHeaderReturning(const std::function<QVariant(const QString &column)> &value);
// Posts the audited customer return, likewise.
void PostSalesReturn(Database &db, const QString &billNo);
// Posts the audited customer return that closes the quantities of a sale that will never
// be issued: money and ledger rows as a return's, but only the book stock rises (the goods
// never left the warehouse), and the member's total spending falls by the amount unless
// the member is the walk-in one ("100001") or none.
void PostSaleWriteOff(Database &db, const QString &billNo);

// Makes the sale's lines add up to `settled`: with the discount goods mode (cs_xsjgts
// "1") the difference goes onto the document's discount goods line; with the spread mode
// ("0") it is taken off the sold lines step by step and the header's due and paid become
// the lines' total. Any other mode, or a difference below 0.000001, changes nothing.
void SpreadSaleDiscount(Database &db, const QString &billNo, double settled, double due);

// Cost of returned goods under first-in-first-out: the latest audited purchase price of
// the goods up to the date, else the earliest after it, else the warehouse cost, else the
// goods' average, else 0; written into every line of the return with that goods.
void SetSalesReturnCost(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                        const QString &date);

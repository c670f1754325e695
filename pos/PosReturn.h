// Data functions of the counter return: loading a saved counter sale as return lines (each
// line bounded by what earlier returns of that sale line left), lowering and dropping lines,
// the refund, and saving the return as negative point-of-sale rows plus an audited, posted
// "XT" document whose ledger rows carry the point-of-sale mark.
#pragma once
#include "common/Tenders.h"
#include "database/Database.h"

#include <QString>

namespace pos {

// The counter sale being returned, as loaded.
struct ReturnedSale {
    QString saleNo;
    QString memberSn; // hy_sn ("100001" walk-in)
    QString customerSn;
    QString warehouseSn;
    QString handlerSn;
    QString cardNo; // hy_bh of the member
    QString soldAt; // ls_xsrq
    bool hasMember() const;
};

struct ReturnLoad {
    QString refusal; // "" when loaded
    ReturnedSale sale;
    QString returnNo; // the number the lines were written under (drawn again when taken)
};
// Looks up the audited counter sale (origin "pos") and copies what is left to return of its
// lines under the operator's return number, replacing the operator's earlier lines of that
// number. Refused: an unknown sale, a sale paid by a bonus instalment, a sale fully returned.
ReturnLoad loadSaleForReturn(Database &db, const QString &saleNo, const QString &returnNo);

// The operator's working lines of the return, for the grid.
QString returnLinesSql();
Params returnLinesParams(const QString &returnNo);
// Deletes the operator's working lines of the return number.
void clearReturnLines(Database &db, const QString &returnNo);
void deleteReturnLine(Database &db, qint64 rowId);
// Sets the returned quantity of a line; the refusal text, "" when stored.
QString setReturnQty(Database &db, qint64 rowId, double qty);
// Sum of the lines' amounts.
double returnTotal(Database &db, const QString &returnNo);

struct ReturnSave {
    QString returnNo;
    ReturnedSale sale;
    double refund = 0; // rounded up to the counter payment's decimals
    Tenders::Split split;
    QString note;
};
// Saves and posts the return in one transaction: the negative rows in jxc_posxsd/jxc_posxssp,
// the audited jxc_xsthd (stored-value part in pos_czk, so that the posting credits the card),
// PostSalesReturn and the "99" mark. A number another till has taken meanwhile is drawn again
// and the lines follow it. Refused (PostingRefused): no lines, tenders below the refund, the
// note "gd" (it marks held sales), a stored-value part without a member or amounts that are
// not numbers their columns can hold. Returns the number saved.
QString saveReturn(Database &db, const ReturnSave &in);

} // namespace pos

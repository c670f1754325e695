// Data functions the stock document windows share.
#pragma once
#include "database/Database.h"

#include <QVector>
#include <utility>
#include <QString>

class Database;
struct DocumentKind;

namespace stock {

// Moves a pending stock document to another date: the header gets the number, the date and
// the note (trimmed, mapped and cut to 200 characters), the lines get the number. A number
// another operator's lines hold meanwhile is replaced by a fresh one of the date. One
// transaction; returns the number the document has afterwards.
QString changePendingDate(Database &db, const DocumentKind &kind, const QString &loadedNo, const QString &number,
                          const QString &date, const QString &note);

// The conditions the stock document lists share, on a header "d" joined with its warehouse
// "c": only the warehouses bound to the operator (none when the code is empty), and the
// advanced query's codes (column, code; "" or "-1" is no condition).
void limitToOperatorWarehouses(QString &sql, Params &params, const QString &operatorSn);
void limitToCodes(QString &sql, Params &params, const QVector<std::pair<QString, QString>> &codes);

// The goods a loss, overflow or stocktake picks from: those with a stock row in the warehouse,
// enabled, not the discount goods, of the category when one is given, by code; with the stock
// row's quantity "kc_sl".
QString warehouseGoodsSql(const QString &warehouseSn, const QString *category, Params &params);
// The operator's picked rows of the picker's temporary table with their goods (bound values:
// the operator, the mark of no mark, the mark), in the order they were picked or the newest first.
QString pickedRowsSql(bool newestFirst);

} // namespace stock

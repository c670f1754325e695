// The opening stock of a goods item in a warehouse: the one routine that books it, for the
// add-goods dialog, the goods import and the opening-stock documents alike.
#pragma once
#include <QString>
#include <optional>

class Database;

struct OpeningEntry {
    QString goodsSn;
    QString warehouseSn, warehouseName;
    double qty = 0;   // may be 0: the goods then has a stock row and an opening row of 0
    double price = 0; // the cost of the opening stock (the goods' preset purchase price)
    // The default user the row is handled by, when a caller booking many goods in one
    // transaction has read it once; else it is read for the row.
    std::optional<QString> handler;
};

// 1 January five years before today's year, "yyyy-MM-dd": opening rows precede every document.
QString OpeningLedgerDate();

// Adds the quantity to the goods' stock row in the warehouse (made when missing, at the
// price), writes its "qc" ledger row (partner "期初建账", the goods' names, its remark as the
// note, checked today by the signed-in operator) through the one ledger writer, runs the
// ledger's running columns for it and brings the month's stock snapshot of the warehouse up
// to date (a caller booking many goods at once may leave that to RefreshOpeningSnapshot after
// the last). Runs inside the caller's transaction; database errors reach the caller.
void WriteOpeningStock(Database &db, const OpeningEntry &entry, bool refreshSnapshot = true);
// The month's stock snapshot of the warehouse, made when missing and brought up to date.
void RefreshOpeningSnapshot(Database &db, const QString &warehouseSn);

// Creation of every table of a database, and the clearing of business data.
#pragma once
#include <QString>
#include <QStringList>

class Database;

// Every table of a new or wiped database, with its seed rows (on the main connection).
void CreateAllTables();
// Empties the business tables; master data, operators, members and settings stay.
void ClearBusinessData();
// ClearBusinessData, and the stock balances as well.
void ClearAllBusinessData();
// Drops and recreates one table with its seed rows, e.g. "jxc_xtcs".
void CreateTable(const QString &table);

// The same on a given database (tools, tests, new account sets).
void CreateAllTables(Database &db);

// The month snapshots (jxc_kcjs) hold a warehouse's stock as it stood at the last posting
// dated in the month. A posting only marks its warehouse's row (js_stale): 1 = the stock as
// it stands now, 2 = held by a posting under way that marks it 1 when it ends, 3 = the two
// sums taken, their rounding still to do. Before a stock row of the warehouse changes, a
// trigger takes the sums of its rows marked 1 as they stand then (marking them 3), so a
// mark always tells the value that a refresh at the posting would have written. Made by
// create-all and with the stock table; StockSnapshotMarks::create makes them again.
namespace StockSnapshotMarks {
void create(Database &db);
// Takes the sums of every row marked 1 (marking it 3): before the stock rows go.
void takeSums(Database &db);
} // namespace StockSnapshotMarks
void ClearBusinessData(Database &db);
void ClearAllBusinessData(Database &db);
void CreateTable(Database &db, const QString &table);
// The account-set registry's table with its built-in row, in a registry file.
void CreateRegistryTables(Database &db);

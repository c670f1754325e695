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
void ClearBusinessData(Database &db);
void ClearAllBusinessData(Database &db);
void CreateTable(Database &db, const QString &table);
// The account-set registry's table with its built-in row, in a registry file.
void CreateRegistryTables(Database &db);

// The everyday database routines of the whole program, on the data module's connections.
// Every value from outside is passed in params and bound; statements are constants.
#pragma once
#include "database/Database.h"

class SharedQuery;

void SetQuerySQL(SharedQuery *query, const QString &sql, const Params &params = {});
// First field of the first row as text ("" for no row or NULL).
QString GetSQLValue(const QString &sql, const Params &params = {});
// The same on the account-set registry.
QString GetZTSQLValue(const QString &sql, const Params &params = {});
int ExecSQL(const QString &sql, const Params &params = {});
// Opens the statement on QuerySelect, which the caller then reads and closes.
SharedQuery *OpenSelect(const QString &sql, const Params &params = {});
void OpenQuery(SharedQuery *query, const QString &sql, const Params &params = {});
// Drops the table when it exists; never fails.
void DropTableIfExists(const QString &table);
void DropIndexIfExists(const QString &index, const QString &table);
// Opens the main connection on data/<fileName>; the error names the file.
void ConnectDatabase(const QString &fileName);
// data/codeinfo.dll, the registry of account sets.
void ConnectAccountSetDB();
void CloseAccountSetDB();
// Remembers the spreadsheet of an import; nothing is opened yet.
void SetExcelConnection(const QString &file);
void CloseExcelConnection();

// Access routines.
#include "database/DbAccess.h"

#include "database/DataModule.h"
#include "platform/AppHome.h"

#include <QFileInfo>

namespace {
// Turns a missing data module into a DatabaseError that callers can report, instead of a null
// dereference.
TF_DataModule &dm()
{
    if (!F_DataModule)
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("数据模块未创建"), QStringLiteral("jxc.mdb"));
    return *F_DataModule;
}
} // namespace

void SetQuerySQL(SharedQuery *query, const QString &sql, const Params &params) { query->setSQL(sql, params); }

QString GetSQLValue(const QString &sql, const Params &params) { return dm().db().text(sql, params); }

QString GetZTSQLValue(const QString &sql, const Params &params)
{
    // The registry has a connection of its own, which can be absent while the main one is open.
    Database *zt = dm().ADOConnZT();
    if (!zt)
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("账套数据库未连接"),
                            AppHome::path(QStringLiteral("data/codeinfo.dll")));
    return zt->text(sql, params);
}

int ExecSQL(const QString &sql, const Params &params) { return dm().db().exec(sql, params); }

SharedQuery *OpenSelect(const QString &sql, const Params &params)
{
    // Each call asks for the same named query, so finish with its rows before calling code that
    // uses OpenSelect again.
    SharedQuery *q = dm().query(QStringLiteral("QuerySelect"));
    q->setSQL(sql, params);
    q->open();
    return q;
}

void OpenQuery(SharedQuery *query, const QString &sql, const Params &params)
{
    query->setSQL(sql, params);
    query->open();
}

void DropTableIfExists(const QString &table)
{
    // The try also covers dm(): without a data module the call does nothing. A table name cannot
    // be bound, so it is joined into the statement as it stands.
    try {
        dm().db().exec(QStringLiteral("drop table if exists ") + table);
    } catch (...) {
    }
}

void DropIndexIfExists(const QString &index, const QString &table)
{
    // The statement finds the index by its name alone.
    Q_UNUSED(table);
    try {
        dm().db().exec(QStringLiteral("drop index if exists ") + index);
    } catch (...) {
    }
}

void ConnectDatabase(const QString &fileName) { dm().connectMain(fileName); }

void ConnectAccountSetDB() { dm().openRegistry(AppHome::path(QStringLiteral("data/codeinfo.dll"))); }

void CloseAccountSetDB() { dm().closeRegistry(); }

void SetExcelConnection(const QString &file)
{
    // Lowers excelOpen first, so that the flag of an earlier spreadsheet does not carry over to
    // this one.
    CloseExcelConnection();
    dm().excelFile = file;
    // Only the last suffix counts, in either case: "a.b.XLS" gives true, "a.xlsx" false.
    dm().excelIsXls = QFileInfo(file).suffix().toLower() == QStringLiteral("xls");
}

// Lowers the flag only; excelFile and excelIsXls keep their values.
void CloseExcelConnection() { dm().excelOpen = false; }

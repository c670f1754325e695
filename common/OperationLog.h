// The operation log (jxc_log): one row per action of the signed-in operator.
#pragma once
#include <QString>

class Database;

// Appends a row with the current time, CurAdminName and the first 200 characters of
// note. Database errors reach the caller.
void WriteLog(const QString &note);
void WriteLog(Database &db, const QString &note);

// Writing of the operation log.
#include "common/OperationLog.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Formats.h"

// Appends the operator's actions to the log table; the short form writes through the main
// database, the other through the one passed in.
void WriteLog(const QString &note) { WriteLog(MainDb(), note); }

void WriteLog(Database &db, const QString &note)
{
    db.append(QStringLiteral("jxc_log"),
              {{QStringLiteral("log_time"), Formats::DateTimeToStr(QDateTime::currentDateTime())},
               {QStringLiteral("a_name"), CurAdminName},
               {QStringLiteral("log_note"), note.left(200)}});
}

// A goods reminder row as the dialogs write it, added on 2025-03-01 by admin.
#pragma once
#include "database/Database.h"

// Writes one jxc_tx row straight through Database::insert and returns the result of that call, so
// a test can set up reminders without reminders::addReminder. The text in when is stored as given
// and not compared with mode, so the caller has to pass a text that fits the mode.
inline qint64 insertReminder(Database &db, int mode, const QString &when, const QString &note, const QString &goods,
                             const QString &target)
{
    return db.insert(QStringLiteral("jxc_tx"), {{QStringLiteral("g_sn"), goods},
                                                {QStringLiteral("tx_dx"), target},
                                                {QStringLiteral("tx_fs"), mode},
                                                {QStringLiteral("tx_sj"), when},
                                                {QStringLiteral("tx_note"), note},
                                                {QStringLiteral("tx_tjsj"), QStringLiteral("2025-03-01")},
                                                {QStringLiteral("tx_lb"), 0},
                                                {QStringLiteral("a_name"), QStringLiteral("admin")}});
}

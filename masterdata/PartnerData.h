// What suppliers and customers share as data: writing a record's columns by its code and
// carrying a new name into the stock ledger and the cash journal rows of that code.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace partners {

using Columns = QVector<QPair<QString, QVariant>>;

// Sets the columns of the rows of `table` whose `keyColumn` equals the key. Table and column
// names come from the callers' constants, never from input.
void updateColumns(Database &db, const QString &table, const QString &keyColumn, const QVariant &key,
                   const Columns &columns);

// A partner renamed: the ledger and cash-journal rows that carry its code and old name get
// the new one (another partner may carry the same old name and keeps it).
void carryName(Database &db, const QString &partnerSn, const QString &oldName, const QString &newName);

} // namespace partners

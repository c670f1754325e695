// What the engine's own catalogue holds of the books' tables, read the same way on either
// engine: the schema checks, the upgrade's tools, a comparison of two states of a schema.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class Database;

namespace stored {

enum class Kind { Table, View, Index, Trigger };

struct Column {
    QString name;
    QString type;         // as the engine reports it, in lower case ("varchar(32)", "citext", "yesno")
    bool notNull = false; // the column's own rule or its type's
    bool key = false;     // part of the primary key
    QString defaultValue; // as the engine writes it; "" when there is none
};

struct Index {
    QString name;
    QStringList columns; // the key columns in order
    bool unique = false;
};

// The names of one kind, in order, the engine's own left out.
QStringList names(Database &db, Kind kind);
// A table's (or view's) columns in their order.
QVector<Column> columns(Database &db, const QString &table);
// A table's indexes, the primary key's own among them.
QVector<Index> indexes(Database &db, const QString &table);
// Every table, view, index and trigger with its definition as the engine keeps it, one line each.
QStringList schema(Database &db);

} // namespace stored

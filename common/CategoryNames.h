// The names of the goods categories, looked up by a goods' category code as the engine compares
// codes, for lists that read their goods without the category rows joined.
#pragma once
#include "database/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The names of the category rows of the goods' category codes, in the order of the rows' ids,
// looked up once per code where the join seeks them for every goods: a code that the category
// rows hold as written gives the rows whose code equals it as the engine compares codes
// (without regard to letter case), all read at the start; a goods' code written otherwise (in
// other letter case, or of no category row) is asked of the engine once. No code or no such
// row: one NULL name, as the outer join gives.
class CategoryNames {
public:
    explicit CategoryNames(Database &db);
    const QList<QVariant> &of(const QVariant &code);

private:
    Database &m_db;
    QHash<QString, QList<QVariant>> m_names;
    const QList<QVariant> m_none{QVariant()};
};

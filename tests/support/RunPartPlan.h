// How the planner finds the row that a re-run rewrites in a split table's run part.
#pragma once
#include "database/Catalog.h"
#include "database/Database.h"

#include <QStringList>

// The query plan of an update of one running column that names the whole key, as the
// re-runs write it: "SEARCH … USING PRIMARY KEY (…)" when it seeks the key alone.
inline QString runUpdatePlan(Database &db, const schema::TableDef &t)
{
    const QString running = t.split->running.last();
    QStringList where;
    Params params{0.0};
    for (const QString &k : t.split->key) {
        where << k + QStringLiteral(" = ?");
        params << QStringLiteral("1");
    }
    const QString sql = QStringLiteral("explain query plan update ") + t.runByKey(db) + QStringLiteral(" set ")
                        + running + QStringLiteral(" = ? where ") + where.join(QStringLiteral(" and "));
    QStringList plan;
    for (const Row &r : db.query(sql, params))
        plan << r.text(3);
    return plan.join(QLatin1Char('\n'));
}

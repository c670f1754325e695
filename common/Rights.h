// Rights of the signed-in operator: a role holds, per module group, one "0"/"1"
// character per right of the catalogue below, in catalogue order.
#pragma once
#include <QString>
#include <QVector>

class Database;

struct RightGroup {
    QString column;     // column of jxc_role: "cggl", "xsgl", ...
    QString caption;    // "采购管理", ...
    QStringList rights; // captions in flag order; right i is rights[i - 1]
};

// The seven groups in role-editor order (cggl 15, xsgl 18, kcgl 17, wlzk 15, tjgl 19,
// rcgl 12, qtcz 20: 116 rights).
const QVector<RightGroup> &RightsCatalogue();
// True when column names one of the seven groups (only those may reach SQL).
bool IsRightGroup(const QString &column);

// Whether the signed-in operator may use right index (from 1) of the group. With
// warehouse binding on ("1"), an operator outside the administrator role who is listed
// in no warehouse's ck_asn is refused everything.
bool HasRight(const QString &column, int index);
bool HasRight(Database &db, const QString &column, int index);
// Whether the role of the operator named name holds the right; no warehouse test.
bool AdminHasRight(const QString &column, int index, const QString &name);
bool AdminHasRight(Database &db, const QString &column, int index, const QString &name);

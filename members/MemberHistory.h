// What the member management window shows of the members' history: the audited sales and
// returns with their tenders, the stored-value journal, and the referral tree.
#pragma once
#include "database/Database.h"

#include <QHash>
#include <QString>
#include <optional>

namespace members {

// from/to are text bounds (the last covering its whole day); key (trimmed, mapped) is
// contained in the card number, name or pinyin code.
// Sales and returns: xsrq, hy_bh, hy_name, gl_djh, yfje, sfje, pos_xfcs, pos_xj, pos_czk,
// pos_yhk, pos_djq, pos_wxje, pos_zfbje, pos_zlje, pos_mlje, a_name; newest first. A return
// shows its own amounts, cash and stored value, and 0 in the other tender columns.
QString consumptionSql(const QString &from, const QString &to, const QString &key, Params &params);
// The stored-value journal with hy_bh, hy_name and sjje (0 for a counted-card top-up, else
// xf_je + xf_yhje); newest row first.
QString journalSql(const QString &from, const QString &to, const QString &key, Params &params);

// The parent of each member in the referral tree (hy_sn -> referrer's hy_sn, "" for a root).
// A referrer that no longer exists, or a chain that comes back to the member, makes a root.
QHash<QString, QString> referralParents(const QVector<QPair<QString, QString>> &members); // hy_sn, hy_fsn
// The members the tree lists (hy_sn, hy_fsn, hy_name, the walk-in member included) by code.
Rows treeMembers(Database &db);
// The members one member referred (or every member when referrerSn is empty), newest first.
QString referredSql(const QString &referrerSn, Params &params);
// One member with its level and rule names (hl_name, hh_name).
std::optional<Row> treeMember(Database &db, const QString &memberSn);
// The first member by id whose card, name or pinyin code contains the text; "" when none.
QString findMember(Database &db, const QString &text);

} // namespace members

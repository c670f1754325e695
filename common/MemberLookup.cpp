// Member lists, the typing filter and the single look-ups.
#include "common/MemberLookup.h"

#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/SharedQuery.h"

namespace MemberLookup {
namespace {

// Every column of jxc_hyxx but the password, which no list needs to show or carry.
const QString kSelect = QStringLiteral(
    "select m.id, m.hy_sn, m.hy_fsn, m.hy_bh, m.hy_name, m.hy_jm, m.hy_status, m.hl_sn, m.hh_sn, "
    "case when coalesce(m.hy_mm, '') <> '' then 1 else 0 end as hy_haspwd, "
    "m.hy_jf, m.hy_zjf, m.hy_zhje, m.hy_ye, m.hy_zje, m.hy_jrrq, m.hy_dqrq, m.hy_sj, m.hy_qx, m.hy_cs, "
    "m.hy_note, m.hy_sex, m.hy_sr, m.hy_tele, m.hy_mobile, m.hy_email, m.hy_zjlx, m.hy_zjhm, m.hy_dwzy, "
    "m.hy_address, m.hy_qtxx, l.hl_name, l.hl_zk, l.hl_pfsp, h.hh_name, h.hh_zl "
    "from jxc_hyxx m left join jxc_hyfl l on l.hl_sn = m.hl_sn left join jxc_hyyh h on h.hh_sn = m.hh_sn ");
// The bound day is yyyy-MM-dd text, so the comparison follows date order as long as hy_dqrq is
// stored in the same form: with today 2024-05-10, an expiry of 2024-05-10 still passes and
// 2024-05-09 does not. The outer parentheses keep the or terms together when callers join further
// conditions with and.
const QString kNotExpired = QStringLiteral("(m.hy_dqrq is null or m.hy_dqrq = '' or m.hy_dqrq >= ?)");

QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Whatever the scope, the text holds a single placeholder, the one listParams fills; a scope
// condition that binds another value needs listParams changed with it.
QString listSql(Scope scope)
{
    QString where = QStringLiteral("where ") + kNotExpired;
    if (scope != Scope::Partner)
        where += QStringLiteral(" and m.hy_status <> 0");
    // The level comes from a left join, so a member without a level row has a null hl_pfsp, fails
    // this test and drops out.
    if (scope == Scope::Wholesale)
        where += QStringLiteral(" and l.hl_pfsp <> 0");
    return kSelect + where + QStringLiteral(" order by m.hy_sn, m.id");
}

Params listParams(const QDate &today) { return {dayText(today)}; }

void openList(SharedQuery *query, Scope scope, const QDate &today)
{
    query->setSQL(listSql(scope), listParams(today));
    query->open();
}

Rows list(Database &db, Scope scope, const QDate &today) { return db.query(listSql(scope), listParams(today)); }

QStringList filterFields(Scope scope)
{
    if (scope == Scope::Counter)
        return {QStringLiteral("hy_bh"),   QStringLiteral("hy_tele"), QStringLiteral("hy_mobile"),
                QStringLiteral("hy_name"), QStringLiteral("hy_sn"),   QStringLiteral("hy_jm")};
    return {QStringLiteral("hy_name"), QStringLiteral("hy_jm"), QStringLiteral("hy_sn"), QStringLiteral("hy_bh")};
}

bool matches(const Row &row, const QString &typed, Scope scope)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        return true;
    // One field must contain the whole typed text: "138" finds a mobile starting 13800, but a name
    // and a number typed together are not matched across two fields.
    for (const QString &field : filterFields(scope))
        if (row.text(field).contains(key, Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<Row> findByCard(Database &db, const QString &cardText, const QDate &today)
{
    // Card numbers are stored through the name mapping; the typed text is mapped the same way.
    QString card = SafeNameText(cardText.trimmed());
    // Tested after the mapping, so the default covers whatever ends up empty, not just blank
    // input.
    if (card.isEmpty())
        card = QStringLiteral("0000");
    // The values are bound in placeholder order, card before day. Ordering by id puts the lowest
    // id first if several members share a card number.
    return db.one(kSelect + QStringLiteral("where m.hy_bh = ? and ") + kNotExpired + QStringLiteral(" order by m.id"),
                  {card, dayText(today)});
}

std::optional<Row> findByCode(Database &db, const QString &memberSn)
{
    return db.one(kSelect + QStringLiteral("where m.hy_sn = ? order by m.id"), {memberSn});
}

double levelRate(const Row &member)
{
    // A null hl_zk means no level row was joined or the level has no rate; a stored 0 is not null
    // and is returned as 0.
    if (member.text(QStringLiteral("hy_sn")) == WalkInMemberSn || member.isNull(QStringLiteral("hl_zk")))
        return 1;
    return member.num(QStringLiteral("hl_zk"));
}

} // namespace MemberLookup

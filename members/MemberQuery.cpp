// Conditions of the advanced member query.
#include "members/MemberQuery.h"

#include "common/TextUtil.h"
#include "database/LikePattern.h"

namespace memberquery {
namespace {

// Turns the ticked options of an advanced query into SQL conditions with ? placeholders. The
// condition text and the value list grow side by side in one pass, so the n-th placeholder meets
// the n-th value. A caller that already has placeholders in where must have put their values in
// params first. Dates are bound as yyyy-MM-dd text, which sorts in calendar order.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

void appendConditions(const AdvancedQuery &q, const QString &prefix, QString &where, Params &params)
{
    const auto column = [&](const char *name) { return prefix + QString::fromLatin1(name); };
    if (q.ruleOn) {
        where += QStringLiteral(" and ") + column("hh_sn") + QStringLiteral(" = ?");
        params << q.ruleSn;
    }
    // A null number counts as 0, so a member without points matches "= 0" and "< 5".
    const auto compare = [&](const Compare &c, const char *name) {
        if (!c.on)
            return;
        // The operator is one of our three constants, never the caller's text.
        const QString op = c.op == QLatin1String(">")   ? QStringLiteral(">")
                           : c.op == QLatin1String("<") ? QStringLiteral("<")
                                                        : QStringLiteral("=");
        where += QStringLiteral(" and coalesce(") + column(name) + QStringLiteral(", 0) ") + op + QStringLiteral(" ?");
        params << c.value;
    };
    compare(q.points, "hy_jf");
    compare(q.spend, "hy_zje");
    compare(q.balance, "hy_zhje");
    const auto range = [&](const Range &r, const char *name) {
        if (!r.on)
            return;
        where += QStringLiteral(" and ") + column(name) + QStringLiteral(" >= ? and ") + column(name)
                 + QStringLiteral(" < ?");
        // The upper bound is the day after the last one: up to 2024-03-31 becomes < 2024-04-01,
        // which still takes "2024-03-31 18:20".
        params << day(r.from) << day(r.to.addDays(1));
    };
    range(q.birthday, "hy_sr");
    range(q.joined, "hy_jrrq");
    range(q.expiry, "hy_dqrq");
    const auto contains = [&](bool on, const QString &text, const char *name) {
        if (!on)
            return;
        where += QStringLiteral(" and ") + column(name) + QStringLiteral(" like ? escape '\\'");
        params << LikeContains(SafeSQLText(text.trimmed()));
    };
    contains(q.idNumberOn, q.idNumber, "hy_zjhm");
    // "联系地址" is looked for in the telephone column, as both member windows have always done.
    contains(q.addressOn, q.address, "hy_tele");
}

} // namespace memberquery

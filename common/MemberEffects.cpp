// Member effects of sales and returns, and the top-up bonus instalments of the sign-in.
#include "common/MemberEffects.h"

#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace {

// The points settings, as loaded from jxc_jfsz (texts).
QString moneyPerPointText() { return MoneyPerPoint; }
bool pointsOn()
{
    return !MoneyPerPoint.isEmpty() && MoneyPerPoint != QLatin1String("0") && MoneyPerPoint.toDouble() != 0;
}
bool pointsOnTopUp() { return PointsRule == QLatin1String("0"); }
// Only an empty value closes the chain: the column's text is "True" or "False".
bool referralOn()
{
    return !ReferrerPointsOn.isEmpty() && ReferrerPointsOn != QLatin1String("0") && !ReferrerPointsDivisor.isEmpty()
           && ReferrerPointsDivisor.toLongLong() != 0;
}

// "Whole part" of the points rules: truncation toward zero, after the same tiny nudge the
// rounding uses, so 0.3 / 0.1 counts as 3 and not 2.999….
qint64 wholePart(double x)
{
    const double nudge = x < 0 ? -0.000000001 : 0.000000001;
    return static_cast<qint64>(std::trunc(x + nudge));
}

int totalDecimals()
{
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    return ok ? n : 2;
}

// A level switch held as text: off only when it reads "0" or "False".
bool levelAutomatic(const QString &hySj) { return hySj != QLatin1String("0") && hySj != QLatin1String("False"); }

QString dateOnly(const QString &text) { return text.left(10); }
QDate dateOf(const QString &text) { return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")); }
QString todayText() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Calendar months between two dates, the days ignored (January 31 to February 1 is one).
int monthsBetween(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

int daysBetween(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return static_cast<int>(from.daysTo(to));
}

// The birthday multiple applies: the birthday of the document's year is the document
// date, or lies within jf_srjfts days around it.
bool birthdayApplies(const QString &docDate, const QString &birthday)
{
    if (BirthdayPointsFactor.isEmpty() || BirthdayPointsFactor == QLatin1String("0") || birthday.size() < 10)
        return false;
    const QString thisYear = docDate.left(5) + birthday.mid(5, 5);
    if (BirthdayPointsMode == QLatin1String("0"))
        return thisYear == docDate;
    if (BirthdayPointsMode == QLatin1String("1")) {
        const QDate d = dateOf(docDate);
        const int days = BirthdayPointsDays.toInt();
        const QString from = d.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
        const QString to = d.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
        return thisYear >= from && thisYear <= to;
    }
    return false;
}

qint64 applyMultiples(qint64 p, const QString &docDate, const QString &birthday)
{
    if (birthdayApplies(docDate, birthday))
        return p * BirthdayPointsFactor.toLongLong();
    if (!MultiPointsFactor.isEmpty() && MultiPointsFactor != QLatin1String("0")) {
        // The window is tested against the posting day, not the document date.
        const QString today = todayText();
        if (today >= MultiPointsFrom && today <= MultiPointsTo)
            return p * MultiPointsFactor.toLongLong();
    }
    return p;
}

// The cash-back rule's step and credit (hh_yh2, hh_yh3); 0 for a rule that is not there.
struct CashBackRule {
    double step, credit;
};

// Cash-back of the member's discount rule: hh_yh3 for every full hh_yh2 of the amount.
double cashBack(const CashBackRule &rule, qint64 wholeAmount)
{
    if (rule.step == 0 || rule.credit == 0)
        return 0;
    return static_cast<double>(wholePart(static_cast<double>(wholePart(wholeAmount / rule.step)) * rule.credit));
}

QString rangeLevel(Database &db, qint64 total)
{
    return db.text(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx <= ? and hl_jfsx >= ? order by id limit 1"),
                   {total, total});
}

// The monthly instalment of a "paid at a sale" top-up bonus (mode 2): due once a calendar
// month has passed since the last one and while more than one instalment is left.
void payInstalmentAtSale(Database &db, const QString &bill, const QString &member)
{
    const QString today = todayText();
    const QDate now = QDate::currentDate();
    const Rows rows = db.query(QStringLiteral("select id, gl_djh, hs_myje, hs_zsje, xf_zsrq from jxc_hyxf "
                                              "where hy_sn = ? and hs_zsfs = 2 and hs_zsje > hs_myje order by id"),
                               {member});
    QVector<Row> due;
    for (const Row &r : rows)
        if (monthsBetween(dateOf(r.text(QStringLiteral("xf_zsrq"))), now) >= 1)
            due << r;
    if (due.isEmpty() || due.first().num(QStringLiteral("hs_myje")) <= 0)
        return;
    double paid = 0;
    for (const Row &r : due) {
        const double amount = r.num(QStringLiteral("hs_myje"));
        db.insert(QStringLiteral("jxc_hyxf"),
                  {{QStringLiteral("gl_djh"), bill},
                   {QStringLiteral("hy_sn"), member},
                   {QStringLiteral("xf_rq"), today},
                   {QStringLiteral("xf_je"), amount},
                   {QStringLiteral("xf_yhje"), 0},
                   {QStringLiteral("xf_djq"), 0},
                   {QStringLiteral("xf_czk"), 0},
                   {QStringLiteral("xf_xj"), 0},
                   {QStringLiteral("xf_xyk"), 0},
                   {QStringLiteral("xf_wxje"), 0},
                   {QStringLiteral("xf_zfbje"), 0},
                   {QStringLiteral("xf_zlje"), 0},
                   {QStringLiteral("a_name"), CurAdminName},
                   {QStringLiteral("xf_note"),
                    r.text(QStringLiteral("gl_djh")) + QStringLiteral("该单据充值按月消费赠送，本次消费赠送：1个月")},
                   {QStringLiteral("xf_zt"), bill + QStringLiteral("本月消费到账")},
                   {QStringLiteral("xf_zsrq"), today},
                   {QStringLiteral("hs_zsfs"), 0},
                   {QStringLiteral("hs_myje"), 0},
                   {QStringLiteral("hs_zsje"), 0}});
        db.queue(QStringLiteral("update jxc_hyxf set xf_zsrq = ?, hs_zsje = R(hs_zsje - hs_myje, ?) where id = ?"),
                 {today, totalDecimals(), r.value(QStringLiteral("id"))});
        paid += amount;
    }
    db.queue(QStringLiteral("update jxc_hyxx set hy_zhje = R(coalesce(hy_zhje, 0) + ?, ?) where hy_sn = ?"),
             {paid, totalDecimals(), member});
    db.queue(QStringLiteral("update jxc_lsxsd set ls_zftype = '1' where gl_djh = ?"), {bill});
}

struct DocumentSide {
    QString header, lines, date, qty, amount;
};

// The member's columns the points read, as the member's row holds them.
struct MemberFigures {
    double totalPoints, remainder;
    QString automatic, level, rule, birthday;
};

MemberFigures figuresOf(const Row &m)
{
    return {m.num(QStringLiteral("hy_zjf")), m.num(QStringLiteral("hy_ye")),  m.text(QStringLiteral("hy_sj")),
            m.text(QStringLiteral("hl_sn")), m.text(QStringLiteral("hh_sn")), m.text(QStringLiteral("hy_sr"))};
}

// What the points take from the document: its date, its stored-value part, and its lines' fixed
// points of special goods and base amount of ordinary goods (the discount goods line included).
struct PointsBase {
    QString docDate;
    double storedValuePaid, special, base;
};

// The base of a document read from its header and lines; a line whose goods record is gone
// counts as ordinary. None when the header is gone.
std::optional<PointsBase> readPointsBase(Database &db, const QString &bill, const DocumentSide &side)
{
    const auto head =
        db.one(QStringLiteral("select h.") + side.date
                   + QStringLiteral(" as doc_date, h.pos_czk, s.special, s.base from ") + side.header
                   + QStringLiteral(" h cross join (select coalesce(sum(case when coalesce(g.g_tssp, 0) <> 0 then l.")
                   + side.qty
                   + QStringLiteral(" * coalesce(g.g_tsjf, 0) else 0 end), 0) as special, "
                                    "coalesce(sum(case when coalesce(g.g_tssp, 0) = 0 then l.")
                   + side.amount + QStringLiteral(" else 0 end), 0) as base from ") + side.lines
                   + QStringLiteral(" l left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ?) s "
                                    "where h.gl_djh = ?"),
               {bill, bill});
    if (!head)
        return std::nullopt;
    return PointsBase{dateOnly(head->text(QStringLiteral("doc_date"))), head->num(QStringLiteral("pos_czk")),
                      head->num(QStringLiteral("special")), head->num(QStringLiteral("base"))};
}

CashBackRule readCashBackRule(Database &db, const QString &ruleSn)
{
    const auto rule =
        db.one(QStringLiteral("select hh_yh2, hh_yh3 from jxc_hyyh where hh_sn = ? order by id"), {ruleSn});
    if (!rule)
        return {0, 0};
    return {rule->num(QStringLiteral("hh_yh2")), rule->num(QStringLiteral("hh_yh3"))};
}

struct EarnedPoints {
    qint64 points;
    double credit;
};

// Points and cash-back of a sale (sign +1) or a return (sign −1), written to the member with
// its level; `spend` is added to its total spend in the same update. The header's figures are
// the caller's to write.
EarnedPoints earnPoints(Database &db, const QString &member, const MemberFigures &m, const PointsBase &doc,
                        const CashBackRule &rule, bool isReturn, std::optional<double> spend)
{
    const double remainder = !isReturn && IsTrue(CarryRemainder) ? m.remainder : 0;
    double base = doc.base;
    const qint64 special = wholePart(doc.special);
    // Points on top-up: what stored value paid earned its points at the top-up. A return's
    // pos_czk is negative when the refund goes to stored value, so adding it leaves that part out.
    if (pointsOnTopUp())
        base = isReturn ? base + doc.storedValuePaid : base - doc.storedValuePaid;
    if (base < 0)
        base = 0;
    const qint64 whole = wholePart(base + remainder);

    qint64 points = 0;
    // The level as the member has it, or the one whose points range holds the new total (the
    // walk-in level when none does), looked up by the update itself.
    QString levelSql = QStringLiteral("?");
    Params levelParams{m.level};
    if (pointsOn()) {
        const double perPoint = moneyPerPointText().toDouble();
        // A sale truncates, a return rounds: 95 at 10 a point gives 9, and takes back 10.
        points = isReturn ? static_cast<qint64>(R(whole / perPoint, 0)) : wholePart(whole / perPoint);
        points = applyMultiples(points, doc.docDate, m.birthday);
        points += special;
        if (referralOn())
            AddReferrerPoints(db, member, isReturn ? -points : points);
        const qint64 total = wholePart(m.totalPoints) + (isReturn ? -points : points);
        if (levelAutomatic(m.automatic)) {
            levelSql = QStringLiteral("coalesce(nullif((select f.hl_sn from jxc_hyfl f where f.hl_jfxx <= ? and "
                                      "f.hl_jfsx >= ? order by f.id limit 1), ''), ?)");
            levelParams = {total, total, WalkInMemberSn};
        }
    }
    if (!isReturn)
        ModeFlag = QString::number(points);

    // With points switched off the cash-back still has its base: the rule is the member's
    // own discount and does not depend on the points settings.
    const double credit = cashBack(rule, whole);
    const qint64 signedPoints = isReturn ? -points : points;
    const double storedChange = isReturn ? -doc.storedValuePaid - credit : -doc.storedValuePaid + credit;
    QString sql =
        QStringLiteral("update jxc_hyxx set hy_zjf = coalesce(hy_zjf, 0) + ?, hy_jf = coalesce(hy_jf, 0) + ?, "
                       "hl_sn = ")
        + levelSql + QStringLiteral(", hy_zhje = R(coalesce(hy_zhje, 0) + ?, ?)");
    Params params = Params{signedPoints, signedPoints} + levelParams + Params{storedChange, totalDecimals()};
    if (spend) {
        sql += QStringLiteral(", hy_zje = R(coalesce(hy_zje, 0) + ?, ?)");
        params << *spend << LedgerTotalDecimals();
    }
    db.queue(sql + QStringLiteral(" where hy_sn = ?"), params << member);
    UpdateSpendRemainder(db, member);
    return {points, credit};
}

// Points and cash-back of a document read from its header and lines, written to the member and
// the header; see the two entries. `m` is the member's row as memberRow reads it.
void applyPoints(Database &db, const QString &bill, const QString &member, const Row &m, const DocumentSide &side,
                 bool isReturn)
{
    const std::optional<PointsBase> doc = readPointsBase(db, bill, side);
    if (!doc)
        return;
    const EarnedPoints earned =
        earnPoints(db, member, figuresOf(m), *doc, readCashBackRule(db, m.text(QStringLiteral("hh_sn"))), isReturn, {});
    db.queue(QStringLiteral("update ") + side.header
                 + QStringLiteral(" set pos_sdjf = ?, pos_jfye = ? where gl_djh = ?"),
             {earned.points, earned.credit, bill});
}

// The member's row for the points, when the document's member is one: none for a walk-in
// customer or a member that is gone. The instalment paid before the points does not move
// its columns.
std::optional<Row> memberRow(Database &db, const QString &member)
{
    if (member.isEmpty() || member == WalkInMemberSn)
        return std::nullopt;
    return db.one(QStringLiteral("select hy_zjf, hy_ye, hy_sj, hl_sn, hh_sn, hy_sr from jxc_hyxx where hy_sn = ?"),
                  {member});
}

} // namespace

void AddReferrerPoints(Database &db, const QString &member, qint64 points)
{
    const qint64 divisor = ReferrerPointsDivisor.toLongLong();
    if (divisor == 0)
        return;
    // A chain that leads back to a member already met (the buyer included) would
    // otherwise run for ever with a divisor of 1.
    QSet<QString> visited{member.toLower()};
    QString current = member;
    for (;;) {
        const QString referrer = db.text(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn = ?"), {current});
        if (referrer.isEmpty() || visited.contains(referrer.toLower()))
            return;
        const auto r = db.one(QStringLiteral("select hy_zjf, hy_sj, hl_sn from jxc_hyxx where hy_sn = ?"), {referrer});
        if (!r)
            return;
        visited.insert(referrer.toLower());
        points = points / divisor; // integer division truncates toward zero
        QString level = r->text(QStringLiteral("hl_sn"));
        if (levelAutomatic(r->text(QStringLiteral("hy_sj")))) {
            const QString inRange = rangeLevel(db, wholePart(r->num(QStringLiteral("hy_zjf"))) + points);
            if (!inRange.isEmpty())
                level = inRange;
        }
        db.exec(QStringLiteral("update jxc_hyxx set hy_zjf = coalesce(hy_zjf, 0) + ?, hy_jf = coalesce(hy_jf, 0) + ?, "
                               "hl_sn = ? where hy_sn = ?"),
                {points, points, level, referrer});
        if (std::llabs(points) < divisor)
            return;
        current = referrer;
    }
}

void UpdateSpendRemainder(Database &db, const QString &member)
{
    if (!IsTrue(CarryRemainder) || !pointsOn())
        return;
    const qint64 perPoint = wholePart(moneyPerPointText().toDouble());
    if (perPoint == 0) // less than one whole unit of money per point leaves no remainder to carry
        return;
    const double spend =
        db.number(QStringLiteral("select coalesce(hy_zje, 0) from jxc_hyxx where hy_sn = ?"), {member});
    db.queue(QStringLiteral("update jxc_hyxx set hy_ye = ? where hy_sn = ?"), {wholePart(spend) % perPoint, member});
}

QString GetLevelForPoints(Database &db, qint64 total)
{
    const QString level = rangeLevel(db, total);
    return level.isEmpty() ? WalkInMemberSn : level;
}

QString GetMemberLevel(Database &db, const QString &member, qint64 added)
{
    const auto m = db.one(QStringLiteral("select hl_sn, hy_sj, hy_zjf from jxc_hyxx where hy_sn = ?"), {member});
    if (!m)
        return {};
    if (IsTrue(m->text(QStringLiteral("hy_sj")))) {
        QString level = rangeLevel(db, wholePart(m->num(QStringLiteral("hy_zjf"))) + added);
        if (!level.isEmpty())
            return level;
    }
    return m->text(QStringLiteral("hl_sn"));
}

void ApplySaleMemberEffects(Database &db, const QString &bill)
{
    const QString member = db.text(QStringLiteral("select kh_sn from jxc_lsxsd where gl_djh = ?"), {bill});
    const std::optional<Row> m = memberRow(db, member);
    if (!m)
        return;
    payInstalmentAtSale(db, bill, member);
    applyPoints(db, bill, member, *m,
                {QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_xsrq"),
                 QStringLiteral("ls_sl"), QStringLiteral("ls_zje")},
                false);
}

QString SaleMemberColumns(const std::function<QString()> &memberSn)
{
    QString sql = QStringLiteral("case when exists (select 1 from jxc_hyxx mm where mm.hy_sn = ");
    sql += memberSn();
    sql += QStringLiteral(") then 1 else 0 end as mf_found");
    const auto member = [&](const char *column, const char *as) {
        sql += QStringLiteral(", (select mm.") + QLatin1String(column)
               + QStringLiteral(" from jxc_hyxx mm where mm.hy_sn = ");
        sql += memberSn();
        sql += QStringLiteral(" order by mm.id limit 1) as ") + QLatin1String(as);
    };
    member("hy_zjf", "mf_zjf");
    member("hy_ye", "mf_ye");
    member("hy_sj", "mf_sj");
    member("hl_sn", "mf_hl");
    member("hh_sn", "mf_hh");
    member("hy_sr", "mf_sr");
    // The member's cash-back rule, as readCashBackRule finds it by the member's rule code.
    const auto rule = [&](const char *column, const char *as) {
        sql += QStringLiteral(", (select mr.") + QLatin1String(column)
               + QStringLiteral(" from jxc_hyyh mr where mr.hh_sn = coalesce((select mm.hh_sn from jxc_hyxx mm where "
                                "mm.hy_sn = ");
        sql += memberSn();
        sql += QStringLiteral(" order by mm.id limit 1), '') order by mr.id limit 1) as ") + QLatin1String(as);
    };
    rule("hh_yh2", "mf_rule_step");
    rule("hh_yh3", "mf_rule_credit");
    // The instalments are looked for only where a member's are paid at all.
    sql += QStringLiteral(", case when coalesce(");
    sql += memberSn();
    sql += QStringLiteral(", '') in ('', '") + WalkInMemberSn
           + QStringLiteral("') then 0 when exists (select 1 from jxc_hyxf mf where mf.hy_sn = ");
    sql += memberSn();
    sql += QStringLiteral(" and mf.hs_zsfs = 2 and mf.hs_zsje > mf.hs_myje) then 1 else 0 end as mf_instalments");
    return sql;
}

QString SalePointsBaseColumns()
{
    return QStringLiteral("coalesce(sum(case when coalesce(g.g_tssp, 0) <> 0 then l.ls_sl * coalesce(g.g_tsjf, 0) "
                          "else 0 end) over (), 0) as points_special, coalesce(sum(case when coalesce(g.g_tssp, 0) = 0 "
                          "then l.ls_zje else 0 end) over (), 0) as points_base");
}

std::optional<SalePoints> ApplySaleMemberEffects(Database &db, const QString &bill, const QString &member,
                                                 const Row &header, const QVector<Row> &lines, double spend)
{
    if (member.isEmpty() || member == WalkInMemberSn || header.integer(QStringLiteral("mf_found")) == 0)
        return std::nullopt;
    if (header.integer(QStringLiteral("mf_instalments")) != 0)
        payInstalmentAtSale(db, bill, member);
    // The yes/no column as the member's own row gives its text.
    const MemberFigures m{header.num(QStringLiteral("mf_zjf")),
                          header.num(QStringLiteral("mf_ye")),
                          valueText(header.value(QStringLiteral("mf_sj")), true),
                          header.text(QStringLiteral("mf_hl")),
                          header.text(QStringLiteral("mf_hh")),
                          header.text(QStringLiteral("mf_sr"))};
    const PointsBase doc{dateOnly(header.text(QStringLiteral("doc_date"))), header.num(QStringLiteral("pos_czk")),
                         lines.isEmpty() ? 0 : lines.first().num(QStringLiteral("points_special")),
                         lines.isEmpty() ? 0 : lines.first().num(QStringLiteral("points_base"))};
    const EarnedPoints earned = earnPoints(
        db, member, m, doc, {header.num(QStringLiteral("mf_rule_step")), header.num(QStringLiteral("mf_rule_credit"))},
        false, spend);
    return SalePoints{earned.points, earned.credit};
}

void ApplyReturnMemberEffects(Database &db, const QString &bill)
{
    const QString member = db.text(QStringLiteral("select kh_sn from jxc_xsthd where gl_djh = ?"), {bill});
    const std::optional<Row> m = memberRow(db, member);
    if (!m)
        return;
    applyPoints(db, bill, member, *m,
                {QStringLiteral("jxc_xsthd"), QStringLiteral("jxc_xsthsp"), QStringLiteral("th_xsrq"),
                 QStringLiteral("th_sl"), QStringLiteral("th_zje")},
                true);
}

// ---------------------------------------------------------------- sign-in instalments

namespace {

struct Instalments {
    int mode;         // hs_zsfs of the top-up rows
    int mark;         // hs_zsfs of the instalment rows written
    const char *unit; // "个月" or "天"
    const char *note; // text after the top-up's number
    const char *kind; // xf_zt
};

// Pays every due instalment of one mode: a row k periods behind gets one row of
// k instalments, largest k first, as long as k instalments are left.
void payDue(Database &db, const Instalments &kind, const QString &number, bool months, const QDate &now)
{
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    struct Due {
        QVariant id;
        QString topUp, member;
        double each, left;
        int periods;
    };
    QVector<Due> rows;
    for (const Row &r : db.query(QStringLiteral("select id, gl_djh, hy_sn, hs_myje, hs_zsje, xf_zsrq from jxc_hyxf "
                                                "where hs_zsfs = ? and hs_zsje >= hs_myje and hs_myje > 0 order by id"),
                                 {kind.mode})) {
        const QDate last = dateOf(r.text(QStringLiteral("xf_zsrq")));
        const int periods = months ? monthsBetween(last, now) : daysBetween(last, now);
        if (periods >= 1)
            rows.push_back({r.value(QStringLiteral("id")), r.text(QStringLiteral("gl_djh")),
                            r.text(QStringLiteral("hy_sn")), r.num(QStringLiteral("hs_myje")),
                            r.num(QStringLiteral("hs_zsje")), periods});
    }
    int n = 0;
    for (const Due &d : rows)
        n = std::max(n, d.periods);
    QVector<bool> paid(rows.size(), false);
    for (int k = n; k >= 1; --k) {
        for (int i = 0; i < rows.size(); ++i) {
            const Due &d = rows[i];
            if (paid[i] || d.periods < k || d.left + 0.000000001 < k * d.each)
                continue;
            paid[i] = true;
            const double amount = R(k * d.each, totalDecimals());
            db.insert(QStringLiteral("jxc_hyxf"),
                      {{QStringLiteral("gl_djh"), number},
                       {QStringLiteral("hy_sn"), d.member},
                       {QStringLiteral("xf_rq"), today},
                       {QStringLiteral("xf_je"), amount},
                       {QStringLiteral("xf_yhje"), 0},
                       {QStringLiteral("xf_djq"), 0},
                       {QStringLiteral("xf_czk"), 0},
                       {QStringLiteral("xf_xj"), 0},
                       {QStringLiteral("xf_xyk"), 0},
                       {QStringLiteral("xf_wxje"), 0},
                       {QStringLiteral("xf_zfbje"), 0},
                       {QStringLiteral("xf_zlje"), 0},
                       {QStringLiteral("a_name"), CurAdminName},
                       {QStringLiteral("xf_note"),
                        d.topUp + QString::fromUtf8(kind.note) + QString::number(k) + QString::fromUtf8(kind.unit)},
                       {QStringLiteral("xf_zt"), QString::fromUtf8(kind.kind)},
                       {QStringLiteral("xf_zsrq"), today},
                       {QStringLiteral("hs_zsfs"), kind.mark},
                       {QStringLiteral("hs_myje"), 0},
                       {QStringLiteral("hs_zsje"), 0}});
            db.exec(QStringLiteral("update jxc_hyxf set xf_zsrq = ?, hs_zsje = R(hs_zsje - ?, ?) where id = ?"),
                    {today, amount, totalDecimals(), d.id});
        }
    }
}

// Instalments not taken in time lapse: each period since the last one takes one instalment
// off what is left, and the date moves to the reference day.
void forfeit(Database &db, int mode, const QDate &reference, bool months)
{
    const QString ref = reference.toString(QStringLiteral("yyyy-MM-dd"));
    for (const Row &r :
         db.query(QStringLiteral("select id, hs_myje, xf_zsrq from jxc_hyxf where hs_zsfs = ? and hs_zsje >= hs_myje "
                                 "order by id"),
                  {mode})) {
        const QDate last = dateOf(r.text(QStringLiteral("xf_zsrq")));
        const int periods = months ? monthsBetween(last, reference) : daysBetween(last, reference);
        if (periods < 1)
            continue;
        db.exec(QStringLiteral("update jxc_hyxf set hs_zsje = R(hs_zsje - ?, ?), xf_zsrq = ? where id = ?"),
                {r.num(QStringLiteral("hs_myje")) * periods, totalDecimals(), ref, r.value(QStringLiteral("id"))});
    }
    db.exec(QStringLiteral("update jxc_hyxf set hs_zsje = 0 where hs_zsfs = ? and hs_zsje < 0"), {mode});
}

} // namespace

void GrantMonthlyTopupGifts(Database &db, const QDate &now)
{
    try {
        if (db.number(QStringLiteral("select count(*) from jxc_hyczzs where hs_zsfs > 0")) == 0)
            return;
        Transaction tx(db);
        const QString number = GetNextBillNoForDate(db, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"),
                                                    QStringLiteral("XF"), now.toString(QStringLiteral("yyyy-MM-dd")));
        if (now.day() >= 10)
            payDue(db, {1, -1, "个月", "该单据充值按月赠送，本次赠送：", "按月到账"}, number, true, now);
        forfeit(db, 2, now.addMonths(-1), true);
        payDue(db, {3, -3, "天", "该单据充值按天赠送，本次赠送：", "按天到账"}, number, false, now);
        forfeit(db, 4, now.addDays(-1), false);
        // Crediting: instalments still marked -1/-3 (also those of an earlier run) reach
        // the stored value once, as their mark moves to -61/-63 in the same transaction.
        const Rows sums =
            db.query(QStringLiteral("select hy_sn, sum(xf_je) as total from jxc_hyxf where hs_zsfs in (-1, -3) "
                                    "group by hy_sn"));
        db.exec(QStringLiteral("update jxc_hyxf set hs_zsfs = hs_zsfs - 60 where hs_zsfs in (-1, -3)"));
        for (const Row &s : sums)
            db.exec(QStringLiteral("update jxc_hyxx set hy_zhje = R(coalesce(hy_zhje, 0) + ?, ?) where hy_sn = ?"),
                    {s.num(QStringLiteral("total")), totalDecimals(), s.value(QStringLiteral("hy_sn"))});
        tx.commit();
    } catch (...) {
        // The sign-in goes on; a failed run wrote nothing and the next one pays it.
    }
}

// What a sale or return does to a member: points, referral points, level, stored value,
// cash-back, the spend remainder and the top-up bonus instalments.
#pragma once
#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class Database;
class Row;

// Passes points up the chain of referrers (hy_fsn): each referrer gets the whole part of
// the points divided by jf_jsrjf and the walk goes on while that share is at least the
// divisor. Negative points take points back. A member met twice ends the walk.
void AddReferrerPoints(Database &db, const QString &member, qint64 points);
// hy_ye = whole total spend modulo the money per point, when the remainder is carried.
void UpdateSpendRemainder(Database &db, const QString &member);
// The level whose points range holds the total; "100001" when none does.
QString GetLevelForPoints(Database &db, qint64 total);
// The level the member should have after `added` points; the current level when the
// member's level is not automatic or no range holds the new total.
QString GetMemberLevel(Database &db, const QString &member, qint64 added);

// Member steps of an audited sale (after its total spend was raised): a due monthly
// bonus instalment, points with referral and level, stored value and cash-back, the
// header's pos_sdjf/pos_jfye, the spend remainder. Sets ModeFlag to the points earned.
// Nothing happens for the walk-in member, an empty member code or a member that no
// longer exists.
void ApplySaleMemberEffects(Database &db, const QString &bill);

// For a poster that reads what the member steps of a sale read along with its header and lines:
// the select-list columns of the header's read, `memberSn` giving the SQL of its member code at
// each of its uses (binding it, or naming the header's column), and those of the lines' read (the lines as l, each with
// its goods record as g, by an outer join), which give on every line the points base of all the lines.
QString SaleMemberColumns(const std::function<QString()> &memberSn);
QString SalePointsBaseColumns();
// The points and cash-back a sale gave its member.
struct SalePoints {
    qint64 points;
    double credit;
};
// The member steps of ApplySaleMemberEffects from the header read with SaleMemberColumns (and
// its date as doc_date) and the lines read with SalePointsBaseColumns: the member's total spend
// rises by `spend` in its update, and the points and cash-back are the caller's to write into
// the header's pos_sdjf and pos_jfye. None, with nothing written, where the steps do not apply.
std::optional<SalePoints> ApplySaleMemberEffects(Database &db, const QString &bill, const QString &member,
                                                 const Row &header, const QVector<Row> &lines, double spend);
// The same for an audited sales return: points, cash-back and stored value come back.
void ApplyReturnMemberEffects(Database &db, const QString &bill);

// Pays the due instalments of deferred top-up bonuses (monthly from the 10th, daily) and
// lets lapsed instalments of "paid at a sale" bonuses expire; called after every sign-in.
// One transaction: what is due is read inside it, so two programs signing in at once
// never pay the same instalment twice. Errors are swallowed (nothing is then written).
void GrantMonthlyTopupGifts(Database &db, const QDate &today = QDate::currentDate());

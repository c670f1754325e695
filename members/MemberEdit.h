// Saving the edit of one existing member: personal data, level, discount rule, status,
// expiry and password. The card number, points, total points, stored value, referrer and
// counted services stay as stored.
#pragma once
#include "members/Enrolment.h"

namespace memberedit {

// The first refusal of saving the member (by code) with the edited fields, in the order the
// operator meets them; "" when none. The stored value is the one shown (read-only).
QString refusal(Database &db, const QString &memberSn, const enrolment::MemberInput &in);
// The level the save stores: the chosen one, or with automatic levels the level whose range
// holds the member's total points hy_zjf (else the lowest level, else "0").
QString levelToStore(Database &db, const QString &memberSn, const enrolment::MemberInput &in);
// Writes the member row in one transaction and logs "更新会员信息：" + card number. The
// password changes only when one was typed. Throws PostingRefused on a refusal.
void save(Database &db, const QString &memberSn, const enrolment::MemberInput &in);

} // namespace memberedit

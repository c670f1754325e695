// Enrolment of members: one member with opening points, stored value, counted services and a
// referrer, or a batch of cards with generated numbers. Everything of one enrolment is written
// in one transaction after the payment was taken; the photo follows after the commit.
#pragma once
#include "database/Database.h"
#include "members/StoredValue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace enrolment {

struct MemberInput {
    QString card, name;
    QString ruleSn, levelSn;
    QString password, confirm;
    qint64 points = 0;
    double storedValue = 0;
    bool enabled = true;
    bool hasExpiry = false;
    QDate expiry;
    bool autoLevel = true;
    QString sex = QStringLiteral("男");
    QDate birthday, joinDate;
    QString tele, mobile;
    QStringList details; // hy_email, hy_zjlx, hy_zjhm, hy_dwzy, hy_address, hy_qtxx
    QString note;
    QString referrerSn;
};

// The first refusal of saving one member ("" when none).
QString refusal(Database &db, const MemberInput &in);
// The level of opening points under automatic levels: the first level whose range holds
// them, else the one with the lowest lower bound, "0" without levels.
QString levelForOpeningPoints(Database &db, qint64 points);

struct Result {
    QString memberSn;
    QString depositBillNo; // "" without a deposit
    qint64 depositPoints = 0;
};
// Writes the member, its counted-service lines (the operator's jxc_hycstmp rows), the referral
// award and, with a deposit, its stored-value and cash-journal rows and deposit points, in one
// transaction. Throws PostingRefused on a refusal.
Result enrolMember(Database &db, const MemberInput &in, const storedvalue::Tendered &deposit = {});

struct BatchInput {
    QString prefix, suffix, base, count;
    QString levelSn, ruleSn;
    bool enabled = true;
    double storedValue = 0;
    QString points = QStringLiteral("0");
    QString password, confirm;
    QDate joinDate;
    bool hasExpiry = false;
    QDate expiry;
    bool autoLevel = true;
};
QString batchRefusal(const BatchInput &in);
// The card numbers of the batch, prefix + base + i + suffix.
QStringList batchCards(const BatchInput &in);
// How many of them another member holds.
int batchDuplicates(Database &db, const BatchInput &in);
struct BatchResult {
    int wanted = 0, added = 0, duplicates = 0;
    QString message() const;
};
// Issues the cards that are free, each with its stored value booked, in one transaction.
BatchResult issueBatch(Database &db, const BatchInput &in);

// Counted-service lines being collected (jxc_hycstmp, the operator's own rows).
QString scratchLinesSql();
Params scratchLinesParams();
void clearScratchLines(Database &db);
QString lineRefusal(const QString &goodsSn, bool goodsPicked, double amount, int uses);
void addScratchLine(Database &db, const QString &goodsSn, double amount, int uses, const QString &note);
void changeScratchLine(Database &db, qint64 id, double amount, int uses, const QString &note);
void deleteScratchLine(Database &db, qint64 id);

} // namespace enrolment

// Fixture of the cash and bank tests: operator "admin" with every daily-work right, two
// decimals, the seeded accounts "现金", "工行帐号", "建行帐号" and the handler "默认员工", and
// helpers that key and audit documents as the journal's dialogs do.
#pragma once
#include "TestSupport.h"

#include "finance/CashBank.h"

#include <QDate>

class CashTest : public DbTest {
public:
    void SetUp() override;
    void TearDown() override;
    using DbTest::db; // the cases of the tables reach it too

    // Two days after the database's creation day, D1 before D2.
    static QString day(int n) { return QDate::currentDate().addDays(n * 10).toString(QStringLiteral("yyyy-MM-dd")); }
    QString cashIn(double amount, const QString &date, const QString &account = QStringLiteral("现金"));
    QString cashOut(double amount, const QString &date, const QString &account = QStringLiteral("现金"));
    // The refusal, or "" once saved (the number in *billNo).
    QString transfer(const QString &from, const QString &to, double amount, const QString &date,
                     QString *billNo = nullptr);
    // xj_ljje of the account's audited rows in (date, id) order, joined by ",".
    QString chain(const QString &account);
    double balance(const QString &account);
    qint64 rowOf(const QString &billNo, const QString &account);
    // The rcgl rights of the role (a text of 0/1 by position, 1 first).
    void setRights(const QString &rcgl);
};

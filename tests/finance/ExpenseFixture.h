// Fixture of the expense and income tests: operator "admin" with every daily-work right,
// two decimals, the seeded handler "默认员工", department "默认部门" and accounts "现金",
// "工行帐号", and a later journal row on each account so that re-run balances show.
#pragma once
#include "TestSupport.h"

#include "finance/ExpenseData.h"

class ExpenseTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An entry of the seeded handler and department.
    expenses::Entry entry(double amount, const QString &date, const QString &account = QStringLiteral("现金"),
                          const QString &kind = {}) const;
    QString add(const expenses::Side &side, double amount, const QString &date,
                const QString &account = QStringLiteral("现金"));
    // The running balance of the account's row with the note.
    double balanceOf(const QString &account, const QString &note);
    int journalRows(const QString &billNo);
    // The role's rcgl flags (a text of 0/1 by position, 1 first).
    void setRights(const QString &rcgl);
    QString text(const QString &sql, const Params &params = {}) { return db().text(sql, params); }
};

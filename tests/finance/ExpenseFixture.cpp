// Expense and income test fixture.
#include "ExpenseFixture.h"

#include "common/CashJournal.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

void ExpenseTest::SetUp()
{
    DbTest::SetUp();
    // Clears what an earlier test may have left before the values below are set; done afterwards,
    // it would wipe them again.
    ClearSystemParams();
    ClearSessionGlobals();
    CurAdminName = QStringLiteral("admin");
    CurAdminSn = QStringLiteral("100001");
    CurRoleSn = QStringLiteral("100002");
    AmountDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    AuditOnSave = QStringLiteral("False");
    CurrencySymbol = QStringLiteral("￥");
    // Needs CurRoleSn from above, because the rights are stored in that role's row.
    setRights(QStringLiteral("111111111111"));
    // A later movement on each account: its balance follows every earlier entry.
    for (const char *account : {"现金", "工行帐号"}) {
        CashJournalRow later;
        // Lies after the March dates that the tests use, so an entry audited there comes before
        // this row and shifts its balance.
        later.date = QStringLiteral("2024-06-30");
        later.billNo = QStringLiteral("XJ24063010001");
        later.kind = QStringLiteral("现金收入");
        later.amount = 500;
        later.account = QString::fromUtf8(account);
        later.note = QStringLiteral("later");
        AddCashJournalRow(db(), later);
        // Starting well before the row's date makes its running balance 500, the figure the tests
        // calculate from.
        RecalcAccountBalances(db(), later.account, QStringLiteral("2000-01-01"));
    }
}

void ExpenseTest::TearDown()
{
    // Windows are destroyed before the session values and the database they may rely on.
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

void ExpenseTest::setRights(const QString &rcgl)
{
    // Deleting first keeps a single row per role, so rights can be set again within a test.
    db().exec(QStringLiteral("delete from jxc_role where r_sn = ?"), {CurRoleSn});
    db().insert(QStringLiteral("jxc_role"), {{"r_sn", CurRoleSn}, {"r_name", QStringLiteral("会计")}, {"rcgl", rcgl}});
}

expenses::Entry ExpenseTest::entry(double amount, const QString &date, const QString &account,
                                   const QString &kind) const
{
    expenses::Entry e;
    e.amount = amount;
    e.date = date;
    e.account = account;
    e.kind = kind;
    e.userSn = QStringLiteral("100001");
    e.deptSn = QStringLiteral("100001");
    e.note = QStringLiteral("房租");
    return e;
}

QString ExpenseTest::add(const expenses::Side &side, double amount, const QString &date, const QString &account)
{
    // Uses the side's own text as the kind, so the entry always has one. For another kind, call
    // entry() and addEntry() directly.
    return expenses::addEntry(db(), side, entry(amount, date, account, side.sc), CurAdminName);
}

double ExpenseTest::balanceOf(const QString &account, const QString &note)
{
    // The note picks the row, so it should be unique within the account; "later" finds the row
    // written in SetUp().
    return db().number(QStringLiteral("select xj_ljje from jxc_xjyh where xj_kmmc = ? and xj_note = ?"), {account, note});
}

int ExpenseTest::journalRows(const QString &billNo)
{
    return db().scalar(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {billNo}).toInt();
}

// Cash and bank test fixture.
#include "CashFixture.h"

#include "common/CashJournal.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

void CashTest::SetUp()
{
    // The base set-up comes first because signing in and setRights() both need its database.
    // setRights() stays last: it keys the role row by CurRoleSn, so the operator's role has to be
    // in place by then.
    DbTest::SetUp();
    signInBookkeeper();
    CurrencySymbol = QStringLiteral("￥");
    setRights(QStringLiteral("111111111111"));
}

void CashTest::TearDown()
{
    // Windows go first, while the database, parameters and session values they may still read
    // exist; the base class is torn down last.
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

// Replaces the role row instead of updating it, so a test may call this again to narrow the rights
// without leaving two rows under one r_sn.
void CashTest::setRights(const QString &rcgl)
{
    db().exec(QStringLiteral("delete from jxc_role where r_sn = ?"), {CurRoleSn});
    db().insert(QStringLiteral("jxc_role"), {{"r_sn", CurRoleSn}, {"r_name", QStringLiteral("出纳")}, {"rcgl", rcgl}});
}

namespace {

QString entry(Database &db, finance::CashEntryKind kind, double amount, const QString &date, const QString &account)
{
    finance::CashEntry e;
    e.kind = kind;
    e.account = account;
    e.amount = amount;
    e.handler = QStringLiteral("默认员工");
    e.note = QStringLiteral("测试");
    e.date = date;
    // A non-fatal check: a refused entry marks the test as failed but is still saved, and the
    // caller still gets what SaveCashEntry() returns.
    EXPECT_EQ(finance::CheckCashEntry(e), QString());
    return finance::SaveCashEntry(db, e);
}

} // namespace

QString CashTest::cashIn(double amount, const QString &date, const QString &account)
{
    return entry(db(), finance::CashEntryKind::In, amount, date, account);
}

QString CashTest::cashOut(double amount, const QString &date, const QString &account)
{
    return entry(db(), finance::CashEntryKind::Out, amount, date, account);
}

QString CashTest::transfer(const QString &from, const QString &to, double amount, const QString &date,
                           QString *billNo)
{
    finance::CashTransfer t{from, to, amount, QStringLiteral("默认员工"), QStringLiteral("转存"), date};
    // A refused transfer returns here, before anything is saved, and leaves *billNo as the caller
    // set it.
    QString why = finance::CheckTransfer(db(), t);
    if (!why.isEmpty())
        return why;
    // Saving can report its own refusal through why, so an empty check result alone does not mean
    // success.
    const QString n = finance::SaveTransfer(db(), t, &why);
    if (billNo)
        *billNo = n;
    return why;
}

QString CashTest::chain(const QString &account)
{
    QStringList out;
    for (const Row &r : db().query(QStringLiteral("select xj_ljje from jxc_xjyh where xj_kmmc = ? and xj_chk = '1' "
                                                  "order by xj_rq, id"),
                                   {account}))
        out << r.text(0);
    return out.join(QLatin1Char(','));
}

double CashTest::balance(const QString &account) { return GetAccountBalance(db(), account).toDouble(); }

qint64 CashTest::rowOf(const QString &billNo, const QString &account)
{
    return db().scalar(QStringLiteral("select id from jxc_xjyh where gl_djh = ? and xj_kmmc = ?"), {billNo, account})
        .toLongLong();
}

// Account-document test fixture.
#include "AccountsFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

#include <QDate>

void AccountsTest::SetUp()
{
    // The database has to be open before the inserts, and the sign-in comes before setRights,
    // which files the role under CurRoleSn.
    DbTest::SetUp();
    signInBookkeeper();
    // The seed brings the handler "默认员工" (100001), the default warehouse and supplier 100001.
    db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", QStringLiteral("100002")},
                                             {"hy_bh", QStringLiteral("8001")},
                                             {"hy_name", QStringLiteral("张三丰")},
                                             {"hy_jm", QStringLiteral("ZSF")},
                                             {"hy_status", 1},
                                             {"hl_sn", QStringLiteral("100001")},
                                             {"hy_jf", 0.0},
                                             {"hy_ye", 0.0}});
    // The stored balance starts at a real 0, so a test can compare it without meeting a null.
    db().insert(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", QStringLiteral("100002")},
                                              {"ghs_name", QStringLiteral("华联供货")},
                                              {"ghs_jm", QStringLiteral("HLGH")},
                                              {"ghs_forbid", 0},
                                              {"ghs_lwje", 0.0}});
    setRights(QStringLiteral("11111111111111"));
}

void AccountsTest::TearDown()
{
    // The windows go first, while the database and the session they may use still exist. The
    // globals are cleared next, so that settings changed by one test do not reach the following
    // one, and the base class comes last, in reverse of SetUp.
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

void AccountsTest::setRights(const QString &wlzk)
{
    // Deleting first lets a test call this again after SetUp to narrow the rights, without leaving
    // two rows for one role.
    db().exec(QStringLiteral("delete from jxc_role where r_sn = ?"), {CurRoleSn});
    db().insert(QStringLiteral("jxc_role"), {{"r_sn", CurRoleSn}, {"r_name", QStringLiteral("会计")}, {"wlzk", wlzk}});
}

QString AccountsTest::partnerOf(const DocumentKind &kind) const
{
    // The member and the supplier share this number, so it fits either kind; typeOf supplies the
    // "kh" or "ghs" that keeps their accounts apart.
    return QStringLiteral("100002");
}

QString AccountsTest::typeOf(const DocumentKind &kind) const
{
    return kind.partner == PartnerKind::Member ? QStringLiteral("kh") : QStringLiteral("ghs");
}

QString AccountsTest::save(const DocumentKind &kind, const QString &date, double amount, double roundOff,
                           const QString &account)
{
    accounts::AccountDocInput in;
    in.partnerSn = partnerOf(kind);
    in.partnerName = kind.partner == PartnerKind::Member ? QStringLiteral("张三丰") : QStringLiteral("华联供货");
    in.date = date;
    in.amount = amount;
    in.roundOff = roundOff;
    in.account = account;
    in.handlerSn = QStringLiteral("100001");
    // The blanks at both ends are deliberate: they let a test see how the note is trimmed.
    in.note = QStringLiteral(" 备注 ");
    const auto r = accounts::saveAccountDocument(db(), kind, in);
    // EXPECT is used because ASSERT can't return from a function with a result. After a refusal
    // the test is marked as failed but runs on with whatever number came back.
    EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    return r.billNo;
}

QString AccountsTest::saveAudited(const DocumentKind &kind, const QString &date, double amount, double roundOff)
{
    const QString no = save(kind, date, amount, roundOff);
    EXPECT_TRUE(accounts::auditAccountDocument(db(), kind, no));
    return no;
}

// Each row becomes one string, and ordering by id makes two snapshots comparable with ==. Of the
// suppliers only the number and the balance are taken.
QStringList AccountsTest::bookRows()
{
    QStringList out;
    for (const char *sql :
         {"select * from jxc_ysyfk order by id", "select * from jxc_xjyh order by id",
          "select * from jxc_goodslist order by id", "select * from jxc_ysyfk_dj order by id",
          "select ghs_sn, ghs_lwje from jxc_ghsxx order by id"})
        for (const Row &r : db().query(QString::fromLatin1(sql))) {
            QStringList cells;
            for (const QVariant &v : r.values())
                cells << v.toString();
            // In a text like "select * from jxc_xjyh order by id" the word at index 3 is the table
            // name, which shows in a failure where the differing row belongs.
            out << QString::fromLatin1(sql).section(QLatin1Char(' '), 3, 3) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    return out;
}

void AccountsTest::expectBalancesRecomputed(const QString &partner, const QString &type, const QString &account)
{
    double b = 0;
    for (const Row &r : db().query(QStringLiteral("select k_qcje, k_yfje, k_sfje, k_ljje from jxc_ysyfk "
                                                  "where k_ghskh = ? and k_type = ? order by k_rq, id"),
                                   {partner, type})) {
        // Rebuilds the balance from the amounts alone: 100 due and then 30 paid must have stored
        // 100 and 70. The id breaks ties within a day, so it has to match the order used when the
        // balances were written.
        b += r.num("k_qcje") + r.num("k_yfje") - r.num("k_sfje");
        EXPECT_NEAR(r.num("k_ljje"), b, 1e-9);
    }
    double c = 0;
    // Only rows with xj_chk = '1' enter the account's running sum; others are neither added nor
    // compared.
    for (const Row &r : db().query(QStringLiteral("select xj_je, xj_ljje from jxc_xjyh where xj_kmmc = ? and xj_chk = '1' "
                                                  "order by xj_rq, id"),
                                   {account})) {
        c += r.num("xj_je");
        EXPECT_NEAR(r.num("xj_ljje"), c, 1e-9);
    }
}

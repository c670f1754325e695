// Front-desk test fixture.
#include "FrontDeskFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

#include <QDate>
#include <QDir>
#include <QFile>

// Puts the session and the system settings into a known state before a front-desk test and takes
// them down afterwards. The order matters: the points rule is written before LoadSystemParams
// runs, and the globals are set after it so that loaded values can't replace them.
void FrontDeskTest::SetUp()
{
    DbTest::SetUp();
    ClearSessionGlobals();
    CurAdminName = QStringLiteral("admin");
    CurAdminSn = QStringLiteral("100001");
    CurRoleSn = QStringLiteral("100001");
    db().exec(QStringLiteral("update jxc_jfsz set jf_jfgz = 1, jf_mfje = 10"));
    LoadSystemParams(db(), QDate::currentDate());
    AmountDecimals = 2;
    QtyDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    TotalDecimalsOn = QStringLiteral("False");
    AllowNegativeStock = QStringLiteral("False");
    AllowEditSalePrice = QStringLiteral("True");
    DifferenceBalanceMode = QStringLiteral("1");
    InvoicesOn = QStringLiteral("False");
    DoubleClickSelect = QStringLiteral("False");
    db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                             "('100003', '金卡', 0.9, 0, 0, 0)"));
}

void FrontDeskTest::TearDown()
{
    // Windows go first, while the database and the settings they may use still exist.
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

void FrontDeskTest::addGoods(const QString &sn, double price, double stock, const QString &name)
{
    insertShopGoods(db(), sn, price, stock, name);
}

void FrontDeskTest::addMember(const QString &sn, const QString &card, double stored, const QString &password)
{
    insertShopMember(db(), sn, card, stored, password);
}

void FrontDeskTest::installReceiptTemplates()
{
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    // QFile::copy doesn't overwrite, so a template already in the test home stays as it is.
    for (const char *name : {"posxp.json", "posxp58.json"})
        QFile::copy(sourcePath(QStringLiteral("resources/report/")) + QString::fromLatin1(name),
                    homePath() + QStringLiteral("/report/") + QString::fromLatin1(name));
}

// Checkout test fixture.
#include "PosFixture.h"

#include "common/BillNo.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

#include <QDate>

// Gives each checkout test a small shop and takes it down again. Setup builds on the database
// fixture, signs in a user, loads the system parameters, overrides the settings the tests count on
// and adds goods and a member; teardown clears windows, parameters and session globals before the
// database fixture closes. The two sale builders return an unsaved sale head that a test passes on
// to the pos functions.
void PosTest::SetUp()
{
    DbTest::SetUp();
    ClearSessionGlobals();
    CurAdminName = QStringLiteral("admin");
    CurAdminSn = QStringLiteral("100001");
    CurRoleSn = QStringLiteral("100001");
    db().exec(QStringLiteral("update jxc_jfsz set jf_jfgz = 1, jf_mfje = 10"));
    LoadSystemParams(db(), QDate::currentDate());
    // Set after the load, so these values stand whatever LoadSystemParams put in the same globals.
    AmountDecimals = 2;
    QtyDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    TotalDecimalsOn = QStringLiteral("False");
    AllowNegativeStock = QStringLiteral("False");
    ScanAccumulate = QStringLiteral("False");
    PosPayDecimals = QStringLiteral("2");
    db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                             "('100003', '金卡', 0.9, 0, 0, 0)"));
    insertShopGoods(db(), QStringLiteral("G1"), 50, 10, QStringLiteral("纯棉毛巾"));
    insertShopGoods(db(), QStringLiteral("G2"), 12, 20, QStringLiteral("牙刷"));
    db().exec(QStringLiteral("update jxc_goods set g_sptm = '6901234567890' where g_sn = 'G1'"));
    insertShopMember(db(), QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
}

void PosTest::TearDown()
{
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

pos::Sale PosTest::walkInSale()
{
    return {.saleNo = GetNextBillNo(db(), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS")),
            .warehouseSn = QStringLiteral("100001"),
            .memberSn = QStringLiteral("100001"),
            .levelSn = QStringLiteral("100001"),
            .levelRate = QStringLiteral("1")};
}

pos::Sale PosTest::memberSale()
{
    // Built on the walk-in sale, so it draws a bill number and keeps the warehouse; member, level
    // and rate are replaced.
    pos::Sale s = walkInSale();
    s.memberSn = QStringLiteral("200001");
    s.levelSn = QStringLiteral("100003");
    s.levelRate = QStringLiteral("0.9");
    return s;
}

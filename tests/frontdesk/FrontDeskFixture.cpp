// Front-desk test fixture.
#include "FrontDeskFixture.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"

#include <QDate>
#include <QDir>
#include <QFile>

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
    WindowRegistry::destroyInstances();
    WindowRegistry::clear();
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

void FrontDeskTest::addGoods(const QString &sn, double price, double stock, const QString &name)
{
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                              {QStringLiteral("g_name"), name},
                                              {QStringLiteral("g_jm"), QStringLiteral("MJ")},
                                              {QStringLiteral("dw_name"), QStringLiteral("条")},
                                              {QStringLiteral("gc_sn"), QStringLiteral("1001")},
                                              {QStringLiteral("g_sj"), price},
                                              {QStringLiteral("g_lsj"), price},
                                              {QStringLiteral("g_jj"), price / 5},
                                              {QStringLiteral("g_pjjj"), price / 5},
                                              {QStringLiteral("g_kc"), stock},
                                              {QStringLiteral("g_jy"), 0},
                                              {QStringLiteral("g_xspl"), 0}});
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                             {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("kc_sl"), stock},
                                             {QStringLiteral("kc_zsl"), stock},
                                             {QStringLiteral("kc_cbj"), price / 5},
                                             {QStringLiteral("kc_xssl"), 0}});
}

void FrontDeskTest::addMember(const QString &sn, const QString &card, double stored, const QString &password)
{
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                             {QStringLiteral("hy_bh"), card},
                                             {QStringLiteral("hy_name"), QStringLiteral("王芳")},
                                             {QStringLiteral("hy_jm"), QStringLiteral("WF")},
                                             {QStringLiteral("hy_status"), 1},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100003")},
                                             {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("hy_mm"), password},
                                             {QStringLiteral("hy_jf"), 0},
                                             {QStringLiteral("hy_zjf"), 0},
                                             {QStringLiteral("hy_zhje"), stored},
                                             {QStringLiteral("hy_ye"), 0},
                                             {QStringLiteral("hy_zje"), 0},
                                             {QStringLiteral("hy_sj"), 0},
                                             {QStringLiteral("hy_cs"), 0},
                                             {QStringLiteral("hy_mobile"), QStringLiteral("13900001111")},
                                             {QStringLiteral("hy_jrrq"), QStringLiteral("2026-01-02")}});
}

void FrontDeskTest::installReceiptTemplates()
{
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    for (const char *name : {"posxp.json", "posxp58.json"})
        QFile::copy(sourcePath(QStringLiteral("resources/report/")) + QString::fromLatin1(name),
                    homePath() + QStringLiteral("/report/") + QString::fromLatin1(name));
}

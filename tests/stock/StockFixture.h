// A fresh database with a signed-in administrator, a second warehouse and goods helpers
// for the stock control tests.
#pragma once
#include "TestSupport.h"

#include "common/OpeningStock.h"
#include "common/Session.h"
#include "common/SystemParams.h"

#include <QDate>

// Seeds the database through its helpers and reads stock back for the tests built on it. SetUp
// prepares the base database first, then the session globals, the extra warehouse and the system
// parameters. addGoods writes a goods row whose total g_kc is 0; addStock and addOpening then
// write stock for one warehouse and raise that total, so a goods has to be added before its stock.
// stockOf reads the warehouse rows in jxc_kcsp, not the total kept in jxc_goods.
class StockTest : public DbTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the inserts and the parameter load below go through db().
        DbTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // ck_default is 0, so adding this warehouse does not bring in another default one.
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号仓库")},
                                                 {QStringLiteral("ck_asn"), QString()},
                                                 {QStringLiteral("ck_default"), 0},
                                                 {QStringLiteral("ck_pos"), 0}});
        LoadSystemParams(db(), QDate::currentDate());
    }

    // The one average fills g_jj, g_scjj and g_pjjj alike, so a test that needs these prices to
    // differ has to update the row afterwards.
    void addGoods(const QString &sn, const QString &name, double average, double salePrice,
                  const QString &category = QStringLiteral("1000"))
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_jm"), QString()},
                                                  {QStringLiteral("g_sptm"), QString()},
                                                  {QStringLiteral("gc_sn"), category},
                                                  {QStringLiteral("gc_cid"), 2},
                                                  {QStringLiteral("dw_name"), QStringLiteral("件")},
                                                  {QStringLiteral("gg_name"), QString()},
                                                  {QStringLiteral("color_name"), QString()},
                                                  {QStringLiteral("g_jj"), average},
                                                  {QStringLiteral("g_sj"), salePrice},
                                                  {QStringLiteral("g_scjj"), average},
                                                  {QStringLiteral("g_pjjj"), average},
                                                  {QStringLiteral("g_kc"), 0},
                                                  {QStringLiteral("g_cgpl"), 0},
                                                  {QStringLiteral("g_xspl"), 0},
                                                  {QStringLiteral("g_jy"), 0},
                                                  {QStringLiteral("g_zhxs"), 1},
                                                  {QStringLiteral("g_zdkc"), 0},
                                                  {QStringLiteral("ghs_sn"), QStringLiteral("100001")}});
    }
    // Inserts a new row on each call and merges nothing, so two calls for the same goods and
    // warehouse leave two rows. qty goes to kc_sl and book to kc_zsl, which lets a test set them
    // apart.
    void addStock(const QString &goods, const QString &warehouse, double qty, double cost, double book)
    {
        db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), goods},
                                                 {QStringLiteral("ck_sn"), warehouse},
                                                 {QStringLiteral("kc_sl"), qty},
                                                 {QStringLiteral("kc_zsl"), book},
                                                 {QStringLiteral("kc_cbj"), cost},
                                                 {QStringLiteral("kc_xssl"), 0},
                                                 {QStringLiteral("kc_zcb"), 0}});
        // Only qty counts towards the total, not book: stock of 10 and then 7 leaves g_kc at 17. A
        // goods code without a row in jxc_goods matches nothing here, and the stock row stays
        // without a total.
        db().exec(QStringLiteral("update jxc_goods set g_kc = coalesce(g_kc, 0) + ? where g_sn = ?"), {qty, goods});
    }
    // Opening stock with its ledger row, counted into the goods' total stock.
    void addOpening(const QString &goods, const QString &warehouse, double qty, double price)
    {
        OpeningEntry e;
        e.goodsSn = goods;
        e.warehouseSn = warehouse;
        // The entry carries the warehouse's name as well as its code, so the name is looked up to
        // match the stored one.
        e.warehouseName = db().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"), {warehouse});
        e.qty = qty;
        e.price = price;
        WriteOpeningStock(db(), e);
        db().exec(QStringLiteral("update jxc_goods set g_kc = coalesce(g_kc, 0) + ? where g_sn = ?"), {qty, goods});
    }
    // Sums over the rows, because a goods may have several in one warehouse; with no row at all,
    // coalesce makes the answer 0. The column is joined into the statement as text and cannot be
    // bound, so it has to be the name of a jxc_kcsp column.
    double stockOf(const QString &goods, const QString &warehouse, const char *column = "kc_sl")
    {
        return db().number(QStringLiteral("select coalesce(sum(") + QLatin1String(column)
                               + QStringLiteral("), 0) from jxc_kcsp where g_sn = ? and ck_sn = ?"),
                           {goods, warehouse});
    }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
};

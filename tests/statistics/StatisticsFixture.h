// A fresh database with a signed-in administrator, a second warehouse "二号仓库" (100002),
// two decimals everywhere, and helpers that write goods and ledger rows as postings leave them.
#pragma once
#include "TestSupport.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"

#include <QDate>

// Puts a small shop's data straight into the tables, so that a statistics test can set each stored
// figure itself instead of going through a posting. SetUp builds the base database first, then the
// session globals and the parameters, and TearDown undoes this in reverse. A test adds its goods,
// then calls ledger once for each movement. The balances in stock and average are taken as given
// and not worked out from earlier rows, so the caller must keep them consistent. The order of the
// calls matters too, because the reports break ties within a day by row id.
class StatisticsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class comes first because the insert and the parameter load below need its
        // database.
        DbTest::SetUp();
        // Session values are process globals, so whatever an earlier test left is cleared before
        // the administrator is set.
        ClearSessionGlobals();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // ck_asn starts empty, so a test of operator binding has to call bindWarehouse first.
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号仓库")},
                                                 {QStringLiteral("ck_asn"), QString()},
                                                 {QStringLiteral("ck_default"), 0},
                                                 {QStringLiteral("ck_pos"), 0}});
        LoadSystemParams(db(), QDate(2024, 3, 31));
        // Set after LoadSystemParams, so that these two decimals hold whatever the load put there.
        AmountDecimals = 2;
        QtyDecimals = 2;
        TotalDecimals = QStringLiteral("2");
    }
    void TearDown() override
    {
        // Cleared here as well, so that the signed-in administrator does not leak into a test that
        // uses another fixture.
        ClearSessionGlobals();
        DbTest::TearDown();
    }

    // g_jm and gg_name stay empty, so a text filter can find these goods by code or name only.
    void addGoods(const QString &sn, const QString &name, const QString &category = QStringLiteral("1000"),
                  double average = 0, bool fixedCost = false, double purchasePrice = 0)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_jm"), QString()},
                                                  {QStringLiteral("gc_sn"), category},
                                                  {QStringLiteral("dw_name"), QStringLiteral("支")},
                                                  {QStringLiteral("gg_name"), QString()},
                                                  {QStringLiteral("color_name"), QString()},
                                                  {QStringLiteral("g_jj"), purchasePrice},
                                                  {QStringLiteral("g_pjjj"), average},
                                                  {QStringLiteral("g_gdcbj"), fixedCost ? 1 : 0}});
    }
    // Replaces the whole operator list. Each code in it must end with a comma, as in "100001,",
    // because the binding filter looks for the code together with its comma.
    void bindWarehouse(const QString &warehouse, const QString &operators)
    {
        db().exec(QStringLiteral("update jxc_ckxx set ck_asn = ? where ck_sn = ?"), {operators, warehouse});
    }

    // One ledger row; its number is the flag's prefix, the date and a counter.
    struct Entry {
        // Designated initializers must follow this order of declaration, so a new field has to be
        // placed where the existing calls still compile. Fields left out keep their defaults: the
        // goods 10000001 in warehouse 100001, with zero figures.
        QString flag;
        QString date;
        QString goods = QStringLiteral("10000001");
        QString warehouse = QStringLiteral("100001");
        double qty = 0, price = 0, amount = 0, gross = 0, cost = 0, totalCost = 0, stock = 0, average = 0;
        QString billNo;
    };
    // Writes the row as given and returns what the insert returns, which
    // saleBeforeBackDatedPurchase hands on as the row's identity.
    qint64 ledger(const Entry &e)
    {
        // The first row of a test with flag cj and date 2024-02-10 gets CJ24021010001. The date is
        // copied because remove works in place, and mid(2, 6) drops the century and any time of
        // day.
        const QString number = e.billNo.isEmpty()
                                   ? e.flag.toUpper() + QString(e.date).remove(QLatin1Char('-')).mid(2, 6)
                                         + QString::number(10001 + m_count)
                                   : e.billNo;
        // Counts rows with a given number too, so generated numbers may skip but do not repeat
        // within a test.
        ++m_count;
        const QString warehouseName =
            db().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"), {e.warehouse});
        // Only the profit and the stock value are derived here: gross less totalCost, and stock
        // times average, so 12 at 10 is stored as 120.
        return db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), e.flag},
                                                             {QStringLiteral("gl_djh"), number},
                                                             {QStringLiteral("gl_kdrq"), e.date},
                                                             {QStringLiteral("g_sn"), e.goods},
                                                             {QStringLiteral("ck_sn"), e.warehouse},
                                                             {QStringLiteral("ck_name"), warehouseName},
                                                             {QStringLiteral("gl_sl"), e.qty},
                                                             {QStringLiteral("gl_dj"), e.price},
                                                             {QStringLiteral("gl_je"), e.amount},
                                                             {QStringLiteral("gl_zje"), e.gross},
                                                             {QStringLiteral("gl_cbj"), e.cost},
                                                             {QStringLiteral("gl_zcb"), e.totalCost},
                                                             {QStringLiteral("gl_lr"), e.gross - e.totalCost},
                                                             {QStringLiteral("gl_kc"), e.stock},
                                                             {QStringLiteral("gl_pjjj"), e.average},
                                                             {QStringLiteral("gl_kczje"), e.stock * e.average},
                                                             {QStringLiteral("gl_sqsl"), 0},
                                                             {QStringLiteral("gl_sqje"), 0},
                                                             {QStringLiteral("a_name"), CurAdminName}});
    }
    int m_count = 0;

    // Pencils: 10 bought at 10 in February; in March 5 more at 10 and 3 sold at 15 at the
    // given cost each.
    void pencilsBoughtAndSold(double saleCost)
    {
        // The goods 10000001 must have been added by the caller. The balance runs 10, 15, 12.
        ledger({.flag = "cj",
                .date = QStringLiteral("2024-02-10"),
                .qty = 10,
                .price = 10,
                .amount = 100,
                .gross = 100,
                .stock = 10,
                .average = 10});
        ledger({.flag = "cj",
                .date = QStringLiteral("2024-03-05"),
                .qty = 5,
                .price = 10,
                .amount = 50,
                .gross = 50,
                .stock = 15,
                .average = 10});
        // Stock and average stay at 12 and 10 whatever saleCost is. At a cost of 8 the movements
        // give 100 + 50 - 24 = 126 against a stored 120, so a cost other than 10 produces a
        // difference of value.
        ledger({.flag = "xs",
                .date = QStringLiteral("2024-03-10"),
                .qty = 3,
                .price = 15,
                .amount = 45,
                .gross = 45,
                .cost = saleCost,
                .totalCost = 3 * saleCost,
                .stock = 12,
                .average = 10});
    }
    // 10 pencils bought at 10 on 1 March; 2 sold at 15 on the 10th at that cost (line
    // XS2403100001); then 10 at 16 keyed with the date of the 5th, after which the average
    // before the sale is 13. Returns the sale's ledger row.
    qint64 saleBeforeBackDatedPurchase()
    {
        // The balances are those after the late purchase, in date order: (10 * 10 + 10 * 16) / 20
        // = 13.
        ledger({.flag = "cj",
                .date = QStringLiteral("2024-03-01"),
                .qty = 10,
                .price = 10,
                .amount = 100,
                .gross = 100,
                .stock = 10,
                .average = 10});
        // The sale keeps its old cost of 10 beside the new average of 13, which is the mismatch
        // this helper sets up.
        const qint64 sale = ledger({.flag = "xs",
                                    .date = QStringLiteral("2024-03-10"),
                                    .qty = 2,
                                    .price = 15,
                                    .amount = 30,
                                    .gross = 30,
                                    .cost = 10,
                                    .totalCost = 20,
                                    .stock = 18,
                                    .average = 13,
                                    .billNo = QStringLiteral("XS2403100001")});
        // Posted last, so its id is higher than the sale's although its date is earlier.
        ledger({.flag = "cj",
                .date = QStringLiteral("2024-03-05"),
                .qty = 10,
                .price = 16,
                .amount = 160,
                .gross = 160,
                .stock = 20,
                .average = 13});
        // The sale's own line carries the same bill number, goods and cost as the ledger row,
        // which is why the number is fixed above and not generated.
        db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS2403100001")},
                                                   {QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                                   {QStringLiteral("ls_sl"), 2},
                                                   {QStringLiteral("ls_cbj"), 10},
                                                   {QStringLiteral("ls_zcb"), 20}});
        return sale;
    }
};

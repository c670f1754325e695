// A fresh database with a signed-in administrator, a wholesale member with a card balance,
// and three goods in stock in the seeded warehouse, for the sales slip tests.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "sales/SalesSlip.h"

#include <QDate>

// Puts the global settings and the base rows in a known state, then gives tests short ways to key
// lines, build a header and read back stock, member figures and log notes. A slip is made by
// drawing a number, keying its lines under it, and saving it with a header of the same number. The
// helpers share member 200001 and warehouse 100001, so what a slip changes is what the readers
// look at.
class SalesTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since everything below needs db().
        DbTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // Loading comes before the assignments below; done later, it could replace them with
        // loaded values.
        LoadSystemParams(db(), QDate::currentDate());
        // The settings the tests start from; each test changes what it is about.
        AllowNegativeStock = QStringLiteral("False");
        ScanAccumulate = QStringLiteral("0");
        AuditOnSave = QStringLiteral("0");
        DifferenceBalanceMode = QStringLiteral("1");
        SalePaidDefault = QStringLiteral("0");
        WarnLowPrepayment = QStringLiteral("0");
        // Switches are held as text, some as True/False and others as 0/1, so a test that flips
        // one should keep the form used here.
        GoodsIssueOn = QStringLiteral("False");
        TotalDecimalsOn = QStringLiteral("False");
        MinSaleDiscount = QStringLiteral("0");
        DefaultTaxRate = QStringLiteral("0");
        SalePriceSource = QStringLiteral("0");
        MoneyPerPoint = QStringLiteral("10"); // one point per 10 spent
        MemberDiscount = 1;                   // as the choice of a customer without a level rate leaves it
        PointsRule = QStringLiteral("1");
        // The hl_sn here must match the level given to addMember below. The 0.9 doesn't enter the
        // amounts that key() computes, since key() takes its price as given.
        db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) "
                                 "values ('100003', '批发客户', 0.9, 0, 999999, 1)"));
        addMember(QStringLiteral("200001"), QStringLiteral("张三"), QStringLiteral("100003"), 50);
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("6901"), 10, 100, 6);
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("6902"), 4, 100, 2.5);
        // The one goods without a stock row, for cases where the goods exists but the warehouse
        // has no entry for it.
        addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"), QStringLiteral("6903"), 5, 0, 3, false);
    }

    void TearDown() override
    {
        // These globals outlive the test object, so values left set would carry over into the next
        // test in the same process.
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }

    // Points and totals start at 0, so later readings show just what the test added. The sn is
    // also stored as hy_bh, and the short code and mobile are the same for every member added
    // here.
    void addMember(const QString &sn, const QString &name, const QString &level, double card)
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), sn},
                                                 {QStringLiteral("hy_name"), name},
                                                 {QStringLiteral("hy_jm"), QStringLiteral("ZS")},
                                                 {QStringLiteral("hl_sn"), level},
                                                 {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("hy_status"), 1},
                                                 {QStringLiteral("hy_zhje"), card},
                                                 {QStringLiteral("hy_jf"), 0},
                                                 {QStringLiteral("hy_zjf"), 0},
                                                 {QStringLiteral("hy_zje"), 0},
                                                 {QStringLiteral("hy_mobile"), QStringLiteral("13800000000")}});
    }

    // A goods at sale price `price` with `stock` pieces at cost `cost` in warehouse 100001
    // (no stock row at all when `stockRow` is false).
    void addGoods(const QString &sn, const QString &name, const QString &barcode, double price, double stock,
                  double cost, bool stockRow = true)
    {
        // The two sale prices differ on purpose of the factor: price 10 stores g_sj 10 and g_lsj
        // 12, so a mix-up shows in the amounts. The cost goes into both g_jj and g_pjjj. g_kc
        // takes the stock figure even when no warehouse row is written.
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_sptm"), barcode},
                                                  {QStringLiteral("gc_sn"), QStringLiteral("1000")},
                                                  {QStringLiteral("dw_name"), QStringLiteral("件")},
                                                  {QStringLiteral("g_sj"), price},
                                                  {QStringLiteral("g_lsj"), price * 1.2},
                                                  {QStringLiteral("g_jj"), cost},
                                                  {QStringLiteral("g_pjjj"), cost},
                                                  {QStringLiteral("g_kc"), stock},
                                                  {QStringLiteral("g_xspl"), 0},
                                                  {QStringLiteral("g_jy"), 0},
                                                  {QStringLiteral("g_dzll"), 1},
                                                  {QStringLiteral("g_gdcbj"), 0},
                                                  {QStringLiteral("g_tjsp"), 0}});
        // Both quantities start equal, so a test can see which of them an operation moves.
        if (stockRow)
            db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                     {QStringLiteral("kc_sl"), stock},
                                                     {QStringLiteral("kc_zsl"), stock},
                                                     {QStringLiteral("kc_cbj"), cost},
                                                     {QStringLiteral("kc_xssl"), 0}});
    }

    // Calls currentSlipSettings() anew each time, so a test has to change a global before calling
    // this.
    sales::SlipSettings settings() const { return sales::currentSlipSettings(); }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    // Keep the result in a variable: the lines and the header are tied together by this one
    // number.
    QString newNumber() { return documents::numberOverHeaders(db(), SalesSlipKind(), today()); }

    // A line keyed by the operator: q pieces at price p, cost c, no tax or discount.
    qint64 key(const QString &number, const QString &goods, double q, double p, double c = 0,
               const QString &operatorName = QStringLiteral("admin"))
    {
        // Without tax or discount the paired prices and amounts are equal. Three pieces at 4 with
        // cost 2.5 give je and zje 12 and zcb 7.5. The cost defaults to 0, so pass it where cost
        // or profit matters.
        sales::SaleLine l;
        l.dj = l.taxdj = p;
        l.sl = l.cksl = q;
        l.je = l.zje = q * p;
        l.cbj = c;
        l.zcb = q * c;
        return sales::insertLine(db(), number, goods, l, operatorName);
    }

    // Nothing is computed from the lines here: the caller passes a received amount that fits them,
    // such as 32 for lines of 20 and 12. With settlement 1 the unpaid rest goes on account. The
    // names are typed in beside their numbers, so they must agree with the rows that SetUp adds.
    sales::SlipHeader header(const QString &number, double received, int settlement = 0)
    {
        sales::SlipHeader h;
        h.number = number;
        h.customerSn = QStringLiteral("200001");
        h.customerText = QStringLiteral("张三");
        h.warehouseSn = QStringLiteral("100001");
        h.warehouseText = QStringLiteral("主仓库");
        h.handlerSn = QStringLiteral("100001");
        h.handlerText = QStringLiteral("默认员工");
        h.date = today();
        h.received = received;
        h.settlement = settlement;
        h.account = QStringLiteral("现金");
        return h;
    }

    double value(const QString &sql, const Params &params = {}) { return db().number(sql, params); }
    // A missing row reads as 0 through coalesce, so 0 alone doesn't tell an empty stock from no
    // stock row. The column is joined into the text because a bound parameter can't stand for a
    // column name.
    double stock(const QString &goods, const char *column = "kc_sl")
    {
        return value(QStringLiteral("select coalesce(sum(") + QLatin1String(column)
                         + QStringLiteral("), 0) from jxc_kcsp where g_sn = ? and ck_sn = '100001'"),
                     {goods});
    }
    // Reads the fixture's own member only; another one added by a test needs value() with its own
    // query.
    double member(const char *column)
    {
        return value(QStringLiteral("select ") + QLatin1String(column)
                     + QStringLiteral(" from jxc_hyxx where hy_sn = '200001'"));
    }
    // Oldest first, so the last entry is the newest. The whole log is returned, not just one
    // slip's notes.
    QStringList logTexts()
    {
        QStringList l;
        for (const auto &r : db().query(QStringLiteral("select log_note from jxc_log order by id")))
            l << r.text(0);
        return l;
    }
};

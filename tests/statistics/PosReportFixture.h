// The counter-sale reports' shop: the statistics fixture with two goods in stock, a member of
// the level "金卡", the cashiers "王" and "王芳", and sales written as the till, the front desk
// and a wholesale slip write them, each moved to a given date and time.
#pragma once
#include "StatisticsFixture.h"

#include "common/BillNo.h"
#include "common/CounterSaleHeader.h"
#include "pos/PosReturn.h"
#include "pos/PosSale.h"
#include "statistics/PosReports.h"

#include <initializer_list>

class PosReportTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        AllowNegativeStock = QStringLiteral("False");
        ScanAccumulate = QStringLiteral("True");
        PosPayDecimals = QStringLiteral("2");
        TotalDecimalsOn = QStringLiteral("False");
        RightSeeCost = true;
        RightSeeSalePrice = true;
        db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                                 "('100003', '金卡', 1, 0, 0, 0)"));
        insertShopGoods(db(), QStringLiteral("G1"), 50, 100, QStringLiteral("纯棉毛巾"));
        insertShopGoods(db(), QStringLiteral("G2"), 12, 100, QStringLiteral("牙刷"));
        insertShopMember(db(), QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
        db().exec(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_pos, a_pwd, a_jyt) values "
                                 "('100002', '王', '100001', 1, '', 0), ('100003', '王芳', '100001', 1, '', 0)"));
    }

    // A counter sale of the till by the cashier: one scan per piece, paid in cash, stamped `at`.
    QString posSale(const QString &cashier, const QString &member, std::initializer_list<const char *> scans,
                    const QString &at)
    {
        const QString keep = CurAdminName;
        CurAdminName = cashier;
        pos::Sale s{.saleNo = GetNextBillNo(db(), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"),
                                            QStringLiteral("XS")),
                    .warehouseSn = QStringLiteral("100001"),
                    .memberSn = member,
                    .levelSn = member == QLatin1String("100001") ? QStringLiteral("100001") : QStringLiteral("100003"),
                    .levelRate = QStringLiteral("1")};
        for (const char *g : scans)
            pos::addGoods(db(), s, QLatin1String(g));
        const double due = pos::amountDue(pos::refreshTotals(db(), s).amount, QStringLiteral("2")).toDouble();
        pos::saveSale(db(), s, {.due = due, .split = {.cash = due}, .handlerSn = QStringLiteral("100001")});
        CurAdminName = keep;
        stamp(s.saleNo, at);
        return s.saleNo;
    }
    // The returned quantity of the sale's first line, booked at the till by the cashier.
    QString posReturn(const QString &cashier, const QString &saleNo, double qty, const QString &at)
    {
        const QString keep = CurAdminName;
        CurAdminName = cashier;
        const pos::ReturnLoad load = pos::loadSaleForReturn(db(), saleNo, GetNextSalesReturnNo(db()));
        EXPECT_TRUE(load.refusal.isEmpty()) << load.refusal.toStdString();
        const qint64 line = qint64(
            db().number(QStringLiteral("select min(id) from jxc_xsthsp where gl_djh = ?"), {load.returnNo}));
        EXPECT_EQ(pos::setReturnQty(db(), line, qty), QString());
        const double refund = pos::returnTotal(db(), load.returnNo);
        const QString no = pos::saveReturn(
            db(), {.returnNo = load.returnNo, .sale = load.sale, .refund = refund, .split = {.cash = refund}});
        CurAdminName = keep;
        db().exec(QStringLiteral("update jxc_goodslist set gl_kdrq = ? where gl_djh = ?"), {at, no});
        return no;
    }
    // A header and one line as the front desk ("qtxs") or a saved, unaudited wholesale slip
    // ("pf") leave them, without a posting.
    QString otherSale(const QString &origin, const QString &cashier, const QString &goods, double qty, double price,
                      const QString &at)
    {
        const QString no =
            GetNextBillNo(db(), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        const QString keep = CurAdminName;
        CurAdminName = cashier;
        WriteCounterSaleHeader(db(), {.billNo = no,
                                      .memberSn = QStringLiteral("200001"),
                                      .warehouseSn = QStringLiteral("100001"),
                                      .handlerSn = QStringLiteral("100001"),
                                      .origin = origin,
                                      .due = qty * price,
                                      .paid = qty * price,
                                      .split = {.cash = qty * price}});
        CurAdminName = keep;
        db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), no},
                                                   {QStringLiteral("g_sn"), goods},
                                                   {QStringLiteral("ls_dj"), price},
                                                   {QStringLiteral("ls_sl"), qty},
                                                   {QStringLiteral("ls_zje"), qty * price},
                                                   {QStringLiteral("ls_dzl"), 1},
                                                   {QStringLiteral("ls_cbj"), price / 5},
                                                   {QStringLiteral("ls_zcb"), qty * price / 5},
                                                   {QStringLiteral("a_name"), cashier},
                                                   {QStringLiteral("t_zp"), QString()}});
        if (origin == QLatin1String("pf"))
            db().exec(QStringLiteral("update jxc_lsxsd set ls_status = 0, ls_checker = '' where gl_djh = ?"), {no});
        stamp(no, at);
        return no;
    }
    void stamp(const QString &no, const QString &at)
    {
        db().exec(QStringLiteral("update jxc_lsxsd set ls_xsrq = ? where gl_djh = ?"), {at, no});
        db().exec(QStringLiteral("update jxc_goodslist set gl_kdrq = ? where gl_djh = ?"), {at, no});
    }

    // The three origins of one March: a counter sale of 王芳 (two towels and a toothbrush for
    // the member), a front-desk sale of 王芳 (one towel) and a wholesale slip of 王 (five
    // toothbrushes) still waiting for its audit.
    struct ThreeOrigins {
        QString pos, frontDesk, wholesale;
    };
    ThreeOrigins threeOrigins()
    {
        return {posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1", "G1", "G2"},
                        QStringLiteral("2024-03-10 10:00:00")),
                otherSale(QStringLiteral("qtxs"), QStringLiteral("王芳"), QStringLiteral("G1"), 1, 50,
                          QStringLiteral("2024-03-11 11:00:00")),
                otherSale(QStringLiteral("pf"), QStringLiteral("王"), QStringLiteral("G2"), 5, 12,
                          QStringLiteral("2024-03-12 12:00:00"))};
    }

    posreports::PosFilter march() const
    {
        posreports::PosFilter f;
        f.from = QStringLiteral("2024-03-01");
        f.to = QStringLiteral("2024-03-31 23:59:59");
        return f;
    }
    // March with one change of the filter.
    template <class Change> posreports::PosFilter marchWith(Change change) const
    {
        posreports::PosFilter f = march();
        change(f);
        return f;
    }
    // A month without sales.
    posreports::PosFilter may() const
    {
        posreports::PosFilter f;
        f.from = QStringLiteral("2024-05-01");
        f.to = QStringLiteral("2024-05-31 23:59:59");
        return f;
    }
    // A filter of a table of cases and the rows it gives.
    struct FilterCase {
        const char *name;
        posreports::PosFilter f;
        int rows;
    };
    Rows run(QString (*statement)(const posreports::PosFilter &, Params &), const posreports::PosFilter &f)
    {
        Params params;
        const QString sql = statement(f, params);
        return db().query(sql, params);
    }
    static QStringList texts(const Rows &rows, const char *field)
    {
        QStringList out;
        for (const Row &r : rows)
            out << r.text(QLatin1String(field));
        return out;
    }
    static double sum(const Rows &rows, const char *field)
    {
        double s = 0;
        for (const Row &r : rows)
            s += r.num(QLatin1String(field));
        return s;
    }
};

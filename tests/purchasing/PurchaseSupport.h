// A fresh database with a signed-in administrator, three goods and the seeded supplier,
// warehouse and handler, for the purchase receipt tests.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "purchasing/PurchaseReceipt.h"

#include <QDate>

// Session and system parameters are globals, so SetUp fills them anew for each test. Tests change
// a parameter afterwards and then ask for the settings again; the helpers below work with
// supplier, warehouse and handler 100001 unless the caller alters the result.
class PurchaseTest : public DbTest {
protected:
    void SetUp() override
    {
        // Must come first, as everything after it works on db().
        DbTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        // Loads the parameters before the test body runs, so that a value a test assigns is not
        // overwritten.
        LoadSystemParams(db(), QDate::currentDate());
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("6901"), 8);
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("6902"), 2.5);
        addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"), QStringLiteral("6903"), 4);
    }

    // Stock g_kc and the counter g_cgpl start at 0, so whatever a test finds there comes from its
    // own documents. All purchase prices start at the given price and the sale price at one and a
    // half times that, 8 giving 12.
    void addGoods(const QString &sn, const QString &name, const QString &barcode, double price, bool disabled = false)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("g_jm"), QString()},
                                                  {QStringLiteral("g_sptm"), barcode},
                                                  {QStringLiteral("gc_sn"), QStringLiteral("1000")},
                                                  {QStringLiteral("gc_cid"), 2},
                                                  {QStringLiteral("dw_name"), QStringLiteral("件")},
                                                  {QStringLiteral("gg_name"), QString()},
                                                  {QStringLiteral("color_name"), QString()},
                                                  {QStringLiteral("g_jj"), price},
                                                  {QStringLiteral("g_sj"), price * 1.5},
                                                  {QStringLiteral("g_scjj"), price},
                                                  {QStringLiteral("g_pjjj"), price},
                                                  {QStringLiteral("g_kc"), 0},
                                                  {QStringLiteral("g_cgpl"), 0},
                                                  {QStringLiteral("g_xspl"), 0},
                                                  {QStringLiteral("g_jy"), disabled ? 1 : 0},
                                                  {QStringLiteral("g_zhxs"), 1},
                                                  {QStringLiteral("ghs_sn"), QStringLiteral("100001")}});
    }

    // Built anew on each call, so a parameter changed in the middle of a test shows in the next
    // call but not in a copy taken earlier.
    purchasing::ReceiptSettings settings() const { return purchasing::currentReceiptSettings(); }

    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    QString newNumber() { return documents::numberOverHeaders(db(), PurchaseReceiptKind(), today()); }

    // A line keyed under the number: quantity q at price p.
    qint64 key(const QString &billNo, const QString &goods, double q, double p)
    {
        purchasing::LineValues v;
        v.dj = v.taxdj = p;
        v.sl = q;
        v.je = v.zje = q * p;
        v.rksl = q;
        return purchasing::insertLine(db(), billNo, goods, v, settings());
    }

    // Only builds the header and writes nothing, so a test can change fields such as the supplier
    // before saving. The paid amount is taken as given and not compared with the lines.
    purchasing::ReceiptHeader header(const QString &billNo, double paid, int settlement = 0)
    {
        purchasing::ReceiptHeader h;
        h.billNo = billNo;
        h.supplierSn = QStringLiteral("100001");
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = QStringLiteral("100001");
        h.date = today();
        h.handlerSn = QStringLiteral("100001");
        h.paid = paid;
        h.settlement = settlement;
        h.account = QStringLiteral("现金");
        return h;
    }

    // Reads supplier 100001 only; coalesce turns a balance that was never set into 0.
    double supplierBalance()
    {
        return db().number(QStringLiteral("select coalesce(ghs_lwje, 0) from jxc_ghsxx where ghs_sn = '100001'"));
    }
    // Summing makes a missing stock record read as 0, so this cannot tell "no record" from "none
    // left". Stock in other warehouses is left out.
    double stock(const QString &goods)
    {
        return db().number(
            QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = ? and ck_sn = '100001'"),
            {goods});
    }
    // Same rows as stock(), but the column kc_zsl, which an audit has to move along with kc_sl.
    double bookStock(const QString &goods)
    {
        return db().number(
            QStringLiteral("select coalesce(sum(kc_zsl), 0) from jxc_kcsp where g_sn = ? and ck_sn = '100001'"),
            {goods});
    }
    // A column name cannot be bound as a parameter, so it is joined into the text; pass literals
    // only. The goods code is bound as usual.
    double goodsValue(const QString &goods, const char *column)
    {
        return db().number(QStringLiteral("select ") + QString::fromLatin1(column)
                               + QStringLiteral(" from jxc_goods where g_sn = ?"),
                           {goods});
    }
    // Meant for count(*) queries: the cast to int would cut off any fraction.
    int count(const QString &sql, const Params &params = {}) { return int(db().number(sql, params)); }
    // Sorted by id, so last() is the newest entry and the list size can serve as a mark for
    // "nothing logged since".
    QStringList logTexts()
    {
        QStringList l;
        for (const auto &r : db().query(QStringLiteral("select log_note from jxc_log order by id")))
            l << r.text(0);
        return l;
    }
};

// The stock query's statements against the statements they replaced, kept here as they
// stood: every filter, warehouse choice and sort gives the same rows with the same figures,
// on a shop with the awkward cases (stock rows of no goods, two rows of one goods and
// warehouse, a code spelt in two cases, names and units in both cases, a category code given
// twice, a book stock that sums to 0, disabled goods, a warehouse bound to an operator).
#include "StockFixture.h"

#include <QSet>
#include <algorithm>

#include "common/Ledger.h"
#include "stock/StockQuery.h"

namespace {

// The list and the day-end stock as they were read before: the stock rows summed per code
// first, then joined to the goods; the day-end row found by a sub-select per ledger row.
namespace before {

QString likeEscaped(const QString &text)
{
    QString e = text;
    e.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    e.replace(QLatin1String("%"), QLatin1String("\\%"));
    e.replace(QLatin1String("_"), QLatin1String("\\_"));
    return e;
}

QString goodsConditions(const QString &categorySn, const QString &keyword, bool showDisabled,
                        const QStringList &keyFields, Params &params)
{
    QString sql = QStringLiteral(" and g.g_sn <> ?");
    params << DiscountGoodsSn;
    if (!categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << likeEscaped(categorySn) + QLatin1Char('%');
    }
    if (!keyword.isEmpty()) {
        QStringList parts;
        for (const QString &f : keyFields) {
            parts << f + QStringLiteral(" like ? escape '\\'");
            params << QLatin1Char('%') + likeEscaped(keyword) + QLatin1Char('%');
        }
        sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!showDisabled)
        sql += QStringLiteral(" and g.g_jy = 0");
    return sql;
}

QString currentStockSql(const stock::CurrentStockFilter &f, int totalDecimals, Params &params)
{
    params.clear();
    const bool one = f.warehouseSn != QLatin1String("-1");
    const QString cbjj =
        one ? QStringLiteral("round(k.kccbj, ?)")
            : QStringLiteral("(case when k.kczsl <> 0 then abs(round(k.zcb / k.kczsl, ?)) else g.g_pjjj end)");
    QString sql =
        QStringLiteral("select * from (select g.g_sn, g.g_name, c.gc_name, k.kcsl, k.kczsl, k.xssl, g.g_scjj, ") + cbjj
        + QStringLiteral(" cbjj, g.g_sj, g.g_sj * k.kcsl xszje, round(") + cbjj
        + QStringLiteral(
            " * k.kcsl, ?) kczje, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_jy, g.g_bz, g.g_zdkc from (");
    params << AmountDecimals << AmountDecimals << totalDecimals;
    sql += QStringLiteral("select g_sn, sum(kc_sl) kcsl, sum(kc_zsl) kczsl, sum(kc_xssl) xssl, "
                          "sum(kc_zsl * kc_cbj) zcb, sum(kc_sl * kc_cbj) kcje, max(kc_cbj) kccbj from jxc_kcsp");
    if (one) {
        sql += QStringLiteral(" where ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" where ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
        params << QLatin1Char('%') + likeEscaped(f.boundOperatorSn) + QLatin1Char('%');
    }
    sql += QStringLiteral(
        " group by g_sn) k join jxc_goods g on g.g_sn = k.g_sn left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
        "where 1 = 1");
    sql += goodsConditions(f.categorySn, f.keyword, f.showDisabled,
                           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
                            QStringLiteral("g.g_sccs"), QStringLiteral("g.gg_name"), QStringLiteral("g.g_sptm"),
                            QStringLiteral("g.color_name")},
                           params);
    if (f.hideZero)
        sql += QStringLiteral(" and k.kcsl <> 0");
    if (f.bySupplier) {
        sql += QStringLiteral(" and g.ghs_sn = ?");
        params << f.supplierSn;
    }
    if (!f.comparison.isEmpty()) {
        sql += QStringLiteral(" and k.kcsl ") + f.comparison + QStringLiteral(" ?");
        params << f.stockBound;
    }
    sql += QStringLiteral(") s order by ") + (f.sortField.isEmpty() ? QStringLiteral("g_sn") : f.sortField)
           + (f.descending ? QStringLiteral(" desc") : QString());
    if (!f.sortField.isEmpty() && f.sortField != QLatin1String("g_sn"))
        sql += QStringLiteral(", g_sn");
    return sql;
}

QString historyStockSql(Database &db, const stock::HistoryFilter &f, const QString &operatorName, Params &params)
{
    const QString cutOff = f.day + QStringLiteral(" 23:59:59");
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    db.exec(
        QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, id2, a_name) "
                       "select l.g_sn, l.ck_sn, max(l.id), ? from jxc_goodslist l where l.ck_sn = ? and l.gl_kdrq <= ? "
                       "and substr(l.gl_kdrq, 1, 10) = (select max(substr(m.gl_kdrq, 1, 10)) from jxc_goodslist m "
                       "where m.g_sn = l.g_sn and m.ck_sn = l.ck_sn and m.gl_kdrq <= ?) group by l.g_sn, l.ck_sn"),
        {operatorName, f.warehouseSn, cutOff, cutOff});
    params.clear();
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, l.gl_pjjj, l.gl_kc, "
        "l.gl_kczje from jxc_jxchz h join jxc_goodslist l on l.id = h.id2 "
        "join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
        "left join jxc_ckxx w on w.ck_sn = h.ck_sn "
        "where h.a_name = ? and exists (select 1 from jxc_kcsp k where k.g_sn = h.g_sn and k.ck_sn = h.ck_sn)");
    params << operatorName;
    sql += goodsConditions(f.categorySn, f.keyword, false,
                           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"),
                            QStringLiteral("g.gg_name"), QStringLiteral("g.color_name"), QStringLiteral("w.ck_name")},
                           params);
    return sql + QStringLiteral(" order by g.g_sn");
}

} // namespace before

// Every row as its columns' texts, so that 3 and 3.0 or a NULL and "" tell apart as they
// would on the screen.
QStringList shown(const Rows &rows)
{
    QStringList out;
    for (const Row &r : rows) {
        QStringList cells;
        for (int c = 0; c < r.columnCount(); ++c)
            cells << r.columnName(c) + QLatin1Char('=')
                         + (r.value(c).isNull() ? QStringLiteral("NULL") : r.value(c).toString());
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

// The rows of one goods code in a stable order: the list orders by the code last, so rows that
// share it (a goods whose category code names two categories) come in an order that neither
// statement sets and each engine chooses on its own.
QStringList tiesSorted(QStringList rows)
{
    const auto code = [](const QString &row) { return row.section(QStringLiteral(" | "), 0, 0); };
    for (qsizetype from = 0; from < rows.size();) {
        qsizetype to = from + 1;
        while (to < rows.size() && code(rows.at(to)) == code(rows.at(from)))
            ++to;
        std::sort(rows.begin() + from, rows.begin() + to);
        from = to;
    }
    return rows;
}

class StockQueryTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        AmountDecimals = 2;
        db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100007,' where ck_sn = '100002'"));
        addCategory(QStringLiteral("1001"), QStringLiteral("文具"));
        addCategory(QStringLiteral("1002"), QStringLiteral("纸品"));
        addCategory(QStringLiteral("1002"), QStringLiteral("纸张")); // the same code twice
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), 6.5, 9, QStringLiteral("1001"));
        addStock(QStringLiteral("10000001"), QStringLiteral("100001"), 10, 5.125, 10);
        addStock(QStringLiteral("10000001"), QStringLiteral("100002"), 7, 7.333, 7);
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), 2, 3, QStringLiteral("1002"));
        addStock(QStringLiteral("10000002"), QStringLiteral("100001"), 3, 2, 3);
        addStock(QStringLiteral("10000002"), QStringLiteral("100001"), 1, 2.5, 1); // a second row
        // Sold out in one warehouse and short in the other: the book stock sums to 0.
        addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"), 4.25, 6, QStringLiteral("1001"));
        addStock(QStringLiteral("10000003"), QStringLiteral("100001"), -2, 3.9, -2);
        addStock(QStringLiteral("10000003"), QStringLiteral("100002"), 2, 4.1, 2);
        addGoods(QStringLiteral("AB0004"), QStringLiteral("胶水"), 1.0 / 3, 2.2, QStringLiteral("9999"));
        addStock(QStringLiteral("ab0004"), QStringLiteral("100002"), 3, 1.0 / 3, 3);
        addStock(QStringLiteral("AB0004"), QStringLiteral("100001"), 0, 0.3, 0);
        addGoods(QStringLiteral("10000005"), QStringLiteral("停用本子"), 3, 5, QStringLiteral("1002"));
        addStock(QStringLiteral("10000005"), QStringLiteral("100001"), 4, 3, 4);
        db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '10000005'"));
        addGoods(QStringLiteral("10000006"), QStringLiteral("彩笔"), 8, 12.5, QStringLiteral("1001"));
        addStock(QStringLiteral("10000006"), QStringLiteral("100002"), 0, 8, 0);
        db().exec(QStringLiteral("update jxc_goods set ghs_sn = '100002', g_jm = 'CB', color_name = '红' "
                                 "where g_sn = '10000006'"));
        // Names and units whose order without regard to letter case is not their byte order.
        addGoods(QStringLiteral("40000001"), QStringLiteral("Banana"), 2, 3, QStringLiteral("1001"));
        addStock(QStringLiteral("40000001"), QStringLiteral("100001"), 2, 2, 2);
        addGoods(QStringLiteral("40000002"), QStringLiteral("apple"), 2, 3, QStringLiteral("1001"));
        addStock(QStringLiteral("40000002"), QStringLiteral("100001"), 3, 2, 3);
        db().exec(QStringLiteral("update jxc_goods set dw_name = case g_sn when '40000001' then 'box' else 'Can' end "
                                 "where g_sn in ('40000001', '40000002')"));
        addStock(QStringLiteral("99999999"), QStringLiteral("100001"), 5, 1, 5); // no such goods
        addStock(DiscountGoodsSn, QStringLiteral("100001"), 1, 1, 1);
        // A goods with an empty code, and stock rows of a code that no goods can have.
        addGoods(QString(""), QStringLiteral("散装"), 1, 2, QStringLiteral("1001"));
        addStock(QString(""), QStringLiteral("100001"), 2, 1, 2);
        db().exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                 "values (null, '100001', 6, 6, 1, 0)"));
    }
    void addCategory(const QString &sn, const QString &name)
    {
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), sn},
                                                       {QStringLiteral("gc_name"), name},
                                                       {QStringLiteral("gc_pid"), 1},
                                                       {QStringLiteral("gc_cid"), 2}});
    }
    int totalDecimals() const { return IsTrue(TotalDecimalsOn) ? TotalDecimals.toInt() : AmountDecimals; }
};

struct ListCase {
    const char *name;
    stock::CurrentStockFilter filter;
};

stock::CurrentStockFilter listFilter(const std::function<void(stock::CurrentStockFilter &)> &set)
{
    stock::CurrentStockFilter f;
    set(f);
    return f;
}

class StockListTest : public StockQueryTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(StockListTest, GivesTheRowsAndFiguresOfTheStatementItReplaced)
{
    const stock::CurrentStockFilter &f = GetParam().filter;
    Params now, then;
    const QStringList want = tiesSorted(shown(db().query(before::currentStockSql(f, totalDecimals(), then), then)));
    const QStringList got = tiesSorted(shown(db().query(stock::currentStockSql(db(), f, now), now)));
    EXPECT_EQ(got, want);
    EXPECT_FALSE(want.isEmpty() && std::string(GetParam().name) != "NoMatch");
}

using F = stock::CurrentStockFilter;
INSTANTIATE_TEST_SUITE_P(
    Filters, StockListTest,
    ::testing::Values(ListCase{"EveryWarehouse", {}},
                      ListCase{"OneWarehouse", listFilter([](F &f) { f.warehouseSn = "100001"; })},
                      ListCase{"OtherWarehouse", listFilter([](F &f) { f.warehouseSn = "100002"; })},
                      ListCase{"BoundOperator", listFilter([](F &f) { f.boundOperatorSn = "100007,"; })},
                      ListCase{"HideZero", listFilter([](F &f) { f.hideZero = true; })},
                      ListCase{"HideZeroOneWarehouse", listFilter([](F &f) {
                                   f.hideZero = true;
                                   f.warehouseSn = "100001";
                               })},
                      ListCase{"ShowDisabled", listFilter([](F &f) { f.showDisabled = true; })},
                      ListCase{"Category", listFilter([](F &f) { f.categorySn = "1002"; })},
                      ListCase{"KeywordInCode", listFilter([](F &f) { f.keyword = "ab00"; })},
                      ListCase{"KeywordInPinyinOrColour", listFilter([](F &f) { f.keyword = "c"; })},
                      ListCase{"NoMatch", listFilter([](F &f) { f.keyword = "none"; })},
                      ListCase{"SupplierAndMore", listFilter([](F &f) {
                                   f.bySupplier = true;
                                   f.supplierSn = "100001";
                                   f.comparison = ">";
                                   f.stockBound = 1;
                               })},
                      ListCase{"Equal", listFilter([](F &f) {
                                   f.comparison = "=";
                                   f.stockBound = 0;
                               })},
                      ListCase{"AtMost", listFilter([](F &f) {
                                   f.comparison = "<=";
                                   f.stockBound = 4;
                               })},
                      ListCase{"Other", listFilter([](F &f) {
                                   f.comparison = "<>";
                                   f.stockBound = 3;
                               })},
                      ListCase{"ByCodeDescending", listFilter([](F &f) { f.descending = true; })},
                      ListCase{"ByCodeDescendingOneWarehouse", listFilter([](F &f) {
                                   f.sortField = "g_sn";
                                   f.descending = true;
                                   f.warehouseSn = "100001";
                               })},
                      ListCase{"ByCostDescending", listFilter([](F &f) {
                                   f.sortField = "cbjj";
                                   f.descending = true;
                               })},
                      ListCase{"ByCategoryName", listFilter([](F &f) { f.sortField = "gc_name"; })},
                      ListCase{"ByNameInEitherCase", listFilter([](F &f) { f.sortField = "g_name"; })},
                      ListCase{"ByUnitDescending", listFilter([](F &f) {
                                   f.sortField = "dw_name";
                                   f.descending = true;
                               })},
                      ListCase{"ByStockValue", listFilter([](F &f) { f.sortField = "kczje"; })},
                      ListCase{"BySaleValueOneWarehouse", listFilter([](F &f) {
                                   f.sortField = "xszje";
                                   f.warehouseSn = "100002";
                               })}),
    [](const ::testing::TestParamInfo<ListCase> &i) { return std::string(i.param.name); });

// Over every warehouse, whole book quantities at whole cost prices average with their fraction,
// on either engine: 10 at 13 and 3 at 12 are 166 for 13, 12.77 each, 166.01 in all.
TEST_F(StockQueryTest, AveragesWholeQuantitiesAtWholePricesWithTheirFraction)
{
    addGoods(QStringLiteral("50000001"), QStringLiteral("整数"), 1, 2, QStringLiteral("1001"));
    addStock(QStringLiteral("50000001"), QStringLiteral("100001"), 10, 13, 10);
    addStock(QStringLiteral("50000001"), QStringLiteral("100002"), 3, 12, 3);
    Params params;
    QStringList figures;
    for (const Row &r : db().query(stock::currentStockSql(db(), stock::CurrentStockFilter(), params), params))
        if (r.text(QStringLiteral("g_sn")) == QLatin1String("50000001"))
            figures << r.text(QStringLiteral("cbjj")) << r.text(QStringLiteral("kczje"));
    EXPECT_EQ(figures, (QStringList{QStringLiteral("12.77"), QStringLiteral("166.01")}));
}

// The list read page by page, a few rows at a time so that pages end inside runs of equal
// values, against the whole list read by one statement: the same rows with the same figures
// in the same order, each row found again where it stands; on a shop with codes that differ
// in letter case only, several goods of one price and stock entered out of code order (the
// ties broken by the ids), goods without any stock row, and everything of the fixture above.
class StockPagedTest : public StockQueryTest {
protected:
    void SetUp() override
    {
        StockQueryTest::SetUp();
        // Entered out of code order, each at 4.00 with 5 in stock: equal in most columns.
        for (const char *sn : {"30000009", "30000001", "30000005", "30000003"}) {
            addGoods(QString::fromLatin1(sn), QStringLiteral("同价"), 2, 4, QStringLiteral("1001"));
            addStock(QString::fromLatin1(sn), QStringLiteral("100001"), 5, 2, 5);
        }
        // Two goods whose codes differ in case only: each is joined to both codes' stock rows.
        addGoods(QStringLiteral("xA7"), QStringLiteral("大写"), 1, 4, QStringLiteral("1002"));
        addGoods(QStringLiteral("Xa7"), QStringLiteral("小写"), 1, 4, QStringLiteral("1002"));
        addStock(QStringLiteral("XA7"), QStringLiteral("100002"), 5, 2, 5);
        // A category code in two cases, named by goods in either case and in a third: each goods
        // is listed under both category rows.
        addCategory(QStringLiteral("LB01"), QStringLiteral("礼品"));
        addCategory(QStringLiteral("lb01"), QStringLiteral("赠品"));
        int n = 0;
        for (const char *category : {"LB01", "lb01", "Lb01"}) {
            const QString sn = QStringLiteral("3000001%1").arg(n++);
            addGoods(sn, QStringLiteral("礼盒"), 1, 4, QString::fromLatin1(category));
            addStock(sn, QStringLiteral("100001"), 1, 1, 1);
        }
        // Goods without any stock row: never listed.
        addGoods(QStringLiteral("30000002"), QStringLiteral("无库存"), 1, 4, QStringLiteral("1001"));
        addGoods(QStringLiteral("xa8"), QStringLiteral("无库存"), 1, 4, QStringLiteral("1002"));
    }

    // The orders and conditions the pages are read in.
    using F = stock::CurrentStockFilter;
    using OrderCase = std::pair<const char *, std::function<void(F &)>>;
    static const std::vector<OrderCase> &orders()
    {
        static const std::vector<OrderCase> cases = {
            {"by code", [](F &) {}},
            {"by code descending, one warehouse", [](F &f) {
                 f.descending = true;
                 f.warehouseSn = QStringLiteral("100001");
             }},
            {"by sale price", [](F &f) { f.sortField = QStringLiteral("g_sj"); }},
            {"by stock descending", [](F &f) {
                 f.sortField = QStringLiteral("kcsl");
                 f.descending = true;
             }},
            {"by cost", [](F &f) { f.sortField = QStringLiteral("cbjj"); }},
            {"by stock value descending, no zero stock", [](F &f) {
                 f.sortField = QStringLiteral("kczje");
                 f.descending = true;
                 f.hideZero = true;
             }},
            // Goods of no category row have no name to sort by (NULL).
            {"by category name", [](F &f) { f.sortField = QStringLiteral("gc_name"); }},
            {"by category name descending, disabled shown", [](F &f) {
                 f.sortField = QStringLiteral("gc_name");
                 f.descending = true;
                 f.showDisabled = true;
             }},
            {"category and a comparison", [](F &f) {
                 f.categorySn = QStringLiteral("1001");
                 f.comparison = QStringLiteral(">=");
                 f.stockBound = 2;
             }},
            {"keyword, by name", [](F &f) {
                 f.keyword = QStringLiteral("a");
                 f.sortField = QStringLiteral("g_name");
             }},
        };
        return cases;
    }
    // Each row as the texts of the given columns.
    static QString text(const Row &r, const QStringList &columns)
    {
        QStringList cells;
        for (const QString &c : columns)
            cells << c + QLatin1Char('=') + (r.value(c).isNull() ? QStringLiteral("NULL") : r.value(c).toString());
        return cells.join(QStringLiteral(" | "));
    }
    // Rows that the whole statement may give in either order (the same sort value and the
    // same code but for its case) in one order.
    static QStringList tiesInOrder(const Rows &rows, const QStringList &columns, const QString &field)
    {
        QStringList out;
        for (qsizetype from = 0; from < rows.size();) {
            const auto tie = [&](const Row &r) {
                return r.text(field) + QLatin1Char('\n') + r.text(QStringLiteral("g_sn")).toLower();
            };
            qsizetype to = from + 1;
            while (to < rows.size() && tie(rows.at(to)) == tie(rows.at(from)))
                ++to;
            QStringList run;
            for (qsizetype i = from; i < to; ++i)
                run << text(rows.at(i), columns);
            std::sort(run.begin(), run.end());
            out << run;
            from = to;
        }
        return out;
    }
};

TEST_F(StockPagedTest, PagesGiveTheWholeListsRowsInItsOrderAndFindEachRowWhereItStands)
{
    for (const auto &[name, set] : orders()) {
        SCOPED_TRACE(name);
        F f;
        set(f);
        Params params;
        const Rows whole = db().query(stock::currentStockSql(db(), f, params), params);
        ASSERT_FALSE(whole.isEmpty());
        const QStringList columns = whole.first().columnNames();
        const stock::CurrentStockPages pages(db(), f);
        Rows paged;
        for (RowPage page = pages.first(3); !page.isEmpty(); page = pages.after(page.last(), 3)) {
            paged << page.rows();
            if (page.size() < 3)
                break;
        }
        ASSERT_EQ(paged.size(), whole.size());
        const QString field = f.sortField.isEmpty() ? QStringLiteral("g_sn") : f.sortField;
        if (field == QLatin1String("g_sn")) {
            // The code order is the whole statement's own to the last tie: compared row by row.
            for (qsizetype i = 0; i < whole.size(); ++i)
                EXPECT_EQ(text(paged.at(i), columns), text(whole.at(i), columns)) << i;
        } else {
            EXPECT_EQ(tiesInOrder(paged, columns, field), tiesInOrder(whole, columns, field));
        }
        // Every row once, and found again where the pages put it.
        QSet<qint64> ids;
        for (qsizetype i = 0; i < paged.size(); ++i) {
            const qint64 id = paged.at(i).integer(QStringLiteral("id"));
            EXPECT_FALSE(ids.contains(id)) << i;
            ids.insert(id);
            EXPECT_EQ(pages.positionOf(id), std::optional<int>(int(i))) << i;
        }
        EXPECT_EQ(pages.aggregate(QStringLiteral("count(*) as n")).integer(QStringLiteral("n")), whole.size());
        // The print reads the whole list at once, the export streamed.
        const Rows all = pages.all();
        if (field == QLatin1String("g_sn"))
            EXPECT_EQ(shown(all), shown(whole));
        else
            EXPECT_EQ(tiesInOrder(all, columns, field), tiesInOrder(whole, columns, field));
        QStringList streamed;
        pages.forEach([&](const RowView &r) {
            QStringList cells;
            for (int c = 0; c < columns.size(); ++c)
                cells << columns.at(c) + QLatin1Char('=')
                             + (r.isNull(c) ? QStringLiteral("NULL") : r.value(c).toString());
            streamed << cells.join(QStringLiteral(" | "));
        });
        EXPECT_EQ(streamed, shown(all));
    }
}

// The list read backwards, as the grid reads the page around a row it sought beyond the
// pages read, the pages above that one, and the last page (Ctrl+End): from the last rows, a
// few before the first row of those read each time, the rows come in the forward pages' order
// to the last tie, and each row read by its id stands where the forward pages put it.
TEST_F(StockPagedTest, PagesBackFromTheEndGiveTheForwardPagesRowsAndEachRowByItsIdWhereItStands)
{
    const auto idsOf = [](const Rows &rows) {
        QList<qint64> ids;
        for (const Row &r : rows)
            ids << r.integer(QStringLiteral("id"));
        return ids;
    };
    for (const auto &[name, set] : orders()) {
        SCOPED_TRACE(name);
        F f;
        set(f);
        const stock::CurrentStockPages pages(db(), f);
        Rows forward;
        for (RowPage page = pages.first(3); !page.isEmpty(); page = pages.after(page.last(), 3)) {
            forward << page.rows();
            if (page.size() < 3)
                break;
        }
        ASSERT_GT(forward.size(), 3);
        QList<qint64> back;
        for (RowPage page = pages.last(3); !page.isEmpty(); page = pages.before(page.first(), 3)) {
            back = idsOf(page.rows()) + back;
            if (page.size() < 3 || back.size() > forward.size())
                break;
        }
        EXPECT_EQ(back, idsOf(forward));
        EXPECT_EQ(idsOf(pages.last(1).rows()), QList<qint64>{forward.last().integer(QStringLiteral("id"))});
        for (qsizetype i = 0; i < forward.size(); ++i) {
            const qint64 id = forward.at(i).integer(QStringLiteral("id"));
            const std::optional<Row> row = pages.rowWithId(id);
            ASSERT_TRUE(row) << i;
            EXPECT_EQ(row->text(QStringLiteral("g_sn")), forward.at(i).text(QStringLiteral("g_sn"))) << i;
            EXPECT_EQ(pages.positionOf(*row), int(i)) << i;
            // The two rows before it, as the page around it is read.
            EXPECT_EQ(idsOf(pages.before(*row, 2).rows()), idsOf(forward.mid(std::max<qsizetype>(0, i - 2), std::min<qsizetype>(i, 2))))
                << i;
        }
    }
    // A row the list does not hold (no such goods; a goods hidden by its zero stock).
    F zero;
    zero.hideZero = true;
    const stock::CurrentStockPages hiding(db(), zero);
    EXPECT_FALSE(hiding.rowWithId(-1));
    const stock::CurrentStockPages all(db(), F());
    int zeroRows = 0;
    for (const Row &r : all.first(1000).rows()) {
        const std::optional<Row> found = hiding.rowWithId(r.integer(QStringLiteral("id")));
        EXPECT_EQ(bool(found), r.num(QStringLiteral("kcsl")) != 0) << r.text(QStringLiteral("g_sn")).toStdString();
        zeroRows += r.num(QStringLiteral("kcsl")) == 0;
    }
    EXPECT_GT(zeroRows, 0);
}

// A keyword through the goods search indexes: goods found by each searched field, a code in
// the other case, and the rows and totals of the list that tests every goods, however the
// indexes narrow (few or many longer codes) and with the details' index unusable.
class StockKeywordTest : public StockQueryTest {
protected:
    void SetUp() override
    {
        StockQueryTest::SetUp();
        const auto goods = [&](const char *sn, const char *column, const char *value) {
            addGoods(QString::fromUtf8(sn), QStringLiteral("货品"), 1, 2, QStringLiteral("1001"));
            addStock(QString::fromUtf8(sn), QStringLiteral("100001"), 2, 1, 2);
            db().exec(QStringLiteral("update jxc_goods set %1 = ? where g_sn = ?").arg(QString::fromLatin1(column)),
                      {QString::fromUtf8(value), QString::fromUtf8(sn)});
        };
        goods("K1", "g_name", "蓝色圆珠笔");
        goods("K2", "g_jm", "YZBX");
        goods("K3", "g_sptm", "6912345678901");
        goods("K4", "g_sccs", "晨光圆珠笔厂");
        goods("K5", "gg_name", "0.5mm黑芯");
        goods("K6", "color_name", "天蓝色");
        goods("Qx100A", "g_name", "订书机");
        goods("K8", "g_sccs", "旧厂名");
        db().exec(QStringLiteral("update jxc_goods set g_sccs = '新华纸业' where g_sn = 'K8'")); // the index follows
    }
    QStringList listed(const QString &keyword, stock::StockTotals *totals)
    {
        stock::CurrentStockFilter f;
        f.keyword = keyword;
        Params params;
        QStringList out;
        for (const Row &r : db().query(stock::currentStockSql(db(), f, params), params))
            out << r.text(QStringLiteral("g_sn"));
        *totals = stock::currentStockTotals(db(), f);
        return out;
    }
};

TEST_F(StockKeywordTest, FindsTheGoodsOfEverySearchedFieldHoweverTheIndexesNarrow)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"圆珠笔", {QStringLiteral("K1"), QStringLiteral("K4")}}, // a name and a maker
        {"yzb", {QStringLiteral("K2")}},                          // pinyin in the other case
        {"2345678", {QStringLiteral("K3")}},                      // inside a barcode
        {"5mm", {QStringLiteral("K5")}},
        {"天蓝色", {QStringLiteral("K6")}},
        {"qX100a", {QStringLiteral("Qx100A")}}, // the whole code in the other case
        {"X100", {QStringLiteral("Qx100A")}},   // inside a longer code
        {"新华纸", {QStringLiteral("K8")}},
        {"旧厂名", {}},
        {"ab0004", {QStringLiteral("AB0004")}},
    };
    const auto check = [&](const char *how) {
        for (const auto &[text, want] : cases) {
            const QString keyword = QString::fromUtf8(text);
            SCOPED_TRACE(std::string(how) + " " + text);
            stock::StockTotals totals;
            EXPECT_EQ(listed(keyword, &totals), want);
            // The list that tests every goods gives the same rows, the plain totals the same sums.
            stock::CurrentStockFilter f;
            f.keyword = keyword;
            Params plain;
            QStringList everyGoods;
            for (const Row &r : db().query(stock::currentStockSql(f, plain), plain))
                everyGoods << r.text(QStringLiteral("g_sn"));
            EXPECT_EQ(everyGoods, want);
            double qty = 0; // two of each goods above, three of the glue in all
            for (const QString &code : want)
                qty += code == QLatin1String("AB0004") ? 3 : 2;
            EXPECT_EQ(totals.qty, qty);
        }
    };
    check("few longer codes");
    // Past a hundred longer codes and barcodes the goods are narrowed by the index of every column.
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 120) "
                             "insert into jxc_goods (g_sn, g_sptm) select 'LONGCODE' || (1000 + i), "
                             "'69000000000000' || (10000 + i) from n"));
    check("many longer codes");
    db().exec(db().engine() == DatabaseEngine::Postgres ? QStringLiteral("drop index goods_detail_trgm")
                                                        : QStringLiteral("drop trigger goods_detail_search_au"));
    check("no details index");
}

// The whole list streamed in code order, whose sums the embedded engine leaves to the reader
// as the stock rows come, against the list's statement: the same rows with the same cells, of
// the same types, read as values, numbers, whole numbers and texts alike. On the shop above,
// with a goods whose stock rows add whole numbers and fractions in an order that tells
// (2 + 0.1 + 0.2), one with empty quantities and prices, one whose quantity a double cannot
// hold, and on the embedded engine cells of numbers that hold texts.
class StockStreamedTest : public StockQueryTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override
    {
        StockQueryTest::SetUp();
        addGoods(QStringLiteral("60000001"), QStringLiteral("0.5mm分数"), 1, 2.5, QStringLiteral("1001"));
        addStock(QStringLiteral("60000001"), QStringLiteral("100001"), 2, 0.7, 2);
        addStock(QStringLiteral("60000001"), QStringLiteral("100001"), 0.1, 1.3, 0.1);
        addStock(QStringLiteral("60000001"), QStringLiteral("100002"), 0.2, 0.9, 0.2);
        db().exec(QStringLiteral("update jxc_kcsp set kc_xssl = kc_sl * 3 where g_sn = '60000001'"));
        addGoods(QStringLiteral("60000002"), QStringLiteral("空值"), 1.5, 2, QStringLiteral("1002"));
        const QString stockRow = QStringLiteral(
            "insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, ?)");
        db().exec(stockRow, {QStringLiteral("60000002"), QStringLiteral("100001"), QVariant(), QVariant(), QVariant(),
                             QVariant()});
        db().exec(stockRow, {QStringLiteral("60000002"), QStringLiteral("100002"), 4, 4, QVariant(), 1});
        addGoods(QStringLiteral("60000003"), QStringLiteral("大数"), 1, 2, QStringLiteral("1001"));
        db().exec(stockRow, {QStringLiteral("60000003"), QStringLiteral("100001"), qint64(9007199254740993),
                             qint64(9007199254740993), 1, 0});
        db().exec(stockRow, {QStringLiteral("60000003"), QStringLiteral("100002"), 1, 1, 1, 0});
        if (db().engine() != DatabaseEngine::Sqlite)
            return;
        // A numeric column of the embedded engine keeps a text that is no number as it is.
        addGoods(QStringLiteral("60000004"), QStringLiteral("文字"), 1, 2, QStringLiteral("1001"));
        db().exec(stockRow, {QStringLiteral("60000004"), QStringLiteral("100001"), QStringLiteral("3件"), 3, 2, 0});
        addGoods(QStringLiteral("60000005"), QStringLiteral("12.5盒"), 1, 2, QStringLiteral("1001"));
        db().exec(QStringLiteral("update jxc_goods set g_pjjj = '约1.5', g_sj = '2元' where g_sn = '60000005'"));
        addStock(QStringLiteral("60000005"), QStringLiteral("100001"), 2, 1, 0);
    }
    // Every cell of every row as it is read in each way.
    static QStringList cells(const std::function<void(const std::function<void(const RowView &)> &)> &read)
    {
        QStringList out;
        read([&](const RowView &r) {
            QStringList row;
            for (int c = 0; c < 18; ++c) {
                const QVariant v = r.value(c);
                row << QStringLiteral("%1:%2 %3 '%4' %5 %6")
                           .arg(c)
                           .arg(v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()),
                                v.toString(), r.text(c), QString::number(r.num(c), 'g', 17),
                                QString::number(r.integer(c)))
                    + (r.isNull(c) ? QStringLiteral(" null") : QString());
            }
            out << row.join(QStringLiteral(" | "));
        });
        return out;
    }
};

TEST_P(StockStreamedTest, GivesTheCellsOfTheListsStatement)
{
    const stock::CurrentStockFilter &f = GetParam().filter;
    Params params;
    const QString sql = stock::currentStockSql(db(), f, params);
    const QStringList want = cells([&](const auto &each) { db().forEach(sql, params, each); });
    const stock::CurrentStockPages pages(db(), f);
    const QStringList got = cells([&](const auto &each) { pages.forEach(each); });
    EXPECT_EQ(got, want);
    EXPECT_FALSE(want.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    CodeOrder, StockStreamedTest,
    ::testing::Values(ListCase{"EveryWarehouse", {}},
                      ListCase{"Descending", listFilter([](F &f) { f.descending = true; })},
                      ListCase{"OneWarehouse", listFilter([](F &f) { f.warehouseSn = "100001"; })},
                      ListCase{"OtherWarehouseDescending", listFilter([](F &f) {
                                   f.warehouseSn = "100002";
                                   f.descending = true;
                               })},
                      ListCase{"BoundOperator", listFilter([](F &f) { f.boundOperatorSn = "100007,"; })},
                      ListCase{"HideZero", listFilter([](F &f) { f.hideZero = true; })},
                      ListCase{"HideZeroOneWarehouse", listFilter([](F &f) {
                                   f.hideZero = true;
                                   f.warehouseSn = "100001";
                               })},
                      ListCase{"ShowDisabledInCategory", listFilter([](F &f) {
                                   f.showDisabled = true;
                                   f.categorySn = "1001";
                               })},
                      ListCase{"Equal", listFilter([](F &f) {
                                   f.comparison = "=";
                                   f.stockBound = 0;
                               })},
                      ListCase{"AtLeastAFraction", listFilter([](F &f) {
                                   f.comparison = ">=";
                                   f.stockBound = 2.3;
                               })},
                      ListCase{"Below", listFilter([](F &f) {
                                   f.comparison = "<";
                                   f.stockBound = 3;
                               })},
                      ListCase{"OtherThan", listFilter([](F &f) {
                                   f.comparison = "<>";
                                   f.stockBound = 4;
                               })}),
    [](const ::testing::TestParamInfo<ListCase> &i) { return std::string(i.param.name); });

class DayEndStockTest : public StockQueryTest {
protected:
    void ledger(const QString &goods, const QString &warehouse, const QString &date, double kc)
    {
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QStringLiteral("db")},
                                                      {QStringLiteral("g_sn"), goods},
                                                      {QStringLiteral("ck_sn"), warehouse},
                                                      {QStringLiteral("gl_kdrq"), date},
                                                      {QStringLiteral("gl_kc"), kc},
                                                      {QStringLiteral("gl_pjjj"), kc / 3},
                                                      {QStringLiteral("gl_kczje"), kc * 5}});
    }
};

TEST_F(DayEndStockTest, TakesTheRowsOfTheStatementItReplaced)
{
    const QString w1 = QStringLiteral("100001"), w2 = QStringLiteral("100002");
    ledger(QStringLiteral("10000001"), w1, QStringLiteral("2026-03-02"), 4);
    ledger(QStringLiteral("10000001"), w1, QStringLiteral("2026-03-05 18:00:00"), 6);
    ledger(QStringLiteral("10000001"), w1, QStringLiteral("2026-03-05 09:00:00"), 8); // later id, earlier hour
    ledger(QStringLiteral("10000001"), w1, QStringLiteral("2026-03-06"), 99);
    ledger(QStringLiteral("10000001"), w2, QStringLiteral("2026-03-05"), 50);
    ledger(QStringLiteral("10000002"), w1, QStringLiteral("2026-03-05"), 3);
    ledger(QStringLiteral("10000002"), w1, QStringLiteral("2026-03-01"), 2); // back-dated, higher id
    ledger(QStringLiteral("10000003"), w1, QStringLiteral("2026-03-07"), 1); // only after the day
    ledger(QStringLiteral("ab0004"), w1, QStringLiteral("2026-02-27 23:59:59"), 9);
    ledger(QStringLiteral("10000005"), w1, QStringLiteral("2026-03-04"), 4); // disabled goods
    ledger(QStringLiteral("10000006"), w1, QStringLiteral("2026-03-04"), 7); // no stock row there
    ledger(QStringLiteral("77777777"), w1, QStringLiteral("2026-03-04"), 7); // no such goods
    ledger(DiscountGoodsSn, w1, QStringLiteral("2026-03-04"), 1);

    struct Case {
        QString warehouse, day, category, keyword;
    };
    const Case cases[] = {
        {w1, QStringLiteral("2026-03-05"), {}, {}},
        {w1, QStringLiteral("2026-03-04"), {}, {}},
        {w1, QStringLiteral("2026-02-27"), {}, {}},
        {w1, QStringLiteral("2026-03-31"), QStringLiteral("1001"), {}},
        {w1, QStringLiteral("2026-03-31"), {}, QStringLiteral("橡")},
        {w1, QStringLiteral("2026-03-31"), {}, QStringLiteral("仓库")}, // the warehouse's name
        {w2, QStringLiteral("2026-03-05"), {}, {}},
        {w1, QStringLiteral("2026-01-01"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.warehouse + QLatin1Char(' ') + c.day + QLatin1Char(' ') + c.category + QLatin1Char(' ') + c.keyword)
                .toStdString());
        stock::HistoryFilter f;
        f.warehouseSn = c.warehouse;
        f.day = c.day;
        f.categorySn = c.category;
        f.keyword = c.keyword;
        Params then, now;
        const QString oldSql = before::historyStockSql(db(), f, CurAdminName, then);
        const QStringList want = shown(db().query(oldSql, then));
        const QString newSql = stock::historyStockSql(db(), f, CurAdminName, now);
        EXPECT_EQ(shown(db().query(newSql, now)), want);
    }
    // The day the first case asks for, read by hand: the highest id of the latest day.
    stock::HistoryFilter f;
    f.warehouseSn = w1;
    f.day = QStringLiteral("2026-03-05");
    Params params;
    QStringList got;
    for (const Row &r : db().query(stock::historyStockSql(db(), f, CurAdminName, params), params))
        got << r.text(QStringLiteral("g_sn")) + QLatin1Char(' ') + r.text(QStringLiteral("gl_kc"));
    // The erasers' category code is given twice, so they show twice, as they always did.
    EXPECT_EQ(got, (QStringList{QStringLiteral("10000001 8"), QStringLiteral("10000002 3"),
                                QStringLiteral("10000002 3"), QStringLiteral("AB0004 9")}));
}

} // namespace

// Lists read page by page by their key: every order a column header asks for, the rows
// without a key, ties and case, a filter, the footer's aggregate, the export's stream, and the
// model that shows the pages as the operator scrolls.
#include "TestSupport.h"
#include "UiDriver.h"

#include "database/Traffic.h"
#include "frame/BackgroundRead.h"
#include "frame/FooterBar.h"
#include "frame/KeyedList.h"
#include "platform/Workbook.h"

#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace {

// 1,000 goods: a text column with ties that differ only in case and gaps, a number column
// with ties and gaps, a category join that leaves some goods without one, and ids that
// run against the codes.
class KeyedListFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().exec(QStringLiteral(
            "insert into jxc_goodsclass (gc_name, gc_jm, gc_key, gc_pid, gc_cid, gc_sn) values "
            "('b类', 'B', 901, 1, 901, '0901'), ('A类', 'A', 902, 1, 902, '0902'), ('a类', 'A', 903, 1, 903, '0903')"));
        db().exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
            "insert into jxc_goods (g_sn, g_name, g_jm, g_jy, g_sccs, g_kc, gc_sn) "
            "select '' || (30001000 - i), '货品' || i, 'HP' || i, case when i % 5 = 0 then 1 else 0 end, "
            "case when i % 10 = 3 then null when i % 3 = 0 then 'abc' when i % 3 = 1 then 'ABC' else 'abd' end, "
            "case when i % 11 = 0 then null else (i % 13) * 0.5 end, "
            "case when i % 7 = 0 then '0999' else '090' || (1 + i % 3) end from n"));
    }

    static KeyedStatement statement(const QString &key, bool descending, const QString &where = {},
                                    const Params &params = {})
    {
        KeyedStatement s;
        s.columns = QStringLiteral("g.id, g.g_sn, g.g_sccs, g.g_kc, g.g_jy, c.gc_name");
        s.from = QStringLiteral("jxc_goods g left join jxc_goodsclass c on c.gc_sn = g.gc_sn");
        s.where = QStringLiteral("g.g_sn like '3%'") + (where.isEmpty() ? QString() : QStringLiteral(" and ") + where);
        s.params = params;
        s.id = QStringLiteral("g.id");
        s.key = key;
        s.descending = descending;
        return s;
    }

    // The list's order worked out here from every row: the key ignoring case, the rows
    // without one first when ascending and last when descending, then the id.
    std::vector<qint64> expectedOrder(const QString &field, bool descending, const QString &where = {},
                                      const Params &params = {})
    {
        const KeyedStatement s = statement({}, false, where, params);
        Rows rows = db().query(QStringLiteral("select ") + s.columns + QStringLiteral(" from ") + s.from
                                   + QStringLiteral(" where ") + s.where,
                               s.params);
        const auto less = [&](const Row &a, const Row &b) {
            if (!field.isEmpty()) {
                const QVariant x = a.value(field), y = b.value(field);
                if (x.isNull() != y.isNull())
                    return descending ? y.isNull() : x.isNull();
                if (!x.isNull()) {
                    const int c = field == QLatin1String("g_kc")
                                      ? (x.toDouble() < y.toDouble()   ? -1
                                         : x.toDouble() > y.toDouble() ? 1
                                                                       : 0)
                                      : x.toString().toUpper().compare(y.toString().toUpper());
                    if (c != 0)
                        return descending ? c > 0 : c < 0;
                }
            }
            return descending ? a.integer(QStringLiteral("id")) > b.integer(QStringLiteral("id"))
                              : a.integer(QStringLiteral("id")) < b.integer(QStringLiteral("id"));
        };
        std::sort(rows.begin(), rows.end(), less);
        std::vector<qint64> ids;
        for (const Row &r : rows)
            ids.push_back(r.integer(QStringLiteral("id")));
        return ids;
    }

    static std::vector<qint64> idsOf(const Rows &rows)
    {
        std::vector<qint64> ids;
        for (const Row &r : rows)
            ids.push_back(r.integer(QStringLiteral("id")));
        return ids;
    }

    // Every row read back from the last one, a page of n before the other.
    static std::vector<qint64> readBackByPages(const KeyedPages &pages, qint64 lastId, int n)
    {
        const std::optional<Row> last = pages.rowWithId(lastId);
        if (!last)
            return {};
        std::vector<qint64> ids{lastId};
        for (RowPage page = pages.before(*last, n); !page.isEmpty(); page = pages.before(page.first(), n)) {
            const std::vector<qint64> head = idsOf(page.rows());
            ids.insert(ids.begin(), head.begin(), head.end());
            if (page.size() < n || ids.size() > 2000)
                break;
        }
        return ids;
    }

    // Every row, a page of n after the other.
    static std::vector<qint64> readByPages(const KeyedPages &pages, int n)
    {
        std::vector<qint64> ids;
        for (RowPage page = pages.first(n); !page.isEmpty(); page = pages.after(page.last(), n)) {
            for (const qint64 id : idsOf(page.rows()))
                ids.push_back(id);
            if (page.size() < n || ids.size() > 2000)
                break;
        }
        return ids;
    }
};

struct OrderCase {
    const char *name;
    const char *key;   // the sort expression
    const char *field; // the column it shows as
    bool descending;
};

class KeyedPagesTest : public KeyedListFixture, public ::testing::WithParamInterface<OrderCase> {};

} // namespace

TEST_P(KeyedPagesTest, PagesAfterTheLastKeyReadTheListInItsOrder)
{
    const OrderCase &c = GetParam();
    const KeyedPages pages(db(), statement(QString::fromLatin1(c.key), c.descending));
    const std::vector<qint64> expected = expectedOrder(QString::fromLatin1(c.field), c.descending);
    ASSERT_EQ(expected.size(), 1000u);
    // Pages of 7 end inside runs of equal keys and of rows without a key; pages of 400 as the window reads them.
    EXPECT_EQ(readByPages(pages, 7), expected);
    EXPECT_EQ(readByPages(pages, 400), expected);
    // Read back from the last row, as the grid reads the pages above a row it sought.
    EXPECT_EQ(readBackByPages(pages, expected.back(), 7), expected);
    // The export's stream gives the same order.
    std::vector<qint64> streamed;
    pages.forEach([&](const RowView &r) { streamed.push_back(r.integer(0)); });
    EXPECT_EQ(streamed, expected);
    // Find after modify: the place of a row, wherever it stands.
    for (const size_t at : {size_t(0), size_t(1), size_t(399), size_t(400), size_t(777), expected.size() - 1})
        EXPECT_EQ(pages.positionOf(expected[at]), std::optional<int>(int(at))) << at;
}

TEST_P(KeyedPagesTest, AFilterWithBoundValuesPagesOnlyItsRows)
{
    const OrderCase &c = GetParam();
    const QString where = QStringLiteral("g.g_jy = ? and g.g_name like ?");
    const Params params{0, QStringLiteral("%1%")};
    const KeyedPages pages(db(), statement(QString::fromLatin1(c.key), c.descending, where, params));
    const std::vector<qint64> expected = expectedOrder(QString::fromLatin1(c.field), c.descending, where, params);
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(readByPages(pages, 9), expected);
    EXPECT_EQ(pages.aggregate(QStringLiteral("count(*) as n")).integer(QStringLiteral("n")), qint64(expected.size()));
    // A goods the filter leaves out has no place in the list.
    const Rows disabled = db().query(QStringLiteral("select id from jxc_goods where g_jy = 1 and g_sn like '3%'"));
    ASSERT_FALSE(disabled.isEmpty());
    EXPECT_EQ(pages.positionOf(disabled.first().integer(0)), std::nullopt);
}

// The model seeks a row beyond the pages read: it reads the row's own page around it, and
// the page between as the operator scrolls up to it; every row stands in its place.
TEST_P(KeyedPagesTest, ASoughtRowsPageIsReadAroundItAndThePagesBetweenAsScrolled)
{
    const OrderCase &c = GetParam();
    const std::vector<qint64> expected = expectedOrder(QString::fromLatin1(c.field), c.descending);
    for (const int at : {901, 800, 999, 450}) {
        SCOPED_TRACE(at);
        KeyedListModel model(db());
        model.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")}});
        model.setStatement(statement(QString::fromLatin1(c.key), c.descending));
        ASSERT_EQ(model.seek(expected[at]), at);
        EXPECT_EQ(model.rowCount(), at < 800 ? 800 : 1000);
        for (int r = model.rowCount() - 1; r >= 0; --r)
            ASSERT_EQ(model.rowAt(r).integer(QStringLiteral("id")), expected[r]) << r;
        while (model.canFetchMore({}))
            model.fetchMore({});
        EXPECT_EQ(model.rowCount(), 1000);
        EXPECT_EQ(model.rowAt(999).integer(QStringLiteral("id")), expected[999]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, KeyedPagesTest,
                         ::testing::Values(OrderCase{"ById", "", "", false}, OrderCase{"ByIdDescending", "", "", true},
                                           OrderCase{"ByCode", "g.g_sn", "g_sn", false},
                                           OrderCase{"ByCodeDescending", "g.g_sn", "g_sn", true},
                                           OrderCase{"ByMakerWithGapsAndCase", "g.g_sccs", "g_sccs", false},
                                           OrderCase{"ByMakerDescending", "g.g_sccs", "g_sccs", true},
                                           OrderCase{"ByStockWithGaps", "g.g_kc", "g_kc", false},
                                           OrderCase{"ByStockDescending", "g.g_kc", "g_kc", true},
                                           OrderCase{"ByJoinedCategory", "c.gc_name", "gc_name", false},
                                           OrderCase{"ByJoinedCategoryDescending", "c.gc_name", "gc_name", true}),
                         [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

namespace {
class KeyedListModelTest : public KeyedListFixture {
protected:
    void SetUp() override
    {
        KeyedListFixture::SetUp();
        model = std::make_unique<KeyedListModel>(MainDb());
        model->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                           {QStringLiteral("g_kc"), QStringLiteral("当前库存"), 2}});
        model->setStatement(statement(QStringLiteral("g.g_sn"), false));
    }
    void TearDown() override
    {
        model.reset();
        KeyedListFixture::TearDown();
    }
    QString codeAt(int row) const { return model->rowAt(row).text(QStringLiteral("g_sn")); }

    std::unique_ptr<KeyedListModel> model;
};
} // namespace

TEST_F(KeyedListModelTest, ScrollingReadsPagesAndKeepsOnlyAFew)
{
    EXPECT_EQ(model->rowCount(), KeyedListModel::PageRows);
    ASSERT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    model->fetchMore({});
    EXPECT_EQ(model->rowCount(), 1000);
    EXPECT_FALSE(model->canFetchMore({}));
    // The codes run from 30000000 up; every row shows in its place, on whichever page.
    for (int r = 0; r < 1000; ++r) {
        ASSERT_EQ(codeAt(r), QString::number(30000000 + r)) << r;
        ASSERT_LE(model->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);
    }
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(),
              QString::number(model->rowAt(1).num(QStringLiteral("g_kc")), 'f', 2));
    model->clear();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->keptRowCount(), 0);
}

// Every cell the grid shows, on pages read forwards, backwards and around a sought row, is
// the one its statement's row gives: a text as stored, NULL empty, a yes/no column a tick, a
// whole number as such, an amount with its decimals.
TEST_F(KeyedListModelTest, EveryShownCellIsTheStatementsRowInTheColumnsFormat)
{
    model->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                       {QStringLiteral("g_kc"), QStringLiteral("当前库存"), 2},
                       {QStringLiteral("g_kc"), QStringLiteral("库存"), 0},
                       {QStringLiteral("g_jy"), QStringLiteral("禁用")},
                       {QStringLiteral("gc_name"), QStringLiteral("类别")},
                       {QStringLiteral("id"), QStringLiteral("序号")},
                       {QStringLiteral("nothing"), QStringLiteral("无")}});
    model->setStatement(statement(QStringLiteral("g.g_sn"), false));
    const KeyedStatement s = statement(QStringLiteral("g.g_sn"), false);
    const Rows rows = db().query(QStringLiteral("select ") + s.columns + QStringLiteral(" from ") + s.from
                                     + QStringLiteral(" where ") + s.where + QStringLiteral(" order by g.g_sn, g.id"),
                                 s.params);
    ASSERT_EQ(rows.size(), 1000);
    const auto shown = [](const Row &r, const QueryModel::Column &c) -> QString {
        if (c.decimals >= 0)
            return r.value(c.field).isNull() ? QString() : QString::number(r.num(c.field), 'f', c.decimals);
        const QString text = r.text(c.field);
        return text == QLatin1String("True") ? QStringLiteral("√") : text == QLatin1String("False") ? QString() : text;
    };
    const auto check = [&](int from, int to) {
        for (int r = from; r < to; ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                ASSERT_EQ(model->data(model->index(r, c), Qt::DisplayRole).toString(),
                          shown(rows.at(r), model->columns().at(c)))
                    << "row " << r << " column " << c;
    };
    // Far down first (its page read around it), then the pages above it read back from it.
    const int far = 900;
    ASSERT_EQ(model->seek(rows.at(far).integer(QStringLiteral("id"))), far);
    check(far - 50, far + 50);
    check(0, 1000);
    check(0, 10); // read again after the pages were dropped
    EXPECT_EQ(model->data(model->index(0, 4), Qt::TextAlignmentRole), QVariant());
    EXPECT_EQ(model->data(model->index(0, 2), Qt::TextAlignmentRole), QVariant(Qt::AlignRight | Qt::AlignVCenter));
    // The rows a window reads whole are the statement's too (with the key the pages read by).
    for (const int r : {0, 399, 400, far, 999})
        for (const QString &name : rows.at(r).columnNames())
            EXPECT_EQ(model->rowAt(r).value(name), rows.at(r).value(name)) << r << " " << name.toStdString();
}

TEST_F(KeyedListModelTest, SeekShowsARowBeyondThePagesRead)
{
    const qint64 id = db().number(QStringLiteral("select id from jxc_goods where g_sn = '30000900'"));
    EXPECT_EQ(model->seek(id), 900);
    EXPECT_GE(model->rowCount(), 901);
    EXPECT_EQ(codeAt(900), QStringLiteral("30000900"));
    // A row changed meanwhile shows its new values when its page is read again.
    db().exec(QStringLiteral("update jxc_goods set g_kc = 42 where g_sn = '30000001'"));
    model->setStatement(statement(QStringLiteral("g.g_sn"), false));
    EXPECT_EQ(model->rowAt(1).num(QStringLiteral("g_kc")), 42);
    EXPECT_EQ(model->seek(-5), -1);
}

// A row far down: only its page is read; the pages between are read when shown, from the
// nearer page read, and the grid makes the row current.
TEST_F(KeyedListModelTest, SeekingFarDownReadsOnlyThePagesShown)
{
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1600) "
                             "insert into jxc_goods (g_sn, g_name, g_jy) select '' || (31000000 + i), 'x', 0 from n"));
    model->setStatement(statement(QStringLiteral("g.g_sn"), false));
    const qint64 id = db().number(QStringLiteral("select id from jxc_goods where g_sn = '31001500'"));
    ASSERT_EQ(model->seek(id), 2499);
    EXPECT_EQ(model->rowCount(), 2600);
    EXPECT_FALSE(model->canFetchMore({}));
    EXPECT_EQ(model->keptRowCount(), KeyedListModel::PageRows + 200); // the first page and the sought one's
    const auto code = [](int row) {
        return row < 1000 ? QString::number(30000000 + row) : QString::number(31000000 + row - 999);
    };
    // Page 2 after page 1, read after the first; pages 5 and 4 back from the sought one's.
    for (const int r : {1000, 2100, 1700, 500, 2599})
        EXPECT_EQ(codeAt(r), code(r)) << r;
    for (int r = 0; r < 2600; ++r)
        ASSERT_EQ(codeAt(r), code(r)) << r;
    EXPECT_LE(model->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);

    KeyedGrid grid(MainDb());
    grid.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")}});
    grid.setStatement(statement(QStringLiteral("g.g_sn"), false));
    ASSERT_TRUE(grid.locate(id));
    EXPECT_EQ(grid.current().text(QStringLiteral("g_sn")), QStringLiteral("31001500"));
    EXPECT_EQ(grid.selectedRows().size(), 1);
    // Ctrl+End from the first page: the last row, its page read alone.
    grid.setStatement(statement(QStringLiteral("g.g_sn"), false));
    grid.show();
    ui::pressKey(grid.view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.current().text(QStringLiteral("g_sn")), QStringLiteral("31001600"));
    EXPECT_EQ(grid.model()->keptRowCount(), KeyedListModel::PageRows + 200);
}

TEST_F(KeyedListModelTest, ExportWritesTheWholeListInItsOrderWithTheColumnsGiven)
{
    const QString path = homePath() + QStringLiteral("/list.xlsx");
    ASSERT_TRUE(model->exportXlsx({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                   {QStringLiteral("g_jy"), QStringLiteral("禁用")},
                                   {QStringLiteral("g_kc"), QStringLiteral("当前库存"), 2}},
                                  path));
    const auto sheet = workbook::readFirstSheet(path);
    ASSERT_TRUE(sheet);
    // Beyond the pages shown: every goods of the list, and only the columns asked for.
    ASSERT_EQ(sheet->rows.size(), 1001);
    EXPECT_EQ(sheet->rows.at(0),
              (QStringList{QStringLiteral("商品编号"), QStringLiteral("禁用"), QStringLiteral("当前库存")}));
    EXPECT_EQ(model->rowCount(), KeyedListModel::PageRows);
    for (int r = 0; r < 1000; ++r) {
        const QString code = QString::number(30000000 + r);
        ASSERT_EQ(sheet->rows.at(r + 1).at(0), code) << r;
        const Row g = db().query(QStringLiteral("select g_jy, g_kc from jxc_goods where g_sn = ?"), {code}).first();
        ASSERT_EQ(sheet->rows.at(r + 1).at(1), g.yes(QStringLiteral("g_jy")) ? QStringLiteral("√") : QString()) << r;
        ASSERT_EQ(sheet->rows.at(r + 1).at(2),
                  g.isNull(QStringLiteral("g_kc")) ? QString() : workbook::numberText(g.num(QStringLiteral("g_kc"))))
            << r;
    }
}

// A select list that binds a value of its own (a rounding's decimals) beside a condition
// with bound values: the pages, the seek and the export bind both, the aggregates only the
// condition's; the grid's totals come from the one statement that counts the list.
TEST_F(KeyedListModelTest, ValuesBoundInTheColumnsStayOutOfTheAggregates)
{
    KeyedStatement s = statement(QStringLiteral("g.g_sn"), false, QStringLiteral("g.g_jy = ? and g.gc_sn like ?"),
                                 {0, QStringLiteral("090%")});
    s.columns += QStringLiteral(", round(g.g_kc + ?, 0) as rounded");
    s.columnParams = {0.25};
    const int listed = int(db().number(
        QStringLiteral("select count(*) from jxc_goods where g_sn like '3%' and g_jy = 0 and gc_sn like '090%'")));
    const double stock = db().number(
        QStringLiteral(
            "select sum(g_kc) from jxc_goods where g_sn like '3%' and g_jy = 0 and gc_sn like '090%' and g_kc > ?"),
        {1});
    const KeyedPages pages(db(), s);
    EXPECT_EQ(readByPages(pages, 300).size(), std::size_t(listed));
    EXPECT_EQ(pages.aggregate(QStringLiteral("count(*) as n")).integer(QStringLiteral("n")), listed);
    const Row first = pages.first(1).first();
    EXPECT_DOUBLE_EQ(first.num(QStringLiteral("rounded")),
                     std::round(first.num(QStringLiteral("g_kc")) + 0.25)); // g_kc is a multiple of 0.5
    EXPECT_TRUE(pages.positionOf(first.integer(QStringLiteral("id"))).has_value());

    KeyedGrid grid(MainDb());
    grid.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")}});
    grid.setTotals([] {
        return QPair<QString, Params>{QStringLiteral("sum(case when g.g_kc > ? then g.g_kc else 0 end) as kc"), {1}};
    });
    grid.setFooter(QStringLiteral("g_sn"),
                   [](const KeyedGrid &g) { return QString::number(g.totals().num(QStringLiteral("kc")), 'f', 1); });
    grid.setStatement(s);
    EXPECT_EQ(grid.visibleRowCount(), listed);
    EXPECT_EQ(grid.footerText(QStringLiteral("g_sn")), QString::number(stock, 'f', 1));
}

namespace {
const FooterBar *footerBar(const KeyedGrid &grid)
{
    for (const QObject *child : grid.children())
        if (const auto *bar = dynamic_cast<const FooterBar *>(child))
            return bar;
    return nullptr;
}

// A grid over the whole list with a stock footer: its count and totals are read by a worker.
class KeyedGridCountTest : public KeyedListFixture {
protected:
    static void prepare(KeyedGrid &grid)
    {
        grid.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_kc"), QStringLiteral("当前库存"), 1}});
        grid.setTotals([] { return QPair<QString, Params>{QStringLiteral("sum(g.g_kc) as kc"), {}}; });
        grid.setFooter(QStringLiteral("g_sn"), [](const KeyedGrid &g) { return QString::number(g.visibleRowCount()); });
        grid.setFooter(QStringLiteral("g_kc"),
                       [](const KeyedGrid &g) { return QString::number(g.totals().num(QStringLiteral("kc")), 'f', 1); });
    }
    // What the footer bar shows now, without asking for the figures.
    static QStringList shownFooters(const KeyedGrid &grid)
    {
        const FooterBar *bar = footerBar(grid);
        return bar ? QStringList{bar->texts.value(0), bar->texts.value(1)} : QStringList{QStringLiteral("no bar")};
    }
    // The footers the list with the condition ought to show.
    QStringList footersOf(const QString &where) const
    {
        const QString from = QStringLiteral(" from jxc_goods g where g.g_sn like '3%'") + where;
        return {QString::number(qint64(db().number(QStringLiteral("select count(*)") + from))),
                QString::number(db().number(QStringLiteral("select coalesce(sum(g.g_kc), 0)") + from), 'f', 1)};
    }
    KeyedStatement listed(const QString &where) const
    {
        KeyedStatement s = statement(QStringLiteral("g.g_sn"), false);
        s.from = QStringLiteral("jxc_goods g");
        s.columns = QStringLiteral("g.id, g.g_sn, g.g_kc");
        s.where = QStringLiteral("g.g_sn like '3%'") + where;
        return s;
    }
    Database &db() const { return MainDb(); }
};
} // namespace

// Until the worker answers the footers show nothing; its answer fills them with the whole
// list's figures, and the window's connection ran none of their statements.
TEST_F(KeyedGridCountTest, TheFootersComeFromTheWorkersConnection)
{
    KeyedGrid grid(MainDb());
    prepare(grid);
    QSignalSpy counted(&grid, &KeyedGrid::counted);
    const qint64 sentBefore = SentByThisThread(db().engine()).statements;
    grid.setStatement(listed({}));
    const qint64 sentByOpening = SentByThisThread(db().engine()).statements - sentBefore;
    EXPECT_EQ(grid.model()->rowCount(), KeyedListModel::PageRows);
    EXPECT_FALSE(grid.isCounted());
    EXPECT_EQ(shownFooters(grid), (QStringList{QString(), QString()}));
    ASSERT_TRUE(counted.wait(60000));
    // The window's connection read the first page only: the count went to the worker's.
    EXPECT_EQ(SentByThisThread(db().engine()).statements - sentBefore, sentByOpening);
    EXPECT_EQ(shownFooters(grid), footersOf({}));
    EXPECT_EQ(counted.size(), 1);
}

// A list opened while the count of the one before is read drops that count: whether its
// own figures arrive from the worker or are asked for at once, they are the new list's, and
// stay so once every read has ended.
TEST_F(KeyedGridCountTest, AListOpenedWhileTheCountIsReadShowsOnlyItsOwnFigures)
{
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "asked for at once" : "from the worker");
        KeyedGrid grid(MainDb());
        prepare(grid);
        QSignalSpy counted(&grid, &KeyedGrid::counted);
        grid.setStatement(listed({}));
        const QString narrower = QStringLiteral(" and g.g_jy = 1");
        grid.setStatement(listed(narrower));
        if (atOnce)
            EXPECT_EQ(grid.visibleRowCount(), footersOf(narrower).first().toInt());
        else
            ASSERT_TRUE(counted.wait(60000));
        EXPECT_EQ(shownFooters(grid), footersOf(narrower));
        BackgroundRead::waitForAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(shownFooters(grid), footersOf(narrower));
        EXPECT_EQ(counted.size(), 1);
    }
}

// A grid closed while its count is read goes at once; the read ends on its own and hands
// nothing to it, and the next grid is counted as before.
TEST_F(KeyedGridCountTest, AGridClosedWhileItsCountIsReadEndsCleanly)
{
    for (int i = 0; i < 3; ++i) {
        auto grid = std::make_unique<KeyedGrid>(MainDb());
        prepare(*grid);
        grid->setStatement(listed({}));
        grid->show();
        grid.reset();
    }
    BackgroundRead::waitForAll();
    QCoreApplication::processEvents();
    KeyedGrid grid(MainDb());
    prepare(grid);
    QSignalSpy counted(&grid, &KeyedGrid::counted);
    grid.setStatement(listed({}));
    ASSERT_TRUE(counted.wait(60000));
    EXPECT_EQ(shownFooters(grid), footersOf({}));
}

// Books that cannot be opened twice (a database in memory) are counted on the grid's own
// connection once the first page is shown.
TEST(KeyedGridInMemoryTest, BooksOpenedOnceAreCountedOnTheGridsConnection)
{
    auto books = Database::openMemory();
    books->exec(QStringLiteral("create table list_t (id bigint primary key, k varchar(20), v numeric(28,8))"));
    books->exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                               "insert into list_t (id, k, v) select i, 'k' || (1000 + i), i * 0.5 from n"));
    KeyedGrid grid(*books);
    grid.setColumns({{QStringLiteral("k"), QStringLiteral("编号")}});
    grid.setTotals([] { return QPair<QString, Params>{QStringLiteral("sum(v) as v"), {}}; });
    grid.setFooter(QStringLiteral("k"), [](const KeyedGrid &g) {
        return QString::number(g.visibleRowCount()) + QLatin1Char('/') + QString::number(g.totals().num(QStringLiteral("v")));
    });
    KeyedStatement s;
    s.columns = QStringLiteral("id, k");
    s.from = QStringLiteral("list_t");
    s.key = QStringLiteral("k");
    QSignalSpy counted(&grid, &KeyedGrid::counted);
    grid.setStatement(s);
    EXPECT_FALSE(grid.isCounted());
    ASSERT_TRUE(counted.wait(60000));
    ASSERT_TRUE(footerBar(grid));
    EXPECT_EQ(footerBar(grid)->texts.value(0), QStringLiteral("500/62625"));
}

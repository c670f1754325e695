// The pickers' goods list: pages of 400 rows, the whole list behind a typed filter.
#include "TestSupport.h"

#include "database/Traffic.h"
#include "frame/BackgroundWork.h"
#include "frame/GoodsList.h"

#include <QSignalSpy>

#include <functional>

namespace {

// The pickers' plain list: the goods in use, the most bought first.
const QString listSql = QStringLiteral("select g.* from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                                       "order by g.g_cgpl desc, g.g_sn");

class GoodsListTest : public DbTest {
protected:
    void TearDown() override
    {
        list.reset();
        DbTest::TearDown();
    }
    void SetUp() override
    {
        DbTest::SetUp();
        // 1,000 goods; the most bought first, so goods 1000 is listed last.
        db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                                 "insert into jxc_goods (g_sn, g_name, g_jm, g_cgpl, g_jy) "
                                 "select '' || (20000000 + i), '货品' || i, 'HP' || i, 1000 - i, 0 from n"));
        list = std::make_unique<GoodsListModel>(MainDb());
        m = list.get();
        prepare(*m);
        m->setQuery(listSql, {});
    }
    static void prepare(GoodsListModel &model)
    {
        model.setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称")}});
        model.setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    }
    QString codeAt(int row) const { return m->rowAt(row).text(QStringLiteral("g_sn")); }

    std::unique_ptr<GoodsListModel> list;
    GoodsListModel *m = nullptr;
};

} // namespace

TEST_F(GoodsListTest, ShowsPagesOf400AsTheOperatorScrolls)
{
    EXPECT_EQ(m->rowCount(), 400);
    EXPECT_EQ(codeAt(0), QStringLiteral("20000001"));
    ASSERT_TRUE(m->canFetchMore({}));
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 800);
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 1000);
    EXPECT_FALSE(m->canFetchMore({}));
    EXPECT_EQ(codeAt(999), QStringLiteral("20001000"));
    m->completeIndex();
    EXPECT_EQ(m->totalCount(), 1000);
}

TEST_F(GoodsListTest, FilterFindsGoodsBeyondThePagesShown)
{
    m->setFilter(QStringLiteral("hp99"));
    // hp99, hp990 .. hp999, in list order.
    ASSERT_EQ(m->rowCount(), 11);
    EXPECT_EQ(codeAt(0), QStringLiteral("20000099"));
    EXPECT_EQ(codeAt(10), QStringLiteral("20000999"));
    m->setFilter(QStringLiteral("hp999"));
    EXPECT_EQ(m->rowCount(), 1);
    // Deleting a typed key widens the list again.
    m->setFilter(QStringLiteral("hp9"));
    EXPECT_EQ(m->rowCount(), 111);
    m->setFilter(QString());
    EXPECT_EQ(m->rowCount(), 400);
    EXPECT_EQ(m->totalCount(), 1000);
}

TEST_F(GoodsListTest, SortedByTheDatabaseKeepingTheFilter)
{
    m->setFilter(QStringLiteral("hp99"));
    m->sortBy(QStringLiteral("g.g_sn desc"));
    ASSERT_EQ(m->rowCount(), 11);
    EXPECT_EQ(codeAt(0), QStringLiteral("20000999"));
    m->setFilter(QString());
    EXPECT_EQ(codeAt(0), QStringLiteral("20001000"));
}

TEST_F(GoodsListTest, ScrollingThroughTheListKeepsOnlyAFewPagesOfRows)
{
    for (int r = 0; r < 1000; ++r) {
        while (r >= m->rowCount() && m->canFetchMore({}))
            m->fetchMore({});
        ASSERT_EQ(codeAt(r), QStringLiteral("%1").arg(20000001 + r)) << r;
        ASSERT_LE(m->keptRowCount(), GoodsListModel::KeptRows);
    }
    // Back at the top, the first page is read again.
    EXPECT_EQ(codeAt(0), QStringLiteral("20000001"));
    m->clear();
    EXPECT_EQ(m->keptRowCount(), 0);
    EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(GoodsListTest, ShownRowsAreReadWhenTheirPageIsShown)
{
    m->completeIndex();
    db().exec(QStringLiteral("update jxc_goods set g_name = '改名' where g_sn = '20000900'"));
    db().exec(QStringLiteral("delete from jxc_goods where g_sn = '20000950'"));
    m->fetchMore({});
    m->fetchMore({});
    ASSERT_EQ(m->rowCount(), 1000);
    EXPECT_EQ(m->rowAt(899).text(QStringLiteral("g_name")), QStringLiteral("改名"));
    // A goods deleted since the list was read shows as an empty row; its neighbours stay.
    EXPECT_EQ(codeAt(949), QString());
    EXPECT_EQ(codeAt(948), QStringLiteral("20000949"));
    EXPECT_EQ(codeAt(950), QStringLiteral("20000951"));
}

// Lists whose rows join another table: a page is read by the id of the listed row, whatever
// the order and the joined table's own ids.
struct JoinedCase {
    const char *name;
    const char *sql;
    const char *first, *last;
};
class GoodsListJoinTest : public GoodsListTest, public ::testing::WithParamInterface<JoinedCase> {};

TEST_P(GoodsListJoinTest, PagesFollowTheStatementsOrder)
{
    // Stock rows written in the reverse order of the goods, so their ids run the other way.
    db().exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) select g_sn, '001', id from jxc_goods "
                             "where g_sn like '2%' order by id desc"));
    m->setQuery(QString::fromUtf8(GetParam().sql), {});
    EXPECT_EQ(codeAt(0), QString::fromLatin1(GetParam().first));
    m->fetchMore({});
    m->fetchMore({});
    ASSERT_EQ(m->rowCount(), 1000);
    EXPECT_EQ(codeAt(999), QString::fromLatin1(GetParam().last));
    EXPECT_EQ(m->rowAt(500).num(QStringLiteral("kc_sl")), m->rowAt(500).num(QStringLiteral("id")));
    m->setFilter(QStringLiteral("hp1000"));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(codeAt(0), QStringLiteral("20001000"));
}

INSTANTIATE_TEST_SUITE_P(
    Statements, GoodsListJoinTest,
    ::testing::Values(JoinedCase{"ByStockRow",
                                 "select g.*, k.kc_sl from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                 "where k.ck_sn = '001' order by k.id",
                                 "20001000", "20000001"},
                      JoinedCase{"ByCodeDescending",
                                 "select g.*, coalesce(k.kc_sl, 0) as kc_sl from jxc_goods g left join jxc_kcsp k "
                                 "on k.g_sn = g.g_sn and k.ck_sn = '001' where g.g_jy = 0 order by g.g_sn desc",
                                 "20001000", "20000001"},
                      JoinedCase{"ByName",
                                 "select g.*, k.kc_sl from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn "
                                 "and k.ck_sn = '001' order by g.g_name",
                                 "20000001", "20000999"}),
    [](const auto &info) { return std::string(info.param.name); });

// The search index of a long list comes from the worker's own connection, on the server as
// in the file: the window's connection read the first page and nothing more until a filter
// finds goods beyond it.
TEST_F(GoodsListTest, TheSearchIndexComesFromTheWorkersConnection)
{
    QSignalSpy indexed(m, &GoodsListModel::totalCountChanged);
    const qint64 before = SentByThisThread(db().engine()).statements;
    m->setQuery(listSql, {});
    const qint64 byOpening = SentByThisThread(db().engine()).statements - before;
    EXPECT_FALSE(m->indexComplete());
    EXPECT_EQ(m->totalCount(), -1);
    ASSERT_TRUE(indexed.wait(60000));
    EXPECT_TRUE(m->indexComplete());
    EXPECT_EQ(m->totalCount(), 1000);
    m->setFilter(QStringLiteral("hp99"));
    EXPECT_EQ(m->rowCount(), 11);
    EXPECT_EQ(SentByThisThread(db().engine()).statements - before, byOpening);
    EXPECT_EQ(codeAt(10), QStringLiteral("20000999"));
}

// A list sorted or opened again while the index of the one before is read drops that read:
// whether the new index comes from the worker or is asked for at once by a filter, it is the
// new list's, and stays so once every read has ended.
struct ReplacedCase {
    const char *name;
    std::function<void(GoodsListModel &)> replace;
    int total;
    const char *first;         // the first row of the new list
    int filtered;              // the rows of "hp99" in it
    const char *firstFiltered; // and the first of them
};
class GoodsListReplacedTest : public GoodsListTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(GoodsListReplacedTest, TheIndexReadBeforeIsNeverUsed)
{
    const ReplacedCase &c = GetParam();
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "asked for at once" : "from the worker");
        m->setQuery(listSql, {});
        QSignalSpy indexed(m, &GoodsListModel::totalCountChanged);
        c.replace(*m);
        EXPECT_EQ(codeAt(0), QString::fromLatin1(c.first));
        if (atOnce)
            m->setFilter(QStringLiteral("hp99"));
        else
            ASSERT_TRUE(indexed.wait(60000));
        EXPECT_EQ(m->totalCount(), c.total);
        m->setFilter(QStringLiteral("hp99"));
        ASSERT_EQ(m->rowCount(), c.filtered);
        EXPECT_EQ(codeAt(0), QString::fromLatin1(c.firstFiltered));
        BackgroundWork::waitForAll();
        QCoreApplication::processEvents();
        EXPECT_EQ(indexed.size(), 1);
        EXPECT_EQ(m->totalCount(), c.total);
        EXPECT_EQ(codeAt(0), QString::fromLatin1(c.firstFiltered));
        m->setFilter(QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GoodsListReplacedTest,
    ::testing::Values(ReplacedCase{"SortedByCode", [](GoodsListModel &l) { l.sortBy(QStringLiteral("g.g_sn desc")); },
                                   1000, "20001000", 11, "20000999"},
                      // Goods 501 to 1000 (the fewer bought): still longer than a page.
                      ReplacedCase{"OpenedNarrower",
                                   [](GoodsListModel &l) {
                                       l.setQuery(QStringLiteral(
                                                      "select g.* from jxc_goods g where g.g_jy = 0 and g.g_cgpl < 500 "
                                                      "order by g.g_cgpl desc, g.g_sn"),
                                                  {});
                                   },
                                   500, "20000501", 10, "20000990"}),
    [](const auto &info) { return std::string(info.param.name); });

// A list whose index would take longer than any test to read (two thousand million rows): a
// list opened again and a list closed while it is read go at once, the read stops (every
// read ends), and the next list gets its own index from the worker.
TEST_F(GoodsListTest, AListReplacedOrClosedWhileItsIndexIsReadStopsTheRead)
{
    const QString endless =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) "
                       "select n.i as id, 'X' || n.i as g_sn, '无尽' || n.i as g_name, 'WJ' || n.i as g_jm from n");
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "opened again");
        auto window = std::make_unique<GoodsList>();
        GoodsListModel &shown = *window->model();
        prepare(shown);
        shown.setQuery(endless, {});
        window->show();
        ASSERT_EQ(shown.rowCount(), GoodsListModel::PageRows);
        EXPECT_EQ(shown.rowAt(399).text(QStringLiteral("g_name")), QStringLiteral("无尽400"));
        EXPECT_FALSE(shown.indexComplete());
        QSignalSpy indexed(&shown, &GoodsListModel::totalCountChanged);
        if (closed)
            window.reset();
        else
            shown.setQuery(listSql, {});
        BackgroundWork::waitForAll();
        QCoreApplication::processEvents();
        if (!closed) {
            EXPECT_EQ(indexed.size(), 1);
            EXPECT_EQ(shown.totalCount(), 1000);
            shown.setFilter(QStringLiteral("hp100"));
            EXPECT_EQ(shown.rowCount(), 2); // hp100 and hp1000
        }
    }
    QSignalSpy indexed(m, &GoodsListModel::totalCountChanged);
    m->setQuery(listSql, {});
    ASSERT_TRUE(indexed.wait(60000));
    EXPECT_EQ(m->totalCount(), 1000);
}

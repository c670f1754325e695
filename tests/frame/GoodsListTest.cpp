// The pickers' goods list: pages of 400 rows, the whole list behind a typed filter.
#include "TestSupport.h"

#include "frame/GoodsList.h"

namespace {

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
                                 "select printf('%08d', 20000000 + i), '货品' || i, 'HP' || i, 1000 - i, 0 from n"));
        list = std::make_unique<GoodsListModel>(MainDb());
        m = list.get();
        m->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_name"), QStringLiteral("商品名称")}});
        m->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
        m->setQuery(QStringLiteral("select g.* from jxc_goods g where g.g_jy = 0 and g.g_sn <> '00000000' "
                                   "order by g.g_cgpl desc, g.g_sn"),
                    {});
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

// The counter-sale reports' statements on a fresh database: which origins each report counts,
// the journal's joins and gift search, cashiers kept apart by their whole name, the members'
// levels, and the ranking that nets the till's returns off its sales.
#include "PosReportFixture.h"

#include "database/LikePattern.h"
#include "statistics/PosReports.h"

#include <algorithm>

namespace {

using namespace posreports;

TEST_F(PosReportTest, EachReportCountsTheOriginsItIsMeantFor)
{
    const ThreeOrigins sale = threeOrigins();
    const PosFilter f = march();
    // The journal lists every header and line, whatever the origin or state.
    EXPECT_EQ(texts(run(journalDocumentsSql, f), "gl_djh"), (QStringList{sale.wholesale, sale.frontDesk, sale.pos}));
    const Rows lines = run(journalLinesSql, f);
    EXPECT_EQ(lines.size(), 4); // the counter sale's two lines (towels accumulated) and one each
    EXPECT_EQ(sum(lines, "ls_sl"), 2 + 1 + 1 + 5);

    // The goods statistics count the counter sale only.
    const Rows goods = run(goodsTotalsSql, f);
    ASSERT_EQ(texts(goods, "g_sn"), (QStringList{"G1", "G2"}));
    EXPECT_DOUBLE_EQ(goods[0].num("sl"), 2);
    EXPECT_DOUBLE_EQ(goods[0].num("zje"), 100);
    EXPECT_DOUBLE_EQ(goods[1].num("sl"), 1);
    EXPECT_EQ(goods[0].text("gname"), QStringLiteral("纯棉毛巾"));

    // So does the member consumption, on both pages.
    EXPECT_EQ(texts(run(memberDocumentsSql, f), "gl_djh"), QStringList{sale.pos});
    EXPECT_EQ(texts(run(memberLedgerSql, f), "gl_djh"), (QStringList{sale.pos, sale.pos}));

    // The cashier summary totals every header under its operator; its detail the counter lines only.
    const Rows summary = run(cashierSummarySql, f);
    ASSERT_EQ(summary.size(), 2);
    for (const Row &r : summary) {
        SCOPED_TRACE(r.text("a_name").toStdString());
        const bool fang = r.text("a_name") == QStringLiteral("王芳");
        EXPECT_EQ(r.text("sn"), fang ? QStringLiteral("100003") : QStringLiteral("100002"));
        EXPECT_DOUBLE_EQ(r.num("yfje"), fang ? 112 + 50 : 60);
    }
    const Rows detail = run(cashierDetailSql, f);
    EXPECT_EQ(texts(detail, "gl_djh"), (QStringList{sale.pos, sale.pos}));
    // The profit is the line total less its cost (a fifth of the price).
    EXPECT_DOUBLE_EQ(sum(detail, "lr"), 112 - 22.4);
}

TEST_F(PosReportTest, TheJournalDropsAHeaderWithoutItsStaffButKeepsItsLinesAndFindsGifts)
{
    const QString kept = posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1"},
                                 QStringLiteral("2024-03-05 09:00:00"));
    const QString noStaff = posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2"},
                                    QStringLiteral("2024-03-06 09:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set u_sn = '999999' where gl_djh = ?"), {noStaff});
    db().exec(QStringLiteral("update jxc_lsxssp set t_zp = '(赠品)', ls_zje = 0 where gl_djh = ?"), {kept});
    PosFilter f = march();
    EXPECT_EQ(texts(run(journalDocumentsSql, f), "gl_djh"), QStringList{kept});
    EXPECT_EQ(texts(run(journalLinesSql, f), "gl_djh"), (QStringList{noStaff, kept}));
    f.key = QStringLiteral("赠品");
    const Rows gifts = run(journalLinesSql, f);
    ASSERT_EQ(texts(gifts, "gl_djh"), QStringList{kept});
    EXPECT_EQ(gifts[0].text("g_name"), QStringLiteral("纯棉毛巾(赠品)"));
    // The whole last day is inside the period.
    stamp(kept, QStringLiteral("2024-03-31 23:59:30"));
    f.key.clear();
    EXPECT_EQ(texts(run(journalDocumentsSql, f), "gl_djh"), QStringList{kept});
}

TEST_F(PosReportTest, ABoundOperatorSeesOnlyTheRowsOfHisWarehousesInEveryReport)
{
    threeOrigins();
    db().insert(QStringLiteral("jxc_goodsclass"),
                {{QStringLiteral("gc_sn"), QStringLiteral("1001")}, {QStringLiteral("gc_name"), QStringLiteral("日用")}});
    db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100007,' where ck_sn = '100001'"));
    using Statement = QString (*)(const PosFilter &, Params &);
    const std::pair<const char *, Statement> statements[] = {
        {"journal", journalDocumentsSql},    {"lines", journalLinesSql},         {"goods", goodsTotalsSql},
        {"goodsDetail", goodsDetailSql},     {"members", memberDocumentsSql},    {"memberLedger", memberLedgerSql},
        {"cashierDetail", cashierDetailSql}, {"cashiers", cashierSummarySql},    {"documents", cashierDocumentsSql},
        {"rankGoods", [](const PosFilter &f, Params &p) { return rankingSql(Ranking::Goods, f, p); }},
        {"rankCashiers", [](const PosFilter &f, Params &p) { return rankingSql(Ranking::Cashiers, f, p); }},
        {"rankCategories", [](const PosFilter &f, Params &p) { return rankingSql(Ranking::Categories, f, p); }},
    };
    PosFilter f = march();
    f.goodsSn = QStringLiteral("G1");
    f.cashier = QStringLiteral("王芳");
    for (const auto &[name, statement] : statements) {
        SCOPED_TRACE(name);
        f.boundOperator = QStringLiteral("100007");
        EXPECT_FALSE(run(statement, f).isEmpty());
        f.boundOperator = QStringLiteral("100008"); // bound to no warehouse of these sales
        EXPECT_TRUE(run(statement, f).isEmpty());
    }
}

// Every filter by a chosen cashier, "王" against "王芳": a name that begins another lists
// neither the other's lines nor its money.
struct CashierCase {
    const char *name;
    QString (*statement)(const PosFilter &, Params &);
    const char *sumField;
};
class CashierFilterTest : public PosReportTest, public ::testing::WithParamInterface<CashierCase> {};

TEST_P(CashierFilterTest, ACashierMatchesTheWholeName)
{
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-05 09:00:00"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2", "G2", "G2"}, QStringLiteral("2024-03-06 09:00:00"));
    PosFilter f = march();
    f.goodsSn = QStringLiteral("G2");
    const auto total = [&](const QString &cashier) {
        f.cashier = cashier;
        return sum(run(GetParam().statement, f), GetParam().sumField);
    };
    const bool byQuantity = QByteArray(GetParam().sumField).endsWith("sl");
    EXPECT_DOUBLE_EQ(total(QStringLiteral("王")), byQuantity ? 1 : 12);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("王芳")), byQuantity ? 3 : 36);
    EXPECT_DOUBLE_EQ(total(QString()), byQuantity ? 4 : 48); // "所有收银员"
}

QString rankCashiers(const PosFilter &f, Params &p) { return rankingSql(Ranking::Cashiers, f, p); }

INSTANTIATE_TEST_SUITE_P(
    Reports, CashierFilterTest,
    ::testing::Values(CashierCase{"Journal", journalDocumentsSql, "ls_yfje"},
                      CashierCase{"GoodsDetail", goodsDetailSql, "ls_sl"},
                      CashierCase{"CashierDetail", cashierDetailSql, "ls_sl"},
                      CashierCase{"CashierSummary", cashierSummarySql, "yfje"},
                      CashierCase{"Ranking", rankCashiers, "sl"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PosReportTest, TheDocumentsUnderASummaryRowAreThatCashiersOnly)
{
    const QString wang =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-05 09:00:00"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-06 09:00:00"));
    PosFilter f = march();
    f.cashier = QStringLiteral("王");
    EXPECT_EQ(texts(run(cashierDocumentsSql, f), "gl_djh"), QStringList{wang});
}

TEST_F(PosReportTest, AWalkInSaleIsTheBuiltInMembersAndALevelIsTheMembersLevelNow)
{
    const QString walkIn =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-05 09:00:00"));
    const QString member =
        posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1"}, QStringLiteral("2024-03-06 09:00:00"));
    PosFilter f = march();
    const Rows all = run(memberDocumentsSql, f);
    ASSERT_EQ(texts(all, "gl_djh"), (QStringList{member, walkIn}));
    EXPECT_EQ(all[1].text("hy_bh"), QStringLiteral("0000"));
    EXPECT_EQ(all[1].text("hy_name"), QStringLiteral("无卡客户"));
    // The member moves to the "初级会员" level after buying: the sale goes with him.
    db().exec(QStringLiteral("update jxc_hyxx set hl_sn = '100002' where hy_sn = '200001'"));
    f.levelSn = QStringLiteral("100003");
    EXPECT_TRUE(run(memberDocumentsSql, f).isEmpty());
    f.levelSn = QStringLiteral("100002");
    EXPECT_EQ(texts(run(memberDocumentsSql, f), "gl_djh"), QStringList{member});
    // A goods name finds ledger lines but no document.
    f.levelSn.clear();
    f.key = QStringLiteral("牙刷");
    EXPECT_TRUE(run(memberDocumentsSql, f).isEmpty());
    EXPECT_EQ(texts(run(memberLedgerSql, f), "gl_djh"), QStringList{walkIn});
}

TEST_F(PosReportTest, TheRankingNetsTheTillsReturnsOffAndShowsTheGiftName)
{
    QString sale = posSale(QStringLiteral("王芳"), QStringLiteral("100001"),
                           {"G1", "G1", "G1", "G1", "G1", "G1", "G1", "G1", "G1", "G1"},
                           QStringLiteral("2024-03-05 09:00:00"));
    posReturn(QStringLiteral("王芳"), sale, 4, QStringLiteral("2024-03-08 09:00:00"));
    // A front-desk sale is not marked and does not count.
    otherSale(QStringLiteral("qtxs"), QStringLiteral("王芳"), QStringLiteral("G1"), 7, 50,
              QStringLiteral("2024-03-09 09:00:00"));
    const QString gift =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G2"}, QStringLiteral("2024-03-10 09:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set g_name = g_name || '(赠品)', gl_zje = 0, gl_lr = -gl_zcb "
                             "where gl_djh = ?"),
              {gift});
    const PosFilter f = march();
    Params params;
    const Rows goods = db().query(rankingSql(Ranking::Goods, f, params), params);
    ASSERT_EQ(texts(goods, "g_sn"), (QStringList{"G1", "G2"}));
    EXPECT_DOUBLE_EQ(goods[0].num("sl"), 6);
    EXPECT_DOUBLE_EQ(goods[0].num("zje"), 300);
    EXPECT_DOUBLE_EQ(goods[0].num("lrl"), 80); // cost a fifth of the price
    EXPECT_EQ(goods[1].text("gname"), QStringLiteral("牙刷(赠品)"));
    EXPECT_DOUBLE_EQ(goods[1].num("lrl"), 0); // nothing taken: no rate, no error
    params.clear();
    const Rows cashiers = db().query(rankingSql(Ranking::Cashiers, f, params), params);
    EXPECT_EQ(texts(cashiers, "a_name"), (QStringList{"王芳", "王"})); // by rate, highest first
    EXPECT_EQ(texts(cashiers, "a_sn"), (QStringList{"100003", "100002"}));
}

// A profit of 1 on a line of 3, both whole numbers (stored as integers by the embedded engine):
// the member ledger's and the ranking's rates keep their decimals.
TEST_F(PosReportTest, ARateOfWholeNumbersKeepsItsDecimals)
{
    const QString sale = posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1"}, QStringLiteral("2024-03-05 09:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set gl_zje = 3, gl_lr = 1 where gl_djh = ?"), {sale});
    const Rows ledger = run(memberLedgerSql, march());
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_NEAR(ledger[0].num("lrl"), 33.33, 1e-9);
    Params params;
    const Rows goods = db().query(rankingSql(Ranking::Goods, march(), params), params);
    ASSERT_EQ(goods.size(), 1);
    EXPECT_NEAR(goods[0].num("lrl"), 33.33, 1e-9);
}

// Equal rates rank in one order on either engine, the one the embedded engine has always given:
// cashiers by name, categories by code from the last. The sales are written in another order.
TEST_F(PosReportTest, EqualRatesRankInOneOrder)
{
    for (const auto &c : {std::pair{"2001", "毛巾类"}, std::pair{"2002", "牙刷类"}, std::pair{"2003", "杯子类"}})
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QLatin1String(c.first)},
                                                       {QStringLiteral("gc_name"), QString::fromUtf8(c.second)}});
    insertShopGoods(db(), QStringLiteral("G3"), 20, 100, QStringLiteral("杯子"));
    for (const auto &[goods, category] : {std::pair{"G1", "2002"}, std::pair{"G2", "2003"}, std::pair{"G3", "2001"}})
        db().exec(QStringLiteral("update jxc_goods set gc_sn = ? where g_sn = ?"),
                  {QLatin1String(category), QLatin1String(goods)});
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-05 09:00:00"));
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-06 09:00:00"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G3"}, QStringLiteral("2024-03-07 09:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set gl_zje = 10, gl_lr = 5"));
    const auto ranked = [&](Ranking by, const char *column) {
        Params params;
        return texts(db().query(rankingSql(by, march(), params), params), column);
    };
    EXPECT_EQ(ranked(Ranking::Cashiers, "a_name"), (QStringList{"王", "王芳"}));
    EXPECT_EQ(ranked(Ranking::Categories, "gc_sn"), (QStringList{"2003", "2002", "2001"}));
}

// A code and a cashier's name keyed in two letter cases are one row of the rankings; a sale at
// the last second of the period counts, one a second before or after it does not, and a
// period without sales ranks nothing.
TEST_F(PosReportTest, TheRankingsSumACodeOrNameInEitherCaseWithinThePeriodsWholeDays)
{
    db().exec(QStringLiteral("update jxc_admin set a_name = 'Li' where a_sn = '100002'"));
    db().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn, gc_name) select '1001', '日用品' "
                             "where not exists (select 1 from jxc_goodsclass where gc_sn = '1001')"));
    posSale(QStringLiteral("Li"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-01 00:00:00"));
    const QString lower =
        posSale(QStringLiteral("Li"), QStringLiteral("100001"), {"G1", "G1"}, QStringLiteral("2024-03-31 23:59:59"));
    db().exec(QStringLiteral("update jxc_goodslist set g_sn = 'g1', a_name = 'LI' where gl_djh = ?"), {lower});
    posSale(QStringLiteral("Li"), QStringLiteral("100001"), {"G1", "G1", "G1", "G1"},
            QStringLiteral("2024-02-29 23:59:59"));
    posSale(QStringLiteral("Li"), QStringLiteral("100001"), {"G1", "G1", "G1", "G1"},
            QStringLiteral("2024-04-01 00:00:00"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-15 12:00:00"));
    const auto ranked = [&](Ranking by, const PosFilter &f) {
        Params params;
        return db().query(rankingSql(by, f, params), params);
    };
    const Rows goods = ranked(Ranking::Goods, march());
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods[0].text("g_sn").toUpper(), QStringLiteral("G1"));
    EXPECT_DOUBLE_EQ(goods[0].num("sl"), 3);
    EXPECT_DOUBLE_EQ(goods[0].num("zje"), 150);
    EXPECT_EQ(goods[1].text("g_sn"), QStringLiteral("G2"));
    const Rows cashiers = ranked(Ranking::Cashiers, march());
    ASSERT_EQ(cashiers.size(), 2);
    EXPECT_EQ(cashiers[0].text("a_name").toUpper(), QStringLiteral("LI"));
    EXPECT_EQ(cashiers[0].text("a_sn"), QStringLiteral("100002"));
    EXPECT_DOUBLE_EQ(cashiers[0].num("sl"), 3);
    EXPECT_EQ(cashiers[1].text("a_name"), QStringLiteral("王芳"));
    const Rows categories = ranked(Ranking::Categories, march());
    ASSERT_EQ(categories.size(), 1);
    EXPECT_DOUBLE_EQ(categories[0].num("sl"), 4);
    EXPECT_DOUBLE_EQ(categories[0].num("zje"), 162);
    PosFilter empty = march();
    empty.from = QStringLiteral("2024-05-01");
    empty.to = QStringLiteral("2024-05-31 23:59:59");
    for (const Ranking by : {Ranking::Goods, Ranking::Cashiers, Ranking::Categories})
        EXPECT_TRUE(ranked(by, empty).isEmpty());
}

// A ranking sums the rows of the warehouses that exist, and of a bound operator's own only: the
// till's rows in the main warehouse, in a second one bound to the operator and in one that is
// gone.
TEST_F(PosReportTest, TheRankingsSumTheRowsOfWarehousesThatExistAndOfABoundOperatorsOwn)
{
    db().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn, gc_name) select '1001', '日用品' "
                             "where not exists (select 1 from jxc_goodsclass where gc_sn = '1001')"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G1"}, QStringLiteral("2024-03-05 09:00:00"));
    const QString second =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-06 09:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set ck_sn = '100002' where gl_djh = ?"), {second});
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100007,"));
    const QString gone =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G2"}, QStringLiteral("2024-03-07 09:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set ck_sn = '100009' where gl_djh = ?"), {gone});

    const struct {
        Ranking by;
        const char *key;
    } rankings[] = {{Ranking::Goods, "g_sn"}, {Ranking::Cashiers, "a_name"}, {Ranking::Categories, "gc_sn"}};
    const struct {
        const char *operatorSn;
        double sl, zje;
    } bindings[] = {{"", 3, 150}, {"100007", 1, 50}, {"100008", 0, 0}};
    for (const auto &r : rankings)
        for (const auto &b : bindings) {
            SCOPED_TRACE(std::string(r.key) + " bound to " + b.operatorSn);
            PosFilter f = march();
            f.boundOperator = QLatin1String(b.operatorSn);
            Params params;
            const Rows got = db().query(rankingSql(r.by, f, params), params);
            if (b.sl == 0) {
                EXPECT_TRUE(got.isEmpty());
                continue;
            }
            ASSERT_EQ(got.size(), 1);
            EXPECT_EQ(got[0].text(r.key), r.by == Ranking::Goods      ? QStringLiteral("G1")
                                          : r.by == Ranking::Cashiers ? QStringLiteral("王芳")
                                                                      : QStringLiteral("1001"));
            EXPECT_DOUBLE_EQ(got[0].num("sl"), b.sl);
            EXPECT_DOUBLE_EQ(got[0].num("zje"), b.zje);
        }
}

// The goods ranking names a code keyed in two cases by the greatest of the names its rows carry
// compared without regard to letter case, whichever spelling carries it.
TEST_F(PosReportTest, TheGoodsRankingNamesACodeInTwoCasesByItsGreatestNameWithoutRegardToCase)
{
    const QString upper =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G1"}, QStringLiteral("2024-03-02 10:00:00"));
    const QString lower =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-03 10:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set g_name = 'Banana' where gl_djh = ?"), {upper});
    db().exec(QStringLiteral("update jxc_goodslist set g_sn = 'g1', g_name = 'apple' where gl_djh = ?"), {lower});
    Params params;
    const Rows goods = db().query(rankingSql(Ranking::Goods, march(), params), params);
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(goods[0].text("gname"), QStringLiteral("Banana"));
    EXPECT_DOUBLE_EQ(goods[0].num("sl"), 3);
}

// A code in two cases whose rows of one spelling carry no name takes the other's, and its rate
// is that of its whole sums; the goods are listed by their codes without regard to letter case,
// so "a2" comes before "G1" (which comes before it byte by byte).
TEST_F(PosReportTest, TheGoodsRankingJoinsTheSpellingsOfACodeBeforeItNamesRatesAndOrdersThem)
{
    const QString unnamed =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G1"}, QStringLiteral("2024-03-02 10:00:00"));
    const QString lower =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-03 10:00:00"));
    const QString other =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-04 10:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set g_name = null where gl_djh = ?"), {unnamed});
    db().exec(QStringLiteral("update jxc_goodslist set g_sn = 'g1', g_name = 'apple', gl_lr = 0 where gl_djh = ?"),
              {lower});
    db().exec(QStringLiteral("update jxc_goodslist set g_sn = 'a2' where gl_djh = ?"), {other});
    Params params;
    const Rows goods = db().query(rankingSql(Ranking::Goods, march(), params), params);
    ASSERT_EQ(goods.size(), 2);
    EXPECT_EQ(goods[0].text("g_sn"), QStringLiteral("a2"));
    EXPECT_EQ(goods[1].text("g_sn").toUpper(), QStringLiteral("G1"));
    EXPECT_EQ(goods[1].text("gname"), QStringLiteral("apple"));
    EXPECT_DOUBLE_EQ(goods[1].num("sl"), 3);
    EXPECT_DOUBLE_EQ(goods[1].num("zje"), 150);
    EXPECT_DOUBLE_EQ(goods[1].num("lr"), 80);
    EXPECT_NEAR(goods[1].num("lrl"), 53.33, 1e-9); // 80 of 150, neither spelling's own rate
}

// On the embedded file the rankings read the till's rows by their own index, whose condition
// is the rankings' own: a condition written otherwise would read every row of the period by the
// date index. The cashier and category rankings read nothing else of the ledger.
TEST_F(PosReportTest, TheRankingsReadTheTillsRowsByTheirOwnIndex)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the server's planner chooses by the table's statistics";
    for (const Ranking by : {Ranking::Goods, Ranking::Cashiers, Ranking::Categories}) {
        Params params;
        const QString sql = rankingSql(by, march(), params);
        QStringList plan;
        for (const Row &r : db().query(QStringLiteral("explain query plan ") + sql, params))
            plan << r.text(3);
        SCOPED_TRACE(plan.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(plan.filter(QStringLiteral("COVERING INDEX idx_goodslist_till")).size(), 1);
        // The goods ranking reads the names from the other part, by id.
        EXPECT_EQ(plan.filter(QStringLiteral("INTEGER PRIMARY KEY")).isEmpty(), by != Ranking::Goods);
    }
}

TEST_F(PosReportTest, TheCategoryRankingListsTheChosenClassAndItsChildrenEachOnItsOwnRow)
{
    for (const auto &c : {std::pair{"20", "日用品"}, std::pair{"2001", "毛巾类"}, std::pair{"2002", "牙刷类"}})
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QLatin1String(c.first)},
                                                       {QStringLiteral("gc_name"), QString::fromUtf8(c.second)}});
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '2001' where g_sn = 'G1'"));
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '2002' where g_sn = 'G2'"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G2"}, QStringLiteral("2024-03-05 09:00:00"));
    PosFilter f = march();
    const auto categories = [&] {
        Params params;
        return texts(db().query(rankingSql(Ranking::Categories, f, params), params), "gcname");
    };
    f.categorySn = QStringLiteral("20");
    EXPECT_EQ(categories().size(), 2);
    f.categorySn = QStringLiteral("2002");
    EXPECT_EQ(categories(), QStringList{"牙刷类"});
}

// The category ranking as one grouped join of the marked rows with their goods and categories,
// as it was summed before the rows were summed per goods ahead of their categories.
QString categoryRankingJoinedSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select g.gc_sn, max(k.gc_name) gcname, sum(gl.gl_sl) sl, sum(gl.gl_zje) zje, "
                                 "sum(gl.gl_lr) lr from jxc_goodslist gl join jxc_goods g on g.g_sn = gl.g_sn "
                                 "join (select gc_sn, max(gc_name) gc_name from jxc_goodsclass group by gc_sn) k "
                                 "on k.gc_sn = g.gc_sn where gl.gl_kdrq >= ? and gl.gl_kdrq <= ? "
                                 "and gl.gl_flag in ('xs', 'xt') and gl.gl_fdmc = '99' "
                                 "and gl.ck_sn in (select c.ck_sn from jxc_ckxx c");
    params << f.from << f.to;
    if (f.boundOperator.isEmpty()) {
        sql += QLatin1Char(')');
    } else {
        sql += QStringLiteral(" where c.ck_asn like ? escape '\\')");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    if (!f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql + QStringLiteral(" group by g.gc_sn");
}

// A category code keyed in two cases on its goods and on two category rows of different names,
// a goods of a category that is gone, a goods that is gone, a return, a sale in a second
// warehouse bound to an operator and one in a warehouse that is gone: the category ranking
// gives what the grouped join gave, under every filter.
TEST_F(PosReportTest, TheCategoryRankingGivesWhatTheGroupedJoinGave)
{
    for (const auto &c : {std::pair{"2001", "毛巾类"}, std::pair{"A1", "Cups"}, std::pair{"a1", "glasses"},
                          std::pair{"A2", "Mugs"}})
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QLatin1String(c.first)},
                                                       {QStringLiteral("gc_name"), QString::fromUtf8(c.second)}});
    insertShopGoods(db(), QStringLiteral("G3"), 20, 100, QStringLiteral("杯子"));
    insertShopGoods(db(), QStringLiteral("G4"), 30, 100, QStringLiteral("花瓶"));
    insertShopGoods(db(), QStringLiteral("G5"), 40, 100, QStringLiteral("茶壶"));
    for (const auto &[goods, category] : {std::pair{"G1", "2001"}, std::pair{"G2", "A1"}, std::pair{"G3", "a1"},
                                          std::pair{"G4", "2009"}, std::pair{"G5", "A2"}})
        db().exec(QStringLiteral("update jxc_goods set gc_sn = ? where g_sn = ?"),
                  {QLatin1String(category), QLatin1String(goods)});
    const QString first = posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1", "G1", "G2"},
                                  QStringLiteral("2024-03-01 00:00:00"));
    posReturn(QStringLiteral("王芳"), first, 1, QStringLiteral("2024-03-10 09:00:00"));
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G3", "G3", "G4", "G5"},
            QStringLiteral("2024-03-31 23:59:59"));
    db().exec(QStringLiteral("delete from jxc_goods where g_sn = 'G5'"));
    const QString second =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G1"}, QStringLiteral("2024-03-15 12:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set ck_sn = '100002' where gl_djh = ?"), {second});
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100007,"));
    const QString gone =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G3"}, QStringLiteral("2024-03-16 12:00:00"));
    db().exec(QStringLiteral("update jxc_goodslist set ck_sn = '100009' where gl_djh = ?"), {gone});
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-04-01 00:00:00"));

    const FilterCase cases[] = {
        {"march", march(), 2},
        {"binding", marchWith([](PosFilter &f) { f.boundOperator = QStringLiteral("100007"); }), 2},
        {"category", marchWith([](PosFilter &f) { f.categorySn = QStringLiteral("a"); }), 1},
        {"lastDay", marchWith([](PosFilter &f) { f.from = QStringLiteral("2024-03-31"); }), 1},
        {"noSales", may(), 0},
    };
    const auto byCode = [](Rows rows) {
        std::sort(rows.begin(), rows.end(),
                  [](const Row &a, const Row &b) { return a.text("gc_sn").toUpper() < b.text("gc_sn").toUpper(); });
        return rows;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Params params, beforeParams;
        const Rows got = byCode(db().query(rankingSql(Ranking::Categories, c.f, params), params));
        const Rows before = byCode(db().query(categoryRankingJoinedSql(c.f, beforeParams), beforeParams));
        ASSERT_EQ(got.size(), before.size());
        EXPECT_EQ(got.size(), c.rows);
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].text("gc_sn").toUpper(), before[i].text("gc_sn").toUpper());
            EXPECT_EQ(got[i].text("gcname"), before[i].text("gcname"));
            EXPECT_DOUBLE_EQ(got[i].num("sl"), before[i].num("sl"));
            EXPECT_DOUBLE_EQ(got[i].num("zje"), before[i].num("zje"));
            EXPECT_DOUBLE_EQ(got[i].num("lr"), before[i].num("lr"));
        }
    }
    // The two spellings of a category are one row, named by the greater of its names without
    // regard to letter case, its goods' sums together (the return takes back one towel and the
    // first sale's toothbrush).
    Params params;
    const Rows rows = byCode(db().query(rankingSql(Ranking::Categories, march(), params), params));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].text("gc_sn").toUpper(), QStringLiteral("A1"));
    EXPECT_EQ(rows[1].text("gcname"), QStringLiteral("glasses"));
    EXPECT_DOUBLE_EQ(rows[1].num("sl"), 1 - 1 + 1 + 2);
    EXPECT_DOUBLE_EQ(rows[0].num("sl"), 2 - 1 + 1);
}

// The goods statistics as one grouped join of the lines with their headers, goods and
// warehouses, as they were summed before the lines were summed ahead of their goods.
QString goodsTotalsJoinedSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select l.g_sn, max(g.g_name) gname, sum(l.ls_sl) sl, sum(l.ls_zje) zje "
                                 "from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh = l.gl_djh "
                                 "join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                 "where d.ls_xsrq >= ? and d.ls_xsrq <= ?");
    params << f.from << f.to;
    if (!f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    sql += QStringLiteral(" and d.ls_zt = 'pos'");
    sql += AnyColumnContains({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")}, f.key,
                             params);
    return sql + QStringLiteral(" group by l.g_sn order by l.g_sn");
}

// Codes keyed in either case, sales on the first second and the last one of the period and
// just outside it, a return, the front desk's and a wholesale slip's lines, two cashiers, a
// sale in the second warehouse, one in a warehouse that is gone and one of a goods that is
// gone: the goods statistics give what the grouped join gave, under every filter.
TEST_F(PosReportTest, TheGoodsStatisticsGiveWhatTheGroupedJoinGave)
{
    const QString first = posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1", "G1", "G2"},
                                  QStringLiteral("2024-03-01 00:00:00"));
    const QString last =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-31 23:59:59"));
    db().exec(QStringLiteral("update jxc_lsxssp set g_sn = 'g1' where gl_djh = ?"), {last});
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G2"}, QStringLiteral("2024-02-29 23:59:59"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-04-01 00:00:00"));
    posReturn(QStringLiteral("王芳"), first, 1, QStringLiteral("2024-03-10 09:00:00"));
    otherSale(QStringLiteral("qtxs"), QStringLiteral("王芳"), QStringLiteral("G1"), 1, 50,
              QStringLiteral("2024-03-11 11:00:00"));
    otherSale(QStringLiteral("pf"), QStringLiteral("王"), QStringLiteral("G2"), 5, 12,
              QStringLiteral("2024-03-12 12:00:00"));
    const QString second =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G1"}, QStringLiteral("2024-03-15 12:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set ck_sn = '100002' where gl_djh = ?"), {second});
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100007,"));
    const QString gone =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-16 12:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set ck_sn = '100009' where gl_djh = ?"), {gone});
    insertShopGoods(db(), QStringLiteral("G3"), 20, 100, QStringLiteral("杯子"));
    posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G3"}, QStringLiteral("2024-03-17 12:00:00"));
    db().exec(QStringLiteral("delete from jxc_goods where g_sn = 'G3'"));

    const FilterCase cases[] = {
        {"march", march(), 2},
        {"name", marchWith([](PosFilter &f) { f.key = QStringLiteral("毛巾"); }), 1},
        {"code", marchWith([](PosFilter &f) { f.key = QStringLiteral("g2"); }), 1},
        {"binding", marchWith([](PosFilter &f) { f.boundOperator = QStringLiteral("100007"); }), 2},
        {"lastDay", marchWith([](PosFilter &f) { f.from = QStringLiteral("2024-03-31"); }), 1},
        {"noSales", may(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Rows got = run(goodsTotalsSql, c.f);
        const Rows before = run(goodsTotalsJoinedSql, c.f);
        ASSERT_EQ(got.size(), before.size());
        EXPECT_EQ(got.size(), c.rows);
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            // Either spelling of a code keyed both ways names the same goods.
            EXPECT_EQ(got[i].text("g_sn").toUpper(), before[i].text("g_sn").toUpper());
            EXPECT_EQ(got[i].text("gname"), before[i].text("gname"));
            EXPECT_DOUBLE_EQ(got[i].num("sl"), before[i].num("sl"));
            EXPECT_DOUBLE_EQ(got[i].num("zje"), before[i].num("zje"));
        }
    }
}

} // namespace

namespace {

using namespace posreports;

// The journal's lines as one join of the lines with their headers, goods, warehouses and
// members, as they were read before the headers were read ahead of their lines; in line order.
QString journalLinesJoinedSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select l.id, l.gl_djh, l.ls_sl, (g.g_name || coalesce(l.t_zp, '')) g_name, "
                                 "g.dw_name, d.ls_xsrq, d.hy_sn, h.hy_bh, h.hy_name from jxc_lsxssp l "
                                 "join jxc_lsxsd d on d.gl_djh = l.gl_djh join jxc_goods g on g.g_sn = l.g_sn "
                                 "join jxc_ckxx c on c.ck_sn = d.ck_sn left join jxc_hyxx h on h.hy_sn = d.hy_sn "
                                 "where d.ls_xsrq >= ? and d.ls_xsrq <= ?");
    params << f.from << f.to;
    if (!f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    sql += AnyColumnContains({QStringLiteral("l.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                              QStringLiteral("l.g_sn"), QStringLiteral("(g.g_name || coalesce(l.t_zp, ''))")},
                             f.key, params);
    return sql + QStringLiteral(" order by l.id");
}

// Two sales in one second, a sale of a member without a record, one in the second warehouse,
// one in a warehouse that is gone, a gift line, the period's first and last seconds and just
// outside them: the journal lists the lines the join listed, under every filter, in the order
// of its documents (newest first, of one second the last saved first), each sale's lines in the
// order they were keyed.
TEST_F(PosReportTest, TheJournalsLinesAreTheJoinsInTheOrderOfItsDocuments)
{
    const QString first =
        posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G1", "G2"}, QStringLiteral("2024-03-01 00:00:00"));
    const QString early = posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2", "G1", "G2"},
                                  QStringLiteral("2024-03-07 10:00:00"));
    const QString late =
        posSale(QStringLiteral("王"), QStringLiteral("200001"), {"G1", "G2"}, QStringLiteral("2024-03-07 10:00:00"));
    const QString unknown =
        posSale(QStringLiteral("王芳"), QStringLiteral("200001"), {"G2"}, QStringLiteral("2024-03-08 10:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set hy_sn = '999999' where gl_djh = ?"), {unknown});
    const QString last = otherSale(QStringLiteral("qtxs"), QStringLiteral("王芳"), QStringLiteral("G1"), 1, 50,
                                   QStringLiteral("2024-03-31 23:59:59"));
    db().exec(QStringLiteral("update jxc_lsxssp set t_zp = '(赠品)' where gl_djh = ?"), {last});
    const QString second =
        posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-15 12:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set ck_sn = '100002' where gl_djh = ?"), {second});
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100007,"));
    const QString gone =
        posSale(QStringLiteral("王芳"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-16 12:00:00"));
    db().exec(QStringLiteral("update jxc_lsxsd set ck_sn = '100009' where gl_djh = ?"), {gone});
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-02-29 23:59:59"));
    posSale(QStringLiteral("王"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-04-01 00:00:00"));

    const auto lineIds = [&](const QString &no) {
        QStringList ids;
        for (const Row &r : db().query(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? order by id"), {no}))
            ids << r.text(QStringLiteral("id"));
        return ids;
    };
    const Rows all = run(journalLinesSql, march());
    EXPECT_EQ(texts(all, "id"),
              lineIds(last) + lineIds(second) + lineIds(unknown) + lineIds(late) + lineIds(early) + lineIds(first));
    EXPECT_EQ(all[0].text("g_name"), QStringLiteral("纯棉毛巾(赠品)"));

    const FilterCase cases[] = {
        {"march", march(), 9},
        {"gift", marchWith([](PosFilter &f) { f.key = QStringLiteral("赠品"); }), 1},
        {"member", marchWith([](PosFilter &f) { f.key = QStringLiteral("VIP01"); }), 5},
        {"number", marchWith([&](PosFilter &f) { f.key = early; }), 2}, // the second toothbrush is counted on the first
        {"binding", marchWith([](PosFilter &f) { f.boundOperator = QStringLiteral("100007"); }), 1},
        {"lastDay", marchWith([](PosFilter &f) { f.from = QStringLiteral("2024-03-31"); }), 1},
        {"noSales", may(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Rows got = run(journalLinesSql, c.f);
        const Rows before = run(journalLinesJoinedSql, c.f);
        EXPECT_EQ(got.size(), c.rows);
        std::sort(got.begin(), got.end(), [](const Row &a, const Row &b) { return a.num("id") < b.num("id"); });
        ASSERT_EQ(got.size(), before.size());
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            for (const char *field :
                 {"id", "gl_djh", "ls_sl", "g_name", "dw_name", "ls_xsrq", "hy_sn", "hy_bh", "hy_name"})
                EXPECT_EQ(got[i].text(QLatin1String(field)), before[i].text(QLatin1String(field))) << field;
        }
    }
}

// A cashier's name keyed in two cases is one operator: the summary gives it one row with his
// code and both sales' money; a name that no operator has is not listed.
TEST_F(PosReportTest, TheCashierSummaryTakesANameInEitherCaseAsOneOperator)
{
    db().exec(QStringLiteral("insert into jxc_admin (a_sn, a_name, r_sn, a_pos, a_pwd, a_jyt) values "
                             "('100004', 'Li', '100001', 1, '', 0)"));
    posSale(QStringLiteral("Li"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-05 09:00:00"));
    posSale(QStringLiteral("LI"), QStringLiteral("100001"), {"G2"}, QStringLiteral("2024-03-06 09:00:00"));
    otherSale(QStringLiteral("qtxs"), QStringLiteral("li"), QStringLiteral("G1"), 2, 50,
              QStringLiteral("2024-03-07 09:00:00"));
    posSale(QStringLiteral("Zhao"), QStringLiteral("100001"), {"G1"}, QStringLiteral("2024-03-08 09:00:00"));
    const Rows summary = run(cashierSummarySql, march());
    ASSERT_EQ(summary.size(), 1);
    EXPECT_EQ(summary[0].text("sn"), QStringLiteral("100004"));
    EXPECT_EQ(summary[0].text("a_name").toLower(), QStringLiteral("li"));
    EXPECT_DOUBLE_EQ(summary[0].num("yfje"), 50 + 12 + 100);
    EXPECT_DOUBLE_EQ(summary[0].num("sfje"), 50 + 12 + 100);
}

} // namespace

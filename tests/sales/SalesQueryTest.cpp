// The sales query's statements on one fixture of two sales and two returns in November:
// the kind filters and the two date columns of the document list, the documents still to be
// collected or refunded, the goods summary net of returns, the daily chart's sums, and
// cancelling every listed audit past a sale whose goods were issued.
#include "ReturnFixture.h"

#include "common/DocumentKind.h"
#include "database/LikePattern.h"
#include "frame/QueryActions.h"
#include "sales/SalesQuery.h"

using namespace sales;

namespace {

// The one goods on the fixture's four documents, so the summary of November has a single row to
// check. The tests that add other goods insert their own ledger rows.
const QString Pencil = QStringLiteral("10000001");

// Builds four audited documents before each test and keeps the numbers they were saved under.
// Tests build a filter with november(), run a statement, and translate the numbers it returns
// through named(), so expectations don't depend on how documents are numbered.
class SalesQueryTest : public ReturnTest {
protected:
    // The base SetUp has to run first, because saving, auditing and the updates below all go
    // through db(). The quantities are chosen so that the kinds stay distinguishable: 10 sold, 5
    // returned, net 5, which leaves a stock of 95 from 100.
    void SetUp() override
    {
        ReturnTest::SetUp();
        s1 = saleOn(QStringLiteral("2026-11-03"), 6, 60);   // paid in full
        s2 = saleOn(QStringLiteral("2026-11-05"), 4, 10);   // 30 still owed
        r1 = returnOn(QStringLiteral("2026-11-05"), 3, 30); // refunded in full
        // Puts the audit date of s1 inside November and those of s2, r1 and r2 past its end, so a
        // filter on the audit date must give a different list from one on the document date. The
        // updates touch the document headers; the ledger rows keep the audit date they were given.
        r2 = returnOn(QStringLiteral("2026-11-07"), 2, 5);  // 15 still to refund
        // The first sale was audited in November, the others later.
        db().exec(QStringLiteral("update jxc_lsxsd set ls_chkrq = case when gl_djh = ? then '2026-11-10' else "
                                 "'2026-12-01' end"),
                  {s1});
        db().exec(QStringLiteral("update jxc_xsthd set th_chkrq = '2026-12-01'"));
    }

    // Keys one line of q pieces at 10 under a number taken for the date, saves the header with the
    // amount received, and audits it. The sale owes q × 10 less received: 4 × 10 − 10 = 30 for s2.
    // The audit is checked with EXPECT because a fatal ASSERT can't be used in a function that
    // returns a value.
    QString saleOn(const QString &date, double q, double received)
    {
        const QString n = documents::numberOverHeaders(db(), SalesSlipKind(), date);
        key(n, Pencil, q, 10, 6);
        auto h = header(n, received, 1);
        h.date = date;
        // The number handed back by the save is the one to use from here on, not the draft number
        // n that the line was keyed under.
        const QString saved = saveSlip(db(), h, settings()).number;
        EXPECT_TRUE(auditSlip(db(), saved, settings()).ok());
        return saved;
    }
    // The counterpart of saleOn for a return: q pieces at 10, of which paid has been refunded. For
    // r2 that is 2 × 10 − 5 = 15 still to refund. Quantities and amounts are passed in positive;
    // the statements report returns as negative.
    QString returnOn(const QString &date, double q, double paid)
    {
        const QString n = documents::numberOverHeaders(db(), SalesReturnKind(), date);
        keyReturn(n, Pencil, q, 10);
        auto h = returnHeader(n, paid);
        h.date = date;
        const QString saved = saveReturn(db(), h, settings()).number;
        EXPECT_TRUE(auditReturn(db(), saved, settings()).ok());
        return saved;
    }
    // The base filter that the tests change one field at a time. The end carries a time, so a row
    // stamped in the last second of 30 November still counts, while one at midnight of 1 December
    // doesn't.
    SalesQueryFilter november() const
    {
        SalesQueryFilter f;
        f.from = QStringLiteral("2026-11-01");
        f.to = QStringLiteral("2026-11-30 23:59:59");
        return f;
    }
    // Runs the document list and keeps the numbers in the order the rows arrive, so callers can
    // check the sorting as well as the selection. Building the statement fills p with the values
    // the query then binds.
    QStringList listed(const SalesQueryFilter &f)
    {
        Params p;
        const QString sql = salesDocumentsSql(f, p);
        QStringList out;
        for (const Row &r : db().query(sql, p))
            out << r.text(QStringLiteral("gl_djh"));
        return out;
    }
    // The name of a fixture document in a list ("s1", "r2" …), for readable expectations.
    QStringList named(const QStringList &numbers) const
    {
        // A number that isn't one of the four becomes "?" instead of being dropped, so an
        // unexpected document makes the comparison fail.
        QStringList out;
        for (const QString &n : numbers)
            out << (n == s1 ? "s1" : n == s2 ? "s2" : n == r1 ? "r1" : n == r2 ? "r2" : "?");
        return out;
    }

    // Set by SetUp from the saves, so they are the final document numbers.
    QString s1, s2, r1, r2;
};

// One filter and the list it must give. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores. An empty kind means sales and returns together.
struct ListCase {
    const char *name;
    const char *kind;
    bool auditDate, ascending;
    const char *expected; // the fixture documents in list order
};
// Adds just the parameter interface, since the fixture already brings the test base class;
// deriving from TestWithParam would bring a second one.
class SalesQueryListTest : public SalesQueryTest, public ::testing::WithParamInterface<ListCase> {};

} // namespace

TEST_P(SalesQueryListTest, ListsTheKindsOfTheRangeInOrder)
{
    const ListCase &c = GetParam();
    SalesQueryFilter f = november();
    f.kind = QString::fromLatin1(c.kind);
    f.auditDate = c.auditDate;
    f.ascending = c.ascending;
    // Skipping empty parts makes an empty expectation an empty list rather than a list holding one
    // empty name.
    const QStringList want = QString::fromLatin1(c.expected).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(named(listed(f)), want);
}

// s2 and r1 share 5 November, and s2 comes first in both directions: the direction turns the
// dates, not the order within a day. "qk" leaves out s1 and r1, which are settled in full, and
// keeps both the sale and the return with a rest. By audit date only s1 falls in November.
INSTANTIATE_TEST_SUITE_P(Filters, SalesQueryListTest,
                         ::testing::Values(ListCase{"All", "", false, false, "r2 s2 r1 s1"},
                                           ListCase{"AllAscending", "", false, true, "s1 s2 r1 r2"},
                                           ListCase{"Sales", "xs", false, false, "s2 s1"},
                                           ListCase{"Returns", "xt", false, false, "r2 r1"},
                                           ListCase{"StillOwed", "qk", false, false, "r2 s2"},
                                           ListCase{"ByAuditDate", "", true, false, "s1"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Choosing the audit date changes which documents are found, not the date they show: s1 is found
// by its audit on 10 November, yet its rq column must still read 3 November.
TEST_F(SalesQueryTest, TheListShowsTheDocumentDateAndWhatIsOwedWithTheAuditDateChosen)
{
    SalesQueryFilter f = november();
    f.auditDate = true;
    Params p;
    const QString sql = salesDocumentsSql(f, p);
    const auto rows = db().query(sql, p);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text(QStringLiteral("rq")), QStringLiteral("2026-11-03"));
    EXPECT_EQ(rows[0].text(QStringLiteral("gtype")), QStringLiteral("商品销售"));
    // Owed: the sale's rest, the return's refund still due.
    f = november();
    const QString all = salesDocumentsSql(f, p);
    for (const Row &r : db().query(all, p)) {
        const QString n = r.text(QStringLiteral("gl_djh"));
        // A rest to collect is positive and a rest to refund negative: s2 gives 40 − 10 = 30, r2
        // gives −20 + 5 = −15, and the two settled documents give 0.
        const double want = n == s2 ? 30 : n == r2 ? -15 : 0;
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("wfje")), want) << n.toStdString();
    }
}

TEST_F(SalesQueryTest, TheGoodsSummaryIsNetOfReturns)
{
    // Returns the quantity and amount of the single expected row. Without any row it gives zeros,
    // so the test reports a failed expectation instead of reading past the end.
    const auto summed = [&](const QString &kind) {
        SalesQueryFilter f = november();
        f.kind = kind;
        const auto rows = salesSummary(db(), f);
        EXPECT_EQ(rows.size(), 1);
        return rows.isEmpty() ? std::pair<double, double>{}
                              : std::pair{rows[0].num(QStringLiteral("sl")), rows[0].num(QStringLiteral("zje"))};
    };
    EXPECT_EQ(summed({}), (std::pair<double, double>{5, 50})); // 6 + 4 − 3 − 2
    EXPECT_EQ(summed(QStringLiteral("xt")), (std::pair<double, double>{-5, -50}));
    // The filter picks whole documents with a rest, not the unpaid part of their lines: 4 − 2
    // pieces and 40 − 20, although just 30 and 15 are open.
    EXPECT_EQ(summed(QStringLiteral("qk")), (std::pair<double, double>{2, 20})); // s2 and r2
    // A search text reaches the member whose code the rows carry, by the member's initials.
    const QString customer = db().text(QStringLiteral("select max(ghs_sn) from jxc_goodslist where gl_flag = 'xs'"));
    // A count of 0 updated rows means that no member has this code yet, so one is inserted. Either
    // way the member ends up with initials that the search below can find.
    if (db().exec(QStringLiteral("update jxc_hyxx set hy_jm = 'QQZZ' where hy_sn = ?"), {customer}) == 0)
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), customer},
                                                 {QStringLiteral("hy_name"), QStringLiteral("张三")},
                                                 {QStringLiteral("hy_jm"), QStringLiteral("QQZZ")}});
    // Counts the summary's goods rows, not documents, so a search that matches gives 1 here. The
    // key is typed in lower case against initials stored in upper case, so the search must ignore
    // case.
    const auto searched = [&](const QString &key) {
        SalesQueryFilter f = november();
        f.key = key;
        return salesSummary(db(), f).size();
    };
    EXPECT_EQ(searched(QStringLiteral("qqzz")), 1);
    EXPECT_EQ(searched(QStringLiteral("没有的")), 0);
    // The goods' rows under it, in the chosen order.
    SalesQueryFilter f = november();
    Params p;
    // The detail list behind one summary row: the same filter plus the goods code. Each fixture
    // document has one line, so each number appears once, in the same order as in the document
    // list.
    const QString sql = salesSummaryLedgerSql(f, Pencil, p);
    QStringList numbers;
    for (const Row &r : db().query(sql, p))
        numbers << r.text(QStringLiteral("gl_djh"));
    EXPECT_EQ(named(numbers), (QStringList{"r2", "s2", "r1", "s1"}));
}

namespace {

// The goods summary as one grouped statement over the ledger rows joined to their goods and
// warehouse, as it was summed before the rows were summed ahead of their goods (the kinds of
// a sale and a return only).
QString summaryJoinedSql(const SalesQueryFilter &f, Params &params)
{
    // A column name can't be bound as a parameter, so the chosen date column is joined into the
    // text, while the range itself is bound below.
    const QString date = f.auditDate ? QStringLiteral("l.gl_chkrq") : QStringLiteral("l.gl_kdrq");
    // The inner joins drop ledger rows whose goods or warehouse no longer exists, while the left
    // join keeps rows without a member. Inside this block m is the member table; after it, m is
    // the block's own result.
    QString sql = QStringLiteral("with m as materialized (select l.g_sn, l.gl_sl, l.gl_zje from jxc_goodslist l "
                                 "join jxc_goods g on g.g_sn = l.g_sn join jxc_ckxx c on c.ck_sn = l.ck_sn "
                                 "left join jxc_hyxx m on m.hy_sn = l.ghs_sn where ");
    if (f.kind.isEmpty()) {
        sql += QStringLiteral("l.gl_flag in ('xs', 'xt')");
    } else {
        sql += QStringLiteral("l.gl_flag = ?");
        params << f.kind;
    }
    // Values are bound by position, so each filter must add its values to params in the same order
    // as its question marks enter the text. Moving one condition means moving its values too.
    sql += QStringLiteral(" and ") + date + QStringLiteral(" >= ? and ") + date + QStringLiteral(" <= ?");
    params << f.from << f.to;
    sql += ContainsAnyCondition(f.key,
                                {QStringLiteral("l.gl_djh"), QStringLiteral("l.ghs_name"), QStringLiteral("m.hy_jm"),
                                 QStringLiteral("l.ghs_sn"), QStringLiteral("l.gl_note")},
                                params);
    // The warehouse holds its operators' codes each closed by a comma, as in "100007,". Searching
    // with the comma keeps a shorter code such as 10000 from matching the start of 100007.
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperatorSn + QLatin1Char(','));
    }
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and l.ck_sn = ?");
        params << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and l.a_name = ?");
        params << f.operatorName;
    }
    if (!f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        // Dropping the first character, the leading wildcard, turns "contains" into "starts with",
        // so category 2000 also takes in categories below it such as 20001.
        params << LikeContains(f.categorySn).mid(1);
    }
    // Sums per goods code first and joins goods and category afterwards. A code with two category
    // rows therefore gives two result rows, each with the full sum, not a doubled one. Ordering by
    // both ids fixes the order of such pairs, which the row-by-row comparison needs.
    return sql
           + QStringLiteral(") select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                            "gc.gc_name, h.sl, h.zje from (select m.g_sn, "
                            "sum(m.gl_sl) sl, sum(m.gl_zje) zje from m group by m.g_sn) h "
                            "join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
                            "order by g.id, gc.id");
}

} // namespace

// Beside the fixture's documents: rows of a code keyed in the other case, on the last second
// of the range and just outside it, in the second warehouse (bound to an operator) and in
// one that is gone, of another operator and category, of a goods that is gone, and of a goods
// whose code no row holds as written; a category code given to two category rows. The goods
// summary gives what the grouped join gave, under every filter.
TEST_F(SalesQueryTest, TheGoodsSummaryGivesWhatTheGroupedJoinGave)
{
    // Two category rows with one code make goods 10000002 appear twice in the joined result, and
    // the summary must repeat it in the same way.
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("2000")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("文具")}});
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("2000")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("文具二")}});
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '2000' where g_sn = '10000002'"));
    // Gives the goods a code with letters, for the rows in mixed case, and fills the descriptive
    // columns so that a mixed-up column would show in the comparison.
    db().exec(
        QStringLiteral("update jxc_goods set g_sn = 'AB01', gg_name = '大号', color_name = '红', g_sccs = '一厂', "
                       "g_bz = '备注' where g_sn = '10000003'"));
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("CD02")},
                                              {QStringLiteral("g_name"), QStringLiteral("圆规")},
                                              {QStringLiteral("dw_name"), QStringLiteral("个")},
                                              {QStringLiteral("g_kc"), 3}});
    // Deleting first makes sure that one row holds this code, with exactly this binding, whatever
    // the fixture had set up.
    db().exec(QStringLiteral("delete from jxc_ckxx where ck_sn = '100002'"));
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号仓库")},
                                             {QStringLiteral("ck_asn"), QStringLiteral("100007,")},
                                             {QStringLiteral("ck_default"), 0},
                                             {QStringLiteral("ck_pos"), 0}});
    // Over November, AB01 comes to 2 + 1 − 1 = 2 pieces and 11 + 5.5 − 5.5 = 11, and CD02 to 2
    // pieces and 0.25 + 0.5 − 0.125 = 0.625. These fractions are exact in binary, so the order of
    // adding can't change a sum. The "cj" row is neither sale nor return and must stay out.
    const struct {
        const char *flag, *date, *goods, *warehouse, *who;
        double qty, amount;
    } rows[] = {
        {"xs", "2026-11-30 23:59:59", "ab01", "100001", "admin", 2, 11},
        {"xs", "2026-11-12", "AB01", "100002", "张三", 1, 5.5},
        {"xt", "2026-11-13", "Ab01", "100001", "admin", -1, -5.5},
        {"xs", "2026-12-01 00:00:00", "AB01", "100001", "admin", 7, 70},
        {"xs", "2026-10-31 23:59:59", "10000002", "100001", "admin", 9, 36},
        {"xs", "2026-11-20", "10000002", "100002", "张三", 3, 12},
        {"xt", "2026-11-21", "10000002", "100001", "admin", -1, -4},
        {"xs", "2026-11-22", "GONE01", "100001", "admin", 4, 40},
        {"xs", "2026-11-15", "cd02", "100001", "admin", 1, 0.25},
        {"xs", "2026-11-16", "Cd02", "100002", "张三", 2, 0.5},
        {"xt", "2026-11-17", "cd02", "100001", "admin", -1, -0.125},
        {"xs", "2026-11-24", "10000002", "100009", "张三", 6, 24},
        {"cj", "2026-11-23", "10000002", "100001", "admin", 5, 10},
    };
    int n = 0;
    // The EDGE numbers give the "key" case something to find, again in the other case. The audit
    // date is the date without its time, so the row from the last second of November also stays
    // inside the range by audit date.
    for (const auto &r : rows)
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("gl_flag"), QLatin1String(r.flag)},
                     {QStringLiteral("gl_djh"), QStringLiteral("EDGE%1").arg(++n)},
                     {QStringLiteral("gl_kdrq"), QLatin1String(r.date)},
                     {QStringLiteral("gl_chkrq"), QString::fromLatin1(r.date).left(10)},
                     {QStringLiteral("g_sn"), QLatin1String(r.goods)},
                     {QStringLiteral("ck_sn"), QLatin1String(r.warehouse)},
                     {QStringLiteral("gl_sl"), r.qty},
                     {QStringLiteral("gl_zje"), r.amount},
                     {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                     {QStringLiteral("a_name"), QString::fromUtf8(r.who)},
                     {QStringLiteral("gl_note"), QString()}});
    // Applies one change to a fresh November filter and returns it, so no case inherits another's
    // setting.
    const auto with = [this](auto change) {
        SalesQueryFilter f = november();
        change(f);
        return f;
    };
    const struct {
        const char *name;
        SalesQueryFilter f;
    } cases[] = {
        {"november", november()},
        {"sales", with([](SalesQueryFilter &f) { f.kind = QStringLiteral("xs"); })},
        {"returns", with([](SalesQueryFilter &f) { f.kind = QStringLiteral("xt"); })},
        {"auditDate", with([](SalesQueryFilter &f) { f.auditDate = true; })},
        {"key", with([](SalesQueryFilter &f) { f.key = QStringLiteral("edge"); })},
        {"binding", with([](SalesQueryFilter &f) { f.boundOperatorSn = QStringLiteral("100007"); })},
        {"warehouse", with([](SalesQueryFilter &f) { f.warehouseSn = QStringLiteral("100001"); })},
        {"operator", with([](SalesQueryFilter &f) { f.operatorName = QStringLiteral("张三"); })},
        {"category", with([](SalesQueryFilter &f) { f.categorySn = QStringLiteral("2000"); })},
        {"allTime", with([](SalesQueryFilter &f) {
             // The wide range also lets in the two rows just outside November: AB01 rises from 2
             // to 9 pieces, and 10000002 from 2 to 11.
             f.from = QStringLiteral("2000-01-01");
             f.to = QStringLiteral("9999-12-31 23:59:59");
         })},
    };
    // Then again in a catalogue of many more goods than the rows name, where the summary seeks
    // the goods by their codes instead of reading them all.
    for (const bool manyGoods : {false, true}) {
        SCOPED_TRACE(manyGoods ? "many goods" : "few goods");
        // The filler goods are added once, at the start of the second pass, and stay, so the pass
        // with few goods has to come first. No ledger row names them, so they must not change a
        // result.
        for (int i = 0; manyGoods && i < 400; ++i)
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("FILL%1").arg(i)},
                                                      {QStringLiteral("g_name"), QStringLiteral("填充")}});
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            Params q;
            const Rows got = salesSummary(db(), c.f);
            const QString joined = summaryJoinedSql(c.f, q);
            const Rows before = db().query(joined, q);
            // Fatal, because the loop below reads both results by the same index.
            ASSERT_EQ(got.size(), before.size());
            // Two empty results would agree and prove nothing, so each filter has to find
            // something.
            EXPECT_FALSE(got.isEmpty());
            for (int i = 0; i < got.size(); ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(got[i].columnNames(), before[i].columnNames());
                for (const char *column :
                     {"g_sn", "g_name", "dw_name", "g_kc", "gg_name", "color_name", "g_sccs", "g_bz", "gc_name"})
                    EXPECT_EQ(got[i].value(column), before[i].value(column)) << column;
                EXPECT_DOUBLE_EQ(got[i].num("sl"), before[i].num("sl"));
                EXPECT_DOUBLE_EQ(got[i].num("zje"), before[i].num("zje"));
            }
        }
    }
}

TEST_F(SalesQueryTest, TheDailyChartSumsEachDayOfSalesAndReturns)
{
    SalesQueryFilter f = november();
    // If the kind did apply, 5 November would show 4 pieces instead of 4 − 3 = 1, and 7 November,
    // which has just a return, would be missing.
    f.kind = QStringLiteral("xs"); // the chart applies no kind filter
    const auto days = dailySales(db(), f);
    ASSERT_EQ(days.size(), 3);
    const struct {
        const char *day;
        double quantity, amount;
    } want[] = {{"2026-11-03", 6, 60}, {"2026-11-05", 1, 10}, {"2026-11-07", -2, -20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(days[i].day, QString::fromLatin1(want[i].day));
        EXPECT_DOUBLE_EQ(days[i].quantity, want[i].quantity);
        EXPECT_DOUBLE_EQ(days[i].amount, want[i].amount);
    }
    EXPECT_DOUBLE_EQ(days[0].profit, 24); // 6 × (10 − 6)
    // One goods from the sale lines, every day of the range.
    const auto goods = dailyGoodsSales(db(), Pencil, QDate(2026, 11, 3), QDate(2026, 11, 6));
    ASSERT_EQ(goods.size(), 4);
    EXPECT_DOUBLE_EQ(goods[0].quantity, 6);
    EXPECT_DOUBLE_EQ(goods[1].quantity, 0);
    EXPECT_DOUBLE_EQ(goods[2].amount, 40);
    EXPECT_DOUBLE_EQ(goods[2].profit, 16); // 40 − 4 × the preset purchase price 6
    // "所有时间" draws only the days between the first and the last sale.
    EXPECT_EQ(dailyGoodsSales(db(), Pencil, QDate(2000, 1, 1), QDate(9999, 12, 31)).size(), 3);
}

TEST_F(SalesQueryTest, CancellingAllCountsOnlyTheCancelledPastASaleWithGoodsIssued)
{
    // Records one piece as issued from the warehouse for s1, which is what blocks cancelling its
    // audit.
    db().insert(QStringLiteral("jxc_cksp"), {{QStringLiteral("gl_djh"), QStringLiteral("CK2611050001")},
                                             {QStringLiteral("g_sn"), Pencil},
                                             {QStringLiteral("ck_sl"), 1},
                                             {QStringLiteral("gl_djh2"), s1}});
    // Drops whatever messages came up before, so the single message counted below must come from
    // the cancelling.
    clearMessages();
    const auto result =
        queryactions::cancelListedAudits(db(), listed(november()), {&SalesSlipKind(), &SalesReturnKind()});
    EXPECT_EQ(result.listed, 4);
    EXPECT_EQ(result.cancelled, 3);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().value(0).startsWith(QStringLiteral("该单据") + s1 + QStringLiteral("已有出库信息")));
    EXPECT_EQ(
        queryactions::cancelAllMessage(result),
        QStringLiteral("取消审核完成，共 4 个单据，\r\n\r\n取消审核 3 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n"
                       "请单独取消审核！"));
    // The list shows audited documents, so the three whose audit was cancelled have left it.
    EXPECT_EQ(named(listed(november())), QStringList{"s1"});
    // From 95, cancelling s2 puts 4 back and cancelling the returns takes 3 and 2 out again: 94,
    // which is 100 less the 6 of s1.
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
}

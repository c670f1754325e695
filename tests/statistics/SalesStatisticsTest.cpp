// The sales statistics' statements on a fresh database: net sums of sales and returns, the
// sales page's filters as a table, the member page's lines from the documents, the supplier
// page's two ways of assigning rows, and the single-goods analysis.
#include "StatisticsFixture.h"

#include "statistics/DailyReport.h"
#include "statistics/SalesStatistics.h"

namespace {

using namespace salesstats;

// Checks the statistics statements by writing known rows, running the SQL they build and comparing
// sums, rates, order and the rows left by a filter. This base fixture supplies two goods, two
// members, sold() for ledger rows and run() for executing a statement with the parameters it
// collects. The filter tests repeat one ledger under many filters. The member page and the
// single-goods analysis read sales and return documents instead, so their fixtures add a writer
// for those; rows written to the ledger do not reach them, nor the other way round.
class SalesStatisticsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        // The eraser has a category code of its own, so that a filter on the prefix 2 separates it
        // from the pencil, which keeps the default category of addGoods.
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("2000"));
        member(QStringLiteral("200001"), QStringLiteral("8801"), QStringLiteral("张三"));
        member(QStringLiteral("200002"), QStringLiteral("8802"), QStringLiteral("李四"));
    }
    void member(const QString &sn, const QString &card, const QString &name)
    {
        // The key hy_sn and the card number hy_bh differ, so a search for 8802 can find its member
        // through the card alone.
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), card},
                                                 {QStringLiteral("hy_name"), name},
                                                 {QStringLiteral("hy_jm"), QString()},
                                                 {QStringLiteral("hy_status"), 1}});
    }
    // A sale (qty > 0) or return row of the ledger with its member, handler and cost.
    qint64 sold(const QString &goods, const QString &date, double qty, double price, double cost,
                const QString &memberSn = QStringLiteral("200001"), const QString &handler = QStringLiteral("小王"),
                const QString &warehouse = QStringLiteral("100001"))
    {
        // The sign of the quantity carries through: -2 at a price of 10 and a cost of 6 gives an
        // amount of -20 and a total cost of -12, hence a profit of -8.
        const double amount = qty * price;
        // The flag follows from the quantity, and a quantity of 0 would be written as a sale.
        // Gross equals the amount here, so a test that needs the two to differ updates the row
        // afterwards.
        const qint64 id = ledger({.flag = qty < 0 ? "xt" : "xs",
                                  .date = date,
                                  .goods = goods,
                                  .warehouse = warehouse,
                                  .qty = qty,
                                  .price = price,
                                  .amount = amount,
                                  .gross = amount,
                                  .cost = cost,
                                  .totalCost = qty * cost});
        // Member and goods names are copied into the row as they read at this moment, so a later
        // rename leaves the row alone. A code without a goods record gets a null name, since the
        // subquery then finds nothing. On sales rows ghs_sn holds the member, although in
        // jxc_goods the same column holds the supplier.
        db().exec(QStringLiteral("update jxc_goodslist set ghs_sn = ?, ghs_name = (select hy_name from jxc_hyxx where "
                                 "hy_sn = ?), u_name = ?, g_name = (select g_name from jxc_goods where g_sn = ?) where id = ?"),
                  {memberSn, memberSn, handler, goods, id});
        // The id lets a test change this one row later, for instance its tax or size.
        return id;
    }
    SalesFilter march() const
    {
        SalesFilter f;
        f.from = QStringLiteral("2024-03-01");
        // The last second is part of the bound, so a sale at any time on 31 March is inside the
        // period.
        f.to = QStringLiteral("2024-03-31 23:59:59");
        return f;
    }
    Rows run(const std::function<QString(Params &)> &statement)
    {
        Params params;
        // Kept apart from the query call: building the statement fills params, and within one call
        // the arguments could be evaluated in the other order.
        const QString sql = statement(params);
        return db().query(sql, params);
    }
};

TEST_F(SalesStatisticsTest, ASaleOfFiveAndAReturnOfTwoNetToThreeWithTheirTotalAndProfit)
{
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05"), 5, 10, 6); // 50, cost 30, profit 20
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-06 10:00:00"), -2, 10, 6); // -20, profit -8
    // One goods gives one row with both documents netted: 5 - 2 = 3 pieces, 50 - 20 = 30 in
    // amount, 20 - 8 = 12 in profit, and 12 of 30 is a margin of 40.
    const Rows summary = run([&](Params &p) { return goodsSummarySql(march(), MarginBase::Total, p); });
    ASSERT_EQ(summary.size(), 1);
    EXPECT_DOUBLE_EQ(summary[0].num("sl"), 3);
    EXPECT_DOUBLE_EQ(summary[0].num("zje"), 30);
    EXPECT_DOUBLE_EQ(summary[0].num("lr"), 12);
    EXPECT_DOUBLE_EQ(summary[0].num("lrl"), 40);
    const Rows categories = run([&](Params &p) { return categorySummarySql(march(), MarginBase::Total, p); });
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].text("gcname"), QStringLiteral("默认类别"));
    EXPECT_DOUBLE_EQ(categories[0].num("sl"), 3);
    // The detail does not net: each ledger row stays, and the return's margin is positive because
    // -8 is divided by -20.
    const Rows detail = run([&](Params &p) { return salesDetailSql(march(), p); });
    ASSERT_EQ(detail.size(), 2);
    EXPECT_DOUBLE_EQ(detail[0].num("gl_sl"), -2); // newest first
    EXPECT_DOUBLE_EQ(detail[0].num("lrl"), 40);
}

TEST_F(SalesStatisticsTest, TheSummaryNamesTheGoodsSupplierAndTheMailKeepsItsMarginOnTheNetAmount)
{
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("300001")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("晨光文具")}});
    // The supplier is set on the goods, while the ledger row of the sale carries the member in its
    // own ghs_sn; a statement reading the name from the ledger row would show the member.
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300001' where g_sn = '10000001'"));
    const qint64 id = sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05"), 4, 10, 5);
    // Splits the total of 40 into 32 net and 8 tax and lowers the profit from 20 to 12, so that a
    // margin on the total and one on the net amount can be told apart.
    db().exec(QStringLiteral("update jxc_goodslist set gl_je = 32, gl_lr = 12, gl_taxje = 8 where id = ?"), {id});
    const Rows window = run([&](Params &p) { return goodsSummarySql(march(), MarginBase::Total, p); });
    ASSERT_EQ(window.size(), 1);
    EXPECT_EQ(window[0].text("ghsname"), QStringLiteral("晨光文具")); // not the member 张三
    EXPECT_DOUBLE_EQ(window[0].num("lrl"), 30);                     // 12 of 40
    // The mailed sheet covers a single day, from its date to its last second, and reports the same
    // sale with the other margin base.
    const dailyreport::Sheet mail =
        dailyreport::goodsSales(db(), {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05 23:59:59")});
    ASSERT_EQ(mail.rows.size(), 1);
    EXPECT_EQ(mail.rows[0].text("ghsname"), QStringLiteral("晨光文具"));
    EXPECT_DOUBLE_EQ(mail.rows[0].num("lrl"), 37.5); // 12 of 32
    EXPECT_DOUBLE_EQ(mail.rows[0].num("taxje"), 8);
}

// ---------------------------------------------------------------- the sales page's filters

struct FilterCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    // Changes the March filter in place; whatever it leaves alone keeps the default, which sets no
    // condition.
    std::function<void(SalesFilter &)> set;
    QStringList numbers; // the detail's rows, by goods and quantity: "10000001:5"
};

// Joins the ledger helpers with a parameter, so each case runs on its own freshly set up database.
class SalesFilterTest : public SalesStatisticsTest, public ::testing::WithParamInterface<FilterCase> {};

// Every case sees the same five rows: three sales rows in March, a purchase and a sale in April.
// The last two must stay out whatever the filter says.
TEST_P(SalesFilterTest, LeavesTheRowsItNames)
{
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05"), 5, 10, 6);
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-06"), -2, 10, 6);
    // Differs from the two pencil rows in goods, member, handler and warehouse at once, so a
    // filter on one of these separates it from them.
    sold(QStringLiteral("10000002"), QStringLiteral("2024-03-07"), 3, 2, 1, QStringLiteral("200002"),
         QStringLiteral("小李"), QStringLiteral("100002"));
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-02"), .qty = 9}); // never a sales row
    sold(QStringLiteral("10000002"), QStringLiteral("2024-04-01"), 1, 2, 1);  // after the period
    SalesFilter f = march();
    GetParam().set(f);
    QStringList got;
    for (const Row &r : run([&](Params &p) { return salesDetailSql(f, p); }))
        got << r.text("g_sn") + QLatin1Char(':') + r.text("gl_sl");
    // The detail comes newest first; sorting as text lets the expected lists be written without
    // regard to dates. A minus sign sorts before digits, so -2 stands before 5.
    got.sort();
    EXPECT_EQ(got, GetParam().numbers);
}

// The first case sets nothing and fixes what the others narrow. The last one searches for a
// percent sign: taken as a pattern it would match every goods, so the empty result shows that it
// is matched as a plain character.
INSTANTIATE_TEST_SUITE_P(
    Filters, SalesFilterTest,
    ::testing::Values(
        FilterCase{"none", [](SalesFilter &) {}, {"10000001:-2", "10000001:5", "10000002:3"}},
        FilterCase{"returnsOnly", [](SalesFilter &f) { f.kind = QStringLiteral("xt"); }, {"10000001:-2"}},
        FilterCase{"salesOnly", [](SalesFilter &f) { f.kind = QStringLiteral("xs"); }, {"10000001:5", "10000002:3"}},
        FilterCase{"memberByCardNumber", [](SalesFilter &f) { f.memberText = QStringLiteral("8802"); }, {"10000002:3"}},
        FilterCase{"memberByName", [](SalesFilter &f) { f.memberText = QStringLiteral("张"); },
                   {"10000001:-2", "10000001:5"}},
        FilterCase{"chosenCustomer", [](SalesFilter &f) { f.customerSn = QStringLiteral("200002"); }, {"10000002:3"}},
        FilterCase{"warehouseByName", [](SalesFilter &f) { f.warehouseName = QStringLiteral("二号仓库"); },
                   {"10000002:3"}},
        FilterCase{"filterWarehouseAndHandler",
                   [](SalesFilter &f) {
                       // These two fields are separate from warehouseName and are set together
                       // here. The pencil rows satisfy both conditions and the eraser row neither.
                       f.filterWarehouse = QStringLiteral("主仓库");
                       f.filterHandler = QStringLiteral("小王");
                   },
                   {"10000001:-2", "10000001:5"}},
        FilterCase{"goodsText", [](SalesFilter &f) { f.goodsText = QStringLiteral("橡"); }, {"10000002:3"}},
        FilterCase{"categoryPrefix", [](SalesFilter &f) { f.categorySn = QStringLiteral("2"); }, {"10000002:3"}},
        FilterCase{"wildcardIsPlainText", [](SalesFilter &f) { f.goodsText = QStringLiteral("%"); }, {}}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

// Beside goods sold in March: a code keyed in another case, sales on the last second of the
// month and just outside it, returns, a second warehouse and handler, a purchase, and rows of
// a goods that is gone. The page's statements, each row looking its goods up, give what they
// gave with the goods as a list of codes.
TEST_F(SalesStatisticsTest, ThePagesGiveWhatTheyGaveWithTheGoodsAsAListOfCodes)
{
    // Its category 2001 shares the prefix 2 with the eraser's 2000, so the category case covers
    // two goods and all the spellings of this code.
    addGoods(QStringLiteral("AB01"), QStringLiteral("尺子"), QStringLiteral("2001"));
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-01"), 5, 10, 6);
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-06"), -2, 10, 6);
    sold(QStringLiteral("10000002"), QStringLiteral("2024-03-07"), 3, 2.5, 1.1, QStringLiteral("200002"),
         QStringLiteral("小李"), QStringLiteral("100002"));
    sold(QStringLiteral("ab01"), QStringLiteral("2024-03-31 23:59:59"), 4, 3.3, 2);
    sold(QStringLiteral("AB01"), QStringLiteral("2024-03-15"), 1, 3.3, 2, QStringLiteral("200002"));
    sold(QStringLiteral("Ab01"), QStringLiteral("2024-03-16"), -1, 3.3, 2);
    // One second before March: outside the month, but inside the case that covers the whole year.
    sold(QStringLiteral("AB01"), QStringLiteral("2024-02-29 23:59:59"), 7, 3.3, 2);
    sold(QStringLiteral("10000002"), QStringLiteral("2024-04-01"), 1, 2, 1);
    // No goods record has this code, so neither the exists nor the list of codes can hold for it.
    sold(QStringLiteral("GONE01"), QStringLiteral("2024-03-10"), 2, 5, 1);
    ledger({.flag = "cj", .date = QStringLiteral("2024-03-02"), .qty = 9});

    // Each case starts from a new March filter and changes only what it names, so cases cannot
    // influence one another.
    const auto with = [this](auto change) {
        SalesFilter f = march();
        change(f);
        return f;
    };
    const struct {
        const char *name;
        SalesFilter f;
    } cases[] = {
        {"march", march()},
        {"category", with([](SalesFilter &f) { f.categorySn = QStringLiteral("2"); })},
        {"goodsText", with([](SalesFilter &f) { f.goodsText = QStringLiteral("ab"); })},
        {"returns", with([](SalesFilter &f) { f.kind = QStringLiteral("xt"); })},
        {"member", with([](SalesFilter &f) { f.memberText = QStringLiteral("张"); })},
        {"year", with([](SalesFilter &f) {
             // The wider period takes in the February and April rows that the other cases leave
             // out.
             f.from = QStringLiteral("2024-01-01");
             f.to = QStringLiteral("2024-12-31 23:59:59");
         })},
    };
    using Statement = std::function<QString(const SalesFilter &, Params &)>;
    // The detail builder already has the wanted signature. The two summaries need a margin base as
    // well, and they get different ones, so that both bases are compared.
    const std::pair<const char *, Statement> statements[] = {
        {"detail", salesDetailSql},
        {"goods", [](const SalesFilter &f, Params &p) { return goodsSummarySql(f, MarginBase::Total, p); }},
        {"categories", [](const SalesFilter &f, Params &p) { return categorySummarySql(f, MarginBase::Net, p); }},
    };
    for (const auto &c : cases)
        for (const auto &[name, statement] : statements) {
            SCOPED_TRACE(std::string(c.name) + " " + name);
            Params params;
            // The parameters collected here serve both queries below.
            const QString sql = statement(c.f, params);
            QString listed = sql;
            // Turns the lookup made for each row into a list of codes. The text 1 = 1 stands where
            // the join condition was, so the conditions that follow it still attach with their
            // "and", and their placeholders keep number and order.
            listed.replace(QStringLiteral("exists (select 1 from jxc_goods b where b.g_sn = l.g_sn"),
                           QStringLiteral("l.g_sn in (select g_sn from jxc_goods b where 1 = 1"));
            // Replacing a text that does not occur changes nothing; the query would then be
            // compared with itself and the test would prove nothing.
            ASSERT_NE(listed, sql);
            const Rows got = db().query(sql, params);
            const Rows before = db().query(listed, params);
            ASSERT_EQ(got.size(), before.size());
            // Two empty results would agree too, so each combination must yield at least one row.
            EXPECT_FALSE(got.isEmpty());
            for (int i = 0; i < got.size(); ++i)
                for (int k = 0; k < got[i].columnCount(); ++k) {
                    const QString column = got[i].columnName(k);
                    SCOPED_TRACE(column.toStdString());
                    const QVariant a = got[i].value(column), b = before[i].value(column);
                    // Either side being a floating-point number is enough for the tolerance,
                    // because sums may be added in a different order and differ in the last
                    // digits.
                    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
                        EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-9);
                    else // either spelling of a code keyed both ways names the same goods
                        EXPECT_EQ(a.toString().toUpper(), b.toString().toUpper());
                }
        }
}

// A goods text matches a row's own code, initials, name or size (gg_name), as the row carries
// them: a goods renamed since keeps its old name on its old rows, and a code keyed in another
// case is found by either. The detail lists the matching rows of the plain detail, in its
// order: newest first, rows of one moment by id from the last.
TEST_F(SalesStatisticsTest, TheDetailWithAGoodsTextListsTheMatchingRowsOfThePlainDetailInItsOrder)
{
    addGoods(QStringLiteral("AB01"), QStringLiteral("尺子"), QStringLiteral("2001"));
    // Written before the rename below, so this row keeps the goods' first name; the sale of 9
    // March is written after it and carries the new one.
    const qint64 old = sold(QStringLiteral("10000001"), QStringLiteral("2024-03-02"), 1, 10, 6);
    db().exec(QStringLiteral("update jxc_goods set g_name = '钢笔' where g_sn = '10000001'"));
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-09"), 2, 10, 6);
    // This row, the one before and the two after it share one moment, so their order rests on the
    // id: the last written comes first, giving 4, -1, 3, 2.
    sold(QStringLiteral("ab01"), QStringLiteral("2024-03-09"), 3, 3.3, 2);
    sold(QStringLiteral("AB01"), QStringLiteral("2024-03-09"), -1, 3.3, 2);
    sold(QStringLiteral("10000002"), QStringLiteral("2024-03-09"), 4, 2, 1);
    sold(QStringLiteral("Ab01"), QStringLiteral("2024-03-31 23:59:59"), 5, 3.3, 2);
    sold(QStringLiteral("AB01"), QStringLiteral("2024-04-01"), 6, 3.3, 2);
    // Only the oldest row gets a size, and the search below spells it in capitals, so the match
    // must ignore case for the size as well.
    db().exec(QStringLiteral("update jxc_goodslist set gg_name = '30cm' where id = ?"), {old});
    // The result is not sorted here, unlike in the filter test, because the order is part of what
    // is checked.
    const auto ids = [&](const QString &text) {
        SalesFilter f = march();
        f.goodsText = text;
        QStringList listed;
        for (const Row &r : run([&](Params &p) { return salesDetailSql(f, p); }))
            listed << r.text("g_sn") + QLatin1Char(':') + r.text("gl_sl");
        return listed;
    };
    const QStringList all = ids({});
    // The plain detail is fixed first; each search below must give a part of this list in the same
    // order. The April row is missing from it.
    ASSERT_EQ(all, (QStringList{"Ab01:5", "10000002:4", "AB01:-1", "ab01:3", "10000001:2", "10000001:1"}));
    // A text may match inside a code: "00000" is found in the middle of both numeric codes, while
    // AB01 has no such run. A text found nowhere gives an empty list.
    const struct {
        const char *text;
        QStringList rows;
    } cases[] = {
        {"ab0", {"Ab01:5", "AB01:-1", "ab01:3"}}, // the code in any case
        {"铅笔", {"10000001:1"}},                 // the name the old row carries
        {"钢笔", {"10000001:2"}},                 // the new name, on the new row alone
        {"30CM", {"10000001:1"}},                 // the size
        {"00000", {"10000002:4", "10000001:2", "10000001:1"}},
        {"没有", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ids(QString::fromUtf8(c.text)), c.rows);
    }
}

// ---------------------------------------------------------------- member page

class MemberPageTest : public SalesStatisticsTest {
protected:
    // An audited document with its lines (goods, qty, amount) for the member.
    void document(bool sale, const QString &number, const QString &date, const QString &memberSn, const QString &state,
                  const QVector<std::tuple<const char *, double, double>> &lines, int tender = 1)
    {
        // The prefix completes the column names, such as ls_sl and th_sl, so one routine writes
        // both kinds of document.
        const QString p = sale ? QStringLiteral("ls") : QStringLiteral("th");
        // The head carries the member, date, state and tender. In the page's result, tender 1
        // reads as cash and 2 as the stored-value card.
        db().insert(sale ? QStringLiteral("jxc_lsxsd") : QStringLiteral("jxc_xsthd"),
                    {{QStringLiteral("gl_djh"), number},
                     {QStringLiteral("kh_sn"), memberSn},
                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                     {p + QStringLiteral("_xsrq"), date},
                     {p + QStringLiteral("_status"), 1},
                     {p + QStringLiteral("_zt"), state},
                     {QStringLiteral("pos_zffs"), tender}});
        // Lines belong to their head through the document number. The unit price is worked out
        // from the amount, so the quantity must not be 0. Return lines are stored with positive
        // figures, unlike the ledger's returns, and the statement has to turn their sign.
        for (const auto &[goods, qty, amount] : lines)
            db().insert(sale ? QStringLiteral("jxc_lsxssp") : QStringLiteral("jxc_xsthsp"),
                        {{QStringLiteral("gl_djh"), number},
                         {QStringLiteral("g_sn"), QLatin1String(goods)},
                         {p + QStringLiteral("_sl"), qty},
                         {p + QStringLiteral("_dj"), amount / qty},
                         {p + QStringLiteral("_zje"), amount},
                         {p + QStringLiteral("_dzl"), 1},
                         {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    Rows lines(const MemberFilter &f)
    {
        return run([&](Params &p) { return memberLinesSql(f, p); });
    }
    // Hides the base fixture's march(), which returns the filter of the sales page; a test here
    // that wants that one must name the base class.
    MemberFilter march() const { return {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59")}; }
};

TEST_F(MemberPageTest, KeepsEveryLineLeavesOutDiscountAndDisabledGoodsAndListsReturnsLast)
{
    // The built-in discount goods is disabled too: enable it, so that only its code leaves it out.
    db().exec(QStringLiteral("update jxc_goods set g_jy = 0 where g_sn = '00000000'"));
    addGoods(QStringLiteral("10000003"), QStringLiteral("停用品"));
    db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '10000003'"));
    // Two identical pencil lines, the discount line, a disabled goods; a return of one pencil.
    document(true, QStringLiteral("XS2403050001"), QStringLiteral("2024-03-05"), QStringLiteral("200001"),
             QStringLiteral("pos"),
             {{"10000001", 1, 10}, {"10000001", 1, 10}, {"00000000", 1, -0.5}, {"10000003", 1, 4}});
    // Dated a day before the sale, so its place at the end of the result comes from being a return
    // and not from its date. The tender 2 tells its payment text from that of the sale.
    document(false, QStringLiteral("XT2403040001"), QStringLiteral("2024-03-04"), QStringLiteral("200001"),
             QStringLiteral("pos"), {{"10000001", 1, 10}}, 2);
    // The same sale in the ledger: there the discount and the disabled goods count.
    sold(QStringLiteral("00000000"), QStringLiteral("2024-03-05"), 1, -0.5, 0);
    // These two ledger rows are the whole ledger of this test, as document() writes none.
    sold(QStringLiteral("10000003"), QStringLiteral("2024-03-05"), 1, 4, 1);

    const Rows rows = lines(march());
    // Five lines were written and three remain: two identical pencil lines, which are not merged
    // into one, and the return.
    ASSERT_EQ(rows.size(), 3);
    for (int i : {0, 1}) {
        EXPECT_EQ(rows[i].text("g_sn"), QStringLiteral("10000001"));
        EXPECT_DOUBLE_EQ(rows[i].num("zje"), 10);
        EXPECT_EQ(rows[i].text("zffs"), QStringLiteral("现金结帐"));
    }
    // Stored as 1 for 10 and listed as -1 for -10.
    EXPECT_DOUBLE_EQ(rows[2].num("sl"), -1);
    EXPECT_DOUBLE_EQ(rows[2].num("zje"), -10);
    EXPECT_EQ(rows[2].text("zffs"), QStringLiteral("储值卡结帐"));

    QStringList inSummary;
    // The base class is named because march() in this fixture gives a member filter. The summary
    // reads the ledger and so lists the discount and the disabled goods, but no pencils, which
    // exist here in documents alone.
    for (const Row &r : run([&](Params &p) { return goodsSummarySql(SalesStatisticsTest::march(), MarginBase::Total, p); }))
        inSummary << r.text("g_sn");
    EXPECT_EQ(inSummary, (QStringList{"00000000", "10000003"}));
}

TEST_F(MemberPageTest, TheStateAndTheMemberNarrowTheLines)
{
    document(true, QStringLiteral("XS2403050001"), QStringLiteral("2024-03-05"), QStringLiteral("200001"),
             QStringLiteral("pf"), {{"10000001", 2, 20}});
    document(true, QStringLiteral("XS2403060001"), QStringLiteral("2024-03-06"), QStringLiteral("200002"),
             QStringLiteral("qtxs"), {{"10000002", 1, 3}});
    // The document's number looks like March but its date is in April, and the date decides. If it
    // were let in, the eraser would appear twice in the cases that list it.
    document(true, QStringLiteral("XS2403070001"), QStringLiteral("2024-04-07"), QStringLiteral("200002"),
             QStringLiteral("pos"), {{"10000002", 1, 3}});
    struct Case {
        const char *state, *member;
        QStringList numbers;
    };
    // An empty state or member sets no condition. The state "ls" finds the document stored as
    // "qtxs", so the filter's value is not simply compared with the stored one.
    for (const Case &c : {Case{"", "", {"10000001", "10000002"}}, Case{"pf", "", {"10000001"}},
                          Case{"ls", "", {"10000002"}}, Case{"", "200002", {"10000002"}}}) {
        MemberFilter f = march();
        f.state = QLatin1String(c.state);
        f.memberSn = QLatin1String(c.member);
        QStringList got;
        for (const Row &r : lines(f))
            got << r.text("g_sn");
        got.sort();
        EXPECT_EQ(got, c.numbers) << c.state << "/" << c.member;
    }
}

// ---------------------------------------------------------------- supplier page

TEST_F(SalesStatisticsTest, PurchasesCountUnderTheirSupplierAndSalesUnderTheGoodsSupplierNow)
{
    // Empties the table first, so that the three rows expected below can come from these three
    // suppliers alone.
    db().exec(QStringLiteral("delete from jxc_ghsxx"));
    for (const auto &[sn, name] : {std::pair{"300001", "甲供货商"}, std::pair{"300002", "乙供货商"},
                                   std::pair{"300003", "丙供货商"}})
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QLatin1String(sn)},
                                                  {QStringLiteral("ghs_name"), QString::fromUtf8(name)}});
    // Pencils bought from A, then assigned to B and sold; erasers bought from C and never sold.
    const qint64 bought = ledger({.flag = "cj", .date = QStringLiteral("2024-03-02"), .qty = 10, .gross = 100});
    // The purchase row keeps the supplier it was bought from; the goods itself is assigned to
    // another one below.
    db().exec(QStringLiteral("update jxc_goodslist set ghs_sn = '300001' where id = ?"), {bought});
    const qint64 erasers = ledger({.flag = "cj",
                                   .date = QStringLiteral("2024-03-02"),
                                   .goods = QStringLiteral("10000002"),
                                   .qty = 4,
                                   .gross = 8});
    db().exec(QStringLiteral("update jxc_goodslist set ghs_sn = '300003' where id = ?"), {erasers});
    // The sale written afterwards names no supplier: it is counted through this assignment on the
    // goods.
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300002' where g_sn = '10000001'"));
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300003' where g_sn = '10000002'"));
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05"), 5, 15, 10);

    SupplierFilter f{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59")};
    const Rows rows = run([&](Params &p) { return supplierSummarySql(f, p); });
    ASSERT_EQ(rows.size(), 3);
    struct Want {
        double jhsl, xssl, xsje, xslr, xswcl, lrl;
    };
    // The first supplier keeps the purchase of 10, though its goods has moved on. The second has 5
    // sold for 75 with a profit of 25, a margin of 33.33; it has no purchases to measure sales
    // against, so its xswcl is 0. The third bought 4 and sold nothing.
    const Want want[] = {{10, 0, 0, 0, 0, 0}, {0, 5, 75, 25, 0, 33.33}, {4, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].text("ghs_name").toStdString());
        EXPECT_DOUBLE_EQ(rows[i].num("jhsl"), want[i].jhsl);
        EXPECT_DOUBLE_EQ(rows[i].num("xssl"), want[i].xssl);
        EXPECT_DOUBLE_EQ(rows[i].num("xsje"), want[i].xsje);
        EXPECT_DOUBLE_EQ(rows[i].num("xslr"), want[i].xslr);
        EXPECT_DOUBLE_EQ(rows[i].num("xswcl"), want[i].xswcl);
        EXPECT_DOUBLE_EQ(rows[i].num("lrl"), want[i].lrl);
    }
    // The detail of B holds the pencils' purchase and sale, whoever they were bought from.
    const Rows detail = run([&](Params &p) { return supplierDetailSql(f, QStringLiteral("300002"), p); });
    QStringList flags;
    for (const Row &r : detail)
        flags << r.text("gl_flag");
    EXPECT_EQ(flags, (QStringList{"xs", "cj"}));
    // Reuses the filter of the summary above with one supplier chosen, which leaves that
    // supplier's row.
    f.supplierSn = QStringLiteral("300003");
    EXPECT_EQ(run([&](Params &p) { return supplierSummarySql(f, p); }).size(), 1);
}

// ---------------------------------------------------------------- single-goods analysis

class AnalysisTest : public MemberPageTest {
protected:
    // Looks a row up by its number, so the checks do not depend on positions in the vector. The
    // reference points into the vector passed in, which must outlive it.
    const AnalysisRow &row(const QVector<AnalysisRow> &rows, int number)
    {
        for (const AnalysisRow &r : rows)
            if (r.number == number)
                return r;
        // Static because a reference is returned. A missing number is recorded as a failure, and
        // the caller can go on comparing without reading past the end.
        static const AnalysisRow none;
        ADD_FAILURE() << "no row " << number;
        return none;
    }
};

TEST_F(AnalysisTest, ComputesThirteenRowsAndShowsFiveToThirteenInOrder)
{
    // The code lies below the pencils' category, and the category rows below include the pens' 2
    // for 30.
    addGoods(QStringLiteral("10000009"), QStringLiteral("钢笔"), QStringLiteral("100001"), 7); // a subcategory
    // The stock row supplies the unit cost of 6 for the cost figures: 3 net pencils today cost 18.
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                             {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("kc_cbj"), 6}});
    // Pencils: 4 for 40 today, 2 for 20 earlier this month, 1 for 10 in January, one
    // returned for 10 today; pens (same category) 2 for 30 today; erasers 5 for 10 today.
    const auto sale = [&](const char *no, const char *date, const char *goods, double qty, double amount) {
        document(true, QLatin1String(no), QLatin1String(date), QStringLiteral("200001"), QStringLiteral("pf"),
                 {{goods, qty, amount}});
    };
    sale("XS2403310001", "2024-03-31 09:00:00", "10000001", 4, 40);
    sale("XS2403100001", "2024-03-10", "10000001", 2, 20);
    sale("XS2401100001", "2024-01-10", "10000001", 1, 10);
    sale("XS2403310002", "2024-03-31", "10000009", 2, 30);
    sale("XS2403310003", "2024-03-31", "10000002", 5, 10);
    sale("XS2303310001", "2023-03-31", "10000001", 9, 90); // last year: nowhere
    document(false, QStringLiteral("XT2403310001"), QStringLiteral("2024-03-31"), QStringLiteral("200001"),
             QStringLiteral("pf"), {{"10000001", 1, 10}});
    // The sale still counts: the month's net 5 pencils are 4 - 1 from today plus these 2.
    db().exec(QStringLiteral("update jxc_lsxsd set ls_status = 0 where gl_djh = 'XS2403100001'")); // saved, not audited

    // The day is passed in, and the year, month and day columns all end with it.
    const QVector<AnalysisRow> all = analyseGoods(db(), QStringLiteral("10000001"), QDate(2024, 3, 31));
    ASSERT_EQ(all.size(), 13);
    struct Want {
        int number;
        double year, month, day;
    };
    // Today's column as an example: 10 pieces for 70 in all, 5 for 60 in the category, and 3 for
    // 30 of the pencils after the return. The shares are then 3 of 10 = 30, 30 of 70 = 42.86, 3 of
    // 5 = 60 and 30 of 60 = 50. The cost is 3 × 6 = 18, the profit 30 - 18 = 12, and 12 of 30 is
    // 40.
    const Want want[] = {
        {1, 13, 12, 10},           {2, 100, 90, 70},         {3, 8, 7, 5},             {4, 90, 80, 60},
        {5, 6, 5, 3},              {6, 60, 50, 30},          {7, 46.15, 41.67, 30},    {8, 60, 55.56, 42.86},
        {9, 75, 71.43, 60},        {10, 66.67, 62.5, 50},    {13, 36, 30, 18},         {11, 24, 20, 12},
        {12, 40, 40, 40},
    };
    for (const Want &w : want) {
        SCOPED_TRACE(w.number);
        const AnalysisRow &r = row(all, w.number);
        EXPECT_DOUBLE_EQ(r.year, w.year);
        EXPECT_DOUBLE_EQ(r.month, w.month);
        EXPECT_DOUBLE_EQ(r.day, w.day);
    }
    QVector<int> shown;
    // The first four rows are the totals from which the shares are taken; they are computed but
    // not shown.
    for (const AnalysisRow &r : shownAnalysisRows(all))
        shown << r.number;
    EXPECT_EQ(shown, (QVector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(AnalysisTest, SharesOfNothingAreZeroAndTheFirstDayOfAYearHasThreeEqualColumns)
{
    addGoods(QStringLiteral("10000009"), QStringLiteral("钢笔"), QStringLiteral("1001"), 7); // no stock row
    document(true, QStringLiteral("XS2400010001"), QStringLiteral("2024-01-01"), QStringLiteral("200001"),
             QStringLiteral("pf"), {{"10000009", 2, 10}});
    // On 1 January the year, the month and the day begin together, so each row must show the same
    // figure three times.
    const QVector<AnalysisRow> firstDay = analyseGoods(db(), QStringLiteral("10000009"), QDate(2024, 1, 1));
    for (const AnalysisRow &r : firstDay) {
        SCOPED_TRACE(r.number);
        EXPECT_DOUBLE_EQ(r.year, r.month);
        EXPECT_DOUBLE_EQ(r.month, r.day);
    }
    EXPECT_DOUBLE_EQ(row(firstDay, 13).day, 14); // 2 × the average purchase price 7
    // The sale of 2 brought 10 and cost 14, which gives -4, and -4 of 10 is the -40 below: a loss
    // stays negative and is not cut off at 0.
    EXPECT_DOUBLE_EQ(row(firstDay, 11).day, -4); // below cost
    EXPECT_DOUBLE_EQ(row(firstDay, 12).day, -40);
    // A goods never sold: its own rows and every share are 0, no division by nothing.
    for (const AnalysisRow &r : shownAnalysisRows(analyseGoods(db(), QStringLiteral("10000002"), QDate(2024, 1, 2)))) {
        SCOPED_TRACE(r.number);
        EXPECT_DOUBLE_EQ(r.year, 0);
        EXPECT_DOUBLE_EQ(r.month, 0);
        EXPECT_DOUBLE_EQ(r.day, 0);
    }
}

TEST_F(SalesStatisticsTest, TheDailyChartHasOnePointPerDayAndTheMonthlyOnePerMonth)
{
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05 09:00:00"), 2, 1, 0);
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-05 17:30:00"), 3, 1, 0);
    sold(QStringLiteral("10000001"), QStringLiteral("2024-03-06"), -1, 1, 0);
    sold(QStringLiteral("10000001"), QStringLiteral("2024-01-06"), 7, 1, 0);
    QStringList days;
    for (const Row &r : run([](Params &p) {
             return dailyQuantitiesSql(QStringLiteral("10000001"), QStringLiteral("2024-03-01"),
                                       QStringLiteral("2024-03-31 23:59:59"), p);
         }))
        days << r.text("kdrq") + QLatin1Char('=') + r.text("sl");
    // Two sales at different hours of 5 March add up to one point of 5, and a day with nothing but
    // a return gives a negative one. Days without rows get no point, and the January sale lies
    // before the period.
    EXPECT_EQ(days, (QStringList{"2024-03-05=5", "2024-03-06=-1"}));
    QStringList months;
    for (const Row &r : run([](Params &p) {
             return monthlyQuantitiesSql(QStringLiteral("10000001"), QStringLiteral("2024-01"), QStringLiteral("2024-12"), p);
         }))
        months << r.text("kdrq") + QLatin1Char('=') + r.text("sl");
    // March nets 2 + 3 - 1 = 4. The bounds are given as months, without a day.
    EXPECT_EQ(months, (QStringList{"2024-01=7", "2024-03=4"}));
}

TEST_F(SalesStatisticsTest, TheMonthlyChartTakesTheMonthsToTheirLastSecondAndNoMore)
{
    // Each row one unit more than the one before, so that a point's sum names its rows.
    int units = 1;
    // The dates sit on both sides of the month and year boundaries, with units 1 to 6 in this
    // order, so a bound that is off by a second adds or loses a recognisable number.
    for (const char *date : {"2023-12-31 23:59:59", "2024-01-01", "2024-09-30 23:59:59", "2024-10-01",
                             "2024-12-31 23:59:59", "2025-01-01 00:00:00"})
        sold(QStringLiteral("10000001"), QString::fromLatin1(date), units++, 1, 0);
    // In the first case, the 3 of 30 September's last second must be in and the 4 of 1 October
    // out; the second case starts exactly with that 4. A span without sales gives no points.
    const struct {
        const char *from, *to, *points;
    } cases[] = {
        {"2024-01", "2024-09", "2024-01=2 2024-09=3"},
        {"2024-10", "2024-12", "2024-10=4 2024-12=5"},
        {"2023-12", "2025-01", "2023-12=1 2024-01=2 2024-09=3 2024-10=4 2024-12=5 2025-01=6"},
        {"2024-02", "2024-08", ""},
        // A month typed as "0" reads "00": the year's months follow it.
        {"2024-00", "2024-01", "2024-01=2"},
    };
    for (const auto &c : cases) {
        QStringList points;
        for (const Row &r : run([&](Params &p) {
                 return monthlyQuantitiesSql(QStringLiteral("10000001"), QString::fromLatin1(c.from),
                                             QString::fromLatin1(c.to), p);
             }))
            points << r.text("kdrq") + QLatin1Char('=') + r.text("sl");
        // Joining the points checks their number, order and sums in one comparison, and a failure
        // prints the two months.
        EXPECT_EQ(points.join(QLatin1Char(' ')), QString::fromLatin1(c.points)) << c.from << " " << c.to;
    }
}

} // namespace

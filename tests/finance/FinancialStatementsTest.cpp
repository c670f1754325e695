// The statements and charts as data: the operating statement's columns and lines, the lines
// behind a figure, the balance sheet at a date, the partner table, the pies' month range
// and slices, and the statement lines kept apart from the front desk's cart.
#include "FinanceFixture.h"

#include "finance/FinancialStatements.h"

#include <QMap>

namespace {

using namespace finance;

// Tests seed the shop's tables through the fixture's helpers, run the real drawing functions or
// SQL builders, and compare the rows that come back. The statement, the balance sheet and the pies
// share one path: a draw function writes caption and amount lines under an operator's name, and
// read() collects them inside the callback that the draw receives. The detail, partner and monthly
// queries skip that table and run straight from their builders. The default period ends at the
// last second of 31 March, so rows with a time on that day still count.
const Period march{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31 23:59:59")};

// The operator's lines by caption: {ts_zje, ts_dj}, in the order shown.
struct Lines {
    // QMap sorts by key, so the order in which the lines were drawn has to be kept separately.
    QStringList order;
    QMap<QString, std::pair<double, double>> amounts;
    // Leading spaces belong to the key: "  其他费用" and "其他费用" are different captions here.
    bool has(const char *caption) const { return amounts.contains(QString::fromUtf8(caption)); }
    // A missing caption yields the default pair, so this returns 0 for a line that was not drawn.
    // Where absence matters, has() or order must be checked instead of expecting 0.
    double all(const char *caption) const { return amounts.value(QString::fromUtf8(caption)).first; }
    double period(const char *caption) const { return amounts.value(QString::fromUtf8(caption)).second; }
};

class StatementTest : public FinanceTest {
protected:
    // Runs the draw with a callback that queries the operator's lines while the draw function is
    // still active. The result is filled by reference, so if the callback were not called the test
    // would see an empty Lines, with no order and zero amounts.
    Lines read(const std::function<void(const ReadBack &)> &draw)
    {
        Lines out;
        draw([&] {
            Params params;
            // The builder adds its bound values to params while composing the text, so it runs in
            // a statement of its own before the query uses them.
            const QString sql = statementLinesSql(CurAdminName, params);
            for (const Row &r : db().query(sql, params)) {
                out.order << r.text("ts_note");
                out.amounts.insert(r.text("ts_note"), {r.num("ts_zje"), r.num("ts_dj")});
            }
        });
        return out;
    }
    Lines statement(const Period &p = march)
    {
        return read([&](const ReadBack &rb) { drawOperatingStatement(db(), CurAdminName, p, rb); });
    }
    Lines balanceSheet(const QString &bound)
    {
        return read([&](const ReadBack &rb) { drawBalanceSheet(db(), CurAdminName, bound, rb); });
    }
    // The builder answers an empty text for a line that has no detail, and that text must not
    // reach the database. An empty result here can therefore mean either no matching rows or no
    // detail for the code; a test that needs the difference asks statementDetailSql directly.
    Rows detail(const QString &code, const QString &caption, const Period &p = march)
    {
        Params params;
        const QString sql = statementDetailSql(code, caption, p, params);
        return sql.isEmpty() ? Rows{} : db().query(sql, params);
    }
};

// The expense is stored as -300, shown as 300 on its kind, its group and the class, and then
// subtracted: 0 - 300 gives a profit of -300.
TEST_F(StatementTest, OneExpenseOfTheMonthShowsPositiveInBothColumnsAndLowersTheProfit)
{
    entry(QStringLiteral("2024-03-05"), QStringLiteral("运费"), QStringLiteral("费用"), -300);
    const Lines l = statement();
    // The fixed lines stand even at zero, such as sales and payables here, while "    运费" comes
    // from the entry and sits under its group. The position of a kind matters as much as its
    // presence.
    EXPECT_EQ(l.order, (QStringList{"[收入类]", "  销售收入", "  其他收入", "[支出类]", "  销售成本", "  其他费用",
                                    "    运费", "  应付款项", "[总利润]"}));
    for (const char *c : {"    运费", "  其他费用", "[支出类]"}) {
        EXPECT_DOUBLE_EQ(l.all(c), 300) << c;
        EXPECT_DOUBLE_EQ(l.period(c), 300) << c;
    }
    EXPECT_DOUBLE_EQ(l.all("[总利润]"), -300);
    EXPECT_DOUBLE_EQ(l.period("[总利润]"), -300);
    // Unlike the fixed lines, the outsourcing line is left out when there are no such charges.
    EXPECT_FALSE(l.has("  外发加工费用"));
}

// The fixture's entries are audited unless the last flag is false. The February 500 therefore
// reaches the all-time column, while the March 70 and -40 reach neither.
TEST_F(StatementTest, EarlierIncomeCountsOnlyInAllTimeAndPendingEntriesNowhere)
{
    entry(QStringLiteral("2024-02-10"), QStringLiteral("房租"), QStringLiteral("收入"), 500);
    entry(QStringLiteral("2024-03-10"), QStringLiteral("房租"), QStringLiteral("收入"), 70, false);
    entry(QStringLiteral("2024-03-10"), QStringLiteral("广告"), QStringLiteral("费用"), -40, false);
    const Lines l = statement();
    // With no spending, the same 500 climbs unchanged from the kind to its group, the class and
    // the profit. The kind keeps its line although its period amount is 0.
    for (const char *c : {"    房租", "  其他收入", "[收入类]", "[总利润]"}) {
        EXPECT_DOUBLE_EQ(l.all(c), 500) << c;
        EXPECT_DOUBLE_EQ(l.period(c), 0) << c;
    }
    // A kind with entries waiting for audit alone has no line.
    EXPECT_FALSE(l.has("    广告"));
    EXPECT_DOUBLE_EQ(l.all("[支出类]"), 0);
}

// All-time and period figures are checked side by side: a January return lowers the first column
// and leaves the March column alone.
TEST_F(StatementTest, SalesCostAndPayablesComeFromTheAccountsAndTheLedger)
{
    // After the date come the running balance, the kind, the amount charged, the amount paid and
    // the document number. The balance stays 0 because the figures expected below follow from the
    // two amounts.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-02"), 0, QStringLiteral("XS"), 800,
            0, QStringLiteral("XS24030210001"));
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-01-02"), 0, QStringLiteral("XT"), -50,
            0, QStringLiteral("XT24010210001"));
    // A collection and a number of another origin are no revenue.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-03"), 0, QStringLiteral("SK"), 0,
            300, QStringLiteral("SK24030310001"));
    // The kind says "XS" but the number begins with "WX", and the number decides: counting this
    // row would make the revenue 849 instead of 750.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-03"), 0, QStringLiteral("XS"), 99,
            0, QStringLiteral("WX24030310001"));
    // Charged 200 and paid 80 leaves 120 open, which is what the payables line carries.
    account(QStringLiteral("ghs"), QStringLiteral("300001"), QStringLiteral("2024-03-04"), 0, QStringLiteral("YF"), 200,
            80, QStringLiteral("YF24030410001"));
    // The three figures are amount, cost and profit. Cost over all time is 500 - 30 = 470, as the
    // return gives its cost back.
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-03-02"), 800, 500, 300);
    saleRow(QStringLiteral("xt"), QStringLiteral("2024-01-02"), -50, -30, -20);
    const Lines l = statement();
    EXPECT_DOUBLE_EQ(l.all("  销售收入"), 750);
    EXPECT_DOUBLE_EQ(l.period("  销售收入"), 800);
    EXPECT_DOUBLE_EQ(l.all("  销售成本"), 470);
    EXPECT_DOUBLE_EQ(l.period("  销售成本"), 500);
    EXPECT_DOUBLE_EQ(l.all("  应付款项"), 120);
    // Open payables are deducted along with the cost: 750 - 470 - 120 = 160 over all time, and 800
    // - 500 - 120 = 180 in March.
    EXPECT_DOUBLE_EQ(l.all("[总利润]"), 750 - 470 - 120);
    EXPECT_DOUBLE_EQ(l.period("[总利润]"), 800 - 500 - 120);

    // The lines behind the revenue: the period's rows, newest first, without the "WX" number.
    const Rows sales = detail(QStringLiteral("101"), QStringLiteral("  销售收入"));
    ASSERT_EQ(sales.size(), 1);
    EXPECT_DOUBLE_EQ(sales[0].num("je"), 800);
    const Rows due = detail(QStringLiteral("204"), QStringLiteral("  应付款项"));
    ASSERT_EQ(due.size(), 1);
    // The detail carries the open remainder, 200 - 80, and not the 200 charged, so it adds up to
    // the figure above it.
    EXPECT_DOUBLE_EQ(due[0].num("je"), 120);
    // The January return is outside the default period, which leaves the March sale as the one row
    // behind the 500.
    EXPECT_EQ(detail(QStringLiteral("201"), QStringLiteral("  销售成本")).size(), 1);
}

// Supplier rows of 150 in March and 40 in January make 190 over all time and 150 in the period.
TEST_F(StatementTest, OutsourcingChargesAreTheSuppliersWsRowsAndCountAsSpending)
{
    account(QStringLiteral("ghs"), QStringLiteral("300001"), QStringLiteral("2024-03-04"), 0, QStringLiteral("WS"), 150,
            0, QStringLiteral("WS24030410001"));
    account(QStringLiteral("ghs"), QStringLiteral("300001"), QStringLiteral("2024-01-04"), 0, QStringLiteral("WS"), 40,
            0, QStringLiteral("WS24010410001"));
    // A customer's row under such a number is revenue, not an outsourcing charge.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-04"), 0, QStringLiteral("XS"), 60, 0,
            QStringLiteral("WS24030410002"));
    const Lines l = statement();
    // Since there are charges, the line is now drawn and feeds the spending class below.
    EXPECT_DOUBLE_EQ(l.all("  外发加工费用"), 190);
    EXPECT_DOUBLE_EQ(l.period("  外发加工费用"), 150);
    EXPECT_DOUBLE_EQ(l.all("  销售收入"), 60);
    EXPECT_DOUBLE_EQ(l.period("  销售收入"), 60);
    EXPECT_DOUBLE_EQ(l.all("[支出类]"), 190);
    EXPECT_DOUBLE_EQ(l.period("[支出类]"), 150);
    // The 190 is unpaid too, yet it stays out of the payables. Counting it in both lines would
    // deduct it from the profit twice.
    EXPECT_DOUBLE_EQ(l.all("  应付款项"), 0);
    // Revenue of 60 less 190 gives -130; in the period 60 less 150 gives -90.
    EXPECT_DOUBLE_EQ(l.all("[总利润]"), 60 - 190);
    EXPECT_DOUBLE_EQ(l.period("[总利润]"), 60 - 150);
}

TEST_F(StatementTest, AKindsDetailListsItsAuditedEntriesWithTheirStoredSigns)
{
    entry(QStringLiteral("2024-03-05"), QStringLiteral("运费"), QStringLiteral("费用"), -300, true, QStringLiteral("三月"));
    entry(QStringLiteral("2024-03-06"), QStringLiteral("运费"), QStringLiteral("费用"), -20);
    entry(QStringLiteral("2024-03-07"), QStringLiteral("运费"), QStringLiteral("费用"), -9, false);
    entry(QStringLiteral("2024-02-07"), QStringLiteral("运费"), QStringLiteral("费用"), -1);
    // An income kind of the same name belongs to the other side.
    entry(QStringLiteral("2024-03-07"), QStringLiteral("运费"), QStringLiteral("收入"), 5);
    // Of the five entries, -9 waits for audit, -1 lies in February and 5 is income. That leaves
    // -20 of 6 March ahead of -300 of 5 March, newest first, with the minus that the statement
    // itself turns positive.
    const Rows rows = detail(QStringLiteral("202101"), QStringLiteral("    运费"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0].num("je"), -20);
    EXPECT_DOUBLE_EQ(rows[1].num("je"), -300);
    EXPECT_EQ(rows[1].text("dnote"), QStringLiteral("三月"));
    EXPECT_EQ(rows[1].text("u_name"), QStringLiteral("默认员工"));
    // The group's code finds the same two entries, as this is the one expense kind in the data.
    EXPECT_EQ(detail(QStringLiteral("202"), QStringLiteral("  其他费用")).size(), 2);
    // The total lines and the outsourced line leave the detail as it was.
    for (const char *code : {"100", "200", "300", "203"}) {
        // The builder is called directly because detail() would turn a missing query into empty
        // rows, and the test could not tell that apart from a query that found nothing.
        Params unused;
        EXPECT_TRUE(statementDetailSql(QString::fromLatin1(code), {}, march, unused).isEmpty()) << code;
    }
}

// The first sheet looks back from the end of 2023 and the second stands in March 2024, over the
// same rows. Accounts and assets move between the two, while the stock value must not.
TEST_F(StatementTest, TheBalanceSheetTakesEachAccountAtTheDateAndTheStockAsItIsNow)
{
    // Stock is worth quantity times cost, 10 × 2.5 = 25. The row carries no date, so both sheets
    // show the same value.
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                             {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("kc_sl"), 10},
                                             {QStringLiteral("kc_cbj"), 2.5}});
    // An asset's rows are signed changes that add up: 1000 at the end of 2023, and 1000 - 200 =
    // 800 once the January row counts.
    db().insert(QStringLiteral("jxc_gdzc"), {{QStringLiteral("zc_bh"), QStringLiteral("A1")},
                                             {QStringLiteral("zc_rq"), QStringLiteral("2023-05-01")},
                                             {QStringLiteral("zc_je"), 1000}});
    db().insert(QStringLiteral("jxc_gdzc"), {{QStringLiteral("zc_bh"), QStringLiteral("A1")},
                                             {QStringLiteral("zc_rq"), QStringLiteral("2024-01-01")},
                                             {QStringLiteral("zc_je"), -200}});
    journal(QStringLiteral("现金"), QStringLiteral("2023-06-01"), 40);
    // The unaudited 99 is later than the 40 and would replace it if audit were ignored. The
    // expected cash of 40 rules that out.
    journal(QStringLiteral("现金"), QStringLiteral("2023-06-02"), 99, false);
    journal(QStringLiteral("现金"), QStringLiteral("2024-02-01"), 70);
    // Two bank rows on one date: the higher id's balance stands.
    journal(QStringLiteral("银行B"), QStringLiteral("2023-06-30"), 500);
    journal(QStringLiteral("银行B"), QStringLiteral("2023-06-30"), 450);
    journal(QStringLiteral("银行B"), QStringLiteral("2024-01-05"), 10);
    // With no row on or before the end of 2023, this bank gets no line at all in the first sheet,
    // not a line of 0.
    journal(QStringLiteral("银行A"), QStringLiteral("2024-01-05"), 7); // first row after the date
    // A customer with rows after the date counts with its last row on or before it.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2023-06-01"), 100);
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2023-12-31 18:00:00"), 120);
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-01-03"), 900);
    account(QStringLiteral("kh"), QStringLiteral("200002"), QStringLiteral("2024-02-01"), 55);
    account(QStringLiteral("ghs"), QStringLiteral("300001"), QStringLiteral("2023-07-01"), 60);

    // The bound includes the day's last second, so the customer's row at 18:00 that evening is
    // taken and the receivable is 120, not the earlier 100.
    const Lines l = balanceSheet(QStringLiteral("2023-12-31 23:59:59"));
    EXPECT_EQ(l.order, (QStringList{"[资产合计]", "  库存商品总值", "  固定资产总值", "  现金", "  全部银行合计",
                                    "    银行B", "  应收款合计", "[负债合计]", "  应付款合计"}));
    EXPECT_DOUBLE_EQ(l.all("  库存商品总值"), 25);
    EXPECT_DOUBLE_EQ(l.all("  固定资产总值"), 1000);
    EXPECT_DOUBLE_EQ(l.all("  现金"), 40);
    EXPECT_DOUBLE_EQ(l.all("    银行B"), 450);
    EXPECT_DOUBLE_EQ(l.all("  全部银行合计"), 450);
    // Customer 200002 has its first row in February 2024 and so adds nothing yet.
    EXPECT_DOUBLE_EQ(l.all("  应收款合计"), 120);
    // Asset lines are summed without counting the bank twice: the single bank and the bank total
    // are both 450, and 450 enters once, for 1635 in all.
    EXPECT_DOUBLE_EQ(l.all("[资产合计]"), 25 + 1000 + 40 + 450 + 120);
    EXPECT_DOUBLE_EQ(l.all("[负债合计]"), 60);
    EXPECT_DOUBLE_EQ(l.all("  应付款合计"), 60);

    // Today: every bank in name order, the later rows counted.
    const Lines now = balanceSheet(QStringLiteral("2024-03-15 23:59:59"));
    // Skips the class line, stock, fixed assets and cash, so the three entries left are the bank
    // total and its banks.
    EXPECT_EQ(now.order.mid(4, 3), (QStringList{"  全部银行合计", "    银行A", "    银行B"}));
    // Latest balances are added, not movements: 7 for the first bank and 10 for the second, whose
    // 500 and 450 are superseded.
    EXPECT_DOUBLE_EQ(now.all("  全部银行合计"), 17);
    // The last rows of the two customers are 900 and 55.
    EXPECT_DOUBLE_EQ(now.all("  应收款合计"), 955);
    EXPECT_DOUBLE_EQ(now.all("  固定资产总值"), 800);
    EXPECT_DOUBLE_EQ(now.all("  库存商品总值"), 25);
}

// Each partner is built to fail or pass for one reason: a zero balance, a disabled flag, or a key
// that sits in the middle of a text instead of at its start.
TEST_F(StatementTest, APartnerKeyMatchesTheBeginningOfACodeNameOrPinyinCode)
{
    customer(QStringLiteral("110001"), QStringLiteral("华联超市"), QStringLiteral("HLCS"), 300);
    customer(QStringLiteral("110002"), QStringLiteral("零欠款店"), QStringLiteral("LQKD"), 0);
    customer(QStringLiteral("110003"), QStringLiteral("店20号"), QStringLiteral("D20H"), 10);
    // A negative balance is still a balance, so this supplier is listed.
    supplier(QStringLiteral("120001"), QStringLiteral("20家电"), QStringLiteral("JD"), -80);
    // The last flag disables the supplier; its balance of 40 would otherwise put it in the table.
    supplier(QStringLiteral("120002"), QStringLiteral("停用厂"), QStringLiteral("TYC"), 40, true);
    // Joins the name and the partner type, so one comparison covers both the selection and the
    // order.
    const auto partners = [&](const QString &key) {
        Params params;
        const QString sql = partnerTableSql(key, params);
        QStringList out;
        for (const Row &r : db().query(sql, params))
            out << r.text("dwname") + QLatin1Char('/') + r.text("dwlx");
        return out;
    };
    // Neither the zero balance nor the disabled supplier; suppliers before customers.
    EXPECT_EQ(partners({}), (QStringList{"20家电/供货商", "华联超市/客户", "店20号/客户"}));
    // "20" also occurs inside 店20号, D20H and the code 120001. A match anywhere in the text would
    // bring the customer in; the supplier is found by the start of its name.
    EXPECT_EQ(partners(QStringLiteral("20")), QStringList{"20家电/供货商"});
    // The key fits the codes of all three customers, but the one with a zero balance stays out: a
    // key narrows the table and does not widen it.
    EXPECT_EQ(partners(QStringLiteral("1100")), (QStringList{"华联超市/客户", "店20号/客户"}));
    // The stored pinyin code is upper case, so a lower-case key shows that case is ignored.
    EXPECT_EQ(partners(QStringLiteral("hl")), QStringList{"华联超市/客户"});
    EXPECT_EQ(partners(QStringLiteral("华")), QStringList{"华联超市/客户"});
}

// XS1 is charged 100 and paid 100, XS2 is charged 100 and paid 40. The filter has to work from
// these two amounts, since the running balance is 0 on the rows.
TEST_F(StatementTest, PartnerDetailFiltersByDebtAndHidesRowsOfVanishedStaff)
{
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-02"), 0, QStringLiteral("XS"), 100,
            100, QStringLiteral("XS1"));
    // A time on the last evening of the period checks that the end day is taken in full.
    account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-31 20:00:00"), 0,
            QStringLiteral("XS"), 100, 40, QStringLiteral("XS2"));
    const qint64 gone = account(QStringLiteral("kh"), QStringLiteral("200001"), QStringLiteral("2024-03-03"), 0,
                                QStringLiteral("XS"), 5, 0, QStringLiteral("XS3"));
    // Points the row at a staff number that has no record. Its 5 is unpaid, so without this rule
    // XS3 would appear under both All and Owing.
    db().exec(QStringLiteral("update jxc_ysyfk set u_sn = '999999' where id = ?"), {gone});
    customer(QStringLiteral("200001"), QStringLiteral("华联超市"), QStringLiteral("HLCS"), 60);
    const auto numbers = [&](DebtFilter f) {
        Params params;
        const QString sql = partnerDetailSql(QStringLiteral("客户"), QStringLiteral("200001"), march, f, params);
        QStringList out;
        for (const Row &r : db().query(sql, params))
            out << r.text("djh");
        return out;
    };
    // Newest first, and the owing and settled lists below divide this one without overlap.
    EXPECT_EQ(numbers(DebtFilter::All), (QStringList{"XS2", "XS1"}));
    EXPECT_EQ(numbers(DebtFilter::Owing), QStringList{"XS2"});
    EXPECT_EQ(numbers(DebtFilter::Settled), QStringList{"XS1"});
}

struct RangeCase {
    // Becomes the suffix of the test's name, so it must be unique among the cases and limited to
    // characters GoogleTest accepts; spaces would be rejected.
    const char *name;
    // Written as first year, first month, last year, last month.
    MonthRange range;
    // The first two are the day bounds expected from pieBounds, the last two the year-month bounds
    // expected from monthBounds.
    const char *from, *to, *fromMonth, *toMonth;
};

// Stands on plain GoogleTest and not on the finance fixture, as the bounds follow from the range
// alone and need no database.
class PieRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PieRangeTest, CoversTheWholeMonths)
{
    const RangeCase &c = GetParam();
    const Period pie = pieBounds(c.range);
    EXPECT_EQ(pie.from, QString::fromLatin1(c.from));
    EXPECT_EQ(pie.to, QString::fromLatin1(c.to));
    const Period months = monthBounds(c.range);
    EXPECT_EQ(months.from, QString::fromLatin1(c.fromMonth));
    EXPECT_EQ(months.to, QString::fromLatin1(c.toMonth));
}

// The cases cover zero padding of a one-digit month, the 29th and the 28th as February's last day,
// and an end in December that must not roll into the next year.
INSTANTIATE_TEST_SUITE_P(
    Months, PieRangeTest,
    ::testing::Values(RangeCase{"OneDigitMonth", {2024, 3, 2024, 3}, "2024-03-01", "2024-03-31 23:59:59", "2024-03", "2024-03"},
                      RangeCase{"LeapFebruary", {2024, 1, 2024, 2}, "2024-01-01", "2024-02-29 23:59:59", "2024-01", "2024-02"},
                      RangeCase{"PlainFebruary", {2023, 2, 2023, 2}, "2023-02-01", "2023-02-28 23:59:59", "2023-02", "2023-02"},
                      RangeCase{"WholeYear", {2023, 1, 2024, 12}, "2023-01-01", "2024-12-31 23:59:59", "2023-01", "2024-12"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatementTest, ThePiesAddSalesAndReturnsAndCountExpensesPositive)
{
    // The two header tables name their date and amount columns differently, so the names are
    // passed in. Rows are dated 22:00 on the month's last day, which a bound without a time could
    // miss.
    const auto header = [&](const char *table, const char *number, const char *date, const char *amount, double v) {
        db().insert(QString::fromLatin1(table), {{QStringLiteral("gl_djh"), QString::fromLatin1(number)},
                                                 {QString::fromLatin1(date), QStringLiteral("2024-03-31 22:00:00")},
                                                 {QString::fromLatin1(amount), v}});
    };
    header("jxc_lsxsd", "XS1", "ls_xsrq", "ls_yfje", 300);
    header("jxc_xsthd", "XT1", "th_xsrq", "th_yfje", 20); // a positive return raises the slice
    // One day past the bound: taking it would raise the sales slice from 320 to 1319.
    db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje) values ('XS2', '2024-04-01', 999)"));
    entry(QStringLiteral("2024-03-05"), QStringLiteral("房租"), QStringLiteral("收入"), 50);
    entry(QStringLiteral("2024-03-05"), QStringLiteral("运费"), QStringLiteral("费用"), -30);
    // The profit of 350 deliberately disagrees with 800 - 500. Amount less profit gives 450 and
    // the stored cost gives 500, so the expected slice shows which formula is used.
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-03-02"), 800, 500, 350);
    const Period p = pieBounds({2024, 3, 2024, 3});
    // Slices come back through the same lines as the statement, with their amount in the all-time
    // column and captions without indent.
    const Lines income = read([&](const ReadBack &rb) { drawPie(db(), CurAdminName, PieKind::Income, p, rb); });
    EXPECT_EQ(income.order, (QStringList{"销售收入", "房租"}));
    EXPECT_DOUBLE_EQ(income.all("销售收入"), 320);
    EXPECT_DOUBLE_EQ(income.all("房租"), 50);
    // The second pie is drawn for the same operator, and the exact order below also shows that no
    // income slice is left over.
    const Lines expense = read([&](const ReadBack &rb) { drawPie(db(), CurAdminName, PieKind::Expense, p, rb); });
    EXPECT_EQ(expense.order, (QStringList{"销售成本", "运费"}));
    EXPECT_DOUBLE_EQ(expense.all("销售成本"), 450); // gl_zje − gl_lr, not gl_zcb
    EXPECT_DOUBLE_EQ(expense.all("运费"), 30);
}

TEST_F(StatementTest, MonthlyPointsSkipEmptyMonthsAndUnknownWarehouses)
{
    // January nets the sale against the return, 40 - 4 = 36.
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-01-05"), 100, 60, 40);
    saleRow(QStringLiteral("xt"), QStringLiteral("2024-01-20"), -10, -6, -4);
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-03-05"), 100, 60, 40);
    // The last argument is a warehouse code without a record. Its profit of 1000 would swamp
    // March's 40 if the row were counted.
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-03-06"), 100, 60, 1000, QStringLiteral("999999"));
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-05-06"), 100, 60, 7);
    entry(QStringLiteral("2024-02-05"), QStringLiteral("运费"), QStringLiteral("费用"), -30);
    entry(QStringLiteral("2024-02-25"), QStringLiteral("房租"), QStringLiteral("费用"), -12);
    entry(QStringLiteral("2024-03-25"), QStringLiteral("房租"), QStringLiteral("费用"), -99, false);
    // Both kinds deliver the month in js_rq and the amount in xslr, even when the amount is an
    // expense.
    const auto points = [&](MonthlyKind kind) {
        Params params;
        const QString sql = monthlyChartSql(kind, monthBounds({2024, 1, 2024, 4}), params);
        QStringList out;
        for (const Row &r : db().query(sql, params))
            out << r.text("js_rq") + QLatin1Char('=') + QString::number(r.num("xslr"));
        return out;
    };
    // February has no sales and gets no point, not a point of 0; May lies past the range.
    EXPECT_EQ(points(MonthlyKind::Profit), (QStringList{"2024-01=36", "2024-03=40"}));
    // Stored expenses of -30 and -12 become one positive point, while the unaudited 99 gives March
    // none.
    EXPECT_EQ(points(MonthlyKind::Expenses), QStringList{"2024-02=42"});
}

// Rows sit on both sides of each year boundary. A row wrongly taken would show as a point of its
// own, 2023-12=1 or 2025-01=8.
TEST_F(StatementTest, MonthlyProfitTakesTheMonthsToTheirLastSecondAndNoMore)
{
    saleRow(QStringLiteral("xs"), QStringLiteral("2023-12-31 23:59:59"), 100, 60, 1);
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-01-01"), 100, 60, 2);
    saleRow(QStringLiteral("xs"), QStringLiteral("2024-12-31 23:59:59"), 100, 60, 4);
    saleRow(QStringLiteral("xs"), QStringLiteral("2025-01-01 00:00:00"), 100, 60, 8);
    Params params;
    // The upper bound is just "2024-12". Compared as text with a full timestamp it would sort
    // before 31 December and drop that row, so the month part is what has to be compared.
    const QString sql = monthlyChartSql(MonthlyKind::Profit, monthBounds({2024, 1, 2024, 12}), params);
    QStringList points;
    for (const Row &r : db().query(sql, params))
        points << r.text("js_rq") + QLatin1Char('=') + QString::number(r.num("xslr"));
    EXPECT_EQ(points, (QStringList{"2024-01=2", "2024-12=4"}));
}

TEST_F(StatementTest, StatementLinesLeaveTheCartOfTheSameOperatorAlone)
{
    // A cart row lies in the same table and under the same operator name as the statement lines,
    // so the name alone cannot tell them apart.
    db().insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                                 {QStringLiteral("ts_sl"), 2},
                                                 {QStringLiteral("hy_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("a_name"), CurAdminName}});
    const Lines l = statement();
    // Eight is the bare statement with no kinds and no outsourcing; a ninth line would be the cart
    // row leaking in.
    EXPECT_EQ(l.order.size(), 8);
    // Another sign-in's lines under another name stay too.
    drawBalanceSheet(db(), QStringLiteral("other"), QStringLiteral("2024-03-15 23:59:59"), {});
    // Drawing again must spare both the cart row and the other operator's lines, and so must the
    // clearing that follows.
    statement();
    clearStatementLines(db(), CurAdminName);
    // The one row left is the cart's: the operator's own statement lines are gone.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf where a_name = ?"), {CurAdminName}), 1);
    // The other operator's balance sheet has eight lines, as there is no bank with a line of its
    // own.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf where a_name = 'other'")), 8);
}

} // namespace

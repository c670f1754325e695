// Printing preparation of stored documents: variables, debt figures, capitals, line queries,
// filler rows, print order, the log; and a shipped purchase receipt rendered to PDF and PNG.
#include "TestSupport.h"

#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DbAccess.h"
#include "platform/AppHome.h"
#include "platform/Report.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using report::Report;

namespace {

// The "-" argument sends the text to standard output, where it is read as UTF-8. If the tool is
// not installed or does not finish within 20 seconds, the result is empty or cut short, so the
// caller's text checks fail without a message about the tool itself.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Stores documents straight into the tables and checks what printing makes of them. The header
// goes through PrepareBillReport, which sets variables on a Report; the lines go through
// FillPrintLines, which returns a query that openLines() runs. Both depend on global settings, so
// SetUp gives these known values and TearDown clears them for the tests that follow.
class PrintPrepTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CurAdminName = QStringLiteral("admin");
        // The parameters are loaded first and the values below assigned afterwards, since loading
        // could replace them. The date is fixed to match the stored documents, so the tests do not
        // depend on the day they run.
        LoadSystemParams(db(), QDate(2024, 3, 8));
        CompanyName = QStringLiteral("星辰商贸有限公司");
        CompanyTele = QStringLiteral("0755-8888 6666");
        CompanyAddress = QStringLiteral("深圳市南山区科技园 8 号");
        CompanyContact = QStringLiteral("王经理");
        CompanyNote.clear();
        // "0" prints lines in the order they were entered, and "0" fixed rows adds no fillers.
        // Tests that need something else change these after SetUp.
        PrintLineOrder = QStringLiteral("0");
        SaleFixedLines = QStringLiteral("0");
        PurchaseFixedLines = QStringLiteral("0");
        // Classes 01 and 02 exist. Class 99 is left out on purpose, for the goods whose class
        // cannot be found.
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("01")},
                                                       {QStringLiteral("gc_name"), QStringLiteral("食品")}});
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("02")},
                                                       {QStringLiteral("gc_name"), QStringLiteral("日用")}});
        // The user and the supplier share the number 200001 but have different names, so a lookup
        // in the wrong table shows up in uName or ghsName.
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QStringLiteral("200001")},
                                                 {QStringLiteral("u_name"), QStringLiteral("李娜")}});
        // The quotes would break a statement put together from plain text, and the square brackets
        // look like a variable reference in a template. The name has to reach the print unchanged.
        db().insert(QStringLiteral("jxc_ghsxx"),
                    {{QStringLiteral("ghs_sn"), QStringLiteral("200001")},
                     {QStringLiteral("ghs_name"), QStringLiteral("O'Neil \"大地\" [食品] 供应站")},
                     {QStringLiteral("ghs_lxr"), QStringLiteral("赵六")},
                     {QStringLiteral("ghs_tele"), QStringLiteral("13800001111")}});
    }
    // Tests here change rights, print order and fixed rows in globals, which would otherwise carry
    // over into the next test.
    void TearDown() override
    {
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }

    // salePrice fills g_sj, the price at which transfers are valued. A cls without a row in
    // jxc_goodsclass gives goods that do not appear among the print lines.
    void goods(const QString &sn, const QString &name, const QString &cls, double salePrice = 0)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("gc_sn"), cls},
                                                  {QStringLiteral("dw_name"), QStringLiteral("箱")},
                                                  {QStringLiteral("gg_name"), QStringLiteral("500g×12")},
                                                  {QStringLiteral("g_sj"), salePrice}});
    }

    // due minus paid is what the receipt adds to the supplier's debt when mode is 1. A status
    // other than 0 also fills in the checker. The amounts are stored as given and are not worked
    // out from the lines.
    void receipt(const QString &no, int status, int mode, double due, double paid, const QString &note = {})
    {
        db().insert(QStringLiteral("jxc_jhd"),
                    {{QStringLiteral("j_sn"), no},
                     {QStringLiteral("ghs_sn"), QStringLiteral("200001")},
                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                     {QStringLiteral("u_sn"), QStringLiteral("200001")},
                     {QStringLiteral("j_jhrq"), QStringLiteral("2024-03-08")},
                     {QStringLiteral("j_yfje"), due},
                     {QStringLiteral("j_sfje"), paid},
                     {QStringLiteral("j_yhje"), 0},
                     {QStringLiteral("j_status"), status},
                     {QStringLiteral("j_jsfs"), mode},
                     {QStringLiteral("j_kmmc"), QStringLiteral("现金")},
                     {QStringLiteral("j_note"), note},
                     {QStringLiteral("a_name"), QStringLiteral("admin")},
                     {QStringLiteral("j_checker"), status ? QStringLiteral("admin") : QString()}});
    }

    // Price and taxed price are equal and the rate is 1, so both totals are simply qty × price: 6
    // at 79.9 gives 479.4. The header row is not touched.
    void receiptLine(const QString &no, const QString &goods, double qty, double price)
    {
        db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), no},
                                                 {QStringLiteral("g_sn"), goods},
                                                 {QStringLiteral("jh_sl"), qty},
                                                 {QStringLiteral("jh_dj"), price},
                                                 {QStringLiteral("jh_taxdj"), price},
                                                 {QStringLiteral("jh_dzl"), 1},
                                                 {QStringLiteral("jh_je"), qty * price},
                                                 {QStringLiteral("jh_zje"), qty * price}});
    }

    // Each line is one G1 at 10, so the header total equals the sum of the lines: 3 lines give 30.
    // With 0 lines only the header is stored. Callers store G1 themselves when they need its name.
    void sale(const QString &no, int lines)
    {
        db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), no},
                                                  {QStringLiteral("kh_sn"), QStringLiteral("100001")},
                                                  {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                  {QStringLiteral("u_sn"), QStringLiteral("200001")},
                                                  {QStringLiteral("ls_xsrq"), QStringLiteral("2024-03-08")},
                                                  {QStringLiteral("ls_yfje"), lines * 10.0},
                                                  {QStringLiteral("ls_sfje"), lines * 10.0}});
        for (int i = 0; i < lines; ++i)
            db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), no},
                                                       {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                       {QStringLiteral("ls_sl"), 1},
                                                       {QStringLiteral("ls_dj"), 10},
                                                       {QStringLiteral("ls_taxdj"), 10},
                                                       {QStringLiteral("ls_dzl"), 1},
                                                       {QStringLiteral("ls_je"), 10},
                                                       {QStringLiteral("ls_zje"), 10}});
    }

    // The supplier's running balance. It is stored separately from the receipts, so a test has to
    // choose a figure that already includes a posted receipt or does not yet include an open one.
    void supplierBalance(double b)
    {
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QStringLiteral("ghs")},
                                                  {QStringLiteral("k_ghskh"), QStringLiteral("200001")},
                                                  {QStringLiteral("k_rq"), QStringLiteral("2024-03-08 10:00:00")},
                                                  {QStringLiteral("k_ljje"), b}});
    }

    // A kind without lines gives an empty query, which is answered with no rows instead of being
    // sent to the database. Each call also writes a log entry, which the print order test counts.
    Rows openLines(const QString &no, const QString &prefix)
    {
        const PrintLinesQuery q = FillPrintLines(no, prefix);
        return q.isEmpty() ? Rows{} : db().query(q.sql, q.params);
    }
};

// khqk is the debt before the receipt and ljqkje the debt including it, both as the text that is
// printed.
struct DebtCase {
    int status, mode;
    double balance;
    const char *khqk, *ljqkje;
};
class ReceiptDebtTest : public PrintPrepTest, public ::testing::WithParamInterface<DebtCase> {};

// The receipt leaves 300 - 100 = 200 unpaid. With mode 1 and status 1 the balance of 1000 already
// holds that amount, so the debt before is 1000 - 200 = 800. With status 0 the balance of 800 does
// not hold it yet, so the debt including it is 800 + 200 = 1000. With mode 0 the receipt leaves
// the debt alone and both figures equal the balance.
TEST_P(ReceiptDebtTest, DebtBeforeAndIncludingTheReceipt)
{
    receipt(QStringLiteral("CJ20240308001"), GetParam().status, GetParam().mode, 300, 100);
    supplierBalance(GetParam().balance);
    Report r;
    PrepareBillReport(r, QStringLiteral("CJ20240308001"), QStringLiteral("cgjh"));
    EXPECT_EQ(r.variable(QStringLiteral("khqk")), QString::fromLatin1(GetParam().khqk));
    EXPECT_EQ(r.variable(QStringLiteral("ljqkje")), QString::fromLatin1(GetParam().ljqkje));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReceiptDebtTest,
    ::testing::Values(DebtCase{1, 1, 1000, "800", "1000"}, DebtCase{0, 1, 800, "800", "1000"},
                      DebtCase{1, 0, 1000, "1000", "1000"}, DebtCase{0, 0, 650, "650", "650"}),
    [](const auto &info) {
        // The name is built from status and mode alone, so a second case with the same pair would
        // clash with an existing test name.
        return caseName({"status", casePart(info.param.status), "mode", casePart(info.param.mode)});
    });

TEST_F(PrintPrepTest, ReceiptVariablesAreTheStoredTextsAndReplaceTheTemplatesOwn)
{
    receipt(QStringLiteral("CJ20240308001"), 1, 1, 1250.5, 1000, QStringLiteral("王's 备注 [comName] \"急\""));
    Report r;
    report::ReportTemplate t;
    // A variable the template brings along. A purchase receipt drops it, while the stock kinds
    // tested further down keep theirs.
    t.variables << report::ReportVariable{QStringLiteral("ownVar"), QStringLiteral("x")};
    r.setTemplate(t);
    PrepareBillReport(r, QStringLiteral("CJ20240308001"), QStringLiteral("cgjh"));
    EXPECT_FALSE(r.hasVariable(QStringLiteral("ownVar")));
    EXPECT_EQ(r.variable(QStringLiteral("comName")), QStringLiteral("星辰商贸有限公司"));
    EXPECT_EQ(r.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
    EXPECT_EQ(r.variable(QStringLiteral("uName")), QStringLiteral("李娜"));
    EXPECT_EQ(r.variable(QStringLiteral("jhDate")), QStringLiteral("2024-03-08"));
    // The amount is the stored number as text, without padding to two decimals.
    EXPECT_EQ(r.variable(QStringLiteral("xxyf")), QStringLiteral("1250.5"));
    EXPECT_EQ(r.variable(QStringLiteral("xxsf")), QStringLiteral("1000"));
    // An amount with jiao ends there, while a whole amount such as the 1000 below closes with 整.
    EXPECT_EQ(r.variable(QStringLiteral("yf")), QStringLiteral("壹仟贰佰伍拾元伍角"));
    EXPECT_EQ(r.variable(QStringLiteral("sf")), QStringLiteral("壹仟元整"));
    // The bracketed name inside the note stays as typed and is not replaced by the company name.
    EXPECT_EQ(r.variable(QStringLiteral("Note")), QStringLiteral("王's 备注 [comName] \"急\""));
    EXPECT_EQ(r.variable(QStringLiteral("ghsName")), QStringLiteral("O'Neil \"大地\" [食品] 供应站"));
    EXPECT_EQ(r.variable(QStringLiteral("Kmmc")), QStringLiteral("现金"));

    // A deleted document: every header variable empty, the capitals of nothing.
    PrepareBillReport(r, QStringLiteral("CJ-NONE"), QStringLiteral("cgjh"));
    // The same report is used again, so these checks also show that values of the previous
    // document do not linger when the number is not found.
    EXPECT_EQ(r.variable(QStringLiteral("ckName")), QString());
    EXPECT_EQ(r.variable(QStringLiteral("ghsName")), QString());
    EXPECT_EQ(r.variable(QStringLiteral("khqk")), QStringLiteral("0"));
    EXPECT_EQ(r.variable(QStringLiteral("yf")), AmountToCapital(QString()));
    // An unknown kind sets nothing.
    Report other;
    // A fresh report is needed here, because the first one still holds variables from the calls
    // above.
    PrepareBillReport(other, QStringLiteral("CJ20240308001"), QStringLiteral("abcd"));
    EXPECT_TRUE(other.variableNames().isEmpty());
}

TEST_F(PrintPrepTest, ReturnsPrintTheirNegatedAmountsAsPositiveCapitals)
{
    db().insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), QStringLiteral("XT001")},
                                              {QStringLiteral("kh_sn"), QStringLiteral("100001")},
                                              {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                              {QStringLiteral("u_sn"), QStringLiteral("200001")},
                                              {QStringLiteral("th_yfje"), -50},
                                              {QStringLiteral("th_sfje"), -12.5}});
    db().insert(QStringLiteral("jxc_thd"), {{QStringLiteral("gl_djh"), QStringLiteral("CT001")},
                                            {QStringLiteral("ghs_sn"), QStringLiteral("200001")},
                                            {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                            {QStringLiteral("u_sn"), QStringLiteral("200001")},
                                            {QStringLiteral("th_yfje"), -300},
                                            {QStringLiteral("th_sfje"), -300}});
    Report r;
    PrepareBillReport(r, QStringLiteral("XT001"), QStringLiteral("xsth"));
    EXPECT_EQ(r.variable(QStringLiteral("yf")), QStringLiteral("伍拾元整"));
    EXPECT_EQ(r.variable(QStringLiteral("sf")), QStringLiteral("壹拾贰元伍角"));
    // The return row names no member, so the text for a customer without a card takes the place of
    // a name.
    EXPECT_EQ(r.variable(QStringLiteral("hyname")), QStringLiteral("无卡客户"));
    PrepareBillReport(r, QStringLiteral("CT001"), QStringLiteral("cgth"));
    EXPECT_EQ(r.variable(QStringLiteral("yf")), QStringLiteral("叁佰元整"));
    EXPECT_EQ(r.variable(QStringLiteral("ghsLxr")), QStringLiteral("赵六"));
    // The report held hyname from the customer return just before. Its absence shows that the
    // supplier return starts from a cleared set of variables.
    EXPECT_FALSE(r.hasVariable(QStringLiteral("hyname")));
}

// yf2 is the total of the sale's lines in capitals, here 3 × 10 = 30.
TEST_F(PrintPrepTest, SaleLineTotalInCapitalsAndASaleWithoutLines)
{
    goods(QStringLiteral("G1"), QStringLiteral("矿泉水"), QStringLiteral("01"));
    sale(QStringLiteral("XS001"), 3);
    sale(QStringLiteral("XS002"), 0);
    Report r;
    PrepareBillReport(r, QStringLiteral("XS001"), QStringLiteral("spxs"));
    EXPECT_EQ(r.variable(QStringLiteral("yf2")), QStringLiteral("叁拾元整"));
    // The sale has no member, and a member number of zeros is printed for it.
    EXPECT_EQ(r.variable(QStringLiteral("hybh")), QStringLiteral("0000"));
    PrepareBillReport(r, QStringLiteral("XS002"), QStringLiteral("spxs"));
    // Without lines the total is the text ".00", not an empty one. The expected value runs that
    // text through the same function, so it follows any change in how zero is written.
    EXPECT_EQ(r.variable(QStringLiteral("yf2")), AmountToCapital(QStringLiteral(".00")));
}

TEST_F(PrintPrepTest, StockKindsKeepTheTemplatesVariablesAndValueTransfersAtTodaysSalePrice)
{
    // The sale price of 2.5 differs from the 9 stored in the transfer line below, so the result
    // tells which of the two was used.
    goods(QStringLiteral("G1"), QStringLiteral("矿泉水"), QStringLiteral("01"), 2.5);
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号仓")}});
    db().insert(QStringLiteral("jxc_kcdbd"), {{QStringLiteral("gl_djh"), QStringLiteral("DB001")},
                                              {QStringLiteral("ck_out"), QStringLiteral("100001")},
                                              {QStringLiteral("ck_in"), QStringLiteral("100002")},
                                              {QStringLiteral("u_sn"), QStringLiteral("200001")},
                                              {QStringLiteral("db_dbrq"), QStringLiteral("2024-03-09")}});
    // The stored total is 4 × 9 = 36, the value at the price of the transfer day.
    db().insert(QStringLiteral("jxc_dbsp"), {{QStringLiteral("gl_djh"), QStringLiteral("DB001")},
                                             {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                             {QStringLiteral("db_sl"), 4},
                                             {QStringLiteral("db_sj"), 9},
                                             {QStringLiteral("db_zje"), 36}});
    Report r;
    report::ReportTemplate t;
    // Two variables with different fates: ownVar is unknown to the transfer and must survive,
    // while ckIn is one the transfer sets and must lose its old value.
    t.variables << report::ReportVariable{QStringLiteral("ownVar"), QStringLiteral("x")}
                << report::ReportVariable{QStringLiteral("ckIn"), QStringLiteral("old")};
    r.setTemplate(t);
    PrepareBillReport(r, QStringLiteral("DB001"), QStringLiteral("kcdb"));
    EXPECT_EQ(r.variable(QStringLiteral("ownVar")), QStringLiteral("x"));
    EXPECT_EQ(r.variable(QStringLiteral("ckIn")), QStringLiteral("二号仓"));
    EXPECT_EQ(r.variable(QStringLiteral("ckOut")), QStringLiteral("主仓库"));
    EXPECT_EQ(r.variable(QStringLiteral("yf")), QStringLiteral("壹拾元整")); // 4 × 2.5, not the stored 36
    // The line query has to value goods at the same price as the header capitals, or the printed
    // lines would not add up to the printed total.
    const Rows lines = openLines(QStringLiteral("DB001"), QStringLiteral("DB"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().text(QStringLiteral("zje")), QStringLiteral("10"));
    EXPECT_EQ(r.variable(QStringLiteral("comName")), QStringLiteral("星辰商贸有限公司"));

    // Split with two header rows under one number: the later row.
    goods(QStringLiteral("G2"), QStringLiteral("礼盒"), QStringLiteral("01"));
    // Both rows share the number CF001 and differ in quantity alone. The second one counts: 3
    // pieces at 2.5 make 7.5.
    for (double qty : {1.0, 3.0})
        db().insert(QStringLiteral("jxc_cfd"), {{QStringLiteral("gl_djh"), QStringLiteral("CF001")},
                                                {QStringLiteral("g_sn"), QStringLiteral("G2")},
                                                {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("u_sn"), QStringLiteral("200001")},
                                                {QStringLiteral("cf_cbj"), 2.5},
                                                {QStringLiteral("cf_sl"), qty}});
    PrepareBillReport(r, QStringLiteral("CF001"), QStringLiteral("spcf"));
    EXPECT_EQ(r.variable(QStringLiteral("cfSl")), QStringLiteral("3"));
    EXPECT_EQ(r.variable(QStringLiteral("cfZje")), QStringLiteral("7.5"));
    // ownVar is still there after a second stock document on the same report.
    EXPECT_EQ(r.variable(QStringLiteral("ownVar")), QStringLiteral("x"));

    // Customer goods on loan: "HH" returns, anything else lends.
    db().insert(QStringLiteral("jxc_khxx"), {{QStringLiteral("kh_sn"), QStringLiteral("300001")},
                                             {QStringLiteral("kh_name"), QStringLiteral("华联超市")}});
    // The two rows are alike except for the number, so the different djName can come only from its
    // first letters.
    for (const char *no : {"HH001", "JH001"})
        db().insert(QStringLiteral("jxc_khjh"), {{QStringLiteral("gl_djh"), QString::fromLatin1(no)},
                                                 {QStringLiteral("kh_sn"), QStringLiteral("300001")},
                                                 {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("u_sn"), QStringLiteral("200001")}});
    PrepareBillReport(r, QStringLiteral("HH001"), QStringLiteral("khjh"));
    EXPECT_EQ(r.variable(QStringLiteral("djName")), QStringLiteral("还货"));
    EXPECT_EQ(r.variable(QStringLiteral("khName")), QStringLiteral("华联超市"));
    // Loans to customers are not among the kinds that keep the template's variables, so ownVar is
    // gone after this call.
    EXPECT_FALSE(r.hasVariable(QStringLiteral("ownVar")));
    PrepareBillReport(r, QStringLiteral("JH001"), QStringLiteral("khjh"));
    EXPECT_EQ(r.variable(QStringLiteral("djName")), QStringLiteral("借货"));
}

// Stored lines and the rows expected once they are filled up to a multiple of 10.
struct FillCase {
    int lines;
    int rows;
};
class FillLinesTest : public PrintPrepTest, public ::testing::WithParamInterface<FillCase> {};

// 23 lines grow to 30 rows with 7 fillers. 20 already is a multiple and stays at 20, 1 grows to
// 10, and a sale without lines stays empty instead of getting a blank page of 10.
TEST_P(FillLinesTest, SaleFilledToTheNextMultipleOfTheFixedRows)
{
    goods(QStringLiteral("G1"), QStringLiteral("矿泉水"), QStringLiteral("01"));
    sale(QStringLiteral("XS001"), GetParam().lines);
    // Read when the lines are filled, so it has to be set before openLines() is called.
    SaleFixedLines = QStringLiteral("10");
    const Rows rows = openLines(QStringLiteral("XS001"), QStringLiteral("XS"));
    ASSERT_EQ(rows.size(), GetParam().rows);
    int empty = 0;
    // Fillers are told apart by their empty goods name; the real lines carry the name stored
    // above.
    for (const Row &r : rows)
        empty += r.text(QStringLiteral("g_name")).isEmpty();
    EXPECT_EQ(empty, GetParam().rows - GetParam().lines);
    if (!rows.isEmpty()) // the real lines come first, fillers last
        EXPECT_EQ(rows.first().text(QStringLiteral("g_name")), QStringLiteral("矿泉水"));
    // Filling twice gives the same rows, and the operator's cart at the front desk stays whole.
    EXPECT_EQ(openLines(QStringLiteral("XS001"), QStringLiteral("XS")).size(), GetParam().rows);
    // The cart row belongs to the same operator who prints, so the operator name alone cannot tell
    // it from print data. It must neither add to the rows nor be removed by the filling.
    db().insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                 {QStringLiteral("ts_sl"), 2},
                                                 {QStringLiteral("a_name"), CurAdminName}});
    EXPECT_EQ(openLines(QStringLiteral("XS001"), QStringLiteral("XS")).size(), GetParam().rows);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf where g_sn = 'G1'")), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, FillLinesTest,
                         ::testing::Values(FillCase{23, 30}, FillCase{20, 20}, FillCase{0, 0}, FillCase{1, 10}),
                         [](const auto &info) {
                             return caseName({casePart(info.param.lines), "lines"});
                         });

// Five lines are stored and three can print. X1 drops out because its class 99 does not exist, and
// the last line because it has no goods number.
TEST_F(PrintPrepTest, LinesFollowThePrintOrderAndLeaveOutWhatCannotPrint)
{
    goods(QStringLiteral("B1"), QStringLiteral("牙刷"), QStringLiteral("02"));
    goods(QStringLiteral("A1"), QStringLiteral("面包"), QStringLiteral("01"));
    goods(QStringLiteral("C1"), QStringLiteral("饼干"), QStringLiteral("01"));
    goods(QStringLiteral("X1"), QStringLiteral("无类别"), QStringLiteral("99"));
    receipt(QStringLiteral("CJ001"), 0, 1, 0, 0);
    // The entry order differs from the order by number and from the order by class, so each
    // setting gives a list of its own.
    for (const char *g : {"B1", "C1", "A1", "X1"})
        receiptLine(QStringLiteral("CJ001"), QString::fromLatin1(g), 1, 1);
    receiptLine(QStringLiteral("CJ001"), QString(), 1, 1); // a line without goods
    // The helper runs the whole preparation again at each call, so it picks up the settings
    // changed between the checks.
    auto names = [&] {
        QStringList out;
        for (const Row &r : openLines(QStringLiteral("CJ001"), QStringLiteral("CJ")))
            out << r.text(QStringLiteral("g_sn"));
        return out.join(QLatin1Char(','));
    };
    PrintLineOrder = QStringLiteral("0");
    EXPECT_EQ(names(), QStringLiteral("B1,C1,A1"));
    // "1" sorts by goods number.
    PrintLineOrder = QStringLiteral("1");
    EXPECT_EQ(names(), QStringLiteral("A1,B1,C1"));
    // "3" groups by class: C1 and A1 of class 01 come before B1 of class 02, although B1 was
    // entered first.
    PrintLineOrder = QStringLiteral("3");
    EXPECT_EQ(names(), QStringLiteral("C1,A1,B1"));
    // Three printable lines are filled to four rows. The filler has an empty number, hence the
    // comma at the end. The two lines left out do not count towards the four, and the filler stays
    // last although the list is sorted.
    PurchaseFixedLines = QStringLiteral("4");
    EXPECT_EQ(names(), QStringLiteral("C1,A1,B1,"));

    // Every call logs the print once; the exchange kind has no lines.
    const int before = int(db().number(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                                       {QStringLiteral("打印采购进货单")}));
    // names() ran four times above, and each run left one entry.
    EXPECT_EQ(before, 4);
    // The exchange gives no query but is logged all the same, so FillPrintLines has to be called
    // for this kind too.
    EXPECT_TRUE(FillPrintLines(QStringLiteral("XH001"), QStringLiteral("XH")).isEmpty());
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("打印商品换货单"));
}

// Template and print style are chosen from the first two letters of the document number, together
// with the user's rights and the sale settings.
TEST_F(PrintPrepTest, StoredBillTemplatesFollowRightsAndSettings)
{
    // Without the right to see costs, the loss and split documents get their own templates, the
    // ones ending in 2.
    RightSeeCost = false;
    EXPECT_EQ(StoredBillPrintFor(QStringLiteral("BS0001")).templateFile, QStringLiteral("bsby2.fr3"));
    EXPECT_EQ(StoredBillPrintFor(QStringLiteral("CF0001")).templateFile, QStringLiteral("cfd2.fr3"));
    RightSeeCost = true;
    EXPECT_EQ(StoredBillPrintFor(QStringLiteral("KB0001")).templateFile, QStringLiteral("kbd.fr3"));
    // Returned loans use khjh, the same kind PrepareBillReport takes for HH and JH numbers.
    EXPECT_EQ(StoredBillPrintFor(QStringLiteral("HH0001")).prefix, QStringLiteral("khjh"));
    // The sale template is not fixed but comes from this setting, so the file name below is simply
    // the value given here.
    SaleBillReport = QStringLiteral("spxs4.fr3");
    ChooseSalePrintStyle = QStringLiteral("1");
    const auto xs = StoredBillPrintFor(QStringLiteral("XS0001"));
    EXPECT_EQ(xs.templateFile, QStringLiteral("spxs4.fr3"));
    EXPECT_EQ(xs.styleFamily, QStringLiteral("spxs"));
    // An unknown prefix gives an empty file name, which callers can test for before loading a
    // template.
    EXPECT_TRUE(StoredBillPrintFor(QStringLiteral("ZZ0001")).templateFile.isEmpty());
}

// Goes the whole way from stored rows to paper: template, lines, header variables, PDF, then the
// text and an image made from that PDF. It needs the tools pdftotext and pdftoppm on the machine.
TEST_F(PrintPrepTest, TheShippedPurchaseReceiptRendersCleanlyToPdfAndPng)
{
    // The shipped templates, as the installation puts them in the home's report/ folder.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // The target folder must exist already, because QFile::copy does not create it. The copy also
    // does not overwrite, so a file already in place stays as it is.
    for (const QString &f : QDir(sourcePath(QStringLiteral("resources/report"))).entryList({QStringLiteral("*.json")}))
        QFile::copy(sourcePath(QStringLiteral("resources/report/")) + f, AppHome::path(QStringLiteral("report/")) + f);

    goods(QStringLiteral("6901234567892"), QStringLiteral("五常稻花香大米（真空包装）"), QStringLiteral("01"));
    goods(QStringLiteral("6900000000011"), QStringLiteral("金龙鱼食用调和油"), QStringLiteral("01"));
    goods(QStringLiteral("6900000000028"), QStringLiteral("农夫山泉天然饮用水 550ml"), QStringLiteral("01"));
    // A name much longer than the others, as a load for the goods column.
    goods(QStringLiteral("6900000000035"), QStringLiteral("特级东北五常有机稻花香大米十公斤装家庭实惠礼盒"),
          QStringLiteral("01"));
    receipt(QStringLiteral("CJ20240308001"), 1, 1, 1268.5, 1000, QStringLiteral("月底前结清余款"));
    receiptLine(QStringLiteral("CJ20240308001"), QStringLiteral("6901234567892"), 10, 58);
    receiptLine(QStringLiteral("CJ20240308001"), QStringLiteral("6900000000011"), 6, 79.9);
    receiptLine(QStringLiteral("CJ20240308001"), QStringLiteral("6900000000028"), 24, 1.5);
    receiptLine(QStringLiteral("CJ20240308001"), QStringLiteral("6900000000035"), 2, 93.55);
    // The receipt is posted with 1268.5 - 1000 = 268.5 unpaid, and the balance includes it. The
    // debt before the receipt is therefore 2000.
    supplierBalance(2268.5);

    // The query object belongs to the data module and is shared, so this test opens it and closes
    // it again but does not delete it.
    SharedQuery *lines = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    Report r;
    // The template is loaded before the variables are prepared, since preparing a purchase receipt
    // replaces the variables the template brought. Without a template there is nothing to render,
    // so the test stops here on failure.
    ASSERT_TRUE(r.loadFromFile(QStringLiteral("cgjh.fr3")));
    const PrintLinesQuery q = FillPrintLines(QStringLiteral("CJ20240308001"), QStringLiteral("CJ"));
    // The lines are opened and bound before the export, which takes its rows from this query.
    OpenQuery(lines, q.sql, q.params);
    BindReportQuery(r, lines);
    PrepareBillReport(r, QStringLiteral("CJ20240308001"), QStringLiteral("cgjh"));
    const QString pdf = buildPath(QStringLiteral("receipt.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));
    // Closed only after the export has read the rows.
    lines->close();

    const QString txt = pdfText(pdf);
    EXPECT_TRUE(txt.contains(QStringLiteral("采购进货单"))) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QStringLiteral("CJ20240308001")));
    EXPECT_TRUE(txt.contains(QStringLiteral("O'Neil \"大地\" [食品] 供应站")));
    // The template prints two decimals, although the stored amount has one.
    EXPECT_TRUE(txt.contains(QStringLiteral("1268.50")));
    EXPECT_TRUE(txt.contains(QStringLiteral("壹仟贰佰陆拾捌元伍角")));
    // Four lines fit on a single page, so the footer must give page 1 of 1.
    EXPECT_TRUE(txt.contains(QStringLiteral("第1页 共1页")));

    // An image left by an earlier run would satisfy the last check even if nothing was drawn this
    // time.
    QFile::remove(buildPath(QStringLiteral("receipt.png")));
    QProcess p;
    // With -singlefile the tool adds just .png to the given name and no page number, which gives
    // the receipt.png checked below.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-singlefile"), pdf, buildPath(QStringLiteral("receipt"))});
    // This says that the tool ended in time, not that it succeeded, so the file itself is checked
    // as well.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QFile::exists(buildPath(QStringLiteral("receipt.png"))));
}

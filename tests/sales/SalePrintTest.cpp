// The shipped sale templates against what the slip hands them: every placeholder is a
// variable the window sets (for the slip being keyed and for a saved slip) or a column of
// the printed lines, every field a column of its dataset; and the pending list prints.
#include "SalesFixture.h"

#include "common/DocumentKind.h"
#include "common/PrintPrep.h"
#include "frame/ListPrint.h"
#include "platform/ReportTemplate.h"
#include "sales/SalePrint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace sales;

namespace {

// Loads a template, collects the bracketed names and dataset fields it uses, and checks them
// against two sources: variables set on a report::Report and the column names of the printed-lines
// query. The fixture class supplies a saved slip and those columns. The slip has to be saved
// before its columns are read, because the names are taken from the first row the query returns.
struct TemplateUse {
    QStringList placeholders; // [name] in texts, without Page, TotalPages, Line, Date, Time
    QStringList fields;       // fields of data objects
};

// A template that fails to load records a failure and yields empty lists; EXPECT is used because
// gtest's ASSERT macros can't return from a function with a result. Callers must therefore not
// take empty lists as success. Repeated names are kept, so a missing one may be reported more than
// once.
TemplateUse usesOf(const QString &file)
{
    QString error;
    const auto t = report::ReportTemplate::load(sourcePath(QStringLiteral("resources/report/")) + file, &error);
    EXPECT_TRUE(t) << error.toStdString();
    TemplateUse use;
    if (!t)
        return use;
    static const QStringList builtIn{QStringLiteral("Page"), QStringLiteral("TotalPages"), QStringLiteral("Line"),
                                     QStringLiteral("Date"), QStringLiteral("Time")};
    // Captures the shortest run between brackets: "[xxyf] / [Page]" gives xxyf and Page, and Page
    // is then dropped as built in. That comparison is case-sensitive, and an empty "[]" doesn't
    // match.
    static const QRegularExpression placeholder(QStringLiteral("\\[([^\\]]+)\\]"));
    for (const auto &band : t->bands)
        for (const auto &o : band.objects) {
            if (o.kind == report::ObjectKind::Field)
                use.fields << o.field;
            for (auto it = placeholder.globalMatch(o.text); it.hasNext();) {
                const QString name = it.next().captured(1);
                if (!builtIn.contains(name))
                    use.placeholders << name;
            }
        }
    return use;
}

class SalePrintTest : public SalesTest {
protected:
    // A saved slip of two lines, its number.
    QString savedSlip()
    {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 2, 10, 6);
        key(n, QStringLiteral("10000002"), 3, 4, 2.5);
        // The lines come to 2 × 10 + 3 × 4 = 32, so receiving 32 leaves no difference to settle.
        return saveSlip(db(), header(n, 32), settings()).number;
    }
    // A number without lines gives an empty list, which makes every field check against it fail.
    QStringList linesColumns(const QString &number)
    {
        const PrintLinesQuery q = FillPrintLines(db(), number, QStringLiteral("XS"));
        const Rows rows = db().query(q.sql, q.params);
        return rows.isEmpty() ? QStringList() : rows.first().columnNames();
    }
};

bool coveredBy(const QString &name, const report::Report &rep, const QStringList &columns)
{
    // Column names match in any case, while the variable name is passed on exactly as the template
    // spells it.
    return rep.hasVariable(name) || columns.contains(name, Qt::CaseInsensitive);
}

} // namespace

class SaleTemplateTest : public SalePrintTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(SaleTemplateTest, EveryPlaceholderAndFieldIsHandedToTheTemplate)
{
    const TemplateUse use = usesOf(QString::fromLatin1(GetParam()) + QStringLiteral(".json"));
    // Without this stop, a template that didn't load would run both loops zero times and add no
    // check.
    ASSERT_FALSE(use.fields.isEmpty());
    const QString n = savedSlip();
    const QStringList columns = linesColumns(n);

    // Each mode gets its own Report, so a variable set on one path can't hide its absence on the
    // other.
    report::Report keyed; // the slip being keyed (mode "1")
    EntryPrintValues v;
    v.number = n;
    v.customerSn = QStringLiteral("200001");
    v.warehouse = QStringLiteral("主仓库");
    v.date = today();
    v.due = 32;
    v.received = 32;
    setEntryVariables(db(), keyed, v);
    report::Report stored; // a saved slip (mode "2")
    PrepareBillReport(db(), stored, n, QStringLiteral("spxs"));

    for (const QString &name : use.placeholders) {
        EXPECT_TRUE(coveredBy(name, keyed, columns)) << "keyed slip: " << name.toStdString();
        EXPECT_TRUE(coveredBy(name, stored, columns)) << "saved slip: " << name.toStdString();
    }
    for (const QString &field : use.fields)
        EXPECT_TRUE(columns.contains(field, Qt::CaseInsensitive)) << field.toStdString();
}

// The parameter serves as both the template's base name and the test's suffix, so it has to stay
// within the letters and digits gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Shipped, SaleTemplateTest, ::testing::Values("spxs", "spxs2", "spxs4"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(SalePrintTest, TheKeyedSlipsFiguresAndCapitals)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 10);
    EntryPrintValues v;
    v.number = n;
    v.customerSn = QStringLiteral("200001");
    // Due 100 less received 90 gives the 10.00 expected in xxyh. The capitals spell the same two
    // amounts, 100 and 90.
    v.due = 100;
    v.received = 90;
    report::Report rep;
    setEntryVariables(db(), rep, v);
    EXPECT_EQ(rep.variable(QStringLiteral("hyname")), QStringLiteral("张三"));
    EXPECT_EQ(rep.variable(QStringLiteral("xxyh")), QStringLiteral("10.00"));
    EXPECT_EQ(rep.variable(QStringLiteral("xxyf")), QStringLiteral("100.00"));
    EXPECT_EQ(rep.variable(QStringLiteral("xxsf")), QStringLiteral("90.00"));
    EXPECT_EQ(rep.variable(QStringLiteral("yf")), QStringLiteral("壹佰元整"));
    EXPECT_EQ(rep.variable(QStringLiteral("yf2")), QStringLiteral("壹佰元整"));
    EXPECT_EQ(rep.variable(QStringLiteral("sf")), QStringLiteral("玖拾元整"));
    EXPECT_EQ(rep.variable(QStringLiteral("khqk")), QStringLiteral("0"));
    v.settlement = 1; // the rest goes on account: no discount
    // The same Report is filled again, so this also shows that a second call replaces the earlier
    // 10.00.
    setEntryVariables(db(), rep, v);
    EXPECT_EQ(rep.variable(QStringLiteral("xxyh")), QStringLiteral("0"));
}

TEST_F(SalePrintTest, ThePendingListPrintsTheListedSlips)
{
    // QFile::copy neither creates folders nor overwrites a file, so the folder comes first and the
    // target must not exist yet.
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/spxsdsh.json")),
                            homePath() + QStringLiteral("/report/spxsdsh.json")));
    const TemplateUse use = usesOf(QStringLiteral("spxsdsh.json"));
    savedSlip();
    savedSlip();
    Params p;
    const Rows listed = db().query(documents::pendingListSql(SalesSlipKind(), {}, p), p);
    // Also guards the first() call below, which needs a row.
    ASSERT_EQ(listed.size(), 2);
    for (const QString &field : use.fields)
        EXPECT_TRUE(listed.first().has(field)) << field.toStdString();
    // As the pending tab prints it: the kind's list template, the list under its base name.
    report::Report rep;
    ASSERT_TRUE(rep.loadFromFile(SalesSlipKind().listTemplate));
    rep.setDataset(QStringLiteral("spxsdsh"), ToReportDataset(listed));
    // Has to run before the placeholder loop, which accepts variables only and not list columns.
    ListKit::setCompanyVariables(rep);
    for (const QString &name : use.placeholders)
        EXPECT_TRUE(rep.hasVariable(name)) << name.toStdString();
    EXPECT_TRUE(rep.exportPdf(homePath() + QStringLiteral("/spxsdsh.pdf")));
}

// Printing of list windows through the report engine.
#include "frame/ListPrint.h"

#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "platform/Report.h"

#include <QDate>

namespace ListKit {

// Turns rows into a report's dataset, fills in the company details and shows the preview. Each
// printList checks that the grid has rows, has prepareListReport set the template, variables and
// dataset, and then opens the preview. A template comes either from a file, which may fail to
// load, or ready made, for instance from simpleListTemplate.
report::ReportDataset datasetOfRows(const Rows &rows)
{
    report::ReportDataset data;
    // Names come from the first row alone and values are matched to them by position, so all rows
    // must have the same columns in the same order. Without rows there are no column names either.
    if (!rows.isEmpty())
        data.columns = rows.first().columnNames();
    for (const Row &r : rows) {
        QStringList values;
        for (int i = 0; i < r.columnCount(); ++i)
            values << r.text(i);
        data.rows << values;
    }
    return data;
}

void setCompanyVariables(report::Report &report)
{
    report.setVariable(QStringLiteral("comName"), CompanyName);
    report.setVariable(QStringLiteral("comTele"), CompanyTele);
    report.setVariable(QStringLiteral("comLxr"), CompanyContact);
    report.setVariable(QStringLiteral("comNote"), CompanyNote);
    report.setVariable(QStringLiteral("comAddress"), CompanyAddress);
}

namespace {
report::ReportDataset datasetOf(const ListGrid &grid) { return datasetOfRows(grid.visibleRows()); }
} // namespace

bool prepareListReport(report::Report &report, const ListGrid &grid, const QString &templateName)
{
    // On failure the report gets neither variables nor data, and the caller decides what to tell
    // the operator.
    if (!report.loadFromFile(templateName))
        return false;
    setCompanyVariables(report);
    report.setDataset(report::kLinesDataset, datasetOf(grid));
    return true;
}

void prepareListReport(report::Report &report, const ListGrid &grid, const report::ReportTemplate &t)
{
    report.setTemplate(t);
    setCompanyVariables(report);
    report.setDataset(report::kLinesDataset, datasetOf(grid));
}

report::ReportTemplate simpleListTemplate(const QString &title, const QStringList &headings, const QStringList &fields,
                                          const QVector<double> &widths)
{
    using namespace report;
    // The code below relies on this template having the title, page header and master data bands,
    // as it uses each of them unchecked.
    ReportTemplate t = ReportTemplate::emptyA4();
    t.title = title;
    ReportBand *head = t.band(BandKind::Title);
    head->height = 18;
    ReportObject caption;
    caption.text = title;
    caption.x = 0;
    caption.y = 0;
    caption.w = t.contentWidth();
    caption.h = 8;
    caption.fontSize = 14;
    caption.bold = true;
    caption.align = Align::Center;
    head->objects << caption;
    ReportObject date;
    // The date is fixed as text when the template is built, so a template kept for later still
    // prints that day.
    date.text = QStringLiteral("报表日期：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    date.y = 11;
    date.w = 80;
    head->objects << date;

    ReportBand *columns = t.band(BandKind::PageHeader);
    columns->height = 7;
    ReportBand *lines = t.band(BandKind::MasterData);
    lines->height = 6;
    double x = 0;
    for (int i = 0; i < headings.size(); ++i) {
        // With widths 20 and 40 and three headings, the columns start at 0, 20 and 60, and the
        // third takes the default 30 and ends at 90. The sum is not compared with contentWidth(),
        // so the caller must choose widths that fit.
        const double w = widths.value(i, 30);
        ReportObject h;
        h.text = headings.at(i);
        h.x = x;
        h.w = w;
        h.h = 7;
        h.bold = true;
        h.frame = QStringLiteral("ltrb");
        columns->objects << h;
        ReportObject f;
        f.kind = ObjectKind::Field;
        // The headings set the number of columns: a missing field name becomes an empty one, and
        // surplus names are ignored.
        f.field = fields.value(i);
        f.x = x;
        f.w = w;
        f.h = 6;
        f.frame = QStringLiteral("lrb");
        lines->objects << f;
        x += w;
    }
    return t;
}

void printList(const ListGrid &grid, const QString &templateName, QWidget *parent)
{
    printList(grid, templateName, QString(), {}, parent);
}

void printList(const ListGrid &grid, const QString &templateName, const QString &datasetName,
               const QVector<report::ReportVariable> &variables, QWidget *parent)
{
    if (grid.visibleRowCount() == 0)
        return;
    report::Report report;
    if (!prepareListReport(report, grid, templateName)) {
        report.checkLoaded(); // names the missing file
        return;
    }
    // Adds a second name for the same rows; the standard dataset stays bound as well.
    if (!datasetName.isEmpty())
        report.setDataset(datasetName, datasetOf(grid));
    for (const report::ReportVariable &v : variables)
        report.setVariable(v.name, v.value);
    // The report is a local object, so the preview must be done with it when this call returns.
    report.showPreview(parent);
}

void printList(const ListGrid &grid, const report::ReportTemplate &t, QWidget *parent)
{
    if (grid.visibleRowCount() == 0)
        return;
    report::Report report;
    // A template passed in needs no loading, so there is no failure to handle here.
    prepareListReport(report, grid, t);
    report.showPreview(parent);
}

} // namespace ListKit

// The report object every printing window keeps: a loaded template, its variable list and the
// datasets bound by name; it lays the pages out and paints them to a printer, a PDF or the screen.
// Variable and field values are plain text put where the template says: they are never parsed,
// so a quote or bracket in a name prints as typed.
#pragma once
#include "platform/ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace report {

// Rows of a dataset as text, columns found case-insensitively.
struct ReportDataset {
    QStringList columns;
    QVector<QStringList> rows;

    int columnIndex(const QString &name) const;
    QString value(int row, const QString &column) const;
};

// One thing to paint on a laid-out page, in millimetres from the page's top left corner.
struct DrawItem {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;
    QString text;
    QFont font; // point size as printed
    Align align = Align::Left;
    bool wrap = false;
    QString frame;
    double lineWidth = 0.2;
    QString symbology;
    bool showText = true;
    QImage image;
};

struct ReportPage {
    double width = 210, height = 297; // mm
    QVector<DrawItem> items;
};

struct ReportDocument {
    QVector<ReportPage> pages;
    // All texts in page order (tests, find).
    QStringList texts() const;
};

// Paints one laid-out page with pxPerMm device pixels per millimetre, the page's corner at origin.
void paintPage(QPainter &painter, const ReportPage &page, double pxPerMm, QPointF origin = {});
// One item alone (the designer draws its objects with the same code).
void paintItem(QPainter &painter, const DrawItem &item, double pxPerMm, QPointF origin = {});
// The page as an image at the given resolution (preview, PNG checks).
QImage pageImage(const ReportPage &page, double dpi);

class Report {
public:
    Report();

    // Loads the template of a catalogue name ("cgjh.fr3", "report\cgjh.fr3") from the home's
    // report/ folder; a name that would leave the folder is refused. The variable list becomes
    // the template's own variables. On failure the report is empty and loadError() names the file.
    bool loadFromFile(const QString &name);
    // The same from a template file given by its path (tools, tests; never a name from data).
    bool loadFromPath(const QString &path);
    // An in-memory template (designer, tests).
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &reportTemplate() const { return m_template; }
    QString fileName() const { return m_fileName; } // the name asked for
    QString filePath() const { return m_filePath; } // where it was looked for
    bool isLoaded() const { return m_loaded; }
    QString loadError() const { return m_loadError; }

    // The variable list. Names compare case-insensitively; values are text as given.
    void clearVariables();
    void setVariable(const QString &name, const QString &value);
    QString variable(const QString &name) const;
    bool hasVariable(const QString &name) const;
    QStringList variableNames() const;

    // Datasets by name: fixed rows, or a source read afresh at every prepare().
    void setDataset(const QString &name, const ReportDataset &data);
    void bindDataset(const QString &name, std::function<ReportDataset()> source);
    void removeDataset(const QString &name);

    // Lays the pages out. An unloaded template gives an empty document.
    ReportDocument prepare() const;

    // Printing. Each refuses an unloaded template with an error box naming the file (false).
    bool exportPdf(const QString &path) const;
    // On the given printer; without a dialog. Copies below 1 print nothing.
    bool print(QPrinter &printer, int copies = 1) const;
    // On the default printer (or the one named), without the printer dialog.
    bool printDirect(int copies = 1, const QString &printerName = {}) const;
    // The preview window (modal): page navigation, zoom, print, export to PDF.
    bool showPreview(QWidget *parent = nullptr) const;
    // The designer on this report's file (modal); a missing file opens an empty A4 design.
    void design(QWidget *parent = nullptr);

    // An error box for an unloaded template; true when the report can print.
    bool checkLoaded() const;

private:
    bool load(const QString &name, const std::optional<QString> &path);
    struct Source {
        QString name;
        std::function<ReportDataset()> read;
    };
    ReportTemplate m_template;
    QString m_fileName;
    QString m_filePath;
    bool m_loaded = false;
    QString m_loadError;
    QVector<ReportVariable> m_variables;
    QVector<Source> m_sources;
};

// Replaces the [name] placeholders of a template text in one pass: the lookup gives the value of
// a name, or nothing to leave the placeholder as typed. Values are inserted, never scanned again.
QString substitute(const QString &text, const std::function<std::optional<QString>(const QString &)> &lookup);

// Prints a number text with a fixed number of decimals; other texts as they are.
QString formatDecimals(const QString &value, int decimals);

} // namespace report

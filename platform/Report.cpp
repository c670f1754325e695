// Layout of bands into pages and painting with QPainter (screen, PDF, printer).
#include "platform/Report.h"

#include "platform/AppHome.h"
#include "platform/Messages.h"
#include "platform/ReportDesigner.h"
#include "platform/ReportPreview.h"
#include "platform/SafePath.h"

#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <zint.h>

#include <cmath>

namespace report {

// ---------------------------------------------------------------- datasets, texts

int ReportDataset::columnIndex(const QString &name) const
{
    // Names are compared without regard to case; of two columns that differ only in case, the
    // first is found.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ReportDataset::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // An unknown column or a row out of range reads as empty, and so does a cell missing at the
    // end of a short row. Callers need no checks of their own.
    if (c < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(c);
}

QStringList ReportDocument::texts() const
{
    // The texts come in page order and, within a page, in the order they are painted, which lets a
    // caller check a layout without drawing it.
    QStringList out;
    for (const auto &p : pages)
        for (const auto &i : p.items)
            if (!i.text.isEmpty())
                out << i.text;
    return out;
}

QString substitute(const QString &text, const std::function<std::optional<QString>(const QString &)> &lookup)
{
    // A placeholder is "[" name "]" with a name of letters, digits, "_" and at most one ".";
    // anything else in brackets is literal text.
    static const QRegularExpression re(QStringLiteral("\\[([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)\\]"));
    // Copies the text between the matches and replaces each match once. Inserted values are not
    // searched again, so a value that contains "[Page]" prints just so.
    QString out;
    qsizetype pos = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        // No value and an empty value differ: with nullopt the placeholder stays in the text with
        // its brackets, while an empty string makes it disappear.
        if (const auto v = lookup(m.captured(1)))
            out += *v;
        else
            out += m.captured(0);
        pos = m.capturedEnd();
    }
    out += QStringView(text).mid(pos);
    return out;
}

QString formatDecimals(const QString &value, int decimals)
{
    // A negative count means the value is left as it is. Blank or non-numeric text also comes back
    // unchanged, so this may be applied to any text.
    if (decimals < 0 || value.trimmed().isEmpty())
        return value;
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        return value;
    // Halves away from zero, as amounts are rounded everywhere else.
    const double f = std::pow(10.0, decimals);
    // The tiny addition makes up for binary fractions: 1.005 * 100 is 100.49999999999999, which
    // would round to 100; with it the result is 101, so 1.01. Negative values are pushed the other
    // way.
    const double r = std::round(v * f + (v >= 0 ? 1e-9 : -1e-9)) / f;
    // Turns a negative zero into a plain one: -0.001 with two decimals prints "0.00", not "-0.00".
    return QString::number(r == 0 ? 0.0 : r, 'f', decimals);
}

// ---------------------------------------------------------------- report object

Report::Report() { m_template = ReportTemplate::emptyA4(); }

bool Report::loadFromFile(const QString &name) { return load(name, templatePath(name)); }

bool Report::loadFromPath(const QString &path) { return load(path, path); }

bool Report::load(const QString &name, const std::optional<QString> &path)
{
    // Everything from the former template is dropped before the new one is tried, so a failed load
    // leaves an empty A4 page, no variables and a reason in m_loadError. The datasets stay bound.
    m_fileName = name;
    m_loaded = false;
    m_loadError.clear();
    m_template = ReportTemplate::emptyA4();
    m_variables.clear();
    if (!path) {
        // Without a path design() refuses to open the designer and shows the error instead.
        m_filePath.clear();
        m_loadError = QStringLiteral("报表文件名称不正确：") + name;
        return false;
    }
    // Set before the file is read, so it is kept when reading fails and design() can still open
    // that file.
    m_filePath = *path;
    QString error;
    auto t = ReportTemplate::load(*path, &error);
    if (!t) {
        m_loadError = error;
        return false;
    }
    m_template = *t;
    // A copy, so setVariable() changes the values for this report and leaves the template's own
    // defaults alone.
    m_variables = m_template.variables;
    m_loaded = true;
    return true;
}

void Report::setTemplate(const ReportTemplate &t)
{
    // The file path is not touched here, so design() goes on working with the file named by the
    // last load.
    m_template = t;
    m_variables = t.variables;
    m_loaded = true;
    m_loadError.clear();
}

void Report::clearVariables() { m_variables.clear(); }

void Report::setVariable(const QString &name, const QString &value)
{
    // An existing variable keeps its place and its spelling; just the value changes. A new name
    // goes to the end of the list.
    for (auto &v : m_variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return;
        }
    m_variables.push_back({name, value});
}

QString Report::variable(const QString &name) const
{
    for (const auto &v : m_variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    // An unknown name and an empty value look the same here; hasVariable() tells them apart.
    return {};
}

bool Report::hasVariable(const QString &name) const
{
    for (const auto &v : m_variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Report::variableNames() const
{
    QStringList out;
    for (const auto &v : m_variables)
        out << v.name;
    return out;
}

void Report::setDataset(const QString &name, const ReportDataset &data)
{
    // The lambda holds its own copy, so later changes to the caller's dataset do not reach the
    // report.
    bindDataset(name, [data] { return data; });
}

void Report::bindDataset(const QString &name, std::function<ReportDataset()> source)
{
    // Removing first keeps one source per name, whatever its case. The source is called anew by
    // each prepare(), so it sees current data, and whatever it refers to must live as long as the
    // binding.
    removeDataset(name);
    m_sources.push_back({name, std::move(source)});
}

void Report::removeDataset(const QString &name)
{
    m_sources.erase(std::remove_if(m_sources.begin(), m_sources.end(),
                                   [&](const Source &s) { return s.name.compare(name, Qt::CaseInsensitive) == 0; }),
                    m_sources.end());
}

bool Report::checkLoaded() const
{
    if (m_loaded)
        return true;
    // The stored reason is preferred; the general text serves a report that was never loaded and
    // so has none.
    Messages::error(m_loadError.isEmpty() ? QStringLiteral("报表文件不存在：") + m_fileName : m_loadError);
    return false;
}

// ---------------------------------------------------------------- layout

namespace {

// Text measuring happens on a fixed high-resolution device so layout does not depend on the
// screen: the same template gives the same pages on paper, in a PDF and in the preview.
constexpr double kMeasureDpi = 600.0;

QPaintDevice *measureDevice()
{
    // Just the image's resolution matters, not its 4x4 pixels. 600 dpi is 600 / 0.0254, rounded to
    // 23622 dots per metre.
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
        return i;
    }();
    return &img;
}

double textHeightMm(const QFont &font, const QString &text, double widthMm)
{
    // Millimetres to device pixels, about 23.6 per mm. The box is given an almost endless height,
    // so the result is what the wrapped text needs.
    const double k = kMeasureDpi / 25.4;
    QFontMetricsF fm(font, measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * k, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
    return r.height() / k;
}

struct Layout {
    // Template and variables are held by reference and must outlive the layout. prepare() fills
    // the first four members by position, so their order must not change.
    const ReportTemplate &t;
    const QVector<ReportVariable> &vars;
    QHash<QString, ReportDataset> data; // lower-case names
    // 0 in the first pass, when the number of pages is not known yet.
    int totalPages = 0;

    QVector<ReportPage> pages;
    // Millimetres from the top of the last page in pages, which is the one being filled: the top
    // of the next band.
    double y = 0;
    double limit = 0; // bottom of the area for bands above the page footer

    const ReportDataset *dataset(const QString &name) const
    {
        auto it = data.constFind(name.toLower());
        return it == data.constEnd() ? nullptr : &it.value();
    }

    QFont fontOf(const ReportObject &o) const
    {
        QFont f(o.fontFamily.isEmpty() ? t.fontFamily : o.fontFamily);
        // Sizes of 0 or less mean the object has none of its own and takes the template's.
        f.setPointSizeF(o.fontSize > 0 ? o.fontSize : t.fontSize);
        f.setBold(o.bold);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }

    // The value of a field: the current row in a data band; elsewhere the first row that has one
    // (the document number of a bill sits on every line, filler rows have none).
    QString fieldValue(const QString &dsName, const QString &field, int row) const
    {
        const ReportDataset *ds = dataset(dsName);
        if (!ds)
            return {};
        // In a data band an empty cell stays empty; the search for a filled row applies just when
        // there is no current row.
        if (row >= 0)
            return ds->value(row, field);
        for (int r = 0; r < ds->rows.size(); ++r) {
            QString v = ds->value(r, field);
            if (!v.isEmpty())
                return v;
        }
        return {};
    }

    std::optional<QString> lookup(const QString &name, const QString &bandDs, int row, int pageNo) const
    {
        // The order decides who wins. Page, TotalPages and Line cannot be redefined; next come
        // dotted names, variables and columns of the band's dataset. Date and Time are last, so a
        // variable or column of that name replaces them.
        if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
            return QString::number(pageNo);
        // In the first pass totalPages is 0, so the current page number stands in for it and the
        // text has a likely width.
        if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0)
            return QString::number(std::max(totalPages, pageNo));
        if (name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
            return row >= 0 ? QString::number(row + 1) : QString();
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString ds = name.left(dot);
            // Returning no value leaves "[name.field]" in the printed text, where a wrong dataset
            // name is easily noticed.
            if (!dataset(ds))
                return std::nullopt;
            // The current row counts only for the band's own dataset. A field of another dataset
            // gets -1 and so its first filled value.
            return fieldValue(ds, name.mid(dot + 1), ds.compare(bandDs, Qt::CaseInsensitive) == 0 ? row : -1);
        }
        for (const auto &v : vars)
            if (v.name.compare(name, Qt::CaseInsensitive) == 0)
                return v.value;
        // An empty object has no dataset of its own, so this gives the band's or, outside a data
        // band, the one the master band repeats for.
        const QString ownDs = datasetFor(ReportObject{}, bandDs);
        if (const ReportDataset *ds = dataset(ownDs))
            if (ds->columnIndex(name) >= 0)
                return fieldValue(ownDs, name, bandDs.isEmpty() ? -1 : row);
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0)
            return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        return QString(); // a name nobody set prints as nothing
    }

    // The dataset a field without one reads: its band's, else the one the data band repeats for.
    QString datasetFor(const ReportObject &o, const QString &bandDs) const
    {
        if (!o.dataset.isEmpty())
            return o.dataset;
        if (!bandDs.isEmpty())
            return bandDs;
        const ReportBand *master = t.band(BandKind::MasterData);
        return master ? master->datasetName() : kLinesDataset;
    }

    QString aggregate(const ReportObject &o, const QString &bandDs) const
    {
        const ReportDataset *ds = dataset(datasetFor(o, bandDs));
        // Without the dataset there are no lines to count, hence "0", while a sum has no meaning
        // and stays empty.
        if (!ds)
            return o.aggregate == QLatin1String("count") ? QStringLiteral("0") : QString();
        if (o.aggregate == QLatin1String("count")) {
            // Filler rows of a fixed-length bill are not lines.
            int n = 0;
            for (int r = 0; r < ds->rows.size(); ++r)
                if (!ds->value(r, o.field).isEmpty())
                    ++n;
            return QString::number(n);
        }
        // Whatever is not "count" is summed. Empty or non-numeric cells convert to 0, so filler
        // rows add nothing.
        double sum = 0;
        for (int r = 0; r < ds->rows.size(); ++r)
            sum += ds->value(r, o.field).toDouble();
        // Ten decimals first drop the noise of the additions, then the usual rounding applies,
        // with two decimals unless the object sets a number: 0.1 + 0.2 prints "0.30".
        return formatDecimals(QString::number(sum, 'f', 10), o.decimals < 0 ? 2 : o.decimals);
    }

    DrawItem itemFor(const ReportObject &o, const QString &bandDs, int row, int pageNo) const
    {
        DrawItem d;
        // A field is plain text once its value is known. bandItems relies on this, as it lets only
        // Text items grow.
        d.kind = o.kind == ObjectKind::Field ? ObjectKind::Text : o.kind;
        d.rect = QRectF(o.x, o.y, o.w, o.h);
        d.font = fontOf(o);
        d.align = o.align;
        d.wrap = o.wrap;
        d.frame = o.frame;
        d.lineWidth = o.lineWidth;
        d.symbology = o.symbology;
        d.showText = o.showText;
        auto look = [&](const QString &n) { return lookup(n, bandDs, row, pageNo); };
        switch (o.kind) {
        case ObjectKind::Text: {
            // With hideEmpty a label goes when its values are all missing: "Tel: [Phone]" prints
            // nothing without a phone. Text without a placeholder is not affected. An unknown
            // dataset counts as no value.
            bool anyValue = false, anyPlaceholder = false;
            d.text = substitute(o.text, [&](const QString &n) {
                auto v = look(n);
                anyPlaceholder = true;
                anyValue = anyValue || (v && !v->isEmpty());
                return v;
            });
            if (o.hideEmpty && anyPlaceholder && !anyValue)
                d.text.clear();
            else
                d.text = formatDecimals(d.text, o.decimals);
            break;
        }
        case ObjectKind::Barcode:
            // No decimals are applied, because the bars must hold the content exactly as it was
            // given.
            d.text = substitute(o.text, look);
            break;
        case ObjectKind::Field:
            if (!o.aggregate.isEmpty())
                d.text = aggregate(o, bandDs);
            else
                d.text = formatDecimals(
                    fieldValue(datasetFor(o, bandDs), o.field,
                               !bandDs.isEmpty() && datasetFor(o, bandDs).compare(bandDs, Qt::CaseInsensitive) == 0
                                   ? row
                                   : -1),
                    o.decimals);
            break;
        case ObjectKind::Image:
            // Data embedded in the template goes before a file from the picture folder. If neither
            // gives an image it stays null, and paintItem draws nothing.
            if (!o.imageData.isEmpty())
                d.image.loadFromData(o.imageData);
            else if (!o.imageFile.isEmpty())
                if (const auto p = SafePath::child(AppHome::path(QStringLiteral("picture")), o.imageFile))
                    d.image.load(*p);
            break;
        case ObjectKind::Line:
            break;
        }
        return d;
    }

    // The band's items for one row, placed at the top of the band, and the band's height after
    // wrapped texts have grown it.
    QVector<DrawItem> bandItems(const ReportBand &b, int row, int pageNo, double *height) const
    {
        // Only the data band has a current dataset. In other bands the name is empty, so fields
        // there look up their first filled value.
        const QString ds = b.kind == BandKind::MasterData ? b.datasetName() : QString();
        QVector<DrawItem> items;
        double grow = 0, growFrom = b.height;
        for (const auto &o : b.objects) {
            items.push_back(itemFor(o, ds, row, pageNo));
            const DrawItem &d = items.back();
            if (d.kind == ObjectKind::Text && d.wrap && !d.text.isEmpty()) {
                // The measured width is a little under the width paintItem leaves inside the box,
                // and 0.8 mm is added for its offset at the top and some air below. In a box 20
                // wide and 5 high, text of 8.2 mm needs 9, so the band grows by 4.
                const double need = textHeightMm(d.font, d.text, std::max(1.0, o.w - 1.0)) + 0.8;
                // The growths are not added up: the largest one counts for the whole band, and
                // growFrom is the bottom of the box that caused it.
                if (need > o.h && need - o.h > grow) {
                    grow = need - o.h;
                    growFrom = o.y + o.h;
                }
            }
        }
        if (grow > 0) {
            for (int i = 0; i < items.size(); ++i) {
                // Items and objects share their index, since the loop above makes one item per
                // object in the same order.
                const ReportObject &o = b.objects.at(i);
                DrawItem &d = items[i];
                const double bottom = o.y + std::max(o.h, 0.0);
                // Say a box from 2 to 7 grows by 4. An object at 8 moves to 12, a grid line from 0
                // to 10 reaches 14, the box itself ends at 11, and one from 0 to 4 stays. The 0.01
                // absorbs rounding in the template's coordinates.
                if (o.y >= growFrom - 0.01)
                    d.rect.translate(0, grow); // below the growing text: moves down
                else if (bottom >= growFrom - 0.01)
                    d.rect.setHeight(d.rect.height() + grow); // spans it: stretches (grid lines, cells)
            }
        }
        *height = b.height + grow;
        return items;
    }

    void place(const QVector<DrawItem> &items, double top, double left = 0)
    {
        // Works on a copy, shifted from band to page coordinates. left is the offset of a row
        // printed beside others.
        for (DrawItem d : items) {
            d.rect.translate(t.marginLeft + left, top);
            pages.back().items.push_back(d);
        }
    }

    double bandHeight(const ReportBand *b, int row) const
    {
        if (!b)
            return 0;
        double h = 0;
        // Measures by building the items and dropping them, so height and later output come from
        // the same code. A missing band takes no room.
        bandItems(*b, row, int(pages.size()), &h);
        return h;
    }

    void emitBand(const ReportBand *b, int row)
    {
        if (!b)
            return;
        double h = 0;
        // The number of pages so far is the current page number, as the page has already been
        // added.
        const auto items = bandItems(*b, row, int(pages.size()), &h);
        place(items, y);
        y += h;
    }

    void newPage(bool first)
    {
        ReportPage p;
        p.width = t.pageWidth;
        p.height = t.isRoll() ? 0 : t.pageHeight;
        // The page must exist before its bands are emitted, because they read their page number
        // from pages and are placed on the last one.
        pages.push_back(p);
        y = t.marginTop;
        // The title stands above the page header and on the first page alone; the header repeats
        // on each page.
        if (first)
            emitBand(t.band(BandKind::Title), -1);
        emitBand(t.band(BandKind::PageHeader), -1);
    }

    void run()
    {
        const ReportBand *footer = t.band(BandKind::PageFooter);
        const ReportBand *master = t.band(BandKind::MasterData);
        const ReportBand *summary = t.band(BandKind::Summary);
        const double footerH = footer ? footer->height : 0;
        // A page of 297 mm with a bottom margin of 10 and a footer of 12 takes bands down to 275.
        // A roll has no end in practice, so it never breaks. The footer counts with its template
        // height, as in finishPage.
        limit = t.isRoll() ? 1e12 : t.pageHeight - t.marginBottom - footerH;

        newPage(true);
        // Where the first page's rows begin. As long as y is here and no row is placed, a break
        // would just leave an empty page behind.
        const double firstTop = y;
        const ReportDataset *ds = master ? dataset(master->datasetName()) : nullptr;
        const int rows = ds ? int(ds->rows.size()) : 0;
        bool rowOnPage = false;
        const int across = master ? std::max(1, master->columns) : 1;
        // Without a column width the content width is shared out evenly: 190 mm and two columns
        // give 95 each.
        const double step = master && master->columnWidth > 0 ? master->columnWidth : t.contentWidth() / across;
        // Rows side by side make one line as tall as its tallest row.
        for (int r = 0; r < rows; r += across) {
            // The last line may be partly filled: five rows, two across, make lines of 2, 2 and 1.
            const int last = std::min(rows, r + across);
            double h = 0;
            for (int i = r; i < last; ++i)
                h = std::max(h, bandHeight(master, i));
            // The whole line moves to the next page when it does not fit. A line taller than a
            // page is still placed after at most one break, so the loop always goes on.
            if (y + h > limit + 0.01 && (rowOnPage || y > firstTop)) {
                // The footer belongs to the page being left, so it must be set before newPage()
                // adds the next one.
                finishPage(footer);
                newPage(false);
                rowOnPage = false;
            }
            for (int i = r; i < last; ++i) {
                double ignored = 0;
                // Each row is built separately but starts at the same y; the line then advances by
                // the tallest, not by the height ignored here.
                place(bandItems(*master, i, int(pages.size()), &ignored), y, (i - r) * step);
            }
            y += h;
            rowOnPage = true;
        }
        if (summary) {
            const double h = bandHeight(summary, -1);
            // The summary is not split. It moves to a new page as a whole, and only if the current
            // page holds a row.
            if (y + h > limit + 0.01 && rowOnPage) {
                finishPage(footer);
                newPage(false);
            }
            emitBand(summary, -1);
        }
        finishPage(footer);
        // A roll is cut after its content. This has to follow finishPage, which on a roll emits
        // the footer and moves y on.
        if (t.isRoll())
            pages.back().height = y + t.marginBottom;
    }

    void finishPage(const ReportBand *footer)
    {
        if (!footer)
            return;
        // On a roll the footer follows the content directly; on a sheet it sits at a fixed place
        // above the bottom margin, and y is left alone.
        if (t.isRoll()) {
            emitBand(footer, -1);
            return;
        }
        double h = 0;
        const auto items = bandItems(*footer, -1, int(pages.size()), &h);
        place(items, t.pageHeight - t.marginBottom - footer->height);
    }
};

} // namespace

ReportDocument Report::prepare() const
{
    ReportDocument doc;
    if (!m_loaded)
        return doc;
    QHash<QString, ReportDataset> data;
    // Each source is read once per prepare(), so both passes work on the same rows. The keys are
    // lower case because Layout::dataset looks them up that way; an unset source counts as an
    // empty dataset.
    for (const auto &s : m_sources)
        data.insert(s.name.toLower(), s.read ? s.read() : ReportDataset{});
    // Two passes: the first counts the pages so that "[TotalPages]" is known in the second.
    Layout first{m_template, m_variables, data};
    first.run();
    Layout second{m_template, m_variables, data, int(first.pages.size())};
    second.run();
    doc.pages = second.pages;
    return doc;
}

// ---------------------------------------------------------------- painting

namespace {

int zintSymbology(const QString &name)
{
    if (name == QLatin1String("code39"))
        return BARCODE_CODE39;
    if (name == QLatin1String("ean13"))
        return BARCODE_EANX;
    // Any other name, an empty one included, prints as Code 128.
    return BARCODE_CODE128;
}

// Draws the bars into r; false when zint refuses the content (wrong digits for EAN-13 ...).
bool paintBars(QPainter &p, const QString &symbology, const QString &text, const QRectF &r)
{
    if (text.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return false;
    zint_symbol *sym = ZBarcode_Create();
    if (!sym)
        return false;
    sym->symbology = zintSymbology(symbology);
    // zint's own text is switched off because paintItem writes the characters under the bars
    // itself.
    sym->show_hrt = 0;
    sym->height = 50;
    sym->whitespace_width = 0;
    const QByteArray bytes = text.toUtf8();
    // Results below ZINT_ERROR are warnings and still give a usable code. The order matters: the
    // vector exists only after ZBarcode_Buffer_Vector has succeeded.
    bool ok =
        ZBarcode_Encode(sym, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size())) < ZINT_ERROR
        && ZBarcode_Buffer_Vector(sym, 0) < ZINT_ERROR && sym->vector && sym->vector->width > 0;
    if (ok) {
        // Width and height are scaled separately to fill the box, so zint's own units do not
        // matter: 200 units in 400 pixels give a factor of 2.
        const double sx = r.width() / sym->vector->width;
        const double sy = r.height() / sym->vector->height;
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (auto *rect = sym->vector->rectangles; rect; rect = rect->next)
            p.drawRect(QRectF(r.left() + rect->x * sx, r.top() + rect->y * sy, rect->width * sx, rect->height * sy));
        p.restore();
    }
    // Frees the vector as well, so it must come after the drawing; it also runs when encoding
    // failed.
    ZBarcode_Delete(sym);
    return ok;
}

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

void drawFrame(QPainter &p, const QRectF &r, const QString &frame, double widthPx)
{
    if (frame.isEmpty())
        return;
    // At least half a pixel, so thin lines stay visible at screen resolution. The square caps
    // close the corners where two sides meet.
    QPen pen(Qt::black, std::max(widthPx, 0.5));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    if (frame.contains(QLatin1Char('l')))
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.contains(QLatin1Char('t')))
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.contains(QLatin1Char('r')))
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame.contains(QLatin1Char('b')))
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void paintItem(QPainter &p, const DrawItem &d, double k, QPointF origin)
{
    // From millimetres to device units: k is units per millimetre, and origin is where the page's
    // corner lies on the device.
    const QRectF r(origin.x() + d.rect.x() * k, origin.y() + d.rect.y() * k, d.rect.width() * k, d.rect.height() * k);
    p.save();
    switch (d.kind) {
    case ObjectKind::Line: {
        QPen pen(Qt::black, std::max(d.lineWidth * k, 0.5));
        p.setPen(pen);
        // The line runs from corner to corner of its box: height 0 makes it horizontal, width 0
        // vertical.
        p.drawLine(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
        break;
    }
    case ObjectKind::Text:
    case ObjectKind::Field: {
        if (!d.text.isEmpty()) {
            QFont f = d.font;
            const QRectF inner = r.adjusted(0.4 * k, 0, -0.4 * k, 0);
            if (!d.wrap) {
                // A text wider than its box shrinks a little before it is cut at the box.
                QFontMetricsF fm(f, p.device());
                const double w = fm.horizontalAdvance(d.text);
                // Shrinks to fit, but to no less than 70 percent. At 10 pt, a text of 60 in a box
                // of 50 gets 8.3 pt; one of 100 gets 7 pt and is cut by the clip below.
                if (w > inner.width() && w > 0)
                    f.setPointSizeF(std::max(f.pointSizeF() * 0.7, f.pointSizeF() * inner.width() / w));
            }
            p.setFont(f);
            p.setPen(Qt::black);
            p.setClipRect(r.adjusted(-0.2 * k, -0.2 * k, 0.2 * k, 0.2 * k));
            const int flags =
                int(qtAlign(d.align)) | (d.wrap ? int(Qt::TextWordWrap | Qt::AlignTop) : int(Qt::AlignVCenter));
            p.drawText(d.wrap ? inner.adjusted(0, 0.4 * k, 0, 0) : inner, flags, d.text);
            // The clip must be gone before the frame is drawn, or thick frame lines would lose
            // their outer part.
            p.setClipping(false);
        }
        drawFrame(p, r, d.frame, d.lineWidth * k);
        break;
    }
    case ObjectKind::Image:
        if (!d.image.isNull()) {
            // The image keeps its proportions and is centred, so one direction may leave blank
            // space.
            const QSizeF s = QSizeF(d.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), d.image);
        }
        break;
    case ObjectKind::Barcode: {
        p.setFont(d.font);
        QFontMetricsF fm(d.font, p.device());
        // The characters take their line from the bottom of the box and the bars get the rest,
        // which may be nothing in a very low box.
        const double textH = d.showText ? fm.height() : 0;
        const QRectF bars(r.left(), r.top(), r.width(), std::max(0.0, r.height() - textH));
        const bool ok = paintBars(p, d.symbology, d.text, bars);
        // A content the symbology refuses leaves a dashed box where the bars would be; the
        // characters are still printed, so the reader sees what was meant.
        if (!ok && !d.text.isEmpty()) {
            p.setPen(QPen(Qt::black, std::max(0.2 * k, 0.5), Qt::DashLine));
            p.drawRect(bars);
        }
        if (d.showText && !d.text.isEmpty()) {
            p.setPen(Qt::black);
            p.drawText(QRectF(r.left(), r.bottom() - textH, r.width(), textH), Qt::AlignCenter, d.text);
        }
        break;
    }
    }
    p.restore();
}

void paintPage(QPainter &p, const ReportPage &page, double k, QPointF origin)
{
    for (const auto &item : page.items)
        paintItem(p, item, k, origin);
}

QImage pageImage(const ReportPage &page, double dpi)
{
    // Pixels per millimetre: at 96 dpi an A4 page of 210 x 297 mm becomes 794 x 1123 pixels. At
    // least one pixel is kept each way, since an image of size 0 would be null.
    const double k = dpi / 25.4;
    QImage img(std::max(1, int(std::ceil(page.width * k))), std::max(1, int(std::ceil(page.height * k))),
               QImage::Format_RGB32);
    // Fonts are sized in points and follow the image's resolution, while the boxes follow k. Both
    // must come from the same dpi or the texts would not match their boxes.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, page, k);
    return img;
}

namespace {

QPageLayout layoutFor(const ReportPage &page)
{
    // Very short rolls get a page of at least 10 mm. The margins are 0 because the items'
    // positions already include the template's.
    const QSizeF size(page.width, std::max(page.height, 10.0));
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool Report::exportPdf(const QString &path) const
{
    if (!checkLoaded())
        return false;
    const ReportDocument doc = prepare();
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Storlane"));
    writer.setTitle(m_template.title);
    if (doc.pages.isEmpty())
        return false;
    // The size of a page has to be set before the page begins: here before the painter starts, and
    // in the loop before newPage().
    writer.setPageLayout(layoutFor(doc.pages.first()));
    QPainter p;
    if (!p.begin(&writer)) {
        Messages::error(QStringLiteral("无法写入文件：") + path);
        return false;
    }
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(doc.pages.at(i)));
            writer.newPage();
        }
        paintPage(p, doc.pages.at(i), k);
    }
    p.end();
    return true;
}

bool Report::print(QPrinter &printer, int copies) const
{
    if (!checkLoaded())
        return false;
    // Nothing to print is not a failure, so the caller gets true without a job being started.
    if (copies < 1)
        return true;
    const ReportDocument doc = prepare();
    if (doc.pages.isEmpty())
        return false;
    // Puts the origin at the corner of the paper instead of the printable area; the template's own
    // margins would otherwise be added to the printer's.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(doc.pages.first()));
    if (!m_template.title.isEmpty())
        printer.setDocName(m_template.title);
    QPainter p;
    if (!p.begin(&printer)) {
        Messages::error(QStringLiteral("打印机无法打印。"));
        return false;
    }
    const double k = printer.resolution() / 25.4;
    // begin() has already opened the first page, so newPage() is due before all the others,
    // including the first page of each further copy: three copies of two pages need five calls.
    bool first = true;
    // The document is repeated as a whole, so the copies come out collated: 1, 2, 1, 2.
    for (int c = 0; c < copies; ++c)
        for (const auto &page : doc.pages) {
            if (!first) {
                printer.setPageLayout(layoutFor(page));
                printer.newPage();
            }
            first = false;
            paintPage(p, page, k);
        }
    p.end();
    return true;
}

bool Report::printDirect(int copies, const QString &printerName) const
{
    if (!checkLoaded())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // The default printer is looked for only when no name is given. A named printer that cannot be
    // started is reported by print().
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    else if (QPrinterInfo::defaultPrinter().isNull()) {
        Messages::error(QStringLiteral("没有可用的打印机。"));
        return false;
    }
    return print(printer, copies);
}

bool Report::showPreview(QWidget *parent) const
{
    if (!checkLoaded())
        return false;
    ReportPreview preview(*this, parent);
    // Blocks until the window closes, so the report it refers to stays alive. The result true
    // means the preview was shown, not that something was printed.
    preview.exec();
    return true;
}

void Report::design(QWidget *parent)
{
    // Asks for a path rather than a loaded template, so a file that failed to load can still be
    // opened in the designer.
    if (m_filePath.isEmpty()) {
        Messages::error(m_loadError.isEmpty() ? QStringLiteral("报表文件名称不正确：") + m_fileName : m_loadError);
        return;
    }
    ReportDesigner designer(m_filePath, parent);
    designer.exec();
    // Reads the file again however the designer was closed. Variables set by the program are
    // replaced by the template's and must be set again; the datasets stay bound.
    loadFromPath(m_filePath);
}

} // namespace report

// Report templates: our own plain JSON file of bands and positioned objects, sizes in millimetres.
// The format is described in the README (Developers). Templates hold layout and text only:
// no script, no expressions; "[name]" in a text is replaced by a value, never evaluated.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

namespace report {

enum class BandKind { Title, PageHeader, MasterData, PageFooter, Summary };
enum class ObjectKind { Text, Field, Line, Image, Barcode };
enum class Align { Left, Center, Right };

// The dataset name every printed document binds its lines to.
inline const QString kLinesDataset = QStringLiteral("frxDBDataset1");

QString bandKindName(BandKind kind);
std::optional<BandKind> bandKindFromName(const QString &name);
// The caption the designer shows for a band ("标题", "页眉", "主数据", "页脚", "汇总").
QString bandCaption(BandKind kind);
QString objectKindName(ObjectKind kind);
std::optional<ObjectKind> objectKindFromName(const QString &name);

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    // Position inside the band and size, in millimetres. A line runs from (x, y) to (x + w, y + h).
    double x = 0, y = 0, w = 30, h = 5;
    // Text: literal text with [variable] / [field] / [dataset.field] / [Page] ... placeholders.
    // Barcode: the content, placeholders allowed.
    QString text;
    // Field: the column shown; dataset empty means the band's dataset.
    QString field;
    QString dataset;
    QString aggregate;      // Field: "" (value of the row), "sum" or "count" over the dataset
    int decimals = -1;      // Field, Text: -1 prints the value as stored, else a number with these decimals
    bool hideEmpty = false; // Text: not printed when every placeholder in it gave nothing
    QString fontFamily;     // empty: the report's font
    double fontSize = 0;    // points; 0: the report's size
    bool bold = false;
    Align align = Align::Left;
    bool wrap = false;      // long text wraps and the band grows
    QString frame;          // sides drawn around the object: any of "l", "t", "r", "b" ("ltrb" a box)
    double lineWidth = 0.2; // mm, lines and frames
    QString symbology = QStringLiteral("code128"); // Barcode: "code128", "code39", "ean13"
    bool showText = true;                          // Barcode: the human-readable line below the bars
    QString imageFile;                             // Image: a file of the home's picture/ folder
    QByteArray imageData;                          // Image: PNG/JPEG bytes kept in the template (base64 in the file)

    QJsonObject toJson() const;
    static ReportObject fromJson(const QJsonObject &o);
};

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    double height = 6; // mm
    QString dataset;   // MasterData: the dataset it repeats for (empty: frxDBDataset1)
    // MasterData: rows printed side by side (labels), left to right, then the next line;
    // columnWidth is the step between their left edges in mm (0: the page's content width
    // shared out evenly).
    int columns = 1;
    double columnWidth = 0;
    QVector<ReportObject> objects;

    QString datasetName() const { return dataset.isEmpty() ? kLinesDataset : dataset; }
};

struct ReportVariable {
    QString name;
    QString value;
};

struct ReportTemplate {
    QString title;
    double pageWidth = 210, pageHeight = 297; // mm; pageHeight 0 = roll paper, one page as long as needed
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString fontFamily = QStringLiteral("WenQuanYi Micro Hei");
    double fontSize = 9;
    QVector<ReportVariable> variables; // defined in the template itself
    QVector<ReportBand> bands;         // printed in the fixed order of BandKind, whatever the file order

    // A new design: A4 portrait with the five bands empty.
    static ReportTemplate emptyA4();

    QJsonObject toJson() const;
    static std::optional<ReportTemplate> fromJson(const QJsonObject &o, QString *error = nullptr);
    // Reads a template file; nothing and a message naming the file when it is missing or unreadable.
    static std::optional<ReportTemplate> load(const QString &path, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;

    ReportBand *band(BandKind kind);
    const ReportBand *band(BandKind kind) const;
    double contentWidth() const { return pageWidth - marginLeft - marginRight; }
    bool isRoll() const { return pageHeight <= 0; }
};

// Where a template of the catalogue lives: "cgjh.fr3", "report\cgjh.fr3" or "cgjh" all map by
// their base name to <home>/report/cgjh.json. Nothing when the name would leave the folder.
std::optional<QString> templatePath(const QString &name);
// The base name a catalogue file name maps to ("report\cgjh.fr3" gives "cgjh").
QString templateBaseName(const QString &name);

} // namespace report

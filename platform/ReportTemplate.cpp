// Reading and writing report templates (JSON, millimetres).
#include "platform/ReportTemplate.h"

#include "platform/AppHome.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Turns report templates into JSON and back, and maps catalogue names to template files. Loading
// goes from file bytes to a parsed document, then through ReportTemplate::fromJson, which checks
// the header and page width before handing each object of each band to ReportObject::fromJson.
// Saving takes the reverse path through the two toJson methods. Both directions share the name
// tables below, and the readers' defaults must agree with what the writers leave out, or a saved
// template would come back changed.
const char *const kFormat = "storlane-report";
// Written into every saved file and also the highest number fromJson accepts; a lower or missing
// version is still read.
constexpr int kVersion = 1;

// The name is what files store; the caption is only for display and, unlike the name, holds UTF-8
// text.
struct BandName {
    BandKind kind;
    const char *name;
    const char *caption;
};
// Renaming an entry breaks saved files, because fromJson skips a band whose name is not found
// here. The order is also the band order of emptyA4.
const BandName kBands[] = {
    {BandKind::Title, "title", "标题"},
    {BandKind::PageHeader, "pageHeader", "页眉"},
    {BandKind::MasterData, "masterData", "主数据"},
    {BandKind::PageFooter, "pageFooter", "页脚"},
    {BandKind::Summary, "summary", "汇总"},
};

struct ObjectName {
    ObjectKind kind;
    const char *name;
};
// A type name absent from this table is read back as a text object.
const ObjectName kObjects[] = {
    {ObjectKind::Text, "text"},   {ObjectKind::Field, "field"},     {ObjectKind::Line, "line"},
    {ObjectKind::Image, "image"}, {ObjectKind::Barcode, "barcode"},
};

QString alignName(Align a)
{
    switch (a) {
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    return QStringLiteral("left");
}

// The match is exact, including case, unlike the kind names; anything else, an absent key
// included, becomes Left, which is why toJson can omit it.
Align alignFromName(const QString &s)
{
    if (s == QLatin1String("center"))
        return Align::Center;
    if (s == QLatin1String("right"))
        return Align::Right;
    return Align::Left;
}

// Millimetres are kept to a hundredth so that saved files stay readable.
double mm(double v) { return std::round(v * 100.0) / 100.0; }

} // namespace

QString bandKindName(BandKind kind)
{
    for (const auto &b : kBands)
        if (b.kind == kind)
            return QString::fromLatin1(b.name);
    return {};
}

// Ignores case, so "masterdata" finds MasterData. An unknown name gives nothing, which fromJson
// uses to pass over the band.
std::optional<BandKind> bandKindFromName(const QString &name)
{
    for (const auto &b : kBands)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return b.kind;
    return std::nullopt;
}

QString bandCaption(BandKind kind)
{
    for (const auto &b : kBands)
        if (b.kind == kind)
            return QString::fromUtf8(b.caption);
    return {};
}

QString objectKindName(ObjectKind kind)
{
    for (const auto &o : kObjects)
        if (o.kind == kind)
            return QString::fromLatin1(o.name);
    return {};
}

std::optional<ObjectKind> objectKindFromName(const QString &name)
{
    for (const auto &o : kObjects)
        if (name.compare(QLatin1String(o.name), Qt::CaseInsensitive) == 0)
            return o.kind;
    return std::nullopt;
}

// Writes only the keys that matter to the kind, and mostly omits values equal to the default
// fromJson would supply. Changing a default there changes the meaning of files already saved.
QJsonObject ReportObject::toJson() const
{
    QJsonObject o;
    o[QStringLiteral("type")] = objectKindName(kind);
    if (!name.isEmpty())
        o[QStringLiteral("name")] = name;
    // Rounded to hundredths: 12.3456 becomes 1234.56, then 1235, and is stored as 12.35.
    o[QStringLiteral("x")] = mm(x);
    o[QStringLiteral("y")] = mm(y);
    o[QStringLiteral("w")] = mm(w);
    o[QStringLiteral("h")] = mm(h);
    switch (kind) {
    case ObjectKind::Text:
        o[QStringLiteral("text")] = text;
        // Zero is a real setting (no decimals), so only the negative "as stored" value is left
        // out; it returns as -1 on reading.
        if (decimals >= 0)
            o[QStringLiteral("decimals")] = decimals;
        if (hideEmpty)
            o[QStringLiteral("hideEmpty")] = true;
        break;
    case ObjectKind::Field:
        o[QStringLiteral("field")] = field;
        if (!dataset.isEmpty())
            o[QStringLiteral("dataset")] = dataset;
        if (!aggregate.isEmpty())
            o[QStringLiteral("aggregate")] = aggregate;
        if (decimals >= 0)
            o[QStringLiteral("decimals")] = decimals;
        break;
    case ObjectKind::Line:
        break;
    case ObjectKind::Image:
        if (!imageFile.isEmpty())
            o[QStringLiteral("file")] = imageFile;
        // JSON has no binary type, so the bytes travel as base64, which is plain ASCII and loses
        // nothing as Latin-1.
        if (!imageData.isEmpty())
            o[QStringLiteral("data")] = QString::fromLatin1(imageData.toBase64());
        break;
    case ObjectKind::Barcode:
        o[QStringLiteral("text")] = text;
        o[QStringLiteral("symbology")] = symbology;
        o[QStringLiteral("showText")] = showText;
        break;
    }
    if (kind == ObjectKind::Text || kind == ObjectKind::Field || kind == ObjectKind::Barcode) {
        if (!fontFamily.isEmpty())
            o[QStringLiteral("font")] = fontFamily;
        // Zero stands for the report's own size and is therefore not written; the same holds for
        // an empty font family.
        if (fontSize > 0)
            o[QStringLiteral("size")] = fontSize;
        if (bold)
            o[QStringLiteral("bold")] = true;
    }
    if (kind == ObjectKind::Text || kind == ObjectKind::Field) {
        if (align != Align::Left)
            o[QStringLiteral("align")] = alignName(align);
        if (wrap)
            o[QStringLiteral("wrap")] = true;
        if (!frame.isEmpty())
            o[QStringLiteral("frame")] = frame;
    }
    // A line needs its width even without a frame; for the other kinds the width matters only to
    // the frame.
    if (kind == ObjectKind::Line || !frame.isEmpty())
        o[QStringLiteral("lineWidth")] = mm(lineWidth);
    return o;
}

// Never fails: it looks up every key whatever the kind, and a missing or wrongly typed value falls
// back to its default.
ReportObject ReportObject::fromJson(const QJsonObject &o)
{
    ReportObject r;
    r.kind = objectKindFromName(o.value(QStringLiteral("type")).toString()).value_or(ObjectKind::Text);
    r.name = o.value(QStringLiteral("name")).toString();
    r.x = o.value(QStringLiteral("x")).toDouble();
    r.y = o.value(QStringLiteral("y")).toDouble();
    // A line's w and h are offsets to its end point, so they default to 0: a line given only w =
    // 50 stays horizontal, where a default h of 5 would slant it.
    r.w = o.value(QStringLiteral("w")).toDouble(r.kind == ObjectKind::Line ? 0 : 30);
    r.h = o.value(QStringLiteral("h")).toDouble(r.kind == ObjectKind::Line ? 0 : 5);
    r.text = o.value(QStringLiteral("text")).toString();
    r.field = o.value(QStringLiteral("field")).toString();
    r.dataset = o.value(QStringLiteral("dataset")).toString();
    // Lowercased so that "SUM" in a hand-edited file equals "sum"; symbology gets the same
    // treatment.
    r.aggregate = o.value(QStringLiteral("aggregate")).toString().toLower();
    // toInt also returns -1 for a number that is not whole, such as 2.5.
    r.decimals = o.value(QStringLiteral("decimals")).toInt(-1);
    r.hideEmpty = o.value(QStringLiteral("hideEmpty")).toBool(false);
    r.fontFamily = o.value(QStringLiteral("font")).toString();
    r.fontSize = o.value(QStringLiteral("size")).toDouble(0);
    r.bold = o.value(QStringLiteral("bold")).toBool(false);
    r.align = alignFromName(o.value(QStringLiteral("align")).toString());
    r.wrap = o.value(QStringLiteral("wrap")).toBool(false);
    r.frame = o.value(QStringLiteral("frame")).toString();
    r.lineWidth = o.value(QStringLiteral("lineWidth")).toDouble(0.2);
    r.symbology = o.value(QStringLiteral("symbology")).toString(QStringLiteral("code128")).toLower();
    r.showText = o.value(QStringLiteral("showText")).toBool(true);
    r.imageFile = o.value(QStringLiteral("file")).toString();
    r.imageData = QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1());
    return r;
}

// Page size, margins and font come from the struct's member defaults; only the bands are added
// here, one for each entry of kBands.
ReportTemplate ReportTemplate::emptyA4()
{
    ReportTemplate t;
    for (const auto &b : kBands) {
        ReportBand band;
        band.kind = b.kind;
        // The data band repeats for each row, so it starts lower, at 6 mm against 10 mm for the
        // others.
        band.height = b.kind == BandKind::MasterData ? 6 : 10;
        t.bands.push_back(band);
    }
    return t;
}

QJsonObject ReportTemplate::toJson() const
{
    QJsonObject root;
    root[QStringLiteral("format")] = QString::fromLatin1(kFormat);
    root[QStringLiteral("version")] = kVersion;
    if (!title.isEmpty())
        root[QStringLiteral("title")] = title;
    QJsonObject page;
    page[QStringLiteral("width")] = mm(pageWidth);
    page[QStringLiteral("height")] = mm(pageHeight);
    page[QStringLiteral("marginLeft")] = mm(marginLeft);
    page[QStringLiteral("marginTop")] = mm(marginTop);
    page[QStringLiteral("marginRight")] = mm(marginRight);
    page[QStringLiteral("marginBottom")] = mm(marginBottom);
    root[QStringLiteral("page")] = page;
    QJsonObject font;
    font[QStringLiteral("family")] = fontFamily;
    font[QStringLiteral("size")] = fontSize;
    root[QStringLiteral("font")] = font;
    // An array, since object keys are sorted by QJsonObject while array items keep their order.
    QJsonArray vars;
    for (const auto &v : variables) {
        QJsonObject o;
        o[QStringLiteral("name")] = v.name;
        o[QStringLiteral("value")] = v.value;
        vars.append(o);
    }
    root[QStringLiteral("variables")] = vars;
    QJsonArray bandList;
    for (const auto &b : bands) {
        QJsonObject o;
        o[QStringLiteral("type")] = bandKindName(b.kind);
        o[QStringLiteral("height")] = mm(b.height);
        if (b.kind == BandKind::MasterData) {
            // Writes the resolved name, so a band with an empty dataset comes back from a save and
            // load with "frxDBDataset1" set explicitly.
            o[QStringLiteral("dataset")] = b.datasetName();
            // A single column is the reader's default. The column width goes unwritten with it, so
            // a width set on a one-column band does not survive saving.
            if (b.columns > 1) {
                o[QStringLiteral("columns")] = b.columns;
                o[QStringLiteral("columnWidth")] = mm(b.columnWidth);
            }
        }
        QJsonArray objs;
        for (const auto &obj : b.objects)
            objs.append(obj.toJson());
        o[QStringLiteral("objects")] = objs;
        bandList.append(o);
    }
    root[QStringLiteral("bands")] = bandList;
    return root;
}

// Refuses a wrong format, a newer version or an impossible page width; other odd values are
// replaced or clamped. The message gives only the reason, and load adds the path.
std::optional<ReportTemplate> ReportTemplate::fromJson(const QJsonObject &root, QString *error)
{
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat)) {
        if (error)
            *error = QStringLiteral("不是报表模板文件");
        return std::nullopt;
    }
    // The version is checked before anything else is read, since a newer layout could give the
    // same keys another meaning.
    if (root.value(QStringLiteral("version")).toInt(0) > kVersion) {
        if (error)
            *error = QStringLiteral("报表模板的版本较新，本程序不能读取");
        return std::nullopt;
    }
    ReportTemplate t;
    t.title = root.value(QStringLiteral("title")).toString();
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    t.pageWidth = page.value(QStringLiteral("width")).toDouble(210);
    t.pageHeight = page.value(QStringLiteral("height")).toDouble(297);
    t.marginLeft = page.value(QStringLiteral("marginLeft")).toDouble(10);
    t.marginTop = page.value(QStringLiteral("marginTop")).toDouble(10);
    t.marginRight = page.value(QStringLiteral("marginRight")).toDouble(10);
    t.marginBottom = page.value(QStringLiteral("marginBottom")).toDouble(10);
    // Some width must remain between the margins: with 10 mm on each side, a 20 mm page is refused
    // and a 21 mm one passes. Height has no such check because 0 means roll paper.
    if (t.pageWidth <= t.marginLeft + t.marginRight) {
        if (error)
            *error = QStringLiteral("报表模板的纸张宽度不正确");
        return std::nullopt;
    }
    const QJsonObject font = root.value(QStringLiteral("font")).toObject();
    // The fresh template's own values serve as fallbacks, so the default font is defined only in
    // the struct.
    t.fontFamily = font.value(QStringLiteral("family")).toString(t.fontFamily);
    t.fontSize = font.value(QStringLiteral("size")).toDouble(t.fontSize);
    for (const auto &v : root.value(QStringLiteral("variables")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        // A variable without a name could not be referred to by any placeholder, so it is dropped.
        if (!name.isEmpty())
            t.variables.push_back({name, o.value(QStringLiteral("value")).toString()});
    }
    for (const auto &v : root.value(QStringLiteral("bands")).toArray()) {
        const QJsonObject o = v.toObject();
        const auto kind = bandKindFromName(o.value(QStringLiteral("type")).toString());
        if (!kind)
            continue; // a band kind this program does not know prints nothing
        ReportBand b;
        b.kind = *kind;
        b.height = std::max(0.0, o.value(QStringLiteral("height")).toDouble(6));
        b.dataset = o.value(QStringLiteral("dataset")).toString();
        // Keeps the count between 1 and 20: 0 becomes 1 and 50 becomes 20, so code dividing by it
        // never meets zero.
        b.columns = std::clamp(o.value(QStringLiteral("columns")).toInt(1), 1, 20);
        b.columnWidth = std::max(0.0, o.value(QStringLiteral("columnWidth")).toDouble(0));
        for (const auto &ov : o.value(QStringLiteral("objects")).toArray())
            b.objects.push_back(ReportObject::fromJson(ov.toObject()));
        // Bands stay in file order and a repeated kind is kept, though band() finds only the
        // first.
        t.bands.push_back(b);
    }
    return t;
}

std::optional<ReportTemplate> ReportTemplate::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.exists()) {
        if (error)
            *error = QStringLiteral("报表文件不存在：") + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("报表文件无法读取：") + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // A top-level array is valid JSON and raises no parse error, so the object test is needed as
    // well.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("报表文件格式错误：") + QDir::toNativeSeparators(path);
        return std::nullopt;
    }
    // The reason is collected locally, even when the caller wants no message, so that the path can
    // be appended to it.
    QString why;
    auto t = fromJson(doc.object(), &why);
    if (!t && error)
        *error = why + QStringLiteral("：") + QDir::toNativeSeparators(path);
    return t;
}

bool ReportTemplate::save(const QString &path, QString *error) const
{
    // The result is not tested here; if the folder could not be made, opening the file fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the earlier template intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("报表文件无法保存：") + QDir::toNativeSeparators(path);
        return false;
    }
    f.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    // Also returns false when the write above failed, so this one test covers both steps.
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("报表文件无法保存：") + QDir::toNativeSeparators(path);
        return false;
    }
    return true;
}

// The pointer leads into the bands vector: adding or removing bands can invalidate it. Gives
// nullptr when the template has no such band.
ReportBand *ReportTemplate::band(BandKind kind)
{
    for (auto &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const ReportBand *ReportTemplate::band(BandKind kind) const
{
    for (const auto &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// " report\cgjh.fr3 " is trimmed, its backslash turned into a slash, the 7 characters of "report/"
// cut and the extension dropped, leaving "cgjh".
QString templateBaseName(const QString &name)
{
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1String("report/"), Qt::CaseInsensitive))
        n = n.mid(7);
    const int dot = n.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes, so "a.b.fr3" gives "a.b"; a dot in first place is kept, or
    // ".fr3" would become empty.
    if (dot > 0)
        n = n.left(dot);
    return n;
}

std::optional<QString> templatePath(const QString &name)
{
    const QString base = templateBaseName(name);
    // Without this test an empty name would yield ".json", which SafePath::child accepts.
    if (base.isEmpty())
        return std::nullopt;
    // Only the leading "report/" was removed, so "report/sub/x" still holds a slash here and is
    // refused.
    return SafePath::child(AppHome::path(QStringLiteral("report")), base + QStringLiteral(".json"));
}

} // namespace report

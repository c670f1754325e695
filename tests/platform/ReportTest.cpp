// The report engine: layout into pages, PDF text layer, variables as data, barcodes, preview,
// missing templates and the designer.
#include "TestSupport.h"

#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/ReportCatalog.h"
#include "platform/ReportDesigner.h"
#include "platform/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace report;

namespace {

// Builds report templates in code or loads them from files, fills them with variables and rows,
// and checks the pages that come out. Most tests follow one path: a template and data go into a
// Report, prepare() lays them out in millimetres, and the result is read as draw items, as a
// picture or as text taken back out of a PDF. The same bill template serves the layout, preview
// and designer tests, so a change to its bands or object order shifts the page counts, heights and
// indexes expected there. Files are written below the home folder of the fixture or into the build
// folder.
ReportObject text(double x, double y, double w, double h, const QString &t, bool bold = false)
{
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    o.text = t;
    o.bold = bold;
    return o;
}

// A data cell at the top of its band. Its 6 mm height equals that of a line in the bill, so the
// frames of successive rows meet without a gap.
ReportObject field(double x, double w, const QString &name, int decimals = -1)
{
    ReportObject o;
    o.kind = ObjectKind::Field;
    o.x = x;
    o.y = 0;
    o.w = w;
    o.h = 6;
    o.field = name;
    o.decimals = decimals;
    o.frame = QStringLiteral("b");
    return o;
}

// A bill on A4: title with variables, column heads, one 6 mm line per row, totals and page numbers.
ReportTemplate billTemplate()
{
    ReportTemplate t;
    t.title = QStringLiteral("采购进货单");
    // A band is given as kind, height, dataset and objects. Positions of objects count from the
    // corner of their band, which is why each band starts again at 0.
    ReportBand title{BandKind::Title, 30, {}, {}};
    title.objects << text(0, 0, 190, 10, QStringLiteral("[comName]采购进货单"), true)
                  << text(0, 12, 95, 6, QStringLiteral("供货商：[ghsName]"))
                  << text(95, 12, 95, 6, QStringLiteral("单号：[j_sn]"));
    ReportBand header{BandKind::PageHeader, 6, {}, {}};
    header.objects << text(0, 0, 15, 6, QStringLiteral("序号")) << text(15, 0, 100, 6, QStringLiteral("商品名称"))
                   << text(115, 0, 35, 6, QStringLiteral("数量")) << text(150, 0, 40, 6, QStringLiteral("金额"));
    // The order of these objects is relied on by index: 0 is the line number, 1 the name, 2 the
    // quantity and 3 the amount.
    ReportBand master{BandKind::MasterData, 6, kLinesDataset, {}};
    master.objects << text(0, 0, 15, 6, QStringLiteral("[Line]")) << field(15, 100, QStringLiteral("g_name"))
                   << field(115, 35, QStringLiteral("jh_sl"), 2) << field(150, 40, QStringLiteral("jh_je"), 2);
    ReportBand summary{BandKind::Summary, 8, {}, {}};
    // Has the place and width of the amount column, so the sum stands right under the amounts it
    // adds up.
    ReportObject total = field(150, 40, QStringLiteral("jh_je"), 2);
    total.aggregate = QStringLiteral("sum");
    summary.objects << text(0, 1, 100, 6, QStringLiteral("合计（大写）：[yf]")) << total;
    ReportBand footer{BandKind::PageFooter, 8, {}, {}};
    footer.objects << text(0, 1, 190, 6, QStringLiteral("第[Page]页 共[TotalPages]页"));
    t.bands << title << header << master << summary << footer;
    return t;
}

// Makes n rows whose content tells their number: row i has the name 商品i号, quantity i and amount
// 2.5 * i, so row 4 holds 4 and 10. The cells of a row must stay in the order of the columns,
// which is how they are matched.
ReportDataset lines(int n)
{
    ReportDataset d;
    d.columns = {QStringLiteral("j_sn"), QStringLiteral("g_name"), QStringLiteral("jh_sl"), QStringLiteral("jh_je")};
    for (int i = 1; i <= n; ++i)
        d.rows.push_back({QStringLiteral("CJ2024010100%1").arg(i % 10), QStringLiteral("商品%1号").arg(i),
                          QString::number(i), QString::number(i * 2.5)});
    return d;
}

// Reads the text layer of a PDF with the external program pdftotext, which must be installed. It
// ends each page with a form feed. The result is empty if the program does not start or takes over
// 20 seconds, so callers check for text before they look for something missing from it.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class ReportTest : public HomeTest {};

TEST_F(ReportTest, FortyLinesMakeTwoPdfPagesWithChineseAndQuotesInTheTextLayer)
{
    Report r;
    r.setTemplate(billTemplate());
    r.setVariable(QStringLiteral("comName"), QStringLiteral("星辰商贸"));
    // The supplier's name holds quotes and a placeholder that is also a real variable. It must
    // come out letter for letter, while the same [comName] in the title of the template is
    // replaced.
    r.setVariable(QStringLiteral("ghsName"), QStringLiteral("O'Brien \"大发\" [comName] 供应"));
    r.setVariable(QStringLiteral("yf"), QStringLiteral("贰仟零伍拾元整"));
    r.setDataset(kLinesDataset, lines(40));

    const ReportDocument doc = r.prepare();
    // Of 297 mm, two margins of 10, the title 30, the heads 6 and the footer 8 leave 233 mm. That
    // is room for 38 lines of 6 mm (228) but not for 39 (234), so 40 lines need a second page.
    ASSERT_EQ(doc.pages.size(), 2);

    const QString pdf = homePath() + QStringLiteral("/bill.pdf");
    ASSERT_TRUE(r.exportPdf(pdf));
    const QString txt = pdfText(pdf);
    ASSERT_FALSE(txt.isEmpty()) << "pdftotext gave nothing";
    EXPECT_EQ(txt.count(QLatin1Char('\f')), 2) << txt.toStdString();
    EXPECT_TRUE(txt.contains(QStringLiteral("星辰商贸采购进货单")));
    EXPECT_TRUE(txt.contains(QStringLiteral("O'Brien \"大发\" [comName] 供应"))) << txt.toStdString();
    // The lines run over to the second page, which repeats the column heads, not the title.
    const QString first = txt.section(QLatin1Char('\f'), 0, 0);
    // Section 0 is the text before the first form feed, which is page one, and section 1 is page
    // two.
    const QString second = txt.section(QLatin1Char('\f'), 1, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("商品1号")));
    EXPECT_TRUE(first.contains(QStringLiteral("商品37号")));
    EXPECT_FALSE(first.contains(QStringLiteral("商品40号")));
    EXPECT_TRUE(second.contains(QStringLiteral("商品40号")));
    EXPECT_TRUE(second.contains(QStringLiteral("商品名称")));
    EXPECT_FALSE(second.contains(QStringLiteral("供货商：")));
    EXPECT_TRUE(txt.contains(QStringLiteral("第1页 共2页")));
    EXPECT_TRUE(txt.contains(QStringLiteral("第2页 共2页")));
    // 2.5 + 5 + ... + 100 = 2050, printed once after the last line.
    EXPECT_TRUE(txt.contains(QStringLiteral("2050.00"))) << txt.toStdString();
    // The amount in words sits in the summary band, so a count of one shows that this band is not
    // repeated on every page.
    EXPECT_EQ(txt.count(QStringLiteral("贰仟零伍拾元整")), 1);
}

TEST_F(ReportTest, ValuesArePrintedAsTypedAndNeverReadAsPlaceholders)
{
    Report r;
    ReportTemplate t;
    ReportBand title{BandKind::Title, 10, {}, {}};
    // One placeholder for each rule: a name in other case than the variable, a value that comes
    // with the template, an unknown name that prints as nothing, and two texts that are no names
    // because of a space or a dot and so stay as they are.
    title.objects << text(0, 0, 190, 6, QStringLiteral("[Note]|[comTele]|[missing]|[not a name]|[ghs.x]"));
    t.bands << title;
    t.variables << ReportVariable{QStringLiteral("comTele"), QStringLiteral("0755-1234")};
    r.setTemplate(t);
    // This value is itself full of brackets and holds a known placeholder. Were the text searched
    // again after replacing, [comTele] would turn into the telephone number.
    r.setVariable(QStringLiteral("note"), QStringLiteral("'[comTele]' ]['' \"x\""));
    const QStringList texts = r.prepare().texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first(), QStringLiteral("'[comTele]' ]['' \"x\"|0755-1234||[not a name]|[ghs.x]"));
}

TEST_F(ReportTest, TemplateVariablesComeWithTheFileAndSurviveASaveAndLoad)
{
    ReportTemplate t = billTemplate();
    t.variables << ReportVariable{QStringLiteral("title"), QStringLiteral("商品报损单")};
    t.pageWidth = 80;
    // A height of 0 marks roll paper, whose length is found only when the report is laid out.
    t.pageHeight = 0;
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    ASSERT_TRUE(t.save(homePath() + QStringLiteral("/report/bsby.json")));

    Report r;
    // The name is given in the old form, with a backslash and the ending .fr3, yet it finds
    // report/bsby.json below the home folder.
    ASSERT_TRUE(r.loadFromFile(QStringLiteral("report\\bsby.fr3")));
    // Variable names ignore case: the file says "title".
    EXPECT_EQ(r.variable(QStringLiteral("TITLE")), QStringLiteral("商品报损单"));
    EXPECT_EQ(r.reportTemplate().bands.size(), 5);
    EXPECT_EQ(r.reportTemplate().band(BandKind::MasterData)->objects.at(2).field, QStringLiteral("jh_sl"));
    EXPECT_TRUE(r.reportTemplate().isRoll());
    // Clearing also drops the variables that came with the file, not just those set from code.
    r.clearVariables();
    EXPECT_FALSE(r.hasVariable(QStringLiteral("title")));
    // Roll paper: one page exactly as long as what is printed on it.
    r.setDataset(kLinesDataset, lines(40));
    const auto doc = r.prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    // Margin 10, title 30, heads 6, forty lines of 6 = 240, summary 8, footer 8 and margin 10 make
    // 312 mm. The same lines took two pages on A4.
    EXPECT_NEAR(doc.pages.first().height, 10 + 30 + 6 + 40 * 6 + 8 + 8 + 10, 0.01);
}

TEST_F(ReportTest, AMissingOrBrokenTemplateIsAnErrorNamingTheFileWhenPrinting)
{
    Report r;
    EXPECT_FALSE(r.loadFromFile(QStringLiteral("cgjh9.fr3")));
    // A failed load is remembered: each attempt to print, export or preview afterwards fails as
    // well, and the message names the .json file although the caller asked for .fr3.
    EXPECT_FALSE(r.exportPdf(homePath() + QStringLiteral("/x.pdf")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("cgjh9.json"))) << Messages::lastText().toStdString();
    // The refusal comes before anything is written, so no empty PDF is left behind.
    EXPECT_FALSE(QFile::exists(homePath() + QStringLiteral("/x.pdf")));
    EXPECT_FALSE(r.showPreview());

    QDir().mkpath(homePath() + QStringLiteral("/report"));
    QFile f(homePath() + QStringLiteral("/report/spxs.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Here the file exists but cannot be parsed, which must end the same way as a missing one.
    f.write("{ not json");
    f.close();
    EXPECT_FALSE(r.loadFromFile(QStringLiteral("spxs.fr3")));
    EXPECT_FALSE(r.printDirect());
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("spxs.json")));

    // A name from data never leaves the report folder.
    EXPECT_FALSE(templatePath(QStringLiteral("../../etc/passwd")).has_value());
    // Backslashes count as separators here too, so climbing out of the report folder with them is
    // refused just like with slashes.
    EXPECT_FALSE(templatePath(QStringLiteral("report\\..\\x.fr3")).has_value());
    EXPECT_EQ(*templatePath(QStringLiteral("report\\cgjh2.fr3")), AppHome::path(QStringLiteral("report/cgjh2.json")));
    EXPECT_FALSE(r.loadFromFile(homePath() + QStringLiteral("/report/spxs.json")));
}

TEST_F(ReportTest, ALongWrappedNameGrowsItsLineAndStretchesTheCellsBesideIt)
{
    ReportTemplate t;
    // No dataset is named for this band, and still the rows set under kLinesDataset run through
    // it.
    ReportBand master{BandKind::MasterData, 6, {}, {}};
    ReportObject name = field(0, 30, QStringLiteral("g_name"));
    // Only the name may wrap. The number beside it has no reason of its own to grow, so its height
    // shows whether the row stretches as a whole.
    name.wrap = true;
    master.objects << name << field(30, 20, QStringLiteral("jh_sl"));
    t.bands << master;
    Report r;
    r.setTemplate(t);
    ReportDataset d;
    d.columns = {QStringLiteral("g_name"), QStringLiteral("jh_sl")};
    d.rows = {{QStringLiteral("特级东北五常有机稻花香大米（真空包装）十公斤装礼盒"), QStringLiteral("1")},
              {QStringLiteral("盐"), QStringLiteral("2")}};
    r.setDataset(kLinesDataset, d);
    const auto page = r.prepare().pages.first();
    // Two rows of two cells, in reading order: items 0 and 1 are the first row, item 2 is the name
    // in the second.
    ASSERT_EQ(page.items.size(), 4);
    // The line is designed 6 mm high, so more than 9 mm means that the long name really took
    // further lines.
    EXPECT_GT(page.items.at(0).rect.height(), 9.0);
    EXPECT_DOUBLE_EQ(page.items.at(1).rect.height(), page.items.at(0).rect.height());
    // The second line starts below the grown first one.
    EXPECT_NEAR(page.items.at(2).rect.top(), page.items.at(0).rect.bottom(), 0.01);
}

// One content to encode. With bars false the content is not valid for its symbology, and an almost
// empty box is expected in place of the bars.
struct BarcodeCase {
    const char *symbology;
    const char *content;
    bool bars;
};
// Takes the parameter through WithParamInterface because ReportTest is already a test class;
// TestWithParam would bring in a second test base.
class ReportBarcodeTest : public ReportTest, public ::testing::WithParamInterface<BarcodeCase> {};

TEST_P(ReportBarcodeTest, DrawsBarsForValidContentAndAFrameOtherwise)
{
    ReportTemplate t;
    // Without these margins a position in the band is also the position on the paper: the barcode
    // fills 5 to 55 mm across and 5 to 25 mm down.
    t.marginLeft = t.marginTop = 0;
    ReportBand title{BandKind::Title, 30, {}, {}};
    ReportObject bc;
    bc.kind = ObjectKind::Barcode;
    bc.x = 5;
    bc.y = 5;
    bc.w = 50;
    bc.h = 20;
    bc.symbology = QString::fromLatin1(GetParam().symbology);
    // The content comes through a variable and not as fixed text, so replacing placeholders is
    // tested for barcodes as well.
    bc.text = QStringLiteral("[g_sptm]");
    title.objects << bc;
    t.bands << title;
    Report r;
    r.setTemplate(t);
    r.setVariable(QStringLiteral("g_sptm"), QString::fromLatin1(GetParam().content));
    const auto doc = r.prepare();
    const QImage img = pageImage(doc.pages.first(), 200);
    // Count dark columns across the middle of the bar area: bars give many dark/light changes.
    const double k = 200 / 25.4;
    // At 200 dots per inch a millimetre is about 7.87 pixels, so this is pixel row 78, 10 mm down
    // and well inside the box. The scan runs over its full width, columns 39 to 432.
    const int y = int(10 * k);
    int changes = 0;
    bool dark = false;
    for (int x = int(5 * k); x < int(55 * k); ++x) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        // Counts edges, not dark pixels: a bar gives two, one on each side. An EAN-13 code has 30
        // bars and so 60 edges, well over 40, while the two sides of a frame give about four.
        if (d != dark)
            ++changes;
        dark = d;
    }
    if (GetParam().bars)
        EXPECT_GT(changes, 40);
    else
        EXPECT_LT(changes, 6);
}

// For 690123456789 the digits in odd places add up to 26 and those in even places to 34, and 26 +
// 3 * 34 = 128. The check digit that fills this up to 130 is 2, so the same number ending in 0
// must not be drawn as bars.
INSTANTIATE_TEST_SUITE_P(Symbologies, ReportBarcodeTest,
                         ::testing::Values(BarcodeCase{"ean13", "6901234567892", true},
                                           BarcodeCase{"ean13", "6901234567890", false}, // wrong check digit
                                           BarcodeCase{"code39", "ABC-123", true},
                                           BarcodeCase{"code128", "g0001/XL", true}),
                         [](const auto &info) {
                             return caseName({info.param.symbology, info.param.content});
                         });

TEST_F(ReportTest, PreviewPagesThroughZoomsAndExports)
{
    Report r;
    r.setTemplate(billTemplate());
    r.setDataset(kLinesDataset, lines(40));
    ReportPreview preview(r);
    EXPECT_EQ(preview.pageCount(), 2);
    EXPECT_EQ(preview.currentPage(), 0);
    preview.nextPage();
    // The second step finds no further page and stays on the last one, which has index 1 since
    // pages count from 0.
    preview.nextPage();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.firstPage();
    EXPECT_EQ(preview.currentPage(), 0);
    preview.lastPage();
    EXPECT_EQ(preview.currentPage(), 1);
    preview.zoomIn();
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
    preview.setZoom(0.5);
    // Half size is not the lower limit: one more step must still make the page smaller.
    preview.zoomOut();
    EXPECT_LT(preview.zoom(), 0.5);
    const QString pdf = homePath() + QStringLiteral("/p.pdf");
    EXPECT_TRUE(preview.exportPdfTo(pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("商品40号")));
}

TEST_F(ReportTest, DesignerMovesAnObjectWithTheMouseSavesAndReloadsIt)
{
    const QString path = homePath() + QStringLiteral("/report/cgjh.json");
    ASSERT_TRUE(billTemplate().save(path));
    {
        // The designer lives only in this block, so the checks after it see what reached the file
        // and not what is still in memory.
        ReportDesigner designer(path);
        designer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
        // Drag "供货商：" 10 mm to the right and 2 mm down (it snaps to half millimetres).
        DesignerItem *item = designer.itemFor(BandKind::Title, 1);
        ASSERT_NE(item, nullptr);
        QGraphicsView *view = designer.findChild<QGraphicsView *>();
        // Scene units per millimetre. Positions of objects are in millimetres, those of items on
        // the screen in scene units.
        const double k = ReportDesigner::unit();
        // Grips the item 5 mm from its left and 3 mm from its top, inside its 95 by 6 mm. Both
        // points are worked out before the press, because once the item moves the same inner point
        // lies elsewhere in the scene.
        const QPoint from = view->mapFromScene(item->mapToScene(QPointF(5 * k, 3 * k)));
        const QPoint to = view->mapFromScene(item->mapToScene(QPointF(15 * k, 5 * k)));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The event is built by hand to state that the left button is held: a graphics item
        // follows the mouse only while the event says so.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        const ReportObject *moved = designer.object(BandKind::Title, 1);
        // The object started at 0 and 12 mm, so the drag ends at 10 and 14. The tolerance of 0.3
        // covers rounding to whole pixels but is smaller than one snapping step of 0.5.
        EXPECT_NEAR(moved->x, 10, 0.3);
        EXPECT_NEAR(moved->y, 14, 0.3);
        EXPECT_TRUE(designer.isModified());

        // Add a barcode to the page footer and a data field to the lines, then save.
        const int b = designer.addObject(ObjectKind::Barcode, BandKind::PageFooter);
        // Works on a copy and hands it back through setObject(), since object() gives read access
        // only; this way the designer takes part in the change.
        ReportObject bc = *designer.object(BandKind::PageFooter, b);
        bc.symbology = QStringLiteral("ean13");
        bc.x = 150;
        designer.setObject(BandKind::PageFooter, b, bc);
        designer.addObject(ObjectKind::Field, BandKind::MasterData);
        ASSERT_TRUE(designer.save());
        EXPECT_FALSE(designer.isModified());
    }
    const auto t = ReportTemplate::load(path);
    ASSERT_TRUE(t.has_value());
    // Index 1 is still the supplier line, as its text proves below: moving an object does not
    // change its place in the band.
    const ReportObject &o = t->band(BandKind::Title)->objects.at(1);
    EXPECT_EQ(o.text, QStringLiteral("供货商：[ghsName]"));
    EXPECT_NEAR(o.x, 10, 0.3);
    EXPECT_NEAR(o.y, 14, 0.3);
    // New objects are appended, so the barcode is the last one in its band.
    EXPECT_EQ(t->band(BandKind::PageFooter)->objects.last().symbology, QStringLiteral("ean13"));
    EXPECT_DOUBLE_EQ(t->band(BandKind::PageFooter)->objects.last().x, 150);
    // The four cells of the bill and the field added above.
    EXPECT_EQ(t->band(BandKind::MasterData)->objects.size(), 5);
}

TEST_F(ReportTest, DesignerOnAMissingFileStartsAnEmptyA4AndKeepsObjectsInTheirBand)
{
    const QString path = homePath() + QStringLiteral("/report/kcdbd.json");
    ReportDesigner designer(path);
    const auto &t = designer.reportTemplate();
    EXPECT_DOUBLE_EQ(t.pageWidth, 210);
    EXPECT_DOUBLE_EQ(t.pageHeight, 297);
    EXPECT_EQ(t.bands.size(), 5);
    const int i = designer.addObject(ObjectKind::Text, BandKind::Title);
    DesignerItem *item = designer.itemFor(BandKind::Title, i);
    // Pushes the item far off the paper to both sides. The item itself limits its position, so no
    // mouse is needed for this.
    item->setPos(item->pos() + QPointF(500 * ReportDesigner::unit(), 500 * ReportDesigner::unit()));
    const ReportObject *o = designer.object(BandKind::Title, i);
    // The printable width is 210 less two margins of 10, and the object must end at that edge: one
    // 40 mm wide would stop at x = 150. Downwards the limit is the height of the band, not of the
    // page.
    EXPECT_DOUBLE_EQ(o->x, 190 - o->w);
    EXPECT_DOUBLE_EQ(o->y, t.band(BandKind::Title)->height - o->h);
    designer.reject(); // answered yes: saves
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ReportTest, CatalogueHasTheBuiltInRowsInOrder)
{
    const auto &c = builtInCatalog();
    ASSERT_EQ(c.size(), 172);
    EXPECT_STREQ(c.first().sn, "100001");
    EXPECT_STREQ(c.first().file, "cgjh.fr3");
    EXPECT_STREQ(c.last().sn, "700011");
    int stats = 0, twice = 0;
    for (const auto &e : c) {
        // Each comparison adds 1 when it holds and 0 when not.
        stats += e.category == 4;
        twice += QByteArray(e.sn) == "200010";
    }
    EXPECT_EQ(stats, 44);
    // The number 200010 stands for two rows, so a search by number alone cannot tell which one is
    // meant.
    EXPECT_EQ(twice, 2);
    EXPECT_STREQ(c.at(26).title, "商品出库单");
    EXPECT_STREQ(c.at(26).sn, "200010");
    // Row 27 has a lower number than row 26: the order of the list is its own and must not be
    // replaced by sorting.
    EXPECT_STREQ(c.at(27).sn, "200007");
    EXPECT_EQ(catalogCategories().at(6), QStringLiteral("系统设置"));
}

// Every shipped template loads and prints a bill of sample lines on clean pages.
class ShippedTemplateTest : public ReportTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ShippedTemplateTest, LoadsAndPrintsSampleLines)
{
    const QString name = QString::fromLatin1(GetParam());
    Report r;
    // Takes a full path, as the templates lie in the source folder, while loadFromFile() stays
    // within the report folder of the home.
    ASSERT_TRUE(r.loadFromPath(sourcePath(QStringLiteral("resources/report/")) + name + QStringLiteral(".json")))
        << r.loadError().toStdString();
    const ReportTemplate &t = r.reportTemplate();
    ASSERT_NE(t.band(BandKind::MasterData), nullptr);
    // Sample values for every variable and field the template names.
    ReportDataset d;
    // Collects the fields over all bands, not just the lines, because a total names its field too.
    // A field used twice must become one column.
    for (const ReportBand &b : t.bands)
        for (const ReportObject &o : b.objects) {
            if (!o.field.isEmpty() && !d.columns.contains(o.field))
                d.columns << o.field;
            // Finds the placeholders whose text has the form of a name. The three left out below
            // are filled by the engine while printing, so they get no sample value.
            static const QRegularExpression re(QStringLiteral("\\[([A-Za-z_][A-Za-z0-9_]*)\\]"));
            for (auto it = re.globalMatch(o.text); it.hasNext();) {
                const QString v = it.next().captured(1);
                if (v != QLatin1String("Page") && v != QLatin1String("TotalPages") && v != QLatin1String("Line"))
                    r.setVariable(v, v == QLatin1String("comName") ? QStringLiteral("星辰商贸有限公司")
                                                                   : QStringLiteral("示例") + v);
            }
        }
    // Rows are filled by going through the columns, so each cell lands under its own field. Names
    // are made long, as in real bills, and the rest are numbers: 1.5, 3, 4.5 and so on up to 12.
    for (int i = 1; i <= 8; ++i) {
        QStringList row;
        for (const QString &c : d.columns)
            row << (c == QLatin1String("g_name") ? QStringLiteral("示例商品%1 康师傅红烧牛肉面").arg(i)
                                                 : QString::number(i * 1.5));
        d.rows << row;
    }
    r.setDataset(kLinesDataset, d);
    const ReportDocument doc = r.prepare();
    // Every shipped paper size has to hold eight lines on a single page, small forms included.
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList texts = doc.texts();
    // The texts are joined with nothing between them, so the name is found even if it were divided
    // over neighbouring items.
    EXPECT_TRUE(texts.join(QString()).contains(QStringLiteral("示例商品8"))) << name.toStdString();
    // Nothing is placed outside the paper.
    for (const DrawItem &i : doc.pages.first().items) {
        // The hundredth of a millimetre allows for rounding in the layout, not for a real
        // overhang.
        EXPECT_GE(i.rect.left(), -0.01) << name.toStdString();
        EXPECT_LE(i.rect.right(), t.pageWidth + 0.01) << name.toStdString();
    }
    QDir().mkpath(buildPath(QStringLiteral("templates")));
    // Kept for a look: one picture per template in the build folder. Nothing is compared with it.
    pageImage(doc.pages.first(), 80).save(buildPath(QStringLiteral("templates/")) + name + QStringLiteral(".png"));
}

INSTANTIATE_TEST_SUITE_P(Bills, ShippedTemplateTest,
                         ::testing::Values("cgjh", "cgjh2", "cgth", "cgth2", "spxs", "spxs2", "spxs4", "xsth", "xsth2",
                                           "xsth4", "kcdbd", "kcdbd2", "posxp", "posxp58", "cfd", "cfd2", "kbd",
                                           "kbd2"),
                         [](const auto &info) { return caseName({info.param}); });

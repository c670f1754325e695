// The goods imports: the mapped goods import with opening stock driven through its window,
// and the unit-price, auxiliary-unit and storage-location imports on their sheets.
#include "MasterdataFixture.h"
#include "ProgressWatch.h"
#include "SheetFixture.h"
#include "UiDriver.h"

#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/MasterRecords.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsData.h"
#include "masterdata/GoodsImport.h"
#include "masterdata/TF_Spxxgl_Import.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <array>
#include <tuple>

namespace {

// Builds a sheet in memory, so the price, auxiliary-unit and location importers can be called
// without writing a file. The first row passed in holds the captions and data starts with the
// second.
workbook::Sheet sheetOf(const QVector<QStringList> &rows)
{
    workbook::Sheet s;
    s.rows = rows;
    return s;
}

} // namespace

class GoodsImportTest : public MasterdataTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the category calls below already use db().
        MasterdataTest::SetUp();
        const auto r = goods::createCategory(db(), goods::RootClassKey); // "1001", key and gc_cid 3
        goods::renameCategory(db(), r.key, QStringLiteral("饮料"));
        // Kept for the tree selection in toMapping and for the class id in the import options.
        // addGoods repeats the same category as literals, so a change here has to be made there
        // too.
        m_class = r.key;
    }
    // Goes through instructions and category to the mapping step with the file read.
    void toMapping(TF_Spxxgl_Import &w, const QString &file)
    {
        // The steps follow the window's own order: start, pick a category, next, then the file.
        // Callers find the window on the mapping step and press 下一步 themselves to reach the row
        // list.
        w.show();
        ui::settle();
        ui::clickButton(&w, QStringLiteral("准备开始"));
        // A failing ASSERT returns from this helper but not from the calling test, which carries
        // on with the window wherever it stopped. The first failure reported is therefore the one
        // to look at.
        ASSERT_TRUE(w.tree->selectKey(m_class));
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the tree itself. It aims at the current item and so relies on the selection made just
        // before.
        QTest::mouseClick(w.tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.tree->visualItemRect(w.tree->currentItem()).center());
        ui::clickButton(&w, QStringLiteral("下一步"));
        // The file is handed over directly and not picked in a dialog, which would block the test.
        ASSERT_TRUE(w.openFile(file));
    }
    QString path(const char *name) const { return homePath() + QLatin1Char('/') + QLatin1String(name); }
    // A goods of the category made in SetUp, without opening stock.
    void addGoods(const QString &sn, const QString &name, double purchase = 0, double sale = 0)
    {
        // The class values must match the category SetUp creates: code 1001, id 3, name 饮料. The
        // unit 件 matters as well, since the auxiliary-unit test expects a second 件 on such a goods
        // to be rejected as a duplicate.
        goods::NewGoods g;
        g.classSn = QStringLiteral("1001");
        g.classCid = 3;
        g.className = QStringLiteral("饮料");
        g.sn = sn;
        g.name = name;
        g.unit = QStringLiteral("件");
        g.purchasePrice = purchase;
        g.salePrice = sale;
        goods::addGoods(db(), g);
    }
    int m_class = 0;
};

// One sheet covers three outcomes: A is complete, B has no unit and fails, C has a unit with
// blanks around it and no opening stock. B's failure neither stops C nor uses up a code, so A gets
// 30000001 and C gets 30000002.
TEST_F(GoodsImportTest, ImportsGoodsWithOpeningStockAndReportsEveryRow)
{
    const QString file = writeSheet(path("goods.xlsx"), {{"商品名称", "单位", "期初库存", "预设进价"},
                                                         {"A", "件", "5", "2"},
                                                         {"B", "", "", ""},
                                                         {"C", " 盒 ", "", ""}});
    TF_Spxxgl_Import w;
    toMapping(w, file);
    // The four fields counted here are the four captions of the sheet, all of them recognised.
    EXPECT_EQ(w.lMapping->text(), QStringLiteral("请选择要导入的字段（共4个字段）"));
    EXPECT_TRUE(w.chkAutoBH->isChecked());
    ui::clickButton(&w, QStringLiteral("下一步"));
    EXPECT_EQ(w.lRows->text(), QStringLiteral("选择要导入的 商品资料（共3条记录）"));
    // The code is already shown in the row list before anything is imported. The database check
    // further down expects A to be stored under this same code.
    EXPECT_EQ(w.rowGrid->item(0, 2)->text(), QStringLiteral("[30000001]A"));
    // Drops earlier messages, so that lastText() below can come from this import alone.
    clearMessages();
    ui::clickButton(&w, QStringLiteral("导入"));

    // The counts have to add up: 2 imported, 1 failed and 0 cancelled make the 3 data rows, the
    // caption row not counted.
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n取消导入0条"));
    EXPECT_EQ(w.rowGrid->item(0, 3)->text(), QStringLiteral("导入成功"));
    EXPECT_EQ(w.rowGrid->item(1, 3)->text(), QStringLiteral("导入失败,单位不能为空!"));
    const auto a = db().one(QStringLiteral("select * from jxc_goods where g_name = 'A'"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text(QStringLiteral("g_sn")), QStringLiteral("30000001"));
    EXPECT_EQ(a->text(QStringLiteral("gc_sn")), QStringLiteral("1001"));
    // Opening stock is a ledger row flagged qc. For A its quantity is 5 and its amount 5 × 2 = 10,
    // the purchase price of the sheet serving as the cost.
    const auto qcA = db().one(QStringLiteral(
        "select gl_sl, gl_je, gl_kdrq, ghs_name from jxc_goodslist where g_sn = '30000001' and gl_flag = 'qc'"));
    ASSERT_TRUE(qcA);
    EXPECT_DOUBLE_EQ(qcA->num(QStringLiteral("gl_sl")), 5);
    EXPECT_DOUBLE_EQ(qcA->num(QStringLiteral("gl_je")), 10);
    EXPECT_EQ(qcA->text(QStringLiteral("gl_kdrq")), goods::openingLedgerDate());
    EXPECT_EQ(qcA->text(QStringLiteral("ghs_name")), QStringLiteral("期初建账"));
    const auto c = db().one(QStringLiteral("select * from jxc_goods where g_name = 'C'"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text(QStringLiteral("g_sn")), QStringLiteral("30000002"));
    // The unit is stored with its blanks, and the unit list receives the same spelling. Trimming
    // in one of the two places would leave the goods with a unit the list does not have.
    EXPECT_EQ(c->text(QStringLiteral("dw_name")), QStringLiteral(" 盒 "));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dw where dw_name = ' 盒 '")), 1);
    // An empty opening stock still gives C a stock row and an opening ledger row, the latter with
    // quantity 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcsp where g_sn = '30000002'")), 1);
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select gl_sl from jxc_goodslist where g_sn = '30000002' and gl_flag = 'qc'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_name = 'B'")), 0);
}

// The opening rows an import writes hold the running values, and the stock rows the cost, that
// a full re-run of each row gives: also for a price the columns store rounded, and for a code
// whose earlier goods was deleted and left a later sale in the books.
TEST_F(GoodsImportTest, OpeningRowsHoldWhatAFullReRunGives)
{
    // Puts a sale of 1 at 3.0 into the books under 30000002 while no goods with that code has been
    // added. The second row of the sheet, B, then receives this code, so its opening row has to
    // fit in with a ledger row that already exists.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QStringLiteral("xs")},
                                                  {QStringLiteral("gl_djh"), QStringLiteral("XS1")},
                                                  {QStringLiteral("gl_kdrq"), QStringLiteral("2026-01-05")},
                                                  {QStringLiteral("g_sn"), QStringLiteral("30000002")},
                                                  {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                  {QStringLiteral("gl_sl"), 1.0},
                                                  {QStringLiteral("gl_dj"), 3.0},
                                                  {QStringLiteral("gl_je"), 3.0}});
    workbook::Sheet sheet;
    // The prices of B and D have more decimals than the columns keep: 3.5 × 1.123456789 is
    // 3.9320987615 and 2 × 0.3333333333 is 0.6666666666. Amounts worked out from the unrounded
    // price could differ from those a re-run derives from the stored one. C covers zero quantity
    // at zero price.
    sheet.rows = {{"商品名称", "单位", "期初库存", "预设进价"},
                  {"A", "件", "5", "2"},
                  {"B", "件", "3.5", "1.123456789"},
                  {"C", "件", "0", "0"},
                  {"D", "件", "2", "0.3333333333"}};
    const auto columns =
        sheetimport::mappedColumns(sheetimport::mapCaptions(db(), sheet.rows.first(), QStringLiteral("jxc_goods")));
    goodsimport::Options o;
    o.classSn = QStringLiteral("1001");
    o.classCid = m_class;
    o.warehouseSn = QStringLiteral("100001");
    // stage prepares the rows and run then works on that same list, so both calls must get the
    // same sheet, columns and options.
    auto staged = goodsimport::stage(db(), sheet, columns, o, true);
    ASSERT_EQ(goodsimport::run(db(), sheet, columns, staged, o).imported, 4);

    // Takes a snapshot of the running values in the ledger and of the stock rows. Both queries are
    // ordered, so two snapshots can be compared position by position. The ledger part is not
    // limited to opening rows: a change to the sale inserted above would show up too.
    const auto books = [this] {
        QVector<QVariantList> out;
        for (const Row &r : db().query(QStringLiteral("select id, g_sn, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, "
                                                      "u_name from jxc_goodslist order by id")))
            out << r.values();
        for (const Row &r : db().query(
                 QStringLiteral("select g_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp order by g_sn, ck_sn")))
            out << r.values();
        return out;
    };
    // Must be taken before the recosting below, which writes to the same tables.
    const QVector<QVariantList> imported = books();
    const Rows opening =
        db().query(QStringLiteral("select g_sn, u_name from jxc_goodslist where gl_flag = 'qc' order by id"));
    ASSERT_EQ(opening.size(), 4);
    // The user name is checked apart from the snapshots, since comparing them would not notice a
    // wrong name that stays the same in both. The goods code is printed on failure to tell the
    // rows apart.
    for (const Row &r : opening)
        EXPECT_EQ(r.text(1), GetDefaultUserName(db())) << r.text(0).toStdString();
    {
        Transaction tx(db());
        // Recosts the opening rows one at a time in the order they were written, all in one
        // transaction. If the import wrote the right values, this changes nothing and the
        // snapshots match.
        for (const Row &r : db().query(QStringLiteral("select id from jxc_goodslist where gl_flag = 'qc' order by id")))
            RecostGoodsLedger(db(), r.integer(QStringLiteral("id")));
        tx.commit();
    }
    EXPECT_EQ(books(), imported);
}

// A long import shows its rows done of its rows while the window keeps painting, and the Esc
// pressed halfway is dropped: the run ends whole, the window stays open.
TEST_F(GoodsImportTest, ALongImportShowsItsRowsAndIgnoresKeysMeanwhile)
{
    // The rows need no more than name and unit. With 300 of them the run lasts long enough for the
    // halfway state to be observed.
    QVector<QStringList> rows{{"商品名称", "单位"}};
    for (int i = 1; i <= 300; ++i)
        rows << QStringList{QStringLiteral("商品%1").arg(i), QStringLiteral("件")};
    const QString file = writeSheet(path("many.xlsx"), rows);
    TF_Spxxgl_Import w;
    toMapping(w, file);
    ui::clickButton(&w, QStringLiteral("下一步"));
    // The progress bar is hidden both before and after the run, so it is visible just while rows
    // are being imported.
    EXPECT_TRUE(w.progress->isHidden());
    clearMessages();
    // The watch has to exist before the click, because the import runs inside clickButton and is
    // over when that returns.
    ProgressWatch watch(w.progress, &w);
    ui::clickButton(&w, QStringLiteral("导入"));
    EXPECT_TRUE(watch.paintedHalfway(300));
    // Confirms that the key really was sent during the run. Without this, the check that the
    // window stayed open would pass even if no Esc had been pressed.
    EXPECT_TRUE(watch.keyPressed);
    EXPECT_FALSE(w.isHidden()); // the Esc of the run did not close the window
    EXPECT_TRUE(w.progress->isHidden());
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("导入完毕\r\n\r\n共300条记录\r\n\r\n成功导入300条\r\n\r\n失败0条\r\n\r\n取消导入0条"));
    // Counts the goods in the table as well, so that the success message is not the sole evidence
    // that the Esc cut nothing short.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_name like '商品%'")), 300);
}

TEST_F(GoodsImportTest, ANonNumberEndsTheRunWithNothingWritten)
{
    // A is valid and stands before the bad row, so the test shows that the whole sheet is given up
    // and not just the rest of it. The message says row 3 because the caption row counts as row 1.
    const QString file =
        writeSheet(path("bad.xlsx"), {{"商品名称", "单位", "期初库存"}, {"A", "件", "5"}, {"B", "件", "5件"}});
    TF_Spxxgl_Import w;
    toMapping(w, file);
    ui::clickButton(&w, QStringLiteral("下一步"));
    // The goods table is compared with its own count before the click and not with zero, so goods
    // already present do not matter.
    const int goodsBefore = count(QStringLiteral("select count(*) from jxc_goods"));
    ui::clickButton(&w, QStringLiteral("导入"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("第3行“期初库存”不是数字，导入已取消，没有导入任何数据！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods")), goodsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    // Stock rows under the code 00000000 are left out of the count; the test concerns rows the
    // import would have added.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcsp where g_sn <> '00000000'")), 0);
    // The window must not show A as imported either: its result cell stays empty and its staged
    // row keeps the waiting state.
    EXPECT_EQ(w.rowGrid->item(0, 3)->text(), QString());
    EXPECT_EQ(w.staged().first().glyph, int(sheetimport::Waiting));
}

TEST_F(GoodsImportTest, AFileThatIsNoWorkbookIsRefused)
{
    // The name ends in .xlsx but the content is plain text, so the refusal has to come from
    // reading the file and not from its extension.
    QFile f(path("x.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    // Closing flushes the buffered text to disk before the window opens the file.
    f.close();
    TF_Spxxgl_Import w;
    w.show();
    ui::settle();
    EXPECT_FALSE(w.openFile(f.fileName()));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
}

// One price row and its expected outcome. Flag 0 means the price is written, flag 2 that the row
// is rejected with the given message. The name becomes part of the test name, so it must be unique
// and made of letters, digits or underscores.
struct PriceCase {
    const char *name;
    const char *code;
    const char *price;
    const char *flag;
    const char *message;
};

// Deriving from GoodsImportTest gives each case its own SetUp, so a price written by one case is
// not the starting point of the next.
class PriceImportTest : public GoodsImportTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceImportTest, FlagsAndWritesTheRow)
{
    // The purchase price 4 also fills g_scjj and g_pjjj, as the checks below show. The sale price
    // is 6, so a write to the wrong column can be noticed.
    addGoods(QStringLiteral("30000001"), QStringLiteral("苹果"), 4, 6);
    const auto &p = GetParam();
    const auto r = goodsimport::importPrices(
        db(),
        sheetOf({{"商品编号", "商品名称", "单价"}, {QString::fromUtf8(p.code), "苹果", QString::fromUtf8(p.price)}}),
        QStringLiteral("g_jj"));
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows.first().flag, QString::fromLatin1(p.flag));
    EXPECT_EQ(r.rows.first().message, QString::fromUtf8(p.message));
    const auto goodsRow =
        db().one(QStringLiteral("select g_jj, g_scjj, g_pjjj, g_sj from jxc_goods where g_sn = '30000001'"));
    // An accepted row must leave the sheet's price and a rejected one the original 4: 3.5 gives
    // 3.5, while -1 leaves 4. For the unknown code this also shows that the price did not land on
    // the existing goods.
    const double want = QLatin1String(p.flag) == QLatin1String("0") ? QString::fromUtf8(p.price).toDouble() : 4.0;
    EXPECT_DOUBLE_EQ(goodsRow->num(QStringLiteral("g_jj")), want);
    // Only the chosen column changes.
    EXPECT_DOUBLE_EQ(goodsRow->num(QStringLiteral("g_scjj")), 4);
    EXPECT_DOUBLE_EQ(goodsRow->num(QStringLiteral("g_pjjj")), 4);
    EXPECT_DOUBLE_EQ(goodsRow->num(QStringLiteral("g_sj")), 6);
}

// An empty cell and a zero are different things here: the empty one is rejected, while 0 is a
// valid price that replaces the 4.
INSTANTIATE_TEST_SUITE_P(Prices, PriceImportTest,
                         ::testing::Values(PriceCase{"UnknownCode", "99999999", "5", "2", "商品不存在"},
                                           PriceCase{"Empty", "30000001", "", "2", "单价不能为空"},
                                           PriceCase{"Letters", "30000001", "abc", "2", "单价必须为数字"},
                                           PriceCase{"Negative", "30000001", "-1", "2", "单价不能为负数"},
                                           PriceCase{"ZeroIsWritten", "30000001", "0", "0", "可顺利导入"},
                                           PriceCase{"PurchasePrice", "30000001", "3.5", "0", "可顺利导入"}),
                         [](const ::testing::TestParamInfo<PriceCase> &info) { return std::string(info.param.name); });

TEST_F(GoodsImportTest, AuxiliaryUnitsAreCheckedThenWrittenWithDerivedPrices)
{
    addGoods(QStringLiteral("30000001"), QStringLiteral("苹果"), 2, 3);
    addGoods(QStringLiteral("30000002"), QStringLiteral("香蕉"), 2, 3);
    // The four rows give, in order: a valid unit, a name that does not match the code, a factor of
    // 1, and 件, which is already the goods' own unit. The second gets flag 1, a warning that does
    // not keep it from being written; flag 2 rejects the row.
    const auto read = goodsimport::readAuxUnits(db(), sheetOf({{"商品编号", "商品名称", "单位", "转换系数", "条码"},
                                                               {"30000001", "苹果", "箱", "12", "690001"},
                                                               {"30000002", "香蕉串", "把", "6", ""},
                                                               {"30000001", "苹果", "提", "1", ""},
                                                               {"30000002", "香蕉", "件", "2", ""}}));
    ASSERT_TRUE(read.refusal.isEmpty());
    ASSERT_EQ(read.rows.size(), 4);
    const QStringList flags{read.rows.at(0).flag, read.rows.at(1).flag, read.rows.at(2).flag, read.rows.at(3).flag};
    EXPECT_EQ(flags, (QStringList{"0", "1", "2", "2"}));
    EXPECT_EQ(read.rows.at(1).message, QStringLiteral("商品名称和编号不一致"));
    EXPECT_EQ(read.rows.at(2).message, QStringLiteral("转换系数不能为0或1"));
    EXPECT_EQ(read.rows.at(3).message, QStringLiteral("单位不能重复"));
    // The unit of a rejected row joins the unit list all the same.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dw where dw_name = '提'")), 1);

    // Gets the database but no rows, so it works from what the reading before it left behind.
    // Reading must come first.
    const auto written = goodsimport::writeAuxUnits(db());
    ASSERT_TRUE(written.refusal.isEmpty());
    // The rows flagged 0 and 1 are written, the two flagged 2 are not.
    EXPECT_EQ(written.imported, 2);
    const auto box = db().one(QStringLiteral("select * from jxc_goodsdw where g_sn = '30000001'"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(QStringLiteral("dw_name")), QStringLiteral("箱"));
    // The unit's prices are the goods' prices times the factor: purchase 2 × 12 = 24, sale 3 × 12
    // = 36.
    EXPECT_DOUBLE_EQ(box->num(QStringLiteral("g_jj")), 24);
    EXPECT_DOUBLE_EQ(box->num(QStringLiteral("g_sj")), 36);
    EXPECT_EQ(box->text(QStringLiteral("g_sptm")), QStringLiteral("690001"));
    // The unit and its factor are also stored on the goods itself, besides the row in jxc_goodsdw,
    // so the two places have to agree.
    EXPECT_EQ(db().text(QStringLiteral("select dw_name2 from jxc_goods where g_sn = '30000001'")),
              QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_zhxs from jxc_goods where g_sn = '30000001'")), 12);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsdw")), 2);
    // The working table has to be empty after writing, or old rows could mix with the next import.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);

    // A factor that is not a number ends the reading with nothing written.
    const auto bad = goodsimport::readAuxUnits(
        db(), sheetOf({{"商品编号", "商品名称", "单位", "转换系数", "条码"}, {"30000001", "苹果", "盒", "6个", ""}}));
    EXPECT_EQ(bad.refusal, QStringLiteral("第2行“转换系数”不是数字，导入已取消，没有导入任何数据！"));
    // Unlike the rejected row above, whose unit 提 was added to the list, a refused sheet must not
    // leave its unit behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dw where dw_name = '盒'")), 0);
}

TEST_F(GoodsImportTest, StorageLocationsGoToTheGoods)
{
    addGoods(QStringLiteral("30000001"), QStringLiteral("苹果"));
    // The third row names the first goods again with an empty location. It is rejected, and the
    // A-01 found at the end shows that an empty cell does not erase a location already set.
    const auto r = goodsimport::importLocations(db(), sheetOf({{"商品编号", "商品名称", "库位"},
                                                               {"30000001", "苹果", "A-01"},
                                                               {"39999999", "", "B-02"},
                                                               {"30000001", "", ""}}));
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(r.rows.at(1).message, QStringLiteral("商品不存在"));
    EXPECT_EQ(r.rows.at(2).message, QStringLiteral("库位不能为空"));
    EXPECT_EQ(db().text(QStringLiteral("select hj_name from jxc_goods where g_sn = '30000001'")),
              QStringLiteral("A-01"));
}

// Ties the shipped templates to the code: a caption renamed in a template or in the field
// dictionary leaves a field unticked or changes the count of 14.
TEST_F(GoodsImportTest, TheShippedGoodsTemplateMapsEveryDictionaryField)
{
    const auto sheet = workbook::readFirstSheet(sourcePath(QStringLiteral("resources/模板文件/商品信息模板.xlsx")));
    ASSERT_TRUE(sheet);
    const auto mapping = sheetimport::mapCaptions(db(), sheet->rows.first(), QStringLiteral("jxc_goods"));
    EXPECT_EQ(mapping.size(), 14);
    for (const auto &m : mapping)
        EXPECT_TRUE(m.ticked) << m.caption.toStdString();
    const auto prices =
        workbook::readFirstSheet(sourcePath(QStringLiteral("resources/模板文件/商品辅助单位模板.xlsx")));
    ASSERT_TRUE(prices);
    // These captions, in this order, are the ones the auxiliary-unit test above feeds to
    // readAuxUnits.
    EXPECT_EQ(prices->rows.first(), (QStringList{"商品编号", "商品名称", "单位", "转换系数", "条码"}));
}

// The codes an import draws, row by row, against the code a single draw gives on the goods
// table as it stood before each row: ranges with gaps, a range that fills up and continues past
// codes a neighbouring category holds, categories whose ranges coincide, codes of the sheet and
// running codes among drawn ones, failed rows in between.
struct CodeRunCase {
    const char *name;
    bool autoNumber, categoryFromSheet;
    std::vector<const char *> existing;            // goods codes in the order added; the first has barcode 690001
    std::vector<std::array<const char *, 4>> rows; // name, category, code cell, barcode ("": one of its own)
    std::vector<const char *> want;                // the codes written, in order
};

class GoodsImportCodeTest : public GoodsImportTest, public ::testing::WithParamInterface<CodeRunCase> {};

TEST_P(GoodsImportCodeTest, DrawsTheCodesThatASingleDrawGivesBeforeEachRow)
{
    const CodeRunCase &c = GetParam();
    // createCategory takes just the parent and returns the key itself, so the rows are inserted
    // directly to fix the ids at 30 and 40.
    for (const auto &[key, cid, sn, name] : {std::tuple{30, 30, "1002", "零食"}, std::tuple{40, 40, "1003", "日用"}})
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_key"), key},
                                                       {QStringLiteral("gc_pid"), goods::RootClassKey},
                                                       {QStringLiteral("gc_sn"), QString::fromLatin1(sn)},
                                                       {QStringLiteral("gc_name"), QString::fromUtf8(name)},
                                                       {QStringLiteral("gc_cid"), cid}});
    // All these goods are filed under category 3, whatever their code. Category 40 still counts on
    // from 4000001, so the draw goes by the codes and not by the category of the goods. The
    // comparison with front() compares pointers, which suffices to recognise the first element.
    for (const char *code : c.existing)
        db().insert(
            QStringLiteral("jxc_goods"),
            {{QStringLiteral("g_sn"), QString::fromLatin1(code)},
             {QStringLiteral("g_name"), QStringLiteral("已有") + QString::fromLatin1(code)},
             {QStringLiteral("g_sptm"), code == c.existing.front() ? QVariant(QStringLiteral("690001")) : QVariant()},
             {QStringLiteral("gc_cid"), 3}});
    // Goods with a higher id than this were written by the run.
    const qint64 lastBefore = count(QStringLiteral("select max(id) from jxc_goods"));

    workbook::Sheet sheet;
    sheet.rows << QStringList{"商品名称", "单位", "商品类别", "商品编号", "商品条码"};
    // The generated barcode uses the number of sheet rows before this one is added: 691 for the
    // first data row, 692 for the second. These differ from each other and from 690001, so
    // uniqueBarcode fails just the rows meant to fail.
    for (const auto &r : c.rows) // a barcode of its own unless the row names one
        sheet.rows << QStringList{QString::fromUtf8(r[0]), QStringLiteral("件"), QString::fromUtf8(r[1]),
                                  QString::fromLatin1(r[2]),
                                  *r[3] ? QString::fromLatin1(r[3]) : QStringLiteral("69%1").arg(sheet.rows.size())};
    const auto columns =
        sheetimport::mappedColumns(sheetimport::mapCaptions(db(), sheet.rows.first(), QStringLiteral("jxc_goods")));
    goodsimport::Options o;
    o.autoNumber = c.autoNumber;
    o.uniqueBarcode = true;
    o.categoryFromSheet = c.categoryFromSheet;
    o.classSn = c.categoryFromSheet ? QString() : QStringLiteral("1001");
    o.classCid = c.categoryFromSheet ? goods::RootClassKey : m_class;
    o.warehouseSn = QStringLiteral("100001");
    auto staged = goodsimport::stage(db(), sheet, columns, o, true);
    goodsimport::run(db(), sheet, columns, staged, o);

    // Id order is the order of writing, which both the expected list and the rollback below depend
    // on.
    const Rows written =
        db().query(QStringLiteral("select id, g_sn, gc_cid from jxc_goods where id > ? order by id"), {lastBefore});
    QStringList codes;
    for (const Row &r : written)
        codes << r.text(1);
    QStringList want;
    for (const char *code : c.want)
        want << QString::fromLatin1(code);
    EXPECT_EQ(codes, want);

    // A row drew its code unless the sheet's code or the running code stood for it.
    QVector<bool> drawn;
    // Row 0 of the sheet is the captions, so sheetRow 1 belongs to c.rows[0]. Failed rows are
    // skipped, which keeps this list in step with the goods written.
    for (const auto &s : staged)
        if (s.glyph == sheetimport::Imported)
            drawn << (QString::fromLatin1(c.rows.at(s.sheetRow - 1)[2]).isEmpty() || c.categoryFromSheet);
    ASSERT_EQ(drawn.size(), written.size());
    // Going backwards, each pass deletes one more goods, so the table stands as it did before row
    // i was written. A single draw for that row's category must then give the code the run gave
    // it. Rows that did not draw are deleted too but not compared.
    for (int i = int(written.size()) - 1; i >= 0; --i) {
        db().exec(QStringLiteral("delete from jxc_goods where id >= ?"), {written.at(i).integer(QStringLiteral("id"))});
        if (drawn.at(i))
            EXPECT_EQ(GetNextGoodsSn(db(), written.at(i).text(2)), written.at(i).text(1)) << "row " << i;
    }
}

// In CodesOfTheSheetAmongDrawnOnes the first row draws 30000003, the second brings 30000050, and
// the third draws 30000051. The fourth asks for that same code and fails, so the fifth draws
// 30000052. The last row fails on the existing 30000002.
INSTANTIATE_TEST_SUITE_P(
    Runs, GoodsImportCodeTest,
    ::testing::Values(
        // 30099999 fills the category's range; the next codes continue after the neighbour's
        // 30199999 and skip its 30200000, and then the one just written. The row with a
        // barcode that exists fails and leaves no gap.
        CodeRunCase{"AFullRangeGoesOnPastTakenCodes",
                    true,
                    false,
                    {"30099996", "30199999", "30200000", "300X1", "30000003"},
                    {{"甲", "", "", ""},
                     {"乙", "", "", "690001"},
                     {"丙", "", "", ""},
                     {"丁", "", "", ""},
                     {"戊", "", "", ""},
                     {"己", "", "", ""}},
                    {"30099997", "30099998", "30099999", "30200001", "30200002"}},
        // Categories 3 and 30 share the range 300; 40's code added last is seven digits long,
        // so it counts on in seven digits. Rows without a known category fail in between.
        CodeRunCase{"CategoriesOfTheSheetShareARange",
                    true,
                    true,
                    {"30000005", "40000009", "4000001"},
                    {{"饮料", "饮料", "", ""},
                     {"零食", "零食", "", ""},
                     {"日用", "日用", "", ""},
                     {"无类", "", "", ""},
                     {"饮料", "饮料", "", ""},
                     {"日用", "日用", "", ""},
                     {"错类", "不存在", "", ""},
                     {"零食", "零食", "", ""}},
                    {"30000006", "30000007", "4000002", "30000008", "4000003", "30000009"}},
        // Without automatic numbers a code of the sheet moves the range on; a taken one fails.
        CodeRunCase{"CodesOfTheSheetAmongDrawnOnes",
                    false,
                    false,
                    {"30000002"},
                    {{"甲", "", "", ""},
                     {"乙", "", "30000050", ""},
                     {"丙", "", "", ""},
                     {"丁", "", "30000051", ""},
                     {"戊", "", "", ""},
                     {"己", "", "30000002", ""}},
                    {"30000003", "30000050", "30000051", "30000052"}},
        // With automatic numbers a row with a code cell takes the running code.
        CodeRunCase{
            "RunningCodesAmongDrawnOnes",
            true,
            false,
            {"30000007", "30000003"},
            {{"甲", "", "x", ""}, {"乙", "", "", ""}, {"丙", "", "x", ""}, {"丁", "", "", ""}, {"戊", "", "", ""}},
            {"30000008", "30000009", "30000010", "30000011", "30000012"}}),
    [](const auto &info) { return std::string(info.param.name); });

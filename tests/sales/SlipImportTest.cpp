// The sales slip's spreadsheet import driven through the slip window's menu: the same three
// rows read from an .xlsx the test writes and from the .xls fixture (codes as number cells),
// the verdicts of bad rows in the preview, and a number another operator took renewed with
// the operator's earlier lines kept on the slip.
#include "SalesFixture.h"
#include "SheetWriter.h"
#include "UiDriver.h"

#include "platform/WindowRegistry.h"
#include "sales/TF_Spxs.h"
#include "sales/TF_Spxs_Import.h"

#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace sales;

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");

class SlipImportTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        RightSeeSalePrice = true;
        window = std::make_unique<TF_Spxs>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        SalesTest::TearDown();
    }
    QString writeSheet(const char *name, const QVector<QStringList> &rows)
    {
        const QString file = homePath() + QLatin1Char('/') + QString::fromLatin1(name);
        return writeTestSheet(file, rows);
    }
    // Opens the import from the slip's menu; `drive` works the dialog.
    void import(const std::function<void(TF_Spxs_Import *)> &drive)
    {
        bool seen = false;
        ui::onNextDialog([&](QDialog *d) {
            auto *dialog = qobject_cast<TF_Spxs_Import *>(d);
            seen = dialog;
            if (!dialog)
                return d->reject();
            drive(dialog);
        });
        ASSERT_TRUE(ui::pickPopupEntry(window->btnImport, QStringLiteral("从Excel导入商品销售单(E)")));
        EXPECT_TRUE(seen);
    }
    static void openAndImport(TF_Spxs_Import *d, const QString &file)
    {
        d->openFile(file);
        QTest::mouseClick(d->btnNext3, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_F5);
    }
    Rows lines(const QString &number)
    {
        return db().query(QStringLiteral("select * from jxc_lsxssp where gl_djh = ? order by id"), {number});
    }

    std::unique_ptr<TF_Spxs> window;
};

struct FileCase {
    const char *name;
    bool oldFormat;
};
class SlipImportFileTest : public SlipImportTest, public ::testing::WithParamInterface<FileCase> {};

// A pencil at 8, a rubber found by its name at price 0 (the proposed 4) and rate 0.9, and a
// row without quantity: two lines with their costs, "3/2/1".
TEST_P(SlipImportFileTest, ImportsThePassedRowsWithProposalsAndCosts)
{
    const QString file = GetParam().oldFormat
                             ? sourcePath(QStringLiteral("tests/sales/fixtures/slip.xls"))
                             : writeSheet("slip.xlsx", {{"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"},
                                                        {Pencil, "铅笔", "8", "", "2", "B1"},
                                                        {"10000003", "橡皮", "0", "0.9", "3", ""},
                                                        {Pencil, "铅笔", "5", "", "", ""}});
    const QString number = window->billNo();
    import([&](TF_Spxs_Import *d) {
        d->openFile(file);
        ASSERT_EQ(d->grid->rowCount(), 3);
        EXPECT_EQ(d->grid->item(0, 1)->text(), Pencil); // a number cell as its plain text
        EXPECT_EQ(d->grid->item(1, 1)->text(), Rubber);
        EXPECT_EQ(d->grid->item(2, 8)->text(), QStringLiteral("数量不能为空"));
        QTest::mouseClick(d->btnNext3, Qt::LeftButton);
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(messages().last(), QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"));
    const Rows l = lines(number);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).text(QStringLiteral("g_sn")), Pencil);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_dj")), 8);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_zje")), 16);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_dzl")), 1);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_cbj")), 6);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_cksl")), 2);
    EXPECT_EQ(l.at(0).text(QStringLiteral("ls_bz")), QStringLiteral("B1"));
    EXPECT_EQ(l.at(1).text(QStringLiteral("g_sn")), Rubber);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_dj")), 4);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_dzl")), 0.9);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_je")), 10.8);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_zje")), 10.8);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_cbj")), 2.5);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("ls_zcb")), 7.5);
    EXPECT_EQ(window->cxGridView->rowCount(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, SlipImportFileTest,
                         ::testing::Values(FileCase{"Xlsx", false}, FileCase{"Xls", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Every bad row is listed with its reason and left out; the last failing test speaks.
TEST_F(SlipImportTest, RefusedRowsShowTheirVerdicts)
{
    const QString file = writeSheet("bad.xlsx", {{"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"},
                                                 {Pencil, "铅笔", "8", "", "五", ""},
                                                 {Pencil, "铅笔", "八元", "", "1", ""},
                                                 {Pencil, "铅笔", "", "", "-1", ""},
                                                 {Pencil, "铅笔", "-2", "", "1", ""},
                                                 {"99999999", "无此商品", "", "", "1", ""},
                                                 {"99999999", "无此商品", "", "", "", ""},
                                                 {Rubber, "", "", "", "1", ""}});
    const QString number = window->billNo();
    import([&](TF_Spxs_Import *d) {
        EXPECT_FALSE(d->btnNext3->isEnabled());
        d->openFile(file);
        QTest::mouseClick(d->btnNext3, Qt::LeftButton);
        EXPECT_EQ(d->pages->currentIndex(), 1);
        const QStringList verdicts = {QStringLiteral("数量不是有效数字"), QStringLiteral("单价不是有效数字"),
                                      QStringLiteral("数量不能为零或负数"), QStringLiteral("单价不能为负数"),
                                      QStringLiteral("商品不存在"),       QStringLiteral("数量不能为空"),
                                      QStringLiteral("可顺利导入")};
        ASSERT_EQ(d->grid->rowCount(), int(verdicts.size()));
        for (int r = 0; r < verdicts.size(); ++r) {
            EXPECT_EQ(d->grid->item(r, 0)->text(), r < 6 ? QStringLiteral("2") : QStringLiteral("0")) << r;
            EXPECT_FALSE(d->grid->item(r, 0)->icon().isNull()) << r;
            EXPECT_EQ(d->grid->item(r, 8)->text(), verdicts.at(r)) << r;
        }
        EXPECT_TRUE(d->grid->isColumnHidden(6)); // the discount
        d->grab().save(buildPath(QStringLiteral("spxs-import.png")));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_EQ(messages().last(), QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入1条\r\n\r\n失败6条"));
    ASSERT_EQ(lines(number).size(), 1);
    EXPECT_DOUBLE_EQ(lines(number).at(0).num(QStringLiteral("ls_dj")), 4); // the proposed price
}

// A price cell whose formula ended in an error ("#DIV/0!") fails its own row only: the sheet
// opens, the row shows why, and the other rows import.
TEST_F(SlipImportTest, AFormulaErrorFailsOnlyItsRow)
{
    const QString file = writeTestSheetWithErrors(homePath() + QStringLiteral("/formula.xlsx"),
                                                  {{"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"},
                                                   {Pencil, "铅笔", "#DIV/0!", "", "2", ""},
                                                   {Rubber, "橡皮", "3", "", "1", ""}});
    const QString number = window->billNo();
    import([&](TF_Spxs_Import *d) {
        d->openFile(file);
        EXPECT_TRUE(d->btnNext3->isEnabled());
        QTest::mouseClick(d->btnNext3, Qt::LeftButton);
        ASSERT_EQ(d->grid->rowCount(), 2);
        EXPECT_EQ(d->grid->item(0, 8)->text(), QStringLiteral("单价不是有效数字"));
        EXPECT_EQ(d->grid->item(1, 8)->text(), QStringLiteral("可顺利导入"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    EXPECT_FALSE(messages().contains(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！")));
    EXPECT_EQ(messages().last(), QStringLiteral("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入1条\r\n\r\n失败1条"));
    const Rows l = lines(number);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.at(0).text(QStringLiteral("g_sn")), Rubber);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("ls_dj")), 3);
}

// Another operator holds the slip's number: the import renews it for the slip's date, the
// operator's line keyed before goes along, and the window shows the new number. A second
// file opened counts its rows afresh.
TEST_F(SlipImportTest, RenewalKeepsTheEarlierLinesOnTheSlip)
{
    const QString number = window->billNo();
    key(number, Rubber, 1, 4, 2.5);
    key(number, Pencil, 1, 10, 6, QStringLiteral("other"));
    window->openGridViewData(number);
    const QString bad = writeSheet("bad.xlsx", {{"商品编号"}, {"99999999", "无此商品", "", "", "1", ""}});
    const QString good = writeSheet("good.xlsx", {{"商品编号"}, {Pencil, "铅笔", "8", "", "2", ""}});
    import([&](TF_Spxs_Import *d) {
        d->openFile(bad);
        openAndImport(d, good);
    });
    EXPECT_EQ(messages().last(), QStringLiteral("导入完毕\r\n\r\n共1条记录\r\n\r\n成功导入1条\r\n\r\n失败0条"));
    const QString renewed = window->billNo();
    ASSERT_NE(renewed, number);
    EXPECT_EQ(renewed.mid(2, 6), QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    const Rows l = lines(renewed);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0).text(QStringLiteral("g_sn")), Rubber);
    EXPECT_EQ(l.at(1).text(QStringLiteral("g_sn")), Pencil);
    EXPECT_EQ(lines(number).size(), 1); // the other operator's line stays
    EXPECT_EQ(window->cxGridView->rowCount(), 2);
}

// A file that neither reader opens, and a sheet of captions only.
TEST_F(SlipImportTest, RefusesForeignAndEmptyFiles)
{
    const QString text = homePath() + QStringLiteral("/slip.csv");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("10000001,2\n");
    f.close();
    const QString empty = writeSheet("empty.xlsx", {{"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"}});
    import([&](TF_Spxs_Import *d) {
        d->openFile(text);
        EXPECT_EQ(messages().last(), QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        EXPECT_FALSE(d->btnNext3->isEnabled());
        openAndImport(d, empty);
        EXPECT_EQ(messages().last(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
        d->reject();
    });
    EXPECT_TRUE(lines(window->billNo()).isEmpty());
}

} // namespace

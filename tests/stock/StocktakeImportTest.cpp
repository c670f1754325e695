// The stocktake's count import driven through its window: a sheet of counts judged row by
// row (a goods twice, an unknown code, a count of 0, a goods already keyed, an empty count,
// a count that is no number), previewed with the verdicts, the passed rows written as
// counted lines valued at the warehouse cost and rounded to the total decimals.
#include "ProgressWatch.h"
#include "StockFixture.h"
#include "SheetWriter.h"
#include "UiDriver.h"

#include "common/SystemParams.h"
#include "platform/WindowRegistry.h"
#include "stock/Stocktake.h"
#include "stock/TF_Kcpd.h"
#include "stock/TF_Kcpd_Import.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
const QString Ruler = QStringLiteral("10000003");
const QString Glue = QStringLiteral("10000004"); // known, never stocked in the warehouse
const QString Ink = QStringLiteral("10000005");  // keyed on the stocktake before the import
const QString Tape = QStringLiteral("10000006");
const QString A = QStringLiteral("100001");

class StocktakeImportTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 2, 5);
        addGoods(Rubber, QStringLiteral("橡皮"), 1, 3);
        addGoods(Ruler, QStringLiteral("尺子"), 1, 3);
        addGoods(Glue, QStringLiteral("胶水"), 1, 3);
        addGoods(Ink, QStringLiteral("墨水"), 1, 3);
        addGoods(Tape, QStringLiteral("胶带"), 1, 3);
        addStock(Pencil, A, 10, 1.23456, 10);
        addStock(Rubber, A, 4, 1, 4);
        addStock(Ruler, A, 2, 1, 2);
        addStock(Ink, A, 3, 1, 3);
        addStock(Tape, A, 3, 1, 3);
        addStock(Glue, QStringLiteral("100002"), 3, 1, 3);
        TotalDecimals = QStringLiteral("2");
        window = std::make_unique<TF_Kcpd>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        StockTest::TearDown();
    }
    // Counts in column A, codes in column B.
    QString writeSheet(const QVector<QStringList> &rows, const QString &name = QStringLiteral("counts.xlsx"))
    {
        const QString file = homePath() + QLatin1Char('/') + name;
        return writeTestSheet(file, rows);
    }
    // The ink keyed through the picker's road before the import.
    void pickInk(const QString &number)
    {
        stock::addStocktakeRow(db(), Ink, A, CurAdminName);
        ASSERT_EQ(stock::copyStocktakeRows(db(), number, CurAdminName), 1);
        window->openGridViewData(number);
    }
    Rows lines(const QString &number)
    {
        return db().query(QStringLiteral("select * from jxc_kcpdsp where gl_djh = ? order by id"), {number});
    }

    std::unique_ptr<TF_Kcpd> window;
};

} // namespace

TEST_F(StocktakeImportTest, JudgesEveryRowAndWritesThePassedCounts)
{
    const QString number = window->billNo();
    pickInk(number);
    const QString file = writeSheet({{"盘点数量", "商品编号"},
                                     {"5", Pencil},
                                     {"3", Pencil},      // the goods again
                                     {"2", "99999999"},  // no such goods, never stocked
                                     {"0", Rubber},      // a count of 0 is a count
                                     {"", Ruler},        // no count
                                     {"1", Ink},         // already keyed
                                     {"1", Glue},        // stocked elsewhere only
                                     {"七", Tape}});     // no number
    ui::onNextDialog([&](QDialog *d) {
        auto *import = qobject_cast<TF_Kcpd_Import *>(d);
        ASSERT_NE(import, nullptr);
        EXPECT_EQ(import->labCk->text(), QStringLiteral("盘点仓库是：主仓库"));
        EXPECT_FALSE(import->btnNext3->isEnabled());
        import->openFile(file);
        QTest::mouseClick(import->btnNext3, Qt::LeftButton);
        EXPECT_EQ(import->pages->currentIndex(), 1);
        ASSERT_EQ(import->grid->rowCount(), 8);
        const QStringList verdicts = {QStringLiteral("可顺利导入"),       QStringLiteral("商品不能重复盘点"),
                                      QStringLiteral("当前仓库中不存在该商品"), QStringLiteral("可顺利导入"),
                                      QStringLiteral("数量不能为空"),       QStringLiteral("商品不能重复盘点"),
                                      QStringLiteral("当前仓库中不存在该商品"), QStringLiteral("数量不是有效数字")};
        for (int r = 0; r < 8; ++r) {
            const bool passed = r == 0 || r == 3;
            EXPECT_EQ(import->grid->item(r, 0)->text(), passed ? QStringLiteral("0") : QStringLiteral("2")) << r;
            EXPECT_FALSE(import->grid->item(r, 0)->icon().isNull()) << r;
            EXPECT_EQ(import->grid->item(r, 8)->text(), verdicts.at(r)) << r;
        }
        EXPECT_EQ(import->grid->item(0, 1)->text(), Pencil); // a numeric code cell reads as its plain text
        import->grab().save(buildPath(QStringLiteral("kcpd-import.png")));
        QTest::keyClick(import, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnImport, Qt::LeftButton);
    EXPECT_TRUE(messages().contains(QStringLiteral("导入完毕\r\n\r\n共8条记录\r\n\r\n成功导入2条\r\n\r\n失败6条")));
    const Rows l = lines(number);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l.at(1).text(QStringLiteral("g_sn")), Pencil);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("pd_sl")), 5);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("kc_sl")), 10);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("pd_dj")), 1.23456);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("pd_zje")), -6.17); // (5 − 10) × 1.23456 to two decimals
    EXPECT_EQ(l.at(2).text(QStringLiteral("g_sn")), Rubber);
    EXPECT_DOUBLE_EQ(l.at(2).num(QStringLiteral("pd_sl")), 0);
    EXPECT_DOUBLE_EQ(l.at(2).num(QStringLiteral("pd_zje")), -4); // the whole book quantity lost
    EXPECT_EQ(window->cxGridView->rowCount(), 3);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

// Reading a long sheet shows its rows done of its rows, the window painted meanwhile; the
// Esc pressed halfway is dropped and the window stays for the next step.
TEST_F(StocktakeImportTest, ReadingALongSheetShowsItsRowsAndIgnoresKeysMeanwhile)
{
    QVector<QStringList> rows{{"盘点数量", "商品编号"}};
    for (int i = 0; i < 250; ++i)
        rows << QStringList{QStringLiteral("1"), QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'))};
    const QString file = writeSheet(rows);
    bool stayed = false, shown = false, hiddenAfter = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *import = qobject_cast<TF_Kcpd_Import *>(d);
        ASSERT_NE(import, nullptr);
        ProgressWatch watch(import->progress, import);
        import->openFile(file);
        shown = watch.paintedHalfway(250) && watch.keyPressed;
        stayed = import->isVisible() && import->btnNext3->isEnabled();
        hiddenAfter = import->progress->isHidden();
        import->grab().save(buildPath(QStringLiteral("kcpd-import-read.png")));
        import->reject();
    });
    QTest::mouseClick(window->btnImport, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(hiddenAfter);
}

// Another operator holding the proposed number: the import renews it, the operator's
// earlier line goes along; a sheet without rows imports nothing; a file that is no workbook
// is refused.
TEST_F(StocktakeImportTest, RenewsATakenNumberAndRefusesEmptyOrForeignFiles)
{
    const QString number = window->billNo();
    pickInk(number);
    db().insert(QStringLiteral("jxc_kcpdsp"), {{QStringLiteral("gl_djh"), number},
                                               {QStringLiteral("g_sn"), Ruler},
                                               {QStringLiteral("a_name"), QStringLiteral("other")}});
    const QString counts = writeSheet({{"盘点数量", "商品编号"}, {"4", Pencil}});
    const QString empty = writeSheet({{"盘点数量", "商品编号"}}, QStringLiteral("empty.xlsx"));
    const QString text = homePath() + QStringLiteral("/counts.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("5,10000001\n");
    f.close();
    ui::onNextDialog([&](QDialog *d) {
        auto *import = qobject_cast<TF_Kcpd_Import *>(d);
        ASSERT_NE(import, nullptr);
        import->openFile(text);
        EXPECT_EQ(messages().last(), QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        EXPECT_FALSE(import->btnNext3->isEnabled());
        import->openFile(empty);
        QTest::mouseClick(import->btnNext3, Qt::LeftButton);
        QTest::mouseClick(import->btnMain, Qt::LeftButton);
        EXPECT_EQ(messages().last(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
        ui::clickButton(import, QStringLiteral("上一步(&P)"));
        EXPECT_EQ(import->pages->currentIndex(), 0);
        import->openFile(counts);
        QTest::keyClick(import, Qt::Key_F5); // from the first page too
    });
    QTest::mouseClick(window->btnImport, Qt::LeftButton);
    const QString renewed = window->billNo();
    ASSERT_NE(renewed, number);
    EXPECT_EQ(lines(renewed).size(), 2); // the keyed line and the imported one
    EXPECT_EQ(lines(number).size(), 1);  // the other operator's stays
    EXPECT_EQ(window->cxGridView->rowCount(), 2);
}

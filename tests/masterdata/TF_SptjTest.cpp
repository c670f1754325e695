// "商品调价" driven as an operator would: opened from the main window, the item discounts
// taken back and kept, a price changed and saved, its log row found, printed and exported.
#include "PriceFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Sptj.h"
#include "masterdata/TF_Spxxgl_Dxdz.h"
#include "masterdata/TF_Spxxgl_Tj.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "platform/Workbook.h"
#include "shell/TF_MainForm.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Walks the price-change window from selection to export and checks each step against both the
// grids and the database. Windows open inside one another, so each whenShown() handler is
// registered before the key or click that opens its window, and the code reads inside out. The
// first test goes through the main window and changes a price, while the second builds the window
// directly to test filters, searches and the jump to the change record. Expected prices follow
// from a sale price multiplied by a discount.
void click(QWidget *w, const QString &text)
{
    // The whole caption must match, including the key in brackets, and the first match is clicked.
    for (auto *b : w->findChildren<QPushButton *>())
        if (b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    // Records a failure without ending the test, so the checks after a missing button still run.
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Gives the position among the rows now visible, or -1 if there is none. Call it again after any
// filter or search, because positions change.
int rowOf(const ListGrid *grid, const QString &field, const QString &value)
{
    const Rows rows = grid->visibleRows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).text(field) == value)
            return i;
    return -1;
}

// The cell of the class's row as the grid shows it.
QString classCell(const ListGrid *grid, const QString &className, const QString &field)
{
    const int row = rowOf(grid, QStringLiteral("hl_name"), className);
    const int column = ui::columnOf(grid->view(), field);
    return row < 0 || column < 0 ? QStringLiteral("<none>") : grid->cellText(row, column);
}

// With STORLANE_SHOTS naming a folder, the window is saved there as <name>.png to be looked at.
void shot(QWidget *w, const QString &name)
{
    // Without the variable nothing is written.
    if (qEnvironmentVariableIsSet("STORLANE_SHOTS"))
        w->grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Selects all and types over it. Real key presses count as user edits, which setText() would not,
// and the discount dialog recalculates one field while another is typed.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// In the item-discount dialog: "修改折扣(F3)" on the class, the box ticked, the discount typed.
void enterItemDiscount(TF_Spxxgl_Dxdz *d, const QString &className, const QString &discount)
{
    // F3 acts on the current row, so the class has to be selected first.
    ui::clickRow(d->grid()->view(), rowOf(d->grid(), QStringLiteral("hl_name"), className));
    whenShown<TF_Spxxgl_Dxdz2>([className, discount](TF_Spxxgl_Dxdz2 *e) {
        EXPECT_EQ(e->chkDz->title(), QStringLiteral("对") + className + QStringLiteral("单项打折"));
        // The box starts unticked even for a class that already has a discount stored, so one
        // Space ticks it. The field accepts typing only after that.
        EXPECT_FALSE(e->tdxzk->isEnabled());
        e->chkDz->setFocus();
        QTest::keyClick(e->chkDz, Qt::Key_Space);
        EXPECT_TRUE(e->chkDz->isChecked());
        retype(e->tdxzk, discount);
        shot(e, QStringLiteral("dxdz2"));
        ui::pressKey(e, Qt::Key_F5);
    });
    // Opens the edit dialog, for which the handler above is already waiting.
    ui::pressKey(d, Qt::Key_F3);
}

} // namespace

// Adds the registered windows and the report layout to the price fixture, and offers a reader for
// stored item discounts.
class SptjTest : public PriceTest {
protected:
    void SetUp() override
    {
        PriceTest::SetUp();
        // Registrations left by another test are dropped before this module's own are added.
        WindowRegistry::clear();
        registerMasterdataWindows();
        // QFile::copy() does not create folders, so the target folder must exist first. The
        // printed list is later built from this layout.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        QFile::copy(sourcePath(QStringLiteral("resources/report/sptjb.json")),
                    AppHome::path(QStringLiteral("report/sptjb.json")));
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        // Deleting a null pointer does nothing, so this also holds for a test that never opened
        // the window through the main form. It runs before the base TearDown takes the database
        // away.
        delete F_Sptj;
        WindowRegistry::clear();
        PriceTest::TearDown();
    }
    // A class without a stored discount gives an empty optional, which is unequal to every number,
    // so a missing row cannot pass for a discount of 0.
    std::optional<double> itemDiscount(const QString &levelSn)
    {
        const QVariant v = db().scalar(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn = ? and hl_sn = ?"),
                                       {PricedGoods, levelSn});
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
};

TEST_F(SptjTest, ItemDiscountLeftIsTakenBackKeptOneIsShownAndThePriceChangeIsLogged)
{
    // An earlier item discount of 金卡 that the first visit changes and must get back.
    db().insert(QStringLiteral("jxc_dxdz"), {{QStringLiteral("g_sn"), PricedGoods},
                                             {QStringLiteral("hl_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("hl_dxzk"), 0.85}});
    const QString exported = homePath() + QStringLiteral("/changes.xlsx");
    // The checks sit inside handlers. If the window never opened, none of them would run, and only
    // this flag would make the test fail.
    bool reached = false;

    whenShown<TF_Sptj>([&](TF_Sptj *w) {
        reached = true;
        // Selecting the goods fills the detail grid with one price row per customer class.
        ui::clickRow(w->goodsGrid()->view(), rowOf(w->goodsGrid(), QStringLiteral("g_sn"), PricedGoods));
        EXPECT_EQ(classCell(w->detailGrid(), QStringLiteral("金卡"), QStringLiteral("sp_dxdz")),
                  QStringLiteral("0.85"));

        whenShown<TF_Spxxgl_Tj>([&](TF_Spxxgl_Tj *tj) {
            EXPECT_EQ(tj->g_sn->text(), PricedGoods);
            EXPECT_FALSE(tj->g_sn->isEnabled());
            // First visit: 0.8 for 金卡, then left with Esc: 0.85 is back.
            whenShown<TF_Spxxgl_Dxdz>([&](TF_Spxxgl_Dxdz *d) {
                enterItemDiscount(d, QStringLiteral("金卡"), QStringLiteral("0.8"));
                // The new discount is in the table while the outer dialog is still open, so
                // leaving with Esc has to write the old value back and not merely close.
                EXPECT_EQ(itemDiscount(QStringLiteral("200001")), 0.8);
                // The sale price is still 10, so 10 × 0.8 gives 8.00.
                EXPECT_EQ(classCell(d->grid(), QStringLiteral("金卡"), QStringLiteral("sp_zzdj")),
                          QStringLiteral("8.00"));
                shot(d, QStringLiteral("dxdz"));
                ui::pressKey(d, Qt::Key_Escape);
            });
            ui::pressKey(tj, Qt::Key_F3);
            EXPECT_EQ(itemDiscount(QStringLiteral("200001")), 0.85);
            // An undone visit must not mark the goods as having item discounts, even though a
            // discount row exists for it.
            EXPECT_EQ(goodsField(QStringLiteral("g_dxdz")), QStringLiteral("False"));

            // Second visit: 0 is refused, 0.8 typed as the price 8, kept with "保存(F5)".
            whenShown<TF_Spxxgl_Dxdz>([&](TF_Spxxgl_Dxdz *d) {
                ui::clickRow(d->grid()->view(), rowOf(d->grid(), QStringLiteral("hl_name"), QStringLiteral("金卡")));
                whenShown<TF_Spxxgl_Dxdz2>([](TF_Spxxgl_Dxdz2 *e) {
                    e->chkDz->setFocus();
                    QTest::keyClick(e->chkDz, Qt::Key_Space);
                    retype(e->tdxzk, QStringLiteral("0"));
                    ui::pressKey(e, Qt::Key_F5);
                    EXPECT_EQ(Messages::lastText(), QStringLiteral("单项折扣必须大于0！"));
                    // The refusal keeps the dialog open, so the value can be corrected in the same
                    // dialog.
                    EXPECT_TRUE(e->isVisible());
                    // The discount follows from the typed price: 8 / 10 = 0.8. This is the other
                    // way to enter the same value.
                    retype(e->tsj, QStringLiteral("8"));
                    EXPECT_EQ(e->tdxzk->text(), QStringLiteral("0.8"));
                    ui::pressKey(e, Qt::Key_F5);
                });
                ui::pressKey(d, Qt::Key_F3);
                // F5 on the outer dialog keeps the discount; in the first visit Esc took it back.
                ui::pressKey(d, Qt::Key_F5);
            });
            ui::pressKey(tj, Qt::Key_F3);
            EXPECT_EQ(itemDiscount(QStringLiteral("200001")), 0.8);
            // Keeping the discount also sets the mark on the goods, which was still False after
            // the first visit.
            EXPECT_EQ(goodsField(QStringLiteral("g_dxdz")), QStringLiteral("True"));

            // The sale price 10 → 12; a discount rate of 0 is refused first.
            retype(tj->g_dzll, QStringLiteral("0"));
            ui::pressKey(tj, Qt::Key_F5);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("商品折扣必须大于0！"));
            // Replaces the refused 0. The log text checked later has no entry for this rate, only
            // for the item discount and the sale price.
            retype(tj->g_dzll, QStringLiteral("0.95"));
            retype(tj->g_sj, QStringLiteral("12"));
            shot(tj, QStringLiteral("tj"));
            ui::pressKey(tj, Qt::Key_F5);
        });
        // Runs the whole price dialog above before returning, so the next line already reads the
        // saved price.
        ui::pressKey(w->goodsGrid()->view(), Qt::Key_F2);
        EXPECT_EQ(goodsField(QStringLiteral("g_sj")), QStringLiteral("12"));
        // The register shows the kept item discount at the new price.
        EXPECT_EQ(classCell(w->detailGrid(), QStringLiteral("金卡"), QStringLiteral("sp_dxdz")), QStringLiteral("0.8"));
        // Both figures use the new price of 12. 金卡 has the item discount, 12 × 0.8 = 9.60, and
        // 普通顾客 gets the goods' own rate, 12 × 0.95 = 11.40.
        EXPECT_EQ(classCell(w->detailGrid(), QStringLiteral("金卡"), QStringLiteral("sp_zzdj")),
                  QStringLiteral("9.60"));
        EXPECT_EQ(classCell(w->detailGrid(), QStringLiteral("普通顾客"), QStringLiteral("sp_zzdj")),
                  QStringLiteral("11.40"));
        shot(w, QStringLiteral("sptj"));

        // The query tab lists this month's change.
        QTabBar *tabs = w->cxPage->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        // Two visits to the discount dialog and two presses of F5 in the price dialog leave one
        // row: the undone discount and the refused rate are not logged.
        ASSERT_EQ(w->changeGrid()->visibleRowCount(), 1);
        const Row change = w->changeGrid()->visibleRows().first();
        EXPECT_EQ(change.text(QStringLiteral("g_name")), QStringLiteral("纯棉毛巾"));
        // The kept discount and the new sale price are joined into one text, each part ending
        // without a line break.
        EXPECT_EQ(change.text(QStringLiteral("tj_nr")),
                  QStringLiteral(R"(商品单项打折，单项折扣调整为：0.8"预设售价"由"10"调为"12";)"));
        EXPECT_EQ(change.text(QStringLiteral("tj_rq")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

        // A search text that names another goods finds nothing; "所有时间(&A)" with the name finds it.
        w->tgkey->setFocus();
        QTest::keyClicks(w->tgkey, QStringLiteral("zz"));
        click(w, QStringLiteral("查询(F2)"));
        EXPECT_EQ(w->changeGrid()->visibleRowCount(), 0);
        // Digits cannot match the name 纯棉毛巾, so finding the row shows that the search covers more
        // than the name.
        retype(w->tgkey, QStringLiteral("10010"));
        // Choosing the preset sets the dates and runs the query at once; no click on 查询 is needed
        // before the count.
        ui::pickPopupEntry(w->dateRange->btnPreset, QStringLiteral("所有时间(A)"));
        EXPECT_EQ(w->dateRange->dateFrom->date(), QDate(2000, 1, 1));
        EXPECT_EQ(w->changeGrid()->visibleRowCount(), 1);
        shot(w, QStringLiteral("sptjcx"));

        // The printed list carries the period and the change.
        report::Report r;
        // The report is filled from the rows found by the last query, so it must follow the search
        // for all dates.
        ASSERT_TRUE(w->prepareChangeReport(r));
        const QStringList texts = r.prepare().texts();
        // The open period is printed with its outer limits, from 2000-01-01 to 9999-12-31.
        EXPECT_TRUE(texts.contains(QStringLiteral("查询日期：2000-01-01 至 9999-12-31")));
        EXPECT_TRUE(texts.contains(QStringLiteral(R"(商品单项打折，单项折扣调整为：0.8"预设售价"由"10"调为"12";)")));
        if (qEnvironmentVariableIsSet("STORLANE_SHOTS")) {
            const QString dir = qEnvironmentVariable("STORLANE_SHOTS");
            r.exportPdf(dir + QStringLiteral("/sptjb.pdf"));
            report::pageImage(r.prepare().pages.first(), 110).save(dir + QStringLiteral("/sptjb.png"));
        }

        // The export writes the visible columns as .xlsx.
        whenShown<QFileDialog>([exported](QFileDialog *d) {
            // This is the object name Qt gives the file name field in its own widget dialog. A
            // native file dialog has no such child, and the lookup would give null.
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(exported);
            QTest::keyClick(name, Qt::Key_Return);
        });
        click(w, QStringLiteral("导出"));
        // Closes the window, so that the click on the main form's button can finish.
        ui::pressKey(w, Qt::Key_Escape);
    });
    F_MainForm = new TF_MainForm;
    // Starts everything registered above, by the same menu button an operator uses.
    F_MainForm->button(QStringLiteral("btn_Menu6_Btn6"))->click();
    delete F_MainForm;
    // The pointer is global, so it is reset after the delete to keep other code from using a
    // destroyed form.
    F_MainForm = nullptr;
    ASSERT_TRUE(reached);

    const auto sheet = workbook::readFirstSheet(exported);
    ASSERT_TRUE(sheet);
    // One heading row and one change row. A search that had kept other rows would give more.
    ASSERT_EQ(sheet->rows.size(), 2);
    EXPECT_EQ(sheet->rows.at(0),
              (QStringList{QStringLiteral("调价时间"), QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                           QStringLiteral("调价内容"), QStringLiteral("操作员")}));
    EXPECT_EQ(sheet->rows.at(1).at(1), PricedGoods);
    EXPECT_EQ(sheet->rows.at(1).at(4), QStringLiteral("admin"));
}

TEST_F(SptjTest, FiltersSearchesAndTheChangeRecordOfTheSelectedGoods)
{
    goods::NewGoods g;
    // Taking the class of the first goods puts both under one category node, which is why the
    // category search below is expected to list two.
    g.classSn = db().text(QStringLiteral("select gc_sn from jxc_goods where g_sn = ?"), {PricedGoods});
    g.sn = QStringLiteral("10010002");
    g.name = QStringLiteral("浴巾");
    g.unit = QStringLiteral("条");
    g.salePrice = 30;
    goods::addGoods(db(), g);
    // A special offer of 25 against a sale price of 30, so a detail price of 25.00 can only come
    // from the offer.
    db().exec(QStringLiteral("update jxc_goods set g_tjsp = 1, g_tj = 25 where g_sn = '10010002'"));
    // Gives the table a disabled goods, so the empty list under the 禁用 toggle is not merely due to
    // there being none.
    db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '00000000'"));
    db().insert(QStringLiteral("jxc_sptjb"), {{QStringLiteral("g_sn"), QStringLiteral("10010002")},
                                              {QStringLiteral("tj_rq"), QDate::currentDate().toString(Qt::ISODate)},
                                              {QStringLiteral("tj_nr"), QStringLiteral("x")},
                                              {QStringLiteral("a_name"), QStringLiteral("admin")}});

    TF_Sptj w;
    w.show();
    ListGrid *grid = w.goodsGrid();
    EXPECT_EQ(grid->visibleRowCount(), 2); // the built-in discount goods is never listed
    // The footer counts the listed rows in the name column and must agree with the grid.
    EXPECT_EQ(grid->footerText(QStringLiteral("g_name")), QStringLiteral("2"));
    // Only the bath towel has the offer mark, so one of the two rows is left.
    ASSERT_TRUE(ui::pickRightClickEntry(grid->view(), 0, QStringLiteral("只显示特价商品(Y)")));
    EXPECT_EQ(grid->visibleRowCount(), 1);
    // Switching on the other toggle switches this one off; disabled goods are not listed at all.
    ASSERT_TRUE(ui::pickRightClickEntry(grid->view(), 0, QStringLiteral("只显示禁用商品(Z)")));
    EXPECT_FALSE(w.actTjsp->isChecked());
    EXPECT_EQ(grid->visibleRowCount(), 0);
    // With no goods listed there is no selection, and the price rows of the previous one must not
    // remain.
    EXPECT_EQ(w.detailGrid()->query()->recordCount(), 0);
    // Picking the same entry again switches the toggle off and brings back the full list.
    ASSERT_TRUE(ui::pickRightClickEntry(grid->view(), 0, QStringLiteral("只显示禁用商品(Z)")));
    EXPECT_EQ(grid->visibleRowCount(), 2);

    // The goods search looks in the pinyin code too; the category search selects the node.
    ui::commitText(w.tkey, QStringLiteral("YJ"));
    // No pinyin code was given when this goods was added, so YJ must have been derived from the
    // name 浴巾.
    ASSERT_EQ(grid->visibleRowCount(), 1);
    EXPECT_EQ(grid->visibleRows().first().text(QStringLiteral("g_name")), QStringLiteral("浴巾"));
    EXPECT_EQ(classCell(w.detailGrid(), QStringLiteral("普通顾客"), QStringLiteral("sp_zzdj")),
              QStringLiteral("25.00"));
    ui::commitText(w.tname, QStringLiteral("MJ"));
    EXPECT_EQ(w.DBTreeView->currentName(), QStringLiteral("毛巾类"));
    // Selecting the node replaces the goods search: the earlier YJ no longer narrows the list, and
    // both goods of the class are back.
    EXPECT_EQ(grid->visibleRowCount(), 2);

    // "该商品调价记录(&X)" keeps the goods name as the search of the query tab.
    const int bath = rowOf(grid, QStringLiteral("g_sn"), QStringLiteral("10010002"));
    // The row is looked up by goods number, so the test does not rely on the sort order. The
    // record found below is the one inserted with today's date.
    ASSERT_TRUE(ui::pickRightClickEntry(grid->view(), bath, QStringLiteral("该商品调价记录(X)")));
    EXPECT_EQ(w.cxPage->currentIndex(), 1);
    EXPECT_EQ(w.tgkey->text(), QStringLiteral("浴巾"));
    EXPECT_EQ(w.changeGrid()->visibleRowCount(), 1);
    // Shown again by its tab, the query tab starts from an empty search.
    QTabBar *tabs = w.cxPage->tabBar();
    // Goes to the first tab and back, since the query tab is already open and has to be entered
    // anew. Coming by the tab clears the search, while coming by the menu entry fills it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_TRUE(w.tgkey->text().isEmpty());
}

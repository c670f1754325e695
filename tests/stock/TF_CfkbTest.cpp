// The split and bundle window under the offscreen platform, driven as an operator would: a
// split keyed in two steps through the embedded goods list, the picker and its line editor,
// refused above the stock, saved, audited from the pending tab and cancelled from the
// query tab; a bundle costed from its components and changed on its pending tab.
#include "StockFixture.h"
#include "UiDriver.h"

#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "common/OpeningStock.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/DocumentGrid.h"
#include "frame/DateRange.h"
#include "frame/GoodsList.h"
#include "frame/HeaderChanger.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "stock/TF_Cfkb.h"
#include "stock/TF_Cfkb_Add.h"
#include "stock/TF_Cfkb_Cx.h"
#include "stock/TF_Cfkb_Sele.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QHeaderView>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Two warehouses and three goods. SetUp gives stock to X alone, 10 at cost 5 in W, so a test that
// takes Y or Z out of stock has to open stock for them first.
const QString W = QStringLiteral("100001");
const QString W2 = QStringLiteral("100002");
const QString X = QStringLiteral("10000001");
const QString Y = QStringLiteral("10000002");
const QString Z = QStringLiteral("10000003");

class CfkbWindowTest : public StockTest {
protected:
    // The window is built after the goods, the stock and the report templates it works with.
    void SetUp() override
    {
        StockTest::SetUp();
        // Saving leaves documents pending, so the tests can work on the pending tabs. It is set
        // for each test because one of them switches it to "1".
        AuditOnSave = QStringLiteral("0");
        addGoods(X, QStringLiteral("礼盒"), 5, 9);
        addGoods(Y, QStringLiteral("毛巾"), 2, 4);
        addGoods(Z, QStringLiteral("香皂"), 1.5, 3);
        addOpening(X, W, 10, 5);
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"cfd.json", "cfd2.json", "kbd.json", "kbd2.json", "cfddsh.json", "cfdcx.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        window = std::make_unique<TF_Cfkb>();
        window->resize(1180, 720);
        window->show();
        ui::settle();
    }
    // Waiting dialog handlers go first, then the window, and the base comes last, so the window is
    // gone before the fixture under it is taken down.
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        StockTest::TearDown();
    }
    void shot(const char *name)
    {
        ui::settle();
        window->grab().save(buildPath(QLatin1String(name)));
    }
    // Searches the rows the list shows at the moment and gives -1 when the goods is not among
    // them. Callers use it both to find a row and to prove that a goods is left out.
    static int rowOf(GoodsList *list, const QString &goods)
    {
        for (int r = 0; r < list->shownRowCount(); ++r)
            if (list->model()->rowAt(r).text(QStringLiteral("g_sn")) == goods)
                return r;
        return -1;
    }
    // Chooses by the warehouse code behind the entry, not by its caption. A code the combo does
    // not hold leaves the choice as it was.
    static void selectWarehouse(QComboBox *combo, const QString &code)
    {
        for (int i = 0; i < combo->count(); ++i)
            if (GetComboCode(combo, i) == code)
                combo->setCurrentIndex(i);
    }
    static void typeNumber(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        ui::typeText(edit, text);
    }
    // The header goods through the embedded list: its code typed, the row taken with F5.
    void chooseHeaderGoods(int side, const QString &goods)
    {
        // The side picks the split or the bundle entry, but both share one embedded goods list and
        // one panel. Typing into the code field is what opens the panel.
        TF_Cfkb::Entry &e = window->entry[side];
        ui::typeText(e.tgsn, goods);
        ASSERT_FALSE(window->goodsPanel->isHidden());
        // A failed ASSERT here leaves this helper only, and the calling test goes on. The check
        // still keeps a row of -1 from being clicked.
        const int r = rowOf(window->goodsList, goods);
        ASSERT_GE(r, 0);
        ui::clickRow(window->goodsList->view(), r);
        shot(side == TF_Cfkb::Split ? "cfkb-split-list.png" : "cfkb-bundle-list.png");
        // F5 goes to the list, which has the focus of the work here; it takes the selected goods
        // into the entry and closes the panel.
        ui::pressKey(window->goodsList->view(), Qt::Key_F5);
        EXPECT_TRUE(window->goodsPanel->isHidden());
    }
    // Lines through the kind's picker, each goods through its line editor. `leftOut`: a goods
    // the picker must not list.
    struct Pick {
        // Cost and quantity are texts because they are typed into the editor. The warehouse is
        // used for split lines, where each line has its own; for a bundle the warehouse is chosen
        // in the picker and this field has no effect.
        QString goods, warehouse, cost, qty;
    };
    void pickLines(int side, const QVector<Pick> &picks, const QString &leftOut, const QString &pickerWarehouse = {},
                   QPushButton *opener = nullptr)
    {
        // Shows that the picker really opened, as none of the expectations in the handler would
        // run without it.
        bool seen = false;
        ui::onNextDialog([&](QDialog *d) {
            // Cast to the common base, so the same steps drive the split's picker and the
            // bundle's. Anything else is closed at once and leaves the flag false.
            auto *picker = qobject_cast<GoodsPicker *>(d);
            seen = picker;
            if (!picker)
                return d->reject();
            // A bundle draws its components from the warehouse chosen here, so it is chosen before
            // the goods are looked up in the list.
            if (auto *bundle = qobject_cast<TF_Cfkb_Add2 *>(d); bundle && !pickerWarehouse.isEmpty())
                selectWarehouse(bundle->comCk, pickerWarehouse);
            EXPECT_LT(rowOf(picker->goodsList, leftOut), 0) << "the header goods is listed";
            // The row is looked up afresh for each pick, because the tab changes at the end of a
            // turn run the list again.
            for (const Pick &p : picks) {
                const int r = rowOf(picker->goodsList, p.goods);
                EXPECT_GE(r, 0);
                ui::clickRow(picker->goodsList->view(), r);
                // Each click on the select button opens an editor of its own, so a new handler is
                // set on every turn. It may refer to the loop's pick because the editor is
                // finished before the click returns.
                ui::onNextDialog([&](QDialog *e) {
                    auto *editor = qobject_cast<LineEditor *>(e);
                    if (!editor)
                        return e->reject();
                    // Only the split's editor has a warehouse to choose; for a bundle line the
                    // cast gives null and the step is skipped.
                    if (auto *split = qobject_cast<TF_Cfkb_Sele *>(e))
                        selectWarehouse(split->comCk, p.warehouse);
                    typeNumber(editor->tgpjjj, p.cost);
                    typeNumber(editor->tsl, p.qty);
                    ui::pressKey(editor, Qt::Key_F5);
                });
                QTest::mouseClick(picker->btnSele, Qt::LeftButton);
                // A later run of the list still leaves the header goods out.
                picker->cxTabs->setCurrentIndex(1);
                picker->cxTabs->setCurrentIndex(0);
                EXPECT_LT(rowOf(picker->goodsList, leftOut), 0);
            }
            ui::pressKey(picker, Qt::Key_F5);
        });
        // Without an opener the picker is called by F2 in the entry's lines grid. With one, the
        // button is clicked, which is how lines are added to a pending document.
        if (opener)
            QTest::mouseClick(opener, Qt::LeftButton);
        else
            ui::pressKey(window->entry[side].lines->view(), Qt::Key_F2);
        EXPECT_TRUE(seen);
    }
    // Turns each preview row into one text such as "10000001 10→6", goods code, stock before and
    // stock after, so one comparison checks the rows, their order and both quantities.
    QStringList previewRows(int side)
    {
        QStringList rows;
        for (const Row &r : window->entry[side].preview->query()->rows())
            rows << r.text(QStringLiteral("g_sn")) + QLatin1Char(' ') + QString::number(r.num(QStringLiteral("tmp_currkc")))
                        + QStringLiteral("→") + QString::number(r.num(QStringLiteral("tmp_kc")));
        return rows;
    }

    // Held by pointer so that SetUp can create the window after the data and TearDown can destroy
    // it ahead of the base.
    std::unique_ptr<TF_Cfkb> window;
};

} // namespace

// Follows one document all the way: 4 of X at cost 5 go out for 20, while 8 of Y at 2 and 4 of Z
// at 1.5 come in for 16 + 6 = 22.
TEST_F(CfkbWindowTest, SplitKeyedInTwoStepsAuditedAndCancelled)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("商品拆分捆绑"));
    // Entry, pending and query tabs, once for the split and once for the bundle.
    EXPECT_EQ(window->tabs->count(), 6);
    EXPECT_EQ(window->tabs->tabText(window->tabs->currentIndex()), QStringLiteral("商品拆分"));
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Split];
    EXPECT_TRUE(e.labNo->text().startsWith(QStringLiteral("单号：CF")));
    // There is no second step without lines; the button is enabled once the picker has written
    // some.
    EXPECT_FALSE(e.btnNext->isEnabled());

    chooseHeaderGoods(TF_Cfkb::Split, X);
    EXPECT_EQ(e.gname->text(), QStringLiteral("礼盒"));
    EXPECT_EQ(e.gkc->text(), QStringLiteral("10"));
    EXPECT_EQ(e.gcbj->text(), QStringLiteral("5"));
    typeNumber(e.tsl, QStringLiteral("4"));
    // The amount follows the typed quantity at once: 4 * 5 = 20.
    EXPECT_EQ(e.gzje->text(), QStringLiteral("20"));
    shot("cfkb-split-goods.png");

    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("8")}, {Z, W2, QStringLiteral("1.5"), QStringLiteral("4")}},
              X);
    // The second line goes to another warehouse than the header's, which a split allows, since the
    // warehouse belongs to the line.
    ASSERT_EQ(e.lines->rowCount(), 2);
    EXPECT_TRUE(e.btnNext->isEnabled());
    EXPECT_FALSE(e.btnModi->isHidden());
    {
        // The long caption of the goods column is shown whole.
        QTableView *v = e.lines->view();
        const int name = ui::columnOf(v, QStringLiteral("g_name"));
        EXPECT_GE(v->columnWidth(name),
                  v->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("拆分成商品的名称")));
    }
    shot("cfkb-split-lines.png");

    // Above the stock: refused, still on the lines step.
    typeNumber(e.tsl, QStringLiteral("11"));
    // Cleared so that the refusal is the only message compared. The 11 typed is one above the
    // stock of 10.
    clearMessages();
    QTest::mouseClick(e.btnNext, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("拆分数量不允许大于库存数量！")});
    EXPECT_EQ(e.steps->currentIndex(), 0);

    typeNumber(e.tsl, QStringLiteral("4"));
    QTest::mouseClick(e.btnNext, Qt::LeftButton);
    ASSERT_EQ(e.steps->currentIndex(), 1);
    // The warehouse is locked on the preview step, because the stock figures shown there were
    // worked out for it.
    EXPECT_FALSE(e.comCk->isEnabled());
    // The header goods falls by 4 from 10, and the two lines rise from 0 by their own quantities
    // of 8 and 4.
    EXPECT_EQ(previewRows(TF_Cfkb::Split),
              (QStringList{X + QStringLiteral(" 10→6"), Y + QStringLiteral(" 0→8"), Z + QStringLiteral(" 0→4")}));
    // The note under the preview keeps its two lines.
    const QLabel *note = nullptr;
    // The label has no member to reach it by, so it is found by its text. Only a visible one
    // counts, as a label on a hidden page would say nothing about the step shown.
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->text().contains(QStringLiteral("仓库金额与入库金额不相符时")) && l->isVisible())
            note = l;
    ASSERT_NE(note, nullptr);
    EXPECT_GE(note->sizeHint().height(), 2 * note->fontMetrics().lineSpacing());
    shot("cfkb-split-preview.png");

    // Drops the three characters of the caption 单号： and keeps the number. It is read before
    // saving, because the entry starts afresh afterwards.
    const QString n = e.labNo->text().mid(3);
    // F5 on the preview saves the document. The entry returns to its first step with an empty
    // grid, ready for the next one.
    ui::pressKey(e.preview->view(), Qt::Key_F5);
    EXPECT_EQ(e.steps->currentIndex(), 0);
    EXPECT_EQ(e.lines->rowCount(), 0);
    const auto head = db().one(QStringLiteral("select * from jxc_cfd where gl_djh = ?"), {n});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->text(QStringLiteral("g_sn")), X);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("cf_cbj")), 5);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("cf_sl")), 4);
    EXPECT_EQ(head->integer(QStringLiteral("cf_status")), 0);

    // Printed from the pending tab's preview.
    window->tabs->setCurrentIndex(TF_Cfkb::SplitPendingTab);
    TF_Cfkb::Pending &p = window->pending[TF_Cfkb::Split];
    ASSERT_EQ(p.list->rowCount(), 1);
    EXPECT_EQ(p.lines->rowCount(), 2);
    shot("cfkb-split-pending.png");
    {
        report::Report bill;
        bill.loadFromFile(QStringLiteral("cfd.fr3"));
        ASSERT_TRUE(bill.isLoaded());
    }
    // The preview would hold up the test until someone closed it, so the handler that closes it is
    // set before the click.
    ui::onNextDialog([](QDialog *d) { d->reject(); });
    QTest::mouseClick(p.btnView, Qt::LeftButton);

    ASSERT_TRUE(ui::pickContextMenuEntry(p.list->view(), 0, QStringLiteral("审核单据(Y)")));
    EXPECT_EQ(p.list->rowCount(), 0);
    QStringList ledger;
    // Ordered by id to check the order of posting too: the goods taken apart goes out first, then
    // its parts come in.
    for (const Row &r : db().query(QStringLiteral("select g_sn, gl_sl, gl_zje, ghs_name from jxc_goodslist where "
                                                  "gl_djh = ? order by id"),
                                   {n}))
        ledger << r.text(QStringLiteral("g_sn")) + QLatin1Char('/') + QString::number(r.num(QStringLiteral("gl_sl")))
                      + QLatin1Char('/') + QString::number(r.num(QStringLiteral("gl_zje"))) + QLatin1Char('/')
                      + r.text(QStringLiteral("ghs_name"));
    EXPECT_EQ(ledger, (QStringList{X + QStringLiteral("/-4/-20/被拆分出库"), Y + QStringLiteral("/8/16/拆分入库"),
                                   Z + QStringLiteral("/4/6/拆分入库")}));
    // The parts came in at 22 and the goods went out at 20, so the difference of 2 is booked as a
    // fee.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select fy_je from jxc_yyfy where gl_djh = ?"), {n}), 2);
    EXPECT_DOUBLE_EQ(stockOf(Z, W2), 4);

    // Queried and cancelled.
    window->tabs->setCurrentIndex(TF_Cfkb::SplitQueryTab);
    TF_Cfkb::Query &q = window->query[TF_Cfkb::Split];
    ASSERT_EQ(q.list->rowCount(), 1);
    EXPECT_EQ(q.lines->rowCount(), 2);
    shot("cfkb-split-query.png");
    // The cancel removes the ledger rows and gives X its 4 back, so its stock is 10 again.
    QTest::mouseClick(q.btnUnChk, Qt::LeftButton);
    EXPECT_EQ(q.list->rowCount(), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(stockOf(X, W), 10);
    // Cancelling does not delete the stock row of Z in W2, although Z had no opening stock there.
    EXPECT_TRUE(db().one(QStringLiteral("select id from jxc_kcsp where g_sn = ? and ck_sn = ?"), {Z, W2}));
    // The document is not lost by the cancel: it is pending again with both of its lines.
    window->tabs->setCurrentIndex(TF_Cfkb::SplitPendingTab);
    EXPECT_EQ(p.list->rowCount(), 1);
    EXPECT_EQ(p.lines->rowCount(), 2);
}

// Lines reach the database as soon as the picker confirms, before the document is saved. Starting
// the entry again therefore has to delete them, or they would turn up in the next document with
// that number.
TEST_F(CfkbWindowTest, SplitLinesAreDiscardedWhenTheTabStartsAgain)
{
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Split];
    chooseHeaderGoods(TF_Cfkb::Split, X);
    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("1")}}, X);
    ASSERT_EQ(e.lines->rowCount(), 1);
    // The whole label is kept, caption included, to be compared with the label after the window is
    // opened again.
    const QString n = e.labNo->text();
    window->tabs->setCurrentIndex(TF_Cfkb::SplitPendingTab);
    window->tabs->setCurrentIndex(TF_Cfkb::SplitEntryTab);
    EXPECT_EQ(e.lines->rowCount(), 0);
    EXPECT_TRUE(e.tgsn->text().isEmpty());

    // Closing with unsaved lines asks nothing; opening again proposes the same number
    // and discards them.
    chooseHeaderGoods(TF_Cfkb::Split, X);
    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("1")}}, X);
    clearMessages();
    // Escape hides the window without destroying it, so the same object can be shown again and its
    // fields are still there to be reset.
    ui::pressKey(e.lines->view(), Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(messages().isEmpty());
    window->show();
    ui::settle();
    // Nothing was saved under the number, so it is still free and is proposed again.
    EXPECT_EQ(e.labNo->text(), n);
    EXPECT_EQ(e.lines->rowCount(), 0);
    // Counted in the table as well, since an empty grid alone would not show that the stored lines
    // are gone.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_cfsp")), 0);
}

// Changing the warehouse clears the code field on both sides, but a split loses its goods while a
// bundle still holds them behind the empty field.
TEST_F(CfkbWindowTest, AnotherWarehouseDropsTheSplitGoodsButKeepsTheBundleGoods)
{
    TF_Cfkb::Entry &split = window->entry[TF_Cfkb::Split];
    chooseHeaderGoods(TF_Cfkb::Split, X);
    // Typed so that the fall back to 1 can be seen after the warehouse changes.
    typeNumber(split.tsl, QStringLiteral("3"));
    selectWarehouse(split.comCk, W2);
    EXPECT_TRUE(split.tgsn->text().isEmpty());
    EXPECT_TRUE(split.gcbj->text().isEmpty());
    EXPECT_EQ(split.tsl->text(), QStringLiteral("1"));

    window->tabs->setCurrentIndex(TF_Cfkb::BundleEntryTab);
    TF_Cfkb::Entry &bundle = window->entry[TF_Cfkb::Bundle];
    chooseHeaderGoods(TF_Cfkb::Bundle, X);
    selectWarehouse(bundle.comCk, W2);
    EXPECT_TRUE(bundle.tgsn->text().isEmpty());
    // The bundle's cost shows "0" where the split's field goes empty: a bundle is costed from its
    // components, and it has none yet.
    EXPECT_EQ(bundle.gcbj->text(), QStringLiteral("0"));
    // The goods stays the bundle's: the next step passes the goods test.
    addOpening(Y, W2, 5, 2);
    pickLines(TF_Cfkb::Bundle, {{Y, W2, QStringLiteral("2"), QStringLiteral("1")}}, X, W2);
    // No message and a move to the second step together show that the bundle still knows its
    // goods.
    clearMessages();
    QTest::mouseClick(bundle.btnNext, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(bundle.steps->currentIndex(), 1);
}

// The bundle's unit cost is the sum of its component amounts divided by the number of bundles, and
// it is worked out again after each change of a line.
TEST_F(CfkbWindowTest, BundleCostsItsGoodsAndIsChangedOnItsPendingTab)
{
    addOpening(Y, W, 10, 2);
    addOpening(Z, W2, 20, 1.5);
    window->tabs->setCurrentIndex(TF_Cfkb::BundleEntryTab);
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Bundle];
    EXPECT_TRUE(e.labNo->text().startsWith(QStringLiteral("单号：KB")));
    chooseHeaderGoods(TF_Cfkb::Bundle, X);
    typeNumber(e.tsl, QStringLiteral("2"));
    pickLines(TF_Cfkb::Bundle, {{Y, W, QStringLiteral("3"), QStringLiteral("5")}}, X, W);
    // A second run of the picker, because the warehouse is chosen once for the picker and the two
    // components lie in different ones.
    pickLines(TF_Cfkb::Bundle, {{Z, W2, QStringLiteral("1.5"), QStringLiteral("10")}}, X, W2);
    ASSERT_EQ(e.lines->rowCount(), 2);
    // 5 of Y at 3 and 10 of Z at 1.5 make 15 + 15 = 30, and for 2 bundles that is 15 each. The
    // typed cost of 3 counts here, not the 2 at which Y was opened.
    EXPECT_EQ(e.gzje->text(), QStringLiteral("30"));
    EXPECT_EQ(e.gcbj->text(), QStringLiteral("15"));
    shot("cfkb-bundle-lines.png");
    QTest::mouseClick(e.btnNext, Qt::LeftButton);
    ASSERT_EQ(e.steps->currentIndex(), 1);
    // The opposite of a split: the bundled goods rises by 2 and the components fall by 5 and 10,
    // each in its own warehouse.
    EXPECT_EQ(previewRows(TF_Cfkb::Bundle),
              (QStringList{X + QStringLiteral(" 10→12"), Y + QStringLiteral(" 10→5"), Z + QStringLiteral(" 20→10")}));
    shot("cfkb-bundle-preview.png");
    const QString n = e.labNo->text().mid(3);
    QTest::mouseClick(e.btnOk, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select kb_cbj from jxc_kbd where gl_djh = ?"), {n}), 15);

    window->tabs->setCurrentIndex(TF_Cfkb::BundlePendingTab);
    TF_Cfkb::Pending &p = window->pending[TF_Cfkb::Bundle];
    ASSERT_EQ(p.lines->rowCount(), 2);
    // Reads the stored header each time it is called, so every change below is checked in the
    // database and not on the screen.
    const auto cost = [&] { return db().number(QStringLiteral("select kb_cbj from jxc_kbd where gl_djh = ?"), {n}); };
    // A component added, then changed: the cost follows the lines.
    pickLines(TF_Cfkb::Bundle, {{Y, W, QStringLiteral("3"), QStringLiteral("1")}}, X, W, p.btnAddLine);
    ASSERT_EQ(p.lines->rowCount(), 3);
    // The new line adds 1 * 3 to the 30, and 33 / 2 = 16.5.
    EXPECT_DOUBLE_EQ(cost(), 16.5);
    ui::onNextDialog([](QDialog *d) {
        auto *editor = qobject_cast<TF_Cfkb_Sele2 *>(d);
        if (!editor)
            return d->reject();
        typeNumber(editor->tsl, QStringLiteral("3"));
        ui::pressKey(editor, Qt::Key_F5);
    });
    // Row 2 is the line just added, which comes last in the grid.
    ui::clickRow(p.lines->view(), 2);
    QTest::mouseClick(p.btnModiLine, Qt::LeftButton);
    // With 3 in place of 1 that line amounts to 9, so the cost is (15 + 15 + 9) / 2 = 19.5.
    EXPECT_DOUBLE_EQ(cost(), 19.5);
    // Deleting a line rewrites the cost; deleting the last deletes the document.
    ui::clickRow(p.lines->view(), 1);
    QTest::mouseClick(p.btnDelLine, Qt::LeftButton);
    // Row 1 was Z with its amount of 15; 39 - 15 = 24 is left, which makes 12 for each of the 2
    // bundles.
    EXPECT_DOUBLE_EQ(cost(), 12);
    ASSERT_EQ(p.lines->rowCount(), 2);
    // No row is clicked between the two deletions, so the grid has to keep a current row after
    // each one.
    QTest::mouseClick(p.btnDelLine, Qt::LeftButton);
    QTest::mouseClick(p.btnDelLine, Qt::LeftButton);
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_kbd where gl_djh = ?"), {n}));
    EXPECT_EQ(p.list->rowCount(), 0);
}

// Prints from the entry while the document is still unsaved, so the report has to be filled from
// what is being keyed.
TEST_F(CfkbWindowTest, EntryPrintPreviewsTheDocumentBeingKeyed)
{
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Split];
    chooseHeaderGoods(TF_Cfkb::Split, X);
    typeNumber(e.tsl, QStringLiteral("4"));
    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("8")}, {Z, W2, QStringLiteral("1.5"), QStringLiteral("4")}},
              X);
    ASSERT_FALSE(e.btnPrin->isHidden());
    ui::onNextDialog([](QDialog *d) { d->reject(); });
    ASSERT_TRUE(ui::pickPopupEntry(e.btnPrin, QStringLiteral("预览单据(Z)")));
    // The window keeps its last report after the preview has closed, which makes the variables and
    // pages available for checking.
    report::Report *bill = window->lastReport();
    ASSERT_TRUE(bill);
    EXPECT_EQ(bill->variable(QStringLiteral("gName")), QStringLiteral("礼盒"));
    // The header amount, 4 * 5 = 20, and not the 22 that the lines add up to.
    EXPECT_EQ(bill->variable(QStringLiteral("cfZje")), QStringLiteral("20"));
    // Searches the texts of the laid-out pages for the name of a component, which shows that the
    // lines were printed along with the header.
    EXPECT_TRUE(bill->prepare().texts().join(QString()).contains(QStringLiteral("毛巾")));
    EXPECT_TRUE(bill->exportPdf(buildPath(QStringLiteral("cfkb-split-bill.pdf"))));
}

// One split and one bundle, both with header warehouse W, are needed here: the split dated
// yesterday and the bundle audited while it is being saved.
TEST_F(CfkbWindowTest, PendingSplitIsReDatedAndTheAdvancedQueryHoldsForBothQueryTabs)
{
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Split];
    chooseHeaderGoods(TF_Cfkb::Split, X);
    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("1")}}, X);
    const QString n = e.labNo->text().mid(3);
    QTest::mouseClick(e.btnNext, Qt::LeftButton);
    QTest::mouseClick(e.btnOk, Qt::LeftButton);

    window->tabs->setCurrentIndex(TF_Cfkb::SplitPendingTab);
    TF_Cfkb::Pending &p = window->pending[TF_Cfkb::Split];
    ASSERT_EQ(p.list->rowCount(), 1);
    ui::onNextDialog([](QDialog *d) {
        auto *changer = qobject_cast<HeaderChanger *>(d);
        if (!changer)
            return d->reject();
        // The key steps whichever section of the date is current, so the day is made current
        // before Down is pressed.
        changer->dateCg->setFocus();
        changer->dateCg->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(changer->dateCg, Qt::Key_Down); // one day earlier
        QTest::keyClick(changer, Qt::Key_F5);
    });
    QTest::mouseClick(p.btnChangeDate, Qt::LeftButton);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The number carries its date, so moving the document to another day gives it a new number. 9
    // March 2026 would give CF26030910001, where 10001 is the tail expected on a day without other
    // splits.
    const QString moved = QStringLiteral("CF") + yesterday.toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001");
    EXPECT_EQ(p.list->query()->field(QStringLiteral("gl_djh")), moved);
    EXPECT_EQ(db().text(QStringLiteral("select cf_cfrq from jxc_cfd where gl_djh = ?"), {moved}),
              yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    // The lines have to follow the header to the new number. One line there and none under the old
    // number show that they were moved, neither copied nor left behind.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_cfsp where gl_djh = ?"), {moved}), 1);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_cfsp where gl_djh = ?"), {n}), 0);
    ui::pickContextMenuEntry(p.list->view(), 0, QStringLiteral("审核单据(Y)"));

    // A bundle audited into the main warehouse; the advanced query of the split tab for the
    // second warehouse leaves both query tabs empty until the next advanced query.
    addOpening(Y, W, 10, 2);
    window->tabs->setCurrentIndex(TF_Cfkb::BundleEntryTab);
    chooseHeaderGoods(TF_Cfkb::Bundle, X);
    pickLines(TF_Cfkb::Bundle, {{Y, W, QStringLiteral("2"), QStringLiteral("1")}}, X, W);
    QTest::mouseClick(window->entry[TF_Cfkb::Bundle].btnNext, Qt::LeftButton);
    // Switched after the bundle has been keyed and just before it is saved, so it applies to this
    // save alone; the split above was saved as pending.
    AuditOnSave = QStringLiteral("1");
    QTest::mouseClick(window->entry[TF_Cfkb::Bundle].btnOk, Qt::LeftButton);
    // Audited at once: only the audit is logged.
    EXPECT_TRUE(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1"))
                    .startsWith(QStringLiteral("增加已审核商品捆绑单KB")));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log where log_note like '增加未审核捆绑单%'")), 0);

    window->tabs->setCurrentIndex(TF_Cfkb::SplitQueryTab);
    TF_Cfkb::Query &q = window->query[TF_Cfkb::Split];
    // The split is dated yesterday, so the range is opened to all dates to be sure it is listed
    // before the advanced query narrows the list.
    q.dateRange->choose(DatePreset::AllTime);
    ASSERT_EQ(q.list->rowCount(), 1);
    ui::onNextDialog([](QDialog *d) {
        auto *cx = qobject_cast<TF_Cfkb_Cx *>(d);
        if (!cx)
            return d->reject();
        EXPECT_EQ(cx->windowTitle(), QStringLiteral("拆分/捆绑查询"));
        // Both documents belong to W, so asking for W2 must leave nothing on either side.
        selectWarehouse(cx->comCk, W2);
        QTest::keyClick(cx, Qt::Key_F5);
    });
    QTest::mouseClick(q.btnAdvanced, Qt::LeftButton);
    EXPECT_EQ(q.list->rowCount(), 0);
    window->tabs->setCurrentIndex(TF_Cfkb::BundleQueryTab);
    // The condition was set on the split's tab, yet the bundle's list is empty as well: the two
    // query tabs share one advanced condition.
    EXPECT_EQ(window->query[TF_Cfkb::Bundle].list->rowCount(), 0);
    // Leaving the dialog with Escape still ends the earlier condition, so the bundle is listed
    // again without a new search.
    ui::onNextDialog([](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QTest::mouseClick(window->query[TF_Cfkb::Bundle].btnAdvanced, Qt::LeftButton);
    EXPECT_EQ(window->query[TF_Cfkb::Bundle].list->rowCount(), 1);
}

TEST_F(CfkbWindowTest, RightsGateTheCommandsAndCostsOnActivation)
{
    // Auditing only (kcgl 11), costs not to be seen.
    db().exec(QStringLiteral("update jxc_role set kcgl = '0000000000100000000' where r_sn = '100001'"));
    // Neither this nor the changed role reaches a window that is already open. Hiding and showing
    // it below makes it take the rights again.
    RightSeeCost = false;
    window->hide();
    window->show();
    ui::settle();
    // Both sides are checked, because each has its own buttons, cost labels and grids.
    for (int s : {TF_Cfkb::Split, TF_Cfkb::Bundle}) {
        const TF_Cfkb::Entry &e = window->entry[s];
        EXPECT_FALSE(e.btnAdd->isEnabled());
        EXPECT_TRUE(e.gcbj->isHidden());
        EXPECT_TRUE(e.gzje->isHidden());
        // Auditing is the one right left to the role, so this button stays enabled while adding,
        // printing and cancelling are not.
        EXPECT_TRUE(window->pending[s].btnCheckAll->isEnabled());
        EXPECT_FALSE(window->pending[s].btnPrint->isEnabled());
        EXPECT_FALSE(window->query[s].btnUnChk->isEnabled());
        // Hiding the cost labels would not be enough, since the lines grid shows the unit cost in
        // a column of its own.
        EXPECT_TRUE(e.lines->view()->isColumnHidden(ui::columnOf(e.lines->view(), QStringLiteral("dj"))));
    }
    // The disabled button does not stop the F2 key by itself, so the shortcut is tried too. If a
    // dialog did open, the handler would record it and close it.
    bool opened = false;
    ui::onNextDialog([&](QDialog *d) {
        opened = true;
        d->reject();
    });
    ui::pressKey(window->entry[TF_Cfkb::Split].lines->view(), Qt::Key_F2);
    EXPECT_FALSE(opened);
}

// The lines are already stored under the old number when the date changes, so they have to be
// moved to the new number together with the label.
TEST_F(CfkbWindowTest, AnotherDateRenumbersTheEntryWithItsLines)
{
    TF_Cfkb::Entry &e = window->entry[TF_Cfkb::Split];
    chooseHeaderGoods(TF_Cfkb::Split, X);
    pickLines(TF_Cfkb::Split, {{Y, W, QStringLiteral("2"), QStringLiteral("1")}}, X);
    e.dateCf->setFocus();
    e.dateCf->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(e.dateCf, Qt::Key_Down); // one day earlier
    // Return confirms the changed date, and the new number is expected after that.
    QTest::keyClick(e.dateCf, Qt::Key_Return);
    const QString moved =
        QStringLiteral("CF") + QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001");
    EXPECT_EQ(e.labNo->text(), QStringLiteral("单号：") + moved);
    EXPECT_EQ(e.lines->rowCount(), 1);
    // The line is looked up in the table under the new number, because the grid could still show
    // it even if the stored row had kept the old one.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_cfsp where gl_djh = ?"), {moved}), 1);
}

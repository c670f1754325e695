// The loss and overflow window under the offscreen platform, driven as an operator would:
// a loss and an overflow of three pencils keyed through the picker and its line editor,
// both listed together in the pending tab and audited, each kind queried by the type combo
// of the query tab and the overflow cancelled there.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/OpeningStock.h"
#include "common/Session.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/QueryViews.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "stock/StockDocumentQuery.h"
#include "stock/TF_Bsby.h"
#include "stock/TF_Bsby_Add.h"
#include "stock/TF_Bsby_Sele.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString A = QStringLiteral("100001");

class BsbyWindowTest : public StockTest {
protected:
    // The window comes last, once the goods, the opening stock of 10 at cost 2 and the report
    // templates are in place. The directory is made before the copies because QFile::copy does not
    // create it.
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 2, 5);
        OpeningEntry e;
        e.warehouseSn = A;
        e.warehouseName = QStringLiteral("主仓库");
        e.goodsSn = Pencil;
        e.qty = 10;
        e.price = 2;
        WriteOpeningStock(db(), e);
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"bsby.json", "bsby2.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        window = std::make_unique<TF_Bsby>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    // Handlers still waiting for a dialog are dropped first. The window is then destroyed before
    // the base tears down, so it does not outlive what the fixture provides.
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        StockTest::TearDown();
    }
    // Three pencils through the picker and its line editor, with a note.
    void pickThreePencils(const QString &kindCaption)
    {
        // The expectations inside the handlers run only if the dialogs open. This flag makes the
        // test fail when F2 opens nothing.
        bool seen = false;
        // Set before the key is pressed, because the dialog opens and is worked through while that
        // key press is still being handled.
        ui::onNextDialog([&](QDialog *d) {
            auto *picker = qobject_cast<TF_Bsby_Add *>(d);
            seen = picker;
            // A dialog of another type is closed at once, so that it cannot hold up the test; the
            // flag then reports the failure.
            if (!picker)
                return d->reject();
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(") + kindCaption + QLatin1Char(')'));
            ui::clickRow(picker->goodsList->view(), 0);
            // The handler for the editor is set inside the picker's own handler, just before the
            // click that opens the editor.
            ui::onNextDialog([&](QDialog *e) {
                auto *editor = qobject_cast<TF_Bsby_Sele *>(e);
                if (!editor)
                    return e->reject();
                EXPECT_EQ(editor->windowTitle(), QStringLiteral("商品信息(") + kindCaption + QLatin1Char(')'));
                // The text already in the field is selected so that the typed 3 replaces it and is
                // not added to it.
                editor->tsl->selectAll();
                ui::typeText(editor->tsl, QStringLiteral("3"));
                ui::commitText(editor->tnote, QStringLiteral("盘点差异"));
                ui::pressKey(editor, Qt::Key_F5);
            });
            QTest::mouseClick(picker->btnSele, Qt::LeftButton);
            EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
            // The first F5 closed the line editor and put the row into the picker's basket. This
            // one confirms the picker and writes the basket to the bill.
            ui::pressKey(picker, Qt::Key_F5);
        });
        ui::pressKey(window.get(), Qt::Key_F2);
        EXPECT_TRUE(seen);
    }
    // Table and column names cannot be bound as parameters, so they are joined into the statement,
    // while the number is bound. Each kind has its own table and status column, such as bs_status
    // and by_status.
    int status(const QString &table, const QString &column, const QString &number)
    {
        return int(db().number(QStringLiteral("select ") + column + QStringLiteral(" from ") + table
                                   + QStringLiteral(" where gl_djh = ?"),
                               {number}));
    }

    std::unique_ptr<TF_Bsby> window;
};

} // namespace

// A loss and an overflow of 3 cancel out in the stock, 10 - 3 + 3 = 10, so cancelling the overflow
// alone has to leave 7.
TEST_F(BsbyWindowTest, KeyedAuditedQueriedAndCancelledByKind)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("商品报损/报溢"));
    EXPECT_TRUE(window->billNo().startsWith(QStringLiteral("BS")));

    // A loss: priced at the warehouse cost when the picker confirms.
    pickThreePencils(QStringLiteral("商品报损"));
    // Kept before F5 saves the bill and empties the entry, because every later check looks the
    // document up by this number.
    const QString loss = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    const auto line = db().one(QStringLiteral("select * from jxc_bssp where gl_djh = ?"), {loss});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("bs_dj")), 2);
    // Three pencils at the warehouse cost of 2, not at their selling price of 5.
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("bs_zje")), 6);
    EXPECT_EQ(line->text(QStringLiteral("bs_note")), QStringLiteral("盘点差异"));
    // Once a line is keyed the kind is locked, as the line already sits in the loss table under a
    // loss number.
    EXPECT_FALSE(window->comDjlx->isEnabled());
    window->grab().save(buildPath(QStringLiteral("bsby-window.png")));
    {
        report::Report bill;
        window->setPrinPara(loss, false, bill);
        EXPECT_EQ(bill.variable(QStringLiteral("title")), QStringLiteral("商品报损单"));
        EXPECT_TRUE(bill.exportPdf(buildPath(QStringLiteral("bsby-bill.pdf"))));
    }
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);

    // An overflow of the same.
    window->comDjlx->setCurrentIndex(1);
    // Changing the kind gives the entry a number with the other prefix, BY in place of BS.
    EXPECT_TRUE(window->billNo().startsWith(QStringLiteral("BY")));
    pickThreePencils(QStringLiteral("商品报溢"));
    const QString overflow = window->billNo();
    ASSERT_TRUE(db().one(QStringLiteral("select id from jxc_bysp where gl_djh = ?"), {overflow}));
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(status(QStringLiteral("jxc_byd"), QStringLiteral("by_status"), overflow), 0);

    // Both pending together, the loss first; "审核全部".
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 2);
    EXPECT_EQ(window->cxGrid2View->query()->rows().at(0).text(QStringLiteral("djlx")), QStringLiteral("商品报损"));
    EXPECT_EQ(window->cxGrid2View->query()->rows().at(1).text(QStringLiteral("djlx")), QStringLiteral("商品报溢"));
    // The lower grid holds the lines of the current document only; with the lines of both it would
    // have 2 rows.
    EXPECT_EQ(window->cxGrid3View->rowCount(), 1);
    window->grab().save(buildPath(QStringLiteral("bsby-pending.png")));
    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 10);
    // The fees mirror each other at cost 2: -6 booked as an expense for the loss and 6 as income
    // for the overflow.
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select fy_je from jxc_yyfy where fy_lx = '费用' and gl_djh = ?"), {loss}), -6);
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select fy_je from jxc_yyfy where fy_lx = '收入' and gl_djh = ?"), {overflow}), 6);

    // The query tab shows the kind of its type combo; the overflow is cancelled there.
    window->tabs()->setCurrentIndex(2);
    auto *djb = window->queryTab->views->gridDjb;
    ASSERT_EQ(djb->visibleRowCount(), 1);
    // The type combo starts on the loss, so the overflow, though audited too, is not listed until
    // the combo changes.
    EXPECT_EQ(djb->query()->field(QStringLiteral("gl_djh")), loss);
    window->comType->setCurrentIndex(1);
    ASSERT_EQ(djb->visibleRowCount(), 1);
    EXPECT_EQ(djb->query()->field(QStringLiteral("gl_djh")), overflow);
    window->grab().save(buildPath(QStringLiteral("bsby-query.png")));
    ui::clickRow(djb->view(), 0);
    // Cleared so that the list compared below holds nothing but the question asked by this cancel.
    clearMessages();
    QTest::mouseClick(window->queryTab->btnUnChk, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您的操作将取消当前选中的已审核单据：") + overflow
                                      + QStringLiteral("，确认吗？")});
    // The overflow is pending again and the loss stays audited, so the stock is 10 - 3 = 7.
    EXPECT_EQ(status(QStringLiteral("jxc_byd"), QStringLiteral("by_status"), overflow), 0);
    EXPECT_EQ(status(QStringLiteral("jxc_bsd"), QStringLiteral("bs_status"), loss), 1);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 7);
    EXPECT_EQ(djb->visibleRowCount(), 0);
}

TEST_F(BsbyWindowTest, OpenedFromTheBusinessAnalysisStartsOnThePendingTab)
{
    // The caller's flag takes effect when the window is shown, so it is set while the window is
    // hidden. It is emptied on use, so a later opening is not sent to the pending tab by it.
    window->hide();
    CallerFlag = QStringLiteral("yyfx");
    window->show();
    ui::settle();
    EXPECT_EQ(window->tabs()->currentIndex(), 1);
    EXPECT_TRUE(CallerFlag.isEmpty());
}

// The purchase return window under the offscreen platform, driven as an operator would:
// the picker's keys and list, the line editor's fields, the refund typed, save, the pending
// tab's menu and the audit dialog, "审核全部", and the rights of an auditing operator.
#include "ReturnSupport.h"
#include "UiDriver.h"

#include "common/CancelAudit.h"
#include "frame/GoodsList.h"
#include "frame/HeaderChanger.h"
#include "frame/Panels.h"
#include "masterdata/MasterdataModules.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/TF_Cgth.h"
#include "purchasing/TF_Cgth_Add.h"
#include "purchasing/TF_Cgth_Check.h"
#include "purchasing/TF_Cgth_Sele.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace purchasing;

namespace {

// Fixture for driving the return window through key presses and mouse clicks, with tax and
// discount switched on. The tests share one pattern: a handler is queued with onNextDialog before
// the key or click that opens the dialog, does its work inside that dialog and closes it, and only
// then does the test go on to check the window and the database. Amounts are typed and shown as
// positive numbers, while the return's header stores them negated.
class CgthWindowTest : public ReturnTest {
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        registerMasterdataWindows();
        // QFile::copy does not create directories, so the report folder has to exist before the
        // templates are copied. The copy's result is not checked; a missing template would only
        // show up later, when a test prints.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"cgth.json", "cgth2.json", "cgthdsh.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        // Set before any window is opened. The editor test types a tax rate and a discount, and
        // its expected amounts depend on both.
        TaxOn = QStringLiteral("1");
        DiscountOn = QStringLiteral("1");
    }
    void TearDown() override
    {
        // Dialog handlers capture locals of the test body by reference, and those are gone by now,
        // so a handler that never ran must not be left waiting. The window is then destroyed
        // before the registry and the base fixture are torn down, the reverse of the setup order.
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        ReturnTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Cgth>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    // Ctrl+click adds a row of a goods list to the selection.
    static void ctrlClick(QTableView *view, int row)
    {
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the view. The cell in column 1 must be visible, or the rectangle is empty and the
        // click misses the row.
        const QPoint p = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
        ui::settle();
    }
    static void retype(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        // Selecting the old text makes the typed text replace it. Typing is used instead of
        // setText because Qt emits textEdited only for user input, and the editors recalculate
        // their other fields as an operator types.
        e->selectAll();
        ui::typeText(e, text);
    }
    // F2, the goods's code typed and Enter, which takes it into the line editor, the
    // editor's fields typed, F5 in the editor and F5 in the picker.
    void keyThroughPicker(const QString &goods, const QString &qty, const QString &price)
    {
        // Stays false if either dialog is of an unexpected type, because the handlers then reject
        // it and return. The check after F2 turns that into a test failure.
        bool edited = false;
        ui::onNextDialog([&](QDialog *d) {
            auto *picker = qobject_cast<TF_Cgth_Add *>(d);
            if (!picker)
                return d->reject();
            ui::typeText(picker->tkey, goods);
            // Queued from inside the picker's handler, just before the Enter that opens the
            // editor, so that it meets the editor and not the picker. The two dialogs are nested:
            // F5 closes the editor first, and only then does the second F5 go to the picker.
            ui::onNextDialog([&](QDialog *e) {
                auto *editor = qobject_cast<TF_Cgth_Sele *>(e);
                if (!editor)
                    return e->reject();
                // The quantity is typed after the price; 4 pieces at 25 make the 100.00 that the
                // save test expects.
                retype(editor->tgpjjj, price);
                retype(editor->tsl, qty);
                edited = true;
                ui::pressKey(editor, Qt::Key_F5);
            });
            ui::pressKey(picker->tkey, Qt::Key_Return);
            ui::pressKey(picker, Qt::Key_F5);
        });
        ui::pressKey(window.get(), Qt::Key_F2);
        EXPECT_TRUE(edited);
    }
    int lines(const QString &number)
    {
        // Lines are written to jxc_thsp as they are keyed, before the return is saved, so this
        // also counts the lines of a return still on the entry tab.
        return count(QStringLiteral("select count(*) from jxc_thsp where gl_djh = ?"), {number});
    }
    void rights(const char *cggl)
    {
        // Each character of the string is one right, "1" for granted. This changes only the stored
        // role; a window that is already open is not told.
        db().exec(QStringLiteral("update jxc_role set cggl = ? where r_sn = '100001'"), {QString::fromLatin1(cggl)});
    }

    std::unique_ptr<TF_Cgth> window;
};

} // namespace

// The picker's bulk add refuses once for goods short of stock; the editor keeps the prices
// in step and writes the amounts from them; the first line locks supplier and warehouse.
TEST_F(CgthWindowTest, PickerAndEditorKeyTheLines)
{
    // Five pencils at 8 and half a ruler at 4. The bulk add takes one piece of each goods, so the
    // pencil fits within its stock and the ruler, 1 against 0.5, is refused.
    receive(QStringLiteral("10000001"), 5, 8);
    receive(QStringLiteral("10000003"), 0.5, 4);
    open();
    ASSERT_FALSE(window->tghs->text().isEmpty());
    EXPECT_TRUE(window->RzPanel_Tm->isHidden());
    EXPECT_TRUE(window->btnNew->isHidden());
    EXPECT_TRUE(window->btnWhole->isHidden()); // until the purchase query is there
    EXPECT_EQ(window->btnAdd->text(), QStringLiteral("添加商品(F2)"));

    // Set inside the handlers and asserted after F2. Without them a dialog that never opened, or
    // was of another type, would skip the expectations inside the handlers unnoticed.
    bool pickerSeen = false, editorSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgth_Add *>(d);
        pickerSeen = picker;
        if (!picker)
            return d->reject();
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("增加商品(采购退货)"));
        // Rubbers have no stock here and are not listed; pencils (5) and rulers (0.5) are.
        auto *list = picker->goodsList->view();
        ASSERT_EQ(picker->goodsList->shownRowCount(), 2);
        ui::clickRow(list, 0);
        ctrlClick(list, 1);
        clearMessages();
        // F8 adds both selected rows in one go. The ruler's refusal gives a single message and
        // does not undo the pencil, so one row is left in the picker's lower grid.
        ui::pressKey(picker, Qt::Key_F8);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("库存数量小于退货数量，不能退货！")});
        ASSERT_EQ(picker->cxGrid1View->rowCount(), 1);
        EXPECT_EQ(picker->cxGrid1View->query()->field(QStringLiteral("g_sn")), QStringLiteral("10000001"));

        // One goods through the line editor: net 10, tax 13, discount 0.9, two pieces.
        ui::clickRow(list, 0);
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Cgth_Sele *>(e);
            editorSeen = editor;
            if (!editor)
                return e->reject();
            EXPECT_EQ(editor->tsl->text(), QStringLiteral("1"));
            EXPECT_TRUE(editor->tzje->isHidden());
            // The net price and the price with tax follow each other in both directions: 10 at 13
            // percent shows 11.30, and typing 113 as the taxed price gives 113 / 1.13 = 100.00
            // net. The net price is then set back to 10, which the stored amounts below rely on.
            retype(editor->tgpjjj, QStringLiteral("10"));
            retype(editor->ttax, QStringLiteral("13"));
            EXPECT_EQ(editor->ttaxdj->text(), QStringLiteral("11.30"));
            retype(editor->ttaxdj, QStringLiteral("113"));
            EXPECT_EQ(editor->tgpjjj->text(), QStringLiteral("100.00"));
            retype(editor->tgpjjj, QStringLiteral("10"));
            retype(editor->tdzl, QStringLiteral("0.9"));
            // Six pieces are more than the five in stock: refused, the editor stays.
            retype(editor->tsl, QStringLiteral("6"));
            clearMessages();
            ui::pressKey(editor, Qt::Key_F5);
            EXPECT_EQ(messages(), QStringList{QStringLiteral("库存数量小于退货数量，不能退货！")});
            // A refused F5 must leave the editor open, because the next lines correct the quantity
            // in the same dialog.
            EXPECT_FALSE(editor->isHidden());
            retype(editor->tsl, QStringLiteral("2"));
            editor->grab().save(buildPath(QStringLiteral("cgth-line-editor.png")));
            ui::pressKey(editor, Qt::Key_F5);
        });
        // Enter on the list opens the line editor for the row just clicked; the plain click before
        // it has also dropped the two-row selection left from the bulk add.
        ui::pressKey(list, Qt::Key_Return);
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
        picker->grab().save(buildPath(QStringLiteral("cgth-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_TRUE(pickerSeen);
    ASSERT_TRUE(editorSeen);

    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    // Both lines are for the same goods, so the edited one is found by its quantity of 2; the
    // bulk-added line has 1.
    const auto edited = db().one(QStringLiteral("select * from jxc_thsp where gl_djh = ? and th_sl = 2"), {number});
    ASSERT_TRUE(edited);
    // The taxed unit price is stored before the discount, 10 × 1.13 = 11.3. The discount enters
    // the amounts: 2 × 11.3 × 0.9 = 20.34 with tax, 2 × 10 × 0.9 = 18 net, and the difference of
    // 2.34 is the tax.
    EXPECT_DOUBLE_EQ(edited->num(QStringLiteral("th_taxdj")), 11.3);
    EXPECT_DOUBLE_EQ(edited->num(QStringLiteral("th_zje")), 20.34);
    EXPECT_DOUBLE_EQ(edited->num(QStringLiteral("th_je")), 18);
    EXPECT_DOUBLE_EQ(edited->num(QStringLiteral("th_taxje")), 2.34);
    // 8.00 for the bulk-added pencil and 20.34; the refund follows the amount due.
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("28.34"));
    EXPECT_EQ(window->tsfje->text(), QStringLiteral("28.34"));
    EXPECT_FALSE(window->tghs->isEnabled());
    EXPECT_FALSE(window->comCk->isEnabled());
    window->grab().save(buildPath(QStringLiteral("cgth-window.png")));

    // The printed return as keyed.
    {
        report::Report rep;
        // Mode "1" prints the return that is still being keyed; "2", used in the next test, prints
        // one already saved.
        window->setPrinPara(number, QStringLiteral("1"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgth-return.pdf"))));
        EXPECT_EQ(rep.variable(QStringLiteral("ghsName")), window->tghs->text());
    }

    // Deleting both lines frees supplier and warehouse again.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is clicked both times, since the remaining line moves up after the first deletion.
        ui::clickRow(window->cxGridView->view(), 0);
        QTest::mouseClick(window->btnDel, Qt::LeftButton);
        ui::settle();
    }
    EXPECT_EQ(lines(number), 0);
    EXPECT_TRUE(window->tghs->isEnabled());
    EXPECT_TRUE(window->comCk->isEnabled());
}

// Due 100.00, 60.00 refunded: saved as −100 and −60; audited through "单据审核确认" with the
// refund changed to 30.00; the posting engine's cancellation gives it all back.
TEST_F(CgthWindowTest, SavedNegatedAuditedThroughTheDialogAndCancelled)
{
    receive(QStringLiteral("10000001"), 20, 8);
    // Taken before the audit so that the test can check the change alone, whatever balance the
    // base fixture starts with.
    const double balanceBefore = supplierBalance();
    open();
    keyThroughPicker(QStringLiteral("10000001"), QStringLiteral("4"), QStringLiteral("25"));
    // Read before F5, because saving moves the window on to a new number and an empty grid, as
    // checked below.
    const QString number = window->billNo();
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("100.00"));
    // The refund follows the amount due, so it stands at 100.00 until something is typed over it.
    retype(window->tsfje, QStringLiteral("60"));
    clearMessages();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(messages().size(), 1); // the confirmation only
    EXPECT_DOUBLE_EQ(header(number, "th_yfje"), -100);
    EXPECT_DOUBLE_EQ(header(number, "th_sfje"), -60);
    EXPECT_EQ(logTexts().last(), QStringLiteral("增加未审核采购退货单") + number + QStringLiteral("，共1种商品"));
    EXPECT_NE(window->billNo(), number);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);

    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    // The pending tab fills the line grid for the current return without a click on its row.
    EXPECT_EQ(window->cxGrid3View->rowCount(), 1);
    // The grid's query holds the stored, negated amount, while the audit dialog further down shows
    // the same return as 100.00.
    EXPECT_EQ(window->cxGrid2View->query()->field(QStringLiteral("th_yfje")).toDouble(), -100);
    window->grab().save(buildPath(QStringLiteral("cgth-pending.png")));
    // "打印" previews the list with its own template.
    bool listPreviewed = false;
    ui::onNextDialog([&](QDialog *d) {
        listPreviewed = true;
        d->reject();
    });
    QTest::mouseClick(window->btnPrintList, Qt::LeftButton);
    ui::settle();
    // The report outlives its closed preview, which lets the test export the very list that the
    // button prepared.
    ASSERT_TRUE(listPreviewed && window->lastReport());
    EXPECT_TRUE(window->lastReport()->exportPdf(buildPath(QStringLiteral("cgthdsh.pdf"))));
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("2"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgth-return-stored.pdf"))));
    }

    bool dialogSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *check = qobject_cast<TF_Cgth_Check *>(d);
        dialogSeen = check;
        if (!check)
            return d->reject();
        EXPECT_EQ(check->windowTitle(), QStringLiteral("单据审核确认"));
        EXPECT_EQ(check->gl_djh->text(), number);
        EXPECT_EQ(check->sh_yfje->text(), QStringLiteral("100.00"));
        EXPECT_EQ(check->tsfje->text(), QStringLiteral("60.00"));
        // Typing 30 over the saved 60 checks that the audit posts the refund from the dialog and
        // writes it back to the header, not the one stored at saving.
        retype(check->tsfje, QStringLiteral("30"));
        check->grab().save(buildPath(QStringLiteral("cgth-check.png")));
        ui::pressKey(check, Qt::Key_F5);
    });
    // Returns only once the audit dialog has been handled, so dialogSeen can be asserted right
    // after it.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("审核单据(W)")));
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    EXPECT_DOUBLE_EQ(header(number, "th_status"), 1);
    EXPECT_DOUBLE_EQ(header(number, "th_sfje"), -30);
    // The cash entry carries the refund as a positive 30, opposite in sign to the header's −30.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {number}), 30);
    const auto ledger = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {number});
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("gl_flag")), QStringLiteral("ct"));
    // The ledger line is negative in both quantity and amount: 4 pieces out, worth 100, which
    // takes the stock from 20 to 16.
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_sl")), -4);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_zje")), -100);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 16);
    // Of the 100 returned, 30 came back as cash, so the supplier's balance falls by the other 70.
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore - 70);

    // The result is a global that an earlier call may have set. Clearing it first ensures that
    // "ok" comes from this cancellation.
    CancelAuditResult.clear();
    CancelPurchaseReturnAudit(db(), number);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_DOUBLE_EQ(header(number, "th_status"), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 20);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
    // Cancelling removes the cash and ledger rows; it does not add opposite entries beside them.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    // The cancellation ran directly on the database, so the open window still shows its old, empty
    // list until the search is repeated.
    window->btnSearch2Click();
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
}

// One return that cannot be posted must not stop the others. With 5 in stock the return of 10 is
// refused whichever is tried first, stays pending and posts nothing; the return of 2 goes through
// and leaves 5 − 2 = 3.
TEST_F(CgthWindowTest, AuditAllGoesOnAfterAStockRefusal)
{
    receive(QStringLiteral("10000001"), 5, 8);
    const QString first = pendingReturn(QStringLiteral("10000001"), 10, 8, 0);
    const QString second = pendingReturn(QStringLiteral("10000001"), 2, 8, 0);
    open();
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 2);
    clearMessages();
    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    ui::settle();
    // The messages are joined because the refusal is only part of a longer text and other messages
    // may come with it.
    EXPECT_TRUE(messages().join(QLatin1Char('|')).contains(QStringLiteral("“10000001”：不能退货！")));
    EXPECT_DOUBLE_EQ(header(first, "th_status"), 0);
    EXPECT_DOUBLE_EQ(header(second, "th_status"), 1);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 3);
}

// Viewing another supplier's pending return names that supplier for the shared globals,
// but the return being keyed is saved under the supplier of the entry tab.
TEST_F(CgthWindowTest, AKeyedReturnKeepsItsOwnSupplier)
{
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = returnNumber();
    // Built step by step, since pendingReturn takes no supplier: the line is keyed first, then the
    // header is changed to the second supplier and saved.
    keyReturn(n, QStringLiteral("10000001"), 1, 8);
    auto h = returnHeader(n, 0);
    h.supplierSn = QStringLiteral("100002");
    h.supplierText = QStringLiteral("文具批发");
    saveReturn(db(), h, returnSettings());

    open();
    const QString keyedFor = window->partnerSn;
    // The test proves something only if the entry tab's supplier differs from the viewed return's
    // 100002, so it stops here otherwise.
    ASSERT_EQ(keyedFor, QStringLiteral("100001"));
    window->tabs()->setCurrentIndex(1);
    bool previewed = false;
    ui::onNextDialog([&](QDialog *d) {
        previewed = true;
        d->reject();
    });
    QTest::mouseClick(window->btnView, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(previewed);
    // Confirms that the preview really did change the shared global. Without this the final check
    // could pass simply because nothing had disturbed the supplier.
    EXPECT_EQ(SelSupplierSn, QStringLiteral("100002"));

    window->tabs()->setCurrentIndex(0);
    keyThroughPicker(QStringLiteral("10000001"), QStringLiteral("1"), QStringLiteral("8"));
    const QString number = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(db().text(QStringLiteral("select ghs_sn from jxc_thd where gl_djh = ?"), {number}), keyedFor);
}

// An operator with only the audit right opens the window and audits, but changes nothing.
TEST_F(CgthWindowTest, AnAuditorCannotChangeOrDelete)
{
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 2, 8, 16);
    // Only the seventh flag is set. The registry is then cleared and the purchasing windows
    // registered again before the right is checked and the window opened.
    rights("0000001000000000");
    WindowRegistry::clear();
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgth")));
    open();
    EXPECT_FALSE(window->btnAdd->isEnabled());
    bool dialog = false;
    // This handler should stay unused. It remains queued after F2, so a dialog opened by the later
    // Enter or delete click would set the same flag, which is checked a second time.
    ui::onNextDialog([&](QDialog *d) {
        dialog = true;
        d->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    // The absence of a dialog can only be shown by waiting; this gives one that opens late the
    // time to appear.
    QTest::qWait(50);
    EXPECT_FALSE(dialog);

    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_FALSE(window->btnAddLine->isEnabled());
    EXPECT_FALSE(window->btnModiLine->isEnabled());
    EXPECT_FALSE(window->btnDelLine->isEnabled());
    EXPECT_FALSE(window->btnDelDoc->isEnabled());
    // Disabled buttons alone are not enough, because Enter in the line grid is another way to the
    // line editor. Neither it nor the click on delete may open a dialog or remove the line.
    ui::pressKey(window->cxGrid3View->view(), Qt::Key_Return);
    QTest::mouseClick(window->btnDelDoc, Qt::LeftButton);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(lines(n), 1);

    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    ui::settle();
    EXPECT_DOUBLE_EQ(header(n, "th_status"), 1);

    // Without any of the three rights the window does not open.
    rights("1000010000000000");
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Cgth")));
}

// Lines left from an earlier run come back with their totals, buttons and locks; the entry
// grid's menu deletes one.
TEST_F(CgthWindowTest, LeftoverLinesAreShownWithTheirTotals)
{
    receive(QStringLiteral("10000001"), 20, 8);
    // The lines are keyed under a number but no header is saved, which is the state an interrupted
    // entry leaves behind. The window must take up that same number: 3 × 10 + 1 × 10 gives 40.00.
    const QString n = returnNumber();
    keyReturn(n, QStringLiteral("10000001"), 3, 10);
    keyReturn(n, QStringLiteral("10000001"), 1, 10);
    open();
    ASSERT_EQ(window->billNo(), n);
    EXPECT_EQ(window->cxGridView->rowCount(), 2);
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("40.00"));
    EXPECT_FALSE(window->btnModi->isHidden());
    EXPECT_FALSE(window->btnDel->isHidden());
    EXPECT_FALSE(window->comCk->isEnabled());
    const QStringList entries = ui::contextMenuEntries(window->cxGridView->view(), 0);
    EXPECT_TRUE(entries.contains(QStringLiteral("增加商品(W)")));
    // Joining the entries allows a search inside their texts, as QStringList::contains matches
    // whole entries only.
    EXPECT_FALSE(entries.join(QLatin1Char('|')).contains(QStringLiteral("条码")));
    // Row 1 is the single piece keyed second, so 40.00 drops to 30.00.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGridView->view(), 1, QStringLiteral("删除商品(Y)")));
    EXPECT_EQ(lines(n), 1);
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("30.00"));
}

// "更改" on the pending tab: a warehouse that never held the goods is refused and the dialog
// stays; the refund is written back negated.
TEST_F(CgthWindowTest, HeaderChangeFromThePendingTab)
{
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                             {QStringLiteral("ck_asn"), QString()},
                                             {QStringLiteral("ck_default"), 0}});
    // The goods are received into the main warehouse only, so the second warehouse has no record
    // of them and a change to it must be refused.
    receive(QStringLiteral("10000001"), 20, 8);
    const QString n = pendingReturn(QStringLiteral("10000001"), 2, 10, 20);
    open();
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->btnChangeHeader->text(), QStringLiteral("更改"));
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *changer = qobject_cast<HeaderChanger *>(d);
        seen = changer;
        if (!changer)
            return d->reject();
        // The dialog shows the amounts without their stored minus sign and, unlike the audit
        // dialog, without decimals: 2 × 10 gives "20".
        EXPECT_EQ(changer->tyfje->text(), QStringLiteral("20"));
        EXPECT_EQ(changer->tsfje->text(), QStringLiteral("20"));
        changer->comCk2->setCurrentIndex(changer->comCk2->findText(QStringLiteral("二号库")));
        clearMessages();
        ui::pressKey(changer, Qt::Key_F5);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("当前仓库中不存在商品：“10000001”，不能更换仓库！")});
        EXPECT_FALSE(changer->isHidden());
        // The refused warehouse is still selected, so it has to be set back before the second F5
        // can succeed with the new refund.
        changer->comCk2->setCurrentIndex(changer->comCk2->findText(QStringLiteral("主仓库")));
        retype(changer->tsfje, QStringLiteral("15"));
        ui::pressKey(changer, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnChangeHeader, Qt::LeftButton);
    ui::settle();
    ASSERT_TRUE(seen);
    // The 15 typed is stored as −15, and the warehouse ends as it began, with no trace of the
    // refused change.
    EXPECT_DOUBLE_EQ(header(n, "th_sfje"), -15);
    EXPECT_EQ(db().text(QStringLiteral("select ck_sn from jxc_thd where gl_djh = ?"), {n}), QStringLiteral("100001"));
}

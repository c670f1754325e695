// The purchase receipt window under the offscreen platform, driven as an operator would:
// keys into the barcode box, typed cells, the supplier panel's keys, the picker and the
// line editor, the context menus; then save, audit and the audit cancelled.
#include "PurchaseSupport.h"
#include "UiDriver.h"

#include "common/CancelAudit.h"
#include "common/Rights.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "frame/HeaderChanger.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/TF_Cgjh.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgjh_Sele.h"

#include <cctype>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>

using namespace purchasing;

namespace {

// Drives the purchase receipt window by simulated keys, clicks and menu picks, and checks the
// outcome both in its widgets and in the database rows behind them. Each test starts with ten
// pencils in stock at 8.00 and a freshly shown window. Dialogs are handled by callbacks queued
// with ui::onNextDialog before the key or click that opens them. Settings, rights and role are
// globals or database rows, so a test that changes them while the window is open calls
// FormActivate to have them taken up. Two parameterised suites reuse the fixture to run one
// scenario over several cells or inputs.
class CgjhWindowTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        registerMasterdataWindows();
        // The receipt template comes from the shipped templates.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        // QFile::copy does not overwrite, so a template that is already in the report folder stays
        // as it is.
        for (const char *t : {"cgjh.json", "cgjhdsh.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        // An earlier receipt: ten pencils at 8.00, so the road's purchase moves the average.
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 10, 8);
        saveReceipt(db(), header(n, 80), settings());
        // Only the audit turns the receipt into stock: from here the pencils stand at 10 pieces
        // with an average cost of 8, the figures the cancelled audit has to come back to.
        EXPECT_TRUE(auditReceipt(db(), n, settings()).ok);
        // The window is created after the seeding, so whatever it loads on opening already
        // includes the earlier receipt.
        window = std::make_unique<TF_Cgjh>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        // Order matters here: leftover dialog callbacks go first, then the window, and the base
        // teardown runs last so that the window does not outlive what the base fixture provides.
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        PurchaseTest::TearDown();
    }

    // A code scanned into the barcode box: the scanner types it and ends with Enter.
    void scan(const QString &code)
    {
        ui::typeText(window->tSptm, code);
        ui::pressKey(window->tSptm, Qt::Key_Return);
    }
    // Counts the stored lines and not the grid rows, so it also answers for a number the window
    // has already left behind.
    int lines(const QString &number)
    {
        return count(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?"), {number});
    }

    // Held by pointer so that TearDown can destroy the window at a chosen moment, before the base
    // fixture is taken down.
    std::unique_ptr<TF_Cgjh> window;
};

} // namespace

TEST_F(CgjhWindowTest, WholeRoadFromKeyingToCancelledAudit)
{
    // Taken before anything is keyed, so the later checks compare against it and do not depend on
    // the seeded balance.
    const double balanceBefore = supplierBalance();
    const QString cash = QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?");

    // Two goods by barcode; the pencils' line then gets 5 pieces at 13.00 in the grid.
    scan(QStringLiteral("6901"));
    scan(QStringLiteral("6902"));
    // Kept now because saving gives the window a new number, while the rest of the test follows
    // this document.
    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    auto *view = window->cxGridView->view();
    // Row 0 is the pencils because they were scanned first. Return commits each cell, so the price
    // is stored before the quantity is typed, and the line ends at 5 x 13 = 65.
    ui::typeIntoCell(view, 0, QStringLiteral("jh_dj"), QStringLiteral("13"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
    ui::typeIntoCell(view, 0, QStringLiteral("jh_sl"), QStringLiteral("5"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);

    // One goods by the picker (F2): a key that finds several, Enter to the list, the ruler's
    // row chosen, Enter takes it into the line editor, three rulers confirmed there (F5), the
    // picker confirmed (F5).
    bool pickerSeen = false, editorSeen = false;
    // Queued before F2 is pressed, because the checks right after that key press expect the whole
    // exchange with the dialog to be over.
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgjh_Add *>(d);
        pickerSeen = picker;
        // An unexpected dialog is closed at once; the flag stays false and the test fails on it
        // instead of waiting for input.
        if (!picker)
            return d->reject();
        // The typed text is the common beginning of the goods numbers 10000001 to 10000003, which
        // is why three rows are expected.
        ui::typeText(picker->tkey, QStringLiteral("1000000"));
        ui::pressKey(picker->tkey, Qt::Key_Return);
        ASSERT_EQ(picker->goodsList->shownRowCount(), 3);
        EXPECT_TRUE(ui::holdsFocus(picker->goodsList->view()));
        // The row is looked up by goods number because the list is not in number order: the goods
        // bought most come first.
        for (int r = 0; r < 3; ++r)
            if (picker->goodsList->model()->rowAt(r).text(QStringLiteral("g_sn")) == QLatin1String("10000003"))
                ui::clickRow(picker->goodsList->view(), r);
        // The second callback is queued from inside the first, since the line editor opens on the
        // Enter sent to the list below while the picker is still open.
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Cgjh_Sele *>(e);
            editorSeen = editor;
            if (!editor)
                return e->reject();
            // Selecting the old quantity first makes the typed 3 replace it; otherwise the digit
            // would be added to the text already there.
            editor->tsl->selectAll();
            ui::typeText(editor->tsl, QStringLiteral("3"));
            editor->grab().save(buildPath(QStringLiteral("cgjh-line-editor.png")));
            ui::pressKey(editor, Qt::Key_F5);
        });
        ui::pressKey(picker->goodsList->view(), Qt::Key_Return);
        // The confirmed line waits in the picker's own grid, and it reaches the receipt only when
        // the picker itself is confirmed with F5.
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        picker->grab().save(buildPath(QStringLiteral("cgjh-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    // The checks inside a callback do not run if its dialog never opens, so these flags are what
    // makes a missing dialog fail the test.
    EXPECT_TRUE(pickerSeen);
    EXPECT_TRUE(editorSeen);

    ASSERT_EQ(window->cxGridView->rowCount(), 3);
    // 5 x 13 + 1 x 2.50 + 3 x 4 = 79.50; the paid amount follows the due amount.
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("79.50"));
    // No amount was typed as paid, so this shows that the field was filled from the due amount.
    // The balance check after the audit relies on the two being equal.
    EXPECT_EQ(window->tsfje->text(), QStringLiteral("79.50"));
    // The expected text is exactly five characters long, so the comparison covers the record count
    // and ignores whatever the footer shows after it.
    EXPECT_EQ(window->cxGridView->footerText().left(5), QStringLiteral("记录数：3"));

    window->grab().save(buildPath(QStringLiteral("cgjh-window.png")));
    // The receipt as it prints from the window.
    {
        report::Report rep;
        // The receipt has not been saved at this point. The "1" prints what the window holds, in
        // contrast to the "2" used further down for the stored document.
        window->setPrinPara(number, QStringLiteral("1"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgjh-receipt.pdf"))));
        EXPECT_EQ(rep.variable(QStringLiteral("xxyf")), QStringLiteral("79.50"));
    }

    // Save (F5): pending, the window starts a new document.
    ui::pressKey(window.get(), Qt::Key_F5);
    // The wording of the question depends on the settings, so the expected text comes from the
    // same function instead of being written out here.
    EXPECT_TRUE(messages().contains(saveQuestion(settings())));
    EXPECT_NE(window->billNo(), number);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    // Status 0 is a saved but unaudited document; the audit below turns it into 1 and the cancel
    // brings it back to 0.
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {number}), 0);

    // Pending tab: the document is listed with its lines; audited from the list's menu.
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->currentPendingNumber(), number);
    EXPECT_EQ(window->cxGrid3View->rowCount(), 3);
    EXPECT_EQ(window->labPendingPartner->text(), QStringLiteral("普通供货商"));
    window->grab().save(buildPath(QStringLiteral("cgjh-pending.png")));
    // The audited document leaves the pending list without a manual refresh, which the row count
    // on the next line relies on.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("单据审核(W)")));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    const auto head = db().one(QStringLiteral("select * from jxc_jhd where j_sn = ?"), {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("j_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("j_checker")), QStringLiteral("admin"));
    // Ledger, stock, average cost, supplier account and cash journal.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'cj'"), {number}),
              3);
    // Ten pieces from SetUp plus the five keyed here. The other two goods had no stock, so they
    // show just the quantities of this receipt.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 15);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 15);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000003")), 3);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 15);
    // The average is kept to two decimals: 145 / 15 = 9.666... is stored as 9.67.
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_pjjj"), 9.67); // (80 + 65) / 15
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_scjj"), 13);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ? and k_djlx = 'CJ'"), {number}), 1);
    // The account gets an entry, yet the balance does not move, because the 79.50 due was paid in
    // full on the same document.
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
    EXPECT_EQ(count(cash, {number}), 1);
    // Money paid out is booked with a minus sign, so the journal row holds the whole 79.50 as a
    // negative amount.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {number}), -79.5);

    // The printed receipt of the stored document.
    {
        report::Report rep;
        // Printed by number after the window has moved on to a new document, so the auditor's name
        // has to come from the stored header.
        window->setPrinPara(number, QStringLiteral("2"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgjh-receipt-stored.pdf"))));
        EXPECT_EQ(rep.variable(QStringLiteral("checker")), QStringLiteral("admin"));
    }

    // Cancel through the posting engine: everything back.
    CancelAuditResult.clear();
    // The outcome is reported through the global CancelAuditResult. It was emptied just before, so
    // the "ok" below can only come from this call.
    CancelPurchaseAudit(db(), number);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000003")), 0);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 10);
    // Taking the receipt out again gives (145 - 65) / 10 = 8, the average from before this
    // purchase.
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_pjjj"), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(cash, {number}), 0);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
    // The cancel was called directly and not through the window, so the pending list has to be
    // searched again before it can show the document.
    window->btnSearch2Click();
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    window->close();
}

TEST_F(CgjhWindowTest, ClosingWithUnsavedLinesAsks)
{
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    // Only questions are answered with Cancel; other messages get Ok, so they do not block the
    // test. Cancel has to leave the window open with its lines.
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::Cancel : Messages::Ok; });
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isHidden());
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::No : Messages::Ok; });
    // The same key is pressed again, now answered with No: the window closes without saving.
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    // Scanned lines are written to the table straight away, so giving up the document must also
    // delete them, not just close the window.
    EXPECT_EQ(lines(number), 0);
}

TEST_F(CgjhWindowTest, WithoutTheEntryRightNoLineCanBeAdded)
{
    // Rights are kept as a string of 0 and 1 read by position. This one leaves a single 1, in the
    // sixth place, which does not permit entry.
    db().exec(QStringLiteral("update jxc_role set cggl = '0000010000000000' where r_sn = '100001'"));
    window->FormActivate();
    EXPECT_TRUE(window->RzPanel_Tm->isHidden());
    // The box is hidden by now, but the code is still sent to it: hiding the panel alone would not
    // prove that the entry itself is refused.
    scan(QStringLiteral("6901"));
    bool dialog = false;
    // One callback covers both F2 and F9, as neither key may open a dialog. If one does, it is
    // recorded and closed.
    ui::onNextDialog([&](QDialog *d) {
        dialog = true;
        d->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    ui::pressKey(window.get(), Qt::Key_F9);
    // Gives a dialog that opens with a delay the time to appear before its absence is checked.
    QTest::qWait(100);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(lines(window->billNo()), 0);
    EXPECT_FALSE(window->btnAdd->isEnabled());
}

TEST_F(CgjhWindowTest, RegisteredWithItsRights)
{
    // Emptied first, so that finding the window afterwards proves that registerPurchasingWindows
    // put it there.
    WindowRegistry::clear();
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::hasWindow(QStringLiteral("Cgjh")));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    // A single 1 in the first place is already enough to open the window.
    db().exec(QStringLiteral("update jxc_role set cggl = '1000000000000000' where r_sn = '100001'"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    db().exec(QStringLiteral("update jxc_role set cggl = '0111101111111111' where r_sn = '100001'"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh"))); // 6 and 10 still set
    // Differs from the string before only in the seventh and tenth characters. With those at 0 as
    // well as the first and sixth, the remaining ones do not open the window.
    db().exec(QStringLiteral("update jxc_role set cggl = '0111100110111111' where r_sn = '100001'"));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    WindowRegistry::clear();
}

// The supplier panel: typing opens it filtered, F2 goes to its search box, F5 takes the
// supplier, F8 and F9 add and change suppliers (not goods), Esc closes only the panel.
TEST_F(CgjhWindowTest, SupplierPanelKeys)
{
    // The name has no Latin letters and the number only digits, so typing WJ can find this
    // supplier just through the short code WJPF in ghs_jm.
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_jm"), QStringLiteral("WJPF")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    // The supplier was inserted behind the open window, so the window is activated again to load
    // it.
    window->FormActivate();
    window->tghs->selectAll();
    ui::typeText(window->tghs, QStringLiteral("WJ"));
    ASSERT_FALSE(window->RzPanelGhs->isHidden());
    EXPECT_EQ(window->RzPanelGhs->grid->visibleRowCount(), 1);
    // Without the panel F2 opens the goods picker. With the panel open the same key must go to the
    // panel's search box.
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->focusWidget(), window->RzPanelGhs->tkey);

    QString seen;
    // Notes the class of the dialog that opened and closes it unconfirmed, so the suppliers stay
    // unchanged for the steps that follow.
    auto record = [&seen](QDialog *d) {
        seen = QString::fromLatin1(d->metaObject()->className());
        d->reject();
    };
    ui::onNextDialog(record);
    ui::pressKey(window.get(), Qt::Key_F8);
    EXPECT_EQ(seen, QStringLiteral("TF_Ghsgl_Add"));
    seen.clear();
    // The filter is applied again after the add dialog, so that supplier 100002 is the one that F9
    // changes and F5 takes.
    window->RzPanelGhs->filter(QStringLiteral("WJ"));
    ui::onNextDialog(record);
    ui::pressKey(window.get(), Qt::Key_F9);
    EXPECT_EQ(seen, QStringLiteral("TF_Ghsgl_Modi"));

    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(window->RzPanelGhs->isHidden());
    EXPECT_EQ(window->tghs->text(), QStringLiteral("文具批发"));
    // The field shows only the name; the number kept beside it is checked separately, as the two
    // must change together.
    EXPECT_EQ(window->partnerSn, QStringLiteral("100002"));

    window->tghs->selectAll();
    ui::typeText(window->tghs, QStringLiteral("x"));
    ASSERT_FALSE(window->RzPanelGhs->isHidden());
    // The panel takes Escape first. With no panel open the same key closes the window, as the test
    // for unsaved lines shows.
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->RzPanelGhs->isHidden());
    EXPECT_FALSE(window->isHidden());
}

// The entry grid's menu follows the lines and the settings; its entries run the commands.
TEST_F(CgjhWindowTest, EntryGridContextMenu)
{
    // The change and delete entries are listed with a leading minus while the grid has no line to
    // act on. The change entry appears without it once goods are scanned.
    const QStringList empty = ui::contextMenuEntries(window->cxGridView->view(), 0);
    EXPECT_TRUE(empty.contains(QStringLiteral("新增商品(V)")));
    EXPECT_TRUE(empty.contains(QStringLiteral("-修改商品(W)")));
    EXPECT_TRUE(empty.contains(QStringLiteral("-删除商品(X)")));
    EXPECT_TRUE(empty.contains(QStringLiteral("隐藏条码输入面板(Z)")));
    scan(QStringLiteral("6901"));
    scan(QStringLiteral("6902"));
    const QStringList two = ui::contextMenuEntries(window->cxGridView->view(), 0);
    EXPECT_TRUE(two.contains(QStringLiteral("修改商品(W)")));
    EXPECT_TRUE(two.contains(QStringLiteral("  预览单据(Z)")));

    // Row 1 is the second code scanned, goods 10000002, so the pencils must be the line that
    // remains.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGridView->view(), 1, QStringLiteral("删除商品(X)")));
    EXPECT_EQ(lines(window->billNo()), 1);
    EXPECT_EQ(db().text(QStringLiteral("select g_sn from jxc_jhsp where j_sn = ?"), {window->billNo()}),
              QStringLiteral("10000001"));

    // The caption turns with the panel's state, from 隐藏 to 显示, so showing the panel again needs
    // the other text.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGridView->view(), 0, QStringLiteral("隐藏条码输入面板(Z)")));
    EXPECT_TRUE(window->RzPanel_Tm->isHidden());
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGridView->view(), 0, QStringLiteral("显示条码输入面板(Z)")));
    EXPECT_FALSE(window->RzPanel_Tm->isHidden());
}

// The pending lines' menu adds, changes and deletes lines of the pending document.
TEST_F(CgjhWindowTest, PendingLinesContextMenu)
{
    const QString number = newNumber();
    key(number, QStringLiteral("10000001"), 1, 8);
    key(number, QStringLiteral("10000002"), 2, 2.5);
    // The document is stored directly, without the window. Its amount is 1 x 8 + 2 x 2.50 = 13,
    // the starting point for the totals below.
    saveReceipt(db(), header(number, 13, 1), settings());
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid3View->rowCount(), 2);
    const QStringList entries = ui::contextMenuEntries(window->cxGrid3View->view(), 0);
    // The whole list is compared, so an extra entry, a changed order or a disabled mark would also
    // fail. The delete caption has a space before its bracket, and the pick below has to repeat
    // it.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("增加商品(X)"), QStringLiteral("修改商品(Y)"),
                                    QStringLiteral("删除商品 (Z)")}));

    // Changed in the line editor: the pending document is re-totalled.
    ui::onNextDialog([](QDialog *d) {
        auto *editor = qobject_cast<TF_Cgjh_Sele *>(d);
        if (!editor)
            return d->reject();
        editor->tsl->selectAll();
        ui::typeText(editor->tsl, QStringLiteral("4"));
        ui::pressKey(editor, Qt::Key_F5);
    });
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid3View->view(), 1, QStringLiteral("修改商品(Y)")));
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select jh_sl from jxc_jhsp where j_sn = ? and g_sn = '10000002'"), {number}), 4);
    // Only the erasers changed: 8 + 4 x 2.50 = 18. The header must follow by itself, since nothing
    // saves the document again here.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number}), 18);

    // Row 0 is the pencils' line of 8.00, so 10.00 for the four erasers is left.
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid3View->view(), 0, QStringLiteral("删除商品 (Z)")));
    EXPECT_EQ(lines(number), 1);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number}), 10);

    // Added through the picker: confirmed rows become lines of the pending document.
    ui::onNextDialog([](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgjh_Add *>(d);
        if (!picker)
            return d->reject();
        // Sets the quantity in the picker itself. AutoSelect then takes the located row with it
        // and needs no line editor, for which no callback is waiting here.
        picker->tsl->setText(QStringLiteral("2"));
        ASSERT_TRUE(picker->goodsList->locate(QStringLiteral("g_sn"), QStringLiteral("10000003")));
        picker->AutoSelect();
        ui::pressKey(picker, Qt::Key_F5);
    });
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid3View->view(), 0, QStringLiteral("增加商品(X)")));
    EXPECT_EQ(lines(number), 2);
    // 10.00 for the erasers plus 2 rulers at 4.00 gives 18.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number}), 18);
}

// Without the cost right the line editor shows no price, total or history, nor their captions.
TEST_F(CgjhWindowTest, LineEditorHidesCostWithoutTheRight)
{
    // The line is keyed while the cost right is still on, so the editor has something to open
    // afterwards.
    scan(QStringLiteral("6901"));
    RightSeeCost = false;
    window->FormActivate();
    // Set only after the editor's checks have run, so a missing or wrong dialog cannot pass
    // unnoticed.
    bool checked = false;
    ui::onNextDialog([&checked](QDialog *d) {
        auto *editor = qobject_cast<TF_Cgjh_Sele *>(d);
        if (editor) {
            // isHidden reports that the widget itself was hidden, whatever the state of its
            // parents, which makes it the right question for a single field.
            EXPECT_TRUE(editor->tgpjjj->isHidden());
            EXPECT_TRUE(editor->tzje->isHidden());
            EXPECT_TRUE(editor->gscjj->isHidden());
            EXPECT_TRUE(editor->cxPage->isHidden());
            // The captions are recognised by their text, and only hidden ones are counted: a
            // caption left visible, or one whose text changed, brings the count below 3.
            int hiddenCaptions = 0;
            for (auto *l : editor->findChildren<QLabel *>())
                if ((l->text() == QStringLiteral("参考进价：") || l->text() == QStringLiteral("总计：")
                     || l->text() == QStringLiteral("上次进价："))
                    && l->isHidden())
                    ++hiddenCaptions;
            EXPECT_EQ(hiddenCaptions, 3);
            checked = true;
        }
        d->reject();
    });
    // The change button works on the current line, so the row is selected before it is pressed.
    ui::clickRow(window->cxGridView->view(), 0);
    QTest::mouseClick(window->btnModi, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(window->tyfje->isHidden());
    // The right is a global that outlives this test, so it is switched back on for those that
    // follow.
    RightSeeCost = true;
}

// The barcode panel can be dragged and stays where it was put.
TEST_F(CgjhWindowTest, BarcodePanelCanBeMoved)
{
    const QPoint before = window->RzPanel_Tm->pos();
    // Moved right by 120 and up by 60; the position must follow by exactly this offset.
    ui::drag(window->RzPanel_Tm, QPoint(120, -60));
    EXPECT_EQ(window->RzPanel_Tm->pos(), before + QPoint(120, -60));
    // Resizing lays the window out again. The moved panel has to keep its place and not return to
    // a default one.
    window->resize(1200, 720);
    ui::settle();
    EXPECT_EQ(window->RzPanel_Tm->pos(), before + QPoint(120, -60));
}

namespace {

// A value typed into a cell belongs to the line it was typed on, however the operator
// leaves the cell (a click on another row, or the down arrow), on both tabs.
struct GridCellCase {
    // Becomes part of the test's name, so it must be unique and consist of letters, digits and
    // underscores.
    const char *name;
    bool pending; // the lines of a pending document instead of the entry grid
    bool byArrow; // leave the cell by ↓ instead of a click on the other row
    const char *field;
    // Has to be a plain number, as the test converts it and compares it with the stored value.
    const char *typed;
};

// Joins the window fixture with the case values, so each case runs in its own newly opened window.
class CgjhCellEditTest : public CgjhWindowTest, public ::testing::WithParamInterface<GridCellCase> {};

} // namespace

TEST_P(CgjhCellEditTest, TypedValueStaysOnItsLine)
{
    const GridCellCase c = GetParam();
    QString number;
    DocumentGrid *grid = nullptr;
    // A pending document is stored directly and opened through its tab, while the entry case scans
    // its goods. Both then continue with the same two goods in the same order.
    if (c.pending) {
        number = newNumber();
        key(number, QStringLiteral("10000001"), 1, 8);
        key(number, QStringLiteral("10000002"), 1, 2.5);
        saveReceipt(db(), header(number, 10.5, 1), settings());
        window->show();
        window->tabs()->setCurrentIndex(1);
        grid = window->cxGrid3View;
    } else {
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6902"));
        number = window->billNo();
        window->show();
        grid = window->cxGridView;
    }
    ASSERT_EQ(grid->rowCount(), 2);
    const auto lines = db().query(QStringLiteral("select id from jxc_jhsp where j_sn = ? order by id"), {number});
    // The ids follow the order of keying and so stand for grid rows 0 and 1. They stay with their
    // lines however the grid is reloaded.
    const qint64 first = lines.at(0).integer(QStringLiteral("id")), second = lines.at(1).integer(QStringLiteral("id"));

    // No Enter follows the typing, so leaving the cell is what has to store the value.
    ui::typeIntoCell(grid->view(), 0, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
    if (c.byArrow)
        ui::pressKey(ui::cellEditor(grid->view()), Qt::Key_Down);
    else
        ui::clickRow(grid->view(), 1);
    ui::settle();

    const QString column = QString::fromLatin1(c.field);
    const double typed = QString::fromLatin1(c.typed).toDouble();
    auto value = [&](qint64 id) {
        return db().number(QStringLiteral("select ") + column + QStringLiteral(" from jxc_jhsp where id = ?"), {id});
    };
    EXPECT_DOUBLE_EQ(value(first), typed);
    // Guards against the value being written to the row that has just become current. Neither 13
    // nor 7 equals what the second line held before.
    EXPECT_NE(value(second), typed);
    // The operator stays on the row moved to.
    EXPECT_EQ(grid->query()->current().integer(QStringLiteral("id")), second);
    // The total is summed from the stored lines, so one check serves every case. A pending pencil
    // line changed to 13 gives 13 + 2.50 = 15.50, one changed to 7 pieces gives 7 x 8 + 2.50 =
    // 58.50.
    const double total = db().number(QStringLiteral("select sum(jh_zje) from jxc_jhsp where j_sn = ?"), {number});
    // A pending document keeps its due amount in the stored header; the one being keyed shows it
    // in the window, as text with two decimals.
    if (c.pending)
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number}), total);
    else
        EXPECT_EQ(window->tyfje->text(), QString::number(total, 'f', 2));
}

INSTANTIATE_TEST_SUITE_P(Grids, CgjhCellEditTest,
                         ::testing::Values(GridCellCase{"EntryPriceLeftByClick", false, false, "jh_dj", "13"},
                                           GridCellCase{"EntryQuantityLeftByArrow", false, true, "jh_sl", "7"},
                                           GridCellCase{"PendingPriceLeftByClick", true, false, "jh_dj", "13"},
                                           GridCellCase{"PendingQuantityLeftByArrow", true, true, "jh_sl", "7"}),
                         [](const ::testing::TestParamInfo<GridCellCase> &info) {
                             // Names each case after its first member, so a failure report says
                             // which cell and way of leaving it were involved.
                             return std::string(info.param.name);
                         });

// With own scope (cs_shtc) an operator outside the administrator role is offered only the
// suppliers and handlers of his warehouses, in the window and in the header changer.
TEST_F(CgjhWindowTest, OwnScopeKeepsOtherWarehousesSuppliersAndHandlersOut)
{
    // One supplier belongs to warehouse 100001 and one to 100009. They are otherwise set up alike,
    // so the warehouse alone decides which of them is offered.
    for (const auto &[sn, name, ck] :
         {std::tuple{"100002", "近郊供货", "100001"}, std::tuple{"100003", "外仓供货", "100009"}})
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QString::fromUtf8(sn)},
                                                  {QStringLiteral("ghs_name"), QString::fromUtf8(name)},
                                                  {QStringLiteral("ghs_forbid"), 0},
                                                  {QStringLiteral("ghs_default"), 0},
                                                  {QStringLiteral("ck_sn"), QString::fromUtf8(ck)}});
    // The same split for handlers; both carry the same u_cg and u_jy flags.
    for (const auto &[sn, name, ck] :
         {std::tuple{"100002", "采购乙", "100001"}, std::tuple{"100003", "仓管甲", "100009"}})
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QString::fromUtf8(sn)},
                                                 {QStringLiteral("u_name"), QString::fromUtf8(name)},
                                                 {QStringLiteral("u_cg"), 1},
                                                 {QStringLiteral("u_jy"), 0},
                                                 {QStringLiteral("ck_sn"), QString::fromUtf8(ck)}});
    // The administrator's role is copied through a temporary table, so the new role has the same
    // rights and differs only in its number. The shifted id avoids a clash with the original row.
    db().exec(QStringLiteral("create temp table r as select * from jxc_role where r_sn = '100001'"));
    db().exec(QStringLiteral("update r set r_sn = '100002', id = id + 1000"));
    db().exec(QStringLiteral("insert into jxc_role select * from r"));
    const QString number = newNumber();
    key(number, QStringLiteral("10000001"), 1, 8);
    // Gives the pending tab a document, which the header changer needs to be opened on.
    saveReceipt(db(), header(number, 8), settings());
    CurRoleSn = QStringLiteral("100002");
    OwnScopeOn = QStringLiteral("True");
    // Switched on for the 更改日期 entry that is picked from the pending list below.
    RightChangeBillDate = true;
    window->FormActivate();

    auto offered = [](QComboBox *c) {
        QStringList names;
        for (int i = 0; i < c->count(); ++i)
            names << c->itemText(i);
        return names;
    };
    EXPECT_TRUE(offered(window->comUser).contains(QStringLiteral("采购乙")));
    EXPECT_FALSE(offered(window->comUser).contains(QStringLiteral("仓管甲")));
    QStringList listed;
    for (const auto &r : window->RzPanelGhs->grid->query()->rows())
        listed << r.text(QStringLiteral("ghs_name"));
    EXPECT_TRUE(listed.contains(QStringLiteral("近郊供货")));
    EXPECT_FALSE(listed.contains(QStringLiteral("外仓供货")));

    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    QStringList suppliers, handlers;
    // The names are copied out while the dialog is open, and it is then rejected so that the
    // document's header stays as it was.
    ui::onNextDialog([&](QDialog *d) {
        if (auto *changer = qobject_cast<HeaderChanger *>(d)) {
            suppliers = offered(changer->comGhs);
            handlers = offered(changer->comUser);
        }
        d->reject();
    });
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("更改日期(Z)")));
    EXPECT_TRUE(suppliers.contains(QStringLiteral("近郊供货")));
    EXPECT_FALSE(suppliers.contains(QStringLiteral("外仓供货")));
    EXPECT_TRUE(handlers.contains(QStringLiteral("采购乙")));
    EXPECT_FALSE(handlers.contains(QStringLiteral("仓管甲")));
    // Scope and role are globals, so they are put back to the administrator's values for the tests
    // that follow.
    OwnScopeOn = QStringLiteral("False");
    CurRoleSn = QStringLiteral("100001");
}

// A later date is asked about; No keeps the date and the number. An earlier date gives
// the document a number of that date, and the keyed lines go along.
TEST_F(CgjhWindowTest, DocumentDateRenumbersAndAsksForALaterDate)
{
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    answerQuestions(false);
    // Tomorrow counts as a later date, and the question is answered with No: date and number both
    // have to stay.
    window->dateCg->setDate(QDate::currentDate().addDays(1));
    EXPECT_EQ(window->dateCg->date(), QDate::currentDate());
    EXPECT_EQ(window->billNo(), number);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("您选择的日期：")));
    // Questions are still answered with No, so the change to yesterday going through shows that an
    // earlier date does not depend on a confirmation.
    window->dateCg->setDate(QDate::currentDate().addDays(-1));
    const QString renumbered = window->billNo();
    // The date stands in the number after two leading characters: for 14 March 2025 the six
    // characters taken here would read 250314.
    EXPECT_EQ(renumbered.mid(2, 6), QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd")));
    // Nothing may stay under the old number: the line is moved, not copied, and the grid follows
    // it to the new one.
    EXPECT_EQ(lines(number), 0);
    EXPECT_EQ(lines(renumbered), 1);
    EXPECT_EQ(window->cxGridView->rowCount(), 1);
}

// The pending tab's supplier filter: typing opens its panel, a taken supplier filters the
// list, "查询全部供货商" lists every supplier's documents again.
TEST_F(CgjhWindowTest, PendingSupplierFilter)
{
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_jm"), QStringLiteral("WJPF")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    // One pending document for each supplier, alike except for the supplier number, so a working
    // filter must leave exactly one of the two.
    for (const char *supplier : {"100001", "100002"}) {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 1, 8);
        auto h = header(n, 8);
        h.supplierSn = QString::fromLatin1(supplier);
        saveReceipt(db(), h, settings());
    }
    window->FormActivate();
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 2);
    ui::typeText(window->tGhsName, QStringLiteral("WJ"));
    ASSERT_FALSE(window->RzPanel_Ghs2->isHidden());
    // While the panel is open F5 takes the supplier found, although the same key otherwise saves
    // the receipt.
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(window->RzPanel_Ghs2->isHidden());
    EXPECT_EQ(window->tGhsName->text(), QStringLiteral("文具批发"));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    // The label follows the document now current, which shows that the remaining row is the right
    // supplier's.
    EXPECT_EQ(window->labPendingPartner->text(), QStringLiteral("文具批发"));

    window->tGhsName->selectAll();
    // The letter only serves to open the panel again, because the choice of all suppliers is made
    // inside it.
    ui::typeText(window->tGhsName, QStringLiteral("x"));
    ASSERT_FALSE(window->RzPanel_Ghs2->isHidden());
    QTest::mouseClick(window->RzPanel_Ghs2->chkAll, Qt::LeftButton);
    ui::settle();
    EXPECT_TRUE(window->RzPanel_Ghs2->isHidden());
    EXPECT_EQ(window->tGhsName->text(), QStringLiteral("全部供货商"));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 2);
}

// A quantity typed with more decimals than the quantity setting is stored rounded to it, so
// the audit and its cancel move the same amount and the stock comes back to nothing.
TEST_F(CgjhWindowTest, TypedQuantityIsKeptToTheQuantityDecimals)
{
    // The number of decimals is a global. It is remembered here and restored at the end, and it
    // must be set before the quantity is typed.
    const int before = QtyDecimals;
    QtyDecimals = 2;
    scan(QStringLiteral("6902"));
    const QString number = window->billNo();
    auto *view = window->cxGridView->view();
    ui::typeIntoCell(view, 0, QStringLiteral("jh_sl"), QStringLiteral("28.895"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
    ui::settle();
    const auto line = db().one(QStringLiteral("select jh_sl, jh_rksl, jh_zje from jxc_jhsp where j_sn = ?"), {number});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("jh_sl")), 28.9);
    // The second quantity column has to take the rounded value too, not the 28.895 that was typed.
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("jh_rksl")), 28.9);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("jh_zje")), 72.25); // 28.9 x 2.50

    // The number returned by the save is the one used from here on, for both the audit and its
    // cancel.
    const QString saved = saveReceipt(db(), header(number, 72.25), settings()).billNo;
    ASSERT_TRUE(auditReceipt(db(), saved, settings()).ok);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 28.9);
    CancelAuditResult.clear();
    CancelPurchaseAudit(db(), saved);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    // No stock existed before, so it has to come back to exactly zero. Had the line kept 28.895
    // while the stock moved by 28.9, a difference of 0.005 would remain.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 0);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000002")), 0);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000002"), "g_kc"), 0);
    QtyDecimals = before;
}

namespace {

// A value that is not a finite number or does not fit the columns, typed into a grid cell
// (then left) or a line editor field (then confirmed), is refused and nothing is stored.
struct RefusedNumberCase {
    // The part before the colon chooses the way of input, and the test cuts it off by length: five
    // characters for "grid:", seven for "editor:".
    const char *place; // "grid:<column>" or "editor:<field>"
    const char *typed;
};

// Each pair of place and text runs as a test of its own, so a message left by one input cannot
// satisfy the check for another.
class CgjhRefusedNumberTest : public CgjhWindowTest, public ::testing::WithParamInterface<RefusedNumberCase> {};

// Builds a test name from the case, turning characters that are not letters or digits into
// underscores: "grid:jh_dj" with "-inf" gives grid_jh_dj__inf, which stays distinct from
// grid_jh_dj_inf. The cast is needed because isalnum is undefined for negative char values.
std::string refusedName(const char *place, const char *typed)
{
    std::string n;
    for (const char *p : {place, "_", typed})
        for (; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

} // namespace

TEST_P(CgjhRefusedNumberTest, RefusedWithAMessageAndNothingStored)
{
    const RefusedNumberCase c = GetParam();
    const QString place = QString::fromLatin1(c.place);
    const QString typed = QString::fromLatin1(c.typed);
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    // Covers the typed columns and also those computed from them, since a refused value could
    // still reach the line through a recalculated price or total.
    const QString lineSql =
        QStringLiteral("select jh_dj, jh_sl, jh_tax, jh_taxdj, jh_dzl, jh_zje from jxc_jhsp where j_sn = ?");
    const auto before = db().one(lineSql, {number});
    ASSERT_TRUE(before);

    if (place.startsWith(QStringLiteral("grid:"))) {
        auto *view = window->cxGridView->view();
        ui::typeIntoCell(view, 0, place.mid(5), typed);
        ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
        ui::settle();
    } else {
        bool refusedOpen = false;
        const QString field = place.mid(7);
        ui::onNextDialog([&](QDialog *d) {
            auto *editor = qobject_cast<TF_Cgjh_Sele *>(d);
            if (!editor)
                return d->reject();
            // The field is chosen by name, and any name not listed falls to tdzl, so a new case
            // for another field needs its own branch here.
            QLineEdit *e = field == QLatin1String("tgpjjj")   ? editor->tgpjjj
                           : field == QLatin1String("ttax")   ? editor->ttax
                           : field == QLatin1String("ttaxdj") ? editor->ttaxdj
                                                              : editor->tdzl;
            e->selectAll();
            ui::typeText(e, typed);
            ui::pressKey(editor, Qt::Key_F5);
            // After a refused F5 the editor must stay open for correction. Its state is noted
            // before the reject, which closes it in either case.
            refusedOpen = editor->isVisible();
            editor->reject();
        });
        ui::clickRow(window->cxGridView->view(), 0);
        QTest::mouseClick(window->btnModi, Qt::LeftButton);
        ui::settle();
        EXPECT_TRUE(refusedOpen);
    }

    EXPECT_TRUE(messages().contains(QStringLiteral("输入的数值无效或超出范围，请重新输入！")));
    const auto after = db().one(lineSql, {number});
    ASSERT_TRUE(after);
    // The column name is added to the failure text, as the comparison alone would not tell which
    // of the six values changed.
    for (const char *column : {"jh_dj", "jh_sl", "jh_tax", "jh_taxdj", "jh_dzl", "jh_zje"})
        EXPECT_DOUBLE_EQ(after->num(QString::fromLatin1(column)), before->num(QString::fromLatin1(column))) << column;
}

// The inputs aim at two different checks: inf and nan can be read as numbers but are not finite,
// while 1e300 is finite and far beyond what the columns hold.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CgjhRefusedNumberTest,
    ::testing::Values(RefusedNumberCase{"grid:jh_sl", "inf"}, RefusedNumberCase{"grid:jh_sl", "nan"},
                      RefusedNumberCase{"grid:jh_sl", "1e300"}, RefusedNumberCase{"grid:jh_dj", "inf"},
                      RefusedNumberCase{"grid:jh_dj", "-inf"}, RefusedNumberCase{"grid:jh_dj", "1e300"},
                      RefusedNumberCase{"editor:tgpjjj", "inf"}, RefusedNumberCase{"editor:tgpjjj", "1e300"},
                      RefusedNumberCase{"editor:ttax", "nan"}, RefusedNumberCase{"editor:ttax", "1e300"},
                      RefusedNumberCase{"editor:ttaxdj", "inf"}, RefusedNumberCase{"editor:tdzl", "nan"},
                      RefusedNumberCase{"editor:tdzl", "1e300"}),
    [](const ::testing::TestParamInfo<RefusedNumberCase> &info) {
        return refusedName(info.param.place, info.param.typed);
    });

// The handler's and remark's "…" buttons are there while their fields have the focus.
TEST_F(CgjhWindowTest, PickerButtonsShowWithTheirFields)
{
    // Qt gives keyboard focus only within the active window, so the window is made active before
    // focus is moved between its fields.
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(window->btnUser->isHidden());
    window->comUser->setFocus();
    ui::settle();
    EXPECT_FALSE(window->btnUser->isHidden());
    EXPECT_TRUE(window->btnNote->isHidden());
    // Moving the focus on must do both things at once: hide the handler's button and show the one
    // for the remark.
    window->tnote->setFocus();
    ui::settle();
    EXPECT_TRUE(window->btnUser->isHidden());
    EXPECT_FALSE(window->btnNote->isHidden());
}

// A click on a goods list's column header sorts the list by it; a second click turns it.
TEST_F(CgjhWindowTest, PickerSortsByTheClickedColumn)
{
    QStringList firsts;
    ui::onNextDialog([&firsts](QDialog *d) {
        auto *picker = qobject_cast<TF_Cgjh_Add *>(d);
        if (!picker)
            return d->reject();
        auto *view = picker->goodsList->view();
        // Reads the model's first row anew on each call, so the same function serves before and
        // after each click.
        auto first = [picker] { return picker->goodsList->model()->rowAt(0).text(QStringLiteral("g_sn")); };
        firsts << first();
        const int column = 1; // "商品名称"
        auto *header = view->horizontalHeader();
        // Five pixels inside the section keep the click off its edge, where it could be taken as a
        // grab for resizing the column.
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // The ruler has to come first now. The pencils lead both before the first click and after
        // the second, so this middle value is what proves the sort.
        firsts << first();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        firsts << first();
        d->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    // Bought most first (the pencils), then by name: 尺子, 橡皮, 铅笔 and back.
    EXPECT_EQ(firsts,
              (QStringList{QStringLiteral("10000001"), QStringLiteral("10000003"), QStringLiteral("10000001")}));
}

TEST_F(CgjhWindowTest, ANewDatabaseProposesSettlingWhatIsPaid)
{
    // The fixture's settings are those of the database it has just created.
    EXPECT_EQ(window->comJsfs->currentText(), QStringLiteral("按实付款结算"));
}

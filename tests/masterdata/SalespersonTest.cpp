// The salesperson window with its documents, totals and log, and the department dialog
// through a test caller.
#include "MasterdataFixture.h"
#include "UiDriver.h"

#include "frame/Combos.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/DepartmentData.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/SalespersonData.h"
#include "masterdata/TF_Dept.h"
#include "masterdata/TF_Ywygl.h"
#include "platform/AppHome.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Reads the cells as shown, from top to bottom, so that one list comparison checks the row count,
// the order and the texts together.
QStringList columnTexts(const ListGrid *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->visibleRowCount(); ++r)
        out << grid->cellText(r, column);
    return out;
}

} // namespace

// Seeds two salespeople whose documents differ in kind, state and sign, then drives the real
// window with keys and clicks. The amounts are chosen so that each rule shows up in a total, and
// changing one of them means recalculating the expected figures in several tests.
class SalespersonTest : public MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // The third argument is the short code that tests can type instead of the number: WW and
        // 100002 both lead choose to 王五.
        addStaff(QStringLiteral("100002"), QStringLiteral("王五"), QStringLiteral("WW"));
        addStaff(QStringLiteral("100003"), QStringLiteral("赵六"), QStringLiteral("ZL"));
        // A second warehouse, whose ck_asn holds 100002. The warehouse binding test runs as that
        // operator and expects to see this warehouse's documents alone.
        db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("ck_name"), QStringLiteral("二号仓")},
                                                 {QStringLiteral("ck_asn"), QStringLiteral("100002,")}});
        // The ledger rows written by line() carry just the goods number G1, so the goods name the
        // lines grid shows has to come from this record.
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                  {QStringLiteral("g_name"), QStringLiteral("毛巾")},
                                                  {QStringLiteral("dw_name"), QStringLiteral("条")}});
        // 王五: an audited and a pending receipt, an audited return, an audited sale to a
        // member that has no customer record; 赵六: a pending receipt only.
        receipt(QStringLiteral("CJ0001"), QStringLiteral("100002"), QStringLiteral("100001"), 100, 1);
        // Same salesperson as CJ0001 but status 0. It must stay out of the document list and still
        // add its 50 to the purchase total.
        receipt(QStringLiteral("CJ0002"), QStringLiteral("100002"), QStringLiteral("100001"), 50, 0);
        receipt(QStringLiteral("CJ0003"), QStringLiteral("100003"), QStringLiteral("100001"), 70, 0);
        // Returns are stored with negative amounts, so summing them with the receipts gives 100 +
        // 50 - 30 = 120 for 王五.
        db().insert(QStringLiteral("jxc_thd"), {{QStringLiteral("gl_djh"), QStringLiteral("CT0001")},
                                                {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("th_yfje"), -30},
                                                {QStringLiteral("th_sfje"), -30},
                                                {QStringLiteral("u_sn"), QStringLiteral("100002")},
                                                {QStringLiteral("th_status"), 1}});
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("100009")},
                                                 {QStringLiteral("hy_name"), QStringLiteral("散客会员")}});
        // kh_sn points at the member inserted above. The sale must still be listed although no
        // customer record has that number.
        db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), QStringLiteral("XS0001")},
                                                  {QStringLiteral("kh_sn"), QStringLiteral("100009")},
                                                  {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                  {QStringLiteral("ls_yfje"), 80},
                                                  {QStringLiteral("ls_sfje"), 80},
                                                  {QStringLiteral("u_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("ls_status"), 1}});
        // The ledger rows add up to their documents: 4 x 20 + 1 x 20 = 100 for CJ0001, -1 x 30 =
        // -30 for CT0001 and 2 x 40 = 80 for XS0001. CJ0001 has two rows and the others one, so
        // the row count tells which document the lines grid is showing.
        line(QStringLiteral("CJ0001"), 4, 20);
        line(QStringLiteral("CJ0001"), 1, 20);
        line(QStringLiteral("CT0001"), -1, 30);
        line(QStringLiteral("XS0001"), 2, 40);
    }
    void TearDown() override
    {
        // Dialog handling and window instances are cleared before the base fixture is taken down,
        // so that nothing left open by one test reaches the next.
        ui::forgetDialogs();
        WindowRegistry::destroyInstances();
        MasterdataTest::TearDown();
    }

    // Duty, telephone and ck_sn are the same for everyone added here, so tests tell staff apart by
    // number, name or short code.
    void addStaff(const QString &sn, const QString &name, const QString &jm)
    {
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), sn},
                                                 {QStringLiteral("u_name"), name},
                                                 {QStringLiteral("u_jm"), jm},
                                                 {QStringLiteral("u_duty"), QStringLiteral("采购员")},
                                                 {QStringLiteral("u_tele"), QStringLiteral("13800000000")},
                                                 {QStringLiteral("ck_sn"), QStringLiteral("-1")}});
    }
    // Writes one receipt header with the amount due also entered as j_sfje. Status 1 is audited
    // and 0 is pending; the ledger rows are added separately through line().
    void receipt(const QString &no, const QString &staff, const QString &warehouse, double due, int status)
    {
        db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), no},
                                                {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("ck_sn"), warehouse},
                                                {QStringLiteral("j_yfje"), due},
                                                {QStringLiteral("j_sfje"), due},
                                                {QStringLiteral("u_sn"), staff},
                                                {QStringLiteral("j_status"), status}});
    }
    // Both amount fields get quantity times price. A return passes a negative quantity, which
    // makes its amounts negative too.
    void line(const QString &no, double qty, double price)
    {
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_djh"), no},
                                                      {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                      {QStringLiteral("gl_sl"), qty},
                                                      {QStringLiteral("gl_dj"), price},
                                                      {QStringLiteral("gl_zje"), qty * price},
                                                      {QStringLiteral("gl_je"), qty * price}});
    }
    // Types the code into the key box and takes the one staff member found with F5.
    void choose(TF_Ywygl &w, const QString &code)
    {
        // A test may choose more than once in the same window, so the old code is selected first
        // and the typing replaces it.
        w.tkey->setFocus();
        w.tkey->selectAll();
        ui::typeText(w.tkey, code);
        EXPECT_TRUE(w.pickerShown());
        // Row 0 is clicked next, so the code must match exactly one person. A failed ASSERT leaves
        // this helper but not the calling test, which then goes on with the previous person.
        ASSERT_EQ(w.picker()->visibleRowCount(), 1);
        ui::clickRow(w.picker()->view(), 0);
        ui::pressKey(w.picker()->view(), Qt::Key_F5);
        EXPECT_FALSE(w.pickerShown());
    }
    void openLogTab(TF_Ywygl &w)
    {
        // Clicks the tab itself instead of setting the index, so the page changes the way it does
        // for a user.
        QTabBar *bar = w.cxPage->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        ASSERT_EQ(w.cxPage->currentIndex(), 1);
    }
};

// Checks that the list and the totals follow different rules: the list takes audited documents
// from three tables, while the purchase total also counts pending ones.
TEST_F(SalespersonTest, ListsAuditedDocumentsByKindWithTotalsOverEveryState)
{
    TF_Ywygl w;
    // The expected name is read from the database because the base fixture's own staff come before
    // the two added here.
    w.show();
    // The first staff member is shown on opening.
    EXPECT_EQ(w.u_name->text(), db().text(QStringLiteral("select u_name from jxc_user order by id limit 1")));
    choose(w, QStringLiteral("100002"));
    EXPECT_EQ(w.u_name->text(), QStringLiteral("王五"));
    EXPECT_EQ(w.u_duty->text(), QStringLiteral("采购员"));
    // CJ0002 is absent because it is pending. Column 0 holds the document number and column 5 its
    // kind.
    EXPECT_EQ(columnTexts(w.documents(), 0),
              (QStringList{QStringLiteral("CJ0001"), QStringLiteral("CT0001"), QStringLiteral("XS0001")}));
    EXPECT_EQ(columnTexts(w.documents(), 5),
              (QStringList{QStringLiteral("采购进货"), QStringLiteral("采购退货"), QStringLiteral("商品销售")}));
    // The pending receipt counts in the total, the return (stored negated) takes away.
    EXPECT_EQ(w.cgje->text(), QStringLiteral("120"));
    EXPECT_EQ(w.xsje->text(), QStringLiteral("80"));
    EXPECT_EQ(w.documents()->footerText(QStringLiteral("djh")), QStringLiteral("记录数：3"));
    // The first document's ledger rows, then those of the row clicked.
    EXPECT_EQ(w.lines()->visibleRowCount(), 2);
    EXPECT_EQ(w.lines()->cellText(0, 1), QStringLiteral("毛巾"));
    // Row 2 is the sale XS0001, whose single ledger row has quantity 2.
    ui::clickRow(w.documents()->view(), 2);
    ASSERT_EQ(w.lines()->visibleRowCount(), 1);
    // The quantity is taken from the query as a number, so the check does not depend on how the
    // cell formats it.
    EXPECT_EQ(w.lines()->query()->rows().first().num(QStringLiteral("sl")), 2);

    // Pictures are saved when the variable names a folder. Going back to row 0 puts the two lines
    // of CJ0001 in the picture, and the next choose reloads the window anyway.
    if (qEnvironmentVariableIsSet("STORLANE_SHOTS")) {
        ui::clickRow(w.documents()->view(), 0);
        w.grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QStringLiteral("/TF_Ywygl.png"));
    }

    // A salesperson with pending documents only: no list, no lines and both totals "0".
    choose(w, QStringLiteral("ZL"));
    EXPECT_EQ(w.u_name->text(), QStringLiteral("赵六"));
    EXPECT_EQ(w.documents()->visibleRowCount(), 0);
    EXPECT_EQ(w.lines()->visibleRowCount(), 0);
    // The pending 70 of CJ0003 is not counted here, unlike the pending 50 above: with no audited
    // document in the list the total stays at "0".
    EXPECT_EQ(w.cgje->text(), QStringLiteral("0"));
    EXPECT_EQ(w.xsje->text(), QStringLiteral("0"));
}

// Opens a sale, a return and a receipt in turn, and records both the style requests and the number
// of pages previewed.
TEST_F(SalespersonTest, ViewingADocumentOffersThePrintStyleForSlipsOnlyWhenSetAndPreviewsIt)
{
    QStringList styles;
    // A plain dialog stands in for the style choice and notes PrintStyleFlag when it closes, so
    // the list gets one entry per request. It refers to the local list, which is why the registry
    // is cleared before the test ends.
    WindowRegistry::registerWindow(QStringLiteral("PrinSele"), [&styles](QWidget *parent) {
        auto *d = new QDialog(parent);
        QObject::connect(d, &QDialog::finished, d, [&styles] { styles << PrintStyleFlag; });
        return d;
    });
    ChooseSalePrintStyle = QStringLiteral("1");
    // The folder must exist before the templates are copied, because QFile::copy does not create
    // directories.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    for (const char *t : {"spxs.json", "cgjh.json", "cgth.json"})
        QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                    AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
    TF_Ywygl w;
    w.show();
    choose(w, QStringLiteral("WW"));
    int pages = 0;
    // Must be called before the action that opens a dialog, since the modal call does not return
    // until the dialog is closed. It serves both flows: preview at once, or style choice first and
    // preview after it.
    const auto previewNext = [&pages] {
        ui::onNextDialog([&pages](QDialog *d) {
            if (!qobject_cast<report::ReportPreview *>(d)) { // the style choice comes first
                // Armed before the style dialog is closed, because the preview follows as soon as
                // that dialog returns. Closing the choice with reject does not stop the preview.
                ui::onNextDialog([&pages](QDialog *preview) {
                    pages = qobject_cast<report::ReportPreview *>(preview)->pageCount();
                    preview->reject();
                });
                return d->reject();
            }
            // The cast needs no check here, as other dialog types have already returned above.
            pages = static_cast<report::ReportPreview *>(d)->pageCount();
            if (qEnvironmentVariableIsSet("STORLANE_SHOTS"))
                static_cast<report::ReportPreview *>(d)->exportPdfTo(qEnvironmentVariable("STORLANE_SHOTS")
                                                                     + QStringLiteral("/CT.pdf"));
            d->reject();
        });
    };
    previewNext();
    // Row 2 is the sale, the one kind for which the style setting was switched on.
    EXPECT_TRUE(ui::pickContextMenuEntry(w.documents()->view(), 2, QStringLiteral("查看单据(Z)")));
    ui::settle();
    EXPECT_EQ(styles, QStringList{QStringLiteral("spxs")});
    // On failure the messages shown so far are printed, which tells why no preview came up.
    EXPECT_GE(pages, 1) << messages().join(QLatin1Char('|')).toStdString();
    // A return previews at once; the purchase style is not asked for while cs_cs011 is off.
    pages = 0;
    previewNext();
    ui::clickRow(w.documents()->view(), 1);
    // Qt delivers item view clicks to the viewport, and visualRect is given in viewport
    // coordinates, so the double click has to go there. This also covers the second way to open a
    // document.
    QTest::mouseDClick(w.documents()->view()->viewport(), Qt::LeftButton, {},
                       w.documents()->view()->visualRect(w.documents()->view()->model()->index(1, 0)).center());
    ui::settle();
    EXPECT_GE(pages, 1);
    ui::clickRow(w.documents()->view(), 0);
    // Reset before each opening, otherwise the page count of the previous preview would satisfy
    // the check.
    pages = 0;
    previewNext();
    EXPECT_TRUE(ui::pickContextMenuEntry(w.documents()->view(), 0, QStringLiteral("查看单据(Z)")));
    ui::settle();
    // Still the one entry from the sale: neither the return nor the receipt asked for a style.
    EXPECT_EQ(styles.size(), 1);
    EXPECT_GE(pages, 1);
    WindowRegistry::clear();
}

TEST_F(SalespersonTest, OperatorBoundToAWarehouseSeesOnlyItsDocuments)
{
    // The binding, role and operator are set before the window is created, so it opens with them
    // already in force.
    WarehouseBindingOn = QStringLiteral("1");
    CurRoleSn = QStringLiteral("100002");
    CurAdminSn = QStringLiteral("100002");
    // The one document of 王五 in warehouse 100002. His seeded documents are all in 100001, so they
    // must drop out of the list.
    receipt(QStringLiteral("CJ0004"), QStringLiteral("100002"), QStringLiteral("100002"), 10, 1);
    TF_Ywygl w;
    w.show();
    choose(w, QStringLiteral("WW"));
    EXPECT_EQ(columnTexts(w.documents(), 0), QStringList{QStringLiteral("CJ0004")});
    EXPECT_EQ(w.documents()->cellText(0, 1), QStringLiteral("二号仓"));
    // The totals still take every warehouse.
    EXPECT_EQ(w.cgje->text(), QStringLiteral("130"));
}

// Takes one log entry through its whole life in the window, checking the table as well as the grid
// after the steps.
TEST_F(SalespersonTest, LogEntriesAreAddedChangedDeletedAndRefusedWhenEmpty)
{
    TF_Ywygl w;
    w.show();
    choose(w, QStringLiteral("WW"));
    openLogTab(w);
    // An empty content is refused and the dialog stays; then a real entry.
    ui::onNextDialog([](QDialog *d) {
        auto *dialog = qobject_cast<TF_Ywyrz_Add *>(d);
        // A failed ASSERT inside the handler leaves just the handler, so the dialog would stay
        // open and the click that opened it would not return.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->tdate->date(), QDate::currentDate());
        // Spaces count as empty, so the content is checked after trimming.
        ui::commitText(dialog->tnote, QStringLiteral("   "));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("日志内容必须填写！"));
        EXPECT_TRUE(dialog->isVisible());
        // A date other than today, so that the saved row proves the date came from the field and
        // not from the default.
        dialog->tdate->setDate(QDate(2026, 3, 1));
        ui::commitText(dialog->tnote, QStringLiteral("拜访客户"));
        // F5 confirms in the same way as the button used for the refused attempt.
        ui::pressKey(dialog->tnote, Qt::Key_F5);
    });
    QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    ASSERT_EQ(w.logGrid()->visibleRowCount(), 1);
    EXPECT_EQ(w.logGrid()->cellText(0, 0), QStringLiteral("2026-03-01"));
    // The entry belongs to the salesperson shown in the window.
    EXPECT_EQ(db().text(QStringLiteral("select u_sn from jxc_ywyrz")), QStringLiteral("100002"));
    EXPECT_EQ(w.logGrid()->footerText(QStringLiteral("rz_rq")), QStringLiteral("记录数：1"));
    if (qEnvironmentVariableIsSet("STORLANE_SHOTS"))
        w.grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QStringLiteral("/TF_Ywygl_log.png"));

    // The change and delete buttons work on the current row, so it is selected first.
    ui::clickRow(w.logGrid()->view(), 0);
    ui::onNextDialog([](QDialog *d) {
        auto *dialog = qobject_cast<TF_Ywyrz_Modi *>(d);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->tnote->toPlainText(), QStringLiteral("拜访客户"));
        dialog->tnote->clear();
        ui::commitText(dialog->tnote, QStringLiteral("回访客户"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnModi, Qt::LeftButton);
    EXPECT_EQ(db().text(QStringLiteral("select rz_note from jxc_ywyrz")), QStringLiteral("回访客户"));
    // The date was not touched in the change dialog and must come through the save as it was.
    EXPECT_EQ(db().text(QStringLiteral("select rz_rq from jxc_ywyrz")), QStringLiteral("2026-03-01"));

    // The question is declined first and the row must survive; the same click with a yes then
    // removes it.
    answerQuestions(false);
    QTest::mouseClick(w.btnDele, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除该日志信息吗！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ywyrz")), 1);
    answerQuestions(true);
    QTest::mouseClick(w.btnDele, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ywyrz")), 0);
    EXPECT_EQ(w.logGrid()->visibleRowCount(), 0);
}

// Guards against saving the remark by the picker's current row, which can differ from the
// salesperson on display once the picker has been browsed.
TEST_F(SalespersonTest, RemarkIsSavedOnTheSalespersonShownNotThePickerRow)
{
    TF_Ywygl w;
    w.show();
    choose(w, QStringLiteral("WW"));
    // The picker is opened and moved, then left without a choice.
    QTest::mouseClick(w.btnSearch, Qt::LeftButton);
    // The last choice narrowed the picker to one row. Without clearing that filter there is no row
    // 2 to move to.
    w.picker()->clearFilter();
    ui::clickRow(w.picker()->view(), 2);
    QTest::mouseClick(w.btnGhs1Exit, Qt::LeftButton);
    openLogTab(w);
    ui::commitText(w.tnote, QStringLiteral("老员工"));
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    EXPECT_EQ(db().text(QStringLiteral("select u_note from jxc_user where u_sn = '100002'")), QStringLiteral("老员工"));
    // coalesce treats a missing remark and an empty one alike; either shows that nothing was
    // written to the other person.
    EXPECT_EQ(db().text(QStringLiteral("select coalesce(u_note, '') from jxc_user where u_sn = '100003'")), QString());
}

TEST_F(SalespersonTest, PerformanceItemsAppearOnlyWithTheirStatisticsAndStaffListTestsItsRight)
{
    registerMasterdataWindows();
    TF_Ywygl w;
    w.show();
    // isHidden looks at the button's own state, so the result does not depend on whether its
    // parents are visible.
    EXPECT_TRUE(w.btnYwyyj->isHidden());
    QString preselected;
    WindowRegistry::registerWindow(QStringLiteral("Ywyxstj"), [&preselected](QWidget *parent) {
        preselected = KeyFlag;
        auto *d = new QDialog(parent);
        QTimer::singleShot(0, d, &QDialog::reject);
        return d;
    });
    // The statistics window was registered after this window had opened, so the activation is
    // repeated by hand to make the button and menu look again.
    w.FormActivate();
    EXPECT_FALSE(w.btnYwyyj->isHidden());
    const auto actions = w.performanceMenu()->actions();
    // Each entry depends on its own window: the first has none registered and stays hidden while
    // the second appears.
    EXPECT_FALSE(actions.at(0)->isVisible());
    EXPECT_TRUE(actions.at(1)->isVisible());
    choose(w, QStringLiteral("WW"));
    EXPECT_TRUE(ui::pickPopupEntry(w.btnYwyyj, QStringLiteral("销售业绩(Z)")));
    // The salesperson's name travels to the statistics window in KeyFlag, and the flag must be
    // empty again afterwards so that a later window does not pick it up.
    EXPECT_EQ(preselected, QStringLiteral("王五"));
    EXPECT_TRUE(KeyFlag.isEmpty());

    // An operator without the staff right is refused the staff list.
    CurRoleSn = QStringLiteral("100002"); // a role with no rights
    QTest::mouseClick(w.btnYwygl, Qt::LeftButton);
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("您没有权限进行员工设置")));
    // The refusal must come before the window is built, so no instance may exist.
    EXPECT_EQ(WindowRegistry::existing(QStringLiteral("User")), nullptr);
    // The main window's "业务员管理" asks for its own right; the department dialog needs none.
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Ywygl")));
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("您没有权限进行业务员管理")));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Dept")));
    WindowRegistry::clear(); // the stand-in statistics window goes
}

// ---------------------------------------------------------------- departments

class DepartmentTest : public MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        // Two registrations are needed: the caller code in the departments table and the combo as
        // that caller's target. The test with the caller "other" shows that the second alone has
        // no effect.
        departments::registerCaller(QStringLiteral("test_dept"));
        CallerTargets::registerTarget(QStringLiteral("test_dept"), departments::ComboKind, &combo);
        // The filled combo holds two items, the built-in department and the entry for adding a new
        // one.
        departments::fillDepartmentCombo(&combo);
    }
    void TearDown() override
    {
        // The combo is a member of the fixture, so its pointer has to leave the registry before
        // the fixture is destroyed.
        CallerTargets::unregisterTarget(QStringLiteral("test_dept"), departments::ComboKind);
        ui::forgetDialogs();
        MasterdataTest::TearDown();
    }
    // What the entry dialog does on "添加新部门...": its code, an empty combo, the dialog.
    void openFromCaller(const QString &callerFlag, std::function<void(TF_Dept &)> act)
    {
        // Set before the dialog is constructed, so the code is in place whenever the dialog looks
        // at it, and cleared after it closes.
        CallerFlag = callerFlag;
        combo.setCurrentIndex(-1);
        TF_Dept dialog;
        // The timer fires inside exec, which keeps act alive but blocks until the dialog closes.
        // Whatever act does must therefore end by closing the dialog.
        QTimer::singleShot(0, &dialog, [&] { act(dialog); });
        dialog.exec();
        CallerFlag.clear();
    }
    void addThroughDialog(TF_Dept &dialog, const QString &name)
    {
        // The name is captured by value, so the handler does not depend on the caller's string. It
        // is armed before the click because the add button opens a modal dialog.
        ui::onNextDialog([name](QDialog *d) {
            auto *sele = qobject_cast<TF_Dept_Sele *>(d);
            ASSERT_TRUE(sele);
            ui::commitText(sele->tname, name);
            ui::pressKey(sele->tname, Qt::Key_F5);
        });
        QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
    }
    QComboBox combo;
};

TEST_F(DepartmentTest, NewDepartmentGoesIntoTheCallersComboBeforeTheAddItem)
{
    openFromCaller(QStringLiteral("test_dept"), [this](TF_Dept &dialog) {
        addThroughDialog(dialog, QStringLiteral("销售部"));
        // The built-in department is row 0 and the new one row 1.
        ASSERT_EQ(dialog.grid()->visibleRowCount(), 2);
        ui::clickRow(dialog.grid()->view(), 1);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(db().text(QStringLiteral("select de_sn from jxc_dept where de_name = '销售部'")),
              QStringLiteral("100002"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("销售部"));
    // The new item goes in at index 1, between the built-in department and the add entry, which
    // moves from 1 to 2 and keeps its code -1.
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), departments::AddNewItem);
    EXPECT_EQ(GetCxComboCode(&combo, 2), QStringLiteral("-1"));
}

TEST_F(DepartmentTest, ExitAndUnknownCallersWriteNothing)
{
    openFromCaller(QStringLiteral("test_dept"),
                   [](TF_Dept &dialog) { QTest::mouseClick(dialog.btnExit, Qt::LeftButton); });
    // openFromCaller cleared the selection beforehand, so an empty text means that leaving the
    // dialog did not write a choice.
    EXPECT_EQ(combo.currentText(), QString());
    // A caller code outside the table leaves even a registered combo alone.
    CallerTargets::registerTarget(QStringLiteral("other"), departments::ComboKind, &combo);
    openFromCaller(QStringLiteral("other"), [this](TF_Dept &dialog) {
        addThroughDialog(dialog, QStringLiteral("仓储部"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    // TearDown removes just the "test_dept" target, so this one has to be taken out here.
    CallerTargets::unregisterTarget(QStringLiteral("other"), departments::ComboKind);
    // The department was added in the dialog, yet the combo still has its two starting items.
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QString());
}

TEST_F(DepartmentTest, EmptyNameIsRefusedAndRenameRewritesOnlyLedgerRowsWithTheOldName)
{
    const QString sn = departments::addDepartment(db(), QStringLiteral("行政部"));
    // Rows A and B carry the same number in ghs_sn but different names. A rename that matched on
    // the number alone would also overwrite the supplier name in B.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_djh"), QStringLiteral("A")},
                                                  {QStringLiteral("ghs_sn"), sn},
                                                  {QStringLiteral("ghs_name"), QStringLiteral("行政部")}});
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_djh"), QStringLiteral("B")},
                                                  {QStringLiteral("ghs_sn"), sn},
                                                  {QStringLiteral("ghs_name"), QStringLiteral("某供货商")}});
    openFromCaller(QString(), [](TF_Dept &dialog) {
        ui::clickRow(dialog.grid()->view(), 1);
        ui::onNextDialog([](QDialog *d) {
            auto *sele = qobject_cast<TF_Dept_Sele *>(d);
            ASSERT_TRUE(sele);
            EXPECT_EQ(sele->tname->text(), QStringLiteral("行政部"));
            // The refused save leaves the dialog open, so the same handler can go on and enter a
            // valid name.
            sele->tname->clear();
            QTest::mouseClick(sele->btnSave, Qt::LeftButton);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("部门名称必须填写！"));
            ui::commitText(sele->tname, QStringLiteral("综合部"));
            QTest::mouseClick(sele->btnSave, Qt::LeftButton);
        });
        QTest::mouseClick(dialog.btn_Modi, Qt::LeftButton);
        // The grid shows the new name while the dialog is still open, without reopening it.
        EXPECT_EQ(dialog.grid()->cellText(1, 1), QStringLiteral("综合部"));
        QTest::mouseClick(dialog.btnExit, Qt::LeftButton);
    });
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_goodslist where gl_djh = 'A'")),
              QStringLiteral("综合部"));
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_goodslist where gl_djh = 'B'")),
              QStringLiteral("某供货商"));
}

TEST_F(DepartmentTest, BuiltInAndUsedDepartmentsAreNotDeleted)
{
    const QString used = departments::addDepartment(db(), QStringLiteral("财务部"));
    departments::addDepartment(db(), QStringLiteral("财务部")); // names may repeat
    // One expense row refers to the first department by number. Its namesake has no such row, so
    // the use check has to go by number and not by name.
    db().insert(QStringLiteral("jxc_yyfy"),
                {{QStringLiteral("gl_djh"), QStringLiteral("FY0001")}, {QStringLiteral("de_sn"), used}});
    // The three rows cover the cases in order: 0 is built in, 1 is in use and 2 can be deleted.
    openFromCaller(QString(), [this](TF_Dept &dialog) {
        ui::clickRow(dialog.grid()->view(), 0);
        QTest::mouseClick(dialog.btnDele, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("该部门是系统内置部门，不能删除！"));
        ui::clickRow(dialog.grid()->view(), 1);
        QTest::mouseClick(dialog.btnDele, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("该部门已经在使用，不能删除！"));
        // Still three departments after two refusals: the built-in one and the two namesakes.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dept")), 3);
        ui::clickRow(dialog.grid()->view(), 2);
        QTest::mouseClick(dialog.btnDele, Qt::LeftButton);
        // This time the last message is the question, and the row disappears without the test
        // setting an answer.
        EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除该部门信息吗！"));
        EXPECT_EQ(dialog.grid()->visibleRowCount(), 2);
        QTest::mouseClick(dialog.btnExit, Qt::LeftButton);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_dept")), 2);
}

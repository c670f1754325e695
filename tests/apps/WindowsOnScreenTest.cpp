// Every window stays inside the screen it opens on, at 1366×768, with the main window's
// status bar in sight.
#include "../shell/ShellFixture.h"
#include "UiDriver.h"

#include "masterdata/TF_Ckgl.h"
#include "masterdata/TF_Djbz.h"
#include "masterdata/TF_Dwgl.h"
#include "masterdata/TF_Ghsgl.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "masterdata/TF_Ghsgl_Type.h"
#include "masterdata/TF_Khgl_Add.h"
#include "masterdata/TF_PartnerCopy.h"
#include "masterdata/TF_PartnerImport.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "masterdata/TF_User.h"
#include "platform/ReportPreview.h"
#include "platform/ScreenFit.h"
#include "platform/WindowRegistry.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgjh_Sele.h"
#include "purchasing/TF_ModiDateJh.h"
#include "shell/TF_Login.h"
#include "shell/TF_MainForm.h"
#include "shell/TF_PrinSele.h"
#include "shell/TF_Skin.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Opens the main window, the registered windows, the print preview and a list of dialogs, and
// compares each outer frame with the free area of its screen. The fixture installs ScreenFit and
// registers the modules before it builds the main form, which the tests then use as parent. One
// test pins the screen size itself, since the others only say something about a small screen if it
// holds.
void registerAllModules();

namespace {

::testing::AssertionResult insideItsScreen(QWidget *w)
{
    // The free area leaves out what the desktop reserves, and the frame includes title bar and
    // borders. Touching edges still count as inside: a 1366×768 frame at 0,0 passes on a free area
    // of that size, at 0,1 it fails.
    const QRect screen = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    if (screen.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w->metaObject()->className() << " at " << frame.x() << "," << frame.y()
                                         << " " << frame.width() << "x" << frame.height() << " leaves the screen "
                                         << screen.width() << "x" << screen.height();
}

} // namespace

class WindowsOnScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ScreenFit::install(); // as both programs do at start
        registerAllModules();
        // The global and the member point to the same form; the fixture owns it and deletes it in
        // TearDown.
        F_MainForm = form = new TF_MainForm;
    }
    void TearDown() override
    {
        // Registered windows were given the form as parent, so they are destroyed before it. The
        // global is cleared after the delete so that it does not dangle into the next test.
        WindowRegistry::destroyInstances();
        delete form;
        F_MainForm = nullptr;
        ShellTest::TearDown();
    }
    TF_MainForm *form = nullptr;
};

TEST_F(WindowsOnScreenTest, TheScreenIsTheSmallOneOfAShop)
{
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
}

TEST_F(WindowsOnScreenTest, MainWindowKeepsItsStatusBarInSightOnEveryPanel)
{
    form->FormActivate();
    QTest::qWait(50);
    // Without a good start the panel checks would say nothing about the panels, hence ASSERT here
    // and EXPECT below.
    ASSERT_TRUE(insideItsScreen(form));
    // The numbers go into the button names, such as menu8_btn. Panel 1 comes first and last, so
    // returning to it from another panel is covered too.
    for (int n : {1, 2, 3, 8, 4, 5, 6, 1}) {
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("menu%1_btn").arg(n)), Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_TRUE(insideItsScreen(form)) << "panel " << n;
        QLabel *admin = form->statusPane(QStringLiteral("RzStatusPane_Admin"));
        // The label's position counts from its own parent, so it is mapped to the form before the
        // two rectangles are compared.
        const QRect pane(admin->mapTo(form, QPoint(0, 0)), admin->size());
        EXPECT_TRUE(form->rect().contains(pane)) << "panel " << n;
    }
    // The whole screen, to look at (run under a virtual X display to see the real frame).
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    // Window id 0 stands for the whole desktop, not just the form.
    form->screen()->grabWindow(0).save(buildPath(QStringLiteral("screenshots/main_window_1366x768.png")));
}

TEST_F(WindowsOnScreenTest, EveryRegisteredWindowOpensInsideTheScreen)
{
    form->FormActivate();
    for (const QString &name : WindowRegistry::names()) {
        // A name that yields no window is passed over.
        QWidget *w = WindowRegistry::instance(name, form);
        if (!w)
            continue;
        // A window that opens a dialog of its own on showing (settings still missing) gets
        // that dialog closed.
        ui::onNextDialog([](QDialog *d) { d->reject(); });
        // The handler has to be in place by now: a modal dialog opened while showing runs its own
        // event loop and would hold up this call.
        w->show();
        QTest::qWait(20);
        EXPECT_TRUE(insideItsScreen(w)) << name.toStdString();
        w->close();
    }
    // A window that opened no dialog left its handler unused; it must not close a dialog of a
    // later test.
    ui::forgetDialogs();
}

TEST_F(WindowsOnScreenTest, ThePrintPreviewFillsTheFreeScreen)
{
    // An empty report is enough, as only the window's geometry is checked.
    report::Report empty;
    report::ReportPreview preview(empty);
    preview.show();
    // The maximized size can be relied on only once the window is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_TRUE(preview.isMaximized());
    EXPECT_TRUE(insideItsScreen(&preview));
    const QRect free = preview.screen()->availableGeometry();
    // Up to 8 pixels may be missing: on 768 free pixels the frame must be at least 760 high.
    EXPECT_GE(preview.frameGeometry().height(), free.height() - 8);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    preview.grab().save(buildPath(QStringLiteral("screenshots/print_preview_1366x768.png")));
}

// The dialogs that windows open themselves, outside the registry.
struct DialogCase {
    const char *name;
    std::function<QWidget *(QWidget *parent)> make;
};
class DialogOnScreenTest : public WindowsOnScreenTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogOnScreenTest, OpensInsideTheScreen)
{
    form->FormActivate();
    // The dialog is a child of the form but is deleted here, before TearDown. A Qt child takes
    // itself off its parent when destroyed, so the form does not delete it again.
    std::unique_ptr<QWidget> w(GetParam().make(form));
    // With this attribute set, close() would have Qt delete the dialog that the unique_ptr also
    // owns.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QTest::qWait(20);
    EXPECT_TRUE(insideItsScreen(w.get()));
    w->close();
}

// Gives every dialog class a plain function of the type DialogCase stores; the class needs a
// constructor that takes the parent.
template <class T>
QWidget *make(QWidget *parent)
{
    return new T(parent);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DialogOnScreenTest,
    ::testing::Values(DialogCase{"Login", make<TF_Login>}, DialogCase{"Skin", make<TF_Skin>},
                      DialogCase{"PrinSele", make<TF_PrinSele>}, DialogCase{"GoodsAdd", make<TF_Spxxgl_Add>},
                      DialogCase{"Photo", make<TF_Spxxgl_Pic>}, DialogCase{"SupplierAdd", make<TF_Ghsgl_Add>},
                      DialogCase{"WarehouseAdd", make<TF_Ckgl_Add>}, DialogCase{"StaffAdd", make<TF_User_Add>},
                      DialogCase{"Remarks", make<TF_Djbz>}, DialogCase{"Units", make<TF_Dwgl>},
                      DialogCase{"SupplierTypes", make<TF_Ghsgl_Type>}, DialogCase{"GoodsPicker", make<TF_Cgjh_Add>},
                      DialogCase{"ReceiptPicker", make<TF_Cgjh_Sele>}, DialogCase{"ReceiptDate", make<TF_ModiDateJh>},
                      DialogCase{"CustomerAdd", make<TF_Khgl_Add>}, DialogCase{"CustomerTypes", make<TF_Khgl_Type>},
                      DialogCase{"CustomerCopy", make<TF_Khgl_Copy>},
                      DialogCase{"SupplierImport", make<TF_Ghsgl_Import>}),
    [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

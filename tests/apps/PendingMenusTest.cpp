// The pending list of every document window offers its kind's own menu (the entries, their
// order and their accelerators) and shows its documents' numbers whole.
#include "../shell/ShellFixture.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/Session.h"
#include "frame/DocumentWindow.h"
#include "platform/Clock.h"
#include "platform/WindowRegistry.h"

#include <QTabWidget>
#include <QTableView>

// Runs one test body over nine document windows, each case naming a registered window and the
// captions expected in the menu of its pending list. The fixture registers the modules on top of
// the shell fixture. The test then fetches the window from the registry, stores one pending header
// built from that window's own DocumentKind, and only afterwards shows the window, so that the
// list has its row when the menu and the column width are read.
void registerAllModules();

namespace {

// The window name also serves as the test's name and as part of the screenshot's file name. The
// menu is compared as a whole list.
struct MenuCase {
    const char *window;
    QStringList menu;
};

// GoogleTest prints a failing parameter through this operator and finds it because it stands in
// the namespace of MenuCase.
std::ostream &operator<<(std::ostream &os, const MenuCase &c) { return os << c.window; }

class PendingMenusTest : public ShellTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        registerAllModules();
    }
    void TearDown() override
    {
        // The windows go first, while everything the base fixture set up is still in place.
        WindowRegistry::destroyInstances();
        ShellTest::TearDown();
    }
    // A pending header of the kind, with the built-in partner, warehouse and handler.
    void insertPending(const DocumentKind &k)
    {
        // Column names come from the kind, so one function serves every window. Status 0 makes the
        // document pending, and the operator is the one logged on.
        QVector<QPair<QString, QVariant>> row{{k.number, k.prefix + QStringLiteral("26121610001")},
                        {k.dateColumn, Clock::today().toString(QStringLiteral("yyyy-MM-dd"))},
                        {k.status(), 0},
                        {k.warehouseColumn, QStringLiteral("100001")},
                        {QStringLiteral("u_sn"), QStringLiteral("100001")},
                        {QStringLiteral("a_name"), CurAdminName}};
        // A kind without a partner, or below without a second warehouse, has an empty column name,
        // which must not reach the insert.
        if (!k.partnerColumn.isEmpty())
            row.append({k.partnerColumn, QStringLiteral("100001")});
        if (!k.secondWarehouseColumn.isEmpty())
            row.append({k.secondWarehouseColumn, QStringLiteral("100001")});
        db().insert(k.headerTable, row);
    }
};

} // namespace

TEST_P(PendingMenusTest, HoldsExactlyTheKindsEntries)
{
    // The cast gives null both for an unknown name and for a window of another class, so the
    // assertion covers the two before the first use.
    auto *window = qobject_cast<DocumentWindow *>(WindowRegistry::instance(QString::fromLatin1(GetParam().window)));
    ASSERT_NE(window, nullptr);
    insertPending(window->kind());
    window->resize(1200, 700);
    window->show();
    ui::settle();
    window->tabs()->setCurrentIndex(1);
    ui::settle();
    // Row 0 is read below for the menu and the number, so this has to hold first.
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    QTableView *list = window->cxGrid2View->view();
    EXPECT_EQ(ui::contextMenuCaptions(list, 0), GetParam().menu);
    const int number = ui::columnOf(list, window->kind().number);
    ASSERT_GE(number, 0);
    const QString shown = list->model()->index(0, number).data().toString();
    // The 6 pixels are room beside the text: a number 100 pixels wide needs a column of at least
    // 106.
    EXPECT_GE(list->columnWidth(number), list->fontMetrics().horizontalAdvance(shown) + 6) << shown.toStdString();
    if (qEnvironmentVariableIsSet("STORLANE_SHOTS"))
        window->grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QStringLiteral("/pending-")
                            + QString::fromLatin1(GetParam().window) + QStringLiteral(".png"));
    // The window belongs to the registry, so it is hidden here and destroyed in TearDown.
    window->hide();
}

// The same caption can carry different accelerators: 审核单据 has W in Cgth, Y in Kcdb and Z in Kcpd.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PendingMenusTest,
    ::testing::Values(
        MenuCase{"Cgjh",
                 {QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"), QStringLiteral("单据审核(&W)"),
                  QStringLiteral("更改日期(&Z)"), QStringLiteral("导出Excel表(&E)")}},
        MenuCase{"Cgth",
                 {QStringLiteral("审核单据(&W)"), QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"),
                  QStringLiteral("更改日期(&Z)"), QStringLiteral("导出Excel表(&E)")}},
        MenuCase{"Cgrk",
                 {QStringLiteral("单据审核(&W)"), QStringLiteral("查看单据(&X)"), QStringLiteral("打印(&Z)"),
                  QStringLiteral("导出Excel表(&E)"), QStringLiteral("删除单据(&Y)")}},
        MenuCase{"Spxs",
                 {QStringLiteral("单据审核(&W)"), QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"),
                  QStringLiteral("更改日期(&Z)"), QStringLiteral("导出Excel表(&E)")}},
        MenuCase{"Xsth",
                 {QStringLiteral("审核单据(&W)"), QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"),
                  QStringLiteral("更改日期(&Z)"), QStringLiteral("导出Excel表(&E)")}},
        MenuCase{"Spck",
                 {QStringLiteral("单据审核(&W)"), QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"),
                  QStringLiteral("导出Excel表(&E)"), QStringLiteral("打印(&Z)")}},
        MenuCase{"Kcdb", {QStringLiteral("审核单据(&Y)"), QStringLiteral("删除单据(&Z)")}},
        MenuCase{"Kcpd", {QStringLiteral("查看单据(&X)"), QStringLiteral("删除单据(&Y)"), QStringLiteral("审核单据(&Z)")}},
        MenuCase{"Bsby", {QStringLiteral("审核单据(&Y)"), QStringLiteral("删除单据(&Z)")}}),
    [](const ::testing::TestParamInfo<MenuCase> &info) { return std::string(info.param.window); });

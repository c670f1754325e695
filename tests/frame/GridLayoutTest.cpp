// Grid layouts saved under Layout/ and restored on the next activation.
#include "frame/GridLayout.h"
#include "common/Session.h"
#include "platform/AppHome.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

// Saves a table's column order and widths under a name, then loads them into a newly built view,
// so what comes back can only have come from the file. Each view starts from the same design made
// by makeView. LayoutFlag is global state shared with the menu text: "1" while a layout is being
// adjusted, empty after a save or a load.
class GridLayoutTest : public HomeTest {
protected:
    // A grid as the window designs it: three columns, automatic width.
    std::unique_ptr<QTableView> makeView()
    {
        auto view = std::make_unique<QTableView>();
        // The view is the model's parent and deletes it, so the returned pointer owns both.
        auto *model = new QStandardItemModel(1, 3, view.get());
        model->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单价")});
        view->setModel(model);
        view->horizontalHeader()->setStretchLastSection(true);
        for (int i = 0; i < 3; ++i)
            view->horizontalHeader()->resizeSection(i, 80);
        return view;
    }
};

TEST_F(GridLayoutTest, SavedOrderAndWidthsComeBack)
{
    {
        auto view = makeView();
        LoadGridLayout(QStringLiteral("spxxgl"), view.get());
        EXPECT_FALSE(QDir(AppHome::path(QStringLiteral("Layout"))).exists()); // nothing made before a save
        LayoutFlag = QStringLiteral("1");
        EXPECT_EQ(LayoutMenuText(), QStringLiteral("保存当前列表布局(&B)"));
        // Moves visual positions: the logical order 0, 1, 2 now shows as 2, 0, 1.
        view->horizontalHeader()->moveSection(2, 0);
        // Takes a logical index, so 名称 gets the width although it now stands last.
        view->horizontalHeader()->resizeSection(1, 150);
        SaveGridLayout(QStringLiteral("spxxgl"), view.get());
        EXPECT_EQ(Messages::lastText(), QStringLiteral("布局调整成功！"));
        EXPECT_EQ(LayoutFlag, QString());
        EXPECT_EQ(LayoutMenuText(), QStringLiteral("定义列表布局(&B)"));
    }
    EXPECT_TRUE(QFile::exists(AppHome::path(QStringLiteral("Layout/spxxgl.ini"))));

    auto view = makeView();
    // Set again so that the check after the load proves loading clears it.
    LayoutFlag = QStringLiteral("1");
    LoadGridLayout(QStringLiteral("spxxgl"), view.get());
    EXPECT_EQ(LayoutFlag, QString());
    EXPECT_EQ(view->horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(view->horizontalHeader()->sectionSize(1), 150);
    EXPECT_FALSE(view->horizontalHeader()->stretchLastSection()); // automatic width stays off

    // Without the file the design layout stays.
    QFile::remove(AppHome::path(QStringLiteral("Layout/spxxgl.ini")));
    auto fresh = makeView();
    LoadGridLayout(QStringLiteral("spxxgl"), fresh.get());
    EXPECT_EQ(fresh->horizontalHeader()->visualIndex(2), 2);
    EXPECT_TRUE(fresh->horizontalHeader()->stretchLastSection());
}

TEST_F(GridLayoutTest, ANameIsAFileInsideLayoutOnly)
{
    EXPECT_EQ(GridLayoutFile(QStringLiteral("../evil")), QString());
    auto view = makeView();
    SaveGridLayout(QStringLiteral("../evil"), view.get());
    // Layout/../evil.ini would resolve to this path, one level above Layout.
    EXPECT_FALSE(QFile::exists(AppHome::path(QStringLiteral("evil.ini"))));
}

// The goods list "商品信息管理", its modify dialog, the category move and the batch dialogs,
// driven as an operator would on a fresh database.
#include "MasterdataFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/Ledger.h"
#include "frame/BackgroundRead.h"
#include "frame/KeyedList.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsData.h"
#include "masterdata/GoodsList.h"
#include "masterdata/MasterdataModules.h"
#include "masterdata/TF_Spxxgl.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "masterdata/TF_Spxxgl_Batch.h"
#include "masterdata/TF_Spxxgl_Modi.h"
#include "masterdata/TF_Spxxgl_Move.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Runs `act` on the next modal dialog of type T as soon as it is shown.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    // Call this before the step that opens the dialog. Control comes back to the test once the
    // dialog has closed, so whatever `act` captured by reference can be checked right after that
    // step. `act` has to close the dialog itself, by a saving key, a button or reject().
    whenShown<T>(std::move(act));
}

// The caption must match in full, shortcut suffix included, as in "保存(F5)". findChildren searches
// nested widgets too, and the first match wins if a window has two buttons with one caption.
QPushButton *button(QWidget *w, const QString &text)
{
    for (auto *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void click(QWidget *w, const QString &text)
{
    QPushButton *b = button(w, text);
    // A fatal assertion in a void helper returns from the helper alone: after a missing button the
    // calling test goes on, with the failure recorded and no click sent.
    ASSERT_NE(b, nullptr) << text.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

// Picks the entry of the popup the right button opens on a grid row.
bool pickListPopup(QTableView *view, int row, const QString &caption)
{
    return ui::pickRightClickEntry(view, row, caption);
}

// The row of the goods among the rows the list has shown so far.
int rowOf(KeyedGrid *grid, const QString &sn)
{
    // The search covers just the rows read so far, so -1 means "not in the list" only where one
    // page holds the whole list. A long list has to be scrolled to its end first.
    for (int i = 0; i < grid->model()->rowCount(); ++i)
        if (grid->model()->rowAt(i).text(QStringLiteral("g_sn")) == sn)
            return i;
    return -1;
}

// With STORLANE_SHOTS set the window is written there as a picture to look at, once its
// footers have followed its first page.
void shot(QWidget *window, const QString &name)
{
    if (!qEnvironmentVariableIsSet("STORLANE_SHOTS"))
        return;
    ui::settle();
    // save() creates no folder, so the one the variable names must exist already.
    window->grab().save(qEnvironmentVariable("STORLANE_SHOTS") + QLatin1Char('/') + name);
}

void clickTreeNode(CategoryTree *tree, int key)
{
    // Selecting first makes currentItem() below the wanted node. The mouse click then goes through
    // the tree's own click handling, which is what has to refilter the list.
    ASSERT_TRUE(tree->selectKey(key));
    const QRect r = tree->visualItemRect(tree->currentItem());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ui::settle();
}

} // namespace

// Test data is made through the goods:: functions rather than raw inserts, so keys, category codes
// and ledger rows come out as the program itself writes them.
class GoodsListTest : public MasterdataTest {
protected:
    // A category under the parent with the given name; its key.
    int category(int parentKey, const QString &name)
    {
        // The new category's code is built from its parent's: a first child of "1000" gets
        // "1000100", and a first child of that "1000100100". Several tests below spell these codes
        // out, so the order in which they create categories matters.
        const auto r = goods::createCategory(db(), parentKey);
        EXPECT_TRUE(r.ok);
        goods::renameCategory(db(), r.key, name);
        return r.key;
    }
    // The fixed values are relied on elsewhere: the sale price 3 is drawn as "￥3.00" and gives 2.7
    // at a rate of 0.9, and "500ml" appears in the expected log text. Change them together with
    // those tests.
    void goodsItem(const QString &sn, const QString &name, int classKey, double openingQty = 0)
    {
        // classKey must belong to an existing category, as the row is dereferenced below. Its
        // code, number and name are copied into the goods.
        const auto cls =
            db().one(QStringLiteral("select gc_sn, gc_cid, gc_name from jxc_goodsclass where gc_key = ?"), {classKey});
        goods::NewGoods g;
        g.classSn = cls->text(0);
        g.classCid = int(cls->integer(QStringLiteral("gc_cid")));
        g.className = cls->text(2);
        g.sn = sn;
        g.name = name;
        g.unit = QStringLiteral("件");
        g.ggName = QStringLiteral("500ml");
        g.color = QStringLiteral("红");
        g.purchasePrice = 2;
        g.salePrice = 3;
        g.openingQty = openingQty;
        // The opening quantity goes to the warehouse with the lowest id.
        g.warehouseSn = db().text(QStringLiteral("select ck_sn from jxc_ckxx order by id limit 1"));
        g.warehouseName = db().text(QStringLiteral("select ck_name from jxc_ckxx order by id limit 1"));
        goods::addGoods(db(), g);
    }
    std::unique_ptr<TF_Spxxgl> openList()
    {
        auto w = std::make_unique<TF_Spxxgl>();
        w->show();
        // After this the footers have come in and can be read at once. A test about the time
        // before they arrive has to build the window itself.
        ui::settle();
        return w;
    }
    // The value comes back as text, so numbers are compared with strings such as "2" and flags
    // with "True".
    QString one(const QString &sql, const Params &p = {}) { return db().text(sql, p); }
};

// The opening quantity of 5 gives the goods a ledger row that repeats its name, unit,
// specification and colour, so a change made in the dialog has to reach two tables. The code box
// is locked for such goods; the next test covers goods without opening stock, where it is open.
TEST_F(GoodsListTest, ModifyingGoodsWithOpeningStockCarriesTheChangesIntoItsLedgerRow)
{
    const int drinks = category(goods::RootClassKey, QStringLiteral("饮料"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("矿泉水"), drinks, 5);
    // The unit is picked from the entries of its box, so "瓶" has to exist before the dialog opens.
    // Specification and colour are typed into editable boxes and need no entry beforehand.
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_name"), QStringLiteral("瓶")}});
    auto list = openList();
    ASSERT_EQ(list->grid()->visibleRowCount(), 1);
    // The footer under the name column is the number of goods, not a sum.
    EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_name")), QStringLiteral("1"));
    // The preset prices with the currency sign; a negative one keeps the sign before its minus.
    db().exec(QStringLiteral("update jxc_goods set g_jj = -1234.5 where g_sn = '30000001'"));
    // The price was changed directly in the database, so the list has to be read again before the
    // grid knows it.
    list->readList();
    // Asks the column's delegate for the text it would paint, because the model holds the bare
    // value and the currency sign and separators are added while drawing. A column without such a
    // delegate gives an empty text, which fails the comparison.
    const auto drawn = [&list](const char *field) {
        QTableView *v = list->grid()->view();
        const int c = ui::columnOf(v, QString::fromLatin1(field));
        const auto *d = qobject_cast<QStyledItemDelegate *>(v->itemDelegateForColumn(c));
        return d ? d->displayText(v->model()->index(0, c).data(), QLocale()) : QString();
    };
    EXPECT_EQ(drawn("g_sj"), QStringLiteral("￥3.00"));
    EXPECT_EQ(drawn("g_jj"), QStringLiteral("￥-1,234.50"));
    shot(list.get(), QStringLiteral("spxxgl-prices.png"));
    // Puts back the purchase price the goods was made with before the dialog opens on it.
    db().exec(QStringLiteral("update jxc_goods set g_jj = 2 where g_sn = '30000001'"));
    list->readList();

    bool codeDisabled = false;
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi *d) {
        // The state is noted while the dialog is open and checked after it has closed.
        codeDisabled = !d->g_sn->isEnabled();
        d->g_name->selectAll();
        ui::commitText(d->g_name, QStringLiteral("Tom's 水"));
        d->ComDw->setCurrentIndex(d->ComDw->findText(QStringLiteral("瓶")));
        d->comGgxh->lineEdit()->selectAll();
        ui::commitText(d->comGgxh->lineEdit(), QStringLiteral("1L"));
        d->comColor->lineEdit()->selectAll();
        ui::commitText(d->comColor->lineEdit(), QStringLiteral("靛"));
        ui::pressKey(d, Qt::Key_F5);
    });
    const QPoint cell = list->grid()->view()->visualRect(list->grid()->view()->model()->index(0, 1)).center();
    // The press and release come first because QAbstractItemView takes a double click on a cell
    // that was not pressed before as a plain press, and the dialog would not open.
    QTest::mousePress(list->grid()->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(list->grid()->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(list->grid()->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    ui::settle();

    EXPECT_TRUE(codeDisabled);
    // The straight apostrophe typed above is stored as the quotation mark U+2018, in the goods and
    // in its ledger row alike.
    const QString stored = QStringLiteral("Tom\u2018s 水");
    EXPECT_EQ(one(QStringLiteral("select g_name from jxc_goods where g_sn = '30000001'")), stored);
    const auto ledger =
        db().one(QStringLiteral("select * from jxc_goodslist where g_sn = '30000001' and gl_flag = 'qc'"));
    // Fatal, since the checks below dereference the row.
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("g_name")), stored);
    EXPECT_EQ(ledger->text(QStringLiteral("dw_name")), QStringLiteral("瓶"));
    EXPECT_EQ(ledger->text(QStringLiteral("gg_name")), QStringLiteral("1L"));
    EXPECT_EQ(ledger->text(QStringLiteral("color_name")), QStringLiteral("靛"));
    // The newest log entry gives code, name and specification before and after. The changed unit
    // and colour do not appear in it.
    EXPECT_EQ(
        one(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
        QStringLiteral(
            "修改商品，原商品信息，编号：30000001，名称：矿泉水，规格型号：500ml。新商品信息，编号：30000001，名称：")
            + stored + QStringLiteral("，规格型号：1L。"));
    // The list moved back to the goods.
    EXPECT_EQ(list->grid()->current().text(QStringLiteral("g_sn")), QStringLiteral("30000001"));
}

// Two further tables refer to the goods by g_sn. If the new code reached jxc_goods alone, their
// rows would point at a goods that no longer exists. Without opening stock the code box is open
// for editing.
TEST_F(GoodsListTest, ANewCodeTakesTheRowsKeyedByTheOldCodeAlong)
{
    const int drinks = category(goods::RootClassKey, QStringLiteral("饮料"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("果汁"), drinks);
    db().insert(QStringLiteral("jxc_dxdz"), {{QStringLiteral("g_sn"), QStringLiteral("30000001")},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("hl_dxzk"), 0.9}});
    db().insert(QStringLiteral("jxc_ghsbj"),
                {{QStringLiteral("g_sn"), QStringLiteral("30000001")}, {QStringLiteral("gb_bj"), 2}});
    // A manufacturer longer than the field's limit is saved back whole.
    const QString longMaker = QString(40, QLatin1Char('M'));
    // Written by SQL, since the dialog's own field would not accept forty characters.
    db().exec(QStringLiteral("update jxc_goods set g_sccs = ? where g_sn = '30000001'"), {longMaker});
    auto list = openList();

    bool codeEnabled = false;
    whenModal<TF_Spxxgl_Modi>([&](TF_Spxxgl_Modi *d) {
        codeEnabled = d->g_sn->isEnabled();
        d->g_sn->selectAll();
        QTest::keyClicks(d->g_sn, QStringLiteral("39999999"));
        QTest::keyClicks(d->g_sccs, QStringLiteral("X")); // refused: the text is over the limit already
        click(d, QStringLiteral("保存(F5)"));
    });
    // "修改" works on the current row of the grid, so a row has to be clicked first.
    ui::clickRow(list->grid()->view(), 0);
    click(list.get(), QStringLiteral("修改"));
    ui::settle();

    EXPECT_TRUE(codeEnabled);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn = '39999999'")), 1);
    EXPECT_EQ(one(QStringLiteral("select g_sn from jxc_dxdz")), QStringLiteral("39999999"));
    EXPECT_EQ(one(QStringLiteral("select g_sn from jxc_ghsbj")), QStringLiteral("39999999"));
    // Still exactly forty M: neither cut to the field's limit on the way through the dialog nor
    // extended by the X.
    EXPECT_EQ(one(QStringLiteral("select g_sccs from jxc_goods where g_sn = '39999999'")), longMaker);
}

// Moving "1001" under "1000" gives it the code "1000100", and its child "1001100" becomes
// "1000100100". The goods follows with its category code, while its own code and its gc_cid stay.
// The categories are looked up by gc_cid afterwards because a move may renumber gc_key.
TEST_F(GoodsListTest, MovingACategoryUnderAnotherRewritesTheCodesOfItsBranchAndGoods)
{
    const int top = category(goods::RootClassKey, QStringLiteral("饮料")); // "1001", key 3
    // Fatal, because the queries after the move use the numbers 3 and 4 literally.
    ASSERT_EQ(top, 3);
    const int sub = category(top, QStringLiteral("果汁")); // "1001100", key 4
    goodsItem(QStringLiteral("40000001"), QStringLiteral("橙汁"), sub);
    auto list = openList();

    ASSERT_TRUE(list->tree->selectKey(top));
    whenModal<TF_Spxxgl_Move>([&](TF_Spxxgl_Move *d) {
        clickTreeNode(d->tree, 2); // "默认类别"
        // The first entry puts the category under the chosen one, as the parent 2 checked below
        // shows.
        d->comLb->setCurrentIndex(0);
        click(d, QStringLiteral("确定移动"));
    });
    // The context menu is opened at the middle of the selected node, so that it acts on the
    // category to be moved.
    const QRect node = list->tree->visualItemRect(list->tree->currentItem());
    ASSERT_TRUE(ui::pickContextMenuEntry(list->tree->viewport(), node.center(), QStringLiteral("类别移动(Z)")));

    EXPECT_EQ(Messages::lastText(), QStringLiteral("类别移动成功！"));
    EXPECT_EQ(one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid = 3")), QStringLiteral("1000100"));
    EXPECT_EQ(one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid = 4")), QStringLiteral("1000100100"));
    const auto g = db().one(QStringLiteral("select * from jxc_goods where g_name = '橙汁'"));
    EXPECT_EQ(g->text(QStringLiteral("gc_sn")), QStringLiteral("1000100100"));
    EXPECT_EQ(g->text(QStringLiteral("g_sn")), QStringLiteral("40000001"));
    EXPECT_EQ(g->integer(QStringLiteral("gc_cid")), 4);
    // The renumbering must be finished: no row is left with -9999 as key or parent, and there are
    // as many distinct keys as rows, so no two categories share one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key = -9999 or gc_pid = -9999")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(distinct gc_key) from jxc_goodsclass")),
              count(QStringLiteral("select count(*) from jxc_goodsclass")));
    EXPECT_EQ(one(QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid = 3")), QStringLiteral("2"));
    EXPECT_EQ(list->tree->currentKey(), goods::RootClassKey);
}

// The operator clicks a category, moves it: the root is selected and its list shown at
// once, whether the list filters on the screen or reads on Enter.
TEST_F(GoodsListTest, AfterAMoveTheRootsListIsShown)
{
    // Both passes use one database. The goods codes therefore differ by pass, and the expected
    // number is counted afresh: 2 goods in the first pass, 4 in the second.
    for (const bool onEnter : {false, true}) {
        SCOPED_TRACE(onEnter ? "search on Enter" : "search as typed");
        db().exec(QStringLiteral("update jxc_xtcs set cs_hcj = ?"), {onEnter ? 1 : 0});
        // A changed row in jxc_xtcs takes effect once the parameters are loaded again, which has
        // to happen before the window opens in the new mode.
        LoadSystemParams(db(), QDate::currentDate());
        const int top = category(goods::RootClassKey, QStringLiteral("饮料"));
        const int sub = category(top, QStringLiteral("果汁"));
        goodsItem(onEnter ? QStringLiteral("40000011") : QStringLiteral("40000001"), QStringLiteral("橙汁"), sub);
        goodsItem(onEnter ? QStringLiteral("40000012") : QStringLiteral("40000002"), QStringLiteral("可乐"), top);
        const int all = count(QStringLiteral("select count(*) from jxc_goods where g_jy = 0 and g_sn <> '00000000'"));
        auto list = openList();
        clickTreeNode(list->tree, sub);
        // The filter must really be narrowed to the one goods of the subcategory here; otherwise
        // the full list after the move would prove nothing.
        ASSERT_EQ(list->grid()->visibleRowCount(), 1);
        whenModal<TF_Spxxgl_Move>([&](TF_Spxxgl_Move *d) {
            clickTreeNode(d->tree, 2); // "默认类别"
            d->comLb->setCurrentIndex(0);
            click(d, QStringLiteral("确定移动"));
        });
        const QRect node = list->tree->visualItemRect(list->tree->currentItem());
        ASSERT_TRUE(ui::pickContextMenuEntry(list->tree->viewport(), node.center(), QStringLiteral("类别移动(Z)")));
        ASSERT_EQ(Messages::lastText(), QStringLiteral("类别移动成功！"));
        EXPECT_EQ(list->tree->currentKey(), goods::RootClassKey);
        // Nothing is typed and no Enter is pressed after the move, so in both modes the list has
        // to be read by the move itself.
        EXPECT_EQ(list->grid()->visibleRowCount(), all);
    }
}

// "创建类别" makes "新类别" and opens its name for typing at once.
TEST_F(GoodsListTest, ANewCategoryOpensForItsName)
{
    auto list = openList();
    ASSERT_TRUE(list->tree->selectKey(goods::RootClassKey));
    const QRect node = list->tree->visualItemRect(list->tree->currentItem());
    ASSERT_TRUE(ui::pickContextMenuEntry(list->tree->viewport(), node.center(), QStringLiteral("创建类别(W)")));
    // The name's editor opens once the menu has gone, which a loaded machine may take a while for.
    // It is looked for in the tree, not as the focus: a loaded window system may activate the
    // window, and so hand the editor its focus, later still.
    QLineEdit *editor = nullptr;
    // The lambda leaves what it found in `editor`, so this assertion also guards the uses below
    // against a null pointer.
    ASSERT_TRUE(ui::waitFor([&] {
        editor = qobject_cast<QLineEdit *>(ui::cellEditor(list->tree));
        return editor != nullptr;
    }));
    EXPECT_EQ(list->tree->currentName(), QStringLiteral("新类别"));
    EXPECT_EQ(editor->text(), QStringLiteral("新类别"));
    // With the text selected, the typed name replaces "新类别" instead of being added to it.
    editor->selectAll();
    ui::commitText(editor, QStringLiteral("饮料"));
    ui::pressKey(editor, Qt::Key_Return);
    ui::settle();
    // The renamed node is still the current one, so its key leads to the row that must hold the
    // new name.
    const int key = list->tree->currentKey();
    EXPECT_EQ(one(QStringLiteral("select gc_name from jxc_goodsclass where gc_key = ?"), {key}), QStringLiteral("饮料"));
}

// Calls the move directly, without a window. Placing a category before or after another has to
// make room among the keys, so rows that were not moved themselves change as well.
TEST_F(GoodsListTest, MovingBesideACategoryRenumbersTheKeysBetween)
{
    category(goods::RootClassKey, QStringLiteral("甲"));               // key 3 "1001"
    category(goods::RootClassKey, QStringLiteral("乙"));               // key 4 "1002"
    const int c = category(goods::RootClassKey, QStringLiteral("丙")); // key 5 "1003"
    const int child = category(c, QStringLiteral("丙一"));             // key 6 under 5
    // 丙 before 甲: keys 3 and 4 shift up, 丙 takes 3, its child follows.
    const auto r = goods::moveCategory(db(), c, 3, goods::MovePlace::Before);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(one(QStringLiteral("select gc_key from jxc_goodsclass where gc_name = '丙'")), QStringLiteral("3"));
    EXPECT_EQ(one(QStringLiteral("select gc_key from jxc_goodsclass where gc_name = '甲'")), QStringLiteral("4"));
    EXPECT_EQ(one(QStringLiteral("select gc_key from jxc_goodsclass where gc_name = '乙'")), QStringLiteral("5"));
    // The child keeps its key 6, which lies outside the shifted range 3 to 5, but its parent
    // reference has to follow from 5 to 3.
    EXPECT_EQ(one(QStringLiteral("select gc_pid from jxc_goodsclass where gc_key = ?"), {child}), QStringLiteral("3"));
    // The place among the neighbours is carried by the key, not by the code: although it now comes
    // first of the three, the category gets "1004", the number after the highest one, "1003", and
    // its child's code is rebuilt on that.
    EXPECT_EQ(one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_name = '丙'")), QStringLiteral("1004"));
    EXPECT_EQ(one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_name = '丙一'")),
              QStringLiteral("1004100"));
}

// One move that must be refused. Categories are given by index because their keys are known only
// once the test has created them.
struct MoveRefusal {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char *name;
    int moved; // index into the fixture's keys
    int target;
    goods::MovePlace place;
    // The expected message as UTF-8, compared in full, including the category name the function
    // puts into it.
    const char *message;
};

// Adds the parameter to the fixture's database and helpers. Tests declared for GoodsListTest are
// not run again for this class.
class MoveRefusalTest : public GoodsListTest, public ::testing::WithParamInterface<MoveRefusal> {};

TEST_P(MoveRefusalTest, ChangesNothing)
{
    // keys: 0 root, 1 "1001", 2 its child "1001100", 3 a chain of depth 13 under "1000"
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    const int aChild = category(a, QStringLiteral("甲一"));
    int deep = 2;
    // Starts at the built-in category with code "1000". Three rounds add three digits each:
    // "1000100", "1000100100", "1000100100100", which makes 13.
    for (int i = 0; i < 3; ++i)
        deep = category(deep, QStringLiteral("深"));
    const int keys[] = {goods::RootClassKey, a, aChild, deep};
    // Key, parent and code are the columns a move rewrites. Ordering by id keeps the rows of both
    // snapshots in step, so they can be compared pair by pair.
    const Rows before = db().query(QStringLiteral("select gc_key, gc_pid, gc_sn from jxc_goodsclass order by id"));
    const auto r = goods::moveCategory(db(), keys[GetParam().moved], keys[GetParam().target], GetParam().place);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
    const Rows after = db().query(QStringLiteral("select gc_key, gc_pid, gc_sn from jxc_goodsclass order by id"));
    // Fatal, because the loop below indexes both snapshots by the size of the first.
    ASSERT_EQ(before.size(), after.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(before.at(i).values(), after.at(i).values());
}

// The last case asks for a place beside the category's own child rather than under it. That is
// refused too, since the place would still lie inside the branch being moved.
INSTANTIATE_TEST_SUITE_P(Categories, MoveRefusalTest,
                         ::testing::Values(MoveRefusal{"TargetIsTheMovedCategory", 1, 1, goods::MovePlace::Under,
                                                       "移动的类别不能与目标类别相同，请选择其他类别！"},
                                           MoveRefusal{"BesideTheRoot", 1, 0, goods::MovePlace::After,
                                                       "当前类别是最高级类别，不能出现同级别的类别！"},
                                           MoveRefusal{"BelowTheLowestLevel", 1, 3, goods::MovePlace::Under,
                                                       "类别‘甲’ 层数移动之后超过底层，不能移动到下级类别！"},
                                           MoveRefusal{"IntoItsOwnBranch", 1, 2, goods::MovePlace::Before,
                                                       "目标类别不能是所移动类别的下级类别，请选择其他类别！"}),
                         [](const ::testing::TestParamInfo<MoveRefusal> &info) {
                             return std::string(info.param.name);
                         });

// One goods for each outcome: the built-in one, one with a row in jxc_jhsp, and one that has just
// an opening stock of 4 and a row in jxc_dxdz. Those last two do not count as business, so that
// goods is deleted and they go with it.
TEST_F(GoodsListTest, BatchDeleteKeepsTheBuiltInGoodsAndGoodsWithBusiness)
{
    const int drinks = category(goods::RootClassKey, QStringLiteral("饮料"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("已进货"), drinks);
    goodsItem(QStringLiteral("30000002"), QStringLiteral("未使用"), drinks, 4);
    db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), QStringLiteral("CJ25010110001")},
                                             {QStringLiteral("g_sn"), QStringLiteral("30000001")}});
    db().insert(QStringLiteral("jxc_dxdz"), {{QStringLiteral("g_sn"), QStringLiteral("30000002")},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("hl_dxzk"), 0.9}});
    auto list = openList();
    // The built-in goods is disabled and is listed only while this box is ticked.
    QTest::mouseClick(list->chkDisp, Qt::LeftButton);
    ui::settle();
    QTableView *view = list->grid()->view();
    // Looked up after the box has been ticked, because the disabled goods coming in can shift the
    // row numbers.
    const int rows[] = {rowOf(list->grid(), QStringLiteral("00000000")),
                        rowOf(list->grid(), QStringLiteral("30000001")),
                        rowOf(list->grid(), QStringLiteral("30000002"))};
    ASSERT_GE(rows[0], 0);
    ui::clickRow(view, rows[0]);
    // Ctrl adds to the selection; a plain click would replace it.
    for (int i = 1; i < 3; ++i)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          view->visualRect(view->model()->index(rows[i], 0)).center());

    QStringList lines;
    whenModal<TF_Spxxgl_Dele>([&](TF_Spxxgl_Dele *d) {
        // The right click falls on a row that is already selected and must leave the other two
        // selected, hence three.
        EXPECT_EQ(d->lCount->text(), QStringLiteral("3"));
        click(d, QStringLiteral("确认删除(F5)"));
        // The result is taken before the dialog closes. It has one line for each refused goods;
        // the deleted one is reported by the message alone. The dialog stays open after its work,
        // so it is closed by reject().
        lines = d->memResult->toPlainText().split(QLatin1Char('\n'));
        d->reject();
    });
    ASSERT_TRUE(pickListPopup(view, rows[2], QStringLiteral("批量删除(R)")));

    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("商品编号：00000000 商品名称：优惠商品  为系统内置商品，不能删除！"));
    EXPECT_EQ(lines.at(1),
              QStringLiteral("商品编号：30000001 商品名称：已进货  已发生过业务，单据号：CJ25010110001 不能删除！"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("成功删除：1  个商品信息。"));
    for (const char *table : {"jxc_goods", "jxc_goodslist", "jxc_kcsp", "jxc_dxdz"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where g_sn = '30000002'").arg(QLatin1String(table))), 0)
            << table;
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn in ('00000000', '30000001')")), 2);
    // The month's snapshot of the warehouse no longer counts the deleted opening stock.
    SettleStockSnapshots(db());
    // The 4 pieces of opening stock must be gone from the sum. coalesce covers an empty table, for
    // which sum() gives null.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select coalesce(sum(js_sl), 0) from jxc_kcjs")), 0);
    // This list fits on one page, so -1 does mean the goods is gone.
    EXPECT_EQ(rowOf(list->grid(), QStringLiteral("30000002")), -1);
}

// The last category's code "1000100100" contains "1001" from its fifth digit on. A filter that
// looked for the category's code anywhere would list its goods under "1001" too; the code has to
// match from the start.
TEST_F(GoodsListTest, ACategoryShowsItsOwnBranchOnly)
{
    const int a = category(goods::RootClassKey, QStringLiteral("甲")); // "1001"
    const int aChild = category(a, QStringLiteral("甲一"));            // "1001100"
    int other = category(2, QStringLiteral("乙"));                     // "1000100"
    other = category(other, QStringLiteral("乙一"));                   // "1000100100": holds "1001" inside
    goodsItem(QStringLiteral("30000001"), QStringLiteral("甲货"), a);
    goodsItem(QStringLiteral("40000001"), QStringLiteral("甲一货"), aChild);
    goodsItem(QStringLiteral("60000001"), QStringLiteral("乙一货"), other);
    auto list = openList();
    ASSERT_EQ(list->grid()->visibleRowCount(), 3);

    // The entry takes the category from the clicked row and must give the same branch, the
    // category and its child, as the click in the tree further down.
    ASSERT_TRUE(pickListPopup(list->grid()->view(), rowOf(list->grid(), QStringLiteral("30000001")),
                              QStringLiteral("显示该类别商品(V)")));
    EXPECT_EQ(list->grid()->visibleRowCount(), 2);
    EXPECT_EQ(rowOf(list->grid(), QStringLiteral("60000001")), -1);

    clickTreeNode(list->tree, a);
    EXPECT_EQ(list->grid()->visibleRowCount(), 2);
    clickTreeNode(list->tree, goods::RootClassKey);
    EXPECT_EQ(list->grid()->visibleRowCount(), 3);
}

TEST_F(GoodsListTest, TypingFiltersAtOnceAndAHeaderClickSortsInTheDatabase)
{
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("苹果"), a, 2);
    goodsItem(QStringLiteral("30000002"), QStringLiteral("香蕉"), a, 7);
    auto list = openList();
    EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_kc")).toDouble(), 9);

    // No waiting step follows: in this mode the rows and the stock footer, 9 before and 7 now,
    // must be right as soon as the text has been typed.
    ui::commitText(list->tkey, QStringLiteral("香"));
    EXPECT_EQ(list->grid()->visibleRowCount(), 1);
    EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_kc")).toDouble(), 7);
    list->tkey->clear();
    EXPECT_EQ(list->grid()->visibleRowCount(), 2);

    QHeaderView *header = list->grid()->view()->horizontalHeader();
    // The clicks below land five pixels inside the column, clear of its border, where a press
    // could start resizing instead of sorting.
    const int col = ui::columnOf(list->grid()->view(), QStringLiteral("g_kc"));
    for (int i = 0; i < 2; ++i) // ascending, then descending
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
    ui::settle();
    EXPECT_EQ(list->grid()->sortField(), QStringLiteral("g_kc"));
    // Stock 7 comes before stock 2. That is the reverse of the code order, so the result cannot
    // come from an unsorted list.
    EXPECT_EQ(list->grid()->model()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("30000002"));
    EXPECT_EQ(list->grid()->model()->rowAt(1).text(QStringLiteral("g_sn")), QStringLiteral("30000001"));
}

TEST_F(GoodsListTest, SearchingOnEnterWaitsForEnter)
{
    db().exec(QStringLiteral("update jxc_xtcs set cs_hcj = 1"));
    LoadSystemParams(db(), QDate::currentDate());
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("苹果"), a);
    goodsItem(QStringLiteral("30000002"), QStringLiteral("香蕉"), a);
    auto list = openList();
    EXPECT_EQ(list->lSearch->text(), QStringLiteral("输入商品相关信息,回车查询(F6)："));
    ui::commitText(list->tkey, QStringLiteral("香"));
    // Typing alone must leave the list as it was.
    EXPECT_EQ(list->grid()->visibleRowCount(), 2);
    ui::pressKey(list->tkey, Qt::Key_Return);
    EXPECT_EQ(list->grid()->visibleRowCount(), 1);
    // The model itself is down to one row, so Enter has read the list anew instead of merely
    // hiding rows.
    EXPECT_EQ(list->grid()->model()->rowCount(), 1);
}

TEST_F(GoodsListTest, AddingIsRefusedWithoutAWarehouseAndImportsWaitForTheirWindows)
{
    db().exec(QStringLiteral("delete from jxc_ckxx"));
    // Starts with no windows registered, whatever earlier code has entered there, so the import
    // buttons have nothing to open.
    WindowRegistry::clear();
    auto list = openList();
    EXPECT_TRUE(list->btnImport->isHidden());
    EXPECT_TRUE(list->btnOtherImport->isHidden());
    click(list.get(), QStringLiteral("增加"));
    // The refusal is a message and no dialog opens, so none was prepared for here.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请先添加仓库信息！"));
    // Registered, the imports show; the auxiliary-unit and location items stay hidden.
    registerMasterdataWindows();
    // The list is already open when the windows are registered; activating it makes it look again
    // and show what can now be opened.
    list->FormActivate();
    EXPECT_FALSE(list->btnImport->isHidden());
    EXPECT_TRUE(list->actImportDj->isVisible());
    EXPECT_FALSE(list->actImportDw->isVisible());
    EXPECT_FALSE(list->actImportHw->isVisible());
}

// Five entries of the right-click menu are tried in turn on goods 30000001. Their order matters:
// the price batch runs while the two goods are still in different categories, and only later is
// the first one moved into the second's category.
TEST_F(GoodsListTest, BatchDialogsChangeTheSelectedGoods)
{
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    const int b = category(goods::RootClassKey, QStringLiteral("乙"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("苹果"), a);
    goodsItem(QStringLiteral("40000001"), QStringLiteral("香蕉"), b);
    auto list = openList();
    QTableView *view = list->grid()->view();

    // Minimum stock 2.6 of the current goods, stored as a whole number.
    whenModal<TF_Spxxgl_Zdkc>([](TF_Spxxgl_Zdkc *d) {
        d->tsl->selectAll();
        QTest::keyClicks(d->tsl, QStringLiteral("2.6"));
        ui::pressKey(d, Qt::Key_F5);
    });
    ASSERT_TRUE(
        pickListPopup(view, rowOf(list->grid(), QStringLiteral("30000001")), QStringLiteral("修改最低库存(I)")));
    // 2.6 is rounded to 3, not cut to 2.
    EXPECT_EQ(one(QStringLiteral("select g_zdkc from jxc_goods where g_sn = '30000001'")), QStringLiteral("3"));

    // Retail price = sale price × 0.9 for the current goods' category only.
    whenModal<TF_Spxxgl_Pfj>([](TF_Spxxgl_Pfj *d) {
        d->tjgbl->selectAll();
        QTest::keyClicks(d->tjgbl, QStringLiteral("0.9"));
        ui::pressKey(d, Qt::Key_F5);
    });
    ASSERT_TRUE(
        pickListPopup(view, rowOf(list->grid(), QStringLiteral("30000001")), QStringLiteral("批量定义零售价(W)")));
    // The fixture's sale price of 3 times 0.9 is 2.7. The other goods, in the second category,
    // must keep its price.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_lsj from jxc_goods where g_sn = '30000001'")), 2.7);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select coalesce(g_lsj, 0) from jxc_goods where g_sn = '40000001'")),
                     0);

    // The short code swallows the apostrophe and is stored in upper case.
    whenModal<TF_Spxxgl_JmModi>([](TF_Spxxgl_JmModi *d) {
        d->tjm->selectAll();
        QTest::keyClicks(d->tjm, QStringLiteral("pg'x"));
        ui::pressKey(d, Qt::Key_F5);
    });
    ASSERT_TRUE(pickListPopup(view, rowOf(list->grid(), QStringLiteral("30000001")), QStringLiteral("修改简码(U)")));
    EXPECT_EQ(one(QStringLiteral("select g_jm from jxc_goods where g_sn = '30000001'")), QStringLiteral("PGX"));

    // The root is refused as a category; "乙" is taken.
    whenModal<TF_Spxxgl_Class>([b](TF_Spxxgl_Class *d) {
        // The first attempt leaves the dialog open, so the same function can check the message and
        // then try again with a real category.
        click(d, QStringLiteral("确定(F5)"));
        EXPECT_EQ(Messages::lastText(), QStringLiteral("请选择商品类别！"));
        clickTreeNode(d->tree, b);
        click(d, QStringLiteral("确定(F5)"));
    });
    ASSERT_TRUE(pickListPopup(view, rowOf(list->grid(), QStringLiteral("30000001")), QStringLiteral("修改类别(Q)")));
    // The goods carries the category's code and its number, and both must change.
    EXPECT_EQ(one(QStringLiteral("select gc_sn from jxc_goods where g_sn = '30000001'")), QStringLiteral("1002"));
    EXPECT_EQ(one(QStringLiteral("select gc_cid from jxc_goods where g_sn = '30000001'")), QString::number(b));

    // Disabling shows disabled goods; the built-in goods stays disabled through a batch toggle.
    ASSERT_TRUE(pickListPopup(view, rowOf(list->grid(), QStringLiteral("30000001")), QStringLiteral("禁用(S)")));
    // The box gets ticked by the action itself; otherwise the goods just disabled would drop out
    // of the list.
    EXPECT_TRUE(list->chkDisp->isChecked());
    EXPECT_EQ(one(QStringLiteral("select g_jy from jxc_goods where g_sn = '30000001'")), QStringLiteral("True"));
    // Called directly with the row's id. The built-in goods starts out disabled, so a toggle
    // without an exception for it would enable it.
    goods::toggleDisabled(
        db(), {db().scalar(QStringLiteral("select id from jxc_goods where g_sn = '00000000'")).toLongLong()});
    EXPECT_EQ(one(QStringLiteral("select g_jy from jxc_goods where g_sn = '00000000'")), QStringLiteral("True"));
}

TEST_F(GoodsListTest, PriceTagsCarryTheCompanyAndTheSelectedGoods)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // The reports are read from the application's home folder. QFile::copy does not overwrite and
    // fails if the target exists, so that folder must not hold these two files yet.
    for (const char *t : {"goodsprice.json", "spxxgl.json"})
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/")) + QLatin1String(t),
                                AppHome::path(QStringLiteral("report/")) + QLatin1String(t)));
    CompanyShortName = QStringLiteral("小店");
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("苹果"), a);
    goodsItem(QStringLiteral("30000002"), QStringLiteral("香蕉"), a);
    auto list = openList();
    // The second row is 香蕉, and the tags must carry this selected goods alone.
    ui::clickRow(list->grid()->view(), 1);
    report::Report tags;
    ASSERT_TRUE(list->preparePriceTags(tags));
    const QStringList texts = tags.prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("小店")));
    EXPECT_TRUE(texts.contains(QStringLiteral("香蕉")));
    EXPECT_FALSE(texts.contains(QStringLiteral("苹果")));
    report::Report goodsReport;
    ASSERT_TRUE(list->prepareGoodsReport(goodsReport));
    // Unlike the tags, this report covers the listed goods whether selected or not: 苹果 is in it
    // although the other row is selected.
    EXPECT_TRUE(goodsReport.prepare().texts().contains(QStringLiteral("苹果")));
}

TEST_F(GoodsListTest, TheModifyChecksRefuseATakenCodeAndACodeThatCannotNameAPicture)
{
    const int a = category(goods::RootClassKey, QStringLiteral("甲"));
    goodsItem(QStringLiteral("30000001"), QStringLiteral("苹果"), a);
    goodsItem(QStringLiteral("30000002"), QStringLiteral("香蕉"), a);
    // The id tells the check which row is being modified, so that a goods keeping its own code is
    // not taken for a duplicate.
    const qint64 id = db().scalar(QStringLiteral("select id from jxc_goods where g_sn = '30000002'")).toLongLong();
    // The other fields are filled in validly, so the code alone decides each result.
    goods::NewGoods g;
    g.className = QStringLiteral("甲");
    g.name = QStringLiteral("香蕉");
    g.unit = QStringLiteral("件");
    g.sn = QStringLiteral("30000001");
    EXPECT_EQ(goods::modifyRefusal(db(), id, g), QStringLiteral("商品编号已存在！"));
    g.sn = QStringLiteral("../x");
    EXPECT_EQ(goods::modifyRefusal(db(), id, g),
              QStringLiteral("商品编号不能含有“/”或“\\”，也不能是“.”或“..”，请重新输入！"));
    g.sn = QStringLiteral("30000002");
    // An empty text means there is no objection.
    EXPECT_EQ(goods::modifyRefusal(db(), id, g), QString());
}

// A list longer than a page: 900 goods in one category, each tenth disabled, stock i % 7.
class LongGoodsListTest : public GoodsListTest {
protected:
    // The number of rows to generate. Several codes expected below, such as 50000899, follow from
    // it.
    static constexpr int Goods = 900;
    void SetUp() override
    {
        // Comes first, because the rest of this method already works on the database.
        GoodsListTest::SetUp();
        const int a = category(goods::RootClassKey, QStringLiteral("甲"));
        const QString classSn = one(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {a});
        // One statement makes the rows, writing to jxc_goods alone. For i = 777 it gives code
        // 50000777, name 货0777 (10777 without its first digit), short code H777 and stock 777 % 7
        // = 0. The last row, i = 900, is disabled, so the last goods listed by default is
        // 50000899.
        db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                                 "insert into jxc_goods (g_sn, g_name, g_jm, g_kc, g_zhxs, g_jy, gc_cid, gc_sn, "
                                 "dw_name, gg_name, color_name, g_sptm) "
                                 "select '' || (50000000 + i), '货' || substr('' || (10000 + i), 2), 'H' || i, i % 7, 1, "
                                 "case when i % 10 = 0 then 1 else 0 end, ?, ?, '件', '', '', '' from n"),
                  {Goods, a, classSn});
        // 900 less the 90 disabled ones gives 810.
        enabled = count(QStringLiteral("select count(*) from jxc_goods where g_jy = 0 and g_sn <> '00000000'"));
        // The stock of all 900 adds up to 2698, of which 273 belongs to disabled goods, leaving
        // 2425.
        enabledStock = db().number(QStringLiteral("select sum(g_kc) from jxc_goods where g_jy = 0"));
    }
    int enabled = 0;
    double enabledStock = 0;
};

TEST_F(LongGoodsListTest, OpensOnItsFirstPageWithFootersOverEveryListedGoods)
{
    auto list = openList();
    KeyedGrid *grid = list->grid();
    EXPECT_EQ(grid->model()->rowCount(), KeyedListModel::PageRows);
    // One page of rows is loaded, yet the footer already gives the count of the whole list.
    EXPECT_EQ(grid->footerText(QStringLiteral("g_name")), QString::number(enabled));
    EXPECT_DOUBLE_EQ(grid->footerText(QStringLiteral("g_kc")).toDouble(), enabledStock);
    shot(list.get(), QStringLiteral("spxxgl-first-page.png"));
    // Scrolled to the end, the last goods is shown and only a few pages are kept.
    QTableView *view = grid->view();
    // Each round reads further rows by scrolling. The limit of ten keeps the test from looping
    // forever if the list stops growing.
    for (int i = 0; i < 10 && grid->model()->canFetchMore({}); ++i) {
        view->scrollToBottom();
        ui::settle();
    }
    EXPECT_EQ(grid->model()->rowCount(), enabled);
    EXPECT_EQ(grid->model()->rowAt(enabled - 1).text(QStringLiteral("g_sn")), QStringLiteral("50000899"));
    // rowCount() gives the length of the list, keptRowCount() the rows still held in memory: pages
    // scrolled past are let go again.
    EXPECT_LE(grid->model()->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);
    // Showing the disabled goods counts them too; the stock total still leaves them out.
    QTest::mouseClick(list->chkDisp, Qt::LeftButton);
    // The query has no condition, so the disabled goods and the built-in one are counted.
    EXPECT_EQ(grid->footerText(QStringLiteral("g_name")),
              QString::number(count(QStringLiteral("select count(*) from jxc_goods"))));
    EXPECT_DOUBLE_EQ(grid->footerText(QStringLiteral("g_kc")).toDouble(), enabledStock);
}

// The footers follow the first page from a worker's connection; a search typed while the
// whole list's figures are read drops them: only its own show, also once every read has ended.
TEST_F(LongGoodsListTest, TheFootersFollowFromAWorkerAndASearchTypedMeanwhileShowsOnlyItsOwn)
{
    // Not opened through openList, which would wait for the footers and so skip the stretch of
    // time examined here.
    auto list = std::make_unique<TF_Spxxgl>();
    KeyedGrid *grid = list->grid();
    // Attached before the window is shown, so the first signal cannot be missed.
    QSignalSpy counted(grid, &KeyedGrid::counted);
    list->show();
    EXPECT_EQ(grid->model()->rowCount(), KeyedListModel::PageRows);
    // The first page is there as soon as the window is shown, while the footers still have to come
    // from the worker.
    EXPECT_FALSE(grid->isCounted());
    ASSERT_TRUE(counted.wait(60000));
    EXPECT_EQ(grid->footerText(QStringLiteral("g_name")), QString::number(enabled));
    EXPECT_DOUBLE_EQ(grid->footerText(QStringLiteral("g_kc")).toDouble(), enabledStock);

    counted.clear();
    QTest::mouseClick(list->chkDisp, Qt::LeftButton); // every goods, counted anew
    // Makes sure the count of the longer list is still outstanding; without that the search would
    // interrupt nothing.
    ASSERT_FALSE(grid->isCounted());
    list->tkey->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("h899"));
    // Sent straight to the box, so the text arrives while that count is still open.
    QApplication::sendEvent(list->tkey, &typed);
    ASSERT_TRUE(counted.wait(60000));
    // "h899" finds the single short code H899, whose stock is 899 % 7 = 3.
    const QStringList searched{QStringLiteral("1"), QString::number(899 % 7)};
    const auto shown = [&] {
        return QStringList{grid->footerText(QStringLiteral("g_name")),
                           QString::number(grid->footerText(QStringLiteral("g_kc")).toDouble())};
    };
    EXPECT_EQ(shown(), searched);
    // Lets the overtaken read finish as well and then processes the queued events, so that a late
    // result would show up before the footers are compared again.
    BackgroundRead::waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), searched);
    // The spy was cleared before the box was ticked, so a single signal means the dropped read
    // announced nothing.
    EXPECT_EQ(counted.size(), 1);
}

// Closed while its footers are read, the window goes at once; the read hands nothing to it,
// and the window opened next shows its footers as before.
TEST_F(LongGoodsListTest, ClosingWhileTheFootersAreReadEndsCleanly)
{
    // The window is closed and then destroyed at the end of each round, with its read not yet
    // delivered.
    for (int i = 0; i < 3; ++i) {
        auto list = std::make_unique<TF_Spxxgl>();
        list->show();
        ASSERT_FALSE(list->grid()->isCounted());
        list->close();
    }
    // Whatever the reads still post is processed here, when their windows no longer exist.
    BackgroundRead::waitForAll();
    QCoreApplication::processEvents();
    auto list = openList();
    EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_name")), QString::number(enabled));
}

// A typed search finds goods beyond the first page, whatever field holds the text, and the
// footers follow it; an empty box shows every goods again.
TEST_F(LongGoodsListTest, TypingSearchesEveryGoodsNotOnlyThePageShown)
{
    // Each of the three goods gets its mark in a different field: specification, colour and
    // barcode. Their codes put all three well beyond the first page.
    db().exec(QStringLiteral("update jxc_goods set gg_name = '750ML', g_kc = 4 where g_sn = '50000851'"));
    db().exec(QStringLiteral("update jxc_goods set color_name = '墨绿', g_kc = 6 where g_sn = '50000852'"));
    db().exec(QStringLiteral("update jxc_goods set g_sptm = '6901234567892' where g_sn = '50000853'"));
    struct Search {
        const char *text;
        QStringList codes;
    };
    // Covers a different case of letters ("750ml" for 750ML, "h899" for H899), a text from the
    // middle of the barcode, and a disabled goods, 890 being a multiple of ten, which must not be
    // found.
    const Search searches[] = {
        {"货0777", {QStringLiteral("50000777")}}, {"750ml", {QStringLiteral("50000851")}},
        {"墨绿", {QStringLiteral("50000852")}},   {"1234567", {QStringLiteral("50000853")}},
        {"h899", {QStringLiteral("50000899")}},   {"货0890", {}}, // disabled
    };
    auto list = openList();
    for (const Search &c : searches) {
        SCOPED_TRACE(c.text);
        // Emptied first, so that each text replaces the previous search instead of extending it.
        list->tkey->clear();
        ui::commitText(list->tkey, QString::fromUtf8(c.text));
        QStringList shown;
        for (int r = 0; r < list->grid()->model()->rowCount(); ++r)
            shown << list->grid()->model()->rowAt(r).text(QStringLiteral("g_sn"));
        EXPECT_EQ(shown, c.codes);
        EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_name")), QString::number(c.codes.size()));
        if (c.codes.size() == 1 && c.codes.first() == QLatin1String("50000852"))
            shot(list.get(), QStringLiteral("spxxgl-search.png"));
    }
    list->tkey->clear();
    EXPECT_EQ(list->grid()->footerText(QStringLiteral("g_name")), QString::number(enabled));
}

// A header click sorts the whole list, not the page read; the goods modified from a row
// scrolled to far down is current again after the list is read anew.
TEST_F(LongGoodsListTest, SortingAndModifyingReachBeyondTheFirstPage)
{
    // The other goods have a stock of at most 6, so this one must lead the descending order
    // although it lies far beyond the first page.
    db().exec(QStringLiteral("update jxc_goods set g_kc = 99 where g_sn = '50000888'"));
    auto list = openList();
    KeyedGrid *grid = list->grid();
    QHeaderView *header = grid->view()->horizontalHeader();
    const int col = ui::columnOf(grid->view(), QStringLiteral("g_kc"));
    for (int i = 0; i < 2; ++i) // ascending, then descending
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
    ui::settle();
    EXPECT_EQ(grid->model()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("50000888"));
    shot(list.get(), QStringLiteral("spxxgl-sorted.png"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
    ui::settle();
    // The third click brings back the order by code. Ascending stock would begin with a goods of
    // stock 0, such as 50000007, whereas 50000001 has 1.
    EXPECT_EQ(grid->model()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("50000001"));

    QTableView *view = grid->view();
    for (int i = 0; i < 10 && grid->model()->canFetchMore({}); ++i) {
        view->scrollToBottom();
        ui::settle();
    }
    ASSERT_FALSE(grid->model()->canFetchMore({}));
    const int row = rowOf(grid, QStringLiteral("50000851"));
    // Of the 850 goods before it 85 are disabled, so it should stand at row 765.
    ASSERT_GE(row, KeyedListModel::PageRows);
    // The row has to be in view for the click to hit it.
    view->scrollTo(grid->model()->index(row, 0));
    ui::clickRow(view, row);
    whenModal<TF_Spxxgl_Modi>([](TF_Spxxgl_Modi *d) {
        d->g_name->selectAll();
        ui::commitText(d->g_name, QStringLiteral("改名货"));
        ui::pressKey(d, Qt::Key_F5);
    });
    click(list.get(), QStringLiteral("修改"));
    ui::settle();
    EXPECT_EQ(one(QStringLiteral("select g_name from jxc_goods where g_sn = '50000851'")), QStringLiteral("改名货"));
    // Saving reads the list again, and the goods must be found anew even though its row is not on
    // the first page.
    EXPECT_EQ(grid->current().text(QStringLiteral("g_sn")), QStringLiteral("50000851"));
    EXPECT_EQ(grid->current().text(QStringLiteral("g_name")), QStringLiteral("改名货"));
}

// A goods added, or given a new code, that lands beyond the first page is shown and current
// at once, as is the last goods on Ctrl+End.
TEST_F(LongGoodsListTest, AGoodsAddedOrRecodedBeyondTheFirstPageIsShownAndCurrent)
{
    // The category made by the fixture, needed for the choice in the dialog's tree.
    const int a = int(db().number(QStringLiteral("select gc_key from jxc_goodsclass where gc_name = '甲'")));
    auto list = openList();
    KeyedGrid *grid = list->grid();
    // Ctrl+End goes to the last goods of the list, not of the page read.
    ui::pressKey(grid->view(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->current().text(QStringLiteral("g_sn")), QStringLiteral("50000899"));
    EXPECT_EQ(grid->view()->currentIndex().row(), enabled - 1);
    QString currentWhileOpen;
    whenModal<TF_Spxxgl_Add>([&](TF_Spxxgl_Add *d) {
        QTest::mouseClick(d->btnClass, Qt::LeftButton);
        clickTreeNode(d->tree, a);
        click(d, QStringLiteral("确认"));
        // Selecting first replaces any code the box already holds.
        d->g_sn->selectAll();
        QTest::keyClicks(d->g_sn, QStringLiteral("59999999"));
        ui::commitText(d->g_name, QStringLiteral("新货"));
        d->ComDw->setCurrentIndex(d->ComDw->findText(QStringLiteral("件")));
        ui::pressKey(d, Qt::Key_F5);
        // The list behind the dialog, which stays open for the next goods, shows it already.
        currentWhileOpen = grid->current().text(QStringLiteral("g_sn"));
        d->reject();
    });
    click(list.get(), QStringLiteral("增加"));
    ui::settle();
    ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn = '59999999'")), 1);
    EXPECT_EQ(currentWhileOpen, QStringLiteral("59999999"));
    EXPECT_EQ(grid->current().text(QStringLiteral("g_sn")), QStringLiteral("59999999"));
    // With the added goods 811 are listed. Its code is the highest, so its index is 810.
    EXPECT_EQ(grid->view()->currentIndex().row(), enabled);
    // The row that was current before must not stay selected beside the new one.
    EXPECT_EQ(grid->selectedRows().size(), 1);
    shot(list.get(), QStringLiteral("spxxgl-added.png"));
    // The rows between the first page and its own are read as the operator scrolls up to them.
    EXPECT_EQ(grid->model()->rowAt(enabled - 1).text(QStringLiteral("g_sn")), QStringLiteral("50000899"));
    // Up to code 50000444 there are 44 disabled goods, leaving 400 listed ones on the first page;
    // the next listed code is therefore 50000445.
    EXPECT_EQ(grid->model()->rowAt(KeyedListModel::PageRows).text(QStringLiteral("g_sn")), QStringLiteral("50000445"));

    // The first goods takes a code after every other: current again in its new place.
    grid->view()->scrollToTop();
    ui::clickRow(grid->view(), 0);
    // Fatal, because the new code below is meant for exactly this goods.
    ASSERT_EQ(grid->current().text(QStringLiteral("g_sn")), QStringLiteral("50000001"));
    whenModal<TF_Spxxgl_Modi>([](TF_Spxxgl_Modi *d) {
        d->g_sn->selectAll();
        QTest::keyClicks(d->g_sn, QStringLiteral("60000001"));
        click(d, QStringLiteral("保存(F5)"));
    });
    click(list.get(), QStringLiteral("修改"));
    ui::settle();
    EXPECT_EQ(grid->current().text(QStringLiteral("g_sn")), QStringLiteral("60000001"));
    // The number of goods is unchanged and 60000001 sorts after 59999999, so the goods moves from
    // the first row to the last, again index 810.
    EXPECT_EQ(grid->view()->currentIndex().row(), enabled);
}

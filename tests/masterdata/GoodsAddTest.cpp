// The category tree and the add-goods dialog driven as an operator would, on a fresh database.
#include "MasterdataFixture.h"
#include "UiDriver.h"

#include "frame/MasterHandOff.h"
#include "masterdata/MasterdataModules.h"

#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsData.h"
#include "masterdata/TF_Ckgl.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "common/Ledger.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// Adds a second warehouse through its dialog and returns its code.
QString addWarehouse(const QString &name)
{
    // The dialog is never shown, so FormActivate is called by hand to prepare it. The save is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    // Callers compare or reuse the returned code, 100002 for the first warehouse added.
    TF_Ckgl_Add dialog;
    dialog.FormActivate();
    dialog.tname->setText(name);
    dialog.tickOperators({QStringLiteral("admin")});
    EXPECT_TRUE(dialog.btnOKClick());
    return MainDb().text(QStringLiteral("select ck_sn from jxc_ckxx where ck_name = ?"), {name});
}

// Fills the fields a save needs apart from category and code, which must already be set. The price
// given becomes the cost of the opening stock. findText returns -1 for an unknown unit or
// warehouse, which would leave that box without a choice.
void fillGoods(TF_Spxxgl_Add &w, const QString &name, const QString &price, const QString &qty,
               const QString &warehouse)
{
    w.g_name->setText(name);
    w.ComDw->setCurrentIndex(w.ComDw->findText(QStringLiteral("件")));
    w.g_jj->setText(price);
    w.g_sj->setText(QStringLiteral("20"));
    w.g_kc->setText(qty);
    w.comCk->setCurrentIndex(w.comCk->findText(warehouse));
}

} // namespace

class GoodsAddTest : public MasterdataTest {};

// A category has two identities: the key, a plain running number, and the code, which spells out
// its place in the tree. A child's code begins with that of its parent.
TEST_F(GoodsAddTest, CategoriesGetPathCodesAndTheirOwnKeys)
{
    CategoryTree tree;
    tree.reload();
    ASSERT_TRUE(tree.selectKey(goods::RootClassKey));
    tree.createCategory();
    // 默认类别 has key 2 and code 1000, so the next category below the root gets key 3 and the next
    // code on the same level, 1001.
    EXPECT_EQ(tree.currentKey(), 3);
    EXPECT_EQ(tree.currentSn(), QStringLiteral("1001"));
    EXPECT_EQ(tree.currentName(), QStringLiteral("新类别"));
    // Finishing the rename stores the name and derives the short code from it, 饮料 to YL.
    tree.finishRename(3, QStringLiteral("饮料"));
    EXPECT_EQ(db().text(QStringLiteral("select gc_jm from jxc_goodsclass where gc_key = 3")), QStringLiteral("YL"));

    ASSERT_TRUE(tree.selectKey(2)); // 默认类别 "1000"
    tree.createCategory();
    // A child's code is the parent's with three digits added: 1000 and 100 give 1000100. The key
    // does not restart below a parent and simply goes on to 4.
    EXPECT_EQ(tree.currentSn(), QStringLiteral("1000100"));
    EXPECT_EQ(db().text(QStringLiteral("select gc_cid from jxc_goodsclass where gc_key = 4")), QStringLiteral("4"));

    // The root and a branch holding the discount goods are refused.
    ASSERT_TRUE(tree.selectKey(goods::RootClassKey));
    tree.deleteCurrent();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该类别下有商品信息，不能删除！"));
    // Category 4 was created above and holds no goods, so here the deletion goes through.
    ASSERT_TRUE(tree.selectKey(4));
    tree.deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key = 4")), 0);
}

// The tree read again shows what the books hold, whether it builds its nodes anew or keeps
// them: a name typed over in place and not stored comes back, a name changed elsewhere shows,
// and only the current node is drawn bold as it moves.
TEST_F(GoodsAddTest, TheTreeReadAgainShowsTheStoredNamesAndOnlyTheCurrentNodeBold)
{
    CategoryTree tree;
    tree.reload();
    ASSERT_TRUE(tree.selectKey(2));
    const QString stored = tree.currentName();
    // Walks all nodes, nested ones included, and returns the names of the bold ones. Comparing
    // that with a list of one name checks two things at once: which node is bold, and that no
    // other one is.
    const auto boldNodes = [&] {
        QStringList names;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->font(0).bold())
                names << (*it)->text(0);
        return names;
    };
    EXPECT_EQ(boldNodes(), QStringList{stored});

    tree.currentItem()->setText(0, QStringLiteral("手改的名字")); // typed in place, never stored
    tree.reload();
    // The current node is found again by its key, so it survives even though its text had been
    // changed.
    EXPECT_EQ(tree.currentKey(), 2);
    EXPECT_EQ(tree.currentName(), stored);
    EXPECT_EQ(boldNodes(), QStringList{stored});

    tree.reload(); // nothing changed
    EXPECT_EQ(tree.currentName(), stored);
    // The change goes straight to the database behind the tree's back, so just reading again can
    // bring it in.
    db().exec(QStringLiteral("update jxc_goodsclass set gc_name = ? where gc_key = 2"), {QStringLiteral("别处改名")});
    tree.reload();
    EXPECT_EQ(tree.currentName(), QStringLiteral("别处改名"));

    // Moving the selection has to take the bold from the node that had it as well as set it on the
    // new one. A reload afterwards must keep both the selection and the bold.
    ASSERT_TRUE(tree.selectKey(goods::RootClassKey));
    EXPECT_EQ(boldNodes(), QStringList{tree.currentName()});
    tree.reload();
    EXPECT_EQ(tree.currentKey(), goods::RootClassKey);
    EXPECT_EQ(boldNodes(), QStringList{tree.currentName()});
}

// The seed uses keys up to 2, so the 17 categories made here take 3 to 19. The next would be 20, a
// multiple of ten, and the number is passed over without leaving a row behind.
TEST_F(GoodsAddTest, KeysThatAreMultiplesOfTenAreSkipped)
{
    for (int i = 0; i < 17; ++i) // keys 3 .. 19
        ASSERT_TRUE(goods::createCategory(db(), goods::RootClassKey).ok);
    const auto next = goods::createCategory(db(), goods::RootClassKey);
    EXPECT_EQ(next.key, 21);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_key = 20")), 0);
}

TEST_F(GoodsAddTest, NoSubcategoryBelowSixteenCharacters)
{
    // The code starts with 4 characters and each level adds 3, so four levels below give 4 + 4 × 3
    // = 16, the length at which a further child is refused. Each new key becomes the parent of the
    // next turn.
    int key = 2; // "1000"
    for (int depth = 0; depth < 4; ++depth) {
        const auto r = goods::createCategory(db(), key);
        ASSERT_TRUE(r.ok);
        key = r.key;
    }
    EXPECT_EQ(db().text(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key = ?"), {key}).size(), 16);
    // The refusal comes back in the result, with ok false and the message to show.
    const auto refused = goods::createCategory(db(), key);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, QStringLiteral("该类别层数已到底层，不能添加下级类别！"));
}

// Follows two goods from one dialog into every place the opening stock is written: the goods
// record, the stock row of the warehouse, the ledger and the month's totals. The four have to
// agree on quantity and value.
TEST_F(GoodsAddTest, TwoGoodsWithOpeningStockInTwoWarehouses)
{
    // The warehouse has to exist before the dialog is activated, because fillGoods picks it by
    // name from the dialog's list.
    const QString second = addWarehouse(QStringLiteral("二号仓库"));
    ASSERT_EQ(second, QStringLiteral("100002"));

    // FormFlag is a global that outlives the dialog, which is why it is emptied again at the end
    // of the test.
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.FormActivate();
    // A new top-level category, chosen in the panel.
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(goods::RootClassKey));
    w.tree->createCategory();
    w.tree->finishRename(w.tree->currentKey(), QStringLiteral("饮料"));
    w.tree->reload();
    // Takes the category the tree stands on, closes the panel and proposes a goods code. The code
    // begins with the category's key and not with its code: key 3 gives 30000001, while 1001 goes
    // into ChosenClassSn.
    w.chooseCategory();
    EXPECT_FALSE(w.isCategoryPanelShown());
    EXPECT_EQ(w.ChosenClassSn, QStringLiteral("1001"));
    EXPECT_EQ(w.g_sn->text(), QStringLiteral("30000001"));

    fillGoods(w, QStringLiteral("矿泉水"), QStringLiteral("12.5"), QStringLiteral("3"), QStringLiteral("主仓库"));
    ASSERT_TRUE(w.btnOKClick()) << Messages::lastText().toStdString();
    // The dialog stays open for the next item with the next code of the same category.
    EXPECT_EQ(w.g_sn->text(), QStringLiteral("30000002"));
    // The emptied name shows that the form was reset and that the second item starts fresh, while
    // the category is kept.
    EXPECT_EQ(w.g_name->text(), QString());
    fillGoods(w, QStringLiteral("果汁"), QStringLiteral("4"), QStringLiteral("10"), QStringLiteral("二号仓库"));
    ASSERT_TRUE(w.btnOKClick()) << Messages::lastText().toStdString();

    // The pattern picks the goods of category key 3 and so leaves out the seeded discount goods,
    // whose code is 00000000.
    const Rows goodsRows = db().query(QStringLiteral("select * from jxc_goods where g_sn like '3%' order by id"));
    ASSERT_EQ(goodsRows.size(), 2);
    EXPECT_EQ(goodsRows[0].text(QStringLiteral("g_name")), QStringLiteral("矿泉水"));
    EXPECT_EQ(goodsRows[0].text(QStringLiteral("g_jm")), QStringLiteral("KQS"));
    EXPECT_EQ(goodsRows[0].text(QStringLiteral("gc_sn")), QStringLiteral("1001"));
    EXPECT_EQ(goodsRows[0].num(QStringLiteral("g_kc")), 3);
    EXPECT_EQ(goodsRows[0].num(QStringLiteral("g_pjjj")), 12.5);
    // No supplier was chosen in the form; the seeded one is filled in by the save.
    EXPECT_EQ(goodsRows[0].text(QStringLiteral("ghs_sn")), QStringLiteral("100001"));
    EXPECT_EQ(goodsRows[1].text(QStringLiteral("g_sn")), QStringLiteral("30000002"));
    EXPECT_EQ(goodsRows[1].num(QStringLiteral("g_kc")), 10);

    const Rows stock = db().query(QStringLiteral("select * from jxc_kcsp where g_sn like '3%' order by g_sn"));
    // Two rows and not four: an item gets a stock row in the warehouse chosen for it, not in every
    // warehouse.
    ASSERT_EQ(stock.size(), 2);
    EXPECT_EQ(stock[0].text(QStringLiteral("ck_sn")), QStringLiteral("100001"));
    EXPECT_EQ(stock[0].num(QStringLiteral("kc_sl")), 3);
    EXPECT_EQ(stock[0].num(QStringLiteral("kc_zsl")), 3);
    EXPECT_EQ(stock[0].num(QStringLiteral("kc_cbj")), 12.5);
    EXPECT_EQ(stock[1].text(QStringLiteral("ck_sn")), second);
    EXPECT_EQ(stock[1].num(QStringLiteral("kc_sl")), 10);

    const Rows ledger = db().query(QStringLiteral("select * from jxc_goodslist where gl_flag = 'qc' order by id"));
    ASSERT_EQ(ledger.size(), 2);
    // The opening is dated 1 January five years before the current year. It is worked out from
    // today's date, since a fixed date would be wrong from the next year on.
    const QString opening = QStringLiteral("%1-01-01").arg(QDate::currentDate().year() - 5);
    EXPECT_EQ(ledger[0].text(QStringLiteral("gl_kdrq")), opening);
    EXPECT_EQ(ledger[0].text(QStringLiteral("g_sn")), QStringLiteral("30000001"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("ck_name")), QStringLiteral("主仓库"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("ghs_name")), QStringLiteral("期初建账"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("u_name")), QStringLiteral("默认员工"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("a_name")), QStringLiteral("admin"));
    // Value is quantity times price: 3 × 12.5 = 37.5 for the first item and 10 × 4 = 40 for the
    // second.
    EXPECT_EQ(ledger[0].num(QStringLiteral("gl_zje")), 37.5);
    EXPECT_EQ(ledger[0].num(QStringLiteral("gl_kc")), 3);
    EXPECT_EQ(ledger[1].text(QStringLiteral("ck_sn")), second);
    EXPECT_EQ(ledger[1].text(QStringLiteral("ck_name")), QStringLiteral("二号仓库"));
    EXPECT_EQ(ledger[1].num(QStringLiteral("gl_zje")), 40);

    // The month's stock totals of each warehouse carry its opening value.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    // The totals are read only after this call has brought them up to date. They belong to the
    // current month although the ledger rows are dated years earlier, so the opening has to be
    // carried forward.
    SettleStockSnapshots(db());
    EXPECT_EQ(db().number(QStringLiteral("select js_sl from jxc_kcjs where js_rq = ? and ck_sn = '100001'"), {month}),
              3);
    EXPECT_EQ(db().number(QStringLiteral("select js_zje from jxc_kcjs where js_rq = ? and ck_sn = ?"), {month, second}),
              40);
    FormFlag.clear();
}

// The name is held apart from the code because gtest accepts only plain characters in test names,
// which rules out codes such as "../x".
struct BadCodeCase {
    const char *code;
    const char *name;
};
class BadGoodsCodeTest : public MasterdataTest, public ::testing::WithParamInterface<BadCodeCase> {};

TEST_P(BadGoodsCodeTest, IsRefusedBeforeAnythingIsWritten)
{
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.FormActivate();
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    // Choosing the category fills in a proposed code, so the bad one has to be set afterwards.
    // fillGoods does not touch the code and makes the rest of the form complete, which leaves the
    // code as the one reason for a refusal.
    w.g_sn->setText(QString::fromUtf8(GetParam().code));
    fillGoods(w, QStringLiteral("坏编号"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("主仓库"));
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("商品编号不能含有“/”或“\\”，也不能是“.”或“..”，请重新输入！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods")), 1); // the discount goods only
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    FormFlag.clear();
}

// The cases cover both separators and the two names that stand for a folder itself and its parent.
// Either separator is refused wherever it occurs in the code, while the dots are refused as the
// whole code.
INSTANTIATE_TEST_SUITE_P(PathCodes, BadGoodsCodeTest,
                         ::testing::Values(BadCodeCase{"../x", "IntoTheParent"}, BadCodeCase{"a/b", "Slash"},
                                           BadCodeCase{"a\\b", "Backslash"}, BadCodeCase{"..", "Parent"},
                                           BadCodeCase{".", "Self"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Each step mends what the previous refusal complained about and leaves the next fault in place,
// so the sequence of messages shows the order of the checks: category, unit, duplicate code, and
// last the question about the price.
TEST_F(GoodsAddTest, SaveChecksRefuseInOrder)
{
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.FormActivate();
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("类别名称必须填写！"));
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    EXPECT_EQ(w.g_sn->text(), QStringLiteral("20000001"));
    w.g_name->setText(QStringLiteral("毛巾"));
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("商品单位必须填写！"));
    // 00000000 is the code of the seeded discount goods and therefore taken.
    w.g_sn->setText(QStringLiteral("00000000"));
    w.ComDw->setCurrentIndex(w.ComDw->findText(QStringLiteral("件")));
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_EQ(Messages::lastText(), QStringLiteral("商品编号已经存在，请重新输入！"));

    // An opening stock at price 0 asks first; No keeps everything as it is.
    w.g_sn->setText(QStringLiteral("20000001"));
    w.g_jj->setText(QStringLiteral("0"));
    w.g_kc->setText(QStringLiteral("5"));
    answerQuestions(false);
    EXPECT_FALSE(w.btnOKClick());
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("建立期初库存时，预设价格将作为商品成品价格。")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn = '20000001'")), 0);
    // The same form is saved again with Yes, with nothing re-entered. A ledger row must be written
    // even though the opening value is 5 × 0 = 0.
    answerQuestions(true);
    EXPECT_TRUE(w.btnOKClick());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where g_sn = '20000001'")), 1);
    FormFlag.clear();
}

TEST_F(GoodsAddTest, ForADocumentItHandsTheCodeBack)
{
    // The hand-off opens the dialog itself, so the windows have to be registered before it is
    // called.
    registerMasterdataWindows();
    bool shown = false;
    ui::onNextDialog([&shown](QDialog *d) {
        // If some other dialog turns up, it is closed at once. Otherwise the hand-off would go on
        // waiting for it; shown stays false then and the test fails at the end.
        auto *w = qobject_cast<TF_Spxxgl_Add *>(d);
        if (!w)
            return d->reject();
        shown = true;
        // A document that brings the goods in asks no opening stock.
        EXPECT_TRUE(w->g_kc->isHidden());
        w->btnClassClick();
        ASSERT_TRUE(w->tree->selectKey(2));
        w->chooseCategory();
        w->g_name->setText(QStringLiteral("牙刷"));
        w->ComDw->setCurrentIndex(w->ComDw->findText(QStringLiteral("件")));
        EXPECT_TRUE(w->btnOKClick());
    });
    // The call returns after the dialog has closed and gives the code of the new goods, by which
    // the document can refer to them. The stock table stays without a row for it, since no opening
    // stock was asked.
    EXPECT_EQ(handoff::addGoods(nullptr, false), QStringLiteral("20000001"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcsp where g_sn = '20000001'")), 0);
    ui::forgetDialogs();
    // The dialog object is still there after it has closed, so the test removes it by hand.
    delete F_Spxxgl_Add;
}

TEST_F(GoodsAddTest, BarcodeFromCategoryNumberAndCode)
{
    DoubleClickSelect = QStringLiteral("True");
    BarcodeMethod = QStringLiteral("1");
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.FormActivate();
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    // Method 1 puts the category's key in front of the goods code: 2 and 20000001 give 220000001.
    // Method 0 uses the goods code alone, and applyBarcodeRule works the barcode out again after
    // the setting has changed.
    EXPECT_EQ(w.g_sptm->text(), QStringLiteral("220000001"));
    BarcodeMethod = QStringLiteral("0");
    w.applyBarcodeRule();
    EXPECT_EQ(w.g_sptm->text(), QStringLiteral("20000001"));
    FormFlag.clear();
}

TEST_F(GoodsAddTest, ScreenshotOfTheDialog)
{
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    // The dialog is really shown here, unlike in the tests that only call FormActivate, because
    // the picture should have the laid-out form in it.
    w.show();
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    w.g_name->setText(QStringLiteral("矿泉水"));
    w.ComDw->setCurrentIndex(w.ComDw->findText(QStringLiteral("件")));
    w.g_jj->setText(QStringLiteral("1.20"));
    w.g_sj->setText(QStringLiteral("2.00"));
    w.g_kc->setText(QStringLiteral("24"));
    // Opens the warehouse row before the first picture. The second picture is taken with the
    // category panel open instead.
    w.showWarehousePanel();
    const QImage image = w.grab().toImage();
    EXPECT_FALSE(image.isNull());
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    image.save(buildPath(QStringLiteral("screenshots/goods_add.png")));
    w.btnClassClick();
    w.grab().toImage().save(buildPath(QStringLiteral("screenshots/goods_add_category.png")));
    w.hideCategoryPanel();
    FormFlag.clear();
}

// The first click into "期初库存" shows the warehouse row without moving a field: a second
// click where the field was still lands in it, and what is typed there is the opening stock.
TEST_F(GoodsAddTest, ClickingIntoTheOpeningStockMovesNoField)
{
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.show();
    ui::settle();
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    w.g_name->setText(QStringLiteral("矿泉水"));
    w.ComDw->setCurrentIndex(w.ComDw->findText(QStringLiteral("件")));
    w.g_jj->setText(QStringLiteral("1.5"));
    ui::settle();
    ASSERT_TRUE(w.RzPanel_Ck->isHidden());
    // The list reaches past the opening stock to the fields that follow it, which are the ones
    // that would be pushed along if the warehouse row took up new space.
    const QList<QWidget *> fields{w.g_sn, w.g_name, w.g_jj, w.g_kc, w.g_sccs, w.g_bz, w.tpic};
    QList<QRect> before;
    // Positions are taken relative to the dialog, so fields that sit in different panels can be
    // compared, and a panel that moves with its fields is noticed too.
    for (QWidget *f : fields)
        before << QRect(f->mapTo(&w, QPoint(0, 0)), f->size());
    // Remembered before the first click, because the second one has to go to where the field was
    // and not to where it may be by then.
    const QPoint at = w.g_kc->mapTo(&w, w.g_kc->rect().center());

    QTest::mouseClick(w.g_kc, Qt::LeftButton, Qt::NoModifier, w.g_kc->rect().center());
    ui::settle();
    EXPECT_FALSE(w.RzPanel_Ck->isHidden());
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(QRect(fields.at(i)->mapTo(&w, QPoint(0, 0)), fields.at(i)->size()), before.at(i))
            << fields.at(i)->objectName().toStdString() << " #" << i;

    // Looks up whatever now lies at the old spot and clicks that, as a mouse would. Clicking g_kc
    // directly would hit it even if it had moved away.
    QWidget *under = w.childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&w, at));
    ASSERT_EQ(w.focusWidget(), w.g_kc);
    // Selects what the field holds, so that the typed 12 replaces it.
    ui::pressKey(w.g_kc, Qt::Key_A, Qt::ControlModifier);
    ui::typeText(w.focusWidget(), QStringLiteral("12"));
    EXPECT_EQ(w.g_kc->text(), QStringLiteral("12"));
    ui::pressKey(&w, Qt::Key_F5);
    // The quantity has to arrive both in the goods record and in the stock row of the main
    // warehouse, 100001.
    EXPECT_EQ(db().number(QStringLiteral("select g_kc from jxc_goods where g_name = '矿泉水'")), 12);
    EXPECT_EQ(db().number(QStringLiteral("select k.kc_sl from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn "
                                         "where g.g_name = '矿泉水' and k.ck_sn = '100001'")),
              12);
    FormFlag.clear();
}

// Keyed entry: Enter moves from field to field in the order of the form, passing over what
// is hidden or disabled; reaching the opening stock brings its warehouse row along.
TEST_F(GoodsAddTest, EnterMovesFromFieldToField)
{
    const QString second = addWarehouse(QStringLiteral("二号仓库"));
    FormFlag = QStringLiteral("spxxgl");
    TF_Spxxgl_Add w;
    w.show();
    ui::settle();
    w.btnClassClick();
    ASSERT_TRUE(w.tree->selectKey(2));
    w.chooseCategory();
    // Each entry is the field expected after the next Enter. The walk starts on g_sn, which is
    // therefore not the first entry but the last: the final Enter leads round to the beginning.
    QList<QWidget *> order{w.g_sptm, w.g_name, w.comGgxh, w.ComDw, w.comColor, w.g_zdkc, w.g_jj, w.g_sj};
    if (!w.g_lsj->isHidden())
        order << w.g_lsj;
    if (w.comTcbl->isEnabled())
        order << w.comTcbl; // the commission value stays disabled while nothing is paid
    order << w.g_kc << w.comCk << w.g_sccs << w.g_bz << w.g_sn;
    // An editable combo box gives the focus to the line edit inside it, so a field also counts as
    // reached when one of its children has the focus. The field itself is compared separately,
    // because a widget is not its own ancestor.
    const auto holds = [&w](QWidget *field) {
        QWidget *f = w.focusWidget();
        return f == field || (f && field->isAncestorOf(f));
    };
    w.g_sn->setFocus();
    ASSERT_TRUE(holds(w.g_sn));
    // A turn fills the field that has the focus, presses Enter there and checks where the focus
    // went. Name, quantity and warehouse are entered on the way; the other fields are passed as
    // they are.
    for (QWidget *next : order) {
        if (holds(w.g_name))
            ui::commitText(w.focusWidget(), QStringLiteral("果汁"));
        if (holds(w.g_kc))
            ui::typeText(w.focusWidget(), QStringLiteral("5"));
        if (holds(w.comCk))
            w.comCk->setCurrentIndex(w.comCk->findText(QStringLiteral("二号仓库")));
        ui::pressKey(w.focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(holds(next)) << "after the field before #" << order.indexOf(next);
        if (next == w.comCk)
            EXPECT_FALSE(w.RzPanel_Ck->isHidden());
    }
    // Unit and price were passed over during the walk. The save refuses goods without a unit, and
    // a price of 0 with opening stock would raise a question, so both are set before F5.
    w.ComDw->setCurrentIndex(w.ComDw->findText(QStringLiteral("件")));
    w.g_jj->setText(QStringLiteral("2"));
    ui::pressKey(&w, Qt::Key_F5);
    EXPECT_EQ(db().number(QStringLiteral("select g_kc from jxc_goods where g_name = '果汁'")), 5);
    // The quantity must be in the warehouse picked during the walk, which shows that the choice
    // survived the Enter that left the box.
    EXPECT_EQ(db().number(QStringLiteral("select kc_sl from jxc_kcsp where ck_sn = ?"), {second}), 5);
    FormFlag.clear();
}

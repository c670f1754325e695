// The member-card settings window: levels and discount rules kept through its dialogs.
#include "TestSupport.h"
#include "WhenShown.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "members/MemberLevels.h"
#include "members/TF_Hyfl_Add.h"
#include "members/TF_Hyksz.h"
#include "UiDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Returns the nth visible button with exactly this text, counting from 0 in findChildren order, or
// nullptr when there are fewer. The window shows 增加 twice: index 0 opens the level dialog and
// index 1 the rule dialog.
QPushButton *button(QWidget *w, const QString &text, int nth = 0)
{
    int seen = 0;
    // The counter is last in the condition, so a hidden button or one with another text doesn't
    // use up an index.
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(w) && seen++ == nth)
            return b;
    return nullptr;
}

class HykszTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        window = std::make_unique<TF_Hyksz>();
        window->show();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down, so its destructor still runs
        // with the fixture in place.
        window.reset();
        DbTest::TearDown();
    }
    std::unique_ptr<TF_Hyksz> window;
};

TEST_F(HykszTest, AddsALevelThroughItsDialogAndRefusesToDeleteOneInUse)
{
    // The handler has to be registered before the click below, because that click opens the dialog
    // it drives.
    whenShown<TF_Hyfl_Add>([](TF_Hyfl_Add *d) {
        ui::commitText(d->tname, QStringLiteral("金卡,VIP"));
        d->tzk->selectAll();
        ui::typeText(d->tzk, QStringLiteral("0.85"));
        ui::pressKey(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(window.get(), QStringLiteral("增加")), Qt::LeftButton);
    // Two levels exist beforehand, so the added one makes three and takes row 2 with the code
    // 100003.
    ASSERT_EQ(window->levelGrid()->visibleRowCount(), 3);
    const auto level = db().one(QStringLiteral("select * from jxc_hyfl where hl_sn = '100003'"));
    ASSERT_TRUE(level);
    // The comma was typed as ASCII, but the stored name holds the full-width one.
    EXPECT_EQ(level->text(QStringLiteral("hl_name")), QStringLiteral("金卡，VIP"));
    EXPECT_DOUBLE_EQ(level->num(QStringLiteral("hl_zk")), 0.85);
    EXPECT_TRUE(level->yes(QStringLiteral("hl_pfsp")));

    // A member row pointing at level 100003 is what makes the first deletion below fail.
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100003")}});
    ui::clickRow(window->levelGrid()->view(), 2);
    QTest::mouseClick(button(window.get(), QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该等级已存在会员信息，不能删除！"));
    // Row 0 is a built-in level, which refuses both deletion and editing, each with its own
    // message.
    ui::clickRow(window->levelGrid()->view(), 0);
    QTest::mouseClick(button(window.get(), QStringLiteral("删除")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该会员等级是系统默认，不能删除！"));
    QTest::mouseClick(button(window.get(), QStringLiteral("修改")), Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该会员等级是系统默认，不能修改！"));
    // Still the two initial levels plus the added one: neither refusal removed a row.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyfl")), 3);
}

TEST_F(HykszTest, RulesStoreTheirDescriptionAndASecondTopUpGiftRuleCannotBeSaved)
{
    whenShown<TF_Hyyh_Add>([](TF_Hyyh_Add *d) {
        ui::commitText(d->tname, QStringLiteral("消费返现"));
        d->comZl->setCurrentIndex(levels::SpendToCash);
        d->tyh2->selectAll();
        ui::typeText(d->tyh2, QStringLiteral("100"));
        d->tyh3->selectAll();
        ui::typeText(d->tyh3, QStringLiteral("5"));
        ui::pressKey(d, Qt::Key_F5);
    });
    QTest::mouseClick(button(window.get(), QStringLiteral("增加"), 1), Qt::LeftButton);
    // The note is generated from the fields: tyh2 supplies the 100 to be spent and tyh3 the 5 paid
    // back.
    EXPECT_EQ(db().text(QStringLiteral("select hh_note from jxc_hyyh where hh_name = '消费返现'")),
              QStringLiteral("累计消费 100 元，转换现金 5 元"));

    // This puts a top-up gift rule in place before the dialog opens, so the one chosen there would
    // be the second.
    levels::saveRule(db(), 0, {.name = QStringLiteral("充值送"), .kind = levels::TopupGift});
    whenShown<TF_Hyyh_Add>([](TF_Hyyh_Add *d) {
        ui::commitText(d->tname, QStringLiteral("再送"));
        d->comZl->setCurrentIndex(levels::TopupGift);
        // The warning already appears when the kind is selected. F5 then leaves the dialog open,
        // so Escape is needed to close it.
        EXPECT_EQ(Messages::lastText(), QStringLiteral("充值赠送只能增加一次！"));
        ui::pressKey(d, Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        ui::pressKey(d, Qt::Key_Escape);
    });
    QTest::mouseClick(button(window.get(), QStringLiteral("增加"), 1), Qt::LeftButton);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyyh where hh_zl = 2")), 1);
}

struct NoteCase {
    const char *name;
    levels::RuleInput in;
    const char *note;
};
class RuleNoteTest : public ::testing::TestWithParam<NoteCase> {};
TEST_P(RuleNoteTest, NumbersInTheirShortestForm)
{
    // The expected notes are UTF-8 literals, hence fromUtf8.
    EXPECT_EQ(levels::ruleNote(GetParam().in), QString::fromUtf8(GetParam().note));
}
// Whole numbers lose their decimals (100 gives "100") while 1.5 and 0.5 keep one. The lambda
// supplies the test name suffixes, which must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleNoteTest,
    ::testing::Values(NoteCase{"Deposit", {.kind = levels::DepositBonus, .factor = 1.5}, "实际款=所付存款*1.5"},
                      NoteCase{"SpendToCash",
                               {.kind = levels::SpendToCash, .step = 100, .cash = 0.5},
                               "累计消费 100 元，转换现金 0.5 元"},
                      NoteCase{"TopupGift", {.kind = levels::TopupGift}, "充值赠送金额"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Saving the edit of a member: the checks in order and what the save keeps.
#include "TestSupport.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/Password.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "members/MemberEdit.h"
#include "members/TF_Hygl_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Checks the edit of an existing member, first through the memberedit functions and then through
// the dialog that uses the same rules. SetUp stores member 200001 with values that an edit could
// wrongly overwrite, edited() supplies an input that passes the checks, and stored() reads the row
// back after a save. The parameterised cases bend that input to prove the order of the checks and
// that a refused save writes nothing.
class MemberEditTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the parameters and rows below need db().
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Points balance 0 after gifts, total points 50; a stored password.
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("8001")},
                                                 {QStringLiteral("hy_name"), QStringLiteral("李雷")},
                                                 {QStringLiteral("hy_status"), 1},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("hy_mm"), Password::hash(QStringLiteral("old"))},
                                                 {QStringLiteral("hy_jf"), 0},
                                                 {QStringLiteral("hy_zjf"), 50},
                                                 {QStringLiteral("hy_zhje"), 80},
                                                 {QStringLiteral("hy_fsn"), QStringLiteral("200002")},
                                                 {QStringLiteral("hy_qx"), 1},
                                                 {QStringLiteral("hy_dqrq"), QStringLiteral("2030-01-01")},
                                                 {QStringLiteral("hy_sj"), 0}});
        // This member serves twice: its card 8002 is the taken number in the duplicate check, and
        // it is the referrer whose name the dialog shows.
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200002")},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("8002")},
                                                 {QStringLiteral("hy_name"), QStringLiteral("韩梅梅")}});
    }
    void TearDown() override
    {
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // Password, confirmation, expiry and referrer are left unset on purpose; the tests rely on
    // that to see what a save keeps and what it clears.
    enrolment::MemberInput edited()
    {
        enrolment::MemberInput in;
        in.card = QStringLiteral("8001");
        // The blanks around the name are there to show that saving trims it.
        in.name = QStringLiteral(" 李雷雷 ");
        in.ruleSn = QStringLiteral("100001");
        // Differs from the seeded level 100002, so a manual level change can be seen in the row.
        in.levelSn = QStringLiteral("100001");
        in.autoLevel = false;
        in.storedValue = 80;
        in.birthday = QDate(1990, 5, 3);
        in.joinDate = QDate(2020, 1, 2);
        in.mobile = QStringLiteral("13900000001");
        return in;
    }
    // Queries again on each call, so a Row taken before a save does not show the new values.
    // Member 200001 must exist, as the result is dereferenced unchecked.
    Row stored() { return *db().one(QStringLiteral("select * from jxc_hyxx where hy_sn = '200001'")); }
};

// One row of the table below. The texts are UTF-8 literals, hence fromUtf8() in the test, and name
// becomes part of the test name, so it must be unique and made of letters, digits or underscores.
struct CheckCase {
    const char *name;
    const char *card, *password, *confirm, *memberName;
    double storedValue;
    const char *message;
};

class EditChecks : public MemberEditTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EditChecks, RefuseInOrderAndWriteNothing)
{
    const CheckCase &c = GetParam();
    auto in = edited();
    in.card = QString::fromUtf8(c.card);
    in.password = QString::fromUtf8(c.password);
    in.confirm = QString::fromUtf8(c.confirm);
    in.name = QString::fromUtf8(c.memberName);
    in.storedValue = c.storedValue;
    // A dump of the rows before and after shows that a refused save leaves no trace, not even a
    // log entry.
    const QStringList before = dumpRows(db());
    // The same input goes through both ways: refusal() returns the message, while save() throws.
    EXPECT_EQ(memberedit::refusal(db(), QStringLiteral("200001"), in), QString::fromUtf8(c.message));
    EXPECT_THROW(memberedit::save(db(), QStringLiteral("200001"), in), PostingRefused);
    EXPECT_EQ(dumpRows(db()), before);
}

// Most cases carry later faults too, so the message shows which check runs first. EmptyCardFirst
// also has differing passwords, no name and a negative value, yet only the card is reported.
// NegativeStoredValue uses the taken card 8002, which puts the duplicate check last. The blanks
// matter as well: " a " counts as equal to "a", and " 8002 " still matches card 8002.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditChecks,
    ::testing::Values(CheckCase{"EmptyCardFirst", " ", "a", "b", "", -1, "会员编号必须填写！"},
                      CheckCase{"PasswordsDiffer", "8001", "a", "b", "", -1, "两次密码输入不一致！"},
                      CheckCase{"EmptyName", "8001", "a", " a ", " ", -1, "会员名称必须填写！"},
                      CheckCase{"NegativeStoredValue", "8002", "", "", "李雷", -1, "储值金额不能为负数！"},
                      CheckCase{"CardOfAnotherMember", " 8002 ", "", "", "李雷", 0, "会员编号不能重复！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MemberEditTest, SaveKeepsPasswordPointsStoredValueAndReferrerAndClearsTheExpiry)
{
    auto in = edited();
    memberedit::save(db(), QStringLiteral("200001"), in);
    Row m = stored();
    EXPECT_EQ(m.text(QStringLiteral("hy_name")), QStringLiteral("李雷雷"));
    EXPECT_EQ(m.text(QStringLiteral("hl_sn")), QStringLiteral("100001"));
    // The seeded expiry was 2030-01-01. With hasExpiry unset the save writes null and not an empty
    // text, and the flag hy_qx goes to False with it.
    EXPECT_TRUE(m.isNull(QStringLiteral("hy_dqrq")));
    EXPECT_EQ(m.text(QStringLiteral("hy_qx")), QStringLiteral("False"));
    EXPECT_EQ(m.text(QStringLiteral("hy_sr")), QStringLiteral("1990-05-03"));
    // An empty password field means no change: the hash of "old" must still match.
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("old")));
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_jf")), 0);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zjf")), 50);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zhje")), 80);
    // The input names no referrer, yet the stored one survives.
    EXPECT_EQ(m.text(QStringLiteral("hy_fsn")), QStringLiteral("200002"));
    // Descending id puts the newest log entry first.
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc")),
              QStringLiteral("更新会员信息：8001"));

    // A typed password replaces the stored one; an expiry is kept as a date.
    in.password = in.confirm = QStringLiteral("new1");
    // The same input is saved a second time with only password and expiry changed, so differences
    // from the first save come from these fields.
    in.hasExpiry = true;
    in.expiry = QDate(2031, 6, 30);
    memberedit::save(db(), QStringLiteral("200001"), in);
    m = stored();
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("new1")));
    EXPECT_EQ(m.text(QStringLiteral("hy_dqrq")), QStringLiteral("2031-06-30"));
}

TEST_F(MemberEditTest, AutomaticLevelFollowsTheTotalPoints)
{
    auto in = edited();
    in.autoLevel = true; // the points balance 0 would demote to "100001"
    // With the automatic level on, the 100001 chosen in the input is ignored: the total of 50
    // points gives 100002.
    EXPECT_EQ(memberedit::levelToStore(db(), QStringLiteral("200001"), in), QStringLiteral("100002"));
    memberedit::save(db(), QStringLiteral("200001"), in);
    EXPECT_EQ(stored().text(QStringLiteral("hl_sn")), QStringLiteral("100002"));
    // The flag was seeded as 0, so True can only come from this save.
    EXPECT_EQ(stored().text(QStringLiteral("hy_sj")), QStringLiteral("True"));
}

TEST_F(MemberEditTest, EditDialogByKeysShowsTheMemberAndSaves)
{
    const qint64 id = db().number(QStringLiteral("select id from jxc_hyxx where hy_sn = '200001'"));
    // The dialog learns which member to edit from this global, which holds the table's id and not
    // hy_sn, so it is set before the dialog is built.
    EditFlag = QString::number(id);
    TF_Hygl_Modi dialog;
    whenShown<TF_Hygl_Modi>([](TF_Hygl_Modi *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("修改会员信息"));
        EXPECT_EQ(w->tbh->text(), QStringLiteral("8001"));
        // Card number and stored value are shown but cannot be typed over here.
        EXPECT_TRUE(w->tbh->isReadOnly());
        EXPECT_TRUE(w->tzhje->isReadOnly());
        EXPECT_EQ(w->tzhje->text(), QStringLiteral("80.00"));
        EXPECT_EQ(w->tjsr->text(), QStringLiteral("韩梅梅"));
        EXPECT_EQ(w->comDj->currentText(), QStringLiteral("初级会员"));
        EXPECT_TRUE(w->chkQx->isChecked());
        // The stored password is not shown, so an untouched field can stand for no change.
        EXPECT_TRUE(w->tpwd->text().isEmpty());
        // Ticking the automatic level checks the total points 50, not the balance 0.
        w->chkSj->setFocus();
        // The space key toggles the focused check box, as it does for an operator.
        QTest::keyClick(w->chkSj, Qt::Key_Space);
        EXPECT_TRUE(w->chkSj->isChecked());
        EXPECT_EQ(w->comDj->currentText(), QStringLiteral("初级会员"));
        // Ticking the box kept the level and raised no message, since the 50 total points fit the
        // level already shown.
        EXPECT_TRUE(Messages::history().isEmpty());
        w->tname->setFocus();
        QTest::keyClick(w->tname, Qt::Key_A, Qt::ControlModifier);
        ui::commitText(w->tname, QStringLiteral("李小雷"));
        w->chkQx->setFocus();
        // Unticks the expiry, which is why hy_dqrq is expected to be null after the save.
        QTest::keyClick(w->chkQx, Qt::Key_Space);
        ui::typeText(w->tpwd, QStringLiteral("1"));
        // Only the first password field is filled, so this F5 is refused. The dialog stays open
        // with its entries, and the second F5 further down succeeds once the confirmation matches.
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("两次密码输入不一致！"));
        ui::typeText(w->tpwd2, QStringLiteral("1"));
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        w->grab().save(buildPath(QStringLiteral("screens/member-edit.png")));
        ui::pressKey(w, Qt::Key_F5);
    });
    dialog.exec();
    // After a successful edit the flag carries the member's card number, where enrolment leaves
    // "ok".
    EXPECT_EQ(CallerFlag, QStringLiteral("8001"));
    const Row m = stored();
    EXPECT_EQ(m.text(QStringLiteral("hy_name")), QStringLiteral("李小雷"));
    EXPECT_TRUE(m.isNull(QStringLiteral("hy_dqrq")));
    // The level comes from the total points again: a balance of 0 would have given 100001.
    EXPECT_EQ(m.text(QStringLiteral("hl_sn")), QStringLiteral("100002"));
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zhje")), 80);
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("1")));
}

} // namespace

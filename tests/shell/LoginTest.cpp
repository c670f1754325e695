// The sign-in dialog driven as an operator would.
#include "ShellFixture.h"

#include "shell/OperatorPassword.h"
#include "shell/SchemaUpgrade.h"
#include "database/UpgradeSteps.h"
#include "shell/TF_Login.h"
#include "shell/TF_Skin.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Signs operators in through the real dialog on a new database and checks what that leaves behind:
// the session globals, the log, the stored password and the upgrade mark. SetUp() empties the
// globals and adds operators with a hashed password, with a clear one and disabled, beside the
// built-in admin with an empty one. typeIn() shows the dialog and fills it but presses nothing, so
// each test chooses its key or button. Tests that alter settings or the schema do so before the
// dialog is built.
class LoginTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // With the globals emptied, LoginOk and CurAdminName can only come from the dialog under
        // test.
        ClearSessionGlobals();
        addRole(QStringLiteral("200001"), {QStringLiteral("cggl:1")});
        // The comma is part of the password: "pw,1" and "pw1" have to stay different, which the
        // wrong-password test relies on.
        addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"),
                    OperatorPassword::hash(OperatorPassword::normalise(QStringLiteral("pw,1"))));
        addOperator(QStringLiteral("100003"), QStringLiteral("gone"), QStringLiteral("200001"), QString(), true);
        // Stored as plain text, unlike the clerk's hash, to stand for a password saved before
        // hashing.
        addOperator(QStringLiteral("100004"), QStringLiteral("legacy"), QStringLiteral("200001"),
                    QStringLiteral("old"));
    }

    // Shows the dialog (its activation fills the list), picks the operator and types.
    void typeIn(TF_Login &w, const QString &name, const QString &password)
    {
        w.show();
        // An operator who is not listed gives findText() -1, and that index leaves the box with no
        // selection.
        w.comAdmin->setCurrentIndex(w.comAdmin->findText(name));
        w.tpwd->setText(password);
    }
};

TEST_F(LoginTest, ListsEnabledOperatorsAndSignsInWithTheRightPassword)
{
    TF_Login w;
    // Blanks around the typed password do not count: this matches the hash of "pw,1".
    typeIn(w, QStringLiteral("clerk"), QStringLiteral("  pw,1 "));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QuillonStorlane管理系统 ---- 操作员登录"));
    QStringList listed;
    for (int i = 0; i < w.comAdmin->count(); ++i)
        listed << w.comAdmin->itemText(i);
    // The disabled operator is left out, and the order is checked along with the names.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("admin"), QStringLiteral("clerk"), QStringLiteral("legacy")}));
    // The operator number travels as item data; index 1 is the clerk in the list just checked.
    EXPECT_EQ(w.comAdmin->itemData(1).toString(), QStringLiteral("100002"));
    EXPECT_TRUE(w.lMsg->text().isEmpty());
    // The return value tells whether the dialog used the key. F5 already performs the sign-in, so
    // no button press follows.
    EXPECT_FALSE(w.FormKeyDown(Qt::Key_A));
    EXPECT_TRUE(w.FormKeyDown(Qt::Key_F5));

    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
    EXPECT_EQ(CurAdminName, QStringLiteral("clerk"));
    EXPECT_EQ(CurAdminSn, QStringLiteral("100002"));
    EXPECT_EQ(CurRoleSn, QStringLiteral("200001"));
    EXPECT_EQ(DbFileName, QStringLiteral("jxc.mdb"));
    EXPECT_FALSE(LocalIP.isEmpty());
    EXPECT_EQ(logRows(QStringLiteral("登录系统")), 1);
    EXPECT_EQ(CurAccountSetName, QStringLiteral("Storlane")); // the settings were loaded
    EXPECT_FALSE(w.btnOK->isEnabled());                       // a second press cannot sign in twice
    EXPECT_EQ(terminated, 0);
}

TEST_F(LoginTest, WrongPasswordKeepsTheDialogOpen)
{
    TF_Login w;
    typeIn(w, QStringLiteral("clerk"), QStringLiteral("pw1"));
    w.btnOKClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("用户密码不正确，请重新输入！"));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("系统提示"));
    EXPECT_TRUE(w.isVisible());
    // A refusal empties the field and leaves the button enabled, so the operator can type again at
    // once.
    EXPECT_TRUE(w.tpwd->text().isEmpty());
    EXPECT_TRUE(w.btnOK->isEnabled());
    EXPECT_NE(LoginOk, QStringLiteral("1"));
    EXPECT_TRUE(CurAdminName.isEmpty());
    EXPECT_EQ(logRows(QStringLiteral("登录系统")), 0);
    EXPECT_EQ(terminated, 0);
}

TEST_F(LoginTest, DisabledOperatorCannotSignIn)
{
    TF_Login w;
    w.show();
    EXPECT_EQ(w.comAdmin->findText(QStringLiteral("gone")), -1);
    // Disabled after the list was filled: refused all the same.
    db().exec(QStringLiteral("update jxc_admin set a_jyt=1 where a_name='clerk'"));
    // The list still offers the clerk and the password is right, so only a fresh look at the
    // database can refuse this sign-in.
    w.comAdmin->setCurrentIndex(w.comAdmin->findText(QStringLiteral("clerk")));
    w.tpwd->setText(QStringLiteral("pw,1"));
    w.btnOKClick();
    // The text is the same as for a wrong password; the dialog does not say that the operator is
    // disabled.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("用户密码不正确，请重新输入！"));
    EXPECT_NE(LoginOk, QStringLiteral("1"));
}

TEST_F(LoginTest, LegacyClearPasswordSignsInAndBecomesAHash)
{
    TF_Login w;
    typeIn(w, QStringLiteral("legacy"), QStringLiteral(" old "));
    w.btnOKClick();
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
    // Read back from the database: the same sign-in has replaced the clear text by a hash, and it
    // is a hash of "old" without the blanks typed around it.
    const QString stored = storedPassword(QStringLiteral("legacy"));
    EXPECT_TRUE(OperatorPassword::isHash(stored));
    EXPECT_TRUE(OperatorPassword::matches(stored, QStringLiteral("old")));
}

TEST_F(LoginTest, EmptyPasswordIsAnnouncedAndSignsInWithAnEmptyField)
{
    TF_Login w;
    typeIn(w, QStringLiteral("clerk"), QString());
    EXPECT_TRUE(w.lMsg->text().isEmpty());
    // The hint follows the selected operator: none for the clerk, who has a password, but shown
    // once admin is chosen.
    w.comAdmin->setCurrentIndex(w.comAdmin->findText(QStringLiteral("admin")));
    EXPECT_EQ(w.lMsg->text(), QStringLiteral("初始密码为空"));
    w.FormKeyDown(Qt::Key_Return);
    EXPECT_EQ(CurAdminName, QStringLiteral("admin"));
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
}

TEST_F(LoginTest, PointOfSaleSignInWritesNoLogRow)
{
    // Set before the dialog is built, since this flag decides whether the sign-in logs, loads the
    // settings and upgrades.
    ModeFlag = QStringLiteral("PosLogin");
    // An older database: the point-of-sale program never upgrades it.
    db().execScript(
        QStringLiteral("update jxc_xtcs set cs_employdate = '2023-03-01'; alter table jxc_goods drop column g_hyrdz"));
    TF_Login w;
    typeIn(w, QStringLiteral("clerk"), QStringLiteral("pw,1"));
    w.btnOKClick();
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
    EXPECT_EQ(logRows(QStringLiteral("登录系统")), 0);
    EXPECT_TRUE(CurAccountSetName.isEmpty()); // no settings load either
    // The old mark and the dropped column are both still as prepared; an upgrade would have
    // changed them.
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2023-03-01"));
    EXPECT_FALSE(db().columns(QStringLiteral("jxc_goods")).contains(QStringLiteral("g_hyrdz")));
}

TEST_F(LoginTest, TheSignInsUpgradeLeavesANewDatabaseAsItWas)
{
    // Rows and schema are both recorded, because an upgrade step could rewrite data without
    // touching a table's shape, or the reverse.
    const QStringList rows = dumpRows(db());
    const QStringList schema = dumpSchema(db());
    RunSchemaUpgrade();
    EXPECT_EQ(dumpRows(db()), rows);
    EXPECT_EQ(dumpSchema(db()), schema);
}

TEST_F(LoginTest, AFailingUpgradeStepStopsTheSignInAndKeepsItsMark)
{
    // Each engine needs its own way to make a step fail. The constraint compares text:
    // '2023-03-01' sorts before '2027', so it can be added to the existing row, while the mark the
    // upgrade wants to write is refused.
    if (db().engine() == DatabaseEngine::Postgres) {
        // The older steps are the embedded engine's; on a server the pass that moves the mark
        // up to the server's first one fails here.
        db().execScript(QStringLiteral("update jxc_xtcs set cs_employdate = '2023-03-01'; alter table jxc_xtcs add "
                                       "constraint refuse check (cs_employdate < '2027')"));
        TF_Login w;
        typeIn(w, QStringLiteral("clerk"), QStringLiteral("pw,1"));
        EXPECT_THROW(w.btnOKClick(), DatabaseError);
        EXPECT_NE(LoginOk, QStringLiteral("1"));
        EXPECT_TRUE(w.btnOK->isEnabled());
        EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2023-03-01"));
        db().execScript(QStringLiteral("alter table jxc_xtcs drop constraint refuse"));
        // The same dialog is pressed again without retyping, so the typed password has to survive
        // the exception.
        w.btnOKClick();
        EXPECT_EQ(LoginOk, QStringLiteral("1"));
        EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), upgrade::currentMark());
        return;
    }
    // The trigger blocks every update of a goods row. Steps that leave those rows alone still
    // succeed, and the one that brings back g_hyrdz is stopped.
    db().execScript(QStringLiteral(
        "update jxc_xtcs set cs_employdate = '2023-03-01'; alter table jxc_goods drop column g_hyrdz;"
        "create trigger refuse before update on jxc_goods begin select raise(abort, 'goods are locked'); end;"));
    TF_Login w;
    typeIn(w, QStringLiteral("clerk"), QStringLiteral("pw,1"));
    // The error goes on to the program-wide handler, which shows it.
    EXPECT_THROW(w.btnOKClick(), DatabaseError);
    EXPECT_NE(LoginOk, QStringLiteral("1"));
    EXPECT_TRUE(w.btnOK->isEnabled()); // the operator may try again
    EXPECT_EQ(w.result(), 0);
    // The mark has moved from 2023-03-01 to 2023-04-27: finished steps stay finished, while the
    // failed one leaves neither its mark nor its column.
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2023-04-27"));
    EXPECT_FALSE(db().columns(QStringLiteral("jxc_goods")).contains(QStringLiteral("g_hyrdz")));

    db().execScript(QStringLiteral("drop trigger refuse"));
    // With the trigger gone the second press carries on from the stored mark and reaches the
    // current one.
    w.btnOKClick();
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), upgrade::currentMark());
    EXPECT_TRUE(db().columns(QStringLiteral("jxc_goods")).contains(QStringLiteral("g_hyrdz")));
}

TEST_F(LoginTest, CancelEndsTheProgramExceptDuringAnOperatorChange)
{
    {
        TF_Login w;
        w.show();
        w.FormKeyDown(Qt::Key_Escape);
        EXPECT_EQ(terminated, 1);
    }
    signInAs(QStringLiteral("admin"));
    // With this value in EditFlag and somebody signed in, the dialog serves an operator change,
    // and cancelling keeps the session instead of ending the program.
    EditFlag = QStringLiteral("hb");
    {
        TF_Login w;
        w.show();
        w.btnCancelClick();
        EXPECT_EQ(terminated, 1); // the previous operator stays
        EXPECT_EQ(LoginOk, QStringLiteral("1"));
        EXPECT_EQ(CurAdminName, QStringLiteral("admin"));
    }
    {
        TF_Login w;
        w.show();
        w.close(); // the title-bar button
        // Closing by the title bar ends the program here, although the cancel button just before
        // did not.
        EXPECT_EQ(terminated, 2);
    }
}

TEST_F(LoginTest, SignInAppliesTheOperatorsSkin)
{
    F_Skin = new TF_Skin;
    // The skin belongs to the operator by name, so it can only be applied once the sign-in has
    // settled who that is.
    db().insert(QStringLiteral("jxc_skin"), {{QStringLiteral("skin_name"), QStringLiteral("Pumpkin")},
                                             {QStringLiteral("a_name"), QStringLiteral("clerk")}});
    TF_Login w;
    typeIn(w, QStringLiteral("clerk"), QStringLiteral("pw,1"));
    w.btnOKClick();
    EXPECT_EQ(CurrentSkinName(), QStringLiteral("Pumpkin"));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Skin \"Pumpkin\"")));
}

TEST_F(LoginTest, OpensInTheConfiguredFontSizeBeforeAnyLoad)
{
    // Written to the database without LoadSystemParams() afterwards, so the size must come from
    // the stored setting: 6 leads to 14 points.
    db().exec(QStringLiteral("update jxc_xtcs set cs_cs031 = 6"));
    TF_Login w;
    w.show();
    EXPECT_EQ(w.font().pointSize(), 14);
}

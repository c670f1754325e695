// Screen lock, password change, skins, notice, layout hint and about box.
#include "ShellFixture.h"

#include "database/EditionParams.h"
#include "shell/OperatorPassword.h"
#include "shell/TF_About.h"
#include "shell/TF_GridMsg.h"
#include "shell/TF_Login.h"
#include "shell/TF_PwdModi.h"
#include "shell/TF_Skin.h"
#include "shell/TF_Tips.h"
#include "shell/TF_Xtsd.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

// Drives the small dialogs through their own key and click handlers and reads the outcome from
// widgets, the last message, globals and the database. Each test starts from ShellTest's fresh
// database with an operator signed in; a test about another operator adds and signs in that one
// before it builds the window. Timers are stopped and ticked by hand, so the notice's movement
// does not depend on real time. What a window stores is read back from its table, since preview
// and confirmation must have different effects.
TEST_F(ShellTest, LockOpensOnlyWithThePassword)
{
    OperatorPassword::store(db(), QStringLiteral("admin"), QStringLiteral("key"));
    TF_Xtsd w;
    w.show();
    EXPECT_EQ(w.lAdmin->text(), QStringLiteral("admin"));
    // One letter off at the same length, so the refusal rests on the content.
    w.tpwd->setText(QStringLiteral("kee"));
    w.FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("用户密码错误，请重新输入！"));
    EXPECT_TRUE(w.tpwd->text().isEmpty());
    EXPECT_TRUE(w.isVisible());
    // Esc, F4 and the window manager's close do nothing.
    EXPECT_TRUE(w.FormKeyDown(Qt::Key_Escape));
    EXPECT_TRUE(w.FormKeyDown(Qt::Key_F4));
    // QDialog routes both Esc and a window close through reject(), so a lock that let reject()
    // through would open without the password.
    w.reject();
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.unlocked());
    // Blanks around the typed password are dropped before comparing: "  key " opens a lock set to
    // "key".
    w.tpwd->setText(QStringLiteral("  key "));
    w.btnOKClick();
    EXPECT_TRUE(w.unlocked());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShellTest, PasswordChangeRefusesThenStoresAHash)
{
    // The value is written as given, not through OperatorPassword::store, so the change starts
    // from a password in clear and has to accept it as the current one.
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("100001"), QStringLiteral("old"));
    signInAs(QStringLiteral("clerk"));
    TF_PwdModi w;
    w.show();
    EXPECT_EQ(w.aname->text(), QStringLiteral("clerk"));

    w.tOldPwd->setText(QStringLiteral("old"));
    w.tnewpwd->setText(QStringLiteral("new1"));
    // The current password is right here, so the differing pair is the only reason to refuse.
    w.tnewpwd2->setText(QStringLiteral("new2"));
    w.btnOKClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("两次密码输入不一致，不能修改密码！"));

    w.tOldPwd->setText(QStringLiteral("bad"));
    // The pair now agrees once blanks are trimmed, which leaves the wrong current password as the
    // only reason. Both new fields keep their text for the successful attempt below.
    w.tnewpwd2->setText(QStringLiteral(" new1 "));
    w.btnOKClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("当前密码错误，不能修改密码！"));
    EXPECT_EQ(storedPassword(QStringLiteral("clerk")), QStringLiteral("old"));
    EXPECT_TRUE(w.isVisible());

    w.tOldPwd->setText(QStringLiteral("old"));
    w.FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("密码修改成功！"));
    EXPECT_FALSE(w.isVisible());
    // The clear "old" has become a hash, and the hash matches "new1" without the blanks typed
    // around it.
    EXPECT_TRUE(OperatorPassword::isHash(storedPassword(QStringLiteral("clerk"))));
    EXPECT_TRUE(OperatorPassword::confirm(db(), QStringLiteral("clerk"), QStringLiteral("new1")));
}

TEST_F(ShellTest, PasswordChangeToEmptyThenSignInShowsTheHint)
{
    OperatorPassword::store(db(), QStringLiteral("admin"), QStringLiteral("key"));
    {
        TF_PwdModi w;
        w.show();
        // Both new fields stay untouched: two empty texts agree and are accepted as an empty
        // password.
        w.tOldPwd->setText(QStringLiteral("key"));
        w.btnOKClick();
        EXPECT_EQ(Messages::lastText(), QStringLiteral("密码修改成功！"));
    }
    // An empty password is stored as empty text, not as the hash of an empty text.
    EXPECT_TRUE(storedPassword(QStringLiteral("admin")).isEmpty());
    TF_Login login;
    login.show();
    EXPECT_EQ(login.lMsg->text(), QStringLiteral("初始密码为空"));
}

TEST_F(ShellTest, NewPasswordFieldsRefuseTheReservedCharacters)
{
    TF_PwdModi w;
    w.show();
    // Every sample begins with a permitted letter, so only its last character can cause the
    // refusal.
    for (const QString &bad :
         {QStringLiteral("a!"), QStringLiteral("a\""), QStringLiteral("a%"), QStringLiteral("a&"), QStringLiteral("a'"),
          QStringLiteral("a,"), QStringLiteral("a="), QStringLiteral("a?"), QStringLiteral("a@"), QStringLiteral("a["),
          QStringLiteral("a\\"), QStringLiteral("a]"), QStringLiteral("a^")}) {
        QString text = bad;
        int pos = 0;
        // Invalid matters here: a line edit drops a keystroke that gives Invalid but lets
        // Intermediate through.
        EXPECT_EQ(w.tnewpwd->validator()->validate(text, pos), QValidator::Invalid) << bad.toStdString();
    }
    QString ok = QStringLiteral("a#*(b)");
    int pos = 0;
    EXPECT_EQ(w.tnewpwd2->validator()->validate(ok, pos), QValidator::Acceptable);
}

TEST_F(ShellTest, EverySkinNameHasASheetAndTheLooksDiffer)
{
    ASSERT_EQ(SkinNames().size(), 20);
    EXPECT_EQ(SkinNames().first(), QStringLiteral("Blueprint"));
    EXPECT_EQ(SkinNames().last(), QStringLiteral("Xmas2008Blue"));
    // Equal sheets collapse into one entry, so the size counts distinct looks, not files.
    QSet<QString> sheets;
    for (const QString &name : SkinNames()) {
        const QString file = SkinFile(name);
        ASSERT_TRUE(QFile::exists(file)) << name.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sheets.insert(QString::fromUtf8(f.readAll()));
    }
    EXPECT_GE(sheets.size(), 3);
    // A name outside the list gives an empty path instead of being joined to the skins folder.
    EXPECT_TRUE(SkinFile(QStringLiteral("../../etc/passwd")).isEmpty());
}

TEST_F(ShellTest, MissingSkinFileResetsEveryOperatorToTheDefault)
{
    db().insert(QStringLiteral("jxc_skin"), {{QStringLiteral("skin_name"), QStringLiteral("Valentine")},
                                             {QStringLiteral("a_name"), QStringLiteral("clerk")}});
    TF_Skin w;
    w.ChangeSkin(QStringLiteral("Valentine"));
    EXPECT_EQ(CurrentSkinName(), QStringLiteral("Valentine"));
    // The one row is the clerk's from above: changing the skin while its file exists stores
    // nothing for the signed-in operator.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_skin where skin_name='Valentine'")), 1);
    QFile::remove(SkinFile(QStringLiteral("Valentine")));
    w.ChangeSkin(QStringLiteral("Valentine"));
    EXPECT_EQ(CurrentSkinName(), QStringLiteral("iMaginary"));
    // The fallback rewrites the clerk's row too, although another operator is signed in; otherwise
    // the clerk would meet the missing file later.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_skin where skin_name<>'iMaginary'")), 0);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("Skin \"iMaginary\"")));
}

TEST_F(ShellTest, SkinWindowAddsTheRowPreviewsAndStoresOnlyOnConfirm)
{
    // The new operator has no row in jxc_skin; showing the window adds it with the default.
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("100001"), QString());
    signInAs(QStringLiteral("clerk"));
    TF_Skin w;
    w.show();
    EXPECT_EQ(db().text(QStringLiteral("select skin_name from jxc_skin where a_name='clerk'")),
              QStringLiteral("iMaginary"));
    EXPECT_EQ(w.comSkin->currentText(), QStringLiteral("iMaginary"));
    w.comSkin->setCurrentIndex(SkinNames().indexOf(QStringLiteral("TheAsphaltWorld")));
    EXPECT_EQ(CurrentSkinName(), QStringLiteral("TheAsphaltWorld")); // previewed at once
    // Closing without confirming must leave the stored skin alone, even though the preview already
    // changed the current one.
    w.close();
    EXPECT_EQ(db().text(QStringLiteral("select skin_name from jxc_skin where a_name='clerk'")),
              QStringLiteral("iMaginary"));
    w.show();
    w.comSkin->setCurrentIndex(SkinNames().indexOf(QStringLiteral("Office2007Green")));
    w.btnOKClick();
    EXPECT_EQ(db().text(QStringLiteral("select skin_name from jxc_skin where a_name='clerk'")),
              QStringLiteral("Office2007Green"));
    // The store touches the signed-in operator's row only.
    EXPECT_EQ(db().text(QStringLiteral("select skin_name from jxc_skin where a_name='admin'")),
              QStringLiteral("iMaginary"));
}

TEST_F(ShellTest, NoticeRisesRestsAndSlidesAway)
{
    TF_Tips w;
    w.tipMsg = QStringLiteral("条码已添加");
    w.show();
    w.Timer1->stop(); // the test drives the ticks
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel row below the area: with top 0 and height 1040 this is 1040, while QRect::bottom()
    // gives 1039. The notice therefore starts wholly out of view.
    const int bottom = area.top() + area.height();
    EXPECT_EQ(w.label->text(), QStringLiteral("条码已添加"));
    EXPECT_EQ(w.y(), bottom);
    int ticks = 0;
    // The cap turns a Step that never advances into a failed check instead of an endless loop.
    while (w.Step == 1 && ticks++ < 1000)
        w.Timer1Timer();
    EXPECT_EQ(w.Step, 2);
    EXPECT_EQ(bottom - w.y(), 100);
    EXPECT_EQ(w.x() + w.width(), area.left() + area.width() - 1);
    w.Timer1Timer();
    EXPECT_EQ(w.Step, 2); // resting
    // The rest is measured from ShowBeginTime by the clock, so moving it three seconds back ends
    // the rest without waiting.
    w.ShowBeginTime = QDateTime::currentDateTime().addSecs(-3);
    w.Timer1Timer();
    EXPECT_EQ(w.Step, 3);
    // The tick in step 3 hands over to the second timer and sets Step back to 1 for the way down.
    w.Timer1Timer();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(w.Timer2->isActive());
    w.Timer2->stop();
    ticks = 0;
    while (w.Step == 1 && ticks++ < 1000)
        w.Timer2Timer();
    EXPECT_GE(w.y(), bottom);
    w.Timer2Timer();
    w.Timer2Timer();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ShellTest, LayoutHintSetsTheFlagOnlyWhenConfirmed)
{
    TF_GridMsg w;
    // Set beforehand, so the empty flag after show() proves that opening clears it.
    LayoutFlag = QStringLiteral("1");
    w.show();
    EXPECT_TRUE(LayoutFlag.isEmpty());
    w.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(LayoutFlag.isEmpty());
    w.show();
    w.FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(LayoutFlag, QStringLiteral("1"));
}

TEST_F(ShellTest, AboutBoxShowsTheWebAddressAndClosesOnEsc)
{
    TF_About w;
    w.show();
    EXPECT_EQ(w.size(), QSize(454, 303));
    EXPECT_TRUE(w.homeUrl->text().contains(EditionWebAddress));
    w.FormKeyDown(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

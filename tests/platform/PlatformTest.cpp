// Platform layers: single instance, settings file, safe paths, secrets, window registry.
#include "TestSupport.h"

#include "platform/AppSettings.h"
#include "platform/SafePath.h"
#include "platform/SingleInstance.h"
#include "platform/WindowRegistry.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QSettings>
#include <QProcess>
#include <QTimer>

// Runs the platform services against a home folder prepared by the fixture: the lock that allows
// one copy of a program, the settings file with its sealed secrets, file name checks and the
// registry of windows. The lock test starts the real program as a second process and watches it
// end. The settings tests work on the file itself as well as through the class, so they see its
// permissions and changes made from outside. The registry is shared by the whole process, so its
// test clears it before and after.
class PlatformTest : public HomeTest {};

TEST_F(PlatformTest, SecondStorlaneEndsAtOnceWithoutAWindow)
{
    const QString exe = buildPath(QStringLiteral("bin/Storlane"));
    ASSERT_TRUE(QFile::exists(exe)) << exe.toStdString();
    QTemporaryDir tmp;
    // Set before the first lock is taken, and passed on to the child below, so that both look for
    // the lock in the same temporary folder.
    qputenv("TMPDIR", tmp.path().toUtf8());
    SingleInstance first(QStringLiteral("fwstorlane"));
    ASSERT_TRUE(first.acquire());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("STORLANE_HOME"), homePath());
    second.setProcessEnvironment(env);
    second.start(exe, {});
    // A copy that kept running would wait for its operator for ever; a loaded machine may take
    // a while to start and end one.
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second copy kept running";
    EXPECT_EQ(second.exitCode(), 0);
    // Another program's lock does not stop this one.
    SingleInstance other(QStringLiteral("fwtillmark"));
    EXPECT_TRUE(other.acquire());
    qunsetenv("TMPDIR");
}

TEST_F(PlatformTest, SettingsFileIsOwnerOnlyAndKeepsTheDatabasePassword)
{
    EXPECT_EQ(AppSettings::databasePassword(), QStringLiteral("mw4617"));
    const auto perms = QFile::permissions(AppSettings::filePath());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    // The mask is non-zero if either bit is set, so this demands that neither the group nor others
    // can read the file.
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(PlatformTest, WhatTheOtherProgramWroteIntoTheSettingsFileIsReadWithoutARestart)
{
    AppSettings::setValue(QStringLiteral("sms/host"), QStringLiteral("old.example.com"));
    // This read matters for the test: it makes the old value known to AppSettings, so the last
    // read would show it again if the file were not looked at afresh.
    EXPECT_EQ(AppSettings::value(QStringLiteral("sms/host")).toString(), QStringLiteral("old.example.com"));
    {
        // The back office saves its SMS settings while the till keeps the file open.
        QSettings other(AppSettings::filePath(), QSettings::IniFormat);
        other.setValue(QStringLiteral("sms/host"), QStringLiteral("new.example.com"));
        other.sync();
    }
    QFile file(AppSettings::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Two writes close together can carry the same file time. Moving it five seconds ahead makes
    // the change visible to a comparison of times; it comes after the other writer is gone, whose
    // own save would set the time again.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(AppSettings::value(QStringLiteral("sms/host")).toString(), QStringLiteral("new.example.com"));
}

TEST_F(PlatformTest, SealedSecretOpensAndDamageGivesNothing)
{
    const QString sealed = AppSettings::sealSecret(QStringLiteral("短信密码123"));
    EXPECT_FALSE(sealed.contains(QStringLiteral("123")));
    EXPECT_EQ(AppSettings::openSecret(sealed), QStringLiteral("短信密码123"));
    QString damaged = sealed;
    const int mid = damaged.size() / 2; // inside the ciphertext, never a padding bit
    // Swapping A for B, or anything else for A, makes sure the character really changes and stays
    // within the base64 alphabet, so it is the damaged content that is refused and not a stray
    // sign.
    damaged[mid] = damaged[mid] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(AppSettings::openSecret(damaged), QString());
    EXPECT_EQ(AppSettings::openSecret(QStringLiteral("plain")), QString());
}

TEST(SafePathTest, NamesThatLeaveTheFolderAreRefused)
{
    for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(SafePath::child(QStringLiteral("/p"), QString::fromLatin1(bad))) << bad;
    // Built from a QChar because a NUL inside the C strings of the list above would simply end
    // them.
    EXPECT_FALSE(SafePath::isSafeName(QString(QChar(0)) + QStringLiteral("a")));
    EXPECT_EQ(SafePath::child(QStringLiteral("/p"), QStringLiteral("10010001.jpg")).value(),
              QStringLiteral("/p/10010001.jpg"));
}

TEST_F(PlatformTest, RegistryTestsRightBeforeOpeningAndKeepsTheWindow)
{
    WindowRegistry::clear();
    int created = 0;
    bool allowed = false;
    // Closes itself: the zero timer set while showing fires once the modal event loop runs, so
    // showModal() returns with no operator present.
    struct ClosingDialog : QDialog {
        void showEvent(QShowEvent *e) override
        {
            QDialog::showEvent(e);
            QTimer::singleShot(0, this, &QDialog::accept);
        }
    };
    WindowRegistry::registerWindow(QStringLiteral("Demo"), [&](QWidget *) {
        ++created;
        return new ClosingDialog;
    });
    // The right is a function and not a stored value, so changing the flag later takes effect at
    // the next showModal(). The last argument is the name put into the refusal message.
    WindowRegistry::registerRight(
        QStringLiteral("Demo"), [&] { return allowed; }, QStringLiteral("演示"));
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Demo")));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行演示\r\n\r\n或者没有可用的仓库。"));
    // The right is tested before the window is built, so a refusal costs no window.
    EXPECT_EQ(created, 0);
    allowed = true;
    EXPECT_TRUE(WindowRegistry::showModal(QStringLiteral("Demo")));
    EXPECT_TRUE(WindowRegistry::showModal(QStringLiteral("Demo")));
    // Two successful openings but one creation: the window is kept and shown again.
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("NotBuilt")));
    // The registered functions hold references to local variables of this test and must not stay
    // in the registry after it returns.
    WindowRegistry::clear();
}

// Shared fixture of the shell's window tests.
#include "ShellFixture.h"

#include "common/SystemParams.h"
#include "database/Catalog.h"
#include "platform/WindowRegistry.h"
#include "shell/ShellWindows.h"
#include "shell/TF_Skin.h"
#include "shell/Termination.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

// Gives each shell test a clean session with the shell's windows registered and the administrator
// signed in, and undoes this afterwards. Session values, system parameters, the window registry,
// the style sheet and the terminate hook are global to the process, so both SetUp and TearDown
// reset them. The other methods add roles and operators, switch the signed-in user, or replace a
// window with a stub that records its opening.
void ShellTest::SetUp()
{
    DbTest::SetUp();
    ClearSessionGlobals();
    ClearSystemParams();
    qApp->setStyleSheet(QString());
    QDir().mkpath(homePath() + QStringLiteral("/skinfiles"));
    const QDir shipped(sourcePath(QStringLiteral("resources/skinfiles")));
    for (const QString &f : shipped.entryList({QStringLiteral("*.qss")}, QDir::Files))
        QFile::copy(shipped.filePath(f), homePath() + QStringLiteral("/skinfiles/") + f);
    terminated = 0;
    // The hook only counts, so a test can check for a program exit without ending the test run. It
    // captures this, and TearDown therefore has to remove it.
    setTerminateProgram([this] { ++terminated; });
    WindowRegistry::clear();
    registerShellWindows();
    // Comes last because it looks the administrator up in the database that the base SetUp
    // prepared.
    signInAs(QStringLiteral("admin"));
}

void ShellTest::TearDown()
{
    WindowRegistry::clear();
    // Deleted and set to null, so the next test does not find a dangling window pointer.
    delete F_Skin;
    F_Skin = nullptr;
    setTerminateProgram(nullptr);
    qApp->setStyleSheet(QString());
    ClearSessionGlobals();
    ClearSystemParams();
    DbTest::TearDown();
}

// Each right is written "group:number", with a number from 1 to 60 and one of the seven groups
// listed below. "qtcz:19" sets the character at index 18 of that group's string to '1'; everything
// not named stays '0'.
void ShellTest::addRole(const QString &roleSn, const QStringList &rights)
{
    QHash<QString, QString> flags;
    for (const char *g : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"})
        flags[QLatin1String(g)] = QString(60, QLatin1Char('0'));
    for (const QString &r : rights) {
        const QStringList parts = r.split(QLatin1Char(':'));
        flags[parts[0]][parts[1].toInt() - 1] = QLatin1Char('1');
    }
    db().insert(QStringLiteral("jxc_role"), {{QStringLiteral("r_sn"), roleSn},
                                             {QStringLiteral("r_name"), QStringLiteral("测试角色")},
                                             {QStringLiteral("cggl"), flags[QStringLiteral("cggl")]},
                                             {QStringLiteral("xsgl"), flags[QStringLiteral("xsgl")]},
                                             {QStringLiteral("kcgl"), flags[QStringLiteral("kcgl")]},
                                             {QStringLiteral("wlzk"), flags[QStringLiteral("wlzk")]},
                                             {QStringLiteral("tjgl"), flags[QStringLiteral("tjgl")]},
                                             {QStringLiteral("rcgl"), flags[QStringLiteral("rcgl")]},
                                             {QStringLiteral("qtcz"), flags[QStringLiteral("qtcz")]}});
}

// The password is written exactly as passed, so the caller supplies it in its stored form.
void ShellTest::addOperator(const QString &sn, const QString &name, const QString &roleSn, const QString &storedPwd,
                            bool disabled)
{
    db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), sn},
                                              {QStringLiteral("a_name"), name},
                                              {QStringLiteral("r_sn"), roleSn},
                                              {QStringLiteral("a_pwd"), storedPwd},
                                              {QStringLiteral("a_pos"), 1},
                                              {QStringLiteral("a_jy"), 0},
                                              {QStringLiteral("a_jyt"), disabled ? 1 : 0},
                                              {QStringLiteral("a_zreoje"), 0}});
}

void ShellTest::signInAs(const QString &name)
{
    const auto row = db().one(QStringLiteral("select * from jxc_admin where a_name=?"), {name});
    // A failed assertion leaves only this method, so the calling test carries on with the previous
    // user but is marked as failed.
    ASSERT_TRUE(row.has_value()) << name.toStdString();
    CurAdminName = row->text(QStringLiteral("a_name"));
    CurAdminSn = row->text(QStringLiteral("a_sn"));
    CurRoleSn = row->text(QStringLiteral("r_sn"));
    LoginOk = QStringLiteral("1");
}

QString ShellTest::storedPassword(const QString &name)
{
    return db().text(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
}

int ShellTest::logRows(const QString &note)
{
    return int(db().number(QStringLiteral("select count(*) from jxc_log where log_note=?"), {note}));
}

void StubWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ++m_log->shown;
    m_log->openFlagSeen = OpenFlag;
    m_log->titleSeen = windowTitle();
    // The zero timer closes the dialog from the event loop, after the show event has returned, so
    // a modal call ends without a user.
    QTimer::singleShot(0, this, &QDialog::accept);
}

StubLog &ShellTest::stubWindow(const QString &module)
{
    // The factory and the stub keep the address of this entry, so it must stay in place while the
    // module is registered. Calling again for the same module starts from an empty log.
    StubLog &log = logs[module];
    log = StubLog();
    WindowRegistry::registerWindow(module, [&log](QWidget *parent) { return new StubWindow(parent, &log); });
    return log;
}

QString census(Database &db)
{
    QStringList names = schema::tableNames();
    // Sorting makes two results comparable as plain text, such as "a=0 b=3". Tables that do not
    // exist are left out.
    names.sort();
    QStringList counts;
    for (const QString &name : names) {
        if (db.tableExists(name))
            counts << name + QLatin1Char('=')
                          + db.text(QStringLiteral("select count(*) from \"") + name + QStringLiteral("\""));
    }
    return counts.join(QLatin1Char(' '));
}

// A fresh database with a signed-in operator, the shipped skins in the home, and the
// program's ending counted instead of done.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <map>

// A module window that records its opening and closes itself at once.
struct StubLog {
    int created = 0;
    int shown = 0;
    QString openFlagSeen;
    QString titleSeen;
};

class StubWindow : public QDialog {
public:
    StubWindow(QWidget *parent, StubLog *log) : QDialog(parent), m_log(log) { ++log->created; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    StubLog *m_log;
};

// Row counts of every table, as one text to compare.
QString census(Database &db);

class ShellTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a role whose groups hold exactly the listed rights ("cggl:6", ...).
    void addRole(const QString &roleSn, const QStringList &rights);
    // Adds an operator (enabled unless disabled) with a stored password value as given.
    void addOperator(const QString &sn, const QString &name, const QString &roleSn, const QString &storedPwd,
                     bool disabled = false);
    // Makes the named operator the signed-in one without the dialog.
    void signInAs(const QString &name);
    QString storedPassword(const QString &name);
    int logRows(const QString &note);
    // Registers a stub window under the module name; its log counts the openings.
    StubLog &stubWindow(const QString &module);
    std::map<QString, StubLog> logs; // references stay valid as stubs are added

    int terminated = 0;
};

// A fresh database with a signed-in operator, the shipped skins in the home, and the
// program's ending counted instead of done.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"

#include <QString>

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

    int terminated = 0;
};

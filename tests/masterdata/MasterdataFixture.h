// A fresh database with the administrator signed in and the settings loaded.
#pragma once
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"

#include <QDate>

// Runs the base set-up first, since the settings load through db(), and clears the session globals
// and settings before the base tear-down, so that a test starts with values of its own.
class MasterdataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        CurRoleSn = QStringLiteral("100001");
        LoadSystemParams(db(), QDate::currentDate());
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        ClearSystemParams();
        DbTest::TearDown();
    }
    int count(const QString &sql, const Params &params = {}) { return int(db().number(sql, params)); }
};

// The schema upgrade entry point of the sign-in.
#include "shell/SchemaUpgrade.h"

#include "common/Pinyin.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/UpgradeSteps.h"

void RunSchemaUpgrade()
{
    upgrade::UpgradeDatabase(MainDb(), {CurAdminName, [](const QString &text) { return GetPYCodeAnsi(text); }});
}

// The settings every posting benchmark runs with: two decimals, moving average, no invoices,
// negative stock allowed, one point per 10, signed in as the administrator, every question Yes.
#pragma once

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/Messages.h"

inline void useBenchSettings()
{
    QtyDecimals = 2;
    AmountDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    UseFixedCost = QStringLiteral("False");
    CostMethod = QStringLiteral("0");
    InvoicesOn = QStringLiteral("False");
    AllowNegativeStock = QStringLiteral("True");
    MoneyPerPoint = QStringLiteral("10");
    PointsRule = QStringLiteral("1");
    CurAdminName = QStringLiteral("admin");
    CurRoleSn = QStringLiteral("100001");
    Messages::setResponder([](const Messages::Shown &) { return Messages::Yes; });
}

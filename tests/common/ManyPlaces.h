// What the back office and the tills of the several-places test share, as every program of
// one shop finds it: the shop's settings, its warehouses, goods, member and operators, and the
// lines the place programs report their documents by.
#pragma once
#include "common/SystemParams.h"

#include <QString>
#include <QStringList>

namespace places {

inline const QString MainWarehouse = QStringLiteral("100001");
inline const QString OtherWarehouse = QStringLiteral("100002");
inline const QStringList Goods{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3"), QStringLiteral("G4")};
inline const QString Supplier = QStringLiteral("100001");
inline const QString Handler = QStringLiteral("100001");
inline const QString Account = QStringLiteral("现金");
// The member every till sells to now and then, paying partly from the card.
inline const QString Member = QStringLiteral("200001");
inline const QString MemberLevel = QStringLiteral("100003");
inline constexpr double MemberStoredValue = 2000;
// Every operator's password.
inline const QString SignInPassword = QStringLiteral("8642");

// The shop's settings after the settings were loaded at sign-in: two decimals, no negative
// stock, moving average, no goods issue, payments rounded to cents.
inline void applyShopSettings()
{
    QtyDecimals = 2;
    AmountDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    TotalDecimalsOn = QStringLiteral("False");
    UseFixedCost = QStringLiteral("False");
    CostMethod = QStringLiteral("0");
    AllowNegativeStock = QStringLiteral("False");
    AuditOnSave = QStringLiteral("0");
    ScanAccumulate = QStringLiteral("True");
    GoodsIssueOn = QStringLiteral("False");
    GoodsReceiptOn = QStringLiteral("0");
    InvoicesOn = QStringLiteral("True");
    DifferenceBalanceMode = QStringLiteral("1");
    MinSaleDiscount = QStringLiteral("0");
    DefaultTaxRate = QStringLiteral("0");
    PosPayDecimals = QStringLiteral("2");
}

// A place program reports each document on a line of its own: "saved <kind> <number>",
// "cancelled <kind> <number>", "busy <kind>" (refused with the busy message, which the
// operator was shown), "refused <kind> <text>" or "failed <kind> <text>".
inline const QString Saved = QStringLiteral("saved");
inline const QString Cancelled = QStringLiteral("cancelled");
inline const QString Busy = QStringLiteral("busy");

} // namespace places

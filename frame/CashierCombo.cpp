// The cashier combo of the counter reports.
#include "frame/CashierCombo.h"

#include "common/Combos.h"

#include <QComboBox>

void FillCashierCombo(QComboBox *combo)
{
    FillAdminCombo(combo, QStringLiteral("所有收银员"));
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

QString CashierName(QComboBox *combo)
{
    if (combo->currentIndex() < 0 || GetCxComboCode(combo, combo->currentIndex()) == QLatin1String("-1"))
        return {};
    return combo->currentText();
}

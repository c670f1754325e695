// The cashier combo of the counter-sale reports.
#include "frame/CashierCombo.h"

#include "frame/Combos.h"

#include <QComboBox>

namespace {
const QString allCashiers = QStringLiteral("所有收银员");
}

void FillCashierCombo(QComboBox *combo)
{
    FillAdminCombo(combo, allCashiers);
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

QString ChosenCashier(const QComboBox *combo)
{
    // The entry "所有收银员" carries the code "-1"; an operator's entry his own code.
    const int i = combo->currentIndex();
    if (i < 0 || GetCxComboCode(const_cast<QComboBox *>(combo), i) == QLatin1String("-1"))
        return {};
    return combo->currentText();
}

QString CashierCondition(const QString &column, const QString &cashier, Params &params)
{
    if (cashier.isEmpty())
        return {};
    params << cashier;
    return QStringLiteral(" and ") + column + QStringLiteral(" = ?");
}

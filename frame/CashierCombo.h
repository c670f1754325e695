// The cashier combo of the counter reports: the enabled operators, behind "所有收银员" for the
// administrator role; a report keeps the rows of the chosen cashier's exact name, so that
// "王" does not also list "王小二".
#pragma once
#include <QString>

class QComboBox;

void FillCashierCombo(QComboBox *combo);
// The chosen cashier's name; "" for "所有收银员" or no choice.
QString CashierName(QComboBox *combo);

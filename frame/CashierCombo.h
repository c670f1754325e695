// The cashier combo of the counter-sale reports: the operators behind "所有收银员" (the
// administrator role only, as FillAdminCombo offers it), and the filter a choice stands for.
// A chosen cashier matches that name exactly, so that "王" never lists the sales of "王芳".
#pragma once
#include "database/Database.h"

#include <QString>

class QComboBox;

// Fills the combo and chooses its first entry.
void FillCashierCombo(QComboBox *combo);
// The chosen cashier's name, "" for "所有收银员" (every cashier).
QString ChosenCashier(const QComboBox *combo);
// " and <column> = ?" with the name appended to params; nothing for "" (every cashier).
QString CashierCondition(const QString &column, const QString &cashier, Params &params);

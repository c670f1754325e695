// The receipt print of a stored counter sale, shared by the front desk and the point of sale.
#pragma once
#include <QString>

class QWidget;

// Prints the receipt of the stored sale on the template of the receipt settings: the preview
// when the settings ask for it, otherwise `copies` copies on the default printer without a
// dialog (none when copies is below 1). False when the template is missing.
bool PrintPosReceipt(const QString &billNo, int copies, QWidget *parent = nullptr);

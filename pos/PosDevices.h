// The customer display and the cash drawer of the checkout: the bytes each is sent and the
// ports they go to. Device errors are swallowed; they never stop a sale.
#pragma once
#include "pos/PosSale.h"

#include <QByteArray>
#include <QStringList>

namespace pos {

// Clear, indicator ESC "s2", number ESC "QA" + amount + CR.
QByteArray displayBytes(const QString &amount);
// ESC "p", pin 0, on and off times 63.
QByteArray drawerBytes();

// Prepares the serial line of the display (activation); nothing without a display.
void ComKxInit(const PosParams &params);
// Shows the amount text as given ("0.00" when empty); COM1 .. COM8 only.
void setMoneyValue(const PosParams &params, const QString &amount);
// Opens the drawer through the receipt printer's device or LPT1.
void openQx(const PosParams &params);

// The serial ports the display dialog offers: the COM ports named in the settings file's
// port mapping, else COM1 .. COM4.
QStringList displayPortChoices();
// The port recorded by the display dialog (jxc_poskx, one row at most); "" when none.
QString storedDisplayPort(Database &db);
// Records the port, replacing what was recorded; an empty port records nothing.
void storeDisplayPort(Database &db, const QString &port);

} // namespace pos

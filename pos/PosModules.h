// The till's dialogs of the shift: cash in and out, handover, cashier detail, held sales, reprint.
#pragma once

void registerPosWindows();

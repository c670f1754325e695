// Registers the fixed-asset ledger and the financial statements with the window registry.
#pragma once

void registerFinanceReportWindows();

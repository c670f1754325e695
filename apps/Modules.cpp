// Registers the module windows of every subsystem with the window registry.
// Each subsystem adds its register call here when it brings windows.
#include "accounts/TF_AccountWindows.h"
#include "finance/ExpenseModules.h"
#include "finance/FinanceModules.h"
#include "finance/FinanceReportModules.h"
#include "frontdesk/FrontdeskModules.h"
#include "masterdata/MasterdataModules.h"
#include "members/MembersModules.h"
#include "pos/PosModules.h"
#include "purchasing/PurchasingModules.h"
#include "sales/SalesModules.h"
#include "shell/ShellWindows.h"
#include "shell/TF_Bbsj.h"
#include "statistics/StatisticsModules.h"
#include "stock/StockModules.h"

void registerAllModules()
{
    registerShellWindows();
    registerMasterdataWindows();
    registerPurchasingWindows();
    registerMembersWindows();
    registerFrontdeskWindows();
    registerSalesWindows();
    registerStockWindows();
    registerReportWindows();
    registerStatisticsWindows();
    registerAccountsWindows();
    registerFinanceWindows();
    registerPosWindows();
    registerFinanceReportWindows();
    registerExpenseWindows();
}

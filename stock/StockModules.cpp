// The stock control windows. Their rights are those of the main window's buttons.
#include "stock/StockModules.h"

#include "platform/WindowRegistry.h"
#include "stock/TF_Kccx.h"
#include "stock/TF_Kcdb.h"

void registerStockWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("Kccx"), [](QWidget *parent) { return new TF_Kccx(parent); });
    WindowRegistry::registerWindow(QStringLiteral("Kcdb"), [](QWidget *parent) { return new TF_Kcdb(parent); });
}

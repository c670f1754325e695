// Tillmark, the point-of-sale program.
#include "database/DataModule.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/WindowRegistry.h"
#include "pos/TF_PosMainForm.h"
#include "shell/TF_Loading.h"

// Starts the program, or ends with code 0 when the single-instance lock is not obtained. The
// loading dialog, the data module and the checkout window follow in that order, and the event
// loop's result is returned.
void registerAllModules();

int main(int argc, char **argv)
{
    SingleInstance instance(QStringLiteral("fwtillmark"));
    if (!instance.acquire())
        return 0;

    Application app(argc, argv);
    prepareApplicationLook();
    Application::setErrorHandler(&TF_DataModule::ApplicationEvents1Exception);
    {
        TF_Loading loading;
        loading.exec();
    }
    registerAllModules();
    // The checkout window binds to the data module's queries, so the module comes first.
    TF_DataModule dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (...) {
        Application::reportError(std::current_exception());
    }
    int rc = 0;
    {
        // The inner block destroys the window while the data module it binds to still exists.
        TF_PosMainForm window;
        window.showMaximized();
        rc = app.exec();
    }
    WindowRegistry::destroyInstances();
    return rc;
}

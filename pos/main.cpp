// Tillmark, the point-of-sale program.
#include "database/DataModule.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/WindowRegistry.h"
#include "shell/TF_Loading.h"

#include <QMainWindow>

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
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("POS终端"));
    window.resize(1024, 700);
    TF_DataModule dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (...) {
        Application::reportError(std::current_exception());
    }
    window.show();
    const int rc = app.exec();
    WindowRegistry::destroyInstances();
    return rc;
}

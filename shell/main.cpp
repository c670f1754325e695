// Storlane, the back-office program.
#include "database/DataModule.h"
#include "platform/Application.h"
#include "platform/SingleInstance.h"
#include "platform/WindowRegistry.h"
#include "shell/TF_Loading.h"
#include "shell/TF_MainForm.h"

// Brings the program up in a fixed order and returns the event loop's exit code: the instance
// check comes before the Application, the loading window runs to its end next, then modules are
// registered before the main window and data module exist.
void registerAllModules();

int main(int argc, char **argv)
{
    SingleInstance instance(QStringLiteral("fwstorlane"));
    if (!instance.acquire())
        return 0; // already running on this machine: end silently

    Application app(argc, argv);
    prepareApplicationLook();
    Application::setErrorHandler(&TF_DataModule::ApplicationEvents1Exception);

    {
        TF_Loading loading;
        loading.exec();
    }

    registerAllModules();
    auto *mainForm = new TF_MainForm;
    F_MainForm = mainForm;
    TF_DataModule dataModule;
    // A failure is reported and startup goes on, so the window is still shown and the loop still
    // runs.
    try {
        dataModule.DataModuleCreate();
    } catch (...) {
        Application::reportError(std::current_exception());
    }
    try {
        mainForm->show();
    } catch (...) {
        Application::reportError(std::current_exception());
    }
    const int rc = app.exec();
    WindowRegistry::destroyInstances();
    delete mainForm;
    return rc;
}

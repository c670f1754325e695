// Main window of the back office.
#include "shell/TF_MainForm.h"

#include "database/EditionParams.h"

TF_MainForm *F_MainForm = nullptr;

TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(EditionBrand + QStringLiteral("Storlane管理系统 ") + EditionVersion);
    resize(1024, 700);
}

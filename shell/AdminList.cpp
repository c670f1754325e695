// Administration lists.
#include "shell/AdminList.h"

#include <QHBoxLayout>
#include <QPushButton>

// Builds the shared button row: the first three buttons call pure virtual slots, so each concrete
// list supplies their actions, while the last closes the dialog through reject().
QHBoxLayout *AdminList::editButtons()
{
    auto *tools = new QHBoxLayout;
    tools->addWidget(makeButton(QStringLiteral("增加"), [this] { btn_AddClick(); }));
    tools->addWidget(makeButton(QStringLiteral("修改"), [this] { btn_ModiClick(); }));
    tools->addWidget(makeButton(QStringLiteral("删除"), [this] { btn_DeleClick(); }));
    tools->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    tools->addStretch();
    return tools;
}

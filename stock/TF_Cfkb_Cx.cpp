// The advanced query of the split and bundle window.
#include "stock/TF_Cfkb_Cx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

// Reuses the loss query's dialog and its fields; what differs is the title, the hidden chkPd and
// the warehouse caption.
TF_Cfkb_Cx::TF_Cfkb_Cx(bool bundle, QWidget *parent) : TF_Bsby_Cx(false, parent)
{
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    chkPd->hide();
    // A form without comCk gives a null label and is passed over.
    for (QFormLayout *form : findChildren<QFormLayout *>())
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(comCk)))
            label->setText(bundle ? QStringLiteral("捆绑仓库：") : QStringLiteral("拆分仓库："));
}

// The header changer of pending purchase returns.
#include "purchasing/TF_ModiDateTh.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/Panels.h"
#include "purchasing/PurchaseReturn.h"
#include "purchasing/TF_ModiDateJh.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace purchasing;

// Shows a stored return in the shared header controls with the signs of its amounts turned, and
// saves through the same typedHeaderChange as the receipt.
TF_ModiDateTh::TF_ModiDateTh(QWidget *parent) : HeaderChanger(QStringLiteral("修改开单日期"), parent) {}

void TF_ModiDateTh::load(const Row &row)
{
    PayCallerCode = QStringLiteral("cgth");
    tfpno->setText(row.text(QStringLiteral("th_fpno")));
    tfpje->setText(row.text(QStringLiteral("th_fpje")));
    tnote->setText(row.text(QStringLiteral("th_note")));
    // A stored -120 shows as 120.
    tyfje->setText(QString::number(-row.num(QStringLiteral("th_yfje"))));
    tsfje->setText(QString::number(-row.num(QStringLiteral("th_sfje"))));
    setRowShown(comJsfs, false);
    SelectComboText(comYhzh, row.text(QStringLiteral("th_kmmc")));
}

QString TF_ModiDateTh::save()
{
    const HeaderChange c = typedHeaderChange(*this);
    bool keepOpen = false;
    const QString number = changePendingReturnHeader(MainDb(), c, currentReturnSettings(), &keepOpen);
    // Set in load() and dropped here whether or not the change went through.
    PayCallerCode.clear();
    // An empty number closes the dialog, unless the call asked through keepOpen to leave it up.
    if (number.isEmpty() && !keepOpen)
        reject();
    return number;
}

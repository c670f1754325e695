// The header changer of pending purchase receipts.
#include "purchasing/TF_ModiDateJh.h"

#include "database/DataModule.h"
#include "frame/Panels.h"
#include "purchasing/PurchaseReceipt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace purchasing;

// Loads a stored receipt row into the shared header controls and, on saving, gathers them into one
// HeaderChange for changePendingHeader. typedHeaderChange does the gathering for receipts and
// returns alike; save() adds the settlement afterwards.
TF_ModiDateJh::TF_ModiDateJh(QWidget *parent) : HeaderChanger(QStringLiteral("修改开单日期"), parent) {}

void TF_ModiDateJh::load(const Row &row)
{
    tfpno->setText(row.text(QStringLiteral("j_fpno")));
    tfpje->setText(row.text(QStringLiteral("j_fpje")));
    tnote->setText(row.text(QStringLiteral("j_note")));
    tyfje->setText(row.text(QStringLiteral("j_yfje")));
    tsfje->setText(row.text(QStringLiteral("j_sfje")));
    // A code outside the two entries is pulled to the nearest one: a stored 3 selects index 1, a
    // stored -1 index 0.
    comJsfs->setCurrentIndex(std::clamp(int(row.integer(QStringLiteral("j_jsfs"))), 0, 1));
    SelectComboText(comYhzh, row.text(QStringLiteral("j_kmmc")));
}

HeaderChange typedHeaderChange(const HeaderChanger &d)
{
    HeaderChange c;
    c.loadedBillNo = d.LoadedBillNo;
    c.loadedDate = d.LoadedBillDate;
    c.billNo = d.gldjh->text();
    c.date = d.dateText();
    c.warehouseSn = ComboCode(d.comCk2);
    c.supplierSn = ComboCode(d.comGhs);
    c.handlerSn = ComboCode(d.comUser);
    c.invoiceNo = d.tfpno->text();
    c.invoiceAmount = d.tfpje->text().toDouble();
    c.note = d.tnote->text();
    c.paid = d.tsfje->text().toDouble();
    c.account = d.comYhzh->currentText();
    return c;
}

QString TF_ModiDateJh::save()
{
    HeaderChange c = typedHeaderChange(*this);
    // With nothing selected currentIndex() is -1, which is sent as 0.
    c.settlement = std::max(0, comJsfs->currentIndex());
    return changePendingHeader(MainDb(), c, currentReceiptSettings());
}

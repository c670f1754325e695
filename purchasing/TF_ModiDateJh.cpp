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

TF_ModiDateJh::TF_ModiDateJh(QWidget *parent) : HeaderChanger(QStringLiteral("修改开单日期"), parent) {}

void TF_ModiDateJh::load(const Row &row)
{
    tfpno->setText(row.text(QStringLiteral("j_fpno")));
    tfpje->setText(row.text(QStringLiteral("j_fpje")));
    tnote->setText(row.text(QStringLiteral("j_note")));
    tyfje->setText(row.text(QStringLiteral("j_yfje")));
    tsfje->setText(row.text(QStringLiteral("j_sfje")));
    comJsfs->setCurrentIndex(std::clamp(int(row.integer(QStringLiteral("j_jsfs"))), 0, 1));
    SelectComboText(comYhzh, row.text(QStringLiteral("j_kmmc")));
}

QString TF_ModiDateJh::save()
{
    HeaderChange c;
    c.loadedBillNo = LoadedBillNo;
    c.loadedDate = LoadedBillDate;
    c.billNo = gldjh->text();
    c.date = dateText();
    c.warehouseSn = ComboCode(comCk2);
    c.supplierSn = ComboCode(comGhs);
    c.handlerSn = ComboCode(comUser);
    c.invoiceNo = tfpno->text();
    c.invoiceAmount = tfpje->text().toDouble();
    c.note = tnote->text();
    c.paid = tsfje->text().toDouble();
    c.settlement = std::max(0, comJsfs->currentIndex());
    c.account = comYhzh->currentText();
    return changePendingHeader(MainDb(), c, currentReceiptSettings());
}

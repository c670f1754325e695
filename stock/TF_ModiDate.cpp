// The date changer of pending stock documents.
#include "stock/TF_ModiDate.h"

#include "database/DataModule.h"
#include "stock/StockDocuments.h"

#include <QComboBox>
#include <QLineEdit>

// Lets the user change a pending document's number, date and note; rows for other header fields
// are hidden.
TF_ModiDate::TF_ModiDate(QWidget *parent) : HeaderChanger(QStringLiteral("修改开单日期"), parent) {}

void TF_ModiDate::load(const Row &header)
{
    tnote->setText(header.text(context().kind->head("note")));
    for (QWidget *w :
         std::initializer_list<QWidget *>{comCk2, comGhs, tfpno, tfpje, comUser, comYhzh, tyfje, tsfje, comJsfs})
        setRowShown(w, false);
}

QString TF_ModiDate::save()
{
    // The loaded number is passed beside the typed one, since the number itself may be edited.
    return stock::changePendingDate(MainDb(), *context().kind, LoadedBillNo, gldjh->text(), dateText(), tnote->text());
}

// The header changer of pending sales and customer returns.
#include "sales/TF_ModiDateXs.h"

#include "frame/Combos.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "sales/SalesHeaderChange.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace sales;

TF_ModiDateXs::TF_ModiDateXs(QWidget *parent) : HeaderChanger(QStringLiteral("修改开单日期"), parent)
{
    // The base class's form is reused with sales wording. A field without a label in the form
    // gives a null pointer and is passed over.
    const QPair<QWidget *, QString> captions[] = {{comCk2, QStringLiteral("出货仓库：")},
                                                  {comYhzh, QStringLiteral("收款账户：")},
                                                  {tyfje, QStringLiteral("应收金额：")},
                                                  {tsfje, QStringLiteral("实收金额：")}};
    for (const auto &c : captions)
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(c.first)))
            label->setText(c.second);
}

// Any prefix other than XS is handled as a customer return.
bool TF_ModiDateXs::isSale() const { return context().kind->prefix == QLatin1String("XS"); }

void TF_ModiDateXs::load(const Row &header)
{
    // Sale columns carry ls_, return columns th_.
    const QString p = context().kind->columnPrefix;
    tfpno->setText(header.text(p + QStringLiteral("fpno")));
    tfpje->setText(header.text(p + QStringLiteral("fpje")));
    tnote->setText(header.text(p + QStringLiteral("note")));
    tyfje->setText(header.text(p + QStringLiteral("yfje")));
    tsfje->setText(header.text(p + QStringLiteral("sfje")));
    SelectComboText(comYhzh, header.text(p + QStringLiteral("kmmc")));
    FillSettleModeCombo(comJsfs, QStringLiteral("xs"));
    // Reset first, so that a return holds no card payment; only a sale's header is asked for
    // pos_czk.
    m_cardPaid = 0;
    if (isSale()) {
        // The combo index is the settlement code itself, so the combo is filled before this line.
        // A stored value outside 0 to 1 is pulled to the nearer end, for example 3 to 1.
        comJsfs->setCurrentIndex(std::clamp(int(header.integer(QStringLiteral("ls_jsfs"))), 0, 1));
        m_cardPaid = header.num(QStringLiteral("pos_czk"));
    }
    setRowShown(comGhs, false);
    setRowShown(comJsfs, isSale());
    // The amounts are loaded whether or not their rows are shown, because save() reads tsfje in
    // either case.
    setRowShown(tyfje, RightSeeSalePrice);
    setRowShown(tsfje, RightSeeSalePrice);
}

QString TF_ModiDateXs::save()
{
    SalesHeaderChange c;
    c.loadedBillNo = LoadedBillNo;
    c.loadedDate = LoadedBillDate;
    c.billNo = gldjh->text();
    c.date = dateText();
    c.warehouseSn = ComboCode(comCk2);
    c.handlerSn = ComboCode(comUser);
    c.invoiceNo = tfpno->text();
    bool amountsOk = true;
    // Empty text counts as 0. A bad amount sets the shared flag instead of returning at once, so
    // both fields are read and one message covers them.
    const auto amount = [&amountsOk](const QLineEdit *e) {
        const QString t = e->text().trimmed();
        bool ok = true;
        const double v = t.isEmpty() ? 0 : t.toDouble(&ok);
        if (!ok || !FitsNumericColumn(v))
            amountsOk = false;
        return v;
    };
    c.invoiceAmount = amount(tfpje);
    c.paid = amount(tsfje);
    if (!amountsOk) {
        Messages::info(QStringLiteral("金额不是有效数字！"));
        return {};
    }
    c.note = tnote->text();
    c.account = comYhzh->currentText();
    // Returns leave here, before the settlement, the card payment and the time are set; those
    // belong to sales.
    if (!isSale())
        return changePendingReturn(MainDb(), c);
    // A combo without a selection has index -1, which is saved as settlement 0.
    c.settlement = std::max(0, comJsfs->currentIndex());
    c.cardPaid = m_cardPaid;
    // The time is that of saving, not the one the slip was opened with, and it is set just for
    // sales whose dates carry a time.
    if (IsTrue(SaleDateWithTime))
        c.time = QDateTime::currentDateTime().toString(QStringLiteral(" HH:mm:ss"));
    return changePendingSale(MainDb(), c, currentSlipSettings());
}

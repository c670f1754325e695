// The settlement dialog.
#include "accounts/SettlementDialog.h"

#include "accounts/AccountDocs.h"
#include "common/Accounts.h"
#include "frame/Combos.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace {

// Digits after the point follow AmountDecimals only within 0 to 8; any other setting falls back to
// 2. So 12.5 becomes "12.50" with a setting of 2, and also with -1 or 9.
QString money(double v) { return QString::number(v, 'f', AmountDecimals >= 0 && AmountDecimals <= 8 ? AmountDecimals : 2); }

} // namespace

// Builds the controls once and reads nothing from the database. The values come in FormActivate,
// so the same dialog can serve one document number after another.
SettlementDialog::SettlementDialog(bool collection, QWidget *parent) : MasterDialog(parent), m_collection(collection)
{
    // The single character is spliced into the captions below: "应" + word + "金额：" reads 应收金额 for a
    // collection and 应付金额 for a payment.
    const QString word = collection ? QStringLiteral("收") : QStringLiteral("付");
    const QString partner = collection ? QStringLiteral("客户") : QStringLiteral("供货商");
    setWindowTitle(collection ? QStringLiteral("单据收款") : QStringLiteral("单据付款"));
    setEnterMovesFocus(true);

    lblNo = new QLabel(this);
    lblNo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    auto *group = new QGroupBox(partner + QStringLiteral("信息"), this);
    auto *gl = new QFormLayout(group);
    lblName = new QLabel(group);
    lblBalance = new QLabel(group);
    gl->addRow(partner + QStringLiteral("名称："), lblName);
    gl->addRow(QStringLiteral("应") + word + QStringLiteral("金额："), lblBalance);

    dateEdit = new QDateEdit(this);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateEdit->setCalendarPopup(true);
    lblDue = new QLabel(this);
    lblPaid = new QLabel(this);
    lblLater = new QLabel(this);
    edtAmount = new QLineEdit(this);
    edtAmount->setAlignment(Qt::AlignRight);
    edtAmount->setMaxLength(9);
    comHandler = new QComboBox(this);
    comAccount = new QComboBox(this);
    edtNote = new QLineEdit(this);
    ListKit::limitTyping(edtNote, 64);
    chkClear = new QCheckBox(collection ? QStringLiteral("该单据已收款，直接清除本单据的欠款(不改变该客户的应收款)")
                                        : QStringLiteral("该单据已付款，直接清除本单据的欠款(不改变该供货商的应付款)"),
                             this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单据编号："), lblNo);
    form->addRow(word + QStringLiteral("款日期："), dateEdit);
    form->addRow(QStringLiteral("应") + word + QStringLiteral("金额："), lblDue);
    form->addRow(QStringLiteral("实") + word + QStringLiteral("金额："), lblPaid);
    form->addRow(collection ? QStringLiteral("回款金额：") : QStringLiteral("已付金额："), lblLater);
    form->addRow(word + QStringLiteral("款金额："), edtAmount);
    form->addRow(QStringLiteral("经办人："), comHandler);
    form->addRow(word + QStringLiteral("款账户："), comAccount);
    form->addRow(QStringLiteral("备注："), edtNote);
    auto *notice = new QLabel(QStringLiteral("注：超出本单据应") + word + QStringLiteral("金额部分，将计入该") + partner
                                  + QStringLiteral("的应") + word + QStringLiteral("账款，\n该") + partner
                                  + QStringLiteral("的应") + word + QStringLiteral("款将减少。"),
                              this);
    notice->setStyleSheet(QStringLiteral("color: blue;"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addWidget(chkClear);
    layout->addWidget(notice);
    layout->addLayout(mainAndExitButtons(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); },
                                         QStringLiteral("退出(Esc)")));
    // Checking or unchecking the box proposes the open amount again.
    connect(chkClear, &QCheckBox::clicked, this, [this] { presetAmount(); });
    // The height comes from the filled layout, so this has to follow the adding of the widgets.
    resize(460, sizeHint().height());
}

// Refills everything for the number now in SeleSn. The order matters: the lists must be loaded
// before the document's handler and account are looked up in them, and m_doc must be read before
// the labels and the proposed amount use it.
void SettlementDialog::FormActivate()
{
    applyFontSize();
    // Without clearing, each further showing would append the same names again.
    comHandler->clear();
    for (const Row &r : MainDb().query(QStringLiteral("select u_name, u_sn from jxc_user where u_jy = 0 order by id")))
        AddCodedItem(comHandler, r.text(0), r.text(1));
    comAccount->clear();
    for (const Row &r : MainDb().query(QStringLiteral("select yh_name, yh_sn from jxc_yhzh order by id")))
        AddCodedItem(comAccount, r.text(0), r.text(1));
    m_doc = accounts::readSettledDocument(MainDb(), SeleSn, m_collection);
    // Only a payment passes its partner on in SelSupplierSn; a collection leaves that variable as
    // it was.
    if (!m_collection)
        SelSupplierSn = m_doc.partnerSn;
    lblNo->setText(SeleSn);
    lblName->setText(m_doc.partnerName);
    // The partner's balance is queried only for a document that was found; otherwise a plain "0"
    // stands here.
    lblBalance->setText(m_doc.found ? GetCurrentBalance(MainDb(), m_doc.partnerSn, m_collection ? QStringLiteral("kh")
                                                                                                : QStringLiteral("ghs"))
                                    : QStringLiteral("0"));
    dateEdit->setDate(Clock::today());
    // Without this right the date stays at the day set above.
    dateEdit->setEnabled(HasRight(QStringLiteral("wlzk"), 11));
    lblDue->setText(money(m_doc.due));
    lblPaid->setText(money(m_doc.paid));
    lblLater->setText(money(m_doc.paidLater));
    // findText gives -1 for a name not in the list. The first handler is then chosen, or none when
    // the list is empty.
    const int handler = comHandler->findText(m_doc.handlerName);
    comHandler->setCurrentIndex(handler >= 0 ? handler : (comHandler->count() > 0 ? 0 : -1));
    // An account name not in the list leaves no account chosen: saving then asks for one.
    comAccount->setCurrentIndex(comAccount->findText(m_doc.accountName));
    edtNote->clear();
    // setChecked does not emit clicked, so this reset does not propose an amount by itself; the
    // call below does.
    chkClear->setChecked(false);
    presetAmount();
    edtAmount->setFocus();
    edtAmount->selectAll();
}

// Proposes what is still open on the document, or zero when it was not found. It overwrites
// whatever was typed, also when the box is clicked.
void SettlementDialog::presetAmount()
{
    edtAmount->setText(money(m_doc.found ? m_doc.open() : 0.0));
}

// Gathers the input, leaves the checking to saveSettlement and closes only on success. After a
// refusal or a database error the dialog stays open with the entries intact.
void SettlementDialog::btnSaveClick()
{
    accounts::SettlementInput in;
    in.billNo = SeleSn;
    in.collection = m_collection;
    in.date = dateEdit->date().toString(QStringLiteral("yyyy-MM-dd"));
    bool ok = false;
    const QString typed = edtAmount->text().trimmed().remove(QLatin1Char(','));
    in.amount = typed.isEmpty() ? 0.0 : typed.toDouble(&ok);
    if (!typed.isEmpty() && !ok)
        in.amount = std::numeric_limits<double>::quiet_NaN();
    in.handlerSn = ComboCode(comHandler);
    // The account is passed by its shown name, unlike the handler, who goes by code. No choice
    // gives an empty string.
    in.account = comAccount->currentIndex() >= 0 ? comAccount->currentText() : QString();
    in.note = edtNote->text();
    in.clearDebt = chkClear->isChecked();
    try {
        const accounts::SettlementResult r = accounts::saveSettlement(MainDb(), in);
        // A refusal comes back as text in the result, whereas a database failure arrives as an
        // exception.
        if (!r.refusal.isEmpty()) {
            Messages::info(r.refusal);
            return;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // The opener learns of the settlement only once it is committed.
    PayAmount = accounts::amountText(in.amount);
    accept();
}

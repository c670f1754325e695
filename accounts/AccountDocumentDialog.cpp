// Entry dialog of the account documents.
#include "accounts/AccountDocumentDialog.h"

#include "common/Accounts.h"
#include "common/BillNo.h"
#include "frame/Combos.h"
#include "common/Rights.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// Lets the user enter or change one account document and passes it to saveAccountDocument. The
// constructor builds the form from the texts of the kind, then fills it from the given list row
// or, without one, from today's date and the partner passed in. btnOKClick gathers the fields; a
// refusal or a database error leaves the dialog open with the input intact, and only a successful
// save stores the number and closes it. Callers run the dialog first and then read savedBillNo,
// which stays empty without a save.
QLineEdit *moneyEdit(QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QWidget *withUnit(QLineEdit *edit, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(edit, 1);
    l->addWidget(new QLabel(QStringLiteral("元"), box));
    return box;
}

// An empty box counts as 0, which saving refuses as an amount but accepts as a round-off. Text
// such as "12x" gives NaN, so saveAccountDocument refuses it instead of storing 0.
double amountOf(const QLineEdit *edit)
{
    bool ok = false;
    const QString text = edit->text().trimmed();
    const double v = text.isEmpty() ? 0.0 : text.toDouble(&ok);
    return text.isEmpty() || ok ? v : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

// The kind is held by reference and must outlive the dialog. partnerSn and partnerName count only
// for a new document; with a current row, both are replaced from that row.
AccountDocumentDialog::AccountDocumentDialog(const DocumentKind &kind, const Row *current, const QString &partnerSn,
                                             const QString &partnerName, QWidget *parent)
    : MasterDialog(parent), m_kind(kind), m_t(accounts::textsOf(kind)), m_partnerSn(partnerSn),
      m_partnerName(partnerName)
{
    setEnterMovesFocus(true);
    auto *group = new QGroupBox(m_t.partnerGroup, this);
    auto *gl = new QFormLayout(group);
    lblNo = new QLabel(group);
    lblNo->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    dateEdit = new QDateEdit(group);
    dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateEdit->setCalendarPopup(true);
    lblName = new QLabel(group);
    lblBalance = new QLabel(group);
    gl->addRow(QStringLiteral("单据编号："), lblNo);
    gl->addRow(QStringLiteral("开单日期："), dateEdit);
    gl->addRow(m_t.partnerLabel, lblName);
    gl->addRow(m_t.balanceLabel, lblBalance);

    auto *form = new QFormLayout;
    edtAmount = moneyEdit(this);
    edtRoundOff = moneyEdit(this);
    comAccount = new QComboBox(this);
    comHandler = new QComboBox(this);
    edtNote = new QLineEdit(this);
    ListKit::limitTyping(edtNote, 64);
    chkPrint = new QCheckBox(QStringLiteral("保存后打印"), this);
    form->addRow(m_t.amountLabel, withUnit(edtAmount, this));
    if (m_t.settlement) {
        form->addRow(QStringLiteral("抹零金额："), withUnit(edtRoundOff, this));
        form->addRow(m_t.accountLabel, comAccount);
        for (const Row &r : MainDb().query(QStringLiteral("select yh_name, yh_sn from jxc_yhzh order by id")))
            AddCodedItem(comAccount, r.text(0), r.text(1));
    } else {
        // Both controls are created for registrations too, so the public pointers are valid for
        // each kind, but they stay hidden and btnOKClick does not read them.
        edtRoundOff->hide();
        comAccount->hide();
    }
    form->addRow(QStringLiteral("经办人："), comHandler);
    form->addRow(QStringLiteral("备注："), edtNote);
    form->addRow(QString(), chkPrint);
    // Only users with u_jy 0 are offered. A document whose handler is not among them opens with no
    // handler selected, because findText then returns -1.
    for (const Row &r : MainDb().query(QStringLiteral("select u_name, u_sn from jxc_user where u_jy = 0 order by id")))
        AddCodedItem(comHandler, r.text(0), r.text(1));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); },
                                         QStringLiteral("退出(Esc)")));

    // Collections and payments are dated freely only with the right "修改收付款日期".
    dateEdit->setEnabled(!m_t.settlement || HasRight(QStringLiteral("wlzk"), 11));
    if (current) {
        setWindowTitle(m_t.modifyCaption);
        // A nonzero m_id makes saveAccountDocument update this row; it stays 0 for a new document,
        // which is inserted.
        m_id = current->integer("id");
        m_partnerSn = current->text("k_ghskh");
        m_partnerName = current->text(kind.partner == PartnerKind::Member ? "kh_name" : "ghs_name");
        lblNo->setText(current->text("gl_djh"));
        // k_rq may be longer than a plain date, and fromString would reject the extra characters,
        // so only the first ten are parsed.
        dateEdit->setDate(QDate::fromString(current->text("k_rq").left(10), QStringLiteral("yyyy-MM-dd")));
        comHandler->setCurrentIndex(comHandler->findText(current->text("u_name")));
        edtNote->setText(current->text("k_note"));
        edtAmount->setText(accounts::amountText(current->num(m_t.settlement ? "k_sfje" : "k_yfje")));
        if (m_t.settlement) {
            edtRoundOff->setText(accounts::amountText(current->num("k_mlje")));
            // An account no longer in the list leaves the choice empty; saving then refuses.
            comAccount->setCurrentIndex(comAccount->findText(current->text("k_fkfs")));
        }
    } else {
        setWindowTitle(m_t.addCaption);
        dateEdit->setDate(QDate::currentDate());
        // This number is for display. It is not passed to saveAccountDocument, which draws the
        // final one itself, so the two can differ when someone else saves first.
        lblNo->setText(GetNextBillNo(MainDb(), QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"), kind.prefix));
    }
    lblName->setText(m_partnerName);
    lblBalance->setText(GetCurrentBalance(MainDb(), m_partnerSn, m_t.type));
    // The label proposes the next number of the chosen day; a modified document keeps its own.
    connect(dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        lblNo->setText(GetNextBillNoForDate(MainDb(), QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"),
                                            m_kind.prefix, d.toString(QStringLiteral("yyyy-MM-dd"))));
    });
    edtAmount->selectAll();
    edtAmount->setFocus();
    resize(420, sizeHint().height());
}

bool AccountDocumentDialog::printAfterSave() const { return chkPrint->isChecked(); }

void AccountDocumentDialog::btnOKClick()
{
    accounts::AccountDocInput in;
    in.id = m_id;
    in.partnerSn = m_partnerSn;
    in.partnerName = m_partnerName;
    in.date = dateEdit->date().toString(QStringLiteral("yyyy-MM-dd"));
    in.amount = amountOf(edtAmount);
    in.roundOff = m_t.settlement ? amountOf(edtRoundOff) : 0.0;
    // The account is stored by its displayed name, which is also how a saved document finds it
    // again in the list, while the handler is stored by the code behind the entry.
    in.account = m_t.settlement ? comAccount->currentText() : QString();
    in.handlerSn = ComboCode(comHandler);
    in.note = edtNote->text();
    try {
        const accounts::SaveResult r = accounts::saveAccountDocument(MainDb(), m_kind, in);
        if (!r.refusal.isEmpty()) {
            Messages::info(r.refusal);
            return;
        }
        // A set number is the callers' sign that something was saved, so it is assigned only after
        // the refusal check.
        m_saved = r.billNo;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    accept();
}

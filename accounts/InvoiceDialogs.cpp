// The manual invoice, registration and recalculation dialogs of the invoice windows.
#include "accounts/InvoiceDialogs.h"

#include "accounts/AccountDocs.h"
#include "accounts/GuardedChange.h"
#include "common/BillNo.h"
#include "frame/Combos.h"
#include "frame/NumberEdit.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

using accounts::guarded;

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// Modify and Register read their values from row, which must not be null then; Add never touches
// it. In those two modes the partner also comes from the row and replaces the partnerSn argument.
InvoiceEntryDialog::InvoiceEntryDialog(const InvoiceWindowTexts &texts, InvoiceEntryMode mode, const Row *row,
                                       const QString &partnerSn, QWidget *parent)
    : MasterDialog(parent), m_t(texts), m_mode(mode), m_partnerSn(partnerSn)
{
    const bool sales = texts.side->type == QLatin1String("kh");
    // Register gets its own object name, for example TF_Fpxs_Sele2 on the sales side, while Add
    // and Modify share the one without the suffix.
    setObjectName(QString(sales ? u("TF_Fpxs_Sele") : u("TF_Fpcg_Sele"))
                  + (mode == InvoiceEntryMode::Register ? u("2") : QString()));
    setEnterMovesFocus(true);
    auto *group = new QGroupBox(texts.group, this);
    auto *gl = new QFormLayout(group);
    lblName = new QLabel(group);
    lblBalance = new QLabel(group);
    lblNo = new QLabel(group);
    lblNo->setStyleSheet(u("color: red; font-weight: bold;"));
    lblDocDate = new QLabel(group);
    dateEdit = new QDateEdit(group);
    dateEdit->setDisplayFormat(u("yyyy-MM-dd"));
    dateEdit->setCalendarPopup(true);
    gl->addRow(texts.partnerCaption, lblName);
    gl->addRow(u("应开金额："), lblBalance);
    gl->addRow(u("单据编号："), lblNo);
    if (mode == InvoiceEntryMode::Register)
        gl->addRow(texts.documentDate, lblDocDate);
    else
        lblDocDate->hide();
    gl->addRow(u("开票日期："), dateEdit);

    edtAmount = new CurrencyEdit(this);
    SetEditMoneyFormat(edtAmount);
    auto *amountBox = new QWidget(this);
    auto *al = new QHBoxLayout(amountBox);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(edtAmount, 1);
    al->addWidget(new QLabel(u("元"), amountBox));
    comHandler = new QComboBox(this);
    // Each entry shows u_name and carries u_sn, which ComboCode hands to the save. Only users with
    // u_jy = 0 are listed.
    FillCxComboWithCodesWhere(comHandler, u("jxc_user"), u("u_name"), u("u_sn"), u("id"), u("where u_jy = 0"), {}, {});
    edtNote = new QLineEdit(this);
    ListKit::limitTyping(edtNote, 64);
    edtInvoiceNo = new QLineEdit(this);
    ListKit::limitTyping(edtInvoiceNo, 32);
    auto *form = new QFormLayout;
    form->addRow(u("开票金额："), amountBox);
    form->addRow(u("经办人："), comHandler);
    form->addRow(u("备注："), edtNote);
    form->addRow(u("发票号码："), edtInvoiceNo);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form);
    layout->addLayout(mainAndExitButtons(
        u("确定(F5)"), [this] { btnOKClick(); }, u("退出(Esc)")));

    const invoices::InvoiceSide &side = *texts.side;
    if (mode == InvoiceEntryMode::Add) {
        setWindowTitle(texts.addTitle);
        dateEdit->setDate(Clock::today());
        // Set directly because the dateChanged handler is connected further down and does not see
        // the setDate call above.
        lblNo->setText(
            GetNextBillNoForDate(MainDb(), u("jxc_fpdjb"), u("gl_djh"), side.manualKind, day(Clock::today())));
        edtAmount->setValue(0);
        // No handler is preselected, so the user has to choose one.
        comHandler->setCurrentIndex(-1);
        // The number proposed follows the invoice date; the saved one is drawn on saving.
        connect(dateEdit, &QDateEdit::dateChanged, this, [this](const QDate &d) {
            lblNo->setText(GetNextBillNoForDate(MainDb(), u("jxc_fpdjb"), u("gl_djh"), m_t.side->manualKind, day(d)));
        });
    } else {
        setWindowTitle(mode == InvoiceEntryMode::Modify ? texts.modifyTitle : texts.registerTitle);
        m_id = row->integer("id");
        m_partnerSn = row->text("fp_ghskh");
        lblNo->setText(row->text("gl_djh"));
        // Modify starts from the stored invoice date, Register from the document's own date. Only
        // the first 10 characters are parsed, so "2024-03-05 00:00:00" is read as 2024-03-05.
        const QString date = mode == InvoiceEntryMode::Modify ? row->text("fp_kprq") : row->text("fp_rq");
        dateEdit->setDate(QDate::fromString(date.left(10), u("yyyy-MM-dd")));
        lblDocDate->setText(row->text("fp_rq").left(10));
        // A handler no longer on the staff list leaves the choice empty; saving then asks for one.
        comHandler->setCurrentIndex(comHandler->findText(row->text("u_name")));
        edtNote->setText(row->text("fp_note"));
        edtInvoiceNo->setText(row->text("fp_no"));
        // Register proposes the document's full fp_yfje as the amount to invoice; Modify shows the
        // amount already invoiced.
        edtAmount->setValue(mode == InvoiceEntryMode::Modify ? row->num("fp_kpje") : row->num("fp_yfje"));
    }
    // Must follow the branches above, because m_partnerSn may have been replaced from the row.
    lblName->setText(invoices::partnerName(MainDb(), side, m_partnerSn));
    // Register deals with a single document and shows that document's amount; the other modes show
    // the partner's current balance from the database.
    lblBalance->setText(mode == InvoiceEntryMode::Register ? accounts::amountText(row->num("fp_yfje"))
                                                           : invoices::currentBalance(MainDb(), side, m_partnerSn));
    edtInvoiceNo->setFocus();
    resize(420, sizeHint().height());
}

// Input is checked before the database is touched, then the mode picks which write runs. The
// dialog closes only after a successful write; a refusal or an error leaves it open with the
// entries intact, so the user can correct them and try again.
void InvoiceEntryDialog::btnOKClick()
{
    invoices::InvoiceInput in;
    in.id = m_id;
    in.partnerSn = m_partnerSn;
    in.handlerSn = ComboCode(comHandler);
    in.date = day(dateEdit->date());
    in.amount = edtAmount->value();
    in.invoiceNo = edtInvoiceNo->text();
    in.note = edtNote->text();
    const QString refusal = invoices::checkInput(in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // Declared outside the lambda because guarded only reports whether the call threw; the result
    // itself is filled in by reference.
    invoices::InvoiceResult r;
    const bool ok = guarded([&] {
        const invoices::InvoiceSide &side = *m_t.side;
        r = m_mode == InvoiceEntryMode::Add      ? invoices::addManualInvoice(MainDb(), side, in)
            : m_mode == InvoiceEntryMode::Modify ? invoices::modifyManualInvoice(MainDb(), side, in)
                                                 : invoices::registerInvoice(MainDb(), side, in);
    });
    // guarded has already shown the error, so no second message is needed.
    if (!ok)
        return;
    // A refusal by the write itself arrives as text in a normal result, not as an exception, so it
    // needs its own test after ok.
    if (!r.refusal.isEmpty()) {
        Messages::info(r.refusal);
        return;
    }
    // Taken from the result and not from lblNo, whose number was only a proposal in Add mode.
    m_saved = r.billNo;
    accept();
}

// partnerText is for display only, with the all-partners wording when it is empty; partnerSn is
// what decides whose figures are recalculated, so the caller must pass a matching pair.
InvoiceRecalcDialog::InvoiceRecalcDialog(const InvoiceWindowTexts &texts, const QDate &from, const QString &partnerText,
                                         const QString &partnerSn, QWidget *parent)
    : MasterDialog(parent), m_t(texts), m_from(from), m_partnerSn(partnerSn)
{
    setObjectName(texts.side->type == QLatin1String("kh") ? u("TF_Fpxs_Js") : u("TF_Fpcg_Js"));
    setWindowTitle(u("重新计算发票数据"));
    lblDate = new QLabel(day(from), this);
    lblPartner = new QLabel(partnerText.isEmpty() ? texts.side->allPartners : partnerText, this);
    auto *explain = new QLabel(u("说明：一般情况下不需要重新计算。当期末应开发票金额与应开、已开金额对不上时，"
                                 "可以从开始计算日期起重新计算。"),
                               this);
    explain->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setValue(0);
    auto *form = new QFormLayout;
    form->addRow(u("开始计算日期："), lblDate);
    form->addRow(texts.partnerLabel, lblPartner);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(explain);
    layout->addWidget(progress);
    layout->addLayout(mainAndExitButtons(
        u("确定(F5)"), [this] { btnOKClick(); }, u("退出(Esc)")));
    resize(420, sizeHint().height());
}

// Declining the question rejects the dialog with nothing changed. After a confirmed run accept()
// is called whether or not the recalculation succeeded, so a caller has to look at EditFlag, not
// at the dialog's result, to know that it went through.
void InvoiceRecalcDialog::btnOKClick()
{
    if (!Messages::ask(u("重新计算可能会修改期末应开发票金额，\n\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const bool ok = guarded([&] {
        invoices::recalcPartners(MainDb(), *m_t.side, day(m_from), m_partnerSn, [this](int done, int total) {
            // The bar moves on every 50th partner and on the last: with 120 in total it is updated
            // at 50, 100 and 120. A total of 0 is skipped because a QProgressBar with minimum and
            // maximum both 0 turns into a busy indicator.
            if (total > 0 && (done == total || done % 50 == 0)) {
                progress->setMaximum(total);
                progress->setValue(done);
                // The recalculation runs on the window's own thread, so the bar would not repaint
                // without this. User input is held back meanwhile; otherwise a second click on the
                // OK button could start another run inside the first.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    });
    if (ok) {
        // Set only after guarded returned true, so a failed run leaves the flag as it was.
        EditFlag = u("1");
        Messages::info(u("重新计算完成！"));
    }
    accept();
}

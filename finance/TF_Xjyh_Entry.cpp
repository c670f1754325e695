// Cash out, cash in and transfer dialogs.
#include "finance/TF_Xjyh_Entry.h"

#include "frame/Combos.h"
#include "frame/NumberEdit.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/CashTemplates.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Takes cash-out, cash-in and transfer documents from the user and hands them to the finance
// functions that check and store them. FormActivate must fill the account and handler combos
// before a row's names can be picked from them. OK gathers the fields into a plain struct; a
// refusal or a database error is shown and leaves the dialog open with its input, and accept runs
// once the document is stored. The number of a new document is kept in m_saved for the caller to
// fetch after the dialog closes.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QDateEdit *dateBox(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(dateFormat);
    d->setCalendarPopup(true);
    return d;
}

QLineEdit *noteLine(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(100);
    return e;
}

// A text that is not in the list gives index -1, so the combo shows nothing instead of a wrong
// entry. That happens when the handler of an older row has since dropped out of the
// FillCashHandlers list.
void chooseText(QComboBox *combo, const QString &text) { combo->setCurrentIndex(combo->findText(text)); }

const QString outHint = QStringLiteral("(出款：如借款，转款等款项支出的项目。)");

} // namespace

void FillCashAccounts(QComboBox *combo)
{
    FillCxComboWithCodes(combo, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                         QStringLiteral("id"), QString());
}

void FillCashHandlers(QComboBox *combo)
{
    // A document carries its handler by displayed name, so users whose u_name is null or empty are
    // left out: coalesce turns null into '' and one test covers both.
    FillCxComboWithCodesWhere(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                              QStringLiteral("id"), QStringLiteral("where u_jy = 0 and coalesce(u_name, '') <> ''"),
                              {}, QString());
}

// ---------------------------------------------------------------- cash out, cash in

CashEntryDialog::CashEntryDialog(finance::CashEntryKind kind, std::optional<Row> row, QWidget *parent)
    : MasterDialog(parent), m_kind(kind), m_row(std::move(row))
{
    const bool out = kind == finance::CashEntryKind::Out;
    setWindowTitle(out ? QStringLiteral("出款") : QStringLiteral("进款"));
    comYhzh = new QComboBox(this);
    tfyje = new CurrencyEdit(this);
    comUser = new QComboBox(this);
    tnote = noteLine(this);
    dateCg = dateBox(this);
    auto *form = formGrid({{out ? QStringLiteral("出款账户：") : QStringLiteral("进款账户："), comYhzh},
                           {out ? QStringLiteral("出款金额：") : QStringLiteral("进款金额："), tfyje},
                           {QStringLiteral("经  办  人："), comUser},
                           {QStringLiteral("备        注："), tnote},
                           {QStringLiteral("发生日期："), dateCg}},
                          this);
    auto *hint = new QLabel(out ? outHint : QStringLiteral("(进款：如还款，转款等款项收入的项目。)"), this);
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnPrint = makeButton(QStringLiteral("打印(F4)"), [this] { btnPrintClick(); });
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    // The key is bound apart from the button, so hiding the button does not stop it; the test
    // keeps F4 in line with what FormActivate decided.
    bindKey(Qt::Key_F4, [this] {
        if (!btnPrint->isHidden())
            btnPrintClick();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnOK, btnPrint, btnExit})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(hint);
    lay->addLayout(buttons);
}

void CashEntryDialog::FormActivate()
{
    applyFontSize();
    btnPrint->setHidden(IsTrue(NoPrintBeforeSave));
    FillCashAccounts(comYhzh);
    FillCashHandlers(comUser);
    if (!m_row) {
        // An empty list has no entry 0, so the index becomes -1 and currentText is empty.
        comYhzh->setCurrentIndex(comYhzh->count() ? 0 : -1);
        comUser->setCurrentIndex(comUser->count() ? 0 : -1);
        tnote->clear();
        tfyje->setValue(0);
        dateCg->setDate(Clock::today());
    } else {
        chooseText(comYhzh, m_row->text(QStringLiteral("xj_kmmc")));
        chooseText(comUser, m_row->text(QStringLiteral("u_name")));
        tnote->setText(m_row->text(QStringLiteral("xj_note")));
        const double je = m_row->num(QStringLiteral("xj_je"));
        // Cash out is stored as a negative amount but typed and shown as a positive one: a stored
        // -500 appears as 500. entry() passes the 500 on together with the kind, so the sign is
        // not applied in this dialog.
        tfyje->setValue(m_kind == finance::CashEntryKind::Out ? -je : je);
        // The first ten characters are the date, so a time after it does no harm. A text that
        // cannot be parsed gives an invalid date, which QDateEdit ignores, keeping the date it
        // had.
        dateCg->setDate(QDate::fromString(m_row->text(QStringLiteral("xj_rq")).left(10), dateFormat));
    }
    SetEditMoneyFormat(tfyje);
}

// Saving and printing both read the fields through here, so the voucher shows what is on the
// screen, whether it is stored yet or not.
finance::CashEntry CashEntryDialog::entry() const
{
    finance::CashEntry e;
    e.kind = m_kind;
    e.account = comYhzh->currentText();
    e.amount = tfyje->value();
    e.handler = comUser->currentText();
    e.note = tnote->text();
    e.date = dateCg->date().toString(dateFormat);
    return e;
}

void CashEntryDialog::btnOKClick()
{
    const finance::CashEntry e = entry();
    if (const QString why = finance::CheckCashEntry(e); !why.isEmpty()) {
        Messages::info(why);
        return;
    }
    try {
        if (m_row) {
            // The row came from a list that may be out of date: another user can have audited or
            // deleted the document since. False reports that, and the dialog stays open with
            // nothing changed.
            if (!finance::ChangeCashEntry(MainDb(), m_row->integer(QStringLiteral("id")), e)) {
                Messages::info(QStringLiteral("该单据已审核或已删除，不能修改！"));
                return;
            }
        } else {
            m_saved = finance::SaveCashEntry(MainDb(), e);
        }
    } catch (const DatabaseError &err) {
        Messages::error(DatabaseErrorText(err));
        return;
    }
    accept();
}

void CashEntryDialog::btnPrintClick()
{
    report::Report report;
    // A template found under the plain file name comes first; the built-in one is the fallback.
    if (!report.loadFromFile(QStringLiteral("xjyhd.fr3")))
        report.loadFromPath(finance::BuiltInTemplatePath(QStringLiteral("xjyhd"))); // the program's own
    report.clearVariables();
    for (const report::ReportVariable &v : finance::EntryVoucher(entry(), CurAdminName))
        report.setVariable(v.name, v.value);
    report.showPreview(this);
}

// ---------------------------------------------------------------- transfer

TF_Xjyh_Zz::TF_Xjyh_Zz(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("转账"));
    comYhzh = new QComboBox(this);
    comYhzh1 = new QComboBox(this);
    tfyje = new CurrencyEdit(this);
    comUser = new QComboBox(this);
    tnote = noteLine(this);
    dateCg = dateBox(this);
    auto *form = formGrid({{QStringLiteral("转出账户："), comYhzh},
                           {QStringLiteral("转入账户："), comYhzh1},
                           {QStringLiteral("出款金额："), tfyje},
                           {QStringLiteral("经  办  人："), comUser},
                           {QStringLiteral("备        注："), tnote},
                           {QStringLiteral("发生日期："), dateCg}},
                          this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(new QLabel(outHint, this));
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
}

void TF_Xjyh_Zz::FormActivate()
{
    applyFontSize();
    // Both combos start on the same first account. Whether the chosen pair is acceptable is left
    // to CheckTransfer and SaveTransfer.
    for (QComboBox *c : {comYhzh, comYhzh1}) {
        FillCashAccounts(c);
        c->setCurrentIndex(c->count() ? 0 : -1);
    }
    FillCashHandlers(comUser);
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    tnote->clear();
    tfyje->setValue(0);
    dateCg->setDate(Clock::today());
    SetEditMoneyFormat(tfyje);
}

void TF_Xjyh_Zz::btnOKClick()
{
    finance::CashTransfer t;
    t.from = comYhzh->currentText();
    t.to = comYhzh1->currentText();
    t.amount = tfyje->value();
    t.handler = comUser->currentText();
    t.note = tnote->text();
    t.date = dateCg->date().toString(dateFormat);
    try {
        // There are two chances to refuse: CheckTransfer before anything is written, and
        // SaveTransfer, which can put its own reason into why. The one test below serves both.
        // m_saved takes what SaveTransfer returns even beside a reason, so it counts only after
        // the dialog was accepted.
        QString why = finance::CheckTransfer(MainDb(), t);
        if (why.isEmpty())
            m_saved = finance::SaveTransfer(MainDb(), t, &why);
        if (!why.isEmpty()) {
            Messages::info(why);
            return;
        }
    } catch (const DatabaseError &err) {
        Messages::error(DatabaseErrorText(err));
        return;
    }
    accept();
}

// The cash and bank accounts window and its dialogs.
#include "finance/TF_Yhzh.h"

#include "frame/NumberEdit.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "finance/CashAccounts.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// Lists the accounts of jxc_yhzh and lets the user add, change and delete them and set their
// opening amounts. The list runs on the shared query Q_Yhzh, which reopen loads on activation and
// after an edit, and which is closed when the window hides. The buttons take a copy of the current
// row and pass it to a modal dialog, whose OK writes through the finance functions. Those answer
// with a reason text, empty for success, and changed turns a reason or a database error into a
// message, so a dialog closes only after its change went through.
SharedQuery *accountsQuery() { return F_DataModule->query(QStringLiteral("Q_Yhzh")); }

QLineEdit *textBox(int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

// Runs a change that may be refused: a refusal or a database error is shown (the change
// undone) and answers false.
bool changed(const std::function<QString()> &change)
{
    try {
        // An empty text means the change was made; anything else is the reason it was refused and
        // is shown as information, while a DatabaseError is shown as an error.
        if (const QString why = change(); !why.isEmpty()) {
            Messages::info(why);
            return false;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    return true;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

// ---------------------------------------------------------------- the list

TF_Yhzh::TF_Yhzh(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("现金银行期初建账"));
    resize(760, 460);
    grid = new ListGrid(accountsQuery(), this);
    grid->setFooter(QStringLiteral("yh_sn"), [](const ListGrid &) { return QStringLiteral("合计："); });
    grid->setFooter(QStringLiteral("yh_type"),
                    [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除"), [this] { btnDelClick(); });
    btnQcjz = makeButton(QStringLiteral("期初金额"), [this] { btnQcjzClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    connect(grid, &ListGrid::rowDoubleClicked, this, &TF_Yhzh::btnModiClick);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid, 1);
    lay->addLayout(buttonRow({btnAdd, btnModi, btnDel, btnQcjz, btnExit}));
}

void TF_Yhzh::FormActivate()
{
    applyFontSize();
    // The columns are set on each activation and not in the constructor, so that the amount column
    // takes the value AmountDecimals has at that time.
    grid->setColumns({{QStringLiteral("yh_sn"), QStringLiteral("编号")},
                      {QStringLiteral("yh_type"), QStringLiteral("账户类型")},
                      {QStringLiteral("yh_name"), QStringLiteral("账户名称")},
                      {QStringLiteral("yh_zje"), QStringLiteral("期初金额"), AmountDecimals},
                      {QStringLiteral("yh_note"), QStringLiteral("备注")}});
    reopen(-1);
}

// The query is shared, so it is not left open behind a hidden window. Its rows are gone after
// this; FormActivate loads them again.
void TF_Yhzh::hideEvent(QHideEvent *event)
{
    accountsQuery()->close();
    MasterDialog::hideEvent(event);
}

// Rereads the list and returns to the account keepId; -1 means there is no row to return to. If
// the query fails, the error is shown and no row is looked for.
void TF_Yhzh::reopen(qint64 keepId)
{
    SharedQuery *q = accountsQuery();
    try {
        q->setSQL(QStringLiteral("select * from jxc_yhzh order by id"));
        q->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (keepId >= 0)
        grid->locate(QStringLiteral("id"), keepId);
}

void TF_Yhzh::btnAddClick()
{
    TF_Yhzh_Add dialog(this);
    if (dialog.exec() == QDialog::Accepted) {
        reopen(-1);
        // The list is in id order, so the account just added is expected at the end: with five
        // rows shown, row 4 is selected.
        grid->selectRow(grid->visibleRowCount() - 1);
    }
}

void TF_Yhzh::btnModiClick()
{
    if (grid->visibleRowCount() == 0)
        return;
    // Held by value, because reopen reruns the query the row came from while its id is still
    // needed.
    const Row row = accountsQuery()->current();
    // The built-in cash account is recognised by its name, so it must not be renamed; the dialog
    // is not even opened for it.
    if (row.text(QStringLiteral("yh_name")) == finance::CashAccountName) {
        Messages::info(QStringLiteral("“现金”不能修改！"));
        return;
    }
    TF_Yhzh_Modi dialog(row, this);
    if (dialog.exec() == QDialog::Accepted)
        reopen(row.integer(QStringLiteral("id")));
}

void TF_Yhzh::btnDelClick()
{
    if (grid->visibleRowCount() == 0)
        return;
    const Row row = accountsQuery()->current();
    const QString name = row.text(QStringLiteral("yh_name"));
    bool asked = false;
    // The refusals come before the question; DeleteAccount tests them again in its transaction.
    const auto refusal = [&]() -> QString {
        // An account that cannot be deleted goes to DeleteAccount without a question, just to
        // obtain the text of the refusal. The wording thus stays in one place.
        if (name == finance::CashAccountName || finance::AccountHasBusiness(MainDb(), name))
            return finance::DeleteAccount(MainDb(), row.integer(QStringLiteral("id")));
        asked = true;
        // Answering no returns an empty text, which changed takes for success: the list is reread
        // and no account is deleted.
        if (!Messages::ask(QStringLiteral("您确定要删除该银行账户吗！")))
            return {};
        return finance::DeleteAccount(MainDb(), row.integer(QStringLiteral("id")));
    };
    if (changed(refusal) && asked)
        reopen(-1);
}

void TF_Yhzh::btnQcjzClick()
{
    if (grid->visibleRowCount() == 0)
        return;
    const Row row = accountsQuery()->current();
    try {
        // The question is put only for an account with business, since && skips it otherwise. An
        // answer of no ends here, before the opening amount is looked at.
        if (finance::AccountHasBusiness(MainDb(), row.text(QStringLiteral("yh_name")))
            && !Messages::ask(QStringLiteral("该银行账户已有业务发生，\r\n\r\n建立期初帐将会改变该账户的余额，\r\n\r\n是否继续？")))
            return;
        // After a data settlement the carried-forward row holds the balance: nothing to set.
        if (const QString why = finance::OpeningAmountRefusal(MainDb(), row.text(QStringLiteral("yh_name")));
            !why.isEmpty()) {
            Messages::info(why);
            return;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    TF_Yhzh_Qcjz dialog(row, this);
    if (dialog.exec() == QDialog::Accepted)
        reopen(row.integer(QStringLiteral("id")));
}

// ---------------------------------------------------------------- add, change

AccountDialog::AccountDialog(std::optional<Row> row, QWidget *parent) : MasterDialog(parent), m_row(std::move(row))
{
    const bool adding = !m_row;
    setWindowTitle(adding ? QStringLiteral("增加银行账户") : QStringLiteral("修改银行账户"));
    ttype = textBox(32, this);
    tname = textBox(16, this);
    tzje = new CurrencyEdit(this);
    tnote = textBox(64, this);
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    auto *form = new QGridLayout;
    lblZje = formLabel(QStringLiteral("期初余额："), this);
    form->addWidget(formLabel(QStringLiteral("账户类型："), this), 0, 0);
    form->addWidget(ttype, 0, 1);
    form->addWidget(formLabel(QStringLiteral("账户名称："), this), 1, 0);
    form->addWidget(tname, 1, 1);
    form->addWidget(lblZje, 2, 0);
    form->addWidget(tzje, 2, 1);
    form->addWidget(formLabel(QStringLiteral("备        注："), this), 3, 0);
    form->addWidget(tnote, 3, 1);
    if (adding) {
        form->addWidget(formLabel(QStringLiteral("期初日期："), this), 4, 0);
        form->addWidget(dateCg, 4, 1);
    } else {
        // The date box exists in both forms but has no place in the layout when changing. Without
        // hide it would show as a loose child in the corner of the dialog.
        dateCg->hide();
    }
    btnOK = makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); });
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttonRow({btnOK, btnExit}));
}

void AccountDialog::FormActivate()
{
    applyFontSize();
    if (!m_row) {
        for (QLineEdit *e : {ttype, tname, tnote})
            e->clear();
        tzje->setValue(0);
        dateCg->setDate(Clock::today());
    } else {
        ttype->setText(m_row->text(QStringLiteral("yh_type")));
        tname->setText(m_row->text(QStringLiteral("yh_name")));
        tnote->setText(m_row->text(QStringLiteral("yh_note")));
        tzje->setValue(m_row->num(QStringLiteral("yh_zje")));
        // Starts as true so that a failed lookup hides the amount: when it is not known whether
        // the account has business, the amount cannot be edited here.
        bool business = true;
        try {
            business = finance::AccountHasBusiness(MainDb(), m_row->text(QStringLiteral("yh_name")));
        } catch (const DatabaseError &e) {
            Messages::error(DatabaseErrorText(e));
        }
        // Once the account has business its opening amount changes only through "期初金额".
        tzje->setHidden(business);
        lblZje->setHidden(business);
    }
    SetEditMoneyFormat(tzje);
}

void AccountDialog::btnOKClick()
{
    finance::AccountInput in;
    in.type = ttype->text();
    in.name = tname->text();
    in.note = tnote->text();
    in.amount = tzje->value();
    in.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    // A new account has no id yet, so -1 goes to CheckAccount in its place.
    const qint64 id = m_row ? m_row->integer(QStringLiteral("id")) : -1;
    // Check and write share one call of changed, so a refusal from either, or a database error,
    // leaves the dialog open with the input intact.
    const bool saved = changed([&]() -> QString {
        if (const QString why = finance::CheckAccount(MainDb(), in, id); !why.isEmpty())
            return why;
        if (!m_row) {
            finance::AddAccount(MainDb(), in);
            return {};
        }
        // The hidden state of the amount carries the result of the lookup in FormActivate over to
        // here: ChangeAccount is told whether the user could edit the amount at all.
        return finance::ChangeAccount(MainDb(), id, in, !tzje->isHidden());
    });
    if (saved)
        accept();
}

// ---------------------------------------------------------------- opening amount

TF_Yhzh_Qcjz::TF_Yhzh_Qcjz(const Row &row, QWidget *parent) : MasterDialog(parent), m_row(row)
{
    setWindowTitle(QStringLiteral("期初金额"));
    lblName = new QLabel(this);
    tfyje = new CurrencyEdit(this);
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("银行账户："), lblName}, {QStringLiteral("期初金额："), tfyje}}, this));
    lay->addLayout(buttonRow({btnOK, btnExit}));
}

void TF_Yhzh_Qcjz::FormActivate()
{
    applyFontSize();
    lblName->setText(m_row.text(QStringLiteral("yh_name")));
    // Starts from the stored amount, so pressing OK without typing sends the same figure again.
    tfyje->setValue(m_row.num(QStringLiteral("yh_zje")));
    SetEditMoneyFormat(tfyje);
}

void TF_Yhzh_Qcjz::btnOKClick()
{
    const double amount = tfyje->value();
    // NaN and infinity are turned away first, so the column test is made on a finite number.
    if (!std::isfinite(amount) || !FitsNumericColumn(amount)) {
        Messages::info(QStringLiteral("金额超出允许的范围！"));
        return;
    }
    if (changed([&] { return finance::SetOpeningAmount(MainDb(), m_row.integer(QStringLiteral("id")), amount); }))
        accept();
}

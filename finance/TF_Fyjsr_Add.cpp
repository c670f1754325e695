// The expense and income entry dialogs.
#include "finance/TF_Fyjsr_Add.h"

#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "common/ExpensePosting.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/TF_Fylx.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Enters or changes one expense or income in a single dialog, whose captions, kinds and amount
// sign follow the side it was given. FormActivate fills the combos first and then selects in them,
// from m_current when changing and from defaults when adding. btnOKClick gathers the fields into
// an Entry, has it checked and saves it. The outcome stays in m_saved and m_printId for the caller
// to read after exec. m_filling marks changes made by the code, so that they do not open the
// department window.
const QString AddDepartmentItem = QStringLiteral("添加新部门...");
// The name under which WindowRegistry is asked for the department window, both for its existence
// and to show it.
const QString DepartmentWindow = QStringLiteral("Dept");

// Only fx 1 is income; every other value is treated as expense.
bool income(const expenses::Side &side) { return side.fx == 1; }

} // namespace

// The row is copied, so the caller's may go away. The side is kept as a reference and has to
// outlive the dialog.
ExpenseEntryDialog::ExpenseEntryDialog(const expenses::Side &side, const Row *current, QWidget *parent)
    : MasterDialog(parent), m_side(side)
{
    if (current)
        m_current = *current;
    const bool in = income(side);
    setWindowTitle(in ? QStringLiteral("收入信息") : QStringLiteral("费用信息"));
    comFy = new QComboBox(this);
    btnType = new QToolButton(this);
    btnType->setText(QStringLiteral("…"));
    tfyje = moneyBox(this);
    comUser = new QComboBox(this);
    comYhzh = new QComboBox(this);
    tnote = new QLineEdit(this);
    ListKit::limitTyping(tnote, 50);
    ListKit::refuseTypedCharacters(tnote);
    dateCg = new QDateEdit(this);
    dateCg->setCalendarPopup(true);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    comDept = new QComboBox(this);

    auto *kindRow = new QHBoxLayout;
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(comFy, 1);
    kindRow->addWidget(btnType);
    auto *kindBox = new QWidget(this);
    kindBox->setLayout(kindRow);
    kindBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *form = formGrid({{in ? QStringLiteral("收入名称：") : QStringLiteral("费用名称："), kindBox},
                           {in ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), tfyje},
                           {QStringLiteral("经办人："), comUser},
                           {in ? QStringLiteral("收款账户：") : QStringLiteral("付款账户："), comYhzh},
                           {QStringLiteral("备注："), tnote},
                           {QStringLiteral("发生日期："), dateCg},
                           {QStringLiteral("部门名称："), comDept}},
                          this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(btnPrin = makeButton(QStringLiteral("打印(F4)"), [this] { btnPrinClick(); }));
    buttons->addWidget(btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    // FormActivate may hide the print button. The key is bound apart from it, so without this test
    // F4 would still save and print.
    bindKey(Qt::Key_F4, [this] {
        if (!btnPrin->isHidden())
            btnPrinClick();
    });
    connect(btnType, &QToolButton::clicked, this, &ExpenseEntryDialog::btnTypeClick);
    // This signal also comes when code fills the combo or selects in it, which is why
    // comDeptChange asks m_filling first.
    connect(comDept, &QComboBox::currentIndexChanged, this, &ExpenseEntryDialog::comDeptChange);
    // The department window refills this combo on "确定".
    CallerTargets::registerTarget(callerCode(), QStringLiteral("comDept"), comDept);
    resize(420, 300);
}

// The registration holds a pointer to comDept, so it must not outlast the dialog. It is removed
// only if it still names this combo, as another dialog of the same side may have registered its
// own since.
ExpenseEntryDialog::~ExpenseEntryDialog()
{
    if (CallerTargets::target(callerCode(), QStringLiteral("comDept")) == comDept)
        CallerTargets::unregisterTarget(callerCode(), QStringLiteral("comDept"));
}

// Expense and income have separate codes, so dialogs of the two sides do not take each other's
// place as target. Registration, removal and CallerFlag all have to use this same code.
QString ExpenseEntryDialog::callerCode() const
{
    return income(m_side) ? QStringLiteral("fyjsr_add1") : QStringLiteral("fyjsr_add");
}

// Offers only the kinds of this side, by fy_fx. It stands apart from FormActivate because
// btnTypeClick needs it again after the kinds were edited.
void ExpenseEntryDialog::fillKinds()
{
    FillCxComboWithCodesWhere(comFy, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                              QStringLiteral("id"), QStringLiteral("where fy_fx = ?"), {m_side.fx}, {});
}

void ExpenseEntryDialog::fillDepartments()
{
    // Filling may change the current item; the flag keeps that from being taken for the user's
    // choice.
    m_filling = true;
    // "添加新部门..." only where the department window can be opened.
    FillCxComboWithCodesWhere(comDept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                              QStringLiteral("id"), QStringLiteral("where 1 = 1"), {},
                              WindowRegistry::hasWindow(DepartmentWindow) ? AddDepartmentItem : QString());
    m_filling = false;
}

void ExpenseEntryDialog::FormActivate()
{
    applyFontSize();
    // Where NoPrintBeforeSave is set, the button goes away and F4 with it.
    btnPrin->setVisible(!IsTrue(NoPrintBeforeSave));
    FillCxComboWithCodesWhere(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                              QStringLiteral("id"), QStringLiteral("where 1 = 1"), {}, NoAccountText);
    // Only users with u_jy = 0 and a name are offered; coalesce makes a null name count as an
    // empty one. An entry whose person is not among them opens with no person chosen.
    FillCxComboWithCodesWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                              QStringLiteral("id"),
                              QStringLiteral("where u_jy = 0 and coalesce(u_name, '') <> ''"), {}, {});
    fillKinds();
    fillDepartments();
    // Set again because fillDepartments has just cleared it, and the selections below change
    // comDept too.
    m_filling = true;
    if (!m_current) {
        // The first item is preselected unless the list is empty. With no department stored,
        // "添加新部门..." itself can be first; it is no department, so nothing is chosen then.
        for (QComboBox *c : {comYhzh, comUser, comFy, comDept})
            c->setCurrentIndex(c->count() > 0 && c->itemText(0) != AddDepartmentItem ? 0 : -1);
        tnote->clear();
        tfyje->setText(QStringLiteral("0"));
        dateCg->setDate(QDate::currentDate());
    } else {
        // A text no longer among the items leaves its list without a choice.
        comUser->setCurrentIndex(comUser->findText(m_current->text("u_name")));
        comDept->setCurrentIndex(comDept->findText(m_current->text("de_name")));
        comYhzh->setCurrentIndex(comYhzh->findText(m_current->text("fy_kmmc")));
        comFy->setCurrentIndex(comFy->findText(m_current->text("fy_lx")));
        tnote->setText(m_current->text("fy_note"));
        // Multiplying by the side's sign turns the stored amount into the one the user types: with
        // a sign of -1, a stored -120.5 appears as "120.50".
        tfyje->setText(QString::number(m_current->num("fy_je") * m_side.sign, 'f', 2));
        // The first ten characters are the date in yyyy-MM-dd form; a time behind them would make
        // the parse fail.
        dateCg->setDate(QDate::fromString(m_current->text("fy_rq").left(10), QStringLiteral("yyyy-MM-dd")));
    }
    m_filling = false;
    // The amount is selected whole, so the first digit typed replaces the "0" of a new entry.
    tfyje->setFocus();
    tfyje->selectAll();
}

// Returns true only when the entry was saved and the dialog accepted. After a refusal or an error
// it returns false and leaves the dialog open with its input, and btnPrinClick depends on that.
bool ExpenseEntryDialog::btnOKClick()
{
    expenses::Entry e;
    // The C locale makes the point the decimal sign whatever the system's settings. Text that is
    // no number gives 0, which then goes through entryRefusal like any other amount.
    e.amount = QLocale::c().toDouble(tfyje->text().trimmed());
    // A combo without a choice gives an empty string here and below, and entryRefusal sees it
    // before anything is written.
    e.kind = comFy->currentIndex() >= 0 ? comFy->currentText() : QString();
    e.userSn = comUser->currentIndex() >= 0 ? GetCxComboCode(comUser, comUser->currentIndex()) : QString();
    e.deptSn = comDept->currentIndex() >= 0 ? GetCxComboCode(comDept, comDept->currentIndex()) : QString();
    e.account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString();
    e.note = tnote->text();
    e.date = dateCg->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString refusal = expenses::entryRefusal(m_side, e);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    try {
        if (m_current) {
            // The list may be out of date by the time of saving. False means the entry no longer
            // waits, so nothing is recorded as saved.
            if (!expenses::modifyEntry(MainDb(), m_current->integer("id"), m_side, e)) {
                Messages::info(QStringLiteral("该信息已审核或已删除，不能修改！"));
                return false;
            }
            // A changed entry keeps its bill number; only addEntry hands out a new one.
            m_saved = m_current->text("gl_djh");
        } else {
            m_saved = expenses::addEntry(MainDb(), m_side, e, CurAdminName);
        }
    } catch (const std::exception &ex) {
        // m_saved is assigned only after the call has returned, so an exception leaves it empty
        // for the caller.
        MainDb().rollbackAbandoned();
        Messages::error(ErrorText(ex));
        return false;
    }
    accept();
    return true;
}

// Saves and leaves only the row id behind; the register prints once exec has returned. The id is
// looked up by bill number, and if no row is found the conversion gives 0, which means nothing to
// print.
void ExpenseEntryDialog::btnPrinClick()
{
    // A refused save prints nothing, and the dialog still closes.
    if (btnOKClick())
        m_printId = MainDb()
                        .scalar(QStringLiteral("select id from jxc_yyfy where gl_djh = ? order by id limit 1"), {m_saved})
                        .toLongLong();
    else
        reject();
}

void ExpenseEntryDialog::btnTypeClick()
{
    {
        // The inner block destroys the window before the kinds are read again. It shows the same
        // side's kinds, by fx.
        TF_Fylx kinds(m_side.fx, this);
        kinds.exec();
    }
    // The kind chosen before is not restored.
    fillKinds();
    // The refilled list may be empty if its kinds were deleted; then nothing is chosen.
    comFy->setCurrentIndex(comFy->count() > 0 ? 0 : -1);
}

// Acts only when the user picks "添加新部门..."; real departments need no work here.
void ExpenseEntryDialog::comDeptChange(int index)
{
    if (m_filling || index < 0 || comDept->itemText(index) != AddDepartmentItem)
        return;
    // The department window refills the combo while it is open: no change event reopens it.
    m_filling = true;
    // Takes the choice off the adding item first, so it cannot remain as the department if the
    // window is closed without a result.
    comDept->setCurrentIndex(-1);
    // EditFlag is shared between windows; its value is put back after the department window,
    // whatever that did to it.
    const QString editBefore = EditFlag;
    // Tells the department window which registered combo to refill. It has to be set before
    // showModal and is cleared afterwards, so that a later opening does not take this dialog for
    // its caller.
    CallerFlag = callerCode();
    WindowRegistry::showModal(DepartmentWindow, this);
    CallerFlag.clear();
    EditFlag = editBefore;
    m_filling = false;
}

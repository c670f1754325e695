// The customer add and modify dialogs.
#include "masterdata/TF_Khgl_Add.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "masterdata/TF_Ghsgl_Type.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A list and the button that opens its window, side by side.
QWidget *withButton(QWidget *box, QToolButton *button, QWidget *parent)
{
    // The wrapper has no margins, so the pair lines up with the single fields of the form. The
    // list takes the spare width, and both widgets become children of the wrapper.
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(box, 1);
    button->setText(QStringLiteral("…"));
    h->addWidget(button);
    return w;
}

QLineEdit *textBox(int maxLength, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}
} // namespace

// Builds the fields that adding and modifying share, without loading any data; FormActivate of the
// derived dialog fills them. callerCode tells the two dialogs apart for the type window.
CustomerDialog::CustomerDialog(const QString &callerCode, QWidget *parent)
    : MasterDialog(parent), m_callerCode(callerCode)
{
    kh_name = textBox(128, this);
    comType = new QComboBox(this);
    btnType = new QToolButton(this);
    comZone = new QComboBox(this);
    btnZone = new QToolButton(this);
    kh_tele = textBox(32, this);
    kh_lxr = textBox(32, this);
    kh_lwje = formattedMoneyBox(this);
    chkDefault = new QCheckBox(QStringLiteral("默认客户"), this);
    chkForbid = new QCheckBox(QStringLiteral("禁用"), this);
    kh_address = textBox(128, this);
    kh_note = noteBox(200, this);
    chkTree = new QTreeWidget(this);
    chkTree->setHeaderHidden(true);
    chkTree->setMinimumWidth(160);

    auto *flags = new QWidget(this);
    auto *flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(chkDefault);
    flagRow->addWidget(chkForbid);
    flagRow->addStretch();
    QGridLayout *form = formGrid({{QStringLiteral("客户名称："), kh_name},
                                  {QStringLiteral("客户类型："), withButton(comType, btnType, this)},
                                  {QStringLiteral("所属地区："), withButton(comZone, btnZone, this)},
                                  {QStringLiteral("联系电话："), kh_tele},
                                  {QStringLiteral("联系人："), kh_lxr},
                                  {QStringLiteral("期初应收："), kh_lwje},
                                  {QString(), flags},
                                  {QStringLiteral("联系地址："), kh_address},
                                  {QStringLiteral("备        注："), kh_note}},
                                 this);
    auto *staff = new QVBoxLayout;
    staff->addWidget(new QLabel(QStringLiteral("所属业务员："), this));
    staff->addWidget(chkTree, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(staff);
    auto *hint = new QLabel(
        QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额,在往来帐款\r中的应收款功能输入期初金额.)")
            .replace(QLatin1Char('\r'), QLatin1Char('\n')),
        this);
    hint->setStyleSheet(QStringLiteral("color: #1e50a0;"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(hint);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    connect(btnType, &QToolButton::clicked, this, &CustomerDialog::btnTypeClick);
    connect(btnZone, &QToolButton::clicked, this, &CustomerDialog::btnZoneClick);
    setEnterMovesFocus(true);
    // Lets TF_Khgl_Type find this list by the caller code when it hands a type back.
    CallerTargets::registerTarget(m_callerCode, QStringLiteral("comType"), comType);
    resize(620, 400);
}

// The entry has to go while the combo box still exists; child widgets are destroyed only after
// this body has run.
CustomerDialog::~CustomerDialog() { CallerTargets::unregisterTarget(m_callerCode, QStringLiteral("comType")); }

// Reads types, regions and staff afresh, which discards earlier selections and ticks. Both
// FormActivate methods call it before they set any values, because choosing by name needs filled
// lists.
void CustomerDialog::fillLists()
{
    FillCxComboFromTable(comType, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QString());
    FillCxComboFromTable(comZone, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QString());
    // The first entry is the default for a new customer; TF_Khgl_Modi replaces it with the stored
    // one. An empty list stays without a selection.
    comType->setCurrentIndex(0);
    comZone->setCurrentIndex(0);
    chkTree->clear();
    // The root is only a heading. tickSalespersons and input rely on it being the first top-level
    // item with the staff directly below.
    auto *root = new QTreeWidgetItem(chkTree, QStringList{QStringLiteral("选择业务员")});
    for (const Row &r : MainDb().query(QStringLiteral("select u_name from jxc_user order by id"))) {
        auto *item = new QTreeWidgetItem(root, QStringList{r.text(0)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A tree item shows a check box only once it has a check state, so the unticked state is
        // set explicitly.
        item->setCheckState(0, Qt::Unchecked);
    }
    chkTree->expandAll();
}

// Sets ticks but removes none, so it expects the fresh tree from fillLists. A name that is not in
// the tree is passed over, and without a root the loop does not run.
void CustomerDialog::tickSalespersons(const QStringList &names)
{
    QTreeWidgetItem *root = chkTree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (names.contains(root->child(i)->text(0)))
            root->child(i)->setCheckState(0, Qt::Checked);
}

customers::CustomerInput CustomerDialog::input() const
{
    customers::CustomerInput in;
    in.name = kh_name->text();
    // Type and region are passed by name, not by id; with nothing selected the text is empty.
    in.type = comType->currentText();
    in.zone = comZone->currentText();
    in.tele = kh_tele->text();
    in.contact = kh_lxr->text();
    in.openingReceivable = kh_lwje->value();
    in.isDefault = chkDefault->isChecked();
    in.forbidden = chkForbid->isChecked();
    in.address = kh_address->text();
    in.note = kh_note->toPlainText();
    // The ticked staff in tree order.
    QTreeWidgetItem *root = chkTree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->checkState(0) == Qt::Checked)
            in.salespersons << root->child(i)->text(0);
    return in;
}

// Decides whether the entry may be written. A missing name is refused, while a name already in use
// only leads to a question, so the user can knowingly store it twice. excludeId is the customer
// being edited, or 0 when adding.
bool CustomerDialog::mayStore(qint64 excludeId, const QString &duplicateQuestion)
{
    const QString name = kh_name->text();
    if (name.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("客户名称必须填写！"));
        return false;
    }
    // The question appears only if the name exists; for a new name the right side is not
    // evaluated.
    return !customers::nameExists(MainDb(), name, excludeId) || Messages::ask(duplicateQuestion);
}

void CustomerDialog::btnTypeClick()
{
    // The flag must be set before the window opens and last until exec returns, because the type
    // window reads it when it is left with 退出. In the add dialog it is "khgl_add", which is in
    // that window's list of callers.
    CallerFlag = m_callerCode;
    {
        TF_Khgl_Type window(this);
        window.exec();
    }
    // Cleared only after the window is gone, so that a type window opened later from elsewhere
    // does not refill this dialog's list.
    CallerFlag.clear();
}

void CustomerDialog::btnZoneClick()
{
    // The region window hands nothing back: a new region is offered the next time.
    CallerFlag = m_callerCode;
    {
        // TF_Zone keeps the plain btnExitClick of its base class, which closes without touching
        // the caller.
        TF_Zone window(this);
        window.exec();
    }
    CallerFlag.clear();
}

// ---------------------------------------------------------------- add

TF_Khgl_Add::TF_Khgl_Add(QWidget *parent) : CustomerDialog(QStringLiteral("khgl_add"), parent)
{
    setWindowTitle(QStringLiteral("增加客户"));
}

void TF_Khgl_Add::FormActivate()
{
    applyFontSize();
    fillLists();
    for (QLineEdit *e : {kh_name, kh_tele, kh_lxr, kh_address})
        e->clear();
    kh_note->clear();
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
    kh_lwje->setValue(0);
    // The opening amount can be entered only while adding; TF_Khgl_Modi locks the same field.
    kh_lwje->setEnabled(true);
    m_id = 0;
    m_sn.clear();
    kh_name->setFocus();
}

bool TF_Khgl_Add::btnOKClick()
{
    // Id 0 excludes no customer, so every existing one with this name counts as a duplicate.
    if (!mayStore(0, QStringLiteral("客户已经存在，确认重复添加吗？")))
        return false;
    m_sn = customers::addCustomer(MainDb(), input());
    accept();
    return true;
}

// ---------------------------------------------------------------- modify

TF_Khgl_Modi::TF_Khgl_Modi(QWidget *parent) : CustomerDialog(QStringLiteral("khgl_modi"), parent)
{
    setWindowTitle(QStringLiteral("修改客户"));
}

void TF_Khgl_Modi::FormActivate()
{
    applyFontSize();
    const Row row = F_DataModule->query(QStringLiteral("Q_Khxx"))->current();
    // Both keys are remembered for btnOKClick: the id keeps the customer from being its own
    // duplicate, and the code tells modifyCustomer which one to change.
    m_id = row.integer(QStringLiteral("id"));
    m_sn = row.text(QStringLiteral("kh_sn"));
    // Has to come before the choices by name and the ticks below, since it resets all of them.
    fillLists();
    kh_name->setText(row.text(QStringLiteral("kh_name")));
    kh_lxr->setText(row.text(QStringLiteral("kh_lxr")));
    kh_tele->setText(row.text(QStringLiteral("kh_tele")));
    kh_address->setText(row.text(QStringLiteral("kh_address")));
    kh_note->setPlainText(row.text(QStringLiteral("kh_note")));
    kh_lwje->setValue(row.num(QStringLiteral("kh_lwje")));
    // The amount is shown but cannot be edited; input still passes the displayed value along.
    kh_lwje->setEnabled(false);
    chkDefault->setChecked(row.yes(QStringLiteral("kh_default")));
    chkForbid->setChecked(row.yes(QStringLiteral("kh_forbid")));
    // A stored name that is no longer in the list selects nothing.
    comType->setCurrentIndex(comType->findText(row.text(QStringLiteral("kt_name"))));
    comZone->setCurrentIndex(comZone->findText(row.text(QStringLiteral("z_name"))));
    // The names are stored in one text, separated by commas: "A,B," ticks A and B. Empty parts are
    // dropped, so an empty text ticks nobody.
    tickSalespersons(row.text(QStringLiteral("kh_uname")).split(QLatin1Char(','), Qt::SkipEmptyParts));
}

bool TF_Khgl_Modi::btnOKClick()
{
    // With the customer's own id excluded, saving under an unchanged name raises the question only
    // if another customer also has it.
    if (!mayStore(m_id, QStringLiteral("客户已经存在，确认可以重复吗？")))
        return false;
    customers::modifyCustomer(MainDb(), m_sn, input());
    accept();
    return true;
}

// Units, sizes and colours.
#include "masterdata/TF_Dwgl.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Runs the unit, size and colour windows from one manager and one add dialog, with table, texts
// and combo kind taken from a NameListTexts record. The add dialog stores a name, after which the
// manager reopens its query, selects the top row and refills the caller's combo through
// refillNameCombo(); confirming and deleting refill it too. Grid and combo are both ordered by
// descending id, so the newest name leads in each. A null combo, meaning no target was found, is
// left alone.
void refillNameCombo(QComboBox *combo, const NameListTexts &t)
{
    if (!combo)
        return;
    FillComboFromTable(combo, t.list.table, t.list.nameColumn, QStringLiteral("id desc"), QStringLiteral("0"),
                       t.firstItem);
}

// ---------------------------------------------------------------- add dialog

NameListAdd::NameListAdd(const NameListTexts &texts, QWidget *parent) : MasterDialog(parent), m_texts(texts)
{
    setWindowTitle(texts.addCaption);
    tname = new QLineEdit(this);
    tname->setMaxLength(texts.maxLength);
    // Of the three lists, the sizes alone set this flag.
    if (texts.refuseCharacters)
        ListKit::refuseTypedCharacters(tname);
    auto *row = new QHBoxLayout;
    row->addWidget(formLabel(texts.nameLabel, this));
    row->addWidget(tname);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { saveValue(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { saveValue(); });
}

void NameListAdd::FormActivate()
{
    applyFontSize();
    tname->clear();
    tname->setFocus();
}

void NameListAdd::saveValue()
{
    // Blanks around the name are dropped, so "  kg " is stored as "kg" and a name of blanks alone
    // counts as empty, which keeps the dialog open.
    const QString name = tname->text().trimmed();
    if (name.isEmpty()) {
        Messages::info(m_texts.emptyMessage);
        return;
    }
    namelists::addName(MainDb(), m_texts.list, name);
    // Kept in its trimmed form, the same text given to addName(), so the manager can find it in
    // the refilled combo.
    m_added = name;
    accept();
}

// ---------------------------------------------------------------- manager

NameListManager::NameListManager(const NameListTexts &texts, QWidget *parent) : MasterDialog(parent), m_texts(texts)
{
    setWindowTitle(texts.caption);
    resize(420, 420);
    m_grid = new ListGrid(F_DataModule->query(texts.queryName), this);
    m_grid->setColumns({{texts.list.snColumn, QStringLiteral("编号")}, {texts.list.nameColumn, texts.nameCaption}});
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &NameListManager::btnOKClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("确定"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { btnExitClick(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

QComboBox *NameListManager::callerCombo() const
{
    // Any other caller gets null, and afterAdd() and setComValue() then leave out the combo work.
    if (CallerFlag != QLatin1String("spxxgl_add") && CallerFlag != QLatin1String("spxxgl_modi"))
        return nullptr;
    return CallerTargets::comboTarget(CallerFlag, m_texts.targetKind);
}

void NameListManager::FormActivate()
{
    applyFontSize();
    SharedQuery *q = m_grid->query();
    // afterAdd() relies on this descending order when it selects row 0. The table name goes in as
    // text because SQL cannot bind an identifier as a parameter.
    q->setSQL(QStringLiteral("select * from %1 order by id desc").arg(m_texts.list.table));
    q->open();
}

void NameListManager::btnAddClick()
{
    NameListAdd dialog(m_texts, this);
    // The dialog is a local object that outlives exec(), so the saved name can still be read from
    // it.
    if (dialog.exec() == QDialog::Accepted)
        afterAdd(dialog.addedName());
}

void NameListManager::afterAdd(const QString &name)
{
    // The query has to be read again before the selection, or row 0 would be the previously newest
    // name.
    m_grid->query()->open();
    m_grid->selectRow(0); // the newest first
    if (QComboBox *combo = callerCombo()) {
        refillNameCombo(combo, m_texts);
        // After adding a unit, the fixed first item holds index 0 and the new name index 1; sizes
        // and colours have no such item, so the new name is at 0. With equal names findText()
        // returns the first, which is the newest.
        combo->setCurrentIndex(combo->findText(name));
    }
}

void NameListManager::setComValue()
{
    if (QComboBox *combo = callerCombo()) {
        refillNameCombo(combo, m_texts);
        // Selects the name of the manager's current row, so the query must still be open when this
        // runs.
        combo->setCurrentIndex(combo->findText(m_grid->query()->field(m_texts.list.nameColumn)));
    }
}

void NameListManager::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (q->isEmpty() || !Messages::ask(m_texts.deleteQuestion))
        return;
    // The row is identified by its code column, not by its id.
    namelists::deleteByCode(MainDb(), m_texts.list, q->field(m_texts.list.snColumn));
    q->open();
    // Refilling here keeps the deleted name from staying on offer in the caller's combo, which
    // then follows the row that is current after the reopening.
    setComValue();
}

void NameListManager::btnOKClick()
{
    // Must come before accept(), whose path through done() closes the query that the name is read
    // from.
    setComValue();
    accept();
}

void NameListManager::btnExitClick() { reject(); }

void NameListManager::done(int r)
{
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- the three lists

NameListTexts TF_Dwgl::texts()
{
    // The values follow the field order of NameListTexts, so a field inserted in the struct needs
    // its value at the same position in all three texts() functions. Here 32 is the length limit
    // and false lets the box take every character.
    return {namelists::units(),
            QStringLiteral("Q_Dw"),
            QStringLiteral("单位管理"),
            QStringLiteral("单位名称"),
            QStringLiteral("增加单位"),
            QStringLiteral("单位名称："),
            32,
            false,
            QStringLiteral("单位名称必须填写！"),
            QStringLiteral("您确定要删除该单位信息吗！"),
            QStringLiteral("ComDw"),
            QStringLiteral("增加新单位...")};
}
NameListTexts TF_Ggxh::texts()
{
    // The empty last text means the combo gets no extra first item and starts with the newest
    // size.
    return {namelists::sizes(),
            QStringLiteral("Q_Ggxh"),
            QStringLiteral("规格型号"),
            QStringLiteral("规格型号"),
            QStringLiteral("增加规格型号"),
            QStringLiteral("规格型号名称："),
            64,
            true,
            QStringLiteral("规格型号名称必须填写！"),
            QStringLiteral("您确定要删除该规格型号吗！"),
            QStringLiteral("comGgxh"),
            QString()};
}
NameListTexts TF_Color::texts()
{
    return {namelists::colours(),
            QStringLiteral("Q_Color"),
            QStringLiteral("颜色管理"),
            QStringLiteral("颜色名称"),
            QStringLiteral("颜色"),
            QStringLiteral("颜色名称："),
            64,
            false,
            QStringLiteral("颜色名称必须填写！"),
            QStringLiteral("您确定要删除该颜色信息吗！"),
            QStringLiteral("comColor"),
            QString()};
}

// texts() is static, so it can be called before the base class exists; the base keeps its own copy
// of the temporary record.
TF_Dwgl::TF_Dwgl(QWidget *parent) : NameListManager(texts(), parent) {}
TF_Ggxh::TF_Ggxh(QWidget *parent) : NameListManager(texts(), parent) {}
TF_Color::TF_Color(QWidget *parent) : NameListManager(texts(), parent) {}

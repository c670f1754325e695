// The partner pick dialog of the advanced searches.
#include "frame/PartnerSearchPick.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the operator choose a partner from a list and writes the name into the target box of the
// dialog that opened it. Setup supplies captions, columns, search fields and the shared query; a
// derived class supplies openList, which FormActivate calls to load the rows. Typing narrows the
// loaded rows, and btnOKClick writes the name field and accepts. The target is a plain pointer, so
// it must outlive the dialog.
PartnerSearchPick::PartnerSearchPick(const Setup &setup, QLineEdit *target, QWidget *parent)
    : MasterDialog(parent), m_setup(setup), m_target(target)
{
    setWindowTitle(setup.title);
    tKey = new QLineEdit(this);
    tKey->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    ListKit::refuseTypedCharacters(tKey);
    grid = new ListGrid(F_DataModule->query(setup.queryName), this);
    grid->setColumns(setup.columns);
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(setup.searchCaption, this));
    search->addWidget(tKey, 1);
    buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(tKey, &QLineEdit::textChanged, this, [this] { filter(); });
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F2, [this] { tKey->setFocus(); });
    bindKey(Qt::Key_Escape, [this] { reject(); });
}

void PartnerSearchPick::FormActivate()
{
    openList();
    // clear sends textChanged only if there was text in the box, so filter is called as well to
    // make sure the list opens with every row.
    tKey->clear();
    filter();
    tKey->setFocus();
}

void PartnerSearchPick::filter()
{
    // The loaded list is filtered in place: no new query while typing.
    const QString key = tKey->text().trimmed();
    if (key.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(ListKit::fieldsContain(m_setup.searchFields, key));
}

void PartnerSearchPick::btnOKClick()
{
    // With no visible or no current row the dialog stays open and the target keeps its text.
    if (grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
        return;
    m_target->setText(grid->query()->current().text(m_setup.nameField));
    accept();
}

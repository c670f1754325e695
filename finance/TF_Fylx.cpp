// The kinds window and the kind dialog.
#include "finance/TF_Fylx.h"

#include "database/DataModule.h"
#include "finance/ExpenseData.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Maintains the expense or income kinds of one side, given by fx, in a list window and a small
// dialog for a single kind. The list passes the dialog only an id, 0 for a new kind, and the
// dialog reads and writes the record itself. The list therefore refreshes its query after each
// dialog and each deletion. FormActivate has to open the query before the buttons can work on a
// current row, and done closes it.
TF_Fylx::TF_Fylx(int fx, QWidget *parent) : MasterDialog(parent), m_fx(fx)
{
    setWindowTitle(QStringLiteral("类型"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    bar->addWidget(btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    bar->addWidget(btnDele = makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    bar->addWidget(btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); }));
    bar->addStretch();
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Fylx")), this);
    m_grid->setColumns({{QStringLiteral("fy_lx"), QStringLiteral("类型名称")},
                        {QStringLiteral("fy_note"), QStringLiteral("附加说明")}});
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Fylx::btnModiClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(420, 360);
}

// The fx condition keeps the other side's kinds out of the list; ordering by id puts kinds added
// later at the end.
void TF_Fylx::FormActivate()
{
    applyFontSize();
    m_grid->query()->setSQL(QStringLiteral("select * from jxc_fylx where fy_fx = ? order by id"), {m_fx});
    m_grid->query()->open();
}

// Adding and changing differ only in the id. The refresh follows even when the dialog was
// cancelled, as its result is not asked.
void TF_Fylx::edit(bool modify)
{
    const qint64 id = modify ? m_grid->query()->current().integer(QStringLiteral("id")) : 0;
    {
        TF_Fylx_Sele dialog(m_fx, id, this);
        dialog.exec();
    }
    m_grid->query()->refresh();
}

void TF_Fylx::btnAddClick() { edit(false); }

void TF_Fylx::btnModiClick()
{
    // A double click and the button both come here; without a row there is no id to change.
    if (!m_grid->query()->isEmpty())
        edit(true);
}

// The refusal is looked up before the question, so the user is not asked to confirm a deletion
// that cannot happen. The id is read once, so check and deletion concern the same kind.
void TF_Fylx::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (q->isEmpty())
        return;
    const qint64 id = q->current().integer(QStringLiteral("id"));
    const QString refusal = expenses::kindDeleteRefusal(MainDb(), id);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该类型信息吗！")))
        return;
    expenses::deleteKind(MainDb(), id);
    q->refresh();
}

// The query is shared through the data module, so it is closed however the window is left.
void TF_Fylx::done(int r)
{
    m_grid->query()->close();
    MasterDialog::done(r);
}

TF_Fylx_Sele::TF_Fylx_Sele(int fx, qint64 id, QWidget *parent) : MasterDialog(parent), m_fx(fx), m_id(id)
{
    setWindowTitle(QStringLiteral("类型设置"));
    tname = new QLineEdit(this);
    ListKit::limitTyping(tname, 32);
    tnote = new QLineEdit(this);
    ListKit::limitTyping(tnote, 100);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(formGrid({{QStringLiteral("类型名称："), tname}, {QStringLiteral("附加说明："), tnote}}, this));
    layout->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); },
                                         QStringLiteral("退出(Esc)")));
    // The buttons are found by their order among the children: 0 is the main button, 1 the exit
    // button. Another QPushButton created before them would shift both pointers.
    btnOK = findChildren<QPushButton *>().value(0);
    btnExit = findChildren<QPushButton *>().value(1);
    resize(360, 120);
}

void TF_Fylx_Sele::FormActivate()
{
    applyFontSize();
    if (m_id != 0) {
        const auto k = MainDb().one(QStringLiteral("select fy_lx, fy_note from jxc_fylx where id = ?"), {m_id});
        // The kind may have been deleted since the list was read; the fields are then left blank.
        tname->setText(k ? k->text(0) : QString());
        tnote->setText(k ? k->text(1) : QString());
    } else {
        tname->clear();
        tnote->clear();
    }
    tname->setFocus();
}

void TF_Fylx_Sele::btnOKClick()
{
    const QString name = tname->text().trimmed();
    // A name of nothing but blanks leaves the dialog open without a message.
    if (name.isEmpty())
        return;
    const QString refusal = expenses::kindNameRefusal(MainDb(), name, m_id);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // Only a new kind is given fx; a change passes just the name and the note.
    if (m_id != 0)
        expenses::modifyKind(MainDb(), m_id, name, tnote->text());
    else
        expenses::addKind(MainDb(), name, tnote->text(), m_fx);
    accept();
}

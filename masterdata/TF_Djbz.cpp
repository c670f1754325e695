// Document remarks and the remark picker.
#include "masterdata/TF_Djbz.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/StaffData.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Offers two lists of note texts, the stored remarks in jxc_djbz and the notes found in jxc_jhd,
// each with its own query opened on activation and closed in done(). Confirming takes the text
// from the tab in front and hands it to the caller's control. The editor gets no record passed in:
// it reads the current row of Q_Djbz itself, and its btnFlag decides between a new remark and a
// change.
TF_Djbz *F_Djbz = nullptr;
TF_Djbz_Add *F_Djbz_Add = nullptr;

TF_Djbz::TF_Djbz(QWidget *parent) : MasterDialog(parent)
{
    F_Djbz = this;
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    resize(560, 420);
    auto *bar = new QHBoxLayout;
    bar->addWidget(makeButton(QStringLiteral("新增"), [this] { btnAddClick(); }));
    bar->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    bar->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    bar->addWidget(makeButton(QStringLiteral("确定"), [this] { btnOKClick(); }));
    bar->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    bar->addStretch();
    pages = new QTabWidget(this);
    pages->setTabPosition(QTabWidget::South);
    m_remarks = new ListGrid(F_DataModule->query(QStringLiteral("Q_Djbz")), pages);
    m_remarks->setColumns(
        {{QStringLiteral("dj_sn"), QStringLiteral("编号")}, {QStringLiteral("dj_name"), QStringLiteral("内容")}});
    m_remarks->view()->horizontalHeader()->setStretchLastSection(true);
    m_history = new ListGrid(F_DataModule->query(QStringLiteral("Q_DjbzLs")), pages);
    m_history->setColumns({{QStringLiteral("j_note"), QStringLiteral("内容")}});
    m_history->view()->horizontalHeader()->setStretchLastSection(true);
    // The history numbers its rows from 1 in the row indicator column.
    m_history->view()->verticalHeader()->setVisible(true);
    m_history->view()->verticalHeader()->setFixedWidth(40);
    // The order of the tabs matters: index 0 must stay the remarks, since activation selects it
    // and btnOKClick() picks the column to read by it.
    pages->addTab(m_remarks, QStringLiteral("单据常用备注信息"));
    pages->addTab(m_history, QStringLiteral("单据备注录入历史"));
    connect(m_remarks, &ListGrid::rowDoubleClicked, this, &TF_Djbz::btnOKClick);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(pages, 1);
}

TF_Djbz::~TF_Djbz()
{
    // Another window may have taken over F_Djbz since, and its pointer must survive this
    // destructor.
    if (F_Djbz == this)
        F_Djbz = nullptr;
}

bool TF_Djbz::isKnownCaller(const QString &callerFlag)
{
    // The list is built on the first call and kept for later ones.
    static const QStringList codes{QStringLiteral("jh"),   QStringLiteral("th"),   QStringLiteral("xs"),
                                   QStringLiteral("spck"), QStringLiteral("qtxs"), QStringLiteral("qtxs_th")};
    return codes.contains(callerFlag);
}

void TF_Djbz::FormActivate()
{
    applyFontSize();
    pages->setCurrentIndex(0);
    SharedQuery *remarks = m_remarks->query();
    remarks->setSQL(QStringLiteral("select * from jxc_djbz order by id"));
    remarks->open();
    SharedQuery *history = m_history->query();
    // Receipts with an empty note are left out, and so are those with a NULL note, because
    // comparing NULL with <> is not true in SQL.
    history->setSQL(QStringLiteral("select j_note from jxc_jhd where j_note <> '' order by id limit 10"));
    history->open();
}

void TF_Djbz::btnAddClick()
{
    {
        TF_Djbz_Add editor(this);
        // Set between construction and exec(), because the editor chooses its title and starting
        // text by this flag when it is activated.
        editor.btnFlag = QStringLiteral("1");
        editor.exec();
    }
    m_remarks->query()->refresh();
}

void TF_Djbz::btnModiClick()
{
    // The editor takes dj_name, dj_sn and id from the current row, so there must be one.
    if (m_remarks->query()->isEmpty())
        return;
    {
        TF_Djbz_Add editor(this);
        editor.btnFlag = QStringLiteral("2");
        editor.exec();
    }
    m_remarks->query()->refresh();
}

void TF_Djbz::btnDeleClick()
{
    SharedQuery *q = m_remarks->query();
    // The empty test comes first, so no question is asked when there is nothing to delete.
    if (q->isEmpty() || !Messages::ask(QStringLiteral("您确定要删除当前备注信息吗！")))
        return;
    remarks::deleteRemark(MainDb(), q->current().integer(QStringLiteral("id")));
    q->refresh();
}

void TF_Djbz::btnOKClick()
{
    // With the second tab in front the index is 1 and the text comes from j_note; with the first
    // it is 0 and comes from dj_name.
    const QString text = pages->currentIndex() == 0 ? m_remarks->query()->field(QStringLiteral("dj_name"))
                                                    : m_history->query()->field(QStringLiteral("j_note"));
    // For example, "th" writes into the "tnote" control registered under "th", while a code
    // outside the list writes nothing and the dialog just closes.
    if (isKnownCaller(CallerFlag))
        CallerTargets::setControlText(CallerTargets::target(CallerFlag, QStringLiteral("tnote")), text);
    // The text was fetched above because accept() leads to done(), which closes both queries.
    accept();
}

void TF_Djbz::done(int r)
{
    m_remarks->query()->close();
    m_history->query()->close();
    MasterDialog::done(r);
}

TF_Djbz_Add::TF_Djbz_Add(QWidget *parent) : MasterDialog(parent)
{
    F_Djbz_Add = this;
    tname = new QLineEdit(this);
    // QLineEdit applies this limit to text set by code as well as to typing and pasting.
    tname->setMaxLength(64);
    ListKit::refuseTypedCharacters(tname);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("备注信息："), this));
    row->addWidget(tname, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    resize(420, 100);
}

void TF_Djbz_Add::FormActivate()
{
    applyFontSize();
    // Any value other than "1" counts as a change, here and in btnOKClick(), so the two tests must
    // stay in step.
    if (btnFlag == QLatin1String("1")) {
        setWindowTitle(QStringLiteral("增加常用备注信息"));
        tname->clear();
    } else {
        setWindowTitle(QStringLiteral("修改常用备注信息"));
        tname->setText(F_DataModule->query(QStringLiteral("Q_Djbz"))->field(QStringLiteral("dj_name")));
    }
}

bool TF_Djbz_Add::btnOKClick()
{
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_Djbz"));
    const bool changing = btnFlag != QLatin1String("1");
    // A changed remark passes its own dj_sn to the check and a new one passes an empty string, so
    // the check can tell the two cases apart.
    const QString refusal =
        remarks::saveRefusal(MainDb(), tname->text(), changing ? q->field(QStringLiteral("dj_sn")) : QString());
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    // Id 0 stands for a new remark. Changing the row with id 7 passes 7, and the row is still the
    // one picked in the list because the editor runs modally over it.
    remarks::saveRemark(MainDb(), changing ? q->current().integer(QStringLiteral("id")) : 0, tname->text());
    accept();
    return true;
}

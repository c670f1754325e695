// Top-up bonus rules window and dialog.
#include "members/TF_Hyzs.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "members/StoredValue.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Lists the top-up bonus rules and edits one of them at a time in a second dialog. Both work on
// the same shared query: the list keeps its current row, and when EditFlag says "modi" the dialog
// takes its values and the rule's id from that row. Adding and modifying set the flag, run the
// dialog, clear the flag and refresh the list. The dialog saves only input that passes the refusal
// check, with id 0 standing for a new rule.
TF_Hyzs::TF_Hyzs(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("会员充值赠送设置"));
    resize(720, 420);
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_GhsDJ")), this);
    m_grid->setColumns({{QStringLiteral("hs_sn"), QStringLiteral("编号")},
                        {QStringLiteral("hs_czje"), QStringLiteral("充值金额"), 2},
                        {QStringLiteral("hs_zsje"), QStringLiteral("赠送金额"), 2},
                        {QStringLiteral("hs_myje"), QStringLiteral("每月赠送"), 2},
                        {QStringLiteral("hs_note"), QStringLiteral("说明")}});
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);
    // A double click on a row does the same as the modify button.
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Hyzs::btnModiClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("导出"), [this] { btnExportClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
}

void TF_Hyzs::FormActivate()
{
    applyFontSize();
    m_grid->query()->setSQL(QStringLiteral("select * from jxc_hyczzs order by id"));
    m_grid->query()->open();
}

void TF_Hyzs::btnAddClick()
{
    // Must be set before exec(), since the dialog reads it while activating to choose between
    // empty fields and the current row.
    EditFlag = QStringLiteral("add");
    {
        // The inner block destroys the dialog before the flag is cleared and the list is read
        // again.
        TF_Hyzs_Sele dialog(this);
        dialog.exec();
    }
    EditFlag.clear();
    m_grid->query()->refresh();
}

void TF_Hyzs::btnModiClick()
{
    // Without rows there is no current rule for the dialog to load.
    if (m_grid->query()->isEmpty())
        return;
    EditFlag = QStringLiteral("modi");
    {
        TF_Hyzs_Sele dialog(this);
        dialog.exec();
    }
    EditFlag.clear();
    m_grid->query()->refresh();
}

void TF_Hyzs::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    // The question is asked only when there is a row, as the empty test comes first and ends the
    // condition.
    if (q->isEmpty() || !Messages::ask(QStringLiteral("您确定要删除该充值赠送信息吗！")))
        return;
    // Deletes by the id of the current row, so other rules with the same amounts are not touched.
    MainDb().exec(QStringLiteral("delete from jxc_hyczzs where id = ?"), {q->current().integer(QStringLiteral("id"))});
    q->refresh();
}

void TF_Hyzs::btnExportClick()
{
    if (!m_grid->query()->isEmpty())
        ListKit::exportWithDialog(*m_grid, this);
}

void TF_Hyzs::done(int r)
{
    // The query comes from F_DataModule by name and is not created by this window, so it is closed
    // here and not left to the grid.
    m_grid->query()->close();
    MasterDialog::done(r);
}

TF_Hyzs_Sele::TF_Hyzs_Sele(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("充值赠送设置"));
    // Builds the three amount boxes alike. Nine characters are a tighter limit than the
    // validator's upper bound: 999999.99 just fits, 1234567.89 does not. Standard notation keeps
    // out exponent forms such as 1e5.
    auto money = [this] {
        auto *e = new QLineEdit(this);
        e->setMaxLength(9);
        auto *v = new QDoubleValidator(-1e8, 1e9, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        return e;
    };
    tczje = money();
    tzsje = money();
    tmyje = money();
    comZsfs = new QComboBox(this);
    // Modes are added in ascending order, so an entry's index is the mode number. Loading and
    // saving both rely on that and use the index directly.
    for (int mode = 0; mode <= 2; ++mode)
        comZsfs->addItem(storedvalue::bonusModeText(mode));
    m_monthlyLabel = new QLabel(QStringLiteral("每月赠送："), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("充值："), tczje);
    form->addRow(QStringLiteral("赠送："), tzsje);
    form->addRow(QStringLiteral("赠送方式："), comZsfs);
    auto *monthly = new QHBoxLayout;
    monthly->addWidget(tmyje);
    monthly->addWidget(new QLabel(QStringLiteral("元"), this));
    form->addRow(m_monthlyLabel, monthly);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Mode 0 has no monthly part, so its label and box are hidden; any other index shows them. The
    // "元" label beside the box is not touched.
    connect(comZsfs, &QComboBox::currentIndexChanged, this, [this](int mode) {
        m_monthlyLabel->setHidden(mode == 0);
        tmyje->setHidden(mode == 0);
    });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

void TF_Hyzs_Sele::FormActivate()
{
    applyFontSize();
    const bool modify = EditFlag == QLatin1String("modi");
    const Row row = modify ? F_DataModule->query(QStringLiteral("Q_GhsDJ"))->current() : Row();
    // saveBonusRule and the refusal check both receive this id; 0 tells them that no existing rule
    // is being edited.
    m_id = modify ? row.integer(QStringLiteral("id")) : 0;
    auto text = [&](const char *f) { return QString::number(row.num(QString::fromLatin1(f)), 'f', 2); };
    tczje->setText(text("hs_czje"));
    tzsje->setText(text("hs_zsje"));
    tmyje->setText(text("hs_myje"));
    // Forces a change of index. After the constructor entry 0 is already current, so selecting 0
    // directly would emit nothing and leave the monthly box visible for mode 0. Going through -1
    // makes the next call run the handler.
    comZsfs->setCurrentIndex(-1);
    comZsfs->setCurrentIndex(modify ? int(row.integer(QStringLiteral("hs_zsfs"))) : 0);
    tczje->setFocus();
    tczje->selectAll();
}

bool TF_Hyzs_Sele::btnOKClick()
{
    // The monthly amount is passed on even when mode 0 hides its box, so the check and the save
    // receive whatever it still holds.
    const storedvalue::BonusRuleInput in{.topup = tczje->text().toDouble(),
                                         .bonus = tzsje->text().toDouble(),
                                         .mode = comZsfs->currentIndex(),
                                         .monthly = tmyje->text().toDouble()};
    // A refusal leaves the dialog open with the typed values, and nothing has been written by
    // then.
    const QString refusal = storedvalue::bonusRuleRefusal(MainDb(), m_id, in);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    storedvalue::saveBonusRule(MainDb(), m_id, in);
    accept();
    return true;
}

// The back office's list and entry of the till's cash movements.
#include "pos/TF_Posxs_Crk.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frame/CashierCombo.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "pos/PosShift.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace pos {

// Lists the cash paid into and taken out of the till from jxc_crk, and lets a user enter a new
// movement. The statement builder returns SQL and parameters together; the window's search runs
// them through the grid's query, and the printed totals are summed from the rows that grid shows.
// Entry runs through a modal dialog that is given "r" or "c", proposes a number, checks the amount
// and writes the movement. The list is searched again when that dialog was accepted, and left
// alone when it was cancelled.
Statement cashMovementsStatement(const QString &from, const QString &to, const QString &cashier)
{
    Statement s;
    // A movement has one amount, crk_je. The case expressions put it in rkje or ckje and 0 in the
    // other, so each column can be summed by itself: a "c" row of 50 gives rkje 0 and ckje 50.
    s.sql = QStringLiteral(
        "select id, gl_djh, crk_rq, case when crk_flag = 'r' then crk_je else 0 end as rkje, case when crk_flag = 'c' "
        "then crk_je else 0 end as ckje, case when crk_flag = 'r' then 'POS 入款' else 'POS 出款' end as dnote, "
        "a_name, a_name2 from jxc_crk where crk_flag in ('r', 'c') and crk_rq >= ? and crk_rq <= ?");
    // Parameters are positional. The two bounds must go in before CashierCondition, which is
    // handed the same list and whose text comes after the two date marks.
    s.params << from << to;
    s.sql += CashierCondition(QStringLiteral("a_name"), cashier, s.params) + QStringLiteral(" order by id desc");
    return s;
}

} // namespace pos

TF_Posxs_Crk *F_Posxs_Crk = nullptr;

namespace {

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("POS 出入款管理");
    d.periodCaption = QStringLiteral("查询日期：");
    d.goodsCaption.clear();
    d.warehouse = false; // the movements have no warehouse
    return d;
}

} // namespace

TF_Posxs_Crk::TF_Posxs_Crk(QWidget *parent) : StatisticsWindow(description(), parent)
{
    setObjectName(QStringLiteral("F_Posxs_Crk"));
    resize(900, 560);
    comAdmin = new QComboBox(this);
    comAdmin->setMinimumWidth(120);
    filterBar()->addWidget(new QLabel(QStringLiteral("收银员："), this));
    filterBar()->addWidget(comAdmin);
    filterBar()->addStretch();
    btnRk = new QPushButton(QStringLiteral("入款"), this);
    btnCk = new QPushButton(QStringLiteral("出款"), this);
    // Without this, Enter pressed in a field of a dialog could set off one of these buttons.
    for (QPushButton *b : {btnRk, btnCk})
        b->setAutoDefault(false);
    // The print button's index is looked up again for the second insert, because the first one
    // moved it. The result is 入款, 出款, then print.
    buttonBar()->insertWidget(buttonBar()->indexOf(btn_Prin), btnRk);
    buttonBar()->insertWidget(buttonBar()->indexOf(btn_Prin), btnCk);
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Poscrk")), this);
    cxGrid1->setColumns(StatisticsColumns({{"gl_djh", "单据号"},
                                           {"crk_rq", "开单日期"},
                                           {"rkje", "入款金额", StatisticsColumn::Amount},
                                           {"ckje", "出款金额", StatisticsColumn::Amount},
                                           {"dnote", "单据类型"},
                                           {"a_name", "收银员"},
                                           {"a_name2", "操作员"},
                                           {"id", "id", StatisticsColumn::Text, StatisticsColumn::Never}}));
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("gl_djh"), {QStringLiteral("rkje"), QStringLiteral("ckje")});
    body()->addWidget(cxGrid1);
    connect(btnRk, &QPushButton::clicked, this, [this] { addMovement(QStringLiteral("r")); });
    connect(btnCk, &QPushButton::clicked, this, [this] { addMovement(QStringLiteral("c")); });
    // Filling the combo also changes its index. While the window is activating those signals are
    // ignored, so filling it starts no search.
    connect(comAdmin, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating())
            btnSearch1Click();
    });
}

void TF_Posxs_Crk::resetFilters() { FillCashierCombo(comAdmin); }

void TF_Posxs_Crk::btnSearch1Click()
{
    // Tested here as well, for callers that do not look at activating() themselves.
    if (activating())
        return;
    const pos::Statement s = pos::cashMovementsStatement(startBound(), endBound(), ChosenCashier(comAdmin));
    try {
        cxGrid1->query()->setSQL(s.sql, s.params);
        cxGrid1->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Column 1 is crk_rq in the order given to setColumns, so reordering the columns there means
    // changing this index too. A failed query also reaches this line.
    cxGrid1->view()->setColumnWidth(1, 140); // the till's rows carry the time
}

void TF_Posxs_Crk::addMovement(const QString &flag)
{
    // FormFlag holds the flag just while the modal dialog is open and is cleared whichever way it
    // closes. The dialog itself works from the flag given to its constructor.
    FormFlag = flag;
    TF_Posxs_Crk_Add dialog(flag, this);
    const bool written = dialog.exec() == QDialog::Accepted;
    FormFlag.clear();
    if (written)
        btnSearch1Click();
}

QVector<report::ReportVariable> TF_Posxs_Crk::morePrintVariables() const
{
    // Totals come from the visible rows, so the printed figures match the grid. Rows of 100 in and
    // 30 out give jls 2, hj_rkje 100 and hj_ckje 30; rounding to AmountDecimals happens once, on
    // the final sums.
    double in = 0, out = 0;
    const Rows rows = cxGrid1->visibleRows();
    for (const Row &r : rows) {
        in += r.num(QStringLiteral("rkje"));
        out += r.num(QStringLiteral("ckje"));
    }
    return {{QStringLiteral("jls"), QString::number(rows.size())},
            {QStringLiteral("hj_rkje"), QString::number(in, 'f', AmountDecimals)},
            {QStringLiteral("hj_ckje"), QString::number(out, 'f', AmountDecimals)}};
}

// ---------------------------------------------------------------- entry

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(const QString &flag, QWidget *parent) : MasterDialog(parent), m_flag(flag)
{
    setObjectName(QStringLiteral("F_Posxs_Crk_Add"));
    // A flag other than "c" is shown as a pay-in, here and in the confirming question.
    setWindowTitle(flag == QLatin1String("c") ? QStringLiteral("出款") : QStringLiteral("入款"));
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    tje = moneyBox(this);
    tje->setObjectName(QStringLiteral("tje"));
    ListKit::limitTyping(tje, 9);
    comAdmin = new QComboBox(this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("单据号："), gldjh},
                             {QStringLiteral("金额："), tje},
                             {QStringLiteral("收银员："), comAdmin}},
                            this));
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    resize(320, 170);
}

void TF_Posxs_Crk_Add::FormActivate()
{
    applyFontSize();
    // The number is a proposal, since the write may use another. If it can't be fetched, the error
    // is shown and the remaining fields are still set up.
    try {
        gldjh->setText(pos::nextCashNumber(MainDb(), m_flag));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    FillAdminCombo(comAdmin, QString());
    // Index -1 means no choice, for an empty cashier list.
    comAdmin->setCurrentIndex(comAdmin->count() ? 0 : -1);
    tje->setText(QStringLiteral("0"));
    tje->setFocus();
    tje->selectAll();
}

void TF_Posxs_Crk_Add::btnOKClick()
{
    // An empty box counts as a valid 0, so it gets the message about zero below, not the one about
    // a malformed number.
    const QString typed = tje->text().trimmed();
    bool ok = typed.isEmpty();
    const double amount = typed.isEmpty() ? 0 : typed.toDouble(&ok);
    if (!ok || !std::isfinite(amount) || !FitsNumericColumn(amount)) {
        Messages::info(QStringLiteral("输入的数值不正确，请重新输入！"));
        tje->setFocus();
        return;
    }
    if (amount == 0) {
        Messages::info(QStringLiteral("金额不能为0，请重新输入！"));
        tje->setFocus();
        return;
    }
    const QString no = gldjh->text();
    const QString question = m_flag == QLatin1String("c")
                                 ? QStringLiteral("您确认生成出款单 ") + no + QStringLiteral(" 吗？")
                                 : QStringLiteral("您确认生成入款单吗 ") + no + QStringLiteral("？");
    if (!Messages::ask(question))
        return;
    try {
        // The number shown, or the next one when the till took it meanwhile; dated by the day.
        gldjh->setText(pos::recordCashMovement(MainDb(), m_flag, no, amount, comAdmin->currentText(),
                                               QDateTime::currentDateTime(), true));
    } catch (const DatabaseError &e) {
        // The dialog stays open with what was typed, so the user can confirm again. accept() is
        // reached after a completed write, which is what tells addMovement to refresh the list.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    accept();
}

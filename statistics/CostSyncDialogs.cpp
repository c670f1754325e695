// The cost synchronisation and difference check dialogs.
#include "statistics/CostSyncDialogs.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/LikePattern.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "statistics/CostSync.h"
#include "statistics/TF_Jxctj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Two dialogs that rewrite costs share one form and one path through it. The base constructor
// builds the controls and fills the warehouses; the derived ones then set the start date, and the
// difference check adds its range and goods line. A click on 确定 or F5 leads to the derived
// btnSaveClick, which passes its warning and its database function to rewrite. That asks first,
// reads the form, runs the function on MainDb with progress, and after success searches the
// statistics window again before it closes the dialog.
CostSyncDialog::CostSyncDialog(TF_Jxctj *statistics, const QString &caption, const QString &dateCaption,
                               const QString &note)
    : QDialog(statistics), m_statistics(statistics)
{
    setWindowTitle(caption);
    auto *group = new QGroupBox(QStringLiteral("出库成本价同步说明"), this);
    auto *noteLabel = new QLabel(note, group);
    noteLabel->setWordWrap(true);
    noteLabel->setTextFormat(Qt::RichText);
    (new QVBoxLayout(group))->addWidget(noteLabel);
    tdate1 = new QDateEdit(this);
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    comCk = new QComboBox(this);
    chkJg = new QCheckBox(QStringLiteral("修改原始单据的价格（销售单修改成本价）"), this);
    btnSave = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a field could
    // press 确定 and start a rewrite that cannot be undone.
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    // The lambda makes the call at click time, when the derived object is complete and the virtual
    // btnSaveClick reaches its override.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(dateCaption, tdate1);
    form->addRow(QStringLiteral("当前仓库："), comCk);
    // Left empty here: it holds a place between the note and the date for a derived constructor to
    // fill, as the difference check does.
    m_fields = new QVBoxLayout;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    lay->addLayout(m_fields);
    lay->addLayout(form);
    lay->addWidget(chkJg);
    lay->addLayout(buttons);

    chkJg->setChecked(false);
    const QString bound = StatisticsWindow::boundOperator();
    // Under binding, ck_asn must contain the bound text followed by a comma, so that ab does not
    // match an entry "abc,". The escape clause belongs to the pattern LikeContains makes and has
    // to stay with it.
    if (bound.isEmpty())
        FillCxComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                             QStringLiteral("id"), QStringLiteral("所有仓库"));
    else
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"),
                                  {LikeContains(bound + QLatin1Char(','))}, QString());
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
}

QString CostSyncDialog::warehouseCode() const
{
    const QString code = comCk->currentIndex() < 0 ? QString() : GetCxComboCode(comCk, comCk->currentIndex());
    // An empty code becomes "-1", the value with which both functions of CostSync.h cover every
    // warehouse.
    return code.isEmpty() ? QStringLiteral("-1") : code;
}

void CostSyncDialog::keyPressEvent(QKeyEvent *event)
{
    // F5 goes through click(), so key and mouse share one path and a disabled button would ignore
    // both.
    if (event->key() == Qt::Key_F5) {
        btnSave->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CostSyncDialog::rewrite(const QString &warning, const QString &label,
                             const std::function<void(Database &, const QString &, const QString &, bool,
                                                      const std::function<void(int, int)> &)> &run)
{
    if (!Messages::ask(warning)) {
        reject();
        return;
    }
    // The form is read once, before the work starts, so the whole run uses one date, one warehouse
    // and one line option.
    const QString start = tdate1->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString warehouse = warehouseCode();
    const bool lines = chkJg->isChecked();
    if (!RunWithProgress(this, label, [&](const WorkProgress &p) { run(MainDb(), start, warehouse, lines, p); }))
        return;
    // Searched before the message appears, so the figures behind it are already those after the
    // run.
    m_statistics->btnSearch1Click();
    Messages::info(QStringLiteral("单价同步完成！"));
    accept();
}

// ---------------------------------------------------------------- synchronisation

TF_Jxctj_Tb::TF_Jxctj_Tb(TF_Jxctj *statistics)
    : CostSyncDialog(
        statistics, QStringLiteral("出库成本价同步"), QStringLiteral("开始同步日期："),
        QStringLiteral("1、一般情况下不需要同步。但如果销售单先录入，之后又录入了开单日期早于该销售单的"
                       "采购单，该销售单的成本价就会和实际成本不一致，这时需要同步。<br>"
                       "2、正常的业务顺序是先入库（采购），后出库（销售），按这个顺序录入单据，成本价是正确的。<br>"
                       "3、此功能用于出库的成本价和系统结存的单价不一致的情况。<br>"
                       "4、价格同步会修改数据，并且不可恢复。同步之前请做好备份。"))
{
    const QDate today = Clock::today();
    // The first day of last month. Going to day 1 before stepping back avoids any clamping to a
    // shorter month: 31 March becomes 1 March, then 1 February, and a day in January gives 1
    // December of the year before.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
}

void TF_Jxctj_Tb::btnSaveClick()
{
    rewrite(QStringLiteral("价格同步会修改数据，\r\n\r\n并且不可恢复。现在是否同步？"),
            QStringLiteral("正在同步出库成本价…"),
            [](Database &db, const QString &start, const QString &warehouse, bool lines, const auto &progress) {
                statistics::synchroniseIssueCosts(db, start, warehouse, lines, progress);
            });
}

// ---------------------------------------------------------------- difference check

TF_Jxctj_Cehd::TF_Jxctj_Cehd(TF_Jxctj *statistics)
    : CostSyncDialog(
        statistics, QStringLiteral("进销存差额核对"), QStringLiteral("开始核对日期："),
        QStringLiteral("1、只核对差额金额大于 1 或者小于 -1 的商品。<br>"
                       "2、如果核对之后仍然出现差额金额大于 1 或者小于 -1 的商品，请检查 系统参数中"
                       "金额小数位数。增加金额小数位数，可以减少差额金额。<br>"
                       "3、修改金额小数位数后新的入库单据会按照新的小数位数计算，历史信息不会改变。<br>"
                       "<font color=\"blue\">4、差额核对会改变进销存的数据，请在核对之前做好数据备份。</font>"))
{
    comFw = new QComboBox(this);
    // btnSaveClick tells the two apart by position, index 0 being the selected goods, so the order
    // here must not change.
    comFw->addItems({QStringLiteral("当前选中的商品"), QStringLiteral("所有商品")});
    tmsg = new QLineEdit(this);
    tmsg->setReadOnly(true);
    auto *range = new QFormLayout;
    range->addRow(QStringLiteral("核对范围："), comFw);
    m_fields->addLayout(range);
    m_fields->addWidget(tmsg);
    const SharedQuery *q = statistics->gridHz->query();
    // Without a current row in the summary the line stays empty.
    if (q->currentIndex() >= 0)
        tmsg->setText(QStringLiteral("当前商品：") + q->field(QStringLiteral("g_sn")) + QStringLiteral("  ")
                      + q->field(QStringLiteral("g_name")) + QStringLiteral("，差额：")
                      + q->field(QStringLiteral("ceje")));
    // Starts from the summary's own start date, so the check begins where the differences on
    // screen do.
    tdate1->setDate(statistics->tdate1->date());
}

void TF_Jxctj_Cehd::btnSaveClick()
{
    // Rows are collected without looking at their size, because checkDifferences itself leaves out
    // the small ones: a ceje of 1.00 or -0.80 is passed over, while 1.01 or -1.50 gets its goods
    // synchronised.
    QVector<statistics::SummaryDifference> rows;
    const ListGrid *grid = m_statistics->gridHz;
    if (comFw->currentIndex() == 0) {
        if (grid->query()->currentIndex() >= 0)
            rows.append(
                {grid->query()->field(QStringLiteral("g_sn")), grid->query()->current().num(QStringLiteral("ceje"))});
    } else {
        // "所有商品" means the rows the grid gives as visible, not every goods in the database.
        for (const Row &r : grid->visibleRows())
            rows.append({r.text(QStringLiteral("g_sn")), r.num(QStringLiteral("ceje"))});
    }
    rewrite(QStringLiteral("金额核对会修改数据，\r\n\r\n并且不可恢复。现在是否核对？"),
            QStringLiteral("正在核对进销存差额…"),
            [&rows](Database &db, const QString &start, const QString &warehouse, bool lines, const auto &progress) {
                statistics::checkDifferences(db, rows, start, warehouse, lines, progress);
            });
}

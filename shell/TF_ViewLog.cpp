// The operation log view.
#include "shell/TF_ViewLog.h"

#include "common/Rights.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/Maintenance.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the controls and routes the query button, F2, Enter in the text box and a preset of the
// period bar to btnSearch1Click. Nothing is searched here; FormActivate sets the period and runs
// the first search.
TF_ViewLog::TF_ViewLog(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_ViewLog"));
    setWindowTitle(QStringLiteral("查看日志"));
    // The query is fetched by name from the data module rather than created here, so this window
    // closes it but does not delete it.
    m_query = F_DataModule->query(QStringLiteral("Q_ViewLog"));
    period = new DateRangeBar(QStringLiteral("日志记录的时间段："), this);
    btnSearch1 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch1Click(); });
    tname = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tname);
    btn_Dele = makeButton(QStringLiteral("清空"), [this] { btn_DeleClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    cxGrid1 = new ListGrid(m_query, this);
    cxGrid1->setColumns({{QStringLiteral("log_time"), QStringLiteral("日志日期")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("log_note"), QStringLiteral("日志内容")}});
    cxGrid1->setFooter(QStringLiteral("log_time"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    // Widths go by position: 0 is log_time and 1 is a_name in the list above, so reordering the
    // columns moves the widths too. The last column takes the remaining space.
    cxGrid1->view()->setColumnWidth(0, 150);
    cxGrid1->view()->setColumnWidth(1, 100);
    cxGrid1->view()->horizontalHeader()->setStretchLastSection(true);

    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addWidget(btnSearch1);
    top->addStretch();
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this));
    search->addWidget(tname, 1);
    search->addWidget(btn_Dele);
    search->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(search);
    lay->addWidget(cxGrid1, 1);
    resize(820, 560);
    connect(period, &DateRangeBar::presetChosen, this, &TF_ViewLog::btnSearch1Click);
    connect(tname, &QLineEdit::returnPressed, this, &TF_ViewLog::btnSearch1Click);
    bindKey(Qt::Key_F2, [this] { btnSearch1Click(); });
}

// Also closes the query when the window is destroyed without passing through done.
TF_ViewLog::~TF_ViewLog() { m_query->close(); }

void TF_ViewLog::done(int result)
{
    m_query->close();
    MasterDialog::done(result);
}

void TF_ViewLog::FormActivate()
{
    applyFontSize();
    btn_Dele->setVisible(HasRight(QStringLiteral("qtcz"), 15));
    const QDate today = Clock::today();
    // From the first of the current month to today: on 18 March the list opens with 1 to 18 March.
    // The range must be set before the search below, which reads it.
    period->setRange(QDate(today.year(), today.month(), 1), today);
    tname->clear();
    btnSearch1Click();
}

void TF_ViewLog::btnSearch1Click()
{
    Params params;
    // logSearchSql fills params along with the text it returns, so both must go to the query
    // together.
    const QString sql =
        maintenance::logSearchSql(period->dateFrom->date(), period->dateTo->date(), tname->text(), params);
    m_query->setSQL(sql, params);
    m_query->open();
}

void TF_ViewLog::btn_DeleClick()
{
    // The right is tested again here, although FormActivate already hides the button without it.
    if (!HasRight(QStringLiteral("qtcz"), 15)) {
        Messages::info(QStringLiteral("您没有权限进行清除日志！"));
        return;
    }
    // This looks at the result of the last search: with no rows listed, nothing is asked or
    // cleared. The clearing itself is given no period or search text.
    if (m_query->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？")))
        return;
    maintenance::clearLog(MainDb());
    btnSearch1Click();
}

// The cashier's goods detail.
#include "pos/TF_Posxs_Syymx.h"

#include "common/Receipt.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/SharedQuery.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "pos/PosShift.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lists what the signed-in cashier sold between two days, one row per item with quantity and
// amount, and prints or exports that list. Opening the dialog sets both dates to today and
// searches at once, so the grid starts with the current day. Searching, printing and the title all
// read CurAdminName at the moment they run, so they follow the cashier signed in then.
TF_Posxs_Syymx::TF_Posxs_Syymx(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Syymx"));
    sdate = new QDateEdit(this);
    eDate = new QDateEdit(this);
    for (QDateEdit *d : {sdate, eDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The database is passed as a function, so it is looked up when the query needs it and not
    // while the dialog is being built.
    Q_PosxsSyy = new SharedQuery(QStringLiteral("Q_PosxsSyy"), [] { return &MainDb(); }, {}, this);
    cxGrid = new ListGrid(Q_PosxsSyy, this);
    cxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("gname"), QStringLiteral("商品名称")},
                        {QStringLiteral("sl"), QStringLiteral("商品数量"), 2},
                        {QStringLiteral("zje"), QStringLiteral("商品金额"), 2}});
    ListKit::countAndSumFooters(*cxGrid, QStringLiteral("g_sn"), {QStringLiteral("sl"), QStringLiteral("zje")});
    // Comes after countAndSumFooters, which also handles g_sn, so that this text is the one shown.
    // With 12 visible rows it reads "品种：12".
    cxGrid->setFooter(QStringLiteral("g_sn"), [](const ListGrid &g) {
        return QStringLiteral("品种：") + QString::number(g.visibleRowCount());
    });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("开始时间："), this));
    top->addWidget(sdate);
    top->addWidget(new QLabel(QStringLiteral("截止时间："), this));
    top->addWidget(eDate);
    top->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    top->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("说明：查询的商品总金额不包括抹零金额"), this));
    foot->addStretch();
    foot->addWidget(makeButton(QStringLiteral("打印(F3)"), [this] { btnPrinClick(); }));
    foot->addWidget(makeButton(QStringLiteral("导出Excel(F4)"), [this] {
        // With no visible rows the button does nothing, and no file dialog opens.
        if (cxGrid->visibleRowCount() > 0)
            ListKit::exportWithDialog(*cxGrid, this);
    }));
    foot->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid, 1);
    lay->addLayout(foot);
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });
    bindKey(Qt::Key_F3, [this] { btnPrinClick(); });
    resize(640, 520);
}

void TF_Posxs_Syymx::FormActivate()
{
    applyFontSize();
    // Set here and not in the constructor, because another cashier may have signed in since the
    // dialog was built.
    setWindowTitle(QStringLiteral("打印当前收银员“") + CurAdminName + QStringLiteral("”明细"));
    sdate->setDate(Clock::today());
    eDate->setDate(Clock::today());
    btnSearchClick();
}

void TF_Posxs_Syymx::btnSearchClick()
{
    try {
        // Both days go in as plain dates without a time, and the statement brings its SQL and
        // parameters together, so they are set as a pair before the query opens.
        const pos::Statement st = pos::cashierDetailStatement(
            CurAdminName, sdate->date().toString(QStringLiteral("yyyy-MM-dd")),
            eDate->date().toString(QStringLiteral("yyyy-MM-dd")));
        Q_PosxsSyy->setSQL(st.sql, st.params);
        Q_PosxsSyy->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Posxs_Syymx::btnPrinClick()
{
    QString width;
    try {
        // Read on each print, so a changed printer setting applies without reopening the dialog.
        // If it can't be read, nothing is printed.
        width = Receipt::loadPrinterSettings(MainDb()).paperWidth;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Width "0" selects possyymx58.fr3, and any other value, even an empty one, selects
    // possyymx.fr3. The end date gets a time for the heading only: 2024-05-03 prints as
    // "2024-05-03 23:59:59", showing that the last day is included in full.
    ListKit::printList(*cxGrid, width == QLatin1String("0") ? QStringLiteral("possyymx58.fr3") : QStringLiteral("possyymx.fr3"),
                       QString(),
                       {{QStringLiteral("title"), QStringLiteral("当前收银员“") + CurAdminName + QStringLiteral("”明细")},
                        {QStringLiteral("date1"), sdate->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), eDate->date().toString(QStringLiteral("yyyy-MM-dd"))
                                                      + QStringLiteral(" 23:59:59")}},
                       this);
}

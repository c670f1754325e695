// The period settlement window.
#include "shell/TF_Nzjs.h"

#include "common/NumberFormat.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/GridColumns.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "shell/DatabaseBackup.h"
#include "shell/PeriodSettlement.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Settles the books up to a picked date and lists the summary rows kept in jxc_nj. Showing the
// window runs FormActivate, which proposes a date, sets the columns and opens m_query; the grid,
// its footers and the delete step work on that query. A settlement goes through the questions,
// then the optional backup, then settlement::settlePeriod, and reloads the list at the end. The
// query is fetched from F_DataModule by name, so this window closes it but does not delete it.
QString sumText(const ListGrid &g, const QString &field, int decimals)
{
    double sum = 0;
    // Rows the grid does not show are left out. Amounts of 2.5 and 1.25 with two decimals give
    // 3.75, and no visible rows give 0.00.
    for (const Row &r : g.visibleRows())
        sum += r.num(field);
    return QString::number(sum, 'f', decimals);
}

} // namespace

TF_Nzjs::TF_Nzjs(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据结算"));
    m_query = F_DataModule->query(QStringLiteral("QueryNj"));

    auto *notice = new QLabel(QStringLiteral("数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。"), this);
    notice->setStyleSheet(QStringLiteral("color: #c83232; font-weight: bold;"));
    dateCg = new QDateEdit(this);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    lblHint = new QLabel(this);
    lblHint->setStyleSheet(QStringLiteral("color: #c83232;"));
    chkBackup = new QCheckBox(QStringLiteral("结算时备份数据库"), this);
    btn_OK = new QPushButton(QStringLiteral("确定结算"), this);
    btn_Export = new QPushButton(QStringLiteral("导出"), this);
    btn_Dele = new QPushButton(QStringLiteral("删除"), this);
    btn_Exit = new QPushButton(QStringLiteral("退出"), this);

    cxGrid1 = new ListGrid(m_query, this);
    setColumns();
    cxGrid1->setFooter(QStringLiteral("nj_jsrq"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    cxGrid1->setFooter(QStringLiteral("nj_ds"),
                       [](const ListGrid &g) { return sumText(g, QStringLiteral("nj_ds"), 0); });
    cxGrid1->setFooter(QStringLiteral("nj_sl"),
                       [](const ListGrid &g) { return sumText(g, QStringLiteral("nj_sl"), QtyDecimals); });
    // The total goes through the same MoneyFormat as the cells of the column, so both read alike.
    // AmountDecimals is read when the footer is worked out, not when the window is built.
    cxGrid1->setFooter(QStringLiteral("nj_je"), [](const ListGrid &g) {
        double sum = 0;
        for (const Row &r : g.visibleRows())
            sum += r.num(QStringLiteral("nj_je"));
        return FormatNumber(sum, MoneyFormat(AmountDecimals));
    });
    // One width per column in the order of setColumns, so 160 belongs to nj_xm at index 2. A
    // column added or moved there needs its width changed here, and the columns must exist before
    // this loop.
    const QVector<int> widths{100, 100, 160, 80, 110, 130};
    for (int i = 0; i < widths.size(); ++i)
        cxGrid1->view()->setColumnWidth(i, widths.at(i));

    auto *pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("结算日期："), this));
    pick->addWidget(dateCg);
    pick->addWidget(chkBackup);
    pick->addStretch();
    pick->addWidget(btn_OK);
    pick->addWidget(btn_Export);
    pick->addWidget(btn_Dele);
    pick->addWidget(btn_Exit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(notice);
    lay->addLayout(pick);
    lay->addWidget(lblHint);
    lay->addWidget(new QLabel(QStringLiteral("提示：结算时需要较长时间，请耐心等待。"), this));
    lay->addWidget(cxGrid1, 1);
    lay->addWidget(new QLabel(QStringLiteral("注：库存盘点项的数量为盘点数量，金额为库存数量。"), this));
    resize(820, 560);

    connect(dateCg, &QDateEdit::dateChanged, this, &TF_Nzjs::dateCgChange);
    connect(btn_OK, &QPushButton::clicked, this, &TF_Nzjs::btn_OKClick);
    connect(btn_Export, &QPushButton::clicked, this, &TF_Nzjs::btn_ExportClick);
    connect(btn_Dele, &QPushButton::clicked, this, &TF_Nzjs::btn_DeleClick);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

// The quantity and amount columns show the decimals configured at the moment.
void TF_Nzjs::setColumns()
{
    cxGrid1->setColumns({{QStringLiteral("nj_jsrq"), QStringLiteral("结算日期")},
                         {QStringLiteral("nj_year"), QStringLiteral("年份")},
                         {QStringLiteral("nj_xm"), QStringLiteral("结算项目")},
                         {QStringLiteral("nj_ds"), QStringLiteral("单据数")},
                         {QStringLiteral("nj_sl"), QStringLiteral("数量"), QtyDecimals},
                         {QStringLiteral("nj_je"), QStringLiteral("金额"), AmountDecimals}});
    showColumnInFormat(*cxGrid1, QStringLiteral("nj_je"), MoneyFormat(AmountDecimals));
}

// Covers a window destroyed without passing through done().
TF_Nzjs::~TF_Nzjs()
{
    if (m_query)
        m_query->close();
}

// Each showing starts afresh: the backup is ticked again, the date is proposed anew and the list
// is read again.
void TF_Nzjs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TF_Nzjs::FormActivate()
{
    btn_OK->setEnabled(true);
    chkBackup->setChecked(true);
    dateCg->setDate(settlement::proposedDate(QDate::currentDate()));
    // Called directly because setDate emits dateChanged only when the date differs. On a second
    // showing with the same proposed date the signal would not come.
    dateCgChange();
    // Repeated from the constructor because the configured decimals may have changed since the
    // window was built.
    setColumns();
    openSummary();
}

// accept() and reject() both end here, so the exit button and Esc close the query as well. It is
// closed before the base class hides the dialog.
void TF_Nzjs::done(int result)
{
    m_query->close();
    QDialog::done(result);
}

void TF_Nzjs::openSummary()
{
    // The latest year comes first, and the rows of one year follow in id order.
    m_query->setSQL(QStringLiteral("select * from jxc_nj order by nj_year desc,id"));
    m_query->open();
}

void TF_Nzjs::dateCgChange() { lblHint->setText(settlement::warningText(dateCg->date())); }

void TF_Nzjs::btn_OKClick()
{
    Database &db = MainDb();
    const QDate date = dateCg->date();
    const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
    // The first question comes up only when settledBefore reports an earlier settlement for the
    // date; the second one is asked in every case. A no to either leaves before anything is
    // changed.
    if (settlement::settledBefore(db, date) && !Messages::ask(d + QStringLiteral("日期已经结算过了，还要重新结算吗？")))
        return;
    if (!Messages::ask(QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + d
                       + QStringLiteral("】及之前的所有数据将被删除。") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("您确定要进行数据结算吗！")))
        return;
    // With the books on a server a ticked backup ends the run here, with nothing changed. The
    // operator has to back up on the server and clear the box to get past this test.
    if (chkBackup->isChecked() && BooksOnServer(db)) {
        Messages::error(ServerCopyText(db)
                        + QStringLiteral("\r\n\r\n数据结算没有进行，数据没有任何改动。请先备份服务器上的数据库，"
                                         "再去掉“结算前备份”后结算。"));
        return;
    }
    // Disabled from here until the run ends, so a second click cannot start another settlement.
    // The failure branches below and the normal end must each enable it again.
    btn_OK->setEnabled(false);
    if (chkBackup->isChecked()) {
        // An empty file name means the backup failed. The settlement deletes data, so it must not
        // start after that.
        const QString file = settlement::backupBeforeSettlement(db);
        if (file.isEmpty()) {
            Messages::error(QStringLiteral("数据库备份失败，数据结算没有进行，数据没有任何改动！"));
            btn_OK->setEnabled(true);
            return;
        }
        Messages::info(QStringLiteral("备份成功！备份文件保存在：") + QDir::toNativeSeparators(file));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        settlement::settlePeriod(db, date);
    } catch (const DatabaseError &e) {
        // The wait cursor is taken off before the message box opens, on this path and on the
        // successful one. Each setOverrideCursor needs exactly one restore, or the wait cursor
        // stays on for the whole program.
        QApplication::restoreOverrideCursor();
        Messages::error(QStringLiteral("数据结算没有完成，数据保持结算前的状态：\r\n\r\n") + DatabaseErrorText(e));
        btn_OK->setEnabled(true);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Reads the table again so that the list shows its state after the settlement.
    openSummary();
    Messages::info(QStringLiteral("结算完成！"));
    btn_OK->setEnabled(true);
}

void TF_Nzjs::btn_ExportClick() { ListKit::exportWithDialog(*cxGrid1, this); }

void TF_Nzjs::btn_DeleClick()
{
    // The id below is read from the current row, so an empty list or a missing selection has to
    // leave first.
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的数据吗？")))
        return;
    // Removes just the one summary row with this id from jxc_nj; the refresh then brings the grid
    // into line with the table.
    MainDb().exec(QStringLiteral("delete from jxc_nj where id = ?"), {m_query->value(QStringLiteral("id"))});
    m_query->refresh();
}

void registerSettlementWindow()
{
    WindowRegistry::registerWindow(QStringLiteral("Nzjs"), [](QWidget *parent) { return new TF_Nzjs(parent); });
    // The role is compared when the function is called, not at registration, so it follows the
    // operator signed in at that moment.
    WindowRegistry::registerRight(
        QStringLiteral("Nzjs"), [] { return CurRoleSn == QLatin1String("100001"); }, QStringLiteral("数据结算"));
}

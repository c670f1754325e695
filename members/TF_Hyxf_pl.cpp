// Batch top-up window.
#include "members/TF_Hyxf_pl.h"

#include "common/PostingRefused.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "members/BatchTopup.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Tops up the ticked members by one amount. The ticks live in the database, not in the grid: a
// click writes the row's mark at once, and loadList draws the boxes from what is stored.
// Confirming checks the amount, lets runBatch book the members while the bar follows, and sends
// the messages of the booked top-ups before the outcome is shown. FormActivate wipes the ticks and
// the inputs, so each activation begins without a selection.
QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

TF_Hyxf_pl::TF_Hyxf_pl(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("批量续费"));
    grid = new QTableWidget(0, 8, this);
    grid->setHorizontalHeaderLabels({QString(), QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                                     QStringLiteral("优惠方式"), QStringLiteral("会员等级"), QStringLiteral("会员积分"),
                                     QStringLiteral("累计消费"), QStringLiteral("卡内余额")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setColumnWidth(ColTick, 30);
    // Filling the grid raises itemChanged just as a click does. Without the m_loading test, each
    // reload would write the ticks it has just read back to the database, row by row.
    connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_loading || item->column() != ColTick)
            return;
        batchtopup::setTicked(MainDb(), item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    lblCount = new QLabel(this);
    chkAll = new QCheckBox(QStringLiteral("全选(F2)"), this);
    // The clicked signal comes from the mouse or from click(), not from setChecked(). FormActivate
    // can therefore untick this box without touching the stored ticks, while F2 goes through
    // click() and does run this handler. The list is reloaded because only the database was
    // changed.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
        batchtopup::tickAll(MainDb(), on);
        loadList();
    });
    txfje = moneyBox(this);
    // The decimal point counts too: 1234.56 fits with seven characters, 12345.67 does not.
    txfje->setMaxLength(7);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(64);
    progress = new QProgressBar(this);
    progress->setFormat(QStringLiteral("%v / %m"));
    progress->hide();
    auto *top = new QHBoxLayout;
    top->addWidget(chkAll);
    top->addStretch();
    top->addWidget(lblCount);
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("续费金额："), this));
    foot->addWidget(txfje);
    foot->addWidget(new QLabel(QStringLiteral("备注："), this));
    foot->addWidget(tnote, 1);
    foot->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    foot->addWidget(makeButton(QStringLiteral("退出(ESC)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid, 1);
    layout->addWidget(progress);
    layout->addLayout(foot);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F2, [this] { chkAll->click(); });
    setEnterMovesFocus(true);
    resize(820, 480);
}

void TF_Hyxf_pl::FormActivate()
{
    applyFontSize();
    // Only one batch is prepared at a time: the selection is shared by every machine.
    batchtopup::clearTicks(MainDb());
    // Follows clearTicks, otherwise the boxes would still show the earlier selection.
    loadList();
    txfje->setText(money(0));
    tnote->clear();
    chkAll->setChecked(false);
    progress->hide();
    m_lastSms.clear();
    txfje->setFocus();
    txfje->selectAll();
}

void TF_Hyxf_pl::loadList()
{
    // Stays set until the last item is in place, so that the itemChanged handler ignores the fill.
    m_loading = true;
    const Rows rows = MainDb().query(batchtopup::listSql());
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row &m = rows.at(r);
        auto *tick = new QTableWidgetItem;
        // The flags leave out ItemIsEditable: the box can be ticked but the cell takes no text.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(m.yes(QStringLiteral("hy_chk")) ? Qt::Checked : Qt::Unchecked);
        // The tick item carries the member code that setTicked needs; the card number shown beside
        // it is a different field.
        tick->setData(Qt::UserRole, m.text(QStringLiteral("hy_sn")));
        grid->setItem(r, ColTick, tick);
        const QString texts[] = {m.text(QStringLiteral("hy_bh")),        m.text(QStringLiteral("hy_name")),
                                 m.text(QStringLiteral("hh_name")),      m.text(QStringLiteral("hl_name")),
                                 m.text(QStringLiteral("hy_jf")),        money(m.num(QStringLiteral("hy_zje"))),
                                 money(m.num(QStringLiteral("hy_zhje")))};
        // Column 0 holds the tick, so texts is shifted by one: ColCard (1) takes texts[0] and
        // ColBalance (7) takes texts[6]. The order of texts must follow the enum.
        for (int c = ColCard; c <= ColBalance; ++c) {
            auto *item = new QTableWidgetItem(texts[c - ColCard]);
            // Relies on points, spending and balance being the last three columns of the enum.
            if (c >= ColPoints)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    lblCount->setText(QStringLiteral("记录数：") + QString::number(rows.size()));
    m_loading = false;
}

bool TF_Hyxf_pl::btnOKClick()
{
    // Rounded first, so the amount that is checked is exactly the amount booked: 10.5 stays 10.50.
    // An empty box converts to 0 and goes to the same check.
    const double amount = R(txfje->text().toDouble(), 2);
    const QString why = batchtopup::amountRefusal(amount);
    if (!why.isEmpty()) {
        Messages::info(why);
        txfje->setFocus();
        txfje->selectAll();
        return false;
    }
    progress->setValue(0);
    progress->show();
    // runBatch calls back with the number done and the total. The maximum is kept at 1 or more
    // because a QProgressBar whose range is 0 to 0 turns into a busy indicator.
    const auto outcome = batchtopup::runBatch(MainDb(), amount, tnote->text(), [this](int done, int total) {
        progress->setMaximum(std::max(total, 1));
        progress->setValue(done);
        // The batch holds the GUI thread, so the bar can repaint only here. User input is left
        // waiting, which keeps a second F5 from starting another batch inside this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    // The top-ups are committed; each member's message follows.
    m_lastSms.clear();
    // Runs before the failure test, because members booked ahead of a failing card are still due
    // their message.
    for (const auto &sms : outcome.messages) {
        m_lastSms.append(sms.text);
        SendAutomaticSms(MainDb(), sms);
    }
    // After a failure the window stays open, and the reload shows the balances and ticks as they
    // now stand in the database.
    if (!outcome.failedCard.isEmpty()) {
        Messages::error(outcome.message());
        progress->hide();
        loadList();
        return false;
    }
    Messages::info(outcome.message());
    accept();
    return true;
}

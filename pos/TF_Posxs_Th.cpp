// The counter return window.
#include "pos/TF_Posxs_Th.h"

#include "common/BillNo.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/Tenders.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/SharedQuery.h"
#include "frame/ListWindow.h"
#include "frame/ReceiptPrint.h"
#include "platform/Messages.h"
#include "pos/TF_Posxs_Thje.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Handles a counter return from the sale number to the posted refund. The lines live in the
// database under m_returnNo, and the grid is a view of them that reload fetches again. Activation
// draws the number and empties its lines, loadSale fills them and takes over the number handed
// back, and the keys drop or change lines. F5 and the closing question both lead to runReturn,
// which has TF_Posxs_Thje split the refund and then saves with m_sale. FormActivate has to run
// first, since loading, totalling and saving use the number it sets.
TF_Posxs_Th::TF_Posxs_Th(QWidget *parent) : PosLinesDialog(QStringLiteral("Q_Posth"), parent)
{
    setObjectName(QStringLiteral("F_Posxs_Th"));
    setWindowTitle(QStringLiteral("退货"));
    gldjh = new QLabel(this);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    hy_bh = new QLabel(this);
    pos_xsrq = new QLabel(this);
    txsdh = new QLineEdit(this);
    txsdh->setObjectName(QStringLiteral("txsdh"));
    ListKit::refuseTypedCharacters(txsdh);
    tspbh = new QLineEdit(this);
    tspbh->setObjectName(QStringLiteral("tspbh"));
    Q_Posth = lines();
    // th_zhje is shown as the quantity sold and th_sl as the quantity returned, both with quantity
    // decimals; the money is in th_zje.
    cxGridView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                            {QStringLiteral("dw_name"), QStringLiteral("单位")},
                            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                            {QStringLiteral("th_dj"), QStringLiteral("单价"), AmountDecimals},
                            {QStringLiteral("th_zhje"), QStringLiteral("销售数量"), QtyDecimals},
                            {QStringLiteral("th_sl"), QStringLiteral("退货数量"), QtyDecimals},
                            {QStringLiteral("th_zje"), QStringLiteral("总金额"), 2},
                            {QStringLiteral("t_scrq"), QStringLiteral("生产日期")}});
    const QStringList sums{QStringLiteral("th_sl"), QStringLiteral("th_zhje"), QStringLiteral("th_zje")};
    ListKit::countAndSumFooters(*cxGridView, QStringLiteral("g_sn"), sums);
    ListKit::showFootersInRed(*cxGridView, sums);

    panelLayout()->addWidget(new QLabel(QStringLiteral("F7 确定    Esc 取消"), RzPanel_Sl));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("退货单号："), this));
    top->addWidget(gldjh);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("销售单号："), this));
    top->addWidget(txsdh);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("会员卡号："), this));
    top->addWidget(hy_bh);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("销售时间："), this));
    top->addWidget(pos_xsrq);
    top->addStretch();
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("商品查找(F2)："), this));
    filter->addWidget(tspbh);
    filter->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("F3 删除商品    F4 修改数量    F5 确认退货    Esc 退出"), this));
    foot->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(filter);
    lay->addWidget(cxGridView, 1);
    lay->addWidget(RzPanel_Sl);
    lay->addLayout(foot);

    connect(txsdh, &QLineEdit::returnPressed, this, &TF_Posxs_Th::loadSale);
    connect(txsl, &QLineEdit::returnPressed, this, &TF_Posxs_Th::confirmQuantity);
    connect(tspbh, &QLineEdit::textChanged, this, [this](const QString &typed) {
        const QString key = typed.trimmed().toUpper();
        if (!hasRows())
            return;
        if (key.isEmpty())
            cxGridView->clearFilter();
        else
            cxGridView->setFilter(ListKit::fieldsContain(
                {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"), QStringLiteral("gg_name")},
                key));
    });
    // Wraps a slot so that its key does nothing while the quantity panel is open; otherwise F5
    // could start the refund while a new quantity is still being typed. isHidden looks at the
    // panel's own flag, not at whether the window is on screen.
    const auto unlessPanel = [this](void (TF_Posxs_Th::*slot)()) {
        return [this, slot] {
            if (RzPanel_Sl->isHidden())
                (this->*slot)();
        };
    };
    bindKey(Qt::Key_F2, [this] {
        if (RzPanel_Sl->isHidden())
            tspbh->setFocus();
    });
    bindKey(Qt::Key_F3, unlessPanel(&TF_Posxs_Th::deleteLine));
    bindKey(Qt::Key_F4, unlessPanel(&TF_Posxs_Th::showQuantity));
    bindKey(Qt::Key_F5, unlessPanel(&TF_Posxs_Th::confirmReturn));
    bindKey(Qt::Key_F7, [this] {
        if (!RzPanel_Sl->isHidden())
            confirmQuantity();
    });
    resize(900, 560);
}

void TF_Posxs_Th::FormActivate()
{
    applyFontSize();
    // Reset before the database is asked, so a failure below cannot leave the previous sale
    // behind.
    m_sale = {};
    try {
        Database &db = MainDb();
        m_returnNo = GetNextSalesReturnNo(db);
        // Needs the number just drawn; lines still stored under it would otherwise show up in the
        // new return.
        pos::clearReturnLines(db, m_returnNo);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    gldjh->setText(m_returnNo);
    txsdh->clear();
    tspbh->clear();
    hy_bh->clear();
    pos_xsrq->clear();
    RzPanel_Sl->hide();
    reload();
    txsdh->setFocus();
}

void TF_Posxs_Th::reload() { reloadLines(pos::returnLinesSql(), pos::returnLinesParams(m_returnNo)); }

void TF_Posxs_Th::loadSale()
{
    pos::ReturnLoad load;
    try {
        load = pos::loadSaleForReturn(MainDb(), txsdh->text(), m_returnNo);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // An unknown sale is told from other refusals by this exact text, so it has to stay identical
    // to the one loadSaleForReturn gives. m_sale and the return number are left as they were.
    if (load.refusal == QStringLiteral("该销售单不存在！")) {
        Messages::info(load.refusal);
        txsdh->clear();
        pos_xsrq->clear();
        hy_bh->clear();
        txsdh->setFocus();
        return;
    }
    hy_bh->setText(load.sale.cardNo);
    pos_xsrq->setText(load.sale.soldAt);
    m_sale = load.sale;
    // The number handed back replaces the one passed in, because reload, the refund total and the
    // save go by m_returnNo.
    m_returnNo = load.returnNo;
    gldjh->setText(m_returnNo);
    if (!load.refusal.isEmpty()) {
        Messages::info(load.refusal);
        return;
    }
    reload();
    cxGridView->setFocus();
}

void TF_Posxs_Th::deleteLine()
{
    deleteCurrentWith(QStringLiteral("您确定要删除该商品信息吗！"), [](Database &db, qint64 id) { pos::deleteReturnLine(db, id); });
}

void TF_Posxs_Th::showQuantity() { showQuantityPanel(QStringLiteral("th_sl")); }

void TF_Posxs_Th::confirmQuantity() { confirmQuantityWith(pos::setReturnQty); }

bool TF_Posxs_Th::runReturn()
{
    if (!hasRows())
        return false;
    Database &db = MainDb();
    // Totalled from the stored lines, so a search filter on the grid does not change the refund.
    const double refund = Tenders::roundRefundUp(pos::returnTotal(db, m_returnNo), PosPayDecimals);
    // Built on first use and kept when the payout is cancelled or the save fails; the print tick
    // then survives to the next try, because the dialog's FormActivate does not reset it.
    if (!F_Posxs_Thje)
        F_Posxs_Thje = new TF_Posxs_Thje(this);
    F_Posxs_Thje->setRefund(refund, m_sale.hasMember());
    F_Posxs_Thje->exec();
    // FormFlag, not the result of exec, tells whether the payout was confirmed.
    if (F_Posxs_Thje->FormFlag.isEmpty())
        return false;
    QString saved;
    try {
        saved = pos::saveReturn(db, {.returnNo = m_returnNo,
                                     .sale = m_sale,
                                     .refund = refund,
                                     .split = F_Posxs_Thje->split(),
                                     .note = F_Posxs_Thje->note()});
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // Read before the dialog is deleted, and printed under the number the save returned.
    if (F_Posxs_Thje->printReceipt())
        PrintPosReceipt(saved, 1, this);
    delete F_Posxs_Thje;
    F_Posxs_Thje = nullptr;
    return true;
}

// Only a saved return starts a fresh one; after a cancel or refusal the lines stay for another
// try.
void TF_Posxs_Th::confirmReturn()
{
    if (runReturn())
        FormActivate();
}

void TF_Posxs_Th::reject()
{
    // Gives the base both ways out: running the return, or clearing its stored lines. The window
    // closes only if the base answers true.
    const bool closing = closeWithLines(
        QStringLiteral("列表中有退货商品，是否退货？"), [this] { return runReturn(); },
        [this] { pos::clearReturnLines(MainDb(), m_returnNo); });
    if (closing)
        MasterDialog::reject();
}

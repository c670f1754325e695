// The counter return window.
#include "pos/TF_Posxs_Th.h"

#include "common/BillNo.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/Tenders.h"
#include "database/DataModule.h"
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

TF_Posxs_Th::TF_Posxs_Th(QWidget *parent) : MasterDialog(parent)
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
    Q_Posth = new SharedQuery(QStringLiteral("Q_Posth"), [] { return &MainDb(); }, {}, this);
    cxGridView = new ListGrid(Q_Posth, this);
    cxGridView->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                            {QStringLiteral("dw_name"), QStringLiteral("单位")},
                            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                            {QStringLiteral("th_dj"), QStringLiteral("单价"), AmountDecimals},
                            {QStringLiteral("th_zhje"), QStringLiteral("销售数量"), QtyDecimals},
                            {QStringLiteral("th_sl"), QStringLiteral("退货数量"), QtyDecimals},
                            {QStringLiteral("th_zje"), QStringLiteral("总金额"), 2},
                            {QStringLiteral("t_scrq"), QStringLiteral("生产日期")}});
    ListKit::countAndSumFooters(*cxGridView, QStringLiteral("g_sn"),
                                {QStringLiteral("th_sl"), QStringLiteral("th_zhje"), QStringLiteral("th_zje")});

    RzPanel_Sl = new QFrame(this);
    RzPanel_Sl->setFrameShape(QFrame::Box);
    panelName = new QLabel(RzPanel_Sl);
    panelQty = new QLabel(RzPanel_Sl);
    txsl = new QLineEdit(RzPanel_Sl);
    txsl->setObjectName(QStringLiteral("txsl"));
    txsl->setValidator(new QIntValidator(0, 99999999, txsl));
    auto *panel = new QVBoxLayout(RzPanel_Sl);
    panel->addLayout(formGrid({{QStringLiteral("商品名称："), panelName},
                               {QStringLiteral("原  数  量："), panelQty},
                               {QStringLiteral("新  数  量："), txsl}},
                              RzPanel_Sl));
    panel->addWidget(new QLabel(QStringLiteral("F7 确定    Esc 取消"), RzPanel_Sl));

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
    m_sale = {};
    try {
        Database &db = MainDb();
        m_returnNo = GetNextSalesReturnNo(db);
        pos::clearReturnLines(db, m_returnNo);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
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

void TF_Posxs_Th::reload()
{
    const int at = Q_Posth->currentIndex();
    Q_Posth->setSQL(pos::returnLinesSql(), pos::returnLinesParams(m_returnNo));
    try {
        Q_Posth->open();
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
    }
    if (at >= 0 && at < Q_Posth->recordCount())
        cxGridView->selectRow(at);
}

bool TF_Posxs_Th::hasRows() const { return Q_Posth->recordCount() > 0; }

void TF_Posxs_Th::loadSale()
{
    pos::ReturnLoad load;
    try {
        load = pos::loadSaleForReturn(MainDb(), txsdh->text(), m_returnNo);
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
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
    if (!hasRows() || !Messages::ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    try {
        pos::deleteReturnLine(MainDb(), Q_Posth->current().integer(QStringLiteral("id")));
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
    }
    reload();
}

void TF_Posxs_Th::showQuantity()
{
    if (!hasRows())
        return;
    const Row &row = Q_Posth->current();
    panelName->setText(row.text(QStringLiteral("g_name")));
    panelQty->setText(row.text(QStringLiteral("th_sl")));
    txsl->setText(QString::number(qint64(row.num(QStringLiteral("th_sl")))));
    RzPanel_Sl->show();
    txsl->setFocus();
    txsl->selectAll();
}

void TF_Posxs_Th::confirmQuantity()
{
    QString refusal;
    try {
        refusal = pos::setReturnQty(MainDb(), Q_Posth->current().integer(QStringLiteral("id")), txsl->text().toDouble());
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        txsl->setFocus();
        return;
    }
    reload();
    RzPanel_Sl->hide();
    cxGridView->setFocus();
}

bool TF_Posxs_Th::runReturn()
{
    if (!hasRows())
        return false;
    Database &db = MainDb();
    const double refund = Tenders::roundRefundUp(pos::returnTotal(db, m_returnNo), PosPayDecimals);
    if (!F_Posxs_Thje)
        F_Posxs_Thje = new TF_Posxs_Thje(this);
    F_Posxs_Thje->setRefund(refund, m_sale.hasMember());
    F_Posxs_Thje->exec();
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
        Messages::error(e.message());
        return false;
    }
    if (F_Posxs_Thje->printReceipt())
        PrintPosReceipt(saved, 1, this);
    delete F_Posxs_Thje;
    F_Posxs_Thje = nullptr;
    return true;
}

void TF_Posxs_Th::confirmReturn()
{
    if (runReturn())
        FormActivate();
}

void TF_Posxs_Th::reject()
{
    if (!RzPanel_Sl->isHidden()) {
        RzPanel_Sl->hide();
        cxGridView->setFocus();
        return;
    }
    if (hasRows()) {
        const Messages::Answer a = Messages::askYesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"));
        if (a == Messages::Cancel)
            return;
        if (a == Messages::Yes) {
            if (!runReturn())
                return;
        } else {
            try {
                pos::clearReturnLines(MainDb(), m_returnNo);
            } catch (const DatabaseError &e) {
                Messages::error(e.message());
            }
        }
    }
    Q_Posth->close();
    MasterDialog::reject();
}

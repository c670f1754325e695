// The stock alarm window and its minimum-stock dialog.
#include "stock/TF_Kcbj.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/StockAlarm.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "stock/StockAlarmHistory.h"
#include "stock/TF_kccx_Hd.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

// Lays out two grids over two queries. The upper one lists the goods the alarm search finds, the
// lower one the movements of the current goods in the chosen dates. Warehouse, key and F2 lead to
// btnCxClick, which ends in btnMxClick; moving through the upper grid or changing the dates by a
// preset runs btnMxClick alone. The window is filled in showEvent, not here.
TF_Kcbj::TF_Kcbj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Kcbj"));
    setWindowTitle(QStringLiteral("库存报警查询"));
    // Both queries are fetched by name from the data module and not created here, so the window
    // closes them in its destructor and does not delete them.
    m_alarm = F_DataModule->query(QStringLiteral("Q_Kcbj"));
    m_moves = F_DataModule->query(QStringLiteral("Q_KcbjMx"));
    edtKey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(edtKey);
    cbCk = new QComboBox(this);
    cbCk->setMinimumWidth(120);
    btnCx = new QPushButton(QStringLiteral("查询(F2)"), this);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, btnCx, &QPushButton::click);
    cxGrid = new ListGrid(m_alarm, this);
    lblName = new QLabel(QStringLiteral("进货销售明细："), this);
    tdate = new DateRangeBar(this);
    btnMx = new QPushButton(QStringLiteral("查询"), this);
    mxGrid = new ListGrid(m_moves, this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnModi = new QPushButton(QStringLiteral("修改数量"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), this));
    top->addWidget(edtKey, 1);
    top->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    top->addWidget(cbCk);
    top->addWidget(btnCx);
    auto *history = new QWidget(this);
    auto *historyBar = new QHBoxLayout;
    historyBar->addWidget(lblName, 1);
    historyBar->addWidget(tdate);
    historyBar->addWidget(btnMx);
    auto *historyLay = new QVBoxLayout(history);
    historyLay->setContentsMargins(0, 0, 0, 0);
    historyLay->addLayout(historyBar);
    historyLay->addWidget(mxGrid, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(cxGrid);
    split->addWidget(history);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnModi, btnPrint, btnExport, btnExit})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(split, 1);
    lay->addLayout(buttons);
    resize(1000, 680);

    connect(btnCx, &QPushButton::clicked, this, &TF_Kcbj::btnCxClick);
    connect(edtKey, &QLineEdit::returnPressed, this, &TF_Kcbj::btnCxClick);
    // Choosing a warehouse searches at once. The flag keeps the filling of the combo in showEvent
    // from starting searches of its own.
    connect(cbCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            btnCxClick();
    });
    // The lower grid follows the current row. While the upper query is being reopened the flag
    // holds this back, because btnCxClick loads the movements itself once the row has settled.
    connect(m_alarm, &SharedQuery::currentChanged, this, [this] {
        if (!m_loading)
            btnMxClick();
    });
    connect(btnMx, &QPushButton::clicked, this, &TF_Kcbj::btnMxClick);
    connect(tdate, &DateRangeBar::presetChosen, this, &TF_Kcbj::btnMxClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Kcbj::btnModiClick);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Kcbj::btnPrintClick);
    // With no rows there is nothing to export, and the file dialog is not opened.
    connect(btnExport, &QPushButton::clicked, this, [this] {
        if (!m_alarm->isEmpty())
            ListKit::exportWithDialog(*cxGrid, this);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Kcbj::~TF_Kcbj()
{
    m_alarm->close();
    m_moves->close();
}

// Gives "-1" when the selected entry has no code, including when nothing is selected. Both the
// alarm search and the movements take this value, so the two grids refer to the same warehouse
// choice.
QString TF_Kcbj::warehouseSn() const
{
    const QString code = GetComboCode(cbCk, cbCk->currentIndex());
    return code.isEmpty() ? QStringLiteral("-1") : code;
}

void TF_Kcbj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show starts over with the warehouses read again, the key emptied and the dates running
    // from the first of the month to today; on 17 May that is 1 to 17 May. The flag turns the
    // changes made here into one search at the end.
    m_loading = true;
    FillStockCheckWarehouses(cbCk);
    edtKey->clear();
    const QDate today = Clock::today();
    tdate->setRange(QDate(today.year(), today.month(), 1), today);
    // Has to be cleared before the handlers are wanted again; btnCxClick sets and clears the same
    // flag for its own reopening, so the quiet part must be finished before it is called.
    m_loading = false;
    btnCxClick();
    cxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("商品规格")},
                        {QStringLiteral("kc"), QStringLiteral("当前库存"), QtyDecimals},
                        {QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), QtyDecimals},
                        {QStringLiteral("g_scjj"), QStringLiteral("最近进价"), AmountDecimals, RightSeeCost},
                        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")}});
    cxGrid->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("商品合计："); });
    // Counts the visible rows, shown beside the caption in the g_sn footer.
    cxGrid->setFooter(QStringLiteral("g_name"),
                      [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    mxGrid->setColumns({{QStringLiteral("rq"), QStringLiteral("日期")},
                        {QStringLiteral("djh"), QStringLiteral("单据号")},
                        {QStringLiteral("sm"), QStringLiteral("说明")},
                        {QStringLiteral("dw"), QStringLiteral("供货商/客户")},
                        {QStringLiteral("rks"), QStringLiteral("入库数"), QtyDecimals},
                        {QStringLiteral("cks"), QStringLiteral("出库数"), QtyDecimals},
                        {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                        {QStringLiteral("u_name"), QStringLiteral("经办人")},
                        {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    ListKit::countAndSumFooters(*mxGrid, QStringLiteral("rq"), {QStringLiteral("rks"), QStringLiteral("cks")});
    // Stands after countAndSumFooters, which is given the same column, so that this caption is the
    // last footer set on rq.
    mxGrid->setFooter(QStringLiteral("rq"), [](const ListGrid &) { return QStringLiteral("单据合计："); });
}

void TF_Kcbj::btnCxClick()
{
    StockAlarm::Filter f;
    f.warehouseSn = warehouseSn();
    f.keyword = SafeSQLText(edtKey->text().trimmed());
    f.disabledInWarehouse = true;
    Params params;
    const QString sql = StockAlarm::belowMinimumSql(f, params);
    // Reopening can move the current row and so fire currentChanged. Without the flag the
    // movements could be loaded during the reopening and then again by the call at the end.
    m_loading = true;
    m_alarm->setSQL(sql, params);
    // A database error is shown and not passed on, so the flag is still cleared below and later
    // row changes keep working.
    try {
        m_alarm->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    m_loading = false;
    // Called directly because the row handler was quiet. It also runs when the search found
    // nothing, which takes the former goods' name off the heading.
    btnMxClick();
}

void TF_Kcbj::btnMxClick()
{
    // The current row may be read just when the list has rows and an index is set, so both are
    // checked before current() is used.
    const bool any = !m_alarm->isEmpty() && m_alarm->currentIndex() >= 0;
    // Without a current row the code is empty and the query is still run with it, so the lower
    // grid is reloaded and not left on the goods shown before.
    const QString goods = any ? m_alarm->current().text(QStringLiteral("g_sn")) : QString();
    lblName->setText(QStringLiteral("进货销售明细：") + (any ? m_alarm->current().text(QStringLiteral("g_name")) : QString()));
    Params params;
    const QString sql =
        stock::goodsMovementsSql(goods, tdate->startText(), tdate->endText(), warehouseSn(), params);
    m_moves->setSQL(sql, params);
    try {
        m_moves->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Kcbj::btnModiClick()
{
    // The minimum is kept on the goods, not per warehouse, so it can be changed just while all
    // warehouses are shown. The code alone does not settle that, since warehouseSn also gives "-1"
    // when nothing is selected; the caption is therefore compared too and must stay the same as
    // the combo's entry. Otherwise the click does nothing.
    if (warehouseSn() != QLatin1String("-1") || cbCk->currentText() != QStringLiteral("所有仓库") || m_alarm->isEmpty()
        || m_alarm->currentIndex() < 0)
        return;
    TF_Kcbj_Modi dialog(m_alarm->current().text(QStringLiteral("g_sn")), this);
    dialog.exec();
    // The search runs again whether the dialog saved or was left, so the list is built on the
    // minimum now stored.
    btnCxClick();
}

void TF_Kcbj::btnPrintClick()
{
    // Prints the upper grid; the warehouse caption goes along as ckName, since the grid has no
    // column for it.
    ListKit::printList(*cxGrid, QStringLiteral("kcbj.fr3"), QStringLiteral("kcbj"),
                       {{QStringLiteral("ckName"), cbCk->currentText()}}, this);
}

// Takes the goods code alone and reads the goods again, so the dialog does not depend on the
// columns of the alarm query. The code is kept in m_goodsSn for btnOKClick, and the labels are for
// display.
TF_Kcbj_Modi::TF_Kcbj_Modi(const QString &goodsSn, QWidget *parent) : QDialog(parent), m_goodsSn(goodsSn)
{
    setObjectName(QStringLiteral("F_Kcbj_Modi"));
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    const auto g = MainDb().one(QStringLiteral("select g_sn, g_name, gg_name, dw_name, color_name, g_sccs, g_bz, "
                                               "g_kc, g_zdkc from jxc_goods where g_sn = ? limit 1"),
                                {goodsSn});
    auto *form = new QFormLayout;
    // When the goods was not found g is empty and each label stays blank, so the row is never read
    // without a result.
    const auto field = [&](const QString &column) { return new QLabel(g ? g->text(column) : QString(), this); };
    form->addRow(QStringLiteral("商品编号："), field(QStringLiteral("g_sn")));
    form->addRow(QStringLiteral("商品名称："), field(QStringLiteral("g_name")));
    form->addRow(QStringLiteral("规格型号："), field(QStringLiteral("gg_name")));
    form->addRow(QStringLiteral("单        位："), field(QStringLiteral("dw_name")));
    form->addRow(QStringLiteral("颜        色："), field(QStringLiteral("color_name")));
    form->addRow(QStringLiteral("生产厂商："), field(QStringLiteral("g_sccs")));
    form->addRow(QStringLiteral("备        注："), field(QStringLiteral("g_bz")));
    form->addRow(QStringLiteral("当前库存："), field(QStringLiteral("g_kc")));
    form->addRow(QStringLiteral("库存下限："), field(QStringLiteral("g_zdkc")));
    // Starts at 1 whatever minimum is stored; the stored one stands in the label above it.
    edtXx = new QLineEdit(QStringLiteral("1"), this);
    // Five characters fit both ends of the validator's range, -9999 and 99999.
    edtXx->setMaxLength(5);
    edtXx->setValidator(new QIntValidator(-9999, 99999, edtXx));
    form->addRow(QStringLiteral("新库存下限："), edtXx);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, btnOK, &QPushButton::click);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TF_Kcbj_Modi::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kcbj_Modi::btnOKClick()
{
    bool ok = false;
    // The validator lets unfinished input such as an empty field or a lone minus sign stand, and
    // the button does not ask it. The conversion fails on those, and the dialog stays open with a
    // message.
    const int minimum = edtXx->text().trimmed().toInt(&ok);
    if (!ok) {
        Messages::info(QStringLiteral("新库存下限必须是整数！"));
        return;
    }
    // The dialog is accepted after the write has gone through. On a database error it stays open
    // with the number as keyed, so the operator can try again or leave.
    try {
        stock::setMinimumStock(MainDb(), m_goodsSn, minimum);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    accept();
}

// The stock check with its recalculation and synchronisation dialogs.
#include "stock/TF_kccx_Hd.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "frame/StatisticsWindow.h"
#include "platform/Messages.h"
#include "stock/DialogButtons.h"
#include "stock/StockFigures.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Compares stock quantities with the balance figures and lets the user settle the differences. The
// window runs one query for the chosen warehouse and keyword, and its two dialogs either
// recalculate the balances from a start date or make both figures equal for the rows listed. Each
// dialog asks first, works under a progress display and accepts only when done, upon which the
// window runs its query again. Both warehouse combos are filled by FillStockCheckWarehouses and
// read by warehouseCode, which gives "-1" for an empty code.
QString warehouseCode(QComboBox *combo)
{
    const QString code = GetComboCode(combo, combo->currentIndex());
    return code.isEmpty() ? QStringLiteral("-1") : code;
}

using stock::buttonRow;
// A using declaration cannot rename, so the local name is a pointer to the function.
const auto addKeyButton = stock::keyButton;

} // namespace

// Fills the combo by the user's rights: with binding on and a role other than the administrator's,
// just the warehouses whose ck_asn matches the user, without the entry for all warehouses.
// Everyone else gets the whole list with that entry.
void FillStockCheckWarehouses(QComboBox *combo)
{
    const bool bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    Params params;
    // The parameter is added only together with the where text, so that placeholder and value
    // count agree.
    if (bound)
        params << QStringLiteral("%") + CurAdminSn + QStringLiteral(",%");
    FillWarehouseCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), bound ? QStringLiteral("where ck_asn like ?") : QString(), params,
                       bound ? QString() : QStringLiteral("所有仓库"));
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

TF_kccx_Hd::TF_kccx_Hd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_kccx_Hd"));
    setWindowTitle(QStringLiteral("库存核对"));
    m_query = F_DataModule->query(QStringLiteral("Q_Kchd"));
    auto *note = new QLabel(QStringLiteral("下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。\n"
                                           "可以点击“重新计算”重新计算进销存统计表中的结存数据，\n"
                                           "或者点击“库存同步”使库存数量与结存数量一致。"),
                            this);
    cbCk = new QComboBox(this);
    cbCk->setMinimumWidth(120);
    edtKey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(edtKey);
    btnCx = addKeyButton(this, QStringLiteral("查询(F2)"), QKeySequence(Qt::Key_F2));
    btnJs = new QPushButton(QStringLiteral("重新计算"), this);
    btnTb = new QPushButton(QStringLiteral("库存同步"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    cxGrid = new ListGrid(m_query, this);
    lblCount = new QLabel(this);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    row1->addWidget(cbCk);
    row1->addWidget(new QLabel(QStringLiteral("请输入商品名称或编号或规格颜色或仓库名称："), this));
    row1->addWidget(edtKey, 1);
    row1->addWidget(btnCx);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(note);
    lay->addLayout(row1);
    lay->addLayout(buttonRow({btnJs, btnTb, btnExport, btnExit}));
    lay->addWidget(cxGrid, 1);
    lay->addWidget(lblCount);
    resize(900, 560);

    connect(btnCx, &QPushButton::clicked, this, &TF_kccx_Hd::btnCxClick);
    connect(edtKey, &QLineEdit::returnPressed, this, &TF_kccx_Hd::btnCxClick);
    connect(btnJs, &QPushButton::clicked, this, &TF_kccx_Hd::btnJsClick);
    connect(btnTb, &QPushButton::clicked, this, &TF_kccx_Hd::btnTbClick);
    connect(btnExport, &QPushButton::clicked, this, [this] { ListKit::exportWithDialog(*cxGrid, this); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_kccx_Hd::~TF_kccx_Hd() { m_query->close(); }

void TF_kccx_Hd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Filled before the query below, which reads its warehouse from this combo; a new showing
    // starts again with the first entry and no keyword.
    FillStockCheckWarehouses(cbCk);
    edtKey->clear();
    // Affects only the kc_zsl column: either goods receipt or goods issue being on is enough.
    const bool book = IsTrue(GoodsReceiptOn) || IsTrue(GoodsIssueOn);
    btnCxClick();
    cxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("ck_name"), QStringLiteral("所在仓库")},
                        {QStringLiteral("kc_sl"), QStringLiteral("当前库存"), QtyDecimals},
                        {QStringLiteral("kc_zsl"), QStringLiteral("帐面库存(含未入库)"), QtyDecimals, book},
                        {QStringLiteral("gl_kc"), QStringLiteral("结存数量"), QtyDecimals}});
}

// Runs the mismatch query for the warehouse and keyword in the controls. Also called on showing
// and after a dialog has changed data, so list, count and sync button stay in step.
void TF_kccx_Hd::btnCxClick()
{
    Params params;
    // Built in its own statement because it fills params, which setSQL reads next.
    const QString sql = stock::stockMismatchesSql(warehouseCode(cbCk), SafeSQLText(edtKey->text().trimmed()), params);
    m_query->setSQL(sql, params);
    try {
        m_query->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    lblCount->setText(QStringLiteral("记录数：") + QString::number(m_query->recordCount()));
    // Synchronising works on the listed rows, so an empty list switches the button off.
    btnTb->setEnabled(!m_query->isEmpty());
}

void TF_kccx_Hd::btnJsClick()
{
    TF_Kccx_Js dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        btnCxClick();
}

void TF_kccx_Hd::btnTbClick()
{
    if (m_query->isEmpty())
        return;
    // The dialog borrows the window's query and takes its rows from there, so the list must not be
    // reloaded before it has finished.
    TF_Kccx_Tb dialog(m_query, this);
    if (dialog.exec() == QDialog::Accepted) {
        btnCxClick();
        Messages::info(QStringLiteral("同步完成！"));
    }
}

TF_Kccx_Js::TF_Kccx_Js(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Kccx_Js"));
    setWindowTitle(QStringLiteral("重新计算结存数据"));
    dateKs = new QDateEdit(this);
    dateKs->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateKs->setCalendarPopup(true);
    const QDate today = QDate::currentDate();
    // Goes to the first of the month, then one month back: 15 January 2024 gives 1 January and
    // then 1 December 2023.
    dateKs->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    cbCk = new QComboBox(this);
    // Has its own choice; the warehouse selected in the main window is not carried over.
    FillStockCheckWarehouses(cbCk);
    btnOK = addKeyButton(this, QStringLiteral("确定(F5)"), QKeySequence(Qt::Key_F5));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto *form = new QHBoxLayout;
    form->addWidget(new QLabel(QStringLiteral("开始计算日期："), this));
    form->addWidget(dateKs);
    form->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    form->addWidget(cbCk, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("重新计算进销存统计说明：从开始计算日期起重新计算每个商品的结存数量、\n"
                                             "结存金额和成本均价，并重新统计商品的库存总数和销售数量。"),
                              this));
    lay->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Js::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Declining the question closes the dialog as rejected, so the window does not query again. A
// failed run leaves it open for another try.
void TF_Kccx_Js::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const QString start = dateKs->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString warehouse = warehouseCode(cbCk);
    if (!RunWithProgress(this, QStringLiteral("正在重新计算结存数据…"),
                         [&](const stock::Progress &p) { stock::recalculateStock(MainDb(), start, warehouse, p); }))
        return;
    Messages::info(QStringLiteral("重新计算完成！"));
    accept();
}

TF_Kccx_Tb::TF_Kccx_Tb(SharedQuery *listed, QWidget *parent) : QDialog(parent), m_listed(listed)
{
    setObjectName(QStringLiteral("F_Kccx_Tb"));
    setWindowTitle(QStringLiteral("库存同步"));
    cbFs = new QComboBox(this);
    // The position in this combo is later turned into a mode by syncModeAt, so the texts must keep
    // the order that function expects.
    cbFs->addItems(stock::syncModeTexts());
    cbFs->setCurrentIndex(0);
    btnOK = addKeyButton(this, QStringLiteral("确定(F5)"), QKeySequence(Qt::Key_F5));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto *form = new QHBoxLayout;
    form->addWidget(new QLabel(QStringLiteral("选择数据同步方式："), this));
    form->addWidget(cbFs, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("库存数据同步说明：按所选方式使“库存核对”列表中各商品的\n"
                                             "库存数量与结存数量一致。用库存数量替换结存数量时，\n"
                                             "将增加一条“库存同步”的期初记录。"),
                              this));
    lay->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Kccx_Tb::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccx_Tb::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        reject();
        return;
    }
    // The rows are taken as last queried: a warehouse or keyword that narrowed the list narrows
    // the synchronisation too. With 4 rows listed, those 4 are handed over, whatever other
    // mismatches exist.
    const Rows listed = m_listed->rows();
    const stock::SyncMode mode = stock::syncModeAt(cbFs->currentIndex());
    // Accepting only on success lets btnTbClick show its completion message.
    if (RunWithProgress(this, QStringLiteral("正在同步库存数据…"),
                        [&](const stock::Progress &p) { stock::synchroniseStock(MainDb(), listed, mode, p); }))
        accept();
}

// The purchase receipt window.
#include "purchasing/TF_Cgjh.h"

#include "common/Accounts.h"
#include "common/BillNo.h"
#include "common/OperationLog.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "masterdata/TF_Djbz.h"
#include "masterdata/TF_User.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgjh_Sele.h"
#include "purchasing/TF_ModiDateJh.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TF_Cgjh *F_Cgjh = nullptr;

using namespace purchasing;

namespace {

QVector<QueryModel::Column> lineColumns(bool pending)
{
    QVector<QueryModel::Column> c;
    if (pending)
        c << QueryModel::Column{QStringLiteral("j_sn"), QStringLiteral("单据号")};
    c << QueryModel::Column{QStringLiteral("g_sn"), QStringLiteral("商品编号")}
      << QueryModel::Column{QStringLiteral("g_name"), QStringLiteral("商品名称")};
    if (pending)
        c << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << QueryModel::Column{QStringLiteral("color_name"), QStringLiteral("颜色")}
          << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")};
    else
        c << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << QueryModel::Column{QStringLiteral("color_name"), QStringLiteral("颜色")};
    c << QueryModel::Column{QStringLiteral("jh_dj"), QStringLiteral("单价"), 2}
      << QueryModel::Column{QStringLiteral("jh_sl"), QStringLiteral("数量"), 2}
      << QueryModel::Column{QStringLiteral("jh_tax"), QStringLiteral("税率"), 2}
      << QueryModel::Column{QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 2}
      << QueryModel::Column{QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 4}
      << QueryModel::Column{QStringLiteral("dj"), QStringLiteral("折后价"), 2}
      << QueryModel::Column{QStringLiteral("jh_je"), QStringLiteral("金额"), 2}
      << QueryModel::Column{QStringLiteral("jh_taxje"), pending ? QStringLiteral("税金") : QStringLiteral("税额"), 2}
      << QueryModel::Column{QStringLiteral("jh_zje"), QStringLiteral("总金额"), 2};
    if (pending)
        c << QueryModel::Column{QStringLiteral("a_name"), QStringLiteral("操作员")};
    c << QueryModel::Column{QStringLiteral("jh_bz"), QStringLiteral("备注")};
    return c;
}

QString comboCode(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

double num(const QLineEdit *e) { return e->text().trimmed().toDouble(); }

} // namespace

const DocumentKind &PurchaseReceiptKind()
{
    static const DocumentKind kind = [] {
        DocumentKind k;
        k.code = QStringLiteral("cgjh");
        k.caption = QStringLiteral("采购进货");
        k.entryTab = QStringLiteral("采购进货");
        k.pendingTab = QStringLiteral("待审核采购单");
        k.headerTable = QStringLiteral("jxc_jhd");
        k.lineTable = QStringLiteral("jxc_jhsp");
        k.headerNumber = QStringLiteral("j_sn");
        k.lineNumber = QStringLiteral("j_sn");
        k.prefix = QStringLiteral("CJ");
        k.dateColumn = QStringLiteral("j_jhrq");
        k.statusColumn = QStringLiteral("j_status");
        k.supplierColumn = QStringLiteral("ghs_name");
        k.rightGroup = QStringLiteral("cggl");
        k.entryRight = 1;
        k.auditRight = 6;
        k.deletePendingRight = 14;
        k.addPendingLineRight = 13;
        k.pendingNote = {QStringLiteral("“待审核”的采购单只有变成“已审核”状态后，"),
                         QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                         QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")};
        k.pendingTemplate = QStringLiteral("cgjhdsh.fr3");
        k.pendingDataset = QStringLiteral("cgjhdsh");
        k.entryLinesQuery = QStringLiteral("Q_Jhsp");
        k.entryColumns = lineColumns(false);
        k.pendingLineColumns = lineColumns(true);
        k.pendingColumns = {{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                            {QStringLiteral("j_jhrq"), QStringLiteral("开单日期")},
                            {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                            {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                            {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 2},
                            {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 2},
                            {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 2},
                            {QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 2},
                            {QStringLiteral("j_kmmc"), QStringLiteral("结算方式")},
                            {QStringLiteral("a_name"), QStringLiteral("操作员")},
                            {QStringLiteral("u_name"), QStringLiteral("经办人")},
                            {QStringLiteral("j_sn2"), QStringLiteral("原始单号")},
                            {QStringLiteral("j_note"), QStringLiteral("备注")}};
        k.entrySums = {QStringLiteral("jh_sl"), QStringLiteral("jh_zje"), QStringLiteral("jh_je"), QStringLiteral("jh_taxje")};
        k.pendingSums = {QStringLiteral("j_yfje"), QStringLiteral("j_sfje"), QStringLiteral("wfje"), QStringLiteral("j_yhje")};
        k.pendingLineSums = k.entrySums;
        k.editable = {{QStringLiteral("jh_dj"), QStringLiteral("dj")},
                      {QStringLiteral("jh_sl"), QStringLiteral("sl")},
                      {QStringLiteral("jh_tax"), QStringLiteral("tax")},
                      {QStringLiteral("jh_taxdj"), QStringLiteral("taxdj")},
                      {QStringLiteral("jh_dzl"), QStringLiteral("dzl")}};
        return k;
    }();
    return kind;
}

TF_Cgjh::TF_Cgjh(QWidget *parent) : DocumentWindow(PurchaseReceiptKind(), parent)
{
    setObjectName(QStringLiteral("F_Cgjh"));
    F_Cgjh = this;
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };

    tghs = new QLineEdit;
    tghs->setMaxLength(32);
    tghs->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    ListKit::refuseTypedCharacters(tghs);
    auto *btnGhs = makeButton(QStringLiteral("…"), [this] {
        ghsGrid->clearFilter();
        RzPanelGhs->show();
        RzPanelGhs->raise();
    });
    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tyfje = new QLineEdit;
    tyfje->setReadOnly(true);
    tsfje = new QLineEdit;
    tsfje->setMaxLength(10);
    comJsfs = new QComboBox;
    comUser = new QComboBox;
    btnUser = makeButton(QStringLiteral("…"), [this] {
        CallerFlag = QStringLiteral("jh");
        TF_User2 dlg(this);
        dlg.exec();
        CallerFlag.clear();
    });
    labSn2 = label(QStringLiteral("原始单号："));
    tsn2 = new QLineEdit;
    tsn2->setMaxLength(16);
    ListKit::refuseTypedCharacters(tsn2);
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    btnNote = makeButton(QStringLiteral("…"), [this] {
        CallerFlag = QStringLiteral("jh");
        TF_Djbz dlg(this);
        dlg.exec();
        CallerFlag.clear();
    });
    labFp = label(QStringLiteral("发票号："));
    tfpno = new QLineEdit;
    tfpno->setMaxLength(32);
    ListKit::refuseTypedCharacters(tfpno);
    tfpje = new QLineEdit;
    RzPanel_Yhzh = new QWidget;
    auto *yh = new QHBoxLayout(RzPanel_Yhzh);
    yh->setContentsMargins(0, 0, 0, 0);
    yh->addWidget(label(QStringLiteral("同时选择付款账户：")));
    comYhzh = new QComboBox;
    yh->addWidget(comYhzh);
    yh->addWidget(makeButton(QStringLiteral("X"), [this] { RzPanel_Yhzh->hide(); }));
    chkZj = new QCheckBox(QStringLiteral("本单商品直接入库"));

    g->addWidget(label(QStringLiteral("供货商：")), 0, 0);
    g->addWidget(tghs, 0, 1);
    g->addWidget(btnGhs, 0, 2);
    g->addWidget(label(QStringLiteral("收货仓库：")), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label(QStringLiteral("收货日期：")), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(label(QStringLiteral("应付金额：")), 1, 0);
    g->addWidget(tyfje, 1, 1);
    g->addWidget(label(QStringLiteral("实付金额：")), 1, 3);
    g->addWidget(tsfje, 1, 4);
    g->addWidget(comJsfs, 1, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 6);
    g->addWidget(comUser, 1, 7);
    g->addWidget(btnUser, 1, 8);
    g->addWidget(labSn2, 2, 0);
    g->addWidget(tsn2, 2, 1);
    g->addWidget(label(QStringLiteral("备         注：")), 2, 3);
    g->addWidget(tnote, 2, 4, 1, 3);
    g->addWidget(btnNote, 2, 7);
    g->addWidget(labFp, 3, 0);
    g->addWidget(tfpno, 3, 1);
    g->addWidget(tfpje, 3, 2);
    g->addWidget(RzPanel_Yhzh, 3, 3, 1, 3);
    g->addWidget(chkZj, 3, 6, 1, 2);

    btnAdd = makeButton(QStringLiteral("老商品添加(F2)"), [this] { show_Add_Form(); });
    btnNew = makeButton(QStringLiteral("新商品添加(F9)"), [this] { btnNewClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除"), [this] { btnDelClick(); });
    btnPrin = new QToolButton;
    btnPrin->setText(QStringLiteral("打印"));
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    auto *printMenu = new QMenu(btnPrin);
    printMenu->addAction(QStringLiteral("打印单据(&W)"), this, [this] { printEntry(false); });
    printMenu->addAction(QStringLiteral("预览单据(&X)"), this, [this] { printEntry(true); });
    btnPrin->setMenu(printMenu);
    for (QWidget *b : std::initializer_list<QWidget *>{btnAdd, btnNew, btnModi, btnDel, btnPrin, btnOK})
        entryButtons->addWidget(b);
    entryButtons->addWidget(makeButton(QStringLiteral("退出"), [this] { close(); }));
    entryButtons->addStretch();

    // Barcode panel, floating over the entry tab.
    RzPanel_Tm = new QFrame(m_entryTab);
    RzPanel_Tm->setFrameShape(QFrame::Box);
    RzPanel_Tm->setAutoFillBackground(true);
    auto *tm = new QHBoxLayout(RzPanel_Tm);
    tm->addWidget(label(QStringLiteral("条码：")));
    tSptm = new QLineEdit;
    tSptm->setObjectName(QStringLiteral("tSptm"));
    tm->addWidget(tSptm);
    auto *tmMenuButton = new QToolButton;
    tmMenuButton->setText(QStringLiteral("▼"));
    tmMenuButton->setPopupMode(QToolButton::InstantPopup);
    auto *tmMenu = new QMenu(tmMenuButton);
    actNoRepeat = tmMenu->addAction(QStringLiteral("同一条码不能重复添加商品(&Y)"));
    actNoRepeat->setCheckable(true);
    actEditAfter = tmMenu->addAction(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    actEditAfter->setCheckable(true);
    tmMenu->addAction(QStringLiteral("隐藏条码输入面板(&X)"), this, [this] { RzPanel_Tm->hide(); });
    tmMenuButton->setMenu(tmMenu);
    tm->addWidget(tmMenuButton);
    RzPanel_Tm->resize(300, 40);
    connect(tSptm, &QLineEdit::returnPressed, this, &TF_Cgjh::tSptmEnter);

    // Supplier panel over Q_Ghsxx.
    RzPanelGhs = new QFrame(m_entryTab);
    RzPanelGhs->setFrameShape(QFrame::Box);
    RzPanelGhs->setAutoFillBackground(true);
    auto *gp = new QVBoxLayout(RzPanelGhs);
    auto *gpTop = new QHBoxLayout;
    tkey = new QLineEdit;
    ListKit::refuseTypedCharacters(tkey);
    comSx = new QComboBox;
    comSx->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    gpTop->addWidget(tkey);
    gpTop->addWidget(comSx);
    gp->addLayout(gpTop);
    ghsGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghsxx")));
    ghsGrid->setColumns({{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                         {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                         {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                         {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                         {QStringLiteral("ghs_address"), QStringLiteral("联系地址")},
                         {QStringLiteral("gt_name"), QStringLiteral("供货商类型")}});
    ghsGrid->setFooter(QStringLiteral("ghs_sn"), [](const ListGrid &grid) {
        return QStringLiteral("记录数：") + QString::number(grid.visibleRowCount());
    });
    gp->addWidget(ghsGrid);
    auto *gpButtons = new QHBoxLayout;
    gpButtons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { takeSupplier(); }));
    gpButtons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { RzPanelGhs->hide(); }));
    gp->addLayout(gpButtons);
    RzPanelGhs->setGeometry(80, 70, 620, 300);
    RzPanelGhs->hide();
    connect(ghsGrid, &ListGrid::rowDoubleClicked, this, &TF_Cgjh::takeSupplier);
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString &t) {
        RzPanelGhs->show();
        RzPanelGhs->raise();
        ghsFilter(t.trimmed());
    });
    connect(tkey, &QLineEdit::textEdited, this, [this](const QString &t) { ghsFilter(t.trimmed()); });
    connect(comSx, &QComboBox::currentIndexChanged, this, [this](int i) {
        F_DataModule->query(QStringLiteral("Q_Ghsxx"))
            ->setSQL(i == 0 ? QStringLiteral("select * from jxc_ghsxx where ghs_forbid = 0 order by id")
                            : QStringLiteral("select * from jxc_ghsxx where ghs_forbid = 0 order by id desc"));
        F_DataModule->query(QStringLiteral("Q_Ghsxx"))->open();
    });

    connect(dateCg, &QDateEdit::dateChanged, this, [this] {
        if (!m_settingDate)
            dateCgChange();
    });
    connect(tsfje, &QLineEdit::textEdited, this, [this] {
        if (IsTrue(CashBankOn))
            RzPanel_Yhzh->show();
    });
    for (QWidget *w : std::initializer_list<QWidget *>{tghs, comCk, dateCg, comJsfs, comUser, tnote})
        w->installEventFilter(this);

    CallerTargets::registerTarget(QStringLiteral("jh"), QStringLiteral("comUser"), comUser);
    CallerTargets::registerTarget(QStringLiteral("jh"), QStringLiteral("tnote"), tnote);

    bindKey(Qt::Key_F2, [this] {
        if (RzPanelGhs->isVisible())
            tkey->setFocus();
        else if (isEntryTab())
            show_Add_Form();
        else
            btnSearch2Click();
    });
    bindKey(Qt::Key_F5, [this] {
        if (RzPanelGhs->isVisible())
            takeSupplier();
        else
            btnOKClick();
    });
    bindKey(Qt::Key_F9, [this] {
        if (btnNew->isVisible())
            btnNewClick();
    });
    bindKey(Qt::Key_Escape, [this] {
        if (RzPanelGhs->isVisible())
            RzPanelGhs->hide();
        else
            close();
    });
    // The context items of the pending list: audit one.
    cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        if (!cxGrid2View->rowCount())
            return;
        QMenu menu;
        menu.addAction(QStringLiteral("查看单据(&X)"), this, [this] { viewPendingDocument(); });
        menu.addAction(QStringLiteral("删除单据(&Y)"), this, [this] { deletePendingDocument(); })->setEnabled(btnDelDoc->isEnabled());
        menu.addAction(QStringLiteral("单据审核(&W)"), this, [this] { auditCurrent(); })->setEnabled(btnCheckAll->isEnabled());
        menu.addAction(QStringLiteral("更改日期(&Z)"), this, [this] { changePendingHeader(); })->setEnabled(btnChangeHeader->isEnabled());
        menu.addAction(QStringLiteral("导出Excel表(&E)"), this, [this] { exportPendingList(); });
        menu.exec(cxGrid2View->view()->viewport()->mapToGlobal(p));
    });
}

TF_Cgjh::~TF_Cgjh()
{
    CallerTargets::unregisterTarget(QStringLiteral("jh"), QStringLiteral("comUser"));
    CallerTargets::unregisterTarget(QStringLiteral("jh"), QStringLiteral("tnote"));
    if (F_Cgjh == this)
        F_Cgjh = nullptr;
}

QString TF_Cgjh::billNo() const { return jsn->text(); }
QString TF_Cgjh::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

bool TF_Cgjh::eventFilter(QObject *watched, QEvent *event)
{
    // Entering any other header field hides the account panel.
    if (event->type() == QEvent::FocusIn && watched != tsfje && IsTrue(CashBankOn))
        RzPanel_Yhzh->hide();
    return DocumentWindow::eventFilter(watched, event);
}

void TF_Cgjh::resizeEvent(QResizeEvent *event)
{
    DocumentWindow::resizeEvent(event);
    const int top = height() <= 650 ? 388 : m_entryTab->height() - 150;
    RzPanel_Tm->move(16, std::max(0, top));
}

// ---------------------------------------------------------------------------------------

void TF_Cgjh::fillCombos()
{
    auto &d = db();
    // Handlers: staff with the purchasing flag; the previous choice stays selected.
    const QString previous = comUser->currentText();
    comUser->clear();
    for (const auto &r : d.query(QStringLiteral("select u_sn, u_name from jxc_user where u_jy = 0 and u_cg <> 0 order by id")))
        comUser->addItem(r.text(QStringLiteral("u_name")), r.text(QStringLiteral("u_sn")));
    if (!previous.isEmpty())
        comUser->setCurrentIndex(comUser->findText(previous));
    else if (comUser->count())
        comUser->setCurrentIndex(0);

    comJsfs->clear();
    comJsfs->addItem(QStringLiteral("按实付款结算"), QStringLiteral("1"));
    comJsfs->addItem(QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    comJsfs->setCurrentIndex(std::clamp(SettleModeDefault.toInt(), 0, 1));

    comCk->clear();
    const bool bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    Rows warehouses = d.query(QStringLiteral("select ck_sn, ck_name, ck_default, ck_asn from jxc_ckxx order by id"));
    int selected = -1;
    for (const auto &r : warehouses) {
        if (bound && !r.text(QStringLiteral("ck_asn")).contains(CurAdminSn + QLatin1Char(',')))
            continue;
        comCk->addItem(r.text(QStringLiteral("ck_name")), r.text(QStringLiteral("ck_sn")));
        if (selected < 0 && r.yes(QStringLiteral("ck_default")))
            selected = comCk->count() - 1;
    }
    comCk->setCurrentIndex(selected >= 0 ? selected : (comCk->count() ? 0 : -1));
    comCk->setEnabled(true);

    comYhzh->clear();
    if (d.tableExists(QStringLiteral("jxc_yhzh")))
        for (const auto &r : d.query(QStringLiteral("select yh_sn, yh_name from jxc_yhzh order by id")))
            comYhzh->addItem(r.text(QStringLiteral("yh_name")), r.text(QStringLiteral("yh_sn")));
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
}

void TF_Cgjh::FormActivate()
{
    if (BatchPrintingFlag == QLatin1String("1"))
        return;
    btnOK->setEnabled(true);
    if (PrintingFlag == QLatin1String("1")) {
        PrintingFlag = QStringLiteral("0");
        return;
    }
    applyFontSize();
    auto &d = db();
    tsn2->clear();
    FormFlag = QStringLiteral("cgjh");
    ModeFlag.clear();
    KeyFlag.clear();
    tsfje->setText(QStringLiteral("0"));
    m_tabs->setCurrentIndex(0);
    RzPanelGhs->hide();
    btnModi->hide();
    btnDel->hide();
    btnPrin->hide();

    // The default supplier: the first enabled one marked default, else the first enabled one.
    auto supplier = d.one(QStringLiteral("select ghs_sn, ghs_name from jxc_ghsxx where ghs_default <> 0 and ghs_forbid = 0 order by id limit 1"));
    if (!supplier)
        supplier = d.one(QStringLiteral("select ghs_sn, ghs_name from jxc_ghsxx where ghs_forbid = 0 order by id limit 1"));
    tghs->setText(supplier ? supplier->text(QStringLiteral("ghs_name")) : QString());
    SelSupplierSn = supplier ? supplier->text(QStringLiteral("ghs_sn")) : QString();

    tyfje->setText(QStringLiteral("0"));
    tnote->clear();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));

    m_settingDate = true;
    if (BillDateDefault != QLatin1String("1") || OpenFlag == QLatin1String("0"))
        dateCg->setDate(QDate::currentDate());
    m_settingDate = false;
    OpenFlag.clear();
    jsn->setText(GetNextBillNoForDate(d, QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"), billDate()));
    OptFlag.clear();
    EditFlag.clear();
    AppliedBillDate = billDate();

    openGridViewData(billNo());
    if (cxGridView->rowCount() > 0) {
        setLineButtons();
        updateBottomJe();
    }
    fillCombos();
    F_DataModule->query(QStringLiteral("Q_Ghsxx"))
        ->setSQL(comSx->currentIndex() == 0 ? QStringLiteral("select * from jxc_ghsxx where ghs_forbid = 0 order by id")
                                            : QStringLiteral("select * from jxc_ghsxx where ghs_forbid = 0 order by id desc"));
    F_DataModule->query(QStringLiteral("Q_Ghsxx"))->open();

    PrintingFlag = QStringLiteral("0");
    chkZj->setChecked(false);
    chkZj->setVisible(IsTrue(GoodsReceiptOn));
    btnPrin->setEnabled(!IsTrue(NoPrintBeforeSave));
    labSn2->setVisible(IsTrue(UseOriginalBillNo));
    tsn2->setVisible(IsTrue(UseOriginalBillNo));
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
    RzPanel_Yhzh->hide(); // shown when the amount paid is entered, with the cash and bank function

    // Rights.
    const bool entry = HasRight(QStringLiteral("cggl"), 1);
    for (QWidget *w : std::initializer_list<QWidget *>{btnAdd, btnNew, btnModi, btnDel, btnPrin})
        w->setEnabled(entry && (w != btnPrin || !IsTrue(NoPrintBeforeSave)));
    btnNew->setVisible(entry && HasRight(QStringLiteral("cggl"), 15));
    btnOK->setEnabled(true);
    btnCheckAll->setEnabled(HasRight(QStringLiteral("cggl"), 6));
    btnDelDoc->setEnabled(HasRight(QStringLiteral("cggl"), 14));
    btnChangeHeader->setEnabled(RightChangeBillDate);
    btnAddLine->setEnabled(HasRight(QStringLiteral("cggl"), 13));
    RzPanel_Tm->setVisible(entry);
    if (entry)
        tSptm->setFocus();

    // Prices and amounts only with the cost right; tax and discount columns by their functions.
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    const bool discount = IsTrue(DiscountOn) && cost;
    for (DocumentGrid *grid : {cxGridView, cxGrid3View}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns) {
            if (c.field == QLatin1String("jh_dj") || c.field == QLatin1String("jh_zje"))
                c.visible = cost;
            else if (c.field == QLatin1String("jh_je") || c.field == QLatin1String("jh_tax")
                     || c.field == QLatin1String("jh_taxdj") || c.field == QLatin1String("jh_taxje"))
                c.visible = tax;
            else if (c.field == QLatin1String("dj") || c.field == QLatin1String("jh_dzl"))
                c.visible = discount;
            if (c.decimals >= 0 && c.field != QLatin1String("jh_dzl") && c.field != QLatin1String("jh_sl"))
                c.decimals = AmountDecimals;
            if (c.field == QLatin1String("jh_sl"))
                c.decimals = QtyDecimals;
        }
        grid->setColumns(columns);
    }
    auto listColumns = cxGrid2View->query()->model()->columns();
    for (auto &c : listColumns) {
        if (c.decimals >= 0)
            c.visible = cost;
        if (c.field == QLatin1String("j_sn2"))
            c.visible = IsTrue(UseOriginalBillNo);
    }
    cxGrid2View->setColumns(listColumns);
    tyfje->setVisible(cost);
    tsfje->setVisible(cost);
}

void TF_Cgjh::setLineButtons()
{
    const bool lines = cxGridView->rowCount() > 0;
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines && !IsTrue(NoPrintBeforeSave));
}

void TF_Cgjh::openGridViewData(const QString &number)
{
    auto *q = F_DataModule->query(QStringLiteral("Q_Jhsp"));
    q->setSQL(entryLinesSql(), {number, CurAdminName});
    q->open();
    cxGridView->refreshFooter();
}

void TF_Cgjh::updateBottomJe()
{
    const auto s = currentReceiptSettings();
    const double due = amountDue(db(), billNo(), s);
    tyfje->setText(QString::number(due, 'f', s.T()));
    if (PurchasePaidDefault == QLatin1String("0"))
        tsfje->setText(tyfje->text());
}

void TF_Cgjh::setChange(qint64 lineId, const QString &value, const QString &field, const QString &page)
{
    const bool pending = page == QLatin1String("cgjhsh");
    DocumentGrid *grid = pending ? cxGrid3View : cxGridView;
    editLineCell(db(), lineId, field, value, currentReceiptSettings());
    grid->reload();
    if (pending)
        updateCheckShdjYfje();
    else
        updateBottomJe();
}

void TF_Cgjh::cellEdited(const QString &page, qint64 lineId, const QString &key, const QString &text)
{
    setChange(lineId, text, key, page == QLatin1String("pending") ? QStringLiteral("cgjhsh") : QStringLiteral("cgjh"));
}

void TF_Cgjh::dateCgChange()
{
    const QString d = billDate();
    if (dateCg->date() > QDate::currentDate()) {
        const QString text = QStringLiteral("您选择的日期：") + d + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
                             + QStringLiteral("大于计算机的当前日期：")
                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("，")
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("确认继续吗？");
        if (!Messages::ask(text)) {
            m_settingDate = true;
            dateCg->setDate(QDate::fromString(AppliedBillDate, QStringLiteral("yyyy-MM-dd")));
            m_settingDate = false;
            return;
        }
    }
    if (d == AppliedBillDate)
        return;
    AppliedBillDate = d;
    auto &dbase = db();
    QString renewed = GetNextBillNoForDate(dbase, QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), QStringLiteral("CJ"), d);
    if (BillNoExists(dbase, QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), renewed))
        renewed = GetNextBillNoForDate(dbase, QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ"), d);
    moveOwnLines(dbase, billNo(), renewed, currentReceiptSettings());
    jsn->setText(renewed);
    openGridViewData(renewed);
}

void TF_Cgjh::tSptmEnter()
{
    if (!HasRight(QStringLiteral("cggl"), 1))
        return;
    BarcodeOptions o;
    o.refuseRepeats = actNoRepeat->isChecked();
    const auto r = addByBarcode(db(), tSptm->text(), billNo(), billDate(), o, currentReceiptSettings());
    if (!r.message.isEmpty())
        Messages::info(r.message);
    if (r.clearEdit)
        tSptm->clear();
    if (!r.added)
        return;
    jsn->setText(r.billNo);
    openGridViewData(r.billNo);
    cxGridView->selectRow(cxGridView->rowCount() - 1);
    setLineButtons();
    updateBottomJe();
    if (actEditAfter->isChecked())
        btnModiClick();
}

void TF_Cgjh::show_Add_Form()
{
    if (!HasRight(QStringLiteral("cggl"), 1))
        return;
    if (!F_Cgjh_Add)
        F_Cgjh_Add = new TF_Cgjh_Add(this);
    F_Cgjh_Add->exec();
    updateBottomJe();
}

void TF_Cgjh::openLineEditor(const QString &mode)
{
    if (!F_Cgjh_Sele)
        F_Cgjh_Sele = new TF_Cgjh_Sele(this);
    EditFlag = mode;
    F_Cgjh_Sele->exec();
    EditFlag.clear();
    SeleSn.clear();
}

void TF_Cgjh::btnModiClick()
{
    auto *q = cxGridView->query();
    if (!HasRight(QStringLiteral("cggl"), 1) || q->isEmpty())
        return;
    SeleSn = q->field(QStringLiteral("g_sn"));
    openLineEditor(QStringLiteral("cgjh"));
    cxGridView->refreshFooter();
    updateBottomJe();
}

void TF_Cgjh::btnNewClick()
{
    if (!HasRight(QStringLiteral("cggl"), 1) || !HasRight(QStringLiteral("cggl"), 15))
        return;
    SeleSn.clear();
    // The goods add dialog is kept once made; it answers with the new code in SeleSn.
    if (!F_Spxxgl_Add)
        F_Spxxgl_Add = new TF_Spxxgl_Add(window());
    F_Spxxgl_Add->exec();
    if (!SeleSn.isEmpty()) {
        openLineEditor(QStringLiteral("cgjh_new"));
        setLineButtons();
    }
    EditFlag.clear();
    SeleSn.clear();
    updateBottomJe();
}

void TF_Cgjh::btnDelClick()
{
    auto *q = cxGridView->query();
    if (q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    db().exec(QStringLiteral("delete from jxc_jhsp where id = ?"), {q->current().integer(QStringLiteral("id"))});
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

void TF_Cgjh::ghsFilter(const QString &text)
{
    QString key = text;
    if (key == QStringLiteral("全部供货商") || key == QStringLiteral("当前供货商"))
        key.clear();
    const QStringList fields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                                QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    ghsGrid->setFilter([fields, key](const Row &r) { return ListKit::anyFieldContains(r, fields, key); });
}

void TF_Cgjh::takeSupplier()
{
    auto *q = ghsGrid->query();
    if (!q->isOpen() || q->isEmpty() || ghsGrid->visibleRowCount() == 0)
        return;
    tghs->setText(q->field(QStringLiteral("ghs_name")));
    SelSupplierSn = q->field(QStringLiteral("ghs_sn"));
    RzPanelGhs->hide();
}

ReceiptHeader TF_Cgjh::currentHeader() const
{
    ReceiptHeader h;
    h.billNo = billNo();
    h.supplierSn = SelSupplierSn;
    h.supplierText = tghs->text();
    h.warehouseSn = comboCode(comCk);
    h.date = billDate();
    h.handlerSn = comboCode(comUser);
    h.paid = num(tsfje);
    h.settlement = std::max(0, comJsfs->currentIndex());
    h.note = tnote->text();
    h.supplierBillNo = tsn2->text();
    h.invoiceNo = tfpno->text();
    h.invoiceAmount = num(tfpje);
    h.account = comYhzh->currentText();
    h.receiveShown = !chkZj->isHidden();
    h.receiveChecked = chkZj->isChecked();
    return h;
}

void TF_Cgjh::btnOKClick()
{
    m_saved = false;
    if (!btnOK->isEnabled())
        return;
    const auto s = currentReceiptSettings();
    const auto header = currentHeader();
    const auto check = checkBeforeSave(db(), header, s);
    if (!check.ok) {
        Messages::info(check.message);
        return;
    }
    if (!Messages::ask(saveQuestion(s)))
        return;
    btnOK->setEnabled(false);
    const auto saved = saveReceipt(db(), header, s);
    jsn->setText(saved.billNo);
    m_saved = true;
    if (s.auditOnSave && !saved.audited && !saved.audit.message.isEmpty())
        Messages::error(saved.audit.message);
    if (IsTrue(AutoPrintPurchase)) {
        PrintingFlag = QStringLiteral("1");
        report::Report rep;
        setPrinPara(saved.billNo, QStringLiteral("2"), rep);
        rep.printDirect();
        F_DataModule->query(QStringLiteral("Q_GoodsPrin"))->close();
        PrintingFlag = QStringLiteral("0");
    }
    FormActivate();
}

void TF_Cgjh::discardLines()
{
    db().exec(QStringLiteral("delete from jxc_jhsp where j_sn = ? and a_name = ?"), {billNo(), CurAdminName});
    openGridViewData(billNo());
}

// ---------------------------------------------------------------------------------------
// Pending tab

void TF_Cgjh::btnSearch2Click()
{
    PendingFilter f;
    f.supplier = tGhsName->text();
    f.key = tchkKey->text();
    f.descending = comSort->currentIndex() == 1;
    f.operatorSn = CurAdminSn;
    f.bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    Params params;
    const QString sql = pendingListSql(f, params);
    auto *q = F_DataModule->query(QStringLiteral("Q_Shdj"));
    q->setSQL(sql, params);
    q->open();
    cxGrid2View->refreshFooter();
    if (q->recordCount())
        cxGrid2View->selectRow(0);
    setShspList();
    if (!isEntryTab())
        cxGrid2View->view()->setFocus();
}

void TF_Cgjh::setShspList()
{
    auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
    auto *lines = F_DataModule->query(QStringLiteral("Q_Shsp"));
    if (list->isOpen() && !list->isEmpty()) {
        btnAddLine->setEnabled(HasRight(QStringLiteral("cggl"), 13));
        btnModiLine->setEnabled(true);
        btnDelLine->setEnabled(btnDelDoc->isEnabled());
        labPendingPartner->setText(list->field(QStringLiteral("ghs_name")));
        lines->setSQL(pendingLinesSql(), {list->field(QStringLiteral("j_sn"))});
        lines->open();
    } else {
        lines->close();
        labPendingPartner->clear();
        btnAddLine->setEnabled(false);
        btnModiLine->setEnabled(false);
        btnDelLine->setEnabled(false);
    }
    cxGrid3View->refreshFooter();
}

void TF_Cgjh::updateCheckShdjYfje()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    retotalPending(db(), n, currentReceiptSettings());
    auto *lines = cxGrid3View->query();
    const QVariant line = lines->isEmpty() ? QVariant() : lines->value(QStringLiteral("id"));
    auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
    list->open();
    cxGrid2View->locate(QStringLiteral("j_sn"), n);
    cxGrid2View->refreshFooter();
    // Reopening the list reloads the lines: the operator stays on the line they were on.
    if (line.isValid())
        cxGrid3View->locate(QStringLiteral("id"), line);
}

QString TF_Cgjh::checkDj(const QString &number)
{
    const auto r = auditReceipt(db(), number, currentReceiptSettings());
    return r.ok ? QString() : r.message;
}

void TF_Cgjh::deletePendingDocument()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty() || !HasRight(QStringLiteral("cggl"), 14))
        return;
    if (Messages::ask(QStringLiteral("您确定要删除“待审核”单据吗！")))
        deletePending(db(), n, currentReceiptSettings());
    btnSearch2Click();
}

void TF_Cgjh::addPendingLine()
{
    if (currentPendingNumber().isEmpty() || !HasRight(QStringLiteral("cggl"), 13))
        return;
    FormFlag = QStringLiteral("cgjhsh");
    if (!F_Cgjh_Add)
        F_Cgjh_Add = new TF_Cgjh_Add(this);
    F_Cgjh_Add->exec();
    FormFlag = QStringLiteral("cgjh");
}

void TF_Cgjh::modifyPendingLine()
{
    auto *lines = cxGrid3View->query();
    if (!lines->isOpen() || lines->isEmpty())
        return;
    const qint64 id = lines->current().integer(QStringLiteral("id"));
    FormFlag = QStringLiteral("cgjhsh");
    SeleSn = lines->field(QStringLiteral("g_sn"));
    openLineEditor(QStringLiteral("cgjh_modish"));
    cxGrid3View->locate(QStringLiteral("id"), id);
    FormFlag = QStringLiteral("cgjh");
}

void TF_Cgjh::deletePendingLineAction()
{
    auto *lines = cxGrid3View->query();
    const QString n = currentPendingNumber();
    if (n.isEmpty() || !lines->isOpen() || lines->isEmpty() || !HasRight(QStringLiteral("cggl"), 14))
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const bool gone = deletePendingLine(db(), n, lines->current().integer(QStringLiteral("id")), currentReceiptSettings());
    if (gone) {
        btnSearch2Click();
    } else {
        auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
        list->open();
        cxGrid2View->locate(QStringLiteral("j_sn"), n);
        setShspList();
    }
}

void TF_Cgjh::changePendingHeader()
{
    if (currentPendingNumber().isEmpty() || !RightChangeBillDate)
        return;
    PayCallerCode = QStringLiteral("cgjh");
    {
        TF_ModiDateJh dlg(this);
        dlg.exec();
    }
    PayCallerCode.clear();
}

// ---------------------------------------------------------------------------------------
// Printing

void TF_Cgjh::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    if (IsTrue(ChoosePurchasePrintStyle) && BatchPrintingFlag != QLatin1String("1")
        && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        PrintStyleFlag = QStringLiteral("cgjh");
        if (auto *w = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), this)))
            w->exec();
        PrintStyleFlag.clear();
    }
    rep.loadFromFile(PurchaseBillReport.isEmpty() ? QStringLiteral("cgjh.fr3") : PurchaseBillReport);
    const auto lines = FillPrintLines(db(), number, QStringLiteral("CJ"));
    auto *q = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    q->setSQL(lines.sql, lines.params);
    q->open();
    rep.setDataset(report::kLinesDataset, ToReportDataset(q->rows()));
    if (flag == QLatin1String("2")) {
        PrepareBillReport(db(), rep, number, QStringLiteral("cgjh"));
        return;
    }
    PrintWindowValues v;
    v.supplierName = tghs->text().trimmed();
    v.supplierSn = SelSupplierSn;
    v.warehouse = comCk->currentText();
    v.date = billDate();
    v.note = tnote->text();
    v.supplierBillNo = tsn2->text().trimmed();
    v.handler = comUser->currentText();
    v.account = comYhzh->currentText();
    v.due = num(tyfje);
    v.paid = num(tsfje);
    v.settlement = std::max(0, comJsfs->currentIndex());
    purchasing::setWindowReceiptVariables(db(), rep, v);
}

void TF_Cgjh::preview(const QString &number, const QString &flag)
{
    m_report = std::make_unique<report::Report>();
    setPrinPara(number, flag, *m_report);
    m_report->showPreview(this);
    F_DataModule->query(QStringLiteral("Q_GoodsPrin"))->close();
}

void TF_Cgjh::printEntry(bool previewOnly)
{
    if (cxGridView->rowCount() == 0 || IsTrue(NoPrintBeforeSave))
        return;
    if (previewOnly) {
        preview(billNo(), QStringLiteral("1"));
        return;
    }
    PrintingFlag = QStringLiteral("1");
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_report = std::make_unique<report::Report>();
    setPrinPara(billNo(), QStringLiteral("1"), *m_report);
    m_report->print(printer);
    F_DataModule->query(QStringLiteral("Q_GoodsPrin"))->close();
}

void TF_Cgjh::viewPendingDocument()
{
    const QString n = currentPendingNumber();
    if (!n.isEmpty())
        preview(n, QStringLiteral("2"));
}

void TF_Cgjh::printAllPending()
{
    auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
    if (!list->isOpen() || list->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    BatchPrintingFlag = QStringLiteral("1");
    QStringList numbers;
    for (const auto &r : list->rows())
        numbers << r.text(QStringLiteral("j_sn"));
    for (const auto &n : numbers) {
        report::Report rep;
        setPrinPara(n, QStringLiteral("2"), rep);
        rep.printDirect();
    }
    BatchPrintingFlag.clear();
}

void TF_Cgjh::printPendingList()
{
    auto *list = F_DataModule->query(QStringLiteral("Q_Shdj"));
    if (!list->isOpen() || list->isEmpty())
        return;
    m_report = std::make_unique<report::Report>();
    m_report->loadFromFile(m_kind.pendingTemplate);
    m_report->setDataset(m_kind.pendingDataset, purchasing::datasetOf(list->rows()));
    purchasing::setCompanyVariables(*m_report);
    m_report->showPreview(this);
}

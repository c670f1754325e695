// The salesperson sales statistics window and its filter dialog.
#include "statistics/TF_Ywyxstj.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/LikePattern.h"
#include "database/SharedQuery.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "statistics/CommissionGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Null until the constructor of the window stores itself here.
TF_Ywyxstj *F_Ywyxstj = nullptr;

namespace {

// The dialog's warehouse name and document kind stay in force for the life of the program,
// until the dialog is confirmed again ("" for all).
QString s_warehouseName, s_kind;

using C = StatisticsColumn;

// Profit needs both rights; tax columns the tax setting and the sale-price right.
const QStringList ProfitFields{"lr", "gl_lr", "lrl"};
// One list serves all the first page's grids, so it holds the line names with gl_ as well as the
// bare names of the totals. A column added under one of these names follows the tax rule without
// further work.
const QStringList TaxFields{"je", "taxje", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje"};

// Builds the model columns and then decides profit and tax visibility by field name, which is why
// those columns carry no right in the tables below. The rights and the tax setting are read at the
// moment of the call, so a change shows only after applyColumns has run again.
QVector<QueryModel::Column> listingColumns(const QVector<StatisticsColumn> &columns)
{
    QVector<QueryModel::Column> out = StatisticsColumns(columns);
    for (QueryModel::Column &c : out) {
        // The result replaces whatever visibility the column had. With the cost right but no
        // sale-price right, lr is hidden, since profit and cost together would give the price
        // away.
        if (ProfitFields.contains(c.field))
            c.visible = RightSeeCost && RightSeeSalePrice;
        if (TaxFields.contains(c.field))
            c.visible = IsTrue(TaxOn) && RightSeeSalePrice;
    }
    return out;
}

// Built once on the first call. The table only describes the columns; profit and tax visibility
// are worked out on each pass through listingColumns.
const QVector<StatisticsColumn> &documentColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"djh", "单据号"},
        {"rq", "开单日期"},
        {"uname", "业务员"},
        {"ckname", "仓库名称"},
        {"fktype", "单据说明"},
        {"yfje", "应付金额", C::Amount, C::SeeSalePrice},
        {"sfje", "实付金额", C::Amount, C::SeeSalePrice},
        {"lr", "毛利", C::Amount},
        {"aname", "操作员"},
        {"khname", "客户名称"},
        {"dnote", "备注"},
    };
    return columns;
}

// gl_je and the gl_tax fields have no right of their own here because listingColumns sets their
// visibility through TaxFields.
const QVector<StatisticsColumn> &lineColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"gl_cbj", "成本价", C::Amount, C::SeeCost},
        {"gl_dj", "单价", C::Amount, C::SeeSalePrice},
        {"gl_sl", "数量", C::Quantity},
        {"gl_zcb", "总成本", C::Amount, C::SeeCost},
        {"gl_je", "金额", C::Amount},
        {"gl_tax", "税率", C::Amount},
        {"gl_taxdj", "含税单价", C::Amount},
        {"gl_taxje", "税额", C::Amount},
        {"gl_zje", "总金额", C::Amount, C::SeeSalePrice},
    };
    return columns;
}

// The sums use bare names such as sl, zje and lr, and the footers set up in the constructor refer
// to them by these names.
const QVector<StatisticsColumn> &totalsColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"color_name", "颜色"},
        {"u_name", "业务员"},
        {"sl", "销售数量", C::Quantity},
        {"zje", "销售总金额", C::Amount, C::SeeSalePrice},
        {"lr", "毛利", C::Amount},
        {"je", "金额", C::Amount},
        {"taxje", "税额", C::Amount},
        {"g_sccs", "生产厂商"},
        {"g_bz", "备注"},
        {"g_kc", "当前库存", C::Quantity},
    };
    return columns;
}

// The goods lines under the totals and the goods-detail sub-page.
const QVector<StatisticsColumn> &ledgerColumns(bool withRate)
{
    static const QVector<StatisticsColumn> base{
        {"gl_djh", "单据号"},
        {"gl_kdrq", "开单日期"},
        {"u_name", "业务员"},
        {"ghs_name", "客户名称"},
        {"ck_name", "仓库名称"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"gl_sl", "数量", C::Quantity},
        {"gl_dj", "单价", C::Amount, C::SeeSalePrice},
        {"gl_zje", "总金额", C::Amount, C::SeeSalePrice},
        {"gl_cbj", "成本价", C::Amount, C::SeeCost},
        {"gl_zcb", "总成本", C::Amount, C::SeeCost},
        {"gl_lr", "毛利", C::Amount},
        {"gl_je", "金额", C::Amount},
        {"gl_taxje", "税额", C::Amount},
    };
    // Copied from base, so it must be declared after it; a column added to base appears in both
    // variants.
    static const QVector<StatisticsColumn> rated = [] {
        QVector<StatisticsColumn> c = base;
        // Position 15 is directly behind gl_lr, which is number 14 counted from 0, so the rate
        // stands beside the profit. Inserting a column earlier in base moves that place and this
        // number must follow.
        c.insert(15, {"lrl", "毛利率(%)", C::Amount});
        return c;
    }();
    return withRate ? rated : base;
}

// A grid with a caption label above it, in a pane of its own.
QWidget *lowerPane(ListGrid *&grid, QLabel *&label, const char *query, QWidget *parent)
{
    // The pane owns both children through Qt's parent relation; grid and label are references to
    // the caller's pointers and are filled in here.
    auto *pane = new QWidget(parent);
    label = new QLabel(pane);
    grid = new ListGrid(F_DataModule->query(QLatin1String(query)), pane);
    auto *lay = new QVBoxLayout(pane);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(label);
    lay->addWidget(grid, 1);
    return pane;
}

// Gives the grid's query a new statement and runs it at once. Nothing is caught here, so a
// DatabaseError goes on to the caller.
void openGrid(ListGrid *grid, const QString &sql, const Params &params)
{
    grid->query()->setSQL(sql, params);
    grid->query()->open();
}

} // namespace

// ---------------------------------------------------------------- customer pick panel

CustomerPickPanel::CustomerPickPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    // The panel lies over the dialog's form; without a filled background the fields beneath would
    // show through.
    setAutoFillBackground(true);
    grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywykh")), this);
    grid->setColumns({{QStringLiteral("kh_sn"), QStringLiteral("客户编号")},
                      {QStringLiteral("kh_name"), QStringLiteral("客户名称")}});
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    // Push buttons in a dialog are auto-default in Qt, so Enter in the customer box would
    // otherwise press one of them.
    for (QPushButton *b : {btnOk, btnExit})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(grid, 1);
    lay->addLayout(buttons);
    // Confirms the current row. With no visible or current row the panel simply stays open and
    // nothing is emitted, so a filter without matches cannot deliver a customer.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
            return;
        const Row &r = grid->query()->current();
        hide();
        emit picked(r.text(QStringLiteral("kh_sn")), r.text(QStringLiteral("kh_name")));
    });
    // A double click goes through the button and therefore through the same checks.
    connect(grid, &ListGrid::rowDoubleClicked, btnOk, &QPushButton::click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    // A child is shown along with its parent unless it was hidden explicitly, so the panel has to
    // be hidden before the dialog first opens.
    hide();
}

// Loads the list that showFiltered narrows afterwards, so it has to run first. A null kh_forbid
// counts as 0 and the customer is listed. kh_jm has no column in the grid but is selected because
// the typed text is matched against it too.
void CustomerPickPanel::openList()
{
    openGrid(grid, QStringLiteral("select kh_sn, kh_name, kh_jm from jxc_khxx where coalesce(kh_forbid, 0) = 0 order by id"),
         {});
}

// Narrows the loaded list to rows with the trimmed text in name, kh_jm or number, and brings the
// panel up. Blank text lifts the filter and shows the whole list.
void CustomerPickPanel::showFiltered(const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        grid->clearFilter();
    else
        grid->setFilter(ListKit::fieldsContain(
            {QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")}, key));
    // The first match becomes current, so F5 or the confirm button can take it without a click in
    // the grid.
    if (grid->visibleRowCount() > 0)
        grid->selectRow(0);
    show();
    // Puts the panel above its sibling widgets, which share the dialog as parent.
    raise();
}

// ---------------------------------------------------------------- filter dialog

TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询"));
    resize(400, 320);
    comCk = new QComboBox(this);
    comType = new QComboBox(this);
    // btnQueryClick recognises the first entry by its text and passes the other texts on as the
    // kind, so a changed wording here has to be changed there as well.
    comType->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    tkh = new QLineEdit(this);
    btnOk = new QPushButton(QStringLiteral("确定(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton *b : {btnOk, btnExit})
        b->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), comCk);
    form->addRow(QStringLiteral("单据类型："), comType);
    form->addRow(QStringLiteral("客户名称："), tkh);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addStretch();
    lay->addLayout(buttons);
    // Kept out of the layout on purpose: it floats over the form and gets its place when the
    // operator types.
    RzPanel_Kh = new CustomerPickPanel(this);
    connect(btnOk, &QPushButton::clicked, this, &TF_Ywyxstj_Cx::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for typing only, not for setText. Filling in the picked name or clearing
    // the box therefore does not open the panel again.
    connect(tkh, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Places the panel right under the box, 200 high and ending 8 pixels before the dialog's
        // right edge: with a width of 400 and the box at x 90 it becomes 302 wide.
        RzPanel_Kh->setGeometry(tkh->x(), tkh->y() + tkh->height(), width() - tkh->x() - 8, 200);
        RzPanel_Kh->showFiltered(text);
    });
    // The search filters by the code in SelCustomerSn; the name in the box is for display. Text
    // that is typed but not picked sets no code.
    connect(RzPanel_Kh, &CustomerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        tkh->setText(name);
        SelCustomerSn = code;
    });
}

// Prepares the dialog on each showing: the customer is cleared, the warehouse list refilled and
// the customer list loaded. The customer of the previous search is thus dropped as soon as the
// dialog opens.
void TF_Ywyxstj_Cx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Zero or less means no size is set and the dialog keeps its font.
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    SelCustomerSn.clear();
    tkh->clear();
    tkh->setFocus();
    // An operator who is not bound gets every warehouse plus an entry for all of them; a bound one
    // gets only the warehouses whose ck_asn contains the operator's code. The comma added to the
    // code marks its end, so 12 is not found in "123,".
    const QString bound = StatisticsWindow::boundOperator();
    if (bound.isEmpty())
        FillCxComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                             QStringLiteral("id"), QStringLiteral("所有仓库"));
    else
        FillCxComboWithCodesWhere(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                                  QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"),
                                  {LikeContains(bound + QLatin1Char(','))}, QString());
    // Index -1 leaves the box without a selection when the operator has no warehouse.
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
    RzPanel_Kh->openList();
}

// ModeFlag is how btnQueryClick learns of the confirmation, as it does not look at the result of
// exec. Any new way of confirming has to pass through here.
void TF_Ywyxstj_Cx::btnOkClick()
{
    ModeFlag = QStringLiteral("1");
    accept();
}

// F5 and Esc belong to the customer panel while it is open, and to the dialog otherwise. So the
// first Esc closes the panel and a second one the dialog.
void TF_Ywyxstj_Cx::keyPressEvent(QKeyEvent *event)
{
    const bool panel = !RzPanel_Kh->isHidden();
    if (event->key() == Qt::Key_F5) {
        panel ? RzPanel_Kh->btnOk->click() : btnOkClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        panel ? RzPanel_Kh->hide() : reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept and reject both end in done, so the customer query is closed either way. The query
// belongs to the data module and outlives the dialog.
void TF_Ywyxstj_Cx::done(int r)
{
    RzPanel_Kh->grid->query()->close();
    QDialog::done(r);
}

// ---------------------------------------------------------------- window

namespace {

// A free function, because the result is handed to the base constructor before any member of the
// window exists.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("业务员销售统计");
    d.searchCaption = QStringLiteral("统计(F2)");
    d.goodsCaption.clear(); // the window shows its own, on one sub-page only
    // The warehouse is chosen in the filter dialog instead.
    d.warehouse = false;
    d.documents = true;
    d.morePreviewKinds = {QStringLiteral("XH")};
    return d;
}

} // namespace

TF_Ywyxstj::TF_Ywyxstj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Ywyxstj = this;
    btn_UnChk->hide();
    comUser = new QComboBox(this);
    comUser->setMinimumWidth(110);
    comUser->setMaximumWidth(160);
    m_keyLabel = new QLabel(QStringLiteral("商品相关信息："), this);
    m_userLabel = new QLabel(QStringLiteral("业务员："), this);
    // Position 0 stays with the base window's first item. Each insertion pushes the rest to the
    // right, giving salesperson caption, salesperson box, goods caption and then the remaining
    // base items.
    filterBar()->insertWidget(1, m_userLabel);
    filterBar()->insertWidget(2, comUser);
    filterBar()->insertWidget(3, m_keyLabel);
    filterBar()->addStretch();
    btnQuery = new QPushButton(QStringLiteral("查询"), this);
    btnQuery->setAutoDefault(false);
    // Looked up by button rather than by number, so it lands in front of btnChakan2 however many
    // buttons the base window has.
    buttonBar()->insertWidget(buttonBar()->indexOf(btnChakan2), btnQuery);

    // The first page.
    subPages = new QTabWidget(this);
    auto *djPage = new QWidget(subPages);
    gridDj = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywyxs1")), djPage);
    m_lowerDj = lowerPane(gridDjmx, lblDjmx, "Q_Ywyxs2", djPage);
    auto *djLay = new QVBoxLayout(djPage);
    // The upper grid takes all spare height; the pane below has a fixed one, set in resizeEvent.
    djLay->addWidget(gridDj, 1);
    djLay->addWidget(m_lowerDj);
    auto *hzPage = new QWidget(subPages);
    gridHz = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywyxs3")), hzPage);
    m_lowerHz = lowerPane(gridHzmx, lblHzmx, "Q_Ywyxs4", hzPage);
    auto *hzLay = new QVBoxLayout(hzPage);
    hzLay->addWidget(gridHz, 1);
    hzLay->addWidget(m_lowerHz);
    gridMx = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywyxs5")), subPages);
    subPages->addTab(djPage, QStringLiteral("销售单据表"));
    subPages->addTab(hzPage, QStringLiteral("销售商品汇总"));
    subPages->addTab(gridMx, QStringLiteral("销售商品明细"));
    ListKit::countAndSumFooters(*gridDj, QStringLiteral("djh"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("lr")});
    ListKit::countAndSumFooters(*gridHz, QStringLiteral("g_sn"),
                                {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")});
    // The lines of a single document have no gl_djh column, so their count sits under g_sn; the
    // other two grids carry it under the document number.
    for (ListGrid *g : {gridDjmx, gridHzmx, gridMx})
        ListKit::countAndSumFooters(*g, g == gridDjmx ? QStringLiteral("g_sn") : QStringLiteral("gl_djh"),
                                    {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_lr")});

    // The second page.
    auto *tcPage = new QWidget(this);
    dateRange2 = new DateRangeBar(QStringLiteral("统计日期："), tcPage);
    tdate3 = dateRange2->dateFrom;
    tdate4 = dateRange2->dateTo;
    comUser1 = new QComboBox(tcPage);
    comUser1->setMinimumWidth(110);
    comTcfs = new QComboBox(tcPage);
    // commissionFilter passes the index of the entry as the rule kind, 0 for all kinds up to 5 for
    // goods by profit. The order of the entries is therefore part of their meaning.
    comTcfs->addItems({QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
                       QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"),
                       QStringLiteral("商品按毛利提成")});
    rHzb = new QRadioButton(QStringLiteral("汇总表"), tcPage);
    rMxb = new QRadioButton(QStringLiteral("明细表"), tcPage);
    rHzb->setChecked(true);
    chkZp = new QCheckBox(QStringLiteral("赠品不参与提成"), tcPage);
    btnSearch2 = new QPushButton(QStringLiteral("统计(F2)"), tcPage);
    btnSearch2->setAutoDefault(false);
    auto *bar = new QHBoxLayout;
    bar->addWidget(dateRange2);
    bar->addWidget(new QLabel(QStringLiteral("业务员："), tcPage));
    bar->addWidget(comUser1);
    bar->addWidget(comTcfs);
    bar->addWidget(rHzb);
    bar->addWidget(rMxb);
    bar->addWidget(chkZp);
    bar->addWidget(btnSearch2);
    bar->addStretch();
    m_commissionViews = new QStackedWidget(tcPage);
    gridTc = new ListGrid(F_DataModule->query(QStringLiteral("Q_Xstj5")), m_commissionViews);
    gridTcmx = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ywytc")), m_commissionViews);
    // The order fixes the stack's indexes: 0 is the summary, 1 the detail. The radio buttons and
    // pageChanged rely on it.
    m_commissionViews->addWidget(gridTc);
    m_commissionViews->addWidget(gridTcmx);
    CommissionFooters(*gridTc, commission::summaryColumns());
    CommissionFooters(*gridTcmx, commission::detailColumns());
    auto *tcLay = new QVBoxLayout(tcPage);
    tcLay->addLayout(bar);
    tcLay->addWidget(m_commissionViews, 1);

    pages = new QTabWidget(this);
    pages->addTab(subPages, QStringLiteral("业务员销售明细"));
    pages->addTab(tcPage, QStringLiteral("业务员业绩统计"));
    body()->addWidget(pages);

    connect(btnQuery, &QPushButton::clicked, this, &TF_Ywyxstj::btnQueryClick);
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Ywyxstj::btnSearch2Click);
    connect(dateRange2, &DateRangeBar::presetChosen, this, &TF_Ywyxstj::btnSearch2Click);
    // clicked is used rather than toggled, because toggled would fire for both buttons on one
    // switch and also for the setChecked in pageChanged, each time starting a computation.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{rHzb, rMxb})
        connect(b, &QRadioButton::clicked, this, [this] {
            m_commissionViews->setCurrentIndex(rMxb->isChecked() ? 1 : 0);
            btnSearch2Click();
        });
    connect(chkZp, &QCheckBox::clicked, this, &TF_Ywyxstj::btnSearch2Click);
    // Connected only after the tabs are in place: adding the first tab to an empty tab widget
    // already changes its current index, and the handlers would start searching in a half-built
    // window.
    connect(pages, &QTabWidget::currentChanged, this, &TF_Ywyxstj::pageChanged);
    connect(subPages, &QTabWidget::currentChanged, this, &TF_Ywyxstj::subPageChanged);
    // Moving to another document or goods row reloads the lines below it.
    connect(gridDj->query(), &SharedQuery::currentChanged, this, &TF_Ywyxstj::showDocumentLines);
    connect(gridHz->query(), &SharedQuery::currentChanged, this, &TF_Ywyxstj::showGoodsLines);
    connect(gridDj, &ListGrid::rowDoubleClicked, this, &TF_Ywyxstj::btnChakan2Click);
    // The goods lines have their own export because gridInView returns the totals grid above them.
    // Choosing it with no visible rows does nothing.
    connect(gridHzmx, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        QMenu menu(this);
        QAction *exportAction = menu.addAction(QStringLiteral("导出为Excel(&E)"));
        if (menu.exec(at) == exportAction && gridHzmx->visibleRowCount() > 0)
            ListKit::exportWithDialog(*gridHzmx, this);
    });
}

bool TF_Ywyxstj::onSecondPage() const { return pages->currentIndex() == 1; }

// Brings the window back to its starting state: no customer, first page, first sub-page. The
// warehouse and kind of the dialog are left as they are.
void TF_Ywyxstj::resetFilters()
{
    SelCustomerSn.clear();
    lblDjmx->clear();
    lblHzmx->clear();
    FillUserCombo(comUser, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    // A name handed over in KeyFlag is looked up among the entries; if it is missing, the first
    // entry is taken. KeyFlag is emptied afterwards so that it works for one opening only.
    const int handed = KeyFlag.isEmpty() ? -1 : comUser->findText(KeyFlag);
    comUser->setCurrentIndex(handed >= 0 ? handed : (comUser->count() ? 0 : -1));
    KeyFlag.clear();
    // The commission range starts at the first of the month of tdate2 and ends on that day: with
    // the 17th it runs from the 1st to the 17th.
    const QDate today = tdate2->date();
    dateRange2->setRange(QDate(today.year(), today.month(), 1), today);
    pages->setCurrentIndex(0);
    subPages->setCurrentIndex(0);
    // Hidden explicitly, since setCurrentIndex sends no signal when the index was 0 already and
    // subPageChanged would then not run.
    tkey->hide();
    m_keyLabel->hide();
    btnChakan2->setEnabled(true);
    applyColumns();
}

// Sets the columns of all seven grids anew, so that the current rights and tax setting take
// effect, and then the widths by field name.
void TF_Ywyxstj::applyColumns()
{
    gridDj->setColumns(listingColumns(documentColumns()));
    gridDjmx->setColumns(listingColumns(lineColumns()));
    gridHz->setColumns(listingColumns(totalsColumns()));
    gridHzmx->setColumns(listingColumns(ledgerColumns(false)));
    gridMx->setColumns(listingColumns(ledgerColumns(true)));
    gridTc->setColumns(CommissionGridColumns(commission::summaryColumns()));
    gridTcmx->setColumns(CommissionGridColumns(commission::detailColumns(), {QStringLiteral("gl_taxdj")},
                                               {QStringLiteral("gl_lr")}));
    // Dates, numbers and rule labels read whole.
    for (ListGrid *g : {gridDj, gridHzmx, gridMx, gridTcmx})
        SetColumnWidths(*g, {{"djh", 112}, {"gl_djh", 112}, {"rq", 140}, {"gl_kdrq", 140}});
    SetColumnWidths(*gridTc, {{"hz_txt2", 170}});
    SetColumnWidths(*gridTcmx, {{"tcfs", 230}});
}

// Gathers the first page's filter from the widgets, the dialog's kept choices and the global
// SelCustomerSn. An empty text stands for no restriction.
ywysales::Filter TF_Ywyxstj::listingFilter() const
{
    ywysales::Filter f;
    f.from = startBound();
    f.to = endBound();
    f.boundOperator = boundOperator();
    // The staff are matched by name here, while commissionFilter uses the code; the entry for all
    // staff becomes an empty name.
    f.staffName = comUser->currentText() == QStringLiteral("所有员工") ? QString() : comUser->currentText();
    f.customerSn = SelCustomerSn;
    f.warehouseName = s_warehouseName;
    f.kind = s_kind;
    f.goodsKey = goodsText();
    return f;
}

commission::Filter TF_Ywyxstj::commissionFilter() const
{
    commission::Filter f;
    f.from = dateRange2->startText();
    f.to = dateRange2->endText();
    f.boundOperator = boundOperator();
    // Both no selection and the code -1 of the entry for all staff end up as an empty staffSn.
    const QString code = comUser1->currentIndex() < 0 ? QString() : GetCxComboCode(comUser1, comUser1->currentIndex());
    f.staffSn = code == QLatin1String("-1") ? QString() : code;
    f.ruleKind = comTcfs->currentIndex();
    f.leaveOutGifts = chkZp->isChecked();
    return f;
}

// Runs the query of the sub-page in view only; the other sub-pages are loaded when they are
// switched to. Nothing runs while the window is activating.
void TF_Ywyxstj::btnSearch1Click()
{
    if (activating())
        return;
    const ywysales::Filter f = listingFilter();
    Params params;
    try {
        switch (subPages->currentIndex()) {
        case 0:
            // The builder fills params while openGrid's arguments are evaluated. This works in any
            // evaluation order because openGrid takes params by reference; taken by value, it
            // might be copied while still empty.
            openGrid(gridDj, ywysales::documentsSql(f, params), params);
            // Called directly so that the lines and their caption also follow when the new list is
            // empty.
            showDocumentLines();
            gridDj->view()->setFocus();
            break;
        case 1:
            openGrid(gridHz, ywysales::goodsTotalsSql(f, params), params);
            showGoodsLines();
            break;
        default:
            openGrid(gridMx, ywysales::goodsDetailSql(f, params), params);
            break;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Shows the lines of the current document and its number, salesperson and customer as caption.
// Without a current row the lines are closed, so those of an earlier document do not remain.
void TF_Ywyxstj::showDocumentLines()
{
    SharedQuery *q = gridDj->query();
    if (q->recordCount() == 0 || q->currentIndex() < 0) {
        gridDjmx->query()->close();
        lblDjmx->clear();
        return;
    }
    const QString number = q->field(QStringLiteral("djh"));
    lblDjmx->setText(number + QStringLiteral("  ") + q->field(QStringLiteral("uname")) + QStringLiteral("  ")
                     + q->field(QStringLiteral("khname")));
    Params params;
    openGrid(gridDjmx, ywysales::documentLinesSql(number, params), params);
}

// Shows the lines behind the current goods total. The filter is built from the widgets again on
// each row change and narrowed by the goods number.
void TF_Ywyxstj::showGoodsLines()
{
    SharedQuery *q = gridHz->query();
    if (q->recordCount() == 0 || q->currentIndex() < 0) {
        gridHzmx->query()->close();
        lblHzmx->clear();
        return;
    }
    lblHzmx->setText(q->field(QStringLiteral("g_name")));
    Params params;
    openGrid(gridHzmx, ywysales::goodsLinesSql(listingFilter(), q->field(QStringLiteral("g_sn")), params), params);
}

// The goods text box belongs to the detail sub-page, index 2. Each switch searches again, since a
// sub-page holds no result for filters changed in the meantime.
void TF_Ywyxstj::subPageChanged()
{
    const bool detail = subPages->currentIndex() == 2;
    tkey->setHidden(!detail);
    m_keyLabel->setHidden(!detail);
    if (!activating())
        btnSearch1Click();
}

void TF_Ywyxstj::pageChanged()
{
    const bool second = onSecondPage();
    // The top bar holds the first page's filters; the second page has its own.
    for (QWidget *w : std::initializer_list<QWidget *>{dateRange, m_userLabel, comUser, btnSearch1, btnQuery})
        w->setHidden(second);
    const bool detail = subPages->currentIndex() == 2;
    tkey->setHidden(second || !detail);
    m_keyLabel->setHidden(second || !detail);
    // The commission page can be printed by everyone; the first page needs both the cost and the
    // sale-price right. btn_PrinClick checks this state again.
    btn_Prin->setEnabled(second || (RightSeeCost && RightSeeSalePrice));
    // Returning to the first page keeps its lists as they were; only entering the second page goes
    // on to compute.
    if (!second || activating())
        return;
    // Each entry to the second page starts over with refilled staff, the first entry and the
    // summary.
    FillUserCombo(comUser1, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    comUser1->setCurrentIndex(comUser1->count() ? 0 : -1);
    // setChecked does not emit clicked, so the view has to be switched by hand and the computation
    // started once below.
    rHzb->setChecked(true);
    m_commissionViews->setCurrentIndex(0);
    btnSearch2Click();
}

void TF_Ywyxstj::btnSearch2Click()
{
    // Staff limited to the operator's warehouses and none there: nothing to compute.
    if (comUser1->count() == 0)
        return;
    // Read once before the branch, so summary and detail work from the same kind of filter.
    const commission::Filter f = commissionFilter();
    Database &db = MainDb();
    try {
        Params params;
        if (rHzb->isChecked()) {
            // Computed and read back in one go: a failure leaves no partial rows, and another
            // sign-in under this name cannot slip its rows in between.
            Transaction tx(db);
            // The rows are stored under CurAdminName and summarySql reads them back by the same
            // name; the two must agree.
            commission::fillSummary(db, f, CurAdminName);
            openGrid(gridTc, commission::summarySql(CurAdminName, params), params);
            tx.commit();
        } else {
            // The detail's lines are put in their order here, after reading: the engine would sort
            // every wide line with all its columns.
            const QString sql = commission::detailSql(f, params);
            // The statement and its parameters are captured by copy, because the reader stays with
            // the query and may run after this method has returned.
            gridTcmx->query()->setReader([sql, params](Database &db) {
                Rows rows = db.query(sql, params);
                commission::arrangeDetail(rows);
                return rows;
            });
            gridTcmx->query()->open();
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Opens the filter dialog for the documents and the goods detail; on the totals sub-page and the
// second page the button does nothing. Cancelling leaves the kept warehouse and kind unchanged and
// starts no search.
void TF_Ywyxstj::btnQueryClick()
{
    if (onSecondPage() || subPages->currentIndex() == 1)
        return;
    // Emptied before the dialog opens, so that a value left by other code is not taken for a
    // confirmation.
    ModeFlag.clear();
    TF_Ywyxstj_Cx dialog(this);
    dialog.exec();
    if (ModeFlag.isEmpty())
        return;
    ModeFlag.clear();
    // The dialog is only hidden after exec, so its boxes can still be read. The entries for all
    // become empty texts, which listingFilter passes on as no restriction.
    s_warehouseName =
        dialog.comCk->currentText() == QStringLiteral("所有仓库") ? QString() : dialog.comCk->currentText();
    s_kind = dialog.comType->currentText() == QStringLiteral("所有单据") ? QString() : dialog.comType->currentText();
    btnSearch1Click();
}

// Names the grid that printing and export work on: the upper one on the first two sub-pages, and
// on the second page the one chosen by the radio buttons.
ListGrid *TF_Ywyxstj::gridInView() const
{
    if (onSecondPage())
        return rHzb->isChecked() ? gridTc : gridTcmx;
    switch (subPages->currentIndex()) {
    case 0:
        return gridDj;
    case 1:
        return gridHz;
    default:
        return gridMx;
    }
}

QString TF_Ywyxstj::currentNumber() const
{
    // A goods total spans several documents, so on that sub-page the number comes from the line
    // selected below it.
    const ListGrid *grid = subPages->currentIndex() == 0 ? gridDj : subPages->currentIndex() == 1 ? gridHzmx : gridMx;
    const SharedQuery *q = grid->query();
    if (onSecondPage() || grid->visibleRowCount() == 0 || q->currentIndex() < 0)
        return {};
    // The document list calls its number djh, the line grids gl_djh.
    return q->field(grid == gridDj ? QStringLiteral("djh") : QStringLiteral("gl_djh"));
}

// From the commissions this button only leads back to the document list; on the first page the
// base window's behaviour applies.
void TF_Ywyxstj::btnChakan2Click()
{
    if (onSecondPage()) {
        pages->setCurrentIndex(0);
        subPages->setCurrentIndex(0);
        return;
    }
    StatisticsWindow::btnChakan2Click();
}

void TF_Ywyxstj::btn_ExportClick()
{
    // The save dialog opens also for an empty grid.
    ListKit::exportWithDialog(*gridInView(), this);
}

void TF_Ywyxstj::btn_PrinClick()
{
    ListGrid *grid = gridInView();
    // The button's state is tested as well because this method can be called without a click on
    // it.
    if (!btn_Prin->isEnabled() || grid->visibleRowCount() == 0)
        return;
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    if (onSecondPage()) {
        ListKit::printList(*grid, rHzb->isChecked() ? QStringLiteral("ywyxstc.fr3") : QStringLiteral("ywylrtc.fr3"),
                           QString(),
                           {{QStringLiteral("date1"), tdate3->date().toString(fmt)},
                            {QStringLiteral("date2"), tdate4->date().toString(fmt)}},
                           this);
        return;
    }
    // Templates and titles are both indexed by the sub-page, so their order must match the tabs in
    // the constructor.
    static const char *templates[] = {"ywyxsdjb.fr3", "ywyxshzb.fr3", "ywyxsmxb.fr3"};
    static const char *titles[] = {"销售明细单据表", "商品销售汇总表", "商品销售明细表"};
    const int page = subPages->currentIndex();
    if (page == 0) {
        // The documents print by salesperson.
        Params params;
        // Reopens the document grid itself, which therefore keeps this order on screen after
        // printing. If the query fails, the error is shown and nothing is printed.
        const QString sql = ywysales::documentsSql(listingFilter(), params, true);
        try {
            openGrid(gridDj, sql, params);
        } catch (const DatabaseError &e) {
            Messages::error(DatabaseErrorText(e));
            return;
        }
    }
    ListKit::printList(*grid, QLatin1String(templates[page]), QString(),
                       {{QStringLiteral("date1"), tdate1->date().toString(fmt)},
                        {QStringLiteral("date2"), tdate2->date().toString(fmt)},
                        {QStringLiteral("title"), comUser->currentText() + QString::fromUtf8(titles[page])}},
                       this);
}

void TF_Ywyxstj::resizeEvent(QResizeEvent *event)
{
    StatisticsWindow::resizeEvent(event);
    // Up to a window height of 650 the lower panes are 245 high; above that they grow by half of
    // each added pixel, so at 1000 the result is 740 / 2 - 30 = 340. The upper grids take the
    // rest.
    const int h = height() <= 650 ? 245 : (height() - 260) / 2 - 30;
    for (QWidget *pane : {m_lowerDj, m_lowerHz})
        pane->setFixedHeight(h);
}

// The goods list window.
#include "masterdata/TF_Spxxgl.h"

#include "frame/GridLayout.h"
#include "common/NumberFormat.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/GridColumns.h"
#include "frame/KeyedList.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsList.h"
#include "masterdata/Pictures.h"
#include "masterdata/TF_Spxxgl_Add.h"
#include "masterdata/TF_Spxxgl_Batch.h"
#include "masterdata/TF_Spxxgl_Modi.h"
#include "masterdata/TF_Spxxgl_Move.h"
#include "masterdata/TF_Spxxgl_Pic.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Manages the goods: a category tree on the left, a paged and searchable list on the right, and
// the dialogs that add, change, delete, disable, import and print. Tree clicks, searches, sorting
// and the popup only set a few state fields and then call readList, which turns them into one
// statement, so the database does the filtering. The list is searched either on Enter or as typed,
// depending on SearchOnEnter, and this decides which fields count. Several dialogs exchange values
// with this window through globals that are set just before the dialog opens and cleared after it
// closes.
TF_Spxxgl *F_Spxxgl = nullptr;

namespace {
const QString ImportWindow = QStringLiteral("Spxxgl_Import");
// The preset prices keep their currency sign before the minus.
const QString PresetPriceFormat = QStringLiteral("￥,0.00;￥-,0.00");
// Names under which import windows are looked up in WindowRegistry; FormActivate hides the entries
// whose window is not registered.
const QString PriceImportWindow = QStringLiteral("Spxxgl_ImportDj");

QToolButton *toolButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setMinimumWidth(64);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}
} // namespace

TF_Spxxgl::TF_Spxxgl(QWidget *parent) : MasterDialog(parent)
{
    F_Spxxgl = this;
    setWindowTitle(QStringLiteral("商品信息管理"));
    resize(1180, 680);

    // ---- left: category search and tree
    tname = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tname);
    tree = new CategoryTree(this);
    auto *classSearch = new QHBoxLayout;
    classSearch->addWidget(new QLabel(QStringLiteral("类别名称："), this));
    classSearch->addWidget(tname, 1);
    classSearch->addWidget(makeButton(QStringLiteral("查询"), [this] { searchClass(tname->text()); }));
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(classSearch);
    leftLayout->addWidget(tree, 1);
    for (const QString &t : {QStringLiteral("单击右键,在弹出菜单中选择不同"),
                             QStringLiteral("菜单项进行类别的添加,删除,修改"), QStringLiteral("等操作")}) {
        auto *note = new QLabel(t, left);
        note->setStyleSheet(QStringLiteral("color: #1e50a0;"));
        leftLayout->addWidget(note);
    }

    // ---- right: buttons, search, list
    auto *tools = new QHBoxLayout;
    tools->addWidget(makeButton(QStringLiteral("增加"), [this] { btnAddClick(); }));
    tools->addWidget(makeButton(QStringLiteral("修改"), [this] { btnModiClick(); }));
    tools->addWidget(makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); }));
    tools->addWidget(makeButton(QStringLiteral("导出"), [this] { btnExportClick(); }));
    btnImport = toolButton(QStringLiteral("导入"), this);
    connect(btnImport, &QToolButton::clicked, this, &TF_Spxxgl::btnImportClick);
    tools->addWidget(btnImport);
    tools->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    btnOtherImport = toolButton(QStringLiteral("其他导入操作"), this);
    btnOtherImport->setPopupMode(QToolButton::InstantPopup);
    auto *importMenu = new QMenu(btnOtherImport);
    actImportDj = importMenu->addAction(QStringLiteral("导入商品单价(&Y)"), this, &TF_Spxxgl::btnImportDjClick);
    actImportDw = importMenu->addAction(QStringLiteral("导入辅助单位(&X)"), this, [this] {
        WindowRegistry::showModal(QStringLiteral("Spxxgl_ImportFzdw"), this);
    });
    actImportHw = importMenu->addAction(QStringLiteral("导入商品库位(&Z)"), this,
                                        [this] { WindowRegistry::showModal(QStringLiteral("Spxxgl_ImportKw"), this); });
    btnOtherImport->setMenu(importMenu);
    tools->addWidget(btnOtherImport);
    tools->addStretch();

    lSearch = new QLabel(this);
    tkey = new QLineEdit(this);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    ListKit::refuseTypedCharacters(tkey);
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkPic = new QCheckBox(QStringLiteral("单击显示图片"), this);
    auto *search = new QHBoxLayout;
    search->addWidget(lSearch);
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("查询"), [this] {
        if (!searchOnEnter())
            searchGoods();
    }));
    search->addWidget(chkDisp);
    search->addWidget(chkPic);

    m_grid = new KeyedGrid(MainDb(), this);
    m_grid->setMultiSelect(true);
    m_grid->setColumns(listColumns());
    // Comes after setColumns, as the format is attached by looking the field up among the model's
    // columns.
    for (const char *price : {"g_jj", "g_sj"})
        showColumnInFormat(m_grid->view(), m_grid->model()->columns(), QString::fromLatin1(price), PresetPriceFormat);
    // The 18 widths match the first 18 entries of listColumns; the ten after them are flagged not
    // to be shown. Inserting a column there shifts the widths unless one is inserted here too.
    const QVector<int> widths{80, 180, 90, 40, 50, 90, 60, 70, 70, 80, 80, 70, 70, 60, 110, 80, 120, 150};
    for (int i = 0; i < widths.size(); ++i)
        m_grid->view()->setColumnWidth(i, widths.at(i));
    m_grid->view()->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
    m_grid->setFooter(QStringLiteral("g_sn"), [](const KeyedGrid &) { return QStringLiteral("商品合计:"); });
    m_grid->setFooter(QStringLiteral("g_name"),
                      [](const KeyedGrid &g) { return QString::number(g.visibleRowCount()); });
    // Stock of the enabled goods of the list that lie in the tree's current branch, summed
    // by the statement that counts the list.
    m_grid->setTotals([this] { return goods::listedStock(tree->currentSn()); });
    m_grid->setFooter(QStringLiteral("g_kc"), [](const KeyedGrid &g) {
        return FormatNumber(g.totals().num(QStringLiteral("kc")), QtyFormat(QtyDecimals));
    });
    // A click on a header reads the list again in the new order. The two arguments are not needed,
    // since readList asks the grid for its sort field and direction.
    m_grid->setDatabaseSort([this](const QString &, int) { readList(); });
    connect(m_grid, &KeyedGrid::rowDoubleClicked, this, &TF_Spxxgl::btnModiClick);
    connect(m_grid->view(), &QTableView::clicked, this, &TF_Spxxgl::gridClick);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(tools);
    rightLayout->addLayout(search);
    rightLayout->addWidget(m_grid, 1);
    auto *split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({230, 950});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    Image_Pic = new QLabel(this);
    Image_Pic->setFixedSize(220, 180);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    Image_Pic->setAutoFillBackground(true);
    // A plain QLabel has no click signal, so eventFilter watches for the mouse press that puts the
    // picture away.
    Image_Pic->installEventFilter(this);
    Image_Pic->hide();

    // ---- the list's popup
    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("增加(&J)"), this, &TF_Spxxgl::btnAddClick);
    m_popup->addAction(QStringLiteral("修改(&L)"), this, &TF_Spxxgl::btnModiClick);
    m_popup->addAction(QStringLiteral("删除(&M)"), this, &TF_Spxxgl::btnDeleClick);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("复制(&N)"), this, &TF_Spxxgl::btnCopyClick);
    actPaste = m_popup->addAction(QStringLiteral("粘贴(&P)"), this, &TF_Spxxgl::btnPasteClick);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("修改类别(&Q)"), this, &TF_Spxxgl::btnClassClick);
    m_popup->addAction(QStringLiteral("批量删除(&R)"), this, &TF_Spxxgl::btnBatchDeleClick);
    m_popup->addAction(QStringLiteral("修改最低库存(&I)"), this, &TF_Spxxgl::btnZdkcClick);
    m_popup->addAction(QStringLiteral("商品数据匹配(F)"), this, &TF_Spxxgl::btnRepairClick);
    m_popup->addSeparator();
    actForbid = m_popup->addAction(QStringLiteral("禁用(&S)"));
    actForbid->setCheckable(true);
    // Connected to triggered, not toggled, so that setChecked in the handler below can show the
    // state of the row without changing it in the database.
    connect(actForbid, &QAction::triggered, this, &TF_Spxxgl::btnForbidClick);
    m_popup->addAction(QStringLiteral("批量禁用(&T)"), this, &TF_Spxxgl::btnBatchForbidClick);
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("修改简码(&U)"), this, &TF_Spxxgl::btnJmClick);
    m_popup->addAction(QStringLiteral("显示该类别商品(&V)"), this, &TF_Spxxgl::btnShowClassClick);
    m_popup->addAction(QStringLiteral("批量定义零售价(&W)"), this, &TF_Spxxgl::btnPfjClick);
    m_popup->addAction(QStringLiteral("预设进价作为销售成本价(&G)"), this, [this] { btnFixedCostClick(true); });
    m_popup->addAction(QStringLiteral("取消预设进价作为销售成本价(&H)"), this, [this] { btnFixedCostClick(false); });
    m_popup->addSeparator();
    m_popup->addAction(QStringLiteral("打印被选择商品的标价签(&X)"), this, &TF_Spxxgl::btnPriceTagClick);
    m_popup->addAction(QStringLiteral("打印商品信息(&Z)"), this, &TF_Spxxgl::btnPrintClick);
    m_popup->addAction(QStringLiteral("查看图片(&D)"), this, &TF_Spxxgl::btnPictureClick);
    actLayout = m_popup->addAction(QStringLiteral("定义列表布局(&B)"), this, &TF_Spxxgl::btnLayoutClick);
    // Brings the entries up to date just before the menu appears: paste only after a copy, the
    // disable mark from the current row. hasRows is tested first, so no row is read from an empty
    // list.
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        actPaste->setEnabled(CopyPending);
        actForbid->setChecked(hasRows() && m_grid->current().yes(QStringLiteral("g_jy")));
        actLayout->setText(LayoutMenuText());
    });
    connect(m_grid, &KeyedGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });

    // ---- the tree's popup: the editor's items with this window's keys, and the move
    const QList<QAction *> treeItems = tree->popup()->actions();
    const QStringList captions{QStringLiteral("创建类别(&W)"), QStringLiteral("重命名(&X)"),
                               QStringLiteral("删除类别(&Y)")};
    // Renames the editor's own entries by position, so the captions must stand in the order in
    // which CategoryTree adds its actions. The second condition stops the loop at the end of the
    // captions if there are more actions.
    for (int i = 0; i < treeItems.size() && i < captions.size(); ++i)
        treeItems.at(i)->setText(captions.at(i));
    actMoveClass = tree->popup()->addAction(QStringLiteral("类别移动(&Z)"), this, &TF_Spxxgl::btnMoveClassClick);
    // The root category cannot be moved, so the entry is greyed while it is selected.
    connect(tree->popup(), &QMenu::aboutToShow, this,
            [this] { actMoveClass->setEnabled(tree->currentKey() != goods::RootClassKey); });
    connect(tree, &CategoryTree::categoriesChanged, this, &TF_Spxxgl::readList);
    connect(tree, &QTreeWidget::itemClicked, this, &TF_Spxxgl::treeClick);

    connect(tkey, &QLineEdit::returnPressed, this, &TF_Spxxgl::searchGoods);
    // Both signals stay connected and the mode is asked at each keystroke, so a changed setting
    // takes effect without rebuilding the window. When searching as typed, Enter simply repeats
    // the search.
    connect(tkey, &QLineEdit::textChanged, this, [this] {
        if (!searchOnEnter())
            searchGoods();
    });
    connect(tname, &QLineEdit::textEdited, this, &TF_Spxxgl::searchClass);
    // Code that ticks this box reads the list through this connection; afterDisabling relies on
    // it.
    connect(chkDisp, &QCheckBox::toggled, this, &TF_Spxxgl::readList);
    // The checkbox's state is ignored here: switching the option on or off takes a picture still
    // showing away, and only the next click on a row shows one.
    connect(chkPic, &QCheckBox::toggled, Image_Pic, &QWidget::hide);
    bindKey(Qt::Key_F6, [this] { tkey->setFocus(); });
}

TF_Spxxgl::~TF_Spxxgl()
{
    if (F_Spxxgl == this)
        F_Spxxgl = nullptr;
}

bool TF_Spxxgl::searchOnEnter() const { return IsTrue(SearchOnEnter); }

// The first page is read at once: the list is empty when it is, the count not awaited.
bool TF_Spxxgl::hasRows() const { return m_grid->model()->rowCount() > 0; }

// Resets the search, the pending copy, the sorting and the category state before the first read,
// because readList builds its statement from them. The tree is loaded before the list, as the
// stock total in the footer asks for the tree's current branch.
void TF_Spxxgl::FormActivate()
{
    applyFontSize();
    SearchText.clear();
    CopyPending = false;
    CopiedGoodsId = 0;
    {
        // When searching as typed, an unblocked clear would start a search here, before the tree
        // and the category fields have been reset.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    Image_Pic->hide();
    {
        const QSignalBlocker block(chkPic);
        chkPic->setChecked(false);
    }
    LoadGridLayout(QStringLiteral("spxxgl"), m_grid->view());
    lSearch->setText(searchOnEnter() ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                     : QStringLiteral("输入商品相关信息查询商品(F6)："));
    actImportDw->setVisible(false);
    actImportHw->setVisible(false);
    // The import windows are their own module; their entries show once they are registered.
    btnImport->setVisible(WindowRegistry::hasWindow(ImportWindow));
    actImportDj->setVisible(WindowRegistry::hasWindow(PriceImportWindow));
    // The price import is the only entry of this menu left visible, so the button goes with it and
    // does not open an empty menu.
    btnOtherImport->setVisible(actImportDj->isVisible());
    m_grid->clearSort();
    m_byClass = false;
    m_classFilter.clear();
    m_shownClass.clear();

    tree->reload();
    tree->expandAll();
    tree->selectKey(goods::RootClassKey);
    readList();

    QTableView *view = m_grid->view();
    const auto &cols = m_grid->model()->columns();
    // Done after the saved layout is loaded, so the operator's right and the system setting have
    // the last word: g_jj shows only with RightSeeCost, g_lsj only with RetailPriceOn, whatever
    // the layout said.
    for (int i = 0; i < cols.size(); ++i) {
        if (cols.at(i).field == QLatin1String("g_jj"))
            view->setColumnHidden(i, !RightSeeCost);
        else if (cols.at(i).field == QLatin1String("g_lsj"))
            view->setColumnHidden(i, !IsTrue(RetailPriceOn));
    }
}

// The column order matters to the widths in the constructor. The entries ending in false are not
// displayed but travel with each row; id and gc_sn are read from it by the handlers below.
QVector<QueryModel::Column> TF_Spxxgl::listColumns() const
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
            {QStringLiteral("g_jy"), QStringLiteral("禁用")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("g_zdkc"), QStringLiteral("最低库存")},
            {QStringLiteral("g_kc"), QStringLiteral("当前库存"), QtyDecimals},
            {QStringLiteral("g_jj"), QStringLiteral("预设进价"), 2},
            {QStringLiteral("g_sj"), QStringLiteral("预设售价"), 2},
            {QStringLiteral("g_lsj"), QStringLiteral("零售价"), 2},
            {QStringLiteral("g_gdcbj"), QStringLiteral("销售成本价")},
            {QStringLiteral("g_tc"), QStringLiteral("提成"), 4},
            {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
            {QStringLiteral("g_jm"), QStringLiteral("名称简码")},
            {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
            {QStringLiteral("g_bz"), QStringLiteral("备注")},
            {QStringLiteral("id"), QStringLiteral("id"), -1, false},
            {QStringLiteral("g_tjsp"), QStringLiteral("g_tjsp"), -1, false},
            {QStringLiteral("g_scjj"), QStringLiteral("g_scjj"), -1, false},
            {QStringLiteral("g_cbj"), QStringLiteral("g_cbj"), -1, false},
            {QStringLiteral("g_cgpl"), QStringLiteral("g_cgpl"), -1, false},
            {QStringLiteral("g_xspl"), QStringLiteral("g_xspl"), -1, false},
            {QStringLiteral("g_pjjj"), QStringLiteral("g_pjjj"), -1, false},
            {QStringLiteral("gc_cid"), QStringLiteral("gc_cid"), -1, false},
            {QStringLiteral("gc_sn"), QStringLiteral("gc_sn"), -1, false},
            {QStringLiteral("ghs_sn"), QStringLiteral("ghs_sn"), -1, false}};
}

// Every change to the list comes through here, so the fields below must be up to date before the
// call. On Enter, after a click on a category, the key stays empty even if text has been typed
// since; it counts once Enter lets searchGoods drop the category.
void TF_Spxxgl::readList()
{
    goods::ListQuery q;
    q.showDisabled = chkDisp->isChecked();
    // On Enter the box's text is read with the list; as typed, the search the box last made.
    if (searchOnEnter())
        q.key = m_byClass ? QString() : tkey->text();
    else
        q.key = SearchText;
    // Two separate restrictions: byClass with classSn comes from a click in the tree, shownClassSn
    // from the popup's request for the current goods' category.
    q.byClass = m_byClass;
    q.classSn = m_classFilter;
    q.shownClassSn = m_shownClass;
    q.sortField = m_grid->sortField();
    q.descending = m_grid->sortOrder() == Qt::DescendingOrder;
    m_grid->setStatement(goods::listStatement(MainDb(), q, QtyDecimals));
}

void TF_Spxxgl::searchGoods()
{
    // A search replaces the category shown; on Enter it takes the box's text, as typed the
    // upper-cased text, and an empty text shows every goods again.
    m_byClass = false;
    m_classFilter.clear();
    m_shownClass.clear();
    // On Enter this stays empty because readList takes the text straight from the box. As typed, "
    // ab1 " becomes "AB1" and is kept here, so later reads for sorting or after a dialog repeat
    // the same search.
    SearchText = searchOnEnter() ? QString() : tkey->text().trimmed().toUpper();
    readList();
}

void TF_Spxxgl::treeClick()
{
    {
        // Without the blocker, emptying the box would start a search as typed and read the whole
        // list once before the category is applied.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    SearchText.clear();
    m_shownClass.clear();
    const QString code = tree->currentSn();
    // On Enter the list is read with the branch even for the root (every goods with a category).
    m_byClass = searchOnEnter() || !code.isEmpty();
    // Searching as typed, a click on the root gives an empty code and leaves m_byClass false, so
    // the list is read without a branch.
    m_classFilter = code;
    readList();
}

// Only moves the selection in the tree; the list is not read again. When no category matches,
// sender() tells the two callers apart: while typing in tname the selection stays where it is,
// while the search button falls back to the root.
void TF_Spxxgl::searchClass(const QString &text)
{
    if (!tree->selectNamed(goods::categoryNameByPrefix(MainDb(), text)) && sender() != tname)
        tree->selectKey(goods::RootClassKey);
}

// Copies id, code and name out of the rows, so the batch dialogs can go on working with them after
// the list has been read again.
QVector<ListedGoods> TF_Spxxgl::selectedGoods() const
{
    QVector<ListedGoods> out;
    for (const Row &r : m_grid->selectedRows())
        out << ListedGoods{r.integer(QStringLiteral("id")), r.text(QStringLiteral("g_sn")),
                           r.text(QStringLiteral("g_name"))};
    return out;
}

QList<qint64> TF_Spxxgl::selectedIds() const
{
    QList<qint64> ids;
    for (const ListedGoods &g : selectedGoods())
        ids << g.id;
    return ids;
}

// The grid finds rows by id, so the code is first looked up in the database. An empty code, or one
// that no longer exists, leaves the current row alone.
void TF_Spxxgl::locateGoods(const QString &sn)
{
    if (sn.isEmpty())
        return;
    if (const auto row = MainDb().one(QStringLiteral("select id from jxc_goods where g_sn = ?"), {sn}))
        m_grid->locate(row->integer(QStringLiteral("id")));
}

void TF_Spxxgl::btnAddClick()
{
    // Goods cannot be added until there is at least one warehouse, so the dialog is not even
    // opened.
    if (MainDb().number(QStringLiteral("select count(*) from jxc_ckxx")) == 0) {
        Messages::info(QStringLiteral("请先添加仓库信息！"));
        return;
    }
    FormFlag = QStringLiteral("spxxgl");
    // The list behind the dialog shows each goods as it is saved, wherever it stands in the
    // list, and the last one stays current.
    QString added;
    {
        TF_Spxxgl_Add dialog(this);
        // added is captured by reference and is declared outside the dialog's block, so it
        // outlives the dialog. It ends up with the code saved last, or stays empty when nothing
        // was saved.
        connect(&dialog, &TF_Spxxgl_Add::goodsAdded, this, [this, &added](const QString &code) {
            added = code;
            readList();
            locateGoods(code);
        });
        dialog.exec();
    }
    FormFlag.clear();
    // Read once more after the dialog closes, whether or not goods were saved, because the
    // categories are reloaded as well; the last added goods is then made current again.
    tree->reload();
    readList();
    locateGoods(added);
}

void TF_Spxxgl::btnModiClick()
{
    if (!hasRows())
        return;
    const Row current = m_grid->current();
    // The id is taken before the dialog because the list is read again afterwards. EditFlag holds
    // the goods' code while the dialog is open and is emptied at the end.
    const qint64 id = current.integer(QStringLiteral("id"));
    EditFlag = current.text(QStringLiteral("g_sn"));
    {
        TF_Spxxgl_Modi dialog(id, this);
        dialog.exec();
    }
    tree->reload();
    readList();
    // By its id: a new code moves it elsewhere in the list.
    m_grid->locate(id);
    EditFlag.clear();
}

void TF_Spxxgl::btnDeleClick()
{
    if (!hasRows())
        return;
    const QString sn = m_grid->current().text(QStringLiteral("g_sn"));
    // Asked before the confirmation, so that the user is not made to confirm a deletion that will
    // be refused.
    const QString refusal = goods::deleteRefusal(MainDb(), sn);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    goods::deleteGoods(MainDb(), sn);
    readList();
}

void TF_Spxxgl::btnExportClick()
{
    if (hasRows())
        ListKit::exportWithDialog(*m_grid, this);
}

void TF_Spxxgl::btnImportClick()
{
    WindowRegistry::showModal(ImportWindow, this);
    // The import may have brought new categories, so the tree is reloaded too; the result of the
    // import window is not asked for.
    tree->reload();
    readList();
}

void TF_Spxxgl::btnImportDjClick()
{
    if (!hasRows())
        return;
    WindowRegistry::showModal(PriceImportWindow, this);
    readList();
}

void TF_Spxxgl::btnCopyClick()
{
    if (!hasRows())
        return;
    // Copying only remembers the id and enables the paste entry; the goods' data are not read
    // here, and FormActivate forgets the copy.
    CopyPending = true;
    CopiedGoodsId = m_grid->current().integer(QStringLiteral("id"));
}

void TF_Spxxgl::btnPasteClick()
{
    // Pasting is adding with OptFlag set: it carries the copied id as text, 57 as "57", for the
    // time of the add dialog. It has to be emptied afterwards, or the next ordinary add would
    // start with it.
    OptFlag = QString::number(CopiedGoodsId);
    btnAddClick();
    OptFlag.clear();
    // A copy serves for one paste, even if the add dialog is left without saving.
    CopyPending = false;
}

void TF_Spxxgl::btnClassClick()
{
    if (!hasRows())
        return;
    const QList<qint64> ids = selectedIds();
    // SeleSn works in both directions: it goes in as the number of goods selected, "3" for three
    // rows, and is read back as the code of the chosen category. The dialog must therefore leave
    // it empty when nothing is chosen, since any other text is stored as the category.
    SeleSn = QString::number(ids.size());
    {
        TF_Spxxgl_Class dialog(this);
        dialog.exec();
    }
    if (!SeleSn.isEmpty())
        goods::setCategory(MainDb(), ids, SeleSn);
    SeleSn.clear();
    readList();
}

void TF_Spxxgl::btnBatchDeleClick()
{
    if (!hasRows())
        return;
    // The dialog gets its own copy of the selection and a callback that reads the list again, so
    // the window behind it can follow the deletions while it is open.
    TF_Spxxgl_Dele dialog(
        selectedGoods(), [this] { readList(); }, this);
    dialog.exec();
}

void TF_Spxxgl::btnZdkcClick()
{
    if (!hasRows())
        return;
    TF_Spxxgl_Zdkc dialog(
        selectedIds(), [this] { readList(); }, this);
    dialog.exec();
}

void TF_Spxxgl::btnRepairClick()
{
    if (!Messages::ask(QStringLiteral("您的操作将同步商品类别与商品信息不匹配的问题，确定同步吗？")))
        return;
    goods::repairCategories(MainDb());
    readList();
    Messages::info(QStringLiteral("同步完成！"));
}

// Makes sure the goods just disabled remain in view. If the box is already ticked, setChecked
// would emit nothing, so the list is read directly; otherwise ticking it triggers the read, and
// calling readList as well would read twice.
void TF_Spxxgl::afterDisabling()
{
    if (chkDisp->isChecked())
        readList();
    else
        chkDisp->setChecked(true); // reads the list
}

void TF_Spxxgl::btnForbidClick()
{
    if (!hasRows())
        return;
    // The database value is flipped, whatever the check mark of the menu entry shows; the mark is
    // set anew from the row when the popup next opens.
    goods::toggleDisabled(MainDb(), {m_grid->current().integer(QStringLiteral("id"))});
    afterDisabling();
}

void TF_Spxxgl::btnBatchForbidClick()
{
    if (!hasRows())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将禁用选中的所有商品，") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("已禁用的商品将会解除禁用。") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("确认吗？")))
        return;
    // Each goods is switched by itself, as the question says: with five selected of which two are
    // disabled, three become disabled and two enabled.
    goods::toggleDisabled(MainDb(), selectedIds());
    afterDisabling();
}

void TF_Spxxgl::btnJmClick()
{
    if (!hasRows())
        return;
    const Row current = m_grid->current();
    const ListedGoods g{current.integer(QStringLiteral("id")), current.text(QStringLiteral("g_sn")),
                        current.text(QStringLiteral("g_name"))};
    TF_Spxxgl_JmModi dialog(
        g,
        [this, g] {
            // After the read the goods is found again by its id, as the new short code may change
            // its place in a sorted or searched list. g is captured by value, so the callback does
            // not depend on the grid's rows.
            readList();
            m_grid->locate(g.id);
        },
        this);
    dialog.exec();
}

void TF_Spxxgl::btnShowClassClick()
{
    if (!hasRows())
        return;
    // The branch of the current goods' category, as a click on that category shows it.
    // Searching as typed, it replaces the search and the category shown; on Enter it narrows
    // the list that was read.
    m_shownClass = m_grid->current().text(QStringLiteral("gc_sn"));
    // SearchText has to be emptied along with the category fields, or readList would combine the
    // old search with the new branch.
    if (!searchOnEnter()) {
        SearchText.clear();
        m_byClass = false;
        m_classFilter.clear();
    }
    readList();
}

void TF_Spxxgl::btnPfjClick()
{
    if (!hasRows())
        return;
    // Works on the whole category of the current goods, not on the rows selected.
    TF_Spxxgl_Pfj dialog(
        m_grid->current().text(QStringLiteral("gc_name")), m_grid->current().text(QStringLiteral("gc_sn")),
        [this] { readList(); }, this);
    dialog.exec();
}

void TF_Spxxgl::btnFixedCostClick(bool on)
{
    if (!hasRows())
        return;
    if (!Messages::ask(on ? QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？")
                          : QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？")))
        return;
    // The selection is taken before the list is read again; the number reported to the user is the
    // count returned by this call.
    const int n = goods::setFixedCost(MainDb(), selectedIds(), on);
    readList();
    Messages::info((on ? QStringLiteral("成功设置：") : QStringLiteral("成功取消：")) + QString::number(n)
                   + QStringLiteral("  个商品预设进价作为销售成本价。"));
}

bool TF_Spxxgl::preparePriceTags(report::Report &report)
{
    const QList<qint64> ids = selectedIds();
    // The selection is tested first, as an empty one would give "in ()" in the statement below,
    // which is not valid SQL on most databases.
    if (ids.isEmpty() || !report.loadFromFile(QStringLiteral("goodsprice.fr3")))
        return false;
    QStringList marks;
    // The company name comes first because its placeholder stands in the select list, ahead of
    // those for the ids. For the ids 5 and 9 the marks become "?,?" and the parameters are the
    // name, 5, 9.
    Params params{CompanyShortName};
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        params << id;
    }
    SharedQuery *prin = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    prin->setSQL(QStringLiteral("select a.*, b.gc_name, ? as company from jxc_goods a left join jxc_goodsclass b "
                                "on a.gc_sn = b.gc_sn where a.id in (")
                     + marks.join(QLatin1Char(',')) + QStringLiteral(") order by a.g_sn"),
                 params);
    prin->open();
    ListKit::setCompanyVariables(report);
    report.setDataset(QStringLiteral("frxDBDataset1"), ListKit::datasetOfRows(prin->rows()));
    return true;
}

bool TF_Spxxgl::prepareGoodsReport(report::Report &report)
{
    if (!report.loadFromFile(QStringLiteral("spxxgl.fr3")))
        return false;
    ListKit::setCompanyVariables(report);
    report.setVariable(QStringLiteral("goodsclass"), tree->currentName());
    // Takes the rows through pages()->all(), so the printout covers the whole list and not just
    // the pages scrolled to so far.
    report.setDataset(QStringLiteral("frxDB_Goods"), ListKit::datasetOfRows(m_grid->model()->pages()->all()));
    return true;
}

// Shared by both printouts: the member pointer names the method that fills the report, and only if
// that succeeds is the preview shown.
void TF_Spxxgl::previewReport(bool (TF_Spxxgl::*prepare)(report::Report &))
{
    if (!hasRows())
        return;
    report::Report report;
    if ((this->*prepare)(report))
        report.showPreview(this);
    else
        report.checkLoaded(); // names the missing template
}

void TF_Spxxgl::btnPriceTagClick() { previewReport(&TF_Spxxgl::preparePriceTags); }

void TF_Spxxgl::btnPrintClick() { previewReport(&TF_Spxxgl::prepareGoodsReport); }

void TF_Spxxgl::btnPictureClick()
{
    if (!hasRows())
        return;
    // KeyFlag passes the viewer a file name made from the goods' code, "1001.jpg" for code 1001,
    // and is emptied once it has closed.
    KeyFlag = m_grid->current().text(QStringLiteral("g_sn")) + QStringLiteral(".jpg");
    {
        TF_Spxxgl_Pic2 viewer(this);
        viewer.exec();
    }
    KeyFlag.clear();
}

void TF_Spxxgl::btnLayoutClick()
{
    // One menu entry with two roles: with LayoutFlag at "1" it saves the columns under "spxxgl",
    // the name FormActivate loads them by; otherwise it shows the hint. LayoutMenuText supplies
    // the matching caption when the popup opens.
    if (LayoutFlag == QLatin1String("1"))
        SaveGridLayout(QStringLiteral("spxxgl"), m_grid->view());
    else
        ShowLayoutHint(m_grid->view());
}

void TF_Spxxgl::btnMoveClassClick()
{
    // Key 0 means that no category is selected and is answered with a message. The root has a key
    // but an empty code and is passed over silently.
    if (tree->currentKey() == 0) {
        Messages::info(QStringLiteral("请选择类别！"));
        return;
    }
    if (tree->currentSn().isEmpty())
        return;
    bool moved = false;
    {
        TF_Spxxgl_Move dialog(tree->currentKey(), this);
        // The result is kept so that the dialog is gone before the tree it was opened on is
        // reloaded.
        moved = dialog.exec() == QDialog::Accepted;
    }
    if (!moved)
        return;
    tree->reload();
    tree->expandAll();
    tree->selectKey(goods::RootClassKey);
    // The list shows the root's goods as a click on the root does: the filter of the
    // category clicked before names a code the move has just changed.
    treeClick();
}

void TF_Spxxgl::gridClick()
{
    if (!chkPic->isChecked())
        return;
    const auto path = pictures::goodsPicturePath(m_grid->current().text(QStringLiteral("g_sn")));
    // No path, a missing file and an unreadable image all end in a null pixmap, so the picture of
    // the row clicked before is hidden and does not stay up beside the wrong goods.
    const QPixmap pix = path && QFile::exists(*path) ? QPixmap(*path) : QPixmap();
    if (pix.isNull()) {
        Image_Pic->hide();
        return;
    }
    // Scaled to fit inside the 220 x 180 label with its proportions kept: a 440 x 180 picture
    // becomes 220 x 90.
    Image_Pic->setPixmap(pix.scaled(Image_Pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The label is in no layout, so it is placed by hand. At the initial 1180 x 680 it goes to
    // 577, 390; in a window of 650 or lower it takes a fixed place.
    if (height() > 650)
        Image_Pic->move(width() - 603, height() - 290);
    else
        Image_Pic->move(382, 309);
    // The label lies over the list as a child of the same window, so it is raised to keep it from
    // being covered.
    Image_Pic->raise();
    Image_Pic->show();
}

bool TF_Spxxgl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image_Pic && event->type() == QEvent::MouseButtonPress)
        Image_Pic->hide();
    // The press is not swallowed: hiding the picture is an extra, and the event takes its normal
    // way through the base class.
    return MasterDialog::eventFilter(watched, event);
}

void TF_Spxxgl::done(int r)
{
    m_grid->model()->clear(); // the rows read go with the window
    MasterDialog::done(r);
}

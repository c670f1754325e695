// The stock query window.
#include "stock/TF_Kccx.h"

#include "frame/Combos.h"
#include "frame/GridLayout.h"
#include "common/Ledger.h"
#include "common/NumberFormat.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "masterdata/CategoryTree.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "database/LikePattern.h"
#include "frame/KeyedList.h"
#include "stock/StockQuery.h"
#include "stock/TF_Kccx_Cx.h"
#include "stock/TF_Kccx_Jj.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// This text is both the caption of the category buttons and the mark for "no category": the
// queries compare the button's text with it to decide whether the stored category code counts. A
// caption set anywhere else must use this same constant.
const QString AllCategories = QStringLiteral("所有类别");

// Fills a warehouse box for either tab and selects its first entry, or none when the list came
// back empty. An operator who is not in the admin role sees just the warehouses bound to him while
// warehouse binding is on; otherwise the condition and its parameters stay empty. Filling and
// selecting fire currentIndexChanged, so callers set m_suppress first.
void fillStockWarehouses(QComboBox *combo, const QString &allText)
{
    QString where;
    Params params;
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn) {
        where = QStringLiteral("where ck_asn like ?");
        params << QStringLiteral("%") + CurAdminSn + QStringLiteral(",%");
    }
    FillWarehouseCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), where, params, allText);
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

// The totals use the same configured decimals as the grid columns, so a sum reads like the figures
// above it.
QString qtyText(double v) { return FormatNumber(v, QtyFormat(QtyDecimals)); }
QString moneyText(double v) { return FormatNumber(v, MoneyFormat(AmountDecimals)); }

} // namespace

TF_Kccx::TF_Kccx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Kccx"));
    setWindowTitle(QStringLiteral("当前库存查询"));
    // The query is fetched by name from the data module and not created here, which is why the
    // destructor closes it and does not delete it.
    m_history = F_DataModule->query(QStringLiteral("Q_Lskc"));

    PageControl1 = new QTabWidget(this);

    // The current stock.
    auto *page1 = new QWidget(PageControl1);
    cbCk = new QComboBox(page1);
    cbCk->setMinimumWidth(120);
    edtLb = new QPushButton(AllCategories, page1);
    edtLb->setMinimumWidth(120);
    edtKey = new QLineEdit(page1);
    ListKit::refuseTypedCharacters(edtKey);
    btnCx = new QPushButton(QStringLiteral("查询(F2)"), page1);
    chkZero = new QCheckBox(QStringLiteral("不显示库存为零的商品"), page1);
    chkJy = new QCheckBox(QStringLiteral("显示禁用商品"), page1);
    btnAll = new QPushButton(QStringLiteral("全部"), page1);
    btnFind = new QPushButton(QStringLiteral("查找"), page1);
    btnMx = new QPushButton(QStringLiteral("查看明细"), page1);
    btnHd = new QPushButton(QStringLiteral("库存核对"), page1);
    btnJj = new QPushButton(QStringLiteral("修改均价"), page1);
    btnPrin = new QPushButton(QStringLiteral("打印"), page1);
    btnExport = new QPushButton(QStringLiteral("导出"), page1);
    btnExit = new QPushButton(QStringLiteral("退出"), page1);
    // The first page from the code index; the grid counts the whole list and reads the
    // totals below it on a worker's connection meanwhile.
    cxGrid1 = new KeyedGrid(MainDb(), page1);
    // The grid calls this when it needs the sums, so it reads m_totalsFilter as it stands at that
    // moment. btnCxClick must therefore fill that filter before it hands new pages to the grid.
    cxGrid1->setSeparateTotals([this] {
        Params params;
        QString sql = stock::currentStockTotalsSql(MainDb(), m_totalsFilter, params);
        return qMakePair(sql, params);
    });
    // The sums arrive later than the first rows; until then the label shows its bare heading.
    connect(cxGrid1, &KeyedGrid::counted, this, &TF_Kccx::showTotals);
    // Sorting is done by the database, since the grid holds only part of the list: a click on a
    // heading stores field and direction and runs the query again. A negative order means no
    // sorting and clears the field; Qt's ascending is 0 and descending is 1.
    cxGrid1->setDatabaseSort([this](const QString &field, int order) {
        m_sortField = order < 0 ? QString() : field;
        m_descending = order == Qt::DescendingOrder;
        btnCxClick();
    });
    // Below the goods' minimum stock: red.
    cxGrid1->setRowColour([](const Row &r) {
        // Strictly below the minimum: with a minimum of 5, a stock of 4 is red and a stock of 5
        // keeps the default colour, which the invalid QColor stands for. g_zdkc is not a grid
        // column, so the stock query has to keep delivering it with the row.
        return r.num(QStringLiteral("kcsl")) < r.num(QStringLiteral("g_zdkc")) ? QColor(Qt::red) : QColor();
    });
    lblSum = new QLabel(page1);
    auto *hint = new QLabel(QStringLiteral("红色代表当前库存小于最低库存"), page1);
    hint->setStyleSheet(QStringLiteral("color: #c83232;"));

    auto *row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("仓库："), page1));
    row1->addWidget(cbCk);
    row1->addWidget(new QLabel(QStringLiteral("商品类别："), page1));
    row1->addWidget(edtLb);
    row1->addWidget(new QLabel(QStringLiteral("商品编号名称或规格："), page1));
    row1->addWidget(edtKey, 1);
    row1->addWidget(btnCx);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(chkZero);
    row2->addWidget(chkJy);
    row2->addStretch();
    for (QPushButton *b : {btnAll, btnFind, btnMx, btnHd, btnJj, btnPrin, btnExport, btnExit})
        row2->addWidget(b);
    auto *foot1 = new QHBoxLayout;
    foot1->addWidget(lblSum, 1);
    foot1->addWidget(hint);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addLayout(row1);
    lay1->addLayout(row2);
    lay1->addWidget(cxGrid1, 1);
    lay1->addLayout(foot1);
    PageControl1->addTab(page1, QStringLiteral("库存变动情况"));

    // The stock at the end of a day.
    auto *page2 = new QWidget(PageControl1);
    dateJz = new QDateEdit(page2);
    dateJz->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateJz->setCalendarPopup(true);
    cbCk2 = new QComboBox(page2);
    cbCk2->setMinimumWidth(120);
    edtLb2 = new QPushButton(AllCategories, page2);
    edtLb2->setMinimumWidth(120);
    edtKey2 = new QLineEdit(page2);
    ListKit::refuseTypedCharacters(edtKey2);
    btnCx2 = new QPushButton(QStringLiteral("查询(F2)"), page2);
    btnExport2 = new QPushButton(QStringLiteral("导出"), page2);
    btnExit2 = new QPushButton(QStringLiteral("退出"), page2);
    // This grid shows whatever m_history holds, so opening that query in btnCx2Click is all it
    // takes to fill it.
    cxGrid2 = new ListGrid(m_history, page2);
    lblSum2 = new QLabel(page2);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(new QLabel(QStringLiteral("截止时间："), page2));
    row3->addWidget(dateJz);
    row3->addWidget(new QLabel(QStringLiteral("仓库："), page2));
    row3->addWidget(cbCk2);
    row3->addWidget(new QLabel(QStringLiteral("商品类别："), page2));
    row3->addWidget(edtLb2);
    row3->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page2));
    row3->addWidget(edtKey2, 1);
    row3->addWidget(btnCx2);
    row3->addWidget(btnExport2);
    row3->addWidget(btnExit2);
    auto *lay2 = new QVBoxLayout(page2);
    lay2->addLayout(row3);
    lay2->addWidget(cxGrid2, 1);
    lay2->addWidget(lblSum2);
    PageControl1->addTab(page2, QStringLiteral("历史库存查询"));

    // The goods browser: read page by page in code order, filtered in the database.
    auto *page3 = new QWidget(PageControl1);
    tvSpLb = new CategoryTree(page3);
    tvSpLb->setPopupEnabled(false);
    edtLbName = new QLineEdit(page3);
    ListKit::refuseTypedCharacters(edtLbName);
    edtSpKey = new QLineEdit(page3);
    edtSpKey->setPlaceholderText(QStringLiteral("(输入商品编码、名称、拼音简码查询)"));
    ListKit::refuseTypedCharacters(edtSpKey);
    chkSpJy = new QCheckBox(QStringLiteral("显示禁用商品"), page3);
    cxGrid3 = new KeyedGrid(MainDb(), page3);
    lblSum3 = new QLabel(page3);
    // openGoods empties this label before each new statement, and the number comes back here once
    // the grid has counted.
    connect(cxGrid3, &KeyedGrid::counted, this,
            [this] { lblSum3->setText(QStringLiteral("商品合计：") + QString::number(cxGrid3->visibleRowCount())); });
    auto *treeBox = new QGroupBox(QStringLiteral("类别信息"), page3);
    auto *treeLay = new QVBoxLayout(treeBox);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("类别名称："), treeBox));
    nameRow->addWidget(edtLbName, 1);
    treeLay->addLayout(nameRow);
    treeLay->addWidget(tvSpLb, 1);
    auto *goodsBox = new QGroupBox(QStringLiteral("商品列表"), page3);
    auto *goodsLay = new QVBoxLayout(goodsBox);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("商品信息查询(F6)："), goodsBox));
    keyRow->addWidget(edtSpKey, 1);
    keyRow->addWidget(chkSpJy);
    goodsLay->addLayout(keyRow);
    goodsLay->addWidget(cxGrid3, 1);
    goodsLay->addWidget(lblSum3);
    auto *lay3 = new QHBoxLayout(page3);
    lay3->addWidget(treeBox, 1);
    lay3->addWidget(goodsBox, 3);
    PageControl1->addTab(page3, QStringLiteral("商品信息查询"));

    // The category panel floats over the tabs while a category is chosen.
    pnlLb = new QFrame(this);
    pnlLb->setFrameShape(QFrame::Box);
    // A child widget does not paint its own background by default; without this the tab below
    // would show through.
    pnlLb->setAutoFillBackground(true);
    tvLb = new CategoryTree(pnlLb);
    tvLb->setPopupEnabled(false);
    btnLbOK = new QPushButton(QStringLiteral("确定"), pnlLb);
    btnLbExit = new QPushButton(QStringLiteral("退出"), pnlLb);
    auto *lbButtons = new QHBoxLayout;
    lbButtons->addStretch();
    lbButtons->addWidget(btnLbOK);
    lbButtons->addWidget(btnLbExit);
    auto *lbLay = new QVBoxLayout(pnlLb);
    lbLay->addWidget(tvLb, 1);
    lbLay->addLayout(lbButtons);
    pnlLb->resize(260, 340);
    pnlLb->hide();

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1);
    resize(1100, 640);

    connect(btnCx, &QPushButton::clicked, this, &TF_Kccx::btnCxClick);
    connect(edtKey, &QLineEdit::returnPressed, this, &TF_Kccx::btnCxClick);
    // Code that changes the box itself sets m_suppress first. Otherwise the change would start a
    // query of its own, in the middle of a reset or before the one that is meant to run.
    connect(cbCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_suppress)
            btnCxClick();
    });
    connect(chkZero, &QCheckBox::toggled, this, [this] {
        if (!m_suppress)
            btnCxClick();
    });
    connect(chkJy, &QCheckBox::toggled, this, [this] {
        if (!m_suppress)
            btnCxClick();
    });
    connect(btnAll, &QPushButton::clicked, this, &TF_Kccx::btnAllClick);
    connect(btnMx, &QPushButton::clicked, this, &TF_Kccx::btnMxClick);
    connect(cxGrid1, &KeyedGrid::rowDoubleClicked, this, &TF_Kccx::btnMxClick);
    connect(btnPrin, &QPushButton::clicked, this, &TF_Kccx::btnPrinClick);
    // The list is read again when the check window reports success, because the quantities on
    // screen may no longer hold.
    connect(btnHd, &QPushButton::clicked, this, [this] {
        if (WindowRegistry::showModal(QStringLiteral("kccx_Hd"), this))
            btnCxClick();
    });
    connect(btnJj, &QPushButton::clicked, this, &TF_Kccx::btnJjClick);
    connect(btnExport, &QPushButton::clicked, this, [this] { ListKit::exportWithDialog(*cxGrid1, this); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCx2, &QPushButton::clicked, this, &TF_Kccx::btnCx2Click);
    connect(edtKey2, &QLineEdit::returnPressed, this, &TF_Kccx::btnCx2Click);
    connect(cbCk2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_suppress)
            btnCx2Click();
    });
    connect(btnExport2, &QPushButton::clicked, this, [this] { ListKit::exportWithDialog(*cxGrid2, this); });
    connect(btnExit2, &QPushButton::clicked, this, &QDialog::reject);
    // The other tabs are read when they are opened, not with the window. The history runs its
    // query at every switch to its tab; the goods browser resets its fields and then loads once.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1 && !m_suppress)
            btnCx2Click();
        if (i == 2 && !m_suppress) {
            // The browser starts unfiltered.
            const QSignalBlocker a(edtLbName), b(edtSpKey), c(chkSpJy), d(tvSpLb);
            // The tree is read once per opening of the window, at the first visit to this tab;
            // later visits find the flag down and skip the reload.
            if (m_treesStale.second) {
                tvSpLb->reload();
                m_treesStale.second = false;
            }
            edtLbName->clear();
            edtSpKey->clear();
            chkSpJy->setChecked(false);
            // The blockers above keep the reload, the cleared fields and the check box from
            // calling openGoods one by one, so this single call does the loading.
            openGoods();
        }
    });
    connect(btnFind, &QPushButton::clicked, this, &TF_Kccx::btnFindClick);
    // The tree, the check box and the search text all lead to openGoods, which builds the whole
    // condition from their present state; none of them has to know about the others.
    connect(tvSpLb, &QTreeWidget::currentItemChanged, this, [this] { openGoods(); });
    connect(chkSpJy, &QCheckBox::toggled, this, [this] { openGoods(); });
    connect(edtSpKey, &QLineEdit::textChanged, this, [this] { openGoods(); });
    connect(edtLbName, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The first category (not the root) whose pinyin code or name starts with the text.
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        // Pinyin codes are compared in upper case on both sides, names as typed: "sj" looks for
        // codes like "SJ%" or names like "sj%". Of several matches the lowest id wins.
        const auto c = MainDb().one(QStringLiteral("select gc_key from jxc_goodsclass where gc_pid <> 0 and "
                                                   "(upper(gc_jm) like ? escape '\\' or gc_name like ? escape '\\') "
                                                   "order by id limit 1"),
                                    {t.toUpper() + QLatin1Char('%'), t + QLatin1Char('%')});
        // Selecting the category changes the tree's current item, and that signal reloads the
        // goods. With no match the tree stays where it was, and so does the list.
        if (c && tvSpLb->selectKey(int(c->integer(QStringLiteral("gc_key")))) && tvSpLb->currentItem())
            tvSpLb->currentItem()->setExpanded(true);
    });
    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // F6 works for the whole dialog, but the field it focuses lies on the goods tab, so on the
    // other tabs it does nothing.
    connect(f6, &QShortcut::activated, this, [this] {
        if (PageControl1->currentIndex() == 2)
            edtSpKey->setFocus();
    });
    // Both tabs share one category panel; the button passed here tells it where to appear and
    // which tab gets the choice.
    connect(edtLb, &QPushButton::clicked, this, [this] { openCategoryPanel(edtLb); });
    connect(edtLb2, &QPushButton::clicked, this, [this] { openCategoryPanel(edtLb2); });
    connect(btnLbOK, &QPushButton::clicked, this, &TF_Kccx::btnLbOKClick);
    // Choosing a category in the tree has the same effect as the confirm button.
    connect(tvLb, &CategoryTree::categoryChosen, this, &TF_Kccx::btnLbOKClick);
    // Leaving the panel this way keeps the button's text and the stored code as they were.
    connect(btnLbExit, &QPushButton::clicked, pnlLb, &QWidget::hide);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this,
            [this] { PageControl1->currentIndex() == 0 ? btnCxClick() : btnCx2Click(); });

    // The menu is built anew at each right click, so its entries follow the present state of the
    // buttons. It can live on the stack because exec returns only after the menu has closed.
    connect(cxGrid1, &KeyedGrid::rightButtonReleased, this, [this](const QPoint &pos) {
        QMenu menu(this);
        QAction *mx = menu.addAction(QStringLiteral("查看该商品变动情况(&X)"), this, &TF_Kccx::btnMxClick);
        // isHidden tells whether the button itself was hidden by FormActivate. isVisible would
        // also depend on whether its parents are shown.
        mx->setEnabled(btnMx->isEnabled() && !btnMx->isHidden());
        if (!btnJj->isHidden())
            menu.addAction(QStringLiteral("修改成本均价(&W)"), this, &TF_Kccx::btnJjClick);
        menu.addAction(QStringLiteral("复制商品名称(&Y)"), this, [this] { copyField(QStringLiteral("g_name")); });
        menu.addAction(QStringLiteral("复制商品编号(&Z)"), this, [this] { copyField(QStringLiteral("g_sn")); });
        menu.addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { ListKit::exportWithDialog(*cxGrid1, this); });
        // The layout: first the hint, then its save under "kccx".
        menu.addAction(LayoutMenuText(), this, [this] {
            if (LayoutFlag == QLatin1String("1"))
                SaveGridLayout(QStringLiteral("kccx"), cxGrid1->view());
            else
                ShowLayoutHint(cxGrid1->view());
        });
        // QMenu::exec expects a position on the screen, so the grid's signal has to deliver global
        // coordinates.
        menu.exec(pos);
    });
}

// The average cost of the focused goods in the chosen warehouse (or all), then the list
// again at that goods.
void TF_Kccx::btnJjClick()
{
    // The row is kept by value since it is needed again after the list has been replaced. A row
    // without columns means that nothing is focused, and then the right is not even asked for.
    const Row row = cxGrid1->current();
    if (row.columnCount() == 0 || !WindowRegistry::checkRight(QStringLiteral("Kccx_Jj")))
        return;
    // The cast gives null both when the registry returns no window and when it returns one of
    // another type, so the single test below covers both.
    auto *dialog = qobject_cast<TF_Kccx_Jj *>(WindowRegistry::instance(QStringLiteral("Kccx_Jj"), this));
    if (!dialog)
        return;
    const QString warehouse = GetComboCode(cbCk, cbCk->currentIndex());
    // The entry for all warehouses has an empty code, and the dialog is given "-1" in its place.
    // The cost passed along is the one shown in the list.
    dialog->setGoods(row.text(QStringLiteral("g_sn")), row.text(QStringLiteral("g_name")),
                     warehouse.isEmpty() ? QStringLiteral("-1") : warehouse, cbCk->currentText(),
                     row.num(QStringLiteral("cbjj")));
    // When the dialog is left without confirming, the list keeps its contents and position.
    if (dialog->exec() != QDialog::Accepted)
        return;
    btnCxClick();
    // The new query puts the grid back at its start, so the goods is looked up by the id
    // remembered from the old row.
    cxGrid1->locate(row.integer(QStringLiteral("id")));
}

TF_Kccx::~TF_Kccx() { m_history->close(); }

// Every show event goes through FormActivate, so a window that is opened again starts with fresh
// filters, rights and warehouses.
void TF_Kccx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Brings the window to its starting state and loads the first list. The order matters: signals are
// held back first, then the boxes and filters are reset, then the columns are set, and the query
// runs last. The two check boxes and the chosen sorting are not reset and carry over from the
// previous opening.
void TF_Kccx::FormActivate()
{
    // The font is set only when the size differs, as setting it makes the whole window lay itself
    // out again. A font given in pixels reports -1 and is therefore replaced as well.
    if (font().pointSize() != UiFontSize) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    // Held until the first query has run: resetting the tab and filling the two warehouse boxes
    // would otherwise start queries with half-reset filters.
    m_suppress = true;
    PageControl1->setCurrentIndex(0);
    fillStockWarehouses(cbCk, QStringLiteral("所有仓库"));
    // No text for all warehouses is passed here: the history is always read for one chosen
    // warehouse.
    fillStockWarehouses(cbCk2, QString());
    btnMx->setEnabled(HasRight(QStringLiteral("tjgl"), 12));
    // The ledger detail opens only where the statistics bring it.
    btnMx->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Jxctj")));
    btnHd->setHidden(!WindowRegistry::hasWindow(QStringLiteral("kccx_Hd")));
    btnJj->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Kccx_Jj")));
    // The printout takes the full rows and not the grid's columns, so hiding a column does not
    // keep its figures out. That is why both price rights are needed.
    btnPrin->setEnabled(RightSeeCost && RightSeeSalePrice);
    m_category.clear();
    m_category2.clear();
    edtLb->setText(AllCategories);
    edtLb2->setText(AllCategories);
    edtKey->clear();
    edtKey2->clear();
    dateJz->setDate(QDate::currentDate());
    // Both trees are read again where they are first shown: the panel, the browser's tab.
    m_treesStale = {true, true};
    pnlLb->hide();
    // A "1" left over in the shared flag would make the query below apply the conditions of an
    // earlier find.
    KeyFlag.clear();
    // The columns first: the list is then drawn once, with its first page.
    setColumnRights();
    // m_suppress holds back only the signal handlers; this direct call runs regardless.
    btnCxClick();
    m_suppress = false;
    // The saved layout is applied to existing columns, so it has to come after setColumnRights.
    LoadGridLayout(QStringLiteral("kccx"), cxGrid1->view());
}

// Sets the columns of all three grids. The third value is the number of decimals, the fourth ties
// a column to a right or a switch. Running at every opening lets changed rights and parameters
// take effect without building the window again.
void TF_Kccx::setColumnRights()
{
    // Book stock is shown as soon as either goods receipt or goods issue is in use. showTotals
    // tests the same pair, and the two must stay alike or the sum would appear without its column.
    const bool book = IsTrue(GoodsReceiptOn) || IsTrue(GoodsIssueOn);
    cxGrid1->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                         {QStringLiteral("kcsl"), QStringLiteral("当前库存"), QtyDecimals},
                         {QStringLiteral("kczsl"), QStringLiteral("帐面库存"), QtyDecimals, book},
                         {QStringLiteral("xssl"), QStringLiteral("销售总数"), QtyDecimals},
                         {QStringLiteral("g_scjj"), QStringLiteral("上次进价"), AmountDecimals, RightSeeCost},
                         {QStringLiteral("cbjj"), QStringLiteral("成本均价"), AmountDecimals, RightSeeCost},
                         {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals, RightSeeSalePrice},
                         {QStringLiteral("xszje"), QStringLiteral("售价总值"), AmountDecimals, RightSeeSalePrice},
                         {QStringLiteral("kczje"), QStringLiteral("库存总值"), AmountDecimals, RightSeeCost},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                         {QStringLiteral("g_jy"), QStringLiteral("禁用")},
                         {QStringLiteral("g_bz"), QStringLiteral("备注")}});
    cxGrid3->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                         {QStringLiteral("g_jj"), QStringLiteral("预设进价"), AmountDecimals, RightSeeCost},
                         {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals, RightSeeSalePrice},
                         {QStringLiteral("g_kc"), QStringLiteral("库存"), QtyDecimals},
                         {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                         {QStringLiteral("g_bz"), QStringLiteral("备注")}});
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")},
                         {QStringLiteral("gl_pjjj"), QStringLiteral("商品均价"), AmountDecimals, RightSeeCost},
                         {QStringLiteral("gl_kc"), QStringLiteral("库存数量"), QtyDecimals},
                         {QStringLiteral("gl_kczje"), QStringLiteral("库存总值"), AmountDecimals, RightSeeCost}});
}

// Asks for extra conditions and runs the stock query with them. The dialog reports its
// confirmation through KeyFlag, so the flag is cleared beforehand; a cancelled dialog leaves it
// empty and nothing is queried.
void TF_Kccx::btnFindClick()
{
    KeyFlag.clear();
    TF_Kccx_Cx dialog(this);
    dialog.exec();
    if (KeyFlag != QLatin1String("1"))
        return;
    // The values are copied into members because the dialog ends with this method, while the query
    // picks them up from the window.
    m_findSupplierText = dialog.edtGhs->text().trimmed();
    m_findSupplierSn = SelSupplierSn;
    // A blank quantity reads as 0, which is also a bound a user may type. The empty comparison is
    // what tells "no condition" from "compared with 0".
    m_findComparison = dialog.edtSl->text().trimmed().isEmpty() ? QString() : dialog.cbBj->currentText();
    m_findBound = dialog.edtSl->text().toDouble();
    // Without this the changed warehouse would start its own query, which clears KeyFlag at its
    // end, and the real query below would run without the find conditions.
    m_suppress = true;
    // The warehouse is matched by its text; when this box has no such entry, findText gives -1 and
    // nothing is selected.
    cbCk->setCurrentIndex(cbCk->findText(dialog.cbCk->currentText()));
    m_suppress = false;
    btnCxClick();
}

// Rebuilds the statement of the goods browser from the tree, the check box and the search text. It
// runs at every keystroke, which is affordable because the grid reads page by page.
void TF_Kccx::openGoods()
{
    // Read only on its tab, which opens it afresh: the opening's tree reload does not count
    // the catalogue for a tab not shown.
    if (PageControl1->currentIndex() != 2)
        return;
    // The goods of the chosen category and below (the root: all), disabled ones on request,
    // whose pinyin code, name, code or size contains the typed text.
    KeyedStatement st;
    st.columns = QStringLiteral("g.*, c.gc_name");
    // The left join keeps goods whose category no longer exists; they appear with an empty
    // category name.
    st.from = QStringLiteral("jxc_goods g left join jxc_goodsclass c on c.gc_sn = g.gc_sn");
    st.where = QStringLiteral("g.g_sn <> ?");
    // Parameters are bound by position, so each condition added below must append its values in
    // the same order as its question marks: first this one, then the category, then the search
    // text.
    st.params = {DiscountGoodsSn};
    st.id = QStringLiteral("g.id");
    // The goods code gives the order in which the pages follow each other, with the row's id named
    // beside it.
    st.key = QStringLiteral("g.g_sn");
    const QString category = tvSpLb->currentSn();
    if (!category.isEmpty()) {
        // A subcategory's code begins with the code of its parent, so a prefix match takes in the
        // whole branch: "01" finds goods in "01" as well as in "0102".
        st.where += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        st.params << LikeStartsWith(category);
    }
    if (!chkSpJy->isChecked())
        st.where += QStringLiteral(" and g.g_jy = 0");
    st.where += AnyColumnContains(
        {QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"), QStringLiteral("g.g_sn"), QStringLiteral("g.gg_name")},
        edtSpKey->text().trimmed(), st.params);
    // The label is emptied before the statement is set; done afterwards, it could wipe out a count
    // that has already arrived.
    lblSum3->setText(QStringLiteral("商品合计："));
    cxGrid3->setStatement(st);
}

// Gathers the filters of the first tab and gives the grid a new set of pages. Everything that
// changes this list ends here: the button, the boxes, the sorting, the category panel and the find
// dialog.
void TF_Kccx::btnCxClick()
{
    stock::CurrentStockFilter f;
    // With no entry selected there is no code to read, and "-1" is passed instead.
    f.warehouseSn = cbCk->currentIndex() < 0 ? QStringLiteral("-1") : ComboCode(cbCk);
    // The caption decides, not m_category alone: while the button shows the text for all
    // categories, a stored code is ignored.
    f.categorySn = edtLb->text() == AllCategories ? QString() : m_category;
    f.keyword = SafeSQLText(edtKey->text().trimmed());
    f.hideZero = chkZero->isChecked();
    f.showDisabled = chkJy->isChecked();
    // Same test as in fillStockWarehouses, so that the bound operator's limit also reaches the
    // query and not just the choice in the box.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn + QLatin1Char(',');
    f.sortField = m_sortField;
    f.descending = m_descending;
    // The find conditions stay in their members after a find, so the flag is needed to tell
    // whether this run should use them.
    if (KeyFlag == QLatin1String("1")) {
        f.bySupplier = !m_findSupplierText.isEmpty();
        f.supplierSn = m_findSupplierSn;
        f.comparison = m_findComparison;
        f.stockBound = m_findBound;
    }
    m_totalsFilter = stock::CurrentStockFilter();
    m_totalsFilter.warehouseSn = f.warehouseSn;
    m_totalsFilter.categorySn = f.categorySn;
    m_totalsFilter.keyword = f.keyword;
    m_totalsFilter.hideZero = f.hideZero;
    m_totalsFilter.showDisabled = f.showDisabled;
    lblSum->setText(QStringLiteral("合计："));
    // The grid takes over the pages and starts reading. The totals filter and the heading have to
    // be ready by now, as counting and summing follow from this call.
    cxGrid1->setPages(std::make_unique<stock::CurrentStockPages>(MainDb(), f));
    // Cleared after use, the flag makes the find conditions count for one query; the next change
    // of a box, a filter or the sorting runs without them.
    KeyFlag.clear();
}

// Runs when the grid reports its count. The number of goods comes from the grid, the sums from the
// separate totals query.
void TF_Kccx::showTotals()
{
    const stock::StockTotals t = stock::stockTotalsOf(cxGrid1->separateTotals());
    QString text = QStringLiteral("合计：") + QString::number(cxGrid1->visibleRowCount()) + QStringLiteral("    当前库存：")
                   + qtyText(t.qty);
    if (IsTrue(GoodsReceiptOn) || IsTrue(GoodsIssueOn))
        text += QStringLiteral("    帐面库存：") + qtyText(t.bookQty);
    text += QStringLiteral("    销售总数：") + qtyText(t.sold);
    // The value sums follow the same rights as their columns; otherwise the label would give away
    // what the grid hides.
    if (RightSeeSalePrice)
        text += QStringLiteral("    售价总值：") + moneyText(t.saleValue);
    if (RightSeeCost)
        text += QStringLiteral("    库存总值：") + moneyText(t.stockValue);
    lblSum->setText(text);
}

// Drops warehouse, category and search text and loads the list once. The two check boxes and the
// sorting stay as they are.
void TF_Kccx::btnAllClick()
{
    // Only the warehouse box would start a query here; with it held back, the call below is the
    // single one.
    m_suppress = true;
    cbCk->setCurrentIndex(cbCk->count() ? 0 : -1);
    edtLb->setText(AllCategories);
    m_category.clear();
    edtKey->clear();
    btnCxClick();
    m_suppress = false;
}

void TF_Kccx::btnMxClick()
{
    // The double click gets here without passing the button, so its disabled or hidden state does
    // not help; the checks have to stand in this method.
    const Row row = cxGrid1->current();
    if (row.columnCount() == 0)
        return;
    // A side door into the statistics: the right of its menu button, refused in its words.
    if (!WindowRegistry::hasWindow(QStringLiteral("Jxctj")) || !WindowRegistry::checkRight(QStringLiteral("Jxctj")))
        return;
    // The goods code is handed over through this shared variable, so it is set before the detail
    // window is fetched and shown.
    DetailGoodsKey = row.text(QStringLiteral("g_sn"));
    QWidget *w = WindowRegistry::instance(QStringLiteral("Jxctj"), this);
    if (!w)
        return;
    w->setWindowTitle(QStringLiteral("商品库存明细表(") + row.text(QStringLiteral("g_name"))
                      + QStringLiteral(")"));
    // A dialog blocks here until it is closed. Any other window is made application modal, which
    // blocks the input as well, but show returns at once.
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
    }
}

void TF_Kccx::btnPrinClick()
{
    // Nothing listed, nothing to print; the report file is not even looked for.
    if (cxGrid1->model()->rowCount() == 0)
        return;
    report::Report r;
    if (!r.loadFromFile(QStringLiteral("kccx.fr3"))) {
        r.checkLoaded(); // names the missing file
        return;
    }
    // The whole list, read at once for the report.
    ListKit::setCompanyVariables(r);
    // The grid may have loaded just some of its pages, so all() fetches the full list. With a long
    // list this takes time and memory.
    r.setDataset(report::kLinesDataset, ListKit::datasetOfRows(cxGrid1->model()->pages()->all()));
    r.setVariable(QStringLiteral("ckName"), cbCk->currentText());
    r.showPreview(this);
}

// Reads the stock of one warehouse at the end of the chosen day into m_history, which the second
// grid shows. Without a selected warehouse it leaves early, and an earlier result stays on screen.
void TF_Kccx::btnCx2Click()
{
    if (cbCk2->currentIndex() < 0)
        return;
    stock::HistoryFilter f;
    f.warehouseSn = ComboCode(cbCk2);
    // The day goes to the query as text in year-month-day order, independent of the regional
    // settings.
    f.day = dateJz->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.categorySn = edtLb2->text() == AllCategories ? QString() : m_category2;
    f.keyword = SafeSQLText(edtKey2->text().trimmed());
    Params params;
    const QString sql = stock::historyStockSql(MainDb(), f, CurAdminName, params);
    m_history->setSQL(sql, params);
    m_history->open();
    lblSum2->setText(QStringLiteral("品种合计:") + QString::number(m_history->recordCount())
                     + QStringLiteral("    记录数：") + QString::number(m_history->recordCount()));
}

void TF_Kccx::openCategoryPanel(QPushButton *box)
{
    // btnLbOKClick needs to know later which tab asked, as one panel serves both.
    m_categoryBox = box;
    // The tree is loaded at the first use after the window was opened; an opening where no
    // category is chosen costs no query.
    if (m_treesStale.first) {
        tvLb->reload();
        m_treesStale.first = false;
    }
    // The button's lower left corner, converted to the dialog's coordinates: a button 24 high at
    // (200, 60) puts the panel at (200, 84).
    const QPoint at = box->mapTo(this, QPoint(0, box->height()));
    pnlLb->move(at);
    // The panel has to be lifted above the tabs, its siblings in the same dialog.
    pnlLb->raise();
    pnlLb->show();
    tvLb->setFocus();
}

// The root "所有类别" has an empty code: choosing it drops the category condition.
void TF_Kccx::btnLbOKClick()
{
    pnlLb->hide();
    // No button has opened the panel yet, so there is no tab to give the choice to.
    if (!m_categoryBox)
        return;
    // An unnamed choice gets the text for all categories, so the caption test in the queries
    // treats it as no condition.
    const QString name = tvLb->currentName().isEmpty() ? AllCategories : tvLb->currentName();
    m_categoryBox->setText(name);
    if (m_categoryBox == edtLb) {
        // The code must be stored before the query runs, because the query reads it from the
        // member.
        m_category = tvLb->currentSn();
        btnCxClick();
    } else {
        m_category2 = tvLb->currentSn();
        btnCx2Click();
    }
}

// Copies the field from the row's data and not from the cell, so it does not depend on which
// column is focused. Without a focused row the clipboard keeps what it had.
void TF_Kccx::copyField(const QString &field)
{
    const Row row = cxGrid1->current();
    if (row.columnCount() > 0)
        QApplication::clipboard()->setText(row.text(field));
}

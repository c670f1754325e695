// The opening-stock window and its dialogs.
#include "stock/TF_Qcjz.h"

#include "frame/Combos.h"
#include "frame/NumberEdit.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListWindow.h"
#include "masterdata/CategoryTree.h"
#include "masterdata/GoodsList.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "stock/DialogButtons.h"
#include "stock/OpeningEntries.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

using stock::buttonRow;
using stock::keyButton;

// Keeps the opening stock of one warehouse at a time: an upper grid lists the goods already
// entered and two lower grids list goods to choose from. The window reads both lists through
// shared queries, and openLists reloads them when the warehouse changes or a dialog has saved
// something. Adding, changing, batch adding and deleting run in modal dialogs that call the stock
// functions and report back by their exec result or a counter. While showEvent fills the controls,
// m_loading keeps their signals from loading and filtering too early.
const QString CostNote = QStringLiteral("说明：成本价格在计算毛利时会用到，建议您正确填写！");

// A typed quantity: a finite number that fits the stock columns, else nothing.
std::optional<double> typedQuantity(const QLineEdit *edit)
{
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e15)
        return std::nullopt;
    return v;
}

// Runs a database step and turns a DatabaseError into a message. False means the user has already
// been told, so callers just stop; other exceptions pass through.
bool guarded(const std::function<void()> &run)
{
    try {
        run();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    return true;
}

} // namespace

TF_Qcjz::TF_Qcjz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Qcjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    // Both queries come from the data module, so this window closes them in its destructor but
    // does not delete them.
    m_entries = F_DataModule->query(QStringLiteral("Q_Qcjz"));
    m_goods = F_DataModule->query(QStringLiteral("Q_QcjzSp"));

    auto *upper = new QGroupBox(QStringLiteral("库存商品"), this);
    kcGrid = new ListGrid(m_entries, upper);
    kcGrid->setMultiSelect(true);
    kcGrid->setRowColour([](const Row &r) { return r.yes(QStringLiteral("busy")) ? QColor(Qt::darkGreen) : QColor(); });
    auto *upperLay = new QVBoxLayout(upper);
    upperLay->addWidget(kcGrid, 1);
    upperLay->addWidget(new QLabel(QStringLiteral("文字为绿色的商品，表示已经发生过业务。"), upper));
    kcMenu = new QMenu(this);
    kcMenu->addAction(QStringLiteral("修改数量或成本价(&W)"), this, &TF_Qcjz::btnModiClick);
    kcMenu->addAction(QStringLiteral("显示该类别商品(&X)"), this, [this] {
        if (m_entries->isEmpty() || m_entries->currentIndex() < 0)
            return;
        // The category is copied into the filter, so the list stays on it when the current row
        // moves afterwards.
        const QString category = m_entries->current().text(QStringLiteral("gc_sn"));
        kcGrid->setFilter([category](const Row &r) { return r.text(QStringLiteral("gc_sn")) == category; });
    });
    kcMenu->addAction(QStringLiteral("显示所有商品(&Z)"), this, [this] { kcGrid->clearFilter(); });
    kcMenu->addAction(QStringLiteral("删除所选商品(&Y)"), this, &TF_Qcjz::btnDeleClick);
    connect(kcGrid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { kcMenu->exec(at); });
    connect(kcGrid, &ListGrid::rowDoubleClicked, this, &TF_Qcjz::btnModiClick);

    comCkxx = new QComboBox(this);
    edtKey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(edtKey);
    btnCx = keyButton(this, QStringLiteral("商品查询(F4)"), QKeySequence(Qt::Key_F4));
    btnModi = keyButton(this, QStringLiteral("修改数量或成本价(F3)"), QKeySequence(Qt::Key_F3));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("选择仓库："), this));
    side->addWidget(comCkxx);
    side->addWidget(new QLabel(QStringLiteral("商品相关信息："), this));
    side->addWidget(edtKey);
    side->addWidget(btnCx);
    side->addWidget(btnModi);
    side->addStretch();
    side->addWidget(btnExit);

    auto *lower = new QGroupBox(QStringLiteral("未建账商品信息"), this);
    tabSp = new QTabWidget(lower);
    // spGrid and flGrid show the same query, so the actions can read the current goods from
    // m_goods whichever tab is open; only the filters of the two grids differ.
    spGrid = new ListGrid(m_goods, tabSp);
    tabSp->addTab(spGrid, QStringLiteral("商品信息清单"));
    auto *byClass = new QSplitter(tabSp);
    tree = new CategoryTree(byClass);
    tree->setPopupEnabled(false);
    flGrid = new ListGrid(m_goods, byClass);
    byClass->addWidget(tree);
    byClass->addWidget(flGrid);
    byClass->setStretchFactor(1, 1);
    tabSp->addTab(byClass, QStringLiteral("商品分类表"));
    edtSp = new QLineEdit(lower);
    ListKit::refuseTypedCharacters(edtSp);
    btnAdd = keyButton(this, QStringLiteral("增加到仓库(F2)"), QKeySequence(Qt::Key_F2));
    btnPl = new QPushButton(QStringLiteral("批量建账"), lower);
    auto *lowerBar = new QHBoxLayout;
    lowerBar->addWidget(new QLabel(QStringLiteral("商品编号或名称："), lower));
    lowerBar->addWidget(edtSp, 1);
    lowerBar->addWidget(btnAdd);
    lowerBar->addWidget(btnPl);
    auto *lowerLay = new QVBoxLayout(lower);
    lowerLay->addLayout(lowerBar);
    lowerLay->addWidget(tabSp, 1);
    for (ListGrid *g : {spGrid, flGrid}) {
        g->setRowColour([](const Row &r) { return r.yes(QStringLiteral("entered")) ? QColor(Qt::red) : QColor(); });
        connect(g, &ListGrid::rowDoubleClicked, this, &TF_Qcjz::btnAddClick);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(upper, 1);
    top->addLayout(side);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addWidget(lower, 1);
    resize(1000, 700);

    connect(comCkxx, &QComboBox::currentIndexChanged, this, &TF_Qcjz::comCkxxChange);
    connect(btnCx, &QPushButton::clicked, this, &TF_Qcjz::btnCxClick);
    connect(edtKey, &QLineEdit::returnPressed, this, &TF_Qcjz::btnCxClick);
    connect(btnModi, &QPushButton::clicked, this, &TF_Qcjz::btnModiClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Qcjz::btnAddClick);
    connect(btnPl, &QPushButton::clicked, this, &TF_Qcjz::btnPlClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtSp, &QLineEdit::textChanged, this, &TF_Qcjz::filterLower);
    connect(tabSp, &QTabWidget::currentChanged, this, &TF_Qcjz::filterLower);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TF_Qcjz::filterLower);
}

TF_Qcjz::~TF_Qcjz()
{
    m_entries->close();
    m_goods->close();
}

QString TF_Qcjz::warehouseSn() const { return GetComboCode(comCkxx, comCkxx->currentIndex()); }

// Fills the window when it is shown: warehouses first, because both list queries need a warehouse
// code, then the lists, and last the filter.
void TF_Qcjz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // setCurrentIndex and the tree calls below can emit signals bound to comCkxxChange and
    // filterLower; the flag holds them off until everything is in place.
    m_loading = true;
    FillWarehouseCombo(comCkxx, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), QString(), {}, QString());
    comCkxx->setCurrentIndex(comCkxx->count() ? 0 : -1);
    if (comCkxx->count() == 0) {
        // Cleared on this early way out too, or later warehouse changes and filtering would stay
        // ignored.
        m_loading = false;
        Messages::info(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
        // Closing waits until the show event has returned to the event loop. The warehouse window,
        // if registered, then opens over the parent, as this one has been rejected by then.
        QTimer::singleShot(0, this, [this] {
            reject();
            if (WindowRegistry::hasWindow(QStringLiteral("Ckgl")))
                WindowRegistry::showModal(QStringLiteral("Ckgl"), parentWidget());
        });
        return;
    }
    tree->reload();
    tabSp->setCurrentIndex(0);
    openLists();
    kcGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("gc_name"), QStringLiteral("类别")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), QtyDecimals},
                        {QStringLiteral("kc_cbj"), QStringLiteral("成本价"), AmountDecimals}});
    kcGrid->setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("库存合计："); });
    kcGrid->setFooter(QStringLiteral("g_name"),
                      [](const ListGrid &g) { return QStringLiteral("合计：") + QString::number(g.visibleRowCount()); });
    for (ListGrid *g : {spGrid, flGrid}) {
        g->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                       {QStringLiteral("gc_name"), QStringLiteral("类别")},
                       {QStringLiteral("dw_name"), QStringLiteral("单位")},
                       {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                       {QStringLiteral("color_name"), QStringLiteral("颜色")},
                       {QStringLiteral("g_jj"), QStringLiteral("预设进价"), AmountDecimals}});
        g->setFooter(QStringLiteral("g_sn"), [](const ListGrid &grid) {
            return QStringLiteral("商品合计：") + QString::number(grid.visibleRowCount());
        });
    }
    tree->selectSecond();
    m_loading = false;
    // The flag must be down first, as filterLower returns at once while it is set; this call
    // applies the key and the branch chosen by selectSecond.
    filterLower();
}

// Reads both lists again for the chosen warehouse and puts each current row back by position, not
// by goods. Callers that want a certain goods locate it afterwards.
void TF_Qcjz::openLists()
{
    const int entryRow = m_entries->currentIndex();
    const int goodsRow = m_goods->currentIndex();
    Params params;
    m_entries->setSQL(stock::openingEntriesSql(warehouseSn(), params), params);
    Params goodsParams;
    m_goods->setSQL(stock::openingGoodsSql(warehouseSn(), goodsParams), goodsParams);
    guarded([this] {
        m_entries->open();
        m_goods->open();
    });
    // The list can be shorter after a deletion: with position 9 kept and 8 records left, nothing
    // is set. A negative position, meaning no current row, is skipped too.
    if (entryRow >= 0 && entryRow < m_entries->recordCount())
        m_entries->setCurrentIndex(entryRow);
    if (goodsRow >= 0 && goodsRow < m_goods->recordCount())
        m_goods->setCurrentIndex(goodsRow);
}

void TF_Qcjz::comCkxxChange()
{
    if (!m_loading)
        openLists();
}

ListGrid *TF_Qcjz::lowerGrid() const { return tabSp->currentIndex() == 0 ? spGrid : flGrid; }

// Applies the typed key to both lower grids and, for the category grid, the tree branch as well.
// Both are refreshed whichever tab is open, so switching tabs shows the same search.
void TF_Qcjz::filterLower()
{
    if (m_loading)
        return;
    const QString key = edtSp->text().trimmed().toUpper();
    const auto contains = ListKit::fieldsContain(stock::openingSearchFields(), key);
    // An empty key installs an empty predicate instead of one that searches for nothing.
    spGrid->setFilter(key.isEmpty() ? RowFilterModel::Predicate{} : contains);
    const QString branch = tree->currentSn();
    flGrid->setFilter([contains, branch, key](const Row &r) {
        // A row must be in the branch and also match the key if there is one: with the key "12", a
        // goods of another branch stays hidden even when it contains 12.
        return goods::inBranch(r.text(QStringLiteral("gc_sn")), branch) && (key.isEmpty() || contains(r));
    });
}

// Filters the upper grid over the rows already loaded, without another database read; an empty key
// brings all entries back.
void TF_Qcjz::btnCxClick()
{
    const QString key = edtKey->text().trimmed().toUpper();
    if (key.isEmpty())
        kcGrid->clearFilter();
    else
        kcGrid->setFilter(ListKit::fieldsContain(
            {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"), QStringLiteral("gc_name")},
            key));
}

// Adds the current goods to the warehouse after refusing one already entered. Serves the button
// and a double click in either lower grid.
void TF_Qcjz::btnAddClick()
{
    ListGrid *grid = lowerGrid();
    // The shared current row may exist while the open tab's filter hides everything, so the
    // visible grid is tested too.
    if (grid->visibleRowCount() == 0 || m_goods->currentIndex() < 0)
        return;
    const Row goods = m_goods->current();
    if (goods.yes(QStringLiteral("entered"))) {
        Messages::info(QStringLiteral("当前仓库中已存在该商品，不能重复建账！"));
        return;
    }
    TF_Qcjz_Add dialog(QStringLiteral("1"), this);
    // The quantity is left empty to be typed, while the cost starts at the goods' preset purchase
    // price g_jj.
    dialog.setGoods(goods.text(QStringLiteral("g_sn")), goods.text(QStringLiteral("g_name")),
                    goods.text(QStringLiteral("dw_name")), warehouseSn(), comCkxx->currentText(), QString(),
                    goods.num(QStringLiteral("g_jj")));
    if (dialog.exec() == QDialog::Accepted) {
        // openLists restores the old position only, so the new entry is sought by its number
        // afterwards.
        openLists();
        kcGrid->locate(QStringLiteral("g_sn"), goods.text(QStringLiteral("g_sn")));
    }
}

// Changes quantity or cost of the current entry; a busy one is refused, as business has been done
// on it. Button, menu and double click all arrive here.
void TF_Qcjz::btnModiClick()
{
    if (kcGrid->visibleRowCount() == 0 || m_entries->currentIndex() < 0)
        return;
    const Row entry = m_entries->current();
    if (entry.yes(QStringLiteral("busy"))) {
        Messages::info(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
        return;
    }
    TF_Qcjz_Add dialog(QStringLiteral("2"), this);
    dialog.setGoods(entry.text(QStringLiteral("g_sn")), entry.text(QStringLiteral("g_name")),
                    entry.text(QStringLiteral("dw_name")), warehouseSn(), comCkxx->currentText(),
                    entry.text(QStringLiteral("kc_sl")), entry.num(QStringLiteral("kc_cbj")));
    if (dialog.exec() == QDialog::Accepted) {
        openLists();
        kcGrid->locate(QStringLiteral("g_sn"), entry.text(QStringLiteral("g_sn")));
    }
}

// The current goods only tells the dialog which category to offer; the batch itself ranges over
// that category or all goods.
void TF_Qcjz::btnPlClick()
{
    ListGrid *grid = lowerGrid();
    if (grid->visibleRowCount() == 0 || m_goods->currentIndex() < 0)
        return;
    TF_Qcjz_Pl dialog(m_goods->current().text(QStringLiteral("g_sn")), warehouseSn(), comCkxx->currentText(), this);
    if (dialog.exec() == QDialog::Accepted && dialog.added() > 0)
        openLists();
}

void TF_Qcjz::btnDeleClick()
{
    if (kcGrid->visibleRowCount() == 0)
        return;
    // The numbers of all selected rows are passed on, busy ones included, because no busy check is
    // made on this side.
    QStringList goods;
    for (const Row &r : kcGrid->selectedRows())
        goods << r.text(QStringLiteral("g_sn"));
    TF_Qcjz_Dele dialog(goods, warehouseSn(), this);
    // The exec result is not used: the dialog's own buttons close it only by reject, so deleted()
    // carries the outcome.
    dialog.exec();
    if (dialog.deleted() > 0 || !goods.isEmpty())
        openLists();
}

// Builds the dialog for one goods; btnFlag decides at saving whether an entry is added or changed.
// setGoods must be called before exec, as it supplies the numbers that saveValue sends.
TF_Qcjz_Add::TF_Qcjz_Add(const QString &btnFlag, QWidget *parent) : QDialog(parent), m_flag(btnFlag)
{
    setObjectName(QStringLiteral("F_Qcjz_Add"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    edtSl = new QLineEdit(this);
    ListKit::limitTyping(edtSl, 9);
    edtCbj = new CurrencyEdit(this);
    edtCbj->setDecimalPlaces(AmountDecimals);
    edtCbj->setDisplayFormat(MoneyFormat(AmountDecimals));
    ListKit::limitTyping(edtCbj, 9);
    auto *box = new QGroupBox(QStringLiteral("商品情况"), this);
    lblSn = new QLabel(box);
    lblName = new QLabel(box);
    lblDw = new QLabel(box);
    lblCk = new QLabel(box);
    auto *info = new QFormLayout(box);
    info->addRow(QStringLiteral("商品编号："), lblSn);
    info->addRow(QStringLiteral("商品名称："), lblName);
    info->addRow(QStringLiteral("单        位："), lblDw);
    info->addRow(QStringLiteral("存入仓库："), lblCk);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("期初数量："), edtSl);
    auto *cost = new QHBoxLayout;
    cost->addWidget(edtCbj);
    cost->addWidget(new QLabel(QStringLiteral("(元)"), this));
    form->addRow(QStringLiteral("成本价："), cost);
    btnOK = keyButton(this, QStringLiteral("确定(F5)"), QKeySequence(Qt::Key_F5));
    btnExit = new QPushButton(QStringLiteral("取消(Esc)"), this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(CostNote, this));
    lay->addLayout(form);
    lay->addWidget(box);
    lay->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Add::saveValue);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the goods and keeps the codes that saveValue needs; name and unit are for display only.
// qty is text so that an add can begin with an empty field rather than 0.
void TF_Qcjz_Add::setGoods(const QString &goodsSn, const QString &name, const QString &unit,
                           const QString &warehouseSn, const QString &warehouseName, const QString &qty, double cost)
{
    m_goodsSn = goodsSn;
    m_warehouseSn = warehouseSn;
    m_warehouseName = warehouseName;
    lblSn->setText(goodsSn);
    lblName->setText(name);
    lblDw->setText(unit);
    lblCk->setText(warehouseName);
    edtSl->setText(qty);
    edtCbj->setValue(cost);
    edtSl->setFocus();
}

// Checks both figures, then adds or changes the entry. Any failure leaves the dialog open with the
// typed values; accept comes only after success, which is the caller's sign to reload.
void TF_Qcjz_Add::saveValue()
{
    const auto qty = typedQuantity(edtSl);
    if (!qty) {
        Messages::info(QStringLiteral("期初数量必须是数字！"));
        edtSl->setFocus();
        return;
    }
    const double cost = edtCbj->value();
    if (!std::isfinite(cost) || std::fabs(cost) >= 1e15) {
        Messages::info(QStringLiteral("成本价必须是数字！"));
        return;
    }
    // Filled by the stock function: empty means done, other text is the reason to show. A database
    // error is a separate path and is reported by guarded.
    QString refusal;
    if (!guarded([&] {
            // "1" adds; every other flag changes. Only adding needs the warehouse name.
            refusal = m_flag == QLatin1String("1")
                          ? stock::addOpeningEntry(MainDb(), m_goodsSn, m_warehouseSn, m_warehouseName, *qty, cost)
                          : stock::changeOpeningEntry(MainDb(), m_goodsSn, m_warehouseSn, *qty, cost);
        }))
        return;
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    accept();
}

TF_Qcjz_Pl::TF_Qcjz_Pl(const QString &goodsSn, const QString &warehouseSn, const QString &warehouseName,
                       QWidget *parent)
    : QDialog(parent), m_warehouseSn(warehouseSn), m_warehouseName(warehouseName)
{
    setObjectName(QStringLiteral("F_Qcjz_Pl"));
    setWindowTitle(QStringLiteral("批量建账"));
    // The left join keeps the goods' row when its class has no record, so the code is still found
    // though the name is not.
    const auto category = MainDb().one(QStringLiteral("select g.gc_sn, c.gc_name from jxc_goods g left join "
                                                      "jxc_goodsclass c on c.gc_sn = g.gc_sn where g.g_sn = ? limit 1"),
                                       {goodsSn});
    m_categorySn = category ? category->text(QStringLiteral("gc_sn")) : QString();
    cbFw = new QComboBox(this);
    cbFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    edtSl = new QLineEdit(QStringLiteral("1"), this);
    ListKit::limitTyping(edtSl, 9);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("当前类别："), new QLabel(category ? category->text(QStringLiteral("gc_name")) : QString(), this));
    form->addRow(QStringLiteral("存入仓库："), new QLabel(warehouseName, this));
    form->addRow(QStringLiteral("建账范围："), cbFw);
    auto *qty = new QHBoxLayout;
    qty->addWidget(edtSl);
    qty->addWidget(new QLabel(QStringLiteral("成本价=预设进价"), this));
    form->addRow(QStringLiteral("期初数量："), qty);
    btnOK = keyButton(this, QStringLiteral("确定(F5)"), QKeySequence(Qt::Key_F5));
    btnExit = new QPushButton(QStringLiteral("取消(Esc)"), this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(new QLabel(QStringLiteral("批量建账时间较长，请耐心等待！"), this));
    lay->addWidget(new QLabel(CostNote, this));
    lay->addLayout(buttonRow({btnOK, btnExit}));
    connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Pl::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Adds entries for the chosen range with one common quantity. m_added is set only when the whole
// call returns, so a database error leaves the earlier count.
void TF_Qcjz_Pl::btnOKClick()
{
    const auto qty = typedQuantity(edtSl);
    if (!qty) {
        Messages::info(QStringLiteral("期初数量必须是数字！"));
        return;
    }
    // Index 0 is the current category, index 1 all goods, which is passed on as an empty category.
    const QString category = cbFw->currentIndex() == 0 ? m_categorySn : QString();
    QProgressDialog box(QStringLiteral("批量建账时间较长，请耐心等待！"), QString(), 0, 100, this);
    // The run offers no cancel button and blocks the window; the box appears only when the work is
    // expected to last longer than 500 ms.
    box.setWindowModality(Qt::WindowModal);
    box.setMinimumDuration(500);
    box.setCancelButton(nullptr);
    if (!guarded([&] {
            m_added = stock::addOpeningEntries(MainDb(), category, m_warehouseSn, m_warehouseName, *qty,
                                               [&box](int done, int total) {
                                                   // The total is known only once the work reports it,
                                                   // so the maximum is set before each value: 30 of 200
                                                   // shows 15 percent.
                                                   box.setMaximum(total);
                                                   box.setValue(done);
                                               });
        }))
        return;
    accept();
}

TF_Qcjz_Dele::TF_Qcjz_Dele(const QStringList &goodsSns, const QString &warehouseSn, QWidget *parent)
    : QDialog(parent), m_goods(goodsSns), m_warehouseSn(warehouseSn)
{
    setObjectName(QStringLiteral("F_Qcjz_Dele"));
    setWindowTitle(QStringLiteral("批量删除期初建账商品"));
    auto *box = new QGroupBox(QStringLiteral("确认信息"), this);
    auto *boxLay = new QVBoxLayout(box);
    boxLay->addWidget(new QLabel(QStringLiteral("选择商品个数：") + QString::number(goodsSns.size()), box));
    boxLay->addWidget(new QLabel(QStringLiteral("已经发生业务的商品不会删除，"), box));
    boxLay->addWidget(new QLabel(QStringLiteral("请确认无误后点击“确认删除”按钮。"), box));
    memResult = new QTextEdit(this);
    memResult->setReadOnly(true);
    btnOK = keyButton(this, QStringLiteral("确认删除(F5)"), QKeySequence(Qt::Key_F5));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(box);
    lay->addWidget(new QLabel(QStringLiteral("删除结果提示"), this));
    lay->addWidget(memResult, 1);
    lay->addLayout(buttonRow({btnOK, btnExit}));
    resize(520, 380);
    connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Dele::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Deletes after a question and lists the refusals. The dialog stays open so that they can be read,
// and the button may be pressed again.
void TF_Qcjz_Dele::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("您确定要删除选中期初建账商品信息吗！")))
        return;
    memResult->clear();
    stock::OpeningDeletion result;
    if (!guarded([&] { result = stock::deleteOpeningEntries(MainDb(), m_goods, m_warehouseSn); }))
        return;
    for (const QString &line : result.refusals)
        memResult->append(line);
    // Added up because the button can be used more than once: 3 deleted, then 0, still leaves 3
    // for the caller, while the message gives the latest run.
    m_deleted += result.deleted;
    Messages::info(QStringLiteral("成功删除：") + QString::number(result.deleted) + QStringLiteral("  个商品信息。"));
}

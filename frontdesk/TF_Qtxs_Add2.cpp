// Goods picker of the front-desk checkout.
#include "frontdesk/TF_Qtxs_Add2.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frontdesk/CounterSale.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both lists share these columns. The third value of a column, where given, is its number of
// decimals. The g_sn and kc_sl fields are also what btnSeleClick and AutoSelect read from the
// selected row.
QVector<QueryModel::Column> goodsColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals},
            {QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

} // namespace

// Builds the left side with the two goods lists and the right side with the chosen lines. The
// signals that lead to fillLists are connected last: adding the first tab already emits
// currentChanged, which would otherwise query goods during construction. The goods are first read
// in FormActivate.
TF_Qtxs_Add2::TF_Qtxs_Add2(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("添加商品(商品销售)"));
    resize(1100, 640);
    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    tkey = new QLineEdit(left);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    auto *btnSele = new QPushButton(QStringLiteral("加入所选商品"), left);
    // As an auto-default button it could also be clicked by Enter in the search box, on top of the
    // add that tkeyEnter already does.
    btnSele->setAutoDefault(false);
    connect(btnSele, &QPushButton::clicked, this, &TF_Qtxs_Add2::btnSeleClick);
    chkKh = new QCheckBox(QStringLiteral("只显示当前客户的商品信息"), left);
    cxPage = new QTabWidget(left);
    m_list1 = new GoodsList(cxPage);
    auto *page2 = new QSplitter(cxPage);
    tree = new QTreeWidget(page2);
    tree->setHeaderHidden(true);
    m_list2 = new GoodsList(page2);
    page2->addWidget(tree);
    page2->addWidget(m_list2);
    page2->setStretchFactor(1, 3);
    cxPage->addTab(m_list1, QStringLiteral("商品清单"));
    cxPage->addTab(page2, QStringLiteral("商品列表"));
    for (GoodsList *g : {m_list1, m_list2}) {
        g->model()->setColumns(goodsColumns());
        // The search also covers g_jm and g_sptm, which are not among the shown columns, so a row
        // can match on text the operator does not see.
        g->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("gg_name"), QStringLiteral("g_sptm"),
                                     QStringLiteral("color_name")});
        g->setFooterPrefix(QStringLiteral("记录数："));
        // A sort by a column header reads the list again in that column's order; a third
        // click, in the list's own order.
        g->setOwnOrderOnThirdClick(true);
        // The sort is kept per list, index 0 for the full list and 1 for the category list. A
        // clicked header belongs to the visible list, so fillLists reads again exactly the list
        // that was clicked.
        connect(g, &GoodsList::sortRequested, this, [this, g](const QString &field, bool descending) {
            m_sorts[g == m_list1 ? 0 : 1] = {field, descending};
            fillLists();
        });
        // The parameter decides whether a double click adds one unit directly or opens the line
        // dialog.
        connect(g, &GoodsList::rowDoubleClicked, this, [this] {
            if (IsTrue(DoubleClickSelect))
                AutoSelect();
            else
                btnSeleClick();
        });
    }
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询："), left));
    search->addWidget(tkey, 1);
    search->addWidget(btnSele);
    auto *ll = new QVBoxLayout(left);
    ll->addWidget(new QLabel(QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品"), left));
    ll->addLayout(search);
    ll->addWidget(cxPage, 1);
    ll->addWidget(chkKh);

    auto *right = new QGroupBox(QStringLiteral("所选商品"), this);
    // This is the named query shared through the data module. TF_Qtxs_Sele refreshes it after
    // adding a line and TF_Qtxs_Modi reads its current row, so the grid and those dialogs work on
    // the same rows.
    m_chosen = new ListGrid(F_DataModule->query(QStringLiteral("Q_Tempspxf")), right);
    m_chosen->setColumns({{QStringLiteral("g_name"), QStringLiteral("商品名称")},
                          {QStringLiteral("dw_name"), QStringLiteral("单位")},
                          {QStringLiteral("ts_dj"), QStringLiteral("单价"), AmountDecimals},
                          {QStringLiteral("ts_dzl"), QStringLiteral("折扣率")},
                          {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
                          {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 2}});
    // Makes a footer function that totals one field over the visible rows; 2.50 and 1.25 at two
    // decimals give "3.75". Field and decimals are captured by value because the returned function
    // outlives this call.
    auto sum = [](const QString &field, int decimals) {
        return [field, decimals](const ListGrid &g) {
            double total = 0;
            for (const Row &r : g.visibleRows())
                total += r.num(field);
            return QString::number(total, 'f', decimals);
        };
    };
    m_chosen->setFooter(QStringLiteral("ts_sl"), sum(QStringLiteral("ts_sl"), QtyDecimals));
    m_chosen->setFooter(QStringLiteral("ts_zje"), sum(QStringLiteral("ts_zje"), 2));
    connect(m_chosen, &ListGrid::rowDoubleClicked, this, &TF_Qtxs_Add2::btnModiClick);
    auto *rb = new QHBoxLayout;
    rb->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    rb->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    rb->addWidget(makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); }));
    rb->addWidget(makeButton(QStringLiteral("删除(Del)"), [this] { btnDeleClick(); }));
    auto *rl = new QVBoxLayout(right);
    rl->addWidget(m_chosen, 1);
    rl->addLayout(rb);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    connect(tkey, &QLineEdit::textChanged, this, &TF_Qtxs_Add2::tkeyChange);
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Qtxs_Add2::tkeyEnter);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Qtxs_Add2::fillLists);
    connect(tree, &QTreeWidget::currentItemChanged, this, &TF_Qtxs_Add2::fillLists);
    // The clicked signal comes only from the operator, so the setChecked(false) in FormActivate
    // does not start an extra read.
    connect(chkKh, &QCheckBox::clicked, this, &TF_Qtxs_Add2::fillLists);
    bindKey(Qt::Key_Delete, [this] { btnDeleClick(); });
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

// Brings the dialog to its starting state at each showing: category tree, empty search, first
// page, then one read of the goods and the opening of the chosen lines.
void TF_Qtxs_Add2::FormActivate()
{
    applyFontSize();
    m_closing = false;
    {
        // Clearing the tree and setting its current item would each emit currentItemChanged and
        // run fillLists while the tree is still being built.
        const QSignalBlocker blockTree(tree);
        tree->clear();
        QHash<QString, QTreeWidgetItem *> byKey;
        const Rows classes = MainDb().query(QStringLiteral(
            "select gc_key, gc_pid, gc_sn, gc_name from jxc_goodsclass where gc_pid <> 0 order by gc_sn, gc_key"));
        for (const Row &c : classes) {
            // A parent is found only if its row came earlier in the gc_sn order. Classes with
            // gc_pid 0 are not read, so their children become top-level items: if class 1 has
            // gc_pid 0, class 5 under it stands at the top, and class 9 under 5 hangs below 5.
            QTreeWidgetItem *parentItem = byKey.value(c.text(QStringLiteral("gc_pid")));
            auto *item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
            item->setText(0, c.text(QStringLiteral("gc_name")));
            // The class code travels with the item; fillLists takes it from here as the category
            // filter.
            item->setData(0, Qt::UserRole, c.text(QStringLiteral("gc_sn")));
            byKey.insert(c.text(QStringLiteral("gc_key")), item);
        }
        tree->expandAll();
        // The first leaf in tree order.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->childCount() == 0) {
                // The category page thus has a category selected when it is first opened. With no
                // classes at all there is no current item, a case fillLists handles.
                tree->setCurrentItem(*it);
                break;
            }
    }
    {
        // Without the blockers, clearing the text and switching the page would already filter and
        // read the lists, with the customer box still in its previous state. The single fillLists
        // below does both with the final state.
        const QSignalBlocker blockKey(tkey);
        const QSignalBlocker blockPage(cxPage);
        tkey->clear();
        cxPage->setCurrentIndex(0);
        chkKh->setChecked(false);
    }
    fillLists();
    SharedQuery *chosen = m_chosen->query();
    // The query is set and opened at every showing because done closes it.
    chosen->setSQL(counter::pickedSql(), counter::pickedParams());
    chosen->open();
    tkey->setFocus();
}

// Reading, filtering and adding all go through this choice, so they act on the list the operator
// sees.
GoodsList *TF_Qtxs_Add2::activeList() const { return cxPage->currentIndex() == 0 ? m_list1 : m_list2; }

// Reads the visible list only. The other one is read when its page is opened, since the page
// change leads here too. Warehouse and member come from the session values FormFlag and EditFlag,
// which must be set before the dialog is shown.
void TF_Qtxs_Add2::fillLists()
{
    counter::GoodsFilter f{.warehouseSn = FormFlag,
                           .onlyCustomerGoods = !m_returnPicker && chkKh->isChecked(),
                           .memberSn = EditFlag,
                           .returnPicker = m_returnPicker};
    if (cxPage->currentIndex() == 1) {
        const QTreeWidgetItem *item = tree->currentItem();
        // A category must be chosen; none shows nothing.
        f.categorySn = item ? item->data(0, Qt::UserRole).toString() : QStringLiteral("-");
    }
    // Each page keeps its own sort, so sorting one list leaves the order of the other unchanged.
    const Sort &sort = m_sorts[cxPage->currentIndex() == 0 ? 0 : 1];
    f.sortField = sort.field;
    f.descending = sort.descending;
    const counter::Statement st = counter::goodsListStatement(f);
    activeList()->model()->setQuery(st.sql, st.params);
    // The list just read may still hold the filter from when its page was last open, so the
    // current search text is applied again.
    tkeyChange();
}

// Only the visible list gets the text; the other one receives it through fillLists when its page
// is opened. Surrounding blanks are ignored.
void TF_Qtxs_Add2::tkeyChange() { activeList()->model()->setFilter(tkey->text().trimmed()); }

void TF_Qtxs_Add2::tkeyEnter()
{
    // A scanner types the barcode and Enter: the goods it names (the only one listed, or the
    // one with exactly that barcode) goes to its line dialog at once, as the add button sends
    // it; the box is then ready for the next code.
    const QString key = tkey->text().trimmed();
    if (key.isEmpty())
        return;
    GoodsList *list = activeList();
    // None, or two goods share the code: the operator chooses.
    const int take = list->model()->soleMatch(QStringLiteral("g_sptm"), key);
    // A negative result leaves the text and the filtered list as they are, ready for a choice by
    // hand.
    if (take < 0)
        return;
    // btnSeleClick works on the list's current row, so the match must be selected first.
    list->selectRow(take);
    btnSeleClick();
    tkey->setFocus();
    // With the old code selected, the next scan replaces it instead of being appended to it.
    tkey->selectAll();
}

// Opens the line dialog for the selected goods; with no current row nothing happens. The goods are
// handed over in session values that the dialog reads in its FormActivate, so they must be set
// before exec.
void TF_Qtxs_Add2::btnSeleClick()
{
    const auto goods = activeList()->current();
    if (!goods)
        return;
    CallerFlag = QStringLiteral("qtxs_add2");
    SeleSn = goods->text(QStringLiteral("g_sn"));
    // ModeFlag carries the stock as text. The dialog shows it and converts it to the number it
    // keeps as the stock.
    ModeFlag = goods->text(QStringLiteral("kc_sl"));
    {
        TF_Qtxs_Sele dialog(this);
        dialog.setReturnLine(m_returnPicker);
        dialog.exec();
    }
    // The values served this one call; clearing them keeps a later dialog from picking up the old
    // goods or caller.
    CallerFlag.clear();
    SeleSn.clear();
    m_chosen->query()->refresh();
}

// Adds the selected goods without the line dialog. SeleSn is set for the duration of the call and
// cleared on each way out after that.
void TF_Qtxs_Add2::AutoSelect()
{
    const auto goods = activeList()->current();
    if (!goods)
        return;
    SeleSn = goods->text(QStringLiteral("g_sn"));
    const double stock = goods->num(QStringLiteral("kc_sl"));
    // One unit is added, so stock below 1 counts as short: 0.5 is refused or asked about, 1 passes
    // without a question. Returns skip the check.
    if (!m_returnPicker && stock < 1) {
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(QStringLiteral("库存数量小于销售数量，不能销售！"));
            SeleSn.clear();
            return;
        }
        if (!Messages::ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"))) {
            SeleSn.clear();
            return;
        }
    }
    counter::quickAdd(MainDb(), SeleSn, FormFlag);
    m_chosen->query()->refresh();
    SeleSn.clear();
}

// Edits the current chosen line. TF_Qtxs_Modi takes the line from the current row of the shared
// query, so that row must not move before the dialog opens. No refresh follows here because the
// dialog refreshes the query itself when it saves.
void TF_Qtxs_Add2::btnModiClick()
{
    if (m_chosen->visibleRowCount() == 0)
        return;
    // This value makes TF_Qtxs_Modi use Q_Tempspxf, the query behind this grid.
    CallerFlag = QStringLiteral("qtxs_add2");
    SeleSn = m_chosen->query()->field(QStringLiteral("g_sn"));
    {
        TF_Qtxs_Modi dialog(this);
        dialog.setReturnLine(m_returnPicker);
        dialog.exec();
    }
    CallerFlag.clear();
    SeleSn.clear();
}

void TF_Qtxs_Add2::btnDeleClick()
{
    if (m_chosen->visibleRowCount() == 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    // The line is identified by the id of the query's current row, not by its goods code.
    counter::deleteLine(MainDb(), m_chosen->query()->current().integer(QStringLiteral("id")));
    m_chosen->query()->refresh();
}

void TF_Qtxs_Add2::btnOKClick()
{
    counter::confirmPicked(MainDb(), EditFlag);
    m_chosen->query()->refresh();
    // accept leads to done, which would ask about unsaved lines if the flag were not set first.
    m_closing = true;
    accept();
}

// Accepting, cancelling and closing the window all end here, so this is the place where leftover
// lines are settled. Yes confirms them for the member, No drops them, and any other answer returns
// before the base call, so the dialog stays open with its lines.
void TF_Qtxs_Add2::done(int r)
{
    if (!m_closing && m_chosen->query()->recordCount() > 0) {
        switch (Messages::askYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
        case Messages::Yes:
            counter::confirmPicked(MainDb(), EditFlag);
            break;
        case Messages::No:
            counter::dropPicked(MainDb());
            break;
        default:
            return;
        }
    }
    m_closing = false;
    // The lists and the query are emptied only after the question is settled, because the record
    // count and the answers depend on the open query.
    m_list1->model()->clear();
    m_list2->model()->clear();
    m_chosen->query()->close();
    MasterDialog::done(r);
}

// The goods picker family.
#include "frame/GoodsPicker.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "frame/LineEditor.h"
#include "frame/ListWindow.h"
#include "frame/StatisticsWindow.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Lets the operator collect goods as scratch rows and copies them to a document on confirmation.
// pick() stores the context and runs the dialog; FormActivate sets up the grids, empties the
// scratch rows and loads the first list, with virtual methods supplying statements, columns and
// rules. A change of tab or a click on a category rebuilds the active list through cxPageChange,
// which then applies the search text. btnSeleClick and AutoSelect add picks, and openSelection
// rereads them into the right-hand grid. btnOKClick copies them, and done() settles rows still
// unconfirmed at closing.
GoodsPicker::GoodsPicker(const QString &caption, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(caption);
    resize(1200, 640);
    auto *lay = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Label5 = new QLabel;
    tkey = new QLineEdit;
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    ListKit::refuseTypedCharacters(tkey);
    top->addWidget(Label5);
    top->addWidget(tkey);
    options = new QHBoxLayout;
    top->addLayout(options);
    top->addStretch();
    lay->addLayout(top);

    auto *split = new QSplitter;
    cxTabs = new QTabWidget;
    goodsList = new GoodsList;
    goodsList->setFooterPrefix(QStringLiteral("商品数："));
    // The order of the two tabs matters: activeList and cxPageChange take index 0 as the full list
    // and index 1 as the category tree.
    cxTabs->addTab(goodsList, QStringLiteral("商品清单"));
    auto *treePage = new QSplitter;
    DBTreeView = new QTreeWidget;
    DBTreeView->setHeaderHidden(true);
    goodsList2 = new GoodsList;
    treePage->addWidget(DBTreeView);
    treePage->addWidget(goodsList2);
    cxTabs->addTab(treePage, QStringLiteral("商品列表"));
    // Both lists get the same wiring. The lambdas capture l by value because the loop variable is
    // gone by the time they run.
    for (GoodsList *l : {goodsList, goodsList2}) {
        l->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                     QStringLiteral("g_sptm"), QStringLiteral("gg_name"),
                                     QStringLiteral("color_name")});
        l->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l->view(), &QWidget::customContextMenuRequested, this, [this, l](const QPoint &p) {
            QMenu menu;
            menu.addAction(QStringLiteral("加入选中商品(&Z)"), this, [this] { btnSeleClick(); });
            menu.exec(l->view()->viewport()->mapToGlobal(p));
        });
        connect(l, &GoodsList::rowDoubleClicked, this, [this] {
            if (IsTrue(DoubleClickSelect))
                AutoSelect();
            else
                btnSeleClick();
        });
        l->view()->installEventFilter(this);
        connect(l, &GoodsList::sortRequested, this, [this, l](const QString &field, bool descending) {
            // The member maps the field to its own column first: with the default sortColumn,
            // g_name descending becomes "g.g_name desc".
            l->model()->sortBy(sortColumn(field) + (descending ? QStringLiteral(" desc") : QString()));
        });
    }
    split->addWidget(cxTabs);

    m_right = new QWidget;
    auto *rl = new QVBoxLayout(m_right);
    btnSele = makeButton(QStringLiteral("加入所选商品"), [this] { btnSeleClick(); });
    rl->addWidget(btnSele);
    cxGrid1View = new DocumentGrid(QStringLiteral("Q_Tempspxf"), this);
    rl->addWidget(cxGrid1View);
    auto *rb = new QHBoxLayout;
    btnModi = makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除(Del)"), [this] { btnDelClick(); });
    btnOK = makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = makeButton(QStringLiteral("取消(Esc)"), [this] { close(); });
    for (auto *b : {btnModi, btnDel, btnOK, btnCancel})
        rb->addWidget(b);
    rl->addLayout(rb);
    split->addWidget(m_right);
    lay->addWidget(split);
    m_right->setMinimumWidth(509);

    cxGrid1View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu;
        menu.addAction(QStringLiteral("修改(&X)"), this, [this] { btnModiClick(); });
        menu.addAction(QStringLiteral("删除(&Y)"), this, [this] { btnDelClick(); });
        menu.addAction(QStringLiteral("删除全部(&Z)"), this, [this] { btnDelAllClick(); });
        menu.exec(cxGrid1View->view()->viewport()->mapToGlobal(p));
    });
    connect(cxGrid1View, &DocumentGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(cxGrid1View, &DocumentGrid::lineEdited, this, [this](qint64 id, const QString &key, const QString &text) {
        editPickedCell(id, key, text);
        cxGrid1View->reload();
    });
    // textEdited comes only from the operator's typing, so the clear() in FormActivate starts no
    // search here.
    connect(tkey, &QLineEdit::textEdited, this, [this] {
        if (!IsTrue(SearchOnEnter))
            hcjSx();
    });
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        // The filter has to be applied before soleMatch looks at the list, and with SearchOnEnter
        // set this is the only place where typed text takes effect.
        hcjSx();
        // A scanner types the barcode and Enter: the goods it names (the only one found, or
        // the one with exactly that barcode) is taken at once, as Enter in the list takes it,
        // and the box is ready for the next code.
        GoodsList *l = activeList();
        const int sole = l->model()->soleMatch(QStringLiteral("g_sptm"), tkey->text());
        if (sole >= 0) {
            // btnSeleClick works on the list's selection, so the match must be selected first.
            l->selectRow(sole);
            btnSeleClick();
            tkey->setFocus();
            tkey->selectAll();
            return;
        }
        // A member that keeps Enter in the search box stops here, after the search and the barcode
        // check have run.
        if (!enterMovesToList())
            return;
        l->view()->setFocus();
        // A row that is already current is kept; the first one is chosen only when there is none.
        if (!l->view()->currentIndex().isValid())
            l->selectRow(0);
    });
    connect(cxTabs, &QTabWidget::currentChanged, this, [this] { cxPageChange(); });
    connect(DBTreeView, &QTreeWidget::itemClicked, this, [this] { cxPageChange(); });

    bindKey(Qt::Key_Delete, [this] { btnDelClick(); });
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
    bindKey(Qt::Key_F8, [this] { btnSeleClick(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

QStringList GoodsPicker::pickedSums() const { return {QStringLiteral("ts_sl"), QStringLiteral("ts_zje")}; }

GoodsList *GoodsPicker::activeList() const { return cxTabs->currentIndex() == 0 ? goodsList : goodsList2; }

bool GoodsPicker::pick(const DocumentContext &context)
{
    // The context must be in place before exec(), because the line editor and the confirmation
    // read it while the dialog runs.
    m_context = context;
    return exec() == QDialog::Accepted;
}

void GoodsPicker::fillTree()
{
    // The category tree without its root; the first leaf is selected.
    FillCategoryTree(DBTreeView, false);
    // The iterator visits a parent before its children, so this stops at the first leaf from the
    // top. Setting the current item in code emits no itemClicked, so no list is loaded yet.
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->setCurrentItem(*it);
            break;
        }
}

void GoodsPicker::FormActivate()
{
    applyFontSize();
    m_confirmed = false;
    tkey->clear();
    Label5->setText(IsTrue(SearchOnEnter) ? QStringLiteral("输入商品编号或名称,回车查询：")
                                          : QStringLiteral("输入商品编号或名称查询商品："));
    for (GoodsList *l : {goodsList, goodsList2})
        l->model()->setColumns(goodsColumns());
    cxGrid1View->setColumns(pickedColumns());
    cxGrid1View->setEditable(pickedEditable());
    cxGrid1View->setSums(pickedSums());
    fillTree();
    // With signals blocked, returning to the first tab does not run cxPageChange before
    // activateMember has set the member's options; the list is then loaded once, below.
    cxTabs->blockSignals(true);
    cxTabs->setCurrentIndex(0);
    cxTabs->blockSignals(false);
    activateMember();
    cxPageChange();
    // Scratch rows left under this operator's name are removed before the grid opens, so each
    // activation starts without them.
    documents::clearScratch(MainDb(), CurAdminName);
    openSelection();
    tkey->setFocus();
}

void GoodsPicker::cxPageChange()
{
    const bool tree = cxTabs->currentIndex() == 1;
    const QString category =
        DBTreeView->currentItem() ? DBTreeView->currentItem()->data(0, Qt::UserRole).toString() : QString();
    Params params;
    // A null category means no restriction. On the tree tab the pointer is always set, and the
    // text is empty when no category is current.
    const QString sql = goodsListSql(params, tree ? &category : nullptr);
    activeList()->model()->setQuery(sql, params);
    // The search text is applied again so that the new statement's rows are narrowed like the
    // previous ones.
    hcjSx();
}

void GoodsPicker::hcjSx() { activeList()->model()->setFilter(tkey->text()); }

void GoodsPicker::openSelection()
{
    auto *q = cxGrid1View->query();
    // The three values are bound in this order, so an override of pickedRowsSql must keep three
    // matching placeholders.
    q->setSQL(pickedRowsSql(), {CurAdminName, SessionMark(), SessionMark()});
    q->open();
    cxGrid1View->refreshFooter();
}

// Two or more selected rows are added at once with the member's defaults; otherwise the current
// row goes through the line editor. For example, five selected rows call checkBulk(5) and then
// addAtOnce five times, without the editor.
void GoodsPicker::btnSeleClick()
{
    GoodsList *l = activeList();
    if (l->shownRowCount() == 0)
        return;
    const auto rows = l->selectedRows();
    if (rows.size() >= 2) {
        if (!checkBulk(rows.size()))
            return;
        // One variable serves the whole loop, so an answer given for the first goods holds for the
        // rest of this action and is forgotten afterwards.
        QString asked;
        for (const Row &r : rows)
            addAtOnce(r, asked);
        openSelection();
        return;
    }
    // There may be no current row even when the list shows some, so the result is tested before it
    // is used.
    const auto goods = l->current();
    if (!goods || !mayPickOne(*goods))
        return;
    lineEditor()->edit(m_context, {LineDestination::NewScratch, goods->text(QStringLiteral("g_sn"))});
    openSelection();
    tkey->setFocus();
}

// Adds the current row without the line editor, for a double click when DoubleClickSelect is on.
// It still passes checkBulk with a count of 1, so the member's limits apply here as well.
void GoodsPicker::AutoSelect()
{
    const auto goods = activeList()->current();
    if (!goods || !checkBulk(1))
        return;
    QString asked;
    addAtOnce(*goods, asked);
    openSelection();
}

void GoodsPicker::btnModiClick()
{
    auto *q = cxGrid1View->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    // The row's id is passed with the goods code, so the editor is directed to this one scratch
    // row instead of a new one.
    lineEditor()->edit(m_context, {LineDestination::Scratch, q->field(QStringLiteral("g_sn")),
                                   q->current().integer(QStringLiteral("id"))});
    cxGrid1View->reload();
    tkey->setFocus();
}

void GoodsPicker::btnDelClick()
{
    auto *q = cxGrid1View->query();
    // An unopened or empty grid has no current row to delete, so this returns before the question
    // is asked.
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    documents::deleteScratchRow(MainDb(), q->current().integer(QStringLiteral("id")));
    openSelection();
}

void GoodsPicker::btnDelAllClick()
{
    if (!Messages::ask(QStringLiteral("您确定要删除当前全部商品吗！")))
        return;
    documents::clearScratch(MainDb(), CurAdminName);
    openSelection();
}

QVector<QueryModel::Column> GoodsPicker::goodsIdentityColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
}

bool GoodsPicker::bulkAllowed(int count, double defaultQuantity)
{
    // Exactly 300 rows pass and 301 are refused. The count is tested first, so only one message
    // appears even when the quantity is also wrong.
    if (count > 300) {
        Messages::info(QStringLiteral("批量添加不能超过300行！"));
        return false;
    }
    if (defaultQuantity <= 0) {
        Messages::info(QStringLiteral("默认添加数量必须大于0！"));
        return false;
    }
    return true;
}

void GoodsPicker::copyPicked(Database &db, const QString &number)
{
    // Each row goes through the member's lineOf on its way to the document. The context's kind is
    // dereferenced here, so it must be set before anything is confirmed.
    documents::copyScratchRows(db, *m_context.kind, number, CurAdminName,
                               [this](const DocumentLine &row) { return lineOf(row); });
}

void GoodsPicker::btnOKClick()
{
    auto &db = MainDb();
    copyPicked(db, m_context.ownNumber(db, CurAdminName));
    // The callback is optional, and it runs after the copy so that whoever listens can read the
    // new lines.
    if (m_context.linesChanged)
        m_context.linesChanged();
    openSelection();
    // Must be set before accept(), which leads into done(); otherwise done() could ask about rows
    // the operator has just confirmed.
    m_confirmed = true;
    accept();
}

bool GoodsPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a goods list takes the selection.
    if (event->type() == QEvent::KeyPress && enterMovesToList()) {
        auto *e = static_cast<QKeyEvent *>(event);
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier
            && (watched == goodsList->view() || watched == goodsList2->view())) {
            btnSeleClick();
            // Returning true consumes the key, so the list view does not handle the same Enter as
            // well.
            return true;
        }
    }
    return MasterDialog::eventFilter(watched, event);
}

void GoodsPicker::resizeEvent(QResizeEvent *event)
{
    // Examples for the right side's minimum: a width of 1200 gives 509, and 1400 gives 1400 / 2 -
    // 100 = 600.
    MasterDialog::resizeEvent(event);
    // The picked rows take 509 pixels up to a width of 1300, else half the width less 100.
    m_right->setMinimumWidth(width() <= 1300 ? 509 : width() / 2 - 100);
}

// Closing by accept or reject ends up here, so unconfirmed rows are dealt with in one place.
void GoodsPicker::done(int r)
{
    auto *q = cxGrid1View->query();
    if (!m_confirmed && q->isOpen() && !q->isEmpty()) {
        const auto answer = Messages::askYesNoCancel(closeQuestion());
        // Returning without the base call leaves the dialog open with its picked rows untouched.
        if (answer == Messages::Cancel)
            return;
        if (answer == Messages::Yes) {
            // btnOKClick calls accept(), which enters done() again with m_confirmed set. That
            // second pass skips the question and does the closing work, so this one must simply
            // return.
            btnOKClick();
            return;
        }
        documents::clearScratch(MainDb(), CurAdminName);
        openSelection();
    }
    // Reset for the next use of the same dialog object; a flag left set would suppress the
    // question then.
    m_confirmed = false;
    for (GoodsList *l : {goodsList, goodsList2})
        l->model()->clear();
    q->close();
    MasterDialog::done(r);
}

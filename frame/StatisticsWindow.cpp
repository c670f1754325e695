// The frame of the statistics windows.
#include "frame/StatisticsWindow.h"

#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "frame/NumberEdit.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/LikePattern.h"
#include "frame/BillPreview.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The fields the statistics windows show as amounts; the grids draw them with the currency symbol.
QSet<QString> &amountFields()
{
    // One set for all statistics windows: StatisticsColumns puts names in and nothing here takes
    // them out. It goes by field name alone, so a field that one window declares as an amount is
    // drawn as money in any other window that has a column of that name.
    static QSet<QString> fields;
    return fields;
}

// Draws the amount columns of every grid of the window in the money format of the settings.
void showAmountsInMoneyFormat(QWidget *window)
{
    // The money format of the settings in force now: its decimals and currency symbol.
    ColumnFormat money;
    // Read at each show of the window, so a changed setting takes effect the next time the window
    // is shown.
    money.displayFormat = MoneyFormat(AmountDecimals);
    money.decimalPlaces = AmountDecimals;
    for (ListGrid *grid : window->findChildren<ListGrid *>()) {
        QTableView *view = grid->view();
        const QVector<QueryModel::Column> &columns = grid->query()->model()->columns();
        for (int i = 0; i < columns.size(); ++i) {
            // The view lets go of the one it had before that is deleted.
            auto *before = qobject_cast<ColumnFormatDelegate *>(view->itemDelegateForColumn(i));
            const bool amount = amountFields().contains(columns.at(i).field);
            // A column that is no amount and has no money delegate is left alone, together with
            // any other delegate it may have.
            if (!amount && !before)
                continue;
            // The view does not own its column delegates, hence the delete that follows. The new
            // one has the view as parent and goes with it at the latest. A column that is no
            // longer an amount gets nullptr, which returns it to the view's general delegate.
            view->setItemDelegateForColumn(i, amount ? new ColumnFormatDelegate(money, view) : nullptr);
            delete before;
        }
    }
}

} // namespace

// Columns the operator may not see stay in the result with visible set to false, so the position
// of a column does not depend on rights. For example, a Quantity column marked SeeCost comes out
// for an operator without RightSeeCost with QtyDecimals and visible false.
QVector<QueryModel::Column> StatisticsColumns(const QVector<StatisticsColumn> &columns)
{
    QVector<QueryModel::Column> out;
    for (const StatisticsColumn &c : columns) {
        const bool visible = c.right == StatisticsColumn::Anyone
                             || (c.right == StatisticsColumn::SeeCost && RightSeeCost)
                             || (c.right == StatisticsColumn::SeeSalePrice && RightSeeSalePrice)
                             || (c.right == StatisticsColumn::TaxAndCost && CanSeePrice(TaxOn, QStringLiteral("cj")));
        const int decimals = c.kind == StatisticsColumn::Quantity ? QtyDecimals
                             : c.kind == StatisticsColumn::Amount ? AmountDecimals
                                                                  : -1;
        // Registered whether visible or not, and before any window is shown with it, because
        // showAmountsInMoneyFormat looks the field up at show time.
        if (c.kind == StatisticsColumn::Amount)
            amountFields().insert(c.field);
        out << QueryModel::Column{c.field, c.caption, decimals, visible};
    }
    return out;
}

// ---------------------------------------------------------------- bands

BandHeader::BandHeader(ListGrid *grid, const QVector<Band> &bands, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_bands(bands)
{
    // The bands store no positions; paintEvent works them out from the grid's header each time. So
    // whatever moves or resizes a section, sideways scrolling included, has to ask for a repaint,
    // or the bands would stand over the wrong columns.
    QHeaderView *h = grid->view()->horizontalHeader();
    const auto again = [this] { update(); };
    connect(h, &QHeaderView::sectionResized, this, again);
    connect(h, &QHeaderView::sectionMoved, this, again);
    connect(h, &QHeaderView::geometriesChanged, this, again);
    connect(grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, again);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BandHeader::setBandHidden(const QString &caption, bool hidden)
{
    // Removing first keeps a caption in the list at most once, so hiding a band twice and showing
    // it once does show it.
    m_hidden.removeAll(caption);
    if (hidden)
        m_hidden << caption;
    update();
}

bool BandHeader::isBandHidden(const QString &caption) const { return m_hidden.contains(caption); }

// The height is one line of text plus 8 pixels, and the Fixed vertical policy holds it there. The
// width of 100 is a mere starting point, since the band expands sideways.
QSize BandHeader::sizeHint() const { return {100, fontMetrics().height() + 8}; }

QStringList BandHeader::captions() const
{
    QStringList out;
    for (const Band &band : m_bands)
        out << band.caption;
    return out;
}

// Spans from the leftmost to the rightmost visible column of the band, also over foreign columns
// the operator has moved in between. Example: an offset of 20 and two columns at 100 (80 wide) and
// 180 (60 wide) give left 100 and right 240, so the rectangle starts at 120 and is 139 wide; the
// outline drawn by drawRect adds the last pixel. An unknown or hidden band gives an empty
// rectangle, which paintEvent skips.
QRect BandHeader::bandRect(const QString &caption) const
{
    const auto band = std::find_if(m_bands.cbegin(), m_bands.cend(), [&](const Band &b) { return b.caption == caption; });
    if (band == m_bands.cend() || m_hidden.contains(caption))
        return {};
    QTableView *view = m_grid->view();
    QHeaderView *h = view->horizontalHeader();
    // The band lies beside the grid, not inside it: both positions are taken in the window.
    const int offset = view->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const auto &columns = m_grid->query()->model()->columns();
    // Start values no column can have: if the band has no visible column, left stays greater than
    // right and the result is empty.
    int left = INT_MAX, right = INT_MIN;
    for (int i = 0; i < columns.size(); ++i) {
        if (!band->fields.contains(columns.at(i).field) || view->isColumnHidden(i))
            continue;
        // The position in the viewport already takes account of scrolling and of moved sections,
        // and may be negative for a column scrolled out to the left.
        const int x = h->sectionViewportPosition(i);
        left = std::min(left, x);
        right = std::max(right, x + h->sectionSize(i));
    }
    if (left > right)
        return {};
    return {offset + left, 0, right - left - 1, height() - 1};
}

void BandHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const Band &band : m_bands) {
        const QRect r = bandRect(band.caption);
        if (r.isEmpty())
            continue;
        p.fillRect(r, palette().button());
        p.setPen(palette().mid().color());
        p.drawRect(r);
        p.setPen(palette().buttonText().color());
        p.drawText(r, Qt::AlignCenter, band.caption);
    }
}

// ---------------------------------------------------------------- window

StatisticsWindow::StatisticsWindow(const StatisticsDescription &description, QWidget *parent)
    : QDialog(parent), m_description(description)
{
    setWindowTitle(description.caption);
    resize(1180, 680);
    dateRange = new DateRangeBar(description.periodCaption, this);
    tdate1 = dateRange->dateFrom;
    tdate2 = dateRange->dateTo;
    m_goodsLabel = new QLabel(description.goodsCaption, this);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    comCk = new QComboBox(this);
    comCk->setMinimumWidth(110);
    const auto button = [this](const QString &caption, void (StatisticsWindow::*handler)()) {
        auto *b = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
        // then press one of them.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnSearch1 = new QPushButton(description.searchCaption, this);
    btnSearch1->setAutoDefault(false);
    connect(btnSearch1, &QPushButton::clicked, this, [this] { btnSearch1Click(); });
    btnChakan2 = button(QStringLiteral("查看单据"), &StatisticsWindow::btnChakan2Click);
    btn_UnChk = button(QStringLiteral("取消审核"), &StatisticsWindow::btn_UnChkClick);
    btn_Prin = button(QStringLiteral("打印"), &StatisticsWindow::btn_PrinClick);
    btn_Export = button(QStringLiteral("导出"), &StatisticsWindow::btn_ExportClick);
    // A pointer to a member of the base class fits the handler type, and the call stays virtual,
    // so an override of reject would run here too.
    btn_Exit = button(QStringLiteral("退出"), &QDialog::reject);
    btnChakan2->setHidden(!description.documents);
    btn_UnChk->setHidden(!description.documents);
    m_goodsLabel->setHidden(description.goodsCaption.isEmpty());
    tkey->setHidden(description.goodsCaption.isEmpty());
    // More than looks: warehouseCode takes a hidden combo as no choice of warehouse. It asks
    // isHidden, which is true for this explicit hiding but not for a combo whose window is merely
    // not shown yet.
    comCk->setHidden(!description.warehouse);
    connect(dateRange, &DateRangeBar::presetChosen, this, [this] { btnSearch1Click(); });
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        // FormActivate refills the combo, which changes its index. Without the flag that would
        // start a search before the remaining filters are set.
        if (!m_activating)
            btnSearch1Click();
    });

    m_filters = new QHBoxLayout;
    m_filters->addWidget(dateRange);
    m_filters->addWidget(m_goodsLabel);
    m_filters->addWidget(tkey, 1);
    m_filters->addWidget(comCk);
    m_buttons = new QHBoxLayout;
    m_buttons->addWidget(btnSearch1);
    m_buttons->addStretch();
    for (QPushButton *b : {btnChakan2, btn_UnChk, btn_Prin, btn_Export, btn_Exit})
        m_buttons->addWidget(b);
    m_body = new QVBoxLayout;
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(m_filters);
    lay->addLayout(m_buttons);
    lay->addLayout(m_body, 1);
}

void StatisticsWindow::setGoodsCaption(const QString &caption) { m_goodsLabel->setText(caption); }

QString StatisticsWindow::startBound() const { return dateRange->startText(); }
QString StatisticsWindow::endBound() const { return dateRange->endText(); }
QString StatisticsWindow::goodsText() const { return SafeSQLText(tkey->text().trimmed()); }

// An empty result means no single warehouse: the combo is hidden, nothing is selected, or the
// chosen entry has the code -1.
QString StatisticsWindow::warehouseCode() const
{
    if (comCk->isHidden() || comCk->currentIndex() < 0)
        return {};
    const QString code = GetCxComboCode(comCk, comCk->currentIndex());
    return code == QLatin1String("-1") ? QString() : code;
}

// Empty means that the warehouses are not restricted: either the binding is off or the operator
// has the administrator role. Otherwise it is the code of the operator, by which
// FillStatisticsWarehouses filters the list.
QString StatisticsWindow::boundOperator()
{
    return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn ? CurAdminSn : QString();
}

void FillStatisticsWarehouses(QComboBox *combo, bool allUnderBinding)
{
    const QString bound = StatisticsWindow::boundOperator();
    if (bound.isEmpty()) {
        FillCxComboWithCodes(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                             QStringLiteral("id"), QStringLiteral("所有仓库"));
    } else {
        FillWarehouseCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"),
                           {LikeContains(bound + QLatin1Char(','))}, allUnderBinding ? QStringLiteral("所有仓库") : QString());
    }
    // An empty list gets -1, which warehouseCode turns into an empty code.
    combo->setCurrentIndex(combo->count() ? 0 : -1);
}

void StatisticsWindow::fillWarehouses() { FillStatisticsWarehouses(comCk, m_description.allWarehousesUnderBinding); }

// Runs on each show, so the window always begins afresh: on the 17th of a month the period is the
// 1st to the 17th. The order matters: resetFilters comes after the common filters and can still
// change them, and the search comes last, once, with all of them set.
void StatisticsWindow::FormActivate()
{
    m_activating = true;
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    tkey->clear();
    const QDate today = Clock::today();
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    fillWarehouses();
    // Both rights are needed, cost and sale price. The click handlers ask isEnabled again, so a
    // direct call is held to the same rule.
    btnChakan2->setEnabled(RightSeeCost && RightSeeSalePrice);
    btn_Prin->setEnabled(RightSeeCost && RightSeeSalePrice);
    resetFilters();
    m_activating = false;
    btnSearch1Click();
}

// The money format comes after FormActivate because it is set by column position and has to match
// the models as the search leaves them.
void StatisticsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    showAmountsInMoneyFormat(this);
}

void StatisticsWindow::hideEvent(QHideEvent *event)
{
    // The queries are closed while the window is hidden; the search in FormActivate is what fills
    // the grids at the next show.
    for (ListGrid *grid : findChildren<ListGrid *>())
        grid->query()->close();
    QDialog::hideEvent(event);
}

void StatisticsWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        btnSearch1Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Empty when there is no grid, no visible row, no document list in view or no current row. The
// callers take an empty number as nothing to do, so they need no checks of their own on the grid.
QString StatisticsWindow::currentNumber() const
{
    const ListGrid *grid = gridInView();
    if (!grid || grid->visibleRowCount() == 0 || !documentsInView())
        return {};
    const SharedQuery *q = grid->query();
    return q->currentIndex() < 0 ? QString() : q->field(QStringLiteral("gl_djh"));
}

void StatisticsWindow::btnChakan2Click()
{
    if (!btnChakan2->isEnabled())
        return;
    const QString number = currentNumber();

    static const QStringList common{"CJ", "CT", "XS", "XT", "DB", "BS", "BY", "CF", "KB"};
    // The first two letters, in either case, give the kind: xs0001 gives XS, which is in the
    // common list. A prefix outside that list goes on only if the window's description names it in
    // morePreviewKinds.
    const QString prefix = number.left(2).toUpper();
    if (number.isEmpty() || !(common.contains(prefix) || m_description.morePreviewKinds.contains(prefix)))
        return;
    previewStoredDocument(number, this);
}

void StatisticsWindow::btn_UnChkClick()
{
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    // The result comes back through this shared variable. Cleared first, so that an "ok" left by
    // an earlier cancellation cannot reopen the list after one that did not succeed.
    CancelAuditResult.clear();
    try {
        // The kind of the number's prefix cancels in its own words; another prefix does nothing.
        if (!CancelDocumentAudit(MainDb(), number))
            return;
    } catch (const DatabaseError &e) {
        // After a database error the list stays as it was; reopenAfterCancel is not reached.
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (CancelAuditResult == QLatin1String("ok"))
        reopenAfterCancel();
}

void StatisticsWindow::btn_PrinClick()
{
    const ListGrid *grid = gridInView();
    const QString name = printTemplate();
    if (!btn_Prin->isEnabled() || !grid || grid->visibleRowCount() == 0 || name.isEmpty())
        return;
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    QVector<report::ReportVariable> variables{{QStringLiteral("date1"), tdate1->date().toString(fmt)},
                                              {QStringLiteral("date2"), tdate2->date().toString(fmt)}};
    // The template gets ckName only from windows that have a warehouse filter; in the others the
    // combo is hidden and its text would mean nothing.
    if (m_description.warehouse)
        variables.append({QStringLiteral("ckName"), comCk->currentText()});
    variables += morePrintVariables();
    ListKit::printList(*grid, name, printDataset(), variables, this);
}

void StatisticsWindow::btn_ExportClick()
{
    const ListGrid *grid = gridInView();
    if (grid && grid->visibleRowCount() > 0)
        ListKit::exportWithDialog(*grid, this);
}

// Builds the tree in two passes. The first makes an item for each row and files it under gc_key;
// the second hangs it under the item of its gc_pid. One pass would not do, because the rows come
// in the order of gc_sn and a child may come before its parent.
void FillCategoryTree(QTreeWidget *tree, bool withRoot)
{
    tree->clear();
    QHash<QString, QTreeWidgetItem *> items;
    const auto classes = MainDb().query(QStringLiteral("select * from jxc_goodsclass")
                                        + (withRoot ? QString() : QStringLiteral(" where gc_pid <> 0"))
                                        + QStringLiteral(" order by gc_sn, gc_key"));
    for (const auto &r : classes) {
        auto *item = new QTreeWidgetItem({r.text(QStringLiteral("gc_name"))});
        item->setData(0, Qt::UserRole, r.text(QStringLiteral("gc_sn")));
        items.insert(r.text(QStringLiteral("gc_key")), item);
    }
    for (const auto &r : classes) {
        auto *item = items.value(r.text(QStringLiteral("gc_key")));
        // A row whose parent is not in the result goes to the top level. That is how the tree
        // without root works: the rows with gc_pid 0 are left out of the query, and their children
        // move up. A row that names itself as parent also lands here.
        if (auto *parent = items.value(r.text(QStringLiteral("gc_pid"))); parent && parent != item)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
    }
    tree->expandAll();
}

CategoryPickPanel::CategoryPickPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    DBTreeView = new QTreeWidget(this);
    DBTreeView->setHeaderHidden(true);
    btnOk2 = new QPushButton(QStringLiteral("确定"), this);
    btnExit2 = new QPushButton(QStringLiteral("退出"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk2);
    buttons->addWidget(btnExit2);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DBTreeView, 1);
    lay->addLayout(buttons);
    connect(btnOk2, &QPushButton::clicked, this, [this] {
        // Hidden before the signal, so whoever receives it finds the panel closed. The tree keeps
        // its current node, so currentSn and currentName still give the choice.
        hide();
        emit picked();
    });
    // Sent through the button, so a double click and the button cannot come to differ.
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, btnOk2, &QPushButton::click);
    connect(btnExit2, &QPushButton::clicked, this, &QWidget::hide);
    // The chosen node in bold red; nodes without children are leaves.
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        for (auto [item, on] : {std::pair{before, false}, std::pair{now, true}}) {
            // Either side can be null: there is no node before the first selection and none now
            // when the tree is emptied.
            if (!item)
                continue;
            QFont f = item->font(0);
            f.setBold(on);
            item->setFont(0, f);
            // A default brush gives the node back its normal colour.
            item->setForeground(0, on ? QBrush(Qt::red) : QBrush());
        }
    });
    hide();
}

void CategoryPickPanel::reload()
{
    FillCategoryTree(DBTreeView, true);
    // Filling the tree cleared the earlier choice; the first top node becomes current, so that
    // confirming at once gives a category unless the table is empty.
    if (DBTreeView->topLevelItemCount() > 0)
        DBTreeView->setCurrentItem(DBTreeView->topLevelItem(0));
}

void CategoryPickPanel::showBelow(QWidget *field)
{
    // move works in the coordinates of the parent, so the lower left corner of the field is
    // translated into them. The field must lie somewhere inside the panel's parent, as mapTo
    // requires.
    move(field->mapTo(parentWidget(), QPoint(0, field->height())));
    show();
    // Brings the panel above its sibling widgets, which would otherwise cover it.
    raise();
    DBTreeView->setFocus();
}

QString CategoryPickPanel::currentSn() const
{
    const QTreeWidgetItem *item = DBTreeView->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString CategoryPickPanel::currentName() const
{
    const QTreeWidgetItem *item = DBTreeView->currentItem();
    return item ? item->text(0) : QString();
}

bool RunWithProgress(QWidget *parent, const QString &label, const std::function<void(const WorkProgress &)> &run)
{
    QProgressDialog box(label, QString(), 0, 100, parent);
    box.setWindowModality(Qt::WindowModal);
    // Short runs show no box: it appears only for work expected to last longer than half a second.
    box.setMinimumDuration(500);
    // No cancel button, since run has no way to learn of a cancellation.
    box.setCancelButton(nullptr);
    try {
        run([&box](int done, int total) {
            // Runs of fewer than 100 steps do not move the bar. From there on the bar takes the
            // run's own total: 50 of 250 stands at 20 percent.
            if (total < 100)
                return;
            box.setMaximum(total);
            // For a modal box setValue also processes pending events, so timers and repaints can
            // run between two steps of the work.
            box.setValue(done);
        });
    } catch (const DatabaseError &e) {
        // Only database errors end here as a message and false; any other exception passes on to
        // the caller.
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    return true;
}

// The shared frame of the document windows.
#include "frame/DocumentWindow.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <xlsxwriter.h>

// ---------------------------------------------------------------------------------------

EditableLinesModel::EditableLinesModel(QueryModel *source, QObject *parent) : QIdentityProxyModel(parent)
{
    setSourceModel(source);
}

QString EditableLinesModel::editKey(int column) const
{
    const auto *source = static_cast<QueryModel *>(sourceModel());
    const QString field = source->fieldAt(column);
    for (const auto &e : m_editable)
        if (e.first.compare(field, Qt::CaseInsensitive) == 0)
            return e.second;
    return {};
}

Qt::ItemFlags EditableLinesModel::flags(const QModelIndex &index) const
{
    auto f = QIdentityProxyModel::flags(index);
    if (!m_readOnly && index.isValid() && !editKey(index.column()).isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool EditableLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString key = editKey(index.column());
    if (key.isEmpty())
        return false;
    const auto *source = static_cast<QueryModel *>(sourceModel());
    const Rows &rows = source->query()->rows();
    if (index.row() >= rows.size())
        return false;
    const qint64 id = rows.at(index.row()).integer(QStringLiteral("id"));
    const QString text = value.toString();
    // The kind writes the edit to the database and reloads the grid; the model holds no copy.
    QMetaObject::invokeMethod(this, [this, id, key, text] { emit lineEdited(id, key, text); }, Qt::QueuedConnection);
    return true;
}

// ---------------------------------------------------------------------------------------

DocumentGrid::DocumentGrid(SharedQuery *query, QWidget *parent) : QWidget(parent), m_query(query)
{
    m_model = new EditableLinesModel(query->model(), this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_footer = new QLabel(this);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view);
    lay->addWidget(m_footer);
    connect(m_model, &EditableLinesModel::lineEdited, this, &DocumentGrid::lineEdited);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (m_model->editKey(i.column()).isEmpty())
            emit rowDoubleClicked();
    });
    connect(m_query, &SharedQuery::reset, this, [this] {
        refreshFooter();
        if (m_query->currentIndex() >= 0)
            m_view->selectRow(m_query->currentIndex());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                if (m_query->currentIndex() != current.row())
                    m_query->setCurrentIndex(current.row());
                emit currentRowChanged(current.row());
            });
}

void DocumentGrid::setColumns(const QVector<QueryModel::Column> &columns)
{
    m_query->model()->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_view->setColumnHidden(i, !columns.at(i).visible);
    refreshFooter();
}

void DocumentGrid::setColumnVisible(const QString &field, bool visible)
{
    auto columns = m_query->model()->columns();
    for (auto &c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            c.visible = visible;
    setColumns(columns);
}

double DocumentGrid::sum(const QString &field) const
{
    double total = 0;
    for (const auto &r : m_query->rows())
        total += r.num(field);
    return total;
}

QString DocumentGrid::footerText() const
{
    QStringList parts;
    parts << QStringLiteral("记录数：") + QString::number(m_query->recordCount());
    for (const auto &f : m_sums) {
        QString caption = f;
        int decimals = 2;
        for (const auto &c : m_query->model()->columns())
            if (c.field.compare(f, Qt::CaseInsensitive) == 0) {
                if (!c.visible)
                    caption.clear(); // a hidden column shows no sum either
                else
                    caption = c.caption;
                decimals = c.decimals < 0 ? 2 : c.decimals;
            }
        if (!caption.isEmpty())
            parts << caption + QStringLiteral("：") + QString::number(sum(f), 'f', decimals);
    }
    return parts.join(QStringLiteral("    "));
}

void DocumentGrid::refreshFooter() { m_footer->setText(footerText()); }

bool DocumentGrid::locate(const QString &field, const QVariant &value)
{
    if (!m_query->locate(field, value))
        return false;
    m_view->selectRow(m_query->currentIndex());
    return true;
}

void DocumentGrid::reload()
{
    const QVariant id = m_query->isEmpty() ? QVariant() : m_query->value(QStringLiteral("id"));
    m_query->refresh();
    if (id.isValid())
        locate(QStringLiteral("id"), id);
    refreshFooter();
}

void DocumentGrid::selectRow(int row)
{
    if (row < 0 || row >= m_query->recordCount())
        return;
    m_query->setCurrentIndex(row);
    m_view->selectRow(row);
}

// ---------------------------------------------------------------------------------------

DocumentWindow::DocumentWindow(const DocumentKind &kind, QWidget *parent) : MasterDialog(parent), m_kind(kind)
{
    setWindowTitle(kind.caption);
    resize(1180, 700);
    m_tabs = new QTabWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_tabs);

    // Entry tab: number, header panel, lines, buttons.
    m_entryTab = new QWidget;
    auto *entry = new QVBoxLayout(m_entryTab);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(kind.caption + QStringLiteral("单"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    top->addWidget(title);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("单号")));
    jsn = new QLabel;
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    top->addWidget(jsn);
    entry->addLayout(top);
    headerPanel = new QWidget;
    headerLayout = new QGridLayout(headerPanel);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    entry->addWidget(headerPanel);
    cxGridView = new DocumentGrid(F_DataModule->query(kind.entryLinesQuery));
    cxGridView->setColumns(kind.entryColumns);
    cxGridView->setEditable(kind.editable);
    cxGridView->setSums(kind.entrySums);
    entry->addWidget(cxGridView, 1);
    entryButtons = new QHBoxLayout;
    entry->addLayout(entryButtons);
    btnOK = makeButton(QStringLiteral("保存(F5)"), [this] { saveDocument(); });
    m_tabs->addTab(m_entryTab, kind.entryTab);

    // Pending tab: search, list, lines, buttons, explanation.
    m_pendingTab = new QWidget;
    auto *pending = new QVBoxLayout(m_pendingTab);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("供货商名称：")));
    tGhsName = new QLineEdit;
    ListKit::refuseTypedCharacters(tGhsName);
    search->addWidget(tGhsName);
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询：")));
    tchkKey = new QLineEdit;
    ListKit::refuseTypedCharacters(tchkKey);
    search->addWidget(tchkKey);
    search->addWidget(new QLabel(QStringLiteral("日期排列：")));
    comSort = new QComboBox;
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    search->addWidget(comSort);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { runPendingQuery(); }));
    search->addStretch();
    pending->addLayout(search);
    cxGrid2View = new DocumentGrid(F_DataModule->query(QStringLiteral("Q_Shdj")));
    cxGrid2View->setColumns(kind.pendingColumns);
    cxGrid2View->setSums(kind.pendingSums);
    cxGrid2View->model()->setReadOnly(true);
    pending->addWidget(cxGrid2View, 3);
    labPendingPartner = new QLabel;
    pending->addWidget(labPendingPartner);
    cxGrid3View = new DocumentGrid(F_DataModule->query(QStringLiteral("Q_Shsp")));
    cxGrid3View->setColumns(kind.pendingLineColumns);
    cxGrid3View->setEditable(kind.editable);
    cxGrid3View->setSums(kind.pendingLineSums);
    pending->addWidget(cxGrid3View, 2);
    auto *pb = new QHBoxLayout;
    btnView = makeButton(QStringLiteral("查看单据"), [this] { if (cxGrid2View->rowCount()) viewPendingDocument(); });
    btnDelDoc = makeButton(QStringLiteral("删除单据"), [this] { if (cxGrid2View->rowCount()) deletePendingDocument(); });
    btnCheckAll = makeButton(QStringLiteral("审核全部"), [this] { auditAllListed(); });
    btnChangeHeader = makeButton(QStringLiteral("修改"), [this] { if (cxGrid2View->rowCount()) changePendingHeader(); });
    btnPrintList = makeButton(QStringLiteral("打印"), [this] { if (cxGrid2View->rowCount()) printPendingList(); });
    btnPrintAll = makeButton(QStringLiteral("连续打印"), [this] { if (cxGrid2View->rowCount()) printAllPending(); });
    btnExport = makeButton(QStringLiteral("导出"), [this] { if (cxGrid2View->rowCount()) exportPendingList(); });
    btnAddLine = makeButton(QStringLiteral("新增商品"), [this] { if (cxGrid2View->rowCount()) addPendingLine(); });
    btnModiLine = makeButton(QStringLiteral("修改商品"), [this] { if (cxGrid3View->rowCount()) modifyPendingLine(); });
    btnDelLine = makeButton(QStringLiteral("删除商品"), [this] { if (cxGrid3View->rowCount()) deletePendingLineAction(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (auto *b : {btnView, btnDelDoc, btnCheckAll, btnChangeHeader, btnPrintList, btnPrintAll, btnExport, btnAddLine,
                    btnModiLine, btnDelLine, btnExit})
        pb->addWidget(b);
    pb->addStretch();
    pending->addLayout(pb);
    auto *note = new QLabel(QStringLiteral("说明：") + QLatin1Char('\n') + kind.pendingNote.join(QLatin1Char('\n')));
    pending->addWidget(note);
    m_tabs->addTab(m_pendingTab, kind.pendingTab);

    connect(cxGridView, &DocumentGrid::lineEdited, this,
            [this](qint64 id, const QString &key, const QString &text) { cellEdited(QStringLiteral("entry"), id, key, text); });
    connect(cxGrid3View, &DocumentGrid::lineEdited, this,
            [this](qint64 id, const QString &key, const QString &text) { cellEdited(QStringLiteral("pending"), id, key, text); });
    connect(cxGrid2View, &DocumentGrid::currentRowChanged, this, [this](int) { loadPendingLines(); });
    connect(cxGrid2View, &DocumentGrid::rowDoubleClicked, this, [this] { viewPendingDocument(); });
    connect(cxGrid3View, &DocumentGrid::rowDoubleClicked, this, [this] { modifyPendingLine(); });
    connect(comSort, &QComboBox::currentIndexChanged, this, [this](int) { runPendingQuery(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            runPendingQuery();
    });
    bindKey(Qt::Key_F5, [this] { saveDocument(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

Database &DocumentWindow::db() const { return MainDb(); }

bool DocumentWindow::isEntryTab() const { return m_tabs->currentIndex() == 0; }

QString DocumentWindow::currentPendingNumber() const
{
    auto *q = cxGrid2View->query();
    if (!q->isOpen() || q->isEmpty())
        return {};
    return q->field(m_kind.headerNumber);
}

void DocumentWindow::setPendingButtons()
{
    const bool rows = cxGrid2View->rowCount() > 0;
    const bool lines = cxGrid3View->rowCount() > 0;
    btnModiLine->setEnabled(rows && lines);
    btnDelLine->setEnabled(rows && lines && btnDelDoc->isEnabled());
}

void DocumentWindow::auditCurrent()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将审核当前选中的单据，确认吗？")))
        return;
    const QString failure = auditDocument(n);
    if (!failure.isEmpty())
        Messages::error(failure);
    runPendingQuery();
}

void DocumentWindow::auditAllListed()
{
    auto *q = cxGrid2View->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    QStringList numbers;
    for (const auto &r : q->rows())
        numbers << r.text(m_kind.headerNumber);
    // Each document is its own transaction: one that fails leaves the others audited.
    QStringList failures;
    for (const auto &n : numbers) {
        const QString failure = auditDocument(n);
        if (!failure.isEmpty())
            failures << n + QStringLiteral("：") + failure;
    }
    if (!failures.isEmpty())
        Messages::error(failures.join(QStringLiteral("\r\n")));
    runPendingQuery();
}

bool DocumentGrid::exportXlsx(const QString &path) const
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    const auto &columns = m_query->model()->columns();
    int out = 0;
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns.at(c).visible || m_view->isColumnHidden(c))
            continue;
        worksheet_write_string(sheet, 0, out, columns.at(c).caption.toUtf8().constData(), nullptr);
        for (int r = 0; r < m_query->recordCount(); ++r) {
            const Row &row = m_query->rows().at(r);
            if (columns.at(c).decimals >= 0)
                worksheet_write_number(sheet, r + 1, out, row.num(columns.at(c).field), nullptr);
            else
                worksheet_write_string(sheet, r + 1, out, row.text(columns.at(c).field).toUtf8().constData(), nullptr);
        }
        ++out;
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

void DocumentWindow::exportPendingList()
{
    // Only .xlsx is written, with the visible columns of the list.
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("(*.xlsx)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    if (!cxGrid2View->exportXlsx(path))
        Messages::error(QStringLiteral("导出失败：") + path);
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing && hasUnsavedLines()) {
        const auto answer = Messages::askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (answer == Messages::Cancel) {
            event->ignore();
            return;
        }
        if (answer == Messages::Yes)
            saveDocument();
        else
            discardLines();
    }
    for (const char *name : {"Q_Ghsxx", "Q_GoodsPrin", "Q_Shdj", "Q_Shsp"})
        F_DataModule->query(QString::fromLatin1(name))->close();
    F_DataModule->query(m_kind.entryLinesQuery)->close();
    event->accept();
    MasterDialog::closeEvent(event);
}

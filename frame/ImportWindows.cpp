// The import windows' shared frame.
#include "frame/ImportWindows.h"

#include "frame/RowProgress.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/AppHome.h"
#include "platform/Icons.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace ListKit {

// The "#" target is never followed: the label emits linkActivated and the handler opens the file.
// The name is captured by value, since the click comes long after this call has returned.
QLabel *templateLink(const QString &templateFile, QWidget *parent)
{
    auto *link = new QLabel(QStringLiteral("<a href=\"#\">软件提供的Excel模板</a>"), parent);
    // The file name is one of the imports' constants, inside the template folder.
    QObject::connect(link, &QLabel::linkActivated, link, [templateFile] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(AppHome::path(QStringLiteral("模板文件/")) + templateFile));
    });
    return link;
}

QString chooseWorkbook(QWidget *parent)
{
    // Two separate filters, with .xlsx offered first; .xls files show only after the second is
    // chosen.
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("(*.xlsx) (*.xlsx);;(*.xls) (*.xls)"));
}

} // namespace ListKit

namespace {
// The empty grid shared by the mapped import's row list and the fixed import's result list; the
// caller fills it and sets the column widths.
QTableWidget *resultTable(const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This stops typing into cells but not ticking: a check box follows its item's flags, so the
    // row list's ticks still work.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The picture of a fixed-column import's row flag: "0" correct, "1" importable with a
// problem, "2" not importable.
QIcon flagIcon(const QString &flag)
{
    // Any flag other than "0" and "1", an empty one included, gets the error picture.
    return Icons::themed(flag == QLatin1String("0")   ? QStringLiteral("dialog-ok-apply")
                         : flag == QLatin1String("1") ? QStringLiteral("dialog-warning")
                                                      : QStringLiteral("dialog-error"));
}

// A staged row that is neither imported nor failed, such as one not yet run, shows "…".
QString glyphText(int glyph)
{
    switch (glyph) {
    case sheetimport::Imported:
        return QStringLiteral("√");
    case sheetimport::Failed:
        return QStringLiteral("×");
    default:
        return QStringLiteral("…");
    }
}
} // namespace

// ---------------------------------------------------------------- mapped import

MappedImportWindow::MappedImportWindow(const QString &title, const QString &table, const QString &noun,
                                       const QString &templateFile, const QString &listQuery, QWidget *parent)
    : MasterDialog(parent), m_table(table), m_noun(noun), m_listQuery(listQuery)
{
    setWindowTitle(title);
    resize(760, 520);
    pages = new QStackedWidget(this);

    // The mapping step.
    auto *mapPage = new QWidget(pages);
    lMapping = new QLabel(QStringLiteral("请选择要导入的字段"), mapPage);
    lMapping->setStyleSheet(QStringLiteral("font-weight: bold;"));
    mapGrid = new QTableWidget(0, 3, mapPage);
    mapGrid->setHorizontalHeaderLabels({QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")});
    mapGrid->verticalHeader()->setVisible(false);
    mapGrid->setColumnWidth(0, 30);
    mapGrid->setColumnWidth(1, 240);
    mapGrid->horizontalHeader()->setStretchLastSection(true);
    // Left empty here; an import adds its own options through mappingOptions().
    m_mappingOptions = new QVBoxLayout;
    auto *mapTop = new QHBoxLayout;
    mapTop->addWidget(lMapping, 1);
    mapTop->addWidget(ListKit::templateLink(templateFile, mapPage));
    auto *mapButtons = new QHBoxLayout;
    mapButtons->addLayout(m_mappingOptions);
    mapButtons->addStretch();
    mapButtons->addWidget(makeButton(QStringLiteral("打开文件"), [this] { btnOpenClick(); }));
    // The page is worked out at the click, so pages inserted later count. With one leading page
    // the mapping is page 1 and this goes to 0; with none, 0 - 1 is raised to 0 and the page
    // stays.
    mapButtons->addWidget(
        makeButton(QStringLiteral("上一步"), [this] { pages->setCurrentIndex(qMax(0, m_mappingPage - 1)); }));
    btnNext3 = makeButton(QStringLiteral("下一步"), [this] { btnNext3Click(); });
    mapButtons->addWidget(btnNext3);
    mapButtons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *mapLayout = new QVBoxLayout(mapPage);
    mapLayout->addLayout(mapTop);
    mapLayout->addWidget(mapGrid, 1);
    mapLayout->addLayout(mapButtons);
    // Carries the operator's ticks into m_mapping. fillMapping raises the same signal for each
    // cell it sets, hence the m_filling test. Unticking also drops the row's field through
    // setMappedField, which saves; ticking changes only the copy in memory.
    connect(mapGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != 0 || item->row() >= m_mapping.size())
            return;
        auto &m = m_mapping[item->row()];
        m.ticked = item->checkState() == Qt::Checked;
        if (!m.ticked)
            setMappedField(item->row(), QString());
        else if (auto *combo = qobject_cast<QComboBox *>(mapGrid->cellWidget(item->row(), 2)))
            combo->setFocus();
    });

    // The rows step.
    auto *rowPage = new QWidget(pages);
    lRows = new QLabel(rowPage);
    lRows->setStyleSheet(QStringLiteral("font-weight: bold;"));
    chkAll = new QCheckBox(QStringLiteral("全选"), rowPage);
    chkAll->setChecked(true);
    rowGrid = resultTable({QString(), QString(), noun + QStringLiteral("编号"), QStringLiteral("导入状态")}, rowPage);
    rowGrid->setColumnWidth(0, 30);
    rowGrid->setColumnWidth(1, 30);
    rowGrid->setColumnWidth(2, 320);
    rowGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowOptions = new QVBoxLayout;
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(chkAll);
    rowButtons->addLayout(m_rowOptions);
    rowButtons->addStretch();
    rowButtons->addWidget(makeButton(QStringLiteral("上一步"), [this] { showMappingPage(); }));
    btnImport = makeButton(QStringLiteral("导入"), [this] { btnImportClick(); });
    rowButtons->addWidget(btnImport);
    rowButtons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *rowLayout = new QVBoxLayout(rowPage);
    rowLayout->addWidget(lRows);
    rowLayout->addWidget(rowGrid, 1);
    rowLayout->addLayout(rowButtons);
    // clicked comes only from the operator, so setting the box from code does not rewrite the
    // staged rows.
    connect(chkAll, &QCheckBox::clicked, this, &MappedImportWindow::chkAllClick);
    // A single row's tick is kept in m_staged only; the run sees it because btnImportClick hands
    // that list to runImport.
    connect(rowGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == 0 && item->row() < m_staged.size())
            m_staged[item->row()].ticked = item->checkState() == Qt::Checked;
    });

    // The stack is still empty, so this is page 0 until insertLeadingPage moves it. The rows page
    // must directly follow, as btnNext3Click goes to m_mappingPage + 1.
    m_mappingPage = pages->addWidget(mapPage);
    pages->addWidget(rowPage);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("importProgress"));
    progress->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(progress);
}

// m_run points to a RowProgress on btnImportClick's stack and is set only while runImport is
// running; at other times an empty Progress is returned.
sheetimport::Progress MappedImportWindow::rowsDone() const
{
    RowProgress *run = m_run;
    if (!run)
        return {};
    return run->callback();
}

// Each page goes in just before the mapping page, so several keep the order of the calls: the
// first becomes page 0, the second page 1, and the mapping then stands at 2. The index is looked
// up again through mapGrid's parent, which is the mapping page.
void MappedImportWindow::insertLeadingPage(QWidget *page)
{
    pages->insertWidget(m_mappingPage, page);
    m_mappingPage = pages->indexOf(mapGrid->parentWidget());
}

// The table takes ownership of the new header item. Column 2 is the one fillRows fills with each
// staged row's label.
void MappedImportWindow::setRowCaption(const QString &caption)
{
    rowGrid->setHorizontalHeaderItem(2, new QTableWidgetItem(caption));
}

// Starts the window afresh: the lists are emptied before the two fill calls so that both grids
// come up blank. Unlike resetMapping, it leaves the saved mapping in the database alone. Page 0 is
// the first leading page when there is one.
void MappedImportWindow::FormActivate()
{
    applyFontSize();
    m_mapping.clear();
    m_staged.clear();
    m_file.clear();
    fillMapping();
    fillRows();
    lMapping->setText(QStringLiteral("请选择要导入的字段"));
    btnNext3->setEnabled(false);
    pages->setCurrentIndex(0);
}

// Going back leaves m_staged as it is; the next btnNext3Click replaces it.
void MappedImportWindow::showMappingPage() { pages->setCurrentIndex(m_mappingPage); }

void MappedImportWindow::resetMapping()
{
    m_mapping.clear();
    m_file.clear();
    // Saved after the clear, so that the empty list is what gets stored.
    sheetimport::saveMapping(MainDb(), m_mapping);
    fillMapping();
    lMapping->setText(QStringLiteral("请选择要导入的字段"));
    btnNext3->setEnabled(false);
}

// Reads m_file from disk on every call: when it is opened, when rows are staged and again for the
// run. The file must therefore stay readable until the import has started. The message is given
// here, so callers just return on an empty result.
std::optional<workbook::Sheet> MappedImportWindow::readSheet()
{
    auto sheet = workbook::readFirstSheet(m_file);
    if (!sheet)
        Messages::info(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
    return sheet;
}

// Returns false, with m_file emptied again, when the workbook cannot be read; btnNext3Click does
// nothing without a file.
bool MappedImportWindow::openFile(const QString &path)
{
    // Must be set first, because readSheet takes its path from m_file.
    m_file = path;
    const auto sheet = readSheet();
    if (!sheet) {
        m_file.clear();
        return false;
    }
    // The sheet's first row holds the captions; a sheet without rows gives an empty mapping and a
    // count of 0.
    const QStringList captions = sheet->rows.isEmpty() ? QStringList() : sheet->rows.first();
    m_mapping = sheetimport::mapCaptions(MainDb(), captions, m_table);
    lMapping->setText(QStringLiteral("请选择要导入的字段（共") + QString::number(m_mapping.size())
                      + QStringLiteral("个字段）"));
    fillMapping();
    btnNext3->setEnabled(true);
    return true;
}

void MappedImportWindow::btnOpenClick()
{
    const QString path = ListKit::chooseWorkbook(this);
    if (!path.isEmpty())
        openFile(path);
}

// Keeps tick and field together: a row is ticked exactly when the field given is not empty. Each
// change is saved at once, then the grid is redrawn so that the drop-down's enabled state follows.
// A row outside the mapping is ignored.
void MappedImportWindow::setMappedField(int row, const QString &fieldId)
{
    if (row < 0 || row >= m_mapping.size())
        return;
    m_mapping[row].fieldId = fieldId;
    m_mapping[row].ticked = !fieldId.isEmpty();
    sheetimport::saveMapping(MainDb(), m_mapping);
    fillMapping();
}

// Rebuilds the whole grid from m_mapping, row i showing entry i; the itemChanged handler and the
// drop-downs rely on that match. m_filling must be true throughout, or setting the tick cells
// would be taken for the operator's clicks.
void MappedImportWindow::fillMapping()
{
    m_filling = true;
    const auto fields = sheetimport::dictionary(MainDb(), m_table);
    mapGrid->setRowCount(int(m_mapping.size()));
    for (int i = 0; i < m_mapping.size(); ++i) {
        const auto &m = m_mapping.at(i);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(m.ticked ? Qt::Checked : Qt::Unchecked);
        mapGrid->setItem(i, 0, tick);
        auto *caption = new QTableWidgetItem(m.caption);
        caption->setFlags(Qt::ItemIsEnabled);
        mapGrid->setItem(i, 1, caption);
        auto *combo = new QComboBox(mapGrid);
        // The blank entry carries an empty id, so choosing it unmaps the row.
        combo->addItem(QString(), QString());
        for (const auto &[id, name] : fields)
            combo->addItem(name, id);
        // findData gives -1 for an id the dictionary does not have; qMax turns that into 0, the
        // blank entry.
        combo->setCurrentIndex(qMax(0, combo->findData(m.fieldId)));
        combo->setEnabled(m.ticked);
        // activated fires for the operator's choice only, not for setCurrentIndex. The captured i
        // stays right because the drop-downs are made anew at every redraw.
        connect(combo, &QComboBox::activated, this,
                [this, i, combo] { setMappedField(i, combo->currentData().toString()); });
        mapGrid->setCellWidget(i, 2, combo);
    }
    m_filling = false;
}

// Reads the sheet, lets the import stage its rows for the mapped columns and shows them. Earlier
// staged rows, with their ticks and statuses, are replaced; new ones are staged with the current
// state of 全选.
void MappedImportWindow::btnNext3Click()
{
    if (m_file.isEmpty())
        return;
    const auto sheet = readSheet();
    if (!sheet)
        return;
    // Needed although setMappedField saves too: a tick set in the grid has so far changed only
    // m_mapping.
    sheetimport::saveMapping(MainDb(), m_mapping);
    m_staged = stageRows(*sheet, sheetimport::mappedColumns(m_mapping), chkAll->isChecked());
    lRows->setText(QStringLiteral("选择要导入的 ") + m_noun + QStringLiteral("资料（共")
                   + QString::number(m_staged.size()) + QStringLiteral("条记录）"));
    fillRows();
    btnImport->setEnabled(chkAll->isChecked());
    pages->setCurrentIndex(m_mappingPage + 1);
}

// Redraws the list from m_staged, grid row i being staged row i, which the tick handler depends
// on. It is called after staging, after 全选 and after a run, to show the new statuses.
void MappedImportWindow::fillRows()
{
    m_filling = true;
    rowGrid->setRowCount(int(m_staged.size()));
    for (int i = 0; i < m_staged.size(); ++i) {
        const auto &s = m_staged.at(i);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(s.ticked ? Qt::Checked : Qt::Unchecked);
        rowGrid->setItem(i, 0, tick);
        rowGrid->setItem(i, 1, new QTableWidgetItem(glyphText(s.glyph)));
        rowGrid->setItem(i, 2, new QTableWidgetItem(s.label));
        auto *status = new QTableWidgetItem(s.status);
        if (s.glyph == sheetimport::Failed)
            status->setForeground(QColor(200, 50, 50));
        rowGrid->setItem(i, 3, status);
    }
    m_filling = false;
}

// Unlike a single tick, this is stored in the database at once. The redraw then shows every row in
// the new state.
void MappedImportWindow::chkAllClick()
{
    for (auto &s : m_staged)
        s.ticked = chkAll->isChecked();
    sheetimport::saveStaged(MainDb(), m_staged);
    fillRows();
    btnImport->setEnabled(chkAll->isChecked());
}

// Runs the import on the staged rows. A refusal from the import is shown alone, without a summary
// or a refresh of the master list; a database error likewise ends here.
void MappedImportWindow::btnImportClick()
{
    if (m_staged.isEmpty()) {
        Messages::info(QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    const auto sheet = readSheet();
    if (!sheet)
        return;
    Outcome outcome;
    try {
        RowProgress shown(progress);
        m_run = &shown;
        // Declared after shown, so it is undone first: m_run is null again before the RowProgress
        // it points to is destroyed, also when runImport throws.
        const auto done = qScopeGuard([this] { m_run = nullptr; });
        outcome = runImport(*sheet, sheetimport::mappedColumns(m_mapping), m_staged);
    } catch (const DatabaseError &e) {
        // runImport works on m_staged itself and may have changed rows before it threw, so the
        // grid is redrawn here as well.
        fillRows();
        Messages::error(DatabaseErrorText(e)); // the run was rolled back whole
        return;
    }
    fillRows();
    if (!outcome.refusal.isEmpty()) {
        Messages::info(outcome.refusal);
        return;
    }
    Messages::info(sheetimport::summary(outcome.total, outcome.imported, outcome.failed, outcome.cancelled));
    SharedQuery *list = F_DataModule->query(m_listQuery);
    // Only a list that is already open is read again; a closed one is not opened for this.
    if (list->isOpen())
        list->refresh();
}

void MappedImportWindow::done(int r) { MasterDialog::done(r); }

// ---------------------------------------------------------------- fixed-column import

FixedImportWindow::FixedImportWindow(const QString &title, const QString &instructions, const QString &templateFile,
                                     const QStringList &columns, const QString &mainText, bool withOpen,
                                     QWidget *parent)
    : MasterDialog(parent)
{
    setWindowTitle(title);
    resize(720, 480);
    pages = new QStackedWidget(this);

    auto *first = new QWidget(pages);
    auto *heading = new QLabel(QStringLiteral("第一步：准备导入数据"), first);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto *text = new QLabel(instructions, first);
    text->setWordWrap(true);
    auto *firstButtons = new QHBoxLayout;
    firstButtons->addWidget(ListKit::templateLink(templateFile, first));
    firstButtons->addStretch();
    // Without a separate open button btnOpen stays null and F2 is not bound, so code using btnOpen
    // must allow for that.
    if (withOpen) {
        btnOpen = makeButton(QStringLiteral("打开文件(F2)"), [this] { btnOpenClick(); });
        firstButtons->addWidget(btnOpen);
        bindKey(Qt::Key_F2, [this] { btnOpenClick(); });
    }
    btnNext3 = makeButton(QStringLiteral("下一步(&N)"), [this] { btnNext3Click(); });
    firstButtons->addWidget(btnNext3);
    firstButtons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *firstLayout = new QVBoxLayout(first);
    firstLayout->addWidget(heading);
    firstLayout->addWidget(text, 1);
    m_instructionOptions = new QVBoxLayout;
    firstLayout->addLayout(m_instructionOptions);
    firstLayout->addLayout(firstButtons);

    auto *second = new QWidget(pages);
    m_resultOptions = new QVBoxLayout;
    // The extra column in front has no caption and holds the flag; the caller's columns start at
    // 1.
    grid = resultTable(QStringList{QString()} + columns, second);
    grid->setColumnWidth(0, 30);
    auto *secondButtons = new QHBoxLayout;
    // The legend: each flag's picture with its meaning.
    secondButtons->addWidget(new QLabel(QStringLiteral("符号："), second));
    const QPair<QString, QString> flags[] = {{QStringLiteral("0"), QStringLiteral("表示数据正确")},
                                             {QStringLiteral("1"), QStringLiteral("表示数据存在问题，但可导入")},
                                             {QStringLiteral("2"), QStringLiteral("表示不可导入")}};
    for (const auto &[flag, meaning] : flags) {
        auto *picture = new QLabel(second);
        picture->setPixmap(flagIcon(flag).pixmap(16, 16));
        secondButtons->addWidget(picture);
        secondButtons->addWidget(new QLabel(flag + QLatin1Char(' ') + meaning + QStringLiteral("　"), second));
    }
    secondButtons->addWidget(new QLabel(QStringLiteral("“提示信息”列有详细说明"), second));
    secondButtons->addStretch();
    secondButtons->addWidget(makeButton(QStringLiteral("上一步(&P)"), [this] { btnPrev4Click(); }));
    // btnMainClick is pure virtual in this class. The lambda calls it only at a click, when the
    // derived object is complete; a direct call from this constructor would not reach the member's
    // version.
    btnMain = makeButton(mainText, [this] { btnMainClick(); });
    secondButtons->addWidget(btnMain);
    secondButtons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *secondLayout = new QVBoxLayout(second);
    secondLayout->addLayout(m_resultOptions);
    secondLayout->addWidget(grid, 1);
    secondLayout->addLayout(secondButtons);

    pages->addWidget(first);
    pages->addWidget(second);
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("importProgress"));
    progress->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(progress);
    // F5 normally works on the result page only, page 1. mainKeyOnBothPages is read at the key
    // press, so a derived constructor can still set it.
    bindKey(Qt::Key_F5, [this] {
        if (pages->currentIndex() == 1 || mainKeyOnBothPages)
            btnMainClick();
    });
}

// Runs the step before returning, so it may capture the caller's locals by reference. An exception
// passes through to the caller, and the guard clears m_run before shown goes away.
void FixedImportWindow::withProgress(const std::function<void()> &run)
{
    RowProgress shown(progress);
    m_run = &shown;
    const auto done = qScopeGuard([this] { m_run = nullptr; });
    run();
}

// Empty unless called from within a step that withProgress is running.
sheetimport::Progress FixedImportWindow::rowsDone() const
{
    RowProgress *run = m_run;
    if (!run)
        return {};
    return run->callback();
}

void FixedImportWindow::FormActivate()
{
    applyFontSize();
    grid->setRowCount(0);
    pages->setCurrentIndex(0);
}

// Only turns the page; the result rows are put there by showRows.
void FixedImportWindow::btnNext3Click() { pages->setCurrentIndex(1); }

// FormActivate is virtual, so going back also runs the derived class's reset, not just the
// emptying of the grid.
void FixedImportWindow::btnPrev4Click() { FormActivate(); }

// Plain N and P act like the two buttons, whose own shortcuts need Alt. With any modifier held the
// key goes on to the base class.
void FixedImportWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_N) {
        btnNext3Click();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_P) {
        btnPrev4Click();
        return;
    }
    MasterDialog::keyPressEvent(event);
}

// Texts beyond the grid's columns are dropped: with 9 columns, a row of 10 texts loses its last. A
// shorter row simply sets fewer cells.
void FixedImportWindow::showRows(const QVector<QStringList> &rows)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size() && c < grid->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).at(c));
            // Column 0 shows the flag as text beside its picture; for "2" that text is red, while
            // the row's other cells keep the normal colour.
            if (c == 0) {
                const QString &flag = rows.at(r).at(0);
                item->setIcon(flagIcon(flag));
                if (flag == QLatin1String("2"))
                    item->setForeground(QColor(200, 50, 50));
            }
            grid->setItem(r, c, item);
        }
}

// ---------------------------------------------------------------- import into a document

DocumentSheetImport::DocumentSheetImport(const QString &title, const QString &instructions,
                                         const QString &templateFile, const QStringList &columns, QWidget *parent)
    : FixedImportWindow(title, instructions, templateFile, columns, QStringLiteral("导入(F5)"), true, parent)
{
    // Replaces the base constructor's 720 x 480, and the next line its flag column width of 30.
    resize(900, 480);
    grid->setColumnWidth(0, 48);
}

// The context is stored before the dialog opens, because judge() and write() in a member reach the
// document through context().
void DocumentSheetImport::run(const DocumentContext &context)
{
    m_context = context;
    exec();
}

// Also reached through 上一步: the counts are cleared and 下一步 is disabled, so after going back the
// workbook must be opened again before the import can run.
void DocumentSheetImport::FormActivate()
{
    FixedImportWindow::FormActivate();
    m_read = {};
    btnNext3->setEnabled(false);
}

void DocumentSheetImport::btnOpenClick()
{
    const QString path = ListKit::chooseWorkbook(this);
    if (!path.isEmpty())
        openFile(path);
}

// Judges the sheet and fills the result list while the first page is still showing; 下一步 then only
// has to turn to it. An unreadable workbook returns before the earlier counts are touched.
void DocumentSheetImport::openFile(const QString &path)
{
    const auto sheet = workbook::readFirstSheet(path);
    if (!sheet) {
        Messages::info(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        return;
    }
    // Cleared before judging, so that a failed judgement leaves 0 rows and btnMainClick refuses to
    // write.
    m_read = {};
    try {
        withProgress([&] { m_read = judge(*sheet); });
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e)); // rolled back whole
        return;
    }
    showRows(preview());
    btnNext3->setEnabled(true);
}

// Reads back what judge() stored. The first text, ghs_sn, is the one showRows takes as the flag,
// so it must stay in front. With prices hidden an empty text holds the place; leaving it out would
// move discount, quantity and verdict one column to the left.
QVector<QStringList> DocumentSheetImport::preview()
{
    QVector<QStringList> rows;
    for (const Row &r : MainDb().query(sheetimport::judgedRowsSql(), {CurAdminName, SessionMark(), SessionMark()}))
        rows << QStringList{r.text(QStringLiteral("ghs_sn")),
                            r.text(QStringLiteral("g_sn")),
                            r.text(QStringLiteral("g_name")),
                            r.text(QStringLiteral("dw_name")),
                            r.text(QStringLiteral("gg_name")),
                            pricesShown ? r.text(QStringLiteral("ts_dj")) : QString(),
                            r.text(QStringLiteral("ts_dzl")),
                            r.text(QStringLiteral("ts_sl")),
                            r.text(QStringLiteral("ts_note"))};
    return rows;
}

// Writes the judged rows and closes the dialog. After a database error the dialog stays open with
// m_read intact, so the operator can try again without reopening the workbook.
void DocumentSheetImport::btnMainClick()
{
    if (m_read.rows == 0) {
        Messages::info(QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    Written w;
    try {
        withProgress([&] { w = write(); });
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // The caller is told only when write() really changed the number and a callback was given.
    // This comes before the summary and accept(), so the caller has the new number by the time
    // run() returns.
    if (w.number != m_context.number && m_context.renumbered)
        m_context.renumbered(w.number);
    // The total and the refused rows come from judging, the imported count from writing: 10 rows
    // read with 2 refused and 8 written are reported as 10, 8 and 2.
    Messages::info(sheetimport::summary(m_read.rows, w.imported, m_read.refused));
    m_read = {};
    accept();
}

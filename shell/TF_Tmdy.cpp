// The barcode label window and its quantity dialog.
#include "shell/TF_Tmdy.h"

#include "frame/NumberEdit.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "shell/LabelQueue.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Collects goods with a label count in a queue, shows it in a grid and prints it through a report
// template. Goods enter either by code through btnAddClick or as a multiple selection from a
// picker that floats over the grid; both ways write with labels::addToQueue and then reload the
// queue. The two queries are opened when the window is shown and closed in done(). An event filter
// on the child widgets gives the function keys one meaning with the picker open and another
// without it. The small quantity dialog changes the count of one queued row.
const QString kTemplate = QStringLiteral("report\\txm.fr3");

QString countOf(const ListGrid &grid) { return QString::number(grid.visibleRowCount()); }

} // namespace

TF_Tmdy::TF_Tmdy(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("条码打印"));
    m_queue = F_DataModule->query(QStringLiteral("Q_Tm"));
    m_goods = F_DataModule->query(QStringLiteral("Q_Goods8"));

    btnModi = new QPushButton(QStringLiteral("修改"), this);
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnPrint = new QPushButton(QStringLiteral("打印"), this);
    btnSet = new QPushButton(QStringLiteral("条码设置"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnModi, btnDel, btnExit, btnPrint, btnSet}) {
        // In a QDialog, Enter clicks an auto-default button. Turning that off leaves Enter in the
        // goods box to the search alone.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    edtGoods = new QLineEdit(this);
    edtGoods->setPlaceholderText(QStringLiteral("回车键开始查询"));
    // Must be paired with the textEdited and returnPressed connections below, which take what the
    // box holds as the search key.
    ListKit::refuseTypedCharacters(edtGoods);
    btnPick = new QToolButton(this);
    btnPick->setText(QStringLiteral("…"));
    btnPick->setFocusPolicy(Qt::NoFocus);
    edtSl = new QLineEdit(this);
    // The range and the length of three keep the count between 0 and 999.
    edtSl->setValidator(new QIntValidator(0, 999, edtSl));
    edtSl->setMaxLength(3);
    edtSl->setFixedWidth(60);
    btnAdd = new QPushButton(QStringLiteral("增加(F4)"), this);
    btnAdd->setAutoDefault(false);
    auto *entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
    entry->addWidget(edtGoods, 1);
    entry->addWidget(btnPick);
    entry->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
    entry->addWidget(edtSl);
    entry->addWidget(btnAdd);

    cxGrid1 = new ListGrid(m_queue, this);
    cxGrid1->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                         {QStringLiteral("g_sj"), QStringLiteral("零售价")},
                         {QStringLiteral("tm_sl"), QStringLiteral("数量"), 0}});
    ColumnFormat price;
    price.displayFormat = QStringLiteral("￥,0.00;-￥,0.00");
    // The delegate is bound by position: column 3, counted from 0, is g_sj. Changing the order in
    // setColumns means changing this index too.
    cxGrid1->view()->setItemDelegateForColumn(3, new ColumnFormatDelegate(price, cxGrid1->view()));
    cxGrid1->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("商品合计：") + countOf(g); });
    cxGrid1->setFooter(QStringLiteral("tm_sl"), [](const ListGrid &g) {
        // Adds up the visible rows only, so the total follows the grid's filter; counts of 2 and 3
        // show as "5", without decimals.
        double sum = 0;
        for (const Row &r : g.visibleRows())
            sum += r.num(QStringLiteral("tm_sl"));
        return QString::number(sum, 'f', 0);
    });
    cxGrid1->view()->setColumnWidth(1, 260);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(buttons);
    lay->addLayout(entry);
    lay->addWidget(cxGrid1, 1);

    // The picker floats over the queue grid.
    pnlGoods = new QFrame(this);
    pnlGoods->setFrameShape(QFrame::StyledPanel);
    pnlGoods->setAutoFillBackground(true);
    lblNote = new QLabel(QStringLiteral("可以按住[CTRL]或[Shift]键,\r用鼠标点击列表中的商品实现多选"), pnlGoods);
    cxGoods = new ListGrid(m_goods, pnlGoods);
    cxGoods->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("g_sptm"), QStringLiteral("商品条码")},
                         {QStringLiteral("g_sj"), QStringLiteral("零售价")}});
    cxGoods->view()->setItemDelegateForColumn(3, new ColumnFormatDelegate(price, cxGoods->view()));
    cxGoods->setMultiSelect(true);
    cxGoods->setFooter(QStringLiteral("g_sn"),
                       [](const ListGrid &g) { return QStringLiteral("商品合计:") + countOf(g); });
    cxGoods->view()->setColumnWidth(1, 240);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"), pnlGoods);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), pnlGoods);
    for (QPushButton *b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        // Without focus on click, the buttons leave the keyboard where it was, in the search box
        // or the list.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto *pickerButtons = new QHBoxLayout;
    pickerButtons->addWidget(lblNote, 1);
    pickerButtons->addWidget(btnOK);
    pickerButtons->addWidget(btnCancel);
    auto *pickerLay = new QVBoxLayout(pnlGoods);
    pickerLay->setContentsMargins(4, 4, 4, 4);
    pickerLay->addWidget(cxGoods, 1);
    pickerLay->addLayout(pickerButtons);
    pnlGoods->hide();
    resize(820, 560);

    connect(btnModi, &QPushButton::clicked, this, &TF_Tmdy::btnModiClick);
    connect(btnDel, &QPushButton::clicked, this, &TF_Tmdy::btnDelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrint, &QPushButton::clicked, this, &TF_Tmdy::btnPrintClick);
    connect(btnSet, &QPushButton::clicked, this, &TF_Tmdy::btnSetClick);
    connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    connect(btnPick, &QToolButton::clicked, this, &TF_Tmdy::btnPickClick);
    connect(btnOK, &QPushButton::clicked, this, &TF_Tmdy::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TF_Tmdy::hidePicker);
    // Typed, pasted or committed by an input method: the picker opens on what the box holds.
    connect(edtGoods, &QLineEdit::textEdited, this, &TF_Tmdy::filterPicker);
    // textEdited does not fire for setText() or clear(), so taking over a code or emptying the box
    // from code does not reopen the picker.
    connect(edtGoods, &QLineEdit::returnPressed, this, &TF_Tmdy::filterPicker);
    // A double click only puts the code into the box and moves on to the count; the goods are
    // queued when btnAddClick runs, for instance by F4.
    connect(cxGoods, &ListGrid::rowDoubleClicked, this, [this] {
        if (m_goods->currentIndex() < 0)
            return;
        edtGoods->setText(m_goods->field(QStringLiteral("g_sn")));
        hidePicker();
        edtSl->setFocus();
        edtSl->selectAll();
    });
    edtSl->installEventFilter(this);
    cxGrid1->view()->installEventFilter(this);
    // findChildren() searches all levels, including the inner widgets of the grids, but finds only
    // what exists already. A widget created after this loop would not pass its keys to handleKey.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Covers a window that is destroyed without going through done().
TF_Tmdy::~TF_Tmdy()
{
    m_queue->close();
    m_goods->close();
}

// isHidden() reflects the panel's own hide() and show(); isVisible() would also be false whenever
// the whole window is not on screen.
bool TF_Tmdy::pickerShown() const { return !pnlGoods->isHidden(); }

void TF_Tmdy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs at every show and starts afresh: picker closed, code box empty, count 1. It opens the
// queries that done() closed at the end of the previous showing.
void TF_Tmdy::FormActivate()
{
    if (UiFontSize > 0) {
        QFont f = font();
        f.setPointSize(UiFontSize);
        setFont(f);
    }
    hidePicker();
    edtGoods->clear();
    edtSl->setText(QStringLiteral("1"));
    m_queue->open();
    m_goods->open();
    if (!m_queue->isEmpty())
        cxGrid1->selectRow(0);
    edtGoods->setFocus();
}

// Accepting, rejecting and the title bar's close button all end here, which makes it the one place
// to close the queries for a normal exit.
void TF_Tmdy::done(int result)
{
    hidePicker();
    m_queue->close();
    m_goods->close();
    QDialog::done(result);
}

void TF_Tmdy::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placePicker();
}

void TF_Tmdy::placePicker()
{
    const QRect grid = cxGrid1->geometry();
    // Grid and panel share the dialog as parent, so the coordinates can be used as they are. The
    // panel keeps at least 200 pixels: over a grid 150 high it reaches 50 below it.
    pnlGoods->setGeometry(grid.left(), grid.top(), grid.width(), std::max(grid.height(), 200));
}

void TF_Tmdy::showPicker()
{
    if (!m_goods->isOpen())
        m_goods->open();
    placePicker();
    pnlGoods->show();
    pnlGoods->raise();
}

void TF_Tmdy::hidePicker() { pnlGoods->hide(); }

// Opens the picker, then narrows it to goods whose name, g_jm, code or barcode contains the
// trimmed key. An empty key removes the filter and lists everything. Selecting the first match
// lets F5 take it at once.
void TF_Tmdy::filterPicker()
{
    showPicker();
    const QString key = edtGoods->text().trimmed();
    if (key.isEmpty())
        cxGoods->clearFilter();
    else
        cxGoods->setFilter(ListKit::fieldsContain(
            {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm")}, key));
    if (cxGoods->visibleRowCount() > 0)
        cxGoods->selectRow(0);
}

// Lists all goods when the box is empty. With text in it, typing or Enter does the opening.
void TF_Tmdy::btnPickClick()
{
    if (edtGoods->text().isEmpty())
        filterPicker();
}

// toInt() gives 0 for text it cannot read, so an empty box counts as 0.
int TF_Tmdy::quantity() const { return edtSl->text().toInt(); }

void TF_Tmdy::reloadQueue() { m_queue->refresh(); }

// Leaves the count as it is, so that several goods can be added with the same one.
void TF_Tmdy::readyForNext()
{
    edtGoods->clear();
    edtGoods->setFocus();
}

// Hands all selected codes over in one call with one count: three goods and a count of 5 pass the
// same 5 for each. Unlike btnAddClick it does not ask about goods already queued.
void TF_Tmdy::btnOKClick()
{
    if (!pickerShown() || cxGoods->visibleRowCount() == 0)
        return;
    QStringList codes;
    for (const Row &r : cxGoods->selectedRows())
        codes << r.text(QStringLiteral("g_sn"));
    labels::addToQueue(MainDb(), codes, quantity());
    hidePicker();
    reloadQueue();
    readyForNext();
}

// Checks in order that a code is given, that the goods exist and, if they are queued already, that
// the operator agrees to add to the count. Declining leaves both the queue and the typed code
// untouched.
void TF_Tmdy::btnAddClick()
{
    hidePicker();
    const QString code = edtGoods->text().trimmed();
    if (code.isEmpty()) {
        Messages::info(QStringLiteral("请输入商品编号！"));
        return;
    }
    Database &db = MainDb();
    if (!labels::goodsExists(db, code)) {
        Messages::info(QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
        return;
    }
    if (labels::isQueued(db, code) && !Messages::ask(QStringLiteral("商品编号已经存在，是否累加条码数量？")))
        return;
    labels::addToQueue(db, code, quantity());
    reloadQueue();
    // The reload can move the current row, so both the query and the grid are set to the goods
    // just added; btnModiClick and btnDelClick work on the query's current row.
    m_queue->locate(QStringLiteral("g_sn"), code);
    cxGrid1->locate(QStringLiteral("g_sn"), code);
    readyForNext();
}

void TF_Tmdy::btnModiClick()
{
    if (m_queue->isEmpty() || m_queue->currentIndex() < 0)
        return;
    // The dialog gets copies of the row's values and writes by id itself, so the queue is reloaded
    // only after it was accepted.
    TF_Tmdy_Modi dlg(m_queue->current().integer(QStringLiteral("id")), m_queue->field(QStringLiteral("g_sn")),
                     m_queue->current().num(QStringLiteral("tm_sl")), this);
    if (dlg.exec() == QDialog::Accepted)
        reloadQueue();
}

void TF_Tmdy::btnDelClick()
{
    if (m_queue->isEmpty() || m_queue->currentIndex() < 0)
        return;
    // Removal goes by goods code, not by row id. The code is read before the question, so the
    // answer applies to the row that was current when it was asked.
    const QString code = m_queue->field(QStringLiteral("g_sn"));
    if (!Messages::ask(QStringLiteral("您确定要删除选中的商品条码吗？")))
        return;
    labels::removeFromQueue(MainDb(), code);
    reloadQueue();
    readyForNext();
}

// Loads the template before the label rows are prepared, so a failed load ends here without
// touching them.
void TF_Tmdy::btnPrintClick()
{
    if (m_queue->isEmpty())
        return;
    report::Report report;
    if (!report.loadFromFile(kTemplate)) {
        report.checkLoaded(); // names the missing file
        return;
    }
    // The label rows are read with the rebuild and given to the report as plain data.
    report.setDataset(report::kLinesDataset, ToReportDataset(labels::prepareLabels(MainDb())));
    report.showPreview(this);
}

// Opens the designer on the template btnPrintClick uses. No label data is set, so this also works
// with an empty queue.
void TF_Tmdy::btnSetClick()
{
    report::Report report;
    report.loadFromFile(kTemplate);
    report.design(this);
}

// Returns true when the key is used up. With the picker open only F5 and Esc count, and the other
// keys go on to the focused widget; F4 cannot add goods then. Esc thus works in two steps: the
// first closes the picker, the next one the window.
bool TF_Tmdy::handleKey(int key)
{
    if (pickerShown()) {
        if (key == Qt::Key_F5) {
            btnOKClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hidePicker();
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_F4:
        btnAddClick();
        return true;
    case Qt::Key_F3:
        // F3 also resets the count to 1 and selects it, so a typed digit replaces it.
        edtSl->setText(QStringLiteral("1"));
        edtSl->setFocus();
        edtSl->selectAll();
        return true;
    case Qt::Key_F2:
        edtGoods->clear();
        edtGoods->setFocus();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool TF_Tmdy::eventFilter(QObject *watched, QEvent *event)
{
    // Moving on to the count or the queue grid ends the search. The picker's own list is not named
    // here, so clicking in it keeps the panel open.
    if (event->type() == QEvent::FocusIn && (watched == edtSl || watched == cxGrid1->view()))
        hidePicker();
    // The window() test restricts the keys to widgets of this dialog, leaving out any child that
    // is a window of its own. isWidgetType() must come before the cast.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && handleKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

TF_Tmdy_Modi::TF_Tmdy_Modi(qint64 queueId, const QString &goodsCode, double count, QWidget *parent)
    : QDialog(parent), m_queueId(queueId)
{
    setWindowTitle(QStringLiteral("条码数量"));
    edtCode = new QLineEdit(goodsCode, this);
    edtCode->setReadOnly(true);
    edtSl = new QLineEdit(this);
    // Negative numbers can be typed here, and btnSaveClick turns them down with a message. The
    // length of four fits both "-999" and "9999".
    edtSl->setValidator(new QIntValidator(-999, 9999, edtSl));
    edtSl->setMaxLength(4);
    // The cast drops any fraction: a stored 2.7 would show as 2.
    edtSl->setText(QString::number(qint64(count)));
    btnSave = new QPushButton(QStringLiteral("保存(F5)"), this);
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("商品编号："), this), 0, 0);
    form->addWidget(edtCode, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("条码数量："), this), 1, 0);
    form->addWidget(edtSl, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    lay->addLayout(form);
    lay->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TF_Tmdy_Modi::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    edtSl->setFocus();
    edtSl->selectAll();
}

// A text that is no number, such as an empty box or a lone "-", is refused first, then a negative
// count. Zero is accepted. Only a count that passes is written, and accepting makes the caller
// reload the queue.
void TF_Tmdy_Modi::btnSaveClick()
{
    bool ok = false;
    const int count = edtSl->text().trimmed().toInt(&ok);
    if (!ok) {
        Messages::info(QStringLiteral("请输入条码数量！"));
        return;
    }
    if (count < 0) {
        Messages::info(QStringLiteral("数量不能小于0！"));
        return;
    }
    labels::setQueueCount(MainDb(), m_queueId, count);
    accept();
}

void TF_Tmdy_Modi::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        btnSaveClick();
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes without change
}

// Registers a factory and a rights check under the same key, "Tmdy". Both are lambdas, so the
// window is created and the right looked up when they are called, not at registration.
void registerLabelWindow()
{
    WindowRegistry::registerWindow(QStringLiteral("Tmdy"), [](QWidget *parent) { return new TF_Tmdy(parent); });
    WindowRegistry::registerRight(
        QStringLiteral("Tmdy"), [] { return HasRight(QStringLiteral("qtcz"), 18); }, QStringLiteral("条码打印"));
}

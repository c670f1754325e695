// The shared frame of the document windows.
#include "frame/DocumentWindow.h"

#include "common/BillNo.h"
#include "frame/Combos.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/GoodsPicker.h"
#include "frame/HeaderChanger.h"
#include "frame/LineEditor.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A menu entry of its own caption that runs a command and takes its enabled state.
QAction *entry(QMenu &menu, const QString &caption, QAction *command, bool enabled = true)
{
    QAction *a = menu.addAction(caption);
    // The menus are built afresh at each right click, so copying the state once is enough. A
    // disabled or invisible command greys the entry even when `enabled` is true.
    a->setEnabled(enabled && command->isEnabled() && command->isVisible());
    QObject::connect(a, &QAction::triggered, command, &QAction::trigger);
    return a;
}

} // namespace

// The build order matters. The actions come first because both tabs make buttons from them; the
// entry tab comes before the pending tab because the latter connects both tabs' grids; the menus
// need the three grids. The entry tab must also be added first, since isEntryTab tests for index 0
// and the pending search for index 1.
DocumentWindow::DocumentWindow(const DocumentKind &kind, const DocumentScreen &screen, QWidget *parent)
    : MasterDialog(parent), m_kind(kind), m_screen(screen)
{
    setWindowTitle(kind.caption);
    resize(1180, 700);
    m_tabs = new QTabWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_tabs);

    actAdd = command(QStringLiteral("老商品添加(F2)"), Qt::Key_F2, [this] { show_Add_Form(); });
    actNewGoods = command(QStringLiteral("新商品添加(F9)"), Qt::Key_F9, [this] { btnNewClick(); });
    actModify = command(QStringLiteral("修改"), 0, [this] { btnModiClick(); });
    actDelete = command(QStringLiteral("删除"), 0, [this] { btnDelClick(); });
    actPrint = command(QStringLiteral("打印单据(&W)"), 0, [this] { printEntry(false); });
    actPreview = command(QStringLiteral("预览单据(&X)"), 0, [this] { printEntry(true); });
    actSave = command(QStringLiteral("保存(F5)"), Qt::Key_F5, [this] { saveDocument(); });
    actView = command(QStringLiteral("查看单据"), 0, [this] {
        if (!currentPendingNumber().isEmpty())
            preview(currentPendingNumber(), true);
    });
    actDeleteDocument = command(QStringLiteral("删除单据"), 0, [this] { deletePendingDocument(); });
    actAudit = command(QStringLiteral("单据审核"), 0, [this] { auditCurrent(); });
    actAuditAll = command(QStringLiteral("审核全部"), 0, [this] { auditAllListed(); });
    actChangeHeader = command(QStringLiteral("修改"), 0, [this] { changePendingHeader(); });
    actPrintList = command(QStringLiteral("打印"), 0, [this] { printPendingList(); });
    actPrintAll = command(QStringLiteral("连续打印"), 0, [this] { printAllPending(); });
    actExport = command(QStringLiteral("导出"), 0, [this] { exportPendingList(); });
    actAddLine = command(QStringLiteral("新增商品"), 0, [this] { addPendingLine(); });
    actModifyLine = command(QStringLiteral("修改商品"), 0, [this] { modifyPendingLine(); });
    actDeleteLine = command(QStringLiteral("删除商品"), 0, [this] { deletePendingLine(); });

    buildEntryTab();
    buildPendingTab();
    buildMenus();
    bindKeys();
}

DocumentWindow::~DocumentWindow()
{
    // The registered targets point at widgets of this window, so they are withdrawn before those
    // go. The two names must stay the same as in registerPickerTargets; an empty code means
    // nothing was registered.
    if (!m_callerCode.isEmpty())
        for (const char *kind : {"comUser", "tnote"})
            CallerTargets::unregisterTarget(m_callerCode, QLatin1String(kind));
    // Header controls a kind does not show never go into a layout and have no parent.
    for (QWidget *w : std::initializer_list<QWidget *>{RzPanel_Yhzh, tghs, btnPartner})
        if (w && !w->parent())
            delete w;
}

bool DocumentWindow::activationSkipped()
{
    // Nothing while a continuous print runs; the activation after a print only lowers its mark.
    if (BatchPrintingFlag == QLatin1String("1"))
        return true;
    // Both are enabled before the print mark is tested, so the activation that follows a print
    // makes saving possible as well.
    actSave->setEnabled(true);
    btnOK->setEnabled(true);
    if (PrintingFlag != QLatin1String("1"))
        return false;
    // The mark covers one activation: lowered here, it lets the next one run in full. True tells
    // the caller to leave the window as it stands.
    PrintingFlag = QStringLiteral("0");
    return true;
}

void DocumentWindow::refillHeaderCombos(QComboBox *handler, QComboBox *settlement, const QString &side,
                                        QComboBox *warehouse)
{
    // Handlers with the kind's staff flag (own scope with cs_shtc); the name shown stays chosen.
    const QString shown = handler->currentText();
    FillUserCombo(handler, kind().handlerFlag, QString());
    // With no name shown the first handler is chosen, or none in an empty list. A name that is no
    // longer listed makes findText return -1, which leaves the box without a choice instead of
    // putting another person there.
    handler->setCurrentIndex(shown.isEmpty() ? (handler->count() ? 0 : -1) : handler->findText(shown));
    if (settlement) {
        FillSettleModeCombo(settlement, side);
        // The setting is text: toInt makes 0 of anything that is no number, and the clamp holds
        // the rest to the first two entries, so "5" selects entry 1 and "-2" entry 0.
        settlement->setCurrentIndex(std::clamp(SettleModeDefault.toInt(), 0, 1));
    }
    FillDocumentWarehouses(warehouse);
    warehouse->setEnabled(true);
}

void DocumentWindow::registerPickerTargets(const QString &callerCode, QComboBox *handler, QWidget *note)
{
    m_callerCode = callerCode;
    CallerTargets::registerTarget(callerCode, QStringLiteral("comUser"), handler);
    CallerTargets::registerTarget(callerCode, QStringLiteral("tnote"), note);
}

QAction *DocumentWindow::command(const QString &text, int key, std::function<void()> run)
{
    auto *a = new QAction(text, this);
    if (key)
        a->setShortcut(QKeySequence(key)); // shown and dispatched by bindKeys, never as a window shortcut
    connect(a, &QAction::triggered, this, [a, run = std::move(run)] {
        // Buttons, menu entries, keys and double clicks meet here, so a disabled action stops
        // whichever way the command was called.
        if (a->isEnabled())
            run();
    });
    return a;
}

QPushButton *DocumentWindow::commandButton(QAction *action, const QString &caption)
{
    auto *b = new QPushButton(caption.isEmpty() ? action->text() : caption, this);
    // In a dialog an auto-default button can be pressed by Enter, which would run a command while
    // a header field is being keyed.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, action, &QAction::trigger);
    // The button follows the enabled state of its action and nothing else. Whether it is visible
    // is decided separately, in setLineButtons and activateFrame.
    auto sync = [b, action] { b->setEnabled(action->isEnabled()); };
    connect(action, &QAction::changed, b, sync);
    // `changed` reports later changes, so the state at creation is copied by hand.
    sync();
    return b;
}

void DocumentWindow::buildEntryTab()
{
    m_entryTab = new QWidget;
    auto *entry = new QVBoxLayout(m_entryTab);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(kind().caption + QStringLiteral("单"));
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
    cxGridView = new DocumentGrid(QStringLiteral("Q_Jhsp"), this);
    cxGridView->setColumns(m_screen.entryColumns);
    cxGridView->setEditable(m_screen.editable);
    cxGridView->setSums(m_screen.entrySums);
    entry->addWidget(cxGridView, 1);
    entryButtons = new QHBoxLayout;
    entry->addLayout(entryButtons);
    btnAdd = commandButton(actAdd, {});
    btnNew = commandButton(actNewGoods, {});
    btnModi = commandButton(actModify, {});
    btnDel = commandButton(actDelete, {});
    btnPrin = new QToolButton;
    btnPrin->setText(QStringLiteral("打印"));
    btnPrin->setPopupMode(QToolButton::InstantPopup);
    auto *printMenu = new QMenu(btnPrin);
    printMenu->addAction(actPrint);
    printMenu->addAction(actPreview);
    btnPrin->setMenu(printMenu);
    btnOK = commandButton(actSave, {});
    btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (QWidget *b : std::initializer_list<QWidget *>{btnAdd, btnNew, btnModi, btnDel, btnPrin, btnOK, btnExit})
        entryButtons->addWidget(b);
    entryButtons->addStretch();
    m_tabs->addTab(m_entryTab, m_screen.entryTab);

    // The partner: its name box, the "…" button and the floating list.
    const PartnerTable &p = kind().partnerTable();
    tghs = new QLineEdit;
    tghs->setMaxLength(32);
    tghs->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    ListKit::refuseTypedCharacters(tghs);
    btnPartner = makeButton(QStringLiteral("…"), [this] {
        // The panel is created further down; the lambda may name it already because it runs on a
        // click, long after the tab is built.
        RzPanelGhs->openFiltered({});
        RzPanelGhs->move(RzPanelGhs->parentWidget()->mapFromGlobal(tghs->mapToGlobal(QPoint(0, tghs->height()))));
    });
    RzPanelGhs = new PartnerPanel(kind().partner, false, this);
    connect(RzPanelGhs, &PartnerPanel::taken, this, &DocumentWindow::takePartner);
    // textEdited comes from typing and not from setText, so the name that takePartner writes into
    // the box doesn't open the panel again.
    connect(tghs, &QLineEdit::textEdited, this, [this](const QString &t) {
        RzPanelGhs->openFiltered(t.trimmed());
        RzPanelGhs->move(mapFromGlobal(tghs->mapToGlobal(QPoint(0, tghs->height()))));
    });
    btnPartner->setFixedWidth(28);
    // A kind without a partner table hides box and button, but the panel is made all the same:
    // bindKeys and activateFrame use it without a test.
    tghs->setVisible(!p.table.isEmpty());
    btnPartner->setVisible(!p.table.isEmpty());

    RzPanel_Yhzh = new AccountPanel;
    comYhzh = RzPanel_Yhzh->comYhzh;

    // The barcode panel floats over the entry tab.
    RzPanel_Tm = new BarcodePanel(m_entryTab);
    tSptm = RzPanel_Tm->tSptm;
    connect(RzPanel_Tm, &BarcodePanel::entered, this, [this] { tSptmEnter(); });
}

void DocumentWindow::buildPendingTab()
{
    m_pendingTab = new QWidget;
    auto *pending = new QVBoxLayout(m_pendingTab);
    auto *search = new QHBoxLayout;
    const PartnerTable &p = kind().partnerTable();
    auto *partnerLabel = new QLabel(p.caption + QStringLiteral("名称："));
    search->addWidget(partnerLabel);
    tGhsName = new QLineEdit;
    ListKit::refuseTypedCharacters(tGhsName);
    search->addWidget(tGhsName);
    auto *pendingPartner = makeButton(QStringLiteral("…"), [this] {
        RzPanel_Ghs2->openFiltered({});
        RzPanel_Ghs2->move(mapFromGlobal(tGhsName->mapToGlobal(QPoint(0, tGhsName->height()))));
    });
    pendingPartner->setFixedWidth(28);
    search->addWidget(pendingPartner);
    for (QWidget *w : std::initializer_list<QWidget *>{partnerLabel, tGhsName, pendingPartner})
        w->setVisible(!p.table.isEmpty());
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询：")));
    tchkKey = new QLineEdit;
    ListKit::refuseTypedCharacters(tchkKey);
    search->addWidget(tchkKey);
    search->addWidget(new QLabel(QStringLiteral("日期排列：")));
    comSort = new QComboBox;
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    search->addWidget(comSort);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); }));
    search->addStretch();
    pending->addLayout(search);
    RzPanel_Ghs2 = new PartnerPanel(kind().partner, true, this);
    // setText raises no textEdited, so the panel stays as it is and the search has to be started
    // explicitly.
    connect(RzPanel_Ghs2, &PartnerPanel::taken, this, [this](const QString &, const QString &name) {
        tGhsName->setText(name);
        btnSearch2Click();
    });
    connect(RzPanel_Ghs2, &PartnerPanel::allChosen, this, [this] {
        // The words for all partners go into the same box as a partner's name, and btnSearch2Click
        // hands them on as the partner filter.
        tGhsName->setText(QStringLiteral("全部") + kind().partnerTable().caption);
        btnSearch2Click();
    });
    connect(tGhsName, &QLineEdit::textEdited, this, [this](const QString &t) {
        RzPanel_Ghs2->openFiltered(t.trimmed());
        RzPanel_Ghs2->move(mapFromGlobal(tGhsName->mapToGlobal(QPoint(0, tGhsName->height()))));
    });

    cxGrid2View = new DocumentGrid(QStringLiteral("Q_Shdj"), this);
    cxGrid2View->setColumns(m_screen.pendingColumns);
    cxGrid2View->setSums(m_screen.pendingSums);
    // With no editable cell in the list, a double click anywhere on a row reaches actView.
    cxGrid2View->model()->setReadOnly(true);
    pending->addWidget(cxGrid2View, 3);
    labPendingPartner = new QLabel;
    pending->addWidget(labPendingPartner);
    cxGrid3View = new DocumentGrid(QStringLiteral("Q_Shsp"), this);
    cxGrid3View->setColumns(m_screen.pendingLineColumns);
    // The same cells may be edited as on the entry tab; editLine learns from its first argument
    // whether the line belongs to a pending document or to the one being keyed.
    cxGrid3View->setEditable(m_screen.editable);
    cxGrid3View->setSums(m_screen.entrySums);
    pending->addWidget(cxGrid3View, 2);
    auto *pb = new QHBoxLayout;
    btnView = commandButton(actView, {});
    btnDelDoc = commandButton(actDeleteDocument, {});
    btnCheckAll = commandButton(actAuditAll, {});
    btnChangeHeader = commandButton(actChangeHeader, {});
    btnPrintList = commandButton(actPrintList, {});
    btnPrintAll = commandButton(actPrintAll, {});
    btnExport = commandButton(actExport, {});
    btnAddLine = commandButton(actAddLine, {});
    btnModiLine = commandButton(actModifyLine, {});
    btnDelLine = commandButton(actDeleteLine, {});
    btnPendingExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (auto *b : {btnView, btnDelDoc, btnCheckAll, btnChangeHeader, btnPrintList, btnPrintAll, btnExport, btnAddLine,
                    btnModiLine, btnDelLine, btnPendingExit})
        pb->addWidget(b);
    pb->addStretch();
    pending->addLayout(pb);
    pending->addWidget(
        new QLabel(QStringLiteral("说明：") + QLatin1Char('\n') + m_screen.pendingNote.join(QLatin1Char('\n'))));
    m_tabs->addTab(m_pendingTab, m_screen.pendingTab);

    connect(cxGridView, &DocumentGrid::lineEdited, this, [this](qint64 id, const QString &key, const QString &text) {
        editLine(false, id, key, text);
        // The reload runs whatever became of the edit, so the cell shows what is stored, and the
        // totals are taken from the reloaded lines.
        cxGridView->reload();
        updateBottomJe();
    });
    connect(cxGrid3View, &DocumentGrid::lineEdited, this, [this](qint64 id, const QString &key, const QString &text) {
        editLine(true, id, key, text);
        cxGrid3View->reload();
        // Here the header is already stored, so the document is re-totalled in the database and
        // the list above is reopened to show its new amount.
        updateCheckShdjYfje();
    });
    connect(cxGrid2View, &DocumentGrid::currentRowChanged, this, [this](int) { setShspList(); });
    connect(cxGrid2View, &DocumentGrid::rowDoubleClicked, actView, &QAction::trigger);
    connect(cxGridView, &DocumentGrid::rowDoubleClicked, actModify, &QAction::trigger);
    connect(cxGrid3View, &DocumentGrid::rowDoubleClicked, actModifyLine, &QAction::trigger);
    // Connected after the two entries were added, because adding the first one changes the current
    // index and would start a search during construction.
    connect(comSort, &QComboBox::currentIndexChanged, this, [this](int) { btnSearch2Click(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) {
        // Entering the pending tab searches afresh, so it shows documents saved in the meantime.
        // Pages added later through addTab have higher indexes and start no search.
        if (i == 1)
            btnSearch2Click();
    });
}

void DocumentWindow::buildMenus()
{
    auto *entryView = cxGridView->view();
    entryView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(entryView, &QWidget::customContextMenuRequested, this, [this, entryView](const QPoint &p) {
        const bool lines = cxGridView->rowCount() > 0;
        // The captions go by position: 0 to 2 are the line commands, 3 the print submenu, 4 and 5
        // its entries, 6 and 7 the two texts of the barcode toggle. Positions 4 to 7 have a
        // default text when the list is shorter; the others would come out empty.
        const QStringList &captions = m_screen.entryMenu;
        QMenu menu;
        entry(menu, captions.value(0), actAdd);
        entry(menu, captions.value(1), actModify, lines);
        entry(menu, captions.value(2), actDelete, lines);
        QMenu *print = menu.addMenu(captions.value(3));
        print->setEnabled(lines && !IsTrue(NoPrintBeforeSave) && actPrint->isEnabled());
        entry(*print, captions.value(4, QStringLiteral("打印单据(&Y)")), actPrint);
        entry(*print, captions.value(5, QStringLiteral("预览单据(&Z)")), actPreview);
        if (m_screen.barcodes) {
            // The caption names what the click will do: a hidden panel offers to be shown.
            QAction *toggle =
                menu.addAction(RzPanel_Tm->isHidden() ? captions.value(6, QStringLiteral("显示条码输入面板(&Z)"))
                                                      : captions.value(7, QStringLiteral("隐藏条码输入面板(&Z)")));
            toggle->setEnabled(entryRight());
            connect(toggle, &QAction::triggered, this, [this] {
                // isHidden tells whether the panel itself was hidden, whatever the state of its
                // tab, so passing it to setVisible turns the panel over.
                RzPanel_Tm->setVisible(RzPanel_Tm->isHidden());
                if (!RzPanel_Tm->isHidden()) {
                    RzPanel_Tm->raise();
                    tSptm->setFocus();
                }
            });
        }
        menu.exec(entryView->viewport()->mapToGlobal(p));
    });
    auto *listView = cxGrid2View->view();
    listView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listView, &QWidget::customContextMenuRequested, this, [this, listView](const QPoint &p) {
        if (!cxGrid2View->rowCount())
            return;
        using C = DocumentScreen::PendingCommand;
        // A new PendingCommand needs an entry in this table: value() gives a null pointer for a
        // missing one, and entry() uses the pointer without a test.
        const QHash<C, QAction *> commands{{C::Audit, actAudit},
                                           {C::View, actView},
                                           {C::Delete, actDeleteDocument},
                                           {C::ChangeHeader, actChangeHeader},
                                           {C::PrintList, actPrintList},
                                           {C::Export, actExport}};
        QMenu menu;
        for (const auto &[caption, command] : m_screen.pendingMenu)
            entry(menu, caption, commands.value(command));
        menu.exec(listView->viewport()->mapToGlobal(p));
    });
    auto *linesView = cxGrid3View->view();
    linesView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(linesView, &QWidget::customContextMenuRequested, this, [this, linesView](const QPoint &p) {
        // This menu also opens over an empty grid, since a line can be added to a document that
        // has none. What can be chosen follows the actions as setPendingButtons left them.
        QMenu menu;
        entry(menu, QStringLiteral("增加商品(&X)"), actAddLine);
        entry(menu, QStringLiteral("修改商品(&Y)"), actModifyLine);
        entry(menu, QStringLiteral("删除商品 (&Z)"), actDeleteLine);
        menu.exec(linesView->viewport()->mapToGlobal(p));
    });
}

void DocumentWindow::bindKeys()
{
    // An open partner panel takes the key before the tabs do. On the entry tab's panel F2 goes to
    // its search box, on the pending tab's panel it does nothing, and without a panel it adds
    // goods or searches, depending on the tab.
    bindKey(Qt::Key_F2, [this] {
        if (!RzPanelGhs->isHidden())
            RzPanelGhs->tkey->setFocus();
        else if (!RzPanel_Ghs2->isHidden())
            return;
        else if (isEntryTab())
            actAdd->trigger();
        else
            btnSearch2Click();
    });
    // With a panel open F5 takes the partner marked there, so choosing a partner by key doesn't
    // save the document behind it.
    bindKey(Qt::Key_F5, [this] {
        if (!RzPanelGhs->isHidden())
            RzPanelGhs->take();
        else if (!RzPanel_Ghs2->isHidden())
            RzPanel_Ghs2->take();
        else
            actSave->trigger();
    });
    bindKey(Qt::Key_F8, [this] {
        if (!RzPanelGhs->isHidden())
            RzPanelGhs->addPartner();
    });
    bindKey(Qt::Key_F9, [this] {
        if (!RzPanelGhs->isHidden())
            RzPanelGhs->modifyPartner();
        else if (!RzPanel_Ghs2->isHidden())
            return;
        else if (!btnNew->isHidden())
            actNewGoods->trigger();
    });
    // Escape closes one layer at a time: an open panel first, and the window at the next press.
    bindKey(Qt::Key_Escape, [this] {
        if (!RzPanelGhs->isHidden())
            RzPanelGhs->hide();
        else if (!RzPanel_Ghs2->isHidden())
            RzPanel_Ghs2->hide();
        else
            close();
    });
}

QString DocumentWindow::pendingSql(const documents::PendingFilter &f, Params &params)
{
    return documents::pendingListSql(kind(), f, params);
}

int DocumentWindow::addTab(QWidget *page, const QString &caption) { return m_tabs->addTab(page, caption); }

Database &DocumentWindow::db() const { return MainDb(); }

bool DocumentWindow::isEntryTab() const { return m_tabs->currentIndex() == 0; }

// The label itself is the store of the keyed document's number. Changing its text changes which
// lines are reloaded or discarded and which number the dialogs are given.
QString DocumentWindow::billNo() const { return jsn->text(); }

bool DocumentWindow::entryRight() const { return HasRight(kind().rights.group, kind().rights.entry); }

// An empty result covers both a list that was never opened and one without rows; the commands on
// pending documents test for it before they touch the current row.
QString DocumentWindow::currentPendingNumber() const
{
    auto *q = cxGrid2View->query();
    if (!q->isOpen() || q->isEmpty())
        return {};
    return q->field(kind().number);
}

DocumentContext DocumentWindow::entryContext()
{
    // `pending` stays false, which lets ownNumber replace the number. The two callbacks capture
    // this window, so the context must not outlive it.
    DocumentContext c;
    c.kind = &kind();
    c.number = billNo();
    c.date = billDate();
    c.warehouseSn = warehouseSn();
    c.partnerSn = partnerSn;
    c.renumbered = [this](const QString &n) { jsn->setText(n); };
    c.linesChanged = [this] {
        openGridViewData(billNo());
        // A new line is expected at the end, so the last row becomes the current one; with no rows
        // selectRow ignores the -1.
        cxGridView->selectRow(cxGridView->rowCount() - 1);
        setLineButtons();
        updateBottomJe();
    };
    return c;
}

DocumentContext DocumentWindow::pendingContext()
{
    DocumentContext c;
    c.pending = true;
    // There has to be a current row: the callers return on an empty currentPendingNumber() before
    // they ask for this context.
    const Row &row = cxGrid2View->query()->current();
    c.number = row.text(kind().number);
    // The kind is found from the document's own number and may differ from the window's kind, so
    // the columns below are read by the names of that kind. The context keeps a pointer to it,
    // which means kindOf must return an object that outlives the dialog.
    const DocumentKind &k = kindOf(c.number);
    c.kind = &k;
    // The first ten characters are the day: "2024-03-05 14:20:00" becomes "2024-03-05", the form
    // the context promises.
    c.date = row.text(k.dateColumn).left(10);
    c.warehouseSn = row.text(k.warehouseColumn);
    c.partnerSn = row.text(k.partnerColumn);
    c.linesChanged = [this] {
        cxGrid3View->reload();
        updateCheckShdjYfje();
    };
    return c;
}

void DocumentWindow::activateFrame(const QString &date)
{
    m_tabs->setCurrentIndex(0);
    RzPanelGhs->hide();
    RzPanel_Ghs2->hide();
    RzPanel_Yhzh->hide();
    jsn->setText(documents::numberOverHeaders(db(), kind(), date));
    // This is the date the number was drawn for. applyDate compares with it and returns to it when
    // the operator refuses a new date, so it has to be set together with the number.
    AppliedBillDate = date;
    openGridViewData(billNo());
    setLineButtons();
    // Lines keyed earlier under this number can come back with the query; totals are worked out in
    // that case alone.
    if (cxGridView->rowCount() > 0)
        updateBottomJe();
    RzPanelGhs->reload();
    RzPanelGhs->setEditable(HasRight(QStringLiteral("qtcz"), 2));
    RzPanel_Ghs2->reload();
    RzPanel_Yhzh->fill();

    // Rights of the commands, from the kind.
    const auto &r = kind().rights;
    const bool entry = entryRight();
    for (QAction *a : {actAdd, actNewGoods, actModify, actDelete})
        a->setEnabled(entry);
    for (QAction *a : {actPrint, actPreview})
        a->setEnabled(entry && !IsTrue(NoPrintBeforeSave));
    // A right number of 0 means the kind asks for no separate right, here and for the pending
    // commands below.
    btnNew->setVisible(entry && (r.newGoods == 0 || HasRight(r.group, r.newGoods)));
    actSave->setEnabled(true);
    actAudit->setEnabled(HasRight(r.group, r.audit));
    actAuditAll->setEnabled(HasRight(r.group, r.audit));
    actDeleteDocument->setEnabled(r.deletePending == 0 || HasRight(r.group, r.deletePending));
    // A first state for the empty tab; once documents are listed, setPendingButtons decides again
    // from the rows and the rights.
    actDeleteLine->setEnabled(actDeleteDocument->isEnabled());
    // A kind without a header changer returns null, which disables the command just as a missing
    // right does.
    actChangeHeader->setEnabled(RightChangeBillDate && headerChanger());
    actAddLine->setEnabled(r.addPendingLine == 0 || HasRight(r.group, r.addPendingLine));
    RzPanel_Tm->setVisible(entry && m_screen.barcodes);
    if (entry && m_screen.barcodes)
        tSptm->setFocus();
}

bool DocumentWindow::applyDate(QDateEdit *edit)
{
    const QString d = edit->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!ConfirmDocumentDate(edit->date())) {
        // Putting the old date back would otherwise raise the edit's change signal and lead into
        // this method again with the question.
        const QSignalBlocker block(edit);
        edit->setDate(QDate::fromString(AppliedBillDate, QStringLiteral("yyyy-MM-dd")));
        return false;
    }
    // The same day keeps its number; drawing a new one would move the lines for nothing.
    if (d == AppliedBillDate)
        return true;
    AppliedBillDate = d;
    auto &dbase = db();
    QString renewed = documents::numberOverHeaders(dbase, kind(), d);
    // The first proposal looks at saved headers. Lines being keyed have no header yet, so the line
    // table is checked too, and a number found there is given up for one from numberForDate.
    if (BillNoExists(dbase, kind().lineTable, kind().lineNumber, renewed))
        renewed = documents::numberForDate(dbase, kind(), d);
    // The lines move before the label changes, because billNo() still has to give the old number
    // here. Changing the label first would leave them behind under the old number.
    documents::moveOwnLines(dbase, kind(), billNo(), renewed, CurAdminName);
    jsn->setText(renewed);
    openGridViewData(renewed);
    return true;
}

void DocumentWindow::watchPaidAmount(QLineEdit *paid, const QList<QWidget *> &others)
{
    m_paid = paid;
    connect(paid, &QLineEdit::textEdited, this, [this] {
        // Typing an amount opens the account panel, while an amount the program fills in does not,
        // as setText raises no textEdited.
        if (IsTrue(CashBankOn))
            RzPanel_Yhzh->show();
    });
    m_accountHiders = others;
    // The lines grid counts as one of the others, so going back to the goods also puts the account
    // panel away.
    m_accountHiders << cxGridView->view();
    for (QWidget *w : m_accountHiders)
        w->installEventFilter(this);
}

void DocumentWindow::showWhileFocused(QWidget *button, const QList<QWidget *> &fields)
{
    // A click on the button must not take the focus from its field: the field's FocusOut would
    // hide the button before the click was complete.
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    for (QWidget *f : fields) {
        m_focusButtons.insert(f, button);
        f->installEventFilter(this);
    }
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds as long as this filter is installed on widgets, as watchPaidAmount and
    // showWhileFocused do. The pointer serves here as a key for the two lookups.
    auto *w = static_cast<QWidget *>(watched);
    // Entering any other header field hides the account panel.
    if (event->type() == QEvent::FocusIn && m_accountHiders.contains(w))
        RzPanel_Yhzh->hide();
    if (QWidget *button = m_focusButtons.value(w)) {
        if (event->type() == QEvent::FocusIn)
            button->show();
        else if (event->type() == QEvent::FocusOut)
            button->hide();
    }
    // The event is passed on, so the field still receives its focus change after the panel or
    // button has been switched.
    return MasterDialog::eventFilter(watched, event);
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    MasterDialog::resizeEvent(event);
    // The barcode panel keeps its place once the operator has moved it.
    if (!RzPanel_Tm->wasMoved()) {
        // In a window up to 650 pixels high the panel sits at 388; above that it sits 150 above
        // the tab's lower edge, so a tab 640 high gives 490. The max keeps it on the tab while
        // that is still very low.
        const int top = height() <= 650 ? 388 : m_entryTab->height() - 150;
        RzPanel_Tm->move(16, std::max(0, top));
    }
    // The pending documents' lines take 245 pixels in a small window, else half of what is left.
    cxGrid3View->setFixedHeight(height() <= 650 ? 245 : std::max(120, (height() - 260) / 2));
}

void DocumentWindow::setLineButtons()
{
    // Buttons are hidden here and the actions left alone, so a double click or a key can still
    // reach them; the commands test for an empty grid themselves.
    const bool lines = cxGridView->rowCount() > 0;
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines && !IsTrue(NoPrintBeforeSave));
}

void DocumentWindow::setPendingButtons()
{
    // A grid whose query is closed counts 0 rows, so both tests also hold before the first search.
    // Call this after the lines have been loaded, as setShspList does, or the line commands follow
    // the previous document.
    const bool rows = cxGrid2View->rowCount() > 0;
    const bool lines = cxGrid3View->rowCount() > 0;
    const auto &r = kind().rights;
    actAddLine->setEnabled(rows && (r.addPendingLine == 0 || HasRight(r.group, r.addPendingLine)));
    actModifyLine->setEnabled(rows && lines && (r.modifyLine == 0 || HasRight(r.group, r.modifyLine)));
    actDeleteLine->setEnabled(rows && lines && (r.deletePending == 0 || HasRight(r.group, r.deletePending)));
}

void DocumentWindow::openGridViewData(const QString &number)
{
    auto *q = cxGridView->query();
    // The values go by position and must match the placeholders of entryLinesSql, with the session
    // mark given twice. Setting the statement anew is what brings in a changed number: the grid's
    // reload() runs again with the number set last.
    q->setSQL(documents::entryLinesSql(kind()), {number, CurAdminName, SessionMark(), SessionMark()});
    q->open();
    cxGridView->refreshFooter();
}

void DocumentWindow::tSptmEnter()
{
    if (!entryRight())
        return;
    // The result is the number the line was stored under, which may differ from the one shown, so
    // the label takes it over before the lines are loaded. An empty result leaves the window
    // unchanged.
    const QString number = addByBarcode(tSptm->text(), RzPanel_Tm->actNoRepeat->isChecked());
    if (number.isEmpty())
        return;
    jsn->setText(number);
    openGridViewData(number);
    // This also moves the query's current row, which is the line btnModiClick opens when editing
    // after the scan is ticked.
    cxGridView->selectRow(cxGridView->rowCount() - 1);
    setLineButtons();
    updateBottomJe();
    if (RzPanel_Tm->actEditAfter->isChecked())
        btnModiClick();
}

void DocumentWindow::takePartner(const QString &code, const QString &name)
{
    tghs->setText(name);
    // The name is for the eye; the code is what entryContext hands to the dialogs as the partner.
    partnerSn = code;
}

void DocumentWindow::show_Add_Form()
{
    if (!entryRight())
        return;
    // Goods come out of (or go into) a warehouse: without one there is nothing to pick from.
    if (!kind().warehouseColumn.isEmpty() && warehouseSn().isEmpty()) {
        Messages::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    // The picker reports its lines through linesChanged, which reloads the grid, so the totals
    // alone are left to bring up to date.
    goodsPicker()->pick(entryContext());
    updateBottomJe();
}

void DocumentWindow::btnModiClick()
{
    auto *q = cxGridView->query();
    if (!entryRight() || q->isEmpty())
        return;
    // The line is named by its id, so the editor writes to the right one even if the order of the
    // rows changes.
    const qint64 id = q->current().integer(QStringLiteral("id"));
    lineEditor()->edit(entryContext(), {LineDestination::Line, q->field(QStringLiteral("g_sn")), id});
    cxGridView->reload();
    updateBottomJe();
}

void DocumentWindow::btnNewClick()
{
    const auto &r = kind().rights;
    // The rights are tested again because the command can arrive by key or menu, and the action's
    // state doesn't include the right to new goods.
    if (!entryRight() || (r.newGoods && !HasRight(r.group, r.newGoods)))
        return;
    // The goods add dialog hands the new goods' code back; its line is keyed at once.
    const QString goods = handoff::addGoods(window(), newGoodsWithStock());
    if (!goods.isEmpty())
        lineEditor()->edit(entryContext(), {LineDestination::NewLine, goods});
    setLineButtons();
    updateBottomJe();
}

void DocumentWindow::btnDelClick()
{
    auto *q = cxGridView->query();
    if (q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    documents::deleteLine(db(), kind(), q->current().integer(QStringLiteral("id")));
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

void DocumentWindow::discardLines()
{
    // The operator's name goes along with the number, so the discard is confined to that
    // operator's lines. Opening the query again then shows what is left.
    documents::discardOwnLines(db(), kind(), billNo(), CurAdminName);
    openGridViewData(billNo());
}

// ---------------------------------------------------------------------------------------
// Pending tab

void DocumentWindow::btnSearch2Click()
{
    documents::PendingFilter f;
    f.partner = tGhsName->text();
    f.key = tchkKey->text();
    f.descending = comSort->currentIndex() == 1;
    f.operatorSn = CurAdminSn;
    // Rows are bound to the operator's warehouses when the setting is on and the role is not the
    // admin's; operatorSn above is passed in either case.
    f.bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    Params params;
    const QString sql = pendingSql(f, params);
    auto *q = cxGrid2View->query();
    q->setSQL(sql, params);
    q->open();
    cxGrid2View->refreshFooter();
    if (q->recordCount())
        cxGrid2View->selectRow(0);
    // Selecting row 0 usually loads its lines through currentRowChanged, but an empty list raises
    // no such signal, and the lines of the previous search would stay on screen without this call.
    setShspList();
    // The search also runs from code while the entry tab is showing; the focus then stays with the
    // document being keyed.
    if (!isEntryTab())
        cxGrid2View->view()->setFocus();
}

void DocumentWindow::setShspList()
{
    auto *list = cxGrid2View->query();
    auto *lines = cxGrid3View->query();
    if (list->isOpen() && !list->isEmpty()) {
        labPendingPartner->setText(list->field(kind().partnerTable().name));
        const QString number = list->field(kind().number);
        // The statement comes from the kind of the listed document, which kindOf finds by its
        // number.
        lines->setSQL(documents::pendingLinesSql(kindOf(number)), {number});
        lines->open();
    } else {
        // Closing empties the lines grid, so no lines are shown, or offered for editing, without
        // their document.
        lines->close();
        labPendingPartner->clear();
    }
    cxGrid3View->refreshFooter();
    // This comes last because the commands depend on the row counts of both grids.
    setPendingButtons();
}

void DocumentWindow::updateCheckShdjYfje()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    // The new totals have to be stored before the list is opened again below, or the list would
    // show the old amount.
    retotal(n);
    auto *lines = cxGrid3View->query();
    const QVariant line = lines->isEmpty() ? QVariant() : lines->value(QStringLiteral("id"));
    cxGrid2View->query()->open();
    // Reopening loses the row, and its position may have changed, so the document is found again
    // by its number.
    cxGrid2View->locate(kind().number, n);
    cxGrid2View->refreshFooter();
    setShspList();
    // Reopening the list reloads the lines: the operator stays on the line they were on.
    if (line.isValid())
        cxGrid3View->locate(QStringLiteral("id"), line);
}

void DocumentWindow::auditCurrent()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    if (!Messages::ask(m_screen.auditQuestion.isEmpty() ? QStringLiteral("您的操作将审核当前选中的单据，确认吗？")
                                                        : m_screen.auditQuestion))
        return;
    // An empty text means the audit went through. The list is searched again after a failure too,
    // so it shows the state the database is in now.
    const QString failure = auditDocument(n);
    if (!failure.isEmpty())
        Messages::error(failure);
    btnSearch2Click();
}

void DocumentWindow::auditAllListed()
{
    auto *q = cxGrid2View->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Messages::ask(m_screen.auditAllQuestion.isEmpty()
                           ? QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n"
                                            "（如需审核某个单据，请按右键！）")
                           : m_screen.auditAllQuestion))
        return;
    // The numbers are copied out first, so the loop doesn't depend on the list's rows while
    // documents are being audited.
    QStringList numbers;
    for (const auto &r : q->rows())
        numbers << r.text(kind().number);
    // Each document is its own transaction: one that fails leaves the others audited.
    QStringList failures;
    for (const auto &n : numbers) {
        const QString failure = auditDocument(n);
        if (!failure.isEmpty())
            failures << n + QStringLiteral("：") + failure;
    }
    if (!failures.isEmpty())
        Messages::error(failures.join(QStringLiteral("\r\n")));
    btnSearch2Click();
}

void DocumentWindow::deletePendingDocument()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    if (Messages::ask(QStringLiteral("您确定要删除“待审核”单据吗！")))
        removePending(n);
    btnSearch2Click();
}

void DocumentWindow::removePending(const QString &number) { documents::deletePending(db(), kindOf(number), number); }

bool DocumentWindow::removePendingLine(const QString &number, qint64 lineId)
{
    // retotal is handed in as a callback, so deletePendingLine decides when the totals are
    // renewed. The result tells the caller whether the document is gone as well.
    return documents::deletePendingLine(db(), kindOf(number), number, lineId, [this, number] { retotal(number); });
}

void DocumentWindow::addPendingLine()
{
    if (currentPendingNumber().isEmpty())
        return;
    // No reload is needed after this: the context's linesChanged reloads the lines and re-totals
    // the document.
    goodsPicker()->pick(pendingContext());
}

void DocumentWindow::modifyPendingLine()
{
    auto *lines = cxGrid3View->query();
    if (currentPendingNumber().isEmpty() || !lines->isOpen() || lines->isEmpty())
        return;
    const qint64 id = lines->current().integer(QStringLiteral("id"));
    lineEditor()->edit(pendingContext(), {LineDestination::PendingLine, lines->field(QStringLiteral("g_sn")), id});
    // A saved edit reloads the list and the lines through linesChanged; the cursor is then set on
    // the edited line by its id.
    cxGrid3View->locate(QStringLiteral("id"), id);
}

void DocumentWindow::deletePendingLine()
{
    auto *lines = cxGrid3View->query();
    const QString n = currentPendingNumber();
    if (n.isEmpty() || !lines->isOpen() || lines->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const bool gone = removePendingLine(n, lines->current().integer(QStringLiteral("id")));
    if (gone) {
        // With the document gone there is no row to return to, so the whole search runs again and
        // starts at the first document.
        btnSearch2Click();
    } else {
        // The document remains, so the list is opened again for its new amount and the cursor goes
        // back to it before the lines are loaded.
        cxGrid2View->query()->open();
        cxGrid2View->locate(kind().number, n);
        setShspList();
    }
}

void DocumentWindow::changePendingHeader()
{
    HeaderChanger *changer = headerChanger();
    if (currentPendingNumber().isEmpty() || !changer)
        return;
    // The changer returns the number the document has after the change, which may be a new one,
    // and the list below is positioned by it. An empty text means nothing was changed.
    const QString number = changer->change(pendingContext());
    if (number.isEmpty())
        return;
    btnSearch2Click();
    cxGrid2View->locate(kind().number, number);
    setShspList();
    // The entry tab's proposed number is drawn again: the change may have taken it.
    jsn->setText(documents::numberOverHeaders(db(), kind(), billDate()));
    openGridViewData(billNo());
}

// ---------------------------------------------------------------------------------------
// Printing and export

void DocumentWindow::preview(const QString &number, bool stored)
{
    // The report belongs to the window and not to this call, so it still exists while the preview
    // is open; the next preview or print replaces it.
    m_report = std::make_unique<report::Report>();
    fillReport(number, stored, *m_report);
    m_report->showPreview(this);
}

void DocumentWindow::prepareBill(report::Report &rep, const QString &number, bool stored, bool offerStyle,
                                 const std::function<QString()> &templateName)
{
    // The style asked first holds for the continuous print and the print after saving.
    if (offerStyle && BatchPrintingFlag != QLatin1String("1")
        && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        // The style dialog learns from this mark which kind it is choosing for, and the mark is
        // cleared as soon as the dialog is done.
        PrintStyleFlag = kindOf(number).code;
        if (auto *style = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), this)))
            style->exec();
        PrintStyleFlag.clear();
    }
    // The template's name is asked for through a function and not passed as text, so it is worked
    // out after the style dialog and can depend on the choice made there.
    rep.loadFromFile(templateName());
    const PrintLinesQuery lines = FillPrintLines(db(), number, kindOf(number).prefix);
    rep.setDataset(report::kLinesDataset, ToReportDataset(db().query(lines.sql, lines.params)));
    // A document still being keyed skips this step, so here it gets its template and lines alone.
    if (stored)
        PrepareBillReport(db(), rep, number, kindOf(number).code);
}

void DocumentWindow::printStored(const QString &number)
{
    // The printer is not asked for; the activation that follows the print keeps the window.
    PrintingFlag = QStringLiteral("1");
    report::Report rep;
    fillReport(number, true, rep);
    rep.printDirect();
    PrintingFlag = QStringLiteral("0");
}

void DocumentWindow::printEntry(bool previewOnly)
{
    if (cxGridView->rowCount() == 0 || IsTrue(NoPrintBeforeSave) || !mayPrintEntry())
        return;
    if (previewOnly) {
        // False marks the document as not yet stored, which also reaches prepareBill through
        // fillReport.
        preview(billNo(), false);
        return;
    }
    // The print dialog takes the activation from this window. When it comes back,
    // activationSkipped finds the mark and leaves the keyed document in place.
    PrintingFlag = QStringLiteral("1");
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_report = std::make_unique<report::Report>();
    fillReport(billNo(), false, *m_report);
    m_report->print(printer);
}

void DocumentWindow::printAllPending()
{
    auto *list = cxGrid2View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    // While this is "1", activationSkipped leaves the window alone and prepareBill asks for no
    // print style, so the loop below runs without questions.
    BatchPrintingFlag = QStringLiteral("1");
    QStringList numbers;
    for (const auto &r : list->rows())
        numbers << r.text(kind().number);
    for (const auto &n : numbers) {
        report::Report rep;
        fillReport(n, true, rep);
        rep.printDirect();
    }
    // Left standing, the mark would make activationSkipped pass over the window's later
    // activations too.
    BatchPrintingFlag.clear();
}

void DocumentWindow::printPendingList()
{
    auto *list = cxGrid2View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    m_report = std::make_unique<report::Report>();
    m_report->loadFromFile(kind().listTemplate);
    // The dataset is named after the template file up to its first dot, so "abc.xyz" looks for a
    // dataset "abc"; renaming a template means renaming the dataset inside it.
    m_report->setDataset(kind().listTemplate.section(QLatin1Char('.'), 0, 0), ToReportDataset(list->rows()));
    ListKit::setCompanyVariables(*m_report);
    m_report->showPreview(this);
}

void DocumentWindow::exportPendingList() { exportGrid(cxGrid2View); }

void DocumentWindow::exportGrid(DocumentGrid *grid) { ExportGridAsked(grid, this); }

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // With m_closing set the question is left out and the window closes directly.
    if (!m_closing && hasUnsavedLines()) {
        const auto answer = Messages::askYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"));
        if (answer == Messages::Cancel) {
            // Ignoring the event keeps the window open with its lines, and the queries are still
            // open because they are closed further down.
            event->ignore();
            return;
        }
        if (answer == Messages::Yes)
            saveDocument();
        else
            discardLines();
    }
    // The queries are closed after the question, since saving and discarding both still work with
    // the entry lines.
    for (DocumentGrid *g : {cxGridView, cxGrid2View, cxGrid3View})
        g->query()->close();
    event->accept();
    MasterDialog::closeEvent(event);
}

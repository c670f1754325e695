// The window of a document against a source: saving, audit, printing, the query of audited
// documents with the cancel of their audits, and the source documents awaiting.
#include "frame/AgainstSourceWindow.h"

#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/Combos.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Handles documents that are entered against a source document. The source description names the
// tables and columns, and the screen description gives captions, queries and templates, so the
// same code serves different kinds of document. To the entry and pending tabs it adds one that
// queries audited documents and cancels their audits, and one that lists sources still awaiting,
// from which a source is taken whole into the entry tab or written off. Checks and changes go
// through the againstsource and outstanding functions; this class asks, shows their refusals and
// rereads the lists afterwards.
ListGrid *sharedGrid(const QString &query, QWidget *parent)
{
    return new ListGrid(new SharedQuery(
                            query, [] { return &MainDb(); }, {}, parent),
                        parent);
}

// Here the switch is off only as "0" or "False": an empty text audits at once.
bool auditsOnSave() { return AuditOnSave != QLatin1String("0") && AuditOnSave != QLatin1String("False"); }

} // namespace

AgainstSourceWindow::AgainstSourceWindow(const DocumentKind &kind, const DocumentScreen &screen,
                                         const AgainstSourceKind &source, const AgainstSourceScreen &sourceScreen,
                                         QWidget *parent)
    : DocumentWindow(kind, screen, parent), m_source(source), m_sourceScreen(sourceScreen)
{
    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comUser = new QComboBox;
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    ListKit::refuseTypedCharacters(tnote);
    tTotal = new QLineEdit;
    tTotal->setReadOnly(true);
    btnAdd->setText(QStringLiteral("商品添加(F2)"));
    // This also fires when code sets the date, which is why activateQueryTabs blocks the signal
    // while it puts in today's date.
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
}

// Child widgets are deleted later, in the QWidget destructor, when this class's part of the object
// is already gone. A reset signal sent then would run refreshLowerCaptions on what is left of it.
AgainstSourceWindow::~AgainstSourceWindow()
{
    // The views close their shared lower queries as they go: no caption may follow them.
    for (SharedQuery *q : {views->gridDjb2->query(), views->gridHzb2->query()})
        disconnect(q, nullptr, this, nullptr);
}

// The handlers below go by tab index: entry must already be 0 and pending 1, so that the two pages
// added here become 2 and 3. Adding them in another order would send the searches to the wrong
// tab.
void AgainstSourceWindow::addSourceTabs()
{
    addTab(buildQueryTab(), m_sourceScreen.queryTab);
    addTab(buildAwaitingTab(), m_sourceScreen.awaitingTab);
    // Opening a query tab searches at once, so its list is fresh each time the user comes back to
    // it. The audited documents start again on the documents view, whichever view was left.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) {
            views->setView(QueryViews::Documents);
            btnSearch3Click();
        } else if (i == 3) {
            btnSearch4Click();
        } else if (i == 1 && !tchkKey->text().isEmpty()) {
            // The pending tab opens on every pending document.
            tchkKey->clear();
            btnSearch2Click();
        }
    });
    // F2 searches on the two query tabs; elsewhere as the member has it.
    bindKey(Qt::Key_F2, [this] {
        const int i = tabs()->currentIndex();
        if (i == 2)
            btnSearch3Click();
        else if (i == 3)
            btnSearch4Click();
        else
            entryF2(i);
    });
}

// The F2 handler deals with tabs 2 and 3 itself and passes on the others: on the entry tab the key
// adds goods, otherwise it searches the pending documents.
void AgainstSourceWindow::entryF2(int tab)
{
    if (tab == 0)
        actAdd->trigger();
    else
        btnSearch2Click();
}

QWidget *AgainstSourceWindow::buildQueryTab()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange3 = new DateRangeBar(QStringLiteral("查询时间："), page);
    top->addWidget(dateRange3);
    top->addWidget(new QLabel(m_sourceScreen.queryWarehouse));
    comCk3 = new QComboBox;
    top->addWidget(comCk3);
    top->addWidget(new QLabel(m_sourceScreen.queryKey));
    tKey = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey);
    top->addWidget(tKey);
    labKey3 = new QLabel(QStringLiteral("商品名称/编号/简码："));
    top->addWidget(labKey3);
    tKey3 = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey3);
    top->addWidget(tKey3);
    btnSearch3 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); });
    top->addWidget(btnSearch3);
    top->addStretch();
    lay->addLayout(top);

    views = new QueryViews(page);
    views->setup(querySetup());
    // The name of the quantity column differs between kinds of document, so it is taken from the
    // source's line description. The grids that list single lines sum it, while the document list
    // sums the total kept in the header.
    const QString quantity = m_source.lines->targetQuantity;
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("gl_djh"), {m_kind.head("zsl")});
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, views->gridMxb})
        ListKit::countAndSumFooters(*g, QStringLiteral("g_sn"), {quantity});
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("g_sn"), m_sourceScreen.summarySums);
    Label6 = new QLabel;
    gname = new QLabel;
    auto *captions = new QHBoxLayout;
    captions->addWidget(Label6);
    captions->addWidget(gname);
    captions->addStretch();
    lay->addLayout(captions);
    lay->addWidget(views, 1);

    auto *buttons = new QHBoxLayout;
    btn_Chakan3 = makeButton(QStringLiteral("查看单据"), [this] { btn_Chakan3Click(); });
    btn_UnChk = makeButton(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_UnChkAll = makeButton(QStringLiteral("全部取消"), [this] { btn_UnChkAllClick(); });
    btn_Prin3 = makeButton(QStringLiteral("打印"), [this] { btn_Prin3Click(); });
    btn_Export3 = makeButton(QStringLiteral("导出"), [this] {
        if (views->currentGrid()->visibleRowCount())
            ListKit::exportWithDialog(*views->currentGrid(), this);
    });
    btn_Exit3 = makeButton(QStringLiteral("退出"), [this] { close(); });
    // Both lists hold the same six buttons and differ in order alone. A button added later has to
    // go into both, or it is missing from the layout for one of the two settings.
    const QVector<QPushButton *> order =
        m_sourceScreen.cancelButtonsLast
            ? QVector<QPushButton *>{btn_Chakan3, btn_Exit3, btn_Prin3, btn_Export3, btn_UnChk, btn_UnChkAll}
            : QVector<QPushButton *>{btn_Chakan3, btn_UnChk, btn_UnChkAll, btn_Prin3, btn_Export3, btn_Exit3};
    for (QPushButton *b : order)
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);

    // Choosing a preset period searches straight away; no other change of the range is connected
    // here, so dates set by hand wait for the button or F2.
    connect(dateRange3, &DateRangeBar::presetChosen, this, &AgainstSourceWindow::btnSearch3Click);
    // The goods search box belongs to the summary and line views, so it disappears on the
    // documents view. Label6 names the current document and gname the current goods, so each shows
    // on its own view and neither on the line view. activateQueryTabs hides the goods box by hand
    // to match the documents view.
    connect(views, &QueryViews::viewChosen, this, [this] {
        const bool documents = views->view() == QueryViews::Documents;
        labKey3->setVisible(!documents);
        tKey3->setVisible(!documents);
        Label6->setVisible(documents);
        gname->setVisible(views->view() == QueryViews::Summary);
    });
    connect(views, &QueryViews::rowDoubleClicked, this, &AgainstSourceWindow::btn_Chakan3Click);
    // The captions name the upper row whose lines stand below, so they are renewed whenever one of
    // the lower queries is loaded again. The destructor cuts these two connections.
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &AgainstSourceWindow::refreshLowerCaptions);
    connect(views->gridHzb2->query(), &SharedQuery::reset, this, &AgainstSourceWindow::refreshLowerCaptions);
    return page;
}

QWidget *AgainstSourceWindow::buildAwaitingTab()
{
    const AgainstSourceScreen &s = m_sourceScreen;
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange4 = new DateRangeBar(QStringLiteral("开单日期："), page);
    top->addWidget(dateRange4);
    top->addWidget(new QLabel(s.awaitingKey));
    tKey4 = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey4);
    top->addWidget(tKey4);
    btnSearch4 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch4Click(); });
    top->addWidget(btnSearch4);
    top->addStretch();
    lay->addLayout(top);
    cxGrid41View = sharedGrid(s.awaitingList, page);
    cxGrid41View->setColumns(awaitingColumns());
    // No sum fields are given: the footer counts the sources and adds nothing up.
    ListKit::countAndSumFooters(*cxGrid41View, m_source.lines->number, {});
    lay->addWidget(cxGrid41View, 3);
    labAwaiting = new QLabel;
    if (s.awaitingCaption.isEmpty()) {
        lay->addWidget(labAwaiting);
    } else {
        auto *caption = new QHBoxLayout;
        caption->addWidget(new QLabel(s.awaitingCaption));
        caption->addWidget(labAwaiting);
        caption->addStretch();
        lay->addLayout(caption);
    }
    cxGrid42View = sharedGrid(s.awaitingLines, page);
    cxGrid42View->setColumns(awaitingLineColumns());
    ListKit::countAndSumFooters(*cxGrid42View, QStringLiteral("g_sn"), {QStringLiteral("dsl")});
    lay->addWidget(cxGrid42View, 2);
    auto *buttons = new QHBoxLayout;
    btnTakeWhole = makeButton(s.takeWhole, [this] { btnTakeWholeClick(); });
    btn_Qxck = makeButton(s.writeOff, [this] { btn_QxckClick(); });
    btn_Export4 = makeButton(QStringLiteral("导出"), [this] {
        if (cxGrid41View->visibleRowCount())
            ListKit::exportWithDialog(*cxGrid41View, this);
    });
    btn_Exit4 = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (QPushButton *b : {btnTakeWhole, btn_Qxck, btn_Export4, btn_Exit4})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(dateRange4, &DateRangeBar::presetChosen, this, &AgainstSourceWindow::btnSearch4Click);
    // Moving through the upper list reloads the lines below it, so the two grids stay on the same
    // source.
    connect(cxGrid41View->query(), &SharedQuery::currentChanged, this, [this] { showAwaitingLines(); });
    return page;
}

QString AgainstSourceWindow::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString AgainstSourceWindow::warehouseSn() const { return ComboCode(comCk); }

void AgainstSourceWindow::fillQueryWarehouses() { FillQueryWarehouses(comCk3); }

void AgainstSourceWindow::activateQueryTabs()
{
    const QDate today = QDate::currentDate();
    // Both periods run from the first of the current month to today: opened on the 17th, they
    // cover the 1st to the 17th.
    dateRange3->setRange(QDate(today.year(), today.month(), 1), today);
    dateRange4->setRange(QDate(today.year(), today.month(), 1), today);
    for (QLineEdit *e : {tnote, tKey, tKey3, tKey4, tchkKey})
        e->clear();
    labKey3->hide();
    tKey3->hide();
    tTotal->setText(QStringLiteral("0"));
    {
        // Without the block, setting today's date would run applyDate as if the user had changed
        // the date of the document.
        const QSignalBlocker block(dateCg);
        dateCg->setDate(today);
    }
    refillHeaderCombos(comUser, nullptr, m_sourceScreen.handlerSide, comCk);
    fillQueryWarehouses();
}

void AgainstSourceWindow::activateRights()
{
    // One right governs both the single and the collective cancel.
    const bool cancel = HasRight(m_kind.rights.group, m_kind.rights.cancel);
    btn_UnChk->setEnabled(cancel);
    btn_UnChkAll->setEnabled(cancel);
    // The amount columns of the two awaiting grids follow amountsShown. The flag is set in both
    // directions, so columns hidden at one activation come back at a later one that allows them.
    // Columns not named in the lists keep their state.
    for (auto [grid, fields] : {std::pair{cxGrid41View, m_sourceScreen.awaitingAmounts},
                                std::pair{cxGrid42View, m_sourceScreen.awaitingLineAmounts}}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns)
            if (fields.contains(c.field))
                c.visible = amountsShown();
        grid->setColumns(columns);
    }
    updateBottomJe();
}

// Has to run after each change of the lines: it sets the line buttons, locks or frees the
// warehouse and renews the total. The total is a quantity read from the database for the current
// number, not added up from the grid, so the lines must be stored before this is called.
void AgainstSourceWindow::updateBottomJe()
{
    setLineButtons();
    // While the document has lines its warehouse stays as it is.
    comCk->setEnabled(cxGridView->rowCount() == 0);
    const double total = outstanding::totalQuantity(db(), *m_source.lines, billNo());
    tTotal->setText(QString::number(total, 'f', QtyDecimals));
}

void AgainstSourceWindow::retotal(const QString &number) { againstsource::retotal(db(), m_source, number); }

// Adds the goods of a scanned code to the document and answers its number, or an empty text when
// the line was refused. The second argument is not used here.
QString AgainstSourceWindow::addByBarcode(const QString &code, bool)
{
    const auto r =
        againstsource::addLineByBarcode(db(), m_source, code, billNo(), billDate(), warehouseSn(), CurAdminName);
    // The box first shows the text the lookup gives back. After a refusal it stays there for the
    // user to see; after success it is cleared for the next scan.
    tSptm->setText(r.shown);
    if (!r.refusal.isEmpty()) {
        Messages::info(r.refusal);
        return {};
    }
    tSptm->clear();
    return r.number;
}

// btnOKClick returns nothing, so m_saved carries the outcome. It is set to false at the start of
// each attempt, so a refusal or an answer of no comes back as false.
bool AgainstSourceWindow::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void AgainstSourceWindow::btnOKClick()
{
    m_saved = false;
    // saveDocument calls this without a click, so the state of the button has to be tested here as
    // well.
    if (!btnOK->isEnabled())
        return;
    againstsource::Header h;
    h.billNo = billNo();
    h.warehouseSn = warehouseSn();
    h.partnerSn = headerPartner();
    h.handlerSn = ComboCode(comUser);
    h.date = billDate();
    h.note = SafeSQLText(tnote->text().trimmed());
    // The refusal comes before the question, so the user is not asked to confirm a save that
    // cannot take place.
    const QString refusal = againstsource::saveRefusal(db(), m_source, h, CurAdminName);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // Read once, so that the question put to the user and the save that follows speak of the same
    // thing.
    const bool auditNow = auditsOnSave();
    if (!Messages::ask(againstsource::saveQuestion(m_source, auditNow)))
        return;
    // Disabled before the work begins, so that a second call stops at the test above.
    btnOK->setEnabled(false);
    // A failed check stops the audit, not the save. With audit on save and a check that is not
    // "ok", save gets false, the document is stored unaudited and the text of the check is shown.
    // With the switch off no check is made, and "ok" keeps the message away.
    const QString check = auditNow ? CheckBeforeCancel(h.billNo, h.date) : QStringLiteral("ok");
    const QString audit = againstsource::save(db(), m_source, h, auditNow && check == QLatin1String("ok"));
    m_saved = true;
    if (check != QLatin1String("ok"))
        Messages::info(check);
    else if (!audit.isEmpty())
        Messages::info(audit);
    FormActivate();
}

QString AgainstSourceWindow::checkDj(const QString &number) { return againstsource::audit(db(), m_source, number); }

// The audit of a stored document: unlike checkDj it first makes the check, and it returns the text
// of that check when it is not "ok".
QString AgainstSourceWindow::auditDocument(const QString &number)
{
    // The document need not be the one on the entry tab, so its date is read from its own header
    // and not from dateCg. Table and column come from the kind, and the number is bound as a
    // parameter.
    const QString date = db().text(QStringLiteral("select ") + m_kind.dateColumn + QStringLiteral(" from ")
                                       + m_kind.headerTable + QStringLiteral(" where gl_djh = ? limit 1"),
                                   {number});
    const QString check = CheckBeforeCancel(number, date);
    if (check != QLatin1String("ok"))
        return check;
    return checkDj(number);
}

void AgainstSourceWindow::fillReport(const QString &number, bool stored, report::Report &rep)
{
    // Flag "2" prints the header as stored, "1" as it stands in the entry fields.
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

// The goods lines come from the database in both cases; the flag decides only where the header
// values come from. Both branches must set the same variables, as they fill the same template.
void AgainstSourceWindow::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    rep.loadFromFile(m_kind.templates.at(0));
    rep.setDataset(report::kLinesDataset, ToReportDataset(db().query(againstsource::printLinesSql(m_source), {number})));
    rep.setVariable(QStringLiteral("comName"), CompanyName);
    rep.setVariable(QStringLiteral("comTele"), CompanyTele);
    rep.setVariable(QStringLiteral("comAddress"), CompanyAddress);
    if (flag == QLatin1String("1")) {
        rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
        rep.setVariable(QStringLiteral("jhDate"), billDate());
        rep.setVariable(QStringLiteral("Note"), tnote->text());
        rep.setVariable(QStringLiteral("uName"), comUser->currentText());
        // A document still being entered has no auditor, so the name is set to an empty text.
        rep.setVariable(QStringLiteral("chkName"), QString());
        rep.setVariable(QStringLiteral("gl_djh"), number);
        fillReportPartner(nullptr, rep);
    } else {
        // When the number is not found, an empty Row stands in and printing goes on without a
        // stored header.
        const Row h = againstsource::storedDocument(db(), m_source, number).value_or(Row());
        rep.setVariable(QStringLiteral("ckName"), h.text("ck_name"));
        rep.setVariable(QStringLiteral("jhDate"), h.text(m_kind.dateColumn));
        rep.setVariable(QStringLiteral("Note"), h.text(m_kind.head("note")));
        rep.setVariable(QStringLiteral("uName"), h.text("u_name"));
        rep.setVariable(QStringLiteral("chkName"), h.text(m_kind.head("checker")));
        rep.setVariable(QStringLiteral("gl_djh"), number);
        fillReportPartner(&h, rep);
    }
}

// ---------------------------------------------------------------------------------------
// Tab 3: audited documents

againstsource::QueryFilter AgainstSourceWindow::queryFilter() const
{
    againstsource::QueryFilter f;
    f.from = dateRange3->startText();
    f.to = dateRange3->endText();
    // With nothing chosen in the combo there is no entry to take a code from, so "-1" is sent in
    // its place.
    f.warehouseSn = comCk3->currentIndex() < 0 ? QStringLiteral("-1") : ComboCode(comCk3);
    f.key = SafeSQLText(tKey->text().trimmed());
    f.goodsKey = SafeSQLText(tKey3->text().trimmed());
    return f;
}

void AgainstSourceWindow::btnSearch3Click()
{
    // The warehouse list is filled here if it is still empty, because the filter reads its choice
    // from it.
    if (comCk3->count() == 0)
        fillQueryWarehouses();
    views->run();
    // Called directly as well as through the reset signals, so the captions are right even when
    // the search did not reload a lower query.
    refreshLowerCaptions();
    views->currentGrid()->view()->setFocus();
}

// Each caption needs an open query, at least one row and a current row; failing any of these it is
// cleared, so the name from an earlier search does not stay behind.
void AgainstSourceWindow::refreshLowerCaptions()
{
    SharedQuery *list = views->gridDjb->query();
    if (list->isOpen() && !list->isEmpty() && list->currentIndex() >= 0)
        Label6->setText(list->field(QStringLiteral("gl_djh")) + QStringLiteral(" ")
                        + list->field(QStringLiteral("ck_name")));
    else
        Label6->clear();
    SharedQuery *goods = views->gridHzb->query();
    if (goods->isOpen() && !goods->isEmpty() && goods->currentIndex() >= 0)
        gname->setText(goods->field(QStringLiteral("g_name")));
    else
        gname->clear();
}

void AgainstSourceWindow::btn_Chakan3Click()
{
    // On the summary view the upper rows are goods and have no document number, so the number is
    // taken from the lower grid. The documents and line views carry it in their own rows.
    ListGrid *grid = views->view() == QueryViews::Documents ? views->gridDjb
                     : views->view() == QueryViews::Summary ? views->gridHzb2
                                                            : views->gridMxb;
    SharedQuery *q = grid->query();
    if (!q->isOpen() || q->isEmpty() || grid->visibleRowCount() == 0)
        return;
    preview(q->field(QStringLiteral("gl_djh")), true);
}

// The listed documents whose audit a cancel takes back: only on the documents' view, and
// none when the list is empty.
SharedQuery *AgainstSourceWindow::documentsToCancel()
{
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return nullptr;
    }
    SharedQuery *q = views->gridDjb->query();
    // An empty or closed list ends the action without a message; the wrong view was reported
    // above.
    return q->isOpen() && !q->isEmpty() ? q : nullptr;
}

void AgainstSourceWindow::btn_UnChkClick()
{
    SharedQuery *q = documentsToCancel();
    if (!q)
        return;
    const QString number = q->field(QStringLiteral("gl_djh"));
    // "ok" is the one answer that lets the cancel go on; any other text is the reason shown to the
    // user. Both this check and cancelRefusal come before the question.
    const QString check = CheckBeforeCancel2(number);
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    const QString refusal = againstsource::cancelRefusal(db(), m_source, number, q->field(m_kind.head("checker")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？")))
        return;
    againstsource::cancelAudit(db(), m_source, number);
    btnSearch3Click();
}

void AgainstSourceWindow::btn_UnChkAllClick()
{
    SharedQuery *q = documentsToCancel();
    if (!q)
        return;
    if (!Messages::ask(QStringLiteral(
            "您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
            "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
        return;
    // Number and auditor of each listed row are copied out first, so the cancelling works on a
    // fixed list and does not depend on the query, which the search below runs again.
    QVector<QPair<QString, QString>> listed;
    const QString checker = m_kind.head("checker");
    for (const Row &r : q->rows())
        listed.append({r.text("gl_djh"), r.text(checker)});
    const auto result = againstsource::cancelAudits(db(), m_source, listed);
    // The list is reread before the message appears, so the user sees the documents that are still
    // audited behind the result.
    btnSearch3Click();
    Messages::info(againstsource::cancelAllMessage(result));
}

void AgainstSourceWindow::btn_Prin3Click()
{
    // The view number is the index into listTemplates, so the templates must stand in the order of
    // the views, with an entry for each. The part of the name before the first dot is passed as
    // well: "abc.fr3" gives "abc".
    const QString name = m_sourceScreen.listTemplates.at(views->view());
    ListKit::printList(*views->currentGrid(), name, name.section(QLatin1Char('.'), 0, 0),
                       {{QStringLiteral("date1"), dateRange3->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), dateRange3->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                       this);
}

// ---------------------------------------------------------------------------------------
// Tab 4: source documents awaiting

void AgainstSourceWindow::btnSearch4Click()
{
    Params params;
    // awaitingSql also fills params, so it has to run before setSQL is given both.
    const QString sql = awaitingSql(params);
    SharedQuery *q = cxGrid41View->query();
    q->setSQL(sql, params);
    q->open();
    if (cxGrid41View->visibleRowCount())
        cxGrid41View->selectRow(0);
    // Called even for an empty result: there is no current source then, and the lines left from
    // the last search have to be closed.
    showAwaitingLines();
    cxGrid41View->view()->setFocus();
}

// Shows the lines of the current source and its number and partner as the caption. Without a
// current row the caption is emptied and the lower query closed, so that no lines of another
// source remain.
void AgainstSourceWindow::showAwaitingLines()
{
    labAwaiting->clear();
    SharedQuery *list = cxGrid41View->query();
    SharedQuery *lines = cxGrid42View->query();
    if (!list->isOpen() || list->isEmpty() || list->currentIndex() < 0) {
        lines->close();
        return;
    }
    const QString sourceNo = list->field(m_source.lines->number);
    labAwaiting->setText(sourceNo + QStringLiteral(" ") + list->field(m_sourceScreen.awaitingPartnerName));
    Params params;
    const QString sql = awaitingLinesSql(sourceNo, params);
    lines->setSQL(sql, params);
    lines->open();
}

// Lets any source through. btnTakeWholeClick asks this before it draws a number or writes a line,
// so an answer of false leaves the entry tab as it was.
bool AgainstSourceWindow::mayTakeWhole(const Row &) { return true; }

void AgainstSourceWindow::takeWholeLines(const Row &source, const QString &number)
{
    outstanding::takeWholeDocument(db(), *m_source.lines, source.text(m_source.lines->number), number,
                                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), CurAdminName,
                                   QtyDecimals);
}

void AgainstSourceWindow::btnTakeWholeClick()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    // Held by value, as the header fields are still filled from it after the lines have been
    // written.
    const Row source = list->current();
    if (!mayTakeWhole(source))
        return;
    DocumentContext c = entryContext();
    // The number comes first, because the lines are stored under it; jsn shows the same number, so
    // the entry tab and the stored lines belong together.
    const QString number = c.ownNumber(db(), CurAdminName);
    jsn->setText(number);
    takeWholeLines(source, number);
    takePartner(source);
    // Warehouse and handler are found by name. A name missing from its combo gives -1 and leaves
    // the field blank for the user to fill.
    comCk->setCurrentIndex(comCk->findText(source.text("ck_name")));
    comUser->setCurrentIndex(comUser->findText(source.text("u_name")));
    tnote->setText(source.text(m_source.source->head("note")));
    // The grid must be loaded before updateBottomJe, which looks at its row count to lock the
    // warehouse just chosen.
    openGridViewData(number);
    updateBottomJe();
    // The switch to the entry tab comes last, when everything on it is filled. Index 0 starts no
    // search in the tab handler.
    tabs()->setCurrentIndex(0);
}

void AgainstSourceWindow::btn_QxckClick()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    if (!Messages::ask(m_sourceScreen.writeOffAsk))
        return;
    // Writes off the one source that is current in the list; the search that follows reads the
    // list again, so it shows the new state.
    againstsource::writeOff(db(), m_source, list->field(m_source.lines->number));
    btnSearch4Click();
}

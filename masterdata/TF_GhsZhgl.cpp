// "供货商管理".
#include "masterdata/TF_GhsZhgl.h"

#include "common/NumberFormat.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/GridColumns.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "frame/PickPanelKeys.h"
#include "frame/BillPreview.h"
#include "masterdata/SupplierOverview.h"
#include "masterdata/TF_Ghslx_Add.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace masterdata;

namespace {

// A total as "#.##" shows it: "0.00" where that format leaves nothing.
QString amountText(double total)
{
    const QString text = FormatNumber(total, QStringLiteral("#.##"));
    return text.isEmpty() ? QStringLiteral("0.00") : text;
}

// Gives the operator code that loadDocuments hands to the document query. Both conditions must
// hold: with WarehouseBindingOn at "1" and a role other than AdminRoleSn the result is CurAdminSn.
// With the binding off, or for the admin role, it is an empty string.
QString boundOperator()
{
    return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn ? CurAdminSn : QString();
}

} // namespace

// The query comes from the data module, while the grids are children that the base destructors
// delete before QObject drops the connections by itself. Cutting the connection first keeps a late
// currentChanged from running loadLines on a half-destroyed window.
TF_GhsZhgl::~TF_GhsZhgl() { disconnect(cxGrid1->query(), nullptr, this, nullptr); }

// Builds the widgets and connections once and reads no supplier; FormActivate does that on
// showing. Afterwards a pick leads to showSupplier, which calls loadDocuments, which calls
// loadLines. The note and the contacts take a separate path, through the tab change.
TF_GhsZhgl::TF_GhsZhgl(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("供货商管理"));
    resize(1000, 640);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    btnSearch = makeButton(QStringLiteral("查询"), [this] { btnSearchClick(); });
    btnGhsgl = makeButton(QStringLiteral("供货商管理"), [this] { btnGhsglClick(); });
    btnWlzw = makeButton(QStringLiteral("供货商账务"), [this] { btnWlzwClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入供货商名称或编号："), this));
    top->addWidget(tkey, 1);
    for (QPushButton *b : {btnSearch, btnGhsgl, btnWlzw, btnExit})
        top->addWidget(b);

    auto *info = new QGroupBox(QStringLiteral("供货商信息"), this);
    auto *infoLay = new QGridLayout(info);
    const auto value = [info] {
        auto *l = new QLabel(info);
        l->setMinimumWidth(120);
        return l;
    };
    lName = value();
    lLxr = value();
    lTele = value();
    lAddress = value();
    lYfje = value();
    lSfje = value();
    lQkje = value();
    const QVector<QPair<QString, QLabel *>> fields{
        {QStringLiteral("供货商名称："), lName}, {QStringLiteral("联系人："), lLxr},
        {QStringLiteral("联系电话："), lTele},   {QStringLiteral("供货商地址："), lAddress},
        {QStringLiteral("我方应付："), lYfje},   {QStringLiteral("我方实付："), lSfje},
        {QStringLiteral("我方欠款："), lQkje}};
    // Four caption and value pairs fill a row, the caption in an even column and its value to the
    // right. Index 5, the amount paid, lands in row 5 / 4 = 1 with its caption in column (5 % 4) *
    // 2 = 2 and its value in column 3.
    for (int i = 0; i < fields.size(); ++i) {
        infoLay->addWidget(formLabel(fields.at(i).first, info), i / 4, (i % 4) * 2);
        infoLay->addWidget(fields.at(i).second, i / 4, (i % 4) * 2 + 1);
    }

    // The decimals are copied while the columns are built, so a setting changed later does not
    // reach a window that already exists.
    const int a = AmountDecimals, q = QtyDecimals;
    cxPage = new QTabWidget(this);
    auto *page1 = new QWidget(cxPage);
    auto *docs = new QGroupBox(QStringLiteral("采购/退货/付款记录"), page1);
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghszh1")), docs);
    // These names must match the fields of the document query. The code depends on three of them
    // as well: loadLines and btnChaKanClick read djh, and loadDocuments adds up yfje and sfje.
    cxGrid1->setColumns({{QStringLiteral("djh"), QStringLiteral("单据号")},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                         {QStringLiteral("yfje"), QStringLiteral("应付金额"), a},
                         {QStringLiteral("sfje"), QStringLiteral("实付金额"), a},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("zflx"), QStringLiteral("单据类型")}});
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("djh"), {QStringLiteral("yfje"), QStringLiteral("sfje")});
    cxGrid1->view()->setColumnWidth(0, 130);
    (new QVBoxLayout(docs))->addWidget(cxGrid1);
    auto *lines = new QGroupBox(QStringLiteral("详细内容"), page1);
    cxGrid2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghszh2")), lines);
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("dj"), QStringLiteral("单价"), a},
                         {QStringLiteral("sl"), QStringLiteral("数量"), q},
                         {QStringLiteral("je"), QStringLiteral("金额"), a},
                         {QStringLiteral("tax"), QStringLiteral("税率"), 2},
                         {QStringLiteral("taxdj"), QStringLiteral("含税单价"), a},
                         {QStringLiteral("taxje"), QStringLiteral("税额"), a},
                         {QStringLiteral("zje"), QStringLiteral("总金额"), a}});
    ListKit::countAndSumFooters(
        *cxGrid2, QString(),
        {QStringLiteral("zje"), QStringLiteral("sl"), QStringLiteral("taxje"), QStringLiteral("je")});
    (new QVBoxLayout(lines))->addWidget(cxGrid2);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addWidget(docs, 1);
    lay1->addWidget(lines, 1);
    cxPage->addTab(page1, QStringLiteral("供货商供货情况"));

    auto *page2 = new QWidget(cxPage);
    auto *noteBoxGroup = new QGroupBox(QStringLiteral("备注"), page2);
    tnote = new QPlainTextEdit(noteBoxGroup);
    btnSave = makeButton(QStringLiteral("保存"), [this] { btnSaveClick(); });
    auto *noteLay = new QVBoxLayout(noteBoxGroup);
    noteLay->addWidget(tnote, 1);
    noteLay->addWidget(btnSave, 0, Qt::AlignRight);
    auto *contacts = new QGroupBox(QStringLiteral("联系记录"), page2);
    cxGrid3 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghslx")), contacts);
    cxGrid3->setColumns({{QStringLiteral("lx_rq"), QStringLiteral("联系日期")},
                         {QStringLiteral("lx_note"), QStringLiteral("联系内容")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")}});
    ListKit::countAndSumFooters(*cxGrid3, QStringLiteral("lx_rq"), {});
    cxGrid3->view()->setColumnWidth(1, 360);
    btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除"), [this] { btnDelClick(); });
    auto *contactButtons = new QHBoxLayout;
    contactButtons->addStretch();
    for (QPushButton *b : {btnAdd, btnModi, btnDel})
        contactButtons->addWidget(b);
    auto *contactLay = new QVBoxLayout(contacts);
    contactLay->addWidget(cxGrid3, 1);
    contactLay->addLayout(contactButtons);
    auto *lay2 = new QHBoxLayout(page2);
    lay2->addWidget(noteBoxGroup, 1);
    lay2->addWidget(contacts, 2);
    cxPage->addTab(page2, QStringLiteral("备注联系记录"));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(info);
    lay->addWidget(cxPage, 1);

    docMenu = new QMenu(this);
    docMenu->addAction(QStringLiteral("查看单据(&Z)"), this, &TF_GhsZhgl::btnChaKanClick);
    connect(cxGrid1, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { docMenu->popup(at); });
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_GhsZhgl::btnChaKanClick);
    // The signal comes from the query, so the lines follow the current document however the row
    // was changed, by mouse, keyboard or code.
    connect(cxGrid1->query(), &SharedQuery::currentChanged, this, &TF_GhsZhgl::loadLines);
    // The note and contacts are read when the second tab comes up and not when a supplier is
    // picked. That is why showSupplier goes back to the first tab.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            loadNoteAndContacts();
    });

    ghsPanel = new PartnerPickPanel(PartnerKind::Supplier, this);
    ghsPanel->hide();
    ghsPanel->resize(560, 280);
    // The second argument of the pick is dropped, as showSupplier reads the name from the table by
    // the code.
    connect(ghsPanel, &PartnerPickPanel::picked, this,
            [this](const QString &code, const QString &) { showSupplier(code); });
    // textEdited reports typing but not changes made by code, so clearing the key box in
    // FormActivate does not pop the panel up. mapTo turns the lower left corner of the box into
    // window coordinates, which places the panel right beneath it.
    connect(tkey, &QLineEdit::textEdited, this, [this] {
        ghsPanel->move(tkey->mapTo(this, QPoint(0, tkey->height())));
        ghsPanel->showFiltered(tkey->text());
    });
    bindPickPanelKeys(this, ghsPanel);
}

// Puts the window back to its blank state before anything is shown, since the same object may be
// activated again and its shared queries may still hold rows from an earlier use.
void TF_GhsZhgl::FormActivate()
{
    applyFontSize();
    {
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    tkey->clear();
    for (QLabel *l : {lName, lLxr, lTele, lAddress, lYfje, lSfje, lQkje})
        l->clear();
    tnote->clear();
    // An empty code means that no supplier is shown; saving the note and adding a contact do
    // nothing in that state.
    m_supplierSn.clear();
    cxGrid1->query()->close();
    cxGrid2->query()->close();
    cxGrid3->query()->close();
    ghsPanel->hide();
    // The list must be open before its current row is read at the end of this method.
    ghsPanel->openList();
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    // Two separate rights decide about the columns: the cost right covers unit price and total,
    // the tax setting covers the tax columns and je. Item number, name, unit and quantity stay
    // untouched. Both are evaluated on activation, so a changed right takes effect at the next
    // showing.
    showGridColumns(*cxGrid2, {QStringLiteral("dj"), QStringLiteral("zje")}, cost);
    showGridColumns(
        *cxGrid2, {QStringLiteral("taxdj"), QStringLiteral("je"), QStringLiteral("taxje"), QStringLiteral("tax")}, tax);
    // The supplier the list stands on is shown at once.
    SharedQuery *suppliers = ghsPanel->grid()->query();
    // With no current row, as in an empty supplier list, the window stays blank.
    if (suppliers->isOpen() && suppliers->currentIndex() >= 0)
        showSupplier(suppliers->field(QStringLiteral("ghs_sn")));
}

// Opens the picker on the text as it stands. Typing does the same, but sends no signal while the
// text is unchanged, so the button can bring back a panel that was hidden.
void TF_GhsZhgl::btnSearchClick()
{
    ghsPanel->move(tkey->mapTo(this, QPoint(0, tkey->height())));
    ghsPanel->showFiltered(tkey->text());
}

// Makes the supplier with this code the shown one and reloads what belongs to it. The contact data
// is read from the table and not from the picker's row. A code without a row hides the picker and
// leaves the former supplier on screen.
void TF_GhsZhgl::showSupplier(const QString &code)
{
    // If several rows share the code, the one with the lowest id is taken.
    const auto row = MainDb().one(QStringLiteral("select ghs_sn, ghs_name, ghs_lxr, ghs_tele, ghs_address from "
                                                 "jxc_ghsxx where ghs_sn = ? order by id limit 1"),
                                  {code});
    ghsPanel->hide();
    if (!row)
        return;
    {
        const QSignalBlocker quiet(cxPage);
        // With the first tab current, the next click on the second tab is a real change and loads
        // the note and contacts of the new supplier. Staying on the second tab would leave those
        // of the former one in view.
        cxPage->setCurrentIndex(0);
    }
    // Must be set before loadDocuments, which takes the supplier from this member. SelSupplierSn
    // is the shared copy that other windows can use.
    m_supplierSn = code;
    SelSupplierSn = code;
    lName->setText(row->text(QStringLiteral("ghs_name")));
    lLxr->setText(row->text(QStringLiteral("ghs_lxr")));
    lTele->setText(row->text(QStringLiteral("ghs_tele")));
    lAddress->setText(row->text(QStringLiteral("ghs_address")));
    // Starting values, so that no amounts of the former supplier remain; loadDocuments replaces
    // them once it has found documents.
    for (QLabel *l : {lYfje, lSfje, lQkje})
        l->setText(QStringLiteral("0"));
    loadDocuments();
}

// Lists the documents of m_supplierSn within the limit set by boundOperator, then fills the lines
// and the amounts. The SQL builder puts the values into p, so the text and p must go to setSQL
// together.
void TF_GhsZhgl::loadDocuments()
{
    Params p;
    const QString sql = overviewDocumentsSql(m_supplierSn, boundOperator(), p);
    // Closed first, so that no lines of the former supplier remain when the new list is empty or
    // its query fails.
    cxGrid2->query()->close();
    SharedQuery *docs = cxGrid1->query();
    try {
        docs->setSQL(sql, p);
        docs->open();
        if (docs->isEmpty())
            return;
        // Called directly, so that the lines are there whether or not opening the query has
        // reported a change of row.
        loadLines();
        cxGrid1->view()->setFocus();
        // The first two amounts cover the listed documents. Rows with yfje 100 and 50 and sfje 60
        // and 50 give 150 due and 110 paid. The balance below is not their difference but comes
        // from the account itself.
        double due = 0, paid = 0;
        for (const Row &r : docs->rows()) {
            due += r.num(QStringLiteral("yfje"));
            paid += r.num(QStringLiteral("sfje"));
        }
        lYfje->setText(amountText(due));
        lSfje->setText(amountText(paid));
        // The whole account, whatever warehouses the operator sees.
        lQkje->setText(amountText(supplierAccountBalance(MainDb(), m_supplierSn)));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Shows the lines of the current document. It runs on a change of row and from loadDocuments, and
// also copes with a document query that has just been closed.
void TF_GhsZhgl::loadLines()
{
    SharedQuery *docs = cxGrid1->query();
    SharedQuery *lines = cxGrid2->query();
    if (!docs->isOpen() || docs->currentIndex() < 0) {
        lines->close();
        return;
    }
    Params p;
    const QString sql = overviewLinesSql(docs->field(QStringLiteral("djh")), p);
    // overviewLinesSql answers with an empty text when it has no query for this number. Closing
    // the list keeps the lines of the previous document from standing under the new one.
    if (sql.isEmpty()) {
        lines->close();
        return;
    }
    try {
        lines->setSQL(sql, p);
        lines->open();
    } catch (const DatabaseError &e) {
        // Closed before the message, so that the lines of another document are not in view while
        // the message is open.
        lines->close();
        Messages::error(DatabaseErrorText(e));
    }
}

// Reads both halves of the second tab for m_supplierSn. It runs when that tab comes up and after a
// contact was added, modified or deleted.
void TF_GhsZhgl::loadNoteAndContacts()
{
    try {
        tnote->setPlainText(m_supplierSn.isEmpty() ? QString() : supplierNote(MainDb(), m_supplierSn));
        Params p;
        const QString sql = contactsSql(m_supplierSn, p);
        cxGrid3->query()->setSQL(sql, p);
        cxGrid3->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_GhsZhgl::btnSaveClick()
{
    if (m_supplierSn.isEmpty())
        return;
    try {
        saveSupplierNote(MainDb(), m_supplierSn, tnote->toPlainText());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_GhsZhgl::btnAddClick()
{
    if (m_supplierSn.isEmpty())
        return;
    TF_Ghslx_Add dialog(m_supplierSn, this);
    dialog.exec();
    // A cancelled dialog has changed nothing, so the reading is skipped.
    if (dialog.saved())
        loadNoteAndContacts();
}

void TF_GhsZhgl::btnModiClick()
{
    SharedQuery *q = cxGrid3->query();
    if (!q->isOpen() || q->isEmpty() || q->currentIndex() < 0)
        return;
    const Row r = q->current();
    // The dialog gets the id to identify the contact, and the other three values to show.
    TF_Ghslx_Modi dialog(r.value(QStringLiteral("id")).toLongLong(), r.text(QStringLiteral("lx_rq")),
                         r.text(QStringLiteral("lx_note")), r.text(QStringLiteral("u_name")), this);
    dialog.exec();
    if (dialog.saved())
        loadNoteAndContacts();
}

void TF_GhsZhgl::btnDelClick()
{
    SharedQuery *q = cxGrid3->query();
    if (!q->isOpen() || q->isEmpty() || q->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该联系信息吗！")))
        return;
    try {
        deleteContact(MainDb(), q->value(QStringLiteral("id")).toLongLong());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // After a failed delete the contact list stays as it is.
        return;
    }
    loadNoteAndContacts();
}

// Serves both the context menu and the double click. Without a current document, or with the
// second tab in front, it does nothing.
void TF_GhsZhgl::btnChaKanClick()
{
    SharedQuery *docs = cxGrid1->query();
    if (cxPage->currentIndex() != 0 || !docs->isOpen() || docs->currentIndex() < 0)
        return;
    const QString number = docs->field(QStringLiteral("djh"));
    // A stored document is previewed if its number begins with CJ or CT; other entries in the list
    // are passed over silently.
    if (number.startsWith(QLatin1String("CJ")) || number.startsWith(QLatin1String("CT")))
        previewStoredDocument(number, this);
}

void TF_GhsZhgl::btnGhsglClick()
{
    WindowRegistry::showModal(QStringLiteral("Ghsgl"), this);
    // The modal window may have changed suppliers, so the picker reads its list again.
    ghsPanel->openList();
}

void TF_GhsZhgl::btnWlzwClick()
{
    // The statement takes the shown supplier by its name with its code beside it.
    KeyFlag = lName->text();
    // Set again because other windows share this variable and may have moved it since the supplier
    // was picked.
    SelSupplierSn = m_supplierSn;
    WindowRegistry::showModal(QStringLiteral("WlzwGhs"), this);
    // Cleared after the modal call, so that a window opened later does not find this name in it.
    KeyFlag.clear();
    ghsPanel->openList();
}

// QDialog passes both accept and reject through here, so the queries are closed whichever way the
// window ends. Closing the document query may signal a change of row, which loadLines answers by
// closing the lines.
void TF_GhsZhgl::done(int result)
{
    ghsPanel->hide();
    for (ListGrid *g : {cxGrid1, cxGrid2, cxGrid3})
        g->query()->close();
    MasterDialog::done(result);
}

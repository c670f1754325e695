// The account ledger window and its recalculation dialog.
#include "accounts/AccountLedgerWindow.h"

#include "accounts/TF_LedgerWindows.h"
#include "frame/Combos.h"
#include "frame/GridLayout.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/BillPreview.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "frame/QueryViews.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using accounts::LedgerSide;

namespace {

using Col = QueryModel::Column;

// The position of a column in the model is also its position in the view. Fields the grid does not
// have are ignored.
void hideColumns(ListGrid *grid, const QStringList &fields, bool hidden)
{
    const auto &cols = grid->query()->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (fields.contains(cols.at(i).field))
            grid->view()->setColumnHidden(i, hidden);
}

// Room for the 13 characters of a document number and a date with its time.
void widenColumns(ListGrid *grid)
{
    // Matching by field name lets one function serve the document and the detail grid, where these
    // columns stand at different places.
    const auto &cols = grid->query()->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).field == QLatin1String("gl_djh") || cols.at(i).field == QLatin1String("k_rq"))
            grid->view()->setColumnWidth(i, 130);
}

// The sign does not matter: an open debt of 25 and a prepayment of -25 are both red. For 0 the
// result is an invalid QColor.
QColor redWhenNotZero(const Row &r, const char *field)
{
    return r.num(field) != 0 ? QColor(Qt::red) : QColor();
}

} // namespace

AccountLedgerWindow::~AccountLedgerWindow() = default;

// Builds and connects the window without running a query; FormActivate sets the dates and the
// handler list and starts the first search. Everything that differs between customers and
// suppliers comes from side or depends on side.member.
AccountLedgerWindow::AccountLedgerWindow(const LedgerSide &side, QWidget *parent) : MasterDialog(parent), m_side(side)
{
    setWindowTitle(side.caption);
    resize(1100, 640);
    dateRange = new DateRangeBar(this);
    edtName = new QLineEdit(this);
    edtName->setPlaceholderText(QStringLiteral("回车键开始查询"));
    btnPick = new QToolButton(this);
    btnPick->setText(QStringLiteral("…"));
    edtKey = new QLineEdit(this);
    edtKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    ListKit::refuseTypedCharacters(edtKey);
    comUser = new QComboBox(this);
    chkAll = new QCheckBox(side.allPartners, this);
    chkZero = new QCheckBox(side.hideZero, this);

    // Turns a member function into a button callback, so the handlers can keep their plain
    // signatures.
    const auto button = [this](const QString &caption, void (AccountLedgerWindow::*handler)()) {
        return makeButton(caption, [this, handler] { (this->*handler)(); });
    };
    btnView = button(QStringLiteral("查看单据"), &AccountLedgerWindow::btnViewClick);
    btnRecalc = button(QStringLiteral("重新计算"), &AccountLedgerWindow::btnRecalcClick);
    btnPay = button(QStringLiteral("采购付款"), &AccountLedgerWindow::btnPayClick);
    btnExport = button(QStringLiteral("导出"), &AccountLedgerWindow::btnExportClick);
    btnPrint = button(QStringLiteral("打印"), &AccountLedgerWindow::btnPrintClick);
    btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    // FormActivate decides again for suppliers, by the payment setting; for members the button
    // stays hidden.
    btnPay->setVisible(!side.member);

    // Read once, while the window is built: the columns keep these decimals even if the setting
    // changes later.
    const int a = AmountDecimals, q = QtyDecimals;
    views = new QueryViews(this);
    QueryViews::Setup s;
    s.queryPrefix = side.member ? QStringLiteral("Q_Yskgl") : QStringLiteral("Q_Yfkgl");
    // The statements are built when a view runs, and filter() reads the input fields at that
    // moment, so no field has to report its changes.
    s.documents = [this](Params &p) { return accounts::ledgerDocumentsSql(m_side, filter(), p); };
    s.summary = [this](Params &p) { return accounts::ledgerSummarySql(m_side, filter(), p); };
    s.details = [this](Params &p) {
        // Preparing the details writes to the database and can fail before there is a statement to
        // run. The error is shown here and the view gets a valid statement without rows.
        try {
            return accounts::prepareLedgerDetails(MainDb(), m_side, filter(), p);
        } catch (const DatabaseError &e) {
            Messages::error(DatabaseErrorText(e));
            // The substitute statement has no placeholders, so values already bound must go.
            p.clear();
            return QStringLiteral("select 1 where 1 = 0");
        }
    };
    // The field names are the output names of ledgerDocumentsSql; a column renamed there has to be
    // renamed here, and in the pay and view handlers that read it from the row.
    s.documentColumns = {{QStringLiteral("id"), QStringLiteral("id"), -1, false},
                         {QStringLiteral("k_ghskh"), side.codeCaption},
                         {QStringLiteral("kh_name"), side.nameCaption},
                         {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("k_rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("k_fkfs"), side.wayCaption},
                         {QStringLiteral("k_djtxt"), QStringLiteral("单据类型")},
                         {QStringLiteral("k_qcje"), side.openingCaption, a},
                         {QStringLiteral("k_yfje"), side.dueCaption, a},
                         {QStringLiteral("k_sfje"), side.paidCaption, a},
                         {QStringLiteral("k_yhje"), QStringLiteral("优惠金额"), a, false},
                         {QStringLiteral("k_ljje"), side.closingCaption, a},
                         {QStringLiteral("k_flag"), QStringLiteral("k_flag"), -1, false},
                         {QStringLiteral("k_type"), QStringLiteral("k_type"), -1, false},
                         {QStringLiteral("k_djlx"), QStringLiteral("k_djlx"), -1, false},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("k_note"), QStringLiteral("备注")},
                         {QStringLiteral("u_sn"), QStringLiteral("u_sn"), -1, false},
                         {QStringLiteral("a_name"), QStringLiteral("a_name"), -1, false}};
    // One row per account, with the fields of ledgerSummarySql; wfje arrives already computed by
    // the statement.
    s.summaryColumns = {{QStringLiteral("k_ghskh"), side.codeCaption},
                        {QStringLiteral("kh_name"), side.nameCaption},
                        {QStringLiteral("qcje"), side.openingCaption, a},
                        {QStringLiteral("yfje"), side.dueCaption, a},
                        {QStringLiteral("sfje"), side.paidCaption, a},
                        {QStringLiteral("wfje"), side.closingCaption, a}};
    // The fields of prepareLedgerDetails. FormActivate hides the tax, amount and discount columns
    // by these names, according to the settings.
    s.detailColumns = {{QStringLiteral("k_ghskh"), side.codeCaption},
                       {QStringLiteral("kh_name"), side.nameCaption},
                       {QStringLiteral("k_rq"), QStringLiteral("开单日期")},
                       {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                       {QStringLiteral("djlx"), QStringLiteral("单据类型")},
                       {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                       {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                       {QStringLiteral("color_name"), QStringLiteral("颜色")},
                       {QStringLiteral("dw_name"), QStringLiteral("单位")},
                       {QStringLiteral("gl_cbj"), QStringLiteral("成本价"), a, false},
                       {QStringLiteral("gl_lsj"), QStringLiteral("零售价"), a, false},
                       {QStringLiteral("gl_dj"), QStringLiteral("单价"), a},
                       {QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 2},
                       {QStringLiteral("gl_sl"), QStringLiteral("数量"), q},
                       {QStringLiteral("gl_zcb"), QStringLiteral("总成本"), a, false},
                       {QStringLiteral("gl_je"), QStringLiteral("金额"), a},
                       {QStringLiteral("gl_tax"), QStringLiteral("税率"), 2},
                       {QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), a},
                       {QStringLiteral("gl_taxje"), QStringLiteral("税额"), a},
                       {QStringLiteral("gl_zje"), side.amountCaption, a},
                       {QStringLiteral("u_name"), QStringLiteral("经办人")},
                       {QStringLiteral("a_name"), QStringLiteral("操作员")},
                       {QStringLiteral("gl_bz"), QStringLiteral("备注")}};
    // The widths, footers and colours below refer to the columns handed over here, so this call
    // comes first.
    views->setup(s);
    widenColumns(views->gridDjb);
    widenColumns(views->gridMxb);
    // The ledgers have no lower grids.
    views->gridDjb2->parentWidget()->hide();
    views->gridHzb2->hide();
    // The closing column is not summed, because k_ljje is a running balance: rows of 100, 150 and
    // 120 for one account do not make 370.
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("k_ghskh"),
                                {QStringLiteral("k_qcje"), QStringLiteral("k_yfje"), QStringLiteral("k_sfje")});
    // Here each account has a single row, so the closing balances can be added up.
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("k_ghskh"),
                                {QStringLiteral("qcje"), QStringLiteral("yfje"), QStringLiteral("sfje"),
                                 QStringLiteral("wfje")});
    // gl_zje is left out, since that column mixes balances of the opening and closing rows with
    // the amounts of the documents between them.
    ListKit::countAndSumFooters(*views->gridMxb, QStringLiteral("k_ghskh"),
                                {QStringLiteral("gl_sl"), QStringLiteral("gl_taxje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_zcb")});
    // Just the payable ledger colours its closing balances.
    if (!side.member) {
        views->gridDjb->setCellColour(QStringLiteral("k_ljje"), [](const Row &r) { return redWhenNotZero(r, "k_ljje"); });
        views->gridHzb->setCellColour(QStringLiteral("wfje"), [](const Row &r) { return redWhenNotZero(r, "wfje"); });
    }

    popMenu = new QMenu(this);
    actLayout = popMenu->addAction(LayoutMenuText(), this, [this] {
        // Read when the item is chosen, so the same item saves the layout or shows the hint
        // depending on the current flag.
        if (LayoutFlag == QLatin1String("1"))
            SaveGridLayout(m_side.layout, views->gridDjb->view());
        else
            ShowLayoutHint(views->gridDjb->view());
    });
    actPay = popMenu->addAction(side.member ? QStringLiteral("单据收款(&Z)") : QStringLiteral("单据付款(&Z)"), this,
                                [this] { btnPayClick(); });
    // The menu belongs to the document grid alone; both of its items work on that grid.
    connect(views->gridDjb, &ListGrid::rightButtonReleased, this, &AccountLedgerWindow::showPopMenu);

    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(side.nameLabel, this));
    top->addWidget(edtName);
    top->addWidget(btnPick);
    top->addWidget(new QLabel(QStringLiteral("单据号/备注："), this));
    top->addWidget(edtKey);
    top->addWidget(new QLabel(QStringLiteral("经办人："), this));
    top->addWidget(comUser);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkAll);
    buttons->addWidget(chkZero);
    buttons->addStretch();
    // The payment button, when shown, stands before export, print and exit.
    for (QPushButton *b : {btnView, btnRecalc, btnPay, btnExport, btnPrint, btnExit})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(views, 1);
    if (!side.member) {
        auto *hint = new QLabel(QStringLiteral("说明：期末应付为负数表示我方在该供货商那里有预存款。"), this);
        hint->setStyleSheet(QStringLiteral("color: blue;"));
        lay->addWidget(hint);
    }

    // Not placed in any layout. As a child created after the other widgets it is stacked above
    // them, so it can open over the grid.
    pickPanel = new PartnerPickPanel(side.member ? PartnerKind::Member : PartnerKind::Supplier, this);
    pickPanel->hide();
    pickPanel->attach(edtName, btnPick);
    connect(pickPanel, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        // filter() searches by this code; the name in the field just tells whether to limit the
        // search to an account. Code and name are therefore both set before the search runs.
        m_pickedSn = code;
        (m_side.member ? SelCustomerSn : SelSupplierSn) = code;
        edtName->setText(name);
        search();
    });
    // While the list is open, Enter does not start a search from here; the choice in the panel
    // does so through picked.
    connect(edtName, &QLineEdit::returnPressed, this, [this] {
        if (pickPanel->isHidden())
            search();
    });
    connect(edtKey, &QLineEdit::returnPressed, this, &AccountLedgerWindow::search);
    connect(dateRange, &DateRangeBar::presetChosen, this, &AccountLedgerWindow::search);
    connect(views, &QueryViews::viewChosen, this, &AccountLedgerWindow::applyViewControls);
    connect(views, &QueryViews::rowDoubleClicked, this, [this] {
        if (views->view() == QueryViews::Documents)
            btnViewClick();
    });
    // clicked is emitted for the user's action but not for setChecked, so applyViewControls can
    // reset the boxes without starting a search.
    for (QCheckBox *box : {chkAll, chkZero})
        connect(box, &QCheckBox::clicked, this, &AccountLedgerWindow::search);
    bindKey(Qt::Key_F2, [this] { search(); });
    // Closing the window closes the pick list and the views' queries; showing it opens them again.
    connect(this, &QDialog::finished, this, [this] {
        for (ListGrid *g : {views->gridDjb, views->gridHzb, views->gridMxb, pickPanel->grid()})
            g->query()->close();
    });
}

// Collects the input fields into the conditions of the three statements; called anew for each
// statement that is built.
accounts::LedgerFilter AccountLedgerWindow::filter() const
{
    accounts::LedgerFilter f;
    f.from = dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.toDay = dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"));
    f.to = dateRange->endText(); // the whole last day
    // Any text in the name field turns the account condition on, but the value compared is the
    // code last picked, not the typed text.
    f.byPartner = !edtName->text().trimmed().isEmpty();
    f.partnerSn = m_pickedSn;
    f.handlerSn = GetCxComboCode(comUser, comUser->currentIndex());
    // Needed beside the code because goods lines are compared by the handler's name.
    f.handlerName = comUser->currentText();
    f.key = SafeSQLText(edtKey->text().trimmed());
    // isHidden looks at the box itself, whereas isVisible would also be false as long as the
    // window is not on screen. A box hidden in the current view has no effect.
    f.hideZero = chkZero->isChecked() && !chkZero->isHidden();
    f.allPartners = chkAll->isChecked() && !chkAll->isHidden();
    // The scratch rows of the detail view are stored, found and cleared under this name.
    f.operatorName = CurAdminName;
    return f;
}

// Puts the window back to its starting state on each activation: no account, all handlers, the
// current month, the document view.
void AccountLedgerWindow::FormActivate()
{
    applyFontSize();
    // Must go together with the name field below; a code left over would be applied to the next
    // text typed there.
    m_pickedSn.clear();
    (m_side.member ? SelCustomerSn : SelSupplierSn).clear();
    pickPanel->hide();
    comUser->clear();
    FillUserCombo(comUser, {}, QStringLiteral("所有经办人"));
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    const QDate today = Clock::today();
    // From the first of the month to today: on 17 May the range is 1 May to 17 May.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    edtName->clear();
    edtKey->clear();
    LoadGridLayout(m_side.layout, views->gridDjb->view());
    pickPanel->openList();
    views->setView(QueryViews::Documents);
    // Called directly, so the check boxes fit the view before the search reads them, whether or
    // not setView reports a change.
    applyViewControls();
    search();

    // Customers depend on the tax setting alone; for suppliers the price check for "cj" has its
    // say too.
    const bool tax = m_side.member ? IsTrue(TaxOn) : CanSeePrice(TaxOn, QStringLiteral("cj"));
    // Without tax the net amount gl_je is hidden along with the tax columns, and gl_zje remains as
    // the amount shown.
    hideColumns(views->gridMxb, {QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"), QStringLiteral("gl_taxje"),
                                 QStringLiteral("gl_tax")},
                !tax);
    hideColumns(views->gridMxb, {QStringLiteral("gl_dzl")}, !IsTrue(DiscountOn));
    if (!m_side.member)
        btnPay->setVisible(IsTrue(BillPaymentOn));
}

// Runs on each change of view. Both boxes are cleared, so a choice made in one view is not carried
// into another where the box may be hidden.
void AccountLedgerWindow::applyViewControls()
{
    const QueryViews::View v = views->view();
    chkAll->setVisible(v == QueryViews::Summary);
    chkZero->setVisible(v != QueryViews::Details);
    chkAll->setChecked(false);
    chkZero->setChecked(false);
}

// Every way of starting a query ends here: Enter, the date presets, the check boxes, F2, a picked
// account, a recalculation and a payment. Errors of the statements are shown, while a failed
// preparation of the details has already been reported by its own callback.
void AccountLedgerWindow::search()
{
    try {
        views->run();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // After a successful search the keyboard acts on the rows; after an error the focus stays in
    // the input field.
    views->currentGrid()->view()->setFocus();
}

void AccountLedgerWindow::showPopMenu(const QPoint &at)
{
    // The text is refreshed each time, since the layout flag can have changed after the item was
    // created.
    actLayout->setText(LayoutMenuText());
    SharedQuery *q = views->gridDjb->query();
    // Without an open query and a current row the number stays empty, and an empty number disables
    // payment below.
    const QString number = q->isOpen() && !q->isEmpty() && q->currentIndex() >= 0
                               ? q->field(QStringLiteral("gl_djh"))
                               : QString();
    // The receivable ledger's item has no action.
    actPay->setEnabled(!m_side.member && IsTrue(BillPaymentOn)
                       && (number.startsWith(QLatin1String("CJ")) || number.startsWith(QLatin1String("CT"))));
    popMenu->exec(at);
}

// Reached by the button and by a double click. Rows without a previewable document, such as the
// opening row with its empty number, are passed over without a message.
void AccountLedgerWindow::btnViewClick()
{
    if (views->view() != QueryViews::Documents)
        return;
    SharedQuery *q = views->gridDjb->query();
    if (!q->isOpen() || q->isEmpty() || q->currentIndex() < 0)
        return;
    const QString number = q->field(QStringLiteral("gl_djh"));
    // Each ledger previews its own goods documents by the first two letters: "XS0001" opens from
    // the receivable ledger and does nothing in the payable one.
    const QStringList prefixes = m_side.member ? QStringList{QStringLiteral("XS"), QStringLiteral("XT")}
                                               : QStringList{QStringLiteral("CJ"), QStringLiteral("CT")};
    if (!prefixes.contains(number.left(2)))
        return;
    previewStoredDocument(number, this);
}

void AccountLedgerWindow::btnRecalcClick()
{
    // EditFlag carries the result back from the dialog: cleared here, set to "1" after a completed
    // recalculation, read after the dialog has closed.
    EditFlag.clear();
    const QString name = edtName->text().trimmed();
    // The same test as in filter(): a name in the field means one account, identified by the
    // picked code.
    const bool one = !name.isEmpty();
    const QString from = dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString shown = one ? name : m_side.allPartners;
    if (m_side.member) {
        TF_Yskgl_Js dialog(shown, one, m_pickedSn, from, this);
        dialog.exec();
    } else {
        TF_Yfkgl_Js dialog(shown, one, m_pickedSn, from, this);
        dialog.exec();
    }
    // The document and summary views show the balances again; the detail view is left.
    if (EditFlag == QLatin1String("1") && views->view() != QueryViews::Details)
        search();
    // The flag is shared with other code, so the result must not remain in it.
    EditFlag.clear();
}

void AccountLedgerWindow::btnPrintClick()
{
    ListGrid *grid = views->currentGrid();
    const QueryViews::View v = views->view();
    // The payable ledger prints nothing of an empty list; the receivable one prints its
    // document and summary views also then. The detail view needs rows.
    if (grid->visibleRowCount() == 0 && (!m_side.member || v == QueryViews::Details))
        return;
    // The name serves twice: with ".fr3" as the template file, and as it stands for the dataset
    // the template refers to.
    const QString name = v == QueryViews::Summary  ? m_side.summaryTemplate
                         : v == QueryViews::Details ? m_side.detailsTemplate
                                                    : m_side.documentsTemplate;
    report::Report rep;
    if (!ListKit::prepareListReport(rep, *grid, name + QStringLiteral(".fr3"))) {
        rep.checkLoaded();
        return;
    }
    // Prints the rows as the grid shows them, without querying again.
    rep.setDataset(name, ListKit::datasetOfRows(grid->visibleRows()));
    rep.setVariable(QStringLiteral("date1"), dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")));
    rep.setVariable(QStringLiteral("date2"), dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")));
    // Just the detail report receives the account name, or the text for all accounts when the
    // field is empty.
    if (v == QueryViews::Details) {
        const QString account = edtName->text().trimmed();
        rep.setVariable(QStringLiteral("kh"), account.isEmpty() ? m_side.allPartners : account);
    }
    rep.showPreview(this);
}

void AccountLedgerWindow::btnExportClick() { ListKit::exportWithDialog(*views->currentGrid(), this); }

void AccountLedgerWindow::btnPayClick()
{
    // Repeated here because the button and the menu item both lead to this handler.
    if (m_side.member || !IsTrue(BillPaymentOn))
        return;
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("付款只能在“单据表”进行！"));
        return;
    }
    SharedQuery *q = views->gridDjb->query();
    if (!q->isOpen() || q->isEmpty() || q->currentIndex() < 0)
        return;
    // The row is copied, as the number is still needed after the search has replaced the list.
    const Row row = q->current();
    const QString number = row.text("gl_djh");
    try {
        // Checked before the dialog opens, against the stored document, so a document already
        // settled elsewhere is refused even if the list still shows it as open.
        const QString refusal =
            accounts::billPaymentRefusal(MainDb(), number, row.num("k_sfje"), row.num("k_yfje"));
        if (!refusal.isEmpty()) {
            Messages::info(refusal);
            return;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // SeleSn and PayAmount are the exchange with the payment dialog: the number goes in, the
    // amount comes back. PayAmount is cleared first so that an old value cannot pass for a
    // payment.
    SeleSn = number;
    PayAmount.clear();
    {
        // The block destroys the dialog before its result is evaluated.
        TF_Yfkgl_Fk dialog(this);
        dialog.exec();
    }
    SeleSn.clear();
    // An empty amount means nothing was paid, and the list stays as it is.
    if (!PayAmount.isEmpty()) {
        PayAmount.clear();
        search();
        // The search rebuilds the list, so the row just paid has to be found again by its number.
        views->gridDjb->locate(QStringLiteral("gl_djh"), number);
    }
}

// Account and start date are fixed when the dialog opens; the labels show them but offer no input.
LedgerRecalcDialog::LedgerRecalcDialog(const LedgerSide &side, const QString &accountText, bool onePartner,
                                       const QString &partnerSn, const QString &fromDate, QWidget *parent)
    : MasterDialog(parent), m_side(side), m_onePartner(onePartner), m_partnerSn(partnerSn), m_from(fromDate)
{
    setWindowTitle(side.recalcCaption);
    lblAccount = new QLabel(accountText, this);
    lblDate = new QLabel(fromDate, this);
    auto *form = new QFormLayout;
    form->addRow(side.nameLabel, lblAccount);
    form->addRow(QStringLiteral("开始计算日期："), lblDate);
    // Composed from the side's captions, so one text serves both ledgers.
    auto *explain = new QLabel(QStringLiteral("说明：只有当") + side.closingCaption + QStringLiteral("与") + side.openingCaption
                                   + QStringLiteral("、") + side.dueCaption + QStringLiteral("、") + side.paidCaption
                                   + QStringLiteral("不相符时，才需要重新计算。"),
                               this);
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: blue;"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(explain);
    layout->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); },
                                         QStringLiteral("退出(Esc)")));
    resize(380, sizeHint().height());
}

void LedgerRecalcDialog::btnOKClick()
{
    // Declining closes the dialog and leaves EditFlag empty, so the ledger does not search again.
    if (!Messages::ask(m_side.recalcQuestion)) {
        reject();
        return;
    }
    // The null button text leaves out the cancel button, so the run cannot be interrupted from
    // here. The maximum of 100 is provisional; the callback sets the real one.
    QProgressDialog progress(QStringLiteral("正在重新计算，请稍候……"), QString(), 0, 100, this);
    // A modal progress dialog processes events in setValue, which keeps it painted during the run
    // and blocks clicks on this dialog.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        accounts::recalcLedgerAccounts(MainDb(), m_side, m_onePartner, m_partnerSn, m_from, [&](int done, int total) {
            // Updates at every 200th account and at the last one: 450 accounts give the steps 200,
            // 400 and 450.
            if (done % 200 == 0 || done == total) {
                progress.setMaximum(total);
                progress.setValue(done);
            }
        });
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // Closes without setting EditFlag; the exception has skipped the commit, so there are no
        // new balances to show.
        reject();
        return;
    }
    // Tells btnRecalcClick to search again.
    EditFlag = QStringLiteral("1");
    Messages::info(QStringLiteral("重新计算完成！"));
    accept();
}

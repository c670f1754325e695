// The purchase receipt window: its description on the screen, its header fields, its
// line rules and its saving and audit; the frame does the rest.
#include "purchasing/TF_Cgjh.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TF_Cgjh_Add.h"
#include "purchasing/TF_Cgjh_Sele.h"
#include "purchasing/TF_ModiDateJh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace purchasing;

namespace {

// Serves the entry grid and the lines of a pending receipt. The pending form adds the document
// number and the operator, and orders unit, specification and colour differently. setColumnRights
// finds columns by field name, so a field renamed here must be renamed there too, or it loses its
// visibility rule.
QVector<QueryModel::Column> lineColumns(bool pending)
{
    QVector<QueryModel::Column> c;
    if (pending)
        c << QueryModel::Column{QStringLiteral("j_sn"), QStringLiteral("单据号")};
    c << QueryModel::Column{QStringLiteral("g_sn"), QStringLiteral("商品编号")}
      << QueryModel::Column{QStringLiteral("g_name"), QStringLiteral("商品名称")};
    if (pending)
        c << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << QueryModel::Column{QStringLiteral("color_name"), QStringLiteral("颜色")}
          << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")};
    else
        c << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << QueryModel::Column{QStringLiteral("color_name"), QStringLiteral("颜色")};
    // The 2 decimals are only a start: setColumnRights replaces them with the configured decimals
    // for amounts and quantities. The 4 of the discount jh_dzl stays.
    c << QueryModel::Column{QStringLiteral("jh_dj"), QStringLiteral("单价"), 2}
      << QueryModel::Column{QStringLiteral("jh_sl"), QStringLiteral("数量"), 2}
      << QueryModel::Column{QStringLiteral("jh_tax"), QStringLiteral("税率"), 2}
      << QueryModel::Column{QStringLiteral("jh_taxdj"), QStringLiteral("含税单价"), 2}
      << QueryModel::Column{QStringLiteral("jh_dzl"), QStringLiteral("折扣"), 4}
      << QueryModel::Column{QStringLiteral("dj"), QStringLiteral("折后价"), 2}
      << QueryModel::Column{QStringLiteral("jh_je"), QStringLiteral("金额"), 2}
      << QueryModel::Column{QStringLiteral("jh_taxje"), pending ? QStringLiteral("税金") : QStringLiteral("税额"), 2}
      << QueryModel::Column{QStringLiteral("jh_zje"), QStringLiteral("总金额"), 2};
    if (pending)
        c << QueryModel::Column{QStringLiteral("a_name"), QStringLiteral("操作员")};
    c << QueryModel::Column{QStringLiteral("jh_bz"), QStringLiteral("备注")};
    return c;
}

const DocumentScreen &receiptScreen()
{
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid. Rights are not worked in here, as they are applied to the grids' own columns at
    // each activation.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("采购进货"),
        .pendingTab = QStringLiteral("待审核采购单"),
        .pendingNote = {QStringLiteral("“待审核”的采购单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = lineColumns(false),
        .pendingColumns = {{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                           {QStringLiteral("j_jhrq"), QStringLiteral("开单日期")},
                           {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), 2},
                           {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), 2},
                           {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 2},
                           {QStringLiteral("j_yhje"), QStringLiteral("优惠金额"), 2},
                           {QStringLiteral("j_kmmc"), QStringLiteral("结算方式")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("j_sn2"), QStringLiteral("原始单号")},
                           {QStringLiteral("j_note"), QStringLiteral("备注")}},
        .pendingLineColumns = lineColumns(true),
        .entrySums = {QStringLiteral("jh_sl"), QStringLiteral("jh_zje"), QStringLiteral("jh_je"),
                      QStringLiteral("jh_taxje")},
        .pendingSums = {QStringLiteral("j_yfje"), QStringLiteral("j_sfje"), QStringLiteral("wfje"),
                        QStringLiteral("j_yhje")},
        .editable = {{QStringLiteral("jh_dj"), QStringLiteral("dj")},
                     {QStringLiteral("jh_sl"), QStringLiteral("sl")},
                     {QStringLiteral("jh_tax"), QStringLiteral("tax")},
                     {QStringLiteral("jh_taxdj"), QStringLiteral("taxdj")},
                     {QStringLiteral("jh_dzl"), QStringLiteral("dzl")}},
        .pendingMenu = {{QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete},
                        {QStringLiteral("单据审核(&W)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("更改日期(&Z)"), DocumentScreen::PendingCommand::ChangeHeader},
                        {QStringLiteral("导出Excel表(&E)"), DocumentScreen::PendingCommand::Export}},
    };
    return s;
}

// Blank or unreadable text counts as 0, so an emptied paid or invoice field is passed on as 0.
double num(const QLineEdit *e) { return e->text().trimmed().toDouble(); }

} // namespace

// Builds the receipt's own header fields and lays them out in the frame's headerLayout. The
// supplier field, its button and the account panel are not created here, only placed. Values are
// not filled in at this point; FormActivate does that, as it must be repeated for every new
// receipt.
TF_Cgjh::TF_Cgjh(QWidget *parent) : DocumentWindow(PurchaseReceiptKind(), receiptScreen(), parent)
{
    setObjectName(QStringLiteral("F_Cgjh"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };

    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    labYfje = label(QStringLiteral("应付金额："));
    tyfje = new QLineEdit;
    tyfje->setReadOnly(true);
    labSfje = label(QStringLiteral("实付金额："));
    tsfje = new QLineEdit;
    tsfje->setMaxLength(10);
    comJsfs = new QComboBox;
    comUser = new QComboBox;
    // "jh" is the caller code under which comUser and tnote are registered at the end of this
    // constructor; the codes have to agree.
    btnUser = makeButton(QStringLiteral("…"),
                         [this] { handoff::pick(handoff::Picker::Handler, this, QStringLiteral("jh")); });
    labSn2 = label(QStringLiteral("原始单号："));
    tsn2 = new QLineEdit;
    tsn2->setMaxLength(16);
    ListKit::refuseTypedCharacters(tsn2);
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    btnNote =
        makeButton(QStringLiteral("…"), [this] { handoff::pick(handoff::Picker::Remark, this, QStringLiteral("jh")); });
    labFp = label(QStringLiteral("发票号："));
    tfpno = new QLineEdit;
    tfpno->setMaxLength(32);
    ListKit::refuseTypedCharacters(tfpno);
    tfpje = new QLineEdit;
    chkZj = new QCheckBox(QStringLiteral("本单商品直接入库"));
    for (QPushButton *b : {btnUser, btnNote})
        b->setFixedWidth(28);

    g->addWidget(label(QStringLiteral("供货商：")), 0, 0);
    g->addWidget(tghs, 0, 1);
    g->addWidget(btnPartner, 0, 2);
    g->addWidget(label(QStringLiteral("收货仓库：")), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label(QStringLiteral("收货日期：")), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(labYfje, 1, 0);
    g->addWidget(tyfje, 1, 1);
    g->addWidget(labSfje, 1, 3);
    g->addWidget(tsfje, 1, 4);
    g->addWidget(comJsfs, 1, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 6);
    g->addWidget(comUser, 1, 7);
    g->addWidget(btnUser, 1, 8);
    g->addWidget(labSn2, 2, 0);
    g->addWidget(tsn2, 2, 1);
    g->addWidget(label(QStringLiteral("备         注：")), 2, 3);
    g->addWidget(tnote, 2, 4, 1, 3);
    g->addWidget(btnNote, 2, 7);
    g->addWidget(labFp, 3, 0);
    g->addWidget(tfpno, 3, 1);
    g->addWidget(tfpje, 3, 2);
    g->addWidget(RzPanel_Yhzh, 3, 3, 1, 3);
    g->addWidget(chkZj, 3, 6, 1, 2);

    // Each change of date goes to applyDate. FormActivate blocks this signal while it sets the
    // date itself and hands the date to activateFrame instead.
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
    watchPaidAmount(tsfje, {tghs, comCk, dateCg, comJsfs, comUser, tnote});
    showWhileFocused(btnUser, {comUser, comJsfs});
    showWhileFocused(btnNote, {tnote});

    CallerTargets::registerTarget(QStringLiteral("jh"), QStringLiteral("comUser"), comUser);
    CallerTargets::registerTarget(QStringLiteral("jh"), QStringLiteral("tnote"), tnote);
}

TF_Cgjh::~TF_Cgjh()
{
    // Code and names must match those registered in the constructor. Without this the target list
    // would keep pointers to fields that are gone with the window.
    CallerTargets::unregisterTarget(QStringLiteral("jh"), QStringLiteral("comUser"));
    CallerTargets::unregisterTarget(QStringLiteral("jh"), QStringLiteral("tnote"));
}

// The one text form of the date for the header, the barcode entry, the frame and printing; with
// year first, its text order is also the order of the days.
QString TF_Cgjh::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString TF_Cgjh::warehouseSn() const { return ComboCode(comCk); }

TF_Cgjh_Add *TF_Cgjh::picker()
{
    // Created at first use and kept, so later calls get the same picker with whatever state it
    // still has. The editor and the header changer work alike.
    if (!m_picker)
        m_picker = new TF_Cgjh_Add(this);
    return m_picker;
}

TF_Cgjh_Sele *TF_Cgjh::editor()
{
    if (!m_editor)
        m_editor = new TF_Cgjh_Sele(this);
    return m_editor;
}

GoodsPicker *TF_Cgjh::goodsPicker() { return picker(); }

LineEditor *TF_Cgjh::lineEditor() { return editor(); }

HeaderChanger *TF_Cgjh::headerChanger()
{
    if (!m_changer)
        m_changer = new TF_ModiDateJh(this);
    return m_changer;
}

void TF_Cgjh::fillCombos()
{
    // Handlers: staff with the purchasing flag (own scope with cs_shtc); the previous choice stays.
    const QString previous = comUser->currentText();
    FillUserCombo(comUser, m_kind.handlerFlag, QString());
    // The choice is found again by its text. If that name is no longer listed, findText gives -1
    // and no handler is selected; the first entry is taken only when nothing was chosen before.
    if (!previous.isEmpty())
        comUser->setCurrentIndex(comUser->findText(previous));
    else if (comUser->count())
        comUser->setCurrentIndex(0);
    FillSettleModeCombo(comJsfs, QStringLiteral("cg"));
    // Keeps the configured default within the first two entries: "3" becomes 1, "-1" becomes 0,
    // and text that is no number gives 0.
    comJsfs->setCurrentIndex(std::clamp(SettleModeDefault.toInt(), 0, 1));
    FillDocumentWarehouses(comCk);
    comCk->setEnabled(true);
}

// Readies the window for a new receipt, both on activation and at the end of btnOKClick. The early
// returns guard what has been keyed: past them, every header field is cleared or set to its
// default.
void TF_Cgjh::FormActivate()
{
    if (BatchPrintingFlag == QLatin1String("1"))
        return;
    // Comes before the printing test, so the button that btnOKClick disabled is usable again even
    // when the rest is skipped.
    btnOK->setEnabled(true);
    // An activation that finds the flag at "1" only uses it up and leaves the keyed header as it
    // is. The next activation resets the fields as usual.
    if (PrintingFlag == QLatin1String("1")) {
        PrintingFlag = QStringLiteral("0");
        return;
    }
    applyFontSize();
    tsn2->clear();
    tsfje->setText(QStringLiteral("0"));
    // The default supplier (own scope with cs_shtc).
    tghs->setText(GetDefaultSupplierName(db()));
    // Name and code of the supplier are set together, because currentHeader passes on both and
    // they must mean the same supplier.
    partnerSn = GetDefaultSupplierSn(db());
    tyfje->setText(QStringLiteral("0"));
    tnote->clear();
    tfpno->clear();
    tfpje->setText(QStringLiteral("0"));
    {
        const QSignalBlocker block(dateCg);
        // The date is left alone only when BillDateDefault is "1" and the window was not just
        // opened. A user keying several receipts for yesterday then keeps that date from one to
        // the next.
        if (BillDateDefault != QLatin1String("1") || OpenFlag == QLatin1String("0"))
            dateCg->setDate(QDate::currentDate());
    }
    // Cleared once the date is decided; left at "0", it would bring back today's date at every
    // activation.
    OpenFlag.clear();
    fillCombos();
    // Must follow the setting of the date above, since it is passed the date the new receipt
    // starts with.
    activateFrame(billDate());

    PrintingFlag = QStringLiteral("0");
    // Taken off each time, so receiving the goods directly has to be chosen anew for every
    // receipt.
    chkZj->setChecked(false);
    chkZj->setVisible(IsTrue(GoodsReceiptOn));
    labSn2->setVisible(IsTrue(UseOriginalBillNo));
    tsn2->setVisible(IsTrue(UseOriginalBillNo));
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
    setColumnRights();
}

// Works on copies of the column lists and hands them back to the grids, as a change to the copy
// alone shows nothing. Fields not named here, the quantity among them, keep their visibility.
void TF_Cgjh::setColumnRights()
{
    // Prices and amounts only with the cost right; tax and discount columns by their functions.
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    // Discount columns need both the discount function and the cost right, since a price after
    // discount would give the cost away.
    const bool discount = IsTrue(DiscountOn) && cost;
    for (DocumentGrid *grid : {cxGridView, cxGrid3View}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns) {
            if (c.field == QLatin1String("jh_dj") || c.field == QLatin1String("jh_zje"))
                c.visible = cost;
            else if (c.field == QLatin1String("jh_je") || c.field == QLatin1String("jh_tax")
                     || c.field == QLatin1String("jh_taxdj") || c.field == QLatin1String("jh_taxje"))
                c.visible = tax;
            else if (c.field == QLatin1String("dj") || c.field == QLatin1String("jh_dzl"))
                c.visible = discount;
            // Columns with decimals of 0 or more are the numeric ones. The discount factor keeps
            // its own four decimals and the quantity gets its setting just below; all other
            // numbers follow AmountDecimals.
            if (c.decimals >= 0 && c.field != QLatin1String("jh_dzl") && c.field != QLatin1String("jh_sl"))
                c.decimals = AmountDecimals;
            if (c.field == QLatin1String("jh_sl"))
                c.decimals = QtyDecimals;
        }
        grid->setColumns(columns);
    }
    auto listColumns = cxGrid2View->query()->model()->columns();
    for (auto &c : listColumns) {
        // Every numeric column of the pending list is an amount, so having decimals is test
        // enough. A numeric column of another sort added to that list would be hidden along with
        // them.
        if (c.decimals >= 0)
            c.visible = cost;
        if (c.field == QLatin1String("j_sn2"))
            c.visible = IsTrue(UseOriginalBillNo);
    }
    cxGrid2View->setColumns(listColumns);
    // Hiding does not empty the fields: currentHeader still reads the paid amount from tsfje, so a
    // user without the cost right saves the amount filled in by the window.
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, tyfje, labSfje, tsfje})
        w->setVisible(cost);
}

// The amount due is computed from the stored lines of the current number, not from the grid. With
// PurchasePaidDefault "0" the receipt is taken as paid in full: at two decimals, 120.5 due shows
// as "120.50" in both fields. This overwrites a paid amount typed earlier; with other settings the
// typed one stays.
void TF_Cgjh::updateBottomJe()
{
    const auto s = currentReceiptSettings();
    const double due = amountDue(db(), billNo(), s);
    tyfje->setText(QString::number(due, 'f', s.T()));
    if (PurchasePaidDefault == QLatin1String("0"))
        tsfje->setText(tyfje->text());
}

void TF_Cgjh::retotal(const QString &number) { retotalPending(db(), number, currentReceiptSettings()); }

// The first argument is not used: a line is changed by its id in the same way whatever its value.
void TF_Cgjh::editLine(bool, qint64 lineId, const QString &key, const QString &text)
{
    editLineCell(db(), lineId, key, text, currentReceiptSettings());
}

QString TF_Cgjh::addByBarcode(const QString &code, bool refuseRepeats)
{
    BarcodeOptions o;
    o.refuseRepeats = refuseRepeats;
    // The qualifier is needed because this method hides the free function of the same name.
    // Message, clearing of the input and the added line are handled independently of one another.
    // The caller gets the number the line was added under, or an empty text when none was added.
    const auto r = purchasing::addByBarcode(db(), code, billNo(), billDate(), o, currentReceiptSettings());
    if (!r.message.isEmpty())
        Messages::info(r.message);
    if (r.clearEdit)
        tSptm->clear();
    return r.added ? r.billNo : QString();
}

ReceiptHeader TF_Cgjh::currentHeader() const
{
    ReceiptHeader h;
    h.billNo = billNo();
    h.supplierSn = partnerSn;
    h.supplierText = tghs->text();
    h.warehouseSn = warehouseSn();
    h.date = billDate();
    h.handlerSn = ComboCode(comUser);
    h.paid = num(tsfje);
    // A combo without a selection has index -1, which is passed on as 0.
    h.settlement = std::max(0, comJsfs->currentIndex());
    h.note = tnote->text();
    h.supplierBillNo = tsn2->text();
    h.invoiceNo = tfpno->text();
    h.invoiceAmount = num(tfpje);
    h.account = comYhzh->currentText();
    // isHidden() is true only when the box itself was hidden, as FormActivate does by the setting.
    // isVisible() would also be false whenever the window around it is not on screen.
    h.receiveShown = !chkZj->isHidden();
    h.receiveChecked = chkZj->isChecked();
    return h;
}

// Takes the same path as the button, questions included. The result is false when the button was
// disabled, a check refused or the question was answered No.
bool TF_Cgjh::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void TF_Cgjh::btnOKClick()
{
    // Cleared first, so that a refusal now is not reported with the success of the previous save.
    m_saved = false;
    if (!btnOK->isEnabled())
        return;
    const auto s = currentReceiptSettings();
    // Read once, before the checks and the question, so that what is saved is exactly what was
    // checked.
    const auto header = currentHeader();
    const auto check = checkBeforeSave(db(), header, s);
    if (!check.ok) {
        Messages::info(check.message);
        return;
    }
    if (!Messages::ask(saveQuestion(s)))
        return;
    // Disabled before writing starts, so a second click cannot save the same receipt twice.
    // FormActivate enables it again for the next one.
    btnOK->setEnabled(false);
    const auto saved = saveReceipt(db(), header, s);
    // The number is taken from the result, as it can differ from the one the window showed;
    // printing below uses it as well.
    jsn->setText(saved.billNo);
    m_saved = true;
    // A failed audit does not undo the save: m_saved stays true, the message is shown, and
    // printing and the reset still follow.
    if (s.auditOnSave && !saved.audited && !saved.audit.message.isEmpty())
        Messages::error(saved.audit.message);
    if (IsTrue(AutoPrintPurchase)) {
        // While this is "1", an activation during printing leaves the header alone. It must be
        // back at "0" before FormActivate below, which would otherwise return early and leave the
        // old receipt's values in the fields.
        PrintingFlag = QStringLiteral("1");
        report::Report rep;
        setPrinPara(saved.billNo, QStringLiteral("2"), rep);
        rep.printDirect();
        PrintingFlag = QStringLiteral("0");
    }
    FormActivate();
}

// The result is the error text, so an empty one stands for a successful audit. Settings are read
// anew for each call.
QString TF_Cgjh::checkDj(const QString &number)
{
    const auto r = auditReceipt(db(), number, currentReceiptSettings());
    return r.ok ? QString() : r.message;
}

void TF_Cgjh::fillReport(const QString &number, bool stored, report::Report &rep)
{
    // "2" prints the header as stored, "1" as it stands in the window.
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Cgjh::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    // The style is asked for only when the option is on, no batch is being printed and the chooser
    // window is registered. A batch would otherwise stop at a dialog for each document.
    if (IsTrue(ChoosePurchasePrintStyle) && BatchPrintingFlag != QLatin1String("1")
        && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        // Tells the chooser which kind of document is meant, and is cleared right after so that it
        // does not linger. The result of exec() is not looked at: printing goes on however the
        // dialog is closed.
        PrintStyleFlag = m_kind.code;
        if (auto *w = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), this)))
            w->exec();
        PrintStyleFlag.clear();
    }
    // Without a configured template, the first one of the document kind is used.
    rep.loadFromFile(PurchaseBillReport.isEmpty() ? m_kind.templates.first() : PurchaseBillReport);
    // The lines come from the database by number in both cases; only the header values differ
    // between a stored receipt and one in the window.
    const auto lines = FillPrintLines(db(), number, m_kind.prefix);
    rep.setDataset(report::kLinesDataset, ToReportDataset(db().query(lines.sql, lines.params)));
    if (flag == QLatin1String("2")) {
        PrepareBillReport(db(), rep, number, m_kind.code);
        return;
    }
    // For a receipt still being keyed the header values are read from the fields, so the print
    // shows what is on screen, amounts through num() and a missing settlement choice as 0.
    PrintWindowValues v;
    v.supplierName = tghs->text().trimmed();
    v.supplierSn = partnerSn;
    v.warehouse = comCk->currentText();
    v.date = billDate();
    v.note = tnote->text();
    v.supplierBillNo = tsn2->text().trimmed();
    v.handler = comUser->currentText();
    v.account = comYhzh->currentText();
    v.due = num(tyfje);
    v.paid = num(tsfje);
    v.settlement = std::max(0, comJsfs->currentIndex());
    purchasing::setWindowReceiptVariables(db(), rep, v);
}

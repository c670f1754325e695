// The purchase return window: its description on the screen, its header fields, its
// totals and locks, its saving and audit; the frame does the rest.
#include "purchasing/TF_Cgth.h"

#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasePrint.h"
#include "purchasing/TF_Cgth_Add.h"
#include "purchasing/TF_Cgth_Check.h"
#include "purchasing/TF_Cgth_Sele.h"
#include "purchasing/TF_Jthcx.h"
#include "purchasing/TF_ModiDateTh.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace purchasing;

namespace {

// Enters purchase returns and audits the pending ones on top of the shared return window. The
// amount due is computed from the lines stored under billNo(); currentHeader() gathers the typed
// fields, and btnOKClick() confirms and stores them, then activates the window again for the next
// return. A pending return has to pass CheckBeforeCancel() before it is audited, either directly
// or through the audit dialog. m_keepCopiedRefund ties the whole-receipt path to the totals: while
// it is set, updateBottomJe() leaves the copied refund alone.
QVector<QueryModel::Column> lineColumns(bool pending)
{
    QVector<QueryModel::Column> c;
    if (pending)
        c << QueryModel::Column{QStringLiteral("gl_djh"), QStringLiteral("单据号")};
    c << QueryModel::Column{QStringLiteral("g_sn"), QStringLiteral("商品编号")}
      << QueryModel::Column{QStringLiteral("g_name"), QStringLiteral("商品名称")};
    // Specification and unit swap places between the two grids, so a change to the column order
    // has to be made in both branches.
    if (pending)
        c << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")};
    else
        c << QueryModel::Column{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << QueryModel::Column{QStringLiteral("gg_name"), QStringLiteral("规格型号")};
    c << QueryModel::Column{QStringLiteral("color_name"), QStringLiteral("颜色")}
      << QueryModel::Column{QStringLiteral("th_dj"), QStringLiteral("单价"), 2}
      << QueryModel::Column{QStringLiteral("th_dzl"), QStringLiteral("打折率"), 4}
      << QueryModel::Column{QStringLiteral("th_sl"), QStringLiteral("数量"), 2}
      << QueryModel::Column{QStringLiteral("th_je"), QStringLiteral("金额"), 2}
      << QueryModel::Column{QStringLiteral("th_tax"), QStringLiteral("税率"), 2}
      << QueryModel::Column{QStringLiteral("th_taxdj"), QStringLiteral("含税单价"), 2}
      << QueryModel::Column{QStringLiteral("th_taxje"), QStringLiteral("税额"), 2}
      << QueryModel::Column{QStringLiteral("th_zje"), QStringLiteral("总金额"), 2};
    if (pending)
        c << QueryModel::Column{QStringLiteral("a_name"), QStringLiteral("操作员")};
    c << QueryModel::Column{QStringLiteral("th_bz"), QStringLiteral("备注")};
    return c;
}

const DocumentScreen &returnScreen()
{
    // Built once, on the first call, and then shared. Nothing that depends on rights or parameters
    // belongs here; setColumnRights() applies those at every activation.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("采购退货"),
        .pendingTab = QStringLiteral("待审核退货单"),
        .pendingNote = {QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = lineColumns(false),
        .pendingColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("th_thrq"), QStringLiteral("开单日期")},
                           {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("th_yfje"), QStringLiteral("应收金额"), 2},
                           {QStringLiteral("th_sfje"), QStringLiteral("实收金额"), 2},
                           {QStringLiteral("th_kmmc"), QStringLiteral("结算方式")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("th_note"), QStringLiteral("备注")}},
        .pendingLineColumns = lineColumns(true),
        .entrySums = {QStringLiteral("th_zje"), QStringLiteral("th_sl"), QStringLiteral("th_je"),
                      QStringLiteral("th_taxje")},
        .pendingSums = {QStringLiteral("th_yfje"), QStringLiteral("th_sfje")},
        .pendingMenu = {{QStringLiteral("审核单据(&W)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete},
                        {QStringLiteral("更改日期(&Z)"), DocumentScreen::PendingCommand::ChangeHeader},
                        {QStringLiteral("导出Excel表(&E)"), DocumentScreen::PendingCommand::Export}},
        .entryMenu = {QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
                      QStringLiteral("打印单据(&Z)")},
        .barcodes = false,
    };
    return s;
}

double num(const QLineEdit *e) { return e->text().trimmed().toDouble(); }

} // namespace

TF_Cgth::TF_Cgth(QWidget *parent)
    : ReturnWindow(PurchaseReturnKind(), returnScreen(), QStringLiteral("th"),
                   {.partner = QStringLiteral("供货商："),
                    .warehouse = QStringLiteral("出货仓库："),
                    .date = QStringLiteral("退货日期："),
                    .due = QStringLiteral("应收金额："),
                    .paid = QStringLiteral("实收金额："),
                    .rest = QStringLiteral("余款记入应付帐款"),
                    .wholeReturn = QStringLiteral("整单退货")},
                   parent)
{
    setObjectName(QStringLiteral("F_Cgth"));
    RzPanel_Yhzh->setCaption(QStringLiteral("同时选择收款账户："));
    // The entry tab's own caption of the header change.
    btnChangeHeader->setText(QStringLiteral("更改"));
}

TF_Cgth_Add *TF_Cgth::picker()
{
    // Created on first use and then reused; as a child of this window it is destroyed with it.
    if (!m_picker)
        m_picker = new TF_Cgth_Add(this);
    return m_picker;
}

GoodsPicker *TF_Cgth::goodsPicker() { return picker(); }

LineEditor *TF_Cgth::lineEditor() { return TF_Cgth_Sele::fresh(this); }

TF_Cgth_Sele *TF_Cgth::editor() { return TF_Cgth_Sele::fresh(this); }

HeaderChanger *TF_Cgth::headerChanger()
{
    if (!m_changer)
        m_changer = new TF_ModiDateTh(this);
    return m_changer;
}

void TF_Cgth::FormActivate()
{
    // Must come first, since everything below refills or recalculates the form.
    if (activationSkipped())
        return;
    applyFontSize();
    // The purchase query offers the receipts to return as a whole once it is there.
    activateReturn(
        [this] {
            // The supplier's name and number are set as a pair: the checks in this window read the
            // name, while the saved header carries both.
            tghs->setText(GetDefaultSupplierName(db()));
            partnerSn = GetDefaultSupplierSn(db());
            refillHeaderCombos(comUser, nullptr, QStringLiteral("cg"), comCk);
        },
        QStringLiteral("Jthcx"));
    setColumnRights();
    updateBottomJe();
    // Cleared only after the totals have been refreshed, so a copied refund survives this
    // activation and the next refresh lets the refund follow the due again.
    m_keepCopiedRefund = false;
}

void TF_Cgth::setColumnRights()
{
    // Prices and amounts only with the cost right; tax and discount columns by their functions.
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    const bool discount = IsTrue(DiscountOn) && cost;
    // th_je goes with the tax columns, so with the cost right but without tax the grid shows
    // th_zje as its only line amount.
    const QStringList taxFields{QStringLiteral("th_je"), QStringLiteral("th_tax"), QStringLiteral("th_taxdj"),
                                QStringLiteral("th_taxje")};
    for (DocumentGrid *grid : {cxGridView, cxGrid3View}) {
        // This is a copy of the column list; the changes reach the grid only through setColumns()
        // at the end of the loop.
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns) {
            if (c.field == QLatin1String("th_dj") || c.field == QLatin1String("th_zje"))
                c.visible = cost;
            else if (taxFields.contains(c.field))
                c.visible = tax;
            else if (c.field == QLatin1String("th_dzl"))
                c.visible = discount;
            // A separate test from the visibility chain above, so that a price column gets both
            // its visibility and its decimals. Quantities use their own setting and the discount
            // rate keeps its 4 places. With AmountDecimals at 3, th_dj goes from 2 places to 3 and
            // th_dzl stays at 4.
            if (c.field == QLatin1String("th_sl"))
                c.decimals = QtyDecimals;
            else if (c.decimals >= 0 && c.field != QLatin1String("th_dzl"))
                c.decimals = AmountDecimals;
        }
        grid->setColumns(columns);
    }
    // In the pending list the columns declared with decimals are th_yfje and th_sfje, both money,
    // so testing the decimals is enough to pick out what the cost right hides. A quantity column
    // added there would be hidden too.
    auto listColumns = cxGrid2View->query()->model()->columns();
    for (auto &c : listColumns)
        if (c.decimals >= 0)
            c.visible = cost;
    cxGrid2View->setColumns(listColumns);
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, tyfje, labSfje, tsfje})
        w->setVisible(cost);
}

void TF_Cgth::updateBottomJe()
{
    lockWhileLines();
    // One settings object serves both the calculation and the number of places shown.
    const auto s = currentReturnSettings();
    tyfje->setText(QString::number(returnAmountDue(db(), billNo(), s), 'f', s.T()));
    // With the parameter at "0" the refund is overwritten by the due at every refresh: a due of
    // 120.00 gives a refund of 120.00. While a whole receipt is being copied the flag prevents
    // this, so a receipt with 50.00 paid keeps 50.00. With another parameter value the typed
    // refund is left as it is.
    if (PurchasePaidDefault == QLatin1String("0") && !m_keepCopiedRefund)
        tsfje->setText(tyfje->text());
}

void TF_Cgth::retotal(const QString &number) { retotalPendingReturn(db(), number, currentReturnSettings()); }

void TF_Cgth::removePending(const QString &number) { deletePendingReturn(db(), number); }

bool TF_Cgth::removePendingLine(const QString &number, qint64 lineId)
{
    return deletePendingReturnLine(db(), number, lineId, currentReturnSettings());
}

// The right is tested before the supplier, so an operator without it is not asked to choose one.
// The supplier test reads the displayed name and not partnerSn, which is why code that fills one
// must fill the other.
void TF_Cgth::show_Add_Form()
{
    if (!entryRight())
        return;
    if (tghs->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("请选择供货商！"));
        return;
    }
    DocumentWindow::show_Add_Form();
}

ReturnHeader TF_Cgth::currentHeader() const
{
    ReturnHeader h;
    h.billNo = billNo();
    h.supplierSn = partnerSn;
    h.supplierText = tghs->text();
    h.warehouseSn = warehouseSn();
    h.handlerSn = ComboCode(comUser);
    h.date = billDate();
    // num() turns unreadable text into 0, so a caller about to store the header has to run
    // amountsFit() first, as btnOKClick() does.
    h.refund = num(tsfje);
    h.note = tnote->text();
    h.invoiceNo = tfpno->text();
    h.invoiceAmount = num(tfpje);
    h.account = comYhzh->currentText();
    // Shared state that outlives this call. It is cleared only after a successful save, so a
    // refused save keeps the link to the receipt for the next try and the following return does
    // not inherit it.
    h.sourceReceipt = ReturnSourceBillNo;
    return h;
}

void TF_Cgth::btnOKClick()
{
    // Reset before the first check, so that every early exit below leaves the window marked as not
    // saved.
    m_saved = false;
    if (!entryRight() || !btnOK->isEnabled())
        return;
    // A refund that is not a finite number fitting its column is refused like any typed number.
    if (!amountsFit())
        return;
    // The confirmation and the save get the same settings and header, so what is stored is what
    // the operator confirmed, even if a field changes while a question is open.
    const auto s = currentReturnSettings();
    const auto header = currentHeader();
    if (!confirmReturnSave(db(), header, s))
        return;
    // Disabled before the write so that a second trigger stops at the isEnabled() test above. A
    // refusal enables the button again, which lets the operator correct the entry and retry.
    btnOK->setEnabled(false);
    const auto saved = saveReturn(db(), header, s);
    if (!saved.refused.isEmpty()) {
        btnOK->setEnabled(true);
        Messages::info(saved.refused);
        return;
    }
    ReturnSourceBillNo.clear();
    jsn->setText(saved.billNo);
    // Set before the audit message is shown: the return is stored at this point, whatever the
    // audit reports.
    m_saved = true;
    if (!saved.audit.message.isEmpty())
        Messages::info(saved.audit.message);
    FormActivate();
}

// Collects the first reason against a whole return and passes it to openWholeReturn(); an empty
// text means that nothing stands in the way. Existing lines are tested first because the receipt's
// lines are copied under this window's bill number and would mix with them.
void TF_Cgth::btnZdthClick()
{
    if (!entryRight())
        return;
    QString refusal;
    // May be null when the query window does not exist; one that exists but is hidden does not
    // block the return.
    const QWidget *open = WindowRegistry::existing(QStringLiteral("Jthcx"));
    if (cxGridView->rowCount() > 0)
        refusal = QStringLiteral("请先保存本次的退货单据！");
    else if (tghs->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择供货商！");
    else if (comCk->count() == 0)
        refusal = QStringLiteral("请选择仓库！");
    else if (comUser->count() == 0)
        refusal = QStringLiteral("请选择经办人！");
    else if (open && open->isVisible())
        refusal = QStringLiteral("“进退货查询”已经打开，请先关闭“采购退货”窗口再选择退货单据！");
    openWholeReturn(refusal, QStringLiteral("cgth"), [this] { return std::make_unique<TF_Jthcx>(this); });
    // Once the whole-return step is over, the refund follows the due again at the next refresh of
    // the totals.
    m_keepCopiedRefund = false;
}

void TF_Cgth::takeWholeReturn(const Row &r, bool prepareNew)
{
    if (prepareNew) {
        // The number has to be in place before the query copies the lines, because they are stored
        // under billNo().
        jsn->setText(GetNextBillNo(db(), QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT")));
        refillHeaderCombos(comUser, nullptr, QStringLiteral("cg"), comCk);
        RzPanel_Yhzh->fill();
    }
    // Set before the header is filled, so that a refresh of the totals from here on does not
    // replace the receipt's paid amount with the due.
    m_keepCopiedRefund = true;
    // Maps the receipt's j_ fields to this window's header; the receipt's due and paid amounts
    // become the starting due and refund.
    takeSourceHeader(r, {.due = QStringLiteral("j_yfje"),
                         .paid = QStringLiteral("j_sfje"),
                         .note = QStringLiteral("j_note"),
                         .partnerName = QStringLiteral("ghs_name"),
                         .invoiceNo = QStringLiteral("j_fpno"),
                         .invoiceAmount = QStringLiteral("j_fpje")});
    // The window's own supplier and the shared selection are set together, so code reading either
    // one sees the receipt's supplier.
    partnerSn = SelSupplierSn = r.text(QStringLiteral("ghs_sn"));
    // findText() gives -1 when the receipt's handler is not in the list, and index -1 leaves the
    // box without a selection instead of keeping the previous handler.
    comUser->setCurrentIndex(comUser->findText(r.text(QStringLiteral("u_name"))));
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
    // Supplier and warehouse come from the receipt and must keep matching the copied lines, so
    // neither can be changed here.
    btnPartner->hide();
    comCk->setEnabled(false);
    tghs->setEnabled(false);
    // The return is dated today, not on the receipt's date. The blocker lasts to the end of the
    // function and keeps this change from setting off the handlers of the date box.
    const QSignalBlocker block(dateCg);
    dateCg->setDate(QDate::currentDate());
}

QString TF_Cgth::checkDj(const QString &number) { return auditReturn(db(), number, currentReturnSettings()).message; }

QString TF_Cgth::auditDocument(const QString &number)
{
    // Only the number is given here, so the date for the check is read from the stored header;
    // auditCurrent() takes it from the selected row instead.
    const QString date = db().text(QStringLiteral("select th_thrq from jxc_thd where gl_djh = ? limit 1"), {number});
    const QString check = CheckBeforeCancel(number, date);
    // Any answer other than "ok" is the reason for refusing, and it goes back to the caller
    // without an audit being tried.
    if (check != QLatin1String("ok"))
        return check;
    return checkDj(number);
}

void TF_Cgth::auditCurrent()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    // Held by value, so the dialog goes on working with the same return if the list's current row
    // changes.
    const Row row = cxGrid2View->query()->current();
    const QString check = CheckBeforeCancel(n, row.text(QStringLiteral("th_thrq")));
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    {
        // The inner scope destroys the dialog before the list is read again.
        TF_Cgth_Check dialog(row, this);
        dialog.exec();
    }
    // Runs whatever the dialog's result, so the list shows the stored state even after a cancelled
    // audit.
    btnSearch2Click();
}

void TF_Cgth::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Cgth::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    const bool stored = flag == QLatin1String("2");
    // This overwrites the shared supplier selection and the old value is not put back.
    if (stored) // viewing a stored return names its supplier as the one chosen
        SelSupplierSn = db().text(QStringLiteral("select ghs_sn from jxc_thd where gl_djh = ? limit 1"), {number});
    // The template is chosen by the cost right: the first with it, the second without. It is
    // passed as a function, so the right is read when the function is called.
    prepareBill(rep, number, stored, false,
                [this] { return RightSeeCost ? m_kind.templates.at(0) : m_kind.templates.at(1); });
    // A stored return stops here, because the values below come from the window's fields and
    // describe the return being keyed, which may be a different one.
    if (stored)
        return;
    PrintWindowValues v;
    v.supplierName = tghs->text().trimmed();
    v.supplierSn = partnerSn;
    v.warehouse = comCk->currentText();
    v.date = billDate();
    v.note = tnote->text();
    v.handler = comUser->currentText();
    v.account = comYhzh->currentText();
    v.due = num(tyfje);
    v.paid = num(tsfje);
    setWindowReturnVariables(db(), rep, v);
}

// The customer return window: its screen, its own header fields (the member as customer, the
// paid amount, the invoice), its totals and locks, saving, auditing and printing.
#include "sales/TF_Xsth.h"

#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/MemberLookup.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/SalePrint.h"
#include "sales/TF_Xsdjcx.h"
#include "sales/TF_Xsth_Add.h"
#include "sales/TF_Xsth_Sele.h"
#include "sales/TF_ModiDateXs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace sales;

namespace {

using Col = QueryModel::Column;

// Both line grids take their columns from here. With pending set, the two cost columns are slotted
// in before the retail price and the operator before the remark; otherwise the order is the same,
// so a new column goes in once for both.
QVector<Col> returnLineColumns(bool pending)
{
    // Amounts and quantities show two decimals, but the rate th_dzl shows four: a rate of 0.8875
    // would read 0.89 with two, and price times rate would no longer seem to match the amount.
    const int A = 2, Q = 2;
    QVector<Col> c{{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                   {QStringLiteral("dw_name"), QStringLiteral("单位")},
                   {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                   {QStringLiteral("color_name"), QStringLiteral("颜色")}};
    if (pending)
        c << Col{QStringLiteral("th_cbj"), QStringLiteral("成本价"), A}
          << Col{QStringLiteral("th_zcb"), QStringLiteral("总成本"), A};
    c << Col{QStringLiteral("th_lsj"), QStringLiteral("零售价"), A}
      << Col{QStringLiteral("th_dj"), QStringLiteral("单价"), A}
      << Col{QStringLiteral("th_dzl"), QStringLiteral("打折率"), 4}
      << Col{QStringLiteral("th_sl"), QStringLiteral("数量"), Q}
      << Col{QStringLiteral("th_je"), QStringLiteral("金额"), A}
      << Col{QStringLiteral("th_tax"), QStringLiteral("税率"), 2}
      << Col{QStringLiteral("th_taxdj"), QStringLiteral("含税单价"), A}
      << Col{QStringLiteral("th_taxje"), QStringLiteral("税额"), A}
      << Col{QStringLiteral("th_zje"), QStringLiteral("总金额"), A};
    if (pending)
        c << Col{QStringLiteral("a_name"), QStringLiteral("操作员")};
    c << Col{QStringLiteral("th_bz"), QStringLiteral("备注")};
    return c;
}

const DocumentScreen &returnScreen()
{
    // Built on the first call and then kept for the rest of the program, so the reference handed
    // to the frame stays valid and every window shares one description. Anything that changes
    // while the program runs, such as rights, must be applied to the grids afterwards, as
    // applyColumnRights does.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("销售退货"),
        .pendingTab = QStringLiteral("待审核退货单"),
        .pendingNote = {QStringLiteral("“待审核”的退货单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = returnLineColumns(false),
        .pendingColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("th_xsrq"), QStringLiteral("开单日期")},
                           {QStringLiteral("hy_name"), QStringLiteral("会员名称")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("th_yfje"), QStringLiteral("应付金额"), 2},
                           {QStringLiteral("th_sfje"), QStringLiteral("实付金额"), 2},
                           {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 2},
                           {QStringLiteral("th_kmmc"), QStringLiteral("结算方式")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("th_note"), QStringLiteral("备注")}},
        .pendingLineColumns = returnLineColumns(true),
        .entrySums = {QStringLiteral("th_sl"), QStringLiteral("th_zje"), QStringLiteral("th_je"),
                      QStringLiteral("th_taxje")},
        .pendingSums = {QStringLiteral("th_yfje"), QStringLiteral("th_sfje"), QStringLiteral("wfje")},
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

double typed(const QLineEdit *e) { return e->text().trimmed().toDouble(); }
// The 'f' format keeps large sums out of exponent notation and pads the decimals: 1234567.5 with 2
// decimals gives "1234567.50".
QString amountText(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

TF_Xsth::TF_Xsth(QWidget *parent)
    : ReturnWindow(SalesReturnKind(), returnScreen(), QStringLiteral("xsth"),
                   {.partner = QStringLiteral("会员名称："),
                    .warehouse = QStringLiteral("收货仓库："),
                    .date = QStringLiteral("收货日期："),
                    .due = QStringLiteral("应付金额："),
                    .paid = QStringLiteral("实付金额："),
                    .rest = QStringLiteral("余款记入应收帐款"),
                    .wholeReturn = QStringLiteral("整单退货(F7)")},
                   parent)
{
    setObjectName(QStringLiteral("F_Xsth"));
    // tkh and tghs are one and the same box. The pointer has no value before this line, so
    // everything that uses tkh has to come after it.
    tkh = tghs;
    tkh->setMaxLength(32);
    tkh->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    tyfje->setMaxLength(20);
    tfpje->setMaxLength(14);
    btnPartner->setFixedWidth(28);
    RzPanel_Yhzh->setCaption(QStringLiteral("同时选择付款账户："));
    headerLayout->setColumnStretch(1, 2);
    headerLayout->setColumnStretch(4, 2);

    actChangeHeader->setText(QStringLiteral("更改日期"));
    btnChangeHeader->setText(actChangeHeader->text());
    // The key obeys the same conditions as the button, since a shortcut would otherwise still work
    // while btnWhole is hidden or disabled, or from the other tab.
    bindKey(Qt::Key_F7, [this] {
        if (isEntryTab() && !btnWhole->isHidden() && btnWhole->isEnabled())
            btnZdthClick();
    });
    // Only the code is used; takeCustomer reads the name from the database together with the
    // discount, so the two come from the same record.
    connect(RzPanelGhs, &PartnerPanel::taken, this,
            [this](const QString &code, const QString &) { takeCustomer(code); });
    // Both dialogs are children of the window and are deleted with it. The date changer is not
    // made here but on its first use, in headerChanger.
    m_picker = new TF_Xsth_Add(this);
    m_editor = new TF_Xsth_Sele(this);
}

GoodsPicker *TF_Xsth::goodsPicker() { return m_picker; }
LineEditor *TF_Xsth::lineEditor() { return m_editor; }

// Made at the first request and reused afterwards; as a child of the window it needs no delete.
HeaderChanger *TF_Xsth::headerChanger()
{
    if (!m_changer)
        m_changer = new TF_ModiDateXs(this);
    return m_changer;
}

// Changes the customer as a unit: number, name shown and discount. partnerSn is what currentHeader
// saves, while SelCustomerSn is also set by the picker, so setting one without the other would let
// the header and the dialogs work for different customers.
void TF_Xsth::takeCustomer(const QString &memberSn)
{
    const SlipCustomer c = customerBySn(db(), memberSn);
    partnerSn = SelCustomerSn = c.sn;
    tkh->setText(c.name);
    MemberDiscount = c.discount;
}

// Runs on activation and again after each successful save, where it prepares the window for the
// next return. ReturnSourceBillNo decides between an ordinary return and one filled from a sale.
void TF_Xsth::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    // A whole-slip return comes with its header, number and lines prepared.
    const bool wholeReturn = !ReturnSourceBillNo.isEmpty();
    FormFlag = QStringLiteral("xsth");
    // The whole-slip return needs the sales query.
    activateReturn(
        [this] {
            // The default member's name and number are set together, because the box shows the one
            // and the saved header carries the other.
            tkh->setText(GetDefaultMemberName(db()));
            partnerSn = SelCustomerSn = GetDefaultMemberSn(db());
            refillHeaderCombos(comUser, nullptr, QStringLiteral("xs"), comCk);
        },
        QStringLiteral("Xsdjcx"));
    // Both values are reset first, so nothing remains from the previous customer. An ordinary
    // return then loads its customer's discount, for example 0.9; a whole-slip return stays at 1,
    // as its lines come from the sale.
    MemberDiscount = 1;
    MemberPrice = 0;
    if (!wholeReturn && !partnerSn.isEmpty())
        MemberDiscount = customerBySn(db(), partnerSn).discount;
    // Rights are applied anew on every activation. The totals come last because they are worked
    // out for the number the activation has left in billNo().
    applyColumnRights();
    updateBottomJe();
}

void TF_Xsth::applyColumnRights()
{
    const bool price = RightSeeSalePrice;
    const QStringList priced{QStringLiteral("th_dj"),  QStringLiteral("th_dzl"),   QStringLiteral("th_je"),
                             QStringLiteral("th_tax"), QStringLiteral("th_taxdj"), QStringLiteral("th_taxje"),
                             QStringLiteral("th_zje")};
    // The rules are applied from top to bottom and a later one overrides an earlier one for the
    // same field. With the price right but tax off, the first rule shows th_je, th_tax, th_taxdj
    // and th_taxje and the fourth hides them again, leaving th_dj and th_zje. Each narrowing rule
    // repeats the price test, so it cannot bring back a column the first one hid. Keep the general
    // rule ahead of the narrower ones.
    const QVector<QPair<QStringList, bool>> rules{
        {priced, price},
        {{QStringLiteral("th_cbj"), QStringLiteral("th_zcb")}, RightSeeCost},
        {{QStringLiteral("th_lsj")}, IsTrue(RetailPriceOn)},
        {{QStringLiteral("th_je"), QStringLiteral("th_tax"), QStringLiteral("th_taxdj"), QStringLiteral("th_taxje")},
         price && CanSeePrice(TaxOn, QStringLiteral("xs"))},
        {{QStringLiteral("th_dzl")}, price && CanSeePrice(DiscountOn, QStringLiteral("xs"))},
    };
    for (DocumentGrid *grid : {cxGridView, cxGrid3View})
        for (const auto &[fields, visible] : rules)
            for (const QString &f : fields)
                grid->setColumnVisible(f, visible);
    for (const char *f : {"th_yfje", "th_sfje", "wfje"})
        cxGrid2View->setColumnVisible(QLatin1String(f), price);
    // Hiding the boxes does not empty them: updateBottomJe still fills them and currentHeader
    // still reads the paid amount from tsfje.
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, tyfje, labSfje, tsfje})
        w->setVisible(price);
    actPrintList->setEnabled(price);
}

// The amount due is asked from the database by bill number, not added up from the grid, so lines
// must be written before this is called.
void TF_Xsth::updateBottomJe()
{
    lockWhileLines();
    const auto s = currentSlipSettings();
    tyfje->setText(amountText(returnAmountDue(db(), billNo(), s), s.T()));
    // With "0" the paid amount follows the amount due after every recalculation, replacing what
    // was typed. The finished text is copied rather than the number, so both agree to the last
    // digit: 128.5 with two decimals puts "128.50" in both. With other values the paid box is left
    // alone.
    if (SalePaidDefault == QLatin1String("0"))
        tsfje->setText(tyfje->text());
}

void TF_Xsth::retotal(const QString &number) { retotalPendingReturn(db(), number, currentSlipSettings()); }

void TF_Xsth::removePending(const QString &number) { deletePendingReturn(db(), number); }

bool TF_Xsth::removePendingLine(const QString &number, qint64 lineId)
{
    return deletePendingReturnLine(db(), number, lineId, currentSlipSettings());
}

// Snapshot of the window for confirming and saving. The amount due in tyfje is not passed on, and
// sourceSale is empty for an ordinary return. The designated initialisers must keep the order in
// which ReturnHeader declares its fields.
ReturnHeader TF_Xsth::currentHeader() const
{
    return ReturnHeader{.number = billNo(),
                        .customerSn = partnerSn,
                        .customerText = tkh->text(),
                        .warehouseSn = warehouseSn(),
                        .handlerSn = ComboCode(comUser),
                        .date = billDate(),
                        .paid = typed(tsfje),
                        .note = tnote->text(),
                        .invoiceNo = tfpno->text(),
                        .invoiceAmount = typed(tfpje),
                        .account = comYhzh->currentText(),
                        .sourceSale = ReturnSourceBillNo};
}

// m_saved turns true only after saveReturn has succeeded; every earlier exit leaves it false.
void TF_Xsth::btnOKClick()
{
    m_saved = false;
    if (!entryRight() || !btnOK->isEnabled())
        return;
    // A paid or invoice amount that is not a finite number fitting its column is refused.
    if (!amountsFit())
        return;
    // Settings and header are taken once, so what the operator confirms is exactly what is saved.
    const auto s = currentSlipSettings();
    const ReturnHeader header = currentHeader();
    if (!confirmReturnSave(db(), header, s))
        return;
    // Disabled before the save starts, so a second press is stopped by the check at the top. Both
    // failure paths below must enable it again.
    btnOK->setEnabled(false);
    ReturnSaveResult saved;
    try {
        saved = saveReturn(db(), header, s);
    } catch (const std::exception &e) {
        // Nothing of the return was written; the operator may save again.
        btnOK->setEnabled(true);
        Messages::error(ErrorText(e));
        return;
    }
    // A refusal is not an exception: it comes back as text, and an empty text means the return was
    // saved.
    if (!saved.refused.isEmpty()) {
        btnOK->setEnabled(true);
        Messages::info(saved.refused);
        return;
    }
    // Cleared only after success, so a failed save can be repeated still tied to its sale. It must
    // happen before FormActivate, which would otherwise take the next return for a whole-slip one.
    ReturnSourceBillNo.clear();
    jsn->setText(saved.number);
    m_saved = true;
    // By now the return is stored, so a failed audit is only reported; m_saved stays true.
    if (saved.audit.outcome == AuditResult::Failed)
        Messages::error(saved.audit.message);
    FormActivate();
}

// Reduces the result to a text: empty for every outcome but Failed, otherwise the message to show.
QString TF_Xsth::auditDocument(const QString &number)
{
    const AuditResult r = auditReturn(db(), number, currentSlipSettings());
    return r.outcome == AuditResult::Failed ? r.message : QString();
}

void TF_Xsth::btnZdthClick()
{
    if (!entryRight())
        return;
    QString refusal;
    // The result may be null, hence the test before isVisible. A query window that exists but is
    // hidden does not block the return.
    const QWidget *open = WindowRegistry::existing(QStringLiteral("Xsdjcx"));
    // The first condition that holds gives the message, so with no warehouse and unsaved lines
    // only the warehouse is mentioned. An empty refusal means there is no objection.
    if (comCk->count() == 0)
        refusal = QStringLiteral("请添加仓库信息！");
    else if (cxGridView->rowCount() > 0)
        refusal = QStringLiteral("请先保存本次的退货单据！");
    else if (tkh->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择客户！");
    else if (open && open->isVisible())
        refusal = QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    // The query is handed over as a factory, so no window is constructed here.
    openWholeReturn(refusal, QStringLiteral("xsth"), [this] { return std::make_unique<TF_Xsdjcx>(this); });
}

void TF_Xsth::takeWholeReturn(const Row &r, bool prepareNew)
{
    // The new number must be in place before the query copies the sale's lines, since they are
    // stored under billNo(). The lists are filled before the handler and the account are chosen
    // from them below.
    if (prepareNew) {
        jsn->setText(GetNextBillNo(db(), QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), ReturnPrefix));
        refillHeaderCombos(comUser, nullptr, QStringLiteral("xs"), comCk);
        RzPanel_Yhzh->fill();
    }
    // Names the sale's columns from which the return's header boxes are filled.
    takeSourceHeader(r, {.due = QStringLiteral("ls_yfje"),
                         .paid = QStringLiteral("ls_sfje"),
                         .note = QStringLiteral("ls_note"),
                         .partnerName = QStringLiteral("hy_name"),
                         .invoiceNo = QStringLiteral("ls_fpno"),
                         .invoiceAmount = QStringLiteral("ls_fpje")});
    partnerSn = SelCustomerSn = r.text(QStringLiteral("kh_sn"));
    // The handler is looked up by name. If the list lacks that name, findText gives -1 and the
    // current choice stays.
    const int handler = comUser->findText(r.text(QStringLiteral("u_name")));
    if (handler >= 0)
        comUser->setCurrentIndex(handler);
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
    // Customer and warehouse are fixed to those of the sale, as the copied lines belong to them.
    btnPartner->hide();
    comCk->setEnabled(false);
    tkh->setEnabled(false);
    // The return is dated today, not on the day of the sale. With signals blocked, no date-change
    // handler runs, so AppliedBillDate has to be brought into step by hand.
    const QSignalBlocker block(dateCg);
    dateCg->setDate(QDate::currentDate());
    AppliedBillDate = billDate();
}

void TF_Xsth::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Xsth::setPrinPara(const QString &number, const QString &mode, report::Report &rep)
{
    const bool stored = mode == QLatin1String("2");
    // The template set in SaleReturnBillReport wins; when it is empty, the first template of the
    // document kind is used.
    prepareBill(rep, number, stored, false,
                [this] { return SaleReturnBillReport.isEmpty() ? m_kind.templates.first() : SaleReturnBillReport; });
    // A stored return must not go on, because the window may be showing a different document whose
    // values would overwrite the report's.
    if (stored)
        return;
    // An unsaved return has no stored header yet, so the values come from the boxes and print as
    // they stand, including a paid amount just typed.
    EntryPrintValues v;
    v.number = number;
    v.customerSn = partnerSn;
    v.warehouse = comCk->currentText();
    v.handler = comUser->currentText();
    v.account = comYhzh->currentText();
    v.date = billDate();
    v.note = tnote->text();
    v.due = typed(tyfje);
    v.received = typed(tsfje);
    setReturnEntryVariables(db(), rep, v);
}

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
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/SalePrint.h"
#include "sales/TF_Xsdjcx.h"
#include "sales/TF_Xsth_Add.h"
#include "sales/TF_Xsth_Sele.h"
#include "sales/TF_ModiDateXs.h"

#include <QCloseEvent>
#include <algorithm>
#include <array>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace sales;

namespace {

using Col = QueryModel::Column;

QVector<Col> returnLineColumns(bool pending)
{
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
QString amountText(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

TF_Xsth::TF_Xsth(QWidget *parent) : DocumentWindow(SalesReturnKind(), returnScreen(), parent)
{
    setObjectName(QStringLiteral("F_Xsth"));
    tkh = tghs;
    tkh->setMaxLength(32);
    tkh->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    auto label = [](const char *t) { return new QLabel(QString::fromUtf8(t)); };
    auto box = [](int maxLength, bool readOnly = false) {
        auto *e = new QLineEdit;
        e->setMaxLength(maxLength);
        e->setReadOnly(readOnly);
        return e;
    };
    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    labYfje = label("应付金额：");
    labSfje = label("实付金额：");
    tyfje = box(20, true);
    tsfje = box(10);
    comUser = new QComboBox;
    btnUser = makeButton(QStringLiteral("…"),
                         [this] { handoff::pick(handoff::Picker::Handler, this, QStringLiteral("xsth")); });
    btnNote = makeButton(QStringLiteral("…"),
                         [this] { handoff::pick(handoff::Picker::Remark, this, QStringLiteral("xsth")); });
    tnote = box(200);
    labFp = label("发票号：");
    tfpno = box(32);
    tfpje = box(14);
    for (QLineEdit *e : {tnote, tfpno})
        ListKit::refuseTypedCharacters(e);
    for (QPushButton *b : {btnPartner, btnUser, btnNote})
        b->setFixedWidth(28);
    RzPanel_Yhzh->setCaption(QStringLiteral("同时选择付款账户："));

    auto *g = headerLayout;
    g->addWidget(label("会员名称："), 0, 0);
    g->addWidget(tkh, 0, 1);
    g->addWidget(btnPartner, 0, 2);
    g->addWidget(label("收货仓库："), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label("收货日期："), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(labYfje, 1, 0);
    g->addWidget(tyfje, 1, 1);
    g->addWidget(labSfje, 1, 3);
    g->addWidget(tsfje, 1, 4);
    g->addWidget(label("余款记入应收帐款"), 1, 5);
    g->addWidget(label("经办人："), 1, 6);
    g->addWidget(comUser, 1, 7);
    g->addWidget(btnUser, 1, 8);
    g->addWidget(label("备         注："), 2, 0);
    g->addWidget(tnote, 2, 1, 1, 4);
    g->addWidget(btnNote, 2, 5);
    g->addWidget(labFp, 2, 6);
    g->addWidget(tfpno, 2, 7);
    g->addWidget(tfpje, 2, 8);
    g->addWidget(RzPanel_Yhzh, 3, 3, 1, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(4, 2);

    actAdd->setText(QStringLiteral("添加商品(F2)"));
    actChangeHeader->setText(QStringLiteral("更改日期"));
    btnChangeHeader->setText(actChangeHeader->text());
    btnAdd->setText(actAdd->text());
    btnWhole = makeButton(QStringLiteral("整单退货(F7)"), [this] { btnZdthClick(); });
    entryButtons->insertWidget(1, btnWhole);
    bindKey(Qt::Key_F7, [this] {
        if (isEntryTab() && !btnWhole->isHidden() && btnWhole->isEnabled())
            btnZdthClick();
    });

    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
    watchPaidAmount(tsfje, {tkh, comCk, dateCg, comUser, tnote});
    showWhileFocused(btnUser, {comUser});
    showWhileFocused(btnNote, {tnote});
    connect(RzPanelGhs, &PartnerPanel::taken, this,
            [this](const QString &code, const QString &) { takeCustomer(code); });
    registerPickerTargets(QStringLiteral("xsth"), comUser, tnote);
    m_picker = new TF_Xsth_Add(this);
    m_editor = new TF_Xsth_Sele(this);
}

QString TF_Xsth::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }
QString TF_Xsth::warehouseSn() const { return ComboCode(comCk); }
GoodsPicker *TF_Xsth::goodsPicker() { return m_picker; }
LineEditor *TF_Xsth::lineEditor() { return m_editor; }

HeaderChanger *TF_Xsth::headerChanger()
{
    if (!m_changer)
        m_changer = new TF_ModiDateXs(this);
    return m_changer;
}

void TF_Xsth::takeCustomer(const QString &memberSn)
{
    const SlipCustomer c = customerBySn(db(), memberSn);
    partnerSn = SelCustomerSn = c.sn;
    tkh->setText(c.name);
    MemberDiscount = c.discount;
}

void TF_Xsth::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    // A whole-slip return comes with its header, number and lines prepared.
    const bool wholeReturn = !ReturnSourceBillNo.isEmpty();
    const QString prepared = billNo();
    if (!wholeReturn) {
        tkh->setEnabled(true);
        btnPartner->show();
        tkh->setText(GetDefaultMemberName(db()));
        partnerSn = SelCustomerSn = GetDefaultMemberSn(db());
        for (QLineEdit *e : {tyfje, tsfje, tfpje})
            e->setText(QStringLiteral("0"));
        tfpno->clear();
        tnote->clear();
        refillHeaderCombos(comUser, nullptr, QStringLiteral("xs"), comCk);
    }
    FormFlag = QStringLiteral("xsth");
    {
        const QSignalBlocker block(dateCg);
        dateCg->setDate(QDate::currentDate());
    }
    activateFrame(billDate());
    if (wholeReturn) {
        jsn->setText(prepared);
        openGridViewData(prepared);
    }
    btnNew->hide();
    btnPrintAll->hide();
    // The whole-slip return needs the sales query.
    btnWhole->setVisible(WindowRegistry::hasWindow(QStringLiteral("Xsdjcx")));
    btnWhole->setEnabled(entryRight());
    actSave->setEnabled(entryRight());
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
    MemberDiscount = 1;
    MemberPrice = 0;
    if (!wholeReturn && !partnerSn.isEmpty())
        MemberDiscount = customerBySn(db(), partnerSn).discount;
    applyColumnRights();
    updateBottomJe();
}

void TF_Xsth::applyColumnRights()
{
    const bool price = RightSeeSalePrice;
    const QStringList priced{QStringLiteral("th_dj"),  QStringLiteral("th_dzl"),   QStringLiteral("th_je"),
                             QStringLiteral("th_tax"), QStringLiteral("th_taxdj"), QStringLiteral("th_taxje"),
                             QStringLiteral("th_zje")};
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
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, tyfje, labSfje, tsfje})
        w->setVisible(price);
    actPrintList->setEnabled(price);
}

void TF_Xsth::updateBottomJe()
{
    // While the return has lines its member and warehouse stay as they are.
    setLineButtons();
    const bool free = cxGridView->rowCount() == 0;
    comCk->setEnabled(free);
    tkh->setEnabled(free);
    btnPartner->setVisible(free);
    const auto s = currentSlipSettings();
    tyfje->setText(amountText(returnAmountDue(db(), billNo(), s), s.T()));
    if (SalePaidDefault == QLatin1String("0"))
        tsfje->setText(tyfje->text());
}

void TF_Xsth::retotal(const QString &number) { retotalPendingReturn(db(), number, currentSlipSettings()); }

void TF_Xsth::removePending(const QString &number) { deletePendingReturn(db(), number); }

bool TF_Xsth::removePendingLine(const QString &number, qint64 lineId)
{
    return deletePendingReturnLine(db(), number, lineId, currentSlipSettings());
}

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

bool TF_Xsth::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void TF_Xsth::btnOKClick()
{
    m_saved = false;
    if (!entryRight() || !btnOK->isEnabled())
        return;
    // A paid or invoice amount that is not a finite number fitting its column is refused.
    const std::array<QLineEdit *, 2> amounts{tsfje, tfpje};
    if (const auto unfit = std::find_if(amounts.begin(), amounts.end(),
                                        [](const QLineEdit *e) { return !TypedNumberFits(e->text()); });
        unfit != amounts.end()) {
        Messages::info(NumberRefusedText());
        (*unfit)->setFocus();
        return;
    }
    const auto s = currentSlipSettings();
    const ReturnHeader header = currentHeader();
    if (!confirmReturnSave(db(), header, s))
        return;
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
    if (!saved.refused.isEmpty()) {
        btnOK->setEnabled(true);
        Messages::info(saved.refused);
        return;
    }
    ReturnSourceBillNo.clear();
    jsn->setText(saved.number);
    m_saved = true;
    if (saved.audit.outcome == AuditResult::Failed)
        Messages::error(saved.audit.message);
    FormActivate();
}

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
    const QWidget *open = WindowRegistry::existing(QStringLiteral("Xsdjcx"));
    if (comCk->count() == 0)
        refusal = QStringLiteral("请添加仓库信息！");
    else if (cxGridView->rowCount() > 0)
        refusal = QStringLiteral("请先保存本次的退货单据！");
    else if (tkh->text().trimmed().isEmpty())
        refusal = QStringLiteral("请选择客户！");
    else if (open && open->isVisible())
        refusal = QStringLiteral("“销售单据查询”已经打开，请先关闭“顾客退货”窗口再选择退货单据！");
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    EditFlag = QStringLiteral("xsth");
    {
        TF_Xsdjcx query(this);
        query.setReturnTarget(this);
        query.exec();
    }
    EditFlag.clear();
    // The lines a whole-slip return copied under this window's number.
    openGridViewData(billNo());
    updateBottomJe();
}

void TF_Xsth::takeWholeReturn(const Row &r, bool prepareNew)
{
    if (prepareNew) {
        jsn->setText(GetNextBillNo(db(), QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), ReturnPrefix));
        refillHeaderCombos(comUser, nullptr, QStringLiteral("xs"), comCk);
        RzPanel_Yhzh->fill();
    }
    tyfje->setText(QString::number(r.num(QStringLiteral("ls_yfje"))));
    tsfje->setText(QString::number(r.num(QStringLiteral("ls_sfje"))));
    tnote->setText(r.text(QStringLiteral("ls_note")));
    tkh->setText(r.text(QStringLiteral("hy_name")));
    partnerSn = SelCustomerSn = r.text(QStringLiteral("kh_sn"));
    tfpno->setText(r.text(QStringLiteral("ls_fpno")));
    tfpje->setText(QString::number(r.num(QStringLiteral("ls_fpje"))));
    comCk->setCurrentIndex(comCk->findText(r.text(QStringLiteral("ck_name"))));
    const int handler = comUser->findText(r.text(QStringLiteral("u_name")));
    if (handler >= 0)
        comUser->setCurrentIndex(handler);
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
    btnPartner->hide();
    comCk->setEnabled(false);
    tkh->setEnabled(false);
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
    prepareBill(rep, number, stored, false,
                [this] { return SaleReturnBillReport.isEmpty() ? m_kind.templates.first() : SaleReturnBillReport; });
    if (stored)
        return;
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

void TF_Xsth::closeEvent(QCloseEvent *event)
{
    DocumentWindow::closeEvent(event);
    if (event->isAccepted())
        ReturnSourceBillNo.clear();
}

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
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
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

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace purchasing;

namespace {

QVector<QueryModel::Column> lineColumns(bool pending)
{
    QVector<QueryModel::Column> c;
    if (pending)
        c << QueryModel::Column{QStringLiteral("gl_djh"), QStringLiteral("单据号")};
    c << QueryModel::Column{QStringLiteral("g_sn"), QStringLiteral("商品编号")}
      << QueryModel::Column{QStringLiteral("g_name"), QStringLiteral("商品名称")};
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

TF_Cgth::TF_Cgth(QWidget *parent) : DocumentWindow(PurchaseReturnKind(), returnScreen(), parent)
{
    setObjectName(QStringLiteral("F_Cgth"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };

    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    labYfje = label(QStringLiteral("应收金额："));
    tyfje = new QLineEdit;
    tyfje->setReadOnly(true);
    labSfje = label(QStringLiteral("实收金额："));
    tsfje = new QLineEdit;
    tsfje->setMaxLength(10);
    comUser = new QComboBox;
    btnUser = makeButton(QStringLiteral("…"),
                         [this] { handoff::pick(handoff::Picker::Handler, this, QStringLiteral("th")); });
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    ListKit::refuseTypedCharacters(tnote);
    btnNote =
        makeButton(QStringLiteral("…"), [this] { handoff::pick(handoff::Picker::Remark, this, QStringLiteral("th")); });
    labFp = label(QStringLiteral("发票号："));
    tfpno = new QLineEdit;
    tfpno->setMaxLength(32);
    ListKit::refuseTypedCharacters(tfpno);
    tfpje = new QLineEdit;
    for (QPushButton *b : {btnUser, btnNote})
        b->setFixedWidth(28);
    RzPanel_Yhzh->setCaption(QStringLiteral("同时选择收款账户："));

    g->addWidget(label(QStringLiteral("供货商：")), 0, 0);
    g->addWidget(tghs, 0, 1);
    g->addWidget(btnPartner, 0, 2);
    g->addWidget(label(QStringLiteral("出货仓库：")), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label(QStringLiteral("退货日期：")), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(labYfje, 1, 0);
    g->addWidget(tyfje, 1, 1);
    g->addWidget(labSfje, 1, 3);
    g->addWidget(tsfje, 1, 4);
    g->addWidget(label(QStringLiteral("余款记入应付帐款")), 1, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 6);
    g->addWidget(comUser, 1, 7);
    g->addWidget(btnUser, 1, 8);
    g->addWidget(label(QStringLiteral("备         注：")), 2, 0);
    g->addWidget(tnote, 2, 1, 1, 4);
    g->addWidget(btnNote, 2, 5);
    g->addWidget(labFp, 2, 6);
    g->addWidget(tfpno, 2, 7);
    g->addWidget(tfpje, 2, 8);
    g->addWidget(RzPanel_Yhzh, 3, 3, 1, 3);

    // The entry tab's own captions; a return has no new goods, barcodes or continuous print.
    btnAdd->setText(QStringLiteral("添加商品(F2)"));
    btnWhole = makeButton(QStringLiteral("整单退货"), [this] { btnZdthClick(); });
    entryButtons->insertWidget(1, btnWhole);
    btnChangeHeader->setText(QStringLiteral("更改"));

    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
    watchPaidAmount(tsfje, {tghs, comCk, dateCg, comUser, tnote});
    showWhileFocused(btnUser, {comUser});
    showWhileFocused(btnNote, {tnote});
    registerPickerTargets(QStringLiteral("th"), comUser, tnote);
}

QString TF_Cgth::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString TF_Cgth::warehouseSn() const { return ComboCode(comCk); }

TF_Cgth_Add *TF_Cgth::picker()
{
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
    if (activationSkipped())
        return;
    applyFontSize();
    const bool wholeReturn = !ReturnSourceBillNo.isEmpty();
    // A whole-document return comes with its header, number and lines prepared.
    const QString prepared = billNo();
    if (!wholeReturn) {
        tghs->setEnabled(true);
        btnPartner->show();
        tghs->setText(GetDefaultSupplierName(db()));
        partnerSn = GetDefaultSupplierSn(db());
        tyfje->setText(QStringLiteral("0"));
        tsfje->setText(QStringLiteral("0"));
        tfpno->clear();
        tfpje->setText(QStringLiteral("0"));
        tnote->clear();
        refillHeaderCombos(comUser, nullptr, QStringLiteral("cg"), comCk);
    }
    {
        // The date of a return is always today.
        const QSignalBlocker block(dateCg);
        dateCg->setDate(QDate::currentDate());
    }
    activateFrame(billDate());
    if (wholeReturn) {
        jsn->setText(prepared);
        openGridViewData(prepared);
        setLineButtons();
    }
    btnNew->hide();
    btnPrintAll->hide();
    // The purchase query offers the receipts to return as a whole once it is there.
    btnWhole->setVisible(WindowRegistry::hasWindow(QStringLiteral("Jthcx")));
    btnWhole->setEnabled(entryRight());
    // Keying, changing and saving returns need the entry right; auditing its own.
    actSave->setEnabled(entryRight());
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
    setColumnRights();
    updateBottomJe();
    m_keepCopiedRefund = false;
}

void TF_Cgth::setColumnRights()
{
    // Prices and amounts only with the cost right; tax and discount columns by their functions.
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    const bool discount = IsTrue(DiscountOn) && cost;
    const QStringList taxFields{QStringLiteral("th_je"), QStringLiteral("th_tax"), QStringLiteral("th_taxdj"),
                                QStringLiteral("th_taxje")};
    for (DocumentGrid *grid : {cxGridView, cxGrid3View}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns) {
            if (c.field == QLatin1String("th_dj") || c.field == QLatin1String("th_zje"))
                c.visible = cost;
            else if (taxFields.contains(c.field))
                c.visible = tax;
            else if (c.field == QLatin1String("th_dzl"))
                c.visible = discount;
            if (c.field == QLatin1String("th_sl"))
                c.decimals = QtyDecimals;
            else if (c.decimals >= 0 && c.field != QLatin1String("th_dzl"))
                c.decimals = AmountDecimals;
        }
        grid->setColumns(columns);
    }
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
    // While the return has lines its supplier and warehouse stay as they are.
    setLineButtons();
    const bool free = cxGridView->rowCount() == 0;
    comCk->setEnabled(free);
    tghs->setEnabled(free);
    btnPartner->setVisible(free);
    const auto s = currentReturnSettings();
    tyfje->setText(QString::number(returnAmountDue(db(), billNo(), s), 'f', s.T()));
    if (PurchasePaidDefault == QLatin1String("0") && !m_keepCopiedRefund)
        tsfje->setText(tyfje->text());
}

void TF_Cgth::retotal(const QString &number) { retotalPendingReturn(db(), number, currentReturnSettings()); }

void TF_Cgth::removePending(const QString &number) { deletePendingReturn(db(), number); }

bool TF_Cgth::removePendingLine(const QString &number, qint64 lineId)
{
    return deletePendingReturnLine(db(), number, lineId, currentReturnSettings());
}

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
    h.refund = num(tsfje);
    h.note = tnote->text();
    h.invoiceNo = tfpno->text();
    h.invoiceAmount = num(tfpje);
    h.account = comYhzh->currentText();
    h.sourceReceipt = ReturnSourceBillNo;
    return h;
}

bool TF_Cgth::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void TF_Cgth::btnOKClick()
{
    m_saved = false;
    if (!entryRight() || !btnOK->isEnabled())
        return;
    // A refund that is not a finite number fitting its column is refused like any typed number.
    for (QLineEdit *e : {tsfje, tfpje})
        if (!TypedNumberFits(e->text())) {
            Messages::info(NumberRefusedText());
            e->setFocus();
            return;
        }
    const auto s = currentReturnSettings();
    const auto header = currentHeader();
    if (!confirmReturnSave(db(), header, s))
        return;
    btnOK->setEnabled(false);
    const auto saved = saveReturn(db(), header, s);
    if (!saved.refused.isEmpty()) {
        btnOK->setEnabled(true);
        Messages::info(saved.refused);
        return;
    }
    ReturnSourceBillNo.clear();
    jsn->setText(saved.billNo);
    m_saved = true;
    if (!saved.audit.message.isEmpty())
        Messages::info(saved.audit.message);
    FormActivate();
}

void TF_Cgth::btnZdthClick()
{
    if (!entryRight())
        return;
    QString refusal;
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
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    EditFlag = QStringLiteral("cgth");
    {
        TF_Jthcx query(this);
        query.setReturnTarget(this);
        query.exec();
    }
    EditFlag.clear();
    // The lines a whole-document return copied under this window's number.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
    m_keepCopiedRefund = false;
}

void TF_Cgth::takeWholeReturn(const Row &r, bool prepareNew)
{
    if (prepareNew) {
        jsn->setText(GetNextBillNo(db(), QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT")));
        refillHeaderCombos(comUser, nullptr, QStringLiteral("cg"), comCk);
        RzPanel_Yhzh->fill();
    }
    tyfje->setText(QString::number(r.num(QStringLiteral("j_yfje"))));
    tsfje->setText(QString::number(r.num(QStringLiteral("j_sfje"))));
    m_keepCopiedRefund = true;
    tnote->setText(r.text(QStringLiteral("j_note")));
    tghs->setText(r.text(QStringLiteral("ghs_name")));
    partnerSn = SelSupplierSn = r.text(QStringLiteral("ghs_sn"));
    tfpno->setText(r.text(QStringLiteral("j_fpno")));
    tfpje->setText(QString::number(r.num(QStringLiteral("j_fpje"))));
    comCk->setCurrentIndex(comCk->findText(r.text(QStringLiteral("ck_name"))));
    comUser->setCurrentIndex(comUser->findText(r.text(QStringLiteral("u_name"))));
    if (comYhzh->count())
        comYhzh->setCurrentIndex(0);
    btnPartner->hide();
    comCk->setEnabled(false);
    tghs->setEnabled(false);
    const QSignalBlocker block(dateCg);
    dateCg->setDate(QDate::currentDate());
}

QString TF_Cgth::checkDj(const QString &number) { return auditReturn(db(), number, currentReturnSettings()).message; }

QString TF_Cgth::auditDocument(const QString &number)
{
    const QString date = db().text(QStringLiteral("select th_thrq from jxc_thd where gl_djh = ? limit 1"), {number});
    const QString check = CheckBeforeCancel(number, date);
    if (check != QLatin1String("ok"))
        return check;
    return checkDj(number);
}

void TF_Cgth::auditCurrent()
{
    const QString n = currentPendingNumber();
    if (n.isEmpty())
        return;
    const Row row = cxGrid2View->query()->current();
    const QString check = CheckBeforeCancel(n, row.text(QStringLiteral("th_thrq")));
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    {
        TF_Cgth_Check dialog(row, this);
        dialog.exec();
    }
    btnSearch2Click();
}

void TF_Cgth::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Cgth::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    const bool stored = flag == QLatin1String("2");
    if (stored) // viewing a stored return names its supplier as the one chosen
        SelSupplierSn = db().text(QStringLiteral("select ghs_sn from jxc_thd where gl_djh = ? limit 1"), {number});
    prepareBill(rep, number, stored, false,
                [this] { return RightSeeCost ? m_kind.templates.at(0) : m_kind.templates.at(1); });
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

void TF_Cgth::closeEvent(QCloseEvent *event)
{
    DocumentWindow::closeEvent(event);
    if (event->isAccepted())
        ReturnSourceBillNo.clear();
}

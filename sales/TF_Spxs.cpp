// The sales slip window: its screen, its own header fields (the member as customer, the
// card balance, the settlement), its line rules, saving, auditing and printing.
#include "sales/TF_Spxs.h"

#include "common/MasterRecords.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "masterdata/TF_Djbz.h"
#include "masterdata/TF_User.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/SalePrint.h"
#include "sales/TF_Spxs_Add.h"
#include "sales/TF_Spxs_Import.h"
#include "sales/TF_Spxs_Sele.h"
#include "sales/TF_ModiDateXs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace sales;

namespace {

using Col = QueryModel::Column;

// The goods columns of both lines grids, then the sale's amounts.
QVector<Col> slipLineColumns(bool pending)
{
    // The order of these appends is the order of the columns on screen. Pending lines carry cost
    // price, total cost and operator, while the entry grid shows the discounted price dj in place
    // of the total cost.
    const int A = 2, Q = 2;
    QVector<Col> c{{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                   {QStringLiteral("g_name"), QStringLiteral("商品名称")}};
    if (pending)
        c << Col{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << Col{QStringLiteral("color_name"), QStringLiteral("颜色")}
          << Col{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << Col{QStringLiteral("ls_cbj"), QStringLiteral("成本价"), A};
    else
        c << Col{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << Col{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << Col{QStringLiteral("color_name"), QStringLiteral("颜色")};
    c << Col{QStringLiteral("ls_lsj"), QStringLiteral("零售价"), A}
      << Col{QStringLiteral("ls_dj"), QStringLiteral("单价"), A}
      << Col{QStringLiteral("ls_sl"), QStringLiteral("数量"), Q}
      << Col{QStringLiteral("ls_tax"), QStringLiteral("税率"), 2}
      << Col{QStringLiteral("ls_taxdj"), QStringLiteral("含税单价"), A}
      << Col{QStringLiteral("ls_dzl"), pending ? QStringLiteral("打折率") : QStringLiteral("折扣"), 4};
    if (pending)
        c << Col{QStringLiteral("ls_zcb"), QStringLiteral("总成本"), A};
    else
        c << Col{QStringLiteral("dj"), QStringLiteral("折后价"), A};
    c << Col{QStringLiteral("ls_je"), QStringLiteral("金额"), A}
      << Col{QStringLiteral("ls_taxje"), QStringLiteral("税额"), A}
      << Col{QStringLiteral("ls_zje"), QStringLiteral("总金额"), A};
    if (pending)
        c << Col{QStringLiteral("a_name"), QStringLiteral("操作员")};
    c << Col{QStringLiteral("ls_bz"), QStringLiteral("备注")};
    return c;
}

const DocumentScreen &slipScreen()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for each window constructed from it.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("商品销售"),
        .pendingTab = QStringLiteral("待审核销售单"),
        .pendingNote = {QStringLiteral("“待审核”的销售单不会使库存减少，"),
                        QStringLiteral("不影响帐务，且允许修改。“已审核”的单据会影响"),
                        QStringLiteral("帐务，且不允许修改。")},
        .entryColumns = slipLineColumns(false),
        .pendingColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("ls_xsrq"), QStringLiteral("开单日期")},
                           {QStringLiteral("hy_name"), QStringLiteral("会员名称")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), 2},
                           {QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), 2},
                           {QStringLiteral("ls_yhje"), QStringLiteral("优惠金额"), 2},
                           {QStringLiteral("wfje"), QStringLiteral("欠款金额"), 2},
                           {QStringLiteral("ls_kmmc"), QStringLiteral("结算方式")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("gl_djh2"), QStringLiteral("原始单号")},
                           {QStringLiteral("ls_note"), QStringLiteral("备注")}},
        .pendingLineColumns = slipLineColumns(true),
        .entrySums = {QStringLiteral("ls_sl"), QStringLiteral("ls_zje"), QStringLiteral("ls_je"),
                      QStringLiteral("ls_taxje")},
        .pendingSums = {QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje"), QStringLiteral("ls_yhje"),
                        QStringLiteral("wfje")},
        .editable = {},
        .pendingMenu = {{QStringLiteral("单据审核(&W)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete},
                        {QStringLiteral("更改日期(&Z)"), DocumentScreen::PendingCommand::ChangeHeader},
                        {QStringLiteral("导出Excel表(&E)"), DocumentScreen::PendingCommand::Export}},
    };
    return s;
}

// Text that is not a number counts as 0: " 12.5 " gives 12.5, but "12a" gives 0 without any
// message.
double typedAmount(const QLineEdit *e) { return e->text().trimmed().toDouble(); }
// Fixed notation keeps trailing zeros and avoids exponents, so 12.5 with 2 decimals becomes
// "12.50".
QString amountText(double v, int decimals) { return QString::number(v, 'f', decimals); }

// One header control and its place in the grid layout.
struct Place {
    QWidget *widget;
    int row, column, span;
};

} // namespace

// Builds the controls and wires them once. Their starting values, the combo contents and what is
// visible are set by FormActivate, which runs again for each new slip.
TF_Spxs::TF_Spxs(QWidget *parent) : DocumentWindow(SalesSlipKind(), slipScreen(), parent)
{
    setObjectName(QStringLiteral("F_Spxs"));
    // tkh is a second pointer to the frame's partner box, not a box of its own, so a change
    // through either name shows in both.
    tkh = tghs;
    auto text = [](const char *t) { return new QLabel(QString::fromUtf8(t)); };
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
    labYfje = text("应收金额：");
    labSsje = text("实收金额：");
    tyfje = box(20, true);
    tssje = box(10);
    tzhje = box(20, true);
    comJsfs = new QComboBox;
    comUser = new QComboBox;
    // Makes a click handler for a dialog type. The type travels as an empty type_identity tag, so
    // no dialog exists until the button is clicked.
    auto picker = [this](auto dialogType) {
        return [this, dialogType] {
            CallerFlag = QStringLiteral("xs");
            {
                // The inner block destroys the dialog before CallerFlag is cleared, so the flag
                // still reads "xs" while the dialog's destructor runs.
                typename decltype(dialogType)::type dlg(this);
                dlg.exec();
            }
            CallerFlag.clear();
        };
    };
    btnUser = makeButton(QStringLiteral("…"), picker(std::type_identity<TF_User2>{}));
    btnNote = makeButton(QStringLiteral("…"), picker(std::type_identity<TF_Djbz>{}));
    labSn2 = text("原始单号：");
    tsn2 = box(16);
    tnote = box(200);
    labFp = text("发票号：");
    tfpno = box(32);
    tfpje = box(14);
    for (QLineEdit *e : {tsn2, tfpno, tnote})
        ListKit::refuseTypedCharacters(e);
    chkZj = new QCheckBox(QStringLiteral("本单商品直接出库"));
    RzPanel_Yhzh->setCaption(QStringLiteral("同时选择收款账户："));

    // Each entry gives widget, row, column and column span. Spans must not run into a neighbour:
    // the note box starts at column 4 and spans 3, covering 4 to 6, so its button sits at 7. In
    // the last row the account panel covers 0 to 4 and the direct issue box 5 to 7.
    const std::initializer_list<Place> places{{text("客户："), 0, 0, 1},
                                              {tkh, 0, 1, 1},
                                              {btnPartner, 0, 2, 1},
                                              {text("仓库："), 0, 3, 1},
                                              {comCk, 0, 4, 1},
                                              {text("日期："), 0, 5, 1},
                                              {dateCg, 0, 6, 1},
                                              {labYfje, 1, 0, 1},
                                              {tyfje, 1, 1, 1},
                                              {labSsje, 1, 3, 1},
                                              {tssje, 1, 4, 1},
                                              {comJsfs, 1, 5, 1},
                                              {text("经办人："), 1, 6, 1},
                                              {comUser, 1, 7, 1},
                                              {btnUser, 1, 8, 1},
                                              {text("卡内余额："), 2, 0, 1},
                                              {tzhje, 2, 1, 1},
                                              {text("在卡内余额中扣除"), 2, 2, 1},
                                              {text("备注："), 2, 3, 1},
                                              {tnote, 2, 4, 3},
                                              {btnNote, 2, 7, 1},
                                              {labSn2, 3, 0, 1},
                                              {tsn2, 3, 1, 1},
                                              {labFp, 3, 3, 1},
                                              {tfpno, 3, 4, 1},
                                              {tfpje, 3, 5, 1},
                                              {RzPanel_Yhzh, 4, 0, 5},
                                              {chkZj, 4, 5, 3}};
    for (const Place &p : places)
        headerLayout->addWidget(p.widget, p.row, p.column, 1, p.span);
    for (QPushButton *b : {btnPartner, btnUser, btnNote})
        b->setFixedWidth(32);
    // Only the columns holding the customer and warehouse boxes take up spare width, so the other
    // columns stay near their natural size.
    headerLayout->setColumnStretch(1, 2);
    headerLayout->setColumnStretch(4, 2);
    // The sale keys goods that exist: its add command is plainly "商品添加".
    actAdd->setText(QStringLiteral("商品添加(F2)"));
    actChangeHeader->setText(QStringLiteral("更改日期"));
    btnChangeHeader->setText(actChangeHeader->text());
    btnAdd->setText(actAdd->text());

    // Import of a spreadsheet is a window of its own; the export writes the lines grid.
    btnImport = new QToolButton;
    btnImport->setText(QStringLiteral("导入、导出"));
    btnImport->setPopupMode(QToolButton::InstantPopup);
    auto *importMenu = new QMenu(btnImport);
    actImport = importMenu->addAction(QStringLiteral("从Excel导入商品销售单(&E)"), this, [this] { openImport(); });
    actExportLines =
        importMenu->addAction(QStringLiteral("导出商品销售单到Excel(&X)"), this, [this] { exportLines(); });
    // A tool button does not take ownership of its menu; the menu is freed with the button because
    // the button was passed as its parent above.
    btnImport->setMenu(importMenu);
    btnWxsk = makeButton(QStringLiteral("微信收款(F6)"), [this] { btnWxskClick(); });
    // The shortcut does not pass through the button, so btnWxskClick itself has to check whether
    // the button is hidden.
    bindKey(Qt::Key_F6, [this] { btnWxskClick(); });
    // Inserting at count() - 1 keeps the last item of the row last. With 5 items the import button
    // goes to index 4, then the payment button to index 5 of 6, leaving the old last item at 6.
    entryButtons->insertWidget(entryButtons->count() - 1, btnImport);
    entryButtons->insertWidget(entryButtons->count() - 1, btnWxsk);

    // This fires on changes made by code as well as by the operator, which is why FormActivate
    // blocks the signal while it resets the date.
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });
    watchPaidAmount(tssje, {tkh, comCk, dateCg, comJsfs, comUser, tnote});
    // The name sent with the signal is ignored, because takeCustomer reads the whole member record
    // by its code.
    connect(RzPanelGhs, &PartnerPanel::taken, this,
            [this](const QString &code, const QString &) { takeCustomer(code); });

    // The key is the same "xs" that the two picker buttons put into CallerFlag while their dialogs
    // are open.
    registerPickerTargets(QStringLiteral("xs"), comUser, tnote);
    // The picker is kept for the window's life; the line editor of the grid's lines too.
    m_picker = new TF_Spxs_Add(this);
    m_editor = new TF_Spxs_Sele(this);
}

QString TF_Spxs::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }
QString TF_Spxs::warehouseSn() const { return ComboCode(comCk); }
GoodsPicker *TF_Spxs::goodsPicker() { return m_picker; }
LineEditor *TF_Spxs::lineEditor() { return m_editor; }

HeaderChanger *TF_Spxs::headerChanger()
{
    // Created on first use and then reused; as a child of this window it is destroyed with it.
    if (!m_changer)
        m_changer = new TF_ModiDateXs(this);
    return m_changer;
}

void TF_Spxs::openImport()
{
    if (!entryRight())
        return;
    TF_Spxs_Import dialog(this);
    dialog.run(entryContext());
    // The lines are read again however the dialog ended, since its result is not looked at. The
    // reload must come before updateBottomJe, which decides from the grid's row count whether the
    // warehouse may still change.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

// The one place here that changes the customer. It keeps m_customer, the shared codes, the
// discount and the two boxes in step; barcode adds, saving and printing take the customer's code
// from m_customer, not from the text in the box.
void TF_Spxs::takeCustomer(const QString &memberSn)
{
    m_customer = customerBySn(db(), memberSn);
    partnerSn = SelCustomerSn = m_customer.sn;
    tkh->setText(m_customer.name);
    MemberDiscount = m_customer.discount;
    tzhje->setText(amountText(m_customer.cardBalance, AmountDecimals));
}

// Resets the window for a new slip, both when it is opened and after a successful save. A skipped
// activation returns before anything is touched, so a slip being keyed keeps its header.
void TF_Spxs::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    FormFlag = QStringLiteral("spxs");
    const bool paperNumber = IsTrue(UseOriginalBillNo);
    labSn2->setVisible(paperNumber);
    tsn2->setVisible(paperNumber);
    tkh->setEnabled(true);
    btnPartner->setEnabled(true);
    // A new slip starts with the first member of a wholesale level as customer.
    MemberPrice = 0;
    takeCustomer(GetFirstWholesaleMemberSn(db()));
    for (QLineEdit *e : {tyfje, tssje, tfpje})
        e->setText(QStringLiteral("0"));
    for (QLineEdit *e : {tnote, tfpno, tsn2})
        e->clear();
    {
        // The date goes back to today unless BillDateDefault is "1" and OpenFlag is not "0"; in
        // that case the last date stays for the next slip. The blocker keeps applyDate from
        // running on this reset, and OpenFlag must be read here because it is cleared just below.
        const QSignalBlocker block(dateCg);
        if (BillDateDefault != QLatin1String("1") || OpenFlag == QLatin1String("0"))
            dateCg->setDate(QDate::currentDate());
    }
    OpenFlag.clear();
    ModeFlag.clear();
    EditFlag.clear();
    refillHeaderCombos(comUser, comJsfs, QStringLiteral("xs"), comCk);
    // Receives the bill date, so it has to follow the date reset above.
    activateFrame(billDate());
    // "添加(F8)" enrols a member once the enrolment window exists.
    RzPanelGhs->setEditable(WindowRegistry::hasWindow(QStringLiteral("Hygl_Add")));
    // The tick is cleared even when the box is hidden, so a choice made for the previous slip
    // cannot carry over.
    chkZj->setChecked(false);
    chkZj->setVisible(IsTrue(GoodsIssueOn));
    for (QWidget *w : std::initializer_list<QWidget *>{labFp, tfpno, tfpje})
        w->setVisible(IsTrue(InvoicesOn));
    // A sale adds no new goods; the windows no issue has built stay out of reach.
    btnNew->setVisible(false);
    actImport->setEnabled(entryRight());
    // Barcode payment needs the merchant settings and the payment window.
    btnWxsk->setVisible(IsTrue(MobilePayOn) && !MerchantId.isEmpty() && !MerchantKey.isEmpty()
                        && WindowRegistry::hasWindow(QStringLiteral("Wxfk")));
    // Price cells take the keyboard only when sale prices may be changed.
    const bool prices = IsTrue(AllowEditSalePrice);
    // Each pair joins a grid column to the short key used for its cell. Quantity, tax rate and
    // discount rate are open to editing whatever the price setting says.
    QVector<QPair<QString, QString>> editable{{QStringLiteral("ls_sl"), QStringLiteral("sl")},
                                              {QStringLiteral("ls_tax"), QStringLiteral("tax")},
                                              {QStringLiteral("ls_dzl"), QStringLiteral("dzl")}};
    if (prices)
        editable << qMakePair(QStringLiteral("ls_dj"), QStringLiteral("dj"))
                 << qMakePair(QStringLiteral("ls_taxdj"), QStringLiteral("taxdj"));
    cxGridView->setEditable(editable);
    cxGrid3View->setEditable(editable);
    applyColumnRights();
    // Comes last because it replaces the zeros put into the amount boxes above with the figures of
    // the current slip.
    updateBottomJe();
}

void TF_Spxs::applyColumnRights()
{
    // Applied in order: a later rule overrides an earlier one.
    const bool price = RightSeeSalePrice;
    const QStringList priced{QStringLiteral("ls_dj"),    QStringLiteral("ls_dzl"), QStringLiteral("dj"),
                             QStringLiteral("ls_je"),    QStringLiteral("ls_tax"), QStringLiteral("ls_taxdj"),
                             QStringLiteral("ls_taxje"), QStringLiteral("ls_zje")};
    const QStringList taxed{QStringLiteral("ls_je"), QStringLiteral("ls_tax"), QStringLiteral("ls_taxdj"),
                            QStringLiteral("ls_taxje")};
    // With prices visible but discounts off, the first rule shows ls_dzl and dj and the last one
    // hides them again, while ls_dj stays visible. Moving the first rule to the end would undo the
    // narrower ones.
    const QVector<QPair<QStringList, bool>> rules{
        {priced, price},
        {{QStringLiteral("ls_cbj"), QStringLiteral("ls_zcb")}, RightSeeCost},
        {{QStringLiteral("ls_lsj")}, IsTrue(RetailPriceOn)},
        {taxed, CanSeePrice(TaxOn, QStringLiteral("xs"))},
        {{QStringLiteral("ls_dzl"), QStringLiteral("dj")}, IsTrue(DiscountOn) && price},
    };
    // Both grids get the full list although their columns differ: ls_cbj and ls_zcb are found only
    // among the pending lines, dj only in the entry grid.
    for (DocumentGrid *grid : {cxGridView, cxGrid3View})
        for (const auto &[fields, visible] : rules)
            for (const QString &f : fields)
                grid->setColumnVisible(f, visible);
    for (const char *f : {"ls_yfje", "ls_sfje", "ls_yhje", "wfje"})
        cxGrid2View->setColumnVisible(QLatin1String(f), price);
    cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), IsTrue(UseOriginalBillNo));
    // Hiding the boxes does not empty them. currentHeader still reads the received amount, so a
    // slip keyed without the price right is saved with whatever the box holds.
    for (QWidget *w : std::initializer_list<QWidget *>{labYfje, tyfje, labSsje, tssje})
        w->setVisible(price);
    actPrintList->setEnabled(price);
}

// Brings the header into line with the slip's lines, and has to run after they change. The amount
// due is computed through the database for the current bill number, not summed from the grid.
void TF_Spxs::updateBottomJe()
{
    const bool lines = cxGridView->rowCount() > 0;
    setLineButtons();
    // While the slip has lines its warehouse stays.
    comCk->setEnabled(!lines);
    // This only reopens the customer controls on an empty slip; with lines present they keep the
    // state they already had.
    if (!lines) {
        tkh->setEnabled(true);
        btnPartner->setEnabled(true);
    }
    const auto s = currentSlipSettings();
    // With SalePaidDefault at "0" the received amount follows the amount due on each call,
    // replacing anything typed there. Under other settings the typed amount is left alone.
    tyfje->setText(amountText(amountDue(db(), billNo(), s), s.T()));
    if (SalePaidDefault == QLatin1String("0"))
        tssje->setText(tyfje->text());
}

QString TF_Spxs::addByBarcode(const QString &code, bool refuseRepeats)
{
    // The sales:: prefix is needed, because inside this method the plain name would find the
    // member function and hide the free one. The customer's whole record goes along with the code.
    const auto r = sales::addByBarcode(db(), code, billNo(), billDate(), warehouseSn(), m_customer,
                                       BarcodeOptions{refuseRepeats}, currentSlipSettings());
    // Clearing the box is decided apart from success, so a refused code may also be wiped. The
    // caller learns of a refusal from the empty number returned.
    if (r.clearEdit)
        tSptm->clear();
    return r.added ? r.number : QString();
}

// A cell of the entry grid or of a pending slip's lines follows the same rules.
void TF_Spxs::editLine(bool, qint64 lineId, const QString &key, const QString &text)
{
    // Which grid the cell came from makes no difference, so the flag is left unnamed; the line id
    // alone identifies the line.
    editLineCell(db(), lineId, key, text, currentSlipSettings());
}

void TF_Spxs::retotal(const QString &number) { retotalPending(db(), number, currentSlipSettings()); }

// Takes a snapshot of the header boxes for saving, so saveDocument can check, confirm and store
// the same values.
SlipHeader TF_Spxs::currentHeader() const
{
    // With the time of day a sale keeps the moment it was saved.
    const QString time =
        IsTrue(SaleDateWithTime) ? QDateTime::currentDateTime().toString(QStringLiteral(" HH:mm:ss")) : QString();
    // The time text begins with its own blank, giving "2024-05-01 13:45:10", or just the date when
    // it is empty. A combo with no selection has index -1, which becomes settlement 0. The direct
    // issue box is tested with isHidden because isVisible would also be false whenever a parent is
    // not on screen.
    return SlipHeader{.number = billNo(),
                      .customerSn = m_customer.sn,
                      .customerText = tkh->text(),
                      .warehouseSn = warehouseSn(),
                      .warehouseText = comCk->currentText(),
                      .handlerSn = ComboCode(comUser),
                      .handlerText = comUser->currentText(),
                      .date = billDate() + time,
                      .received = typedAmount(tssje),
                      .settlement = std::max(0, comJsfs->currentIndex()),
                      .note = tnote->text(),
                      .paperNumber = tsn2->text(),
                      .invoiceNo = tfpno->text(),
                      .invoiceAmount = typedAmount(tfpje),
                      .account = comYhzh->currentText(),
                      .directIssueShown = !chkZj->isHidden(),
                      .directIssueChecked = chkZj->isChecked()};
}

// Returns true once the slip is stored, even if the audit that goes with it failed. A false return
// leaves the header as it was keyed, ready to be corrected.
bool TF_Spxs::saveDocument()
{
    // A disabled button means a save is already under way, so a second call arriving by another
    // route cannot store the slip twice.
    if (!btnOK->isEnabled())
        return false;
    // Settings and header are read once, so the values checked and confirmed are the ones written,
    // including the time of day.
    const SlipSettings s = currentSlipSettings();
    const SlipHeader h = currentHeader();
    if (!FitsNumericColumn(h.received) || !FitsNumericColumn(h.invoiceAmount)) {
        Messages::info(QStringLiteral("金额输入错误，请重新输入！"));
        return false;
    }
    // Runs while the button is still enabled, so declining here needs no clean-up.
    if (!confirmSave(db(), h, s))
        return false;
    btnOK->setEnabled(false); // FormActivate enables it again for the next slip
    SaveResult saved;
    try {
        saved = saveSlip(db(), h, s);
    } catch (const std::exception &e) {
        // Nothing of the slip was written; the operator may save again.
        btnOK->setEnabled(true);
        Messages::error(ErrorText(e));
        return false;
    }
    // The number is taken from the save's result, and printing below uses that same number.
    jsn->setText(saved.number);
    // A failed audit is reported but does not stop the steps that follow: the slip is stored, may
    // be printed, and the window moves on to a new one.
    if (saved.audit.outcome == AuditResult::Failed)
        Messages::error(saved.audit.message);
    // The audit is committed; the member's message follows it.
    SendAutomaticSms(db(), saved.audit.sms);
    // Printing must come before FormActivate, and it works from the stored number rather than from
    // the boxes, which are about to be reset.
    if (IsTrue(AutoPrintSale))
        printStored(saved.number);
    FormActivate();
    return true;
}

// An empty return means the audit did not fail; otherwise the text is the reason to show. The
// message is handed over before the outcome is examined.
QString TF_Spxs::checkDj(const QString &number)
{
    const AuditResult r = auditSlip(db(), number, currentSlipSettings());
    SendAutomaticSms(db(), r.sms);
    return r.outcome == AuditResult::Failed ? r.message : QString();
}

void TF_Spxs::fillReport(const QString &number, bool stored, report::Report &rep)
{
    // Mode "2" prints a stored slip and "1" the one still being keyed.
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Spxs::setPrinPara(const QString &number, const QString &mode, report::Report &rep)
{
    const bool stored = mode == QLatin1String("2");
    // The fallback report is the configured one, or the first template of this document kind when
    // none is set, so the kind must list at least one template.
    prepareBill(rep, number, stored, IsTrue(ChooseSalePrintStyle),
                [this] { return SaleBillReport.isEmpty() ? m_kind.templates.first() : SaleBillReport; });
    // A slip still being keyed has no stored header to print from, so the rest passes on what the
    // boxes show now.
    if (stored)
        return;
    EntryPrintValues v;
    v.number = number;
    v.customerSn = m_customer.sn;
    v.warehouse = comCk->currentText();
    v.handler = comUser->currentText();
    v.account = comYhzh->currentText();
    // Taken through currentHeader so that the printed date carries the time of day under the same
    // setting as the saved one.
    v.date = currentHeader().date;
    v.note = tnote->text();
    v.paperNumber = tsn2->text();
    v.due = typedAmount(tyfje);
    v.received = typedAmount(tssje);
    v.settlement = std::max(0, comJsfs->currentIndex());
    setEntryVariables(db(), rep, v);
}

void TF_Spxs::exportLines() { exportGrid(cxGridView); }

// Reached from the button and from F6. A hidden button means payment is not available, so the key
// then does nothing.
void TF_Spxs::btnWxskClick()
{
    if (btnWxsk->isHidden())
        return;
    if (cxGridView->rowCount() == 0) {
        Messages::info(QStringLiteral("单据中没有业务发生，不能收款！"));
        return;
    }
    // These shared values carry the request to the payment window, and PayAmount also brings the
    // answer back. They have to be set before the window is created and read before they are
    // cleared.
    PayBillNo = billNo();
    PayAmount = tssje->text();
    PayCallerCode = m_kind.code;
    // The received amount changes only by an amount the payment window confirmed.
    auto *payment = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("Wxfk"), this));
    // If the registered window is missing or is not a dialog, the cast gives null, the payment is
    // skipped and the received amount stays as it was.
    if (payment && payment->exec() == QDialog::Accepted) {
        bool number = false;
        // The flag tells a real 0 from text that is not a number. "88.50" is accepted and copied
        // as written, whereas empty text or an amount too large for the column leaves the received
        // box unchanged.
        const double paid = PayAmount.toDouble(&number);
        if (number && FitsNumericColumn(paid))
            tssje->setText(PayAmount);
    }
    // Runs after a confirmed, cancelled or skipped payment alike, so the next request does not
    // start with this slip's number or amount.
    PayBillNo.clear();
    PayAmount.clear();
    PayCallerCode.clear();
}

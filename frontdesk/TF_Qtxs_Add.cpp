// Checkout of a front-desk counter sale.
#include "frontdesk/TF_Qtxs_Add.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/MemberLookup.h"
#include "common/PostingRefused.h"
#include "common/Receipt.h"
#include "common/Session.h"
#include "common/SmsComposer.h"
#include "common/TF_Sms_Send.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frame/CallerTargets.h"
#include "frame/ListWindow.h"
#include "frame/ReceiptPrint.h"
#include "frontdesk/CounterSale.h"
#include "frontdesk/TF_Qtxs_Add2.h"
#include "frontdesk/TF_Qtxs_Fk.h"
#include "frontdesk/TF_Qtxs_Sele.h"
#include "masterdata/TF_Djbz.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString money(double x) { return QString::number(x, 'f', 2); }
// Rounding to eight decimals strips binary noise before display: 100.1 - 99.9 comes out slightly
// under 0.2 as a double, and R brings it back to 0.2.
QString shortest(double x) { return valueText(QVariant(R(x, 8))); }

// Text that is not an integer, empty included, falls back to 2. The ok flag keeps a configured "0"
// distinct from a failed parse.
int totalDecimals()
{
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    return ok ? n : 2;
}

} // namespace

TF_Qtxs_Add::TF_Qtxs_Add(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("增加消费"));
    resize(1000, 620);
    auto *memberBox = new QGroupBox(QStringLiteral("会员信息"), this);
    auto *mg = new QGridLayout(memberBox);
    const char16_t *captions[] = {u"会员卡号：", u"会员姓名：", u"优惠方式：", u"会员等级：",
                                  u"会员积分：", u"累计消费：", u"卡内金额：", u"会员折扣："};
    // Paired with captions by index, so both arrays must keep the same order. Four pairs go on a
    // row: index 5 lands on row 1, caption in column 2 and value in column 3.
    QLabel **labels[] = {&lblCard, &lblName, &lblRule, &lblLevel, &lblPoints, &lblSpend, &lblBalance, &lblRate};
    for (int i = 0; i < 8; ++i) {
        mg->addWidget(formLabel(QString::fromUtf16(captions[i]), memberBox), i / 4, (i % 4) * 2);
        *labels[i] = new QLabel(memberBox);
        mg->addWidget(*labels[i], i / 4, (i % 4) * 2 + 1);
    }

    m_cart = new ListGrid(F_DataModule->query(QStringLiteral("Q_Spxf4")), this);
    m_cart->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("ts_dj"), QStringLiteral("单价"), 2},
                        {QStringLiteral("ts_sl"), QStringLiteral("数量"), 2},
                        {QStringLiteral("ts_dzl"), QStringLiteral("折扣率")},
                        {QStringLiteral("ts_zhdj"), QStringLiteral("折后单价"), 2},
                        {QStringLiteral("ts_zje"), QStringLiteral("总金额"), 2}});
    m_cart->setFooter(QStringLiteral("g_sn"),
                      [](const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); });
    auto sum = [](const QString &field) {
        // The returned lambda copies field because the grid calls it long after this constructor
        // has ended; a reference would dangle.
        return [field](const ListGrid &g) {
            double total = 0;
            for (const Row &r : g.visibleRows())
                total += r.num(field);
            return QString::number(total, 'f', 2);
        };
    };
    m_cart->setFooter(QStringLiteral("ts_sl"), sum(QStringLiteral("ts_sl")));
    m_cart->setFooter(QStringLiteral("ts_zje"), sum(QStringLiteral("ts_zje")));
    connect(m_cart, &ListGrid::rowDoubleClicked, this, &TF_Qtxs_Add::btnModiClick);

    auto *saleBox = new QGroupBox(QStringLiteral("会员消费情况"), this);
    thjje = new QLineEdit(saleBox);
    thjje->setMaxLength(9);
    auto *v = new QDoubleValidator(0, 1e9, 2, thjje);
    // Standard notation keeps exponent forms such as "1e5" from being typed as an amount.
    v->setNotation(QDoubleValidator::StandardNotation);
    thjje->setValidator(v);
    tjf = new QLineEdit(saleBox);
    tjf->setMaxLength(9);
    tjf->setValidator(new QIntValidator(0, 999999999, tjf));
    labelJf = new QLabel(saleBox);
    comCk = new QComboBox(saleBox);
    comUser = new QComboBox(saleBox);
    comNote = new QComboBox(saleBox);
    comNote->setEditable(true);
    comNote->lineEdit()->setMaxLength(100);
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), saleBox);
    txp = new QLineEdit(saleBox);
    txp->setMaxLength(1);
    txp->setValidator(new QIntValidator(0, 9, txp));
    txp->setMaximumWidth(40);
    auto *sg = new QGridLayout(saleBox);
    m_saleGrid = sg;
    sg->addWidget(formLabel(QStringLiteral("金额合计："), saleBox), 0, 0);
    sg->addWidget(thjje, 0, 1);
    auto *jf = new QHBoxLayout;
    jf->addWidget(new QLabel(QStringLiteral("消费"), saleBox));
    jf->addWidget(tjf);
    jf->addWidget(new QLabel(QStringLiteral("元积一分"), saleBox));
    jf->addWidget(labelJf);
    sg->addLayout(jf, 0, 2, 1, 2);
    sg->addWidget(formLabel(QStringLiteral("仓库："), saleBox), 1, 0);
    sg->addWidget(comCk, 1, 1);
    sg->addWidget(formLabel(QStringLiteral("经办人："), saleBox), 1, 2);
    sg->addWidget(comUser, 1, 3);
    sg->addWidget(formLabel(QStringLiteral("消费备注："), saleBox), 2, 0);
    auto *note = new QHBoxLayout;
    note->addWidget(comNote, 1);
    note->addWidget(makeButton(QStringLiteral("..."), [this] { btnNoteClick(); }));
    sg->addLayout(note, 2, 1, 1, 3);
    auto *xp = new QHBoxLayout;
    xp->addWidget(chkXp);
    xp->addWidget(txp);
    xp->addStretch();
    sg->addLayout(xp, 3, 1, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(QStringLiteral("添加商品(F8)"), [this] { btnAddClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("修改(F9)"), [this] { btnModiClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("删除(Del)"), [this] { btnDeleClick(); }));
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOkClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("返回(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberBox);
    layout->addWidget(m_cart, 1);
    layout->addWidget(saleBox);
    layout->addLayout(buttons);
    // textChanged also fires on setText, so the preview follows amounts written by code as well as
    // typed ones. The slot is virtual, so a derived window's override is the one called.
    connect(thjje, &QLineEdit::textChanged, this, &TF_Qtxs_Add::updatePointsPreview);
    connect(tjf, &QLineEdit::textChanged, this, &TF_Qtxs_Add::updatePointsPreview);
    bindKey(Qt::Key_F8, [this] { btnAddClick(); });
    bindKey(Qt::Key_F9, [this] { btnModiClick(); });
    bindKey(Qt::Key_Delete, [this] { btnDeleClick(); });
    bindKey(Qt::Key_F5, [this] { btnOkClick(); });
    bindKey(Qt::Key_F4, [this] {
        chkXp->setChecked(!chkXp->isChecked());
        txp->setFocus();
    });
    // Needs comNote to exist already, since the combo itself is registered as the target.
    setNoteCaller(QStringLiteral("qtxs"));
}

// Removes the registration while comNote still exists, so CallerTargets is not left pointing at a
// destroyed combo.
TF_Qtxs_Add::~TF_Qtxs_Add() { CallerTargets::unregisterTarget(m_noteCaller, QStringLiteral("tnote")); }

void TF_Qtxs_Add::setNoteCaller(const QString &caller)
{
    // The old name is dropped first, so after a change of caller this combo is reachable under the
    // new name only. On the first call m_noteCaller is empty and there is nothing to drop.
    if (!m_noteCaller.isEmpty())
        CallerTargets::unregisterTarget(m_noteCaller, QStringLiteral("tnote"));
    m_noteCaller = caller;
    CallerTargets::registerTarget(m_noteCaller, QStringLiteral("tnote"), comNote);
}

// Starts a new sale. The caller must have put the member code in EditFlag beforehand; it is copied
// to m_memberSn here because the global is shared between windows.
void TF_Qtxs_Add::FormActivate()
{
    applyFontSize();
    m_memberSn = EditFlag;
    m_lastBillNo.clear();
    m_lastSms.clear();
    // A code that finds no member yields an empty Row instead of failing, so the window can still
    // open for a sale without a member.
    const Row member = MemberLookup::findByCode(MainDb(), m_memberSn).value_or(Row());
    lblCard->setText(member.text(QStringLiteral("hy_bh")));
    lblName->setText(member.text(QStringLiteral("hy_name")));
    lblRule->setText(member.text(QStringLiteral("hh_name")));
    lblLevel->setText(member.text(QStringLiteral("hl_name")));
    lblPoints->setText(member.text(QStringLiteral("hy_jf")));
    lblSpend->setText(member.text(QStringLiteral("hy_zje")));
    lblBalance->setText(member.text(QStringLiteral("hy_zhje")));
    // This label is read back as data: btnAddClick hands its text to the goods picker as the
    // discount rate, just as btnOkClick passes lblBalance to the payment dialog.
    lblRate->setText(member.text(QStringLiteral("hl_zk")));
    thjje->setText(money(0));
    tjf->setText(MoneyPerPoint);
    // Written directly because updatePointsPreview leaves the label untouched while the total is
    // zero, which would keep the text of the previous sale.
    labelJf->setText(QStringLiteral("本次消费共积0分"));
    FillCxComboWithCodesWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                              QStringLiteral("id"), QStringLiteral("where u_jy = 0"), {}, QString());
    if (comUser->count() > 0)
        comUser->setCurrentIndex(0);
    // All warehouses are listed when binding is off or the role is the administrator's. Otherwise
    // only those whose ck_asn contains CurAdminSn are, with the pattern bound as a parameter.
    if (WarehouseBindingOn != QLatin1String("1") || CurRoleSn == AdminRoleSn)
        FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QString(), {}, QString());
    else
        FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ck_asn like ?"),
                           {QStringLiteral("%") + CurAdminSn + QStringLiteral("%")}, QString());
    const int defaultCk = comCk->findText(GetDefaultWarehouseName(MainDb()));
    // The default warehouse may be absent from a restricted list; the first entry is then taken,
    // or -1 when the list is empty.
    comCk->setCurrentIndex(defaultCk >= 0 ? defaultCk : (comCk->count() > 0 ? 0 : -1));
    comCk->setEnabled(true);
    FillComboFromTable(comNote, QStringLiteral("jxc_djbz"), QStringLiteral("dj_name"), QStringLiteral("id"), QString(),
                       QString());
    comNote->setEditText(QString());
    // Must precede reloadCart, which reads the cart and derives the total and the warehouse lock
    // from it.
    ClearTempSpxf(MainDb());
    reloadCart();
    const Receipt::PrinterSettings printer = Receipt::loadPrinterSettings(MainDb());
    chkXp->setChecked(printer.printAfterSale);
    txp->setText(QString::number(printer.copies.toInt()));
}

// Reruns the cart query on the grid's shared query. updateTotal comes last because it tests that
// query for emptiness.
void TF_Qtxs_Add::reloadCart()
{
    SharedQuery *q = m_cart->query();
    q->setSQL(counter::cartSql(), counter::cartParams());
    q->open();
    updateTotal();
}

void TF_Qtxs_Add::updateTotal()
{
    // The total comes from the database, not from the grid rows, and replaces whatever the
    // operator typed: a box lowered to 95 returns to the full cart total after the next cart
    // change.
    thjje->setText(money(counter::cartTotalText(MainDb()).toDouble()));
    // The warehouse can be changed only while the cart is empty, because lines are picked for the
    // selected warehouse and btnOkClick checks stock against that one.
    comCk->setEnabled(m_cart->query()->isEmpty());
    // Called explicitly because setText emits no textChanged when the text stays the same.
    updatePointsPreview();
}

void TF_Qtxs_Add::updatePointsPreview()
{
    const double perPoint = tjf->text().toDouble();
    const double total = thjje->text().toDouble();
    // Only whole points count: 99.99 at 10 per point gives 9. The 1e-9 lifts a quotient that
    // binary division left just under a whole number, so 2.9999999999 still gives 3. The test on
    // perPoint also prevents division by zero.
    if (perPoint > 0 && total > 0)
        labelJf->setText(QStringLiteral("本次消费共积") + QString::number(qint64(std::trunc(total / perPoint + 1e-9)))
                         + QStringLiteral("分"));
}

void TF_Qtxs_Add::btnAddClick()
{
    // The picker gets its input through globals: warehouse in FormFlag, discount rate in
    // PayCallerCode ("1", full price, when no rate is shown) and member in EditFlag. The first two
    // are cleared afterwards so that later windows do not read them.
    FormFlag = GetComboCode(comCk, comCk->currentIndex());
    PayCallerCode = lblRate->text().isEmpty() ? QStringLiteral("1") : lblRate->text();
    EditFlag = m_memberSn;
    openPicker();
    FormFlag.clear();
    PayCallerCode.clear();
    reloadCart();
}

// exec blocks until the picker closes, so the globals set by btnAddClick stay valid throughout. A
// derived window overrides this to open its own picker.
void TF_Qtxs_Add::openPicker()
{
    TF_Qtxs_Add2 picker(this);
    picker.exec();
}

void TF_Qtxs_Add::btnModiClick()
{
    if (m_cart->query()->isEmpty())
        return;
    FormFlag = GetComboCode(comCk, comCk->currentIndex());
    CallerFlag = QStringLiteral("qtxs");
    // The line dialog learns which goods to edit from SeleSn, taken from the grid's current row.
    SeleSn = m_cart->query()->field(QStringLiteral("g_sn"));
    {
        TF_Qtxs_Modi dialog(this);
        dialog.setReturnLine(m_returnCart);
        dialog.exec();
    }
    FormFlag.clear();
    CallerFlag.clear();
    updateTotal();
}

void TF_Qtxs_Add::btnDeleClick()
{
    if (m_cart->query()->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    // Deletes by the line's own id rather than by goods code, so just the selected line is
    // addressed.
    counter::deleteLine(MainDb(), m_cart->query()->current().integer(QStringLiteral("id")));
    reloadCart();
}

void TF_Qtxs_Add::btnNoteClick()
{
    // The picker identifies its caller by this name, the same one under which setNoteCaller
    // registered comNote.
    CallerFlag = m_noteCaller;
    {
        TF_Djbz picker(this);
        picker.exec();
    }
    CallerFlag.clear();
    // Saved after the picker has closed, so it includes a remark the picker may have put in;
    // refilling the list would otherwise replace it.
    const QString typed = comNote->currentText();
    FillComboFromTable(comNote, QStringLiteral("jxc_djbz"), QStringLiteral("dj_name"), QStringLiteral("id"), QString(),
                       QString());
    comNote->setEditText(typed);
}

// Runs amount checks, stock check, payment and posting in that order. Returns true only once the
// sale is posted; an empty cart returns false without a message.
bool TF_Qtxs_Add::btnOkClick()
{
    Database &db = MainDb();
    if (counter::cartLineCount(db) == 0)
        return false;
    const QString cartTotalText = counter::cartTotalText(db);
    double cartTotal = cartTotalText.toDouble();
    double due = thjje->text().toDouble();
    if (!FitsNumericColumn(due)) {
        Messages::info(QStringLiteral("金额合计不是有效的数字！"));
        return false;
    }
    // Both amounts are rounded alike so the comparison below stays fair. With one decimal, 12.34
    // becomes 12.3 and the box shows "12.30", the amount then charged.
    if (IsTrue(TotalDecimalsOn)) {
        due = R(due, totalDecimals());
        thjje->setText(money(due));
        cartTotal = R(cartTotal, totalDecimals());
    }
    // Eight-decimal rounding keeps binary noise from raising the question. A cart of 100 with 95
    // in the box asks about a discount of 5; an amount above the cart total passes without asking.
    if (R(due, 8) < R(cartTotal, 8)
        && !Messages::ask(QStringLiteral("实收金额比应收金额少") + shortest(cartTotal - due)
                          + QStringLiteral("元，系统将作为优惠处理，是否继续？")))
        return false;
    const QString warehouse = GetComboCode(comCk, comCk->currentIndex());
    const QString shortage = counter::cartStockShortage(db, warehouse);
    if (!shortage.isEmpty()) {
        // With negative stock allowed the operator may continue; otherwise the message is shown
        // and the comma expression yields false. Declining or being refused closes the whole
        // checkout, not just this step.
        const bool go = IsTrue(AllowNegativeStock) ? Messages::ask(shortage) : (Messages::info(shortage), false);
        if (!go) {
            reject();
            return false;
        }
    }
    // The payment is taken before anything is written: no transaction spans the dialog.
    CallerFlag.clear();
    ReturnSourceBillNo.clear();
    // Created on demand and reused when an earlier attempt was cancelled or its posting failed.
    if (!m_payment)
        m_payment = new TF_Qtxs_Fk(this);
    m_payment->setPayment(due, lblBalance->text(), !m_memberSn.isEmpty());
    m_payment->exec();
    ReturnSourceBillNo.clear();
    // The payment dialog reports confirmation by setting CallerFlag to "1", which is why the flag
    // is emptied before exec. Any other value leaves the cart and this window as they were.
    if (CallerFlag != QLatin1String("1"))
        return false;
    CallerFlag.clear();
    const counter::CheckoutInput input{.memberSn = m_memberSn,
                                       .warehouseSn = warehouse,
                                       .handlerSn = GetComboCode(comUser, comUser->currentIndex()),
                                       .note = comNote->currentText(),
                                       .split = m_payment->split(),
                                       .change = m_payment->change()};
    counter::CheckoutResult result;
    // Either failure keeps the window, the cart and the payment dialog, so the operator can
    // confirm again. A refusal carries its own text, while a database error is translated first.
    try {
        result = counter::postCheckout(db, input);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // Dropped only after a successful posting, so the next sale starts with a fresh payment
    // dialog.
    delete m_payment;
    m_payment = nullptr;
    m_lastBillNo = result.billNo;
    // The sale is committed; the member's message follows it.
    const SmsComposer::MemberSms sms = SmsComposer::spendSms(db, m_memberSn, result.cartTotal, result.points);
    // lastSms stays empty when no message is due, as FormActivate cleared it.
    if (sms.due)
        m_lastSms = sms.text;
    SendAutomaticSms(db, sms);
    m_cart->query()->close();
    // The receipt uses the bill number from the posting, so it can print only after the sale is
    // written. An empty copies box is passed on as 0.
    if (chkXp->isChecked())
        PrintPosReceipt(result.billNo, txp->text().toInt(), this);
    accept();
    return true;
}

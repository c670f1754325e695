// Cart line dialogs of the front desk.
#include "frontdesk/TF_Qtxs_Sele.h"

#include "common/Ledger.h"
#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "frontdesk/CounterSale.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// An entry box for numbers in plain notation. The length limit counts every character, including
// sign and decimal point, and usually takes effect long before the validator's range does.
QLineEdit *numberBox(QWidget *parent, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    auto *v = new QDoubleValidator(-1e12, 1e12, 8, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    return e;
}

// Used for rates and unit prices, which may have many decimals when worked back from a total: 10 /
// (3 × 10) is kept as 0.33333333.
QString shortest(double x) { return valueText(QVariant(R(x, 8))); }
QString money(double x) { return QString::number(R(x, AmountDecimals), 'f', AmountDecimals); }
QString quantity(double x) { return QString::number(R(x, QtyDecimals), 'f', QtyDecimals); }

} // namespace

// Common base of the two line dialogs. Price, rate and quantity lead to the total through recalc,
// and a typed total leads back to rate or quantity through amountTyped. The derived dialogs supply
// the buttons, the starting values and the saving.
CartLineDialog::CartLineDialog(bool newLine, QWidget *parent) : MasterDialog(parent), m_newLine(newLine)
{
    setWindowTitle(QStringLiteral("商品信息(商品销售)"));
    auto *goods = new QGridLayout;
    // The order must match the field names in showGoods, which fills the labels by the same index.
    const char16_t *captions[] = {u"商品编号：", u"商品名称：", u"规格型号：", u"单位：",
                                  u"生产厂商：", u"颜色：",     u"备注："};
    for (int i = 0; i < 7; ++i) {
        // Two caption and value pairs go on each row: index 3 lands in row 1, columns 2 and 3.
        // Index 6 takes the left half of row 3, which leaves the right half for the stock.
        goods->addWidget(formLabel(QString::fromUtf16(captions[i]), this), i / 2, (i % 2) * 2);
        m_goodsLabels[i] = new QLabel(this);
        goods->addWidget(m_goodsLabels[i], i / 2, (i % 2) * 2 + 1);
    }
    lblStock = new QLabel(this);
    goods->addWidget(formLabel(QStringLiteral("当前库存："), this), 3, 2);
    goods->addWidget(lblStock, 3, 3);
    tgsj = numberBox(this, 9);
    tdzl = numberBox(this, 5);
    tdzl->setPlaceholderText(QStringLiteral("1为不打折,0.8为打8折"));
    tdzl->setToolTip(QStringLiteral("1为不打折,0.8为打8折"));
    tsl = numberBox(this, 9);
    lzhj = new QLabel(this);
    tzje = numberBox(this, 12);
    tlsj = new QLineEdit(this);
    tlsj->setReadOnly(true);
    chkDz = new QCheckBox(QStringLiteral("输入合计金额自动打折"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("参考售价："), tgsj);
    form->addRow(QStringLiteral("打折率："), tdzl);
    form->addRow(QStringLiteral("数量："), tsl);
    form->addRow(QStringLiteral("折后单价："), lzhj);
    form->addRow(QStringLiteral("总计："), tzje);
    if (newLine) {
        form->addRow(QStringLiteral("零售价："), tlsj);
        form->addRow(QString(), chkDz);
    } else {
        // For an existing line these two are hidden but still exist, because showGoods writes to
        // the retail box in both cases.
        tlsj->hide();
        chkDz->hide();
    }
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(goods);
    layout->addLayout(form);
    layout->addLayout(m_buttons);
    // textEdited reports typing only. The setText calls in recalc and amountTyped do not emit it,
    // so the two cannot set each other off.
    for (QLineEdit *e : {tgsj, tdzl, tsl})
        connect(e, &QLineEdit::textEdited, this, [this] { recalc(); });
    connect(tzje, &QLineEdit::textEdited, this, [this] { amountTyped(); });
    setEnterMovesFocus(true);
}

// The boxes themselves hold the figures, so what is saved is what is displayed. Text that is not a
// number reads as 0.
double CartLineDialog::price() const { return tgsj->text().toDouble(); }
double CartLineDialog::rate() const { return tdzl->text().toDouble(); }
double CartLineDialog::qty() const { return tsl->text().toDouble(); }
double CartLineDialog::amount() const { return tzje->text().toDouble(); }

// Fills the goods part of the dialog and keeps the code, purchase price and stock for the later
// checks. If the goods are not found, the labels are blank and the purchase price is 0.
void CartLineDialog::showGoods(const QString &goodsSn, const QString &stockText)
{
    m_goodsSn = goodsSn;
    const auto g = MainDb().one(QStringLiteral("select * from jxc_goods where g_sn = ? order by id"), {goodsSn});
    const Row row = g.value_or(Row());
    const char *fields[] = {"g_sn", "g_name", "gg_name", "dw_name", "g_sccs", "color_name", "g_bz"};
    for (int i = 0; i < 7; ++i)
        m_goodsLabels[i]->setText(row.text(QString::fromLatin1(fields[i])));
    m_purchasePrice = row.num(QStringLiteral("g_jj"));
    m_stock = stockText.toDouble();
    lblStock->setText(stockText);
    tlsj->setText(money(row.num(QStringLiteral("g_lsj"))));
    // Visible only for a new line and only when the parameter is on. The box is filled even when
    // hidden, and TF_Qtxs_Sele saves its value as the retail price either way.
    tlsj->setHidden(!m_newLine || !IsTrue(RetailPriceOn));
}

// Works out the discounted price and the total from price, rate and quantity. A zero in one of
// them, as when a box is briefly empty during typing, leaves the previous figures standing.
void CartLineDialog::recalc()
{
    if (price() == 0 || rate() == 0 || qty() == 0)
        return;
    lzhj->setText(shortest(counter::discountedPrice(price(), rate())));
    tzje->setText(money(counter::lineAmount(price(), rate(), qty())));
}

// Works back from a typed total. For an existing line, or with the box ticked, the rate gives way:
// price 50, quantity 2 and total 80 give 80 / 100 = 0.8. Otherwise the rate becomes 1 and the
// quantity gives way: 80 / 50 = 1.6. Zero divisors are skipped, and the total stays as typed.
void CartLineDialog::amountTyped()
{
    if (!m_newLine || chkDz->isChecked()) {
        if (qty() != 0 && price() != 0)
            tdzl->setText(shortest(amount() / (price() * qty())));
    } else {
        tdzl->setText(QStringLiteral("1"));
        if (price() != 0)
            tsl->setText(shortest(amount() / price()));
    }
    lzhj->setText(shortest(counter::discountedPrice(price(), rate())));
}

TF_Qtxs_Sele::TF_Qtxs_Sele(QWidget *parent) : CartLineDialog(true, parent)
{
    m_buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    m_buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

// Starts a new line with quantity 1 and the proposed price and rate. The opener must have put the
// goods code in SeleSn and the stock text in ModeFlag.
void TF_Qtxs_Sele::FormActivate()
{
    applyFontSize();
    showGoods(SeleSn, ModeFlag);
    tsl->setText(quantity(1));
    const counter::PriceProposal p = counter::proposePrice(MainDb(), SeleSn);
    tgsj->setText(money(p.price));
    tdzl->setText(shortest(p.rate));
    // Only the values "0" and "False" lock the price; anything else, an empty value included,
    // leaves it editable.
    tgsj->setEnabled(AllowEditSalePrice != QLatin1String("0") && AllowEditSalePrice != QLatin1String("False"));
    chkDz->setChecked(false);
    // Calculated directly and not through recalc, which would set nothing for a price of zero.
    lzhj->setText(shortest(counter::discountedPrice(price(), rate())));
    tzje->setText(money(counter::lineAmount(price(), rate(), qty())));
    tsl->setFocus();
    tsl->selectAll();
}

// Checks the entries, asks about doubtful ones and appends the line. Refusals and a "no" to a
// question return false with the dialog still open and nothing saved.
bool TF_Qtxs_Sele::btnOKClick()
{
    if (rate() <= 0) {
        Messages::info(QStringLiteral("打折率错误，重新输入！"));
        return false;
    }
    if (!FitsNumericColumn(price()) || !FitsNumericColumn(qty()) || !FitsNumericColumn(amount())) {
        Messages::info(QStringLiteral("输入的数值不正确，请重新输入！"));
        return false;
    }
    // The parameter decides between a flat refusal and a question that the operator may answer
    // with yes.
    if (stockShort()) {
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(QStringLiteral("库存数量小于销售数量，不能出库！"));
            return false;
        }
        if (!Messages::ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return false;
    }
    const double discounted = counter::discountedPrice(price(), rate());
    // A price equal to the purchase price also brings the question; only a higher one passes
    // silently.
    if (discounted <= purchasePrice() && !Messages::ask(QStringLiteral("打折后售价小于进价，继续销售吗?")))
        return false;
    // The cost is that of the goods in the current warehouse. It serves for this comparison and is
    // saved with the line.
    const double cost = GetCostPrice(MainDb(), goodsSn(), FormFlag);
    if (discounted <= cost && !Messages::ask(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")))
        return false;
    counter::appendPickedLine(MainDb(), {.goodsSn = goodsSn(),
                                         .price = price(),
                                         .rate = rate(),
                                         .qty = qty(),
                                         .amount = amount(),
                                         .retail = tlsj->text().toDouble(),
                                         .cost = cost});
    // This is the query behind the picker's grid of chosen lines, so the new line appears there.
    F_DataModule->query(QStringLiteral("Q_Tempspxf"))->refresh();
    accept();
    return true;
}

TF_Qtxs_Modi::TF_Qtxs_Modi(QWidget *parent) : CartLineDialog(false, parent)
{
    m_buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    m_buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_Qtxs_Modi::FormActivate()
{
    applyFontSize();
    // The caller's name decides which query holds the line: "qtxs" means Q_Spxf4 and "qtxs_add2"
    // means Q_Tempspxf. For another caller the name stays empty, the row is blank and its id is 0,
    // which btnOKClick treats as nothing to update.
    m_query = CallerFlag == QLatin1String("qtxs")        ? QStringLiteral("Q_Spxf4")
              : CallerFlag == QLatin1String("qtxs_add2") ? QStringLiteral("Q_Tempspxf")
                                                         : QString();
    const Row row = m_query.isEmpty() ? Row() : F_DataModule->query(m_query)->current();
    m_rowId = row.integer(QStringLiteral("id"));
    // The stock is looked up for this warehouse at opening, as the opener passes only the goods
    // code.
    showGoods(SeleSn, GetStockQty(MainDb(), FormFlag, SeleSn));
    tgsj->setText(money(row.num(QStringLiteral("ts_dj"))));
    tsl->setText(quantity(row.num(QStringLiteral("ts_sl"))));
    tdzl->setText(shortest(row.num(QStringLiteral("ts_dzl"))));
    lzhj->setText(shortest(row.num(QStringLiteral("ts_zhdj"))));
    tzje->setText(money(row.num(QStringLiteral("ts_zje"))));
    // Replaces the stored discounted price and total with freshly calculated ones. The stored
    // figures remain only if price, rate or quantity is zero.
    recalc();
    tsl->setFocus();
    tsl->selectAll();
}

// Returns true only when the line was updated. The entries are checked first, then the operator is
// asked about a price at or below the purchase price and about short stock; a "no" keeps the
// dialog open.
bool TF_Qtxs_Modi::btnOKClick()
{
    if (rate() <= 0) {
        Messages::info(QStringLiteral("打折率错误，重新输入！"));
        return false;
    }
    if (!FitsNumericColumn(price()) || !FitsNumericColumn(qty()) || !FitsNumericColumn(amount())) {
        Messages::info(QStringLiteral("输入的数值不正确，请重新输入！"));
        return false;
    }
    if (counter::discountedPrice(price(), rate()) <= purchasePrice()
        && !Messages::ask(QStringLiteral("打折后售价小于进价，继续销售吗?")))
        return false;
    if (stockShort() && !Messages::ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
        return false;
    // Without a known query or line id there is no row to write to, so the dialog closes as
    // cancelled.
    if (m_query.isEmpty() || m_rowId == 0) {
        reject();
        return false;
    }
    // The cost is looked up again when saving, so the line carries the figure valid at this
    // moment.
    const double cost = GetCostPrice(MainDb(), goodsSn(), FormFlag);
    counter::updateLine(
        MainDb(), m_rowId,
        {.goodsSn = goodsSn(), .price = price(), .rate = rate(), .qty = qty(), .amount = amount(), .cost = cost});
    // Refreshes the query the line was taken from, so the grid that opened this dialog shows the
    // new figures.
    F_DataModule->query(m_query)->refresh();
    accept();
    return true;
}

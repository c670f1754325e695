// The purchase line editor.
#include "purchasing/TF_Cgjh_Sele.h"

#include "common/SystemParams.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace purchasing;

// Edits one purchase line by letting LineEditorModel do the arithmetic while the fields only feed
// and show it. Each keystroke in a value field goes to the matching model call, and showValues
// then writes the results back to the other fields. loadLine must fill the model before typing
// starts, and confirmLine takes the finished line from the model, not from the fields.
TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(采购进货)"), parent)
{
    // The quantity ignores the minus key.
    auto *noMinus = new QDoubleValidator(0, 1e12, 8, tsl);
    // Standard notation refuses exponents such as 1e5, which the validator would otherwise accept.
    // A zero can still be typed and is left to confirmLine.
    noMinus->setNotation(QDoubleValidator::StandardNotation);
    tsl->setValidator(noMinus);
    connect(tsl, &QLineEdit::textEdited, this, [this] {
        m_model.setQuantity(value(tsl));
        showValues(tsl);
    });
    connect(tgpjjj, &QLineEdit::textEdited, this, [this] {
        m_model.setNetPrice(value(tgpjjj));
        showValues(tgpjjj);
    });
    connect(ttax, &QLineEdit::textEdited, this, [this] {
        m_model.setTaxRate(value(ttax));
        showValues(ttax);
    });
    connect(ttaxdj, &QLineEdit::textEdited, this, [this] {
        m_model.typeTaxPrice(value(ttaxdj));
        showValues(ttaxdj);
    });
    connect(tdzl, &QLineEdit::textEdited, this, [this] {
        m_model.setDiscount(value(tdzl));
        showValues(tdzl);
    });
    connect(tzje, &QLineEdit::textEdited, this, [this] {
        m_model.typeTotal(value(tzje));
        showValues(tzje);
    });
}

void TF_Cgjh_Sele::showValues(QLineEdit *typing)
{
    const int A = AmountDecimals;
    // The field being typed in is skipped, otherwise a half-typed "1." would be reformatted under
    // the cursor. setText does not emit textEdited, so these writes do not run the handlers again.
    auto put = [typing](QLineEdit *e, const QString &t) {
        if (e != typing)
            e->setText(t);
    };
    put(tsl, QString::number(m_model.quantity(), 'f', QtyDecimals));
    put(tgpjjj, QString::number(m_model.netPrice(), 'f', A));
    put(ttax, QString::number(m_model.taxRate(), 'f', 4));
    put(ttaxdj, QString::number(m_model.taxPrice(), 'f', A));
    put(tdzl, QString::number(m_model.discount(), 'f', 4));
    put(tzje, QString::number(m_model.total(), 'f', A));
}

// Sends the shown quantity through the model again and then rewrites all six fields, as none is
// being typed in.
void TF_Cgjh_Sele::setZje()
{
    m_model.setQuantity(value(tsl));
    showValues();
}

void TF_Cgjh_Sele::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    // The model is rebuilt for each line so that it works with the settings in force now.
    m_model = LineEditorModel(currentReceiptSettings(), IsTrue(DiscountOn));
    if (fresh) {
        // A new line proposes the goods' price by cs_cgdj and keeps the quantity last shown.
        const Row &g = goods();
        double price = g.num(QStringLiteral("g_pjjj"));
        if (PurchasePriceSource == QLatin1String("1"))
            price = g.num(QStringLiteral("g_scjj"));
        else if (PurchasePriceSource == QLatin1String("2"))
            price = g.num(QStringLiteral("g_jj"));
        // The field is read before showValues overwrites it: a shown 5 is proposed again, while 0
        // becomes 1.
        const double sl = value(tsl) > 0 ? value(tsl) : 1;
        // A new line starts with no gross price given and a discount of 1.
        m_model.load(sl, price, DefaultTaxRate.toDouble(), 0, 1);
    } else {
        m_model.load(v.sl, v.dj, v.tax, v.taxdj, v.dzl);
    }
    showValues();
}

std::optional<DocumentLine> TF_Cgjh_Sele::confirmLine()
{
    // An empty result means the model refused the line; the operator is told why and the empty
    // result is passed on.
    auto line = m_model.confirm();
    if (!line)
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
    return line;
}

void TF_Cgjh_Sele::takeQuote(const Row &row)
{
    m_model.takeQuote(row.num(QStringLiteral("gb_bj")));
    showValues();
}

// The tax and discount fields also require the cost right, so switching their parameters on does
// not reveal them without it.
void TF_Cgjh_Sele::activateMember()
{
    // Without the cost right the editor shows no cost at all.
    const bool cost = RightSeeCost;
    setFieldShown(gscjj, cost);
    setFieldShown(tgpjjj, cost);
    setFieldShown(tzje, cost);
    cxPage->setVisible(cost);
    const bool tax = IsTrue(TaxOn) && cost;
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    const bool discount = IsTrue(DiscountOn) && cost;
    setFieldShown(tdzl, discount);
    labDiscountHint->setVisible(discount);
}

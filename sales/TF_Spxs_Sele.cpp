// The line editor of sales slips.
#include "sales/TF_Spxs_Sele.h"

#include "common/Ledger.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "sales/SaleHistory.h"
#include "sales/SalesSlip.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace sales;

namespace {

// A field with its caption in one box, so that both show and hide together.
QWidget *captioned(const QString &caption, QWidget *field)
{
    // Adding the field to the box's layout makes the box its parent. activateMember relies on this
    // when it shows or hides a field through parentWidget().
    auto *box = new QWidget;
    auto *lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(caption));
    lay->addWidget(field, 1);
    return box;
}

QString shown(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

TF_Spxs_Sele::TF_Spxs_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(商品销售)"), parent)
{
    // An alias, not a second field: whatever is done to tgsj is done to the frame's price box.
    tgsj = tgpjjj;
    setFieldCaption(tgsj, QStringLiteral("参考售价："));
    tlsj = new QLineEdit;
    tlsj->setReadOnly(true);
    tcbj = new QLineEdit;
    numberFields << tcbj;
    lzhj = new QLabel;
    fields->addWidget(captioned(QStringLiteral("折后单价："), lzhj), 4, 0, 1, 2);
    fields->addWidget(captioned(QStringLiteral("零售价："), tlsj), 4, 2, 1, 2);
    fields->addWidget(captioned(QStringLiteral("成本价："), tcbj), 5, 0, 1, 2);
    cxPage->setTabText(0, QStringLiteral("客户消费该商品记录"));
    // Without this filter eventFilter would not see the focus arrive, and the discount hint would
    // stay hidden.
    tdzl->installEventFilter(this);

    // Ties a field to the model rule for it. textEdited is sent for typing only, so the setText
    // calls in showValues do not start the rules again. Typing 0.85 as a discount does nothing at
    // 0, applies 0.8 and then 0.85.
    auto follow = [this](QLineEdit *e, void (SaleLineEditor::*rule)(double)) {
        connect(e, &QLineEdit::textEdited, this, [this, e, rule] {
            if (!m_model)
                return;
            // A discount is applied once it is not 0 (while it is being typed).
            if (e == tdzl && value(e) == 0)
                return;
            ((*m_model).*rule)(value(e));
            // The field being typed is left out: writing 0.8000 over a typed 0.8 would move the
            // cursor and spoil the next digit.
            showValues(e);
        });
    };
    follow(tgsj, &SaleLineEditor::setPrice);
    follow(tdzl, &SaleLineEditor::setDiscount);
    follow(ttax, &SaleLineEditor::setTaxRate);
    follow(ttaxdj, &SaleLineEditor::typeTaxPrice);
    follow(tsl, &SaleLineEditor::setQuantity);
    follow(tzje, &SaleLineEditor::typeTotal);
}

// Setting and right are both needed. The same test decides whether the cost is shown, kept from
// the stored row and read back on confirming, so the three must go on sharing it.
bool TF_Spxs_Sele::costShown() const { return IsTrue(AllowEditSaleCost) && RightEditSaleCost; }

void TF_Spxs_Sele::showValues(QLineEdit *typing)
{
    const SaleLine &l = m_model->line();
    const int A = AmountDecimals;
    const QVector<QPair<QLineEdit *, QString>> values{
        {tsl, shown(l.sl, QtyDecimals)}, {tgsj, shown(l.dj, A)},  {ttax, shown(l.tax, 4)}, {ttaxdj, shown(l.taxdj, A)},
        {tdzl, shown(l.dzl, 4)},         {tzje, shown(l.zje, A)}, {tlsj, shown(l.lsj, A)}, {tcbj, shown(l.cbj, A)}};
    for (const auto &[edit, text] : values)
        if (edit != typing)
            edit->setText(text);
    // The discounted price is no field of the line; the model works it out, so it is asked for
    // after each change.
    lzhj->setText(shown(m_model->discountedPrice(), A));
}

// Each line gets a new model, so nothing typed for the previous goods remains. A fresh line is
// priced by proposal; an existing one is read back from its own table.
void TF_Spxs_Sele::loadLine(const DocumentLine &, const QString &, bool fresh)
{
    auto &db = MainDb();
    const auto s = currentSlipSettings();
    m_model = std::make_unique<SaleLineEditor>(s, IsTrue(DiscountOn));
    const Row &g = goods();
    const QString code = target().goods;
    // The first ten characters are the day of a yyyy-MM-dd date, so a time after it does not reach
    // the cost lookup.
    const double costNow = GetCostPriceAt(db, code, context().warehouseSn, context().date.left(10));
    SaleLine l;
    // These starting values from the goods remain in use when an existing line is not found in its
    // table.
    l.dj = g.num(QStringLiteral("g_sj"));
    l.lsj = g.num(QStringLiteral("g_lsj"));
    l.cbj = costNow;
    if (fresh) {
        // The document's own customer prices the goods, also on a pending slip.
        const SlipCustomer customer = customerBySn(db, context().partnerSn);
        const Proposal p = proposalFor(db, customer.sn, customer.discount, code, context().warehouseSn, context().date);
        // The proposal sets price, discount and retail price but no cost, which stays the current
        // one set above.
        l.dj = p.price;
        l.dzl = p.discount;
        l.tax = s.taxRate;
        l.lsj = p.retail;
        tnote->clear();
    } else {
        // Basket rows and slip lines live in two tables with their own ids, so the destination
        // must pick both the table and the reader; the same id can mean different lines.
        const bool basket = target().where == LineDestination::Scratch;
        const auto row = db.one(basket ? QStringLiteral("select * from jxc_tempspxf where id = ?")
                                       : QStringLiteral("select * from jxc_lsxssp where id = ?"),
                                {target().id});
        if (row) {
            l = basket ? readBasketRow(*row) : readLine(*row);
            // A cost the operator may not change is taken afresh at the document's date.
            if (!costShown())
                l.cbj = costNow;
        }
    }
    m_model->load(l);
    showValues();
}

void TF_Spxs_Sele::loadHistory()
{
    // Tab 1 is opened when the loader returns true, otherwise the customer's own records on tab 0.
    cxPage->setCurrentIndex(loadSaleHistory(*this, target().goods, context().partnerSn) ? 1 : 0);
}

void TF_Spxs_Sele::activateMember()
{
    const bool price = RightSeeSalePrice;
    const bool editPrice = IsTrue(AllowEditSalePrice);
    const bool discount = IsTrue(DiscountOn) && price;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("xs"));
    setFieldShown(gscjj, false);
    tlsj->parentWidget()->setVisible(IsTrue(RetailPriceOn));
    setFieldShown(tgsj, price);
    // Without the right to change prices the price stays visible but locked, whereas the total
    // disappears, as it could otherwise be typed.
    tgsj->setEnabled(editPrice);
    ttaxdj->setEnabled(editPrice);
    setFieldShown(tzje, price && editPrice);
    setFieldShown(ttax, tax);
    setFieldShown(ttaxdj, tax);
    setFieldShown(tdzl, discount);
    lzhj->parentWidget()->setVisible(discount);
    tcbj->parentWidget()->setVisible(costShown());
    labDiscountHint->hide();
}

bool TF_Spxs_Sele::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tdzl && event->type() == QEvent::FocusIn)
        labDiscountHint->show();
    // The event is passed on, so the field still gets its normal focus handling. The hint is
    // hidden again by activateMember.
    return LineEditor::eventFilter(watched, event);
}

std::optional<DocumentLine> TF_Spxs_Sele::confirmLine()
{
    if (!m_model)
        return std::nullopt;
    // The cost has no rule that follows its typing, so it goes into the model here, before
    // checkCost looks at it.
    if (costShown())
        m_model->setCost(value(tcbj));
    using V = SaleLineEditor::Verdict;
    // All four checks are worked out before the first message appears; the loop then reports them
    // in this order and stops at the first refusal or No.
    const SaleLineEditor::Check checks[] = {m_model->checkInput(), m_model->checkStock(gkc->text().toDouble()),
                                            m_model->checkPurchasePrice(goods().num(QStringLiteral("g_jj"))),
                                            m_model->checkCost()};
    for (const auto &c : checks) {
        if (c.verdict == V::Refuse) {
            Messages::info(c.message);
            return std::nullopt;
        }
        // A question answered Yes lets the next check come.
        if (c.verdict == V::Ask && !Messages::ask(c.message))
            return std::nullopt;
    }
    // The confirmed line is kept because the DocumentLine returned below has no place for retail
    // price and cost.
    m_confirmed = m_model->confirm();
    const SaleLine &l = m_confirmed;
    return DocumentLine{l.dj, l.sl, l.je, l.tax, l.taxdj, l.taxje, l.zje, l.cksl, l.dzl};
}

void TF_Spxs_Sele::writeLine(Database &db, const QString &number, const DocumentLine &)
{
    // Writes the line kept by confirmLine and not the argument, so confirmLine must have succeeded
    // for this very line first.
    saveEditorLine(db, target().where, target().id, number, target().goods, m_confirmed, tnote->text(),
                   currentSlipSettings());
}

void TF_Spxs_Sele::takeHistory(const Row &row)
{
    // A past sale brings price and quantity, a quote in takeQuote only a price. Both need the
    // model made by loadLine.
    m_model->takeHistory(row.num(QStringLiteral("ls_dj")), row.num(QStringLiteral("ls_sl")));
    showValues();
}

void TF_Spxs_Sele::takeQuote(const Row &row)
{
    m_model->takeQuote(row.num(QStringLiteral("kb_bj")));
    showValues();
}

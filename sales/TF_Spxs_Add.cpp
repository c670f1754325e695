// The goods picker of sales slips.
#include "sales/TF_Spxs_Add.h"

#include "common/DocumentKind.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DocumentGrid.h"
#include "platform/Messages.h"
#include "sales/TF_Spxs_Sele.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace sales;

namespace {

// The two answers of one add action, one character each: the duplicate question, then the
// stock question; ' ' not asked yet, '1' refused (skip silently), '2' accepted (ask no more).
QChar &answer(QString &answers, int which)
{
    // Only a string that is still too short is replaced by two blanks. The second call in AddGoods
    // therefore keeps the first answer, and the reference already taken to it stays good.
    if (answers.size() < 2)
        answers = QStringLiteral("  ");
    return answers[which];
}
constexpr int Duplicate = 0, Stock = 1;

} // namespace

TF_Spxs_Add::TF_Spxs_Add(QWidget *parent) : GoodsPicker(QStringLiteral("增加商品(商品销售)"), parent)
{
    tsl = new QLineEdit(QStringLiteral("1"));
    chkCk = new QCheckBox(QStringLiteral("显示当前仓库的商品"));
    chkKh = new QCheckBox(QStringLiteral("显示当前客户的商品"));
    options->addWidget(new QLabel(QStringLiteral("默认添加数量：")));
    options->addWidget(tsl);
    options->addWidget(chkCk);
    options->addWidget(chkKh);
    // clicked comes from the operator only, so the setChecked in activateMember does not reload
    // the list.
    for (QCheckBox *c : {chkCk, chkKh})
        connect(c, &QCheckBox::clicked, this, [this] { cxPageChange(); });
    m_editor = new TF_Spxs_Sele(this);
}

QVector<QueryModel::Column> TF_Spxs_Add::goodsColumns() const
{
    // The kc_sl of this list is also the figure AddGoods tests the quantity against, so the
    // column's field must stay in the query.
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{
               {QStringLiteral("g_sj"), QStringLiteral("预设售价"), AmountDecimals, RightSeeSalePrice},
               {QStringLiteral("kc_sl"), QStringLiteral("库存数"), QtyDecimals}};
}

QVector<QueryModel::Column> TF_Spxs_Add::pickedColumns() const
{
    // Sale prices only with the right to see them; discount and discounted price by the discount function.
    const bool price = RightSeeSalePrice;
    const bool discount = price && IsTrue(DiscountOn);
    return goodsIdentityColumns()
           + QVector<QueryModel::Column>{
               {QStringLiteral("ts_dj"), QStringLiteral("单价"), AmountDecimals, price},
               {QStringLiteral("ts_sl"), QStringLiteral("数量"), QtyDecimals},
               {QStringLiteral("ts_taxdj"), QStringLiteral("含税单价"), AmountDecimals, IsTrue(TaxOn)},
               {QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 4, discount},
               {QStringLiteral("g_sj"), QStringLiteral("折后价"), AmountDecimals, discount},
               {QStringLiteral("ts_zje"), QStringLiteral("总金额"), AmountDecimals, price}};
}

QVector<QPair<QString, QString>> TF_Spxs_Add::pickedEditable() const
{
    // Quantity and discount rate are listed whatever the settings; whether the rate can be seen at
    // all is decided in pickedColumns.
    QVector<QPair<QString, QString>> e{{QStringLiteral("ts_sl"), QStringLiteral("sl")},
                                       {QStringLiteral("ts_dzl"), QStringLiteral("dzl")}};
    // Prices take the keyboard only when sale prices may be changed.
    if (IsTrue(AllowEditSalePrice))
        e << qMakePair(QStringLiteral("ts_dj"), QStringLiteral("dj"))
          << qMakePair(QStringLiteral("ts_taxdj"), QStringLiteral("taxdj"));
    return e;
}

void TF_Spxs_Add::activateMember()
{
    // The warehouse choice is offered only where goods out of stock may be sold at all.
    chkCk->setVisible(IsTrue(AllowNegativeStock));
    // The customer filter and the quantity start afresh on each activation, while the warehouse
    // tick is kept. A tick left on a hidden box does no harm, since goodsListSql looks at the
    // setting first.
    chkKh->setChecked(false);
    tsl->setText(QStringLiteral("1"));
}

QString TF_Spxs_Add::goodsListSql(Params &params, const QString *category)
{
    PickerList l;
    l.warehouse = m_context.warehouseSn;
    l.customer = m_context.partnerSn;
    l.customersGoods = chkKh->isChecked();
    l.negativeAllowed = IsTrue(AllowNegativeStock);
    // Ticked with negative stock allowed gives true; ticked with it forbidden gives false, and the
    // list then rests on negativeAllowed alone.
    l.warehouseOnly = l.negativeAllowed && chkCk->isChecked();
    // A null category leaves the list's own default in place, which is not the same as passing an
    // empty text.
    if (category)
        l.category = *category;
    return pickerGoodsSql(l, params);
}

bool TF_Spxs_Add::checkBulk(int count) { return bulkAllowed(count, tsl->text().toDouble()); }

bool TF_Spxs_Add::mayPickOne(const Row &goods)
{
    // One goods at a time: only the operator's own lines of the slip being keyed count.
    return !alreadyPicked(MainDb(), goods.text(QStringLiteral("g_sn")), m_context.number, !m_context.pending,
                          currentSlipSettings())
           || Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？"));
}

// The tests run in the order duplicate, stock, price, and the row is written last, so a refusal
// leaves nothing behind. The caller passes the same answers string for all goods of one action.
// With five goods of which two are repeats, a No at the first repeat skips the second one
// silently, and the other three still go on to the stock test.
void TF_Spxs_Add::AddGoods(const Row &goods, QString &answers)
{
    auto &db = MainDb();
    const auto s = currentSlipSettings();
    const QString code = goods.text(QStringLiteral("g_sn"));
    QChar &repeat = answer(answers, Duplicate);
    // Once repeats are accepted the lookup itself is skipped too, because the answer is tested
    // first.
    if (repeat != QLatin1Char('2') && alreadyPicked(db, code, m_context.number, false, s)) {
        if (repeat == QLatin1Char('1'))
            return;
        repeat = Messages::ask(QStringLiteral("该商品已添加，需要重复添加吗？")) ? QLatin1Char('2') : QLatin1Char('1');
        if (repeat == QLatin1Char('1'))
            return;
    }
    double q = tsl->text().toDouble();
    // An empty box, text that is no number, 0 and -3 all count as 1, so no row is added without a
    // quantity.
    if (q <= 0)
        q = 1;
    QChar &shortStock = answer(answers, Stock);
    // Stock 3 against quantity 5 is short, stock 5 against 5 is enough. The quantity of one row is
    // compared, without adding rows picked before.
    if (goods.num(QStringLiteral("kc_sl")) < q && shortStock != QLatin1Char('2')) {
        if (shortStock == QLatin1Char('1'))
            return;
        // Where negative stock is forbidden there is nothing to ask: the message appears once, and
        // the '1' stored here drops later short goods of the same action without repeating it.
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("库存数量小于销售数量，不能销售！"));
            shortStock = QLatin1Char('1');
            return;
        }
        shortStock = Messages::ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"))
                         ? QLatin1Char('2')
                         : QLatin1Char('1');
        if (shortStock == QLatin1Char('1'))
            return;
    }
    // The document's own customer prices its goods, also on a pending slip.
    const SlipCustomer customer = customerBySn(db, m_context.partnerSn);
    // The proposal depends on customer, goods, warehouse and document date, so it is made for each
    // goods separately and only after both tests are passed.
    const Proposal p = proposalFor(db, customer.sn, customer.discount, code, m_context.warehouseSn, m_context.date);
    insertBasketRow(db, code, basketRow(p, q, s), s.operatorName);
}

void TF_Spxs_Add::editPickedCell(qint64 rowId, const QString &key, const QString &text)
{
    editBasketCell(MainDb(), rowId, key, text, currentSlipSettings());
}

void TF_Spxs_Add::copyPicked(Database &db, const QString &number) { copyBasket(db, number, currentSlipSettings()); }

LineEditor *TF_Spxs_Add::lineEditor() { return m_editor; }

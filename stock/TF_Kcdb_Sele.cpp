// The transfer line editor.
#include "stock/TF_Kcdb_Sele.h"

#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "platform/Messages.h"
#include "stock/Transfer.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// Edits the quantity and prices of one transfer line. loadLine fills the fields, activateMember
// decides which of the two prices is seen, and confirmLine checks the quantity against the stock
// and builds the line. Both prices are loaded and returned whichever is shown, because the total
// may rest on either.
TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget *parent) : LineEditor(QStringLiteral("商品信息(库存调拨)"), parent)
{
    setFieldCaption(tgpjjj, QStringLiteral("单价："));
    tsj = new QLineEdit;
    tsj->setReadOnly(true);
    labSj = new QLabel(QStringLiteral("售价："));
    fields->addWidget(labSj, 4, 2);
    fields->addWidget(tsj, 4, 3);
    numberFields << tsj;
    // A minus sign is stopped while typing and standard notation keeps out exponents such as 1e5.
    // Zero still passes, so confirmLine tests for it.
    auto *noMinus = new QDoubleValidator(0, 1e12, 8, tsl);
    noMinus->setNotation(QDoubleValidator::StandardNotation);
    tsl->setValidator(noMinus);
    // A transfer line is quantity and price only.
    for (QWidget *w : std::initializer_list<QWidget *>{ttax, ttaxdj, tdzl, tzje, tnote, gscjj})
        setFieldShown(w, false);
    labDiscountHint->hide();
    cxPage->hide();
}

void TF_Kcdb_Sele::loadLine(const DocumentLine &v, const QString &, bool fresh)
{
    const int A = AmountDecimals;
    const Row &g = goods();
    double qty = 1, cost = g.num(QStringLiteral("g_jj")), salePrice = g.num(QStringLiteral("g_sj"));
    if (fresh) {
        const auto s = stock::currentTransferSettings();
        // Replaces the cost of the goods row with the one worked out for this warehouse, date and
        // settings; the quantity stays at 1.
        cost = stock::transferCost(MainDb(), target().goods, LineWarehouseSn, context().date, s);
    } else {
        qty = v.sl;
        cost = v.dj;
        // A picked row keeps the sale price in its discount column, a line in its own.
        const bool picked = target().where == LineDestination::Scratch;
        salePrice = picked ? v.dzl : v.sj;
    }
    tsl->setText(QString::number(qty, 'f', QtyDecimals));
    tgpjjj->setText(QString::number(cost, 'f', A));
    tsj->setText(QString::number(salePrice, 'f', A));
}

void TF_Kcdb_Sele::activateMember()
{
    const bool salePrice = TransferPriceSource == QLatin1String("1");
    // Hiding the cost does not clear it: confirmLine still reads the field.
    setFieldShown(tgpjjj, !salePrice && RightSeeCost);
    tsj->setVisible(salePrice);
    labSj->setVisible(salePrice);
    tsl->selectAll();
}

std::optional<DocumentLine> TF_Kcdb_Sele::confirmLine()
{
    const auto s = stock::currentTransferSettings();
    const double qty = value(tsl);
    if (qty <= 0) {
        Messages::info(QStringLiteral("数量不能为0或负数，重新输入！"));
        return std::nullopt;
    }
    // A quantity equal to the stock passes: with 5 in stock, 5 goes through, while 6 is refused
    // or, where negative stock is allowed, put to the operator.
    if (qty > gkc->text().toDouble()) {
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
            return std::nullopt;
        }
        if (!Messages::ask(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?")))
            return std::nullopt;
    }
    DocumentLine line;
    line.sl = qty;
    line.dj = R(value(tgpjjj), AmountDecimals);
    line.sj = R(value(tsj), AmountDecimals);
    // A picked row keeps the sale price as typed in its discount column.
    line.dzl = value(tsj);
    // Multiplies the rounded unit price, not the typed one. Quantity 3 at cost 10 and sale price
    // 15 gives 45 with basis "1" and 30 with another.
    line.zje = R(qty * (s.priceBasis == QLatin1String("1") ? line.sj : line.dj), s.totalDecimals);
    return line;
}

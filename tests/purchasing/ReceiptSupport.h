// Goods receipt fixtures: the receipt fixture with goods receipt on, audited purchases whose
// goods are still to arrive, and goods receipts keyed against their lines.
#pragma once
#include "PurchaseSupport.h"

#include "common/DocumentData.h"
#include "purchasing/GoodsReceipt.h"

// Builds the database state that goods receipt tests start from, on top of the base purchase
// fixture. purchase() stores and audits a purchase, and pendingReceipt() then keys a quantity
// against its first line and saves the receipt unaudited. The purchase number links the helpers:
// it finds the line to receive against and later reads the line and header values back. SetUp
// assigns its switches after the base setup, so these values are the ones that hold.
class GoodsReceiptTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        GoodsReceiptOn = QStringLiteral("1");
        AuditOnSave = QStringLiteral("0");
        QtyDecimals = 2;
    }

    // An audited purchase of the seeded supplier into warehouse 100001, nothing received yet.
    QString purchase(const QString &goods, double qty, double price, double dzl = 1, double taxdj = 0)
    {
        const QString n = newNumber();
        purchasing::LineValues v;
        v.dj = price;
        // A tax price of zero or less means an untaxed line at the plain price with rate 0. With
        // price 10 and taxdj 11.3 the rate is (11.3 / 10 - 1) * 100 = 13, so a taxed line needs a
        // price other than zero.
        v.taxdj = taxdj > 0 ? taxdj : price;
        v.tax = taxdj > 0 ? (taxdj / price - 1) * 100 : 0;
        v.sl = qty;
        v.dzl = dzl;
        v.je = qty * price * dzl;
        v.zje = qty * v.taxdj * dzl;
        v.taxje = v.zje - v.je;
        v.rksl = 0;
        purchasing::insertLine(db(), n, goods, v, settings());
        purchasing::saveReceipt(db(), header(n, v.zje), settings());
        EXPECT_TRUE(purchasing::auditReceipt(db(), n, settings()).ok);
        return n;
    }
    qint64 purchaseLine(const QString &purchaseNo)
    {
        // The row is dereferenced directly, so the purchase must already have a line.
        return db()
            .one(QStringLiteral("select id2 from jxc_jhsp where j_sn = ? order by id limit 1"), {purchaseNo})
            ->integer("id2");
    }
    QString receiptNumber() { return documents::numberOverHeaders(db(), GoodsReceiptKind(), today()); }
    // A pending receipt of `qty` against the purchase's first line.
    QString pendingReceipt(const QString &purchaseNo, double qty)
    {
        const QString n = receiptNumber();
        const auto line =
            db().one(QStringLiteral("select g_sn, id2 from jxc_jhsp where j_sn = ? order by id limit 1"), {purchaseNo});
        // The purchase number and the line's id2 tie the receipt line to the purchase line it
        // draws on.
        outstanding::insertLine(db(), purchasing::PurchaseOutstanding(), n, line->text("g_sn"), qty, purchaseNo,
                                line->integer("id2"), today(), CurAdminName);
        purchasing::saveGoodsReceipt(db(), receiptHeader(n), false);
        return n;
    }
    purchasing::GoodsReceiptHeader receiptHeader(const QString &number)
    {
        purchasing::GoodsReceiptHeader h;
        h.billNo = number;
        h.warehouseSn = QStringLiteral("100001");
        h.supplierSn = QStringLiteral("100001");
        h.handlerSn = QStringLiteral("100001");
        h.date = today();
        return h;
    }
    double lineValue(const QString &purchaseNo, const char *column)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text.
        return db().number(QStringLiteral("select ") + QString::fromLatin1(column)
                               + QStringLiteral(" from jxc_jhsp where j_sn = ? order by id limit 1"),
                           {purchaseNo});
    }
    double returnValue(const QString &number, const char *column)
    {
        return db().number(QStringLiteral("select ") + QString::fromLatin1(column)
                               + QStringLiteral(" from jxc_thd where gl_djh = ?"),
                           {number});
    }
    int complete(const QString &purchaseNo)
    {
        return int(db().number(QStringLiteral("select j_crk from jxc_jhd where j_sn = ?"), {purchaseNo}));
    }
};

// Purchase return fixtures: the receipt fixture with stock brought in by audited receipts,
// return lines keyed under a number and the header as the window keys it.
#pragma once
#include "PurchaseSupport.h"

#include "purchasing/PurchaseReturn.h"

class ReturnTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        AllowNegativeStock = QStringLiteral("0");
        ReturnOnlySupplierGoods = QStringLiteral("0");
    }

    // Stock into the warehouse by an audited receipt of the seeded supplier.
    void receive(const QString &goods, double qty, double price, const QString &warehouse = QStringLiteral("100001"))
    {
        const QString n = newNumber();
        key(n, goods, qty, price);
        auto h = header(n, qty * price);
        h.warehouseSn = warehouse;
        purchasing::saveReceipt(db(), h, settings());
        EXPECT_TRUE(purchasing::auditReceipt(db(), n, settings()).ok);
    }

    purchasing::ReturnSettings returnSettings() const { return purchasing::currentReturnSettings(); }
    QString returnNumber() { return documents::numberOverHeaders(db(), PurchaseReturnKind(), today()); }

    // A return line keyed under the number: quantity q at price p, no tax, no discount.
    qint64 keyReturn(const QString &number, const QString &goods, double q, double p)
    {
        return documents::insertLine(db(), PurchaseReturnKind(), number, goods,
                                     purchasing::returnLine(p, q, 0, p, 1, settings()), CurAdminName);
    }

    purchasing::ReturnHeader returnHeader(const QString &number, double refund)
    {
        purchasing::ReturnHeader h;
        h.billNo = number;
        h.supplierSn = QStringLiteral("100001");
        h.supplierText = QStringLiteral("普通供货商");
        h.warehouseSn = QStringLiteral("100001");
        h.handlerSn = QStringLiteral("100001");
        h.date = today();
        h.refund = refund;
        h.account = QStringLiteral("现金");
        return h;
    }

    // A pending return of `q` pieces of the goods at `p`, saved as the window saves it.
    QString pendingReturn(const QString &goods, double q, double p, double refund)
    {
        const QString n = returnNumber();
        keyReturn(n, goods, q, p);
        return purchasing::saveReturn(db(), returnHeader(n, refund), returnSettings()).billNo;
    }

    double header(const QString &number, const char *column)
    {
        return db().number(QStringLiteral("select ") + QString::fromLatin1(column)
                               + QStringLiteral(" from jxc_thd where gl_djh = ?"),
                           {number});
    }
    using PurchaseTest::header;
};

// Customer return fixtures: the sales fixture with an audited sale to the member, return
// lines keyed under a number and the header as the window keys it.
#pragma once
#include "SalesFixture.h"

#include "sales/SalesReturn.h"

class ReturnTest : public SalesTest {
protected:
    // An audited sale of q pencils at 10 (cost 6) to 张三, paid in full.
    QString sold(double q = 6, double received = -1)
    {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), q, 10, 6);
        const QString saved = sales::saveSlip(db(), header(n, received < 0 ? q * 10 : received, 1), settings()).number;
        EXPECT_TRUE(sales::auditSlip(db(), saved, settings()).ok());
        return saved;
    }

    QString returnNumber() { return documents::numberOverHeaders(db(), SalesReturnKind(), today()); }

    // A return line: q pieces at p, no tax or discount, cost c.
    qint64 keyReturn(const QString &number, const QString &goods, double q, double p, double c = 6)
    {
        return sales::insertReturnLine(db(), number, goods, sales::returnEditorLine(p, q, 0, p, 1, 0, c, settings()),
                                       CurAdminName);
    }

    sales::ReturnHeader returnHeader(const QString &number, double paid)
    {
        sales::ReturnHeader h;
        h.number = number;
        h.customerSn = QStringLiteral("200001");
        h.customerText = QStringLiteral("张三");
        h.warehouseSn = QStringLiteral("100001");
        h.handlerSn = QStringLiteral("100001");
        h.date = today();
        h.paid = paid;
        h.account = QStringLiteral("现金");
        return h;
    }

    // A pending return of q pencils at 10, paid back `paid`.
    QString pendingReturn(double q, double paid, const QString &source = {})
    {
        const QString n = returnNumber();
        keyReturn(n, QStringLiteral("10000001"), q, 10);
        auto h = returnHeader(n, paid);
        h.sourceSale = source;
        return sales::saveReturn(db(), h, settings()).number;
    }

    double head(const QString &number, const char *column)
    {
        return value(QStringLiteral("select ") + QLatin1String(column)
                         + QStringLiteral(" from jxc_xsthd where gl_djh = ?"),
                     {number});
    }
    double saleMark(const QString &sale)
    {
        return value(QStringLiteral("select coalesce(ls_th, 0) from jxc_lsxsd where gl_djh = ?"), {sale});
    }
};

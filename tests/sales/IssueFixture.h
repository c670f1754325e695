// Audited sales with goods to issue and saved issues of them, for the goods issue tests.
#pragma once
#include "SalesFixture.h"

#include "common/DocumentData.h"
#include "sales/GoodsIssue.h"

// Inline, so that several test files can include this header without defining the strings more
// than once.
inline const QString Pencil = QStringLiteral("10000001");
inline const QString Eraser = QStringLiteral("10000002");

// sell() has to run before pendingIssue() and saleComplete(), because both work on the sale whose
// number it leaves in m_sale. A second sell() redirects them to the newer sale.
class GoodsIssueTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Must be on before the first sale is audited, since it decides whether that audit leaves
        // physical stock for the issue to move.
        GoodsIssueOn = QStringLiteral("True");
    }

    // An audited sale of one line; its line's id2.
    qint64 sell(const QString &goods, const sales::SaleLine &l)
    {
        const QString n = newNumber();
        const qint64 id = sales::insertLine(db(), n, goods, l, QStringLiteral("admin"));
        // The line is inserted under n first, and the save then picks it up. Later steps use the
        // number the save returns, not n.
        const sales::SaveResult saved = sales::saveSlip(db(), header(n, 0, 1), settings());
        EXPECT_TRUE(sales::auditSlip(db(), saved.number, settings()).ok());
        m_sale = saved.number;
        return db().number(QStringLiteral("select id2 from jxc_lsxssp where id = ?"), {id});
    }
    qint64 sell(const QString &goods, double q, double price)
    {
        sales::SaleLine l;
        // No tax and no discount, so net and gross are equal: 10 pieces at 4 give 40 for both.
        l.dj = l.taxdj = price;
        l.sl = q;
        l.je = l.zje = q * price;
        return sell(goods, l);
    }

    // A saved, pending issue of q pieces of the sale line.
    QString pendingIssue(const QString &goods, qint64 id2, double q)
    {
        const QString n = documents::numberOverHeaders(db(), GoodsIssueKind(), today());
        outstanding::insertLine(db(), sales::SaleOutstanding(), n, goods, q, m_sale, id2, today(), CurAdminName);
        sales::GoodsIssueHeader h{n, QStringLiteral("100001"), QStringLiteral("100001"), today(), QString()};
        EXPECT_EQ(sales::saveGoodsIssue(db(), h, false), QString());
        return n;
    }

    double line(const char *column, qint64 id2)
    {
        // A placeholder can bind a value but not a column name, so the name is joined into the
        // text. Pass literals only.
        return value(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from jxc_lsxssp where id2 = ?"),
                     {id2});
    }
    int saleComplete() { return int(value(QStringLiteral("select ls_crk from jxc_lsxsd where gl_djh = ?"), {m_sale})); }

    QString m_sale;
};

// "取消盘点之后的全部单据": every document dated after the latest audited stocktake of any
// warehouse is un-posted by its own cancel routine, with no question asked, and one whose
// cancel right the operator lacks stays audited.
#include "PostSaleTest.h"

#include "common/DocumentKind.h"
#include "common/PostStock.h"
#include "common/Session.h"
#include "database/Database.h"
#include "stock/Stocktake.h"

namespace {

class UnpostAfterStocktake : public SalePostingTest {
protected:
    void SetUp() override
    {
        SalePostingTest::SetUp();
        CurRoleSn = QStringLiteral("100001");
        addWarehouse(QStringLiteral("W2"), QStringLiteral("二号库"));
        receive(QStringLiteral("CJ0001"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 20, 5}});
        // The latest audited stocktake is of the other warehouse; an older one is left aside.
        stocktake(QStringLiteral("PD0001"), QStringLiteral("2025-03-02"), 1);
        stocktake(QStringLiteral("PD0002"), QStringLiteral("2025-03-05"), 1);
        receive(QStringLiteral("CJ0002"), QStringLiteral("2025-03-06"), {{QStringLiteral("000002"), 10, 3}});
        sell(QStringLiteral("XS0001"), QStringLiteral("2025-03-07"), {{QStringLiteral("000001"), 2, 9}});
        stockDocument(TransferKind(), QStringLiteral("DB0001"), QStringLiteral("2025-03-08"),
                      {{"ck_out", QStringLiteral("100001")}, {"ck_in", QStringLiteral("W2")}},
                      {{"db_sl", 3}, {"db_dj", 5}, {"db_zje", 15}});
        stockDocument(LossKind(), QStringLiteral("BS0001"), QStringLiteral("2025-03-09"),
                      {{"ck_sn", QStringLiteral("100001")}}, {{"bs_sl", 1}, {"bs_dj", 5}, {"bs_zje", 5}});
    }
    void stocktake(const QString &number, const QString &date, int status)
    {
        db().insert(QStringLiteral("jxc_kcpd"),
                    {{"gl_djh", number}, {"ck_sn", QStringLiteral("W2")}, {"pd_rq", date}, {"pd_status", status}});
    }
    // A stock document of goods 000001 saved pending and audited through the posting engine.
    void stockDocument(const DocumentKind &k, const QString &number, const QString &date,
                       QVector<QPair<QString, QVariant>> head, QVector<QPair<QString, QVariant>> line)
    {
        head += {{"gl_djh", number}, {k.dateColumn, date}, {k.status(), 0}, {"u_sn", QStringLiteral("000003")}};
        db().insert(k.headerTable, head);
        line += {{"gl_djh", number}, {"g_sn", QStringLiteral("000001")}, {"a_name", QStringLiteral("admin")}};
        db().insert(k.lineTable, line);
        const StockAuditResult r = AuditStockDocument(db(), k, number);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    int status(const DocumentKind &k, const QString &number)
    {
        return int(db().number(QStringLiteral("select ") + k.status() + QStringLiteral(" from ") + k.headerTable
                                   + QStringLiteral(" where ") + k.number + QStringLiteral(" = ?"),
                               {number}));
    }
};

TEST_F(UnpostAfterStocktake, UnpostsEveryOtherDocumentButTheOnesItMayNotCancel)
{
    // Without the right to cancel losses (kcgl 14).
    db().exec(QStringLiteral("update jxc_role set kcgl = '1111111111111011111' where r_sn = '100001'"));
    const stock::LastStocktake last = stock::lastAuditedStocktake(db());
    EXPECT_EQ(last.billNo, QStringLiteral("PD0002"));
    clearMessages();
    const stock::UnpostCount count = stock::unpostAfter(db(), last.date);
    EXPECT_EQ(stock::unpostReport(count), QStringLiteral("取消审核完成，共4个单据，\r\n\r\n取消审核 3 个单据。"));
    // The refused one says why; nothing asks a question.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您没有取消审核商品报损单的权限！")});
    EXPECT_EQ(status(LossKind(), QStringLiteral("BS0001")), 1);
    EXPECT_EQ(status(PurchaseReceiptKind(), QStringLiteral("CJ0002")), 0);
    EXPECT_EQ(status(SalesSlipKind(), QStringLiteral("XS0001")), 0);
    EXPECT_EQ(status(TransferKind(), QStringLiteral("DB0001")), 0);
    // Before the stocktake nothing moves, and the stocktake itself stays audited.
    EXPECT_EQ(status(PurchaseReceiptKind(), QStringLiteral("CJ0001")), 1);
    EXPECT_EQ(status(StocktakeKind(), QStringLiteral("PD0002")), 1);
    EXPECT_TRUE(OptFlag.isEmpty());
}

} // namespace

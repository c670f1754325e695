// The connection to the server cut while an audit's transaction is open, as when the server
// stops or an administrator ends the session: nothing of the audit is kept, the operator is
// told in Chinese that the action did not complete, the program goes on, and its next action
// on the same connection makes it again and works.
#include "PostingFixture.h"

#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/Session.h"
#include "purchasing/PurchaseReceipt.h"

#include <QDate>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

class ConnectionCut : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        addGoods(QStringLiteral("G1"), 4);
        receive(QStringLiteral("QC1"), today(), {{QStringLiteral("G1"), 10, 4}});
    }
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    // A pending receipt of 5 G1 at 6, half paid in cash, saved as the window saves it.
    QString savePendingReceipt()
    {
        const auto s = purchasing::currentReceiptSettings();
        QString n = documents::numberOverHeaders(db(), PurchaseReceiptKind(), today());
        DocumentLine line;
        line.dj = line.taxdj = 6;
        line.sl = 5;
        line.je = line.zje = 30;
        documents::insertScratchRow(db(), QStringLiteral("G1"), line, CurAdminName);
        n = documents::ensureOwnNumber(db(), PurchaseReceiptKind(), n, today(), CurAdminName);
        purchasing::copyScratchRows(db(), n, s);
        purchasing::ReceiptHeader h;
        h.billNo = n;
        h.supplierSn = QStringLiteral("100001");
        h.supplierText = QStringLiteral("默认供货商");
        h.warehouseSn = QStringLiteral("100001");
        h.date = today();
        h.handlerSn = QStringLiteral("100001");
        h.paid = 15;
        h.settlement = 1;
        h.account = QStringLiteral("现金");
        return purchasing::saveReceipt(db(), h, s).billNo;
    }

    // What the audit writes, as one text to compare before and after.
    QString books(Database &on, const QString &billNo)
    {
        return joinedRows(on,
                          QStringLiteral("select (select j_status from jxc_jhd where j_sn = ?), "
                                         "(select count(*) from jxc_goodslist where gl_djh = ?), "
                                         "(select kc_sl from jxc_kcsp where g_sn = 'G1' and ck_sn = '100001'), "
                                         "(select g_kc from jxc_goods where g_sn = 'G1'), "
                                         "(select ghs_lwje from jxc_ghsxx where ghs_sn = '100001'), "
                                         "(select count(*) from jxc_ysyfk where gl_djh = ?), "
                                         "(select count(*) from jxc_xjyh where gl_djh = ?), "
                                         "(select u_cgpl from jxc_user where u_sn = '100001')"),
                          {billNo, billNo, billNo, billNo});
    }
};

} // namespace

TEST_F(ConnectionCut, AnAuditCutOffKeepsNothingAndTheNextActionReconnects)
{
    if (db().engine() != DatabaseEngine::Postgres)
        GTEST_SKIP() << "a file database has no connection to lose";
    const QString billNo = savePendingReceipt();
    const auto holder = openAgain(), watcher = openAgain();
    const QString before = books(*watcher, billNo);
    const QString pid = db().text(QStringLiteral("select pg_backend_pid()"));

    // Another program holds the handler's row, which the audit counts up last of all, after
    // the cash, the account, the ledger, the stock and the goods: the audit stops there, its
    // transaction open, until its connection is cut.
    holder->execScript(QStringLiteral("begin"));
    holder->query(QStringLiteral("select u_sn from jxc_user where u_sn = '100001' for update"));
    QString watchFault;
    std::atomic<bool> cut{false};
    std::thread watch([&] {
        try {
            // The bound is for a fault only: the audit reaches the row whatever the load.
            QElapsedTimer clock;
            clock.start();
            while (watcher->number(QStringLiteral("select count(*) from pg_stat_activity where pid = cast(? as "
                                                  "integer) and wait_event_type = 'Lock'"),
                                   {pid})
                   == 0) {
                if (clock.elapsed() > 120000) {
                    watchFault = QStringLiteral("the audit never came to the held row");
                    return;
                }
                QThread::msleep(10);
            }
            cut = watcher->text(QStringLiteral("select pg_terminate_backend(cast(? as integer))"), {pid})
                  == QLatin1String("True");
        } catch (const DatabaseError &e) {
            watchFault = e.text();
        }
    });
    const purchasing::CheckResult audit = purchasing::auditReceipt(db(), billNo, purchasing::currentReceiptSettings());
    watch.join();
    holder->execScript(QStringLiteral("rollback"));
    ASSERT_TRUE(watchFault.isEmpty()) << watchFault.toStdString();
    EXPECT_TRUE(cut);

    EXPECT_FALSE(audit.ok);
    EXPECT_EQ(audit.message, QStringLiteral("与数据库服务器的连接中断了，没有保存任何修改！\r\n\r\n本次操作未完成。"));
    EXPECT_EQ(books(*watcher, billNo), before); // nothing half-posted

    // The next action of the same program: the same audit, on a connection made again.
    const purchasing::CheckResult again = purchasing::auditReceipt(db(), billNo, purchasing::currentReceiptSettings());
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_NE(db().text(QStringLiteral("select pg_backend_pid()")), pid);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {billNo}), 1);
    EXPECT_EQ(db().number(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G1' and ck_sn = '100001'")), 15);
    EXPECT_EQ(watcher->number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {billNo}), 1);
}

// The stock document posting on the transfer: two ledger rows per line valued at db_dj,
// in before out, stock rows and snapshot moved, the goods' total stock untouched, and a
// document with a missing goods or warehouse refused with nothing written.
#include "PostingFixture.h"

#include "common/DocumentKind.h"
#include "common/PostStock.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/Ledger.h"

namespace {

// Each test starts from one posted receipt, writes a pending transfer with transfer(), hands its
// number to AuditStockDocument and reads the tables back through count and stockRow. The audit is
// given only the document number, so the rows have to be in the database before it runs. The
// expected figures rest on the 20 pieces of 000001 received into warehouse 100001, so a change to
// that receipt changes them too.
class PostStockTest : public PostingTest {
protected:
    void SetUp() override
    {
        // Has to come first: it prepares the database and the settings that the inserts and the
        // receipt below work with.
        PostingTest::SetUp();
        addGoods(QStringLiteral("000001"), 10, QStringLiteral("可乐"));
        addGoods(QStringLiteral("000002"), 3, QStringLiteral("饼干"));
        addWarehouse(QStringLiteral("W2"), QStringLiteral("二号库"));
        // addGoods starts a goods with no stock, so the opening quantities come from this posting.
        // The prices equal the average prices given above, which keeps the costs at 10 and 3.
        receive(QStringLiteral("CJ0001"), QStringLiteral("2025-03-01"),
                {{QStringLiteral("000001"), 20, 10}, {QStringLiteral("000002"), 10, 3}});
    }
    // Writes header and lines but posts nothing; state 0 leaves the document for the audit to take
    // to 1. Each tuple is goods, quantity, unit cost and amount. The sale price is derived as
    // amount / quantity, so the quantity must not be zero: 75 for 5 pieces gives 15.
    void transfer(const QString &billNo, const QString &out, const QString &in,
                  const QVector<std::tuple<QString, double, double, double>> &lines)
    {
        db().insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", billNo},
                                                  {"db_dbrq", QStringLiteral("2025-03-05")},
                                                  {"db_status", 0},
                                                  {"ck_out", out},
                                                  {"ck_in", in},
                                                  {"u_sn", QStringLiteral("100001")},
                                                  {"db_note", QStringLiteral("补货")},
                                                  {"a_name", QStringLiteral("admin")}});
        // The lines are signed clerk while the header is signed admin, so the ledger check can
        // tell which of the two a_name comes from.
        for (const auto &[goods, qty, cost, amount] : lines)
            db().insert(QStringLiteral("jxc_dbsp"), {{"gl_djh", billNo},
                                                     {"g_sn", goods},
                                                     {"db_sl", qty},
                                                     {"db_dj", cost},
                                                     {"db_sj", amount / qty},
                                                     {"db_zje", amount},
                                                     {"a_name", QStringLiteral("clerk")}});
    }
    int count(const QString &sql, const Params &p = {}) { return int(db().number(sql, p)); }
};

TEST_F(PostStockTest, TransferPostsTwoRowsPerLineAtItsUnitCostInBeforeOut)
{
    // The document's own amount is at sale prices; the ledger ignores it.
    transfer(QStringLiteral("DB0001"), QStringLiteral("100001"), QStringLiteral("W2"),
             {{QStringLiteral("000001"), 5, 10, 75}, {QStringLiteral("000002"), 2, 3, 9}});
    const double totalBefore = goodsValue(QStringLiteral("000001"), QStringLiteral("g_kc"));
    const StockAuditResult r = AuditStockDocument(db(), TransferKind(), QStringLiteral("DB0001"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    // Ordering by id gives the order of insertion, which is what proves that both incoming rows
    // were written before the first outgoing one.
    const Rows rows = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = 'DB0001' order by id"));
    // Stops the test on a wrong count, since the loop below indexes rows 0 to 3.
    ASSERT_EQ(rows.size(), 4);
    // Amounts are quantity × unit cost: 5 × 10 = 50 and 2 × 3 = 6, not the 75 and 9 on the
    // document. Outgoing rows carry the same figures with a minus sign.
    const struct {
        const char *goods, *warehouse, *text;
        double qty, amount;
    } want[] = {{"000001", "W2", "调拨入库", 5, 50},
                {"000002", "W2", "调拨入库", 2, 6},
                {"000001", "100001", "调拨出库", -5, -50},
                {"000002", "100001", "调拨出库", -2, -6}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text("gl_flag"), QStringLiteral("db"));
        EXPECT_EQ(rows[i].text("g_sn"), QString::fromLatin1(want[i].goods));
        EXPECT_EQ(rows[i].text("ck_sn"), QString::fromLatin1(want[i].warehouse));
        EXPECT_EQ(rows[i].text("ghs_name"), QString::fromUtf8(want[i].text));
        EXPECT_DOUBLE_EQ(rows[i].num("gl_sl"), want[i].qty);
        EXPECT_DOUBLE_EQ(rows[i].num("gl_je"), want[i].amount);
        EXPECT_DOUBLE_EQ(rows[i].num("gl_zje"), want[i].amount);
        // Unlike gl_sl, this quantity is positive on outgoing rows too: -5 is stored here as 5.
        EXPECT_DOUBLE_EQ(rows[i].num("gl_sysl"), std::abs(want[i].qty));
        EXPECT_EQ(rows[i].text("gl_note"), QStringLiteral("补货"));
        EXPECT_EQ(rows[i].text("a_name"), QStringLiteral("clerk"));
        EXPECT_EQ(rows[i].text("gl_checker"), QStringLiteral("admin"));
    }
    // 20 received less 5 moved leaves 15, and the 5 arrive in W2 at the unit cost of 10.
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("000001"))->num("kc_sl"), 15);
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("000001"), QStringLiteral("W2"))->num("kc_sl"), 5);
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("000001"), QStringLiteral("W2"))->num("kc_cbj"), 10);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("000001"), QStringLiteral("g_kc")), totalBefore);
    SettleStockSnapshots(db());
    // The snapshot is read by month and warehouse with no goods, so 7 is the sum of both lines, 5
    // + 2. Both document dates fall in March 2025.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select js_sl from jxc_kcjs where js_rq = '2025-03' and ck_sn = 'W2'")),
                     7);
    EXPECT_EQ(db().text(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = 'DB0001'")),
              QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                    {QStringLiteral("增加已审核库存调拨单DB0001，共2种商品")}),
              1);

    // A second audit of the audited number changes nothing and says nothing.
    const StockAuditResult again = AuditStockDocument(db(), TransferKind(), QStringLiteral("DB0001"));
    // An empty message sets this outcome apart from a refusal, which does give a reason.
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.message.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = 'DB0001'")), 4);
}

// One broken transfer: a single code is unknown in each case while the others exist, so the
// refusal can be put down to that code. The name becomes the suffix of the test name and must be a
// valid identifier part.
struct MissingCase {
    const char *name;
    const char *goods, *out, *in;
};
class PostStockRefusal : public PostStockTest, public ::testing::WithParamInterface<MissingCase> {};

// The message must be filled, and ledger, state and stock must all be as they were before the
// audit.
TEST_P(PostStockRefusal, LeavesTheTransferPendingWithNothingPosted)
{
    const MissingCase c = GetParam();
    transfer(QStringLiteral("DB0002"), QString::fromLatin1(c.out), QString::fromLatin1(c.in),
             {{QString::fromLatin1(c.goods), 1, 10, 10}});
    const StockAuditResult r = AuditStockDocument(db(), TransferKind(), QStringLiteral("DB0002"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = 'DB0002'")), 0);
    EXPECT_EQ(db().text(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = 'DB0002'")),
              QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stockRow(QStringLiteral("000001"))->num("kc_sl"), 20);
}

INSTANTIATE_TEST_SUITE_P(Missing, PostStockRefusal,
                         ::testing::Values(MissingCase{"Goods", "999999", "100001", "W2"},
                                           MissingCase{"OutWarehouse", "000001", "W9", "W2"},
                                           MissingCase{"InWarehouse", "000001", "100001", "W9"}),
                         [](const ::testing::TestParamInfo<MissingCase> &i) { return std::string(i.param.name); });

} // namespace

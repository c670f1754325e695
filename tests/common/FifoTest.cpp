// First-in-first-out layers: allocation across layers and warehouses, and give-back.
#include "PostingFixture.h"

#include "common/Fifo.h"
#include "common/SystemParams.h"
#include "database/Database.h"

#include <cmath>

namespace {

// Each test puts stock in as layers, allocates an outgoing quantity against them, then checks
// three places that must agree: what is left on the layer (jxc_rklist), one row for each layer
// drawn on (jxc_cklist), and the cost written back to the sale line (jxc_lsxssp).
class FifoTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        CostMethod = QStringLiteral("1");
        // The helpers below are fixed to goods 000001. Layers go to warehouse 100001 unless a test
        // names 000002.
        addGoods("000001");
        addWarehouse("000002");
    }
    // The layer's amount is derived as qty * price, so 10 at 5 is worth 50. Give each layer in a
    // test its own bill number, because available() finds a layer by that alone.
    void layer(const QString &billNo, const QString &date, double qty, double price,
               const QString &warehouse = QStringLiteral("100001"), qint64 lineId = 1)
    {
        AddFifoLayer(db(), {"cj", billNo, date, "000001", warehouse, price, qty, qty * price, lineId});
    }
    // A sale line as sale posting leaves it: id2 = its own id, ls_cbj its present cost.
    qint64 saleLine(const QString &billNo, double qty, double cost)
    {
        // ls_cbj is an input as well as a result: allocation reads it to cost any quantity that no
        // layer covers, then overwrites it with the blended unit cost.
        const qint64 id = db().insert(
            "jxc_lsxssp", {{"gl_djh", billNo}, {"g_sn", "000001"}, {"ls_sl", qty}, {"ls_cbj", cost}, {"ls_zcb", 0.0}});
        // The id exists only after the insert, so id2 needs a second statement.
        db().exec("update jxc_lsxssp set id2 = id where id = ?", {id});
        return id;
    }
    double available(const QString &billNo)
    {
        return db().number("select gl_sysl from jxc_rklist where gl_djh = ?", {billNo});
    }
    // Ordered by id, so index 0 is the layer drawn on first; the tests rely on this to check the
    // order of use.
    Rows allocations(const QString &billNo)
    {
        return db().query("select * from jxc_cklist where gl_djh = ? order by id", {billNo});
    }
    // The result is dereferenced unchecked, so the id must belong to an existing sale line.
    Row line(qint64 id) { return *db().one("select * from jxc_lsxssp where id = ?", {id}); }
    // A unit cost as its column keeps it: a double on SQLite, eight decimals on the server.
    double kept(double v) { return db().engine() == DatabaseEngine::Postgres ? std::round(v * 1e8) / 1e8 : v; }
};

} // namespace

// 15 are taken as 10 at 5 and 5 at 6: 50 + 30 = 80, a unit cost of 80 / 15.
TEST_F(FifoTest, SaleAcrossTwoLayersAndItsGiveBack)
{
    layer("CJ1", "2025-03-01", 10, 5);
    layer("CJ2", "2025-03-02", 10, 6);
    const qint64 id = saleLine("XS1", 15, 0);
    AllocateFifoOut(db(), "XS1", "000001", "100001", "2025-03-05 10:20:30", id, "xs", 15);

    Rows a = allocations("XS1");
    ASSERT_EQ(a.size(), 2);
    EXPECT_DOUBLE_EQ(a[0].num("gl_sl"), 10);
    EXPECT_DOUBLE_EQ(a[0].num("gl_cbj"), 5);
    EXPECT_DOUBLE_EQ(a[0].num("gl_zcb"), 50);
    EXPECT_EQ(a[0].text("gl_djh2"), "CJ1");
    // The time passed in with the date is dropped in the allocation row.
    EXPECT_EQ(a[0].text("gl_kdrq"), "2025-03-05");
    EXPECT_DOUBLE_EQ(a[1].num("gl_sl"), 5);
    EXPECT_DOUBLE_EQ(a[1].num("gl_zcb"), 80); // running total, not the layer's own share
    EXPECT_DOUBLE_EQ(line(id).num("ls_cbj"), kept(80.0 / 15));
    EXPECT_DOUBLE_EQ(line(id).num("ls_zcb"), 80);
    EXPECT_DOUBLE_EQ(available("CJ1"), 0);
    EXPECT_DOUBLE_EQ(available("CJ2"), 5);

    ReleaseFifoOut(db(), "XS1");
    EXPECT_DOUBLE_EQ(available("CJ1"), 10);
    EXPECT_DOUBLE_EQ(available("CJ2"), 10);
    EXPECT_TRUE(allocations("XS1").isEmpty());

    // Posting it again gives the same allocations.
    AllocateFifoOut(db(), "XS1", "000001", "100001", "2025-03-05", id, "xs", 15);
    a = allocations("XS1");
    ASSERT_EQ(a.size(), 2);
    // 80 again, not 160: the running total starts afresh because the release removed the earlier
    // rows.
    EXPECT_DOUBLE_EQ(a[1].num("gl_zcb"), 80);
    EXPECT_DOUBLE_EQ(available("CJ2"), 5);
}

// The layer gives 10 at 5 and the missing 2 take the line's own cost of 7: 50 + 14 = 64. The
// uncovered part leaves no allocation row.
TEST_F(FifoTest, WhatNoLayerCoversIsCostedAtTheLinesPrice)
{
    layer("CJ1", "2025-03-01", 10, 5);
    const qint64 id = saleLine("XS1", 12, 7);
    AllocateFifoOut(db(), "XS1", "000001", "100001", "2025-03-05", id, "xs", 12);
    EXPECT_DOUBLE_EQ(line(id).num("ls_zcb"), 64);
    EXPECT_DOUBLE_EQ(line(id).num("ls_cbj"), kept(64.0 / 12));
    EXPECT_EQ(allocations("XS1").size(), 1);
}

// 4 at 5 come from this warehouse and 2 at 1 from the other: 20 + 2 = 22. Warehouse outranks age
// here.
TEST_F(FifoTest, OtherWarehousesServeOnlyAfterThisOneIsUsedUp)
{
    layer("CJ0", "2025-02-01", 10, 1, "000002"); // older, but in the other warehouse
    layer("CJ1", "2025-03-01", 4, 5);
    const qint64 id = saleLine("XS1", 6, 0);
    AllocateFifoOut(db(), "XS1", "000001", "100001", "2025-03-05", id, "xs", 6);
    const Rows a = allocations("XS1");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].text("gl_djh2"), "CJ1");
    EXPECT_EQ(a[1].text("gl_djh2"), "CJ0");
    EXPECT_DOUBLE_EQ(line(id).num("ls_zcb"), 22);
    EXPECT_DOUBLE_EQ(available("CJ0"), 8);
}

// A negative quantity adds to the layer, which may then exceed what it came in with: 10 becomes
// 12. The unit cost stays positive at 5 while the total is -10.
TEST_F(FifoTest, ReturnLineInsideASaleGoesBackOntoTheFirstLayer)
{
    layer("CJ1", "2025-03-01", 10, 5);
    layer("CJ2", "2025-03-02", 10, 6);
    const qint64 id = saleLine("XS1", -2, 0);
    AllocateFifoOut(db(), "XS1", "000001", "100001", "2025-03-05", id, "xs", -2);
    EXPECT_DOUBLE_EQ(available("CJ1"), 12);
    EXPECT_DOUBLE_EQ(allocations("XS1")[0].num("gl_sl"), -2);
    EXPECT_DOUBLE_EQ(line(id).num("ls_cbj"), 5);
    EXPECT_DOUBLE_EQ(line(id).num("ls_zcb"), -10);
}

TEST_F(FifoTest, ReleaseNeverLiftsALayerAboveItsOwnQuantity)
{
    layer("CJ1", "2025-03-01", 10, 5);
    AllocateFifoOut(db(), "CT1", "000001", "100001", "2025-03-05", 1, "ct", 3);
    ASSERT_DOUBLE_EQ(available("CJ1"), 7);
    // Makes the layer disagree with its allocation: giving back 3 on top of 9 would be 12, so the
    // release has to stop at 10.
    db().exec("update jxc_rklist set gl_sysl = 9");
    ReleaseFifoOut(db(), "CT1");
    EXPECT_DOUBLE_EQ(available("CJ1"), 10);
    EXPECT_TRUE(allocations("CT1").isEmpty());
}

// The named receipt goes first although CJ0 is older. CJ1 has only 3 left of the 4 wanted, so 1
// comes from CJ0.
TEST_F(FifoTest, PurchaseReturnTakesItsReceiptFirstThenTheOldestLayer)
{
    layer("CJ0", "2025-02-01", 10, 4);
    layer("CJ1", "2025-03-01", 10, 5);
    db().exec("update jxc_rklist set gl_sysl = 3 where gl_djh = 'CJ1'");
    AllocateFifoReturn(db(), "CT1", "000001", "100001", "2025-03-05", 1, "CJ1", 4);
    const Rows a = allocations("CT1");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].text("gl_djh2"), "CJ1");
    EXPECT_DOUBLE_EQ(a[0].num("gl_sl"), 3);
    EXPECT_EQ(a[1].text("gl_djh2"), "CJ0");
    EXPECT_DOUBLE_EQ(a[1].num("gl_sl"), 1);
    EXPECT_EQ(a[1].text("gl_flag"), "ct");
    // No layer left: the rest of a purchase return stays unallocated.
    AllocateFifoOut(db(), "CT2", "000001", "100001", "2025-03-06", 2, "ct", 50);
    // CJ0 had 9 left after the first return, so 9 of the 50 are allocated and both layers end at
    // zero.
    EXPECT_DOUBLE_EQ(db().number("select sum(gl_sl) from jxc_cklist where gl_djh = 'CT2'"), 9);
    EXPECT_DOUBLE_EQ(db().number("select sum(gl_sysl) from jxc_rklist"), 0);
}

// Receipts form their layers at posting; a return with a source receipt takes from it.
TEST_F(FifoTest, PurchasePostingKeepsTheLayers)
{
    receive("CJ1", "2025-03-01", {{"000001", 10, 5}});
    receive("CJ2", "2025-03-02", {{"000001", 10, 6}});
    const Rows layers = db().query("select * from jxc_rklist order by id");
    ASSERT_EQ(layers.size(), 2);
    EXPECT_EQ(layers[1].text("gl_flag"), "cj");
    EXPECT_DOUBLE_EQ(layers[1].num("gl_sysl"), 10);
    EXPECT_DOUBLE_EQ(layers[1].num("gl_zje"), 60);
    // The layer carries the receipt line's id2, which is how a later return can name the exact
    // line it came from.
    const qint64 receiptLine = db().number("select id2 from jxc_jhsp where j_sn = 'CJ2'");
    EXPECT_EQ(layers[1].integer("id2"), receiptLine);

    PurchaseLine back{"000001", 4, 6};
    back.sourceBill = "CJ2";
    back.sourceLineId = receiptLine;
    // The sourced line takes 4 from CJ2, leaving 6. The other names no receipt, so its 2 come from
    // the oldest layer, CJ1, leaving 8.
    giveBack("CT1", "2025-03-03", {back, {"000001", 2, 5}});
    EXPECT_DOUBLE_EQ(available("CJ2"), 6);
    EXPECT_DOUBLE_EQ(available("CJ1"), 8);
    // The line without a source got its own id as identity.
    const qint64 ownLine = db().number("select id from jxc_thsp where gl_djh = 'CT1' and coalesce(gl_djh2, '') = ''");
    EXPECT_EQ(db().number("select ckid from jxc_cklist where gl_djh2 = 'CJ1'"), ownLine);
}

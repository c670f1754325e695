// First-in-first-out layers and allocations.
#include "common/Fifo.h"

#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"

// Keeps stock-in layers in jxc_rklist and records in jxc_cklist what each outgoing line took from
// them. Both allocation routines select layers oldest first and hand them to takeFromLayers, which
// lowers gl_sysl, writes the allocation rows and carries the open quantity and cost in one
// Allocation. Release reads those rows to refill the layers, so it has to run before they are
// deleted. None of the routines checks the cost method; that is left to the caller.
bool FifoCostingOn() { return CostMethod.trimmed() == QLatin1String("1"); }

void DeleteFifoLayers(Database &db, const QString &billNo)
{
    db.exec(QStringLiteral("delete from jxc_rklist where gl_djh = ?"), {billNo});
}

void AddFifoLayer(Database &db, const FifoLayer &layer)
{
    // The full quantity goes into gl_sysl as well, which is what allocation draws on. Cutting the
    // date to 10 characters drops any time part, so layers of the same day are taken in id order.
    db.insert(QStringLiteral("jxc_rklist"), {{"gl_flag", layer.flag},
                                             {"gl_djh", layer.billNo},
                                             {"gl_kdrq", layer.date.left(10)},
                                             {"g_sn", layer.goodsSn},
                                             {"gl_dj", layer.price},
                                             {"gl_sl", layer.qty},
                                             {"gl_zje", layer.amount},
                                             {"ck_sn", layer.warehouseSn},
                                             {"gl_sysl", layer.qty},
                                             {"gl_dqkc", 0.0},
                                             {"id2", layer.lineId}});
}

void DeleteFifoAllocations(Database &db, const QString &billNo)
{
    db.exec(QStringLiteral("delete from jxc_cklist where gl_djh = ?"), {billNo});
}

namespace {

// Progress of one outgoing line, passed by reference so that a second pass over other layers
// continues with the same remainder and cost.
struct Allocation {
    QString flag, billNo, date, goods;
    qint64 lineId;
    double r; // still to place
    double c; // cost so far
};

// Takes from the layers in the given order while anything is left to place. A negative
// remainder (goods coming back) goes whole onto the first layer.
void takeFromLayers(Database &db, const Rows &layers, Allocation &a)
{
    for (const Row &layer : layers) {
        // An exact test, which works because the remainder is either set to 0 or rounded below. A
        // quantity of 0 stops here at once and writes no allocation.
        if (a.r == 0)
            break;
        const double available = layer.num("gl_sysl");
        const double price = layer.num("gl_dj");
        double taken;
        // Also true for a negative remainder: with 5 available and -2 to place, taken is -2, the
        // layer rises to 7 and the cost falls by 2 times its price.
        if (available >= a.r) {
            taken = a.r;
            a.r = 0;
        } else {
            taken = available;
            // Rounding removes binary residue that would otherwise keep the remainder from
            // reaching 0 and open a further layer for a tiny quantity.
            a.r = R(a.r - available, ColumnScale);
        }
        a.c += taken * price;
        db.exec(QStringLiteral("update jxc_rklist set gl_sysl = ? where id = ?"),
                {R(available - taken, ColumnScale), layer.value("id")});
        // gl_zcb is cumulative, not this row's own cost. Taking 5 from layers of 3 at 10 and 4 at
        // 12 writes 30, then 54, so summing the column would overstate the cost.
        db.insert(QStringLiteral("jxc_cklist"), {{"gl_flag", a.flag},
                                                 {"gl_djh", a.billNo},
                                                 {"gl_kdrq", a.date},
                                                 {"g_sn", a.goods},
                                                 {"gl_sl", taken},
                                                 {"gl_cbj", price},
                                                 {"gl_zcb", a.c},
                                                 {"gl_djh2", layer.value("gl_djh")},
                                                 {"rkid", layer.value("id2")},
                                                 {"ckid", a.lineId}});
    }
}

} // namespace

void AllocateFifoOut(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                     const QString &date, qint64 lineId, const QString &flag, double qty)
{
    Transaction tx(db);
    Allocation a{flag, billNo, date.left(10), goodsSn, lineId, qty, 0};
    // This pass must write its updates before the second query runs. That query does not exclude
    // this warehouse; the used-up layers drop out only because their gl_sysl is now 0.
    takeFromLayers(db,
                   db.query(QStringLiteral("select id, gl_djh, id2, gl_dj, gl_sysl from jxc_rklist "
                                           "where g_sn = ? and ck_sn = ? and gl_sysl > 0 order by gl_kdrq, id"),
                            {goodsSn, warehouseSn}),
                   a);
    // Other warehouses' layers serve only once this warehouse's are used up.
    if (a.r > 0)
        takeFromLayers(db,
                       db.query(QStringLiteral("select id, gl_djh, id2, gl_dj, gl_sysl from jxc_rklist "
                                               "where g_sn = ? and gl_sysl > 0 order by gl_kdrq, id"),
                                {goodsSn}),
                       a);
    if (flag == QLatin1String("xs")) {
        // Reads ls_cbj before the update below replaces it. For 10 sold, 8 covered at a cost of 80
        // and a present unit cost of 11, the total becomes 80 + 22 = 102 and the new unit cost
        // 10.2.
        if (a.r > 0)
            a.c += a.r
                   * db.number(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh = ? and id2 = ? limit 1"),
                               {billNo, lineId});
        // A line of quantity 0 (the discount goods) keeps its unit cost; only the total is set.
        if (qty != 0)
            db.exec(QStringLiteral("update jxc_lsxssp set ls_cbj = ?, ls_zcb = ? where gl_djh = ? and id2 = ?"),
                    {a.c / qty, a.c, billNo, lineId});
        else
            db.exec(QStringLiteral("update jxc_lsxssp set ls_zcb = ? where gl_djh = ? and id2 = ?"),
                    {a.c, billNo, lineId});
    }
    tx.commit();
}

void AllocateFifoReturn(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                        const QString &date, qint64 lineId, const QString &sourceReceipt, double qty)
{
    // Stays open across the nested AllocateFifoOut, which begins and commits a Transaction of its
    // own.
    Transaction tx(db);
    Allocation a{QStringLiteral("ct"), billNo, date.left(10), goodsSn, lineId, qty, 0};
    takeFromLayers(db,
                   db.query(QStringLiteral("select id, gl_djh, id2, gl_dj, gl_sysl from jxc_rklist "
                                           "where g_sn = ? and gl_djh = ? and gl_sysl > 0 order by gl_kdrq, id"),
                            {goodsSn, sourceReceipt}),
                   a);
    // Only the uncovered part is passed on: returning 6 when the receipt has 4 left sends 2. The
    // call starts a new Allocation, so gl_zcb in its rows counts from 0 again.
    if (a.r > 0)
        AllocateFifoOut(db, billNo, goodsSn, warehouseSn, date, lineId, QStringLiteral("ct"), a.r);
    tx.commit();
}

void ReleaseFifoOut(Database &db, const QString &billNo)
{
    Transaction tx(db);
    const Rows rows =
        db.query(QStringLiteral("select gl_sl, gl_djh2, rkid from jxc_cklist where gl_djh = ? order by id"), {billNo});
    // Layers are found by document number and line id, not by row id, so a layer deleted and added
    // again under the same pair still gets its quantity back. The cap works on the rounded sum: 9
    // available plus 2 returned on a layer of 10 gives 10. Negative allocations lower the layer
    // again.
    for (const Row &r : rows)
        db.exec(QStringLiteral("update jxc_rklist set gl_sysl = case when R(coalesce(gl_sysl, 0) + ?, ?) > gl_sl "
                               "then gl_sl else R(coalesce(gl_sysl, 0) + ?, ?) end where gl_djh = ? and id2 = ?"),
                {r.value("gl_sl"), ColumnScale, r.value("gl_sl"), ColumnScale, r.value("gl_djh2"), r.value("rkid")});
    // Once the rows are gone, a repeated release finds nothing and can't give the same quantity
    // back twice.
    DeleteFifoAllocations(db, billNo);
    tx.commit();
}

// First-in-first-out cost layers, kept only when the cost method (cs_cs032) is "1".
// Incoming lines form stock-in layers (jxc_rklist, gl_sysl = quantity still available);
// outgoing lines take from the oldest layers and record what they took (jxc_cklist),
// which gives a sale line its cost. The moving-average ledger is kept either way.
#pragma once
#include <QString>

class Database;

// Whether the layers are kept (cost method "1").
bool FifoCostingOn();

// A stock-in layer: one per incoming line.
struct FifoLayer {
    QString flag;        // gl_flag: "cj" purchase receipt, "xt" sales return
    QString billNo;      // gl_djh
    QString date;        // gl_kdrq; only its first 10 characters are kept
    QString goodsSn;     // g_sn
    QString warehouseSn; // ck_sn
    double price = 0;    // gl_dj: unit cost
    double qty = 0;      // gl_sl; also the available quantity gl_sysl
    double amount = 0;   // gl_zje
    qint64 lineId = 0;   // id2: the line identity
};

// Deletes the layers of a document (before it adds its own again, or on cancellation).
void DeleteFifoLayers(Database &db, const QString &billNo);
// Adds a layer with all of its quantity available.
void AddFifoLayer(Database &db, const FifoLayer &layer);
// Deletes a document's allocations without giving their quantities back (a posting that
// allocates afresh); ReleaseFifoOut gives them back.
void DeleteFifoAllocations(Database &db, const QString &billNo);

// Takes `qty` of the goods from the oldest layers (by date, then id) of the warehouse,
// then of any warehouse, writing one allocation per layer touched with the running cost
// in gl_zcb. For a sale line (flag "xs", lineId = the line's id2) it also sets ls_cbj
// and ls_zcb; what no layer covers is costed at the line's present ls_cbj. A negative
// quantity (a return inside a sale) goes back onto the first layer found. A purchase
// return ("ct") leaves what no layer covers unallocated.
void AllocateFifoOut(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                     const QString &date, qint64 lineId, const QString &flag, double qty);
// A purchase-return line of a known receipt: that receipt's layers of the goods first
// (any warehouse), the rest through AllocateFifoOut with "ct".
void AllocateFifoReturn(Database &db, const QString &billNo, const QString &goodsSn, const QString &warehouseSn,
                        const QString &date, qint64 lineId, const QString &sourceReceipt, double qty);
// Gives every quantity the document took back to its layers (never above the layer's
// own quantity; a layer that is gone is not restored) and deletes its allocations.
void ReleaseFifoOut(Database &db, const QString &billNo);

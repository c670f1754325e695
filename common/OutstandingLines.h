// Lines received (or issued) against the lines of audited source documents: which source
// lines are still outstanding, the picker's scratch rows that stand for them, and the
// receiving document's lines made from them. Goods receipts take purchase lines, goods
// issues sales lines; each describes its pair of tables once. Quantities compare at the
// quantity decimals, so 0.1 + 0.2 received against 0.3 completes the line.
#pragma once
#include "common/DocumentKind.h"
#include "database/Database.h"

#include <optional>

struct OutstandingSource {
    // The source documents and their lines.
    QString headerTable; // "jxc_jhd"
    QString number;      // number column of the header and of the lines, "j_sn"
    QString status;      // "j_status": only audited (1) documents are taken from
    QString date;        // "j_jhrq"
    QString partner;     // "ghs_sn"; empty when a document takes lines of every partner
    QString note;        // "j_note"
    QString lineTable;   // "jxc_jhsp"
    QString quantity;    // "jh_sl"
    QString done;        // "jh_rksl": raised by audited receipts
    QString writtenOff;  // "jh_qxsl": what will never arrive
    QString complete;    // "j_crk": 1 once no line is outstanding
    // The receiving document: its kind and the columns of its lines.
    const DocumentKind *target = nullptr;
    QString targetQuantity; // "rk_sl"
    QString targetSource;   // the source number on the receiving lines, "j_sn"
};

namespace outstanding {

// A source line is outstanding while quantity > done + written off, at the quantity decimals.
bool isOutstanding(double quantity, double done, double writtenOff, int qtyDecimals);
// The editor's limit: the quantity keyed plus what was already done exceeds the source line.
bool exceedsSource(double quantity, double done, double keyed, int qtyDecimals);
// The outstanding test on the source lines aliased "l" (two bound values: the decimals twice).
QString outstandingCondition(const OutstandingSource &s);

// The outstanding lines of audited documents of the warehouse and partner (the goods enabled
// and not the discount goods), with the goods' names and "dsl" the quantity still to come;
// by number and goods. Limited to a category when one is given.
QString listSql(const OutstandingSource &s, const QString &warehouseSn, const QString &partnerSn,
                const QString *category, int qtyDecimals, Params &params);
// The oldest outstanding line (smallest id) of an audited document of the warehouse, of any
// partner, whose goods carries the barcode.
std::optional<Row> lineOfBarcode(Database &db, const OutstandingSource &s, const QString &barcode,
                                 const QString &warehouseSn, int qtyDecimals);
// A source line by its id2 (and its document number when given), with its goods (enabled,
// not the discount goods) and its document existing; none when not found.
std::optional<Row> sourceLine(Database &db, const OutstandingSource &s, qint64 id2, const QString &sourceNo);

// Whether the source line is already picked by the operator or already a line of the number.
bool alreadyTaken(Database &db, const OutstandingSource &s, qint64 id2, const QString &sourceNo, const QString &number,
                  const QString &operatorName);

// Scratch rows of the picker: g_sn, ts_sl, ghs_sn (the source line's id2), t_zp (its
// document number), t_jhrq (the delivery date).
QString pickedRowsSql(); // bound: operator, mark, mark
qint64 pick(Database &db, const QString &goods, double quantity, qint64 id2, const QString &sourceNo,
            const QString &date, const QString &operatorName);
void changePicked(Database &db, qint64 rowId, double quantity, const QString &date);

// A line of the receiving document against a source line (the place's mark on it).
qint64 insertLine(Database &db, const OutstandingSource &s, const QString &number, const QString &goods,
                  double quantity, const QString &sourceNo, qint64 id2, const QString &date,
                  const QString &operatorName);
// A line's quantity and delivery date; `operatorName` when the editing operator takes it over.
void changeLine(Database &db, const OutstandingSource &s, qint64 lineId, double quantity, const QString &date,
                const QString *operatorName = nullptr);
// The operator's picked rows become lines of the number, in the order picked, and go. The count.
int writePicked(Database &db, const OutstandingSource &s, const QString &number, const QString &operatorName);
// Every outstanding line of one source document (not the discount goods) as a line of the
// number with its whole remaining quantity, after the number's lines of the operator are
// deleted (the lines keyed so far are replaced). One transaction; the count.
int takeWholeDocument(Database &db, const OutstandingSource &s, const QString &sourceNo, const QString &number,
                      const QString &date, const QString &operatorName, int qtyDecimals);

// The sum of the number's line quantities, the discount goods left out.
double totalQuantity(Database &db, const OutstandingSource &s, const QString &number);

} // namespace outstanding

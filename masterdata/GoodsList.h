// Data functions of the goods list "商品信息管理": the list statement, deleting goods with
// everything keyed by their code, enabling and disabling, the batch changes, modifying one
// goods item and moving a category with its branch. No widgets; every change is one transaction.
#pragma once
#include "database/Database.h"
#include "frame/KeyedList.h"
#include "masterdata/GoodsData.h"

#include <QString>
#include <QStringList>

namespace goods {

// ---------------------------------------------------------------- the list

struct ListQuery {
    bool showDisabled = false; // "显示禁用商品"
    QString key;               // typed search text: code, name, pinyin, barcode, size or colour contains it
    QString classSn;           // category branch (a category click); "" = every goods
    bool byClass = false;      // whether classSn restricts the list
    QString shownClassSn;      // "显示该类别商品": the branch of a goods' category; "" = none
    QString sortField;         // a column of the list ("fzkc" sorts by g_kc / g_zhxs); "" = by g_sn
    bool descending = false;
};
// The list's statement, read page by page in the order of its sort column: the conditions in
// the database, a typed search narrowed by the goods' text indexes where they are ready.
KeyedStatement listStatement(Database &db, const ListQuery &q, int qtyDecimals);
// The footer's stock total over the list, as a select expression "kc" with its bound values:
// g_kc of the enabled goods in the category branch ("" for every category).
QPair<QString, Params> listedStock(const QString &branchSn);
// Whether a row of the list lies in the category branch (gc_sn begins with the code).
bool inBranch(const QString &goodsClassSn, const QString &classSn);

// ---------------------------------------------------------------- deleting

// The refusal of deleting one goods item ("" when it may go): the built-in discount goods, or
// the first document found among purchase lines, sales lines and non-opening ledger rows.
QString deleteRefusal(Database &db, const QString &sn);
// The document number of the goods' first business; nothing when it has none.
std::optional<QString> firstBusiness(Database &db, const QString &sn);
// Deletes the goods with its opening ledger rows, stock rows and the rows keyed by its code
// (item discounts, price-change log, supplier quotes, auxiliary units, extra barcodes), brings
// the month's stock snapshot of the warehouses concerned up to date and removes its picture.
// The caller has checked deleteRefusal.
void deleteGoods(Database &db, const QString &sn);

struct BatchDeleteResult {
    QStringList lines; // one per refused goods, for the result box
    int deleted = 0;
};
// Deletes every goods of the list that may go, in one transaction; the others get a line.
BatchDeleteResult deleteGoodsBatch(Database &db, const QVector<QPair<QString, QString>> &codesAndNames);

// ---------------------------------------------------------------- enabling, batch changes

// Toggles g_jy of each goods (by id); the discount goods "00000000" stays disabled.
void toggleDisabled(Database &db, const QList<qint64> &ids);
// Sets or clears g_gdcbj of each goods (by id); the number changed.
int setFixedCost(Database &db, const QList<qint64> &ids, bool on);
// Gives every goods whose gc_sn names no category the smallest non-empty category code.
void repairCategories(Database &db);
// Moves the goods (by id) into the category with that code: gc_sn and its gc_cid.
void setCategory(Database &db, const QList<qint64> &ids, const QString &classSn);
// Minimum stock of each goods (by id), a whole number: R(value, 0).
void setMinStock(Database &db, const QList<qint64> &ids, double value);
// g_lsj = g_sj × factor for the goods of exactly that category, or of every goods when
// classSn is null (a QString()).
void setRetailFromSale(Database &db, const QString &classSn, bool allGoods, double factor);
// The short code as the operator typed it: trimmed, upper case, full-width punctuation.
void setShortCode(Database &db, qint64 id, const QString &text);

// ---------------------------------------------------------------- modifying

// The goods code may change only while no purchase line and no stock row has it.
bool codeLocked(Database &db, const QString &sn);
// The first refusal of the modify dialog's save checks ("" when none holds).
QString modifyRefusal(Database &db, qint64 id, const NewGoods &g);
// Whether another goods than id has the barcode / the name (the dialog then asks).
bool barcodeTakenByOther(Database &db, qint64 id, const QString &barcode);
bool nameTakenByOther(Database &db, qint64 id, const QString &name);
// Writes the goods row, the log row, moves the rows keyed by an old code to the new one,
// refreshes the auxiliary unit, carries name, unit, size and colour into the
// ledger and, with sameCommissionForClass, gives the category the commission: one transaction.
void modifyGoods(Database &db, qint64 id, const NewGoods &g, bool sameCommissionForClass);

// ---------------------------------------------------------------- moving a category

enum class MovePlace { Under = 0, After = 1, Before = 2 }; // "下级类别", "同级下一行", "同级上一行"
struct MoveResult {
    bool ok = false;
    QString message; // the refusal, or "类别移动成功！"
};
// Moves category movedKey with its branch and goods under, after or before targetKey.
MoveResult moveCategory(Database &db, int movedKey, int targetKey, MovePlace place);

} // namespace goods

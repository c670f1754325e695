// Keys the system hands out: six-digit master codes, member card numbers, category
// and goods codes, and 13-character document numbers (prefix, yymmdd, five-digit daily
// counter from 10001). A drawn document number is a proposal, nothing is reserved:
// BillNoExists, GetLastId and FixDuplicateBillNo find and repair a number that two
// operators drew. Master records get their code inside the transaction that inserts
// them (InsertWithNextSn). Table and column names are our constants; they are
// checked, and every value is bound.
#pragma once
#include "database/Database.h"

#include <QHash>
#include <QString>
#include <stdexcept>

class SharedQuery;

// A counter that has no room left (a day's document counter past 99999, a category
// without a free child code, ...). Its text is the message for the operator.
class CodeExhausted : public std::runtime_error {
public:
    explicit CodeExhausted(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Next master code of a table: greatest + 1, "100001" for an empty table.
QString GetNextSn(const QString &table, const QString &field);
QString GetNextSn(Database &db, const QString &table, const QString &field);
// The codes that GetNextSn would give, one after the other, to a run that adds a row with
// each code it takes (an import): the greatest code is read once and counted on from.
// The run tells every code it adds to the table to taken().
class SnCounter {
public:
    SnCounter(Database &db, QString table, QString field);
    QString next();
    void taken(const QString &code);

private:
    Database &db_;
    QString table_, field_;
    QString top_;       // the table's greatest code as GetNextSn orders them
    bool read_ = false; // top_ is known
};
// The same on the account-set registry.
QString GetNextZTSn(const QString &table, const QString &field);
// Next six-digit member card number (jxc_hyxx, hy_bh).
QString GetNextMemberNo(const QString &table, const QString &field);
QString GetNextMemberNo(Database &db, const QString &table, const QString &field);

// Draws the next code of field and inserts the row with it, in one transaction, so
// two operators saving at once cannot get the same code. Returns the code.
QString InsertWithNextSn(Database &db, const QString &table, const QString &field,
                         const QVector<QPair<QString, QVariant>> &values);

// Next document number dated today (local clock) / on the date of dateText
// ("yyyy-MM-dd", a time part is ignored).
QString GetNextBillNo(const QString &table, const QString &field, const QString &prefix);
QString GetNextBillNo(Database &db, const QString &table, const QString &field, const QString &prefix);
QString GetNextBillNoForDate(const QString &table, const QString &field, const QString &prefix,
                             const QString &dateText);
QString GetNextBillNoForDate(Database &db, const QString &table, const QString &field, const QString &prefix,
                             const QString &dateText);
// Next customer-return number of today: wholesale, front-desk and counter returns share the
// day's "XT" sequence over the return headers and their lines.
QString GetNextSalesReturnNo(Database &db);
// True when the number is taken by somebody other than the signed-in operator
// (CurAdminName); "XS" numbers also count as taken by held and counter sales.
bool BillNoExists(const QString &table, const QString &field, const QString &billNo);
bool BillNoExists(Database &db, const QString &table, const QString &field, const QString &billNo);
// BillNoExists on the lines, or a document under the number saved in headerTable, in one read.
bool BillNoTakenOrSaved(Database &db, const QString &lineTable, const QString &field, const QString &billNo,
                        const QString &headerTable);
// Whether a row of table has field = value.
bool GetLastId(const QString &table, const QString &field, const QString &value);
bool GetLastId(Database &db, const QString &table, const QString &field, const QString &value);
// The smallest id of such rows as text, "" when there is none.
QString GetFirstId(const QString &table, const QString &field, const QString &value);
QString GetFirstId(Database &db, const QString &table, const QString &field, const QString &value);
// Leaves exactly one document under billNo: other operators' unaudited purchase
// receipts, purchase returns, sales and sales returns ("CJ", "CT", "XS", "XT") get a
// fresh number for their own date, lines included. Other prefixes: nothing.
void FixDuplicateBillNo(const QString &billNo, const QString &prefix);
void FixDuplicateBillNo(Database &db, const QString &billNo, const QString &prefix);

// Code of the category node gc_key = nodeKey (its row exists, its parent is set):
// "1001".. under the root, parent code + "100".. below.
QString GetNextGoodsClassSn(const QString &nodeKey);
QString GetNextGoodsClassSn(Database &db, const QString &nodeKey);
// Completes a category row the tree created: code, pinyin initials, gc_cid = gc_key.
void FillClassRecord(SharedQuery *dataset);
void FillClassRecord(Database &db, qint64 rowId);
// Renames the current category row (name and initials).
void SetClassName(SharedQuery *dataset, const QString &name);
void SetClassName(Database &db, qint64 rowId, const QString &name);
// Next goods code in a category: 10010001, 10010002, ... for category 1001.
QString GetNextGoodsSn(const QString &categoryCode);
QString GetNextGoodsSn(Database &db, const QString &categoryCode);
// The goods codes that GetNextGoodsSn would give, call after call, to a run that adds goods
// (an import), without reading a category's codes again for every goods: once a category's
// next code is the greatest plus one, it is counted on from, and only checked to be free.
// The run tells every goods code it adds to taken().
class GoodsCodeDraw {
public:
    explicit GoodsCodeDraw(Database &db) : db_(db) {}
    QString next(const QString &categoryCode);
    void taken(const QString &code);

private:
    struct Counting {
        QString prefix; // the category's range
        qint64 next;    // its next code
    };
    Database &db_;
    QHash<QString, Counting> counting_; // by category code
};

// The refusal of a posting that cannot be made as the document stands (a goods or
// warehouse record is missing, a value no column can hold), and the checks that raise it.
#pragma once
#include "database/Database.h"

#include <QString>
#include <initializer_list>
#include <stdexcept>

// The audit cannot post the document; the text is for the operator. Nothing of the
// posting remains (it is thrown inside the posting's transaction).
class PostingRefused : public std::runtime_error {
public:
    explicit PostingRefused(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// A numeric column of a document table and its caption in messages.
struct NumberField {
    const char *column;
    const char *caption;
};

// Refuses the document (kind name + number in the text) when one of the fields of its
// rows in `table` (where `keyColumn` = billNo) is not finite or does not fit numeric(28,8).
// The lines' goods code, when the table has one, is named too.
void RefuseUnfitNumbers(Database &db, const QString &kindName, const QString &billNo, const QString &table,
                        const QString &keyColumn, std::initializer_list<NumberField> fields);
// The same test on a header row already read (the fields by their column names).
void RefuseUnfitValues(const QString &kindName, const QString &billNo, const Row &header,
                       std::initializer_list<NumberField> fields);
// A document's lines read once for RefuseMissingGoods and RefuseUnfitLines, in line order:
// the goods code, whether the goods has a record, and the fields.
Rows ReadLinesToCheck(Database &db, const QString &billNo, const QString &lineTable, const QString &keyColumn,
                      std::initializer_list<NumberField> fields);
// What ReadLinesToCheck reads, as the head of the select list of a read over the lines table
// named `l` that serves the posting besides: its rows serve RefuseMissingGoods and RefuseUnfitLines.
QString LinesToCheckColumns(std::initializer_list<NumberField> fields);
// RefuseMissingRecords' test of the goods, and RefuseUnfitNumbers' of the fields (the same
// fields as read), on lines read by ReadLinesToCheck.
void RefuseMissingGoods(const QString &kindName, const QString &billNo, const Rows &lines);
void RefuseUnfitLines(const QString &kindName, const QString &billNo, const Rows &lines,
                      std::initializer_list<NumberField> fields);
// RefuseMissingRecords' test of the warehouse, when the header's read told whether it has a record.
void RefuseMissingWarehouse(const QString &kindName, const QString &billNo, const QString &warehouseSn, bool found);
// The same test for one value a posting is about to write; `what` names it.
void RequireFits(double value, const QString &what);
// Refuses the document when its warehouse, or the goods of one of its lines in
// `lineTable` (where `keyColumn` = billNo), has no record: its ledger rows would be lost.
void RefuseMissingRecords(Database &db, const QString &kindName, const QString &billNo, const QString &warehouseSn,
                          const QString &lineTable, const QString &keyColumn);

// Small shared routines: clean-up of typed text, amounts in Chinese capitals, and a
// few one-statement updates and look-ups of the documents and the posting engine.
#pragma once
#include "database/SqlName.h" // SqlName lived here; its users keep finding it

#include <QString>

class Database;

// Stored texts pass through these mappings, and searches map what the user typed the
// same way so both sides match. The mapping is data, not protection: every value still
// reaches the database as a bound parameter.
// Names, phones, addresses and notes of master records and company data.
QString SafeNameText(const QString &text);
// Search texts and other free text.
QString SafeSQLText(const QString &text);
// The goods fields of the goods entry window.
QString SafeSQLTextShort(const QString &text);

// "1234.5" → "壹仟贰佰叁拾肆元伍角"; "" for a text that is not a plain amount.
QString AmountToCapital(const QString &amount);
// "0".."9" → "零".."玖"; "." → "".
QString DigitToCapital(const QString &digit);
// Unit word of a digit by its position from the right of the amount in fen (1 = fen).
QString UnitToCapital(int position);

// 1-based position of the n-th occurrence of sub in text (0 when none; the last found
// when there are fewer than n).
int PosN(const QString &sub, const QString &text, int n);

void IncUserPurchaseCount(const QString &staffSn);
void IncUserPurchaseCount(Database &db, const QString &staffSn);
void IncUserSaleCount(const QString &staffSn);
void IncUserSaleCount(Database &db, const QString &staffSn);
// kc_sl of the goods in the warehouse, "0" without a stock row.
QString GetStockQty(const QString &warehouseSn, const QString &goodsSn);
QString GetStockQty(Database &db, const QString &warehouseSn, const QString &goodsSn);
// Copies the goods' first auxiliary unit into the goods row (else its base unit, 1).
void SyncAuxUnit(const QString &goodsSn);
void SyncAuxUnit(Database &db, const QString &goodsSn);
// Column name behind a spreadsheet caption of an import.
QString GetImportFieldId(const QString &caption, const QString &tableName);
QString GetImportFieldId(Database &db, const QString &caption, const QString &tableName);
// Adds the region when the name is new and not empty.
void EnsureZone(const QString &zoneName);
void EnsureZone(Database &db, const QString &zoneName);
// Deletes the contract row and its attachment files in jxcht/ beside the program.
void DeleteContract(const QString &contractSn);
void DeleteContract(Database &db, const QString &contractSn);
// Deletes the signed-in operator's scratch lines (jxc_tempspxf).
void ClearTempSpxf();
void ClearTempSpxf(Database &db);
// The shift row of a start of the main window.
void StartShiftRecord();
void StartShiftRecord(Database &db);
// The place for a refusal rule before audit / before a cancellation; "ok" = go on.
QString CheckBeforeCancel(const QString &billNo, const QString &dateText);
QString CheckBeforeCancel2(const QString &billNo);

// Drop-down lists of master records. A coded entry carries the record's code in a
// TMyObject; "-1" marks the extra entry ("所有仓库", "增加新角色...") that callers read as no
// restriction or as "add new".
// Where and Order By are constant SQL: a Where holds "?" placeholders and its values
// come separately, so typed input never becomes SQL.
#pragma once
#include "database/Database.h"

#include <QMetaType>
#include <QString>

class QComboBox;

struct TMyObject {
    QString comboS; // code of the record the entry shows
};
Q_DECLARE_METATYPE(TMyObject)

// Enabled operators; AllText ("-1") only for the administrator role. With own scope
// on, an operator of another role sees only himself.
void FillAdminCombo(QComboBox *combo, const QString &allText);
// Enabled staff, with flagField ("u_cg", "u_xs", "u_kc") not 0 when given.
void FillUserCombo(QComboBox *combo, const QString &flagField, const QString &allText);
// Plain lists: blank entry (addBlank "1") then extraItem, then field of the rows.
void FillComboFromTable(QComboBox *combo, const QString &table, const QString &field, const QString &orderBy,
                        const QString &addBlank, const QString &extraItem);
// The same with extraItem before the blank entry.
void FillCxComboFromTable(QComboBox *combo, const QString &table, const QString &field, const QString &orderBy,
                          const QString &addBlank, const QString &extraItem);
void FillCxComboWithCodes(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                          const QString &orderBy, const QString &allText);
// Rows filtered by where ("where fy_fx = ?", values in params); extraText ("-1") last
// when both where and extraText are given.
void FillCxComboWithCodesWhere(QComboBox *combo, const QString &table, const QString &nameField,
                               const QString &codeField, const QString &orderBy, const QString &where,
                               const Params &params, const QString &extraText);
void FillCxComboWithCodesWhereFirst(QComboBox *combo, const QString &table, const QString &nameField,
                                    const QString &codeField, const QString &orderBy, const QString &where,
                                    const Params &params, const QString &allText);
void FillComboWithCodes(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                        const QString &orderBy);
// "所有仓库" ("-1") first only when allText is exactly that text.
void FillWarehouseCombo(QComboBox *combo, const QString &table, const QString &nameField, const QString &codeField,
                        const QString &orderBy, const QString &where, const Params &params, const QString &allText);
// "按实付款结算" ("1"), and for side "cg"/"xs" the entry that books the rest on account ("2").
void FillSettleModeCombo(QComboBox *combo, const QString &side);
// Code of the entry at index ("" for an entry without one).
QString GetComboCode(QComboBox *combo, int index);
QString GetCxComboCode(QComboBox *combo, int index);
// Adds an entry with its code.
void AddCodedItem(QComboBox *combo, const QString &text, const QString &code);

// The default records of new documents and the look-ups of master records that windows and
// postings share: the supplier and customer lists, the existence test of a field, the
// weekday's name. Where is constant SQL with "?" placeholders, its values come separately.
#pragma once
#include "common/DocumentKind.h"
#include "database/Database.h"

#include <QDate>
#include <QString>

// Default records ("" when the table has no qualifying row).
QString GetDefaultUserSn();
QString GetDefaultUserName();
QString GetDefaultSupplierSn();
QString GetDefaultSupplierName();
QString GetDefaultMemberSn();
QString GetDefaultMemberName();
QString GetFirstWholesaleMemberSn();
QString GetFirstWholesaleMemberName();
QString GetDefaultWarehouseSn();
QString GetDefaultWarehouseName();
QString GetDefaultUserSn(Database &db);
QString GetDefaultUserName(Database &db);
QString GetDefaultSupplierSn(Database &db);
QString GetDefaultSupplierName(Database &db);
QString GetDefaultMemberSn(Database &db);
QString GetDefaultMemberName(Database &db);
QString GetFirstWholesaleMemberSn(Database &db);
QString GetFirstWholesaleMemberName(Database &db);
QString GetDefaultWarehouseSn(Database &db);
QString GetDefaultWarehouseName(Database &db);

// Whether the first row of table filtered by where has a non-empty field.
bool GetTopValue(const QString &table, const QString &field, const QString &where, const Params &params = {});
bool GetTopValue(Database &db, const QString &table, const QString &field, const QString &where,
                 const Params &params = {});

// The enabled suppliers or customers (customers with their type's name as ktname), by id,
// limited to the operator's warehouses with own scope on (cs_shtc); or the members a sales
// slip may be made with (the member look-up's wholesale list), by code.
QString PartnerListSql(PartnerKind kind, bool descending, Params &params);
// The shared supplier and customer lists (Q_Ghsxx, Q_Khxx).
void OpenSupplierList();
void OpenCustomerList();
void OpenSupplierQuery(const QString &descending);
void OpenCustomerQuery(const QString &descending);

// Today's weekday, "星期日 " .. "星期六 " (with the trailing blank).
QString GetWeekdayName();
QString GetWeekdayName(const QDate &day);

// Printing a sales slip: the variables of the slip being keyed (its header lives only in
// the window until it is saved; a saved slip is filled by PrepareBillReport), and the
// pending list with its template spxsdsh.
#pragma once
#include "database/Database.h"
#include "platform/Report.h"

namespace sales {

// The header of the slip being keyed, as the window shows it.
struct EntryPrintValues {
    QString number;
    QString customerSn;
    QString warehouse, handler, account; // texts of the combos
    QString date;                        // with the time when cs_cs014 is on
    QString note, paperNumber;
    double due = 0, received = 0;
    int settlement = 0;                  // 0 "按实付款结算", 1 "余款记入应收帐"
};
// Sets every variable of the sale templates for the slip being keyed: company, customer,
// header, the settlement figures and the amounts in capitals.
void setEntryVariables(Database &db, report::Report &rep, const EntryPrintValues &v);

// The pending list's template and the name of its dataset.
inline const QString PendingListTemplate = QStringLiteral("spxsdsh.fr3");
inline const QString PendingListDataset = QStringLiteral("spxsdsh");
// Loads the pending list's template with the listed slips and the company variables.
bool preparePendingList(report::Report &rep, const Rows &listed);

} // namespace sales

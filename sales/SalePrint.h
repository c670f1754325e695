// Printing a sales slip being keyed: its header lives only in the window until it is
// saved (a saved slip is filled by PrepareBillReport).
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
    int settlement = 0; // 0 "按实付款结算", 1 "余款记入应收帐"
};
// Sets every variable of the sale templates for the slip being keyed: company, customer,
// header, the settlement figures and the amounts in capitals.
void setEntryVariables(Database &db, report::Report &rep, const EntryPrintValues &v);
// The same for the customer return being keyed: company, member, header, due and paid in capitals.
void setReturnEntryVariables(Database &db, report::Report &rep, const EntryPrintValues &v);

} // namespace sales

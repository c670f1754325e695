// The signed-in operator and the text globals through which windows hand values to
// the dialogs they open. The opener sets a global, shows the dialog modally, the
// dialog reads it on activation and may answer through it, and the opener clears it.
#pragma once
#include <QString>

// Signed-in operator, written by the sign-in.
extern QString CurAdminSn;   // a_sn of the operator
extern QString CurAdminName; // a_name of the operator
extern QString CurRoleSn;    // r_sn; "100001" is the built-in administrator role
extern QString LocalIP;      // local address of this machine, sent with gateway requests
extern QString DbFileName;   // file name of the open database under data/, "jxc.mdb"
extern QString LoginOk;      // "1" after a successful sign-in

// The administrator role: warehouse binding and own-scope lists do not restrict it.
inline const QString AdminRoleSn = QStringLiteral("100001");
// The walk-in member: earns no points, pays no stored value.
inline const QString WalkInMemberSn = QStringLiteral("100001");

// Values passed between windows.
extern QString CallerFlag;         // caller code of the pickers and type windows
extern QString SeleSn;             // goods code, document number or returned code
extern QString EditFlag;           // mode of the line editors and edit dialogs
extern QString FormFlag;           // document the pickers work on
extern QString OptFlag;            // "1" = search confirmed; "kcpd" = cancellations skip their question
extern QString OpenFlag;           // "0" = opened from the main window
extern QString ModeFlag;           // "1" = a filter dialog was confirmed; points earned after PostSale
extern QString KeyFlag;            // supplier name, staff name or picture base name
extern QString PayBillNo;          // document number handed to the payment dialog
extern QString PayAmount;          // amount in and result of the payment dialog
extern QString PayCallerCode;      // caller code of the payment and date-change dialogs
extern QString PrintStyleFlag;     // "cgjh"/"spxs" for the print-style dialog
extern QString LayoutFlag;         // "1" while a grid layout is being defined
extern QString DetailGoodsKey;     // goods code handed to the purchase-sale-stock statistics
extern QString SelCustomerSn;      // customer (or member) of the document being keyed
extern QString SelSupplierSn;      // supplier of the document being keyed
extern QString SelSourceBillNo;    // source document chosen in a picker
extern QString ReturnSourceBillNo; // document returned as a whole
extern QString CancelAuditResult;  // "ok" after a completed cancellation; callers clear it first
extern QString AuthAdminName;      // operator who authorised an action at the counter
extern QString AuthRoleSn;         // role of that operator
extern QString ScratchFlag;        // used only inside one activation
extern QString CurAccountSetName;  // name of the account set in use ("Storlane" by default)

// Pricing of the document being keyed (factors: 1 = full price, 0.8 = 20 % off).
extern QString CurMemberLevelSn; // member whose prices the front desk proposes
extern double CurMemberDiscount; // discount of that member's level
extern double MemberPrice;       // proposed unit price of the member price look-up
extern double MemberDiscount;    // level discount in, proposed discount out

// Back to the start values (program end, tests).
void ClearSessionGlobals();

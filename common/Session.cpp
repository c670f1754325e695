// Storage of the operator and hand-over globals.
#include "common/Session.h"

// These are the single definitions behind the extern declarations, so every window reads and
// writes the same variables. The texts start empty, apart from the database name. No lock guards
// them here.
QString CurAdminSn;
QString CurAdminName;
QString CurRoleSn;
QString LocalIP;
QString DbFileName = QStringLiteral("jxc.mdb");
QString LoginOk;

QString CallerFlag;
QString SeleSn;
QString EditFlag;
QString FormFlag;
QString OptFlag;
QString OpenFlag;
QString ModeFlag;
QString KeyFlag;
QString PayBillNo;
QString PayAmount;
QString PayCallerCode;
QString PrintStyleFlag;
QString LayoutFlag;
QString DetailGoodsKey;
QString SelCustomerSn;
QString SelSupplierSn;
QString SelSourceBillNo;
QString ReturnSourceBillNo;
QString CancelAuditResult;
QString AuthAdminName;
QString AuthRoleSn;
QString ScratchFlag;
QString CurAccountSetName;

QString CurMemberLevelSn;
// Starts at 0, although the factor for full price is 1; code that prices with it must have it set
// first.
double CurMemberDiscount = 0;
double MemberPrice = 0;
double MemberDiscount = 0;

// Takes the addresses of the globals, so the variables themselves are emptied and not copies. A
// text global added above must be listed here too, or it would carry its value past the reset.
void ClearSessionGlobals()
{
    for (QString *s : {&CurAdminSn,
                       &CurAdminName,
                       &CurRoleSn,
                       &LocalIP,
                       &LoginOk,
                       &CallerFlag,
                       &SeleSn,
                       &EditFlag,
                       &FormFlag,
                       &OptFlag,
                       &OpenFlag,
                       &ModeFlag,
                       &KeyFlag,
                       &PayBillNo,
                       &PayAmount,
                       &PayCallerCode,
                       &PrintStyleFlag,
                       &LayoutFlag,
                       &DetailGoodsKey,
                       &SelCustomerSn,
                       &SelSupplierSn,
                       &SelSourceBillNo,
                       &ReturnSourceBillNo,
                       &CancelAuditResult,
                       &AuthAdminName,
                       &AuthRoleSn,
                       &ScratchFlag,
                       &CurAccountSetName,
                       &CurMemberLevelSn})
        s->clear();
    // Kept out of the list because its start value is a file name, not an empty text.
    DbFileName = QStringLiteral("jxc.mdb");
    CurMemberDiscount = 0;
    MemberPrice = 0;
    MemberDiscount = 0;
}

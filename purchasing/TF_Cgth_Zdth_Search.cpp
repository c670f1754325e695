// "高级查询" of the purchase and return query.
#include "purchasing/TF_Cgth_Zdth_Search.h"

#include "purchasing/TF_Cgth_Zdth_Search_GhsSele.h"

// Ties the inherited partner box and button to supplier names and opens the supplier picker
// modally; the picker writes into tghs.
TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget *parent)
    : QuerySearch(QStringLiteral("供  货  商："), parent), tghs(tpartner), btnGhs(btnPartner)
{
}

void TF_Cgth_Zdth_Search::btnGhsClick()
{
    TF_Cgth_Zdth_Search_GhsSele picker(tghs, this);
    placePicker(&picker);
    picker.exec();
}

// Supplier picker of the purchase query's advanced search.
#include "purchasing/TF_Cgth_Zdth_Search_GhsSele.h"

#include "common/MasterRecords.h"

// Describes the supplier list to the shared pick dialog, which does the searching and picking: the
// query behind the grid, the columns shown, the fields searched and the field that supplies the
// name. Searching is wider than the display, since ghs_jm is matched but has no column. openList
// supplies the rows by opening the shared supplier query.
TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QLineEdit *target, QWidget *parent)
    : PartnerSearchPick(
        {.title = QStringLiteral("选择供货商"),
         .searchCaption = QStringLiteral("查找供货商(F2)："),
         .queryName = QStringLiteral("Q_Ghsxx"),
         .columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                     {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                     {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                     {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}},
         .searchFields = {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn"),
                          QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")},
         .nameField = QStringLiteral("ghs_name")},
        target, parent)
{
}

void TF_Cgth_Zdth_Search_GhsSele::openList() { OpenSupplierQuery(QStringLiteral("0")); }

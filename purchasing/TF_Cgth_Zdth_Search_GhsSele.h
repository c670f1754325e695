// The supplier picker of the purchase query's "高级查询": the enabled suppliers of the shared
// supplier list in the frame's partner pick dialog.
#pragma once
#include "frame/PartnerSearchPick.h"

class TF_Cgth_Zdth_Search_GhsSele : public PartnerSearchPick {
    Q_OBJECT
public:
    // target: the search dialog's supplier box, the only thing the picker writes.
    explicit TF_Cgth_Zdth_Search_GhsSele(QLineEdit *target, QWidget *parent = nullptr);

protected:
    void openList() override;
};

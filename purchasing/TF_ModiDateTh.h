// Changes the header of a pending purchase return: the return member of the frame's header
// changer family (amounts shown as keyed, no settlement; the warehouse must hold every goods).
#pragma once
#include "frame/HeaderChanger.h"

class TF_ModiDateTh : public HeaderChanger {
    Q_OBJECT
public:
    explicit TF_ModiDateTh(QWidget *parent = nullptr);

protected:
    void load(const Row &header) override;
    QString save() override;
};

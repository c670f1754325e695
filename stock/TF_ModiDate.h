// "修改开单日期" of the stock documents: the number, date and note of one pending document,
// the stock member of the frame's header changer family.
#pragma once
#include "frame/HeaderChanger.h"

class TF_ModiDate : public HeaderChanger {
    Q_OBJECT
public:
    explicit TF_ModiDate(QWidget *parent = nullptr);

protected:
    void load(const Row &header) override;
    QString save() override;
};

// "修改开单日期" of pending sales and customer returns: the sales member of the frame's
// header changer family (a sale's settlement row is its own; the customer stays).
#pragma once
#include "frame/HeaderChanger.h"

class TF_ModiDateXs : public HeaderChanger {
    Q_OBJECT
public:
    explicit TF_ModiDateXs(QWidget *parent = nullptr);

protected:
    void load(const Row &header) override;
    QString save() override;

private:
    bool isSale() const;
    double m_cardPaid = 0; // a sale's pos_czk as opened
};

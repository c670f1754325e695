// Changes the header of a pending purchase receipt: a member of the frame's header
// changer family with the receipt's columns and its settlement.
#pragma once
#include "frame/HeaderChanger.h"
#include "purchasing/PurchaseReceipt.h"

class TF_ModiDateJh : public HeaderChanger {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(QWidget *parent = nullptr);

protected:
    void load(const Row &header) override;
    QString save() override;
};

// The header change as the changer's controls hold it; the receipt and the return members share it
// (the settlement is the receipt's alone).
purchasing::HeaderChange typedHeaderChange(const HeaderChanger &d);

// "修改商品": edits the current goods of the goods list (by its id) with the add dialog's form;
// the code is locked once the goods has purchase lines or stock rows.
#pragma once
#include "masterdata/TF_Spxxgl_Add.h"

class TF_Spxxgl_Modi : public TF_Spxxgl_Add {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Modi(qint64 goodsId, QWidget *parent = nullptr);
    ~TF_Spxxgl_Modi() override;

    qint64 EditGoodsId = 0;
    QString &EditClassSn = ChosenClassSn;
    int &EditClassCid = ChosenClassCid;
    QString OldGoodsSn;

public slots:
    void FormActivate() override;
    void chooseCategory() override;
    void clearPictureClick() override;
    bool btnOKClick() override;

public:
    QCheckBox *chkTclb; // "当前类别采用相同提成"

protected:
    void done(int r) override;
};

extern TF_Spxxgl_Modi *F_Spxxgl_Modi;

// The goods receipt's picker and line editor: members of the frame's outstanding-line
// family over the lines of audited purchases.
#pragma once
#include "frame/OutstandingPicker.h"

class TF_Cgrk_Sele : public OutstandingLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgrk_Sele(QWidget *parent = nullptr);
    // Every opening starts from the form's defaults.
    static TF_Cgrk_Sele *fresh(QWidget *parent);
};

class TF_Cgrk_Add : public OutstandingPicker {
    Q_OBJECT
public:
    explicit TF_Cgrk_Add(QWidget *parent = nullptr);

protected:
    QVector<QueryModel::Column> goodsColumns() const override;
    OutstandingLineEditor *makeEditor() override { return TF_Cgrk_Sele::fresh(this); }
};

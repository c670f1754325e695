// The goods issue's picker and line editor: members of the frame's outstanding-line family
// over the lines of audited sales, which also guard the warehouse's physical stock.
#pragma once
#include "frame/OutstandingPicker.h"

class TF_Spck_Sele : public OutstandingLineEditor {
    Q_OBJECT
public:
    explicit TF_Spck_Sele(QWidget *parent = nullptr);
    static TF_Spck_Sele *fresh(QWidget *parent);

protected:
    std::optional<DocumentLine> confirmLine() override;
};

class TF_Spck_Add : public OutstandingPicker {
    Q_OBJECT
public:
    explicit TF_Spck_Add(QWidget *parent = nullptr);

protected:
    QVector<QueryModel::Column> goodsColumns() const override;
    void addAtOnce(const Row &line, QString &asked) override;
    OutstandingLineEditor *makeEditor() override { return TF_Spck_Sele::fresh(this); }
};

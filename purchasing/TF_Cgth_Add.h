// The goods picker of purchase returns: a member of the frame's picker family whose goods
// list shows the stock of the return's warehouse (limited by cs_ct and cs_kc), whose picked
// rows are read-only, and which asks or refuses once per add action for goods short of stock.
#pragma once
#include "frame/GoodsPicker.h"

class TF_Cgth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget *parent = nullptr);

    QString PickWarehouseSn;
    // The stock answer of the add action under way: "" not asked, "1" skip, "2" add.
    QString StockAnswer;

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    void addAtOnce(const Row &goods, QString &asked) override;
    LineEditor *lineEditor() override;
    QString sortColumn(const QString &field) const override;
    void activateMember() override;
};

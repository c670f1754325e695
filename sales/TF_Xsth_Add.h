// The goods picker of customer returns ("增加商品(销售退货)"): a member of the frame's picker
// family listing the goods the customer bought out of the return's warehouse (with cs_xt on)
// or every goods, the member's price for every picked row, read-only picked rows and no
// duplicate or stock questions.
#pragma once
#include "frame/GoodsPicker.h"

class TF_Xsth_Sele;

class TF_Xsth_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget *parent = nullptr);

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    void addAtOnce(const Row &goods, QString &asked) override;
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;
    void activateMember() override;
    bool enterMovesToList() const override { return false; }

private:
    TF_Xsth_Sele *m_editor = nullptr;
};

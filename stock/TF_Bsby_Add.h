// The goods picker of losses and overflows ("增加商品(商品报损)" / "增加商品(商品报溢)"): a
// member of the frame's picker family listing the goods the warehouse holds, one at a time;
// the picked rows are valued at the warehouse cost when they are confirmed.
#pragma once
#include "frame/GoodsPicker.h"

class TF_Bsby_Sele;

class TF_Bsby_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget *parent = nullptr);

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QStringList pickedSums() const override { return {QStringLiteral("ts_sl")}; }
    QString pickedRowsSql() const override;
    QString closeQuestion() const override { return QStringLiteral("所选商品还未保存，是否保存？"); }
    void addAtOnce(const Row &goods, QString &asked) override;
    // One goods at a time: a selection of many adds none.
    bool checkBulk(int count) override { return count <= 1; }
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;
    void activateMember() override;

private:
    TF_Bsby_Sele *m_editor = nullptr;
};

// The goods picker of transfers ("增加商品(库存调拨)"): a member of the frame's picker family
// listing the goods the out-warehouse holds, with a default quantity for adding many at
// once and the question on goods short in stock.
#pragma once
#include "frame/GoodsPicker.h"

class TF_Kcdb_Sele;

class TF_Kcdb_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget *parent = nullptr);

    // Adds the goods as one picked row of the default quantity, tested against the stock
    // its list row shows; the stock answer ("1" refused, "2" accepted) holds for one action.
    void AddGoods(const Row &goods, QString &stockAnswer);

    QLineEdit *tsl; // "默认添加数量："

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QStringList pickedSums() const override { return {QStringLiteral("ts_sl")}; }
    QString pickedRowsSql() const override;
    QString closeQuestion() const override { return QStringLiteral("所选商品还未保存，是否保存？"); }
    void addAtOnce(const Row &goods, QString &asked) override { AddGoods(goods, asked); }
    bool checkBulk(int count) override;
    // A picked row keeps the sale price in its discount column; the line has its own.
    DocumentLine lineOf(const DocumentLine &row) const override;
    QString sortColumn(const QString &field) const override;
    LineEditor *lineEditor() override;
    void activateMember() override;

private:
    TF_Kcdb_Sele *m_editor = nullptr;
};

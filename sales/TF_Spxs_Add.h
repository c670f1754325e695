// The goods picker of sales slips ("增加商品(商品销售)"): a member of the frame's picker
// family with a default quantity, the customer's and the warehouse's goods, the member's
// price for every picked row, and the questions on goods picked twice or short in stock.
#pragma once
#include "frame/GoodsPicker.h"
#include "sales/SalesSlip.h"

class QCheckBox;
class TF_Spxs_Sele;

class TF_Spxs_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget *parent = nullptr);

    // Adds the goods as one picked row valued at once (bulk and quick add), tested against the
    // stock its list row shows. The answers to the two questions hold for one add action.
    void AddGoods(const Row &goods, QString &answers);

    QLineEdit *tsl;           // "默认添加数量："
    QCheckBox *chkCk, *chkKh; // "显示当前仓库的商品", "显示当前客户的商品"

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QVector<QPair<QString, QString>> pickedEditable() const override;
    void addAtOnce(const Row &goods, QString &asked) override { AddGoods(goods, asked); }
    bool mayPickOne(const Row &goods) override;
    bool checkBulk(int count) override;
    void editPickedCell(qint64 rowId, const QString &key, const QString &text) override;
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;
    void activateMember() override;

private:
    TF_Spxs_Sele *m_editor = nullptr;
};

// The goods pickers of the split and the bundle, members of the frame's picker family:
// "增加商品(拆分商品)" lists every goods for the split's results, "增加商品(捆绑商品)" the
// goods of the warehouse chosen in it for the bundle's components. Both add one goods at a
// time, each picked row with its own warehouse, and keep the header goods out of every run
// of their lists.
#pragma once
#include "frame/GoodsPicker.h"

class QComboBox;
class TF_Cfkb_Sele;
class TF_Cfkb_Sele2;

class TF_Cfkb_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add(QWidget *parent = nullptr);
    // The goods split: never one of its own results.
    QString headerGoods;

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QString pickedRowsSql() const override;
    void addAtOnce(const Row &goods, QString &asked) override;
    bool checkBulk(int count) override { return count <= 1; }
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;

private:
    TF_Cfkb_Sele *m_editor;
};

class TF_Cfkb_Add2 : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cfkb_Add2(QWidget *parent = nullptr);
    // The goods made: never one of its own components.
    QString headerGoods;
    QComboBox *comCk; // "出库仓库：": where the components are taken from

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QString pickedRowsSql() const override;
    void addAtOnce(const Row &goods, QString &asked) override;
    bool checkBulk(int count) override { return count <= 1; }
    bool mayPickOne(const Row &goods) override;
    void copyPicked(Database &db, const QString &number) override;
    QString sortColumn(const QString &field) const override;
    LineEditor *lineEditor() override;
    void activateMember() override;

private:
    TF_Cfkb_Sele2 *m_editor;
    bool m_activating = false;
};

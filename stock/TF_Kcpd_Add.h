// The goods picker of stocktakes ("盘点商品添加"): a member of the frame's picker family
// listing the goods the warehouse holds; each picked goods is counted at its stock to begin
// with, and a goods already picked or already on the stocktake is refused.
#pragma once
#include "frame/GoodsPicker.h"

class TF_Kcpd_Sele;

class TF_Kcpd_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget *parent = nullptr);

    // Adds the goods as one picked row counted at its stock; a repeat is told once per
    // action (the mark) and skipped.
    void AddGoods(const Row &goods, QString &shownMark);
    // An empty basket confirms nothing and the picker stays open.
    void btnOKClick() override;

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QStringList pickedSums() const override { return {QStringLiteral("ts_dj"), QStringLiteral("ts_sl")}; }
    QString pickedRowsSql() const override;
    void addAtOnce(const Row &goods, QString &asked) override { AddGoods(goods, asked); }
    bool mayPickOne(const Row &goods) override;
    bool checkBulk(int count) override { return bulkAllowed(count, 1); }
    void copyPicked(Database &db, const QString &number) override;
    LineEditor *lineEditor() override;

private:
    bool alreadyOnIt(const QString &goods) const;
    TF_Kcpd_Sele *m_editor = nullptr;
};

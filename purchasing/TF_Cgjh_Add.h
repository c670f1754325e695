// The goods picker of purchase receipts: a member of the frame's picker family with a
// default quantity, the two list limits (the document's warehouse, its supplier's goods)
// and "添加新商品"; a goods picked twice is asked about.
#pragma once
#include "frame/GoodsPicker.h"

class QCheckBox;
class TF_Cgjh_Sele;

class TF_Cgjh_Add : public GoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget *parent = nullptr);

    void btnAddClick();

    QLineEdit *tsl;            // "默认添加数量："
    QCheckBox *chkCk, *chkGhs; // only the warehouse's / the supplier's goods
    QPushButton *btnAdd;       // "添加新商品"
    // The shape of the list as last built: "1" all, "2" the warehouse's, "3" the supplier's.
    QString ListShape;

protected:
    QString goodsListSql(Params &params, const QString *category) override;
    QVector<QueryModel::Column> goodsColumns() const override;
    QVector<QueryModel::Column> pickedColumns() const override;
    QVector<QPair<QString, QString>> pickedEditable() const override;
    void addAtOnce(const Row &goods, QString &asked) override;
    bool mayPickOne(const Row &goods) override;
    bool checkBulk(int count) override;
    void editPickedCell(qint64 rowId, const QString &key, const QString &text) override;
    DocumentLine lineOf(const DocumentLine &row) const override;
    LineEditor *lineEditor() override;
    QString sortColumn(const QString &field) const override;
    void activateMember() override;

private:
    TF_Cgjh_Sele *m_editor = nullptr;
};

// "POS 商品销售统计": the quantity and amount of the counter sales ("pos") per goods in a
// period; "查看明细" (or a double click) opens the goods' sale lines, "商品销售明细".
#pragma once
#include "frame/StatisticsWindow.h"

class ListGrid;

class TF_Posxs_Tj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tj(QWidget *parent = nullptr);

    QPushButton *btn_Mx; // "查看明细"
    ListGrid *gridTotals;

    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override { return gridTotals; }
    QString printTemplate() const override { return QStringLiteral("postj.fr3"); }
    QString printDataset() const override { return QStringLiteral("frxDBDataset1"); }
    bool documentsInView() const override { return false; }
    void resetFilters() override;

private:
    void btn_MxClick();
};

// "商品销售明细": the counter-sale lines of the goods SeleSn in the period handed over, with
// a cashier filter; it does not print.
class TF_Posxs_Tjmx : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Tjmx(QWidget *parent = nullptr);

    QLabel *g_name; // the goods name handed over
    QComboBox *comAdmin;
    ListGrid *gridLines;

    // The period and goods name of the opener, kept over the activation.
    void handOver(const QDate &from, const QDate &to, const QString &goodsName);
    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override { return gridLines; }
    bool documentsInView() const override { return false; }
    void resetFilters() override;

private:
    QDate m_from, m_to;
};

extern TF_Posxs_Tj *F_Posxs_Tj;
extern TF_Posxs_Tjmx *F_Posxs_Tjmx;

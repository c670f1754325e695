// "会员消费统计": the members' counter sales of a period ("销售单据表", with the lines of the
// clicked sale below) and the ledger lines of those sales with their margin ("销售商品汇总"),
// filtered by the member's level now and a text over the member.
#pragma once
#include "frame/StatisticsWindow.h"

class ListGrid;
class QTabWidget;

class TF_Posxs_Hy : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Hy(QWidget *parent = nullptr);

    QTabWidget *pages;
    QComboBox *comLb;
    QLabel *lMsg; // the number of the sale whose lines are shown
    QWidget *lowerPane;
    ListGrid *gridDocuments, *gridLines, *gridGoods;

    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLines();
    void applyColumns();
};

extern TF_Posxs_Hy *F_Posxs_Hy;

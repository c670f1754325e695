// "POS销售流水账": every sale header of a period whatever its origin or state, with the
// tenders, the cashier and the salesperson ("单据流水表"), and every sold line with a text
// search ("商品明细表"); each page keeps its own period.
#pragma once
#include "frame/StatisticsWindow.h"

class ListGrid;
class QTabWidget;

class TF_Posxs_Lsz : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Lsz(QWidget *parent = nullptr);

    QTabWidget *pages;
    QComboBox *comAdmin, *comUser;
    DateRangeBar *dates2; // tdate3, tdate4 of the lines page
    QDateEdit *tdate3, *tdate4;
    ListGrid *gridDocuments, *gridLines;

    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override;
    void resetFilters() override;
    void btn_PrinClick() override;

private:
    bool linesInView() const;
    void searchDocuments();
    void searchLines();
    void applyRights();
};

extern TF_Posxs_Lsz *F_Posxs_Lsz;

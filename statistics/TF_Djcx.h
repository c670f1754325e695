// "单据查询": the audited documents of every stock-moving kind of a period in one list, found
// by number, source number or remark, with the goods lines of the current one below and its
// print preview.
#pragma once
#include "frame/StatisticsWindow.h"

class QLabel;

class TF_Djcx : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget *parent = nullptr);
    QLineEdit *tname;
    ListGrid *cxGrid1, *cxGrid2;
    QLabel *xxnr;

    void btnSearch1Click() override;

protected:
    ListGrid *gridInView() const override { return cxGrid1; }
    QString currentNumber() const override;
    void resetFilters() override;

private:
    void showLines();
};

extern TF_Djcx *F_Djcx;

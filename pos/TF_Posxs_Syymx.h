// "打印当前收银员“…”明细": the goods the signed-in cashier sold over the days, net of the
// cashier's counter returns; printed and exported.
#pragma once
#include "frame/MasterDialog.h"

class ListGrid;
class QDateEdit;
class SharedQuery;

class TF_Posxs_Syymx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Syymx(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnSearchClick();
    void btnPrinClick();

public:
    QDateEdit *sdate, *eDate;
    ListGrid *cxGrid;

private:
    SharedQuery *Q_PosxsSyy;
};

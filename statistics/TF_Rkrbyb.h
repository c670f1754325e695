// "入库日报月报": goods received from suppliers net of purchase returns, per supplier, goods and
// day ("入库日报") or month ("入库月报"), with the ledger rows behind the current row below.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/BusinessReports.h"

class MonthRangeBar;
class PartnerPickPanel;
class QLabel;
class QTabWidget;

class TF_Rkrbyb : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Rkrbyb(QWidget *parent = nullptr);
    QLineEdit *tGhsName;
    QPushButton *btnGhsSele;
    PartnerPickPanel *RzPanel_Ghs1;
    MonthRangeBar *months;
    QTabWidget *PageControl1;
    ListGrid *cxGrid1, *cxGrid2, *cxGrid3, *cxGrid4;
    QLabel *LGhsName, *LGhsName2;

    void btnSearch1Click() override;
    bool dailyInView() const;
    statistics::StockInFilter currentFilter() const;

protected:
    ListGrid *gridInView() const override { return dailyInView() ? cxGrid1 : cxGrid2; }
    QString printTemplate() const override;
    QString printDataset() const override;
    QVector<report::ReportVariable> morePrintVariables() const override;
    bool documentsInView() const override { return false; }
    void resetFilters() override;

private:
    void showRows();
    QString m_supplierSn; // the supplier picked last
};

extern TF_Rkrbyb *F_Rkrbyb;

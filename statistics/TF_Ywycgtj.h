// "业务员采购统计": what each purchasing staff member bought in a period: the audited receipts
// and returns with the lines of the current one below, the goods detail, and totals per goods
// and handler. The search dialog's handler, kind and warehouse stay in force until it is
// confirmed again, across closing and reopening; its supplier lasts until a page change.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/PurchaseStatistics.h"

class QLabel;
class QTabWidget;

class TF_Ywycgtj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Ywycgtj(QWidget *parent = nullptr);

    QComboBox *comUser;
    QPushButton *btnFind; // "查找"
    QTabWidget *PageControl1;
    ListGrid *gridDj, *gridDjmx, *gridMx, *gridHz;
    QLabel *labelDj; // number, handler and supplier of the current document

    void btnSearch1Click() override;
    statistics::BuyerFilter currentFilter() const;
    // The dialog's filters kept for the next opening (tests start from none).
    static void clearKeptFilters();

public slots:
    void btnFindClick();

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override;
    bool documentsInView() const override;
    QString currentNumber() const override;
    void resetFilters() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showLines();
    QString m_supplierSn;
};

extern TF_Ywycgtj *F_Ywycgtj;

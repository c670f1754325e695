// "进销存统计": the stock ledger of a period as a detail ("明细表", one row per ledger row on
// its incoming or outgoing side) or a summary per goods ("汇总表": opening, receipts, issues,
// closing and their difference), at sale price or cost; the opening entries of any date;
// the row's document, its audit cancelled, and the cost synchronisation dialogs.
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/StockMovements.h"

class QCheckBox;
class QRadioButton;
class QStackedWidget;

class TF_Jxctj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Jxctj(QWidget *parent = nullptr);

    QLineEdit *tsplb; // the category, chosen in the tree panel
    CategoryPickPanel *RzPanel_GClass;
    QRadioButton *rMxb, *rHzb;
    QCheckBox *chkBq, *chkJq, *chkCbj, *chkQcjz, *chkZero;
    QPushButton *btn_Jgtb; // "价格核对"
    ListGrid *gridMx, *gridHz;
    BandHeader *bandsMx, *bandsHz;

    void btnSearch1Click() override;
    bool detailInView() const;
    // The summary in view is valued at cost with its difference band.
    bool differencesInView() const;
    statistics::MovementFilter currentFilter() const;

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override;
    bool documentsInView() const override { return detailInView(); }
    void resetFilters() override;
    void btn_UnChkClick() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void btn_JgtbClick();
    void showView(bool detail);
    void optionClicked();
    void applyColumns();

    QStackedWidget *m_pages;
    QString m_categorySn;
};

extern TF_Jxctj *F_Jxctj;

// "收银员收银统计": what cashiers took in over a period given to the second, as the sold lines
// of counter sales with cost and profit ("明细表") or as amounts due and received per
// operator over every sale header, with the current operator's documents below ("汇总表").
#pragma once
#include "frame/StatisticsWindow.h"
#include "statistics/PosReports.h"

class ListGrid;
class QRadioButton;
class QTimeEdit;

class TF_Posxs_Sytj : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Sytj(QWidget *parent = nullptr);

    QTimeEdit *ttime1, *ttime2;
    QComboBox *comAdmin;
    QRadioButton *rMxb, *rHzb;
    QWidget *panelDetail, *panelSummary;
    QLabel *lMsg; // the operator whose documents are listed
    ListGrid *gridDetail, *gridSummary, *gridDocuments;

    void btnSearch1Click() override;
    // The bounds: each date with its time, "yyyy-MM-dd HH:mm:ss".
    QString startSecond() const;
    QString endSecond() const;

protected:
    ListGrid *gridInView() const override;
    QString printTemplate() const override;
    QString printDataset() const override { return QStringLiteral("frxDBDataset1"); }
    bool documentsInView() const override { return false; }
    void resetFilters() override;
    void btn_PrinClick() override;

private:
    void showView(bool detail);
    void showDocuments();
    posreports::PosFilter filter() const;
};

extern TF_Posxs_Sytj *F_Posxs_Sytj;

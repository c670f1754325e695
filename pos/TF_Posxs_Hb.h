// "交班小票": the cashier's shift totals by tender, cash paid in and out, counter returns and
// member top-ups, the amount to hand over and the one handed over; confirming stores the
// handover, prints its receipt when asked and closes the checkout. "历次交班记录" lists
// earlier handovers.
#pragma once
#include "frame/MasterDialog.h"
#include "pos/PosShift.h"

#include <QHash>

class BandHeader;
class ListGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimeEdit;
class SharedQuery;

class TF_Posxs_Hb : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Posxs_Hb(QWidget *parent = nullptr);
    // The shift start the checkout hands over ("yyyy-MM-dd HH:mm:ss").
    void setShiftStart(const QString &start);
    QLabel *total(const QString &name) const { return m_totals.value(name); }
    const pos::HandoverTotals &totals() const { return m_counted; }

public slots:
    void FormActivate() override;
    void btnTjClick();
    void btnOKClick();
    void btnSearchClick();
    void btnViewClick();

public:
    QTabWidget *pages;
    QLabel *aname;
    QDateEdit *tsdate, *tedate, *tdate1, *tdate2;
    QTimeEdit *tstime, *tetime;
    QLineEdit *tsjje, *tnote;
    QCheckBox *chkPrin;
    QComboBox *comAdmin;
    ListGrid *cxGrid;
    BandHeader *bands; // "交班时间", "销售信息", "会员充值情况", "交款情况" over the history

private:
    QString startText() const;
    QString endText() const;
    void printHandover(qint64 id);

    QHash<QString, QLabel *> m_totals;
    pos::HandoverTotals m_counted;
    SharedQuery *Q_Jbgl;
};

// The one account ledger window: a period of the running account in the document, summary
// and detail views, with the account pick panel, handler and keyword filters, view
// document, recalculation, print and export; the payable ledger also pays a purchase
// document. TF_Yskgl and TF_Yfkgl are this window on their side, TF_Yskgl_Js and
// TF_Yfkgl_Js its recalculation dialog.
#pragma once
#include "accounts/AccountLedger.h"
#include "frame/MasterDialog.h"

class DateRangeBar;
class PartnerPickPanel;
class QueryViews;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class AccountLedgerWindow : public MasterDialog {
    Q_OBJECT
public:
    AccountLedgerWindow(const accounts::LedgerSide &side, QWidget *parent);
    ~AccountLedgerWindow() override;

    const accounts::LedgerSide &side() const { return m_side; }
    accounts::LedgerFilter filter() const;
    void search();

    void FormActivate() override;
    void btnViewClick();
    void btnRecalcClick();
    void btnPrintClick();
    void btnExportClick();
    void btnPayClick();

    DateRangeBar *dateRange;
    QLineEdit *edtName, *edtKey;
    QToolButton *btnPick;
    PartnerPickPanel *pickPanel;
    QComboBox *comUser;
    QueryViews *views;
    QCheckBox *chkAll, *chkZero;
    QPushButton *btnView, *btnRecalc, *btnPay, *btnExport, *btnPrint, *btnExit;
    QMenu *popMenu;
    QAction *actLayout, *actPay;

private:
    void applyViewControls();
    void showPopMenu(const QPoint &at);

    const accounts::LedgerSide &m_side;
    QString m_pickedSn;
};

// "重新计算应收款" / "重新计算应付款": the account (or all), the first date, and on confirmation
// the recalculation with its progress; EditFlag "1" when it ran.
class LedgerRecalcDialog : public MasterDialog {
    Q_OBJECT
public:
    LedgerRecalcDialog(const accounts::LedgerSide &side, const QString &accountText, bool onePartner,
                       const QString &partnerSn, const QString &fromDate, QWidget *parent);
    void btnOKClick();

    QLabel *lblAccount, *lblDate;

private:
    const accounts::LedgerSide &m_side;
    bool m_onePartner;
    QString m_partnerSn, m_from;
};

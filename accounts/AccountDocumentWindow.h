// The one list window of the account documents: date range with its presets, partner name
// with the pick panel, number or remark key, the grid with footers, add, modify, delete,
// audit of one row and of all rows, cancelled audit, the printed note, list print and
// export. TF_Yskdj, TF_Yfkdj, TF_Ysksk and TF_Yfkfk are this window on their kind.
#pragma once
#include "accounts/AccountDocs.h"
#include "frame/MasterDialog.h"

class DateRangeBar;
class ListGrid;
class PartnerPickPanel;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
namespace report {
class Report;
}

class AccountDocumentWindow : public MasterDialog {
    Q_OBJECT
public:
    AccountDocumentWindow(const DocumentKind &kind, QWidget *parent);

    const DocumentKind &kind() const { return m_kind; }
    // Audits the document of the number when the current list holds it (and the table holds
    // it unaudited); true when it was audited.
    bool checkDJ(const QString &billNo);
    // Takes back the audit of the current row.
    void unCheck();
    // Shows the printed note of the document.
    void prinDj(const QString &billNo);
    void search();

    DateRangeBar *dateBar;
    QLineEdit *edtName; // partner name, typed to filter the pick panel
    QLineEdit *edtKey;  // "单据号/备注："
    QToolButton *btnPick;
    PartnerPickPanel *pickPanel;
    ListGrid *grid;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnCheckAll, *btnView, *btnExport, *btnPrint, *btnExit;

public slots:
    void FormActivate() override;

private:
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnCheckAllClick();
    void btnPrintClick();
    void checkOneClick();
    void popMenu(const QPoint &at);

    const DocumentKind &m_kind;
    const accounts::AccountDocTexts &m_t;
    QString m_pickedSn; // the code last confirmed in the pick panel
    QMenu *m_menu;
    QAction *actAdd, *actModi, *actDel, *actCheck;
};

// The note of a document as "查看单据" shows it: its kind's template, the dataset "ysyfkd",
// comName, ysyfje (the balance) and yf (the amount in capitals). False when the template is missing.
bool prepareAccountNote(report::Report &report, const DocumentKind &kind, const QString &billNo);
// The list report of the grid: the kind's list template with the rows, date1 and date2.
bool prepareAccountList(report::Report &report, const DocumentKind &kind, const ListGrid &grid, const QString &date1,
                        const QString &date2);

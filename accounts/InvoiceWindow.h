// The one invoice window of both sides: the pending tab (rows waiting for audit and the
// manual invoices) and the ledger tab (the counted rows with each partner's opening and
// closing amount still to be invoiced), each with its date range and its detail and summary
// lists. TF_Fpcg and TF_Fpxs are this window on their side's description.
#pragma once
#include "accounts/InvoiceRegister.h"
#include "frame/MasterDialog.h"

#include <QDialog>
#include <optional>

class DateRangeBar;
class ListGrid;
class PartnerPickPanel;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
namespace report {
class Report;
}

// What a window shows of its side, by the table of differences between the two windows.
struct InvoiceWindowTexts {
    const invoices::InvoiceSide *side;
    QString caption, pendingTab, ledgerTab;
    int openRight, auditRight; // wlzk
    QString partnerLabel, codeColumn, nameColumn;
    QString manualNote;                                   // the hint beside the pending buttons
    QString addTitle, modifyTitle, group, partnerCaption; // the manual invoice dialog
    QString noPartner;                                    // "增加" without a picked partner
    QString registerRefusal, registerTitle, documentDate;
    QString auditItem, asideItem;    // right-click captions
    bool pendingSummaryCount = true; // the pending summary counts its rows
};
const InvoiceWindowTexts &purchaseInvoiceTexts();
const InvoiceWindowTexts &salesInvoiceTexts();

// What the entry dialog does: a new manual invoice, a change of one, an invoice registered
// on a ledger row.
enum class InvoiceEntryMode { Add, Modify, Register };

// One tab's filter bar and its two lists.
struct InvoiceTab {
    DateRangeBar *dateBar;
    QLineEdit *edtName, *edtKey; // ledger: tkey / tkey2 (tKhName1 on the sales side); pending: tkey21 / tkey22
    QToolButton *btnPick;
    QRadioButton *rbHzb, *rbMxb;
    QStackedWidget *stack;
    ListGrid *detail, *summary;
    PartnerPickPanel *pickPanel; // under the partner box
    bool isDetail() const;
    ListGrid *shown() const;
};

class InvoiceWindow : public MasterDialog {
    Q_OBJECT
public:
    InvoiceWindow(const InvoiceWindowTexts &texts, QWidget *parent);

    const InvoiceWindowTexts &texts() const { return m_t; }
    // Audits the first pending row of the number and queries the pending list again.
    bool checkDj(const QString &billNo);
    // Queries the tab shown.
    void search();

    QTabWidget *tabs;
    InvoiceTab pending, ledger;
    QPushButton *btnAdd, *btnModi, *btnDel, *btnCheckAll, *btnPrint1, *btnExport1, *btnExit1;
    QPushButton *btnRegister, *btnAside, *btnView, *btnRecalc, *btnPrint2, *btnExport2, *btnExit2;
    QString pickedSn() const { return m_pickedSn; }

public slots:
    void FormActivate() override;

private:
    void buildTab(InvoiceTab &tab, QWidget *page, bool isLedger);
    // The current row of the tab's detail list; none outside "明细表" (after showing
    // outsideDetail, when given) or on an empty list.
    std::optional<Row> detailRow(const InvoiceTab &tab, const QString &outsideDetail) const;
    bool isManual(const Row &row) const; // a manual invoice of this side
    // Opens the entry dialog on the row; true when it saved (the tab is queried again).
    bool runEntry(InvoiceEntryMode mode, const Row &row);
    void searchPending();
    void searchLedger();
    InvoiceTab &activeTab();
    invoices::InvoiceFilter filterOf(const InvoiceTab &tab) const;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void checkOneClick();
    void btnCheckAllClick();
    void btnRegisterClick();
    void btnAsideClick();
    void btnViewClick();
    void btnRecalcClick();
    void btnPrintClick();
    void btnExportClick();
    void pendingMenu(const QPoint &at);
    void ledgerMenu(const QPoint &at);
    void hideEvent(QHideEvent *event) override;
    void hidePanels();

    const InvoiceWindowTexts &m_t;
    QString m_pickedSn;     // SelSupplierSn / SelCustomerSn
    bool m_setting = false; // activation sets the radio buttons without querying
    QMenu *m_pendingMenu, *m_ledgerMenu;
    QAction *actCheck, *actAdd, *actModi, *actDel, *actAside;
};

// The report of the list shown on a tab: its template and dataset, date1 and date2 of the
// tab and the company variables. False when the template cannot be loaded.
bool prepareInvoiceList(report::Report &report, const InvoiceWindow &window, bool ledgerTab);

// Registers TF_Fpcg and TF_Fpxs with the rights of their main-window buttons.
void registerInvoiceWindows();

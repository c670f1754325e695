// "业务员管理": one staff member at a time as a salesperson — his audited purchase and sales
// documents with their ledger lines, his purchase and sales totals, his remark and his dated
// log ("业务员日志", TF_Ywyrz_Add and TF_Ywyrz_Modi).
#pragma once
#include "frame/MasterDialog.h"

// Declares a window that works on one staff member at a time, and the dialogs that edit that
// person's log. A choice in the picker sets the id and code held here, and the other grids and
// fields are filled from them. The dialogs inherit one layout and one OK handler, and each
// supplies its own way to fill and save the entry.
class ListGrid;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TF_Ywygl : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Ywygl(QWidget *parent = nullptr);
    ~TF_Ywygl() override;
    ListGrid *documents() const { return cxGrid11; }
    ListGrid *lines() const { return cxGrid12; }
    ListGrid *logGrid() const { return cxGridRz; }
    ListGrid *picker() const { return cxGridYwy; }
    // Tells whether Esc and F5 currently act on the picker or on the window.
    bool pickerShown() const;
    QMenu *performanceMenu() const { return m_performance; }

public slots:
    void FormActivate() override;
    void tkeyChanged();
    void btnSearchClick();
    void btnGhs1OKClick();
    void btnGhs1ExitClick();
    void cxGrid11ViewCellClick();
    void btnChaKanClick();
    void cxPageChange();
    void btnSaveClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnYwyglClick();
    void btnYwyyjClick();
    void btnYCgClick();
    void btnYXsClick();

public:
    QLineEdit *tkey;
    QPushButton *btnSearch, *btnYwygl, *btnYwyyj, *btnExit;
    QLabel *u_name, *u_duty, *u_tele, *u_address, *cgje, *xsje;
    QTabWidget *cxPage;
    QPlainTextEdit *tnote;
    QPushButton *btnSave, *btnAdd, *btnModi, *btnDele;
    QFrame *pnlYwy;
    QPushButton *btnGhs1OK, *btnGhs1Exit;

protected:
    void done(int r) override;

private:
    void chooseSalesperson();
    void openLog();
    void openStatistics(const QString &window);
    void showPicker();
    QWidget *buildDocumentsTab();
    QWidget *buildLogTab();
    void buildPicker();

    // In order: the documents, the lines of the current document, the log, and the staff list of
    // the picker.
    ListGrid *cxGrid11, *cxGrid12, *cxGridRz, *cxGridYwy;
    QMenu *m_popup, *m_performance;
    // Kept as members because FormActivate shows or hides each one by whether its window is
    // registered.
    QAction *m_purchaseStats, *m_salesStats;
    qint64 m_staffId = 0; // the record of the salesperson shown
    // The code of the same person, used for the documents, totals and log. It changes together
    // with m_staffId, in chooseSalesperson.
    QString m_staffSn;
};

extern TF_Ywygl *F_Ywygl;

// The two log dialogs, both "业务员日志".
class YwyrzDialog : public MasterDialog {
    Q_OBJECT
public:
    explicit YwyrzDialog(QWidget *parent);

public slots:
    // Returns true once the entry is saved and the dialog accepted, false if the text was refused.
    bool btnOkClick();

public:
    QDateEdit *tdate;
    QPlainTextEdit *tnote;
    QPushButton *btnOk, *btnExit;

protected:
    // Called by btnOkClick after the text has passed its check, with the date as yyyy-MM-dd.
    virtual void save(const QString &date, const QString &content) = 0;
};

class TF_Ywyrz_Add : public YwyrzDialog {
    Q_OBJECT
public:
    TF_Ywyrz_Add(const QString &staffSn, QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    void save(const QString &date, const QString &content) override;

private:
    QString m_staffSn;
};

class TF_Ywyrz_Modi : public YwyrzDialog {
    Q_OBJECT
public:
    explicit TF_Ywyrz_Modi(QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    void save(const QString &date, const QString &content) override;

private:
    // The log entry being edited, 0 until FormActivate has read it.
    qint64 m_id = 0;
};

// Purchase receipt entry: lines are written as they are keyed, the header on save; the
// second tab lists the receipts waiting for audit.
#pragma once
#include "frame/DocumentWindow.h"
#include "purchasing/PurchaseReceipt.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QToolButton;
class ListGrid;
namespace report {
class Report;
}

// The description of the purchase receipt kind.
const DocumentKind &PurchaseReceiptKind();

class TF_Cgjh : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);
    ~TF_Cgjh() override;

    // Published operations (pickers and editors call them).
    void openGridViewData(const QString &billNo);
    void updateBottomJe();
    // One cell edit written to the line with the id; page "cgjh" entry grid, "cgjhsh" pending lines.
    void setChange(qint64 lineId, const QString &value, const QString &field, const QString &page);
    void updateCheckShdjYfje();
    void setShspList();
    // Audits one document; "" when audited (or nothing to do), else the reason.
    QString checkDj(const QString &billNo);
    // Fills the report for the number: flag "1" from the window, "2" from the stored document.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);
    void show_Add_Form();
    void ghsFilter(const QString &text);

    // Handlers.
    void FormActivate() override;
    void btnOKClick();
    void btnSearch2Click();
    void dateCgChange();
    void tSptmEnter();
    void btnModiClick();
    void btnDelClick();
    void btnNewClick();
    void takeSupplier();
    void preview(const QString &billNo, const QString &flag);

    // Controls (established names).
    QLineEdit *tghs;
    QComboBox *comCk;
    QDateEdit *dateCg;
    QLineEdit *tyfje;
    QLineEdit *tsfje;
    QComboBox *comJsfs;
    QComboBox *comUser;
    QLabel *labSn2;
    QLineEdit *tsn2;
    QLineEdit *tnote;
    QLabel *labFp;
    QLineEdit *tfpno;
    QLineEdit *tfpje;
    QWidget *RzPanel_Yhzh;
    QComboBox *comYhzh;
    QCheckBox *chkZj;
    QPushButton *btnAdd, *btnNew, *btnModi, *btnDel, *btnUser, *btnNote;
    QToolButton *btnPrin;
    QFrame *RzPanel_Tm;
    QLineEdit *tSptm;
    QAction *actNoRepeat;  // "同一条码不能重复添加商品(&Y)"
    QAction *actEditAfter; // "添加完商品后打开修改窗口(&Z)"
    QFrame *RzPanelGhs;
    QLineEdit *tkey;
    ListGrid *ghsGrid;
    QComboBox *comSx;

    QString AppliedBillDate;
    QString PrintingFlag = QStringLiteral("0");
    QString BatchPrintingFlag;

    // The number being keyed and the document's date as text.
    QString billNo() const;
    QString billDate() const;
    // The header as keyed.
    purchasing::ReceiptHeader currentHeader() const;
    // The last report prepared (tests look at it).
    report::Report *lastReport() const { return m_report.get(); }

protected:
    bool saveDocument() override { btnOKClick(); return m_saved; }
    void discardLines() override;
    void cellEdited(const QString &page, qint64 lineId, const QString &key, const QString &text) override;
    void runPendingQuery() override { btnSearch2Click(); }
    void loadPendingLines() override { setShspList(); }
    QString auditDocument(const QString &number) override { return checkDj(number); }
    void deletePendingDocument() override;
    void addPendingLine() override;
    void modifyPendingLine() override;
    void deletePendingLineAction() override;
    void changePendingHeader() override;
    void viewPendingDocument() override;
    void printPendingList() override;
    void printAllPending() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setLineButtons();
    void fillCombos();
    void printEntry(bool previewOnly);
    void openLineEditor(const QString &mode);

    bool m_saved = false;
    bool m_settingDate = false;
    std::unique_ptr<report::Report> m_report;
};

extern TF_Cgjh *F_Cgjh;

// Purchase return entry: goods go back to a supplier from one warehouse. Lines are written
// as they are keyed (only through the picker and the line editor), the header on save; the
// second tab lists the returns waiting for audit. The frame does the rest.
#pragma once
#include "frame/DocumentWindow.h"
#include "purchasing/PurchaseReturn.h"

class QDateEdit;
class TF_Cgth_Add;
class TF_Cgth_Sele;
class TF_ModiDateTh;

class TF_Cgth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget *parent = nullptr);

    void FormActivate() override;
    void btnOKClick();
    // Audits one return; "" when audited (or nothing to do or answered No), else the reason.
    QString checkDj(const QString &billNo);
    // Fills the report for the number: flag "1" from the window, "2" from the stored return.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);
    // "添加商品(F2)": only once a supplier is chosen.
    void show_Add_Form() override;
    // "审核单据(&W)": through the audit dialog, where refund, remark and account may change.
    void auditCurrent() override;
    // "整单退货": the purchase query in return mode, whose chosen receipt fills this window.
    void btnZdthClick();
    // A receipt returned as a whole: its header into this window (a window not asking for it
    // gets a new number and its lists first); the query copies the lines under billNo().
    void takeWholeReturn(const Row &receipt, bool prepareNew) override;

    // Header controls (established names).
    QComboBox *comCk;
    QDateEdit *dateCg;
    QLabel *labYfje, *labSfje;
    QLineEdit *tyfje, *tsfje;
    QComboBox *comUser;
    QLineEdit *tnote;
    QLabel *labFp;
    QLineEdit *tfpno, *tfpje;
    QPushButton *btnUser, *btnNote;
    QPushButton *btnWhole; // "整单退货": a whole receipt returned, from the purchase query

    QString billDate() const override;
    QString warehouseSn() const override;
    // The header as keyed.
    purchasing::ReturnHeader currentHeader() const;

    TF_Cgth_Add *picker();
    TF_Cgth_Sele *editor();

protected:
    bool saveDocument() override;
    void editLine(bool, qint64, const QString &, const QString &) override {} // read-only grids
    QString addByBarcode(const QString &, bool) override { return {}; }       // no barcode panel
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override;
    void removePending(const QString &number) override;
    bool removePendingLine(const QString &number, qint64 lineId) override;
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setColumnRights();

    bool m_saved = false;
    // A whole-document return keeps the refund of the receipt it copies while it is being
    // prepared; from the operator's first line change on, the refund follows the due again.
    bool m_keepCopiedRefund = false;
    TF_Cgth_Add *m_picker = nullptr;
    TF_ModiDateTh *m_changer = nullptr;
};

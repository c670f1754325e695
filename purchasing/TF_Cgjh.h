// Purchase receipt entry: lines are written as they are keyed, the header on save; the
// second tab lists the receipts waiting for audit. The frame does the rest.
#pragma once
#include "frame/DocumentWindow.h"
#include "purchasing/PurchaseReceipt.h"

class QCheckBox;
class QDateEdit;
class TF_Cgjh_Add;
class TF_Cgjh_Sele;
class TF_ModiDateJh;

class TF_Cgjh : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget *parent = nullptr);
    ~TF_Cgjh() override;

    void FormActivate() override;
    void btnOKClick();
    // Audits one document; "" when audited (or nothing to do), else the reason.
    QString checkDj(const QString &billNo);
    // Fills the report for the number: flag "1" from the window, "2" from the stored document.
    void setPrinPara(const QString &billNo, const QString &flag, report::Report &rep);

    // Header controls (established names).
    QComboBox *comCk;
    QDateEdit *dateCg;
    QLabel *labYfje, *labSfje;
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
    QCheckBox *chkZj;
    QPushButton *btnUser, *btnNote;

    QString billDate() const override;
    QString warehouseSn() const override;
    // The header as keyed.
    purchasing::ReceiptHeader currentHeader() const;

    TF_Cgjh_Add *picker();
    TF_Cgjh_Sele *editor();

protected:
    bool saveDocument() override;
    void editLine(bool pending, qint64 lineId, const QString &key, const QString &text) override;
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override { return checkDj(number); }
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    void fillCombos();
    void setColumnRights();

    bool m_saved = false;
    TF_Cgjh_Add *m_picker = nullptr;
    TF_Cgjh_Sele *m_editor = nullptr;
    TF_ModiDateJh *m_changer = nullptr;
};

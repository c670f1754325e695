// Wholesale sales slip ("商品销售"): a member of a wholesale level takes goods out of one
// warehouse. Lines are written as they are keyed, the header on saving; the second tab
// lists the slips waiting for audit. The document frame does the rest.
#pragma once
#include "frame/DocumentWindow.h"
#include "sales/SalesSlip.h"

class QCheckBox;
class QDateEdit;
class QToolButton;
class TF_Spxs_Add;
class TF_Spxs_Sele;

class TF_Spxs : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget *parent = nullptr);
    ~TF_Spxs() override;

    void FormActivate() override;
    void btnOKClick();
    // Audits one saved slip; "" when audited, refused (the operator was told) or already done,
    // else the failure.
    QString checkDj(const QString &number);
    // Fills the report of the number: mode "1" from the window, "2" from the saved slip.
    void setPrinPara(const QString &number, const QString &mode, report::Report &rep);

    // Header controls (established names). The customer's name box is the frame's partner box.
    QLineEdit *tkh;
    QComboBox *comCk;
    QDateEdit *dateCg;
    QLabel *labYfje, *labSsje;
    QLineEdit *tyfje, *tssje, *tzhje;
    QComboBox *comJsfs, *comUser;
    QPushButton *btnUser, *btnNote;
    QLabel *labSn2, *labFp;
    QLineEdit *tsn2, *tnote, *tfpno, *tfpje;
    QCheckBox *chkZj;           // "本单商品直接出库"
    QToolButton *btnImport;     // "导入、导出"
    QAction *actImport, *actExportLines;
    QPushButton *btnWxsk;       // "微信收款(F6)"

    // The customer chosen (the member whose prices apply).
    const sales::SlipCustomer &customer() const { return m_customer; }

    QString billDate() const override;
    QString warehouseSn() const override;
    sales::SlipHeader currentHeader() const;

    TF_Spxs_Add *picker();
    TF_Spxs_Sele *editor();

protected:
    bool saveDocument() override;
    void editLine(bool pending, qint64 lineId, const QString &key, const QString &text) override;
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    QString auditDocument(const QString &number) override { return checkDj(number); }
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    void takeCustomer(const QString &memberSn);
    void refillCombos();
    void applyColumnRights();
    void exportLines();

    sales::SlipCustomer m_customer;
    bool m_saved = false;
    TF_Spxs_Add *m_picker = nullptr;
    TF_Spxs_Sele *m_editor = nullptr;
};

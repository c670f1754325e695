// Wholesale sales slip ("商品销售"): a member of a wholesale level takes goods out of one
// warehouse. Lines are written as they are keyed, the header on saving; the second tab
// lists the slips waiting for audit. The document frame does the rest.
#pragma once
#include "frame/DocumentWindow.h"
#include "sales/SalesSlip.h"

class QCheckBox;
class QDateEdit;
class TF_ModiDateXs;
class QToolButton;
class TF_Spxs_Add;
class TF_Spxs_Sele;

class TF_Spxs : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget *parent = nullptr);
    void FormActivate() override;
    // Audits one saved slip; "" when audited, refused (the operator was told) or already done,
    // else the failure.
    QString checkDj(const QString &number);
    // "保存(F5)".
    void btnOKClick() { saveDocument(); }
    // "从Excel导入商品销售单(&E)".
    void openImport();
    // "微信收款(F6)": the barcode payment of the slip being keyed.
    void btnWxskClick();
    // Fills the report of the number: mode "1" from the window, "2" from the saved slip.
    void setPrinPara(const QString &number, const QString &mode, report::Report &rep);

    // Header controls (established names). The customer's name box is the frame's partner box;
    // tzhje shows the member's card balance.
    QLineEdit *tkh, *tyfje, *tssje, *tzhje, *tsn2, *tnote, *tfpno, *tfpje;
    QComboBox *comCk, *comJsfs, *comUser;
    QDateEdit *dateCg;
    QLabel *labYfje, *labSsje, *labSn2, *labFp;
    QPushButton *btnUser, *btnNote;
    QCheckBox *chkZj;       // "本单商品直接出库"
    QToolButton *btnImport; // "导入、导出"
    QAction *actImport, *actExportLines;
    QPushButton *btnWxsk; // "微信收款(F6)"

    // The customer chosen (the member whose prices apply).
    const sales::SlipCustomer &customer() const { return m_customer; }

    QString billDate() const override;
    QString warehouseSn() const override;
    sales::SlipHeader currentHeader() const;
    TF_Spxs_Add *picker() const { return m_picker; }

protected:
    // The sale's members of the frame's families.
    GoodsPicker *goodsPicker() override;
    LineEditor *lineEditor() override;
    HeaderChanger *headerChanger() override;
    // Its line rules, totals, saving, audit and printing.
    void editLine(bool pending, qint64 lineId, const QString &key, const QString &text) override;
    QString addByBarcode(const QString &code, bool refuseRepeats) override;
    void updateBottomJe() override;
    void retotal(const QString &number) override;
    bool saveDocument() override;
    QString auditDocument(const QString &number) override { return checkDj(number); }
    void fillReport(const QString &number, bool stored, report::Report &rep) override;

private:
    void takeCustomer(const QString &memberSn);
    void applyColumnRights();
    void exportLines();

    sales::SlipCustomer m_customer;
    TF_Spxs_Add *m_picker = nullptr;
    TF_Spxs_Sele *m_editor = nullptr;
    TF_ModiDateXs *m_changer = nullptr;
};

// "添加供货商" and "修改供货商": twin dialogs on one supplier. The add dialog records a
// non-zero opening payable as an audited "YF" document; the modify dialog works on the
// current row of Q_Ghsxx and lets the opening payable be corrected while it is still the
// newest entry of the supplier's account.
#pragma once
#include "frame/MasterDialog.h"
#include "masterdata/SupplierData.h"

class ListGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QTextEdit;
class QToolButton;

class SupplierDialog : public MasterDialog {
    Q_OBJECT
public:
    SupplierDialog(const QString &callerCode, QWidget *parent);
    ~SupplierDialog() override;
    suppliers::SupplierInput input() const;
    bool isZonePanelShown() const;
    ListGrid *zoneGrid() const { return m_zoneGrid; }

public slots:
    virtual bool btnOKClick() = 0; // "确定(F5)"
    void btnTypeClick();
    void btnZoneClick();
    void tZoneChange();
    void zonePanelOK();  // "确定(F5)" of the region panel, double click
    void zonePanelAdd(); // "添加(F8)"
    void fillTypes();

public:
    QLineEdit *ghs_name;
    QComboBox *comType;
    QToolButton *btnType;
    QLineEdit *tZone;
    QToolButton *btnZone;
    QLineEdit *ghs_tele, *ghs_lxr;
    CurrencyEdit *ghs_lwje;
    QCheckBox *chkDefault, *chkForbid;
    QLineEdit *ghs_address;
    QTextEdit *ghs_note;
    QFrame *cxPanelZone;

protected:
    void done(int r) override;
    void openZones();
    void clearFields();
    QString m_callerCode;
    ListGrid *m_zoneGrid;
};

class TF_Ghsgl_Add : public SupplierDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(QWidget *parent = nullptr);
    QString addedSn() const { return m_added; }

public slots:
    void FormActivate() override;
    bool btnOKClick() override;

private:
    QString m_added;
};

class TF_Ghsgl_Modi : public SupplierDialog {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(QWidget *parent = nullptr);
    bool payableEditable() const;

public slots:
    void FormActivate() override;
    bool btnOKClick() override;

private:
    qint64 m_id = 0;
    QString m_sn;
    QString m_newestText;
};

// "查找" of the purchase statistics: warehouse, document kind, handler and supplier for the
// next search. The salesperson purchase statistics use the same dialog with its handler
// captioned "业 务 员：".
#pragma once
#include "frame/MasterDialog.h"

class PartnerPickPanel;
class QComboBox;
class QLineEdit;
class QPushButton;

class TF_Spcgtj_Cx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget *parent = nullptr) : TF_Spcgtj_Cx(QStringLiteral("经 办 人："), parent) {}

    QComboBox *comCk, *comDj, *comUser;
    QLineEdit *tghs;
    QPushButton *btnGhs;
    PartnerPickPanel *RzPanel_Ghs;
    bool confirmed() const { return m_confirmed; }

    // What was chosen: the supplier picked from the panel ("" when none), the trimmed typed
    // supplier text, the handler's name, the kind's text and the warehouse's code ("" for
    // every one).
    QString supplierSn() const { return m_supplierSn; }
    QString supplierText() const;
    QString handler() const;
    QString kind() const;
    QString warehouseSn() const;

public slots:
    void FormActivate() override;
    void btnOKClick();

protected:
    TF_Spcgtj_Cx(const QString &handlerCaption, QWidget *parent);

private:
    QString m_supplierSn;
    bool m_confirmed = false;
};

class TF_Ywycgtj_Cx : public TF_Spcgtj_Cx {
    Q_OBJECT
public:
    explicit TF_Ywycgtj_Cx(QWidget *parent = nullptr) : TF_Spcgtj_Cx(QStringLiteral("业 务 员："), parent) {}
};

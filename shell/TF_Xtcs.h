// "系统设置": the company data and every system, point-of-sale and mail setting.
#pragma once
#include "frame/MasterDialog.h"
#include "shell/SystemSettings.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TF_Xtcs : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget *parent = nullptr);
    // The control that edits the column (named after it).
    QWidget *control(const QString &column) const { return m_controls.value(column); }

public slots:
    void FormActivate() override;
    void btnOKClick();      // "确定(F5)": save, then reload the settings
    void btnDefaultClick(); // "恢复默认系统设置"
    void btnTestMailClick(); // "发送测试邮件(仅测试,不含附件)"

public:
    QTabWidget *tabs;
    QGroupBox *groupMail, *groupPayment, *groupDrawer, *groupScale;
    QPushButton *btnOK, *btnDefault, *btnTestMail, *btnSmtp;
    QLabel *linkMerchantSheet; // "“微信支付商户资料表”"

private:
    // Saving; false when a check refused it.
    bool saveValues();
    void loadValues();
    settings::Values collect() const;
    void showMailType();

    QHash<QString, QWidget *> m_controls;
    QHash<QString, QWidget *> m_rows; // label + control of a row, to hide with the mail type
    settings::Values m_loaded;
    bool m_receiptOnAtOpen = false;
    bool m_issueOnAtOpen = false;
    QStringList m_retyped; // secret columns typed anew since loading
};

// "备份当前数据库": the backup that the set-up guide offers before it clears data; it keeps
// only the backup folder and the backup on exit, and switches the automatic backup off.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;

class TF_Backup2 : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget *parent = nullptr);

    QLineEdit *edtPath; // "备份路径："
    QCheckBox *chkExit; // "系统退出时自动备份"
    QProgressBar *pbBack;

public slots:
    void FormActivate() override;
    void btnBackClick();
    void btnOKClick(); // "确定(F5)"
};

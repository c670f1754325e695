// "备份/恢复数据库": a backup of the open database by hand with the automatic-backup
// settings, and the restore of a backup over it.
#pragma once
#include "frame/MasterDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QTabWidget;
class QTimer;

class TF_Backup : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void chkAutoClick();
    void btnBackClick();    // folder chooser
    void btnRestoreClick(); // file chooser
    void cxPageChange();
    void btnOKClick(); // "确定(F5)"
    void Image1Click();
    void btnCloseClick();
    void Timer1Timer();

public:
    QTabWidget *cxPage;
    QLineEdit *edtPath, *edtRestore;
    QCheckBox *chkAuto, *chkExit;
    QSpinBox *edtHours;
    QComboBox *comDays;
    QProgressBar *pbBack, *pbRestore;
    QFrame *panelNote;
    QTimer *Timer1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void backUp();
    void restore();
    QProgressBar *activeBar() const;
};

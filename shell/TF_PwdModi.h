// "修改密码": the signed-in operator changes the own password.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_PwdModi : public QDialog {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget *parent = nullptr);

    QLabel *aname;
    QLineEdit *tOldPwd;
    QLineEdit *tnewpwd;
    QLineEdit *tnewpwd2;
    QPushButton *btnOK;
    QPushButton *btnExit;

public slots:
    void FormActivate();
    void btnOKClick();
    void btnExitClick();
    // Enter moves to the next field, F5 changes, Esc closes; true when the key was used.
    bool FormKeyDown(int key);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

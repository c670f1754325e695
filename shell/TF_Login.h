// The sign-in dialog: which operator works, and that operator's password.
#pragma once
#include <QDialog>
#include <QPointer>

class Database;
class Row;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget *parent = nullptr);

    QComboBox *comAdmin;
    QLineEdit *tpwd;
    QLabel *lMsg;
    QPushButton *btnOK;
    QPushButton *btnCancel;

public slots:
    void FormActivate();
    void comAdminPropertiesChange();
    void btnOKClick();
    void btnCancelClick();
    // Enter and F5 sign in, Esc cancels; true when the key was used.
    bool FormKeyDown(int key);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    void fillOperators();
    // Steps 4 to 9 of a sign-in whose password matched.
    void signIn(Database &db, const Row &row);
};

// The dialog of operator changes, kept after its first use.
extern QPointer<TF_Login> F_Login;

// The local address of this machine: the first IPv4 address of an interface that is up
// and not the loopback, else "127.0.0.1".
QString LocalIPAddress();

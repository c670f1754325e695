// The screen lock: covers the program until the signed-in operator types the password.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget *parent = nullptr);

    QLabel *lAdmin;
    QLineEdit *tpwd;
    QPushButton *btnOK;
    bool unlocked() const { return m_unlocked; }

public slots:
    void FormActivate();
    void btnOKClick();
    // F4 is swallowed, F5 unlocks; true when the key was used (Esc is swallowed too).
    bool FormKeyDown(int key);
    // Only an unlock closes the lock.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_unlocked = false;
};

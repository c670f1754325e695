// The loading window: forces the date formats, sets the edition texts and closes after three steps.
#pragma once
#include <QDialog>

class QLabel;
class QTimer;

class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);
    int step() const { return m_step; }
    QString message() const;

public slots:
    void FormActivate();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *lMsg;
    QTimer *Timer1;
    int m_step = 0;
    bool m_activated = false;
};

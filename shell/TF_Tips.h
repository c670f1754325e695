// "系统提示": a small notice that rises at the lower right corner, stays about three
// seconds and slides away again.
#pragma once
#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;

class TF_Tips : public QWidget {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget *parent = nullptr);

    QString tipMsg;          // set by the caller before showing
    int Step = 1;            // phase 1, 2 or 3
    int speed = 2;           // pixels per tick
    QDateTime ShowBeginTime; // when the current resting phase began

    QTimer *Timer1;
    QTimer *Timer2;
    QLabel *label;

public slots:
    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent *event) override;
};

extern TF_Tips *F_Tips;

// Creates the notice once, sets its text and shows it without blocking the caller.
void ShowTip(const QString &message);

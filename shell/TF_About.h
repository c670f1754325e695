// The about box: the program's picture and the edition's web address.
#pragma once
#include <QDialog>

class QLabel;

class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);

    QLabel *homeUrl;

public slots:
    void FormActivate();
    void Image1Click();
    bool FormKeyDown(int key);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// "列表信息界面布局调整操作提示": the hint shown before a grid's column layout is adjusted.
#pragma once
#include <QDialog>

class QPushButton;

class TF_GridMsg : public QDialog {
    Q_OBJECT
public:
    explicit TF_GridMsg(QWidget *parent = nullptr);

    QPushButton *btnOK;
    QPushButton *btnCancel;

public slots:
    void FormActivate();
    void btnOKClick(); // LayoutFlag "1": the operator goes on to adjust the layout
    void btnCancelClick();
    bool FormKeyDown(int key);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// "数据导出": writes the branch workbook for head office into a chosen folder.
#pragma once
#include "frame/MasterDialog.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

class TF_FdExport : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_FdExport(QWidget *parent = nullptr);

    QDateEdit *tdate1, *tdate2; // "导出时间：" … "至" …
    QLabel *Ldcrq;              // the date of the last export
    QLineEdit *tpath;           // "导出路径："
    QPushButton *btnLiulan;     // "浏览"
    QProgressBar *progress;     // "导出进度："
    QPushButton *btnOK2;        // "确定(F5)"

public slots:
    void FormActivate() override;
    void btnLiulanClick();
    void btnOK2Click();
};

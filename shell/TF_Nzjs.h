// "数据结算": settles the period up to a picked date after two questions and an optional
// backup, and lists the summary rows of earlier settlements (delete one, export).
#pragma once
#include <QDialog>

class ListGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class SharedQuery;

class TF_Nzjs : public QDialog {
    Q_OBJECT
public:
    explicit TF_Nzjs(QWidget *parent = nullptr);
    ~TF_Nzjs() override;

    QDateEdit *dateCg;    // "结算日期："
    QLabel *lblHint;      // "将删除： …"
    QCheckBox *chkBackup; // "结算时备份数据库"
    ListGrid *cxGrid1;
    QPushButton *btn_OK;     // "确定结算"
    QPushButton *btn_Export; // "导出"
    QPushButton *btn_Dele;   // "删除"
    QPushButton *btn_Exit;   // "退出"

public slots:
    void FormActivate();
    void dateCgChange();
    void btn_OKClick();
    void btn_ExportClick();
    void btn_DeleClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void setColumns();
    void openSummary();
    SharedQuery *m_query = nullptr;
};

// "Nzjs" in the window registry, for operators of the built-in administrator role.
void registerSettlementWindow();

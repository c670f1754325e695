// "报表设计": the catalogue of report templates by category; a template opens in the designer,
// and "读取报表信息" restores the built-in catalogue (the template files are untouched).
#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class SharedQuery;

class TF_Bbsj : public QDialog {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget *parent = nullptr);
    ~TF_Bbsj() override;

    QComboBox *cbLx; // "所有类型" and the seven categories
    QTableView *cxGrid1;
    QLabel *lblCount; // "记录数：" n
    QPushButton *btnDesign;
    QPushButton *btnRead;
    QPushButton *btnExit;

    // The file the current row names, under report/ (empty when the list is empty or the
    // name would leave the folder).
    QString currentTemplatePath() const;

public slots:
    void FormActivate();
    void loadList();
    void btnDesignClick();
    void btnReadClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    SharedQuery *m_query = nullptr;
};

// "Bbsj" in the window registry, behind the right qtcz 17.
void registerReportWindows();

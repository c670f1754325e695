// "微信支付宝业务查询": the log of barcode payments, filtered by date, number or operator and
// payment kind; rows can be deleted, printed and exported.
#pragma once
#include "frame/MasterDialog.h"

class DateRangeBar;
class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class SharedQuery;

class TF_Wxcx : public MasterDialog {
    Q_OBJECT
public:
    explicit TF_Wxcx(QWidget *parent = nullptr);

public slots:
    void FormActivate() override;
    void btnSearchClick(); // "查询(F2)"
    void btnDeleClick();   // "删除"
    void btnPrinClick();   // "打印"
    void btnExportClick(); // "导出"
    void done(int result) override;

public:
    DateRangeBar *dateRange;
    QLineEdit *tkey;     // "单号/操作员："
    QComboBox *comType;  // "支付方式："
    QPushButton *btnSearch, *btnExport, *btnDele, *btnPrin, *btnExit;
    ListGrid *cxGrid;

private:
    SharedQuery *m_query;
};

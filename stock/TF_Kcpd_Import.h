// "盘点数据导入": counted quantities read from a workbook of fixed columns, judged row by
// row, and added to the stocktake being keyed. A member of the fixed-column imports.
#pragma once
#include "frame/ImportWindows.h"

class TF_Kcpd_Import : public DocumentSheetImport {
    Q_OBJECT
public:
    explicit TF_Kcpd_Import(QWidget *parent = nullptr);
    void FormActivate() override;

    QLabel *labCk; // "盘点仓库是：" and the stocktake's warehouse

protected:
    Judged judge(const workbook::Sheet &sheet) override;
    Written write() override;
};

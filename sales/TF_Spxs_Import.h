// "销售单数据导入": sales slip lines read from a workbook of fixed columns, judged row by
// row, and added to the slip being keyed. A member of the fixed-column imports.
#pragma once
#include "frame/ImportWindows.h"

class TF_Spxs_Import : public DocumentSheetImport {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget *parent = nullptr);

protected:
    Judged judge(const workbook::Sheet &sheet) override;
    Written write() override;
};

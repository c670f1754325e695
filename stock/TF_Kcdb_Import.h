// "库存调拨单导入": transfer lines read from a workbook of fixed columns, checked row by
// row, and written to the document being keyed. A member of the fixed-column imports.
#pragma once
#include "frame/ImportWindows.h"

class TF_Kcdb_Import : public DocumentSheetImport {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget *parent = nullptr);

protected:
    Judged judge(const workbook::Sheet &sheet) override;
    QVector<QStringList> preview() override;
    Written write() override;
};

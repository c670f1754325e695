// "库存调拨单导入": transfer lines read from a workbook of fixed columns, checked row by
// row, and written to the document being keyed. A member of the fixed-column imports.
#pragma once
#include "frame/DocumentContext.h"
#include "frame/ImportWindows.h"
#include "stock/Transfer.h"

class TF_Kcdb_Import : public FixedImportWindow {
    Q_OBJECT
public:
    explicit TF_Kcdb_Import(QWidget *parent = nullptr);

    // Shows the dialog for the document being keyed; the context is told of a new number.
    void run(const DocumentContext &context);
    // Reads the workbook into the checked rows (tests give the path).
    void openFile(const QString &path);
    void FormActivate() override;

protected:
    void btnOpenClick() override; // "打开文件(F2)"
    void btnMainClick() override; // "导入(F5)"

private:
    DocumentContext m_context;
    stock::TransferImportRead m_read;
};

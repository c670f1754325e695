// "导入供货商信息" (TF_Ghsgl_Import) and "导入客户数据" (TF_Khgl_Import): the mapped import
// configured for suppliers and for customers.
#pragma once
#include "frame/ImportWindows.h"
#include "masterdata/PartnerImport.h"

class PartnerImportWindow : public MappedImportWindow {
    Q_OBJECT
public:
    PartnerImportWindow(partnerimport::Target target, const QString &title, const QString &templateFile,
                        const QString &listQuery, QWidget *parent);

protected:
    // The rows by their name cell; the run by the target's checks and writes.
    Staged stageRows(const workbook::Sheet &sheet, const sheetimport::Columns &columns, bool allTicked) override;
    Outcome runImport(const workbook::Sheet &sheet, const sheetimport::Columns &columns, Staged &staged) override;

private:
    partnerimport::Target m_target;
};

class TF_Ghsgl_Import : public PartnerImportWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget *parent = nullptr);
};

class TF_Khgl_Import : public PartnerImportWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget *parent = nullptr);
};

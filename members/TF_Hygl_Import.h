// "导入会员信息": the mapped import configured for members, with the level and rule step
// before the mapping, "自动编号" on the mapping step and "会员名称不允许重复" on the rows.
#pragma once
#include "frame/ImportWindows.h"

class QComboBox;

class TF_Hygl_Import : public MappedImportWindow {
    Q_OBJECT
public:
    explicit TF_Hygl_Import(QWidget *parent = nullptr);

    QComboBox *comDj;     // "会员等级："
    QComboBox *comYh;     // "优惠方式："
    QCheckBox *chkAuto;   // "自动编号"
    QCheckBox *chkName;   // "会员名称不允许重复"

public slots:
    void FormActivate() override;

protected:
    Staged stageRows(const workbook::Sheet &sheet, const sheetimport::Columns &columns, bool allTicked) override;
    Outcome runImport(const workbook::Sheet &sheet, const sheetimport::Columns &columns, Staged &staged) override;
};

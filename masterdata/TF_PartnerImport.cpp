// The supplier and customer import windows.
#include "masterdata/TF_PartnerImport.h"

#include "database/DataModule.h"

#include <QLabel>
#include <QVBoxLayout>

using partnerimport::Target;

// Fits the general mapped import to suppliers or customers. The target given at construction picks
// the table, the noun used in the captions and, later, the checks and writes in partnerimport. The
// base class calls stageRows to get the staged rows and runImport to store them, both on the main
// database, so this class holds no import state beyond the target.
PartnerImportWindow::PartnerImportWindow(Target target, const QString &title, const QString &templateFile,
                                         const QString &listQuery, QWidget *parent)
    : MappedImportWindow(title, partnerimport::table(target), partnerimport::noun(target), templateFile, listQuery,
                         parent),
      m_target(target)
{
    // The noun fills both the caption of the name column and the note on duplicates, so one set of
    // texts serves both targets.
    const QString noun = partnerimport::noun(target);
    setRowCaption(noun + QStringLiteral("名称"));
    mappingOptions()->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), this));
    auto *note = new QLabel(QStringLiteral("说明：不能导入重复的") + noun + QStringLiteral("名称"), this);
    note->setStyleSheet(QStringLiteral("color: #c83232;"));
    rowOptions()->addWidget(note);
}

MappedImportWindow::Staged PartnerImportWindow::stageRows(const workbook::Sheet &sheet,
                                                          const sheetimport::Columns &columns, bool allTicked)
{
    return partnerimport::stage(MainDb(), m_target, sheet, columns, allTicked);
}

MappedImportWindow::Outcome PartnerImportWindow::runImport(const workbook::Sheet &sheet,
                                                           const sheetimport::Columns &columns, Staged &staged)
{
    // staged is passed on by reference, so the run works on the very rows stageRows produced;
    // rowsDone() supplies the progress hook.
    const auto r = partnerimport::run(MainDb(), m_target, sheet, columns, staged, rowsDone());
    // The fields are matched by position, so this order must follow the declaration of Outcome.
    return {r.refusal, r.total, r.imported, r.failed, r.cancelled};
}

TF_Ghsgl_Import::TF_Ghsgl_Import(QWidget *parent)
    : PartnerImportWindow(Target::Suppliers, QStringLiteral("导入供货商信息"), QStringLiteral("供货商模板.xlsx"),
                          QStringLiteral("Q_Ghsxx"), parent)
{
}

TF_Khgl_Import::TF_Khgl_Import(QWidget *parent)
    : PartnerImportWindow(Target::Customers, QStringLiteral("导入客户数据"), QStringLiteral("客户模板.xlsx"),
                          QStringLiteral("Q_Khxx"), parent)
{
}

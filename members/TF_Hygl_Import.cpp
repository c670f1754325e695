// The member import window.
#include "members/TF_Hygl_Import.h"

#include "frame/Combos.h"
#include "database/DataModule.h"
#include "members/MemberImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Adapts the general mapped import to members by adding one leading page and three options. The
// user picks a level and a discount rule there, then goes on to the column mapping and the rows,
// which the base class drives. The base class calls back through stageRows, which prepares the
// sheet's rows, and runImport, which writes them; both pass the work to memberimport together with
// the choices made in this window. The staged rows from the first are handed to the second.
const QString TemplateFile = QStringLiteral("会员信息模板.xlsx");
}

TF_Hygl_Import::TF_Hygl_Import(QWidget *parent)
    : MappedImportWindow(QStringLiteral("导入会员信息"), memberimport::Table, QStringLiteral("会员"), TemplateFile,
                         QStringLiteral("Q_Hyxx"), parent)
{
    auto *first = new QWidget(pages);
    auto *title = new QLabel(QStringLiteral("请选择会员等级及优惠方式"), first);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    comDj = new QComboBox(first);
    comYh = new QComboBox(first);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("会员等级："), comDj);
    form->addRow(QStringLiteral("优惠方式："), comYh);
    auto *hint1 = new QHBoxLayout;
    hint1->addWidget(new QLabel(QStringLiteral("1、在使用该功能之前，您需要编辑处理要导入的 Excel文件。格式必须和"), first));
    // The link uses the same constant as the base constructor, so both name one template file.
    hint1->addWidget(ListKit::templateLink(TemplateFile, first));
    hint1->addWidget(new QLabel(QStringLiteral("的数据格式一致。"), first));
    hint1->addStretch();
    auto *hints = new QLabel(QStringLiteral("2、会员信息导入需要按照不同的会员等级、会员优惠方式分解导\n入，以免发生混淆。\n"
                                            "3、如果会员有介绍人，请准确输入介绍人的卡号，如果介绍人卡\n号不准确，将被忽略。\n"
                                            "4、有介绍人的会员，导入后介绍人的积分会自动增加奖励的分数。"),
                             first);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The mapping is reset before its page is shown, so going back and pressing "下一步" again starts
    // it afresh.
    buttons->addWidget(makeButton(QStringLiteral("下一步"), [this] {
        resetMapping();
        showMappingPage();
    }));
    buttons->addWidget(makeButton(QStringLiteral("取消"), [this] { reject(); }));
    auto *lay = new QVBoxLayout(first);
    lay->addWidget(title);
    lay->addLayout(form);
    lay->addLayout(hint1);
    lay->addWidget(hints, 1);
    lay->addLayout(buttons);
    insertLeadingPage(first);

    // The two options go to different steps: automatic numbering affects staging and so must be
    // settled on the mapping page, while the check for unique names is read only when the import
    // runs.
    chkAuto = new QCheckBox(QStringLiteral("自动编号"), this);
    mappingOptions()->addWidget(chkAuto);
    chkName = new QCheckBox(QStringLiteral("会员名称不允许重复"), this);
    rowOptions()->addWidget(chkName);
    setRowCaption(QStringLiteral("会员编号"));
}

void TF_Hygl_Import::FormActivate()
{
    MappedImportWindow::FormActivate();
    FillCxComboWithCodesWhere(comDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"), QStringLiteral("hl_sn"),
                              QStringLiteral("id"), QString(), {}, QString());
    FillCxComboWithCodesWhere(comYh, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_name"), QStringLiteral("hh_sn"),
                              QStringLiteral("id"), QString(), {}, QString());
    // The first entry is preselected. An empty table gives count() 0 and therefore index -1, no
    // selection.
    comDj->setCurrentIndex(comDj->count() ? 0 : -1);
    comYh->setCurrentIndex(comYh->count() ? 0 : -1);
    chkAuto->setChecked(true);
    chkAll->setChecked(true);
}

MappedImportWindow::Staged TF_Hygl_Import::stageRows(const workbook::Sheet &sheet,
                                                     const sheetimport::Columns &columns, bool allTicked)
{
    // The numbering choice matters here already and is read again in runImport; the two readings
    // have to agree for the staged rows to fit the run.
    return memberimport::stage(MainDb(), sheet, columns, allTicked, chkAuto->isChecked());
}

MappedImportWindow::Outcome TF_Hygl_Import::runImport(const workbook::Sheet &sheet,
                                                      const sheetimport::Columns &columns, Staged &staged)
{
    memberimport::Options o;
    // One level and one rule are set for the whole run, not per row, which is why the hint on the
    // first page asks for separate files.
    o.levelSn = GetCxComboCode(comDj, comDj->currentIndex());
    o.ruleSn = GetCxComboCode(comYh, comYh->currentIndex());
    o.autoNumber = chkAuto->isChecked();
    o.uniqueNames = chkName->isChecked();
    const auto r = memberimport::run(MainDb(), sheet, columns, staged, o, rowsDone());
    // The values are matched to the fields of Outcome by position, so this order must follow its
    // declaration.
    return {r.refusal, r.total, r.imported, r.failed, r.cancelled};
}

// The sales slip import.
#include "sales/TF_Spxs_Import.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "sales/SlipImport.h"

#include <QTableWidget>

// The workbook and the grid have different columns: the sheet brings six, while the grid has
// titles for unit, specification and the message on the row, and none for the batch or remark.
TF_Spxs_Import::TF_Spxs_Import(QWidget *parent)
    : DocumentSheetImport(
        QStringLiteral("销售单数据导入"),
        QStringLiteral("1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列单价（不含税），第四列折扣率，"
                       "第五列数量，第六列批号或备注；\n"
                       "2、点击“打开文件”读取并检查数据，再点击“下一步”查看，最后点击“导入”。\n"
                       "必须是当前仓库中已经存在的商品才可以导入，没有编号时按商品名称查找；"
                       "单价为空或为0时取系统建议的销售价格，折扣率为空时按1计算。"),
        QStringLiteral("商品销售单模板.xlsx"),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
         QStringLiteral("单价"), QStringLiteral("折扣"), QStringLiteral("数量"), QStringLiteral("提示信息")},
        parent)
{
    grid->setColumnHidden(6, true); // the discount is read, not shown
    pricesShown = RightSeeSalePrice;
}

// Rows are judged against the warehouse and date of the slip being keyed, so the context must be
// set before a file is opened.
DocumentSheetImport::Judged TF_Spxs_Import::judge(const workbook::Sheet &sheet)
{
    const sales::SlipImportRead r = sales::readSlipSheet(MainDb(), sheet, context().warehouseSn, context().date,
                                                         sales::currentSlipSettings(), rowsDone());
    return {r.rows, r.refused};
}

// No rows are handed over here, so the import relies on what the reading in judge left behind and
// must follow it. The number returned is the one the import reports, not the one in the context.
DocumentSheetImport::Written TF_Spxs_Import::write()
{
    const sales::SlipImportWrite w =
        sales::importSlipLines(MainDb(), context().number, context().date, sales::currentSlipSettings());
    return {w.number, w.imported};
}

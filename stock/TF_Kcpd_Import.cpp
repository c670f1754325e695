// The stocktake import.
#include "stock/TF_Kcpd_Import.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "stock/StocktakeImport.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// Takes counted quantities from a two-column sheet onto the stocktake in context(). judge checks
// the sheet against that warehouse and document, and write turns the accepted rows into lines; the
// preview is left to the base. The warehouse label is filled on activation, after the base has
// done its own part.
TF_Kcpd_Import::TF_Kcpd_Import(QWidget *parent)
    : DocumentSheetImport(
        QStringLiteral("盘点数据导入"),
        QStringLiteral("1、按模板整理Excel文件：第一列盘点数量，第二列商品编号；\n"
                       "2、点击“打开文件”读取并检查数据，再点击“下一步”查看，最后点击“导入”。\n"
                       "必须是盘点仓库中已经存在的商品才可以导入，同一商品只能盘点一次，"
                       "盘点数量可以为0，但不能为空或负数。"),
        QStringLiteral("库存盘点模板.xlsx"),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
         QStringLiteral("单价"), QStringLiteral("折扣"), QStringLiteral("数量"), QStringLiteral("提示信息")},
        parent)
{
    labCk = new QLabel(this);
    instructionOptions()->addWidget(labCk);
    pricesShown = RightSeeCost; // the price is the warehouse cost
    mainKeyOnBothPages = true;
}

void TF_Kcpd_Import::FormActivate()
{
    DocumentSheetImport::FormActivate();
    // The context carries only the warehouse code, so the name is fetched here, on each
    // activation, and not in the constructor.
    labCk->setText(QStringLiteral("盘点仓库是：")
                   + MainDb().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ? limit 1"),
                                   {context().warehouseSn}));
}

DocumentSheetImport::Judged TF_Kcpd_Import::judge(const workbook::Sheet &sheet)
{
    // The document number goes in along with the warehouse, since a goods may be counted only once
    // on a stocktake.
    const stock::CountImportRead r =
        stock::readCountSheet(MainDb(), sheet, context().warehouseSn, context().number, CurAdminName, rowsDone());
    return {r.rows, r.refused};
}

DocumentSheetImport::Written TF_Kcpd_Import::write()
{
    // The settings are read at the moment of writing, and the number returned by the import is the
    // one reported back.
    const stock::CountImportWrite w =
        stock::importCountLines(MainDb(), context().number, context().date, stock::currentTransferSettings(), rowsDone());
    return {w.number, w.imported};
}

// The transfer import.
#include "stock/TF_Kcdb_Import.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "stock/Transfer.h"

#include <QHeaderView>
#include <QTableWidget>

// Supplies the steps of a transfer import that differ from other sheets. The sheet is needed only
// by judge, which hands it to readTransferSheet; preview and write then work from the database.
// The document's number, date and warehouse come from context() when write runs.
TF_Kcdb_Import::TF_Kcdb_Import(QWidget *parent)
    : DocumentSheetImport(
        QStringLiteral("库存调拨单导入"),
        QStringLiteral("1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列单位，第四列规格型号，"
                       "第五列单价，第六列数量；\n"
                       "2、点击“打开文件”读取并检查数据，再点击“下一步”查看，最后点击“导入”。\n"
                       "必须是已经存在的商品才可以导入，导入的商品按调出仓库的成本计价。"),
        QStringLiteral("库存调拨单模板.xlsx"),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
         QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("提示信息")},
        parent)
{
    grid->horizontalHeader()->setStretchLastSection(true);
}

DocumentSheetImport::Judged TF_Kcdb_Import::judge(const workbook::Sheet &sheet)
{
    const stock::TransferImportRead r = stock::readTransferSheet(MainDb(), sheet, CurAdminName, rowsDone());
    return {r.rows, r.refused};
}

QVector<QStringList> TF_Kcdb_Import::preview()
{
    QVector<QStringList> rows;
    // Eight cells go out against the seven headings given to the base: ts_dzl leads, and the rest
    // follow the headings' order. Without the right to see costs the price cell is empty but still
    // present, so quantity and note keep their columns.
    for (const Row &r : MainDb().query(stock::importRowsSql(), {CurAdminName, SessionMark(), SessionMark()}))
        rows << QStringList{
            r.text(QStringLiteral("ts_dzl")),  r.text(QStringLiteral("g_sn")),
            r.text(QStringLiteral("g_name")),  r.text(QStringLiteral("dw_name")),
            r.text(QStringLiteral("gg_name")), RightSeeCost ? r.text(QStringLiteral("g_jj")) : QString(),
            r.text(QStringLiteral("ts_sl")),   r.text(QStringLiteral("ts_note"))};
    return rows;
}

DocumentSheetImport::Written TF_Kcdb_Import::write()
{
    const DocumentContext &c = context();
    // The number handed back is the one importTransferLines returns, not the one passed in.
    const stock::TransferImportWrite w =
        stock::importTransferLines(MainDb(), c.number, c.date, c.warehouseSn, stock::currentTransferSettings(),
                                   rowsDone());
    return {w.number, w.imported};
}

// The transfer import.
#include "stock/TF_Kcdb_Import.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/Messages.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QStackedWidget>

TF_Kcdb_Import::TF_Kcdb_Import(QWidget *parent)
    : FixedImportWindow(
        QStringLiteral("库存调拨单导入"),
        QStringLiteral("1、按模板整理Excel文件：第一列商品编号，第二列商品名称，第三列单位，第四列规格型号，"
                       "第五列单价，第六列数量；\n"
                       "2、点击“打开文件”读取并检查数据，再点击“下一步”查看，最后点击“导入”。\n"
                       "必须是已经存在的商品才可以导入，导入的商品按调出仓库的成本计价。"),
        QStringLiteral("库存调拨单模板.xlsx"),
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
         QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("提示信息")},
        QStringLiteral("导入(F5)"), true, parent)
{
    resize(900, 480);
    grid->horizontalHeader()->setStretchLastSection(true);
}

void TF_Kcdb_Import::run(const DocumentContext &context)
{
    m_context = context;
    exec();
}

void TF_Kcdb_Import::FormActivate()
{
    FixedImportWindow::FormActivate();
    m_read = {};
    btnNext3->setEnabled(false);
}

void TF_Kcdb_Import::btnOpenClick()
{
    const QString path = ListKit::chooseWorkbook(this);
    if (!path.isEmpty())
        openFile(path);
}

void TF_Kcdb_Import::openFile(const QString &path)
{
    const auto sheet = workbook::readFirstSheet(path);
    if (!sheet) {
        Messages::info(QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！"));
        return;
    }
    auto &db = MainDb();
    try {
        m_read = stock::readTransferSheet(db, *sheet, CurAdminName);
    } catch (const DatabaseError &e) {
        Messages::error(e.message()); // rolled back whole
        return;
    }
    QVector<QStringList> rows;
    for (const Row &r : db.query(stock::importRowsSql(), {CurAdminName, SessionMark(), SessionMark()}))
        rows << QStringList{
            r.text(QStringLiteral("ts_dzl")),  r.text(QStringLiteral("g_sn")),
            r.text(QStringLiteral("g_name")),  r.text(QStringLiteral("dw_name")),
            r.text(QStringLiteral("gg_name")), RightSeeCost ? r.text(QStringLiteral("g_jj")) : QString(),
            r.text(QStringLiteral("ts_sl")),   r.text(QStringLiteral("ts_note"))};
    showRows(rows);
    btnNext3->setEnabled(true);
}

void TF_Kcdb_Import::btnMainClick()
{
    if (m_read.rows == 0) {
        Messages::info(QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    stock::TransferImportWrite w;
    try {
        w = stock::importTransferLines(MainDb(), m_context.number, m_context.date, m_context.warehouseSn,
                                       stock::currentTransferSettings());
    } catch (const DatabaseError &e) {
        Messages::error(e.message());
        return;
    }
    if (w.number != m_context.number && m_context.renumbered)
        m_context.renumbered(w.number);
    Messages::info(sheetimport::summary(m_read.rows, w.imported, m_read.refused));
    accept();
}

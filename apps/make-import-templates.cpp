// Writes the template workbooks of the imports into the given folder (resources/模板文件):
// the mapped imports' captions come from the field dictionary, the fixed-column imports'
// columns in the order they are read. Beside them the merchant data sheet that a shop fills
// in to apply for the barcode payment ("系统设置" links to it).
#include "database/Database.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

bool writeTemplate(const QString &path, const QStringList &captions)
{
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    for (int c = 0; c < captions.size(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions.at(c).toUtf8().constData(), bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

QStringList dictionaryCaptions(Database &db, const char *table)
{
    QStringList out;
    for (const Row &r : db.query(QStringLiteral("select i_fieldname from jxc_import where i_tablename = ? order by id"),
                                 {QString::fromLatin1(table)}))
        out << r.text(0);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-import-templates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    auto db = Database::openMemory();
    CreateAllTables(*db);
    struct Template {
        const char *file;
        QStringList captions;
    };
    const QVector<Template> templates{
        {"商品信息模板.xlsx", dictionaryCaptions(*db, "jxc_goods")},
        {"供货商模板.xlsx", dictionaryCaptions(*db, "jxc_ghsxx")},
        {"客户模板.xlsx", dictionaryCaptions(*db, "jxc_khxx")},
        {"会员信息模板.xlsx", dictionaryCaptions(*db, "jxc_hyxx")},
        {"商品单价模板.xlsx", {"商品编号", "商品名称", "单价"}},
        {"商品辅助单位模板.xlsx", {"商品编号", "商品名称", "单位", "转换系数", "条码"}},
        {"商品库位信息模板.xlsx", {"商品编号", "商品名称", "库位"}},
        {"库存调拨单模板.xlsx", {"商品编号", "商品名称", "单位", "规格型号", "单价", "数量"}},
        {"商品销售单模板.xlsx", {"商品编号", "商品名称", "单价", "折扣率", "数量", "批号或备注"}},
        {"库存盘点模板.xlsx", {"盘点数量", "商品编号"}},
        {"微信支付商户资料表.xlsx",
         {"商户全称", "商户简称", "营业执照注册号", "法定代表人", "联系人", "联系电话", "电子邮箱", "经营地址",
          "经营类目", "开户银行", "开户支行", "银行账号", "账户名称", "备注"}},
    };
    int failures = 0;
    for (const Template &t : templates)
        if (!writeTemplate(folder + QLatin1Char('/') + QString::fromUtf8(t.file), t.captions)) {
            std::fprintf(stderr, "cannot write %s\n", t.file);
            ++failures;
        }
    return failures == 0 ? 0 : 1;
}

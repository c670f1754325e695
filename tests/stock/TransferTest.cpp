// The transfer's own rules without the whole road: a scanned barcode adding a line or one
// more piece, and the spreadsheet import's verdicts and lines priced as scanned lines are.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/OpeningStock.h"
#include "common/Session.h"
#include "platform/WindowRegistry.h"
#include "stock/TF_Kcdb.h"
#include "stock/TF_Kcdb_Import.h"
#include "stock/Transfer.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <xlsxwriter.h>

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
const QString A = QStringLiteral("100001");

// Stocks the out-warehouse with ten pieces each of two goods. Cost and sale price differ (5 and 8,
// 2 and 3), so a line priced from the wrong one shows up in the checks.
class TransferTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 5, 8);
        addGoods(Rubber, QStringLiteral("橡皮"), 2, 3);
        // Only the pencil gets a barcode; the scan tests find it by 6901, not by its goods number.
        db().exec(QStringLiteral("update jxc_goods set g_sptm = '6901' where g_sn = ?"), {Pencil});
        OpeningEntry e;
        e.goodsSn = Pencil;
        e.warehouseSn = A;
        e.warehouseName = QStringLiteral("主仓库");
        e.qty = 10;
        e.price = 5;
        WriteOpeningStock(db(), e);
        // The entry is reused: warehouse and quantity carry over from the pencil, and only goods
        // and price change.
        e.goodsSn = Rubber;
        e.price = 2;
        WriteOpeningStock(db(), e);
    }
    // Ordered by id, so that index 0 is the line added first; the import test relies on this to
    // match lines to sheet rows.
    Rows lines(const QString &number)
    {
        return db().query(QStringLiteral("select * from jxc_dbsp where gl_djh = ? order by id"), {number});
    }
    QString path(const char *name) const { return homePath() + QLatin1Char('/') + QString::fromUtf8(name); }
    // Writes every filled cell as text, numbers too, so the import has to parse quantities itself.
    // Empty strings leave the cell out altogether, which is how a missing number or quantity is
    // made.
    QString writeSheet(const QString &file, const QVector<QStringList> &rows)
    {
        lxw_workbook *book = workbook_new(file.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows.at(r).at(c).toUtf8().constData(),
                                           nullptr);
        // libxlsxwriter assembles the file only on closing, so the path can't be opened for import
        // before this.
        workbook_close(book);
        return file;
    }
};

// What two scans of the same goods must leave: one line of quantity 2 when scans accumulate, two
// lines of quantity 1 when they don't.
struct ScanCase {
    bool accumulate; // cs_possk
    int lines;
    double firstQty;
};
class TransferScanTest : public TransferTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(TransferScanTest, ScanningTwiceAddsALineOrOneMorePiece)
{
    auto s = stock::currentTransferSettings();
    s.accumulateScans = GetParam().accumulate;
    const QString number = QStringLiteral("DB2612160001");
    for (int i = 0; i < 2; ++i) {
        // The scanned text carries spaces, a full-width comma and the goods name around the
        // barcode, and must still resolve to 6901.
        const auto r = stock::addByBarcode(db(), QStringLiteral(" 6901，铅笔 "), number, today(), A, false, s);
        ASSERT_TRUE(r.added);
        EXPECT_EQ(r.number, number);
    }
    const Rows l = lines(number);
    // Stops here on a wrong count, since first() on an empty list is not allowed.
    ASSERT_EQ(l.size(), GetParam().lines);
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_sl")), GetParam().firstQty);
    // Priced at the cost in the out-warehouse, with the preset sale price kept beside it.
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_dj")), 5);
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_sj")), 8);
    // The amount follows the quantity at cost: 5 * 2 = 10 on the accumulated line, 5 * 1 = 5 on a
    // separate one.
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_zje")), 5 * GetParam().firstQty);
}

INSTANTIATE_TEST_SUITE_P(Accumulate, TransferScanTest, ::testing::Values(ScanCase{true, 1, 2}, ScanCase{false, 2, 1}),
                         [](const auto &info) {
                             // The names become part of the test names, where GoogleTest accepts
                             // no spaces or punctuation.
                             return caseName(
                                 {info.param.accumulate ? QStringLiteral("accumulated") : QStringLiteral("separate")});
                         });

// One amount basis with the unit cost (db_dj) and the amount (db_zje) it must give. A single piece
// is scanned, so the amount equals the unit price it was taken from.
struct BasisCase {
    const char *basis; // cs_dbdj
    double cost, amount;
};
class TransferBasisTest : public TransferTest, public ::testing::WithParamInterface<BasisCase> {};

TEST_P(TransferBasisTest, AScannedLineIsPricedByTheAmountBasis)
{
    // The preset purchase price differs from the cost (5.00) and the sale price (8.00).
    db().exec(QStringLiteral("update jxc_goods set g_jj = 4.5 where g_sn = ?"), {Pencil});
    auto s = stock::currentTransferSettings();
    s.priceBasis = QString::fromLatin1(GetParam().basis);
    const QString number = QStringLiteral("DB2612160001");
    ASSERT_TRUE(stock::addByBarcode(db(), QStringLiteral("6901"), number, today(), A, false, s).added);
    const Rows l = lines(number);
    ASSERT_EQ(l.size(), 1);
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_dj")), GetParam().cost);
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_sj")), 8);
    EXPECT_DOUBLE_EQ(l.first().num(QStringLiteral("db_zje")), GetParam().amount);
}

// Basis 0 takes cost for both, 1 keeps cost 5 but reckons the amount at the sale price 8, and 2
// uses the preset purchase price 4.5 for both. The sale price on the line stays 8 throughout.
INSTANTIATE_TEST_SUITE_P(Basis, TransferBasisTest,
                         ::testing::Values(BasisCase{"0", 5, 5}, BasisCase{"1", 5, 8}, BasisCase{"2", 4.5, 4.5}),
                         [](const auto &info) {
                             return caseName({QStringLiteral("basis"), QString::fromLatin1(info.param.basis)});
                         });

TEST_F(TransferTest, ScanRefusedWhenTheOutWarehouseHasTooLittle)
{
    // Half a piece is less than the one piece a scan takes out, and with negative stock disallowed
    // the scan is refused without leaving a line behind.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 0.5 where g_sn = ?"), {Pencil});
    auto s = stock::currentTransferSettings();
    s.allowNegativeStock = false;
    const auto r =
        stock::addByBarcode(db(), QStringLiteral("6901"), QStringLiteral("DB2612160001"), today(), A, false, s);
    EXPECT_FALSE(r.added);
    EXPECT_TRUE(messages().contains(QStringLiteral("库存数量小于出库数量，不能出库！")));
    EXPECT_TRUE(lines(QStringLiteral("DB2612160001")).isEmpty());
}

TEST_F(TransferTest, ImportChecksEveryRowAndPricesItsLinesAsScannedOnes)
{
    // Seven rows under the headings, of which the one without a goods number is dropped on
    // loading, leaving six to check.
    const QString file =
        writeSheet(path("transfer.xlsx"), {{"商品编号", "商品名称", "单位", "规格型号", "单价", "数量"},
                                           {Pencil, "铅笔", "件", "", "1", "4"},
                                           {"", "无编号", "件", "", "", "3"},   // skipped
                                           {Rubber, "橡皮", "盒", "", "", "2"}, // unit differs: a warning
                                           {"99999999", "无此商品", "件", "", "", "1"},
                                           {Pencil, "铅笔", "件", "", "", ""},
                                           {Pencil, "铅笔", "件", "", "", "-1"},
                                           {Pencil, "铅笔", "件", "", "", "五"}});
    TF_Kcdb window;
    window.show();
    ui::settle();
    // Taken before the import, so the lines can be looked up under the number the window already
    // had.
    const QString number = window.billNo();
    bool seen = false;
    // Registered before openImport(), which runs the dialog. If another dialog comes up it is
    // rejected so the call can return, and seen stays false.
    ui::onNextDialog([&](QDialog *d) {
        auto *import = qobject_cast<TF_Kcdb_Import *>(d);
        seen = import;
        if (!import)
            return d->reject();
        import->openFile(file);
        QTest::mouseClick(import->btnNext3, Qt::LeftButton);
        ASSERT_EQ(import->grid->rowCount(), 6);
        // Flag 0 is a clean row, 1 a warning that is still imported, 2 a row that is refused.
        const QStringList flags = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")};
        const QStringList verdicts = {QStringLiteral("可顺利导入"),         QStringLiteral("单位不一致"),
                                      QStringLiteral("商品不存在"),         QStringLiteral("数量不能为空"),
                                      QStringLiteral("数量不能为零或负数"), QStringLiteral("数量不是有效的数字")};
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(import->grid->item(r, 0)->text(), flags.at(r)) << r;
            EXPECT_EQ(import->grid->item(r, 7)->text(), verdicts.at(r)) << r;
        }
        import->grab().save(buildPath(QStringLiteral("kcdb-import.png")));
        QTest::mouseClick(import->btnMain, Qt::LeftButton);
    });
    window.openImport();
    EXPECT_TRUE(seen);
    // The two imported rows are the clean one and the one with the differing unit; the four
    // flagged 2 are counted as failed.
    EXPECT_TRUE(messages().contains(QStringLiteral("导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条")));
    const Rows l = lines(number);
    ASSERT_EQ(l.size(), 2);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("db_sl")), 4);
    // The sheet says 1 for this row, but the line takes the warehouse cost: 5 * 4 = 20. The rubber
    // line, with no price given, likewise comes to 2 * 2 = 4.
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("db_dj")), 5);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("db_sj")), 8);
    EXPECT_DOUBLE_EQ(l.at(0).num(QStringLiteral("db_zje")), 20);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("db_dj")), 2);
    EXPECT_DOUBLE_EQ(l.at(1).num(QStringLiteral("db_zje")), 4);
    EXPECT_EQ(window.cxGridView->rowCount(), 2);
    // With lines priced at this warehouse's cost, the out-warehouse can no longer be changed.
    EXPECT_FALSE(window.comCkOut->isEnabled());
    // No rows may remain in jxc_tempspxf once the import is over.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    // The window is a local of this test, so the registry is emptied before it is destroyed.
    WindowRegistry::clear();
}

} // namespace

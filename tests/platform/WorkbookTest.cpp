// The workbook reader: one cell-to-text rule for .xlsx and .xls, the first sheet only.
#include "SheetWriter.h"
#include "TestSupport.h"

#include "platform/Workbook.h"

#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// The .xlsx twin of fixtures/cells.xls, written with the library the exports use.
QString writeCellsXlsx(const QString &folder)
{
    const QString path = folder + QStringLiteral("/cells.xlsx");
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "商品");
    // A second sheet with nothing in it. The reader must not take its name or its rows for those
    // of the first.
    workbook_add_worksheet(book, "第二页");
    lxw_format *date = workbook_add_format(book);
    // A date is stored as a plain number, here 45356, and only this format says that it is a day.
    // Without it the cell could not be read as 2024-03-05.
    format_set_num_format(date, "yyyy-mm-dd");
    const char *captions[] = {"整数", "小数", "日期", "空白", "中文", "编号", "大数"};
    for (int c = 0; c < 7; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c], nullptr);
    worksheet_write_number(sheet, 1, 0, 12.0, nullptr);
    worksheet_write_number(sheet, 1, 1, 12.5, nullptr);
    lxw_datetime day = {2024, 3, 5, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 2, &day, date);
    // Column 3 is passed over on purpose: its caption exists but this row has no cell there, which
    // must be read as empty text and must not shift the columns after it.
    worksheet_write_string(sheet, 1, 4, "矿泉水", nullptr);
    // Written as a string, since a number would lose the leading zeros.
    worksheet_write_string(sheet, 1, 5, "00123", nullptr);
    // Thirteen digits fit a double exactly, so the reader has to give them all back and not a form
    // with an exponent.
    worksheet_write_number(sheet, 1, 6, 6901234567890.0, nullptr);
    // The file is written only at this call, so it must come before any reading. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
}

// One cell of the second row and the text wanted for it, the same for both file kinds. The name
// becomes part of the test's name, so it may hold letters and digits only.
struct CellCase {
    const char *name;
    int column;
    const char *want;
};

class WorkbookCellTest : public ::testing::TestWithParam<std::tuple<const char *, CellCase>> {
protected:
    // Both workbooks are read once and shared by the sixteen cases, which only look at them. The
    // folder must exist first, as the .xlsx file is written into it.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        xlsx = new workbook::Sheet(*workbook::readFirstSheet(writeCellsXlsx(dir->path())));
        xls = new workbook::Sheet(
            *workbook::readFirstSheet(sourcePath(QStringLiteral("tests/platform/fixtures/cells.xls"))));
    }
    static void TearDownTestSuite()
    {
        delete xlsx;
        delete xls;
        delete dir;
    }
    static inline QTemporaryDir *dir = nullptr;
    static inline workbook::Sheet *xlsx = nullptr, *xls = nullptr;
};

TEST_P(WorkbookCellTest, ReadsTheCellAsText)
{
    const auto &[kind, c] = GetParam();
    // Wrapped in QLatin1String to compare the letters; two bare char pointers would be compared by
    // address.
    const workbook::Sheet *sheet = QLatin1String(kind) == QLatin1String("xls") ? xls : xlsx;
    ASSERT_EQ(sheet->rows.size(), 2);
    EXPECT_EQ(sheet->name, QStringLiteral("商品"));
    // value() gives an empty string for a column beyond the end of the row. The case with column 9
    // relies on it, where at() would stop the program.
    EXPECT_EQ(sheet->rows.at(1).value(c.column), QString::fromUtf8(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, WorkbookCellTest,
    ::testing::Combine(::testing::Values("xlsx", "xls"),
                       ::testing::Values(CellCase{"WholeNumber", 0, "12"}, CellCase{"Decimal", 1, "12.5"},
                                         CellCase{"Date", 2, "2024-03-05"}, CellCase{"Blank", 3, ""},
                                         CellCase{"Chinese", 4, "矿泉水"}, CellCase{"CodeWithLeadingZeros", 5, "00123"},
                                         CellCase{"LongWholeNumber", 6, "6901234567890"},
                                         CellCase{"MissingCell", 9, ""})),
    [](const ::testing::TestParamInfo<std::tuple<const char *, CellCase>> &info) {
        // Gives names such as xls_Date, so a failure shows at once which of the two file kinds is
        // concerned.
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

// A formula whose stored result is an error is a cell of its row like any other: the sheet
// reads whole, the cell as the error's name (the reader names every error "#ERR!"), and a
// formula with a text result as that text.
TEST(WorkbookTest, AFormulaErrorIsReadAsTextOfItsCell)
{
    QTemporaryDir dir;
    // In the third cell of the first data row the entry carries a formula and, after the last
    // equals sign, its stored result ab. This result is what the reader must return, not the
    // formula.
    const QString path = writeTestSheetWithErrors(dir.path() + QStringLiteral("/errors.xlsx"),
                                                  {{"编号", "单价", "备注"},
                                                   {"甲", "#DIV/0!", "=\"a\"&\"b\"=ab"},
                                                   {"乙", "5", "#N/A"}});
    QString error;
    const auto sheet = workbook::readFirstSheet(path, &error);
    // Has to stop the test here, because the lines below look into the sheet. The reader's own
    // message is shown as the reason.
    ASSERT_TRUE(sheet) << error.toStdString();
    ASSERT_EQ(sheet->rows.size(), 3);
    EXPECT_EQ(sheet->rows.at(1), QStringList({"甲", "#ERR!", "ab"}));
    EXPECT_EQ(sheet->rows.at(2), QStringList({"乙", "5", "#ERR!"}));
}

TEST(WorkbookTest, AFileThatIsNoWorkbookIsRefused)
{
    QTemporaryDir dir;
    // The same plain text under both endings: a fitting file name alone must not make a workbook.
    for (const char *name : {"/x.xlsx", "/x.xls"}) {
        const QString path = dir.path() + QLatin1String(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text, no workbook");
        // Closing writes out the buffered text, so the reader meets the content and not an empty
        // file.
        f.close();
        EXPECT_FALSE(workbook::readFirstSheet(path)) << name;
    }
}

} // namespace

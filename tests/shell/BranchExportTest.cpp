// The branch workbook read back with liborcus: its five sheets and headers, the sales of
// the whole last day whatever their state, the file inside the folder it was given, and a
// failed export that leaves neither a file nor a new export date.
#include "ShellFixture.h"
#include "UiDriver.h"

#include "platform/Workbook.h"
#include "shell/BranchExport.h"
#include "shell/TF_FdExport.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Exports a small branch's books and judges the result from outside: the sheets read back, the
// progress steps, the file name and the export date kept in jxc_fd. SetUp() plants sales on both
// sides of the period's end and an old export date, so a success and a failure leave different
// traces. Three tests call the export functions directly with this fixed moment, which gives a
// name ending in 26_12_16_14_05_09. The last one works through the window, where today's date is
// expected instead.
const QDateTime kMoment(QDate(2026, 12, 16), QTime(14, 5, 9));

} // namespace

class BranchExportTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        folder = homePath() + QStringLiteral("/out");
        QDir().mkpath(folder);
        Database &d = db();
        d.insert(QStringLiteral("jxc_goods"), {{"g_sn", "10000001"}, {"g_name", "可乐"}, {"g_sj", 3.5}});
        // The stock sheet must show these two numbers as "7" and "2.25", without padding or
        // rounding.
        d.insert(QStringLiteral("jxc_kcsp"),
                 {{"g_sn", "10000001"}, {"ck_sn", "100001"}, {"kc_sl", 7}, {"kc_cbj", 2.25}});
        // An unaudited counter sale of the last day in the afternoon, one the day after.
        sale("XS2612150001", "2026-12-15 14:05:00", 0, 2);
        // This one has status 1, so when it is absent from the workbook the date alone is the
        // reason, not its state.
        sale("XS2612160001", "2026-12-16 09:00:00", 1, 5);
        // The return's date has no time of day, and the fourth sheet is expected to show it just
        // as stored.
        d.insert(QStringLiteral("jxc_xsthd"),
                 {{"gl_djh", "XT2612140001"}, {"th_xsrq", "2026-12-14"}, {"th_status", 1}});
        d.insert(QStringLiteral("jxc_xsthsp"),
                 {{"gl_djh", "XT2612140001"}, {"th_dj", 3.5}, {"th_sl", 1}, {"a_name", "admin"}, {"th_zhje", 3.5}});
        // An update and not an insert: it relies on a new database already having its branch row.
        // The old date 2026-11-30 is what a failed export must leave in place.
        d.exec(QStringLiteral("update jxc_fd set fd_sn = 'B01', fd_name = '东门店', fd_dcrq = '2026-11-30'"));
    }
    // Writes a sale as a header and one goods line, tied together by the same gl_djh. The amount
    // is price times quantity: 2 pieces at 3.5 give 7, 5 pieces give 17.5.
    void sale(const char *number, const char *date, int status, double qty)
    {
        db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", number}, {"ls_xsrq", date}, {"ls_status", status}});
        db().insert(QStringLiteral("jxc_lsxssp"), {{"gl_djh", number},
                                                   {"g_sn", "10000001"},
                                                   {"ls_dj", 3.5},
                                                   {"ls_sl", qty},
                                                   {"a_name", "admin"},
                                                   {"ls_zhje", 3.5 * qty}});
    }
    QString folder;
};

TEST_F(BranchExportTest, WorkbookHoldsFiveSheetsWithTheSalesOfTheWholeLastDay)
{
    QList<int> steps;
    const auto r = branch::exportBranchWorkbook(
        db(), folder, QDate(2026, 12, 1), QDate(2026, 12, 15), [&](int p) { steps << p; }, kMoment);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Given without a trailing separator, the folder receives the file inside it.
    EXPECT_EQ(r.file, folder + QStringLiteral("/系统数据库26_12_16_14_05_09.xlsx"));
    // The whole list is compared, so a step that is repeated, dropped or out of order fails as
    // well.
    EXPECT_EQ(steps, (QList<int>{20, 35, 70, 95, 100}));
    // The new export date is the day of the moment passed in, 2026-12-16, and not the last day of
    // the exported period, 2026-12-15.
    EXPECT_EQ(db().text(QStringLiteral("select fd_dcrq from jxc_fd")), QStringLiteral("2026-12-16"));

    const auto sheets = workbook::readAllSheets(r.file);
    ASSERT_TRUE(sheets.has_value());
    // Asserted rather than expected, because the checks below index sheets 0 to 4.
    ASSERT_EQ(sheets->size(), 5);
    QStringList names;
    for (const auto &s : *sheets)
        names << s.name;
    EXPECT_EQ(names, (QStringList{"1", "2", "3", "4", "5"}));
    // The header is compared with the table's live columns, so a column added to jxc_goods needs
    // no change here.
    EXPECT_EQ(sheets->at(0).rows.first(), db().columns(QStringLiteral("jxc_goods")));
    EXPECT_EQ(sheets->at(0).rows.size(), 1 + int(db().number(QStringLiteral("select count(*) from jxc_goods"))));
    EXPECT_EQ(sheets->at(1).rows.first(), (QStringList{"g_sn", "kc_sl", "kc_cbj"}));
    EXPECT_TRUE(sheets->at(1).rows.contains(QStringList{"10000001", "7", "2.25"}));
    // An exact comparison: the sale of 14:05 on the 15th is there although its status is 0, and
    // the one of the 16th is not. A period that ended at the first moment of the 15th would lose
    // the only row.
    EXPECT_EQ(sheets->at(2).rows,
              (QVector<QStringList>{{"gl_djh", "ls_dj", "ls_sl", "a_name", "ls_zhje", "ls_xsrq"},
                                    {"XS2612150001", "3.5", "2", "admin", "7", "2026-12-15 14:05:00"}}));
    EXPECT_EQ(sheets->at(3).rows, (QVector<QStringList>{{"gl_djh", "th_dj", "th_sl", "a_name", "th_zhje", "th_xsrq"},
                                                        {"XT2612140001", "3.5", "1", "admin", "3.5", "2026-12-14"}}));
    EXPECT_EQ(sheets->at(4).rows, (QVector<QStringList>{{"fd_sn", "fd_name"}, {"B01", "东门店"}}));
}

TEST_F(BranchExportTest, FileNameStaysInsideTheFolderGivenWithOrWithoutSeparator)
{
    const QString name = QStringLiteral("系统数据库26_12_16_14_05_09.xlsx");
    EXPECT_EQ(branch::workbookPath(QStringLiteral("/srv/fd"), kMoment), QStringLiteral("/srv/fd/") + name);
    EXPECT_EQ(branch::workbookPath(QStringLiteral("/srv/fd/"), kMoment), QStringLiteral("/srv/fd/") + name);
    // A folder of blanks counts as no folder and gives an empty path instead of a bare file name.
    EXPECT_TRUE(branch::workbookPath(QStringLiteral("  "), kMoment).isEmpty());
}

TEST_F(BranchExportTest, AFolderThatIsNotThereLeavesNoFileAndTheOldExportDate)
{
    // The subfolder is deliberately not created, and an empty callback is passed for the progress.
    const auto r = branch::exportBranchWorkbook(db(), folder + QStringLiteral("/missing"), QDate(2026, 12, 1),
                                                QDate(2026, 12, 15), {}, kMoment);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.file.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(db().text(QStringLiteral("select fd_dcrq from jxc_fd")), QStringLiteral("2026-11-30"));
}

TEST_F(BranchExportTest, WindowExportsIntoTheTypedFolderAndRefusesWithoutABranch)
{
    TF_FdExport w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数据导出(分店编号:B01分店名称:东门店)"));
    EXPECT_EQ(w.Ldcrq->text(), QStringLiteral("最后一次导出时间为：2026-11-30"));
    w.tpath->clear();
    // F5 starts the export just as the button does; with the path empty it must stop at the
    // message.
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("导出路径不能为空，请重新输入！"));
    ui::commitText(w.tpath, folder);
    QTest::mouseClick(w.btnOK2, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("备份完成！"));
    EXPECT_EQ(w.progress->value(), 100);
    // Exactly one workbook: the refused key press before left nothing behind.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files).size(), 1);
    EXPECT_EQ(db().text(QStringLiteral("select fd_dcrq from jxc_fd")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    db().exec(QStringLiteral("delete from jxc_fd"));
    // A second window is needed because the check for a branch belongs to opening it: the message
    // is there right after show().
    TF_FdExport none;
    none.show();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("分店信息不存在，不能导出！"));
    EXPECT_FALSE(none.btnOK2->isEnabled());
    EXPECT_FALSE(none.btnLiulan->isEnabled());
    // Drops the message of the opening, so the last check sees only what F5 adds. The key must
    // respect the disabled button and neither export nor complain again.
    clearMessages();
    QTest::keyClick(&none, Qt::Key_F5);
    EXPECT_TRUE(messages().isEmpty());
}

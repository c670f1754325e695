// The member import: the wizard driven on an .xlsx sheet of the seventeen captions, the same
// members from an .xls file, and the run's checks, dates and referrer pass as data.
#include "TestSupport.h"
#include "UiDriver.h"

#include "frame/Combos.h"
#include "common/Password.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "members/MemberImport.h"
#include "members/TF_Hygl_Import.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <xlsxwriter.h>

namespace {

// The order here is the column order of each test sheet: member() lists its values in it and the
// tests overwrite cells by index, such as 1 for the name, 2 for the password, 3 for the sex and 4
// for the birthday.
const QStringList Captions{"会员卡号", "会员姓名", "会员密码", "性别",     "出生日期", "会员积分",
                           "卡内金额", "累计消费", "介绍人卡号", "加入日期", "单位职业", "移动电话",
                           "固定电话", "电子邮件", "证件类型", "证件号码", "联系地址"};

// One sheet row under the seventeen captions.
QStringList member(const QString &card, const QString &name, const QString &sex = QStringLiteral("男"),
                   const QString &birthday = QStringLiteral("1980-01-01"), const QString &referrer = {})
{
    // The list must keep seventeen entries in the order of Captions, because xlsx() places values
    // by position alone. Every member built here brings 5 points, 12.5 on the card and the joining
    // date 2020-02-02, and no password until a test fills in index 2.
    return {card, name,     QString(), sex,      birthday,  QStringLiteral("5"), QStringLiteral("12.5"), QString(),
            referrer, QStringLiteral("2020-02-02"), QString(), QStringLiteral("13900000000"), QString(), QString(),
            QString(), QString(), QString()};
}

class MemberImportTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the parameter load and the inserts below already use
        // db().
        DbTest::SetUp();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // The pinned day makes the default birthday predictable: a row without one is expected to
        // be stored as 1996-03-05, exactly thirty years earlier.
        Clock::setToday(QDate(2026, 3, 5));
        // This is the highest card of six digits, so automatic numbering has to go on at 100021.
        // The next two cards must be passed over; counting the seven-digit one would give 1234568
        // instead.
        addMember(QStringLiteral("100020"), QStringLiteral("老会员"));
        addMember(QStringLiteral("1234567"), QStringLiteral("七位卡"));  // not six digits
        addMember(QStringLiteral("A99999"), QStringLiteral("字母卡"));   // not all digits
    }
    void TearDown() override
    {
        // The pinned date and the referral reward outlive the fixture object, so both are put back
        // before the next test runs.
        Clock::setToday(QDate());
        ReferralReward.clear();
        DbTest::TearDown();
    }
    void addMember(const QString &card, const QString &name)
    {
        // The counter is raised before use, so the three members of SetUp get hy_sn 200001 to
        // 200003. Both point columns start at 0, which lets a later sum show even a single award.
        db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", QString::number(200000 + ++m_members)},
                                                 {"hy_bh", card},
                                                 {"hy_name", name},
                                                 {"hy_jf", 0},
                                                 {"hy_zjf", 0}});
    }
    // Writes the rows under the captions as an .xlsx workbook, every cell as text.
    QString xlsx(const char *name, const QVector<QStringList> &rows, const QStringList &captions = Captions)
    {
        const QString path = homePath() + QLatin1Char('/') + QLatin1String(name);
        lxw_workbook *book = workbook_new(path.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        for (int c = 0; c < captions.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), captions.at(c).toUtf8().constData(), nullptr);
        // Sheet row 0 holds the captions, so data row r goes to r + 1. An empty value writes no
        // cell at all, so the reader meets a real gap and not a cell with empty text.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                           rows.at(r).at(c).toUtf8().constData(), nullptr);
        // The library writes the file only on closing and frees the workbook with it, so the path
        // is of no use to a reader before this call has succeeded.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path;
    }
    // A run over the file as data, every listed row ticked.
    sheetimport::RunResult runFile(const QString &file, const memberimport::Options &o, QVector<sheetimport::StagedRow> *out = nullptr)
    {
        const auto sheet = workbook::readFirstSheet(file);
        EXPECT_TRUE(sheet);
        // The first sheet row is taken as the captions and matched to the fields of the import
        // table. The columns that come out of it must be the same for stage() and run(), or a
        // value would be read from the wrong cell.
        const auto mapping = sheetimport::mapCaptions(db(), sheet->rows.first(), memberimport::Table);
        const auto columns = sheetimport::mappedColumns(mapping);
        auto staged = memberimport::stage(db(), *sheet, columns, true, o.autoNumber);
        const auto r = memberimport::run(db(), *sheet, columns, staged, o);
        // The copy is taken after the run, because the callers look at the status each row has
        // once run() is through with it.
        if (out)
            *out = staged;
        return r;
    }
    // The result is empty when nobody has the name, which the tests use to prove that a row was
    // not written. With duplicate names it would give just one of the members.
    std::optional<Row> byName(const QString &name)
    {
        return db().one(QStringLiteral("select * from jxc_hyxx where hy_name = ?"), {name});
    }
    int m_members = 0;
};

TEST_F(MemberImportTest, TheWizardImportsTenRowsWithTwoUntickedAndNumbersFromTheHighestCard)
{
    QVector<QStringList> rows;
    for (int i = 1; i <= 10; ++i)
        rows << member(QString(), QStringLiteral("会员%1").arg(i));
    // Index 3 is the fourth row, 会员4. The Latin letter has to end up as 女 in the database, so the
    // import must translate it and not copy it.
    rows[3][3] = QStringLiteral("F");
    rows[5][4].clear(); // no birthday
    const QString file = xlsx("members.xlsx", rows);

    TF_Hygl_Import w;
    w.show();
    ui::settle();
    ASSERT_TRUE(w.chkAuto->isChecked());
    ui::clickButton(&w, QStringLiteral("下一步"));
    // The file is handed over directly, so no file dialog opens that would wait for a user.
    ASSERT_TRUE(w.openFile(file));
    EXPECT_EQ(w.lMapping->text(), QStringLiteral("请选择要导入的字段（共17个字段）"));
    for (const auto &m : w.mapping())
        EXPECT_TRUE(m.ticked) << m.caption.toStdString();
    ui::clickButton(&w, QStringLiteral("下一步"));
    EXPECT_EQ(w.lRows->text(), QStringLiteral("选择要导入的 会员资料（共10条记录）"));
    // The number is already given out when the rows are listed, before anything is imported: the
    // highest card 100020 plus one.
    EXPECT_EQ(w.rowGrid->item(0, 2)->text(), QStringLiteral("[100021]会员1"));
    // Rows 1 and 8 are 会员2 and 会员9. The click makes the row current, Home goes to its first cell
    // and Space toggles the tick there, so the keyboard path is tested as well.
    for (int row : {1, 8}) {
        QTest::mouseClick(w.rowGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.rowGrid->visualItemRect(w.rowGrid->item(row, 2)).center());
        QTest::keyClick(w.rowGrid, Qt::Key_Home);
        QTest::keyClick(w.rowGrid, Qt::Key_Space);
    }
    ui::clickButton(&w, QStringLiteral("导入"));
    EXPECT_EQ(messages().last(), QStringLiteral("导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入8条\r\n\r\n失败0条\r\n\r\n取消导入2条"));
    // Saving a picture does not create missing folders, so the folder has to be made first.
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w.grab().save(buildPath(QStringLiteral("screenshots/hygl-import-rows.png")));

    // Ordered by id, the imported cards must run from 100021 to 100028 without a gap, so the two
    // cancelled rows use up no number. The pattern leaves out 老会员, whose name does not begin with
    // 会员.
    QStringList cards;
    for (const Row &r : db().query(QStringLiteral("select hy_bh from jxc_hyxx where hy_name like '会员%' order by id")))
        cards << r.text(0);
    EXPECT_EQ(cards, (QStringList{"100021", "100022", "100023", "100024", "100025", "100026", "100027", "100028"}));
    EXPECT_EQ(byName(QStringLiteral("会员4"))->text(QStringLiteral("hy_sex")), QStringLiteral("女"));
    EXPECT_EQ(byName(QStringLiteral("会员6"))->text(QStringLiteral("hy_sr")), QStringLiteral("1996-03-05"));
    // A missing birthday is a warning and no failure: the row keeps this text although it is among
    // the eight imported ones.
    EXPECT_EQ(w.rowGrid->item(5, 3)->text(), QStringLiteral("生日为空，将使用默认日期!"));
    EXPECT_EQ(w.rowGrid->item(1, 3)->text(), QString()); // cancelled rows keep no status
    const Row one = *byName(QStringLiteral("会员1"));
    // No cell of the sheet contains this date, so the import itself has to supply it.
    EXPECT_EQ(one.text(QStringLiteral("hy_dqrq")), QStringLiteral("2100-12-31"));
    // The expected value is the code of the first entry in comDj, or empty if the list has none,
    // so the check does not depend on which entries the test database offers.
    EXPECT_EQ(one.text(QStringLiteral("hl_sn")), w.comDj->count() ? GetCxComboCode(w.comDj, 0) : QString());
    EXPECT_DOUBLE_EQ(one.num(QStringLiteral("hy_zhje")), 12.5);
    EXPECT_DOUBLE_EQ(one.num(QStringLiteral("hy_zjf")), 5);
    EXPECT_EQ(one.text(QStringLiteral("hy_mm")), QString());
    EXPECT_FALSE(byName(QStringLiteral("会员2")));
}

TEST_F(MemberImportTest, TheSameMembersFromAnOldWorkbookWithDateCellsAndTextDates)
{
    // The reward must be set before the run; the 20 points expected below are the 10 from the file
    // plus these 10.
    ReferralReward = QStringLiteral("10");
    const auto r = runFile(sourcePath(QStringLiteral("tests/members/fixtures/members.xls")), {.autoNumber = false});
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(byName(QStringLiteral("张一"))->text(QStringLiteral("hy_sr")), QStringLiteral("1990-05-03"));
    EXPECT_EQ(byName(QStringLiteral("张二"))->text(QStringLiteral("hy_sr")), QStringLiteral("1990-05-03"));
    EXPECT_EQ(byName(QStringLiteral("张二"))->text(QStringLiteral("hy_sex")), QStringLiteral("女"));
    // The card stays as the file has it because automatic numbering is off; with numbering on it
    // would be replaced by six digits.
    EXPECT_EQ(byName(QStringLiteral("张一"))->text(QStringLiteral("hy_bh")), QStringLiteral("A1"));
    // 张二 names 张一, imported in the same run, as referrer.
    EXPECT_EQ(byName(QStringLiteral("张二"))->text(QStringLiteral("hy_fsn")),
              byName(QStringLiteral("张一"))->text(QStringLiteral("hy_sn")));
    EXPECT_DOUBLE_EQ(byName(QStringLiteral("张一"))->num(QStringLiteral("hy_jf")), 20); // 10 imported + award
    EXPECT_EQ(byName(QStringLiteral("张二"))->text(QStringLiteral("hy_fdzt")), QString());
    EXPECT_EQ(byName(QStringLiteral("张一"))->text(QStringLiteral("hy_address")), QStringLiteral("北京"));
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores and must be unique. The status is UTF-8 text compared in full.
struct RowCase {
    const char *name;
    QStringList row;
    const char *status;
};

class MemberImportRowTest : public MemberImportTest, public ::testing::WithParamInterface<RowCase> {};

// Without "自动编号", each row's refusal or warning, and the next row imported all the same.
TEST_P(MemberImportRowTest, RowStatusWithoutAutomaticNumbers)
{
    // With a reward of 10 in force, an award given by mistake would show up in the point sum at
    // the end.
    ReferralReward = QStringLiteral("10");
    QVector<sheetimport::StagedRow> staged;
    // The second row is valid in every case, so it shows that a refused row does not end the run.
    // Unique names are switched on for the TakenName case.
    const auto r = runFile(xlsx("rows.xlsx", {GetParam().row, member(QStringLiteral("900001"), QStringLiteral("后一行"))}),
                           {.autoNumber = false, .uniqueNames = true}, &staged);
    ASSERT_EQ(staged.size(), 2);
    EXPECT_EQ(staged.at(0).status, QString::fromUtf8(GetParam().status));
    EXPECT_EQ(staged.at(1).status, QStringLiteral("导入成功"));
    EXPECT_TRUE(byName(QStringLiteral("后一行")));
    // Both rows are ticked, so each one must be counted either as imported or as failed, and none
    // may drop out of the result.
    EXPECT_EQ(r.imported + r.failed, 2);
    // A referrer card that names nobody: no referrer and no award anywhere.
    EXPECT_EQ(db().number(QStringLiteral("select coalesce(sum(hy_jf), 0) from jxc_hyxx where hy_name in ('老会员', '七位卡')")),
              0);
}

// Each case departs from a valid row in one field only, so its status has a single cause. Card
// 900002 differs from the 900001 of the following row, which keeps the two from colliding. An
// unknown referrer leaves no warning, just the normal success text.
INSTANTIATE_TEST_SUITE_P(
    Rows, MemberImportRowTest,
    ::testing::Values(RowCase{"TakenCard", member(QStringLiteral("100020"), QStringLiteral("新人")), "导入失败,会员卡号不能重复!"},
                      RowCase{"EmptyCard", member(QString(), QStringLiteral("新人")), "导入失败,会员卡号不能为空!"},
                      RowCase{"TakenName", member(QStringLiteral("900002"), QStringLiteral("老会员")), "导入失败,会员名称已经存在!"},
                      RowCase{"NoSex", member(QStringLiteral("900002"), QStringLiteral("新人"), QString()),
                              "性别为空，将使用默认性别!"},
                      RowCase{"UnknownReferrer",
                              member(QStringLiteral("900002"), QStringLiteral("新人"), QStringLiteral("男"),
                                     QStringLiteral("1980-01-01"), QStringLiteral("777777")),
                              "导入成功"}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

// One-digit months and days are padded to two digits. Text that is no date, such as month 13,
// comes back unchanged and is neither emptied nor moved into another month.
TEST_F(MemberImportTest, TextDatesYearMonthDayAreStoredInTheDateForm)
{
    for (const auto &[typed, stored] : QVector<QPair<QString, QString>>{{"1990/5/3", "1990-05-03"},
                                                                        {"1990.05.03", "1990-05-03"},
                                                                        {"1990-5-3", "1990-05-03"},
                                                                        {"1990/13/3", "1990/13/3"},
                                                                        {"五月三日", "五月三日"}})
        EXPECT_EQ(memberimport::storedDate(typed), stored) << typed.toStdString();
}

// The passwords are hashed on several threads before the rows are written: every member's
// own password confirms and no other does, unticked and failed rows keep none, and the bar only
// moves forwards to its end.
TEST_F(MemberImportTest, PasswordsHashedAtOnceConfirmForTheirOwnMembers)
{
    // The values cover surrounding blanks, no password and text outside ASCII. Neighbours must
    // differ, because each member is later tried with the password of the next one.
    const QStringList passwords{"111111", " 222 ", "", "甲乙丙", "555555", "666666", "777777"};
    QVector<QStringList> rows;
    for (int i = 0; i < passwords.size(); ++i) {
        QStringList r = member(QString::number(300001 + i), QStringLiteral("密码会员%1").arg(i));
        r[2] = passwords.at(i);
        rows << r;
    }
    rows[4][1] = QStringLiteral("老会员"); // a taken name with "会员名称不允许重复": fails
    const auto sheet = workbook::readFirstSheet(xlsx("passwords.xlsx", rows));
    ASSERT_TRUE(sheet);
    const auto columns =
        sheetimport::mappedColumns(sheetimport::mapCaptions(db(), sheet->rows.first(), memberimport::Table));
    auto staged = memberimport::stage(db(), *sheet, columns, true, false);
    // Of the seven rows, index 4 fails on its name and index 5 is unticked here, which leaves the
    // five imported ones expected below.
    staged[5].ticked = false;
    QVector<int> shown;
    const auto r = memberimport::run(db(), *sheet, columns, staged, {.autoNumber = false, .uniqueNames = true},
                                     [&](int done, int total) {
                                         // The total counts all seven rows, including the failed
                                         // and the unticked one, so the last progress value has to
                                         // be 7 and not 5.
                                         EXPECT_EQ(total, 7);
                                         shown << done;
                                     });
    EXPECT_EQ(r.imported, 5);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.last(), 7);
    // These are the indexes of the rows that were written; 4 and 5 have no member to look up.
    for (int i : {0, 1, 2, 3, 6}) {
        SCOPED_TRACE(i);
        const auto m = db().one(QStringLiteral("select hy_sn, hy_mm from jxc_hyxx where hy_bh = ?"),
                                {QString::number(300001 + i)});
        ASSERT_TRUE(m);
        const QString sn = m->text(0);
        EXPECT_EQ(m->text(1).isEmpty(), passwords.at(i).isEmpty());
        EXPECT_TRUE(MemberPassword::confirm(db(), sn, passwords.at(i)));
        // The index wraps around, so the last member is tried with the first password. Member 1 is
        // tried with an empty entry, and member 2, who has no password, with 甲乙丙; both must be
        // refused.
        EXPECT_FALSE(MemberPassword::confirm(db(), sn, passwords.at((i + 1) % passwords.size())));
    }
    // The cards are 300001 plus the index, so these two belong to the failed row 4 and the
    // unticked row 5.
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_hyxx where hy_bh in ('300005', '300006')")));
}

TEST_F(MemberImportTest, StagingRowsAreEachOperatorsOwn)
{
    // This mapping is saved while admin is the operator. The second operator's save must neither
    // replace it nor add to it, which the counts of 1 and 2 below confirm.
    sheetimport::saveMapping(db(), {{QStringLiteral("会员姓名"), QStringLiteral("hy_name"), true}});
    CurAdminName = QStringLiteral("二号");
    sheetimport::saveMapping(db(), {{QStringLiteral("卡号"), QStringLiteral("hy_bh"), true},
                                    {QStringLiteral("姓名"), QStringLiteral("hy_name"), true}});
    StartSessionMark(QStringLiteral("another place"));
    sheetimport::saveStaged(db(), {{1, QStringLiteral("[1]甲")}});
    CurAdminName = QStringLiteral("admin");
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_importchk where a_name = 'admin'")), 1);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_importchk where a_name = '二号'")), 2);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_importdata where a_name = '二号'")), 1);
}

} // namespace

// Today's reminders without the window: which goods reminders are due on a fixed Sunday
// for a period, how a reminder's time is written, and who owes money.
#include "ReminderRows.h"
#include "TestSupport.h"

#include "frame/DateRange.h"
#include "shell/Reminders.h"

namespace {

// Tests the reminders functions against database rows: which reminders are due in a period, how
// their time text is written and read back, how rows are added, changed and deleted, the start-up
// switch, and the list of open balances. The fixtures build on each other: RemindersTest supplies
// goods and an operator, DueRemindersTest adds a set of reminders, and DebtsTest adds helpers for
// members and account rows. The fixed day is passed in as today, so the expected lists do not
// depend on the clock.
const QDate Sunday(2025, 3, 9);

class RemindersTest : public DbTest {
protected:
    void SetUp() override
    {
        // An override replaces the inherited set-up, so it has to be called here before the first
        // use of db().
        DbTest::SetUp();
        // Both goods carry the short code QB, so the keyword qb finds either of them, while their
        // names tell them apart.
        for (const auto &[sn, name] : {std::pair{"10000001", "铅笔"}, std::pair{"10000002", "橡皮"}})
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QString::fromLatin1(sn)},
                                                      {QStringLiteral("g_name"), QString::fromUtf8(name)},
                                                      {QStringLiteral("g_jm"), QStringLiteral("QB")},
                                                      {QStringLiteral("g_jy"), 0}});
        // A reminder can name this operator as its target by the code 100002; events() then shows
        // the name from this row.
        db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("a_name"), QStringLiteral("小王")},
                                                  {QStringLiteral("r_sn"), QStringLiteral("100001")}});
    }
    // The default target -1 addresses everybody; any other value is an operator's code.
    qint64 reminder(int mode, const QString &when, const QString &note, const QString &goods = "10000001",
                    const QString &target = "-1")
    {
        return insertReminder(db(), mode, when, note, goods, target);
    }
    // Keeps the order in which events() returns the rows, so the comparisons check the sorting as
    // well as the selection.
    QStringList notes(const DateRange &period, const QString &keyword = {})
    {
        QStringList out;
        for (const Row &r : reminders::events(db(), {Sunday, period.from, period.to, keyword}))
            out << r.text(QStringLiteral("tx_note"));
        return out;
    }
};

// The fixture of the issue: two weekly, two monthly, two one-time and one daily reminder.
class DueRemindersTest : public RemindersTest {
protected:
    void SetUp() override
    {
        // The parent set-up supplies the goods. Without their rows events() would drop these
        // reminders, as it does with goods 10000099 further down.
        RemindersTest::SetUp();
        reminder(reminders::Weekly, QStringLiteral("每周6,7"), QStringLiteral("周末"));
        reminder(reminders::Weekly, QStringLiteral("每周1,5"), QStringLiteral("周一周五"));
        reminder(reminders::Monthly, QStringLiteral("每月09日"), QStringLiteral("九号"));
        reminder(reminders::Monthly, QStringLiteral("每月15日"), QStringLiteral("十五号"));
        reminder(reminders::Once, QStringLiteral("2025-03-09"), QStringLiteral("今天"));
        // Tomorrow's reminder uses the second goods, so that a keyword can pick it without
        // today's.
        reminder(reminders::Once, QStringLiteral("2025-03-10"), QStringLiteral("明天"), QStringLiteral("10000002"));
        reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("每天"));
    }
};

TEST_F(DueRemindersTest, TodayListsWhatIsDueOnASunday)
{
    // Sunday is day 7, so 每周6,7 is due and 每周1,5 is not; the 9th fits 每月09日 but not 每月15日, and the
    // daily reminder needs no match.
    EXPECT_EQ(notes({Sunday, Sunday}), (QStringList{"周末", "九号", "今天", "每天"}));
}

TEST_F(DueRemindersTest, PresetPeriodsBringEveryWeeklyOrMonthlyReminder)
{
    // 2025-03-02 … 2025-03-09: eight days, so every weekly reminder.
    EXPECT_EQ(notes(presetRange(DatePreset::LastSevenDays, Sunday)),
              (QStringList{"周末", "周一周五", "九号", "今天", "每天"}));
    // 2025-02-01 … 2025-03-09: more than 30 days, every monthly one too.
    EXPECT_EQ(notes(presetRange(DatePreset::LastMonth, Sunday)),
              (QStringList{"周末", "周一周五", "九号", "十五号", "今天", "每天"}));
    // Tomorrow's one-time reminder shows once the period covers it; seven days are not "more than 6"
    // until they are counted with both ends.
    EXPECT_EQ(notes({Sunday, Sunday.addDays(1)}), (QStringList{"周末", "九号", "今天", "明天", "每天"}));
    EXPECT_EQ(reminders::periodDays(Sunday, Sunday.addDays(5)), 6);
    // The days inside a short period do not count for weekly reminders: 9 to 14 March holds Monday
    // the 10th and Friday the 14th, yet 每周1,5 stays out. One more day makes seven and brings it
    // in.
    EXPECT_EQ(notes({Sunday, Sunday.addDays(5)}).contains(QStringLiteral("周一周五")), false);
    EXPECT_EQ(notes({Sunday, Sunday.addDays(6)}).contains(QStringLiteral("周一周五")), true);
    // The monthly limit works the same way. Adding 29 days gives 30 with both ends, and the 15th
    // is left out although the period contains it; adding 30 gives 31 days and lists it.
    EXPECT_EQ(notes({Sunday, Sunday.addDays(29)}).contains(QStringLiteral("十五号")), false);
    EXPECT_EQ(notes({Sunday, Sunday.addDays(30)}).contains(QStringLiteral("十五号")), true);
}

TEST_F(DueRemindersTest, TheKeywordRestrictsOnlyTheOneTimeReminders)
{
    // Covers two days only, the 9th and the 10th: enough to reach both one-time reminders, too
    // short to bring in 每周1,5 or 每月15日.
    const DateRange week{Sunday, Sunday.addDays(1)};
    // The keyword is found in the name of the second goods, so only tomorrow's one-time reminder
    // remains, next to the weekly, monthly and daily ones that it does not filter.
    EXPECT_EQ(notes(week, QStringLiteral("橡皮")), (QStringList{"周末", "九号", "明天", "每天"}));
    // Here the match is in the note, as both goods names lack this character.
    EXPECT_EQ(notes(week, QStringLiteral("今")), (QStringList{"周末", "九号", "今天", "每天"}));
    // Lower case finds the short code QB, which both goods share.
    EXPECT_EQ(notes(week, QStringLiteral("qb")), (QStringList{"周末", "九号", "今天", "明天", "每天"}));
    // The percent sign is searched for literally. As a wildcard it would match everything and keep
    // both one-time reminders, but no text here contains it, so both go.
    EXPECT_EQ(notes(week, QStringLiteral("%")), (QStringList{"周末", "九号", "每天"}));
}

TEST_F(RemindersTest, TargetShowsEverybodyOrTheOperatorAndGoneOnesDropOut)
{
    reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("给所有人"));
    reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("给小王"), QStringLiteral("10000001"),
             QStringLiteral("100002"));
    reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("给离职的人"), QStringLiteral("10000001"),
             QStringLiteral("100009"));
    // No goods row has this code, and no operator row has 100009 above; either gap is enough to
    // leave a reminder out of the list.
    reminder(reminders::Daily, QStringLiteral("程序启动时"), QStringLiteral("删掉的商品"), QStringLiteral("10000099"));
    QStringList targets;
    // No operator is passed, so a reminder meant for one person is listed too. The txdx column
    // holds the readable target: 全体人员 for -1, otherwise the operator's name.
    for (const Row &r : reminders::events(db(), {Sunday, Sunday, Sunday, {}}))
        targets << r.text(QStringLiteral("tx_note")) + QLatin1Char('>') + r.text(QStringLiteral("txdx"));
    EXPECT_EQ(targets, (QStringList{"给所有人>全体人员", "给小王>小王"}));
}

// One mode with the fields whenText() may read. Some cases also fill a field that their mode does
// not use, such as weekday 3 for Daily, to show that it does not get into the text.
struct WhenCase {
    const char *name;
    int mode;
    QVector<int> weekdays;
    int monthDay;
    QString expected;
};
class WhenTextTest : public ::testing::TestWithParam<WhenCase> {};

TEST_P(WhenTextTest, WritesTheTimeOfTheMode)
{
    reminders::Reminder r;
    r.mode = GetParam().mode;
    // Set for all cases, though only the Once case expects this date in its text.
    r.onceDate = QDate(2025, 3, 9);
    r.weekdays = GetParam().weekdays;
    r.monthDay = GetParam().monthDay;
    const QString when = reminders::whenText(r);
    EXPECT_EQ(when, GetParam().expected);
    // And the modify dialog reads it back.
    if (r.mode == reminders::Weekly) {
        // The text lists the days in ascending order, so 5,1,3 is written as 每周1,3,5 and read back
        // as 1,3,5; the input must be sorted before comparing. With no day chosen the text is
        // empty and has to give an empty list.
        QVector<int> sorted = r.weekdays;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(reminders::weekdaysOf(when), sorted);
    }
    if (r.mode == reminders::Monthly)
        EXPECT_EQ(reminders::monthDayOf(when), r.monthDay);
}

// A weekly reminder without a day gives empty text instead of a bare 每周. Days of the month are
// padded to two digits, so 5 becomes 每月05日, the same form as the stored rows above.
INSTANTIATE_TEST_SUITE_P(Modes, WhenTextTest,
                         ::testing::Values(WhenCase{"Once", reminders::Once, {}, 1, "2025-03-09"},
                                           WhenCase{"Daily", reminders::Daily, {3}, 1, "程序启动时"},
                                           WhenCase{"WeeklyInDayOrder", reminders::Weekly, {5, 1, 3}, 1, "每周1,3,5"},
                                           WhenCase{"WeeklyWithoutDay", reminders::Weekly, {}, 1, ""},
                                           WhenCase{"MonthlyTwoDigits", reminders::Monthly, {}, 5, "每月05日"},
                                           WhenCase{"MonthlyLastDay", reminders::Monthly, {}, 31, "每月31日"}),
                         [](const ::testing::TestParamInfo<WhenCase> &info) { return std::string(info.param.name); });

TEST_F(RemindersTest, AddChangeAndDeleteKeepTheDayAddedAndMapTheText)
{
    reminders::Reminder r;
    // The blanks are there to be trimmed: the row must hold the bare goods code, since reminders
    // whose goods are not found are not listed.
    r.goodsSn = QStringLiteral(" 10000001 ");
    // Both straight quotes become the same ‘ character, also the closing one, and % becomes ％.
    r.note = QStringLiteral("补货'100%'");
    r.mode = reminders::Weekly;
    r.weekdays = {1, 3, 5};
    // Empty text means that nothing is missing; otherwise the result is the message to show.
    EXPECT_EQ(reminders::missingField(r), QString());
    const qint64 id = reminders::addReminder(db(), r, QStringLiteral("admin"), Sunday);
    auto row = db().one(QStringLiteral("select * from jxc_tx where id = ?"), {id});
    // Has to be an ASSERT: it ends the test when no row was found, before the lines below
    // dereference it.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("g_sn")), QStringLiteral("10000001"));
    EXPECT_EQ(row->text(QStringLiteral("tx_sj")), QStringLiteral("每周1,3,5"));
    EXPECT_EQ(row->text(QStringLiteral("tx_note")), QStringLiteral("补货‘100％‘"));
    EXPECT_EQ(row->text(QStringLiteral("tx_tjsj")), QStringLiteral("2025-03-09"));
    // The target was not set on r, so this is the default, everybody.
    EXPECT_EQ(row->text(QStringLiteral("tx_dx")), QStringLiteral("-1"));
    EXPECT_EQ(row->integer(QStringLiteral("tx_lb")), 0);

    // The weekdays 1, 3 and 5 stay in r on purpose of the check below: once the mode is Daily they
    // must not appear in the time text.
    r.mode = reminders::Daily;
    r.target = QStringLiteral("100002");
    reminders::changeReminder(db(), id, r, QStringLiteral("小王"));
    row = db().one(QStringLiteral("select * from jxc_tx where id = ?"), {id});
    EXPECT_EQ(row->text(QStringLiteral("tx_sj")), QStringLiteral("程序启动时"));
    EXPECT_EQ(row->integer(QStringLiteral("tx_fs")), reminders::Daily);
    EXPECT_EQ(row->text(QStringLiteral("a_name")), QStringLiteral("小王"));
    EXPECT_EQ(row->text(QStringLiteral("tx_dx")), QStringLiteral("100002"));
    // The change records who made it in a_name, but the day added stays as addReminder wrote it.
    EXPECT_EQ(row->text(QStringLiteral("tx_tjsj")), QStringLiteral("2025-03-09"));

    reminders::deleteReminder(db(), id);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tx")), 0);

    // Blanks alone count as missing, for the goods here and for the note below.
    r.goodsSn = QStringLiteral("  ");
    EXPECT_EQ(reminders::missingField(r), QStringLiteral("提醒商品必须填写！"));
    r.goodsSn = QStringLiteral("10000001");
    r.note = QStringLiteral(" ");
    EXPECT_EQ(reminders::missingField(r), QStringLiteral("提醒内容必须填写！"));
}

TEST_F(RemindersTest, StartUpSwitchIsWrittenBothWays)
{
    EXPECT_FALSE(reminders::startupSuppressed(db())); // "0" in a new database
    reminders::setStartupSuppressed(db(), true);
    // The column has the same sense as the argument: 1 suppresses the reminders at start-up, 0
    // lets them show.
    EXPECT_EQ(db().text(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("1"));
    EXPECT_TRUE(reminders::startupSuppressed(db()));
    reminders::setStartupSuppressed(db(), false);
    EXPECT_EQ(db().text(QStringLiteral("select t_sjtx from jxc_txdisp")), QStringLiteral("0"));
    // A database that lost the row gets it back.
    db().exec(QStringLiteral("delete from jxc_txdisp"));
    // With the table empty, an update alone would touch no row, so the call also has to create
    // one. The query joins two columns: the first 1 is the switch just set, the second is the
    // value t_mryt gets in the new row.
    reminders::setStartupSuppressed(db(), true);
    EXPECT_EQ(db().text(QStringLiteral("select t_sjtx || t_mryt from jxc_txdisp")), QStringLiteral("11"));
}

// Supplies members and their account rows, which belong together when k_ghskh equals hy_sn and
// k_type is kh.
class DebtsTest : public RemindersTest {
protected:
    // The card number is K followed by the member code, and every member gets the short code HY,
    // so a test can search by either.
    void member(const QString &sn, const QString &name, bool active, const QString &mobile = {})
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("K") + sn},
                                                 {QStringLiteral("hy_name"), name},
                                                 {QStringLiteral("hy_jm"), QStringLiteral("HY")},
                                                 {QStringLiteral("hy_mobile"), mobile},
                                                 {QStringLiteral("hy_status"), active ? 1 : 0}});
    }
    // The balance is the standing after this entry, not an amount to be summed. The order of calls
    // matters, because a later insert gets the higher id and that decides between rows of one day.
    void account(const QString &customer, const QString &day, double balance, const QString &type = "kh",
                 const QString &staff = "100001")
    {
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_ghskh"), customer},
                                                  {QStringLiteral("k_type"), type},
                                                  {QStringLiteral("k_rq"), day},
                                                  {QStringLiteral("gl_djh"), QStringLiteral("XS") + customer},
                                                  {QStringLiteral("k_ljje"), balance},
                                                  {QStringLiteral("k_djtxt"), QStringLiteral("商品销售单")},
                                                  {QStringLiteral("u_sn"), staff}});
    }
    // Joins name and balance into one text, so that a single comparison covers who is listed, with
    // what amount and in which order.
    QStringList listed(const QString &key = {})
    {
        QStringList out;
        for (const Row &r : reminders::debts(db(), key))
            out << r.text(QStringLiteral("hy_name")) + QLatin1Char(' ') + r.text(QStringLiteral("k_ljje"));
        return out;
    }
};

TEST_F(DebtsTest, EachMembersLatestRowByDateThenIdWithABalance)
{
    member(QStringLiteral("200001"), QStringLiteral("张三"), true, QStringLiteral("13800000001"));
    member(QStringLiteral("200002"), QStringLiteral("李四"), true);
    member(QStringLiteral("200003"), QStringLiteral("王五"), false);
    member(QStringLiteral("200004"), QStringLiteral("赵六"), true);
    member(QStringLiteral("200005"), QStringLiteral("钱七"), true);
    // Zhang: the later day wins over the later id, and of one day the higher id.
    account(QStringLiteral("200001"), QStringLiteral("2025-02-01"), 50);
    // This row must win with 30. Taking the highest id alone would give the 100 of January, and
    // taking the first row of the latest day would give 50.
    account(QStringLiteral("200001"), QStringLiteral("2025-02-01"), 30);
    account(QStringLiteral("200001"), QStringLiteral("2025-01-05"), 100);
    // Li has paid up; Wang is no longer active; Zhao's handler is gone.
    account(QStringLiteral("200002"), QStringLiteral("2025-01-01"), 80);
    // The latest row has to be chosen before zero balances are dropped; the other way round, the
    // older 80 would reappear as a debt.
    account(QStringLiteral("200002"), QStringLiteral("2025-02-01"), 0);
    account(QStringLiteral("200003"), QStringLiteral("2025-02-01"), 60);
    account(QStringLiteral("200004"), QStringLiteral("2025-02-01"), 70, QStringLiteral("kh"), QStringLiteral("100099"));
    // Qian's debt is a prepayment, still a balance; a supplier row of the same code is not his.
    account(QStringLiteral("200005"), QStringLiteral("2025-01-01"), -20);
    // Dated later than the customer row and with balance 0, it would hide the -20 if the type were
    // not checked before the latest row is picked.
    account(QStringLiteral("200005"), QStringLiteral("2025-03-01"), 0, QStringLiteral("ghs"));
    // A customer who is no member.
    account(QStringLiteral("299999"), QStringLiteral("2025-02-01"), 10);

    EXPECT_EQ(listed(), (QStringList{"张三 30", "钱七 -20"}));
    EXPECT_EQ(listed(QStringLiteral("0000001")), QStringList{"张三 30"}); // the mobile
    EXPECT_EQ(listed(QStringLiteral("K200005")), QStringList{"钱七 -20"}); // the card number
    // Every member has the short code HY, yet the same two remain: a keyword narrows the list and
    // does not lift the other conditions.
    EXPECT_EQ(listed(QStringLiteral("hy")), (QStringList{"张三 30", "钱七 -20"}));
    // The name exists, but the member's latest balance is 0, so a direct search finds nothing
    // either.
    EXPECT_EQ(listed(QStringLiteral("李四")), QStringList{});
}

} // namespace

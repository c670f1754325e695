// Master codes, category and goods codes, document numbers and their repair.
#include "common/BillNo.h"
#include "common/Session.h"

#include "TestSupport.h"

// Fills code and document tables with chosen rows and checks which number is drawn next, when a
// draw is refused and how a number used twice is repaired. A draw counts on from what is stored
// and reserves nothing, so two operators can be given the same document number; FixDuplicateBillNo
// later moves one of them to a fresh one. CurAdminName is shared state: BillNoExists tells an
// operator's own lines from those of others by it. The fixture therefore clears the session
// globals before and after each test and works as admin.
class BillNoTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // The operator matters only where a test asks whether a number is taken; by default the row is
    // admin's own.
    void addRow(const QString &table, const QString &field, const QString &value,
                const QString &operatorName = QStringLiteral("admin"))
    {
        db().insert(table, {{field, value}, {QStringLiteral("a_name"), operatorName}});
    }
};

TEST_F(BillNoTest, MasterCodesCountOnFromTheGreatest)
{
    // The units already in the table would shift the count, so the test starts from none; the
    // first code is then 100001.
    db().exec(QStringLiteral("delete from jxc_dw"));
    EXPECT_EQ(GetNextSn(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), QStringLiteral("100001"));
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100009")}});
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("100002")}});
    // 100002 was added last, but the greatest code decides: 100009 + 1 = 100010.
    EXPECT_EQ(GetNextSn(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), QStringLiteral("100010"));
    // Past six digits the longer code counts as the greatest, so nothing repeats.
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("999999")}});
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("1000000")}});
    // Compared as text, 999999 would stand above 1000000, and the draw would give 1000000 a second
    // time.
    EXPECT_EQ(GetNextSn(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), QStringLiteral("1000001"));
}

// A run that takes codes one after the other gets what a single draw gives after each insert,
// also where the greatest code is not a plain number (a leading zero: the next code is shorter
// and does not become the greatest).
TEST_F(BillNoTest, CountedCodesAreTheSingleDrawsAfterEachInsert)
{
    // The empty set covers the first code ever, and 999999 makes the run pass from six to seven
    // digits.
    for (const QStringList &existing :
         QVector<QStringList>{{}, {"100010", "100002"}, {"0999999", "100003"}, {"0000123", "99"}, {"999999"}}) {
        // Names the starting codes in a failure, since all sets run in one test.
        SCOPED_TRACE(existing.join(u',').toStdString());
        db().exec(QStringLiteral("delete from jxc_dw"));
        for (const QString &code : existing)
            db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), code}});
        // Each set gets a counter of its own, made when the starting rows are in the table.
        SnCounter counter(db(), QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"));
        for (int i = 0; i < 3; ++i) {
            const QString code = counter.next();
            // The single draw is asked before the insert, while the table is in the state the
            // counter's code was meant for. After the insert it would already be one further on.
            EXPECT_EQ(code, GetNextSn(db(), QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")));
            db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), code}});
            // Reports the stored code to the counter, in step with the insert, before next() is
            // called again.
            counter.taken(code);
        }
    }
}

TEST_F(BillNoTest, MasterCodeOfAHandTypedValueIsRefused)
{
    db().exec(QStringLiteral("delete from jxc_dw"));
    db().insert(QStringLiteral("jxc_dw"), {{QStringLiteral("dw_sn"), QStringLiteral("ABC123")}});
    // The only code there is not a number, so nothing can be added to it; the draw throws instead
    // of starting over at 100001.
    EXPECT_THROW(GetNextSn(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn")), std::runtime_error);
}

TEST_F(BillNoTest, MemberCardNumbersOnlyCountSixDigitNumbers)
{
    db().exec(QStringLiteral("delete from jxc_hyxx"));
    // hy_sn only keeps the rows apart; the draws below look at hy_bh.
    auto card = [&](const char *sn, const char *no) {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QString::fromLatin1(sn)},
                                                 {QStringLiteral("hy_bh"), QString::fromLatin1(no)}});
    };
    card("100001", "8001");
    card("100002", "A10002");
    // 8001 has too few digits and A10002 has a letter, so neither counts and the numbering starts
    // at 100001.
    EXPECT_EQ(GetNextMemberNo(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")), QStringLiteral("100001"));
    card("100003", "100123");
    EXPECT_EQ(GetNextMemberNo(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")), QStringLiteral("100124"));
    card("100004", "999999");
    // Unlike the master codes, card numbers do not grow to seven digits: such a number would not
    // be counted by the next draw.
    EXPECT_THROW(GetNextMemberNo(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")), CodeExhausted);
}

// One stored number of the day, or none, and the number expected after it.
struct DrawCase {
    const char *existing; // "" for none
    const char *want;
};
class BillNoDrawTest : public BillNoTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BillNoDrawTest, NextNumberOfTheDay)
{
    if (*GetParam().existing)
        addRow(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QString::fromLatin1(GetParam().existing));
    // Its counter 10077 is higher than most of the others, so a draw that mixed up the days would
    // show.
    addRow(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ25030610077")); // another day
    // The time of day is passed along on purpose; only the date may enter the number.
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ"),
                                   QStringLiteral("2025-03-07 14:30:00")),
              QString::fromLatin1(GetParam().want));
}

// A number is the prefix, the day as yyMMdd and a five-digit counter: CJ, 250307, 10001. The
// counter starts at 10001, so a stored 00005 does not lead to 00006. 99999 is the last one and is
// still given out.
INSTANTIATE_TEST_SUITE_P(Numbers, BillNoDrawTest,
                         ::testing::Values(DrawCase{"", "CJ25030710001"}, DrawCase{"CJ25030710007", "CJ25030710008"},
                                           DrawCase{"CJ25030700005", "CJ25030710001"},
                                           DrawCase{"CJ25030799998", "CJ25030799999"}),
                         [](const auto &info) {
                             return caseName({"after", *info.param.existing ? info.param.existing : "none"});
                         });

TEST_F(BillNoTest, DayCounterPast99999IsRefused)
{
    // 99999 fills the five digits of the counter, so no number is left for that day.
    addRow(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ25030799999"));
    // The exception is caught by hand because its text is checked as well; FAIL reports a draw
    // that goes through.
    try {
        GetNextBillNoForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ"),
                             QStringLiteral("2025-03-07"));
        FAIL() << "no refusal";
    } catch (const CodeExhausted &e) {
        // The message has to tell the operator which day has run out.
        EXPECT_TRUE(e.message().contains(QStringLiteral("2025-03-07")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("单据号已经用完")));
    }
    // The next day starts again.
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("CJ"),
                                   QStringLiteral("2025-03-08")),
              QStringLiteral("CJ25030810001"));
}

TEST_F(BillNoTest, TodayAndBadDates)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    // Without a date the number is that of today, and with no return stored it is the first of the
    // day.
    EXPECT_EQ(GetNextBillNo(QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT")),
              QStringLiteral("CT") + today + QStringLiteral("10001"));
    // There is no month 13: a date that cannot be read is refused, not replaced by today.
    EXPECT_THROW(GetNextBillNoForDate(QStringLiteral("jxc_thsp"), QStringLiteral("gl_djh"), QStringLiteral("CT"),
                                      QStringLiteral("2025-13-01")),
                 std::runtime_error);
}

TEST_F(BillNoTest, SaleNumbersSkipHeldAndCounterSales)
{
    // The slip lines reach 10002 and the held sales 10005. The draw takes the greater of the two,
    // so 10006 comes next.
    addRow(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS25030710002"));
    addRow(QStringLiteral("jxc_lsxssptemp"), QStringLiteral("gl_djh"), QStringLiteral("XS25030710005"));
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"),
                                   QStringLiteral("2025-03-07")),
              QStringLiteral("XS25030710006"));
    // A counter sale with 10009 moves the draw on again, to 10010, though the slip table itself
    // has not changed.
    db().insert(QStringLiteral("jxc_posxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS25030710009")}});
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"),
                                   QStringLiteral("2025-03-07")),
              QStringLiteral("XS25030710010"));
    // Taken by a held sale or a counter sale even though no slip line carries it.
    EXPECT_TRUE(BillNoExists(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS25030710005")));
    EXPECT_TRUE(BillNoExists(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS25030710009")));
    // 10002 is on a slip line of admin's own, which does not count as taken.
    EXPECT_FALSE(BillNoExists(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS25030710002")));
}

TEST_F(BillNoTest, ReceivableNumbersSkipRegistrations)
{
    // The registration table is ahead with 10004 against 10001, so the next number is 10005
    // although jxc_ysyfk alone would give 10002.
    db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("gl_djh"), QStringLiteral("YS25030710001")}});
    db().insert(QStringLiteral("jxc_ysyfk_dj"), {{QStringLiteral("gl_djh"), QStringLiteral("YS25030710004")}});
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), QStringLiteral("YS"),
                                   QStringLiteral("2025-03-07")),
              QStringLiteral("YS25030710005"));
    // A kind sharing the prefix in another table counts on its own.
    db().insert(QStringLiteral("jxc_rksp"), {{QStringLiteral("gl_djh"), QStringLiteral("RK25030710003")}});
    // 10003 in jxc_rksp plays no part for jxc_crk, whose first number is 10001.
    EXPECT_EQ(GetNextBillNoForDate(QStringLiteral("jxc_crk"), QStringLiteral("gl_djh"), QStringLiteral("RK"),
                                   QStringLiteral("2025-03-07")),
              QStringLiteral("RK25030710001"));
}

TEST_F(BillNoTest, NumberTakenOnlyByOthers)
{
    const QString n = QStringLiteral("CJ25030710004");
    const QString lines = QStringLiteral("jxc_jhsp");
    // Nothing is stored yet, so the number is free.
    EXPECT_FALSE(BillNoExists(lines, QStringLiteral("j_sn"), n));
    addRow(lines, QStringLiteral("j_sn"), n, QStringLiteral("admin"));
    addRow(lines, QStringLiteral("j_sn"), n, QStringLiteral("admin"));
    EXPECT_FALSE(BillNoExists(lines, QStringLiteral("j_sn"), n)); // only my own lines
    addRow(lines, QStringLiteral("j_sn"), n, QString());
    EXPECT_FALSE(BillNoExists(lines, QStringLiteral("j_sn"), n)); // a line without operator does not count
    addRow(lines, QStringLiteral("j_sn"), n, QStringLiteral("王五"));
    EXPECT_TRUE(BillNoExists(lines, QStringLiteral("j_sn"), n));
    // Unlike BillNoExists, the id lookups do not ask whose line it is; they only tell whether a
    // line carries the number.
    EXPECT_TRUE(GetLastId(lines, QStringLiteral("j_sn"), n));
    EXPECT_FALSE(GetLastId(lines, QStringLiteral("j_sn"), QStringLiteral("CJ25030710005")));
    EXPECT_EQ(GetFirstId(lines, QStringLiteral("j_sn"), n),
              db().text(QStringLiteral("select min(id) from jxc_jhsp where j_sn = ?"), {n}));
    // A number on no line gives an empty text, not a 0.
    EXPECT_EQ(GetFirstId(lines, QStringLiteral("j_sn"), QStringLiteral("CJ25030710005")), QString());
    // Under a new name, the lines that were the operator's own a moment ago belong to someone
    // else, so the same number is now taken.
    CurAdminName = QStringLiteral("李四");
    EXPECT_TRUE(BillNoExists(lines, QStringLiteral("j_sn"), n));
}

// Two operators each keyed a receipt under the same proposed number.
class DuplicateBillNoTest : public BillNoTest {
protected:
    // The number shared by all the rows in these tests; its counter is 10004, so a fresh one of
    // the same day is 10005.
    const QString N = QStringLiteral("CJ25030710004");
    // Status 0 is an unaudited header and 1 an audited one. The connection is a parameter so that
    // a test can write from two sides, and the row id returned still finds the header after its
    // number has changed.
    qint64 header(Database &d, const QString &op, int status, const QString &date = QStringLiteral("2025-03-07"))
    {
        return d.insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), N},
                                                    {QStringLiteral("a_name"), op},
                                                    {QStringLiteral("j_status"), status},
                                                    {QStringLiteral("j_jhrq"), date}});
    }
    void line(Database &d, const QString &op, const QString &goods)
    {
        d.insert(QStringLiteral("jxc_jhsp"),
                 {{QStringLiteral("j_sn"), N}, {QStringLiteral("a_name"), op}, {QStringLiteral("g_sn"), goods}});
    }
    // Looked up by id, because the number is what the repair changes.
    QString numberOfHeader(qint64 id)
    {
        return db().text(QStringLiteral("select j_sn from jxc_jhd where id = ?"), {id});
    }
    // The goods under a number in the order they were entered, which shows whether lines moved
    // along with their header.
    QStringList linesOf(const QString &number)
    {
        QStringList goods;
        for (const Row &r :
             db().query(QStringLiteral("select g_sn from jxc_jhsp where j_sn = ? order by id"), {number}))
            goods << r.text(0);
        return goods;
    }
};

TEST_F(DuplicateBillNoTest, OperatorSortingFirstKeepsTheNumberTheOtherGetsAFreshOne)
{
    // wang's header comes first in the table, yet li keeps the number: the operator's name
    // decides, not the order of entry.
    const qint64 wang = header(db(), QStringLiteral("wang"), 0, QStringLiteral("2025-03-08 09:00:00"));
    line(db(), QStringLiteral("wang"), QStringLiteral("G2"));
    const qint64 li = header(db(), QStringLiteral("li"), 0);
    line(db(), QStringLiteral("li"), QStringLiteral("G1"));
    header(db(), QStringLiteral("wang"), 0); // saved twice by wang: the second header goes

    // The repair gets only the number and the prefix and finds headers and lines itself.
    FixDuplicateBillNo(N, QStringLiteral("CJ"));

    EXPECT_EQ(numberOfHeader(li), N);
    EXPECT_EQ(numberOfHeader(wang), QStringLiteral("CJ25030810001")); // drawn for wang's own date
    // Lines are told apart by operator: G1 stays with li, and G2 follows wang to the new number.
    EXPECT_EQ(linesOf(N), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(linesOf(QStringLiteral("CJ25030810001")), QStringList{QStringLiteral("G2")});
    // Three headers went in; wang's second copy is gone, so two remain.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jhd")), 2);
    // Nothing left to repair.
    FixDuplicateBillNo(N, QStringLiteral("CJ"));
    // A second run finds one header under the number and changes nothing, so repeating the repair
    // does no harm.
    EXPECT_EQ(numberOfHeader(li), N);
}

TEST_F(DuplicateBillNoTest, AfterAnAuditEveryUnauditedOneIsRenumbered)
{
    // An audited header keeps its number, whatever the names of the others.
    const qint64 audited = header(db(), QStringLiteral("li"), 1);
    header(db(), QStringLiteral("li"), 0);                       // li's own unaudited copy is dropped
    const qint64 a = header(db(), QStringLiteral("a_first"), 0); // saved without lines
    const qint64 z = header(db(), QStringLiteral("zhao"), 0);
    line(db(), QStringLiteral("zhao"), QStringLiteral("G3"));

    FixDuplicateBillNo(N, QStringLiteral("CJ"));

    EXPECT_EQ(numberOfHeader(audited), N);
    // The renumbering goes by operator name, a_first before zhao. The day has reached 10004, so
    // a_first gets 10005. Having no lines does not keep a header from being renumbered.
    EXPECT_EQ(numberOfHeader(a), QStringLiteral("CJ25030710005"));
    // a_first's new number is on no line yet: the draw also asks the headers, so zhao
    // does not get the same number.
    EXPECT_EQ(numberOfHeader(z), QStringLiteral("CJ25030710006"));
    EXPECT_EQ(linesOf(QStringLiteral("CJ25030710006")), QStringList{QStringLiteral("G3")});
    // Four headers were written and one, li's unaudited copy, was dropped.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jhd")), 3);
}

TEST_F(DuplicateBillNoTest, OtherPrefixesAreLeftAlone)
{
    header(db(), QStringLiteral("li"), 0);
    header(db(), QStringLiteral("wang"), 0);
    // The number begins with CJ, not DB, so the repair does not touch it and both headers keep it.
    FixDuplicateBillNo(N, QStringLiteral("DB"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jhd where j_sn = ?"), {N}), 2);
}

TEST_F(DuplicateBillNoTest, TwoConnectionsDrawTheSameNumberAndTheRepairSeparatesThem)
{
    // A second connection to the same database plays the other operator's workstation.
    auto other = openAgain();
    const QString first = GetNextBillNoForDate(db(), QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                                               QStringLiteral("CJ"), QStringLiteral("2025-03-07"));
    const QString second = GetNextBillNoForDate(*other, QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"),
                                                QStringLiteral("CJ"), QStringLiteral("2025-03-07"));
    ASSERT_EQ(first, second); // a proposal reserves nothing

    // Each operator writes his line and header on his own connection.
    CurAdminName = QStringLiteral("li");
    // Nobody has written a line yet, so the number still looks free to li.
    ASSERT_FALSE(BillNoExists(db(), QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), first));
    db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), first},
                                             {QStringLiteral("a_name"), QStringLiteral("li")},
                                             {QStringLiteral("g_sn"), QStringLiteral("G1")}});
    db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), first},
                                            {QStringLiteral("a_name"), QStringLiteral("li")},
                                            {QStringLiteral("j_status"), 0},
                                            {QStringLiteral("j_jhrq"), QStringLiteral("2025-03-07")}});
    // wang's rows carry the same number, drawn before li's line existed; the insert itself does
    // not object.
    other->insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), second},
                                               {QStringLiteral("a_name"), QStringLiteral("wang")},
                                               {QStringLiteral("g_sn"), QStringLiteral("G2")}});
    other->insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), second},
                                              {QStringLiteral("a_name"), QStringLiteral("wang")},
                                              {QStringLiteral("j_status"), 0},
                                              {QStringLiteral("j_jhrq"), QStringLiteral("2025-03-07")}});
    // li's next line now sees the number taken by wang.
    EXPECT_TRUE(BillNoExists(db(), QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), first));

    // wang audits first: the repair runs on his connection.
    CurAdminName = QStringLiteral("wang");
    FixDuplicateBillNo(*other, second, QStringLiteral("CJ"));

    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhd where a_name = 'li'")), first);
    // The table was empty at the draw, so both had 10001. li sorts before wang and keeps it,
    // although wang started the repair, and wang gets 10002.
    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhd where a_name = 'wang'")),
              QStringLiteral("CJ25030710002"));
    // The line has the same new number as its header, so the document stays whole.
    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhsp where a_name = 'wang'")),
              QStringLiteral("CJ25030710002"));
    // Just one header is left under the first number.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jhd where j_sn = ?"), {first}), 1);
}

TEST_F(BillNoTest, InsertWithNextSnGivesTwoConnectionsDifferentCodes)
{
    db().exec(QStringLiteral("delete from jxc_dw"));
    auto other = openAgain();
    // Drawing and storing are one call here, so the code is in the table before the other
    // connection draws. That gives 100001 and then 100002, where two bare draws would have given
    // the same code.
    const QString a = InsertWithNextSn(db(), QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"),
                                       {{QStringLiteral("dw_name"), QStringLiteral("个")}});
    const QString b = InsertWithNextSn(*other, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"),
                                       {{QStringLiteral("dw_name"), QStringLiteral("箱")}});
    EXPECT_EQ(a, QStringLiteral("100001"));
    EXPECT_EQ(b, QStringLiteral("100002"));
    EXPECT_EQ(db().text(QStringLiteral("select dw_name from jxc_dw where dw_sn = '100002'")), QStringLiteral("箱"));
}

// The category tree: root key 1 (no code), 默认类别 key 2 code 1000.
class ClassCodeTest : public BillNoTest {
protected:
    // gc_pid holds the gc_key of the parent, not its row id; the row id is what comes back. A node
    // without a code gets NULL, like a category still waiting for one.
    qint64 node(int key, int pid, const QString &code = {}, const QString &name = QStringLiteral("类别"))
    {
        return db().insert(QStringLiteral("jxc_goodsclass"),
                           {{QStringLiteral("gc_key"), key},
                            {QStringLiteral("gc_pid"), pid},
                            {QStringLiteral("gc_sn"), code.isEmpty() ? QVariant() : QVariant(code)},
                            {QStringLiteral("gc_name"), name}});
    }
};

TEST_F(ClassCodeTest, CodesOfTopLevelAndChildCategories)
{
    node(10, 1);
    // The argument is the key of the category that needs a code. Its parent is the root, so the
    // code has four digits: 1000 exists, 1001 is next.
    EXPECT_EQ(GetNextGoodsClassSn(QStringLiteral("10")), QStringLiteral("1001"));
    node(11, 1, QStringLiteral("1001"));
    node(12, 11);
    // A child's code is the parent's 1001 followed by three digits, the first being 100.
    EXPECT_EQ(GetNextGoodsClassSn(QStringLiteral("12")), QStringLiteral("1001100"));
    node(13, 11, QStringLiteral("1001105"));
    // A sibling with 1001105 moves the count on, so 1001106 follows; the gap from 100 to 104 is
    // not filled.
    EXPECT_EQ(GetNextGoodsClassSn(QStringLiteral("12")), QStringLiteral("1001106"));
}

TEST_F(ClassCodeTest, FullCategoryIsRefused)
{
    node(11, 1, QStringLiteral("1001"));
    // 999 is the last of the three digits. One more would make 1002000, which begins with the code
    // of another category.
    node(13, 11, QStringLiteral("1001999"));
    node(12, 11);
    EXPECT_THROW(GetNextGoodsClassSn(QStringLiteral("12")), CodeExhausted);
    // At the top level the four digits end at 9999.
    node(20, 1, QStringLiteral("9999"));
    node(21, 1);
    EXPECT_THROW(GetNextGoodsClassSn(QStringLiteral("21")), CodeExhausted);
}

TEST_F(ClassCodeTest, FillClassRecordCompletesTheNewRow)
{
    node(11, 1, QStringLiteral("1001"));
    const qint64 id = node(12, 11, {}, QStringLiteral("饮料"));
    // Fills in the code, the short code and gc_cid, which takes the row's own key; only the row id
    // has to be passed.
    FillClassRecord(db(), id);
    const auto row = db().one(QStringLiteral("select gc_sn, gc_jm, gc_cid from jxc_goodsclass where id = ?"), {id});
    EXPECT_EQ(row->text(QStringLiteral("gc_sn")), QStringLiteral("1001100"));
    // The short code is made of the first pinyin letters of the name: 饮料 is yin liao, so YL.
    EXPECT_EQ(row->text(QStringLiteral("gc_jm")), QStringLiteral("YL"));
    EXPECT_EQ(row->text(QStringLiteral("gc_cid")), QStringLiteral("12"));
    // Renaming has to renew the short code too: 茶叶 is cha ye, so CY.
    SetClassName(db(), id, QStringLiteral("茶叶"));
    EXPECT_EQ(db().text(QStringLiteral("select gc_jm from jxc_goodsclass where id = ?"), {id}), QStringLiteral("CY"));
}

// The order of the stored codes matters, because the code added last sets the length of the next
// one.
struct GoodsCase {
    const char *category;
    std::vector<const char *> existing; // in insertion order
    const char *want;
};
class GoodsCodeTest : public BillNoTest, public ::testing::WithParamInterface<GoodsCase> {};

TEST_P(GoodsCodeTest, NextGoodsCodeOfCategory)
{
    // The row 00000000 is kept; the goods other than it go, so that a case's own codes decide.
    db().exec(QStringLiteral("delete from jxc_goods where g_sn <> '00000000'"));
    for (const char *code : GetParam().existing)
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QString::fromLatin1(code)}});
    EXPECT_EQ(GetNextGoodsSn(QString::fromLatin1(GetParam().category)), QString::fromLatin1(GetParam().want));
}

// A code fills the category up to eight digits: 1001 gives 10010001, 5 gives 50000001, and 1001100
// leaves room for one digit, 10011001. After 10019999 the count goes on at 10020001, or after a
// stored 10020007 at 10020008. When 100107 was added last, six digits are used and 100108 follows.
// In the last case 1001 and 1002 are both full and 10030000 is taken, so 10030001 is drawn.
INSTANTIATE_TEST_SUITE_P(
    Codes, GoodsCodeTest,
    ::testing::Values(GoodsCase{"1001", {}, "10010001"}, GoodsCase{"1001", {"10010025", "10010003"}, "10010026"},
                      GoodsCase{"1001", {"10019999"}, "10020001"},
                      GoodsCase{"1001", {"10019999", "10020007"}, "10020008"}, GoodsCase{"5", {}, "50000001"},
                      GoodsCase{"1001100", {}, "10011001"},
                      GoodsCase{"1001", {"1001ABC"}, "10010001"}, // hand-typed codes take no part
                      // the length is that of the numeric code added last, at most eight
                      GoodsCase{"1001", {"10010025", "100107", "1001X"}, "100108"},
                      GoodsCase{"1001", {"10010025", "1001000009"}, "10010026"},
                      GoodsCase{"0", {"00000000"}, "00000001"}, // a greatest code of 0 falls back
                      // the continuation past a full range never hands out a taken code
                      GoodsCase{"1001", {"10029999", "10030000", "10019999"}, "10030001"}),
    [](const auto &info) {
        // The stored codes go into the test name, as several cases share the category 1001 and
        // need names of their own.
        QStringList taken;
        for (const char *code : info.param.existing)
            taken << QString::fromLatin1(code);
        return caseName({info.param.category, "after", taken.isEmpty() ? QStringLiteral("none") : taken.join(u'_')});
    });

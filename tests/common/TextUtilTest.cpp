// Text clean-up, amounts in capitals and PosN.
#include "common/TextUtil.h"
#include "database/SqlName.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// Checks the pure text helpers first, then the helpers that read and write the database. The text
// tests compare a literal input with a literal result and need no set-up. The database tests
// insert their own rows, call a helper and read the tables back; the helpers find the operator in
// the session globals, so the fixture clears those and signs in a name before each test.
TEST(SafeText, MapsPunctuationAsTheStoredDataExpects)
{
    EXPECT_EQ(SafeSQLText(QStringLiteral("O'Neil (50%)")), QStringLiteral("O‘Neil （50％）"));
    // Names keep their half-width brackets, while the quote and the percent sign are still
    // replaced.
    EXPECT_EQ(SafeNameText(QStringLiteral("O'Neil (50%)")), QStringLiteral("O‘Neil (50％)"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("a^b`c")), QStringLiteral("abc"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("#*")), QStringLiteral("#*"));
    EXPECT_EQ(SafeSQLText(QStringLiteral("!$&,+-/@~\"?")), QStringLiteral("！￥＆，＋－／＠～“？"));
    // Compared with SafeSQLText, a name keeps +, - and / as typed; the caret at the end is
    // dropped.
    EXPECT_EQ(SafeNameText(QStringLiteral("!$&,+-/@~\"?^")), QStringLiteral("！￥＆，+-/＠～“？"));
    // The short form replaces the single quote, the question mark and the percent sign and drops
    // the backtick. The caret and the double quote stay, unlike in SafeSQLText.
    EXPECT_EQ(SafeSQLTextShort(QStringLiteral("'?%!$&,()@^~`\"")), QStringLiteral("‘？％!$&,()@^~\""));
}

struct CapitalCase {
    const char *amount;
    const char *capital;
};
class CapitalTest : public ::testing::TestWithParam<CapitalCase> {};

TEST_P(CapitalTest, AmountInCapitals)
{
    EXPECT_EQ(AmountToCapital(QString::fromUtf8(GetParam().amount)), QString::fromUtf8(GetParam().capital));
}

// Decimals past the second are cut, not rounded: 123.456 ends in 伍分, where rounding would give 陆分.
// A run of zeros is read as one 零, as in 1001.5. A thousands separator, a leading plus or a second
// point makes the result empty, while a trailing point as in "12." is accepted.
INSTANTIATE_TEST_SUITE_P(Amounts, CapitalTest,
                         ::testing::Values(CapitalCase{"0", "零元整"}, CapitalCase{"0.00", "零元整"},
                                           CapitalCase{"1", "壹元整"}, CapitalCase{"12.5", "壹拾贰元伍角"},
                                           CapitalCase{"12.05", "壹拾贰元零伍分"}, CapitalCase{"0.5", "伍角"},
                                           CapitalCase{"0.05", "零伍分"}, CapitalCase{"1001.5", "壹仟零壹元伍角"},
                                           CapitalCase{"10050", "壹万零伍拾元整"}, CapitalCase{"1000000", "壹佰万元整"},
                                           CapitalCase{"100000001", "壹亿零壹元整"},
                                           CapitalCase{"20300405.6", "贰仟零叁拾万零肆佰零伍元陆角"},
                                           CapitalCase{"-12.5", "负壹拾贰元伍角"},
                                           CapitalCase{"123.456", "壹佰贰拾叁元肆角伍分"}, CapitalCase{"1,234.50", ""},
                                           CapitalCase{"+5", ""}, CapitalCase{"12.", "壹拾贰元整"},
                                           CapitalCase{"0.1", "壹角"}, CapitalCase{"1.2.3", ""}),
                         [](const auto &info) { return caseName({info.param.amount}); });

TEST(Capitals, DigitsAndUnits)
{
    EXPECT_EQ(DigitToCapital(QStringLiteral("0")), QStringLiteral("零"));
    EXPECT_EQ(DigitToCapital(QStringLiteral("9")), QStringLiteral("玖"));
    EXPECT_EQ(DigitToCapital(QStringLiteral(".")), QString());
    EXPECT_EQ(UnitToCapital(1), QStringLiteral("分"));
    EXPECT_EQ(UnitToCapital(3), QString());
    // Places count from 分 at 1, and 拾, 佰 and 仟 come back every four places: 8 is 拾, 10 is 仟, and
    // 29 is 佰 because 28 is 8 plus five turns of four.
    EXPECT_EQ(UnitToCapital(8), QStringLiteral("拾"));
    EXPECT_EQ(UnitToCapital(10), QStringLiteral("仟"));
    EXPECT_EQ(UnitToCapital(15), QStringLiteral("万亿"));
    EXPECT_EQ(UnitToCapital(29), QStringLiteral("佰"));
}

TEST(PosN, NthOccurrenceOrTheLastFound)
{
    // Positions count from 1, so the second comma of "a,b,c" is at 4, where QString::indexOf would
    // say 3.
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("a,b,c"), 2), 4);
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("a,b,c"), 5), 4);
    // No occurrence gives 0, which cannot be mistaken for a position because those start at 1.
    EXPECT_EQ(PosN(QStringLiteral(","), QStringLiteral("abc"), 1), 0);
    // The matches start at 1 and 2. A search that jumped past the whole first match would find no
    // second one and fall back to 1.
    EXPECT_EQ(PosN(QStringLiteral("aa"), QStringLiteral("aaa"), 2), 2); // overlapping occurrences count
}

TEST(SqlName, RefusesAnythingButAPlainName)
{
    EXPECT_EQ(SqlName(QStringLiteral("jxc_goods")), QStringLiteral("jxc_goods"));
    // A table or column name cannot be bound as a parameter and has to be joined into the
    // statement, so a bad one must throw instead of being cleaned up. The empty name is refused as
    // well.
    EXPECT_THROW(SqlName(QStringLiteral("a; drop table x")), std::invalid_argument);
    EXPECT_THROW(SqlName(QString()), std::invalid_argument);
}

// The one-statement look-ups and updates on a fresh database.
#include "common/Session.h"
#include "database/Schema.h"
#include "platform/AppHome.h"

#include <QDir>
#include <QFile>

class UtilitiesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        // Set after the clearing, so that "li" is the operator the helpers see.
        CurAdminName = QStringLiteral("li");
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        DbTest::TearDown();
    }
};

TEST_F(UtilitiesTest, StockQuantityAndStaffCounters)
{
    // Without a stock row the quantity is the text "0", not an empty string, so callers can
    // convert it straight away.
    EXPECT_EQ(GetStockQty(QStringLiteral("100001"), QStringLiteral("10010001")), QStringLiteral("0"));
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("g_sn"), QStringLiteral("10010001")},
                                             {QStringLiteral("kc_sl"), 12.5}});
    EXPECT_EQ(GetStockQty(QStringLiteral("100001"), QStringLiteral("10010001")), QStringLiteral("12.5"));
    EXPECT_EQ(GetStockQty(QStringLiteral("100002"), QStringLiteral("10010001")), QStringLiteral("0"));
    IncUserPurchaseCount(QStringLiteral("100001"));
    IncUserSaleCount(QStringLiteral("100001"));
    IncUserSaleCount(QStringLiteral("100001"));
    // Both counters are read as one text, so a call that raised the wrong one shows up too: one
    // purchase and two sales give 1/2.
    EXPECT_EQ(db().text(QStringLiteral("select u_cgpl || '/' || u_xspl from jxc_user where u_sn = '100001'")),
              QStringLiteral("1/2"));
}

TEST_F(UtilitiesTest, AuxiliaryUnitOrTheBaseUnit)
{
    // The goods start with a ratio of 6, so the fall-back to the base unit shows as a change to 1.
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                              {QStringLiteral("dw_name"), QStringLiteral("瓶")},
                                              {QStringLiteral("g_zhxs"), 6}});
    db().exec(QStringLiteral("drop table jxc_goodsdw")); // a database made before the table existed
    SyncAuxUnit(QStringLiteral("G1"));                   // no unit table in this database: the base unit
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select dw_name2, g_zhxs from jxc_goods where g_sn = 'G1'")),
              QStringLiteral("瓶/1"));
    CreateTable(db(), QStringLiteral("jxc_goodsdw"));
    // A unit row with a ratio of 0 does not count as an auxiliary unit; the goods stay on 瓶 with
    // ratio 1.
    db().insert(QStringLiteral("jxc_goodsdw"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                {QStringLiteral("g_zhxs"), 0},
                                                {QStringLiteral("dw_name"), QStringLiteral("箱")}});
    SyncAuxUnit(QStringLiteral("G1"));
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select dw_name2, g_zhxs from jxc_goods where g_sn = 'G1'")),
              QStringLiteral("瓶/1"));
    // Now two unit rows exist, and the one with ratio 24 must win over the one with 0.
    db().insert(QStringLiteral("jxc_goodsdw"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                {QStringLiteral("g_zhxs"), 24},
                                                {QStringLiteral("dw_name"), QStringLiteral("件")}});
    SyncAuxUnit(QStringLiteral("G1"));
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select dw_name2, g_zhxs from jxc_goods where g_sn = 'G1'")),
              QStringLiteral("件/24"));
}

TEST_F(UtilitiesTest, RegionAddedOnceWithCodeAndKey)
{
    const double before = db().number(QStringLiteral("select count(*) from jxc_zone"));
    EnsureZone(QString());
    EnsureZone(QStringLiteral("省会地区"));
    // Neither an empty name nor a region that is already there may add a row.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_zone")), before);
    EnsureZone(QStringLiteral("华东区"));
    const auto row = db().one(QStringLiteral("select z_sn, z_jm, z_default from jxc_zone where z_name = '华东区'"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("z_sn")), QStringLiteral("100004"));
    EXPECT_EQ(row->text(QStringLiteral("z_jm")), QStringLiteral("HDQ"));
    EXPECT_EQ(row->text(QStringLiteral("z_default")), QStringLiteral("False"));
}

TEST_F(UtilitiesTest, ContractAttachmentsGoOnlyInsideTheirFolder)
{
    const QString folder = AppHome::ensureFolder(QStringLiteral("jxcht"));
    QFile(folder + QStringLiteral("/a.pdf")).open(QIODevice::WriteOnly);
    QFile(homePath() + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly);
    // One attachment lies in the folder, one name climbs out of it to a file that exists, and one
    // names no file.
    db().insert(QStringLiteral("jxc_htgl"), {{QStringLiteral("ht_sn"), QStringLiteral("100001")},
                                             {QStringLiteral("ht_fujian"), QStringLiteral("a.pdf")},
                                             {QStringLiteral("ht_fujian2"), QStringLiteral("../keep.txt")},
                                             {QStringLiteral("ht_fujian3"), QStringLiteral("missing.doc")}});
    DeleteContract(QStringLiteral("100001"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a.pdf")));
    EXPECT_TRUE(QFile::exists(homePath() + QStringLiteral("/keep.txt")));
    // The contract row goes even though one attachment was left in place and another had no file.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_htgl")), 0);
}

TEST_F(UtilitiesTest, ScratchLinesAndShiftRow)
{
    db().insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("a_name"), QStringLiteral("li")}});
    db().insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("a_name"), QStringLiteral("wang")}});
    ClearTempSpxf();
    // Two operators have scratch lines; the clearing takes those of the signed-in "li" and leaves
    // those of "wang".
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(a_name) from jxc_tempspxf")), QStringLiteral("wang"));
    StartShiftRecord();
    const auto shift = db().one(QStringLiteral("select * from jxc_jbgl2"));
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->text(QStringLiteral("a_name")), QStringLiteral("li"));
    EXPECT_EQ(shift->text(QStringLiteral("jb_xjje")), QStringLiteral("0"));
    // A full date and time such as 2025-03-07 10:00:00 is 19 characters long.
    EXPECT_EQ(shift->text(QStringLiteral("jb_begintime")).size(), 19);
    EXPECT_EQ(CheckBeforeCancel2(QStringLiteral("CJ25030710001")), QStringLiteral("ok"));
}

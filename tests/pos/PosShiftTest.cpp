// The till's shift work on the books: cash movements and their numbers, the handover totals
// of one cashier, the cashier detail, taking back a held sale and the reprint list.
#include "PosFixture.h"

#include "common/Session.h"
#include "common/SessionMark.h"
#include "pos/PosShift.h"

#include <QDate>
#include <QDateTime>

namespace {

// Writes sales, cash movements, top-ups and returns straight into the tables, then checks what the
// pos functions make of them: handover totals, cashier detail, and the held and reprint lists. The
// handover tests alternate between computing totals and writing a handover, because a written
// handover decides which rows the next one counts. The rows and the queries share this one day
// string, so both always mean the same day.
const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
// Gives the "yyyy-MM-dd HH:mm:ss" text the date columns hold. In this form text order is time
// order, and a day alone sorts before every time of that day.
QString at(const QString &time) { return today + QLatin1Char(' ') + time; }

// Helpers that insert rows directly, so a test can choose the time, the cashier and the amounts,
// which the pos functions would otherwise set.
class PosShiftTest : public PosTest {
protected:
    // A counter sale of cashier C saved at `time` (a day alone when it has no time).
    void sale(const QString &no, const QString &date, double due, double roundOff, const QString &cashier = "C")
    {
        // The sale is paid wholly in cash: what was received and the cash part are both due less
        // roundOff, so 300 with 0.5 off gives 299.5. The line below keeps the full 300.
        db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, pos_xj, ls_zt, "
                                 "a_name, pos_zlje) values (?, ?, ?, ?, ?, ?, 'pos', ?, 0)"),
                  {no, date, due, due - roundOff, roundOff, due - roundOff, cashier});
        db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_zje, a_name) values (?, 'G1', 2, ?, ?)"),
                  {no, due, cashier});
    }
    void cash(const QString &flag, double amount, const QString &date, const QString &cashier = "C")
    {
        // The running count keeps the numbers apart across both flags: "r1", then "c2". googletest
        // builds a new fixture object for each test, so it starts again from 0.
        db().exec(QStringLiteral("insert into jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, a_name) values (?, ?, ?, ?, ?)"),
                  {flag + QString::number(++m_cashRows), date, flag, amount, cashier});
    }
    void topUp(double amount, const QString &kind, const QString &date)
    {
        // The whole amount is entered as cash too, whatever the kind, so a payout can be told from
        // a real top-up by xf_zt alone.
        db().exec(QStringLiteral("insert into jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_xj, xf_zt, a_name) values "
                                 "('HC1', '200001', ?, ?, ?, ?, 'C')"),
                  {date, amount, amount, kind});
    }
    void counterReturn(double refund, const QString &date)
    {
        // A return is stored with negative amounts. It shares jxc_posxsd with the held sales,
        // which carry the note "gd"; the empty note keeps it out of the held list. The number is
        // fixed, so a test should call this once.
        db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, a_name, pos_note) "
                                 "values ('XT1', ?, ?, ?, 'C', '')"),
                  {date, -refund, -refund});
        db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh, g_sn, pos_sl, pos_zje, a_name) values "
                                 "('XT1', 'G1', -1, ?, 'C')"),
                  {-refund});
    }
    int m_cashRows = 0;
};

TEST_F(PosShiftTest, HandoverTotalsOfOneCashier)
{
    sale(QStringLiteral("XS1"), at("09:10:00"), 200, 0);
    sale(QStringLiteral("XS2"), at("10:20:00"), 300, 0.5);
    sale(QStringLiteral("XS3"), at("10:30:00"), 80, 0, QStringLiteral("D")); // another cashier
    cash(QStringLiteral("r"), 100, at("09:00:00"));
    cash(QStringLiteral("c"), 30, at("11:00:00"));
    topUp(200, QStringLiteral("储值卡续费"), at("11:30:00"));
    topUp(50, QStringLiteral("按月到账"), at("11:31:00")); // a payout took no money
    counterReturn(40, at("12:00:00"));

    // Cashier D's 80 stays out. Sales are counted before rounding, 200 + 300 = 500, while cash is
    // what was taken, 200 + 299.5 = 499.5. The amount due is cash plus top-ups plus paid in, less
    // paid out and returns: 499.5 + 200 + 100 - 30 - 40 = 729.5.
    const pos::HandoverTotals t = pos::handoverTotals(db(), QStringLiteral("C"), today, at("23:00:00"));
    EXPECT_DOUBLE_EQ(t.sales, 500);
    EXPECT_DOUBLE_EQ(t.roundOff, 0.5);
    EXPECT_DOUBLE_EQ(t.returns, -40);
    EXPECT_DOUBLE_EQ(t.paidIn, 100);
    EXPECT_DOUBLE_EQ(t.paidOut, 30);
    EXPECT_DOUBLE_EQ(t.topUps, 200);
    EXPECT_DOUBLE_EQ(t.cash, 499.5);
    EXPECT_DOUBLE_EQ(t.due(), 729.5);

    // Nothing at all gives zeros and a handover that can still be written.
    const pos::HandoverTotals none = pos::handoverTotals(db(), QStringLiteral("E"), today, at("23:00:00"));
    EXPECT_DOUBLE_EQ(none.due(), 0);
}

TEST_F(PosShiftTest, ASecondHandoverOfTheDayCountsOnlyWhatCameAfterTheFirst)
{
    sale(QStringLiteral("XS1"), at("09:10:00"), 200, 0);
    pos::Handover first{.begin = at("08:00:00"), .end = at("12:00:00"), .cashier = QStringLiteral("C")};
    // The totals must be taken before the handover is written; afterwards these rows belong to a
    // finished handover and no longer count.
    first.totals = pos::handoverTotals(db(), QStringLiteral("C"), today, first.end);
    first.handedOver = 200;
    const qint64 id = pos::writeHandover(db(), first);
    EXPECT_EQ(joinedRows(db(),
                         QStringLiteral("select jb_begintime, jb_xsje, jb_yjje, jb_sjje from jxc_poshb where id = ?"),
                         {id}, QStringLiteral("|")),
              at("08:00:00") + QStringLiteral("|200|200|200"));

    sale(QStringLiteral("XS2"), at("13:00:00"), 300, 0);
    cash(QStringLiteral("c"), 30, at("14:00:00"));
    // The day is still passed as the start, yet the 200 of the morning is left out because of the
    // handover written above. What remains is 300 - 30 = 270.
    const pos::HandoverTotals second = pos::handoverTotals(db(), QStringLiteral("C"), today, at("18:00:00"));
    EXPECT_DOUBLE_EQ(second.sales, 300);
    EXPECT_DOUBLE_EQ(second.due(), 270);
    // Rows dated by the day alone still count from the start of the day.
    cash(QStringLiteral("r"), 10, today);
    EXPECT_DOUBLE_EQ(pos::handoverTotals(db(), QStringLiteral("C"), today, at("18:00:00")).paidIn, 10);
    EXPECT_EQ(pos::handoverHistory(db(), today, today, QStringLiteral("C")).size(), 1);
    // An empty cashier means no filter, so the history shows the handovers of all cashiers.
    EXPECT_EQ(pos::handoverHistory(db(), today, today, QString()).size(), 1);
    EXPECT_TRUE(pos::handoverHistory(db(), today, today, QStringLiteral("D")).isEmpty());
}

// Without a time, a row cannot be placed before or after the end of a handover, so the split has
// to follow what was already on the books when the cashier's last handover was written.
TEST_F(PosShiftTest, RowsDatedByTheDayAloneCountInOneHandoverOnly)
{
    // A new database saves counter sales with the day alone; movements may be so dated too.
    sale(QStringLiteral("XS1"), today, 200, 0);
    cash(QStringLiteral("r"), 10, today);
    topUp(50, QStringLiteral("储值卡续费"), today);
    counterReturn(40, today);
    pos::Handover first{.begin = at("08:00:00"), .end = at("12:00:00"), .cashier = QStringLiteral("C")};
    first.totals = pos::handoverTotals(db(), QStringLiteral("C"), today, first.end);
    // No round-off here, so cash equals sales and the sum is 220.
    EXPECT_DOUBLE_EQ(first.totals.due(), 200 + 10 + 50 - 40);
    pos::writeHandover(db(), first);

    // These two carry the same date text as the rows already handed over and differ from them just
    // by being written later.
    sale(QStringLiteral("XS2"), today, 30, 0);
    cash(QStringLiteral("c"), 5, today);
    // Another cashier's handover meanwhile moves nothing of this cashier's.
    pos::writeHandover(db(), {.begin = at("09:00:00"),
                              .end = at("13:00:00"),
                              .cashier = QStringLiteral("D"),
                              .totals = pos::handoverTotals(db(), QStringLiteral("D"), today, at("13:00:00"))});
    // D's handover ended at 13:00, after C's. If the latest handover of any cashier were the
    // starting point, the 30 and the 5 written before it would be lost; C gets 30 - 5 = 25.
    const pos::HandoverTotals second = pos::handoverTotals(db(), QStringLiteral("C"), today, at("18:00:00"));
    EXPECT_DOUBLE_EQ(second.sales, 30);
    EXPECT_DOUBLE_EQ(second.paidIn, 0);
    EXPECT_DOUBLE_EQ(second.paidOut, 5);
    EXPECT_DOUBLE_EQ(second.topUps, 0);
    EXPECT_DOUBLE_EQ(second.returns, 0);
    EXPECT_DOUBLE_EQ(second.due(), 25);
    pos::writeHandover(db(), {.begin = at("12:00:00"), .end = at("18:00:00"), .cashier = QStringLiteral("C"), .totals = second});
    // With the second handover written, each row has been counted once and nothing is left for a
    // third.
    EXPECT_DOUBLE_EQ(pos::handoverTotals(db(), QStringLiteral("C"), today, at("19:00:00")).due(), 0);
    // What a handover stored is where the next one starts.
    EXPECT_EQ(text(QStringLiteral("select jb_xsid from jxc_poshb where a_name = 'C' order by id desc limit 1")),
              text(QStringLiteral("select max(id) from jxc_lsxsd")));
}

TEST_F(PosShiftTest, AfterAHandoverOfAnOlderReleaseTheRowsWithATimeCountFromItsEnd)
{
    // This handover row has its times but no row ids such as jb_xsid, so the end time is all there
    // is to split by.
    db().exec(QStringLiteral("insert into jxc_poshb (jb_begintime, jb_endtime, a_name) values (?, ?, 'C')"),
              {at("08:00:00"), at("12:00:00")});
    // Inserted after the handover but timed before its end. Going by insertion order would count
    // it and give 230 instead of 30.
    sale(QStringLiteral("XS1"), at("11:00:00"), 200, 0);
    sale(QStringLiteral("XS2"), at("13:00:00"), 30, 0);
    EXPECT_DOUBLE_EQ(pos::handoverTotals(db(), QStringLiteral("C"), today, at("18:00:00")).sales, 30);
}

TEST_F(PosShiftTest, CashMovementsAreNumberedPerPrefixWhenWritten)
{
    // One moment serves for both the expected day part and the rows written, so the two agree.
    const QDateTime now = QDateTime::currentDateTime();
    const QString day = now.toString(QStringLiteral("yyMMdd"));
    // Asking for a number does not reserve it: it is a proposal for the screen, and
    // recordCashMovement returns the number the row really got.
    const QString shown = pos::nextCashNumber(db(), QStringLiteral("r"));
    EXPECT_EQ(shown, QStringLiteral("RK") + day + QStringLiteral("10001"));
    EXPECT_EQ(pos::nextCashNumber(db(), QStringLiteral("c")), QStringLiteral("CK") + day + QStringLiteral("10001"));
    EXPECT_EQ(pos::recordCashMovement(db(), QStringLiteral("r"), shown, 100, QStringLiteral("C"), now), shown);
    // Another till wrote the number shown meanwhile: the row takes the next one.
    EXPECT_EQ(pos::recordCashMovement(db(), QStringLiteral("r"), shown, 5, QStringLiteral("D"), now),
              QStringLiteral("RK") + day + QStringLiteral("10002"));
    // The second RK row has not moved the CK series, which still starts at 10001.
    EXPECT_EQ(pos::recordCashMovement(db(), QStringLiteral("c"), pos::nextCashNumber(db(), QStringLiteral("c")), 30,
                                      QStringLiteral("C"), now),
              QStringLiteral("CK") + day + QStringLiteral("10001"));
    // The end is the last second of the day because the movements carry the current time, whenever
    // the test runs.
    EXPECT_DOUBLE_EQ(pos::handoverTotals(db(), QStringLiteral("C"), today, at("23:59:59")).paidOut, 30);
}

TEST_F(PosShiftTest, CashierDetailNetsTheCashiersReturnsAndLeavesOthersOut)
{
    sale(QStringLiteral("XS1"), at("09:10:00"), 200, 0);
    sale(QStringLiteral("XS2"), at("09:20:00"), 100, 0, QStringLiteral("D"));
    counterReturn(40, at("12:00:00"));
    // Returns are stored negative, so netting is a plain sum per article: 2 - 1 = 1 piece and 200
    // - 40 = 160. D's sale of the same article would make it 260.
    const Rows rows = pos::cashierDetail(db(), QStringLiteral("C"), today, today);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text(QStringLiteral("gname")), QStringLiteral("纯棉毛巾"));
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("sl")), 1);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("zje")), 160);
}

TEST_F(PosShiftTest, CashierDetailTakesAReturnWhateverTheCaseOfItsNumber)
{
    sale(QStringLiteral("XS1"), at("09:10:00"), 200, 0);
    counterReturn(40, at("12:00:00"));
    // Header and line are changed together, so they still belong to each other and the case of the
    // number is the one thing that differs from the test above. A return missed for its case would
    // leave 200.
    db().exec(QStringLiteral("update jxc_posxsd set gl_djh = 'xt1'"));
    db().exec(QStringLiteral("update jxc_posxssp set gl_djh = 'xt1'"));
    const Rows rows = pos::cashierDetail(db(), QStringLiteral("C"), today, today);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("zje")), 160);
}

TEST_F(PosShiftTest, TheHeldListShowsTheDaysHeldSalesInTheOrderTheyWereHeld)
{
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // number, time, note: held later in the day first, so the order by time and by id differ; a
    // note in capitals is held too, as texts compare without regard to case.
    const struct {
        const char *number;
        QString time;
        const char *note;
    } rows[] = {{"GD1", at("23:59:59"), "gd"},         {"GD2", at("08:00:00"), "GD"},
                {"XS3", at("09:00:00"), ""},           {"GD4", yesterday + QStringLiteral(" 23:59:59"), "gd"},
                {"GD5", at("12:00:00"), "gd"}};
    for (const auto &r : rows)
        db().exec(QStringLiteral("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_note, pos_yfje, a_name) "
                                 "values (?, ?, ?, 10, 'admin')"),
                  {QString::fromLatin1(r.number), r.time, QString::fromLatin1(r.note)});
    QStringList shown;
    // By time the order would be GD2, GD5, GD1. XS3 drops out for its empty note and GD4 for its
    // day, one second before today begins, while GD1 in the last second of today stays in.
    for (const Row &r : pos::heldSales(db(), today, today, QString()))
        shown << r.text(QStringLiteral("gl_djh"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("GD1"), QStringLiteral("GD2"), QStringLiteral("GD5")}));
}

TEST_F(PosShiftTest, TakingBackAHeldSaleMovesItIntoTheCartWhoeverHeldIt)
{
    // The sale is held under one name and taken back under another, so a lookup limited to the
    // current cashier's own held sales would fail.
    CurAdminName = QStringLiteral("other");
    pos::Sale s = memberSale();
    pos::addGoods(db(), s, QStringLiteral("G1"));
    pos::addGoods(db(), s, QStringLiteral("G2"));
    pos::holdSale(db(), s, QStringLiteral("100001"), 57);
    CurAdminName = QStringLiteral("admin");
    ASSERT_EQ(pos::heldSales(db(), today, today, QString()).size(), 1);
    // The last argument narrows the list by a search text; an empty one, as above, leaves it
    // whole.
    EXPECT_EQ(pos::heldSales(db(), today, today, QStringLiteral("vip")).size(), 1);
    EXPECT_TRUE(pos::heldSales(db(), today, today, QStringLiteral("nobody")).isEmpty());
    EXPECT_EQ(pos::heldLines(db(), s.saleNo).size(), 2);

    // The result holds the member's card on success and is empty when the sale is no longer held,
    // so callers must test it before reading the card.
    const auto card = pos::takeBackHeldSale(db(), s.saleNo, QStringLiteral("admin"));
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(*card, QStringLiteral("VIP01"));
    EXPECT_EQ(pos::cart(db(), s).size(), 2);
    // Header and lines must both be gone, or the sale could be taken back twice.
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_posxsd")), QStringLiteral("0"));
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_posxssp")), QStringLiteral("0"));
    // Cart lines live in jxc_lsxssp, the table of the saved sales' lines, and are told apart by
    // the session's mark.
    EXPECT_EQ(text(QStringLiteral("select count(*) from jxc_lsxssp where a_mark = ?"), {SessionMark()}),
              QStringLiteral("2"));
    // Gone already (another till took it first): nothing is copied.
    EXPECT_FALSE(pos::takeBackHeldSale(db(), s.saleNo, QStringLiteral("admin")).has_value());
    EXPECT_EQ(pos::cart(db(), s).size(), 2);
}

// The second connection stands for another till. Success is the presence of a value, as this
// walk-in sale shows, and the till that comes too late must get no lines in its cart.
TEST_F(PosShiftTest, ATakeBackOnASecondConnectionAfterTheFirstFindsNothing)
{
    pos::Sale s = walkInSale();
    pos::addGoods(db(), s, QStringLiteral("G1"));
    pos::holdSale(db(), s, QStringLiteral("100001"), 50);
    auto second = openAgain();
    ASSERT_TRUE(pos::takeBackHeldSale(*second, s.saleNo, QStringLiteral("other")).has_value());
    EXPECT_FALSE(pos::takeBackHeldSale(db(), s.saleNo, QStringLiteral("admin")).has_value());
    EXPECT_TRUE(pos::cart(db(), s).isEmpty());
}

TEST_F(PosShiftTest, ReprintListsEverySaleOfTheDaysNewestFirst)
{
    sale(QStringLiteral("XS1"), at("09:10:00"), 200, 0);
    sale(QStringLiteral("XS2"), at("23:59:30"), 100, 0, QStringLiteral("D"));
    // No cashier is passed, so D's sale is listed beside C's. The closing day counts to its end,
    // or the sale at 23:59:30 would be missing.
    const Rows rows = pos::reprintSales(db(), today, today);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text(QStringLiteral("gl_djh")), QStringLiteral("XS2"));
    EXPECT_EQ(pos::reprintLines(db(), QStringLiteral("XS1")).size(), 1);
}

} // namespace

// Counted-card use at the front desk: ticks and counts kept on the lines, the zero-price sale
// with its ledger rows that leaves stock alone, and the window opened from the front desk.
#include "FrontDeskFixture.h"

#include "common/PostPurchase.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"
#include "frontdesk/CountedUse.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Qtxs.h"
#include "frontdesk/TF_Qtxs_Jc.h"
#include "platform/WindowRegistry.h"
#include "UiDriver.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Checks the use of prepaid counts: a line in jxc_hycs holds what is left (hc_cs), the tick
// (hc_sele) and the count to use now (hc_sycs), while hy_cs on the member holds the total. Ticks
// and counts are saved on the line first; posting then reads them back, lowers both balances,
// writes a sale at price zero with its ledger rows and clears the marks. The first two tests call
// the functions directly, the third goes through the front desk window and the grid, and the last
// mixes a use with purchase receipts to check the running stock ledger.
class CountedUseTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("S1"), 30, 10, QStringLiteral("洗车"));
        addGoods(QStringLiteral("S2"), 20, 4, QStringLiteral("打蜡"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 0);
        addMember(QStringLiteral("200002"), QStringLiteral("VIP02"), 0);
        // These settings feed the text checked through countedUseSms and lastSms: the template's
        // fields are filled in and SmsSign closes the message in brackets.
        AutoSmsOn = QStringLiteral("1");
        SmsUser = QStringLiteral("shop");
        SmsPassword = QStringLiteral("secret");
        SmsSign = QStringLiteral("小店");
        SmsSpendTemplate = QStringLiteral("{hyname}消费{xfje}元，积分{bcjf}。");
    }
    // Adds one counted line and returns its row id. The member's total hy_cs is raised by the same
    // number, since posting lowers both and the tests check both. The last two arguments preset
    // the marks a cashier would otherwise make in the grid.
    qint64 line(const QString &member, const QString &goods, int uses, bool ticked = false, int now = 0)
    {
        db().exec(QStringLiteral("update jxc_hyxx set hy_cs = coalesce(hy_cs, 0) + ? where hy_sn = ?"), {uses, member});
        return db().insert(QStringLiteral("jxc_hycs"), {{QStringLiteral("hy_sn"), member},
                                                        {QStringLiteral("g_sn"), goods},
                                                        {QStringLiteral("hc_rq"), QStringLiteral("2026-01-02 10:00:00")},
                                                        {QStringLiteral("hc_cs"), uses},
                                                        {QStringLiteral("hc_sycs"), now},
                                                        {QStringLiteral("hc_sele"), ticked ? 1 : 0},
                                                        {QStringLiteral("hc_je"), 100},
                                                        {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    // Sums both quantity columns over all goods, so a single figure can be compared before and
    // after a use.
    double stock() { return num(QStringLiteral("select sum(kc_sl) + sum(kc_zsl) from jxc_kcsp")); }
};

TEST_F(CountedUseTest, UseWritesAZeroPriceSaleAndLedgerRowAndLeavesStockAlone)
{
    const qint64 id = line(QStringLiteral("200001"), QStringLiteral("S1"), 10);
    const double stockBefore = stock();
    const double goodsBefore = num(QStringLiteral("select sum(g_kc) from jxc_goods"));
    countedUse::setTicked(db(), QStringLiteral("200001"), id, true);
    // An empty string means the count was accepted; a refusal comes back as its message.
    EXPECT_EQ(countedUse::setUses(db(), QStringLiteral("200001"), id, 3), QString());
    // Posting is given no count: it uses the ticks and counts saved on the lines. The blanks
    // around the note are dropped, as ls_note below shows.
    const auto r = countedUse::postCountedUse(db(), QStringLiteral("200001"), QStringLiteral(" 周末 "));
    EXPECT_EQ(r.uses, 3);
    // 10 - 3 = 7 on the line, and the same on the member, who has no other line here.
    EXPECT_EQ(num(QStringLiteral("select hc_cs from jxc_hycs where id = ?"), {id}), 7);
    // Tick and count are both back to zero, so a second posting cannot use the same 3 again.
    EXPECT_EQ(num(QStringLiteral("select hc_sele + hc_sycs from jxc_hycs where id = ?"), {id}), 0);
    EXPECT_EQ(num(QStringLiteral("select hy_cs from jxc_hyxx where hy_sn = '200001'")), 7);
    const auto head = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {r.billNo});
    ASSERT_TRUE(head);
    EXPECT_TRUE(r.billNo.startsWith(QLatin1String("XS")));
    // The grid test below finds its sale by this 6 together with the count.
    EXPECT_EQ(head->text(QStringLiteral("pos_zffs")), QStringLiteral("6"));
    EXPECT_EQ(head->integer(QStringLiteral("pos_xfcs")), 3);
    EXPECT_EQ(head->integer(QStringLiteral("ls_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("ls_zt")), QStringLiteral("qtxs"));
    EXPECT_EQ(head->text(QStringLiteral("kh_sn")), QStringLiteral("200001"));
    EXPECT_EQ(head->text(QStringLiteral("ls_note")), QStringLiteral("周末"));
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_sfje")) + head->num(QStringLiteral("pos_xj")), 0);
    const Rows lines = db().query(QStringLiteral("select * from jxc_lsxssp where gl_djh = ?"), {r.billNo});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_DOUBLE_EQ(lines[0].num(QStringLiteral("ls_sl")), 3);
    EXPECT_DOUBLE_EQ(lines[0].num(QStringLiteral("ls_dj")), 0);
    EXPECT_DOUBLE_EQ(lines[0].num(QStringLiteral("ls_zje")), 0);
    EXPECT_EQ(lines[0].integer(QStringLiteral("id2")), lines[0].integer(QStringLiteral("id")));
    const Rows ledger = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {r.billNo});
    ASSERT_EQ(ledger.size(), 1);
    // The ledger row has the flag of a sale and records 3, although the stock figures below do not
    // move. The member stands in the ghs_ columns.
    EXPECT_EQ(ledger[0].text(QStringLiteral("gl_flag")), QStringLiteral("xs"));
    EXPECT_DOUBLE_EQ(ledger[0].num(QStringLiteral("gl_sl")), 3);
    EXPECT_EQ(ledger[0].text(QStringLiteral("ghs_sn")), QStringLiteral("200001"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("ghs_name")), QStringLiteral("王芳"));
    EXPECT_EQ(ledger[0].text(QStringLiteral("ck_name")), QStringLiteral("主仓库"));
    EXPECT_DOUBLE_EQ(stock(), stockBefore);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(g_kc) from jxc_goods")), goodsBefore);
    // No cash journal row and no points: at price zero there is no money to record or to reward.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {r.billNo}), 0);
    EXPECT_EQ(num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                  {QStringLiteral("计次卡消费") + r.billNo + QStringLiteral("，共消费3次")}),
              1);
    // The remaining 7 is the balance after the use, so the text has to be built once the posting
    // is done. The sentence with the counts goes between the filled template and the sign.
    EXPECT_EQ(countedUse::countedUseSms(db(), QStringLiteral("200001"), 3).text,
              QStringLiteral("王芳消费0元，积分0。本次消费次数：3，剩余次数：7。【小店】"));
}

TEST_F(CountedUseTest, OnlyTheMembersTickedLinesWithCountsAreUsedAndCountsAboveTheRestAreRefused)
{
    // The first line has a tick and a count, the second a tick only, and the third belongs to
    // someone else, so only the first may be used.
    const qint64 a = line(QStringLiteral("200001"), QStringLiteral("S1"), 10, true, 2);
    const qint64 b = line(QStringLiteral("200001"), QStringLiteral("S2"), 5, true, 0);
    const qint64 other = line(QStringLiteral("200002"), QStringLiteral("S1"), 6, true, 4);
    // 6 is above the 5 left on this line, so the message comes back and the saved count stays 0.
    EXPECT_EQ(countedUse::setUses(db(), QStringLiteral("200001"), b, 6), QStringLiteral("消费次数大于剩余次数！"));
    EXPECT_EQ(num(QStringLiteral("select hc_sycs from jxc_hycs where id = ?"), {b}), 0);
    // Another member's line is not touched from this member.
    countedUse::setUses(db(), QStringLiteral("200001"), other, 1);
    EXPECT_EQ(num(QStringLiteral("select hc_sycs from jxc_hycs where id = ?"), {other}), 4);
    const auto r = countedUse::postCountedUse(db(), QStringLiteral("200001"), QString());
    // 2 from the first line and nothing from the second, hence one sale line and not two.
    EXPECT_EQ(r.uses, 2);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {r.billNo}), 1);
    EXPECT_EQ(num(QStringLiteral("select hc_cs from jxc_hycs where id = ?"), {a}), 8);
    EXPECT_EQ(num(QStringLiteral("select hc_cs from jxc_hycs where id = ?"), {b}), 5);
    // Both ticks are cleared, also the one on the line from which nothing was used.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_hycs where hy_sn = '200001' and hc_sele = 1")), 0);
    // One figure for three columns: 6 * 10 + 4 + 1 * 100 = 164, so the other member's rest, count
    // and tick are all as they were set up.
    EXPECT_EQ(num(QStringLiteral("select hc_cs * 10 + hc_sycs + hc_sele * 100 from jxc_hycs where id = ?"), {other}),
              164);
    EXPECT_EQ(num(QStringLiteral("select hy_cs from jxc_hyxx where hy_sn = '200002'")), 6);
    // Nothing ticked with a count now; and a line used meanwhile elsewhere is refused.
    try {
        // Caught by hand because the message is checked as well; EXPECT_THROW would test only the
        // type.
        countedUse::postCountedUse(db(), QStringLiteral("200001"), QString());
        ADD_FAILURE() << "nothing to use";
    } catch (const PostingRefused &e) {
        EXPECT_EQ(e.text(), QStringLiteral("请输入本次消费次数！"));
    }
    // The saved count of 4 fitted the 6 that were left but not these 3. Posting therefore has to
    // compare with the rest as it is now, and cannot rely on the check made when the count was
    // entered.
    db().exec(QStringLiteral("update jxc_hycs set hc_cs = 3 where id = ?"), {other});
    EXPECT_THROW(countedUse::postCountedUse(db(), QStringLiteral("200002"), QString()), PostingRefused);
    // Only the first posting left a sale; the two refused ones wrote none.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd")), 1);
}

TEST_F(CountedUseTest, FrontDeskButtonOpensTheUseAndTicksAndCountsAreTypedInTheGrid)
{
    // Goes the cashier's way: card number, Return, F5, then the grid. The checks between the steps
    // read the database, because ticks and counts are saved at once and not only on confirming.
    const qint64 id = line(QStringLiteral("200001"), QStringLiteral("S1"), 10);
    line(QStringLiteral("200001"), QStringLiteral("S2"), 0); // used up: not shown
    line(QStringLiteral("200001"), QStringLiteral("S2"), 5);
    // Registered first, because F5 at the desk has to open the counted-use window.
    registerFrontdeskWindows();
    TF_Qtxs desk;
    desk.show();
    QTest::qWaitForWindowExposed(&desk);
    ui::typeText(desk.tbh, QStringLiteral("VIP01"));
    ui::pressKey(desk.tbh, Qt::Key_Return);
    // Stops here if the card was not found, since the use window needs a member.
    ASSERT_EQ(desk.FrontDeskMemberSn, QStringLiteral("200001"));
    // Set up before F5 is pressed on the desk below: that key opens the window, and this body then
    // works in it and closes it with an F5 of its own.
    whenShown<TF_Qtxs_Jc>([id, this](TF_Qtxs_Jc *w) {
        EXPECT_EQ(w->lblCard->text(), QStringLiteral("VIP01"));
        QTableWidget *g = w->grid;
        // Two of the three lines, as the one with nothing left is not listed. The ASSERT guards
        // the item(0, ...) calls, which return null for a cell that does not exist.
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(0, TF_Qtxs_Jc::ColLeft)->text(), QStringLiteral("10"));
        // The count cell is locked until its line is ticked.
        EXPECT_FALSE(g->item(0, TF_Qtxs_Jc::ColUses)->flags() & Qt::ItemIsEditable);
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("请输入本次消费次数！"));
        // Tick the first line with Space: the count cell opens; 11 is too many.
        g->setFocus();
        g->setCurrentCell(0, TF_Qtxs_Jc::ColTick);
        QTest::keyClick(g->viewport(), Qt::Key_Space);
        EXPECT_EQ(num(QStringLiteral("select hc_sele from jxc_hycs where id = ?"), {id}), 1);
        ui::settle();
        // The focus must have moved from the grid to the editor of the count cell, because the
        // next keys go to whichever widget has it.
        ASSERT_NE(QApplication::focusWidget(), g);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ui::settle(); // the editor commits queued
        EXPECT_EQ(Messages::lastText(), QStringLiteral("消费次数大于剩余次数！"));
        // A refused count puts the cell back to 0.
        EXPECT_EQ(g->item(0, TF_Qtxs_Jc::ColUses)->text(), QStringLiteral("0"));
        g->setCurrentCell(0, TF_Qtxs_Jc::ColUses);
        // This time the digit itself opens the editor and is also its first character.
        QTest::keyClick(g->viewport(), Qt::Key_3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ui::settle(); // the editor commits queued
        EXPECT_EQ(num(QStringLiteral("select hc_sycs from jxc_hycs where id = ?"), {id}), 3);
        ui::typeText(w->tnote, QStringLiteral("ok%'"));
        // The note field drops the percent sign and the quote.
        EXPECT_EQ(w->tnote->text(), QStringLiteral("ok"));
        // The folder is made first, since saving a pixmap does not create it.
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        w->grab().save(buildPath(QStringLiteral("screens/counted-use.png")));
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_FALSE(w->isVisible());
        // 12 is the member's total, 10 + 5 - 3, and not the 7 left on the used line.
        EXPECT_TRUE(w->lastSms().endsWith(QStringLiteral("本次消费次数：3，剩余次数：12。【小店】")));
    });
    ui::pressKey(desk.tbh, Qt::Key_F5);
    // 10 - 3 = 7: the refused 11 left no trace, and the 3 typed after it was used.
    EXPECT_EQ(num(QStringLiteral("select hc_cs from jxc_hycs where id = ?"), {id}), 7);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_lsxsd where pos_zffs = '6' and pos_xfcs = 3")), 1);
    EXPECT_TRUE(EditFlag.isEmpty());
}

// A use leaves stock and cost alone for good: a back-dated receipt of the same goods re-runs
// the ledger over the use, and every running value is what a re-run from scratch gives.
TEST_F(CountedUseTest, ABackDatedReceiptAfterAUseKeepsTheLedgerAndTheStockAgreed)
{
    // The three dates fix the ledger order as first receipt, second receipt, use, although the
    // second receipt is posted last.
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString earlier = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyy-MM-dd"));
    const QString earliest = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    addGoods(QStringLiteral("S3"), 40, 0, QStringLiteral("保养"));
    // Writes a fully paid purchase of S3 without tax and posts it. Header and line are inserted
    // before PostPurchaseReceipt, which is told only the document number, and all of it happens in
    // one transaction.
    const auto receive = [this](const QString &no, const QString &date, double qty, double price) {
        Transaction tx(db());
        db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), no},
                                                {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("u_sn"), QStringLiteral("100001")},
                                                {QStringLiteral("j_jhrq"), date},
                                                {QStringLiteral("j_yfje"), qty * price},
                                                {QStringLiteral("j_sfje"), qty * price},
                                                {QStringLiteral("j_status"), 1},
                                                {QStringLiteral("j_jsfs"), 1},
                                                {QStringLiteral("j_kmmc"), QStringLiteral("现金")},
                                                {QStringLiteral("a_name"), QStringLiteral("admin")}});
        db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), no},
                                                 {QStringLiteral("g_sn"), QStringLiteral("S3")},
                                                 {QStringLiteral("jh_dj"), price},
                                                 {QStringLiteral("jh_sl"), qty},
                                                 {QStringLiteral("jh_je"), qty * price},
                                                 {QStringLiteral("jh_zje"), qty * price},
                                                 {QStringLiteral("jh_tax"), 0},
                                                 {QStringLiteral("jh_taxdj"), price},
                                                 {QStringLiteral("jh_taxje"), 0},
                                                 {QStringLiteral("jh_rksl"), qty},
                                                 {QStringLiteral("jh_qxsl"), 0},
                                                 {QStringLiteral("jh_dzl"), 1},
                                                 {QStringLiteral("a_name"), QStringLiteral("admin")}});
        PostPurchaseReceipt(db(), no);
        tx.commit();
    };
    // 10 at 6 leaves quantity 10, average 6 and value 60.
    receive(QStringLiteral("CJ1"), earliest, 10, 6);
    // Reads the row anew on each call, as the figures change between the checks. The result is
    // dereferenced directly, so S3 must already have a stock row.
    const auto stockRow = [this] {
        return *db().one(QStringLiteral("select kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn = 'S3'"));
    };
    ASSERT_DOUBLE_EQ(stockRow().num(QStringLiteral("kc_zsl")), 10);

    // Three uses of the card's line, confirmed in the use window opened from the front desk.
    line(QStringLiteral("200001"), QStringLiteral("S3"), 10, true, 3);
    registerFrontdeskWindows();
    TF_Qtxs desk;
    desk.show();
    QTest::qWaitForWindowExposed(&desk);
    ui::typeText(desk.tbh, QStringLiteral("VIP01"));
    ui::pressKey(desk.tbh, Qt::Key_Return);
    whenShown<TF_Qtxs_Jc>([](TF_Qtxs_Jc *w) { ui::pressKey(w, Qt::Key_F5); });
    ui::pressKey(desk.tbh, Qt::Key_F5);
    // Stops here if the window posted nothing, since the comparison below needs the use among the
    // ledger rows.
    ASSERT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist where g_sn = 'S3' and gl_flag = 'xs'")), 1);
    // Still 10 after three uses.
    EXPECT_DOUBLE_EQ(stockRow().num(QStringLiteral("kc_zsl")), 10);

    // Dated before the use but posted after it: 5 at 9 makes the average (60 + 45) / 15 = 7, and
    // the row of the use, already in the ledger, must be brought up to the new state.
    receive(QStringLiteral("CJ2"), earlier, 5, 9);

    // The ledger as a re-run from its first row leaves it: the use passes the state on.
    const Rows rows = db().query(QStringLiteral("select * from jxc_goodslist where g_sn = 'S3' and ck_sn = '100001' "
                                                "order by gl_kdrq, id"));
    // Receipt, receipt, use: the date sorts before the id, so the receipt posted last comes
    // second.
    ASSERT_EQ(rows.size(), 3);
    double Q = 0, V = 0, A = 8; // the goods' preset average (40 / 5) before any row
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text(QStringLiteral("gl_djh")).toStdString());
        // Each row also stores the state before it, which must equal what the previous row left.
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sqsl")), Q);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sqje")), V);
        // Only receipts move the state. The row of the use skips this block, so its closing
        // figures must equal its opening ones.
        if (r.text(QStringLiteral("gl_flag")) == QLatin1String("cj")) {
            const double s = r.num(QStringLiteral("gl_sl"));
            A = R((V + r.num(QStringLiteral("gl_je"))) / (Q + s), 2);
            Q += s;
            // The value is taken from the rounded average and not by adding amounts: 3 pieces for
            // 10.00 would give 3.33 and then 9.99.
            V = R(A * Q, 2);
        }
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_kc")), Q);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_pjjj")), A);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_kczje")), V);
    }
    // The use is the last row, so it is the one that had to take over the changed average.
    EXPECT_EQ(rows[2].text(QStringLiteral("gl_kdrq")), day);
    EXPECT_DOUBLE_EQ(Q, 15);
    EXPECT_DOUBLE_EQ(A, 7);
    const Row stock = stockRow();
    // 15 and not 12: the stock table ends where the ledger ends, with the 3 uses taken from
    // neither.
    EXPECT_DOUBLE_EQ(stock.num(QStringLiteral("kc_zsl")), 15);
    EXPECT_DOUBLE_EQ(stock.num(QStringLiteral("kc_sl")), 15);
    EXPECT_DOUBLE_EQ(stock.num(QStringLiteral("kc_cbj")), 7);
}

} // namespace

// Member accounts: arrears, the walk-in member, the purchase journal, payments, the monthly
// ranking and the warehouse restriction, on a small shop driven through the window.
#include "TestSupport.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "members/MemberAccounts.h"
#include "members/TF_Pfzw.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>

namespace {

// Seeds one member on each side of the arrears limit: 8001 at -5, 8002 at exactly 0 and 8003 at
// 12. The tests rely on these balances and on the order of the card numbers.
class PfzwTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        CurAdminSn = QStringLiteral("100001");
        CurRoleSn = QStringLiteral("100001");
        LoadSystemParams(db(), QDate::currentDate());
        member("200001", "8001", "李雷", -5);
        member("200002", "8002", "韩梅梅", 0);
        member("200003", "8003", "王芳", 12);
        db().insert(QStringLiteral("jxc_ckxx"), {{"ck_sn", "100002"}, {"ck_name", "二号仓库"}, {"ck_asn", "100009,"}});
        // Each warehouse lists the codes it is bound to, each followed by a comma. Warehouse
        // 100001 admits 100001, the signed-in CurAdminSn, while 100002 admits just 100009, so with
        // binding on this user is left with the first warehouse.
        db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100001,' where ck_sn = '100001'"));
        db().insert(QStringLiteral("jxc_goods"), {{"g_sn", "10000001"}, {"g_name", "铅笔"}, {"g_jm", "QB"}, {"dw_name", "支"}});
    }
    void TearDown() override
    {
        // These globals outlive a test. The binding switch is emptied here so that a test which
        // turned it on doesn't restrict the next one.
        WarehouseBindingOn.clear();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // A negative balance means the member owes money. Level, discount rule and status are the same
    // for each member, so only the balance tells them apart.
    void member(const char *sn, const char *card, const char *name, double balance)
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", sn}, {"hy_bh", card}, {"hy_name", name}, {"hy_jm", QString()},
                                                 {"hl_sn", "100002"}, {"hh_sn", "100001"}, {"hy_zhje", balance},
                                                 {"hy_status", 1}});
    }
    // An audited sale (or return) of the goods to the member in the warehouse.
    void document(bool sale, const char *no, const char *memberSn, const QString &date, double qty, double amount,
                  const char *warehouse = "100001")
    {
        // Sales and returns live in separate tables whose columns differ by the prefix ls_ or th_,
        // so the flag picks both the table and the field names. The header keeps the date as
        // given, with its time if there is one.
        db().insert(QLatin1String(sale ? "jxc_lsxsd" : "jxc_xsthd"),
                    {{"gl_djh", no}, {"kh_sn", memberSn}, {"ck_sn", warehouse},
                     {sale ? "ls_status" : "th_status", 1}, {sale ? "ls_xsrq" : "th_xsrq", date}});
        // The unit price is derived as amount / qty, for example 30 / 3 = 10, so qty must not be
        // zero. Quantities here are positive for returns too.
        db().insert(QLatin1String(sale ? "jxc_lsxssp" : "jxc_xsthsp"),
                    {{"gl_djh", no}, {"g_sn", "10000001"}, {sale ? "ls_sl" : "th_sl", qty},
                     {sale ? "ls_dj" : "th_dj", amount / qty}, {sale ? "ls_dzl" : "th_dzl", 1.0},
                     {sale ? "ls_zje" : "th_zje", amount}, {"a_name", "admin"}});
        // The movement row carries the sign: a sale of 3 is stored as 3, a return of 1 for 10 as
        // -1 and -10. Its date is cut to the first ten characters, which drops the time.
        db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", sale ? "xs" : "xt"}, {"gl_djh", no},
                                                      {"g_sn", "10000001"}, {"ghs_sn", memberSn},
                                                      {"ck_sn", warehouse}, {"gl_kdrq", date.left(10)},
                                                      {"gl_sl", sale ? qty : -qty}, {"gl_zje", sale ? amount : -amount}});
    }
    // Collects one field as text, in row order, so the comparisons check both the sorting and the
    // way numbers are written.
    QStringList column(const Rows &rows, const char *field)
    {
        QStringList out;
        for (const Row &r : rows)
            out << r.text(QLatin1String(field));
        return out;
    }
    Rows run(const QString &sql, const Params &params) { return db().query(sql, params); }
};

TEST_F(PfzwTest, ArrearsMeansBelowZeroAndTheWalkInMemberIsListedButCannotPay)
{
    TF_Pfzw w;
    w.show();
    ui::settle();
    QStringList cards;
    for (const Row &r : w.hyGrid->visibleRows())
        cards << r.text(QStringLiteral("hy_bh"));
    // Card 0000 is the walk-in member. It isn't added by the fixture but is already in the
    // database, and it sorts first.
    EXPECT_EQ(cards, (QStringList{"0000", "8001", "8002", "8003"}));
    // Index 1 keeps balances strictly below zero, so 8002 with exactly 0 is left out.
    w.comQk->setCurrentIndex(1);
    ui::clickButton(&w, QStringLiteral("查询(F2)"));
    EXPECT_EQ(column(w.hyGrid->visibleRows(), "hy_bh"), QStringList{"8001"});
    // Index 2 is the complement: zero and positive balances, the walk-in member included.
    w.comQk->setCurrentIndex(2);
    ui::clickButton(&w, QStringLiteral("查询(F2)"));
    EXPECT_EQ(column(w.hyGrid->visibleRows(), "hy_bh"), (QStringList{"0000", "8002", "8003"}));
    ui::clickRow(w.hyGrid->view(), 0);
    ui::clickButton(&w, QStringLiteral("会员付款"));
    // The whole message list is compared, so an extra message from the earlier queries would fail
    // here as well.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("默认会员不能续费！")});
}

TEST_F(PfzwTest, ASaleOfThreeAndAReturnOfOneAreTwoJournalLines)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The return is dated in the last minute of the day. The journal's preset range must reach
    // past 23:59:00, or that line would be missing below.
    document(true, "XS1", "200001", today + " 09:00:00", 3, 30);
    document(false, "XT1", "200001", today + " 23:59:30", 1, 10);
    TF_Pfzw w;
    w.show();
    ui::settle();
    w.tabs->setCurrentIndex(1);
    ui::settle();
    // The return is listed ahead of the sale, with quantity and amount negative. The two lines
    // aren't netted into 2 and 20.
    EXPECT_EQ(column(w.lsGrid->visibleRows(), "sl"), (QStringList{"-1", "3"}));
    EXPECT_EQ(column(w.lsGrid->visibleRows(), "zje"), (QStringList{"-10", "30"}));
    // The goods the member bought, in the details of the first tab.
    w.tabs->setCurrentIndex(0);
    // Row 0 is the walk-in member, so row 1 is card 8001, the buyer.
    ui::clickRow(w.hyGrid->view(), 1);
    EXPECT_EQ(w.mxGrid->visibleRowCount(), 2);
    // The folder has to exist first, because saving a pixmap doesn't create directories. The
    // picture is for viewing, and its result isn't checked.
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w.grab().save(buildPath(QStringLiteral("screenshots/pfzw-accounts.png")));
}

TEST_F(PfzwTest, TheRankingIsMonthlyByAmountQuantityThenCode)
{
    // All three March amounts are 50, so quantity decides next: 8001 bought 1 and falls behind.
    // 8002 and 8003 tie at 4 as well, which leaves the code as the last criterion.
    document(true, "XS1", "200001", "2026-03-02", 1, 50);
    document(true, "XS2", "200002", "2026-03-05", 4, 50);
    document(true, "XS3", "200003", "2026-03-06", 4, 50);
    document(true, "XS4", "200001", "2026-04-01", 1, 5);
    document(true, "XS5", "200003", "2026-04-02", 1, 80);
    Params params;
    // The call fills params with the values for the SQL it returns, so it must finish before run
    // uses the pair.
    const QString sql = members::rankingSql(QStringLiteral("2026-01-01"), rangeEndText(QDate(2026, 12, 31)), {}, params);
    const Rows rows = run(sql, params);
    QStringList seen;
    for (const Row &r : rows)
        seen << r.text(QStringLiteral("xsrq")) + QLatin1Char(' ') + r.text(QStringLiteral("hy_bh"));
    // The newest month comes first. April ranks 80 before 5, and March runs 8002, 8003, 8001 by
    // the tie-breaks.
    EXPECT_EQ(seen, (QStringList{"2026-04 8003", "2026-04 8001", "2026-03 8002", "2026-03 8003", "2026-03 8001"}));
}

TEST_F(PfzwTest, BoundWarehousesLimitTheJournalAndTheRanking)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    document(true, "XS1", "200001", today, 2, 20);
    // The second sale goes to warehouse 100002, whose list doesn't hold this user's code.
    document(true, "XS2", "200001", today, 5, 50, "100002");
    const QDate d = QDate::currentDate();
    for (const bool bound : {false, true}) {
        // Both the switch and the role change between the passes: the first is unbound under role
        // 100001, the second bound under role 100002.
        WarehouseBindingOn = bound ? QStringLiteral("1") : QStringLiteral("0");
        CurRoleSn = bound ? QStringLiteral("100002") : QStringLiteral("100001");
        // Each statement gets its own parameter list, since each builder fills the one it is
        // handed and mixed values would no longer match the placeholders.
        Params p1, p2;
        const QString journal = members::purchaseJournalSql(rangeStartText(d), rangeEndText(d), {}, {}, p1);
        const QString ranking = members::rankingSql(rangeStartText(d), rangeEndText(d), {}, p2);
        EXPECT_EQ(column(run(journal, p1), "gl_djh").size(), bound ? 1 : 2);
        // The ranking adds a member's sales into one row: 20 + 50 = 70 unbound, and 20 once the
        // second warehouse is shut out.
        EXPECT_EQ(column(run(ranking, p2), "xsje"), QStringList{bound ? "20" : "70"});
    }
}

TEST_F(PfzwTest, CountedCardTopupsAreNoPayments)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Three kinds of entry on the same day: a stored-value top-up, a counted-card top-up and a
    // transfer out. The negative transfer shows that it is the kind, not the sign, that excludes
    // an entry.
    for (const auto &[kind, amount] : QVector<QPair<QString, double>>{{"会员续费", 100}, {"计次卡续费", 60}, {"会员转帐", -20}})
        db().insert(QStringLiteral("jxc_hyxf"), {{"hy_sn", "200001"}, {"xf_rq", today}, {"xf_zt", kind},
                                                 {"xf_je", amount}, {"xf_yhje", 0.0}});
    Params params;
    const QString sql = members::paymentsSql(today, rangeEndText(QDate::currentDate()), {}, params);
    // The 60 of the counted card is missing, and the transfer, inserted last, is listed first.
    EXPECT_EQ(column(run(sql, params), "sjje"), (QStringList{"-20", "100"}));
}

} // namespace

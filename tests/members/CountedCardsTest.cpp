// Counted-card top-up through the charging window and the batch top-up of ticked members,
// their booking, their refusals and their windows driven as an operator does.
#include "FakeGateway.h"
#include "TestSupport.h"
#include "WhenShown.h"

#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "members/BatchTopup.h"
#include "members/CountedCards.h"
#include "members/Enrolment.h"
#include "members/StoredValue.h"
#include "members/TF_Hycs_Add.h"
#include "members/TF_Hygl_Sf.h"
#include "members/TF_Hyxf_Jc.h"
#include "members/TF_Hyxf_pl.h"
#include "platform/WindowRegistry.h"
#include "UiDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Tests two ways of paying onto member cards: counted uses bought for one member, and the same
// stored amount for all ticked members. Each is tested by calling the booking functions directly
// and by operating its window, with handlers registered before the window or dialog they serve
// opens. A counted top-up starts from staged lines, which become member lines, journal rows, a
// payment row and a cash row, and are then removed. A batch books member by member, so a failure
// keeps those already done. The tests check messages against the settings made in the fixture.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    ui::typeText(e, text);
}

// The caller's name must include the extension, because the image format is taken from it.
void saveScreen(QWidget *w, const char *name)
{
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    w->grab().save(buildPath(QStringLiteral("screens/")) + QString::fromLatin1(name));
}

// Provides an administrator session, message settings, two bonus rules, two goods and one member.
// The expected sums in the tests come from these values.
class CountedCardsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Set after LoadSystemParams(), so the loaded values cannot replace the ones the expected
        // texts rely on.
        AmountDecimals = 2;
        TotalDecimals = QStringLiteral("2");
        AutoSmsOn = QStringLiteral("1");
        SmsUser = QStringLiteral("shop");
        SmsPassword = QStringLiteral("secret");
        SmsSign = QStringLiteral("小店");
        // Contains {czje}, which the counted top-up leaves as it stands; that test compares the
        // full message.
        SmsTopupTemplate = QStringLiteral("{HYNAME}您好，卡号{hybh}，充值{czje}元。");
        // Rule 100002 works by a factor: 200 × 1.1 credits 220, a bonus of 20. Rule 100004 takes
        // its bonus from the table filled by the next statement.
        db().exec(QStringLiteral("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) values "
                                 "('100002', '存一百送十', 0, 1.1, 0, 0), ('100004', '充值送', 2, 1, 0, 0)"));
        storedvalue::saveBonusRule(db(), 0, {.topup = 200, .bonus = 30, .mode = 0});
        // Both goods share the code XC, so the window test enters their numbers, S1 and S2, to get
        // a single match.
        for (const char *g : {"S1", "S2"})
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QString::fromLatin1(g)},
                                                      {QStringLiteral("g_name"), QStringLiteral("洗车") + g},
                                                      {QStringLiteral("g_jm"), QStringLiteral("XC")},
                                                      {QStringLiteral("g_jy"), 0}});
        addMember(QStringLiteral("200001"), QStringLiteral("100002"));
    }
    void TearDown() override
    {
        // Windows are destroyed first, while the parameters, the session values and the database
        // are still there.
        WindowRegistry::destroyInstances();
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // The card number is the member number with a C in front. Uses start at 4 and not 0, so a
    // top-up that overwrote the count instead of adding to it would be noticed. An empty mobile
    // makes a member who gets no message.
    void addMember(const QString &sn, const QString &rule, const QString &mobile = QStringLiteral("13900001111"))
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("C") + sn},
                                                 {QStringLiteral("hy_name"), QStringLiteral("李雷")},
                                                 {QStringLiteral("hy_status"), 1},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hh_sn"), rule},
                                                 {QStringLiteral("hy_mobile"), mobile},
                                                 {QStringLiteral("hy_zhje"), 0},
                                                 {QStringLiteral("hy_jf"), 0},
                                                 {QStringLiteral("hy_zjf"), 0},
                                                 {QStringLiteral("hy_cs"), 4},
                                                 {QStringLiteral("hy_zje"), 0},
                                                 {QStringLiteral("hy_sj"), 0}});
    }
    // Returns one number from any query, so it serves for sums and balances as well as for counts.
    double count(const QString &sql, const Params &p = {}) { return db().number(sql, p); }
};

// ---------------------------------------------------------------- counted-card top-up

TEST_F(CountedCardsTest, TopUpBooksLinesLogJournalCashAndUsesUnderOneNumber)
{
    // Two staged lines: 100 for 10 uses and 60 for 5 uses, which makes 160 for 15 uses.
    enrolment::addScratchLine(db(), QStringLiteral("S1"), 100, 10, QStringLiteral("十次"));
    enrolment::addScratchLine(db(), QStringLiteral("S2"), 60, 5, QString());
    // The tender has to cover the staged total: 200 in cash less 40 change is 160.
    const auto r = countedcards::postCountedTopup(db(), QStringLiteral("200001"), {.cash = 200, .change = 40});
    ASSERT_TRUE(r.booked);
    EXPECT_TRUE(r.billNo.startsWith(QStringLiteral("JC") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hycs where hy_sn = '200001'")), 2);
    EXPECT_EQ(count(QStringLiteral("select sum(hc_cs) from jxc_hycs where hy_sn = '200001' and hc_sycs = 0")), 15);
    // Both journal rows are found under the one bill number that the call returned.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hycsjl where gl_djh = ? and hc_zt = 0 and hc_rq = ?"),
                    {r.billNo, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))}),
              2);
    // The new uses are added to the 4 the member had, which gives 19.
    EXPECT_EQ(count(QStringLiteral("select hy_cs from jxc_hyxx where hy_sn = '200001'")), 4 + 15);
    const auto xf = db().one(QStringLiteral("select * from jxc_hyxf where hy_sn = '200001'"));
    ASSERT_TRUE(xf);
    EXPECT_EQ(xf->text(QStringLiteral("xf_zt")), QStringLiteral("计次卡续费"));
    // The payment row keeps the net amount apart from the cash handed over and the change: 200 -
    // 40 = 160.
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_je")), 160);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_xj")), 200);
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_zlje")), 40);
    // The payment row does not carry the bill number, so it cannot be matched to the journal rows
    // by gl_djh.
    EXPECT_TRUE(xf->text(QStringLiteral("gl_djh")).isEmpty());
    const auto cash = db().one(QStringLiteral("select * from jxc_xjyh where xj_dlx = '计次卡续费'"));
    ASSERT_TRUE(cash);
    EXPECT_DOUBLE_EQ(cash->num(QStringLiteral("xj_je")), 160);
    EXPECT_EQ(cash->text(QStringLiteral("xj_kmmc")), QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(cash->num(QStringLiteral("xj_ljje")), 160); // the balance was recalculated
    // Counted uses are not stored money, so the account balance stays 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hyxx where hy_sn = '200001' and hy_zhje = 0")), 1);
    // The staged lines are used up by the booking, and a second call would find nothing left to
    // book.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hycstmp")), 0); // booked once
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = '会员计次续费：C200001'")), 1);
    const auto sms = countedcards::countedTopupSms(db(), QStringLiteral("200001"), r.amount, r.uses);
    EXPECT_TRUE(sms.due);
    // The name and card number are filled in, but {czje} stays in the text because this kind of
    // top-up appends its own sentence with amount and uses. The shop's sign comes last.
    EXPECT_EQ(
        sms.text,
        QStringLiteral("李雷您好，卡号C200001，充值{czje}元。您的计次续费金额为：160元，续费次数为：15。【小店】"));
}

TEST_F(CountedCardsTest, NothingStagedBooksNothingAndBadTendersAreRefused)
{
    // An empty staging table is not an error: the call returns with booked false and does not
    // throw.
    EXPECT_FALSE(countedcards::postCountedTopup(db(), QStringLiteral("200001"), {}).booked);
    enrolment::addScratchLine(db(), QStringLiteral("S1"), 100, 10, QString());
    // An infinite amount is not a payable sum. The next line offers the right amount, but for a
    // member who does not exist.
    EXPECT_THROW(countedcards::postCountedTopup(db(), QStringLiteral("200001"), {.cash = qInf()}), PostingRefused);
    EXPECT_THROW(countedcards::postCountedTopup(db(), QStringLiteral("999999"), {.cash = 100}), PostingRefused);
    // A refusal leaves neither a payment nor a cash row, and the staged line remains so the
    // operator can try again.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hyxf")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '计次卡续费'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hycstmp")), 1);
}

// Two lines through the charging window, a cancelled one, and lines of amount 0 that need none.
TEST_F(CountedCardsTest, WindowTakesTheMoneyInTheChargingWindowThenBooks)
{
    FakeGateway *gateway = FakeGateway::install();
    gateway->statuses = {200, 500}; // the second message is refused
    // Starts as true, so the final check also fails if no message was ever posted.
    bool inTransaction = true;
    // Runs at each post and overwrites the flag, which therefore tells the state at the last one.
    gateway->onPost = [&] { inTransaction = db().inTransaction(); };
    TF_Hyxf_Jc w;
    // The member number reaches the window through this global. It is set after the window is
    // built but before exec(), so the window must read it when it is shown.
    EditFlag = QStringLiteral("200001");
    whenShown<TF_Hyxf_Jc>([](TF_Hyxf_Jc *w) {
        EXPECT_EQ(w->lblCard->text(), QStringLiteral("C200001"));
        // Page 0 lists the member's booked lines and page 1 holds the lines being staged.
        EXPECT_EQ(w->pages->currentIndex(), 0);
        ui::clickButton(w, QStringLiteral("添加新的计次项目"));
        ASSERT_EQ(w->pages->currentIndex(), 1);
        for (const auto &[goods, amount, uses] : {std::tuple{"S1", "100", "10"}, std::tuple{"S2", "60", "5"}}) {
            whenShown<TF_Hycs_Add>([goods, amount, uses](TF_Hycs_Add *line) {
                ui::typeText(line->tgsn, QString::fromLatin1(goods));
                // The typed number must leave exactly one goods in the list, since the button then
                // takes that entry.
                ASSERT_EQ(line->goodsList()->visibleRowCount(), 1);
                ui::clickButton(line, QStringLiteral("确定"));
                retype(line->tje, QString::fromLatin1(amount));
                retype(line->tcs, QString::fromLatin1(uses));
                ui::pressKey(line, Qt::Key_F5);
            });
            ui::clickButton(w, QStringLiteral("增加"));
        }
        ASSERT_EQ(w->stagingLines()->visibleRowCount(), 2);
        saveScreen(w, "counted-topup-new.png");
        // Cancelled: nothing is booked and the lines stay.
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) {
            // The sum to pay is taken from the staged lines, 100 + 60, and shown with two
            // decimals.
            EXPECT_EQ(pay->yfje->text(), QStringLiteral("160.00"));
            ui::pressKey(pay, Qt::Key_Escape);
        });
        ui::clickButton(w, QStringLiteral("保存"));
        // After Esc the staging page is still open with both lines, so the second click on 保存
        // starts from the same state.
        EXPECT_EQ(w->pages->currentIndex(), 1);
        EXPECT_EQ(w->stagingLines()->visibleRowCount(), 2);
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) {
            EXPECT_EQ(pay->yfje->text(), QStringLiteral("160.00"));
            ui::pressKey(pay, Qt::Key_F5);
        });
        ui::clickButton(w, QStringLiteral("保存"));
        // A booking returns to the first page, where the two staged lines now appear as the
        // member's own.
        EXPECT_EQ(w->pages->currentIndex(), 0);
        EXPECT_EQ(w->memberLines()->visibleRowCount(), 2);
        // Only the end is compared here; the wording before it is covered by the direct test
        // above.
        EXPECT_TRUE(w->lastSms().endsWith(QStringLiteral("您的计次续费金额为：160元，续费次数为：15。【小店】")));
        saveScreen(w, "counted-topup-lines.png");
        // Lines of amount 0 open no charging window and book a cash row of 0.
        ui::clickButton(w, QStringLiteral("添加新的计次项目"));
        // The earlier booking emptied the staging table, so a new round begins without lines.
        EXPECT_EQ(w->stagingLines()->visibleRowCount(), 0);
        whenShown<TF_Hycs_Add>([](TF_Hycs_Add *line) {
            ui::typeText(line->tgsn, QStringLiteral("S1"));
            ui::clickButton(line, QStringLiteral("确定"));
            // The amount is not typed and stays 0; only the uses are entered.
            retype(line->tcs, QStringLiteral("2"));
            ui::pressKey(line, Qt::Key_F5);
        });
        ui::clickButton(w, QStringLiteral("增加"));
        // No handler for the charging window is registered, because with nothing to pay it must
        // not open.
        ui::clickButton(w, QStringLiteral("保存"));
        EXPECT_EQ(w->memberLines()->visibleRowCount(), 3);
        ui::pressKey(w, Qt::Key_Escape);
    });
    // Blocks until Esc closes the window, so every step above has run before the checks below.
    w.exec();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hyxf where xf_zt = '计次卡续费'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '计次卡续费' and xj_je = 0")), 1);
    // Three journal rows under two numbers: the first two lines were booked together and the third
    // by itself.
    EXPECT_EQ(count(QStringLiteral("select count(distinct gl_djh) from jxc_hycsjl")), 2);
    // 4 at the start, 15 from the paid lines and 2 from the free one make 21.
    EXPECT_EQ(count(QStringLiteral("select hy_cs from jxc_hyxx where hy_sn = '200001'")), 4 + 15 + 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_hycstmp")), 0);
    // Each booked top-up sent its message after its commit; only the one taken is recorded.
    EXPECT_EQ(gateway->requests.size(), 2);
    EXPECT_FALSE(inTransaction);
    // Two messages were posted, but the one answered with 500 leaves no record.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy")), 1);
    // The post handler refers to a local variable of this test, so the gateway is removed before
    // that variable goes out of scope.
    FakeGateway::remove();
}

// ---------------------------------------------------------------- batch top-up

TEST_F(CountedCardsTest, BatchGivesEachMemberTheBonusOfItsOwnRule)
{
    // Together with the fixture's member this gives one each for the factor rule, the table rule
    // and no bonus. The last has no mobile number.
    addMember(QStringLiteral("200002"), QStringLiteral("100004"));
    addMember(QStringLiteral("200003"), QStringLiteral("100001"), QString());
    batchtopup::tickAll(db(), true);
    // The blanks around the note are there to be trimmed; the stored note is compared without
    // them.
    const auto out = batchtopup::runBatch(db(), 200, QStringLiteral(" 店庆 "));
    EXPECT_EQ(out.done, 3);
    EXPECT_EQ(out.message(), QStringLiteral("共有3个会员卡续费成功！"));
    // Sorted by member number, so the rows line up with the bonus array below.
    const Rows rows =
        db().query(QStringLiteral("select hy_sn, gl_djh, xf_yhje, xf_xj, xf_note from jxc_hyxf order by hy_sn"));
    ASSERT_EQ(rows.size(), 3);
    const double bonus[] = {20, 30, 0}; // 0.1 × 200, the table's row for 200, nothing
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        // A tolerance is needed because 1.1 has no exact binary form, so the bonus for 200 may
        // differ from 20 in the last digits.
        EXPECT_NEAR(rows[i].num(QStringLiteral("xf_yhje")), bonus[i], 1e-9);
        EXPECT_DOUBLE_EQ(rows[i].num(QStringLiteral("xf_xj")), 200);
        EXPECT_EQ(rows[i].text(QStringLiteral("xf_note")), QStringLiteral("店庆"));
        numbers << rows[i].text(QStringLiteral("gl_djh"));
        // The account receives the payment and the bonus: 220, 230 and 200.
        EXPECT_NEAR(db().number(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = ?"),
                                {rows[i].text(QStringLiteral("hy_sn"))}),
                    200 + bonus[i], 1e-9);
    }
    // Three numbers must remain after duplicates are removed, since each member is booked under a
    // number of his own.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 3);
    // The bonus is not cash, so each cash row holds 200 and the running balance ends at 3 × 200 =
    // 600.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '储值卡续费' and xj_je = 200")), 3);
    EXPECT_DOUBLE_EQ(count(QStringLiteral("select xj_ljje from jxc_xjyh order by id desc limit 1")), 600);
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '100001'")), 0); // walk-in not listed
    EXPECT_EQ(out.messages.size(), 2); // the third member has no mobile number
}

TEST_F(CountedCardsTest, BatchRefusesBadAmountsAndStopsAtAFailureKeepingWhatWasDone)
{
    // NaN needs its own case because it is neither below nor equal to 0, so a plain comparison
    // would let it through. No member is ticked yet, so the amount is refused whether or not there
    // is anyone to top up.
    for (double bad : {0.0, -5.0, qInf(), qQNaN(), 1e30})
        EXPECT_THROW(batchtopup::runBatch(db(), bad, QString()), PostingRefused) << bad;
    // This rule gives no bonus, so the balance expected below is exactly the 50 paid.
    addMember(QStringLiteral("200002"), QStringLiteral("100001"));
    batchtopup::tickAll(db(), true);
    // The second member in list order (newest first) fails.
    if (db().engine() == DatabaseEngine::Postgres) {
        // PostgreSQL needs a function for the trigger to call, while the other branch writes the
        // error into the trigger itself. Both reject only the payment row of member 200001.
        db().execScript(QStringLiteral(
            "create function fail_second() returns trigger language plpgsql as $$ begin "
            "if new.hy_sn = '200001' then raise exception 'disk full'; end if; return new; end $$; "
            "create trigger fail_second before insert on jxc_hyxf for each row execute function fail_second()"));
    } else {
        db().exec(QStringLiteral("create trigger fail_second before insert on jxc_hyxf when new.hy_sn = '200001' "
                                 "begin select raise(abort, 'disk full'); end"));
    }
    const auto out = batchtopup::runBatch(db(), 50, QString());
    // Member 200002 comes first and is completed; the error on 200001 then ends the batch, and its
    // card number is reported.
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.failedCard, QStringLiteral("C200001"));
    // Only a part is compared, because the message also has to tell about the failure.
    EXPECT_TRUE(out.message().contains(QStringLiteral("共有1个会员卡续费成功！")));
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200002'")), 50);
    // Nothing of the failed member remains: the balance is still 0, and the cash row is missing
    // too.
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '储值卡续费'")),
              1); // no cash row of the failed one
}

TEST_F(CountedCardsTest, BatchWindowTicksAllUnticksOneAndTopsUpTheRest)
{
    addMember(QStringLiteral("200002"), QStringLiteral("100004"));
    addMember(QStringLiteral("200003"), QStringLiteral("100001"));
    db().exec(QStringLiteral("update jxc_hyxx set hy_chk = 1 where hy_sn = '200003'")); // left from another batch
    TF_Hyxf_pl w;
    whenShown<TF_Hyxf_pl>([](TF_Hyxf_pl *w) {
        ASSERT_EQ(w->grid->rowCount(), 3);
        EXPECT_EQ(w->lblCount->text(), QStringLiteral("记录数：3"));
        // The tick stored for 200003 must not appear, or an old selection would be charged by the
        // next batch.
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(w->grid->item(r, TF_Hyxf_pl::ColTick)->checkState(), Qt::Unchecked);
        // Nothing ticked.
        retype(w->txfje, QStringLiteral("100"));
        // A valid amount with no ticks is not refused; the batch runs and reports 0 members.
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("共有0个会员卡续费成功！"));
    });
    w.exec();
    TF_Hyxf_pl again;
    whenShown<TF_Hyxf_pl>([](TF_Hyxf_pl *w) {
        // A new window starts without an amount, and this is refused before anyone is ticked.
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("储值金额不能为零或负数！"));
        ui::pressKey(w, Qt::Key_F2);
        EXPECT_TRUE(w->chkAll->isChecked());
        // The newest member is on top; untick the second row (200002) with its box.
        QTableWidget *g = w->grid;
        // The order is 200003, 200002, 200001. Checking the card first makes sure that the right
        // member gets unticked.
        EXPECT_EQ(g->item(1, TF_Hyxf_pl::ColCard)->text(), QStringLiteral("C200002"));
        // Space toggles the box of the current cell, so the tick column has to be current and the
        // grid focused.
        g->setCurrentCell(1, TF_Hyxf_pl::ColTick);
        g->setFocus();
        QTest::keyClick(g->viewport(), Qt::Key_Space);
        EXPECT_EQ(g->item(1, TF_Hyxf_pl::ColTick)->checkState(), Qt::Unchecked);
        retype(w->txfje, QStringLiteral("100"));
        saveScreen(w, "batch-topup.png");
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("共有2个会员卡续费成功！"));
        // Both members charged have the default mobile number, so there is one message for each.
        EXPECT_EQ(w->lastSms().size(), 2);
    });
    again.exec();
    // The factor rule gives 100 × 1.1 = 110, the unticked member stays at 0, and the rule without
    // a bonus gives 100.
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200001'")), 110);
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200002'")), 0);
    EXPECT_EQ(count(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = '200003'")), 100);
}

} // namespace

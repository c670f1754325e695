// Cash out, cash in and transfers on a fresh database: the running balances through audits
// and cancellations, the vouchers' figures, and the numbers two connections draw at once.
#include "CashFixture.h"

#include "common/CashDocuments.h"
#include "common/DocumentKind.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Database.h"

#include <functional>
#include <thread>

namespace {

// One scenario and the chains it must leave behind. A chain lists an account's running balances
// joined by commas, beginning with the opening 0. The run member takes the fixture, so both a
// lambda and a plain function such as transferOfTheBalance fit.
struct BalanceCase {
    const char *name;
    // Keys and audits; answers the refusal the case looks for ("" for none).
    std::function<QString(CashTest &)> run;
    const char *refusal;
    const char *cash; // chain of "现金"
    const char *bank; // chain of "工行帐号"
};

class RunningBalanceTest : public CashTest, public ::testing::WithParamInterface<BalanceCase> {};

// A cash in of 100 on D2 and a cash out of 30 on D1, both audited.
void inAndBackDatedOut(CashTest &t)
{
    // The later day is audited first, so auditing the earlier cash out has to rewrite a balance
    // already stored: the row of 100 drops to 70 and the chain becomes 0, -30, 70.
    AuditCashDocument(t.db(), t.cashIn(100, CashTest::day(2)));
    AuditCashDocument(t.db(), t.cashOut(30, CashTest::day(1)));
}

// The above, a refused transfer of 70.01 and an audited transfer of 70 on D2.
QString transferOfTheBalance(CashTest &t)
{
    inAndBackDatedOut(t);
    // One cent above the balance of 70. The refusal is kept and returned at the end, so that the
    // calling test compares it with the case's text.
    const QString refused = t.transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 70.01, CashTest::day(2));
    QString billNo;
    // An empty answer means the transfer was saved, and billNo then receives its number. Exactly
    // 70 is accepted because the limit includes the balance itself.
    EXPECT_EQ(t.transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 70, CashTest::day(2), &billNo), QString());
    // One transfer is two journal rows under one number. Ordered by id, the paying account comes
    // first with -70 and the receiving one second with 70.
    const Rows rows = t.db().query(QStringLiteral("select xj_kmmc, xj_je, xj_dlx, xj_chk from jxc_xjyh where gl_djh = ? "
                                                  "order by id"),
                                   {billNo});
    EXPECT_TRUE(billNo.startsWith(QStringLiteral("XZ")));
    EXPECT_EQ(rows.size(), 2);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // QString, so this test keeps the indexing below from running past a short result.
    if (rows.size() == 2) {
        EXPECT_EQ(rows[0].text(0) + rows[0].text(1) + rows[1].text(0) + rows[1].text(1),
                  QStringLiteral("现金-70工行帐号70"));
        EXPECT_EQ(rows[0].text(3) + rows[1].text(3), QStringLiteral("00")); // waiting for audit
    }
    // One call by number audits both rows: the cash chain ends at 0 and the bank chain at 70.
    AuditCashDocument(t.db(), billNo);
    return refused;
}

TEST_P(RunningBalanceTest, FollowsTheAuditedRowsInDateAndIdOrder)
{
    const BalanceCase &c = GetParam();
    // The scenario must run before the chains are read, since it writes the rows they are made of.
    EXPECT_EQ(c.run(*this), QString::fromUtf8(c.refusal));
    EXPECT_EQ(chain(QStringLiteral("现金")), QString::fromUtf8(c.cash));
    EXPECT_EQ(chain(QStringLiteral("工行帐号")), QString::fromUtf8(c.bank));
    EXPECT_EQ(chain(QStringLiteral("建行帐号")), QStringLiteral("0")); // untouched
}

// In the transfer case the cash chain is 0, 0-30=-30, -30+100=70 and 70-70=0, while the bank goes
// from 0 to 70. Cancelling that transfer removes the last link of both chains. A refused transfer
// adds no link.
INSTANTIATE_TEST_SUITE_P(
    Journal, RunningBalanceTest,
    ::testing::Values(
        BalanceCase{"CashInOnTheLaterDay",
                    [](CashTest &t) {
                        AuditCashDocument(t.db(), t.cashIn(100, CashTest::day(2)));
                        t.cashOut(40, CashTest::day(2)); // pending: not counted
                        return QString();
                    },
                    "", "0,100", "0"},
        BalanceCase{"BackDatedCashOutMovesTheLaterRow",
                    [](CashTest &t) {
                        inAndBackDatedOut(t);
                        return QString();
                    },
                    "", "0,-30,70", "0"},
        BalanceCase{"TransferAboveTheBalanceIsRefusedTheBalanceItselfAccepted", transferOfTheBalance,
                    "转出的金额不能大于出款账户中的金额！", "0,-30,70,0", "0,70"},
        BalanceCase{"SameAccountOnBothSidesIsRefusedFirst",
                    [](CashTest &t) {
                        // Also above the balance: the account test comes first.
                        return t.transfer(QStringLiteral("现金"), QStringLiteral("现金"), 1000, CashTest::day(1));
                    },
                    "出款、入款不能为同一个账户！", "0", "0"},
        BalanceCase{"CancelledTransferBringsBothAccountsBack",
                    [](CashTest &t) {
                        transferOfTheBalance(t);
                        // The helper does not hand its number back, so it is looked up by prefix.
                        // Both rows of the transfer carry the same number, so either may be the
                        // one returned.
                        const QString billNo = t.db().text(QStringLiteral("select gl_djh from jxc_xjyh where gl_djh like 'XZ%'"));
                        // This variable outlives a single call. Clearing it keeps an "ok" from an
                        // earlier cancellation from satisfying the check below.
                        CancelAuditResult.clear();
                        CancelCashDocumentAudit(t.db(), billNo);
                        EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
                        EXPECT_EQ(t.balance(QStringLiteral("现金")), 70);
                        return QString();
                    },
                    "", "0,-30,70", "0"},
        BalanceCase{"TwoRowsOfOneDayChainInIdOrder",
                    [](CashTest &t) {
                        // The balances tell the two orders apart: by id the chain is 10 and then
                        // 10-4=6, whereas by order of audit it would be -4 and then 6.
                        const QString first = t.cashIn(10, CashTest::day(1));
                        const QString second = t.cashOut(4, CashTest::day(1));
                        AuditCashDocument(t.db(), second); // audited first, still second in the chain
                        AuditCashDocument(t.db(), first);
                        return QString();
                    },
                    "", "0,10,6", "0"}),
    [](const auto &info) { return std::string(info.param.name); });

// Auditing a transfer is all or nothing. The paying row is handled first, so the failure has to
// strike at the second account to show that finished work is taken back.
TEST_F(CashTest, AnAuditStoppedByAnErrorLeavesTheDocumentPending)
{
    AuditCashDocument(db(), cashIn(100, day(1)));
    QString billNo;
    ASSERT_EQ(transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 50, day(2), &billNo), QString());
    // The second account's re-run fails: the first row's audit and re-run go with it.
    if (db().engine() == DatabaseEngine::Postgres) {
        // On the server the two parts are views of one table, whose trigger sees the update.
        db().execScript(QStringLiteral(
            "create function fail_bank() returns trigger language plpgsql as $$ begin raise exception 'disk'; end $$; "
            "create trigger fail_bank before update of xj_ljje on jxc_xjyh for each row "
            "when (new.xj_kmmc = '工行帐号') execute function fail_bank()"));
    } else {
        // SQLite form of the same failure. The when clause lets the updates for 现金 pass, and
        // raise(abort) turns the one for 工行帐号 into an error.
        db().execScript(QStringLiteral("create trigger fail_bank before update of xj_ljje on jxc_xjyh_run "
                                       "when new.xj_kmmc = '工行帐号' begin select raise(abort, 'disk'); end;"));
    }
    // The error must reach the caller as a DatabaseError; an audit that swallowed it would look
    // like a success.
    EXPECT_THROW(AuditCashDocument(db(), billNo), DatabaseError);
    // One mark for each of the two rows: "00" means both still wait for audit. A half-finished
    // audit would show "10".
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select xj_chk from jxc_xjyh where gl_djh = ? order by id"), {billNo},
                         QStringLiteral("/"), QString()),
              QStringLiteral("00"));
    // The balance is still 100. Had the paying row's part survived, the chain would end in a
    // further 50.
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,100"));
}

// One audited document goes through three attempts: without the right, with the question answered
// no, and with it answered yes. The first two must leave the audit in place for the next.
TEST_F(CashTest, CancellingAskedOnlyForCashDocumentsAndWithTheAuditRight)
{
    const QString billNo = cashIn(100, day(1));
    AuditCashDocument(db(), billNo);
    setRights(QStringLiteral("111111111110")); // no "现金银行审核"
    CancelAuditResult.clear();
    // True comes back although the cancellation is refused, so the result does not tell whether
    // the audit was undone. The message and the unchanged chain do.
    EXPECT_TRUE(CancelDocumentAudit(db(), billNo)); // found by its kind
    EXPECT_EQ(messages().value(0), QStringLiteral("您没有取消审核进款的权限！"));
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,100"));
    setRights(QStringLiteral("111111111111"));
    answerQuestions(false);
    CancelDocumentAudit(db(), billNo);
    // Still empty since it was cleared, so neither the missing right nor the declined question has
    // set a result.
    EXPECT_EQ(CancelAuditResult, QString());
    answerQuestions(true);
    CancelDocumentAudit(db(), billNo);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0"));
}

// A number is the prefix, the day as yyMMdd and a counter that starts at 10001, so a first cash
// out on 2024-01-05 would be XC24010510001.
TEST_F(CashTest, NumbersFollowTheDayAndAChangeKeepsIt)
{
    const QString first = cashOut(100, day(1));
    const QString second = cashOut(-100, day(1));
    // Derived from day(1) rather than written out, so that the expected numbers follow whatever
    // day the fixture uses.
    const QString yymmdd = QDate::fromString(day(1), QStringLiteral("yyyy-MM-dd")).toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(first, QStringLiteral("XC") + yymmdd + QStringLiteral("10001"));
    EXPECT_EQ(second, QStringLiteral("XC") + yymmdd + QStringLiteral("10002"));
    // A cash out of −100 brings money in.
    EXPECT_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {second}), 100);
    // Moves the document to another day and another account while its number stays. The amount is
    // entered as a positive 25, and the kind Out makes it -25 in the journal.
    finance::CashEntry e{finance::CashEntryKind::Out, QStringLiteral("工行帐号"), 25, QStringLiteral("默认员工"),
                         QStringLiteral(" 改'过, "), day(2)};
    ASSERT_TRUE(finance::ChangeCashEntry(db(), rowOf(first, QStringLiteral("现金")), e));
    const auto r = db().one(QStringLiteral("select * from jxc_xjyh where gl_djh = ?"), {first});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("xj_rq")), day(2));
    EXPECT_EQ(r->text(QStringLiteral("xj_kmmc")), QStringLiteral("工行帐号"));
    EXPECT_EQ(r->num(QStringLiteral("xj_je")), -25);
    // The expected text has no outer blanks, so the note must be stored without them. It is built
    // with SafeNameText itself, so this does not pin down what that function does with the quote.
    EXPECT_EQ(r->text(QStringLiteral("xj_note")), SafeNameText(QStringLiteral("改'过,")));
    // An audited row is not changed.
    AuditCashDocument(db(), first);
    // The row is now looked up under 工行帐号, because the accepted change above moved it away from
    // 现金.
    EXPECT_FALSE(finance::ChangeCashEntry(db(), rowOf(first, QStringLiteral("工行帐号")), e));
}

// Both threads save on the same day, so they compete for the same run of numbers.
TEST_F(CashTest, TwoConnectionsSavingAtOnceDrawDifferentNumbers)
{
    constexpr int each = 25;
    QStringList numbers[2];
    // Each thread gets a connection of its own. They are opened before the threads start and stay
    // alive until both have been joined, so the raw pointers used inside remain valid.
    std::unique_ptr<Database> connections[2] = {openAgain(), openAgain()};
    std::thread operators[2];
    // The index is captured by value: the loop goes on while the threads run, and a reference
    // would let a thread pick the wrong connection and list.
    for (int o = 0; o < 2; ++o)
        operators[o] = std::thread([&, o] {
            Database *connection = connections[o].get();
            finance::CashEntry e{finance::CashEntryKind::Out, QStringLiteral("现金"), 1, QStringLiteral("默认员工"),
                                 QString(), day(1)};
            for (int i = 0; i < each; ++i)
                numbers[o] << finance::SaveCashEntry(*connection, e);
        });
    // Joining comes before counting, so that all saves are finished. A std::thread destroyed while
    // still joinable would also end the program.
    for (std::thread &t : operators)
        t.join();
    // The two counts work together: 50 distinct numbers alone would not show a repeated one, and
    // 50 rows alone would not show that they differ.
    EXPECT_EQ(db().number(QStringLiteral("select count(distinct gl_djh) from jxc_xjyh where gl_djh like 'XC%'")),
              2 * each);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh like 'XC%'")), 2 * each);
}

// The transfer flag picks which of the two checks runs. The account is used for cash entries alone
// and comes last, so that its default lets the other cases leave it out.
struct RefusalCase {
    const char *name;
    bool transfer;
    double amount;
    const char *handler;
    const char *refusal;
    const char *account = "现金";
};

class EntryRefusalTest : public CashTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EntryRefusalTest, RefusesInTheOrderTheDialogsCheck)
{
    const RefusalCase &c = GetParam();
    // Gives 现金 a balance of 100, the limit against which the transfer cases are measured.
    AuditCashDocument(db(), cashIn(100, day(1)));
    const QString handler = QString::fromUtf8(c.handler);
    // The transfer check needs the database to compare the amount with the paying account's
    // balance. The check of a cash entry gets no connection and judges the entry by its own
    // fields.
    const QString why =
        c.transfer ? finance::CheckTransfer(db(), {QStringLiteral("现金"), QStringLiteral("工行帐号"), c.amount, handler,
                                                   QString(), day(1)})
                   : finance::CheckCashEntry({finance::CashEntryKind::In, QString::fromUtf8(c.account), c.amount,
                                              handler, QString(), day(1)});
    EXPECT_EQ(why, QString::fromUtf8(c.refusal));
}

// Several cases break two rules at once to fix the order. Without amount and handler, the amount
// is reported. A transfer of 500 without a handler exceeds the balance of 100, yet the handler is
// reported. A negative cash in is accepted, while a transfer must be above 0.
INSTANTIATE_TEST_SUITE_P(
    Checks, EntryRefusalTest,
    ::testing::Values(RefusalCase{"NoAmount", false, 0, "", "金额必须填写！"},
                      RefusalCase{"NegativeCashIn", false, -5, "默认员工", ""},
                      RefusalCase{"AmountNoColumnHolds", false, 1e30, "默认员工", "金额超出允许的范围！"},
                      RefusalCase{"NoHandler", false, 5, "", "请选择经办人！"},
                      RefusalCase{"NoAccount", false, 5, "默认员工", "请选择账户！", ""},
                      RefusalCase{"TransferOfNothing", true, 0, "", "金额必须大于0！"},
                      RefusalCase{"TransferWithoutHandler", true, 500, "", "请选择经办人！"},
                      RefusalCase{"TransferOfTheWholeBalance", true, 100, "默认员工", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// 工行帐号 has an audited row, but it falls after the end bound, so within the period the account
// counts as idle and gets no line.
TEST_F(CashTest, TheSummaryClosesEachAccountAtTheEndBoundAndOmitsIdleAccounts)
{
    AuditCashDocument(db(), cashIn(100, day(1)));
    AuditCashDocument(db(), cashOut(30, day(2)));
    AuditCashDocument(db(), cashIn(500, day(3))); // after the end bound
    AuditCashDocument(db(), cashIn(8, day(3), QStringLiteral("工行帐号")));
    // Answers one "account:sum/closing balance" item per result row. SummarySql gets an empty p of
    // its own on each call, so no values carry over from an earlier key.
    const auto summary = [this](const QString &key) {
        // The time of day is added so that the bound takes in the whole of day 2.
        finance::JournalFilter f{day(1), day(2) + QStringLiteral(" 23:59:59"), QString(), key};
        Params p;
        QStringList out;
        for (const Row &r : db().query(finance::SummarySql(f, p), p))
            out << r.text(QStringLiteral("xj_kmmc")) + QLatin1Char(':') + r.text(QStringLiteral("sfje"))
                       + QLatin1Char('/') + r.text(QStringLiteral("ljje"));
        return out.join(QLatin1Char(','));
    };
    // The sum is 100-30=70. Opening at 0, the account also closes at 70, so this case alone could
    // not tell the two figures apart.
    EXPECT_EQ(summary(QString()), QStringLiteral("现金:70/70"));
    // The key picks the rows summed, not the closing balance.
    EXPECT_EQ(summary(QStringLiteral("XC")), QStringLiteral("现金:-30/70"));
    // With no row matching the key there is no line at all, not a line with a sum of 0.
    EXPECT_EQ(summary(QStringLiteral("无此单")), QString());
}

// ---------------------------------------------------------------- vouchers

struct VoucherCase {
    const char *name;
    // Creates the document and answers the id of the journal row to print, not the document
    // number, since a transfer has two rows under one number.
    std::function<qint64(CashTest &)> row;
    const char *title;
    const char *boxes; // fen .. shiyi joined by "|"
    const char *capitals;
};

class JournalVoucherTest : public CashTest, public ::testing::WithParamInterface<VoucherCase> {};

TEST_P(JournalVoucherTest, PrintsTheMoneyMovedInTheBoxesAndInCapitals)
{
    const VoucherCase &c = GetParam();
    const qint64 id = c.row(*this);
    // Collected by name, so the order in which JournalVoucher lists its variables does not matter.
    // A variable that is absent reads as an empty text, just like an empty box.
    QHash<QString, QString> v;
    for (const auto &var : finance::JournalVoucher(db(), id))
        v.insert(var.name, var.value);
    EXPECT_EQ(v.value(QStringLiteral("bTitle")), QString::fromUtf8(c.title));
    QStringList boxes;
    // Lowest digit first, so the expected strings read backwards: 1234.5 gives 0 fen, 5 jiao, then
    // 4, 3, 2 and 1, with the ￥ in the box after the highest digit.
    for (const char *b : {"fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"})
        boxes << v.value(QLatin1String(b));
    EXPECT_EQ(boxes.join(QLatin1Char('|')), QString::fromUtf8(c.boxes));
    EXPECT_EQ(v.value(QStringLiteral("sf")), QString::fromUtf8(c.capitals));
}

// With 0.5 the yuan box stays empty and no ￥ is printed. A cash out of -80 keeps the title 付款单 and
// shows 8 and 0 in the boxes without a sign; the minus appears in the capitals as 负.
INSTANTIATE_TEST_SUITE_P(
    Rows, JournalVoucherTest,
    ::testing::Values(
        VoucherCase{"CashIn1234p5",
                    [](CashTest &t) { return t.rowOf(t.cashIn(1234.5, CashTest::day(1)), QStringLiteral("现金")); },
                    "收款单", "0|5|4|3|2|1|￥|||||", "壹仟贰佰叁拾肆元伍角"},
        VoucherCase{"CashOut0p5",
                    [](CashTest &t) { return t.rowOf(t.cashOut(0.5, CashTest::day(1)), QStringLiteral("现金")); },
                    "付款单", "0|5||||||||||", "伍角"},
        VoucherCase{"TenIntegerDigits",
                    [](CashTest &t) {
                        // Ten integer digits and two decimals fill all twelve boxes, which leaves
                        // no box for the ￥.
                        return t.rowOf(t.cashOut(1234567890, CashTest::day(1)), QStringLiteral("现金"));
                    },
                    "付款单", "0|0|0|9|8|7|6|5|4|3|2|1", "壹拾贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾元整"},
        VoucherCase{"NegativeCashOut",
                    [](CashTest &t) { return t.rowOf(t.cashOut(-80, CashTest::day(1)), QStringLiteral("现金")); },
                    "付款单", "0|0|0|8|￥|||||||", "负捌拾元整"},
        VoucherCase{"IncomingLegOfATransfer",
                    [](CashTest &t) {
                        // The cash in has to be audited first: pending money does not count
                        // towards the balance, and the transfer of 70 would be refused.
                        AuditCashDocument(t.db(), t.cashIn(100, CashTest::day(1)));
                        QString billNo;
                        t.transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 70, CashTest::day(1), &billNo);
                        // Both rows share the number, so the account decides which one is printed.
                        // The receiving side gets the title 收款单.
                        return t.rowOf(billNo, QStringLiteral("工行帐号"));
                    },
                    "收款单", "0|0|0|7|￥|||||||", "柒拾元整"},
        VoucherCase{"OutgoingLegOfATransfer",
                    [](CashTest &t) {
                        AuditCashDocument(t.db(), t.cashIn(100, CashTest::day(1)));
                        QString billNo;
                        t.transfer(QStringLiteral("现金"), QStringLiteral("工行帐号"), 70, CashTest::day(1), &billNo);
                        // This row holds -70, yet the voucher shows 70 and its capitals carry no
                        // 负: the title 付款单 already gives the direction.
                        return t.rowOf(billNo, QStringLiteral("现金"));
                    },
                    "付款单", "0|0|0|7|￥|||||||", "柒拾元整"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

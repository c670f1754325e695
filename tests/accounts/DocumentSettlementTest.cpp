// Settling one document on a fresh database: a purchase return paid through a payment
// document, a sales return collected and posted at once, the clear-debt choice, the
// refusals and the note's length.
#include "AccountsFixture.h"

#include "accounts/DocumentSettlement.h"
#include "common/SystemParams.h"

using accounts::SettlementInput;

namespace {

// The prefix matters: input() derives the side from it, with CT settled as a payment and XT as a
// collection.
const QString ReturnNo = QStringLiteral("CT25030110001");
const QString SalesReturnNo = QStringLiteral("XT25030110001");

class SettlementTest : public AccountsTest {
protected:
    void SetUp() override
    {
        // The base SetUp must come first, as it opens the database and creates the supplier, the
        // member and the handler these two documents name.
        AccountsTest::SetUp();
        // A purchase return of 100 with 20 refunded, stored negated.
        db().insert(QStringLiteral("jxc_thd"), {{"gl_djh", ReturnNo},
                                                {"ghs_sn", QStringLiteral("100002")},
                                                {"th_thrq", QStringLiteral("2025-03-01")},
                                                {"th_yfje", -100.0},
                                                {"th_sfje", -20.0},
                                                {"th_hkje", 0.0},
                                                {"u_sn", QStringLiteral("100001")},
                                                {"th_note", QStringLiteral("退坏货")},
                                                {"th_kmmc", QStringLiteral("现金")},
                                                {"th_status", 1}});
        // Nothing is refunded yet, so the full -50 is open. The empty note and the bank account
        // differ from the purchase return on purpose, so that both ways of extending a note and
        // both accounts are covered.
        db().insert(QStringLiteral("jxc_xsthd"), {{"gl_djh", SalesReturnNo},
                                                  {"kh_sn", QStringLiteral("100002")},
                                                  {"th_xsrq", QStringLiteral("2025-03-01")},
                                                  {"th_yfje", -50.0},
                                                  {"th_sfje", 0.0},
                                                  {"th_hkje", 0.0},
                                                  {"u_sn", QStringLiteral("100001")},
                                                  {"th_note", QString()},
                                                  {"th_kmmc", QStringLiteral("工行帐号")},
                                                  {"th_status", 1}});
    }

    // A settlement that passes the checks for either document; tests change single fields of it.
    // The note has blanks at both ends, which the expected texts below no longer show.
    SettlementInput input(const QString &billNo, double amount) const
    {
        SettlementInput in;
        in.billNo = billNo;
        in.collection = accounts::isCollectionSide(billNo);
        in.date = QStringLiteral("2025-03-05");
        in.amount = amount;
        in.handlerSn = QStringLiteral("100001");
        in.account = QStringLiteral("现金");
        in.note = QStringLiteral(" 补退款 ");
        return in;
    }
};

TEST_F(SettlementTest, PurchaseReturnIsPaidThroughAnUnauditedPaymentDocument)
{
    const auto doc = accounts::readSettledDocument(db(), ReturnNo, false);
    ASSERT_TRUE(doc.found);
    EXPECT_EQ(doc.partnerName, QStringLiteral("华联供货"));
    EXPECT_EQ(doc.handlerName, QStringLiteral("默认员工"));
    EXPECT_EQ(doc.accountName, QStringLiteral("现金"));
    // -100 due less -20 refunded and 0 settled later leaves -80, still negative as stored.
    EXPECT_DOUBLE_EQ(doc.open(), -80);

    const auto r = accounts::saveSettlement(db(), input(ReturnNo, -80));
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    // The kind, the date 2025-03-05 as 250305 and the first serial, 10001.
    EXPECT_EQ(r.billNo, QStringLiteral("FK25030510001"));
    EXPECT_EQ(fields("select k_type, k_djlx, k_djtxt, k_sfje, k_yfje, k_fkfs, k_flag, gl_djh2, k_check, k_ghskh, u_sn "
                     "from jxc_ysyfk_dj"),
              QStringLiteral("ghs/FK/单据付款/-80/0/现金/-1/CT25030110001/0/100002/100001"));
    EXPECT_EQ(text("select k_note from jxc_ysyfk_dj"), QStringLiteral("单据【CT25030110001】付款 补退款"));
    EXPECT_EQ(num("select count(*) from jxc_ysyfk"), 0); // waits for its audit
    EXPECT_EQ(num("select th_hkje from jxc_thd"), -80);
    // The settlement is appended after two blanks and the old remark is kept, so the document
    // carries its own payment history.
    EXPECT_EQ(text("select th_note from jxc_thd"),
              QStringLiteral("退坏货  付款:FK25030510001金额:-80，付款日期：2025-03-05 补退款"));
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加付款，供货商：华联供货，金额：-80"));
}

TEST_F(SettlementTest, SalesReturnIsCollectedAndPostedAtOnceWhenAuditedOnSaving)
{
    // This global switch makes the save audit its own document, which is why k_check is 1 below
    // and the running account and the cash book already have their rows.
    AuditOnSave = QStringLiteral("1");
    const auto doc = accounts::readSettledDocument(db(), SalesReturnNo, true);
    EXPECT_DOUBLE_EQ(doc.open(), -50);
    SettlementInput in = input(SalesReturnNo, doc.open());
    in.account = QStringLiteral("工行帐号");
    const auto r = accounts::saveSettlement(db(), in);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_EQ(r.billNo, QStringLiteral("SK25030510001"));
    EXPECT_EQ(fields("select k_djtxt, k_sfje, k_check from jxc_ysyfk_dj"), QStringLiteral("单据收款/-50/1"));
    // A refund raises the member's balance: 0 - (-50) = 50. In the cash book the same -50 is money
    // leaving the account.
    EXPECT_EQ(fields("select k_sfje, k_ljje, gl_djh2 from jxc_ysyfk"), QStringLiteral("-50/50/XT25030110001"));
    EXPECT_EQ(fields("select xj_kmmc, xj_je from jxc_xjyh where gl_djh = ?", {r.billNo}),
              QStringLiteral("工行帐号/-50"));
    EXPECT_EQ(num("select th_hkje from jxc_xsthd"), -50);
    // The text starts with two blanks because the separator is added even when the earlier note is
    // empty.
    EXPECT_EQ(text("select th_note from jxc_xsthd"),
              QStringLiteral("  收款:SK25030510001金额:-50，收款日期：2025-03-05 补退款"));
}

// Clearing books no payment: no account document, no running-account row and no log entry. The -80
// still goes into th_hkje, which brings the open amount to 0, and the note records the clearing
// without a document number.
TEST_F(SettlementTest, ClearingTheDebtOnlyMarksTheDocument)
{
    SettlementInput in = input(ReturnNo, -80);
    in.clearDebt = true;
    in.account.clear(); // nothing is booked, so no account is needed
    const auto r = accounts::saveSettlement(db(), in);
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_TRUE(r.billNo.isEmpty());
    EXPECT_EQ(num("select count(*) from jxc_ysyfk_dj"), 0);
    EXPECT_EQ(num("select count(*) from jxc_ysyfk"), 0);
    EXPECT_EQ(num("select count(*) from jxc_log"), 0);
    EXPECT_EQ(num("select th_hkje from jxc_thd"), -80);
    EXPECT_EQ(text("select th_note from jxc_thd"), QStringLiteral("退坏货  单据清款:-80，清款日期：2025-03-05 补退款"));
}

TEST_F(SettlementTest, AnAmountAboveTheOpenOneIsAccepted)
{
    const auto r = accounts::saveSettlement(db(), input(ReturnNo, -120));
    ASSERT_TRUE(r.refusal.isEmpty());
    // The open amount is only -80, but the -120 is neither refused nor capped, and the document
    // and the payment store the same figure.
    EXPECT_EQ(num("select th_hkje from jxc_thd"), -120);
    EXPECT_EQ(num("select k_sfje from jxc_ysyfk_dj"), -120);
}

TEST_F(SettlementTest, TheNoteKeepsItsFirst200Characters)
{
    // 190 characters leave room for 10 more: two blanks, the three of "付款:" and the first five of
    // the number, "FK250". The cut thus falls inside the appended text, and the old note survives
    // whole.
    const QString previous(190, QLatin1Char('x'));
    db().exec(QStringLiteral("update jxc_thd set th_note = ?"), {previous});
    ASSERT_TRUE(accounts::saveSettlement(db(), input(ReturnNo, -80)).refusal.isEmpty());
    const QString note = text("select th_note from jxc_thd");
    EXPECT_EQ(note.size(), 200);
    EXPECT_EQ(note, (previous + QStringLiteral("  付款:FK25030510001金额:-80")).left(200));
}

// handler and account replace the defaults of input(), and want is the exact refusal text.
struct RefusalCase {
    const char *name;
    QString billNo;
    double amount;
    QString handler, account;
    QString want;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.name; }

class SettlementRefusalTest : public SettlementTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SettlementRefusalTest, RefusesAndWritesNothing)
{
    const RefusalCase &c = GetParam();
    SettlementInput in = input(c.billNo, c.amount);
    in.handlerSn = c.handler;
    in.account = c.account;
    // The snapshot is taken before the call, so equality afterwards shows that a refusal leaves no
    // partial booking behind.
    const QStringList before = bookRows();
    EXPECT_EQ(accounts::saveSettlement(db(), in).refusal, c.want);
    EXPECT_EQ(bookRows(), before);
    // bookRows doesn't cover the two return tables, so they are checked here. Both start at 0 and
    // the amounts tried are not positive, so the two values can't cancel each other out.
    EXPECT_EQ(num("select th_hkje from jxc_thd") + num("select th_hkje from jxc_xsthd"), 0);
}

// Each case breaks one input and keeps the others valid, so the expected text belongs to one
// check. The wording follows the side, "付款" for CT and "收款" for XT. NaN needs a check of its own,
// since it compares unequal to 0 and would pass the one for zero.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SettlementRefusalTest,
    ::testing::Values(RefusalCase{"ZeroPayment", ReturnNo, 0, "100001", "现金", "付款不能为0！"},
                      RefusalCase{"ZeroCollection", SalesReturnNo, 0, "100001", "现金", "收款不能为0！"},
                      RefusalCase{"NoHandler", ReturnNo, -80, "", "现金", "经办人不能为空！"},
                      RefusalCase{"NoPaymentAccount", ReturnNo, -80, "100001", "", "付款账户不能为空！"},
                      RefusalCase{"NoCollectionAccount", SalesReturnNo, -50, "100001", "", "收款账户不能为空！"},
                      RefusalCase{"NotANumber", ReturnNo, std::nan(""), "100001", "现金", "金额不是有效的数字！"},
                      RefusalCase{"UnknownDocument", "CT25030110009", -80, "100001", "现金", "该单据不存在！"}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

} // namespace

// The cash and bank accounts on a fresh database: their checks, what counts as business,
// the opening amount moving later balances, and a rename reaching every account column.
#include "CashFixture.h"

#include "common/CashDocuments.h"
#include "finance/CashAccounts.h"

namespace {

// An empty refusal means CheckAccount accepts the input. The name becomes the suffix of the
// generated test, so it must be unique in the list and hold no blanks or punctuation.
struct AccountCheckCase {
    const char *name;
    const char *type, *account;
    const char *refusal;
};

class AccountCheckTest : public CashTest, public ::testing::WithParamInterface<AccountCheckCase> {};

// CheckAccount gets no account id here, so each input is judged as a new account. GoogleTest
// builds the fixture anew for each case, so no case sees another's data.
TEST_P(AccountCheckTest, ComparesTheStoredTextsTrimmedAndCaseInsensitively)
{
    const AccountCheckCase &c = GetParam();
    finance::AccountInput in;
    in.type = QString::fromUtf8(c.type);
    in.name = QString::fromUtf8(c.account);
    EXPECT_EQ(finance::CheckAccount(db(), in), QString::fromUtf8(c.refusal));
}

// A clash of either text is enough: 现金 is refused as a type although 零用金 is a new name, and 工行帐号
// is refused as a name although it comes wrapped in blanks. A name of two blanks counts as not
// filled in. The last case passes because neither of its texts is taken.
INSTANTIATE_TEST_SUITE_P(
    Accounts, AccountCheckTest,
    ::testing::Values(AccountCheckCase{"TypeOfTheCashAccountWithItsBlank", "现金", "零用金", "账户名称或账户类型不能重复！"},
                      AccountCheckCase{"TakenName", "招行", " 工行帐号 ", "账户名称或账户类型不能重复！"},
                      AccountCheckCase{"TypeInOtherCase", "ICBC", "新户", ""},
                      AccountCheckCase{"NoName", "招行", "  ", "账户名称必须填写！"},
                      AccountCheckCase{"NoType", "", "招行帐号", "账户类型必须填写！"},
                      AccountCheckCase{"New", "招行合计", "招行帐号", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The second input has a new name, so the refusal can come from the type alone: "icbc " must equal
// the stored "ICBC" once the blank and the letter case are set aside.
TEST_F(CashTest, ACaseOnlyTypeClashesWithAnExistingOne)
{
    // The members are filled by position: type, name, note, opening amount, day. Type and name are
    // both strings, so swapping them would still compile.
    finance::AccountInput in{QStringLiteral("ICBC"), QStringLiteral("外币户"), QString(), 0, day(1)};
    finance::AddAccount(db(), in);
    in.type = QStringLiteral("icbc ");
    in.name = QStringLiteral("外币二户");
    EXPECT_EQ(finance::CheckAccount(db(), in), QStringLiteral("账户名称或账户类型不能重复！"));
}

// The steps build on each other: the opening row alone is no business, a pending cash out is, and
// once that row is gone the account can be deleted again.
TEST_F(CashTest, AnAccountWithOnlyPendingRowsHasBusiness)
{
    finance::AccountInput in{QStringLiteral("招行合计"), QStringLiteral("招行帐号"), QStringLiteral("备用"), 500, day(1)};
    finance::AddAccount(db(), in);
    // The opening amount of 500 is itself the first link of the balance chain, although the
    // account has no other row yet.
    EXPECT_EQ(chain(QStringLiteral("招行帐号")), QStringLiteral("500"));
    const qint64 id = db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name = '招行帐号'")).toLongLong();
    EXPECT_FALSE(finance::AccountHasBusiness(db(), QStringLiteral("招行帐号")));
    cashOut(20, day(2), QStringLiteral("招行帐号")); // waits for audit
    EXPECT_TRUE(finance::AccountHasBusiness(db(), QStringLiteral("招行帐号")));
    EXPECT_EQ(finance::DeleteAccount(db(), id), QStringLiteral("该账户已发生过业务，不能删除！"));
    // The opening row is spared on purpose, so that the next deletion has to cope with an account
    // that still owns one.
    db().exec(QStringLiteral("delete from jxc_xjyh where xj_kmmc = '招行帐号' and xj_dlx <> '期初金额'"));
    // An empty text means the deletion went through. The count after it shows that the opening row
    // went with the account.
    EXPECT_EQ(finance::DeleteAccount(db(), id), QString());
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc = '招行帐号'")), 0);
    const qint64 cash = db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name = '现金'")).toLongLong();
    EXPECT_EQ(finance::DeleteAccount(db(), cash), QStringLiteral("“现金”不能删除！"));
    EXPECT_EQ(finance::ChangeAccount(db(), cash, in, false), QStringLiteral("“现金”不能修改！"));
}

// The balances start as 0, 0+50=50 and 50-20=30. An opening amount of 100 lifts each by 100, which
// gives 100, 150 and 130.
TEST_F(CashTest, RaisingTheOpeningAmountRaisesEveryLaterBalance)
{
    AuditCashDocument(db(), cashIn(50, day(1), QStringLiteral("工行帐号")));
    AuditCashDocument(db(), cashOut(20, day(2), QStringLiteral("工行帐号")));
    AuditCashDocument(db(), cashIn(7, day(2))); // another account keeps its balances
    ASSERT_EQ(chain(QStringLiteral("工行帐号")), QStringLiteral("0,50,30"));
    const qint64 id = db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name = '工行帐号'")).toLongLong();
    EXPECT_EQ(finance::SetOpeningAmount(db(), id, 100), QString());
    EXPECT_EQ(chain(QStringLiteral("工行帐号")), QStringLiteral("100,150,130"));
    // The account's own record carries the opening figure of 100, not the last balance of 130.
    EXPECT_EQ(db().number(QStringLiteral("select yh_zje from jxc_yhzh where id = ?"), {id}), 100);
    EXPECT_EQ(chain(QStringLiteral("现金")), QStringLiteral("0,7"));
}

TEST_F(CashTest, ARenameReachesEveryColumnThatNamesTheAccount)
{
    AuditCashDocument(db(), cashIn(100, day(1), QStringLiteral("工行帐号")));
    const QString pending = cashOut(30, day(2), QStringLiteral("工行帐号"));
    // An expense waiting for audit and a purchase receipt that settle on the account.
    db().insert(QStringLiteral("jxc_yyfy"), {{"gl_djh", QStringLiteral("FY2401010001")},
                                             {"fy_rq", day(2)},
                                             {"fy_kmmc", QStringLiteral("工行帐号")},
                                             {"fy_chk", QStringLiteral("0")}});
    db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", QStringLiteral("CJ2401010001")},
                                            {"j_kmmc", QStringLiteral("工行帐号")},
                                            {"j_status", 0}});
    // This row settles on another account and must keep its name, which shows that the rename is
    // limited to rows holding the old one.
    db().insert(QStringLiteral("jxc_yyfy"), {{"gl_djh", QStringLiteral("FY2401010002")},
                                             {"fy_kmmc", QStringLiteral("建行帐号")},
                                             {"fy_chk", QStringLiteral("0")}});
    const qint64 id = db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name = '工行帐号'")).toLongLong();
    // The new name is wrapped in blanks, while the columns read below are expected to hold it
    // without them.
    finance::AccountInput in{QStringLiteral("工行合计"), QStringLiteral(" 工商银行 "), QString(), 0, QString()};
    ASSERT_EQ(finance::CheckAccount(db(), in, id), QString());
    EXPECT_EQ(finance::ChangeAccount(db(), id, in, false), QString());
    EXPECT_EQ(db().text(QStringLiteral("select fy_kmmc from jxc_yyfy where gl_djh = 'FY2401010001'")),
              QStringLiteral("工商银行"));
    EXPECT_EQ(db().text(QStringLiteral("select fy_kmmc from jxc_yyfy where gl_djh = 'FY2401010002'")),
              QStringLiteral("建行帐号"));
    EXPECT_EQ(db().text(QStringLiteral("select j_kmmc from jxc_jhd")), QStringLiteral("工商银行"));
    // Opening, audited and pending rows must all have left the old name; one left behind would
    // drop out of the renamed account's chain.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where xj_kmmc = '工行帐号'")), 0);
    // The pending cash out audits on the renamed account; the balance follows the name.
    AuditCashDocument(db(), pending);
    // The opening 0, the 100 audited before the rename and the 30 audited after it form one chain:
    // 0, 100, 70.
    EXPECT_EQ(chain(QStringLiteral("工商银行")), QStringLiteral("0,100,70"));
    EXPECT_EQ(balance(QStringLiteral("工商银行")), 70);
}

TEST_F(CashTest, AfterASettlementAnAccountWithoutOpeningRowIsRenamedButGetsNoOpeningAmount)
{
    // Turns the account's opening row into a settlement row of 80. The account keeps a balance but
    // no longer has a row of type 期初金额 for SetOpeningAmount to change.
    db().exec(QStringLiteral("update jxc_xjyh set xj_dlx = '数据结算结转', xj_je = 80, xj_ljje = 80 "
                             "where xj_kmmc = '建行帐号'"));
    const qint64 id = db().scalar(QStringLiteral("select id from jxc_yhzh where yh_name = '建行帐号'")).toLongLong();
    // Checked first so that the comparison in the next step cannot pass on two empty texts.
    EXPECT_FALSE(finance::OpeningAmountRefusal(db(), QStringLiteral("建行帐号")).isEmpty());
    EXPECT_EQ(finance::SetOpeningAmount(db(), id, 5), finance::OpeningAmountRefusal(db(), QStringLiteral("建行帐号")));
    finance::AccountInput in{QStringLiteral("建行合计"), QStringLiteral("建设银行"), QStringLiteral("结转后"), 0, {}};
    EXPECT_EQ(finance::ChangeAccount(db(), id, in, true), QString());
    EXPECT_EQ(chain(QStringLiteral("建设银行")), QStringLiteral("80"));
    // Three rows are the starting rows of 现金, 工行帐号 and the renamed account. A fourth would mean
    // that the rename had added an opening row.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh")), 3); // no row was made up
}

} // namespace

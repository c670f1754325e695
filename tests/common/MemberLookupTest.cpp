// The member lists offered for choosing, their typing filter and the card look-up.
#include "TestSupport.h"

#include "common/MemberLookup.h"
#include "common/SmsComposer.h"
#include "common/Session.h"
#include "common/SystemParams.h"

#include <QDate>

namespace {

// The lists and the card look-up take the day as an argument, so a fixed one keeps the expiry
// cases below from depending on the clock.
const QDate kToday(2026, 3, 15);

// Fixture for the list and card tests. The expected lists begin with 100001, a member none of
// these tests adds, so the database set up by DbTest must already hold it.
class MemberLookupTest : public DbTest {
protected:
    // Name, short code and mobile are built from sn, so 200001 gets the mobile 139200001 that the
    // SMS test expects. The expiry is a QVariant so that a test can pass NULL as well as text, and
    // the password is non-empty so that hy_haspwd has something to report.
    void addMember(const QString &sn, const QString &card, const QVariant &expiry, bool enabled = true,
                   const QString &level = QStringLiteral("100002"))
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_bh"), card},
                                                 {QStringLiteral("hy_name"), QStringLiteral("张") + sn},
                                                 {QStringLiteral("hy_jm"), QStringLiteral("ZS") + sn},
                                                 {QStringLiteral("hy_mobile"), QStringLiteral("139") + sn},
                                                 {QStringLiteral("hy_status"), enabled ? 1 : 0},
                                                 {QStringLiteral("hl_sn"), level},
                                                 {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("hy_mm"), QStringLiteral("secret")},
                                                 {QStringLiteral("hy_dqrq"), expiry}});
    }
    // Keeps the order in which list() returns the rows, so comparing with a QStringList checks the
    // sorting as well as the selection.
    QStringList codes(MemberLookup::Scope scope)
    {
        QStringList out;
        for (const Row &r : MemberLookup::list(db(), scope, kToday))
            out << r.text(QStringLiteral("hy_sn"));
        return out;
    }
};

TEST_F(MemberLookupTest, ListsLeaveOutExpiredMembersAndTheCounterListDisabledOnes)
{
    addMember(QStringLiteral("200001"), QStringLiteral("A1"), QStringLiteral("2026-03-14")); // expired yesterday
    addMember(QStringLiteral("200002"), QStringLiteral("A2"), QStringLiteral("2026-03-15")); // expires today
    addMember(QStringLiteral("200003"), QStringLiteral("A3"), QVariant());                   // no expiry (NULL)
    addMember(QStringLiteral("200004"), QStringLiteral("A4"), QString());                    // no expiry (empty)
    addMember(QStringLiteral("200005"), QStringLiteral("A5"), QString(), false);             // disabled
    // Level 100003 is inserted with hl_pfsp 0. Member 200006 is like 200004 except for this level,
    // and is missing from the wholesale list alone.
    db().exec(QStringLiteral("insert into jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) values "
                             "('100003', '零售', 0.9, 0, 0, 0)"));
    addMember(QStringLiteral("200006"), QStringLiteral("A6"), QString(), true, QStringLiteral("100003"));

    // 200001 expired on the 14th and is in none of the lists, while 200002 is still valid on its
    // last day, the 15th. The partner list keeps the disabled 200005, which the other two scopes
    // drop.
    const QStringList all{"100001", "200002", "200003", "200004", "200005", "200006"};
    EXPECT_EQ(codes(MemberLookup::Scope::Partner), all);
    EXPECT_EQ(codes(MemberLookup::Scope::Counter), (QStringList{"100001", "200002", "200003", "200004", "200006"}));
    EXPECT_EQ(codes(MemberLookup::Scope::Wholesale), (QStringList{"100001", "200002", "200003", "200004"}));
}

TEST_F(MemberLookupTest, ListRowsCarryLevelAndRuleButNeverThePassword)
{
    addMember(QStringLiteral("200001"), QStringLiteral("A1"), QString());
    const Rows rows = MemberLookup::list(db(), MemberLookup::Scope::Counter, kToday);
    // One row is the member already in the database, the other the one added here. The assertion
    // stops the test before at(1) could run past the end.
    ASSERT_EQ(rows.size(), 2);
    const Row &m = rows.at(1);
    // The password column must be absent from the row, not merely empty. What the screens get
    // instead is the flag hy_haspwd: 1 for the added member, 0 for 100001.
    EXPECT_FALSE(m.has(QStringLiteral("hy_mm")));
    EXPECT_EQ(m.integer(QStringLiteral("hy_haspwd")), 1);
    // Both names are looked up through the codes that addMember stored, level 100002 and rule
    // 100001.
    EXPECT_EQ(m.text(QStringLiteral("hl_name")), QStringLiteral("初级会员"));
    EXPECT_EQ(m.text(QStringLiteral("hh_name")), QStringLiteral("不优惠"));
    EXPECT_EQ(rows.at(0).integer(QStringLiteral("hy_haspwd")), 0);
}

// One typed text tried against the fixed row of MemberFilterTest. The name also becomes the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct FilterCase {
    const char *name;
    MemberLookup::Scope scope;
    const char *typed;
    bool kept;
};
class MemberFilterTest : public ::testing::TestWithParam<FilterCase> {};
TEST_P(MemberFilterTest, KeepsRowsWhoseFieldsContainTheText)
{
    // The row is built by hand, without a database: the column names come first and the values
    // must follow in the same order.
    Row row(std::make_shared<QStringList>(QStringList{"hy_sn", "hy_bh", "hy_name", "hy_jm", "hy_tele", "hy_mobile"}),
            nullptr,
            {QStringLiteral("200001"), QStringLiteral("VIP88"), QStringLiteral("张三"), QStringLiteral("ZS"),
             QStringLiteral("0571-888"), QStringLiteral("13900001111")});
    EXPECT_EQ(MemberLookup::matches(row, QString::fromUtf8(GetParam().typed), GetParam().scope), GetParam().kept);
}
// The text 0000111 occurs in the mobile 13900001111 and in no other field, so the differing
// results at the counter and in the partner list show that the scope decides which fields are
// searched. Two blanks occur in no field at all, yet the row is kept: blank input counts as no
// filter. "p8" matches inside VIP88 because case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberFilterTest,
    ::testing::Values(FilterCase{"EmptyKeepsAll", MemberLookup::Scope::Counter, "  ", true},
                      FilterCase{"PinyinIgnoringCase", MemberLookup::Scope::Partner, "zs", true},
                      FilterCase{"CardPart", MemberLookup::Scope::Wholesale, "p8", true},
                      FilterCase{"NamePart", MemberLookup::Scope::Counter, "三", true},
                      FilterCase{"MobileAtTheCounter", MemberLookup::Scope::Counter, "0000111", true},
                      FilterCase{"MobileNotInPartnerList", MemberLookup::Scope::Partner, "0000111", false},
                      FilterCase{"TeleAtTheCounter", MemberLookup::Scope::Counter, "571", true},
                      FilterCase{"NoField", MemberLookup::Scope::Counter, "李", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MemberLookupTest, CardLookUpFindsDisabledButNotExpiredMembersAndEmptyMeansWalkIn)
{
    addMember(QStringLiteral("200001"), QStringLiteral("A1"), QStringLiteral("2026-03-14"));
    addMember(QStringLiteral("200002"), QStringLiteral("A2"), QString(), false);
    EXPECT_FALSE(MemberLookup::findByCard(db(), QStringLiteral("A1"), kToday));
    // The blanks around A2 must not prevent the match. A disabled member is still returned, so a
    // caller that must not serve one has to check hy_status itself.
    const auto disabled = MemberLookup::findByCard(db(), QStringLiteral(" A2 "), kToday);
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->text(QStringLiteral("hy_sn")), QStringLiteral("200002"));
    // An empty card is no failure: it gives the walk-in member, whose rate of 1 leaves prices
    // unchanged. An unusable card such as A1 gives an empty result, so the two cases stay
    // distinguishable.
    const auto walkIn = MemberLookup::findByCard(db(), QString(), kToday);
    ASSERT_TRUE(walkIn);
    EXPECT_EQ(walkIn->text(QStringLiteral("hy_sn")), WalkInMemberSn);
    EXPECT_DOUBLE_EQ(MemberLookup::levelRate(*walkIn), 1);
    // The look-up by code takes no date and still finds 200001, which the card look-up has just
    // refused as expired.
    EXPECT_TRUE(MemberLookup::findByCode(db(), QStringLiteral("200001")));
}

// Derives from MemberLookupTest to reuse addMember; the separate name groups the SMS tests.
class SmsComposerTest : public MemberLookupTest {};

TEST_F(SmsComposerTest, FillsEveryOccurrenceIgnoringCaseAndLeavesUnknownPlaceholders)
{
    // The value given for {hyname} is itself the text {xfje}. It must appear unchanged in the
    // result, so inserted values are not searched for placeholders again; replacing one name after
    // the other would turn it into 12.5. {czje} has no value and stays as typed, and the sign is
    // appended in its brackets.
    const QString text = SmsComposer::compose(
        QStringLiteral("{HYNAME}您好，{hyname}消费{xfje}元{czje}"),
        {{QStringLiteral("{hyname}"), QStringLiteral("{xfje}")}, {QStringLiteral("{xfje}"), QStringLiteral("12.5")}},
        QStringLiteral("小店"));
    EXPECT_EQ(text, QStringLiteral("{xfje}您好，{xfje}消费12.5元{czje}【小店】"));
}

TEST_F(SmsComposerTest, SpendMessageReadsTheMemberAndIsDueOnlyWithGatewayAndMobile)
{
    addMember(QStringLiteral("200001"), QStringLiteral("A1"), QString());
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje = 70.5, hy_jf = 12 where hy_sn = '200001'"));
    // The SMS settings are globals shared by the tests of this process, so they are cleared before
    // use and again at the end.
    ClearSystemParams();
    SmsSpendTemplate = QStringLiteral("{hybh}消费{xfje}积{bcjf}，余额{czkje}，总积分{zjf}");
    SmsTopupTemplate = QStringLiteral("充值{czje}余额{CZKJE}");
    SmsSign = QStringLiteral("签名");
    // Spending and points are passed in as text, while card number, balance 70.5 and total points
    // 12 are read from the member's row. The text is composed even when the message is not due.
    auto sms = SmsComposer::spendSms(db(), QStringLiteral("200001"), QStringLiteral("100"), QStringLiteral("10"));
    EXPECT_EQ(sms.text, QStringLiteral("A1消费100积10，余额70.5，总积分12【签名】"));
    EXPECT_EQ(sms.mobile, QStringLiteral("139200001"));
    EXPECT_FALSE(sms.due); // switch off
    AutoSmsOn = QStringLiteral("True");
    SmsUser = QStringLiteral("u");
    EXPECT_FALSE(SmsComposer::spendSms(db(), QStringLiteral("200001"), {}, {}).due); // no password
    SmsPassword = QStringLiteral("p");
    // Switch, user and password are now all set and the member has a mobile, so the message
    // becomes due. With the same settings it is not due for the walk-in member.
    EXPECT_TRUE(SmsComposer::spendSms(db(), QStringLiteral("200001"), {}, {}).due);
    EXPECT_FALSE(SmsComposer::spendSms(db(), WalkInMemberSn, {}, {}).due);
    // The balance shown is the stored 70.5, not 120.5: composing does not add the top-up, so the
    // row must already hold the new balance when this is called. The 5 has no placeholder in this
    // template.
    EXPECT_EQ(SmsComposer::topupSms(db(), QStringLiteral("200001"), QStringLiteral("50"), QStringLiteral("5")).text,
              QStringLiteral("充值50余额70.5【签名】"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_smshy")), 0); // composing records nothing
    ClearSystemParams();
}

} // namespace

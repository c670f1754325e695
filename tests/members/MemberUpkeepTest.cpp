// Upkeep of one member: points, spend, password, card replacement, the password prompt,
// the mobile export and the stored-value transfer, as data and through their dialogs.
#include "TestSupport.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/Password.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "members/MemberUpkeep.h"
#include "members/MemberUpkeepDialogs.h"
#include "members/TF_Hygl_Gjcx.h"
#include "members/TF_Hygl_Zz2.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Ctrl+A selects the old text so that typing replaces it. Typing an empty text would press no key
// and leave the old content standing, hence the Delete key in that case.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        ui::typeText(e, text);
}

class MemberUpkeepTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The globals are cleared before the operator is set and the parameters are loaded, so
        // each test starts from the same session state whatever ran before it.
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Set after the load so that a stored parameter cannot override it. The dialog tests
        // depend on two decimals in texts such as 100.00 and 300.00.
        AmountDecimals = 2;
    }
    void TearDown() override
    {
        // The clock, the parameters and the session values are shared by the whole process, so
        // they are reset here for the tests that follow.
        Clock::setToday(QDate());
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // The fields are filled by position in the tests, so their order matters. Everything after the
    // name may be left out and then counts as zero or empty.
    struct M {
        QString sn, card, name;
        double stored = 0, points = 0;
        QString mobile = {}, birthday = {}, password = {};
    };
    // The returned row id is what most upkeep functions and EditFlag take, while transfers and
    // balance() name a member by hy_sn.
    qint64 add(const M &m)
    {
        // The points go into both point columns, and each member starts with a total spend of 300
        // and level 100002. The expected values of the later tests are worked out from these fixed
        // figures.
        return db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), m.sn},
                                                        {QStringLiteral("hy_bh"), m.card},
                                                        {QStringLiteral("hy_name"), m.name},
                                                        {QStringLiteral("hy_status"), 1},
                                                        {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                        {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                                        {QStringLiteral("hy_zhje"), m.stored},
                                                        {QStringLiteral("hy_jf"), m.points},
                                                        {QStringLiteral("hy_zjf"), m.points},
                                                        {QStringLiteral("hy_zje"), 300},
                                                        {QStringLiteral("hy_mobile"), m.mobile},
                                                        {QStringLiteral("hy_sr"), m.birthday},
                                                        {QStringLiteral("hy_mm"), m.password},
                                                        {QStringLiteral("hy_sj"), 0}});
    }
    // The row is read from the database on each call, so a Row taken before a change does not show
    // it and has to be fetched again.
    Row member(qint64 id) { return upkeep::memberById(db(), id); }
    double balance(const QString &sn)
    {
        return db().number(QStringLiteral("select hy_zhje from jxc_hyxx where hy_sn = ?"), {sn});
    }
    // The table name is joined into the statement because a placeholder can stand for a value
    // only, not for a table.
    int count(const QString &table) { return int(db().number(QStringLiteral("select count(*) from ") + table)); }
    // Source 李雷 (100 on the card), target 韩梅梅, and a third member 王芳.
    void threeMembers()
    {
        m_source = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 100});
        m_target = add({QStringLiteral("200002"), QStringLiteral("8002"), QStringLiteral("韩梅梅"), 20});
        m_third = add({QStringLiteral("200003"), QStringLiteral("8003"), QStringLiteral("王芳"), 5});
    }
    qint64 m_source = 0, m_target = 0, m_third = 0;
};

// ---------------------------------------------------------------- transfer

TEST_F(MemberUpkeepTest, TransferMovesTheAmountUnderOneNumberWithBothJournalRows)
{
    threeMembers();
    // The count is taken beforehand and compared at the end, so rows already in the table do no
    // harm.
    const int cashRows = count(QStringLiteral("jxc_xjyh"));
    // The entry has blanks around the card number and must still match the chosen target. The
    // amount is the whole balance of 100, so the source ends at exactly 0 and the target at 20 +
    // 100 = 120.
    const auto r = upkeep::transferStoredValue(
        db(), {.sourceSn = QStringLiteral("200001"), .targetSn = QStringLiteral("200002"),
               .entry = QStringLiteral(" 8002 "), .amount = 100});
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200002")), 120);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200003")), 5);
    const Rows rows = db().query(QStringLiteral("select * from jxc_hyxf order by id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(r.billNo.startsWith(QLatin1String("XF")));
    for (const Row &row : rows) {
        EXPECT_EQ(row.text(QStringLiteral("gl_djh")), r.billNo);
        EXPECT_EQ(row.text(QStringLiteral("xf_zt")), QStringLiteral("会员转帐"));
        EXPECT_EQ(row.text(QStringLiteral("a_name")), QStringLiteral("admin"));
    }
    // By id the outgoing row comes first and the incoming one second. The source's row carries the
    // amount as a negative number in both money columns.
    EXPECT_EQ(rows[0].text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("xf_je")), -100);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("xf_xj")), -100);
    // Only the end of the note is compared, since it opens with a part this test does not fix. The
    // amount appears as 100, without decimals.
    EXPECT_TRUE(rows[0].text(QStringLiteral("xf_note")).endsWith(QStringLiteral(":向会员8002转出100元")));
    EXPECT_EQ(rows[1].text(QStringLiteral("hy_sn")), QStringLiteral("200002"));
    EXPECT_DOUBLE_EQ(rows[1].num(QStringLiteral("xf_je")), 100);
    EXPECT_TRUE(rows[1].text(QStringLiteral("xf_note")).endsWith(QStringLiteral(":由会员8001转入100元")));
    // Both rows must carry the same time, so the two halves of a transfer cannot drift apart in
    // the journal.
    EXPECT_EQ(rows[0].text(QStringLiteral("xf_rq")), rows[1].text(QStringLiteral("xf_rq")));
    // Nothing else of the members changes, and no cash journal row is written.
    EXPECT_DOUBLE_EQ(member(m_source).num(QStringLiteral("hy_zje")), 300);
    EXPECT_EQ(count(QStringLiteral("jxc_xjyh")), cashRows);

    // A partial amount of the balance; the shortest form in the notes.
    upkeep::transferStoredValue(db(), {.sourceSn = QStringLiteral("200002"), .targetSn = QStringLiteral("200003"),
                                       .entry = QStringLiteral("8003"), .amount = 12.5});
    // The second transfer starts from the result of the first: 120 - 12.5 leaves 107.5, and the
    // third member goes from 5 to 17.5.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200002")), 107.5);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200003")), 17.5);
    EXPECT_TRUE(db().text(QStringLiteral("select xf_note from jxc_hyxf where hy_sn = '200003'"))
                    .endsWith(QStringLiteral("转入12.5元")));
    // More than the balance goes through, as the card's own debt: 150 out of 107.5.
    upkeep::transferStoredValue(db(), {.sourceSn = QStringLiteral("200002"), .targetSn = QStringLiteral("200003"),
                                       .entry = QStringLiteral("8003"), .amount = 150});
    // An overdraft is allowed by the transfer itself: 107.5 - 150 gives -42.5, and the receiver is
    // credited in full, 17.5 + 150 = 167.5.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200002")), -42.5);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200003")), 167.5);
}

// The target is the hy_sn of the chosen member and the entry is the card number as typed. They are
// separate so that a case can let the two disagree.
struct RefusalCase {
    const char *name;
    const char *target;
    const char *entry;
    double amount;
    const char *message;
};

class TransferRefusal : public MemberUpkeepTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TransferRefusal, WritesNothing)
{
    threeMembers();
    const RefusalCase &c = GetParam();
    const upkeep::Transfer in{.sourceSn = QStringLiteral("200001"),
                              .targetSn = QString::fromUtf8(c.target),
                              .entry = QString::fromUtf8(c.entry),
                              .amount = c.amount};
    // The failure line is reached only if the call returns normally, so a transfer that should be
    // refused cannot pass unnoticed.
    try {
        upkeep::transferStoredValue(db(), in);
        ADD_FAILURE() << "transfer went through";
    } catch (const PostingRefused &e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
    }
    // A refusal must leave no trace: no journal row, and all three balances as threeMembers() set
    // them.
    EXPECT_EQ(count(QStringLiteral("jxc_hyxf")), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 100);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200002")), 20);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200003")), 5);
}

// A comparison with NaN is always false, so a test for amounts of zero or less does not catch it.
// That is why it has a case of its own with its own message.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The entry is compared with more than the target: the source's own card and an unknown card each
// get their own message, while the card of another existing member counts as no target chosen. The
// value 1e30 is finite but still refused, with the same text as NaN and infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferRefusal,
    ::testing::Values(RefusalCase{"NoTarget", "", "8002", 10, "请选择转入会员！"},
                      RefusalCase{"EntryIsTheSource", "200002", "8001", 10, "转入会员不能与转出会员相同，请重新输入！"},
                      RefusalCase{"EntryUnknown", "200002", "9999", 10, "转入会员不存在，请重新输入！"},
                      RefusalCase{"EntryIsAnotherMember", "200002", "8003", 10, "请选择转入会员！"},
                      RefusalCase{"Zero", "200002", "8002", 0, "转账金额必须大于0！"},
                      RefusalCase{"Negative", "200002", "8002", -5, "转账金额必须大于0！"},
                      RefusalCase{"NotANumber", "200002", "8002", NaN, "金额不是有效的数字！"},
                      RefusalCase{"Infinite", "200002", "8002", Inf, "金额不是有效的数字！"},
                      RefusalCase{"OutOfColumn", "200002", "8002", 1e30, "金额不是有效的数字！"}),
    [](const auto &info) { return std::string(info.param.name); });

// The amount is passed as finished text and must appear unchanged in both messages. The sender's
// message comes first, and the signature is put in brackets at the end of each.
TEST_F(MemberUpkeepTest, TransferTextsAddressBothMembersWithTheSignature)
{
    threeMembers();
    SmsSign = QStringLiteral("小店");
    const auto texts = upkeep::transferMessages(
        db(), {.sourceSn = QStringLiteral("200001"), .targetSn = QStringLiteral("200002")}, QStringLiteral("12.5"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("李雷 您好：您的会员卡：8001 转出金额：12.5元到其他会员卡。特此提醒！【小店】"));
    EXPECT_EQ(texts[1].text,
              QStringLiteral("韩梅梅 您好：您的会员卡：8002 收到从其他会员卡转入的金额：12.5元。特此提醒！【小店】"));
    EXPECT_FALSE(texts[0].due); // SMS is off and there is no mobile number
}

TEST_F(MemberUpkeepTest, TransferDialogCreditsTheMemberTakenFromThePicker)
{
    threeMembers();
    // The dialog learns its source member from EditFlag, which holds the row id as text, so it has
    // to be set before the dialog is built.
    EditFlag = QString::number(m_source);
    TF_Hygl_Zz2 dialog;
    // The steps are registered before exec(), because exec() does not return until the dialog
    // closes; they run while its event loop is active.
    whenShown<TF_Hygl_Zz2>([this](TF_Hygl_Zz2 *w) {
        EXPECT_EQ(w->lblCard->text(), QStringLiteral("8001"));
        // The dialog opens on a transfer of the full balance, so the amount is filled in already
        // and stays locked until the partial option is chosen.
        EXPECT_EQ(w->tje->text(), QStringLiteral("100.00"));
        EXPECT_FALSE(w->tje->isEnabled());
        EXPECT_TRUE(w->pickPanel->isHidden());
        // Neither the walk-in member nor the source is offered; newest first.
        ASSERT_EQ(w->pickGrid->visibleRowCount(), 2);
        EXPECT_EQ(w->pickGrid->visibleRows()[0].text(QStringLiteral("hy_bh")), QStringLiteral("8003"));

        // Nobody has been picked yet, so confirming is refused and the dialog stays open for the
        // steps that follow.
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("请选择转入会员！"));

        ui::clickButton(w, QStringLiteral("查询"));
        EXPECT_FALSE(w->pickPanel->isHidden());
        // Part of a name is enough to narrow the list to one row. Taking that row replaces the
        // search text with the member's card number and shows the name beside it.
        ui::commitText(w->tcard, QStringLiteral("韩梅"));
        ASSERT_EQ(w->pickGrid->visibleRowCount(), 1);
        ui::clickRow(w->pickGrid->view(), 0);
        ui::clickButton(w, QStringLiteral("确定"));
        EXPECT_TRUE(w->pickPanel->isHidden());
        EXPECT_EQ(w->tcard->text(), QStringLiteral("8002"));
        EXPECT_EQ(w->lblToName->text(), QStringLiteral("韩梅梅"));

        // The picker's current row moves; the member shown is still the one credited.
        retype(w->tcard, QString());
        ui::clickButton(w, QStringLiteral("查询"));
        // The row is only clicked here and not confirmed, so it must not change who is credited.
        // Typing 8003 afterwards is refused because it no longer agrees with the member picked
        // before.
        ui::clickRow(w->pickGrid->view(), 0);
        retype(w->tcard, QStringLiteral("8003"));
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("请选择转入会员！"));
        retype(w->tcard, QStringLiteral("8001"));
        ui::pressKey(w, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("转入会员不能与转出会员相同，请重新输入！"));
        // Going back to the picked member's card makes the entry valid again without another visit
        // to the picker.
        retype(w->tcard, QStringLiteral("8002"));
        QTest::mouseClick(w->rbPart, Qt::LeftButton);
        EXPECT_TRUE(w->tje->isEnabled());
        retype(w->tje, QStringLiteral("60"));
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        // The picker is opened only for the picture; the transfer that follows does not need it.
        w->pickPanel->show();
        w->grab().save(buildPath(QStringLiteral("screens/transfer.png")));
        // This is the one confirmation that succeeds. It closes the dialog, so exec() returns and
        // the checks below can run.
        ui::pressKey(w, Qt::Key_F5);
    });
    dialog.exec();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("转账成功"));
    // The dialog hands back the card of the source member, not of the one credited.
    EXPECT_EQ(CallerFlag, QStringLiteral("8001"));
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200001")), 40);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200002")), 80);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("200003")), 5);
    // Two rows are one transfer, which shows that the refused confirmations before it wrote
    // nothing.
    EXPECT_EQ(count(QStringLiteral("jxc_hyxf")), 2);
}

// ---------------------------------------------------------------- points, spend, password, card

TEST_F(MemberUpkeepTest, PointsAdjustmentLowersBothColumnsRelevelsAndLogs)
{
    const qint64 id = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 0, 5});
    const int logs = count(QStringLiteral("jxc_log"));
    // A change of 0 is reported as not done and adds no log row, which sets it apart from a real
    // adjustment.
    EXPECT_FALSE(upkeep::adjustPoints(db(), id, 0));
    EXPECT_EQ(count(QStringLiteral("jxc_log")), logs);
    EXPECT_TRUE(upkeep::adjustPoints(db(), id, -5));
    const Row m = member(id);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_jf")), 0);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zjf")), 0);
    // The member began at level 100002 with 5 points and drops to 100001 at 0. The level follows
    // the points in both directions, since adding 20 further down brings 100002 back.
    EXPECT_EQ(m.text(QStringLiteral("hl_sn")), QStringLiteral("100001"));
    // Sorted by falling id, the first row is the newest log entry. It states the points before the
    // change and the signed difference, not the new total.
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc")),
              QStringLiteral("修改会员积分‘8001，李雷’，原积分：5，增加积分：-5"));
    EXPECT_TRUE(upkeep::adjustPoints(db(), id, 20));
    EXPECT_EQ(member(id).text(QStringLiteral("hl_sn")), QStringLiteral("100002"));
}

// The spend change works on hy_zje alone: 300 - 12.5 = 287.5, while the balance of 50 and the 5
// points stay. A number refused by exception leaves the earlier result in place.
TEST_F(MemberUpkeepTest, SpendAdjustmentChangesTheTotalSpendAloneAndRefusesBadNumbers)
{
    const qint64 id = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 50, 5});
    EXPECT_TRUE(upkeep::adjustSpend(db(), id, -12.5));
    const Row m = member(id);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zje")), 287.5);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zhje")), 50);
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_jf")), 5);
    EXPECT_THROW(upkeep::adjustSpend(db(), id, NaN), PostingRefused);
    EXPECT_THROW(upkeep::adjustSpend(db(), id, 1e30), PostingRefused);
    EXPECT_DOUBLE_EQ(member(id).num(QStringLiteral("hy_zje")), 287.5);
}

TEST_F(MemberUpkeepTest, PasswordChangeAndCardReplacementCheckInOrder)
{
    const qint64 id = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 50, 5, {}, {},
                           QStringLiteral("old")}); // a clear value of older data
    add({QStringLiteral("200002"), QStringLiteral("8002"), QStringLiteral("韩梅梅")});
    // Success is an empty text and a refusal is the message for the user, so each result is
    // compared as a string.
    EXPECT_EQ(upkeep::changePassword(db(), id, QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("两次密码输入不一致！"));
    // A password still stored in clear text is accepted, and the blanks around the entry do not
    // count.
    EXPECT_TRUE(upkeep::checkPassword(db(), id, QStringLiteral(" old ")));
    // The two entries differ only by a trailing blank, so they count as equal. The clear value is
    // replaced by a hash with this change.
    EXPECT_EQ(upkeep::changePassword(db(), id, QStringLiteral("1234"), QStringLiteral("1234 ")), QString());
    EXPECT_TRUE(Password::isHash(member(id).text(QStringLiteral("hy_mm"))));
    EXPECT_TRUE(upkeep::checkPassword(db(), id, QStringLiteral("1234")));
    // An empty entry passes only for a member without a password; here one is set, so it must
    // fail.
    EXPECT_FALSE(upkeep::checkPassword(db(), id, QString()));

    const auto replace = [&](const char *card, const char *old, const char *pwd, const char *confirm) {
        return upkeep::replaceCard(db(), id, {QString::fromUtf8(card), QString::fromUtf8(old), QString::fromUtf8(pwd),
                                              QString::fromUtf8(confirm)});
    };
    // Each of these four calls breaks a different rule and gets its own message. The card number
    // checked after them is still 8001, so a refusal changes nothing.
    EXPECT_EQ(replace(" ", "1234", "", ""), QStringLiteral("会员编号必须填写！"));
    EXPECT_EQ(replace("9001", "1234", "x", "y"), QStringLiteral("两次密码输入不一致！"));
    EXPECT_EQ(replace("9001", "bad", "", ""), QStringLiteral("旧卡密码不正确！"));
    EXPECT_EQ(replace("8002", "1234", "", ""), QStringLiteral("会员编号不能重复！"));
    EXPECT_EQ(member(id).text(QStringLiteral("hy_bh")), QStringLiteral("8001"));
    EXPECT_EQ(replace(" 9001 ", "1234", "", ""), QString());
    const Row m = member(id);
    EXPECT_EQ(m.text(QStringLiteral("hy_bh")), QStringLiteral("9001"));
    // Replacing the card also replaces the password. Both new entries were empty, so the old
    // password is gone and not carried over to the new card.
    EXPECT_EQ(m.text(QStringLiteral("hy_mm")), QString());
    // The member keeps its hy_sn, so the balance and whatever refers to that number stay with the
    // same person under the new card.
    EXPECT_EQ(m.text(QStringLiteral("hy_sn")), QStringLiteral("200001"));
    EXPECT_DOUBLE_EQ(m.num(QStringLiteral("hy_zhje")), 50);
    // A member without a password is let through by an empty entry.
    EXPECT_TRUE(upkeep::checkPassword(db(), id, QString()));
}

TEST_F(MemberUpkeepTest, MobileExportListsByChoiceAndWritesCrLfLines)
{
    add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 0, 0, QStringLiteral("13900000001"),
         QStringLiteral("1990-03-05")});
    add({QStringLiteral("200002"), QStringLiteral("8002"), QStringLiteral("韩梅梅"), 0, 30, QStringLiteral("13900000002"),
         QStringLiteral("1991-03-06")});
    add({QStringLiteral("200003"), QStringLiteral("8003"), QStringLiteral("王芳"), 0, -2, QStringLiteral("13900000003")});
    add({QStringLiteral("200004"), QStringLiteral("8004"), QStringLiteral("无号"), 0, 50});
    const QDate march5(2027, 3, 5);
    using C = upkeep::MobileChoice;
    // Four members exist but the last has no mobile number, so even the widest choice lists three.
    EXPECT_EQ(upkeep::mobileLines(db(), C::All).size(), 3);
    // The limit itself is included: with 0 the member with 0 points is listed and the one with -2
    // is not. The member with 50 points is missing for want of a mobile number.
    EXPECT_EQ(upkeep::mobileLines(db(), C::PointsAtLeast, 0),
              (QStringList{QStringLiteral("8001 李雷 13900000001"), QStringLiteral("8002 韩梅梅 13900000002")}));
    // A negative balance counts as no points too, so these two are the members with 0 and with -2.
    EXPECT_EQ(upkeep::mobileLines(db(), C::NoPoints).size(), 2);
    // Only month and day are compared, so 1990-03-05 matches in 2027. The birthday one day later
    // and the missing one do not.
    EXPECT_EQ(upkeep::mobileLines(db(), C::BirthdayToday, 0, march5),
              QStringList{QStringLiteral("8001 李雷 13900000001")});

    // The dialog has no date parameter and uses the clock's today, so the day must be pinned
    // before it runs.
    Clock::setToday(march5);
    TF_Hygl_Mobile dialog;
    const QString base = homePath() + QStringLiteral("/生日");
    // The file chooser is replaced by a function with a fixed answer, because a real one would
    // wait for a user. The name has no extension; the export adds .txt itself.
    dialog.chooseFile = [base](QWidget *) { return base; };
    whenShown<TF_Hygl_Mobile>([](TF_Hygl_Mobile *w) {
        EXPECT_TRUE(w->rbAll->isChecked());
        EXPECT_FALSE(w->tjf->isEnabled());
        // Space on the focused button selects it as a keyboard user would, without a mouse.
        w->rbBirthday->setFocus();
        QTest::keyClick(w->rbBirthday, Qt::Key_Space);
        EXPECT_TRUE(w->rbBirthday->isChecked());
        ui::pressKey(w, Qt::Key_F5);
    });
    dialog.exec();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("导出成功！"));
    QFile file(base + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the line ends are compared byte for byte.
    // After the last line comes one more CR LF, an empty line that belongs to the expected
    // content.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("8001 李雷 13900000001\r\n\r\n"));
}

// ---------------------------------------------------------------- the small dialogs by keys

TEST_F(MemberUpkeepTest, PointsSpendAndPasswordDialogsByKeys)
{
    const qint64 id = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 50, 5});
    // All three dialogs below take their member from this one value, so they work on the same row
    // one after the other. Each stands in its own block and is destroyed before the next is built.
    EditFlag = QString::number(id);
    {
        TF_Hygl_Jf dialog;
        whenShown<TF_Hygl_Jf>([](TF_Hygl_Jf *w) {
            EXPECT_EQ(w->lblExtra->text(), QStringLiteral("5"));
            // The field takes the change and not the new total: it starts at 0, and entering -5
            // brings the 5 points down to 0.
            EXPECT_EQ(w->tjf->text(), QStringLiteral("0"));
            retype(w->tjf, QStringLiteral("-5"));
            w->grab().save(buildPath(QStringLiteral("screens/points.png")));
            ui::pressKey(w, Qt::Key_F5);
        });
        dialog.exec();
        EXPECT_EQ(CallerFlag, QStringLiteral("8001"));
        EXPECT_DOUBLE_EQ(member(id).num(QStringLiteral("hy_zjf")), 0);
    }
    {
        TF_Hygl_Je dialog;
        whenShown<TF_Hygl_Je>([](TF_Hygl_Je *w) {
            EXPECT_EQ(w->lblExtra->text(), QStringLiteral("300.00"));
            // The spend field is a difference as well, so 300 becomes 320.5.
            retype(w->tje, QStringLiteral("20.5"));
            ui::pressKey(w, Qt::Key_F5);
        });
        dialog.exec();
        EXPECT_DOUBLE_EQ(member(id).num(QStringLiteral("hy_zje")), 320.5);
    }
    {
        TF_Hygl_Pwd dialog;
        whenShown<TF_Hygl_Pwd>([](TF_Hygl_Pwd *w) {
            ui::typeText(w->tpwd1, QStringLiteral("66"));
            ui::pressKey(w->tpwd1, Qt::Key_Return); // Enter moves on
            EXPECT_TRUE(ui::holdsFocus(w->tpwd2));
            ui::typeText(w->tpwd2, QStringLiteral("67"));
            ui::pressKey(w, Qt::Key_F5);
            // A mismatch leaves the dialog open with the first entry kept, so only the second one
            // has to be typed again.
            EXPECT_EQ(Messages::lastText(), QStringLiteral("两次密码输入不一致！"));
            retype(w->tpwd2, QStringLiteral("66"));
            ui::pressKey(w, Qt::Key_F5);
        });
        dialog.exec();
        EXPECT_EQ(Messages::lastText(), QStringLiteral("密码修改成功"));
        EXPECT_TRUE(upkeep::checkPassword(db(), id, QStringLiteral("66")));
    }
}

// The three steps build on each other: the prompt lets a member without a password through, the
// card replacement sets one, and the second prompt then insists on it.
TEST_F(MemberUpkeepTest, CardReplacementAndPasswordPromptByKeys)
{
    const qint64 id = add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 50, 5});
    add({QStringLiteral("200002"), QStringLiteral("8002"), QStringLiteral("韩梅梅")});
    EditFlag = QString::number(id);
    {
        TF_Hygl_Zz prompt;
        whenShown<TF_Hygl_Zz>([](TF_Hygl_Zz *w) {
            EXPECT_EQ(w->lblName->text(), QStringLiteral("李雷"));
            // This member has no password yet, so confirming with an empty entry is enough.
            ui::pressKey(w, Qt::Key_F5);
        });
        EditFlag = QString::number(id);
        prompt.exec();
        // The prompt answers through the same variable that brought it the member id; 1 means the
        // password was accepted. The id is lost by that and has to be set again before the next
        // dialog.
        EXPECT_EQ(EditFlag, QStringLiteral("1"));
    }
    EditFlag = QString::number(id);
    {
        TF_Hygl_Hk dialog;
        whenShown<TF_Hygl_Hk>([](TF_Hygl_Hk *w) {
            ui::typeText(w->tcard, QStringLiteral("8002"));
            ui::pressKey(w, Qt::Key_F5);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("会员编号不能重复！"));
            // The first card is taken by the other member, so nothing was changed and the same
            // dialog goes on with a free number.
            retype(w->tcard, QStringLiteral("9001"));
            ui::typeText(w->tpwd1, QStringLiteral("77"));
            ui::typeText(w->tpwd2, QStringLiteral("77"));
            ui::pressKey(w, Qt::Key_F5);
        });
        dialog.exec();
        EXPECT_EQ(Messages::lastText(), QStringLiteral("换卡成功！"));
        // The caller gets the new card number, under which the member is now to be found.
        EXPECT_EQ(CallerFlag, QStringLiteral("9001"));
    }
    {
        TF_Hygl_Zz prompt;
        whenShown<TF_Hygl_Zz>([](TF_Hygl_Zz *w) {
            // The password 77 is set now, so the empty entry that passed before is refused and the
            // prompt stays open for another try.
            ui::pressKey(w, Qt::Key_F5);
            EXPECT_EQ(Messages::lastText(), QStringLiteral("密码不正确，请重新输入！"));
            EXPECT_TRUE(w->isVisible());
            ui::typeText(w->tpwd, QStringLiteral("77"));
            ui::pressKey(w, Qt::Key_F5);
        });
        EditFlag = QString::number(id);
        prompt.exec();
        EXPECT_EQ(EditFlag, QStringLiteral("1"));
    }
}

// ---------------------------------------------------------------- advanced query

TEST_F(MemberUpkeepTest, AdvancedQueryOptionsBecomeConditions)
{
    add({QStringLiteral("200001"), QStringLiteral("8001"), QStringLiteral("李雷"), 0, 30, {}, QStringLiteral("1990-03-05")});
    add({QStringLiteral("200002"), QStringLiteral("8002"), QStringLiteral("韩梅梅"), 0, 5, {}, QStringLiteral("1990-03-31")});
    add({QStringLiteral("200003"), QStringLiteral("8003"), QStringLiteral("王芳"), 0, 50, {}, QStringLiteral("1980-01-01")});
    // The address option is expected to search hy_tele, so the text goes into that column for the
    // first and the third member only.
    db().exec(QStringLiteral("update jxc_hyxx set hy_tele = '北京路1号' where hy_sn in ('200001', '200003')"));
    // The options add their conditions to the statement and their values to the parameters in one
    // step, so the two stay matched. The prefix has to be the alias of the table in this
    // statement, and the member 100001 is left out from the start.
    const auto found = [&](const memberquery::AdvancedQuery &q) {
        QString where = QStringLiteral("select hy_sn from jxc_hyxx a where a.hy_sn <> '100001'");
        Params params;
        memberquery::appendConditions(q, QStringLiteral("a."), where, params);
        QStringList sns;
        for (const Row &r : db().query(where + QStringLiteral(" order by a.id"), params))
            sns << r.text(QStringLiteral("hy_sn"));
        return sns;
    };
    Clock::setToday(QDate(2027, 3, 5));
    TF_Hygl_Gjcx dialog;
    // The flag is emptied first, so the 1 found later can only come from confirming this dialog.
    EditFlag.clear();
    whenShown<TF_Hygl_Gjcx>([](TF_Hygl_Gjcx *w) {
        EXPECT_FALSE(w->tjf->isEnabled());
        // The proposed end date is three days after the pinned day, 5 March plus 3.
        EXPECT_EQ(w->dqTo->date(), QDate(2027, 3, 8));
        w->chkJf->setFocus();
        QTest::keyClick(w->chkJf, Qt::Key_Space);
        EXPECT_TRUE(w->tjf->isEnabled());
        w->opJf->setCurrentIndex(1); // ">"
        retype(w->tjf, QStringLiteral("10"));
        w->chkSr->setFocus();
        QTest::keyClick(w->chkSr, Qt::Key_Space);
        w->srFrom->setDate(QDate(1990, 1, 1));
        // The second member's birthday is this very day, so an end date that was not included
        // would lose that member.
        w->srTo->setDate(QDate(1990, 3, 31)); // the whole last day counts
        ui::clickButton(w, QStringLiteral("确定"));
    });
    dialog.exec();
    EXPECT_EQ(EditFlag, QStringLiteral("1"));
    // The options are taken as a copy, which the steps below change one at a time to test single
    // conditions without opening the dialog again.
    auto q = dialog.options();
    // Above 10 points are the members with 30 and 50, and born within the range are the first two.
    // Only the first meets both, so the conditions are joined by "and".
    EXPECT_EQ(found(q), QStringList{QStringLiteral("200001")});
    // A condition that is switched off is dropped although its value is still set, so the member
    // with 5 points comes back.
    q.points.on = false;
    EXPECT_EQ(found(q), (QStringList{QStringLiteral("200001"), QStringLiteral("200002")}));
    q.birthday.on = false;
    q.addressOn = true;
    // The blanks around the word are ignored, and the word may stand anywhere in the stored text.
    q.address = QStringLiteral(" 北京 ");
    EXPECT_EQ(found(q), (QStringList{QStringLiteral("200001"), QStringLiteral("200003")}));
    // The percent sign is searched for as a plain character. As a wildcard it would match each of
    // the addresses, so an empty result proves that it is escaped.
    q.address = QStringLiteral("%");
    EXPECT_TRUE(found(q).isEmpty());
}

} // namespace

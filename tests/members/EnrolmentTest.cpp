// Enrolment of a member with opening stored value, counted services and a referrer, driven as
// an operator does; a cancelled payment leaves nothing; the batch card issue.
#include "TestSupport.h"
#include "WhenShown.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"
#include "members/Enrolment.h"
#include "members/TF_Hycs_Add.h"
#include "members/TF_Hygl_Add.h"
#include "members/TF_Hygl_Sf.h"
#include "UiDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Runs the enrolment dialogs with simulated keys and clicks against a test database, then reads
// the rows back. The fixture seeds a referrer, a deposit rule and a service, and fillMember turns
// them into a filled form that both dialog tests share. Each whenShown callback is registered
// before the call that opens its window, because exec() blocks until that dialog closes; callbacks
// for inner dialogs are therefore nested in the outer ones. The last two tests skip the windows
// and call the enrolment functions directly.
QPushButton *button(QWidget *w, const QString &text)
{
    // The caption must match exactly, including any & mnemonic. isVisibleTo(w) passes over buttons
    // hidden within w, so a hidden panel's button with the same caption is not picked.
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(w))
            return b;
    return nullptr;
}

void retype(QLineEdit *e, const QString &text)
{
    // Focus and Ctrl+A come first so that the typed text replaces what the field already shows
    // instead of joining it.
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    ui::typeText(e, text);
}

// Clicks the tab of that caption in whichever tab widget of the window has it.
void clickTab(QWidget *w, const QString &caption)
{
    // Stops at the first matching caption; with no match nothing is clicked and the current page
    // stays.
    for (QTabWidget *tabs : w->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) {
                // tabRect() is in the tab bar's coordinates, so the click goes to the bar and not
                // to the tab widget.
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                return;
            }
}

class EnrolmentTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines below already use db().
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        // Set after the load so that these values are the ones in force. The expected sums rest on
        // them: a deposit of 100 at 10 a point gives 10 points, and the referrer gains 5.
        ReferralReward = QStringLiteral("5");
        PointsRule = QStringLiteral("0");
        MoneyPerPoint = QStringLiteral("10");
        // hh_yh1 is the deposit factor: 100 paid is credited as 110.
        db().exec(QStringLiteral("insert into jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) values "
                                 "('100002', '存款加一成', 0, 1.1, 0, 0)"));
        // The referrer starts with 0 points, so the balance read at the end of a test is exactly
        // the reward.
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hy_bh"), QStringLiteral("R1")},
                                                 {QStringLiteral("hy_name"), QStringLiteral("老会员")},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                                 {QStringLiteral("hy_status"), 1},
                                                 {QStringLiteral("hy_jf"), 0},
                                                 {QStringLiteral("hy_zjf"), 0}});
        // fillMember later types "xc", the start of this g_jm in lower case, and expects exactly
        // one row in the goods list.
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("S1")},
                                                  {QStringLiteral("g_name"), QStringLiteral("洗车服务")},
                                                  {QStringLiteral("g_jm"), QStringLiteral("XCFW")},
                                                  {QStringLiteral("g_jy"), 0}});
    }
    void TearDown() override
    {
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // Types a member with 100 stored value, picks the referrer and adds one counted-service
    // line of 10 uses for 300.
    void fillMember(TF_Hygl_Add *d)
    {
        ui::typeText(d->tbh, QStringLiteral("VIP9"));
        ui::commitText(d->tname, QStringLiteral("韩梅梅"));
        // findText() gives -1 for an unknown caption, which would leave the box without a rule, so
        // the text must equal the hh_name seeded in SetUp.
        d->comYh->setCurrentIndex(d->comYh->findText(QStringLiteral("存款加一成")));
        retype(d->tzhje, QStringLiteral("100"));
        ui::typeText(d->tmobile, QStringLiteral("13600000000"));
        QTest::mouseClick(button(d, QStringLiteral("...")), Qt::LeftButton);
        // A failed ASSERT returns from this function only; the calling test body carries on.
        ASSERT_FALSE(d->referrerPanel()->isHidden());
        ui::clickRow(d->referrerPanel()->grid()->view(), 1);
        // F5 goes to the enrolment dialog while the referrer panel is open, and here it takes the
        // picked row; the name check below proves which row that was.
        ui::pressKey(d, Qt::Key_F5);
        EXPECT_EQ(d->tjsr->text(), QStringLiteral("老会员"));
        clickTab(d, QStringLiteral("计次卡操作"));
        // Registered before the click on "增加" further down, since that click opens the line
        // dialog.
        whenShown<TF_Hycs_Add>([](TF_Hycs_Add *line) {
            ui::typeText(line->tgsn, QStringLiteral("xc"));
            ASSERT_FALSE(line->goodsPanel()->isHidden());
            ASSERT_EQ(line->goodsList()->visibleRowCount(), 1);
            QTest::mouseClick(button(line, QStringLiteral("确定")), Qt::LeftButton);
            EXPECT_EQ(line->lblName->text(), QStringLiteral("洗车服务"));
            retype(line->tje, QStringLiteral("300"));
            retype(line->tcs, QStringLiteral("10"));
            ui::pressKey(line, Qt::Key_F5);
        });
        QTest::mouseClick(button(d, QStringLiteral("增加")), Qt::LeftButton);
        // Counted once the line dialog has closed, so it shows that F5 there handed its line over
        // to the enrolment form.
        ASSERT_EQ(d->countedLines()->visibleRowCount(), 1);
    }
};

TEST_F(EnrolmentTest, EnrolsWithDepositCountedServicesAndReferralInOneGo)
{
    // A real image is written to disk because the test later expects a picture file for the new
    // member.
    QImage face(40, 50, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    const QString chosen = homePath() + QStringLiteral("/face.png");
    ASSERT_TRUE(face.save(chosen));
    TF_Hygl_Add dialog;
    whenShown<TF_Hygl_Add>([this, chosen](TF_Hygl_Add *d) {
        fillMember(d);
        d->tphoto->setText(chosen); // what "浏览(&Y)" puts there after the file dialog
        // QPixmap::save() does not create missing folders.
        QDir().mkpath(buildPath(QStringLiteral("screens")));
        clickTab(d, QStringLiteral("详细信息(可选)"));
        d->grab().save(buildPath(QStringLiteral("screens/enrolment.png")));
        // Must be in place before the F5 below, which opens the payment dialog.
        whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) {
            // Only the deposit of 100 is due here; the 300 of the counted-service line is not part
            // of this amount.
            EXPECT_EQ(pay->tfkje->text(), QStringLiteral("100.00"));
            ui::pressKey(pay, Qt::Key_F5);
        });
        ui::pressKey(d, Qt::Key_F5);
    });
    dialog.exec();
    EXPECT_EQ(CallerFlag, QStringLiteral("ok"));
    const auto m = db().one(QStringLiteral("select * from jxc_hyxx where hy_bh = 'VIP9'"));
    // Stops the test before m is dereferenced if no member was stored.
    ASSERT_TRUE(m);
    const QString sn = m->text(QStringLiteral("hy_sn"));
    EXPECT_EQ(m->text(QStringLiteral("hy_name")), QStringLiteral("韩梅梅"));
    // The referrer is stored by hy_sn, not by the card number R1.
    EXPECT_EQ(m->text(QStringLiteral("hy_fsn")), QStringLiteral("100002"));
    EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zhje")), 110); // 100 at the rule's factor 1.1
    // The 10 uses appear twice: as a total on the member and as a line per service in jxc_hycs.
    EXPECT_EQ(m->integer(QStringLiteral("hy_cs")), 10);
    EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_jf")), 10); // deposit points: 100 at 10 a point
    EXPECT_EQ(db().number(QStringLiteral("select hc_cs from jxc_hycs where hy_sn = ? and g_sn = 'S1'"), {sn}), 10);
    const auto xf = db().one(QStringLiteral("select * from jxc_hyxf where hy_sn = ?"), {sn});
    ASSERT_TRUE(xf);
    EXPECT_EQ(xf->text(QStringLiteral("xf_note")), QStringLiteral("会员开户时充值"));
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_je")), 100);
    // The bonus is booked apart from the money paid: 110 credited less 100 paid is 10.
    EXPECT_DOUBLE_EQ(xf->num(QStringLiteral("xf_yhje")), 10);
    // The cash row is found through the gl_djh of the deposit row, so this also checks that the
    // two share one document number.
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ? and xj_dlx = '会员开户时充值'"),
                    {xf->text(QStringLiteral("gl_djh"))}),
        100);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '100002'")), 5);
    // The lines entered in the dialog must not stay in jxc_hycstmp once the member is saved.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hycstmp")), 0);
    // The picture is filed under the new hy_sn as a jpg, whatever the name and format of the
    // chosen file.
    EXPECT_TRUE(QFile::exists(homePath() + QStringLiteral("/picture/HY") + sn + QStringLiteral(".jpg")));
}

TEST_F(EnrolmentTest, ACancelledPaymentLeavesNothingBehind)
{
    {
        // The inner scope destroys the dialog before the tables are counted, so its closing work
        // is included in the result.
        TF_Hygl_Add dialog;
        whenShown<TF_Hygl_Add>([this](TF_Hygl_Add *d) {
            fillMember(d);
            whenShown<TF_Hygl_Sf>([](TF_Hygl_Sf *pay) { ui::pressKey(pay, Qt::Key_Escape); });
            ui::pressKey(d, Qt::Key_F5);
            // Cancelling the payment leads back to the open form, which is why a second Escape is
            // needed to end exec().
            EXPECT_TRUE(d->isVisible());
            ui::pressKey(d, Qt::Key_Escape);
        });
        dialog.exec();
    }
    EXPECT_TRUE(CallerFlag.isEmpty());
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxx where hy_bh = 'VIP9'")), 0);
    // These counts cover whole tables, so a test that seeds such rows in SetUp would break them.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hycs")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxf")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '会员开户时充值'")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hycstmp")), 0);
    // The referrer gets no reward either: the balance is still the seeded 0.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '100002'")), 0);
}

TEST_F(EnrolmentTest, RefusesATakenCardAndLevelsFollowTheOpeningPoints)
{
    // Card 0000 is not inserted by this fixture; it is expected to exist in the database already.
    enrolment::MemberInput in{.card = QStringLiteral("0000"),
                              .name = QStringLiteral("x"),
                              .ruleSn = QStringLiteral("100001"),
                              .levelSn = QStringLiteral("100002")};
    EXPECT_EQ(enrolment::refusal(db(), in), QStringLiteral("会员卡号不能重复！"));
    in.card = QStringLiteral("N1");
    // confirm stays empty, so it differs from "a".
    in.password = QStringLiteral("a");
    EXPECT_EQ(enrolment::refusal(db(), in), QStringLiteral("两次密码输入不一致！"));
    // The two calls bracket a level boundary: 0 points give 100001, while 5 already reach 100002.
    EXPECT_EQ(enrolment::levelForOpeningPoints(db(), 0), QStringLiteral("100001"));
    EXPECT_EQ(enrolment::levelForOpeningPoints(db(), 5), QStringLiteral("100002"));
}

TEST_F(EnrolmentTest, BatchIssueSkipsTakenCardsAndBooksEachDeposit)
{
    // HY005Vip lies inside the range issued below, so exactly one of the ten cards is taken.
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("100003")},
                                             {QStringLiteral("hy_bh"), QStringLiteral("HY005Vip")}});
    // Base 2 and count 10 give the numbers 2 to 11, set between prefix and suffix without padding:
    // HY002Vip up to HY0011Vip.
    const enrolment::BatchInput in{.prefix = QStringLiteral("HY00"),
                                   .suffix = QStringLiteral("Vip"),
                                   .base = QStringLiteral("2"),
                                   .count = QStringLiteral("10"),
                                   .levelSn = QStringLiteral("100002"),
                                   .ruleSn = QStringLiteral("100002"),
                                   .storedValue = 50,
                                   .points = QStringLiteral("3"),
                                   .joinDate = QDate(2026, 3, 1),
                                   .autoLevel = false};
    EXPECT_EQ(enrolment::batchCards(in).last(), QStringLiteral("HY0011Vip"));
    const auto r = enrolment::issueBatch(db(), in);
    // Ten wanted, nine added, one duplicate: a taken card is skipped and does not stop the rest of
    // the batch.
    EXPECT_EQ(r.message(),
              QStringLiteral("批量发卡添加会员：欲添加会员卡数量：10\r\n\r\n已成功添加会员卡数量：9\r\n\r\n"
                             "因卡号重复而不能添加的会员卡数量：1"));
    const auto m = db().one(QStringLiteral("select * from jxc_hyxx where hy_bh = 'HY002Vip'"));
    ASSERT_TRUE(m);
    // A batch has no names to enter, so the card number serves as the name, and the joining date
    // fills hy_sr.
    EXPECT_EQ(m->text(QStringLiteral("hy_name")), QStringLiteral("HY002Vip"));
    EXPECT_EQ(m->text(QStringLiteral("hy_sr")), QStringLiteral("2026-03-01"));
    EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zjf")), 3);
    EXPECT_DOUBLE_EQ(m->num(QStringLiteral("hy_zhje")), 50); // no deposit factor on a batch
    // One deposit row and one cash row for each of the nine cards added, none for the skipped one.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxf where xf_note = '会员开户时充值'")), 9);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where xj_dlx = '会员开户时充值'")), 9);
}

} // namespace

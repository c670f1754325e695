// Member management: the delete and clearing rules as data, and the window driven as an
// operator does, its dialogs replaced by stand-ins that record how they were opened.
#include "TestSupport.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frame/DateRange.h"
#include "members/MemberHistory.h"
#include "members/MemberManagement.h"
#include "members/MembersModules.h"
#include "members/TF_Hygl.h"
#include "members/TF_Hygl_Gjcx.h"
#include "frame/ListPrint.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Seeds three members beside the walk-in member 100001, which the base database already holds.
// They differ in level, status, points and balance so that each search or clearing rule picks a
// different set. 200003 is referred by 200001 and is the only one with status 0.
class MemberManagementTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        LoadSystemParams(db(), QDate::currentDate());
        db().insert(QStringLiteral("jxc_hyfl"), {{"hl_sn", "100003"}, {"hl_name", "金卡会员"}, {"hl_zk", 0.9}});
        db().insert(QStringLiteral("jxc_hyyh"), {{"hh_sn", "100002"}, {"hh_name", "九折"}});
        add("200001", "8001", "李雷", "100002", 1, 50, 100, "13800000001", "0755-1234");
        add("200002", "8002", "韩梅梅", "100003", 1, 5, 0, "13800000002", "");
        add("200003", "8003", "王芳", "100003", 0, 20, -3, "13900000003", "");
        // add() gives everyone rule 100001 and no referrer, so the rule and the referrer of 200003
        // are set afterwards.
        db().exec(QStringLiteral("update jxc_hyxx set hh_sn = '100002', hy_fsn = '200001' where hy_sn = '200003'"));
        // Gives the walk-in member points above zero, so that clearing them leaves a visible
        // change.
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 7, hy_zjf = 7, hy_zje = 9 where hy_sn = '100001'"));
    }
    void TearDown() override
    {
        // A test sets this global. Left in place, it would change what deleting a referred member
        // does in the next test.
        ReferralReward.clear();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // Inserts one member. The lifetime points hy_zjf are stored as points + 100, so they never
    // equal the current points hy_jf: 200001 has 50 and 150. A test can then tell which of the two
    // was changed.
    void add(const char *sn, const char *card, const char *name, const char *level, int status, double points,
             double balance, const char *mobile, const char *tele)
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", sn},          {"hy_bh", card},        {"hy_name", name},
                                                 {"hl_sn", level},       {"hh_sn", "100001"},    {"hy_status", status},
                                                 {"hy_jf", points},      {"hy_zjf", points + 100}, {"hy_zhje", balance},
                                                 {"hy_zje", 30},         {"hy_ye", 3},           {"hy_mobile", mobile},
                                                 {"hy_tele", tele},      {"hy_jm", QString()},   {"hy_sj", 1},
                                                 {"hy_qx", 0},           {"hy_cs", 0}});
    }
    // The column name is joined into the SQL because a placeholder can stand for a value but not
    // for a column. The callers pass literals only, and hy_sn is bound.
    double value(const char *sn, const char *column)
    {
        return db().number(QStringLiteral("select ") + QLatin1String(column)
                               + QStringLiteral(" from jxc_hyxx where hy_sn = ?"),
                           {QString::fromLatin1(sn)});
    }
};

TEST_F(MemberManagementTest, AMemberNamedByAnySaleIsNotDeleted)
{
    // An unaudited sale (0) must block the deletion just as an audited one (1) does. The table is
    // emptied on each pass, so exactly one sale exists and its state alone is under test.
    for (int state : {0, 1}) {
        db().exec(QStringLiteral("delete from jxc_lsxsd"));
        db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", "XS1"}, {"kh_sn", "200002"}, {"ls_status", state}});
        EXPECT_EQ(members::deleteRefusal(db(), QStringLiteral("200002")), QStringLiteral("该会员已发生过业务，不能删除！"));
    }
    // An empty text means that nothing stands in the way: no sale names 200001.
    EXPECT_EQ(members::deleteRefusal(db(), QStringLiteral("200001")), QString());
}

TEST_F(MemberManagementTest, DeletingAReferredMemberTakesTheAwardFromTheReferrersBalanceOnly)
{
    ReferralReward = QStringLiteral("10");
    db().insert(QStringLiteral("jxc_hyxf"), {{"hy_sn", "200003"}, {"xf_je", 5.0}});
    // The referrer 200001 starts with 50 current and 150 lifetime points. The award of 10 comes
    // off the first, leaving 40, and the lifetime total stays at 150. The top-up record of the
    // deleted member goes with it.
    members::deleteMember(db(), QStringLiteral("200003"));
    EXPECT_DOUBLE_EQ(value("200001", "hy_jf"), 40);
    EXPECT_DOUBLE_EQ(value("200001", "hy_zjf"), 150);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxx where hy_sn = '200003'")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hyxf where hy_sn = '200003'")), 0);
}

TEST_F(MemberManagementTest, ADeletedMembersCountedUsesGoWithItAndNoOtherMembersDo)
{
    // Both members hold uses of the same goods 00001, so a delete that went by goods instead of by
    // member would remove both rows and fail the second check.
    for (const char *sn : {"200003", "200001"})
        db().insert(QStringLiteral("jxc_hycs"), {{"hy_sn", sn}, {"g_sn", "00001"}, {"hc_cs", 10}, {"hc_sycs", 0}});
    members::deleteMember(db(), QStringLiteral("200003"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hycs where hy_sn = '200003'")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_hycs where hy_sn = '200001'")), 1);
}

// One search bar with the members it should reach. count is checked against both the preview and
// the clearing itself.
struct ClearCase {
    const char *name;
    members::SearchBar bar;
    int count;
    QStringList cleared; // hy_sn of the members whose points went to 0
};

class ClearingTest : public MemberManagementTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearingTest, ThePointsClearingChangesWhatItCounts)
{
    const ClearCase &c = GetParam();
    // The preview count has to be taken before the clearing, and the two must agree, because the
    // operator confirms on the strength of that number.
    EXPECT_EQ(members::clearingCount(db(), c.bar), c.count);
    EXPECT_EQ(members::clearPoints(db(), c.bar, QStringLiteral("所有状态"), QStringLiteral("所有等级")), c.count);
    QStringList cleared;
    // No member starts with zero in both columns: the lowest are 5 and 105 from add(), and 7 and 7
    // for the walk-in member. Whoever has two zeros now was therefore cleared by this call.
    for (const Row &r : db().query(QStringLiteral("select hy_sn, hl_sn from jxc_hyxx where hy_jf = 0 and hy_zjf = 0 "
                                                  "order by hy_sn"))) {
        cleared << r.text(0);
        // Clearing also puts the member back to level 100001, whatever level it had before.
        EXPECT_EQ(r.text(1), QStringLiteral("100001"));
    }
    EXPECT_EQ(cleared, c.cleared);
    EXPECT_DOUBLE_EQ(value("200001", "hy_zhje"), 100); // the stored value stays
    // The log note must name the same count. The closing % accepts whatever text follows it.
    EXPECT_TRUE(db().one(QStringLiteral("select id from jxc_log where log_note like ?"),
                         {QStringLiteral("清除当前") + QString::number(c.count) + QStringLiteral("个会员的积分%")}));
}

// The status in the bar is a choice, not the stored value: 2 finds 200003, whose hy_status is 0.
// An empty bar reaches four members because the walk-in member is included here, though the
// window's list leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Bars, ClearingTest,
    ::testing::Values(ClearCase{"EverythingWithTheWalkInMember", {}, 4, {"100001", "200001", "200002", "200003"}},
                      ClearCase{"UnusableOnly", {.status = 2}, 1, {"200003"}},
                      ClearCase{"ByLevel", {.levelSn = QStringLiteral("100003")}, 2, {"200002", "200003"}},
                      ClearCase{"ByKeyOnName", {.key = QStringLiteral("李")}, 1, {"200001"}}),
    [](const ::testing::TestParamInfo<ClearCase> &info) { return std::string(info.param.name); });

// A stand-in for every dialog the window opens: records its name, EditFlag and KeyFlag,
// answers CallerFlag as the test asks and closes.
struct Opened {
    QString name, editFlag, keyFlag;
};
QVector<Opened> opened;
QString answerCaller, answerEdit;

class StandIn : public QDialog {
public:
    StandIn(const QString &name, QWidget *parent) : QDialog(parent), m_name(name) {}

protected:
    // Records the flags before it overwrites them, so Opened holds what the window passed in. A
    // null answer leaves a flag alone, while an empty but non-null one would be written.
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        opened << Opened{m_name, EditFlag, KeyFlag};
        if (!answerCaller.isNull())
            CallerFlag = answerCaller;
        if (!answerEdit.isNull())
            EditFlag = answerEdit;
        // The zero timer moves the accept out of the show event, so the dialog closes once its
        // event loop runs, as it would by an operator's hand.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    QString m_name;
};

class HyglWindowTest : public MemberManagementTest {
protected:
    void SetUp() override
    {
        MemberManagementTest::SetUp();
        opened.clear();
        answerCaller = QString();
        answerEdit = QString();
        registerMembersWindows();
        for (const char *name : {"Hygl_Add", "Hygl_Modi", "Hygl_Import", "Hyxf_pl", "Hyksz", "Hyxf", "Hyxf_Jc", "Sms",
                                 "Hygl_Hk", "Hygl_Zz", "Hygl_Zz2", "Hygl_Pwd", "Hygl_Jf", "Hygl_Je", "Hygl_Mobile",
                                 "Spxxgl_Pic2"}) {
            const QString n = QString::fromLatin1(name);
            // n is captured by value because the registry keeps the function after this loop pass
            // has ended.
            WindowRegistry::registerWindow(n, [n](QWidget *parent) { return new StandIn(n, parent); });
        }
        window = std::make_unique<TF_Hygl>();
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        MemberManagementTest::TearDown();
    }
    // The card numbers in the order the grid shows them, so comparing the list checks sorting as
    // well as filtering.
    QStringList cards() const
    {
        QStringList out;
        for (const Row &r : window->cxGrid->visibleRows())
            out << r.text(QStringLiteral("hy_bh"));
        return out;
    }
    // Gives -1 when the card is not listed, so the callers ask only for cards they expect to see.
    int rowOf(const QString &card) const { return int(cards().indexOf(card)); }
    // Qt delivers a shortcut only in the active window, so the window is activated before F2 is
    // sent.
    void search()
    {
        QApplication::setActiveWindow(window.get());
        ui::pressKey(window->tkey, Qt::Key_F2);
    }
    std::unique_ptr<TF_Hygl> window;
};

TEST_F(HyglWindowTest, SearchesByKeyLevelAndStatusThenAnAdvancedQueryOnce)
{
    EXPECT_EQ(cards(), (QStringList{"8003", "8002", "8001"})); // newest first, no walk-in member
    // The first ten digits are shared by the mobiles of 8001 and 8002; 8003 begins with 139 and
    // drops out.
    ui::commitText(window->tkey, QStringLiteral("1380000000"));
    search();
    EXPECT_EQ(cards(), (QStringList{"8002", "8001"}));
    // The level is found by name, so its place in the box does not matter. The key is still set,
    // and both conditions together leave 8002.
    window->comDj->setCurrentIndex(window->comDj->findText(QStringLiteral("金卡会员")));
    search();
    EXPECT_EQ(cards(), QStringList{"8002"});
    window->tkey->clear();
    // With the key gone and the level still 金卡会员, 8002 and 8003 remain. Status entry 2 then picks
    // 8003, the one with hy_status 0.
    window->comZt->setCurrentIndex(2);
    search();
    EXPECT_EQ(cards(), QStringList{"8003"});
    window->comDj->setCurrentIndex(0);
    window->comZt->setCurrentIndex(0);

    // Rule "九折", points above 10 and "联系地址", which is looked for in the telephone.
    ui::onNextDialog([](QDialog *d) {
        // The cast proves that the real dialog opened. An ASSERT inside a lambda leaves the lambda
        // only, not the test.
        auto *q = qobject_cast<TF_Hygl_Gjcx *>(d);
        ASSERT_TRUE(q);
        q->chkAddress->setChecked(true);
        ui::typeText(q->taddress, QStringLiteral("0755"));
        q->chkJf->setChecked(true);
        q->opJf->setCurrentIndex(q->opJf->findText(QStringLiteral(">")));
        ui::typeText(q->tjf, QStringLiteral("10"));
        ui::clickButton(q, QStringLiteral("确定"));
    });
    ui::clickButton(window.get(), QStringLiteral("高级查询"));
    // 8001 has the telephone 0755-1234 and 50 points. 8003 has 20 points, also above 10, but no
    // telephone, so the address condition decides between them.
    EXPECT_EQ(cards(), QStringList{"8001"});
    // The advanced conditions hold for one query only. The next plain search, with the bar empty,
    // brings all three members back.
    search();
    EXPECT_EQ(cards(), (QStringList{"8003", "8002", "8001"}));
}

// One operation and the dialog it must open. Either button or menu is filled and the other is an
// empty string. With both flags false, EditFlag must be empty when the dialog opens.
struct OpenCase {
    const char *name;
    const char *button;  // toolbar button, or
    const char *menu;    // a right-click entry ("会员续费(W)/储值续费(X)")
    const char *dialog;
    bool editIsId;       // EditFlag: the row id (else hy_sn, else empty)
    bool editIsSn;
};

class HyglOpenTest : public HyglWindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(HyglOpenTest, TheOperationOpensItsRegisteredDialogWithTheMember)
{
    const OpenCase &c = GetParam();
    const int row = rowOf(QStringLiteral("8002"));
    ui::clickRow(window->cxGrid->view(), row);
    // The row is copied before the operation starts, so the comparison below does not depend on a
    // reload of the list or a change of the current row.
    const Row member = window->query()->current();
    // Looks at the first character: an empty button name means the case goes through the menu.
    if (*c.button) {
        ui::clickButton(window.get(), QString::fromUtf8(c.button));
    } else {
        const QStringList path = QString::fromUtf8(c.menu).split(QLatin1Char('/'));
        bool picked = false;
        if (path.size() == 1) {
            // A path without a slash is a top-level entry and is picked by a real right-click on
            // the row.
            picked = ui::pickRightClickEntry(window->cxGrid->view(), row, path.first());
        } else {
            // A submenu entry: the menu's own action, as the operator reaches it.
            for (QAction *a : window->popList->actions())
                if (a->menu() && a->text().remove(QLatin1Char('&')) == path.first())
                    for (QAction *s : a->menu()->actions())
                        if (s->text().remove(QLatin1Char('&')) == path.last()) {
                            s->trigger();
                            picked = true;
                        }
        }
        ASSERT_TRUE(picked);
    }
    ui::settle();
    // An ASSERT, since first() on an empty list is not allowed. It also catches an operation that
    // opens more than one dialog.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().name, QString::fromLatin1(c.dialog));
    // For 8002 the expected flag is its row id, its hy_sn 200002, or nothing, depending on the
    // case.
    const QString want = c.editIsId   ? member.text(QStringLiteral("id"))
                         : c.editIsSn ? member.text(QStringLiteral("hy_sn"))
                                      : QString();
    EXPECT_EQ(opened.first().editFlag, want);
    // The operation has to clear the global when it is done, or the next dialog opened would start
    // with this member's key.
    EXPECT_EQ(EditFlag, QString());
}

// Hygl_Modi and Hyxf appear twice, once from the toolbar and once from the menu. Both ways must
// hand over the same key: the row id for the first, hy_sn for the second.
INSTANTIATE_TEST_SUITE_P(
    Operations, HyglOpenTest,
    ::testing::Values(OpenCase{"Add", "增加会员", "", "Hygl_Add", false, false},
                      OpenCase{"Modify", "修改会员", "", "Hygl_Modi", true, false},
                      OpenCase{"Import", "导入会员", "", "Hygl_Import", false, false},
                      OpenCase{"BatchTopup", "批量续费", "", "Hyxf_pl", false, false},
                      OpenCase{"Settings", "会员设置", "", "Hyksz", false, false},
                      OpenCase{"Topup", "储值续费", "", "Hyxf", false, true},
                      OpenCase{"CountedTopup", "计次续费", "", "Hyxf_Jc", false, true},
                      OpenCase{"Password", "", "修改会员密码(V)", "Hygl_Pwd", true, false},
                      OpenCase{"ModifyFromMenu", "", "修改会员信息(Y)", "Hygl_Modi", true, false},
                      OpenCase{"Photo", "", "查看照片(D)", "Spxxgl_Pic2", false, false},
                      OpenCase{"Points", "", "调整会员积分(X)/调整当前会员积分(Y)", "Hygl_Jf", true, false},
                      OpenCase{"Spend", "", "调整累计消费(R)/调整当前会员消费金额(X)", "Hygl_Je", true, false},
                      OpenCase{"TopupFromMenu", "", "会员续费(W)/储值续费(X)", "Hyxf", false, true}),
    [](const ::testing::TestParamInfo<OpenCase> &info) { return std::string(info.param.name); });

TEST_F(HyglWindowTest, TheTopupKeepsTheSameMemberCurrent)
{
    ui::clickRow(window->cxGrid->view(), rowOf(QStringLiteral("8001")));
    answerCaller = QStringLiteral("ok");
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje = 150 where hy_sn = '200001'"));
    ui::clickButton(window.get(), QStringLiteral("储值续费"));
    EXPECT_EQ(window->query()->current().text(QStringLiteral("hy_bh")), QStringLiteral("8001"));
    EXPECT_DOUBLE_EQ(window->query()->current().num(QStringLiteral("hy_zhje")), 150);
}

TEST_F(HyglWindowTest, ATransferNeedsABalanceAboveZeroAndThePassword)
{
    for (const char *card : {"8002", "8003"}) { // 0 and -3 on the card
        // Messages are emptied for each card, so the list compared below holds only what this
        // attempt produced.
        clearMessages();
        ui::clickRow(window->cxGrid->view(), rowOf(QString::fromLatin1(card)));
        for (QAction *a : window->popQtsz->actions())
            if (a->text() == QStringLiteral("会员转账(&U)"))
                a->trigger();
        EXPECT_EQ(messages(), QStringList{QStringLiteral("卡内金额为0不能转账！")}) << card;
    }
    // A refused transfer must stop before the password dialog, not after it.
    EXPECT_TRUE(opened.isEmpty());
    // With a balance and the password confirmed, the transfer opens for the member.
    ui::clickRow(window->cxGrid->view(), rowOf(QStringLiteral("8001")));
    answerEdit = QStringLiteral("1");
    for (QAction *a : window->popQtsz->actions())
        if (a->text() == QStringLiteral("会员转账(&U)"))
            a->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).name, QStringLiteral("Hygl_Zz"));
    EXPECT_EQ(opened.at(1).name, QStringLiteral("Hygl_Zz2"));
}

TEST_F(HyglWindowTest, AClearingAsksWithTheCountOfTheSearchBarAsTyped)
{
    // The grid still shows every member while the bar already holds 韩. The question must count by
    // the bar, which matches 韩梅梅 alone, hence 1 in the text.
    ui::commitText(window->tkey, QStringLiteral("韩")); // typed, not searched
    answerQuestions(false);
    for (QAction *a : window->popList->actions())
        if (a->menu() && a->text() == QStringLiteral("调整会员积分(&X)"))
            for (QAction *s : a->menu()->actions())
                if (s->text() == QStringLiteral("清除所有会员积分(&Z)"))
                    s->trigger();
    EXPECT_TRUE(messages().contains(QStringLiteral("您确定要清除当前1会员的积分吗？")));
    // Answering no must leave her 5 points as they were. The same entry is then run again with
    // yes.
    EXPECT_DOUBLE_EQ(value("200002", "hy_jf"), 5);
    answerQuestions(true);
    for (QAction *a : window->popList->actions())
        if (a->menu() && a->text() == QStringLiteral("调整会员积分(&X)"))
            for (QAction *s : a->menu()->actions())
                if (s->text() == QStringLiteral("清除所有会员积分(&Z)"))
                    s->trigger();
    EXPECT_DOUBLE_EQ(value("200002", "hy_jf"), 0);
    // 李雷 does not match the typed key, so his 50 points survive although his row is in the grid.
    EXPECT_DOUBLE_EQ(value("200001", "hy_jf"), 50);
}

TEST_F(HyglWindowTest, DeleteAsksThenRemovesTheMember)
{
    ui::clickRow(window->cxGrid->view(), rowOf(QStringLiteral("8002")));
    ui::clickButton(window.get(), QStringLiteral("删除会员"));
    EXPECT_TRUE(messages().contains(QStringLiteral("您确定要删除该会员信息吗！")));
    EXPECT_EQ(cards(), (QStringList{"8003", "8001"}));
    ui::clickRow(window->cxGrid->view(), 0);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    window->grab().save(buildPath(QStringLiteral("screenshots/hygl-list.png")));
}

} // namespace

namespace {

// The consumption list joins sales and returns. Three documents go in and two rows come out,
// because XS2 is not audited.
TEST_F(MemberManagementTest, TheConsumptionListsAuditedSalesAndReturnsWithTheirOwnTenders)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // At 23:59:30 the sale falls in the last minute of the day, so an end of range that stopped at
    // 23:59:00 would miss it.
    db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", "XS1"}, {"kh_sn", "200001"}, {"ls_status", 1},
                                              {"ls_xsrq", today + " 23:59:30"}, {"ls_yfje", 50.0}, {"ls_sfje", 50.0},
                                              {"pos_xj", 20.0}, {"pos_yhk", 30.0}, {"pos_xfcs", 2}});
    db().insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", "XS2"}, {"kh_sn", "200001"}, {"ls_status", 0},
                                              {"ls_xsrq", today}, {"ls_yfje", 9.0}});
    // Only cash and stored value make up the refund: -5 and -3 give -8. The 4.0 in pos_yhk and
    // pos_djq is there to show that the list does not take those columns from a return.
    db().insert(QStringLiteral("jxc_xsthd"), {{"gl_djh", "XT1"}, {"kh_sn", "200001"}, {"th_status", 1},
                                              {"th_xsrq", today + " 10:00:00"}, {"th_yfje", -8.0}, {"th_sfje", -8.0},
                                              {"pos_xj", -5.0}, {"pos_czk", -3.0}, {"pos_yhk", 4.0}, {"pos_djq", 4.0}});
    // consumptionSql fills params while it builds the text, so the SQL has to be made before the
    // query is run and the two belong together.
    Params params;
    const QString sql = members::consumptionSql(rangeStartText(QDate::currentDate()), rangeEndText(QDate::currentDate()),
                                                QStringLiteral("李"), params);
    const Rows rows = db().query(sql, params);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).text(QStringLiteral("gl_djh")), QStringLiteral("XS1")); // the last minute of the day counts
    const Row &ret = rows.at(1);
    QStringList seen;
    for (const char *c : {"yfje", "sfje", "pos_xj", "pos_czk", "pos_yhk", "pos_djq", "pos_wxje", "pos_zfbje", "pos_zlje",
                          "pos_mlje", "pos_xfcs"})
        seen << ret.text(QLatin1String(c));
    // Columns with no figure for a return come back as 0, not as empty text.
    EXPECT_EQ(seen, (QStringList{"-8", "-8", "-5", "-3", "0", "0", "0", "0", "0", "0", "0"}));
}

// The sjje column is what went onto the card. A top-up counts its amount plus bonus, 100 + 10 =
// 110, a counted top-up stores no money and gives 0, and a transfer keeps its sign.
TEST_F(MemberManagementTest, TheJournalCountsWhatWasStoredOnTheCard)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const auto row = [&](const char *kind, double amount, double bonus) {
        db().insert(QStringLiteral("jxc_hyxf"), {{"hy_sn", "200001"}, {"xf_rq", today}, {"xf_zt", kind},
                                                 {"xf_je", amount}, {"xf_yhje", bonus}});
    };
    row("会员续费", 100, 10);
    row("计次卡续费", 50, 0);
    row("会员转帐", -30, 0);
    row("会员转帐", 30, 0);
    Params params;
    const QString sql = members::journalSql(QStringLiteral("2000-01-01"), QStringLiteral("9999-12-31"), QString(), params);
    QStringList stored;
    for (const Row &r : db().query(sql, params))
        stored << r.text(QStringLiteral("sjje"));
    // The four rows share one date, so the expected order, last inserted first, shows that the
    // journal does not sort by date alone.
    EXPECT_EQ(stored, (QStringList{"30", "-30", "0", "110"}));
}

// parents gives the place each member must get in the tree; an empty parent means a root.
struct TreeCase {
    const char *name;
    QVector<QPair<QString, QString>> members; // hy_sn, hy_fsn
    QHash<QString, QString> parents;
};

class ReferralTreeTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(ReferralTreeTest, EveryMemberHasAPlaceAndNoChainHangs)
{
    EXPECT_EQ(members::referralParents(GetParam().members), GetParam().parents);
}

// Each member on a loop becomes a root, not just one of them, while a member that merely leads
// into a loop keeps its referrer: in IntoALoop, 2 and 3 are roots and 1 stays under 2. A referrer
// that is not in the list, like 9, also makes a root.
INSTANTIATE_TEST_SUITE_P(
    Chains, ReferralTreeTest,
    ::testing::Values(TreeCase{"Plain", {{"1", ""}, {"2", "1"}, {"3", "2"}}, {{"1", ""}, {"2", "1"}, {"3", "2"}}},
                      TreeCase{"LoopOfTwo", {{"1", "2"}, {"2", "1"}, {"3", "1"}}, {{"1", ""}, {"2", ""}, {"3", "1"}}},
                      TreeCase{"SelfReferred", {{"1", "1"}}, {{"1", ""}}},
                      TreeCase{"IntoALoop", {{"1", "2"}, {"2", "3"}, {"3", "2"}}, {{"1", "2"}, {"2", ""}, {"3", ""}}},
                      TreeCase{"DeletedReferrer", {{"1", "9"}, {"2", "1"}}, {{"1", ""}, {"2", "1"}}}),
    [](const ::testing::TestParamInfo<TreeCase> &info) { return std::string(info.param.name); });

TEST_F(HyglWindowTest, TheTreeShowsLoopsAndOrphansAsRootsAndEnterWithoutAMatchShowsTheNode)
{
    // 8001 and 8002 refer each other; 8003's referrer 200001 stays; a member whose referrer was deleted.
    db().exec(QStringLiteral("update jxc_hyxx set hy_fsn = '200002' where hy_sn = '200001'"));
    // This closes the loop between the two. The changes are made before the tab is opened, so the
    // tree is checked with them in place.
    db().exec(QStringLiteral("update jxc_hyxx set hy_fsn = '200001' where hy_sn = '200002'"));
    add("200004", "8004", "孤儿", "100002", 1, 0, 0, "", "");
    db().exec(QStringLiteral("update jxc_hyxx set hy_fsn = '299999' where hy_sn = '200004'"));
    window->tabs->setCurrentIndex(3);
    ui::settle();
    QStringList roots;
    for (int i = 0; i < window->tree->topLevelItemCount(); ++i)
        roots << window->tree->topLevelItem(i)->text(0);
    // 王芳 is missing here because she hangs under 李雷. The roots come in the order of hy_sn,
    // beginning with the walk-in member.
    EXPECT_EQ(roots, (QStringList{"无卡客户", "李雷", "韩梅梅", "孤儿"}));
    EXPECT_TRUE(window->chkAll->isChecked());
    EXPECT_EQ(window->treeGrid->visibleRowCount(), 5); // every member, the walk-in member too

    window->tree->setCurrentItem(window->tree->topLevelItem(1)); // 李雷, who referred 王芳
    // No member matches zzz, so Enter falls back to the selected node and takes the tick off the
    // box for all members.
    ui::typeText(window->treeKey, QStringLiteral("zzz"));
    ui::pressKey(window->treeKey, Qt::Key_Return);
    EXPECT_FALSE(window->chkAll->isChecked());
    QStringList referred;
    for (const Row &r : window->treeGrid->visibleRows())
        referred << r.text(QStringLiteral("hy_bh"));
    // The grid goes by the stored referrer, not by the place in the tree: 8002 is a root there
    // because of the loop, yet is still listed as referred by 8001.
    EXPECT_EQ(referred, (QStringList{"8003", "8002"}));
    window->grab().save(buildPath(QStringLiteral("screenshots/hygl-tree.png")));
}

} // namespace

namespace {

TEST_F(HyglWindowTest, TheMemberListPrintsOnItsTemplate)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // QFile::copy does not overwrite, so this also requires that the test's home has no such
    // template yet.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/hyxx.json")),
                            AppHome::path(QStringLiteral("report/hyxx.json"))));
    report::Report rep;
    // The template is asked for by its .fr3 name, while the file put in place above is hyxx.json.
    ASSERT_TRUE(ListKit::prepareListReport(rep, *window->cxGrid, QStringLiteral("hyxx.fr3")));
    rep.setDataset(QStringLiteral("frxDBDataset4"), ListKit::datasetOfRows(window->cxGrid->visibleRows()));
    const QString pdf = buildPath(QStringLiteral("screenshots/hyxx.pdf"));
    ASSERT_TRUE(rep.exportPdf(pdf));
    // Needs pdftoppm on the search path. With -singlefile no page number is added to the name, so
    // the result is exactly hyxx.png, which the last check looks for.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                   QStringLiteral("-singlefile"), pdf,
                                                   buildPath(QStringLiteral("screenshots/hyxx"))});
    EXPECT_TRUE(QFile::exists(buildPath(QStringLiteral("screenshots/hyxx.png"))));
}

} // namespace

// Stands outside the unnamed namespace but can still use HyglWindowTest, since both are in the
// same translation unit.
TEST_F(HyglWindowTest, TheTopupJournalPrintsItsDateCountAndSums)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    QFile::copy(sourcePath(QStringLiteral("resources/report/hyglxf.json")),
                AppHome::path(QStringLiteral("report/hyglxf.json")));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Two top-ups, 100 with a bonus of 20 and 50 with none, so that the sums with and without the
    // bonus differ.
    for (const auto &[amount, bonus] : {std::pair{100.0, 20.0}, std::pair{50.0, 0.0}})
        db().insert(QStringLiteral("jxc_hyxf"), {{"hy_sn", "200001"},
                                                 {"xf_rq", today + QStringLiteral(" 10:00:00")},
                                                 {"xf_je", amount},
                                                 {"xf_yhje", bonus},
                                                 {"xf_zt", "储值卡续费"}});
    // The tab is found by its caption, so a change in the order of tabs does not matter. It stays
    // -1 if the caption is missing, and the ASSERT stops the test before that is used as an index.
    int tab = -1;
    for (int i = 0; i < window->tabs->count(); ++i)
        if (window->tabs->tabText(i) == QStringLiteral("会员续费情况"))
            tab = i;
    ASSERT_GE(tab, 0);
    window->tabs->setCurrentIndex(tab);
    ui::settle();
    QWidget *page = window->tabs->widget(tab);
    ui::clickButton(page, QStringLiteral("查询(F3)"));
    ASSERT_EQ(window->xfGrid->visibleRowCount(), 2);
    QStringList texts;
    // The texts are copied out while the preview is open, and then it is closed so that the click
    // on 打印 can return. For any other dialog texts stays empty, and the checks below fail instead
    // of hanging.
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        if (preview)
            texts = preview->document().texts();
        d->reject();
    });
    ui::clickButton(page, QStringLiteral("打印"));
    const QString printed = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(QStringLiteral("打印日期：") + today)) << printed.toStdString();
    // Each footer label with its figure beside it.
    const auto after = [&texts](const char *label) {
        // Relies on the printed texts coming in order, with the figure right after its label. A
        // label that is missing or last gives an empty text, which fails the comparison without
        // reading past the end.
        const qsizetype i = texts.indexOf(QString::fromUtf8(label));
        return i >= 0 && i + 1 < texts.size() ? texts.at(i + 1) : QString();
    };
    EXPECT_EQ(after("记录数："), QStringLiteral("2")) << printed.toStdString();
    // 100 + 50 = 150 is the money paid; the amount stored adds the bonus of 20 and comes to 170.
    EXPECT_EQ(after("续费金额："), QStringLiteral("150.00"));
    EXPECT_EQ(after("实际存入："), QStringLiteral("170.00"));
}

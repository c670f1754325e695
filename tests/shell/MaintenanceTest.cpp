// The data of the maintenance windows on a shop database with documents, stock and master
// data: what each clean-up empties and keeps, its rollback, the tips of the day, the notes
// pad, the branch identity and the log search.
#include "ShellFixture.h"

#include "database/Catalog.h"
#include "database/Schema.h"
#include "shell/Maintenance.h"
#include "shell/TF_Login.h"

#include <QDir>
#include <QFile>

using maintenance::Cleanup;

// Seeds master data, documents, stock, accounts and log with codes and values that differ from
// what a clean-up resets them to, so both a lost row and a missed reset show in the assertions.
class CleanupTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The account set name becomes the start of the backup's file name, which the backup test
        // expects as Storlane26_12_16_14_05_09.DAT.
        CurAccountSetName = QStringLiteral("Storlane");
        Database &d = db();
        // Supplier, customer and member take the code 100002 beside the seed row. That is why the
        // expected counts are 2 where partners are kept and 1 after DeleteAll.
        d.insert(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", "100002"}, {"ghs_name", "华润供货"}});
        d.insert(QStringLiteral("jxc_khxx"), {{"kh_sn", "100002"}, {"kh_name", "老客户"}});
        d.insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", "100002"}, {"hy_name", "张三"}});
        // Stock 12 and supplier 100002 are both values a clean-up has to overwrite: the goods row
        // must come back with stock 0 and supplier 100001.
        d.insert(QStringLiteral("jxc_goods"),
                 {{"g_sn", "10000001"}, {"g_name", "可乐"}, {"g_kc", 12}, {"ghs_sn", "100002"}});
        d.insert(QStringLiteral("jxc_kcsp"), {{"g_sn", "10000001"}, {"ck_sn", "100001"}, {"kc_sl", 12}});
        d.insert(QStringLiteral("jxc_lsxsd"), {{"gl_djh", "XS2612010001"}, {"ls_xsrq", "2026-12-01"}});
        d.insert(QStringLiteral("jxc_lsxssp"), {{"gl_djh", "XS2612010001"}, {"g_sn", "10000001"}, {"ls_sl", 2}});
        d.insert(QStringLiteral("jxc_jhd"), {{"j_sn", "CJ2612010001"}, {"j_jhrq", "2026-12-01"}});
        d.insert(QStringLiteral("jxc_goodslist"), {{"g_sn", "10000001"}, {"ck_sn", "100001"}, {"gl_flag", "cj"}});
        d.insert(QStringLiteral("jxc_ysyfk"), {{"k_type", "ghs"}, {"k_ghskh", "100002"}, {"k_yfje", 30}});
        d.exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values ('2026-12-01 10:00:00', "
                              "'admin', '登录系统')"));
        // The branch row is changed in all three columns, so finding code 100001 with an empty
        // date later proves a reset and not an untouched seed.
        d.exec(QStringLiteral("update jxc_fd set fd_sn = 'B01', fd_name = '东门店', fd_dcrq = '2026-11-30'"));
        // The role is added before the operator who refers to it. Together they make the second
        // role and second operator that only DeleteAll may remove.
        addRole(QStringLiteral("200001"), {QStringLiteral("cggl:1")});
        addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    }
    // The table name is joined into the SQL text and not bound, because a placeholder cannot stand
    // for a table. Pass literals only.
    int count(const char *table)
    {
        return int(db().number(QStringLiteral("select count(*) from ") + QLatin1String(table)));
    }
};

// What stays after each clean-up: a cell is the row count of the table afterwards.
struct CleanupCase {
    Cleanup kind;
    const char *name;
    // A negative goods value means "as many as before the run". The members value is compared only
    // as more than one or not, so 2 there stands for any larger count.
    int goods, suppliers, customers, members, operators, roles, stockRows, sales, ledger, accounts, log;
};

class CleanupKindTest : public CleanupTest, public ::testing::WithParamInterface<CleanupCase> {};

TEST_P(CleanupKindTest, EmptiesTheBusinessDataAndKeepsWhatTheChoiceSays)
{
    const CleanupCase &c = GetParam();
    // Read before the clean-up runs, since the cases with -1 compare the goods count afterwards
    // with this number.
    const int seededGoods = count("jxc_goods");
    maintenance::runCleanup(db(), c.kind);
    EXPECT_EQ(count("jxc_goods"), c.goods < 0 ? seededGoods : c.goods);
    EXPECT_EQ(count("jxc_ghsxx"), c.suppliers);
    EXPECT_EQ(count("jxc_khxx"), c.customers);
    // Both sides are reduced to a yes or no: an expected 2 asks for at least two member rows, an
    // expected 1 for at most one.
    EXPECT_EQ(count("jxc_hyxx") > 1, c.members > 1);
    EXPECT_EQ(count("jxc_admin"), c.operators);
    EXPECT_EQ(count("jxc_role"), c.roles);
    // Only the stock row of the fixture's own goods is counted, so balances of other goods do not
    // matter. KeepPartners expects this row to exist, the other two choices do not.
    EXPECT_EQ(int(db().number(QStringLiteral("select count(*) from jxc_kcsp where g_sn = '10000001'"))), c.stockRows);
    // Counts cannot be negative, so an expected sum of 0 proves that each of the three document
    // tables is empty.
    EXPECT_EQ(count("jxc_lsxsd") + count("jxc_lsxssp") + count("jxc_jhd"), c.sales);
    EXPECT_EQ(count("jxc_goodslist"), c.ledger);
    EXPECT_EQ(count("jxc_ysyfk"), c.accounts);
    EXPECT_EQ(count("jxc_log"), c.log);
    // The branch is back at its seed row.
    EXPECT_EQ(db().text(QStringLiteral("select fd_sn || '|' || fd_dcrq from jxc_fd")), QStringLiteral("100001|"));
    // DeleteAll is left out because the fixture's goods row is not expected to survive it. For the
    // other choices the row must stay, with its stock and supplier reset.
    if (c.kind != Cleanup::DeleteAll) {
        const auto goods = db().one(QStringLiteral("select g_kc, ghs_sn from jxc_goods where g_sn = '10000001'"));
        ASSERT_TRUE(goods.has_value());
        EXPECT_EQ(goods->num(QStringLiteral("g_kc")), 0);
        EXPECT_EQ(goods->text(QStringLiteral("ghs_sn")), QStringLiteral("100001"));
    }
}

// The last argument names each case after its name field. GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Choices, CleanupKindTest,
    ::testing::Values(CleanupCase{Cleanup::KeepMasterData, "keepBasics", -1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0},
                      CleanupCase{Cleanup::KeepPartners, "keepPartners", -1, 2, 2, 2, 2, 2, 1, 0, 0, 0, 0},
                      CleanupCase{Cleanup::DeleteAll, "deleteAll", 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CleanupCase> &i) { return std::string(i.param.name); });

TEST_F(CleanupTest, DeleteAllLeavesOnlyAdminWhoSignsInWithAnEmptyPasswordAndNoUpgradeStep)
{
    maintenance::runCleanup(db(), Cleanup::DeleteAll);
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(a_name) from jxc_admin")), QStringLiteral("admin"));
    // Kept to compare after the sign-in: if signing in ran an upgrade step on the emptied
    // database, this value would change.
    const QString mark = db().text(QStringLiteral("select cs_employdate from jxc_xtcs"));
    EXPECT_FALSE(mark.isEmpty());
    // The session globals are cleared first, so that LoginOk and CurAdminName below can only come
    // from this sign-in.
    ClearSessionGlobals();
    TF_Login w;
    w.show();
    w.comAdmin->setCurrentIndex(w.comAdmin->findText(QStringLiteral("admin")));
    w.tpwd->clear();
    w.btnOKClick();
    EXPECT_EQ(LoginOk, QStringLiteral("1"));
    EXPECT_EQ(CurAdminName, QStringLiteral("admin"));
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), mark);
}

TEST_F(CleanupTest, AnErrorHalfWayLeavesEveryTableAsItWas)
{
    // The stock balances are remade last; an index of their name on another table makes
    // that step fail after every other table was remade.
    db().execScript(QStringLiteral("drop index if exists idx_kcsp_goods; "
                                   "create index idx_kcsp_goods on jxc_goods (g_name)"));
    // Taken after the index was moved, so the comparison covers only what the failed run itself
    // did.
    const QString before = census(db());
    EXPECT_THROW(maintenance::runCleanup(db(), Cleanup::KeepMasterData), DatabaseError);
    EXPECT_EQ(census(db()), before);
    // The stock is read directly as well: a half-finished run that was kept would show 0 here and
    // not the fixture's 12.
    EXPECT_EQ(db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = '10000001'")), 12);
}

TEST_F(CleanupTest, BackupGoesIntoTheFolderAndAFolderThatCannotBeWrittenGivesNoFile)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the backup of a server database is the server's own dump, not a file copy";
    const QDateTime moment(QDate(2026, 12, 16), QTime(14, 5, 9));
    const QString file = maintenance::backupBeforeCleanup(db(), homePath(), moment);
    EXPECT_EQ(file, homePath() + QStringLiteral("/Storlane26_12_16_14_05_09.DAT"));
    EXPECT_TRUE(QFile::exists(file));
    // A file where the folder should be.
    QFile blocker(homePath() + QStringLiteral("/notafolder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Both failures are reported by an empty name and not by an exception. The second call also
    // shows that a missing folder is not created.
    EXPECT_TRUE(maintenance::backupBeforeCleanup(db(), blocker.fileName(), moment).isEmpty());
    EXPECT_TRUE(maintenance::backupBeforeCleanup(db(), homePath() + QStringLiteral("/missing"), moment).isEmpty());
}

// ---- Tips of the day ----

class TipTest : public ShellTest {
protected:
    // Counts from 1 in id order, so tipId(1) uses offset 0. Tests name tips by position and do not
    // depend on the stored ids.
    qint64 tipId(int n)
    {
        return db().number(QStringLiteral("select id from jxc_mryt order by id limit 1 offset ?"), {n - 1});
    }
    const QDate today{2026, 12, 16};
};

TEST_F(TipTest, OpeningTheSameDayRotatesSecondThirdSecond)
{
    QList<qint64> shown;
    // Each call starts from the state the previous one stored, so the order of the results is what
    // is tested: with the same date the third opening returns to the second tip.
    for (int i = 0; i < 3; ++i)
        shown << maintenance::openingTip(db(), today)->id;
    EXPECT_EQ(shown, (QList<qint64>{tipId(2), tipId(3), tipId(2)}));
    // The states are joined without a separator and the ones counted, which proves that exactly
    // one tip is marked as current.
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(mr_state, '') from jxc_mryt")).count(QLatin1Char('1')), 1);
    EXPECT_EQ(db().text(QStringLiteral("select mr_rq from jxc_mryt where id = ?"), {tipId(2)}),
              QStringLiteral("2026-12-16"));
}

TEST_F(TipTest, NextAndPreviousGoRoundTheEnds)
{
    const int n = int(db().number(QStringLiteral("select count(*) from jxc_mryt")));
    // The wrap-around checks use the last tip as tipId(n), so a changed number of seed tips stops
    // the test here.
    ASSERT_EQ(n, 16);
    EXPECT_EQ(maintenance::nextTip(db(), tipId(n), today)->id, tipId(1));
    EXPECT_EQ(maintenance::previousTip(db(), tipId(1), today)->id, tipId(n));
    EXPECT_EQ(maintenance::nextTip(db(), tipId(4), today)->id, tipId(5));
    EXPECT_EQ(maintenance::previousTip(db(), tipId(4), today)->id, tipId(3));
    // The last call above went back from tip 4 to tip 3, so the mark must have moved there:
    // stepping stores the current tip too.
    EXPECT_EQ(db().text(QStringLiteral("select mr_state from jxc_mryt where id = ?"), {tipId(3)}), QStringLiteral("1"));
}

// ---- Notes pad ----

TEST(NoteSearchTest, LooksFromTheSecondCharacterIgnoringCase)
{
    // The match at position 0 is skipped, so the result is the second word at index 4. The next
    // line has its only match at the start and gives -1.
    EXPECT_EQ(maintenance::findInNote(QStringLiteral("Abc abc"), QStringLiteral("ABC")), 4);
    EXPECT_EQ(maintenance::findInNote(QStringLiteral("进货单 明天"), QStringLiteral("进货")), -1);
    // Blanks around the search text are dropped before the search, and a text of blanks alone
    // finds nothing.
    EXPECT_EQ(maintenance::findInNote(QStringLiteral("x进货"), QStringLiteral(" 进货 ")), 1);
    EXPECT_EQ(maintenance::findInNote(QStringLiteral("abc"), QStringLiteral("  ")), -1);
}

TEST_F(CleanupTest, NoteIsStoredInOneRow)
{
    EXPECT_TRUE(maintenance::loadNote(db()).isEmpty());
    // The second save has to replace the first: one row remains and it holds the later text.
    maintenance::saveNote(db(), QStringLiteral("<b>一</b>"));
    maintenance::saveNote(db(), QStringLiteral("<b>二</b>"));
    EXPECT_EQ(count("jxc_bqjl"), 1);
    EXPECT_EQ(maintenance::loadNote(db()), QStringLiteral("<b>二</b>"));
}

// ---- Branch identity ----

TEST_F(CleanupTest, BranchIsWrittenIntoEveryRowOrAddedBehindAnEmptyCode)
{
    // saveBranch returns the message to show, and an empty string means it was saved. A code of
    // blanks counts as empty.
    EXPECT_EQ(maintenance::saveBranch(db(), QStringLiteral("  "), QStringLiteral("x")),
              QStringLiteral("分店编号不能为空，请重新输入！"));
    EXPECT_EQ(maintenance::saveBranch(db(), QStringLiteral("B02"), QStringLiteral(" ")),
              QStringLiteral("分店名称不能为空，请重新输入！"));
    // A second row is needed to show that saving writes the trimmed code and the name into every
    // row.
    db().exec(QStringLiteral("insert into jxc_fd (fd_sn, fd_name, fd_dcrq) values ('B09', '旧店', '')"));
    EXPECT_EQ(maintenance::saveBranch(db(), QStringLiteral(" B02 "), QStringLiteral("西门店")), QString());
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(fd_sn || fd_name, ';') from jxc_fd")),
              QStringLiteral("B02西门店;B02西门店"));
    // With empty codes the two rows stay as they are and a third is added. The first row therefore
    // still has an empty code.
    db().exec(QStringLiteral("update jxc_fd set fd_sn = ''"));
    EXPECT_EQ(maintenance::saveBranch(db(), QStringLiteral("B03"), QStringLiteral("南门店")), QString());
    EXPECT_EQ(count("jxc_fd"), 3);
    EXPECT_EQ(maintenance::firstBranch(db())->sn, QString()); // the export reads the first row
}

// ---- Log search ----

TEST_F(CleanupTest, LogSearchTakesTheWholeLastDayAndMatchesNoteOrOperator)
{
    // Removes the fixture's log row, so the four rows below are the whole log and clearLog must
    // report 4.
    db().exec(QStringLiteral("delete from jxc_log"));
    // The times sit at the edges of 1 to 15 December: 23:59:30 on the last day counts, one second
    // past midnight on the 16th and the evening of 30 November do not.
    for (const char *row : {"2026-12-01 08:00:00|admin|登录系统", "2026-12-15 23:59:30|clerk|审核单据 CJ01",
                            "2026-12-16 00:00:01|clerk|退出系统", "2026-11-30 23:00:00|admin|保存单据"}) {
        const QStringList f = QString::fromUtf8(row).split(QLatin1Char('|'));
        db().exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
                  {f[0], f[1], f[2]});
    }
    const auto notes = [this](const QString &key) {
        Params p;
        // logSearchSql fills p with the values for its placeholders, so it has to run before the
        // query that uses both.
        const QString sql = maintenance::logSearchSql(QDate(2026, 12, 1), QDate(2026, 12, 15), key, p);
        QStringList out;
        for (const Row &r : db().query(sql, p))
            out << r.text(QStringLiteral("log_note"));
        return out;
    };
    // An empty key keeps the whole period, newest row first. The two keys after it match an
    // operator name and a note, ignoring case.
    EXPECT_EQ(notes(QString()), (QStringList{QStringLiteral("审核单据 CJ01"), QStringLiteral("登录系统")}));
    EXPECT_EQ(notes(QStringLiteral("CLERK")), (QStringList{QStringLiteral("审核单据 CJ01")}));
    EXPECT_EQ(notes(QStringLiteral("cj")), (QStringList{QStringLiteral("审核单据 CJ01")}));
    // An underscore matches any single character in LIKE. No result here proves that the key is
    // searched literally.
    EXPECT_TRUE(notes(QStringLiteral("_")).isEmpty());
    EXPECT_EQ(maintenance::clearLog(db()), 4);
}

// The schema upgrade: its mark, its steps on databases that lack what they add, and
// a step that fails.
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/EditionParams.h"
#include "database/GoodsSearchIndex.h"
#include "database/Schema.h"
#include "database/StoredSchema.h"
#include "database/UpgradeSteps.h"
#include "common/Pinyin.h"

#include "RunPartPlan.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

#include <thread>

namespace {

// The name and the initials function that the steps work with. The name ends up as a_name in the
// opening stock rows one step writes, and the function gives a region its initials: ' 华东区 ' comes
// out as HDQ, without the blanks around it.
const upgrade::Context kContext{QStringLiteral("王五"), [](const QString &t) { return GetPYCodeAnsi(t); }};

// Gives each case books of its own holding every table, already at the last mark. A case then
// makes them older by hand (drops a column, index or table), sets the mark back and runs the pass.
// The same cases run on either engine, so those that depend on one engine's layout ask onServer()
// first.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitEditionParams();
        // A failed ASSERT in SetUp keeps the case's body from running, so no body meets a null
        // m_db.
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.path() + QStringLiteral("/jxc.mdb");
        // On a server a database of the test's own, as storlane-initdb makes one.
        if (ServerSettings::fromTestEnvironment()) {
            // m_path names no file from here on, so whatever opens m_path, reopen() included,
            // belongs to the embedded engine alone.
            m_db = Database::openMemory();
            CreateAllTables(*m_db);
            return;
        }
        // A file holding every table, made once and copied for each case: making the tables
        // took longer than most steps under test.
        ASSERT_TRUE(QFile::copy(madeBooks(), m_path));
        // Opened without the second argument that madeBooks() passes, since the copied file
        // already exists.
        m_db = Database::open(m_path);
    }

    // Both statics are set up on the first call and last until the process ends. dir stands before
    // path because the initialiser of path writes into that directory. The made file is a master
    // copy: a case that opened it directly would leave its changes to the cases after it.
    static QString madeBooks()
    {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString made = dir.path() + QStringLiteral("/made.mdb");
            // The connection is a temporary that goes at the end of this statement, before the
            // path is handed out, so the file is copied with nobody writing to it.
            CreateAllTables(*Database::open(made, true)); // closed at once: the file holds it all
            return made;
        }();
        return path;
    }

    Database &db() { return *m_db; }
    bool onServer() { return db().engine() == DatabaseEngine::Postgres; }
    // Another program on the same books.
    std::unique_ptr<Database> openAgain()
    {
        // Both branches must reach the very database the case is working on. On a server the
        // environment's settings may name another one, so dbname is taken from the open
        // connection. Dereferencing the settings is allowed there because a server connection
        // exists only when SetUp found them.
        if (!onServer())
            return Database::open(m_path);
        ServerSettings same = *ServerSettings::fromTestEnvironment();
        same.dbname = db().path();
        return Database::openServer(same);
    }
    void reopen()
    {
        // The old connection is closed first. A plain assignment would open the new one while the
        // old still held the file, since the right side is evaluated before m_db lets go of its
        // pointer.
        m_db.reset();
        m_db = Database::open(m_path);
    }
    // The upgrade's mark lives in the settings table, in cs_employdate. It holds the date text of
    // the last step done, and a step is due when its gate lies after it. An empty mark makes the
    // whole list due.
    QString mark() { return db().text(QStringLiteral("select cs_employdate from jxc_xtcs")); }
    void setMark(const char *m)
    {
        db().exec(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {QString::fromLatin1(m)});
    }
    bool hasColumn(const char *table, const char *column)
    {
        return db().columns(QString::fromLatin1(table)).contains(QString::fromLatin1(column));
    }

    // Every catalogue column as the engine reports it, whatever order the columns came in.
    std::string columnsOf()
    {
        // Each line reads table.column, type, 1 or 0 for not null, then the default. A column that
        // was dropped and added again comes last in its table, so the lines are sorted before they
        // are compared. A changed type, null rule or default still shows as a difference.
        QStringList list;
        for (const QString &t : schema::tableNames())
            for (const stored::Column &c : stored::columns(db(), t))
                list << t + QLatin1Char('.') + c.name + QLatin1Char(' ') + c.type + QLatin1Char(' ')
                            + QString::number(int(c.notNull)) + QLatin1Char(' ') + c.defaultValue;
        list.sort();
        return list.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir m_dir;
    QString m_path;
    // Declared last so that it is destroyed first: the connection closes before m_dir removes the
    // directory with the file in it.
    std::unique_ptr<Database> m_db;
};

// Finds a real step by its gate so that a case can run it alone. Where two steps share a gate the
// first in the list is returned; stepMarked() further down tells such steps apart. An unknown gate
// throws, which fails the case instead of letting it pass with no step run.
const upgrade::Step &stepAt(const char *gate)
{
    for (const upgrade::Step &s : upgrade::steps())
        if (qstrcmp(s.gate, gate) == 0)
            return s;
    throw std::invalid_argument(gate);
}

} // namespace

TEST_F(UpgradeTest, NewDatabaseCarriesTheLastStepsMarkAndAPassChangesNothing)
{
    // Adding a step to the list means changing this count, and the mark below when the new step
    // comes last.
    ASSERT_EQ(upgrade::steps().size(), 121u);
    EXPECT_EQ(upgrade::currentMark(), QStringLiteral("2027-02-28"));
    // New books are written with the last mark at once, so nothing is due in them. The dumps
    // before and after the pass check that this holds for rows and schema alike.
    EXPECT_EQ(mark(), upgrade::currentMark());
    const QStringList rows = dumpRows(db());
    const QStringList schemaBefore = dumpSchema(db());
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(dumpRows(db()), rows);
    EXPECT_EQ(dumpSchema(db()), schemaBefore);
    // SQLite gives an autoincrement table its line in sqlite_sequence at the first insert. No
    // value here means that no counter was started for jxc_tempspxf, which a comparison of rows
    // would miss if a row had been put in and deleted again.
    if (!onServer())
        EXPECT_EQ(db().text(QStringLiteral("select seq from sqlite_sequence where name = 'jxc_tempspxf'")), QString());
}

TEST_F(UpgradeTest, EveryStepRunsFromAnEmptyMarkAndTheSchemaStaysTheCatalogues)
{
    const std::string columns = columnsOf();
    // With everything already in place, the steps have to cope with columns and tables that exist.
    // One that added a column blindly would fail here, and one that declared it differently from
    // the catalogue would change columnsOf().
    setMark("");
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_EQ(columnsOf(), columns);
    EXPECT_TRUE(db().tableExists(QStringLiteral("jxc_rklist")));
    // The three kinds of fee are there once each. A step that inserted them again without looking
    // would bring the count to 4 or more.
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_fylx where fy_lx in ('运费', '包装费', '应付工资')")),
              QStringLiteral("3"));
}

// A server database made before the re-run indexes left out the running values a re-run
// rewrites, and before its split tables left room on their pages, is given both; its rows stay.
TEST_F(UpgradeTest, AServersRerunIndexesComeToHoldWhatAReRunOnlyReads)
{
    if (!onServer())
        GTEST_SKIP() << "the embedded file keeps its run part in its own table";
    // One row in a split table, so that the comparison of rows after the pass has something of the
    // case's own to lose.
    db().exec(
        QStringLiteral("insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje) values ('现金', '2027-01-05', 5, 5)"));
    const QStringList schemaNow = dumpSchema(db());
    const QStringList rows = dumpRows(db());
    // Puts the older layout back on the split tables, the ones that have a re-run index: the index
    // holds all running values again, and the table loses its page setting.
    for (const schema::TableDef &t : schema::allTables()) {
        if (!t.split)
            continue;
        // A column that is both key and running value stays in the key part of the index and is
        // left out of the include list.
        QStringList running;
        for (const QString &c : t.split->running)
            if (!t.split->key.contains(c))
                running << c;
        db().exec(QStringLiteral("drop index %1_rerun").arg(t.name));
        db().exec(QStringLiteral("create index %1_rerun on %1 (%2) include (%3)")
                      .arg(t.name, t.split->key.join(QStringLiteral(", ")), running.join(QStringLiteral(", "))));
        // Without the setting Postgres goes back to its default of 100, which fills pages
        // completely on insert.
        db().exec(QStringLiteral("alter table %1 reset (fillfactor)").arg(t.name));
    }
    // Makes sure that dumpSchema() sees what was just undone. Without this the equality after the
    // pass could hold even if no step had done anything.
    ASSERT_NE(dumpSchema(db()), schemaNow);
    setMark("2027-02-01");
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_EQ(dumpSchema(db()), schemaNow);
    EXPECT_EQ(dumpRows(db()), rows);
    // Reads the storage option from pg_class itself. At 90, a tenth of a page is kept free by
    // inserts, so a rewritten row can often stay on its page. The names are ordered, which makes
    // the joined text predictable.
    EXPECT_EQ(db().text(QStringLiteral("select string_agg(c.relname || ' ' || array_to_string(c.reloptions, ','), '; ' "
                                       "order by c.relname) from pg_class c where c.relname in ('jxc_goodslist', "
                                       "'jxc_ysyfk', 'jxc_fpdjb', 'jxc_xjyh')")),
              QStringLiteral("jxc_fpdjb fillfactor=90; jxc_goodslist fillfactor=90; jxc_xjyh fillfactor=90; jxc_ysyfk "
                             "fillfactor=90"));
}

// A server database made before the goods search had its trigram indexes there is given them,
// filled from the goods it holds; a file, which has its own search tables, is left as it is.
TEST_F(UpgradeTest, TheGoodsSearchIndexesComeToAServerWithTheGoodsInThem)
{
    // The row goes in before the indexes are dropped, so on a server the step has to build them
    // over goods that are already there, not over an empty table.
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G9")},
                                              {QStringLiteral("g_name"), QStringLiteral("纯棉毛巾")},
                                              {QStringLiteral("g_sccs"), QStringLiteral("华纺织造厂")}});
    if (onServer()) {
        db().exec(QStringLiteral("drop index goods_search_trgm"));
        db().exec(QStringLiteral("drop index goods_detail_trgm"));
        // ready() must notice that the indexes are gone; otherwise the check for it after the pass
        // would say nothing.
        ASSERT_FALSE(GoodsSearchIndex::ready(db()));
    }
    const QStringList schemaBefore = dumpSchema(db());
    const QStringList rows = dumpRows(db());
    setMark("2027-02-07");
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_TRUE(GoodsSearchIndex::ready(db()));
    EXPECT_EQ(dumpRows(db()), rows);
    // On a file nothing was removed, so the same step must leave the schema exactly as it was. The
    // rest of the case is about the server.
    if (!onServer()) {
        EXPECT_EQ(dumpSchema(db()), schemaBefore);
        return;
    }
    EXPECT_NE(dumpSchema(db()), schemaBefore);
    // With a single row in the table the planner would read it straight through and never touch
    // the new index. Turning sequential scans off steers it to the index, so an index left empty
    // or built wrongly would show in the result.
    db().exec(QStringLiteral("set enable_seqscan = off"));
    // The word is three characters from the middle of the maker's name, the shortest text that
    // makes a whole trigram. The alias g passed here has to be the one the query gives jxc_goods,
    // because the returned condition names its columns through it.
    const GoodsSearchIndex::Narrowing n =
        GoodsSearchIndex::detailNarrowing(db(), QStringLiteral("纺织造"), QStringLiteral("g"));
    const Rows found = db().query(QStringLiteral("select g_sn from jxc_goods g where ") + n.sql, n.params);
    // The setting belongs to the session, so it is put back before anything else is asked on this
    // connection.
    db().exec(QStringLiteral("reset enable_seqscan"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].text(0), QStringLiteral("G9"));
}

// A server database made before it knew the byte order by the embedded engine's name is given
// it, and a statement grouping on stored bytes then reads alike on either; its rows stay.
TEST_F(UpgradeTest, AServerComesToKnowTheByteOrderByTheFilesName)
{
    // Counts 'a' and 'A' as distinct values. Compared by bytes they are 2; an order that ignored
    // case would give 1. SQLite has this collation built in, while Postgres needs one of exactly
    // that quoted name in the database.
    const QString twoCases =
        QStringLiteral("select count(distinct v collate \"binary\") from (select 'a' v union all select 'A') t");
    if (onServer()) {
        db().exec(QStringLiteral("drop collation \"binary\""));
        // Shows that the server really lacks the name now, so that the 2 after the pass is owed to
        // the step.
        EXPECT_THROW(db().text(twoCases), DatabaseError);
    }
    const QStringList rows = dumpRows(db());
    setMark("2027-02-19");
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_EQ(db().text(twoCases), QStringLiteral("2"));
    EXPECT_EQ(dumpRows(db()), rows);
}

// Books whose ledger date index was made before it held the document number are given the
// catalogue's index on either engine, with the ledger's rows found by it as before.
TEST_F(UpgradeTest, TheLedgersDateIndexComesToHoldTheDocumentNumber)
{
    // The name jxc_goodslist takes inserts on both engines, though it is a table on a server and a
    // view over two parts in a file.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                  {QStringLiteral("gl_flag"), QStringLiteral("xs")},
                                                  {QStringLiteral("gl_djh"), QStringLiteral("XS1")},
                                                  {QStringLiteral("gl_kdrq"), QStringLiteral("2027-02-03 10:00:00")},
                                                  {QStringLiteral("gl_sl"), 2}});
    const QStringList schemaNow = dumpSchema(db());
    const QStringList rows = dumpRows(db());
    db().exec(QStringLiteral("drop index idx_goodslist_date"));
    // The older index, without gl_djh. It keeps the catalogue's name, so a step that looked for
    // the name alone would find nothing to do. In a file it has to stand on the run part, since a
    // view cannot carry an index.
    db().exec(QStringLiteral("create index idx_goodslist_date on %1 (gl_kdrq, id, gl_flag, gl_sl, gl_je, gl_dj)")
                  .arg(onServer() ? QStringLiteral("jxc_goodslist") : QStringLiteral("jxc_goodslist_run")));
    ASSERT_NE(dumpSchema(db()), schemaNow);
    setMark("2027-02-20");
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_EQ(dumpSchema(db()), schemaNow);
    EXPECT_EQ(dumpRows(db()), rows);
    // Asks for the document number by date and kind, the columns the index is made for, and must
    // find the row that was written before the index was changed.
    EXPECT_EQ(db().text(QStringLiteral("select gl_djh from jxc_goodslist where gl_kdrq >= '2027-02-01' and gl_kdrq "
                                       "<= '2027-02-28' and gl_flag in ('xs', 'xt')")),
              QStringLiteral("XS1"));
}

TEST_F(UpgradeTest, OnlyStepsAfterTheMarkRunAndTheMarkEndsAtTheLast)
{
    // Step 50 (gate 2019-04-01) ran before step 51 (gate 2019-03-02) failed: 51 is not due again.
    setMark("2019-04-01");
    // Two changes with opposite outcomes: the column belongs to a step whose gate lies after the
    // mark and comes back, while the emptied table belongs to one whose gate lies before it and
    // stays empty. The list is not in order of gates, so what counts is the gate and not the place
    // in the list.
    db().exec(QStringLiteral("alter table jxc_goods drop column g_zhxs")); // step 2019-05-30 puts it back
    db().exec(QStringLiteral("delete from jxc_gnb"));                      // step 2019-03-02 would refill it
    upgrade::UpgradeDatabase(db(), kContext);
    // A server database was made after those steps: they are never run on it.
    EXPECT_EQ(hasColumn("jxc_goods", "g_zhxs"), !onServer());
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from jxc_gnb")), QStringLiteral("0"));
    EXPECT_EQ(mark(), upgrade::currentMark());

    // A mark later than every step runs nothing.
    setMark("2099-01-01");
    // A column is missing again, but nothing is due. It must stay missing, and the mark must stay
    // where it is and not be drawn back to the last step's.
    db().exec(QStringLiteral("alter table jxc_goods drop column g_hyrdz"));
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_FALSE(hasColumn("jxc_goods", "g_hyrdz"));
    EXPECT_EQ(mark(), QStringLiteral("2099-01-01"));
}

// One step and the proof of its work: setup makes the books older, want lists queries with the
// text each must give. The label becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct StepCase {
    const char *label;
    const char *gate;
    const char *setup; // rows of the case, then the removal of what the step adds
    std::vector<std::pair<const char *, const char *>> want;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StepCase &c, std::ostream *os) { *os << c.label; }

// Takes the parameter interface alone. TestWithParam would bring in ::testing::Test a second time
// beside the one UpgradeTest already has, and its members would become ambiguous.
class UpgradeStepTest : public UpgradeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UpgradeStepTest, PutsBackWhatWasRemoved)
{
    const StepCase &c = GetParam();
    // Taken before the setup removes anything, this is the state the step has to restore.
    const std::string columns = columnsOf();
    // The setup puts its rows in first and removes afterwards, so the step meets rows that have
    // never had the column and must fill it for them.
    db().execScript(QString::fromUtf8(c.setup));
    setMark("");
    // The list holds this one step, so whatever comes back is its work and no neighbour's. The
    // mark then ends at its gate and not at the catalogue's last.
    upgrade::UpgradeDatabase(db(), kContext, {stepAt(c.gate)});
    EXPECT_EQ(mark(), QString::fromLatin1(c.gate));
    EXPECT_EQ(columnsOf(), columns);
    for (const auto &[sql, value] : c.want)
        EXPECT_EQ(db().text(QString::fromUtf8(sql)), QString::fromUtf8(value)) << sql;
}

// The expected values follow from the rows set up. In the opening rows, 4 pieces at 2.5 give
// gl_zje 10, and the payment of 30 turns into -30. For the delivered flags, JH1 has 5 of 5
// received and gets 1; JH2 has 2 received and 1 cancelled of 5 and gets 0. For the sale profit,
// the two xs rows add up to 3 + 1.5 = 4.5, while the jh row of 100 under the same number is left
// out because of its kind. Index cases also compare the column order, which decides what an index
// can serve.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpgradeStepTest,
    ::testing::Values(
        StepCase{"AuditColumnsAndOpeningRows",
                 "2013-10-14",
                 "insert into jxc_goods (g_sn, g_name, g_pjjj, dw_name) values ('G1', '茶杯', 2.5, '个');"
                 "insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('G1', '100001', 4);"
                 "insert into jxc_jhd (j_sn, a_name, j_jhrq) values ('JH1', 'li', '2013-05-01 10:00:00');"
                 "insert into jxc_xjyh (gl_djh, xj_je) values ('FK1', 30);"
                 "alter table jxc_jhd drop column j_status; alter table jxc_jhd drop column j_checker;"
                 "alter table jxc_jhd drop column j_chkrq; alter table jxc_jhd drop column j_jsfs;"
                 "alter table jxc_jhd drop column j_kmmc;",
                 {{"select j_status || '/' || j_checker || '/' || j_chkrq || '/' || j_kmmc from jxc_jhd",
                   "1/li/2013-05-01/现金"},
                  {"select gl_flag || '/' || a_name || '/' || gl_note from jxc_goodslist where g_sn = 'G1'",
                   "qc/王五/期初结转"},
                  {"select gl_zje from jxc_goodslist where g_sn = 'G1'", "10"},
                  {"select gl_kc from jxc_goodslist where g_sn = 'G1'", "4"},
                  {"select xj_je from jxc_xjyh where gl_djh = 'FK1'", "-30"}}},
        StepCase{"OldPaymentsCopiedAndRegionInitials",
                 "2014-01-01",
                 "insert into jxc_ysyfk (gl_djh, k_djlx, k_rq, a_name, k_yfje) values ('FK1', 'FK', '2013-12-01 "
                 "09:00:00', 'li', 10);"
                 "insert into jxc_ysyfk (gl_djh, k_djlx, k_rq, a_name) values ('JH1', 'JH', '2013-12-01', 'li');"
                 "insert into jxc_zone (z_sn, z_name) values ('100009', ' 华东区 ');"
                 "update jxc_xtcs set cs_cgdj = 5;"
                 "alter table jxc_kcsp drop column kc_zsl; alter table jxc_zone drop column z_jm;",
                 {{"select k_check || '/' || k_checker || '/' || k_chkrq || '/' || k_yfje from jxc_ysyfk_dj",
                   "1/li/2013-12-01/10"},
                  {"select count(*) from jxc_ysyfk_dj", "1"},
                  {"select z_jm from jxc_zone where z_sn = '100009'", "HDQ"},
                  {"select count(*) from jxc_kcsp where kc_zsl = kc_sl", "1"},
                  // The settings table exists, so it keeps its settings.
                  {"select cs_cgdj from jxc_xtcs", "5"}}},
        StepCase{"PaymentGatewaySettings",
                 "2015-03-16",
                 "insert into jxc_lsxsd (gl_djh) values ('XS1'); drop table jxc_wxfk;"
                 "alter table jxc_xtcs drop column cs_wxzf; alter table jxc_xtcs drop column cs_mchid;"
                 "alter table jxc_xtcs drop column cs_key; alter table jxc_lsxsd drop column pos_wxje;",
                 {{"select cs_wxzf from jxc_xtcs", "False"},
                  {"select cs_mchid is not null and cs_key is not null from jxc_xtcs", "1"},
                  {"select pos_wxje from jxc_lsxsd where gl_djh = 'XS1'", "0"},
                  {"select count(*) from jxc_wxfk", "0"}}},
        StepCase{"AuxiliaryUnit",
                 "2019-05-30",
                 "insert into jxc_goods (g_sn, dw_name) values ('G2', '瓶');"
                 "alter table jxc_goods drop column g_zhxs; alter table jxc_goods drop column dw_name2;",
                 {{"select dw_name2 || '/' || g_zhxs from jxc_goods where g_sn = 'G2'", "瓶/1"}}},
        StepCase{
            "DeliveredFlags",
            "2021-01-18",
            "insert into jxc_jhd (j_sn) values ('JH1'); insert into jxc_jhd (j_sn) values ('JH2');"
            "insert into jxc_jhsp (j_sn, jh_sl, jh_rksl, jh_qxsl) values ('JH1', 5, 5, 0);"
            "insert into jxc_jhsp (j_sn, jh_sl, jh_rksl, jh_qxsl) values ('JH2', 5, 2, 1);"
            "insert into jxc_lsxsd (gl_djh) values ('XS1');"
            "insert into jxc_lsxssp (gl_djh, ls_sl, ls_cksl, ls_qxsl) values ('XS1', 1, 0, 0);"
            "alter table jxc_jhd drop column j_crk; alter table jxc_lsxsd drop column ls_crk;",
            {{"select group_concat(j_sn || '=' || j_crk) from (select * from jxc_jhd order by j_sn)", "JH1=1,JH2=0"},
             {"select ls_crk from jxc_lsxsd where gl_djh = 'XS1'", "False"}}},
        StepCase{"DecimalMarker",
                 "2021-12-29",
                 "drop table jxc_numeric;",
                 {{"select count(*) from sqlite_master where name = 'jxc_numeric'", "1"}}},
        StepCase{
            "FifoLayersKeepTheirRows",
            "2022-12-17",
            "insert into jxc_rklist (g_sn, gl_sl) values ('G1', 3); drop table jxc_cklist;",
            {{"select count(*) from jxc_rklist where g_sn = 'G1'", "1"}, {"select count(*) from jxc_cklist", "0"}}},
        StepCase{"SaleProfitFromTheLedger",
                 "2023-01-22",
                 "insert into jxc_lsxsd (gl_djh) values ('XS1'); insert into jxc_xsthd (gl_djh) values ('XT1');"
                 "insert into jxc_goodslist (gl_flag, gl_djh, gl_lr) values ('xs', 'XS1', 3);"
                 "insert into jxc_goodslist (gl_flag, gl_djh, gl_lr) values ('xs', 'XS1', 1.5);"
                 "insert into jxc_goodslist (gl_flag, gl_djh, gl_lr) values ('xt', 'XT1', -2);"
                 "insert into jxc_goodslist (gl_flag, gl_djh, gl_lr) values ('jh', 'XS1', 100);"
                 "alter table jxc_lsxsd drop column ls_lr; alter table jxc_xsthd drop column th_lr;",
                 {{"select ls_lr from jxc_lsxsd where gl_djh = 'XS1'", "4.5"},
                  {"select th_lr from jxc_xsthd where gl_djh = 'XT1'", "-2"}}},
        StepCase{"ContractAttachments",
                 "2024-05-10",
                 "insert into jxc_htgl (ht_sn) values ('100001');"
                 "alter table jxc_htgl drop column ht_fujian2; alter table jxc_htgl drop column ht_fjname3;",
                 {{"select count(*) from jxc_htgl where ht_fujian2 is null", "1"}}},
        StepCase{"LookUpIndexes",
                 "2026-12-16",
                 "drop index idx_goods_sptm; drop index idx_rklist_goods;",
                 {{"select count(*) from sqlite_master where type = 'index' and name in ('idx_goods_sptm', "
                   "'idx_rklist_goods')",
                   "2"}}},
        StepCase{"AuxiliaryUnitsAndLocations",
                 "2026-12-17",
                 "drop table jxc_goodsdw; drop table jxc_goodstm; drop table jxc_tempspxf2; alter table jxc_goods drop "
                 "column hj_name;",
                 {{"select count(*) from sqlite_master where type = 'table' and name in ('jxc_goodsdw', 'jxc_goodstm', "
                   "'jxc_tempspxf2')",
                   "3"},
                  {"select count(*) from jxc_goods where hj_name is null", "1"}}},
        StepCase{"LabelRowsNameTheirGoods",
                 "2026-12-18",
                 "alter table jxc_txm drop column g_sn;",
                 {{"select count(*) from pragma_table_info('jxc_txm') where name = 'g_sn'", "1"}}},
        StepCase{"LinesCarryThePlaceTheyWereKeyedAt",
                 "2026-12-19",
                 "alter table jxc_jhsp drop column a_mark; alter table jxc_tempspxf drop column a_mark;",
                 {{"select count(*) from pragma_table_info('jxc_jhsp') where name = 'a_mark'", "1"},
                  {"select count(*) from pragma_table_info('jxc_tempspxf') where name = 'a_mark'", "1"}}},
        StepCase{
            "GoodsGetTheirSearchIndex",
            "2026-12-21",
            "drop trigger pos_goods_search_ai; drop trigger pos_goods_search_ad; drop trigger pos_goods_search_au; "
            "drop table pos_goods_search; insert into jxc_goods (g_sn, g_name) values ('G9', '纯棉毛巾');",
            {{"select count(*) from sqlite_master where name like 'pos_goods_search%' and type in ('table', "
              "'trigger')",
              "8"},
             {"select count(*) from pos_goods_search where pos_goods_search match '\"棉毛巾\"'", "1"}}},
        StepCase{"PaymentLogTakesLongCodes",
                 "2026-12-31",
                 "",
                 {{"select count(*) from sqlite_master where name = 'jxc_wxfk' and sql like '%length(auth_code) <= "
                   "64)%' and sql like '%length(gl_djh) <= 32)%'",
                   "1"}}},
        StepCase{"ReceiptAndIssueLinesCarryThePlaceMark",
                 "2027-01-04",
                 "alter table jxc_rksp drop column a_mark; alter table jxc_cksp drop column a_mark;",
                 {{"select count(*) from pragma_table_info('jxc_rksp') where name = 'a_mark'", "1"},
                  {"select count(*) from pragma_table_info('jxc_cksp') where name = 'a_mark'", "1"}}},
        StepCase{"NextCodesAreReadByIndex",
                 "2027-01-26",
                 "drop index idx_hyxx_sn_next; drop index idx_hyxx_bh_next; drop index idx_ghsxx_sn_next; "
                 "drop index idx_khxx_sn_next; drop index idx_ghsxx_name; drop index idx_khxx_name;",
                 {{"select count(*) from sqlite_master where type = 'index' and name in ('idx_hyxx_sn_next', "
                   "'idx_hyxx_bh_next', 'idx_ghsxx_sn_next', 'idx_khxx_sn_next', 'idx_ghsxx_name', "
                   "'idx_khxx_name')",
                   "6"}}},
        StepCase{"ScannedCodesAreFoundByIndex",
                 "2027-01-29",
                 "drop index idx_goods_sptm_len; drop index idx_goods_sn_len; drop trigger pos_goods_names_ai; "
                 "drop trigger pos_goods_names_ad; drop trigger pos_goods_names_au; drop table pos_goods_names; "
                 "insert into jxc_goods (g_sn, g_name, g_jm) values ('G9', '纯棉毛巾', 'CMMJ');",
                 {{"select count(*) from sqlite_master where type = 'index' and name in ('idx_goods_sptm_len', "
                   "'idx_goods_sn_len')",
                   "2"},
                  {"select count(*) from pos_goods_names where pos_goods_names match '\"棉毛巾\"'", "1"}}},
        StepCase{"CategoriesAreFoundByCode",
                 "2027-01-30",
                 "drop index idx_goodsclass_sn;",
                 {{"select count(*) from sqlite_master where type = 'index' and name = 'idx_goodsclass_sn'", "1"}}},
        StepCase{"TheLedgersDateIndexHoldsTheSummedFigures",
                 "2027-01-31",
                 "drop index idx_goodslist_date; "
                 "create index idx_goodslist_date on jxc_goodslist_run (gl_kdrq, gl_flag);",
                 {{"select count(*) from pragma_index_info('idx_goodslist_date')", "11"}}},
        StepCase{"TheLedgersDateIndexHoldsADatesIdsInOrder",
                 "2027-02-01",
                 "drop index idx_goodslist_date; "
                 "create index idx_goodslist_date on jxc_goodslist_run (gl_kdrq, gl_flag, gl_sl, gl_je, gl_dj);",
                 {{"select group_concat(name, ',') from (select name from pragma_index_info('idx_goodslist_date') "
                   "order by seqno)",
                   "gl_kdrq,id,gl_flag,gl_djh,gl_sl,gl_je,gl_dj,gl_zje,gl_lr,a_name,gl_fdmc"}}},
        StepCase{
            "MakersSizesAndColoursGetTheirSearchIndex",
            "2027-02-05",
            "drop trigger goods_detail_search_ai; drop trigger goods_detail_search_ad; "
            "drop trigger goods_detail_search_au; drop table goods_detail_search; "
            "insert into jxc_goods (g_sn, g_name, g_sccs, gg_name) values ('G9', '毛巾', '华纺织造厂', '70x140');",
            {{"select count(*) from sqlite_master where type = 'trigger' and name like 'goods_detail_search%'", "3"},
             {"select count(*) from goods_detail_search where goods_detail_search match '\"纺织造\"'", "1"},
             {"select count(*) from goods_detail_search where goods_detail_search match '\"0X1\"'", "1"}}},
        StepCase{"LinesTillRecordsAndStocktakesAreFoundByIndex",
                 "2027-02-23",
                 "drop index idx_jhsp_goods; drop index idx_posxsd_djh; drop index idx_posxsd_xsrq; "
                 "drop index idx_posxsd_held; drop index idx_xsthsp_sale; drop index idx_kcpd_ck;",
                 {{"select count(*) from sqlite_master where type = 'index' and name in ('idx_jhsp_goods', "
                   "'idx_posxsd_djh', 'idx_posxsd_xsrq', 'idx_posxsd_held', 'idx_xsthsp_sale', 'idx_kcpd_ck')",
                   "6"},
                  {"select partial from pragma_index_list('jxc_posxsd') where name = 'idx_posxsd_held'", "1"}}},
        StepCase{"TheNamesASaleLineShowsOfItsGoodsAreInAnIndex",
                 "2027-02-26",
                 "drop index idx_goods_shown;",
                 {{"select group_concat(name, ',') from (select name from pragma_index_info('idx_goods_shown') "
                   "order by seqno)",
                   "g_sn,g_name,dw_name,gg_name,color_name"}}},
        StepCase{"APeriodsAccountRowsAreFoundByKindAndDate",
                 "2027-02-28",
                 "drop index idx_ysyfk_date;",
                 {{"select group_concat(name, ',') from (select name from pragma_index_info('idx_ysyfk_date') "
                   "order by seqno)",
                   "k_type,k_rq"},
                  {"select tbl_name from sqlite_master where name = 'idx_ysyfk_date'", "jxc_ysyfk_run"}}}),
    [](const ::testing::TestParamInfo<StepCase> &info) { return std::string(info.param.label); });

// The older limit of 64 characters is put back by hand, shown to be in force, and then widened by
// a step. Rows, ids, the id counter and the indexes must come through, in the goods table as well
// as in the ledger.
TEST_F(UpgradeTest, WideningATextColumnKeepsRowsIdsCounterAndIndexes)
{
    if (onServer()) {
        // The limit is a check of its own on the server, changed in place; the ledger is one table.
        for (const char *table : {"jxc_goods", "jxc_goodslist"})
            db().execScript(QStringLiteral("alter table %1 drop constraint len_g_name, add constraint len_g_name check "
                                           "(char_length(g_name) <= 64)")
                                .arg(QString::fromLatin1(table)));
        // 60 characters fit the older limit and 65 do not, so the narrow check is in force before
        // the step runs. The id is kept to find the same row afterwards.
        const qint64 kept = db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_name"), QString(60, 'x')}});
        EXPECT_THROW(db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_name"), QString(65, 'x')}}),
                     DatabaseError);
        // A step of the case's own, with a gate later than the mark new books carry, so that it is
        // due. It names the older limit of 64; the checks after it expect the catalogue's 128.
        upgrade::UpgradeDatabase(db(), kContext, {{"2030-01-01", nullptr, [](upgrade::Work &w) {
                                                       w.widen("jxc_goods", "g_name", 64);
                                                       w.widen("jxc_goodslist", "g_name", 64);
                                                   }}});
        for (const char *table : {"jxc_goods", "jxc_goodslist"}) {
            const QString t = QString::fromLatin1(table);
            // This character takes three bytes in UTF-8, so 128 of them are 384 bytes. Accepting
            // them shows that the limit counts characters and not bytes.
            db().insert(t, {{QStringLiteral("g_name"), QString(128, QChar(0x8336))}});
            EXPECT_THROW(db().insert(t, {{QStringLiteral("g_name"), QString(129, 'x')}}), DatabaseError) << table;
        }
        EXPECT_EQ(db().text(QStringLiteral("select length(g_name) from jxc_goods where id = ?"), {kept}), "60");
        return;
    }
    // A goods name limit of an older release: 64 characters.
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                              {QStringLiteral("g_name"), QString(60, QChar(0x8336))}});
    // Uses up an id and deletes its row, which leaves the counter ahead of the highest id in the
    // table. A table made again by copying its rows alone would start counting from the highest id
    // left and hand this one out a second time.
    const qint64 gone = db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G2")}});
    db().exec(QStringLiteral("delete from jxc_goods where id = ?"), {gone});
    // Edits the stored table definitions directly, which SQLite allows while writable_schema is
    // on. Both the length check and the declared type are changed, in the goods table and in the
    // ledger's data part.
    db().execScript(QStringLiteral(
        "pragma writable_schema = on;"
        "update sqlite_master set sql = replace(replace(sql, 'length(g_name) <= 128', 'length(g_name) <= 64'), "
        "'g_name nvarchar(128)', 'g_name nvarchar(64)') where name in ('jxc_goods', 'jxc_goodslist_data');"
        "pragma writable_schema = off;"));
    // The open connection still works with the definitions it has already parsed. A new one reads
    // the edited text, so the narrow limit holds from here.
    reopen();
    EXPECT_THROW(db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_name"), QString(65, QLatin1Char('x'))}}),
                 DatabaseError);
    // The ledger keeps the name in its data part, behind the view.
    const qint64 entry =
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                      {QStringLiteral("g_name"), QStringLiteral("茶杯")},
                                                      {QStringLiteral("gl_sl"), 3}});
    // The refused insert must not use up an id: the row added at the end of the case is expected
    // at entry + 1.
    EXPECT_THROW(
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_name"), QString(65, QLatin1Char('x'))}}),
        DatabaseError);

    // A mark from before the step that widens the name. The real list runs here, so later steps
    // pass over the widened tables too.
    setMark("2019-08-01");
    upgrade::UpgradeDatabase(db(), kContext);

    EXPECT_EQ(db().text(QStringLiteral("select length(g_name) from jxc_goods where g_sn = 'G1'")),
              QStringLiteral("60"));
    const qint64 next =
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G3")},
                                                  {QStringLiteral("g_name"), QString(128, QLatin1Char('x'))}});
    EXPECT_EQ(next, gone + 1); // ids are never reused
    EXPECT_THROW(db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_name"), QString(129, QLatin1Char('x'))}}),
                 DatabaseError);
    EXPECT_EQ(db().text(QStringLiteral("select type from pragma_table_info('jxc_goods') where name = 'g_name'")),
              QStringLiteral("nvarchar(128)"));
    // In SQLite an index goes with its table when that is dropped. If widening makes the table
    // anew, its indexes have to be made again as well, and this one stands for them.
    EXPECT_EQ(
        db().text(QStringLiteral("select count(*) from pragma_index_list('jxc_goods') where name = 'idxgsngoods'")),
        QStringLiteral("1"));
    // No helper table with upgrade in its name may be left behind, or the next pass could stumble
    // over it.
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from sqlite_master where name like '%upgrade%'")),
              QStringLiteral("0"));
    EXPECT_EQ(db().text(QStringLiteral("select g_name || '/' || gl_sl from jxc_goodslist where id = ?"), {entry}),
              QStringLiteral("茶杯/3"));
    const qint64 wide =
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_name"), QString(128, QLatin1Char('x'))}});
    EXPECT_EQ(wide, entry + 1);
    EXPECT_EQ(db().text(QStringLiteral("select length(g_name) from jxc_goodslist where id = ?"), {wide}),
              QStringLiteral("128"));
}

// Puts four split tables back into single ones under their own names and lets the steps divide
// them again. The ledger gets rows chosen for their edge cases: gaps between the ids, a counter
// ahead of them, and a row without goods or warehouse code.
TEST_F(UpgradeTest, ALedgerKeptInOnePieceGoesIntoItsTwoPartsWithRowsIdsAndCounter)
{
    if (onServer())
        GTEST_SKIP() << "a server keeps the ledger in one table from its making";
    const std::string columns = columnsOf();
    // The layout of an older release: one table under the ledger's name.
    const schema::TableDef &t = *schema::findTable(QStringLiteral("jxc_goodslist"));
    // The definitions come from today's catalogue, so just the layout is old and the columns
    // match. That is why columnsOf() can be compared with its value from before.
    QStringList defs;
    for (const schema::ColumnDef &c : t.columns)
        defs << c.definition();
    db().execScript(
        QStringLiteral("drop view jxc_goodslist; drop table jxc_goodslist_data; drop table jxc_goodslist_run;"));
    db().execScript(QStringLiteral("create table jxc_goodslist (") + defs.join(QStringLiteral(", "))
                    + QStringLiteral(")"));
    // Index names are shared by the whole SQLite database. This one already bears a name the
    // catalogue uses, so the step has to get it out of the way before it can make its own on the
    // run part.
    db().execScript(QStringLiteral("create index idx_goodslist_goods on jxc_goodslist (g_sn, ck_sn, gl_kdrq, id)"));
    // The ids are 1, 4 and 6 and the counter stands at 9, so the next row must get 10. Numbering
    // the rows anew would lose the gaps, and counting on from the highest id would give 7.
    db().execScript(
        QStringLiteral("insert into jxc_goodslist (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_sl, gl_kc, g_name) values (1, "
                       "'G1', '100001', '2024-01-02', 'cj', 5, 5, '茶杯');"
                       "insert into jxc_goodslist (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_sl, gl_kc, g_name) values (4, "
                       "'G1', '100001', '2024-01-03', 'xs', 2, 3, '茶杯');"
                       "insert into jxc_goodslist (id, gl_kdrq, gl_flag, gl_sl) values (6, '2024-01-04', 'qc', 1);"
                       "update sqlite_sequence set seq = 9 where name = 'jxc_goodslist';"));
    // The accounts, invoices and cash journal of that release too, one row each.
    for (const char *name : {"jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"}) {
        const schema::TableDef &other = *schema::findTable(QString::fromLatin1(name));
        QStringList cols;
        for (const schema::ColumnDef &c : other.columns)
            cols << c.definition();
        // The four texts go in with one call to arg(), which replaces the markers in a single
        // pass. A percent sign inside a column definition is therefore not taken for a marker.
        db().execScript(QStringLiteral("drop view %1; drop table %2; drop table %3; create table %1 (%4); "
                                       "insert into %1 (id, gl_djh) values (3, 'X1')")
                            .arg(other.name, other.dataTable(), other.runTable(), cols.join(QStringLiteral(", "))));
    }
    // Keeps the ledger's lines of the dump. The other three tables are checked by their one row
    // below.
    const QStringList before = dumpRows(db()).filter(QStringLiteral("jxc_goodslist:"));
    setMark("2024-12-09");
    upgrade::UpgradeDatabase(db(), kContext);

    // The names must have become views: what programs read under the old name is now joined from
    // the two parts.
    for (const char *name : {"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"})
        EXPECT_EQ(
            db().text(QStringLiteral("select type from sqlite_master where name = ?"), {QString::fromLatin1(name)}),
            QStringLiteral("view"))
            << name;
    // Updates of the run part must find their rows by its primary key. A plan that scanned the
    // table would give the same figures, only slowly, so no comparison of rows would notice it.
    for (const char *name : {"jxc_goodslist", "jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"})
        EXPECT_THAT(runUpdatePlan(db(), *schema::findTable(QString::fromLatin1(name))).toStdString(),
                    testing::HasSubstr("USING PRIMARY KEY"))
            << name;
    for (const char *name : {"jxc_ysyfk", "jxc_fpdjb", "jxc_xjyh"})
        EXPECT_EQ(db().text(QStringLiteral("select gl_djh from ") + QString::fromLatin1(name)
                            + QStringLiteral(" where id = 3")),
                  QStringLiteral("X1"))
            << name;
    EXPECT_EQ(columnsOf(), columns);
    const QStringList after = dumpRows(db()).filter(QStringLiteral("jxc_goodslist:"));
    ASSERT_EQ(after.size(), 3);
    // Two of the three rows must be unchanged. The third is left out because its missing codes
    // change from NULL to empty text, which is checked on its own next.
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    // The run part keeps no NULL code: a row without one reads '' now.
    EXPECT_EQ(db().text(QStringLiteral(
                  "select '[' || g_sn || '][' || ck_sn || ']' || gl_sl from jxc_goodslist where id = 6")),
              QStringLiteral("[][]1"));
    // One more than the counter of 9 set before the division, although the highest id in the
    // ledger is 6.
    EXPECT_EQ(db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_sn"), QStringLiteral("G2")}}), 10);
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from sqlite_master where name = 'jxc_goodslist_whole'")),
              QStringLiteral("0"));
    // An index on the ledger has to be attached to the part that holds its columns, here the run
    // part.
    EXPECT_EQ(db().text(QStringLiteral("select tbl_name from sqlite_master where name = 'idx_goodslist_djh'")),
              QStringLiteral("jxc_goodslist_run"));
}

// Books whose ledger kept the till's mark, the sale amount, the profit and the cashier in its
// data part: the step moves them into the run part with every row, its ids and the counter,
// and the till's rows get their index. On a server the one table stays; its parts' views and
// indexes come out as a new database has them.
TEST_F(UpgradeTest, TheLedgersTillColumnsMoveIntoItsRunPartWithRowsIdsAndCounter)
{
    // Both are taken from books as they are made today. After the pass the rebuilt older layout
    // must match them again, down to the schema text.
    const std::string columns = columnsOf();
    const QStringList schemaBefore = dumpSchema(db());
    // On a server nothing is taken back; the steps just run once more over a layout that is
    // already right and must leave it as it is.
    if (!onServer()) {
        const schema::TableDef &t = *schema::findTable(QStringLiteral("jxc_goodslist"));
        const QStringList moved{QStringLiteral("gl_zje"), QStringLiteral("gl_lr"), QStringLiteral("gl_fdmc"),
                                QStringLiteral("a_name")};
        QStringList dataDefs, runDefs, viewCols;
        for (const schema::ColumnDef &c : t.columns) {
            // The four moved columns are sent to the data part, and the others stay where the
            // catalogue has them. The view's list is filled in the catalogue's order in the same
            // loop, so reading jxc_goodslist gives the same columns in the same order as today.
            const bool run = t.split->inRun(c.name) && !moved.contains(c.name);
            viewCols << (run ? QStringLiteral("r.") : QStringLiteral("d.")) + c.name;
            // The id stands in both parts: with its full definition in the data part, whose
            // counter hands out the numbers, and as a plain number in the run part, where it
            // completes the primary key.
            if (c.isKey()) {
                dataDefs << c.definition();
                runDefs << QStringLiteral("id integer not null");
            } else if (!run) {
                dataDefs << c.definition();
            } else {
                // A key column is part of the primary key, and a table without rowid accepts no
                // NULL there. The empty default lets a row without a code in.
                runDefs << c.definition()
                               + (t.split->key.contains(c.name) ? QStringLiteral(" not null default ''") : QString());
            }
        }
        db().execScript(QStringLiteral("drop view jxc_goodslist; drop table jxc_goodslist_data; "
                                       "drop table jxc_goodslist_run;"));
        db().execScript(QStringLiteral("create table jxc_goodslist_data (") + dataDefs.join(QStringLiteral(", "))
                        + QStringLiteral(")"));
        db().execScript(QStringLiteral("create table jxc_goodslist_run (") + runDefs.join(QStringLiteral(", "))
                        + QStringLiteral(", primary key (g_sn, ck_sn, gl_kdrq, id)) without rowid"));
        // The left join keeps a run row visible even when its data row is missing.
        db().execScript(QStringLiteral("create view jxc_goodslist as select ") + viewCols.join(QStringLiteral(", "))
                        + QStringLiteral(" from jxc_goodslist_run r left join jxc_goodslist_data d on d.id = r.id"));
        // Two rows with a gap between their ids, a sale and a return, each with the four columns
        // filled in on the data side. The counter is set to 9, ahead of both.
        db().execScript(QStringLiteral(
            "insert into jxc_goodslist_data (id, g_name, gl_zje, gl_lr, gl_fdmc, a_name, gl_cbj) values "
            "(1, '茶杯', 20, 8, '99', '王芳', 12), (4, '茶壶', -20, -8, '', 'Li', 12);"
            "insert into jxc_goodslist_run (id, g_sn, ck_sn, gl_kdrq, gl_flag, gl_sl, gl_kc) values "
            "(1, 'G1', '100001', '2024-01-02', 'xs', 1, 4), (4, 'G2', '100001', '2024-01-03', 'xt', -1, 6);"
            "update sqlite_sequence set seq = 9 where name = 'jxc_goodslist_data';"));
        // An update that matched no line in sqlite_sequence would pass silently. This makes sure
        // the counter really stands at 9 before the step has to carry it over.
        EXPECT_EQ(db().text(QStringLiteral("select seq from sqlite_sequence where name = 'jxc_goodslist_data'")),
                  QStringLiteral("9"));
    }
    // Read through the view, so it does not show which part a column lies in. The same lines must
    // come out once the columns have moved.
    const QStringList before = dumpRows(db()).filter(QStringLiteral("jxc_goodslist:"));
    // From before the steps that make the ledger's indexes again, which meet the columns still
    // in the data part.
    setMark("2027-01-30");
    upgrade::UpgradeDatabase(db(), kContext);

    EXPECT_EQ(mark(), upgrade::currentMark());
    EXPECT_EQ(columnsOf(), columns);
    EXPECT_EQ(dumpSchema(db()), schemaBefore);
    EXPECT_EQ(dumpRows(db()).filter(QStringLiteral("jxc_goodslist:")), before);
    if (onServer())
        return;
    // The rows are carried across in a temporary table, which SQLite lists in sqlite_temp_master.
    // It must be gone even though the connection stays open.
    EXPECT_EQ(db().text(QStringLiteral("select count(*) from sqlite_temp_master where name = 'goodslist_moved'")),
              QStringLiteral("0"));
    EXPECT_EQ(before.size(), 2);
    // Asks the run part itself, not the view, which would show the values wherever they lay. For
    // the first row 20, 8 and 99 join up to 20899; the second has -20 and -8 and an empty till
    // name.
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(a_name || gl_zje || gl_lr || gl_fdmc, '/') from "
                                       "(select * from jxc_goodslist_run order by id)")),
              QStringLiteral("王芳20899/Li-20-8"));
    EXPECT_FALSE(db().columns(QStringLiteral("jxc_goodslist_data")).contains(QStringLiteral("gl_zje")));
    // The counter moved along with the rows: 9 before the pass, so 10 now.
    EXPECT_EQ(db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("g_sn"), QStringLiteral("G3")}}), 10);
}

// Two steps succeed, the third fails, and those after it must not run. After the cause is removed
// a second pass goes on from the failed step.
TEST_F(UpgradeTest, AFailingStepRollsBackKeepsTheMarkBeforeItAndStaysDue)
{
    if (onServer())
        GTEST_SKIP() << "the steps of this case run on the embedded engine alone; see AFailingLaterStep…";
    setMark("2023-03-01");
    // The first column is added by the step that will fail, the second by a later one. The trigger
    // refuses any update of a goods row, so the failing step gets as far as filling its new
    // column.
    db().execScript(QStringLiteral(
        "alter table jxc_goods drop column g_hyrdz; alter table jxc_htgl drop column ht_fujian2;"
        "create trigger refuse before update on jxc_goods begin select raise(abort, 'goods are locked'); end;"));
    try {
        upgrade::UpgradeDatabase(db(), kContext);
        FAIL() << "the failing step went unreported";
    } catch (const DatabaseError &e) {
        // The message has to name both the step and the engine's own reason, since together they
        // tell which change failed and why.
        EXPECT_TRUE(e.message().contains(QStringLiteral("2023-09-16"))) << e.text().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("goods are locked"))) << e.text().toStdString();
    }
    EXPECT_FALSE(db().inTransaction());
    // The two steps before it are done and marked; its column went with its rollback.
    EXPECT_EQ(mark(), QStringLiteral("2023-04-27"));
    EXPECT_FALSE(hasColumn("jxc_goods", "g_hyrdz"));
    // The pass ended at the failure. Had it gone on, this column would be back and the mark would
    // have moved past a step that was never done.
    EXPECT_FALSE(hasColumn("jxc_htgl", "ht_fujian2"));

    db().execScript(QStringLiteral("drop trigger refuse"));
    upgrade::UpgradeDatabase(db(), kContext);
    EXPECT_EQ(mark(), upgrade::currentMark());
    // The case adds no goods, so this row was made with the tables. Its value shows that the step
    // now got through the update that the trigger had refused.
    EXPECT_EQ(db().text(QStringLiteral("select g_hyrdz from jxc_goods where g_sn = '00000000'")),
              QStringLiteral("False"));
    EXPECT_TRUE(hasColumn("jxc_htgl", "ht_fujian2"));
}

// The steps after the server's first mark run on both engines: a failing one undoes its own
// change of the schema too, and the pass gives its lock back.
TEST_F(UpgradeTest, AFailingLaterStepUndoesItsSchemaChangeAndLetsTheNextPassIn)
{
    // A table outside the catalogue, so that the two steps made up here touch nothing that real
    // steps work on.
    db().execScript(QStringLiteral("create table upgrade_probe (id integer)"));
    const std::vector<upgrade::Step> failing = {
        {"2030-01-01", nullptr, [](upgrade::Work &w) { w.add("upgrade_probe", "a integer"); }},
        {"2030-01-02", nullptr,
         [](upgrade::Work &w) {
             // The column goes in before the statement that fails, on purpose. Its absence
             // afterwards shows that the change to the schema was rolled back together with the
             // rest of the step.
             w.add("upgrade_probe", "b integer");
             w.exec("insert into upgrade_nowhere (x) values (1)");
         }},
    };
    try {
        upgrade::UpgradeDatabase(db(), kContext, failing);
        FAIL() << "the failing step went unreported";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("2030-01-02"))) << e.text().toStdString();
    }
    EXPECT_FALSE(db().inTransaction());
    // Steps are committed one by one: the first keeps its column and its mark although the second
    // failed.
    EXPECT_EQ(mark(), QStringLiteral("2030-01-01"));
    EXPECT_TRUE(hasColumn("upgrade_probe", "a"));
    EXPECT_FALSE(hasColumn("upgrade_probe", "b"));

    // Another place signs in at once: the lock is free, the step still due.
    auto other = openAgain();
    // A short wait, so that a lock left behind by the failed pass makes the case fail soon instead
    // of hanging.
    other->setBusyTimeout(200);
    // The second step comes without its failing statement. The first is in the list again but its
    // gate equals the mark, so it is not due, and column a is not added twice.
    upgrade::UpgradeDatabase(*other, kContext, {failing[0], {"2030-01-02", nullptr, [](upgrade::Work &w) {
                                                                 w.add("upgrade_probe", "b integer");
                                                             }}});
    EXPECT_EQ(mark(), QStringLiteral("2030-01-02"));
    EXPECT_TRUE(hasColumn("upgrade_probe", "b"));
}

namespace {
// What the first place does while its first step runs (a step is a plain function).
std::function<void()> g_duringFirstStep;
const std::vector<upgrade::Step> kTwoSteps = {
    {"2030-01-01", nullptr,
     [](upgrade::Work &w) {
         w.exec("insert into upgrade_runs (gate) values ('2030-01-01')");
         // Takes the action out before running it, so it happens once. Should the second place run
         // this step as well, it would find nothing here and start no further thread.
         if (auto during = std::exchange(g_duringFirstStep, nullptr))
             during();
     }},
    {"2030-01-02", nullptr, [](upgrade::Work &w) { w.exec("insert into upgrade_runs (gate) values ('2030-01-02')"); }},
};
} // namespace

// Two back offices sign in at once on a server: the second waits for the first's whole pass
// (not only for its step under way), then finds the steps done and runs none of them again.
TEST_F(UpgradeTest, TwoPlacesSigningInAtOnceRunEachStepOnce)
{
    if (!onServer())
        GTEST_SKIP() << "the embedded database serves one PC";
    db().execScript(QStringLiteral("create table upgrade_runs (gate varchar(10))"));
    // Three connections are needed: the case's own is busy inside the step, other will be blocked
    // waiting, and watch is free to look at the locks meanwhile.
    auto other = openAgain(), watch = openAgain();
    // Asked before the thread starts, because from then on the connection belongs to that thread.
    const QString otherPid = other->text(QStringLiteral("select pg_backend_pid()"));
    QString otherFailed;
    std::thread second;
    // Joins the thread on whatever way the case ends. Destroying a std::thread that is still
    // joinable ends the process, and the thread uses other and otherFailed. Both are declared
    // earlier and so outlive this guard.
    const struct Joined {
        std::thread &t;
        ~Joined()
        {
            if (t.joinable())
                t.join();
        }
    } joined{second};
    g_duringFirstStep = [&] {
        second = std::thread([&] {
            // An exception that left the thread's function would end the whole process, so the
            // error is kept as text and checked after the join.
            try {
                upgrade::UpgradeDatabase(*other, kContext, kTwoSteps);
            } catch (const DatabaseError &e) {
                otherFailed = e.text();
            }
        });
        // Until the other place waits for a lock (a safety limit, not a timing).
        bool waiting = false;
        // At most 2000 rounds of 5 ms, about ten seconds plus the queries. Normally the loop ends
        // as soon as the other place is seen waiting.
        for (int i = 0; i < 2000 && !waiting; ++i) {
            // Postgres lists an advisory lock that is asked for but not yet given with granted
            // false. Seeing one for the other connection's process proves that it is being held
            // back while this step is still open.
            waiting = watch->text(QStringLiteral("select count(*) from pg_locks where pid = cast(? as integer) and "
                                                 "locktype = 'advisory' and not granted"),
                                  {otherPid})
                      == QLatin1String("1");
            if (!waiting)
                QThread::msleep(5);
        }
        EXPECT_TRUE(waiting);
    };
    upgrade::UpgradeDatabase(db(), kContext, kTwoSteps);
    // The thread is started from within the first step, so this fails if that step never ran.
    ASSERT_TRUE(second.joinable());
    second.join();
    EXPECT_EQ(otherFailed, QString());
    // Two lines, one per step. If the second place had repeated a step its gate would appear
    // twice, and the table has no unique key that would hide it.
    EXPECT_EQ(
        db().text(QStringLiteral("select group_concat(gate) from (select gate from upgrade_runs order by gate) as t")),
        QStringLiteral("2030-01-01,2030-01-02"));
    EXPECT_EQ(mark(), QStringLiteral("2030-01-02"));
}

TEST_F(UpgradeTest, ABlockRunIgnoringErrorsKeepsWhatRanBeforeItsFailureAndSkipsTheRest)
{
    // Three inserts show how far the block reaches. A precedes the failure and is kept, B follows
    // it inside the block and is skipped, and C comes after the block and still runs. On Postgres
    // an error makes the transaction refuse further statements until it goes back to a savepoint,
    // so C also shows that the step can go on.
    const std::vector<upgrade::Step> list = {{"2030-01-01", nullptr, [](upgrade::Work &w) {
                                                  w.ignoringErrors([&] {
                                                      w.exec("insert into jxc_dw (dw_sn) values ('A')");
                                                      w.exec("insert into jxc_cgd (gl_djh) values ('X')"); // never made
                                                      w.exec("insert into jxc_dw (dw_sn) values ('B')");
                                                  });
                                                  w.exec("insert into jxc_dw (dw_sn) values ('C')");
                                              }}};
    upgrade::UpgradeDatabase(db(), kContext, list);
    EXPECT_EQ(db().text(QStringLiteral("select group_concat(dw_sn) from jxc_dw where dw_sn in ('A', 'B', 'C')")),
              QStringLiteral("A,C"));
    // An ignored error does not count as a failed step, so the mark moves on.
    EXPECT_EQ(mark(), QStringLiteral("2030-01-01"));
}

namespace {

// A shop's rows that the row-changing steps touch: a role's rights, a year-end settlement,
// a special goods.
const char *const kLiveRows =
    "insert into jxc_role (r_sn, r_name, cggl, xsgl) values ('100002', '收银员', '1010', '0110');"
    "insert into jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) values ('2026-01-02', '2025', '库存', 3, 40, "
    "800);"
    "insert into jxc_goods (g_sn, g_name, g_tssp, g_tsjf) values ('G7', '礼品卡', 1, 5);";

// The step that writes the mark (two steps share the gate 2020-06-19).
const upgrade::Step &stepMarked(const char *mark)
{
    // A step writes its own mark where it has one and its gate otherwise. Comparing that value
    // singles out one of two steps with the same gate, which stepAt() cannot do.
    for (const upgrade::Step &s : upgrade::steps())
        if (qstrcmp(s.mark ? s.mark : s.gate, mark) == 0)
            return s;
    throw std::invalid_argument(mark);
}

} // namespace

// A mark set back by hand (or by the settings reset) runs every step again over a database
// that already has them all: the shop's rows stay as they are, pass after pass.
TEST_F(UpgradeTest, ARerunAfterTheMarkIsSetBackLeavesTheShopsRowsAlone)
{
    db().execScript(QString::fromUtf8(kLiveRows));
    const QStringList rows = dumpRows(db());
    // One mark is empty and the other is a date before all the steps. The second round works on
    // the books the first has left, so a change that shows only on repetition is caught as well.
    for (const char *m : {"", "1900-01-01"}) {
        setMark(m);
        upgrade::UpgradeDatabase(db(), kContext);
        EXPECT_EQ(mark(), upgrade::currentMark()) << m;
        // Compares line by line, so a failure names the row that changed and not just that the
        // dumps differ.
        EXPECT_THAT(dumpRows(db()), ::testing::ElementsAreArray(rows)) << m;
    }
}

// On a database older than them the same steps still bring the old rows up to date.
struct OldRowsCase {
    // As in StepCase, this becomes part of the test's name.
    const char *label;
    const char *mark;  // the mark the step writes
    const char *older; // what makes the database older than the step
    const char *sql;
    const char *want;
};

class UpgradeOldRows : public UpgradeTest, public ::testing::WithParamInterface<OldRowsCase> {};

TEST_P(UpgradeOldRows, StepsStillChangeTheRowsOfAnOlderDatabase)
{
    const OldRowsCase &c = GetParam();
    // The shop's rows go in while the books still have today's layout. Then the older script takes
    // something away, which is how the step can tell these books from ones it has already brought
    // up to date.
    db().execScript(QString::fromUtf8(kLiveRows));
    db().execScript(QString::fromUtf8(c.older));
    setMark("");
    // The counterpart of the re-run above: the same rows, which must stay untouched in complete
    // books, have to change here because something is missing.
    upgrade::UpgradeDatabase(db(), kContext, {stepMarked(c.mark)});
    EXPECT_EQ(db().text(QString::fromUtf8(c.sql)), QString::fromUtf8(c.want));
}

// For the roles, 1010 becomes 10101 and 0110 becomes 01101, one more right at the end, while the
// built-in role stays at 60 in both groups. The year-end table starts with the one settlement row
// and must come out empty. For the special goods the empty amount has to become 0, since a
// comparison with NULL would leave the row out of the count.
INSTANTIATE_TEST_SUITE_P(
    Steps, UpgradeOldRows,
    ::testing::Values(
        OldRowsCase{"RolesGetOneMoreRight", "2015-02-24", "alter table jxc_posprint drop column pp_kd;",
                    // The built-in role keeps its 60 rights of each group.
                    "select (select cggl || '/' || xsgl from jxc_role where r_sn = '100002') || ' ' || "
                    "(select length(cggl) || '/' || length(xsgl) from jxc_role where r_sn = '100001')",
                    "10101/01101 60/60"},
        OldRowsCase{"YearEndTableMadeAnew", "2016-09-02", "alter table jxc_goodsclass drop column gc_key;",
                    "select count(*) from jxc_nj", "0"},
        OldRowsCase{"SpecialGoodsColumnsFilled", "2020-06-21",
                    // A bit column comes with its default 0; the amount came empty.
                    "alter table jxc_admin drop column a_pos;"
                    "update jxc_goods set g_tssp = 0, g_tsjf = null where g_sn = 'G7';",
                    "select count(*) from jxc_goods where g_tssp = 0 and g_tsjf = 0 and g_sn = 'G7'", "1"}),
    [](const ::testing::TestParamInfo<OldRowsCase> &info) { return std::string(info.param.label); });

// Shared fixtures of the tests.
#include "TestSupport.h"

#include "database/Catalog.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "database/StoredSchema.h"
#include "database/TestServer.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"

#include <QDir>

// The order matters: the home folder and the settings path must be in place before settings are
// written or a database file is created under them, and the tables must exist before the data
// module is created. A failed assertion here skips the test body, but TearDown still runs, with no
// data module and no server database to drop.
void DbTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    AppHome::setDir(m_home->path());
    qputenv("STORLANE_SETTINGS", (m_home->path() + QStringLiteral("/storlane.ini")).toUtf8());
    InitEditionParams();
    RegisterReportCatalogSeeds();
    Messages::clearHistory();
    // The lambda reads m_answer each time a box is shown, so answerQuestions takes effect in the
    // middle of a test. It captures the fixture itself, which is why TearDown must take the
    // responder away before the fixture is destroyed.
    Messages::setResponder([this](const Messages::Shown &s) {
        if (s.kind == Messages::Kind::Question)
            return m_answer ? Messages::Yes : Messages::No;
        return Messages::Ok;
    });
    if (ServerSettings::fromTestEnvironment()) {
        // On the tests' server engine the settings name a database of the test's own there,
        // and the host, port and user are libpq's of the run.
        m_serverDb = CreateTestServerDatabase(QStringLiteral("books"), [](Database &db) { CreateAllTables(db); });
        AppSettings::setValue(QStringLiteral("database/engine"), QStringLiteral("postgresql"));
        AppSettings::setValue(QStringLiteral("database/dbname"), m_serverDb);
    } else {
        // This connection only builds the tables; it is closed at the end of the block, before the
        // data module is created.
        auto created = Database::open(m_home->path() + QStringLiteral("/data/jxc.mdb"), true);
        CreateAllTables(*created);
    }
    m_dm = std::make_unique<TF_DataModule>();
    m_dm->DataModuleCreate();
}

// Teardown runs against the order of setup. The data module goes first, so that its connection
// does not hold the database being dropped or the file being deleted. The home goes last, because
// destroying the temporary directory object deletes the folder.
void DbTest::TearDown()
{
    m_dm.reset();
    if (!m_serverDb.isEmpty())
        DropTestServerDatabase(m_serverDb);
    Messages::setResponder(nullptr);
    m_home.reset();
}

std::unique_ptr<Database> DbTest::openAgain()
{
    // Follows the same settings that SetUp wrote: if they name a server, the second connection
    // goes there, otherwise to the file behind the connection already open.
    if (const auto server = ServerSettings::fromSettings())
        return Database::openServer(*server);
    return Database::open(db().path());
}

void DbTest::answerQuestions(bool yes) { m_answer = yes; }

QStringList DbTest::messages() const
{
    QStringList list;
    for (const auto &s : Messages::history())
        list << s.text;
    return list;
}

// Unlike DbTest, the responder captures nothing and questions always get yes, so a test cannot
// switch the answer through the fixture.
void HomeTest::SetUp()
{
    m_home = std::make_unique<QTemporaryDir>();
    AppHome::setDir(m_home->path());
    qputenv("STORLANE_SETTINGS", (m_home->path() + QStringLiteral("/storlane.ini")).toUtf8());
    Messages::clearHistory();
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::Yes : Messages::Ok; });
}

void HomeTest::TearDown()
{
    Messages::setResponder(nullptr);
    m_home.reset();
}

QStringList dumpRows(Database &db)
{
    QStringList lines;
    // Tables the catalogue names but this database lacks are skipped, so a missing table and an
    // empty one both give no lines.
    for (const QString &name : schema::tableNames()) {
        if (!db.tableExists(name))
            continue;
        // Sorting by id keeps the lines in the same order however the engine stores the rows;
        // without it two equal states could compare as different.
        for (const Row &r : db.query(QStringLiteral("select * from ") + name + QStringLiteral(" order by id"))) {
            QStringList cells;
            // NULL gets a mark of its own so that it differs from empty text: a row 1, NULL, x of
            // table t gives "t:1|<null>|x".
            for (int i = 0; i < r.columnCount(); ++i)
                cells << (r.value(i).isNull() ? QStringLiteral("<null>") : r.text(i));
            lines << name + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList dumpSchema(Database &db) { return stored::schema(db); }

QString joinedRows(Database &db, const QString &sql, const Params &params, const QString &separator,
                   const QString &rowSeparator)
{
    QStringList rows;
    for (const Row &r : db.query(sql, params)) {
        QStringList fields;
        // Yes/no fields come as the text "True" or otherwise, and are turned into 1 or 0. With the
        // default separators the rows (7, yes) and (8, no) give "7/1,8/0".
        for (int i = 0; i < r.columnCount(); ++i)
            fields << (r.isBit(i) ? QString::number(r.text(i) == QLatin1String("True") ? 1 : 0) : r.text(i));
        rows << fields.join(separator);
    }
    return rows.join(rowSeparator);
}

QString sourcePath(const QString &relative)
{
    return QStringLiteral(STORLANE_SOURCE_DIR) + QLatin1Char('/') + relative;
}

QString buildPath(const QString &relative) { return QStringLiteral(STORLANE_BUILD_DIR) + QLatin1Char('/') + relative; }

// Different parts can end in the same name, since "a b" and "a-b" both give "a_b". GoogleTest
// needs unique names within a suite, so the cases of a table must still differ after this mapping.
std::string caseName(std::initializer_list<QString> parts)
{
    std::string name;
    for (const QString &part : parts) {
        std::string word;
        for (qsizetype i = 0; i < part.size(); ++i) {
            // The ranges below are spelled out so that letters outside ASCII fall through to the
            // code point branch. There toUpper also raises the prefix, and the replace puts it
            // back: "u4e2d", "U4E2D", "u4E2D". A minus counts as leading while the word is empty,
            // so "-5.5" gives "minus5p5" but "3-5" gives "3_5".
            const char16_t c = part.at(i).unicode();
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
                word += char(c);
            else if (c == u'.')
                word += 'p';
            else if (c == u'+')
                word += "plus";
            else if (c == u'-' && word.empty())
                word += "minus";
            else if (c > 0x7f)
                word += QStringLiteral("u%1")
                            .arg(uint(c), 4, 16, QLatin1Char('0'))
                            .toUpper()
                            .replace(0, 1, u'u')
                            .toStdString();
            else if (!word.empty() && word.back() != '_')
                word += '_';
        }
        // A separator at the end leaves an underscore with nothing after it: "5%" becomes "5_" and
        // then "5".
        while (!word.empty() && word.back() == '_')
            word.pop_back();
        // A part with nothing usable, such as "" or "%", still needs a word, so the parts "" and
        // "2.5" give "empty_2p5".
        if (word.empty())
            word = "empty";
        if (!name.empty())
            name += '_';
        name += word;
    }
    return name;
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". From 1e15 on the
// exponent form appears, which caseName writes as "1eplus15".
QString casePart(double value) { return QString::number(value, 'g', 15); }

void signInBookkeeper()
{
    // Both clears must come before the assignments, or they could wipe the values set below. These
    // are globals of the whole process, so they outlive the test that called this.
    ClearSystemParams();
    ClearSessionGlobals();
    CurAdminName = QStringLiteral("admin");
    CurAdminSn = QStringLiteral("100001");
    CurRoleSn = QStringLiteral("100002");
    AmountDecimals = 2;
    QtyDecimals = 2;
    TotalDecimals = QStringLiteral("2");
    AuditOnSave = QStringLiteral("False");
}

// Writes two rows that must agree: the goods row with its total stock and the warehouse row that
// holds it. For a price of 100 and a stock of 8, both show 8 and every cost field is 20. A change
// to one row's stock or cost needs the same change in the other.
void insertShopGoods(Database &db, const QString &sn, double price, double stock, const QString &name)
{
    db.insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                            {QStringLiteral("g_name"), name},
                                            {QStringLiteral("g_jm"), QStringLiteral("MJ")},
                                            {QStringLiteral("dw_name"), QStringLiteral("条")},
                                            {QStringLiteral("gc_sn"), QStringLiteral("1001")},
                                            {QStringLiteral("g_sj"), price},
                                            {QStringLiteral("g_lsj"), price},
                                            {QStringLiteral("g_jj"), price / 5},
                                            {QStringLiteral("g_pjjj"), price / 5},
                                            {QStringLiteral("g_kc"), stock},
                                            {QStringLiteral("g_jy"), 0},
                                            {QStringLiteral("g_xspl"), 0}});
    // The row is tied to the goods by g_sn alone, and all of the stock lies in this one warehouse,
    // so the goods total equals the sum over warehouses.
    db.insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), sn},
                                           {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                           {QStringLiteral("kc_sl"), stock},
                                           {QStringLiteral("kc_zsl"), stock},
                                           {QStringLiteral("kc_cbj"), price / 5},
                                           {QStringLiteral("kc_xssl"), 0}});
}

// Only hy_zhje receives the stored value; the other amounts and counters start at 0. Name and
// mobile are fixed, so two members made here share them, and a test that looks one up must use the
// number or the card. The password is passed to the insert as given.
void insertShopMember(Database &db, const QString &sn, const QString &card, double stored, const QString &password)
{
    db.insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                           {QStringLiteral("hy_bh"), card},
                                           {QStringLiteral("hy_name"), QStringLiteral("王芳")},
                                           {QStringLiteral("hy_jm"), QStringLiteral("WF")},
                                           {QStringLiteral("hy_status"), 1},
                                           {QStringLiteral("hl_sn"), QStringLiteral("100003")},
                                           {QStringLiteral("hh_sn"), QStringLiteral("100001")},
                                           {QStringLiteral("hy_mm"), password},
                                           {QStringLiteral("hy_jf"), 0},
                                           {QStringLiteral("hy_zjf"), 0},
                                           {QStringLiteral("hy_zhje"), stored},
                                           {QStringLiteral("hy_ye"), 0},
                                           {QStringLiteral("hy_zje"), 0},
                                           {QStringLiteral("hy_sj"), 0},
                                           {QStringLiteral("hy_cs"), 0},
                                           {QStringLiteral("hy_mobile"), QStringLiteral("13900001111")},
                                           {QStringLiteral("hy_jrrq"), QStringLiteral("2026-01-02")}});
}

// Makes the shop's database, and the account-set registry data/codeinfo.dll with its built-in set.
//
//   storlane-initdb [home folder]
//       Without a server in the settings file: creates data/jxc.mdb with every table and its seed
//       rows when it is missing. A database file that exists is only looked at: the tool says
//       whether it is a database of ours, and changes nothing (exit 0 when it is ours, 2 when not).
//       With `[database] engine=postgresql` in the settings file: the same on the server's
//       database, which must exist (made by the server's administrator) and be empty; one that
//       holds tables of ours is left as it is (exit 0), one with other tables too (exit 2).
//
//   storlane-initdb --move-to-server [home folder]
//       Copies data/jxc.mdb into the empty server database the settings file names. Every value
//       of the file is checked first: while any would be refused or changed by the server, each is
//       listed by table, id and column and nothing is copied (exit 3). The copy is one
//       transaction; afterwards the books are recomputed on the server and every difference from
//       the stored values is listed, none repaired (exit 4). The file stays as it was.
//
// The home folder is STORLANE_HOME or the current folder when none is given.
#include "database/BooksCopy.h"
#include "database/DatabaseFile.h"
#include "database/EditionParams.h"
#include "database/Schema.h"
#include "common/BooksRecheck.h"
#include "common/PrintPrep.h"
#include "common/SystemParams.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

void say(const QString &text) { std::printf("%s\n", qPrintable(text)); }
void complain(const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

// The registry of account sets stays a file of each PC.
int makeRegistry()
{
    const QString registry = AppHome::path(QStringLiteral("data/codeinfo.dll"));
    if (QFile::exists(registry))
        return 0;
    try {
        auto db = Database::open(registry, true);
        CreateRegistryTables(*db);
        say(QStringLiteral("created ") + registry);
        return 0;
    } catch (const std::exception &e) {
        complain(QString::fromUtf8(e.what()));
        QFile::remove(registry);
        return 1;
    }
}

int makeFile(int rc)
{
    const QString path = AppHome::path(QStringLiteral("data/jxc.mdb"));
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        const DatabaseFileCheck check = CheckDatabaseFile(path);
        if (check.ours()) {
            say(QStringLiteral("数据库已存在，是本系统的数据库，未做任何修改：") + path);
            return rc;
        }
        complain(QStringLiteral("数据库文件已存在，但不是本系统可用的数据库，未做任何修改。") + check.reason);
        return 2;
    }
    try {
        InitEditionParams();
        RegisterReportCatalogSeeds(); // the report catalogue of a new database
        auto db = Database::open(path, true);
        CreateAllTables(*db);
        say(QStringLiteral("created ") + path);
        return rc;
    } catch (const std::exception &e) {
        complain(QString::fromUtf8(e.what()));
        QFile::remove(path);
        return 1;
    }
}

// A server's notes on what a statement skipped ("does not exist, skipping") are not the shop's.
std::unique_ptr<Database> openQuietly(const ServerSettings &settings)
{
    auto db = Database::openServer(settings);
    db->execScript(QStringLiteral("set client_min_messages = warning"));
    return db;
}

// The server's database: refused unless it holds no table at all. 0 when made (or already ours).
int checkTarget(Database &server, bool moving)
{
    if (const QString fault = ServerSortingFault(server); !fault.isEmpty()) {
        complain(fault + QStringLiteral("未做任何修改：") + server.path());
        return 2;
    }
    const BooksTarget target = InspectBooksTarget(server);
    if (target.state == BooksTarget::Empty)
        return 0;
    if (target.state == BooksTarget::Ours && !moving) {
        say(QStringLiteral("服务器上的数据库已有本系统的数据表，未做任何修改：") + server.path());
        return -1;
    }
    complain((target.state == BooksTarget::Ours
                  ? QStringLiteral("服务器上的数据库已有本系统的数据表，只能迁移到空的数据库，未做任何修改：")
                  : QStringLiteral("服务器上的数据库中已有别的数据表，不是本系统的数据库，未做任何修改："))
             + server.path() + QStringLiteral("（") + target.tables.mid(0, 10).join(QStringLiteral("、"))
             + QStringLiteral("）"));
    return 2;
}

int makeOnServer(const ServerSettings &settings, int rc)
{
    try {
        auto server = openQuietly(settings);
        if (const int refused = checkTarget(*server, false))
            return refused < 0 ? rc : refused;
        ApplyServerSetup(*server);
        InitEditionParams();
        RegisterReportCatalogSeeds();
        CreateAllTables(*server); // one transaction: all of it or nothing
        say(QStringLiteral("created ") + server->path());
        return rc;
    } catch (const std::exception &e) {
        complain(QString::fromUtf8(e.what()));
        return 1;
    }
}

int moveToServer(const std::optional<ServerSettings> &settings)
{
    if (!settings) {
        complain(QStringLiteral("设置文件没有指定数据库服务器（[database] engine=postgresql 及 host、dbname、user、"
                                "password），无法迁移。"));
        return 2;
    }
    const QString path = AppHome::path(QStringLiteral("data/jxc.mdb"));
    const DatabaseFileCheck check = CheckDatabaseFile(path);
    if (!check.ours()) {
        complain(QStringLiteral("不能迁移 %1：%2").arg(path, check.reason));
        return 2;
    }
    bool copiedAll = false;
    const auto unfinished = [&copiedAll] {
        complain(copiedAll ? QStringLiteral("数据已复制完毕，但账目的重算未完成。")
                           : QStringLiteral("迁移未完成：服务器上的数据库中没有留下任何数据表，可以改正后再迁移。"));
    };
    try {
        auto file = Database::open(path);
        say(QStringLiteral("正在检查 %1 的每一个数值……").arg(path));
        const QVector<ValueFault> faults = CheckValuesToCopy(*file);
        if (!faults.isEmpty()) {
            for (const ValueFault &f : faults)
                complain(f.text());
            complain(QStringLiteral("数据库文件中有 %1 处服务器不能接受的内容（最多列出 1000 处），未复制任何数据。"
                                    "请在本机改正后再迁移。")
                         .arg(faults.size()));
            return 3;
        }
        auto server = openQuietly(*settings);
        if (const int refused = checkTarget(*server, true))
            return refused;
        ApplyServerSetup(*server);
        InitEditionParams();
        RegisterReportCatalogSeeds();
        say(QStringLiteral("正在复制到 %1……").arg(server->path()));
        const QVector<CopiedTable> copied = CopyBooks(*file, *server);
        copiedAll = true;
        qint64 rows = 0;
        for (const CopiedTable &t : copied)
            rows += t.copiedRows;
        say(QStringLiteral("已复制 %1 个表，共 %2 行，各表行数与文件相同。").arg(copied.size()).arg(rows));
        say(QStringLiteral("正在服务器上重算账目……"));
        LoadSystemParams(*server, QDate::currentDate());
        const QStringList differences = RecheckBooks(*server);
        say(QStringLiteral("本机的数据库文件保持不变：") + path);
        if (!differences.isEmpty()) {
            for (const QString &d : differences)
                complain(d);
            complain(QStringLiteral("重算的账目与保存的数值有以上不符之处。数据已按文件原样复制，未做任何修正；"
                                    "请核对后在程序中处理。"));
            return 4;
        }
        say(QStringLiteral("重算的库存台账、库存、往来帐、发票和现金银行与保存的数值一致。"));
        return 0;
    } catch (const DatabaseError &e) {
        complain(e.message() + QStringLiteral("（") + e.file() + QStringLiteral("）"));
        unfinished();
        return 1;
    } catch (const std::exception &e) {
        complain(QString::fromUtf8(e.what()));
        unfinished();
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool move = false;
    QString home;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--move-to-server"))
            move = true;
        else
            home = arg;
    }
    if (!home.isEmpty())
        AppHome::setDir(home);
    else if (qEnvironmentVariableIsEmpty("STORLANE_HOME"))
        AppHome::setDir(QDir::currentPath());
    (void)AppSettings::databasePassword();
    const int rc = makeRegistry();
    const auto server = ServerSettings::fromSettings();
    if (move)
        return moveToServer(server);
    return server ? makeOnServer(*server, rc) : makeFile(rc);
}

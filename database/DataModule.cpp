// Data module: connections, shared queries and the program-wide error handler.
#include "database/DataModule.h"

#include "database/DatabaseFile.h"
#include "database/ErrorText.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TF_DataModule *F_DataModule = nullptr;

namespace {

std::function<void()> &terminateHook()
{
    static std::function<void()> hook = [] {
        QCoreApplication::exit(1);
        std::exit(1);
    };
    return hook;
}

// Default statements of the queries that windows open without setting one.
QString defaultStatement(const QString &name)
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        const QString gc = QStringLiteral("select * from jxc_goodsclass order by gc_sn,gc_key");
        const QString gc2 = QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by gc_sn,gc_key");
        for (const char *n : {"ADOQueryGoodsClass", "Q_GClass5", "Q_GClass7", "Q_GClassA", "Q_SptjClass"})
            m.insert(QString::fromLatin1(n), gc);
        for (const char *n : {"ADOQueryGoodsClass2", "Q_GoodsClassXsth", "Q_GClass", "Q_GClass2", "Q_GClass8"})
            m.insert(QString::fromLatin1(n), gc2);
        m.insert(QStringLiteral("Q_Ggxh"), QStringLiteral("select * from jxc_ggxh order by id desc"));
        m.insert(QStringLiteral("Q_Color"), QStringLiteral("select * from jxc_color order by id desc"));
        m.insert(QStringLiteral("Q_Dw"), QStringLiteral("select * from jxc_dw order by id desc"));
        const QList<QPair<const char *, const char *>> plain = {
            {"Q_GhsType", "jxc_ghstype"}, {"Q_Zone", "jxc_zone"}, {"Q_Khtype", "jxc_khtype"}, {"Q_Hyfl", "jxc_hyfl"},
            {"Q_Yhzh", "jxc_yhzh"},       {"Q_Role", "jxc_role"}, {"Q_Hyyh", "jxc_hyyh"},     {"Q_Dept", "jxc_dept"}};
        for (const auto &[q, t] : plain)
            m.insert(QString::fromLatin1(q),
                     QStringLiteral("select * from ") + QString::fromLatin1(t) + QStringLiteral(" order by id"));
        m.insert(QStringLiteral("Q_Djbz"), QStringLiteral("select *  from jxc_djbz order by id"));
        m.insert(QStringLiteral("Q_DjbzLs"),
                 QStringLiteral("select j_note from jxc_jhd where j_note<>'' order by id limit 10"));
        m.insert(QStringLiteral("Q_Goods6"),
                 QStringLiteral("select a.g_sn,a.g_name,a.g_jm,b.gc_name,a.dw_name,a.gg_name,a.color_name,a.g_sccs,"
                                "a.g_bz from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 and "
                                "a.g_sn<>'00000000' order by a.g_sn"));
        m.insert(QStringLiteral("Q_Goods7"),
                 QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_sccs,g_jm from jxc_goods where "
                                "g_jy=0 and g_sn<>'00000000' order by g_sn"));
        m.insert(QStringLiteral("Q_Goods8"),
                 QStringLiteral("select g_sn,g_name,g_jm,g_sptm,g_sj from jxc_goods where g_sn<>'00000000' and "
                                "g_jy=0 and g_sptm<>'' order by g_sn"));
        m.insert(QStringLiteral("Q_Tm"), QStringLiteral("select a.*,b.g_name,g_sptm,g_sj from jxc_tm a,jxc_goods b "
                                                        "where a.g_sn=b.g_sn order by a.id"));
        m.insert(QStringLiteral("QueryXtzt"), QStringLiteral("select * from jxc_xtzt order by id "));
        m.insert(QStringLiteral("Q_Ghsxx"), QStringLiteral("select * from jxc_ghsxx where ghs_forbid=0  order by id"));
        m.insert(QStringLiteral("Q_Khxx"), QStringLiteral("select * from jxc_khxx where kh_forbid=0 order by id"));
        return m;
    }();
    return map.value(name);
}

} // namespace

TF_DataModule::TF_DataModule()
{
    setObjectName(QStringLiteral("F_DataModule"));
    F_DataModule = this;
}

TF_DataModule::~TF_DataModule()
{
    if (F_DataModule == this)
        F_DataModule = nullptr;
}

void TF_DataModule::DataModuleCreate()
{
    // The settings file may name a server that holds the books of every PC of the shop.
    if (const auto server = ServerSettings::fromSettings()) {
        closeMain();
        m_mainPath = server->dbname + QStringLiteral("@") + server->host;
        m_main = Database::openServer(*server);
        return;
    }
    const QString path = AppHome::path(QStringLiteral("data/jxc.mdb"));
    // Only a database of ours is made writable: any other file stays exactly as it is.
    if (CheckDatabaseFile(path).ours()) {
        const auto perms = QFile::permissions(path);
        if (!(perms & QFileDevice::WriteOwner))
            QFile::setPermissions(path, perms | QFileDevice::WriteOwner); // failure shows on open
    }
    connectMain(QStringLiteral("jxc.mdb"));
}

void TF_DataModule::connectMain(const QString &fileName)
{
    const QString folder = AppHome::path(QStringLiteral("data"));
    const auto path = SafePath::child(folder, fileName);
    if (!path)
        throw DatabaseError(DbFault::CannotOpen, QStringLiteral("数据库文件名不合法：") + fileName, fileName);
    // The password setting must exist (account sets share it); SQLite itself has none.
    (void)AppSettings::databasePassword();
    openMain(*path);
}

void TF_DataModule::setTerminate(std::function<void()> terminate) { terminateHook() = std::move(terminate); }

namespace {

// Whether the database file of an error is not there at all (an absolute path: the errors
// that name a file name alone are of another kind).
bool isMissing(const QString &file)
{
    const QFileInfo info(QDir::fromNativeSeparators(file));
    return info.isAbsolute() && !info.exists();
}

} // namespace

void TF_DataModule::ApplicationEvents1Exception(std::exception_ptr error)
{
    // The action that raised the error is abandoned; whatever it left open on the
    // connection is undone before anything else runs on it.
    if (F_DataModule && F_DataModule->ADOConn())
        F_DataModule->ADOConn()->rollbackAbandoned();
    try {
        std::rethrow_exception(std::move(error));
    } catch (const DatabaseError &e) {
        // Decided by the kind of the error, never by its text: every error names the file.
        if (e.kind() == DbFault::CannotOpen && isMissing(e.file())) {
            // Nothing is wrong with a file that is not there: say where it was looked for.
            Messages::info(e.message() + QStringLiteral("\r\n\r\n系统将退出！"));
            terminateHook()();
            return;
        }
        if (e.kind() == DbFault::CannotOpen && ServerSettings::fromSettings()) {
            // The server named by the settings cannot be reached: the message names it and why.
            Messages::info(e.message() + QStringLiteral("\r\n\r\n系统将退出！"));
            terminateHook()();
            return;
        }
        if (e.endsProgram()) {
            Messages::info(QStringLiteral("数据库格式不可识别！\r\n\r\n") + e.message()
                           + QStringLiteral("\r\n\r\n系统将退出！"));
            terminateHook()();
            return;
        }
        Messages::info(DatabaseErrorText(e));
    } catch (const std::exception &e) {
        Messages::info(QString::fromUtf8(e.what()).toLower());
    } catch (...) {
        Messages::info(QStringLiteral("未知错误"));
    }
}

Database &TF_DataModule::db() const
{
    if (!m_main)
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("数据库未连接"),
                            m_mainPath.isEmpty() ? QStringLiteral("jxc.mdb") : m_mainPath);
    return *m_main;
}

void TF_DataModule::openMain(const QString &path)
{
    closeMain();
    m_mainPath = path;
    // Before the open, which switches the file to write-ahead logging.
    const DatabaseFileCheck check = CheckDatabaseFile(path);
    if (!check.ours())
        throw DatabaseError(check.state == DatabaseFileState::Missing || check.state == DatabaseFileState::Unreadable
                                ? DbFault::CannotOpen
                                : DbFault::NotOurs,
                            check.reason, QDir::toNativeSeparators(path));
    m_main = Database::open(path);
}

void TF_DataModule::closeMain()
{
    for (SharedQuery *q : std::as_const(m_queries))
        if (q->name() != QStringLiteral("QueryXtzt") && q->name() != QStringLiteral("QueryTmpZT"))
            q->close();
    m_main.reset();
}

void TF_DataModule::openRegistry(const QString &path)
{
    closeRegistry();
    m_registry = Database::open(path);
}

void TF_DataModule::closeRegistry() { m_registry.reset(); }

SharedQuery *TF_DataModule::query(const QString &name)
{
    auto it = m_queries.find(name);
    if (it != m_queries.end())
        return *it;
    const bool onRegistry = name == QStringLiteral("QueryXtzt") || name == QStringLiteral("QueryTmpZT");
    auto *q = new SharedQuery(
        name, [this, onRegistry]() -> Database * { return onRegistry ? m_registry.get() : m_main.get(); },
        defaultStatement(name), this);
    m_queries.insert(name, q);
    return q;
}

Database &MainDb()
{
    if (!F_DataModule)
        throw DatabaseError(DbFault::NotConnected, QStringLiteral("数据模块未创建"), QStringLiteral("jxc.mdb"));
    return F_DataModule->db();
}

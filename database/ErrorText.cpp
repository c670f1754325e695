// The wording of caught errors.
#include "database/ErrorText.h"

#include "database/Database.h"

namespace {

// The same wording for every action a database error stopped.
const QString kNotDone = QStringLiteral("\r\n\r\n本次操作未完成。");

// SQLite names the failed constraint after a colon: "UNIQUE constraint failed: t.col"; the
// layer's own checks say what failed in Chinese. The statement is left out.
QString constraintText(const QString &message)
{
    const QString failed = QStringLiteral("failed: ");
    const QString what = (message.contains(failed) ? message.section(failed, 1) : message)
                             .section(QStringLiteral("，语句"), 0, 0)
                             .trimmed();
    if (message.contains(QStringLiteral("UNIQUE")))
        return QStringLiteral("数据重复，%1 已经存在！").arg(what);
    if (message.contains(QStringLiteral("NOT NULL")))
        return QStringLiteral("必须填写的内容是空的：%1！").arg(what);
    const QString reason = what.isEmpty() ? message : what;
    return QStringLiteral("数据不符合数据库的要求：") + reason
           + (reason.endsWith(QStringLiteral("！")) ? QString() : QStringLiteral("！"));
}

} // namespace

QString DatabaseErrorText(const DatabaseError &e)
{
    switch (e.kind()) {
    case DbFault::Busy:
        return QStringLiteral("数据库正被其他用户或程序占用，请稍后再试！") + kNotDone;
    case DbFault::Full:
        return QStringLiteral("磁盘空间已满，数据无法写入！请腾出磁盘空间后再试。") + kNotDone;
    case DbFault::ReadOnly:
        return QStringLiteral("数据库文件不允许写入，数据无法保存！") + kNotDone;
    case DbFault::TooLong:
        return (e.message().contains(QStringLiteral("超过允许的长度"))
                    ? e.message().section(QStringLiteral("，语句"), 0, 0)
                    : QStringLiteral("内容超过允许的长度"))
               + QStringLiteral("！") + kNotDone;
    case DbFault::Constraint:
        return constraintText(e.message()) + kNotDone;
    case DbFault::Statement:
        return QStringLiteral("数据库语句出错：") + e.message() + kNotDone;
    case DbFault::NotConnected:
        // With a code the server's connection was lost (or could not be made again); nothing of
        // the action was kept.
        return (e.code() != 0 ? QStringLiteral("与数据库服务器的连接中断了，没有保存任何修改！")
                              : QStringLiteral("数据库未连接！"))
               + kNotDone;
    case DbFault::CannotOpen:
    case DbFault::NotOurs:
        return e.message() + kNotDone; // worded where it is thrown: "无法打开数据库文件 …"
    default:
        // Without a result code of SQLite the program itself worded it ("这个帐套已经不存在了！").
        return (e.code() == 0 ? e.message() : QStringLiteral("数据库出错：") + e.message()) + kNotDone;
    }
}

QString ErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DatabaseError *>(&e))
        return DatabaseErrorText(*db);
    return QString::fromUtf8(e.what());
}

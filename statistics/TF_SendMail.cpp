// Mail of the daily report workbooks and the test mail.
#include "statistics/TF_SendMail.h"

#include "common/ServiceSettings.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/Messages.h"
#include "platform/SafePath.h"
#include "platform/Workbook.h"
#include "statistics/DailyReport.h"

#include <QFile>

// Mails yesterday's report sheets as workbook attachments, at most once a day after a successful
// send, and sends a test mail on request. The settings row in jxc_email names the mailbox, the
// reports wanted and the day of the last mail. Sheets are computed first, written to the program
// directory, read back into memory, sent through the replaceable transport and then removed.
// EditFlag becomes "ok" only after a mail was sent, and MailDue is set to "0" on every return from
// the daily run.
TF_SendMail::TF_SendMail() : m_transport(net::makeCurlMail()) {}
TF_SendMail::~TF_SendMail() = default;

// Takes ownership; the transport used until now is destroyed.
void TF_SendMail::setTransport(std::unique_ptr<net::MailTransport> transport) { m_transport = std::move(transport); }

TF_SendMail::Sender TF_SendMail::publicSender()
{
    const services::PublicMailbox m = services::publicMailbox();
    return {m.address, m.host, m.password};
}

bool TF_SendMail::complete(const Sender &sender, const QString &to)
{
    return !sender.address.isEmpty() && !sender.host.isEmpty() && !sender.password.isEmpty() && !to.isEmpty();
}

// Both the daily and the test mail pass through here. Incomplete settings are answered with an
// error before the transport is touched, leaving the result's other fields at their defaults. The
// sender's address also serves as the login name.
net::MailResult TF_SendMail::send(const Sender &sender, const QString &to, const QString &subject,
                                  const QString &body, const QList<net::MailAttachment> &attachments)
{
    net::MailResult result;
    if (!complete(sender, to)) {
        result.error = QStringLiteral("邮件发送参数不完整");
        return result;
    }
    net::MailMessage m;
    m.from = sender.address;
    m.to = {to};
    m.subject = subject;
    m.body = body;
    m.attachments = attachments;
    result = m_transport->send({sender.host, Port, sender.address, sender.password}, m);
    return result;
}

void TF_SendMail::sendmail() { sendmail(MainDb(), QDate::currentDate()); }

// Only the first row by id counts. A missing row, or an e_date equal to today, ends the run
// without a mail. On 2 March 2024 the sheets and the subject are for 2024-03-01, while e_date is
// compared with and later set to 2024-03-02.
void TF_SendMail::sendmail(Database &db, const QDate &today)
{
    EditFlag.clear();
    m_lastError.clear();
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    const auto row = db.one(QStringLiteral("select * from jxc_email order by id"));
    if (!row || row->text(QStringLiteral("e_date")) == todayText) {
        MailDue = QStringLiteral("0");
        return;
    }
    const QString to = row->text(QStringLiteral("e_email")).trimmed();
    const QString stored = row->text(QStringLiteral("e_sqpwd"));
    // A password with the "sealed:" prefix is opened first; one without it is used as stored. The
    // mailbox is sender and recipient at once, unless the public sender replaces the first.
    Sender sender{to, row->text(QStringLiteral("e_smtp")).trimmed(),
                  stored.startsWith(QLatin1String("sealed:")) ? AppSettings::openSecret(stored) : stored};
    if (row->integer(QStringLiteral("e_lx")) == 2)
        sender = publicSender();

    const QDate yesterday = today.addDays(-1);
    const auto period = dailyreport::Period::ofDay(yesterday);
    QList<dailyreport::Sheet> sheets;
    const auto on = [&](const char *c) { return IsTrue(row->text(QString::fromLatin1(c))); };
    QStringList files;
    QList<net::MailAttachment> attachments;
    // All sheets are computed before any file is written, so a database error can return here with
    // nothing to clean up.
    try {
        if (on("e_fj1"))
            sheets << dailyreport::goodsSales(db, period);
        if (on("e_fj2"))
            sheets << dailyreport::categorySales(db, period);
        if (on("e_fj3"))
            sheets << dailyreport::salespersonCommission(db, period, CurAdminName)
                   << dailyreport::salesDocuments(db, period);
        if (on("e_fj4"))
            sheets << dailyreport::receiptsDaily(db, period);
    } catch (const DatabaseError &e) {
        MailDue = QStringLiteral("0");
        m_lastError = DatabaseErrorText(e);
        Messages::error(DatabaseErrorText(e));
        return;
    }
    bool written = true;
    for (const auto &sheet : sheets) {
        const QString name = CurAccountSetName + sheet.fileName;
        const auto path = SafePath::child(AppHome::dir(), name);
        if (!path) {
            written = false;
            break;
        }
        // Listed before writing, so that a file left half written is removed as well.
        files << *path;
        if (!workbook::writeSheet(*path, QStringLiteral("Sheet1"), sheet.captions, sheet.cells())) {
            written = false;
            break;
        }
        QFile f(*path);
        if (!f.open(QIODevice::ReadOnly)) {
            written = false;
            break;
        }
        // The attachment holds the file's bytes, not its path, so the file may be deleted
        // afterwards.
        attachments << net::MailAttachment{name, f.readAll()};
    }

    const QString subject = yesterday.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 日数据报表");
    net::MailResult result;
    if (written)
        result = send(sender, to, subject, subject + QStringLiteral("，详见附件。"), attachments);
    else
        result.error = QStringLiteral("报表文件不能写入程序目录");
    // Reached whether the mail was sent, refused or never tried; the flag and the files are
    // settled before the result is judged.
    MailDue = QStringLiteral("0");
    for (const QString &f : files)
        QFile::remove(f);
    if (!result.sent) {
        // Recorded for every mail not sent, also when the condition below shows no message.
        m_lastError = result.error;
        // A refused login or message, or a sender not set up, goes unreported; a server that
        // cannot be reached (or a workbook that cannot be written) is told once.
        if (!result.reached && (complete(sender, to) || !written))
            Messages::error(result.error.toLower());
        return;
    }
    EditFlag = QStringLiteral("ok");
    try {
        // Stored only after a successful send, so after a failure a later call on the same day
        // will try again.
        db.exec(QStringLiteral("update jxc_email set e_date = ? where id = ?"), {todayText, row->value(QStringLiteral("id"))});
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Uses the values passed in, not the stored row, so settings can be tried before they are saved.
// Kind 2 changes only the sender; the mail still goes to the given address. Errors are left in
// m_lastError without a message.
bool TF_SendMail::testmail(const QString &address, const QString &host, const QString &password, int kind)
{
    EditFlag.clear();
    Sender sender{address.trimmed(), host.trimmed(), password.trimmed()};
    if (kind == 2)
        sender = publicSender();
    const net::MailResult result = send(sender, address.trimmed(), QStringLiteral("测试邮件"),
                                        QStringLiteral("测试邮件，没有其他信息了。"), {});
    m_lastError = result.error;
    if (result.sent)
        EditFlag = QStringLiteral("ok");
    return result.sent;
}

// Created at the first call and shared from then on, so a transport set once serves later mails
// too.
TF_SendMail &F_SendMail()
{
    static TF_SendMail sender;
    return sender;
}

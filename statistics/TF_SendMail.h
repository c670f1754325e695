// The daily report mail and the test mail of "系统设置". Never shown: it holds the mail
// transport (libcurl SMTP) and offers sendmail and testmail. The shared public sender
// mailbox (sender kind 2) is kept in the settings file (common/ServiceSettings.h) and set in
// the SMS settings window; empty until an administrator sets it.
#pragma once
#include "platform/Net.h"

#include <QDate>
#include <QString>
#include <memory>

class Database;

class TF_SendMail {
public:
    TF_SendMail();
    ~TF_SendMail();

    // The daily mail of yesterday's workbooks to e_email. EditFlag "ok" on success, MailDue
    // "0" after every run; e_date moves to today only on success. The workbooks are written
    // into the program folder and deleted after every run.
    void sendmail();
    void sendmail(Database &db, const QDate &today);
    // A test mail with the values being edited: sender kind 0/1/2 as in the settings window.
    // EditFlag "ok" and true on success.
    bool testmail(const QString &address, const QString &host, const QString &password, int kind);

    QString lastError() const { return m_lastError; }
    // Tests put a fake mail server in place.
    void setTransport(std::unique_ptr<net::MailTransport> transport);

    // The SMTP port the programs use.
    static constexpr int Port = 25;

private:
    struct Sender {
        QString address, host, password;
    };
    static Sender publicSender();
    static bool complete(const Sender &sender, const QString &to);
    net::MailResult send(const Sender &sender, const QString &to, const QString &subject, const QString &body,
                         const QList<net::MailAttachment> &attachments);

    std::unique_ptr<net::MailTransport> m_transport;
    QString m_lastError;
};

// The one instance, made on first use.
TF_SendMail &F_SendMail();

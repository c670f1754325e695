// The daily report mail: yesterday's five workbooks by mail, the period to the last second of
// yesterday, e_date moved only by a mail sent, the shared sender of kind 2, and the
// salesperson commission kinds on one fixture.
#include "FakeMailServer.h"
#include "LoopbackSmtp.h"
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/Workbook.h"
#include "statistics/DailyReport.h"
#include "statistics/TF_SendMail.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Drives the daily report mail from ledger rows and slips through to the workbooks attached to it,
// and checks the commission report behind one of them. The fixture fills the mail settings and
// swaps the transport of the shared F_SendMail() object, so a test calls sendmail with a fixed day
// and then inspects the captured message, the stored e_date, the session globals and the workbooks
// left on disk. One test sends through libcurl to a loopback SMTP server instead. The commission
// fixture builds on the same set-up but calls the report function directly and compares one staff
// member and kind per case.
const QDate kToday(2026, 12, 16);
// Must stay the day before kToday. It is text because the rows' timestamps are made by appending a
// time to it.
const QString kYesterday = QStringLiteral("2026-12-15");

class DailyMailTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The session values are globals that outlive a test, so they are cleared before this
        // test's own are set.
        ClearSessionGlobals();
        CurAdminName = QStringLiteral("admin");
        // The account set name becomes the prefix of the attachment names checked below.
        CurAccountSetName = QStringLiteral("本店");
        AmountDecimals = 2;
        QtyDecimals = 2;
        auto fake = std::make_unique<FakeMailServer>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        server = fake.get();
        F_SendMail().setTransport(std::move(fake));
        // An update, so the settings row must already be there. The e_date of the 14th makes a
        // mail due on the 16th. The four e_fj switches give five workbooks because e_fj3 stands
        // for two of them.
        db().exec(QStringLiteral("update jxc_email set e_lx = 1, e_email = 'boss@example.com', e_smtp = "
                                 "'smtp.example.com', e_sqpwd = ?, e_fj1 = 1, e_fj2 = 1, e_fj3 = 1, e_fj4 = 1, "
                                 "e_send = 1, e_date = '2026-12-14'"),
                  {AppSettings::sealSecret(QStringLiteral("pw1"))});
        goods(QStringLiteral("10000001"), QStringLiteral("铅笔"), 0, 0);
        // The goods summary names the goods' own supplier.
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("300001")},
                                                  {QStringLiteral("ghs_name"), QStringLiteral("文具厂")}});
        // Supplier 300001 is set on the goods while the ledger rows carry 100001.
        db().exec(QStringLiteral("update jxc_goods set ghs_sn = '300001' where g_sn = '10000001'"));
    }
    void TearDown() override
    {
        // F_SendMail() outlives the fixture, so the fake must not stay installed for whatever runs
        // next.
        F_SendMail().setTransport(net::makeCurlMail());
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // The commission class decides how the commission figure is read: 1 is an amount per piece, 2
    // a percentage of the sales amount, 3 a percentage of the profit. Class 0 leaves the goods
    // without a commission of their own.
    void goods(const QString &sn, const QString &name, int commissionClass, double commission)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), name},
                                                  {QStringLiteral("gc_sn"), QStringLiteral("1000")},
                                                  {QStringLiteral("dw_name"), QStringLiteral("支")},
                                                  {QStringLiteral("g_tclb"), commissionClass},
                                                  {QStringLiteral("g_tc"), commission}});
    }
    // Designated initialisers must name the fields in the order declared here. What a caller omits
    // falls back to the pencil goods, no staff and zero.
    struct Ledger {
        QString flag, when, goods = QStringLiteral("10000001"), staff;
        double qty = 0, amount = 0, profit = 0, price = 0, cost = 0;
    };
    // The total cost is derived as amount less profit, for example 200 − 30 = 170, while price and
    // cost per unit are stored as given and need not agree with it. Every row gets the same slip
    // number, returns and receipts included.
    void ledger(const Ledger &l)
    {
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("gl_flag"), l.flag},         {QStringLiteral("gl_kdrq"), l.when},
                     {QStringLiteral("gl_djh"), QStringLiteral("XS26121510001")},
                     {QStringLiteral("g_sn"), l.goods},           {QStringLiteral("g_name"), QStringLiteral("铅笔")},
                     {QStringLiteral("gl_sl"), l.qty},            {QStringLiteral("gl_zje"), l.amount},
                     {QStringLiteral("gl_je"), l.amount},         {QStringLiteral("gl_taxje"), 0},
                     {QStringLiteral("gl_lr"), l.profit},         {QStringLiteral("gl_zcb"), l.amount - l.profit},
                     {QStringLiteral("gl_dj"), l.price},          {QStringLiteral("gl_dzl"), 1},
                     {QStringLiteral("gl_cbj"), l.cost},          {QStringLiteral("u_name"), l.staff},
                     {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                     {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                     {QStringLiteral("ghs_name"), QStringLiteral("文具厂")}});
    }
    // The sales of the mail test: 200 with profit 30, a return of -40 with -6 at the last
    // second of yesterday, and a sale at midnight today that stays out.
    void sales()
    {
        // With the return below, yesterday comes to 20 − 4 = 16 pieces, 200 − 40 = 160 in sales
        // and 30 − 6 = 24 profit.
        ledger({.flag = "xs", .when = kYesterday + " 10:00:00", .qty = 20, .amount = 200, .profit = 30});
        ledger({.flag = "xt", .when = kYesterday + " 23:59:59", .qty = -4, .amount = -40, .profit = -6});
        ledger({.flag = "xs", .when = "2026-12-16 00:00:00", .qty = 100, .amount = 1000, .profit = 100});
        // A receipt, which belongs in the receipts workbook and must not enter the sales sums.
        ledger({.flag = "cj", .when = kYesterday + " 09:00:00", .qty = 50, .amount = 300});
        // The document list is checked against slip headers, not ledger rows. Due 200 and paid 150
        // leave 50 outstanding.
        db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, "
                                 "ls_hkje, ls_status, ls_lr, u_sn, a_name) values ('XS26121510001', '100001', "
                                 "'100001', ?, 200, 150, 0, 0, 1, 30, '100001', 'admin')"),
                  {kYesterday + " 10:00:00"});
        db().exec(QStringLiteral("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, "
                                 "th_status, th_lr, u_sn, a_name) values ('XT26121510001', '100001', '100001', ?, 40, "
                                 "40, 0, 1, -6, '100001', 'admin')"),
                  {kYesterday + " 23:59:59"});
    }
    QString eDate() { return db().text(QStringLiteral("select e_date from jxc_email")); }
    // Looks in the application's home directory, where a workbook not cleaned up after a mail
    // would remain.
    QStringList workbooksLeft() const
    {
        return QDir(AppHome::dir()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }
    // The workbook reader takes a path, so the bytes go through a temporary file. The sheet is
    // returned by value and does not depend on the directory, which is removed on return. ASSERT
    // macros cannot be used in a function that returns a value, so an unreadable workbook is
    // reported and yields an empty sheet; callers check the row count before indexing.
    workbook::Sheet attachment(const net::MailAttachment &a)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.xlsx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(a.data);
        // Closing flushes the buffered bytes; the reader opens the file by its path.
        f.close();
        auto sheet = workbook::readFirstSheet(path);
        EXPECT_TRUE(sheet.has_value()) << a.fileName.toStdString();
        return sheet.value_or(workbook::Sheet{});
    }

    // Not owned: F_SendMail() holds the fake. The pointer must not be used once another transport
    // has been set.
    FakeMailServer *server = nullptr;
};

TEST_F(DailyMailTest, MailsYesterdaysFiveWorkbooksAndMovesTheDateOnlyWhenSent)
{
    sales();
    F_SendMail().sendmail(db(), kToday);
    // An ASSERT, because first() on an empty list is not allowed.
    ASSERT_EQ(server->sent.size(), 1);
    const auto &[smtp, mail] = server->sent.first();
    EXPECT_EQ(smtp.host, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(smtp.port, 25);
    EXPECT_EQ(smtp.account, QStringLiteral("boss@example.com"));
    EXPECT_EQ(smtp.password, QStringLiteral("pw1")); // opened from its sealed form
    EXPECT_EQ(mail.from, QStringLiteral("boss@example.com"));
    // With sender kind 1 the owner's mailbox is both sender and recipient.
    EXPECT_EQ(mail.to, QStringList{QStringLiteral("boss@example.com")});
    EXPECT_EQ(mail.subject, QStringLiteral("2026-12-15 日数据报表"));
    EXPECT_EQ(mail.body, QStringLiteral("2026-12-15 日数据报表，详见附件。"));
    EXPECT_EQ(mail.charset, QByteArray("gb2312"));
    EXPECT_TRUE(mail.highPriority);
    QStringList names;
    for (const auto &a : mail.attachments)
        names << a.fileName;
    // The order matters too, since the checks below pick the attachments by index.
    EXPECT_EQ(names, (QStringList{"本店商品销售汇总表.xlsx", "本店商品销售分类统计表.xlsx", "本店业务员业绩统计.xlsx",
                                  "本店销售退货单据表.xlsx", "本店入库日报.xlsx"}));

    const workbook::Sheet goodsSheet = attachment(mail.attachments.at(0));
    ASSERT_EQ(goodsSheet.rows.size(), 2);
    EXPECT_EQ(goodsSheet.rows.at(0), (QStringList{"商品编号", "商品名称", "最近供货商名称", "销售数量", "总销售额",
                                                  "毛利", "毛利率(%)"}));
    // The margin is 24 / 160 = 15 %. Had the sale at midnight today been counted, the quantity
    // would be 116.
    EXPECT_EQ(goodsSheet.rows.at(1), (QStringList{"10000001", "铅笔", "文具厂", "16", "160", "24", "15"}));
    const workbook::Sheet categorySheet = attachment(mail.attachments.at(1));
    ASSERT_EQ(categorySheet.rows.size(), 2);
    // Both ledger goods rows fall into one category, so its totals equal those of the single
    // goods.
    EXPECT_EQ(categorySheet.rows.at(1), (QStringList{"默认类别", "16", "160", "24", "15"}));
    EXPECT_EQ(attachment(mail.attachments.at(2)).rows.size(), 1); // captions only: nobody earns commission
    const workbook::Sheet documents = attachment(mail.attachments.at(3));
    // The captions, one sale and one return.
    ASSERT_EQ(documents.rows.size(), 3);
    EXPECT_EQ(documents.rows.at(1).first(), QStringLiteral("XT26121510001")); // the latest first
    EXPECT_EQ(documents.rows.at(1).at(10), QStringLiteral("顾客退货"));
    EXPECT_EQ(documents.rows.at(2).at(6), QStringLiteral("50")); // outstanding of the sale
    const workbook::Sheet receipts = attachment(mail.attachments.at(4));
    ASSERT_EQ(receipts.rows.size(), 2);
    // Only the receipt row qualifies; the comparison stops after the first four columns.
    EXPECT_EQ(receipts.rows.at(1).mid(0, 4), (QStringList{"文具厂", kYesterday + " 09:00:00", "10000001", "铅笔"}));

    EXPECT_EQ(EditFlag, QStringLiteral("ok"));
    EXPECT_EQ(MailDue, QStringLiteral("0"));
    // The date stored is the day of sending, not the day reported on.
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-16"));
    EXPECT_TRUE(workbooksLeft().isEmpty());

    // Sent today already: nothing more goes out.
    F_SendMail().sendmail(db(), kToday);
    // The e_date moved by the first call is what holds back the second.
    EXPECT_EQ(server->sent.size(), 1);
}

// The libcurl transport, pointed at the loopback server instead of port 25.
class ToLoopback : public net::MailTransport {
public:
    explicit ToLoopback(int port) : m_port(port) {}
    net::MailResult send(const net::MailServer &server, const net::MailMessage &message) override
    {
        // The settings arrive as a const reference, so a copy is redirected. Only host and port
        // change; account, password and message reach libcurl as the sender built them.
        net::MailServer s = server;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        return m_curl->send(s, message);
    }

private:
    std::unique_ptr<net::MailTransport> m_curl = net::makeCurlMail();
    int m_port;
};

TEST_F(DailyMailTest, TheMailReachesAnSmtpServerWithWorkbooksThatOpen)
{
    sales();
    SmtpSession session;
    // The SMTP session is filled in by the server while the test runs, so access to it is shared
    // under this lock.
    std::mutex lock;
    // The handler keeps pointers to the session and the lock. Both are declared before the server
    // and are therefore destroyed after it.
    LoopbackServer smtpServer(smtp(&session, &lock, false));
    // This replaces the fake, so the fixture's server pointer is not to be used in this test.
    F_SendMail().setTransport(std::make_unique<ToLoopback>(smtpServer.port()));
    F_SendMail().sendmail(db(), kToday);
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-16"));

    std::lock_guard<std::mutex> guard(lock);
    // The login is a zero byte, the account, another zero byte and the password: 1 + 16 + 1 + 3 =
    // 21 bytes. The length is given because the text would otherwise end at its first zero byte.
    EXPECT_EQ(session.login, QByteArray("\0boss@example.com\0pw1", 21));
    EXPECT_EQ(session.mailFrom, "MAIL FROM:<boss@example.com>");
    EXPECT_EQ(session.rcptTo, "RCPT TO:<boss@example.com>");
    // The 10 skips the characters of boundary=" itself, so that b points at the first character of
    // the value.
    const qsizetype b = session.data.indexOf("boundary=\"") + 10;
    // In the body each delimiter line is the declared boundary with two hyphens in front.
    const QByteArray boundary = "--" + session.data.mid(b, session.data.indexOf('"', b) - b);
    QList<workbook::Sheet> sheets;
    const QByteArray &data = session.data;
    // Steps from one delimiter to the next. Searching from at + 1 avoids finding the same one
    // again, and the last piece, which has no delimiter after it, runs to the end of the data.
    for (qsizetype at = data.indexOf(boundary); at >= 0; at = data.indexOf(boundary, at + 1)) {
        const qsizetype end = data.indexOf(boundary, at + 1);
        const QByteArray part = data.mid(at, end < 0 ? -1 : end - at);
        // The text body and the closing delimiter carry no such header and are passed over. The
        // content starts after the blank line that ends the part's headers, hence the 4 for its
        // two line ends; the base64 decoder skips the line breaks inside.
        if (part.contains("Content-Disposition: attachment"))
            sheets << attachment({QString(), QByteArray::fromBase64(part.mid(part.indexOf("\r\n\r\n") + 4))});
    }
    ASSERT_EQ(sheets.size(), 5);
    ASSERT_EQ(sheets.first().rows.size(), 2);
    // The same figures as with the fake transport, so encoding and transfer have not damaged the
    // workbook.
    EXPECT_EQ(sheets.first().rows.at(1), (QStringList{"10000001", "铅笔", "文具厂", "16", "160", "24", "15"}));
    EXPECT_EQ(sheets.at(4).rows.size(), 2);
}

TEST_F(DailyMailTest, ARefusedLoginLeavesTheDateAndNoWorkbookAndShowsNothing)
{
    sales();
    // The second value separates a server that answered and refused from one that was not reached;
    // only the latter leads to a message.
    server->answer = {false, true, QStringLiteral("Login denied")};
    F_SendMail().sendmail(db(), kToday);
    // The attempt did reach the transport; the failure comes from its answer.
    EXPECT_EQ(server->sent.size(), 1);
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-14"));
    EXPECT_TRUE(EditFlag.isEmpty());
    // MailDue is reset even when the mail fails, while e_date stays, so a later call tries again,
    // as the next one here does.
    EXPECT_EQ(MailDue, QStringLiteral("0"));
    EXPECT_TRUE(workbooksLeft().isEmpty());
    EXPECT_TRUE(messages().isEmpty());

    // A server that cannot be reached is told once, and is a failure all the same.
    server->answer = {false, false, QStringLiteral("Couldn't connect to server")};
    F_SendMail().sendmail(db(), kToday);
    // One entry after two failures shows that the refused login added none. The text is shown with
    // a small first letter.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("couldn't connect to server")});
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-14"));
    EXPECT_TRUE(workbooksLeft().isEmpty());
}

TEST_F(DailyMailTest, SenderKindTwoSendsFromTheSharedMailboxOfTheSettingsFile)
{
    // The owner's server and password are emptied, but e_email stays as set up and remains the
    // recipient.
    db().exec(QStringLiteral("update jxc_email set e_lx = 2, e_smtp = '', e_sqpwd = '', e_fj1 = 0, e_fj2 = 0, e_fj3 = "
                             "1, e_fj4 = 0"));
    F_SendMail().sendmail(db(), kToday);
    EXPECT_TRUE(server->sent.isEmpty()); // no shared mailbox set: a failed mail, told to nobody
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-14"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(workbooksLeft().isEmpty());

    // The shared mailbox comes from the application settings. Its password is expected to arrive
    // just as entered, unlike e_sqpwd, which is stored sealed.
    AppSettings::setValue(QStringLiteral("mail/public_address"), QStringLiteral("sender@mail.example.com"));
    AppSettings::setValue(QStringLiteral("mail/public_host"), QStringLiteral("smtp.mail.example.com"));
    AppSettings::setValue(QStringLiteral("mail/public_password"), QStringLiteral("ABCDEFGHIJKLMNOP"));
    F_SendMail().sendmail(db(), kToday);
    // A count of one also confirms that the first call never got as far as the transport.
    ASSERT_EQ(server->sent.size(), 1);
    const auto &[smtp, mail] = server->sent.first();
    EXPECT_EQ(smtp.host, QStringLiteral("smtp.mail.example.com"));
    EXPECT_EQ(smtp.account, QStringLiteral("sender@mail.example.com"));
    EXPECT_EQ(smtp.password, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(mail.from, QStringLiteral("sender@mail.example.com"));
    EXPECT_EQ(mail.to, QStringList{QStringLiteral("boss@example.com")});
    // Only e_fj3: the commission and the documents.
    ASSERT_EQ(mail.attachments.size(), 2);
    EXPECT_EQ(mail.attachments.at(1).fileName, QStringLiteral("本店销售退货单据表.xlsx"));
    EXPECT_EQ(eDate(), QStringLiteral("2026-12-16"));
}

// ------------------------------------------------------------------ commission kinds

struct CommissionCase {
    // The name becomes part of the test's name, so it must be unique and made of letters and
    // digits. Staff and kind together pick the report row.
    QString name, staff, kind;
    // Expected figures in the order in which the test compares them; a kind that does not use a
    // figure expects 0.
    double sales, commissionable, profit, commissionableProfit, quantity, commission;
};

// The parameter interface is added by itself because DailyMailTest already brings the test base
// class. Set-up, and with it the report, runs anew for each case.
class CommissionTest : public DailyMailTest, public ::testing::WithParamInterface<CommissionCase> {
protected:
    // Mode 0 earns the percentage on what customers paid, mode 1 on profit. The minimum is a
    // margin per unit that has to be exceeded before profit counts.
    void staff(const QString &sn, const QString &name, int mode, double rate, double minimum)
    {
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), sn},
                                                 {QStringLiteral("u_name"), name},
                                                 {QStringLiteral("u_tcfs"), mode},
                                                 {QStringLiteral("u_tc"), rate},
                                                 {QStringLiteral("u_zdlr"), minimum}});
    }
    // Writes the slip header and its entry in the customer accounts, tied by the slip number and
    // the staff number. Due less paid is what the owed kind works on.
    void account(const QString &slip, const QString &staffSn, double due, double paid)
    {
        db().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, u_sn) values (?, ?, 1, ?)"),
                  {slip, kYesterday + " 10:00:00", staffSn});
        db().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn) values "
                                 "(?, ?, ?, ?, 'kh', 'XS', ?)"),
                  {slip, kYesterday + " 10:00:00", due, paid, staffSn});
    }
    void SetUp() override
    {
        // Only the settings and the pencil goods come from here; sales() is not called, so its
        // rows cannot enter the sums.
        DailyMailTest::SetUp();
        goods(QStringLiteral("20000001"), QStringLiteral("按件"), 1, 2);
        goods(QStringLiteral("20000002"), QStringLiteral("按金额"), 2, 10);
        goods(QStringLiteral("20000003"), QStringLiteral("按利润"), 3, 20);
        staff(QStringLiteral("300001"), QStringLiteral("甲"), 0, 5, 0);
        staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 0);
        staff(QStringLiteral("300003"), QStringLiteral("丙"), 1, 10, 0);
        staff(QStringLiteral("300004"), QStringLiteral("丁"), 1, 10, 2);
        // 甲: a slip due 100, paid 80, with a line of goods of their own class (50), and
        // goods of the three classes sold.
        account(QStringLiteral("XS26121510001"), QStringLiteral("300001"), 100, 80);
        // These goods earn by their own class, so their 50 is taken out of both sides of the slip:
        // due 100 − 50 = 50 and paid 80 − 50 = 30.
        db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_zje, t_zp) values ('XS26121510001', "
                                 "'20000002', 50, '')"));
        ledger({.flag = "xs", .when = kYesterday + " 10:00:00", .goods = "20000001", .staff = "甲", .qty = 4,
                .amount = 40, .profit = 8});
        ledger({.flag = "xs", .when = kYesterday + " 10:00:00", .goods = "20000002", .staff = "甲", .qty = 1,
                .amount = 50, .profit = 10});
        ledger({.flag = "xs", .when = kYesterday + " 10:00:00", .goods = "20000003", .staff = "甲", .qty = 1,
                .amount = 30, .profit = 15});
        // 乙: paid in full, so the owed commission is 0 and its row is left out.
        account(QStringLiteral("XS26121510002"), QStringLiteral("300002"), 50, 50);
        // 丙 (no minimum): every sale counts; 丁 (minimum 2 a unit): only the margin above it.
        ledger({.flag = "xs", .when = kYesterday + " 11:00:00", .staff = "丙", .qty = 3, .amount = 30, .profit = 12,
                .price = 10, .cost = 6});
        ledger({.flag = "xs", .when = kYesterday + " 11:00:00", .staff = "丁", .qty = 3, .amount = 30, .profit = 12,
                .price = 10, .cost = 6});
        // The margin 7 − 6 − 2 = −1 is below the minimum, so the row drops out entirely: its
        // profit of 5 is missing from the expected 12 as well.
        ledger({.flag = "xs", .when = kYesterday + " 12:00:00", .staff = "丁", .qty = 5, .amount = 35, .profit = 5,
                .price = 7, .cost = 6});
        // Has to follow all the inserts, as the report reads the tables at this moment.
        rows = dailyreport::salespersonCommission(db(), dailyreport::Period::ofDay(QDate(2026, 12, 15)),
                                                  CurAdminName)
                   .rows;
    }
    Rows rows;
};

TEST_P(CommissionTest, EachKindSumsItsRowsForTheStaffMember)
{
    const CommissionCase &c = GetParam();
    QList<Row> found;
    for (const Row &r : rows)
        if (r.text(QStringLiteral("hz_txt1")) == c.staff && r.text(QStringLiteral("hz_flag")) == c.kind)
            found << r;
    // This case expects no row at all, so it ends before the comparison of figures.
    if (c.name == QLatin1String("owedZeroLeftOut")) {
        EXPECT_TRUE(found.isEmpty());
        return;
    }
    // Exactly one row: several slips or ledger rows of one staff member and kind must be summed,
    // not listed.
    ASSERT_EQ(found.size(), 1);
    const Row &r = found.first();
    // The report reuses general hz_ columns, so their meaning here is given only by this pairing
    // with the expected figures.
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_kc")), c.sales);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_kczje")), c.commissionable);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_rksl")), c.profit);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_rkzje")), c.commissionableProfit);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_cksl")), c.quantity);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_ckzje")), c.commission);
}

// The cases for goods with their own class follow from the set-up: 4 pieces × 2 = 8, 50 × 10 % = 5
// and 15 × 20 % = 3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CommissionTest,
    ::testing::Values(
        // 100 − 50 of the own-class line; commission 30 × 5 %.
        CommissionCase{"bySales", "甲", "1001", 50, 30, 0, 0, 0, 1.5},
        // owed: −(50 − 30) × 5 %.
        CommissionCase{"owed", "甲", "1002", 0, -20, 0, 0, 0, -1},
        CommissionCase{"owedZeroLeftOut", "乙", "1002", 0, 0, 0, 0, 0, 0},
        // (10 − 6 − 0) × 3 = 12 at 10 %.
        CommissionCase{"byProfitNoMinimum", "丙", "2001", 0, 0, 12, 12, 0, 1.2},
        // only the row above the minimum: (10 − 6 − 2) × 3 = 6.
        CommissionCase{"byProfitAboveMinimum", "丁", "2001", 0, 0, 12, 6, 0, 0.6},
        CommissionCase{"perPiece", "甲", "3001", 0, 0, 0, 0, 4, 8},
        CommissionCase{"byAmount", "甲", "4001", 50, 50, 0, 0, 0, 5},
        CommissionCase{"byGoodsProfit", "甲", "5001", 0, 0, 15, 15, 0, 3}),
    [](const auto &info) { return info.param.name.toStdString(); });

} // namespace

// The SMS windows driven as an operator does: the settings dialog with its sealed, masked
// password, and the batch window: members from the picker, the typed message, what the
// gateway took recorded and what it refused left unsent, the date change, the refusal with
// the switch off, the sent list and its resend.
#include "FakeGateway.h"
#include "FakeMailServer.h"
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/ServiceSettings.h"
#include "common/SystemParams.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppSettings.h"
#include "shell/SmsData.h"
#include "shell/TF_Sms.h"
#include "shell/TF_Sms_Cs.h"
#include "statistics/TF_SendMail.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Sends mouse and key events to the SMS settings dialog and the batch window, then checks the
// messages, the requests FakeGateway received and the rows left in the database. A batch is a
// header in jxc_sms with one row per member in jxc_smshy, and an empty sms_rq marks a member row
// as not sent. openBatchWindow stores the settings, installs the fake gateway and only then builds
// the window; tests pick members, type and send from there. SentListTest needs no window and calls
// the smsdata functions on rows it writes itself.
void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

// Replaces the text by key events, since setText() would not emit textEdited as an operator's
// typing does. The Delete key empties the field first, so nothing of a default or a mask is left
// in front of the new text.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::typeText(edit, text);
}

void screenshot(QWidget *w, const QString &name)
{
    // Saving a picture does not create missing folders. The save result is not checked, so a
    // picture that cannot be written fails no test.
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w->grab().save(buildPath(QStringLiteral("screenshots/") + name));
}

// Holds the batch window and a plain pointer to the installed fake gateway; TearDown removes the
// gateway through FakeGateway::remove(), so the pointer must not be used after that.
class SmsWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The settings dialog offers this name as the signature, and the batch test finds it in
        // brackets at the end of the sent text.
        CompanyShortName = QStringLiteral("小店");
        // Of the four members only 200001 and 200002 can be offered: 200003 has status 0 and
        // 200004 has no mobile. Each has a balance of 12.5 and 30 points, the values the
        // placeholder test expects in the message.
        for (const auto &[sn, name, mobile, status] :
             {std::tuple{"200001", "张三", "13800000001", 1}, std::tuple{"200002", "李四", "13800000002", 1},
              std::tuple{"200003", "王五", "13800000003", 0}, std::tuple{"200004", "赵六", "", 1}})
            db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QString::fromLatin1(sn)},
                                                     {QStringLiteral("hy_bh"), QStringLiteral("K") + QString::fromLatin1(sn)},
                                                     {QStringLiteral("hy_name"), QString::fromUtf8(name)},
                                                     {QStringLiteral("hy_mobile"), QString::fromLatin1(mobile)},
                                                     {QStringLiteral("hy_status"), status},
                                                     {QStringLiteral("hy_zhje"), 12.5},
                                                     {QStringLiteral("hy_jf"), 30}});
    }
    // Takes things down in reverse order: the window goes while its gateway and database still
    // exist, and the base class comes last.
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        FakeGateway::remove();
        ShellTest::TearDown();
    }
    // The gateway settings stored and loaded, the fake gateway in place, the window open.
    void openBatchWindow()
    {
        smsdata::saveSettings(db(), {QStringLiteral("小店"), QStringLiteral("shop01"), QStringLiteral("secret"),
                                     QString(), QString()});
        gateway = FakeGateway::install();
        window = std::make_unique<TF_Sms>();
        window->show();
        // Runs the event loop briefly, so what show() has queued is handled before the first
        // click.
        QTest::qWait(10);
    }
    // Both offered members chosen in the picker: a click on the first, Shift+click on the second.
    void pickBothMembers()
    {
        // An ASSERT in a helper leaves only the helper, not the calling test, so callers check the
        // batch grid or the requests themselves.
        click(window->btnAddOld);
        ASSERT_FALSE(window->panelPick->isHidden());
        QTableView *view = window->gridPick->view();
        ASSERT_EQ(window->gridPick->visibleRowCount(), 2); // not the disabled one, not the one without mobile
        ui::clickRow(view, 0);
        // Shift+click extends the selection from the row clicked before it. visualRect() is in
        // viewport coordinates, which is why the click goes to the viewport and not to the view.
        const QRect second = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, second.center());
        screenshot(window.get(), QStringLiteral("sms_picker.png"));
        click(window->btnGhsOK);
        EXPECT_TRUE(window->panelPick->isHidden());
    }
    // Clears the box first because it opens with a greeting; the message is then exactly the given
    // text, to which sending adds the signature.
    void typeMessage(const QString &text)
    {
        window->tnote->setFocus();
        window->tnote->selectAll();
        QTest::keyClick(window->tnote, Qt::Key_Delete);
        ui::commitText(window->tnote, text);
    }
    // The number changes after a sent batch and after a date change, so a test that needs the old
    // one must copy it beforehand.
    QString batchNumber() const { return window->jsn->text(); }
    int count(const QString &sql, const Params &p = {}) { return int(db().number(sql, p)); }

    std::unique_ptr<TF_Sms> window;
    FakeGateway *gateway = nullptr;
};

} // namespace

TEST_F(SmsWindowTest, SettingsKeepThePasswordSealedMaskedAndOutOfTheDatabase)
{
    // No settings have been stored yet, so the dialog has to fill in the company's short name and
    // both default templates itself.
    auto dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    EXPECT_EQ(dialog->tsign->text(), QStringLiteral("小店"));
    EXPECT_EQ(dialog->tcznote->toPlainText(), smsdata::defaultTopupTemplate());
    EXPECT_EQ(dialog->txfnote->toPlainText(), smsdata::defaultSpendTemplate());
    EXPECT_EQ(dialog->tpwd->echoMode(), QLineEdit::Password);
    screenshot(dialog.get(), QStringLiteral("sms_settings.png"));
    click(dialog->btnOk);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("用户名必须填写！"));
    // The name is stored without the blanks around it, as the row check below shows.
    retype(dialog->tuser, QStringLiteral(" shop01 "));
    click(dialog->btnOk);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("密码必须填写！"));
    // The blank inside the password must survive; the globals and the unsealed value are compared
    // with the full text.
    retype(dialog->tpwd, QStringLiteral("p@ss w"));
    click(dialog->btnOk);
    EXPECT_TRUE(dialog->isHidden());

    const auto row = db().one(QStringLiteral("select * from jxc_smscs"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("sms_user")), QStringLiteral("shop01"));
    // The prefix tells a sealed value from a clear one; openSecret() turns it back into the
    // password further down.
    EXPECT_TRUE(row->text(QStringLiteral("sms_pwd")).startsWith(QLatin1String("sealed:")));
    EXPECT_FALSE(row->text(QStringLiteral("sms_pwd")).contains(QLatin1String("p@ss")));
    EXPECT_EQ(SmsPassword, QStringLiteral("p@ss w")); // the globals took it at once
    QFile ini(AppSettings::filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("p@ss"));
    // Neither the group nor others may read the settings file: with owner-only rights the masked
    // bits come out as the empty set.
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Opened again: a mask stands for the password, and saving untouched keeps it.
    dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    EXPECT_NE(dialog->tpwd->text(), QStringLiteral("p@ss w"));
    EXPECT_FALSE(dialog->tpwd->text().isEmpty());
    // The mask is still in the field. If the save took it for typed text, the mask would replace
    // the real password.
    click(dialog->btnOk);
    EXPECT_EQ(AppSettings::openSecret(db().text(QStringLiteral("select sms_pwd from jxc_smscs"))),
              QStringLiteral("p@ss w"));

    // A clear value of an older version is read, and stored sealed at the next save.
    db().exec(QStringLiteral("update jxc_smscs set sms_pwd = 'old1'"));
    // The stored value now lacks the prefix, so the dialog must load "old1" as it stands and seal
    // it on saving, again without retyping.
    dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    click(dialog->btnOk);
    const QString stored = db().text(QStringLiteral("select sms_pwd from jxc_smscs"));
    EXPECT_TRUE(stored.startsWith(QLatin1String("sealed:")));
    EXPECT_EQ(AppSettings::openSecret(stored), QStringLiteral("old1"));
    // Each save rewrites the single settings row; after three of them there is still one.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smscs")), 1);
}

TEST_F(SmsWindowTest, TheGatewayAndThePublicMailboxAreSetHereAndServeTheNextMessageAtOnce)
{
    smsdata::saveSettings(db(), {QStringLiteral("小店"), QStringLiteral("shop01"), QStringLiteral("secret"), QString(),
                                 QString()});
    gateway = FakeGateway::install(); // the gateway "gateway.test" of the settings file
    auto dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    EXPECT_EQ(dialog->tgatewayHost->text(), QStringLiteral("gateway.test"));
    EXPECT_EQ(dialog->tgatewayPort->value(), 8500);
    EXPECT_FALSE(dialog->chkGatewayTls->isChecked());
    // The operator of the fixture sees the shared mailbox group; the clerk at the end of this test
    // does not.
    EXPECT_FALSE(dialog->groupPublicMail->isHidden());
    EXPECT_EQ(dialog->tmailPwd->echoMode(), QLineEdit::Password);

    // A host that would carry a path or a query into the request is refused.
    retype(dialog->tgatewayHost, QStringLiteral("sms.example.com/x?y"));
    click(dialog->btnOk);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("短信网关地址不正确，请重新输入！"));
    EXPECT_FALSE(dialog->isHidden());
    // A refused host must leave the stored gateway as it was, not half of the form saved.
    EXPECT_EQ(AppSettings::value(QStringLiteral("sms/host")).toString(), QStringLiteral("gateway.test"));

    retype(dialog->tgatewayHost, QStringLiteral("sms.example.com"));
    dialog->tgatewayPort->setFocus();
    // Without the selection the digits would be added to the 8500 already in the box instead of
    // replacing it.
    dialog->tgatewayPort->selectAll();
    QTest::keyClicks(dialog->tgatewayPort, QStringLiteral("9443"));
    // A check box reacts on its indicator and caption only, so the click goes near the left edge;
    // the middle of a stretched box may hit nothing.
    QTest::mouseClick(dialog->chkGatewayTls, Qt::LeftButton, {}, QPoint(8, dialog->chkGatewayTls->height() / 2));
    retype(dialog->tmailAddress, QStringLiteral("reports@mail.example.com"));
    retype(dialog->tmailHost, QStringLiteral("smtp.mail.example.com"));
    retype(dialog->tmailPwd, QStringLiteral("ABCDEFGHIJKLMNOP"));
    screenshot(dialog.get(), QStringLiteral("sms_settings_services.png"));
    click(dialog->btnOk);
    ASSERT_TRUE(dialog->isHidden()) << Messages::lastText().toStdString();

    // The next message goes to the new address, over TLS, without a restart.
    EXPECT_TRUE(F_Sms_Send().sendSms(QStringLiteral("测试"), QStringLiteral("13800000001")));
    // Stops here when nothing was posted, because last() on an empty list is not allowed.
    ASSERT_FALSE(gateway->requests.isEmpty());
    // The scheme comes from the TLS box, the host and port from the two fields just typed.
    EXPECT_EQ(gateway->requests.last().url, QStringLiteral("https://sms.example.com:9443/shortMessage?"));
    // Kept in the settings file as before; the mailbox password sealed, never in clear.
    EXPECT_EQ(AppSettings::value(QStringLiteral("sms/host")).toString(), QStringLiteral("https://sms.example.com"));
    EXPECT_EQ(AppSettings::value(QStringLiteral("sms/port")).toInt(), 9443);
    EXPECT_EQ(AppSettings::value(QStringLiteral("mail/public_address")).toString(),
              QStringLiteral("reports@mail.example.com"));
    EXPECT_TRUE(AppSettings::value(QStringLiteral("mail/public_password")).toString().startsWith(QLatin1String("sealed:")));
    QFile ini(AppSettings::filePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Half of the password is enough to look for, so a value kept only partly in clear is found as
    // well.
    EXPECT_FALSE(ini.readAll().contains("ABCDEFGH"));
    // The test mail of the public sender kind goes out from that mailbox.
    auto fake = std::make_unique<FakeMailServer>();
    // The transport takes over ownership with the move, so this plain pointer is kept to read the
    // sent mail. It is valid only until the transport is replaced below.
    FakeMailServer *server = fake.get();
    F_SendMail().setTransport(std::move(fake));
    // The user's own mailbox fields are empty, so the server, password and sender checked below
    // can come only from the public mailbox saved above.
    EXPECT_TRUE(F_SendMail().testmail(QStringLiteral("owner@example.com"), QString(), QString(), 2));
    ASSERT_EQ(server->sent.size(), 1);
    EXPECT_EQ(server->sent.first().server.host, QStringLiteral("smtp.mail.example.com"));
    EXPECT_EQ(server->sent.first().server.password, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(server->sent.first().message.from, QStringLiteral("reports@mail.example.com"));
    // The mail object is shared by the program, so the real transport is put back for whatever
    // runs next. This ends the fake server, and its pointer must not be used from here on.
    F_SendMail().setTransport(net::makeCurlMail());
    // A global as well, emptied so that nothing left by the test mail carries over.
    EditFlag.clear();

    // Opened again: the password is masked and a save without retyping it keeps it.
    dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    EXPECT_EQ(dialog->tgatewayHost->text(), QStringLiteral("sms.example.com"));
    EXPECT_TRUE(dialog->chkGatewayTls->isChecked());
    EXPECT_FALSE(dialog->tmailPwd->text().isEmpty());
    EXPECT_NE(dialog->tmailPwd->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    click(dialog->btnOk);
    // Saving over the untouched mask keeps the real mailbox password, as with the gateway
    // password.
    EXPECT_EQ(services::publicMailbox().password, QStringLiteral("ABCDEFGHIJKLMNOP"));

    // Another role keeps the gateway fields but not the shared mailbox.
    addRole(QStringLiteral("200001"), {QStringLiteral("rcgl:5")});
    // The clerk's role holds a single right, so the hidden group comes from the role and not from
    // the dialog's state.
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    dialog = std::make_unique<TF_Sms_Cs>();
    dialog->show();
    QTest::qWait(10);
    EXPECT_TRUE(dialog->groupPublicMail->isHidden());
    // The save runs with the mailbox group hidden; its fields must not be written over the shared
    // address.
    click(dialog->btnOk);
    EXPECT_EQ(services::publicMailbox().address, QStringLiteral("reports@mail.example.com"));
}

TEST_F(SmsWindowTest, ABatchRecordsWhatTheGatewayTookAndLeavesTheRefusedMemberUnsent)
{
    openBatchWindow();
    // Answers are used in request order: the first member gets 200, the second 500.
    gateway->statuses = {200, 500};
    // Copied now because the window moves on to a new number once the batch is sent.
    const QString number = batchNumber();
    pickBothMembers();
    EXPECT_EQ(window->gridBatch->visibleRowCount(), 2);
    // An upper-case placeholder is filled; {czje} is no member's value and stays.
    typeMessage(QStringLiteral("{HYNAME}您好，充值{czje}，余额{czkje}，积分{zjf}"));
    screenshot(window.get(), QStringLiteral("sms_batch.png"));
    click(window->btnOK);

    // One request per member, since each text is filled with that member's own values.
    ASSERT_EQ(gateway->requests.size(), 2);
    const auto sent = db().one(QStringLiteral("select * from jxc_smshy where hy_sn = '200001'"));
    ASSERT_TRUE(sent);
    // {HYNAME} became the name, {czkje} the balance 12.5 and {zjf} the 30 points; {czje} stays as
    // typed, and the signature closes the text.
    EXPECT_EQ(sent->text(QStringLiteral("sms_note")), QStringLiteral("张三您好，充值{czje}，余额12.5，积分30【小店】"));
    // Date and time to the second: ten characters, a separator and eight more make 19.
    EXPECT_EQ(sent->text(QStringLiteral("sms_rq")).size(), 19);
    EXPECT_EQ(sent->text(QStringLiteral("gl_djh")), number);
    // The refused member gets no time of sending, which keeps it out of the sent list.
    EXPECT_TRUE(db().text(QStringLiteral("select sms_rq from jxc_smshy where hy_sn = '200002'")).isEmpty());
    // One accepted member is enough for the batch to get its header; the log line then counts that
    // one, not the two tried.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_sms where gl_djh = ?"), {number}), 1);
    EXPECT_EQ(logRows(QStringLiteral("增加短信单") + number + QStringLiteral("，共1个会员")), 1);
    // Looked up in the whole list because a later message, the one naming the refused member, is
    // the last.
    EXPECT_TRUE(messages().contains(QStringLiteral("短信发送成功，共1个会员")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("李四")));
    // The window starts a new batch.
    EXPECT_NE(batchNumber(), number);
    EXPECT_EQ(window->gridBatch->visibleRowCount(), 0);

    // The sent list shows the taken message only; its resend adds a row of its own.
    window->cxTab->tabBar()->setCurrentIndex(1);
    ASSERT_EQ(window->gridSent->visibleRowCount(), 1);
    screenshot(window.get(), QStringLiteral("sms_sent.png"));
    ui::clickRow(window->gridSent->view(), 0);
    gateway->statuses = {500};
    click(window->btn_Send);
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("短信发送失败！")));
    // A resend that fails adds nothing to the list.
    EXPECT_EQ(window->gridSent->visibleRowCount(), 1);
    ui::clickRow(window->gridSent->view(), 0);
    // The single 500 has been used up, and with no answer left in the list the fake gateway
    // accepts the message.
    click(window->btn_Send);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("短信发送成功！"));
    EXPECT_EQ(window->gridSent->visibleRowCount(), 2);
    // The resent row is under a batch number of its own instead of joining the first batch.
    EXPECT_EQ(count(QStringLiteral("select count(distinct gl_djh) from jxc_smshy where sms_rq <> ''")), 2);
    // The same body as the first request: the resend posts the stored text to the same mobile,
    // without filling placeholders again or adding a second signature.
    EXPECT_EQ(gateway->requests.last().body, gateway->requests.first().body);
}

TEST_F(SmsWindowTest, WithTheSwitchOffNothingIsPostedOrRecorded)
{
    openBatchWindow();
    // Turned off after the window is open, so the refusal shows that the switch is looked at when
    // sending and not only when opening.
    AutoSmsOn = QStringLiteral("0");
    pickBothMembers();
    typeMessage(QStringLiteral("{hyname}您好"));
    click(window->btnOK);
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("短信功能没有开启")));
    EXPECT_TRUE(gateway->requests.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_sms")), 0);
    // Limited to rows with a time, because picked members already have rows in jxc_smshy before
    // anything is sent.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy where sms_rq <> ''")), 0);
    // The members stay in the batch, so the operator need not pick them again.
    EXPECT_EQ(window->gridBatch->visibleRowCount(), 2);
}

TEST_F(SmsWindowTest, ADateChangeKeepsTheMembersUnderTheNewNumberAndClosingWithNoDiscardsThem)
{
    openBatchWindow();
    pickBothMembers();
    const QString before = batchNumber();
    window->dateCg->setFocus();
    QTest::keyClick(window->dateCg, Qt::Key_Down); // the year section: one year back
    const QString after = batchNumber();
    EXPECT_NE(after, before);
    // The two digits after "SM" are the year: a number like SM26121510001 gives "26", and one year
    // back must give "25".
    EXPECT_EQ(after.mid(2, 2), window->dateCg->date().toString(QStringLiteral("yy")));
    EXPECT_EQ(window->gridBatch->visibleRowCount(), 2);
    // Picked members are stored under the batch number at once, so a new number has to take both
    // rows along. Rows left under the old number would belong to no open batch.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy where gl_djh = ?"), {after}), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy where gl_djh = ?"), {before}), 0);

    // The picker filters as the operator types (name, code, mobile); Esc hides it.
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_FALSE(window->panelPick->isHidden());
    ui::commitText(window->tfind, QStringLiteral("李"));
    EXPECT_EQ(window->gridPick->visibleRowCount(), 1);
    // Emptied first, or the digits would be added to the name filter and match nobody.
    window->tfind->clear();
    ui::typeText(window->tfind, QStringLiteral("13800000001"));
    EXPECT_EQ(window->gridPick->visibleRowCount(), 1);
    EXPECT_EQ(window->gridPick->cellText(0, 1), QStringLiteral("张三"));
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->panelPick->isHidden());
    // The first Esc closes only the picker; the window itself needs another one, further down.
    EXPECT_FALSE(window->isHidden());

    // A message of only the greeting counts as empty.
    click(window->btnOK);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请输入短信内容！"));
    // The answer must be set before the key, because the question is asked while the key is being
    // handled.
    answerQuestions(false);
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    // Declining removes the rows that picking had stored, so no unsent members are left behind in
    // the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy")), 0);
}

namespace {

// Works on the bare DbTest database: the list functions take the database as an argument and need
// neither a window nor a signed-in operator.
class SentListTest : public DbTest {
protected:
    // Writes one member row as a batch would leave it. An empty time makes it a row that was never
    // sent.
    void sent(const QString &number, const QString &member, const QString &when, const QString &text)
    {
        db().insert(QStringLiteral("jxc_smshy"), {{QStringLiteral("gl_djh"), number},
                                                  {QStringLiteral("hy_sn"), member},
                                                  {QStringLiteral("hy_mobile"), QStringLiteral("138")},
                                                  {QStringLiteral("sms_rq"), when},
                                                  {QStringLiteral("sms_note"), text},
                                                  {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    // Always asks for 1 to 15 December 2026 and gives each row as number/member, such as
    // "SM26121510001/200001", so both the rows and their order are compared.
    QStringList listed(const QString &search = {})
    {
        QStringList out;
        for (const Row &r : smsdata::sentRows(db(), QDate(2026, 12, 1), QDate(2026, 12, 15), search))
            out << r.text(QStringLiteral("gl_djh")) + QLatin1Char('/') + r.text(QStringLiteral("hy_sn"));
        return out;
    }
};

} // namespace

TEST_F(SentListTest, ThePeriodTakesTheWholeLastDayAndTheSearchLooksAtNumberTextAndMember)
{
    // Only 200001 gets a member record. 200002 has none, yet its message is expected in the list,
    // so a missing member must not hide a sent row.
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("200001")},
                                             {QStringLiteral("hy_name"), QStringLiteral("张三")},
                                             {QStringLiteral("hy_jm"), QStringLiteral("ZS")}});
    // Late on the last day: compared as text, this time sorts after a plain "2026-12-15", so a
    // simple upper limit on the date would lose it.
    sent(QStringLiteral("SM26121510001"), QStringLiteral("200001"), QStringLiteral("2026-12-15 23:59:30"),
         QStringLiteral("生日快乐【小店】"));
    sent(QStringLiteral("SM26121510001"), QStringLiteral("200002"), QStringLiteral("2026-12-15 10:00:00"),
         QStringLiteral("新品到店【小店】"));
    // The first second after the period, which must stay out.
    sent(QStringLiteral("SM26121610001"), QStringLiteral("200001"), QStringLiteral("2026-12-16 00:00:00"),
         QStringLiteral("明天的"));
    sent(QStringLiteral("SM26121510002"), QStringLiteral("200001"), QString(), QStringLiteral("")); // never sent
    EXPECT_EQ(listed(), (QStringList{"SM26121510001/200001", "SM26121510001/200002"}));
    EXPECT_EQ(listed(QStringLiteral("zs")), QStringList{"SM26121510001/200001"}); // pinyin, any case
    // Found through the message text; this member has no record that could match.
    EXPECT_EQ(listed(QStringLiteral("新品")), QStringList{"SM26121510001/200002"});
    EXPECT_EQ(listed(QStringLiteral("%")), QStringList()); // a wildcard is a character like any other
}

TEST_F(SentListTest, DeletingTheLastRowOfABatchTakesItsHeaderToo)
{
    sent(QStringLiteral("SM26121510001"), QStringLiteral("200001"), QStringLiteral("2026-12-15 10:00:00"), "a");
    sent(QStringLiteral("SM26121510001"), QStringLiteral("200002"), QStringLiteral("2026-12-15 10:00:01"), "b");
    db().exec(QStringLiteral("insert into jxc_sms (gl_djh, sms_rq, sms_note, a_name) values ('SM26121510001', "
                             "'2026-12-15', 'x', 'admin')"));
    // Ordered by id, so the rows come in the order they were inserted and at(0) is member 200001.
    const auto ids = db().query(QStringLiteral("select id from jxc_smshy order by id"));
    smsdata::deleteSent(db(), ids.at(0).integer(QStringLiteral("id")));
    // The second member still belongs to the batch, so its header has to stay.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_sms")), 1);
    smsdata::deleteSent(db(), ids.at(1).integer(QStringLiteral("id")));
    // With the last row gone, a header left here would stand for a batch without members.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_sms")), 0);
}

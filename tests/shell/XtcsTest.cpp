// The system settings window: every control saved into its column, the reset to the rows
// of a new database, the checks of a save, and the mail password kept sealed and masked.
#include "FakeMailServer.h"
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/SystemParams.h"
#include "database/Schema.h"
#include "platform/AppSettings.h"
#include "shell/TF_Xtcs.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_SendMail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>

namespace {

// Clicks 8 pixels from the left edge, on the box itself, because a check box wider than its text
// ignores clicks in the empty part. It toggles, so the result depends on the state before.
void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// The old text is selected and deleted first, so the new text stands alone. That matters for the
// password boxes, which may hold something in place of the stored secret.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    ui::commitText(edit, text);
}

// Tab takes the focus away, which makes the spin box finish the edit and take over the typed text
// as its value.
void typeNumber(QDoubleSpinBox *spin, const QString &text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Tab);
}

// Presses Down once per entry, which is enough from any starting point, as the list stops at its
// end. With three entries and the first selected it goes to the second, the third, and stays
// there.
void lastEntry(QComboBox *list)
{
    list->setFocus();
    for (int i = 0; i < list->count(); ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// What the operator types into a text or number control in the save test.
QString typedInto(const settings::Field &f)
{
    // The values have to pass the checks of a save together: the two prefixes 21 and 22 differ,
    // the address has an at sign, and host and password are filled in.
    static const QHash<QString, QString> texts{{QStringLiteral("c_name"), QStringLiteral("甲乙商贸有限公司")},
                                               {QStringLiteral("c_jc"), QStringLiteral("甲乙")},
                                               {QStringLiteral("c_tele"), QStringLiteral("0571-1234")},
                                               {QStringLiteral("c_lxr"), QStringLiteral("王五")},
                                               {QStringLiteral("c_address"), QStringLiteral("杭州")},
                                               {QStringLiteral("c_note"), QStringLiteral("备注")},
                                               {QStringLiteral("cs_hbfh"), QStringLiteral("$")},
                                               {QStringLiteral("pos_jzqz"), QStringLiteral("21")},
                                               {QStringLiteral("pos_jsqz"), QStringLiteral("22")},
                                               {QStringLiteral("e_smtp"), QStringLiteral("smtp.example.com")},
                                               {QStringLiteral("e_sqpwd"), QStringLiteral("secret1")},
                                               {QStringLiteral("e_email"), QStringLiteral("shop@example.com")},
                                               {QStringLiteral("cs_mchid"), QStringLiteral("7551000001")},
                                               {QStringLiteral("cs_key"), QStringLiteral("merchant-key-1")}};
    // 0.85 lies inside the discount range of 0 to 1, and 3 is the highest decimal count the POS
    // fields accept. Both are also the expected stored text, so they are written without trailing
    // zeros.
    if (f.kind == settings::Kind::Number)
        return f.decimals > 0 ? QStringLiteral("0.85") : QStringLiteral("3");
    // A column not listed above gives an empty text, so a new text field needs an entry here or
    // the save test checks it with nothing typed.
    return texts.value(f.column);
}

} // namespace

class XtcsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Gives two columns that the window does not show values of their own before it opens, so
        // a save or a reset that overwrites them is noticed.
        db().exec(QStringLiteral("update jxc_xtcs set cs_employdate='2026-01-01', cs_cs013=0"));
        openWindow();
    }
    void TearDown() override
    {
        // The window has to go before the base takes down what it works on.
        window.reset();
        ShellTest::TearDown();
    }
    // Tests call this again after a save, a direct change of the database or a new sign-in,
    // because a fresh window loads the current state. The new window is built before the old one
    // is deleted by the assignment. The short wait lets the pending show events run.
    void openWindow()
    {
        window = std::make_unique<TF_Xtcs>();
        window->show();
        QTest::qWait(10);
    }
    // Reads the field from the first row of its table as text. Table and column are names and
    // cannot be bound as parameters, so they are joined into the statement; they come from the
    // settings list and not from input.
    QString stored(const settings::Field &f)
    {
        return db().text(QStringLiteral("select ") + f.column + QStringLiteral(" from ") + f.table
                         + QStringLiteral(" order by id limit 1"));
    }
    // Gives null when the control is of another class. The callers use the result at once, so T
    // must match the kind of the field: QCheckBox for Check, QComboBox for List, QDoubleSpinBox
    // for Number, QLineEdit for Text.
    template <class T>
    T *control(const QString &column)
    {
        return qobject_cast<T *>(window->control(column));
    }
    // Sender kind "我有邮箱授权密码" with its host, password and address typed.
    void chooseOwnMailbox()
    {
        // A single Down reaches the wanted entry only from the first one, so this expects a window
        // whose sender kind is still 0.
        QComboBox *type = control<QComboBox>(QStringLiteral("e_lx"));
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        retype(control<QLineEdit>(QStringLiteral("e_smtp")), QStringLiteral("smtp.example.com"));
        retype(control<QLineEdit>(QStringLiteral("e_sqpwd")), QStringLiteral("secret1"));
        retype(control<QLineEdit>(QStringLiteral("e_email")), QStringLiteral("shop@example.com"));
    }
    std::unique_ptr<TF_Xtcs> window;
};

TEST_F(XtcsTest, SaveStoresEveryControlInItsColumn)
{
    // Collects the expected text per column while the controls are being changed, and is compared
    // after a single save. A control that wrote into a neighbour's column would therefore show up.
    QHash<QString, QString> want;
    for (const settings::Field &f : settings::Fields()) {
        // Needed because a tick turns the stored state round: the expected value of a check box
        // follows from what was there before.
        const QString before = stored(f);
        switch (f.kind) {
        case settings::Kind::Check: {
            tick(control<QCheckBox>(f.column));
            // One column, cs_cgyh, stores its switch as 1 or 0, and the other switches read back
            // as True or False. A stored "False" gives on = true and so expects "True".
            const bool on =
                f.column == QLatin1String("cs_cgyh") ? before != QLatin1String("1") : before != QLatin1String("True");
            want[f.column] = f.column == QLatin1String("cs_cgyh")
                                 ? (on ? QStringLiteral("1") : QStringLiteral("0"))
                                 : (on ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        }
        case settings::Kind::List:
            lastEntry(control<QComboBox>(f.column));
            // A list stores the index of its entry and not the text, so the last of four entries
            // is expected as "3".
            want[f.column] = QString::number(f.items.size() - 1);
            break;
        case settings::Kind::Number:
            typeNumber(control<QDoubleSpinBox>(f.column), typedInto(f));
            want[f.column] = typedInto(f);
            break;
        case settings::Kind::Text:
            retype(control<QLineEdit>(f.column), typedInto(f));
            want[f.column] = typedInto(f);
            break;
        }
    }
    // Every dependent number's switch was off in a new database and is on now: all stored.
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    // The window hides when the save went through, so a window still showing means a refusal. The
    // messages are put into the failure text to tell which check it was.
    ASSERT_TRUE(window->isHidden()) << messages().join(QLatin1Char('|')).toStdString();
    for (const settings::Field &f : settings::Fields()) {
        // Secrets are stored sealed, so the typed text cannot be compared with the column. The
        // prefix is checked first and then the opened value.
        if (settings::secretColumns().contains(f.column)) {
            EXPECT_TRUE(stored(f).startsWith(QLatin1String("sealed:"))) << f.column.toStdString();
            EXPECT_EQ(AppSettings::openSecret(stored(f)), typedInto(f)) << f.column.toStdString();
            continue;
        }
        EXPECT_EQ(stored(f), want[f.column]) << f.table.toStdString() << "." << f.column.toStdString();
    }
    // Both questions of the receipt and issue functions were asked and answered yes.
    EXPECT_EQ(messages().filter(QStringLiteral("确认启用商品")).size(), 2);
    // What the window does not show keeps its value; the mail is due again.
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2026-01-01"));
    EXPECT_EQ(db().number(QStringLiteral("select cs_cs013 from jxc_xtcs")), 0); // 1 in a new database
    EXPECT_EQ(db().text(QStringLiteral("select e_send from jxc_email")), QStringLiteral("True"));
    EXPECT_EQ(db().text(QStringLiteral("select e_date from jxc_email")), QString());
}

TEST_F(XtcsTest, NumbersOfASwitchedOffFunctionAreStoredAsZero)
{
    // Both switches, cs_zjews for this number and cs_jhzk for the discount, are left off. The
    // typed 4 and 0.8 are valid, so the zeros below come from the switch and not from a range.
    typeNumber(control<QDoubleSpinBox>(QStringLiteral("cs_jews")), QStringLiteral("4"));
    typeNumber(control<QDoubleSpinBox>(QStringLiteral("cs_zdzk")), QStringLiteral("0.8"));
    // F5 saves just as the OK button does.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_EQ(db().text(QStringLiteral("select cs_jews from jxc_xtcs")), QStringLiteral("0"));
    EXPECT_EQ(db().text(QStringLiteral("select cs_zdzk from jxc_xtcs")), QStringLiteral("0"));
}

TEST_F(XtcsTest, ResetGivesTheRowsOfANewDatabaseAndKeepsTheUpgradeMark)
{
    // Changes one switch, one list and one company field. The switch is on in a new database, so
    // this tick turns it off.
    tick(control<QCheckBox>(QStringLiteral("cs_kc")));
    lastEntry(control<QComboBox>(QStringLiteral("pos_tmlx")));
    retype(control<QLineEdit>(QStringLiteral("c_jc")), QStringLiteral("甲乙"));
    // The changes are saved and the window reopened first, so the reset has stored rows to put
    // back and not merely edited controls.
    QTest::keyClick(window.get(), Qt::Key_F5);
    openWindow();
    QTest::mouseClick(window->btnDefault, Qt::LeftButton);
    // The question is the last but one message and the notice of success the last, so both are
    // read from the end of the history.
    EXPECT_EQ(Messages::history().at(Messages::history().size() - 2).text,
              QStringLiteral("您的操作要恢复系统默认设置，确认吗？"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("默认系统设置已恢复！"));
    EXPECT_EQ(window->tabs->currentIndex(), 1);

    // The expected values come from a second database made by the same table creation, so a
    // changed default needs no change in this loop.
    auto fresh = Database::openMemory();
    CreateAllTables(*fresh);
    for (const settings::Field &f : settings::Fields()) {
        // The reset leaves the company's own data alone, so this table is excluded here and its
        // short name is checked separately below.
        if (f.table == QLatin1String("jxc_company"))
            continue;
        const QString sql = QStringLiteral("select ") + f.column + QStringLiteral(" from ") + f.table;
        EXPECT_EQ(db().text(sql), fresh->text(sql)) << f.column.toStdString();
    }
    // Fixed values back up the comparison above, which would also hold if both databases answered
    // with nothing.
    EXPECT_EQ(db().text(QStringLiteral("select cs_xsws from jxc_xtcs")), QStringLiteral("2"));
    EXPECT_EQ(db().text(QStringLiteral("select cs_hbfh from jxc_xtcs")), QStringLiteral("￥"));
    EXPECT_EQ(db().text(QStringLiteral("select cs_employdate from jxc_xtcs")), QStringLiteral("2026-01-01"));
    EXPECT_EQ(db().text(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("甲乙")); // untouched
    // The window shows the defaults.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("cs_kc"))->isChecked());
}

TEST_F(XtcsTest, ChecksOfASaveRefuseAndWriteNothing)
{
    const QString before = db().text(QStringLiteral("select c_name from jxc_company"));
    // Makes the count prefix equal to the weight prefix, which is 24 in the new database. From
    // here on each mistake is corrected before the next is made, so the last message belongs to
    // the check under test.
    retype(control<QLineEdit>(QStringLiteral("pos_jsqz")), QStringLiteral("24"));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("计重前缀和计数前缀不能相同！"));
    retype(control<QLineEdit>(QStringLiteral("pos_jsqz")), QStringLiteral("25"));
    // One more than the allowed 3 decimals; the box accepts it and the save refuses it.
    typeNumber(control<QDoubleSpinBox>(QStringLiteral("pos_djws")), QStringLiteral("4"));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("POS金额小数位数、POS单价小数位数、\r\n\r\nPOS重量小数位数，不能超过3位"));
    typeNumber(control<QDoubleSpinBox>(QStringLiteral("pos_djws")), QStringLiteral("2"));
    QComboBox *type = control<QComboBox>(QStringLiteral("e_lx"));
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down); // "我有邮箱授权密码"
    // Host and password are still empty at this point, yet the address is what gets reported, so
    // the address check comes before theirs.
    retype(control<QLineEdit>(QStringLiteral("e_email")), QStringLiteral("shop-at-example"));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("邮箱地址不对，请重新输入！"));
    retype(control<QLineEdit>(QStringLiteral("e_email")), QStringLiteral("shop@example.com"));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！"));
    // After four refusals the window is still open and the tables hold their old values. The
    // sender kind is the clearest sign: the second entry is selected in the window, but 0 is
    // stored.
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(db().text(QStringLiteral("select pos_jsqz from jxc_poscs")), QStringLiteral("25"));
    EXPECT_EQ(db().text(QStringLiteral("select e_lx from jxc_email")), QStringLiteral("0"));
    EXPECT_EQ(db().text(QStringLiteral("select c_name from jxc_company")), before);
}

TEST_F(XtcsTest, ReceiptFunctionCannotBeSwitchedOffWhileALineWaits)
{
    // Changed behind the back of the window that SetUp opened, which is why the window is opened
    // again before the tick. In the old one the same tick would switch the function on.
    db().exec(QStringLiteral("update jxc_xtcs set cs_sprk=1"));
    // The line has 5 ordered and 2 received, so 3 are outstanding and the message has to name this
    // document and goods.
    db().exec(QStringLiteral(
        "insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_rksl, jh_qxsl) values ('JH0001', '20000001', 5, 2, 0)"));
    openWindow();
    tick(control<QCheckBox>(QStringLiteral("cs_sprk")));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(
        Messages::lastText(),
        QStringLiteral(
            "至少有一种商品没有完成入库，\r\n\r\n单据号：JH0001，商品编号：20000001\r\n\r\n不能取消商品入库功能！"));
    // Written as 1 above and read back as True: the switch is still on after the refused save.
    EXPECT_EQ(db().text(QStringLiteral("select cs_sprk from jxc_xtcs")), QStringLiteral("True"));
}

TEST_F(XtcsTest, MailPasswordIsSealedMaskedAndKeptWhenUntouched)
{
    chooseOwnMailbox();
    tick(control<QCheckBox>(QStringLiteral("e_fj1")));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    const QString sealed = db().text(QStringLiteral("select e_sqpwd from jxc_email"));
    // Stops the test when the first save failed, since the steps below need a sealed password in
    // the table.
    ASSERT_TRUE(sealed.startsWith(QLatin1String("sealed:"))) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(MailPassword, QStringLiteral("secret1")); // the settings load opened it

    openWindow();
    QLineEdit *password = control<QLineEdit>(QStringLiteral("e_sqpwd"));
    // Masking the display alone would not do: the text of the box must differ from the password as
    // well, so it cannot be read out of the control.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_NE(password->text(), QStringLiteral("secret1"));
    // Saving an image does not create folders, so the target is made first. The pictures are for
    // viewing, and no check depends on them.
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    window->tabs->setCurrentIndex(2);
    window->grab().save(buildPath(QStringLiteral("screenshots/system_settings_pos.png")));
    window->tabs->setCurrentIndex(1);
    window->grab().save(buildPath(QStringLiteral("screenshots/system_settings.png")));
    // Saves without touching the password box. Had the window sealed what the box holds, the value
    // opened below would no longer be the password.
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_TRUE(window->isHidden()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AppSettings::openSecret(db().text(QStringLiteral("select e_sqpwd from jxc_email"))),
              QStringLiteral("secret1"));

    // An operator of another role does not see the mail group.
    addRole(QStringLiteral("200001"), {QStringLiteral("qtcz:12")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    // The sign-in comes before the window is opened, so the window is built for the new operator.
    signInAs(QStringLiteral("clerk"));
    openWindow();
    // isHidden() reports a widget that was hidden itself, while isVisible() would also be false
    // for a group on a tab page that is not in front.
    EXPECT_TRUE(window->groupMail->isHidden());
}

TEST_F(XtcsTest, TheTestMailButtonTellsWhetherTheMailWentOut)
{
    registerStatisticsWindows();
    auto fake = std::make_unique<FakeMailServer>();
    // The send window takes ownership of the fake, so a plain pointer is kept to read the sent
    // mails and set answers. It is valid until another transport is set at the end of the test.
    FakeMailServer *server = fake.get();
    F_SendMail().setTransport(std::move(fake));
    // The mailbox is typed but not saved, so the password found in the sent mail below shows that
    // the button works with the values in the window.
    chooseOwnMailbox();
    ASSERT_TRUE(window->btnTestMail->isEnabled());
    QTest::mouseClick(window->btnTestMail, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("邮件发送成功！"));
    ASSERT_EQ(server->sent.size(), 1);
    EXPECT_EQ(server->sent.first().server.password, QStringLiteral("secret1"));
    EXPECT_EQ(server->sent.first().message.subject, QStringLiteral("测试邮件"));
    EXPECT_EQ(server->sent.first().message.body, QStringLiteral("测试邮件，没有其他信息了。"));
    EXPECT_TRUE(server->sent.first().message.attachments.isEmpty());
    // The test mail must not leave this shared flag set for whatever runs after it.
    EXPECT_TRUE(EditFlag.isEmpty());

    // The server now refuses with a text of its own, and the operator gets the general failure
    // message without that text.
    server->answer = {false, true, QStringLiteral("denied")};
    QTest::mouseClick(window->btnTestMail, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("邮件发送失败！"));
    // F_SendMail() outlives this test, so the real transport is put back. This also deletes the
    // fake, and the plain pointer must not be used afterwards.
    F_SendMail().setTransport(net::makeCurlMail());
}

TEST_F(XtcsTest, PosPageGroupsTheDrawerTheScaleAndThePaymentAccount)
{
    // Accepts a control at any depth inside the group, so a layout may nest it in further widgets.
    // The column is printed on failure because one call checks several.
    const auto inside = [&](QGroupBox *group, std::initializer_list<const char *> columns) {
        for (const char *c : columns)
            EXPECT_TRUE(group->isAncestorOf(window->control(QString::fromLatin1(c)))) << c;
    };
    EXPECT_EQ(window->groupDrawer->title(), QStringLiteral("钱箱参数"));
    inside(window->groupDrawer, {"pos_qxjk", "pos_dkqx", "pos_kxjk", "cs_cs004"});
    EXPECT_EQ(window->groupScale->title(), QStringLiteral("条码秤参数"));
    inside(window->groupScale, {"pos_tmlx", "pos_jzqz", "pos_jsqz", "pos_jews", "pos_djws", "pos_zlws"});
    EXPECT_EQ(window->groupPayment->title(), QStringLiteral("微信支付宝参数"));
    inside(window->groupPayment, {"cs_wxzf", "cs_mchid", "cs_key"});
    QStringList texts;
    // Gathers the labels of all pages. The two checks on this list need the whole text of a label,
    // while the link below is searched for a part of its text.
    for (QLabel *label : window->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("双行数字选择：9600")));
    EXPECT_TRUE(texts.contains(QStringLiteral("微信支付宝参数只有系统管理员可以使用")));
    EXPECT_TRUE(window->linkMerchantSheet->text().contains(QStringLiteral("“微信支付商户资料表”")));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("cs_mchid"))->maxLength(), 50);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("cs_key"))->maxLength(), 50);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("cs_key"))->echoMode(), QLineEdit::Password);
    window->tabs->setCurrentIndex(2);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    window->grab().save(buildPath(QStringLiteral("screenshots/system_settings_pos_groups.png")));

    // The mail group's how-to page opens in the help window, which says so while it is missing.
    auto *howTo = window->findChild<QLabel *>(QStringLiteral("linkHowTo"));
    // Clicks near the left edge at half height, where the link text begins; a click on the empty
    // part of the label would not follow the link.
    QTest::mouseClick(howTo, Qt::LeftButton, {}, QPoint(12, howTo->height() / 2));
    auto *help = window->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("没有找到帮助文件 readme3.htm")));
    // The browser is a child inside the help window, so window() is used to close the whole of it
    // and not just the text area.
    help->window()->close();

    // Without the merchant sheet in the home the link says where it looked.
    window->linkMerchantSheet->setFocus();
    QTest::mouseClick(window->linkMerchantSheet, Qt::LeftButton, {}, QPoint(12, window->linkMerchantSheet->height() / 2));
    // The expected path is built from the home folder of the test and turned into the separators
    // of the platform, as the message shows it.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("找不到文件：")
                                        + QDir::toNativeSeparators(homePath() + QStringLiteral("/模板文件/微信支付商户资料表.xlsx")));
}

TEST_F(XtcsTest, MerchantKeyIsSealedMaskedAndKeptWhenUntouchedOrHidden)
{
    window->tabs->setCurrentIndex(2);
    // Switches the payment on before the account is typed; all three values are checked after the
    // save.
    tick(control<QCheckBox>(QStringLiteral("cs_wxzf")));
    retype(control<QLineEdit>(QStringLiteral("cs_mchid")), QStringLiteral("7551000001"));
    retype(control<QLineEdit>(QStringLiteral("cs_key")), QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    ASSERT_TRUE(window->isHidden()) << messages().join(QLatin1Char('|')).toStdString();
    // Queries the row again at each call, so every check sees the latest save and not a copy from
    // before.
    const auto merchant = [&] {
        return db().one(QStringLiteral("select cs_wxzf, cs_mchid, cs_key from jxc_xtcs"));
    };
    EXPECT_EQ(merchant()->text(0), QStringLiteral("True"));
    EXPECT_EQ(merchant()->text(1), QStringLiteral("7551000001"));
    const QString sealed = merchant()->text(2);
    ASSERT_TRUE(sealed.startsWith(QLatin1String("sealed:")));
    EXPECT_EQ(AppSettings::openSecret(sealed), QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));
    // The settings were loaded again at once: the payment signs with the key as typed.
    EXPECT_EQ(MerchantKey, QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));
    EXPECT_EQ(MerchantId, QStringLiteral("7551000001"));

    openWindow();
    QLineEdit *key = control<QLineEdit>(QStringLiteral("cs_key"));
    // The box shows that a key is stored by not being empty, but what it holds is not the key.
    EXPECT_FALSE(key->text().isEmpty());
    EXPECT_NE(key->text(), QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));
    // Saving with the box untouched must keep the key. The opened value is compared and not the
    // sealed text, so sealing it anew would be fine too.
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    EXPECT_EQ(AppSettings::openSecret(merchant()->text(2)), QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));

    // Another role neither sees the group nor changes it by saving.
    addRole(QStringLiteral("200001"), {QStringLiteral("qtcz:12")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    openWindow();
    EXPECT_TRUE(window->groupPayment->isHidden());
    // The hidden controls still exist when this operator saves, so the save has to leave out their
    // columns. Otherwise the switch, the account or the key could be overwritten by someone who
    // cannot see them.
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    ASSERT_TRUE(window->isHidden()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(merchant()->text(0), QStringLiteral("True"));
    EXPECT_EQ(merchant()->text(1), QStringLiteral("7551000001"));
    EXPECT_EQ(AppSettings::openSecret(merchant()->text(2)), QStringLiteral("9da1e645edfc6968a7781c6b0686c118"));
}

// A number typed past its range: the box takes every key and the save puts the value into
// the range (decimal counts 0..8, fixed print lines 0..99, the discount 0..1).
struct BoundCase {
    // Becomes part of the test name, so it must be unique in the list and consist of letters,
    // digits or underscores.
    const char *name;
    const char *column; // of jxc_xtcs
    // The check box that has to be on for the number to count. Without it the save would store 0
    // and the range would not be tested. It is left blank for a number that has no switch.
    const char *switchedBy;
    const char *typed;
    // What the save must write, which is the nearest end of the range and not the typed value.
    double stored;
};
// Takes the window and helpers from XtcsTest and adds the parameter, so each case runs with its
// own window and database setup.
class XtcsBoundTest : public XtcsTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(XtcsBoundTest, TheTypedValueStaysInTheBoxAndIsSavedInsideTheRange)
{
    const BoundCase c = GetParam();
    // Tests the first character, so a case that names no switch skips the tick.
    if (*c.switchedBy)
        tick(control<QCheckBox>(QString::fromLatin1(c.switchedBy)));
    QDoubleSpinBox *box = control<QDoubleSpinBox>(QString::fromLatin1(c.column));
    box->setFocus();
    box->selectAll();
    // Typed without the closing Tab of typeNumber, so the text is read while the edit is still
    // open. A box that enforced its range on each key would already have dropped the 2 of 12.
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    EXPECT_EQ(box->cleanText(), QString::fromLatin1(c.typed)); // no key was dropped
    QTest::mouseClick(window->btnOK, Qt::LeftButton);
    ASSERT_TRUE(window->isHidden()) << messages().join(QLatin1Char('|')).toStdString();
    // Read back as a number, so it does not matter whether the column gives 1 or 1.0.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ") + QString::fromLatin1(c.column)
                                 + QStringLiteral(" from jxc_xtcs")),
                     c.stored);
}

// Each case lies outside one end of a range: 12 decimals become 8, 150 lines become 99, a discount
// of 1.5 becomes 1 and one of -0.2 becomes 0. The column cs_posfkws has its own upper end of 9, so
// its 12 becomes 9. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Settings, XtcsBoundTest,
    ::testing::Values(BoundCase{"AmountDecimalsNine", "cs_xsws", "", "9", 8},
                      BoundCase{"QuantityDecimalsTwelve", "cs_cbjs", "", "12", 8},
                      BoundCase{"AmountDecimalsBelowZero", "cs_xsws", "", "-1", 0},
                      BoundCase{"TotalDecimalsNine", "cs_jews", "cs_zjews", "9", 8},
                      BoundCase{"FixedSaleLinesPastTwoDigits", "cs_cs005", "cs_cs015", "150", 99},
                      BoundCase{"CounterDecimalsTwelve", "cs_posfkws", "", "12", 9},
                      BoundCase{"DiscountAboveOne", "cs_zdzk", "cs_jhzk", "1.5", 1},
                      BoundCase{"DiscountBelowZero", "cs_zdzk", "cs_jhzk", "-0.2", 0}),
    [](const ::testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

// The back office's "POS 出入款管理" under the offscreen platform: the till's and the back
// office's rows listed alike for the cashier's exact name, the entry that refuses 0, keeps
// its number and amount when the question is declined and takes the next number when the
// till took the one shown, and the printed list.
#include "PosFixture.h"
#include "UiDriver.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "pos/PosShift.h"
#include "pos/TF_Posxs_Crk.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Each test writes what it needs through atTill(), builds the window with open(), and compares
// what the grid shows with numbers composed by number(), which computes them apart from the code
// under test.
class PosxsCrkTest : public PosTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below already need db().
        PosTest::SetUp();
        // Numbers take the day of the machine's clock.
        Clock::setToday(QDate::currentDate());
        RightSeeCost = RightSeeSalePrice = true;
        // One name is the beginning of the other, so a filter that matched part of a name would
        // let 王小二's rows in when 王 is chosen.
        for (const auto &[sn, name] : {std::pair{"100002", "王"}, std::pair{"100003", "王小二"}})
            db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), QLatin1String(sn)},
                                                      {QStringLiteral("a_name"), QString::fromUtf8(name)},
                                                      {QStringLiteral("r_sn"), QStringLiteral("100001")},
                                                      {QStringLiteral("a_jyt"), 0}});
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, so it is not left alive while what
        // it works on is taken away. The null date then replaces the day set in SetUp.
        window.reset();
        ui::forgetDialogs();
        Clock::setToday(QDate());
        PosTest::TearDown();
    }
    // Movements written before this call are in the first listing; the test that adds some later
    // relies on the window to list again.
    void open()
    {
        window = std::make_unique<TF_Posxs_Crk>();
        window->show();
        ui::settle();
    }
    // At the till: a movement with its time, days after the first of this month.
    void atTill(const char *flag, double amount, const char *cashier, int day, const char *time)
    {
        // The day is an offset from the first of the month: 0 is the 1st, dayOfMonth() is today,
        // and -1 is the last day of the month before.
        const QDate today = QDate::currentDate();
        const QDateTime at(QDate(today.year(), today.month(), 1).addDays(day), QTime::fromString(QLatin1String(time)));
        // The number is drawn from the flag's counter just before the row is written, so two calls
        // with the same flag get different numbers.
        pos::recordCashMovement(db(), QLatin1String(flag), pos::nextCashNumber(db(), QLatin1String(flag)), amount,
                                QString::fromUtf8(cashier), at);
    }
    QStringList listed(const char *field) const
    {
        // Values come in the grid's row order, so first() is the top row. They are plain field
        // texts: "100" here, where the footer shows "100.00".
        QStringList out;
        for (const Row &r : window->cxGrid1->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    QString today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
    // Counted from zero to suit atTill(): on the 15th it gives 14, and the 1st plus 14 days is the
    // 15th again.
    int dayOfMonth() const { return QDate::currentDate().day() - 1; }
    QString number(const char *prefix, int n) const
    {
        // Adding to 10000 keeps the counter at five digits: n = 1 ends in 10001, n = 2 in 10002.
        return QLatin1String(prefix) + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QString::number(10000 + n);
    }
    std::unique_ptr<TF_Posxs_Crk> window;
};

TEST_F(PosxsCrkTest, ListsTheMovementsOfTheExactCashierNewestFirst)
{
    atTill("r", 100, "王", dayOfMonth(), "08:00:00");
    atTill("c", 30, "王小二", dayOfMonth(), "09:00:00");
    // Exactly midnight on the 1st, the earliest moment the default range must take in. It is
    // written third, so it is listed on top although its time is the earliest.
    atTill("c", 5, "王", 0, "00:00:00");
    atTill("r", 7, "王", -1, "23:59:59"); // the month before
    open();
    EXPECT_EQ(window->tdate1->date().day(), 1);
    // The first entry stands for no cashier filter, so the lists checked next hold both cashiers.
    ASSERT_EQ(window->comAdmin->itemText(0), QStringLiteral("所有收银员"));
    EXPECT_EQ(listed("a_name"), (QStringList{"王", "王小二", "王"})); // by id, newest first
    EXPECT_EQ(listed("dnote"), (QStringList{"POS 出款", "POS 出款", "POS 入款"}));
    // A paid-out row carries 0 in the paid-in column and the other way round, so both columns have
    // a value in each row.
    EXPECT_EQ(listed("rkje"), (QStringList{"0", "0", "100"}));
    // Changing the selection is enough to list again; no button is pressed.
    window->comAdmin->setCurrentIndex(window->comAdmin->findText(QStringLiteral("王")));
    EXPECT_EQ(listed("ckje"), (QStringList{"5", "0"})); // not 王小二's 30
    // The sum follows the filtered rows: 0 from the paid-out one plus 100.
    EXPECT_EQ(window->cxGrid1->footerText(QStringLiteral("rkje")), QStringLiteral("100.00"));
}

TEST_F(PosxsCrkTest, TheEntryRefusesNothingKeepsItsValuesWhenDeclinedAndTakesTheNextFreeNumber)
{
    open();
    const QString first = number("RK", 1);
    QString shownNo, declinedNo, declinedAmount;
    // Registered before the click that opens the dialog. The values are kept in outer variables,
    // so they can be compared after the dialog has closed.
    ui::onNextDialog([&](QDialog *d) {
        auto *add = qobject_cast<TF_Posxs_Crk_Add *>(d);
        // Inside the lambda a failed ASSERT leaves just the lambda; the test body goes on after
        // the click.
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->windowTitle(), QStringLiteral("入款"));
        shownNo = add->gldjh->text();
        // 0 is refused and the dialog stays.
        ui::pressKey(add->tje, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("金额不能为0，请重新输入！"));
        // A no to the question keeps number and amount.
        add->tje->clear();
        ui::typeText(add->tje, QStringLiteral("-12.5"));
        // The answer is set before F5, since the question comes up while the key is being handled.
        answerQuestions(false);
        ui::pressKey(add->tje, Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), QStringLiteral("您确认生成入款单吗 ") + first + QStringLiteral("？"));
        declinedNo = add->gldjh->text();
        declinedAmount = add->tje->text();
        // Meanwhile the till takes the number shown.
        atTill("r", 1, "admin", dayOfMonth(), "10:00:00");
        answerQuestions(true);
        // The till's row belongs to admin, so choosing 王 lets the query below find the entry's own
        // row by name.
        add->comAdmin->setCurrentIndex(add->comAdmin->findText(QStringLiteral("王")));
        ui::pressKey(add->tje, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnRk, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(shownNo, first);
    EXPECT_EQ(declinedNo, first);
    EXPECT_EQ(declinedAmount, QStringLiteral("-12.5"));
    const auto row = db().one(QStringLiteral("select * from jxc_crk where a_name = ?"), {QStringLiteral("王")});
    ASSERT_TRUE(row.has_value());
    // The number shown was 1, but the till has taken it, so saving moves on to 2 instead of
    // storing a duplicate.
    EXPECT_EQ(row->text("gl_djh"), number("RK", 2));
    EXPECT_EQ(row->text("crk_rq"), today()); // the day alone
    EXPECT_EQ(row->text("crk_flag"), QStringLiteral("r"));
    EXPECT_DOUBLE_EQ(row->num("crk_je"), -12.5);
    EXPECT_EQ(row->text("a_name2"), QString());
    // Listed at once, under "入款金额" with its sign; a bare date sorts before the day's end.
    EXPECT_EQ(listed("gl_djh").first(), number("RK", 2));
    EXPECT_EQ(listed("rkje").first(), QStringLiteral("-12.5"));

    // A paid-out gets its own counter.
    ui::onNextDialog([this](QDialog *d) {
        auto *add = qobject_cast<TF_Posxs_Crk_Add *>(d);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->windowTitle(), QStringLiteral("出款"));
        // Two paid-in numbers are used by now, yet the paid-out side starts at 1.
        EXPECT_EQ(add->gldjh->text(), number("CK", 1));
        add->tje->clear();
        ui::typeText(add->tje, QStringLiteral("20"));
        // Confirmed by the button this time, where the paid-in entry used the key. The yes set
        // earlier still answers the question.
        ui::clickButton(d, QStringLiteral("确定(F5)"));
    });
    QTest::mouseClick(window->btnCk, Qt::LeftButton);
    ui::settle();
    // The number stands before 吗 here, but after it in the paid-in question.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确认生成出款单 ") + number("CK", 1) + QStringLiteral(" 吗？"));
    EXPECT_EQ(listed("ckje").first(), QStringLiteral("20"));
}

TEST_F(PosxsCrkTest, PrintsTheListWithItsTotals)
{
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // QFile::copy creates no directory and does not overwrite, so the folder is made first and a
    // layout already there would stop the test.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/poscrk.json")),
                            AppHome::path(QStringLiteral("report/poscrk.json"))));
    atTill("r", 100, "王", dayOfMonth(), "08:00:00");
    atTill("c", 30, "王小二", dayOfMonth(), "09:00:00");
    open();
    // Pictures are written when the variable names a folder; the checks do not depend on it.
    const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + QStringLiteral("/poscrk-window.png"));
    QStringList texts;
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        // The texts are copied out while the preview exists, and reject() then closes it so that
        // the test can go on.
        texts = preview->document().texts();
        if (!shots.isEmpty())
            preview->exportPdfTo(shots + QStringLiteral("/poscrk.pdf"));
        d->reject();
    });
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    // Joined into one string, so each expected piece can be searched for without knowing its place
    // on the page.
    const QString printed = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(number("RK", 1))) << printed.toStdString();
    for (const char *want : {"POS销售出入款统计表", "王小二", "入款合计：100.00", "出款合计：30.00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(want))) << want << " in " << printed.toStdString();
}

} // namespace

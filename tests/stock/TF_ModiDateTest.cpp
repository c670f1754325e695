// The date changer of pending stock documents on a pending transfer: a new date gives the
// document a number of that date, its lines follow, the note is kept as typed.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "frame/DocumentContext.h"
#include "stock/StockDocuments.h"
#include "stock/TF_ModiDate.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Each test starts with one transfer dated today: a header in jxc_kcdbd and two lines in jxc_dbsp.
// Only the shared gl_djh ties them together, so a new number has to reach both tables.
class ModiDateTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // Prefix, six-digit date and five-digit tail: on 16 December 2026 this is DB26121610001.
        number =
            QStringLiteral("DB") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001");
        db().insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", number},
                                                  {"db_dbrq", today()},
                                                  {"db_status", 0},
                                                  {"ck_out", QStringLiteral("100001")},
                                                  {"ck_in", QStringLiteral("100002")},
                                                  {"u_sn", QStringLiteral("100001")},
                                                  {"db_note", QStringLiteral("旧")},
                                                  {"a_name", QStringLiteral("admin")}});
        for (int i = 0; i < 2; ++i)
            db().insert(QStringLiteral("jxc_dbsp"), {{"gl_djh", number},
                                                     {"g_sn", QStringLiteral("1000000") + QString::number(i)},
                                                     {"db_sl", 1.0},
                                                     {"a_name", QStringLiteral("admin")}});
    }
    int linesOf(const QString &n)
    {
        return int(db().number(QStringLiteral("select count(*) from jxc_dbsp where gl_djh = ?"), {n}));
    }
    QString number;
};

TEST_F(ModiDateTest, AnEarlierDateRenumbersTheDocumentAndItsLines)
{
    TF_ModiDate dialog;
    DocumentContext c;
    c.kind = &TransferKind();
    c.pending = true;
    c.number = number;
    QString shownNumber;
    // Queued before change(), which returns only once the dialog is finished; the zero timer fires
    // in the event loop running meanwhile. The lambda refers to locals that outlive the call.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.gldjh->text(), number);
        EXPECT_TRUE(dialog.tfpno->isHidden());
        EXPECT_TRUE(dialog.comUser->isHidden());
        dialog.dateCg->setFocus();
        // The arrow keys step the current section, so the day must be selected or Down would
        // change another part of the date.
        dialog.dateCg->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClick(dialog.dateCg, Qt::Key_Down); // one day earlier
        // Read before saving, to show that the dialog offers the new number as soon as the date
        // changes.
        shownNumber = dialog.gldjh->text();
        dialog.tnote->clear();
        ui::commitText(dialog.tnote, QStringLiteral("改到昨天"));
        QTest::keyClick(&dialog, Qt::Key_F5);
    });
    const QString saved = dialog.change(c);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The tail stays 10001 because the earlier day has no transfer yet: DB26121610001 becomes
    // DB26121510001.
    const QString expected =
        QStringLiteral("DB") + yesterday.toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001");
    EXPECT_EQ(shownNumber, expected);
    EXPECT_EQ(saved, expected);
    const auto h = db().one(QStringLiteral("select * from jxc_kcdbd where gl_djh = ?"), {expected});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->text(QStringLiteral("db_dbrq")), yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(h->text(QStringLiteral("db_note")), QStringLiteral("改到昨天"));
    // Two lines under the new number and none under the old one prove a move, not a copy.
    EXPECT_EQ(linesOf(expected), 2);
    EXPECT_EQ(linesOf(number), 0);
}

TEST_F(ModiDateTest, ANumberTakenMeanwhileIsReplacedByAFreshOne)
{
    const QString day = QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    const QString taken = QStringLiteral("DB") + QDate::currentDate().addDays(-3).toString(QStringLiteral("yyMMdd"))
                          + QStringLiteral("10001");
    // A line without a header is enough to make the number count as taken.
    db().insert(
        QStringLiteral("jxc_dbsp"),
        {{"gl_djh", taken}, {"g_sn", QStringLiteral("10000009")}, {"db_sl", 1.0}, {"a_name", QStringLiteral("other")}});
    // The taken number is passed as the one proposed for the new day, as if it had been used after
    // the dialog showed it. The padded note is stored trimmed.
    const QString got = stock::changePendingDate(db(), TransferKind(), number, taken, day, QStringLiteral(" 备注 "));
    EXPECT_NE(got, taken);
    // Eight characters cover DB and the yyMMdd date, so the day is fixed while the tail is left
    // open.
    EXPECT_EQ(got.left(8), taken.left(8));
    EXPECT_EQ(linesOf(got), 2);
    EXPECT_EQ(linesOf(taken), 1); // the other operator's line stays where it was
    EXPECT_EQ(db().text(QStringLiteral("select db_note from jxc_kcdbd where gl_djh = ?"), {got}),
              QStringLiteral("备注"));
}

} // namespace

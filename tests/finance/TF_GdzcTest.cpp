// The fixed-asset list and its entry dialog under the offscreen platform, driven as an
// operator would: a known number fills the details and empties the amount, the save's
// check, the grid menu's type filter with the footer sum, change, delete and the printout.
#include "FinanceFixture.h"
#include "UiDriver.h"

#include "frame/NumberEdit.h"
#include "finance/FixedAssets.h"
#include "finance/TF_Gdzc.h"
#include "finance/TF_Gdzc_Zj.h"
#include "frame/ListWindow.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture with four entries for two assets, written before a window exists. Tests create the
// window with open(), so they can still change the data first and have the first load show it.
class GdzcWindowTest : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // A1 is bought for 5000 in February and reduced by 300 and 200 in March; B7 is bought for
        // 800 in March. Positive amounts are additions and negative ones reductions, which the
        // type filter relies on.
        for (const auto &[number, date, amount] :
             {std::tuple{"A1", "2024-02-20", 5000.0}, std::tuple{"A1", "2024-03-01", -300.0},
              std::tuple{"B7", "2024-03-10", 800.0}, std::tuple{"A1", "2024-03-15", -200.0}}) {
            finance::AssetEntry e;
            e.number = QString::fromLatin1(number);
            e.name = QStringLiteral("货车");
            e.date = QString::fromLatin1(date);
            e.amount = amount;
            e.category = QStringLiteral("车辆");
            e.unit = QStringLiteral("辆");
            e.department = QStringLiteral("物流部");
            e.months = QStringLiteral("60");
            e.supplier = QStringLiteral("一汽");
            e.handler = QStringLiteral("默认员工");
            finance::addAsset(db(), e, CurAdminName);
        }
    }
    // The window goes first, while the database and the registry it may use are still there.
    void TearDown() override
    {
        window.reset();
        ui::forgetDialogs();
        WindowRegistry::clear();
        FinanceTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_Gdzc>();
        window->show();
        ui::activate(window.get());
        ui::settle();
    }
    // Sums up the list as number@date in the order displayed, for example "B7@2024-03-10", so one
    // comparison checks both content and order.
    QStringList shown() const
    {
        QStringList out;
        for (const Row &r : window->cxGrid1->visibleRows())
            out << r.text("zc_bh") + QLatin1Char('@') + r.text("zc_rq");
        return out;
    }
    std::unique_ptr<TF_Gdzc> window;
};

TEST_F(GdzcWindowTest, AKnownNumberFillsTheDetailsAndTheNewReductionNeedsItsAmount)
{
    open();
    // Three of the four entries: the window opens on 2024-03-01 to 2024-03-15, which leaves out
    // the February purchase.
    EXPECT_EQ(shown(), (QStringList{"A1@2024-03-01", "B7@2024-03-10", "A1@2024-03-15"}));
    QString refusal;
    ui::onNextDialog([&](QDialog *d) {
        auto *entry = qobject_cast<TF_Gdzc_Zj *>(d);
        if (!entry) {
            // FAIL returns from the lambda, so an unexpected dialog is closed first and does not
            // stay open.
            d->reject();
            FAIL() << "not the entry dialog";
        }
        // The fields are filled when the number loses the focus, so the dialog has to be active
        // before keys are sent.
        ui::activate(entry);
        EXPECT_TRUE(ui::holdsFocus(entry->tbh));
        ui::typeText(entry->tbh, QStringLiteral("A1"));
        QTest::keyClick(entry->tbh, Qt::Key_Return); // leaves the number: the asset's details come in
        EXPECT_EQ(entry->tmc->text(), QStringLiteral("货车"));
        EXPECT_EQ(entry->tdw->text(), QStringLiteral("辆"));
        EXPECT_EQ(entry->tzjys->text(), QStringLiteral("60"));
        EXPECT_EQ(entry->tghs->text(), QStringLiteral("一汽"));
        // The date comes from the asset's first entry, the February purchase, and not from one of
        // its later reductions. That entry lies outside the listed period, so the lookup does not
        // depend on the list.
        EXPECT_EQ(entry->dateCg->date(), QDate(2024, 2, 20));
        EXPECT_EQ(entry->comUser->currentText(), QStringLiteral("默认员工"));
        // The amount is the one field that is not taken over, since each addition or reduction has
        // its own.
        EXPECT_DOUBLE_EQ(entry->tje->value(), 0);
        // Pictures are written when the variable names a folder; no check depends on them.
        if (const QString shots = qEnvironmentVariable("STORLANE_SHOTS"); !shots.isEmpty())
            entry->grab().save(shots + QStringLiteral("/gdzc-entry.png"));
        // Saving with the amount still 0 must be refused. The text is kept here and compared after
        // the dialog has closed.
        QTest::keyClick(entry, Qt::Key_F5);
        refusal = Messages::lastText();
        entry->tje->setFocus();
        ui::typeText(entry->tje, QStringLiteral("-150"));
        entry->dateCg->setFocus();
        // The digits run through the year, month and day sections one after another, giving
        // 2024-03-14.
        QTest::keyClicks(entry->dateCg, QStringLiteral("20240314"));
        QTest::keyClick(entry, Qt::Key_F5);
        // A save that was refused leaves the dialog open. Closing it lets the checks below report
        // the failure.
        if (entry->isVisible())
            entry->reject();
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    ui::settle();
    EXPECT_EQ(refusal, QStringLiteral("金额不能为0！"));
    // The highest id belongs to the row written last, which is the new reduction.
    const auto saved = db().one(QStringLiteral("select * from jxc_gdzc order by id desc limit 1"));
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->num("zc_je"), -150);
    EXPECT_EQ(saved->text("zc_rq"), QStringLiteral("2024-03-14"));
    // The supplier was not typed in this test; it reached the row through the details filled in
    // from the number.
    EXPECT_EQ(saved->text("zc_ghs"), QStringLiteral("一汽"));
    EXPECT_EQ(saved->text("a_name"), QStringLiteral("admin"));
    // After the reload the list stands on the new entry, although its date places it between older
    // rows.
    EXPECT_EQ(window->cxGrid1->query()->field(QStringLiteral("zc_rq")), QStringLiteral("2024-03-14"));
}

TEST_F(GdzcWindowTest, TheMenuFiltersByTypeAndTheFooterSumsTheReductions)
{
    open();
    ASSERT_TRUE(ui::pickRightClickEntry(window->cxGrid1->view(), 0, QStringLiteral("显示减少资产(Y)")));
    // Choosing from the menu also moves the type combo, so both show the same filter.
    EXPECT_EQ(window->comZC->currentText(), QStringLiteral("减少"));
    EXPECT_EQ(shown(), (QStringList{"A1@2024-03-01", "A1@2024-03-15"}));
    // The footer follows the filter: -300 - 200 = -500.
    EXPECT_EQ(window->cxGrid1->footerText(QStringLiteral("zc_je")), QStringLiteral("-500.00"));
    ASSERT_TRUE(ui::pickRightClickEntry(window->cxGrid1->view(), 0, QStringLiteral("显示增加资产(X)")));
    // B7 alone, because the A1 purchase is an addition too but lies before the period.
    EXPECT_EQ(shown(), QStringList{"B7@2024-03-10"});
    ASSERT_TRUE(ui::pickRightClickEntry(window->cxGrid1->view(), 0, QStringLiteral("显示所有(Z)")));
    EXPECT_EQ(shown().size(), 3);
    // The text searches number, name, category, model and remark.
    ui::typeText(window->tkey, QStringLiteral("B7"));
    // F2 runs the search for the text typed above.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(shown(), QStringList{"B7@2024-03-10"});
}

TEST_F(GdzcWindowTest, ChangingKeepsTheOperatorAndDeletingAsksFirst)
{
    // All rows get an operator other than the one logged in, so a change that wrote the current
    // name would show.
    db().exec(QStringLiteral("update jxc_gdzc set a_name = 'clerk'"));
    open();
    // Row 1 is B7, the second entry by date.
    ui::clickRow(window->cxGrid1->view(), 1);
    ui::onNextDialog([&](QDialog *d) {
        auto *entry = qobject_cast<TF_Gdzc_Zj *>(d);
        if (!entry) {
            d->reject();
            FAIL() << "not the entry dialog";
        }
        EXPECT_EQ(entry->tbh->text(), QStringLiteral("B7"));
        EXPECT_DOUBLE_EQ(entry->tje->value(), 800);
        ui::activate(entry);
        // Leaving the number refills the fields from its first row and empties the amount.
        QTest::keyClick(entry->tbh, Qt::Key_Return);
        // Even the entry's own 800 is emptied, so the amount has to be keyed again before saving.
        EXPECT_DOUBLE_EQ(entry->tje->value(), 0);
        entry->tmc->selectAll();
        ui::commitText(entry->tmc, QStringLiteral("叉车"));
        entry->tje->setFocus();
        ui::typeText(entry->tje, QStringLiteral("900"));
        QTest::mouseClick(entry->btnOK, Qt::LeftButton);
        if (entry->isVisible())
            entry->reject();
    });
    QTest::mouseClick(window->btnModi, Qt::LeftButton);
    ui::settle();
    const auto changed = db().one(QStringLiteral("select * from jxc_gdzc where zc_bh = 'B7'"));
    EXPECT_EQ(changed->text("zc_mc"), QStringLiteral("叉车"));
    EXPECT_EQ(changed->text("a_name"), QStringLiteral("clerk"));
    EXPECT_DOUBLE_EQ(changed->num("zc_je"), 900);

    // Answering no must leave all four rows; the same button is then pressed again with yes.
    answerQuestions(false);
    ui::clickRow(window->cxGrid1->view(), 0);
    QTest::mouseClick(window->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除当前固定资产信息吗！"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_gdzc")), 4);
    answerQuestions(true);
    QTest::mouseClick(window->btnDel, Qt::LeftButton);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_gdzc")), 3);
    // Three rows are left in the table but two in the list, as the February purchase is outside
    // the period.
    EXPECT_EQ(shown().size(), 2);
}

// With STORLANE_SHOTS set the window and the printed list are also written there.
TEST_F(GdzcWindowTest, PrintingUsesTheKeptLayoutWithThePeriodAndTheSum)
{
    open();
    window->resize(1280, 560);
    const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
    if (!shots.isEmpty())
        window->grab().save(shots + QStringLiteral("/gdzc.png"));
    QStringList texts;
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        texts = preview->document().texts();
        if (!shots.isEmpty())
            preview->exportPdfTo(shots + QStringLiteral("/gdzc.pdf"));
        d->reject();
    });
    QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
    ui::settle();
    // Joined into one text so that a heading or value is found wherever it stands in the printout.
    const QString printed = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(printed.contains(QStringLiteral("固定资产台账"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("统计日期：2024-03-01 至 2024-03-15")));
    EXPECT_TRUE(printed.contains(QStringLiteral("300.00")));
    EXPECT_TRUE(printed.contains(QStringLiteral("一汽")));
}

} // namespace

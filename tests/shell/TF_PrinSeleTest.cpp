// The print-style dialog and the print of a stored document through it.
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/AppHome.h"
#include "shell/TF_PrinSele.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Checks how rights and the remembered template decide which print styles are offered, and how the
// chosen style reaches a printed bill. Tests and dialog talk through globals: PrintStyleFlag names
// the bill family, SaleBillReport or PurchaseBillReport holds the template name, and KeyFlag tells
// whether the dialog was confirmed. They are set before the dialog opens and read after it closes.
// Where the dialog is modal, its clicks and keys are queued with a zero timer before the call that
// opens it.
class PrinSeleTest : public DbTest {
protected:
    // The globals outlive a test object, so they are cleared after each test; otherwise a right or
    // template name could leak into the next one and change the button it finds selected.
    void TearDown() override
    {
        ClearSystemParams();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
};

// One row of the table below. The family decides which right and which global the other values go
// to; third has no effect for "cgjh", where the third button is hidden.
struct StyleCase {
    const char *family;
    bool right;          // RightSeeSalePrice or RightSeeCost
    const char *current; // the global before the dialog
    int checked;         // button selected on activation
    bool first, third;   // enabled
};
class PrinSeleStyleTest : public PrinSeleTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(PrinSeleStyleTest, OffersTheStylesTheRightsAllowAndSelectsTheCurrentOne)
{
    const auto c = GetParam();
    PrintStyleFlag = QString::fromLatin1(c.family);
    const bool sale = PrintStyleFlag == QLatin1String("spxs");
    (sale ? RightSeeSalePrice : RightSeeCost) = c.right;
    (sale ? SaleBillReport : PurchaseBillReport) = QString::fromLatin1(c.current);
    TF_PrinSele dlg;
    dlg.FormActivate();
    // The array index is one below the button number, so checked = 2 expects buttons[1] to be
    // selected and the other two not.
    QRadioButton *buttons[] = {dlg.RadioButton1, dlg.RadioButton2, dlg.RadioButton3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buttons[i]->isChecked(), c.checked == i + 1) << i;
    EXPECT_EQ(dlg.RadioButton1->isEnabled(), c.first);
    EXPECT_TRUE(dlg.RadioButton2->isEnabled());
    // isVisibleTo asks whether the button would show if the dialog did. The dialog is never shown
    // here, so isVisible would be false for every button.
    EXPECT_EQ(dlg.RadioButton3->isVisibleTo(&dlg), sale);
    if (sale)
        EXPECT_EQ(dlg.RadioButton3->isEnabled(), c.third);
}

// With the right, an empty name selects button 1 and the remembered file selects its own:
// "spxs2.fr3" is button 3, "cgjh2.fr3" button 2. Without the right, buttons 1 and 3 are disabled
// and button 2 is selected.
INSTANTIATE_TEST_SUITE_P(
    Families, PrinSeleStyleTest,
    ::testing::Values(StyleCase{"spxs", true, "", 1, true, true}, StyleCase{"spxs", true, "spxs2.fr3", 3, true, true},
                      StyleCase{"spxs", false, "spxs4.fr3", 2, false, false},
                      StyleCase{"cgjh", true, "cgjh2.fr3", 2, true, false},
                      StyleCase{"cgjh", false, "cgjh2.fr3", 2, false, false},
                      StyleCase{"cgjh", true, "", 1, true, false}),
    [](const auto &info) {
        // Test names must be unique and free of dots, so only the part before the dot is used:
        // "spxs2.fr3" gives "spxs2", and an empty name gives "none".
        return caseName({info.param.family, info.param.right ? "right" : "noright",
                         *info.param.current ? QString::fromLatin1(info.param.current).section(u'.', 0, 0) : "none"});
    });

TEST_F(PrinSeleTest, AChoiceHoldsEvenWhenTheDialogIsLeftWithEsc)
{
    RightSeeSalePrice = true;
    SaleBillReport = QStringLiteral("spxs.fr3");
    // Emptied first so that the empty value expected after Esc cannot be a leftover from
    // elsewhere.
    KeyFlag.clear();
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TF_PrinSele *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("选择打印单据样式"));
        // The click itself stores the choice. Esc then closes the dialog without setting KeyFlag,
        // yet SaleBillReport has already moved from "spxs.fr3" to "spxs2.fr3".
        dlg->RadioButton3->click();
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    ChoosePrintStyle(QStringLiteral("spxs"));
    EXPECT_EQ(SaleBillReport, QStringLiteral("spxs2.fr3"));
    EXPECT_TRUE(KeyFlag.isEmpty());
    EXPECT_TRUE(PrintStyleFlag.isEmpty());

    // F5 confirms with KeyFlag "1"; without the cost right only the style without prices counts.
    RightSeeCost = false;
    PurchaseBillReport = QStringLiteral("cgjh2.fr3");
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TF_PrinSele *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->RadioButton1->setEnabled(true); // even if the button were reached, the choice is refused
        dlg->RadioButton1->click();
        QTest::keyClick(dlg, Qt::Key_F5);
    });
    ChoosePrintStyle(QStringLiteral("cgjh"));
    EXPECT_EQ(PurchaseBillReport, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(KeyFlag, QStringLiteral("1"));
}

TEST_F(PrinSeleTest, AStoredReceiptPrintsWithTheChosenStyleAndAMissingTemplateIsAnError)
{
    CurAdminName = QStringLiteral("admin");
    RightSeeCost = true;
    PurchaseBillReport = QStringLiteral("cgjh.fr3");
    // Both prints below count on PrintStoredBill opening the style dialog; the queued callback
    // fails its assertion if no such dialog is active.
    ChoosePurchasePrintStyle = QStringLiteral("1");
    db().insert(QStringLiteral("jxc_goodsclass"),
                {{QStringLiteral("gc_sn"), QStringLiteral("01")}, {QStringLiteral("gc_name"), QStringLiteral("食品")}});
    db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                              {QStringLiteral("g_name"), QStringLiteral("挂面")},
                                              {QStringLiteral("gc_sn"), QStringLiteral("01")}});
    db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), QStringLiteral("CJ001")},
                                            {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                                            {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                            {QStringLiteral("u_sn"), QStringLiteral("100001")},
                                            {QStringLiteral("j_yfje"), 36},
                                            {QStringLiteral("j_sfje"), 36}});
    // The line agrees with the head of the bill: 12 pieces at 3 make 36, the amount in j_yfje and
    // j_sfje.
    db().insert(QStringLiteral("jxc_jhsp"), {{QStringLiteral("j_sn"), QStringLiteral("CJ001")},
                                             {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                             {QStringLiteral("jh_sl"), 12},
                                             {QStringLiteral("jh_taxdj"), 3},
                                             {QStringLiteral("jh_zje"), 36}});

    // No template in the home yet: the print names the missing file.
    auto pickSecond = [] {
        // Each call serves one dialog only, so pickSecond is called again before the second print.
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<TF_PrinSele *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->RadioButton2->click();
            dlg->btnOK->click();
        });
    };
    pickSecond();
    const QString pdf = homePath() + QStringLiteral("/cj.pdf");
    EXPECT_FALSE(PrintStoredBill(QStringLiteral("CJ001"), BillOutput::Pdf, nullptr, pdf));
    // The global started as "cgjh.fr3", so the name "cgjh2.json" shows that the choice made in the
    // dialog is used, with .json in place of .fr3.
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("cgjh2.json"))) << Messages::lastText().toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // QFile::copy does not create folders, so the report folder has to exist before the template
    // is copied.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/cgjh2.json")),
                            AppHome::path(QStringLiteral("report/cgjh2.json"))));
    pickSecond();
    ASSERT_TRUE(PrintStoredBill(QStringLiteral("CJ001"), BillOutput::Pdf, nullptr, pdf));
    EXPECT_TRUE(QFile::exists(pdf));
    // Two prints were tried but one log row is expected: the attempt that failed on its template
    // leaves none.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                          {QStringLiteral("打印采购进货单")}),
              1);
}

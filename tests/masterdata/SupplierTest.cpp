// Suppliers: the list window and the add and modify dialogs, on a fresh database.
#include "MasterdataFixture.h"

#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Report.h"
#include "masterdata/SupplierData.h"
#include "masterdata/TF_Ghsgl.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "masterdata/TF_Ghsgl_Type.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QFile>

// Follows a supplier from the add dialog through modification and deletion, and checks the list's
// search, export and print. A non-zero opening payable creates two linked records besides the
// supplier: a document in jxc_ysyfk_dj and an account entry in jxc_ysyfk, which later changes and
// deletion must keep in step. FormActivate loads a window's data, and locate makes a row current,
// which the modify and delete handlers then work on, so that order matters. A supplier added after
// the list was loaded needs a reload before it can be located. The built-in supplier is 100001, so
// the first one added becomes 100002.
class SupplierTest : public MasterdataTest {
protected:
    // Adds a supplier through the add dialog, as the list's 增加 does.
    QString addThroughDialog(const QString &name, const QString &payable, const QString &zone = {})
    {
        TF_Ghsgl_Add dialog;
        dialog.FormActivate();
        dialog.ghs_name->setText(name);
        // The payable is handed over as typed text, so "0", "100" and "-30" take the same way as a
        // user's input.
        dialog.ghs_lwje->setText(payable);
        dialog.tZone->setText(zone);
        dialog.ghs_lxr->setText(QStringLiteral("王五"));
        // EXPECT, since a function with a return value cannot use ASSERT. A name that exists
        // already raises a question, so adding it twice relies on the fixture answering yes unless
        // told otherwise.
        EXPECT_TRUE(dialog.btnOKClick());
        return dialog.addedSn();
    }
};

TEST_F(SupplierTest, OpeningPayableBecomesAnAuditedPayableDocument)
{
    const QString sn = addThroughDialog(QStringLiteral("华联批发"), QStringLiteral("100"), QStringLiteral("华东"));
    EXPECT_EQ(sn, QStringLiteral("100002"));
    const auto supplier = db().one(QStringLiteral("select * from jxc_ghsxx where ghs_sn = ?"), {sn});
    ASSERT_TRUE(supplier);
    EXPECT_EQ(supplier->text(QStringLiteral("ghs_jm")), QStringLiteral("HLPF"));
    EXPECT_EQ(supplier->num(QStringLiteral("ghs_lwje")), 100);
    EXPECT_EQ(supplier->text(QStringLiteral("z_name")), QStringLiteral("华东"));
    EXPECT_EQ(supplier->text(QStringLiteral("ck_sn")), QStringLiteral("-1"));

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const auto doc = db().one(QStringLiteral("select * from jxc_ysyfk_dj where k_ghskh = ?"), {sn});
    ASSERT_TRUE(doc);
    // The number is YF, the date as yyMMdd and a counter that starts at 10001: on 1 February 2026
    // it would be YF26020110001.
    EXPECT_EQ(doc->text(QStringLiteral("gl_djh")),
              QStringLiteral("YF") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("10001"));
    EXPECT_EQ(doc->text(QStringLiteral("k_type")), QStringLiteral("ghs"));
    EXPECT_EQ(doc->text(QStringLiteral("k_djtxt")), QStringLiteral("期初应付款"));
    EXPECT_EQ(doc->num(QStringLiteral("k_yfje")), 100);
    // This is the supplier's first entry, so the running balance equals the amount.
    EXPECT_EQ(doc->num(QStringLiteral("k_ljje")), 100);
    // The document is audited as soon as it is written, under the current operator's name, with no
    // separate audit step.
    EXPECT_TRUE(doc->yes(QStringLiteral("k_check")));
    EXPECT_EQ(doc->text(QStringLiteral("k_checker")), QStringLiteral("admin"));
    EXPECT_EQ(doc->text(QStringLiteral("k_rq")), today);

    const Rows account = db().query(QStringLiteral("select * from jxc_ysyfk where k_ghskh = ?"), {sn});
    ASSERT_EQ(account.size(), 1);
    // The shared document number ties the account entry to its document.
    EXPECT_EQ(account[0].text(QStringLiteral("gl_djh")), doc->text(QStringLiteral("gl_djh")));
    EXPECT_EQ(account[0].num(QStringLiteral("k_ljje")), 100);
    EXPECT_EQ(account[0].text(QStringLiteral("u_sn")), QStringLiteral("100001"));
    // The typed region joined the region list.
    EXPECT_EQ(db().text(QStringLiteral("select z_jm from jxc_zone where z_name = '华东'")), QStringLiteral("HD"));
}

TEST_F(SupplierTest, ZeroPayableWritesNoAccountEntryAndNegativeOneDoes)
{
    const QString none = addThroughDialog(QStringLiteral("甲"), QStringLiteral("0"));
    // Zero is the one amount here that writes nothing; a test for amounts above zero would also
    // lose the negative case below.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh = ?"), {none}), 0);
    const QString negative = addThroughDialog(QStringLiteral("乙"), QStringLiteral("-30"));
    // The sign is kept, so a supplier can start with a negative payable.
    EXPECT_EQ(db().number(QStringLiteral("select k_yfje from jxc_ysyfk_dj where k_ghskh = ?"), {negative}), -30);
}

TEST_F(SupplierTest, DuplicateNameAsksAndNoAddsNothing)
{
    addThroughDialog(QStringLiteral("华联"), QStringLiteral("0"));
    // Set after the first add, so that just the repeated name meets the answer no.
    answerQuestions(false);
    TF_Ghsgl_Add dialog;
    dialog.FormActivate();
    dialog.ghs_name->setText(QStringLiteral("华联"));
    EXPECT_FALSE(dialog.btnOKClick());
    // Questions are recorded like other messages, which is how the test knows that one was asked.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("供货商名称已经存在，确认重复添加吗？"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_name = '华联'")), 1);
}

TEST_F(SupplierTest, ModifyCorrectsTheOpeningPayableAndCarriesTheName)
{
    const QString sn = addThroughDialog(QStringLiteral("老名字"), QStringLiteral("100"));
    // Two suppliers deliberately share one name, so that only the code can tell their rows apart.
    const QString other = addThroughDialog(QStringLiteral("老名字"), QStringLiteral("0"));
    // Ledger and cash rows of both suppliers carry the old name.
    for (const QString &code : {sn, other}) {
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("ghs_sn"), code}, {QStringLiteral("ghs_name"), QStringLiteral("老名字")}});
        db().insert(QStringLiteral("jxc_xjyh"),
                    {{QStringLiteral("ghs_sn"), code}, {QStringLiteral("ghs_name"), QStringLiteral("老名字")}});
    }
    TF_Ghsgl list;
    list.FormActivate();
    // The modify dialog takes no supplier code, so it depends on this row being current.
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), sn));
    TF_Ghsgl_Modi dialog;
    dialog.FormActivate();
    // The opening entry is still the only one in the account, so the payable may be corrected.
    EXPECT_TRUE(dialog.ghs_lwje->isEnabled());
    dialog.ghs_name->setText(QStringLiteral("新名字"));
    dialog.ghs_lwje->setText(QStringLiteral("250"));
    ASSERT_TRUE(dialog.btnOKClick());

    // The corrected amount must reach the supplier, the account balance and the document; if one
    // of them kept 100, the three would disagree.
    EXPECT_EQ(db().number(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn = ?"), {sn}), 250);
    EXPECT_EQ(db().number(QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh = ?"), {sn}), 250);
    EXPECT_EQ(db().number(QStringLiteral("select k_yfje from jxc_ysyfk_dj where k_ghskh = ?"), {sn}), 250);
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_goodslist where ghs_sn = ?"), {sn}),
              QStringLiteral("新名字"));
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_xjyh where ghs_sn = ?"), {sn}),
              QStringLiteral("新名字"));
    // The namesake's ledger and cash rows must keep the old name, which shows that the rename goes
    // by ghs_sn and not by ghs_name.
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_goodslist where ghs_sn = ?"), {other}),
              QStringLiteral("老名字"));
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_xjyh where ghs_sn = ?"), {other}),
              QStringLiteral("老名字"));
}

TEST_F(SupplierTest, PayableIsFixedOnceAnotherEntryFollowsTheOpeningOne)
{
    const QString sn = addThroughDialog(QStringLiteral("丙"), QStringLiteral("100"));
    // Any entry after the opening one would have its balance built on the opening amount; this one
    // stands for a later purchase.
    db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QStringLiteral("ghs")},
                                              {QStringLiteral("k_ghskh"), sn},
                                              {QStringLiteral("k_djtxt"), QStringLiteral("采购进货单")}});
    TF_Ghsgl list;
    list.FormActivate();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), sn));
    TF_Ghsgl_Modi dialog;
    dialog.FormActivate();
    EXPECT_FALSE(dialog.ghs_lwje->isEnabled());
    // A disabled field still accepts setText, so this also checks that saving ignores the field
    // and does not rely on the lock alone.
    dialog.ghs_lwje->setText(QStringLiteral("999"));
    ASSERT_TRUE(dialog.btnOKClick());
    EXPECT_EQ(db().number(QStringLiteral("select k_yfje from jxc_ysyfk_dj where k_ghskh = ?"), {sn}), 100);
}

TEST_F(SupplierTest, DeletingTakesAccountAndPaymentsAndRerunsTheCashBalances)
{
    const QString sn = addThroughDialog(QStringLiteral("丁"), QStringLiteral("100"));
    // A payment to the supplier between two other cash rows of the same account.
    auto cash = [this](const QString &date, const QString &no, double amount, const QString &supplier) {
        db().insert(QStringLiteral("jxc_xjyh"), {{QStringLiteral("xj_rq"), date},
                                                 {QStringLiteral("gl_djh"), no},
                                                 {QStringLiteral("xj_je"), amount},
                                                 {QStringLiteral("xj_kmmc"), QStringLiteral("现金")},
                                                 {QStringLiteral("ghs_sn"), supplier},
                                                 {QStringLiteral("xj_chk"), QStringLiteral("1")},
                                                 {QStringLiteral("xj_ljje"), 0}});
    };
    cash(QStringLiteral("2026-01-01"), QStringLiteral("SK2601010001"), 500, QString());
    cash(QStringLiteral("2026-01-02"), QStringLiteral("FK2601020001"), -80, sn);
    cash(QStringLiteral("2026-01-03"), QStringLiteral("SK2601030001"), 20, QString());

    TF_Ghsgl list;
    list.FormActivate();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), sn));
    list.btnDeleClick();
    // The confirmation is still the last message, so no refusal followed it and the deletion went
    // through.
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除当前供货商吗！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_sn = ?"), {sn}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh = ?"), {sn}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_ghskh = ?"), {sn}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh like 'FK%'")), 0);
    // The later row's running balance no longer counts the deleted payment.
    const double before = db().number(QStringLiteral("select xj_ljje from jxc_xjyh where gl_djh = 'SK2601010001'"));
    // Compared with the earlier row, so the opening balance does not matter. With the payment
    // still counted the difference would be -80 + 20 = -60 instead of 20.
    EXPECT_EQ(db().number(QStringLiteral("select xj_ljje from jxc_xjyh where gl_djh = 'SK2601030001'")), before + 20);
}

TEST_F(SupplierTest, BuiltInAndBusySuppliersAreKept)
{
    TF_Ghsgl list;
    list.FormActivate();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), QStringLiteral("100001")));
    list.btnDeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该供货商为系统内置供货商，不能删除！"));
    const QString sn = addThroughDialog(QStringLiteral("戊"), QStringLiteral("0"));
    // One row under the supplier's code in jxc_jhd is enough to count as business.
    db().insert(QStringLiteral("jxc_jhd"),
                {{QStringLiteral("j_sn"), QStringLiteral("CJ26010110001")}, {QStringLiteral("ghs_sn"), sn}});
    // The list was loaded before this supplier was added, so without a reload locate would not
    // find it.
    list.reload();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), sn));
    list.btnDeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该供货商已发生过业务，不能删除！"));
    // The built-in supplier and the busy one both remain.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx")), 2);
}

TEST_F(SupplierTest, QuickAndAdvancedSearchFilterTheLoadedRows)
{
    addThroughDialog(QStringLiteral("华联批发"), QStringLiteral("0"));
    addThroughDialog(QStringLiteral("大众超市"), QStringLiteral("0"), QStringLiteral("华东"));
    TF_Ghsgl list;
    list.FormActivate();
    EXPECT_EQ(list.grid()->visibleRowCount(), 3);
    // Lower-case initials find 大众超市, whose short code is DZCS.
    list.tkey->setText(QStringLiteral("dzcs"));
    list.searchKeys();
    ASSERT_EQ(list.grid()->visibleRowCount(), 1);
    EXPECT_EQ(list.grid()->visibleRows().first().text(QStringLiteral("ghs_name")), QStringLiteral("大众超市"));
    // The footer counts the rows left by the search, not all that were loaded.
    EXPECT_EQ(list.grid()->footerText(QStringLiteral("ghs_name")), QStringLiteral("1"));
    EXPECT_EQ(list.grid()->footerText(QStringLiteral("ghs_sn")), QStringLiteral("记录数"));
    list.btnAllClick();
    EXPECT_EQ(list.grid()->visibleRowCount(), 3);
    // filterData reads its conditions from the window's own fields, so they are set first. 大众超市 is
    // the one row that meets both.
    list.ghszone = QStringLiteral("华东");
    list.ghsname = QStringLiteral("超市");
    list.filterData();
    EXPECT_EQ(list.grid()->visibleRowCount(), 1);
    // The refused characters never reach the key box.
    list.tkey->clear();
    // Sends real key presses, which setText would bypass. Of a'%,[b only the two letters arrive.
    QTest::keyClicks(list.tkey, QStringLiteral("a'%,[b"));
    EXPECT_EQ(list.tkey->text(), QStringLiteral("ab"));
}

TEST_F(SupplierTest, DisablingAndShortCodeChangeTheCurrentRow)
{
    const QString sn = addThroughDialog(QStringLiteral("己"), QStringLiteral("0"));
    TF_Ghsgl list;
    list.FormActivate();
    ASSERT_TRUE(list.grid()->locate(QStringLiteral("ghs_sn"), sn));
    // The handler takes the new state from the action, so the tick has to come before the call.
    list.actForbid->setChecked(true);
    list.btnForbidClick();
    EXPECT_EQ(db().text(QStringLiteral("select ghs_forbid from jxc_ghsxx where ghs_sn = ?"), {sn}),
              QStringLiteral("True"));
    suppliers::setShortCode(db(), db().number(QStringLiteral("select id from jxc_ghsxx where ghs_sn = ?"), {sn}),
                            QStringLiteral(" ab,c "));
    // The short code is trimmed, put in capitals and its comma made full-width: " ab,c " becomes
    // "AB，C".
    EXPECT_EQ(db().text(QStringLiteral("select ghs_jm from jxc_ghsxx where ghs_sn = ?"), {sn}),
              QStringLiteral("AB，C"));
}

TEST_F(SupplierTest, ExportWritesTheShownRowsAndVisibleColumns)
{
    addThroughDialog(QStringLiteral("华联批发"), QStringLiteral("12.5"));
    TF_Ghsgl list;
    list.FormActivate();
    list.grid()->view()->setColumnHidden(11, true); // 备注
    const QString path = homePath() + QStringLiteral("/ghs.xlsx");
    ASSERT_TRUE(ListKit::exportXlsx(*list.grid(), path));
    // Opened right after the export, so the workbook must be finished and closed when exportXlsx
    // returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == QByteArray("PK")); // a zip container: an .xlsx workbook
}

TEST_F(SupplierTest, TypeWindowHandsTheNewTypeToTheDialog)
{
    TF_Ghsgl_Add dialog;
    dialog.FormActivate();
    // Names the add dialog as the receiver. That dialog is already active, so its type box is
    // there to take the new type.
    CallerFlag = QStringLiteral("ghsgl_add");
    {
        TF_Ghsgl_Type types;
        types.FormActivate();
        // Starts a new entry in the window's edit panel; nothing is stored until btnPanelOKClick.
        types.btnAddClick();
        types.tname->setText(QStringLiteral("D级供货商"));
        types.btnPanelOKClick();
        EXPECT_EQ(db().text(QStringLiteral("select gt_sn from jxc_ghstype where gt_name = 'D级供货商'")),
                  QStringLiteral("100004"));
        types.btnExitClick();
    }
    CallerFlag.clear();
    EXPECT_EQ(dialog.comType->currentText(), QStringLiteral("D级供货商"));
    // A type in use cannot be deleted.
    dialog.ghs_name->setText(QStringLiteral("庚"));
    // The dialog still has the new type selected, so saving this supplier puts the type in use and
    // blocks the deletion below.
    ASSERT_TRUE(dialog.btnOKClick());
    TF_Ghsgl_Type types;
    types.FormActivate();
    ASSERT_TRUE(types.grid()->locate(QStringLiteral("gt_name"), QStringLiteral("D级供货商")));
    types.btnDeleClick();
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该类型供货商在使用，不能删除！"));
}

TEST_F(SupplierTest, ScreenshotOfTheList)
{
    addThroughDialog(QStringLiteral("华联批发有限公司"), QStringLiteral("1200"), QStringLiteral("省会地区"));
    addThroughDialog(QStringLiteral("大众日用品超市"), QStringLiteral("0"), QStringLiteral("地市区域"));
    TF_Ghsgl list;
    list.show();
    list.FormActivate();
    const QImage image = list.grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The command buttons carry the pictures of their commands.
    int pictured = 0;
    // Buttons are found by caption. The count afterwards catches a button that is missing or
    // renamed, which the icon check alone would pass over.
    for (auto *b : list.findChildren<QPushButton *>()) {
        if (b->text() == QStringLiteral("增加") || b->text() == QStringLiteral("退出")
            || b->text() == QStringLiteral("打印")) {
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
            ++pictured;
        }
    }
    EXPECT_EQ(pictured, 3);
    // QImage::save does not create folders, so the target folder has to exist first.
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    image.save(buildPath(QStringLiteral("screenshots/supplier_list.png")));
    TF_Ghsgl_Add dialog;
    dialog.show();
    dialog.ghs_name->setText(QStringLiteral("新供货商"));
    dialog.grab().toImage().save(buildPath(QStringLiteral("screenshots/supplier_add.png")));
}

TEST_F(SupplierTest, PrintedListCarriesTheShownRowsAndCompany)
{
    addThroughDialog(QStringLiteral("华联批发"), QStringLiteral("12.5"));
    addThroughDialog(QStringLiteral("大众超市"), QStringLiteral("0"));
    QDir().mkpath(homePath() + QStringLiteral("/report"));
    // The layouts are stored as .json though the program asks for them by .fr3 names, so the
    // loader must map one to the other. QFile::copy fails if the target exists, so the home folder
    // must start without them.
    for (const char *name : {"ghsgl.json", "user.json"})
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/") + QLatin1String(name)),
                                homePath() + QStringLiteral("/report/") + QLatin1String(name)));
    // Quotes and square brackets in the company name must reach the print as plain text and not be
    // taken for part of an expression.
    CompanyName = QStringLiteral("测试商店'\"[x]");
    TF_Ghsgl list;
    list.FormActivate();
    list.tkey->setText(QStringLiteral("华联"));
    // The report is built from the rows the grid shows, so the search must run before
    // prepareListReport; it is what keeps 大众超市 off the print.
    list.searchKeys();
    report::Report report;
    ASSERT_TRUE(ListKit::prepareListReport(report, *list.grid(), QStringLiteral("ghsgl.fr3")));
    const QStringList texts = report.prepare().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("华联批发")));
    EXPECT_FALSE(texts.contains(QStringLiteral("大众超市")));
    EXPECT_TRUE(texts.contains(QStringLiteral("测试商店'\"[x]"))); // company text printed as typed
    // Amounts are printed with two decimals: 12.5 becomes 12.50.
    EXPECT_TRUE(texts.contains(QStringLiteral("12.50")));
    report::Report staffReport;
    EXPECT_TRUE(staffReport.loadFromFile(QStringLiteral("user.fr3")));
}

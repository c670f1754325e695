// The barcode label window driven by keys and clicks: the queue, the picker, the quantity
// dialog, deleting, and printing the labels of each queued goods.
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/PrintPrep.h"
#include "frame/ListWindow.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "shell/LabelQueue.h"
#include "shell/TF_Tmdy.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// The texts are UTF-8 literals, so each one has to pass through QString::fromUtf8 before it goes
// into the database or a comparison.
struct Goods {
    const char *sn, *name, *jm, *barcode;
    double price;
    bool disabled;
};
// The set is built so that the filters have something to drop. Seven goods less G006 without a
// barcode and less the disabled G007 leave the five that the unfiltered picker shows. A goods
// added here changes those counts and possibly the row positions clicked in the picker test.
const Goods kGoods[] = {
    {"G001", "茶杯", "CB", "690001", 12.5, false}, {"G002", "茶壶", "CH", "690002", 30, false},
    {"G003", "水杯", "SB", "690003", 8, false},    {"G004", "果盘", "GP", "690004", 15, false},
    {"G005", "杯垫", "BD", "690003", 2, false}, // shares the barcode of G003
    {"G006", "散装糖", "SZT", "", 5, false},    // no barcode
    {"G007", "旧杯", "JB", "690007", 1, true},  // disabled
};

} // namespace

class TmdyTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The base goes first because the rows and the report file below need its db() and
        // homePath().
        ShellTest::SetUp();
        db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("01")},
                                                       {QStringLiteral("gc_name"), QStringLiteral("杯具")}});
        for (const Goods &g : kGoods)
            db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QString::fromUtf8(g.sn)},
                                                      {QStringLiteral("g_name"), QString::fromUtf8(g.name)},
                                                      {QStringLiteral("g_jm"), QString::fromUtf8(g.jm)},
                                                      {QStringLiteral("g_sptm"), QString::fromUtf8(g.barcode)},
                                                      {QStringLiteral("g_sj"), g.price},
                                                      {QStringLiteral("g_jy"), g.disabled},
                                                      {QStringLiteral("gc_sn"), QStringLiteral("01")}});
        // QFile::copy does not create folders, so the report folder has to exist before the layout
        // is copied into it.
        QDir().mkpath(homePath() + QStringLiteral("/report"));
        QFile::copy(sourcePath(QStringLiteral("resources/report/txm.json")),
                    homePath() + QStringLiteral("/report/txm.json"));
        w = std::make_unique<TF_Tmdy>();
        w->show();
        ui::activate(w.get());
        // Drops whatever opening the window reported, so that a test can compare the whole message
        // list with what its own keys caused.
        clearMessages();
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture is still standing, and handlers left over
        // for dialogs that never opened are dropped first so that they do not reach the next test.
        ui::forgetDialogs();
        w.reset();
        ShellTest::TearDown();
    }

    // The quantity by F3, then the code typed into the goods box and F4.
    void addByCode(const QString &code, const QString &count)
    {
        // The quantity goes in before the code because F4 in the goods box queues both at once. No
        // text of an earlier call may survive in the boxes: after the refused X999 with quantity
        // 2, a call with 5 must queue 5 and not 25.
        ui::pressKey(w->edtGoods, Qt::Key_F3);
        ui::typeText(w->edtSl, count);
        ui::pressKey(w->edtSl, Qt::Key_F2);
        ui::typeText(w->edtGoods, code);
        ui::pressKey(w->edtGoods, Qt::Key_Escape); // the typing opened the picker
        ui::pressKey(w->edtGoods, Qt::Key_F4);
    }
    // Reads the stored queue and not the grid, in the order of queuing, for example "G001=8
    // G006=4". An empty table gives an empty text.
    QString queue()
    {
        return joinedRows(db(), QStringLiteral("select g_sn, tm_sl from jxc_tm order by id"), {}, QStringLiteral("="),
                          QStringLiteral(" "));
    }
    // Compares the first grid column with the goods code and returns the visible row counted from
    // 0, or -1 when the goods is not shown. The result goes straight into clickRow, so callers
    // there must name a queued goods.
    int rowOf(const QString &code)
    {
        for (int r = 0; r < w->cxGrid1->visibleRowCount(); ++r)
            if (w->cxGrid1->cellText(r, 0) == code)
                return r;
        return -1;
    }
    // Types the quantity of a queued goods into "条码数量" and presses F5; the messages shown.
    // A refused quantity leaves the dialog open (then Esc closes it).
    QStringList changeCount(const QString &code, const QString &typed, bool wantOpen)
    {
        ui::clickRow(w->cxGrid1->view(), rowOf(code));
        QStringList shown;
        // The handler is set before the click because the dialog opens during it. It fills the
        // local list by reference, so the dialog must also be finished before the click returns.
        ui::onNextDialog([&](QDialog *d) {
            auto *modi = qobject_cast<TF_Tmdy_Modi *>(d);
            // Inside the lambda a failed ASSERT leaves just the handler, and the test itself goes
            // on.
            ASSERT_NE(modi, nullptr);
            EXPECT_EQ(modi->windowTitle(), QStringLiteral("条码数量"));
            EXPECT_EQ(modi->edtCode->text(), code);
            // With the old quantity selected the typed text replaces it. Otherwise "-1" typed at
            // the end of 2 would read "2-1".
            modi->edtSl->selectAll();
            ui::typeText(modi->edtSl, typed);
            // Cleared right before F5, so the returned list holds the messages of this one
            // attempt.
            clearMessages();
            ui::pressKey(modi->edtSl, Qt::Key_F5);
            shown = messages();
            EXPECT_EQ(modi->isVisible(), wantOpen);
            // Looks at the real state and not at wantOpen, so a dialog that wrongly stayed open is
            // still closed and cannot hold up the test.
            if (modi->isVisible())
                ui::pressKey(modi->edtSl, Qt::Key_Escape);
        });
        QTest::mouseClick(w->btnModi, Qt::LeftButton);
        return shown;
    }

    std::unique_ptr<TF_Tmdy> w;
};

TEST_F(TmdyTest, AddingByCodeAsksBeforeAddingToAQueuedGoods)
{
    ui::pressKey(w->edtGoods, Qt::Key_F4);
    // An empty box and an unknown code get different messages, and neither adds a row, as the
    // queue of one goods further down proves.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请输入商品编号！")});
    clearMessages();
    addByCode(QStringLiteral("X999"), QStringLiteral("2"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("系统中没有所查询的商品，请核对后输入！")});

    clearMessages();
    addByCode(QStringLiteral("G001"), QStringLiteral("5"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(queue(), QStringLiteral("G001=5"));
    EXPECT_TRUE(w->edtGoods->text().isEmpty());
    EXPECT_TRUE(ui::holdsFocus(w->edtGoods));

    // The same goods is entered twice with opposite answers: a no leaves 5, a yes gives 5 + 3 = 8
    // in the existing row, not a second row.
    answerQuestions(false);
    addByCode(QStringLiteral("G001"), QStringLiteral("3"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("商品编号已经存在，是否累加条码数量？"));
    EXPECT_EQ(Messages::history().last().title, QStringLiteral("信息提醒"));
    EXPECT_EQ(queue(), QStringLiteral("G001=5"));
    answerQuestions(true);
    addByCode(QStringLiteral("G001"), QStringLiteral("3"));
    EXPECT_EQ(queue(), QStringLiteral("G001=8"));

    // Any existing goods by code: also one without a barcode or a disabled one.
    addByCode(QStringLiteral("G006"), QStringLiteral("4"));
    addByCode(QStringLiteral("G007"), QStringLiteral("1"));
    EXPECT_EQ(queue(), QStringLiteral("G001=8 G006=4 G007=1"));
    // The first footer counts rows and the second adds up quantities: three goods with 8 + 4 + 1 =
    // 13 labels.
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计：3"));
    EXPECT_EQ(w->cxGrid1->footerText(QStringLiteral("tm_sl")), QStringLiteral("13"));
    QTableView *grid = w->cxGrid1->view();
    // The cell holds the bare number, and the currency sign and the two decimals come from the
    // delegate of column 3. The test therefore asks the delegate for its text: 12.5 becomes
    // ￥12.50.
    auto *price = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(3));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->displayText(grid->model()->index(0, 3).data(), QLocale()), QStringLiteral("￥12.50"));
}

TEST_F(TmdyTest, TypingFiltersThePickerAndItsSelectionIsAddedWithoutAQuestion)
{
    // G001 is queued beforehand so that the later pick meets a goods that already has a quantity.
    addByCode(QStringLiteral("G001"), QStringLiteral("1"));
    ui::pressKey(w->edtGoods, Qt::Key_F3);
    ui::typeText(w->edtSl, QStringLiteral("2"));
    // Typing a quantity must not open the picker; typing in the goods box does.
    EXPECT_FALSE(w->pickerShown());

    QTest::mouseClick(w->edtGoods, Qt::LeftButton);
    ui::commitText(w->edtGoods, QStringLiteral("杯"));
    ASSERT_TRUE(w->pickerShown());
    // 茶杯, 水杯 and 杯垫; the disabled 旧杯 is not offered.
    ASSERT_EQ(w->cxGoods->visibleRowCount(), 3);
    EXPECT_EQ(w->cxGoods->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计:3"));
    // The box drops an apostrophe and a percent sign; the picker button does nothing while it holds text.
    ui::typeText(w->edtGoods, QStringLiteral("'%"));
    EXPECT_EQ(w->edtGoods->text(), QStringLiteral("杯"));
    ui::pressKey(w->edtGoods, Qt::Key_Escape);
    EXPECT_FALSE(w->pickerShown());
    QTest::mouseClick(w->btnPick, Qt::LeftButton);
    EXPECT_FALSE(w->pickerShown());
    // After F2 the letter has to take the place of 杯, since no goods would match the two together.
    // A lower-case b finds the upper-case codes, and the disabled JB stays out again.
    ui::pressKey(w->edtGoods, Qt::Key_F2);
    ui::typeText(w->edtGoods, QStringLiteral("b"));
    ASSERT_TRUE(w->pickerShown());
    ASSERT_EQ(w->cxGoods->visibleRowCount(), 3); // the pinyin codes CB, SB, BD

    QTableView *list = w->cxGoods->view();
    ui::clickRow(list, 0);
    // Ctrl keeps the first row selected while the rows of G003 and G005 join it; plain clicks
    // would leave just the last one.
    for (int r : {1, 2})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(list->model()->index(r, 1)).center());
    clearMessages();
    ui::pressKey(list, Qt::Key_F5);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(w->pickerShown());
    // Every picked goods gets the quantity 2 typed at the start, and G001 grows from 1 to 3. The
    // empty message list above shows that no question was asked, unlike with F4.
    EXPECT_EQ(queue(), QStringLiteral("G001=3 G003=2 G005=2"));
    EXPECT_TRUE(w->edtGoods->text().isEmpty());

    // An empty box: the picker button opens the whole list; a double click takes one goods into the box.
    QTest::mouseClick(w->btnPick, Qt::LeftButton);
    ASSERT_TRUE(w->pickerShown());
    EXPECT_EQ(w->cxGoods->visibleRowCount(), 5);
    // Row index 3 is the fourth goods, G004, because G001 to G004 all have a barcode and are
    // enabled.
    const QPoint fourth = list->visualRect(list->model()->index(3, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, fourth);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, fourth);
    ui::settle();
    EXPECT_EQ(w->edtGoods->text(), QStringLiteral("G004"));
    EXPECT_FALSE(w->pickerShown());
    EXPECT_TRUE(ui::holdsFocus(w->edtSl));
}

TEST_F(TmdyTest, ChangingDeletingAndPrintingGiveEachGoodsItsOwnLabels)
{
    // G005 is queued before G003, which has the same barcode, so a print that found the goods by
    // barcode would mix up their names and counts.
    answerQuestions(true);
    addByCode(QStringLiteral("G001"), QStringLiteral("3"));
    addByCode(QStringLiteral("G002"), QStringLiteral("2"));
    addByCode(QStringLiteral("G005"), QStringLiteral("2"));
    addByCode(QStringLiteral("G003"), QStringLiteral("1"));
    addByCode(QStringLiteral("G006"), QStringLiteral("4"));
    addByCode(QStringLiteral("G004"), QStringLiteral("9"));

    // A negative quantity leaves the dialog open and the row as it was, while 0 is accepted and
    // keeps the goods in the queue without labels.
    EXPECT_EQ(changeCount(QStringLiteral("G002"), QStringLiteral("-1"), true),
              QStringList{QStringLiteral("数量不能小于0！")});
    EXPECT_EQ(queue(), QStringLiteral("G001=3 G002=2 G005=2 G003=1 G006=4 G004=9"));
    EXPECT_TRUE(changeCount(QStringLiteral("G002"), QStringLiteral("0"), false).isEmpty());
    EXPECT_EQ(queue(), QStringLiteral("G001=3 G002=0 G005=2 G003=1 G006=4 G004=9"));

    ui::clickRow(w->cxGrid1->view(), rowOf(QStringLiteral("G004")));
    answerQuestions(false);
    QTest::mouseClick(w->btnDel, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除选中的商品条码吗？"));
    // Index 5 is the last of six rows, so after the answer no the goods is still in its place.
    EXPECT_EQ(rowOf(QStringLiteral("G004")), 5);
    answerQuestions(true);
    QTest::mouseClick(w->btnDel, Qt::LeftButton);
    EXPECT_EQ(queue(), QStringLiteral("G001=3 G002=0 G005=2 G003=1 G006=4"));

    // A print of another workstation left rows behind: they are replaced.
    db().insert(QStringLiteral("jxc_txm"), {{QStringLiteral("tm_code"), QStringLiteral("690004")},
                                            {QStringLiteral("g_sn"), QStringLiteral("G004")}});
    QStringList printed;
    int pages = 0;
    // The page count and the texts are copied out while the preview exists, and reject() then
    // closes it so that the click on the print button can return.
    ui::onNextDialog([&](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        pages = preview->pageCount();
        printed = preview->document().texts();
        d->reject();
    });
    QTest::mouseClick(w->btnPrint, Qt::LeftButton);
    // There is one row per label: 3 for G001, none for G002 with its 0, 2 for G005 and 1 for G003.
    // G006 gives none in spite of its 4 because it has no barcode, and the leftover row of G004 is
    // gone.
    EXPECT_EQ(joinedRows(db(), QStringLiteral("select g_sn, tm_code from jxc_txm order by id"), {}, QStringLiteral(":"),
                         QStringLiteral(" ")),
              QStringLiteral("G001:690001 G001:690001 G001:690001 G005:690003 G005:690003 G003:690003"));
    EXPECT_EQ(pages, 1);
    // Both goods print the barcode 690003, so the names show that each label belongs to the right
    // goods.
    EXPECT_EQ(printed.count(QStringLiteral("杯垫")), 2);
    EXPECT_EQ(printed.count(QStringLiteral("水杯")), 1);
    EXPECT_EQ(printed.count(QStringLiteral("茶杯")), 3);
    EXPECT_FALSE(printed.contains(QStringLiteral("散装糖")));
    EXPECT_FALSE(printed.contains(QStringLiteral("茶壶")));
    // The queue stays for the next print.
    EXPECT_EQ(queue(), QStringLiteral("G001=3 G002=0 G005=2 G003=1 G006=4"));
}

TEST_F(TmdyTest, TenLabelsFillTwoRowsOfFourAndAThirdOfTwo)
{
    // Queued directly and not through the window, since this test is about the layout: 7 + 3 = 10
    // labels.
    labels::addToQueue(db(), QStringLiteral("G001"), 7);
    labels::addToQueue(db(), QStringLiteral("G002"), 3);
    report::Report r;
    ASSERT_TRUE(r.loadFromFile(QStringLiteral("report\\txm.fr3")));
    // The dataset must be set before prepare(), which lays out one label for each of its rows.
    r.setDataset(report::kLinesDataset, ToReportDataset(labels::prepareLabels(db())));
    const report::ReportDocument doc = r.prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    QVector<QPointF> corners;
    for (const report::DrawItem &item : doc.pages.first().items)
        if (item.kind == report::ObjectKind::Barcode) {
            EXPECT_EQ(item.symbology, QStringLiteral("code39"));
            corners << item.rect.topLeft();
        }
    // Stops here on a wrong count, because the loop below reads the indexes 0 to 9.
    ASSERT_EQ(corners.size(), 10);
    const double left = corners.first().x();
    for (int i = 0; i < 10; ++i) {
        // Positions are measured from the first label, so the page margins do not matter. Label 6
        // is in column 6 % 4 = 2, which is 95 to the right.
        EXPECT_NEAR(corners.at(i).x() - left, (i % 4) * 47.5, 0.01) << i;
        // The integer division is meant: label 9 is in row 9 / 4 = 2, which is 60 below the first.
        EXPECT_NEAR(corners.at(i).y() - corners.first().y(), (i / 4) * 30.0, 0.01) << i;
    }
    // The price of G001 is on its seven labels and not on the three of G002, which costs 30.
    EXPECT_EQ(doc.texts().count(QStringLiteral("12.50")), 7);
    EXPECT_TRUE(r.exportPdf(homePath() + QStringLiteral("/labels.pdf")));
}

TEST_F(TmdyTest, TheRegistryOpensTheWindowOnlyWithItsRight)
{
    // The role starts with a different right, so the refusal shows that having some right of this
    // group is not enough.
    addRole(QStringLiteral("R9"), {QStringLiteral("qtcz:17")});
    addOperator(QStringLiteral("009"), QStringLiteral("小王"), QStringLiteral("R9"), QString());
    signInAs(QStringLiteral("小王"));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Tmdy")));
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("您没有权限进行条码打印")));
    // The column is one flag per character: 17 zeros, a 1 and 42 zeros make 60 characters with the
    // 18th set. The operator signs in again afterwards so that the check works with the changed
    // role.
    db().exec(QStringLiteral("update jxc_role set qtcz = ? where r_sn = 'R9'"),
              {QString(17, QLatin1Char('0')) + QLatin1Char('1') + QString(42, QLatin1Char('0'))});
    signInAs(QStringLiteral("小王"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Tmdy")));
}

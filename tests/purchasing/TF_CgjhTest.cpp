// The purchase receipt window under the offscreen platform, driven as an operator would:
// two goods by barcode, one by the picker, save, audit, then the audit cancelled.
#include "PurchaseSupport.h"
#include "UiDriver.h"

#include "common/CancelAudit.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/TF_Cgjh.h"
#include "purchasing/TF_Cgjh_Add.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

using namespace purchasing;

namespace {

class CgjhWindowTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        // The receipt template comes from the shipped templates.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"cgjh.json", "cgjhdsh.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        // An earlier receipt: ten pencils at 8.00, so the road's purchase moves the average.
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 10, 8);
        saveReceipt(db(), header(n, 80), settings());
        EXPECT_TRUE(auditReceipt(db(), n, settings()).ok);
        window = std::make_unique<TF_Cgjh>();
        window->resize(1180, 700);
        window->FormActivate();
    }
    void TearDown() override
    {
        delete F_Cgjh_Add;
        window.reset();
        PurchaseTest::TearDown();
    }

    void scan(const QString &code)
    {
        window->tSptm->setText(code);
        window->tSptmEnter();
    }

    std::unique_ptr<TF_Cgjh> window;
};

} // namespace

TEST_F(CgjhWindowTest, WholeRoadFromKeyingToCancelledAudit)
{
    const double balanceBefore = supplierBalance();
    const QString cash = QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?");

    // Two goods by barcode; the pencils' line then gets 5 pieces at 13.00 in the grid.
    scan(QStringLiteral("6901"));
    scan(QStringLiteral("6902"));
    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    window->show();
    auto *view = window->cxGridView->view();
    ui::typeIntoCell(view, 0, QStringLiteral("jh_dj"), QStringLiteral("13"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
    ui::typeIntoCell(view, 0, QStringLiteral("jh_sl"), QStringLiteral("5"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);

    // One goods by the picker: three rulers at the default quantity.
    F_Cgjh_Add = new TF_Cgjh_Add(window.get());
    F_Cgjh_Add->FormActivate();
    F_Cgjh_Add->tsl->setText(QStringLiteral("3"));
    ASSERT_TRUE(F_Cgjh_Add->goodsList->locate(QStringLiteral("g_sn"), QStringLiteral("10000003")));
    F_Cgjh_Add->AutoSelect();
    EXPECT_EQ(F_Cgjh_Add->cxGrid1View->rowCount(), 1);
    F_Cgjh_Add->btnOKClick();

    ASSERT_EQ(window->cxGridView->rowCount(), 3);
    // 5 x 13 + 1 x 2.50 + 3 x 4 = 79.50; the paid amount follows the due amount.
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("79.50"));
    EXPECT_EQ(window->tsfje->text(), QStringLiteral("79.50"));
    EXPECT_EQ(window->cxGridView->footerText().left(5), QStringLiteral("记录数：3"));

    window->show();
    window->grab().save(buildPath(QStringLiteral("cgjh-window.png")));
    // The receipt as it prints from the window.
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("1"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgjh-receipt.pdf"))));
        EXPECT_EQ(rep.variable(QStringLiteral("xxyf")), QStringLiteral("79.50"));
    }

    // Save: pending, the window starts a new document.
    window->btnOKClick();
    EXPECT_TRUE(messages().contains(saveQuestion(settings())));
    EXPECT_NE(window->billNo(), number);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {number}), 0);

    // Pending tab: the document is listed with its lines; audit it.
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->currentPendingNumber(), number);
    EXPECT_EQ(window->cxGrid3View->rowCount(), 3);
    window->auditCurrent();
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    const auto head = db().one(QStringLiteral("select * from jxc_jhd where j_sn = ?"), {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("j_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("j_checker")), QStringLiteral("admin"));
    // Ledger, stock, average cost, supplier account and cash journal.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ? and gl_flag = 'cj'"), {number}), 3);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 15);
    EXPECT_DOUBLE_EQ(bookStock(QStringLiteral("10000001")), 15);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000003")), 3);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 15);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_pjjj"), 9.67); // (80 + 65) / 15
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_scjj"), 13);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ? and k_djlx = 'CJ'"), {number}), 1);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
    EXPECT_EQ(count(cash, {number}), 1);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {number}), -79.5);

    // The printed receipt of the stored document.
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("2"), rep);
        EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("cgjh-receipt-stored.pdf"))));
        EXPECT_EQ(rep.variable(QStringLiteral("checker")), QStringLiteral("admin"));
    }

    // Cancel through the posting engine: everything back.
    CancelAuditResult.clear();
    CancelPurchaseAudit(db(), number);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000003")), 0);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 10);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_pjjj"), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(cash, {number}), 0);
    EXPECT_DOUBLE_EQ(supplierBalance(), balanceBefore);
    window->btnSearch2Click();
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    window->close();
}

TEST_F(CgjhWindowTest, ClosingWithUnsavedLinesAsks)
{
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    Messages::setResponder([](const Messages::Shown &s) {
        return s.kind == Messages::Kind::Question ? Messages::Cancel : Messages::Ok;
    });
    window->show();
    window->close();
    EXPECT_TRUE(window->isVisible());
    Messages::setResponder([](const Messages::Shown &s) {
        return s.kind == Messages::Kind::Question ? Messages::No : Messages::Ok;
    });
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?"), {number}), 0);
}

TEST_F(CgjhWindowTest, WithoutTheEntryRightNoLineCanBeAdded)
{
    db().exec(QStringLiteral("update jxc_role set cggl = '0000010000000000' where r_sn = '100001'"));
    window->FormActivate();
    scan(QStringLiteral("6901"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?"), {window->billNo()}), 0);
    EXPECT_FALSE(window->RzPanel_Tm->isVisible());
}

TEST_F(CgjhWindowTest, RegisteredWithItsRights)
{
    WindowRegistry::clear();
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::hasWindow(QStringLiteral("Cgjh")));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    db().exec(QStringLiteral("update jxc_role set cggl = '1000000000000000' where r_sn = '100001'"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    db().exec(QStringLiteral("update jxc_role set cggl = '0111101111111111' where r_sn = '100001'"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Cgjh"))); // 6 and 10 still set
    db().exec(QStringLiteral("update jxc_role set cggl = '0111100110111111' where r_sn = '100001'"));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Cgjh")));
    WindowRegistry::clear();
}

namespace {

// A value typed into a cell belongs to the line it was typed on, however the operator
// leaves the cell (a click on another row, or the down arrow), on both tabs.
struct GridCellCase {
    const char *name;
    bool pending;  // the lines of a pending document instead of the entry grid
    bool byArrow;  // leave the cell by ↓ instead of a click on the other row
    const char *field;
    const char *typed;
};

class CgjhCellEditTest : public CgjhWindowTest, public ::testing::WithParamInterface<GridCellCase> {};

} // namespace

TEST_P(CgjhCellEditTest, TypedValueStaysOnItsLine)
{
    const GridCellCase c = GetParam();
    QString number;
    DocumentGrid *grid = nullptr;
    if (c.pending) {
        number = newNumber();
        key(number, QStringLiteral("10000001"), 1, 8);
        key(number, QStringLiteral("10000002"), 1, 2.5);
        saveReceipt(db(), header(number, 10.5, 1), settings());
        window->show();
        window->tabs()->setCurrentIndex(1);
        grid = window->cxGrid3View;
    } else {
        scan(QStringLiteral("6901"));
        scan(QStringLiteral("6902"));
        number = window->billNo();
        window->show();
        grid = window->cxGridView;
    }
    ASSERT_EQ(grid->rowCount(), 2);
    const auto lines = db().query(QStringLiteral("select id from jxc_jhsp where j_sn = ? order by id"), {number});
    const qint64 first = lines.at(0).integer(QStringLiteral("id")), second = lines.at(1).integer(QStringLiteral("id"));

    ui::typeIntoCell(grid->view(), 0, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
    if (c.byArrow)
        ui::pressKey(ui::cellEditor(grid->view()), Qt::Key_Down);
    else
        ui::clickRow(grid->view(), 1);
    ui::settle();

    const QString column = QString::fromLatin1(c.field);
    const double typed = QString::fromLatin1(c.typed).toDouble();
    auto value = [&](qint64 id) { return db().number(QStringLiteral("select ") + column + QStringLiteral(" from jxc_jhsp where id = ?"), {id}); };
    EXPECT_DOUBLE_EQ(value(first), typed);
    EXPECT_NE(value(second), typed);
    // The operator stays on the row moved to.
    EXPECT_EQ(grid->query()->current().integer(QStringLiteral("id")), second);
    const double total = db().number(QStringLiteral("select sum(jh_zje) from jxc_jhsp where j_sn = ?"), {number});
    if (c.pending)
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number}), total);
    else
        EXPECT_EQ(window->tyfje->text(), QString::number(total, 'f', 2));
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CgjhCellEditTest,
    ::testing::Values(GridCellCase{"EntryPriceLeftByClick", false, false, "jh_dj", "13"},
                      GridCellCase{"EntryQuantityLeftByArrow", false, true, "jh_sl", "7"},
                      GridCellCase{"PendingPriceLeftByClick", true, false, "jh_dj", "13"},
                      GridCellCase{"PendingQuantityLeftByArrow", true, true, "jh_sl", "7"}),
    [](const ::testing::TestParamInfo<GridCellCase> &info) { return std::string(info.param.name); });

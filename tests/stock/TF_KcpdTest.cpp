// The stocktake window under the offscreen platform, driven as an operator would: two goods
// picked (one counted 7 against a book of 10 at cost 2.00, the other counted equal), a
// repeat refused, saved (F5), audited from the pending tab and checked against the books;
// then a sale of the stocktake's day posted and the stocktake cancelled from the query tab.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/OpeningStock.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/GoodsIssue.h"
#include "sales/SaleLines.h"
#include "sales/SalesSlip.h"
#include "stock/LossOverflow.h"
#include "stock/SplitBundle.h"
#include "stock/StockDocumentQuery.h"
#include "stock/StockFigures.h"
#include "stock/TF_Kcpd.h"
#include "stock/TF_Kcpd_Add.h"
#include "stock/TF_Kcpd_Sele.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
const QString A = QStringLiteral("100001");

class KcpdWindowTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 2, 5);
        addGoods(Rubber, QStringLiteral("橡皮"), 1, 3);
        OpeningEntry e;
        e.warehouseSn = A;
        e.warehouseName = QStringLiteral("主仓库");
        e.goodsSn = Pencil;
        e.qty = 10;
        e.price = 2;
        WriteOpeningStock(db(), e);
        e.goodsSn = Rubber;
        e.qty = 5;
        e.price = 1;
        WriteOpeningStock(db(), e);
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"kcpdd.json", "kcpddsh.json", "kcpddjb.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        window = std::make_unique<TF_Kcpd>();
        window->resize(1180, 700);
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        StockTest::TearDown();
    }
    int count(const QString &sql, const Params &p = {}) { return int(db().number(sql, p)); }
    double goodsStock(const QString &goods)
    {
        return db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {goods});
    }
    double monthQty()
    {
        SettleStockSnapshots(db());
        return db().number(QStringLiteral("select coalesce(sum(js_sl), 0) from jxc_kcjs where ck_sn = ? and js_rq = ?"),
                           {A, today().left(7)});
    }
    // Pencils sold today through the sales slip's own save and audit; with goods issue a step
    // of its own they stay in physical stock until they are issued. The slip's number.
    QString sellPencils(double qty)
    {
        const auto s = sales::currentSlipSettings();
        const QString n =
            GetNextBillNo(db(), QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        sales::SaleLine l;
        l.dj = l.taxdj = l.lsj = 5;
        l.sl = qty;
        l.je = l.zje = 5 * qty;
        l.cbj = 2;
        l.zcb = 2 * qty;
        l.cksl = s.goodsIssue ? 0 : qty;
        sales::insertLine(db(), n, Pencil, l, CurAdminName);
        sales::SlipHeader h;
        h.number = n;
        h.customerSn = WalkInMemberSn;
        h.customerText = QStringLiteral("散客");
        h.warehouseSn = A;
        h.warehouseText = QStringLiteral("主仓库");
        h.handlerSn = QStringLiteral("100001");
        h.handlerText = QStringLiteral("默认员工");
        h.date = today();
        h.received = 5 * qty;
        h.account = QStringLiteral("现金");
        const QString saved = sales::saveSlip(db(), h, s).number;
        EXPECT_TRUE(sales::auditSlip(db(), saved, s).ok());
        return saved;
    }
    // Issues pencils of the sale through a goods issue audited as it is saved.
    void issuePencils(const QString &sale, double qty)
    {
        const qint64 id2 = qint64(db().number(
            QStringLiteral("select id2 from jxc_lsxssp where gl_djh = ? and g_sn = ?"), {sale, Pencil}));
        const QString n = documents::numberOverHeaders(db(), GoodsIssueKind(), today());
        outstanding::insertLine(db(), sales::SaleOutstanding(), n, Pencil, qty, sale, id2, today(), CurAdminName);
        const sales::GoodsIssueHeader h{n, A, QStringLiteral("100001"), today(), QString()};
        EXPECT_EQ(sales::saveGoodsIssue(db(), h, true), QString());
    }
    // An audited split (-1: the pencils become erasers) or bundle (+1: back again) of today.
    void splitOrBundlePencils(int sign, double qty)
    {
        const DocumentKind &k = sign < 0 ? SplitKind() : BundleKind();
        stock::SplitEntry e;
        e.number = documents::numberOverHeaders(db(), k, today());
        e.warehouseSn = A;
        e.date = today();
        e.goodsSn = Pencil;
        e.qty = qty;
        e.cost = 2;
        e.handlerSn = QStringLiteral("100001");
        stock::writeEditedLine(db(), k, LineDestination::NewLine, 0, e.number, Rubber, 2, qty, A, CurAdminName);
        stock::saveEntry(db(), k, e, false, CurAdminName);
        EXPECT_TRUE(stock::auditSplitBundle(db(), e.number).ok);
    }
    // Opening stock of pencils on top of the fixture's ten.
    void morePencils(double qty)
    {
        OpeningEntry e;
        e.warehouseSn = A;
        e.warehouseName = QStringLiteral("主仓库");
        e.goodsSn = Pencil;
        e.qty = qty;
        e.price = 2;
        WriteOpeningStock(db(), e);
    }
    // The running quantity of the pencils' last ledger row, as the stock check reads it.
    double ledgerClosing()
    {
        return db().number(QStringLiteral("select gl_kc from jxc_goodslist where g_sn = ? and ck_sn = ? "
                                          "order by gl_kdrq desc, id desc limit 1"),
                           {Pencil, A});
    }

    // The first goods of the list (the pencils) through the picker and its line editor,
    // counted at its stock or as typed.
    void pickFirstGoods(std::optional<double> counted = std::nullopt)
    {
        ui::onNextDialog([&](QDialog *d) {
            auto *picker = qobject_cast<TF_Kcpd_Add *>(d);
            if (!picker)
                return d->reject();
            ui::clickRow(picker->goodsList->view(), 0);
            ui::onNextDialog([&](QDialog *e) {
                auto *editor = qobject_cast<TF_Kcpd_Sele *>(e);
                if (editor && counted) {
                    editor->tsl->selectAll();
                    ui::typeText(editor->tsl, QString::number(*counted));
                }
                ui::pressKey(e, Qt::Key_F5);
            });
            QTest::mouseClick(picker->btnSele, Qt::LeftButton);
            ui::pressKey(picker, Qt::Key_F5);
        });
        ui::pressKey(window.get(), Qt::Key_F2);
    }

    std::unique_ptr<TF_Kcpd> window;
};

} // namespace

TEST_F(KcpdWindowTest, CountedAuditedAndCancelledFromTheWindow)
{
    EXPECT_EQ(window->tabs()->tabText(0), QStringLiteral("库存盘点单"));
    EXPECT_EQ(window->tabs()->tabText(1), QStringLiteral("待审核盘点单"));
    EXPECT_EQ(window->tabs()->tabText(2), QStringLiteral("库存盘点查询"));
    EXPECT_FALSE(window->btnImport->isHidden());
    EXPECT_EQ(ComboCode(window->comCk), A);
    const double monthBefore = monthQty();
    const double totalBefore = goodsStock(Pencil);

    // Both goods through the picker (F2), all at once: each counted at its stock.
    bool pickerSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Kcpd_Add *>(d);
        pickerSeen = picker;
        if (!picker)
            return d->reject();
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("盘点商品添加"));
        ASSERT_EQ(picker->goodsList->shownRowCount(), 2);
        ui::clickRow(picker->goodsList->view(), 0);
        ui::pressKey(picker->goodsList->view(), Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(picker->btnSele, Qt::LeftButton);
        ASSERT_EQ(picker->cxGrid1View->rowCount(), 2);
        // The pencils (the older row, below) are counted 7 in the line editor (F9).
        ui::clickRow(picker->cxGrid1View->view(), 1);
        EXPECT_EQ(picker->cxGrid1View->query()->field(QStringLiteral("g_sn")), Pencil);
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Kcpd_Sele *>(e);
            if (!editor)
                return e->reject();
            EXPECT_EQ(editor->gkc->text(), QStringLiteral("10"));
            editor->tsl->selectAll();
            ui::typeText(editor->tsl, QStringLiteral("7"));
            ui::pressKey(editor, Qt::Key_F5);
        });
        ui::pressKey(picker, Qt::Key_F9);
        picker->grab().save(buildPath(QStringLiteral("kcpd-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_TRUE(pickerSeen);
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    EXPECT_FALSE(window->comCk->isEnabled());

    // A goods already on the stocktake is refused.
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Kcpd_Add *>(d);
        if (!picker)
            return d->reject();
        ui::clickRow(picker->goodsList->view(), 0);
        clearMessages();
        QTest::mouseClick(picker->btnSele, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(),
                  QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 0);
        picker->reject();
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    ui::commitText(window->tnote, QStringLiteral("月末盘点"));
    window->grab().save(buildPath(QStringLiteral("kcpd-window.png")));
    {
        report::Report bill;
        window->setPrinPara(window->billNo(), QStringLiteral("1"), bill);
        EXPECT_EQ(bill.variable(QStringLiteral("ckName")), QStringLiteral("主仓库"));
        EXPECT_TRUE(bill.exportPdf(buildPath(QStringLiteral("kcpd-bill.pdf"))));
    }

    // Save (F5): pending, and the next document starts empty.
    const QString number = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    const auto head = db().one(QStringLiteral("select * from jxc_kcpd where gl_djh = ?"), {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("pd_status")), 0);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("pd_sl")), 12);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("kc_sl")), 15);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                    {QStringLiteral("增加库存盘点单") + number + QStringLiteral("，共2种商品")}),
              1);

    // Pending tab: "审核全部".
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_DOUBLE_EQ(window->cxGrid2View->query()->current().num(QStringLiteral("cysl")), -3);
    window->grab().save(buildPath(QStringLiteral("kcpd-pending.png")));
    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    // One "pd" row, for the pencils only.
    const Rows rows = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {number});
    ASSERT_EQ(rows.size(), 1);
    const Row &r = rows.first();
    EXPECT_EQ(r.text(QStringLiteral("gl_flag")), QStringLiteral("pd"));
    EXPECT_EQ(r.text(QStringLiteral("g_sn")), Pencil);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sl")), -3);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_zje")), -6);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sysl")), 7);
    EXPECT_EQ(r.text(QStringLiteral("ghs_name")), QStringLiteral("库存盘点"));
    for (const char *column : {"kc_sl", "kc_zsl"})
        EXPECT_DOUBLE_EQ(stockOf(Pencil, A, column), 7) << column;
    EXPECT_DOUBLE_EQ(goodsStock(Pencil), totalBefore - 3);
    EXPECT_DOUBLE_EQ(stockOf(Rubber, A), 5);
    EXPECT_DOUBLE_EQ(monthQty(), monthBefore - 3);
    const auto fee = db().one(QStringLiteral("select * from jxc_yyfy where gl_djh = ?"), {number});
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->text(QStringLiteral("fy_lx")), QStringLiteral("费用"));
    EXPECT_DOUBLE_EQ(fee->num(QStringLiteral("fy_je")), -6);
    EXPECT_EQ(fee->text(QStringLiteral("fy_note")), QStringLiteral("商品盘点单") + number + QStringLiteral("成本差额"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                    {QStringLiteral("库存盘点单通过") + number + QStringLiteral("审核，共1个商品")}),
              1);

    // A sale of two pencils on the stocktake's day, then the cancel from "库存盘点查询".
    sellPencils(2);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 5);
    window->tabs()->setCurrentIndex(2);
    ASSERT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 1);
    window->grab().save(buildPath(QStringLiteral("kcpd-query.png")));
    {
        // The pending list and the query's document list as they print.
        report::Report list;
        ASSERT_TRUE(list.loadFromFile(StocktakeKind().listTemplate));
        list.setDataset(QStringLiteral("kcpddsh"), ToReportDataset(db().query(QStringLiteral(
                                                       "select d.*, d.pd_sl - d.kc_sl cysl, c.ck_name "
                                                       "from jxc_kcpd d join jxc_ckxx c on c.ck_sn = d.ck_sn"))));
        EXPECT_TRUE(list.exportPdf(buildPath(QStringLiteral("kcpd-pending-list.pdf"))));
        report::Report query;
        ASSERT_TRUE(query.loadFromFile(QStringLiteral("kcpddjb.fr3")));
        query.setDataset(report::kLinesDataset, ToReportDataset(window->queryTab->views->gridDjb->query()->rows()));
        EXPECT_TRUE(query.exportPdf(buildPath(QStringLiteral("kcpd-query-list.pdf"))));
    }
    ui::clickRow(window->queryTab->views->gridDjb->view(), 0);
    clearMessages();
    QTest::mouseClick(window->queryTab->btnUnChk, Qt::LeftButton);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您的操作将取消当前的单据，确认吗？")});
    EXPECT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 0);
    for (const char *column : {"kc_sl", "kc_zsl"})
        EXPECT_DOUBLE_EQ(stockOf(Pencil, A, column), 8) << column; // 10 less the sale
    EXPECT_DOUBLE_EQ(goodsStock(Pencil), totalBefore - 2);
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_yyfy where gl_djh = ?"), {number}));
    EXPECT_EQ(db().number(QStringLiteral("select pd_status from jxc_kcpd where gl_djh = ?"), {number}), 0);
}

// Opening the window again starts a new document and drops the operator's unsaved lines of
// the number it proposes; returning from the picker does not.
TEST_F(KcpdWindowTest, EveryOpeningStartsEmptyButThePickerKeepsItsLines)
{
    pickFirstGoods();
    EXPECT_EQ(window->cxGridView->rowCount(), 1);
    window->hide();
    window->show();
    ui::settle();
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpdsp")), 0);
}

// Saving is refused when the warehouse has a later stocktake; the lines stay.
TEST_F(KcpdWindowTest, SaveRefusedAfterALaterStocktake)
{
    db().insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", QStringLiteral("PD9999")},
                                             {"ck_sn", A},
                                             {"pd_rq", QDate::currentDate().addDays(1).toString(Qt::ISODate)},
                                             {"pd_status", 0}});
    pickFirstGoods();
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("在【") + today() + QStringLiteral("】日期之后已有盘点单，不能再次盘点！"));
    EXPECT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcpd")), 1);
}

// "取消盘点之后的全部单据" from the query tab: the documents after the latest stocktake (of
// another warehouse) are un-posted without a question each, and the counts are told; the
// round-off row of a collection is no document of its own and is not counted.
TEST_F(KcpdWindowTest, UnpostsTheDocumentsAfterTheLatestStocktake)
{
    const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    db().insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", QStringLiteral("PD0001")},
                                             {"ck_sn", QStringLiteral("100002")},
                                             {"pd_rq", yesterday},
                                             {"pd_status", 1}});
    auto s = stock::currentTransferSettings();
    s.auditOnSave = false;
    stock::addLossRow(db(), Pencil, 2, QString(), CurAdminName);
    stock::copyLossRows(db(), LossKind(), QStringLiteral("BS0001"), A, s);
    stock::LossHeader h{QStringLiteral("BS0001"), A, today(), QStringLiteral("100001"), QString()};
    const QString loss = stock::saveLossOrOverflow(db(), LossKind(), h, s);
    ASSERT_TRUE(stock::auditLossOrOverflow(db(), loss).ok);
    db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", QStringLiteral("xs")},
                                                  {"gl_djh", QStringLiteral("YS") + today().remove(QLatin1Char('-'))
                                                                 + QStringLiteral("0001")},
                                                  {"gl_djh2", QStringLiteral("SK0001")},
                                                  {"gl_kdrq", today()},
                                                  {"g_sn", DiscountGoodsSn},
                                                  {"ck_sn", A},
                                                  {"gl_sl", 0},
                                                  {"gl_zje", -0.5}});
    window->tabs()->setCurrentIndex(2);
    ASSERT_FALSE(window->btnUnChkAll->isHidden());
    ASSERT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 1);
    clearMessages();
    QTest::mouseClick(window->btnUnChkAll, Qt::LeftButton);
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：PD0001，开单日期：")
                               + yesterday + QStringLiteral("，\r\n\r\n之后的所有其他业务单据，确认吗？"),
                           QStringLiteral("取消审核完成，共1个单据，\r\n\r\n取消审核 1 个单据。")}));
    EXPECT_EQ(db().number(QStringLiteral("select bs_status from jxc_bsd where gl_djh = ?"), {loss}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select pd_status from jxc_kcpd")), 1);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 10);
}

// With the audit on saving the stocktake is audited at once and logged as audited only.
TEST_F(KcpdWindowTest, AuditedOnSavingWithTheSwitchOn)
{
    AuditOnSave = QStringLiteral("True");
    pickFirstGoods();
    const QString number = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    AuditOnSave = QStringLiteral("0");
    EXPECT_EQ(db().number(QStringLiteral("select pd_status from jxc_kcpd where gl_djh = ?"), {number}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like ?"),
                    {QStringLiteral("库存盘点单通过") + number + QStringLiteral("%")}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like '增加库存盘点单%'")), 0);
    // Counted equal to the book: no ledger row, no cost difference.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_yyfy")), 0);
}

namespace {

class KcpdCountTest;

// A count keyed in the window while other documents move the goods, before or after the line
// is added: the audit moves physical and book stock by the line's difference, as its ledger
// row books it, and the cancel moves both back, whatever else moved.
struct CountCase {
    const char *name;
    double more;   // opening pencils on top of the ten
    double counted;
    // What happens before the line is added and between adding it and the audit; each
    // returns the sale whose goods are still to be issued ("" for none).
    std::function<QString(KcpdCountTest &)> beforeCount, beforeAudit;
    double owed;                         // still to be issued when the stocktake is audited
    double physical, book;               // just before the audit
    double countedPhysical, countedBook; // after it
};

class KcpdCountTest : public KcpdWindowTest, public ::testing::WithParamInterface<CountCase> {
public:
    using KcpdWindowTest::issuePencils;
    using KcpdWindowTest::sellPencils;
    using KcpdWindowTest::splitOrBundlePencils;

protected:
    void expectStock(double physical, double book, const char *when)
    {
        EXPECT_DOUBLE_EQ(stockOf(Pencil, A), physical) << when;
        EXPECT_DOUBLE_EQ(stockOf(Pencil, A, "kc_zsl"), book) << when;
        EXPECT_DOUBLE_EQ(ledgerClosing(), book) << when;
    }
    void auditFromThePendingTab()
    {
        window->tabs()->setCurrentIndex(1);
        ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
        QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
        ASSERT_EQ(window->cxGrid2View->rowCount(), 0);
    }
};

TEST_P(KcpdCountTest, AuditAndCancelMoveBothStocksByTheDifference)
{
    const CountCase &c = GetParam();
    db().exec(QStringLiteral("update jxc_xtcs set cs_spck = 1"));
    GoodsIssueOn = QStringLiteral("True");
    morePencils(c.more);
    QString sale = c.beforeCount(*this);
    pickFirstGoods(c.counted);
    const auto line = db().one(QStringLiteral("select * from jxc_kcpdsp where g_sn = ?"), {Pencil});
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->num(QStringLiteral("pd_sl")), c.counted);
    const double difference = c.counted - line->num(QStringLiteral("kc_sl"));
    const QString number = window->billNo();
    ui::pressKey(window.get(), Qt::Key_F5);
    if (const QString later = c.beforeAudit(*this); !later.isEmpty())
        sale = later;
    expectStock(c.physical, c.book, "before the audit");

    auditFromThePendingTab();
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_sl from jxc_goodslist where gl_djh = ?"), {number}),
                     difference);
    expectStock(c.countedPhysical, c.countedBook, "audited");

    // Cancelled from the query tab: both quantities are what they were before the audit.
    window->tabs()->setCurrentIndex(2);
    ASSERT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 1);
    ui::clickRow(window->queryTab->views->gridDjb->view(), 0);
    QTest::mouseClick(window->queryTab->btnUnChk, Qt::LeftButton);
    ASSERT_EQ(CancelAuditResult, QStringLiteral("ok"));
    expectStock(c.physical, c.book, "cancelled");

    // Audited again; once what is owed leaves the warehouse, stock, book and ledger agree.
    auditFromThePendingTab();
    expectStock(c.countedPhysical, c.countedBook, "audited again");
    issuePencils(sale, c.owed);
    expectStock(c.countedBook, c.countedBook, "issued");
    EXPECT_TRUE(stock::stockMismatches(db(), QStringLiteral("-1"), QString()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KcpdCountTest,
    ::testing::Values(
        // 90 pencils, 30 sold and 25 of them issued (physical 65, book 60), counted 62.
        CountCase{"SaleNotYetIssued", 80, 62,
                  [](KcpdCountTest &t) {
                      const QString sale = t.sellPencils(30);
                      t.issuePencils(sale, 25);
                      return sale;
                  },
                  [](KcpdCountTest &) { return QString(); }, 5, 65, 60, 62, 57},
        // 80 pencils counted 77 in the morning; in the day 10 are split and bundled back and 2
        // sold (not yet issued) before the count is audited in the evening.
        CountCase{"MovedBetweenCountAndAudit", 70, 77, [](KcpdCountTest &) { return QString(); },
                  [](KcpdCountTest &t) {
                      t.splitOrBundlePencils(-1, 10);
                      t.splitOrBundlePencils(+1, 10);
                      return t.sellPencils(2);
                  },
                  2, 80, 78, 77, 75}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

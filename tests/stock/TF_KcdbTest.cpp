// The transfer window under the offscreen platform, driven as an operator would: a goods
// scanned and its quantity changed in the line editor, a goods taken through the picker,
// saved (F5), audited from the pending tab, checked against the ledger worked out by hand,
// and the audit cancelled from the query tab with everything back as it was.
#include "HeldLock.h"
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/DocumentKind.h"
#include "common/OpeningStock.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/AppHome.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "stock/StockDocumentQuery.h"
#include "stock/TF_Kcdb.h"
#include "stock/TF_Kcdb_Add.h"
#include "stock/TF_Kcdb_Import.h"
#include "stock/TF_Kcdb_Sele.h"
#include "common/Ledger.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
const QString A = QStringLiteral("100001"); // the default warehouse: the goods leave it
const QString B = QStringLiteral("100002"); // 二号仓库: the goods go into it

class KcdbWindowTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 5, 8);
        addGoods(Rubber, QStringLiteral("橡皮"), 2, 3);
        db().exec(QStringLiteral("update jxc_goods set g_sptm = '6901' where g_sn = ?"), {Pencil});
        // Opening stock: pencils 10 at 5.00 in A and 2 at 8.00 in B, rubbers 20 at 2.00 in A.
        opening(Pencil, A, 10, 5);
        opening(Pencil, B, 2, 8);
        opening(Rubber, A, 20, 2);
        // The templates come from the shipped ones.
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"kcdbd.json", "kcdbdsh.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        window = std::make_unique<TF_Kcdb>();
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
    void opening(const QString &goods, const QString &warehouse, double qty, double price)
    {
        OpeningEntry e;
        e.goodsSn = goods;
        e.warehouseSn = warehouse;
        e.warehouseName = db().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"), {warehouse});
        e.qty = qty;
        e.price = price;
        WriteOpeningStock(db(), e);
    }
    void scan(const QString &code)
    {
        ui::typeText(window->tSptm, code);
        ui::pressKey(window->tSptm, Qt::Key_Return);
    }
    int count(const QString &sql, const Params &p = {}) { return int(db().number(sql, p)); }
    // What the balances and snapshot hold, to compare before and after (a stock row the
    // audit made stays behind at 0 when it is cancelled).
    QStringList balances()
    {
        QStringList out;
        for (const Row &r : db().query(QStringLiteral("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp "
                                                      "where kc_sl <> 0 or kc_zsl <> 0 order by g_sn, ck_sn")))
            out << r.text(QStringLiteral("g_sn")) + r.text(QStringLiteral("ck_sn")) + QLatin1Char(' ')
                       + r.text(QStringLiteral("kc_sl")) + QLatin1Char('/') + r.text(QStringLiteral("kc_zsl"))
                       + QLatin1Char('/') + r.text(QStringLiteral("kc_cbj"));
        SettleStockSnapshots(db());
        for (const Row &r : db().query(QStringLiteral("select ck_sn, js_rq, js_sl, js_zje from jxc_kcjs order by id")))
            out << r.text(QStringLiteral("ck_sn")) + r.text(QStringLiteral("js_rq")) + QLatin1Char(' ')
                       + r.text(QStringLiteral("js_sl")) + QLatin1Char('/') + r.text(QStringLiteral("js_zje"));
        for (const Row &r : db().query(QStringLiteral("select g_sn, g_kc, g_pjjj from jxc_goods order by g_sn")))
            out << r.text(QStringLiteral("g_sn")) + QLatin1Char(' ') + r.text(QStringLiteral("g_kc"));
        return out;
    }

    std::unique_ptr<TF_Kcdb> window;
};

// The running columns of one goods in one warehouse worked out row by row as a clerk
// would: an incoming row blends its value into the moving average, an outgoing one takes
// stock out at the average; the value is the average times the stock.
struct Running {
    double qty = 0, value = 0, average = 0;
    void apply(double q, double amount)
    {
        if (q > 0) {
            average = (value + amount) / (qty + q);
            qty += q;
        } else {
            qty += q;
        }
        value = average * qty;
    }
};

} // namespace

TEST_F(KcdbWindowTest, SavedAuditedAndCancelledFromTheWindow)
{
    const QStringList before = balances();
    const double pencilsBefore = db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {Pencil});
    EXPECT_EQ(ComboCode(window->comCkOut), A);
    EXPECT_EQ(ComboCode(window->comCkIn), B);
    EXPECT_TRUE(window->btnNew->isHidden());
    EXPECT_TRUE(window->btnImport->isHidden());

    // A pencil by its barcode; the line editor ("修改") makes it 4.
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    EXPECT_FALSE(window->comCkOut->isEnabled());
    bool editorSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *editor = qobject_cast<TF_Kcdb_Sele *>(d);
        editorSeen = editor;
        if (!editor)
            return d->reject();
        EXPECT_EQ(editor->gkc->text(), QStringLiteral("10"));
        EXPECT_EQ(editor->tgpjjj->text(), QStringLiteral("5.00"));
        editor->tsl->selectAll();
        ui::typeText(editor->tsl, QStringLiteral("4"));
        editor->grab().save(buildPath(QStringLiteral("kcdb-line-editor.png")));
        ui::pressKey(editor, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnModi, Qt::LeftButton);
    EXPECT_TRUE(editorSeen);

    // Three rubbers through the picker (F2): searched as typed, added through its line editor
    // by the add button, confirmed.
    bool pickerSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Kcdb_Add *>(d);
        pickerSeen = picker;
        if (!picker)
            return d->reject();
        EXPECT_EQ(picker->goodsList->shownRowCount(), 2); // the goods held in A
        ui::typeText(picker->tkey, Rubber);
        ASSERT_EQ(picker->goodsList->shownRowCount(), 1);
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Kcdb_Sele *>(e);
            if (!editor)
                return e->reject();
            editor->tsl->selectAll();
            ui::typeText(editor->tsl, QStringLiteral("3"));
            ui::pressKey(editor, Qt::Key_F5);
        });
        QTest::mouseClick(picker->btnSele, Qt::LeftButton);
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        picker->grab().save(buildPath(QStringLiteral("kcdb-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_TRUE(pickerSeen);
    ASSERT_EQ(window->cxGridView->rowCount(), 2);
    ui::commitText(window->tnote, QStringLiteral("门店补货"));
    window->grab().save(buildPath(QStringLiteral("kcdb-window.png")));

    // Save (F5): pending, a new document proposed.
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_NE(window->billNo(), number);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    const auto head = db().one(QStringLiteral("select * from jxc_kcdbd where gl_djh = ?"), {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("db_status")), 0);
    EXPECT_EQ(head->text(QStringLiteral("ck_out")), A);
    EXPECT_EQ(head->text(QStringLiteral("ck_in")), B);
    EXPECT_EQ(head->text(QStringLiteral("db_note")), QStringLiteral("门店补货"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                    {QStringLiteral("增加未审核库存调拨单") + number + QStringLiteral("，共2种商品")}),
              1);
    EXPECT_EQ(balances(), before); // nothing moves before the audit

    // Pending tab: listed with both warehouses; "审核全部".
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->cxGrid2View->query()->field(QStringLiteral("ck_inname")), QStringLiteral("二号仓库"));
    EXPECT_EQ(window->cxGrid3View->rowCount(), 2);
    // Searched by the warehouse the goods go into (F2), then by a text nothing holds.
    ui::commitText(window->tchkKey, QStringLiteral("二号"));
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    ui::commitText(window->tchkKey, QStringLiteral("无此"));
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);
    window->tchkKey->clear();
    ui::pressKey(window.get(), Qt::Key_F2);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    window->grab().save(buildPath(QStringLiteral("kcdb-pending.png")));
    {
        // The pending list and the document as they print.
        report::Report list;
        list.loadFromFile(TransferKind().listTemplate);
        list.setDataset(QStringLiteral("kcdbdsh"), ToReportDataset(window->cxGrid2View->query()->rows()));
        EXPECT_TRUE(list.exportPdf(buildPath(QStringLiteral("kcdb-pending-list.pdf"))));
        report::Report bill;
        window->setPrinPara(number, QStringLiteral("2"), bill);
        EXPECT_EQ(bill.variable(QStringLiteral("ckIn")), QStringLiteral("二号仓库"));
        EXPECT_TRUE(bill.exportPdf(buildPath(QStringLiteral("kcdb-bill.pdf"))));
    }
    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);
    EXPECT_EQ(db().number(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = ?"), {number}), 1);

    // Two "db" rows per line, every in-row before every out-row, valued at the line's cost.
    const Rows rows = db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = ? order by id"), {number});
    ASSERT_EQ(rows.size(), 4);
    const struct {
        QString goods, warehouse, text;
        double qty, price;
    } want[] = {{Pencil, B, QStringLiteral("调拨入库"), 4, 5},
                {Rubber, B, QStringLiteral("调拨入库"), 3, 2},
                {Pencil, A, QStringLiteral("调拨出库"), -4, 5},
                {Rubber, A, QStringLiteral("调拨出库"), -3, 2}};
    for (int i = 0; i < 4; ++i) {
        const Row &r = rows.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.text(QStringLiteral("gl_flag")), QStringLiteral("db"));
        EXPECT_EQ(r.text(QStringLiteral("g_sn")), want[i].goods);
        EXPECT_EQ(r.text(QStringLiteral("ck_sn")), want[i].warehouse);
        EXPECT_EQ(r.text(QStringLiteral("ghs_name")), want[i].text);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sl")), want[i].qty);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_dj")), want[i].price);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_zje")), want[i].qty * want[i].price);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_je")), want[i].qty * want[i].price);
        EXPECT_EQ(r.text(QStringLiteral("gl_note")), QStringLiteral("门店补货"));
    }
    // The running columns against the ledger worked out by hand from the opening rows.
    const struct {
        QString goods, warehouse;
        double openQty, openPrice;
    } ledgers[] = {{Pencil, A, 10, 5}, {Pencil, B, 2, 8}, {Rubber, A, 20, 2}, {Rubber, B, 0, 0}};
    for (const auto &l : ledgers) {
        SCOPED_TRACE((l.goods + l.warehouse).toStdString());
        Running run;
        run.apply(l.openQty, l.openQty * l.openPrice);
        const auto row =
            db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ? and g_sn = ? and ck_sn = ?"),
                     {number, l.goods, l.warehouse});
        ASSERT_TRUE(row);
        EXPECT_NEAR(row->num(QStringLiteral("gl_sqsl")), run.qty, 1e-9);
        EXPECT_NEAR(row->num(QStringLiteral("gl_sqje")), run.value, 0.005);
        run.apply(row->num(QStringLiteral("gl_sl")), row->num(QStringLiteral("gl_je")));
        EXPECT_NEAR(row->num(QStringLiteral("gl_kc")), run.qty, 1e-9);
        EXPECT_NEAR(row->num(QStringLiteral("gl_pjjj")), run.average, 0.005);
        EXPECT_NEAR(row->num(QStringLiteral("gl_kczje")), run.value, 0.005);
        EXPECT_NEAR(stockOf(l.goods, l.warehouse), run.qty, 1e-9);
        EXPECT_NEAR(stockOf(l.goods, l.warehouse, "kc_zsl"), run.qty, 1e-9);
    }
    // Pencils in B: (2 x 8 + 4 x 5) / 6 = 6.00; the goods' total stock does not move.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh = ? and g_sn = ? "
                                                "and ck_sn = ?"),
                                 {number, Pencil, B}),
                     6);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {Pencil}), pencilsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                    {QStringLiteral("增加已审核库存调拨单") + number + QStringLiteral("，共2种商品")}),
              1);

    // Query tab: the audited document; "取消审核" takes everything back.
    window->tabs()->setCurrentIndex(2);
    ASSERT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 1);
    window->grab().save(buildPath(QStringLiteral("kcdb-query.png")));
    ui::clickRow(window->queryTab->views->gridDjb->view(), 0);
    QTest::mouseClick(window->queryTab->btnUnChk, Qt::LeftButton);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(window->queryTab->views->gridDjb->visibleRowCount(), 0);
    EXPECT_EQ(db().number(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {number}), 0);
    EXPECT_EQ(balances().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    // Back on the pending list, to be corrected or audited again.
    window->tabs()->setCurrentIndex(1);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
}

TEST_F(KcdbWindowTest, RefusesToSaveIntoTheWarehouseItLeaves)
{
    scan(QStringLiteral("6901"));
    window->comCkIn->setCurrentIndex(0); // the default warehouse, the one the goods leave
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(messages().contains(QStringLiteral("调出仓库与调入仓库不能相同！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_kcdbd")), 0);
    EXPECT_EQ(window->cxGridView->rowCount(), 1);
}

TEST_F(KcdbWindowTest, AuditAllLeavesTheDocumentWhoseShortageTheOperatorDeclines)
{
    // Negative stock allowed: a shortage is asked about, and the operator declines it.
    AllowNegativeStock = QStringLiteral("1");
    Messages::setResponder([](const Messages::Shown &box) {
        return box.text.startsWith(QStringLiteral("您的操作将审核")) || box.kind != Messages::Kind::Question
                   ? Messages::Yes
                   : Messages::No;
    });
    const auto s = stock::currentTransferSettings();
    QStringList numbers;
    for (double qty : {2.0, 50.0, 3.0}) { // the second wants more pencils than A holds
        stock::TransferHeader h;
        h.billNo = documents::numberForDate(db(), TransferKind(), today());
        h.outSn = A;
        h.inSn = B;
        h.date = today();
        h.handlerSn = QStringLiteral("100001");
        DocumentLine line;
        line.sl = qty;
        line.dj = 5;
        line.sj = 8;
        line.zje = qty * 5;
        documents::insertLine(db(), TransferKind(), h.billNo, Pencil, line, CurAdminName);
        numbers << stock::saveTransfer(db(), h, s);
    }
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 3);
    QTest::mouseClick(window->btnCheckAll, Qt::LeftButton);
    const auto status = [&](const QString &n) {
        return db().number(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = ?"), {n});
    };
    EXPECT_EQ(status(numbers.at(0)), 1);
    EXPECT_EQ(status(numbers.at(1)), 0);
    EXPECT_EQ(status(numbers.at(2)), 1);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 5); // 10 - 2 - 3
    EXPECT_DOUBLE_EQ(stockOf(Pencil, B), 7); // 2 + 2 + 3
}

// Another place holds the database while a pending transfer is audited: the operator reads
// why in Chinese, no stock moves, and once the lock is gone the same audit goes through.
TEST_F(KcdbWindowTest, ALockedDatabaseAtTheAuditIsShownByItsKindAndChangesNothing)
{
    stock::TransferHeader h;
    h.billNo = documents::numberForDate(db(), TransferKind(), today());
    h.outSn = A;
    h.inSn = B;
    h.date = today();
    h.handlerSn = QStringLiteral("100001");
    DocumentLine line;
    line.sl = 2;
    line.dj = 5;
    line.sj = 8;
    line.zje = 10;
    documents::insertLine(db(), TransferKind(), h.billNo, Pencil, line, CurAdminName);
    const QString number = stock::saveTransfer(db(), h, stock::currentTransferSettings());
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    const QStringList before = dumpRows(db());
    {
        const auto other = holdWriteLock(db());
        clearMessages();
        EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("审核单据(Y)")));
        EXPECT_EQ(Messages::lastText(), LockedText);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dumpRows(db()), before);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("审核单据(Y)")));
    EXPECT_EQ(db().number(QStringLiteral("select db_status from jxc_kcdbd where gl_djh = ?"), {number}), 1);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 8);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, B), 4);
}

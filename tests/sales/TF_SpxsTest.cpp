// The sales slip window under the offscreen platform, driven as an operator would: the
// member typed and taken in the member panel, a barcode scanned, a typed cell, the picker
// with its basket and the line editor, the received amount, save, the audit from the
// pending list's menu; then the books: ledger with cost and profit, stock, the customer's
// account, the cash journal and the member's points.
#include "FakeGateway.h"
#include "FakePaymentGateway.h"
#include "HeldLock.h"
#include "SalesFixture.h"
#include "UiDriver.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/SessionMark.h"
#include "database/DataModule.h"
#include "frame/GoodsList.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Wxfk.h"
#include "masterdata/MasterdataModules.h"
#include "members/StoredValue.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "sales/SalesModules.h"
#include "sales/TF_Spxs.h"
#include "sales/TF_Spxs_Add.h"
#include "sales/TF_Spxs_Sele.h"
#include "shell/ShellWindows.h"
#include "shell/TF_PrinSele.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace sales;

namespace {

class SpxsWindowTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        registerMasterdataWindows();
        registerShellWindows();
        QDir().mkpath(AppHome::path(QStringLiteral("report")));
        for (const char *t : {"spxs.json", "spxs2.json", "spxs4.json", "spxsdsh.json"})
            QFile::copy(sourcePath(QStringLiteral("resources/report/") + QString::fromLatin1(t)),
                        AppHome::path(QStringLiteral("report/") + QString::fromLatin1(t)));
        AllowEditSalePrice = QStringLiteral("1");
        CashBankOn = QStringLiteral("1");
        window = std::make_unique<TF_Spxs>();
        window->setGeometry(40, 40, 1180, 700);
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        // Dialogs still watched go first, then the window, its registered dialogs last.
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        SalesTest::TearDown();
    }

    // The scanner types the code into the barcode box and ends it with Enter.
    void scan(const QString &code) { ui::typeText(window->tSptm, code + QLatin1Char('\r')); }
    // Replaces the text of a box as the operator does: select everything, type.
    void retype(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        ui::typeText(e, text);
    }
    int count(const QString &sql, const Params &p = {}) { return int(value(sql, p)); }

    std::unique_ptr<TF_Spxs> window;
};

} // namespace

// Card money paid in as cash at a top-up is cash once: a slip the card pays moves the card
// alone, and its cash row of 0 still names the account.
TEST_F(SpxsWindowTest, ASlipPaidFromTheCardBooksNoCashAgain)
{
    db().exec(QStringLiteral("update jxc_hyxx set hy_zhje = 0 where hy_sn = '200001'"));
    const auto cash = [this] { return GetAccountBalance(db(), QStringLiteral("现金")).toDouble(); };
    const double opening = cash();
    storedvalue::postTopup(db(), {.memberSn = QStringLiteral("200001"), .amount = 100, .tendered = {.cash = 100}});
    ASSERT_DOUBLE_EQ(cash(), opening + 100);

    window->tkh->setFocus();
    window->tkh->selectAll();
    ui::commitText(window->tkh, QStringLiteral("张"));
    ui::pressKey(window.get(), Qt::Key_F5);
    ASSERT_EQ(window->tzhje->text(), QStringLiteral("100.00"));
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    auto *view = window->cxGridView->view();
    ui::typeIntoCell(view, 0, QStringLiteral("ls_sl"), QStringLiteral("6"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
    ui::settle();
    ASSERT_EQ(window->tssje->text(), QStringLiteral("54.00"));
    ui::pressKey(window.get(), Qt::Key_F5);
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->currentPendingNumber(), number);
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("单据审核(W)")));

    EXPECT_EQ(count(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {number}), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select pos_czk from jxc_lsxsd where gl_djh = ?"), {number}), 54);
    const Rows rows = db().query(QStringLiteral("select xj_je, xj_kmmc from jxc_xjyh where gl_djh = ?"), {number});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].num(QStringLiteral("xj_je")), 0);
    EXPECT_EQ(rows[0].text(QStringLiteral("xj_kmmc")), QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(cash(), opening + 100);
    EXPECT_DOUBLE_EQ(member("hy_zhje"), 46);
}

TEST_F(SpxsWindowTest, WholeRoadFromKeyingToTheBooks)
{
    // The customer: "张" typed into the customer box opens the member panel filtered to 张三,
    // F5 takes him with his level's rate (0.9) and his card balance.
    EXPECT_EQ(window->tkh->text(), QStringLiteral("无卡客户"));
    window->tkh->setFocus();
    window->tkh->selectAll();
    ui::commitText(window->tkh, QStringLiteral("张"));
    ASSERT_FALSE(window->RzPanelGhs->isHidden());
    EXPECT_EQ(window->RzPanelGhs->grid->visibleRowCount(), 1);
    EXPECT_TRUE(window->RzPanelGhs->btnAdd->isHidden()); // no member enrolment window yet
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(window->RzPanelGhs->isHidden());
    EXPECT_EQ(window->tkh->text(), QStringLiteral("张三"));
    EXPECT_EQ(window->tzhje->text(), QStringLiteral("50.00"));

    // A pencil by barcode at the member's price (10 at 0.9), then six of them in the grid.
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    auto *view = window->cxGridView->view();
    ui::typeIntoCell(view, 0, QStringLiteral("ls_sl"), QStringLiteral("6"));
    ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
    ui::settle();
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("54.00"));

    // Erasers by the picker (F2): the code typed and Enter, which takes the one goods found
    // into the line editor, ten confirmed there (F5), the basket confirmed (F5).
    bool pickerSeen = false, editorSeen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *picker = qobject_cast<TF_Spxs_Add *>(d);
        pickerSeen = picker;
        if (!picker)
            return d->reject();
        ui::typeText(picker->tkey, QStringLiteral("10000002"));
        ui::onNextDialog([&](QDialog *e) {
            auto *editor = qobject_cast<TF_Spxs_Sele *>(e);
            editorSeen = editor;
            if (!editor)
                return e->reject();
            EXPECT_EQ(editor->tgsj->text(), QStringLiteral("4.00"));
            EXPECT_EQ(editor->tdzl->text(), QStringLiteral("0.9000"));
            retype(editor->tsl, QStringLiteral("10"));
            EXPECT_EQ(editor->tzje->text(), QStringLiteral("36.00"));
            editor->grab().save(buildPath(QStringLiteral("spxs-editor.png")));
            ui::pressKey(editor, Qt::Key_F5);
        });
        ui::pressKey(picker->tkey, Qt::Key_Return);
        EXPECT_EQ(picker->goodsList->shownRowCount(), 1);
        EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
        picker->grab().save(buildPath(QStringLiteral("spxs-picker.png")));
        ui::pressKey(picker, Qt::Key_F5);
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    EXPECT_TRUE(pickerSeen);
    EXPECT_TRUE(editorSeen);
    ASSERT_EQ(window->cxGridView->rowCount(), 2);

    // The pencils' line in the line editor ("修改"): five pieces.
    ui::clickRow(view, 0);
    ui::onNextDialog([&](QDialog *e) {
        auto *editor = qobject_cast<TF_Spxs_Sele *>(e);
        if (!editor)
            return e->reject();
        EXPECT_EQ(editor->tsl->text(), QStringLiteral("6.00"));
        retype(editor->tsl, QStringLiteral("5"));
        ui::pressKey(editor, Qt::Key_F5);
    });
    window->btnModi->click();
    ui::settle();
    // 5 x 9 + 10 x 3.6 = 81; the received amount follows the due amount.
    EXPECT_EQ(window->tyfje->text(), QStringLiteral("81.00"));
    EXPECT_EQ(window->tssje->text(), QStringLiteral("81.00"));

    // 60 received, the rest on the customer's account.
    ui::pressKey(window->comJsfs, Qt::Key_Down);
    EXPECT_EQ(window->comJsfs->currentText(), QStringLiteral("余款记入应收帐"));
    retype(window->tssje, QStringLiteral("60"));
    EXPECT_FALSE(window->RzPanel_Yhzh->isHidden());
    window->grab().save(buildPath(QStringLiteral("spxs-window.png")));

    // The slip as it prints from the window, as a PDF and its first page as a PNG.
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("1"), rep);
        EXPECT_EQ(rep.variable(QStringLiteral("hyname")), QStringLiteral("张三"));
        EXPECT_EQ(rep.variable(QStringLiteral("xxyf")), QStringLiteral("81.00"));
        EXPECT_EQ(rep.variable(QStringLiteral("xxsf")), QStringLiteral("60.00"));
        const QString pdf = buildPath(QStringLiteral("spxs-slip.pdf"));
        ASSERT_TRUE(rep.exportPdf(pdf));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           QStringLiteral("-singlefile"), pdf, buildPath(QStringLiteral("spxs-slip"))});
    }

    // Save (F5): pending; the window starts the next slip.
    ui::pressKey(window.get(), Qt::Key_F5);
    EXPECT_TRUE(messages().join(QLatin1Char('|')).contains(QStringLiteral("单据保存后处于“未审核”状态")));
    EXPECT_NE(window->billNo(), number);
    EXPECT_EQ(window->cxGridView->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {number}), 0);

    // The pending tab lists it with its lines and its member; audited from the list's menu.
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->currentPendingNumber(), number);
    EXPECT_EQ(window->cxGrid3View->rowCount(), 2);
    EXPECT_EQ(window->labPendingPartner->text(), QStringLiteral("张三"));
    window->grab().save(buildPath(QStringLiteral("spxs-pending.png")));
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("单据审核(W)")));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 0);

    const auto head = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {number});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("ls_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("ls_checker")), QStringLiteral("admin"));
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_yfje")), 81);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_sfje")), 60);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("pos_czk")), 50);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_lr")), 26); // (45 - 30) + (36 - 25)
    // Ledger rows with their cost and profit.
    const Rows ledger =
        db().query(QStringLiteral("select * from jxc_goodslist where gl_djh = ? order by g_sn"), {number});
    ASSERT_EQ(ledger.size(), 2);
    EXPECT_EQ(ledger[0].text(QStringLiteral("gl_flag")), QStringLiteral("xs"));
    EXPECT_DOUBLE_EQ(ledger[0].num(QStringLiteral("gl_sl")), 5);
    EXPECT_DOUBLE_EQ(ledger[0].num(QStringLiteral("gl_cbj")), 6);
    EXPECT_DOUBLE_EQ(ledger[0].num(QStringLiteral("gl_lr")), 15);
    EXPECT_DOUBLE_EQ(ledger[1].num(QStringLiteral("gl_sl")), 10);
    EXPECT_DOUBLE_EQ(ledger[1].num(QStringLiteral("gl_cbj")), 2.5);
    EXPECT_DOUBLE_EQ(ledger[1].num(QStringLiteral("gl_lr")), 11);
    // Stock, the customer's account, the cash journal, the member.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 95);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 90);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select g_kc from jxc_goods where g_sn = '10000001'")), 95);
    EXPECT_DOUBLE_EQ(GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(), 21);
    // Of the 60 received the card paid 50: only 10 went into the cash account.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {number}), 10);
    EXPECT_DOUBLE_EQ(member("hy_zje"), 81);
    EXPECT_DOUBLE_EQ(member("hy_jf"), 8);
    EXPECT_DOUBLE_EQ(member("hy_zhje"), 0); // the card paid its 50

    // The saved slip as it prints.
    {
        report::Report rep;
        window->setPrinPara(number, QStringLiteral("2"), rep);
        EXPECT_EQ(rep.variable(QStringLiteral("checker")), QStringLiteral("admin"));
        const QString pdf = buildPath(QStringLiteral("spxs-slip-saved.pdf"));
        EXPECT_TRUE(rep.exportPdf(pdf));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                           QStringLiteral("-singlefile"), pdf, buildPath(QStringLiteral("spxs-slip-saved"))});
    }
}

TEST_F(SpxsWindowTest, WithoutTheSalePriceRightOnlyTheStyleWithoutPricesIsOffered)
{
    RightSeeSalePrice = false;
    SaleBillReport = QStringLiteral("spxs4.fr3");
    ChooseSalePrintStyle = QStringLiteral("1");
    window->FormActivate();
    scan(QStringLiteral("6901"));
    bool offered = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *style = qobject_cast<TF_PrinSele *>(d);
        if (!style)
            return d->reject();
        offered = true;
        EXPECT_FALSE(style->RadioButton1->isEnabled());
        EXPECT_TRUE(style->RadioButton2->isEnabled());
        EXPECT_FALSE(style->RadioButton3->isEnabled());
        EXPECT_TRUE(style->RadioButton2->isChecked());
        style->RadioButton1->click(); // even reached, the style with prices is not taken
        ui::onNextDialog([](QDialog *preview) { preview->reject(); });
        ui::pressKey(style, Qt::Key_F5);
    });
    EXPECT_TRUE(ui::pickPopupEntry(window->btnPrin, QStringLiteral("预览单据(X)")));
    ui::settle();
    EXPECT_TRUE(offered);
    EXPECT_EQ(SaleBillReport, QStringLiteral("spxs4.fr3"));
    ASSERT_NE(window->lastReport(), nullptr);
    EXPECT_EQ(window->lastReport()->fileName(), QStringLiteral("spxs4.fr3"));
    // Without the right the amounts stay out of sight.
    EXPECT_TRUE(window->tyfje->isHidden());
    EXPECT_TRUE(
        window->cxGridView->view()->isColumnHidden(ui::columnOf(window->cxGridView->view(), QStringLiteral("ls_zje"))));
}

TEST_F(SpxsWindowTest, WindowsNotBuiltYetStayOutOfReach)
{
    EXPECT_TRUE(window->btnWxsk->isHidden());
    EXPECT_TRUE(window->btnNew->isHidden());
    EXPECT_TRUE(window->chkZj->isHidden());
    GoodsIssueOn = QStringLiteral("True");
    window->FormActivate();
    EXPECT_FALSE(window->chkZj->isHidden());
}

TEST_F(SpxsWindowTest, TheMainWindowsWholesaleButtonOpensTheSlipByItsRights)
{
    WindowRegistry::clear();
    registerSalesWindows();
    ASSERT_TRUE(WindowRegistry::hasWindow(QStringLiteral("Spxs")));
    EXPECT_EQ(WindowRegistry::instance(QStringLiteral("Spxs"))->windowTitle(), QStringLiteral("商品销售"));
    EXPECT_EQ(OpenFlag, QStringLiteral("0"));
    db().exec(QStringLiteral("update jxc_role set xsgl = '000000000010000000' where r_sn = '100001'"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Spxs"))); // cancelling audits is enough
    db().exec(QStringLiteral("update jxc_role set xsgl = '011111011101111111' where r_sn = '100001'"));
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Spxs")));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行批发销售\r\n\r\n或者没有可用的仓库。"));
}

TEST_F(SpxsWindowTest, ClosingWithUnsavedLinesAsksAndNoRemovesOnlyTheOperatorsLines)
{
    scan(QStringLiteral("6901"));
    const QString number = window->billNo();
    key(number, QStringLiteral("10000002"), 1, 4, 0, QStringLiteral("lisi"));
    Messages::setResponder(
        [](const Messages::Shown &s) { return s.kind == Messages::Kind::Question ? Messages::No : Messages::Ok; });
    ui::pressKey(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and a_name = 'admin'"), {number}),
              0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and a_name = 'lisi'"), {number}),
              1);
}

// One operator signed in at two places (two programs on one database) keys a slip at each,
// both starting from the same proposed number: A scans two pencils, B five, A one eraser;
// A saves and audits, then B. Each place sees, saves and posts only its own lines.
TEST_F(SpxsWindowTest, TwoPlacesOfOneOperatorKeepTheirSlipsApart)
{
    AuditOnSave = QStringLiteral("1");
    const auto at = [](const char *place) { StartSessionMark(QString::fromLatin1(place)); };
    at("place-A");
    window->FormActivate();
    auto other = std::make_unique<TF_Spxs>();
    other->setGeometry(80, 80, 1180, 700);
    other->show();
    ui::settle();
    TF_Spxs *const place[2] = {window.get(), other.get()};
    ASSERT_EQ(place[0]->billNo(), place[1]->billNo());
    const auto scanAt = [](TF_Spxs *w, const QString &code) { ui::typeText(w->tSptm, code + QLatin1Char('\r')); };
    const auto quantityAt = [](TF_Spxs *w, int row, const QString &qty) {
        auto *view = w->cxGridView->view();
        ui::typeIntoCell(view, row, QStringLiteral("ls_sl"), qty);
        ui::pressKey(ui::cellEditor(view), Qt::Key_Return);
        ui::settle();
    };

    at("place-A");
    scanAt(place[0], QStringLiteral("6901"));
    quantityAt(place[0], 0, QStringLiteral("2"));
    at("place-B");
    scanAt(place[1], QStringLiteral("6901"));
    quantityAt(place[1], 0, QStringLiteral("5"));
    EXPECT_EQ(place[1]->cxGridView->rowCount(), 1);
    at("place-A");
    scanAt(place[0], QStringLiteral("6902"));
    // Each open slip shows its own lines under its own number.
    EXPECT_EQ(place[0]->cxGridView->rowCount(), 2);
    EXPECT_NE(place[0]->billNo(), place[1]->billNo());

    for (int i = 0; i < 2; ++i) {
        at(i == 0 ? "place-A" : "place-B");
        ui::pressKey(place[i], Qt::Key_F5);
        EXPECT_EQ(place[i]->cxGridView->rowCount(), 0) << i;
    }
    StartSessionMark({});

    // Two audited slips, each with its own lines and ledger rows, posted once.
    const Rows slips = db().query(QStringLiteral("select gl_djh, ls_status, ls_yfje from jxc_lsxsd order by id"));
    ASSERT_EQ(slips.size(), 2);
    const QString lineQty =
        QStringLiteral("select coalesce(sum(ls_sl), 0) from jxc_lsxssp where gl_djh = ? and g_sn = ?");
    const QString ledgerQty =
        QStringLiteral("select coalesce(sum(gl_sl), 0) from jxc_goodslist where gl_djh = ? and g_sn = ?");
    const QString lineTotal = QStringLiteral("select coalesce(sum(ls_zje), 0) from jxc_lsxssp where gl_djh = ?");
    const double keyed[2][2] = {{2, 1}, {5, 0}}; // pencils, erasers
    double due = 0;
    for (int i = 0; i < 2; ++i) {
        const QString n = slips[i].text(QStringLiteral("gl_djh"));
        EXPECT_EQ(slips[i].integer(QStringLiteral("ls_status")), 1) << i;
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {n}), i == 0 ? 2 : 1) << i;
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), i == 0 ? 2 : 1)
            << i;
        for (int g = 0; g < 2; ++g) {
            const QString goods = g == 0 ? QStringLiteral("10000001") : QStringLiteral("10000002");
            EXPECT_DOUBLE_EQ(value(lineQty, {n, goods}), keyed[i][g]) << i << goods.toStdString();
            EXPECT_DOUBLE_EQ(value(ledgerQty, {n, goods}), keyed[i][g]) << i << goods.toStdString();
        }
        EXPECT_DOUBLE_EQ(slips[i].num(QStringLiteral("ls_yfje")), value(lineTotal, {n})) << i;
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and coalesce(a_mark, '') <> '-'"),
                  {n}),
            0)
            << i;
        due += slips[i].num(QStringLiteral("ls_yfje"));
    }
    // Stock falls by what was keyed once: 7 pencils and 1 eraser; the cash journal holds the
    // two slips' amounts once.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 93);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000002")), 99);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select g_kc from jxc_goods where g_sn = '10000001'")), 93);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select coalesce(sum(xj_je), 0) from jxc_xjyh where gl_djh in (?, ?)"),
                           {slips[0].text(QStringLiteral("gl_djh")), slips[1].text(QStringLiteral("gl_djh"))}),
                     due);
    other.reset();
}

TEST_F(SpxsWindowTest, F8InTheMemberPanelEnrolsAMemberWithTheMemberManagementRight)
{
    registerSalesWindows();
    int enrolments = 0;
    WindowRegistry::registerWindow(QStringLiteral("Hygl_Add"), [](QWidget *parent) { return new QDialog(parent); });
    window->FormActivate();
    window->tkh->setFocus();
    window->tkh->selectAll();
    ui::commitText(window->tkh, QStringLiteral("李"));
    ASSERT_FALSE(window->RzPanelGhs->isHidden());
    EXPECT_EQ(window->RzPanelGhs->grid->visibleRowCount(), 0);
    EXPECT_FALSE(window->RzPanelGhs->btnAdd->isHidden());
    EXPECT_TRUE(window->RzPanelGhs->btnModi->isHidden()); // members are not changed from a slip
    ui::onNextDialog([&](QDialog *d) {
        ++enrolments;
        EXPECT_TRUE(CallerFlag.isEmpty());
        addMember(QStringLiteral("200002"), QStringLiteral("李四"), QStringLiteral("100003"), 0);
        CallerFlag = QStringLiteral("ok");
        d->accept();
    });
    ui::pressKey(window.get(), Qt::Key_F8);
    EXPECT_EQ(enrolments, 1);
    EXPECT_TRUE(CallerFlag.isEmpty());
    ui::pressKey(window.get(), Qt::Key_F5); // the new member is the current row
    EXPECT_EQ(window->tkh->text(), QStringLiteral("李四"));

    // The side door tests the right of the main window's member management.
    db().exec(QStringLiteral(
        "update jxc_role set rcgl = '111101111111', qtcz = '11111111101111111111' where r_sn = '100001'"));
    window->tkh->selectAll();
    ui::commitText(window->tkh, QStringLiteral("张"));
    ui::onNextDialog([&](QDialog *d) {
        ++enrolments;
        d->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F8);
    QTest::qWait(50);
    EXPECT_EQ(enrolments, 1);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有权限进行会员管理\r\n\r\n或者没有可用的仓库。"));
}

TEST_F(SpxsWindowTest, WithoutAWarehouseNoGoodsCanBePicked)
{
    db().exec(QStringLiteral("delete from jxc_ckxx"));
    window->FormActivate();
    bool dialog = false;
    ui::onNextDialog([&](QDialog *d) {
        dialog = true;
        d->reject();
    });
    ui::pressKey(window.get(), Qt::Key_F2);
    QTest::qWait(50);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("请添加仓库信息！"));
}

TEST_F(SpxsWindowTest, TheBarcodePaymentTakesOnlyAConfirmedAmount)
{
    MobilePayOn = QStringLiteral("1");
    MerchantId = QStringLiteral("m1");
    MerchantKey = QStringLiteral("k1");
    window->FormActivate();
    EXPECT_TRUE(window->btnWxsk->isHidden()); // no payment window yet
    bool accept = false;
    WindowRegistry::registerWindow(QStringLiteral("Wxfk"), [](QWidget *parent) { return new QDialog(parent); });
    window->FormActivate();
    ASSERT_FALSE(window->btnWxsk->isHidden());
    ui::pressKey(window.get(), Qt::Key_F6);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("单据中没有业务发生，不能收款！"));
    scan(QStringLiteral("6901"));
    for (bool confirmed : {false, true}) {
        accept = confirmed;
        ui::onNextDialog([&](QDialog *d) {
            EXPECT_EQ(PayBillNo, window->billNo());
            EXPECT_EQ(PayAmount, QStringLiteral("10.00")); // the walk-in customer pays the full price
            PayAmount = QStringLiteral("5");
            accept ? d->accept() : d->reject();
        });
        ui::pressKey(window.get(), Qt::Key_F6);
        EXPECT_EQ(window->tssje->text(), confirmed ? QStringLiteral("5") : QStringLiteral("10.00"));
        EXPECT_TRUE(PayAmount.isEmpty());
        window->tssje->setText(QStringLiteral("10.00"));
    }
}

TEST_F(SpxsWindowTest, F6PaysThroughTheGatewayAndOnlyAPaidAmountReachesTheSlip)
{
    const QString key = QStringLiteral("9d101c97133837e13dde2d32a5054abb");
    db().exec(QStringLiteral("update jxc_xtcs set cs_wxzf = 1, cs_mchid = ?, cs_key = ?"),
              {QStringLiteral("7551000001"), AppSettings::sealSecret(key)});
    LoadSystemParams(db(), QDate::currentDate());
    AppSettings::setValue(QStringLiteral("payment/gateway"), QStringLiteral("https://gateway.test/pay/gateway"));
    registerFrontdeskWindows();
    FakePaymentGateway *gateway = FakePaymentGateway::install();
    window->FormActivate();
    ASSERT_FALSE(window->btnWxsk->isHidden());
    scan(QStringLiteral("6901"));
    window->tssje->setText(QStringLiteral("12.34"));
    for (bool paid : {false, true}) {
        ReplyElements reply = paidReply(window->billNo());
        gateway->answer(signedReply(reply, key, !paid));
        ui::onNextDialog([](QDialog *d) {
            auto *payment = qobject_cast<TF_Wxfk *>(d);
            ASSERT_NE(payment, nullptr);
            ui::typeText(payment->tsqm, QStringLiteral("134567890123456789\r"));
            payment->tfkje->selectAll();
            ui::typeText(payment->tfkje, QStringLiteral("12.34"));
            ui::pressKey(payment, Qt::Key_F5);
            ui::pressKey(payment, Qt::Key_Escape);
        });
        window->tssje->setText(QStringLiteral("3.00"));
        QTest::mouseClick(window->btnWxsk, Qt::LeftButton);
        EXPECT_EQ(Messages::lastText(), paid ? QStringLiteral("支付成功") : QStringLiteral("支付失败"));
        EXPECT_EQ(window->tssje->text(), paid ? QStringLiteral("12.34") : QStringLiteral("3.00"));
        EXPECT_TRUE(PayAmount.isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_wxfk where wx_flag = 'spxs'")), 1);
    FakePaymentGateway::remove();
}

TEST_F(SpxsWindowTest, AuditingAllLeavesARefusedSlipPendingAndAuditsTheOthers)
{
    QStringList numbers;
    for (double pencils : {5.0, 500.0}) {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), pencils, 9, 6);
        numbers << saveSlip(db(), header(n, pencils * 9), settings()).number;
    }
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 2);
    window->btnCheckAll->click();
    ui::settle();
    EXPECT_EQ(count(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {numbers[0]}), 1);
    EXPECT_EQ(count(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {numbers[1]}), 0);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“10000001”：不能销售！"));
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window->currentPendingNumber(), numbers[1]);
}

TEST_F(SpxsWindowTest, TheAuditSendsTheMembersMessageAfterItsCommitAndRecordsOnlyWhatTheGatewayTook)
{
    FakeGateway *gateway = FakeGateway::install();
    SmsSpendTemplate = QStringLiteral("{hyname}消费{xfje}元");
    bool inTransaction = true;
    gateway->onPost = [&] { inTransaction = db().inTransaction(); };
    gateway->statuses = {500, 200};
    for (int i = 0; i < 2; ++i) {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 1, 9, 6);
        saveSlip(db(), header(n, 9), settings());
    }
    window->tabs()->setCurrentIndex(1);
    window->btnCheckAll->click();
    ui::settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where ls_status = 1")), 2);
    ASSERT_EQ(gateway->requests.size(), 2);
    EXPECT_FALSE(inTransaction); // the audit was committed before the gateway was asked
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_smshy")), 1);
    EXPECT_EQ(db().text(QStringLiteral("select sms_note from jxc_smshy")), QStringLiteral("张三消费9元【小店】"));
    FakeGateway::remove();
}

// Another place holds the database while the slip is audited from the pending list, and
// while a slip is saved with audit on saving: the operator reads why in Chinese, nothing of
// the slip is posted, and once the lock is gone the same audit goes through.
TEST_F(SpxsWindowTest, ALockedDatabaseAtTheAuditIsShownByItsKindAndChangesNothing)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 5, 9, 6);
    saveSlip(db(), header(n, 45), settings());
    window->tabs()->setCurrentIndex(1);
    ASSERT_EQ(window->cxGrid2View->rowCount(), 1);
    const QStringList before = dumpRows(db());
    {
        const auto other = holdWriteLock(db());
        clearMessages();
        EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("单据审核(W)")));
        EXPECT_EQ(Messages::lastText(), LockedText);
        EXPECT_EQ(Messages::history().last().kind, Messages::Kind::Error);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dumpRows(db()), before);
    EXPECT_EQ(window->cxGrid2View->rowCount(), 1);
    EXPECT_TRUE(ui::pickContextMenuEntry(window->cxGrid2View->view(), 0, QStringLiteral("单据审核(W)")));
    EXPECT_EQ(count(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {n}), 1);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 95);

    // Saved with audit on saving: the save itself waits for the lock and writes nothing.
    AuditOnSave = QStringLiteral("1");
    window->tabs()->setCurrentIndex(0);
    scan(QStringLiteral("6902"));
    ASSERT_EQ(window->cxGridView->rowCount(), 1);
    const QString next = window->billNo();
    {
        const auto other = holdWriteLock(db());
        clearMessages();
        ui::pressKey(window.get(), Qt::Key_F5);
        EXPECT_EQ(Messages::lastText(), LockedText);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh = ?"), {next}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {next}), 1);
    EXPECT_TRUE(window->btnOK->isEnabled()); // the operator may save again
}

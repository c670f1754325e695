// Checkout posting, picker lists and the receipt of a counter sale, on a fresh database.
#include "FrontDeskFixture.h"

#include "common/BillNo.h"
#include "common/PostingRefused.h"
#include "common/Receipt.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frontdesk/CounterSale.h"
#include "platform/Report.h"

#include <QDir>

namespace {

// Drives the posting of a counter sale without any window. Set-up stocks one goods and one member,
// addCartLine leaves a confirmed line in the cart table, and input builds the tenders that
// postCheckout turns into a sale. The tests then read the tables back by the returned bill number,
// or check that a refused posting wrote nothing. The stock check, the picker lists and the receipt
// work on the same goods and member.
class CounterSaleTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("G1"), 50, 10, QStringLiteral("纯棉毛巾"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 100);
    }
    // A confirmed cart line of the member, as the picker leaves it.
    void addCartLine(double qty, double amount)
    {
        // The amount is handed over on its own and not worked out from price and quantity: a case
        // with 2 units at 50 and an amount of 80 is billed at 80.
        counter::appendPickedLine(db(), {.goodsSn = QStringLiteral("G1"),
                                         .price = 50,
                                         .rate = 1,
                                         .qty = qty,
                                         .amount = amount,
                                         .retail = 50,
                                         .cost = 10});
        counter::confirmPicked(db(), QStringLiteral("200001"));
    }
    // The due amount only serves to work out the change: 100 in cash for 96 due gives 4. The split
    // is passed on as it is.
    counter::CheckoutInput input(Tenders::Split split, double due)
    {
        // The apostrophe in the note is deliberate; the header test checks what it is stored as.
        return {.memberSn = QStringLiteral("200001"),
                .warehouseSn = QStringLiteral("100001"),
                .handlerSn = QStringLiteral("100001"),
                .note = QStringLiteral("a'b"),
                .split = split,
                .change = Tenders::change(due, split)};
    }
};

// One checkout with the figures expected of it. They hang together: paid = due - roundOff, and
// discountLine = due - cart - roundOff. For a cart and due of 90.5 with 0.5 rounded off that gives
// 90 and -0.5.
struct CheckoutCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    double cart; // one line of this amount
    double due;  // the amount the operator charges
    Tenders::Split split;
    double paid, roundOff, change, discountLine;
};
// Inherits the set-up, so each case starts with its own goods, member and empty cart.
class CheckoutAmountsTest : public CounterSaleTest, public ::testing::WithParamInterface<CheckoutCase> {};

TEST_P(CheckoutAmountsTest, HeaderTendersAndDiscountBooking)
{
    const CheckoutCase &c = GetParam();
    // The quantity stays at 2 in each case; only the line amount varies.
    addCartLine(2, c.cart);
    const auto result = counter::postCheckout(db(), input(c.split, c.due));
    const auto head = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {result.billNo});
    // Stops here when no header was found, since the lines below dereference it.
    ASSERT_TRUE(head);
    // The header keeps the cart total, not the lowered charge: 100 where the operator charges 90.
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_yfje")), c.cart);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_sfje")), c.paid);
    // The round-off is stored in two columns, which must agree.
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_yhje")), c.roundOff);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("pos_mlje")), c.roundOff);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("pos_zlje")), c.change);
    // The plain apostrophe is replaced by a typographic one before the note is saved.
    EXPECT_EQ(head->text(QStringLiteral("ls_note")), QStringLiteral("a‘b"));
    // A discount is booked as a sale line of the goods number 00000000 with a negative amount.
    // Without such a line the sum is NULL, which coalesce turns into the 0 the other cases expect.
    EXPECT_DOUBLE_EQ(
        db().number(
            QStringLiteral("select coalesce(sum(ls_zje), 0) from jxc_lsxssp where gl_djh = ? and g_sn = '00000000'"),
            {result.billNo}),
        c.discountLine);
    // A posted sale must empty the cart, or the same goods could be sold again.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
}

// Covers a charge below the cart total, a round-off, change given back and two tenders without
// cash. In the change case 100 - 4 leaves 96 as received, so change is never counted as income.
INSTANTIATE_TEST_SUITE_P(
    Sales, CheckoutAmountsTest,
    ::testing::Values(CheckoutCase{"TotalLoweredIsADiscount", 100, 90, {.cash = 90}, 90, 0, 0, -10},
                      CheckoutCase{"RoundOffIsADiscount", 90.5, 90.5, {.cash = 90, .roundOff = 0.5}, 90, 0.5, 0, -0.5},
                      CheckoutCase{"ChangeIsNotReceived", 96, 96, {.cash = 100}, 96, 0, 4, 0},
                      CheckoutCase{"WeChatAndAlipayByHand", 80, 80, {.wechat = 30, .alipay = 50}, 80, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CounterSaleTest, AFailedPostingLeavesNoHalfSavedSaleAndKeepsTheCart)
{
    addCartLine(2, 100);
    // The tenders are valid, so the warehouse changed below is the only reason to refuse.
    auto in = input({.cash = 100}, 100);
    in.warehouseSn = QStringLiteral("999999"); // no such warehouse: the posting refuses
    EXPECT_THROW(counter::postCheckout(db(), in), PostingRefused);
    // The counts cover whole tables, so they hold only as long as the set-up itself writes no sale
    // or ledger rows.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    // The cart line survives the refusal, so the operator can correct the input and post again.
    EXPECT_EQ(counter::cartLineCount(db()), 1);
}

TEST_F(CounterSaleTest, ANumberHeldByThePointOfSaleIsNotUsedTwice)
{
    addCartLine(1, 50);
    // Asks for the number the sale would get next, judged by the sale lines alone.
    const QString next =
        GetNextBillNo(db(), QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    // Takes that number in the point-of-sale table only. The posting has to look there too, or it
    // would hand out the same number.
    db().exec(QStringLiteral("insert into jxc_posxssp (gl_djh, a_name) values (?, 'pos')"), {next});
    const auto sale = counter::postCheckout(db(), input({.cash = 50}, 50));
    EXPECT_NE(sale.billNo, next);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh = ?"), {sale.billNo}), 1);
}

TEST_F(CounterSaleTest, StockTestOfTheCartKeepsNothing)
{
    // 12 units against a stock of 10, so the check must report a shortage.
    addCartLine(12, 600);
    const QString shortage = counter::cartStockShortage(db(), QStringLiteral("100001"));
    // Only the end of the message is checked; the full text is printed on failure.
    EXPECT_TRUE(shortage.endsWith(QStringLiteral("”：不能销售！"))) << shortage.toStdString();
    // Asking about the stock must leave no sale lines behind.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxssp")), 0);
}

TEST_F(CounterSaleTest, PickerListsFollowStockSettingCategoryAndSearch)
{
    // G2 has no stock, so it stays out of the list until negative stock is allowed.
    addGoods(QStringLiteral("G2"), 8, 0, QStringLiteral("香皂"));
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '1002', g_jm = 'XZ' where g_sn = 'G2'"));
    // Runs the query anew on each call, so a changed filter or global setting shows at once.
    auto codes = [this](const counter::GoodsFilter &f) {
        QStringList out;
        for (const Row &r : counter::goodsList(db(), f))
            out << r.text(QStringLiteral("g_sn"));
        return out;
    };
    counter::GoodsFilter f{.warehouseSn = QStringLiteral("100001"), .memberSn = QStringLiteral("200001")};
    EXPECT_EQ(codes(f), QStringList{QStringLiteral("G1")});
    // A global setting; the fixture's set-up puts it back to False for the next test.
    AllowNegativeStock = QStringLiteral("True");
    EXPECT_EQ(codes(f).size(), 2);
    f.categorySn = QStringLiteral("1002");
    EXPECT_EQ(codes(f), QStringList{QStringLiteral("G2")});
    // Without this the category would still narrow the list and could hide what the next filter
    // does.
    f.categorySn.clear();
    f.onlyCustomerGoods = true; // the member has bought nothing yet
    EXPECT_TRUE(codes(f).isEmpty());
    const Rows all = counter::goodsList(db(), {.warehouseSn = QStringLiteral("100001")});
    EXPECT_TRUE(counter::goodsMatches(all.at(0), QStringLiteral("mj")));
    // The search code XZ belongs to G2, so this also shows that the first row is not G2.
    EXPECT_FALSE(counter::goodsMatches(all.at(0), QStringLiteral("xz")));
}

TEST_F(CounterSaleTest, ReceiptOfACombinedPaymentOnTheTemplateOfThePaperWidth)
{
    // Must come before applyTo, which needs a template to load.
    installReceiptTemplates();
    Receipt::PrinterSettings settings;
    settings.title1 = QStringLiteral("星辰便利店");
    settings.footer1 = QStringLiteral("谢谢惠顾");
    settings.paperWidth = QStringLiteral("0");
    settings.copies = QStringLiteral("1");
    Receipt::savePrinterSettings(db(), settings);
    EXPECT_EQ(db().text(QStringLiteral("select pp_khs from jxc_posprint")), QStringLiteral("5"));
    // A second save must update the existing row instead of adding another.
    Receipt::savePrinterSettings(db(), settings);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_posprint")), 1);

    addCartLine(2, 90);
    // 50 in cash and 50 from the card for 90 due give 10 back and leave 50 of the member's 100.
    const auto sale = counter::postCheckout(db(), input({.cash = 50, .storedValue = 50}, 90));
    const Receipt::SaleReceipt r = Receipt::prepareSaleReceipt(db(), sale.billNo);
    // Width "0" selects the narrow template. The name ends in .fr3, though the fixture installs
    // .json files of the same base name.
    EXPECT_EQ(r.templateFile, QStringLiteral("posxp58.fr3"));
    EXPECT_EQ(r.variable(QStringLiteral("zffs")), QStringLiteral("联合结账"));
    EXPECT_EQ(r.variable(QStringLiteral("yfje")), QStringLiteral("90"));
    // The receipt shows the money handed over, 100, while the sale header stores it less the
    // change.
    EXPECT_EQ(r.variable(QStringLiteral("sfje")), QStringLiteral("100"));
    EXPECT_EQ(r.variable(QStringLiteral("zlje")), QStringLiteral("10"));
    EXPECT_EQ(r.variable(QStringLiteral("hybh")), QStringLiteral("VIP01"));
    EXPECT_EQ(r.variable(QStringLiteral("hyye")), QStringLiteral("50"));
    // One point for each 10 spent: 90 gives 9.
    EXPECT_EQ(r.variable(QStringLiteral("bcjf")), QStringLiteral("9"));
    ASSERT_EQ(r.lines.size(), 1);
    EXPECT_EQ(r.lines.at(0).text(QStringLiteral("g_name")), QStringLiteral("纯棉毛巾"));

    report::Report rep;
    ASSERT_TRUE(Receipt::applyTo(rep, r));
    const report::ReportDocument doc = rep.prepare();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(doc.texts().join(QString()).contains(QStringLiteral("星辰便利店")));
    // The export needs the folder; mkpath also succeeds when it already exists.
    QDir().mkpath(buildPath(QStringLiteral("screens")));
    EXPECT_TRUE(rep.exportPdf(buildPath(QStringLiteral("screens/receipt58.pdf"))));

    settings.paperWidth = QStringLiteral("1");
    Receipt::savePrinterSettings(db(), settings);
    // The same sale now takes the other template, so the width is read when the receipt is
    // prepared and not when the sale is posted.
    EXPECT_EQ(Receipt::prepareSaleReceipt(db(), sale.billNo).templateFile, QStringLiteral("posxp.fr3"));
    // A fresh database leaves the width NULL: 80 mm.
    db().exec(QStringLiteral("update jxc_posprint set pp_kd = null"));
    EXPECT_EQ(Receipt::templateFor(Receipt::loadPrinterSettings(db())), QStringLiteral("posxp.fr3"));
}

} // namespace

// The slip's data functions on a fresh database: barcode entry, numbers, the basket, the
// line editor's targets, saving with its checks and settlements, auditing in the order the
// business asks (repair, questions, one posting transaction), and the pending slips.
#include "SalesFixture.h"

#include "common/Accounts.h"
#include "common/BillNo.h"

using namespace sales;

namespace {

// In these tests the pencil scans as 6901, has a unit price of 10 and a cost of 6, and starts with
// 100 in stock. The expected totals below are worked out from those figures.
const QString Pencil = QStringLiteral("10000001");
// The eraser scans as 6902, has a price of 4 and belongs to the same warehouse.
const QString Eraser = QStringLiteral("10000002");
const QString Ruler = QStringLiteral("10000003"); // no stock row in the warehouse

} // namespace

// --- barcode entry -----------------------------------------------------------------------

class SalesBarcodeTest : public SalesTest {
protected:
    // The customer and settings() are read again for each scan, so a test can change a global such
    // as AllowNegativeStock between two scans and the second one obeys it.
    BarcodeResult scan(const QString &code, const QString &number, BarcodeOptions o = {})
    {
        return addByBarcode(db(), code, number, today(), QStringLiteral("100001"),
                            customerBySn(db(), QStringLiteral("200001")), o, settings());
    }
    // Counts the lines of every operator under the number, not just those of the one scanning.
    int lines(const QString &number)
    {
        return int(value(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {number}));
    }
};

TEST_F(SalesBarcodeTest, AScanAddsOnePieceAtTheMembersPriceAndTheWarehouseCost)
{
    MemberDiscount = 0.5; // whatever the global holds, the customer's level rate prices
    const QString n = newNumber();
    // The blanks around the code are deliberate: the lookup must still find the goods with barcode
    // 6901.
    const auto r = scan(QStringLiteral(" 6901 "), n);
    ASSERT_TRUE(r.added);
    EXPECT_TRUE(r.clearEdit);
    const auto l = db().one(QStringLiteral("select * from jxc_lsxssp where id = ?"), {r.lineId});
    ASSERT_TRUE(l);
    EXPECT_EQ(l->text(QStringLiteral("g_sn")), Pencil);
    EXPECT_EQ(l->text(QStringLiteral("a_name")), QStringLiteral("admin"));
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_sl")), 1);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_dj")), 10);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_dzl")), 0.9);
    // One piece at 10 and rate 0.9 makes 9. Had the global rate of 0.5 been used, the line would
    // come to 5.
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_zje")), 9);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_cbj")), 6);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("ls_lsj")), 12);
    EXPECT_DOUBLE_EQ(MemberDiscount, 0.5); // and the global is left as it was
}

TEST_F(SalesBarcodeTest, RefusesWhatTheWarehouseDoesNotHold)
{
    const QString n = newNumber();
    // The ruler has no stock row, which is a different case from having too little stock, so the
    // permission for negative stock does not help it.
    AllowNegativeStock = QStringLiteral("1"); // even then a goods without a stock row is not found
    EXPECT_FALSE(scan(QStringLiteral("6903"), n).added);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));
    // With g_jy set to 1 the goods itself is no longer found, though its stock row is still there.
    // That is why this message, unlike the one above, does not mention the warehouse.
    db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = ?"), {Eraser});
    EXPECT_FALSE(scan(QStringLiteral("6902"), n).added);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    EXPECT_EQ(lines(n), 0);
}

TEST_F(SalesBarcodeTest, ShortStockIsRefusedOrAsked)
{
    const QString n = newNumber();
    // Half a piece is in stock but less than the one piece a scan adds, so the check compares
    // quantities and does not just look for an empty stock.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 0.5 where g_sn = ?"), {Pencil});
    EXPECT_FALSE(scan(QStringLiteral("6901"), n).added);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("库存数量小于销售数量，不能出库！"));
    // The same shortage now leads to a question instead of a refusal, and the answer decides
    // whether the line is added.
    AllowNegativeStock = QStringLiteral("1");
    answerQuestions(false);
    EXPECT_FALSE(scan(QStringLiteral("6901"), n).added);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
    answerQuestions(true);
    EXPECT_TRUE(scan(QStringLiteral("6901"), n).added);
}

TEST_F(SalesBarcodeTest, ARepeatedScanAddsALineRaisesTheLineOrIsRefused)
{
    const QString n = newNumber();
    // Without accumulation two scans of the same goods give two separate lines.
    scan(QStringLiteral("6901"), n);
    scan(QStringLiteral("6901"), n);
    EXPECT_EQ(lines(n), 2);

    ScanAccumulate = QStringLiteral("1");
    // A second number keeps the two lines above out of the counts that follow.
    const QString m = QStringLiteral("XS0000000002");
    scan(QStringLiteral("6901"), m);
    // The second scan returns the id of the line it raised, so the queries below read the merged
    // line.
    const auto r = scan(QStringLiteral("6901"), m);
    EXPECT_EQ(lines(m), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_sl from jxc_lsxssp where id = ?"), {r.lineId}), 2);
    // Both quantity and amount must be raised together: 2 pieces at 10 and rate 0.9 make 18.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_zje from jxc_lsxssp where id = ?"), {r.lineId}),
                     18); // at the level rate 0.9

    // The option to refuse repeats wins over ScanAccumulate, which is still on here. The edit is
    // cleared although nothing was added, so the next code can be scanned.
    const auto refused = scan(QStringLiteral("6901"), m, BarcodeOptions{true});
    EXPECT_FALSE(refused.added);
    EXPECT_TRUE(refused.clearEdit);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
}

TEST_F(SalesBarcodeTest, ANumberAnotherOperatorKeysUnderIsRenewedBeforeTheLine)
{
    const QString n = newNumber();
    // A line keyed by another operator is enough to make the number taken; no header has been
    // saved under it.
    key(n, Eraser, 1, 4, 0, QStringLiteral("lisi"));
    const auto r = scan(QStringLiteral("6901"), n);
    ASSERT_TRUE(r.added);
    EXPECT_NE(r.number, n);
    // The line is stored under the renewed number, so a caller has to go on with r.number and not
    // with the number it passed in.
    EXPECT_EQ(db().text(QStringLiteral("select gl_djh from jxc_lsxssp where id = ?"), {r.lineId}), r.number);
    EXPECT_EQ(lines(n), 1); // the other operator's line stays
}

// --- numbers, cells and the basket ------------------------------------------------------------

TEST_F(SalesTest, ATypedCellIsWrittenToItsLineAndAFallenBackDiscountIsSaid)
{
    MinSaleDiscount = QStringLiteral("0.8");
    const QString n = newNumber();
    const qint64 a = key(n, Pencil, 2, 10);
    const qint64 b = key(n, Eraser, 1, 4);
    // The line is found by its id: 7 pieces at 10 make 70, while the eraser line under the same
    // number keeps its 4.
    editLineCell(db(), a, QStringLiteral("sl"), QStringLiteral("7"), settings());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_zje from jxc_lsxssp where id = ?"), {a}), 70);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_zje from jxc_lsxssp where id = ?"), {b}), 4);
    // A rate of 0.5 is below the minimum of 0.8. The line falls back to 1, no discount at all, and
    // not to the minimum itself.
    editLineCell(db(), b, QStringLiteral("dzl"), QStringLiteral("0.5"), settings());
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_dzl from jxc_lsxssp where id = ?"), {b}), 1);
}

TEST_F(SalesTest, TheBasketIsCopiedInOrderUnderTheNumberAndEmptied)
{
    const QString n = newNumber();
    // Both passes copy to the same number, so the second one adds its line to the line of the
    // first.
    for (bool issue : {false, true}) {
        // With goods issue on, the copied line starts with an issued quantity of 0, because the
        // goods leave the warehouse in a later step. With it off, the full 3 count as issued at
        // once.
        GoodsIssueOn = issue ? QStringLiteral("True") : QStringLiteral("False");
        SaleLine l;
        l.dj = l.taxdj = 10;
        l.sl = 3;
        l.je = l.zje = 30;
        insertBasketRow(db(), Pencil, l, QStringLiteral("admin"), QStringLiteral("红色"));
        // This basket row belongs to another operator and must survive the copying.
        insertBasketRow(db(), Eraser, l, QStringLiteral("lisi"));
        // One row is copied although two are in the basket, because just the current operator's
        // rows are taken.
        EXPECT_EQ(copyBasket(db(), n, settings()), 1);
        // The newest line is read, since after the second pass the number holds one line from each
        // pass.
        EXPECT_DOUBLE_EQ(
            value(QStringLiteral("select ls_cksl from jxc_lsxssp where gl_djh = ? order by id desc limit 1"), {n}),
            issue ? 0 : 3);
    }
    EXPECT_EQ(db().text(QStringLiteral("select ls_bz from jxc_lsxssp where gl_djh = ? order by id limit 1"), {n}),
              QStringLiteral("红色"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_tempspxf where a_name = 'admin'")), 0);
    // Each pass left one row of the other operator behind, which makes two.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_tempspxf where a_name = 'lisi'")), 2);
    EXPECT_TRUE(alreadyPicked(db(), Pencil, n, true, settings()));
    // The eraser is still in the other operator's basket, but that does not make it picked for
    // this slip.
    EXPECT_FALSE(alreadyPicked(db(), Eraser, n, true, settings()));
}

TEST_F(SalesTest, TheEditorWritesAPendingLineUnderTheEditingOperator)
{
    const QString n = newNumber();
    // The line starts out as another operator's, so the check on a_name below shows that the edit
    // changes its owner.
    const qint64 id = key(n, Pencil, 2, 10, 0, QStringLiteral("lisi"));
    SaleLine l;
    l.dj = l.taxdj = 9;
    l.sl = l.cksl = 2;
    l.je = l.zje = 18;
    // The straight apostrophe in the note is stored as a typographic quote, so a note read back
    // can differ from the text that was typed.
    saveEditorLine(db(), LineDestination::PendingLine, id, n, Pencil, l, QStringLiteral("a'b"), settings());
    const auto row = db().one(QStringLiteral("select * from jxc_lsxssp where id = ?"), {id});
    EXPECT_EQ(row->text(QStringLiteral("a_name")), QStringLiteral("admin"));
    EXPECT_EQ(row->text(QStringLiteral("ls_bz")), QStringLiteral("a‘b"));
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ls_zje")), 18);
}

// --- saving -------------------------------------------------------------------------------

struct RefusalCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique in the suite.
    const char *name;
    // 0 leaves out the lines, 1 to 3 blank the customer, handler or warehouse, 4 sells goods
    // without a stock row and 5 sells more than is in stock.
    int step; // what the header or lines lack
    // A UTF-8 literal, which is why the test decodes it with fromUtf8 and not with fromLatin1.
    const char *message;
};
// Deriving from both classes gives the parameterized test the fresh database as well as
// GetParam().
class SalesSaveRefusalTest : public SalesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SalesSaveRefusalTest, RefusesBeforeWritingAnything)
{
    const auto &c = GetParam();
    const QString n = newNumber();
    // Cases 1 to 3 get a valid line of one pencil, so the header is the sole reason to refuse.
    // Case 5 asks for 500 of the 100 pencils in stock.
    if (c.step != 0)
        key(n, c.step == 4 ? Ruler : Pencil, c.step == 5 ? 500 : 1, 10);
    SlipHeader h = header(n, 10);
    // Blanks alone have to count as no customer; a plain test for an empty text would let them
    // through.
    if (c.step == 1)
        h.customerText = QStringLiteral("  ");
    if (c.step == 2)
        h.handlerText.clear();
    if (c.step == 3)
        h.warehouseText.clear();
    EXPECT_FALSE(confirmSave(db(), h, settings()));
    EXPECT_EQ(Messages::lastText(), QString::fromUtf8(c.message));
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_lsxsd")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SalesSaveRefusalTest,
    ::testing::Values(RefusalCase{"NoLines", 0, "单据中没有业务发生，不能保存！"},
                      RefusalCase{"NoCustomer", 1, "请选择客户！"}, RefusalCase{"NoHandler", 2, "请选择经办人！"},
                      RefusalCase{"NoWarehouse", 3, "请选择仓库！"},
                      RefusalCase{"GoodsNotInTheWarehouse", 4, "当前仓库中商品‘尺子’库存不足，\r\n\r\n不能销售。"},
                      RefusalCase{"ShortStock", 5, "该单据中至少一种商品库存不足，\r\n\r\n“10000001”：不能销售！"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SalesTest, ConfirmingAsksAboutNegativeStockThePrepaymentAndTheSave)
{
    AllowNegativeStock = QStringLiteral("1");
    WarnLowPrepayment = QStringLiteral("1");
    const QString n = newNumber();
    // The ruler has no stock row, so with negative stock allowed the first question is about it.
    key(n, Ruler, 1, 10);
    // 2 is received for a slip of 10 and the customer has no prepayment balance, which brings up
    // the second question.
    EXPECT_TRUE(confirmSave(db(), header(n, 2, 1), settings()));
    // Taken before the next call, which adds further messages to the record.
    const QStringList asked = messages();
    // The order is part of what is tested: stock, then prepayment, then the save itself. The size
    // must be asserted first, as the entries are read by index.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0], QStringLiteral("当前仓库中商品‘尺子’不存在，\r\n\r\n销售将会出现负库存，是否继续？"));
    EXPECT_EQ(asked[1],
              QStringLiteral("该客户当前的预付款余额为：0.00，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？"));
    EXPECT_TRUE(asked[2].startsWith(QStringLiteral("单据保存后处于“未审核”状态")));
    answerQuestions(false);
    EXPECT_FALSE(confirmSave(db(), header(n, 2, 1), settings()));
}

// Each case starts from the same two lines worth 100 and varies what is received and how the rest
// is settled.
struct SettleCase {
    const char *name;
    // 0 treats the missing amount as a discount; 1 leaves it as the customer's debt.
    int settlement;
    // Decides how a discount is booked under settlement 0: "1" adds a line of the discount goods,
    // "0" lowers the lines themselves.
    const char *mode;     // cs_xsjgts
    double due, received; // of the saved header
    double discountLine;  // ls_zje of the discount goods line (0: none)
    // When the discount is spread, the amount due has already dropped to the 90 received, so no
    // separate discount remains and yhje is 0.
    double yhje, account; // after the audit: discount and the customer's balance
};
class SalesSettleTest : public SalesTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SalesSettleTest, SettlesTheDifferenceBetweenDueAndReceived)
{
    const auto &c = GetParam();
    // Has to be set before settings() is called for the save below.
    DifferenceBalanceMode = QString::fromLatin1(c.mode);
    const QString n = newNumber();
    // 6 pencils at 10 and 10 erasers at 4 make 60 + 40 = 100, the total every case is measured
    // against.
    key(n, Pencil, 6, 10, 6);
    key(n, Eraser, 10, 4, 2.5);
    const SaveResult saved = saveSlip(db(), header(n, c.received, c.settlement), settings());
    ASSERT_EQ(saved.number, n);
    const auto head = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {n});
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_yfje")), c.due);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_sfje")), c.received);
    EXPECT_EQ(head->integer(QStringLiteral("ls_status")), 0);
    // Without coalesce the sum would be null when the slip has no discount line.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select coalesce(sum(ls_zje), 0) from jxc_lsxssp where gl_djh = ? and g_sn = '00000000'"),
              {n}),
        c.discountLine);
    // The discount on the header and the customer's balance are checked after this call, because
    // the audit is what posts them.
    ASSERT_TRUE(auditSlip(db(), n, settings()).ok());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_yhje from jxc_lsxsd where gl_djh = ?"), {n}), c.yhje);
    // In the RestOnAccount case 100 due less 30 received leaves a debt of 70; in the other two the
    // difference was given away, so the balance stays 0.
    EXPECT_DOUBLE_EQ(GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(), c.account);
}

INSTANTIATE_TEST_SUITE_P(Modes, SalesSettleTest,
                         ::testing::Values(SettleCase{"DiscountGoodsLine", 0, "1", 100, 90, -10, 10, 0},
                                           SettleCase{"SpreadOverTheLines", 0, "0", 90, 90, 0, 0, 0},
                                           SettleCase{"RestOnAccount", 1, "1", 100, 30, 0, 0, 70}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SalesTest, TheCardPaysAtMostWhatItHoldsAndWhatWasReceived)
{
    // The slip is worth 80 in each round. A card with 50 pays 50, one with 200 pays the 80
    // received, and an overdrawn card at -20 pays 0 and not a negative amount. The first entry
    // fixes the tuple's type for the others, so its numbers must be doubles.
    for (const auto &[card, received, want] : {std::tuple{50.0, 80.0, 50.0}, {200.0, 80.0, 80.0}, {-20.0, 80.0, 0.0}}) {
        db().exec(QStringLiteral("update jxc_hyxx set hy_zhje = ? where hy_sn = '200001'"), {card});
        const QString n = newNumber();
        key(n, Pencil, 8, 10);
        saveSlip(db(), header(n, received), settings());
        EXPECT_DOUBLE_EQ(value(QStringLiteral("select pos_czk from jxc_lsxsd where gl_djh = ?"), {n}), want) << card;
    }
}

TEST_F(SalesTest, AnEmptyAuditOnSaveSettingAuditsAtOnce)
{
    // An empty setting counts as switched on, so a missing value does not leave slips pending.
    AuditOnSave.clear();
    const QString n = newNumber();
    key(n, Pencil, 2, 10, 6);
    // One call saves and audits here, and the outcome of the audit comes back inside the save
    // result.
    const SaveResult r = saveSlip(db(), header(n, 20), settings());
    EXPECT_TRUE(r.audit.ok());
    EXPECT_EQ(value(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {n}), 1);
    // The log entry for an unaudited slip would be misleading for one that is audited at once, so
    // it must be absent.
    EXPECT_FALSE(logTexts().join(QLatin1Char('|')).contains(QStringLiteral("增加未审核销售单")));
}

TEST_F(SalesTest, SavingUnderANumberSavedMeanwhileMovesOnlyTheSaversLines)
{
    const QString n = newNumber();
    key(n, Pencil, 1, 10);
    key(n, Eraser, 1, 4, 0, QStringLiteral("lisi"));
    // Stands for another operator saving under the number after both had keyed their lines.
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), n},
                                              {QStringLiteral("ls_status"), 0},
                                              {QStringLiteral("a_name"), QStringLiteral("lisi")}});
    // The saver gives way and gets a new number; the header that was saved first keeps the old
    // one.
    const SaveResult r = saveSlip(db(), header(n, 10), settings());
    EXPECT_NE(r.number, n);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ?"), {r.number}), 1);
    EXPECT_EQ(db().text(QStringLiteral("select a_name from jxc_lsxssp where gl_djh = ?"), {n}), QStringLiteral("lisi"));
    // The log names the renewed number and counts one goods, so the other operator's eraser is not
    // included.
    EXPECT_EQ(logTexts().last(), QStringLiteral("增加未审核销售单") + r.number + QStringLiteral("，共1种商品"));
}

// --- auditing -------------------------------------------------------------------------------

class SalesAuditTest : public SalesTest {
protected:
    // Leaves a pending slip for the audit tests. Settlement 1 puts any unpaid rest on the
    // customer's account, so no discount changes the totals. The number is taken from the save
    // result because saving can renew it.
    QString saved(double pencils = 6, double received = 60)
    {
        const QString n = newNumber();
        key(n, Pencil, pencils, 10, 6);
        return saveSlip(db(), header(n, received, 1), settings()).number;
    }
    // Tells how often a slip with one line was posted: 0 for not at all, 1 for once.
    int ledgerRows(const QString &n)
    {
        return int(value(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}));
    }
};

TEST_F(SalesAuditTest, PostsLedgerStockAccountCashAndPoints)
{
    // 60 is due and 40 received, so the slip moves the account as well as the card.
    const QString n = saved(6, 40);
    ASSERT_TRUE(auditSlip(db(), n, settings()).ok());
    const auto head = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ?"), {n});
    EXPECT_EQ(head->integer(QStringLiteral("ls_status")), 1);
    EXPECT_EQ(head->text(QStringLiteral("ls_checker")), QStringLiteral("admin"));
    EXPECT_EQ(head->text(QStringLiteral("ls_chkrq")), today());
    // 6 pencils sold at 10 with a cost of 6 each give a profit of 60 - 36 = 24.
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_lr")), 24);
    const auto ledger = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {n});
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->text(QStringLiteral("gl_flag")), QStringLiteral("xs"));
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_sl")), 6);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_cbj")), 6);
    EXPECT_DOUBLE_EQ(ledger->num(QStringLiteral("gl_lr")), 24);
    EXPECT_DOUBLE_EQ(stock(Pencil), 94);
    EXPECT_DOUBLE_EQ(stock(Pencil, "kc_zsl"), 94);
    // The 20 not received, 60 - 40, become the customer's debt.
    EXPECT_DOUBLE_EQ(GetCurrentBalance(db(), QStringLiteral("200001"), QStringLiteral("kh")).toDouble(), 20);
    // The 40 received came off the member's card (50 on it): the card moves, the cash row holds
    // nothing that went through the drawer.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select xj_je from jxc_xjyh where gl_djh = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(member("hy_zhje"), 10);
    EXPECT_DOUBLE_EQ(member("hy_jf"), 6); // 60 spent at one point per 10
    // The member's total spending grows by the full 60, not by the 40 that were paid.
    EXPECT_DOUBLE_EQ(member("hy_zje"), 60);
}

TEST_F(SalesAuditTest, RepairsTheNumberFirstThenAsksAndANoLeavesTheSlipPending)
{
    // Makes the audit ask a question, which this test needs in order to look at the database at
    // that moment.
    WarnLowPrepayment = QStringLiteral("1");
    const QString n = saved(6, 10);
    // Another operator saved a slip under the same number meanwhile.
    key(n, Eraser, 1, 4, 0, QStringLiteral("lisi"));
    // Now two pending headers share the number, the state the audit has to repair.
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), n},
                                              {QStringLiteral("ls_status"), 0},
                                              {QStringLiteral("ls_xsrq"), today()},
                                              {QStringLiteral("a_name"), QStringLiteral("lisi")}});
    // Stays at -1 if no question is asked, so the check below would also fail when the responder
    // never ran.
    int headersWhenAsked = -1;
    Messages::setResponder([&](const Messages::Shown &) {
        // Counting inside the responder shows the state at the time of the question. One header
        // means that the other operator's slip had already been given its new number.
        headersWhenAsked = int(value(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh = ?"), {n}));
        return Messages::No;
    });
    const AuditResult r = auditSlip(db(), n, settings());
    EXPECT_EQ(r.outcome, AuditResult::Refused);
    EXPECT_EQ(headersWhenAsked, 1); // the repair was done and kept before the question
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_lsxsd where a_name = 'lisi' and gl_djh <> ?"), {n}), 1);
    // The No stops the posting but does not undo the renumbering: the slip is pending, with no
    // ledger row and the stock still at 100.
    EXPECT_EQ(value(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(ledgerRows(n), 0);
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
}

TEST_F(SalesAuditTest, ASlipAuditedWhileTheQuestionWasOpenIsNotPostedTwice)
{
    // Without this the short stock would be refused outright and there would be no open question
    // during which the second audit could run.
    AllowNegativeStock = QStringLiteral("1");
    const QString n = saved(150, 1500); // short stock: the audit asks
    bool secondAudit = false;
    Messages::setResponder([&](const Messages::Shown &) {
        // A second operator audits the same slip before this one answers.
        if (!secondAudit) {
            // Set before the nested audit, because that audit asks the same question through this
            // same responder and would otherwise start yet another one without end.
            secondAudit = true;
            EXPECT_TRUE(auditSlip(db(), n, settings()).ok());
        }
        return Messages::Yes;
    });
    // The first audit got its Yes, but the status is examined again after the answer, so it finds
    // the slip already audited.
    EXPECT_EQ(auditSlip(db(), n, settings()).outcome, AuditResult::AlreadyAudited);
    EXPECT_EQ(ledgerRows(n), 1);
    // 100 - 150 = -50. A second posting would have brought the stock to -200.
    EXPECT_DOUBLE_EQ(stock(Pencil), -50);
}

TEST_F(SalesAuditTest, ShortStockStopsTheAuditWhenNegativeStockIsNotAllowed)
{
    const QString n = saved(6);
    // The stock is lowered after the save, so it is the audit's own check that stops the slip.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 2 where g_sn = ?"), {Pencil});
    EXPECT_EQ(auditSlip(db(), n, settings()).outcome, AuditResult::Refused);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“10000001”：不能销售！"));
    EXPECT_EQ(value(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {n}), 0);
}

TEST_F(SalesAuditTest, AFailedPostingLeavesNothingBehind)
{
    const QString n = saved(6);
    // Emptying this table after the save makes the posting itself break, which is reported as
    // Failed with a message and not as Refused.
    db().exec(QStringLiteral("delete from jxc_ckxx"));
    const AuditResult r = auditSlip(db(), n, settings());
    EXPECT_EQ(r.outcome, AuditResult::Failed);
    EXPECT_FALSE(r.message.isEmpty());
    // Status, ledger, stock and cash are checked together, because a posting that was only partly
    // rolled back would leave a trace in one of them.
    EXPECT_EQ(value(QStringLiteral("select ls_status from jxc_lsxsd where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(ledgerRows(n), 0);
    EXPECT_DOUBLE_EQ(stock(Pencil), 100);
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {n}), 0);
}

TEST_F(SalesAuditTest, AnAuditedNumberOnlyLosesItsPendingCopiesAndANumberWithoutLinesNothing)
{
    const QString n = saved(6);
    ASSERT_TRUE(auditSlip(db(), n, settings()).ok());
    // Puts a pending copy beside the audited header of the same number.
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), n},
                                              {QStringLiteral("ls_status"), 0},
                                              {QStringLiteral("a_name"), QStringLiteral("admin")}});
    EXPECT_EQ(auditSlip(db(), n, settings()).outcome, AuditResult::AlreadyAudited);
    // The audit removes the pending copy and posts nothing more, so one header and one ledger row
    // remain.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh = ?"), {n}), 1);
    EXPECT_EQ(ledgerRows(n), 1);
    // Nothing was keyed under this number, which is reported as an outcome of its own and not as a
    // failure.
    EXPECT_EQ(auditSlip(db(), QStringLiteral("XS0000000009"), settings()).outcome, AuditResult::NoLines);
}

// --- pending slips ----------------------------------------------------------------------------

TEST_F(SalesTest, APendingSlipIsRetotalledFromItsLines)
{
    // The third case is the one where the received amount must survive; the setting matters
    // together with settlement 1.
    for (const auto &[jsfs, paidStays] : {std::pair{0, false}, {1, false}, {1, true}}) {
        SalePaidDefault = paidStays ? QStringLiteral("1") : QStringLiteral("0");
        const QString n = newNumber();
        const qint64 id = key(n, Pencil, 2, 10);
        // The discount line is keyed at zero and changed to -3 after the save, so the header's
        // totals are out of date when the retotalling starts.
        key(n, DiscountGoods, 0, 0);
        saveSlip(db(), header(n, 5, jsfs), settings());
        db().exec(QStringLiteral("update jxc_lsxssp set ls_zje = -3 where gl_djh = ? and g_sn = ?"),
                  {n, DiscountGoods});
        // Raises the pencils from 2 to 3, so the line goes from 20 to 30. The header follows with
        // the next call.
        editLineCell(db(), id, QStringLiteral("sl"), QStringLiteral("3"), settings());
        retotalPending(db(), n, settings());
        const auto head = db().one(QStringLiteral("select ls_yfje, ls_sfje from jxc_lsxsd where gl_djh = ?"), {n});
        // The due amount leaves the discount line out: 30, not 27.
        EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_yfje")), 30);
        // The received amount is recomputed as 30 - 3 = 27, except where the setting keeps the 5
        // that were entered.
        EXPECT_DOUBLE_EQ(head->num(QStringLiteral("ls_sfje")), jsfs == 1 && paidStays ? 5 : 27);
    }
}

TEST_F(SalesTest, ThePendingListFindsByKeyAndMemberInTheChosenOrder)
{
    QStringList numbers;
    for (const char *note : {"送货上门", "自提"}) {
        const QString n = newNumber();
        key(n, Pencil, 1, 10);
        SlipHeader h = header(n, 10);
        h.note = QString::fromUtf8(note);
        // The numbers are kept in saving order, which is the order the list has to show by
        // default.
        numbers << saveSlip(db(), h, settings()).number;
    }
    auto listed = [&](const documents::PendingFilter &f) {
        // pendingListSql adds the values its filters need, so every listing starts from an empty
        // parameter list.
        Params p;
        QStringList l;
        for (const auto &r : db().query(documents::pendingListSql(SalesSlipKind(), f, p), p))
            l << r.text(QStringLiteral("gl_djh"));
        return l;
    };
    EXPECT_EQ(listed({}), numbers);
    EXPECT_EQ(listed({.descending = true}), (QStringList{numbers[1], numbers[0]}));
    EXPECT_EQ(listed({.key = QStringLiteral("自提")}), QStringList{numbers[1]});
    // One character of the member's name is enough to match.
    EXPECT_EQ(listed({.partner = QStringLiteral("张")}).size(), 2);
    // This entry means all members and must switch the filter off instead of being searched for as
    // a name.
    EXPECT_EQ(listed({.partner = QStringLiteral("全部会员")}).size(), 2);
    EXPECT_TRUE(listed({.partner = QStringLiteral("李")}).isEmpty());
    // A slip with ls_dhbz set to 1 drops out of the pending list although its status is still 0.
    db().exec(QStringLiteral("update jxc_lsxsd set ls_dhbz = 1 where gl_djh = ?"), {numbers[0]});
    EXPECT_EQ(listed({}), QStringList{numbers[1]});
    EXPECT_TRUE(listed({.operatorSn = QStringLiteral("200009"), .bound = true}).isEmpty());
}

TEST_F(SalesAuditTest, TheMembersMessageIsComposedButNotSent)
{
    AutoSmsOn = QStringLiteral("True");
    SmsUser = QStringLiteral("shop");
    SmsPassword = QStringLiteral("secret");
    SmsSign = QStringLiteral("文具店");
    SmsSpendTemplate = QStringLiteral("{HYNAME}本次消费{xfje}元，积分{bcjf}，卡内余额{czkje}");
    const QString n = saved(6, 40);
    const AuditResult r = auditSlip(db(), n, settings());
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.sms.due);
    EXPECT_EQ(r.sms.mobile, QStringLiteral("13800000000"));
    // The figures are those after posting: 60 spent, 6 points for it, and 50 - 40 = 10 left on the
    // card. The sign is appended in its own brackets.
    EXPECT_EQ(r.sms.text, QStringLiteral("张三本次消费60元，积分6，卡内余额10【文具店】"));
    // The audit hands the text back to its caller and leaves no row in this table.
    EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_smshy")), 0);
}

// --- the picker's goods lists and the editor's history ---------------------------------------

struct ListCase {
    const char *name;
    // Restrict the list to goods the customer bought, restrict it to goods with a stock row here,
    // and permit goods without stock.
    bool customersGoods, warehouseOnly, negativeAllowed;
    const char *category;
    const char *listed; // goods codes in list order, by their last digit
};
class SalesPickerListTest : public SalesTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void SetUp() override
    {
        // The base set-up must run first, since the updates below change goods it has created.
        SalesTest::SetUp();
        addGoods(QStringLiteral("10000004"), QStringLiteral("卷笔刀"), QStringLiteral("6904"), 3, 0,
                 1); // a row, no stock
        addGoods(QStringLiteral("10000005"), QStringLiteral("停用"), QStringLiteral("6905"), 3, 9, 1);
        // This goods has stock but is disabled, so the digit 5 must not turn up in any of the
        // lists.
        db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '10000005'"));
        // Gives the eraser a higher rank than the pencil, which is why 2 comes before 1 in the
        // expected lists.
        db().exec(QStringLiteral("update jxc_goods set g_xspl = 5 where g_sn = '10000002'"));
        db().exec(QStringLiteral("update jxc_goods set gc_sn = '1001' where g_sn = '10000003'"));
        // The customer bought erasers here and rulers elsewhere; a pending slip does not count.
        sold(QStringLiteral("XS1"), QStringLiteral("10000002"), QStringLiteral("100001"), 1);
        sold(QStringLiteral("XS2"), QStringLiteral("10000003"), QStringLiteral("100002"), 1);
        sold(QStringLiteral("XS3"), QStringLiteral("10000001"), QStringLiteral("100001"), 0);
    }
    // Writes the header directly, without saving or auditing, so the stock stays as it was and the
    // status can be chosen freely.
    void sold(const QString &number, const QString &goods, const QString &warehouse, int status)
    {
        db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), number},
                                                  {QStringLiteral("kh_sn"), QStringLiteral("200001")},
                                                  {QStringLiteral("ck_sn"), warehouse},
                                                  {QStringLiteral("ls_status"), status}});
        key(number, goods, 1, 1);
    }
};

TEST_P(SalesPickerListTest, ListsTheGoodsOfTheVariant)
{
    const auto &c = GetParam();
    PickerList l{QStringLiteral("100001"), QStringLiteral("200001"), c.customersGoods,
                 c.warehouseOnly,          c.negativeAllowed,        QString::fromLatin1(c.category)};
    Params p;
    QString listed;
    // The last digits are joined in the order of the rows, so a single comparison checks both the
    // selection and the sorting.
    for (const auto &r : db().query(pickerGoodsSql(l, p), p))
        listed += r.text(QStringLiteral("g_sn")).right(1);
    EXPECT_EQ(listed, QString::fromLatin1(c.listed));
}

// InStockHere gives "21": goods 3 has no row here, 4 has no stock and 5 is disabled. Permitting
// negative stock adds 3 and 4, and asking for a row here drops 3 again. The customer bought 2 and
// 3, and 3 shows up just when no stock or row in this warehouse is required.
INSTANTIATE_TEST_SUITE_P(Variants, SalesPickerListTest,
                         ::testing::Values(ListCase{"InStockHere", false, false, false, "", "21"},
                                           ListCase{"AllGoods", false, false, true, "", "2134"},
                                           ListCase{"AllWithARowHere", false, true, true, "", "214"},
                                           ListCase{"CustomersGoodsInStockHere", true, false, false, "", "2"},
                                           ListCase{"CustomersGoodsAnywhere", true, false, true, "", "23"},
                                           ListCase{"CustomersGoodsWithARowHere", true, true, true, "", "2"},
                                           ListCase{"OneCategory", false, false, true, "1001", "3"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SalesTest, TheHistoryShowsTheCustomersAuditedSalesUnlessAllAreAsked)
{
    // XS1 is the customer's audited sale, XS2 another customer's, and XS3 the customer's own but
    // still pending.
    for (const auto &[number, customer, status] :
         {std::tuple{"XS1", "200001", 1}, {"XS2", "100001", 1}, {"XS3", "200001", 0}}) {
        db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), QString::fromLatin1(number)},
                                                  {QStringLiteral("kh_sn"), QString::fromLatin1(customer)},
                                                  {QStringLiteral("ls_status"), status}});
        key(QString::fromLatin1(number), QStringLiteral("10000001"), 2, 9);
    }
    auto numbers = [&](bool all) {
        // The number of values must match the placeholders: the customer's code is bound only when
        // the history is limited to that customer.
        Params p{QStringLiteral("10000001")};
        if (!all)
            p << QStringLiteral("200001");
        QStringList l;
        for (const auto &r : db().query(customerHistorySql(all), p))
            l << r.text(QStringLiteral("gl_djh"));
        return l;
    };
    EXPECT_EQ(numbers(false), QStringList{QStringLiteral("XS1")});
    // The later slip comes first. XS3 is missing here too, so asking for all lifts the limit on
    // the customer but not the one on the status.
    EXPECT_EQ(numbers(true), (QStringList{QStringLiteral("XS2"), QStringLiteral("XS1")}));
    db().exec(QStringLiteral("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn) values ('10000001', 8.5, "
                             "'200001', '2026-01-02', '100001')"));
    db().exec(QStringLiteral("insert into jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn) values ('10000001', 7, "
                             "'200001', '2026-01-03', '999999')"));
    const Rows quotes = db().query(quotesSql(), {QStringLiteral("10000001"), QStringLiteral("200001")});
    ASSERT_EQ(quotes.size(), 1); // a quote by staff that no longer exists is left out
    // The quote row holds just the staff code; the name comes from the staff record it is joined
    // with.
    EXPECT_EQ(quotes.first().text(QStringLiteral("u_name")), QStringLiteral("默认员工"));
}

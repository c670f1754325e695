// Purchase receipt data functions on a fresh database: barcode entry, saving with its
// difference, auditing in one transaction, pending documents and their header changes.
#include "PurchaseSupport.h"

#include "common/OperationLog.h"
#include "common/SessionMark.h"

using namespace purchasing;

// --- barcode entry ---------------------------------------------------------------------

TEST_F(PurchaseTest, BarcodeFindsOnlyEnabledGoodsByMainBarcode)
{
    const QString n = newNumber();
    auto r = addByBarcode(db(), QStringLiteral("10000001"), n, today(), {}, settings()); // a goods code, not a barcode
    EXPECT_FALSE(r.added);
    EXPECT_EQ(r.message, QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    // These goods carry a matching barcode but are disabled, so the refusal comes from their state
    // and not from an unknown code.
    addGoods(QStringLiteral("10000009"), QStringLiteral("停用"), QStringLiteral("6909"), 1, true);
    r = addByBarcode(db(), QStringLiteral("6909"), n, today(), {}, settings());
    EXPECT_FALSE(r.added);
    // Counts the whole table: neither refused scan may leave a line behind.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp")), 0);
    EXPECT_FALSE(addByBarcode(db(), QStringLiteral("  "), n, today(), {}, settings()).added);
}

// Three switches, then what three scans of the same barcode must leave: the number of lines, and
// the quantity and received quantity of the first line.
struct ScanCase {
    bool accumulate;
    bool refuseRepeats;
    bool goodsReceipt;
    int lines;
    double firstQty;
    double firstReceived;
};
class BarcodeScanTest : public PurchaseTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(BarcodeScanTest, ThreeScansOfOneCode)
{
    const auto c = GetParam();
    // The switches are global texts, "1" or "0", and must be set before the scans below.
    ScanAccumulate = c.accumulate ? QStringLiteral("1") : QStringLiteral("0");
    GoodsReceiptOn = c.goodsReceipt ? QStringLiteral("1") : QStringLiteral("0");
    BarcodeOptions o;
    o.refuseRepeats = c.refuseRepeats;
    const QString n = newNumber();
    // The results are ignored on purpose: when repeats are refused, the second and third scans are
    // expected to fail, and the stored lines show the outcome.
    for (int i = 0; i < 3; ++i)
        addByBarcode(db(), QStringLiteral("6901"), n, today(), o, settings());
    const auto rows = db().query(QStringLiteral("select * from jxc_jhsp where j_sn = ? order by id"), {n});
    // Stops the test here on a wrong count, since the checks below read the first row and an empty
    // result has none.
    ASSERT_EQ(rows.size(), c.lines);
    EXPECT_DOUBLE_EQ(rows.first().num(QStringLiteral("jh_sl")), c.firstQty);
    // The line amount must follow the accumulated quantity: three scans at 8.00 give 24.00.
    EXPECT_DOUBLE_EQ(rows.first().num(QStringLiteral("jh_zje")), 8 * c.firstQty);
    EXPECT_DOUBLE_EQ(rows.first().num(QStringLiteral("jh_rksl")), c.firstReceived);
}

// Accumulating gives one line of 3, and without it there are three lines of 1. Refusing repeats
// leaves one line of 1 even though accumulating is on. With the goods-receipt function the
// quantity still grows to 3, but the received quantity stays 0.
INSTANTIATE_TEST_SUITE_P(Receipt, BarcodeScanTest,
                         ::testing::Values(ScanCase{true, false, false, 1, 3, 3},
                                           ScanCase{false, false, false, 3, 1, 1},
                                           // The repeat refusal comes before accumulating.
                                           ScanCase{true, true, false, 1, 1, 1}, ScanCase{true, false, true, 1, 3, 0}),
                         [](const auto &info) {
                             // The name is built from the three switches, so a new case needs a
                             // combination not used yet; GoogleTest rejects duplicate names.
                             return caseName({info.param.accumulate ? "Accumulating" : "LinePerScan",
                                              info.param.refuseRepeats ? "RefusingRepeats" : "AllowingRepeats",
                                              info.param.goodsReceipt ? "WithGoodsReceipt" : "WithoutGoodsReceipt"});
                         });

TEST_F(PurchaseTest, BarcodeTakesANewNumberWhenAnotherOperatorHoldsIt)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000002"), 1, 2.5);
    // No condition is needed, as the table holds just the one line keyed above. Giving it to
    // another operator makes the number n taken for the scan that follows.
    db().exec(QStringLiteral("update jxc_jhsp set a_name = 'other'"));
    const auto r = addByBarcode(db(), QStringLiteral("6901"), n, today(), {}, settings());
    ASSERT_TRUE(r.added);
    EXPECT_NE(r.billNo, n);
    // The scanned line must be stored under the number that is handed back, while the other
    // operator's line keeps n. A caller therefore has to go on with r.billNo and not with the
    // number it passed in.
    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhsp where a_name = 'admin'")), r.billNo);
    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhsp where a_name = 'other'")), n);
}

// --- saving ------------------------------------------------------------------------------

TEST_F(PurchaseTest, SaveRefusesAnEmptyOrIncompleteDocument)
{
    const QString n = newNumber();
    auto h = header(n, 0);
    // The header is complete here, so the message can only come from the missing lines. A line is
    // keyed next, because the later checks would otherwise meet this same refusal.
    EXPECT_EQ(checkBeforeSave(db(), h, settings()).message, QStringLiteral("单据中没有业务发生，不能保存！"));
    key(n, QStringLiteral("10000001"), 1, 8);
    // Blanks alone count as no supplier.
    h.supplierText = QStringLiteral("  ");
    EXPECT_EQ(checkBeforeSave(db(), h, settings()).message, QStringLiteral("请选择供货商！"));
    // A fresh header each time, so that exactly one field is missing in each check.
    h = header(n, 0);
    h.handlerSn.clear();
    EXPECT_EQ(checkBeforeSave(db(), h, settings()).message, QStringLiteral("请选择经办人！"));
    h = header(n, 0);
    h.warehouseSn.clear();
    EXPECT_EQ(checkBeforeSave(db(), h, settings()).message, QStringLiteral("请选择仓库！"));
    // Paying 0 on a line of 8.00 is no reason to refuse; the difference is dealt with when saving.
    EXPECT_TRUE(checkBeforeSave(db(), header(n, 0), settings()).ok);
}

TEST_F(PurchaseTest, DifferenceOnTheDiscountGoodsBecomesTheDiscountAtAudit)
{
    // In this mode the gap between payable and paid becomes a line of its own on goods 00000000:
    // 95 - 100 = -5. The goods lines keep their prices.
    DifferenceBalanceMode = QStringLiteral("1");
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 10); // 100.00
    const double before = supplierBalance();
    const auto saved = saveReceipt(db(), header(n, 95), settings());
    ASSERT_EQ(saved.billNo, n);
    const auto head = db().one(QStringLiteral("select * from jxc_jhd where j_sn = ?"), {n});
    ASSERT_TRUE(head);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("j_yfje")), 100);
    EXPECT_DOUBLE_EQ(head->num(QStringLiteral("j_sfje")), 95);
    EXPECT_EQ(head->integer(QStringLiteral("j_status")), 0);
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select jh_zje from jxc_jhsp where j_sn = ? and g_sn = '00000000'"), {n}), -5);
    // The two totals differ by the discount line: amountDue leaves it out and gives 100,
    // linesTotal includes it and gives 95.
    EXPECT_DOUBLE_EQ(amountDue(db(), n, settings()), 100);
    EXPECT_DOUBLE_EQ(linesTotal(db(), n, settings()), 95);
    // The log counts one kind of goods, so the discount line is not counted as one.
    EXPECT_TRUE(logTexts().contains(QStringLiteral("增加未审核进货单") + n + QStringLiteral("，共1种商品")));

    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);
    // Auditing turns the line of -5 into a positive discount of 5 in the header.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yhje from jxc_jhd where j_sn = ?"), {n}), 5);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {n}), 1);
    EXPECT_DOUBLE_EQ(supplierBalance(), before); // settled by what was paid
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 10);
}

TEST_F(PurchaseTest, SpreadModeTakesTheDifferenceOffTheLines)
{
    // In this mode the 5.00 missing from 60 + 40 = 100 comes off the goods lines themselves.
    // Payable and paid both end at 95, and no line on goods 00000000 is written.
    DifferenceBalanceMode = QStringLiteral("0");
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 6); // 60
    key(n, QStringLiteral("10000002"), 10, 4); // 40
    saveReceipt(db(), header(n, 95), settings());
    // Compared with a tolerance, because an amount spread over several lines need not add up
    // exactly in floating point.
    EXPECT_NEAR(linesTotal(db(), n, settings()), 95, 0.001);
    EXPECT_NEAR(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {n}), 95, 0.001);
    EXPECT_NEAR(db().number(QStringLiteral("select j_sfje from jxc_jhd where j_sn = ?"), {n}), 95, 0.001);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where g_sn = '00000000'")), 0);
}

TEST_F(PurchaseTest, RestOnAccountRaisesTheSupplierBalance)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 10);
    // Read before the audit, which is the step that posts to the supplier; only the change is
    // checked, so the opening balance does not matter.
    const double before = supplierBalance();
    // The last argument, 1, puts the unpaid part on account. Of 100 payable 30 is paid, so the
    // audit records no discount and the supplier is owed 70 more.
    saveReceipt(db(), header(n, 30, 1), settings());
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {n}), 100);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_sfje from jxc_jhd where j_sn = ?"), {n}), 30);
    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yhje from jxc_jhd where j_sn = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(supplierBalance(), before + 70);
}

TEST_F(PurchaseTest, SaveTakesTheNextNumberWhenAnotherDocumentWasSavedUnderIt)
{
    const QString n = newNumber();
    // Plays the other operator who saved a document under n after this one had been given the
    // number but before it was saved.
    db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), n},
                                            {QStringLiteral("j_status"), 0},
                                            {QStringLiteral("a_name"), QStringLiteral("other")}});
    key(n, QStringLiteral("10000001"), 1, 8);
    const auto saved = saveReceipt(db(), header(n, 8), settings());
    EXPECT_NE(saved.billNo, n);
    // The keyed lines must move along with the new number, or the saved header would have no
    // lines. The log names the final number too.
    EXPECT_EQ(db().text(QStringLiteral("select j_sn from jxc_jhsp where a_name = 'admin'")), saved.billNo);
    EXPECT_TRUE(logTexts().contains(QStringLiteral("增加未审核进货单") + saved.billNo + QStringLiteral("，共1种商品")));
}

TEST_F(PurchaseTest, GoodsReceiptFunctionLeavesTheLinesToReceive)
{
    GoodsReceiptOn = QStringLiteral("1");
    const QString n = newNumber();
    addByBarcode(db(), QStringLiteral("6901"), n, today(), {}, settings());
    auto h = header(n, 8);
    // The receive option is shown but not ticked, so the goods are still to come: j_crk is False
    // and the received quantity stays 0.
    h.receiveShown = true;
    saveReceipt(db(), h, settings());
    EXPECT_EQ(db().text(QStringLiteral("select j_crk from jxc_jhd where j_sn = ?"), {n}), QStringLiteral("False"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select jh_rksl from jxc_jhsp where j_sn = ?"), {n}), 0);

    const QString m = newNumber();
    addByBarcode(db(), QStringLiteral("6902"), m, today(), {}, settings());
    h = header(m, 2.5);
    // With the option ticked, saving itself fills in the received quantity. The scan had left it
    // at 0, and it ends at 1, the whole quantity of the line.
    h.receiveShown = h.receiveChecked = true;
    saveReceipt(db(), h, settings());
    EXPECT_EQ(db().text(QStringLiteral("select j_crk from jxc_jhd where j_sn = ?"), {m}), QStringLiteral("True"));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select jh_rksl from jxc_jhsp where j_sn = ?"), {m}), 1);
}

TEST_F(PurchaseTest, AuditOnSaveCommitsTheSaveThenAudits)
{
    // With this switch saveReceipt goes on to audit by itself, and the result tells whether that
    // worked. The log entry for an unaudited receipt must then not be written.
    AuditOnSave = QStringLiteral("1");
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 2, 8);
    const auto saved = saveReceipt(db(), header(n, 16), settings());
    EXPECT_TRUE(saved.audited);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {n}), 1);
    for (const auto &t : logTexts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("增加未审核进货单")));
}

// --- audit ---------------------------------------------------------------------------------

namespace {
// A ledger write that fails part-way through a posting (as a full disk would).
void failLedgerWritesOf(Database &db, const QString &goods)
{
    // The goods code is joined into the text in both branches because a trigger definition takes
    // no bound values. The callers pass fixed codes without quotes.
    if (db.engine() == DatabaseEngine::Postgres) {
        // The server keeps the ledger in one table; its run part is a view of it.
        db.execScript(QStringLiteral("create function fail_ledger() returns trigger language plpgsql as $$ begin "
                                     "if new.g_sn = '")
                      + goods
                      + QStringLiteral("' then raise exception 'ledger write failed'; end if; return new; end $$; "
                                       "create trigger fail_ledger before insert on jxc_goodslist for each row "
                                       "execute function fail_ledger()"));
        return;
    }
    // In SQLite raise(abort) undoes only the failing statement and leaves the transaction open.
    // Earlier writes of the same audit therefore disappear only if the audit rolls back its
    // transaction, which is what the tests using this check.
    db.exec(QStringLiteral("create trigger fail_ledger before insert on jxc_goodslist_run when new.g_sn = '") + goods
            + QStringLiteral("' begin select raise(abort, 'ledger write failed'); end"));
}
} // namespace

TEST_F(PurchaseTest, AFailedAuditChangesNothing)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 2, 8);
    key(n, QStringLiteral("10000002"), 1, 5);
    // Only the second goods fails, so the audit has a valid line to post as well. The amounts are
    // 2 x 8 + 1 x 5 = 21, paid in full.
    failLedgerWritesOf(db(), QStringLiteral("10000002"));
    // The audit runs as part of the save, so the test also shows that a failing audit does not
    // take the saved receipt with it.
    AuditOnSave = QStringLiteral("1");
    const auto saved = saveReceipt(db(), header(n, 21), settings());
    EXPECT_FALSE(saved.audited);
    // The save stays; the audit left no trace.
    const auto head = db().one(QStringLiteral("select * from jxc_jhd where j_sn = ?"), {n});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->integer(QStringLiteral("j_status")), 0);
    EXPECT_EQ(head->text(QStringLiteral("j_checker")), QString());
    // Not even the row for 10000001 may remain, although the trigger lets that one through.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 0);
}

TEST_F(PurchaseTest, AuditAllCommitsEachDocumentOnItsOwn)
{
    failLedgerWritesOf(db(), QStringLiteral("10000002"));
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        const QString n = newNumber();
        key(n, QStringLiteral("10000001"), 1, 8);
        // The middle document gets the failing line, so that the one after it shows whether the
        // run continues. Its amount is 8 + 1 = 9.
        if (i == 1)
            key(n, QStringLiteral("10000002"), 1, 1); // this one cannot post
        saveReceipt(db(), header(n, i == 1 ? 9 : 8), settings());
        numbers << n;
    }
    QStringList failures;
    // The return value counts the audited documents, and the failed one is reported through the
    // list.
    EXPECT_EQ(auditAll(db(), numbers, settings(), &failures), 2);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {numbers[0]}), 1);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {numbers[1]}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {numbers[2]}), 1);
    // One piece each from the first and third documents. The middle one also held a piece of these
    // goods, but nothing of it may be posted.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 2);
}

TEST_F(PurchaseTest, AuditingAnAuditedNumberOnlyRemovesPendingCopies)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 1, 8);
    saveReceipt(db(), header(n, 8), settings());
    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);
    // A second, pending header under a number that is already audited. Auditing the number again
    // must remove this copy and leave the audited header, so that one row remains.
    db().insert(QStringLiteral("jxc_jhd"), {{QStringLiteral("j_sn"), n},
                                            {QStringLiteral("j_status"), 0},
                                            {QStringLiteral("a_name"), QStringLiteral("admin")}});
    auditReceipt(db(), n, settings());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where j_sn = ?"), {n}), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 1);        // posted once
    EXPECT_FALSE(auditReceipt(db(), QStringLiteral("CJ00000000000"), settings()).ok); // no lines: nothing
}

// --- pending documents -------------------------------------------------------------------

TEST_F(PurchaseTest, DeletingTheLastPendingLineDeletesTheDocument)
{
    const QString n = newNumber();
    const qint64 a = key(n, QStringLiteral("10000001"), 1, 8);
    const qint64 b = key(n, QStringLiteral("10000002"), 2, 2.5);
    saveReceipt(db(), header(n, 13), settings());
    // The result tells whether the whole document went. Here a line is left, so it is false, and
    // the callback brings the header total down from 13 to 2 x 2.5 = 5.
    EXPECT_FALSE(
        documents::deletePendingLine(db(), PurchaseReceiptKind(), n, a, [&] { retotalPending(db(), n, settings()); }));
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {n}), 5);
    // With the last line gone the header is deleted too and the call returns true. A caller must
    // then stop working with this number.
    EXPECT_TRUE(
        documents::deletePendingLine(db(), PurchaseReceiptKind(), n, b, [&] { retotalPending(db(), n, settings()); }));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd")), 0);
    EXPECT_TRUE(logTexts().contains(QStringLiteral("因删除单据的所有商品而删除采购进货单：") + n));
}

TEST_F(PurchaseTest, RetotalOnAccountWithZeroPaidDefaultKeepsThePaidAmount)
{
    for (const QString &paidDefault : {QStringLiteral("1"), QStringLiteral("0")}) {
        PurchasePaidDefault = paidDefault;
        const QString n = newNumber();
        const qint64 line = key(n, QStringLiteral("10000001"), 1, 8);
        saveReceipt(db(), header(n, 3, 1), settings());
        // Changing the cell affects the line only; the header follows when retotalPending runs.
        // The new total is 2 x 8 = 16.
        editLineCell(db(), line, QStringLiteral("sl"), QStringLiteral("2"), settings());
        retotalPending(db(), n, settings());
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {n}), 16);
        // Under "1" the 3.00 already paid stays and the rest remains on account. Under "0" the
        // paid amount is set to the new total of 16.
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_sfje from jxc_jhd where j_sn = ?"), {n}),
                         paidDefault == QLatin1String("1") ? 3 : 16);
    }
}

TEST_F(PurchaseTest, PendingListMatchesTypedTextAsPlainTextAndNeedsItsHandler)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 1, 8);
    auto h = header(n, 8);
    h.note = QStringLiteral("100%现货");
    saveReceipt(db(), h, settings());
    // Starts with an empty parameter list on each call, so that no value from an earlier filter is
    // bound to the next statement.
    auto listed = [&](const documents::PendingFilter &f) {
        Params p;
        const QString sql = documents::pendingListSql(PurchaseReceiptKind(), f, p);
        return db().query(sql, p).size();
    };
    documents::PendingFilter f;
    EXPECT_EQ(listed(f), 1);
    f.key = QStringLiteral("现货");
    EXPECT_EQ(listed(f), 1);
    // Part of the number is enough: the last five characters are its running number.
    f.key = n.right(5);
    EXPECT_EQ(listed(f), 1);
    // Wildcards typed by the operator match only themselves.
    f.key = QStringLiteral("%");
    EXPECT_EQ(listed(f), 0);
    f.key = QStringLiteral("_");
    EXPECT_EQ(listed(f), 0);
    f.key.clear();
    // This entry, "all suppliers", stands for no restriction and must not be searched for as a
    // name.
    f.partner = QStringLiteral("全部供货商");
    EXPECT_EQ(listed(f), 1);
    // The receipt itself is untouched, but without a user record for its handler the list no
    // longer shows it.
    db().exec(QStringLiteral("delete from jxc_user"));
    EXPECT_EQ(listed(documents::PendingFilter{}), 0);
}

TEST_F(PurchaseTest, ChangingTheDateRenumbersAndMovesTheLines)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 1, 8);
    saveReceipt(db(), header(n, 8), settings());
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    HeaderChange c;
    // The loaded values tell what is stored now, and the others what it is to become. Both are
    // needed, because the lines are still found under the old number.
    c.loadedBillNo = n;
    c.loadedDate = today();
    c.date = yesterday;
    // The number carries the date, so a changed date needs a number from that day.
    c.billNo = documents::numberForDate(db(), PurchaseReceiptKind(), yesterday);
    c.warehouseSn = c.supplierSn = c.handlerSn = QStringLiteral("100001");
    c.paid = 8;
    const QString m = changePendingHeader(db(), c, settings());
    // The number returned is the one in force. Characters 3 to 8 hold the date as yyMMdd.
    EXPECT_EQ(m.mid(2, 6), QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(db().text(QStringLiteral("select j_jhrq from jxc_jhd where j_sn = ?"), {m}), yesterday);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?"), {m}), 1);
    // No line may stay behind under the old number, where it would no longer belong to any header.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?"), {n}), 0);
}

TEST_F(PurchaseTest, LoweringThePaidAmountRewritesTheDiscountLine)
{
    DifferenceBalanceMode = QStringLiteral("1");
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 10);
    // Paid in full, so there is no difference yet and the discount checked below can only come
    // from the header change.
    saveReceipt(db(), header(n, 100), settings());
    HeaderChange c;
    // Number and date are the same as loaded, so this change moves nothing and touches only the
    // amounts.
    c.loadedBillNo = c.billNo = n;
    c.loadedDate = c.date = today();
    c.warehouseSn = c.supplierSn = c.handlerSn = QStringLiteral("100001");
    // 90 paid of 100 payable leaves a difference of -10, which this mode books on goods 00000000.
    c.paid = 90;
    changePendingHeader(db(), c, settings());
    EXPECT_DOUBLE_EQ(
        db().number(QStringLiteral("select jh_zje from jxc_jhsp where j_sn = ? and g_sn = '00000000'"), {n}), -10);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_sfje from jxc_jhd where j_sn = ?"), {n}), 90);
}

// --- picker and editor ---------------------------------------------------------------------

TEST_F(PurchaseTest, PickedRowsBecomeLinesInOrder)
{
    auto s = settings();
    addScratchRow(db(), QStringLiteral("10000002"), 2, s);
    const qint64 second = addScratchRow(db(), QStringLiteral("10000001"), 1, s);
    // The change is made in the scratch row, before copying: 4 x 8 = 32 must then arrive on the
    // receipt line.
    editScratchCell(db(), second, QStringLiteral("sl"), QStringLiteral("4"), s);
    db().exec(QStringLiteral("update jxc_tempspxf set ts_dzl = 0 where g_sn = '10000002'")); // not listed, still copied
    EXPECT_TRUE(
        documents::alreadyPicked(db(), PurchaseReceiptKind(), QStringLiteral("10000001"), QString(), s.operatorName));
    const QString n = newNumber();
    // The count includes the row hidden above, since copying takes all of the operator's scratch
    // rows and not just those listed.
    EXPECT_EQ(copyScratchRows(db(), n, s), 2);
    const auto rows = db().query(QStringLiteral("select * from jxc_jhsp where j_sn = ? order by id"), {n});
    ASSERT_EQ(rows.size(), 2);
    // The lines follow the order of picking, not the goods code: 10000002 was picked first.
    EXPECT_EQ(rows[0].text(QStringLiteral("g_sn")), QStringLiteral("10000002"));
    EXPECT_DOUBLE_EQ(rows[1].num(QStringLiteral("jh_zje")), 32);
    EXPECT_DOUBLE_EQ(rows[1].num(QStringLiteral("jh_rksl")), 4);
    // Copying empties the scratch table; a second copy would otherwise add the same lines again.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf")), 0);
    EXPECT_TRUE(documents::alreadyPicked(db(), PurchaseReceiptKind(), QStringLiteral("10000001"), n,
                                         s.operatorName)); // now on the document
}

TEST_F(PurchaseTest, EditorRecordsTheOperatorOnPendingLinesOnly)
{
    const QString n = newNumber();
    const qint64 line = key(n, QStringLiteral("10000001"), 1, 8);
    // A name other than the current operator's, so that it shows which of the two saves below
    // replaces it.
    db().exec(QStringLiteral("update jxc_jhsp set a_name = 'keyer'"));
    LineValues v;
    // The editor's values have to agree with each other before they are passed on: 2 x 9 = 18.
    v.dj = v.taxdj = 9;
    v.sl = 2;
    v.je = v.zje = 18;
    saveEditorLine(db(), EditorTarget::Line, line, n, QStringLiteral("10000001"), v, QStringLiteral("a,b"), settings());
    EXPECT_EQ(db().text(QStringLiteral("select a_name from jxc_jhsp where id = ?"), {line}), QStringLiteral("keyer"));
    // The amount is written although the operator stays as it was, so the first save did take
    // effect.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select jh_zje from jxc_jhsp where id = ?"), {line}), 18);
    saveEditorLine(db(), EditorTarget::PendingLine, line, n, QStringLiteral("10000001"), v, QString(), settings());
    EXPECT_EQ(db().text(QStringLiteral("select a_name from jxc_jhsp where id = ?"), {line}), QStringLiteral("admin"));
}

// The audit of a receipt is cancelled by its number through the kind's routine; a number
// of no kind is refused.
TEST_F(PurchaseTest, AuditCancelledByNumberThroughItsKind)
{
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 4, 8);
    saveReceipt(db(), header(n, 32), settings());
    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 4);
    // The outcome is left in a global; clearing it first makes sure that "ok" comes from this
    // call.
    CancelAuditResult.clear();
    EXPECT_TRUE(CancelDocumentAudit(db(), n));
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {n}), 0);
    // Cancelling takes the 4 pieces out of stock again and sets the receipt back to pending.
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000001")), 0);
    EXPECT_FALSE(CancelDocumentAudit(db(), QStringLiteral("ZZ2401011001")));
}

// One operator signed in at two places keys a receipt at each at the same time: each place
// keys, saves and posts only its own lines, and a saved receipt's lines are never moved.
TEST_F(PurchaseTest, TwoPlacesOfOneOperatorKeepTheirReceiptsApart)
{
    // Taken before either place posts, because the check at the end looks at what both added
    // together.
    const double balanceBefore = supplierBalance();
    // Both places propose the same next number; each scans ten pencils and picks a ruler.
    const QString proposed = newNumber();
    QString number[2];
    for (int place = 0; place < 2; ++place) {
        // The mark says which place is working, while the operator name is the same throughout. It
        // has to be switched before anything is done for a place, or the rows would belong to the
        // other one.
        StartSessionMark(QStringLiteral("place-") + QString::number(place));
        const auto scanned = addByBarcode(db(), QStringLiteral("6901"), proposed, today(), {}, settings());
        ASSERT_TRUE(scanned.added);
        // The number handed back is kept, not the proposed one: the first place already holds
        // that, so the second must get another.
        number[place] = scanned.billNo;
        editLineCell(db(), scanned.lineId, QStringLiteral("sl"), QStringLiteral("10"), settings());
        addScratchRow(db(), QStringLiteral("10000003"), 1, settings());
    }
    EXPECT_NE(number[0], number[1]);
    for (int place = 0; place < 2; ++place) {
        StartSessionMark(QStringLiteral("place-") + QString::number(place));
        // Each place copies exactly its one ruler. Two here would mean that it also took the row
        // picked at the other place.
        EXPECT_EQ(copyScratchRows(db(), number[place], settings()), 1);
    }

    // The first place saves and audits, then the second.
    const QString lines = QStringLiteral("select count(*) from jxc_jhsp where j_sn = ?");
    double stockAfter[2] = {};
    for (int place = 0; place < 2; ++place) {
        StartSessionMark(QStringLiteral("place-") + QString::number(place));
        const QString saved = saveReceipt(db(), header(number[place], 0, 1), settings()).billNo; // on account
        ASSERT_TRUE(auditReceipt(db(), saved, settings()).ok);
        // Saving may assign another number, so the one it reports replaces the number from the
        // scan for the checks below.
        number[place] = saved;
        // Taken after each audit, so that the first value shows whether the first place posted
        // anything of the second.
        stockAfter[place] = stock(QStringLiteral("10000001"));
    }
    EXPECT_NE(number[0], number[1]);
    for (int place = 0; place < 2; ++place) {
        // The pencil line and the ruler line, with none lost to or gained from the other receipt.
        EXPECT_EQ(count(lines, {number[place]}), 2) << place;
        // 10 x 8.00 + 1 x 4.00 = 84.00 for each receipt.
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select j_yfje from jxc_jhd where j_sn = ?"), {number[place]}), 84)
            << place;
    }
    // If the first audit had posted both places' lines, this would already be 20.
    EXPECT_DOUBLE_EQ(stockAfter[0], 10);
    EXPECT_DOUBLE_EQ(stockAfter[1], 20);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("10000003")), 2);
    EXPECT_DOUBLE_EQ(goodsValue(QStringLiteral("10000001"), "g_kc"), 20);
    // Owed: 10 x 8.00 + 1 x 4.00 at each place.
    EXPECT_DOUBLE_EQ(supplierBalance() - balanceBefore, 168);
    // The mark outlasts the loop, so it is cleared here; otherwise later work in this process
    // would still run as the second place.
    StartSessionMark({});
}

// The ledgers' three views on a fresh database: a table of the edge cases of the views, two
// operators running the detail view at once, the recalculation and the checks before paying
// a purchase document.
#include "AccountsFixture.h"

#include "accounts/AccountLedger.h"
#include "common/Accounts.h"
#include "common/Session.h"
#include "common/SystemParams.h"

using accounts::LedgerFilter;
using accounts::LedgerSide;

namespace {

// Base of both the single tests and the view table. The members up to the fields are public and
// db() is republished because the free arrange functions below fill the database through a
// LedgerTest reference.
class LedgerTest : public AccountsTest {
public:
    using AccountsTest::db;
    void SetUp() override
    {
        // The base SetUp has to run first: it opens the database and brings member 100002. The
        // rows added here give a second member, 100003, and a second handler, 100002, so that
        // accounts and handlers can be told apart. A handler number without a jxc_user row is a
        // case of its own, see unknownHandler.
        AccountsTest::SetUp();
        db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", QStringLiteral("100003")},
                                                 {"hy_bh", QStringLiteral("8002")},
                                                 {"hy_name", QStringLiteral("李四")},
                                                 {"hy_status", 1},
                                                 {"hl_sn", QStringLiteral("100001")}});
        db().insert(QStringLiteral("jxc_user"), {{"u_sn", QStringLiteral("100002")},
                                                 {"u_name", QStringLiteral("李会计")},
                                                 {"u_jy", 0}});
    }

    // An entry of the running account, its balances re-run.
    QString entry(const QString &partner, const QString &date, const QString &kind, double due, double paid,
                  const QString &note = {}, const QString &handler = QStringLiteral("100001"),
                  const QString &type = QStringLiteral("kh"))
    {
        // The number is the kind, the date as yymmdd and a running serial: a first "YS" entry of
        // 2025-02-10 becomes YS25021010001. Only the first ten characters of the date are read, so
        // a date with a time works too. The serial runs on across kinds and partners, which keeps
        // the numbers of one test distinct.
        const QString number = kind + date.mid(2, 2) + date.mid(5, 2) + date.mid(8, 2) + QString::number(10001 + m_next++);
        AccountRow r;
        r.partnerSn = partner;
        r.type = type;
        r.date = date;
        r.billNo = number;
        r.kindCode = kind;
        r.kindText = QStringLiteral("增加") + kind;
        r.due = due;
        r.paid = paid;
        r.note = note;
        r.handlerSn = handler;
        r.operatorName = QStringLiteral("admin");
        AddAccountRow(db(), r);
        // The start date lies before any entry of these tests, so the whole account is re-run and
        // a test may add its entries in any date order. The row itself is built without a balance.
        RecalcBalances(db(), partner, type, QStringLiteral("2000-01-01"));
        return number;
    }
    // A sold (flag "xs") or bought ("cj") goods line of the stock ledger.
    void goodsLine(const QString &flag, const QString &partner, const QString &date, double amount)
    {
        // The document number and the goods are fixed; a case varies only the flag, the partner,
        // the date and the amount.
        db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", flag},
                                                      {"gl_djh", QStringLiteral("XS25031510001")},
                                                      {"gl_kdrq", date},
                                                      {"g_sn", QStringLiteral("10010001")},
                                                      {"g_name", QStringLiteral("红茶")},
                                                      {"gl_sl", 2.0},
                                                      {"gl_zje", amount},
                                                      {"u_name", QStringLiteral("默认员工")},
                                                      {"ghs_sn", partner}});
    }

    // The common period of the tests; a case changes single fields of the copy it gets.
    LedgerFilter march() const
    {
        LedgerFilter f;
        f.from = QStringLiteral("2025-03-01");
        f.toDay = QStringLiteral("2025-03-31");
        // The end carries a time because entries may carry one: as text, "2025-03-31 23:59:30"
        // sorts after the bare day but before this bound. lateOnTheLastDay relies on it.
        f.to = f.toDay + QStringLiteral(" 23:59:59");
        f.operatorName = QStringLiteral("admin");
        return f;
    }

    // The view's rows as "account|kind|amount".
    QStringList documents(const LedgerSide &side, const LedgerFilter &f)
    {
        Params p;
        // The builder fills p with the values its SQL binds, so it has to run before the query,
        // and the two must be used together. The same holds for the summary.
        const QString sql = accounts::ledgerDocumentsSql(side, f, p);
        QStringList out;
        for (const Row &r : db().query(sql, p))
            out << r.text("k_ghskh") + '|' + r.text("k_djtxt") + '|' + r.text("k_ljje");
        return out;
    }
    // Rows read "account|opening|due|paid|closing", with closing = opening + due - paid: 100
    // before March and 50 due in March give "100002|100|50|0|150".
    QStringList summary(const LedgerSide &side, const LedgerFilter &f)
    {
        Params p;
        const QString sql = accounts::ledgerSummarySql(side, f, p);
        QStringList out;
        for (const Row &r : db().query(sql, p))
            out << r.text("k_ghskh") + '|' + r.text("qcje") + '|' + r.text("yfje") + '|' + r.text("sfje") + '|'
                       + r.text("wfje");
        return out;
    }
    QStringList details(const LedgerSide &side, const LedgerFilter &f)
    {
        Params p;
        // Unlike the other two builders this one takes the database, because it also prepares
        // scratch rows there under the filter's operator name. The returned SQL therefore belongs
        // to this filter and has to be run after the call.
        const QString sql = accounts::prepareLedgerDetails(db(), side, f, p);
        // Amounts are signed by their effect on the debt, so a receipt of 30 reads -30, and the
        // opening and closing balances come as rows of their own.
        QStringList out;
        for (const Row &r : db().query(sql, p))
            out << r.text("k_ghskh") + '|' + r.text("djlx") + '|' + r.text("gl_zje");
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so the serial starts over at 10001
    // every time.
    int m_next = 0;
};

enum class View { Documents, Summary, Details };

// One row of the view table. arrange writes the entries, filter edits the March filter, and want
// holds the expected rows in their order. payable stands last with a default, so the receivable
// cases can leave it out of their positional initializers.
struct ViewCase {
    const char *name;
    std::function<void(LedgerTest &)> arrange;
    std::function<void(LedgerFilter &)> filter;
    View view;
    QStringList want;
    bool payable = false;
};

// GoogleTest finds this overload by argument lookup and prints the case name in a failure instead
// of the bytes of the struct.
void PrintTo(const ViewCase &c, std::ostream *os) { *os << c.name; }

// WithParamInterface is mixed in rather than TestWithParam, since LedgerTest already descends from
// the test base class and a second copy of it would be ambiguous.
class LedgerViewTest : public LedgerTest, public ::testing::WithParamInterface<ViewCase> {};

void beforeOnly(LedgerTest &t) { t.entry("100002", "2025-02-10", "YS", 100, 0); }
// Handler 100001 books 100 before the period and handler 100002 books 50 inside it. Filtered to
// 100002, the document view still shows 150, because the stored balance belongs to the account and
// not to the handler, while the summary adds up only that handler's entries and gives 0 + 50 = 50.
void twoHandlers(LedgerTest &t)
{
    t.entry("100002", "2025-02-10", "YS", 100, 0);
    t.entry("100002", "2025-03-05", "YS", 50, 0, {}, QStringLiteral("100002"));
}
// The account runs 100, 70, 90. Only the note of the middle entry holds the keyword, so the
// keyword case loses the entry of 20 and the closing row of 90 but keeps the opening row of 100.
void keywordCase(LedgerTest &t)
{
    t.entry("100002", "2025-02-10", "YS", 100, 0, QStringLiteral("旧账"));
    t.entry("100002", "2025-03-05", "SK", 0, 30, QStringLiteral("现金收"));
    t.entry("100002", "2025-03-20", "YS", 20, 0, QStringLiteral("其他"));
}
// The March sale is written twice, as an account entry and as a goods line. The detail view shows
// it once, as the goods line, and the closing of 40 + 60 = 100 counts it once as well.
void salesOnly(LedgerTest &t)
{
    t.entry("100003", "2025-02-10", "XS", 40, 0);
    t.entry("100003", "2025-03-15", "XS", 60, 0);
    t.goodsLine(QStringLiteral("xs"), QStringLiteral("100003"), QStringLiteral("2025-03-15 10:20:00"), 60);
}
// No jxc_user row has this number. The document view drops the entry, yet the summary still counts
// its 70, so the two views differ on purpose in the expected rows.
void unknownHandler(LedgerTest &t) { t.entry("100002", "2025-03-05", "YS", 70, 0, {}, QStringLiteral("999999")); }
// Member 100002 ends at 50 - 50 = 0 and member 100003 at 10. With hideZero the entry of 2025-03-05
// disappears too, although its own balance was 50: the account's closing balance decides, not that
// of the single row.
void settledToZero(LedgerTest &t)
{
    t.entry("100002", "2025-03-05", "YS", 50, 0);
    t.entry("100002", "2025-03-06", "SK", 0, 50);
    t.entry("100003", "2025-03-07", "YS", 10, 0);
}
// Both suppliers get an entry of the same day and kind, so that ghs_forbid is what separates the
// one listed from the one left out.
void disabledSupplier(LedgerTest &t)
{
    t.entry("100002", "2025-03-05", "YF", 80, 0, {}, QStringLiteral("100001"), QStringLiteral("ghs"));
    t.db().insert(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", QStringLiteral("100003")},
                                               {"ghs_name", QStringLiteral("停用供货")},
                                               {"ghs_forbid", 1}});
    t.entry("100003", "2025-03-05", "YF", 90, 0, {}, QStringLiteral("100001"), QStringLiteral("ghs"));
}

// The scope switch is a global, not a row of the database. All warehouses are handed to 100009, so
// supplier 100003, tied to warehouse 100001, drops out of the view; supplier 100002 carries '-1'
// instead of a warehouse number and stays listed.
void ownWarehousesOnly(LedgerTest &t)
{
    OwnScopeOn = QStringLiteral("1");
    t.db().exec(QStringLiteral("update jxc_ghsxx set ck_sn = '-1' where ghs_sn = '100002'"));
    t.db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100009'"));
    t.db().insert(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", QStringLiteral("100003")},
                                               {"ghs_name", QStringLiteral("别店供货")},
                                               {"ghs_forbid", 0},
                                               {"ck_sn", QStringLiteral("100001")}});
    t.entry("100002", "2025-03-05", "YF", 80, 0, {}, QStringLiteral("100001"), QStringLiteral("ghs"));
    t.entry("100003", "2025-03-05", "YF", 90, 0, {}, QStringLiteral("100001"), QStringLiteral("ghs"));
}
void lateOnTheLastDay(LedgerTest &t) { t.entry("100002", "2025-03-31 23:59:30", "YS", 15, 0); }

const auto none = [](LedgerFilter &) {};

TEST_P(LedgerViewTest, ListsTheRowsOfTheCase)
{
    const ViewCase &c = GetParam();
    c.arrange(*this);
    LedgerFilter f = march();
    c.filter(f);
    const LedgerSide &side = c.payable ? accounts::PayableSide() : accounts::ReceivableSide();
    const QStringList got = c.view == View::Documents ? documents(side, f)
                            : c.view == View::Summary ? summary(side, f)
                                                      : details(side, f);
    EXPECT_EQ(got, c.want);
}

// The last lambda turns the case names into test names, so they have to be unique and made of
// letters, digits and underscores. A trailing true selects the payable side, whose accounts are
// suppliers. An empty list means that the view must give no row at all.
INSTANTIATE_TEST_SUITE_P(
    Edges, LedgerViewTest,
    ::testing::Values(
        ViewCase{"OnlyEarlierEntriesGiveOneOpeningRow", beforeOnly, none, View::Documents, {"100002|期初应收|100"}},
        ViewCase{"OnlyEarlierEntriesLeaveTheSummaryEmpty", beforeOnly, none, View::Summary, {}},
        ViewCase{"OnlyEarlierEntriesAreSummedWithAllPartners", beforeOnly,
                 [](LedgerFilter &f) { f.allPartners = true; }, View::Summary, {"100002|100|0|0|100"}},
        ViewCase{"HandlerFilterDropsOpeningRows", twoHandlers, [](LedgerFilter &f) { f.handlerSn = "100002"; },
                 View::Documents, {"100002|增加YS|150"}},
        ViewCase{"HandlerFilterLimitsTheSummaryOpening", twoHandlers, [](LedgerFilter &f) { f.handlerSn = "100002"; },
                 View::Summary, {"100002|0|50|0|50"}},
        ViewCase{"EveryHandlerCountsTheOpening", twoHandlers, none, View::Summary, {"100002|100|50|0|150"}},
        ViewCase{"KeywordDropsTheClosingRowButKeepsTheEarlierOne", keywordCase,
                 [](LedgerFilter &f) { f.key = QStringLiteral("现金"); }, View::Details,
                 {"100002|上期应收|100", "100002|收款|-30"}},
        ViewCase{"DetailWithoutKeyword", keywordCase, none, View::Details,
                 {"100002|上期应收|100", "100002|收款|-30", "100002|应收款|20", "100002|期末应收|90"}},
        ViewCase{"MemberWithSalesOnlyIsListed", salesOnly, none, View::Details,
                 {"100003|上期应收|40", "100003|商品销售|60", "100003|期末应收|100"}},
        ViewCase{"EntryOfUnknownHandlerIsNotListed", unknownHandler, none, View::Documents, {}},
        ViewCase{"EntryOfUnknownHandlerCountsInTheSummary", unknownHandler, none, View::Summary, {"100002|0|70|0|70"}},
        ViewCase{"ZeroClosingHiddenInTheDocuments", settledToZero, [](LedgerFilter &f) { f.hideZero = true; },
                 View::Documents, {"100003|增加YS|10"}},
        ViewCase{"ZeroClosingHiddenInTheSummary", settledToZero, [](LedgerFilter &f) { f.hideZero = true; },
                 View::Summary, {"100003|0|10|0|10"}},
        ViewCase{"SupplierOfAnotherOperatorsWarehouseIsLeftOut", ownWarehousesOnly, none, View::Summary,
                 {"100002|0|80|0|80"}, true},
        ViewCase{"EntryLateOnTheLastDayIsInThePeriod", lateOnTheLastDay, none, View::Summary, {"100002|0|15|0|15"}},
        ViewCase{"DisabledSupplierIsLeftOut", disabledSupplier, none, View::Documents, {"100002|增加YF|80"}, true}),
    [](const ::testing::TestParamInfo<ViewCase> &info) { return std::string(info.param.name); });

TEST_F(LedgerTest, TwoOperatorsRunTheDetailViewEachOnTheirOwnAccounts)
{
    entry("100002", "2025-03-05", "YS", 100, 0);
    entry("100003", "2025-03-06", "YS", 30, 0);
    LedgerFilter mine = march();
    mine.byPartner = true;
    mine.partnerSn = QStringLiteral("100002");
    LedgerFilter theirs = mine;
    theirs.partnerSn = QStringLiteral("100003");
    theirs.operatorName = QStringLiteral("clerk");
    Params pm, pt;
    // Both views are prepared before either is read. If the scratch rows were shared between
    // operators, the second call would replace or mix the rows that the first SQL is about to
    // read.
    const QString sqlMine = accounts::prepareLedgerDetails(db(), accounts::ReceivableSide(), mine, pm);
    const QString sqlTheirs = accounts::prepareLedgerDetails(db(), accounts::ReceivableSide(), theirs, pt);
    QStringList a, b;
    for (const Row &r : db().query(sqlMine, pm))
        a << r.text("k_ghskh") + '|' + r.text("djlx");
    for (const Row &r : db().query(sqlTheirs, pt))
        b << r.text("k_ghskh") + '|' + r.text("djlx");
    // There is no opening row, because neither account has an entry before March.
    EXPECT_EQ(a, QStringList({"100002|应收款", "100002|期末应收"}));
    EXPECT_EQ(b, QStringList({"100003|应收款", "100003|期末应收"}));
    // Another window's scratch rows of the operator stay.
    db().insert(QStringLiteral("jxc_tempspxf"), {{"g_sn", QStringLiteral("10010001")}, {"a_name", QStringLiteral("admin")}});
    // Run only for its effect on the scratch table: preparing the view again for admin must leave
    // the row with a goods number, added just above, in place.
    details(accounts::ReceivableSide(), mine);
    EXPECT_EQ(num("select count(*) from jxc_tempspxf where a_name = 'admin' and g_sn = '10010001'"), 1);
}

TEST_F(LedgerTest, RecalculationRepairsBrokenBalancesOfEveryAccount)
{
    entry("100002", "2025-02-10", "YS", 100, 0);
    const QString sk = entry("100002", "2025-03-05", "SK", 0, 30);
    entry("100003", "2025-03-06", "YS", 30, 0);
    // Only the stored balances are damaged, while the amounts they derive from stay intact. The
    // right values are 100 - 30 = 70 for this entry and 30 for member 100003.
    db().exec(QStringLiteral("update jxc_ysyfk set k_ljje = 999 where gl_djh = ?"), {sk});
    db().exec(QStringLiteral("update jxc_ysyfk set k_ljje = -1 where k_ghskh = '100003'"));

    // Only the account named: nothing when no account was picked for the typed name.
    EXPECT_EQ(accounts::recalcLedgerAccounts(db(), accounts::ReceivableSide(), true, {}, "2025-01-01"), 0);
    // The wrong 999 is still there, so the call returning 0 has not fallen back to all accounts.
    EXPECT_EQ(num("select k_ljje from jxc_ysyfk where gl_djh = ?", {sk}), 999);

    int calls = 0;
    // The start date lies after the February entry. The result of 70 therefore shows that the
    // recalculation carries the 100 from before the start date into the first balance it writes.
    const int n = accounts::recalcLedgerAccounts(db(), accounts::ReceivableSide(), false, {}, "2025-03-01",
                                                 [&](int done, int total) {
                                                     ++calls;
                                                     EXPECT_LE(done, total);
                                                 });
    EXPECT_EQ(n, 3); // every member, the walk-in one included
    // The callback comes once for each account, with the count so far and the total.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(num("select k_ljje from jxc_ysyfk where gl_djh = ?", {sk}), 70);
    EXPECT_EQ(num("select k_ljje from jxc_ysyfk where k_ghskh = '100003'"), 30);
}

TEST_F(LedgerTest, SupplierRecalculationStoresTheFinalBalance)
{
    entry("100002", "2025-03-05", "YF", 80, 0, {}, QStringLiteral("100001"), QStringLiteral("ghs"));
    // k_yfje keeps its 80, from which the balance can be rebuilt; the fixture created the supplier
    // with a ghs_lwje of 0.
    db().exec(QStringLiteral("update jxc_ysyfk set k_ljje = 0"));
    accounts::recalcLedgerAccounts(db(), accounts::PayableSide(), true, QStringLiteral("100002"), "2025-01-01");
    EXPECT_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn = '100002'"), 80);
}

// A case gives the amounts twice, as the purchase document has them and as the account entry has
// them, because either can show that nothing is owed. An empty want means that the payment is
// allowed.
struct PayCase {
    const char *name;
    QString billNo;
    double headerDue, headerPaid, headerLater; // of the receipt or return
    double entryPaid, entryDue;
    QString want;
};

void PrintTo(const PayCase &c, std::ostream *os) { *os << c.name; }

class PaymentRefusalTest : public AccountsTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PaymentRefusalTest, RefusesWhatIsNotOwed)
{
    const PayCase &c = GetParam();
    // The first two letters choose the table: CJ is stored as a receipt in jxc_jhd, CT as a return
    // in jxc_thd. Another prefix writes no row, as the call is refused for its kind.
    if (c.billNo.startsWith(QLatin1String("CJ")))
        db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", c.billNo},
                                                {"j_yfje", c.headerDue},
                                                {"j_sfje", c.headerPaid},
                                                {"j_yhje", 0.0},
                                                {"j_hkje", c.headerLater}});
    else if (c.billNo.startsWith(QLatin1String("CT")))
        db().insert(QStringLiteral("jxc_thd"), {{"gl_djh", c.billNo},
                                                {"th_yfje", c.headerDue},
                                                {"th_sfje", c.headerPaid},
                                                {"th_hkje", c.headerLater}});
    EXPECT_EQ(accounts::billPaymentRefusal(db(), c.billNo, c.entryPaid, c.entryDue), c.want);
}

const QString noDebt = QStringLiteral("该单据不欠款，不需要付款！");
// What is open is due - paid - paid later. 100 - 20 - 0 leaves 80 and is accepted, 100 - 20 - 80
// leaves 0 and is refused. Returns are stored negated, so -100 + 20 = -80 is also open: the test
// is for a difference from zero, not for a positive rest. An entry with 100 paid of 100 is refused
// even though its header still shows 80.
INSTANTIATE_TEST_SUITE_P(
    Documents, PaymentRefusalTest,
    ::testing::Values(PayCase{"OwedReceipt", "CJ25030510001", 100, 20, 0, 20, 100, {}},
                      PayCase{"ReceiptPaidOnTheEntry", "CJ25030510001", 100, 20, 0, 100, 100, noDebt},
                      PayCase{"ReceiptPaidLater", "CJ25030510001", 100, 20, 80, 20, 100, noDebt},
                      PayCase{"ReceiptNotFound", "CJ25030510009", 0, 0, 0, 20, 100, noDebt},
                      PayCase{"OwedReturn", "CT25030510001", -100, -20, 0, -20, -100, {}},
                      PayCase{"ReturnWhosePaidEqualsItsDue", "CT25030510001", -100, -20, 0, -100, -100, noDebt},
                      PayCase{"ReturnRefundedLater", "CT25030510001", -100, -20, -80, -20, -100, noDebt},
                      PayCase{"Registration", "YF25030510001", 0, 0, 0, 0, 100,
                              QStringLiteral("只能对采购单或采购退货单进行付款！")}),
    [](const ::testing::TestParamInfo<PayCase> &info) { return std::string(info.param.name); });

} // namespace

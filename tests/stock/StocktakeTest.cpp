// The stocktake's own rules without the window: the refusals of a save, the difference
// amount along its rounding paths, and the loss and overflow audits and cancels.
#include "StockFixture.h"

#include "common/CancelAudit.h"
#include "common/DocumentKind.h"
#include "common/OpeningStock.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "stock/LossOverflow.h"
#include "stock/Stocktake.h"

namespace {

// Every case below works on this one goods. SetUp opens stock for it in warehouse A, while B
// serves as the other warehouse, whose movements must not count against a stocktake of A.
const QString Pencil = QStringLiteral("10000001");
const QString A = QStringLiteral("100001");
const QString B = QStringLiteral("100002");

// The base of the rule tests and of both parameterised suites that need a database. What the case
// tables call has to be public, since their lambdas get the fixture by reference and are not
// members of it.
class StocktakeRules : public StockTest {
public:
    using StockTest::db; // the cases of a table arrange the database
protected:
    // The base set-up comes first because the goods and the opening stock are written through
    // db(). The opening entry leaves 10 pencils at cost 2 in A, and the expectations further down
    // count from these two numbers.
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pencil, QStringLiteral("铅笔"), 2, 5);
        OpeningEntry e;
        e.goodsSn = Pencil;
        e.warehouseSn = A;
        e.warehouseName = QStringLiteral("主仓库");
        e.qty = 10;
        e.price = 2;
        WriteOpeningStock(db(), e);
    }
    // A line of the operator under the number, counted as given against a book of 10.
    void line(const QString &number, double counted)
    {
        // The amount is the difference at cost 2, so a count of 7 stores (7 - 10) * 2 = -6. The
        // row carries the current operator's name, and the save check finds nothing to save once
        // that name is another one.
        db().insert(QStringLiteral("jxc_kcpdsp"), {{"gl_djh", number},
                                                   {"g_sn", Pencil},
                                                   {"pd_sl", counted},
                                                   {"kc_sl", 10},
                                                   {"kc_zsl", 10},
                                                   {"pd_dj", 2},
                                                   {"pd_zje", (counted - 10) * 2},
                                                   {"a_name", CurAdminName},
                                                   {"a_mark", SessionMark()}});
    }

public:
    // Inserts one ledger row directly and leaves the stock tables alone, so a test can add a later
    // movement without shifting the quantities it expects.
    void movement(const QString &number, const QString &date, const QString &warehouse = A)
    {
        db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", QStringLiteral("xs")},
                                                      {"gl_djh", number},
                                                      {"gl_kdrq", date},
                                                      {"g_sn", Pencil},
                                                      {"ck_sn", warehouse},
                                                      {"gl_sl", 1}});
    }

protected:
    // The number is fixed to PD0001, so the lines of a test have to be written under the same
    // number; the date is the part a test chooses.
    stock::StocktakeHeader header(const QString &date) const
    {
        stock::StocktakeHeader h;
        h.billNo = QStringLiteral("PD0001");
        h.warehouseSn = A;
        h.date = date;
        h.handlerSn = QStringLiteral("100001");
        return h;
    }
};

// ---- the refusals of a save
struct SaveCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    // Runs after the count line is in the database, so a case can change that line as well as add
    // other rows. The last case does this by giving the line to another operator.
    std::function<void(StocktakeRules &)> arrange;
    const char *refusal; // "" passes
};

// WithParamInterface is mixed in, rather than deriving from TestWithParam, because the suite also
// needs the goods and the stock that StocktakeRules sets up.
class StocktakeSave : public StocktakeRules, public ::testing::WithParamInterface<SaveCase> {};

// Each case starts from one valid line counted at 7, so a refusal can come only from what arrange
// did. The check returns its message as a string, and an empty one means the save may go on.
TEST_P(StocktakeSave, RefusesOnlyWhatComesAfterItsDay)
{
    line(QStringLiteral("PD0001"), 7);
    GetParam().arrange(*this);
    EXPECT_EQ(stock::checkStocktakeSave(db(), header(QStringLiteral("2026-03-10")), CurAdminName),
              QString::fromUtf8(GetParam().refusal));
}

// The header is dated 2026-03-10 and the day is the limit. A movement stored as "2026-03-10
// 18:30:00" sorts after "2026-03-10" as plain text and still has to pass, so the time of day must
// not count. A movement on the 11th refuses in A but passes in B.
INSTANTIATE_TEST_SUITE_P(
    Cases, StocktakeSave,
    ::testing::Values(
        SaveCase{"LaterPendingStocktake",
                 [](StocktakeRules &t) {
                     // The other stocktake has its own number and is still pending, which is
                     // enough to refuse: it does not have to be audited to block an earlier day.
                     t.db().insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", QStringLiteral("PD0009")},
                                                                {"ck_sn", A},
                                                                {"pd_rq", QStringLiteral("2026-03-11")},
                                                                {"pd_status", 0}});
                 },
                 "在【2026-03-10】日期之后已有盘点单，不能再次盘点！"},
        SaveCase{"StocktakeOfTheSameDay",
                 [](StocktakeRules &t) {
                     // Dated on the very day of the header, so it passes. The comparison is
                     // strictly later, and a second stocktake on one day is allowed.
                     t.db().insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", QStringLiteral("PD0009")},
                                                                {"ck_sn", A},
                                                                {"pd_rq", QStringLiteral("2026-03-10")},
                                                                {"pd_status", 1}});
                 },
                 ""},
        SaveCase{"MovementTheNextDay",
                 [](StocktakeRules &t) { t.movement(QStringLiteral("XS0001"), QStringLiteral("2026-03-11")); },
                 "在【2026-03-10】日期之后盘点的商品已发生业务，不能盘点！"},
        SaveCase{"MovementLaterTheSameDay",
                 [](StocktakeRules &t) { t.movement(QStringLiteral("XS0001"), QStringLiteral("2026-03-10 18:30:00")); },
                 ""},
        SaveCase{"MovementInAnotherWarehouse",
                 [](StocktakeRules &t) { t.movement(QStringLiteral("XS0001"), QStringLiteral("2026-03-11"), B); }, ""},
        SaveCase{"NoLinesOfTheOperator",
                 [](StocktakeRules &t) { t.db().exec(QStringLiteral("update jxc_kcpdsp set a_name = 'other'")); },
                 "单据中没有业务发生，不能保存！"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the difference amount: book 10, count 7.5, cost 2.35 (an exact half of a cent)
struct AmountCase {
    const char *name;
    stock::CountPath path;
    // While this is off, totalDecimals has no effect: the Changed case with 2 decimals still
    // expects -5.875, which has three.
    bool totalDecimalsOn;
    int totalDecimals;
    double want;
};

// A plain parameterised test without the stock fixture, because the calculation gets its
// quantities, cost, path and settings as arguments and needs no database.
class StocktakeAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(StocktakeAmount, RoundsByItsPath)
{
    // The settings are built by hand so that no stored parameter can shift the result. Amount
    // decimals stay at 2 in every case; the path and the total decimals are what vary.
    stock::TransferSettings s;
    s.amountDecimals = 2;
    s.totalDecimalsOn = GetParam().totalDecimalsOn;
    s.totalDecimals = GetParam().totalDecimals;
    // The raw difference is (7.5 - 10) * 2.35 = -5.875. The comparison allows a few units in the
    // last place, far less than the 0.005 between -5.875 and -5.87, so a missing rounding fails.
    EXPECT_DOUBLE_EQ(stock::stocktakeDifference(7.5, 10, 2.35, GetParam().path, s), GetParam().want);
}

// On the NewRow path -5.875 becomes -5.874999999 and rounds to -5.87, where rounding the half away
// from zero would give -5.88. At one decimal the value is no longer a half, and both paths give
// -5.9.
INSTANTIATE_TEST_SUITE_P(Cases, StocktakeAmount,
                         ::testing::Values(
                             // The added 0.000000001 moves an exact negative half toward zero.
                             AmountCase{"EditorRoundsToAmountDecimals", stock::CountPath::NewRow, false, 2, -5.87},
                             AmountCase{"BasketModifyKeepsItWhole", stock::CountPath::Changed, false, 2, -5.875},
                             AmountCase{"TotalDecimalsRoundEveryPath", stock::CountPath::Changed, true, 1, -5.9},
                             AmountCase{"TotalDecimalsOnANewRow", stock::CountPath::NewRow, true, 1, -5.9}),
                         [](const auto &info) { return std::string(info.param.name); });

// The line editor's two writes reach the stored line and picked row as the table says.
TEST_F(StocktakeRules, EditorWritesTheCountValuedAtTheWarehouseCost)
{
    // Starts from the current settings but fixes the two that decide the rounding, so the expected
    // amounts do not depend on what the parameters hold.
    auto s = stock::currentTransferSettings();
    s.totalDecimalsOn = false;
    s.amountDecimals = 2;
    // The opening cost of 2 would give a difference of exactly -5 and show nothing about rounding;
    // 2.35 gives the half of a cent that tells the two writes apart.
    db().exec(QStringLiteral("update jxc_kcsp set kc_cbj = 2.35"));
    // A new basket row is written on the rounding path, so -5.875 is stored as -5.87. Its ts_dj
    // holds the book quantity of 10, not a price.
    stock::writeCount(db(), LineDestination::NewScratch, 0, QString(), Pencil, A, 7.5, s);
    const auto row = db().one(QStringLiteral("select * from jxc_tempspxf order by id desc limit 1"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_dj")), 10);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("ts_zje")), -5.87);
    // Given the id of the existing row, the second write changes that row in place, and the same
    // count now keeps its full -5.875. The next select can do without a condition because the
    // basket still holds one row.
    stock::writeCount(db(), LineDestination::Scratch, row->integer(QStringLiteral("id")), QString(), Pencil, A, 7.5, s);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ts_zje from jxc_tempspxf")), -5.875);
    // Returns how many lines it wrote. The amount is carried over as the basket holds it, so the
    // third decimal survives into the stocktake line, beside the book total of 10 and the cost of
    // 2.35.
    EXPECT_EQ(stock::copyStocktakeRows(db(), QStringLiteral("PD0001"), CurAdminName), 1);
    const auto l = db().one(QStringLiteral("select * from jxc_kcpdsp where gl_djh = 'PD0001'"));
    ASSERT_TRUE(l);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("pd_zje")), -5.875);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("kc_zsl")), 10);
    EXPECT_DOUBLE_EQ(l->num(QStringLiteral("pd_dj")), 2.35);
    // The same goods picked again is not written twice into one stocktake.
    stock::addStocktakeRow(db(), Pencil, A, CurAdminName);
    EXPECT_EQ(stock::copyStocktakeRows(db(), QStringLiteral("PD0001"), CurAdminName), 0);
}

// The audit of a pending stocktake: refused by a later movement of its goods, refused when
// its goods has gone, and a stock row that has gone is made again at the line's cost and
// moved by the difference, as the ledger row books it.
TEST_F(StocktakeRules, AuditRefusesLaterMovementsAndMissingGoodsAndRemakesAStockRow)
{
    // Counted 7 against 10, so the difference to be booked is -3. The header is inserted without a
    // handler, which matters for the last expectation.
    line(QStringLiteral("PD0001"), 7);
    db().insert(QStringLiteral("jxc_kcpd"), {{"gl_djh", QStringLiteral("PD0001")},
                                             {"ck_sn", A},
                                             {"pd_rq", QStringLiteral("2026-03-10")},
                                             {"pd_status", 0}});
    movement(QStringLiteral("XS0001"), QStringLiteral("2026-03-11"));
    // The first of three audits of the same document. A refusal leaves the header and its line in
    // place, which is what lets the later steps audit PD0001 again.
    auto r = stock::auditStocktake(db(), QStringLiteral("PD0001"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("在【2026-03-10】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【XS0001】，"
                                        "\r\n\r\n不能盘点，该盘点单 PD0001 已作废！"));
    // Takes the first obstacle away, so the next refusal can only come from the missing goods.
    db().exec(QStringLiteral("delete from jxc_goodslist where gl_djh = 'XS0001'"));

    // Renaming the code makes the goods impossible to find while its row stays, so the next step
    // can bring it back by renaming it again.
    db().exec(QStringLiteral("update jxc_goods set g_sn = 'gone' where g_sn = ?"), {Pencil});
    r = stock::auditStocktake(db(), QStringLiteral("PD0001"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    // The refusal must leave nothing half done: the document is still pending and no ledger row
    // has been written under its number.
    EXPECT_EQ(db().number(QStringLiteral("select pd_status from jxc_kcpd")), 0);
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_goodslist where gl_djh = 'PD0001'")));

    db().exec(QStringLiteral("update jxc_goods set g_sn = ? where g_sn = 'gone'"), {Pencil});
    // With no stock row left the audit starts from 0 and applies the difference, giving 0 + (7 -
    // 10) = -3. Writing the counted 7 instead would fail here. The cost of 2 can only come from
    // the line.
    db().exec(QStringLiteral("delete from jxc_kcsp"));
    r = stock::auditStocktake(db(), QStringLiteral("PD0001"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), -3);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A, "kc_zsl"), -3);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A, "kc_cbj"), 2);
    EXPECT_EQ(db().text(QStringLiteral("select coalesce(u_name, '') from jxc_goodslist where gl_djh = 'PD0001'")),
              QString()); // the header names no handler: posted with an empty name
}

// ---- loss and overflow
class LossOverflowRules : public StocktakeRules {
protected:
    // Keys a document as an operator does and returns the result of the save, which the tests use
    // as its number. The number is the kind's prefix plus the suffix, so two documents of one kind
    // in a test need different suffixes.
    QString keyed(const DocumentKind &k, double qty, const QString &suffix = QStringLiteral("0001"))
    {
        const QString number = k.prefix + suffix;
        stock::addLossRow(db(), Pencil, qty, QStringLiteral("破损"), CurAdminName);
        auto s = stock::currentTransferSettings();
        // The picked row has to become a line under the number before the header is saved under
        // that same number.
        stock::copyLossRows(db(), k, number, A, s);
        stock::LossHeader h;
        h.billNo = number;
        h.warehouseSn = A;
        h.date = today();
        h.handlerSn = QStringLiteral("100001");
        // Leaves the document pending whatever the stored parameter says, since each test runs the
        // audit itself and checks its result.
        s.auditOnSave = false;
        return stock::saveLossOrOverflow(db(), k, h, s);
    }
    // The total kept on the goods row, apart from the stock per warehouse. An audit and its cancel
    // have to move both by the same quantity.
    double goodsStock() { return db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {Pencil}); }
};

struct LossCase {
    const char *name;
    bool overflow;
    double qty;
    // Multiplies the quantity in every expectation, -1 for a loss and 1 for an overflow, so one
    // test body covers both directions.
    double sign;
    const char *type;
    const char *flag;
    const char *note;
};

class LossOverflowRoad : public LossOverflowRules, public ::testing::WithParamInterface<LossCase> {};

// For a loss of 3 at cost 2 the ledger row holds -3 and -6, the warehouse falls from 10 to 7, and
// the fee row carries the same -6. Cancelling has to undo all of it.
TEST_P(LossOverflowRoad, PostsAtTheWarehouseCostAndCancelsBack)
{
    const LossCase &c = GetParam();
    const DocumentKind &k = c.overflow ? OverflowKind() : LossKind();
    // Read before anything is keyed, because the goods total is checked by its change and not
    // against a fixed number.
    const double totalBefore = goodsStock();
    const QString number = keyed(k, c.qty);
    const auto r = stock::auditLossOrOverflow(db(), number);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const auto row = db().one(QStringLiteral("select * from jxc_goodslist where gl_djh = ?"), {number});
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sl")), c.sign * c.qty);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_zje")), c.sign * c.qty * 2);
    EXPECT_EQ(row->text(QStringLiteral("gl_bz")), QStringLiteral("破损"));
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 10 + c.sign * c.qty);
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A, "kc_zsl"), 10 + c.sign * c.qty);
    EXPECT_DOUBLE_EQ(goodsStock(), totalBefore + c.sign * c.qty);
    const auto fee = db().one(QStringLiteral("select * from jxc_yyfy where gl_djh = ?"), {number});
    ASSERT_TRUE(fee);
    EXPECT_EQ(fee->text(QStringLiteral("fy_lx")), QString::fromUtf8(c.type));
    EXPECT_EQ(fee->text(QStringLiteral("fy_flag")), QString::fromUtf8(c.flag));
    EXPECT_DOUBLE_EQ(fee->num(QStringLiteral("fy_je")), c.sign * c.qty * 2);
    EXPECT_EQ(fee->text(QStringLiteral("fy_note")), QString::fromUtf8(c.note) + number + QStringLiteral("成本差额"));

    // The outcome of a cancel is read from this shared variable, so an "ok" left by an earlier
    // cancel would pass the check if it were not cleared.
    CancelAuditResult.clear();
    k.cancel(db(), number);
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_DOUBLE_EQ(stockOf(Pencil, A), 10);
    EXPECT_DOUBLE_EQ(goodsStock(), totalBefore);
    // The fee row and the ledger row are deleted, not balanced by opposite rows.
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_yyfy where gl_djh = ?"), {number}));
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_goodslist where gl_djh = ?"), {number}));
}

// A loss of 12 takes the stock from 10 to -2 with a fee of -24, and the cancel brings it back to
// 10.
INSTANTIATE_TEST_SUITE_P(Cases, LossOverflowRoad,
                         ::testing::Values(LossCase{"Loss", false, 3, -1, "费用", "1", "报损单"},
                                           LossCase{"Overflow", true, 3, 1, "收入", "2", "报溢单"},
                                           // Neither saving nor the audit tests the stock.
                                           LossCase{"LossBeyondTheStock", false, 12, -1, "费用", "1", "报损单"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LossOverflowRules, ZeroCostWritesNoCostDifference)
{
    // Set before the document is keyed, so keying and audit both meet a cost of 0. The quantity is
    // still posted to the ledger, but an amount of 0 writes no fee row.
    db().exec(QStringLiteral("update jxc_kcsp set kc_cbj = 0"));
    const QString number = keyed(LossKind(), 3);
    ASSERT_TRUE(stock::auditLossOrOverflow(db(), number).ok);
    EXPECT_TRUE(db().one(QStringLiteral("select id from jxc_goodslist where gl_djh = ?"), {number}));
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_yyfy")));
}

TEST_F(LossOverflowRules, PickedGoodsWithoutAStockRowAreNotWritten)
{
    // These goods get no opening entry, so they have no stock row to take a cost from.
    addGoods(QStringLiteral("10000009"), QStringLiteral("无库存"), 1, 1);
    stock::addLossRow(db(), QStringLiteral("10000009"), 1, QString(), CurAdminName);
    // No line is written, yet the basket is emptied: the pick is dropped and does not wait for the
    // next document.
    EXPECT_EQ(stock::copyLossRows(db(), LossKind(), QStringLiteral("BS0001"), A, stock::currentTransferSettings()), 0);
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_tempspxf")));
}

} // namespace

namespace {

// The loss summary keeps the losses a stocktake wrote off apart: left out unless they are
// asked for alone.
TEST_F(LossOverflowRules, SummaryKeepsTheStocktakeLossesApart)
{
    int n = 0;
    for (const char *note : {"破损", "盘点库存报损"}) {
        const QString number = keyed(LossKind(), 1, QStringLiteral("000%1").arg(++n));
        // The note is put on the header while the document is still pending, so the audit already
        // meets it. Only the second text is the one that marks a loss as coming from a stocktake.
        db().exec(QStringLiteral("update jxc_bsd set bs_note = ? where gl_djh = ?"), {QString::fromUtf8(note), number});
        ASSERT_TRUE(stock::auditLossOrOverflow(db(), number).ok);
    }
    stock::LossQueryFilter f;
    f.from = QStringLiteral("2000-01-01");
    f.to = QStringLiteral("9999-12-31 23:59:59");
    for (bool only : {false, true}) {
        f.stocktakeLossesOnly = only;
        Params p;
        const Rows rows = db().query(stock::lossSummarySql(LossKind(), f, p), p);
        // Both losses are of the same goods with quantity 1, so each setting must give one row of
        // 1. A summary that ignored the option would count both losses.
        ASSERT_EQ(rows.size(), 1) << only;
        EXPECT_DOUBLE_EQ(rows.first().num(QStringLiteral("sl")), 1) << only;
        Params d;
        const Rows docs = db().query(stock::lossDocumentsSql(LossKind(), f, d), d);
        EXPECT_EQ(docs.size(), 2) << "the option holds for the summary only";
    }
}

} // namespace

// Expense and income entries on a fresh database: numbering and signs of a saved entry, its
// audit into the cash journal and the cancellation, the guard against a double audit, the
// cost-difference rows of stock control, the kinds and the voucher.
#include "ExpenseFixture.h"

#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/ExpensePosting.h"
#include "platform/Report.h"

namespace {

using expenses::ExpenseSide;
using expenses::IncomeSide;

// One row of the table below: keyed is the amount as typed, stored the signed amount expected in
// fy_je. An expense keyed as 123.45 is stored as -123.45, an income of 200 stays 200. The name
// only labels the test.
struct SaveCase {
    const char *name;
    bool income;
    double keyed;
    double stored;
    const char *flag, *sc, *number;
};

// ExpenseTest already brings the googletest base class, so only the parameter interface is mixed
// in; deriving from TestWithParam would bring that base in twice.
class SaveEntryTest : public ExpenseTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveEntryTest, StoresTheSignedAmountWaitingUnderANumberOfItsDate)
{
    const SaveCase &c = GetParam();
    // The amount is passed unsigned for both sides; the side alone decides the sign, the flag and
    // the number's prefix.
    const QString number = add(c.income ? IncomeSide() : ExpenseSide(), c.keyed, QStringLiteral("2024-03-01"));
    // The number is the side's prefix, the entry's date as yymmdd and a counter that starts at
    // 10001: FY, 240301, 10001. The date is the one keyed, not today's.
    EXPECT_EQ(number, QLatin1String(c.number));
    const auto row = db().one(QStringLiteral("select * from jxc_yyfy where gl_djh = ?"), {number});
    // Fatal on purpose: the checks below dereference the row, which must not happen when the
    // number was not found.
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->num("fy_je"), c.stored);
    EXPECT_EQ(row->text("fy_flag"), QLatin1String(c.flag));
    EXPECT_EQ(row->text("fy_sc"), QString::fromUtf8(c.sc));
    // The kind equals the side's text only because the fixture's add() passes side.sc as the kind;
    // an entry made with another kind would differ from fy_sc here.
    EXPECT_EQ(row->text("fy_lx"), QString::fromUtf8(c.sc));
    EXPECT_EQ(row->text("fy_chk"), QStringLiteral("0"));
    EXPECT_EQ(row->text("fy_rq"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(row->text("a_name"), QStringLiteral("admin"));
    // Saving alone moves no money. The journal row appears when the entry is audited.
    EXPECT_EQ(journalRows(number), 0);
}

// The last argument turns the case name into the test's suffix. googletest accepts only letters,
// digits and underscores there, so the names stay plain ASCII while the Chinese texts sit in other
// fields.
INSTANTIATE_TEST_SUITE_P(Sides, SaveEntryTest,
                         ::testing::Values(SaveCase{"Expense", false, 123.45, -123.45, "1", "费用", "FY24030110001"},
                                           SaveCase{"Income", true, 200, 200, "2", "收入", "SR24030110001"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Each pair of prefix and date has its own counter. The income between the two expenses of
// 2024-03-01 does not use up a number, so the second expense gets 10002, and the next date starts
// again at 10001.
TEST_F(ExpenseTest, CountsNumbersPerPrefixAndDateWhateverTheDayIs)
{
    EXPECT_EQ(add(ExpenseSide(), 1, QStringLiteral("2024-03-01")), QStringLiteral("FY24030110001"));
    EXPECT_EQ(add(IncomeSide(), 1, QStringLiteral("2024-03-01")), QStringLiteral("SR24030110001"));
    EXPECT_EQ(add(ExpenseSide(), 1, QStringLiteral("2024-03-01")), QStringLiteral("FY24030110002"));
    EXPECT_EQ(add(ExpenseSide(), 1, QStringLiteral("2024-03-02")), QStringLiteral("FY24030210001"));
}

// Starts from an entry with every checked field missing and mends one field per step, so each
// refusal shows which check comes next. The lambdas change the same e and the mends add up, so the
// steps cannot be reordered alone.
TEST_F(ExpenseTest, RefusesAnEntryInTheDialogsOrderAmountFirst)
{
    expenses::Entry e = entry(0, QStringLiteral("2024-03-01"), QString(), QString());
    e.userSn.clear();
    // "-1" counts as no department chosen: the refusal for it lasts until a real number is set in
    // the fifth step.
    e.deptSn = QStringLiteral("-1");
    // The first step mends nothing and shows the refusal of the untouched entry. The last one
    // expects an empty text, which means the entry is accepted.
    const struct {
        std::function<void()> mend;
        const char *refusal;
    } steps[] = {
        {[&] {}, "金额必须填写！"},
        {[&] { e.amount = 5; }, "请选择费用类型！"},
        {[&] { e.kind = QStringLiteral("运费"); }, "请选择经办人！"},
        {[&] { e.userSn = QStringLiteral("100001"); }, "请选择部门！"},
        {[&] { e.deptSn = QStringLiteral("100001"); }, "请选择付款账户！"},
        {[&] { e.account = QStringLiteral("现金"); }, ""},
    };
    for (const auto &s : steps) {
        s.mend();
        EXPECT_EQ(expenses::entryRefusal(ExpenseSide(), e), QString::fromUtf8(s.refusal));
    }
    // The other fields are complete by now, so only the huge amount can cause this refusal. The
    // wording is left open; the text just must not be empty.
    e.amount = 1e30;
    EXPECT_FALSE(expenses::entryRefusal(ExpenseSide(), e).isEmpty());
    // The fixture's entry() leaves the kind empty by default and fills the rest, so this reaches
    // the kind check, whose wording depends on the side.
    EXPECT_EQ(expenses::entryRefusal(IncomeSide(), entry(5, QStringLiteral("2024-03-01"))), QStringLiteral("请选择收入类型！"));
}

TEST_F(ExpenseTest, AuditBooksAnExpenseOnItsAccountAndReRunsLaterBalances)
{
    const QString number = add(ExpenseSide(), 123.45, QStringLiteral("2024-03-01"));
    // Fatal because the journal checks below make sense only after a successful audit.
    ASSERT_TRUE(AuditExpenseEntry(db(), number));
    EXPECT_EQ(text(QStringLiteral("select fy_chk from jxc_yyfy where gl_djh = ?"), {number}), QStringLiteral("1"));
    const Rows rows = db().query(QStringLiteral("select * from jxc_xjyh where gl_djh = ?"), {number});
    // Exactly one row is required before rows.first() is read; first() on an empty list is not
    // allowed.
    ASSERT_EQ(rows.size(), 1);
    const Row &j = rows.first();
    EXPECT_EQ(j.text("xj_dlx"), QStringLiteral("费用付款"));
    EXPECT_DOUBLE_EQ(j.num("xj_je"), -123.45);
    EXPECT_EQ(j.text("xj_rq"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(j.text("xj_kmmc"), QStringLiteral("现金"));
    // For an expense the journal's ghs_name column carries the department's name, not a
    // supplier's.
    EXPECT_EQ(j.text("ghs_name"), QStringLiteral("默认部门"));
    EXPECT_EQ(j.text("u_name"), QStringLiteral("默认员工"));
    EXPECT_EQ(j.text("xj_note"), QStringLiteral("房租"));
    EXPECT_EQ(j.text("xj_chk"), QStringLiteral("1"));
    // No earlier row exists on this account, so the running balance equals the row's own amount.
    EXPECT_DOUBLE_EQ(j.num("xj_ljje"), -123.45);
    // The fixture's later row is dated 2024-06-30 and stood at 500. The expense is booked before
    // it, so the audit has to re-run it: 500 - 123.45 = 376.55.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("现金"), QStringLiteral("later")), 376.55);
    // Only the entry's own account is re-run; the bank account keeps its 500.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("工行帐号"), QStringLiteral("later")), 500);
    // Audited entries are neither changed nor deleted.
    EXPECT_FALSE(expenses::deleteEntry(db(), number));
    // The select has no where clause, which works because this test holds a single entry. The
    // refusal rests on the audited state, since the new values themselves are complete except for
    // the kind.
    EXPECT_FALSE(expenses::modifyEntry(db(), db().number(QStringLiteral("select id from jxc_yyfy")), ExpenseSide(),
                                       entry(1, QStringLiteral("2024-03-01"))));
}

TEST_F(ExpenseTest, AnEntryBookedToNoAccountWritesAndDeletesNoJournalRow)
{
    const QString number = add(ExpenseSide(), 50, QStringLiteral("2024-03-01"), NoAccountText);
    // Takes a snapshot of the journal's dumped rows, the fixture's later rows included. Comparing
    // it after the audit and after the cancellation catches an added, removed or recalculated row,
    // which a count by number would miss.
    const QStringList before = dumpRows(db()).filter(QStringLiteral("jxc_xjyh"));
    ASSERT_TRUE(AuditExpenseEntry(db(), number));
    EXPECT_EQ(dumpRows(db()).filter(QStringLiteral("jxc_xjyh")), before);
    ASSERT_TRUE(CancelExpenseAudit(db(), number));
    EXPECT_EQ(dumpRows(db()).filter(QStringLiteral("jxc_xjyh")), before);
    // The audit flag still goes to 1 and back although no money moves, so the cancellation had an
    // audited entry to work on.
    EXPECT_EQ(text(QStringLiteral("select fy_chk from jxc_yyfy where gl_djh = ?"), {number}), QStringLiteral("0"));
}

TEST_F(ExpenseTest, CancellingAnIncomeTakesItsRowBackAndLowersLaterBalances)
{
    const QString number = add(IncomeSide(), 200, QStringLiteral("2024-03-01"), QStringLiteral("工行帐号"));
    ASSERT_TRUE(AuditExpenseEntry(db(), number));
    EXPECT_EQ(text(QStringLiteral("select xj_dlx from jxc_xjyh where gl_djh = ?"), {number}), QStringLiteral("收入收款"));
    // 500 of the later row plus the income of 200 gives 700.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("工行帐号"), QStringLiteral("later")), 700);
    ASSERT_TRUE(CancelExpenseAudit(db(), number));
    // The cancellation removes the journal row itself; it does not add a row with the opposite
    // amount. The later balance then falls back from 700 to 500.
    EXPECT_EQ(journalRows(number), 0);
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("工行帐号"), QStringLiteral("later")), 500);
    EXPECT_EQ(text(QStringLiteral("select fy_chk from jxc_yyfy where gl_djh = ?"), {number}), QStringLiteral("0"));
    // A second cancellation finds nothing audited.
    EXPECT_FALSE(CancelExpenseAudit(db(), number));
}

// The second connection stands for another workstation. Whoever comes second must find the flag
// already changed and get false, without touching the journal.
TEST_F(ExpenseTest, OneEntryAuditedFromTwoConnectionsIsBookedOnce)
{
    const QString number = add(ExpenseSide(), 80, QStringLiteral("2024-03-01"));
    auto other = openAgain();
    EXPECT_TRUE(AuditExpenseEntry(*other, number));
    EXPECT_FALSE(AuditExpenseEntry(db(), number));
    EXPECT_EQ(journalRows(number), 1);
    // Booked once, the later balance is 500 - 80 = 420; booked twice it would be 340.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("现金"), QStringLiteral("later")), 420);
    // The same for the cancellation: the second one takes nothing back.
    EXPECT_TRUE(CancelExpenseAudit(*other, number));
    EXPECT_FALSE(CancelExpenseAudit(db(), number));
    // One cancellation restores 500. Taking the 80 back twice would give 580.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("现金"), QStringLiteral("later")), 500);
}

// Such a row is inserted already audited and names an account, yet has no journal row. The test
// holds that neither cancelling nor auditing it again creates one, so the account name alone must
// not decide whether money is booked.
TEST_F(ExpenseTest, ACostDifferenceRowIsCancelledAndAuditedAgainWithoutMoney)
{
    // As the audit of a loss document writes it.
    db().insert(QStringLiteral("jxc_yyfy"), {{"gl_djh", QStringLiteral("BS24030110001")},
                                             {"fy_rq", QStringLiteral("2024-03-01")},
                                             {"fy_lx", QStringLiteral("费用")},
                                             {"fy_sc", QStringLiteral("费用")},
                                             {"fy_flag", QStringLiteral("1")},
                                             {"fy_je", -30.0},
                                             {"fy_note", QStringLiteral("报损单BS24030110001成本差额")},
                                             {"u_sn", QStringLiteral("100001")},
                                             {"a_name", QStringLiteral("admin")},
                                             {"de_sn", QStringLiteral("100001")},
                                             {"fy_kmmc", QStringLiteral("现金")},
                                             {"fy_chk", QStringLiteral("1")}});
    // The range is wide enough for every date used here. The upper bound carries a time of day so
    // that values with a time on the last day also fall inside.
    expenses::Filter all{QStringLiteral("2000-01-01"), QStringLiteral("9999-12-31 23:59:59")};
    Params p;
    const Rows listed = db().query(expenses::detailSql(all, p), p);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().text("fy_kmmc"), QStringLiteral("现金"));
    // Cancelling works by number although there is no journal row to remove; the entry then shows
    // up among the waiting ones.
    ASSERT_TRUE(CancelExpenseAudit(db(), QStringLiteral("BS24030110001")));
    // p is filled anew by each statement builder, so it is emptied first; values left from the
    // detail query would no longer match the placeholders.
    p.clear();
    EXPECT_EQ(db().query(expenses::waitingSql(all, p), p).size(), 1);
    ASSERT_TRUE(AuditExpenseEntry(db(), QStringLiteral("BS24030110001")));
    EXPECT_EQ(journalRows(QStringLiteral("BS24030110001")), 0);
    // The re-audit leaves the 500 as it was; booking the -30 would have given 470.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("现金"), QStringLiteral("later")), 500);
}

TEST_F(ExpenseTest, AnEntryWhoseHandlerIsGoneIsListedNowhereAndNotAudited)
{
    const QString number = add(ExpenseSide(), 10, QStringLiteral("2024-03-01"));
    // Removes the handler that the fixture's entry() puts into u_sn, so the saved entry now points
    // to a user who does not exist.
    db().exec(QStringLiteral("delete from jxc_user where u_sn = '100001'"));
    expenses::Filter all{QStringLiteral("2000-01-01"), QStringLiteral("9999-12-31 23:59:59")};
    Params p;
    EXPECT_TRUE(db().query(expenses::waitingSql(all, p), p).isEmpty());
    // The audit refuses what the waiting list cannot show, and the flag checked next stays 0, so
    // no half-done audit is left behind.
    EXPECT_FALSE(AuditExpenseEntry(db(), number));
    EXPECT_EQ(text(QStringLiteral("select fy_chk from jxc_yyfy where gl_djh = ?"), {number}), QStringLiteral("0"));
}

TEST_F(ExpenseTest, ExpenseAndIncomeAreDocumentKindsThatPostAndCancel)
{
    const QString number = add(IncomeSide(), 20, QStringLiteral("2024-03-01"));
    // The first two letters of a number choose the document kind. The lookup gives a pointer,
    // which is checked before its fields and post() are used.
    const DocumentKind *kind = DocumentKindByPrefix(QStringLiteral("SR"));
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->headerTable, QStringLiteral("jxc_yyfy"));
    // Posting through the kind must have the same effect as auditing directly: one journal row
    // under the number.
    kind->post(db(), number);
    EXPECT_EQ(journalRows(number), 1);
    EXPECT_TRUE(CancelDocumentAudit(db(), number));
    EXPECT_EQ(journalRows(number), 0);
    // Compares addresses: the lookup must hand out the one shared object, not an equal copy.
    EXPECT_EQ(DocumentKindByPrefix(QStringLiteral("FY")), &ExpenseKind());
}

// Kinds.

qint64 kindId(Database &db, const QString &name)
{
    // Looks the id up by name, which is enough because a name may occur only once over both sides.
    // After a rename the old name no longer finds the row.
    return db.number(QStringLiteral("select id from jxc_fylx where fy_lx = ?"), {name});
}

TEST_F(ExpenseTest, BuiltInAndUsedKindsStayAndNamesAreUniqueOverBothSides)
{
    // The two built-in kinds carry the same texts as the two sides, and each is refused even while
    // no entry uses it.
    EXPECT_EQ(expenses::kindDeleteRefusal(db(), kindId(db(), QStringLiteral("费用"))), QStringLiteral("系统内置类型，不能删除！"));
    EXPECT_EQ(expenses::kindDeleteRefusal(db(), kindId(db(), QStringLiteral("收入"))), QStringLiteral("系统内置类型，不能删除！"));
    // The entry is saved but never audited; waiting under a kind already counts as using it.
    expenses::addEntry(db(), ExpenseSide(), entry(5, QStringLiteral("2024-03-01"), QStringLiteral("现金"), QStringLiteral("运费")),
                       QStringLiteral("admin"));
    EXPECT_EQ(expenses::kindDeleteRefusal(db(), kindId(db(), QStringLiteral("运费"))),
              QStringLiteral("该项目类型已发生业务，不能删除！"));
    // A seeded kind without entries may go, shown by the empty refusal.
    EXPECT_EQ(expenses::kindDeleteRefusal(db(), kindId(db(), QStringLiteral("包装费"))), QString());

    const QString taken = QStringLiteral("类型已经存在，不能加入！");
    // The last argument is the id of the kind being edited, 0 for a new one. It keeps a kind from
    // colliding with itself: 运费 is refused for the row of 包装费 but accepted for its own row.
    EXPECT_EQ(expenses::kindNameRefusal(db(), QStringLiteral("收入"), 0), taken); // an income name from the expense side
    EXPECT_EQ(expenses::kindNameRefusal(db(), QStringLiteral("运费"), 0), taken);
    EXPECT_EQ(expenses::kindNameRefusal(db(), QStringLiteral("运费"), kindId(db(), QStringLiteral("包装费"))), taken);
    EXPECT_EQ(expenses::kindNameRefusal(db(), QStringLiteral("运费"), kindId(db(), QStringLiteral("运费"))), QString());
    // The name has blanks around it and a quote inside. The check below must find it without the
    // blanks, and the quote must pass through both statements as plain data.
    expenses::addKind(db(), QStringLiteral(" 水电'费 "), QStringLiteral("水电"), 0);
    EXPECT_EQ(expenses::kindNameRefusal(db(), QStringLiteral("水电'费"), 0), taken);
}

TEST_F(ExpenseTest, ARenamedKindDropsOutOfTheSummaryButNotOutOfTheDetail)
{
    // Two entries of 运费 and one of 包装费, 10 each, so that the summary has something to add up: -20
    // and -10.
    for (const char *kind : {"运费", "运费", "包装费"}) {
        const QString n = expenses::addEntry(
            db(), ExpenseSide(), entry(10, QStringLiteral("2024-03-01"), QStringLiteral("现金"), QString::fromUtf8(kind)),
            QStringLiteral("admin"));
        AuditExpenseEntry(db(), n);
    }
    AuditExpenseEntry(db(), add(IncomeSide(), 100, QStringLiteral("2024-03-01")));
    expenses::Filter all{QStringLiteral("2000-01-01"), QStringLiteral("9999-12-31 23:59:59")};
    // Captures the filter by reference, so each call sees its current state, and starts with fresh
    // parameters. The result is one "kind=total" text per row, in the order the statement
    // delivers.
    auto summary = [&] {
        Params p;
        QStringList out;
        for (const Row &r : db().query(expenses::summarySql(all, p), p))
            out << r.text("fy_lx") + QLatin1Char('=') + QString::number(r.num("fyje"));
        return out;
    };
    EXPECT_EQ(summary(), (QStringList{QStringLiteral("运费=-20"), QStringLiteral("包装费=-10"), QStringLiteral("收入=100")}));
    // An entry keeps the name of its kind as text. Renaming changes the kind but not the two
    // entries, so 运费 no longer matches a kind and its -20 leaves the summary instead of moving to
    // 快递费.
    expenses::modifyKind(db(), kindId(db(), QStringLiteral("运费")), QStringLiteral("快递费"), QString());
    EXPECT_EQ(summary(), (QStringList{QStringLiteral("包装费=-10"), QStringLiteral("收入=100")}));
    Params p;
    // The detail does not depend on the kind still existing: two of 运费, one of 包装费 and one income
    // make 4.
    EXPECT_EQ(db().query(expenses::detailSql(all, p), p).size(), 4);
    all.key = QStringLiteral("默认员工"); // the detail also finds the handler
    p.clear();
    EXPECT_EQ(db().query(expenses::detailSql(all, p), p).size(), 4);
    p.clear();
    // With the same key the summary finds nothing, because it does not search the handler's name.
    EXPECT_TRUE(db().query(expenses::summarySql(all, p), p).isEmpty());
}

// Voucher.

struct VoucherCase {
    const char *name;
    bool income;
    double keyed;
    const char *title;
    // Lowest digit first, empty boxes included. 1234.5 gives 0 fen, 5 jiao, 4, 3, 2, 1 and the
    // currency sign in the box above the highest digit; the other five stay empty. 0.5 fills only
    // fen and jiao, followed by ten empty boxes.
    const char *boxes; // fen .. shiyi joined by "|"
    const char *capitals;
};

class VoucherTest : public ExpenseTest, public ::testing::WithParamInterface<VoucherCase> {};

TEST_P(VoucherTest, FillsTitleAndDigitBoxesFromTheBuiltInLayout)
{
    const VoucherCase &c = GetParam();
    // The amount is keyed unsigned. An expense is stored negative, yet its voucher shows the
    // digits without a sign.
    add(c.income ? IncomeSide() : ExpenseSide(), c.keyed, QStringLiteral("2024-03-01"));
    report::Report r;
    // The only entry of the test is the one just added, so its id can be read without a condition.
    ASSERT_TRUE(expenses::prepareVoucher(r, db(), db().number(QStringLiteral("select id from jxc_yyfy"))));
    EXPECT_TRUE(r.isLoaded()); // no report/fyd file in the home
    EXPECT_EQ(r.variable(QStringLiteral("bTitle")), QString::fromUtf8(c.title));
    QStringList boxes;
    // This order has to match the boxes text of the cases: the first name belongs to the first
    // value before a "|".
    for (const char *b : {"fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"})
        boxes << r.variable(QLatin1String(b));
    EXPECT_EQ(boxes.join(QLatin1Char('|')), QString::fromUtf8(c.boxes));
    EXPECT_EQ(r.variable(QStringLiteral("sf")), QString::fromUtf8(c.capitals));
    EXPECT_EQ(r.variable(QStringLiteral("fkfs")), QStringLiteral("现金"));
    EXPECT_EQ(r.variable(QStringLiteral("uname")), QStringLiteral("默认员工"));
    // Goes beyond the variables: the title must also arrive among the texts of the prepared pages,
    // so the layout really uses it.
    const QStringList printed = r.prepare().texts();
    EXPECT_TRUE(printed.contains(QString::fromUtf8(c.title)));
}

INSTANTIATE_TEST_SUITE_P(Amounts, VoucherTest,
                         ::testing::Values(VoucherCase{"Income", true, 1234.5, "收款单", "0|5|4|3|2|1|￥|||||", "壹仟贰佰叁拾肆元伍角"},
                                           VoucherCase{"ExpenseBelowOne", false, 0.5, "付款单", "0|5||||||||||", "伍角"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The invoice register's operations and views on posted documents: what each does to the
// running amount still to be invoiced, and which rows the four lists show.
#include "InvoiceFixture.h"

#include "common/CancelAudit.h"
#include "common/Invoice.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/Clock.h"

using namespace invoices;

namespace {

// Runs one of the view statements. The callback builds the SQL and fills the parameters it needs
// at the same time.
Rows run(Database &db, const std::function<QString(Params &)> &statement)
{
    Params params;
    // The text is built in a statement of its own because C++ leaves the order of call arguments
    // open; inside the query call, params might be read before it is filled.
    const QString sql = statement(params);
    return db.query(sql, params);
}

// Takes plain days and stretches the last one to 23:59:59, so a row that carries a time on that
// day still falls in the range. The partner and keyword filters keep their defaults.
InvoiceFilter range(const QString &from, const QString &to)
{
    InvoiceFilter f;
    f.from = from;
    f.to = to + QStringLiteral(" 23:59:59");
    return f;
}

} // namespace

// Follows one member's running amount through posting, registration, setting aside, a new audit, a
// part-paid sale and a return.
TEST_F(InvoiceTest, SalesRegisterFollowsRegistrationSetAsideAndAudit)
{
    // The day is fixed because the audit further down stamps it into fp_chkrq.
    Clock::setToday(QDate(2025, 4, 2));
    post("XS", "XS1", "2025-03-01", 500, 0, 200);
    // 500 due less the 200 invoiced on the sale leaves 300.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=300"}));
    post("XS", "XS2", "2025-03-05", 100);
    EXPECT_EQ(chain("kh"), QStringList({"XS1=300", "XS2=400"}));

    // Registered a month later, still recomputed from the sale's own date.
    const auto r = registerInvoice(db(), salesSide(), input(rowOf("XS1"), 500, "2025-04-01"));
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    // The registered 500 replaces the earlier 200 and is not added to it: 500 - 500 = 0 for XS1.
    // XS2 then moves from 400 to 0 + 100 = 100.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=0", "XS2=100"}));
    // The number and note were passed with blanks around them and are stored without.
    EXPECT_EQ(fields("select fp_kpje, fp_no, fp_note, fp_kprq from jxc_fpdjb where gl_djh = 'XS1'"),
              QStringLiteral("500/FP001/发票/2025-04-01"));
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("发票登记，客户：张三丰，金额：500"));

    ASSERT_TRUE(setAside(db(), salesSide(), rowOf("XS2")));
    EXPECT_EQ(chain("kh"), QStringList({"XS1=0"}));
    // SQL concatenation with a null gives null, so "0//" also proves that the checker and the
    // audit date were emptied to text and not set to null.
    EXPECT_EQ(text("select fp_check || '/' || fp_checker || '/' || fp_chkrq from jxc_fpdjb where gl_djh = 'XS2'"),
              "0//");
    // XS2 is dated before the limit but pending, so it adds nothing; the fully invoiced XS1 leaves
    // 0.
    EXPECT_EQ(GetInvoiceBalanceBefore(db(), "100002", "kh", 0, "2025-12-31"), "0");

    ASSERT_TRUE(checkDj(db(), salesSide(), "XS2"));
    EXPECT_EQ(chain("kh"), QStringList({"XS1=0", "XS2=100"}));
    // The audit date is the fixed day of the clock, not the sale's own 5 March.
    EXPECT_EQ(text("select fp_chkrq from jxc_fpdjb where gl_djh = 'XS2'"), QStringLiteral("2025-04-02"));
    // checkDj never audits a row already audited.
    EXPECT_FALSE(checkDj(db(), salesSide(), "XS2"));

    // Settled by what was paid: 480 of 500 enters; a return of 100 lowers the balance.
    post("XS", "XS3", "2025-03-10", 500, 480, 0, 0);
    EXPECT_DOUBLE_EQ(num("select fp_yfje from jxc_fpdjb where gl_djh = 'XS3'"), 480);
    // Posted with the default mode 1, so the return enters with its full 100 although 100 was
    // paid.
    post("XT", "XT1", "2025-03-12", 100, 100);
    // 100 + 480 = 580 after XS3, then 580 - 100 = 480 after the return.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=0", "XS2=100", "XS3=580", "XT1=480"}));
    // The fixed day was set by a static call and does not end with the fixture object, so the test
    // lifts it itself.
    Clock::setToday({});
}

// A manual invoice lowers the running amount from its own date on, but not while it is pending.
// Both ways to the audit are tried: a later audit by id, and the audit on saving.
TEST_F(InvoiceTest, ManualInvoiceCountsOnlyOnceAudited)
{
    post("CJ", "CJ1", "2025-03-01", 300);
    post("CJ", "CJ2", "2025-03-09", 100);
    const auto r = addManualInvoice(db(), purchaseSide(), input(0, 120, "2025-03-05"));
    ASSERT_TRUE(r.refusal.isEmpty());
    // The digits after CP begin with the invoice's date, 250305, taken from the input and not from
    // today.
    EXPECT_EQ(r.billNo, QStringLiteral("CP25030510001"));
    // The pending invoice of 120 is neither listed nor taken off CJ2, which stays at 300 + 100.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=300", "CJ2=400"}));
    const auto row = db().one("select * from jxc_fpdjb where id = ?", {r.id});
    EXPECT_EQ(row->integer("fp_check"), 0);
    EXPECT_EQ(row->text("fp_djtxt"), QStringLiteral("增加发票"));
    EXPECT_EQ(row->text("fp_no"), QStringLiteral("FP001"));
    // CJ1 gives 300 by 5 March, and 300 - 120 = 180. CJ2 of 9 March comes later and is not in it.
    EXPECT_DOUBLE_EQ(row->num("fp_ljje"), 180); // the balance on its date less the amount, kept while pending
    EXPECT_EQ(text("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加开票，供货商：华联供货，金额：120"));

    // Modified while pending: no recalculation; then audited by its id.
    auto m = input(r.id, 150, "2025-03-06");
    ASSERT_TRUE(modifyManualInvoice(db(), purchaseSide(), m).refusal.isEmpty());
    // The new date goes to fp_kprq alone. fp_rq keeps 5 March, so the row holds its place in the
    // chain.
    EXPECT_EQ(fields("select fp_kpje, fp_rq, fp_kprq from jxc_fpdjb where id = ?", {r.id}),
              "150/2025-03-05/2025-03-06");
    ASSERT_TRUE(auditRow(db(), purchaseSide(), r.id));
    // The modified 150 counts: 300 - 150 = 150, then 150 + 100 = 250 for CJ2.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=300", "CP25030510001=150", "CJ2=250"}));
    // Audited: modify and delete refuse it.
    EXPECT_FALSE(modifyManualInvoice(db(), purchaseSide(), m).refusal.isEmpty());
    EXPECT_FALSE(deleteManualInvoice(db(), purchaseSide(), r.id));

    // Audited on saving: counted at once from its date.
    AuditOnSave = QStringLiteral("True");
    const auto r2 = addManualInvoice(db(), purchaseSide(), input(0, 50, "2025-03-02"));
    // Here the audit date is the invoice's own date, unlike an audit done later, which stamps the
    // clock's day.
    EXPECT_EQ(text("select fp_check || '/' || fp_checker || '/' || fp_chkrq from jxc_fpdjb where id = ?", {r2.id}),
              "1/admin/2025-03-02");
    // The new row lands between CJ1 and the older invoice and shifts what follows: 300 - 50 = 250,
    // 250 - 150 = 100, 100 + 100 = 200.
    EXPECT_EQ(chain("ghs"), QStringList({"CJ1=300", "CP25030210001=250", "CP25030510001=100", "CJ2=200"}));
}

// Deletes one of two pending invoices of the same day and checks that the sale's running amount is
// untouched by either.
TEST_F(InvoiceTest, PendingManualInvoiceIsDeletedAndTheChainKept)
{
    post("XS", "XS1", "2025-03-01", 300);
    // A negative amount is accepted as an invoice.
    const auto r = addManualInvoice(db(), salesSide(), input(0, -40, "2025-03-01"));
    EXPECT_TRUE(r.billNo.startsWith(QStringLiteral("XP250301")));
    const auto second = addManualInvoice(db(), salesSide(), input(0, 10, "2025-03-01"));
    EXPECT_NE(second.billNo, r.billNo);                            // drawn inside the save, one after the other
    // The id exists, but on the sales side: the side has to match as well as the id.
    EXPECT_FALSE(deleteManualInvoice(db(), purchaseSide(), r.id)); // not a row of that side
    ASSERT_TRUE(deleteManualInvoice(db(), salesSide(), r.id));
    EXPECT_EQ(num("select count(*) from jxc_fpdjb where id = ?", {r.id}), 0);
    // The second invoice is still in the table, pending, so it does not show in the chain.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=300"}));
}

// One input and the refusal expected for it; an empty refusal means the input is accepted.
struct InvoiceInputCase {
    const char *name;
    double amount;
    const char *handler;
    const char *refusal;
};
// Built on the plain parameter fixture without a database, since checkInput works on the input
// alone.
class InvoiceInputTest : public ::testing::TestWithParam<InvoiceInputCase> {};
TEST_P(InvoiceInputTest, AmountIsCheckedBeforeTheHandler)
{
    invoices::InvoiceInput in;
    in.amount = GetParam().amount;
    in.handlerSn = QString::fromLatin1(GetParam().handler);
    // QString compares null and empty as equal, so the accepted case passes whichever of the two
    // comes back.
    EXPECT_EQ(checkInput(in), QString::fromUtf8(GetParam().refusal));
}
// The first case lacks both amount and handler, so its message shows which check comes first.
// 0.001 is refused as zero. NaN has its own message because comparisons with it are false, so a
// plain zero or range test would let it through.
INSTANTIATE_TEST_SUITE_P(Dialog, InvoiceInputTest,
                         ::testing::Values(InvoiceInputCase{"ZeroWithoutHandler", 0, "", "开票金额不能为0！"},
                                           InvoiceInputCase{"BelowTheDecimals", 0.001, "100001", "开票金额不能为0！"},
                                           InvoiceInputCase{"NoHandler", 10, "", "经办人不能为空！"},
                                           InvoiceInputCase{"NotANumber", std::nan(""), "100001",
                                                            "开票金额不是有效的数字！"},
                                           InvoiceInputCase{"TooLarge", 1e30, "100001", "开票金额超出可保存的范围！"},
                                           InvoiceInputCase{"NegativeIsAnInvoice", -10, "100001", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InvoiceTest, CarriedForwardRowFollowsEveryRowOfItsDay)
{
    // Written first, so it has the lowest id of the three. Its time of 23:59:00 is what puts it
    // behind XS9, which has the bare date of the same day.
    const qint64 carried = addRow("kh", "", "2025-02-28 23:59:00", 70, 0);
    addRow("kh", "XS9", "2025-02-28", 10, 0);
    addRow("kh", "XS8", "2025-03-01", 5, 0);
    RecalcInvoiceBalances(db(), "100002", "kh", "2025-01-01");
    // 10, then 10 + 70 = 80 for the carried row with its empty number, then 80 + 5 = 85.
    EXPECT_EQ(chain("kh"), QStringList({"XS9=10", "=80", "XS8=85"}));
    // The carried row opens March.
    const Rows rows =
        run(db(), [](Params &p) { return ledgerDetailSql(salesSide(), range("2025-03-01", "2025-03-31"), p); });
    ASSERT_EQ(rows.size(), 2);
    // The opening row is the stored row itself, recognised by its id, and XS9 from the same day is
    // not listed.
    EXPECT_EQ(rows[0].integer("id"), carried);
    // addRow stored the sales text for this row, so the opening label comes from the ledger
    // statement.
    EXPECT_EQ(rows[0].text("fp_djtxt"), QStringLiteral("期初应开"));
    // The opening amount is the running amount after the carried row, 80, not that row's own due
    // of 70.
    EXPECT_DOUBLE_EQ(rows[0].num("fp_qcje"), 80);
}

// A set-aside document has a register row outside the chain. Taking back the document's audit has
// to remove that row too, not just one that counts.
TEST_F(InvoiceTest, CancellingTheAuditOfASetAsideDocumentRemovesItsPendingRow)
{
    post("XS", "XS1", "2025-03-01", 200);
    post("XS", "XS2", "2025-03-02", 50);
    ASSERT_TRUE(setAside(db(), salesSide(), rowOf("XS1")));
    EXPECT_EQ(chain("kh"), QStringList({"XS2=50"}));
    db().exec("update jxc_role set xsgl = '111111111111' where r_sn = ?", Params{CurRoleSn}); // may cancel sales
    {
        // The cancellation runs inside a transaction that the caller opens and commits.
        Transaction tx(db());
        CancelSaleAudit(db(), "XS1");
        tx.commit();
    }
    // The messages are added to the failure text, so a refusal by the cancellation would show its
    // reason here.
    EXPECT_EQ(num("select count(*) from jxc_fpdjb where gl_djh = 'XS1'"), 0) << messages().join(" ").toStdString();
    EXPECT_EQ(chain("kh"), QStringList({"XS2=50"}));
}

TEST_F(InvoiceTest, OfTwoRowsOfOneNumberTheChosenOneIsAudited)
{
    // Two pending rows share one number, so the number alone cannot tell them apart; the ids can.
    const qint64 first = addRow("ghs", "CP25030110001", "2025-03-01", 0, 30, false, "CP");
    const qint64 second = addRow("ghs", "CP25030110001", "2025-03-02", 0, 40, false, "CP");
    ASSERT_TRUE(auditRow(db(), purchaseSide(), second));
    // The values come in id order: the first row is still pending, the chosen second one is
    // audited.
    EXPECT_EQ(joinedRows(db(), "select fp_check from jxc_fpdjb order by id", {}, "/", "/"), "0/1");
    // By number: the first pending row, never the audited one.
    ASSERT_TRUE(checkDj(db(), purchaseSide(), "CP25030110001"));
    EXPECT_EQ(num("select fp_check from jxc_fpdjb where id = ?", {first}), 1);
    EXPECT_FALSE(checkDj(db(), purchaseSide(), "CP25030110001"));
    // An audited row is refused by id as well as by number.
    EXPECT_FALSE(auditRow(db(), purchaseSide(), second));
}

TEST_F(InvoiceTest, LedgerViewsOpenEachPartnerAndListOnlyPartnersOfTheRange)
{
    // Two more suppliers: 100003 is forbidden and has a row before March, 100004 has rows in March
    // only.
    db().insert("jxc_ghsxx", {{"ghs_sn", "100003"}, {"ghs_name", QStringLiteral("停用供货")}, {"ghs_forbid", 1}});
    db().insert("jxc_ghsxx", {{"ghs_sn", "100004"}, {"ghs_name", QStringLiteral("远方供货")}, {"ghs_forbid", 0}});
    post("CJ", "CJ1", "2025-02-10", 120);
    addRow("ghs", "CJ7", "2025-02-11", 60, 0, true, "CJ", "100003"); // forbidden supplier
    addRow("ghs", "CJ8", "2025-03-03", 80, 0, true, "CJ", "100004");
    addRow("ghs", "CJ9", "2025-03-04", 5, 0, true, "CJ", "100004");
    // With its handler missing, CJ9 drops out of the detail list below, yet its 5 still counts in
    // the summary.
    db().exec("update jxc_fpdjb set u_sn = 'gone' where gl_djh = 'CJ9'"); // handler no longer on staff
    // addRow leaves the running amounts at 0, so they have to be computed before the views can
    // open with them.
    for (const char *p : {"100002", "100003", "100004"})
        RecalcInvoiceBalances(db(), p, "ghs", "2000-01-01");

    InvoiceFilter f = range("2025-03-01", "2025-03-31");
    Rows rows = run(db(), [&](Params &p) { return ledgerDetailSql(purchaseSide(), f, p); });
    QStringList got;
    for (const Row &r : rows)
        got << r.text("fp_ghskh") + '/' + r.text("fp_rq") + '/' + r.text("gl_djh") + '/' + r.text("fp_djtxt") + '/'
                   + accounts::amountText(r.num("fp_qcje")) + '/' + accounts::amountText(r.num("fp_ljje"));
    // The opening row of 100002 is dated on the first day of the range and has no number. 100004
    // has nothing before March, so it opens at 0 without such a row. The forbidden 100003 is
    // absent, opening balance included.
    EXPECT_EQ(got, QStringList({QStringLiteral("100002/2025-03-01//期初应开/120/120"),
                                QStringLiteral("100004/2025-03-03/CJ8/采购进货单/0/80")}));

    rows = run(db(), [&](Params &p) { return ledgerSummarySql(purchaseSide(), f, p); });
    ASSERT_EQ(rows.size(), 1); // 100002 has an opening balance but no row in March
    EXPECT_EQ(rows[0].text("fp_ghskh"), "100004");
    // 80 of CJ8 plus 5 of CJ9.
    EXPECT_DOUBLE_EQ(rows[0].num("wfje"), 85);

    // The keyword leaves opening rows alone; the partner filter does not.
    f.key = QStringLiteral("CJ8");
    rows = run(db(), [&](Params &p) { return ledgerDetailSql(purchaseSide(), f, p); });
    // The keyword matches CJ8, and the opening row of 100002 stays beside it.
    EXPECT_EQ(rows.size(), 2);
    f.key.clear();
    f.byPartner = true;
    f.partnerSn = QStringLiteral("100004");
    rows = run(db(), [&](Params &p) { return ledgerDetailSql(purchaseSide(), f, p); });
    // Filtering on 100004 takes away the opening row of 100002.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].text("gl_djh"), "CJ8");
    // Opening balance from a range after everything: the summary shows nothing.
    rows = run(db(), [&](Params &p) { return ledgerSummarySql(purchaseSide(), range("2026-01-01", "2026-01-31"), p); });
    EXPECT_TRUE(rows.isEmpty());
}

// Fills the pending lists of both sides and checks that the sales views show the sales rows alone.
TEST_F(InvoiceTest, PendingViewsListTheSideSetAsideAndManualRows)
{
    post("XS", "XS1", "2025-03-01", 200);
    post("CJ", "CJ1", "2025-03-01", 70);
    setAside(db(), salesSide(), rowOf("XS1"));
    setAside(db(), purchaseSide(), rowOf("CJ1"));
    addManualInvoice(db(), salesSide(), input(0, 30, "2025-03-02"));
    const InvoiceFilter f = range("2025-03-01", "2025-03-31");
    const Rows detail = run(db(), [&](Params &p) { return pendingDetailSql(salesSide(), f, p); });
    // The set-aside XS1 and the manual invoice; the purchase row CJ1 is pending too but belongs to
    // the other side.
    ASSERT_EQ(detail.size(), 2);
    EXPECT_EQ(detail[0].text("gl_djh"), "XP25030210001"); // newest first
    EXPECT_EQ(detail[1].text("kh_name"), QStringLiteral("张三丰"));
    EXPECT_EQ(detail[1].text("u_name"), QStringLiteral("默认员工"));
    const Rows summary = run(db(), [&](Params &p) { return pendingSummarySql(salesSide(), f, p); });
    ASSERT_EQ(summary.size(), 1);
    // The 200 of XS1 stands in full: the manual invoice of 30 is not taken off, which would give
    // 170.
    EXPECT_DOUBLE_EQ(summary[0].num("wkje"), 200);
}

TEST_F(InvoiceTest, RecalculatingEveryPartnerLeavesEarlierRowsAlone)
{
    db().insert("jxc_hyxx", {{"hy_sn", "100003"}, {"hy_bh", "8002"}, {"hy_name", QStringLiteral("李四")}});
    addRow("kh", "XS1", "2025-02-01", 10, 0);
    addRow("kh", "XS2", "2025-03-01", 20, 0);
    addRow("kh", "XS3", "2025-03-02", 30, 0, true, "XS", "100003");
    // The odd value marks the rows: one that still shows 999 afterwards was not recalculated.
    db().exec("update jxc_fpdjb set fp_ljje = 999");
    int calls = 0, total = 0;
    // No partner is named, so the members are gone through one after another and the callback
    // reports progress.
    recalcPartners(db(), salesSide(), "2025-03-01", {}, [&](int done, int all) {
        calls = done;
        total = all;
    });
    // The total counts the members on file, whether or not they have register rows.
    EXPECT_EQ(total, int(num("select count(*) from jxc_hyxx")));
    EXPECT_EQ(calls, total);
    // The February row keeps 999 and serves as the opening amount of the recalculation: 999 + 20 =
    // 1019.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=999", "XS2=1019"}));
    // This member has nothing before March, so the chain starts from 0.
    EXPECT_EQ(chain("kh", "100003"), QStringList({"XS3=30"}));
    recalcPartners(db(), salesSide(), "2000-01-01", "100002");
    // From a date before the first row the chain is rebuilt from 0, and the 999 is gone.
    EXPECT_EQ(chain("kh"), QStringList({"XS1=10", "XS2=30"}));
}

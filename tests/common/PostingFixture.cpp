// Fixture of the posting tests.
#include "PostingFixture.h"

#include "common/PostPurchase.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"

// Brings every posting test to the same start, after which the add functions supply master
// records, the write functions save documents and receive or giveBack post them. Clearing has to
// precede the assignments, or it would wipe the values just set. Expected figures in the tests
// depend on these settings, so changing one here reaches all tests built on this fixture.
void PostingTest::SetUp()
{
    DbTest::SetUp();
    ClearSystemParams();
    ClearSessionGlobals();
    CurAdminName = QStringLiteral("admin");
    QtyDecimals = 2;
    AmountDecimals = 2;
    // This setting and the switches below are held as text, unlike the two integer decimals above,
    // so the spelling of "True" and "False" matters.
    TotalDecimals = QStringLiteral("2");
    UseFixedCost = QStringLiteral("False");
    AllowNegativeStock = QStringLiteral("True");
    CostMethod = QStringLiteral("0");
    InvoicesOn = QStringLiteral("False");
    DifferenceBalanceMode = QStringLiteral("0");
    PurchaseOrderLinkOn = QStringLiteral("False");
}

// Clears the settings again so that none of them is carried into a later test, and leaves the base
// tear-down for last, the reverse of SetUp.
void PostingTest::TearDown()
{
    ClearSystemParams();
    ClearSessionGlobals();
    DbTest::TearDown();
}

// The one price fills both g_pjjj and g_jj. Stock starts at 0 and is meant to grow through posted
// documents. An empty name becomes the prefix plus the code, 商品000001 for example, while a given
// name is used as it is.
void PostingTest::addGoods(const QString &sn, double averagePrice, const QString &name)
{
    db().insert(QStringLiteral("jxc_goods"), {{"g_sn", sn},
                                              {"g_name", name.isEmpty() ? QStringLiteral("商品") + sn : name},
                                              {"g_jm", QStringLiteral("SP")},
                                              {"dw_name", QStringLiteral("个")},
                                              {"g_pjjj", averagePrice},
                                              {"g_jj", averagePrice},
                                              {"g_kc", 0.0},
                                              {"g_cgpl", 0},
                                              {"g_gdcbj", 0}});
}

// ck_default is 0, so adding a warehouse does not mark it as the default one.
void PostingTest::addWarehouse(const QString &sn, const QString &name)
{
    db().insert(QStringLiteral("jxc_ckxx"),
                {{"ck_sn", sn}, {"ck_name", name.isEmpty() ? QStringLiteral("仓库") + sn : name}, {"ck_default", 0}});
}

// The balance ghs_lwje starts at 0, so whatever a test reads there later comes from the documents
// it posted.
void PostingTest::addSupplier(const QString &sn, const QString &name)
{
    db().insert(
        QStringLiteral("jxc_ghsxx"),
        {{"ghs_sn", sn}, {"ghs_name", name.isEmpty() ? QStringLiteral("供货商") + sn : name}, {"ghs_lwje", 0.0}});
}

// The code serves as hy_bh as well, and hl_sn is fixed at 100001. Both hy_jf and hy_ye start at 0.
void PostingTest::addMember(const QString &sn, const QString &name)
{
    db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", sn},
                                             {"hy_bh", sn},
                                             {"hy_name", name.isEmpty() ? QStringLiteral("会员") + sn : name},
                                             {"hl_sn", QStringLiteral("100001")},
                                             {"hy_jf", 0.0},
                                             {"hy_ye", 0.0}});
}

void PostingTest::addStaff(const QString &sn, const QString &name)
{
    db().insert(
        QStringLiteral("jxc_user"),
        {{"u_sn", sn}, {"u_name", name.isEmpty() ? QStringLiteral("员工") + sn : name}, {"u_cgpl", 0}, {"u_xspl", 0}});
}

namespace {

// A given amount wins even when it is 0, because only an absent value falls back to the product:
// 20 at 10 gives 200.
double lineAmount(const PurchaseLine &l) { return l.amount.value_or(l.qty * l.price); }

// Any due from 0 upwards is taken as given, so 0 means nothing is owed, and a negative one asks
// for the sum. Lines of 200 and 30 give 230; no lines give 0.
double headDue(const QVector<PurchaseLine> &lines, const PurchaseHead &head)
{
    if (head.due >= 0)
        return head.due;
    double sum = 0;
    for (const PurchaseLine &l : lines)
        sum += lineAmount(l);
    return sum;
}

} // namespace

// Writes the header and then its lines, tied together by the bill number, without posting or
// opening a transaction; receive() does both around it.
void PostingTest::writePurchaseReceipt(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                                       const PurchaseHead &head)
{
    const double due = headDue(lines, head);
    // A paid amount of 0 is kept and stands for an unpaid receipt; only a negative one means paid
    // in full.
    const double paid = head.paid >= 0 ? head.paid : due;
    db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", billNo},
                                            {"ghs_sn", head.supplier},
                                            {"ck_sn", head.warehouse},
                                            {"j_jhrq", date},
                                            {"j_yfje", due},
                                            {"j_sfje", paid},
                                            {"u_sn", head.handler},
                                            {"j_note", head.note},
                                            {"a_name", QStringLiteral("admin")},
                                            {"j_sn2", QString()},
                                            {"j_fpje", head.invoiced},
                                            {"j_fpno", QString()},
                                            {"j_status", 1},
                                            {"j_jsfs", head.settleMode},
                                            {"j_kmmc", head.account}});
    // With no tax, the taxed price equals the price and the total equals the amount. The received
    // quantity falls back to the full quantity, but an explicit 0 is kept, which allows a line
    // with nothing received yet.
    for (const PurchaseLine &l : lines) {
        const double amount = lineAmount(l);
        db().insert(QStringLiteral("jxc_jhsp"), {{"j_sn", billNo},
                                                 {"g_sn", l.goods},
                                                 {"jh_dj", l.price},
                                                 {"jh_sl", l.qty},
                                                 {"jh_je", amount},
                                                 {"jh_tax", 0.0},
                                                 {"jh_taxdj", l.price},
                                                 {"jh_taxje", 0.0},
                                                 {"jh_zje", amount},
                                                 {"jh_rksl", l.received.value_or(l.qty)},
                                                 {"jh_qxsl", 0.0},
                                                 {"jh_dzl", 1.0},
                                                 {"a_name", QStringLiteral("admin")}});
    }
}

// Mirrors writePurchaseReceipt for returns, with the signs split: a return of 10 pieces at 3
// stores -30 in the header as due and paid, while its line keeps quantity 10 and amount 30.
void PostingTest::writePurchaseReturn(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                                      const PurchaseHead &head)
{
    // Defaults are resolved before the signs are turned in the insert, so the marker -1 is never
    // stored as an amount of 1.
    const double due = headDue(lines, head);
    const double paid = head.paid >= 0 ? head.paid : due;
    db().insert(QStringLiteral("jxc_thd"), {{"gl_djh", billNo},
                                            {"ghs_sn", head.supplier},
                                            {"ck_sn", head.warehouse},
                                            {"th_thrq", date},
                                            {"th_yfje", -due},
                                            {"th_sfje", -paid},
                                            {"u_sn", head.handler},
                                            {"th_note", head.note},
                                            {"th_status", 1},
                                            {"th_jsfs", head.settleMode},
                                            {"th_kmmc", head.account},
                                            {"th_fpje", -head.invoiced},
                                            {"th_fpno", QString()},
                                            {"a_name", QStringLiteral("admin")}});
    // gl_djh2 and id2 point to the receipt line being returned and stay empty and 0 when the
    // caller names none. The received field of the line is not used for returns.
    for (const PurchaseLine &l : lines) {
        const double amount = lineAmount(l);
        db().insert(QStringLiteral("jxc_thsp"), {{"gl_djh", billNo},
                                                 {"g_sn", l.goods},
                                                 {"th_dj", l.price},
                                                 {"th_sl", l.qty},
                                                 {"th_dzl", 1.0},
                                                 {"th_je", amount},
                                                 {"th_tax", 0.0},
                                                 {"th_taxdj", l.price},
                                                 {"th_taxje", 0.0},
                                                 {"th_zje", amount},
                                                 {"gl_djh2", l.sourceBill},
                                                 {"id2", l.sourceLineId},
                                                 {"a_name", QStringLiteral("admin")}});
    }
}

// The document is written first because posting is given only its number. The commit is reached
// only when both steps have returned, so a document and its postings are kept together.
void PostingTest::receive(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                          const PurchaseHead &head)
{
    Transaction tx(db());
    writePurchaseReceipt(billNo, date, lines, head);
    PostPurchaseReceipt(db(), billNo);
    tx.commit();
}

// Same order as receive(). The caller passes positive quantities, and writePurchaseReturn turns
// the header's signs.
void PostingTest::giveBack(const QString &billNo, const QString &date, const QVector<PurchaseLine> &lines,
                           const PurchaseHead &head)
{
    Transaction tx(db());
    writePurchaseReturn(billNo, date, lines, head);
    PostPurchaseReturn(db(), billNo);
    tx.commit();
}

// Inserts the row exactly as given and returns what the insert reports as its id. Nothing is
// posted, so stock row and goods stay as they were, and the last three columns are left at 0.
// Quantity, price and amount are not checked against each other, and the sign is up to the caller:
// an outgoing 5 at 10 is passed as -5 and -50.
qint64 PostingTest::addLedgerRow(const QString &flag, const QString &billNo, const QString &date, const QString &goods,
                                 double qty, double price, double amount, const QString &warehouse)
{
    return db().insert(QStringLiteral("jxc_goodslist"), {{"gl_flag", flag},
                                                         {"gl_djh", billNo},
                                                         {"gl_kdrq", date},
                                                         {"g_sn", goods},
                                                         {"gl_dj", price},
                                                         {"gl_sl", qty},
                                                         {"gl_je", amount},
                                                         {"gl_zje", amount},
                                                         {"ck_sn", warehouse},
                                                         {"gl_kc", 0.0},
                                                         {"gl_kczje", 0.0},
                                                         {"gl_pjjj", 0.0}});
}

// Sorting by date before id puts a backdated row in its place: one written last but dated
// 2025-03-02 comes ahead of an earlier one dated 2025-03-05.
Rows PostingTest::ledger(const QString &goods, const QString &warehouse)
{
    return db().query(QStringLiteral("select * from jxc_goodslist where g_sn = ? and ck_sn = ? order by gl_kdrq, id"),
                      {goods, warehouse});
}

// An empty result means there is no row at all, which a test can tell apart from a row with
// quantity 0.
std::optional<Row> PostingTest::stockRow(const QString &goods, const QString &warehouse)
{
    return db().one(QStringLiteral("select * from jxc_kcsp where g_sn = ? and ck_sn = ?"), {goods, warehouse});
}

// The column name is looked up in the fetched row, not bound into the SQL, hence the select of all
// columns. An unknown goods gives 0, the same as a stored zero, so a test for 0 does not show that
// the goods exists.
double PostingTest::goodsValue(const QString &goods, const QString &column)
{
    const auto row = db().one(QStringLiteral("select * from jxc_goods where g_sn = ?"), {goods});
    return row ? row->num(column) : 0;
}

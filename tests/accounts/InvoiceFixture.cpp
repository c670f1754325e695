// Invoice register test fixture.
#include "InvoiceFixture.h"

#include "common/PostPurchase.h"
#include "common/PostSale.h"
#include "common/SystemParams.h"
#include "database/Database.h"

namespace {

// Where one document kind keeps its header, lines and columns.
struct Shape {
    // p prefixes the header columns and lp the line columns; they differ for CJ, which uses "j_"
    // and "jh_". moved is null for the two returns, and post then leaves that column out of the
    // line.
    const char *kind, *head, *lines, *number, *date, *partner, *p, *lp, *moved;
    // True for the returns. It flips the sign of the header's due, paid and invoiced amounts; the
    // line amounts stay positive.
    bool negated;
    void (*post)(Database &, const QString &);
};
// The values are matched to Shape by position, so a field added there must take the same place in
// these rows.
const Shape shapes[] = {
    {"XS", "jxc_lsxsd", "jxc_lsxssp", "gl_djh", "ls_xsrq", "kh_sn", "ls_", "ls_", "ls_cksl", false, PostSale},
    {"XT", "jxc_xsthd", "jxc_xsthsp", "gl_djh", "th_xsrq", "kh_sn", "th_", "th_", nullptr, true, PostSalesReturn},
    {"CJ", "jxc_jhd", "jxc_jhsp", "j_sn", "j_jhrq", "ghs_sn", "j_", "jh_", "jh_rksl", false, PostPurchaseReceipt},
    {"CT", "jxc_thd", "jxc_thsp", "gl_djh", "th_thrq", "ghs_sn", "th_", "th_", nullptr, true, PostPurchaseReturn},
};

// Text for the fp_djtxt of rows that addRow writes. A kind other than CJ, CP and XP falls through
// to the sales text, the returns XT and CT included.
QString kindText(const QString &kind)
{
    if (kind == QLatin1String("CJ"))
        return QStringLiteral("采购进货单");
    if (kind == QLatin1String("CP") || kind == QLatin1String("XP"))
        return QStringLiteral("增加发票");
    return QStringLiteral("商品销售单");
}

// Joins a prefix and a column suffix into a column name: l1("jh_", "je") gives "jh_je".
QString l1(const char *a, const char *b = "") { return QString::fromLatin1(a) + QString::fromLatin1(b); }

} // namespace

void InvoiceTest::SetUp()
{
    // The base goes first, so the settings below stand over whatever it sets and db() is ready for
    // the goods.
    AccountsTest::SetUp();
    InvoicesOn = QStringLiteral("True");
    AllowNegativeStock = QStringLiteral("True");
    CostMethod = QStringLiteral("0");
    UseFixedCost = QStringLiteral("False");
    MoneyPerPoint = QStringLiteral("10");
    PointsRule = QStringLiteral("1");
    // The same goods number that post puts on its document lines.
    insertShopGoods(db(), QStringLiteral("000001"), 10, 1000, QStringLiteral("可乐"));
}

// Writes a header and one line of quantity 1, then runs the kind's posting function on the number.
// post("CT", "CT1", date, 50) stores th_yfje as -50 in the header and th_je as 50 in the line.
void InvoiceTest::post(const QString &kind, const QString &billNo, const QString &date, double due, double paid,
                       double invoiced, int mode)
{
    const Shape *s = nullptr;
    for (const Shape &x : shapes)
        if (kind == QLatin1String(x.kind))
            s = &x;
    // A fatal assertion in a helper returns from the helper alone: with an unknown kind nothing is
    // written, and the calling test goes on.
    ASSERT_TRUE(s);
    const double sign = s->negated ? -1 : 1;
    // Header, line and posting share one transaction, committed once the posting function has
    // returned.
    Transaction tx(db());
    db().insert(l1(s->head), {{l1(s->number), billNo},
                              {l1(s->partner), QStringLiteral("100002")},
                              {"ck_sn", QStringLiteral("100001")},
                              {l1(s->date), date},
                              {l1(s->p, "yfje"), sign * due},
                              {l1(s->p, "sfje"), sign * paid},
                              {l1(s->p, "fpje"), sign * invoiced},
                              {l1(s->p, "fpno"), QString()},
                              {l1(s->p, "note"), QStringLiteral("备注")},
                              {l1(s->p, "status"), 1},
                              {l1(s->p, "checker"), QStringLiteral("admin")},
                              {l1(s->p, "jsfs"), mode},
                              {l1(s->p, "kmmc"), QStringLiteral("现金")},
                              {"u_sn", QStringLiteral("100001")},
                              {"a_name", QStringLiteral("admin")}});
    // With quantity 1 and no tax, the price, the amount and the taxed price all equal the due
    // amount.
    QVector<QPair<QString, QVariant>> line{{l1(s->number), billNo},
                                           {"g_sn", QStringLiteral("000001")},
                                           {l1(s->lp, "dj"), due},
                                           {l1(s->lp, "sl"), 1.0},
                                           {l1(s->lp, "je"), due},
                                           {l1(s->lp, "zje"), due},
                                           {l1(s->lp, "taxdj"), due},
                                           {l1(s->lp, "tax"), 0.0},
                                           {l1(s->lp, "taxje"), 0.0},
                                           {l1(s->lp, "dzl"), 1.0},
                                           {"a_name", QStringLiteral("admin")}};
    // A null name would turn into an empty column name in the insert.
    if (s->moved)
        line.append({l1(s->moved), 1.0});
    db().insert(l1(s->lines), line);
    // The posting function is handed just the number, so the header and line have to be in the
    // tables by now.
    s->post(db(), billNo);
    tx.commit();
}

qint64 InvoiceTest::rowOf(const QString &billNo)
{
    // The lowest id stands for the row written first when several share the number.
    return qint64(num(QStringLiteral("select min(id) from jxc_fpdjb where gl_djh = ?"), {billNo}));
}

QStringList InvoiceTest::chain(const QString &type, const QString &partner)
{
    QStringList out;
    // Pending rows, with fp_check 0, are left out. The id settles the order of rows with equal
    // fp_rq, so the result shows the running amount step by step.
    for (const Row &r : db().query(QStringLiteral("select gl_djh, fp_ljje from jxc_fpdjb where fp_type = ? and "
                                                  "fp_ghskh = ? and fp_check <> 0 order by fp_rq, id"),
                                   {type, partner}))
        out << r.text(0) + QLatin1Char('=') + accounts::amountText(r.num("fp_ljje"));
    return out;
}

// Bypasses posting and returns the new row's id. fp_ljje starts at 0, so chain shows no useful
// amounts for such rows until a recalculation has run over them.
qint64 InvoiceTest::addRow(const QString &type, const QString &billNo, const QString &date, double due, double invoiced,
                           bool counted, const QString &kind, const QString &partner)
{
    return db().insert(QStringLiteral("jxc_fpdjb"), {{"gl_djh", billNo},
                                                     {"fp_rq", date},
                                                     {"fp_yfje", due},
                                                     {"fp_sfje", 0.0},
                                                     {"fp_kpje", invoiced},
                                                     {"fp_qcje", 0.0},
                                                     {"fp_ljje", 0.0},
                                                     {"fp_flag", 1},
                                                     {"fp_type", type},
                                                     {"fp_djlx", kind},
                                                     {"fp_djtxt", kindText(kind)},
                                                     {"fp_note", QString()},
                                                     {"fp_ghskh", partner},
                                                     {"fp_check", counted ? 1 : 0},
                                                     {"u_sn", QStringLiteral("100001")},
                                                     {"a_name", QStringLiteral("admin")}});
}

// An id of 0 is passed for a manual invoice still to be added, and an existing row's id for
// registering or modifying.
invoices::InvoiceInput InvoiceTest::input(qint64 id, double amount, const QString &date)
{
    invoices::InvoiceInput in;
    in.id = id;
    in.partnerSn = QStringLiteral("100002");
    in.handlerSn = QStringLiteral("100001");
    in.date = date;
    in.amount = amount;
    // The blanks around the number and the note are deliberate: tests expect the stored values
    // without them.
    in.invoiceNo = QStringLiteral(" FP001 ");
    in.note = QStringLiteral(" 发票 ");
    return in;
}

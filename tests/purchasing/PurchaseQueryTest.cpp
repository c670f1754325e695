// The purchase and return query on a small fixture of audited receipts and returns: the
// document list's kinds, order and search, the summary net of returns, the detail view,
// the document and audit date, cancelling listed audits and the whole-document return.
#include "ReturnSupport.h"

#include "frame/DateRange.h"
#include "purchasing/PurchaseQuery.h"

using namespace purchasing;

namespace {

// Each test starts from three audited documents dated today: r1 brings in 10 of goods 10000001 at
// 8 (80.00, nothing paid), r2 brings in 4 of 10000002 at 2.5 (10.00, paid in full), and t1 sends 3
// of r1's goods back at 8 (24.00, not yet refunded). The tests compare whole result lists with
// these numbers, so another audited document added to SetUp would change most expectations.
class PurchaseQueryTest : public ReturnTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the steps below already use the database and
        // settings it provides.
        ReturnTest::SetUp();
        // Owed in full: nothing paid, the rest on account.
        r1 = newNumber();
        key(r1, QStringLiteral("10000001"), 10, 8);
        purchasing::saveReceipt(db(), header(r1, 0.0, 1), settings());
        EXPECT_TRUE(purchasing::auditReceipt(db(), r1, settings()).ok);
        receive(QStringLiteral("10000002"), 4, 2.5);
        // Read straight after receive(), since lastReceipt() simply takes the newest header;
        // another receipt saved in between would be picked instead.
        r2 = lastReceipt();
        // Setting paid equal to payable keeps r2 out of the owed documents. The original number
        // and the remark are the texts the search test looks for.
        db().exec(QStringLiteral("update jxc_jhd set j_sfje = j_yfje, j_sn2 = 'YS-77', j_note = '加急' where j_sn = ?"),
                  {r2});
        t1 = pendingReturn(QStringLiteral("10000001"), 3, 8, 0); // the refund still open
        EXPECT_TRUE(auditReturn(db(), t1, returnSettings()).ok());
    }
    QString lastReceipt() { return db().text(QStringLiteral("select j_sn from jxc_jhd order by id desc limit 1")); }

    PurchaseQueryFilter filter() const
    {
        PurchaseQueryFilter f;
        f.from = rangeStartText(QDate::currentDate());
        f.to = rangeEndText(QDate::currentDate());
        return f;
    }
    // Keeps the rows in the order the statement gives them, duplicates included, so comparing the
    // result checks sorting and row count as well as which documents were found.
    QStringList column(const QString &sql, const Params &params, const char *field)
    {
        QStringList out;
        for (const Row &r : db().query(sql, params))
            out << r.text(QString::fromLatin1(field));
        return out;
    }
    QStringList documents(const PurchaseQueryFilter &f)
    {
        // The builder fills p while it writes the statement, so it has to run before the query
        // that binds those values.
        Params p;
        const QString sql = purchaseDocumentsSql(f, p);
        return column(sql, p, "djh");
    }

    QString r1, r2, t1;
};

TEST_F(PurchaseQueryTest, ReceiptsComeBeforeReturnsAndHigherNumbersFirst)
{
    EXPECT_EQ(documents(filter()), (QStringList{r2, r1, t1}));
    auto f = filter();
    // Ascending turns the order round only within a kind: r1 now precedes r2, but the return still
    // comes last.
    f.ascending = true;
    EXPECT_EQ(documents(f), (QStringList{r1, r2, t1}));
}

// The expectation is a function, not a list, because the parameters are created before any fixture
// has run and the document numbers exist only after SetUp.
struct KindCase {
    const char *name;
    const char *kind;
    QStringList (*expected)(const QString &r1, const QString &r2, const QString &t1);
};

class QueryKindTest : public PurchaseQueryTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(QueryKindTest, DataFilterPicksTheDocuments)
{
    auto f = filter();
    f.kind = QString::fromLatin1(GetParam().kind);
    EXPECT_EQ(documents(f), GetParam().expected(r1, r2, t1));
}

// An empty kind applies no restriction. Under "qk" only r1 remains: 80.00 payable and nothing
// paid, against 10.00 of 10.00 paid on r2. The lambdas must stay without captures to convert to
// the plain function pointer in KindCase.
INSTANTIATE_TEST_SUITE_P(
    Kinds, QueryKindTest,
    ::testing::Values(KindCase{"all", "", [](const QString &a, const QString &b, const QString &c) { return QStringList{b, a, c}; }},
                      KindCase{"receipts", "cj", [](const QString &a, const QString &b, const QString &) { return QStringList{b, a}; }},
                      KindCase{"returns", "ct", [](const QString &, const QString &, const QString &c) { return QStringList{c}; }},
                      // The paid receipt and the return with its refund open (negative) are not owed.
                      KindCase{"owed", "qk", [](const QString &a, const QString &, const QString &) { return QStringList{a}; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PurchaseQueryTest, SearchTextFindsNumberOriginalNumberRemarkAndSupplier)
{
    // Gives the supplier a known ghs_jm, so that typing "ptg" must find PTGHS by its beginning and
    // without regard to case. All three documents belong to this supplier, which is why its texts
    // list them all.
    db().exec(QStringLiteral("update jxc_ghsxx set ghs_jm = 'PTGHS' where ghs_sn = '100001'"));
    const struct {
        QString key;
        QStringList expected;
    } cases[] = {{r1, {r1}},
                 {QStringLiteral("ys-77"), {r2}},
                 {QStringLiteral("加急"), {r2}},
                 {QStringLiteral("100001"), {r2, r1, t1}},
                 {QStringLiteral("普通"), {r2, r1, t1}},
                 {QStringLiteral("ptg"), {r2, r1, t1}},
                 {QStringLiteral("无此单"), {}}};
    for (const auto &c : cases) {
        auto f = filter();
        f.key = c.key;
        // The search text is added to the failure message because all cases share this one check.
        EXPECT_EQ(documents(f), c.expected) << c.key.toStdString();
    }
}

TEST_F(PurchaseQueryTest, WarehouseOperatorAndDateKindFilterTheDocuments)
{
    auto f = filter();
    f.warehouseSn = QStringLiteral("100002");
    EXPECT_TRUE(documents(f).isEmpty());
    // The warehouse goes back to 100001 before the operator is set, so that warehouse 100002
    // cannot be the reason for the second empty list.
    f.warehouseSn = QStringLiteral("100001");
    f.operatorName = QStringLiteral("someone");
    EXPECT_TRUE(documents(f).isEmpty());
    // Audited yesterday but keyed today: only the audit date of yesterday finds it.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    db().exec(QStringLiteral("update jxc_jhd set j_chkrq = ? where j_sn = ?"), {yesterday, r1});
    auto y = filter();
    y.from = rangeStartText(QDate::currentDate().addDays(-1));
    y.to = rangeEndText(QDate::currentDate().addDays(-1));
    EXPECT_TRUE(documents(y).isEmpty());
    y.auditDate = true;
    EXPECT_EQ(documents(y), QStringList{r1});
}

TEST_F(PurchaseQueryTest, SummaryIsNetOfReturnsAndDetailListsEveryLedgerRow)
{
    Params p;
    QString sql = purchaseSummarySql(filter(), p);
    const Rows rows = db().query(sql, p);
    // One row for each goods, not for each document: three documents give two rows. For 10000001
    // the return is taken off the receipt, 10 - 3 = 7 pieces and 80 - 24 = 56.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).text(QStringLiteral("g_sn")), QStringLiteral("10000001"));
    EXPECT_DOUBLE_EQ(rows.at(0).num(QStringLiteral("sl")), 7);
    EXPECT_DOUBLE_EQ(rows.at(0).num(QStringLiteral("zje")), 56);
    sql = purchaseSummaryLedgerSql(filter(), QStringLiteral("10000001"), p);
    // The rows behind one summary line: r2 is absent because it holds only goods 10000002.
    EXPECT_EQ(column(sql, p, "gl_djh"), (QStringList{r1, t1}));
    sql = purchaseDetailsSql(filter(), p);
    EXPECT_EQ(column(sql, p, "gl_djh"), (QStringList{r2, r1, t1}));
    // The returns alone; the owed documents' rows only; a category that no goods has.
    auto f = filter();
    f.kind = QStringLiteral("ct");
    sql = purchaseDetailsSql(f, p);
    EXPECT_EQ(column(sql, p, "gl_djh"), QStringList{t1});
    f.kind = QStringLiteral("qk");
    sql = purchaseSummarySql(f, p);
    EXPECT_EQ(column(sql, p, "g_sn"), QStringList{QStringLiteral("10000001")});
    // The kind is cleared so that the category alone decides: 9 matches nothing, 10 matches all
    // three detail rows.
    f.kind.clear();
    f.categorySn = QStringLiteral("9");
    sql = purchaseSummarySql(f, p);
    EXPECT_TRUE(db().query(sql, p).isEmpty());
    f.categorySn = QStringLiteral("10");
    sql = purchaseDetailsSql(f, p);
    EXPECT_EQ(db().query(sql, p).size(), 3);
    // A search text in the goods name finds the detail rows.
    f = filter();
    f.key = QStringLiteral("橡皮");
    sql = purchaseDetailsSql(f, p);
    EXPECT_EQ(column(sql, p, "gl_djh"), QStringList{r2});
}

TEST_F(PurchaseQueryTest, CancelAllReportsTheCountsAndPutsTheDocumentsBack)
{
    // A goods-receipt line of the first receipt refuses its cancellation.
    db().insert(QStringLiteral("jxc_rksp"), {{QStringLiteral("gl_djh"), QStringLiteral("RK2612160001")},
                                             {QStringLiteral("j_sn"), r1},
                                             {QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                             {QStringLiteral("rk_sl"), 1}});
    // Emptied here so that the single message counted below can only come from the cancelling.
    clearMessages();
    // The list is built before anything is cancelled, in the order r2, r1, t1. The refusal of r1
    // in the middle must not stop t1 from being cancelled.
    const auto result = cancelListedAudits(db(), documents(filter()));
    EXPECT_EQ(result.listed, 3);
    EXPECT_EQ(result.cancelled, 2);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(OptFlag.isEmpty());
    EXPECT_EQ(cancelAllMessage(result), QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，\r\n\r\n"
                                                       "如果有未取消审核的单据，\r\n\r\n请单独取消审核！"));
    // A cancelled document leaves the query, which lists audited ones, so only the refused receipt
    // is still found.
    EXPECT_EQ(documents(filter()), QStringList{r1});
    EXPECT_EQ(db().number(QStringLiteral("select j_status from jxc_jhd where j_sn = ?"), {r2}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select th_status from jxc_thd where gl_djh = ?"), {t1}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh in (?, ?)"), {r2, t1}), 0);
    // The stock is back to what the first receipt alone brought in.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn = '10000001'")), 10);
    // The sum over no rows is null; coalesce lets the check pass whether the stock row is gone or
    // stands at 0.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select coalesce(sum(kc_sl), 0) from jxc_kcsp where g_sn = '10000002'")), 0);
}

TEST_F(PurchaseQueryTest, WholeDocumentReturnCopiesMarksRefusesAgainAndIsFreedByDeleting)
{
    const QString n = newNumber();
    // Three lines of 6 x 2 = 12 each make the 36.00 paid in the header, so no difference arises on
    // saving.
    for (const char *g : {"10000001", "10000002", "10000003"})
        key(n, QString::fromLatin1(g), 6, 2);
    purchasing::saveReceipt(db(), header(n, 36.0), settings());
    ASSERT_TRUE(purchasing::auditReceipt(db(), n, settings()).ok);
    EXPECT_EQ(wholeReturnRefusal(db(), t1), QStringLiteral("单据") + t1 + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
    // An empty text means the return is allowed; otherwise the text is the reason shown to the
    // operator.
    ASSERT_TRUE(wholeReturnRefusal(db(), n).isEmpty());
    ASSERT_TRUE(wholeReturnReceipt(db(), n).has_value());

    const QString ret = returnNumber();
    EXPECT_EQ(copyReceiptIntoReturn(db(), n, ret, CurAdminName), 3);
    // The join pairs each return line with the receipt line of the same goods, which is
    // unambiguous because the receipt has each goods once. id2 must then equal that line's id.
    const Rows lines = db().query(QStringLiteral("select t.th_sl, t.gl_djh2, t.id2, j.id jid from jxc_thsp t "
                                                 "join jxc_jhsp j on j.j_sn = t.gl_djh2 and j.g_sn = t.g_sn "
                                                 "where t.gl_djh = ? order by t.id"),
                                  {ret});
    ASSERT_EQ(lines.size(), 3);
    for (const Row &r : lines) {
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("th_sl")), 6);
        EXPECT_EQ(r.text(QStringLiteral("gl_djh2")), n);
        EXPECT_EQ(r.integer(QStringLiteral("id2")), r.integer(QStringLiteral("jid")));
    }
    // A second window copies the same receipt before the first saves.
    const QString other = QStringLiteral("CT") + ret.mid(2, 6) + QStringLiteral("99999");
    copyReceiptIntoReturn(db(), n, other, QStringLiteral("other"));

    auto h = returnHeader(ret, 0);
    // Naming the source receipt makes the save mark it: j_th becomes 1 and j_dhdid holds the
    // number the return was saved under.
    h.sourceReceipt = n;
    const auto saved = saveReturn(db(), h, returnSettings());
    EXPECT_TRUE(saved.refused.isEmpty());
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {n}), 1);
    EXPECT_EQ(db().text(QStringLiteral("select j_dhdid from jxc_jhd where j_sn = ?"), {n}), saved.billNo);
    EXPECT_EQ(wholeReturnRefusal(db(), n), QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));

    // The second save is refused and writes nothing.
    auto h2 = returnHeader(other, 0);
    h2.sourceReceipt = n;
    const int headers = count(QStringLiteral("select count(*) from jxc_thd"));
    // The second copy was keyed under this operator, so the save has to run under the same name.
    // The name is global and is put back at once for the steps that follow.
    CurAdminName = QStringLiteral("other");
    const auto second = saveReturn(db(), h2, returnSettings());
    CurAdminName = QStringLiteral("admin");
    EXPECT_EQ(second.refused, QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    // Neither a new header nor a changed link: the receipt still points to the first return.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), headers);
    EXPECT_EQ(db().text(QStringLiteral("select j_dhdid from jxc_jhd where j_sn = ?"), {n}), saved.billNo);

    // Deleting the pending return also clears the mark on its receipt, which may then be returned
    // again.
    deletePendingReturn(db(), saved.billNo);
    EXPECT_EQ(db().number(QStringLiteral("select j_th from jxc_jhd where j_sn = ?"), {n}), 0);
    EXPECT_TRUE(wholeReturnRefusal(db(), n).isEmpty());
}

} // namespace

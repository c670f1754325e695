// Cancelling audits: the refusals and questions, and a round trip for each of the ten
// kinds (post, cancel, and every book is back but for what the cancellation leaves).
#include "PostSaleTest.h"

#include "common/Accounts.h"
#include "common/CancelAudit.h"
#include "common/DocumentKind.h"
#include "common/PostStock.h"
#include "common/CashJournal.h"
#include "common/Ledger.h"
#include "common/PostSale.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"

#include "database/Rounding.h"

#include <QMap>
#include <QSet>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Every value the postings move, keyed "table|row|column"; a row that exists on one side
// only shows as "table|row|+" or "table|row|-".
using State = QMap<QString, QString>;

// One table to compare. The three strings are pasted into a select in capture(), so they have to
// be valid SQL text as they stand; nothing is bound or quoted.
struct Watched {
    const char *table;
    // An SQL expression, not just a column name: 'g_sn || '/' || ck_sn' joins two columns into one
    // row key such as 000001/W2. It must be unique within the table, because a second row with the
    // same key would overwrite the first in the State map.
    const char *key;
    // Separated by a comma and exactly one space. capture() splits on that pair to get the names
    // it then reads from the row, so another spacing would yield names that match no column.
    const char *columns;
};

// Document headers and jxc_log are not listed, so a status change or a log entry never shows up as
// a difference; the tests check those with their own queries. For tables keyed by id, a row that
// is deleted and written again under a new id counts as one row gone and one added, not as
// unchanged.
const Watched watched[] = {
    {"jxc_kcsp", "g_sn || '/' || ck_sn", "kc_sl, kc_zsl, kc_cbj, kc_xssl"},
    {"jxc_goods", "g_sn", "g_kc, g_pjjj, g_cgpl, g_xspl"},
    {"jxc_goodslist", "id", "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje"},
    {"jxc_ysyfk", "id", "k_ljje"},
    {"jxc_ghsxx", "ghs_sn", "ghs_lwje"},
    {"jxc_fpdjb", "id", "fp_ljje"},
    {"jxc_xjyh", "id", "xj_je, xj_ljje"},
    {"jxc_hyxx", "hy_sn", "hy_jf, hy_zjf, hy_zhje, hy_zje, hy_ye, hl_sn"},
    {"jxc_hyxf", "id", "hs_zsje, xf_zsrq"},
    {"jxc_rklist", "id", "gl_sysl"},
    {"jxc_cklist", "id", "gl_sl"},
    {"jxc_kcjs", "js_rq || '/' || ck_sn", "js_sl, js_zje"},
    {"jxc_user", "u_sn", "u_cgpl, u_xspl"},
};

// Fixture for posting a document and cancelling it again. SetUp() builds fixed books, capture()
// reads the watched tables into a map, differences() compares two such maps, and roundTrip() ties
// them together around the two actions. Helpers below write stock documents directly for the kinds
// that have no ready posting call here.
class RoundTrip : public SalePostingTest {
protected:
    // The quantities and prices are part of the expectations further down: 000001 is bought as 20
    // at 5 and as 10 at 6 in W2, 000002 as 20 at 3, 000003 as 10 at 8. Changing one of them moves
    // averages, balances and messages that the tests spell out.
    void SetUp() override
    {
        SalePostingTest::SetUp();
        CurRoleSn = QStringLiteral("100001");
        // "1" costs by first in, first out, so receipts form layers and issues draw on them;
        // jxc_rklist and jxc_cklist are watched for that reason. One refusal test switches to "0",
        // the moving average, to get past the layer check.
        CostMethod = QStringLiteral("1");
        InvoicesOn = QStringLiteral("True");
        ReferrerPointsOn = QStringLiteral("True");
        ReferrerPointsDivisor = QStringLiteral("10");
        CarryRemainder = QStringLiteral("True");
        addGoods(QStringLiteral("000003"), 8, QStringLiteral("果汁"));
        addWarehouse(QStringLiteral("W2"), QStringLiteral("二号库"));
        addMember(QStringLiteral("R1"), QStringLiteral("推荐人"));
        // hy_fsn makes R1 the referrer of M1, which goes with the referrer points switched on
        // above. Since jxc_hyxx is watched as a whole, any change to R1 has to be undone as well
        // as those to M1.
        db().exec(QStringLiteral(
            "update jxc_hyxx set hy_fsn = 'R1', hy_zhje = 50, hy_zje = 0, hy_zjf = 0, hy_sj = 1 where hy_sn = 'M1'"));
        db().insert(QStringLiteral("jxc_hyyh"), {{"hh_sn", QStringLiteral("CB")}, {"hh_yh2", 10}, {"hh_yh3", 1}});
        db().exec(QStringLiteral("update jxc_hyxx set hh_sn = 'CB' where hy_sn = 'M1'"));

        // The receipt comes to 20 * 5 + 20 * 3 + 10 * 8 = 240 with 100 paid, so a supplier debt
        // exists before any test posts its own document.
        PurchaseHead partly;
        partly.paid = 100;
        receive(
            QStringLiteral("CJ0001"), QStringLiteral("2025-03-01"),
            {{QStringLiteral("000001"), 20, 5}, {QStringLiteral("000002"), 20, 3}, {QStringLiteral("000003"), 10, 8}},
            partly);
        PurchaseHead second;
        second.warehouse = QStringLiteral("W2");
        receive(QStringLiteral("CJ0002"), QStringLiteral("2025-03-02"), {{QStringLiteral("000001"), 10, 6}}, second);
        // Dated 2025-03-20, after the 2025-03-10 most tests post on. Their documents therefore go
        // in before an existing ledger row, and the cancellation has to bring the running figures
        // of that later row back too. The sale is worth 2 * 10 + 1 * 6 = 26 with 10 paid, which
        // leaves M1 owing 16.
        SaleDocHead later;
        later.member = QStringLiteral("M1");
        later.paid = 10;
        sell(QStringLiteral("XS0009"), QStringLiteral("2025-03-20"),
             {{QStringLiteral("000001"), 2, 10}, {QStringLiteral("000002"), 1, 6}}, later);
    }

    // Reads the watched tables into one flat map. Values are kept as text, so two captures agree
    // only if the stored figures print the same; there is no tolerance for small numeric
    // differences.
    State capture()
    {
        // Settling comes first on every capture, so the jxc_kcjs rows are compared in the same
        // settled state on both sides and not in whatever state the last posting left them.
        SettleStockSnapshots(db());
        State s;
        for (const Watched &w : watched) {
            const QStringList columns = QString::fromLatin1(w.columns).split(QStringLiteral(", "));
            for (const Row &r : db().query(QStringLiteral("select ") + QString::fromLatin1(w.key)
                                           + QStringLiteral(" as k, ") + QString::fromLatin1(w.columns)
                                           + QStringLiteral(" from ") + QString::fromLatin1(w.table))) {
                const QString row = QString::fromLatin1(w.table) + QLatin1Char('|') + r.text(QStringLiteral("k"));
                // A marker for the row itself, with an empty value. differences() relies on it to
                // report a missing or new row once instead of once per column.
                s[row + QStringLiteral("|*")] = QString();
                for (const QString &c : columns)
                    s[row + QLatin1Char('|') + c] = r.text(c);
            }
        }
        return s;
    }

    // Compares in two passes: the first finds changed values and rows that are gone, the second
    // rows that are new. A changed value is reported under its own key, such as
    // "jxc_goods|000001|g_pjjj". A new row gives a single entry: the marker "jxc_hyxf|7|*" loses
    // its last character and becomes "jxc_hyxf|7|+".
    static QSet<QString> differences(const State &before, const State &after)
    {
        QSet<QString> diff;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                diff << (it.key().endsWith(QStringLiteral("|*")) ? it.key().chopped(1) + QLatin1Char('-') : QString());
            else if (after.value(it.key()) != it.value())
                diff << it.key();
        }
        // Only markers are looked at here. Values present on both sides were compared in the first
        // pass, and the columns of a new row would merely repeat what its "+" already says.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()) && it.key().endsWith(QStringLiteral("|*")))
                diff << it.key().chopped(1) + QLatin1Char('+');
        // The first pass adds an empty string for each column of a vanished row, whose marker has
        // already given the "-" entry. Without this removal a deleted row would leave a nameless
        // extra difference.
        diff.remove(QString());
        return diff;
    }

    // Posts (one transaction, as the audit does), cancels, and returns what differs from
    // the state before the posting.
    QSet<QString> roundTrip(const std::function<void()> &post, const std::function<void()> &cancel)
    {
        const State before = capture();
        post();
        const State posted = capture();
        // Guards against a test that proves nothing: if the posting had moved no watched value,
        // the comparison after the cancel would come out empty whatever the cancel did.
        EXPECT_FALSE(differences(before, posted).isEmpty());
        // Cleared right before the cancel, so the "ok" expected next has to come from this call
        // and not from an earlier one.
        CancelAuditResult.clear();
        cancel();
        EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
        // Compared with the state before the posting, not with the posted one, so what comes back
        // is exactly what the cancellation left behind. The caller decides which leftovers are
        // expected.
        return differences(before, capture());
    }

    // Reads the column from the row with the highest id, that is, the document written last. It
    // takes no document number, so call it only while the document under test is the newest in its
    // table.
    QString status(const QString &table, const QString &column)
    {
        return db().text(QStringLiteral("select ") + column + QStringLiteral(" from ") + table
                         + QStringLiteral(" order by id desc limit 1"));
    }

    // ---- the stock documents, written and posted as their windows do
    struct Move {
        QString goods;
        QString warehouse;
        double qty;   // signed: + into stock
        double price; // cost price of the movement; NaN: the cost at the date
        QString text; // ghs_name
    };
    // Writes the ledger rows and books them in a fixed order: settle the prices, insert all rows,
    // then stock, ledger and average per movement, and the month's snapshot last. It opens no
    // transaction, so callers that want one must wrap the call. The moves are taken by value
    // because missing prices are filled in on the copy.
    void postStock(const QString &flag, const QString &billNo, const QString &date, QVector<Move> moves,
                   bool changesTotal = true)
    {
        // All open prices are looked up before the first row is inserted. Done inside the insert
        // loop, a later movement's cost could be influenced by rows this same document had just
        // written.
        for (Move &m : moves)
            if (std::isnan(m.price))
                m.price = GetCostPriceAt(db(), m.goods, m.warehouse, date);
        QVector<qint64> ids;
        // ids runs parallel to moves: ids[i] is the ledger row of moves[i], and the booking loop
        // depends on that. Amounts carry the sign of the quantity, so 2 taken out at 8 is stored
        // as -16. The balance columns start at zero and are left to the recosting step.
        for (const Move &m : moves) {
            ids << db().insert(QStringLiteral("jxc_goodslist"),
                               {{"gl_flag", flag},
                                {"gl_djh", billNo},
                                {"gl_kdrq", date},
                                {"g_sn", m.goods},
                                {"g_name", m.goods},
                                {"gl_dj", m.price},
                                {"gl_sl", m.qty},
                                {"gl_je", R(m.qty * m.price, 2)},
                                {"gl_zje", R(m.qty * m.price, 2)},
                                {"gl_lr", 0.0},
                                {"ck_sn", m.warehouse},
                                {"ghs_sn", QString()},
                                {"ghs_name", m.text},
                                {"gl_kc", 0.0},
                                {"gl_kczje", 0.0},
                                {"gl_sqsl", 0.0},
                                {"gl_sqje", 0.0},
                                {"gl_pjjj", goodsValue(m.goods, QStringLiteral("g_pjjj"))},
                                {"gl_checker", QStringLiteral("admin")},
                                {"id2", 0}});
        }
        for (int i = 0; i < moves.size(); ++i) {
            const Move &m = moves[i];
            // A stocktake's ledger row takes its id2 from the counted line with the same document
            // and goods number. That line must therefore be inserted before postStock() is called;
            // with no matching line the subquery yields null.
            if (flag == QLatin1String("pd"))
                db().exec(QStringLiteral("update jxc_goodslist set id2 = (select id2 from jxc_kcpdsp where gl_djh = ? "
                                         "and g_sn = ?) where id = ?"),
                          {billNo, m.goods, ids[i]});
            AddToStockRow(db(), m.goods, m.warehouse, m.qty, m.qty, m.price);
            RecostGoodsLedger(db(), ids[i], QStringLiteral("0"));
            // With changesTotal false the warehouse rows still move but g_kc keeps its value,
            // which suits a movement that does not alter the goods' total.
            if (changesTotal)
                db().exec(QStringLiteral("update jxc_goods set g_kc = g_kc + ? where g_sn = ?"), {m.qty, m.goods});
            ApplyGoodsWideAverage(db(), m.goods, m.price);
        }
        // A set, so a warehouse that appears in several movements has its snapshot updated once.
        QSet<QString> warehouses;
        for (const Move &m : moves)
            warehouses << m.warehouse;
        // The month is the first seven characters of the date: "2025-03-10" gives "2025-03". This
        // needs dates in year-month-day form. The month is initialised before any warehouse in it
        // is updated.
        InitStockSnapshot(db(), date.left(7));
        for (const QString &w : warehouses)
            UpdateStockSnapshot(db(), w, date.left(7));
    }
    // A pending stocktake of 2025-03-10 counting goods 000003 (book 10 at cost 8) in the
    // main warehouse, audited through the posting engine.
    void auditStocktake(const QString &billNo, double counted)
    {
        // header() writes documents as already audited, so the status is set back to 0 right
        // after; the audit below is meant to do the posting itself.
        header(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_"), QStringLiteral("pd_rq"), billNo,
               QStringLiteral("2025-03-10"), {{"ck_sn", QStringLiteral("100001")}});
        db().exec(QStringLiteral("update jxc_kcpd set pd_status = 0 where gl_djh = ?"), {billNo});
        // The book quantity 10 and the price 8 are fixed, so this fits 000003 only while its stock
        // is as SetUp() left it. The difference is valued as counted minus book: a count of 9
        // gives (9 - 10) * 8 = -8, a count of 7 gives -24.
        db().insert(QStringLiteral("jxc_kcpdsp"), {{"gl_djh", billNo},
                                                   {"g_sn", QStringLiteral("000003")},
                                                   {"pd_sl", counted},
                                                   {"kc_sl", 10},
                                                   {"kc_zsl", 10},
                                                   {"pd_dj", 8},
                                                   {"pd_zje", (counted - 10) * 8},
                                                   {"a_name", QStringLiteral("admin")}});
        // A failing ASSERT leaves this function only; the calling test carries on, and its later
        // expectations may then fail as a consequence. Read this message first.
        const StockAuditResult r = AuditStockDocument(db(), StocktakeKind(), billNo);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
    }
    // Inserts the header of an audited document. The stock document tables share their column
    // endings and differ in the prefix, so "pd_" yields pd_status, pd_checker and pd_chkrq. The
    // date column has no common ending and is passed in full; it also serves as the audit date.
    // Columns particular to one kind go in through the last parameter.
    void header(const QString &table, const QString &prefix, const QString &dateColumn, const QString &billNo,
                const QString &date, const QVector<QPair<QString, QVariant>> &more = {})
    {
        QVector<QPair<QString, QVariant>> values{{"gl_djh", billNo},
                                                 {dateColumn, date},
                                                 {prefix + QStringLiteral("status"), 1},
                                                 {prefix + QStringLiteral("checker"), QStringLiteral("admin")},
                                                 {prefix + QStringLiteral("chkrq"), date}};
        values += more;
        db().insert(table, values);
    }
};

// Sorted and joined, so a failure prints what differs.
std::string text(const QSet<QString> &keys)
{
    // A QSet has no fixed order of iteration. Sorting makes equal sets give equal strings, without
    // which the comparisons could fail at random.
    QStringList list(keys.cbegin(), keys.cend());
    list.sort();
    return list.join(QStringLiteral("; ")).toStdString();
}

// The expected side goes through the same text() as the actual one, so the keys may be listed in
// any order. An empty list gives an empty string, meaning that nothing may differ.
std::string set(std::initializer_list<const char *> keys)
{
    QSet<QString> s;
    for (const char *k : keys)
        s << QString::fromUtf8(k);
    return text(s);
}

// Stands in a Move for "use the cost at the date". NaN equals nothing, not even itself, so
// postStock() has to recognise it with std::isnan and not with a comparison.
const double here = std::numeric_limits<double>::quiet_NaN();

// The receipt is worth 5 * 7 + 3 * 4 = 47 with 20 paid and 10 invoiced, so cash, supplier debt and
// invoice records are all in play beside the stock. It is dated between the receipts and the sale
// of SetUp().
TEST_F(RoundTrip, PurchaseReceipt)
{
    PurchaseHead h;
    h.paid = 20;
    h.invoiced = 10;
    const auto diff = roundTrip(
        [&] {
            receive(QStringLiteral("CJ0005"), QStringLiteral("2025-03-10"),
                    {{QStringLiteral("000001"), 5, 7}, {QStringLiteral("000002"), 3, 4}}, h);
        },
        [&] { CancelPurchaseAudit(db(), QStringLiteral("CJ0005")); });
    // Left in place: the handler's purchase count, and the goods-wide average of 000001:
    // the cancel refreshes it from the stock rows as they are now, and the sale since its last
    // refresh moved them (5.36 over 18 at 5 and 10 at 6, where 20 and 10 gave 5.33).
    EXPECT_EQ(text(diff), set({"jxc_goods|000001|g_pjjj", "jxc_user|100001|u_cgpl"}));
    // The header is outside the watched tables, so its return to pending is checked separately,
    // and so is the log entry.
    EXPECT_EQ(status(QStringLiteral("jxc_jhd"), QStringLiteral("j_status")), QStringLiteral("0"));
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核采购进货单CJ0005"));
}

// Returns 2 of the 20 bought at 5, dated before the later sale, so a layer is partly used up and
// has to be refilled by the cancel.
TEST_F(RoundTrip, PurchaseReturn)
{
    const auto diff = roundTrip(
        [&] {
            giveBack(QStringLiteral("CT0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000001"), 2, 5}});
        },
        [&] { CancelPurchaseReturnAudit(db(), QStringLiteral("CT0005")); });
    // The goods-wide average is refreshed from today's stock rows, as for the receipt.
    EXPECT_EQ(text(diff), set({"jxc_goods|000001|g_pjjj", "jxc_user|100001|u_cgpl"}));
    EXPECT_EQ(status(QStringLiteral("jxc_thd"), QStringLiteral("th_status")), QStringLiteral("0"));
}

// The widest case: a member sale settled partly in cash, partly from the stored balance and partly
// on account, with an invoice and a bonus instalment falling due. All of it is taken back except
// the salesperson's count and the instalment.
TEST_F(RoundTrip, Sale)
{
    // A monthly top-up bonus falls due at this sale; the instalment stays paid.
    db().insert(QStringLiteral("jxc_hyxf"), {{"gl_djh", QStringLiteral("XF1")},
                                             {"hy_sn", QStringLiteral("M1")},
                                             {"hs_zsfs", 2},
                                             {"hs_myje", 10},
                                             {"hs_zsje", 30},
                                             {"xf_zsrq", QStringLiteral("2000-01-01")}});
    // Kept apart from the captured state because the balance is expected to end higher than it
    // began, and a difference key tells that a value moved but not by how much.
    const double storedBefore = member(QStringLiteral("M1"), QStringLiteral("hy_zhje"));
    // Of the 45 due, 30 is paid and 5 comes from the stored balance, which leaves 10 on account.
    // Each of the three parts is booked in a different place and has to be undone there.
    SaleDocHead h;
    h.member = QStringLiteral("M1");
    h.due = 45;
    h.paid = 30;
    h.storedValue = 5;
    h.invoiced = 20;
    const auto diff = roundTrip(
        [&] {
            sell(QStringLiteral("XS0005"), QStringLiteral("2025-03-10"),
                 {{QStringLiteral("000001"), 3, 10, 5},
                  {QStringLiteral("000002"), 2, 8, 3, 1},
                  {QStringLiteral("00000000"), 0, 0, 0, 0, -1}},
                 h);
        },
        [&] { CancelSaleAudit(db(), QStringLiteral("XS0005")); });
    // The ids are assigned by the database, so the expected keys can only be built once the rows
    // exist. The first row was there before the sale and shows changed columns; the one numbered
    // XS0005 came with the posting and shows as "+".
    const auto top = db().one(QStringLiteral("select id from jxc_hyxf where gl_djh = 'XF1'"));
    const QString topUp = QStringLiteral("jxc_hyxf|") + top->text(0);
    const QString paid =
        QStringLiteral("jxc_hyxf|") + db().text(QStringLiteral("select id from jxc_hyxf where gl_djh = 'XS0005'"));
    // Left in place: the salesperson's count and the paid instalment.
    QSet<QString> expected{QStringLiteral("jxc_user|100001|u_xspl"), QStringLiteral("jxc_hyxx|M1|hy_zhje")};
    expected << topUp + QStringLiteral("|hs_zsje") << topUp + QStringLiteral("|xf_zsrq") << paid + QStringLiteral("|+");
    EXPECT_EQ(text(diff), text(expected));
    // The 5 drawn for the sale has been returned and the instalment of 10 (hs_myje) stays
    // credited, so the net change is +10. Had the 5 not come back, it would be +5.
    EXPECT_DOUBLE_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), storedBefore + 10); // the instalment
    EXPECT_EQ(status(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status")), QStringLiteral("0"));
    // Fields the posting wrote onto the document stay as they are.
    const auto doc = db().one(QStringLiteral("select * from jxc_lsxsd where gl_djh = 'XS0005'"));
    EXPECT_GT(doc->num(QStringLiteral("pos_sdjf")), 0);
    EXPECT_EQ(doc->text(QStringLiteral("ls_zftype")), QStringLiteral("1"));
    // All three lines of the sale are kept, the one for goods 00000000 included, each still linked
    // to itself through id2.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = 'XS0005' and id2 = id")), 3);
}

// Cancelling a sale also removes a collection made against it. The collection is a second
// document, linked through gl_djh2, so the test checks the affected tables and balances directly
// instead of comparing whole states.
TEST_F(RoundTrip, SaleTakesItsCollectionAlong)
{
    // Nothing is paid at the sale, so the full 3 * 10 = 30 is owed, and the collection below
    // brings in exactly that amount.
    SaleDocHead h;
    h.member = QStringLiteral("M1");
    h.paid = 0;
    sell(QStringLiteral("XS0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000001"), 3, 10, 5}}, h);
    // A collection of this sale's debt, posted against it.
    db().insert(QStringLiteral("jxc_ysyfk_dj"), {{"gl_djh", QStringLiteral("SK0001")},
                                                 {"k_rq", QStringLiteral("2025-03-12")},
                                                 {"k_fkfs", QStringLiteral("工行帐号")},
                                                 {"k_sfje", 30},
                                                 {"k_yfje", 0},
                                                 {"k_qcje", 0},
                                                 {"k_yhje", 0},
                                                 {"k_mlje", 0},
                                                 {"k_flag", 1},
                                                 {"k_type", QStringLiteral("kh")},
                                                 {"k_djlx", QStringLiteral("SK")},
                                                 {"k_djtxt", QStringLiteral("单据收款")},
                                                 {"gl_djh2", QStringLiteral("XS0005")},
                                                 {"k_ghskh", QStringLiteral("M1")},
                                                 {"u_sn", QStringLiteral("100001")},
                                                 {"k_check", 0}});
    {
        // The inner block ends the transaction before the cancel starts; the collection is
        // committed by then, as a document posted earlier would be.
        Transaction tx(db());
        PostCustomerReceipt(db(), QStringLiteral("SK0001"));
        tx.commit();
    }
    // Shows that the collection really wrote its cash row. Without it, the count of 0 after the
    // cancel would also hold if nothing had been posted.
    ASSERT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = 'SK0001'")), 1);
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = 'SK0001'")), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh2 = 'XS0005'")), 0);
    // The collection of 30 was the bank account's money, so its balance falls back to 0. M1 still
    // owes 16, the unpaid part of the sale from SetUp(), which shows that the cancel did not touch
    // other debts.
    EXPECT_EQ(GetAccountBalance(db(), QStringLiteral("工行帐号")), QStringLiteral("0"));
    EXPECT_EQ(GetCurrentBalance(db(), QStringLiteral("M1"), QStringLiteral("kh")), QStringLiteral("16"));
}

// The returned piece is worth 10, split into 6 for the stored balance, given as a negative amount,
// and 4 in cash. Both parts must be reversed with the opposite sign from a sale.
TEST_F(RoundTrip, SalesReturn)
{
    SaleDocHead h;
    h.member = QStringLiteral("M1");
    h.storedValue = -6;
    h.paid = 4;
    const auto diff = roundTrip(
        [&] {
            takeBack(QStringLiteral("XT0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000001"), 1, 10, 5}}, h);
        },
        [&] { CancelSalesReturnAudit(db(), QStringLiteral("XT0005")); });
    // The goods' sale counter is not taken back, nor the salesperson's.
    EXPECT_EQ(text(diff), set({"jxc_user|100001|u_xspl", "jxc_goods|000001|g_xspl"}));
}

// The document is inserted as pending with status 0 and posted by the audit itself, not by
// postStock(). The 4 pieces leave one warehouse and enter the other, so two stock rows and two
// snapshots have to return to their old figures.
TEST_F(RoundTrip, Transfer)
{
    const auto diff = roundTrip(
        [&] {
            db().insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", QStringLiteral("DB0005")},
                                                      {"db_dbrq", QStringLiteral("2025-03-10")},
                                                      {"db_status", 0},
                                                      {"ck_out", QStringLiteral("100001")},
                                                      {"ck_in", QStringLiteral("W2")},
                                                      {"u_sn", QStringLiteral("100001")},
                                                      {"a_name", QStringLiteral("admin")}});
            db().insert(QStringLiteral("jxc_dbsp"),
                        {{"gl_djh", QStringLiteral("DB0005")},
                         {"g_sn", QStringLiteral("000001")},
                         {"db_sl", 4},
                         {"db_dj", GetCostPriceAt(db(), QStringLiteral("000001"), QStringLiteral("100001"),
                                                  QStringLiteral("2025-03-10"))},
                         {"a_name", QStringLiteral("admin")}});
            const StockAuditResult r = AuditStockDocument(db(), TransferKind(), QStringLiteral("DB0005"));
            // On failure this ASSERT leaves the lambda only; roundTrip() goes on to the cancel,
            // whose own failures are then just a consequence.
            ASSERT_TRUE(r.ok) << r.message.toStdString();
        },
        [&] { CancelTransferAudit(db(), QStringLiteral("DB0005")); });
    // Everything the audit posted goes back exactly; the header is pending again.
    EXPECT_TRUE(diff.isEmpty()) << text(diff);
    EXPECT_EQ(status(QStringLiteral("jxc_kcdbd"), QStringLiteral("db_status")), QStringLiteral("0"));
}

// Counts 9 where the books say 10, so the audit takes one piece out, worth 8. Nothing may be left
// over after the cancel, and the log line is checked separately because the log is not watched.
TEST_F(RoundTrip, Stocktake)
{
    const auto diff = roundTrip([&] { auditStocktake(QStringLiteral("PD0005"), 9); },
                                [&] { CancelStocktake(db(), QStringLiteral("PD0005")); });
    EXPECT_EQ(text(diff), set({}));
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核库存盘点单：PD0005"));
}

// A sale posted after the audit but dated on the stocktake's day passes the later-movement
// refusal; cancelling gives back what the count changed and keeps the sale in the stock.
TEST_F(RoundTrip, StocktakeKeepsASaleOfItsDayPostedAfterIt)
{
    // The count of 7 against a book quantity of 10 takes 3 out. The check that follows pins this
    // starting point, since the final 8 makes sense only from here.
    auditStocktake(QStringLiteral("PD0006"), 7);
    const QString g = QStringLiteral("000003");
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = ? and ck_sn = '100001'"), {g}),
                     7);
    // The time of day makes this date text longer than the stocktake's plain "2025-03-10" while
    // the day stays the same. The stock goes from 7 to 5.
    sell(QStringLiteral("XS0010"), QStringLiteral("2025-03-10 15:00:00"), {{g, 2, 12}});
    CancelAuditResult.clear();
    CancelStocktake(db(), QStringLiteral("PD0006"));
    ASSERT_EQ(CancelAuditResult, QStringLiteral("ok"));
    // The cancel adds the 3 missing pieces back to what is there now: 5 + 3 = 8. Restoring the
    // book quantity of 10 instead would lose the sale of 2. Both quantity columns and the goods
    // total have to agree.
    for (const char *column : {"kc_sl", "kc_zsl"})
        EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select ") + QLatin1String(column)
                                         + QStringLiteral(" from jxc_kcsp where g_sn = ? and ck_sn = '100001'"),
                                     {g}),
                         8)
            << column;
    EXPECT_DOUBLE_EQ(goodsValue(g, QStringLiteral("g_kc")), 8);
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_yyfy where gl_djh = 'PD0006'")));
}

// Takes 2 of 000003 at 8 apart into 4 of 000002 at 4. Both sides are worth 16, so the split moves
// value between goods without creating any. The piece going out is priced by its cost at the date,
// the parts by the price on the document.
TEST_F(RoundTrip, Split)
{
    const auto diff = roundTrip(
        [&] {
            Transaction tx(db());
            header(
                QStringLiteral("jxc_cfd"), QStringLiteral("cf_"), QStringLiteral("cf_cfrq"), QStringLiteral("CF0005"),
                QStringLiteral("2025-03-10"),
                {{"ck_sn", QStringLiteral("100001")}, {"g_sn", QStringLiteral("000003")}, {"cf_sl", 2}, {"cf_cbj", 8}});
            db().insert(QStringLiteral("jxc_cfsp"), {{"gl_djh", QStringLiteral("CF0005")},
                                                     {"g_sn", QStringLiteral("000002")},
                                                     {"cf_sl", 4},
                                                     {"cf_dj", 4},
                                                     {"cf_zje", 16},
                                                     {"ck_sn", QStringLiteral("100001")}});
            // Header and lines are written first, then the movements, all in one transaction. The
            // quantities and prices here must match those on the document above.
            postStock(QStringLiteral("cf"), QStringLiteral("CF0005"), QStringLiteral("2025-03-10"),
                      {{QStringLiteral("000003"), QStringLiteral("100001"), -2, here, QStringLiteral("被拆分出库")},
                       {QStringLiteral("000002"), QStringLiteral("100001"), 4, 4, QStringLiteral("拆分入库")}});
            tx.commit();
        },
        [&] { CancelSplitAudit(db(), QStringLiteral("CF0005")); });
    // The snapshot value is taken back by the rows' amounts, while the posting re-valued
    // the warehouse at the goods' new average.
    EXPECT_EQ(text(diff), set({"jxc_kcjs|2025-03/100001|js_zje"}));
}

// The reverse of a split: 1 of 000001 at 5 and 2 of 000002 at 3 cost 5 + 6 = 11, which is the cost
// of the one 000003 that comes in. The outgoing prices are looked up, so a change to the SetUp()
// prices would also require a new value for the 11.
TEST_F(RoundTrip, Bundle)
{
    const auto diff = roundTrip(
        [&] {
            Transaction tx(db());
            header(QStringLiteral("jxc_kbd"), QStringLiteral("kb_"), QStringLiteral("kb_kbrq"),
                   QStringLiteral("KB0005"), QStringLiteral("2025-03-10"),
                   {{"ck_sn", QStringLiteral("100001")},
                    {"g_sn", QStringLiteral("000003")},
                    {"kb_sl", 1},
                    {"kb_cbj", 11}});
            db().insert(QStringLiteral("jxc_kbsp"), {{"gl_djh", QStringLiteral("KB0005")},
                                                     {"g_sn", QStringLiteral("000001")},
                                                     {"kb_sl", 1},
                                                     {"ck_sn", QStringLiteral("100001")}});
            db().insert(QStringLiteral("jxc_kbsp"), {{"gl_djh", QStringLiteral("KB0005")},
                                                     {"g_sn", QStringLiteral("000002")},
                                                     {"kb_sl", 2},
                                                     {"ck_sn", QStringLiteral("100001")}});
            postStock(QStringLiteral("kb"), QStringLiteral("KB0005"), QStringLiteral("2025-03-10"),
                      {{QStringLiteral("000001"), QStringLiteral("100001"), -1, here, QStringLiteral("被捆绑出库")},
                       {QStringLiteral("000002"), QStringLiteral("100001"), -2, here, QStringLiteral("被捆绑出库")},
                       {QStringLiteral("000003"), QStringLiteral("100001"), 1, 11, QStringLiteral("捆绑入库")}});
            tx.commit();
        },
        [&] { CancelBundleAudit(db(), QStringLiteral("KB0005")); });
    // The goods-wide average is refreshed from today's stock rows, as for the receipt.
    EXPECT_EQ(text(diff), set({"jxc_goods|000001|g_pjjj", "jxc_kcjs|2025-03/100001|js_zje"}));
}

// What differs between the loss and the overflow document. The test body is shared; the names are
// pasted into table and column names, and the sign of qty decides the direction: negative for a
// loss, positive for an overflow.
struct LossCase {
    const char *flag;
    const char *table;
    const char *prefix;
    const char *date;
    double qty;
    // Both cancel functions have the same signature, so the case can carry the one to call.
    void (*cancel)(Database &, const QString &);
    // The posting refreshes the goods-wide average from the stock rows and the cancel of a
    // loss or overflow does not, so the average stays where the posting put it unless the
    // refresh happened to land on the same value (1 at 5 out of 17 at 5 and 10 at 6 does not).
    bool averageMoves;
};

class LossOverflowRoundTrip : public RoundTrip, public ::testing::WithParamInterface<LossCase> {};

// Runs once per case. The bill number is built from the flag, so "bs" gives BS0005 and "by" gives
// BY0005.
TEST_P(LossOverflowRoundTrip, BooksAreBack)
{
    const LossCase c = GetParam();
    const QString bill = QString::fromLatin1(c.flag).toUpper() + QStringLiteral("0005");
    const auto diff = roundTrip(
        [&] {
            Transaction tx(db());
            header(QString::fromLatin1(c.table), QString::fromLatin1(c.prefix), QString::fromLatin1(c.date), bill,
                   QStringLiteral("2025-03-10"), {{"ck_sn", QStringLiteral("100001")}});
            postStock(QString::fromLatin1(c.flag), bill, QStringLiteral("2025-03-10"),
                      {{QStringLiteral("000001"), QStringLiteral("100001"), c.qty, here, QString()}});
            tx.commit();
        },
        [&] { c.cancel(db(), bill); });
    EXPECT_EQ(text(diff), c.averageMoves ? set({"jxc_goods|000001|g_pjjj"}) : set({}));
}

// The second case leaves the average alone by arithmetic: SetUp() ends with 18 of 000001 in the
// main warehouse, and 2 more at 5 make 20 at 5 and 10 at 6, again 160 / 30 = 5.33. The loss leaves
// 17 at 5 and 10 at 6, 145 / 27 = 5.37. Changing a quantity here may flip the last field.
INSTANTIATE_TEST_SUITE_P(Kinds, LossOverflowRoundTrip,
                         ::testing::Values(LossCase{"bs", "jxc_bsd", "bs_", "bs_bsrq", -1, &CancelLossAudit, true},
                                           LossCase{"by", "jxc_byd", "by_", "by_byrq", 2, &CancelOverflowAudit, false}),
                         [](const auto &info) { return caseName({info.param.flag}); });

// ---------------------------------------------------------------- refusals and questions

class CancelRefusal : public RoundTrip {
protected:
    // Posts the sale under the auditor "other", which lets the tests tell the right of the current
    // user from the right of whoever audited the document.
    void saleToCancel()
    {
        SaleDocHead h;
        h.member = QStringLiteral("M1");
        h.checker = QStringLiteral("other");
        sell(QStringLiteral("XS0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000001"), 3, 10, 5}}, h);
    }
    // A refused cancellation writes nothing at all, not even the log.
    void expectUntouched(const State &before, qint64 logRows)
    {
        // Checks four things a refusal must leave alone: the watched tables, the number of log
        // rows, the result text, which has to be empty still, and the audited status of the sale.
        // State and log count must be taken after the sale is posted and before the cancel is
        // tried.
        EXPECT_TRUE(differences(before, capture()).isEmpty());
        EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log")), logRows);
        EXPECT_EQ(CancelAuditResult, QString());
        EXPECT_EQ(status(QStringLiteral("jxc_lsxsd"), QStringLiteral("ls_status")), QStringLiteral("1"));
    }
    // xsgl is a string of single-character flags, one right per position, where 1 grants and 0
    // withholds.
    void role(const QString &sn, const QString &xsgl)
    {
        db().insert(QStringLiteral("jxc_role"), {{"r_sn", sn}, {"r_name", sn}, {"xsgl", xsgl}});
    }
    void admin(const QString &name, const QString &roleSn)
    {
        db().insert(QStringLiteral("jxc_admin"), {{"a_name", name}, {"r_sn", roleSn}});
    }
};

TEST_F(CancelRefusal, WithoutTheRightNothingHappens)
{
    saleToCancel();
    // Everything is granted but the eleventh of the eighteen flags, so the refusal can be put down
    // to that one right and not to a role that lacks rights in general.
    role(QStringLiteral("R2"), QStringLiteral("111111111101111111"));
    CurRoleSn = QStringLiteral("R2");
    const State before = capture();
    const qint64 logs = db().number(QStringLiteral("select count(*) from jxc_log"));
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您没有取消审核商品销售单的权限！"));
    expectUntouched(before, logs);
}

TEST_F(CancelRefusal, AnotherAuditorWhoseRoleLacksTheRight)
{
    saleToCancel();
    role(QStringLiteral("R2"), QStringLiteral("111111111111111111"));
    // The current user's role R2 has every flag set, so the first check passes. The refusal comes
    // from R3, the role that the jxc_admin row gives to the auditor "other".
    role(QStringLiteral("R3"), QStringLiteral("000000000000000000"));
    admin(QStringLiteral("other"), QStringLiteral("R3"));
    CurRoleSn = QStringLiteral("R2");
    const State before = capture();
    const qint64 logs = db().number(QStringLiteral("select count(*) from jxc_log"));
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("单据：XS0005，的审核人：other\r\n\r\n不允许其他人取消审核！"));
    expectUntouched(before, logs);

    // With the auditor's role holding the right the cancellation goes through.
    db().exec(QStringLiteral("update jxc_role set xsgl = '111111111111111111' where r_sn = 'R3'"));
    // The same call as before with nothing altered but the auditor's role, so the role alone
    // accounts for the change from refusal to "ok".
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
}

TEST_F(CancelRefusal, AnswerNoOrAGoodsIssueStopsIt)
{
    saleToCancel();
    const State before = capture();
    const qint64 logs = db().number(QStringLiteral("select count(*) from jxc_log"));
    // Answers No to every question. The last message being the confirmation shows that the cancel
    // got as far as asking and then stopped.
    answerQuestions(false);
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您的操作将取消当前选中的已审核单据：XS0005，确认吗？"));
    expectUntouched(before, logs);

    answerQuestions(true);
    // A goods issue that names the sale in gl_djh2 is enough to block it. The answer is Yes by
    // now, so the stop cannot come from the confirmation.
    db().insert(QStringLiteral("jxc_cksp"), {{"gl_djh", QStringLiteral("CK1")}, {"gl_djh2", QStringLiteral("XS0005")}});
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("该单据XS0005已有出库信息，不能取消审核！")));
    expectUntouched(before, logs);

    // "kcpd" asks nothing; the refusals still apply.
    db().exec(QStringLiteral("delete from jxc_cksp"));
    // No is set on purpose: if a question were still asked, the cancel would stop and "ok" would
    // not appear. The messages are cleared so that the empty list below covers this call alone.
    answerQuestions(false);
    OptFlag = QStringLiteral("kcpd");
    clearMessages();
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    EXPECT_TRUE(messages().isEmpty());

    // Cancelling again finds nothing audited and changes nothing.
    CancelAuditResult.clear();
    // A fresh state is needed here because the first cancel has changed the books. The second one
    // must leave them as they are and set no result.
    const State cancelled = capture();
    CancelSaleAudit(db(), QStringLiteral("XS0005"));
    EXPECT_TRUE(differences(cancelled, capture()).isEmpty());
    EXPECT_EQ(CancelAuditResult, QString());
}

TEST_F(CancelRefusal, StockTestRefusesOrAsksBeforeAnythingIsWritten)
{
    // Moving average: under first in first out the sale's allocation from the receipt's
    // layer would refuse the cancel before the stock test.
    CostMethod = QStringLiteral("0");
    // Stock of 000003 goes 10 + 5 = 15, then 15 - 14 = 1. Cancelling the receipt would take out 5
    // and leave -4, which is what the stock test has to catch.
    receive(QStringLiteral("CJ0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000003"), 5, 8}});
    sell(QStringLiteral("XS0006"), QStringLiteral("2025-03-11"), {{QStringLiteral("000003"), 14, 10, 8}});
    const State before = capture();
    const qint64 logs = db().number(QStringLiteral("select count(*) from jxc_log"));
    // The same cancel is tried under both settings: with negative stock forbidden it is refused
    // outright, with it allowed the user is asked. Neither attempt may write anything, so both are
    // checked against one captured state.
    AllowNegativeStock = QStringLiteral("False");
    CancelPurchaseAudit(db(), QStringLiteral("CJ0005"));
    EXPECT_TRUE(Messages::lastText().endsWith(QStringLiteral("”：不能出库！")));
    AllowNegativeStock = QStringLiteral("True");
    // Yes to the confirmation, no to the stock question.
    Messages::setResponder([](const Messages::Shown &m) {
        // The stock question is told apart by its wording. A plain No to everything would already
        // stop at the confirmation, and the stock question would never be reached.
        return m.kind == Messages::Kind::Question && m.text.contains(QStringLiteral("负库存")) ? Messages::No
                                                                                               : Messages::Yes;
    });
    CancelPurchaseAudit(db(), QStringLiteral("CJ0005"));
    EXPECT_TRUE(Messages::lastText().endsWith(QStringLiteral("”：出库将会出现负库存，是否继续？")));
    EXPECT_TRUE(differences(before, capture()).isEmpty());
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log")), logs);
    EXPECT_EQ(CancelAuditResult, QString());
}

// First come movements that must not block the cancel, then one that must. Whether the cancel got
// past the refusal is read from the last message: the confirmation question means it did.
TEST_F(CancelRefusal, StocktakeWithLaterMovementOfItsGoods)
{
    header(QStringLiteral("jxc_kcpd"), QStringLiteral("pd_"), QStringLiteral("pd_rq"), QStringLiteral("PD0005"),
           QStringLiteral("2025-03-10"), {{"ck_sn", QStringLiteral("100001")}});
    // Inserted before postStock(), which copies id2 from this line to the ledger row.
    db().insert(QStringLiteral("jxc_kcpdsp"),
                {{"gl_djh", QStringLiteral("PD0005")}, {"g_sn", QStringLiteral("000001")}, {"id2", 1}});
    postStock(QStringLiteral("pd"), QStringLiteral("PD0005"), QStringLiteral("2025-03-10"),
              {{QStringLiteral("000001"), QStringLiteral("100001"), -1, here, QStringLiteral("库存盘点")}});
    // Later movements of other goods or in another warehouse do not block it; the sale of
    // setup was dated later but written before the stocktake, so it does not either.
    sell(QStringLiteral("XS0010"), QStringLiteral("2025-03-11"), {{QStringLiteral("000003"), 1, 10}});
    // The same goods as on the stocktake but sold from W2, while the sale before it was of other
    // goods. A movement has to match in both goods and warehouse to count.
    SaleDocHead w2;
    w2.warehouse = QStringLiteral("W2");
    sell(QStringLiteral("XS0011"), QStringLiteral("2025-03-11"), {{QStringLiteral("000001"), 1, 10}}, w2);
    // Same goods, same warehouse and a later hour, yet still the stocktake's own day. Only
    // movements of a later day block the cancel.
    sell(QStringLiteral("XS0012"), QStringLiteral("2025-03-10 18:00:00"), {{QStringLiteral("000001"), 1, 10}});
    answerQuestions(false);
    CancelStocktake(db(), QStringLiteral("PD0005"));
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您的操作将取消当前的单据，确认吗？"));
    answerQuestions(true);
    // Meets all the conditions: same goods, same warehouse, next day, written after the stocktake.
    // The message has to name this one alone, which also shows that the sales before it were
    // passed over.
    sell(QStringLiteral("XS0013"), QStringLiteral("2025-03-12"), {{QStringLiteral("000001"), 1, 10}});
    CancelStocktake(db(), QStringLiteral("PD0005"));
    EXPECT_EQ(Messages::lastText(),
              QStringLiteral("在【2025-03-10】日期之后盘点商品已发生业务，\r\n\r\n单号为：【XS0013】，\r\n\r\n该盘点单 "
                             "PD0005 不能撤销！"));
    EXPECT_EQ(CancelAuditResult, QString());
}

TEST_F(CancelRefusal, OnlyTheDocumentsOwnCashRowsGo)
{
    // Posts the receipt whose number the unrelated cash row below mentions in its note. The two
    // rows share that text but not the document number.
    receive(QStringLiteral("CJ0005"), QStringLiteral("2025-03-10"), {{QStringLiteral("000003"), 5, 8}});
    // A transfer of the bank whose note mentions the receipt is not part of it.
    db().insert(QStringLiteral("jxc_xjyh"), {{"xj_rq", QStringLiteral("2025-03-11")},
                                             {"gl_djh", QStringLiteral("ZZ1")},
                                             {"xj_kmmc", QStringLiteral("现金")},
                                             {"xj_je", 7},
                                             {"xj_chk", QStringLiteral("1")},
                                             {"xj_note", QStringLiteral("付CJ0005的运费")}});
    CancelPurchaseAudit(db(), QStringLiteral("CJ0005"));
    EXPECT_EQ(CancelAuditResult, QStringLiteral("ok"));
    // The cash row of ZZ1 must survive although its note contains CJ0005. Matching rows by note
    // text instead of by gl_djh would delete it, and the count of 0 that follows confirms that the
    // receipt's own rows are gone.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = 'ZZ1'")), 1);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_xjyh where gl_djh = 'CJ0005'")), 0);
}

} // namespace

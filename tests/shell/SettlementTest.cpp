// Period settlement on a database with documents of every kind on both sides of the
// date, and its window driven as an administrator would.
#include "ShellFixture.h"
#include "UiDriver.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/WindowRegistry.h"
#include "shell/DatabaseBackup.h"
#include "shell/PeriodSettlement.h"
#include "shell/TF_Nzjs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QTest>

namespace {

// Fills a database with documents, stock ledger rows, partner accounts, invoices and cash entries
// on both sides of 2024-12-31, settles the period and checks what was summarised, deleted and
// carried forward. SetUp inserts the rows, then the Recost and Recalc functions fill in the
// running balances. The tests usually take a snapshot, settle, and compare it with the state
// afterwards. Others let a second connection sell during the settlement, make its writing fail
// through a trigger, or drive the window with mouse clicks. The expected numbers derive from the
// seeded rows, so changing one seed can break several assertions.
const QDate kDate(2024, 12, 31);

// Nothing is settled during SetUp, so a test can still add rows, a trigger or a second connection
// to the seeded books before it calls settlePeriod or clicks the button.
class SettlementTest : public ShellTest {
protected:
    // The base fixture has to run first, because both seeding steps write through db().
    void SetUp() override
    {
        ShellTest::SetUp();
        seedDocuments();
        seedBalances();
    }

    // Inserts one stock movement and returns its id. The running columns gl_kc and gl_kczje are
    // not written, so RecostGoodsLedger must run afterwards from the first new row. The unit price
    // is amount / qty, 100 / 10 = 10 for the first purchase, and a zero quantity gets price 0
    // instead of a division by zero. The document number takes only the first ten characters of
    // the date, which drops a time of day.
    qint64 ledger(const char *goods, const char *date, const char *flag, double qty, double amount)
    {
        return db().insert(QStringLiteral("jxc_goodslist"),
                           {{QStringLiteral("g_sn"), QString::fromLatin1(goods)},
                            {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                            {QStringLiteral("gl_kdrq"), QString::fromLatin1(date)},
                            {QStringLiteral("gl_flag"), QString::fromLatin1(flag)},
                            {QStringLiteral("gl_djh"), QStringLiteral("D") + QString::fromLatin1(date).left(10)},
                            {QStringLiteral("gl_sl"), qty},
                            {QStringLiteral("gl_je"), amount},
                            {QStringLiteral("gl_zje"), amount},
                            {QStringLiteral("gl_dj"), qty == 0 ? 0.0 : amount / qty}});
    }

    // Inserts a header and, if lines is given, one line row carrying the same number. The audit
    // flag is written only when a status column is named, so audited has no effect where nullptr
    // is passed. The line table uses the header's key column unless lineKey names another. Amounts
    // and quantities are not set here; seedDocuments adds them with updates.
    void doc(const char *header, const char *key, const char *number, const char *dateColumn, const char *date,
             const char *status = nullptr, int audited = 1, const char *lines = nullptr, const char *lineKey = nullptr)
    {
        QVector<QPair<QString, QVariant>> h{{QString::fromLatin1(key), QString::fromLatin1(number)},
                                            {QString::fromLatin1(dateColumn), QString::fromLatin1(date)}};
        if (status)
            h.append({QString::fromLatin1(status), audited});
        db().insert(QString::fromLatin1(header), h);
        if (lines)
            db().insert(QString::fromLatin1(lines),
                        {{QString::fromLatin1(lineKey ? lineKey : key), QString::fromLatin1(number)}});
    }

    void seedDocuments()
    {
        // Purchases: audited and unaudited before the date, audited after it.
        doc("jxc_jhd", "j_sn", "JH-A", "j_jhrq", "2024-06-01", "j_status", 1, "jxc_jhsp");
        doc("jxc_jhd", "j_sn", "JH-U", "j_jhrq", "2024-06-02", "j_status", 0, "jxc_jhsp");
        doc("jxc_jhd", "j_sn", "JH-B", "j_jhrq", "2025-01-03", "j_status", 1, "jxc_jhsp");
        // The two updates reach all three purchases, so JH-A, JH-U and JH-B each hold 300 with one
        // line of 6. The summary must then read 1/6/300; counting the unaudited purchase too would
        // give 2/12/600.
        db().exec(QStringLiteral("update jxc_jhd set j_yfje = 300"));
        db().exec(QStringLiteral("update jxc_jhsp set jh_sl = 6"));
        doc("jxc_thd", "gl_djh", "TH-A", "th_thrq", "2024-07-01", "th_status", 1, "jxc_thsp");
        // This sale carries a time on the last day. Compared as text, "2024-12-31 21:15:00" is
        // greater than "2024-12-31", so a plain comparison with the bare date would leave it
        // behind. XS-B, early the next morning, has to stay.
        doc("jxc_lsxsd", "gl_djh", "XS-A", "ls_xsrq", "2024-12-31 21:15:00", "ls_status", 1, "jxc_lsxssp");
        doc("jxc_lsxsd", "gl_djh", "XS-B", "ls_xsrq", "2025-01-01 08:00:00", "ls_status", 1, "jxc_lsxssp");
        db().exec(QStringLiteral("update jxc_lsxssp set ls_sl = 2"));
        db().exec(QStringLiteral("update jxc_lsxsd set ls_yfje = 50"));
        doc("jxc_xsthd", "gl_djh", "XT-A", "th_xsrq", "2024-08-01", "th_status", 1, "jxc_xsthsp");
        doc("jxc_rkd", "gl_djh", "RK-A", "rk_rq", "2024-05-01", "rk_status", 1, "jxc_rksp");
        doc("jxc_ckd", "gl_djh", "CK-A", "ck_rq", "2024-05-02", "ck_status", 1, "jxc_cksp");
        // An unaudited transfer before the date goes all the same.
        doc("jxc_kcdbd", "gl_djh", "DB-U", "db_dbrq", "2024-09-01", "db_status", 0, "jxc_dbsp");
        doc("jxc_bsd", "gl_djh", "BS-A", "bs_bsrq", "2024-09-02", "bs_status", 1, "jxc_bssp");
        doc("jxc_byd", "gl_djh", "BY-A", "by_byrq", "2024-09-03", "by_status", 1, "jxc_bysp");
        doc("jxc_cfd", "gl_djh", "CF-A", "cf_cfrq", "2024-09-04", "cf_status", 1, "jxc_cfsp");
        doc("jxc_kbd", "gl_djh", "KB-A", "kb_kbrq", "2024-09-05", "kb_status", 1, "jxc_kbsp");
        doc("jxc_kcpd", "gl_djh", "PD-A", "pd_rq", "2024-09-06", "pd_status", 1, "jxc_kcpdsp");
        // Seeded without an audit status, so these documents are expected to go by their date
        // alone.
        doc("jxc_khjh", "gl_djh", "JC-A", "jh_rq", "2024-09-07", nullptr, 1, "jxc_khjhsp");
        doc("jxc_dhd", "gl_djh", "DH-A", "dh_dhrq", "2024-09-08", nullptr, 1, "jxc_dhzp");
        doc("jxc_posxsd", "gl_djh", "PS-A", "pos_xsrq", "2024-09-09", nullptr, 1, "jxc_posxssp");
        doc("jxc_crk", "gl_djh", "CR-A", "crk_rq", "2024-09-10");
        doc("jxc_kdd", "gl_djh", "KD-A", "kd_rq", "2024-09-11");
        doc("jxc_ysyfk_dj", "gl_djh", "YF-A", "k_rq", "2024-09-12");
        // The next three tables get no document number. The key argument of doc() just fills some
        // other column so that a dated row can be inserted.
        doc("jxc_jhgl", "a_name", "x", "jh_rq", "2024-09-13");
        doc("jxc_kcjs", "js_sl", "1", "js_rq", "2024-09-14");
        doc("jxc_tempspbd", "a_name", "x", "t_rq", "2024-09-15");
        // An expense with documents keeps its summary row although its quantity is 0.
        doc("jxc_yyfy", "gl_djh", "FY-A", "fy_rq", "2024-10-01");
        // With fy_flag '1' the row must be summarised under 费用, and no 收入 row may appear.
        db().exec(QStringLiteral("update jxc_yyfy set fy_flag = '1', fy_je = 40"));
        // The two log entries lie 31 seconds apart across midnight: the first must go and the
        // second must stay.
        db().insert(QStringLiteral("jxc_log"), {{QStringLiteral("log_time"), QStringLiteral("2024-12-31 23:59:30")}});
        db().insert(QStringLiteral("jxc_log"), {{QStringLiteral("log_time"), QStringLiteral("2025-01-01 00:00:01")}});
    }

    // Seeds the stock ledger, accounts, invoices and cash journal with known balances at the date:
    // G1 has 4 pieces, S0 owes nothing, S1 stands at 150 on account and 80 to be invoiced, and the
    // cash account holds 300. Each also gets at least one later row, whose running value must not
    // change when the earlier rows are replaced.
    void seedBalances()
    {
        db().insert(QStringLiteral("jxc_goods"),
                    {{QStringLiteral("g_sn"), QStringLiteral("G1")}, {QStringLiteral("g_pjjj"), 10}});
        // G1 receives 10 pieces for 100, then loses 1, 2 and 3 on the last day, which leaves 4
        // worth 40. The January rows take the stock to 9 and then 8.
        const qint64 first = ledger("G1", "2024-11-01", "cj", 10, 100);
        ledger("G1", "2024-12-31", "xs", 1, 0);
        ledger("G1", "2024-12-31", "xs", 2, 0);
        // The last of three rows sharing one date. Only the id tells them apart, so the tests
        // remember it to prove which row was kept.
        m_lastOfDay = ledger("G1", "2024-12-31", "xs", 3, 0);
        ledger("G1", "2025-01-05", "cj", 5, 60);
        ledger("G1", "2025-01-06", "xs", 1, 0);
        // Recosting from the first row fills in the running stock and value of the G1 rows, which
        // were inserted without them.
        RecostGoodsLedger(db(), first);
        // The last minute of the day is still the day.
        RecostGoodsLedger(db(), ledger("G3", "2024-12-31 23:59:30", "cj", 2, 14));

        // Adds one account row, with due raising the balance and paid lowering it. The balances
        // are right only after the RecalcBalances calls below.
        const auto account = [this](const char *partner, const char *type, const char *date, double due, double paid) {
            AccountRow r;
            r.partnerSn = QString::fromLatin1(partner);
            r.type = QString::fromLatin1(type);
            r.date = QString::fromLatin1(date);
            r.billNo = QStringLiteral("K") + r.date.left(10);
            r.due = due;
            r.paid = paid;
            AddAccountRow(db(), r);
        };
        // S0 ends at 100 - 100 = 0, so nothing of it needs carrying. S1 ends at 200 - 50 = 150 and
        // reaches 180 with its January row.
        account("S0", "ghs", "2024-06-01", 100, 0);
        account("S0", "ghs", "2024-07-01", 0, 100);
        account("S1", "ghs", "2024-05-01", 200, 0);
        account("S1", "ghs", "2024-10-01", 0, 50);
        account("S1", "ghs", "2025-01-10", 30, 0);
        // A single row late on the last day: K1 must still have exactly one row after the
        // settlement.
        account("K1", "kh", "2024-12-31 20:00:00", 80, 0);
        // "0000" sorts before every seeded date, so the recalculation covers the partner's rows
        // from the first one on.
        RecalcBalances(db(), QStringLiteral("S0"), QStringLiteral("ghs"), QStringLiteral("0000"));
        RecalcBalances(db(), QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("0000"));
        RecalcBalances(db(), QStringLiteral("K1"), QStringLiteral("kh"), QStringLiteral("0000"));

        const auto invoice = [this](const char *partner, const char *date, double due, double invoiced) {
            InvoiceRow r;
            r.partnerSn = QString::fromLatin1(partner);
            r.type = QStringLiteral("ghs");
            r.date = QString::fromLatin1(date);
            r.due = due;
            r.invoiced = invoiced;
            AddInvoiceRow(db(), r);
        };
        // S1 has 200 due and 120 invoiced by the date, so 80 must be carried.
        invoice("S1", "2024-05-01", 200, 0);
        invoice("S1", "2024-09-01", 0, 120);
        invoice("S1", "2025-01-10", 30, 0);
        // Due and invoiced cancel within one row, so S0 has nothing left to invoice and must
        // vanish from this table.
        invoice("S0", "2024-06-01", 100, 100);
        RecalcInvoiceBalances(db(), QStringLiteral("S0"), QStringLiteral("ghs"), QStringLiteral("0000"));
        RecalcInvoiceBalances(db(), QStringLiteral("S1"), QStringLiteral("ghs"), QStringLiteral("0000"));

        const auto cash = [this](const char *date, double amount) {
            CashJournalRow r;
            r.date = QString::fromLatin1(date);
            r.amount = amount;
            r.account = QStringLiteral("现金");
            r.billNo = QStringLiteral("X") + r.date;
            AddCashJournalRow(db(), r);
        };
        // The balance at the date is 500 - 200 = 300, and the January entry makes it 350.
        cash("2024-03-01", 500);
        cash("2024-12-31", -200);
        cash("2025-01-02", 50);
        RecalcAccountBalances(db(), QStringLiteral("现金"), QStringLiteral("0000"));
    }

    // Every running value of the four balances, row by row.
    QStringList balances()
    {
        // The id comes first in each line, so comparing two results also shows a row that was
        // replaced by another with the same values.
        QStringList lines;
        for (const char *sql : {"select id, g_sn, gl_kc, gl_kczje, gl_pjjj from jxc_goodslist order by id",
                                "select id, k_ghskh, k_ljje from jxc_ysyfk order by id",
                                "select id, fp_ghskh, fp_ljje from jxc_fpdjb order by id",
                                "select id, xj_kmmc, xj_ljje from jxc_xjyh order by id"})
            for (const Row &r : db().query(QString::fromLatin1(sql))) {
                QStringList cells;
                for (int i = 0; i < r.columnCount(); ++i)
                    cells << r.text(i);
                lines << cells.join(QLatin1Char('|'));
            }
        return lines;
    }

    // A server joins a numeric(28,8) into a text with all its places ("6.00000000"): read as
    // the layer shows the number ("6").
    QString one(const char *sql)
    {
        // The tests join several columns with '/' into one text, so a single comparison checks
        // them together. That is why the numbers need trimming inside a longer string rather than
        // one by one.
        QString t = db().text(QString::fromUtf8(sql));
        if (db().engine() == DatabaseEngine::Postgres) {
            // The lazy group keeps the significant decimals and 0+ takes the trailing zeros:
            // "4.50000000" becomes "4.5", while "1.05" does not match. The second pattern then
            // removes a point left bare, so "6.00000000" goes through "6." to "6". Times have no
            // point and pass unchanged.
            static const QRegularExpression places(QStringLiteral(R"((\d)\.(\d*?)0+(?!\d))"));
            static const QRegularExpression point(QStringLiteral(R"((\d)\.(?!\d))"));
            t.replace(places, QStringLiteral("\\1.\\2")).replace(point, QStringLiteral("\\1"));
        }
        return t;
    }

    qint64 m_lastOfDay = 0;
};

// Rows dated after the date, with their running values: the settlement must not move them.
QStringList afterTheDate(Database &db)
{
    QStringList lines;
    // Dates are stored as text, so '2025' works as a boundary: "2024-12-31 23:59:00" sorts before
    // it and "2025-01-01" after it.
    for (const char *sql :
         {"select g_sn, gl_kdrq, gl_kc, gl_kczje from jxc_goodslist where gl_kdrq >= '2025' order by id",
          "select k_ghskh, k_rq, k_ljje from jxc_ysyfk where k_rq >= '2025' order by id",
          "select fp_ghskh, fp_rq, fp_ljje from jxc_fpdjb where fp_rq >= '2025' order by id",
          "select xj_kmmc, xj_rq, xj_ljje from jxc_xjyh where xj_rq >= '2025' order by id"})
        for (const Row &r : db.query(QString::fromLatin1(sql)))
            lines << r.text(0) + QLatin1Char('|') + r.text(1) + QLatin1Char('|') + r.text(2) + QLatin1Char('|')
                         + r.text(3);
    return lines;
}

} // namespace

TEST_F(SettlementTest, SummarisesDeletesAndCarriesEveryBalanceForward)
{
    // Taken before the settlement, as the reference for the comparison near the end of the test.
    const QStringList after = afterTheDate(db());
    // The last argument stands in for today and must come back in nj_jsrq; a fixed date keeps the
    // result independent of the clock.
    settlement::settlePeriod(db(), kDate, QDate(2025, 3, 1));

    // Summary: only items with documents, each once, dated today for the date.
    const Rows summary = db().query(QStringLiteral("select * from jxc_nj order by id"));
    QStringList items;
    for (const Row &r : summary) {
        items << r.text(QStringLiteral("nj_xm"));
        EXPECT_EQ(r.text(QStringLiteral("nj_jsrq")), QStringLiteral("2025-03-01"));
        EXPECT_EQ(r.text(QStringLiteral("nj_year")), QStringLiteral("2024-12-31"));
    }
    // The list is compared in id order, so the order of writing matters too. The one split
    // document CF-A gives two items, the goods split and the goods made from it, and the bundle
    // KB-A likewise gives two.
    EXPECT_EQ(items, (QStringList{"采购进货单", "采购退货单", "商品销售单", "顾客退货单", "商品入库单", "商品出库单",
                                  "商品报损单", "商品报溢单", "被拆分商品", "拆分成的商品", "捆绑成的商品",
                                  "被捆绑的商品", "库存盘点单", "客户借货单", "费用及收入--费用", "赠品兑换单"}));
    EXPECT_EQ(one("select nj_ds || '/' || nj_sl || '/' || nj_je from jxc_nj where nj_xm = '采购进货单'"),
              QStringLiteral("1/6/300"));
    EXPECT_EQ(one("select nj_ds || '/' || nj_je from jxc_nj where nj_xm = '商品销售单'"), QStringLiteral("1/50"));
    EXPECT_EQ(one("select nj_ds || '/' || nj_sl || '/' || nj_je from jxc_nj where nj_xm = '费用及收入--费用'"),
              QStringLiteral("1/0/40"));
    // No orders or income were seeded, so those items must be missing rather than present with
    // zeros. The transfer is missing for another reason: DB-U is unaudited, so it is deleted
    // without being summarised.
    EXPECT_EQ(
        one("select count(*) from jxc_nj where nj_xm in ('费用及收入--收入', '采购订单', '销售订单', '库存调拨单')"),
        QStringLiteral("0"));

    // Documents: the unaudited purchase survives, the unaudited transfer goes.
    EXPECT_EQ(one("select group_concat(j_sn) from (select j_sn from jxc_jhd order by j_sn) as t"),
              QStringLiteral("JH-B,JH-U"));
    // One line row remains for each of the two surviving purchases, so lines must follow their own
    // header and not be cleared as a table.
    EXPECT_EQ(one("select count(*) from jxc_jhsp"), QStringLiteral("2"));
    EXPECT_EQ(one("select group_concat(gl_djh) from jxc_lsxsd"), QStringLiteral("XS-B"));
    EXPECT_EQ(one("select count(*) from jxc_lsxssp"), QStringLiteral("1"));
    // These tables were seeded only with rows up to the date, so they must be empty now. The table
    // name is streamed to show which one failed.
    for (const char *table :
         {"jxc_thd",      "jxc_thsp",   "jxc_xsthd", "jxc_rkd",  "jxc_rksp",    "jxc_ckd", "jxc_kcdbd",
          "jxc_dbsp",     "jxc_bsd",    "jxc_byd",   "jxc_cfd",  "jxc_cfsp",    "jxc_kbd", "jxc_kcpd",
          "jxc_khjh",     "jxc_khjhsp", "jxc_dhd",   "jxc_dhzp", "jxc_posxsd",  "jxc_crk", "jxc_kdd",
          "jxc_ysyfk_dj", "jxc_yyfy",   "jxc_jhgl",  "jxc_kcjs", "jxc_tempspbd"})
        EXPECT_EQ(db().text(QStringLiteral("select count(*) from ") + QString::fromLatin1(table)), QStringLiteral("0"))
            << table;
    // Only the entry one second after midnight is left.
    EXPECT_EQ(one("select group_concat(log_time) from jxc_log"), QStringLiteral("2025-01-01 00:00:01"));

    // Ledger: of three rows on the last day, the greatest id stays, carrying its balance.
    const Rows g1 =
        db().query(QStringLiteral("select * from jxc_goodslist where g_sn = 'G1' and gl_kdrq < '2025' order by id"));
    // An assertion that stops the test, because the lines below index g1[0].
    ASSERT_EQ(g1.size(), 1);
    EXPECT_EQ(g1[0].integer(QStringLiteral("id")), m_lastOfDay);
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_flag")), QStringLiteral("qc"));
    // The kept row moves to 23:59:00 of the last day, so it sorts after the day's untimed rows and
    // still before January.
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_kdrq")), QStringLiteral("2024-12-31 23:59:00"));
    // The row was a sale of 3. It now holds the balance itself, 10 - 1 - 2 - 3 = 4 pieces, at a
    // cost of 10 each, which gives the 40 below.
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_sl")), QStringLiteral("4"));
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_zje")), QStringLiteral("40"));
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_note")), QStringLiteral("数据结算结转"));
    // G3's only row was dated 23:59:30 and is moved back to the same carried time, so the cut has
    // to cover the whole last minute.
    EXPECT_EQ(one("select gl_flag || '/' || gl_kdrq from jxc_goodslist where g_sn = 'G3'"),
              QStringLiteral("qc/2024-12-31 23:59:00"));

    // Accounts: a settled supplier loses every row, one with a balance keeps exactly one.
    EXPECT_EQ(one("select count(*) from jxc_ysyfk where k_ghskh = 'S0'"), QStringLiteral("0"));
    // The aggregates let one query check the number of rows and the content of the single row: 200
    // - 50 = 150.
    EXPECT_EQ(one("select count(*) || '/' || max(k_yfje) || '/' || max(k_rq) from jxc_ysyfk where k_ghskh = 'S1' and "
                  "k_rq < '2025'"),
              QStringLiteral("1/150/2024-12-31 23:59:00"));
    EXPECT_EQ(one("select count(*) from jxc_ysyfk where k_ghskh = 'K1'"), QStringLiteral("1"));
    EXPECT_EQ(one("select count(*) from jxc_fpdjb where fp_ghskh = 'S0'"), QStringLiteral("0"));
    // The carried row states the open 80 (200 - 120) as due with nothing invoiced, so the
    // recalculation below finds the same balance from it alone.
    EXPECT_EQ(one("select fp_yfje || '/' || fp_kpje || '/' || fp_qcje from jxc_fpdjb where fp_ghskh = 'S1' and fp_rq < "
                  "'2025'"),
              QStringLiteral("80/0/0"));
    // 500 - 200 = 300, carried as one entry.
    EXPECT_EQ(one("select xj_je || '/' || xj_dlx from jxc_xjyh where xj_kmmc = '现金' and xj_rq < '2025'"),
              QStringLiteral("300/数据结算结转"));

    // Every balance after the date is unchanged, and re-running each from its first
    // remaining row gives back the stored values.
    EXPECT_EQ(afterTheDate(db()), after);
    // A carried row whose own quantity or amount disagreed with its stored running value would
    // pass the checks above, but would shift the balances once they are recalculated. This
    // snapshot is compared after all four kinds have been rebuilt.
    const QStringList stored = balances();
    // The ledger runs separately for each pair of g_sn and ck_sn, so each pair is recosted from
    // its own smallest remaining id.
    for (const Row &r : db().query(QStringLiteral("select min(id) from jxc_goodslist group by g_sn, ck_sn")))
        RecostGoodsLedger(db(), r.integer(QStringLiteral("min(id)")));
    for (const Row &r : db().query(QStringLiteral("select distinct k_ghskh, k_type from jxc_ysyfk")))
        RecalcBalances(db(), r.text(0), r.text(1), QStringLiteral("0000"));
    for (const Row &r : db().query(QStringLiteral("select distinct fp_ghskh, fp_type from jxc_fpdjb")))
        RecalcInvoiceBalances(db(), r.text(0), r.text(1), QStringLiteral("0000"));
    for (const Row &r : db().query(QStringLiteral("select distinct xj_kmmc from jxc_xjyh")))
        RecalcAccountBalances(db(), r.text(0), QStringLiteral("0000"));
    EXPECT_EQ(balances(), stored);
}

// The sales at price 0 before the date are gifts, not counted-card uses: a use of another
// document, after the date, does not make them pass over their balance.
TEST_F(SettlementTest, ACountedUseElsewhereLeavesTheGiftsCarryingTheBalance)
{
    // This sale has no line row and no ledger row, so it cannot alter G1's stock. Only its payment
    // kind, set by the next statement, could influence the settlement.
    doc("jxc_lsxsd", "gl_djh", "XS-U", "ls_xsrq", "2025-02-01 09:00:00", "ls_status", 1);
    db().exec(QStringLiteral("update jxc_lsxsd set pos_zffs = 6 where gl_djh = 'XS-U'"));
    settlement::settlePeriod(db(), kDate, QDate(2025, 3, 1));

    const Rows g1 =
        db().query(QStringLiteral("select * from jxc_goodslist where g_sn = 'G1' and gl_kdrq < '2025' order by id"));
    // The outcome must equal that of the plain settlement: the sale of 3 at price 0 is kept and
    // carries 4.
    ASSERT_EQ(g1.size(), 1);
    EXPECT_EQ(g1[0].integer(QStringLiteral("id")), m_lastOfDay);
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_sl")), QStringLiteral("4"));
}

// A ledger most of whose rows lie after the date loses its rows up to the date one by one;
// the balances that lose most of their rows lose them with their indexes set aside. Either
// way the same rows go, and every index is there again afterwards.
TEST_F(SettlementTest, RowsUpToTheDateGoWhetherFewOrMostGoAndTheIndexesStay)
{
    // Adds 28 receipts in February, so only 5 of the 35 ledger rows lie on or before the date,
    // against 5 of the 6 account rows. That puts both ways of deleting into one settlement. The
    // day is padded to two digits because the dates are compared as text. The temporary byte array
    // lives until the call ends, so the pointer passed to ledger() stays valid.
    for (int day = 1; day <= 28; ++day)
        ledger("G2", QStringLiteral("2025-02-%1").arg(day, 2, 10, QLatin1Char('0')).toLatin1().constData(), "cj", 1,
               10);
    RecostGoodsLedger(db(), db().number(QStringLiteral("select min(id) from jxc_goodslist where g_sn = 'G2'")));
    // Compared again after the settlement: an index that was dropped and not created again would
    // show up as a difference.
    const QStringList before = dumpSchema(db());
    const QStringList after = afterTheDate(db());

    settlement::settlePeriod(db(), kDate, QDate(2025, 3, 1));

    EXPECT_EQ(afterTheDate(db()), after);
    // Each receipt adds 1, so the untouched G2 rows still climb to a stock of 28.
    EXPECT_EQ(one("select count(*) || '/' || max(gl_kc) from jxc_goodslist where g_sn = 'G2'"),
              QStringLiteral("28/28"));
    EXPECT_EQ(one("select id || '/' || gl_sl from jxc_goodslist where g_sn = 'G1' and gl_kdrq < '2025'"),
              QString::number(m_lastOfDay) + QStringLiteral("/4"));
    EXPECT_EQ(one("select count(*) from jxc_ysyfk where k_ghskh = 'S0'"), QStringLiteral("0"));
    // Of the two entries up to the date, one remains and carries the balance.
    EXPECT_EQ(one("select count(*) from jxc_xjyh where xj_rq < '2025'"), QStringLiteral("1"));
    EXPECT_EQ(dumpSchema(db()), before);
}

// A till sells on its own connection while the settlement reads the books: the sale goes
// through at once (the till does not wait at all), and the settlement reads the books again
// and settles the sale with them. A till that sells at every reading makes the last reading
// happen inside the write lock.
// The cash journal refuses to lose a row: a settlement fails half-way through its writing.
void refuseJournalDeletes(Database &db)
{
    // A trigger that raises an error turns the delete into a failing statement. PostgreSQL needs a
    // function for the trigger to call, while SQLite takes the body in the trigger itself. The
    // text 'journal locked' is looked for later in the window's message.
    if (db.engine() == DatabaseEngine::Postgres)
        db.execScript(QStringLiteral(
            "create function refuse() returns trigger language plpgsql as $$ begin raise exception 'journal locked'; "
            "end $$; create trigger refuse before delete on jxc_xjyh for each row execute function refuse()"));
    else
        db.execScript(QStringLiteral(
            "create trigger refuse before delete on jxc_xjyh_run begin select raise(abort, 'journal locked'); end"));
}

// One scenario of sales during the settlement. With 1 sale, the first reading is out of date and a
// second one settles, so readings is 2. With 3, each of the first three readings is followed by a
// sale and the fourth is the last.
struct SellingCase {
    const char *name;
    int salesAtReadings; // the first readings, each followed by a sale
    int readings;
};

class SettlementWhileSellingTest : public SettlementTest, public ::testing::WithParamInterface<SellingCase> {};

TEST_P(SettlementWhileSellingTest, TheTillSellsAndTheSettlementReadsTheBooksAgain)
{
    // A second connection to the same books, so that its locks and transactions are separate from
    // those of the settlement.
    auto till = openAgain();
    till->setBusyTimeout(0); // a write lock held by the settlement would fail the sale at once
    QStringList tillRows;
    int readings = 0;
    const int done = settlement::settlePeriod(db(), kDate, QDate(2025, 3, 1), [&] {
        // The callback counts its calls and sells only during the first salesAtReadings of them;
        // with 0 it returns at once.
        if (++readings > GetParam().salesAtReadings)
            return;
        const QString number = QStringLiteral("PS-T%1").arg(readings);
        // The document, its ledger row and the recost are committed together, so the settlement
        // never reads a sale without its running stock.
        Transaction tx(*till);
        till->insert(
            QStringLiteral("jxc_posxsd"),
            {{QStringLiteral("gl_djh"), number}, {QStringLiteral("pos_xsrq"), QStringLiteral("2024-12-31 22:00:00")}});
        // Dated on the last day and given a higher id than the seeded rows, so this sale becomes
        // the row that has to carry G1's balance.
        const qint64 id = till->insert(QStringLiteral("jxc_goodslist"),
                                       {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                        {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                        {QStringLiteral("gl_kdrq"), QStringLiteral("2024-12-31 22:00:00")},
                                        {QStringLiteral("gl_flag"), QStringLiteral("xs")},
                                        {QStringLiteral("gl_djh"), number},
                                        {QStringLiteral("gl_sl"), 1}});
        // Recosting from the new row must also lower the stock of the January rows, which come
        // later by date although their ids are smaller.
        RecostGoodsLedger(*till, id);
        tx.commit();
        tillRows << QString::number(id);
    });
    // On a server the mark is the write-ahead position, which every database of the server moves:
    // the settlement may read once more than here, never less.
    if (db().engine() == DatabaseEngine::Postgres)
        EXPECT_GE(done, GetParam().readings);
    else
        EXPECT_EQ(done, GetParam().readings);
    // Confirms that the sales really happened; otherwise the expectations below would test
    // nothing.
    ASSERT_EQ(tillRows.size(), GetParam().salesAtReadings);

    // The till's last sale of the day carries G1's stock: 10 received, 1 + 2 + 3 sold and 1 at
    // each of the till's sales.
    const Rows g1 =
        db().query(QStringLiteral("select * from jxc_goodslist where g_sn = 'G1' and gl_kdrq < '2025' order by id"));
    ASSERT_EQ(g1.size(), 1);
    EXPECT_EQ(g1[0].text(QStringLiteral("id")), tillRows.isEmpty() ? QString::number(m_lastOfDay) : tillRows.last());
    EXPECT_EQ(g1[0].text(QStringLiteral("gl_flag")), QStringLiteral("qc"));
    // With 3 sales, 4 - 3 = 1 piece is carried.
    EXPECT_EQ(g1[0].num(QStringLiteral("gl_sl")), 4 - GetParam().salesAtReadings);
    // The seeded PS-A and the till's own documents must all have gone, so no sale was left out of
    // the final reading.
    EXPECT_EQ(one("select count(*) from jxc_posxsd"), QStringLiteral("0"));
    // The January stocks were 9 and 8 and fall by one for each sale of the till, to 6 and 5 after
    // three.
    EXPECT_EQ(one("select group_concat(cast(gl_kc as text)) from (select gl_kc from jxc_goodslist where g_sn = 'G1' "
                  "and gl_kdrq >= "
                  "'2025' order by id) as t"),
              QStringLiteral("%1,%2").arg(9 - GetParam().salesAtReadings).arg(8 - GetParam().salesAtReadings));
}

// The last argument turns the case name into the test's suffix. GoogleTest requires such names to
// be unique and to hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Tills, SettlementWhileSellingTest,
                         // Its own scratch rows never make the settlement read again.
                         ::testing::Values(SellingCase{"NoSale", 0, 1}, SellingCase{"OnceWhileReading", 1, 2},
                                           SellingCase{"AtEveryReadingOutsideTheLock", 3, 4}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettlementTest, AFailureHalfWayLeavesTheDatabaseAsItWas)
{
    // Taken before the trigger is added and compared by rows, so the trigger itself does not count
    // as a change.
    const QStringList rows = dumpRows(db());
    refuseJournalDeletes(db());
    EXPECT_THROW(settlement::settlePeriod(db(), kDate), DatabaseError);
    // The error must leave no transaction open, or later work on this connection would run inside
    // it.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dumpRows(db()), rows);
}

TEST_F(SettlementTest, WindowProposesLastYearsEndAsksBacksUpAndSettles)
{
    if (db().engine() == DatabaseEngine::Postgres)
        GTEST_SKIP() << "the copy before a settlement on a server is the server's own dump, not a file copy";
    // The money format is set before the window is created, since the grid's amounts are checked
    // against it further down.
    CurrencySymbol = QStringLiteral("￥");
    AmountDecimals = 2;
    TF_Nzjs w;
    w.show();
    EXPECT_EQ(w.dateCg->date(), settlement::proposedDate(QDate::currentDate()));
    // The proposal is the end of the previous year, even when today is itself 31 December, as the
    // next check shows.
    EXPECT_EQ(settlement::proposedDate(QDate(2025, 3, 1)), QDate(2024, 12, 31));
    EXPECT_EQ(settlement::proposedDate(QDate(2025, 12, 31)), QDate(2024, 12, 31));
    w.dateCg->setDate(kDate);
    // Setting the date must refresh the hint, so the user reads the date that will really be used.
    EXPECT_EQ(w.lblHint->text(), QStringLiteral("将删除： 2024-12-31 及该日期之前的全部数据！"));
    EXPECT_TRUE(w.chkBackup->isChecked());

    clearMessages();
    QTest::mouseClick(w.btn_OK, Qt::LeftButton);
    // The messages are read directly after the click, so the question, the backup and the
    // settlement must all have finished within the click handler.
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【2024-12-"
                                       "31】及之前的所有数据将被删除。\r\n\r\n您确定要进行数据结算吗！"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("备份成功！备份文件保存在："))) << shown[1].toStdString();
    // The path is cut out of the message itself, which proves that the file named to the user is
    // the one that exists.
    const QString backup = shown[1].mid(QStringLiteral("备份成功！备份文件保存在：").size());
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_EQ(QFileInfo(backup).absolutePath(), QDir(homePath()).absolutePath());
    EXPECT_TRUE(QFileInfo(backup).fileName().startsWith(CurAccountSetName + QStringLiteral("(数据结算)")));
    EXPECT_EQ(shown[2], QStringLiteral("结算完成！"));
    EXPECT_TRUE(w.btn_OK->isEnabled());
    EXPECT_GT(w.cxGrid1->visibleRowCount(), 0);
    EXPECT_EQ(w.cxGrid1->footerText(QStringLiteral("nj_jsrq")),
              QStringLiteral("记录数：") + QString::number(w.cxGrid1->visibleRowCount()));
    // The amounts in the money format of the settings.
    const int amount = ui::columnOf(w.cxGrid1->view(), QStringLiteral("nj_je"));
    const auto *drawn = qobject_cast<QStyledItemDelegate *>(w.cxGrid1->view()->itemDelegateForColumn(amount));
    ASSERT_NE(drawn, nullptr);
    // The model's value is passed through the column's delegate, because the currency format
    // belongs to the display and not to the data.
    const QString shownAmount = drawn->displayText(w.cxGrid1->view()->model()->index(0, amount).data(), QLocale());
    EXPECT_TRUE(shownAmount.startsWith(QStringLiteral("￥")) || shownAmount.startsWith(QStringLiteral("-￥")))
        << shownAmount.toStdString();
    // The backup holds the database as it was before the settlement.
    auto copy = Database::open(backup);
    // JH-A, JH-U and JH-B are all in the copy, while the settled database has only two purchases
    // left. A count of 3 therefore shows that the copy was made first.
    EXPECT_EQ(copy->text(QStringLiteral("select count(*) from jxc_jhd")), QStringLiteral("3"));

    // A second settlement for the same date asks first; no stops it.
    const QString before = one("select count(*) from jxc_nj");
    clearMessages();
    answerQuestions(false);
    QTest::mouseClick(w.btn_OK, Qt::LeftButton);
    // Exactly one message: after a no, neither the main question nor the backup may follow.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), QStringLiteral("2024-12-31日期已经结算过了，还要重新结算吗？"));
    EXPECT_EQ(one("select count(*) from jxc_nj"), before);

    // One summary row deleted.
    answerQuestions(true);
    // The delete button works on the selected row, so a row has to be selected before the click.
    w.cxGrid1->selectRow(0);
    clearMessages();
    QTest::mouseClick(w.btn_Dele, Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("您确定要删除当前选中的数据吗？")});
    // The row must leave both the table and the grid, so the grid has to reload or drop it after
    // the delete.
    EXPECT_EQ(one("select count(*) from jxc_nj").toInt(), before.toInt() - 1);
    EXPECT_EQ(w.cxGrid1->visibleRowCount(), before.toInt() - 1);
}

// Two failures follow each other in the same window, first in the backup and then in the writing.
// After each one the rows must equal the snapshot and the button must be enabled for another
// attempt.
TEST_F(SettlementTest, AFailedBackupOrSettlementChangesNothingAndTheButtonStaysUsable)
{
    TF_Nzjs w;
    w.show();
    w.dateCg->setDate(kDate);
    const QStringList rows = dumpRows(db());

    // The account set name becomes the start of the backup's file name, so this value makes the
    // copy fail before anything is settled.
    CurAccountSetName = QStringLiteral("../elsewhere");
    clearMessages();
    QTest::mouseClick(w.btn_OK, Qt::LeftButton);
    if (BooksOnServer(db())) // no file to copy: the shop is told how the server is backed up
        EXPECT_TRUE(messages().last().startsWith(ServerCopyText(db()))
                    && messages().last().contains(QStringLiteral("数据结算没有进行")))
            << messages().last().toStdString();
    else
        EXPECT_EQ(messages().last(), QStringLiteral("数据库备份失败，数据结算没有进行，数据没有任何改动！"));
    EXPECT_EQ(dumpRows(db()), rows);
    EXPECT_TRUE(w.btn_OK->isEnabled());

    // Without the backup the run gets past the first failure and reaches the writing, where the
    // trigger stops it.
    w.chkBackup->setChecked(false);
    refuseJournalDeletes(db());
    clearMessages();
    QTest::mouseClick(w.btn_OK, Qt::LeftButton);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("数据结算没有完成，数据保持结算前的状态：")))
        << messages().last().toStdString();
    // The database's own error text must reach the user along with the assurance that nothing
    // changed.
    EXPECT_TRUE(messages().last().contains(QStringLiteral("journal locked")));
    EXPECT_EQ(dumpRows(db()), rows);
    EXPECT_TRUE(w.btn_OK->isEnabled());
}

TEST_F(SettlementTest, OnlyTheAdministratorRoleOpensTheWindow)
{
    // The role has flag 19 of qtcz switched on and is refused all the same, so this flag alone
    // does not open the window.
    addRole(QStringLiteral("200001"), {QStringLiteral("qtcz:19")});
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("200001"), QString());
    signInAs(QStringLiteral("clerk"));
    clearMessages();
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Nzjs")));
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("数据结算")));
    // Signing in changes only the session globals, so the same check passes now without
    // registering the windows again.
    signInAs(QStringLiteral("admin"));
    EXPECT_TRUE(WindowRegistry::checkRight(QStringLiteral("Nzjs")));
}

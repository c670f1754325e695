// A number that is not finite (NaN, an infinity) given to a line function or a posting is
// refused before anything is written: SQLite would keep NaN as NULL, and every later sum and
// check read it as 0 (a transfer line of quantity NaN audited as a document of nothing). And
// a NULL an older release left in a line's quantity or a header's amount is not posted as 0.
#include "PostingFixture.h"

#include "common/CashJournal.h"
#include "common/CounterSaleHeader.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/PostSale.h"
#include "common/PostStock.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/ErrorText.h"
#include "sales/SalesSlip.h"

#include <QDate>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Quiet, so that calculating with it raises no signal and simply gives NaN again.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Builds a line whose amounts follow from quantity and price: lineOf(2, 10) has je and zje 20. A
// NaN quantity therefore makes both amounts NaN too, and an infinite price makes them infinite, so
// a case spoils several fields at once.
DocumentLine lineOf(double sl, double dj)
{
    DocumentLine l;
    l.sl = sl;
    l.dj = l.taxdj = dj;
    l.je = l.zje = sl * dj;
    return l;
}

// One value and one function that tries to write it. The function gets the database as an argument
// because the cases are built before any fixture exists.
struct NotFiniteCase {
    const char *name;
    double value;
    // Writes the value through one function, on the database of NotFiniteBase.
    std::function<void(Database &, double)> write;
};

// A goods with stock and one line of transfer DB1, keyed and not saved.
class NotFiniteBase : public PostingTest {
protected:
    // Runs before each case. The base class must be set up first, since everything after it writes
    // to the database. The keyed line of DB1 gives the editing cases a row to change and the audit
    // of a transfer a line to read; W2 is that transfer's receiving warehouse.
    void SetUp() override
    {
        PostingTest::SetUp();
        addGoods(QStringLiteral("000001"), 10);
        addWarehouse(QStringLiteral("W2"));
        receive(QStringLiteral("CJ1"), QStringLiteral("2025-03-01"), {{QStringLiteral("000001"), 20, 10}});
        documents::insertLine(db(), TransferKind(), QStringLiteral("DB1"), QStringLiteral("000001"), lineOf(2, 10),
                              CurAdminName);
    }
};

// Joins the prepared database with the test parameter; PostingTest is an ordinary fixture, so the
// parameter interface is added separately.
class NotFinite : public NotFiniteBase, public ::testing::WithParamInterface<NotFiniteCase> {};

TEST_P(NotFinite, IsRefusedWithNothingWritten)
{
    const NotFiniteCase &c = GetParam();
    // A dump of the rows taken before the attempt. Comparing it afterwards shows a change that a
    // check of the target table alone would miss.
    const QStringList before = dumpRows(db());
    try {
        c.write(db(), c.value);
        // Reached if the write was accepted. It records the failure without leaving the test, so
        // the checks below still run.
        ADD_FAILURE() << "written";
    } catch (const DatabaseError &e) {
        // The refusal may come from either layer: a DatabaseError whose text names the value, or a
        // PostingRefused speaking of the range that can be saved. An exception of another type is
        // not caught here and fails the test.
        EXPECT_EQ(DatabaseErrorText(e), QStringLiteral("数据不符合数据库的要求：数值“%1”不是有效的数字！\r\n\r\n本次操作未完成。")
                                            .arg(c.value));
    } catch (const PostingRefused &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("超出可保存的范围"))) << e.text().toStdString();
    }
    // A refusal must not leave a transaction open, or later writes on this connection would become
    // part of it.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(dumpRows(db()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NotFinite,
    ::testing::Values(
        NotFiniteCase{"TransferLineQuantity", NaN,
                      [](Database &db, double v) {
                          // DB2 is a new document number, so an accepted line would show as an
                          // additional row beside the one of DB1.
                          documents::insertLine(db, TransferKind(), QStringLiteral("DB2"), QStringLiteral("000001"),
                                                lineOf(v, 10), CurAdminName);
                      }},
        NotFiniteCase{"LossLineQuantity", NaN,
                      [](Database &db, double v) {
                          documents::insertLine(db, LossKind(), QStringLiteral("BS1"), QStringLiteral("000001"),
                                                lineOf(v, 10), CurAdminName);
                      }},
        NotFiniteCase{"CustomerReturnLineQuantity", NaN,
                      [](Database &db, double v) {
                          documents::insertLine(db, SalesReturnKind(), QStringLiteral("XT1"),
                                                QStringLiteral("000001"), lineOf(v, 10), CurAdminName);
                      }},
        NotFiniteCase{"EditedLinePrice", Inf,
                      [](Database &db, double v) {
                          // The lowest id in jxc_dbsp belongs to the line keyed in SetUp, so this
                          // goes through the path that edits an existing row.
                          const qint64 id = db.number(QStringLiteral("select min(id) from jxc_dbsp"));
                          documents::saveEditedLine(db, TransferKind(), LineDestination::Line, id,
                                                    QStringLiteral("DB1"), QStringLiteral("000001"), lineOf(2, v),
                                                    QString(), CurAdminName);
                      }},
        NotFiniteCase{"LineAmountMinusInfinite", -Inf,
                      [](Database &db, double v) {
                          // Starts from a sound line of 2 at 10 and spoils the total alone: zje
                          // becomes minus infinity while quantity, price and je stay finite.
                          // Checking just quantity and price would let it through.
                          DocumentLine l = lineOf(2, 10);
                          l.zje = v;
                          const qint64 id = db.number(QStringLiteral("select min(id) from jxc_dbsp"));
                          documents::writeLine(db, TransferKind(), id, l);
                      }},
        NotFiniteCase{"PickerRowQuantity", NaN,
                      [](Database &db, double v) {
                          documents::insertScratchRow(db, QStringLiteral("000001"), lineOf(v, 10), CurAdminName);
                      }},
        NotFiniteCase{"SlipReceivedAmount", NaN,
                      [](Database &db, double v) {
                          // The other header fields are filled in, which leaves the received
                          // amount as the value to be refused.
                          sales::SlipHeader h;
                          h.number = QStringLiteral("XS1");
                          h.customerSn = QStringLiteral("100001");
                          h.warehouseSn = QStringLiteral("100001");
                          h.handlerSn = QStringLiteral("100001");
                          h.date = today();
                          h.received = v;
                          sales::saveSlip(db, h, sales::currentSlipSettings());
                      }},
        NotFiniteCase{"CounterSalePaid", NaN,
                      [](Database &db, double v) {
                          CounterSaleHeader h;
                          h.billNo = QStringLiteral("XS2");
                          h.warehouseSn = QStringLiteral("100001");
                          h.due = 10;
                          h.paid = v;
                          // The header is written inside a transaction the caller opens. When the
                          // write throws, commit is skipped and tx goes out of scope during
                          // unwinding, which is what the check for an open transaction relies on.
                          Transaction tx(db);
                          WriteCounterSaleHeader(db, h);
                          tx.commit();
                      }},
        NotFiniteCase{"CashJournalAmount", NaN,
                      [](Database &db, double v) {
                          // Called without a transaction around it, so here the function has to
                          // leave nothing behind by itself.
                          CashJournalRow row;
                          row.date = today();
                          row.billNo = QStringLiteral("XS3");
                          row.amount = v;
                          row.account = QStringLiteral("现金");
                          AddCashJournalRow(db, row);
                      }}),
    [](const auto &info) { return std::string(info.param.name); });

// What an older release left for NaN: a NULL where every save writes a number. The audit
// refuses it by name instead of posting a document of nothing.
struct StoredNullCase {
    // Table and column are put into the SQL text as they are, so they must be plain identifiers
    // from the list below.
    const char *name;
    const char *table, *column;
    const char *named; // what the refusal names
};

// Uses the same prepared database, but here the bad value is already stored and the audit has to
// notice it.
class StoredNull : public NotFiniteBase, public ::testing::WithParamInterface<StoredNullCase> {};

TEST_P(StoredNull, IsRefusedAtTheAudit)
{
    const StoredNullCase &c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    // The table picks the document: jxc_dbsp means transfer DB1, and anything else is treated as
    // loss BS1. A case for a third table needs its own branch here and below.
    const DocumentKind &k = table == QLatin1String("jxc_dbsp") ? TransferKind() : LossKind();
    const QString billNo = table == QLatin1String("jxc_dbsp") ? QStringLiteral("DB1") : QStringLiteral("BS1");
    // Compares addresses, which works as long as TransferKind() returns a reference to the same
    // object each time. A transfer needs just its header here, because SetUp has keyed the line; a
    // loss needs both line and header.
    if (&k == &TransferKind())
        db().insert(QStringLiteral("jxc_kcdbd"), {{"gl_djh", billNo},
                                                  {"db_dbrq", today()},
                                                  {"db_status", 0},
                                                  {"ck_out", QStringLiteral("100001")},
                                                  {"ck_in", QStringLiteral("W2")},
                                                  {"a_name", CurAdminName}});
    else {
        documents::insertLine(db(), LossKind(), billNo, QStringLiteral("000001"), lineOf(2, 10), CurAdminName);
        db().insert(QStringLiteral("jxc_bsd"), {{"gl_djh", billNo},
                                                {"bs_bsrq", today()},
                                                {"bs_status", 0},
                                                {"ck_sn", QStringLiteral("100001")},
                                                {"a_name", CurAdminName}});
    }
    // The line was saved with a proper quantity of 2 and is emptied afterwards by direct SQL,
    // since the save functions write a number. Names of tables and columns cannot be bound as
    // parameters, the document number can.
    db().exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + QString::fromLatin1(c.column)
              + QStringLiteral(" = null where gl_djh = ?"),
              {billNo});
    // Taken after the column was emptied, so that a difference can come from the audit alone.
    const QStringList before = dumpRows(db());
    // Unlike the writes above, the audit reports its refusal in the result and is expected not to
    // throw; an exception would fail the test.
    const StockAuditResult r = AuditStockDocument(db(), k, billNo);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.named))) << r.message.toStdString();
    EXPECT_EQ(dumpRows(db()), before);
}

// Both kinds of document must name the empty quantity in their message; a general refusal is not
// enough.
INSTANTIATE_TEST_SUITE_P(Columns, StoredNull,
                         ::testing::Values(StoredNullCase{"TransferQuantity", "jxc_dbsp", "db_sl", "数量是空的"},
                                           StoredNullCase{"LossQuantity", "jxc_bssp", "bs_sl", "数量是空的"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Cash and bank journal rows and their running balances.
#include "common/CashJournal.h"

#include "common/InsertParts.h"
#include "common/Ledger.h"
#include "common/PostingRefused.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/RunRewrite.h"

namespace {

QVector<QPair<QString, QVariant>> cashRowValues(const CashJournalRow &row)
{
    RequireFits(row.amount, QStringLiteral("单据") + row.billNo + QStringLiteral("的收付金额"));
    return {{"xj_rq", row.date},
            {"gl_djh", row.billNo},
            {"xj_dlx", row.kind},
            {"xj_je", R(row.amount, ColumnScale)},
            {"u_name", row.handler},
            {"ghs_name", row.partnerName},
            {"ghs_sn", row.partnerSn},
            {"ck_name", row.warehouse},
            {"xj_kmmc", row.account},
            {"xj_note", row.note},
            {"a_name", row.operatorName},
            {"xj_chk", row.pending ? QStringLiteral("0") : QStringLiteral("1")},
            {"xj_ljje", 0.0}};
}

} // namespace

qint64 AddCashJournalRow(Database &db, const CashJournalRow &row)
{
    return db.insert(QStringLiteral("jxc_xjyh"), cashRowValues(row));
}

void AppendCashJournalRow(Database &db, const CashJournalRow &row)
{
    db.append(QStringLiteral("jxc_xjyh"), cashRowValues(row));
}

void AppendLastCashJournalRow(Database &db, const CashJournalRow &row)
{
    const InsertParts parts = InsertPartsOf(cashRowValues(row), QStringLiteral("xj_ljje"));
    // The amount as its column keeps it, added as the re-run adds it.
    db.queue(QStringLiteral("insert into jxc_xjyh (") + parts.columns + QStringLiteral(",xj_ljje) values (") + parts.marks
                 + QStringLiteral(",R(coalesce((select p.xj_ljje from jxc_xjyh_run p where p.xj_kmmc = ? and "
                                  "p.xj_chk = '1' and p.xj_rq <= ? order by p.xj_rq desc, p.id desc limit 1), 0) + "
                                  "cast(? as numeric(28,8)), ?))"),
             parts.params + Params{row.account, row.date, R(row.amount, ColumnScale), ColumnScale});
}

QString CashRowsAfter(const QString &account, const QString &day)
{
    return QStringLiteral("coalesce((select 1 from jxc_xjyh_run x where x.xj_kmmc = ") + account
           + QStringLiteral(" and x.xj_chk = '1' and x.xj_rq > ") + day
           + QStringLiteral(" order by x.xj_rq desc limit 1), 0)");
}

QString GetAccountBalance(Database &db, const QString &account)
{
    const auto row = db.one(QStringLiteral("select xj_ljje from jxc_xjyh_run where xj_kmmc = ? and xj_chk = '1' "
                                           "order by xj_rq desc, id desc limit 1"),
                            {account});
    if (!row)
        return QStringLiteral("0");
    const QString t = row->text(0);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void RecalcAccountBalances(Database &db, const QString &account, const QString &fromDate)
{
    // Inside a posting the re-run is part of the posting's transaction, which a failure here
    // rolls back whole: a savepoint of its own would cost two statements and change nothing.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    // Walked and rewritten in the run part, clustered on (account, date, id); the balance before
    // the date is read with the first row, so an account with no later rows reads nothing more.
    static const QString before =
        QStringLiteral("select xj_ljje from jxc_xjyh_run where xj_kmmc = ? and xj_chk = '1' and xj_rq < ? "
                       "order by xj_rq desc, id desc limit 1");
    double b = 0;
    bool first = true;
    RewriteRun(db, QStringLiteral("jxc_xjyh"),
               {QStringLiteral("id"), QStringLiteral("xj_je"), QStringLiteral("xj_ljje")}, {QStringLiteral("xj_ljje")},
               QStringLiteral("xj_kmmc = ? and xj_chk = '1' and xj_rq >= ?"), {account, fromDate},
               [&](const RowView &r, double *values) {
                   if (first) {
                       b = db.number(before, {account, fromDate});
                       first = false;
                   }
                   b = R(b + r.num(1), ColumnScale);
                   if (!r.isNull(2) && r.num(2) == b)
                       return false;
                   values[0] = b;
                   return true;
               });
    if (tx)
        tx->commit();
}

// Invoice register rows and their running amounts still to be invoiced.
#include "common/Invoice.h"

#include "common/Ledger.h"
#include "common/PostingRefused.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/RunRewrite.h"

// The row goes in with fp_ljje 0, so the caller has to run RecalcInvoiceBalances afterwards for
// the same partner and type, from a date no later than the row's. Until then the amount still to
// be invoiced is wrong for this row and later ones.
qint64 AddInvoiceRow(Database &db, const InvoiceRow &row)
{
    // The number tests below run before the insert, and this prefix lets a refusal name the
    // document and the amount that does not fit.
    const QString what = QStringLiteral("单据") + row.billNo + QStringLiteral("的");
    RequireFits(row.due, what + QStringLiteral("应开票金额"));
    RequireFits(row.paid, what + QStringLiteral("实收实付金额"));
    RequireFits(row.invoiced, what + QStringLiteral("开票金额"));
    const int td = ColumnScale;
    return db.insert(QStringLiteral("jxc_fpdjb"), {{"fp_ghskh", row.partnerSn},
                                                   {"a_name", row.operatorName},
                                                   {"u_sn", row.handlerSn},
                                                   {"fp_sfje", R(row.paid, td)},
                                                   {"fp_qcje", 0.0},
                                                   {"fp_yfje", R(row.due, td)},
                                                   {"fp_kpje", R(row.invoiced, td)},
                                                   {"fp_ljje", 0.0},
                                                   {"fp_no", row.invoiceNo},
                                                   {"fp_type", row.type},
                                                   {"fp_djlx", row.kindCode},
                                                   {"fp_djtxt", row.kindText},
                                                   {"fp_note", row.note},
                                                   {"fp_flag", 1},
                                                   {"fp_rq", row.date},
                                                   {"gl_djh", row.billNo},
                                                   {"fp_check", 1},
                                                   {"fp_checker", row.operatorName},
                                                   {"fp_chkrq", row.date}});
}

// The id test applies to every date, not just to `date` itself: an earlier-dated row entered after
// entryId is left out as well. Dates come first in the order, and the id decides within a day.
QString GetInvoiceBalanceBefore(Database &db, const QString &partnerSn, const QString &type, qint64 entryId,
                                const QString &date)
{
    const auto row =
        entryId != 0
            ? db.one(
                QStringLiteral("select fp_ljje from jxc_fpdjb_run where fp_ghskh = ? and fp_type = ? and fp_check <> 0 "
                               "and fp_rq <= ? and id < ? order by fp_rq desc, id desc limit 1"),
                {partnerSn, type, date, entryId})
            : db.one(
                QStringLiteral("select fp_ljje from jxc_fpdjb_run where fp_ghskh = ? and fp_type = ? and fp_check <> 0 "
                               "and fp_rq <= ? order by fp_rq desc, id desc limit 1"),
                {partnerSn, type, date});
    // No row and an empty fp_ljje end the same way, as "0".
    const QString t = row ? row->text(0) : QString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void RecalcInvoiceBalances(Database &db, const QString &partnerSn, const QString &type, const QString &fromDate)
{
    Transaction tx(db);
    // Strictly before fromDate, because all counted rows of that day are walked again; starting
    // from one of them would count its amounts twice.
    double b = db.number(QStringLiteral("select fp_ljje from jxc_fpdjb_run where fp_ghskh = ? and fp_type = ? "
                                        "and fp_check <> 0 and fp_rq < ? order by fp_rq desc, id desc limit 1"),
                         {partnerSn, type, fromDate});
    // Walked and rewritten in the run part, clustered on (type, partner, date, id).
    RewriteRun(db, QStringLiteral("jxc_fpdjb"),
               {QStringLiteral("id"), QStringLiteral("fp_qcje"), QStringLiteral("fp_yfje"), QStringLiteral("fp_kpje"),
                QStringLiteral("fp_ljje")},
               {QStringLiteral("fp_ljje")},
               QStringLiteral("fp_ghskh = ? and fp_type = ? and fp_check <> 0 and fp_rq >= ?"),
               {partnerSn, type, fromDate}, [&](const RowView &r, double *values) {
                   // The indexes follow the column list above: 1 fp_qcje, 2 fp_yfje, 3 fp_kpje.
                   // From 100, a row with 0, 50 and 30 gives 120, which the next row starts from.
                   // Rounding at each step makes the carried amount equal to the stored one.
                   b = R(b + r.num(1) + r.num(2) - r.num(3), ColumnScale);
                   // A row that already holds the right amount is not written, but the walk goes
                   // on, since a later row may still differ. The NULL test makes sure that an
                   // empty fp_ljje is filled in even when the amount is 0.
                   if (!r.isNull(4) && r.num(4) == b)
                       return false;
                   values[0] = b;
                   return true;
               });
    tx.commit();
}

// The purchase and return query without a window.
#include "purchasing/PurchaseQuery.h"

#include "common/DocumentKind.h"
#include "common/SalesDocuments.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "database/LikePattern.h"

namespace purchasing {
namespace {

// The documents of both kinds under one set of column names; the date column is chosen
// among constants only.
QString documentUnion(const PurchaseQueryFilter &f, Params &params)
{
    // Column names cannot be bound as parameters, so they are joined into the text, while the
    // bounds stay placeholders. Both bounds are inclusive.
    const QString receiptDate = f.auditDate ? QStringLiteral("d.j_chkrq") : QStringLiteral("d.j_jhrq");
    const QString returnDate = f.auditDate ? QStringLiteral("t.th_chkrq") : QStringLiteral("t.th_thrq");
    // wfje is what remains after the payment at once, the discount and the later payments: 100
    // due, 60 paid, 5 discount and 10 paid later leave 25.
    const QString receipts = QStringLiteral(
        "select d.j_sn djh, d.j_jhrq rq, d.ghs_sn, d.ck_sn, d.u_sn, d.j_yfje yfje, d.j_sfje sfje, d.j_yhje yhje, "
        "d.j_sn2 j_sn2, '采购进货' gtype, d.j_yfje - d.j_sfje - d.j_yhje - d.j_hkje wfje, d.j_note dnote, d.a_name, "
        "d.j_th j_th, '1' dsort, d.j_checker checker, d.j_chkrq chkrq, d.j_hkje hkje from jxc_jhd d "
        "where d.j_status = 1 and ")
        + receiptDate + QStringLiteral(" >= ? and ") + receiptDate + QStringLiteral(" <= ?");
    // UNION ALL pairs columns by position, so this list must keep the order and number of the
    // receipt columns. Returns supply constants for the discount, the supplier's number and j_th.
    // A column added to one half needs a counterpart in the other.
    const QString returns = QStringLiteral(
        "select t.gl_djh djh, t.th_thrq rq, t.ghs_sn, t.ck_sn, t.u_sn, t.th_yfje yfje, t.th_sfje sfje, 0 yhje, "
        "'' j_sn2, '采购退货' gtype, t.th_yfje - t.th_sfje - t.th_hkje wfje, t.th_note dnote, t.a_name, 0 j_th, "
        "'2' dsort, t.th_checker checker, t.th_chkrq chkrq, t.th_hkje hkje from jxc_thd t where t.th_status = 1 and ")
        + returnDate + QStringLiteral(" >= ? and ") + returnDate + QStringLiteral(" <= ?");
    // Each half has two placeholders, so a single kind binds the range once.
    if (f.kind == QLatin1String("cj")) {
        params << f.from << f.to;
        return receipts;
    }
    if (f.kind == QLatin1String("ct")) {
        params << f.from << f.to;
        return returns;
    }
    // Every other kind, "qk" included, reads both halves and so binds the range twice. The
    // narrowing to "qk" happens in the outer query of purchaseDocumentsSql, where wfje can be used
    // by name.
    params << f.from << f.to << f.from << f.to;
    return receipts + QStringLiteral(" union all ") + returns;
}

// The warehouse binding, the warehouse and the operator of the advanced search, on the
// warehouse alias c and the row's operator column.
QString commonConditions(const PurchaseQueryFilter &f, const QString &operatorColumn, Params &params)
{
    QString sql;
    // ck_asn is matched as a list in which each number is followed by a comma. The comma in the
    // pattern keeps a number from matching a longer one that starts with it: '%A1,%' does not
    // match 'A12,'.
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ?");
        params << QLatin1Char('%') + f.boundOperatorSn + QStringLiteral(",%");
    }
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_sn = ?");
        params << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and ") + operatorColumn + QStringLiteral(" = ?");
        params << f.operatorName;
    }
    return sql;
}

// " and (a like ? escape '\' or b like ? …)" over the columns, for a non-empty search text.
QString keyCondition(const QString &key, const QStringList &columns, Params &params)
{
    // The parameters are appended to the same list, so this must be called at the point where its
    // text joins the statement.
    return ContainsAnyCondition(key, columns, params);
}

// The ledger rows of the views: flag, range, search text over the given columns, binding,
// advanced filters; the category on the goods alias g when `withCategory`.
QString ledgerConditions(const PurchaseQueryFilter &f, const QStringList &keyColumns, bool withCategory,
                         Params &params)
{
    // Parameters are positional. The order here is kind (only for "cj" and "ct"), range, search
    // text, binding, warehouse, operator and category, and it must follow the order in which the
    // text is built. Callers adding a condition behind this text add their parameter behind these.
    const QString date = f.auditDate ? QStringLiteral("l.gl_chkrq") : QStringLiteral("l.gl_kdrq");
    QString sql;
    // "qk" is a property of documents: the ledger rows of the documents still owed.
    if (f.kind == QLatin1String("cj") || f.kind == QLatin1String("ct")) {
        sql = QStringLiteral(" where l.gl_flag = ?");
        params << f.kind;
    } else {
        sql = QStringLiteral(" where l.gl_flag in ('cj', 'ct')");
        if (f.kind == QLatin1String("qk"))
            sql += QStringLiteral(
                " and (exists (select 1 from jxc_jhd d where d.j_sn = l.gl_djh and d.j_status = 1 "
                "and d.j_yfje - d.j_sfje - d.j_yhje - d.j_hkje > 0) or exists (select 1 from jxc_thd t "
                "where t.gl_djh = l.gl_djh and t.th_status = 1 and t.th_yfje - t.th_sfje - t.th_hkje > 0))");
    }
    sql += QStringLiteral(" and ") + date + QStringLiteral(" >= ? and ") + date + QStringLiteral(" <= ?");
    params << f.from << f.to;
    sql += keyCondition(f.key, keyColumns, params);
    sql += commonConditions(f, QStringLiteral("l.a_name"), params);
    // Alias g must exist in the caller's FROM part, which is why the category is optional.
    // Dropping the first character of the "contains" pattern removes its leading wildcard and
    // leaves a prefix match: '%01%' becomes '01%', which finds 01 and 0102 but not 201.
    if (withCategory && !f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql;
}

// Descending order reverses date, document number and id, but not gl_flag, so receipts ('cj')
// stand before returns ('ct') within one date either way. The id settles ties, which keeps the
// order of a document's lines fixed.
QString ledgerOrder(const PurchaseQueryFilter &f)
{
    const QString date = f.auditDate ? QStringLiteral("l.gl_chkrq") : QStringLiteral("l.gl_kdrq");
    return f.ascending ? QStringLiteral(" order by ") + date + QStringLiteral(", l.gl_flag, l.gl_djh, l.id")
                       : QStringLiteral(" order by ") + date
                             + QStringLiteral(" desc, l.gl_flag, l.gl_djh desc, l.id desc");
}

// The text ends inside the FROM part, so ledgerConditions can add its WHERE directly. It relies on
// the aliases l, g, c and s defined here. Goods and warehouse are required by inner joins, while a
// row without a category or supplier record is still listed.
const QString ledgerRows = QStringLiteral(
    "select l.*, gc.gc_name from jxc_goodslist l join jxc_goods g on g.g_sn = l.g_sn "
    "left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn join jxc_ckxx c on c.ck_sn = l.ck_sn "
    "left join jxc_ghsxx s on s.ghs_sn = l.ghs_sn");

} // namespace

// Wraps the union in an outer query, so that search, debt and sorting work on the common column
// names whichever table a row came from. The caller's list is emptied first, then filled in the
// order of the placeholders: range, search text, advanced filters. The constant "1 = 1" lets each
// further condition start with "and".
QString purchaseDocumentsSql(const PurchaseQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select q.*, s.ghs_name, s.ghs_jm, u.u_name, c.ck_name from (")
                  + documentUnion(f, params)
                  + QStringLiteral(") q join jxc_ghsxx s on s.ghs_sn = q.ghs_sn join jxc_user u on u.u_sn = q.u_sn "
                                   "join jxc_ckxx c on c.ck_sn = q.ck_sn where 1 = 1");
    sql += keyCondition(f.key,
                        {QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm"),
                         QStringLiteral("q.djh"), QStringLiteral("q.j_sn2"), QStringLiteral("q.dnote")},
                        params);
    if (f.kind == QLatin1String("qk"))
        sql += QStringLiteral(" and q.wfje > 0");
    sql += commonConditions(f, QStringLiteral("q.a_name"), params);
    // The outer query must use the union's names, not the table columns used inside it. dsort is
    // '1' for receipts and '2' for returns and stays ascending, so receipts come first within a
    // date in both directions.
    const QString date = f.auditDate ? QStringLiteral("q.chkrq") : QStringLiteral("q.rq");
    sql += f.ascending ? QStringLiteral(" order by ") + date + QStringLiteral(", q.dsort, q.djh")
                       : QStringLiteral(" order by ") + date + QStringLiteral(" desc, q.dsort, q.djh desc");
    return sql;
}

// Works on a row of the document list without another query, and tells the kind by the number's
// prefix. Stored signs turn the comparison round. A receipt of 100 with 60 paid, 5 discount and 10
// paid later is owed, because 75 is below 100. A return stored as -100 with -60 refunded is owed,
// because -60 is above -100.
bool documentStillOwed(const Row &listRow)
{
    const double due = listRow.num(QStringLiteral("yfje"));
    const double paid = listRow.num(QStringLiteral("sfje")) + listRow.num(QStringLiteral("hkje"));
    // The amounts are rounded when stored; the margin only keeps float noise from counting.
    constexpr double margin = 1e-9;
    if (listRow.text(QStringLiteral("djh")).startsWith(QLatin1String("CT")))
        return paid > due + margin;
    // In floating point 0.7 + 0.1 comes out slightly below 0.8; without the margin a receipt of
    // 0.8 paid in those two parts would count as owed.
    return paid + listRow.num(QStringLiteral("yhje")) < due - margin;
}

// Assigning the list replaces whatever the caller had in it. The left joins keep ledger rows whose
// goods or category record is gone, so the document is shown with all its lines.
QString purchaseDocumentLedgerSql(const QString &billNo, Params &params)
{
    params = {billNo};
    return QStringLiteral("select l.*, gc.gc_name from jxc_goodslist l left join jxc_goods g on g.g_sn = l.g_sn "
                          "left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn where l.gl_djh = ? order by l.id");
}

// Sums the ledger per goods in a subquery first and joins the goods data afterwards, so the
// grouping needs only g_sn and the descriptive columns need no aggregate.
QString purchaseSummarySql(const PurchaseQueryFilter &f, Params &params)
{
    params.clear();
    QString inner = QStringLiteral("select l.g_sn, sum(l.gl_sl) sl, sum(l.gl_zje) zje, sum(l.gl_je) je, "
                                   "sum(l.gl_taxje) taxje from jxc_goodslist l join jxc_ckxx c on c.ck_sn = l.ck_sn "
                                   "left join jxc_ghsxx s on s.ghs_sn = l.ghs_sn");
    // The category is left out here because the subquery does not join jxc_goods and has no alias
    // g; the outer query applies it instead.
    inner += ledgerConditions(f,
                              {QStringLiteral("l.gl_djh"), QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm"),
                               QStringLiteral("s.ghs_sn"), QStringLiteral("l.gl_note")},
                              false, params);
    inner += QStringLiteral(" group by l.g_sn");
    QString sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                                 "g.g_bz, gc.gc_name, h.sl, h.zje, h.je, h.taxje from (")
                  + inner
                  + QStringLiteral(") h join jxc_goods g on g.g_sn = h.g_sn "
                                   "left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn");
    // This placeholder stands behind those of the subquery, so its parameter must be added after
    // ledgerConditions has filled the list.
    if (!f.categorySn.isEmpty()) {
        sql += QStringLiteral(" where g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql + QStringLiteral(" order by g.id");
}

// Uses the same conditions and search columns as purchaseSummarySql, so the rows listed for one
// goods are those its summary figures were added up from. A change to the filter of one has to be
// made in the other as well.
QString purchaseSummaryLedgerSql(const PurchaseQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql = ledgerRows
                  + ledgerConditions(f,
                                     {QStringLiteral("l.gl_djh"), QStringLiteral("s.ghs_name"),
                                      QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_sn"),
                                      QStringLiteral("l.gl_note")},
                                     true, params);
    // Stands last in the text, so the goods number is bound last.
    sql += QStringLiteral(" and l.g_sn = ?");
    params << goodsSn;
    return sql + ledgerOrder(f);
}

// The search text here also covers the goods number, name and short code, which the summary does
// not search; the same text can therefore find different rows in the two views.
QString purchaseDetailsSql(const PurchaseQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = ledgerRows
                  + ledgerConditions(f,
                                     {QStringLiteral("l.gl_djh"), QStringLiteral("s.ghs_name"),
                                      QStringLiteral("l.gl_note"), QStringLiteral("l.g_sn"),
                                      QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")},
                                     true, params);
    // Ledger rows that belong to no document number are kept out of the detail.
    sql += QStringLiteral(" and l.gl_djh <> ''");
    return sql + ledgerOrder(f);
}

// Both cancel functions pass on this one list, so single and collective cancelling accept the same
// kinds.
QList<const DocumentKind *> purchaseQueryKinds() { return {&PurchaseReceiptKind(), &PurchaseReturnKind()}; }

bool cancelListedAudit(Database &db, const QString &billNo)
{
    return queryactions::cancelListedAudit(db, billNo, purchaseQueryKinds());
}

CancelAllResult cancelListedAudits(Database &db, const QStringList &billNos)
{
    return queryactions::cancelListedAudits(db, billNos, purchaseQueryKinds());
}

// An empty result means no objection, not that the receipt exists: an unknown number passes both
// checks. Its absence only shows when wholeReturnReceipt finds no row.
QString wholeReturnRefusal(Database &db, const QString &billNo)
{
    if (billNo.startsWith(QLatin1String("CT")))
        return QStringLiteral("单据") + billNo + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！");
    // j_th = 1 marks a receipt already returned as a whole; saveReceipt stores new ones with 0.
    if (!db.text(QStringLiteral("select id from jxc_jhd where j_sn = ? and j_th = 1 limit 1"), {billNo}).isEmpty())
        return QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
    return {};
}

std::optional<Row> wholeReturnReceipt(Database &db, const QString &receiptNo)
{
    return db.one(QStringLiteral("select d.*, s.ghs_name, c.ck_name, u.u_name from jxc_jhd d "
                                 "join jxc_ghsxx s on s.ghs_sn = d.ghs_sn join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                 "join jxc_user u on u.u_sn = d.u_sn where d.j_sn = ? limit 1"),
                  {receiptNo});
}

// Amounts and quantities are copied as they stand, without recalculation. The receipt's number
// goes into gl_djh2 and id2 is taken over unchanged. Lines without a goods number are skipped, so
// the result can be lower than the receipt's line count. The session mark labels the copies as
// unsaved lines of the current session. The select list must match the insert columns position by
// position.
int copyReceiptIntoReturn(Database &db, const QString &receiptNo, const QString &returnNo,
                          const QString &operatorName)
{
    return db.exec(QStringLiteral("insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name, th_je, th_tax, "
                                  "th_taxdj, th_taxje, th_dzl, th_bz, id2, gl_djh2, a_mark) select ?, g_sn, jh_dj, jh_sl, "
                                  "jh_zje, ?, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_dzl, jh_bz, id2, j_sn, ? from jxc_jhsp "
                                  "where j_sn = ? and g_sn <> '' order by id"),
                   {returnNo, operatorName, SessionMark(), receiptNo});
}

} // namespace purchasing

// Data functions of the loss and the overflow.
#include "stock/LossOverflow.h"
#include "stock/StockDocuments.h"

#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

namespace stock {

namespace {

// Takes three values: the operator, then the session mark twice. A row with a NULL mark counts as
// belonging to the current session, because coalesce replaces it with the very mark it is compared
// with. A table alias written in front reaches only a_name.
const QString OwnRows = QStringLiteral("a_name = ? and coalesce(a_mark, ?) = ?");

} // namespace

// Decides by the prefix alone: "BS" in capitals is a loss, and any other number, even an empty
// one, is taken as an overflow.
const DocumentKind &lossKindOf(const QString &billNo)
{
    return billNo.startsWith(QLatin1String("BS")) ? LossKind() : OverflowKind();
}

// Only index 1 means overflow; every other value, such as -1 for no selection, gives the loss.
const DocumentKind &lossKindAt(int typeIndex) { return typeIndex == 1 ? OverflowKind() : LossKind(); }

// Rounds the finished product and not the price: 3.333 times 3 is 9.999, which becomes 10 with two
// decimals.
double lossAmount(double price, double qty, const TransferSettings &s) { return R(price * qty, s.totalDecimals); }

void addLossRow(Database &db, const QString &goods, double qty, const QString &note, const QString &operatorName)
{
    // Price and total stay 0 in the scratch row, since copyLossRows takes the cost from the chosen
    // warehouse later. The note is cut last, so what is stored has at most 64 characters.
    db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                               {QStringLiteral("a_name"), operatorName},
                                               {QStringLiteral("a_mark"), SessionMark()},
                                               {QStringLiteral("ts_dj"), 0},
                                               {QStringLiteral("ts_sl"), R(qty, 8)},
                                               {QStringLiteral("ts_zje"), 0},
                                               {QStringLiteral("ts_dzl"), 0},
                                               {QStringLiteral("ts_note"), SafeNameText(note.trimmed()).left(64)}});
}

// Turns the operator's scratch rows into lines of the document and returns how many were copied.
int copyLossRows(Database &db, const DocumentKind &k, const QString &number, const QString &warehouseSn,
                 const TransferSettings &s)
{
    Transaction tx(db);
    // The inner join needs a stock row of the goods in this warehouse: goods without one yield no
    // line and are not counted. Where the stock row exists but has no cost, the price is 0.
    // Ordering by id keeps the order of entry.
    const Rows rows = db.query(QStringLiteral("select t.g_sn, t.ts_sl, t.ts_note, coalesce(c.kc_cbj, 0) cbj "
                                              "from jxc_tempspxf t join jxc_kcsp c on c.g_sn = t.g_sn and c.ck_sn = ? "
                                              "where t.")
                                   + OwnRows + QStringLiteral(" order by t.id"),
                               {warehouseSn, s.operatorName, SessionMark(), SessionMark()});
    for (const Row &r : rows) {
        const double price = r.num(QStringLiteral("cbj"));
        const double qty = r.num(QStringLiteral("ts_sl"));
        // The line carries the operator and session mark because checkLossSave looks for lines by
        // exactly these. The total uses the price just read: cost 12.5 and quantity 4 give 50.
        db.insert(k.lineTable, {{QStringLiteral("gl_djh"), number},
                                {QStringLiteral("g_sn"), r.text(QStringLiteral("g_sn"))},
                                {k.line("sl"), R(qty, 8)},
                                {k.line("dj"), price},
                                {k.line("zje"), lossAmount(price, qty, s)},
                                {k.line("note"), r.text(QStringLiteral("ts_note"))},
                                {QStringLiteral("a_name"), s.operatorName},
                                {QStringLiteral("a_mark"), SessionMark()}});
    }
    // Inside the transaction, so that the new lines and the emptied scratch table are committed
    // together.
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    return rows.size();
}

// Stores an edited quantity and note in the table that `where` names. Scratch rows get no price;
// document lines have their total recalculated.
void writeLossLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &goods,
                   double qty, const QString &note, const TransferSettings &s)
{
    const QString text = SafeNameText(note.trimmed()).left(64);
    switch (where) {
    case LineDestination::NewScratch:
        // Passes the row on without `id`, which has no meaning for a row still to be inserted.
        addLossRow(db, goods, qty, text, s.operatorName);
        return;
    case LineDestination::Scratch:
        db.exec(QStringLiteral("update jxc_tempspxf set ts_sl = ?, ts_note = ? where id = ?"), {R(qty, 8), text, id});
        return;
    case LineDestination::NewLine:
    case LineDestination::Line:
    case LineDestination::PendingLine: {
        // The price comes from the line itself and not from current stock, so a change of quantity
        // keeps the cost first recorded. With 12.5 on the line, going from 4 to 6 makes the total
        // 75. The row of `id` must already exist.
        const double price = db.number(QStringLiteral("select coalesce(") + k.line("dj") + QStringLiteral(", 0) from ")
                                           + k.lineTable + QStringLiteral(" where id = ?"),
                                       {id});
        db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.line("sl")
                    + QStringLiteral(" = ?, ") + k.line("zje") + QStringLiteral(" = ?, ") + k.line("note")
                    + QStringLiteral(" = ? where id = ?"),
                {R(qty, 8), lossAmount(price, qty, s), text, id});
        // A line of a pending document also passes to the operator who edits it.
        if (where == LineDestination::PendingLine)
            db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set a_name = ? where id = ?"),
                    {s.operatorName, id});
        return;
    }
    }
}

// Returns the message for the first condition not met, or an empty text when the document can be
// saved.
QString checkLossSave(Database &db, const DocumentKind &k, const LossHeader &h, const QString &operatorName)
{
    // Only lines of this operator and session count, so another user's lines under the same number
    // do not satisfy the check.
    if (!db.one(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where gl_djh = ? and ") + OwnRows
                    + QStringLiteral(" limit 1"),
                {h.billNo, operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("请选择商品！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

// Writes the header over the lines already stored and returns the number in use. Callers must go
// on with that number, as it need not be the one in the header they passed.
QString saveLossOrOverflow(Database &db, const DocumentKind &k, const LossHeader &h, const TransferSettings &s)
{
    Transaction tx(db);
    // Has to come first: the header, the marking of lines and the log entry all use the number it
    // returns.
    const QString number = documents::ensureOwnNumber(db, k, h.billNo, h.date, s.operatorName);
    // Status 0 makes the document pending, so lossPendingSql lists it until an audit; the checker
    // and the check date start empty.
    db.insert(k.headerTable, {{QStringLiteral("gl_djh"), number},
                              {QStringLiteral("ck_sn"), h.warehouseSn},
                              {k.dateColumn, h.date},
                              {k.head("note"), SafeNameText(h.note.trimmed()).left(200)},
                              {QStringLiteral("u_sn"), h.handlerSn},
                              {QStringLiteral("a_name"), s.operatorName},
                              {k.status(), 0},
                              {k.head("checker"), QString()},
                              {k.head("chkrq"), QString()}});
    documents::markLinesSaved(db, k, number);
    // This entry says the document was added unaudited, so it is left out when saving is set to
    // audit as well.
    if (!s.auditOnSave) {
        const int lines = int(db.number(
            QStringLiteral("select count(*) from ") + k.lineTable + QStringLiteral(" where gl_djh = ?"), {number}));
        WriteLog(db, QStringLiteral("增加未审核") + k.documentName + number + QStringLiteral("，共")
                         + QString::number(lines) + QStringLiteral("种商品"));
    }
    tx.commit();
    return number;
}

// Works out the kind from the number, checks that the document can be audited and leaves the
// posting to AuditStockDocument.
StockAuditResult auditLossOrOverflow(Database &db, const QString &billNo)
{
    const DocumentKind &k = lossKindOf(billNo);
    // Should a number have several headers, the one with the highest id decides.
    const auto head = db.one(QStringLiteral("select ") + k.dateColumn + QStringLiteral(" d, ") + k.status()
                                 + QStringLiteral(" st from ") + k.headerTable
                                 + QStringLiteral(" where gl_djh = ? order by id desc limit 1"),
                             {billNo});
    // A missing or already audited document fails without a message; the check below returns its
    // reason as text. Callers can tell the two apart by the empty string.
    if (!head || head->integer(QStringLiteral("st")) == 1)
        return {false, QString()};
    const QString check = CheckBeforeCancel(billNo, head->text(QStringLiteral("d")));
    if (check != QLatin1String("ok"))
        return {false, check};
    return AuditStockDocument(db, k, billNo);
}

namespace {

// The header columns of a kind under the names both kinds share.
QString headerColumns(const DocumentKind &k)
{
    // Expects the aliases d, c and u, so a statement using it must also append `joins`. The shared
    // names let one grid show either kind.
    return QStringLiteral("d.gl_djh, d.ck_sn, d.u_sn, d.a_name, d.") + k.dateColumn + QStringLiteral(" rq, d.")
           + k.head("checker") + QStringLiteral(" checker, d.") + k.head("chkrq") + QStringLiteral(" chkrq, d.")
           + k.head("note") + QStringLiteral(" note, c.ck_name, u.u_name");
}

QString lineColumns(const DocumentKind &k)
{
    // The note is called dnote so that it does not clash with the header's note when
    // linesOfAudited selects both lists.
    return QStringLiteral("l.id, l.gl_djh, l.g_sn, l.a_name, l.") + k.line("sl") + QStringLiteral(" sl, l.")
           + k.line("dj") + QStringLiteral(" dj, l.") + k.line("zje") + QStringLiteral(" zje, l.") + k.line("note")
           + QStringLiteral(" dnote, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, gc.gc_name");
}

// Left joins, so a document still appears when its warehouse or handler is no longer found.
const QString joins =
    QStringLiteral(" left join jxc_ckxx c on c.ck_sn = d.ck_sn left join jxc_user u on u.u_sn = d.u_sn");
const QString goodsJoins =
    QStringLiteral(" left join jxc_goods g on g.g_sn = l.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn");

// Audited documents of the kind in the range, the operator's warehouses and the advanced codes.
QString audited(const DocumentKind &k, const LossQueryFilter &f, Params &params)
{
    // Opens the where clause, so further conditions can be added with "and". The two dates are
    // bound first, followed by the values of the limits below.
    QString sql = QStringLiteral(" where d.") + k.status() + QStringLiteral(" = 1 and d.") + k.dateColumn
                  + QStringLiteral(" >= ? and d.") + k.dateColumn + QStringLiteral(" <= ?");
    params << f.from << f.to;
    limitToOperatorWarehouses(sql, params, f.boundOperatorSn);
    limitToCodes(sql, params, {{QStringLiteral("d.ck_sn"), f.warehouseSn}, {QStringLiteral("d.u_sn"), f.handlerSn}});
    return sql;
}

// The key in the number or, with `noteColumn`, that note.
void keyed(QString &sql, Params &params, const QString &key, const QString &noteColumn)
{
    // A blank key adds neither text nor values.
    if (key.trimmed().isEmpty())
        return;
    // The brackets keep the "or" together; without them a matching note would bypass the date and
    // status conditions before it.
    sql +=
        QStringLiteral(" and (d.gl_djh like ? escape '\\' or ") + noteColumn + QStringLiteral(" like ? escape '\\')");
    const QString k = LikeContains(SafeSQLText(key.trimmed()));
    // The same pattern is bound twice, once for each placeholder.
    params << k << k;
}

// Ends without an "order by" so that callers can still add conditions. It clears params, so they
// must append their own values after the call.
QString linesOfAudited(const DocumentKind &k, const LossQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select ") + lineColumns(k) + QStringLiteral(", ") + headerColumns(k)
                  + QStringLiteral(" from ") + k.lineTable + QStringLiteral(" l join ") + k.headerTable
                  + QStringLiteral(" d on d.gl_djh = l.gl_djh") + joins + goodsJoins + audited(k, f, params);
    keyed(sql, params, f.key, QStringLiteral("l.") + k.line("note"));
    return sql;
}

} // namespace

QString lossPendingSql(const QString &key, const QString &boundOperatorSn, Params &params)
{
    params.clear();
    QStringList parts;
    // Values are appended in the same pass as the text, loss first, so the list matches the
    // placeholders of the joined statement.
    for (const DocumentKind *k : {&LossKind(), &OverflowKind()}) {
        // The date appears under both kinds' column names and the caption as djlx, which gives the
        // two selects the same columns for the union.
        QString sql = QStringLiteral("select ") + headerColumns(*k) + QStringLiteral(", d.") + k->dateColumn
                      + QStringLiteral(" as bs_bsrq, d.") + k->dateColumn + QStringLiteral(" as by_byrq, '")
                      + k->caption + QStringLiteral("' as djlx from ") + k->headerTable + QStringLiteral(" d") + joins
                      + QStringLiteral(" where d.") + k->status() + QStringLiteral(" = 0");
        limitToOperatorWarehouses(sql, params, boundOperatorSn);
        keyed(sql, params, key, QStringLiteral("d.") + k->head("note"));
        parts << sql;
    }
    // The closing "order by" sorts the whole union, so losses and overflows are listed together by
    // number.
    return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by gl_djh");
}

QString lossDocumentsSql(const DocumentKind &k, const LossQueryFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral("select ") + headerColumns(k) + QStringLiteral(" from ") + k.headerTable
                  + QStringLiteral(" d") + joins + audited(k, f, params);
    // Documents are searched by the header's note, whereas the line queries search the note of the
    // line.
    keyed(sql, params, f.key, QStringLiteral("d.") + k.head("note"));
    return sql + QStringLiteral(" order by d.gl_djh desc");
}

QString lossLinesSql(const DocumentKind &k, const QString &billNo, Params &params)
{
    params = {billNo};
    return QStringLiteral("select ") + lineColumns(k) + QStringLiteral(" from ") + k.lineTable + QStringLiteral(" l")
           + goodsJoins + QStringLiteral(" where l.gl_djh = ? order by l.id");
}

QString lossSummarySql(const DocumentKind &k, const LossQueryFilter &f, Params &params)
{
    params.clear();
    // Rows are grouped by goods code alone. The goods' own columns are the same throughout a
    // group, so max() just picks that value and keeps the statement valid.
    QString sql = QStringLiteral("select l.g_sn, max(g.g_name) g_name, max(g.dw_name) dw_name, max(g.gg_name) gg_name, "
                                 "max(g.color_name) color_name, max(g.g_sccs) g_sccs, max(g.g_bz) g_bz, sum(l.")
                  + k.line("sl") + QStringLiteral(") sl from ") + k.lineTable + QStringLiteral(" l join ")
                  + k.headerTable + QStringLiteral(" d on d.gl_djh = l.gl_djh") + joins + goodsJoins
                  + audited(k, f, params);
    keyed(sql, params, f.key, QStringLiteral("l.") + k.line("note"));
    // The losses a stocktake wrote off are apart unless they are asked for alone.
    if (&k == &LossKind())
        sql += f.stocktakeLossesOnly ? QStringLiteral(" and d.bs_note = '盘点库存报损'")
                                     : QStringLiteral(" and coalesce(d.bs_note, '') <> '盘点库存报损'");
    return sql + QStringLiteral(" group by l.g_sn order by l.g_sn");
}

QString lossSummaryLinesSql(const DocumentKind &k, const LossQueryFilter &f, const QString &goodsSn, Params &params)
{
    QString sql = linesOfAudited(k, f, params) + QStringLiteral(" and l.g_sn = ? order by d.gl_djh desc, l.id");
    // Added after linesOfAudited has filled the list, because this placeholder stands last in the
    // text.
    params << goodsSn;
    return sql;
}

QString lossDetailsSql(const DocumentKind &k, const LossQueryFilter &f, Params &params)
{
    return linesOfAudited(k, f, params) + QStringLiteral(" order by d.gl_djh desc, l.id");
}

} // namespace stock

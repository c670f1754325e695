// Data functions of the customer return.
#include "sales/SalesReturn.h"

#include "common/BillNo.h"
#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/PostSale.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/ErrorText.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QDate>

namespace sales {

namespace {

// Computes, stores, saves, audits and deletes customer returns. Line amounts travel as a SaleLine
// between the editor or picker and two tables, the basket jxc_tempspxf with "ts_" columns and the
// return lines jxc_xsthsp with "th_" columns. Lines are stored under a return number first;
// saveReturn then writes the header jxc_xsthd over them, and auditReturn marks that header and
// posts it. A sale returned as a whole is marked in jxc_lsxsd with the return's number, and
// deleting the pending return takes the mark off again.
const DocumentKind &kind() { return SalesReturnKind(); }

double stored(double x) { return R(x, 8); }
// Does not look at totalDecimalsOn itself: callers for which that setting matters test it first,
// while returnEditorLine applies this to every line.
double totalOf(double x, const SlipSettings &s) { return R(x, s.T()); }
// The local date of the machine running the program, not the database's; auditReturn stores it as
// the audit date.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The amounts a return line and a basket row keep under their prefix.
struct Amount {
    // The column name without its prefix: "dj" becomes "ts_dj" in the basket and "th_dj" in a
    // return line.
    const char *column;
    double SaleLine::*field;
};
// Reading, inserting and updating all run over this table, so an entry added here needs a column
// under both prefixes in both tables. The field cksl is not listed and is therefore neither stored
// nor read back.
const Amount Amounts[] = {{"dj", &SaleLine::dj},   {"sl", &SaleLine::sl},       {"je", &SaleLine::je},
                          {"tax", &SaleLine::tax}, {"taxdj", &SaleLine::taxdj}, {"taxje", &SaleLine::taxje},
                          {"zje", &SaleLine::zje}, {"dzl", &SaleLine::dzl},     {"cbj", &SaleLine::cbj},
                          {"zcb", &SaleLine::zcb}, {"lsj", &SaleLine::lsj}};

SaleLine readWith(const Row &r, const char *prefix)
{
    SaleLine l;
    for (const Amount &a : Amounts)
        l.*a.field = r.num(QLatin1String(prefix) + QLatin1String(a.column));
    return l;
}

// Gives column and value pairs in the order of Amounts. The two insert functions append their own
// keys to the list, and writeWith turns it into an update.
QVector<QPair<QString, QVariant>> amountsWith(const SaleLine &l, const char *prefix)
{
    QVector<QPair<QString, QVariant>> v;
    for (const Amount &a : Amounts)
        v.append({QLatin1String(prefix) + QLatin1String(a.column), stored(l.*a.field)});
    return v;
}

// Updates the amount columns only. Goods, note and operator stay as they are, so a caller that
// changes those too needs a second statement in the same transaction.
void writeWith(Database &db, const char *table, const char *prefix, qint64 id, const SaleLine &l)
{
    QStringList set;
    Params values;
    // Column and value are added in step, because the placeholders are matched by position; the id
    // must come last for the where clause.
    for (const auto &[column, value] : amountsWith(l, prefix)) {
        set << column + QStringLiteral(" = ?");
        values << value;
    }
    values << id;
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // callers here pass fixed literals.
    db.exec(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set ") + set.join(QStringLiteral(", "))
                + QStringLiteral(" where id = ?"),
            values);
}

// Stamps the row with the operator and the session mark, the two values by which
// copyBasketIntoReturn later finds the rows of this basket.
qint64 insertReturnBasketRow(Database &db, const QString &goods, const SaleLine &l, const QString &operatorName,
                             const QString &note)
{
    auto values = amountsWith(l, "ts_");
    values << qMakePair(QStringLiteral("g_sn"), QVariant(goods))
           << qMakePair(QStringLiteral("a_name"), QVariant(operatorName))
           << qMakePair(QStringLiteral("a_mark"), QVariant(SessionMark()))
           << qMakePair(QStringLiteral("ts_note"), QVariant(note));
    return db.insert(QStringLiteral("jxc_tempspxf"), values);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Line arithmetic

double returnTaxPrice(double dj, double tax) { return dj * (1 + tax / 100); }
// Reverses returnTaxPrice for a positive rate in percent: 113 at 13 gives 113 / 1.13 = 100. A rate
// of zero or below returns the price unchanged.
double returnNetPrice(double taxdj, double tax) { return tax > 0 ? taxdj / (1 + tax / 100) : taxdj; }

// Works out a line from unit prices and quantity. With dj 100, taxdj 113, dzl 0.9, sl 2 and two
// decimals, the discounted prices are 90 and 101.70, so je is 180, zje 203.40 and taxje 23.40. The
// rate is only stored, not used in the sums, so the caller must pass a taxdj that already agrees
// with dj and tax.
SaleLine returnEditorLine(double dj, double sl, double tax, double taxdj, double dzl, double lsj, double cbj,
                          const SlipSettings &s)
{
    const int A = s.amountDecimals;
    SaleLine l;
    l.dj = R(dj, A);
    // The discounted unit price is rounded before it is multiplied by the quantity, so the totals
    // follow from the rounded price and not from the raw product.
    const double r = R(dj * dzl, A);
    l.taxdj = R(taxdj, A);
    const double gross = R(taxdj * dzl, A);
    l.sl = sl;
    l.dzl = dzl;
    l.tax = tax;
    l.zje = totalOf(sl * gross, s);
    l.je = totalOf(sl * r, s);
    // Tax is the difference of the two discounted prices rather than a percentage of je, which
    // keeps je plus taxje in line with zje apart from the final rounding.
    l.taxje = totalOf(sl * (gross - r), s);
    l.lsj = lsj;
    l.cbj = cbj;
    l.zcb = totalOf(sl * cbj, s);
    l.cksl = 0;
    return l;
}

// Starts a picked goods as one untaxed unit, so je equals zje and taxdj equals dj: price 50 with
// discount 0.8 gives 40 for both totals. The cost serves as unit cost and total cost alike because
// the quantity is 1.
SaleLine returnPickerRow(const Proposal &p, const SlipSettings &s)
{
    SaleLine l;
    l.dj = p.price;
    l.sl = 1;
    l.dzl = p.discount;
    l.je = l.zje = p.price * p.discount;
    l.tax = 0;
    l.taxdj = p.price;
    l.taxje = 0;
    l.lsj = p.retail;
    l.cbj = l.zcb = p.cost;
    // Only the totals are adjusted; the unit prices and the unit cost stay as proposed.
    if (s.totalDecimalsOn) {
        l.je = l.zje = totalOf(l.zje, s);
        l.zcb = totalOf(l.zcb, s);
    }
    l.cksl = 0;
    return l;
}

// ---------------------------------------------------------------------------------------
// Lines and basket rows

SaleLine readReturnLine(const Row &row) { return readWith(row, "th_"); }
SaleLine readReturnBasketRow(const Row &row) { return readWith(row, "ts_"); }

// Needs no header: lines can be stored under a number before saveReturn writes the header for it.
qint64 insertReturnLine(Database &db, const QString &number, const QString &goods, const SaleLine &l,
                        const QString &operatorName, const QString &remark)
{
    auto values = amountsWith(l, "th_");
    values << qMakePair(QStringLiteral("gl_djh"), QVariant(number))
           << qMakePair(QStringLiteral("g_sn"), QVariant(goods))
           << qMakePair(QStringLiteral("a_name"), QVariant(operatorName))
           << qMakePair(QStringLiteral("a_mark"), QVariant(SessionMark()))
           << qMakePair(QStringLiteral("th_zhje"), QVariant(stored(l.zje)))
           << qMakePair(QStringLiteral("th_bz"), QVariant(remark))
           << qMakePair(QStringLiteral("gl_djh2"), QVariant(QString()));
    return db.insert(QStringLiteral("jxc_xsthsp"), values);
}

// The two "New" destinations insert, ignore the id passed in and return the insert's result; the
// others update the row with that id and return it. An update does not use the goods or number
// arguments, so it cannot move a line to another goods or return.
qint64 saveReturnEditorLine(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                            const SaleLine &l, const QString &note, const SlipSettings &s)
{
    // Done once for every destination, since copyBasketIntoReturn later takes the basket note over
    // as it stands.
    const QString remark = SafeSQLText(note.trimmed());
    switch (where) {
    case LineDestination::NewScratch:
        return insertReturnBasketRow(db, goods, l, s.operatorName, remark);
    case LineDestination::Scratch: {
        // Amounts and note are two statements; the transaction keeps a failure of the second from
        // leaving new amounts beside an old note.
        Transaction tx(db);
        writeWith(db, "jxc_tempspxf", "ts_", id, l);
        db.exec(QStringLiteral("update jxc_tempspxf set ts_note = ? where id = ?"), {remark, id});
        tx.commit();
        return id;
    }
    case LineDestination::NewLine:
        return insertReturnLine(db, number, goods, l, s.operatorName, remark);
    case LineDestination::Line:
    case LineDestination::PendingLine: {
        // The header's totals are not touched here. After a pending line changes,
        // retotalPendingReturn is what brings them up to date.
        Transaction tx(db);
        writeWith(db, "jxc_xsthsp", "th_", id, l);
        // Editing a pending return's line records the editing operator.
        db.exec(QStringLiteral(
                    "update jxc_xsthsp set th_bz = ?, a_name = case when ? = 1 then ? else a_name end where id = ?"),
                {remark, where == LineDestination::PendingLine ? 1 : 0, s.operatorName, id});
        tx.commit();
        return id;
    }
    }
    return id;
}

// Moves the operator's basket of this session under the return number, in basket order, and
// returns the result of the insert.
int copyBasketIntoReturn(Database &db, const QString &number, const SlipSettings &s)
{
    Transaction tx(db);
    // A basket row without a session mark counts as belonging to the current session, through the
    // coalesce. The parameters follow the placeholders: number, operator, then the mark twice.
    const int n = db.exec(
        QStringLiteral("insert into jxc_xsthsp (gl_djh, g_sn, a_name, a_mark, th_dj, th_sl, th_zje, th_dzl, th_zhje, "
                       "th_je, th_tax, th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, th_bz, gl_djh2) "
                       "select ?, g_sn, a_name, a_mark, ts_dj, ts_sl, ts_zje, ts_dzl, ts_zje, ts_je, ts_tax, ts_taxdj, "
                       "ts_taxje, ts_lsj, ts_cbj, ts_zcb, ts_note, '' from jxc_tempspxf "
                       "where a_name = ? and coalesce(a_mark, ?) = ? order by id"),
        {number, s.operatorName, SessionMark(), SessionMark()});
    // Clearing inside the same transaction ties the two steps together: a failure neither loses
    // the basket nor leaves rows that would be copied a second time.
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    return n;
}

QString returnGoodsSql(const QString &warehouse, const QString &customer, bool soldOnly, const QString *category,
                       Params &params)
{
    // Earlier contents are dropped, so the caller must add parameters of its own after this call,
    // not before it.
    params.clear();
    QString sql;
    if (soldOnly) {
        // Lists goods on audited sales to this customer from this warehouse. The exists test keeps
        // a goods from repeating for each sale line, and the inner join leaves out goods with no
        // stock row in the warehouse. The warehouse is bound twice, once for the stock and once
        // for the sale.
        sql = QStringLiteral("select g.*, k.kc_sl from jxc_goods g inner join jxc_kcsp k on k.g_sn = g.g_sn and "
                             "k.ck_sn = ? where exists (select 1 from jxc_lsxssp s inner join jxc_lsxsd h on "
                             "h.gl_djh = s.gl_djh where s.g_sn = g.g_sn and h.ls_status = 1 and h.kh_sn = ? and "
                             "h.ck_sn = ?)");
        params << warehouse << customer << warehouse;
    } else {
        // Here warehouse and customer play no part and the stock shown is the goods' own g_kc. An
        // empty g_jy counts as 0, so such goods stay in the list.
        sql = QStringLiteral("select g.*, g.g_kc as kc_sl from jxc_goods g where coalesce(g.g_jy, 0) = 0 and "
                             "g.g_sn <> ?");
        params << DiscountGoods;
    }
    // A null pointer and an empty code both mean no category filter. The match is exact, not by
    // prefix.
    if (category && !category->isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << *category;
    }
    return sql + QStringLiteral(" order by g.g_xspl desc, g.g_sn");
}

// ---------------------------------------------------------------------------------------
// Saving

double returnAmountDue(Database &db, const QString &number, const SlipSettings &s)
{
    const double due = documents::amountDue(db, kind(), number);
    // saveReturn negates this value for the header, so the sign is not changed here.
    return s.totalDecimalsOn ? totalOf(due, s) : due;
}

bool confirmReturnSave(Database &db, const ReturnHeader &h, const SlipSettings &s)
{
    // The checks run in order and only the first failure is shown. A customer needs both text and
    // code, so a code left behind after the text was cleared does not pass.
    const char *refusal = nullptr;
    if (!documents::hasOwnLines(db, kind(), h.number, s.operatorName))
        refusal = "单据中没有业务发生，不能保存！";
    else if (h.customerText.trimmed().isEmpty() || h.customerSn.isEmpty())
        refusal = "请选择客户！";
    else if (h.handlerSn.isEmpty())
        refusal = "请选择经办人！";
    else if (h.warehouseSn.isEmpty())
        refusal = "请选择仓库！";
    if (refusal) {
        Messages::info(QString::fromUtf8(refusal));
        return false;
    }
    return Messages::ask(
        s.auditOnSave
            ? QStringLiteral(
                "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！")
            : QStringLiteral(
                "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的退货单，可以在“待审核\r\n\r\n退"
                "货单”面板中，进行修改及审核操作！"));
}

// Writes the header over lines already stored under the number, then audits if the settings ask
// for it. The number may change on the way, so callers must go on with result.number. A refusal
// returns before anything is written.
ReturnSaveResult saveReturn(Database &db, ReturnHeader h, const SlipSettings &s)
{
    ReturnSaveResult result;
    // Adjusted once up front, so th_sfje and pos_xj receive the same paid amount.
    if (s.totalDecimalsOn)
        h.paid = totalOf(h.paid, s);
    {
        Transaction tx(db);
        // One sale is refunded once: another operator's return may have marked it since its
        // lines were copied here.
        if (!h.sourceSale.isEmpty()
            && db.number(QStringLiteral("select coalesce(max(ls_th), 0) from jxc_lsxsd where gl_djh = ?"),
                         {h.sourceSale})
                   == 1) {
            result.refused = QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
            return result;
        }
        // From here on only h.number is valid; the count, the amount due, the header and the
        // sale's mark all have to use the final number.
        h.number = documents::ensureOwnNumber(db, kind(), h.number, h.date, s.operatorName);
        // A header saved meanwhile under the number by the same operator elsewhere.
        if (!db.text(QStringLiteral("select id from jxc_xsthd where gl_djh = ? limit 1"), {h.number}).isEmpty()) {
            // The lines move to the new number together with the header, otherwise the header
            // would be saved without them.
            const QString renewed = documents::numberForDate(db, kind(), h.date);
            documents::moveOwnLines(db, kind(), h.number, renewed, s.operatorName);
            h.number = renewed;
        }
        const int lineCount = documents::ownLineCount(db, kind(), h.number, s.operatorName);
        const double due = returnAmountDue(db, h.number, s);
        // Money goes into the header negated: 200 due and 150 paid are stored as th_yfje -200,
        // th_sfje -150 and pos_xj -150. The header starts with th_status 0 and stays pending until
        // auditReturn sets it to 1.
        db.insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), h.number},
                                                {QStringLiteral("kh_sn"), h.customerSn},
                                                {QStringLiteral("hy_sn"), h.customerSn},
                                                {QStringLiteral("ck_sn"), h.warehouseSn},
                                                {QStringLiteral("th_xsrq"), h.date},
                                                {QStringLiteral("th_yfje"), stored(-due)},
                                                {QStringLiteral("th_sfje"), stored(-h.paid)},
                                                {QStringLiteral("th_hkje"), 0},
                                                {QStringLiteral("u_sn"), h.handlerSn},
                                                {QStringLiteral("th_note"), SafeSQLText(h.note.trimmed())},
                                                {QStringLiteral("a_name"), s.operatorName},
                                                {QStringLiteral("th_qk"), 0},
                                                {QStringLiteral("th_status"), 0},
                                                {QStringLiteral("th_checker"), QString()},
                                                {QStringLiteral("th_chkrq"), QString()},
                                                {QStringLiteral("th_jsfs"), 1},
                                                {QStringLiteral("th_kmmc"), h.account},
                                                {QStringLiteral("th_fpno"), h.invoiceNo.trimmed()},
                                                {QStringLiteral("th_fpje"), stored(-h.invoiceAmount)},
                                                {QStringLiteral("th_zt"), QStringLiteral("pf")},
                                                {QStringLiteral("th_lr"), 0},
                                                {QStringLiteral("pos_zffs"), 1},
                                                {QStringLiteral("pos_xj"), stored(-h.paid)},
                                                {QStringLiteral("pos_czk"), 0},
                                                {QStringLiteral("pos_yhk"), 0},
                                                {QStringLiteral("pos_djq"), 0},
                                                {QStringLiteral("pos_jfye"), 0},
                                                {QStringLiteral("pos_sdjf"), 0}});
        documents::markLinesSaved(db, kind(), h.number);
        if (!s.auditOnSave) // an audit at once logs the posting instead
            WriteLog(db, QStringLiteral("增加未审核销售退货单%1，共%2种商品").arg(h.number).arg(lineCount));
        // Keeps the return's number on the sale; releaseSale finds the sale by that number when
        // the return is deleted.
        if (!h.sourceSale.isEmpty())
            db.exec(QStringLiteral("update jxc_lsxsd set ls_th = 1, ls_fdmc = ? where gl_djh = ?"),
                    {h.number, h.sourceSale});
        tx.commit();
    }
    // Set before the audit, so the caller has the number whatever the audit's outcome.
    result.number = h.number;
    if (s.auditOnSave) // the saved return stays saved even when its audit fails
        result.audit = auditReturn(db, h.number, s);
    return result;
}

// ---------------------------------------------------------------------------------------
// Auditing

namespace {

std::optional<Row> returnHeader(Database &db, const QString &number)
{
    // An audited copy wins over pending ones of the same number.
    return db.one(QStringLiteral("select * from jxc_xsthd where gl_djh = ? order by th_status desc, id limit 1"),
                  {number});
}

} // namespace

// Audits one return and can be called again: a header already audited is reported as such and not
// posted twice. Without lines or header the initial outcome stands. Standard exceptions are turned
// into Failed with a message, so saveReturn can report a failed audit beside a saved return.
AuditResult auditReturn(Database &db, const QString &number, const SlipSettings &s)
{
    AuditResult result;
    try {
        if (db.text(QStringLiteral("select id from jxc_xsthsp where gl_djh = ? limit 1"), {number}).isEmpty())
            return result; // NoLines
        {
            // Committed on its own, so the handling of duplicate numbers remains even if the
            // posting below fails.
            Transaction tx(db);
            FixDuplicateBillNo(db, number, ReturnPrefix);
            tx.commit();
        }
        // Status and posting share this transaction; if PostSalesReturn throws, the header stays
        // pending and the audit can be repeated.
        Transaction tx(db);
        const auto head = returnHeader(db, number);
        if (!head)
            return result;
        const qint64 id = head->integer(QStringLiteral("id"));
        const bool done = head->integer(QStringLiteral("th_status")) == 1;
        if (!done)
            db.exec(QStringLiteral("update jxc_xsthd set th_status = 1, th_checker = ?, th_chkrq = ? where id = ?"),
                    {s.operatorName, today(), id});
        // Removes leftover pending headers of the same number, also when the chosen header was
        // audited before. Other audited headers are not touched.
        db.exec(QStringLiteral("delete from jxc_xsthd where gl_djh = ? and th_status = 0 and id <> ?"), {number, id});
        if (!done)
            PostSalesReturn(db, number);
        tx.commit();
        result.outcome = done ? AuditResult::AlreadyAudited : AuditResult::Audited;
    } catch (const std::exception &e) {
        result.outcome = AuditResult::Failed;
        result.message = ErrorText(e);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Pending returns

void retotalPendingReturn(Database &db, const QString &number, const SlipSettings &s)
{
    // Looks for pending headers only, so an audited return keeps its amounts and the call does
    // nothing.
    const auto head =
        db.one(QStringLiteral("select th_jsfs from jxc_xsthd where gl_djh = ? and th_status = 0 order by id limit 1"),
               {number});
    if (!head)
        return;
    double due = documents::linesTotal(db, kind(), number);
    if (s.totalDecimalsOn)
        due = totalOf(due, s);
    // In this case only the amount due follows the lines and the paid amount stays as entered.
    // Otherwise due, paid and cash are all set: lines falling from 200 to 150 give -150 in all
    // three.
    if (head->integer(QStringLiteral("th_jsfs")) == 1 && s.paidDefault == QLatin1String("1")) {
        db.exec(QStringLiteral("update jxc_xsthd set th_yfje = ? where gl_djh = ? and th_status = 0"),
                {stored(-due), number});
        return;
    }
    db.exec(
        QStringLiteral("update jxc_xsthd set th_yfje = ?, th_sfje = ?, pos_xj = ? where gl_djh = ? and th_status = 0"),
        {stored(-due), stored(-due), stored(-due), number});
}

namespace {

// Makes the sale returnable as a whole again. It changes nothing when no sale carries this number,
// and opens no transaction because both callers hold one.
void releaseSale(Database &db, const QString &number)
{
    db.exec(QStringLiteral("update jxc_lsxsd set ls_th = 0, ls_fdmc = '' where ls_fdmc = ?"), {number});
}

} // namespace

// Deletion and release belong together: a sale still marked for a deleted return would be refused
// by wholeSlipReturnRefusal from then on.
void deletePendingReturn(Database &db, const QString &number)
{
    Transaction tx(db);
    documents::deletePending(db, kind(), number);
    releaseSale(db, number);
    tx.commit();
}

bool deletePendingReturnLine(Database &db, const QString &number, qint64 lineId, const SlipSettings &s)
{
    Transaction tx(db);
    // The retotal is handed over as a callback, so any call of it falls inside this transaction.
    // The sale is released only on a true result, which also goes back to the caller.
    const bool gone =
        documents::deletePendingLine(db, kind(), number, lineId, [&] { retotalPendingReturn(db, number, s); });
    if (gone)
        releaseSale(db, number);
    tx.commit();
    return gone;
}

// ---------------------------------------------------------------------------------------
// Whole-slip return

QString wholeSlipReturnRefusal(Database &db, const QString &number)
{
    // An empty result means the return may go ahead; otherwise the text is the reason to show.
    if (!number.startsWith(SlipPrefix))
        return QStringLiteral("单据") + number + QStringLiteral("不能退货，只有“XS”开头的单据才能退货！");
    // An early answer before lines are copied; saveReturn checks the mark again in its
    // transaction, as it may have been set since.
    if (!db.text(QStringLiteral("select id from jxc_lsxsd where gl_djh = ? and ls_th = 1 limit 1"), {number}).isEmpty())
        return QStringLiteral("该单据已经进行过整单退货，不能重复退货！");
    return {};
}

// Finds audited sales only. A sale whose customer or warehouse record is absent gives no result
// because of the inner joins, while an absent handler merely leaves u_name null.
std::optional<Row> wholeReturnSlip(Database &db, const QString &saleNo)
{
    return db.one(QStringLiteral("select d.*, m.hy_name, c.ck_name, u.u_name from jxc_lsxsd d "
                                 "join jxc_hyxx m on m.hy_sn = d.kh_sn join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                 "left join jxc_user u on u.u_sn = d.u_sn where d.gl_djh = ? and d.ls_status = 1 "
                                 "limit 1"),
                  {saleNo});
}

// Copies the sale's lines with their amounts and signs unchanged; only the header turns them
// negative. Each line keeps the sale's number in gl_djh2 but takes the current operator and
// session. The sale is not marked here but in saveReturn, and a second call would add the lines
// again.
int copySlipIntoReturn(Database &db, const QString &saleNo, const QString &returnNo, const QString &operatorName)
{
    return db.exec(
        QStringLiteral(
            "insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_zje, th_zhje, th_je, th_tax, "
            "th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, th_bz, id2, gl_djh2, a_name, a_mark) "
            "select ?, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, "
            "ls_cbj, ls_zcb, ls_bz, id2, gl_djh, ?, ? from jxc_lsxssp where gl_djh = ? order by id"),
        {returnNo, operatorName, SessionMark(), saleNo});
}

} // namespace sales

// Data functions of the wholesale sales slip.
#include "sales/SalesSlip.h"

#include "common/Accounts.h"
#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/MemberLookup.h"
#include "common/OperationLog.h"
#include "common/PostSale.h"
#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QDate>
#include <cmath>

namespace sales {

namespace {

const QString Headers = QStringLiteral("jxc_lsxsd");
const QString Lines = QStringLiteral("jxc_lsxssp");
const QString NumberColumn = QStringLiteral("gl_djh");

// Stored values: every amount passes R, at the 8 decimals of the columns.
double stored(double x) { return R(x, 8); }

// The machine's local date. auditSlip stores it as the day the audit was carried out, independent
// of the slip's own date.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

bool ask(const QString &text) { return Messages::ask(text); }

} // namespace

// ---------------------------------------------------------------------------------------
// Lines

namespace {

// Where a line is kept: the slip's lines (ls_ columns) or the operator's basket (ts_).
struct LineStore {
    // Table and prefix must belong together, because column names are built from the prefix and
    // the Amount entry: "ls_" and "dj" give ls_dj, "ts_" and "dj" give ts_dj.
    const char *table;
    const char *prefix;
    // Handed to editCell together with the line, so that a typed cell is worked out for the store
    // the line came from.
    CellRoad road;
    bool issued; // the store keeps the issued quantity (ls_cksl)
};
const LineStore SlipLines{"jxc_lsxssp", "ls_", CellRoad::SlipGrid, true};
const LineStore BasketRows{"jxc_tempspxf", "ts_", CellRoad::Basket, false};

// The amounts both stores keep under their prefix; <prefix>cbj2 repeats the cost.
struct Amount {
    const char *column;
    // Pointer to the member that holds the value, so one loop can read or write all amounts
    // without naming them one by one.
    double SaleLine::*field;
};
// An amount added here reaches reading, inserting and updating at once, so both tables need the
// column unless kept() leaves it out. The cost member stands here twice, under cbj and cbj2: a
// write fills both columns from the one value.
const Amount Amounts[] = {{"dj", &SaleLine::dj},    {"sl", &SaleLine::sl},       {"je", &SaleLine::je},
                          {"tax", &SaleLine::tax},  {"taxdj", &SaleLine::taxdj}, {"taxje", &SaleLine::taxje},
                          {"zje", &SaleLine::zje},  {"dzl", &SaleLine::dzl},     {"cbj", &SaleLine::cbj},
                          {"cbj2", &SaleLine::cbj}, {"zcb", &SaleLine::zcb},     {"lsj", &SaleLine::lsj},
                          {"cksl", &SaleLine::cksl}};

// Of the thirteen entries the slip's lines use all and the basket twelve, because ts_ has no cksl.
// Each loop over Amounts has to ask this first, or it would name a column the store does not keep.
bool kept(const LineStore &st, const Amount &a) { return st.issued || qstrcmp(a.column, "cksl") != 0; }
QString columnOf(const LineStore &st, const Amount &a) { return QLatin1String(st.prefix) + QLatin1String(a.column); }

// Skips cbj2, so the cost comes from cbj alone. If the two columns ever differ in a row, the next
// write sets both to cbj. For a basket row cksl is not read and keeps the value a new SaleLine
// starts with.
SaleLine readFrom(const LineStore &st, const Row &r)
{
    SaleLine l;
    for (const Amount &a : Amounts)
        if (kept(st, a) && qstrcmp(a.column, "cbj2") != 0)
            l.*a.field = r.num(columnOf(st, a));
    return l;
}

// Rewrites all the amounts of one row in a single update, so the row cannot end up with a new
// price beside an old total. Other columns such as remark, goods and operator stay as they are. An
// id that no longer exists changes nothing.
void writeTo(Database &db, const LineStore &st, qint64 id, const SaleLine &l)
{
    QStringList assignments;
    Params values;
    for (const Amount &a : Amounts) {
        if (!kept(st, a))
            continue;
        // Column and value are appended in the same pass, which keeps the question marks and the
        // values in step. The id goes last, for the where clause.
        assignments << columnOf(st, a) + QStringLiteral(" = ?");
        values << stored(l.*a.field);
    }
    values << id;
    db.exec(QStringLiteral("update ") + QLatin1String(st.table) + QStringLiteral(" set ")
                + assignments.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"),
            values);
}

// The store's own columns of a new row, then the amounts.
documents::ColumnValues withAmounts(const LineStore &st, const SaleLine &l, documents::ColumnValues values)
{
    // Uses the same kept() test and the same rounding as writeTo, so a freshly inserted row and a
    // rewritten one hold the amounts in the same form.
    for (const Amount &a : Amounts)
        if (kept(st, a))
            values.append({columnOf(st, a), stored(l.*a.field)});
    return values;
}

// One typed cell of a stored line, by its id.
void editStored(Database &db, const LineStore &st, qint64 id, const QString &field, const QString &text,
                const SlipSettings &s)
{
    const auto row =
        db.one(QStringLiteral("select * from ") + QLatin1String(st.table) + QStringLiteral(" where id = ?"), {id});
    // The row may have been deleted since the grid was filled. The edit is then dropped without a
    // message.
    if (!row)
        return;
    // editCell gets the whole line and answers with a whole line, because one typed cell may
    // change other amounts. That is why the full row is read first and fully written back.
    const CellEdit e = editCell(readFrom(st, *row), field, text, st.road, s);
    // The message only informs. The line written below is the one editCell returned, whether or
    // not the typed discount was accepted.
    if (e.belowMinimum)
        Messages::info(minimumDiscountRestored(s));
    writeTo(db, st, id, e.line);
}

} // namespace

SaleLine readLine(const Row &row) { return readFrom(SlipLines, row); }

void writeLine(Database &db, qint64 lineId, const SaleLine &l) { writeTo(db, SlipLines, lineId, l); }

// Creates the line through the shared document code, which gets the operator's name as owner, and
// returns the new id. The remark is stored as it is given, so a caller with typed text cleans it
// first, as saveEditorLine does. ls_qxsl starts at 0 for every new line.
qint64 insertLine(Database &db, const QString &number, const QString &goods, const SaleLine &l,
                  const QString &operatorName, const QString &remark)
{
    // The scanned price is kept for display in ls_zhje.
    return documents::insertOwnLine(db, SalesSlipKind(), number, goods, operatorName,
                                    withAmounts(SlipLines, l,
                                                {{QStringLiteral("t_zp"), QString()},
                                                 {QStringLiteral("ls_zhje"), stored(l.dj)},
                                                 {QStringLiteral("ls_qxsl"), 0},
                                                 {QStringLiteral("ls_bz"), remark}}));
}

namespace {

// With the setting on and T() at 2, a sum of 12.346 becomes 12.35; with it off the sum stays
// 12.346. amountDue and linesTotal both end here, so the two amounts of a header are rounded
// alike.
double roundedTotal(double v, const SlipSettings &s) { return s.totalDecimalsOn ? R(v, s.T()) : v; }

} // namespace

double amountDue(Database &db, const QString &number, const SlipSettings &s)
{
    return roundedTotal(documents::amountDue(db, SalesSlipKind(), number), s);
}

double linesTotal(Database &db, const QString &number, const SlipSettings &s)
{
    return roundedTotal(documents::linesTotal(db, SalesSlipKind(), number), s);
}

QString minimumDiscountRestored(const SlipSettings &s)
{
    return QStringLiteral("商品的最低折扣为：“") + s.minDiscount
           + QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！");
}

void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &text, const SlipSettings &s)
{
    editStored(db, SlipLines, lineId, field, text, s);
}

// GetGoodsPriceForMember takes its rate from and returns its results in global variables, so the
// calls here depend on their order: set the rate, look up, copy both answers, restore.
Proposal proposalFor(Database &db, const QString &memberSn, double levelRate, const QString &goods,
                     const QString &warehouse, const QString &date)
{
    // The member price look-up reads the level's rate from MemberDiscount and answers in it;
    // whatever the global held before is put back.
    Proposal p;
    const double kept = MemberDiscount;
    MemberDiscount = levelRate;
    GetGoodsPriceForMember(db, memberSn, goods);
    p.price = MemberPrice;
    // Must be copied before the next statement, which overwrites the global with its former value.
    p.discount = MemberDiscount;
    MemberDiscount = kept;
    p.retail = GetRetailPrice(db, goods).toDouble();
    // The first ten characters are the day, so a date with a time behind it works as well. The
    // cost is the one valid for that warehouse on that day.
    p.cost = GetCostPriceAt(db, goods, warehouse, date.left(10));
    return p;
}

// Runs from the cheapest refusal to the writing: empty code, goods not in the warehouse, disabled
// goods, repeated goods, stock. The early returns leave nothing written. The caller must go on
// with the number in the result, as the slip may get another one here. clearEdit is set after a
// success and after a refused repeat, so after the other refusals the scanned code can stay for
// correction.
BarcodeResult addByBarcode(Database &db, const QString &code, const QString &number, const QString &date,
                           const QString &warehouse, const SlipCustomer &customer, const BarcodeOptions &o,
                           const SlipSettings &s)
{
    BarcodeResult result;
    result.number = number;
    const QString text = code.trimmed();
    if (text.isEmpty())
        return result;
    // The goods need a stock row in this warehouse, even when negative stock is allowed; that
    // setting only lifts the demand for a quantity above 0. When several goods share a barcode,
    // the lowest g_sn is taken.
    const QString goods =
        db.text(QStringLiteral("select g.g_sn from jxc_goods g inner join jxc_kcsp k on k.g_sn = g.g_sn "
                               "and k.ck_sn = ? where g.g_sptm = ? and g.g_sn <> ? and (? = 1 or k.kc_sl > 0) "
                               "order by g.g_sn limit 1"),
                {warehouse, text, DiscountGoods, s.allowNegativeStock ? 1 : 0});
    if (goods.isEmpty()) {
        Messages::info(QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    // The search above does not look at g_jy, so disabled goods are found there and refused here
    // with a message of their own.
    if (db.number(QStringLiteral("select coalesce(g_jy, 0) from jxc_goods where g_sn = ?"), {goods}) != 0) {
        Messages::info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    // Looks at all lines of the number, whoever entered them. The accumulation further down looks
    // only at the operator's own line.
    if (o.refuseRepeats
        && !db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and g_sn = ? limit 1"), {number, goods})
                .isEmpty()) {
        Messages::info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        result.clearEdit = true;
        return result;
    }
    // A scan stands for one piece. A stock of 0.5 passes the search above, which only wants more
    // than 0, and is caught here. Text that is not a number counts as 0. The quantities of the
    // whole slip are checked again before saving, in stockAllowsSale.
    if (GetStockQty(db, warehouse, goods).toDouble() < 1) {
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("库存数量小于销售数量，不能出库！"));
            return result;
        }
        if (!ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return result;
    }
    const Proposal p = proposalFor(db, customer.sn, customer.discount, goods, warehouse, date);
    // Opened only after the question has been answered, so no transaction is held while a dialog
    // waits for the operator.
    Transaction tx(db);
    if (s.repeatAccumulates) {
        // With accumulation on, a second scan of the same goods changes the existing line instead
        // of adding one. The slip then already has its number, so ensureOwnNumber is not needed on
        // this path.
        const auto own = documents::ownLineOfGoods(db, SalesSlipKind(), number, goods, s.operatorName);
        if (own) {
            result.lineId = own->integer(QStringLiteral("id"));
            writeLine(db, result.lineId, scannedAgain(readLine(*own), s));
            tx.commit();
            result.added = result.clearEdit = true;
            return result;
        }
    }
    // The number that comes back is used for the new line and handed to the caller. Settling it
    // and inserting the line share the transaction, so a number is not settled without its line.
    result.number = documents::ensureOwnNumber(db, SalesSlipKind(), number, date.left(10), s.operatorName);
    result.lineId = insertLine(db, result.number, goods, scannedLine(p, s), s.operatorName);
    tx.commit();
    result.added = result.clearEdit = true;
    return result;
}

// ---------------------------------------------------------------------------------------
// Basket

SaleLine readBasketRow(const Row &row) { return readFrom(BasketRows, row); }

// A basket row carries no slip number; it belongs to the operator until copyBasket turns it into a
// line. The note stored here in ts_note then becomes the line's remark.
qint64 insertBasketRow(Database &db, const QString &goods, const SaleLine &l, const QString &operatorName,
                       const QString &note)
{
    return documents::insertOwnScratchRow(
        db, goods, operatorName,
        withAmounts(BasketRows, l, {{QStringLiteral("t_zp"), QString()}, {QStringLiteral("ts_note"), note}}));
}

void writeBasketRow(Database &db, qint64 rowId, const SaleLine &l, const QString *note)
{
    writeTo(db, BasketRows, rowId, l);
    // A null pointer leaves the stored note alone, while a pointer to an empty string clears it.
    if (note)
        db.exec(QStringLiteral("update jxc_tempspxf set ts_note = ? where id = ?"), {*note, rowId});
}

void editBasketCell(Database &db, qint64 rowId, const QString &field, const QString &text, const SlipSettings &s)
{
    editStored(db, BasketRows, rowId, field, text, s);
}

bool alreadyPicked(Database &db, const QString &goods, const QString &number, bool ownLinesOnly, const SlipSettings &s)
{
    // The basket comes first and only the operator's own rows count there, so another operator's
    // picks do not block this one. The goods value precedes the owner values because its question
    // mark comes first in the text.
    if (db.one(QStringLiteral("select id from jxc_tempspxf where g_sn = ? and ") + documents::ownRows()
                   + QStringLiteral(" limit 1"),
               Params{goods} + documents::ownRowValues(s.operatorName)))
        return true;
    if (ownLinesOnly)
        return documents::ownLineOfGoods(db, SalesSlipKind(), number, goods, s.operatorName).has_value();
    // Without the restriction to own lines, a line entered by anyone under this number makes the
    // goods count as picked.
    return db.one(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and g_sn = ? limit 1"), {number, goods})
        .has_value();
}

namespace {

// Copies this place's scratch rows (ascending id) that the condition keeps to lines of the
// number in one statement and empties the place's scratch rows; remark: the scratch column
// that becomes the line's remark.
int copyScratchIntoSlip(Database &db, const QString &number, const SlipSettings &s, const char *remark,
                        const QString &condition)
{
    // With goods issue as a step of its own nothing has left the warehouse yet.
    const QVector<documents::CopiedColumn> columns = {{"ls_dj", "ts_dj"},
                                                      {"ls_sl", "ts_sl"},
                                                      {"ls_zje", "ts_zje"},
                                                      {"ls_zhje", "ts_zje"},
                                                      {"ls_dzl", "ts_dzl"},
                                                      {"ls_je", "ts_je"},
                                                      {"ls_tax", "ts_tax"},
                                                      {"ls_taxdj", "ts_taxdj"},
                                                      {"ls_taxje", "ts_taxje"},
                                                      {"ls_lsj", "ts_lsj"},
                                                      {"t_zp", "coalesce(t_zp, '')"},
                                                      {"ls_cksl", s.goodsIssue ? "0" : "ts_sl"},
                                                      {"ls_qxsl", "0"},
                                                      {"ls_cbj", "ts_cbj"},
                                                      {"ls_zcb", "ts_zcb"},
                                                      {"ls_cbj2", "ts_cbj2"},
                                                      {"ls_bz", remark}};
    // Copying and clearing belong in one transaction. If only the copy were kept, the next call
    // would add the same goods a second time; if only the clearing were kept, the picked goods
    // would be lost.
    Transaction tx(db);
    const int n =
        documents::copyOwnScratchRows(db, SalesSlipKind(), number, s.operatorName, columns, condition, SessionMark());
    // Clears without the condition used for copying, so scratch rows the condition left out are
    // removed too and do not turn up in the next slip.
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    return n;
}

} // namespace

// The empty condition takes all of the place's scratch rows. The return value is the number of
// lines added, 0 for an empty basket.
int copyBasket(Database &db, const QString &number, const SlipSettings &s)
{
    return copyScratchIntoSlip(db, number, s, "ts_note", QString());
}

// Import and basket share the scratch table. Only rows whose ghs_sn is 0 or 1 become lines here,
// and the remark is taken from t_ph instead of ts_note.
int copyImportedRows(Database &db, const QString &number, const SlipSettings &s)
{
    return copyScratchIntoSlip(db, number, s, "t_ph", QStringLiteral("ghs_sn in ('0', '1')"));
}

// Builds the text piece by piece and appends the values of each piece right beside it, because the
// question marks are filled by position. A new filter has to keep that pairing. Whatever params
// held before is discarded.
QString pickerGoodsSql(const PickerList &l, Params &params)
{
    params.clear();
    // The warehouse's stock row: required, or joined when present.
    const bool needStockRow = !l.negativeAllowed || l.warehouseOnly;
    QString sql = QStringLiteral("select g.*, coalesce(k.kc_sl, 0) as kc_sl from jxc_goods g ")
                  + (needStockRow ? QStringLiteral("inner join") : QStringLiteral("left join"))
                  + QStringLiteral(
                      " jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = ? where coalesce(g.g_jy, 0) = 0 and g.g_sn <> ?");
    params << l.warehouse << DiscountGoods;
    if (!l.negativeAllowed)
        sql += QStringLiteral(" and k.kc_sl > 0");
    // The exists test lists goods once however often the customer bought them; a plain join would
    // repeat them per sale. Only audited slips count.
    if (l.customersGoods) {
        // Without negative stock: sold to the customer out of this warehouse.
        sql += QStringLiteral(" and exists (select 1 from jxc_lsxssp s inner join jxc_lsxsd h on h.gl_djh = s.gl_djh "
                              "where s.g_sn = g.g_sn and h.ls_status = 1 and h.kh_sn = ? and (? = 1 or h.ck_sn = ?))");
        // A 1 switches the warehouse comparison off inside the statement. The warehouse is passed
        // in both cases, since its question mark is always there.
        params << l.customer << (l.negativeAllowed ? 1 : 0) << l.warehouse;
    }
    if (!l.category.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn = ?");
        params << l.category;
    }
    return sql + QStringLiteral(" order by g.g_xspl desc, g.g_sn");
}

namespace {

// The goods number is the first value to bind. The join keeps audited slips only, so pending
// prices do not show up as history.
const QString HistoryRows = QStringLiteral("select h.ls_xsrq, s.gl_djh, s.ls_dj, s.ls_sl, s.ls_zje from jxc_lsxssp s "
                                           "inner join jxc_lsxsd h on h.gl_djh = s.gl_djh and h.ls_status = 1 "
                                           "where s.g_sn = ?");
// Binds the goods, then the customer. Quotes whose user record is gone drop out through the inner
// join, while a missing goods record only leaves its two prices empty.
const QString QuoteRows =
    QStringLiteral("select q.kb_bjrq, q.kb_bj, g.g_jj, g.g_sj, u.u_name, q.kb_note from jxc_khbj q "
                   "inner join jxc_user u on u.u_sn = q.u_sn left join jxc_goods g on g.g_sn = q.g_sn "
                   "where q.g_sn = ? and q.kh_sn = ?");

// Decides how many values the caller binds: the goods alone for all customers, otherwise the goods
// and then the customer.
QString ofCustomer(bool allCustomers) { return allCustomers ? QString() : QStringLiteral(" and h.kh_sn = ?"); }

} // namespace

// Besides the optional customer, it keeps only sales whose customer exists in jxc_hyxx.
// returnHistorySql has no such test and stops at 10 rows instead of 20.
QString customerHistorySql(bool allCustomers)
{
    return HistoryRows + QStringLiteral(" and exists (select 1 from jxc_hyxx m where m.hy_sn = h.kh_sn)")
           + ofCustomer(allCustomers) + QStringLiteral(" order by s.gl_djh desc, s.id desc limit 20");
}

QString returnHistorySql(bool allCustomers)
{
    return HistoryRows + ofCustomer(allCustomers) + QStringLiteral(" order by s.gl_djh desc, s.id desc limit 10");
}

QString quotesSql() { return QuoteRows + QStringLiteral(" order by q.id desc limit 10"); }

QString returnQuotesSql() { return QuoteRows + QStringLiteral(" order by q.id limit 10"); }

// Sends the confirmed line to one of two stores, as a new row or over an existing one. The number
// matters only for NewLine, and goods only for the two new cases; an existing row keeps its goods.
// The id returned is the new row's, or the one passed in.
qint64 saveEditorLine(Database &db, LineDestination where, qint64 id, const QString &number, const QString &goods,
                      const SaleLine &l, const QString &note, const SlipSettings &s)
{
    // Cleaned once before the switch, because the writing functions store the text as they get it.
    const QString remark = SafeSQLText(note.trimmed());
    switch (where) {
    case LineDestination::NewScratch:
        return insertBasketRow(db, goods, l, s.operatorName, remark);
    case LineDestination::Scratch:
        writeBasketRow(db, id, l, &remark);
        return id;
    case LineDestination::NewLine:
        return insertLine(db, number, goods, l, s.operatorName, remark);
    case LineDestination::Line:
    case LineDestination::PendingLine: {
        // Amounts and remark are two updates, so the transaction keeps a line from showing new
        // amounts with an old remark.
        Transaction tx(db);
        writeLine(db, id, l);
        // Editing a pending slip's line records the editing operator.
        db.exec(QStringLiteral(
                    "update jxc_lsxssp set ls_bz = ?, a_name = case when ? = 1 then ? else a_name end where id = ?"),
                {remark, where == LineDestination::PendingLine ? 1 : 0, s.operatorName, id});
        tx.commit();
        return id;
    }
    }
    // Reached only for a value outside the cases above; nothing has been written then.
    return id;
}

// ---------------------------------------------------------------------------------------
// Customer

SlipCustomer customerBySn(Database &db, const QString &memberSn)
{
    // Returned as it stands when the number is empty or unknown, so a caller recognises a missing
    // customer by the empty sn.
    SlipCustomer c;
    const auto m = memberSn.isEmpty() ? std::nullopt : MemberLookup::findByCode(db, memberSn);
    if (!m)
        return c;
    // Taken from the record found rather than from the argument, since the search goes by code.
    c.sn = m->text(QStringLiteral("hy_sn"));
    c.name = m->text(QStringLiteral("hy_name"));
    c.discount = MemberLookup::levelRate(*m);
    c.cardBalance = m->num(QStringLiteral("hy_zhje"));
    return c;
}

SlipCustomer firstWholesaleCustomer(Database &db) { return customerBySn(db, GetFirstWholesaleMemberSn(db)); }

// ---------------------------------------------------------------------------------------
// Saving

namespace {

// Refused when negative stock is not allowed, asked when it is; true to go on.
bool refuseOrAsk(const QString &text, const SlipSettings &s)
{
    if (!s.allowNegativeStock) {
        Messages::info(text);
        return false;
    }
    return ask(text);
}

// The customer's prepayment (the account's last balance, negated) against what the slip
// leaves on account; true to go on.
bool prepaymentSuffices(Database &db, const QString &customer, double due, double received)
{
    // A balance of -500 means 500 paid in advance. With 800 due and 200 received, 600 stay on
    // account; 500 does not cover them, so the question appears. With 300 received, 500 remain and
    // the sale passes without one.
    const double prepaid =
        -GetBalanceBefore(db, customer, QStringLiteral("kh"), 0, QStringLiteral("9999-12-31")).toDouble();
    if (prepaid >= due - received)
        return true;
    return ask(QStringLiteral("该客户当前的预付款余额为：") + QString::number(prepaid, 'f', 2)
               + QStringLiteral("，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？"));
}

} // namespace

bool stockAllowsSale(Database &db, const QString &number, const QString &warehouseSn, const QString &ownerName,
                     const SlipSettings &s)
{
    // Finds the first line, by id, whose goods have no stock row at all in the warehouse. The
    // goods' code stands in when the name is missing, so the message always has something to show.
    // The discount goods are left out.
    QString sql = QStringLiteral("select coalesce(g.g_name, l.g_sn) from jxc_lsxssp l "
                                 "left join jxc_goods g on g.g_sn = l.g_sn "
                                 "where l.gl_djh = ? and l.g_sn <> ? and not exists "
                                 "(select 1 from jxc_kcsp k where k.g_sn = l.g_sn and k.ck_sn = ?)");
    Params params{number, DiscountGoods, warehouseSn};
    // An empty owner name means the lines of all operators under the number. confirmSave passes
    // the operator, because before saving several operators may hold lines under the same proposed
    // number.
    if (!ownerName.isEmpty()) {
        sql += QStringLiteral(" and ") + documents::ownRows(QStringLiteral("l"));
        params += documents::ownRowValues(ownerName);
    }
    const QString missing = db.text(sql + QStringLiteral(" order by l.id limit 1"), params);
    if (!missing.isEmpty()) {
        const QString text =
            s.allowNegativeStock
                ? QStringLiteral("当前仓库中商品‘") + missing
                      + QStringLiteral("’不存在，\r\n\r\n销售将会出现负库存，是否继续？")
                : QStringLiteral("当前仓库中商品‘") + missing + QStringLiteral("’库存不足，\r\n\r\n不能销售。");
        if (!refuseOrAsk(text, s))
            return false;
    }
    // The answer is the message itself; empty means there is enough. This second step compares
    // quantities, where the query above only asked whether a stock row exists.
    const QString shortage = CheckStockEnough(db, number, warehouseSn, SlipPrefix);
    return shortage.isEmpty() || refuseOrAsk(shortage, s);
}

// Stops at the first refusal and writes nothing, so it can be repeated after each correction. The
// plain checks on the header come before the stock and prepayment checks, which may ask questions,
// and the final confirmation is last.
bool confirmSave(Database &db, const SlipHeader &h, const SlipSettings &s)
{
    if (!documents::hasOwnLines(db, SalesSlipKind(), h.number, s.operatorName)) {
        Messages::info(QStringLiteral("单据中没有业务发生，不能保存！"));
        return false;
    }
    if (h.customerText.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("请选择客户！"));
        return false;
    }
    // Both the text and the number are required, so a name without a chosen record behind it is
    // refused. The warehouse below is treated the same way.
    if (h.handlerText.isEmpty() || h.handlerSn.isEmpty()) {
        Messages::info(QStringLiteral("请选择经办人！"));
        return false;
    }
    if (h.warehouseText.isEmpty() || h.warehouseSn.isEmpty()) {
        Messages::info(QStringLiteral("请选择仓库！"));
        return false;
    }
    if (!stockAllowsSale(db, h.number, h.warehouseSn, s.operatorName, s))
        return false;
    if (h.settlement == 1 && s.warnPrepayment
        && !prepaymentSuffices(db, h.customerSn, amountDue(db, h.number, s), h.received))
        return false;
    return ask(s.auditOnSave ? QStringLiteral(
                   "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！")
                             : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售"
                                              "单，可以在“待审核销\r\n\r\n售单”面板中，进行修改及审核操作！"));
}

SaveResult saveSlip(Database &db, SlipHeader h, const SlipSettings &s)
{
    SaveResult result;
    // Brought to the same decimals as the amount due, so that comparing the two does not yield a
    // difference that is only rounding.
    if (s.totalDecimalsOn)
        h.received = R(h.received, s.T());
    {
        // The inner block ends this transaction before auditSlip opens its own. Header, lines,
        // spread discount and log entry are saved together or not at all.
        Transaction tx(db);
        const QString day = h.date.left(10);
        // Another slip may have been saved under the proposed number meanwhile.
        if (!db.text(QStringLiteral("select id from jxc_lsxsd where gl_djh = ? limit 1"), {h.number}).isEmpty()) {
            const QString renewed = documents::numberOverHeaders(db, SalesSlipKind(), day);
            // Moves only this operator's lines; lines that others hold under the old number stay
            // there. Everything below must use the renewed number, which is why it replaces the
            // one in h.
            documents::moveOwnLines(db, SalesSlipKind(), h.number, renewed, s.operatorName);
            h.number = renewed;
        }
        // Counted after a possible renumbering, when the operator's lines stand under the final
        // number. It serves the log entry only.
        const int lineCount = documents::ownLineCount(db, SalesSlipKind(), h.number, s.operatorName);
        const double due = amountDue(db, h.number, s);
        // In this mode the header stores the received amount as the amount due. With lines of 100
        // and 95 received it holds 95 and 95, and auditSlip later finds a discount of 0. In
        // another mode it holds 100 and 95, and the audit records 5 as the discount.
        const bool spreadMode = h.settlement == 0 && s.differenceMode == QLatin1String("0");
        // A tick in a box that is not shown does not count.
        const bool direct = h.directIssueShown && h.directIssueChecked;
        // The stored-value part: what the card holds, at most the amount received, never below 0
        // (a card in debt must not gain from a sale).
        const double card =
            db.number(QStringLiteral("select coalesce(hy_zhje, 0) from jxc_hyxx where hy_sn = ?"), {h.customerSn});
        // For 100 received: a card holding 30 gives 30, a card holding 200 gives 100, and a card
        // at -50 gives 0.
        const double storedValue = std::max(0.0, std::min(card, h.received));
        // The slip starts as pending: ls_status is 0 and the checker and his date stay empty until
        // auditSlip fills them. ls_crk follows the same condition as the update of ls_cksl below,
        // so header and lines agree on whether the goods have left.
        db.insert(Headers, {{NumberColumn, h.number},
                            {QStringLiteral("kh_sn"), h.customerSn},
                            {QStringLiteral("hy_sn"), h.customerSn},
                            {QStringLiteral("ck_sn"), h.warehouseSn},
                            {QStringLiteral("ls_xsrq"), h.date},
                            {QStringLiteral("ls_yfje"), stored(spreadMode ? h.received : due)},
                            {QStringLiteral("ls_sfje"), stored(h.received)},
                            {QStringLiteral("pos_xj"), stored(h.received)},
                            {QStringLiteral("pos_czk"), stored(storedValue)},
                            {QStringLiteral("u_sn"), h.handlerSn},
                            {QStringLiteral("ls_note"), SafeSQLText(h.note.trimmed())},
                            {QStringLiteral("a_name"), s.operatorName},
                            {QStringLiteral("gl_djh2"), h.paperNumber.trimmed()},
                            {QStringLiteral("ls_fpno"), h.invoiceNo.trimmed()},
                            {QStringLiteral("ls_fpje"), stored(h.invoiceAmount)},
                            {QStringLiteral("ls_jsfs"), h.settlement},
                            {QStringLiteral("ls_kmmc"), h.account},
                            {QStringLiteral("ls_crk"), (!s.goodsIssue || direct) ? 1 : 0},
                            {QStringLiteral("ls_qk"), direct ? 1 : 0},
                            {QStringLiteral("ls_status"), 0},
                            {QStringLiteral("ls_checker"), QString()},
                            {QStringLiteral("ls_chkrq"), QString()},
                            {QStringLiteral("ls_zt"), QStringLiteral("pf")},
                            {QStringLiteral("pos_zffs"), 1},
                            {QStringLiteral("ls_yhje"), 0},
                            {QStringLiteral("ls_th"), 0},
                            {QStringLiteral("ls_hkje"), 0},
                            {QStringLiteral("ls_dhbz"), 0},
                            {QStringLiteral("ls_lr"), 0},
                            {QStringLiteral("pos_yhk"), 0},
                            {QStringLiteral("pos_djq"), 0},
                            {QStringLiteral("pos_sdjf"), 0},
                            {QStringLiteral("pos_xfcs"), 0},
                            {QStringLiteral("pos_wxje"), 0},
                            {QStringLiteral("pos_zfbje"), 0},
                            {QStringLiteral("pos_zlje"), 0},
                            {QStringLiteral("pos_mlje"), 0}});
        documents::markLinesSaved(db, SalesSlipKind(), h.number);
        // The goods leave the warehouse with the slip unless goods issue is a step of its own and
        // the operator did not tick direct issue; without that step nothing is left to give up.
        if (direct || !s.goodsIssue)
            db.exec(QStringLiteral(
                        "update jxc_lsxssp set ls_cksl = ls_sl, ls_qxsl = case when ? = 1 then ls_qxsl else 0 end "
                        "where gl_djh = ?"),
                    {s.goodsIssue ? 1 : 0, h.number});
        if (!s.auditOnSave) // an audit at once logs the posting instead
            WriteLog(db, QStringLiteral("增加未审核销售单%1，共%2种商品").arg(h.number).arg(lineCount));
        // Gets the amount due as computed from the lines, not the one in the header, which may
        // already equal the received amount and would show no difference to spread.
        if (h.settlement == 0) // a difference below 0.000001 changes nothing
            SpreadSaleDiscount(db, h.number, h.received, due);
        tx.commit();
    }
    result.number = h.number;
    if (s.auditOnSave) // the saved slip stays saved even when its audit is refused or fails
        result.audit = auditSlip(db, h.number, s);
    return result;
}

// ---------------------------------------------------------------------------------------
// Auditing

namespace {

std::optional<Row> slipHeader(Database &db, const QString &number)
{
    // An audited copy wins over pending ones of the same number.
    return db.one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ? order by ls_status desc, id limit 1"),
                  {number});
}

// Removes headers only. Lines hang on the number, so they remain with the header that is kept. An
// audited header is never deleted here, because of the status condition.
void dropPendingCopies(Database &db, const QString &number, qint64 keepId)
{
    db.exec(QStringLiteral("delete from jxc_lsxsd where gl_djh = ? and ls_status = 0 and id <> ?"), {number, keepId});
}

} // namespace

// Works in stages: repair the number, read the header, ask the questions, then read again, mark
// and post in one transaction. The outcome starts as NoLines and is changed as the stages pass, so
// each early return already carries its answer.
AuditResult auditSlip(Database &db, const QString &number, const SlipSettings &s)
{
    AuditResult result;
    try {
        if (db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? limit 1"), {number}).isEmpty())
            return result; // NoLines
        {
            // Committed on its own, so the repaired number stays even when the operator then
            // answers No.
            Transaction tx(db);
            FixDuplicateBillNo(db, number, SlipPrefix);
            tx.commit();
        }
        auto head = slipHeader(db, number);
        if (!head) {
            result.outcome = AuditResult::NoLines;
            return result;
        }
        // An audited slip must not be posted twice. Only leftover pending headers of the number
        // are removed before the answer is given.
        if (head->integer(QStringLiteral("ls_status")) == 1) {
            Transaction tx(db);
            dropPendingCopies(db, number, head->integer(QStringLiteral("id")));
            tx.commit();
            result.outcome = AuditResult::AlreadyAudited;
            return result;
        }
        // The questions come before anything is written.
        result.outcome = AuditResult::Refused;
        // Checked here again although confirmSave has done so, because a pending slip may be
        // audited much later, when the stock has changed.
        const QString shortage = CheckStockEnough(db, number, head->text(QStringLiteral("ck_sn")), SlipPrefix);
        if (!shortage.isEmpty() && !refuseOrAsk(shortage, s))
            return result;
        if (head->integer(QStringLiteral("ls_jsfs")) == 1 && s.warnPrepayment
            && !prepaymentSuffices(db, head->text(QStringLiteral("kh_sn")), head->num(QStringLiteral("ls_yfje")),
                                   head->num(QStringLiteral("ls_sfje"))))
            return result;

        // Opened after the last question, so the database is not held while the operator thinks.
        Transaction tx(db);
        // The slip may have been audited (or deleted) while the questions were open.
        head = slipHeader(db, number);
        if (!head) {
            result.outcome = AuditResult::NoLines;
            return result;
        }
        const qint64 id = head->integer(QStringLiteral("id"));
        if (head->integer(QStringLiteral("ls_status")) == 1) {
            dropPendingCopies(db, number, id);
            tx.commit();
            result.outcome = AuditResult::AlreadyAudited;
            return result;
        }
        // Only for settlement 0 is the unpaid rest a discount: 100 due and 95 paid give 5. For
        // other settlements the rest is no discount and 0 is stored.
        const double discount = head->integer(QStringLiteral("ls_jsfs")) == 0
                                    ? head->num(QStringLiteral("ls_yfje")) - head->num(QStringLiteral("ls_sfje"))
                                    : 0.0;
        db.exec(QStringLiteral(
                    "update jxc_lsxsd set ls_yhje = ?, ls_status = 1, ls_checker = ?, ls_chkrq = ? where id = ?"),
                {R(discount, s.T()), s.operatorName, today(), id});
        dropPendingCopies(db, number, id);
        // Gets nothing but the number, so the header is marked and the pending copies are gone
        // before it runs. Sharing the transaction ties the audited mark to the posting: one is not
        // kept without the other.
        PostSale(db, number);
        tx.commit();
        result.outcome = AuditResult::Audited;
        // The member's message names the amount due as it stood before the audit and the
        // points the posting left in ModeFlag.
        result.sms = SmsComposer::spendSms(db, head->text(QStringLiteral("kh_sn")),
                                           valueText(head->value(QStringLiteral("ls_yfje"))), ModeFlag);
    } catch (const std::exception &e) {
        // Replaces whatever outcome was set before and turns the exception into an answer.
        // saveSlip can therefore still report the number of the slip it has already saved.
        result.outcome = AuditResult::Failed;
        result.message = ErrorText(e);
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Pending slips

void retotalPending(Database &db, const QString &number, const SlipSettings &s)
{
    // Audited slips are not found here and stay untouched, since their amounts have been posted.
    const auto head =
        db.one(QStringLiteral("select ls_jsfs from jxc_lsxsd where gl_djh = ? and ls_status = 0 order by id limit 1"),
               {number});
    if (!head)
        return;
    const double due = amountDue(db, number, s);
    // Here the paid amount is the operator's own entry and is left alone. If the lines grow from
    // 100 to 120 with 30 paid, the header becomes 120 due and 30 paid.
    if (head->integer(QStringLiteral("ls_jsfs")) == 1 && s.paidDefault == QLatin1String("1")) {
        db.exec(QStringLiteral("update jxc_lsxsd set ls_yfje = ? where gl_djh = ? and ls_status = 0"),
                {stored(due), number});
        return;
    }
    // In all other cases the paid amount follows the lines as well, which replaces an amount keyed
    // earlier. It comes from linesTotal, so it need not equal the amount due.
    db.exec(QStringLiteral("update jxc_lsxsd set ls_yfje = ?, ls_sfje = ? where gl_djh = ? and ls_status = 0"),
            {stored(due), stored(linesTotal(db, number, s)), number});
}

} // namespace sales

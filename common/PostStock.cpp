// Posting of the audited stock documents.
#include "common/PostStock.h"

#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"

#include <QDate>
#include <QSet>

namespace {

// Local calendar date as yyyy-MM-dd text. It stamps who-checked-when fields only; ledger rows and
// the month's snapshot go by the document's own date.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The ledger flag of each stock kind, whether its movements change g_kc, and the name its
// cost difference is booked under in jxc_yyfy (none: the kind books none here). A split or
// bundle books its difference as "费用" whatever its sign, and sets the all-warehouse
// average of the goods its rows of one sign move (+1: what enters, −1: what leaves) before
// their ledger is re-run.
struct StockFlag {
    const char *prefix;
    const char *flag;
    bool changesGoodsStock;
    const char *costName;
    bool alwaysExpense = false;
    // Multiplied by a movement's quantity in PostStockDocument, where a positive product selects
    // the movement; 0 switches the averaging off for the kind.
    int averageSign = 0;
};
// The order matters: PostStockDocument recognises the stocktake by the address of the second
// entry, so new kinds belong at the end.
constexpr StockFlag stockFlags[] = {{"DB", "db", false, nullptr},
                                    {"PD", "pd", true, "商品盘点单"},
                                    {"BS", "bs", true, "报损单"},
                                    {"BY", "by", true, "报溢单"},
                                    {"CF", "cf", true, "拆分单", true, +1},
                                    {"KB", "kb", true, "捆绑单", true, -1}};

// Hands back a reference into stockFlags, not a copy, because the caller compares addresses. A
// prefix outside the table throws, so no document is posted under a wrong flag.
const StockFlag &flagOf(const DocumentKind &kind)
{
    for (const StockFlag &f : stockFlags)
        if (kind.prefix == QLatin1String(f.prefix))
            return f;
    throw PostingRefused(kind.documentName + QStringLiteral("不是库存单据，不能按库存单据记账！"));
}

} // namespace

// Works in three passes: check the movements, add a ledger row for each, then move balances,
// snapshots and costs row by row. After these come the log entry and the cost difference. A throw
// from any step leaves before the commit at the end. The callers pass signed quantities and
// amounts, positive for what enters a warehouse, and the order of `moves` is the order of posting.
void PostStockDocument(Database &db, const DocumentKind &kind, const QString &billNo,
                       const QVector<StockMovement> &moves)
{
    Transaction tx(db);
    const StockFlag &flag = flagOf(kind);
    // The left join keeps the header when its user no longer exists, leaving the handler's name
    // empty. Should a number occur twice, the row with the highest id counts.
    const auto head = db.one(QStringLiteral("select h.*, u.u_name from ") + kind.headerTable
                                 + QStringLiteral(" h left join jxc_user u "
                                                  "on u.u_sn = h.u_sn where h.")
                                 + kind.number + QStringLiteral(" = ? order by h.id desc limit 1"),
                             {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到") + kind.documentName + billNo + QStringLiteral("！"));
    // A movement whose goods or warehouse is gone would leave stock without a ledger row.
    QSet<QString> warehouses;
    // Runs over the whole document before the first ledger row is written. Each warehouse is
    // checked once: a transfer of ten lines has twenty movements but names just the two warehouses
    // of its header.
    for (const StockMovement &m : moves) {
        if (!warehouses.contains(m.warehouseSn)) {
            RefuseMissingRecords(db, kind.documentName, billNo, m.warehouseSn, kind.lineTable, kind.lineNumber);
            warehouses << m.warehouseSn;
        }
        RequireFits(m.qty, QStringLiteral("数量"));
        RequireFits(m.price, QStringLiteral("单价"));
        RequireFits(m.amount, QStringLiteral("金额"));
    }
    const QString date = head->text(kind.dateColumn);
    // The month key of jxc_kcjs is the first seven characters, so a date of 2024-03-15 gives
    // 2024-03. This relies on the header's date text starting with year and month in that form.
    const QString month = date.left(7);
    const QString checkDate = today();

    // Ties a new ledger row to its movement for the second loop. The pointer goes into the
    // caller's `moves`, which must stay unchanged until that loop ends.
    struct Posted {
        qint64 id;
        const StockMovement *move;
    };
    QVector<Posted> posted;
    // Distinct source lines, for the log: a transfer line makes two movements with the same
    // lineId, so three lines give six movements but are logged as three.
    QSet<qint64> lines;
    for (const StockMovement &m : moves) {
        // Read in the first loop, ahead of the ApplyGoodsWideAverage calls in the second, so the
        // average put into the ledger row does not depend on averages this document itself sets.
        const auto goods =
            db.one(QStringLiteral("select g_name, g_jm, dw_name, gg_name, color_name, g_pjjj from jxc_goods "
                                  "where g_sn = ? order by id limit 1"),
                   {m.goodsSn});
        const auto warehouse =
            db.one(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ? order by id limit 1"), {m.warehouseSn});
        if (!goods || !warehouse)
            throw PostingRefused(kind.documentName + billNo + QStringLiteral("的商品或仓库资料已不存在，不能审核！"));
        LedgerEntry e;
        e.flag = QString::fromLatin1(flag.flag);
        e.billNo = billNo;
        e.date = date;
        e.goodsSn = m.goodsSn;
        e.setGoodsNames(*goods);
        e.price = m.price;
        e.taxPrice = m.price;
        e.qty = m.qty;
        e.discount = 1;
        e.grossAmount = m.amount;
        e.amount = m.amount;
        // The ledger's qty is signed, while sourceQty shows the figure on the document. A
        // stocktake that counts 7 against a book stock of 10 has qty −3 and sourceQty 7; a
        // transfer out of 5 has qty −5 and sourceQty 5.
        e.sourceQty = m.counted ? *m.counted : std::abs(m.qty);
        e.average = goods->num(QStringLiteral("g_pjjj"));
        e.checker = CurAdminName;
        e.checkDate = checkDate;
        e.note = head->text(kind.head("note"));
        e.lineNote = m.lineNote;
        e.handler = head->text(QStringLiteral("u_name"));
        e.operatorName = m.operatorName;
        e.warehouseSn = m.warehouseSn;
        e.warehouseName = warehouse->text(QStringLiteral("ck_name"));
        e.partnerName = m.text;
        e.lineId = m.lineId;
        // The row's id is kept because RecostGoodsLedger is later called for exactly this row.
        posted.append({AddLedgerEntry(db, e), &m});
        lines << m.lineId;
    }

    // Comes before the loop because the update of jxc_kcjs there changes existing rows and inserts
    // none.
    InitStockSnapshot(db, month);
    double sum = 0;
    // Starts only when all ledger rows of the document are written, so a goods that occurs in
    // several movements has its rows in place before the first recost.
    for (const Posted &p : posted) {
        const StockMovement &m = *p.move;
        // Both quantities move as the ledger row books it, a stocktake's too, so that book
        // less physical stock (what is still to be issued or received) stays.
        AddToStockRow(db, m.goodsSn, m.warehouseSn, m.qty, m.qty, m.price);
        // With +1 a split's entering line of 4 gives 4 and sets the average, while its header
        // goods at −1 gives −1 and is passed over. With −1 a bundle's leaving line of −2 gives 2
        // and sets it, while the bundled goods that enters does not.
        if (flag.averageSign != 0 && m.qty * flag.averageSign > 0)
            ApplyGoodsWideAverage(db, m.goodsSn, m.price);
        sum += m.amount;
        // g_kc is the goods' stock over all warehouses, so a transfer leaves it alone: its +5 and
        // −5 would cancel out.
        if (flag.changesGoodsStock)
            db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?) where g_sn = ?"),
                    {m.qty, LedgerQtyDecimals(), m.goodsSn});
        SettleStockSnapshots(db, m.warehouseSn);
        // Quantity and amount are both signed, so goods that leave reduce the month's figures for
        // the warehouse. The coalesce lets a null figure start from 0.
        db.exec(QStringLiteral(
                    "update jxc_kcjs set js_sl = R(coalesce(js_sl, 0) + ?, ?), js_zje = R(coalesce(js_zje, 0) + ?, ?) "
                    "where js_rq = ? and ck_sn = ?"),
                {m.qty, LedgerQtyDecimals(), m.amount, LedgerTotalDecimals(), month, m.warehouseSn});
        RecostGoodsLedger(db, p.id, QStringLiteral("0"));
    }
    // An address comparison, valid because flagOf returns the table's own element. In the other
    // branch, kinds with a costName log their movements, so a split's header goods counts along
    // with its lines, and the transfer logs its distinct lines.
    if (&flag == &stockFlags[1])
        WriteLog(db, QStringLiteral("库存盘点单通过") + billNo + QStringLiteral("审核，共")
                         + QString::number(posted.size()) + QStringLiteral("个商品"));
    else
        WriteLog(db, QStringLiteral("增加已审核") + kind.documentName + billNo + QStringLiteral("，共")
                         + QString::number(flag.costName ? posted.size() : lines.size()) + QStringLiteral("种商品"));
    // Rounded before the test against 0, so that a tiny remainder from adding doubles does not
    // book a cost row.
    sum = R(sum, LedgerTotalDecimals());
    if (flag.costName && sum != 0) {
        // Losses of 30 and 20 add up to −50 and are booked as "费用" with flag 1; an overflow of 50
        // becomes "收入" with flag 2. A split with a surplus of 5 is still "费用". fy_je keeps the
        // sign of the sum.
        const bool expense = flag.alwaysExpense || sum < 0;
        const QString type = expense ? QStringLiteral("费用") : QStringLiteral("收入");
        db.insert(QStringLiteral("jxc_yyfy"),
                  {{"gl_djh", billNo},
                   {"fy_rq", date},
                   {"fy_lx", type},
                   {"fy_sc", type},
                   {"fy_flag", expense ? QStringLiteral("1") : QStringLiteral("2")},
                   {"fy_je", sum},
                   {"fy_note", QString::fromUtf8(flag.costName) + billNo + QStringLiteral("成本差额")},
                   {"u_sn", head->text(QStringLiteral("u_sn"))},
                   {"a_name", CurAdminName},
                   {"de_sn", QStringLiteral("100001")},
                   {"fy_kmmc", QStringLiteral("现金")},
                   {"fy_chk", QStringLiteral("1")}});
    }
    tx.commit();
}

// Turns each line into two movements, one into ck_in and one out of ck_out, and posts all entries
// before all exits.
void PostTransfer(Database &db, const QString &billNo)
{
    const DocumentKind &k = TransferKind();
    const auto head = db.one(
        QStringLiteral("select ck_out, ck_in from jxc_kcdbd where gl_djh = ? order by id desc limit 1"), {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到库存调拨单") + billNo + QStringLiteral("！"));
    RefuseUnfitNumbers(db, k.documentName, billNo, k.lineTable, k.lineNumber, {{"db_sl", "数量"}, {"db_dj", "单价"}});
    const Rows lines = db.query(
        QStringLiteral("select id, g_sn, db_sl, db_dj, a_name from jxc_dbsp where gl_djh = ? order by id"), {billNo});
    QVector<StockMovement> in, out;
    for (const Row &l : lines) {
        StockMovement m;
        m.lineId = l.integer(QStringLiteral("id"));
        m.goodsSn = l.text(QStringLiteral("g_sn"));
        m.qty = R(l.num(QStringLiteral("db_sl")), LedgerQtyDecimals());
        m.price = l.num(QStringLiteral("db_dj"));
        // Computed from the rounded quantity and rounded once; the exit below negates this same
        // value. A line of 5 at 2.5 gives +12.5 and −12.5, so the two sides match to the last
        // digit.
        m.amount = R(m.price * m.qty, LedgerAmountDecimals());
        m.operatorName = l.text(QStringLiteral("a_name"));
        m.warehouseSn = head->text(QStringLiteral("ck_in"));
        m.text = QStringLiteral("调拨入库");
        in << m;
        // `in` already holds its own copy, so the same object is reused for the exit. Only
        // warehouse, signs and text change; line id, goods, price and operator stay shared.
        m.warehouseSn = head->text(QStringLiteral("ck_out"));
        m.qty = -m.qty;
        m.amount = -m.amount;
        m.text = QStringLiteral("调拨出库");
        out << m;
    }
    PostStockDocument(db, k, billNo, in + out);
}

// Posts the difference between count and book stock, not the count itself, in the single warehouse
// named by the header.
void PostStocktake(Database &db, const QString &billNo)
{
    const DocumentKind &k = StocktakeKind();
    const auto head =
        db.one(QStringLiteral("select ck_sn from jxc_kcpd where gl_djh = ? order by id desc limit 1"), {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到库存盘点单") + billNo + QStringLiteral("！"));
    RefuseUnfitNumbers(db, k.documentName, billNo, k.lineTable, k.lineNumber,
                       {{"pd_sl", "盘点数量"}, {"kc_sl", "库存数量"}, {"pd_dj", "单价"}, {"pd_zje", "金额"}});
    // Written before PostStockDocument opens its transaction, so it is undone together with a
    // failed posting only when the caller holds a transaction, as AuditStockDocument does around
    // kind.post.
    db.exec(QStringLiteral("update jxc_kcpdsp set id2 = id where gl_djh = ?"), {billNo});
    const int qd = LedgerQtyDecimals();
    QVector<StockMovement> moves;
    for (const Row &l : db.query(QStringLiteral("select id, g_sn, coalesce(pd_sl, 0) pd_sl, coalesce(kc_sl, 0) kc_sl, "
                                                "coalesce(pd_dj, 0) pd_dj, coalesce(pd_zje, 0) pd_zje, a_name "
                                                "from jxc_kcpdsp where gl_djh = ? order by id"),
                                 {billNo})) {
        // A count of 7 against a kc_sl of 10 gives −3. The difference is rounded again, so that
        // subtraction noise does not pass for a change in stock.
        const double counted = R(l.num(QStringLiteral("pd_sl")), qd);
        const double qty = R(counted - l.num(QStringLiteral("kc_sl")), qd);
        // A line whose count agrees moves nothing and gets no ledger row. If all lines agree,
        // `moves` is empty: the posting then writes its log entry with a count of 0 and books no
        // cost difference.
        if (qty == 0)
            continue;
        StockMovement m;
        m.lineId = l.integer(QStringLiteral("id"));
        m.goodsSn = l.text(QStringLiteral("g_sn"));
        m.warehouseSn = head->text(QStringLiteral("ck_sn"));
        m.qty = qty;
        m.counted = counted;
        m.price = l.num(QStringLiteral("pd_dj"));
        // Taken as stored on the line, not computed from qty and price. Its sign matters, since
        // the sum of these amounts decides between income and expense.
        m.amount = l.num(QStringLiteral("pd_zje"));
        m.text = QStringLiteral("库存盘点");
        m.operatorName = l.text(QStringLiteral("a_name"));
        moves << m;
    }
    PostStockDocument(db, k, billNo, moves);
}

namespace {

// A loss (sign −1) or an overflow (+1): one movement per line in line order.
void postLossOrOverflow(Database &db, const DocumentKind &k, const QString &billNo, int sign)
{
    // The lines carry no warehouse of their own here; all of them move in the header's ck_sn.
    const auto head = db.one(QStringLiteral("select ck_sn from ") + k.headerTable
                                 + QStringLiteral(" where gl_djh = ? order by id desc limit 1"),
                             {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到") + k.documentName + billNo + QStringLiteral("！"));
    if (sign < 0)
        RefuseUnfitNumbers(db, k.documentName, billNo, k.lineTable, k.lineNumber,
                           {{"bs_sl", "数量"}, {"bs_dj", "单价"}, {"bs_zje", "金额"}});
    else
        RefuseUnfitNumbers(db, k.documentName, billNo, k.lineTable, k.lineNumber,
                           {{"by_sl", "数量"}, {"by_dj", "单价"}, {"by_zje", "金额"}});
    QVector<StockMovement> moves;
    // The aliases sl, dj, zje and note hide the column prefix of the kind, so one loop reads both
    // documents.
    for (const Row &l :
         db.query(QStringLiteral("select id, g_sn, coalesce(") + k.line("sl") + QStringLiteral(", 0) sl, coalesce(")
                      + k.line("dj") + QStringLiteral(", 0) dj, coalesce(") + k.line("zje")
                      + QStringLiteral(", 0) zje, ") + k.line("note") + QStringLiteral(" note, a_name from ")
                      + k.lineTable + QStringLiteral(" where gl_djh = ? order by id"),
                  {billNo})) {
        StockMovement m;
        m.lineId = l.integer(QStringLiteral("id"));
        m.goodsSn = l.text(QStringLiteral("g_sn"));
        m.warehouseSn = head->text(QStringLiteral("ck_sn"));
        // The document holds plain figures and the sign gives the direction. A loss of 3 worth 30
        // becomes qty −3 and amount −30, which makes the sum negative and books an expense; an
        // overflow keeps both positive.
        m.qty = sign * R(l.num(QStringLiteral("sl")), LedgerQtyDecimals());
        m.price = l.num(QStringLiteral("dj"));
        m.amount = sign * l.num(QStringLiteral("zje"));
        m.text = k.caption;
        m.lineNote = l.text(QStringLiteral("note"));
        m.operatorName = l.text(QStringLiteral("a_name"));
        moves << m;
    }
    PostStockDocument(db, k, billNo, moves);
}

} // namespace

void PostLoss(Database &db, const QString &billNo) { postLossOrOverflow(db, LossKind(), billNo, -1); }

namespace {

// A split (sign −1: the header goods leaves, the lines enter) or a bundle (+1: the header
// goods enters, the lines leave). The header goods moves first, then the lines in line order.
void postSplitOrBundle(Database &db, const DocumentKind &k, const QString &billNo, int sign)
{
    // From here on `sign` is the direction of the header goods, and the lines take its opposite.
    const bool split = sign < 0;
    const auto head = db.one(QStringLiteral("select g_sn, ck_sn, coalesce(") + k.head("sl")
                                 + QStringLiteral(", 0) sl, coalesce(") + k.head("cbj")
                                 + QStringLiteral(", 0) cbj, a_name from ") + k.headerTable
                                 + QStringLiteral(" where gl_djh = ? order by id desc limit 1"),
                             {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到") + k.documentName + billNo + QStringLiteral("！"));
    RefuseUnfitNumbers(db, k.documentName, billNo, k.lineTable, k.lineNumber,
                       {{split ? "cf_sl" : "kb_sl", "数量"}, {split ? "cf_dj" : "kb_dj", "单价"},
                        {split ? "cf_zje" : "kb_zje", "金额"}});
    QVector<StockMovement> moves;
    // Comes from the header and not from a line, so no lineId is set on it.
    StockMovement h;
    h.goodsSn = head->text(QStringLiteral("g_sn"));
    h.warehouseSn = head->text(QStringLiteral("ck_sn"));
    const double qty = R(head->num(QStringLiteral("sl")), LedgerQtyDecimals());
    h.qty = sign * qty;
    h.price = head->num(QStringLiteral("cbj"));
    // Header and lines carry opposite signs, so the sum is the cost difference. Splitting 1 piece
    // at 100 into lines of 60 and 45 gives −100 + 60 + 45 = 5; bundling the same lines gives 100 −
    // 60 − 45 = −5.
    h.amount = sign * head->num(QStringLiteral("sl")) * h.price;
    h.text = split ? QStringLiteral("被拆分出库") : QStringLiteral("捆绑入库");
    h.operatorName = head->text(QStringLiteral("a_name"));
    moves << h;
    for (const Row &l :
         db.query(QStringLiteral("select id, g_sn, ck_sn, coalesce(") + k.line("sl") + QStringLiteral(", 0) sl, coalesce(")
                      + k.line("dj") + QStringLiteral(", 0) dj, coalesce(") + k.line("zje")
                      + QStringLiteral(", 0) zje, a_name from ") + k.lineTable
                      + QStringLiteral(" where gl_djh = ? order by id"),
                  {billNo})) {
        StockMovement m;
        m.lineId = l.integer(QStringLiteral("id"));
        m.goodsSn = l.text(QStringLiteral("g_sn"));
        // Each line names its own warehouse, which may differ from the header's.
        m.warehouseSn = l.text(QStringLiteral("ck_sn"));
        m.qty = -sign * R(l.num(QStringLiteral("sl")), LedgerQtyDecimals());
        m.price = l.num(QStringLiteral("dj"));
        m.amount = -sign * l.num(QStringLiteral("zje"));
        m.text = split ? QStringLiteral("拆分入库") : QStringLiteral("被捆绑出库");
        m.operatorName = l.text(QStringLiteral("a_name"));
        moves << m;
    }
    PostStockDocument(db, k, billNo, moves);
}

} // namespace

void PostSplit(Database &db, const QString &billNo) { postSplitOrBundle(db, SplitKind(), billNo, -1); }

void PostBundle(Database &db, const QString &billNo) { postSplitOrBundle(db, BundleKind(), billNo, +1); }

void PostOverflow(Database &db, const QString &billNo) { postLossOrOverflow(db, OverflowKind(), billNo, 1); }

// Marks the document as audited and posts it in one transaction, so neither can stand without the
// other. Refusals and database errors come back as text in the result; exceptions of other types
// pass through to the caller.
StockAuditResult AuditStockDocument(Database &db, const DocumentKind &kind, const QString &billNo)
{
    try {
        Transaction tx(db);
        const auto head =
            db.one(QStringLiteral("select id, ") + kind.status() + QStringLiteral(" st from ") + kind.headerTable
                       + QStringLiteral(" where ") + kind.number + QStringLiteral(" = ? order by id desc limit 1"),
                   {billNo});
        // A missing or already audited document returns false with an empty text, which tells it
        // apart from a refusal. This test also keeps a second call from posting the same stock
        // again.
        if (!head || head->integer(QStringLiteral("st")) == 1)
            return {false, QString()};
        // Marks by id the one row that was read. It must precede the delete below, which removes
        // rows of this number with status 0 and would otherwise take this row too if its status
        // were still 0.
        db.exec(QStringLiteral("update ") + kind.headerTable + QStringLiteral(" set ") + kind.status()
                    + QStringLiteral(" = 1, ") + kind.head("checker") + QStringLiteral(" = ?, ") + kind.head("chkrq")
                    + QStringLiteral(" = ? where id = ?"),
                {CurAdminName, today(), head->integer(QStringLiteral("id"))});
        db.exec(QStringLiteral("delete from ") + kind.headerTable + QStringLiteral(" where ") + kind.number
                    + QStringLiteral(" = ? and ") + kind.status() + QStringLiteral(" = 0"),
                {billNo});
        // Runs the posting that belongs to the kind. If it throws, the commit is skipped, and the
        // status change and the delete go back with it.
        kind.post(db, billNo);
        tx.commit();
        return {};
    } catch (const PostingRefused &e) {
        return {false, e.text()};
    } catch (const DatabaseError &e) {
        return {false, DatabaseErrorText(e)};
    }
}

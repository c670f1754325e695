// Stock ledger re-run, cost lookups, stock sufficiency and the monthly snapshot.
#include "common/Ledger.h"

#include "common/CountedUseRows.h"
#include "common/FollowingReruns.h"
#include "common/PostingRefused.h"
#include "common/SystemParams.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "database/RunRewrite.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

int LedgerQtyDecimals() { return QtyDecimals; }
int LedgerAmountDecimals() { return AmountDecimals; }

int LedgerTotalDecimals()
{
    bool ok = false;
    const int n = TotalDecimals.toInt(&ok);
    return ok ? n : AmountDecimals;
}

// ---------------------------------------------------------------- flags

namespace {

const QSet<QString> &stockSigned()
{
    static const QSet<QString> set{"qc", "cj", "ct", "pd", "db", "bs", "by", "cf", "kb", "sc",
                                   "st", "jg", "pl", "ws", "wp", "wt", "hh", "bh", "bf"};
    return set;
}

const QSet<QString> &issueSigned()
{
    static const QSet<QString> set{"xs", "xt", "dh", "ly", "lt", "jh"};
    return set;
}

QString norm(const QString &flag) { return flag.trimmed().toLower(); }

} // namespace

bool IsStockSignedFlag(const QString &flag) { return stockSigned().contains(norm(flag)); }
bool IsIssueSignedFlag(const QString &flag) { return issueSigned().contains(norm(flag)); }

bool FlagRecomputesAverage(const QString &flag, double qty)
{
    static const QSet<QString> always{"qc", "cj", "ct", "pd", "db", "kb", "sc", "st", "jg", "ws"};
    static const QSet<QString> whenIn{"cf", "bh"};
    const QString f = norm(flag);
    return always.contains(f) || (whenIn.contains(f) && qty > 0);
}

bool FlagTakesPriceAtZero(const QString &flag, double qty)
{
    // Opening rows (qc) keep the average they had when stock ends at 0.
    static const QSet<QString> always{"cj", "ct", "pd", "kb", "sc", "st", "jg", "ws"};
    static const QSet<QString> whenIn{"db", "cf", "bh"};
    const QString f = norm(flag);
    return always.contains(f) || (whenIn.contains(f) && qty > 0);
}

bool FlagRefreshesWarehouseCost(const QString &flag)
{
    static const QSet<QString> set{"cj", "ct", "jg", "sc", "st", "qc", "db", "bh", "cf", "kb", "ws", "pd"};
    return set.contains(norm(flag));
}

QString LedgerFlagLabel(const QString &flag, double qty)
{
    const QString f = norm(flag);
    const bool in = qty > 0;
    if (f == "db")
        return in ? QStringLiteral("库存调拨入库") : QStringLiteral("库存调拨出库");
    if (f == "cf")
        return in ? QStringLiteral("拆分入库") : QStringLiteral("被拆分出库");
    if (f == "kb")
        return in ? QStringLiteral("捆绑入库") : QStringLiteral("被捆绑出库");
    static const QHash<QString, QString> labels{
        {"qc", QStringLiteral("期初数")},       {"cj", QStringLiteral("采购入库单")},
        {"ct", QStringLiteral("采购退货单")},   {"xs", QStringLiteral("商品销售单")},
        {"xt", QStringLiteral("顾客退货单")},   {"pd", QStringLiteral("库存盘点单")},
        {"bs", QStringLiteral("商品报损")},     {"by", QStringLiteral("商品报溢")},
        {"dh", QStringLiteral("积分换赠品")},   {"sc", QStringLiteral("生产入库单")},
        {"st", QStringLiteral("次品返工单")},   {"ly", QStringLiteral("部门领用单")},
        {"lt", QStringLiteral("部门退回单")},   {"jg", QStringLiteral("加工入库")},
        {"pl", QStringLiteral("配料出库")},     {"ws", QStringLiteral("外发加工收货")},
        {"wp", QStringLiteral("外发配料消耗")}, {"wt", QStringLiteral("外发配料调整")},
        {"jh", QStringLiteral("客户借货")},     {"hh", QStringLiteral("客户还货")}};
    return labels.value(f);
}

// ---------------------------------------------------------------- re-run

namespace {

// What each flag does, worked out once per flag rather than once per row.
struct FlagTraits {
    bool stockSigned, issueSigned, recomputes, recomputesWhenIn, takesPrice, takesPriceWhenIn;
};

FlagTraits traitsOfFlag(const QString &flag)
{
    return {IsStockSignedFlag(flag),        IsIssueSignedFlag(flag),        FlagRecomputesAverage(flag, -1),
            FlagRecomputesAverage(flag, 1), FlagTakesPriceAtZero(flag, -1), FlagTakesPriceAtZero(flag, 1)};
}

// The running state of a goods in a warehouse: quantity, value, average.
struct Running {
    double Q = 0, V = 0, A = 0;
};

// Moves the state over one row of quantity s, amount e and price p; `use` is whether the row
// is a counted-card use. Refuses values that do not fit a column.
// qd, ad and td are the quantity, amount and total decimals.
void advance(Running &r, const FlagTraits &f, bool use, double s, double e, double p, int qd, int ad, int td,
             const QString &goods, const QString &warehouse)
{
    double &Q = r.Q, &V = r.V, &A = r.A;
    double Qb = Q, Vb = V;
    if (f.stockSigned) {
        double s1 = s, e1 = e;
        // A movement against the sign of the stock blends by absolute values.
        if ((s > 0 && Q < 0) || (s < 0 && Q > 0)) {
            Qb = std::abs(Q);
            Vb = std::abs(V);
            s1 = std::abs(s);
            e1 = std::abs(e);
        }
        Q += s;
        Qb += s1;
        Vb += e1;
    } else if (f.issueSigned && !use) {
        Q -= s;
    }
    if ((f.recomputes || (f.recomputesWhenIn && s > 0)) && Q != 0 && Qb != 0) {
        Q = R(Q, qd);
        if (Q != 0)
            A = std::abs(Vb / Qb);
    }
    if ((f.takesPrice || (f.takesPriceWhenIn && s > 0)) && Q == 0 && Qb != 0)
        A = std::abs(p);
    A = R(A, ad);
    Q = R(Q, qd);
    V = Q == 0 ? 0.0 : R(A * Q, td);
    // Values that fit alone may not multiply into a column: refuse rather than store inf.
    if (!FitsNumericColumn(Q) || !FitsNumericColumn(V) || !FitsNumericColumn(A))
        for (const double v : {Q, V, A})
            RequireFits(v, QStringLiteral("商品“") + goods + QStringLiteral("”在仓库“") + warehouse
                               + QStringLiteral("”的库存数量或金额"));
}

// Rows written with their final running values, whose re-run is still to come: it then only
// sets the warehouse's cost. Held while a FollowingReruns scope lives; any other write of the
// goods and warehouse's rows through this file forgets them.
struct WrittenRow {
    qint64 id;
    QString goods, warehouse;
    double average;
    bool setsCost; // the re-run sets kc_cbj
    bool costSet;  // and the stock row's update already did
};

// What ReadLastRunning read of a goods in a warehouse: its last ledger row there, if any, and
// the goods' average.
struct LastRunning {
    QString goods, warehouse; // as they were asked for
    bool found;
    QString date;
    double kc, pjjj, kczje;
    bool used; // the row is a counted-card use
    double goodsAverage;
};

// A goods that ReadLastRunning found with a stock row in the warehouse: a posting deletes no
// stock row, so the row's update finds it and need not be told how many rows it changed.
struct Stocked {
    QString goods, warehouse;
};

struct WrittenRows {
    Database *db = nullptr; // the connection of the open scopes
    int depth = 0;
    QVector<WrittenRow> rows;
    QVector<LastRunning> last;
    QVector<Stocked> stocked;
};

thread_local WrittenRows written;

// The rows of the open scope on this connection; nullptr without one or outside a transaction.
QVector<WrittenRow> *writtenRows(Database &db)
{
    return written.db == &db && db.inTransaction() ? &written.rows : nullptr;
}

void forgetWritten(Database &db, const QString &goods, const QString &warehouse)
{
    const auto same = [&](const QString &g, const QString &w) {
        return g.compare(goods, Qt::CaseInsensitive) == 0 && w.compare(warehouse, Qt::CaseInsensitive) == 0;
    };
    if (QVector<WrittenRow> *rows = writtenRows(db)) {
        rows->removeIf([&](const WrittenRow &w) { return same(w.goods, w.warehouse); });
        written.last.removeIf([&](const LastRunning &l) { return same(l.goods, l.warehouse); });
    }
}

// What ReadLastRunning read of exactly this goods and warehouse, taken out; none when it was
// not read or a write of the goods' rows has been made since.
std::optional<LastRunning> takeLast(Database &db, const QString &goods, const QString &warehouse)
{
    if (!writtenRows(db))
        return std::nullopt;
    for (qsizetype i = 0; i < written.last.size(); ++i)
        if (written.last[i].goods == goods && written.last[i].warehouse == warehouse)
            return written.last.takeAt(i);
    return std::nullopt;
}

} // namespace

FollowingReruns::FollowingReruns(Database &db)
{
    if (written.db && written.db != &db)
        return;
    written.db = &db;
    ++written.depth;
    m_holds = true;
}

FollowingReruns::~FollowingReruns()
{
    if (!m_holds || --written.depth > 0)
        return;
    written.db = nullptr;
    written.rows.clear();
    written.last.clear();
    written.stocked.clear();
}

void ReadLastRunning(Database &db, const QString &linesTable, const QString &billColumn, const QString &billNo,
                     const QString &warehouseSn)
{
    if (!writtenRows(db))
        return;
    // One seek per goods in the run part's order, and the goods' average for one that has no
    // row there: what AddLedgerEntry would read goods by goods; and whether its stock row is
    // there, which AddToStockRow would learn from its update's count.
    const QString sql =
        QStringLiteral("select x.g_sn, x.goods_average, r.id, r.gl_kdrq, r.gl_kc, r.gl_pjjj, r.gl_kczje, case when ")
        + CountedUseRowSql(QStringLiteral("r."))
        + QStringLiteral(" then 1 else 0 end as used, x.stocked from (select d.g_sn, (select g.g_pjjj from "
                         "jxc_goods g where g.g_sn = d.g_sn limit 1) as goods_average, (select p.id from "
                         "jxc_goodslist_run p where p.g_sn = d.g_sn and p.ck_sn = ? order by p.gl_kdrq desc, p.id desc "
                         "limit 1) as last_id, case when exists (select 1 from jxc_kcsp k where k.g_sn = d.g_sn and "
                         "k.ck_sn = ?) then 1 else 0 end as stocked from (select distinct g_sn from ")
        + linesTable + QStringLiteral(" where ") + billColumn
        + QStringLiteral(" = ? and g_sn is not null) d) x left join jxc_goodslist_run r on r.id = x.last_id");
    written.last.clear();
    written.stocked.clear();
    for (const Row &r : db.query(sql, {warehouseSn, warehouseSn, billNo})) {
        const bool found = !r.isNull("id");
        written.last.append({r.text(0), warehouseSn, found, r.text("gl_kdrq"), r.num("gl_kc"), r.num("gl_pjjj"),
                             r.num("gl_kczje"), found && r.integer("used") == 1, r.num("goods_average")});
        if (r.integer("stocked") == 1)
            written.stocked.append({r.text(0), warehouseSn});
    }
}

const LastRunningRead &LastRunningSql()
{
    // Per line what ReadLastRunning reads per goods, by the same seeks.
    static const LastRunningRead sql{
        QStringLiteral(", (select g2.g_pjjj from jxc_goods g2 where g2.g_sn = l.g_sn limit 1) as lr_goods_average, "
                       "lr.id as lr_id, lr.gl_kdrq as lr_date, lr.gl_kc as lr_kc, lr.gl_pjjj as lr_pjjj, "
                       "lr.gl_kczje as lr_kczje, case when ")
            + CountedUseRowSql(QStringLiteral("lr."))
            + QStringLiteral(" then 1 else 0 end as lr_used, case when exists (select 1 from jxc_kcsp k where k.g_sn = "
                             "l.g_sn and k.ck_sn = ?) then 1 else 0 end as lr_stocked"),
        QStringLiteral(" left join jxc_goodslist_run lr on lr.id = (select p.id from jxc_goodslist_run p where p.g_sn "
                       "= l.g_sn and p.ck_sn = ? order by p.gl_kdrq desc, p.id desc limit 1)")};
    return sql;
}

void KeepLastRunning(Database &db, const QVector<Row> &lines, const QString &warehouseSn)
{
    if (!writtenRows(db))
        return;
    written.last.clear();
    written.stocked.clear();
    // Each goods once, as the read of its distinct codes gives it.
    QSet<QString> seen;
    for (const Row &r : lines) {
        if (r.isNull(QStringLiteral("g_sn")))
            continue;
        const QString goods = r.text(QStringLiteral("g_sn"));
        if (seen.contains(goods.toCaseFolded()))
            continue;
        seen.insert(goods.toCaseFolded());
        const bool found = !r.isNull(QStringLiteral("lr_id"));
        written.last.append({goods, warehouseSn, found, r.text(QStringLiteral("lr_date")), r.num(QStringLiteral("lr_kc")),
                             r.num(QStringLiteral("lr_pjjj")), r.num(QStringLiteral("lr_kczje")),
                             found && r.integer(QStringLiteral("lr_used")) == 1,
                             r.num(QStringLiteral("lr_goods_average"))});
        if (r.integer(QStringLiteral("lr_stocked")) == 1)
            written.stocked.append({goods, warehouseSn});
    }
}

// A counted-card use carries the state before it through unchanged, and is never taken as
// the starting state: a use written before that rule holds running columns of 0.
void RecostGoodsLedger(Database &db, qint64 entryId, const QString &mode)
{
    if (QVector<WrittenRow> *rows = writtenRows(db)) {
        const auto it = std::find_if(rows->begin(), rows->end(), [&](const WrittenRow &w) { return w.id == entryId; });
        if (it != rows->end()) {
            const WrittenRow w = *it;
            rows->erase(it);
            if (mode != QLatin1String("1")) {
                if (w.setsCost && !w.costSet)
                    db.queue(QStringLiteral("update jxc_kcsp set kc_cbj = ? where g_sn = ? and ck_sn = ?"),
                             {w.average, w.goods, w.warehouse});
                return;
            }
        }
    }
    const auto entry = db.one(
        QStringLiteral("select gl_djh, g_sn, gl_kdrq, ck_sn, gl_flag from jxc_goodslist_run where id = ?"), {entryId});
    if (!entry)
        return;
    const QString billNo = entry->text("gl_djh");
    const QString goods = entry->text("g_sn");
    const QString date = entry->text("gl_kdrq");
    const QString warehouse = entry->text("ck_sn");
    const QString entryFlag = entry->text("gl_flag");
    const bool withoutOwnDocument = mode == QLatin1String("1");
    const int qd = LedgerQtyDecimals(), ad = LedgerAmountDecimals(), td = LedgerTotalDecimals();
    // This re-run may rewrite rows another one wrote with their final values.
    forgetWritten(db, goods, warehouse);

    // Inside a posting the re-run is part of the posting's transaction, which a failure here
    // rolls back whole: a savepoint of its own would cost two statements a line.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);

    Running run;
    double &Q = run.Q, &V = run.V, &A = run.A;
    // The running columns are read and written in the ledger's run part, clustered on
    // (goods, warehouse, date, id): the rows of this goods and warehouse lie together.
    static const QString start = QStringLiteral("select gl_kc, gl_pjjj, gl_kczje from jxc_goodslist_run "
                                                "where g_sn = ? and ck_sn = ? and gl_kdrq < ? and not ")
                                 + CountedUseRowSql(QStringLiteral("jxc_goodslist_run."))
                                 + QStringLiteral(" order by gl_kdrq desc, id desc limit 1");
    const auto before = db.one(start, {goods, warehouse, date});
    if (before) {
        Q = before->num("gl_kc");
        A = before->num("gl_pjjj");
        V = before->num("gl_kczje");
    } else {
        A = db.number(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ? limit 1"), {goods});
    }

    static const QStringList read{"id",      "gl_flag", "gl_djh",  "gl_sl", "gl_je",   "gl_dj",
                                  "gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"};
    static const QStringList rewritten{"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"};
    QHash<QString, FlagTraits> traits;
    const auto traitsOf = [&traits](const QString &flag) -> const FlagTraits & {
        auto it = traits.constFind(flag);
        if (it == traits.constEnd())
            it = traits.insert(flag, traitsOfFlag(flag));
        return it.value();
    };
    // Whether a zero-priced sale row is a counted-card use, by document.
    QHash<QString, bool> uses;
    const auto isUse = [&](const RowView &row, const FlagTraits &f) {
        if (!f.issueSigned || norm(row.text(1)) != QLatin1String("xs") || row.num(5) != 0 || row.num(4) != 0)
            return false;
        const QString bill = row.text(2);
        auto it = uses.constFind(bill);
        if (it == uses.constEnd())
            it = uses.insert(bill, IsCountedUseBill(db, bill));
        return it.value();
    };
    // Streamed: the later rows are walked in order and rewritten where they change, never held
    // together.
    RewriteRun(db, QStringLiteral("jxc_goodslist"), read, rewritten,
               QStringLiteral("g_sn = ? and ck_sn = ? and gl_kdrq >= ?"), {goods, warehouse, date},
               [&](const RowView &row, double *values) {
                   if (withoutOwnDocument && row.text(2).compare(billNo, Qt::CaseInsensitive) == 0)
                       return false;
                   const FlagTraits &f = traitsOf(row.text(1));
                   const double s = row.num(3);
                   const double e = row.num(4);
                   const double p = row.num(5);
                   const double sqsl = Q, sqje = V;
                   advance(run, f, !f.stockSigned && isUse(row, f), s, e, p, qd, ad, td, goods, warehouse);

                   const auto same = [&row](int i, double v) { return !row.isNull(i) && row.num(i) == v; };
                   if (same(6, sqsl) && same(7, sqje) && same(8, A) && same(9, Q) && same(10, V))
                       return false;
                   values[0] = sqsl;
                   values[1] = sqje;
                   values[2] = A;
                   values[3] = Q;
                   values[4] = V;
                   return true;
               });

    if (!IsTrue(UseFixedCost) && FlagRefreshesWarehouseCost(entryFlag))
        db.queue(QStringLiteral("update jxc_kcsp set kc_cbj = ? where g_sn = ? and ck_sn = ?"), {A, goods, warehouse});
    if (tx)
        tx->commit();
}

double GoodsWideAverage(Database &db, const QString &goodsSn)
{
    // 1.0 * keeps the division in floating point: whole quantities and costs are stored as
    // integers, and an integer division would cut 1.5 to 1.
    const QVariant v =
        db.scalar(QStringLiteral("select case when coalesce(sum(kc_zsl), 0) <> 0 "
                                 "then abs(R(1.0 * sum(coalesce(kc_cbj, 0) * coalesce(kc_zsl, 0)) / sum(kc_zsl), ?)) "
                                 "else -1 end from jxc_kcsp where g_sn = ?"),
                  {LedgerAmountDecimals(), goodsSn});
    return v.isNull() ? -1 : v.toDouble();
}

void ApplyGoodsWideAverage(Database &db, const QString &goodsSn, double rowPrice)
{
    // -1 marks "no book stock"; any other negative value is replaced the same way.
    double avg = GoodsWideAverage(db, goodsSn);
    if (avg < 0)
        avg = rowPrice;
    if (writtenRows(db))
        written.last.clear();
    db.exec(QStringLiteral("update jxc_goods set g_pjjj = ? where g_sn = ?"), {avg, goodsSn});
}

void LedgerEntry::setGoodsNames(const Row &goods)
{
    goodsName = goods.text(QStringLiteral("g_name"));
    pinyin = goods.text(QStringLiteral("g_jm"));
    unit = goods.text(QStringLiteral("dw_name"));
    size = goods.text(QStringLiteral("gg_name"));
    colour = goods.text(QStringLiteral("color_name"));
}

void DeleteLedgerRows(Database &db, const QString &runWhere, const Params &runParams, const QString &dataWhere,
                      const Params &dataParams)
{
    // The data rows first, found through the run rows; then the run rows left without one.
    // Every ledger row has both parts, so the second statement takes exactly the run rows
    // of the data rows the first one took.
    if (QVector<WrittenRow> *rows = writtenRows(db)) {
        rows->clear();
        written.last.clear();
    }
    const QString run = runWhere.isEmpty() ? QStringLiteral("1 = 1") : runWhere;
    db.exec(QStringLiteral("delete from jxc_goodslist_data where id in (select id from jxc_goodslist_run where ") + run
                + QLatin1Char(')')
                + (dataWhere.isEmpty() ? QString() : QStringLiteral(" and (") + dataWhere + QLatin1Char(')')),
            runParams + dataParams);
    db.exec(
        QStringLiteral("delete from jxc_goodslist_run where (") + run
            + QStringLiteral(") and not exists (select 1 from jxc_goodslist_data d where d.id = jxc_goodslist_run.id)"),
        runParams);
}

qint64 AddLedgerEntry(Database &db, const LedgerEntry &e, LedgerIdUse use)
{
    const double qty = R(e.qty, LedgerQtyDecimals());
    const QString what =
        QStringLiteral("单据") + e.billNo + QStringLiteral("中商品“") + e.goodsSn + QStringLiteral("”的");
    const std::pair<double, const char *> numbers[] = {{e.price, "单价"},          {e.cost, "成本价"},
                                                       {e.totalCost, "成本金额"},  {qty, "数量"},
                                                       {e.discount, "折扣率"},     {e.grossAmount, "价税合计"},
                                                       {e.amount, "金额"},         {e.taxRate, "税率"},
                                                       {e.taxPrice, "含税单价"},   {e.tax, "税额"},
                                                       {e.retailPrice, "零售价"},  {e.profit, "利润"},
                                                       {e.writtenOff, "取消数量"}, {e.sourceQty, "原单数量"},
                                                       {e.average, "成本均价"},    {e.stockValue, "库存金额"}};
    for (const auto &[v, caption] : numbers)
        RequireFits(v, what + QString::fromUtf8(caption));

    // The running values as the re-run would give them, when the row is the last of its goods
    // and warehouse: the last row before it is dated earlier or on its day (the re-run walks a
    // day's rows in id order, and the new row's id is above every other), so that its values are
    // the state the row starts from, or there is none (it starts from the goods' average). A
    // counted-card use is left to the re-run, and so are numbers a column would store rounded
    // (the re-run reads them back).
    std::optional<LastRunning> read = takeLast(db, e.goodsSn, e.warehouseSn);
    forgetWritten(db, e.goodsSn, e.warehouseSn);
    QVector<WrittenRow> *rows = writtenRows(db);
    Running run{0, e.stockValue, e.average};
    double sqsl = 0, sqje = 0;
    bool atEnd = false;
    const FlagTraits f = traitsOfFlag(e.flag);
    const bool mayBeUse = norm(e.flag) == QLatin1String("xs") && e.price == 0 && e.amount == 0;
    const auto stored = [](double v) { return R(v, ColumnScale) == v; };
    if (rows && e.goodsSn != DiscountGoodsSn && !mayBeUse && stored(qty) && stored(e.amount) && stored(e.price)) {
        static const QString last = QStringLiteral("select case when gl_kdrq <= ? then 1 else 0 end as earlier, "
                                                   "gl_kc, gl_pjjj, gl_kczje, case when ")
                                    + CountedUseRowSql(QStringLiteral("jxc_goodslist_run."))
                                    + QStringLiteral(" then 1 else 0 end as used from jxc_goodslist_run where g_sn = ? "
                                                     "and ck_sn = ? order by gl_kdrq desc, id desc limit 1");
        Running start;
        if (read) {
            // Read with the document's other goods; dates are digits, compared as the run part orders them.
            if (!read->found) {
                start.A = read->goodsAverage;
                atEnd = true;
            } else if (read->date <= e.date && !read->used) {
                start.Q = read->kc;
                start.V = read->kczje;
                start.A = read->pjjj;
                atEnd = true;
            }
        } else if (const auto before = db.one(last, {e.date, e.goodsSn, e.warehouseSn}); !before) {
            start.A = db.number(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ? limit 1"), {e.goodsSn});
            atEnd = true;
        } else if (before->integer("earlier") == 1 && before->integer("used") == 0) {
            start.Q = before->num("gl_kc");
            start.V = before->num("gl_kczje");
            start.A = before->num("gl_pjjj");
            atEnd = true;
        }
        if (atEnd) {
            sqsl = start.Q;
            sqje = start.V;
            advance(start, f, false, qty, e.amount, e.price, LedgerQtyDecimals(), LedgerAmountDecimals(),
                    LedgerTotalDecimals(), e.goodsSn, e.warehouseSn);
            run = start;
        }
    }
    const QVector<QPair<QString, QVariant>> values{{"gl_flag", e.flag},
                                                   {"gl_djh", e.billNo},
                                                   {"gl_kdrq", e.date},
                                                   {"g_sn", e.goodsSn},
                                                   {"g_name", e.goodsName},
                                                   {"g_jm", e.pinyin},
                                                   {"dw_name", e.unit},
                                                   {"gl_dj", e.price},
                                                   {"gl_cbj", e.cost},
                                                   {"gl_zcb", e.totalCost},
                                                   {"gl_sl", qty},
                                                   {"gl_dzl", e.discount},
                                                   {"gl_zje", e.grossAmount},
                                                   {"gl_je", e.amount},
                                                   {"gl_tax", e.taxRate},
                                                   {"gl_taxdj", e.taxPrice},
                                                   {"gl_taxje", e.tax},
                                                   {"gl_lsj", e.retailPrice},
                                                   {"gl_lr", e.profit},
                                                   {"gl_qxsl", e.writtenOff},
                                                   {"gl_checker", e.checker},
                                                   {"gl_chkrq", e.checkDate},
                                                   {"gl_sqsl", sqsl},
                                                   {"gl_sqje", sqje},
                                                   {"gl_pjjj", run.A},
                                                   {"gl_kc", run.Q},
                                                   {"gl_kczje", run.V},
                                                   {"gl_note", e.note},
                                                   {"gl_bz", e.lineNote},
                                                   {"u_name", e.handler},
                                                   {"a_name", e.operatorName},
                                                   {"ck_sn", e.warehouseSn},
                                                   {"ck_name", e.warehouseName},
                                                   {"ghs_sn", e.partnerSn},
                                                   {"ghs_name", e.partnerName},
                                                   {"gg_name", e.size},
                                                   {"color_name", e.colour},
                                                   {"gl_sysl", e.sourceQty},
                                                   {"id2", e.lineId ? QVariant(*e.lineId) : QVariant()},
                                                   {"gl_djh2", e.linkedBillNo},
                                                   {"gl_fdmc", e.mark},
                                                   {"gl_dqkc", 0.0}};
    // A row at its end whose stock row is there is moved by MoveStockOfLastRows, which finds it
    // by its goods.
    const bool stockStepOnly = use == LedgerIdUse::StockStep && atEnd
                               && std::any_of(written.stocked.cbegin(), written.stocked.cend(), [&](const Stocked &s) {
                                      return s.goods == e.goodsSn && s.warehouse == e.warehouseSn;
                                  });
    qint64 id = 0;
    if (use == LedgerIdUse::Unread || stockStepOnly)
        db.append(QStringLiteral("jxc_goodslist"), values);
    else
        id = db.insert(QStringLiteral("jxc_goodslist"), values);
    if (rows) {
        if (id != 0)
            rows->removeIf([id](const WrittenRow &w) { return w.id == id; });
        // A row nobody reads the id of has no re-run to come.
        if (atEnd && (id != 0 || stockStepOnly))
            rows->append({id, e.goodsSn, e.warehouseSn, run.A,
                          !IsTrue(UseFixedCost) && FlagRefreshesWarehouseCost(e.flag), false});
    }
    return id;
}

void AddToStockRow(Database &db, const QString &goodsSn, const QString &warehouseSn, double physical, double book,
                   double price, double sold)
{
    const int qd = LedgerQtyDecimals();
    // A row written with its final values whose re-run follows: the warehouse's cost that
    // re-run would set goes into this update. The document's rows are written by now: what
    // was read for them is done with.
    WrittenRow *cost = nullptr;
    bool stocked = false;
    if (QVector<WrittenRow> *rows = writtenRows(db)) {
        written.last.clear();
        for (WrittenRow &w : *rows)
            if (w.setsCost && !w.costSet && w.goods == goodsSn && w.warehouse == warehouseSn)
                cost = &w;
        stocked = std::any_of(written.stocked.cbegin(), written.stocked.cend(),
                              [&](const Stocked &s) { return s.goods == goodsSn && s.warehouse == warehouseSn; });
    }
    static const QString add = QStringLiteral("update jxc_kcsp set kc_sl = R(coalesce(kc_sl, 0) + ?, ?), "
                                              "kc_zsl = R(coalesce(kc_zsl, 0) + ?, ?), "
                                              "kc_xssl = R(coalesce(kc_xssl, 0) + ?, ?)");
    const QString sql = cost ? add + QStringLiteral(", kc_cbj = ? where g_sn = ? and ck_sn = ?")
                             : add + QStringLiteral(" where g_sn = ? and ck_sn = ?");
    const Params params = cost ? Params{physical, qd, book, qd, sold, qd, cost->average, goodsSn, warehouseSn}
                               : Params{physical, qd, book, qd, sold, qd, goodsSn, warehouseSn};
    // A row known to be there is updated without waiting for the count: on a server the
    // update goes with the next statement.
    if (stocked)
        db.queue(sql, params);
    if (!stocked && db.exec(sql, params) == 0)
        db.insert(QStringLiteral("jxc_kcsp"), {{"g_sn", goodsSn},
                                               {"ck_sn", warehouseSn},
                                               {"kc_sl", R(physical, qd)},
                                               {"kc_cbj", cost ? cost->average : price},
                                               {"kc_xssl", R(sold, qd)},
                                               {"kc_zsl", R(book, qd)}});
    if (cost)
        cost->costSet = true;
}

QString CaseOfGoods(const QString &column, const QStringList &goods, const QString &each,
                    const std::function<QVariantList(int)> &valuesOf, const QString &otherwise, QVariantList &params)
{
    QString sql = QStringLiteral("case ") + column;
    for (int i = 0; i < goods.size(); ++i) {
        sql += QStringLiteral(" when ? then ") + each;
        params << goods.at(i);
        params << valuesOf(i);
    }
    return sql + QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
}

QVector<bool> MoveStockOfLastRows(Database &db, const QString &warehouseSn, const QVector<StockMove> &moves)
{
    QVector<bool> made(moves.size(), false);
    QVector<WrittenRow> *rows = writtenRows(db);
    if (!rows)
        return made;
    // A goods on two moves is left to the moves one by one: its second row was not written at
    // its end, and the two updates of its stock row would meet in one statement.
    QHash<QString, int> times;
    for (const StockMove &m : moves)
        ++times[m.goodsSn.toCaseFolded()];
    struct Chosen {
        int at;
        std::optional<double> cost;
    };
    // Looked up by id and by goods, so that a document of thousands of lines does not search
    // every written row and stock row for each line.
    // A row written without its id is found by its goods (one row of a goods is held at a time).
    QHash<qint64, const WrittenRow *> rowById;
    QHash<QString, const WrittenRow *> unreadByGoods;
    for (const WrittenRow &r : *rows) {
        if (r.id != 0)
            rowById.insert(r.id, &r);
        else if (r.warehouse == warehouseSn)
            unreadByGoods.insert(r.goods, &r);
    }
    QSet<QString> stockedHere;
    for (const Stocked &s : written.stocked)
        if (s.warehouse == warehouseSn)
            stockedHere.insert(s.goods);
    QVector<Chosen> chosen;
    for (int i = 0; i < moves.size(); ++i) {
        const StockMove &m = moves.at(i);
        const WrittenRow *w = m.entryId != 0 ? rowById.value(m.entryId) : unreadByGoods.value(m.goodsSn);
        const bool fits = times.value(m.goodsSn.toCaseFolded()) == 1 && w && w->goods == m.goodsSn
                          && w->warehouse == warehouseSn && stockedHere.contains(m.goodsSn);
        // Nothing else could move the stock of a row whose id was never read.
        if (!fits && m.entryId == 0)
            throw std::logic_error("a ledger row written without its id has no stock move of its own");
        if (!fits)
            continue;
        // The cost AddToStockRow would take along: the written row's, when its re-run sets it.
        chosen.append({i, w->setsCost && !w->costSet ? std::optional<double>(w->average) : std::nullopt});
    }
    if (chosen.isEmpty())
        return made;
    written.last.clear();

    const int qd = LedgerQtyDecimals();
    // A few hundred goods a statement keep the parameters well inside what either engine takes.
    constexpr int perStatement = 200;
    for (int from = 0; from < chosen.size(); from += perStatement) {
        const QVector<Chosen> part = chosen.mid(from, perStatement);
        QStringList goods, costGoods;
        QVector<double> costs;
        for (const Chosen &c : part) {
            goods << moves.at(c.at).goodsSn;
            if (c.cost) {
                costGoods << moves.at(c.at).goodsSn;
                costs << *c.cost;
            }
        }
        Params params;
        const auto added = [&](const char *column, auto value) {
            const QString c = QString::fromLatin1(column);
            return c + QStringLiteral(" = ")
                   + CaseOfGoods(QStringLiteral("g_sn"), goods,
                                 QStringLiteral("R(coalesce(") + c + QStringLiteral(", 0) + ?, ?)"),
                                 [&](int i) { return Params{value(moves.at(part.at(i).at)), qd}; }, c, params);
        };
        // One after the other: the parameters go in the order of the text.
        QString sql = QStringLiteral("update jxc_kcsp set ");
        sql += added("kc_sl", [](const StockMove &m) { return m.physical; });
        sql += QStringLiteral(", ") + added("kc_zsl", [](const StockMove &m) { return m.book; });
        sql += QStringLiteral(", ") + added("kc_xssl", [](const StockMove &m) { return m.sold; });
        if (!costGoods.isEmpty())
            sql += QStringLiteral(", kc_cbj = ")
                   + CaseOfGoods(QStringLiteral("g_sn"), costGoods, QStringLiteral("?"),
                                 [&](int i) { return Params{costs.at(i)}; }, QStringLiteral("kc_cbj"), params);
        sql += QStringLiteral(" where ck_sn = ? and g_sn in (");
        params << warehouseSn;
        for (int i = 0; i < goods.size(); ++i) {
            sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            params << goods.at(i);
        }
        sql += QLatin1Char(')');
        // Every row is there: on a server the update goes with the next statement.
        db.queue(sql, params);
    }
    // Their re-runs would only have set the cost the update set.
    QSet<qint64> moved;
    QSet<QString> movedUnread;
    for (const Chosen &c : chosen) {
        made[c.at] = true;
        if (moves.at(c.at).entryId != 0)
            moved.insert(moves.at(c.at).entryId);
        else
            movedUnread.insert(moves.at(c.at).goodsSn);
    }
    rows->removeIf([&](const WrittenRow &w) {
        return w.id != 0 ? moved.contains(w.id) : w.warehouse == warehouseSn && movedUnread.contains(w.goods);
    });
    return made;
}

// ---------------------------------------------------------------- cost lookups

namespace {

// A lookup that found a value (not a missing row, not NULL).
std::optional<double> found(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

std::optional<double> fixedCost(Database &db, const QString &goods)
{
    const auto g = db.one(QStringLiteral("select g_jj, g_gdcbj from jxc_goods where g_sn = ? limit 1"), {goods});
    if (g && g->yes("g_gdcbj"))
        return found(g->value("g_jj"));
    return std::nullopt;
}

std::optional<double> warehouseCost(Database &db, const QString &goods, const QString &warehouse)
{
    return found(db.scalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn = ? and ck_sn = ? limit 1"),
                           {goods, warehouse}));
}

std::optional<double> goodsAverage(Database &db, const QString &goods)
{
    return found(db.scalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ? limit 1"), {goods}));
}

double rounded(std::optional<double> v) { return R(v.value_or(0), LedgerAmountDecimals()); }

} // namespace

double GetCostPrice(Database &db, const QString &goodsSn, const QString &warehouseSn)
{
    auto v = fixedCost(db, goodsSn);
    if (!v)
        v = warehouseCost(db, goodsSn, warehouseSn);
    if (!v)
        v = goodsAverage(db, goodsSn);
    return rounded(v);
}

double GetCostPriceAt(Database &db, const QString &goodsSn, const QString &warehouseSn, const QString &date)
{
    auto v = fixedCost(db, goodsSn);
    if (!v && !IsTrue(UseFixedCost))
        v = found(db.scalar(QStringLiteral("select gl_pjjj from jxc_goodslist_run where g_sn = ? and ck_sn = ? "
                                           "and gl_kdrq <= ? and not ")
                                + CountedUseRowSql(QStringLiteral("jxc_goodslist_run."))
                                + QStringLiteral(" order by gl_kdrq desc, id desc limit 1"),
                            {goodsSn, warehouseSn, date}));
    if (!v)
        v = warehouseCost(db, goodsSn, warehouseSn);
    if (!v)
        v = goodsAverage(db, goodsSn);
    return rounded(v);
}

CostColumns CostPriceAtColumns(const QString &warehouseSn, const QString &date)
{
    // The lookups of GetCostPriceAt after the fixed cost, in its order (the ledger's is left
    // out where the fixed cost is the rule), then the goods' own columns CostPriceAtOf reads.
    static const QString stock =
        QStringLiteral("(select k.kc_cbj from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ? limit 1) as cost_stock, "
                       "g.g_gdcbj, g.g_jj, g.g_pjjj");
    static const QString withLedger =
        QStringLiteral(", (select r.gl_pjjj from jxc_goodslist_run r where r.g_sn = g.g_sn and r.ck_sn = ? and "
                       "r.gl_kdrq <= ? and not ")
        + CountedUseRowSql(QStringLiteral("r.")) + QStringLiteral(" order by r.gl_kdrq desc, r.id desc limit 1) as cost_run, ")
        + stock;
    static const QString withoutLedger = QStringLiteral(", null as cost_run, ") + stock;
    if (IsTrue(UseFixedCost))
        return {withoutLedger, {warehouseSn}};
    return {withLedger, {warehouseSn, date, warehouseSn}};
}

double CostPriceAtOf(const Row &goods)
{
    std::optional<double> v;
    if (goods.yes(QStringLiteral("g_gdcbj")))
        v = found(goods.value(QStringLiteral("g_jj")));
    for (const char *next : {"cost_run", "cost_stock", "g_pjjj"})
        if (!v)
            v = found(goods.value(QString::fromLatin1(next)));
    return rounded(v);
}

double GetCostPriceAtEntry(Database &db, const QString &goodsSn, const QString &warehouseSn, const QString &date,
                           qint64 entryId)
{
    // A counted-card use is passed over: it holds no cost of its own.
    static const QString notUse = QStringLiteral(" and not ") + CountedUseRowSql(QStringLiteral("jxc_goodslist_run."));
    const auto pick = [&](const char *where, const char *order, const Params &params) {
        return found(db.scalar(QStringLiteral("select gl_pjjj from jxc_goodslist_run where g_sn = ? and ck_sn = ? ")
                                   + QString::fromLatin1(where) + notUse + QString::fromLatin1(order),
                               Params{goodsSn, warehouseSn} + params));
    };
    auto v = fixedCost(db, goodsSn);
    if (!v)
        v = pick("and gl_kdrq = ? and id < ? and gl_flag <> 'qc'", " order by id desc limit 1", {date, entryId});
    if (!v)
        v = pick("and gl_kdrq < ? and gl_flag <> 'qc'", " order by gl_kdrq desc, id desc limit 1", {date});
    if (!v)
        v = pick("and gl_kdrq < ?", " order by gl_kdrq desc, id desc limit 1", {date});
    if (!v)
        v = pick("and gl_kdrq <= ?", " order by gl_kdrq desc, id desc limit 1", {date});
    if (!v)
        v = warehouseCost(db, goodsSn, warehouseSn);
    if (!v)
        v = goodsAverage(db, goodsSn);
    return rounded(v);
}

// ---------------------------------------------------------------- stock sufficiency

QString CheckStockEnough(Database &db, const QString &billNo, const QString &warehouseSn, const QString &kind)
{
    // Lines table, key and quantity of each kind; constant SQL only.
    struct Kind {
        const char *kind;
        const char *sql;
        const char *question;
        const char *refusal;
    };
    static const Kind kinds[] = {
        {"CJ",
         "select g_sn, sum(coalesce(jh_sl, 0)) q from jxc_jhsp where j_sn = ? and g_sn <> '00000000' group by g_sn",
         "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"CT",
         "select g_sn, sum(coalesce(th_sl, 0)) q from jxc_thsp where gl_djh = ? and g_sn <> '00000000' group by g_sn",
         "”：退货将会出现负库存，是否继续？", "”：不能退货！"},
        {"XS",
         "select g_sn, sum(coalesce(ls_sl, 0)) q from jxc_lsxssp where gl_djh = ? and g_sn <> '00000000' group by g_sn",
         "”：销售将会出现负库存，是否继续？", "”：不能销售！"},
        {"XT",
         "select g_sn, sum(coalesce(th_sl, 0)) q from jxc_xsthsp where gl_djh = ? and g_sn <> '00000000' group by g_sn",
         "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"DB",
         "select g_sn, sum(coalesce(db_sl, 0)) q from jxc_dbsp where gl_djh = ? and g_sn <> '00000000' group by g_sn",
         "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
        {"JH",
         "select g_sn, sum(coalesce(jh_sl, 0)) q from jxc_khjhsp where gl_djh = ? and g_sn <> '00000000' group by g_sn",
         "”：出库将会出现负库存，是否继续？", "”：不能出库！"},
    };
    const Kind *k = nullptr;
    for (const Kind &c : kinds)
        if (kind == QLatin1String(c.kind))
            k = &c;
    if (!k)
        return {};
    // Compared at the quantity decimals, so the sum of stored quantities cannot fail by
    // a rounding remainder.
    const QString sql = QStringLiteral("select t.g_sn from (") + QString::fromUtf8(k->sql)
                        + QStringLiteral(") t join jxc_kcsp s on s.g_sn = t.g_sn and s.ck_sn = ? "
                                         "where R(t.q, ?) > R(coalesce(s.kc_sl, 0), ?) order by t.g_sn limit 1");
    const QString goods = db.text(sql, {billNo, warehouseSn, LedgerQtyDecimals(), LedgerQtyDecimals()});
    if (goods.isEmpty())
        return {};
    return QStringLiteral("该单据中至少一种商品库存不足，") + QStringLiteral("\r\n\r\n") + QStringLiteral("“") + goods
           + QString::fromUtf8(IsTrue(AllowNegativeStock) ? k->question : k->refusal);
}

// ---------------------------------------------------------------- monthly snapshot

namespace {

// The snapshot of a warehouse's stock rows as it stands: physical quantity and value.
const QString SnapshotSums =
    QStringLiteral("update jxc_kcjs set "
                   "js_sl = R((select coalesce(sum(kc_sl), 0) from jxc_kcsp k where k.ck_sn = jxc_kcjs.ck_sn), ?), "
                   "js_zje = R((select coalesce(sum(coalesce(kc_sl, 0) * coalesce(kc_cbj, 0)), 0) from jxc_kcsp k "
                   "where k.ck_sn = jxc_kcjs.ck_sn), ?), js_stale = 0 ");

// Every warehouse's row of the month marked to be set from its stock as it stands (see
// StockSnapshotMarks): the sums are taken before that stock moves or the row is read, not
// here, where they read every stock row of the shop. A row held by a posting under way keeps
// its hold, as that posting marks it when it ends.
void refreshSnapshot(Database &db, const QString &month)
{
    db.exec(QStringLiteral("update jxc_kcjs set js_stale = 1 where js_rq = ? and coalesce(js_stale, 0) <> 2"), {month});
}

} // namespace

void InitStockSnapshot(Database &db, const QString &month)
{
    // A posting calls it inside its own transaction, which a failure here rolls back whole.
    std::optional<Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    db.queue(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj, kc_xssl, kc_zsl) "
                            "select distinct '00000000', c.ck_sn, 0, 0, 0, 0 from jxc_ckxx c where not exists "
                            "(select 1 from jxc_kcsp k where k.g_sn = '00000000' and k.ck_sn = c.ck_sn)"));
    const int added =
        db.exec(QStringLiteral("insert into jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, js_cgje, "
                               "js_xslr, js_xscb) select distinct ?, c.ck_sn, 0, 0, 0, 0, 0, 0, 0, 0 from jxc_ckxx c "
                               "where not exists (select 1 from jxc_kcjs j where j.js_rq = ? and j.ck_sn = c.ck_sn)"),
                {month, month});
    if (added > 0)
        refreshSnapshot(db, month);
    if (tx)
        tx->commit();
}

void UpdateStockSnapshot(Database &db, const QString &warehouseSn, const QString &month)
{
    // Summing every stock row of the warehouse at each posting grew with the catalogue: the
    // row is set from the stock as it stands when something reads or moves it, or before
    // the warehouse's stock changes again.
    // Nothing reads its count: on a server it goes with the next statement.
    db.queue(QStringLiteral("update jxc_kcjs set js_stale = 1 where js_rq = ? and ck_sn = ?"), {month, warehouseSn});
}

void HoldStockSnapshot(Database &db, const QString &warehouseSn, const QString &month)
{
    // Nothing reads its count: on a server it goes with the next statement.
    db.queue(QStringLiteral("update jxc_kcjs set js_stale = 2 where js_rq = ? and ck_sn = ? and js_stale = 1"),
             {month, warehouseSn});
}

void SettleStockSnapshots(Database &db, const QString &warehouseSn)
{
    const QString one = warehouseSn.isEmpty() ? QString() : QStringLiteral(" and ck_sn = ?");
    Params p{LedgerQtyDecimals(), LedgerTotalDecimals()};
    if (!warehouseSn.isEmpty())
        p << warehouseSn;
    if (!db.one(QStringLiteral("select 1 from jxc_kcjs where js_stale <> 0") + one + QStringLiteral(" limit 1"),
                warehouseSn.isEmpty() ? Params{} : Params{warehouseSn}))
        return;
    Transaction tx(db);
    db.exec(SnapshotSums + QStringLiteral("where js_stale in (1, 2)") + one, p);
    db.exec(QStringLiteral("update jxc_kcjs set js_sl = R(js_sl, ?), js_zje = R(js_zje, ?), js_stale = 0 "
                           "where js_stale = 3")
                + one,
            p);
    tx.commit();
}

// Cost synchronisation of the cost-priced ledger rows and the difference check.
#include "statistics/CostSync.h"

#include "common/CountedUseRows.h"
#include "common/Ledger.h"
#include "database/Catalog.h"
#include "database/Rounding.h"
#include "statistics/StoredCosts.h"

#include <QSet>
#include <QVector>
#include <cmath>
#include <algorithm>
#include <optional>

namespace statistics {
namespace {

const QSet<QString> &costPricedFlags()
{
    static const QSet<QString> flags{"bs", "by", "pl", "wp", "wt", "hh", "xt", "lt", "xs", "ly", "dh", "jh"};
    return flags;
}

QString costPricedList()
{
    return QStringLiteral("('bs', 'by', 'pl', 'wp', 'wt', 'hh', 'xt', 'lt', 'xs', 'ly', 'dh', 'jh')");
}

std::optional<double> valueOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

// One ledger row as the pass reads it; `average` follows the repairs made in this run.
struct LedgerRow {
    qint64 id;
    QString flag, billNo, date;
    double price, qty, stock, grossAmount;
    std::optional<double> cost, average;
};

// The document lines a row's cost is written to. The tables of department issues and
// material lines ('ly', 'lt', 'pl', 'wp', 'wt') are not part of our schema; gift
// redemptions ('dh') have no priced lines.
const char *lineUpdate(const QString &flag)
{
    if (flag == QLatin1String("xs"))
        return "update jxc_lsxssp set ls_cbj = ?, ls_zcb = round(ls_sl * ?, 8) where g_sn = ? and gl_djh = ?";
    if (flag == QLatin1String("xt"))
        return "update jxc_xsthsp set th_cbj = ?, th_zcb = round(th_sl * ?, 8) where g_sn = ? and gl_djh = ?";
    if (flag == QLatin1String("bs"))
        return "update jxc_bssp set bs_dj = ?, bs_zje = round(bs_sl * ?, 8) where g_sn = ? and gl_djh = ?";
    if (flag == QLatin1String("by"))
        return "update jxc_bysp set by_dj = ?, by_zje = round(by_sl * ?, 8) where g_sn = ? and gl_djh = ?";
    if (flag == QLatin1String("jh") || flag == QLatin1String("hh"))
        return "update jxc_khjhsp set jh_dj = ?, jh_zje = round(jh_sl * ?, 8) where g_sn = ? and gl_djh = ?";
    return nullptr;
}

// updateglist, with the sale costs taken from `costs` when given.
void syncPair(Database &db, const QString &goodsSn, const QString &warehouseSn, bool rewriteLines,
              const QString &startDate, const StoredCosts *costs)
{
    const int ad = LedgerAmountDecimals();
    // The cost before a row, as GetCostPriceAtEntry finds it, worked out in one ordered pass:
    // the fixed cost; the nearest earlier row of the same date text (not an opening row);
    // the latest row of an earlier date (not an opening row, then any); the latest row of
    // the same date; the warehouse's, then the goods' average; 0.
    std::optional<double> fixed;
    if (const auto g = db.one(QStringLiteral("select g_jj, g_gdcbj from jxc_goods where g_sn = ? limit 1"), {goodsSn});
        g && g->yes(QStringLiteral("g_gdcbj")))
        fixed = valueOf(g->value(QStringLiteral("g_jj")));
    std::optional<std::optional<double>> fallback; // warehouse, then goods average; read when first needed
    const auto lastResort = [&]() -> std::optional<double> {
        if (!fallback) {
            auto v =
                valueOf(db.scalar(QStringLiteral("select kc_cbj from jxc_kcsp where g_sn = ? and ck_sn = ? limit 1"),
                                  {goodsSn, warehouseSn}));
            if (!v)
                v = valueOf(
                    db.scalar(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ? limit 1"), {goodsSn}));
            fallback = v;
        }
        return *fallback;
    };
    // A counted-card use is no issue: it takes no cost and gives none to the rows after it.
    const QString notUse = QStringLiteral(" and not ") + CountedUseRowSql(QStringLiteral("r."));
    const auto before = [&](bool withOpening) {
        return valueOf(db.scalar(QStringLiteral("select gl_pjjj from jxc_goodslist_run r where g_sn = ? and ck_sn = ? "
                                                "and gl_kdrq < ?")
                                     + (withOpening ? QString() : QStringLiteral(" and lower(gl_flag) <> 'qc'")) + notUse
                                     + QStringLiteral(" order by gl_kdrq desc, id desc limit 1"),
                                 {goodsSn, warehouseSn, startDate}));
    };
    std::optional<double> earlierNonOpening, earlierAny;
    if (!fixed) {
        earlierNonOpening = before(false);
        earlierAny = before(true);
    }

    QVector<LedgerRow> rows;
    db.forEach(QStringLiteral("select r.id, r.gl_flag, r.gl_djh, r.gl_kdrq, r.gl_dj, r.gl_sl, r.gl_kc, r.gl_zje, ")
                   + (costs ? QStringLiteral("null, r.gl_pjjj from jxc_goodslist_run r")
                            : QStringLiteral("d.gl_cbj, r.gl_pjjj from jxc_goodslist_run r left join "
                                             "jxc_goodslist_data d on d.id = r.id"))
                   + QStringLiteral(" where r.g_sn = ? and r.ck_sn = ? and r.gl_kdrq >= ?") + notUse
                   + QStringLiteral(" order by r.gl_kdrq, r.id"),
               {goodsSn, warehouseSn, startDate}, [&](const RowView &v) {
                   const auto number = [&v](int i) {
                       return v.isNull(i) ? std::nullopt : std::optional<double>(v.num(i));
                   };
                   // The bill number serves only to rewrite the document lines.
                   rows.append({v.integer(0), v.text(1).trimmed().toLower(), rewriteLines ? v.text(2) : QString(),
                                v.text(3), v.num(4), v.num(5), v.num(6), v.num(7), number(8), number(9)});
                   // Only a sale's stored cost is compared with the cost before it.
                   LedgerRow &row = rows.last();
                   if (costs && (row.flag == QLatin1String("xs") || row.flag == QLatin1String("xt")))
                       row.cost = costs->of(row.id);
               });

    // Rows are found by the run part's key, not through its index on id.
    const QString runUpdate = QStringLiteral("update ") + schema::findTable(QStringLiteral("jxc_goodslist"))->runByKey(db)
                              + QStringLiteral(" set %1 where g_sn = ? and ck_sn = ? and gl_kdrq = ? and id = ?");
    for (int start = 0; start < rows.size();) {
        int end = start;
        while (end < rows.size() && rows[end].date == rows[start].date)
            ++end;
        // Rows [start, end) share one date text, in id order.
        for (int i = start; i < end; ++i) {
            LedgerRow &row = rows[i];
            if (!costPricedFlags().contains(row.flag))
                continue;
            std::optional<double> d = fixed;
            for (int j = i - 1; !d && j >= start; --j)
                if (rows[j].flag != QLatin1String("qc")) {
                    d = rows[j].average;
                    break;
                }
            if (!d)
                d = earlierNonOpening;
            if (!d)
                d = earlierAny;
            if (!d)
                d = rows[end - 1].average;
            if (!d)
                d = lastResort();
            const double cost = R(d.value_or(0), ad);
            const bool sale = row.flag == QLatin1String("xs") || row.flag == QLatin1String("xt");
            const Params key{goodsSn, warehouseSn, row.date, row.id};
            const double stored = sale ? row.cost.value_or(0) : row.price;
            if (stored != cost || (sale && !row.cost)) {
                const double product = R(row.qty * cost, ColumnScale);
                if (sale) {
                    db.exec(QStringLiteral("update jxc_goodslist_data set gl_cbj = ?, gl_zcb = ? where id = ?"),
                            {cost, product, row.id});
                    db.exec(runUpdate.arg(QStringLiteral("gl_lr = ?")),
                            Params{R(row.grossAmount - row.qty * cost, ColumnScale)} + key);
                    row.cost = cost;
                } else {
                    db.exec(runUpdate.arg(QStringLiteral("gl_dj = ?, gl_je = ?, gl_zje = ?")),
                            Params{cost, product, product} + key);
                    row.price = cost;
                }
            } else if (row.average && *row.average == 0) {
                db.exec(runUpdate.arg(QStringLiteral("gl_pjjj = ?, gl_kczje = ?")),
                        Params{cost, R(row.stock * cost, ColumnScale)} + key);
                row.average = cost;
            }
            if (rewriteLines)
                if (const char *sql = lineUpdate(row.flag))
                    db.exec(QString::fromLatin1(sql), {cost, cost, goodsSn, row.billNo});
        }
        for (int j = end - 1; j >= start; --j)
            if (rows[j].flag != QLatin1String("qc")) {
                earlierNonOpening = rows[j].average;
                break;
            }
        earlierAny = rows[end - 1].average;
        start = end;
    }
}

} // namespace

void updateglist(Database &db, const QString &goodsSn, const QString &warehouseSn, bool rewriteLines,
                 const QString &startDate)
{
    syncPair(db, goodsSn, warehouseSn, rewriteLines, startDate, nullptr);
}

void synchroniseIssueCosts(Database &db, const QString &startDate, const QString &warehouseSn, bool rewriteLines,
                           const SyncProgress &progress)
{
    Transaction tx(db);
    Params params{startDate};
    // The kind compares without regard to letter case on both engines.
    QString sql = QStringLiteral("select g_sn, ck_sn, min(id), max(id) from jxc_goodslist_run where gl_kdrq >= ? "
                                 "and g_sn <> '00000000' and gl_flag in ")
                  + costPricedList();
    if (warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and ck_sn = ?");
        params << warehouseSn;
    }
    const Rows pairs = db.query(sql + QStringLiteral(" group by g_sn, ck_sn order by g_sn, ck_sn"), params);
    // The sale costs of every pair's cost-priced rows, read once.
    qint64 first = 0, last = -1;
    for (int i = 0; i < pairs.size(); ++i) {
        const qint64 low = pairs[i].value(2).toLongLong(), high = pairs[i].value(3).toLongLong();
        first = i == 0 ? low : std::min(first, low);
        last = i == 0 ? high : std::max(last, high);
    }
    const StoredCosts costs(db, "gl_cbj", first, last);
    for (int i = 0; i < pairs.size(); ++i) {
        syncPair(db, pairs[i].text(0), pairs[i].text(1), rewriteLines, startDate, &costs);
        if (progress)
            progress(i + 1, int(pairs.size()));
    }
    tx.commit();
}

void checkDifferences(Database &db, const QVector<SummaryDifference> &rows, const QString &startDate,
                      const QString &warehouseSn, bool rewriteLines, const SyncProgress &progress)
{
    Transaction tx(db);
    QStringList warehouses;
    if (warehouseSn == QLatin1String("-1")) {
        for (const Row &r : db.query(QStringLiteral("select ck_sn from jxc_ckxx order by id")))
            warehouses << r.text(0);
    } else {
        warehouses << warehouseSn;
    }
    const int total = int(warehouses.size() * rows.size());
    int done = 0;
    for (const QString &warehouse : warehouses)
        for (const SummaryDifference &row : rows) {
            // A difference of exactly 1 either way is the rounding of the amounts and stays.
            if (std::abs(R(row.amount, LedgerAmountDecimals())) > 1 && row.goodsSn != DiscountGoodsSn)
                updateglist(db, row.goodsSn, warehouse, rewriteLines, startDate);
            if (progress)
                progress(++done, total);
        }
    tx.commit();
}

} // namespace statistics

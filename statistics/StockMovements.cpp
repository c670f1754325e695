// The purchase-sale-stock figures of the stock ledger.
#include "statistics/StockMovements.h"

#include "common/Ledger.h"
#include "database/LikePattern.h"
#include "statistics/StoredCosts.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <optional>

namespace statistics {
namespace {

// One kind of ledger row as the detail shows it: which rows (flag and sign of gl_sl), its
// label, its side and the price, quantity and amount it shows there. At cost, sales and
// customer returns show their cost columns instead.
struct Branch {
    const char *flag;
    const char *quantity; // condition on l.gl_sl, "" for any
    const char *labelFlag;
    double labelQty;
    bool incoming;
    const char *price, *qty, *amount;
    const char *costPrice = nullptr, *costQty = nullptr, *costAmount = nullptr;
};

const Branch branches[] = {
    {"qc", "<> 0", "qc", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"cj", "", "cj", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_je"},
    {"ct", "", "ct", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_je"},
    {"xs", ">= 0", "xs", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_je", "l.gl_cbj", "l.gl_sl", "l.gl_zcb"},
    {"xs", "< 0", "xt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_je", "l.gl_cbj", "-l.gl_sl", "abs(l.gl_zcb)"},
    {"xt", "", "xt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_je", "l.gl_cbj", "-l.gl_sl", "abs(l.gl_zcb)"},
    {"pd", ">= 0", "pd", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"pd", "< 0", "pd", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"db", "> 0", "db", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"db", "< 0", "db", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"bs", "", "bs", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"by", "", "by", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"cf", "< 0", "cf", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"cf", "> 0", "cf", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"kb", "< 0", "kb", -1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"kb", "> 0", "kb", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"dh", "", "dh", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_je"},
    // Kinds no document of ours writes; a ledger carried over from elsewhere may hold them.
    {"sc", "", "sc", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"st", "", "st", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"ly", "", "ly", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"lt", "", "lt", 1, true, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"jg", "", "jg", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"pl", "", "pl", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"ws", "", "ws", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"wp", "", "wp", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"wt", "", "wt", 1, false, "l.gl_dj", "-l.gl_sl", "-l.gl_zje"},
    {"jh", "", "jh", 1, false, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
    {"hh", "", "hh", 1, true, "l.gl_dj", "l.gl_sl", "l.gl_zje"},
};

QString branchCondition(const Branch &b)
{
    QString c = QStringLiteral("l.gl_flag = '") + QLatin1String(b.flag) + QLatin1Char('\'');
    if (*b.quantity)
        c += QStringLiteral(" and l.gl_sl ") + QLatin1String(b.quantity);
    return c;
}

// "case when <branch> then <value> ... else <otherwise> end" over every branch; the values
// are constants of the table above (the labels come from the ledger's own naming).
QString caseOver(const std::function<QString(const Branch &)> &value, const QString &otherwise)
{
    QString sql = QStringLiteral("case");
    for (const Branch &b : branches)
        sql += QStringLiteral(" when ") + branchCondition(b) + QStringLiteral(" then ") + value(b);
    return sql + QStringLiteral(" else ") + otherwise + QStringLiteral(" end");
}

QString literal(const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

QString kindColumns(bool atCost)
{
    const auto pick = [atCost](const Branch &b, const char *plain, const char *cost) {
        return QLatin1String(atCost && cost ? cost : plain);
    };
    const auto side = [&](bool incoming, int part) {
        return caseOver(
            [&, incoming, part](const Branch &b) -> QString {
                if (b.incoming != incoming)
                    return QStringLiteral("0");
                if (part == 0)
                    return pick(b, b.price, b.costPrice);
                if (part == 1)
                    return pick(b, b.qty, b.costQty);
                return pick(b, b.amount, b.costAmount);
            },
            QStringLiteral("0"));
    };
    return caseOver([](const Branch &b) { return literal(LedgerFlagLabel(QLatin1String(b.labelFlag), b.labelQty)); },
                    QStringLiteral("''"))
           + QStringLiteral(" dnote, c.ck_name, l.gl_sqsl, l.gl_sqje, ") + side(true, 0) + QStringLiteral(" rkdj, ")
           + side(true, 1) + QStringLiteral(" rksl, ") + side(true, 2) + QStringLiteral(" rkje, ") + side(false, 0)
           + QStringLiteral(" ckdj, ") + side(false, 1) + QStringLiteral(" cksl, ") + side(false, 2)
           + QStringLiteral(" ckje");
}

const QString detailHead = QStringLiteral(
    "select l.gl_djh, l.gl_kdrq, l.ghs_name, l.g_sn, g.g_name, gc.gc_name, g.dw_name, g.gg_name, g.color_name, ");
const QString detailTail = QStringLiteral(
    ", l.gl_kc, l.gl_pjjj, l.gl_kczje, l.gl_chkrq, l.a_name, l.gl_checker, l.gl_note, l.id, l.gl_flag, g.g_sccs "
    // Driven from each goods and warehouse into the ledger's own order (goods, warehouse,
    // date, id), so that a period reads only its own rows.
    "from jxc_goods g cross join jxc_ckxx c cross join jxc_goodslist l "
    "left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
    "where l.g_sn = g.g_sn and l.ck_sn = c.ck_sn");

// The goods text on the goods g, the category, the warehouse c and the binding.
QString goodsConditions(const MovementFilter &f, bool withCategory, Params &params)
{
    QString sql;
    if (!f.goodsText.isEmpty()) {
        QStringList parts;
        for (const char *column : {"g.g_sn", "g.g_jm", "g.g_name", "g.gg_name"}) {
            if (f.exact) {
                parts << QStringLiteral("lower(") + QLatin1String(column) + QStringLiteral(") = lower(?)");
                params << f.goodsText;
            } else {
                parts << QLatin1String(column) + QStringLiteral(" like ? escape '\\'");
                params << LikeContains(f.goodsText);
            }
        }
        sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (withCategory && !f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql;
}

QString warehouseConditions(const MovementFilter &f, Params &params)
{
    QString sql;
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    return sql;
}

QString anyBranch()
{
    QStringList all;
    for (const Branch &b : branches)
        all << QLatin1Char('(') + branchCondition(b) + QLatin1Char(')');
    return QStringLiteral(" and (") + all.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

QString movementDetailSql(const MovementFilter &f, Params &params)
{
    QString sql = detailHead + kindColumns(f.atCost) + detailTail;
    sql += QStringLiteral(" and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
    params << f.from << f.to;
    sql += anyBranch();
    sql += goodsConditions(f, true, params);
    sql += warehouseConditions(f, params);
    return sql + QStringLiteral(" order by c.ck_name, l.g_sn, l.gl_kdrq, l.id");
}

QString openingEntriesSql(const MovementFilter &f, Params &params)
{
    QString sql = detailHead
                  + QStringLiteral("'期初数' dnote, c.ck_name, l.gl_sqsl, l.gl_sqje, l.gl_dj rkdj, l.gl_sl rksl, "
                                   "l.gl_zje rkje, 0 ckdj, 0 cksl, 0 ckje")
                  + detailTail + QStringLiteral(" and l.gl_flag = 'qc'");
    if (f.nonZeroOnly)
        sql += QStringLiteral(" and l.gl_sl <> 0");
    sql += goodsConditions(f, true, params);
    sql += warehouseConditions(f, params);
    return sql + QStringLiteral(" order by l.g_sn, l.gl_kdrq, l.id");
}

namespace {

// How one ledger row of a goods other than the discount goods counts in the summary, by its
// kind (flag, case-insensitively) and the sign of its quantity.
struct RowCount {
    bool receipt = false;        // quantity and amount into receipts
    bool customerReturn = false; // quantity into receipts, its value (cost at cost)
    bool gainOrOpening = false;  // signed quantity and amount into receipts
    bool issue = false;          // quantity and amount into issues
    bool sale = false;           // quantity into issues, its value (cost at cost)
};

// The two letters of a flag as one number, lower-cased; 0 for anything else (no kind).
constexpr int flagKey(char a, char b) { return (a << 8) | b; }

int flagKeyOf(const QString &flag)
{
    if (flag.size() != 2)
        return 0;
    const auto letter = [](QChar c) { return c.unicode() < 128 && c.isLetter() ? char(c.toLower().unicode()) : 0; };
    const char a = letter(flag[0]), b = letter(flag[1]);
    return a && b ? flagKey(a, b) : 0;
}

RowCount countOf(int key, double qty, bool atCost)
{
    RowCount c;
    const bool in = qty > 0, out = qty < 0;
    switch (key) {
    case flagKey('c', 'j'):
    case flagKey('l', 't'):
    case flagKey('s', 'c'):
    case flagKey('j', 'g'):
    case flagKey('w', 's'):
    case flagKey('b', 'y'):
    case flagKey('h', 'h'):
        c.receipt = true;
        break;
    case flagKey('d', 'b'):
    case flagKey('c', 'f'):
    case flagKey('k', 'b'):
        c.receipt = in;
        c.issue = out;
        break;
    case flagKey('b', 'h'):
        c.receipt = in;
        c.issue = out && atCost;
        break;
    case flagKey('x', 'h'):
        c.issue = atCost;
        break;
    case flagKey('x', 't'):
        c.customerReturn = true;
        break;
    case flagKey('x', 's'):
        c.customerReturn = out;
        c.sale = in;
        break;
    case flagKey('p', 'd'):
        c.gainOrOpening = !out;
        c.issue = out;
        break;
    case flagKey('q', 'c'):
        c.gainOrOpening = true;
        break;
    case flagKey('c', 't'):
    case flagKey('l', 'y'):
    case flagKey('s', 't'):
    case flagKey('p', 'l'):
    case flagKey('w', 'p'):
    case flagKey('b', 's'):
    case flagKey('w', 't'):
    case flagKey('d', 'h'):
    case flagKey('b', 'f'):
    case flagKey('j', 'h'):
        c.issue = true;
        break;
    default:
        break;
    }
    return c;
}

// The figures of one goods over the period, in all its warehouses, from each warehouse's rows
// in the ledger's order: those of the last day before the period, then the period's. The
// discount goods carries only values: a purchase's round-off into receipts and closing, a
// sale's into issues and (as its absolute value) closing.
struct GoodsFigures {
    QString goods;
    bool discount = false;
    bool moved = false; // a row in the period
    bool held = false;  // a row before the period too (not of the discount goods)
    double openingQty = 0, openingValue = 0;
    double rksl = 0, rkzje = 0, cksl = 0, ckzje = 0, closingQty = 0, closingValue = 0;
    // Of the warehouse being read: its latest row before the period and its latest row.
    bool opened = false, inPeriod = false;
    double beforeQty = 0, beforeValue = 0, lastQty = 0, lastValue = 0;

    // Columns: flag, quantity, amount, cost (or the row's id, its cost then in costs), stock,
    // stock value, whether before the period.
    void add(const RowView &row, bool atCost, const StoredCosts *costs)
    {
        if (row.integer(9) != 0) {
            if (!discount) {
                opened = true;
                beforeQty = lastQty = row.num(7);
                beforeValue = lastValue = row.num(8);
            }
            return;
        }
        moved = inPeriod = true;
        const double qty = row.num(4), amount = row.num(5);
        const int key = flagKeyOf(row.text(3));
        if (discount) {
            if (key == flagKey('c', 'j')) {
                rkzje += amount;
                closingValue += amount;
            } else if (key == flagKey('x', 's')) {
                ckzje += amount;
                closingValue += std::abs(amount);
            }
            return;
        }
        const RowCount c = countOf(key, qty, atCost);
        const auto value = [&] {
            if (!atCost)
                return std::abs(amount);
            return std::abs(costs ? costs->of(row.integer(6)).value_or(0) : row.num(6));
        };
        if (c.receipt || c.customerReturn)
            rksl += std::abs(qty);
        else if (c.gainOrOpening)
            rksl += qty;
        if (c.receipt)
            rkzje += std::abs(amount);
        else if (c.customerReturn)
            rkzje += value();
        else if (c.gainOrOpening)
            rkzje += amount;
        if (c.issue || c.sale)
            cksl += std::abs(qty);
        if (c.issue)
            ckzje += std::abs(amount);
        else if (c.sale)
            ckzje += value();
        lastQty = row.num(7);
        lastValue = row.num(8);
    }
    // The warehouse's rows are read: the latest before the period opens it, the latest closes
    // it (under periodOnly only when it is of the period).
    void closeWarehouse(bool periodOnly)
    {
        if (opened) {
            held = true;
            openingQty += beforeQty;
            openingValue += beforeValue;
        }
        if (inPeriod || (opened && !periodOnly)) {
            closingQty += lastQty;
            closingValue += lastValue;
        }
        opened = inPeriod = false;
        beforeQty = beforeValue = lastQty = lastValue = 0;
    }
};

// The latest ledger row of goods g in warehouse c within the bounds (latest date, then
// highest id): its id.
QString latestRow(const QString &bounds)
{
    return QStringLiteral("(select x.id from jxc_goodslist_run x where x.g_sn = g.g_sn and x.ck_sn = c.ck_sn") + bounds
           + QStringLiteral(" order by x.gl_kdrq desc, x.id desc limit 1)");
}

// For a period that ends before it begins, where the row before the period is not the closing
// one: one row per goods (not the discount goods) with a ledger row before the period, the sum
// of each warehouse's latest one's quantity and value as opening figures, and one row per goods
// and warehouse with a ledger row up to the end, its latest one's as closing figures.
void insertOpenings(Database &db, const MovementFilter &f, const QString &operatorName)
{
    Params params{operatorName, f.from};
    QString sql = QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, hz_kc, hz_kczje, a_name) "
                                 "select p.g_sn, '', sum(r.gl_kc), sum(r.gl_kczje), ? from (select g.id gid, g.g_sn, ")
                  + latestRow(QStringLiteral(" and x.gl_kdrq < ?"))
                  + QStringLiteral(" rid from jxc_goods g cross join jxc_ckxx c where g.g_sn <> '00000000'");
    sql += goodsConditions(f, false, params);
    sql += warehouseConditions(f, params);
    db.exec(sql + QStringLiteral(") p join jxc_goodslist_run r on r.id = p.rid group by p.gid, p.g_sn"), params);
}

void insertClosings(Database &db, const MovementFilter &f, const QString &operatorName)
{
    Params params{operatorName, f.to};
    QString sql = QStringLiteral("insert into jxc_jxchz (g_sn, ck_sn, hz_glkc, hz_glkczje, a_name) "
                                 "select p.g_sn, p.ck_sn, r.gl_kc, r.gl_kczje, ? from (select g.g_sn, c.ck_sn, ")
                  + latestRow(QStringLiteral(" and x.gl_kdrq <= ?"))
                  + QStringLiteral(" rid from jxc_goods g cross join jxc_ckxx c where g.g_sn <> '00000000'");
    sql += goodsConditions(f, false, params);
    sql += warehouseConditions(f, params);
    db.exec(sql + QStringLiteral(") p join jxc_goodslist_run r on r.id = p.rid"), params);
}

} // namespace

void fillSummaryRows(Database &db, const MovementFilter &f, const QString &operatorName)
{
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    if (f.to < f.from) {
        // A period that ends before it begins has no rows, and its closing figures are not
        // the opening ones.
        if (!f.periodOnly) {
            insertOpenings(db, f, operatorName);
            insertClosings(db, f, operatorName);
        }
        return;
    }
    // Each goods and warehouse's rows in the ledger's own order from the last day before the
    // period to its end, counted here by kind: the latest before the period holds the opening
    // balance, the latest of all the closing one. Sale costs are read from the ledger's other
    // part only when the figures are at cost: for every goods, the period's once in id order
    // (StoredCosts); for the few rows of the goods a text or category picks, with each row.
    std::optional<StoredCosts> costs;
    if (f.atCost && f.goodsText.isEmpty() && f.categorySn.isEmpty()) {
        const auto ids = db.one(QStringLiteral("select min(id), max(id) from jxc_goodslist_run where gl_kdrq >= ? "
                                               "and gl_kdrq <= ?"),
                                {f.from, f.to});
        if (ids && !ids->value(0).isNull())
            costs.emplace(db, "gl_zcb", ids->value(0).toLongLong(), ids->value(1).toLongLong());
    }
    const bool joined = f.atCost && !costs;
    Params params{f.from, f.from, f.from, f.to};
    QString sql = QStringLiteral("select g.id, c.id, g.g_sn, l.gl_flag, l.gl_sl, l.gl_je, ")
                  + (joined ? QStringLiteral("l.gl_zcb") : costs ? QStringLiteral("l.id") : QStringLiteral("0"))
                  + QStringLiteral(", l.gl_kc, l.gl_kczje, case when l.gl_kdrq < ? then 1 else 0 end "
                                   "from jxc_goods g cross join jxc_ckxx c cross join ")
                  + (joined ? QStringLiteral("jxc_goodslist") : QStringLiteral("jxc_goodslist_run"))
                  + QStringLiteral(" l where l.g_sn = g.g_sn and l.ck_sn = c.ck_sn and l.gl_kdrq >= coalesce("
                                   "(select x.gl_kdrq from jxc_goodslist_run x where x.g_sn = g.g_sn "
                                   "and x.ck_sn = c.ck_sn and x.gl_kdrq < ? order by x.gl_kdrq desc limit 1), ?) "
                                   "and l.gl_kdrq <= ?");
    sql += goodsConditions(f, false, params);
    sql += warehouseConditions(f, params);
    sql += QStringLiteral(" order by g.id, c.id, l.gl_kdrq, l.id");

    const QStringList columns{QStringLiteral("g_sn"),       QStringLiteral("ck_sn"),    QStringLiteral("hz_kc"),
                              QStringLiteral("hz_kczje"),   QStringLiteral("hz_rksl"),  QStringLiteral("hz_rkzje"),
                              QStringLiteral("hz_cksl"),    QStringLiteral("hz_ckzje"), QStringLiteral("hz_glkc"),
                              QStringLiteral("hz_glkczje"), QStringLiteral("a_name")};
    QVector<GoodsFigures> done;
    const auto flush = [&] {
        db.copyIn(QStringLiteral("jxc_jxchz"), columns, [&](const Database::RowSink &sink) {
            for (const GoodsFigures &g : done)
                sink({g.goods, QStringLiteral(""), g.openingQty, g.openingValue, g.rksl, g.rkzje, g.cksl, g.ckzje,
                      g.discount ? QVariant() : QVariant(g.closingQty), g.closingValue, operatorName});
        });
        done.clear();
    };
    GoodsFigures goods;
    bool started = false;
    qint64 goodsId = 0, warehouseId = 0;
    const auto finishGoods = [&] {
        goods.closeWarehouse(f.periodOnly);
        if (goods.moved || (goods.held && !f.periodOnly)) {
            done << goods;
            if (done.size() == 512)
                flush();
        }
    };
    db.forEach(sql, params, [&](const RowView &row) {
        const bool sameGoods = started && row.integer(0) == goodsId;
        if (!sameGoods) {
            if (started)
                finishGoods();
            goods = GoodsFigures{};
            goods.goods = row.text(2);
            goods.discount = goods.goods == DiscountGoodsSn;
            goodsId = row.integer(0);
            warehouseId = row.integer(1);
            started = true;
        } else if (row.integer(1) != warehouseId) {
            goods.closeWarehouse(f.periodOnly);
            warehouseId = row.integer(1);
        }
        goods.add(row, f.atCost, costs ? &*costs : nullptr);
    });
    if (started)
        finishGoods();
    flush();
}

QString summaryResultSql(const MovementFilter &f, const QString &operatorName, Params &params)
{
    QString sql = QStringLiteral(
        "select h.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name, "
        "coalesce(sum(h.hz_kc), 0) gl_kc, coalesce(sum(h.hz_kczje), 0) gl_kczje, coalesce(sum(h.hz_rksl), 0) rksl, "
        "coalesce(sum(h.hz_rkzje), 0) rkzje, coalesce(sum(h.hz_cksl), 0) cksl, coalesce(sum(h.hz_ckzje), 0) ckzje, "
        "coalesce(sum(h.hz_glkc), 0) glkc, coalesce(sum(h.hz_glkczje), 0) glkczje, "
        "coalesce(sum(h.hz_kc), 0) + coalesce(sum(h.hz_rksl), 0) - coalesce(sum(h.hz_cksl), 0) "
        "- coalesce(sum(h.hz_glkc), 0) cesl, "
        "coalesce(sum(h.hz_kczje), 0) + coalesce(sum(h.hz_rkzje), 0) - coalesce(sum(h.hz_ckzje), 0) "
        "- coalesce(sum(h.hz_glkczje), 0) ceje "
        "from jxc_jxchz h join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
        "where h.a_name = ?");
    params << operatorName;
    sql += goodsConditions(f, true, params);
    return sql
           + QStringLiteral(" group by h.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, gc.gc_name "
                            "order by h.g_sn");
}

Rows movementSummary(Database &db, const MovementFilter &f, const QString &operatorName)
{
    Transaction tx(db);
    fillSummaryRows(db, f, operatorName);
    Params params;
    const QString sql = summaryResultSql(f, operatorName, params);
    Rows rows = db.query(sql, params);
    tx.commit();
    return rows;
}

} // namespace statistics

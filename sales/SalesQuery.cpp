// The sales and return query without a window.
#include "sales/SalesQuery.h"

#include "common/CategoryNames.h"
#include "database/LikePattern.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>

namespace sales {
namespace {

QString dateColumn(const SalesQueryFilter &f)
{
    return f.auditDate ? QStringLiteral("l.gl_chkrq") : QStringLiteral("l.gl_kdrq");
}

// The warehouse of the ledger row l: joined as c, or looked up in the warehouses.
enum class Warehouse { Joined, LookedUp };

// The ledger rows of the views: flag, range, search text over the columns, binding, advanced
// filters; the category on the goods alias g when `withCategory`. A row's warehouse must exist:
// joined as c, or else looked up by the code the date index holds before the row's other part
// is read.
QString ledgerConditions(const SalesQueryFilter &f, const QStringList &keyColumns, bool withCategory, Params &params,
                         Warehouse warehouse = Warehouse::Joined)
{
    QString sql;
    if (f.kind == QLatin1String("xs") || f.kind == QLatin1String("xt")) {
        sql = QStringLiteral(" where l.gl_flag = ?");
        params << f.kind;
    } else {
        sql = QStringLiteral(" where l.gl_flag in ('xs', 'xt')");
        // The rows of the documents that still need collection or a refund.
        if (f.kind == QLatin1String("qk"))
            sql += QStringLiteral(" and exists (select 1 from (select gl_djh, '1' as dsort, ls_yfje as yfje, ls_sfje "
                                  "as sfje, ls_yhje as yhje, ls_hkje as hkje from jxc_lsxsd where ls_status = 1 "
                                  "union all select gl_djh, '2', th_yfje, th_sfje, 0, th_hkje from jxc_xsthd where "
                                  "th_status = 1) o where o.gl_djh = l.gl_djh and ")
                   + SalesDocumentOwedCondition(QStringLiteral("o")) + QLatin1Char(')');
    }
    const QString date = dateColumn(f);
    sql += QStringLiteral(" and ") + date + QStringLiteral(" >= ? and ") + date + QStringLiteral(" <= ?");
    params << f.from << f.to;
    sql += ContainsAnyCondition(f.key, keyColumns, params);
    if (warehouse == Warehouse::LookedUp)
        sql += QStringLiteral(" and l.ck_sn in (select c.ck_sn from jxc_ckxx c")
               + QLatin1String(f.boundOperatorSn.isEmpty() ? ")" : " where c.ck_asn like ? escape '\\')");
    else if (!f.boundOperatorSn.isEmpty())
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
    if (!f.boundOperatorSn.isEmpty())
        params << LikeContains(f.boundOperatorSn + QLatin1Char(','));
    if (!f.warehouseSn.isEmpty()) {
        sql += QStringLiteral(" and l.ck_sn = ?");
        params << f.warehouseSn;
    }
    if (!f.operatorName.isEmpty()) {
        sql += QStringLiteral(" and l.a_name = ?");
        params << f.operatorName;
    }
    if (withCategory && !f.categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeContains(f.categorySn).mid(1);
    }
    return sql;
}

QString ledgerOrder(const SalesQueryFilter &f)
{
    const QString date = dateColumn(f);
    return f.ascending
               ? QStringLiteral(" order by ") + date + QStringLiteral(", l.gl_flag, l.gl_djh, l.id")
               : QStringLiteral(" order by ") + date + QStringLiteral(" desc, l.gl_flag, l.gl_djh desc, l.id desc");
}

// The ledger rows as the lower grids and the detail show them: the effective price, the
// profit rate, the goods' category, the member's initials, the document note.
const QString LedgerRows =
    QStringLiteral("select l.*, l.gl_dj * l.gl_dzl as sjdj, case when coalesce(l.gl_je, 0) = 0 then 0 else "
                   "round(l.gl_lr * 100.0 / l.gl_je, 2) end as lrl, gc.gc_name, m.hy_jm from jxc_goodslist l "
                   "join jxc_goods g on g.g_sn = l.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
                   "join jxc_ckxx c on c.ck_sn = l.ck_sn left join jxc_hyxx m on m.hy_sn = l.ghs_sn");

QStringList summaryKey()
{
    return {QStringLiteral("l.gl_djh"), QStringLiteral("l.ghs_name"), QStringLiteral("m.hy_jm"),
            QStringLiteral("l.ghs_sn"), QStringLiteral("l.gl_note")};
}

// The member m of each row, whose initials only the search text reads: without one, the join
// would be probed for every row of the range and add nothing.
QString memberForKey(const SalesQueryFilter &f)
{
    return f.key.isEmpty() ? QString() : QStringLiteral(" left join jxc_hyxx m on m.hy_sn = l.ghs_sn");
}

// The ledger rows l the summary sums. Without a search text or the audit date, everything it
// reads of a row is in the ledger's run part, which is read itself: through the ledger's view
// each row would still be joined to its other part.
QString summaryRows(const SalesQueryFilter &f)
{
    return f.key.isEmpty() && !f.auditDate ? QStringLiteral("jxc_goodslist_run l") : QStringLiteral("jxc_goodslist l");
}

// A column's sum as the engines' sum() gives it: NULLs left out, NULL when every value was,
// the values added in the order they come.
struct ColumnSum {
    double sum = 0;
    bool any = false;
    void add(const RowView &r, int i)
    {
        if (!r.isNull(i)) {
            sum += r.num(i);
            any = true;
        }
    }
    void add(const ColumnSum &other)
    {
        if (other.any) {
            sum += other.sum;
            any = true;
        }
    }
    QVariant value() const { return any ? QVariant(sum) : QVariant(); }
};

struct GoodsSums {
    ColumnSum quantity, amount;
};

// Values bound in one "in (…)" list at most.
constexpr std::size_t InBatch = 500;

QString placeholders(qsizetype n)
{
    QString marks = QStringLiteral("?, ").repeated(n);
    marks.chop(2);
    return marks;
}

// Calls `each` with the placeholders and values of every batch of `values`.
template <typename Each>
void forEachBatch(const QStringList &values, Each each)
{
    for (qsizetype i = 0; i < values.size(); i += qsizetype(InBatch)) {
        const QStringList batch = values.mid(i, qsizetype(InBatch));
        each(placeholders(batch.size()), Params(batch.begin(), batch.end()));
    }
}

} // namespace

QString salesDocumentsSql(const SalesQueryFilter &f, Params &params) { return SalesDocumentListSql(f, params); }

QString salesDocumentLedgerSql(const QString &billNo, Params &params)
{
    params = {billNo};
    return QStringLiteral("select l.*, l.gl_dj * l.gl_dzl as sjdj, gc.gc_name from jxc_goodslist l left join "
                          "jxc_goods g on g.g_sn = l.g_sn left join jxc_goodsclass gc on gc.gc_sn = g.gc_sn "
                          "where l.gl_djh = ? and l.gl_flag in ('xs', 'xt') order by l.id");
}

Rows salesSummary(Database &db, const SalesQueryFilter &f)
{
    // The range's rows are read by the ledger's date index and summed here per code as it is
    // stored, in the order they are read: grouped by the engine, every row was sorted first. A
    // row's warehouse is looked up by the code the index holds, not joined: a join's cursor
    // would be moved and read for every row.
    Params params;
    const QString rowsSql = QStringLiteral("select l.g_sn, l.gl_sl, l.gl_zje from ") + summaryRows(f) + memberForKey(f)
                            + ledgerConditions(f, summaryKey(), false, params, Warehouse::LookedUp);
    struct CodeSums {
        GoodsSums sums;
        std::optional<QString> folded;
    };
    QHash<QString, CodeSums> byCode;
    db.forEach(rowsSql, params, [&](const RowView &r) {
        GoodsSums &sums = byCode[r.text(0)].sums;
        sums.quantity.add(r, 1);
        sums.amount.add(r, 2);
    });
    if (byCode.isEmpty())
        return {};

    // A range that sold few of the catalogue's goods seeks those goods by their codes; any other
    // reads the catalogue in its order. The largest id bounds the goods without counting them.
    const bool fewGoods =
        qint64(byCode.size()) * 16 < db.scalar(QStringLiteral("select max(id) from jxc_goods")).toLongLong();

    // Codes compare without regard to letter case by the engine's rule, which its lower() keeps:
    // the sums of a code as stored go under the engine's lower-cased code, read with the goods
    // written alike, or asked of the engine for a code that no goods is written as.
    std::vector<qint64> ids; // of the few goods the codes match
    const auto foldAlike = [&](const RowView &r) {
        const auto code = byCode.find(r.text(1));
        if (code != byCode.end() && !code->folded)
            code->folded = r.text(2);
        if (fewGoods)
            ids.push_back(r.integer(0));
    };
    if (fewGoods)
        forEachBatch(QStringList(byCode.keyBegin(), byCode.keyEnd()), [&](const QString &in, const Params &codes) {
            db.forEach(QStringLiteral("select id, g_sn, lower(g_sn) from jxc_goods where g_sn in (") + in
                           + QLatin1Char(')'),
                       codes, foldAlike);
        });
    else
        db.forEach(QStringLiteral("select id, g_sn, lower(g_sn) from jxc_goods where g_sn is not null"), {}, foldAlike);
    struct Folded {
        GoodsSums sums;
        QString code;
        QStringList more; // the other ways the code is stored
    };
    QHash<QString, Folded> byGoods;
    byGoods.reserve(byCode.size());
    for (auto code = byCode.begin(); code != byCode.end(); ++code) {
        if (!code->folded)
            code->folded = db.text(QStringLiteral("select lower(?)"), {code.key()});
        if (const auto goods = byGoods.find(*code->folded); goods != byGoods.end())
            goods->more << code.key();
        else
            byGoods.insert(*code->folded, {code->sums, code.key(), {}});
    }
    // A code stored in several ways is summed way by way, in the order of their bytes, as a
    // grouping on the stored code gives them.
    for (Folded &goods : byGoods) {
        if (goods.more.isEmpty())
            continue;
        QStringList ways = goods.more;
        ways << goods.code;
        std::sort(ways.begin(), ways.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        goods.sums = {};
        for (const QString &way : ways) {
            goods.sums.quantity.add(byCode[way].sums.quantity);
            goods.sums.amount.add(byCode[way].sums.amount);
        }
    }

    // The goods that have sums, in their order, with the names of their category rows: the whole
    // catalogue, or the few goods found by the engine's own match of the codes, a batch of ids at
    // a time in the order of the ids.
    std::vector<Params> batches{{}};
    if (fewGoods) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        batches.clear();
        for (std::size_t i = 0; i < ids.size(); i += InBatch)
            batches.emplace_back(ids.begin() + i, ids.begin() + std::min(ids.size(), i + InBatch));
    }
    constexpr int Shown = 8; // g_sn … g_bz; then the category code and the lower-cased code
    static const auto columns = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("g_kc"),
                    QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_sccs"),
                    QStringLiteral("g_bz"), QStringLiteral("gc_name"), QStringLiteral("sl"), QStringLiteral("zje")});
    CategoryNames categories(db);
    Rows rows;
    rows.reserve(byGoods.size());
    const auto listGoods = [&](const RowView &r) {
        if (r.isNull(0))
            return;
        // A goods written as a code of the rows is lower-cased as that code was.
        const auto code = byCode.constFind(r.text(0));
        const auto goods = byGoods.constFind(code != byCode.cend() ? *code->folded : r.text(Shown + 1));
        if (goods == byGoods.cend())
            return;
        for (const QVariant &name : categories.of(r.value(Shown))) {
            QVariantList values;
            values.reserve(Shown + 3);
            for (int i = 0; i < Shown; ++i)
                values << r.value(i);
            values << name << goods->sums.quantity.value() << goods->sums.amount.value();
            rows.append(Row(columns, nullptr, std::move(values)));
        }
    };
    for (const Params &batch : batches) {
        Params goodsParams;
        QStringList where;
        if (fewGoods) {
            where << QStringLiteral("g.id in (") + placeholders(batch.size()) + QLatin1Char(')');
            goodsParams = batch;
        }
        if (!f.categorySn.isEmpty()) {
            where << QStringLiteral("g.gc_sn like ? escape '\\'");
            goodsParams << LikeContains(f.categorySn).mid(1);
        }
        db.forEach(QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, "
                                  "g.g_bz, g.gc_sn, lower(g.g_sn) from jxc_goods g")
                       + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")))
                       + QStringLiteral(" order by g.id"),
                   goodsParams, listGoods);
    }
    return rows;
}

QString salesSummaryLedgerSql(const SalesQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql = LedgerRows + ledgerConditions(f, summaryKey(), true, params) + QStringLiteral(" and l.g_sn = ?");
    params << goodsSn;
    return sql + ledgerOrder(f);
}

QString salesDetailsSql(const SalesQueryFilter &f, Params &params)
{
    params.clear();
    const QString sql =
        LedgerRows
        + ledgerConditions(f, {QStringLiteral("l.gl_djh"), QStringLiteral("l.ghs_name"), QStringLiteral("l.gl_note")},
                           true, params);
    return sql + ledgerOrder(f);
}

QVector<DaySales> dailySales(Database &db, const SalesQueryFilter &f)
{
    // The chart always reads the document date and every sale and return row of the range.
    SalesQueryFilter all = f;
    all.kind.clear();
    all.auditDate = false;
    all.warehouseSn.clear();
    all.operatorName.clear();
    all.categorySn.clear();
    Params params;
    const QString sql = QStringLiteral("select substr(l.gl_kdrq, 1, 10) as rq, sum(l.gl_sl) as xssl, "
                                       "sum(l.gl_zje) as xsje, sum(l.gl_lr) as xslr from jxc_goodslist l "
                                       "join jxc_ckxx c on c.ck_sn = l.ck_sn")
                        + memberForKey(all) + ledgerConditions(all, summaryKey(), false, params)
                        + QStringLiteral(" group by substr(l.gl_kdrq, 1, 10) order by rq");
    QVector<DaySales> days;
    for (const Row &r : db.query(sql, params))
        days.append({r.text(QStringLiteral("rq")), r.num(QStringLiteral("xssl")), r.num(QStringLiteral("xsje")),
                     r.num(QStringLiteral("xslr"))});
    return days;
}

QVector<DaySales> dailyGoodsSales(Database &db, const QString &goodsSn, const QDate &from, const QDate &to)
{
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    QHash<QString, DaySales> byDay;
    for (const Row &r : db.query(
             QStringLiteral("select substr(h.ls_xsrq, 1, 10) as rq, sum(s.ls_sl) as xssl, sum(s.ls_zje) as xsje, "
                            "sum(s.ls_zje - s.ls_sl * coalesce(g.g_jj, 0)) as xslr from jxc_lsxssp s join jxc_lsxsd h "
                            "on h.gl_djh = s.gl_djh join jxc_goods g on g.g_sn = s.g_sn where s.g_sn = ? and "
                            "h.ls_xsrq >= ? and h.ls_xsrq <= ? group by substr(h.ls_xsrq, 1, 10)"),
             {goodsSn, from.toString(fmt), to.toString(fmt) + QStringLiteral(" 23:59:59")}))
        byDay.insert(r.text(QStringLiteral("rq")), {r.text(QStringLiteral("rq")), r.num(QStringLiteral("xssl")),
                                                    r.num(QStringLiteral("xsje")), r.num(QStringLiteral("xslr"))});
    // Every day of the range, a day without sales at 0. A range longer than a year ("所有时间")
    // is narrowed to the days between the first and the last sale, and never beyond ten years.
    QDate first = from, last = to;
    if (from.daysTo(to) > 366) {
        if (byDay.isEmpty())
            return {};
        QStringList keys = byDay.keys();
        keys.sort();
        first = std::max(from, QDate::fromString(keys.first(), fmt));
        last = std::min(to, QDate::fromString(keys.last(), fmt));
    }
    QVector<DaySales> days;
    for (QDate d = first; d.isValid() && d <= last && days.size() < 3660; d = d.addDays(1))
        days.append(byDay.value(d.toString(fmt), DaySales{d.toString(fmt)}));
    return days;
}

} // namespace sales

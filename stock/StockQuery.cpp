// The statements of the stock query.
#include "stock/StockQuery.h"

#include "common/CategoryNames.h"
#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "database/GoodsSearchIndex.h"
#include "database/KeyText.h"
#include "database/NullOrder.h"
#include "database/ReaderSums.h"

#include <algorithm>

namespace stock {
namespace {

QString likeEscaped(const QString &text)
{
    QString e = text;
    e.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    e.replace(QLatin1String("%"), QLatin1String("\\%"));
    e.replace(QLatin1String("_"), QLatin1String("\\_"));
    return e;
}

int totalDecimals() { return IsTrue(TotalDecimalsOn) ? TotalDecimals.toInt() : AmountDecimals; }

// Conditions on the goods g shared by the list and its totals. `narrowed` keeps at least every
// goods the keyword finds, from the search indexes (empty: every goods is tested).
QString goodsConditions(const QString &categorySn, const QString &keyword, bool showDisabled,
                        const QStringList &keyFields, Params &params, const GoodsSearchIndex::Narrowing &narrowed = {})
{
    QString sql = QStringLiteral(" and g.g_sn <> ?");
    params << DiscountGoodsSn;
    if (!categorySn.isEmpty()) {
        sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << likeEscaped(categorySn) + QLatin1Char('%');
    }
    if (!keyword.isEmpty() && !narrowed.sql.isEmpty()) {
        sql += QStringLiteral(" and ") + narrowed.sql;
        params << narrowed.params;
    }
    if (!keyword.isEmpty()) {
        QStringList parts;
        for (const QString &f : keyFields) {
            parts << f + QStringLiteral(" like ? escape '\\'");
            params << QLatin1Char('%') + likeEscaped(keyword) + QLatin1Char('%');
        }
        sql += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    if (!showDisabled)
        sql += QStringLiteral(" and g.g_jy = 0");
    return sql;
}

const QStringList currentKeyFields{
    QStringLiteral("g.g_sn"),    QStringLiteral("g.g_jm"),   QStringLiteral("g.g_name"),    QStringLiteral("g.g_sccs"),
    QStringLiteral("g.gg_name"), QStringLiteral("g.g_sptm"), QStringLiteral("g.color_name")};

// The stock rows k of goods g joined on: one warehouse's rows, or all (of the operator's
// warehouses).
QString stockRowsJoin(const CurrentStockFilter &f, Params &params)
{
    QString sql = QStringLiteral(" join jxc_kcsp k on k.g_sn = g.g_sn");
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and k.ck_sn = ?");
        params << f.warehouseSn;
    } else if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and k.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\')");
        params << QLatin1Char('%') + likeEscaped(f.boundOperatorSn) + QLatin1Char('%');
    }
    return sql;
}

const QStringList sortable{QStringLiteral("g_sn"),    QStringLiteral("g_name"),     QStringLiteral("gc_name"),
                           QStringLiteral("kcsl"),    QStringLiteral("kczsl"),      QStringLiteral("xssl"),
                           QStringLiteral("g_scjj"),  QStringLiteral("cbjj"),       QStringLiteral("g_sj"),
                           QStringLiteral("xszje"),   QStringLiteral("kczje"),      QStringLiteral("dw_name"),
                           QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_sccs"),
                           QStringLiteral("g_jy"),    QStringLiteral("g_bz")};

// The goods the list's keyword may find, from the search indexes.
GoodsSearchIndex::Narrowing keywordNarrowing(Database &db, const QString &keyword)
{
    return keyword.isEmpty() ? GoodsSearchIndex::Narrowing{}
                             : GoodsSearchIndex::detailNarrowing(db, keyword, QStringLiteral("g"));
}

// The list's statement in its parts: the select list, the tables with the goods' conditions
// (ending in the where clause, so that a page may add its own), the grouping with the
// conditions on the sums, and the order; each with its own bound values.
struct ListParts {
    QString select, body, group, order;
    Params selectParams, bodyParams, groupParams;
};

// The cost price and the stock value of a row, as the select list computes them.
QString costExpression(const CurrentStockFilter &f)
{
    // One warehouse: its own cost price; all: the average weighted by the book quantities,
    // or the goods' average when they sum to 0. The embedded engine keeps whole numbers as
    // integers and divides two of them without the fraction: "+ 0.0" makes the quotient exact
    // there, and leaves the server's numbers, and their scale, as they are.
    return f.warehouseSn != QLatin1String("-1")
               ? QStringLiteral("round(max(k.kc_cbj), ?)")
               : QStringLiteral("(case when sum(k.kc_zsl) <> 0 then "
                                "abs(round((sum(k.kc_zsl * k.kc_cbj) + 0.0) / sum(k.kc_zsl), ?)) else g.g_pjjj end)");
}

// The text columns the list shows, of the goods or their category row.
const QStringList textColumns{QStringLiteral("g_sn"),    QStringLiteral("g_name"),  QStringLiteral("gc_name"),
                              QStringLiteral("dw_name"), QStringLiteral("gg_name"), QStringLiteral("color_name"),
                              QStringLiteral("g_sccs"),  QStringLiteral("g_bz")};

QString textColumn(const QString &name)
{
    return (name == QLatin1String("gc_name") ? QStringLiteral("c.") : QStringLiteral("g.")) + name;
}

// A text column in the select list, under its own name. The embedded engine hands a grouped
// row's column to the reader as a copy of its own (a new string every row), but the value of
// an expression over it as it stands: coalesce(x, null) is x, on either engine, without the copy.
// It has no collation of its own, so the list orders by the column itself (orderTerm).
QString shownText(const QString &name)
{
    return QStringLiteral("coalesce(") + textColumn(name) + QStringLiteral(", null) ") + name;
}

// A sort column as the order names it: a text column as the column, with its collation (the
// codes and names sort without regard to letter case); a figure by its name in the select list.
QString orderTerm(const QString &field) { return textColumns.contains(field) ? textColumn(field) : field; }

// The column of the category name, in the select list and in a row.
constexpr int CategoryColumn = 2;

// Without the category rows joined (`named` false), the category name's column holds the
// goods' category code, which CategoryNames turns into the names of its category rows.
ListParts listParts(const CurrentStockFilter &f, const GoodsSearchIndex::Narrowing &narrowed, bool named = true)
{
    ListParts p;
    const QString cbjj = costExpression(f);
    // Driven from the goods in code order, so that their conditions (a keyword above all)
    // come before any stock row is read, each goods' stock rows are found by index and summed
    // as they come, and the list needs no sort in code order: grouped and ordered alike by
    // code, id and category row, over a range of the code index that every goods with stock
    // rows lies in. A category code given twice shows the goods once under each name.
    const QString kcsl = QStringLiteral("sum(k.kc_sl)");
    const auto text = [](const char *name) { return shownText(QString::fromLatin1(name)); };
    const QString comma = QStringLiteral(", ");
    p.select = QStringLiteral("select ") + text("g_sn") + comma + text("g_name") + comma
               + (named ? text("gc_name") : QStringLiteral("coalesce(g.gc_sn, null) gc_name")) + comma
               + kcsl + QStringLiteral(" kcsl, sum(k.kc_zsl) kczsl, sum(k.kc_xssl) xssl, g.g_scjj, ") + cbjj
               + QStringLiteral(" cbjj, g.g_sj, g.g_sj * ") + kcsl + QStringLiteral(" xszje, round(") + cbjj
               + QStringLiteral(" * ") + kcsl + QStringLiteral(", ?) kczje, ") + text("dw_name") + comma
               + text("gg_name") + comma + text("color_name") + comma + text("g_sccs") + QStringLiteral(", g.g_jy, ")
               + text("g_bz") + QStringLiteral(", g.g_zdkc");
    p.selectParams << AmountDecimals << AmountDecimals << totalDecimals();
    p.body = QStringLiteral(" from jxc_goods g");
    if (named)
        p.body += QStringLiteral(" left join jxc_goodsclass c on c.gc_sn = g.gc_sn");
    p.body += stockRowsJoin(f, p.bodyParams);
    // A stock row names its goods by code, so a goods without one (NULL) has none.
    p.body += QStringLiteral(" where g.g_sn >= ''");
    p.body += goodsConditions(f.categorySn, f.keyword, f.showDisabled, currentKeyFields, p.bodyParams, narrowed);
    if (f.bySupplier) {
        p.body += QStringLiteral(" and g.ghs_sn = ?");
        p.bodyParams << f.supplierSn;
    }
    // One group per goods and category row: their own columns depend on their ids alone.
    p.group = named ? QStringLiteral(" group by g.g_sn, g.id, c.id having 1 = 1")
                    : QStringLiteral(" group by g.g_sn, g.id having 1 = 1");
    if (f.hideZero)
        p.group += QStringLiteral(" and sum(k.kc_sl) <> 0");
    // The operator comes from this fixed list only; the number is bound.
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                         QStringLiteral("<>"), QStringLiteral(">"),  QStringLiteral("<")};
    const int op = int(comparisons.indexOf(f.comparison));
    if (op >= 0) {
        p.group += QStringLiteral(" and sum(k.kc_sl) ") + comparisons.at(op) + QStringLiteral(" ?");
        p.groupParams << f.stockBound;
    }
    const QString field = sortable.contains(f.sortField) ? f.sortField : QStringLiteral("g_sn");
    const QString direction = f.descending ? QStringLiteral(" desc") : QString();
    if (field == QLatin1String("g_sn"))
        p.order = QStringLiteral(" order by g.g_sn") + direction + QStringLiteral(", g.id") + direction
                  + (named ? QStringLiteral(", c.id") + direction : QString());
    else
        p.order = QStringLiteral(" order by ") + orderTerm(field) + direction + QStringLiteral(", g.g_sn");
    return p;
}

// `where` adds a condition on the goods (with its bound values).
QString listSql(const CurrentStockFilter &f, const GoodsSearchIndex::Narrowing &narrowed, Params &params,
                bool named = true, const QString &where = {}, const Params &whereParams = {})
{
    const ListParts p = listParts(f, narrowed, named);
    params = p.selectParams + p.bodyParams + whereParams + p.groupParams;
    return p.select + p.body + where + p.group + p.order;
}

} // namespace

QString currentStockSql(const CurrentStockFilter &f, Params &params) { return listSql(f, {}, params); }

QString currentStockSql(Database &db, const CurrentStockFilter &f, Params &params)
{
    return listSql(f, keywordNarrowing(db, f.keyword), params);
}

namespace {

// A sortable column as an expression over the goods, its category row and its stock rows,
// for a condition (where a column's alias is not known) and its bound values.
QString sortExpression(const CurrentStockFilter &f, const QString &field, Params &params)
{
    if (field == QLatin1String("kcsl"))
        return QStringLiteral("sum(k.kc_sl)");
    if (field == QLatin1String("kczsl"))
        return QStringLiteral("sum(k.kc_zsl)");
    if (field == QLatin1String("xssl"))
        return QStringLiteral("sum(k.kc_xssl)");
    if (field == QLatin1String("xszje"))
        return QStringLiteral("g.g_sj * sum(k.kc_sl)");
    if (field == QLatin1String("cbjj")) {
        params << AmountDecimals;
        return costExpression(f);
    }
    if (field == QLatin1String("kczje")) {
        params << AmountDecimals << totalDecimals();
        return QStringLiteral("round(") + costExpression(f) + QStringLiteral(" * sum(k.kc_sl), ?)");
    }
    if (field == QLatin1String("gc_name"))
        return QStringLiteral("c.gc_name");
    return QStringLiteral("g.") + field;
}

const QString Ties = QStringLiteral("(g.g_sn, g.id, coalesce(c.id, 0))");

// A row of the list read without its category rows, with one of their names in place of the
// code.
class NamedRow final : public RowView {
public:
    NamedRow(const RowView &row, const QVariant &name) : m_row(row), m_name(name) {}
    bool isNull(int i) const override { return i == CategoryColumn ? m_name.isNull() : m_row.isNull(i); }
    double num(int i) const override { return i == CategoryColumn ? m_name.toDouble() : m_row.num(i); }
    qint64 integer(int i) const override { return i == CategoryColumn ? m_name.toLongLong() : m_row.integer(i); }
    QString text(int i) const override { return i == CategoryColumn ? m_name.toString() : m_row.text(i); }
    QVariant value(int i) const override { return i == CategoryColumn ? m_name : m_row.value(i); }

private:
    const RowView &m_row;
    const QVariant &m_name;
};

// The whole list in code order with the sums of each goods worked out as its stock rows come,
// where the engine's grouping may be left to the reader: the goods' columns are taken from
// their first stock row, each of them adds to the sums, and a goods is given once the next
// goods' row comes, its figures worked out as the list's statement works them out. A goods
// whose figures cannot be known that way (a value that is no number) is read by that
// statement alone. The rows come in the order the statement reads them, so its sums add alike.
class FoldedList {
public:
    FoldedList(Database &db, const CurrentStockFilter &f, const GoodsSearchIndex::Narrowing &narrowed)
        : m_db(db), m_filter(f), m_narrowed(narrowed), m_one(f.warehouseSn != QLatin1String("-1")),
          m_totalDecimals(totalDecimals()), m_row(Columns)
    {
    }

    // Calls `each` for every row of the list, the category code in place of its name.
    void forEach(const std::function<void(const RowView &)> &each)
    {
        const ListParts p = listParts(m_filter, m_narrowed, false);
        const QString direction = m_filter.descending ? QStringLiteral(" desc") : QString();
        const QString sql = QStringLiteral("select g.id, g.g_sn, g.g_name, g.gc_sn, g.g_scjj, g.g_sj, g.g_pjjj, "
                                           "g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_jy, g.g_bz, g.g_zdkc, "
                                           "k.kc_sl, k.kc_zsl, k.kc_xssl, k.kc_cbj, k.kc_zsl * k.kc_cbj")
                            + p.body + QStringLiteral(" order by g.g_sn") + direction + QStringLiteral(", g.id")
                            + direction;
        m_db.forEach(sql, p.bodyParams, [&](const RowView &r) {
            const qint64 id = r.integer(Id);
            if (!m_started || id != m_id) {
                finish(each);
                start(r, id);
            }
            add(r);
        });
        finish(each);
    }

private:
    // The columns of a stock row in the statement above.
    enum : int { Id, Code, Name, Category, ScJj, Sj, PjJj, Unit, Size, Colour, Maker, Disabled, Note, Floor,
                 Qty, BookQty, Sold, CostPrice, BookCost };
    // The columns of a list row (see currentStockSql).
    static constexpr int Columns = 18;

    void start(const RowView &r, qint64 id)
    {
        m_started = true;
        m_id = id;
        static constexpr std::pair<int, int> shown[] = {{0, Code}, {1, Name}, {2, Category}, {6, ScJj}, {8, Sj},
                                                        {11, Unit}, {12, Size}, {13, Colour}, {14, Maker},
                                                        {15, Disabled}, {16, Note}, {17, Floor}};
        for (const auto &[column, from] : shown)
            m_row.set(column, r.value(from));
        m_price = readersums::Number::of(r, Sj);
        m_average = r.value(PjJj);
        m_qty = m_bookQty = m_sold = m_bookCost = {};
        m_cost = {};
    }

    void add(const RowView &r)
    {
        using readersums::Number;
        m_qty.add(Number::of(r, Qty));
        m_bookQty.add(Number::of(r, BookQty));
        m_sold.add(Number::of(r, Sold));
        if (m_one)
            m_cost.add(Number::of(r, CostPrice));
        else
            m_bookCost.add(Number::of(r, BookCost));
    }

    // The goods read, if it is listed.
    void finish(const std::function<void(const RowView &)> &each)
    {
        using namespace readersums;
        if (!m_started)
            return;
        m_started = false;
        const Number qty = m_qty.result(), bookQty = m_bookQty.result();
        Number cost;
        if (m_one)
            cost = rounded(m_cost.result(), AmountDecimals);
        else {
            const std::optional<int> book = compare(bookQty, 0);
            if (!bookQty.known())
                cost = Number{Number::Unknown};
            else if (book.value_or(0) != 0)
                cost = absolute(rounded(quotient(asReal(m_bookCost.result()), bookQty), AmountDecimals));
            else
                cost = Number::of(m_average);
        }
        const Number saleValue = times(m_price, qty);
        const Number stockValue = rounded(times(cost, qty), m_totalDecimals);
        const std::optional<bool> listed = kept(qty);
        const Number sold = m_sold.result();
        if (!listed || !qty.known() || !sold.known() || !cost.known() || !saleValue.known() || !stockValue.known()) {
            readAlone(each);
            return;
        }
        if (!*listed)
            return;
        m_row.set(3, qty.value());
        m_row.set(4, bookQty.value());
        m_row.set(5, sold.value());
        m_row.set(7, cost.value());
        m_row.set(9, saleValue.value());
        m_row.set(10, stockValue.value());
        each(m_row);
    }

    // Whether the sums pass the conditions on them; nullopt when that is not known.
    std::optional<bool> kept(const readersums::Number &qty) const
    {
        if (!qty.known())
            return std::nullopt;
        const std::optional<int> zero = readersums::compare(qty, 0);
        if (m_filter.hideZero && zero.value_or(0) == 0)
            return false;
        static const QStringList comparisons{QStringLiteral("="),  QStringLiteral(">="), QStringLiteral("<="),
                                             QStringLiteral("<>"), QStringLiteral(">"),  QStringLiteral("<")};
        const int op = int(comparisons.indexOf(m_filter.comparison));
        if (op < 0)
            return true;
        const std::optional<int> c = readersums::compare(qty, m_filter.stockBound);
        if (!c)
            return false; // NULL passes no comparison
        switch (op) {
        case 0:
            return *c == 0;
        case 1:
            return *c >= 0;
        case 2:
            return *c <= 0;
        case 3:
            return *c != 0;
        case 4:
            return *c > 0;
        default:
            return *c < 0;
        }
    }

    // The goods read by the list's statement alone.
    void readAlone(const std::function<void(const RowView &)> &each)
    {
        Params params;
        m_db.forEach(listSql(m_filter, m_narrowed, params, false, QStringLiteral(" and g.id = ?"), {m_id}), params,
                     each);
    }

    Database &m_db;
    const CurrentStockFilter &m_filter;
    const GoodsSearchIndex::Narrowing &m_narrowed;
    const bool m_one;
    const int m_totalDecimals;
    readersums::ValuesRow m_row;
    bool m_started = false;
    qint64 m_id = 0;
    readersums::Number m_price;
    QVariant m_average;
    readersums::Sum m_qty, m_bookQty, m_sold, m_bookCost;
    readersums::Max m_cost;
};

} // namespace

CurrentStockPages::CurrentStockPages(Database &db, const CurrentStockFilter &filter)
    : KeyedPages(db, KeyedStatement{}), m_db(db), m_filter(filter), m_narrowed(keywordNarrowing(db, filter.keyword)),
      m_field(sortable.contains(filter.sortField) ? filter.sortField : QStringLiteral("g_sn")),
      m_nullsFirst(NullsSortFirst(db)),
      m_span(qint64(db.number(QStringLiteral("select coalesce(max(id), 0) + 1 from jxc_goodsclass"))))
{
}

QString CurrentStockPages::statement(const QString &where, const Params &whereParams, const QString &having,
                                     const Params &havingParams, Params &params) const
{
    const ListParts p = listParts(m_filter, m_narrowed);
    params = p.selectParams;
    params << m_span;
    params << p.bodyParams + whereParams + p.groupParams + havingParams;
    return p.select + QStringLiteral(", g.id * cast(? as bigint) + coalesce(c.id, 0) id") + p.body + where + p.group
           + having;
}

QString CurrentStockPages::order(bool reversed) const
{
    // Reversed, every term the other way round, the NULLs with them: on either engine a
    // NULL sorts at one end of an ascending order and at the other of a descending one.
    const QString direction = m_filter.descending != reversed ? QStringLiteral(" desc") : QString();
    if (m_field == QLatin1String("g_sn"))
        return QStringLiteral(" order by g.g_sn") + direction + QStringLiteral(", g.id") + direction
               + QStringLiteral(", c.id") + direction;
    // Equal values in code order, then by the ids, whichever way the column is sorted.
    const QString ties = reversed ? QStringLiteral(" desc") : QString();
    return QStringLiteral(" order by ") + orderTerm(m_field) + direction + QStringLiteral(", g.g_sn") + ties
           + QStringLiteral(", g.id") + ties + QStringLiteral(", c.id") + ties;
}

void CurrentStockPages::beyond(const Row &r, bool before, QString &where, Params &whereParams, QString &having,
                               Params &havingParams) const
{
    const qint64 id = r.integer(QStringLiteral("id"));
    const Params ties{r.value(QStringLiteral("g_sn")), id / m_span, id % m_span};
    if (m_field == QLatin1String("g_sn")) {
        // By the code index: (code, id, category row) past the row's.
        where = QStringLiteral(" and ") + Ties + (m_filter.descending != before ? QStringLiteral(" < (?, ?, ?)")
                                                                              : QStringLiteral(" > (?, ?, ?)"));
        whereParams = ties;
        return;
    }
    // A column's value past the row's, or the same value and the ties past the row's; the
    // NULLs where the engine's order puts them (a page before the row: the order reversed).
    const bool descending = m_filter.descending != before;
    const bool nullsFirst = m_nullsFirst != descending;
    const QString tiesPast = Ties + (before ? QStringLiteral(" < (?, ?, ?)") : QStringLiteral(" > (?, ?, ?)"));
    Params p;
    const QVariant value = r.value(m_field);
    QString condition;
    if (value.isNull()) {
        condition = sortExpression(m_filter, m_field, p) + QStringLiteral(" is null and ") + tiesPast;
        p << ties;
        if (nullsFirst)
            condition += QStringLiteral(" or ") + sortExpression(m_filter, m_field, p) + QStringLiteral(" is not null");
    } else {
        condition = sortExpression(m_filter, m_field, p) + (descending ? QStringLiteral(" < ?") : QStringLiteral(" > ?"));
        p << value;
        condition += QStringLiteral(" or ") + sortExpression(m_filter, m_field, p) + QStringLiteral(" = ? and ") + tiesPast;
        p << value << ties;
        if (!nullsFirst)
            condition += QStringLiteral(" or ") + sortExpression(m_filter, m_field, p) + QStringLiteral(" is null");
    }
    having = QStringLiteral(" and (") + condition + QLatin1Char(')');
    havingParams = p;
}

RowPage CurrentStockPages::page(const Row *from, bool backwards, int n) const
{
    if (n <= 0)
        return {};
    QString where, having;
    Params whereParams, havingParams, params;
    if (from)
        beyond(*from, backwards, where, whereParams, having, havingParams);
    const QString sql =
        statement(where, whereParams, having, havingParams, params) + order(backwards) + QStringLiteral(" limit ?");
    params << n;
    RowPage rows = m_db.queryPage(sql, params, n);
    // Read backwards from the row (or the end), nearest first: given in the list's order.
    if (backwards)
        rows.reverse();
    return rows;
}

RowPage CurrentStockPages::first(int n) const { return page(nullptr, false, n); }

RowPage CurrentStockPages::after(const Row &last, int n) const { return page(&last, false, n); }

RowPage CurrentStockPages::before(const Row &first, int n) const { return page(&first, true, n); }

RowPage CurrentStockPages::last(int n) const { return page(nullptr, true, n); }

void CurrentStockPages::forEachCategoryName(CategoryNames &names, const QVariant &code,
                                            const std::function<void(const QVariant &)> &each) const
{
    // A goods' rows by its category rows' ids, which the code order takes the same way.
    const bool reversed = m_field == QLatin1String("g_sn") && m_filter.descending;
    const QList<QVariant> &of = names.of(code);
    for (qsizetype i = 0; i < of.size(); ++i)
        each(of.at(reversed ? of.size() - 1 - i : i));
}

void CurrentStockPages::forEach(const std::function<void(const RowView &)> &each) const
{
    Params params;
    // In the order of the category names, the rows are joined to them.
    if (m_field == QLatin1String("gc_name")) {
        m_db.forEach(listSql(m_filter, m_narrowed, params), params, each);
        return;
    }
    CategoryNames names(m_db);
    const auto named = [&](const RowView &r) {
        forEachCategoryName(names, r.value(CategoryColumn), [&](const QVariant &name) { each(NamedRow(r, name)); });
    };
    // In code order the rows come as the goods' sums are to be read.
    if (m_field == QLatin1String("g_sn") && readersums::ReaderSumsExact(m_db)) {
        FoldedList(m_db, m_filter, m_narrowed).forEach(named);
        return;
    }
    m_db.forEach(listSql(m_filter, m_narrowed, params, false), params, named);
}

Rows CurrentStockPages::all() const
{
    Params params;
    if (m_field == QLatin1String("gc_name"))
        return m_db.query(listSql(m_filter, m_narrowed, params), params);
    CategoryNames names(m_db);
    const Rows read = m_db.query(listSql(m_filter, m_narrowed, params, false), params);
    Rows rows;
    rows.reserve(read.size());
    for (const Row &r : read)
        forEachCategoryName(names, r.value(CategoryColumn), [&](const QVariant &name) {
            rows << r;
            rows.last().set(QStringLiteral("gc_name"), name);
        });
    return rows;
}

QPair<QString, Params> CurrentStockPages::aggregateStatement(const QString &expressions,
                                                             const Params &expressionParams) const
{
    Params params;
    const QString list = statement({}, {}, {}, {}, params);
    return {QStringLiteral("select ") + expressions + QStringLiteral(" from (") + list + QStringLiteral(") s"),
            expressionParams + params};
}

std::optional<Row> CurrentStockPages::rowWithId(qint64 id) const
{
    if (id < 0 || m_span <= 0)
        return std::nullopt;
    Params params;
    const QString sql = statement(QStringLiteral(" and g.id = ? and coalesce(c.id, 0) = ?"), {id / m_span, id % m_span},
                                  {}, {}, params);
    const Rows rows = m_db.query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

int CurrentStockPages::positionOf(const Row &row) const
{
    // The rows the order puts before it.
    QString where, having;
    Params whereParams, havingParams, params;
    beyond(row, true, where, whereParams, having, havingParams);
    const QString before = statement(where, whereParams, having, havingParams, params);
    return int(m_db.number(QStringLiteral("select count(*) from (") + before + QStringLiteral(") s"), params));
}

QString currentStockTotalsSql(Database &db, const CurrentStockFilter &f, Params &params)
{
    params.clear();
    QString sql = QStringLiteral(
        "select coalesce(sum(k.kc_sl), 0) q, coalesce(sum(k.kc_zsl), 0) b, coalesce(sum(k.kc_xssl), 0) s, "
        "coalesce(sum(k.kc_sl * g.g_sj), 0) v, coalesce(sum(k.kc_sl * k.kc_cbj), 0) c "
        "from jxc_kcsp k join jxc_goods g on g.g_sn = k.g_sn where 1 = 1");
    if (f.warehouseSn != QLatin1String("-1")) {
        sql += QStringLiteral(" and k.ck_sn = ?");
        params << f.warehouseSn;
    }
    sql += goodsConditions(f.categorySn, f.keyword, f.showDisabled, currentKeyFields, params,
                           keywordNarrowing(db, f.keyword));
    if (f.hideZero) {
        if (f.warehouseSn != QLatin1String("-1"))
            sql += QStringLiteral(" and k.kc_sl <> 0");
        else
            sql += QStringLiteral(" and k.g_sn in (select g_sn from jxc_kcsp group by g_sn having sum(kc_sl) <> 0)");
    }
    return sql;
}

StockTotals stockTotalsOf(const Row &row)
{
    StockTotals t;
    if (row.columnCount() > 0) {
        t.qty = row.num(QStringLiteral("q"));
        t.bookQty = row.num(QStringLiteral("b"));
        t.sold = row.num(QStringLiteral("s"));
        t.saleValue = row.num(QStringLiteral("v"));
        t.stockValue = row.num(QStringLiteral("c"));
    }
    return t;
}

StockTotals currentStockTotals(Database &db, const CurrentStockFilter &f)
{
    Params params;
    const QString sql = currentStockTotalsSql(db, f, params);
    const auto r = db.one(sql, params);
    return stockTotalsOf(r ? *r : Row());
}

QString historyStockSql(Database &db, const HistoryFilter &f, const QString &operatorName, Params &params)
{
    const QString cutOff = f.day + QStringLiteral(" 23:59:59");
    db.exec(QStringLiteral("delete from jxc_jxchz where a_name = ?"), {operatorName});
    // Per goods the row with the highest id among its rows of the latest day up to the cut-off.
    // Only the goods with a stock row in the warehouse are listed, so only they are looked up:
    // two seeks each in the ledger's own order (goods, warehouse, date), one for the latest
    // day and one for that day's rows. The latest day, cut from a date, is compared with the
    // ledger's dates as a key text, so that the second seek starts at that day on a server too.
    const QString latestDay =
        KeyText(db, QStringLiteral("substr((select max(m.gl_kdrq) from jxc_goodslist m where m.g_sn = k.g_sn "
                                   "and m.ck_sn = k.ck_sn and m.gl_kdrq <= ?), 1, 10)"));
    db.exec(QStringLiteral(
                "insert into jxc_jxchz (g_sn, ck_sn, id2, a_name) "
                "select p.g_sn, p.ck_sn, (select max(l.id) from jxc_goodslist l where l.g_sn = p.g_sn "
                "and l.ck_sn = p.ck_sn and l.gl_kdrq >= p.d and l.gl_kdrq <= ? and substr(l.gl_kdrq, 1, 10) = p.d), ? "
                "from (select k.g_sn, k.ck_sn, ")
                + latestDay
                + QStringLiteral(" d from (select distinct g_sn, ck_sn from jxc_kcsp where ck_sn = ?) k) p "
                                 "where p.d is not null"),
            {cutOff, operatorName, cutOff, f.warehouseSn});
    params.clear();
    QString sql = QStringLiteral(
        "select g.g_sn, g.g_name, c.gc_name, g.dw_name, g.gg_name, g.color_name, l.gl_pjjj, l.gl_kc, "
        "l.gl_kczje from jxc_jxchz h join jxc_goodslist l on l.id = h.id2 "
        "join jxc_goods g on g.g_sn = h.g_sn left join jxc_goodsclass c on c.gc_sn = g.gc_sn "
        "left join jxc_ckxx w on w.ck_sn = h.ck_sn "
        "where h.a_name = ? and exists (select 1 from jxc_kcsp k where k.g_sn = h.g_sn and k.ck_sn = h.ck_sn)");
    params << operatorName;
    sql += goodsConditions(f.categorySn, f.keyword, false,
                           {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"),
                            QStringLiteral("g.gg_name"), QStringLiteral("g.color_name"), QStringLiteral("w.ck_name")},
                           params);
    return sql + QStringLiteral(" order by g.g_sn");
}

} // namespace stock

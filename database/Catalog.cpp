// The table catalogue, built once from the raw column lists and seed rows.
#include "database/Catalog.h"

#include "database/CatalogData.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

namespace schema {

namespace {

// Tables that ClearBusinessData leaves as they are: master data, operators, members,
// the main settings, and the first-in-first-out layers.
const char *const keptByClearing[] = {
    "jxc_skin",    "jxc_goodsclass", "jxc_goods",   "jxc_color", "jxc_dw",     "jxc_ggxh",     "jxc_ckxx",
    "jxc_kcsp",    "jxc_ghsxx",      "jxc_ghstype", "jxc_zone",  "jxc_khxx",   "jxc_khtype",   "jxc_user",
    "jxc_admin",   "jxc_company",    "jxc_hyfl",    "jxc_hyxx",  "jxc_hyjbxx", "jxc_posprint", "jxc_gnb",
    "jxc_posfont", "jxc_role",       "jxc_mryt",    "jxc_xtcs",  "jxc_rklist", "jxc_cklist",
};

struct RawIndex {
    const char *table;
    const char *name;
    const char *columns;
    const char *where = nullptr;
};

// Secondary indexes, none of them unique: duplicate document numbers can exist until the
// audit repairs them. The ledger, partner-account, invoice and cash-journal indexes follow
// the running-balance recomputations (one goods/partner/account, from a date on, in id
// order); the document-number indexes serve the number drawing and the look-ups by number.
const RawIndex indexes[] = {
    {"jxc_goods", "idxgsngoods", "g_sn"},
    // The names and texts a line of a sale shows of its goods, so that a report of many lines
    // reads them from the index without going to each goods' row.
    {"jxc_goods", "idx_goods_shown", "g_sn, g_name, dw_name, gg_name, color_name"},
    // Codes that postings and windows look up by equality: a scanned barcode, a member's
    // code or card, a supplier, customer, warehouse or staff code.
    {"jxc_goods", "idx_goods_sptm", "g_sptm"},
    // The few goods whose code or barcode is longer than a scanned one (GoodsSearchIndex).
    {"jxc_goods", "idx_goods_sptm_len", "length(g_sptm)"},
    {"jxc_goods", "idx_goods_sn_len", "length(g_sn)"},
    // The goods pickers list the goods most often bought first and page through them.
    {"jxc_goods", "idx_goods_picker", "g_cgpl desc, g_sn"},
    // Lists of goods show each one's category name.
    {"jxc_goodsclass", "idx_goodsclass_sn", "gc_sn"},
    {"jxc_hyxx", "idx_hyxx_sn", "hy_sn"},
    {"jxc_hyxx", "idx_hyxx_bh", "hy_bh"},
    {"jxc_ghsxx", "idx_ghsxx_sn", "ghs_sn"},
    {"jxc_khxx", "idx_khxx_sn", "kh_sn"},
    {"jxc_ckxx", "idx_ckxx_sn", "ck_sn"},
    {"jxc_user", "idx_user_sn", "u_sn"},
    // The next code of the tables that grow is their greatest in the order of the drawing,
    // the longest first (GetNextSn), and the greatest six-digit card number.
    {"jxc_hyxx", "idx_hyxx_sn_next", "length(hy_sn), hy_sn"},
    {"jxc_hyxx", "idx_hyxx_bh_next", "length(hy_bh), hy_bh"},
    {"jxc_ghsxx", "idx_ghsxx_sn_next", "length(ghs_sn), ghs_sn"},
    {"jxc_khxx", "idx_khxx_sn_next", "length(kh_sn), kh_sn"},
    // A supplier or customer is found by its name: an import refuses a name that is taken.
    {"jxc_ghsxx", "idx_ghsxx_name", "ghs_name"},
    {"jxc_khxx", "idx_khxx_name", "kh_name"},
    // First-in-first-out layers by goods and warehouse in age order, by document; the
    // allocations by their document and by the layer's document.
    {"jxc_rklist", "idx_rklist_goods", "g_sn, ck_sn, gl_kdrq, id"},
    {"jxc_rklist", "idx_rklist_djh", "gl_djh, id2"},
    {"jxc_cklist", "idx_cklist_djh", "gl_djh"},
    {"jxc_cklist", "idx_cklist_layer", "gl_djh2, rkid"},
    {"jxc_goodslist", "idx_goodslist_goods", "g_sn, ck_sn, gl_kdrq, id"},
    {"jxc_goodslist", "idx_goodslist_djh", "gl_djh"},
    // A period's rows by date, with the kind, quantity, amounts, price, profit, cashier and till
    // mark the statistics sum and the document number the sales detail lists, so that they are
    // read from the index and the other part alone: the run part, clustered on the goods, would
    // be sought at random for every row of the period. The ids of a date in order, so that the
    // other part is read in its own order.
    {"jxc_goodslist", "idx_goodslist_date",
     "gl_kdrq, id, gl_flag, gl_djh, gl_sl, gl_je, gl_dj, gl_zje, gl_lr, a_name, gl_fdmc"},
    // The till's sales and returns of a period, with the quantity, amount, profit and cashier
    // the counter rankings sum: only those rows, read from the index alone (the goods ranking
    // reads the other part for the names, in id order).
    {"jxc_goodslist", "idx_goodslist_till", "gl_kdrq, id, g_sn, ck_sn, gl_sl, gl_zje, gl_lr, a_name, gl_flag, gl_fdmc",
     "gl_fdmc = '99' and gl_flag in ('xs', 'xt')"},
    // The opening rows that the stock recalculation deletes before it re-runs: few among
    // many, and only they are kept in it.
    {"jxc_goodslist", "idx_goodslist_qc", "id", "gl_flag = 'qc'"},
    {"jxc_kcsp", "idx_kcsp_goods", "g_sn, ck_sn"},
    // The month snapshots still to be set from their warehouse's stock as it stands (see
    // StockSnapshotMarks in Schema.h): the stock rows' triggers look them up by warehouse.
    {"jxc_kcjs", "idx_kcjs_stale", "ck_sn", "js_stale = 1"},
    {"jxc_ysyfk", "idx_ysyfk_partner", "k_type, k_ghskh, k_rq, id"},
    // A period's customer or supplier account rows of every partner, for the statistics of
    // the period (the partner's index above reads them from all time).
    {"jxc_ysyfk", "idx_ysyfk_date", "k_type, k_rq"},
    {"jxc_ysyfk", "idx_ysyfk_djh", "gl_djh"},
    {"jxc_ysyfk", "idx_ysyfk_djh2", "gl_djh2"},
    {"jxc_fpdjb", "idx_fpdjb_partner", "fp_type, fp_ghskh, fp_rq, id"},
    {"jxc_fpdjb", "idx_fpdjb_djh", "gl_djh"},
    {"jxc_xjyh", "idx_xjyh_account", "xj_kmmc, xj_rq, id"},
    {"jxc_xjyh", "idx_xjyh_djh", "gl_djh"},
    {"jxc_jhd", "idx_jhd_djh", "j_sn"},
    {"jxc_jhsp", "idx_jhsp_djh", "j_sn"},
    {"jxc_jhsp", "idx_jhsp_id2", "id2"},
    // A goods' purchase lines, for a sales return's cost. The receipt's number after the code,
    // so that a statement naming both seeks both: by the code alone it would read the discount
    // line of every receipt.
    {"jxc_jhsp", "idx_jhsp_goods", "g_sn, j_sn"},
    {"jxc_thd", "idx_thd_djh", "gl_djh"},
    {"jxc_thsp", "idx_thsp_djh", "gl_djh"},
    {"jxc_thsp", "idx_thsp_id2", "id2"},
    {"jxc_lsxsd", "idx_lsxsd_djh", "gl_djh"},
    // The counter-sale reports read the sale headers of a period.
    {"jxc_lsxsd", "idx_lsxsd_xsrq", "ls_xsrq"},
    // A member's sales and returns, counted and listed as the front desk takes the member.
    {"jxc_lsxsd", "idx_lsxsd_member", "hy_sn"},
    {"jxc_lsxssp", "idx_lsxssp_djh", "gl_djh"},
    // The sale line that a goods issue or its cancellation counts out against.
    {"jxc_lsxssp", "idx_lsxssp_id2", "id2"},
    {"jxc_lsxssptemp", "idx_lsxssptemp_djh", "gl_djh"},
    {"jxc_posxssp", "idx_posxssp_djh", "gl_djh"},
    {"jxc_posxsd", "idx_posxsd_djh", "gl_djh"},
    // The till's records of a day, for a shift's start; the held sales by date, few among the
    // returns, so that those of the days before are deleted without reading the returns.
    {"jxc_posxsd", "idx_posxsd_xsrq", "pos_xsrq"},
    {"jxc_posxsd", "idx_posxsd_held", "pos_xsrq", "pos_note = 'gd'"},
    {"jxc_xsthd", "idx_xsthd_djh", "gl_djh"},
    {"jxc_xsthd", "idx_xsthd_member", "hy_sn"},
    {"jxc_xsthsp", "idx_xsthsp_djh", "gl_djh"},
    // What earlier returns took back of a sale line.
    {"jxc_xsthsp", "idx_xsthsp_sale", "gl_djh2, id2"},
    {"jxc_rkd", "idx_rkd_djh", "gl_djh"},
    {"jxc_rksp", "idx_rksp_djh", "gl_djh"},
    {"jxc_ckd", "idx_ckd_djh", "gl_djh"},
    {"jxc_cksp", "idx_cksp_djh", "gl_djh"},
    {"jxc_crk", "idx_crk_djh", "gl_djh"},
    {"jxc_kcdbd", "idx_kcdbd_djh", "gl_djh"},
    {"jxc_dbsp", "idx_dbsp_djh", "gl_djh"},
    {"jxc_kcpd", "idx_kcpd_djh", "gl_djh"},
    // A warehouse's stocktakes after a date.
    {"jxc_kcpd", "idx_kcpd_ck", "ck_sn, pd_rq"},
    {"jxc_kcpdsp", "idx_kcpdsp_djh", "gl_djh"},
    {"jxc_bsd", "idx_bsd_djh", "gl_djh"},
    {"jxc_bssp", "idx_bssp_djh", "gl_djh"},
    {"jxc_byd", "idx_byd_djh", "gl_djh"},
    {"jxc_bysp", "idx_bysp_djh", "gl_djh"},
    {"jxc_cfd", "idx_cfd_djh", "gl_djh"},
    {"jxc_cfsp", "idx_cfsp_djh", "gl_djh"},
    {"jxc_kbd", "idx_kbd_djh", "gl_djh"},
    {"jxc_kbsp", "idx_kbsp_djh", "gl_djh"},
    {"jxc_ysyfk_dj", "idx_ysyfk_dj_djh", "gl_djh"},
    {"jxc_hyxf", "idx_hyxf_djh", "gl_djh"},
    // A member's top-ups and instalments, looked for at each of the member's sales.
    {"jxc_hyxf", "idx_hyxf_member", "hy_sn"},
    {"jxc_hycsjl", "idx_hycsjl_djh", "gl_djh"},
    {"jxc_dhd", "idx_dhd_djh", "gl_djh"},
    {"jxc_smshy", "idx_smshy_djh", "gl_djh"},
    {"jxc_yyfy", "idx_yyfy_djh", "gl_djh"},
};

struct RawSplit {
    const char *table;
    const char *key;
    const char *running;
    const char *rewritten; // of `running`, what a re-run writes again
};

// The tables whose running balances are re-run from a date on: their run part is
// clustered on the re-run's order, so a back-dated document rewrites neighbouring pages.
// The ledger's run part also holds what the till's index carries (see idx_goodslist_till).
const RawSplit splits[] = {
    {"jxc_goodslist", "g_sn, ck_sn, gl_kdrq, id",
     "gl_flag, gl_djh, gl_sl, gl_je, gl_dj, gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje, gl_zje, gl_lr, gl_fdmc, a_name",
     "gl_sqsl, gl_sqje, gl_pjjj, gl_kc, gl_kczje"},
    {"jxc_ysyfk", "k_type, k_ghskh, k_rq, id", "k_qcje, k_yfje, k_sfje, k_ljje, gl_djh, gl_djh2", "k_ljje"},
    {"jxc_fpdjb", "fp_type, fp_ghskh, fp_rq, id", "fp_check, fp_qcje, fp_yfje, fp_kpje, fp_ljje, gl_djh", "fp_ljje"},
    {"jxc_xjyh", "xj_kmmc, xj_rq, id", "xj_chk, xj_je, xj_ljje, gl_djh", "xj_ljje"},
};

QStringList names(const char *list)
{
    QStringList out;
    for (const QString &c : QString::fromLatin1(list).split(QLatin1Char(',')))
        out << c.trimmed();
    return out;
}

ColumnDef parseColumn(const QString &table, const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\w+) (varchar|nvarchar|numeric|int|integer|bit|text)(\((\d+)(,\d+)?\))?( not null)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        throw std::logic_error(QStringLiteral("bad column in %1: %2").arg(table, text).toStdString());
    ColumnDef c;
    c.name = m.captured(1);
    c.type = m.captured(2);
    c.declared = c.type + m.captured(3);
    if (c.type == QLatin1String("varchar") || c.type == QLatin1String("nvarchar"))
        c.width = m.captured(4).toInt();
    c.notNull = !m.captured(6).isEmpty() || c.isBit();
    return c;
}

TableDef buildTable(const data::RawTable &raw)
{
    TableDef t;
    t.name = QString::fromLatin1(raw.name);
    ColumnDef id;
    id.name = QStringLiteral("id");
    id.type = QStringLiteral("counter");
    id.declared = QStringLiteral("integer");
    id.notNull = true;
    t.columns << id;
    // Columns are parted by ", "; the comma of "numeric(28,8)" has no blank after it.
    const auto parts = QString::fromLatin1(raw.columns).split(QStringLiteral(", "));
    for (const QString &p : parts)
        t.columns << parseColumn(t.name, p);
    for (const char *kept : keptByClearing)
        if (t.name == QLatin1String(kept))
            t.clearedWithBusinessData = false;
    for (const RawSplit &sp : splits)
        if (t.name == QLatin1String(sp.table)) {
            t.split = SplitDef{names(sp.key), names(sp.running), names(sp.rewritten), {}};
            for (const QString &c : t.split->key + t.split->running)
                t.split->runNames.insert(c.toLower());
        }
    for (const RawIndex &ix : indexes)
        if (t.name == QLatin1String(ix.table)) {
            IndexDef d{QString::fromLatin1(ix.name), names(ix.columns), QString::fromLatin1(ix.where)};
            // The run part is already clustered on its key.
            if (t.split && d.columns == t.split->key)
                continue;
            t.indexes << d;
        }
    return t;
}

QVector<TableDef> build()
{
    QVector<TableDef> list;
    list.reserve(data::tableCount);
    for (int i = 0; i < data::tableCount; ++i)
        list << buildTable(data::tables[i]);
    return list;
}

QMutex extraMutex;
QHash<QString, SeedProvider> &extraSeeds()
{
    static QHash<QString, SeedProvider> map;
    return map;
}

} // namespace

bool ColumnDef::isText() const
{
    return type == QLatin1String("varchar") || type == QLatin1String("nvarchar") || type == QLatin1String("text");
}

bool ColumnDef::isNumber() const
{
    return type == QLatin1String("numeric") || type == QLatin1String("int") || type == QLatin1String("integer")
           || isBit();
}

QString ColumnDef::definition(DatabaseEngine engine) const
{
    if (engine == DatabaseEngine::Postgres) {
        // An identity never gives a number twice, even after a delete or a rolled-back insert;
        // "by default" lets a copy of the books keep its ids.
        if (isKey())
            return name + QStringLiteral(" bigint generated by default as identity primary key");
        if (isBit())
            return name + QStringLiteral(" yesno"); // the domain is 0 or 1, default 0, never NULL
        QString sql = name + QLatin1Char(' ');
        if (isText())
            sql += QStringLiteral("citext"); // compared without regard to letter case
        else if (type == QLatin1String("int") || type == QLatin1String("integer"))
            sql += QStringLiteral("bigint"); // SQLite's integers have 64 bits
        else
            sql += declared;
        if (notNull)
            sql += QStringLiteral(" not null");
        if (width > 0)
            sql += QStringLiteral(" constraint len_%1 check (char_length(%1) <= %2)").arg(name).arg(width);
        return sql;
    }
    if (isKey())
        return name + QStringLiteral(" integer constraint StatePrimary primary key autoincrement");
    // Yes/no columns could never hold NULL in the original engine; code relies on 0/1.
    if (isBit())
        return name + QStringLiteral(" bit not null default 0");
    QString sql = name + QLatin1Char(' ') + declared;
    if (notNull)
        sql += QStringLiteral(" not null");
    // Codes, names and card numbers compare without regard to letter case.
    if (isText())
        sql += QStringLiteral(" collate nocase");
    // An over-long text is refused, never cut: the access layer turns the failure of
    // "len_<column>" into a message that names the column.
    if (width > 0)
        sql += QStringLiteral(" constraint len_%1 check (length(%1) <= %2)").arg(name).arg(width);
    return sql;
}

const ColumnDef *TableDef::column(const QString &n) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

QString TableDef::runByKey(const Database &db) const
{
    // On the server the run part is a view of the one table, whose planner takes the
    // re-run index for a whole key by itself.
    if (db.engine() == DatabaseEngine::Postgres)
        return runTable();
    // The key of a WITHOUT ROWID table is its first automatic index.
    return runTable() + QStringLiteral(" indexed by sqlite_autoindex_") + runTable() + QStringLiteral("_1");
}

QString TableDef::rerunIndexSql() const
{
    if (!split)
        return {};
    QStringList running;
    for (const QString &c : split->running)
        if (!split->key.contains(c, Qt::CaseInsensitive) && !split->rewritten.contains(c, Qt::CaseInsensitive))
            running << c;
    return QStringLiteral("create index ") + name + QStringLiteral("_rerun on ") + name + QStringLiteral(" (")
           + split->key.join(QStringLiteral(", ")) + QLatin1Char(')')
           + (running.isEmpty() ? QString()
                                : QStringLiteral(" include (") + running.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

bool SplitDef::inRun(const QString &column) const
{
    // Columns are named in lower case nearly always: only another spelling is lower-cased.
    const bool lower = std::none_of(column.cbegin(), column.cend(), [](QChar c) { return c.isUpper(); });
    return runNames.contains(lower ? column : column.toLower());
}

QStringList TableDef::createSql(DatabaseEngine engine) const
{
    QStringList defs;
    if (engine == DatabaseEngine::Postgres) {
        for (const ColumnDef &c : columns) {
            const bool key = split && split->key.contains(c.name, Qt::CaseInsensitive) && !c.isKey();
            // A key column of the re-run order is never NULL, as in the SQLite run part.
            defs << (key ? c.definition(engine) + QStringLiteral(" not null default ''") : c.definition(engine));
        }
        QStringList list{QStringLiteral("create table ") + name + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
                         + QLatin1Char(')')
                         + (split ? QStringLiteral(" with (fillfactor = %1)").arg(RerunFillFactor) : QString())};
        if (split) {
            list << rerunIndexSql();
            // The two parts by the names the statements of the books use, as views of the
            // one table: each reads, updates and deletes its rows (a delete through either
            // takes the whole row).
            QStringList runCols{QStringLiteral("id")}, dataCols{QStringLiteral("id")};
            for (const ColumnDef &c : columns)
                if (!c.isKey())
                    (split->inRun(c.name) ? runCols : dataCols) << c.name;
            list << QStringLiteral("create view ") + runTable() + QStringLiteral(" as select ")
                        + runCols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + name;
            list << QStringLiteral("create view ") + dataTable() + QStringLiteral(" as select ")
                        + dataCols.join(QStringLiteral(", ")) + QStringLiteral(" from ") + name;
        }
        return list;
    }
    if (!split) {
        for (const ColumnDef &c : columns)
            defs << c.definition();
        return {QStringLiteral("create table ") + name + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
                + QLatin1Char(')')};
    }
    const SplitDef &sp = *split;
    QStringList dataDefs, runDefs;
    for (const ColumnDef &c : columns) {
        const bool key = sp.key.contains(c.name, Qt::CaseInsensitive);
        if (c.isKey()) {
            dataDefs << c.definition();
            runDefs << c.name + QStringLiteral(" integer not null");
        } else if (sp.inRun(c.name)) {
            // A key column is never NULL: a row without one would have no place in the order.
            runDefs << (key ? c.definition() + QStringLiteral(" not null default ''") : c.definition());
        } else {
            dataDefs << c.definition();
        }
    }
    const QString data = dataTable(), runT = runTable();
    return QStringList{
               QStringLiteral("create table ") + data + QStringLiteral(" (") + dataDefs.join(QStringLiteral(", "))
                   + QLatin1Char(')'),
               QStringLiteral("create table ") + runT + QStringLiteral(" (") + runDefs.join(QStringLiteral(", "))
                   + QStringLiteral(", primary key (") + sp.key.join(QStringLiteral(", "))
                   + QStringLiteral(")) without rowid"),
               QStringLiteral("create unique index ") + runT + QStringLiteral("_id on ") + runT
                   + QStringLiteral(" (id)"),
           }
           + viewSql();
}

QStringList TableDef::viewSql() const
{
    if (!split)
        return {};
    const SplitDef &sp = *split;
    QStringList dataCols, runCols, viewCols, dataNew, runNew, dataSet, runSet;
    for (const ColumnDef &c : columns) {
        const bool run = sp.inRun(c.name);
        const bool key = sp.key.contains(c.name, Qt::CaseInsensitive);
        viewCols << (run ? QStringLiteral("r.") : QStringLiteral("d.")) + c.name;
        if (c.isKey())
            continue;
        // Through the view a column not given arrives as NULL, and the defaults of the parts
        // do not apply: a key becomes '', a yes/no column 0.
        const QString value = key         ? QStringLiteral("coalesce(new.%1, '')").arg(c.name)
                              : c.isBit() ? QStringLiteral("coalesce(new.%1, 0)").arg(c.name)
                                          : QStringLiteral("new.") + c.name;
        (run ? runCols : dataCols) << c.name;
        (run ? runNew : dataNew) << value;
        (run ? runSet : dataSet) << c.name + QStringLiteral(" = ") + value;
    }
    const QString data = dataTable(), runT = runTable();
    return {
        // A left join on the unique id: a query that reads run columns only never touches the data part.
        QStringLiteral("create view ") + name + QStringLiteral(" as select ") + viewCols.join(QStringLiteral(", "))
            + QStringLiteral(" from ") + runT + QStringLiteral(" r left join ") + data
            + QStringLiteral(" d on d.id = r.id"),
        QStringLiteral("create trigger ") + name + QStringLiteral("_insert instead of insert on ") + name
            + QStringLiteral(" begin insert into ") + data + QStringLiteral(" (id, ")
            + dataCols.join(QStringLiteral(", ")) + QStringLiteral(") values (new.id, ")
            + dataNew.join(QStringLiteral(", ")) + QStringLiteral("); insert into ") + runT + QStringLiteral(" (id, ")
            + runCols.join(QStringLiteral(", ")) + QStringLiteral(") values (last_insert_rowid(), ")
            + runNew.join(QStringLiteral(", ")) + QStringLiteral("); end"),
        QStringLiteral("create trigger ") + name + QStringLiteral("_update instead of update on ") + name
            + QStringLiteral(" begin update ") + data + QStringLiteral(" set ") + dataSet.join(QStringLiteral(", "))
            + QStringLiteral(" where id = old.id; update ") + runT + QStringLiteral(" set ")
            + runSet.join(QStringLiteral(", ")) + QStringLiteral(" where id = old.id; end"),
        QStringLiteral("create trigger ") + name + QStringLiteral("_delete instead of delete on ") + name
            + QStringLiteral(" begin delete from ") + data + QStringLiteral(" where id = old.id; delete from ") + runT
            + QStringLiteral(" where id = old.id; end"),
    };
}

QStringList TableDef::indexSql(DatabaseEngine engine) const
{
    QStringList list;
    for (const IndexDef &ix : indexes) {
        QString on = name;
        if (split && engine == DatabaseEngine::Sqlite) {
            bool allRun = true;
            for (const QString &c : ix.columns)
                allRun = allRun && split->inRun(c);
            on = allRun ? runTable() : dataTable();
        }
        list << QStringLiteral("create index %1 on %2 (%3)").arg(ix.name, on, ix.columns.join(QStringLiteral(", ")))
                    + (ix.where.isEmpty() ? QString() : QStringLiteral(" where ") + ix.where);
    }
    return list;
}

QVector<SeedRow> TableDef::seedRows() const
{
    QVector<SeedRow> rows;
    const auto &own = data::seedProviders();
    if (const auto it = own.constFind(name); it != own.constEnd())
        rows = it.value()();
    SeedProvider extra;
    {
        QMutexLocker lock(&extraMutex);
        extra = extraSeeds().value(name);
    }
    if (extra)
        rows += extra();
    return rows;
}

const QVector<TableDef> &allTables()
{
    static const QVector<TableDef> tables = build();
    return tables;
}

const TableDef &registryTable()
{
    static const TableDef t = [] {
        TableDef r = buildTable(data::registry);
        r.inCreateAll = false;
        r.clearedWithBusinessData = false;
        return r;
    }();
    return t;
}

const TableDef *findTable(const QString &name)
{
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        const auto &t = allTables();
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].name, i);
        return h;
    }();
    const auto it = byName.constFind(name.trimmed().toLower());
    return it == byName.constEnd() ? nullptr : &allTables()[it.value()];
}

QStringList tableNames()
{
    QStringList names;
    for (const TableDef &t : allTables())
        names << t.name;
    return names;
}

void registerSeedRows(const QString &table, SeedProvider provider)
{
    QMutexLocker lock(&extraMutex);
    if (provider)
        extraSeeds()[table.toLower()] = std::move(provider);
    else
        extraSeeds().remove(table.toLower());
}

QVariant seedValue(const ColumnDef &column, const QVariant &value)
{
    if (value.isNull() || !column.isNumber())
        return value;
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        bool ok = false;
        if (column.type == QLatin1String("numeric")) {
            const double d = s.toDouble(&ok);
            return ok ? QVariant(d) : value;
        }
        const qlonglong n = s.toLongLong(&ok);
        return ok ? QVariant(n) : value;
    }
    return value;
}

} // namespace schema

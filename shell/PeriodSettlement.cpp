// Period settlement: summary, deletions and carried-forward balances in one short write
// transaction, prepared outside the write lock.
#include "shell/PeriodSettlement.h"

#include "common/Session.h"
#include "database/BulkChange.h"
#include "database/Catalog.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "platform/AppHome.h"
#include "platform/SafePath.h"
#include "shell/DatabaseBackup.h"

#include <iterator>

namespace settlement {

namespace {

QString latin(const char *s) { return QString::fromLatin1(s); }

// One item of the summary. Expressions name header columns with "h." and line columns
// with "l."; a sum over line columns joins the lines to their counted headers.
struct SummaryItem {
    const char *caption;
    const char *header;
    const char *date;
    const char *status; // nullptr: every document counts
    const char *filter; // nullptr or a further condition on the header
    const char *key;    // document number, shared by header and lines
    const char *lines;
    const char *quantity;
    const char *amount;
};

const SummaryItem summaryItems[] = {
    {"采购进货单", "jxc_jhd", "j_jhrq", "j_status", nullptr, "j_sn", "jxc_jhsp", "l.jh_sl", "h.j_yfje"},
    {"采购退货单", "jxc_thd", "th_thrq", "th_status", nullptr, "gl_djh", "jxc_thsp", "l.th_sl", "-1*h.th_yfje"},
    {"商品销售单", "jxc_lsxsd", "ls_xsrq", "ls_status", nullptr, "gl_djh", "jxc_lsxssp", "l.ls_sl", "h.ls_yfje"},
    {"顾客退货单", "jxc_xsthd", "th_xsrq", "th_status", nullptr, "gl_djh", "jxc_xsthsp", "l.th_sl", "-1*h.th_yfje"},
    {"商品入库单", "jxc_rkd", "rk_rq", "rk_status", nullptr, "gl_djh", "jxc_rksp", "l.rk_sl", "0"},
    {"商品出库单", "jxc_ckd", "ck_rq", "ck_status", nullptr, "gl_djh", "jxc_cksp", "l.ck_sl", "0"},
    {"库存调拨单", "jxc_kcdbd", "db_dbrq", "db_status", nullptr, "gl_djh", "jxc_dbsp", "l.db_sl", "0"},
    {"商品报损单", "jxc_bsd", "bs_bsrq", "bs_status", nullptr, "gl_djh", "jxc_bssp", "l.bs_sl", "l.bs_zje"},
    {"商品报溢单", "jxc_byd", "by_byrq", "by_status", nullptr, "gl_djh", "jxc_bysp", "l.by_sl", "l.by_zje"},
    {"被拆分商品", "jxc_cfd", "cf_cfrq", "cf_status", nullptr, "gl_djh", "jxc_cfsp", "h.cf_sl", "h.cf_sl*h.cf_cbj"},
    {"拆分成的商品", "jxc_cfd", "cf_cfrq", "cf_status", nullptr, "gl_djh", "jxc_cfsp", "l.cf_sl", "l.cf_zje"},
    {"捆绑成的商品", "jxc_kbd", "kb_kbrq", "kb_status", nullptr, "gl_djh", "jxc_kbsp", "h.kb_sl", "h.kb_sl*h.kb_cbj"},
    {"被捆绑的商品", "jxc_kbd", "kb_kbrq", "kb_status", nullptr, "gl_djh", "jxc_kbsp", "l.kb_sl", "l.kb_zje"},
    // The quantity of a stocktake is the counted quantity, its amount the book stock.
    {"库存盘点单", "jxc_kcpd", "pd_rq", "pd_status", nullptr, "gl_djh", "jxc_kcpdsp", "h.pd_sl", "h.kc_sl"},
    {"客户借货单", "jxc_khjh", "jh_rq", nullptr, nullptr, "gl_djh", "jxc_khjhsp", "l.jh_sl", "l.jh_zje"},
    {"费用及收入--费用", "jxc_yyfy", "fy_rq", nullptr, "h.fy_flag = '1'", "gl_djh", nullptr, "0", "h.fy_je"},
    {"费用及收入--收入", "jxc_yyfy", "fy_rq", nullptr, "h.fy_flag = '2'", "gl_djh", nullptr, "0", "h.fy_je"},
    {"赠品兑换单", "jxc_dhd", "dh_dhrq", nullptr, nullptr, "gl_djh", "jxc_dhzp", "h.dh_sl", "0"},
    {"采购订单", "jxc_cgd", "j_jhrq", "j_status", nullptr, "j_sn", "jxc_cgsp", "l.jh_sl", "h.j_yfje"},
    {"销售订单", "jxc_xsd", "ls_xsrq", "ls_status", nullptr, "gl_djh", "jxc_xssp", "l.ls_sl", "h.ls_yfje"},
};

// Documents deleted up to the date: lines first (by their document's number), then headers.
struct DocumentTables {
    const char *header;
    const char *date;
    const char *status; // nullptr: whatever the status
    const char *lines;  // nullptr: a table without lines
    const char *key;
};

const DocumentTables documents[] = {
    {"jxc_jhd", "j_jhrq", "j_status", "jxc_jhsp", "j_sn"},
    {"jxc_thd", "th_thrq", "th_status", "jxc_thsp", "gl_djh"},
    {"jxc_lsxsd", "ls_xsrq", "ls_status", "jxc_lsxssp", "gl_djh"},
    {"jxc_xsthd", "th_xsrq", "th_status", "jxc_xsthsp", "gl_djh"},
    {"jxc_rkd", "rk_rq", nullptr, "jxc_rksp", "gl_djh"},
    {"jxc_ckd", "ck_rq", nullptr, "jxc_cksp", "gl_djh"},
    {"jxc_kcdbd", "db_dbrq", nullptr, "jxc_dbsp", "gl_djh"},
    {"jxc_bsd", "bs_bsrq", nullptr, "jxc_bssp", "gl_djh"},
    {"jxc_byd", "by_byrq", nullptr, "jxc_bysp", "gl_djh"},
    {"jxc_cfd", "cf_cfrq", nullptr, "jxc_cfsp", "gl_djh"},
    {"jxc_kbd", "kb_kbrq", nullptr, "jxc_kbsp", "gl_djh"},
    {"jxc_jhgl", "jh_rq", nullptr, nullptr, nullptr},
    {"jxc_kcpd", "pd_rq", nullptr, "jxc_kcpdsp", "gl_djh"},
    {"jxc_kcjs", "js_rq", nullptr, nullptr, nullptr},
    {"jxc_posxsd", "pos_xsrq", nullptr, "jxc_posxssp", "gl_djh"},
    {"jxc_cgd", "j_jhrq", nullptr, "jxc_cgsp", "j_sn"},
    {"jxc_xsd", "ls_xsrq", nullptr, "jxc_xssp", "gl_djh"},
    {"jxc_tempspbd", "t_rq", nullptr, nullptr, nullptr},
    {"jxc_dhd", "dh_dhrq", nullptr, "jxc_dhzp", "gl_djh"},
    {"jxc_khjh", "jh_rq", nullptr, "jxc_khjhsp", "gl_djh"},
    {"jxc_crk", "crk_rq", nullptr, nullptr, nullptr},
    {"jxc_kdd", "kd_rq", nullptr, nullptr, nullptr},
};

// Deleted after the carry-forwards: registrations, expenses and income, the log.
const DocumentTables registers[] = {
    {"jxc_ysyfk_dj", "k_rq", nullptr, nullptr, nullptr},
    {"jxc_yyfy", "fy_rq", nullptr, nullptr, nullptr},
    {"jxc_log", "log_time", nullptr, nullptr, nullptr},
};

// One running balance: per partition, the last row up to the date (by date, then id)
// among the rows that carry the balance is kept and rewritten; every other row up to
// the date goes.
struct CarryForward {
    const char *table;
    const char *partition;
    const char *date;
    const char *carrying; // which rows carry the balance (nullptr: see carryingRows)
    const char *zeroGoes; // a kept row whose balance column is 0 goes too (nullptr: it stays)
    const char *rewrite;  // "set" list; ? is the carried-forward date
};

const CarryForward carryForwards[] = {
    {"jxc_goodslist", "g_sn, ck_sn", "gl_kdrq", nullptr, nullptr,
     "gl_sl = gl_kc, gl_dj = gl_pjjj, gl_zje = gl_kczje, gl_je = gl_kczje, gl_sqje = 0, gl_sqsl = 0, gl_djh = '', "
     "gl_flag = 'qc', ghs_name = '数据结算结转', gl_note = '数据结算结转', gl_kdrq = ?"},
    {"jxc_fpdjb", "fp_type, fp_ghskh", "fp_rq", "fp_type in ('ghs', 'kh') and fp_check <> 0", "fp_ljje",
     "gl_djh = '', fp_yfje = fp_ljje, fp_sfje = 0, fp_kpje = 0, fp_qcje = 0, fp_djtxt = '数据结算结转', "
     "fp_note = '数据结算结转', fp_rq = ?"},
    {"jxc_xjyh", "xj_kmmc", "xj_rq", "xj_chk = '1'", nullptr,
     "xj_je = xj_ljje, gl_djh = '', xj_note = '数据结算结转', xj_dlx = '数据结算结转', xj_rq = ?, ghs_name = ''"},
    {"jxc_ysyfk", "k_type, k_ghskh", "k_rq", "k_type in ('ghs', 'kh')", "k_ljje",
     "gl_djh = '', k_yfje = k_ljje, k_sfje = 0, k_yhje = 0, k_qcje = 0, k_djtxt = '数据结算结转', "
     "k_note = '数据结算结转', k_rq = ?"},
};

// "h.date < ? [and h.status = 1] [and filter]": before the day after the date, so every
// time of day on the date is included.
QString headerCondition(const char *date, const char *status, const char *filter)
{
    QString c = QStringLiteral("h.%1 < ?").arg(latin(date));
    if (status)
        c += QStringLiteral(" and h.%1 = 1").arg(latin(status));
    if (filter)
        c += QStringLiteral(" and ") + QString::fromUtf8(filter);
    return c;
}

double sumOf(Database &db, const SummaryItem &item, const char *expression, const QString &next)
{
    const QString expr = QString::fromUtf8(expression);
    const QString where = headerCondition(item.date, item.status, item.filter);
    QString sql;
    if (expr.contains(QLatin1String("l.")))
        sql = QStringLiteral("select coalesce(sum(%1), 0) from %2 l join %3 h on l.%4 = h.%4 where %5")
                  .arg(expr, latin(item.lines), latin(item.header), latin(item.key), where);
    else
        sql = QStringLiteral("select coalesce(sum(%1), 0) from %2 h where %3").arg(expr, latin(item.header), where);
    return db.number(sql, {next});
}

bool tablesExist(Database &db, std::initializer_list<const char *> tables)
{
    for (const char *t : tables)
        if (t && !db.tableExists(latin(t)))
            return false;
    return true;
}

struct SummaryRow {
    QString caption;
    qint64 count;
    double quantity, amount;
};

// Where the rows of a balance are found and deleted: the table, or for a table kept in
// two parts the run part (which holds every column the choice reads) and the data part.
struct Storage {
    QString rows;
    QString data; // "" for a table in one part
};

Storage storageOf(Database &db, const QString &table)
{
    const schema::TableDef *def = schema::findTable(table);
    if (def && def->split && db.isView(table))
        return {def->runTable(), def->dataTable()};
    return {table, QString()};
}

// The stock ledger's balance is carried by every row but a counted-card use: a use written
// before uses carried the running columns holds 0 there, though it moved no stock. A use is
// told by its sale header, and the settlement deletes the audited headers up to the date
// before it carries forward, so only the headers it leaves count (the first ? is the day
// after the date).
QString carryingRows(const CarryForward &c, const QString &rows)
{
    if (c.carrying)
        return latin(c.carrying);
    return QStringLiteral("not (gl_flag = 'xs' and coalesce(gl_dj, 0) = 0 and coalesce(gl_je, 0) = 0 and exists "
                          "(select 1 from jxc_lsxsd cu where cu.gl_djh = %1.gl_djh and cu.pos_zffs = 6 "
                          "and case when cu.ls_xsrq < ? and cu.ls_status = 1 then 1 else 0 end = 0))")
        .arg(rows);
}

// What a settlement writes, read from the books outside the write lock: the summary rows,
// and for each running balance (by its place in carryForwards) the rows kept and the rows
// going, in settle_keep and settle_gone.
struct Prepared {
    qint64 mark = 0; // the change mark as the preparation began
    QVector<SummaryRow> summary;
    QVector<qint64> going; // rows going, by balance
    QVector<qint64> total; // rows of the part the choice reads, by balance
};

void prepareSummary(Database &db, const QString &next, Prepared &p)
{
    for (const SummaryItem &item : summaryItems) {
        // The order tables are never made; their items are left out where they are missing.
        if (!tablesExist(db, {item.header, item.lines}))
            continue;
        const double count =
            db.number(QStringLiteral("select count(*) from %1 h where %2")
                          .arg(latin(item.header), headerCondition(item.date, item.status, item.filter)),
                      {next});
        p.summary.append({QString::fromUtf8(item.caption), qint64(count), R(sumOf(db, item, item.quantity, next), 8),
                          R(sumOf(db, item, item.amount, next), 8)});
    }
}

// Per partition, the last row up to the date (by date, then id) among the rows that carry
// the balance is kept; every other row up to the date goes.
void prepareCarryForward(Database &db, int n, const CarryForward &c, const QString &next, Prepared &p)
{
    const QString date = latin(c.date);
    const Storage where = storageOf(db, latin(c.table));
    const QString balance = QString::number(n);
    Params params{next};
    if (!c.carrying)
        params << next;
    db.exec(QStringLiteral("insert into settle_keep (balance, id) select %5, id from (select id, row_number() "
                           "over (partition by %1 order by %2 desc, id desc) as rn from %3 where %2 < ? and %4) "
                           "as ranked where rn = 1")
                .arg(latin(c.partition), date, where.rows, carryingRows(c, where.rows), balance),
            params);
    if (c.zeroGoes)
        db.exec(QStringLiteral("delete from settle_keep where balance = %3 and id in (select id from %1 where "
                               "coalesce(%2, 0) = 0)")
                    .arg(where.rows, latin(c.zeroGoes), balance));
    p.going[n] = db.exec(QStringLiteral("insert into settle_gone (balance, id) select %3, id from %1 where %2 < ? "
                                        "and id not in (select id from settle_keep where balance = %3)")
                             .arg(where.rows, date, balance),
                         {next});
    p.total[n] = qint64(db.number(QStringLiteral("select count(*) from ") + where.rows));
}

Prepared prepare(Database &db, const QString &next)
{
    Prepared p;
    p.mark = CommittedChangeMark(db);
    db.exec(QStringLiteral("delete from settle_keep"));
    db.exec(QStringLiteral("delete from settle_gone"));
    prepareSummary(db, next, p);
    const int balances = int(std::size(carryForwards));
    p.going.fill(0, balances);
    p.total.fill(0, balances);
    for (int n = 0; n < balances; ++n)
        prepareCarryForward(db, n, carryForwards[n], next, p);
    return p;
}

void writeSummary(Database &db, const Prepared &p, const QString &d, const QString &today)
{
    for (const SummaryRow &row : p.summary)
        db.insert(QStringLiteral("jxc_nj"), {{QStringLiteral("nj_jsrq"), today},
                                             {QStringLiteral("nj_year"), d},
                                             {QStringLiteral("nj_xm"), row.caption},
                                             {QStringLiteral("nj_ds"), row.count},
                                             {QStringLiteral("nj_sl"), row.quantity},
                                             {QStringLiteral("nj_je"), row.amount}});
}

void deleteDocuments(Database &db, const DocumentTables &doc, const QString &next)
{
    if (!tablesExist(db, {doc.header, doc.lines}))
        return;
    const QString where = headerCondition(doc.date, doc.status, nullptr);
    if (doc.lines)
        db.exec(QStringLiteral("delete from %1 where %2 in (select h.%2 from %3 h where %4)")
                    .arg(latin(doc.lines), latin(doc.key), latin(doc.header), where),
                {next});
    db.exec(QStringLiteral("delete from %1 where %2 in (select h.id from %1 h where %3)")
                .arg(latin(doc.header), QStringLiteral("id"), where),
            {next});
}

// Writes a prepared carry-forward. The parts are written directly: a million deletions
// through the view's triggers would hold the write lock several times as long. When a
// quarter of the rows or more go, the run part's indexes are set aside and its rows up to the
// date, but the kept ones, go in one pass in key order: removing a row from four indexes
// costs several times what the row costs, and making them again from the rest costs less.
void carryForward(Database &db, int n, const CarryForward &c, const Prepared &p, const QString &next,
                  const QString &end)
{
    const QString table = latin(c.table), date = latin(c.date);
    const Storage where = storageOf(db, table);
    const QString balance = QString::number(n);
    const QString gone = QStringLiteral("id in (select id from settle_gone where balance = %1)").arg(balance);
    if (!where.data.isEmpty())
        db.exec(QStringLiteral("delete from %1 where ").arg(where.data) + gone);
    if (!where.data.isEmpty() && p.going[n] > 0 && p.going[n] * 4 >= p.total[n]) {
        IndexesSetAside aside(db, where.rows);
        db.exec(QStringLiteral("delete from %1 where %2 < ? and id not in (select id from settle_keep where "
                               "balance = %3)")
                    .arg(where.rows, date, balance),
                {next});
        aside.restore();
    } else {
        db.exec(QStringLiteral("delete from %1 where ").arg(where.rows) + gone);
    }
    db.exec(QStringLiteral("update %1 set %2 where id in (select id from settle_keep where balance = %3)")
                .arg(table, QString::fromUtf8(c.rewrite), balance),
            {end});
}

// How many times the books are prepared outside the write lock before the last preparation
// is made inside it, so that a settlement ends however busy the tills are.
constexpr int preparationsOutsideTheLock = 3;

} // namespace

QDate proposedDate(const QDate &today) { return QDate(today.addMonths(-12).year(), 12, 31); }

QString warningText(const QDate &date)
{
    return QStringLiteral("将删除： ") + date.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(" 及该日期之前的全部数据！");
}

bool settledBefore(Database &db, const QDate &date)
{
    return db.number(QStringLiteral("select count(*) from jxc_nj where nj_year >= ?"),
                     {date.toString(QStringLiteral("yyyy-MM-dd"))})
           > 0;
}

QString backupBeforeSettlement(Database &db, const QDateTime &moment)
{
    const QString name = BackupFileName(CurAccountSetName + QStringLiteral("(数据结算)"), moment);
    const auto target = SafePath::child(AppHome::dir(), name);
    if (!target || !CopyDatabaseTo(db, *target))
        return QString();
    return *target;
}

int settlePeriod(Database &db, const QDate &date, const QDate &today, const std::function<void()> &afterPreparing)
{
    const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString next = date.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = d + QStringLiteral(" 23:59:00");
    db.exec(QStringLiteral("create temp table if not exists settle_keep (balance integer not null, id bigint not null, "
                           "primary key (balance, id))"));
    db.exec(QStringLiteral("create temp table if not exists settle_gone (balance integer not null, id bigint not null, "
                           "primary key (balance, id))"));
    int preparations = 0;
    // The scratch rows of a reading are the connection's own: on a server they stay in the
    // transaction that the writing joins, so that they never move the change mark themselves.
    ReadThenWrite(db, [&] {
        for (;;) {
            Prepared p = prepare(db, next);
            ++preparations;
            if (afterPreparing)
                afterPreparing();
            Transaction tx(db);
            if (CommittedChangeMark(db) != p.mark) {
                // The books moved while they were read: read them again, inside the lock at the last.
                if (preparations < preparationsOutsideTheLock)
                    continue;
                p = prepare(db, next);
                ++preparations;
            }
            writeSummary(db, p, d, today.toString(QStringLiteral("yyyy-MM-dd")));
            for (const DocumentTables &doc : documents)
                deleteDocuments(db, doc, next);
            for (int n = 0; n < int(std::size(carryForwards)); ++n)
                carryForward(db, n, carryForwards[n], p, next, end);
            for (const DocumentTables &doc : registers)
                deleteDocuments(db, doc, next);
            db.exec(QStringLiteral("delete from jxc_nj where coalesce(nj_sl, 0) = 0 and coalesce(nj_ds, 0) = 0"));
            db.exec(QStringLiteral("delete from settle_keep"));
            db.exec(QStringLiteral("delete from settle_gone"));
            tx.commit();
            return;
        }
    });
    return preparations;
}

} // namespace settlement

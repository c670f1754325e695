// Posting of the audited stock documents.
#include "common/PostStock.h"

#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>
#include <QSet>

namespace {

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The ledger flag of each stock kind, and whether its movements change g_kc.
struct StockFlag {
    const char *prefix;
    const char *flag;
    bool changesGoodsStock;
};
constexpr StockFlag stockFlags[] = {{"DB", "db", false}, {"PD", "pd", true}, {"BS", "bs", true},
                                    {"BY", "by", true},  {"CF", "cf", true}, {"KB", "kb", true}};

const StockFlag &flagOf(const DocumentKind &kind)
{
    for (const StockFlag &f : stockFlags)
        if (kind.prefix == QLatin1String(f.prefix))
            return f;
    throw PostingRefused(kind.documentName + QStringLiteral("不是库存单据，不能按库存单据记账！"));
}

} // namespace

void PostStockDocument(Database &db, const DocumentKind &kind, const QString &billNo,
                       const QVector<StockMovement> &moves)
{
    Transaction tx(db);
    const StockFlag &flag = flagOf(kind);
    const auto head = db.one(QStringLiteral("select h.*, u.u_name from ") + kind.headerTable
                                 + QStringLiteral(" h left join jxc_user u "
                                                  "on u.u_sn = h.u_sn where h.")
                                 + kind.number + QStringLiteral(" = ? order by h.id desc limit 1"),
                             {billNo});
    if (!head)
        throw PostingRefused(QStringLiteral("找不到") + kind.documentName + billNo + QStringLiteral("！"));
    // A movement whose goods or warehouse is gone would leave stock without a ledger row.
    QSet<QString> warehouses;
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
    const QString month = date.left(7);
    const QString checkDate = today();

    struct Posted {
        qint64 id;
        const StockMovement *move;
    };
    QVector<Posted> posted;
    QSet<qint64> lines;
    for (const StockMovement &m : moves) {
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
        e.sourceQty = std::abs(m.qty);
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
        posted.append({AddLedgerEntry(db, e), &m});
        lines << m.lineId;
    }

    InitStockSnapshot(db, month);
    for (const Posted &p : posted) {
        const StockMovement &m = *p.move;
        AddToStockRow(db, m.goodsSn, m.warehouseSn, m.qty, m.qty, m.price);
        if (flag.changesGoodsStock)
            db.exec(QStringLiteral("update jxc_goods set g_kc = R(coalesce(g_kc, 0) + ?, ?) where g_sn = ?"),
                    {m.qty, LedgerQtyDecimals(), m.goodsSn});
        db.exec(QStringLiteral(
                    "update jxc_kcjs set js_sl = R(coalesce(js_sl, 0) + ?, ?), js_zje = R(coalesce(js_zje, 0) + ?, ?) "
                    "where js_rq = ? and ck_sn = ?"),
                {m.qty, LedgerQtyDecimals(), m.amount, LedgerTotalDecimals(), month, m.warehouseSn});
        RecostGoodsLedger(db, p.id, QStringLiteral("0"));
    }
    WriteLog(db, QStringLiteral("增加已审核") + kind.documentName + billNo + QStringLiteral("，共")
                     + QString::number(lines.size()) + QStringLiteral("种商品"));
    tx.commit();
}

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
        m.amount = R(m.price * m.qty, LedgerAmountDecimals());
        m.operatorName = l.text(QStringLiteral("a_name"));
        m.warehouseSn = head->text(QStringLiteral("ck_in"));
        m.text = QStringLiteral("调拨入库");
        in << m;
        m.warehouseSn = head->text(QStringLiteral("ck_out"));
        m.qty = -m.qty;
        m.amount = -m.amount;
        m.text = QStringLiteral("调拨出库");
        out << m;
    }
    PostStockDocument(db, k, billNo, in + out);
}

StockAuditResult AuditStockDocument(Database &db, const DocumentKind &kind, const QString &billNo)
{
    try {
        Transaction tx(db);
        const auto head =
            db.one(QStringLiteral("select id, ") + kind.status() + QStringLiteral(" st from ") + kind.headerTable
                       + QStringLiteral(" where ") + kind.number + QStringLiteral(" = ? order by id desc limit 1"),
                   {billNo});
        if (!head || head->integer(QStringLiteral("st")) == 1)
            return {false, QString()};
        db.exec(QStringLiteral("update ") + kind.headerTable + QStringLiteral(" set ") + kind.status()
                    + QStringLiteral(" = 1, ") + kind.head("checker") + QStringLiteral(" = ?, ") + kind.head("chkrq")
                    + QStringLiteral(" = ? where id = ?"),
                {CurAdminName, today(), head->integer(QStringLiteral("id"))});
        db.exec(QStringLiteral("delete from ") + kind.headerTable + QStringLiteral(" where ") + kind.number
                    + QStringLiteral(" = ? and ") + kind.status() + QStringLiteral(" = 0"),
                {billNo});
        kind.post(db, billNo);
        tx.commit();
        return {};
    } catch (const PostingRefused &e) {
        return {false, e.text()};
    } catch (const DatabaseError &e) {
        return {false, e.message()};
    }
}

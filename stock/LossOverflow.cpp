// Data functions of the loss and the overflow.
#include "stock/LossOverflow.h"

#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/SessionMark.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

namespace stock {

namespace {

const QString OwnRows = QStringLiteral("a_name = ? and coalesce(a_mark, ?) = ?");

} // namespace

const DocumentKind &lossKindOf(const QString &billNo)
{
    return billNo.startsWith(QLatin1String("BS")) ? LossKind() : OverflowKind();
}

const DocumentKind &lossKindAt(int typeIndex) { return typeIndex == 1 ? OverflowKind() : LossKind(); }

double lossAmount(double price, double qty, const TransferSettings &s) { return R(price * qty, s.totalDecimals); }

void addLossRow(Database &db, const QString &goods, double qty, const QString &note, const QString &operatorName)
{
    db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                               {QStringLiteral("a_name"), operatorName},
                                               {QStringLiteral("a_mark"), SessionMark()},
                                               {QStringLiteral("ts_dj"), 0},
                                               {QStringLiteral("ts_sl"), R(qty, 8)},
                                               {QStringLiteral("ts_zje"), 0},
                                               {QStringLiteral("ts_dzl"), 0},
                                               {QStringLiteral("ts_note"), SafeNameText(note.trimmed()).left(64)}});
}

int copyLossRows(Database &db, const DocumentKind &k, const QString &number, const QString &warehouseSn,
                 const TransferSettings &s)
{
    Transaction tx(db);
    const Rows rows = db.query(QStringLiteral("select t.g_sn, t.ts_sl, t.ts_note, coalesce(c.kc_cbj, 0) cbj "
                                              "from jxc_tempspxf t join jxc_kcsp c on c.g_sn = t.g_sn and c.ck_sn = ? "
                                              "where t.")
                                   + OwnRows + QStringLiteral(" order by t.id"),
                               {warehouseSn, s.operatorName, SessionMark(), SessionMark()});
    for (const Row &r : rows) {
        const double price = r.num(QStringLiteral("cbj"));
        const double qty = r.num(QStringLiteral("ts_sl"));
        db.insert(k.lineTable, {{QStringLiteral("gl_djh"), number},
                                {QStringLiteral("g_sn"), r.text(QStringLiteral("g_sn"))},
                                {k.line("sl"), R(qty, 8)},
                                {k.line("dj"), price},
                                {k.line("zje"), lossAmount(price, qty, s)},
                                {k.line("note"), r.text(QStringLiteral("ts_note"))},
                                {QStringLiteral("a_name"), s.operatorName},
                                {QStringLiteral("a_mark"), SessionMark()}});
    }
    documents::clearScratch(db, s.operatorName);
    tx.commit();
    return rows.size();
}

void writeLossLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &goods,
                   double qty, const QString &note, const TransferSettings &s)
{
    const QString text = SafeNameText(note.trimmed()).left(64);
    switch (where) {
    case LineDestination::NewScratch:
        addLossRow(db, goods, qty, text, s.operatorName);
        return;
    case LineDestination::Scratch:
        db.exec(QStringLiteral("update jxc_tempspxf set ts_sl = ?, ts_note = ? where id = ?"), {R(qty, 8), text, id});
        return;
    case LineDestination::NewLine:
    case LineDestination::Line:
    case LineDestination::PendingLine: {
        const double price = db.number(QStringLiteral("select coalesce(") + k.line("dj") + QStringLiteral(", 0) from ")
                                           + k.lineTable + QStringLiteral(" where id = ?"),
                                       {id});
        db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set ") + k.line("sl")
                    + QStringLiteral(" = ?, ") + k.line("zje") + QStringLiteral(" = ?, ") + k.line("note")
                    + QStringLiteral(" = ? where id = ?"),
                {R(qty, 8), lossAmount(price, qty, s), text, id});
        if (where == LineDestination::PendingLine)
            db.exec(QStringLiteral("update ") + k.lineTable + QStringLiteral(" set a_name = ? where id = ?"),
                    {s.operatorName, id});
        return;
    }
    }
}

QString checkLossSave(Database &db, const DocumentKind &k, const LossHeader &h, const QString &operatorName)
{
    if (!db.one(QStringLiteral("select id from ") + k.lineTable + QStringLiteral(" where gl_djh = ? and ") + OwnRows
                    + QStringLiteral(" limit 1"),
                {h.billNo, operatorName, SessionMark(), SessionMark()}))
        return QStringLiteral("请选择商品！");
    if (h.handlerSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    if (h.warehouseSn.isEmpty())
        return QStringLiteral("请选择仓库！");
    return {};
}

QString saveLossOrOverflow(Database &db, const DocumentKind &k, const LossHeader &h, const TransferSettings &s)
{
    Transaction tx(db);
    const QString number = documents::ensureOwnNumber(db, k, h.billNo, h.date, s.operatorName);
    db.insert(k.headerTable, {{QStringLiteral("gl_djh"), number},
                              {QStringLiteral("ck_sn"), h.warehouseSn},
                              {k.dateColumn, h.date},
                              {k.head("note"), SafeNameText(h.note.trimmed()).left(200)},
                              {QStringLiteral("u_sn"), h.handlerSn},
                              {QStringLiteral("a_name"), s.operatorName},
                              {k.status(), 0},
                              {k.head("checker"), QString()},
                              {k.head("chkrq"), QString()}});
    if (!s.auditOnSave) {
        const int lines = int(db.number(
            QStringLiteral("select count(*) from ") + k.lineTable + QStringLiteral(" where gl_djh = ?"), {number}));
        WriteLog(db, QStringLiteral("增加未审核") + k.documentName + number + QStringLiteral("，共")
                         + QString::number(lines) + QStringLiteral("种商品"));
    }
    tx.commit();
    return number;
}

StockAuditResult auditLossOrOverflow(Database &db, const QString &billNo)
{
    const DocumentKind &k = lossKindOf(billNo);
    const auto head = db.one(QStringLiteral("select ") + k.dateColumn + QStringLiteral(" d, ") + k.status()
                                 + QStringLiteral(" st from ") + k.headerTable
                                 + QStringLiteral(" where gl_djh = ? order by id desc limit 1"),
                             {billNo});
    if (!head || head->integer(QStringLiteral("st")) == 1)
        return {false, QString()};
    const QString check = CheckBeforeCancel(billNo, head->text(QStringLiteral("d")));
    if (check != QLatin1String("ok"))
        return {false, check};
    return AuditStockDocument(db, k, billNo);
}

} // namespace stock

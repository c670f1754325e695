// Data functions of the wholesale sales slip.
#include "sales/SalesSlip.h"

#include "common/Accounts.h"
#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostSale.h"
#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "platform/Messages.h"

#include <QDate>
#include <cmath>

namespace sales {

namespace {

const QString Headers = QStringLiteral("jxc_lsxsd");
const QString Lines = QStringLiteral("jxc_lsxssp");
const QString NumberColumn = QStringLiteral("gl_djh");

// Stored values: every amount passes R, at the 8 decimals of the columns.
double stored(double x) { return R(x, 8); }

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

bool ask(const QString &text) { return Messages::ask(text); }

} // namespace

// ---------------------------------------------------------------------------------------
// Numbers

QString proposedNumber(Database &db, const QString &date)
{
    return GetNextBillNoForDate(db, Headers, NumberColumn, SlipPrefix, date);
}

namespace {

void moveOwnLines(Database &db, const QString &from, const QString &to, const QString &operatorName)
{
    if (from != to)
        db.exec(QStringLiteral("update jxc_lsxssp set gl_djh = ? where gl_djh = ? and a_name = ?"), {to, from, operatorName});
}

} // namespace

QString ensureOwnNumber(Database &db, const QString &number, const QString &date, const SlipSettings &s)
{
    if (!BillNoExists(db, Lines, NumberColumn, number))
        return number;
    Transaction tx(db);
    const QString renewed = GetNextBillNoForDate(db, Lines, NumberColumn, SlipPrefix, date);
    moveOwnLines(db, number, renewed, s.operatorName);
    tx.commit();
    return renewed;
}

QString renumberForDate(Database &db, const QString &number, const QString &date, const SlipSettings &s)
{
    Transaction tx(db);
    QString renewed = proposedNumber(db, date);
    if (BillNoExists(db, Lines, NumberColumn, renewed))
        renewed = GetNextBillNoForDate(db, Lines, NumberColumn, SlipPrefix, date);
    moveOwnLines(db, number, renewed, s.operatorName);
    tx.commit();
    return renewed;
}

// ---------------------------------------------------------------------------------------
// Lines

namespace {

// The goods columns every lines grid shows beside the line.
#define GOODS_OF_LINE                                                                                                  \
    "g.g_name, g.g_jm, g.g_jj, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, l.ls_dj * l.ls_dzl as zhj "

} // namespace

QString entryLinesSql()
{
    return QStringLiteral("select l.*, " GOODS_OF_LINE "from jxc_lsxssp l left join jxc_goods g on g.g_sn = l.g_sn "
                          "where l.gl_djh = ? and l.a_name = ? order by l.id");
}

QString pendingLinesSql()
{
    return QStringLiteral("select l.*, " GOODS_OF_LINE "from jxc_lsxssp l left join jxc_goods g on g.g_sn = l.g_sn "
                          "where l.gl_djh = ? order by l.id");
}

#undef GOODS_OF_LINE

SaleLine readLine(const Row &r)
{
    SaleLine l;
    l.dj = r.num(QStringLiteral("ls_dj"));
    l.sl = r.num(QStringLiteral("ls_sl"));
    l.je = r.num(QStringLiteral("ls_je"));
    l.tax = r.num(QStringLiteral("ls_tax"));
    l.taxdj = r.num(QStringLiteral("ls_taxdj"));
    l.taxje = r.num(QStringLiteral("ls_taxje"));
    l.zje = r.num(QStringLiteral("ls_zje"));
    l.dzl = r.num(QStringLiteral("ls_dzl"));
    l.cbj = r.num(QStringLiteral("ls_cbj"));
    l.zcb = r.num(QStringLiteral("ls_zcb"));
    l.cksl = r.num(QStringLiteral("ls_cksl"));
    l.lsj = r.num(QStringLiteral("ls_lsj"));
    return l;
}

void writeLine(Database &db, qint64 lineId, const SaleLine &l)
{
    db.exec(QStringLiteral("update jxc_lsxssp set ls_dj = ?, ls_sl = ?, ls_je = ?, ls_tax = ?, ls_taxdj = ?, ls_taxje = ?, "
                           "ls_zje = ?, ls_dzl = ?, ls_cbj = ?, ls_cbj2 = ?, ls_zcb = ?, ls_cksl = ? where id = ?"),
            {stored(l.dj), stored(l.sl), stored(l.je), stored(l.tax), stored(l.taxdj), stored(l.taxje), stored(l.zje),
             stored(l.dzl), stored(l.cbj), stored(l.cbj), stored(l.zcb), stored(l.cksl), lineId});
}

qint64 insertLine(Database &db, const QString &number, const QString &goods, const SaleLine &l, const QString &operatorName,
                  const QString &remark)
{
    return db.insert(Lines, {{NumberColumn, number},
                             {QStringLiteral("g_sn"), goods},
                             {QStringLiteral("a_name"), operatorName},
                             {QStringLiteral("t_zp"), QString()},
                             {QStringLiteral("ls_sl"), stored(l.sl)},
                             {QStringLiteral("ls_dj"), stored(l.dj)},
                             {QStringLiteral("ls_dzl"), stored(l.dzl)},
                             {QStringLiteral("ls_zhje"), stored(l.dj)},
                             {QStringLiteral("ls_tax"), stored(l.tax)},
                             {QStringLiteral("ls_taxdj"), stored(l.taxdj)},
                             {QStringLiteral("ls_je"), stored(l.je)},
                             {QStringLiteral("ls_zje"), stored(l.zje)},
                             {QStringLiteral("ls_taxje"), stored(l.taxje)},
                             {QStringLiteral("ls_lsj"), stored(l.lsj)},
                             {QStringLiteral("ls_cksl"), stored(l.cksl)},
                             {QStringLiteral("ls_qxsl"), 0},
                             {QStringLiteral("ls_cbj"), stored(l.cbj)},
                             {QStringLiteral("ls_cbj2"), stored(l.cbj)},
                             {QStringLiteral("ls_zcb"), stored(l.zcb)},
                             {QStringLiteral("ls_bz"), remark}});
}

namespace {

// The lines' gross total, the discount goods line left out or not, rounded to T with cs_zjews on.
double summed(Database &db, const QString &number, bool withDiscountLine, const SlipSettings &s)
{
    const double v = db.number(QStringLiteral("select coalesce(sum(ls_zje), 0) from jxc_lsxssp where gl_djh = ? and (? = 1 or g_sn <> ?)"),
                               {number, withDiscountLine ? 1 : 0, DiscountGoods});
    return s.totalDecimalsOn ? R(v, s.T()) : v;
}

} // namespace

double amountDue(Database &db, const QString &number, const SlipSettings &s) { return summed(db, number, false, s); }

double linesTotal(Database &db, const QString &number, const SlipSettings &s) { return summed(db, number, true, s); }

QString minimumDiscountRestored(const SlipSettings &s)
{
    return QStringLiteral("商品的最低折扣为：“") + s.minDiscount
           + QStringLiteral("”，\r\n\r\n打折率不能低于最低折扣！\r\n\r\n已恢复到无折扣状态！");
}

void editLineCell(Database &db, qint64 lineId, const QString &field, const QString &text, const SlipSettings &s)
{
    const auto row = db.one(QStringLiteral("select * from jxc_lsxssp where id = ?"), {lineId});
    if (!row)
        return;
    const CellEdit e = editCell(readLine(*row), field, text, CellRoad::SlipGrid, s);
    if (e.belowMinimum)
        Messages::info(minimumDiscountRestored(s));
    writeLine(db, lineId, e.line);
}

Proposal proposalFor(Database &db, const QString &pricingMember, const QString &goods, const QString &warehouse,
                     const QString &date)
{
    Proposal p;
    const double levelRate = MemberDiscount;
    GetGoodsPriceForMember(db, pricingMember, goods);
    p.price = MemberPrice;
    p.discount = MemberDiscount;
    MemberDiscount = levelRate;
    p.retail = GetRetailPrice(db, goods).toDouble();
    p.cost = GetCostPriceAt(db, goods, warehouse, date.left(10));
    return p;
}

BarcodeResult addByBarcode(Database &db, const QString &code, const QString &number, const QString &date,
                           const QString &warehouse, const QString &pricingMember, const BarcodeOptions &o,
                           const SlipSettings &s)
{
    BarcodeResult result;
    result.number = number;
    const QString text = code.trimmed();
    if (text.isEmpty())
        return result;
    const QString goods = db.text(QStringLiteral("select g.g_sn from jxc_goods g inner join jxc_kcsp k on k.g_sn = g.g_sn "
                                                 "and k.ck_sn = ? where g.g_sptm = ? and g.g_sn <> ? and (? = 1 or k.kc_sl > 0) "
                                                 "order by g.g_sn limit 1"),
                                  {warehouse, text, DiscountGoods, s.allowNegativeStock ? 1 : 0});
    if (goods.isEmpty()) {
        Messages::info(QStringLiteral("当前仓库中没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    if (db.number(QStringLiteral("select coalesce(g_jy, 0) from jxc_goods where g_sn = ?"), {goods}) != 0) {
        Messages::info(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return result;
    }
    if (o.refuseRepeats
        && !db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and g_sn = ? limit 1"), {number, goods}).isEmpty()) {
        Messages::info(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        result.clearEdit = true;
        return result;
    }
    if (GetStockQty(db, warehouse, goods).toDouble() < 1) {
        if (!s.allowNegativeStock) {
            Messages::info(QStringLiteral("库存数量小于销售数量，不能出库！"));
            return result;
        }
        if (!ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return result;
    }
    const Proposal p = proposalFor(db, pricingMember, goods, warehouse, date);
    Transaction tx(db);
    if (s.repeatAccumulates) {
        const auto own = db.one(QStringLiteral("select * from jxc_lsxssp where gl_djh = ? and g_sn = ? and a_name = ? "
                                               "order by id desc limit 1"),
                                {number, goods, s.operatorName});
        if (own) {
            result.lineId = own->integer(QStringLiteral("id"));
            writeLine(db, result.lineId, scannedAgain(readLine(*own), s));
            tx.commit();
            result.added = result.clearEdit = true;
            return result;
        }
    }
    result.number = ensureOwnNumber(db, number, date.left(10), s);
    result.lineId = insertLine(db, result.number, goods, scannedLine(p, s), s.operatorName);
    tx.commit();
    result.added = result.clearEdit = true;
    return result;
}

// ---------------------------------------------------------------------------------------
// Basket

QString basketSql()
{
    return QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj * t.ts_dzl as zhj "
                          "from jxc_tempspxf t left join jxc_goods g on g.g_sn = t.g_sn "
                          "where t.a_name = ? and t.ts_dzl > 0 order by t.id desc");
}

SaleLine readBasketRow(const Row &r)
{
    SaleLine l;
    l.dj = r.num(QStringLiteral("ts_dj"));
    l.sl = r.num(QStringLiteral("ts_sl"));
    l.je = r.num(QStringLiteral("ts_je"));
    l.tax = r.num(QStringLiteral("ts_tax"));
    l.taxdj = r.num(QStringLiteral("ts_taxdj"));
    l.taxje = r.num(QStringLiteral("ts_taxje"));
    l.zje = r.num(QStringLiteral("ts_zje"));
    l.dzl = r.num(QStringLiteral("ts_dzl"));
    l.cbj = r.num(QStringLiteral("ts_cbj"));
    l.zcb = r.num(QStringLiteral("ts_zcb"));
    l.lsj = r.num(QStringLiteral("ts_lsj"));
    return l;
}

qint64 insertBasketRow(Database &db, const QString &goods, const SaleLine &l, const QString &operatorName, const QString &note)
{
    return db.insert(QStringLiteral("jxc_tempspxf"), {{QStringLiteral("g_sn"), goods},
                                                      {QStringLiteral("a_name"), operatorName},
                                                      {QStringLiteral("t_zp"), QString()},
                                                      {QStringLiteral("ts_dj"), stored(l.dj)},
                                                      {QStringLiteral("ts_sl"), stored(l.sl)},
                                                      {QStringLiteral("ts_zje"), stored(l.zje)},
                                                      {QStringLiteral("ts_dzl"), stored(l.dzl)},
                                                      {QStringLiteral("ts_je"), stored(l.je)},
                                                      {QStringLiteral("ts_tax"), stored(l.tax)},
                                                      {QStringLiteral("ts_taxdj"), stored(l.taxdj)},
                                                      {QStringLiteral("ts_taxje"), stored(l.taxje)},
                                                      {QStringLiteral("ts_lsj"), stored(l.lsj)},
                                                      {QStringLiteral("ts_cbj"), stored(l.cbj)},
                                                      {QStringLiteral("ts_cbj2"), stored(l.cbj)},
                                                      {QStringLiteral("ts_zcb"), stored(l.zcb)},
                                                      {QStringLiteral("ts_note"), note}});
}

void writeBasketRow(Database &db, qint64 rowId, const SaleLine &l, const QString *note)
{
    db.exec(QStringLiteral("update jxc_tempspxf set ts_dj = ?, ts_sl = ?, ts_je = ?, ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, "
                           "ts_zje = ?, ts_dzl = ?, ts_cbj = ?, ts_cbj2 = ?, ts_zcb = ? where id = ?"),
            {stored(l.dj), stored(l.sl), stored(l.je), stored(l.tax), stored(l.taxdj), stored(l.taxje), stored(l.zje),
             stored(l.dzl), stored(l.cbj), stored(l.cbj), stored(l.zcb), rowId});
    if (note)
        db.exec(QStringLiteral("update jxc_tempspxf set ts_note = ? where id = ?"), {*note, rowId});
}

void editBasketCell(Database &db, qint64 rowId, const QString &field, const QString &text, const SlipSettings &s)
{
    const auto row = db.one(QStringLiteral("select * from jxc_tempspxf where id = ?"), {rowId});
    if (!row)
        return;
    const CellEdit e = editCell(readBasketRow(*row), field, text, CellRoad::Basket, s);
    if (e.belowMinimum)
        Messages::info(minimumDiscountRestored(s));
    writeBasketRow(db, rowId, e.line);
}

bool alreadyPicked(Database &db, const QString &goods, const QString &number, bool ownLinesOnly, const SlipSettings &s)
{
    if (!db.text(QStringLiteral("select id from jxc_tempspxf where a_name = ? and g_sn = ? limit 1"), {s.operatorName, goods}).isEmpty())
        return true;
    return !db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and g_sn = ? and (? = 0 or a_name = ?) limit 1"),
                    {number, goods, ownLinesOnly ? 1 : 0, s.operatorName})
                .isEmpty();
}

int copyBasket(Database &db, const QString &number, const SlipSettings &s)
{
    Transaction tx(db);
    const int n = db.exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, a_name, ls_dj, ls_sl, ls_zje, ls_zhje, ls_dzl, "
                                         "ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, t_zp, ls_cksl, ls_qxsl, ls_cbj, ls_zcb, "
                                         "ls_cbj2, ls_bz) "
                                         "select ?, g_sn, a_name, ts_dj, ts_sl, ts_zje, ts_zje, ts_dzl, ts_je, ts_tax, ts_taxdj, "
                                         "ts_taxje, ts_lsj, coalesce(t_zp, ''), case when ? = 1 then 0 else ts_sl end, 0, ts_cbj, "
                                         "ts_zcb, ts_cbj2, ts_note from jxc_tempspxf where a_name = ? order by id"),
                          {number, s.goodsIssue ? 1 : 0, s.operatorName});
    ClearTempSpxf(db);
    tx.commit();
    return n;
}

qint64 saveEditorLine(Database &db, EditorTarget target, qint64 id, const QString &goods, const SaleLine &l,
                      const QString &note, const SlipSettings &s)
{
    const QString remark = SafeSQLText(note.trimmed());
    switch (target) {
    case EditorTarget::NewBasketRow:
        return insertBasketRow(db, goods, l, s.operatorName, remark);
    case EditorTarget::BasketRow:
        writeBasketRow(db, id, l, &remark);
        return id;
    case EditorTarget::Line:
    case EditorTarget::PendingLine: {
        Transaction tx(db);
        writeLine(db, id, l);
        db.exec(QStringLiteral("update jxc_lsxssp set ls_bz = ? where id = ?"), {remark, id});
        if (target == EditorTarget::PendingLine)
            db.exec(QStringLiteral("update jxc_lsxssp set a_name = ? where id = ?"), {s.operatorName, id});
        tx.commit();
        return id;
    }
    }
    return id;
}

// ---------------------------------------------------------------------------------------
// Customer

namespace {

SlipCustomer customerOf(const std::optional<Row> &r)
{
    SlipCustomer c;
    if (!r)
        return c;
    c.sn = r->text(QStringLiteral("hy_sn"));
    c.name = r->text(QStringLiteral("hy_name"));
    c.discount = r->isNull(QStringLiteral("hl_zk")) ? 1 : r->num(QStringLiteral("hl_zk"));
    c.cardBalance = r->num(QStringLiteral("hy_zhje"));
    return c;
}

const char *const CustomerColumns = "select m.hy_sn, m.hy_name, m.hy_zhje, l.hl_zk from jxc_hyxx m "
                                    "left join jxc_hyfl l on l.hl_sn = m.hl_sn ";

} // namespace

SlipCustomer firstWholesaleCustomer(Database &db)
{
    return customerOf(db.one(QString::fromLatin1(CustomerColumns)
                             + QStringLiteral("where coalesce(l.hl_pfsp, 0) <> 0 order by m.hl_sn, m.hy_sn, m.id limit 1")));
}

SlipCustomer customerBySn(Database &db, const QString &memberSn)
{
    return customerOf(db.one(QString::fromLatin1(CustomerColumns) + QStringLiteral("where m.hy_sn = ? order by m.id limit 1"),
                             {memberSn}));
}

// ---------------------------------------------------------------------------------------
// Saving

namespace {

// Refused when negative stock is not allowed, asked when it is; true to go on.
bool refuseOrAsk(const QString &text, const SlipSettings &s)
{
    if (!s.allowNegativeStock) {
        Messages::info(text);
        return false;
    }
    return ask(text);
}

// The customer's prepayment (the account's last balance, negated) against what the slip
// leaves on account; true to go on.
bool prepaymentSuffices(Database &db, const QString &customer, double due, double received)
{
    const double prepaid = -GetBalanceBefore(db, customer, QStringLiteral("kh"), 0, QStringLiteral("9999-12-31")).toDouble();
    if (prepaid >= due - received)
        return true;
    return ask(QStringLiteral("该客户当前的预付款余额为：") + QString::number(prepaid, 'f', 2)
               + QStringLiteral("，\r\n\r\n不足以支付本单的金额。\r\n\r\n继续保存吗？"));
}

} // namespace

bool confirmSave(Database &db, const SlipHeader &h, const SlipSettings &s)
{
    if (db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? and a_name = ? limit 1"), {h.number, s.operatorName})
            .isEmpty()) {
        Messages::info(QStringLiteral("单据中没有业务发生，不能保存！"));
        return false;
    }
    if (h.customerText.trimmed().isEmpty()) {
        Messages::info(QStringLiteral("请选择客户！"));
        return false;
    }
    if (h.handlerText.isEmpty() || h.handlerSn.isEmpty()) {
        Messages::info(QStringLiteral("请选择经办人！"));
        return false;
    }
    if (h.warehouseText.isEmpty() || h.warehouseSn.isEmpty()) {
        Messages::info(QStringLiteral("请选择仓库！"));
        return false;
    }
    const QString missing = db.text(QStringLiteral("select coalesce(g.g_name, l.g_sn) from jxc_lsxssp l "
                                                   "left join jxc_goods g on g.g_sn = l.g_sn "
                                                   "where l.gl_djh = ? and l.a_name = ? and l.g_sn <> ? and not exists "
                                                   "(select 1 from jxc_kcsp k where k.g_sn = l.g_sn and k.ck_sn = ?) "
                                                   "order by l.id limit 1"),
                                    {h.number, s.operatorName, DiscountGoods, h.warehouseSn});
    if (!missing.isEmpty()) {
        const QString text = s.allowNegativeStock
                                 ? QStringLiteral("当前仓库中商品‘") + missing + QStringLiteral("’不存在，\r\n\r\n销售将会出现负库存，是否继续？")
                                 : QStringLiteral("当前仓库中商品‘") + missing + QStringLiteral("’库存不足，\r\n\r\n不能销售。");
        if (!refuseOrAsk(text, s))
            return false;
    }
    const QString shortage = CheckStockEnough(db, h.number, h.warehouseSn, SlipPrefix);
    if (!shortage.isEmpty() && !refuseOrAsk(shortage, s))
        return false;
    if (h.settlement == 1 && s.warnPrepayment
        && !prepaymentSuffices(db, h.customerSn, amountDue(db, h.number, s), h.received))
        return false;
    return ask(s.auditOnSave ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！")
                             : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的销售单，可以在“待审核销\r\n\r\n售单”面板中，进行修改及审核操作！"));
}

SaveResult saveSlip(Database &db, SlipHeader h, const SlipSettings &s)
{
    SaveResult result;
    if (s.totalDecimalsOn)
        h.received = R(h.received, s.T());
    {
        Transaction tx(db);
        const QString day = h.date.left(10);
        // Another slip may have been saved under the proposed number meanwhile.
        if (!db.text(QStringLiteral("select id from jxc_lsxsd where gl_djh = ? limit 1"), {h.number}).isEmpty()) {
            const QString renewed = proposedNumber(db, day);
            moveOwnLines(db, h.number, renewed, s.operatorName);
            h.number = renewed;
        }
        const int lineCount = int(db.number(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh = ? and a_name = ?"),
                                            {h.number, s.operatorName}));
        const double due = amountDue(db, h.number, s);
        const bool spreadMode = h.settlement == 0 && s.differenceMode == QLatin1String("0");
        const bool direct = h.directIssueShown && h.directIssueChecked;
        // The stored-value part: what the card holds, at most the amount received, never below 0
        // (a card in debt must not gain from a sale).
        const double card = db.number(QStringLiteral("select coalesce(hy_zhje, 0) from jxc_hyxx where hy_sn = ?"), {h.customerSn});
        const double storedValue = std::max(0.0, std::min(card, h.received));
        db.insert(Headers, {{NumberColumn, h.number},
                            {QStringLiteral("kh_sn"), h.customerSn},
                            {QStringLiteral("hy_sn"), h.customerSn},
                            {QStringLiteral("ck_sn"), h.warehouseSn},
                            {QStringLiteral("ls_xsrq"), h.date},
                            {QStringLiteral("ls_yfje"), stored(spreadMode ? h.received : due)},
                            {QStringLiteral("ls_sfje"), stored(h.received)},
                            {QStringLiteral("pos_xj"), stored(h.received)},
                            {QStringLiteral("pos_czk"), stored(storedValue)},
                            {QStringLiteral("u_sn"), h.handlerSn},
                            {QStringLiteral("ls_note"), SafeSQLText(h.note.trimmed())},
                            {QStringLiteral("a_name"), s.operatorName},
                            {QStringLiteral("gl_djh2"), h.paperNumber.trimmed()},
                            {QStringLiteral("ls_fpno"), h.invoiceNo.trimmed()},
                            {QStringLiteral("ls_fpje"), stored(h.invoiceAmount)},
                            {QStringLiteral("ls_jsfs"), h.settlement},
                            {QStringLiteral("ls_kmmc"), h.account},
                            {QStringLiteral("ls_crk"), (!s.goodsIssue || direct) ? 1 : 0},
                            {QStringLiteral("ls_qk"), direct ? 1 : 0},
                            {QStringLiteral("ls_status"), 0},
                            {QStringLiteral("ls_checker"), QString()},
                            {QStringLiteral("ls_chkrq"), QString()},
                            {QStringLiteral("ls_zt"), QStringLiteral("pf")},
                            {QStringLiteral("pos_zffs"), 1},
                            {QStringLiteral("ls_yhje"), 0}, {QStringLiteral("ls_th"), 0}, {QStringLiteral("ls_hkje"), 0},
                            {QStringLiteral("ls_dhbz"), 0}, {QStringLiteral("ls_lr"), 0}, {QStringLiteral("pos_yhk"), 0},
                            {QStringLiteral("pos_djq"), 0}, {QStringLiteral("pos_sdjf"), 0}, {QStringLiteral("pos_xfcs"), 0},
                            {QStringLiteral("pos_wxje"), 0}, {QStringLiteral("pos_zfbje"), 0}, {QStringLiteral("pos_zlje"), 0},
                            {QStringLiteral("pos_mlje"), 0}});
        if (direct)
            db.exec(QStringLiteral("update jxc_lsxssp set ls_cksl = ls_sl where gl_djh = ?"), {h.number});
        if (!s.goodsIssue)
            db.exec(QStringLiteral("update jxc_lsxssp set ls_cksl = ls_sl, ls_qxsl = 0 where gl_djh = ?"), {h.number});
        if (h.settlement == 0 && std::abs(due - h.received) >= 0.000001)
            SpreadSaleDiscount(db, h.number, h.received, due);
        if (!s.auditOnSave)
            WriteLog(db, QStringLiteral("增加未审核销售单") + h.number + QStringLiteral("，共") + QString::number(lineCount)
                             + QStringLiteral("种商品"));
        tx.commit();
    }
    result.number = h.number;
    // The saved slip stays saved even when its audit is refused or fails.
    if (s.auditOnSave)
        result.audit = auditSlip(db, h.number, s);
    return result;
}

// ---------------------------------------------------------------------------------------
// Auditing

namespace {

std::optional<Row> slipHeader(Database &db, const QString &number)
{
    // An audited copy wins over pending ones of the same number.
    return db.one(QStringLiteral("select * from jxc_lsxsd where gl_djh = ? order by ls_status desc, id limit 1"), {number});
}

void dropPendingCopies(Database &db, const QString &number, qint64 keepId)
{
    db.exec(QStringLiteral("delete from jxc_lsxsd where gl_djh = ? and ls_status = 0 and id <> ?"), {number, keepId});
}

} // namespace

AuditResult auditSlip(Database &db, const QString &number, const SlipSettings &s)
{
    AuditResult result;
    try {
        if (db.text(QStringLiteral("select id from jxc_lsxssp where gl_djh = ? limit 1"), {number}).isEmpty())
            return result; // NoLines
        {
            Transaction tx(db);
            FixDuplicateBillNo(db, number, SlipPrefix);
            tx.commit();
        }
        auto head = slipHeader(db, number);
        if (!head) {
            result.outcome = AuditResult::NoLines;
            return result;
        }
        if (head->integer(QStringLiteral("ls_status")) == 1) {
            Transaction tx(db);
            dropPendingCopies(db, number, head->integer(QStringLiteral("id")));
            tx.commit();
            result.outcome = AuditResult::AlreadyAudited;
            return result;
        }
        // The questions come before anything is written.
        result.outcome = AuditResult::Refused;
        const QString shortage = CheckStockEnough(db, number, head->text(QStringLiteral("ck_sn")), SlipPrefix);
        if (!shortage.isEmpty() && !refuseOrAsk(shortage, s))
            return result;
        if (head->integer(QStringLiteral("ls_jsfs")) == 1 && s.warnPrepayment
            && !prepaymentSuffices(db, head->text(QStringLiteral("kh_sn")), head->num(QStringLiteral("ls_yfje")),
                                   head->num(QStringLiteral("ls_sfje"))))
            return result;

        Transaction tx(db);
        // The slip may have been audited (or deleted) while the questions were open.
        head = slipHeader(db, number);
        if (!head) {
            result.outcome = AuditResult::NoLines;
            return result;
        }
        const qint64 id = head->integer(QStringLiteral("id"));
        if (head->integer(QStringLiteral("ls_status")) == 1) {
            dropPendingCopies(db, number, id);
            tx.commit();
            result.outcome = AuditResult::AlreadyAudited;
            return result;
        }
        const double discount = head->integer(QStringLiteral("ls_jsfs")) == 0
                                    ? head->num(QStringLiteral("ls_yfje")) - head->num(QStringLiteral("ls_sfje"))
                                    : 0.0;
        db.exec(QStringLiteral("update jxc_lsxsd set ls_yhje = ?, ls_status = 1, ls_checker = ?, ls_chkrq = ? where id = ?"),
                {R(discount, s.T()), s.operatorName, today(), id});
        dropPendingCopies(db, number, id);
        PostSale(db, number);
        tx.commit();
        result.outcome = AuditResult::Audited;
    } catch (const std::exception &e) {
        result.outcome = AuditResult::Failed;
        result.message = QString::fromUtf8(e.what());
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Pending slips

QString pendingListSql(const PendingFilter &f, Params &params)
{
    QString sql = QStringLiteral("select h.*, h.ls_yfje - h.ls_sfje - coalesce(h.ls_yhje, 0) as wfje, m.hy_name, c.ck_name, "
                                 "u.u_name from jxc_lsxsd h inner join jxc_hyxx m on m.hy_sn = h.kh_sn "
                                 "inner join jxc_ckxx c on c.ck_sn = h.ck_sn inner join jxc_user u on u.u_sn = h.u_sn "
                                 "where h.ls_status = 0 and coalesce(h.ls_dhbz, 0) = 0");
    params.clear();
    if (f.bound) {
        sql += QStringLiteral(" and c.ck_asn like ?");
        params << (QStringLiteral("%") + f.operatorSn + QStringLiteral("%"));
    }
    const QString customer = f.customer.trimmed();
    if (!customer.isEmpty()) {
        sql += QStringLiteral(" and (m.hy_name like ? or m.hy_jm like ? or m.hy_sn like ?)");
        const QString like = QStringLiteral("%") + customer + QStringLiteral("%");
        params << like << like << like;
    }
    const QString key = f.key.trimmed();
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (h.gl_djh like ? or c.ck_name like ? or h.ck_sn like ? or h.ls_note like ?)");
        const QString like = QStringLiteral("%") + key + QStringLiteral("%");
        params << like << like << like << like;
    }
    sql += f.descending ? QStringLiteral(" order by h.ls_xsrq desc, h.gl_djh desc, h.id desc")
                        : QStringLiteral(" order by h.ls_xsrq, h.gl_djh, h.id");
    return sql;
}

void retotalPending(Database &db, const QString &number, const SlipSettings &s)
{
    const auto head = db.one(QStringLiteral("select ls_jsfs from jxc_lsxsd where gl_djh = ? and ls_status = 0 order by id limit 1"),
                             {number});
    if (!head)
        return;
    const double due = amountDue(db, number, s);
    if (head->integer(QStringLiteral("ls_jsfs")) == 1 && s.paidDefault == QLatin1String("1")) {
        db.exec(QStringLiteral("update jxc_lsxsd set ls_yfje = ? where gl_djh = ? and ls_status = 0"), {stored(due), number});
        return;
    }
    db.exec(QStringLiteral("update jxc_lsxsd set ls_yfje = ?, ls_sfje = ? where gl_djh = ? and ls_status = 0"),
            {stored(due), stored(linesTotal(db, number, s)), number});
}

} // namespace sales

// Account documents: list, save, audit, cancelled audit, delete.
#include "accounts/AccountDocs.h"

#include "common/Accounts.h"
#include "common/BillNo.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"

#include <QDate>
#include <cmath>

namespace accounts {

namespace {

// Reads and writes the receivable and payable registrations, collections and payments, which share
// the table jxc_ysyfk_dj. textsOf picks a fixed set of texts and flags by the kind's prefix, and
// its settlement flag decides which column holds the amount: k_yfje for a registration, k_sfje for
// a collection or payment. A document is saved with k_check 0 and audited through the kind's post.
// While k_check is not 0 it can be neither modified nor deleted, so the audit has to be taken back
// through the kind's cancel first.
QString u(const char *text) { return QString::fromUtf8(text); }

AccountDocTexts memberSide()
{
    AccountDocTexts t;
    t.type = u("kh");
    t.partnerColumn = u("客户名称");
    t.partnerLabel = u("客户名称：");
    t.partnerGroup = u("客户信息");
    t.balanceLabel = u("应收金额：");
    t.noPartner = u("请选择客户！");
    return t;
}

AccountDocTexts supplierSide()
{
    AccountDocTexts t;
    t.type = u("ghs");
    t.partnerColumn = u("供货商名称");
    t.partnerLabel = u("供货商名称：");
    t.partnerGroup = u("供货商信息");
    t.balanceLabel = u("应付金额：");
    t.noPartner = u("请选择供货商！");
    return t;
}

// Collections and payments: an account, a round-off, k_flag -1.
void settle(AccountDocTexts &t, const char *word, const char *logSide)
{
    // The word is joined into the texts, so "收款" yields "收款金额" and "增加收款，客户：". payWay stays empty
    // because the chosen account is stored instead, and askDelete is left for textsOf to fill.
    const QString w = u(word);
    t.settlement = true;
    t.flag = -1;
    t.kindText = w;
    t.amountColumn = w + u("金额");
    t.amountLabel = w + u("金额：");
    t.wayColumn = w + u("方式");
    t.accountLabel = w + u("账户：");
    t.addCaption = u("增加") + w;
    t.modifyCaption = u("修改") + w;
    t.zeroAmount = w + u("不能为0！");
    t.noAccount = w + u("账户不能为空！");
    t.askAudit = u("您确定要审核该") + w + u("信息吗！");
    t.askCancel = u("您确定要取消审核该") + w + u("信息吗！");
    t.logAdd = u("增加") + w + u(logSide);
    t.logModify = u("修改") + w + u(logSide);
}

// The inner joins drop a document whose handler or partner row is missing. The text ends inside
// the where clause so that listSql can append further conditions, and the grid and the dialog read
// the partner under the alias kh_name.
const char *const kMemberDocSql =
    "select d.*, u.u_name, h.hy_name as kh_name from jxc_ysyfk_dj d "
    "join jxc_user u on u.u_sn = d.u_sn join jxc_hyxx h on h.hy_sn = d.k_ghskh where d.k_djlx = ?";
const char *const kSupplierDocSql =
    "select d.*, u.u_name, g.ghs_name from jxc_ysyfk_dj d "
    "join jxc_user u on u.u_sn = d.u_sn join jxc_ghsxx g on g.ghs_sn = d.k_ghskh where d.k_djlx = ?";

const AccountDocTexts &sideOf(const DocumentKind &kind) { return textsOf(kind); }

// Lowers the collected or paid amount of the settled document by the amount, never across 0
// (returns hold negative amounts).
void giveBack(Database &db, const QString &settled, double amount)
{
    struct Target {
        const char *prefix, *table, *number, *paid;
    };
    static const Target targets[] = {{"XS", "jxc_lsxsd", "gl_djh", "ls_hkje"},
                                     {"XT", "jxc_xsthd", "gl_djh", "th_hkje"},
                                     {"CJ", "jxc_jhd", "j_sn", "j_hkje"},
                                     {"CT", "jxc_thd", "gl_djh", "th_hkje"}};
    for (const Target &t : targets) {
        // The first two letters of the settled number select its table. A number with another
        // prefix matches no entry, and nothing is changed.
        if (!settled.startsWith(QLatin1String(t.prefix)))
            continue;
        const QString table = QLatin1String(t.table), number = QLatin1String(t.number), paid = QLatin1String(t.paid);
        const auto row = db.one(u("select ") + paid + u(" from ") + table + u(" where ") + number + u(" = ?"), {settled});
        if (!row)
            return;
        const double before = row->num(paid);
        // With 100 collected and an amount of 30, 70 remains; with only 20 collected, the result
        // of -10 is held at 0. For a return, -100 less -30 gives -70, while -20 less -30 gives 10
        // and is held at 0 too.
        double after = R(before - amount, ColumnScale);
        if ((before >= 0 && after < 0) || (before < 0 && after > 0))
            after = 0;
        db.exec(u("update ") + table + u(" set ") + paid + u(" = ? where ") + number + u(" = ?"), {after, settled});
        return;
    }
}

} // namespace

const AccountDocTexts &textsOf(const DocumentKind &kind)
{
    // The four sets are built on the first call and live until the program ends, so callers may
    // keep the returned reference, as the dialog and the window do in m_t.
    static const AccountDocTexts ys = [] {
        AccountDocTexts t = memberSide();
        t.payWay = u("应收款");
        t.kindText = u("增加应收款");
        t.amountColumn = u("应收金额");
        t.amountLabel = u("应收金额：");
        t.addCaption = u("增加应收款");
        t.modifyCaption = u("修改应收款");
        t.zeroAmount = u("应收款不能为0！");
        t.askAudit = u("您确定要审核该应收款信息吗！");
        t.askCancel = u("您确定要取消审核该应收款信息吗！");
        t.askDelete = u("您确定要删除该应收款信息吗！");
        t.logAdd = u("增加应收款，客户：");
        t.logModify = u("修改应收款，客户：");
        t.titleOfNote = u("客 户 欠  款  单");
        return t;
    }();
    static const AccountDocTexts yf = [] {
        AccountDocTexts t = supplierSide();
        t.payWay = u("应付款");
        t.kindText = u("增加应付款");
        t.amountColumn = u("应付金额");
        t.amountLabel = u("应付金额：");
        t.addCaption = u("增加应付款");
        t.modifyCaption = u("修改应付款");
        t.zeroAmount = u("应付款不能为0！");
        t.askAudit = u("您确定要审核该应付款信息吗！");
        t.askCancel = u("您确定要取消审核该应付款信息吗！");
        t.askDelete = u("您确定要删除该应付款信息吗！");
        t.logAdd = u("增加未审核应付款，供货商：");
        t.logModify = u("修改未审核应付款，供货商：");
        t.titleOfNote = u("欠  款  单");
        return t;
    }();
    static const AccountDocTexts sk = [] {
        AccountDocTexts t = memberSide();
        settle(t, "收款", "，客户：");
        t.askDelete = u("您确定要删除该应收款信息吗！");
        t.titleOfNote = u("收  款  单");
        return t;
    }();
    static const AccountDocTexts fk = [] {
        AccountDocTexts t = supplierSide();
        settle(t, "付款", "，供货商：");
        t.askDelete = u("您确定要删除该付款信息吗！");
        t.titleOfNote = u("付  款  单");
        return t;
    }();
    if (kind.prefix == QLatin1String("YS"))
        return ys;
    if (kind.prefix == QLatin1String("YF"))
        return yf;
    if (kind.prefix == QLatin1String("SK"))
        return sk;
    // A prefix that passes none of the three tests above gets the payment texts, so a further kind
    // needs its own test before this line.
    return fk;
}

QString listSql(const DocumentKind &kind, const ListFilter &filter, Params &params)
{
    const bool member = kind.partner == PartnerKind::Member;
    QString sql = u(member ? kMemberDocSql : kSupplierDocSql) + u(" and d.k_rq >= ? and d.k_rq <= ?");
    // Values are bound by position, so each condition added below must append its values in the
    // order of its question marks.
    params = {kind.prefix, filter.from, filter.to};
    if (filter.byPartner) {
        sql += u(" and d.k_ghskh = ?");
        params << filter.partnerSn;
    }
    const QString key = filter.key.trimmed();
    if (!key.isEmpty()) {
        sql += u(" and (d.gl_djh like ? escape '\\' or d.k_note like ? escape '\\')");
        params << LikeContains(key) << LikeContains(key);
    }
    // Only supplier lists are restricted, and only for roles other than AdminRoleSn. What remains
    // are suppliers with ghs_forbid 0 whose ck_sn belongs to a jxc_ckxx row with the operator's
    // number in ck_asn; a supplier with ck_sn '-1' is listed when at least one such row exists.
    if (!member && IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn) {
        sql += u(" and g.ghs_forbid = 0 and (g.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\') "
                 "or (g.ck_sn = '-1' and exists (select 1 from jxc_ckxx where ck_asn like ? escape '\\')))");
        params << LikeContains(CurAdminSn) << LikeContains(CurAdminSn);
    }
    return sql + u(" order by d.id desc");
}

// Fifteen significant digits hide binary residue and drop trailing zeros: 1200.50 becomes
// "1200.5", and 0.1 + 0.2 becomes "0.3".
QString amountText(double amount) { return QString::number(amount, 'g', 15); }

SaveResult saveAccountDocument(Database &db, const DocumentKind &kind, const AccountDocInput &in)
{
    const AccountDocTexts &t = sideOf(kind);
    // This test has to come first: NaN compares unequal to 0 and would pass the next check. The
    // dialog sends NaN for text it cannot read as a number.
    if (!std::isfinite(in.amount) || !std::isfinite(in.roundOff))
        return {u("金额不是有效的数字！"), {}};
    if (in.amount == 0)
        return {t.zeroAmount, {}};
    if (in.handlerSn.isEmpty())
        return {u("经办人不能为空！"), {}};
    if (t.settlement && in.account.isEmpty())
        return {t.noAccount, {}};
    if (!FitsNumericColumn(in.amount))
        return {t.amountColumn + u("超出可保存的范围！"), {}};
    if (!FitsNumericColumn(in.roundOff))
        return {u("抹零金额超出可保存的范围！"), {}};
    const double amount = R(in.amount, ColumnScale);
    const double roundOff = t.settlement ? R(in.roundOff, ColumnScale) : 0.0;
    const QString note = in.notePrefix + in.note.trimmed();
    // The checks above need only the input. From here on, the number, the row and the log entry
    // belong to one transaction and take effect together at commit().
    Transaction tx(db);
    QString billNo;
    if (in.id == 0) {
        // The number is drawn here and not taken from the dialog's label, because another document
        // may have used that one in the meantime.
        billNo = GetNextBillNoForDate(db, u("jxc_ysyfk_dj"), u("gl_djh"), kind.prefix, in.date);
        // A registration of 300 stores 300 in k_yfje and 0 in k_sfje; a collection of 300 does the
        // reverse. The partner, the kind, k_flag and the linked number are set only here, as the
        // update below leaves them alone.
        db.insert(u("jxc_ysyfk_dj"), {{"gl_djh", billNo},
                                      {"k_rq", in.date},
                                      {"k_fkfs", t.settlement ? in.account : t.payWay},
                                      {"k_yfje", t.settlement ? 0.0 : amount},
                                      {"k_sfje", t.settlement ? amount : 0.0},
                                      {"k_qcje", 0.0},
                                      {"k_yhje", 0.0},
                                      {"k_ljje", 0.0},
                                      {"k_mlje", roundOff},
                                      {"k_flag", t.flag},
                                      {"k_type", t.type},
                                      {"k_djlx", kind.prefix},
                                      {"k_djtxt", in.kindText.isEmpty() ? t.kindText : in.kindText},
                                      {"gl_djh2", in.linkedBillNo},
                                      {"k_note", note},
                                      {"k_check", 0},
                                      {"k_checker", QString()},
                                      {"k_chkrq", QString()},
                                      {"u_sn", in.handlerSn},
                                      {"a_name", CurAdminName},
                                      {"k_ghskh", in.partnerSn}});
        WriteLog(db, t.logAdd + in.partnerName + u("，金额：") + amountText(amount));
    } else {
        // The document may have been audited or deleted while the dialog was open, so its state is
        // read again before the update.
        const auto row = db.one(u("select gl_djh, k_check from jxc_ysyfk_dj where id = ?"), {in.id});
        if (!row)
            return {u("该单据已被删除！"), {}};
        if (row->integer("k_check") != 0)
            return {u("该单据已审核，不能修改！"), {}};
        billNo = row->text(0);
        if (t.settlement)
            db.exec(u("update jxc_ysyfk_dj set a_name = ?, k_fkfs = ?, u_sn = ?, k_sfje = ?, k_note = ?, k_rq = ?, "
                      "k_mlje = ? where id = ?"),
                    {CurAdminName, in.account, in.handlerSn, amount, note, in.date, roundOff, in.id});
        else
            db.exec(u("update jxc_ysyfk_dj set a_name = ?, u_sn = ?, k_yfje = ?, k_note = ?, k_rq = ? where id = ?"),
                    {CurAdminName, in.handlerSn, amount, note, in.date, in.id});
        WriteLog(db, t.logModify + in.partnerName + u("，金额：") + amountText(amount));
    }
    tx.commit();
    return {{}, billNo};
}

bool isAudited(Database &db, const QString &billNo)
{
    // max over no rows is null, which coalesce turns into 0, so an unknown number counts as
    // unaudited.
    return db.number(u("select coalesce(max(k_check), 0) from jxc_ysyfk_dj where gl_djh = ?"), {billNo}) != 0;
}

bool auditAccountDocument(Database &db, const DocumentKind &kind, const QString &billNo)
{
    Transaction tx(db);
    const auto row = db.one(u("select k_check from jxc_ysyfk_dj where gl_djh = ? and k_djlx = ?"), {billNo, kind.prefix});
    // Requiring k_check 0 here keeps a repeated call from posting the same document again. A
    // number of another kind finds no row, because k_djlx is compared as well.
    if (!row || row->integer("k_check") != 0)
        return false;
    kind.post(db, billNo);
    tx.commit();
    return true;
}

bool cancelAccountDocument(Database &db, const DocumentKind &kind, const QString &billNo)
{
    Transaction tx(db);
    const auto row = db.one(u("select k_check from jxc_ysyfk_dj where gl_djh = ? and k_djlx = ?"), {billNo, kind.prefix});
    // Cancelling an unaudited document would take back a posting that does not exist, so
    // kind.cancel is not reached.
    if (!row || row->integer("k_check") == 0)
        return false;
    kind.cancel(db, billNo);
    tx.commit();
    return true;
}

QString deleteAccountDocument(Database &db, const DocumentKind &kind, qint64 id)
{
    Transaction tx(db);
    const auto row = db.one(u("select k_check, gl_djh2, k_sfje from jxc_ysyfk_dj where id = ?"), {id});
    // A document that is already gone is not a refusal; the empty text lets the caller simply
    // reload its list.
    if (!row)
        return {};
    if (row->integer("k_check") != 0)
        return u("该单据已审核，不能删除！");
    db.exec(u("delete from jxc_ysyfk_dj where id = ?"), {id});
    // These values come from the row fetched before the delete. The give-back shares the
    // transaction with the delete, so neither takes effect without the other.
    const QString settled = row->text(1);
    if (sideOf(kind).settlement && !settled.isEmpty())
        giveBack(db, settled, row->num("k_sfje"));
    tx.commit();
    return {};
}

Rows noteRows(Database &db, const QString &billNo)
{
    // Left joins still return the document when its handler or partner is missing. Testing k_type
    // inside the partner joins matters when the same code exists in both partner tables: only the
    // name of the document's own side is filled, and the other is null.
    return db.query(u("select d.*, u.u_name, h.hy_name, g.ghs_name from jxc_ysyfk_dj d "
                      "left join jxc_user u on u.u_sn = d.u_sn "
                      "left join jxc_hyxx h on d.k_type = 'kh' and h.hy_sn = d.k_ghskh "
                      "left join jxc_ghsxx g on d.k_type = 'ghs' and g.ghs_sn = d.k_ghskh where d.gl_djh = ?"),
                    {billNo});
}

QString noteBalance(Database &db, const DocumentKind &kind, const QString &billNo)
{
    const auto doc = db.one(u("select k_ghskh, k_yfje, k_check from jxc_ysyfk_dj where gl_djh = ?"), {billNo});
    if (!doc)
        return u("0");
    const AccountDocTexts &t = sideOf(kind);
    const QString balance = GetCurrentBalance(db, doc->text(0), t.type);
    // A settlement prints the balance as it stands, and so does an audited registration, whose
    // amount must not be added a second time. With a balance of 500, an unaudited registration of
    // 120 prints 620.
    if (t.settlement || doc->integer("k_check") != 0)
        return balance;
    return amountText(R(balance.toDouble() + doc->num("k_yfje"), LedgerTotalDecimals()));
}

} // namespace accounts

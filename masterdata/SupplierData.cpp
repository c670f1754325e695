// Suppliers, supplier types and regions.
#include "masterdata/SupplierData.h"

#include "common/Accounts.h"
#include "common/CashJournal.h"
#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"
#include "masterdata/PartnerData.h"

#include <QDate>

namespace suppliers {

namespace {
// Stores suppliers, their opening payables and the name lists partners refer to, keeping the
// tables that repeat the same facts in step. Adding and changing share supplierColumns, so both
// store a field in the same form; adding then passes a non-zero opening amount to
// writeOpeningPayable, while changing carries the new name onward. Functions that write several
// tables commit one Transaction at their end. The duplicate and delete tests are separate
// functions for the caller to run first, as saving and deleting do not repeat them. The lists
// share one set of functions, steered by a ListKind that names the table and columns.
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The columns both dialogs write, with the same normalisation.
QVector<QPair<QString, QVariant>> supplierColumns(const SupplierInput &in)
{
    // The short code is worked out from the trimmed name on every save, so a code set through
    // setShortCode lasts until the supplier is next saved by modifySupplier. The note is cut to 64
    // characters after trimming, so leading blanks do not use up the limit.
    const QString name = in.name.trimmed();
    return {{QStringLiteral("ghs_name"), SafeNameText(name)},
            {QStringLiteral("ghs_jm"), SafeNameText(GetPYCodeAnsi(name))},
            {QStringLiteral("ghs_lxr"), SafeNameText(in.contact.trimmed())},
            {QStringLiteral("ghs_tele"), SafeNameText(in.tele.trimmed())},
            {QStringLiteral("ghs_address"), SafeSQLText(in.address.trimmed())},
            {QStringLiteral("ghs_note"), SafeNameText(in.note.trimmed().left(64))},
            {QStringLiteral("ghs_lwje"), R(in.openingPayable, 8)},
            {QStringLiteral("ghs_default"), in.isDefault ? 1 : 0},
            {QStringLiteral("ghs_forbid"), in.forbidden ? 1 : 0},
            {QStringLiteral("gt_name"), in.type},
            {QStringLiteral("z_name"), SafeNameText(in.zone.trimmed())}};
}
} // namespace

bool nameExists(Database &db, const QString &name, qint64 excludeId)
{
    // The id test stops a supplier that is being changed from clashing with its own row: with
    // excludeId 7, row 7 may keep its name while the same name on row 9 is reported.
    return bool(db.one(QStringLiteral("select id from jxc_ghsxx where ghs_name = ? and id <> ? limit 1"),
                       {name.trimmed(), excludeId}));
}

void writeOpeningPayable(Database &db, const QString &supplierSn, double amount, const QString &note)
{
    Transaction tx(db);
    // This key removes every supplier-side document and entry of the code, not just an earlier
    // opening one. Call it where no other account history has to survive; in exchange, a repeated
    // call replaces the amount instead of adding to it.
    const Params key{QStringLiteral("ghs"), supplierSn};
    db.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type = ? and k_ghskh = ?"), key);
    db.exec(QStringLiteral("delete from jxc_ysyfk where k_type = ? and k_ghskh = ?"), key);
    AccountRow entry;
    entry.partnerSn = supplierSn;
    entry.type = QStringLiteral("ghs");
    entry.date = today();
    // One number serves both tables, which ties the document to its account entry. It is drawn
    // before either row is inserted.
    entry.billNo = GetNextBillNoForDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), QStringLiteral("YF"),
                                        entry.date);
    entry.kindCode = QStringLiteral("YF");
    entry.kindText = OpeningPayableText;
    entry.payWay = OpeningPayableText;
    // With the old rows gone this is the sole entry, so the amount due and the running balance
    // start equal: an opening payable of 500 puts 500 in both k_yfje and k_ljje.
    entry.due = R(amount, 8);
    entry.note = note;
    entry.handlerSn = GetDefaultUserSn(db);
    entry.operatorName = CurAdminName;
    // The document, audited at once by the operator, and its entry in the account.
    db.insert(QStringLiteral("jxc_ysyfk_dj"), {{QStringLiteral("gl_djh"), entry.billNo},
                                               {QStringLiteral("k_ghskh"), supplierSn},
                                               {QStringLiteral("k_type"), entry.type},
                                               {QStringLiteral("k_djlx"), entry.kindCode},
                                               {QStringLiteral("k_fkfs"), entry.payWay},
                                               {QStringLiteral("k_djtxt"), entry.kindText},
                                               {QStringLiteral("k_note"), note},
                                               {QStringLiteral("k_yfje"), entry.due},
                                               {QStringLiteral("k_ljje"), entry.due},
                                               {QStringLiteral("k_sfje"), 0},
                                               {QStringLiteral("k_yhje"), 0},
                                               {QStringLiteral("k_qcje"), 0},
                                               {QStringLiteral("k_flag"), 1},
                                               {QStringLiteral("k_rq"), entry.date},
                                               {QStringLiteral("a_name"), CurAdminName},
                                               {QStringLiteral("u_sn"), entry.handlerSn},
                                               {QStringLiteral("k_check"), 1},
                                               {QStringLiteral("k_checker"), CurAdminName},
                                               {QStringLiteral("k_chkrq"), entry.date}});
    // The entry has to be in the account before the balances are rerun from its date, otherwise
    // the rerun would not see it.
    AddAccountRow(db, entry);
    RecalcBalances(db, supplierSn, entry.type, entry.date);
    tx.commit();
}

QString addSupplier(Database &db, const SupplierInput &in)
{
    Transaction tx(db);
    // Clearing comes before the insert because it touches all rows; done afterwards it would also
    // wipe the flag of the new supplier. Without the tick, the present default stays.
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_ghsxx set ghs_default = 0"));
    QString sn = GetNextSn(db, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
    auto columns = supplierColumns(in);
    // The code, ghs_pl and the warehouse columns are added here and not in supplierColumns, so a
    // later change of the supplier leaves them as they are.
    columns.prepend({QStringLiteral("ghs_sn"), sn});
    columns << QPair<QString, QVariant>{QStringLiteral("ghs_pl"), 0};
    // New suppliers belong to all warehouses, as the built-in one and imported ones do, so
    // operators limited to their own warehouses still see them.
    columns << QPair<QString, QVariant>{QStringLiteral("ck_sn"), QStringLiteral("-1")};
    columns << QPair<QString, QVariant>{QStringLiteral("ck_name"), QStringLiteral("所有仓库")};
    db.insert(QStringLiteral("jxc_ghsxx"), columns);
    ::EnsureZone(db, SafeNameText(in.zone.trimmed()));

    // The amount is rounded before the test, so one that rounds to zero creates no document. A
    // negative amount does create one.
    const double amount = R(in.openingPayable, 8);
    if (amount != 0)
        writeOpeningPayable(db, sn, amount, QStringLiteral("供货商的期初应付款"));
    tx.commit();
    return sn;
}

QString newestAccountText(Database &db, const QString &supplierSn)
{
    // Newest here means last inserted, by id alone; the entry date plays no part.
    return db.text(QStringLiteral("select k_djtxt from jxc_ysyfk where k_type = 'ghs' and k_ghskh = ? "
                                  "order by id desc limit 1"),
                   {supplierSn});
}

void modifySupplier(Database &db, const QString &supplierSn, const SupplierInput &in, bool payableEditable)
{
    Transaction tx(db);
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_ghsxx set ghs_default = 0"));
    // The old name must be read before updateColumns overwrites it, or carryName would have
    // nothing to compare with.
    const QString oldName =
        db.text(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn = ? order by id limit 1"), {supplierSn});
    partners::updateColumns(db, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), supplierSn, supplierColumns(in));
    ::EnsureZone(db, SafeNameText(in.zone.trimmed()));
    // The new name is passed in its stored form, so it is compared with oldName like for like and
    // the other tables receive the same spelling as jxc_ghsxx.
    partners::carryName(db, supplierSn, oldName, SafeNameText(in.name.trimmed()));
    if (payableEditable) {
        const double amount = R(in.openingPayable, 8);
        // Both statements set the due amount and the running balance on all of the supplier's
        // account rows, which is right just while the opening entry stands alone. The caller
        // settles that beforehand through newestAccountText and passes payableEditable. The amount
        // appears twice because each statement has two placeholders for it.
        const Params p{amount, amount, supplierSn};
        db.exec(QStringLiteral("update jxc_ysyfk set k_ljje = ?, k_yfje = ? where k_type = 'ghs' and k_ghskh = ?"), p);
        db.exec(QStringLiteral("update jxc_ysyfk_dj set k_ljje = ?, k_yfje = ? where k_type = 'ghs' and k_ghskh = ?"),
                p);
    }
    tx.commit();
}

QString deleteRefusal(Database &db, const QString &supplierSn)
{
    // Receipts are tested first, so the built-in supplier is refused with the business message
    // once it has any.
    if (db.one(QStringLiteral("select id from jxc_jhd where ghs_sn = ? limit 1"), {supplierSn}))
        return QStringLiteral("该供货商已发生过业务，不能删除！");
    if (supplierSn == BuiltInSupplierSn)
        return QStringLiteral("该供货商为系统内置供货商，不能删除！");
    return {};
}

void deleteSupplier(Database &db, const QString &supplierSn)
{
    Transaction tx(db);
    // This has to be read while the payment rows still exist. It yields one row per cash account
    // with the earliest payment date, the point from which balances change: payments on the 5th
    // and the 20th from one account give the 5th. The date is later cut to its first ten
    // characters, "yyyy-MM-dd".
    const Rows accounts = db.query(QStringLiteral("select xj_kmmc, min(xj_rq) as first_rq from jxc_xjyh "
                                                  "where ghs_sn = ? and gl_djh like 'FK%' group by xj_kmmc"),
                                   {supplierSn});
    db.exec(QStringLiteral("delete from jxc_ghsxx where ghs_sn = ?"), {supplierSn});
    const Params key{QStringLiteral("ghs"), supplierSn};
    db.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type = ? and k_ghskh = ?"), key);
    db.exec(QStringLiteral("delete from jxc_ysyfk where k_type = ? and k_ghskh = ?"), key);
    db.exec(QStringLiteral("delete from jxc_xjyh where ghs_sn = ? and gl_djh like 'FK%'"), {supplierSn});
    // The running balances of the accounts after the deleted payments would be stale.
    for (const Row &a : accounts)
        RecalcAccountBalances(db, a.text(QStringLiteral("xj_kmmc")), a.text(QStringLiteral("first_rq")).left(10));
    tx.commit();
}

void setForbidden(Database &db, qint64 id, bool forbidden)
{
    db.exec(QStringLiteral("update jxc_ghsxx set ghs_forbid = ? where id = ?"), {forbidden ? 1 : 0, id});
}

void setShortCode(Database &db, qint64 id, const QString &code)
{
    db.exec(QStringLiteral("update jxc_ghsxx set ghs_jm = ? where id = ?"),
            {SafeNameText(code.trimmed().toUpper()), id});
}

} // namespace suppliers

namespace partnerlists {

ListKind supplierTypes()
{
    // The values follow the field order of ListKind: table, code, name, default flag, short code.
    // All are strings, so a swapped pair would still compile. The empty last one makes saveEntry
    // skip the short code.
    return {QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"),
            QStringLiteral("gt_default"), QString()};
}

ListKind customerTypes()
{
    return {QStringLiteral("jxc_khtype"), QStringLiteral("kt_sn"), QStringLiteral("kt_name"),
            QStringLiteral("kt_default"), QString()};
}

ListKind zones()
{
    return {QStringLiteral("jxc_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"), QStringLiteral("z_default"),
            QStringLiteral("z_jm")};
}

void saveEntry(Database &db, const ListKind &kind, qint64 id, const QString &name, bool isDefault)
{
    // Table and column names come from the fixed kinds above, never from input.
    Transaction tx(db);
    // Runs before the entry is written, so that the entry's own flag survives the clearing.
    if (isDefault)
        db.exec(QStringLiteral("update %1 set %2 = 0").arg(kind.table, kind.defaultColumn));
    const QString stored = SafeNameText(name.trimmed());
    QVector<QPair<QString, QVariant>> values{{kind.nameColumn, stored}, {kind.defaultColumn, isDefault ? 1 : 0}};
    if (!kind.jmColumn.isEmpty())
        values << QPair<QString, QVariant>{kind.jmColumn, GetPYCodeAnsi(stored)};
    // A new entry gets its code inside the transaction; a changed one keeps its code, as snColumn
    // is not among the values.
    if (id == 0) {
        values.prepend({kind.snColumn, GetNextSn(db, kind.table, kind.snColumn)});
        db.insert(kind.table, values);
    } else {
        QString sets;
        Params params;
        // Builds the assignments and parameters in step, with the id last for the where clause. A
        // region gives "z_name = ?, z_default = ?, z_jm = ?" and four parameters.
        for (const auto &v : values) {
            sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + v.first + QStringLiteral(" = ?");
            params << v.second;
        }
        params << id;
        db.exec(QStringLiteral("update %1 set %2 where id = ?").arg(kind.table, sets), params);
    }
    tx.commit();
}

QString deleteRefusal(Database &db, const ListKind &kind, const QString &name)
{
    // Regions are used by suppliers and customers alike, so both tables are searched. Customer
    // types come next, and whatever remains is treated as a supplier type. The name must be in its
    // stored form, since partners hold the name and not the code.
    if (kind.table == QLatin1String("jxc_zone")) {
        if (db.one(QStringLiteral("select id from jxc_ghsxx where z_name = ? limit 1"), {name})
            || db.one(QStringLiteral("select id from jxc_khxx where z_name = ? limit 1"), {name}))
            return QStringLiteral("该地区供货商在使用，不能删除！");
        return {};
    }
    if (kind.table == QLatin1String("jxc_khtype")) {
        if (db.one(QStringLiteral("select id from jxc_khxx where kt_name = ? limit 1"), {name}))
            return QStringLiteral("该类型客户在使用，不能删除！");
        return {};
    }
    if (db.one(QStringLiteral("select id from jxc_ghsxx where gt_name = ? limit 1"), {name}))
        return QStringLiteral("该类型供货商在使用，不能删除！");
    return {};
}

void deleteEntry(Database &db, const ListKind &kind, qint64 id)
{
    // Deletes without a test of its own; call deleteRefusal first.
    db.exec(QStringLiteral("delete from %1 where id = ?").arg(kind.table), {id});
}

} // namespace partnerlists

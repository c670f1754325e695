// Suppliers, supplier types and regions.
#include "masterdata/SupplierData.h"

#include "common/CashJournal.h"
#include "common/BillNo.h"
#include "common/Combos.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>

namespace suppliers {

namespace {
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// The columns both dialogs write, with the same normalisation.
QVector<QPair<QString, QVariant>> supplierColumns(const SupplierInput &in)
{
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
    return bool(db.one(QStringLiteral("select id from jxc_ghsxx where ghs_name = ? and id <> ? limit 1"),
                       {name.trimmed(), excludeId}));
}

QString addSupplier(Database &db, const SupplierInput &in)
{
    Transaction tx(db);
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_ghsxx set ghs_default = 0"));
    QString sn = GetNextSn(db, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"));
    auto columns = supplierColumns(in);
    columns.prepend({QStringLiteral("ghs_sn"), sn});
    columns << QPair<QString, QVariant>{QStringLiteral("ghs_pl"), 0};
    // New suppliers belong to all warehouses, as the built-in one and imported ones do, so
    // operators limited to their own warehouses still see them.
    columns << QPair<QString, QVariant>{QStringLiteral("ck_sn"), QStringLiteral("-1")};
    columns << QPair<QString, QVariant>{QStringLiteral("ck_name"), QStringLiteral("所有仓库")};
    db.insert(QStringLiteral("jxc_ghsxx"), columns);
    ::EnsureZone(db, SafeNameText(in.zone.trimmed()));

    const double amount = R(in.openingPayable, 8);
    if (amount != 0) {
        const Params key{QStringLiteral("ghs"), sn};
        db.exec(QStringLiteral("delete from jxc_ysyfk_dj where k_type = ? and k_ghskh = ?"), key);
        db.exec(QStringLiteral("delete from jxc_ysyfk where k_type = ? and k_ghskh = ?"), key);
        const QString d = today();
        const QString billNo =
            GetNextBillNoForDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), QStringLiteral("YF"), d);
        QVector<QPair<QString, QVariant>> entry{{QStringLiteral("gl_djh"), billNo},
                                                {QStringLiteral("k_ghskh"), sn},
                                                {QStringLiteral("k_type"), QStringLiteral("ghs")},
                                                {QStringLiteral("k_djlx"), QStringLiteral("YF")},
                                                {QStringLiteral("k_fkfs"), OpeningPayableText},
                                                {QStringLiteral("k_djtxt"), OpeningPayableText},
                                                {QStringLiteral("k_note"), QStringLiteral("供货商的期初应付款")},
                                                {QStringLiteral("k_yfje"), amount},
                                                {QStringLiteral("k_ljje"), amount},
                                                {QStringLiteral("k_sfje"), 0},
                                                {QStringLiteral("k_yhje"), 0},
                                                {QStringLiteral("k_qcje"), 0},
                                                {QStringLiteral("k_flag"), 1},
                                                {QStringLiteral("k_rq"), d},
                                                {QStringLiteral("a_name"), CurAdminName},
                                                {QStringLiteral("u_sn"), GetDefaultUserSn(db)}};
        db.insert(QStringLiteral("jxc_ysyfk"), entry);
        entry << QPair<QString, QVariant>{QStringLiteral("k_check"), 1}
              << QPair<QString, QVariant>{QStringLiteral("k_checker"), CurAdminName}
              << QPair<QString, QVariant>{QStringLiteral("k_chkrq"), d};
        db.insert(QStringLiteral("jxc_ysyfk_dj"), entry);
    }
    tx.commit();
    return sn;
}

QString newestAccountText(Database &db, const QString &supplierSn)
{
    return db.text(QStringLiteral("select k_djtxt from jxc_ysyfk where k_type = 'ghs' and k_ghskh = ? "
                                  "order by id desc limit 1"),
                   {supplierSn});
}

void modifySupplier(Database &db, const QString &supplierSn, const SupplierInput &in, bool payableEditable)
{
    Transaction tx(db);
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_ghsxx set ghs_default = 0"));
    const QString oldName =
        db.text(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn = ? order by id limit 1"), {supplierSn});
    const auto columns = supplierColumns(in);
    QString sets;
    Params params;
    for (const auto &c : columns) {
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += c.first + QStringLiteral(" = ?");
        params << c.second;
    }
    params << supplierSn;
    db.exec(QStringLiteral("update jxc_ghsxx set ") + sets + QStringLiteral(" where ghs_sn = ?"), params);
    ::EnsureZone(db, SafeNameText(in.zone.trimmed()));

    const QString newName = SafeNameText(in.name.trimmed());
    if (newName != oldName) {
        // Only the rows of this supplier: another supplier may carry the same old name.
        const Params p{newName, oldName, supplierSn};
        db.exec(QStringLiteral("update jxc_goodslist set ghs_name = ? where ghs_name = ? and ghs_sn = ?"), p);
        db.exec(QStringLiteral("update jxc_xjyh set ghs_name = ? where ghs_name = ? and ghs_sn = ?"), p);
    }
    if (payableEditable) {
        const double amount = R(in.openingPayable, 8);
        const Params p{amount, amount, supplierSn};
        db.exec(QStringLiteral("update jxc_ysyfk set k_ljje = ?, k_yfje = ? where k_type = 'ghs' and k_ghskh = ?"), p);
        db.exec(QStringLiteral("update jxc_ysyfk_dj set k_ljje = ?, k_yfje = ? where k_type = 'ghs' and k_ghskh = ?"),
                p);
    }
    tx.commit();
}

QString deleteRefusal(Database &db, const QString &supplierSn)
{
    if (db.one(QStringLiteral("select id from jxc_jhd where ghs_sn = ? limit 1"), {supplierSn}))
        return QStringLiteral("该供货商已发生过业务，不能删除！");
    if (supplierSn == BuiltInSupplierSn)
        return QStringLiteral("该供货商为系统内置供货商，不能删除！");
    return {};
}

void deleteSupplier(Database &db, const QString &supplierSn)
{
    Transaction tx(db);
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
    return {QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"),
            QStringLiteral("gt_default"), QString()};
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
    if (isDefault)
        db.exec(QStringLiteral("update %1 set %2 = 0").arg(kind.table, kind.defaultColumn));
    const QString stored = SafeNameText(name.trimmed());
    QVector<QPair<QString, QVariant>> values{{kind.nameColumn, stored}, {kind.defaultColumn, isDefault ? 1 : 0}};
    if (!kind.jmColumn.isEmpty())
        values << QPair<QString, QVariant>{kind.jmColumn, GetPYCodeAnsi(stored)};
    if (id == 0) {
        values.prepend({kind.snColumn, GetNextSn(db, kind.table, kind.snColumn)});
        db.insert(kind.table, values);
    } else {
        QString sets;
        Params params;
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
    if (kind.table == QLatin1String("jxc_zone")) {
        if (db.one(QStringLiteral("select id from jxc_ghsxx where z_name = ? limit 1"), {name})
            || db.one(QStringLiteral("select id from jxc_khxx where z_name = ? limit 1"), {name}))
            return QStringLiteral("该地区供货商在使用，不能删除！");
        return {};
    }
    if (db.one(QStringLiteral("select id from jxc_ghsxx where gt_name = ? limit 1"), {name}))
        return QStringLiteral("该类型供货商在使用，不能删除！");
    return {};
}

void deleteEntry(Database &db, const ListKind &kind, qint64 id)
{
    db.exec(QStringLiteral("delete from %1 where id = ?").arg(kind.table), {id});
}

} // namespace partnerlists

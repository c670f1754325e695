// Customers and the copy between suppliers and customers.
#include "masterdata/CustomerData.h"

#include "common/BillNo.h"
#include "common/Pinyin.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "masterdata/PartnerData.h"

namespace customers {

namespace {
// A new partner belongs to all warehouses, as the built-in ones do, so that operators
// limited to their own warehouses still see it.
const partners::Columns AllWarehouses{{QStringLiteral("ck_sn"), QStringLiteral("-1")},
                                      {QStringLiteral("ck_name"), QStringLiteral("所有仓库")}};

// The columns that adding and modifying have in common. The code, kh_lwje, kh_pl and the warehouse
// are left out on purpose: addCustomer sets them itself, and a modification must not touch them.
partners::Columns customerColumns(Database &db, const CustomerInput &in)
{
    const QString name = in.name.trimmed();
    const Salespersons staff = collectSalespersons(db, in.salespersons);
    return {{QStringLiteral("kh_name"), SafeNameText(name)},
            {QStringLiteral("kh_jm"), SafeNameText(GetPYCodeAnsi(name))},
            {QStringLiteral("kh_lxr"), SafeNameText(in.contact.trimmed())},
            {QStringLiteral("kh_tele"), SafeNameText(in.tele.trimmed())},
            {QStringLiteral("kh_note"), SafeNameText(in.note.trimmed())},
            {QStringLiteral("kh_address"), SafeSQLText(in.address.trimmed())},
            {QStringLiteral("kh_default"), in.isDefault ? 1 : 0},
            {QStringLiteral("kh_forbid"), in.forbidden ? 1 : 0},
            {QStringLiteral("kt_name"), in.type},
            {QStringLiteral("z_name"), in.zone},
            {QStringLiteral("kh_uname"), staff.names},
            {QStringLiteral("kh_usn"), staff.codes}};
}

// The copied partner's stored texts, read by the other side's column names.
struct Partner {
    // This form belongs to neither side, so one appendPartner() serves both directions of copying.
    QString name, contact, tele, address, note, type, zone;
};
// The prefix "kh" reads kh_name, kh_lxr and so on, and "ghs" reads ghs_name. The type column is
// passed separately because it doesn't follow the prefix: it is kt_name for customers and gt_name
// for suppliers, while z_name is the same for both.
Partner partnerRow(const Row &r, const QString &prefix, const QString &typeColumn)
{
    return {r.text(prefix + QStringLiteral("_name")), r.text(prefix + QStringLiteral("_lxr")),
            r.text(prefix + QStringLiteral("_tele")), r.text(prefix + QStringLiteral("_address")),
            r.text(prefix + QStringLiteral("_note")), r.text(typeColumn),
            r.text(QStringLiteral("z_name"))};
}

// Appends the partner to the other side's table under the next code, with the flags and the
// opening amount 0 and no account entry.
void appendPartner(Database &db, const Partner &p, const QString &table, const QString &prefix,
                   const QString &typeColumn)
{
    // Opens no transaction of its own; the callers wrap it, so that taking the next code and
    // inserting the row belong together. The partner gets a new code in the target table, and its
    // old one is not carried over.
    const QString sn = prefix + QStringLiteral("_sn");
    partners::Columns columns{{sn, GetNextSn(db, table, sn)},
                              {prefix + QStringLiteral("_name"), p.name},
                              {prefix + QStringLiteral("_jm"), GetPYCodeAnsi(p.name)},
                              {prefix + QStringLiteral("_lxr"), p.contact},
                              {prefix + QStringLiteral("_tele"), p.tele},
                              {prefix + QStringLiteral("_address"), p.address},
                              {prefix + QStringLiteral("_note"), p.note},
                              {typeColumn, p.type},
                              {QStringLiteral("z_name"), p.zone},
                              {prefix + QStringLiteral("_default"), 0},
                              {prefix + QStringLiteral("_forbid"), 0},
                              {prefix + QStringLiteral("_lwje"), 0},
                              {prefix + QStringLiteral("_pl"), 0}};
    columns += AllWarehouses;
    db.insert(table, columns);
}
} // namespace

// Both lists grow in the same step, so position n in one belongs to position n in the other. Staff
// A and B with the codes 003 and 007 give "A,B," and "003,007,". Where two users share a name, the
// one with the lowest id supplies the code.
Salespersons collectSalespersons(Database &db, const QStringList &names)
{
    Salespersons out;
    for (const QString &name : names) {
        out.names += name + QLatin1Char(',');
        out.codes += db.text(QStringLiteral("select u_sn from jxc_user where u_name = ? order by id limit 1"), {name})
                     + QLatin1Char(',');
    }
    return out;
}

// When a customer is being changed, its own row id has to be passed, or its unchanged name would
// count as taken. The default of 0 suits a new customer, which has no row yet.
bool nameExists(Database &db, const QString &name, qint64 excludeId)
{
    return bool(db.one(QStringLiteral("select id from jxc_khxx where kh_name = ? and id <> ? limit 1"),
                       {name.trimmed(), excludeId}));
}

QString addCustomer(Database &db, const CustomerInput &in)
{
    // Clearing the old default, taking the code and inserting the row form one transaction, so a
    // failed insert doesn't leave the customers without their default.
    Transaction tx(db);
    // One customer at most is to be the default. The flag is cleared for all before the insert,
    // because clearing afterwards would wipe the new customer's flag too.
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_khxx set kh_default = 0"));
    const QString sn = GetNextSn(db, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"));
    partners::Columns columns = customerColumns(db, in);
    columns.prepend({QStringLiteral("kh_sn"), sn});
    // The opening receivable is written only here, rounded to 8 places; modifyCustomer() leaves it
    // alone.
    columns << QPair<QString, QVariant>{QStringLiteral("kh_lwje"), R(in.openingReceivable, 8)}
            << QPair<QString, QVariant>{QStringLiteral("kh_pl"), 0};
    columns += AllWarehouses;
    db.insert(QStringLiteral("jxc_khxx"), columns);
    tx.commit();
    return sn;
}

void modifyCustomer(Database &db, const QString &customerSn, const CustomerInput &in)
{
    Transaction tx(db);
    // Cleared before the update below, which then sets the flag again for this customer alone.
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_khxx set kh_default = 0"));
    // The old name must be read before the update overwrites it, since carryName() is given both
    // names.
    const QString oldName =
        db.text(QStringLiteral("select kh_name from jxc_khxx where kh_sn = ? order by id limit 1"), {customerSn});
    partners::updateColumns(db, QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), customerSn,
                            customerColumns(db, in));
    // The new name gets the same treatment as in customerColumns(), so the name carried on equals
    // the one stored with the customer.
    partners::carryName(db, customerSn, oldName, SafeNameText(in.name.trimmed()));
    tx.commit();
}

// Either kind of sale document is enough to refuse. Those are tested first, so the built-in
// customer gets the first message once it has been used and the second one before that.
QString deleteRefusal(Database &db, const QString &customerSn)
{
    if (db.one(QStringLiteral("select id from jxc_lsxsd where kh_sn = ? limit 1"), {customerSn})
        || db.one(QStringLiteral("select id from jxc_posxsd where kh_sn = ? limit 1"), {customerSn}))
        return QStringLiteral("该客户已发生过业务，不能删除！");
    if (customerSn == BuiltInCustomerSn)
        return QStringLiteral("该客户为系统内置客户，不能删除！");
    return {};
}

// Does no test of its own; the caller asks deleteRefusal() beforehand.
void deleteCustomer(Database &db, const QString &customerSn)
{
    db.exec(QStringLiteral("delete from jxc_khxx where kh_sn = ?"), {customerSn});
}

// Takes the row id, not the customer code that modifying and deleting go by.
void setForbidden(Database &db, qint64 id, bool forbidden)
{
    db.exec(QStringLiteral("update jxc_khxx set kh_forbid = ? where id = ?"), {forbidden ? 1 : 0, id});
}

// An unknown id copies nothing and returns the same empty text as a success.
QString copyToSupplier(Database &db, qint64 customerId)
{
    const auto row = db.one(QStringLiteral("select * from jxc_khxx where id = ?"), {customerId});
    if (!row)
        return {};
    const Partner p = partnerRow(*row, QStringLiteral("kh"), QStringLiteral("kt_name"));
    // The name alone decides whether the partner is there already, because the two tables number
    // their codes separately. Without this test a repeated copy would add a second supplier of the
    // same name.
    if (db.one(QStringLiteral("select id from jxc_ghsxx where ghs_name = ? limit 1"), {p.name}))
        return QStringLiteral("供货商已经存在！");
    Transaction tx(db);
    // The customer's kt_name lands in the supplier's gt_name; the remaining texts go to the ghs_
    // columns that match, and z_name stays as it is.
    appendPartner(db, p, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs"), QStringLiteral("gt_name"));
    tx.commit();
    return {};
}

// The mirror of copyToSupplier(), with the tables, prefixes and type columns exchanged. The copy
// is a separate record: later changes to the supplier don't reach it through this function.
QString copyToCustomer(Database &db, qint64 supplierId)
{
    const auto row = db.one(QStringLiteral("select * from jxc_ghsxx where id = ?"), {supplierId});
    if (!row)
        return {};
    const Partner p = partnerRow(*row, QStringLiteral("ghs"), QStringLiteral("gt_name"));
    if (db.one(QStringLiteral("select id from jxc_khxx where kh_name = ? limit 1"), {p.name}))
        return QStringLiteral("客户已经存在！");
    Transaction tx(db);
    appendPartner(db, p, QStringLiteral("jxc_khxx"), QStringLiteral("kh"), QStringLiteral("kt_name"));
    tx.commit();
    return {};
}

} // namespace customers

// Warehouses.
#include "masterdata/WarehouseData.h"

#include "common/BillNo.h"
#include "common/Pinyin.h"
#include "database/Database.h"

#include <QDate>

namespace warehouses {

// Reads the operators and checks, adds, changes and deletes warehouses in the database. The two
// refusal functions return a message, or an empty string when the action may go ahead; callers
// must ask them first, because the writing functions do not repeat the checks. Adding and
// modifying each run in one transaction, clear the exclusive flags first and take their column
// values from the same helper.
QStringList operatorNames(Database &db)
{
    QStringList names;
    for (const Row &r : db.query(QStringLiteral("select a_name from jxc_admin order by r_sn, id")))
        names << r.text(QStringLiteral("a_name"));
    return names;
}

// Builds two parallel lists in which every item, the last included, ends with a comma. Names A and
// B with codes 01 and 02 give "A,B," and "01,02,". No names give two empty strings.
QPair<QString, QString> operatorLists(Database &db, const QStringList &names)
{
    QString nameList, codeList;
    for (const QString &n : names) {
        nameList += n + QLatin1Char(',');
        // If several operators share a name, the one with the lowest id supplies the code.
        codeList += db.text(QStringLiteral("select a_sn from jxc_admin where a_name = ? order by id limit 1"), {n})
                    + QLatin1Char(',');
    }
    return {nameList, codeList};
}

// Reports the first rule broken. A name of blanks counts as empty, in line with the trimming done
// on saving.
QString saveRefusal(const WarehouseInput &in)
{
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("仓库名称必须填写！");
    if (in.operators.isEmpty())
        return QStringLiteral("必须选择操作员！");
    return {};
}

namespace {
// Serves both insert and update, so a new field is added once. The code ck_sn is left out because
// it is assigned on adding and stays fixed afterwards.
QVector<QPair<QString, QVariant>> columnsOf(Database &db, const WarehouseInput &in)
{
    const auto lists = operatorLists(db, in.operators);
    const QString name = in.name.trimmed();
    return {{QStringLiteral("ck_name"), name},
            {QStringLiteral("ck_fzr"), in.keeper.trimmed()},
            {QStringLiteral("ck_aname"), lists.first},
            {QStringLiteral("ck_asn"), lists.second},
            {QStringLiteral("ck_tele"), in.tele.trimmed()},
            {QStringLiteral("ck_address"), in.address.trimmed()},
            {QStringLiteral("ck_note"), in.note.trimmed()},
            {QStringLiteral("ck_jm"), GetPYCodeAnsi(name)},
            {QStringLiteral("ck_default"), in.isDefault ? 1 : 0},
            {QStringLiteral("ck_pos"), in.isPos ? 1 : 0}};
}

// Takes the flag from every warehouse when this one claims it, so one holder remains. It must run
// before the row is written, or it would wipe the flag just set.
void clearFlags(Database &db, const WarehouseInput &in)
{
    if (in.isDefault)
        db.exec(QStringLiteral("update jxc_ckxx set ck_default = 0"));
    if (in.isPos)
        db.exec(QStringLiteral("update jxc_ckxx set ck_pos = 0"));
}
} // namespace

QString addWarehouse(Database &db, const WarehouseInput &in)
{
    Transaction tx(db);
    clearFlags(db, in);
    QString sn = GetNextSn(db, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
    auto columns = columnsOf(db, in);
    columns.prepend({QStringLiteral("ck_sn"), sn});
    db.insert(QStringLiteral("jxc_ckxx"), columns);
    // Each new warehouse starts with a row of zeros for the current month.
    db.insert(QStringLiteral("jxc_kcjs"),
              {{QStringLiteral("js_rq"), QDate::currentDate().toString(QStringLiteral("yyyy-MM"))},
               {QStringLiteral("ck_sn"), sn},
               {QStringLiteral("js_sl"), 0},
               {QStringLiteral("js_zje"), 0},
               {QStringLiteral("js_xssl"), 0},
               {QStringLiteral("js_xsje"), 0},
               {QStringLiteral("js_cgsl"), 0},
               {QStringLiteral("js_cgje"), 0},
               {QStringLiteral("js_xslr"), 0},
               {QStringLiteral("js_xscb"), 0}});
    tx.commit();
    return sn;
}

void modifyWarehouse(Database &db, const QString &warehouseSn, const WarehouseInput &in)
{
    Transaction tx(db);
    clearFlags(db, in);
    // Read before the update, which overwrites the name that the renaming below has to search for.
    const QString oldName =
        db.text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ? order by id limit 1"), {warehouseSn});
    QString sets;
    Params params;
    for (const auto &c : columnsOf(db, in)) {
        // Text and parameters grow in step, giving "ck_name = ?, ck_fzr = ?" and so on, with the
        // values in the same order.
        sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + c.first + QStringLiteral(" = ?");
        params << c.second;
    }
    // The code comes last because its placeholder stands in the where clause: ten column values,
    // then this one.
    params << warehouseSn;
    db.exec(QStringLiteral("update jxc_ckxx set ") + sets + QStringLiteral(" where ck_sn = ?"), params);
    const QString newName = in.name.trimmed();
    if (newName != oldName) {
        // Ledger rows carry the code too, so only this warehouse's rows are renamed there; the
        // cash journal carries the name alone and is matched by it. The name is in the data
        // part, the code in the run part: the rows of the old name look their code up by id.
        db.exec(QStringLiteral("update jxc_goodslist_data set ck_name = ? where ck_name = ? and exists (select 1 from "
                               "jxc_goodslist_run r where r.id = jxc_goodslist_data.id and r.ck_sn = ?)"),
                {newName, oldName, warehouseSn});
        db.exec(QStringLiteral("update jxc_xjyh_data set ck_name = ? where ck_name = ?"), {newName, oldName});
    }
    tx.commit();
}

// Goods or past business are tested first, so a built-in warehouse already in use gets that
// message.
QString deleteRefusal(Database &db, const QString &warehouseSn)
{
    if (db.one(QStringLiteral("select id from jxc_goodslist where ck_sn = ? limit 1"), {warehouseSn}))
        return QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！");
    if (warehouseSn == BuiltInWarehouseSn)
        return QStringLiteral("该仓库为系统内置仓库，不能删除！");
    return {};
}

// Removes the warehouse record without any test of its own, so deleteRefusal has to be asked
// beforehand.
void deleteWarehouse(Database &db, const QString &warehouseSn)
{
    db.exec(QStringLiteral("delete from jxc_ckxx where ck_sn = ?"), {warehouseSn});
}

} // namespace warehouses

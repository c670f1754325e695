// The supplier and customer imports.
#include "masterdata/PartnerImport.h"

#include "common/BillNo.h"
#include "common/Pinyin.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "database/SqlName.h"
#include "masterdata/SupplierData.h"

namespace partnerimport {

using sheetimport::cell;
using sheetimport::Columns;
using sheetimport::isMapped;
using sheetimport::StagedRow;

namespace {

// What differs between the two targets.
struct Shape {
    // The prefix starts the names of the partner table's own columns, so "ghs" gives ghs_sn and
    // ghs_name. The last three fields are columns of typeTable, and typeName is also the name of
    // the partner column that holds the type.
    QString table, prefix, typeTable, typeSn, typeName, typeDefault;
};
Shape shapeOf(Target target)
{
    // The values fill Shape by position, so they must stay in the order of its fields.
    if (target == Target::Suppliers)
        return {QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs"),     QStringLiteral("jxc_ghstype"),
                QStringLiteral("gt_sn"),     QStringLiteral("gt_name"), QStringLiteral("gt_default")};
    return {QStringLiteral("jxc_khxx"), QStringLiteral("kh"),      QStringLiteral("jxc_khtype"),
            QStringLiteral("kt_sn"),    QStringLiteral("kt_name"), QStringLiteral("kt_default")};
}

// A mapped column's cell, trimmed and cut to the column's width; null when not mapped.
QVariant mappedText(const QStringList &row, const Columns &columns, const QString &field, int width,
                    bool trimmed = true)
{
    // A null here makes the insert write null for a column the user did not map, instead of a
    // text.
    if (!isMapped(columns, field))
        return QVariant();
    const QString t = cell(row, columns, field);
    // Trimming comes before the cut, so leading blanks do not use up the width: at width 16, three
    // blanks and 16 letters keep all 16 letters.
    return (trimmed ? t.trimmed() : t).left(width);
}

bool listed(Database &db, const QString &table, const QString &column, const QString &value)
{
    // The value is bound as a parameter and may hold quotes. Table and column names cannot be
    // bound, so they go into the text through SqlName.
    return bool(db.one(QStringLiteral("select id from ") + SqlName(table) + QStringLiteral(" where ") + SqlName(column)
                           + QStringLiteral(" = ? limit 1"),
                       {value}));
}

// Writes one row that passed the checks with the next code of codes; returns the code.
QString writeRow(Database &db, Target target, const Shape &k, const QStringList &row, const Columns &columns,
                 const QString &name, SnCounter &codes)
{
    const QString p = k.prefix + QLatin1Char('_');
    // The code is drawn here but reported as taken only after the partner row has been inserted.
    const QString sn = codes.next();
    const QVariant type = mappedText(row, columns, k.typeName, 16);
    // The customer import keeps the region as the cell has it, blanks included.
    const QVariant zone = mappedText(row, columns, QStringLiteral("z_name"), 16, target == Target::Suppliers);
    // The columns both targets share. The name is cut to 128 characters, while the _jm code is
    // made from the whole name.
    QVector<QPair<QString, QVariant>> values{
        {p + QStringLiteral("sn"), sn},
        {p + QStringLiteral("name"), name.left(128)},
        {p + QStringLiteral("lxr"), mappedText(row, columns, p + QStringLiteral("lxr"), 16)},
        {p + QStringLiteral("tele"), mappedText(row, columns, p + QStringLiteral("tele"), 32)},
        {p + QStringLiteral("address"), mappedText(row, columns, p + QStringLiteral("address"), 128)},
        {p + QStringLiteral("note"), mappedText(row, columns, p + QStringLiteral("note"), 200)},
        {k.typeName, type},
        {QStringLiteral("z_name"), zone},
        {p + QStringLiteral("jm"), GetPYCodeAnsi(name)},
        {p + QStringLiteral("default"), 0},
        {p + QStringLiteral("forbid"), 0}};
    double payable = 0;
    if (target == Target::Suppliers) {
        // run has already refused the sheet when a staged amount is not a number, so this
        // conversion does no checking of its own.
        payable = R(sheetimport::number(cell(row, columns, QStringLiteral("ghs_lwje"))), 8);
        values << QPair<QString, QVariant>{QStringLiteral("ghs_lwje"), payable}
               << QPair<QString, QVariant>{QStringLiteral("ck_sn"), QStringLiteral("-1")}
               << QPair<QString, QVariant>{QStringLiteral("ck_name"), QStringLiteral("所有仓库")};
    } else {
        // No opening amount is read from a customer sheet; the balance starts at 0.
        values << QPair<QString, QVariant>{QStringLiteral("kh_lwje"), 0};
    }
    db.insert(k.table, values);
    codes.taken(sn);
    // The partner row exists by now, so the payable document can refer to its code. A zero amount
    // makes no document, a negative one does.
    if (payable != 0)
        suppliers::writeOpeningPayable(db, sn, payable, QStringLiteral("导入时应付款"));

    // An unmapped type is null and turns into an empty text here, so no type is created for it. A
    // new type named by several rows is added by the first one and found by the others.
    const QString typeName = type.toString();
    if (!typeName.isEmpty() && !listed(db, k.typeTable, k.typeName, typeName))
        db.insert(k.typeTable,
                  {{k.typeSn, GetNextSn(db, k.typeTable, k.typeSn)}, {k.typeName, typeName}, {k.typeDefault, 0}});
    const QString zoneName = zone.toString();
    // The trim in the customer branch only decides whether the region is blank. The lookup and the
    // insert use the text as it was stored in the customer row, so both tables hold the same name.
    if (target == Target::Suppliers)
        ::EnsureZone(db, zoneName);
    else if (!zoneName.trimmed().isEmpty()
             && !listed(db, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), zoneName))
        db.insert(QStringLiteral("jxc_zone"),
                  {{QStringLiteral("z_sn"), GetNextSn(db, QStringLiteral("jxc_zone"), QStringLiteral("z_sn"))},
                   {QStringLiteral("z_name"), zoneName},
                   {QStringLiteral("z_default"), 0}});
    return sn;
}

} // namespace

QString table(Target target) { return shapeOf(target).table; }

QString noun(Target target) { return target == Target::Suppliers ? QStringLiteral("供货商") : QStringLiteral("客户"); }

QVector<StagedRow> stage(Database &db, Target target, const workbook::Sheet &sheet, const Columns &columns,
                         bool allTicked)
{
    QVector<StagedRow> out;
    const QString key = shapeOf(target).prefix + QStringLiteral("_name");
    if (!isMapped(columns, key))
        return out;
    // Row 0 holds the captions, so a sheet with one row or none offers nothing.
    for (int i = 1; i < sheet.rows.size(); ++i) {
        const QString name = cell(sheet.rows.at(i), columns, key);
        // A cell of blanks only is not empty here and is offered; run trims it and reports the
        // missing name as its status.
        if (name.isEmpty())
            continue;
        StagedRow s;
        // The index into the sheet is kept because skipped rows make the staged position differ
        // from it: if row 1 has no name, row 2 is the first staged row. run uses it to fetch the
        // whole row again.
        s.sheetRow = i;
        s.label = name;
        s.ticked = allTicked;
        out << s;
    }
    sheetimport::saveStaged(db, out);
    return out;
}

sheetimport::RunResult run(Database &db, Target target, const workbook::Sheet &sheet, const Columns &columns,
                           QVector<StagedRow> &staged, const sheetimport::Progress &progress)
{
    // Only suppliers have an amount column to check. The check covers the sheet before the first
    // row is written, so one bad amount stops the whole run and the statuses are reset.
    if (target == Target::Suppliers) {
        const QString refusal = sheetimport::nonNumberRefusal(
            sheet.rows, staged, columns, {{QStringLiteral("ghs_lwje"), QStringLiteral("期初应付")}});
        if (!refusal.isEmpty()) {
            sheetimport::resetStatuses(db, staged);
            return {refusal};
        }
    }
    const Shape k = shapeOf(target);
    const QString failed = QStringLiteral("导入失败,") + noun(target);
    const QString nameColumn = k.prefix + QStringLiteral("_name");
    // The run holds the write lock: the codes follow on from the greatest, read once.
    SnCounter codes(db, k.table, k.prefix + QStringLiteral("_sn"));
    // Called for a staged row, the function returns the reason the row was refused, or an empty
    // text once it is written. A refused row does not reach writeRow and uses up no code.
    return sheetimport::runRows(db, staged, [&](const StagedRow &s) {
        const QStringList &row = sheet.rows.at(s.sheetRow);
        const QString name = cell(row, columns, nameColumn).trimmed();
        if (name.isEmpty())
            return failed + QStringLiteral("名称不能为空!");
        // The lookup also sees rows written earlier in this run: when a name of up to 128
        // characters stands twice in the sheet, the first row is written and the second is refused
        // as existing.
        if (listed(db, k.table, nameColumn, name))
            return failed + QStringLiteral("已经存在!");
        writeRow(db, target, k, row, columns, name, codes);
        return QString();
    }, progress);
}

} // namespace partnerimport

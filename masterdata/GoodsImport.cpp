// The goods imports.
#include "masterdata/GoodsImport.h"

#include "common/BillNo.h"
#include "common/FollowingReruns.h"
#include "common/Ledger.h"
#include "common/MasterRecords.h"
#include "common/OpeningStock.h"
#include "common/Pinyin.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "masterdata/GoodsData.h"

#include <cmath>
#include <functional>

namespace goodsimport {

using sheetimport::cell;
using sheetimport::Columns;
using sheetimport::isMapped;
using sheetimport::StagedRow;

namespace {

// One character replaces one, so lengths stay as they are and cutting afterwards is unaffected. In
// run, codes and names are looked up after this change, in the form in which they are stored.
QString fullWidthApostrophes(QString text) { return text.replace(QLatin1Char('\''), QChar(0x2018)); }

// The next code after a numeric code; "" for a code that is not a number.
QString nextCode(const QString &code)
{
    // Leading zeros are kept by padding to the old width: 0099 gives 0100, and 999 grows to 1000
    // because padding does not cut. An empty text, a code with letters or a number beyond 64 bits
    // gives "", which sends run to a fresh draw and makes stage show dashes.
    bool ok = false;
    const qlonglong n = code.toLongLong(&ok);
    return ok ? QString::number(n + 1).rightJustified(code.size(), QLatin1Char('0')) : QString();
}

// Adds name to a list table (unit, size, colour) when no row has it.
void ensureListed(Database &db, const QString &table, const QString &snField, const QString &nameField,
                  const QString &name)
{
    if (name.isEmpty())
        return;
    if (db.one(QStringLiteral("select id from ") + SqlName(table) + QStringLiteral(" where ") + SqlName(nameField)
                   + QStringLiteral(" = ? limit 1"),
               {name}))
        return;
    db.insert(table, {{snField, GetNextSn(db, table, snField)}, {nameField, name}});
}

QVariant mappedText(const QStringList &row, const Columns &columns, const QString &field, int width = -1)
{
    // Null says that the sheet has no such column, an empty text that the cell was empty. Trimming
    // comes before cutting, so leading blanks use up none of the width.
    if (!isMapped(columns, field))
        return QVariant(); // left null
    const QString t = cell(row, columns, field).trimmed();
    return width > 0 ? t.left(width) : t;
}

const QVector<QPair<QString, QString>> &numericFields()
{
    static const QVector<QPair<QString, QString>> f{{QStringLiteral("g_zdkc"), QStringLiteral("最低库存")},
                                                    {QStringLiteral("g_kc"), QStringLiteral("期初库存")},
                                                    {QStringLiteral("g_jj"), QStringLiteral("预设进价")},
                                                    {QStringLiteral("g_sj"), QStringLiteral("预设售价")},
                                                    {QStringLiteral("g_lsj"), QStringLiteral("零售价")}};
    return f;
}

bool goodsExists(Database &db, const QString &sn)
{
    // A goods row with an empty name counts as missing. When several rows share a code, the one
    // with the lowest id decides.
    return !db.text(QStringLiteral("select g_name from jxc_goods where g_sn = ? order by id limit 1"), {sn}).isEmpty();
}

// Data rows of a fixed-column sheet: every row below the captions, cells trimmed.
QVector<QStringList> dataRows(const workbook::Sheet &sheet)
{
    QVector<QStringList> out;
    for (int i = 1; i < sheet.rows.size(); ++i) {
        QStringList r;
        for (const QString &c : sheet.rows.at(i))
            r << c.trimmed();
        // Callers index cells 0 to 4 without asking for the size, so short rows are filled up to
        // five; longer rows keep their extra cells. Empty rows are kept as well, which lets
        // readAuxUnits work out the sheet's row number from the index.
        while (r.size() < 5)
            r << QString();
        out << r;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- goods

QVector<StagedRow> stage(Database &db, const workbook::Sheet &sheet, const Columns &columns, const Options &o,
                         bool allTicked)
{
    // Builds the list that run works through. The codes in the labels are a preview only: run
    // reads the sheet again and settles its own. Without a name column nothing is staged or saved.
    QVector<StagedRow> out;
    if (!isMapped(columns, QStringLiteral("g_name")))
        return out;
    QString running = GetNextGoodsSn(db, QString::number(o.classCid));
    for (int i = 1; i < sheet.rows.size(); ++i) {
        const QStringList &row = sheet.rows.at(i);
        const QString name = cell(row, columns, QStringLiteral("g_name"));
        if (!name.isEmpty()) {
            QString code;
            if (o.autoNumber)
                code = running;
            else
                code = cell(row, columns, QStringLiteral("g_sn"));
            if (code.isEmpty())
                code = QStringLiteral("------");
            StagedRow s;
            // The index into sheet.rows, caption row included. run finds the row again through it,
            // so it must be given the same, unchanged sheet.
            s.sheetRow = i;
            s.label = fullWidthApostrophes(QLatin1Char('[') + code + QLatin1Char(']') + name.left(64));
            s.ticked = allTicked;
            out << s;
        }
        // Rows without a name use up a number too: starting at 100001, with the second row
        // nameless, the labels show 100001 and 100003.
        if (o.autoNumber)
            running = nextCode(running);
    }
    sheetimport::saveStaged(db, out);
    return out;
}

RunResult run(Database &db, const workbook::Sheet &sheet, const Columns &columns, QVector<StagedRow> &staged,
              const Options &o, const sheetimport::Progress &progress)
{
    // A row that fails a check is marked and passed over while the others go in; an exception
    // undoes the whole run. The checks of a row come before its goods row is inserted, so a failed
    // row adds no goods, list entries or stock.
    RunResult result;
    // A cell that is not a number refuses the import as a whole, before the transaction starts.
    // The statuses are reset so that results of an earlier run do not stand beside the refusal.
    result.refusal = sheetimport::nonNumberRefusal(sheet.rows, staged, columns, numericFields());
    if (!result.refusal.isEmpty()) {
        sheetimport::resetStatuses(db, staged);
        return result;
    }
    // The rows are changed in place during the loop, so undoing the database alone would leave
    // them claiming imports that are gone.
    QVector<StagedRow> before = staged;
    try {
        Transaction tx(db);
        const QString supplier = goods::defaultSupplierSnForGoods(db);
        // The run holds the write lock: the codes are drawn as each row would draw them
        // afresh, reading a category's codes once.
        GoodsCodeDraw draw(db);
        QString running = draw.next(QString::number(o.classCid));
        // Each row's opening ledger row is the last of its goods: it is written with its
        // running values, and its re-run only sets the warehouse's cost.
        FollowingReruns follow(db);
        const QString handler = GetDefaultUserName(db);
        auto fail = [&](StagedRow &s, const QString &message) {
            s.status = message;
            s.glyph = sheetimport::Failed;
        };
        for (StagedRow &s : staged) {
            sheetimport::reportRows(progress, result.total, int(staged.size()));
            ++result.total;
            if (!s.ticked) {
                ++result.cancelled;
                continue;
            }
            const QStringList &row = sheet.rows.at(s.sheetRow);
            const QString name = cell(row, columns, QStringLiteral("g_name")).trimmed();
            const QString unit = cell(row, columns, QStringLiteral("dw_name"));
            // Copies per row: a category found in the sheet must not carry over to the following
            // rows.
            QString classSn = o.classSn;
            int classCid = o.classCid;
            if (name.isEmpty()) {
                fail(s, QStringLiteral("导入失败,商品名称不能为空!"));
                continue;
            }
            if (unit.trimmed().isEmpty()) {
                fail(s, QStringLiteral("导入失败,单位不能为空!"));
                continue;
            }
            if (o.categoryFromSheet) {
                const QString className = cell(row, columns, QStringLiteral("gc_name")).trimmed();
                if (className.isEmpty()) {
                    fail(s, QStringLiteral("导入失败,商品类别不能为空!"));
                    continue;
                }
                // Of several categories with the same name the lowest id is taken. A missing
                // category fails the row, whereas units, sizes and colours that are missing are
                // added further down.
                const auto cls = db.one(
                    QStringLiteral("select gc_sn, gc_cid from jxc_goodsclass where gc_name = ? order by id limit 1"),
                    {className});
                if (!cls) {
                    fail(s, QStringLiteral("导入失败,商品类别不存在!"));
                    continue;
                }
                classSn = cls->text(0);
                classCid = int(cls->integer(QStringLiteral("gc_cid")));
            }
            const QString codeCell = cell(row, columns, QStringLiteral("g_sn")).trimmed();
            QString code;
            if (!o.autoNumber) {
                // The sheet's code is taken if there is one, otherwise a code of the row's
                // category is drawn. Earlier rows are already inserted in this transaction, so a
                // code that appears twice in the sheet fails at its second row once the first has
                // gone in.
                code = codeCell.isEmpty() ? draw.next(QString::number(classCid)) : fullWidthApostrophes(codeCell);
                if (db.one(QStringLiteral("select id from jxc_goods where g_sn = ? limit 1"), {code})) {
                    fail(s, QStringLiteral("导入失败,商品编号已经存在!"));
                    continue;
                }
            } else {
                // With automatic numbers the sheet's code is not stored; its presence only decides
                // the source. A category from the options, a filled code cell and a usable running
                // code continue the series; otherwise a code is drawn for the row's own category.
                code = !o.categoryFromSheet && !codeCell.isEmpty() && !running.isEmpty()
                           ? running
                           : draw.next(QString::number(classCid));
            }
            if (const QString refusal = goods::pictureCodeRefusal(code); !refusal.isEmpty()) {
                fail(s, QStringLiteral("导入失败,") + refusal);
                continue;
            }
            const QString barcode = cell(row, columns, QStringLiteral("g_sptm")).trimmed();
            if (o.uniqueBarcode
                && db.one(QStringLiteral("select id from jxc_goods where g_sptm = ? limit 1"), {barcode})) {
                fail(s, QStringLiteral("导入失败,商品条码已经存在!"));
                continue;
            }
            // Compared in the form in which it is stored: names that differ only after the 128th
            // character count as equal.
            const QString storedName = fullWidthApostrophes(name).left(128);
            if (o.uniqueName
                && db.one(QStringLiteral("select id from jxc_goods where g_name = ? limit 1"), {storedName})) {
                fail(s, QStringLiteral("导入失败,商品名称已经存在!"));
                continue;
            }

            const double price = sheetimport::number(cell(row, columns, QStringLiteral("g_jj")));
            const double qty = sheetimport::number(cell(row, columns, QStringLiteral("g_kc")));
            // Stored as a whole number, so 3.6 becomes 4; without a mapped column it stays null
            // rather than 0.
            const QVariant minStock =
                isMapped(columns, QStringLiteral("g_zdkc"))
                    ? QVariant(qint64(R(sheetimport::number(cell(row, columns, QStringLiteral("g_zdkc"))), 0)))
                    : QVariant();
            const QVariant sizeText = mappedText(row, columns, QStringLiteral("gg_name"), 64);
            const QVariant colour = mappedText(row, columns, QStringLiteral("color_name"), 64);
            db.insert(QStringLiteral("jxc_goods"),
                      {{QStringLiteral("g_sn"), code},
                       {QStringLiteral("g_name"), storedName},
                       {QStringLiteral("g_jm"), GetPYCodeAnsi(name).left(32)},
                       {QStringLiteral("dw_name"), unit},
                       {QStringLiteral("dw_name2"), unit},
                       {QStringLiteral("g_zhxs"), 1},
                       {QStringLiteral("g_jj"), price},
                       {QStringLiteral("g_scjj"), price},
                       {QStringLiteral("g_cbj"), price},
                       {QStringLiteral("g_pjjj"), price},
                       {QStringLiteral("g_sj"), sheetimport::number(cell(row, columns, QStringLiteral("g_sj")))},
                       {QStringLiteral("g_lsj"), sheetimport::number(cell(row, columns, QStringLiteral("g_lsj")))},
                       {QStringLiteral("g_zdkc"), minStock},
                       {QStringLiteral("g_kc"), qty},
                       {QStringLiteral("g_sptm"), mappedText(row, columns, QStringLiteral("g_sptm"))},
                       {QStringLiteral("g_sccs"), mappedText(row, columns, QStringLiteral("g_sccs"))},
                       {QStringLiteral("g_bz"), mappedText(row, columns, QStringLiteral("g_bz"))},
                       {QStringLiteral("gg_name"), sizeText},
                       {QStringLiteral("color_name"), colour},
                       {QStringLiteral("ghs_sn"), supplier},
                       {QStringLiteral("gc_cid"), classCid},
                       {QStringLiteral("gc_sn"), classSn},
                       {QStringLiteral("g_dzll"), 1},
                       {QStringLiteral("g_tjsp"), 0},
                       {QStringLiteral("g_tjqx"), 0},
                       {QStringLiteral("g_iszp"), 0},
                       {QStringLiteral("g_dxdz"), 0},
                       {QStringLiteral("g_tssp"), 0},
                       {QStringLiteral("g_jy"), 0},
                       {QStringLiteral("g_gdcbj"), 0},
                       {QStringLiteral("g_hyrdz"), 0},
                       {QStringLiteral("g_hyj"), 0},
                       {QStringLiteral("g_tj"), 0},
                       {QStringLiteral("g_zpjf"), 0},
                       {QStringLiteral("g_tc"), 0},
                       {QStringLiteral("g_tsjf"), 0},
                       {QStringLiteral("g_cgpl"), 0},
                       {QStringLiteral("g_xspl"), 0},
                       {QStringLiteral("g_tclb"), 0}});
            draw.taken(code);
            // The lists grow only from rows that were inserted. An unmapped size or colour turns
            // into an empty text, which ensureListed ignores.
            ensureListed(db, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), unit);
            ensureListed(db, QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"),
                         sizeText.toString());
            ensureListed(db, QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                         colour.toString());
            // The month's snapshot is brought up to date once, after the last row.
            WriteOpeningStock(db, {code, o.warehouseSn, o.warehouseName, qty, price, handler}, false);
            s.status = QStringLiteral("导入成功");
            s.glyph = sheetimport::Imported;
            ++result.imported;
            // Advances only after an import: if 100001 goes in and the next row fails, the row
            // after it still has 100002 to take. A code that is not a number empties it.
            running = nextCode(code);
        }
        result.failed = result.total - result.imported - result.cancelled;
        if (result.imported > 0)
            RefreshOpeningSnapshot(db, o.warehouseSn);
        // Saved in the same transaction as the goods, so the stored statuses cannot report imports
        // that were undone.
        sheetimport::saveStaged(db, staged);
        tx.commit();
        sheetimport::reportRows(progress, result.total, int(staged.size()));
    } catch (...) {
        staged = before; // the run left nothing: the rows are as they were
        throw;
    }
    return result;
}

// ---------------------------------------------------------------- fixed-column imports

QVector<QPair<QString, QString>> priceColumns(bool wholesalePrices, bool retailPrice)
{
    // The first two prices are always offered. importPrices asks for the full list to learn which
    // columns it may write, so a column added here also becomes writable there.
    QVector<QPair<QString, QString>> out{{QStringLiteral("预设售价"), QStringLiteral("g_sj")},
                                         {QStringLiteral("预设进价"), QStringLiteral("g_jj")}};
    if (wholesalePrices) {
        const QStringList levels{QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级"),
                                 QStringLiteral("四级"), QStringLiteral("五级")};
        for (int i = 0; i < levels.size(); ++i)
            out << qMakePair(levels.at(i) + QStringLiteral("批发价"), QStringLiteral("g_sj%1").arg(i + 1));
    }
    if (retailPrice)
        out << qMakePair(QStringLiteral("零售价"), QStringLiteral("g_lsj"));
    return out;
}

namespace {
// One result row per data row of the sheet, in one transaction; the step sets the row's
// flag, value and message and answers whether it wrote the row.
FixedResult eachDataRow(Database &db, const workbook::Sheet &sheet, const sheetimport::Progress &progress,
                        const std::function<bool(const QStringList &cells, FixedRow &row)> &step)
{
    // A refused row does not undo the others: it is returned with its message, and the commit
    // covers the rows that were written. An exception leaves the commit unreached, so then no row
    // counts.
    FixedResult result;
    Transaction tx(db);
    const QVector<QStringList> rows = dataRows(sheet);
    for (const QStringList &r : rows) {
        sheetimport::reportRows(progress, result.total, int(rows.size()));
        // Starts with flag "2", refused; a step that answers false therefore has only to set the
        // message.
        FixedRow row{QStringLiteral("2"), r.at(0), r.at(1), QString(), {}, {}, {}};
        ++result.total;
        // The step is not called for unknown goods, so its updates may rely on the code being
        // there.
        if (!goodsExists(db, row.sn)) {
            row.message = QStringLiteral("商品不存在");
        } else if (step(r, row)) {
            row.flag = QStringLiteral("0");
            row.message = QStringLiteral("可顺利导入");
            ++result.imported;
        }
        result.rows << row;
    }
    tx.commit();
    sheetimport::reportRows(progress, result.total, int(rows.size()));
    return result;
}
} // namespace

FixedResult importPrices(Database &db, const workbook::Sheet &sheet, const QString &column,
                         const sheetimport::Progress &progress)
{
    bool known = false;
    // The column becomes part of the SQL text, so only names from priceColumns are let through.
    // Any other gives an empty result, with no rows and no refusal.
    for (const auto &c : priceColumns(true, true))
        known = known || c.second == column;
    if (!known)
        return {};
    return eachDataRow(db, sheet, progress, [&db, &column](const QStringList &r, FixedRow &row) {
        bool ok = false;
        const double price = r.at(2).toDouble(&ok);
        // Asked before ok, because an empty cell also fails to convert and would get the message
        // for non-numbers.
        if (r.at(2).isEmpty()) {
            row.message = QStringLiteral("单价不能为空");
            return false;
        }
        if (!ok || !std::isfinite(price) || std::fabs(price) >= 1e20) {
            row.message = QStringLiteral("单价必须为数字");
            return false;
        }
        row.value = r.at(2);
        if (price < 0) {
            row.message = QStringLiteral("单价不能为负数");
            return false;
        }
        db.exec(QStringLiteral("update jxc_goods set ") + SqlName(column) + QStringLiteral(" = ? where g_sn = ?"),
                {price, row.sn});
        return true;
    });
}

FixedResult importLocations(Database &db, const workbook::Sheet &sheet, const sheetimport::Progress &progress)
{
    return eachDataRow(db, sheet, progress, [&db](const QStringList &r, FixedRow &row) {
        row.value = r.at(2);
        if (row.value.isEmpty()) {
            row.message = QStringLiteral("库位不能为空");
            return false;
        }
        db.exec(QStringLiteral("update jxc_goods set hj_name = ? where g_sn = ?"), {row.value.left(64), row.sn});
        return true;
    });
}

FixedResult readAuxUnits(Database &db, const workbook::Sheet &sheet, const sheetimport::Progress &progress)
{
    // First half of the auxiliary unit import: judges the rows and parks them in jxc_tempspxf2
    // under the current admin, from where writeAuxUnits takes them. The cells are code, name,
    // unit, factor and barcode, in this order.
    FixedResult result;
    const QVector<QStringList> rows = dataRows(sheet);
    // A factor that is not a number ends the reading before anything is written.
    for (int i = 0; i < rows.size(); ++i) {
        const QString f = rows.at(i).at(3);
        bool ok = f.isEmpty();
        if (!ok) {
            const double v = f.toDouble(&ok);
            ok = ok && std::isfinite(v) && std::fabs(v) < 1e20;
        }
        if (!ok) {
            // Index 0 is the second row of the sheet, under the captions, so the message adds 2.
            result.refusal = QStringLiteral("第") + QString::number(i + 2)
                             + QStringLiteral("行“转换系数”不是数字，导入已取消，没有导入任何数据！");
            return result;
        }
    }
    Transaction tx(db);
    // Leftovers of this admin's previous reading would otherwise be written along with the new
    // rows; rows of other admins stay.
    db.exec(QStringLiteral("delete from jxc_tempspxf2 where a_name = ?"), {CurAdminName});
    for (const QStringList &r : rows) {
        sheetimport::reportRows(progress, result.total, int(rows.size()));
        // Flags "0" and "1" let the row through, "2" refuses it. The checks run in a fixed order
        // and a later message replaces an earlier one. The name mismatch, flag "1", is skipped for
        // unknown goods and comes before the remaining refusals, so a "2" is never lowered.
        FixedRow row{QStringLiteral("0"), r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), QStringLiteral("可顺利导入")};
        ++result.total;
        const auto goods = db.one(
            QStringLiteral("select g_name, dw_name from jxc_goods where g_sn = ? order by id limit 1"), {row.sn});
        const bool exists = goods && !goods->text(0).isEmpty();
        auto set = [&row](const char *flag, const char *message) {
            row.flag = QString::fromLatin1(flag);
            row.message = QString::fromUtf8(message);
        };
        if (!exists)
            set("2", "商品不存在");
        if (exists && goods->text(0) != row.name)
            set("1", "商品名称和编号不一致");
        // Compared as text, whereas the next check compares the number and so catches 0.0 or -2. A
        // factor "0" meets both and ends with the second message.
        if (row.factor.isEmpty() || row.factor == QLatin1String("0") || row.factor == QLatin1String("1"))
            set("2", "转换系数不能为0或1");
        if (!row.factor.isEmpty() && row.factor.toDouble() <= 0)
            set("2", "转换系数不能为零或负数");
        if (!row.barcode.isEmpty()
            && (db.one(QStringLiteral("select id from jxc_goods where g_sptm = ? limit 1"), {row.barcode})
                || db.one(QStringLiteral("select id from jxc_goodsdw where g_sptm = ? limit 1"), {row.barcode})
                || db.one(QStringLiteral("select id from jxc_goodstm where g_sptm = ? limit 1"), {row.barcode})))
            set("2", "商品条码已存在");
        if (exists && goods->text(1) == row.value)
            set("2", "单位不能重复");
        if (row.flag != QLatin1String("2"))
            ++result.imported;
        // Refused rows are parked too. The column ghs_sn holds the flag here, not a supplier code,
        // and writeAuxUnits reads it back from there.
        db.insert(QStringLiteral("jxc_tempspxf2"),
                  {{QStringLiteral("g_sn"), row.sn},
                   {QStringLiteral("ts_sl"), row.factor.isEmpty() ? QVariant() : QVariant(row.factor.toDouble())},
                   {QStringLiteral("ts_note"), row.message},
                   {QStringLiteral("ghs_sn"), row.flag},
                   {QStringLiteral("a_name"), CurAdminName},
                   {QStringLiteral("dw_name"), row.value},
                   {QStringLiteral("g_sptm"), row.barcode}});
        ensureListed(db, QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), row.value);
        result.rows << row;
    }
    tx.commit();
    sheetimport::reportRows(progress, result.total, int(rows.size()));
    return result;
}

FixedResult writeAuxUnits(Database &db)
{
    FixedResult result;
    const Rows rows =
        db.query(QStringLiteral("select * from jxc_tempspxf2 where a_name = ? order by id"), {CurAdminName});
    if (rows.isEmpty()) {
        result.refusal = QStringLiteral("模板中没有数据，不能进行导入操作！");
        return result;
    }
    static const QStringList prices{QStringLiteral("g_jj"),  QStringLiteral("g_sj"),  QStringLiteral("g_sj1"),
                                    QStringLiteral("g_sj2"), QStringLiteral("g_sj3"), QStringLiteral("g_sj4"),
                                    QStringLiteral("g_sj5"), QStringLiteral("g_lsj"), QStringLiteral("g_scjj"),
                                    QStringLiteral("g_cbj"), QStringLiteral("g_pjjj")};
    Transaction tx(db);
    QStringList touched;
    for (const Row &r : rows) {
        ++result.total;
        const QString flag = r.text(QStringLiteral("ghs_sn"));
        const QString sn = r.text(QStringLiteral("g_sn"));
        // Looked up again, because the goods may have changed or gone since the reading; the
        // prices below are those of now.
        const auto goods = db.one(QStringLiteral("select * from jxc_goods where g_sn = ? order by id limit 1"), {sn});
        if ((flag != QLatin1String("0") && flag != QLatin1String("1")) || !goods)
            continue;
        const double factor = r.num(QStringLiteral("ts_sl"));
        const QString unit = r.text(QStringLiteral("dw_name"));
        // An existing row for the same unit is replaced, so importing again gives no duplicates;
        // of two parked rows for one unit, the later stays.
        db.exec(QStringLiteral("delete from jxc_goodsdw where g_sn = ? and dw_name = ?"), {sn, unit});
        QVector<QPair<QString, QVariant>> values{{QStringLiteral("g_sn"), sn},
                                                 {QStringLiteral("dw_name"), unit},
                                                 {QStringLiteral("g_sptm"), r.text(QStringLiteral("g_sptm"))},
                                                 {QStringLiteral("g_zhxs"), factor}};
        // A price of the goods is multiplied by the factor: with factor 12 and g_sj 2.5 the
        // auxiliary unit gets 30, rounded to ColumnScale.
        for (const QString &p : prices)
            values << qMakePair(p, QVariant(R(goods->num(p) * factor, ColumnScale)));
        db.insert(QStringLiteral("jxc_goodsdw"), values);
        if (!touched.contains(sn))
            touched << sn;
        ++result.imported;
    }
    // Run after the loop, so that each goods item is handled once, with its new units in place.
    for (const QString &sn : touched)
        SyncAuxUnit(db, sn);
    // Cleared in the same transaction: after a failure the parked rows are still there for another
    // try, after success a second call meets the refusal above.
    db.exec(QStringLiteral("delete from jxc_tempspxf2 where a_name = ?"), {CurAdminName});
    tx.commit();
    // Failures are the rows read with flag "2"; s = total - failures.
    return result;
}

} // namespace goodsimport

// The shared pieces of the spreadsheet imports.
#include "common/SheetImport.h"

#include "common/Session.h"
#include "common/SessionMark.h"

#include <cmath>

namespace sheetimport {

namespace {

// The staging rows are the signed-in operator's at this place: each step empties and
// writes only those, so two imports at once never touch each other's rows. Rows written
// before the mark existed count for every place of the operator.
const QString OwnRows = QStringLiteral(" where a_name = ? and coalesce(a_mark, ?) = ?");
// The values follow the placeholders of OwnRows: the operator, then the mark twice. The first mark
// stands in for a null a_mark, so the comparison becomes mark = mark and holds for such a row.
Params ownRows() { return {CurAdminName, SessionMark(), SessionMark()}; }

} // namespace

QVector<Mapping> mapCaptions(Database &db, const QStringList &captions, const QString &table)
{
    QVector<Mapping> out;
    for (const QString &c : captions) {
        // When the dictionary holds a caption twice for the table, the lowest id decides. A
        // caption without an entry still gets an unticked Mapping, because mappedColumns takes the
        // position in this list as the sheet's column number.
        const QString id =
            db.text(QStringLiteral("select i_fieldid from jxc_import where i_tablename = ? and i_fieldname = ? "
                                   "order by id limit 1"),
                    {table, c});
        out << Mapping{c, id, !id.isEmpty()};
    }
    saveMapping(db, out);
    return out;
}

void saveMapping(Database &db, const QVector<Mapping> &mapping)
{
    // Delete and inserts share one transaction, so an error on the way leaves the operator's
    // earlier mapping in place.
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_importchk") + OwnRows, ownRows());
    // An unticked column is stored without its field id, even if the Mapping in memory still has
    // one.
    for (const Mapping &m : mapping)
        db.insert(QStringLiteral("jxc_importchk"), {{QStringLiteral("i_fieldid"), m.ticked ? m.fieldId : QString()},
                                                    {QStringLiteral("i_excelfield"), m.caption},
                                                    {QStringLiteral("i_sele"), m.ticked ? 1 : 0},
                                                    {QStringLiteral("i_image"), 0},
                                                    {QStringLiteral("a_name"), CurAdminName},
                                                    {QStringLiteral("a_mark"), SessionMark()}});
    tx.commit();
}

QVector<QPair<QString, QString>> dictionary(Database &db, const QString &table)
{
    QVector<QPair<QString, QString>> out;
    for (const Row &r :
         db.query(QStringLiteral("select i_fieldid, i_fieldname from jxc_import where i_tablename = ? order by id"),
                  {table}))
        out << qMakePair(r.text(0), r.text(1));
    return out;
}

Columns mappedColumns(const QVector<Mapping> &mapping)
{
    Columns out;
    // QHash::insert replaces an existing key: a field ticked at columns 2 and 5 ends with 5.
    for (int i = 0; i < mapping.size(); ++i)
        if (mapping.at(i).ticked && !mapping.at(i).fieldId.isEmpty())
            out.insert(mapping.at(i).fieldId, i);
    return out;
}

QString cell(const QStringList &row, const Columns &columns, const QString &fieldId)
{
    const auto it = columns.constFind(fieldId);
    // QStringList::value gives an empty string past the end, so a sheet row shorter than the
    // caption row reads as empty cells there.
    return it == columns.constEnd() ? QString() : row.value(it.value());
}

bool isMapped(const Columns &columns, const QString &fieldId) { return columns.contains(fieldId); }

void saveStaged(Database &db, const QVector<StagedRow> &rows)
{
    // runRows calls this with its own transaction open, so this one may be nested in another.
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_importdata") + OwnRows, ownRows());
    // The label and status are cut to 128 and 64 characters in the table only; the StagedRow keeps
    // the full text.
    for (const StagedRow &r : rows)
        db.insert(QStringLiteral("jxc_importdata"), {{QStringLiteral("id_exceldata"), r.label.left(128)},
                                                     {QStringLiteral("id_status"), r.status.left(64)},
                                                     {QStringLiteral("id_sele"), r.ticked ? 1 : 0},
                                                     {QStringLiteral("id_image"), r.glyph},
                                                     {QStringLiteral("a_name"), CurAdminName},
                                                     {QStringLiteral("a_mark"), SessionMark()}});
    tx.commit();
}

QString nonNumberRefusal(const QVector<QStringList> &sheetRows, const QVector<StagedRow> &staged,
                         const Columns &columns, const QVector<QPair<QString, QString>> &numericFields)
{
    for (const StagedRow &s : staged) {
        if (!s.ticked)
            continue;
        // at() does not check the index: sheetRow has to lie within sheetRows, which therefore
        // must be the same sheet the rows were staged from.
        const QStringList &row = sheetRows.at(s.sheetRow);
        for (const auto &[field, caption] : numericFields) {
            // Trimmed as in number(), so that a cell such as " 12 " passes here and is later read
            // as 12.
            const QString text = cell(row, columns, field).trimmed();
            if (text.isEmpty())
                continue;
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e20)
                return QStringLiteral("第") + QString::number(s.sheetRow + 1) + QStringLiteral("行“") + caption
                       + QStringLiteral("”不是数字，导入已取消，没有导入任何数据！");
        }
    }
    return {};
}

double number(const QString &cellText)
{
    const QString t = cellText.trimmed();
    // Text that does not parse would silently become 0 here, which is why nonNumberRefusal has to
    // run first.
    return t.isEmpty() ? 0.0 : t.toDouble();
}

void resetStatuses(Database &db, QVector<StagedRow> &staged)
{
    for (StagedRow &s : staged) {
        s.status.clear();
        s.glyph = Waiting;
    }
    saveStaged(db, staged);
}

RunResult runRows(Database &db, QVector<StagedRow> &staged, const std::function<QString(const StagedRow &)> &write,
                  const Progress &progress)
{
    RunResult result;
    // The loop changes statuses and glyphs in place, and a rollback undoes only the database; this
    // copy lets the catch block restore the rows in memory.
    const QVector<StagedRow> before = staged;
    try {
        Transaction tx(db);
        for (StagedRow &s : staged) {
            // Called before the row is counted: three rows report 0, 1 and 2 of 3, and the call
            // after the commit reports 3 of 3.
            reportRows(progress, result.total, int(staged.size()));
            ++result.total;
            // A cancelled row keeps the status and glyph it came with.
            if (!s.ticked) {
                ++result.cancelled;
                continue;
            }
            const QString answer = write(s);
            // Only this prefix makes a row failed. A warning counts as imported, though its glyph
            // stays Waiting and its text becomes the status.
            const bool failed = answer.startsWith(QStringLiteral("导入失败,"));
            s.status = answer.isEmpty() ? QStringLiteral("导入成功") : answer;
            s.glyph = failed ? Failed : answer.isEmpty() ? Imported : Waiting;
            result.imported += failed ? 0 : 1;
        }
        // Derived from the other counts: 10 rows with 2 unticked and 7 imported leave 1 failed.
        result.failed = result.total - result.imported - result.cancelled;
        // Stored before the commit, so that the statuses and the rows written by `write` are kept
        // or lost together.
        saveStaged(db, staged);
        tx.commit();
        reportRows(progress, result.total, int(staged.size()));
    } catch (...) {
        staged = before;
        throw;
    }
    return result;
}

QString summary(int total, int imported, int failed, int cancelled)
{
    const QString gap = QStringLiteral("\r\n\r\n");
    QString text = QStringLiteral("导入完毕") + gap + QStringLiteral("共") + QString::number(total)
                   + QStringLiteral("条记录") + gap + QStringLiteral("成功导入") + QString::number(imported)
                   + QStringLiteral("条") + gap + QStringLiteral("失败") + QString::number(failed)
                   + QStringLiteral("条");
    // The default of -1 leaves the line out; a count of 0 still prints it.
    if (cancelled >= 0)
        text += gap + QStringLiteral("取消导入") + QString::number(cancelled) + QStringLiteral("条");
    return text;
}

QString judgedRowsSql()
{
    // The left join keeps a scratch row whose g_sn has no goods; its goods columns are then null.
    // The condition has the form of OwnRows and takes its values in the same order.
    return QStringLiteral("select t.id, t.g_sn, t.ts_dj, t.ts_sl, t.ts_dzl, t.ts_note, t.ghs_sn, g.g_name, "
                          "g.dw_name, g.gg_name, g.color_name from jxc_tempspxf t left join jxc_goods g "
                          "on g.g_sn = t.g_sn where t.a_name = ? and coalesce(t.a_mark, ?) = ? order by t.id");
}

} // namespace sheetimport

// Receipt data of a counter sale and the receipt printer settings.
#include "common/Receipt.h"

#include "common/PrintPrep.h"
#include "common/Tenders.h"
#include "database/Rounding.h"

#include <QHash>

namespace Receipt {
namespace {

// Gathers what a counter receipt prints for a sale or a return, and loads and saves the printer
// settings row behind it. Both prepare functions read the settings, choose the template, fetch the
// document header joined with member and handler, and turn it into named variables through
// receiptVariables. Their line queries rename the differing table columns to the same pos_ names,
// so one template can print either kind. applyTo then moves the finished receipt into a report.
// Settings are read from the database on every preparation, so a saved change takes effect with
// the next receipt.
QString shortest(double x) { return valueText(QVariant(x)); }

} // namespace

// Without a row the result keeps the defaults of PrinterSettings and exists is not set, which lets
// a caller tell "never saved" from saved values.
PrinterSettings loadPrinterSettings(Database &db)
{
    PrinterSettings s;
    const auto row = db.one(QStringLiteral("select * from jxc_posprint order by id"));
    if (!row)
        return s;
    s.exists = true;
    s.printAfterSale = row->yes(QStringLiteral("pp_zjdy"));
    s.openDrawer = row->yes(QStringLiteral("pp_dkqx"));
    s.autoCut = row->yes(QStringLiteral("pp_zdqz"));
    s.printMode = int(row->integer(QStringLiteral("pp_dyfs")));
    s.printer = int(row->integer(QStringLiteral("pp_dyj")));
    // Width, blank lines and copies stay text here; templateFor compares the width as text.
    s.paperWidth = row->text(QStringLiteral("pp_kd"));
    s.title1 = row->text(QStringLiteral("pp_bt1"));
    s.title2 = row->text(QStringLiteral("pp_bt2"));
    s.footer1 = row->text(QStringLiteral("pp_jz1"));
    s.footer2 = row->text(QStringLiteral("pp_jz2"));
    s.blankLines = row->text(QStringLiteral("pp_khs"));
    s.copies = row->text(QStringLiteral("pp_fs"));
    s.printMemberInfo = row->yes(QStringLiteral("pp_xfjf"));
    s.printTenders = row->yes(QStringLiteral("pp_fkfs"));
    s.printCapitals = row->yes(QStringLiteral("pp_jedx"));
    s.preview = row->yes(QStringLiteral("pp_bzxx"));
    return s;
}

// Replaces the whole table with one row. The settings come by value because the blank line count
// is adjusted before writing.
void savePrinterSettings(Database &db, PrinterSettings s)
{
    s.blankLines = s.blankLines.trimmed();
    // Only a blank entry becomes 5; an entered "0" is kept as it is.
    if (s.blankLines.isEmpty())
        s.blankLines = QStringLiteral("5");
    // Delete and insert share one transaction, so a failing insert does not cost the user the
    // earlier settings.
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_posprint"));
    // The paper width is written as a number: text that is not an integer becomes 0, the value for
    // which templateFor picks posxp58.fr3.
    db.insert(QStringLiteral("jxc_posprint"), {{QStringLiteral("pp_zjdy"), s.printAfterSale ? 1 : 0},
                                               {QStringLiteral("pp_dkqx"), s.openDrawer ? 1 : 0},
                                               {QStringLiteral("pp_zdqz"), s.autoCut ? 1 : 0},
                                               {QStringLiteral("pp_dyfs"), s.printMode},
                                               {QStringLiteral("pp_dyj"), s.printer},
                                               {QStringLiteral("pp_kd"), s.paperWidth.toInt()},
                                               {QStringLiteral("pp_bt1"), s.title1.trimmed()},
                                               {QStringLiteral("pp_bt2"), s.title2.trimmed()},
                                               {QStringLiteral("pp_jz1"), s.footer1.trimmed()},
                                               {QStringLiteral("pp_jz2"), s.footer2.trimmed()},
                                               {QStringLiteral("pp_khs"), s.blankLines},
                                               {QStringLiteral("pp_fs"), s.copies.trimmed()},
                                               {QStringLiteral("pp_xfjf"), s.printMemberInfo ? 1 : 0},
                                               {QStringLiteral("pp_fkfs"), s.printTenders ? 1 : 0},
                                               {QStringLiteral("pp_jedx"), s.printCapitals ? 1 : 0},
                                               {QStringLiteral("pp_bzxx"), s.preview ? 1 : 0}});
    tx.commit();
}

QString templateFor(const PrinterSettings &settings)
{
    // The match is exact text: "0" gives posxp58.fr3, while any other value, an empty one
    // included, gives posxp.fr3.
    return settings.paperWidth == QLatin1String("0") ? QStringLiteral("posxp58.fr3") : QStringLiteral("posxp.fr3");
}

// Case is ignored and the first match wins. An unknown name yields an empty string, just like a
// variable that has no value.
QString SaleReceipt::variable(const QString &name) const
{
    for (const auto &v : variables)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    return {};
}

namespace {

// The values of a receipt header: the document's own amounts and tender text, the member's
// values (empty without a member) and the handler's name.
struct ReceiptHead {
    Row row;
    bool member = false;
    // Display text, already formatted. A return leaves roundOff and change empty, so those
    // variables print as nothing.
    QString date, due, paid, roundOff, change, tenders, note;
};

QList<QPair<QString, QString>> receiptVariables(const PrinterSettings &settings, const ReceiptHead &head)
{
    const Row &h = head.row;
    // Blanks the member values when the document names no member. This matters most for pos_sdjf,
    // which is not among the joined member columns and could otherwise show up on a receipt
    // without a member.
    auto memberText = [&](const char *column) { return head.member ? h.text(QString::fromLatin1(column)) : QString(); };
    return {
        {QStringLiteral("bt1"), settings.title1},
        {QStringLiteral("bt2"), settings.title2},
        {QStringLiteral("jz1"), settings.footer1},
        {QStringLiteral("jz2"), settings.footer2},
        {QStringLiteral("jhDate"), head.date},
        {QStringLiteral("khName"), h.text(QStringLiteral("hy_name"))},
        {QStringLiteral("yfje"), head.due},
        {QStringLiteral("sfje"), head.paid},
        {QStringLiteral("mlje"), head.roundOff},
        {QStringLiteral("zlje"), head.change},
        {QStringLiteral("zffs"), head.tenders},
        {QStringLiteral("uName"), h.text(QStringLiteral("u_name"))},
        {QStringLiteral("bcjf"), memberText("pos_sdjf")},
        {QStringLiteral("zjf"), memberText("hy_jf")},
        {QStringLiteral("Note"), head.note},
        {QStringLiteral("hybh"), memberText("hy_bh")},
        {QStringLiteral("hyye"), memberText("hy_zhje")},
        {QStringLiteral("hyjf"), memberText("hy_jf")},
        {QStringLiteral("hytele"), memberText("hy_tele")},
        {QStringLiteral("hymobile"), memberText("hy_mobile")},
    };
}

// Left joins keep the header when the member or handler has no matching row. The table name is
// concatenated into the SQL, so pass only fixed names from code; the bill number is bound.
std::optional<Row> receiptHeader(Database &db, const QString &headerTable, const QString &billNo)
{
    return db.one(QStringLiteral("select d.*, m.hy_name, m.hy_bh, m.hy_zhje, m.hy_jf, m.hy_tele, m.hy_mobile, "
                                 "u.u_name from ")
                      + headerTable
                      + QStringLiteral(" d left join jxc_hyxx m on m.hy_sn = d.hy_sn "
                                       "left join jxc_user u on u.u_sn = d.u_sn where d.gl_djh = ? order by d.id"),
                  {billNo});
}

} // namespace

// An unknown number does not fail: the receipt still carries the template and the shop's titles
// and footers, with the document values left empty.
SaleReceipt prepareSaleReceipt(Database &db, const QString &billNo)
{
    const PrinterSettings settings = loadPrinterSettings(db);
    SaleReceipt r;
    r.templateFile = templateFor(settings);
    r.preview = settings.preview;
    const auto found = receiptHeader(db, QStringLiteral("jxc_lsxsd"), billNo);
    ReceiptHead head;
    head.row = found.value_or(Row());
    const Row &h = head.row;
    // Membership is decided by the number stored in the document, not by whether the join found a
    // member row.
    head.member = found && !h.text(QStringLiteral("hy_sn")).isEmpty();
    const Tenders::Split split{.cash = h.num(QStringLiteral("pos_xj")),
                               .storedValue = h.num(QStringLiteral("pos_czk")),
                               .bankCard = h.num(QStringLiteral("pos_yhk")),
                               .voucher = h.num(QStringLiteral("pos_djq")),
                               .wechat = h.num(QStringLiteral("pos_wxje")),
                               .alipay = h.num(QStringLiteral("pos_zfbje"))};
    head.date = h.text(QStringLiteral("ls_xsrq"));
    head.due = h.text(QStringLiteral("ls_yfje"));
    // The amount handed over is the stored amount plus the change: 87.5 with 12.5 change gives
    // 100. Rounding to 8 places removes binary residue, such as 0.1 + 0.2 giving
    // 0.30000000000000004. The check on found keeps a missing document from printing a zero.
    head.paid =
        found ? shortest(R(h.num(QStringLiteral("ls_sfje")) + h.num(QStringLiteral("pos_zlje")), 8)) : QString();
    head.roundOff = h.text(QStringLiteral("pos_mlje"));
    head.change = h.text(QStringLiteral("pos_zlje"));
    head.tenders = Tenders::tenderText(split);
    head.note = h.text(QStringLiteral("ls_note"));
    r.variables = receiptVariables(settings, head);
    // In SQL, joining text with null gives null, so without the coalesce a line lacking either
    // g_name or t_zp would lose its whole name.
    r.lines = db.query(QStringLiteral("select s.*, s.ls_dj as pos_dj, s.ls_sl as pos_sl, s.ls_zje as pos_zje, "
                                      "coalesce(g.g_name, '') || coalesce(s.t_zp, '') as g_name, g.dw_name, g.gg_name, "
                                      "g.color_name from jxc_lsxssp s left join jxc_goods g on g.g_sn = s.g_sn "
                                      "where s.gl_djh = ? order by s.id"),
                       {billNo});
    return r;
}

QString returnTenderText(const QString &code)
{
    static const QHash<QString, QString> names{{QStringLiteral("1"), QStringLiteral("现金结账")},
                                               {QStringLiteral("2"), QStringLiteral("储值卡结账")},
                                               {QStringLiteral("3"), QStringLiteral("银行卡结账")},
                                               {QStringLiteral("4"), QStringLiteral("代金券结账")},
                                               {QStringLiteral("5"), QStringLiteral("联合结账")}};
    // A code outside the table is returned unchanged, so "9" prints as 9 instead of vanishing.
    return names.value(code, code);
}

// Differs from a sale in that the paid amount is taken as stored, with no change added, and the
// tender text comes from a single code instead of a split of amounts.
SaleReceipt prepareReturnReceipt(Database &db, const QString &billNo)
{
    const PrinterSettings settings = loadPrinterSettings(db);
    SaleReceipt r;
    r.templateFile = templateFor(settings);
    r.preview = settings.preview;
    const auto found = receiptHeader(db, QStringLiteral("jxc_xsthd"), billNo);
    ReceiptHead head;
    head.row = found.value_or(Row());
    const Row &h = head.row;
    head.member = found && !h.text(QStringLiteral("hy_sn")).isEmpty();
    head.date = h.text(QStringLiteral("th_xsrq"));
    head.due = h.text(QStringLiteral("th_yfje"));
    head.paid = h.text(QStringLiteral("th_sfje"));
    head.tenders = found ? returnTenderText(h.text(QStringLiteral("pos_zffs"))) : QString();
    head.note = h.text(QStringLiteral("th_note"));
    r.variables = receiptVariables(settings, head);
    r.lines = db.query(QStringLiteral("select s.*, s.th_dj as pos_dj, s.th_sl as pos_sl, s.th_zje as pos_zje, g.g_name, "
                                      "g.dw_name, g.gg_name, g.color_name from jxc_xsthsp s "
                                      "left join jxc_goods g on g.g_sn = s.g_sn where s.gl_djh = ? order by s.id"),
                       {billNo});
    return r;
}

// Returns false when the template cannot be loaded, before any variable or line has been set.
bool applyTo(report::Report &report, const SaleReceipt &receipt)
{
    if (!report.loadFromFile(receipt.templateFile))
        return false;
    // Set after loading, because a template can bring variables of its own that would otherwise
    // compete with these.
    for (const auto &v : receipt.variables)
        report.setVariable(v.first, v.second);
    // The lines are the rows fetched at preparation, not a live query as with BindReportQuery, so
    // later edits to the document do not reach this report.
    report.setDataset(report::kLinesDataset, ToReportDataset(receipt.lines));
    return true;
}

} // namespace Receipt

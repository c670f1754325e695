// The expense and income register's data functions.
#include "finance/ExpenseData.h"

#include "common/BillNo.h"
#include "common/DocumentKind.h"
#include "common/ExpensePosting.h"
#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "finance/VoucherBoxes.h"
#include "frame/ListPrint.h"
#include "platform/Report.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>

// The built-in layouts live in this static library; their initialiser is called by name so
// that the linker keeps it.
static void initExpenseReports() { Q_INIT_RESOURCE(ExpenseReports); }

namespace expenses {

const Side &ExpenseSide()
{
    // Built on the first call and alive to the end of the program, so references and pointers to
    // it may be kept. The −1 makes expenses negative in the register; IncomeSide has 1.
    static const Side s{ExpenseKind(),          QStringLiteral("费用"), QStringLiteral("1"), -1, 0,
                        QStringLiteral("请选择费用类型！"), QStringLiteral("请选择付款账户！")};
    return s;
}

const Side &IncomeSide()
{
    static const Side s{IncomeKind(),           QStringLiteral("收入"), QStringLiteral("2"), 1, 1,
                        QStringLiteral("请选择收入类型！"), QStringLiteral("请选择收款账户！")};
    return s;
}

// Maps a stored fy_flag back to its side. Any other text gives nullptr, which the caller must test
// for.
const Side *SideOfFlag(const QString &flag)
{
    if (flag == ExpenseSide().flag)
        return &ExpenseSide();
    if (flag == IncomeSide().flag)
        return &IncomeSide();
    return nullptr;
}

QString entryRefusal(const Side &side, const Entry &e)
{
    if (!FitsNumericColumn(e.amount))
        return QStringLiteral("金额超出范围，请重新输入！");
    // Tested after rounding, because the rounded value is what gets stored: with two decimals,
    // 0.004 would be booked as 0 and is refused.
    if (R(e.amount, LedgerTotalDecimals()) == 0)
        return QStringLiteral("金额必须填写！");
    if (e.kind.isEmpty())
        return side.noKind;
    if (e.userSn.isEmpty())
        return QStringLiteral("请选择经办人！");
    // "-1" counts as no department, the same as an empty text.
    if (e.deptSn.isEmpty() || e.deptSn == QLatin1String("-1"))
        return QStringLiteral("请选择部门！");
    // An entry whose account was deleted would be booked on no account at its audit.
    if (e.account.isEmpty())
        return side.noAccount;
    return {};
}

namespace {

QVector<QPair<QString, QVariant>> entryValues(const Side &side, const Entry &e)
{
    // The order is binding: modifyEntry uses only the values, by position, for its seven
    // placeholders. The amount takes the side's sign, so an expense of 120 is stored as −120 and
    // an income of 120 as 120.
    return {{"fy_rq", e.date},
            {"fy_lx", e.kind},
            {"u_sn", e.userSn},
            {"de_sn", e.deptSn},
            {"fy_kmmc", e.account},
            {"fy_je", R(e.amount * side.sign, LedgerTotalDecimals())},
            {"fy_note", SafeSQLText(e.note.trimmed())}};
}

} // namespace

QString addEntry(Database &db, const Side &side, const Entry &e, const QString &operatorName)
{
    // The write lock is held from drawing the number to writing the row: numbers stay unique.
    Transaction tx(db);
    const QString number =
        GetNextBillNoForDate(db, QStringLiteral("jxc_yyfy"), QStringLiteral("gl_djh"), side.kind.prefix, e.date);
    // These further columns are written on adding only. They are not in entryValues, so a later
    // change leaves number, state, operator and side as they were.
    auto values = entryValues(side, e);
    values.append({{"gl_djh", number},
                   {"fy_chk", QStringLiteral("0")},
                   {"a_name", operatorName},
                   {"fy_sc", side.sc},
                   {"fy_flag", side.flag}});
    db.insert(QStringLiteral("jxc_yyfy"), values);
    tx.commit();
    return number;
}

bool modifyEntry(Database &db, qint64 id, const Side &side, const Entry &e)
{
    const auto v = entryValues(side, e);
    Params params;
    // Only the values are taken; the column names stand in the statement below in the same order,
    // with the id as the last value.
    for (const auto &p : v)
        params << p.second;
    params << id;
    // The state is tested inside the update itself, so an entry audited in the meantime is not
    // touched and the result is false. The side is not rewritten: it must be the entry's own, or
    // the amount gets the wrong sign.
    return db.exec(QStringLiteral("update jxc_yyfy set fy_rq = ?, fy_lx = ?, u_sn = ?, de_sn = ?, fy_kmmc = ?, "
                                  "fy_je = ?, fy_note = ? where id = ? and fy_chk = '0'"),
                   params)
           > 0;
}

bool deleteEntry(Database &db, const QString &billNo)
{
    // False means that no waiting entry had this number; an audited one is kept.
    return db.exec(QStringLiteral("delete from jxc_yyfy where gl_djh = ? and fy_chk = '0'"), {billNo}) > 0;
}

namespace {

// The conditions every list shares: state, period, kind and department.
QString commonWhere(const char *state, const Filter &f, Params &params)
{
    // The state is joined into the text and must be a constant of the code, as "0" and "1" are
    // below. The conditions name the alias y, which each list gives to jxc_yyfy.
    QString w = QStringLiteral(" where y.fy_chk = '") + QLatin1String(state)
                + QStringLiteral("' and y.fy_rq >= ? and y.fy_rq <= ?");
    params << f.from << f.to;
    // An empty kind or department sets no condition, and then no value may be appended either.
    if (!f.kind.isEmpty()) {
        w += QStringLiteral(" and y.fy_lx = ?");
        params << f.kind;
    }
    if (!f.deptSn.isEmpty()) {
        w += QStringLiteral(" and y.de_sn = ?");
        params << f.deptSn;
    }
    return w;
}

QString keyCondition(const Filter &f, bool withHandler, Params &params)
{
    if (f.key.isEmpty())
        return {};
    // The key gets the mapping that notes get on saving, so typed punctuation is found in its
    // stored form. Lower case on both sides makes the search ignore case for ASCII letters.
    const QString key = SafeSQLText(f.key).toLower();
    // The bracket keeps the alternatives together as one condition; without it an "or" would let
    // rows past the state and period tests. With instr, "%" and "_" in the key are ordinary
    // characters.
    QString c = QStringLiteral(" and (instr(lower(coalesce(y.gl_djh, '')), ?) > 0 "
                               "or instr(lower(coalesce(y.fy_kmmc, '')), ?) > 0 "
                               "or instr(lower(coalesce(y.fy_note, '')), ?) > 0");
    params << key << key << key;
    // Needs the alias u, so only a statement that joins jxc_user may ask for it.
    if (withHandler) {
        c += QStringLiteral(" or instr(lower(coalesce(u.u_name, '')), ?) > 0");
        params << key;
    }
    return c + QStringLiteral(")");
}

// A macro of plain literals because QStringLiteral takes a literal, not a variable. Both joins are
// inner: an entry whose handler or department no longer exists is missing from the lists.
#define ENTRY_COLUMNS                                                                                           \
    "select y.id, y.gl_djh, y.fy_rq, y.fy_je, d.de_name, y.fy_kmmc, y.fy_lx, u.u_name, y.a_name, y.fy_note, "   \
    "y.fy_sc, y.u_sn, y.de_sn, y.fy_flag, y.fy_chk from jxc_yyfy y join jxc_user u on u.u_sn = y.u_sn "         \
    "join jxc_dept d on d.de_sn = y.de_sn"

} // namespace

QString waitingSql(const Filter &f, Params &params)
{
    // The key is not applied here, so f.key has no effect on the waiting list, and entries of any
    // fy_flag are shown.
    return QStringLiteral(ENTRY_COLUMNS) + commonWhere("0", f, params) + QStringLiteral(" order by y.id");
}

QString detailSql(const Filter &f, Params &params)
{
    // One statement after the other: the values are bound in the order of the text.
    const QString where = commonWhere("1", f, params);
    const QString key = keyCondition(f, true, params);
    // The flag condition binds no value, so it can stand between the two parts without upsetting
    // their order.
    return QStringLiteral(ENTRY_COLUMNS) + where + QStringLiteral(" and y.fy_flag in ('1', '2')") + key
           + QStringLiteral(" order by y.id desc");
}

QString summarySql(const Filter &f, Params &params)
{
    // Joined on the kind's name: a kind renamed or deleted after its entries drops out.
    const QString where = commonWhere("1", f, params);
    // Without the handler, since this statement has no jxc_user; the key then takes three values
    // instead of four.
    const QString key = keyCondition(f, false, params);
    // Sums the signed amounts, so expenses of 100 and 50 give −150. Each row is one kind in one
    // department, listed by the ids of the kind and the department rather than by name.
    return QStringLiteral("select d.de_name, y.fy_lx, sum(y.fy_je) as fyje, k.fy_note from jxc_yyfy y "
                          "join jxc_fylx k on k.fy_lx = y.fy_lx join jxc_dept d on d.de_sn = y.de_sn")
           + where + QStringLiteral(" and y.fy_flag in ('1', '2')") + key
           + QStringLiteral(" group by k.id, y.fy_lx, k.fy_note, d.id, d.de_name order by k.id, d.id");
}

// exceptId leaves out the kind being changed, which would otherwise clash with its own name.
QString kindNameRefusal(Database &db, const QString &name, qint64 exceptId)
{
    // As typed and as it would be stored (punctuation in full width).
    if (db.one(QStringLiteral("select id from jxc_fylx where (fy_lx = ? or fy_lx = ?) and id <> ? limit 1"),
               {name, SafeSQLText(name), exceptId}))
        return QStringLiteral("类型已经存在，不能加入！");
    return {};
}

// Does not test for a duplicate; kindNameRefusal is asked first. fx is set here and not touched by
// modifyKind.
qint64 addKind(Database &db, const QString &name, const QString &note, int fx)
{
    return db.insert(QStringLiteral("jxc_fylx"), {{"fy_lx", SafeSQLText(name.trimmed())},
                                                  {"fy_note", SafeSQLText(note.trimmed())},
                                                  {"fy_fx", fx}});
}

// Name and note go through the same mapping as in addKind, so kindNameRefusal finds them by its
// second comparison.
void modifyKind(Database &db, qint64 id, const QString &name, const QString &note)
{
    // Entries keep the name they were made with.
    db.exec(QStringLiteral("update jxc_fylx set fy_lx = ?, fy_note = ? where id = ?"),
            {SafeSQLText(name.trimmed()), SafeSQLText(note.trimmed()), id});
}

QString kindDeleteRefusal(Database &db, qint64 id)
{
    const QString name = db.text(QStringLiteral("select fy_lx from jxc_fylx where id = ?"), {id});
    // The two built-in kinds are known by their names alone.
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入"))
        return QStringLiteral("系统内置类型，不能删除！");
    // Entries refer to a kind by name, not by id, and one in any state, waiting or audited, blocks
    // the deletion.
    if (db.one(QStringLiteral("select id from jxc_yyfy where fy_lx = ? limit 1"), {name}))
        return QStringLiteral("该项目类型已发生业务，不能删除！");
    return {};
}

// Deletes without a test of its own; kindDeleteRefusal must have returned an empty text before.
void deleteKind(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_fylx where id = ?"), {id}); }

void loadTemplateOrBuiltIn(report::Report &report, const QString &name)
{
    // A .fr3 file that loads takes precedence; the built-in layout is only the fallback.
    if (report.loadFromFile(name + QStringLiteral(".fr3")))
        return;
    // The static initialiser registers the resources once, and must run before the ":/expense"
    // path below is opened.
    static const bool ready = (initExpenseReports(), true);
    Q_UNUSED(ready);
    QFile f(QStringLiteral(":/expense/report/") + name + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    // If the text gives no template, the report keeps what it had; the caller is not told.
    if (const auto t = report::ReportTemplate::fromJson(QJsonDocument::fromJson(f.readAll()).object()))
        report.setTemplate(*t);
}

bool prepareVoucher(report::Report &report, Database &db, qint64 id)
{
    // A left join, unlike the lists: the voucher can still be printed when the handler's record is
    // gone.
    const auto e = db.one(QStringLiteral("select y.*, u.u_name from jxc_yyfy y left join jxc_user u "
                                         "on u.u_sn = y.u_sn where y.id = ?"),
                          {id});
    // Leaves before the report is touched, so a missing entry does not disturb what it holds.
    if (!e)
        return false;
    // Comes before the first setVariable, so that no value of an earlier voucher remains.
    report.clearVariables();
    loadTemplateOrBuiltIn(report, QStringLiteral("fyd"));
    ListKit::setCompanyVariables(report);
    const bool income = e->text(QStringLiteral("fy_sc")) == QStringLiteral("收入");
    // Undoes the sign given on saving: an expense stored as −120 prints as 120, an income as it is
    // stored.
    const double printed = income ? e->num(QStringLiteral("fy_je")) : -e->num(QStringLiteral("fy_je"));
    report.setVariable(QStringLiteral("bTitle"), income ? QStringLiteral("收款单") : QStringLiteral("付款单"));
    const finance::VoucherAmount figures = finance::VoucherFigures(printed, CurrencySymbol);
    report.setVariable(QStringLiteral("sf"), figures.capitals);
    // Boxes and their variable names go by the same index, as in the cash journal's voucher.
    for (std::size_t i = 0; i < finance::kVoucherBoxNames.size(); ++i)
        report.setVariable(QLatin1String(finance::kVoucherBoxNames[i]), figures.boxes[i]);
    report.setVariable(QStringLiteral("aname"), e->text(QStringLiteral("a_name")));
    report.setVariable(QStringLiteral("uname"), e->text(QStringLiteral("u_name")));
    report.setVariable(QStringLiteral("fymc"), e->text(QStringLiteral("fy_lx")));
    report.setVariable(QStringLiteral("fkfs"), e->text(QStringLiteral("fy_kmmc")));
    report.setVariable(QStringLiteral("pnote"), e->text(QStringLiteral("fy_note")));
    report.setVariable(QStringLiteral("rq"), e->text(QStringLiteral("fy_rq")));
    report.setVariable(QStringLiteral("gldjh"), e->text(QStringLiteral("gl_djh")));
    return true;
}

} // namespace expenses

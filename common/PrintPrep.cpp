// Report variables and line queries of stored documents.
#include "common/PrintPrep.h"

#include "common/Accounts.h"
#include "common/DocumentKind.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Catalog.h"
#include "database/DataModule.h"
#include "database/Rounding.h"
#include "database/SharedQuery.h"
#include "platform/ReportCatalog.h"

#include <QPointer>

namespace {

// Computed figures print in general form with at most 15 significant digits ("800", "12.5").
QString general(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 15); }

// The capitals of a stored amount read with its sign turned (returns store amounts negated).
QString negatedCapital(const QString &stored)
{
    if (stored.trimmed().isEmpty())
        return AmountToCapital(stored);
    // A stored "-800.00" becomes 800 and is handed on as "800". For a stored 0 the negation gives
    // minus zero, which general() turns into a plain "0".
    return AmountToCapital(general(-stored.toDouble()));
}

// "#.00": two decimals, no digit before the point when the whole part is 0 (".00", ".50").
QString hashDotZeroZero(double v)
{
    // 0.5 gives "0.50" and then ".50"; -0.5 gives "-0.50" and loses the character at index 1,
    // leaving "-.50"; 12.5 stays "12.50".
    QString s = QString::number(R(v, 2), 'f', 2);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// Couples a report with the header row that fills it. It holds references only, so the report and
// the optional row must outlive it; the functions below keep both as locals or parameters for that
// reason.
struct Setter {
    report::Report &r;
    const std::optional<Row> &row;
    void col(const QString &name, const QString &column) const
    {
        // Without a row the variable is still set, to an empty text, so a document that was not
        // found prints blanks and not a value left from an earlier print.
        r.setVariable(name, row ? row->text(column) : QString());
    }
    void text(const QString &name, const QString &value) const { r.setVariable(name, value); }
    // Also empty without a row, so amounts computed from it count as 0.
    QString get(const QString &column) const { return row ? row->text(column) : QString(); }
};

void setCompany(report::Report &r)
{
    r.setVariable(QStringLiteral("comName"), CompanyName);
    r.setVariable(QStringLiteral("comTele"), CompanyTele);
    r.setVariable(QStringLiteral("comLxr"), CompanyContact);
    r.setVariable(QStringLiteral("comNote"), CompanyNote);
    r.setVariable(QStringLiteral("comAddress"), CompanyAddress);
}

// The supplier is read on its own and not joined to the header, so a document whose supplier has
// no record still prints its other data and only the four supplier variables are blank.
void setSupplier(Database &db, report::Report &r, const QString &supplierSn)
{
    const auto s =
        db.one(QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address from jxc_ghsxx where ghs_sn = ? "
                              "order by id limit 1"),
               {supplierSn});
    const Setter set{r, s};
    set.col(QStringLiteral("ghsName"), QStringLiteral("ghs_name"));
    set.col(QStringLiteral("ghsLxr"), QStringLiteral("ghs_lxr"));
    set.col(QStringLiteral("ghsTele"), QStringLiteral("ghs_tele"));
    set.col(QStringLiteral("ghsAddress"), QStringLiteral("ghs_address"));
}

void prepareReceipt(Database &db, report::Report &r, const QString &billNo)
{
    // The inner joins make the warehouse and user records a condition: if either is missing there
    // is no row and every header variable is blank. With several headers of one number the first
    // entered is printed.
    const auto h = db.one(QStringLiteral("select h.*, c.ck_name, u.u_name from jxc_jhd h "
                                         "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                         "inner join jxc_user u on u.u_sn = h.u_sn "
                                         "where h.j_sn = ? order by h.id limit 1"),
                          {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    // Every document kind puts its own date column into jhDate, whatever that column is called, so
    // templates can use one name.
    set.col(QStringLiteral("jhDate"), QStringLiteral("j_jhrq"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("Kmmc"), QStringLiteral("j_kmmc"));
    set.col(QStringLiteral("Note"), QStringLiteral("j_note"));
    set.col(QStringLiteral("gldjh2"), QStringLiteral("j_sn2"));
    set.col(QStringLiteral("checker"), QStringLiteral("j_checker"));
    set.col(QStringLiteral("chkrq"), QStringLiteral("j_chkrq"));
    set.col(QStringLiteral("xxyh"), QStringLiteral("j_yhje"));
    set.col(QStringLiteral("xxyf"), QStringLiteral("j_yfje"));
    set.col(QStringLiteral("xxsf"), QStringLiteral("j_sfje"));
    set.col(QStringLiteral("aName"), QStringLiteral("a_name"));
    set.text(QStringLiteral("yf"), AmountToCapital(set.get(QStringLiteral("j_yfje"))));
    set.text(QStringLiteral("sf"), AmountToCapital(set.get(QStringLiteral("j_sfje"))));

    // Debt of the supplier before and including this receipt. An audited receipt booked to
    // the account is already in the balance; an unaudited one is not yet.
    const QString supplier = set.get(QStringLiteral("ghs_sn"));
    // Worked case with j_jsfs "1", due 800, paid 300 and a present balance of 1500. Audited, the
    // 500 is already inside: khqk is 1500 - 800 + 300 = 1000 and ljqkje is 1500. With status "0"
    // it is still to come: khqk is 1500 and ljqkje is 1500 + 800 - 300 = 2000. Under any other
    // j_jsfs both variables show the balance unchanged.
    const QString status = set.get(QStringLiteral("j_status"));
    const QString mode = set.get(QStringLiteral("j_jsfs"));
    const double due = set.get(QStringLiteral("j_yfje")).toDouble();
    const double paid = set.get(QStringLiteral("j_sfje")).toDouble();
    double b = GetCurrentBalance(db, supplier, QStringLiteral("ghs")).toDouble();
    set.text(QStringLiteral("khqk"),
             general(status == QLatin1String("1") && mode == QLatin1String("1") ? b - due + paid : b));
    b = GetCurrentBalance(db, supplier, QStringLiteral("ghs")).toDouble();
    set.text(QStringLiteral("ljqkje"),
             general(status == QLatin1String("0") && mode == QLatin1String("1") ? b + due - paid : b));
    setSupplier(db, r, supplier);
}

void preparePurchaseReturn(Database &db, report::Report &r, const QString &billNo)
{
    // The same joins as for the receipt, but the document number is in gl_djh here, not in j_sn.
    const auto h = db.one(QStringLiteral("select h.*, c.ck_name, u.u_name from jxc_thd h "
                                         "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                         "inner join jxc_user u on u.u_sn = h.u_sn "
                                         "where h.gl_djh = ? order by h.id limit 1"),
                          {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("jhDate"), QStringLiteral("th_thrq"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("Kmmc"), QStringLiteral("th_kmmc"));
    set.col(QStringLiteral("Note"), QStringLiteral("th_note"));
    set.col(QStringLiteral("checker"), QStringLiteral("th_checker"));
    set.col(QStringLiteral("chkrq"), QStringLiteral("th_chkrq"));
    // The return stores its amounts negated; the slip states what the supplier refunds.
    set.text(QStringLiteral("yf"), negatedCapital(set.get(QStringLiteral("th_yfje"))));
    set.text(QStringLiteral("sf"), negatedCapital(set.get(QStringLiteral("th_sfje"))));
    setSupplier(db, r, set.get(QStringLiteral("ghs_sn")));
}

// `pointsAndPhone` must agree with the columns the caller selected: prepareSale reads hy_jf and
// hy_tele, prepareSalesReturn does not, so for a return hyjf and hytele are never set.
void setMember(const Setter &set, bool pointsAndPhone)
{
    set.col(QStringLiteral("hybh"), QStringLiteral("hy_bh"));
    set.col(QStringLiteral("hyname"), QStringLiteral("hy_name"));
    set.col(QStringLiteral("hyzje"), QStringLiteral("hy_zje"));
    set.col(QStringLiteral("hyzhje"), QStringLiteral("hy_zhje"));
    if (pointsAndPhone) {
        set.col(QStringLiteral("hyjf"), QStringLiteral("hy_jf"));
        set.col(QStringLiteral("hytele"), QStringLiteral("hy_tele"));
    }
}

void prepareSale(Database &db, report::Report &r, const QString &billNo)
{
    // The member is joined as strictly as warehouse and user: a sale whose kh_sn has no row in
    // jxc_hyxx prints with blank header variables, although its total yf2 is still filled below.
    const auto h = db.one(QStringLiteral("select h.*, c.ck_name, u.u_name, m.hy_bh, m.hy_name, m.hy_zje, m.hy_zhje, "
                                         "m.hy_jf, m.hy_tele from jxc_lsxsd h "
                                         "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                         "inner join jxc_user u on u.u_sn = h.u_sn "
                                         "inner join jxc_hyxx m on m.hy_sn = h.kh_sn "
                                         "where h.gl_djh = ? order by h.id limit 1"),
                          {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("jhDate"), QStringLiteral("ls_xsrq"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("Kmmc"), QStringLiteral("ls_kmmc"));
    set.col(QStringLiteral("Note"), QStringLiteral("ls_note"));
    set.col(QStringLiteral("gldjh2"), QStringLiteral("gl_djh2"));
    set.col(QStringLiteral("checker"), QStringLiteral("ls_checker"));
    set.col(QStringLiteral("chkrq"), QStringLiteral("ls_chkrq"));
    set.col(QStringLiteral("xxyh"), QStringLiteral("ls_yhje"));
    set.col(QStringLiteral("xxyf"), QStringLiteral("ls_yfje"));
    set.col(QStringLiteral("xxsf"), QStringLiteral("ls_sfje"));
    set.col(QStringLiteral("aName"), QStringLiteral("a_name"));
    set.text(QStringLiteral("yf"), AmountToCapital(set.get(QStringLiteral("ls_yfje"))));
    set.text(QStringLiteral("sf"), AmountToCapital(set.get(QStringLiteral("ls_sfje"))));
    // The total of the lines, in contrast to yf, which is the amount due from the header. It needs
    // no header row, and a document without lines gives 0.
    const double lines =
        db.number(QStringLiteral("select coalesce(sum(ls_je), 0) from jxc_lsxssp where gl_djh = ?"), {billNo});
    // The amount is rounded to two decimals before conversion, and one below 1 arrives without its
    // leading zero, for example ".50".
    set.text(QStringLiteral("yf2"), AmountToCapital(hashDotZeroZero(lines)));
    setMember(set, true);
}

void prepareSalesReturn(Database &db, report::Report &r, const QString &billNo)
{
    // Leaves out the member's points and phone, which is why setMember is called with false below.
    const auto h = db.one(QStringLiteral("select h.*, c.ck_name, u.u_name, m.hy_bh, m.hy_name, m.hy_zje, m.hy_zhje "
                                         "from jxc_xsthd h "
                                         "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                         "inner join jxc_user u on u.u_sn = h.u_sn "
                                         "inner join jxc_hyxx m on m.hy_sn = h.kh_sn "
                                         "where h.gl_djh = ? order by h.id limit 1"),
                          {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("jhDate"), QStringLiteral("th_xsrq"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("Kmmc"), QStringLiteral("th_kmmc"));
    set.col(QStringLiteral("Note"), QStringLiteral("th_note"));
    set.col(QStringLiteral("checker"), QStringLiteral("th_checker"));
    set.col(QStringLiteral("chkrq"), QStringLiteral("th_chkrq"));
    // Sales returns are stored negated like purchase returns, so the sign is turned before the
    // capitals are made.
    set.text(QStringLiteral("yf"), negatedCapital(set.get(QStringLiteral("th_yfje"))));
    set.text(QStringLiteral("sf"), negatedCapital(set.get(QStringLiteral("th_sfje"))));
    setMember(set, false);
}

void prepareTransfer(Database &db, report::Report &r, const QString &billNo)
{
    // Valued at the goods' present preset sale price, whatever the transfer stored.
    const double value = db.number(QStringLiteral("select coalesce(sum(d.db_sl * g.g_sj), 0) from jxc_dbsp d "
                                                  "inner join jxc_goods g on g.g_sn = d.g_sn where d.gl_djh = ?"),
                                   {billNo});
    // Set directly on the report, since the total comes from the lines alone and holds even if no
    // header is found. Three pieces at 10 and two at 4.5 give 39, passed on as "39". Lines whose
    // goods has no record drop out of the join and add nothing.
    r.setVariable(QStringLiteral("yf"), AmountToCapital(general(R(value, 2))));
    // The warehouse table is joined twice, once for each side, and the two names need aliases
    // because both come from ck_name. Both warehouses must have a record or the header variables
    // are blank.
    const auto h =
        db.one(QStringLiteral("select h.*, o.ck_name as out_name, i.ck_name as in_name, u.u_name from jxc_kcdbd h "
                              "inner join jxc_ckxx o on o.ck_sn = h.ck_out "
                              "inner join jxc_ckxx i on i.ck_sn = h.ck_in "
                              "inner join jxc_user u on u.u_sn = h.u_sn "
                              "where h.gl_djh = ? order by h.id limit 1"),
               {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("jhDate"), QStringLiteral("db_dbrq"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("ckOut"), QStringLiteral("out_name"));
    set.col(QStringLiteral("ckIn"), QStringLiteral("in_name"));
    set.col(QStringLiteral("Note"), QStringLiteral("db_note"));
}

// Split and bundle: the same variables from the cf_ or kb_ columns; the last-entered header row.
void prepareSplitOrBundle(Database &db, report::Report &r, const QString &billNo, bool bundle)
{
    // The header itself carries a goods here, the one that is split or put together, so that goods
    // must also have a record for the row to be found.
    const QString sql =
        bundle ? QStringLiteral("select h.*, g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name, u.u_name "
                                "from jxc_kbd h inner join jxc_goods g on g.g_sn = h.g_sn "
                                "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                "inner join jxc_user u on u.u_sn = h.u_sn "
                                "where h.gl_djh = ? order by h.id desc limit 1")
               : QStringLiteral("select h.*, g.g_name, g.dw_name, g.gg_name, g.color_name, c.ck_name, u.u_name "
                                "from jxc_cfd h inner join jxc_goods g on g.g_sn = h.g_sn "
                                "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                "inner join jxc_user u on u.u_sn = h.u_sn "
                                "where h.gl_djh = ? order by h.id desc limit 1");
    const auto h = db.one(sql, {billNo});
    const Setter set{r, h};
    // The remaining cost, quantity and note columns differ only in this prefix. The date does not
    // follow the pattern (cf_cfrq, kb_kbrq) and is chosen in full below.
    const QString p = bundle ? QStringLiteral("kb_") : QStringLiteral("cf_");
    set.col(QStringLiteral("jhDate"), bundle ? QStringLiteral("kb_kbrq") : QStringLiteral("cf_cfrq"));
    set.col(QStringLiteral("aName"), QStringLiteral("a_name"));
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("gName"), QStringLiteral("g_name"));
    set.col(QStringLiteral("gSn"), QStringLiteral("g_sn"));
    set.col(QStringLiteral("dwName"), QStringLiteral("dw_name"));
    set.col(QStringLiteral("ggName"), QStringLiteral("gg_name"));
    set.col(QStringLiteral("colorName"), QStringLiteral("color_name"));
    // The variables keep their cf names for a bundle too, so a bundle's template must refer to
    // cfCbj, cfSl, cfZje and cfNote.
    set.col(QStringLiteral("cfCbj"), p + QStringLiteral("cbj"));
    set.col(QStringLiteral("cfSl"), p + QStringLiteral("sl"));
    // Neither header stores this total in a variable of its own, so it is worked out: a cost of
    // 12.5 times a quantity of 4 prints "50". The test of `h` is needed because the row is
    // dereferenced here, outside the Setter's own check.
    set.text(QStringLiteral("cfZje"),
             h ? general(h->num(p + QStringLiteral("cbj")) * h->num(p + QStringLiteral("sl"))) : QString());
    set.col(QStringLiteral("cfNote"), p + QStringLiteral("note"));
}

void prepareLossOrOverflow(Database &db, report::Report &r, const QString &billNo, bool overflow)
{
    const QString sql = overflow ? QStringLiteral("select h.*, c.ck_name, u.u_name from jxc_byd h "
                                                  "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                                  "inner join jxc_user u on u.u_sn = h.u_sn "
                                                  "where h.gl_djh = ? order by h.id limit 1")
                                 : QStringLiteral("select h.*, c.ck_name, u.u_name from jxc_bsd h "
                                                  "inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                                                  "inner join jxc_user u on u.u_sn = h.u_sn "
                                                  "where h.gl_djh = ? order by h.id limit 1");
    const auto h = db.one(sql, {billNo});
    const Setter set{r, h};
    // StoredBillPrintFor gives losses and overflows the same template, so this title is what tells
    // the printed slips apart. It does not depend on the header being found.
    set.text(QStringLiteral("title"), overflow ? QStringLiteral("商品报溢单") : QStringLiteral("商品报损单"));
    set.col(QStringLiteral("jhDate"), overflow ? QStringLiteral("by_byrq") : QStringLiteral("bs_bsrq"));
    set.col(QStringLiteral("aName"), QStringLiteral("a_name"));
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("dNote"), overflow ? QStringLiteral("by_note") : QStringLiteral("bs_note"));
}

void prepareStocktake(Database &db, report::Report &r, const QString &billNo)
{
    // Only the warehouse is joined, so a stocktake prints even if its operator has no user record,
    // and uName is not set.
    const auto h =
        db.one(QStringLiteral("select h.*, c.ck_name from jxc_kcpd h inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                              "where h.gl_djh = ? order by h.id limit 1"),
               {billNo});
    const Setter set{r, h};
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("jhDate"), QStringLiteral("pd_rq"));
    set.col(QStringLiteral("Note"), QStringLiteral("pd_note"));
}

void prepareLoan(Database &db, report::Report &r, const QString &billNo)
{
    // The partner is a customer from jxc_khxx here, not a member from jxc_hyxx as in the sales
    // documents, and must have a record like the warehouse and the user.
    const auto h =
        db.one(QStringLiteral("select h.*, c.ck_name, u.u_name, k.kh_name, k.kh_lxr, k.kh_tele, k.kh_address "
                              "from jxc_khjh h inner join jxc_ckxx c on c.ck_sn = h.ck_sn "
                              "inner join jxc_user u on u.u_sn = h.u_sn "
                              "inner join jxc_khxx k on k.kh_sn = h.kh_sn "
                              "where h.gl_djh = ? order by h.id limit 1"),
               {billNo});
    const Setter set{r, h};
    // Loans and their returns share table, kind and template; only the number tells them apart. A
    // number starting with "HH" is headed as a return and every other one as a loan.
    set.text(QStringLiteral("djName"),
             billNo.startsWith(QLatin1String("HH")) ? QStringLiteral("还货") : QStringLiteral("借货"));
    set.col(QStringLiteral("ckName"), QStringLiteral("ck_name"));
    set.col(QStringLiteral("jhDate"), QStringLiteral("jh_rq"));
    set.col(QStringLiteral("Note"), QStringLiteral("jh_note"));
    set.col(QStringLiteral("uName"), QStringLiteral("u_name"));
    set.col(QStringLiteral("khName"), QStringLiteral("kh_name"));
    set.col(QStringLiteral("khLxr"), QStringLiteral("kh_lxr"));
    set.col(QStringLiteral("khTele"), QStringLiteral("kh_tele"));
    set.col(QStringLiteral("khAddress"), QStringLiteral("kh_address"));
}

// ---------------------------------------------------------------- line queries

// The order clause of a sale or purchase bill by the setting (compared as text): entry order,
// goods code, goods name (with its marker text) or category and then entry order.
struct OrderColumns {
    // The names are qualified for the statement they are appended to: `l.` and `g.` inside a plain
    // bill, `q.` where the bill is wrapped in an outer select.
    QString entry, code, name, category;
};
// `first` is a sort term that goes ahead of the chosen order. When given it must end with ", ",
// because a column is appended straight after it.
QString printOrder(const QString &setting, const OrderColumns &c, const QString &first = {})
{
    const QString head = QStringLiteral(" order by ") + first;
    if (setting == QLatin1String("0"))
        return head + c.entry;
    if (setting == QLatin1String("1"))
        return head + c.code;
    if (setting == QLatin1String("2"))
        return head + c.name;
    // Many lines can share a category, so entry order settles their sequence within it.
    if (setting == QLatin1String("3"))
        return head + c.category + QStringLiteral(", ") + c.entry;
    // An unknown setting asks for no order of its own. A given `first` must still work, so its
    // trailing ", " is cut off: "(q.id is null), " becomes "order by (q.id is null)".
    return first.isEmpty() ? QString() : QStringLiteral(" order by ") + first.chopped(2);
}

} // namespace

void PrepareBillReport(report::Report &report, const QString &billNo, const QString &kind)
{
    PrepareBillReport(MainDb(), report, billNo, kind);
}

// Three ways through, by kind. The first group starts from cleared variables, split and bundle
// only overwrite theirs, and the rest do the same with the company set last. The company's names
// do not overlap with those of the prepare functions, so its place matters only in relation to the
// clearing. An unknown kind returns with the report untouched.
void PrepareBillReport(Database &db, report::Report &report, const QString &billNo, const QString &kind)
{
    if (kind == QLatin1String("cgjh") || kind == QLatin1String("cgth") || kind == QLatin1String("spxs")
        || kind == QLatin1String("xsth") || kind == QLatin1String("khjh")) {
        // Must come before setCompany, or the company variables would be cleared again.
        report.clearVariables();
        setCompany(report);
        if (kind == QLatin1String("cgjh"))
            prepareReceipt(db, report, billNo);
        else if (kind == QLatin1String("cgth"))
            preparePurchaseReturn(db, report, billNo);
        else if (kind == QLatin1String("spxs"))
            prepareSale(db, report, billNo);
        else if (kind == QLatin1String("xsth"))
            prepareSalesReturn(db, report, billNo);
        else
            prepareLoan(db, report, billNo);
        return;
    }
    // Nothing is cleared for these kinds, so a report object used again keeps whatever variables
    // they do not set.
    if (kind == QLatin1String("spcf") || kind == QLatin1String("spkb")) {
        setCompany(report);
        prepareSplitOrBundle(db, report, billNo, kind == QLatin1String("spkb"));
        return;
    }
    if (kind == QLatin1String("kcdb"))
        prepareTransfer(db, report, billNo);
    else if (kind == QLatin1String("spbs") || kind == QLatin1String("spby"))
        prepareLossOrOverflow(db, report, billNo, kind == QLatin1String("spby"));
    else if (kind == QLatin1String("kcpd"))
        prepareStocktake(db, report, billNo);
    else if (kind != QLatin1String("xshh")) // an exchange has no header: the template's own values stay
        return;
    // Reached by transfer, loss, overflow, stocktake and exchange; for an exchange these are the
    // only variables set.
    setCompany(report);
}

PrintLinesQuery FillPrintLines(const QString &billNo, const QString &prefix)
{
    return FillPrintLines(MainDb(), billNo, prefix);
}

// Builds the statement and its parameters but does not fetch the lines; the caller runs it. The
// only read here is the count for a filled bill. A prefix with no kind, or a kind without
// printLines, gives an empty query.
PrintLinesQuery FillPrintLines(Database &db, const QString &billNo, const QString &prefix)
{
    const DocumentKind *kind = DocumentKindByPrefix(prefix);
    PrintLinesQuery q;
    if (kind && !kind->printLines.isEmpty()) {
        q.sql = kind->printLines;
        // The kind's printLines must hold exactly one placeholder, for the document number; the
        // parameter lists here rely on it.
        q.params = {billNo};
        const bool sale = prefix == QLatin1String("XS");
        if (sale || prefix == QLatin1String("CJ")) {
            // Sales and purchases have their own setting for rows per page; the other kinds use
            // their printLines unchanged.
            const QString fixed = sale ? SaleFixedLines : PurchaseFixedLines;
            // Text that is no number gives 0 here and, like a negative value, leads to the
            // unfilled bill.
            const int n = fixed.toInt();
            if (!fixed.isEmpty() && fixed != QLatin1String("0") && n > 0) {
                // Filled bill: the lines, then empty rows up to the next multiple of n, so
                // every page of the pre-printed form is full. The empty rows are made in the
                // statement itself: the operator's scratch rows (the front desk's cart among
                // them) are neither read nor cleared by printing.
                const int c =
                    int(db.number(QStringLiteral("select count(*) from (") + q.sql + QStringLiteral(") q"), {billNo}));
                // With n = 8, 5 lines need 3 empty rows, 17 lines need 7 to reach 24, and 8 lines
                // need none. A document without lines gets no filler at all, not a page of blanks.
                const int e = c > 0 && c % n != 0 ? n - c % n : 0;
                // Filler rows carry no line: they come last under every order.
                q.sql = QStringLiteral("select q.* from (") + q.sql
                        + QStringLiteral(" union all select x.* from (with recursive f(i) as (select 1 union all "
                                         "select i + 1 from f where i < ?) select i from f where i <= ?) t "
                                         "left join (")
                        + q.sql + QStringLiteral(") x on 1 = 0) q")
                        + printOrder(PrintLineOrder,
                                     {QStringLiteral("q.id"), QStringLiteral("q.g_sn"), QStringLiteral("q.g_name"),
                                      QStringLiteral("q.gc_sn")},
                                     QStringLiteral("(q.id is null), "));
                // The order follows the placeholders in the text: the lines, the limit of the
                // recursion, the outer limit, and the second copy of the lines. The outer limit is
                // needed for e = 0, because the recursion always yields its first row, 1, and only
                // `i <= 0` removes it. The second copy is joined on a condition that is never
                // true, so each filler row has the same columns as a line, all NULL, and fits the
                // union.
                q.params = {billNo, e, e, billNo};
            } else {
                // The clause is appended to the kind's own text, so printLines must not end in an
                // order by and must name its tables `l` and `g`.
                q.sql += printOrder(PrintLineOrder, {QStringLiteral("l.id"), QStringLiteral("l.g_sn"),
                                                     QStringLiteral("g_name"), QStringLiteral("g.gc_sn")});
            }
        }
    }
    // Logged when the query is built, before the caller has run it, and once per call; a second
    // call for the same print would log again.
    WriteLog(db, kind ? kind->printLog : QString());
    return q;
}

// Every value is turned into text, in the column order of the rows.
report::ReportDataset ToReportDataset(const Rows &rows)
{
    report::ReportDataset d;
    // Column names are taken from the first row, so an empty result gives a dataset with no
    // columns as well as no rows.
    if (rows.isEmpty())
        return d;
    // All rows come from one query and share its columns, so the first one can speak for the rest.
    d.columns = rows.first().columnNames();
    d.rows.reserve(rows.size());
    for (const Row &r : rows) {
        QStringList values;
        values.reserve(r.columnCount());
        for (int i = 0; i < r.columnCount(); ++i)
            values << r.text(i);
        d.rows.push_back(values);
    }
    return d;
}

void BindReportQuery(report::Report &report, SharedQuery *query, const QString &name)
{
    // The guarded pointer turns null when the query object is destroyed, so a report that outlives
    // it gets an empty dataset where a raw pointer would dangle. The rows are read when the
    // function is called, not when it is bound, so later changes to the query show up.
    QPointer<SharedQuery> q(query);
    report.bindDataset(name, [q] { return q ? ToReportDataset(q->rows()) : report::ReportDataset{}; });
}

// Chooses the print set-up from the first two characters of the number, compared in upper case as
// stored. The second value of each result is a kind PrepareBillReport knows, so a new prefix needs
// a branch in both functions.
StoredBillPrint StoredBillPrintFor(const QString &billNo)
{
    const QString p = billNo.left(2);
    // Chooses between two templates by the operator's right to see costs, at the moment of the
    // call.
    const auto cost = [](const char *with, const char *without) {
        return QString::fromLatin1(RightSeeCost ? with : without);
    };
    // A template set in the parameters wins over the built-in file name. The last value is filled
    // only when the choice of a print style is switched on.
    if (p == QLatin1String("XS"))
        return {SaleBillReport.isEmpty() ? QStringLiteral("spxs.fr3") : SaleBillReport, QStringLiteral("spxs"), p,
                IsTrue(ChooseSalePrintStyle) ? QStringLiteral("spxs") : QString()};
    if (p == QLatin1String("XT"))
        return {SaleReturnBillReport.isEmpty() ? QStringLiteral("xsth.fr3") : SaleReturnBillReport,
                QStringLiteral("xsth"),
                p,
                {}};
    if (p == QLatin1String("CJ"))
        return {PurchaseBillReport.isEmpty() ? QStringLiteral("cgjh.fr3") : PurchaseBillReport, QStringLiteral("cgjh"),
                p, IsTrue(ChoosePurchasePrintStyle) ? QStringLiteral("cgjh") : QString()};
    if (p == QLatin1String("CT"))
        return {cost("cgth.fr3", "cgth2.fr3"), QStringLiteral("cgth"), p, {}};
    if (p == QLatin1String("DB"))
        return {TransferBillReport.isEmpty() ? QStringLiteral("kcdbd.fr3") : TransferBillReport,
                QStringLiteral("kcdb"),
                p,
                {}};
    if (p == QLatin1String("BS"))
        return {cost("bsby.fr3", "bsby2.fr3"), QStringLiteral("spbs"), p, {}};
    // Same templates as a loss; the kind "spby" makes PrepareBillReport read the overflow table
    // and set its title.
    if (p == QLatin1String("BY"))
        return {cost("bsby.fr3", "bsby2.fr3"), QStringLiteral("spby"), p, {}};
    if (p == QLatin1String("CF"))
        return {cost("cfd.fr3", "cfd2.fr3"), QStringLiteral("spcf"), p, {}};
    if (p == QLatin1String("KB"))
        return {cost("kbd.fr3", "kbd2.fr3"), QStringLiteral("spkb"), p, {}};
    if (p == QLatin1String("PD"))
        return {QStringLiteral("kcpdd.fr3"), QStringLiteral("kcpd"), p, {}};
    // Both prefixes map to the one kind, and the third value is "khjh" too, not the number's own
    // prefix as in the other branches.
    if (p == QLatin1String("JH") || p == QLatin1String("HH"))
        return {QStringLiteral("khjh.fr3"), QStringLiteral("khjh"), QStringLiteral("khjh"), {}};
    if (p == QLatin1String("XH"))
        return {QStringLiteral("xshh.fr3"), QStringLiteral("xshh"), p, {}};
    // A number with an unknown prefix gets a result with default values, which callers must be
    // ready for.
    return {};
}

// Called while a namespace constant further down is initialised, when globals of other source
// files may not exist yet. It therefore only hands over a function; the report catalogue is read
// when that function is called.
void RegisterReportCatalogSeeds()
{
    schema::registerSeedRows(QStringLiteral("jxc_bbgl"), [] {
        QVector<schema::SeedRow> rows;
        for (const auto &r : report::catalogSeedRows())
            rows.push_back(r);
        return rows;
    });
}

namespace {
// Any program that links the printing preparation seeds the catalogue with it.
[[maybe_unused]] const bool kCatalogSeedsRegistered = (RegisterReportCatalogSeeds(), true);
} // namespace

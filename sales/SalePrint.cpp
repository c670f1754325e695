// Filling the sale templates.
#include "sales/SalePrint.h"

#include "common/Accounts.h"
#include "common/DocumentData.h"
#include "common/MemberLookup.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"

namespace sales {

namespace {

// Fixed notation keeps trailing zeros: with AmountDecimals at 2, the value 12.5 prints as 12.50.
QString money(double v) { return QString::number(v, 'f', AmountDecimals); }
// Capitals are written from the amount formatted "#.00".
QString capitals(double v) { return AmountToCapital(QString::number(v, 'f', 2)); }

using Variables = QVector<QPair<const char *, QString>>;

void setAll(report::Report &rep, const Variables &vars)
{
    // The names are held as bare pointers, which is enough because the lists here are built from
    // string literals, and they are read as Latin-1.
    for (const auto &[name, value] : vars)
        rep.setVariable(QLatin1String(name), value);
}

} // namespace

namespace {

// The variables both the sale and the return being keyed print: company, member, header.
Variables documentVariables(Database &db, const EntryPrintValues &v)
{
    // An empty customer code skips the lookup. That case and a code with no member both leave m
    // empty, and the member variables are then set to empty text.
    const auto m = v.customerSn.isEmpty() ? std::nullopt : MemberLookup::findByCode(db, v.customerSn);
    auto member = [&](const char *column) { return m ? m->text(QLatin1String(column)) : QString(); };
    // The order must stay name first, value second, as setAll reads the pairs. The last two
    // entries are set to empty text on purpose, so the templates still receive a value for them.
    return {{"comName", CompanyName},
            {"comTele", CompanyTele},
            {"comLxr", CompanyContact},
            {"comNote", CompanyNote},
            {"comAddress", CompanyAddress},
            {"hybh", member("hy_bh")},
            {"hyname", member("hy_name")},
            {"hyzje", member("hy_zje")},
            {"hyzhje", member("hy_zhje")},
            {"hyjf", member("hy_jf")},
            {"hytele", member("hy_tele")},
            {"ckName", v.warehouse},
            {"jhDate", v.date},
            {"Note", v.note},
            {"uName", v.handler},
            {"Kmmc", v.account},
            {"checker", QString()},
            {"chkrq", QString()}};
}

} // namespace

void setEntryVariables(Database &db, report::Report &rep, const EntryPrintValues &v)
{
    // Sums the net line amounts under this number, limited by ownRows to the current operator's
    // rows; no rows give 0. The number must come before the ownRowValues, matching the order of
    // the placeholders.
    const double lines = db.number(
        QStringLiteral("select coalesce(sum(ls_je), 0) from jxc_lsxssp where gl_djh = ? and ") + documents::ownRows(),
        Params{v.number} + documents::ownRowValues(CurAdminName));
    setAll(rep, documentVariables(db, v));
    // xxyh is the part waived: under settlement 0, due 100 and received 95 give 5.00 at two
    // decimals, while settlement 1 gives a bare 0. The capitals use two decimals whatever
    // AmountDecimals is, so at three decimals a due of 12.346 shows in full in xxyf but is spelled
    // from 12.35. yf comes from the due amount in the window, yf2 from the stored lines.
    setAll(rep, {{"khqk", GetCurrentBalance(db, v.customerSn, QStringLiteral("kh"))},
                 {"aName", CurAdminName},
                 {"gldjh2", v.paperNumber.trimmed()},
                 {"xxyh", v.settlement == 0 ? money(v.due - v.received) : QStringLiteral("0")},
                 {"xxyf", money(v.due)},
                 {"xxsf", money(v.received)},
                 {"yf", capitals(v.due)},
                 {"yf2", capitals(lines)},
                 {"sf", capitals(v.received)}});
}

void setReturnEntryVariables(Database &db, report::Report &rep, const EntryPrintValues &v)
{
    setAll(rep, documentVariables(db, v));
    // Only these two join the shared variables; the balance and the settlement figures are set for
    // a sale alone.
    setAll(rep, {{"yf", capitals(v.due)}, {"sf", capitals(v.received)}});
}

} // namespace sales

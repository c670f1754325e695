// Filling the purchase receipt's template.
#include "purchasing/PurchasePrint.h"

#include "common/Accounts.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "frame/ListPrint.h"

namespace purchasing {

namespace {

// Fixed notation keeps trailing zeros, so with two decimals 5 prints as 5.00.
QString amountText(double v) { return QString::number(v, 'f', AmountDecimals); }
// The capitals are written from the amount with two decimals.
QString capitals(double v) { return AmountToCapital(QString::number(v, 'f', 2)); }

// A supplier number without a record sets all three variables to empty text, so the template still
// finds each of them set.
void setSupplierVariables(Database &db, report::Report &rep, const QString &supplierSn)
{
    const auto g =
        db.one(QStringLiteral("select ghs_lxr, ghs_tele, ghs_address from jxc_ghsxx where ghs_sn = ?"), {supplierSn});
    rep.setVariable(QStringLiteral("ghsLxr"), g ? g->text(QStringLiteral("ghs_lxr")) : QString());
    rep.setVariable(QStringLiteral("ghsTele"), g ? g->text(QStringLiteral("ghs_tele")) : QString());
    rep.setVariable(QStringLiteral("ghsAddress"), g ? g->text(QStringLiteral("ghs_address")) : QString());
}

// The balance is converted to a number here, and text that is not numeric becomes 0.
double balance(Database &db, const QString &supplierSn)
{
    return GetCurrentBalance(db, supplierSn, QStringLiteral("ghs")).toDouble();
}

// What a receipt and a return being keyed both print of their header.
void setHeaderVariables(Database &db, report::Report &rep, const PrintWindowValues &v)
{
    ListKit::setCompanyVariables(rep);
    rep.setVariable(QStringLiteral("ghsName"), v.supplierName);
    setSupplierVariables(db, rep, v.supplierSn);
    rep.setVariable(QStringLiteral("ckName"), v.warehouse);
    rep.setVariable(QStringLiteral("jhDate"), v.date);
    rep.setVariable(QStringLiteral("Note"), v.note);
    rep.setVariable(QStringLiteral("uName"), v.handler);
    rep.setVariable(QStringLiteral("Kmmc"), v.account);
    // A document still being keyed has not been audited, so checker and audit date are set to
    // blank explicitly.
    rep.setVariable(QStringLiteral("checker"), QString());
    rep.setVariable(QStringLiteral("chkrq"), QString());
    // These two carry the amounts in capitals; a receipt also gets them in digits, as xxyf and
    // xxsf, in setWindowReceiptVariables.
    rep.setVariable(QStringLiteral("yf"), capitals(v.due));
    rep.setVariable(QStringLiteral("sf"), capitals(v.paid));
}

} // namespace

void setWindowReturnVariables(Database &db, report::Report &rep, const PrintWindowValues &v)
{
    setHeaderVariables(db, rep, v);
}

void setWindowReceiptVariables(Database &db, report::Report &rep, const PrintWindowValues &v)
{
    setHeaderVariables(db, rep, v);
    rep.setVariable(QStringLiteral("aName"), CurAdminName);
    rep.setVariable(QStringLiteral("gldjh2"), v.supplierBillNo);
    // With settlement 0 the unpaid difference counts as a discount: due 100 and paid 95 print 5.
    // Under any other settlement 0 is printed.
    rep.setVariable(QStringLiteral("xxyh"), amountText(v.settlement == 0 ? v.due - v.paid : 0));
    rep.setVariable(QStringLiteral("xxyf"), amountText(v.due));
    rep.setVariable(QStringLiteral("xxsf"), amountText(v.paid));
    const double khqk = balance(db, v.supplierSn);
    rep.setVariable(QStringLiteral("khqk"), amountText(khqk));
    // Only settlement 1 carries the difference over to the supplier's balance: a balance of 200,
    // due 100 and paid 30 give 270. Otherwise the printed total stays at the current balance,
    // since the difference is no debt.
    rep.setVariable(QStringLiteral("ljqkje"), amountText(v.settlement == 1 ? khqk + v.due - v.paid : khqk));
}

} // namespace purchasing

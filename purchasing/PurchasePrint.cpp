// Filling the purchase receipt's template.
#include "purchasing/PurchasePrint.h"

#include "common/Accounts.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"

namespace purchasing {

namespace {

QString amountText(double v) { return QString::number(v, 'f', AmountDecimals); }
// The capitals are written from the amount with two decimals.
QString capitals(double v) { return AmountToCapital(QString::number(v, 'f', 2)); }

void setSupplierVariables(Database &db, report::Report &rep, const QString &supplierSn)
{
    const auto g = db.one(QStringLiteral("select ghs_lxr, ghs_tele, ghs_address from jxc_ghsxx where ghs_sn = ?"), {supplierSn});
    rep.setVariable(QStringLiteral("ghsLxr"), g ? g->text(QStringLiteral("ghs_lxr")) : QString());
    rep.setVariable(QStringLiteral("ghsTele"), g ? g->text(QStringLiteral("ghs_tele")) : QString());
    rep.setVariable(QStringLiteral("ghsAddress"), g ? g->text(QStringLiteral("ghs_address")) : QString());
}

double balance(Database &db, const QString &supplierSn)
{
    return GetCurrentBalance(db, supplierSn, QStringLiteral("ghs")).toDouble();
}

} // namespace

report::ReportDataset datasetOf(const Rows &rows)
{
    report::ReportDataset d;
    if (!rows.isEmpty())
        d.columns = rows.first().columnNames();
    for (const auto &r : rows) {
        QStringList values;
        for (int i = 0; i < r.columnCount(); ++i)
            values << r.text(i);
        d.rows << values;
    }
    return d;
}

report::ReportDataset printLines(Database &db, const QString &billNo)
{
    QString order = QStringLiteral(" order by s.id");
    if (PrintLineOrder == QLatin1String("1"))
        order = QStringLiteral(" order by s.g_sn, s.id");
    else if (PrintLineOrder == QLatin1String("2"))
        order = QStringLiteral(" order by g.g_name, s.id");
    else if (PrintLineOrder == QLatin1String("3"))
        order = QStringLiteral(" order by c.gc_name, s.id");
    const Rows rows = db.query(
        QStringLiteral("select s.*, s.jh_dj * s.jh_dzl as dj, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm, g.g_bz, "
                       "g.g_sccs, c.gc_name from jxc_jhsp s left join jxc_goods g on g.g_sn = s.g_sn "
                       "left join jxc_goodsclass c on c.gc_sn = g.gc_sn where s.j_sn = ?")
            + order,
        {billNo});
    auto d = datasetOf(rows);
    if (d.columns.isEmpty())
        d.columns = db.columns(QStringLiteral("jxc_jhsp"));
    const int fixed = PurchaseFixedLines.toInt();
    if (fixed > 0) {
        while (d.rows.size() % fixed != 0 || d.rows.isEmpty())
            d.rows << QStringList(QVector<QString>(d.columns.size()).toList());
    }
    return d;
}

void setCompanyVariables(report::Report &rep)
{
    rep.setVariable(QStringLiteral("comName"), CompanyName);
    rep.setVariable(QStringLiteral("comTele"), CompanyTele);
    rep.setVariable(QStringLiteral("comLxr"), CompanyContact);
    rep.setVariable(QStringLiteral("comNote"), CompanyNote);
    rep.setVariable(QStringLiteral("comAddress"), CompanyAddress);
}

void setWindowReceiptVariables(Database &db, report::Report &rep, const PrintWindowValues &v)
{
    setCompanyVariables(rep);
    rep.setVariable(QStringLiteral("ghsName"), v.supplierName);
    setSupplierVariables(db, rep, v.supplierSn);
    rep.setVariable(QStringLiteral("ckName"), v.warehouse);
    rep.setVariable(QStringLiteral("jhDate"), v.date);
    rep.setVariable(QStringLiteral("Note"), v.note);
    rep.setVariable(QStringLiteral("aName"), CurAdminName);
    rep.setVariable(QStringLiteral("gldjh2"), v.supplierBillNo);
    rep.setVariable(QStringLiteral("uName"), v.handler);
    rep.setVariable(QStringLiteral("Kmmc"), v.account);
    rep.setVariable(QStringLiteral("checker"), QString());
    rep.setVariable(QStringLiteral("chkrq"), QString());
    rep.setVariable(QStringLiteral("xxyh"), amountText(v.settlement == 0 ? v.due - v.paid : 0));
    rep.setVariable(QStringLiteral("xxyf"), amountText(v.due));
    rep.setVariable(QStringLiteral("xxsf"), amountText(v.paid));
    const double khqk = balance(db, v.supplierSn);
    rep.setVariable(QStringLiteral("khqk"), amountText(khqk));
    rep.setVariable(QStringLiteral("ljqkje"), amountText(v.settlement == 1 ? khqk + v.due - v.paid : khqk));
    rep.setVariable(QStringLiteral("yf"), capitals(v.due));
    rep.setVariable(QStringLiteral("sf"), capitals(v.paid));
}

void setStoredReceiptVariables(Database &db, report::Report &rep, const QString &billNo)
{
    setCompanyVariables(rep);
    const auto h = db.one(QStringLiteral("select d.*, g.ghs_name, c.ck_name, u.u_name from jxc_jhd d "
                                         "left join jxc_ghsxx g on g.ghs_sn = d.ghs_sn left join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                         "left join jxc_user u on u.u_sn = d.u_sn where d.j_sn = ? order by d.id limit 1"),
                          {billNo});
    if (!h)
        return;
    const QString supplierSn = h->text(QStringLiteral("ghs_sn"));
    rep.setVariable(QStringLiteral("ghsName"), h->text(QStringLiteral("ghs_name")));
    setSupplierVariables(db, rep, supplierSn);
    rep.setVariable(QStringLiteral("ckName"), h->text(QStringLiteral("ck_name")));
    rep.setVariable(QStringLiteral("jhDate"), h->text(QStringLiteral("j_jhrq")));
    rep.setVariable(QStringLiteral("Note"), h->text(QStringLiteral("j_note")));
    rep.setVariable(QStringLiteral("aName"), h->text(QStringLiteral("a_name")));
    rep.setVariable(QStringLiteral("gldjh2"), h->text(QStringLiteral("j_sn2")));
    rep.setVariable(QStringLiteral("uName"), h->text(QStringLiteral("u_name")));
    rep.setVariable(QStringLiteral("Kmmc"), h->text(QStringLiteral("j_kmmc")));
    rep.setVariable(QStringLiteral("checker"), h->text(QStringLiteral("j_checker")));
    rep.setVariable(QStringLiteral("chkrq"), h->text(QStringLiteral("j_chkrq")));
    const double yf = h->num(QStringLiteral("j_yfje")), sf = h->num(QStringLiteral("j_sfje"));
    rep.setVariable(QStringLiteral("xxyh"), amountText(h->num(QStringLiteral("j_yhje"))));
    rep.setVariable(QStringLiteral("xxyf"), amountText(yf));
    rep.setVariable(QStringLiteral("xxsf"), amountText(sf));
    const bool audited = h->integer(QStringLiteral("j_status")) == 1;
    const bool onAccount = h->integer(QStringLiteral("j_jsfs")) == 1;
    const double now = balance(db, supplierSn);
    rep.setVariable(QStringLiteral("khqk"), amountText(audited && onAccount ? now - yf + sf : now));
    rep.setVariable(QStringLiteral("ljqkje"), amountText(!audited && onAccount ? now + yf - sf : now));
    rep.setVariable(QStringLiteral("yf"), capitals(yf));
    rep.setVariable(QStringLiteral("sf"), capitals(sf));
}

} // namespace purchasing

// Save of a front-desk return.
#include "frontdesk/CounterReturn.h"

#include "common/BillNo.h"
#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "common/PostSale.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"
#include "frontdesk/CounterSale.h"

#include <QDate>
#include <cmath>

namespace counter {

// Saves a front-desk return from the operator's cart as an audited document. postReturn settles
// the total before it opens the transaction, then draws the number, copies the cart lines, writes
// the header and hands only the number to PostSalesReturn, so lines and header must be in place by
// then. The operator comes from the session, not from the input. returnPointsText stands apart and
// only words the label.
QString returnPointsText(double total, double moneyPerPoint)
{
    // Written as negated comparisons so that NaN, which compares false with everything, also ends
    // here.
    if (!(total > 0) || !(moneyPerPoint > 0))
        return QString();
    // The small addend makes up for binary division: 0.3 / 0.1 comes out just under 3 and would be
    // cut to 2 without it. 25 at 10 per point still gives 2.
    return QStringLiteral("本次退货共退") + QString::number(qint64(std::trunc(total / moneyPerPoint + 1e-9)))
           + QStringLiteral("分");
}

QString postReturn(Database &db, const ReturnInput &in)
{
    double total = in.total;
    if (!std::isfinite(total) || !FitsNumericColumn(total))
        throw PostingRefused(QStringLiteral("金额合计不是有效的数字！"));
    // An unreadable decimals setting falls back to 2. With the switch off the total stays as it
    // was passed.
    if (IsTrue(TotalDecimalsOn)) {
        bool ok = false;
        const int n = TotalDecimals.toInt(&ok);
        total = R(total, ok ? n : 2);
    }
    // Only the refund onto a card is refused; the walk-in member can still be refunded in cash.
    if (in.toStoredValue && in.memberSn == WalkInMemberSn)
        throw PostingRefused(QStringLiteral("无卡客户不能使用储值卡结账！"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    Transaction tx(db);
    // Counts rows with a filled hy_sn, the same condition the copy below uses, so goods picked but
    // not confirmed do not make a return.
    if (cartLineCount(db) == 0)
        throw PostingRefused(QStringLiteral("单据中没有商品，不能保存！"));
    const QString number = GetNextSalesReturnNo(db);
    // The return is saved with its lines: they are no place's unsaved lines.
    static const QVector<documents::CopiedColumn> columns = {
        {"th_dj", "ts_dj"},    {"th_sl", "ts_sl"},   {"th_dzl", "ts_dzl"}, {"th_zje", "ts_zje"},
        {"th_zhje", "ts_zje"}, {"th_je", "ts_zje"},  {"th_tax", "0"},      {"th_taxdj", "ts_dj"},
        {"th_taxje", "0"},     {"th_lsj", "ts_lsj"}, {"th_cbj", "ts_cbj"}, {"th_zcb", "ts_zcb"}};
    // Lines keep positive quantities and amounts; only the header carries the minus sign. The
    // right-hand names in the column list are read from the cart row, and "0" fills the tax
    // columns with a constant.
    documents::copyOwnScratchRows(db, SalesReturnKind(), number, CurAdminName, columns,
                                  QStringLiteral("coalesce(hy_sn, '') <> ''"), SavedLinesMark);
    const double due = R(-total, 8);
    // Due and paid are the same amount, so th_qk is 0. One tender column takes it all: 35.5 back
    // onto a card gives pos_zffs "2", pos_czk -35.5 and pos_xj 0.
    db.insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), number},
                                            {QStringLiteral("kh_sn"), in.memberSn},
                                            {QStringLiteral("hy_sn"), in.memberSn},
                                            {QStringLiteral("ck_sn"), in.warehouseSn},
                                            {QStringLiteral("u_sn"), in.handlerSn},
                                            {QStringLiteral("th_xsrq"), today},
                                            {QStringLiteral("th_chkrq"), today},
                                            {QStringLiteral("th_yfje"), due},
                                            {QStringLiteral("th_sfje"), due},
                                            {QStringLiteral("a_name"), CurAdminName},
                                            {QStringLiteral("th_checker"), CurAdminName},
                                            {QStringLiteral("th_note"), SafeSQLText(in.note.trimmed())},
                                            {QStringLiteral("th_qk"), 0},
                                            {QStringLiteral("th_status"), 1},
                                            {QStringLiteral("th_jsfs"), 0},
                                            {QStringLiteral("th_kmmc"), QStringLiteral("现金")},
                                            {QStringLiteral("th_zt"), QStringLiteral("qtxs")},
                                            {QStringLiteral("pos_zffs"), in.toStoredValue ? QStringLiteral("2")
                                                                                          : QStringLiteral("1")},
                                            {QStringLiteral("pos_xj"), in.toStoredValue ? 0.0 : due},
                                            {QStringLiteral("pos_czk"), in.toStoredValue ? due : 0.0},
                                            {QStringLiteral("pos_yhk"), 0},
                                            {QStringLiteral("pos_djq"), 0},
                                            {QStringLiteral("pos_sdjf"), 0},
                                            {QStringLiteral("th_fpno"), QString()},
                                            {QStringLiteral("th_fpje"), 0}});
    PostSalesReturn(db, number);
    tx.commit();
    return number;
}

} // namespace counter

// Header row of a counter sale.
#include "common/CounterSaleHeader.h"

#include "common/InsertParts.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>
#include <QDateTime>

namespace {

// Both writers below take their row from here, so the appended row and the one sent ahead hold the
// same columns and values. Due, paid and profit keep 8 decimals; the tenders, the change and the
// rounding-off keep 2: a profit of 1.23456 stays whole, while a cash share of 1.236 is stored as
// 1.24.
QVector<QPair<QString, QVariant>> headerValues(const CounterSaleHeader &h)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The sale date may carry the time; the check date ls_chkrq below takes `today` without it in
    // either case.
    const QString date =
        IsTrue(SaleDateWithTime) ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : today;
    return {{QStringLiteral("gl_djh"), h.billNo},
            {QStringLiteral("kh_sn"), h.memberSn},
            {QStringLiteral("hy_sn"), h.memberSn},
            {QStringLiteral("ck_sn"), h.warehouseSn},
            {QStringLiteral("u_sn"), h.handlerSn},
            {QStringLiteral("ls_xsrq"), date},
            {QStringLiteral("ls_yfje"), R(h.due, 8)},
            {QStringLiteral("ls_sfje"), R(h.paid, 8)},
            {QStringLiteral("ls_yhje"), R(h.split.roundOff, 2)},
            {QStringLiteral("a_name"), CurAdminName},
            {QStringLiteral("ls_note"), SafeSQLText(h.note.trimmed())},
            {QStringLiteral("ls_th"), 0},
            {QStringLiteral("ls_qk"), 0},
            {QStringLiteral("ls_status"), 1},
            {QStringLiteral("ls_checker"), CurAdminName},
            {QStringLiteral("ls_chkrq"), today},
            {QStringLiteral("ls_jsfs"), 0},
            {QStringLiteral("ls_kmmc"), QStringLiteral("现金")},
            {QStringLiteral("ls_dhbz"), h.deliveredMark},
            {QStringLiteral("pos_zffs"), QStringLiteral("5")},
            {QStringLiteral("pos_xj"), R(h.split.cash, 2)},
            {QStringLiteral("pos_czk"), R(h.split.storedValue, 2)},
            {QStringLiteral("pos_yhk"), R(h.split.bankCard, 2)},
            {QStringLiteral("pos_djq"), R(h.split.voucher, 2)},
            {QStringLiteral("pos_wxje"), R(h.split.wechat, 2)},
            {QStringLiteral("pos_zfbje"), R(h.split.alipay, 2)},
            {QStringLiteral("pos_zlje"), R(h.change, 2)},
            {QStringLiteral("pos_mlje"), R(h.split.roundOff, 2)},
            {QStringLiteral("ls_zt"), h.origin},
            {QStringLiteral("pos_sdjf"), 0},
            {QStringLiteral("pos_xfcs"), 0},
            {QStringLiteral("ls_lr"), R(h.profit, 8)},
            {QStringLiteral("ls_hkje"), 0},
            {QStringLiteral("ls_fpno"), QString()},
            {QStringLiteral("ls_fpje"), 0}};
}

} // namespace

void WriteCounterSaleHeader(Database &db, const CounterSaleHeader &h)
{
    db.append(QStringLiteral("jxc_lsxsd"), headerValues(h));
}

// Insert and returning list go out as one statement. The lookup handed to `returning` searches the
// values about to be inserted, so the list can be built without reading the row back. It refers to
// a local of this function and must not be kept after the call.
Ahead WriteCounterSaleHeader(Database &db, const CounterSaleHeader &h,
                             const std::function<std::pair<QString, Params>(const HeaderValue &)> &returning)
{
    const QVector<QPair<QString, QVariant>> values = headerValues(h);
    const InsertParts row = InsertPartsOf(values);
    const auto [list, listParams] = returning([&values](const QString &column) {
        // Column names compare without regard to letter case; a name the row does not have falls
        // through to a null value.
        for (const auto &[c, v] : values)
            if (c.compare(column, Qt::CaseInsensitive) == 0)
                return v;
        return QVariant();
    });
    // The row's values are bound before those of the list, following the order of the marks in the
    // text.
    return db.queryAhead(QStringLiteral("insert into jxc_lsxsd (") + row.columns + QStringLiteral(") values (")
                             + row.marks + QStringLiteral(") returning ") + list,
                         row.params + listParams);
}

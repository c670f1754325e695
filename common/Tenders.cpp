// Split, change and checks of a counter payment.
#include "common/Tenders.h"

#include "database/Database.h"
#include "database/Rounding.h"

#include <algorithm>
#include <cmath>

namespace Tenders {
namespace {

double money(double x) { return R(x, 2); }
QString shortest(double x) { return valueText(QVariant(money(x))); }

} // namespace

double tendered(const Split &s) { return s.cash + s.storedValue + s.bankCard + s.voucher + s.wechat + s.alipay; }

// The tenders are summed unrounded and only the result is rounded. Due 98.50 with 0.50 rounded off
// and 100 in cash gives 0.50 + 100 - 98.50 = 2.00.
double change(double due, const Split &s) { return money(s.roundOff + tendered(s) - due); }

double received(const Split &s, double changeGiven) { return money(tendered(s) - changeGiven); }

// The proposal does not mix tenders. For a due of 80 the balance "100" gives 80 from stored value
// and no cash, while "50" gives 80 in cash. A text that is no number counts as a balance of 0 but
// leaves the stored-value tender enabled.
Proposal propose(double due, const QString &balanceText)
{
    Proposal p;
    p.storedValueEnabled = balanceText != QLatin1String("0");
    p.split.cash = due;
    if (balanceText.toDouble() >= due && p.storedValueEnabled) {
        p.split.cash = 0;
        p.split.storedValue = due;
    }
    return p;
}

// The first refusal returns at once, so the question is set only when all five checks passed. ok()
// stays true with a question set, so the caller has to look at both.
Check check(const Context &c, const Split &s)
{
    Check out;
    const double giveBack = change(c.due, s);
    if (giveBack < 0) {
        out.refusal = QStringLiteral("付款金额不足，不能保存！");
        return out;
    }
    if (money(s.roundOff) > money(c.roundOffLimit)) {
        out.refusal = QStringLiteral("您的最大抹零金额为：") + shortest(c.roundOffLimit)
                      + QStringLiteral("元，不能超过这一数值！");
        return out;
    }
    if (money(s.cash) > money(c.due) && s.cash > 99999) {
        out.refusal = QStringLiteral("付款金额太高，不能保存！");
        return out;
    }
    if (money(s.storedValue) > money(c.due - s.roundOff)) {
        out.refusal = QStringLiteral("储值卡付款不能超过应付金额（扣除抹零），储值卡不能找零！");
        return out;
    }
    // giveBack comes from the same figures, so the two sides can differ only through digits beyond
    // the second decimal: due 10.004 and tender 10.008 give change 0.00, then 10.00 stands against
    // 10.01.
    if (money(c.due - s.roundOff) != money(tendered(s) - giveBack)) {
        out.refusal = QStringLiteral("付款金额不等于应付金额，请重新输入！");
        return out;
    }
    if (c.storedValueEnabled && c.memberShown && money(c.balance) < money(c.due))
        out.question = QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？");
    return out;
}

QString tenderText(const Split &s)
{
    const std::pair<double, const char16_t *> tenders[] = {{s.cash, u"现金结账"},       {s.storedValue, u"储值卡结账"},
                                                           {s.bankCard, u"银行卡结账"}, {s.voucher, u"代金券结账"},
                                                           {s.wechat, u"微信结账"},     {s.alipay, u"支付宝结账"}};
    QString text;
    for (const auto &[amount, name] : tenders) {
        if (amount <= 0)
            continue;
        // The first positive tender writes its name, and each later one replaces the text with the
        // joint name. The rounding-off is not in the list and so does not count.
        text = text.isEmpty() ? QString::fromUtf16(name) : QStringLiteral("联合结账");
    }
    return text;
}

double roundRefundUp(double total, const QString &decimals)
{
    bool ok = false;
    // Text that is no number, or a negative one, falls back to 2 places. More than 8 is held to 8,
    // the number of decimals the text below has.
    int d = decimals.trimmed().toInt(&ok);
    if (!ok || d < 0)
        d = 2;
    d = std::min(d, 8);
    // The amount as stored (eight places), cut as text so that no binary fraction tips it.
    const QString text = QString::number(total, 'f', 8);
    const int point = text.indexOf(QLatin1Char('.'));
    const double cut = (point < 0 ? text : text.left(d == 0 ? point : point + 1 + d)).toDouble();
    // With 2 places 12.30 is cut to itself and returned, while 12.345 is cut to 12.34, which is
    // less, so 0.01 is added. A negative total cut towards zero is already the higher value and
    // returns here: -12.345 gives -12.34.
    if (cut >= R(total, 8))
        return cut;
    return R(cut + std::pow(10.0, -d), d);
}

} // namespace Tenders

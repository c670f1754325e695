// The amount of a printed voucher.
#include "finance/VoucherBoxes.h"

#include "common/TextUtil.h"

#include <cmath>
#include <cstring>

namespace finance {

// Splits an amount into the digit boxes of a voucher and its capitals. VoucherFigures fills the
// boxes by position, and box finds one by its template name, giving an empty text for an unknown
// name.
QString VoucherAmount::box(const char *name) const
{
    for (std::size_t i = 0; i < kVoucherBoxNames.size(); ++i)
        if (std::strcmp(kVoucherBoxNames[i], name) == 0)
            return boxes[i];
    return {};
}

VoucherAmount VoucherFigures(double amount, const QString &currencySymbol)
{
    VoucherAmount out;
    // NaN or infinity leaves boxes and capitals empty.
    if (!std::isfinite(amount))
        return out;
    const bool negative = amount < 0;
    QString text = QString::number(std::fabs(amount), 'f', 2);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);                          // "#.00": ".50"
    out.boxes[0] = text.right(1);
    out.boxes[1] = text.mid(text.size() - 2, 1);
    const QString integer = text.left(text.size() - 3);
    const int places = static_cast<int>(out.boxes.size()) - 2;
    // 1234.50 puts 4, 3, 2, 1 into boxes 2 to 5; the symbol moves up ahead of them and stays in
    // box 6.
    for (int i = 0; i < integer.size() && i < places; ++i) {
        out.boxes[2 + i] = integer.at(integer.size() - 1 - i);
        if (3 + i < places + 1)                     // never into 拾亿
            out.boxes[3 + i] = currencySymbol;      // overwritten by a further digit
    }
    out.capitals = AmountToCapital((negative ? QStringLiteral("-") : QString()) + text);
    return out;
}

}  // namespace finance

// The amount of a printed voucher: its digit boxes (分 角 元 拾 … 拾亿) and its capitals.
#pragma once

#include <QString>
#include <array>

namespace finance {

// The twelve box names of a voucher template, lowest place first.
inline constexpr std::array<const char *, 12> kVoucherBoxNames = {
    "fen", "jiao", "yuan", "shi", "bai", "qian", "wan", "shiwan", "baiwan", "qianwan", "yi", "shiyi"};

struct VoucherAmount {
    std::array<QString, 12> boxes;  // in the order of kVoucherBoxNames
    QString capitals;               // AmountToCapital, "负" before a negative amount
    QString box(const char *name) const;
};

// The amount formatted with two decimals and no leading zero ("1234.50", ".50"); the
// integer digits fill the boxes from 元 upwards, the box above the highest digit takes
// the currency symbol (none when ten digits fill every box, none below 1); digits beyond
// ten places are not printed. A negative amount fills the boxes with its absolute value
// and carries its sign in the capitals only.
VoucherAmount VoucherFigures(double amount, const QString &currencySymbol);

}  // namespace finance

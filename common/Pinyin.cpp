// Pinyin search keys from the reading table.
#include "common/Pinyin.h"

namespace {
constexpr char16_t FirstIdeograph = 0x4E00;
constexpr char16_t LastIdeograph = 0x9FA5;
} // namespace

// offset must be the start of a cell. The first letter is taken unchecked, the others up to the
// first blank: "xh " gives "xh".
QString ReadPYCell(int offset, bool firstOnly)
{
    QString out(1, QLatin1Char(PinyinTable[offset]));
    if (!firstOnly)
        for (int i = 1; i < 3 && PinyinTable[offset + i] != ' '; ++i)
            out += QLatin1Char(PinyinTable[offset + i]);
    return out;
}

QString GetCharPY(const QString &text, bool firstOnly)
{
    if (text.isEmpty())
        return {};
    const char16_t c = text.at(0).unicode();
    if (c < FirstIdeograph || c > LastIdeograph)
        return text;
    // U+4E01 is the second ideograph, so its cell starts at 3.
    return ReadPYCell(3 * (c - FirstIdeograph), firstOnly);
}

QString GetPYCode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // A character beyond U+FFFF arrives as two surrogates; both lie outside the table's range and
    // pass unchanged, so the pair stays whole.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            out += ch;
        else
            out += GetCharPY(QString(ch), true);
    }
    for (QChar &ch : out)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 32);
    return out;
}

QString GetPYCodeAnsi(const QString &text) { return GetPYCode(text); }

// Pinyin search keys: the initials of the readings of a Chinese name (g_jm, hy_jm,
// ...), matched by the pickers against what the user types.
#pragma once
#include <QString>

// Three characters per ideograph U+4E00..U+9FA5 (cell of c at 3 * (c - 0x4E00)):
// the initials of its readings in lower case, at most three, blank-padded.
extern const char PinyinTable[];

// The key of a text: ASCII kept, each ideograph by its first initial, then a..z upper-cased.
// "中国人民" → "ZGRM", "A4纸" → "A4Z"; other characters pass through unchanged.
QString GetPYCode(const QString &text);
// The same; our texts are Unicode throughout, so nothing is lost on the way.
QString GetPYCodeAnsi(const QString &text);
// Initials of the first character of text ("行" → "xh"; firstOnly "x"); a character
// outside the table is returned as the text itself.
QString GetCharPY(const QString &text, bool firstOnly);
// Letters of the cell that starts at offset.
QString ReadPYCell(int offset, bool firstOnly);

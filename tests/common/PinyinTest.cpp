// Pinyin search keys and the reading table behind them.
#include "common/Pinyin.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

// Text and the key it must give, held as null-terminated UTF-16 literals: QString::fromUtf16
// called without a length reads up to the terminating zero.
struct KeyCase {
    const char16_t *text;
    const char16_t *key;
};
class PinyinKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PinyinKeyTest, KeyOfText)
{
    // Both functions are held to the same key, so a change to one that the other does not follow
    // fails here.
    EXPECT_EQ(GetPYCode(QString::fromUtf16(GetParam().text)), QString::fromUtf16(GetParam().key));
    EXPECT_EQ(GetPYCodeAnsi(QString::fromUtf16(GetParam().text)), QString::fromUtf16(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(Names, PinyinKeyTest,
                         ::testing::Values(KeyCase{u"中国人民", u"ZGRM"}, KeyCase{u"银行", u"YX"}, // first reading only
                                           KeyCase{u"ABC123", u"ABC123"}, KeyCase{u"abc", u"ABC"},
                                           KeyCase{u"A4纸", u"A4Z"}, KeyCase{u"", u""},
                                           KeyCase{u"\uFF21", u"\uFF21"},   // full-width A passes through
                                           KeyCase{u"\u9FA6x", u"\u9FA6X"}, // past the table: unchanged
                                           KeyCase{u"长城宽带", u"CCKD"}, KeyCase{u"重庆", u"ZQ"},
                                           KeyCase{u"快乐", u"KL"}, KeyCase{u"（小）", u"（X）"}),
                         [](const auto &info) { return caseName({QString::fromUtf16(info.param.key)}); });

// letters holds the first letters of the readings in table order. The first of them is the one a
// key uses: 行 has "xh", and 银行 gives YX.
struct CellCase {
    char16_t ch;
    const char *letters;
};
class PinyinCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(PinyinCellTest, LettersOfIdeograph)
{
    EXPECT_EQ(GetCharPY(QString(QChar(GetParam().ch)), false), QString::fromLatin1(GetParam().letters));
    // With true the result is cut to the first letter, so "zc" for 重 becomes "z".
    EXPECT_EQ(GetCharPY(QString(QChar(GetParam().ch)), true), QString::fromLatin1(GetParam().letters).left(1));
}

INSTANTIATE_TEST_SUITE_P(Examples, PinyinCellTest,
                         ::testing::Values(CellCase{u'一', "y"}, CellCase{u'行', "xh"}, CellCase{u'长', "cz"},
                                           CellCase{u'重', "zc"}, CellCase{u'乐', "ly"},
                                           // no reading in Unihan: from our own short list
                                           CellCase{0x5159, "s"}, CellCase{0x74F1, "h"}, CellCase{0x7505, "l"}),
                         [](const auto &info) {
                             return caseName({QString(QChar(info.param.ch)), info.param.letters});
                         });

TEST(PinyinTable, EveryCellHasALowerCaseLetterThenBlanksPadding)
{
    for (int c = 0x4E00; c <= 0x9FA5; ++c) {
        // A cell is three characters wide, so 行 (0x884C) starts at 3 * 14924 = 44772.
        const int at = 3 * (c - 0x4E00);
        ASSERT_TRUE(PinyinTable[at] >= 'a' && PinyinTable[at] <= 'z') << std::hex << c;
        bool blank = false;
        for (int i = 1; i < 3; ++i) {
            const char x = PinyinTable[at + i];
            // After the first blank nothing but blanks may follow: "xh " passes, "x h" fails.
            ASSERT_TRUE(x == ' ' || (!blank && x >= 'a' && x <= 'z')) << std::hex << c;
            blank = blank || x == ' ';
        }
    }
    EXPECT_EQ(PinyinTable[3 * (0x9FA5 - 0x4E00) + 3], '\0'); // exactly 62,706 characters
}

TEST(PinyinTable, CharPyOfOtherTextIsTheTextItself)
{
    EXPECT_EQ(GetCharPY(QString(), false), QString());
    // The lookup is for a single ideograph; this two-character text comes back whole although 行
    // has a cell.
    EXPECT_EQ(GetCharPY(QStringLiteral("a行"), false), QStringLiteral("a行"));
    // ReadPYCell takes an offset into the table, not a character, hence the factor 3.
    EXPECT_EQ(ReadPYCell(3 * (0x884C - 0x4E00), true), QStringLiteral("x"));
}

/*
 * Checks text conversion between a single-byte code page, UTF-8 and UTF-16, then the character
 * classes, comparisons, number parsing and string class built around the same texts. Most tests
 * run a table of inputs through free functions and compare exact bytes or units, so an expected
 * value doubles as the definition of the behaviour. Conversions are tried in both directions,
 * since text must survive the way there and back. Bytes above 0x7F get particular attention,
 * because a plain char may be signed and they are where the encodings differ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/gsroot/GSCharCode.hpp"
#include "platform/gsroot/UniString.hpp"

namespace {

// Makes a char comparable with byte values: where char is signed, 0xE9 would otherwise compare as
// -23 instead of 233.
unsigned char U8(char c) { return static_cast<unsigned char>(c); }

TEST(CodePage, EveryByteRoundTrips) {
    std::string all;
    // Byte 0 is left out of the text and checked only in the byte-by-byte loop below. Equal sizes
    // show that each byte became exactly one unit.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    std::u16string wide = CHANSI2Unicode(all);
    ASSERT_EQ(wide.size(), all.size());
    EXPECT_EQ(CHUnicode2ANSI(wide), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(CHUnicodeToByte(CHByteToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(CodePage, KnownMappings) {
    // Bytes from 0xA0 up keep their value as a unit, while those from 0x80 to 0x9F mostly map
    // elsewhere. The five without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the unit of
    // the same value, which is what lets every byte round-trip.
    struct Case {
        unsigned char byte;
        char16_t unit;
    } cases[] = {
        {0x41, u'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090},  {0x92, 0x2019}, {0x96, 0x2013}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xE9, 0x00E9},  {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHByteToUnicode(c.byte), c.unit) << int(c.byte);
        EXPECT_EQ(CHUnicodeToByte(c.unit), c.byte) << int(c.byte);
    }
}

TEST(CodePage, UnmappableUnitsBecomeQuestionMarks) {
    // -1 lies outside 0 to 255 and so cannot be mistaken for a byte; merely dropping the high half
    // of 0x0100 would give 0. The text conversion turns this result into '?'.
    EXPECT_EQ(CHUnicodeToByte(0x0100), -1);
    EXPECT_EQ(CHUnicodeToByte(0x2015), -1);
    EXPECT_EQ(CHUnicode2ANSI(u"a\u0416b\u20AC"), "a?b\x80");
}

TEST(CodePage, Utf8CodeSelectsUtf8) {
    EXPECT_EQ(CHANSI2Unicode("\xC3\xA9", GS::CharCode::UTF8), u"\u00E9");
    EXPECT_EQ(CHUnicode2ANSI(u"\u00E9", GS::CharCode::UTF8), "\xC3\xA9");
    // The same two bytes read through the code page are two characters, so the code passed decides
    // the length as well as the content.
    EXPECT_EQ(CHANSI2Unicode("\xC3\xA9", GS::CharCode::WindowsLatin1), u"\u00C3\u00A9");
}

TEST(Utf8, RoundTripIncludingSurrogatePairs) {
    // U+1F600 takes two UTF-16 units but must become one four-byte sequence, not two sequences of
    // three bytes.
    std::u16string text = u"Fr\u00E4me \u20AC \U0001F600 \u4E2D";
    std::string utf8 = GS::UTF16ToUTF8(text);
    EXPECT_EQ(utf8, "Fr\xC3\xA4me \xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD");
    EXPECT_EQ(GS::UTF8ToUTF16(utf8), text);
}

TEST(Utf8, MalformedInputGivesReplacementCharacters) {
    // The number of replacements matters: 0xC0 and 0xAF are each invalid alone and give two, while
    // an encoded surrogate or a cut sequence gives one. The byte that cuts a sequence short is
    // kept. The literals are split because a hex escape would swallow a following 'b'.
    struct Case {
        const char* in;
        std::u16string out;
    } cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},           // invalid lead byte
        {"a\xC3", u"a\uFFFD"},                 // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong '/'
        {"\xED\xA0\x80x", u"\uFFFDx"},         // encoded surrogate
        {"\xE2\x82" "x", u"\uFFFDx"},          // cut short by an ASCII byte
    };
    for (const Case& c : cases) EXPECT_EQ(GS::UTF8ToUTF16(c.in), c.out) << c.in;
    // Built from a number because a literal cannot name a lone surrogate.
    EXPECT_EQ(GS::UTF16ToUTF8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(CharClasses, CaseOfAccentedLetters) {
    // No single offset fits: 0xC0 and 0xE0 lie 0x20 apart, 0x8A and 0x9A 0x10, and 0x9F pairs with
    // 0xFF. Adding 0x20 throughout would also turn the sign 0xD7 into 0xF7.
    struct Pair {
        unsigned char upper, lower;
    } pairs[] = {{'A', 'a'}, {'Z', 'z'}, {0xC0, 0xE0}, {0xC9, 0xE9}, {0xD6, 0xF6}, {0xD8, 0xF8},
                 {0xDE, 0xFE}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(U8(CHtoLower(char(p.upper))), p.lower) << int(p.upper);
        EXPECT_EQ(U8(CHtoUpper(char(p.lower))), p.upper) << int(p.lower);
        EXPECT_TRUE(CHIsAlpha(char(p.upper)) && CHIsAlpha(char(p.lower)));
    }
    // Signs between the accented letters and letters without a partner keep their byte.
    for (int c : {0xD7, 0xF7, 0xDF, 0xB5, 0x83, int('1'), int('@')}) {
        EXPECT_EQ(U8(CHtoLower(char(c))), c) << int(c);
        EXPECT_EQ(U8(CHtoUpper(char(c))), c) << int(c);
    }
    EXPECT_FALSE(CHIsAlpha(char(0xD7)));
    EXPECT_FALSE(CHIsAlpha('5'));
    EXPECT_TRUE(CHIsDigit('0') && CHIsDigit('9'));
    EXPECT_FALSE(CHIsDigit(char(0xB2)));  // superscript two is no digit
    EXPECT_TRUE(CHIsSpace(' ') && CHIsSpace('\t') && CHIsSpace('\r'));
    EXPECT_FALSE(CHIsSpace('x'));

    // An array, not a pointer to a literal, because the text is changed in place.
    char text[] = "Fen\xEAtre \xC9T\xC9";
    CHtoUpperText(text);
    EXPECT_STREQ(text, "FEN\xCATRE \xC9T\xC9");
    CHtoLowerText(text);
    EXPECT_STREQ(text, "fen\xEAtre \xE9t\xE9");
}

TEST(Compare, AsciiAndTexts) {
    struct Case {
        const char* a;
        const char* b;
        bool caseSensitive;
        int asciiSign, textSign;
    } cases[] = {
        {"abc", "abc", true, 0, 0},
        {"abc", "ABC", false, 0, 0},
        {"abc", "ABC", true, 1, 1},
        {"ab", "abc", false, -1, -1},
        {"F1", "F10", false, -1, -1},
        {"\xE9t\xE9", "\xC9T\xC9", false, 1, 0},  // only texts fold accented letters
        {"a\xE9", "a\x7F", true, 1, 1},            // bytes compare unsigned
        {"", "", false, 0, 0},
    };
    // Only the sign of a comparison is promised, not its size.
    auto sign = [](Int32 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(CHCompareASCII(c.a, c.b, c.caseSensitive)), c.asciiSign) << c.a << " / " << c.b;
        // Swapping the arguments must reverse the sign, or sorting by this comparison would be
        // inconsistent.
        EXPECT_EQ(sign(CHCompareASCII(c.b, c.a, c.caseSensitive)), -c.asciiSign) << c.b << " / " << c.a;
        EXPECT_EQ(sign(CHCompareTexts(c.a, c.b, c.caseSensitive)), c.textSign) << c.a << " / " << c.b;
    }
    // A null text compares equal to an empty one.
    EXPECT_EQ(CHCompareASCII(nullptr, "", true), 0);
}

TEST(Unicode, CaseMapping) {
    struct Pair {
        char16_t upper, lower;
    } pairs[] = {{u'A', u'a'}, {0x00C9, 0x00E9}, {0x0178, 0x00FF}, {0x0100, 0x0101}, {0x0141, 0x0142},
                 {0x017D, 0x017E}, {0x0391, 0x03B1}, {0x0410, 0x0430}, {0x0401, 0x0451}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(GS::toulower(p.upper), p.lower) << int(p.upper);
        EXPECT_EQ(GS::touupper(p.lower), p.upper) << int(p.lower);
    }
    // Units without a single-unit partner come back unchanged, half of a surrogate pair included.
    for (char16_t c : {u'1', char16_t(0x00D7), char16_t(0x00DF), char16_t(0x4E2D), char16_t(0xD800)}) {
        EXPECT_EQ(GS::toulower(c), c);
        EXPECT_EQ(GS::touupper(c), c);
    }
}

TEST(Unicode, Numbers) {
    struct DoubleCase {
        const char16_t* text;
        double value;
        // Units consumed, leading spaces included: "  -2.25e2x" uses 9 and stops at x. An exponent
        // without digits is not consumed, and 0 used tells "no number" from a real zero.
        std::size_t used;
    } doubles[] = {
        {u"3.5", 3.5, 3},      {u"  -2.25e2x", -225.0, 9}, {u"+.5", 0.5, 3}, {u"abc", 0.0, 0},
        {u"1e", 1.0, 1},       {u"", 0.0, 0},              {u"--1", 0.0, 0}, {u"7,5", 7.0, 1},
    };
    for (const DoubleCase& c : doubles) {
        const char16_t* end = nullptr;
        EXPECT_DOUBLE_EQ(GS::ucstod(c.text, &end), c.value) << GS::UTF16ToUTF8(c.text);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << GS::UTF16ToUTF8(c.text);
    }
    // The end pointer may be null, and overflow gives infinity.
    EXPECT_TRUE(std::isinf(GS::ucstod(u"1e999", nullptr)));

    struct LongCase {
        const char16_t* text;
        int base;
        long value;
        // Base 0 reads the prefix: "0x1A" is hexadecimal 26 and "017" octal 8 + 7 = 15. An
        // overflowing number is clamped to the limit, yet all its digits are consumed.
        std::size_t used;
    } longs[] = {
        {u"42", 10, 42, 2},   {u" -17z", 10, -17, 4}, {u"ff", 16, 255, 2},     {u"0x1A", 0, 26, 4},
        {u"017", 0, 15, 3},   {u"x", 10, 0, 0},       {u"99999999999999999999", 10, LONG_MAX, 20},
        {u"-99999999999999999999", 10, LONG_MIN, 21},
    };
    for (const LongCase& c : longs) {
        const char16_t* end = nullptr;
        EXPECT_EQ(GS::ucstol(c.text, &end, c.base), c.value) << GS::UTF16ToUTF8(c.text);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.used) << GS::UTF16ToUTF8(c.text);
    }
    EXPECT_EQ(GS::ucslen(u"abc"), 3u);
    EXPECT_EQ(GS::ucslen(nullptr), 0u);
}

TEST(UniStringTest, NarrowFormsAndMembers) {
    GS::UniString s("Caf\xE9 \x80");
    EXPECT_EQ(s.str(), u"Caf\u00E9 \u20AC");
    EXPECT_EQ(s.ToCStr(), "Caf\xE9 \x80");
    EXPECT_EQ(s.ToCStr(GS::CharCode::UTF8), "Caf\xC3\xA9 \xE2\x82\xAC");
    // The cast picks the narrow constructor, as wide texts are accepted too; null gives an empty
    // string.
    EXPECT_EQ(GS::UniString(static_cast<const char*>(nullptr)).GetLength(), 0u);

    EXPECT_EQ(s.GetSubstring(0, 3), GS::UniString(u"Caf"));
    EXPECT_EQ(s.GetSubstring(4, 100), GS::UniString(u" \u20AC"));  // count past the end: the rest
    // Starting at or past the end gives an empty string, not an error.
    EXPECT_TRUE(s.GetSubstring(s.GetLength(), 1).IsEmpty());
    EXPECT_TRUE(s.GetSubstring(99, 1).IsEmpty());
    EXPECT_EQ(s.FindFirst(u'f'), 2u);
    EXPECT_EQ(s.FindFirst(u'z'), GS::UniString::MaxUSize);
    EXPECT_EQ(s.ToUpperCase(), GS::UniString(u"CAF\u00C9 \u20AC"));
    EXPECT_EQ(s.ToLowerCase(), GS::UniString(u"caf\u00E9 \u20AC"));
}

}  // namespace

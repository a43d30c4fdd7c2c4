// String utilities: case, numbers as text, code pages, XML escaping and encoding, trims,
// path components and buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/string_utils.h"

using namespace Archi_frame;
using namespace std::string_literals;

// The narrow functions work on Windows-1252 bytes, where E9 and C9 are the small and capital e
// acute. A conversion limited to ASCII would leave them alone. Digits and blanks pass through.
TEST(StringCase, NarrowAndWideCaseCoverAccentedLetters) {
    EXPECT_EQ(to_upper("frame \xE9t\xE9 42"), "FRAME \xC9T\xC9 42");
    EXPECT_EQ(to_lower("FRAME \xC9T\xC9"), "frame \xE9t\xE9");
    EXPECT_EQ(wide_to_upper(u"caf\u00e9"), u"CAF\u00c9");
    EXPECT_EQ(wide_to_lower(u"CAF\u00c9"), u"caf\u00e9");
}

TEST(StringCase, CapitaliseTouchesOnlyTheFirstCharacter) {
    EXPECT_EQ(capitalise("stud wall"), "Stud wall");
    // The remaining letters keep their case; they are not lowered to "Stud".
    EXPECT_EQ(capitalise("sTUD"), "STUD");
    EXPECT_EQ(capitalise(""), "");
    EXPECT_EQ(wide_capitalise(u"nog"), u"Nog");
    EXPECT_EQ(wide_capitalise(u""), u"");
}

TEST(NumberText, FormatsOfEachWidth) {
    // Fewer digits are written than a double can hold. With all 17 significant digits, 0.1 would
    // show its binary rounding as 0.10000000000000001. Floats get six digits, and trailing zeros
    // are left out.
    EXPECT_EQ(real_to_string(1.0 / 3.0), "0.33333333333333");
    EXPECT_EQ(real_to_string(0.1), "0.1");
    EXPECT_EQ(real_to_string(-2.5e300), "-2.5e+300");
    EXPECT_EQ(float_to_string(2.5f), "2.5");
    EXPECT_EQ(float_to_string(1.0f / 3.0f), "0.333333");
    // The largest unsigned value would come out as -1 if it passed through a signed 32-bit type.
    EXPECT_EQ(uint32_to_string(4294967295u), "4294967295");
    EXPECT_EQ(int64_to_string(-1), "-1");
    // The smallest signed value has no positive counterpart in its own type, so a conversion that
    // negates first would overflow.
    EXPECT_EQ(int64_to_string(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(int_to_string(INT32_MIN), "-2147483648");
    EXPECT_EQ(uint32_to_unicode(4294967295u), u"4294967295");
    EXPECT_EQ(real_to_unicode(1.0 / 3.0), u"0.33333333333333");
    EXPECT_EQ(int_to_unicode(-7), u"-7");
    EXPECT_EQ(int64_to_unicode(12345678901234), u"12345678901234");
    EXPECT_EQ(float_to_unicode(0.25f), u"0.25");
}

// The number at the start is read and the rest ignored; a text that starts with no number gives 0.
// No error is reported, so "x" cannot be told from "0".
TEST(NumberText, TextToNumbersIsLenient) {
    EXPECT_DOUBLE_EQ(string_to_real("2.75mm"), 2.75);
    EXPECT_DOUBLE_EQ(string_to_real("stud"), 0.0);
    EXPECT_EQ(string_to_long("-42 studs"), -42);
    EXPECT_EQ(string_to_long("x"), 0);
    // Past the 32-bit range the value saturates, as the 32-bit C library does.
    EXPECT_EQ(string_to_long("3000000000"), INT32_MAX);
    EXPECT_EQ(string_to_long("-3000000000"), INT32_MIN);
    EXPECT_DOUBLE_EQ(unicode_to_real(u"0.5"), 0.5);
    EXPECT_EQ(unicode_to_long(u"  17"), 17);
    EXPECT_EQ(unicode_to_long(u"99999999999"), INT32_MAX);

    // The end pointer receives the first character not read, which lets a caller go on parsing
    // from there.
    const char* text = "12.5 rest";
    char* end = nullptr;
    EXPECT_DOUBLE_EQ(c_string_to_real(text, &end), 12.5);
    EXPECT_EQ(std::string(end), " rest");
    const char16_t* wide = u"-3.25x";
    const char16_t* wend = nullptr;
    EXPECT_DOUBLE_EQ(unicode_c_string_to_real(wide, &wend), -3.25);
    // "-3.25" is five characters. The end must point into the caller's own text, not into a
    // converted copy of it.
    EXPECT_EQ(wend, wide + 5);
}

TEST(CodePage, Windows1252BytesMapToTheirUnicodeCharacters) {
    EXPECT_EQ(ansi_to_unicode("\xE9"), u"\u00e9");
    // These two bytes show that a table is needed: 80 becomes U+20AC and 9F becomes U+0178, not
    // the characters of the same value.
    EXPECT_EQ(ansi_to_unicode("\x80 \x9F"), u"\u20ac \u0178");
    EXPECT_EQ(unicode_to_ansi(u"\u00e9\u20ac"), "\xE9\x80");
    // Every byte but NUL survives the round trip.
    std::string all;
    // NUL is left out because the conversions stop there. The counter is an int since an 8-bit one
    // could never reach 256.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(to_ansi(to_unicode(all)), all);
    EXPECT_EQ(to_ansi(to_unicode_string(all)), all);
}

TEST(CodePage, ConversionsStopAtTheFirstNul) {
    // The s suffix keeps the NUL and what follows it in the string. A plain literal would already
    // be cut at the NUL when the string is built, and the test would show nothing.
    EXPECT_EQ(ansi_to_unicode("ab\0cd"s), u"ab");
    EXPECT_EQ(unicode_to_ansi(u"ab\0cd"s), "ab");
    // The cast picks the overload for C strings; a null pointer there gives an empty text.
    EXPECT_EQ(to_unicode(static_cast<const char*>(nullptr)), u"");
    std::u16string target = u"old";
    // The old content is replaced, not added to.
    assign_unicode(target, "new");
    EXPECT_EQ(target, u"new");
    std::string narrow;
    assign_ansi_string(narrow, GS::UniString(u"caf\u00e9"));
    EXPECT_EQ(narrow, "caf\xE9");
}

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(unicode_to_ansi(u"a\u4e2db"), "a?b");
}

TEST(CompareTexts, SignOrdersTheTexts) {
    EXPECT_LT(compare_texts("Apple", "Banana"), 0);
    EXPECT_GT(compare_texts("b", "a"), 0);
    EXPECT_EQ(compare_texts("Same", "Same"), 0);
    // By default case counts, but only the difference is checked here, not which text comes first.
    // A third argument of 0 makes the comparison ignore case.
    EXPECT_NE(compare_texts("same", "SAME"), 0);
    EXPECT_EQ(compare_texts("same", "SAME", 0), 0);
}

TEST(GuidText, RoundTripsThroughTheHostForm) {
    GS::Guid g;
    // The input has "4de8" in small letters, while the texts below expect capitals: the output is
    // written from the value and does not repeat the input.
    ASSERT_TRUE(g.ConvertFromString("702A8569-EA8F-4de8-900C-696980FB13D6"));
    EXPECT_EQ(guid_to_string(g), "702A8569-EA8F-4DE8-900C-696980FB13D6");
    EXPECT_EQ(guid_to_unicode(g), u"702A8569-EA8F-4DE8-900C-696980FB13D6");
    EXPECT_EQ(guid_to_unicode_string(g).str(), u"702A8569-EA8F-4DE8-900C-696980FB13D6");
}

TEST(TimeText, DateAndClockOfAHostTime) {
    // That is 19675 whole days and 80000 seconds; 80000 seconds are 22 hours, 13 minutes and 20
    // seconds.
    const std::uint32_t t = 1700000000u;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(time_to_string(t), "2023-11-14 22:13:20");
    EXPECT_EQ(time_to_string(t, time_date), "2023-11-14");
    EXPECT_EQ(time_to_string(t, time_clock), "22:13:20");
    // Zero is an ordinary time, the start of the count, and is not treated as missing.
    EXPECT_EQ(time_to_unicode(0), u"1970-01-01 00:00:00");
}

// An entity just written must not be escaped again. Replacing "<" first and "&" afterwards would
// turn "<" into "&amp;lt;".
TEST(XmlEscape, ReplacesTheFiveReservedCharactersOnce) {
    EXPECT_EQ(xml_escape("a&b'c<d"), "a&amp;b&apos;c&lt;d");
    EXPECT_EQ(xml_escape("x>\"y"), "x&gt;&quot;y");
    // An entity in the input is escaped again: its ampersand only.
    EXPECT_EQ(xml_escape("&amp;"), "&amp;amp;");
    EXPECT_EQ(wide_xml_escape(u"<&>"), u"&lt;&amp;&gt;");
    // Unlike xml_encode, escaping leaves bytes outside ASCII as they are.
    EXPECT_EQ(xml_escape("plain \xE9"), "plain \xE9");
}

// The ampersand is replaced whatever the flag says, and characters outside ASCII always become
// numeric references. The flag covers the two quotes and the two angle brackets.
TEST(XmlEncode, FlagDecidesTheFourOptionalEntities) {
    EXPECT_EQ(xml_encode("a&b\"c'd<e>f", false), "a&amp;b\"c'd<e>f");
    EXPECT_EQ(xml_encode("a&b\"c'd<e>f", true), "a&amp;b&quot;c&apos;d&lt;e&gt;f");
    EXPECT_EQ(xml_encode("caf\xE9", false), "caf&#233;");
    EXPECT_EQ(xml_encode("\xA0\xFF", true), "&#160;&#255;");
    EXPECT_EQ(wide_xml_encode(u"caf\u00e9 \u20ac", false), u"caf&#233; &#8364;");
    // This one takes no flag and replaces the angle brackets as well.
    EXPECT_EQ(xml_encode_text(u"<Fran\u00e7ais>"), u"&lt;Fran&#231;ais&gt;");
}

TEST(XmlEncode, CharactersBeyondTheBmpGiveOneWellFormedReference) {
    // U+1F600 is the surrogate pair D83D DE00: one reference to the code point, never
    // references to the halves, which an XML reader refuses.
    EXPECT_EQ(xml_encode_text(u"a\U0001F600b"), u"a&#128512;b");
    // A lone surrogate cannot be written as XML; it stands as the replacement character.
    const std::u16string lone{u'x', char16_t(0xD83D), u'y'};
    EXPECT_EQ(xml_encode_text(lone), u"x&#65533;y");
    // The second half of a pair on its own is replaced in the same way as the first.
    const std::u16string trailing{char16_t(0xDE00)};
    EXPECT_EQ(xml_encode_text(trailing), u"&#65533;");
}

TEST(XmlEncode, NarrowBytesAreReferencedByTheirCharacter) {
    // 0x80-0x9F of the code page are not the Unicode characters of the same value.
    EXPECT_EQ(xml_encode("5\x80", false), "5&#8364;");
    EXPECT_EQ(xml_encode("\x93quoted\x94 \x85", false), "&#8220;quoted&#8221; &#8230;");
    // The narrow and the wide encoder agree on every byte.
    for (int b = 128; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        // The narrow result is widened for the comparison. The byte is printed on failure, since
        // the loop runs through 128 of them.
        EXPECT_EQ(to_unicode(xml_encode(byte, false)), wide_xml_encode(to_unicode(byte), false)) << b;
    }
}

TEST(WideTrim, LineFeedFlagDecidesWhereTheTrimStops) {
    const std::u16string text = u" \tEnglish\r\n";
    // Without the flag the line feed is not trimmed and ends the trim: coming from the end it is
    // met first, so the carriage return before it stays as well.
    EXPECT_EQ(wide_trim(text, false), u"English\r\n");
    EXPECT_EQ(wide_trim(text, true), u"English");
    EXPECT_EQ(wide_trim_leading(u"\n x", false), u"\n x");
    EXPECT_EQ(wide_trim_leading(u"\n x", true), u"x");
    // The length is given so that the NUL is part of the text; a trailing NUL is trimmed like a
    // blank.
    EXPECT_EQ(wide_trim_trailing(std::u16string(u"x \0", 3), false), u"x");
    EXPECT_EQ(wide_trim(u" \t\r ", false), u"");
    EXPECT_EQ(wide_trim(u"", true), u"");
    EXPECT_EQ(wide_trim_leading(u"", false), u"");
    EXPECT_EQ(wide_trim_trailing(u"", false), u"");
    // Blanks inside the text are kept.
    EXPECT_EQ(wide_trim(u"a b", true), u"a b");
}

TEST(StripPathComponents, Cases) {
    struct Case {
        std::string path;
        std::uint32_t count;
        std::string expected;
    };
    // Each count takes one component off the end and leaves the backslash before it. A closing
    // backslash belongs to its component, so one step turns "C:\a\" into "C:\". Asking for more
    // components than there are gives an empty path, and a count of 0 changes nothing.
    const Case cases[] = {
        {"C:\\a\\b\\c.txt", 1, "C:\\a\\b\\"},
        {"C:\\a\\b\\c.txt", 2, "C:\\a\\"},
        {"C:\\a\\b\\c.txt", 3, "C:\\"},
        {"C:\\a\\b\\c.txt", 4, ""},
        {"C:\\a\\", 1, "C:\\"},
        {"name.txt", 1, ""},
        {"name.txt", 5, ""},
        {"", 1, ""},
        {"\\", 1, ""},
        {"C:\\a", 0, "C:\\a"},
    };
    for (const Case& c : cases) {
        // The function edits its argument, so it works on a copy and the row stays as written for
        // the failure text.
        std::string path = c.path;
        std::string& result = strip_path_components(path, c.count);
        EXPECT_EQ(result, c.expected) << c.path << " count " << c.count;
        // The returned reference is the argument itself, not a new string.
        EXPECT_EQ(&result, &path);
    }
}

TEST(StringFromBuffer, CopiesExactlyTheLengthIncludingNuls) {
    const char bytes[] = {'a', 'b', '\0', 'c', 'd', 'e'};
    // The length alone decides how much is copied. The expected text needs its length as well, or
    // it would end at the NUL.
    EXPECT_EQ(string_from_buffer(bytes, 4), std::string("ab\0c", 4));
    EXPECT_EQ(string_from_buffer(bytes, 0), "");
    // A null buffer gives an empty string even when the length is not zero.
    EXPECT_EQ(string_from_buffer(nullptr, 3), "");
}

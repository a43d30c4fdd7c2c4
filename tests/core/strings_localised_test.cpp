// Localised string loading with checked formats, and the text operations beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/localised_strings.h"
#include "core/resources.h"
#include "platform/gsroot/Resources.hpp"

using namespace Archi_frame;

TEST(CheckedFormat, DirectivesMatchingTheArgumentsAreExpanded) {
    EXPECT_EQ(format_text("Placing Frame %i of %i", 3, 7), "Placing Frame 3 of 7");
    EXPECT_EQ(format_text("%s at line %d\n", "no element found", 12), "no element found at line 12\n");
    EXPECT_EQ(format_text("[%5.2f|%-4d|%05d|%x|%X|%o|%c|%e]", 3.14159, 7, 42, 255, 255, 8, 'Z', 1500.0),
              "[ 3.14|7   |00042|ff|FF|10|Z|1.500000e+03]");
    EXPECT_EQ(format_text("%lu", std::uint32_t(4294967295u)), "4294967295");
    // The same 32 bits read as unsigned: -1 becomes 4294967295.
    EXPECT_EQ(format_text("%u", -1), "4294967295");
    // The length modifier narrows the argument. 65535 as a short is -1, 257 as an unsigned char is
    // 1, and 0x100000005 keeps its low 32 bits, which are 5.
    EXPECT_EQ(format_text("%hd|%hhu|%d", 65535, 257, std::int64_t(0x100000005)), "-1|1|5");
    // The Microsoft spelling %I64d is accepted beside the standard %lld and %zu.
    EXPECT_EQ(format_text("%lld|%I64d|%zu", INT64_MIN, std::int64_t(-2), std::size_t(9)),
              "-9223372036854775808|-2|9");
    EXPECT_EQ(format_text("%Lf|%lf", 0.5, 0.25f), "0.500000|0.250000");
    // A text without arguments is still treated as a format, so the doubled percent sign becomes
    // one.
    EXPECT_EQ(format_text("100%% done"), "100% done");
    EXPECT_EQ(format_text("no directives"), "no directives");
}

TEST(CheckedFormat, StarWidthsAndStdStringsComeFromTheArguments) {
    EXPECT_EQ(format_text("[%*d]", 5, 42), "[   42]");
    // A negative width from the arguments means left alignment in a field of 5; a negative
    // precision, below, counts as not given and falls back to six digits.
    EXPECT_EQ(format_text("[%*d]", -5, 42), "[42   ]");
    EXPECT_EQ(format_text("[%.*f]", 2, 3.14159), "[3.14]");
    EXPECT_EQ(format_text("[%.*f]", -1, 0.5), "[0.500000]");
    const std::string frame = "F12";
    EXPECT_EQ(format_text("Frame %s of %s", frame, std::string("wall")), "Frame F12 of wall");
    // Passing a null pointer for %s to printf is undefined, so it is turned into an empty text.
    EXPECT_EQ(format_text("[%s]", static_cast<const char*>(nullptr)), "[]");
    int x = 0;
    // How a pointer is written depends on the C library, so only a nonempty result is required.
    EXPECT_FALSE(format_text("%p", static_cast<void*>(&x)).empty());
}

TEST(CheckedFormat, MismatchedTextsAreShownUnexpanded) {
    // Each of these would read arguments that were never passed, or write memory ("%n"),
    // if the text reached printf.
    EXPECT_EQ(format_text("Placing Frame %i of %i"), "Placing Frame %i of %i");
    EXPECT_EQ(format_text("%s%s%s%s%n"), "%s%s%s%s%n");
    EXPECT_EQ(format_text("Frame %s", 5), "Frame %s");
    EXPECT_EQ(format_text("Count %d", "five"), "Count %d");
    // Checking covers the whole text before anything is expanded: one missing argument leaves the
    // first directive untouched as well.
    EXPECT_EQ(format_text("%d of %d", 1), "%d of %d");
    // An argument too many counts as a mismatch, just like one too few.
    EXPECT_EQ(format_text("%d", 1, 2), "%d");
    // The number of arguments fits, but %n is refused for what it does.
    EXPECT_EQ(format_text("%d%n", 1, 2), "%d%n");
    // Integers and floating values are not converted into each other to make a directive fit.
    EXPECT_EQ(format_text("%f", 1), "%f");
    EXPECT_EQ(format_text("%d", 1.5), "%d");
    EXPECT_EQ(format_text("%1$d", 1), "%1$d");
    EXPECT_EQ(format_text("%ls", "wide"), "%ls");
    EXPECT_EQ(format_text("%lc", 'c'), "%lc");
    // The star takes an argument of its own, so this needs two; the next case has two, but a
    // floating value cannot serve as the width.
    EXPECT_EQ(format_text("%*d", 42), "%*d");
    EXPECT_EQ(format_text("%*d", 1.0, 42), "%*d");
    // A width or precision this large is refused, which bounds the size of the result.
    EXPECT_EQ(format_text("%99999d", 1), "%99999d");
    EXPECT_EQ(format_text("%.99999f", 1.0), "%.99999f");
    // Even a text that is not expanded has its doubled percent signs reduced to one; only the
    // directives stay as written.
    EXPECT_EQ(format_text("100%% of %q"), "100% of %q");
    EXPECT_EQ(format_text("trailing %"), "trailing %");
    // An untyped pointer is not accepted as text, even when null, unlike the null character
    // pointer that gives an empty string.
    EXPECT_EQ(format_text("%s", static_cast<void*>(nullptr)), "%s");
    EXPECT_EQ(format_text(nullptr), "");
}

TEST(LocalisedLoader, FormatsTheAddonsOwnString) {
    EXPECT_EQ(load_localised_string(32420, 3, 2, 5), "Placing Frame 2 of 5");
    // Integers narrower than int and unsigned ones also fit %i.
    EXPECT_EQ(load_localised_string(32420, 3, std::int16_t(2), std::uint32_t(5)), "Placing Frame 2 of 5");
    // Arguments of the wrong kind leave the directives unexpanded.
    EXPECT_EQ(load_localised_string(32420, 3, "two", "five"), "Placing Frame %i of %i");
    // This loader returns the stored text, so the directives remain for the caller to fill.
    EXPECT_EQ(load_resource_string(32420, 3), "Placing Frame %i of %i");
    EXPECT_EQ(load_resource_string(32000, 1), "Tarnwick Wall Framing");
    EXPECT_EQ(load_fixed_string(18000, 4), "14.0.104.0");
    // The false flag picks the fixed strings and gives the same text as load_fixed_string.
    EXPECT_EQ(load_resource_string(18000, 4, false), "14.0.104.0");
}

TEST(LocalisedLoader, MissingStringsGiveTheFailureText) {
    EXPECT_EQ(load_localised_string(32420, 99), "Failed to load localised string resource (id = 32420, index = 99)");
    EXPECT_EQ(load_localised_string(32420, 99, 1, 2), "Failed to load localised string resource (id = 32420, index = 99)");
    // Ids are reported as signed 16-bit numbers: 40000 - 65536 = -25536, and 65535 becomes -1
    // further down.
    EXPECT_EQ(load_localised_string(40000, -2), "Failed to load localised string resource (id = -25536, index = -2)");
    // Item 3 exists in this list as an ordinary string, so the lookup keeps the two kinds apart.
    EXPECT_EQ(load_fixed_string(32420, 3), "Failed to load fixed string resource (id = 32420, index = 3)");
    EXPECT_EQ(load_resource_string(65535, 1, false), "Failed to load fixed string resource (id = -1, index = 1)");
}

TEST(LocalisedLoader, ReadsTheAddonsModuleAndRestoresTheActiveOne) {
    // The second module has a list with the same id and its own item 3. A loader that searched the
    // active module would return that text, so the test can tell the two apart.
    static const unsigned char grc[] = "STR# 32420\n\"other 1\"\n\"other 2\"\n\"Not the add-on's text\"\n";
    // One byte less than the array, which leaves out the literal's terminator.
    const stavework::EmbeddedFile files[] = {{"strings.grc", grc, sizeof grc - 1}};
    std::string error;
    const GSResModule other = RSRegisterModule("strings-test-other", files, 1, &error);
    ASSERT_NE(other, InvalidResModule) << error;
    const GSResModule before = RSSetActiveModule(other);

    EXPECT_EQ(load_localised_string(32420, 3, 1, 1), "Placing Frame 1 of 1");
    EXPECT_EQ(RSGetActiveModule(), other);
    // The failing path must put the active module back as well, so it is checked separately.
    EXPECT_EQ(load_localised_string(32420, 99), "Failed to load localised string resource (id = 32420, index = 99)");
    EXPECT_EQ(RSGetActiveModule(), other);

    // Reactivates the earlier module before the test module goes, so the active one is not a
    // module that no longer exists.
    RSSetActiveModule(before);
    RSUnregisterModule(other);
}

TEST(TrimString, BlanksTabsNulsAndReturnsGoLineFeedsOnlyWithTheFlag) {
    EXPECT_EQ(trim_string(" \t\r \r"), "");
    // The explicit length of 5 is needed because the text begins with a zero byte, at which a
    // plain literal would end.
    EXPECT_EQ(trim_string(std::string("\0 x \0", 5)), "x");
    EXPECT_EQ(trim_string("\nStud\n"), "\nStud\n");
    EXPECT_EQ(trim_string("\nStud\n", true), "Stud");
    // Only the ends are trimmed; the line feed between the letters stays.
    EXPECT_EQ(trim_string(" a\nb ", true), "a\nb");
    EXPECT_EQ(trim_string(""), "");
}

TEST(NarrowWide, ConversionsThroughTheCodePage) {
    // One byte per character, as in Windows code page 1252: 0xE9 for the accented letter and 0x80
    // for the euro sign.
    EXPECT_EQ(narrow_string(std::u16string(u"caf\u00e9")), "caf\xE9");
    // The literal is in two pieces because a hex escape takes in all the hex digits that follow,
    // so the 5 would become part of it.
    EXPECT_EQ(narrow_string(GS::UniString(u"\u20ac5")), "\x80" "5");
    EXPECT_EQ(narrow_from_utf16(u"Nog"), "Nog");
    EXPECT_EQ(narrow_from_utf16(nullptr), "");
    std::string target = "old";
    assign_narrow(target, std::u16string(u"new \u00e9"));
    EXPECT_EQ(target, "new \xE9");
    EXPECT_EQ(wide_string("\xE9t\xE9"), u"\u00e9t\u00e9");
    EXPECT_EQ(wide_string(static_cast<const char*>(nullptr)), u"");
    // The accented capital changes too, so case mapping goes beyond ASCII and depends on the code
    // page.
    EXPECT_EQ(make_lower("STUD \xC9"), "stud \xE9");
    EXPECT_EQ(make_upper("nog"), "NOG");
    // The smallest value has no positive counterpart in 32 bits, so text made by negating it first
    // would overflow.
    EXPECT_EQ(integer_text(INT32_MIN), "-2147483648");
    EXPECT_EQ(integer_text(0), "0");
}

TEST(WideText, SubstringAndContains) {
    EXPECT_EQ(wide_substring(u"Frame", 5, 2), u"");
    // A start beyond the end gives an empty text, and a count that is too large is cut to the end.
    EXPECT_EQ(wide_substring(u"Frame", 9), u"");
    EXPECT_EQ(wide_substring(u"Frame", 1, 3), u"ram");
    EXPECT_EQ(wide_substring(u"Frame", 3, 100), u"me");
    EXPECT_TRUE(wide_contains(u"ABC", u"", false));
    EXPECT_TRUE(wide_contains(u"", u"", true));
    EXPECT_TRUE(wide_contains(u"ABC", u"b", true));
    EXPECT_FALSE(wide_contains(u"ABC", u"b", false));
    EXPECT_FALSE(wide_contains(u"AB", u"ABC", true));
    // Ignoring case covers accented letters, not just ASCII.
    EXPECT_TRUE(wide_contains(u"CAF\u00c9 NOIR", u"caf\u00e9", true));
}

TEST(PanelIdSequence, NumbersGrowByOne) {
    panel_id_sequence p("P");
    // Tells the number the next call will use and does not advance it, so it is 1 before the first
    // id and 4 after the third.
    EXPECT_EQ(p.number(), 1);
    EXPECT_EQ(p.next(), "P1");
    EXPECT_EQ(p.next(), "P2");
    EXPECT_EQ(p.next(), "P3");
    EXPECT_EQ(p.number(), 4);
    panel_id_sequence q("W-", -1);
    // Prefix and number are joined without a separator, so the hyphen of the prefix meets the
    // minus sign of -1.
    EXPECT_EQ(q.next(), "W--1");
    EXPECT_EQ(q.next(), "W-0");
    panel_id_sequence top("X", INT32_MAX);
    EXPECT_EQ(top.next(), "X2147483647");
    // After the largest number has been handed out, the counter wraps to the smallest instead of
    // stopping.
    EXPECT_EQ(top.number(), INT32_MIN);
}

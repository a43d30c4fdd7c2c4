// Natural order of element names and the small text tests beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/name_order.h"

using namespace Archi_frame;

namespace {
// The smallest type that offers a name() method. The comparison is handed such elements, and
// pointers to them, as well as plain strings.
struct Named {
    std::string n;
    std::string name() const { return n; }
};

// The list comes in by value, so it can be sorted in place and returned without touching the
// caller's. std::sort needs a strict weak ordering; the triple loop further down checks that
// compare_names_natural gives one.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compare_names_natural(a, b); });
    return names;
}
}  // namespace

TEST(NaturalOrder, NumbersAtTheEndCountAsNumbers) {
    EXPECT_EQ(sorted({"F2", "F10", "F1"}), (std::vector<std::string>{"F1", "F2", "F10"}));
    // The text part is compared first: A comes before B although 10 is greater than 2.
    EXPECT_EQ(sorted({"B2", "A10"}), (std::vector<std::string>{"A10", "B2"}));
    EXPECT_EQ(sorted({"10", "9"}), (std::vector<std::string>{"9", "10"}));
    // The number part may hold a decimal point, so the values compared are 1, 1.5 and 2.
    EXPECT_EQ(sorted({"F2", "F1.5", "F1"}), (std::vector<std::string>{"F1", "F1.5", "F2"}));
    // The minus goes with the number. F-2 therefore counts as -2 and comes before 1.
    EXPECT_EQ(sorted({"F1", "F-2"}), (std::vector<std::string>{"F-2", "F1"}));
}

TEST(NaturalOrder, EqualNamesSortNeitherWay) {
    // A less-than comparison says "equal" by answering false both ways round. Both number parts
    // have the value 2, so the leading zero must not tip the order.
    EXPECT_FALSE(compare_names_natural("F02", "F2"));
    EXPECT_FALSE(compare_names_natural("F2", "F02"));
    // Words after the first blank take no part.
    EXPECT_FALSE(compare_names_natural("F12 north", "F12 south"));
    EXPECT_FALSE(compare_names_natural("F12 south", "F12 north"));
    // 3 against 12 settles it; were the words compared, zzz would put F3 last.
    EXPECT_TRUE(compare_names_natural("F3 zzz", "F12 aaa"));
}

TEST(NaturalOrder, OnlyATrailingNumberIsANumber) {
    // W2A has no number part: the whole name is text, compared byte by byte.
    EXPECT_EQ(split_name_number("W2A").text, "W2A");
    EXPECT_EQ(split_name_number("W2A").number, "");
    EXPECT_EQ(split_name_number("F-2").text, "F");
    EXPECT_EQ(split_name_number("F-2").number, "-2");
    EXPECT_EQ(split_name_number("A-B1").text, "A-B");
    // One minus at most joins the number, even when two stand before the digits.
    EXPECT_EQ(split_name_number("x--1").number, "-1");
    // The part that counts ends at the first blank, so digits after it are no number part.
    EXPECT_EQ(split_name_number("Frame 10").number, "");
    EXPECT_TRUE(compare_names_natural("W10A", "W2A"));  // text order: '1' < '2'
}

TEST(NaturalOrder, WorksOnElementsAndPointersToThem) {
    std::vector<Named> frames{{"F10"}, {"F9"}, {"E1"}};
    std::sort(frames.begin(), frames.end(), [](const Named& a, const Named& b) { return compare_names_natural(a, b); });
    EXPECT_EQ(frames[0].n, "E1");
    EXPECT_EQ(frames[2].n, "F10");
    const Named a{"P2"}, b{"P11"};
    EXPECT_TRUE(compare_names_natural(&a, &b));
    EXPECT_FALSE(compare_names_natural(&b, &a));
}

// Tries all 17 x 17 x 17 triples for the rules std::sort relies on: no name is before itself, no
// two names are each before the other, and "before" carries over from a to c through b. The list
// mixes equal values (F1, F01, F1.0) with bare signs and an empty name.
TEST(NaturalOrder, IsAStrictWeakOrderingOverMixedNames) {
    const std::vector<std::string> names{"F1", "F01", "F1.0", "F10", "F2", "", "-", ".", "A", "a", "F", "F-1",
                                         "10", "9", "W2A", "1.2.3", "F1 x"};
    for (const auto& a : names) {
        EXPECT_FALSE(compare_names_natural(a, a)) << a;
        for (const auto& b : names) {
            if (compare_names_natural(a, b)) {
                EXPECT_FALSE(compare_names_natural(b, a)) << a << " " << b;
            }
            for (const auto& c : names) {
                if (compare_names_natural(a, b) && compare_names_natural(b, c)) {
                    EXPECT_TRUE(compare_names_natural(a, c)) << a << " " << b << " " << c;
                }
            }
        }
    }
}

TEST(StringIsNumber, Cases) {
    struct Case {
        const char* text;
        bool integer_only;
        bool expected;
    };
    // The rows describe a test of characters rather than a parse: digits and points in any number,
    // with one minus allowed in front. That is why "1.2.3", "-" and the empty text pass. With
    // integer_only set, a point fails. A leading blank and the non-ASCII byte B2 fail too.
    const Case cases[] = {
        {"1.2.3", false, true}, {"1.5", true, false}, {"12a", false, false}, {"", true, true},
        {"-", false, true},     {".", false, true},   {".", true, false},    {"-12", true, true},
        {"1-2", false, false},  {"--1", false, false}, {" 1", false, false}, {"\xB2", false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(string_is_number(c.text, c.integer_only), c.expected) << c.text;
}

// The last argument makes the search ignore case, accented Windows-1252 letters included (C9
// matches E9). An empty part is found in every text tried here, the empty one too.
TEST(StringContains, CaseAndEmptyPart) {
    EXPECT_TRUE(string_contains("Timber wall", "WALL", true));
    EXPECT_FALSE(string_contains("Timber wall", "WALL", false));
    EXPECT_TRUE(string_contains("Timber wall", "wall", false));
    EXPECT_TRUE(string_contains("abc", "", false));
    EXPECT_TRUE(string_contains("", "", true));
    EXPECT_FALSE(string_contains("ab", "abc", true));
    EXPECT_TRUE(string_contains("CAF\xC9", "caf\xE9", true));
}

TEST(StringUpTo, BeforeFlagDecidesWhetherTheCharacterStays) {
    EXPECT_EQ(string_up_to("Frame 1", ' ', true), "Frame");
    EXPECT_EQ(string_up_to("Frame 1", ' ', false), "Frame ");
    // Without the character in the text, the whole text comes back.
    EXPECT_EQ(string_up_to("Frame", ':', true), "Frame");
    EXPECT_EQ(string_up_to("", ' ', false), "");
    EXPECT_EQ(string_up_to(":x", ':', true), "");
}

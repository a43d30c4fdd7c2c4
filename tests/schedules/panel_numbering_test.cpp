// Panel identifiers without a host: the split of an identifier at its trailing number,
// the uniqueness suffix, and the seeding and asking of the running numbers under one key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framing/referencing/panel_numbering.h"

namespace panel_numbering_test {
namespace {

using KVRFraming::panel_numbering;

TEST(Uniqueness_suffix, CountsInBase26LeastSignificantLetterFirst) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, ""}, {1, "b"}, {2, "c"}, {25, "z"}, {26, "ab"}, {27, "bb"}, {52, "ac"}, {676, "aab"}, {701, "zab"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(KVRFraming::uniqueness_suffix(n), text) << n;
}

TEST(Split_trailing_number, TakesTheLongestDigitRunAtTheEnd) {
    struct split_case {
        const char* text;
        const char* prefix;
        std::int32_t number;
        bool seeds;
    };
    const std::vector<split_case> cases = {
        {"E12", "E", 12, true},
        {"GE3b", "GE3b", 0, true},   // no digit at the end
        {"42", "", 42, true},        // digits only
        {"E1E007", "E1E", 7, true},  // leading zeros
        {"", "", 0, true},
        {"E999999999", "E", 999'999'999, true},
        // Typed identifiers too long for a running number seed nothing (they would overflow).
        {"E1000000000", "E", 0, false},
        {"E99999999999999999999999", "E", 0, false},
    };
    for (const split_case& c : cases) {
        const KVRFraming::split_identifier got = KVRFraming::split_trailing_number(c.text);
        EXPECT_EQ(got.prefix, c.prefix) << c.text;
        EXPECT_EQ(got.number, c.number) << c.text;
        EXPECT_EQ(got.seeds, c.seeds) << c.text;
    }
}

struct numbering_case {
    const char* what;
    std::vector<std::string> existing;
    std::vector<std::string> keys;      // one per frame numbered, in order
    std::vector<std::string> expected;  // the identifiers they get
};

TEST(Panel_numbering, ContinuesAfterTheExistingNumbersUnderOneKey) {
    const std::vector<numbering_case> cases = {
        {"fresh", {}, {"E", "E", "I"}, {"E1", "E2", "I1"}},
        {"after existing", {"E1", "E2"}, {"E", "E"}, {"E3", "E4"}},
        {"the highest counts", {"E7", "E2"}, {"E"}, {"E8"}},
        // Any detail's identifier counts, a marker or not.
        {"other details", {"E3", "Section A"}, {"E"}, {"E4"}},
        // Exterior and interior frames with one prefix share one running number.
        {"shared prefix", {}, {"E", "E", "E"}, {"E1", "E2", "E3"}},
        // With a story prefix the numbers are seeded and asked under story + frame prefix:
        // a second run on the story goes on after the first.
        {"story prefix", {"GE1", "GE2"}, {"GE", "GE"}, {"GE3", "GE4"}},
        {"story prefix apart", {"GE1", "E5"}, {"GE", "E"}, {"GE2", "E6"}},
        // Seeded past every number a text carries: no new text repeats an existing one.
        {"past taken", {"E5", "E1", "E1b"}, {"E"}, {"E6"}},
        // Prefixes differ by case.
        {"case", {"e4"}, {"E", "e"}, {"E1", "e5"}},
        // A number too long to seed leaves its prefix's sequence alone; the existing texts
        // are still avoided.
        {"overflowing digits", {"E99999999999", "E2"}, {"E"}, {"E3"}},
    };
    for (const numbering_case& c : cases) {
        panel_numbering numbering(c.existing);
        std::vector<std::string> got;
        for (const std::string& key : c.keys) got.push_back(numbering.next_identifier(key));
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(Panel_numbering, ExistingTextsAreMatchedExactly) {
    panel_numbering numbering({"X1", "X2b"});
    EXPECT_TRUE(numbering.identifier_exists("X1"));
    EXPECT_FALSE(numbering.identifier_exists("x1"));
    EXPECT_FALSE(numbering.identifier_exists("X1 "));
    // "X2b" ends in no digit: it seeds the prefix "X2b", not "X".
    EXPECT_EQ(numbering.next_number("X"), 2);
    EXPECT_EQ(numbering.next_number("X2b"), 1);
    EXPECT_EQ(numbering.next_number("Y"), 1);
    EXPECT_EQ(numbering.next_identifier("X"), "X2");
    EXPECT_EQ(numbering.next_number("X"), 3);
}

}  // namespace
}  // namespace panel_numbering_test

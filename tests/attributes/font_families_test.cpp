// Font families: the project's font names grouped into families and their scripts, as
// the font pop-ups list them, and the cache that builds the list from the host's fonts.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "attribute_fixture.h"
#include "attributes/spec_cache.h"

namespace {

using namespace Archi_frame;
using families = std::map<std::string, std::set<std::string>>;

// Groups font names into families with their scripts and checks the split, the order and the cache
// built on top. families_of walks a list from its start: rewind, then next_family until it answers
// false, asking scripts for each family on the way. It gathers the result in a map of sets, so the
// cases that use it compare content and not order; order is checked where next_family gives full
// names. split_script is tried on single names, and Archi_spec_cache on fonts placed in the host's
// model.
families families_of(Archi_font_list& list) {
    families out;
    std::string family;
    list.rewind();
    while (list.next_family(family, false)) {
        const std::vector<std::string> scripts = list.scripts(family);
        out[family] = std::set<std::string>(scripts.begin(), scripts.end());
    }
    return out;
}

struct family_case {
    const char* what;
    std::vector<std::string> fonts;
    families expected;
};
void PrintTo(const family_case& c, std::ostream* out) { *out << c.what; }

class Font_families : public ::testing::TestWithParam<family_case> {};

TEST_P(Font_families, GroupNamesByTheirSharedLeadingWords) {
    Archi_font_list list(GetParam().fonts);
    EXPECT_EQ(families_of(list), GetParam().expected);
}

// A font whose whole name begins another's gets an empty script: "Brenlow Western" beside "Brenlow
// Western Bold" gives "" and "Bold". Sharing counts by whole words, so "Brenlow Heavy" and
// "Brenlow Heavyset" stay two families. A name without a neighbour is split after its first word,
// as in "MS" and "Mincho Japanese" once the '@' font is dropped. "Tessaly" and "TESSALY" match
// when compared, yet both keep their own spelling and so make two keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, Font_families,
    ::testing::Values(
        family_case{"families_of_several_words",
                    {"Quillon Mono Western", "Brenlow Baltic", "Brenlow Heavy Baltic", "Brenlow Cyrillic",
                     "Brenlow Heavy Western", "Brenlow Western", "Quillon Mono Baltic"},
                    {{"Brenlow", {"Baltic", "Cyrillic", "Western"}},
                     {"Brenlow Heavy", {"Baltic", "Western"}},
                     {"Quillon Mono", {"Baltic", "Western"}}}},
        family_case{"a_single_font", {"Brenlow Western"}, {{"Brenlow", {"Western"}}}},
        family_case{"a_name_that_begins_another", {"Brenlow Western", "Brenlow Western Bold"},
                    {{"Brenlow Western", {"", "Bold"}}}},
        family_case{"vertical_fonts_left_out", {"@MS Mincho", "MS Mincho Japanese"}, {{"MS", {"Mincho Japanese"}}}},
        family_case{"a_plain_prefix_of_a_longer_word", {"Brenlow Heavy", "Brenlow Heavyset"},
                    {{"Brenlow Heavy", {""}}, {"Brenlow Heavyset", {""}}}},
        family_case{"case_ignored_when_names_are_compared", {"Tessaly western", "TESSALY Baltic"},
                    {{"TESSALY", {"Baltic"}}, {"Tessaly", {"western"}}}},
        family_case{"no_fonts", {}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Font_list, WithScriptsGivesEveryFamilyAndScriptOnceInOrder) {
    // The names go in unsorted, Western before Baltic, so the sorted result below is the list's
    // own work. A new list can be walked without rewind().
    Archi_font_list list({"Brenlow Western", "Brenlow Baltic", "Quillon Mono Western"});
    std::vector<std::string> names;
    std::string name;
    while (list.next_family(name, true)) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Brenlow Baltic", "Brenlow Western", "Quillon Mono Western"}));
    // The end holds: a further call without rewind() answers false again and does not start over.
    EXPECT_FALSE(list.next_family(name, true));

    Archi_font_list single({"Brenlow Western"});
    ASSERT_TRUE(single.next_family(name, true));
    EXPECT_EQ(name, "Brenlow Western");
    EXPECT_FALSE(single.next_family(name, true));
    // An unknown family gives an empty list, not an error.
    EXPECT_TRUE(single.scripts("Halvard").empty());
}

struct suffix_case {
    const char* name;
    const char* family;
    const char* script;
};
void PrintTo(const suffix_case& c, std::ostream* out) { *out << c.name; }

class Script_suffixes : public ::testing::TestWithParam<suffix_case> {};

TEST_P(Script_suffixes, SplitOffTheFirstKnownSuffix) {
    // A copy is needed because split_script shortens the name in place to the family.
    std::string name = GetParam().name;
    std::string script;
    // The result is true even for "Glyphery", which has no known suffix: the name stays whole and
    // the script becomes "Other".
    EXPECT_TRUE(Archi_font_list::split_script(name, script));
    EXPECT_EQ(name, GetParam().family);
    EXPECT_EQ(script, GetParam().script);
}

// "Lanting Traditional Chinese" ends in two known suffixes; were "Chinese" tried first, the family
// would become "Lanting Traditional". Case is ignored in the match, but the script comes back in
// the known spelling, "Central European" for "CENTRAL EUROPEAN".
INSTANTIATE_TEST_SUITE_P(Cases, Script_suffixes,
                         ::testing::Values(suffix_case{"Brenlow Western", "Brenlow", "Western"},
                                           suffix_case{"Lanting Traditional Chinese", "Lanting", "Traditional Chinese"},
                                           suffix_case{"Songwick Chinese", "Songwick", "Chinese"},
                                           suffix_case{"Brenlow CENTRAL EUROPEAN", "Brenlow", "Central European"},
                                           suffix_case{"Glyphery", "Glyphery", "Other"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are replaced.
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

class Cache_fonts : public attributes_test::Attribute_host {};

TEST_F(Cache_fonts, TheCacheBuildsTheListOnceFromTheProjectsFonts) {
    host().model().fonts = {{1, "Brenlow Western", 0}, {3, "@Brenlow Unicode", 0}, {4, "Brenlow Baltic", 0}};
    Archi_spec_cache cache(nullptr);
    std::vector<std::string> names;
    std::string name;
    for (bool more = cache.first_font_family(name, true); more; more = cache.next_font_family(name, true))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Brenlow Baltic", "Brenlow Western"}));
    EXPECT_EQ(cache.font_scripts("Brenlow"), (std::vector<std::string>{"Baltic", "Western"}));

    host().model().fonts.push_back({5, "Quillon Mono Western", 0});
    // first_font_family goes back to the start of the list already built and does not read the
    // host's fonts again.
    ASSERT_TRUE(cache.first_font_family(name, false));
    EXPECT_EQ(name, "Brenlow");
    EXPECT_FALSE(cache.next_font_family(name, false)) << "fonts added later are not in the list";
}

TEST_F(Cache_fonts, AProjectWithoutFontsGivesNoFamily) {
    host().model().fonts.clear();
    Archi_spec_cache cache(nullptr);
    // A marker value shows that the out parameter is left alone when the answer is false.
    std::string name = "unchanged";
    EXPECT_FALSE(cache.first_font_family(name, true));
    EXPECT_EQ(name, "unchanged");
}

}  // namespace

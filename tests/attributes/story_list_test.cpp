// The story list on the simulated host: lookups by position, index and name, the empty
// story, story commands, and the project's list being read afresh for each command.
#include <gtest/gtest.h>

#include <ostream>

#include "attributes/story_list.h"
#include "core/application.h"
#include "core/project.h"
#include "core/core_fixture.h"
#include "host/model/model.h"

namespace {

using namespace Archi_frame;

class Story_list : public core_test::Host_test {
protected:
    // A fatal assertion in the base SetUp leaves just that function, so its failure has to be
    // tested before going on. The stories are replaced after the start, which means lists built in
    // the tests see these five.
    void SetUp() override {
        Host_test::SetUp();
        if (HasFatalFailure()) return;
        start();
        // Positions run from 0 to 4 and indices from -2 to 2, so position is index plus 2. Current
        // story 1 is thus at position 3, and mixing the two numbers up shows in the tests.
        host().model().stories = {{-2, -5.4, "Footings"}, {-1, -2.7, "Basement"}, {0, 0.0, "Ground Floor"},
                                  {1, 2.7, "First Floor"}, {2, 5.4, "Roof"}};
        host().model().current_story = 1;
    }
};

// One row of the lookup table. The number is used for position and index lookups, the name for
// name lookups; the other one is ignored.
struct lookup_case {
    const char* what;
    const char* how;  // "position", "index" or "name"
    std::int32_t number;
    const char* name;
    const char* found;  // nullptr: the empty story
};

// GoogleTest finds this function by argument type and uses it to print the parameter. Otherwise a
// failure would show the raw bytes of the struct.
void PrintTo(const lookup_case& c, std::ostream* out) { *out << c.what; }

class Story_lookups : public Story_list, public ::testing::WithParamInterface<lookup_case> {};

TEST_P(Story_lookups, AnswerTheStoryOrTheEmptyStory) {
    const lookup_case& c = GetParam();
    Archi_story_list list;
    // Made a std::string so that the comparisons below compare text and not pointers. Anything
    // other than the first two words is treated as a name lookup.
    const std::string how = c.how;
    const Archi_story& story = how == "position" ? list.at(c.number)
                               : how == "index" ? list.find_by_index(c.number)
                                                : list.find_by_name(c.name);
    // The empty story has index 0, the same as Ground Floor here, so is_empty() is the test to use
    // and not the index.
    if (!c.found) {
        EXPECT_TRUE(story.is_empty());
        EXPECT_EQ(story.index(), 0);
        EXPECT_EQ(story.level(), 0.0);
        EXPECT_EQ(story.name(), "");
        return;
    }
    ASSERT_FALSE(story.is_empty());
    EXPECT_EQ(story.name(), c.found);
    // The table states names as the model spells them, so the expected record can be found by
    // exact comparison even where the lookup itself ignored case.
    const host::Story* expected = nullptr;
    for (const host::Story& s : host().model().stories)
        if (s.name == c.found) expected = &s;
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(story.index(), expected->index);
    EXPECT_EQ(story.level(), expected->level);
    // The lookup returns a reference into the list and not a detached copy, so the story knows its
    // owner.
    EXPECT_EQ(story.owner(), &list);
}

// The number -1 appears twice on purpose: as a position it is out of range, as an index it is
// Basement. The function at the end names the tests from the first field, so that text must be
// unique and use letters, digits and underscores alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Story_lookups,
    ::testing::Values(lookup_case{"first_position", "position", 0, "", "Footings"},
                      lookup_case{"last_position", "position", 4, "", "Roof"},
                      lookup_case{"position_of_the_count", "position", 5, "", nullptr},
                      lookup_case{"negative_position", "position", -1, "", nullptr},
                      lookup_case{"basement_index", "index", -1, "", "Basement"},
                      lookup_case{"index_not_in_the_project", "index", 3, "", nullptr},
                      lookup_case{"name_in_lower_case", "name", 0, "first floor", "First Floor"},
                      lookup_case{"name_in_capitals", "name", 0, "GROUND FLOOR", "Ground Floor"},
                      lookup_case{"name_not_in_the_project", "name", 0, "Attic", nullptr},
                      lookup_case{"part_of_a_name", "name", 0, "Ground", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Story_list, ReadsEveryStoryInOrderAndNotesTheCurrentOne) {
    Archi_story_list list;
    const auto& stories = host().model().stories;
    ASSERT_EQ(list.count(), std::int32_t(stories.size()));
    for (std::int32_t i = 0; i < list.count(); ++i) EXPECT_EQ(list.at(i).index(), stories[std::size_t(i)].index);
    // The current story is recorded as a position in the list: story index 1 is the fourth record,
    // so position 3.
    EXPECT_EQ(list.current_position(), 3);
    EXPECT_EQ(list.current_story().name(), "First Floor");
}

TEST_F(Story_list, ACurrentStoryThatIsNotAmongTheRecordsLeavesThePosition) {
    // No record has index 9, so the position stays at -1, and asking for the current story then
    // gives the empty story instead of reading outside the list.
    host().model().current_story = 9;
    Archi_story_list list;
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.current_position(), -1);
    EXPECT_TRUE(list.current_story().is_empty());
}

TEST_F(Story_list, AProjectWithoutStoriesGivesAnEmptyList) {
    host().model().stories.clear();
    Archi_story_list list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.at(0).is_empty());
    EXPECT_TRUE(list.find_by_index(0).is_empty());
    EXPECT_FALSE(list.reload());
}

TEST_F(Story_list, CopiesKeepTheOwnerUnlessAskedNotTo) {
    Archi_story_list list;
    // The second argument says whether to drop the owner: false keeps the link to the list, true
    // cuts it. The link decides whether a later command on the copy makes the list read again.
    const Archi_story kept(list.at(1), false);
    const Archi_story loose(list.at(1), true);
    EXPECT_EQ(kept.owner(), &list);
    EXPECT_EQ(loose.owner(), nullptr);
    EXPECT_EQ(loose.name(), "Basement");
    EXPECT_FALSE(loose.is_empty());
}

TEST_F(Story_list, SetLevelThroughAListedStoryWritesItAndTheListReadsItBack) {
    Archi_story_list list;
    // The story lives inside the list, which the command replaces: the level is written
    // before the list reads its stories again.
    EXPECT_TRUE(as_command([&] { return const_cast<Archi_story&>(list.find_by_index(1)).set_level(3.0); }));
    // Model and list are checked separately, and the story is looked up anew because the command
    // replaced the list's contents. The count of five shows that the reread replaced the stories
    // and did not append to them.
    EXPECT_EQ(host().model().story(1)->level, 3.0);
    EXPECT_EQ(list.find_by_index(1).level(), 3.0);
    EXPECT_EQ(list.count(), 5);
}

TEST_F(Story_list, SetLevelOnACopyWithItsOwnerChangesTheCopyAndReloadsTheList) {
    Archi_story_list list;
    // The copy lives outside the list but keeps its link, so one command has two effects: the copy
    // takes the new level and the list reloads.
    Archi_story story(list.find_by_index(0), false);
    EXPECT_TRUE(as_command([&] { return story.set_level(0.5); }));
    EXPECT_EQ(story.level(), 0.5);
    EXPECT_EQ(list.find_by_index(0).level(), 0.5);
}

TEST_F(Story_list, SetLevelOnAStoryWithoutOwnerChangesThatStory) {
    Archi_story_list list;
    // With the owner dropped, nothing tells the list about the change. It keeps 5.4 while the copy
    // and the model hold 6.0.
    Archi_story story(list.find_by_index(2), true);
    EXPECT_TRUE(as_command([&] { return story.set_level(6.0); }));
    EXPECT_EQ(story.level(), 6.0);
    EXPECT_EQ(host().model().story(2)->level, 6.0);
    EXPECT_EQ(list.find_by_index(2).level(), 5.4) << "a list does not follow changes made elsewhere";
}

TEST_F(Story_list, SetLevelIsRefusedForNegativeIndicesAndTheEmptyStory) {
    Archi_story_list list;
    Archi_story footings(list.find_by_index(-2), true);
    // Moving Footings from -5.4 to -6.0 would keep the stories in order, so the refusal comes from
    // the negative index and not from the level.
    EXPECT_FALSE(footings.set_level(-6.0));
    EXPECT_EQ(footings.level(), -5.4);
    EXPECT_EQ(host().model().story(-2)->level, -5.4) << "no command reached the host, which would take it";
    // A default story has index 0, which the rule about negative indices lets through, so
    // emptiness needs its own refusal.
    Archi_story empty;
    EXPECT_FALSE(empty.set_level(1.0));
    EXPECT_FALSE(empty.command_1());
}

TEST_F(Story_list, ACommandTheHostRefusesChangesNothing) {
    Archi_story_list list;
    Archi_story story(list.find_by_index(1), true);
    // The story above, Roof, is at 5.4, so the host rejects 9.0. The object still says 2.7
    // afterwards: its own level changes once the host has accepted, not before.
    EXPECT_FALSE(story.set_level(9.0)) << "above the story over it";
    EXPECT_EQ(story.level(), 2.7);
    EXPECT_EQ(host().model().story(1)->level, 2.7);
    EXPECT_FALSE(story.command_2(list.find_by_index(2)));
}

TEST_F(Story_list, Command0GoesToTheStoryAndTheOwnerReadsTheNewCurrentOne) {
    Archi_story_list list;
    // Called on the story inside the list, so its owner is set and the list updates its current
    // story without a reload() in the test. The const_cast is needed because lookups return const
    // references.
    EXPECT_TRUE(const_cast<Archi_story&>(list.find_by_index(-1)).command_0());
    EXPECT_EQ(host().model().current_story, -1);
    EXPECT_EQ(list.current_story().name(), "Basement");
}

TEST_F(Story_list, EachCommandReadsTheProjectStoriesAfresh) {
    // No story lies at -1, so this value would show that the probe did not run.
    double seen = -1;
    add_probe(2, [&] { seen = application().project().stories().find_by_index(1).level(); });
    ASSERT_EQ(host().menu_command(core_test::menu_id, 2), 0);
    EXPECT_EQ(seen, 2.7);
    // The user changes the story's level between two commands.
    host().model().stories[3].level = 3.1;
    // The same probe runs again with the model's level at 3.1. Had the project kept its list from
    // the first command, it would see 2.7 once more.
    ASSERT_EQ(host().menu_command(core_test::menu_id, 2), 0);
    EXPECT_EQ(seen, 3.1);
}

}  // namespace

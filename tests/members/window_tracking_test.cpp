// The keeping in step of frame copies and frames as the user moves between windows, on the
// framed, referenced and elevated sample house: which switches write a frame copy back into
// its plan frame, that the switches "Elevate Frames" makes are passed over without
// swallowing the user's next one, a save in an elevation, entering an elevation whose
// frame changed, and undo of what a switch wrote.
#include <functional>

#include "framing/members/dimension_frame.h"
#include "tests/members/elevation_fixture.h"

namespace window_tracking_test {
namespace {

using namespace members_test;
namespace dbi = api::rec::database_info;

const char* const first = south_west;
const char* const second = south_east;
// A value no frame has, given to the frame copy in front to see where it goes.
constexpr char16_t mark[] = u"edited in elevation";

enum class act { to_first, to_second, to_plan, mark_copy, save, elevate, undo };

struct switch_case {
    const char* name;
    std::vector<act> steps;
    std::size_t write_backs;          // copies written into plan frames
    bool first_marked, second_marked;  // whether the plan frames took the mark
    std::int32_t window_after;         // the type of the window in front at the end
};

class Tracked_house : public Elevated_house {
protected:
    // The copy in the elevation in front takes the mark, as the user would set it in the
    // copy's settings.
    void mark_copy() {
        host().run_command([&] {
            dimension_frame lookup;
            Archi_object* copy = lookup.find_elevation_frame();
            ASSERT_TRUE(copy);
            copy->set_string(pf::cutting_list, mark);
            ASSERT_TRUE(copy->store());
        }, "Mark copy");
    }
    void run(act a) {
        switch (a) {
        case act::to_first: return to_elevation(first);
        case act::to_second: return to_elevation(second);
        case act::to_plan: return to_plan();
        case act::mark_copy: return mark_copy();
        case act::save: (void)saved(); return;
        case act::elevate: return elevate();
        case act::undo: {
            // The user's undo of what entering the elevation did.
            std::string step;
            ASSERT_TRUE(host().undo(&step));
            ASSERT_EQ(step, "Synchronise Elevation");
            return;
        }
        }
    }
    bool marked(const char* w) { return frame_of(w)->get_string(pf::cutting_list) == mark; }
    std::int32_t window_type() { return host().model().current_window.type; }
};

class Window_tracking : public Tracked_house, public ::testing::WithParamInterface<switch_case> {};

TEST_P(Window_tracking, EachSwitchWritesBackWhatItMust) {
    const switch_case& c = GetParam();
    for (act a : c.steps) {
        run(a);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(write_backs(), c.write_backs);
    EXPECT_EQ(marked(first), c.first_marked);
    EXPECT_EQ(marked(second), c.second_marked);
    EXPECT_EQ(window_type(), c.window_after);
    // The current database is that of the window in front.
    EXPECT_EQ(host().model().current_database.type, host().model().current_window.type);
    EXPECT_EQ(host().model().current_database.number, host().model().current_window.number);
}

constexpr std::int32_t plan_window = dbi::FloorPlan;
constexpr std::int32_t drawing_window = api::rec::drafting::detail::DrawingDatabase;

INSTANTIATE_TEST_SUITE_P(
    Switches, Window_tracking,
    ::testing::Values(
        switch_case{"ElevationToElevation", {act::to_first, act::mark_copy, act::to_second}, 1, true, false,
                    drawing_window},
        switch_case{"ElevationToPlan", {act::to_first, act::mark_copy, act::to_plan}, 1, true, false, plan_window},
        switch_case{"PlanToElevationWritesNothing", {act::to_first}, 0, false, false, drawing_window},
        switch_case{"ToTheWindowAlreadyInFront", {act::to_first, act::mark_copy, act::to_first}, 0, false, false,
                    drawing_window},
        switch_case{"SavingInAnElevation", {act::to_first, act::mark_copy, act::save}, 1, true, false,
                    drawing_window},
        // Leaving an elevation whose copy was not edited writes nothing back either.
        switch_case{"SavingInThePlanWritesNothing", {act::to_first, act::to_plan, act::save}, 0, false, false,
                    plan_window},
        // Elevate Frames brings every elevation to the front and the plan back: its switches
        // are passed over, and the user's next switches are followed.
        switch_case{"ElevateFramesThenTheUsersSwitches",
                    {act::elevate, act::to_first, act::mark_copy, act::to_plan}, 1, true, false, plan_window},
        // Run from an elevation, its first switch is to the window already in front and
        // posts nothing: leaving the elevation afterwards still writes the copy back.
        switch_case{"ElevateFramesFromAnElevationThenLeavingIt",
                    {act::to_first, act::mark_copy, act::elevate, act::to_plan}, 1, true, false, plan_window},
        switch_case{"ElevationToElevationAndBack",
                    {act::to_first, act::mark_copy, act::to_second, act::mark_copy, act::to_first}, 2, true, true,
                    drawing_window}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame whose copy the user did not edit comes out of its elevation as it went in,
// whatever the user undid on the way: no parameter of it changes (its flags among them, so
// the next "Elevate Frames" does not rebuild it) and nothing is written back.
struct untouched_case {
    const char* name;
    std::vector<act> steps;
};

class Untouched_copies : public Tracked_house, public ::testing::WithParamInterface<untouched_case> {};

TEST_P(Untouched_copies, LeaveTheirFramesAsTheyWere) {
    const GS::Guid frame = frame_of(first)->guid();
    const host::PlacedParameters before = host().model().elements.find(frame)->parameters;
    ASSERT_FALSE(out_of_date(first));
    for (act a : GetParam().steps) {
        run(a);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(write_backs(), 0u);
    EXPECT_FALSE(out_of_date(first));
    EXPECT_TRUE(host().model().elements.find(frame)->parameters == before);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Untouched_copies,
    ::testing::Values(untouched_case{"InAndOut", {act::to_first, act::to_plan}},
                      untouched_case{"TheEntryUndone", {act::to_first, act::undo, act::to_plan}},
                      untouched_case{"OnToTheNextElevationTheEntryUndone",
                                     {act::to_first, act::undo, act::to_second, act::to_plan}}),
    [](const auto& info) { return std::string(info.param.name); });

class Entering_elevations : public Tracked_house {};

// Entering an elevation whose frame changed in the plan brings the copy in step with the
// frame and rebuilds its members; a custom frame's copy takes the frame's values and its
// members stay.
TEST_F(Entering_elevations, AFrameChangedInThePlanIsRebuiltOnEntryAndACustomOneIsNot) {
    // The south-west wall's end moved: its frame is out of date.
    std::string error;
    ASSERT_TRUE(host().stretch_wall(guid_of(first), false, 6.5, 0.0, &error)) << error;
    run_menu("Update Frames", {first});
    ASSERT_TRUE(out_of_date(first));
    const elevation stale = elevation_of(first);
    const std::int32_t rows = integer(*frame_of(first), pf::n_frame_elements);
    to_elevation(first);
    to_plan();
    const elevation entered = elevation_of(first);
    EXPECT_EQ(std::int32_t(entered.members.size()), rows);
    EXPECT_NE(entered.guids, stale.guids);
    ASSERT_EQ(entered.frames.size(), 1u);
    EXPECT_NEAR(entered.frames.front()->get_length(pf::frame_element_length, 0),
                frame_of(first)->get_length(pf::frame_element_length, 0), 1e-9);

    // The second frame made custom in the plan, then its wall stretched.
    host().run_command([&] {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(second));
        frame->set_boolean(pf::custom_frame, true);
        ASSERT_TRUE(frame->store());
    }, "Custom");
    const elevation custom_before = elevation_of(second);
    to_elevation(second);
    to_plan();
    const elevation custom_after = elevation_of(second);
    std::vector<API_Guid> members_before, members_after;
    for (const auto& m : custom_before.members) members_before.push_back(m->guid());
    for (const auto& m : custom_after.members) members_after.push_back(m->guid());
    EXPECT_EQ(members_after, members_before);
    ASSERT_EQ(custom_after.frames.size(), 1u);
    EXPECT_TRUE(custom_after.frames.front()->get_boolean(pf::custom_frame));
}

TEST_F(Entering_elevations, UndoOfAWriteBackPutsThePlanFrameBackAndTheNextEntryRefreshesTheCopy) {
    to_elevation(first);
    mark_copy();
    const host::Model before = host().model();
    to_plan();
    ASSERT_TRUE(marked(first));
    ASSERT_EQ(host().undoable_steps().back(), "Synchronise Elevation");
    ASSERT_TRUE(host().undo());
    EXPECT_TRUE(host().model().elements == before.elements);
    EXPECT_TRUE(host().model().database_elements == before.database_elements);
    EXPECT_FALSE(marked(first));
    // The window is still followed: entering again gives the copy the plan frame's values
    // (the mark undone with the write-back), so leaving has nothing to write back; a new
    // mark is written back again.
    host().clear_log();
    to_elevation(first);
    to_plan();
    EXPECT_EQ(write_backs(), 0u);
    EXPECT_FALSE(marked(first));
    to_elevation(first);
    mark_copy();
    to_plan();
    EXPECT_EQ(write_backs(), 1u);
    EXPECT_TRUE(marked(first));
}

}  // namespace
}  // namespace window_tracking_test

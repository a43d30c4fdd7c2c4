// The frame lookup of the member commands: the first object of the current database whose
// part derives from the wall-frame subtype (by its parent id, not its name, whatever is
// selected), nothing without one, and the frame kept once found.
#include <gtest/gtest.h>

#include <memory>

#include "framing/members/dimension_frame.h"
#include "tests/members/member_list_fixture.h"

namespace frame_lookup_test {
namespace {

using namespace Archi_frame;
using namespace member_list_test;

class Frame_lookup : public Member_host {};

TEST_F(Frame_lookup, TheFirstObjectDerivingFromTheSubtypeWinsWhateverIsSelected) {
    const auto member = place_member(0);
    const auto named_like_frame = place(named_like_frame_part, 1);
    const auto other_revision = place(other_revision_part, 2);
    const auto first_frame = place(frame_by_id_part, 3);
    const auto second_frame = place(frame_by_id_part, 4);
    select({second_frame.get(), named_like_frame.get()});

    dimension_frame lookup;
    const Archi_object* found = lookup.find_selected_wall_frame();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->guid(), first_frame->guid()) << "the part's parent id, lower-case hex, is upper-cased";
    EXPECT_EQ(found->part_name(), frame_by_id_part);
}

TEST_F(Frame_lookup, NothingInADatabaseWithoutAFrameThenTheOnePlacedSince) {
    dimension_frame lookup;
    EXPECT_EQ(lookup.find_selected_wall_frame(), nullptr) << "a database without objects";
    const auto member = place_member(0);
    const auto named_like_frame = place(named_like_frame_part, 1);
    const auto other_revision = place(other_revision_part, 2);
    EXPECT_EQ(lookup.find_selected_wall_frame(), nullptr) << "members and parts that are no frames";
    const auto frame = place(frame_by_id_part, 3);
    const Archi_object* found = lookup.find_selected_wall_frame();
    ASSERT_NE(found, nullptr) << "a failed lookup keeps nothing";
    EXPECT_EQ(found->guid(), frame->guid());
}

TEST_F(Frame_lookup, TheFrameFoundIsKeptUntilTheLookupGoesOrForgetsIt) {
    const auto frame = place(frame_by_id_part, 0);
    dimension_frame lookup;
    const Archi_object* found = lookup.find_selected_wall_frame();
    ASSERT_NE(found, nullptr);
    const API_Guid guid = found->guid();

    // Deleted from the project and another database made current: the kept wrapper answers.
    ASSERT_TRUE(as_command([&] { return frame->remove(); }));
    ASSERT_TRUE(plan().change_database());
    EXPECT_EQ(lookup.find_selected_wall_frame(), found);
    EXPECT_EQ(found->guid(), guid);

    // A new lookup, or this one after forgetting, walks the database it sees now.
    dimension_frame fresh;
    EXPECT_EQ(fresh.find_selected_wall_frame(), nullptr) << "the floor plan has no frame";
    lookup.forget_frame();
    EXPECT_EQ(lookup.find_selected_wall_frame(), nullptr);
    ASSERT_TRUE(plan().restore_database());
    EXPECT_EQ(lookup.find_selected_wall_frame(), nullptr) << "the elevation's frame was deleted";
}

TEST_F(Frame_lookup, AnElevationFrameIsFoundOnlyInADrawing) {
    const auto in_elevation = place(frame_by_id_part, 0);
    {
        dimension_frame lookup;
        const Archi_object* found = lookup.find_elevation_frame();
        ASSERT_NE(found, nullptr) << "the drawing holds a frame copy";
        EXPECT_EQ(found->guid(), in_elevation->guid());
    }

    // The floor plan with a frame of its own is no elevation.
    ASSERT_TRUE(plan().change_database());
    const auto in_plan = place(frame_by_id_part, 5);
    dimension_frame lookup;
    EXPECT_EQ(lookup.find_elevation_frame(), nullptr);
    const Archi_object* plan_frame = lookup.find_selected_wall_frame();
    ASSERT_NE(plan_frame, nullptr) << "the plain lookup still finds the plan's frame";
    EXPECT_EQ(plan_frame->guid(), in_plan->guid());
    EXPECT_EQ(lookup.find_elevation_frame(), nullptr) << "a frame kept from the plan does not make it an elevation";
    ASSERT_TRUE(plan().restore_database());
}

}  // namespace
}  // namespace frame_lookup_test

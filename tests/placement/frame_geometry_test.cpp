// The geometry a record takes from its wall: the frame edge between the junction points,
// the frame's angle, how far the frame starts before the wall, the wall's outline in frame
// coordinates (at the wall's own story, with its layer opened only while it is read), and
// the windows and doors, windows first.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/exceptions.h"
#include "framing/placement/wall_frame_record.h"
#include "core/string_utils.h"
#include "tests/placement/record_fixture.h"

namespace records_test {
namespace {

using namespace Archi_frame;
constexpr double pi = std::numbers::pi;

// Makes a junction whose point and kind are the only things that vary between tests. A free end
// gets 0 as its second kind; every other kind, none included, gets corner_first.
junction_end joined_at(Archi_point p, std::int32_t kind) {
    junction_end j;
    j.set("partner", nullptr, true, p, 0.0, 0.0, kind, kind == junction_kind::free_end ? 0 : junction_kind::corner_first);
    return j;
}

// Watches the layer of the wall being read while the host builds its model.
struct layer_watch {
    // The host's own function is kept here so that watch can pass the call on. The fields are
    // static because the hook is a plain function pointer.
    static inline api::HostFunction model_info = nullptr;
    static inline const ::host::Model* model = nullptr;
    static inline int seen = 0;
    static inline bool seen_hidden = false;
    static inline bool seen_locked = false;
    static inline bool fail = false;

    static api::GSErrCode watch(api::ModuleHandle h, std::int32_t type, std::int32_t index, void* info) {
        for (const ::host::Layer& l : model->layers)
            if (l.index == hidden_layer) {
                ++seen;
                // The flags only ever go from false to true, so a single call made while the layer
                // was hidden or locked is remembered, however many calls follow.
                seen_hidden = seen_hidden || l.hidden;
                seen_locked = seen_locked || l.locked;
            }
        // Thrown after the layer has been noted, so a failing read still counts in seen.
        if (fail) throw Archi_exception("", "the model cannot be read", 0);
        return reinterpret_cast<api::fn::Element3DInfoGet>(model_info)(h, type, index, info);
    }
};

class Frame_geometry : public Records_host {
protected:
    // Call this before building an outline. It fetches the original function before installing the
    // hook, which forwards to it, and resets the counters because the statics keep their values
    // from one test to the next.
    void watch_layer(bool fail) {
        layer_watch::model_info = original(api::Element3DInfoGet);
        layer_watch::model = &host().model();
        layer_watch::seen = 0;
        layer_watch::seen_hidden = layer_watch::seen_locked = false;
        layer_watch::fail = fail;
        install(api::Element3DInfoGet, reinterpret_cast<api::HostFunction>(&layer_watch::watch));
    }
};

TEST_F(Frame_geometry, FreeEndsKeepTheCentreLine) {
    wall_frame_record record(guid_of(wall_s));
    // Both junction points lie off the wall's centre line, at y 0 instead of 0.1 and beyond its
    // ends. With a free end they must be ignored, so the edge equals the centre line.
    record.set_start_junction(joined_at(Archi_point(-1, 0, 0), junction_kind::free_end));
    record.set_end_junction(joined_at(Archi_point(9, 0, 0), junction_kind::free_end));
    const Archi_edge centre = record.wall_centre_line();
    EXPECT_EQ(centre.start_point(), Archi_point(0, 0.1, 0));
    EXPECT_EQ(record.frame_edge(), centre);
}

TEST_F(Frame_geometry, JoinedEndsReachTheJunctionPoints) {
    wall_frame_record record(guid_of(wall_s));
    // The frame may reach past the wall at both ends: here it starts 0.2 before x = 0 and ends 0.1
    // beyond the centre line's length of 5.
    record.set_start_junction(joined_at(Archi_point(-0.2, 0.1, 0), junction_kind::corner_first));
    record.set_end_junction(joined_at(Archi_point(5.1, 0.1, 0), junction_kind::corner_second));
    const Archi_edge edge = record.frame_edge();
    EXPECT_EQ(edge.start_point(), Archi_point(-0.2, 0.1, 0));
    EXPECT_EQ(edge.end_point(), Archi_point(5.1, 0.1, 0));
    EXPECT_FALSE(edge.is_arc());
}

struct angle_case {
    // Also used as the test's name suffix, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    const char* what;
    Archi_point direction;
    double angle;
};

class Frame_angle : public Frame_geometry, public ::testing::WithParamInterface<angle_case> {};

// The angle is the counter-clockwise direction, in (-2pi, 0].
TEST_P(Frame_angle, IsTheNegatedClockwiseDirection) {
    wall_frame_record record(guid_of(wall_s));
    // Both junctions are set from the centre line's own start, so the edge between them is exactly
    // the direction of the case, wherever the wall lies.
    const Archi_edge centre = record.wall_centre_line();
    const Archi_point start = centre.start_point();
    record.set_start_junction(joined_at(start, junction_kind::corner_first));
    record.set_end_junction(joined_at(start + GetParam().direction, junction_kind::corner_first));
    EXPECT_NEAR(record.frame_angle(), GetParam().angle, 1e-9);
}

// Other than East, each angle is the usual counter-clockwise one less a full turn: North is pi/2 -
// 2pi = -3pi/2, West pi - 2pi = -pi, and South 3pi/2 - 2pi = -pi/2.
INSTANTIATE_TEST_SUITE_P(Directions, Frame_angle,
                         ::testing::Values(angle_case{"East", Archi_point(4, 0, 0), 0.0},
                                           angle_case{"North", Archi_point(0, 4, 0), -3 * pi / 2},
                                           angle_case{"West", Archi_point(-4, 0, 0), -pi},
                                           angle_case{"South", Archi_point(0, -4, 0), -pi / 2}),
                         [](const ::testing::TestParamInfo<angle_case>& info) { return info.param.what; });

TEST_F(Frame_geometry, AWallPointingUpThePlanHasTheAngleMinusThreeHalvesPi) {
    // No junction is set, so the angle comes from the wall's own centre line. A straight wall's
    // radius is exactly 0, which is why it is compared without a tolerance.
    wall_frame_record record(guid_of(wall_n));
    EXPECT_NEAR(record.frame_angle(), -3 * pi / 2, 1e-9);
    EXPECT_EQ(record.centre_line_radius(), 0.0);
}

struct offset_case {
    const char* what;
    Archi_point junction;
    std::int32_t kind;
    double offset;
};

class Start_offset : public Frame_geometry, public ::testing::WithParamInterface<offset_case> {};

// The south wall runs from (0, 0) towards +x.
TEST_P(Start_offset, IsHowFarTheFrameStartsBeforeTheWall) {
    wall_frame_record record(guid_of(wall_s));
    record.set_start_junction(joined_at(GetParam().junction, GetParam().kind));
    EXPECT_NEAR(record.start_offset(), GetParam().offset, 1e-9);
}

// The offset is measured along the wall alone: a junction at x = -150 gives 150 and one at x = 150
// gives -150, whatever their y. NotSet has the same x as Behind but kind none, so its point is not
// used and the offset is 0.
INSTANTIATE_TEST_SUITE_P(Junctions, Start_offset,
                         ::testing::Values(offset_case{"Behind", Archi_point(-150, -0.1, 0), junction_kind::corner_first, 150},
                                           offset_case{"Inside", Archi_point(150, 0.3, 0), junction_kind::corner_second, -150},
                                           offset_case{"NotSet", Archi_point(-150, 0, 0), junction_kind::none, 0},
                                           offset_case{"AtTheStart", Archi_point(0, -0.1, 0), junction_kind::free_end, 0}),
                         [](const ::testing::TestParamInfo<offset_case>& info) { return info.param.what; });

// The wall stands on the first floor (level 3) with its base 0.5 above it, while the ground
// floor is current: its outline still counts from its own base.
TEST_F(Frame_geometry, OutlineOfAWallAboveTheGroundIsInFrameCoordinates) {
    wall_frame_record record(guid_of(wall_u));
    // The junction lies 0.25 before the wall's start, so the outline's left edge moves to x =
    // 0.25. Its bottom must be 0, although the base stands at 3 + 0.5 = 3.5 in the building.
    record.set_start_junction(joined_at(Archi_point(-0.25, 19.9, 0), junction_kind::corner_first));
    record.build_wall_outline();
    ASSERT_EQ(record.outline().count(), 1);
    const Archi_rect box = record.outline().bounding_box();
    EXPECT_NEAR(box.bottom_left().x(), 0.25, 1e-9) << "x counts from the frame's start";
    EXPECT_NEAR(box.bottom_left().y(), 0.0, 1e-9) << "y counts from the wall's base";
    EXPECT_NEAR(box.extent(0), 4.0, 1e-9);
    EXPECT_NEAR(box.extent(1), 2.0, 1e-9);
}

// Counts the elements created and passes each call on, so the host behaves as usual while a test
// watches it.
struct create_count {
    static inline api::HostFunction create = nullptr;
    static inline int calls = 0;
    static api::GSErrCode count(api::ModuleHandle h, void* record, const void* memo) {
        ++calls;
        return reinterpret_cast<api::fn::ElementCreate>(create)(h, record, memo);
    }
};

TEST_F(Frame_geometry, ACurvedWallIsUnrolledFromItsBase) {
    as_command([&] {
        wall_frame_record record(guid_of(wall_k));
        EXPECT_NEAR(record.centre_line_radius(), 5.0, 1e-9);
        record.build_wall_outline();
        ASSERT_GT(record.outline().count(), 0);
        const Archi_rect box = record.outline().bounding_box();
        EXPECT_NEAR(box.bottom_left().y(), 0.0, 1e-6) << "the unrolled heights already count from the base";
        EXPECT_NEAR(box.extent(1), 2.0, 1e-6);
        // A quarter circle of radius 5 is 5 * pi/2, about 7.854, long. The chords of a faceted
        // model are shorter than the arc, hence the wide tolerance of 0.05.
        EXPECT_NEAR(box.extent(0), 5.0 * pi / 2, 0.05) << "the centre line's length, as the faceted model gives it";
    });
}

TEST_F(Frame_geometry, AJoinedCurvedWallKeepsItsCentreAndTurn) {
    wall_frame_record record(guid_of(wall_k));
    const Archi_edge centre = record.wall_centre_line();
    ASSERT_TRUE(centre.is_arc());
    // The point lies on the wall's own circle, with centre (100, 0) and radius 5, but 0.1 radians
    // along it. The end is left unset and keeps the wall's end, so the sweep shrinks from pi/2 to
    // pi/2 - 0.1 while centre and turn stay.
    record.set_start_junction(joined_at(Archi_point(100 + 5 * std::cos(0.1), 5 * std::sin(0.1), 0), junction_kind::corner_first));
    const Archi_edge edge = record.frame_edge();
    EXPECT_EQ(edge.centre(), centre.centre());
    EXPECT_EQ(edge.is_counter_clockwise(), centre.is_counter_clockwise());
    EXPECT_NEAR(std::fabs(edge.angle()), pi / 2 - 0.1, 1e-9);
}

TEST_F(Frame_geometry, AnArcAngleOfAMillionthIsStraightForTheOutline) {
    // The original must be stored before the hook goes in, since count calls it for every element.
    // The counter is reset because it is static.
    create_count::create = original(api::ElementCreate);
    create_count::calls = 0;
    install(api::ElementCreate, reinterpret_cast<api::HostFunction>(&create_count::count));
    wall_frame_record record(guid_of(wall_l));
    record.build_wall_outline();
    EXPECT_EQ(record.outline().count(), 1);
    EXPECT_EQ(create_count::calls, 0) << "no temporary wall to unroll";
}

TEST_F(Frame_geometry, AHiddenLockedLayerIsOpenedOnlyWhileTheOutlineIsRead) {
    as_command([&] {
        watch_layer(false);
        wall_frame_record record(guid_of(wall_u));
        record.build_wall_outline();
        // Without this check the next two would also pass if the model had never been read, as
        // both flags start out false.
        EXPECT_GT(layer_watch::seen, 0) << "the wall's model was read";
        EXPECT_FALSE(layer_watch::seen_hidden);
        EXPECT_FALSE(layer_watch::seen_locked);
        ASSERT_NE(host_layer(hidden_layer), nullptr);
        EXPECT_TRUE(host_layer(hidden_layer)->hidden);
        EXPECT_TRUE(host_layer(hidden_layer)->locked);
    });
}

TEST_F(Frame_geometry, TheLayerIsGivenBackWhenReadingFails) {
    // The exception is thrown from inside the host call, in the middle of the reading. It must
    // reach the caller, and the layer must be hidden and locked again by then.
    watch_layer(true);
    wall_frame_record record(guid_of(wall_u));
    EXPECT_THROW(record.build_wall_outline(), Archi_exception);
    EXPECT_GT(layer_watch::seen, 0);
    EXPECT_TRUE(host_layer(hidden_layer)->hidden);
    EXPECT_TRUE(host_layer(hidden_layer)->locked);
}

TEST_F(Frame_geometry, AnOpenLayerIsLeftAsItIs) {
    // Taken as a copy, so the comparison at the end is with the state before the outline was read
    // and covers the whole layer, not just its hidden and locked flags.
    const ::host::Layer before = *host_layer(2);
    wall_frame_record record(guid_of(wall_s));
    record.build_wall_outline();
    EXPECT_EQ(record.outline().count(), 1);
    EXPECT_EQ(*host_layer(2), before);
}

TEST_F(Frame_geometry, WindowsComeBeforeDoorsWhereverTheyAre) {
    wall_frame_record record(guid_of(wall_s));
    record.collect_openings();
    ASSERT_EQ(record.openings().size(), 2u);
    EXPECT_EQ(record.openings()[0].guid_text, guid_to_string(guid_of(window_s)));
    EXPECT_EQ(record.openings()[1].guid_text, guid_to_string(guid_of(door_s)));
    // Appending instead of refilling would give four openings here.
    record.collect_openings();
    EXPECT_EQ(record.openings().size(), 2u) << "collecting again refills the list";
}

TEST_F(Frame_geometry, AWallThatIsGoneHasNoOpeningsNorOutline) {
    // The guid names no wall in the plan. Both calls must return quietly with nothing collected,
    // so a caller need not check for the wall first.
    wall_frame_record record(guid_of(missing_wall));
    record.collect_openings();
    record.build_wall_outline();
    EXPECT_TRUE(record.openings().empty());
    EXPECT_EQ(record.outline().count(), 0);
}

TEST_F(Frame_geometry, FrameExtentTakesTheCoreCentreLine) {
    wall_frame_record record(guid_of(wall_s));
    // Neither result can be -1, so the checks show that both values were written by the call.
    double start = -1, length = -1;
    record.frame_extent(start, length);
    EXPECT_EQ(start, 0.0) << "unset ends have no skew";
    EXPECT_NEAR(length, 5.0, 1e-9);
}

}  // namespace
}  // namespace records_test

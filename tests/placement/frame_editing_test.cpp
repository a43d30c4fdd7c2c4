// "Flip Junction", "Corner to Mitre" and "Flip Frame Orientation" on placed frames: the
// corner's kinds exchanged and restored, mitres and their undoing, the warnings for
// selections the commands cannot use, and the marker turned with a flipped frame, straight
// or curved.
#include <cmath>
#include <numbers>
#include <sstream>

#include "core/localised_strings.h"
#include "geometry/point.h"
#include "tests/placement/edit_fixture.h"

namespace editing_test {
namespace {

using kinds = std::pair<std::int32_t, std::int32_t>;
constexpr double pi = std::numbers::pi;

std::string message(std::int16_t index) { return "Warning: " + load_resource_string(32420, index); }

class Frame_editing : public Framing_host {
protected:
    void SetUp() override {
        Framing_host::SetUp();
        place_frames({wall_a, wall_b, wall_c, wall_g, wall_h, wall_i});
    }
    std::vector<API_Guid> frames_of(const std::vector<const char*>& walls) {
        std::vector<API_Guid> out;
        for (const char* w : walls) {
            std::unique_ptr<Archi_object> f = frame_of(w);
            EXPECT_NE(f, nullptr) << w;
            if (f) out.push_back(f->guid());
        }
        return out;
    }
    // A's end and B's start: the two ends of the corner.
    std::pair<kinds, kinds> corner() { return {end_kinds(wall_a, false), end_kinds(wall_b, true)}; }
};

TEST_F(Frame_editing, FlipJunctionExchangesTheCornersKindsAndASecondFlipRestoresThem) {
    const auto placed = corner();
    ASSERT_TRUE((placed == std::pair{kinds{2, 3}, kinds{3, 2}}) || (placed == std::pair{kinds{3, 2}, kinds{2, 3}}))
        << placed.first.first << "/" << placed.first.second << " " << placed.second.first << "/" << placed.second.second;

    run_on("Flip Junction", frames_of({wall_a, wall_b}));
    EXPECT_TRUE(alert_texts().empty());
    EXPECT_EQ(corner(), (std::pair{placed.second, placed.first}));
    EXPECT_EQ(end_partner(wall_a, false), text_of(wall_b));
    EXPECT_EQ(end_partner(wall_b, true), text_of(wall_a));

    run_on("Flip Junction", frames_of({wall_b, wall_a}));
    EXPECT_EQ(corner(), placed) << "the same corner relinked from B's side";
    EXPECT_EQ(undo_steps_named("Edit Corner"), 2);
    EXPECT_FALSE(host().undo_step_open());
}

TEST_F(Frame_editing, CornerToMitreMitresBothEndsAndALaterFlipRecomputesFromTheAngle) {
    run_on("Corner to Mitre", frames_of({wall_a, wall_b}));
    EXPECT_EQ(corner(), (std::pair{kinds{8, 8}, kinds{8, 8}}));

    run_on("Flip Junction", frames_of({wall_a, wall_b}));
    const auto flipped = corner();
    EXPECT_TRUE((flipped == std::pair{kinds{2, 3}, kinds{3, 2}}) || (flipped == std::pair{kinds{3, 2}, kinds{2, 3}}))
        << "a right angle gives 2 and 3 again";
}

struct selection_case {
    const char* what;
    std::vector<const char*> framed_walls;  // the frames selected, by wall
    bool loose_frame;                        // a frame linked to no wall is selected last
    std::int16_t warning;
    bool step_opened;
};

void PrintTo(const selection_case& c, std::ostream* out) { *out << c.what; }

class Corner_warnings : public Frame_editing, public ::testing::WithParamInterface<selection_case> {};

TEST_P(Corner_warnings, SelectionsThatNameNoCornerAreRefusedWithTheirWarning) {
    const selection_case& c = GetParam();
    std::vector<API_Guid> selection = frames_of(c.framed_walls);
    std::unique_ptr<Archi_object> loose;
    if (c.loose_frame) {
        loose = loose_frame(Archi_point(30, 30, 0), 0.0, 2.0, 0.0);
        ASSERT_NE(loose, nullptr);
        selection.push_back(loose->guid());
    }
    if (c.framed_walls.empty() && !c.loose_frame) selection = {guid_of(wall_a), guid_of(wall_b)};  // walls, not frames
    run_on("Flip Junction", selection);
    EXPECT_EQ(alert_texts(), std::vector<std::string>{message(c.warning)});
    EXPECT_EQ(undo_steps_named("Edit Corner"), c.step_opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, Corner_warnings,
    ::testing::Values(selection_case{"OneFrame", {wall_a}, false, 7, false},
                      selection_case{"ThreeFrames", {wall_a, wall_b, wall_c}, false, 7, false},
                      selection_case{"WallsInsteadOfFrames", {}, false, 7, false},
                      selection_case{"AFrameWithoutWall", {wall_a}, true, 8, false},
                      selection_case{"WallsThatDoNotMeet", {wall_h, wall_i}, false, 9, true}),
    [](const ::testing::TestParamInfo<selection_case>& info) { return std::string(info.param.what); });

// Frames made by themselves, with a marker each, for "Flip Frame Orientation".
class Frame_orientation : public Framing_host {};

TEST_F(Frame_orientation, AStraightFrameAlongYTurnsItsMarkerToTwoPiThenPi) {
    // Drawn along +y: the right-hand normal of its axis points to +x, polar angle 0.
    std::unique_ptr<Archi_object> frame = loose_frame(Archi_point(1, 1, 0), -1.5 * pi, 3.0, 0.0);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);

    expect_flip(*frame, *marker, 2 * pi, true);
    EXPECT_EQ(undo_steps_named("Flip Frame"), 1);
    expect_flip(*frame, *marker, pi, false);
}

// A frame is an object whose part derives from the frame subtype, whatever the part's name:
// a project's own frame part is flipped as the add-on's is.
class Derived_frame_part : public Framing_host {
protected:
    std::string project_text() const override {
        std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/host/parts/Tarnwick Wall Frame.json");
        std::stringstream part;
        part << in.rdbuf();
        std::string own = part.str();
        const std::string name = "\"Tarnwick Wall Frame\"", file = "\"Tarnwick Wall Frame.gsm\"";
        own.replace(own.find(file), file.size(), "\"Site Frame.gsm\"");
        own.replace(own.find(name), name.size(), "\"Site Frame\"");
        own.replace(own.find("{F27774A5"), 9, "{F27774A6");  // its own unique id
        std::string text = framed_plan();
        const std::string library = "\"Tarnwick Truck Drop-off Point\"";
        text.replace(text.find(library), library.size(), library + ", " + own);
        return text;
    }
};

TEST_F(Derived_frame_part, AFramePartOfAnotherNameIsFlippedWithItsMarker) {
    std::unique_ptr<Archi_object> frame = loose_frame(Archi_point(1, 1, 0), -1.5 * pi, 3.0, 0.0, "Site Frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(wall_frame_record::is_frame(*frame));
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);
    expect_flip(*frame, *marker, 2 * pi, true);
}

// A frame the user cannot reserve in a shared project keeps its flip and its marker, and the
// user is told that some frames were not changed.
TEST_F(Frame_orientation, AFrameThatCannotBeReservedIsLeftWithItsMarkerAndTheUserTold) {
    std::unique_ptr<Archi_object> frame = loose_frame(Archi_point(1, 1, 0), -1.5 * pi, 3.0, 0.0);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame, 0.25);
    ASSERT_NE(marker, nullptr);
    model().sharing.shared = true;
    model().sharing.online = false;  // nothing can be reserved

    run_on("Flip Frame Orientation", {frame->guid()});
    EXPECT_NEAR(marker_angle(marker->guid()), 0.25, 1e-12);
    ASSERT_TRUE(frame->refresh() && frame->reload_memo());
    EXPECT_FALSE(frame->get_boolean(pf::flip));
    ASSERT_EQ(alert_texts().size(), 1u);
    EXPECT_NE(alert_texts()[0].find("could not"), std::string::npos) << alert_texts()[0];
}

TEST_F(Frame_orientation, NoFrameSelectedChangesNothingInAnEmptyStep) {
    run_on("Flip Frame Orientation", {guid_of(wall_a)});
    EXPECT_TRUE(alert_texts().empty());
    ASSERT_EQ(undo_steps_named("Flip Frame"), 1);
    EXPECT_EQ(host().undo_steps().back().changes, 0);
}

// A curved frame's width is its arc's length and its axis the tangent at its start: the
// marker faces the normal at the middle of the arc. The half arc angle is the arc length
// over twice the radius; an arcsine of it would be wrong for every arc and undefined
// beyond a sweep of two radians.
struct arc_case {
    const char* what;
    double sweep;
};

void PrintTo(const arc_case& c, std::ostream* out) { *out << c.what; }

class Curved_orientation : public Framing_host, public ::testing::WithParamInterface<arc_case> {};

TEST_P(Curved_orientation, TheMarkerFacesTheMiddleOfTheArc) {
    const double radius = 2.0, sweep = GetParam().sweep;
    // Starts at the origin heading +x and turns left about (0, radius).
    std::unique_ptr<Archi_object> frame = loose_frame(Archi_point(0, 0, 0), 0.0, radius * sweep, radius);
    ASSERT_NE(frame, nullptr);
    std::unique_ptr<Archi_detail> marker = add_marker(*frame);
    ASSERT_NE(marker, nullptr);

    run_on("Flip Frame Orientation", {frame->guid()});

    // The outward normal at the middle of the arc, as a clockwise polar angle.
    const Archi_point centre(0, radius, 0);
    const double half = sweep / 2;
    const Archi_point middle(radius * std::sin(half), radius - radius * std::cos(half), 0);
    const double facing = Archi_polar(middle - centre).angle();
    const double expected = std::remainder(2 * pi - facing - marker_angle(marker->guid()), 2 * pi);
    EXPECT_NEAR(expected, 0.0, 1e-9) << "marker " << marker_angle(marker->guid()) << ", facing " << facing;
}

INSTANTIATE_TEST_SUITE_P(Arcs, Curved_orientation,
                         ::testing::Values(arc_case{"QuarterCircle", pi / 2}, arc_case{"Semicircle", pi},
                                           arc_case{"ThreeQuarters", 1.5 * pi}),
                         [](const ::testing::TestParamInfo<arc_case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editing_test

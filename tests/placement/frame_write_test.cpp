// Frames written from their walls: creation and placement along a framed wall (linked both
// ways and observed, moved rather than made again, nothing left behind when the host
// refuses), the composite test through the frame part's own script, the full write's wall,
// outline and opening parameters, and refused writes answered as failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "attributes/attribute_wrappers.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "core/undo_progress.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "geometry/polygon.h"
#include "host/model/model.h"
#include "library/object.h"
#include "core/string_utils.h"
#include "tests/library/library_fixture.h"
#include "tests/placement/counted_services.h"

namespace placement_test {
namespace {

using namespace Archi_frame;
using core_test::probe_task;
namespace frame = part_names::frame;

// The walls and the window of the test project. The same texts are put into project_json and used
// for lookups, so a test names an element without searching for it.
constexpr const char* framed_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A1}";
constexpr const char* veneer_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A2}";
constexpr const char* plain_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A3}";
constexpr const char* left_arc_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A4}";
constexpr const char* right_arc_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A5}";
constexpr const char* window_wall = "{3C0D2E1F-0000-4B00-8000-0000000000A6}";
constexpr const char* window = "{3C0D2E1F-0000-4B00-8000-0000000000B1}";

// The layer and composite numbers have to match the indexes in project_json: layer 2 is "Frames",
// composite 1 has a core skin and composite 2 has none.
constexpr std::int16_t frame_layer = 2;
constexpr std::int16_t probe_item = 2;
constexpr std::int16_t stud_composite = 1;
constexpr std::int16_t veneer_composite = 2;

// A quarter circle over a chord of 4: radius 4 / (2 sin(pi / 4)).
const double quarter_radius = 2.0 * std::sqrt(2.0);

// Base of the frame tests. A test makes a wall_frame_record for a wall, lets it change the project
// inside command(), and then reads the frame back through stored_frame or looks into the host
// model. Checking a separately read object shows what was really stored, not just what the record
// still holds in memory.
class Frame_write : public library_test::Library_host {
protected:
    std::string project_json() const override {
        // The raw string is broken wherever a GUID constant is inserted. A negative "fill" names a
        // composite, so -1 is the stud wall and -2 the veneer, while the positive 1 is a plain
        // fill. The walls lie 10 apart and do not meet, so a junction exists only where a test
        // makes one. The window part carries "ac_left_oversize", without which an opening does not
        // load.
        return std::string(R"j({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Frames"}],
  "fills": [{"index": 1, "name": "Brick"}],
  "composites": [{"index": 1, "name": "Timber Stud 90", "skins": [{"thickness": 0.09, "core": true}, {"thickness": 0.01}]},
                 {"index": 2, "name": "Masonry Veneer", "skins": [{"thickness": 0.11}]}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Window (Wall)"],
  "walls": [
    {"guid": ")j") + framed_wall + R"j(", "start": [0, 0], "end": [6, 0], "thickness": 0.2, "height": 2.4, "fill": -1},
    {"guid": ")j" + veneer_wall + R"j(", "start": [0, 10], "end": [6, 10], "thickness": 0.11, "height": 2.4, "fill": -2},
    {"guid": ")j" + plain_wall + R"j(", "start": [0, 20], "end": [6, 20], "thickness": 0.2, "height": 2.4, "fill": 1},
    {"guid": ")j" + left_arc_wall + R"j(", "start": [0, 30], "end": [4, 30], "arc_angle": 1.5707963267948966,
     "reference_line": 1, "thickness": 0.2, "height": 2.4, "fill": -1},
    {"guid": ")j" + right_arc_wall + R"j(", "start": [0, 40], "end": [4, 40], "arc_angle": -1.5707963267948966,
     "reference_line": 1, "thickness": 0.2, "height": 2.4, "fill": -1},
    {"guid": ")j" + window_wall + R"j(", "start": [0, 50], "end": [6, 50], "thickness": 0.2, "height": 2.4, "fill": -1,
     "windows": [{"guid": ")j" + window + R"j(", "part": "Window (Wall)", "distance": 2.0, "width": 0.9, "height": 1.2,
                  "sill": 0.8,
                  "parameters": [{"name": "A", "type": "length", "default": 0.9},
                                 {"name": "B", "type": "length", "default": 1.2},
                                 {"name": "ac_upper_oversize", "type": "length", "default": 0.0},
                                 {"name": "ac_left_oversize", "type": "length", "default": 0.0},
                                 {"name": "ac_right_oversize", "type": "length", "default": 0.0},
                                 {"name": "ac_lower_oversize", "type": "length", "default": 0.0}]}]}
  ]
})j";
    }

    // Runs the body inside a command of the add-on, as the host calls it and in the undo step
    // a command opens: the host's notifications of its writes are delivered after it returns.
    bool command(const std::function<bool()>& body) {
        // Starts as false, so a menu call that never reaches the body is answered as a failure.
        bool result = false;
        // The guard lives inside the probe's function, so the undo step is open for the whole body
        // and closes before the menu call returns.
        probe_task& probe = add_probe(probe_item, [&] {
            undo_step_guard step("Frame Write");
            result = body();
        });
        // The count is kept from before the call, so that the check after it proves the body ran
        // exactly once.
        const int runs = probe.runs;
        EXPECT_EQ(host().menu_command(core_test::menu_id, probe_item), api::err::NoError);
        EXPECT_EQ(probe.runs, runs + 1);
        // The task is unregistered before it is deleted, since the application would otherwise
        // keep a pointer to a destroyed task. It also frees the menu item for the next command()
        // of the same test.
        application().unregister_task(&probe);
        delete &probe;
        return result;
    }

    static API_Guid guid(const char* text) {
        API_Guid g;
        EXPECT_TRUE(g.ConvertFromString(text)) << text;
        return g;
    }
    ::host::Model& model() { return host().model(); }
    std::vector<GS::Guid> frames_in_project() { return model().current_elements().list(element_type::object); }
    // Links have a direction and are stored as pairs of from and to. The two overloads let a test
    // ask for the wall's link to its frame and for the frame's link back separately.
    bool linked(const char* from, const API_Guid& to) { return model().element_links.count({guid(from), to}) > 0; }
    bool linked(const API_Guid& from, const char* to) { return model().element_links.count({from, guid(to)}) > 0; }
    // Locking the layer is how these tests make the host refuse: a frame on it can be neither
    // placed nor changed. It has to follow any placement the test itself needs.
    void lock_layer(std::int32_t index) {
        for (::host::Layer& l : model().layers)
            if (l.index == index) l.locked = true;
    }

    // The frame of the wall as the project holds it, read whole.
    std::unique_ptr<Archi_object> stored_frame(const char* wall) {
        std::unique_ptr<Archi_object> found = wall_frame_record::frame_of_wall(guid(wall));
        EXPECT_NE(found, nullptr) << "no frame for " << wall;
        return found;
    }

    // A record of the wall placed with a new frame on the frame layer.
    std::unique_ptr<wall_frame_record> placed(const char* wall) {
        // The layer, the openings and the outline are set before the placement, as the new frame
        // takes its first values from them. The frame is still marked out of date afterwards;
        // write_frame_from_wall is what clears the mark. The success check is not fatal, so
        // callers test held_frame() themselves.
        auto record = std::make_unique<wall_frame_record>(guid(wall));
        record->set_layer(frame_layer);
        record->collect_openings();
        record->build_wall_outline();
        EXPECT_TRUE(command([&] { return record->place_or_refresh(); }));
        return record;
    }

    const Archi_comp_wall& composite(std::int16_t index) {
        Archi_attribute* a = application().project().spec_cache().get_attribute(std::uint16_t(index),
                                                                                attribute_type::composite);
        auto* c = dynamic_cast<Archi_comp_wall*>(a);
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

// ---- the composite test ----

TEST_F(Frame_write, CompositeWithACoreIsFramedAndOneWithoutIsNot) {
    EXPECT_TRUE(composite_is_framed(composite(stud_composite)));
    EXPECT_FALSE(composite_is_framed(composite(veneer_composite)));
}

TEST_F(Frame_write, PartWithoutDoNotFrameFramesNothing) {
    ::host::LibraryPart* part = nullptr;
    for (::host::LibraryPart& p : model().library)
        if (p.name == u"Tarnwick Wall Frame") part = &p;
    ASSERT_NE(part, nullptr);
    // The parameter is taken out of the host's library part before the first test of the
    // composite. The stud composite, framed in the test above, now gets "no": a part that cannot
    // be asked counts as refusing.
    std::erase_if(part->parameters, [](const ::host::Parameter& p) { return p.name == frame::do_not_frame; });
    EXPECT_FALSE(composite_is_framed(composite(stud_composite)));
}

TEST_F(Frame_write, MissingFramePartFramesNothing) {
    // The part is looked up by its name. The subtype is still in the library under its own name
    // and is not taken in its place.
    for (::host::LibraryPart& p : model().library)
        if (p.name == u"Tarnwick Wall Frame") p.name = u"Another Frame";
    EXPECT_FALSE(composite_is_framed(composite(stud_composite)));
}

// Within the scope the answer is kept for each composite: three questions about two composites
// open the part's parameters twice. When the scope ends the kept answers go with it, so the fourth
// question opens them a third time.
TEST_F(Frame_write, ScopeAsksThePartOncePerComposite) {
    counted_services counted;
    {
        composite_test_scope scope;
        EXPECT_TRUE(composite_is_framed(composite(stud_composite)));
        EXPECT_TRUE(composite_is_framed(composite(stud_composite)));
        EXPECT_FALSE(composite_is_framed(composite(veneer_composite)));
        EXPECT_EQ(counted_services::parameter_openings(), 2);
    }
    EXPECT_TRUE(composite_is_framed(composite(stud_composite)));
    EXPECT_EQ(counted_services::parameter_openings(), 3) << "outside a scope every test asks the part";
}

// ---- creation ----

TEST_F(Frame_write, WallsWhoseCompositeIsNotFramedGetNoFrame) {
    // Two ways of having no frame: a composite without a core, and a wall with a plain fill and no
    // composite at all. In both the record holds no frame, and placing it answers false instead of
    // making an empty one.
    for (const char* wall : {veneer_wall, plain_wall}) {
        wall_frame_record record(guid(wall));
        record.create_frame_object();
        EXPECT_EQ(record.held_frame(), nullptr) << wall;
        EXPECT_FALSE(command([&] { return record.place_or_refresh(); })) << wall;
    }
    EXPECT_TRUE(frames_in_project().empty());
}

// One wall and the radius its frame should carry. The text is used as the test's name, so it may
// hold only letters and digits and must differ between cases.
struct radius_case {
    const char* what;
    const char* wall;
    double radius;
};

class Frame_radius : public Frame_write, public ::testing::WithParamInterface<radius_case> {};

// The two arc walls differ in the sign of their angle, yet both give 4 / (2 sin(pi / 4)) = 2.828.
// The sign of the turn is therefore not to be read from this value, and 0 stands for a straight
// wall.
TEST_P(Frame_radius, IsZeroStraightAndPositiveWhicheverWayTheWallTurns) {
    wall_frame_record record(guid(GetParam().wall));
    record.create_frame_object();
    ASSERT_NE(record.held_frame(), nullptr);
    EXPECT_NEAR(record.held_frame()->get_length(frame::wall_radius), GetParam().radius, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Walls, Frame_radius,
                         ::testing::Values(radius_case{"Straight", framed_wall, 0.0},
                                           radius_case{"TurningLeft", left_arc_wall, quarter_radius},
                                           radius_case{"TurningRight", right_arc_wall, quarter_radius}),
                         [](const ::testing::TestParamInfo<radius_case>& info) { return info.param.what; });

// A reference line location as the wall stores it, and whether the frame is then flipped: 1 and 2
// flip it, 0 and 3 do not.
struct flip_case {
    std::int32_t location;
    bool flip;
};

class Frame_flip : public Frame_write, public ::testing::WithParamInterface<flip_case> {};

TEST_P(Frame_flip, FollowsTheReferenceLineLocation) {
    // The location is changed in the host's model before a record exists, so both the placement
    // and the full write see the wall as it will stay.
    model().current_elements().find(guid(framed_wall))->set_field<std::int32_t>(api::rec::element::WallReferenceLocation,
                                                                                GetParam().location);
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    // A second record knows nothing of the first one's frame object. It has to find the frame
    // through the project, and it needs its own outline before the full write.
    wall_frame_record again(guid(framed_wall));
    again.build_wall_outline();
    ASSERT_TRUE(command([&] { return write_frame_from_wall(again); }));
    std::unique_ptr<Archi_object> stored = stored_frame(framed_wall);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_boolean(frame::flip), GetParam().flip);
    EXPECT_EQ(stored->get_boolean(frame::composite_flipped), GetParam().flip);
}

// Once written, a frame lets go of its values: handing the frame to a junction reads none
// of them back, and what is read of it later is the project's, its flip included.
TEST_P(Frame_flip, AWrittenFrameThatLetGoOfItsValuesIsHandedOutWithoutReadingThem) {
    model().current_elements().find(guid(framed_wall))->set_field<std::int32_t>(api::rec::element::WallReferenceLocation,
                                                                                GetParam().location);
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    ASSERT_TRUE(command([&] { return write_frame_from_wall(*record); }));
    Archi_object* frame = record->held_frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->is_loaded());
    record->let_go_of_frame_values();
    EXPECT_FALSE(frame->is_loaded());
    EXPECT_FALSE(frame->has_parameters());

    // The order of these checks matters. Asking for the frame must not load it, but get_boolean
    // further down reads the values back on demand, so is_loaded has to be tested before the first
    // value is asked for.
    EXPECT_EQ(record->frame_object(), frame) << "the same frame object";
    EXPECT_FALSE(frame->is_loaded()) << "handed out without reading its values back";
    EXPECT_FALSE(frame->is_changed());
    EXPECT_EQ(frame->get_boolean(frame::flip), GetParam().flip);
    EXPECT_EQ(frame->get_boolean(frame::composite_flipped), GetParam().flip);
    std::unique_ptr<Archi_object> stored = stored_frame(framed_wall);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(frame->equals(*stored)) << "the values read again are those stored";
}

// A written frame that let go of its values keeps what a junction with it takes, each value
// equal to its stored frame's; linking a wall to it hands the junction those values without
// reading the frame back, and what the junction holds is the stored frame's.
TEST_P(Frame_flip, AWrittenFrameKeepsWhatAJunctionTakesOfItAndLinkingReadsNoFrameBack) {
    // Both walls get the location under test, since each will be one side of the junction.
    for (const char* wall : {framed_wall, window_wall})
        model().current_elements().find(guid(wall))->set_field<std::int32_t>(api::rec::element::WallReferenceLocation,
                                                                            GetParam().location);
    std::unique_ptr<wall_frame_record> partner = placed(framed_wall);
    std::unique_ptr<wall_frame_record> other = placed(window_wall);
    for (wall_frame_record* record : {partner.get(), other.get()}) {
        ASSERT_TRUE(command([&] { return write_frame_from_wall(*record); }));
        record->let_go_of_frame_values();
        ASSERT_NE(record->held_frame(), nullptr);
        ASSERT_FALSE(record->held_frame()->is_loaded());
    }
    std::unique_ptr<Archi_object> stored = stored_frame(framed_wall);
    ASSERT_NE(stored, nullptr);
    const partner_frame_summary from_stored = summarize_partner_frame(*stored);
    // Guards the comparisons below: two empty skin lists would be equal and prove nothing.
    ASSERT_FALSE(from_stored.skins_at_start.empty()) << "a framed wall's frame has skins";
    EXPECT_EQ(from_stored.flipped, GetParam().flip);

    // Declared outside the counted block so that the values outlive it. Reading the stored frame
    // took place before the block, and the comparisons come after, so the counts cover
    // partner_values() alone.
    std::optional<partner_frame_summary> kept;
    {
        counted_services counted;
        kept = partner->partner_values();
        EXPECT_EQ(counted_services::element_memo_reads(), 0) << "the kept values are handed out";
        EXPECT_EQ(counted_services::part_parameter_reads(), 0);
    }
    ASSERT_TRUE(kept.has_value());
    EXPECT_FALSE(partner->held_frame()->is_loaded());
    using check = std::function<bool(const partner_frame_summary&, const partner_frame_summary&)>;
    // Each value is compared on its own and named, so a failure tells which one was not kept
    // instead of just that the summaries differ.
    const std::pair<const char*, check> values[] = {
        {"composite name", [](auto& a, auto& b) { return a.composite_name == b.composite_name; }},
        {"composite GUID", [](auto& a, auto& b) { return a.composite_guid_text == b.composite_guid_text; }},
        {"flip", [](auto& a, auto& b) { return a.flipped == b.flipped; }},
        {"placed", [](auto& a, auto& b) { return a.placed == b.placed; }},
        {"frame GUID", [](auto& a, auto& b) { return a.guid == b.guid; }},
        {"skins at its start", [](auto& a, auto& b) { return a.skins_at_start == b.skins_at_start; }},
        {"skins at its end", [](auto& a, auto& b) { return a.skins_at_end == b.skins_at_end; }},
    };
    for (const auto& [what, same] : values) EXPECT_TRUE(same(*kept, from_stored)) << what;

    place_frames task;
    {
        counted_services counted;
        // The flags choose the ends, true for the start and false for the end: the start of the
        // window wall's frame is joined to the end of its partner. That is why
        // junction_at_end(true) is examined below, and why its skins are compared with
        // skins_at_end.
        task.join_wall_ends(*other, true, *partner, false);
        EXPECT_EQ(counted_services::element_memo_reads(), 0) << "linking reads no partner frame back";
        EXPECT_EQ(counted_services::part_parameter_reads(), 0);
    }
    EXPECT_FALSE(partner->held_frame()->is_loaded());
    EXPECT_FALSE(other->held_frame()->is_loaded());
    const junction_end& end = other->junction_at_end(true);
    EXPECT_EQ(end.partner_text(), partner->guid_text());
    EXPECT_EQ(end.composite_name(), from_stored.composite_name);
    EXPECT_EQ(end.composite_guid_text(), from_stored.composite_guid_text);
    EXPECT_EQ(end.partner_flipped(), GetParam().flip);
    ASSERT_NE(end.partner_frame(), nullptr);
    EXPECT_EQ(end.partner_frame()->guid(), stored->guid());
    EXPECT_EQ(end.partner_frame()->skins(), from_stored.skins_at_end) << "the partner meets with its end";
}

INSTANTIATE_TEST_SUITE_P(Locations, Frame_flip,
                         ::testing::Values(flip_case{0, false}, flip_case{1, true}, flip_case{2, true},
                                           flip_case{3, false}),
                         [](const ::testing::TestParamInfo<flip_case>& info) {
                             return "Location" + std::to_string(info.param.location);
                         });

// Covers what one placement leaves in the project: exactly one frame, a link in either direction,
// observation by the add-on, and the wall's GUID as text among the frame's own parameters. The
// values are read from a freshly loaded object, so they are known to have been stored.
TEST_F(Frame_write, NewFrameIsLinkedBothWaysObservedAndMarkedOutOfDate) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    ASSERT_NE(record->held_frame(), nullptr);
    const API_Guid frame_guid = record->held_frame()->guid();
    ASSERT_EQ(frames_in_project(), std::vector<GS::Guid>{frame_guid});
    EXPECT_TRUE(linked(framed_wall, frame_guid));
    EXPECT_TRUE(linked(frame_guid, framed_wall));
    EXPECT_TRUE(record->held_frame()->is_observed());

    std::unique_ptr<Archi_object> stored = stored_frame(framed_wall);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->layer(), frame_layer);
    EXPECT_TRUE(stored->get_boolean(frame::frame_out_of_date)) << "until the full write";
    EXPECT_EQ(stored->get_string(frame::wall_guid), to_unicode(guid_to_string(guid(framed_wall))));
    EXPECT_EQ(stored->get_string(frame::composite_name), u"Timber Stud 90");
    EXPECT_TRUE(stored->get_boolean(frame::get_values));
    EXPECT_EQ(stored->get_integer(frame::wf_update_all), 1) << "raised by the part's script, set back once reported";
    for (int flag = 1; flag <= 4; ++flag) EXPECT_EQ(stored->option_flag(flag), 1) << flag;
}

TEST_F(Frame_write, PlacedFrameIsMovedNotMadeAgain) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    ASSERT_NE(record->held_frame(), nullptr);
    const API_Guid frame_guid = record->held_frame()->guid();

    junction_end moved_start;
    // A free end with no partner, moved to (0.5, 0.25). The frame stands at its start junction, so
    // this alone has to move it on the second place_or_refresh.
    moved_start.set("", nullptr, false, Archi_point(0.5, 0.25, 0.0), 0.0, 0.0, junction_kind::free_end, 0);
    record->set_start_junction(moved_start);
    ASSERT_TRUE(command([&] { return record->place_or_refresh(); }));

    EXPECT_EQ(frames_in_project(), std::vector<GS::Guid>{frame_guid});
    std::unique_ptr<Archi_object> stored = stored_frame(framed_wall);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->position().x(), 0.5, 1e-9);
    EXPECT_NEAR(stored->position().y(), 0.25, 1e-9);

    // A record made afresh finds the frame and writes it whole, into the same object.
    wall_frame_record fresh(guid(framed_wall));
    fresh.build_wall_outline();
    ASSERT_TRUE(command([&] { return fresh.place_or_refresh(); }));
    EXPECT_EQ(frames_in_project(), std::vector<GS::Guid>{frame_guid});
    EXPECT_FALSE(stored_frame(framed_wall)->get_boolean(frame::frame_out_of_date));
}

// ---- refusals ----

TEST_F(Frame_write, RefusedPlacementLeavesNoFrameAndNoLink) {
    // The layer is locked before the record is placed, so the host refuses the creation itself and
    // no link is attempted on a missing element. The frame object remains in the record, unplaced.
    lock_layer(frame_layer);
    auto record = std::make_unique<wall_frame_record>(guid(framed_wall));
    record->set_layer(frame_layer);
    record->build_wall_outline();
    EXPECT_FALSE(command([&] { return record->place_or_refresh(); }));
    EXPECT_TRUE(frames_in_project().empty());
    EXPECT_TRUE(model().element_links.empty());
    ASSERT_NE(record->held_frame(), nullptr) << "the refused frame stays with the record";
    EXPECT_FALSE(record->held_frame()->is_placed());
}

TEST_F(Frame_write, PlacementRefusedAtItsLinkIsTakenBackWhole) {
    // With no function in the slot for linking, the frame can be created but its link fails. The
    // record then has to remove the frame it has just made, as without a link no later record
    // could find it from the wall.
    Archi_frame::host::boundary().table.slot[api::ElementLink] = nullptr;
    auto record = std::make_unique<wall_frame_record>(guid(framed_wall));
    record->set_layer(frame_layer);
    record->build_wall_outline();
    EXPECT_FALSE(command([&] { return record->place_or_refresh(); }));
    EXPECT_TRUE(frames_in_project().empty()) << "no frame that no wall is linked to";
    EXPECT_TRUE(model().element_links.empty());
}

TEST_F(Frame_write, RefusedStoreIsReportedAndChangesNothing) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    ASSERT_TRUE(command([&] { return write_frame_from_wall(*record); }));
    const GS::Guid frame_guid = record->held_frame()->guid();
    // A copy of the whole element, not a reference, so that later changes in the model would show
    // up in the comparison.
    const ::host::Element before = *model().current_elements().find(frame_guid);

    // The wall is lengthened from 6 to 7 so that the refused write would really have changed the
    // frame. Without a difference the element would stay equal even if the refusal were ignored.
    model().current_elements().find(guid(framed_wall))->set_field<double>(api::rec::element::WallEnd, 7.0);
    lock_layer(frame_layer);
    wall_frame_record again(guid(framed_wall));
    again.build_wall_outline();
    EXPECT_FALSE(command([&] { return write_frame_from_wall(again); }));
    EXPECT_TRUE(*model().current_elements().find(frame_guid) == before);

    // The mark had been cleared by the full write, so setting it is a real change too, and the
    // locked layer must refuse it in the same way.
    EXPECT_FALSE(command([&] { return again.mark_out_of_date(); }));
    EXPECT_TRUE(*model().current_elements().find(frame_guid) == before);
}

TEST_F(Frame_write, SharedProjectWritesOnlyAFrameTheUserCanReserve) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    const GS::Guid frame_guid = record->held_frame()->guid();
    const ::host::Element before = *model().current_elements().find(frame_guid);
    // The project becomes shared only after the frame is placed, so the placement needs no
    // reservation. While offline, neither the full write nor the mark may touch the frame; once
    // online, the write reserves it first and then succeeds.
    model().sharing.shared = true;
    model().sharing.online = false;  // nothing can be reserved

    wall_frame_record offline(guid(framed_wall));
    offline.build_wall_outline();
    EXPECT_FALSE(command([&] { return write_frame_from_wall(offline); }));
    EXPECT_FALSE(command([&] { return offline.mark_out_of_date(); }));
    EXPECT_TRUE(*model().current_elements().find(frame_guid) == before);

    model().sharing.online = true;
    wall_frame_record online(guid(framed_wall));
    online.build_wall_outline();
    EXPECT_TRUE(command([&] { return write_frame_from_wall(online); }));
    EXPECT_EQ(model().sharing.reservations[frame_guid], 2) << "held by the user";
}

TEST_F(Frame_write, FullWriteWithoutAPlacedFrameWritesNothing) {
    wall_frame_record record(guid(framed_wall));
    // create_frame_object makes the frame in memory only. The full write fills frames that are
    // already placed and does not place one itself, so it answers false; the veneer wall fails
    // earlier, having no frame at all.
    record.create_frame_object();
    ASSERT_NE(record.held_frame(), nullptr);
    EXPECT_FALSE(command([&] { return write_frame_from_wall(record); })) << "the frame is not in the project";
    EXPECT_TRUE(frames_in_project().empty());
    wall_frame_record unframed(guid(veneer_wall));
    EXPECT_FALSE(command([&] { return write_frame_from_wall(unframed); }));
}

TEST_F(Frame_write, OutOfDateMarkIsStored) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    // The full write comes first because a newly placed frame is already marked. Without clearing
    // the mark, the last check would pass even if mark_out_of_date did nothing.
    wall_frame_record written(guid(framed_wall));
    written.build_wall_outline();
    ASSERT_TRUE(command([&] { return write_frame_from_wall(written); }));
    ASSERT_FALSE(stored_frame(framed_wall)->get_boolean(frame::frame_out_of_date));

    // No outline is built for this record: setting the mark does not need one, unlike the full
    // write.
    wall_frame_record changed(guid(framed_wall));
    EXPECT_TRUE(command([&] { return changed.mark_out_of_date(); }));
    EXPECT_TRUE(stored_frame(framed_wall)->get_boolean(frame::frame_out_of_date));
}

TEST_F(Frame_write, MarkerIsTheDetailLinkedToTheFrame) {
    std::unique_ptr<wall_frame_record> record = placed(framed_wall);
    EXPECT_EQ(record->frame_marker(), nullptr) << "no detail linked yet";
    Archi_detail marker;
    marker.set_name(u"Wall Frame");
    marker.set_position(Archi_point(0, 0, 0));
    // The detail is stored first, and the link is tried only when that succeeded, since a link
    // needs both elements in the project.
    ASSERT_TRUE(command([&] {
        return marker.replace(&application().project().plan()) &&
               link_elements(record->held_frame()->guid(), marker.guid());
    }));

    std::unique_ptr<Archi_detail> found = record->frame_marker();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->guid(), marker.guid());
}

// ---- outline arrays ----

Archi_polygon square(double x0, double y0, double size, bool clockwise) {
    // The corners run counter-clockwise from the lower left. Reversing them also changes the first
    // corner, to the upper left, which matters to tests that compare coordinates in order.
    std::vector<Archi_point> corners = {{x0, y0, 0}, {x0 + size, y0, 0}, {x0 + size, y0 + size, 0}, {x0, y0 + size, 0}};
    if (clockwise) std::reverse(corners.begin(), corners.end());
    return Archi_polygon(Archi_path(corners, true));
}

Archi_polygon pentagon(double x0) {
    return Archi_polygon(Archi_path(
        std::vector<Archi_point>{{x0, 0, 0}, {x0 + 2, 0, 0}, {x0 + 2, 1, 0}, {x0 + 1, 2, 0}, {x0, 1, 0}}, true));
}

// Tests of the outline arrays alone. The frame is made in memory and never placed, so
// write_wall_polygon can be called without a command and its result read straight from the
// record's frame.
class Frame_outline : public Frame_write {
protected:
    void SetUp() override {
        // The base has to set up the host and its project first; the record made next looks up its
        // wall there.
        Frame_write::SetUp();
        record_ = std::make_unique<wall_frame_record>(guid(framed_wall));
        record_->create_frame_object();
        ASSERT_NE(record_->held_frame(), nullptr);
    }
    Archi_object& object() { return *record_->held_frame(); }
    std::vector<std::vector<double>> rows(const char* name, bool integer) {
        // Reads a whole table at its present size, unused places included, so that leftovers of an
        // earlier write are seen. Integers are returned as doubles, which holds these small counts
        // exactly.
        std::vector<std::vector<double>> out(std::size_t(object().first_dimension(name)));
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::int32_t j = 0; j < object().second_dimension(name); ++j)
                out[i].push_back(integer ? object().get_integer(name, std::int32_t(i), j)
                                         : object().get_length(name, std::int32_t(i), j));
        return out;
    }
    void write(std::vector<Archi_polygon> polygons) {
        // Replaces the record's outline and writes it into the same frame again. Calling this
        // twice in a test shows whether the second write clears what the first one left.
        record_->outline() = Archi_poly_collection(polygons);
        record_->write_wall_polygon();
    }
    std::unique_ptr<wall_frame_record> record_;
};

// The square comes in as (0,2), (2,2), (2,0), (0,0) and is written in reverse, from (0,0)
// counter-clockwise. The count row is {4, 0}: even without holes a second column is kept, and its
// 0 says there is no hole.
TEST_F(Frame_outline, OneRectangleIsOneRowTurnedCounterClockwise) {
    write({square(0, 0, 2, true)});
    EXPECT_EQ(rows(frame::wall_polygon_n, true), (std::vector<std::vector<double>>{{4, 0}}));
    EXPECT_EQ(rows(frame::wall_polygon, false), (std::vector<std::vector<double>>{{0, 0, 2, 0, 2, 2, 0, 2}}));
}

// Each polygon has its own row: the outline's vertex count, then the hole's. The first row needs 2
// * (4 + 4) = 16 numbers. The hole is handed in counter-clockwise and written clockwise, opposite
// to its outline, so its first point becomes (1,2).
TEST_F(Frame_outline, TwoPolygonsWithAHoleGiveTheirCountsRowByRow) {
    Archi_polygon outer = square(0, 0, 4, false);
    ASSERT_TRUE(outer.add_hole(square(1, 1, 1, false)));
    write({outer, pentagon(10)});
    EXPECT_EQ(rows(frame::wall_polygon_n, true), (std::vector<std::vector<double>>{{4, 4}, {5, 0}}));
    const auto coordinates = rows(frame::wall_polygon, false);
    ASSERT_EQ(coordinates.size(), 2u);
    ASSERT_EQ(coordinates[0].size(), 16u);
    // The outline counter-clockwise, then the hole clockwise.
    EXPECT_EQ(coordinates[0], (std::vector<double>{0, 0, 4, 0, 4, 4, 0, 4, 1, 2, 2, 2, 2, 1, 1, 1}));
    // The table is as wide as its longest row, so the pentagon's ten numbers are followed by
    // places that belong to no vertex and are not compared.
    EXPECT_EQ(std::vector<double>(coordinates[1].begin(), coordinates[1].begin() + 10),
              (std::vector<double>{10, 0, 12, 0, 12, 1, 11, 2, 10, 1}));
}

TEST_F(Frame_outline, FewerHolesLeaveNoFormerHoleCount) {
    Archi_polygon holed = pentagon(10);
    ASSERT_TRUE(holed.add_hole(square(10.5, 0.25, 0.5, true)));
    write({square(0, 0, 2, false), holed});
    ASSERT_EQ(rows(frame::wall_polygon_n, true), (std::vector<std::vector<double>>{{4, 0}, {5, 4}}));
    // The second polygon had one hole and now has none. If its former 4 stayed in the row, a
    // reader would expect four more vertices after the pentagon's five.
    write({square(0, 0, 2, false), pentagon(10)});
    EXPECT_EQ(rows(frame::wall_polygon_n, true), (std::vector<std::vector<double>>{{4, 0}, {5, 0}}));
}

TEST_F(Frame_outline, EmptyOutlineLeavesNoFormerOutline) {
    write({square(0, 0, 2, false)});
    write({});
    // An empty outline still leaves one row, two columns wide and filled with zeros. A count of 0
    // tells readers that there is nothing, so they need no special case for a table without rows.
    EXPECT_EQ(rows(frame::wall_polygon_n, true), (std::vector<std::vector<double>>{{0, 0}}));
    EXPECT_EQ(rows(frame::wall_polygon, false), (std::vector<std::vector<double>>{{0, 0}}));
}

// ---- opening arrays ----

struct width_case {
    const char* what;
    const char* wall;
    std::int32_t str_columns, len_columns, int_columns;  // as the frame has them
    std::int32_t str_kept, len_kept, int_kept;           // after the write
};

class Frame_opening_widths : public Frame_write, public ::testing::WithParamInterface<width_case> {};

TEST_P(Frame_opening_widths, AreKeptButNeverBelowTheLeast) {
    const width_case& c = GetParam();
    wall_frame_record record(guid(c.wall));
    record.create_frame_object();
    ASSERT_NE(record.held_frame(), nullptr);
    Archi_object& object = *record.held_frame();
    // The widths are set after the frame exists and before the rows are written, as if another
    // command had widened the tables, or an older frame had narrower ones.
    object.set_dimensions(frame::opening_str, 1, c.str_columns);
    object.set_dimensions(frame::opening_len, 1, c.len_columns);
    object.set_dimensions(frame::opening_int, 1, c.int_columns);
    record.collect_openings();
    record.write_opening_rows(false);
    for (const char* name : {frame::opening_guid, frame::opening_str, frame::opening_len, frame::opening_int})
        EXPECT_EQ(object.first_dimension(name), 1) << name;
    EXPECT_EQ(object.second_dimension(frame::opening_str), c.str_kept);
    EXPECT_EQ(object.second_dimension(frame::opening_len), c.len_kept);
    EXPECT_EQ(object.second_dimension(frame::opening_int), c.int_kept);
}

// Each width is tried with and without a window, because a wall without openings still writes a
// row. 7, 12 and 8 stay as they are, while 1, 4 and 2 grow to 3, 9 and 5.
INSTANTIATE_TEST_SUITE_P(
    Widths, Frame_opening_widths,
    ::testing::Values(width_case{"WiderKeptWithAWindow", window_wall, 7, 12, 8, 7, 12, 8},
                      width_case{"NarrowerGrownWithAWindow", window_wall, 1, 4, 2, 3, 9, 5},
                      width_case{"WiderKeptWithoutOpenings", framed_wall, 7, 12, 8, 7, 12, 8},
                      width_case{"NarrowerGrownWithoutOpenings", framed_wall, 1, 4, 2, 3, 9, 5}),
    [](const ::testing::TestParamInfo<width_case>& info) { return info.param.what; });

TEST_F(Frame_write, WallWithoutOpeningsGivesOneEmptyOpeningRow) {
    wall_frame_record record(guid(framed_wall));
    record.create_frame_object();
    ASSERT_NE(record.held_frame(), nullptr);
    Archi_object& object = *record.held_frame();
    // The frame is given two rows and values of openings that are no longer there. Shrinking the
    // tables to one row is not enough, since row 0 would keep its old GUID, ids and sizes, so that
    // row must be emptied as well.
    object.set_dimensions(frame::opening_guid, 2, 1);
    object.set_string(frame::opening_guid, u"{former}", 0, 0);
    object.set_integer(frame::opening_int, 7, 0, 0);
    object.set_integer(frame::opening_int, 8, 0, 1);
    object.set_dimensions(frame::openpoly_len, 2, 4);
    object.set_length(frame::openpoly_len, 3.5, 0, 1);
    object.set_dimensions(frame::opening_extras, 2, 10);
    object.set_length(frame::opening_extras, 0.9, 0, 0);
    record.collect_openings();
    record.write_opening_rows(false);

    EXPECT_EQ(object.first_dimension(frame::opening_guid), 1);
    EXPECT_EQ(object.get_string(frame::opening_guid), u"");
    EXPECT_EQ(object.get_integer(frame::opening_int, 0, 0), 0);
    EXPECT_EQ(object.get_integer(frame::opening_int, 0, 1), 0);
    // These three tables fall back to two columns, the extras from 10 and the polygon lengths from
    // 4. Unlike the text, length and integer tables, they do not keep a greater width.
    for (const char* name : {frame::openpoly_len, frame::openpoly_int, frame::opening_extras}) {
        EXPECT_EQ(object.first_dimension(name), 1) << name;
        EXPECT_EQ(object.second_dimension(name), 2) << name;
    }
    EXPECT_EQ(object.get_length(frame::openpoly_len, 0, 1), 0.0);
    EXPECT_EQ(object.get_length(frame::opening_extras, 0, 0), 0.0);
}

// Placing alone already writes the opening's row, without write_frame_from_wall. One window gives
// one row, and the extras table has its full 10 columns, against the 2 of a wall without openings.
TEST_F(Frame_write, WindowGivesItsRowToTheFrame) {
    std::unique_ptr<wall_frame_record> record = placed(window_wall);
    std::unique_ptr<Archi_object> stored = stored_frame(window_wall);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->first_dimension(frame::opening_guid), 1);
    EXPECT_EQ(stored->get_string(frame::opening_guid), to_unicode(guid_to_string(guid(window))));
    EXPECT_EQ(stored->second_dimension(frame::opening_extras), 10);
}

}  // namespace
}  // namespace placement_test

// "Reference Frames" end to end on the framed sample house, through the host's menu, with
// the truck point clicked by the scripted user: identifiers in delivery order, a marker at
// each frame's middle linked with it both ways, the junction texts; a second run that
// places no second marker and goes on with the numbers; circular mode; a cancelled click;
// a truck on a hidden layer; and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application.h"
#include "core/localised_strings.h"
#include "attributes/project_settings.h"
#include "services/property_tree.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "framing/referencing/frame_marker.h"
#include "host/app/host.h"
#include "host/app/plan_svg.h"
#include "host/model/model.h"
#include "host/user/scripted_user.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"

namespace reference_frames_e2e {
namespace {

using namespace Archi_frame;
namespace pf = part_names::frame;
using namespace test_support::sample_house;
using test_support::guid_of;

constexpr std::int16_t hidden_layer = 4;

// The sample house with the truck part loaded; `truck_layer` > 0 places a truck object at
// (20, -3) on that layer, made hidden when it is `hidden_layer`, and `second_truck` another
// at (-20, 3).
std::string sample_house(std::int16_t truck_layer = 0, bool second_truck = false) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json project = nlohmann::json::parse(in);
    project["library"].push_back(part_names::truck::part);
    if (truck_layer > 0) {
        project["layers"].push_back({{"index", hidden_layer}, {"name", "Site"}, {"hidden", true}});
        project["objects"] = nlohmann::json::array(
            {{{"guid", "{5A3E6F20-7C1D-4B2A-9E0A-0000000000F1}"}, {"part", part_names::truck::part},
              {"position", {20, -3}}, {"layer", truck_layer}}});
        if (second_truck)
            project["objects"].push_back({{"guid", "{5A3E6F20-7C1D-4B2A-9E0A-0000000000F2}"},
                                          {"part", part_names::truck::part}, {"position", {-20, 3}}, {"layer", 1}});
    }
    return project.dump(1);
}

class Reference_frames : public placement_test::Project_host {
protected:
    Reference_frames() : Project_host("stavework-reference-frames") {}

    void frame_the_house(std::int16_t truck_layer = 0, bool second_truck = false) {
        open(sample_house(truck_layer, second_truck));
        run_menu("Place Frames", framed_walls);
    }
    void reference_with_click(double x, double y) {
        host().user().click(x, y);
        run_menu("Reference Frames");
    }

    // A wall drawn like the west wall and framed, then "Reference Frames" (the truck is
    // known by then): the new frame's identifier.
    std::string add_framed_wall(const std::string& name, double x0, double y0, double x1, double y1) {
        std::string error;
        EXPECT_TRUE(host().add_wall(guid_of(west), name, x0, y0, x1, y1, &error)) << error;
        const host::Element* added = host().named_element(name);
        if (!added) return "?";
        const GS::Guid wall = added->guid;
        host().select({wall});
        EXPECT_EQ(host().menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        host().select({});
        EXPECT_EQ(host().menu_command("Reference Frames"), std::optional<api::GSErrCode>(0));
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(wall);
        return frame ? to_ansi(frame->get_string(pf::panel_id)) : "?";
    }
    std::unique_ptr<Archi_object> frame_of(const char* wall) { return wall_frame_record::frame_of_wall(guid_of(wall)); }
    std::string panel_id(const char* wall) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        return frame ? to_ansi(frame->get_string(pf::panel_id)) : "?";
    }
    // Copies of the elements of the type on every layer and story that `keep` accepts.
    template <typename T>
    std::vector<std::unique_ptr<T>> elements(std::uint32_t type, bool (*keep)(const T&)) {
        std::vector<std::unique_ptr<T>> out;
        Archi_plan& plan = application().project().plan();
        Archi_select found(&plan, 20);
        if (plan.set_filter(0, type, nullptr, 0)) plan.collect(&found);
        for (std::int32_t i = 0; i < found.count(); ++i)
            if (auto* e = dynamic_cast<const T*>(found.pick_at(i)->element()); e && keep(*e))
                out.push_back(std::make_unique<T>(*e));
        return out;
    }
    std::vector<std::unique_ptr<Archi_detail>> details() {
        return elements<Archi_detail>(element_type::detail, [](const Archi_detail&) { return true; });
    }
    std::vector<std::unique_ptr<Archi_object>> trucks() {
        return elements<Archi_object>(element_type::object,
                                      [](const Archi_object& o) { return o.part_name() == part_names::truck::part; });
    }
    // The frame's walls in the order of their frames' distance from the point, nearest first.
    std::vector<const char*> by_distance(const std::vector<const char*>& walls, const Archi_point& truck) {
        std::vector<std::pair<double, const char*>> d;
        for (const char* w : walls) {
            std::unique_ptr<Archi_object> f = frame_of(w);
            d.push_back({((f->position() + f->end_point()) / 2.0).distance_2d(truck), w});
        }
        std::sort(d.begin(), d.end());
        std::vector<const char*> out;
        for (const auto& [distance, w] : d) out.push_back(w);
        return out;
    }
    void set_interior(const char* wall, const char* prefix) {
        host().run_command([&] {
            std::unique_ptr<Archi_object> frame = frame_of(wall);
            frame->set_boolean(pf::wf_exterior, false);
            frame->set_string(pf::wf_frame_prefix, wide_string(prefix));
            ASSERT_TRUE(frame->store());
        }, "Interior frame");
    }
    // A text setting, made when missing.
    void set_text_setting(const std::string& key, const std::string& text) {
        Archi_settings_handle settings = application().project().settings();
        ASSERT_TRUE(settings.valid());
        ASSERT_TRUE(settings->set_text(key, text, "", "", false, false, Archi_property::String, false));
    }
};

TEST_F(Reference_frames, NumbersEveryFrameNearestFirstWithAMarkerAtItsMiddle) {
    frame_the_house();
    const Archi_point truck(-5, -1, 0);
    reference_with_click(truck.x(), truck.y());

    // Every frame of the house is exterior with the prefix E: numbered by distance alone.
    const std::vector<const char*> order = by_distance(framed_walls, truck);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(panel_id(order[i]), "E" + std::to_string(i + 1));
    EXPECT_EQ(panel_id(west), "E1");
    EXPECT_EQ(panel_id(east), "E8");

    std::vector<std::unique_ptr<Archi_detail>> markers = details();
    ASSERT_EQ(markers.size(), framed_walls.size());
    for (const char* wall : framed_walls) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        EXPECT_EQ(frame->name(), panel_id(wall));
        std::unique_ptr<Archi_detail> marker = place_frames::marker_of_frame(*frame);
        ASSERT_TRUE(marker) << panel_id(wall);
        EXPECT_EQ(to_ansi(marker->id()), panel_id(wall));
        EXPECT_EQ(to_ansi(marker->detail_name()), "Wall Frame");
        const Archi_point middle = (frame->position() + frame->end_point()) / 2.0;
        EXPECT_NEAR(marker->marker_position().distance_2d(middle), 0.0, 1e-9) << panel_id(wall);
        // Facing away from the frame's right-hand normal, towards it when flipped.
        const double facing = KVRFraming::marker_placement_of(frame->position(), frame->end_point(), 0.0,
                                                              frame->get_boolean(pf::flip)).angle;
        EXPECT_NEAR(std::remainder(marker->marker_angle() - facing, 2 * std::numbers::pi), 0.0, 1e-9);
        EXPECT_EQ(marker->layer(), frame->layer());
        // Linked both ways, the frame first among the marker's links.
        std::vector<API_Guid> links;
        ASSERT_TRUE(linked_elements(marker->guid(), links));
        ASSERT_FALSE(links.empty());
        EXPECT_EQ(links.front(), frame->guid());
    }
    // The click outside the walls left one truck there, on the frame layer.
    std::vector<std::unique_ptr<Archi_object>> placed = trucks();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0]->position().distance_2d(truck), 0.0, 1e-9);
    EXPECT_EQ(placed[0]->layer(), 3);
}

TEST_F(Reference_frames, EachFrameLearnsTheIdentifiersAtItsEnds) {
    frame_the_house();
    reference_with_click(-5, -1);
    std::map<std::string, std::string> id_of_wall;
    for (const char* wall : framed_walls) id_of_wall[guid_to_string(guid_of(wall))] = panel_id(wall);
    std::size_t ends = 0, rows = 0;
    for (const char* wall : framed_walls) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        for (std::int32_t end = 0; end < 2; ++end) {
            const std::string partner = to_ansi(frame->get_string(pf::end_junc_guid, end, 0));
            if (!id_of_wall.count(partner)) continue;
            ++ends;
            EXPECT_EQ(to_ansi(frame->get_string(pf::end_junc_str, end, 0)), id_of_wall[partner]) << panel_id(wall);
            if (std::lround(frame->get_integer(pf::end_junc_int, end, 2)) != 1) continue;
            // The frame's own identifier went into the partner's row for this wall.
            std::unique_ptr<Archi_object> other = wall_frame_record::frame_of_wall(guid_of(partner.c_str()));
            for (std::int32_t r = 0; r < other->first_dimension(pf::junction_guid); ++r)
                if (to_ansi(other->get_string(pf::junction_guid, r, 0)) == guid_to_string(guid_of(wall))) {
                    ++rows;
                    EXPECT_EQ(to_ansi(other->get_string(pf::junction_str, r, 0)), panel_id(wall));
                }
        }
    }
    // Six corners (twelve ends), the bedroom against the hall and the hall's two ends.
    EXPECT_GE(ends, 12u);
    EXPECT_GE(rows, 1u);
}

TEST_F(Reference_frames, ASecondRunPlacesNoSecondMarkerAndGoesOnWithTheNumbers) {
    frame_the_house();
    reference_with_click(-5, -1);
    const std::size_t markers = details().size();
    const std::string first_ids = panel_id(west) + panel_id(east);

    // A new framed wall: the next run finds the truck placed by the click, asks nothing,
    // and gives only the new frame an identifier, after the highest.
    EXPECT_EQ(add_framed_wall("Porch", -4, 0, -4, 6), "E9");
    EXPECT_EQ(details().size(), markers + 1);
    EXPECT_EQ(panel_id(west) + panel_id(east), first_ids);
    EXPECT_EQ(trucks().size(), 1u);

    // A run with every frame marked changes nothing.
    const std::string before = saved();
    run_menu("Reference Frames");
    EXPECT_EQ(saved(), before);
}

TEST_F(Reference_frames, CircularModeGoesRoundTheOutlineFromTheNearestFrame) {
    frame_the_house();
    set_interior(hall, "I");
    set_interior(bedroom, "I");
    {
        Archi_settings_handle settings = application().project().settings();
        ASSERT_TRUE(settings.valid());
        ASSERT_TRUE(settings->set_number("Reference Circular", 1, "", "", false, false, "", "", "", false));
    }
    // Farthest first for the interior frames; the outline still starts at the nearest.
    set_text_setting("Reference From Truck", "Farthest To Nearest");
    reference_with_click(-5, -1);

    // The west frame is nearest the truck; the outline runs on along its end.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {west, "E1"}, {south_west, "E2"}, {south_east, "E3"}, {east, "E4"}, {north, "E5"}, {bay, "E6"},
        {hall, "I1"}, {bedroom, "I2"},  // farthest first
    };
    for (const auto& [wall, id] : expected) EXPECT_EQ(panel_id(wall), id);
}

TEST_F(Reference_frames, StoryPrefixesKeyTheNumbersOfTheirStory) {
    frame_the_house();
    // The settings page keeps one child per story under the key.
    set_text_setting("Story Reference Prefix\\0", "G");
    reference_with_click(-5, -1);
    EXPECT_EQ(panel_id(west), "GE1");
    EXPECT_EQ(panel_id(east), "GE8");
    // The next run on the story goes on after GE8, with no letter suffixes.
    EXPECT_EQ(add_framed_wall("Porch", -4, 0, -4, 6), "GE9");
}

TEST_F(Reference_frames, FramesThatNameOneWallAreEachWrittenBack) {
    frame_the_house();
    // The hall's frame claims the bedroom's wall too: both are numbered, marked and written.
    host().run_command([&] {
        std::unique_ptr<Archi_object> frame = frame_of(hall);
        frame->set_string(pf::wall_guid, wide_string(guid_to_string(guid_of(bedroom))));
        ASSERT_TRUE(frame->store());
    }, "Same wall");
    reference_with_click(-5, -1);
    EXPECT_FALSE(panel_id(hall).empty());
    EXPECT_FALSE(panel_id(bedroom).empty());
    EXPECT_NE(panel_id(hall), panel_id(bedroom));
    EXPECT_EQ(details().size(), framed_walls.size());
}

TEST_F(Reference_frames, ACancelledClickChangesNothing) {
    frame_the_house();
    const std::string before = saved();
    host().user().cancel_input();
    run_menu("Reference Frames");
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(details().empty());
    EXPECT_EQ(panel_id(west), "");
}

TEST_F(Reference_frames, ATruckOnAHiddenLayerIsFound) {
    frame_the_house(hidden_layer);
    // No click is queued: asking for one would end the command with an unanswered input.
    run_menu("Reference Frames");
    const Archi_point truck(20, -3, 0);
    const std::vector<const char*> order = by_distance(framed_walls, truck);
    EXPECT_EQ(panel_id(order.front()), "E1");
    EXPECT_EQ(panel_id(order.back()), "E8");
    EXPECT_EQ(trucks().size(), 1u);
}

TEST_F(Reference_frames, ThePlanPictureDrawsTheMarkersWithTheirIdentifiersAndTheTruck) {
    frame_the_house();
    EXPECT_EQ(host::plan_svg(host().model()).find("id=\"markers\""), std::string::npos);
    reference_with_click(-5, -1);
    const std::string svg = host::plan_svg(host().model());
    for (const char* wall : framed_walls) {
        const std::string id = panel_id(wall);
        EXPECT_NE(svg.find("data-id=\"" + id + "\"><circle"), std::string::npos) << id;
        EXPECT_NE(svg.find(">" + id + "</text>"), std::string::npos) << id;
    }
    EXPECT_NE(svg.find("<g class=\"truck\" data-x=\"-5.00\" data-y=\"-1.00\">"), std::string::npos);
}

TEST_F(Reference_frames, TwoTrucksAreSaidAndNothingIsNumbered) {
    frame_the_house(hidden_layer, true);
    const std::string before = saved();
    run_menu("Reference Frames");
    ASSERT_EQ(DG::ShownAlerts().size(), 1u);
    const DG::Alert& alert = DG::ShownAlerts().front();
    EXPECT_NE((alert.largeText + alert.smallText).find(u"multiple truck drop off objects"), std::u16string::npos);
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(details().empty());
}

TEST_F(Reference_frames, UndoRestoresTheProjectExactly) {
    frame_the_house();
    const std::string before = saved();
    reference_with_click(-5, -1);
    EXPECT_NE(saved(), before);
    std::string step;
    ASSERT_TRUE(host().undo(&step));
    EXPECT_EQ(step, "Reference Panels");
    EXPECT_EQ(saved(), before);
}

}  // namespace
}  // namespace reference_frames_e2e

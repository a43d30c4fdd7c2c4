// "Elevate Frames" end to end on the framed and referenced sample house, through the host's
// menu and the options dialog: one elevation per marked frame (the frame copy at the
// origin, a member per frame-element row, a fill per panel, each on its skin's layer); a
// second run that changes nothing; a moved wall whose elevation alone is rebuilt; a custom
// frame left as it is; a drawing that cannot be shown, the missing member part and the
// layers' flags; and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "attributes/attribute.h"
#include "attributes/layers.h"
#include "attributes/spec_cache.h"
#include "attributes/specification.h"
#include "drafting/attribute_lookup.h"
#include "drafting/detail.h"
#include "drafting/hatch.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/members/synchronise_elevation.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "host/app/elevation_svg.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/lib_part.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"

namespace elevate_frames_e2e {
namespace {

using namespace Archi_frame;
namespace pf = part_names::frame;
namespace pm = part_names::member;
using namespace test_support::sample_house;
using test_support::guid_of;

// The layers the sample house's skin macros name, as the frame part numbers a second skin
// of one macro.
const std::vector<std::string> skin_layers = {"Framing", "Battens", "Linings", "Linings 3"};

namespace dialog_item {
constexpr short ok = 1, cancel = 2, reelevate_all = 3, dimension = 11;
}
constexpr char dialog[] = "Elevate Frames";

// The sample house (which loads the member part) without the member part when told so,
// with the cutting-list part and a layer for every skin.
std::string sample_house(bool with_member_part = true) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json project = nlohmann::json::parse(in);
    if (!with_member_part) {
        nlohmann::json& library = project["library"];
        library.erase(std::remove(library.begin(), library.end(), pm::part), library.end());
    }
    project["library"].push_back(part_names::cutting_list::part);
    std::int16_t index = 3;
    for (const std::string& name : skin_layers) project["layers"].push_back({{"index", ++index}, {"name", name}});
    return project.dump(1);
}

// What one elevation holds, in the host's element order.
struct elevation {
    std::vector<std::unique_ptr<Archi_object>> frames;   // frame copies
    std::vector<std::unique_ptr<Archi_object>> members;  // framing-member objects
    std::vector<std::unique_ptr<Archi_hatch>> fills;
    std::vector<API_Guid> guids;                         // of everything above
    double scale = 0;
};

class Elevate_frames : public placement_test::Project_host {
protected:
    Elevate_frames() : Project_host("stavework-elevate-frames") {}

    void frame_and_reference(bool with_member_part = true) {
        open(sample_house(with_member_part));
        run_menu("Place Frames", framed_walls);
        host().user().click(-5, -1);
        run_menu("Reference Frames");
        host().clear_log();
        DG::ClearShown();
    }
    void run_menu(const std::string& command, const std::vector<const char*>& walls = {}) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(guid_of(w));
        host().select(selection);
        ASSERT_EQ(host().menu_command(command), std::optional<api::GSErrCode>(0)) << command;
        ASSERT_FALSE(host().escaped_exception()) << *host().escaped_exception();
    }
    // The options dialog answered with "Dimension" (new and out-of-date frames only) or with
    // " Elevate Frames" (every frame), then OK.
    void elevate(bool all = false) {
        host().user().check_item(dialog, all ? dialog_item::reelevate_all : dialog_item::dimension, true);
        host().user().click_item(dialog, dialog_item::ok);
        run_menu("Elevate Frames");
    }

    std::unique_ptr<Archi_object> frame_of(const char* wall) { return wall_frame_record::frame_of_wall(guid_of(wall)); }
    std::unique_ptr<Archi_detail> marker_of(const char* wall) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        return frame ? place_frames::marker_of_frame(*frame) : nullptr;
    }
    bool out_of_date(const char* wall) { return frame_of(wall)->get_boolean(pf::elevation_out_of_date); }

    // The content of the wall's marker drawing, read with that drawing as the current
    // database; the floor plan is current again afterwards.
    elevation elevation_of(const char* wall) {
        elevation out;
        std::unique_ptr<Archi_detail> marker = marker_of(wall);
        EXPECT_TRUE(marker) << wall;
        if (!marker) return out;
        Archi_plan& plan = application().project().plan();
        database_info_record home, drawing;
        EXPECT_TRUE(plan.database_info(home));
        marker->database_info(drawing);
        EXPECT_TRUE(plan.set_database(drawing));
        out.scale = plan.drawing_scale();
        Archi_select objects(&plan, 20), fills(&plan, 20);
        if (plan.set_filter(0, element_type::object, nullptr, 0)) plan.collect(&objects);
        for (std::int32_t i = 0; i < objects.count(); ++i)
            if (const Archi_object* o = Archi_object::as_object(objects.pick_at(i)->element())) {
                out.guids.push_back(o->guid());
                (wall_frame_record::is_frame(*o) ? out.frames : out.members).push_back(o->copy());
            }
        if (plan.set_filter(0, element_type_drafting::hatch, nullptr, 0)) plan.collect(&fills);
        for (std::int32_t i = 0; i < fills.count(); ++i)
            if (const Archi_hatch* h = Archi_hatch::as_hatch(fills.pick_at(i)->element())) {
                out.guids.push_back(h->guid());
                out.fills.emplace_back(h->copy());
            }
        for (auto& f : out.frames) f->load_memo();
        for (auto& m : out.members) m->load_memo();
        for (auto& f : out.fills) f->load_memo();
        plan.use_all();
        EXPECT_TRUE(plan.set_database(home));
        return out;
    }
    std::int16_t layer_named(const std::string& name) { return attribute_index_by_name(attribute_type::layer, name); }
    // The layer a skin's elements go on: the one its "skinLayer" names, else layer 1.
    std::int16_t skin_layer(Archi_object& frame, std::int32_t skin) {
        if (skin < 1 || skin > frame.first_dimension(pf::skin_layer)) return 1;
        const std::int16_t layer = layer_named(to_ansi(frame.get_string(pf::skin_layer, skin - 1)));
        return layer == 0 ? 1 : layer;
    }
    std::int16_t layer_flags(std::int16_t index) {
        std::unique_ptr<Archi_attribute> layer(
            application().project().specification().create_attribute(index, attribute_type::layer));
        auto* l = dynamic_cast<Archi_layer*>(layer.get());
        return l ? l->flags() : -1;
    }
    void set_layer_flags(std::int16_t index, std::int16_t flags) {
        host().run_command([&] {
            std::unique_ptr<Archi_attribute> layer(
                application().project().specification().create_attribute(index, attribute_type::layer));
            auto* l = dynamic_cast<Archi_layer*>(layer.get());
            ASSERT_TRUE(l);
            l->set_flags(flags);
            ASSERT_TRUE(l->write(application().project().spec_cache()));
        }, "Layer flags");
    }
    // A new object of the part in the wall's elevation (at x on its base line).
    API_Guid place_in_elevation(const char* wall, const char* part, double x) {
        API_Guid placed{};
        std::unique_ptr<Archi_detail> marker = marker_of(wall);
        EXPECT_TRUE(marker);
        if (!marker) return placed;
        host().run_command([&] {
            Archi_plan& plan = application().project().plan();
            database_info_record home, drawing;
            ASSERT_TRUE(plan.window_info(home));
            marker->database_info(drawing);
            ASSERT_TRUE(plan.set_window(drawing));
            std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part);
            Archi_object* object = Archi_object::as_object(made.get());
            ASSERT_TRUE(object);
            object->set_position(Archi_point(x, -1.0, 0.0));
            EXPECT_TRUE(object->replace(&plan));
            placed = object->guid();
            ASSERT_TRUE(plan.set_window(home));
        }, "Place in elevation");
        return placed;
    }
    void set_cutting_list(const char* wall, const std::string& name) {
        host().run_command([&] {
            std::unique_ptr<Archi_object> frame = frame_of(wall);
            frame->set_string(pf::cutting_list, to_unicode(name));
            ASSERT_TRUE(frame->store());
        }, "Cutting list");
    }
    std::int32_t integer(Archi_object& o, const char* name, std::int32_t row = 0, std::int32_t column = 0) {
        return std::int32_t(o.get_integer(name, row, column));
    }
};

TEST_F(Elevate_frames, EveryMarkedFrameGetsItsElevation) {
    frame_and_reference();
    elevate();
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        const elevation e = elevation_of(wall);

        // The frame copy at the origin, turned by 0, on story 0, with the frame's values.
        ASSERT_EQ(e.frames.size(), 1u);
        const Archi_object& copy = *e.frames.front();
        EXPECT_NEAR(copy.position().distance_2d(Archi_point(0, 0, 0)), 0.0, 1e-12);
        EXPECT_EQ(copy.angle(), 0.0);
        EXPECT_EQ(copy.floor_index(), 0);
        EXPECT_EQ(e.frames.front()->get_string(pf::panel_id), frame->get_string(pf::panel_id));
        EXPECT_NE(copy.guid(), frame->guid());
        EXPECT_EQ(e.scale, 50.0);

        // One member per frame-element row, in row order, with the row's values.
        const std::int32_t rows = integer(*frame, pf::n_frame_elements);
        ASSERT_GT(rows, 0);
        ASSERT_EQ(std::int32_t(e.members.size()), rows);
        for (std::int32_t r = 0; r < rows; ++r) {
            SCOPED_TRACE("row " + std::to_string(r + 1));
            Archi_object& m = *e.members[std::size_t(r)];
            EXPECT_EQ(m.part_name(), pm::part);
            EXPECT_EQ(m.get_string(pm::member_name), frame->get_string(pf::frame_element_name, r));
            EXPECT_EQ(m.get_string(pm::member_purpose), frame->get_string(pf::frame_element_purpose, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_length), frame->get_length(pf::frame_element_length, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::a), frame->get_length(pf::frame_element_length, r));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_z_position), frame->get_length(pf::frame_element_position, r, 2));
            const std::int32_t type = integer(*frame, pf::frame_element_type_index, r) - 1;
            EXPECT_EQ(m.get_string(pm::member_macro), frame->get_string(pf::member_macro, type));
            EXPECT_DOUBLE_EQ(m.get_length(pm::member_width), frame->get_length(pf::member_width, type));
            EXPECT_NEAR(m.position().x(), frame->get_length(pf::frame_element_position, r, 0), 1e-12);
            EXPECT_NEAR(m.position().y(), frame->get_length(pf::frame_element_position, r, 1), 1e-12);
            EXPECT_NEAR(m.angle(), frame->get_angle(pf::frame_element_direction, r), 1e-12);
            EXPECT_EQ(m.layer(), skin_layer(*frame, integer(*frame, pf::frame_element_skin, r)));
        }

        // One fill per panel, each on its skin's layer.
        const std::int32_t panels = integer(*frame, pf::n_panels);
        ASSERT_EQ(std::int32_t(e.fills.size()), panels);
        for (std::int32_t r = 0; r < panels; ++r)
            EXPECT_EQ(e.fills[std::size_t(r)]->layer(), skin_layer(*frame, integer(*frame, pf::panel_skin, r)));

        EXPECT_FALSE(frame->get_boolean(pf::elevation_out_of_date));
    }
    // The skins' layers were all used: members and fills do not all fall to layer 1.
    std::set<std::int16_t> used;
    for (const char* wall : framed_walls)
        for (const auto& m : elevation_of(wall).members) used.insert(m->layer());
    EXPECT_TRUE(used.count(layer_named("Framing")));
    EXPECT_TRUE(used.count(layer_named("Battens")));
}

TEST_F(Elevate_frames, ASecondRunChangesNothing) {
    frame_and_reference();
    elevate();
    const std::string once = saved();
    elevate();
    EXPECT_EQ(saved(), once);
}

// The bedroom wall's free end is moved out by a metre and its frame updated: the frame's
// layout changes, and its library part marks the elevation out of date.
TEST_F(Elevate_frames, AWallWhoseEndMovedHasOnlyItsElevationRebuilt) {
    frame_and_reference();
    elevate();
    std::map<std::string, std::vector<API_Guid>> before;
    for (const char* wall : framed_walls) before[wall] = elevation_of(wall).guids;
    std::string error;
    ASSERT_TRUE(host().stretch_wall(guid_of(bedroom), false, 3.0, 4.0, &error)) << error;
    run_menu("Update Frames", {bedroom});
    EXPECT_TRUE(out_of_date(bedroom));
    for (const char* wall : framed_walls)
        if (std::string_view(wall) != bedroom) EXPECT_FALSE(out_of_date(wall)) << wall;

    elevate();
    for (const char* wall : framed_walls) {
        SCOPED_TRACE(wall);
        EXPECT_FALSE(out_of_date(wall));
        const elevation e = elevation_of(wall);
        if (std::string_view(wall) == bedroom) {
            // The copy is brought in step in place; members and fills are new.
            ASSERT_EQ(e.frames.size(), 1u);
            EXPECT_EQ(e.guids.front(), before[wall].front());
            for (const auto& m : e.members)
                EXPECT_EQ(std::count(before[wall].begin(), before[wall].end(), m->guid()), 0);
            EXPECT_EQ(std::int32_t(e.members.size()), integer(*frame_of(wall), pf::n_frame_elements));
        } else {
            EXPECT_EQ(e.guids, before[wall]);
        }
    }
}

TEST_F(Elevate_frames, ACustomFrameIsNotRebuilt) {
    frame_and_reference();
    elevate();
    const std::vector<API_Guid> before = elevation_of(bedroom).guids;
    host().run_command([&] {
        std::unique_ptr<Archi_object> frame = frame_of(bedroom);
        frame->set_boolean(pf::custom_frame, true);
        ASSERT_TRUE(frame->store());
    }, "Custom frame");
    std::string error;
    ASSERT_TRUE(host().stretch_wall(guid_of(bedroom), false, 3.0, 4.0, &error)) << error;
    run_menu("Update Frames", {bedroom});
    ASSERT_TRUE(out_of_date(bedroom));

    elevate(true);
    EXPECT_EQ(elevation_of(bedroom).guids, before);
    // Its elevation was not brought in step, so the flag stays for the user to see.
    EXPECT_TRUE(out_of_date(bedroom));
}

TEST_F(Elevate_frames, ReelevatingAllRebuildsFramesThatAreUpToDate) {
    frame_and_reference();
    elevate();
    const std::vector<API_Guid> before = elevation_of(west).guids;
    elevate(true);
    const elevation e = elevation_of(west);
    ASSERT_EQ(e.guids.size(), before.size());
    EXPECT_EQ(e.guids.front(), before.front());
    EXPECT_NE(e.guids.back(), before.back());
}

TEST_F(Elevate_frames, WithoutTheMemberPartTheUserIsWarnedAndNoFlagIsCleared) {
    frame_and_reference(false);
    const std::string before = saved();
    elevate();
    ASSERT_EQ(DG::ShownAlerts().size(), 1u);
    EXPECT_EQ(DG::ShownAlerts().front().largeText, u"Loaded Libraries");
    EXPECT_EQ(saved(), before);
    for (const char* wall : framed_walls) EXPECT_TRUE(out_of_date(wall)) << wall;
}

TEST_F(Elevate_frames, AFrameWhoseDrawingCannotBeShownKeepsItsFlag) {
    frame_and_reference();
    // The west marker's drawing is gone from the host: it cannot be brought to the front.
    const std::int32_t gone = marker_of(west)->database_number();
    auto& views = host().model().databases;
    views.erase(std::remove_if(views.begin(), views.end(),
                               [&](const host::View& v) { return std::int32_t(v.number) == gone && v.type == 3; }),
                views.end());
    elevate();
    EXPECT_TRUE(out_of_date(west));
    for (const char* wall : framed_walls)
        if (std::string_view(wall) != west) EXPECT_FALSE(out_of_date(wall)) << wall;
}

// The frame's "cuttingList" names the cutting list the rebuild takes away: its alias stands
// for the standard cutting list, and a name that would pick frames takes nothing away.
struct cutting_list_case {
    const char* name;
    const char* cutting_list;
    std::size_t lists_left;  // of the two placed
};

class Cutting_lists : public Elevate_frames, public ::testing::WithParamInterface<cutting_list_case> {};

TEST_P(Cutting_lists, TheRebuildRemovesOnlyTheFirstOfTheFramesCuttingList) {
    const cutting_list_case& c = GetParam();
    frame_and_reference();
    elevate();
    const API_Guid copy = elevation_of(west).frames.front()->guid();
    const API_Guid first = place_in_elevation(west, part_names::cutting_list::part, 1.0);
    const API_Guid second = place_in_elevation(west, part_names::cutting_list::part, 3.0);
    set_cutting_list(west, c.cutting_list);
    elevate(true);

    const elevation e = elevation_of(west);
    ASSERT_EQ(e.frames.size(), 1u);
    EXPECT_EQ(e.frames.front()->guid(), copy);
    std::vector<API_Guid> lists;
    for (const auto& m : e.members)
        if (m->part_name() == part_names::cutting_list::part) lists.push_back(m->guid());
    EXPECT_EQ(lists.size(), c.lists_left);
    if (c.lists_left == 1) EXPECT_EQ(lists.front(), second);
    if (c.lists_left == 2) EXPECT_EQ(lists.front(), first);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Cutting_lists,
    ::testing::Values(cutting_list_case{"Alias", "Frame Cutting List", 1},
                      cutting_list_case{"PartName", "tarnwick wall frame cutting list", 1},
                      cutting_list_case{"WallFrame", "wall frame", 2},
                      cutting_list_case{"FramePartName", "Tarnwick Wall Frame", 2},
                      cutting_list_case{"Empty", "", 2}),
    [](const ::testing::TestParamInfo<cutting_list_case>& i) { return std::string(i.param.name); });

// A marker linked first with an object that is not a frame is passed over; the run goes on
// with the frames' own markers.
TEST_F(Elevate_frames, AMarkerOfAnotherObjectIsPassedOver) {
    frame_and_reference();
    host().run_command([&] {
        Archi_plan& plan = application().project().plan();
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part_names::cutting_list::part);
        Archi_object* list = Archi_object::as_object(made.get());
        ASSERT_TRUE(list);
        list->set_position(Archi_point(20, 20, 0));
        ASSERT_TRUE(list->replace(&plan));
        Archi_detail detail;
        detail.set_id(u"X1");
        detail.set_position(Archi_point(20, 20, 0));
        ASSERT_TRUE(detail.replace(&plan));
        ASSERT_TRUE(link_elements(detail.guid(), list->guid()));
        ASSERT_TRUE(link_elements(list->guid(), detail.guid()));
    }, "Another marker");
    elevate();
    EXPECT_TRUE(DG::ShownAlerts().empty());
    for (const char* wall : framed_walls) {
        EXPECT_FALSE(out_of_date(wall)) << wall;
        EXPECT_EQ(elevation_of(wall).frames.size(), 1u) << wall;
    }
}

// How often the text occurs in the picture.
std::size_t occurrences(const std::string& text, const std::string& of) {
    std::size_t n = 0;
    for (std::size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + of.size())) ++n;
    return n;
}

// The picture of the first elevation (the west wall's, E1) as the host draws it: a member
// outline per member coloured by kind with a legend of the kinds, a hatched path per
// panel, the frame's outline and openings, the identifier as the title and a scale bar.
TEST_F(Elevate_frames, TheFirstElevationsPictureShowsItsMembersPanelsAndFrame) {
    frame_and_reference();
    elevate();
    std::unique_ptr<Archi_detail> marker = marker_of(west);
    ASSERT_TRUE(marker);
    ASSERT_EQ(to_ansi(marker->id()), "E1");
    const elevation e = elevation_of(west);
    const std::string svg = host::elevation_svg(host().model(), std::uint32_t(marker->database_number()));

    EXPECT_NE(svg.find("<title>E1</title>"), std::string::npos);
    EXPECT_NE(svg.find(">E1 (1:50)</text>"), std::string::npos);
    EXPECT_EQ(occurrences(svg, "<path class=\"member\""), e.members.size());
    // Kinds by purpose, in lower case: each with its swatch and its count in the legend.
    std::map<std::string, int> kinds;
    for (const auto& m : e.members) {
        const std::string purpose = make_lower(to_ansi(m->get_string(pm::member_purpose)));
        ++kinds[purpose.empty() ? make_lower(to_ansi(m->get_string(pm::member_name))) : purpose];
    }
    EXPECT_GE(kinds.size(), 3u);
    for (const auto& [kind, count] : kinds) {
        EXPECT_NE(svg.find("<rect class=\"swatch\" data-kind=\"" + kind + "\""), std::string::npos) << kind;
        EXPECT_NE(svg.find("data-kind=\"" + kind + "\" data-count=\"" + std::to_string(count) + "\""),
                  std::string::npos) << kind;
        EXPECT_EQ(occurrences(svg, "<path class=\"member\" id=\"member-"), e.members.size());
    }
    EXPECT_EQ(occurrences(svg, "<path class=\"panel\""), e.fills.size());
    EXPECT_EQ(occurrences(svg, "fill=\"url(#hatch-"), e.fills.size());
    EXPECT_EQ(occurrences(svg, "<path class=\"frame-outline\""), 1u);
    EXPECT_GE(occurrences(svg, "<path class=\"opening\""), 1u);
    EXPECT_NE(svg.find("scale-bar"), std::string::npos);
}

TEST_F(Elevate_frames, CancellingTheDialogChangesNothing) {
    frame_and_reference();
    const std::string before = saved();
    host().user().click_item(dialog, dialog_item::cancel);
    run_menu("Elevate Frames");
    EXPECT_EQ(saved(), before);
}

// Hidden and locked flags: the flag bits of a layer record.
constexpr std::int16_t hidden_and_locked = 3;

TEST_F(Elevate_frames, OneElevationStepGivesTheLayersBackTheirFlags) {
    frame_and_reference();
    const std::int16_t framing = layer_named("Framing");
    set_layer_flags(framing, hidden_and_locked);
    host().run_command([&] {
        // The frame as read from the floor plan, its parameters with it.
        std::unique_ptr<Archi_object> frame = frame_of(west);
        ASSERT_TRUE(frame->load_memo());
        std::unique_ptr<Archi_detail> marker = place_frames::marker_of_frame(*frame);
        ASSERT_TRUE(marker);
        Archi_plan& plan = application().project().plan();
        database_info_record home, drawing;
        ASSERT_TRUE(plan.window_info(home));
        marker->database_info(drawing);
        ASSERT_TRUE(plan.set_window(drawing));
        EXPECT_TRUE(synchronise_frame_elevation(*frame, false));
        EXPECT_EQ(layer_flags(framing), hidden_and_locked);
        EXPECT_TRUE(plan.set_window(home));
    }, "Synchronise Elevation");
    // The members were placed on it all the same.
    const elevation e = elevation_of(west);
    EXPECT_TRUE(std::any_of(e.members.begin(), e.members.end(), [&](const auto& m) { return m->layer() == framing; }));
}

TEST_F(Elevate_frames, AFaultInTheRunClosesTheProgressWindowAndRestoresTheLayers) {
    frame_and_reference();
    const std::int16_t framing = layer_named("Framing");
    set_layer_flags(framing, hidden_and_locked);
    // A member part without "memberName": the first member written raises a parameter fault.
    for (host::LibraryPart& part : host().model().library)
        if (part.name == to_unicode(pm::part))
            part.parameters.erase(std::remove_if(part.parameters.begin(), part.parameters.end(),
                                                 [](const host::Parameter& p) { return p.name == pm::member_name; }),
                                  part.parameters.end());
    host().user().check_item(dialog, dialog_item::dimension, true);
    host().user().click_item(dialog, dialog_item::ok);
    host().menu_command("Elevate Frames");
    EXPECT_TRUE(DG::OpenDialogs().empty());
    EXPECT_EQ(layer_flags(framing), hidden_and_locked);
    database_info_record window;
    ASSERT_TRUE(application().project().plan().window_info(window));
    EXPECT_EQ(window.get<std::int32_t>(api::rec::database_info::Type), api::rec::database_info::FloorPlan);
}

TEST_F(Elevate_frames, UndoRestoresTheProjectExactly) {
    frame_and_reference();
    const std::string before = saved();
    const std::size_t steps = host().undoable_steps().size();
    elevate();
    EXPECT_NE(saved(), before);
    const std::vector<std::string> run = host().undoable_steps();
    ASSERT_EQ(run.size(), steps + framed_walls.size() + 1);
    EXPECT_EQ(run.back(), "Restoring Plan State");
    for (std::size_t i = steps; i < run.size(); ++i) ASSERT_TRUE(host().undo());
    EXPECT_EQ(saved(), before);
}

}  // namespace
}  // namespace elevate_frames_e2e

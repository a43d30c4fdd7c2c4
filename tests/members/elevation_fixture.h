// The framed and referenced sample house as the elevation tests start from it: its walls
// framed and referenced, "Elevate Frames" run through its dialog, and what one elevation
// holds read back with its drawing as the current database.
#pragma once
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

namespace members_test {

using namespace Archi_frame;
namespace pf = part_names::frame;
namespace pm = part_names::member;
using namespace test_support::sample_house;
using test_support::guid_of;

// The layers the sample house's skin macros name, as the frame part numbers a second skin
// of one macro.
inline const std::vector<std::string> skin_layers = {"Framing", "Battens", "Linings", "Linings 3"};

namespace dialog_item {
constexpr short ok = 1, cancel = 2, reelevate_all = 3, dimension = 11;
}
inline constexpr char dialog[] = "Elevate Frames";

// The sample house (which loads the member part) without the member part when told so,
// with the cutting-list part and a layer for every skin.
inline std::string sample_house(bool with_member_part = true) {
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

    // What `read` gives with the floor plan as the current database, whatever window is in
    // front; the current database is put back afterwards.
    template <typename Read>
    auto in_plan_database(Read read) {
        Archi_plan& plan = application().project().plan();
        database_info_record current, floor{};
        EXPECT_TRUE(plan.database_info(current));
        floor.set(api::rec::database_info::Type, api::rec::database_info::FloorPlan);
        EXPECT_TRUE(plan.set_database(floor));
        auto out = read();
        EXPECT_TRUE(plan.set_database(current));
        return out;
    }
    // The wall's frame, its parameters loaded from the floor plan.
    std::unique_ptr<Archi_object> frame_of(const char* wall) {
        return in_plan_database([&] {
            std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
            if (frame) frame->load_memo();
            return frame;
        });
    }
    std::unique_ptr<Archi_detail> marker_of(const char* wall) {
        return in_plan_database([&] {
            std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
            return frame ? place_frames::marker_of_frame(*frame) : nullptr;
        });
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

// The house framed, referenced and elevated, the log cleared; and the user's switches.
class Elevated_house : public Elevate_frames {
protected:
    void SetUp() override {
        Elevate_frames::SetUp();
        frame_and_reference();
        elevate();
        host().clear_log();
    }
    // The number of the wall's marker drawing.
    std::uint32_t drawing_of(const char* wall) {
        std::unique_ptr<Archi_detail> marker = marker_of(wall);
        EXPECT_TRUE(marker) << wall;
        database_info_record drawing;
        if (marker) marker->database_info(drawing);
        return std::uint32_t(drawing.get<std::int32_t>(api::rec::database_info::Number));
    }
    void to_elevation(const char* wall) {
        std::string error;
        ASSERT_TRUE(host().switch_window(api::rec::drafting::detail::DrawingDatabase, drawing_of(wall), &error))
            << error;
    }
    void to_plan() {
        std::string error;
        ASSERT_TRUE(host().switch_window(api::rec::database_info::FloorPlan, 0, &error)) << error;
    }
    // The frame copies written back into plan frames since the log was cleared: each
    // write-back asks the host to rebuild the view once.
    std::size_t write_backs() {
        std::size_t n = 0;
        for (const std::string& line : host().log())
            if (line == "rebuild and redraw the view") ++n;
        return n;
    }
};

}  // namespace members_test

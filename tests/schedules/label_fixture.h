// The sample house framed, referenced and elevated, with the label and cutting-list parts
// loaded, and what the label tests read from one elevation: its member objects, fills,
// labels and cutting lists, each read with that elevation as the current database.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/services_records.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/detail.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "drafting/record_element.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"

namespace label_test {

using namespace Archi_frame;
using test_support::guid_of;

namespace pm = part_names::member;
namespace cl = part_names::cutting_list;

// The layers the sample house's skin macros name.
inline const std::vector<std::string> skin_layers = {"Framing", "Battens", "Linings", "Linings 3"};

// The sample house with the label and cutting-list parts and a layer for every skin.
inline std::string sample_house(bool with_label_part = true) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json project = nlohmann::json::parse(in);
    project["library"].push_back(cl::part);
    if (with_label_part) project["library"].push_back(part_names::label::part);
    std::int16_t index = 3;
    for (const std::string& name : skin_layers) project["layers"].push_back({{"index", ++index}, {"name", name}});
    return project.dump(1);
}

// One elevation as the tests see it, in the host's element order.
struct elevation {
    std::vector<std::unique_ptr<Archi_object>> members;
    std::vector<std::unique_ptr<Archi_hatch>> fills;
    std::vector<std::unique_ptr<Archi_label>> labels;
    std::vector<std::unique_ptr<Archi_object>> cutting_lists;
};

inline constexpr char elevate_dialog[] = "Elevate Frames";
namespace elevate_item {
constexpr short ok = 1, every_frame = 3, separate_layers = 8, label_and_schedule = 19;
}

class Label_house : public placement_test::Project_host {
protected:
    Label_house() : Project_host("stavework-label") {}

    void frame_reference_and_elevate(bool with_label_part = true) {
        open(sample_house(with_label_part));
        run_menu("Place Frames", test_support::sample_house::framed_walls);
        host().user().click(-5, -1);
        run_menu("Reference Frames");
        elevate(false);
        host().clear_log();
        DG::ClearShown();
    }
    // "Elevate Frames" with " Elevate Frames" (every frame) and, when asked, " Label and
    // Schedule" ticked, then OK.
    void elevate(bool label_and_schedule) {
        host().user().check_item(elevate_dialog, elevate_item::every_frame, true);
        if (label_and_schedule) host().user().check_item(elevate_dialog, elevate_item::label_and_schedule, true);
        host().user().click_item(elevate_dialog, elevate_item::ok);
        run_menu("Elevate Frames");
        EXPECT_TRUE(host().user().unanswered().empty()) << host().user().unanswered().front();
    }

    // The whole model, every drawing's elements included, with nothing selected.
    host::Model model() {
        host().select({});
        return host().model();
    }

    std::unique_ptr<Archi_detail> marker_of(const char* wall) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        return frame ? place_frames::marker_of_frame(*frame) : nullptr;
    }
    // The database number of the wall's elevation.
    std::uint32_t drawing_of(const char* wall) {
        std::unique_ptr<Archi_detail> marker = marker_of(wall);
        EXPECT_TRUE(marker) << wall;
        if (!marker) return 0;
        database_info_record drawing;
        marker->database_info(drawing);
        return std::uint32_t(drawing.get<std::int32_t>(api::rec::database_info::Number));
    }
    // The user brings the wall's elevation to the front.
    void show_elevation(const char* wall) {
        std::string error;
        ASSERT_TRUE(host().switch_window(api::rec::drafting::detail::DrawingDatabase, drawing_of(wall), &error))
            << error;
    }
    void show_plan() {
        std::string error;
        ASSERT_TRUE(host().switch_window(api::rec::database_info::FloorPlan, 0, &error)) << error;
    }
    // "Label and Schedule" chosen in the wall's elevation; the plan is in front afterwards.
    void label(const char* wall) {
        show_elevation(wall);
        run_menu("Label and Schedule");
        show_plan();
    }

    // Runs `read` with the wall's elevation as the current database (no window brought to
    // the front, nothing changed); the floor plan is current again afterwards.
    void reading_elevation(const char* wall, const std::function<void(Archi_plan&)>& read) {
        std::unique_ptr<Archi_detail> marker = marker_of(wall);
        ASSERT_TRUE(marker) << wall;
        Archi_plan& plan = application().project().plan();
        database_info_record plan_database, elevation_database;
        ASSERT_TRUE(plan.database_info(plan_database));
        marker->database_info(elevation_database);
        ASSERT_TRUE(plan.set_database(elevation_database));
        read(plan);
        plan.use_all();
        ASSERT_TRUE(plan.set_database(plan_database));
    }
    template <typename Wrapper>
    static void collect(Archi_plan& plan, std::uint32_t type, std::vector<std::unique_ptr<Wrapper>>& out) {
        Archi_select found(&plan, 20);
        if (plan.set_filter(0, type, nullptr, 0)) plan.collect(&found);
        for (std::int32_t i = 0; i < found.count(); ++i)
            if (auto* w = dynamic_cast<const Wrapper*>(found.pick_at(i)->element())) out.emplace_back(new Wrapper(*w));
        for (auto& w : out) w->load_memo();
    }
    // The content of the wall's elevation.
    elevation elevation_of(const char* wall) {
        elevation out;
        reading_elevation(wall, [&](Archi_plan& plan) {
            std::vector<std::unique_ptr<Archi_object>> objects;
            collect(plan, element_type::object, objects);
            for (auto& o : objects) {
                if (o->part_name() == pm::part) out.members.push_back(std::move(o));
                else if (o->part_name() == cl::part) out.cutting_lists.push_back(std::move(o));
            }
            collect(plan, element_type_drafting::hatch, out.fills);
            collect(plan, element_type_drafting::label, out.labels);
        });
        return out;
    }

    static std::string text(Archi_object& o, const char* name, std::int32_t row = 0) {
        return to_ansi(o.get_string(name, row));
    }
    static std::int32_t integer(Archi_object& o, const char* name, std::int32_t row = 0, std::int32_t column = 0) {
        return std::int32_t(o.get_integer(name, row, column));
    }
};

}  // namespace label_test

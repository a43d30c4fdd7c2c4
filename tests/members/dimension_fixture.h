// The fixture of the "Dimension Members" tests: the sample house framed, referenced and
// elevated (without dimensions), with a layer for every skin and the dimension font; the
// elevation of a wall brought to the front; and the linear dimensions of a drawing read
// straight from the host's database, in the host's element order.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "core/application.h"
#include "drafting/detail.h"
#include "elements/element.h"
#include "elements/plan.h"
#include "core/project.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/wall_frame_record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "tests/placement/fresh_placement.h"
#include "tests/sample_house.h"

namespace dimension_test {

using namespace Archi_frame;
using test_support::guid_of;

// The layers the sample house's skin macros name.
inline const std::vector<std::string> skin_layers = {"Framing", "Battens", "Linings", "Linings 3"};
inline constexpr char dimension_font[] = "Arial Western";
inline constexpr std::int16_t dimension_font_index = 7;
inline constexpr char elevate_dialog[] = "Elevate Frames";
inline constexpr std::int16_t layer_of_framing = 4, layer_of_second_lining = 7;
inline constexpr std::int32_t no_second_lining = 1, framing_locked = 2;
inline constexpr short ok_item = 1, elevate_item = 3, dimension_item = 11;

// A case's name as a test name: its letters and digits.
inline std::string test_name(const char* text) {
    std::string name;
    for (const char* p = text; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// One linear dimension as the host holds it.
struct chain {
    std::int16_t layer = 0;
    std::int32_t kind = 0;
    std::int32_t style = 0;
    std::array<double, 2> reference{};
    std::array<double, 2> direction{};
    std::vector<std::array<double, 2>> points;
    std::vector<std::uint32_t> point_kinds;  // what each point is tied to (13 hotspot, 37 fill vertex)
    GS::Guid guid;
};

inline chain chain_of(const host::Element& e) {
    namespace dm = api::rec::drafting::dimension;
    namespace dp = api::rec::drafting::dimension_point;
    chain c;
    c.guid = e.guid;
    c.layer = e.layer;
    c.kind = e.field<std::int32_t>(dm::Kind);
    c.style = e.field<std::int32_t>(dm::Style);
    c.reference = {e.field<double>(dm::Reference), e.field<double>(dm::Reference + 8)};
    c.direction = {e.field<double>(dm::Direction), e.field<double>(dm::Direction + 8)};
    const auto it = e.memo.find(api::rec::memo::DimensionPoints);
    if (it == e.memo.end()) return c;
    for (std::size_t at = 0; at + dp::Size <= it->second.size(); at += dp::Size) {
        const std::uint8_t* p = it->second.data() + at;
        c.points.push_back({api::get<double>(p, dp::Coordinate), api::get<double>(p, dp::Coordinate + 8)});
        c.point_kinds.push_back(api::get<std::uint32_t>(p, dp::BaseType));
    }
    return c;
}

class Dimension_host : public placement_test::Project_host {
protected:
    Dimension_host() : Project_host("stavework-dimension-members") {}

    // The sample house with a layer for every skin and the dimension font among the fonts.
    static std::string sample_house() {
        std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
        nlohmann::json project = nlohmann::json::parse(in);
        project["library"].push_back(part_names::cutting_list::part);
        std::int16_t index = 3;
        for (const std::string& name : skin_layers) project["layers"].push_back({{"index", ++index}, {"name", name}});
        // Two layer combinations: one hides the second lining's layer, one locks the framing.
        nlohmann::json hiding = nlohmann::json::array(), locking = nlohmann::json::array();
        for (std::int16_t layer = 1; layer <= index; ++layer) {
            hiding.push_back({{"layer", layer}, {"hidden", layer == layer_of_second_lining}});
            locking.push_back({{"layer", layer}, {"locked", layer == layer_of_framing}});
        }
        project["layer_combinations"] = nlohmann::json::array(
            {{{"index", no_second_lining}, {"name", "No second lining"}, {"states", hiding}},
             {{"index", framing_locked}, {"name", "Framing locked"}, {"states", locking}}});
        project["fonts"] = nlohmann::json::array({{{"index", 1}, {"name", "Times"}},
                                                  {{"index", dimension_font_index}, {"name", dimension_font}}});
        return project.dump(1);
    }

    // Framed, referenced and elevated, every elevation without dimensions.
    void elevate_house() {
        open(sample_house());
        select({test_support::sample_house::framed_walls});
        ASSERT_EQ(host().menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        host().user().click(-5, -1);
        ASSERT_EQ(host().menu_command("Reference Frames"), std::optional<api::GSErrCode>(0));
        // " Elevate Frames" (every frame) without " Dimension", then OK.
        host().user().check_item(elevate_dialog, elevate_item, true);
        host().user().click_item(elevate_dialog, ok_item);
        ASSERT_EQ(host().menu_command("Elevate Frames"), std::optional<api::GSErrCode>(0));
        ASSERT_FALSE(host().escaped_exception()) << *host().escaped_exception();
    }
    void select(const std::vector<const char*>& walls) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(guid_of(w));
        host().select(selection);
    }

    // The number of the wall's elevation database (asked with the floor plan in front).
    std::uint32_t drawing_of(const char* wall) {
        std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(guid_of(wall));
        EXPECT_TRUE(frame) << wall;
        if (!frame) return 0;
        std::unique_ptr<Archi_detail> marker = place_frames::marker_of_frame(*frame);
        EXPECT_TRUE(marker) << wall;
        if (!marker) return 0;
        const host::Element* e = host().model().elements.find(marker->guid());
        const std::uint32_t number = e ? std::uint32_t(e->field<std::int32_t>(api::rec::drafting::detail::DatabaseNumber)) : 0;
        drawing_numbers_[wall] = number;
        return number;
    }
    // The user brings the wall's elevation to the front.
    void show_elevation(const char* wall) {
        std::string error;
        const std::uint32_t number = drawing_numbers_.count(wall) ? drawing_numbers_[wall] : drawing_of(wall);
        ASSERT_NE(number, 0u);
        if (host().model().current_window.number == number) return;
        ASSERT_TRUE(host().switch_window(api::rec::drafting::detail::DrawingDatabase, number, &error)) << error;
    }
    void run_dimension_members() {
        ASSERT_EQ(host().menu_command("Dimension Members"), std::optional<api::GSErrCode>(0));
        ASSERT_FALSE(host().escaped_exception()) << *host().escaped_exception();
    }

    // The element of the wall's elevation with that GUID; null when there is none.
    const host::Element* in_elevation(const GS::Guid& g, const char* wall = test_support::sample_house::bedroom) {
        const auto it = host().model().database_elements.find(drawing_numbers_.count(wall) ? drawing_numbers_[wall] : 0);
        return it == host().model().database_elements.end() ? nullptr : it->second.find(g);
    }
    void set_layer_flags(std::int16_t index, std::int16_t flags) {
        for (host::Layer& l : host().model().layers)
            if (l.index == index) {
                l.hidden = (flags & api::rec::attribute::LayerHidden) != 0;
                l.locked = (flags & api::rec::attribute::LayerLocked) != 0;
            }
    }
    std::int16_t layer_flags(std::int16_t index) {
        for (const host::Layer& l : host().model().layers)
            if (l.index == index)
                return std::int16_t((l.hidden ? api::rec::attribute::LayerHidden : 0) |
                                    (l.locked ? api::rec::attribute::LayerLocked : 0));
        return -1;
    }

    // The linear dimensions of a database, in the host's element order.
    std::vector<chain> chains_in(std::uint32_t database) {
        std::vector<chain> out;
        for (const host::Element* e : elements_in(database, host::kDimensionType)) out.push_back(chain_of(*e));
        return out;
    }
    std::vector<chain> plan_chains() {
        std::vector<chain> out;
        const host::ElementStore& plan = host().model().elements;
        for (const GS::Guid& g : plan.list(host::kDimensionType)) out.push_back(chain_of(*plan.find(g)));
        return out;
    }
    // The elements of a database of one type, in the host's order.
    std::map<std::string, std::uint32_t> drawing_numbers_;

    std::vector<const host::Element*> elements_in(std::uint32_t database, std::int32_t type) {
        std::vector<const host::Element*> out;
        const auto it = host().model().database_elements.find(database);
        if (it == host().model().database_elements.end()) return out;
        for (const GS::Guid& g : it->second.list(type)) out.push_back(it->second.find(g));
        return out;
    }
};

}  // namespace dimension_test

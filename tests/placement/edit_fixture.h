// The editing commands' and wall notifications' tests: a started in-process host with the
// add-on, a small framed plan and the frame part's script, and what a test reads back: a
// wall's frame and its rows, frame markers with their drawings, the alerts shown.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "host/model/model.h"
#include "library/lib_part.h"
#include "library/object.h"
#include "platform/dg/DG.hpp"
#include "core/string_utils.h"
#include "tests/core/core_fixture.h"
#include "tests/sample_house.h"
#include "tests/temp_folder.h"

namespace editing_test {

using namespace Archi_frame;
namespace pf = part_names::frame;

// A and B meet in a right-angle corner at (4, 0); C's end abuts A's side at (2, 0); G stands
// alone; H and I point at each other without meeting. The walls take composite 1 (framed),
// composite 2 has no core and is not framed.
inline const char* wall_a = "{6C1D2E3F-0000-4B00-8000-0000000000A1}";
inline const char* wall_b = "{6C1D2E3F-0000-4B00-8000-0000000000A2}";
inline const char* wall_c = "{6C1D2E3F-0000-4B00-8000-0000000000A3}";
inline const char* wall_g = "{6C1D2E3F-0000-4B00-8000-0000000000A4}";
inline const char* wall_h = "{6C1D2E3F-0000-4B00-8000-0000000000A5}";
inline const char* wall_i = "{6C1D2E3F-0000-4B00-8000-0000000000A6}";
constexpr std::int16_t unframed_composite = 2;

// A wall of the framed composite, as the project file holds it.
inline std::string framed_wall(const char* guid, double x0, double y0, double x1, double y1) {
    return std::string(R"({"guid": ")") + guid + R"(", "start": [)" + std::to_string(x0) + ", " +
           std::to_string(y0) + "], \"end\": [" + std::to_string(x1) + ", " + std::to_string(y1) +
           R"(], "thickness": 0.12, "height": 2.4, "layer": 2, "fill": -1, "materials": [1, 1, 1]})";
}

// A project with the frame part's library and these walls (project-file texts, comma-separated).
inline std::string framed_project(const std::string& walls) {
    return std::string(R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Walls"}],
  "fills": [{"index": 1, "name": "Insulation"}],
  "composites": [
    {"index": 1, "name": "Frame 90", "skins": [{"thickness": 0.015, "fill": 1}, {"thickness": 0.09, "core": true, "fill": 1}, {"thickness": 0.015, "fill": 1}]},
    {"index": 2, "name": "Block 120", "skins": [{"thickness": 0.12, "fill": 1}]}],
  "materials": [{"index": 1, "name": "Timber", "surface": [0.7, 0.5, 0.3]}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Wall Frame Marker",
              "Tarnwick Truck Drop-off Point"],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "database": {"type": 1, "index": 0},
  "window": {"type": 1, "index": 0},
  "walls": [
    )") + walls + "\n  ]\n}";
}

inline std::string framed_plan() {
    const auto& wall = framed_wall;
    return framed_project(wall(wall_a, 0, 0, 4, 0) + ",\n    " + wall(wall_b, 4, 0, 4, 3) + ",\n    " +
                          wall(wall_c, 2, 3, 2, 0) + ",\n    " + wall(wall_g, 10, 10, 14, 10) + ",\n    " +
                          wall(wall_h, 20, 0, 24, 0) + ",\n    " + wall(wall_i, 25, 1, 25, 4));
}

using test_support::guid_of;

// The text form the frames keep of a wall's GUID.
inline std::string text_of(const char* guid) { return guid_to_string(guid_of(guid)); }

class Framing_host : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
        const std::filesystem::path file = folder_.path() / "project.json";
        std::ofstream(file) << project_text();
        std::string error;
        ASSERT_TRUE(host().open_project(file.string(), &error)) << error;
    }
    void TearDown() override {
        if (application().has_project()) application().close_project();
        core_test::Host_test::TearDown();
    }

    // The project the host opens; a test of another plan gives its own.
    virtual std::string project_text() const { return framed_plan(); }

    Archi_plan& plan() { return application().project().plan(); }
    ::host::Model& model() { return host().model(); }

    // "Place Frames" on the walls named.
    void place_frames(const std::vector<const char*>& walls) {
        std::vector<GS::Guid> selection;
        for (const char* w : walls) selection.push_back(guid_of(w));
        host().select(selection);
        ASSERT_EQ(host().menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        host().select({});
    }
    // Runs a command of the menu on the elements selected in this order.
    void run_on(const std::string& command, const std::vector<API_Guid>& selection) {
        host().select(selection);
        DG::ClearShown();
        ASSERT_EQ(host().menu_command(command), std::optional<api::GSErrCode>(0)) << command;
        host().select({});
    }

    std::unique_ptr<Archi_object> frame_of(const char* wall) {
        return wall_frame_record::frame_of_wall(guid_of(wall));
    }
    // A frame object of the frame part placed by itself, linked to nothing.
    std::unique_ptr<Archi_object> loose_frame(const Archi_point& at, double angle, double length, double radius,
                                              const char* part_name = pf::part) {
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(part_name);
        auto* made = dynamic_cast<Archi_object*>(part.get());
        if (!made) return nullptr;
        part.release();
        std::unique_ptr<Archi_object> frame(made);
        frame->set_position(at);
        frame->set_angle(angle);
        frame->set_x_ratio(length);
        frame->set_length(pf::wall_radius, radius);
        if (!as_command([&] { return frame->replace(&plan()); })) return nullptr;
        return frame;
    }
    // A marker detail with its drawing, linked to the element as its frame marker.
    std::unique_ptr<Archi_detail> add_marker(const Archi_element& frame, double angle = 0.0) {
        auto marker = std::make_unique<Archi_detail>();
        marker->set_name(u"Wall Frame");
        marker->set_position(Archi_point(0, 0, 0));
        marker->set_angle(angle);
        const bool made = as_command(
            [&] { return marker->replace(&plan()) && link_elements(frame.guid(), marker->guid()); });
        return made ? std::move(marker) : nullptr;
    }
    // "Flip Frame Orientation" on the frame: its marker turns to the angle and the frame's
    // "flip" becomes the value.
    void expect_flip(Archi_object& frame, const Archi_detail& marker, double marker_angle_after, bool flipped) {
        run_on("Flip Frame Orientation", {frame.guid()});
        EXPECT_NEAR(marker_angle(marker.guid()), marker_angle_after, 1e-9);
        ASSERT_TRUE(frame.refresh() && frame.reload_memo());
        EXPECT_EQ(frame.get_boolean(pf::flip), flipped);
    }
    bool drawing_exists(const Archi_detail& marker) {
        for (const ::host::View& v : model().databases)
            if (v.type == api::rec::drafting::detail::DrawingDatabase && std::int32_t(v.number) == marker.database_number())
                return true;
        return false;
    }
    bool exists(const API_Guid& g) { return model().elements.find(g) != nullptr; }
    double marker_angle(const API_Guid& marker) {
        element_holder e(plan().element_by_guid(marker, element_type::detail));
        auto* detail = dynamic_cast<Archi_detail*>(e.get());
        EXPECT_NE(detail, nullptr);
        return detail ? detail->marker_angle() : NAN;
    }

    // The kinds of the wall's end junction at its start (row 0) or end (row 1) as its frame
    // holds them.
    std::pair<std::int32_t, std::int32_t> end_kinds(const char* wall, bool at_start) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        EXPECT_NE(frame, nullptr) << wall;
        if (!frame) return {-1, -1};
        const std::int32_t row = at_start ? 0 : 1;
        return {std::int32_t(frame->get_integer(pf::end_junc_int, row, 0)),
                std::int32_t(frame->get_integer(pf::end_junc_int, row, 2))};
    }
    std::string end_partner(const char* wall, bool at_start) {
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        return frame ? to_ansi(frame->get_string(pf::end_junc_guid, at_start ? 0 : 1, 0)) : "?";
    }
    // The partner texts of the middle junctions the wall's frame holds.
    std::vector<std::string> middle_partners(const char* wall) {
        std::vector<std::string> out;
        std::unique_ptr<Archi_object> frame = frame_of(wall);
        if (!frame) return out;
        for (std::int32_t r = 0; r < frame->first_dimension(pf::junction_guid); ++r)
            if (std::string t = to_ansi(frame->get_string(pf::junction_guid, r, 0)); !t.empty()) out.push_back(t);
        return out;
    }

    // The texts of the alerts shown since the command started.
    std::vector<std::string> alert_texts() {
        std::vector<std::string> out;
        for (const DG::Alert& a : DG::ShownAlerts()) out.push_back(to_ansi(a.largeText) + ": " + to_ansi(a.smallText));
        return out;
    }
    int undo_steps_named(const std::string& name) {
        int n = 0;
        for (const ::host::UndoStep& s : host().undo_steps()) n += s.name == name;
        return n;
    }
    int log_lines(const std::string& line) {
        int n = 0;
        for (const std::string& l : host().log()) n += l == line;
        return n;
    }

    test_support::Temp_folder folder_{"stavework-editing"};
};

}  // namespace editing_test

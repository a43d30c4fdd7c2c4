// The member tests' host: a project whose current database is a frame's elevation (a
// detail drawing beside the floor plan), with the member part, parts that look like it or
// like a frame without being one, and four layers (one hidden, one the test locks). The test
// places members, other objects and fills in the elevation inside a command step.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/project.h"
#include "drafting/hatch.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "geometry/polygon.h"
#include "library/object.h"
#include "core/string_utils.h"
#include "host/model/model.h"
#include "tests/library/library_fixture.h"

namespace member_list_test {

constexpr std::int16_t plain_layer = 1;
constexpr std::int16_t stud_layer = 2;
constexpr std::int16_t hidden_layer = 3;
constexpr std::int16_t locked_layer = 4;  // locked by the test once its elements are placed

// A part with the member part's parameters under another name, and parts that derive
// from the wall-frame subtype or miss it: the frame id in lower case, one with another
// revision of the subtype, and one named like the frame part that derives from nothing.
inline const char* lookalike_part = "Framing Member Lookalike";
inline const char* frame_by_id_part = "Brace Frame";
inline const char* other_revision_part = "Frame Of Another Revision";
inline const char* named_like_frame_part = "Tarnwick Wall Frame";

inline std::string member_project() {
    const std::string lower_id = Archi_frame::to_lower(part_names::wall_frame_subtype_id);
    return R"j({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Studs"},
             {"index": 3, "name": "Hidden", "hidden": true}, {"index": 4, "name": "Locked"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Framing Member",
    {"name": ")j" + std::string(lookalike_part) + R"j(",
     "unique_id": "{6A4E1F0C-0101-4C1D-9E10-00000000A101}-{00000000-0000-0000-0000-000000000001}",
     "parameters": [{"name": "memberGrade", "type": "string", "default": ""},
                    {"name": "memberLength", "type": "length", "default": 0}]},
    {"name": ")j" + std::string(frame_by_id_part) + R"j(",
     "unique_id": "{6A4E1F0C-0102-4C1D-9E10-00000000A102}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": ")j" + lower_id + R"j("},
    {"name": ")j" + std::string(other_revision_part) + R"j(",
     "unique_id": "{6A4E1F0C-0103-4C1D-9E10-00000000A103}-{00000000-0000-0000-0000-000000000001}",
     "parent_id": "{88CACAA5-FCA9-4267-8788-D8C36ACA74B6}-{46838B91-F26E-462B-B60E-99AFAA26FBA3}"},
    {"name": ")j" + std::string(named_like_frame_part) + R"j(",
     "unique_id": "{6A4E1F0C-0104-4C1D-9E10-00000000A104}-{00000000-0000-0000-0000-000000000001}"}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"},
                {"type": 3, "index": 1, "number": 2, "name": "GE1"}],
  "database": {"type": 3, "index": 1}, "window": {"type": 3, "index": 1}
})j";
}

// What a placed member carries.
struct member_values {
    const char* grade = "MSG8";
    double length = 2.4;
    std::int32_t anchor = 0;
    bool flat = false;
    std::int16_t layer = plain_layer;
};

class Member_host : public library_test::Library_host {
protected:
    std::string project_json() const override { return member_project(); }

    Archi_frame::Archi_plan& plan() { return Archi_frame::application().project(0).plan(); }

    // A new object of the part placed at (x, 0) in the current database, the caller's.
    std::unique_ptr<Archi_frame::Archi_object> place(const char* part, double x, std::int16_t layer = plain_layer,
                                                     const std::function<void(Archi_frame::Archi_object&)>& setup = {}) {
        return as_command([&]() -> std::unique_ptr<Archi_frame::Archi_object> {
            std::unique_ptr<Archi_frame::Archi_lib_part> made = Archi_frame::Archi_lib_part::create_from_name(part);
            auto* object = Archi_frame::Archi_object::as_object(made.get());
            EXPECT_NE(object, nullptr) << part;
            if (!object) return nullptr;
            made.release();
            std::unique_ptr<Archi_frame::Archi_object> placed(object);
            placed->set_position(Archi_frame::Archi_point(x, 0, 0));
            placed->set_layer_index(layer);
            if (setup) setup(*placed);
            EXPECT_TRUE(placed->replace(&plan())) << part;
            return placed;
        });
    }

    std::unique_ptr<Archi_frame::Archi_object> place_member(double x, const member_values& v = {}) {
        namespace pm = part_names::member;
        return place(pm::part, x, v.layer, [&](Archi_frame::Archi_object& o) {
            o.set_string(pm::member_grade, Archi_frame::to_unicode(v.grade));
            o.set_length(pm::member_length, v.length);
            o.set_integer(pm::member_anchor, v.anchor);
            o.set_boolean(pm::member_flat, v.flat);
        });
    }

    // A fill of a unit square at (x, 0) on the layer, the caller's.
    std::unique_ptr<Archi_frame::Archi_hatch> place_fill(double x, std::int16_t layer = plain_layer) {
        return as_command([&] {
            auto fill = std::make_unique<Archi_frame::Archi_hatch>();
            Archi_frame::Archi_polygon square(false, 5);
            for (auto [dx, dy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
                square.add_vertex(Archi_frame::Archi_point(x + dx, dy, 0));
            fill->set_polygon(square);
            fill->set_layer_index(layer);
            EXPECT_TRUE(fill->replace(&plan()));
            return fill;
        });
    }

    // The user locks the layer between commands.
    void lock_layer(std::int16_t index) {
        for (host::Layer& layer : host().model().layers)
            if (layer.index == index) layer.locked = true;
    }

    // The user's selection, as the host keeps it.
    void select(const std::vector<const Archi_frame::Archi_element*>& elements) {
        std::vector<GS::Guid> guids;
        for (const auto* e : elements) guids.push_back(e->guid());
        host().select(guids);
    }
    const std::vector<GS::Guid>& host_selection() { return host().model().selection; }
};

}  // namespace member_list_test

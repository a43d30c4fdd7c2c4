// The placement tests' host: a started in-process host with a project of walls, windows and
// doors and the real frame part, frames made from that part (unplaced, or placed and linked
// to a wall as the placement leaves them) and the project's elements as wrappers.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/application.h"
#include "core/project.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "library/joinery.h"
#include "library/object.h"
#include "core/string_utils.h"
#include "tests/library/library_fixture.h"
#include "tests/sample_house.h"

namespace placement_test {

inline const char* const wall_a = "7B2C11A0-0000-4C1D-9E10-00000000A001";
inline const char* const wall_b = "7B2C11A0-0000-4C1D-9E10-00000000A002";
inline const char* const wall_c = "7B2C11A0-0000-4C1D-9E10-00000000A003";
inline const char* const window_1 = "7B2C11A0-0000-4C1D-9E10-00000000B001";
inline const char* const window_2 = "7B2C11A0-0000-4C1D-9E10-00000000B002";
inline const char* const gs_only_window = "7B2C11A0-0000-4C1D-9E10-00000000B003";
inline const char* const door_1 = "7B2C11A0-0000-4C1D-9E10-00000000D001";
inline const char* const mirrored_door = "7B2C11A0-0000-4C1D-9E10-00000000D002";

// The first window's user-data block: valid, second text "W1", third text "North", the
// values 1.5 (first), 2.5, 3.5, 4.5, 5.5 and the integers 7, 8, 9.
inline std::string user_data_hex() {
    unsigned char bytes[608] = {};
    auto put = [&](std::size_t at, const void* v, std::size_t n) { std::memcpy(bytes + at, v, n); };
    const std::int32_t one = 1, seven = 7, eight = 8, nine = 9;
    const double values[] = {1.5, 2.5, 3.5, 4.5, 5.5};
    put(0, &one, 4);
    put(104, "W1", 2);
    put(204, "North", 5);
    put(304, &values[0], 8);
    put(312, &seven, 4);
    put(320, &values[1], 8);
    put(328, &values[2], 8);
    put(344, &values[3], 8);
    put(352, &values[4], 8);
    put(360, &eight, 4);
    put(364, &nine, 4);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Three straight walls; in wall A a window 0.9 wide at 2.0 (sill 0.8, height 1.2, 0.01
// oversize on every side) carrying a user-data block, a plain window (element id 7, which
// no wall has) and one whose part has
// only the "gs_" oversizes; in wall C a panel door and a mirrored one.
inline std::string placement_project() {
    return R"j({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Window (Wall)", "Door (Wall)",
              "Tarnwick Panel Door",
              {"name": "Gs Window", "type": "window",
               "unique_id": "{6A4E1F0C-0009-4C1D-9E10-00000000E009}-{00000000-0000-0000-0000-000000000001}",
               "parent_id": "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}",
               "parameters": [{"name": "A", "type": "length", "default": 0.9}, {"name": "B", "type": "length", "default": 1.2},
                              {"name": "gs_upper_oversize", "type": "length", "default": 0.01},
                              {"name": "gs_left_oversize", "type": "length", "default": 0.01},
                              {"name": "gs_right_oversize", "type": "length", "default": 0.01},
                              {"name": "gs_lower_oversize", "type": "length", "default": 0.01}]}],
  "walls": [
    {"guid": ")j" + std::string(wall_a) + R"j(", "index": 1, "start": [0, 0], "end": [8, 0], "thickness": 0.3, "height": 3.0,
     "reference_line": 0, "layer": 1,
     "windows": [
       {"guid": ")j" + window_1 + R"j(", "part": "Window (Wall)", "distance": 2.0, "width": 0.9, "height": 1.2, "sill": 0.8,
        "parameters": [{"name": "A", "type": "length", "default": 0.9}, {"name": "B", "type": "length", "default": 1.2},
                       {"name": "ac_upper_oversize", "type": "length", "default": 0.01},
                       {"name": "ac_left_oversize", "type": "length", "default": 0.01},
                       {"name": "ac_right_oversize", "type": "length", "default": 0.01},
                       {"name": "ac_lower_oversize", "type": "length", "default": 0.01}],
        "user_data": {"version": 1, "hex": ")j" + user_data_hex() + R"j("}},
       {"guid": ")j" + window_2 + R"j(", "index": 7, "part": "Window (Wall)", "distance": 4.5, "width": 0.6, "height": 0.6, "sill": 1.2},
       {"guid": ")j" + gs_only_window + R"j(", "part": "Gs Window", "distance": 6.5, "width": 0.9, "height": 1.2, "sill": 0.8}]},
    {"guid": ")j" + wall_b + R"j(", "index": 2, "start": [8, 0], "end": [8, 6], "thickness": 0.2, "height": 3.0, "reference_line": 0, "layer": 1},
    {"guid": ")j" + wall_c + R"j(", "index": 3, "start": [0, 10], "end": [8, 10], "thickness": 0.3, "height": 3.0, "reference_line": 0, "layer": 1,
     "doors": [
       {"guid": ")j" + door_1 + R"j(", "part": "Tarnwick Panel Door", "distance": 2.0, "width": 0.92, "height": 2.09},
       {"guid": ")j" + mirrored_door + R"j(", "part": "Tarnwick Panel Door", "distance": 5.0, "width": 0.92, "height": 2.09,
        "mirrored": true}]}
  ]
})j";
}

using test_support::guid_of;

class Placement_host : public library_test::Library_host {
protected:
    std::string project_json() const override { return placement_project(); }

    Archi_frame::Archi_plan& plan() { return Archi_frame::application().project(0).plan(); }

    // A new frame object of the real frame part, not placed.
    std::unique_ptr<Archi_frame::Archi_object> new_frame() {
        std::unique_ptr<Archi_frame::Archi_lib_part> made = Archi_frame::Archi_lib_part::create_from_name(part_names::frame::part);
        auto* object = Archi_frame::Archi_object::as_object(made.get());
        EXPECT_NE(object, nullptr) << "the frame part makes an object";
        if (!object) return nullptr;
        made.release();
        return std::unique_ptr<Archi_frame::Archi_object>(object);
    }

    // A new frame placed in the plan and linked to the wall, as the placement leaves it.
    std::unique_ptr<Archi_frame::Archi_object> placed_frame_of(const char* wall,
                                                              const std::function<void(Archi_frame::Archi_object&)>& setup) {
        std::unique_ptr<Archi_frame::Archi_object> frame = new_frame();
        if (!frame) return nullptr;
        setup(*frame);
        EXPECT_TRUE(frame->replace(&plan()));
        EXPECT_TRUE(Archi_frame::link_elements(guid_of(wall), frame->guid()));
        return frame;
    }

    // The window or door of that GUID, owned by the caller.
    std::unique_ptr<Archi_frame::Archi_joinery> opening(const char* guid, std::uint32_t type) {
        Archi_frame::element_holder holder;
        plan().owned_element_by_guid(holder, guid_of(guid), type);
        Archi_frame::Archi_joinery* j = Archi_frame::as_joinery(holder.get());
        EXPECT_NE(j, nullptr) << guid;
        if (!j) return nullptr;
        holder.release();
        return std::unique_ptr<Archi_frame::Archi_joinery>(j);
    }
};

}  // namespace placement_test

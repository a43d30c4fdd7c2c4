// The wall records' tests: a started in-process host with a small plan of walls, a frame
// and a foreign object linked to walls, windows and doors, a hidden and locked layer and a
// wall on a story above the ground; and a way to count or watch the host services a
// record calls.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "host/model/model.h"
#include "library/object.h"
#include "tests/library/library_fixture.h"
#include "tests/placement/placement_fixture.h"

namespace records_test {

// Walls: S south (0,0)-(5,0) with a door before a window, N northward (+y), U on the upper
// story on the hidden and locked layer, C composite; F framed (its frame linked after a
// foreign object), X linked to a foreign object only, K a quarter circle of radius 5 on the
// upper story, L bent by a millionth of a radian. Objects: the frame FR of F, the
// drop-off point TR linked to X and F.
inline const char* wall_s = "{5B0C1D2E-0000-4A00-8000-0000000000A1}";
inline const char* wall_n = "{5B0C1D2E-0000-4A00-8000-0000000000A2}";
inline const char* wall_u = "{5B0C1D2E-0000-4A00-8000-0000000000A3}";
inline const char* wall_c = "{5B0C1D2E-0000-4A00-8000-0000000000A4}";
inline const char* wall_f = "{5B0C1D2E-0000-4A00-8000-0000000000A5}";
inline const char* wall_x = "{5B0C1D2E-0000-4A00-8000-0000000000A6}";
inline const char* wall_k = "{5B0C1D2E-0000-4A00-8000-0000000000A7}";
inline const char* wall_l = "{5B0C1D2E-0000-4A00-8000-0000000000A8}";
inline const char* frame_fr = "{5B0C1D2E-0000-4A00-8000-0000000000F1}";
inline const char* truck_tr = "{5B0C1D2E-0000-4A00-8000-0000000000F2}";
inline const char* window_s = "{5B0C1D2E-0000-4A00-8000-0000000000B1}";
inline const char* door_s = "{5B0C1D2E-0000-4A00-8000-0000000000D1}";
inline const char* missing_wall = "{5B0C1D2E-0000-4A00-8000-0000000000EE}";

constexpr std::int16_t hidden_layer = 3;
constexpr double upper_level = 3.0;

inline std::string records_project() {
    return std::string(R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}, {"index": 1, "level": 3.0, "name": "First Floor"}],
  "current_story": 0,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Walls"},
             {"index": 3, "name": "Hidden Walls", "hidden": true, "locked": true}],
  "fills": [{"index": 1, "name": "Timber Frame"}],
  "composites": [{"index": 4, "name": "Timber Stud 90", "skins": [{"thickness": 0.09, "core": true}, {"thickness": 0.01}]}],
  "materials": [{"index": 1, "name": "Timber", "surface": [0.7, 0.5, 0.3]},
                {"index": 2, "name": "Plasterboard", "surface": [0.9, 0.9, 0.9]}],
  "library": ["Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Truck Drop-off Point",
              "Tarnwick Casement Window", "Tarnwick Panel Door"],
  "walls": [
    {"guid": ")") + wall_s + R"(", "start": [0, 0], "end": [5, 0], "thickness": 0.2, "height": 2.7,
     "layer": 2, "fill": 1, "materials": [1, 2, 1],
     "doors": [{"guid": ")" + door_s + R"(", "part": "Tarnwick Panel Door", "distance": 1.0, "width": 0.9,
                "height": 2.1, "sill": 0}],
     "windows": [{"guid": ")" + window_s + R"(", "part": "Tarnwick Casement Window", "distance": 3.5,
                  "width": 1.0, "height": 1.2, "sill": 0.9}]},
    {"guid": ")" + wall_n + R"(", "start": [10, 0], "end": [10, 5], "thickness": 0.2, "height": 2.7,
     "layer": 2, "fill": 1, "materials": [1, 2, 1]},
    {"guid": ")" + wall_u + R"(", "start": [0, 20], "end": [4, 20], "thickness": 0.2, "height": 2.0,
     "base_height": 0.5, "story": 1, "layer": 3, "fill": 1, "materials": [1, 2, 1]},
    {"guid": ")" + wall_c + R"(", "start": [0, 30], "end": [4, 30], "thickness": 0.1, "height": 2.4,
     "layer": 2, "fill": -4, "reference_line": 2, "materials": [1, 2, 1]},
    {"guid": ")" + wall_f + R"(", "start": [0, 40], "end": [6, 40], "thickness": 0.2, "height": 2.4,
     "layer": 2, "fill": 1, "materials": [1, 2, 1]},
    {"guid": ")" + wall_x + R"(", "start": [0, 50], "end": [6, 50], "thickness": 0.2, "height": 2.4,
     "layer": 2, "fill": 1, "materials": [1, 2, 1]},
    {"guid": ")" + wall_k + R"(", "start": [105, 0], "end": [100, 5], "arc_angle": 1.5707963267948966,
     "thickness": 0.2, "height": 2.0, "base_height": 0.5, "story": 1, "reference_line": 1, "layer": 2, "fill": 1,
     "materials": [1, 2, 1]},
    {"guid": ")" + wall_l + R"(", "start": [0, 60], "end": [4, 60], "arc_angle": 0.000001, "thickness": 0.2,
     "height": 2.4, "layer": 2, "fill": 1, "materials": [1, 2, 1]}
  ],
  "objects": [
    {"guid": ")" + frame_fr + R"(", "part": "Tarnwick Wall Frame", "position": [0, 40], "layer": 2},
    {"guid": ")" + truck_tr + R"(", "part": "Tarnwick Truck Drop-off Point", "position": [20, 20], "layer": 2}
  ],
  "element_links": [[")" + wall_x + R"(", ")" + truck_tr + R"("],
                    [")" + wall_f + R"(", ")" + truck_tr + R"("],
                    [")" + wall_f + R"(", ")" + frame_fr + R"("]]
})";
}

using placement_test::guid_of;

// The host of library_test with the records' project; a test may put a function of its
// own in a slot of the host table (`install`), and the slot gets the host's own back when
// the test ends.
class Records_host : public library_test::Library_host {
protected:
    std::string project_json() const override { return records_project(); }
    void TearDown() override {
        for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it)
            Archi_frame::host::boundary().table.slot[it->first] = it->second;
        library_test::Library_host::TearDown();
    }

    // The host's function of the slot (the one the add-on received); `install` replaces it.
    api::HostFunction original(int slot) const { return Archi_frame::host::boundary().table.slot[slot]; }
    void install(int slot, api::HostFunction fn) {
        api::HostFunction& entry = Archi_frame::host::boundary().table.slot[slot];
        replaced_.emplace_back(slot, entry);
        entry = fn;
    }

    Archi_frame::Archi_plan& plan() { return Archi_frame::application().project().plan(); }

    std::unique_ptr<Archi_frame::Archi_wall> wall(const char* text) {
        Archi_frame::element_holder e(plan().element_by_guid(guid_of(text), Archi_frame::element_type::wall));
        if (!Archi_frame::as_wall(e.get())) return nullptr;
        return std::unique_ptr<Archi_frame::Archi_wall>(Archi_frame::as_wall(e.release()));
    }
    std::unique_ptr<Archi_frame::Archi_object> object(const char* text) {
        Archi_frame::element_holder e(plan().element_by_guid(guid_of(text), Archi_frame::element_type::object));
        if (!Archi_frame::Archi_object::as_object(e.get())) return nullptr;
        return std::unique_ptr<Archi_frame::Archi_object>(Archi_frame::Archi_object::as_object(e.release()));
    }

    // The host's own state of a layer.
    const ::host::Layer* host_layer(std::int32_t index) {
        for (const ::host::Layer& l : host().model().layers)
            if (l.index == index) return &l;
        return nullptr;
    }

private:
    std::vector<std::pair<int, api::HostFunction>> replaced_;
};

}  // namespace records_test

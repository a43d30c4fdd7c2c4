// The element model's tests: a started in-process host with a project loaded from JSON,
// and a plain wrapper (its type's leading 408 bytes, the wall's part) registered for the
// types a test walks, so the cursor and the element base are tested apart from the
// classes that build on them. The factory map is restored after each test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "core/application.h"
#include "core/project.h"
#include "elements/element.h"
#include "elements/memo.h"
#include "elements/plan.h"
#include "core/host_call.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/core/core_fixture.h"

namespace element_test {

using namespace Archi_frame;
namespace el = api::rec::element;

// A wrapper of any type keeping the first 408 bytes of its record; it counts the wrappers
// alive, so that tests of ownership can see which were deleted.
class probe_element : public Archi_element {
public:
    using part_record = api::Record<el::WallPart>;
    static inline int alive = 0;

    explicit probe_element(std::uint32_t type) : Archi_element(type) { ++alive; }
    probe_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
        : Archi_element(record, drawing, pick) {
        take_part(record, part_);
        ++alive;
    }
    probe_element(const probe_element& other) : Archi_element(other), part_(other.part_) { ++alive; }
    ~probe_element() override { --alive; }

    static Archi_element* make(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
        return new probe_element(record, drawing, pick);
    }

    bool store(const host_record* template_record, host_memo* memo) override {
        host_memo own;
        const bool obtained = memo == nullptr;
        if (obtained && !read_memo(own)) return false;
        host_record record;
        put_part(record, part_);
        const bool ok = store_record(record, template_record, obtained ? &own : memo);
        take_part(record, part_);
        if (obtained) dispose_memo(own);
        return ok;
    }
    bool replace(Archi_drawing* drawing) override {
        host_memo memo;
        if (!read_memo(memo)) return false;
        host_record record;
        put_part(record, part_);
        const bool ok = replace_record(record, &memo, drawing);
        take_part(record, part_);
        dispose_memo(memo);
        return ok;
    }
    bool refresh() override {
        host_record record;
        if (!fetch_record(record)) return false;
        take_header(record);
        take_part(record, part_);
        return true;
    }

    // The wall's fill field holds a fill or, negated, a composite.
    std::int16_t fill_index(std::uint32_t) const override { return part_.get<std::int16_t>(el::WallFill); }
    bool uses_fill(const Archi_attribute& a) const override { return fill_index(0) == stored_attribute_value(a); }
    bool uses_composite(const Archi_attribute& a) const override { return uses_fill(a); }
    void set_fill(const Archi_attribute& a) override {
        part_.set(el::WallFill, stored_attribute_value(a));
        mark_changed();
    }
    void set_composite(const Archi_attribute& a) override { set_fill(a); }
    std::string name() const override {
        const char* p = reinterpret_cast<const char*>(api::at(part_.data(), el::WallName));
        return std::string(p, strnlen(p, el::WallNameSize));
    }
    double thickness() const { return part_.get<double>(el::WallThickness); }
    void set_thickness(double t) {
        part_.set(el::WallThickness, t);
        mark_changed();
    }

    part_record part_;
};

// Element types a walk meets in the test projects.
constexpr std::uint32_t probed_types[] = {1, 4, 5, 6, 8, 21, 30, 41};

class Element_host : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        saved_factories_ = element_factory_map();
        for (std::uint32_t t : probed_types) register_element_factory(t, &probe_element::make);
        std::string pattern = (std::filesystem::temp_directory_path() / "stavework-elements-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        start();
    }
    void TearDown() override {
        for (auto [slot, fn] : emptied_) Archi_frame::host::boundary().table.slot[slot] = fn;
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
        element_factory_map() = saved_factories_;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        EXPECT_EQ(probe_element::alive, 0) << "every wrapper a test made is deleted";
        probe_element::alive = 0;
    }

    // Loads the project text as the host's open project.
    void open(const std::string& json) {
        const std::filesystem::path file = folder_ / "project.json";
        std::ofstream(file) << json;
        std::string error;
        ASSERT_TRUE(host().open_project(file.string(), &error)) << error;
    }
    Archi_plan& plan() { return Archi_frame::application().project(0).plan(); }
    // The layer the host's defaults put a new element on: the project's first, none (0) in a
    // project without layers. A host refuses an element on layer 0 where there are layers.
    std::int16_t default_layer() {
        const ::host::Model& m = host().model();
        return std::int16_t(m.layers.empty() ? 0 : m.layers.front().index);
    }
    // The record put on the default layer.
    void on_default_layer(host_record& r) { r.set<std::int16_t>(api::rec::header::Layer, default_layer()); }
    // The factories of the element classes that are built, in place of the probe.
    void use_built_factories() { element_factory_map() = saved_factories_; }
    // The add-on finds the host's service empty (until the test ends), as with a host
    // that cannot give it.
    void empty_slot(int slot) {
        api::HostFunction& fn = Archi_frame::host::boundary().table.slot[slot];
        emptied_.emplace_back(slot, fn);
        fn = nullptr;
    }

    static API_Guid guid(const char* text) {
        API_Guid g;
        EXPECT_TRUE(g.ConvertFromString(text)) << text;
        return g;
    }

    std::filesystem::path folder_;

private:
    std::map<std::uint32_t, element_factory> saved_factories_;
    std::vector<std::pair<int, api::HostFunction>> emptied_;
};

// Walls of a small plan: four walls, the second with a window and a door, the fourth with
// a window.
inline const char* four_walls = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Walls"}],
  "fills": [{"index": 1, "name": "Timber Frame"}],
  "materials": [{"index": 1, "name": "Timber", "surface": [0.7, 0.5, 0.3]}],
  "library": [
    {"name": "Window 90x120", "file": "window_90x120.gsm", "type": "window", "a": 0.9, "b": 1.2},
    {"name": "Door 90x210", "file": "door_90x210.gsm", "type": "door", "a": 0.9, "b": 2.1}
  ],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "database": {"type": 1, "index": 0},
  "window": {"type": 1, "index": 0},
  "walls": [
    {"guid": "{00000000-0000-4000-8000-0000000000A1}", "name": "South", "start": [0, 0], "end": [8, 0],
     "thickness": 0.3, "height": 2.7, "layer": 2, "fill": 1, "materials": [1, 1, 1]},
    {"guid": "{00000000-0000-4000-8000-0000000000A2}", "name": "East", "start": [8, 0], "end": [8, 6],
     "thickness": 0.3, "height": 2.7, "layer": 2, "fill": 1, "materials": [1, 1, 1],
     "windows": [{"guid": "{00000000-0000-4000-8000-0000000000B1}", "part": "Window 90x120",
                  "distance": 3.0, "width": 0.9, "height": 1.2, "sill": 0.9}],
     "doors": [{"guid": "{00000000-0000-4000-8000-0000000000D1}", "part": "Door 90x210",
                "distance": 1.0, "width": 0.9, "height": 2.1, "sill": 0}]},
    {"guid": "{00000000-0000-4000-8000-0000000000A3}", "name": "North", "start": [8, 6], "end": [0, 6],
     "thickness": 0.3, "height": 2.7, "layer": 2, "fill": 1, "materials": [1, 1, 1]},
    {"guid": "{00000000-0000-4000-8000-0000000000A4}", "name": "West", "start": [0, 6], "end": [0, 0],
     "thickness": 0.3, "height": 2.7, "layer": 2, "fill": 1, "materials": [1, 1, 1],
     "windows": [{"guid": "{00000000-0000-4000-8000-0000000000B2}", "part": "Window 90x120",
                  "distance": 2.0, "width": 0.9, "height": 1.2, "sill": 0.9}]}
  ]
})";

inline const char* wall_a1 = "{00000000-0000-4000-8000-0000000000A1}";
inline const char* wall_a2 = "{00000000-0000-4000-8000-0000000000A2}";
inline const char* wall_a3 = "{00000000-0000-4000-8000-0000000000A3}";
inline const char* window_b1 = "{00000000-0000-4000-8000-0000000000B1}";
inline const char* door_d1 = "{00000000-0000-4000-8000-0000000000D1}";

// A host with the four walls above loaded and the plan's cursor on its walls.
class Four_walls_host : public Element_host {
protected:
    void SetUp() override {
        Element_host::SetUp();
        open(four_walls);
        plan().set_filter(0, element_type::wall, nullptr, 0);
    }
    element_holder wall(const char* g) {
        element_holder e;
        plan().owned_element_by_guid(e, guid(g), element_type::wall);
        return e;
    }
};

}  // namespace element_test

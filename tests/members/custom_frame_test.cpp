// "Save Custom Frame" on the framed, referenced and elevated sample house: an edited
// elevation (a member moved, one deleted, a panel added, a hatch drawn on a layer of no
// skin) saved into the frame copy, carried to the plan's frame when the window is left,
// kept by "Elevate Frames"; the arrays through save, rebuild and save again; an oriented
// panel; an elevation emptied of members or panels; the refusal in the plan; and undo.
#include <cstring>
#include <functional>
#include <optional>
#include <numbers>

#include "framing/members/dimension_frame.h"
#include "framing/members/elevate_frame.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "tests/members/elevation_fixture.h"

namespace custom_frame_test {
namespace {

using namespace members_test;
namespace dbi = api::rec::database_info;

// The south-west wall: its frame has members, panels and an opening.
const char* const wall = south_west;
constexpr char save_command[] = "Save Custom Frame";

// Every array and count of the frame part that a save writes, by name, as the host stores
// them for the element: sizes, numbers and texts.
using frame_arrays = std::map<std::string, std::string>;
frame_arrays arrays_of(const host::Element& frame) {
    frame_arrays out;
    auto take = [&](const char* name) {
        const std::optional<host::ParameterView> p = frame.parameters.find(name);
        std::string& cells = out[name];
        if (!p) return void(cells = "missing");
        cells = std::to_string(p->dim1) + "x" + std::to_string(p->dim2) + ":";
        for (double v : p->numbers) cells += std::to_string(v) + ",";
        for (const std::u16string& t : p->texts) cells += to_ansi(t) + ",";
    };
    for (const char* name : pf::frame_element_arrays) take(name);
    for (const char* name : pf::member_type_arrays) take(name);
    for (const char* name : pf::panel_arrays) take(name);
    for (const char* name : pf::panel_type_arrays) take(name);
    for (const char* name : {pf::n_frame_elements, pf::n_panels, pf::custom_frame}) take(name);
    return out;
}

class Custom_frame : public Elevated_house {
protected:
    // A command's body run in the database in front.
    void in_front(const std::function<void(Archi_plan&)>& body, const char* step = "Edit elevation") {
        host().run_command([&] { body(application().project().plan()); }, step);
    }
    // The member objects of the database in front, in the host's order.
    std::vector<std::unique_ptr<Archi_object>> members_in_front(Archi_plan& plan) {
        std::vector<std::unique_ptr<Archi_object>> out;
        Archi_select objects(&plan, 20);
        if (plan.set_filter(0, element_type::object, nullptr, 0)) plan.collect(&objects);
        for (std::int32_t i = 0; i < objects.count(); ++i)
            if (const Archi_object* o = Archi_object::as_object(objects.pick_at(i)->element()))
                if (o->part_name() == pm::part) out.push_back(o->copy());
        plan.use_all();
        return out;
    }
    // A rectangular fill of w x h at (x, y), turned by `angle` about that corner, on the layer.
    static void add_fill(Archi_plan& plan, std::int16_t layer, double x, double y, double w, double h,
                         double angle = 0.0) {
        Archi_hatch fill;
        const double c = std::cos(angle), s = std::sin(angle);
        Archi_polygon outline;
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
            outline.add_vertex(Archi_point(x + u * c - v * s, y + u * s + v * c, 0.0), -1, true);
        fill.set_polygon(outline);
        fill.set_origin(Archi_point(x, y, 0.0));
        fill.set_orientation(c, s);
        fill.set_layer_index(layer);
        ASSERT_TRUE(fill.replace(&plan));
    }
    void save() { run_menu(save_command); }
    // The elevation's members and fills removed and built again from its frame copy, as
    // "Elevate Frames" builds them.
    void rebuild_in_front() {
        in_front([&](Archi_plan&) {
            dimension_frame lookup;
            Archi_object* copy = lookup.find_elevation_frame();
            ASSERT_TRUE(copy);
            for (const bool members : {true, false}) {
                const member_list list(0, std::make_unique<member_filter>(members), copy);
                if (list.size() > 0) ASSERT_TRUE(list.delete_elements());
            }
            elevate_frame builder(copy);
            ASSERT_TRUE(builder.build_frame_elevation_members());
        }, "Rebuild");
    }
    frame_arrays plan_arrays(const char* w) {
        const host::Element* e = host().model().element(frame_of(w)->guid());
        EXPECT_TRUE(e);
        return e ? arrays_of(*e) : frame_arrays();
    }
    frame_arrays copy_arrays(const char* w) {
        const std::unique_ptr<Archi_object> copy = copy_of(w);
        if (!copy) return frame_arrays();
        const host::Element* e = host().model().database_elements.at(drawing_of(w)).find(copy->guid());
        EXPECT_TRUE(e);
        return e ? arrays_of(*e) : frame_arrays();
    }
    std::unique_ptr<Archi_object> copy_of(const char* w) {
        elevation e = elevation_of(w);
        EXPECT_EQ(e.frames.size(), 1u);
        return e.frames.empty() ? nullptr : std::move(e.frames.front());
    }
};

TEST_F(Custom_frame, FromThePlanItRefusesAndChangesNothing) {
    const host::Model before = host().model();
    const std::vector<std::string> steps = host().undoable_steps();
    DG::ClearShown();
    save();
    EXPECT_TRUE(host().model() == before);
    EXPECT_EQ(host().undoable_steps(), steps);
    EXPECT_TRUE(DG::ShownAlerts().empty());
    EXPECT_FALSE(frame_of(wall)->get_boolean(pf::custom_frame));
}

TEST_F(Custom_frame, AnEditedElevationIsSavedAndReachesThePlanFrameWhenTheWindowIsLeft) {
    const elevation built = elevation_of(wall);
    const std::int32_t members = std::int32_t(built.members.size());
    const std::int32_t panels = std::int32_t(built.fills.size());
    const frame_arrays plan_arrays_before = plan_arrays(wall);
    to_elevation(wall);
    Archi_point moved_to;
    std::string moved_name;
    in_front([&](Archi_plan& plan) {
        std::vector<std::unique_ptr<Archi_object>> found = members_in_front(plan);
        ASSERT_GE(found.size(), 2u);
        // The first member 0.1 to the right; the last one gone.
        found.front()->load_memo();
        moved_to = found.front()->position() + Archi_point(0.1, 0.0, 0.0);
        moved_name = to_ansi(found.front()->get_string(pm::member_name));
        found.front()->set_position(moved_to);
        ASSERT_TRUE(found.front()->store());
        found.back()->remove();
        add_fill(plan, layer_named("Linings"), 0.5, 0.5, 1.2, 2.4);
        // A hatch on a layer of no skin is a note, not a panel.
        add_fill(plan, 1, 3.0, 0.5, 0.6, 0.6);
    });
    save();
    const std::unique_ptr<Archi_object> copy = copy_of(wall);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->get_boolean(pf::custom_frame));
    EXPECT_EQ(integer(*copy, pf::n_frame_elements), members - 1);
    EXPECT_EQ(integer(*copy, pf::n_panels), panels + 1);
    EXPECT_EQ(to_ansi(copy->get_string(pf::frame_element_name, 0)), moved_name);
    EXPECT_NEAR(copy->get_length(pf::frame_element_position, 0, 0), moved_to.x(), 1e-9);
    // Until the window is left the plan's frame is as it was.
    EXPECT_EQ(plan_arrays(wall), plan_arrays_before);
    const frame_arrays saved = copy_arrays(wall);

    to_plan();
    const std::unique_ptr<Archi_object> plan_frame = frame_of(wall);
    EXPECT_TRUE(plan_frame->get_boolean(pf::custom_frame));
    EXPECT_EQ(plan_arrays(wall), saved);

    // "Elevate Frames" keeps the elevation the user made, even when asked for every frame.
    const elevation kept = elevation_of(wall);
    elevate(true);
    const elevation after = elevation_of(wall);
    EXPECT_EQ(after.guids, kept.guids);
    EXPECT_EQ(after.members.size(), std::size_t(members - 1));
    EXPECT_EQ(plan_arrays(wall), saved);
}

TEST_F(Custom_frame, SaveRebuildAndSaveAgainGiveTheSameArraysAndAnOrientedPanelKeepsItsAngle) {
    const double angle = 30.0 * std::numbers::pi / 180.0;
    to_elevation(wall);
    in_front([&](Archi_plan& plan) { add_fill(plan, layer_named("Linings"), 1.0, 0.4, 1.2, 0.6, angle); });
    save();
    const frame_arrays once = copy_arrays(wall);
    rebuild_in_front();
    // The oriented panel was built again with its own direction and outline.
    const elevation rebuilt = elevation_of(wall);
    bool found = false;
    for (const auto& fill : rebuilt.fills) {
        const Archi_point d = fill->direction();
        if (std::abs(d.x() - std::cos(angle)) > 1e-9 || std::abs(d.y() - std::sin(angle)) > 1e-9) continue;
        found = true;
        const Archi_polygon* outline = fill->Archi_polygon_memo::polygon();
        ASSERT_TRUE(outline);
        EXPECT_NEAR(std::abs(outline->area()), 1.2 * 0.6, 1e-9);
    }
    EXPECT_TRUE(found) << "no fill kept the 30 degree orientation";
    save();
    const frame_arrays twice = copy_arrays(wall);
    for (const auto& [name, cells] : once) EXPECT_EQ(twice.at(name), cells) << name;
}

// An elevation emptied of its members, or of its panels, saves no rows of them: the frame
// then holds what the user left, not the rows of the elevation before.
struct emptied_case {
    const char* name;
    bool members;
    const char* count;
};
class Emptied_elevation : public Custom_frame, public ::testing::WithParamInterface<emptied_case> {};

TEST_P(Emptied_elevation, SavesNoRowsOfWhatWasDeleted) {
    const emptied_case& c = GetParam();
    const std::unique_ptr<Archi_object> before = copy_of(wall);
    const char* other = c.members ? pf::n_panels : pf::n_frame_elements;
    const std::int32_t other_rows = integer(*before, other);
    ASSERT_GT(integer(*before, c.count), 0);
    to_elevation(wall);
    in_front([&](Archi_plan&) {
        dimension_frame lookup;
        const member_list list(0, std::make_unique<member_filter>(c.members), lookup.find_elevation_frame());
        ASSERT_GT(list.size(), 0);
        ASSERT_TRUE(list.delete_elements());
    });
    save();
    const std::unique_ptr<Archi_object> copy = copy_of(wall);
    EXPECT_TRUE(copy->get_boolean(pf::custom_frame));
    EXPECT_EQ(integer(*copy, c.count), 0);
    EXPECT_EQ(integer(*copy, other), other_rows);
    rebuild_in_front();
    const elevation rebuilt = elevation_of(wall);
    EXPECT_EQ(c.members ? rebuilt.members.size() : rebuilt.fills.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Emptied_elevation,
                         ::testing::Values(emptied_case{"members", true, pf::n_frame_elements},
                                           emptied_case{"panels", false, pf::n_panels}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Custom_frame, UndoPutsBackEachStepExactly) {
    to_elevation(wall);
    in_front([&](Archi_plan& plan) { add_fill(plan, layer_named("Linings"), 0.5, 0.5, 1.2, 2.4); });
    // Each step: what it does, and the name of the undo step it leaves.
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { save(); }, "Update Frame"},
        {[&] { to_plan(); }, "Synchronise Elevation"},
    };
    for (const auto& [step, name] : steps) {
        SCOPED_TRACE(name);
        const host::Model before = host().model();
        const std::size_t history = host().undoable_steps().size();
        step();
        ASSERT_EQ(host().undoable_steps().size(), history + 1);
        EXPECT_EQ(host().undoable_steps().back(), name);
        EXPECT_FALSE(host().model() == before);
        const host::Model after = host().model();
        ASSERT_TRUE(host().undo());
        EXPECT_TRUE(host().model().database_elements == before.database_elements);
        EXPECT_TRUE(host().model().elements == before.elements);
        ASSERT_TRUE(host().redo());
        EXPECT_TRUE(host().model().database_elements == after.database_elements);
    }
    EXPECT_TRUE(frame_of(wall)->get_boolean(pf::custom_frame));
}

}  // namespace
}  // namespace custom_frame_test

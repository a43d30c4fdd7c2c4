// The elevation builder on frames whose rows a test writes: panel outlines (a repeated
// first vertex, an arc, a hole, too few entries, no contour) and their placement and
// pattern direction, member rows whose type lies beyond the table, missing rows, short
// outlines, skin layers and panel types, and the builder without its member part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "attributes/attribute.h"
#include "attributes/layers.h"
#include "attributes/specification.h"
#include "core/application.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "drafting/attribute_lookup.h"
#include "drafting/hatch.h"
#include "drafting/record_element.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "framing/members/elevate_frame.h"
#include "framing/part_names.h"
#include "geometry/polygon.h"
#include "host/app/host.h"
#include "library/lib_part.h"
#include "library/object.h"
#include "tests/placement/fresh_placement.h"

namespace elevation_builder {
namespace {

using namespace Archi_frame;
namespace pf = part_names::frame;
namespace pm = part_names::member;

// Outline entry codes of the frame part: a vertex ending a straight edge, the tangent entry
// of an arc, and the vertex that ends the arc.
constexpr std::int32_t straight = 15, arc_tangent = 879, arc_end = 1079;

struct entry {
    double x, y;
    std::int32_t code;
};

std::string project(bool with_member_part) {
    std::ifstream in(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    nlohmann::json p = nlohmann::json::parse(in);
    if (!with_member_part) {
        nlohmann::json& library = p["library"];
        library.erase(std::remove(library.begin(), library.end(), pm::part), library.end());
    }
    p["layers"].push_back({{"index", 4}, {"name", "Framing"}, {"hidden", true}, {"locked", true}});
    p["layers"].push_back({{"index", 5}, {"name", "Linings"}});
    p["walls"] = nlohmann::json::array();
    return p.dump(1);
}

class Elevation_builder : public placement_test::Project_host {
protected:
    Elevation_builder() : Project_host("stavework-elevation-builder") {}
    void SetUp() override {
        Project_host::SetUp();
        open(project(true));
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(pf::part);
        ASSERT_TRUE(Archi_object::as_object(part.get()));
        frame_.reset(static_cast<Archi_object*>(part.release()));
        frame_->load_memo();
        // Skin 1 on "Framing", skin 2 on "Linings" with panel type 1, skin 3 on a layer the
        // project lacks.
        set_skin(1, u"Framing", 0);
        set_skin(2, u"Linings", 1);
        set_skin(3, u"Nowhere", 0);
        frame_->set_integer(pf::panel_fill, 2, 0, 0, true);
        frame_->set_integer(pf::panel_pen, 7, 0, 0, true);
        frame_->set_integer(pf::panel_fill_pen, 8, 0, 0, true);
        frame_->set_integer(pf::panel_bkgd_pen, 9, 0, 0, true);
        frame_->set_string(pf::member_macro, u"Stud macro", 0, 0, true);
        frame_->set_length(pf::member_width, 0.045, 0, 0, true);
        frame_->set_integer(pf::n_frame_elements, 0);
        frame_->set_integer(pf::n_panels, 0);
    }
    void set_skin(std::int32_t skin, const std::u16string& layer, std::int32_t panel_type) {
        frame_->set_string(pf::skin_layer, layer, skin - 1, 0, true);
        frame_->set_integer(pf::skin_panel_type_index, panel_type, skin - 1, 0, true);
    }
    // Panel row `row` (from 1) with one contour per entry list; the first is the outline.
    void set_panel(std::int32_t row, const std::vector<std::vector<entry>>& contours, std::int32_t skin = 2,
                   double x = 0, double y = 0, double direction = 0) {
        const std::int32_t r = row - 1;
        frame_->set_integer(pf::panel_polygon_n, std::int32_t(contours.size()), r, 0, true);
        std::int32_t k = 0;
        for (std::size_t c = 0; c < contours.size(); ++c) {
            frame_->set_integer(pf::panel_polygon_n, std::int32_t(contours[c].size()), r, std::int32_t(c) + 1, true);
            for (const entry& e : contours[c]) {
                frame_->set_length(pf::panel_polygon, e.x, r, 2 * k, true);
                frame_->set_length(pf::panel_polygon, e.y, r, 2 * k + 1, true);
                frame_->set_integer(pf::panel_polygon_s, e.code, r, k, true);
                ++k;
            }
        }
        frame_->set_length(pf::panel_position, x, r, 0, true);
        frame_->set_length(pf::panel_position, y, r, 1, true);
        frame_->set_real(pf::panel_direction, direction, r, 0, true);
        frame_->set_integer(pf::panel_skin, skin, r, 0, true);
    }
    void set_member(std::int32_t row, std::int32_t type, std::int32_t skin, double x = 0, double y = 0,
                    const std::vector<entry>& outline = {{0, 0, 1}, {2.4, 0, 1}, {2.4, 0.045, 1}, {0, 0.045, 1}}) {
        const std::int32_t r = row - 1;
        frame_->set_string(pf::frame_element_name, u"Stud " + to_unicode(std::to_string(row)), r, 0, true);
        frame_->set_integer(pf::frame_element_type_index, type, r, 0, true);
        frame_->set_integer(pf::frame_element_skin, skin, r, 0, true);
        frame_->set_length(pf::frame_element_length, 2.4, r, 0, true);
        frame_->set_length(pf::frame_element_position, x, r, 0, true);
        frame_->set_length(pf::frame_element_position, y, r, 1, true);
        frame_->set_length(pf::frame_element_position, 0.02, r, 2, true);
        frame_->set_real(pf::frame_element_direction, std::numbers::pi / 2, r, 0, true);
        frame_->set_integer(pf::frame_element_polygon_n, std::int32_t(outline.size()), r, 0, true);
        for (std::size_t k = 0; k < outline.size(); ++k) {
            frame_->set_length(pf::frame_element_polygon, outline[k].x, r, std::int32_t(2 * k), true);
            frame_->set_length(pf::frame_element_polygon, outline[k].y, r, std::int32_t(2 * k + 1), true);
            frame_->set_integer(pf::frame_element_polygon_s, outline[k].code, r, std::int32_t(k), true);
        }
    }
    // The elements the builder placed into the current database (the floor plan here).
    std::vector<std::unique_ptr<Archi_object>> placed_members() {
        std::vector<std::unique_ptr<Archi_object>> out;
        Archi_plan& plan = application().project().plan();
        Archi_select found(&plan, 20);
        if (plan.set_filter(0, element_type::object, nullptr, 0)) plan.collect(&found);
        for (std::int32_t i = 0; i < found.count(); ++i)
            if (const Archi_object* o = Archi_object::as_object(found.pick_at(i)->element()))
                if (o->part_name() == pm::part) out.push_back(o->copy());
        for (auto& m : out) m->load_memo();
        return out;
    }
    std::int32_t placed_fills() {
        Archi_plan& plan = application().project().plan();
        Archi_select found(&plan, 20);
        if (plan.set_filter(0, element_type_drafting::hatch, nullptr, 0)) plan.collect(&found);
        return found.count();
    }
    bool build() {
        bool built = false;
        host().run_command([&] { built = elevate_frame(frame_.get()).build_frame_elevation_members(); }, "Build");
        return built;
    }
    std::int16_t layer(const char* name) { return attribute_index_by_name(attribute_type::layer, name); }

    std::unique_ptr<Archi_object> frame_;
};

// ---- panel outlines ----

struct outline_case {
    const char* name;
    std::vector<std::vector<entry>> contours;
    int vertices;  // of the outline; -1: no fill
    int holes;
};

const std::vector<entry> rectangle = {{0, 0, straight}, {1.2, 0, straight}, {1.2, 2.4, straight}, {0, 2.4, straight}};

class Panel_outlines : public Elevation_builder, public ::testing::WithParamInterface<outline_case> {};

TEST_P(Panel_outlines, GiveTheFillTheirVertices) {
    const outline_case& c = GetParam();
    set_panel(1, c.contours);
    std::unique_ptr<Archi_hatch> fill = elevate_frame(frame_.get()).write_panel_fill_parameters(1);
    if (c.vertices < 0) {
        EXPECT_FALSE(fill);
        return;
    }
    ASSERT_TRUE(fill);
    EXPECT_EQ((*fill->Archi_polygon_memo::polygon()).vertex_count(false), c.vertices);
    EXPECT_EQ((*fill->Archi_polygon_memo::polygon()).hole_count(), c.holes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Panel_outlines,
    ::testing::Values(
        outline_case{"Rectangle", {rectangle}, 4, 0},
        outline_case{"FirstVertexRepeated",
                     {{{0, 0, straight}, {1.2, 0, straight}, {1.2, 2.4, straight}, {0, 2.4, straight}, {0, 0, straight}}},
                     4, 0},
        // The arc's two tangent entries are left out: its end joins by a chord.
        outline_case{"ArcByItsChord",
                     {{{0, 0, straight}, {1.2, 0, straight}, {1.5, 1.2, arc_tangent}, {1.2, 2.4, arc_end},
                       {0, 2.4, straight}}},
                     4, 0},
        outline_case{"WithAHole",
                     {rectangle, {{0.3, 0.3, straight}, {0.6, 0.3, straight}, {0.6, 0.6, straight}}}, 4, 1},
        outline_case{"TwoOutlineEntries", {{{0, 0, straight}, {1.2, 0, straight}}}, -1, 0},
        outline_case{"NoContour", {}, -1, 0}),
    [](const ::testing::TestParamInfo<outline_case>& i) { return std::string(i.param.name); });

// The fill turns counter-clockwise by the panel's direction about the origin, then moves
// to the panel's position; its pattern follows the same direction from the same origin.
TEST_F(Elevation_builder, APanelIsTurnedByItsDirectionAndMovedToItsPosition) {
    const double a = std::numbers::pi / 6;
    set_panel(1, {rectangle}, 2, 3.0, 0.5, a);
    std::unique_ptr<Archi_hatch> fill = elevate_frame(frame_.get()).write_panel_fill_parameters(1);
    ASSERT_TRUE(fill);
    const Archi_polygon& p = (*fill->Archi_polygon_memo::polygon());
    ASSERT_EQ(p.vertex_count(false), 4);
    // The entries are edge end points: the outline starts at the last, (0, 2.4), and each
    // entry is turned by a and moved.
    const std::vector<std::pair<double, double>> local = {{0, 2.4}, {0, 0}, {1.2, 0}, {1.2, 2.4}};
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = local[std::size_t(i)];
        EXPECT_NEAR(p.vertex(i).x(), 3.0 + x * std::cos(a) - y * std::sin(a), 1e-12) << i;
        EXPECT_NEAR(p.vertex(i).y(), 0.5 + x * std::sin(a) + y * std::cos(a), 1e-12) << i;
    }
    EXPECT_NEAR(fill->direction().x(), std::cos(a), 1e-12);
    EXPECT_NEAR(fill->direction().y(), std::sin(a), 1e-12);
    EXPECT_FALSE(fill->has_global_orientation());
    EXPECT_NEAR(fill->origin().distance_2d(Archi_point(3.0, 0.5, 0)), 0.0, 1e-12);
}

// ---- panel types and layers ----

TEST_F(Elevation_builder, APanelTakesItsSkinsPanelTypeAndLayer) {
    set_panel(1, {rectangle}, 2);
    set_panel(2, {rectangle}, 3);
    set_panel(3, {rectangle}, 0);
    const Archi_hatch defaults;
    elevate_frame builder(frame_.get());
    std::unique_ptr<Archi_hatch> typed = builder.write_panel_fill_parameters(1);
    std::unique_ptr<Archi_hatch> untyped = builder.write_panel_fill_parameters(2);
    std::unique_ptr<Archi_hatch> no_skin = builder.write_panel_fill_parameters(3);
    ASSERT_TRUE(typed && untyped && no_skin);
    EXPECT_EQ(typed->fill_index(), 2);
    EXPECT_EQ(typed->outline_pen_index(), 7);
    EXPECT_EQ(typed->fill_pen_index(), 8);
    EXPECT_EQ(typed->background_pen_index(), 9);
    EXPECT_EQ(typed->layer(), layer("Linings"));
    // Skin 3 has no panel type and names no layer of the project.
    EXPECT_EQ(untyped->fill_index(), defaults.fill_index());
    EXPECT_EQ(untyped->outline_pen_index(), defaults.outline_pen_index());
    EXPECT_EQ(untyped->background_pen_index(), defaults.background_pen_index());
    EXPECT_EQ(untyped->layer(), 1);
    EXPECT_EQ(no_skin->layer(), 1);
}

// ---- member rows ----

TEST_F(Elevation_builder, AMemberRowIsCopiedIntoItsObject) {
    set_member(1, 1, 1, 0.6, 0.045);
    std::unique_ptr<Archi_object> m = elevate_frame(frame_.get()).write_member_object_parameters(1,
        elevate_frame::library_part_index(pm::part));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->get_string(pm::member_name), u"Stud 1");
    EXPECT_EQ(m->get_string(pm::member_macro), u"Stud macro");
    EXPECT_DOUBLE_EQ(m->get_length(pm::member_width), 0.045);
    EXPECT_DOUBLE_EQ(m->get_length(pm::member_length), 2.4);
    EXPECT_DOUBLE_EQ(m->get_length(pm::a), 2.4);
    EXPECT_DOUBLE_EQ(m->get_length(pm::member_z_position), 0.02);
    EXPECT_EQ(m->get_integer(pm::member_polygon_n), 4);
    EXPECT_DOUBLE_EQ(m->get_length(pm::member_polygon, 0, 2), 2.4);
    EXPECT_DOUBLE_EQ(m->get_length(pm::member_polygon, 0, 5), 0.045);
    EXPECT_NEAR(m->position().x(), 0.6, 1e-12);
    EXPECT_NEAR(m->position().y(), 0.045, 1e-12);
    EXPECT_NEAR(m->angle(), std::numbers::pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(m->x_ratio(), 2.4);
    EXPECT_EQ(m->layer(), layer("Framing"));
}

TEST_F(Elevation_builder, AMemberOutlineOfOneEntryStillHasTwoColumns) {
    set_member(1, 1, 1, 0, 0, {{0.5, 0.5, 1}});
    std::unique_ptr<Archi_object> m = elevate_frame(frame_.get()).write_member_object_parameters(1,
        elevate_frame::library_part_index(pm::part));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->second_dimension(pm::member_polygon), 2);
    EXPECT_EQ(m->second_dimension(pm::member_polygon_s), 2);
}

TEST_F(Elevation_builder, AMemberTypeBeyondTheTableSkipsOnlyItsRow) {
    set_member(1, 2, 1);  // the type table has one row
    set_member(2, 1, 1, 0.6);
    frame_->set_integer(pf::n_frame_elements, 2);
    EXPECT_TRUE(build());
    const std::vector<std::unique_ptr<Archi_object>> placed = placed_members();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->get_string(pm::member_name), u"Stud 2");
}

// A row beyond the arrays reads as empty: its member has no type values, stands at the
// origin turned by 0 on layer 1, and has no length, so the host refuses to place it.
TEST_F(Elevation_builder, RowsBeyondTheArraysReadAsEmpty) {
    set_member(1, 1, 1, 0.6);
    frame_->set_integer(pf::n_frame_elements, 2);
    set_panel(1, {rectangle});
    frame_->set_integer(pf::n_panels, 3);
    std::unique_ptr<Archi_object> empty = elevate_frame(frame_.get()).write_member_object_parameters(2,
        elevate_frame::library_part_index(pm::part));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->get_string(pm::member_name), u"");
    EXPECT_EQ(empty->get_string(pm::member_macro), u"");
    EXPECT_EQ(empty->get_length(pm::member_length), 0.0);
    EXPECT_NEAR(empty->position().distance_2d(Archi_point(0, 0, 0)), 0.0, 1e-12);
    EXPECT_EQ(empty->angle(), 0.0);
    EXPECT_EQ(empty->layer(), 1);

    EXPECT_TRUE(build());
    const std::vector<std::unique_ptr<Archi_object>> placed = placed_members();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->get_string(pm::member_name), u"Stud 1");
    // The missing panel rows have no contour.
    EXPECT_EQ(placed_fills(), 1);
}

TEST_F(Elevation_builder, MembersOfOneSkinShareItsLayerShownAndUnlocked) {
    set_member(1, 1, 1);
    set_member(2, 1, 1, 0.6);
    frame_->set_integer(pf::n_frame_elements, 2);
    EXPECT_TRUE(build());
    const std::vector<std::unique_ptr<Archi_object>> placed = placed_members();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->layer(), layer("Framing"));
    EXPECT_EQ(placed[1]->layer(), layer("Framing"));
    std::unique_ptr<Archi_attribute> framing(
        application().project().specification().create_attribute(layer("Framing"), attribute_type::layer));
    EXPECT_EQ(dynamic_cast<Archi_layer*>(framing.get())->flags(), 0);
}

TEST_F(Elevation_builder, NoRowsPlaceNothingAndShowBothPhases) {
    EXPECT_TRUE(build());
    EXPECT_TRUE(placed_members().empty());
    EXPECT_EQ(placed_fills(), 0);
    std::string phases;
    for (const host::LogLine& line : host().log()) phases += line + "\n";
    EXPECT_NE(phases.find("Creating Framing Members"), std::string::npos) << phases;
    EXPECT_NE(phases.find("Creating Panel Fills"), std::string::npos) << phases;
}

TEST_F(Elevation_builder, WithoutAFrameNothingIsBuilt) {
    bool built = true;
    host().run_command([&] { built = elevate_frame().build_frame_elevation_members(); }, "Build");
    EXPECT_FALSE(built);
}

class Elevation_builder_without_member_part : public Elevation_builder {
protected:
    void SetUp() override {
        Elevation_builder::SetUp();
        open(project(false));
        std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_name(pf::part);
        frame_.reset(static_cast<Archi_object*>(part.release()));
        frame_->load_memo();
        set_skin(2, u"Linings", 1);
    }
};

TEST_F(Elevation_builder_without_member_part, PlacesNeitherMembersNorFills) {
    set_member(1, 1, 1);
    frame_->set_integer(pf::n_frame_elements, 1);
    set_panel(1, {rectangle});
    frame_->set_integer(pf::n_panels, 1);
    EXPECT_FALSE(build());
    EXPECT_EQ(placed_fills(), 0);
    EXPECT_EQ(elevate_frame::library_part_index(pm::part), 0u);
}

}  // namespace
}  // namespace elevation_builder

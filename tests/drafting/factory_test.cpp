// The element factory makes the drafting wrapper of each type the plan holds.
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/element_factories.h"
#include "drafting/arc.h"
#include "drafting/column.h"
#include "drafting/cut_plane.h"
#include "drafting/detail.h"
#include "drafting/dimension.h"
#include "drafting/drawings.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "drafting/lines.h"
#include "drafting/mesh.h"
#include "drafting/paths.h"
#include "drafting/roof.h"
#include "drafting/slab.h"
#include "drafting/text.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;

// Makes an element from a nearly bare record for each row of a table of type numbers, then
// compares its dynamic class and its reported type with the row. A second test empties the shared
// factory map, fills it again and looks for the common types in it.
class Factory : public Drafting_host {};

// The type_info is held by reference because it cannot be copied; what typeid yields lives until
// the program ends.
struct factory_case {
    std::uint32_t type;
    const std::type_info& made;
};

TEST_F(Factory, EachDraftingTypeGetsItsClass) {
    const factory_case cases[] = {
        {2, typeid(Archi_column)},          {3, typeid(Archi_beam)},             {8, typeid(Archi_slab)},
        {9, typeid(Archi_roof)},            {10, typeid(Archi_mesh)},
        {11, typeid(Archi_dimension)},      {12, typeid(Archi_dimension_radial)}, {13, typeid(Archi_dimension_level)},
        {14, typeid(Archi_dimension_angle)}, {15, typeid(Archi_text)},            {16, typeid(Archi_label)},
        {18, typeid(Archi_hatch)},          {19, typeid(Archi_line)},            {21, typeid(Archi_arc)},
        {22, typeid(Archi_circle)},         {24, typeid(Archi_hotspot)},         {26, typeid(Archi_camera)},
        {28, typeid(Archi_group_type)},     {32, typeid(Archi_detail)},          {20, typeid(Archi_polyline)},
        {23, typeid(Archi_spline)},         {30, typeid(Archi_placed_drawing)},  {35, typeid(Archi_worksheet)},
        {25, typeid(Archi_cut_plane)},      {33, typeid(Archi_elevation)},       {29, typeid(Archi_section_element)}};
    for (const factory_case& c : cases) {
        host_record r;
        r.set(api::rec::header::Type, c.type);
        // Both ratios go into every record, whatever its type, so that one block of setup serves
        // arcs, circles and the rest.
        r.set(api::rec::drafting::arc::Ratio, 1.0);
        r.set(api::rec::drafting::circle::Ratio, 1.0);
        const element_factory make = factory_of(c.type);
        // An assertion, because the next statement calls through this pointer.
        ASSERT_NE(make, nullptr) << c.type;
        std::unique_ptr<Archi_element> e(make(r, &plan(), nullptr));
        ASSERT_NE(e, nullptr) << c.type;
        // Applied to a reference to a polymorphic object, typeid gives the class actually made;
        // applied to the pointer it would give only the pointer's static type.
        const Archi_element& made = *e;
        EXPECT_EQ(typeid(made), c.made) << c.type;
        EXPECT_EQ(e->type_id(), c.type);
    }
}

TEST_F(Factory, TheFirstDrawingEntersTheDraftingClasses) {
    // Clearing first means that an entry found below was put there by this fill and not by an
    // earlier test.
    element_factory_map().clear();
    fill_element_factory_map(element_factory_map());
    for (std::uint32_t type : {2u, 3u, 8u, 9u, 10u, 11u, 15u, 16u, 18u, 19u, 21u, 22u, 25u, 29u, 32u, 33u})
        EXPECT_NE(factory_of(type), nullptr) << type;
}

}  // namespace

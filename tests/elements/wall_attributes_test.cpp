// The wall's attribute overrides and fields on its record alone: which fields an attribute
// is found in and written to, composites matched by their negative stored value, the name
// field and the position.
#include <gtest/gtest.h>

#include "attributes/attribute.h"
#include "elements/wall.h"
#include "tests/elements/test_attribute.h"

namespace {

using namespace Archi_frame;
using element_test::test_attribute;
namespace el = api::rec::element;


// These tests build walls from a bare record, with no host behind them, and check which fields the
// attribute questions and setters touch. The helper fills the fields with distinct values, so a
// write to the wrong place shows up. The fill field serves fills and composites alike, and its
// sign tells them apart.
Archi_wall wall_with(std::int16_t fill) {
    host_record r;
    r.set<std::uint32_t>(api::rec::header::Type, element_type::wall);
    r.set<std::int16_t>(el::WallFill, fill);
    r.set<std::int16_t>(el::WallContourLineType, 7);
    r.set<std::int16_t>(el::WallPen2 + 2, 9);  // the field between the second and third pen
    r.set<double>(el::WallStart, 0.0);
    r.set<double>(el::WallEnd, 4.0);
    // The second coordinate of the end point, one 8-byte double after the first, so the wall runs
    // to (4, 2).
    r.set<double>(el::WallEnd + 8, 2.0);
    return Archi_wall(r, nullptr, nullptr);
}

TEST(WallAttributes, CompositeMatchesTheNegativeFillField) {
    Archi_wall w = wall_with(-3);
    EXPECT_TRUE(w.uses_composite(test_attribute(attribute_type::composite, 3)));
    // The stored -3 stands for composite 3, so fill 3 must not match although the number is the
    // same.
    EXPECT_FALSE(w.uses_fill(test_attribute(attribute_type::fill, 3)));
    EXPECT_EQ(w.fill_index(), -3);
    w.set_fill(test_attribute(attribute_type::fill, 4));
    EXPECT_TRUE(w.uses_fill(test_attribute(attribute_type::fill, 4)));
    EXPECT_TRUE(w.is_changed());
}

TEST(WallAttributes, PenGoesIntoTheFourPenFieldsOnly) {
    Archi_wall w = wall_with(1);
    w.set_pen(test_attribute(attribute_type::pen, 5));
    for (std::size_t at : {el::WallPen1, el::WallPen2, el::WallPen3, el::WallPen4})
        EXPECT_EQ(w.record().get<std::int16_t>(at), 5) << at;
    EXPECT_EQ(w.record().get<std::int16_t>(el::WallContourLineType), 7);
    // This neighbour still holds its 9, so the pens were written one by one and not as a single
    // block.
    EXPECT_EQ(w.record().get<std::int16_t>(el::WallPen2 + 2), 9);
    EXPECT_TRUE(w.uses_pen(test_attribute(attribute_type::pen, 5)));
    EXPECT_FALSE(w.uses_pen(test_attribute(attribute_type::pen, 6)));
    w.set_surface_material_2(test_attribute(attribute_type::material, 8));
    EXPECT_EQ(w.record().get<std::int16_t>(el::WallMaterial2), 8);
    EXPECT_TRUE(w.uses_material(test_attribute(attribute_type::material, 8)));
}

TEST(WallAttributes, NameAndPosition) {
    Archi_wall w = wall_with(1);
    // Twenty characters go in and the first 15 come back.
    w.set_name("a name of twenty chr");
    EXPECT_EQ(w.name(), "a name of twent");
    Archi_point at(0, 0, 7);
    ASSERT_TRUE(w.position(at));
    // The midpoint between (0, 0) and (4, 2).
    EXPECT_EQ(at, Archi_point(2, 1, 7));  // z left as it was
    double length = 0;
    ASSERT_TRUE(w.size_a(length));
    EXPECT_DOUBLE_EQ(length, std::hypot(4.0, 2.0));
}

TEST(WallAttributes, UnplacedPolygonWallWithoutOutlineIsNotStored) {
    Archi_polygon_wall w;
    // Without an outline both loading and storing must fail; once three vertices are set,
    // reloading succeeds.
    EXPECT_FALSE(w.load_memo());
    EXPECT_FALSE(w.store());
    Archi_polygon square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}})
        square.add_vertex(Archi_point(x, y, 0));
    w.set_polygon(square);
    EXPECT_TRUE(w.reload_memo());
}

}  // namespace

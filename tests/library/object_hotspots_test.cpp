// Object hotspots through the host: the corners of objects turned and mirrored as
// dimension points, and the searches over them with their limits and ties.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "api/drafting_records.h"
#include "drafting/dimension.h"
#include "geometry/point.h"
#include "tests/library/object_fixture.h"

namespace library_test {
namespace {

using namespace Archi_frame;
namespace dp = api::rec::drafting::dimension_point;

// Objects 1 to 6 of the project, in order.
const char* hotspot_project = R"({
  "stavework_project": 1,
  "library": [{"name": "Stud", "a": 1.0, "b": 0.1, "fixed_size": true}],
  "objects": [
    {"guid": "{00000000-0000-4000-8000-0000000000A1}", "part": "Stud", "position": [1, 2], "x_ratio": 2, "y_ratio": 1},
    {"guid": "{00000000-0000-4000-8000-0000000000A2}", "part": "Stud", "position": [0, 0], "angle": 1.5707963267948966, "x_ratio": 2, "y_ratio": 1},
    {"guid": "{00000000-0000-4000-8000-0000000000A3}", "part": "Stud", "position": [0, 0], "x_ratio": 2, "y_ratio": 1, "mirrored": true},
    {"guid": "{00000000-0000-4000-8000-0000000000A4}", "part": "Stud", "position": [0, 0], "angle": 1.5707963267948966, "x_ratio": 2, "y_ratio": 1, "mirrored": true},
    {"guid": "{00000000-0000-4000-8000-0000000000A5}", "part": "Stud", "position": [0, 0], "x_ratio": 1, "y_ratio": 1},
    {"guid": "{00000000-0000-4000-8000-0000000000A6}", "part": "Stud", "position": [1, 2], "angle": 0.000001, "x_ratio": 2, "y_ratio": 1}
  ]
})";

// Object n of the project has a GUID ending in A followed by n, and it is also the host's object
// number n, which the corner test relies on when it checks the index in a point's record.
class Object_hotspots : public Object_project_host {
protected:
    void SetUp() override {
        Object_project_host::SetUp();
        // The base SetUp() must come first: it prepares the host, and this call then replaces the
        // project it opened.
        open_objects(hotspot_project);
    }
    // Object n (from 1) of the project.
    std::unique_ptr<Archi_object> placed(std::uint32_t n) {
        // This overload hides the base class's placed(), hence the qualified call. The number has
        // to be a single digit, since 10 would give the last group of the GUID 13 digits instead
        // of 12.
        return Object_project_host::placed("{00000000-0000-4000-8000-0000000000A" + std::to_string(n) + "}");
    }
};

// A point no search gives, to see that a failed one leaves its out point alone.
Archi_dimension_point marker() {
    Archi_dimension_point p;
    p.set_coordinate(Archi_point(-99, -99, 0));
    return p;
}

struct corner_case {
    const char* what;
    std::uint32_t object;
    // x and y of hotspots 1 to 4 in that order, so hotspot n is at row n - 1.
    double corners[4][2];
};
// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const corner_case& c, std::ostream* os) { *os << c.what; }


class Object_hotspot_corners : public Object_hotspots, public ::testing::WithParamInterface<corner_case> {};

// Besides its place, each point must lead back to its source: the record holds the element type,
// the object's index and the hotspot number, which the searches below are checked by.
TEST_P(Object_hotspot_corners, HotspotsAreTheCornersOfTheTurnedBox) {
    const corner_case& c = GetParam();
    auto object = placed(c.object);
    ASSERT_TRUE(object);
    for (std::int32_t n = 1; n <= 4; ++n) {
        Archi_dimension_point point;
        ASSERT_TRUE(object->hotspot_point(n, point)) << n;
        const Archi_point at = point.coordinate_value();
        EXPECT_NEAR(at.x(), c.corners[n - 1][0], 1e-9) << n;
        EXPECT_NEAR(at.y(), c.corners[n - 1][1], 1e-9) << n;
        EXPECT_TRUE(point.position_value() == at) << n;
        EXPECT_EQ(point.record().get<std::uint32_t>(dp::BaseType), element_type::object);
        EXPECT_EQ(point.record().get<std::int32_t>(dp::BaseIndex), std::int32_t(c.object));
        EXPECT_EQ(point.record().get<std::uint32_t>(dp::BaseVertex), std::uint32_t(n));
    }
    Archi_dimension_point untouched = marker();
    // Valid numbers run from 1 to 4. Both neighbours of that range must fail without writing to
    // the out point.
    EXPECT_FALSE(object->hotspot_point(5, untouched));
    EXPECT_FALSE(object->hotspot_point(0, untouched));
    EXPECT_TRUE(untouched.coordinate_value() == marker().coordinate_value());
}

// The box is 2 by 1, mirrored first and then turned. For hotspot 3 of the last case, (2, 1)
// mirrors to (-2, 1), and the quarter turn, which takes (x, y) to (-y, x), gives (-1, -2). In the
// other order it would land on (1, 2).
const corner_case corner_cases[] = {
    {"straight", 1, {{1, 2}, {3, 2}, {3, 3}, {1, 3}}},
    {"quarter_turn", 2, {{0, 0}, {0, 2}, {-1, 2}, {-1, 0}}},
    {"mirrored", 3, {{0, 0}, {-2, 0}, {-2, 1}, {0, 1}}},
    {"mirrored_quarter_turn", 4, {{0, 0}, {0, -2}, {-1, -2}, {-1, 0}}},
};
INSTANTIATE_TEST_SUITE_P(Library, Object_hotspot_corners, ::testing::ValuesIn(corner_cases),
                         [](const auto& info) { return std::string(info.param.what); });

std::uint32_t number_of(const Archi_dimension_point& p) { return p.record().get<std::uint32_t>(dp::BaseVertex); }

// The last argument limits the search to the first hotspots, and 0 means all of them. From (1,
// 3.1) hotspot 4 is nearest at 0.1; with a limit of 3 it is out of reach, and hotspot 1 wins at
// 1.1 against about 2.0 for hotspot 3.
TEST_F(Object_hotspots, NearestHotspotKeepsToTheLimit) {
    auto object = placed(1);  // (1, 2), (3, 2), (3, 3), (1, 3)
    ASSERT_TRUE(object);
    Archi_dimension_point found;
    ASSERT_TRUE(object->nearest_hotspot(Archi_point(2.9, 2.2, 7), found, 0));
    EXPECT_EQ(number_of(found), 2u);
    ASSERT_TRUE(object->nearest_hotspot(Archi_point(1, 3.1, 0), found, 0));
    EXPECT_EQ(number_of(found), 4u);
    ASSERT_TRUE(object->nearest_hotspot(Archi_point(1, 3.1, 0), found, 3));
    EXPECT_EQ(number_of(found), 1u);
    ASSERT_TRUE(object->nearest_hotspot(Archi_point(2.9, 2.2, 0), found, 1));
    EXPECT_EQ(number_of(found), 1u);
}

// From the centre all four corners are equally far, so 1 wins. At x = 1 hotspots 2 and 3 tie in x
// and are both 0.5 away in y, which leaves 2; at y = 1 hotspots 3 and 4 tie the same way, which
// leaves 3.
TEST_F(Object_hotspots, EquallyNearHotspotsKeepTheLowerNumber) {
    auto object = placed(5);  // the unit square
    ASSERT_TRUE(object);
    Archi_dimension_point found;
    ASSERT_TRUE(object->nearest_hotspot(Archi_point(0.5, 0.5, 0), found, 0));
    EXPECT_EQ(number_of(found), 1u);
    ASSERT_TRUE(object->nearest_hotspot_in_x(Archi_point(1, 0.5, 0), found, 0));
    EXPECT_EQ(number_of(found), 2u);
    ASSERT_TRUE(object->nearest_hotspot_in_y(Archi_point(0.5, 1, 0), found, 0));
    EXPECT_EQ(number_of(found), 3u);
}

// Object 6 is turned by a millionth of a radian: hotspots 2 and 3 lie within 1e-6 of
// x = 3, which at 5 decimals is no difference, so y decides.
TEST_F(Object_hotspots, AxisDistancesAgreeingToFiveDecimalsAreDecidedByTheOtherAxis) {
    auto object = placed(6);
    ASSERT_TRUE(object);
    Archi_dimension_point two, three;
    ASSERT_TRUE(object->hotspot_point(2, two));
    ASSERT_TRUE(object->hotspot_point(3, three));
    // Guards the setup: if the two x values were identical, the searches below would show only how
    // an exact tie is settled, not that small differences are rounded away.
    ASSERT_NE(two.coordinate_value().x(), three.coordinate_value().x());
    Archi_dimension_point found;
    // Hotspot 2 is about 1e-12 from x = 3 and hotspot 3 about 1e-6, so an exact comparison would
    // pick 2. Rounded to 5 decimals both are 0, and the y distances, 0.9 and 0.1, decide for 3.
    ASSERT_TRUE(object->nearest_hotspot_in_x(Archi_point(3, 2.9, 0), found, 0));
    EXPECT_EQ(number_of(found), 3u);
    ASSERT_TRUE(object->nearest_hotspot_in_x(Archi_point(3, 2.1, 0), found, 0));
    EXPECT_EQ(number_of(found), 2u);
    // Here y is the axis compared first: hotspots 1 and 2 differ in it by only 2e-6, so x decides,
    // with 0.1 against 1.9.
    ASSERT_TRUE(object->nearest_hotspot_in_y(Archi_point(1.1, 2, 0), found, 0));
    EXPECT_EQ(number_of(found), 1u);
}

// The first key in a search's name decides and the second breaks its ties. Hotspots 1 and 4 share
// the smallest x, so min_x_min_y gives 1 and min_x_max_y gives 4.
TEST_F(Object_hotspots, ExtremesByTwoKeys) {
    auto object = placed(1);  // (1, 2), (3, 2), (3, 3), (1, 3)
    ASSERT_TRUE(object);
    using search = bool (Archi_object::*)(Archi_dimension_point&, std::int32_t) const;
    const struct {
        const char* what;
        search op;
        // Expected numbers without a limit and with a limit of 2. The first two hotspots share y =
        // 2, so among them a search that starts with y is decided by x alone: max_y_min_x gives 1
        // and max_y_max_x gives 2.
        std::uint32_t all, first_two;
    } cases[] = {
        {"min_x_min_y", &Archi_object::hotspot_min_x_min_y, 1, 1},
        {"min_x_max_y", &Archi_object::hotspot_min_x_max_y, 4, 1},
        {"max_x_min_y", &Archi_object::hotspot_max_x_min_y, 2, 2},
        {"max_x_max_y", &Archi_object::hotspot_max_x_max_y, 3, 2},
        {"max_y_min_x", &Archi_object::hotspot_max_y_min_x, 4, 1},
        {"max_y_max_x", &Archi_object::hotspot_max_y_max_x, 3, 2},
        {"min_y_min_x", &Archi_object::hotspot_min_y_min_x, 1, 1},
        {"min_y_max_x", &Archi_object::hotspot_min_y_max_x, 2, 2},
    };
    for (const auto& c : cases) {
        Archi_dimension_point found;
        ASSERT_TRUE(((*object).*c.op)(found, 0)) << c.what;
        EXPECT_EQ(number_of(found), c.all) << c.what;
        ASSERT_TRUE(((*object).*c.op)(found, 2)) << c.what;
        EXPECT_EQ(number_of(found), c.first_two) << c.what;
    }
}

TEST_F(Object_hotspots, BoundsAndCentreOfTheFirstHotspots) {
    auto object = placed(1);
    ASSERT_TRUE(object);
    Archi_rect box;
    object->hotspot_bounds(box, 4);
    EXPECT_TRUE(box.bottom_left() == Archi_point(1, 2, 0));
    EXPECT_TRUE(box.top_right() == Archi_point(3, 3, 0));
    Archi_point centre(9, 9, 9);
    // Asking for more hotspots than there are is no error: the four that exist are used, and the
    // old value of the out point, its z of 9 included, is overwritten.
    object->hotspot_centre(centre, 9);  // stops at the first missing one
    EXPECT_TRUE(centre == Archi_point(2, 2.5, 0));
    // The first two hotspots lie on one line, so the box is flat, from (1, 2) to (3, 2).
    object->hotspot_bounds(box, 2);
    EXPECT_TRUE(box.top_right() == Archi_point(3, 2, 0));
    // A count of 0 means no hotspots here, unlike the searches, where it means no limit. Bounds
    // and centre then become the origin instead of keeping their earlier values.
    object->hotspot_bounds(box, 0);
    EXPECT_TRUE(box.bottom_left() == Archi_point() && box.top_right() == Archi_point());
    object->hotspot_centre(centre, 0);
    EXPECT_TRUE(centre == Archi_point());
}

TEST_F(Object_hotspots, AnObjectThatIsNotPlacedHasNoHotspots) {
    auto placed_one = placed(1);
    ASSERT_TRUE(placed_one);
    // The identity is taken from a copy, so the wrapper of the placed object stays as it was.
    auto object = placed_one->copy();
    object->forget_identity();
    Archi_dimension_point out = marker();
    EXPECT_FALSE(object->hotspot_point(1, out));
    EXPECT_FALSE(object->nearest_hotspot(Archi_point(), out, 0));
    EXPECT_FALSE(object->nearest_hotspot_in_x(Archi_point(), out, 0));
    EXPECT_FALSE(object->nearest_hotspot_in_y(Archi_point(), out, 0));
    EXPECT_FALSE(object->hotspot_max_x_max_y(out, 0));
    EXPECT_TRUE(out.coordinate_value() == marker().coordinate_value());
    // The searches leave their out point alone when they fail, but the bounds do not: this box
    // starts at (5, 5) to (6, 6) and must come back as the origin.
    Archi_rect box(Archi_point(5, 5, 0), Archi_point(6, 6, 0));
    object->hotspot_bounds(box, 4);
    EXPECT_TRUE(box.bottom_left() == Archi_point() && box.top_right() == Archi_point());
}

// The add-on's end point and sizes and the host's hotspot box read the record's ratios
// alike: a fixed-size part takes the x ratio as its width, a sized part scales its A (and
// its B across) by the ratios. A frame placed with the x ratio a wall's length is that long.
const char* ratio_project = R"({
  "stavework_project": 1,
  "library": [{"name": "Plate", "a": 3.0, "b": 0.2, "fixed_size": true}, {"name": "Box", "a": 0.5, "b": 0.25}],
  "objects": [
    {"guid": "{00000000-0000-4000-8000-0000000000B1}", "part": "Plate", "position": [1, 2], "angle": 0.3, "x_ratio": 4.5, "y_ratio": 0.3},
    {"guid": "{00000000-0000-4000-8000-0000000000B2}", "part": "Box", "position": [1, 2], "angle": 0.3, "x_ratio": 4.5, "y_ratio": 2},
    {"guid": "{00000000-0000-4000-8000-0000000000B3}", "part": "Box", "position": [1, 2], "angle": 2.0, "x_ratio": 3, "y_ratio": 2, "mirrored": true},
    {"guid": "{00000000-0000-4000-8000-0000000000B4}", "part": "Box", "position": [0, 0]}
  ]
})";

struct ratio_case {
    const char* what;
    // The last character of the object's GUID, after the B.
    char object;
    double width, depth;  // along the object's x axis and across it
    bool sized;           // the sizes (A and B always scaled by the ratios) are the box's
};
void PrintTo(const ratio_case& c, std::ostream* os) { *os << c.what; }

class Object_ratios : public Object_project_host, public ::testing::WithParamInterface<ratio_case> {
protected:
    void SetUp() override {
        Object_project_host::SetUp();
        open_objects(ratio_project);
    }
};

// Ties two separate calculations together: end_point() comes from the wrapper and the hotspots
// from the host. Hotspot 1 must be the object's position, hotspot 2 its end point, and hotspot 4
// must lie one depth away from the position.
TEST_P(Object_ratios, EndPointAndHotspotsAgree) {
    const ratio_case& c = GetParam();
    auto object = placed(std::string("{00000000-0000-4000-8000-0000000000B") + c.object + "}");
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->width(), c.width, 1e-12);
    const Archi_point start = object->position(), end = object->end_point();
    EXPECT_NEAR(start.distance_2d(end), c.width, 1e-12);
    Archi_dimension_point first, second, fourth;
    ASSERT_TRUE(object->hotspot_point(1, first));
    ASSERT_TRUE(object->hotspot_point(2, second));
    ASSERT_TRUE(object->hotspot_point(4, fourth));
    EXPECT_NEAR(first.coordinate_value().distance_2d(start), 0.0, 1e-12);
    EXPECT_NEAR(second.coordinate_value().x(), end.x(), 1e-12);
    EXPECT_NEAR(second.coordinate_value().y(), end.y(), 1e-12);
    EXPECT_NEAR(fourth.coordinate_value().distance_2d(start), c.depth, 1e-12);
    // For the fixed-size plate the sizes are not those of the box: its A of 3.0 scaled by 4.5
    // would be 13.5, while the box is 4.5 wide.
    if (!c.sized) return;
    double a = 0, b = 0;
    ASSERT_TRUE(object->size_a(a) && object->size_b(b));
    EXPECT_NEAR(a, c.width, 1e-12);
    EXPECT_NEAR(b, c.depth, 1e-12);
}

// The box part is 0.5 by 0.25, so ratios 4.5 and 2 give 2.25 by 0.5. Mirroring changes the
// direction and not the sign of the width, which stays 1.5 for object 3. Object 4 states no ratios
// and keeps the default sizes, as if both were 1.
const ratio_case ratio_cases[] = {
    {"fixed_size_takes_the_ratios_as_sizes", '1', 4.5, 0.3, false},
    {"sized_scales_its_defaults", '2', 4.5 * 0.5, 2 * 0.25, true},
    {"sized_mirrored_and_turned", '3', 3 * 0.5, 2 * 0.25, true},
    {"sized_without_ratios_has_its_default_sizes", '4', 0.5, 0.25, true},
};
INSTANTIATE_TEST_SUITE_P(Library, Object_ratios, ::testing::ValuesIn(ratio_cases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace library_test

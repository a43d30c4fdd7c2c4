// Rounding rule, points, polar forms, boxes and 3x3 transforms.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/rounding.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::near_point;
using geo_test::pi;

namespace {

// Checks the rounding rule and the points, polar forms, boxes and matrices that are compared with
// it. The first test runs once for each row of a table of these records; the others build their
// own inputs and share no state. Point equality rounds every coordinate to six decimals, so many
// expected values sit just above or below half a unit of the sixth decimal. Angles come in two
// senses that must not be mixed: bearings grow counterclockwise, while polar angles and matrix
// rotations grow clockwise, with -y at pi/2.
struct rounding_case {
    double x;
    int n;
    double expected;
};

class RoundToDecimals : public ::testing::TestWithParam<rounding_case> {};

TEST_P(RoundToDecimals, RoundsHalvesUpwardsWithTheBias) {
    const auto c = GetParam();
    EXPECT_DOUBLE_EQ(round_to_decimals(c.x, c.n), c.expected) << c.x << " at " << c.n;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundToDecimals,
                         ::testing::Values(rounding_case{-2.5, 0, -2.0}, rounding_case{2.5, 0, 3.0},
                                           rounding_case{-1.2345, 3, -1.234}, rounding_case{1.2345, 3, 1.235},
                                           rounding_case{0.4999991, 0, 1.0}, rounding_case{0.499998, 0, 0.0},
                                           rounding_case{1.0000004, 6, 1.0}, rounding_case{1.0000006, 6, 1.000001},
                                           rounding_case{1234.5, -2, 1200.0}, rounding_case{-0.0000004, 6, 0.0}),
                         [](const ::testing::TestParamInfo<rounding_case>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs them unique. Ten significant digits keep close inputs
                             // such as 0.4999991 and 0.499998 apart.
                             char text[64];
                             std::snprintf(text, sizeof text, "%.10g_at_%d", info.param.x, info.param.n);
                             std::string name;  // "-2.5_at_0" becomes "m2_5_at_0"
                             // The cast matters because isalnum is undefined for negative char
                             // values.
                             for (const char* c = text; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : (*c == '-' ? 'm' : '_');
                             return name;
                         });

TEST(Rounding, PowersOutsideTheTableAgreeWithTheFormula) {
    for (int n : {-30, -23, 23, 25}) {
        const double x = 1.234567890123;
        // The expected value is worked out from the formula itself. For n = -30 the scaled number
        // almost vanishes, floor(0.500001) is 0 and the result is 0.
        EXPECT_DOUBLE_EQ(round_to_decimals(x, n), std::floor(x * std::pow(10.0, n) + 0.500001) / std::pow(10.0, n));
    }
}

TEST(Rounding, ComparisonsAtDecimals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(equal_to_decimals(1.0000004, 1.0, 6));
    EXPECT_FALSE(equal_to_decimals(1.0000006, 1.0, 6));
    // NaN equals nothing, itself included, so a broken coordinate cannot pass as a match.
    EXPECT_FALSE(equal_to_decimals(nan, nan, 6));
    EXPECT_FALSE(equal_to_decimals(nan, 1.0, 6));
    // Both sides are rounded before they are compared: 1.0000006 becomes 1.000001 and is greater,
    // 1.0000004 becomes 1 and is not.
    EXPECT_TRUE(greater_at_decimals(1.0000006, 1.0, 6));
    EXPECT_FALSE(greater_at_decimals(1.0000004, 1.0, 6));
    EXPECT_TRUE(less_at_decimals(1.0, 1.0000006, 6));
    EXPECT_FALSE(less_at_decimals(1.0, 1.0000004, 6));
}

TEST(Rounding, SignOf) {
    // Zero counts as positive, so callers cannot use sign_of to detect zero.
    EXPECT_EQ(sign_of(0.0), 1);
    EXPECT_EQ(sign_of(-0.000000004), 1);  // rounds to 0 at 8 decimals
    EXPECT_EQ(sign_of(-0.00000002), -1);
    EXPECT_EQ(sign_of(-3.0), -1);
    EXPECT_EQ(sign_of(7.5), 1);
    EXPECT_EQ(sign_of(-std::numeric_limits<double>::infinity()), -1);
}

TEST(Rounding, PreviousAxisLoopVisitsZYX) {
    std::vector<int> seen;
    // The loop starts one past the last axis, because previous_axis steps down before the body
    // runs.
    std::int32_t axis = 3;
    while (previous_axis(axis)) seen.push_back(axis);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    Archi_axis a;
    // Prefix and postfix differ as for integers, and the axis wraps both ways: up from 2 to 0 and
    // down from 0 to 2.
    EXPECT_EQ((++a).value(), 1);
    EXPECT_EQ((a++).value(), 1);
    EXPECT_EQ(a.value(), 2);
    EXPECT_EQ((++a).value(), 0);
    EXPECT_EQ((--a).value(), 2);
}

// ---------------------------------------------------------------- points

TEST(Point, EqualityRoundsEachCoordinateToSixDecimals) {
    EXPECT_EQ(Archi_point(1.0000004, 2, 3), Archi_point(1, 2, 3));
    EXPECT_NE(Archi_point(1.0000006, 2, 3), Archi_point(1, 2, 3));
    EXPECT_NE(Archi_point(1, 2, 3.0000006), Archi_point(1, 2, 3));
    // equal_2d leaves z out and takes the number of decimals: 2.00001 differs from 2 at six
    // decimals but not at four.
    EXPECT_TRUE(Archi_point(1, 2, 3).equal_2d(Archi_point(1, 2, 9), 6));
    EXPECT_FALSE(Archi_point(1, 2.00001, 3).equal_2d(Archi_point(1, 2, 3), 6));
    EXPECT_TRUE(Archi_point(1, 2.00001, 3).equal_2d(Archi_point(1, 2, 3), 4));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Archi_point(nan, 0, 0), Archi_point(nan, 0, 0));
}

TEST(Point, NegligibleComparesMagnitudes) {
    // A test without absolute values would take -1 for smaller than the limit. The limit lies
    // between 0.00001, which still passes, and 0.00002.
    EXPECT_FALSE(Archi_point(-1, -1, -1).is_negligible());
    EXPECT_FALSE(Archi_point(0, -0.5, 0).is_negligible());
    EXPECT_TRUE(Archi_point(0.000001, -0.000001, 0.00001).is_negligible());
    EXPECT_FALSE(Archi_point(0.00002, 0, 0).is_negligible());
}

TEST(Point, HostFormsCarryTheCoordinates) {
    host_vertex_record v;
    v.x = 1.5;
    v.y = -2.5;
    v.z = 3.5;
    unsigned char raw[40];
    // The bytes are copied out to pin the layout of the record: x, y and z must sit at offsets 16,
    // 24 and 32.
    std::memcpy(raw, &v, sizeof raw);
    double at16, at24, at32;
    std::memcpy(&at16, raw + 16, 8);
    std::memcpy(&at24, raw + 24, 8);
    std::memcpy(&at32, raw + 32, 8);
    EXPECT_EQ(Archi_point(v), Archi_point(at16, at24, at32));

    const double xy[2] = {4.0, 5.0};
    EXPECT_EQ(Archi_point(xy, 6.0), Archi_point(4, 5, 6));
    Archi_point p(9, 9, 9);
    // A two-dimensional source sets z to 0; the old 9 does not survive.
    p = host_coord_2d{1.0, 2.0};
    EXPECT_EQ(p, Archi_point(1, 2, 0));
    const host_coord_3d c = Archi_point(7, 8, 9).xyz();
    EXPECT_EQ(Archi_point(c), Archi_point(7, 8, 9));
}

TEST(Point, MatrixProductUsesTheOldCoordinates) {
    const Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Archi_point p(1, -1, 2);
    // The new x is 5. Were it stored before y is computed, y would come out as 4 * 5 - 5 + 12 = 27
    // instead of 11.
    p *= m;
    EXPECT_EQ(p, Archi_point(1 - 2 + 6, 4 - 5 + 12, 7 - 8 + 18));
    // A default matrix is all zeros and not the identity, so it sends every point to the origin.
    EXPECT_EQ(Archi_point(3, 4, 5) * Archi_matrix(), Archi_point(0, 0, 0));
}

TEST(Point, UnitNormalAndLengths) {
    // A vector that is zero at six decimals stays zero and is not blown up to length 1.
    EXPECT_EQ(Archi_point(0.0000001, 0, 0).unit(), Archi_point(0, 0, 0));
    EXPECT_EQ(Archi_point(3, 4, 0).unit(), Archi_point(0.6, 0.8, 0));
    EXPECT_EQ(Archi_point(3, 0, 4).unit_2d(), Archi_point(1, 0, 0));
    // The normal is the unit vector to the right: +x gives -y, and +y gives +x.
    EXPECT_EQ(Archi_point(2, 0, 0).normal(), Archi_point(0, -1, 0));
    EXPECT_EQ(Archi_point(0, 3, 7).normal_2d(), Archi_point(1, 0, 0));
    EXPECT_DOUBLE_EQ(Archi_point(1, 2, 2).length(), 3.0);
    EXPECT_DOUBLE_EQ(Archi_point(3, 4, 12).length_2d(), 5.0);
    // The distance is the square root of 3, about 1.732, which falls between the two limits.
    EXPECT_TRUE(Archi_point(0, 0, 0).is_within(Archi_point(1, 1, 1), 1.8));
    EXPECT_FALSE(Archi_point(0, 0, 0).is_within(Archi_point(1, 1, 1), 1.7));
    EXPECT_TRUE(Archi_point(0, 0, 0).is_within_2d(Archi_point(1, 0, 50), 1.01));
}

struct bearing_case {
    Archi_point to;
    double expected;
};

TEST(Point, BearingTurnsCounterClockwise) {
    // The last two rows are the degenerate ones: a target equal to the start gives 0, while one
    // that differs just in z gives 3pi/2.
    const bearing_case cases[] = {
        {{1, 0, 0}, 0.0},          {{1, 1, 0}, pi / 4},     {{0, 1, 0}, pi / 2},
        {{-1, 0, 0}, pi},          {{0, -1, 0}, 3 * pi / 2}, {{1, -1, 0}, 7 * pi / 4},
        {{0.0000001, 0, 0}, 0.0},  // equal at 6 decimals
        {{0, 0, 1}, 3 * pi / 2},   // differ only in z
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Archi_point().bearing(c.to), c.expected, 1e-12) << c.to.x() << ", " << c.to.y() << ", " << c.to.z();
}

TEST(Point, ProjectionAndParallel) {
    EXPECT_TRUE(near_point(Archi_point(3, 4, 0).projection(Archi_point(5, 0, 0)), Archi_point(3, 0, 0)));
    // Neither the length nor the sign of the direction matters: (3 + 4) / 2 = 3.5 along both (1,
    // 1) and (-1, -1).
    EXPECT_TRUE(near_point(Archi_point(3, 4, 0).projection(Archi_point(1, 1, 0)), Archi_point(3.5, 3.5, 0)));
    EXPECT_TRUE(near_point(Archi_point(3, 4, 0).projection(Archi_point(-1, -1, 0)), Archi_point(3.5, 3.5, 0)));
    // Opposite directions count as parallel, and z is ignored.
    EXPECT_TRUE(Archi_point(1, 1, 0).is_parallel(Archi_point(-2, -2, 5)));
    EXPECT_FALSE(Archi_point(1, 1, 0).is_parallel(Archi_point(1, 0, 0)));
}

TEST(Point, ExtendAlongReachesTheSameComponent) {
    // (1, 0) extended along the diagonal: the diagonal vector whose component along +x is 1.
    EXPECT_TRUE(near_point(Archi_point(1, 0, 0).extend_along(Archi_point(1, 1, 0)), Archi_point(1, 1, 0)));
    EXPECT_TRUE(near_point(Archi_point(0, 2, 0).extend_along(Archi_point(0, 5, 0)), Archi_point(0, 2, 0)));
    // A vector with no extent in x and y has no direction to extend, so the result is the origin.
    EXPECT_EQ(Archi_point(0, 0, 3).extend_along(Archi_point(1, 0, 0)), Archi_point());
}

// ---------------------------------------------------------------- polar

TEST(Polar, AnglesTurnClockwise) {
    const Archi_polar near_axis(Archi_point(0.000004, -3, 0));
    // The x of 0.000004 is treated as zero, so the angle is exactly pi/2; a plain arc tangent
    // would be off by about 0.0000013.
    EXPECT_DOUBLE_EQ(near_axis.angle(), pi / 2);
    EXPECT_NEAR(near_axis.radius(), 3.0, 1e-9);
    const Archi_polar up(Archi_point(0, 0, 5));
    EXPECT_EQ(up.radius(), 0.0);
    EXPECT_EQ(up.angle(), 0.0);
    EXPECT_EQ(up.z(), 5.0);
    // (1, 1) lies an eighth of a turn counterclockwise from +x, which is 7pi/4 when measured
    // clockwise.
    EXPECT_NEAR(Archi_polar(Archi_point(1, 1, 0)).angle(), 7 * pi / 4, 1e-12);
    EXPECT_NEAR(Archi_polar(Archi_point(-1, 1, 0)).angle(), 5 * pi / 4, 1e-12);
    EXPECT_NEAR(Archi_polar(Archi_point(-1, -1, 0)).angle(), 3 * pi / 4, 1e-12);
    EXPECT_NEAR(Archi_polar(Archi_point(0, 2, 0)).angle(), 3 * pi / 2, 1e-12);
}

TEST(Polar, SetPolarIsTheInverse) {
    for (const Archi_point& v : {Archi_point(3, 4, 1), Archi_point(-2, 5, 0), Archi_point(-1, -7, 2),
                                 Archi_point(6, -0.5, -3)}) {
        // The braces keep this from being read as the declaration of a function. The four vectors
        // cover the four quadrants.
        const Archi_point back(Archi_polar{v});
        EXPECT_TRUE(near_point(back, v)) << v.x() << ", " << v.y();
    }
    EXPECT_TRUE(near_point(Archi_point(2, 0, 0) + Archi_polar(1, pi / 2, 0), Archi_point(2, -1, 0)));
}

TEST(Polar, NegligibleComparesMagnitudes) {
    EXPECT_TRUE(Archi_polar(0.000001, 0, -0.000001).is_negligible());
    EXPECT_FALSE(Archi_polar(0, 0, -4).is_negligible());
    // The angle counts as well: a zero radius with an angle of -1 is not negligible.
    EXPECT_FALSE(Archi_polar(0, -1, 0).is_negligible());
    EXPECT_FALSE(Archi_polar(0.1, 0, 0).is_negligible());
}

TEST(Polar, ScalingAndEquality) {
    const Archi_polar p(2, 1, 3);
    // Scaling acts on radius and z and leaves the angle alone.
    EXPECT_EQ(p * 2, Archi_polar(4, 1, 6));
    // Polar angles are compared far more finely than point coordinates: a difference of
    // 0.0000000001 is enough.
    EXPECT_NE(p, Archi_polar(2, 1.0000000001, 3));
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[7], 3);
}

TEST(Polar, AngleBetweenIncludesBothEndsAndWraps) {
    auto at = [](double a) { return Archi_polar(1, a, 0); };
    EXPECT_TRUE(at(1.0).angle_between(at(0.5), at(1.5)));
    EXPECT_TRUE(at(0.5).angle_between(at(0.5), at(1.5)));
    EXPECT_TRUE(at(1.500004).angle_between(at(0.5), at(1.5)));  // equal at 5 decimals
    EXPECT_FALSE(at(1.6).angle_between(at(0.5), at(1.5)));
    // From 6 past 2pi to 0.5.
    EXPECT_TRUE(at(0.2).angle_between(at(6.0), at(0.5)));
    EXPECT_TRUE(at(6.1).angle_between(at(6.0), at(0.5)));
    EXPECT_FALSE(at(3.0).angle_between(at(6.0), at(0.5)));
}

// ---------------------------------------------------------------- boxes

TEST(Rect, ContainsWithinSixDecimals) {
    const Archi_rect box(Archi_point(4, 2, 0), Archi_point(0, 0, 0));  // not normalised
    // The corners are given in reverse and z = 99 has no effect: containment is a test in x and y,
    // whatever the corner order.
    EXPECT_TRUE(box.contains(Archi_point(2, 1, 99)));
    EXPECT_TRUE(box.contains(Archi_point(4.0000004, 1, 0)));
    EXPECT_FALSE(box.contains(Archi_point(4.000001, 1, 0)));
    EXPECT_TRUE(box.contains(Archi_point(0, 2, 0)));
    EXPECT_FALSE(box.contains(Archi_point(-0.000001, 1, 0)));
    EXPECT_TRUE(box.contains_rect(Archi_rect(Archi_point(1, 1, 0), Archi_point(3, 2, 0))));
    EXPECT_FALSE(box.contains_rect(Archi_rect(Archi_point(1, 1, 0), Archi_point(5, 2, 0))));
}

TEST(Rect, UniteAndIncludeNormalise) {
    Archi_rect box(Archi_point(5, 5, 1), Archi_point(1, 2, -1));
    box.unite(Archi_rect(Archi_point(3, 9, 0), Archi_point(2, 3, 0)));
    EXPECT_EQ(box.bottom_left(), Archi_point(1, 2, -1));
    EXPECT_EQ(box.top_right(), Archi_point(5, 9, 1));

    // The box starts with its corners reversed, so include_point must order them before it extends
    // them; otherwise the minimum and maximum would be mixed up.
    Archi_rect grown(Archi_point(2, 2, 0), Archi_point(0, 0, 0));
    grown.include_point(Archi_point(-1, 1, 3));
    grown.include_point(Archi_point(1, 4, 0));
    EXPECT_EQ(grown.bottom_left(), Archi_point(-1, 0, 0));
    EXPECT_EQ(grown.top_right(), Archi_point(2, 4, 3));
    EXPECT_EQ(grown.top_left(), Archi_point(-1, 4, 0));
    EXPECT_EQ(grown.bottom_right(), Archi_point(2, 0, 0));
}

TEST(Rect, MeasuresAndAxes) {
    const Archi_rect box(Archi_point(4, 0, 3), Archi_point(1, 2, 1));
    EXPECT_EQ(box.min(0), 1);
    EXPECT_EQ(box.max(0), 4);
    EXPECT_EQ(box.extent(2), 2);
    // An axis outside 0 to 2 gives 0 and no error.
    EXPECT_EQ(box.extent(5), 0);
    EXPECT_EQ(box.min(-1), 0);
    EXPECT_EQ(box.area(), 6);
    EXPECT_EQ(box.volume(), 12);
    EXPECT_EQ(segment_midpoint(box), Archi_point(2.5, 1, 2));
}

TEST(Rect, GrowForRotation) {
    Archi_rect box(Archi_point(0, 0, 0), Archi_point(4, 2, 0));
    box.grow_for_rotation(pi / 4);
    const double s = std::sqrt(0.5);
    // Turned by 45 degrees, a 4 by 2 box spans 6 * 0.7071 = 4.243 both ways. The excess, 0.243 in
    // x and 2.243 in y, is added in full on each side, not halved.
    const double ex = 4 * s + 2 * s - 4, ey = 4 * s + 2 * s - 2;
    EXPECT_TRUE(near_point(box.bottom_left(), Archi_point(-ex, -ey, 0)));
    EXPECT_TRUE(near_point(box.top_right(), Archi_point(4 + ex, 2 + ey, 0)));
}

// ---------------------------------------------------------------- matrices

TEST(Matrix, ElementsAndRotation) {
    const Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.element(0), 1);
    EXPECT_EQ(m.element(8), 9);
    EXPECT_EQ(m.element(9), 0);
    EXPECT_EQ(m.element(-1), 0);
    EXPECT_EQ(Archi_point(1, 0, 0) * Archi_matrix::rotation(pi / 2), Archi_point(0, -1, 0));
    // The rotation leaves z as it is, here 5.
    EXPECT_EQ(Archi_point(1, 0, 5) * Archi_matrix(pi / 2), Archi_point(0, -1, 5));
    // The rotation by a brings (1, 0) to the direction of polar angle a.
    EXPECT_NEAR(Archi_polar(Archi_point(1, 0, 0) * Archi_matrix::rotation(1.1)).angle(), 1.1, 1e-12);
}

TEST(Matrix, ProductsCompose) {
    // Multiplying rotations adds their angles: 0.3 + 1.1 = 1.4.
    const Archi_matrix ab = Archi_matrix::rotation(0.3) * Archi_matrix::rotation(1.1);
    const Archi_matrix sum = Archi_matrix::rotation(1.4);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(ab.element(i), sum.element(i), 1e-12) << i;
    const Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Archi_matrix p = m * Archi_matrix(9, 8, 7, 6, 5, 4, 3, 2, 1);
    EXPECT_EQ(p.element(0), 1 * 9 + 2 * 6 + 3 * 3);
    // Elements are numbered row by row, so 5 is the second row times the third column: 28 + 20 + 6
    // = 54.
    EXPECT_EQ(p.element(5), 4 * 7 + 5 * 4 + 6 * 1);
    EXPECT_EQ((m * 2.0).element(4), 10);
}

}  // namespace

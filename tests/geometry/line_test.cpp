// Plan lines and segments.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "geometry/line.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::near_point;
using geo_test::pi;

namespace {

// Puts both ends at z 0, so a test that needs heights has to build its segment directly.
Archi_segment seg(double x1, double y1, double x2, double y2) {
    return Archi_segment(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0));
}

// Two points and the line a * x + b * y + c = 0 expected through them, with its direction as an
// angle from 0 up to 2 * pi. The signs of a and b follow the direction from p1 to p2, so swapping
// the points gives other coefficients for the same line.
struct line_case {
    Archi_point p1, p2;
    double a, b, c, angle;
};

TEST(Line2d, CoefficientsAndAngleFromTwoPoints) {
    const line_case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0, -1, 0, 0},                  // horizontal going right
        {{3, 2, 0}, {-1, 2, 0}, 0, 1, -2, pi},                // horizontal going left
        {{5, 0, 0}, {5, 1, 0}, 1, 0, -5, pi / 2},             // vertical going up
        {{5, 0, 0}, {5, -1, 0}, -1, 0, 5, 3 * pi / 2},        // vertical going down
        {{0, 0, 0}, {1, 1, 0}, 1, -1, 0, pi / 4},             // oblique: a = 1/dx, b = 1/dy
        {{0, 0, 0}, {1, -1, 0}, 1, 1, 0, 7 * pi / 4},
        {{0, 0, 0}, {-2, -4, 0}, -0.5, 0.25, 0, pi + std::atan(2.0)},
        {{0, 0, 0}, {0.000000006, 0, 0}, 0, -1, 0, 0},        // still a line at 8 decimals
    };
    for (const auto& c : cases) {
        const Archi_line_2d l(c.p1, c.p2);
        // On an oblique line a is the reciprocal of dx and b the negated reciprocal of dy: for dx
        // = -2 and dy = -4 they are -0.5 and 0.25. The size of the coefficients thus depends on
        // how far apart the points are.
        EXPECT_DOUBLE_EQ(l.a(), c.a);
        EXPECT_DOUBLE_EQ(l.b(), c.b);
        EXPECT_NEAR(l.c(), c.c, 1e-12);
        EXPECT_NEAR(l.angle(), c.angle, 1e-12) << c.p2.x() << ", " << c.p2.y();
    }
    // A distance of 4e-9 rounds to 0 at 8 decimals, so the points count as one and fix no
    // direction; the 6e-9 in the last case above rounds up and still makes a line.
    EXPECT_THROW(Archi_line_2d(Archi_point(0, 0, 0), Archi_point(0.000000004, 0, 0)), Bad_line);
    EXPECT_THROW(Archi_line_2d(seg(1, 1, 1, 1)), Bad_line);
}

TEST(Line2d, Intersection) {
    const Archi_line_2d l1(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_line_2d l2(Archi_point(0, 1, 0), Archi_point(1, 1, 0));
    EXPECT_THROW(l1.intersection(l2), No_intersect_err);
    const Archi_line_2d d1(Archi_point(0, 0, 0), Archi_point(2, 2, 0));
    // Both points are at z 5, yet the crossing is expected at z 0: a line holds no height.
    const Archi_line_2d d2(Archi_point(0, 2, 5), Archi_point(2, 0, 5));
    EXPECT_TRUE(near_point(d1.intersection(d2), Archi_point(1, 1, 0)));
    EXPECT_TRUE(near_point(Archi_line_2d(Archi_point(3, -1, 0), Archi_point(3, 7, 0)).intersection(d1),
                           Archi_point(3, 3, 0)));
    // Through two points: only inside their box.
    EXPECT_TRUE(near_point(l1.intersection(Archi_point(2, -1, 0), Archi_point(2, 1, 0)), Archi_point(2, 0, 0)));
    // The full line x = 2 would cross at (2, 0), but the two points span y from 1 to 3, so the
    // crossing is outside their box.
    EXPECT_THROW(l1.intersection(Archi_point(2, 1, 0), Archi_point(2, 3, 0)), No_intersect_err);
    // Equal points fail as a bad line and not as a missing crossing, so callers can tell the two
    // apart.
    EXPECT_THROW(l1.intersection(Archi_point(2, 1, 0), Archi_point(2, 1, 0)), Bad_line);
}

TEST(Line2d, ParallelAndPerpendicular) {
    const Archi_line_2d diag(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    // The pairs are 1 and 20 units apart per axis, giving coefficients 1, -1 and 0.05, -0.05.
    // Comparing them directly would fail; their proportion is what has to match.
    EXPECT_TRUE(diag.is_parallel(Archi_line_2d(Archi_point(5, 0, 0), Archi_point(25, 20, 0))));
    // Opposite directions are still parallel.
    EXPECT_TRUE(diag.is_parallel(Archi_line_2d(Archi_point(5, 0, 0), Archi_point(-15, -20, 0))));
    EXPECT_FALSE(diag.is_parallel(Archi_line_2d(Archi_point(0, 0, 0), Archi_point(1, 2, 0))));
    EXPECT_FALSE(diag.is_parallel(Archi_line_2d(Archi_point(0, 0, 0), Archi_point(1, 0, 0))));

    // Perpendicular lines built from point pairs of different lengths.
    EXPECT_TRUE(diag.is_perpendicular(Archi_line_2d(Archi_point(0, 0, 0), Archi_point(-3, 3, 0))));
    // Directions (2, 1) and (-3, 6): the product is -6 + 6 = 0.
    EXPECT_TRUE(Archi_line_2d(Archi_point(0, 0, 0), Archi_point(2, 1, 0))
                    .is_perpendicular(Archi_line_2d(Archi_point(7, 7, 0), Archi_point(4, 13, 0))));
    // One line is horizontal and one vertical, so a test by multiplying slopes would have no slope
    // to use for the second.
    EXPECT_TRUE(Archi_line_2d(seg(0, 0, 1, 0)).is_perpendicular(Archi_line_2d(seg(4, 4, 4, 9))));
    EXPECT_FALSE(diag.is_perpendicular(Archi_line_2d(seg(0, 0, 1, 0))));
    EXPECT_FALSE(diag.is_perpendicular(Archi_line_2d(seg(0, 0, 5, 5))));
}

TEST(Line2d, SideOf) {
    const Archi_line_2d up(Archi_point(0, 0, 0), Archi_point(0, 1, 0));
    // Side 1 is the side of smaller x and side 2 that of larger x; 0 means on the line, with a
    // tolerance that covers the 1e-9 below.
    EXPECT_EQ(up.side_of(Archi_point(-1, 5, 0)), 1);
    EXPECT_EQ(up.side_of(Archi_point(1, 5, 0)), 2);
    EXPECT_EQ(up.side_of(Archi_point(0.000000001, 5, 0)), 0);
    // Independent of the direction of the line.
    const Archi_line_2d down(Archi_point(0, 1, 0), Archi_point(0, 0, 0));
    EXPECT_EQ(down.side_of(Archi_point(-1, 5, 0)), 1);
    const Archi_line_2d left(Archi_point(5, 2, 0), Archi_point(0, 2, 0));
    // A horizontal line has no smaller-x side, so below is 1 and above is 2, again whichever way
    // it runs.
    EXPECT_EQ(left.side_of(Archi_point(3, 1, 0)), 1);  // below
    EXPECT_EQ(left.side_of(Archi_point(3, 3, 0)), 2);  // above
    const Archi_line_2d diag(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    EXPECT_EQ(diag.side_of(Archi_point(0, 3, 0)), 1);
    EXPECT_EQ(diag.side_of(Archi_point(3, 0, 0)), 2);
    EXPECT_EQ(diag.side_of(Archi_point(2, 2, 0)), 0);
    // With a and b both 0 there is no direction and hence no side to report.
    EXPECT_THROW(Archi_line_2d(0, 0, 1).side_of(Archi_point()), Bad_line);
}

TEST(Line2d, DerivedLinesAndPoints) {
    const Archi_line_2d diag(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    const Archi_line_2d perp = diag.perpendicular(Archi_point(2, 0, 0));
    // The perpendicular through (2, 0) is x + y = 2, which meets the diagonal at (1, 1).
    EXPECT_TRUE(perp.contains(Archi_point(2, 0, 0)));
    EXPECT_TRUE(perp.contains(Archi_point(1, 1, 0)));
    EXPECT_TRUE(near_point(perp.intersection(diag), Archi_point(1, 1, 0)));
    const Archi_line_2d par = diag.parallel(Archi_point(0, 3, 0));
    EXPECT_TRUE(par.contains(Archi_point(2, 5, 0)));
    EXPECT_TRUE(par.is_parallel(diag));
    // The point is about 3e-6 from the line and counts as on it; the next one, about 7e-5 away,
    // does not.
    EXPECT_TRUE(diag.contains(Archi_point(3.000004, 3, 0)));
    EXPECT_FALSE(diag.contains(Archi_point(3.0001, 3, 0)));
    // A horizontal line gives its point on the y axis. A vertical one does not cross that axis at
    // a single point, so its point on the x axis is expected instead.
    EXPECT_TRUE(near_point(Archi_line_2d(seg(0, 3, 1, 3)).base_point(), Archi_point(0, 3, 0)));
    EXPECT_TRUE(near_point(Archi_line_2d(seg(4, 0, 4, 1)).base_point(), Archi_point(4, 0, 0)));
    // Steps back against the line's direction: sqrt(2) along the diagonal from (2, 2) is one unit
    // less on each axis.
    EXPECT_TRUE(near_point(diag.point_before(Archi_point(2, 2, 0), std::sqrt(2.0)), Archi_point(1, 1, 0)));
    EXPECT_TRUE(diag.angle_less(Archi_line_2d(seg(0, 0, -1, 0))));
}

TEST(Line2d, InWedge) {
    const Archi_point v(0, 0, 0), east(1, 0, 0), north(0, 1, 0);
    // The wedge runs counter-clockwise from the first bound to the last about the middle point, so
    // the order of the bounds matters: east to north is 90 degrees wide, north to east the other
    // 270.
    EXPECT_TRUE(in_wedge(Archi_point(1, 1, 0), east, v, north));
    EXPECT_FALSE(in_wedge(Archi_point(-1, -1, 0), east, v, north));
    EXPECT_TRUE(in_wedge(Archi_point(-1, -1, 0), north, v, east));  // wraps past 2pi
    EXPECT_TRUE(in_wedge(Archi_point(2, 0, 0), east, v, north));    // bounds included
    // The vertex has no direction as seen from itself, so it is outside even though points on the
    // bounds are inside. A bound that coincides with the vertex fails for the same reason.
    EXPECT_FALSE(in_wedge(v, east, v, north));                      // point on the vertex
    EXPECT_FALSE(in_wedge(Archi_point(1, 1, 0), v, v, north));
}

// ---------------------------------------------------------------- segments

struct contains_case {
    Archi_point p;
    // Whether a point at an end of the segment counts as contained.
    bool include_ends;
    bool expected;
};

TEST(Segment, ContainsAtDecimals) {
    // The cases show two tolerances. Sideways, 0.000004 passes and 0.00001 does not, as the 5
    // decimals ask. Along the segment the ends are stricter: 10.0000004 counts as the end point,
    // but 10.000001 is already beyond it. A z of 7 makes no difference.
    const Archi_segment s = seg(0, 0, 10, 0);
    const contains_case cases[] = {
        {{5, 0.000004, 0}, false, true},   {{5, 0.00001, 0}, false, false}, {{10.000001, 0, 0}, true, false},
        {{10, 0, 0}, true, true},          {{10, 0, 0}, false, false},      {{10.0000004, 0, 0}, false, false},
        {{10.0000004, 0, 0}, true, true},  {{-0.01, 0, 0}, true, false},    {{0, 0, 7}, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.contains(c.p, c.include_ends, 5), c.expected) << c.p.x() << ", " << c.p.y();
    // An oblique segment, and a point on its line beyond the end.
    const Archi_segment d = seg(1, 1, 4, 5);
    // Halfway from (1, 1) to (4, 5). The next point, (7, 9), is the same step of (3, 4) taken
    // twice, so it is on the line but past the end.
    EXPECT_TRUE(d.contains(Archi_point(2.5, 3, 0), false, 5));
    EXPECT_FALSE(d.contains(Archi_point(7, 9, 0), true, 5));
    EXPECT_TRUE(s.contains(seg(2, 0, 10, 0)));
    EXPECT_FALSE(s.contains(seg(2, 0, 11, 0)));
    // The polar variant must agree with contains on the same points, including the end point when
    // ends are asked for.
    EXPECT_TRUE(d.contains_polar(Archi_point(2.5, 3, 0), false));
    EXPECT_FALSE(d.contains_polar(Archi_point(7, 9, 0), false));
    EXPECT_TRUE(d.contains_polar(Archi_point(4, 5, 0), true));
}

TEST(Segment, Relations) {
    EXPECT_TRUE(seg(0, 0, 1, 0).is_parallel(seg(5, 5, 3, 5)));
    EXPECT_TRUE(seg(0, 0, 1, 1).is_parallel(seg(3, 0, 5, 2)));
    // A rise of 2.1 over a run of 2 differs enough from the diagonal to be rejected.
    EXPECT_FALSE(seg(0, 0, 1, 1).is_parallel(seg(3, 0, 5, 2.1)));
    EXPECT_TRUE(seg(0, 0, 1, 0).is_perpendicular(seg(3, 3, 3, -1)));
    EXPECT_TRUE(seg(0, 0, 1, 1).is_perpendicular(seg(0, 0, -2, 2)));
    EXPECT_FALSE(seg(0, 0, 1, 1).is_perpendicular(seg(0, 0, 1, 0)));
    // The heights differ by 0.0004, which is let pass, while 0.001 is not. The bound is on the
    // difference between the ends and not on the slope.
    EXPECT_TRUE(seg(0, 1, 9, 1.0004).is_horizontal());
    EXPECT_FALSE(seg(0, 1, 9, 1.001).is_horizontal());
    EXPECT_TRUE(seg(2, 0, 2.0004, 9).is_vertical());
    EXPECT_TRUE(seg(0, 0, 2, 3).is_oblique());
    EXPECT_TRUE(seg(0, 0, 1, 0).is_collinear(seg(1, 0, 3, 0)));
    // Neither a gap nor an opposite direction matters for collinearity; an offset to the side, as
    // in the next check, does.
    EXPECT_TRUE(seg(0, 0, 1, 0).is_collinear(seg(5, 0, 3, 0)));
    EXPECT_FALSE(seg(0, 0, 1, 0).is_collinear(seg(5, 1, 3, 1)));
    // Equality ignores which end comes first.
    EXPECT_TRUE(seg(0, 0, 1, 0) == seg(1, 0, 0, 0));
    EXPECT_FALSE(seg(0, 0, 1, 0) == seg(0, 0, 1, 1));
    // The first end is at z 1 against 0, which the plan comparison does not look at.
    EXPECT_TRUE(Archi_segment(Archi_point(0, 0, 1), Archi_point(1, 0, 0)).same_ends_2d(seg(1, 0, 0, 0)));
}

TEST(Segment, MeasuresAndDirections) {
    const Archi_segment s(Archi_point(1, 1, 0), Archi_point(4, 5, 10));
    // Length is measured in plan: dx = 3 and dy = 4 give 5, and the rise of 10 is left out. The
    // midpoint does take z into account.
    EXPECT_DOUBLE_EQ(s.length(), 5.0);
    EXPECT_EQ(s.midpoint(), Archi_point(2.5, 3, 5));
    // Divides all three differences by the plan length, so z is 10 / 5 = 2 and the vector is not
    // of unit length in space.
    EXPECT_EQ(s.direction(), Archi_point(0.6, 0.8, 2.0));
    EXPECT_EQ(s.direction_2d(), Archi_point(0.6, 0.8, 0));
    // The plan direction (0.6, 0.8) turned a quarter clockwise, so the normal points to the right
    // of travel.
    EXPECT_EQ(s.normal_vector(), Archi_point(0.8, -0.6, 0));
    // A segment of no length gives the zero vector, without dividing by 0.
    EXPECT_EQ(seg(3, 3, 3, 3).direction(), Archi_point());
    Archi_segment e = seg(0, 0, 3, 4);
    e.extend_end(5);
    EXPECT_EQ(e.end(), Archi_point(6, 8, 0));
    EXPECT_EQ(seg(0, 5, 3, -1).min(1), -1);
    EXPECT_EQ(seg(0, 5, 3, -1).max(0), 3);
    // Axes beyond the coordinates give 0 and do not throw.
    EXPECT_EQ(seg(0, 5, 3, -1).max(4), 0);
}

TEST(Segment, Distance) {
    const Archi_segment s = seg(0, 0, 10, 0);
    EXPECT_DOUBLE_EQ(s.distance(Archi_point(4, 3, 0)), 3.0);
    // The foot of the perpendicular falls past the end, so the distance is to (10, 0): sides 3 and
    // 4 give 5.
    EXPECT_DOUBLE_EQ(s.distance(Archi_point(13, 4, 0)), 5.0);
    EXPECT_DOUBLE_EQ(s.distance(Archi_point(-3, -4, 0)), 5.0);
    // Unlike the length, the distance counts z: 3 along and 4 up from the start give 5.
    EXPECT_DOUBLE_EQ(s.distance(Archi_point(-3, 0, 4)), 5.0);
    EXPECT_NEAR(seg(0, 0, 2, 2).distance(Archi_point(2, 0, 0)), std::sqrt(2.0), 1e-12);
}

TEST(Segment, Intersections) {
    // Meeting exactly at an end counts as a crossing, while 0.00001 past it, as in the next check,
    // does not.
    EXPECT_TRUE(near_point(seg(0, 0, 1, 0).intersection(seg(1, -1, 1, 1)), Archi_point(1, 0, 0)));
    EXPECT_THROW(seg(0, 0, 1, 0).intersection(seg(1.00001, -1, 1.00001, 1)), No_intersect_err);
    // The line through the second segment crosses at (0.5, 0), but that segment begins at y = 1;
    // both have to contain the point.
    EXPECT_THROW(seg(0, 0, 1, 0).intersection(seg(0.5, 1, 0.5, 3)), No_intersect_err);
    EXPECT_THROW(seg(0, 0, 1, 0).intersection(seg(2, 2, 2, 2)), Bad_line);
    EXPECT_TRUE(seg(0, 0, 2, 2).crosses(seg(0, 2, 2, 0)));
    // For this degenerate segment crosses answers false, where intersection throws for one such as
    // the one above.
    EXPECT_FALSE(seg(0, 0, 2, 2).crosses(seg(3, 3, 3, 3)));
    EXPECT_FALSE(seg(0, 0, 1, 0).crosses(seg(0, 1, 1, 1)));
    const Archi_line_2d vertical(Archi_point(0.5, 0, 0), Archi_point(0.5, 1, 0));
    EXPECT_TRUE(near_point(seg(0, 0, 1, 0).intersection(vertical), Archi_point(0.5, 0, 0)));
    EXPECT_THROW(seg(0, 0, 0.4, 0).intersection(vertical), No_intersect_err);
}

// The crossing without a throw answers as intersection does: the same point where there is
// one, none where intersection throws, whatever it throws.
TEST(Segment, CrossingAnswersAsIntersectionWithoutAThrow) {
    struct Case {
        const char* what;
        Archi_segment a, b;
    } cases[] = {
        {"crossing at an end", seg(0, 0, 1, 0), seg(1, -1, 1, 1)},
        {"crossing inside", seg(0, 0, 2, 2), seg(0, 2, 2, 0)},
        {"just beyond an end", seg(0, 0, 1, 0), seg(1.00001, -1, 1.00001, 1)},
        {"the other's line crossed outside it", seg(0, 0, 1, 0), seg(0.5, 1, 0.5, 3)},
        {"parallel", seg(0, 0, 1, 0), seg(0, 1, 1, 1)},
        {"collinear", seg(0, 0, 2, 0), seg(1, 0, 3, 0)},
        {"the other degenerate", seg(0, 0, 1, 0), seg(2, 2, 2, 2)},
        {"this one degenerate", seg(3, 3, 3, 3), seg(0, 0, 2, 2)},
        {"far from the origin", seg(1e6, 1e6, 1e6 + 2, 1e6 + 2), seg(1e6, 1e6 + 2, 1e6 + 2, 1e6)},
    };
    for (const Case& c : cases) {
        // Stays empty when intersection throws, so that both forms can be compared as optional
        // points.
        std::optional<Archi_point> thrown_form;
        try {
            // The pairs lead to both No_intersect_err and Bad_line, so the handler has to take
            // their common base; anything else would escape and fail the test.
            thrown_form = c.a.intersection(c.b);
        } catch (const Geometry_err&) {
        }
        const std::optional<Archi_point> crossing = c.a.crossing(c.b);
        // Has to be an ASSERT: the next line reads both optionals, and going on after a mismatch
        // would read an empty one.
        ASSERT_EQ(crossing.has_value(), thrown_form.has_value()) << c.what;
        if (crossing) EXPECT_EQ(*crossing, *thrown_form) << c.what;
        EXPECT_EQ(c.a.crosses(c.b), crossing.has_value()) << c.what;
    }
    // The form of the constructor without a throw: points 1e-9 apart give an empty result here and
    // Bad_line below.
    EXPECT_FALSE(Archi_line_2d::through(Archi_point(1, 1, 0), Archi_point(1, 1 + 1e-9, 0)));
    EXPECT_THROW(Archi_line_2d(Archi_point(1, 1, 0), Archi_point(1, 1 + 1e-9, 0)), Bad_line);
    EXPECT_FALSE(Archi_line_2d::through(Archi_point(0, 0, 0), Archi_point(1, 0, 0))->crossing(
        Archi_line_2d(Archi_point(0, 1, 0), Archi_point(1, 1, 0))));
}

TEST(Segment, OverlapCommonPartAndMerge) {
    Archi_segment out;
    // Segments that merely touch, here at (1, 0), can be merged, and the second may run the other
    // way; a gap, as from 1 to 2 below, prevents it.
    EXPECT_TRUE(seg(0, 0, 1, 0).merged(seg(3, 0, 1, 0), out));
    EXPECT_EQ(out, seg(0, 0, 3, 0));
    EXPECT_FALSE(seg(0, 0, 1, 0).merged(seg(2, 0, 3, 0), out));
    // The second segment lies inside the first, so the result is the first one unchanged.
    EXPECT_TRUE(seg(0, 0, 10, 0).merged(seg(8, 0, 2, 0), out));
    EXPECT_EQ(out, seg(0, 0, 10, 0));
    EXPECT_TRUE(seg(2, 2, 4, 4).merged(seg(1, 1, 3, 3), out));
    EXPECT_EQ(out, seg(1, 1, 4, 4));

    // The stretch both cover: 0 to 2 and 1 to 3 share 1 to 2.
    EXPECT_TRUE(seg(0, 0, 2, 0).common_part(seg(1, 0, 3, 0), out));
    EXPECT_EQ(out, seg(1, 0, 2, 0));
    EXPECT_TRUE(seg(0, 0, 10, 0).common_part(seg(2, 0, 4, 0), out));
    EXPECT_EQ(out, seg(2, 0, 4, 0));
    EXPECT_FALSE(seg(0, 0, 1, 0).common_part(seg(2, 0, 3, 0), out));
    // They share the point (0, 0) but lie on different lines, so there is no common stretch.
    EXPECT_FALSE(seg(0, 0, 1, 0).common_part(seg(0, 0, 1, 1), out));

    EXPECT_TRUE(seg(0, 0, 2, 0).overlaps(seg(1, 0, 3, 0), 5));
    EXPECT_TRUE(seg(0, 0, 2, 0).overlaps(seg(2, 0, 0, 0), 5));
    // Touching at (2, 0) is not an overlap, although merged accepts such a pair. The two tests
    // answer different questions and must not be exchanged.
    EXPECT_FALSE(seg(0, 0, 2, 0).overlaps(seg(2, 0, 3, 0), 5));
    EXPECT_FALSE(seg(0, 0, 2, 0).overlaps(seg(1, 1, 3, 1), 5));
}

}  // namespace

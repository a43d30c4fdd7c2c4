// Edges: arc measures, directions, point tests, crossings, splitting and sweep setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/exceptions.h"
#include "geometry/edge.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::near_point;
using geo_test::pi;

namespace {

// The point of the circle of radius r about c at the counter-clockwise angle a.
Archi_point on_circle(double a, double r = 1.0, Archi_point c = Archi_point()) {
    // The offset has z 0, so the point keeps the z of c: on_circle(pi / 2, 1, {2, 0, 0}) is (2, 1,
    // 0) up to rounding.
    return c + Archi_point(r * std::cos(a), r * std::sin(a), 0.0);
}

// Gives the edge two end points and a signed sweep; r and c are used for the end points alone, so
// the edge has to recover centre and radius from chord and sweep. A negative sweep runs clockwise
// from the same start: arc(0, -pi / 2) goes from (1, 0) to (0, -1).
Archi_edge arc(double from, double sweep, double r = 1.0, Archi_point c = Archi_point()) {
    return Archi_edge(on_circle(from, r, c), on_circle(from + sweep, r, c), sweep);
}

// Searches the whole list, for tests where the order in which crossings are reported is not part
// of what is expected.
bool has_point(const Archi_point_list& points, const Archi_point& p) {
    return std::any_of(points.begin(), points.end(), [&](const Archi_point& q) { return near_point(q, p, 1e-9); });
}

// The x at which the unit circle has y = 0.5: sqrt(1 - 0.25) = 0.866. The points lie at 30 and 150
// degrees, which decides which arcs below hold them.
const double half_root3 = std::sqrt(3.0) / 2.0;

// One chord with two sweeps that share the centre (0, 0): the short way round and the long way
// back. Tangents follow the direction of travel, and in both cases the normal is the tangent
// turned a quarter clockwise, so it points outwards on the first arc and inwards on the second.
TEST(EdgeMeasures, QuarterArcBothWays) {
    const Archi_edge ccw(Archi_point(1, 0, 0), Archi_point(0, 1, 0), pi / 2);
    EXPECT_TRUE(near_point(ccw.centre(), Archi_point(0, 0, 0)));
    EXPECT_NEAR(ccw.radius(true), 1.0, 1e-12);
    EXPECT_NEAR(ccw.length(), pi / 2, 1e-12);
    EXPECT_TRUE(near_point(ccw.tangent(true), Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(ccw.normal(true), Archi_point(1, 0, 0)));
    EXPECT_TRUE(near_point(ccw.tangent(false), Archi_point(-1, 0, 0)));
    EXPECT_TRUE(near_point(ccw.normal(false), Archi_point(0, 1, 0)));
    // Area between arc and chord, r * r / 2 * (sweep - sin(sweep)): for a quarter of the unit
    // circle (pi / 2 - 1) / 2 = pi / 4 - 0.5.
    EXPECT_NEAR(ccw.segment_area(), pi / 4 - 0.5, 1e-12);

    const Archi_edge cw(Archi_point(1, 0, 0), Archi_point(0, 1, 0), -3 * pi / 2);
    EXPECT_TRUE(cw.is_clockwise());
    EXPECT_TRUE(near_point(cw.centre(), Archi_point(0, 0, 0)));
    EXPECT_NEAR(cw.length(), 3 * pi / 2, 1e-12);
    // With false the radius carries the turning sense and is negative for a clockwise arc; with
    // true it is the plain size.
    EXPECT_LT(cw.radius(false), 0.0);
    EXPECT_TRUE(near_point(cw.tangent(true), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(cw.normal(true), Archi_point(-1, 0, 0)));
    // The sweep counts by its size here: (3 * pi / 2 + 1) / 2 = 3 * pi / 4 + 0.5. Together with
    // the quarter's pi / 4 - 0.5 this makes the full circle, pi.
    EXPECT_NEAR(cw.segment_area(), 3 * pi / 4 + 0.5, 1e-12);
}

TEST(EdgeMeasures, HalfCirclesCentreOnTheChord) {
    // The last two sweeps lie just below and just above pi. By the plain formula 3.14161 would put
    // the centre about 9e-6 off the chord, on the other side than 3.14159 does; the chord's
    // midpoint is expected for both.
    for (double sweep : {pi, -pi, 3.14159, 3.14161}) {
        const Archi_edge e(Archi_point(3, 0, 0), Archi_point(1, 0, 0), sweep);
        EXPECT_EQ(e.centre(), Archi_point(2, 0, 0)) << sweep;
    }
    EXPECT_NEAR(Archi_edge(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi).segment_area(), pi / 2, 1e-12);
    const Archi_edge straight(Archi_point(0, 0, 0), Archi_point(4, 2, 6), 0.0);
    // A straight edge has no circle, so its centre is the midpoint of the chord, z included, and
    // its radius and segment area are 0.
    EXPECT_EQ(straight.centre(), Archi_point(2, 1, 3));
    EXPECT_EQ(straight.radius(true), 0.0);
    EXPECT_EQ(straight.segment_area(), 0.0);
}

TEST(EdgeMeasures, IsArcAtSixDecimals) {
    // A sweep that rounds to 0 at six decimals is straight, so 0.0000004 is and 0.000001 is not. A
    // full turn counts as straight too, since equal end points would fix no circle, while NaN
    // falls on the arc side.
    const struct {
        double sweep;
        bool arc;
    } cases[] = {{0, false}, {2 * pi, false}, {0.0000004, false}, {0.000001, true}, {-0.000001, true},
                 {std::numeric_limits<double>::quiet_NaN(), true}};
    for (const auto& c : cases) {
        const Archi_edge e(Archi_point(0, 0, 0), Archi_point(1, 0, 0), c.sweep);
        EXPECT_EQ(e.is_arc(), c.arc) << c.sweep;
        // The two predicates have to stay exact opposites, also for NaN, where comparisons come
        // out false.
        EXPECT_EQ(e.is_straight(), !c.arc) << c.sweep;
    }
}

TEST(EdgeMeasures, BoundingBoxHoldsTheBulge) {
    // Counter-clockwise bulges to the right of the chord, which runs towards -x: +y.
    const Archi_rect up = Archi_edge(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi).bounding_box();
    EXPECT_NEAR(up.max(1), 1.0, 1e-12);
    // The chord itself bounds the box on the flat side, so the lower half of the circle must not
    // be counted.
    EXPECT_NEAR(up.min(1), 0.0, 1e-12);
    EXPECT_NEAR(up.min(0), -1.0, 1e-12);
    const Archi_rect down = Archi_edge(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), -pi).bounding_box();
    EXPECT_NEAR(down.min(1), -1.0, 1e-12);
    EXPECT_NEAR(down.max(1), 0.0, 1e-12);
    // Three quarters from the top: reaches left, down and right.
    const Archi_rect wide = arc(pi / 2, 3 * pi / 2).bounding_box();
    EXPECT_NEAR(wide.min(0), -1.0, 1e-12);
    EXPECT_NEAR(wide.min(1), -1.0, 1e-12);
    // The right and top bounds come from the end points (1, 0) and (0, 1); the left and bottom
    // ones come from points inside the sweep, which the end points alone would miss.
    EXPECT_NEAR(wide.max(0), 1.0, 1e-12);
    EXPECT_NEAR(wide.max(1), 1.0, 1e-12);
}

TEST(EdgePoints, WithinSweepAndOnArc) {
    const Archi_edge ccw = arc(0, pi / 2);
    // The test looks at the direction from the centre and not at the distance: (3, 3) lies far
    // outside the circle but at 45 degrees, inside the 0 to 90 of the sweep.
    EXPECT_TRUE(ccw.within_sweep(Archi_point(3, 3, 0)));
    EXPECT_FALSE(ccw.within_sweep(Archi_point(-1, 1, 0)));
    // Same ends as the quarter but the other way round, so the answers swap: 135 degrees is now
    // inside the sweep and 45 degrees outside.
    const Archi_edge cw(Archi_point(1, 0, 0), Archi_point(0, 1, 0), -3 * pi / 2);
    EXPECT_TRUE(cw.within_sweep(Archi_point(-1, 1, 0)));
    EXPECT_FALSE(cw.within_sweep(Archi_point(1, 1, 0)));

    EXPECT_TRUE(ccw.is_point_on(on_circle(pi / 4), true, 6));
    // The point is 0.01 off the circle, which shows at 6 decimals and disappears at 1, as the next
    // check expects.
    EXPECT_FALSE(ccw.is_point_on(on_circle(pi / 4, 1.01), true, 6));
    EXPECT_TRUE(ccw.is_point_on(on_circle(pi / 4, 1.01), true, 1));
    // On the circle but at 135 degrees, beyond the sweep: a match in radius is not enough.
    EXPECT_FALSE(ccw.is_point_on(on_circle(3 * pi / 4), true, 6));
    // The flag decides whether the end points themselves count as on the edge.
    EXPECT_FALSE(ccw.is_point_on(Archi_point(1, 0, 0), false, 6));
    EXPECT_TRUE(ccw.is_point_on(Archi_point(1, 0, 0), true, 6));
    // A straight edge tests at 5 decimals whatever it is asked.
    const Archi_edge straight(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 0.0);
    // An offset of 0.000004 rounds away at 5 decimals but would not at the 8 asked for, so a true
    // answer shows that the argument has no effect here.
    EXPECT_TRUE(straight.is_point_on(Archi_point(5, 0.000004, 0), true, 8));
}

// The chord is x + y = 1. A point is enclosed when it is on the arc's side of the chord and inside
// the circle: (0.8, 0.5) has sum 1.3 and distance 0.94, while (0.2, 0.2) has sum 0.4 and is
// rejected although it is inside the circle.
TEST(EdgePoints, EnclosesTheRegionBetweenArcAndChord) {
    const Archi_edge ccw = arc(0, pi / 2);
    EXPECT_TRUE(ccw.encloses_point(Archi_point(0.5, 0.5, 0), false));   // on the chord
    EXPECT_TRUE(ccw.encloses_point(Archi_point(0.8, 0.5, 0), false));   // in the bulge
    EXPECT_FALSE(ccw.encloses_point(Archi_point(0.2, 0.2, 0), false));  // the far side of the chord
    EXPECT_FALSE(ccw.encloses_point(Archi_point(0.9, 0.9, 0), false));  // outside the circle
    EXPECT_FALSE(ccw.encloses_point(Archi_point(1, 0, 0), false));
    EXPECT_TRUE(ccw.encloses_point(Archi_point(1, 0, 0), true));
    // The same curve travelled backwards must enclose the same region, so the side of the chord
    // has to be chosen with the turning sense in mind.
    const Archi_edge cw(Archi_point(0, 1, 0), Archi_point(1, 0, 0), -pi / 2);
    EXPECT_TRUE(cw.encloses_point(Archi_point(0.8, 0.5, 0), false));
    EXPECT_FALSE(cw.encloses_point(Archi_point(0.2, 0.2, 0), false));
}

TEST(EdgeCrossings, ArcWithLine) {
    const Archi_line_2d half(Archi_point(-5, 0.5, 0), Archi_point(5, 0.5, 0));
    // One list serves all the calls in this test. Each call has to replace what the last one left,
    // or the sizes checked below would add up.
    Archi_point_list points;
    // The line meets the circle at 30 and 150 degrees; the quarter holds the first alone. With
    // extend set the whole circle counts and both are reported.
    arc(0, pi / 2).line_intersections(half, points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(half_root3, 0.5, 0)));
    arc(0, pi / 2).line_intersections(half, points, true);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(has_point(points, Archi_point(-half_root3, 0.5, 0)));
    const Archi_edge top(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi);
    top.line_intersections(half, points, false);
    EXPECT_EQ(points.size(), 2u);
    // A touching line meets the circle once.
    top.line_intersections(Archi_line_2d(Archi_point(-5, 1, 0), Archi_point(5, 1, 0)), points, false);
    ASSERT_EQ(points.size(), 1u);
    // The tolerance is wider because a touching point comes from the root of a value near zero: a
    // rounding error of 1e-16 there grows to about 1e-8 in the result.
    EXPECT_TRUE(near_point(points[0], Archi_point(0, 1, 0), 1e-7));
    top.line_intersections(Archi_line_2d(Archi_point(-5, 2, 0), Archi_point(5, 2, 0)), points, true);
    EXPECT_TRUE(points.empty());
}

TEST(EdgeCrossings, StraightWithArcAndStraight) {
    // The z of 7 shows that crossings are found in plan: the cut meets an arc lying at z 0.
    const Archi_edge cut(Archi_point(0, 0.5, 7), Archi_point(2, 0.5, 7), 0.0);
    const Archi_edge top(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi);
    Archi_point_list points;
    // The cut runs from x = 0 to x = 2, so the crossing at x = -0.866 is on the half circle but
    // off the cut. With extend both are reported.
    top.intersections(cut, points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(half_root3, 0.5, 7)));  // z of the chord's start
    cut.intersections(top, points, true);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_TRUE(cut.intersects(top, false));
    // This cut stops at x = 0.5, short of the arc at x = 0.866.
    EXPECT_FALSE(Archi_edge(Archi_point(0, 0.5, 0), Archi_point(0.5, 0.5, 0), 0.0).intersects(top, false));

    const Archi_edge a(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 0.0);
    const Archi_edge b(Archi_point(3, -1, 0), Archi_point(3, 1, 0), 0.0);
    a.intersections(b, points, false);
    EXPECT_TRUE(points.empty());
    // Extending treats the edges as full lines: a ends at x = 1 and reaches b at x = 3 only when
    // prolonged.
    a.intersections(b, points, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(3, 0, 0)));
    // Degenerate and parallel chords add nothing and do not throw.
    a.intersections(Archi_edge(Archi_point(2, 2, 0), Archi_point(2, 2, 0), 0.0), points, true);
    EXPECT_TRUE(points.empty());
    a.intersections(Archi_edge(Archi_point(0, 1, 0), Archi_point(1, 1, 0), 0.0), points, true);
    EXPECT_TRUE(points.empty());
}

TEST(EdgeCrossings, ArcWithArc) {
    Archi_point_list points;
    // The same two end points, bulging to different sides: exactly those points.
    const Archi_edge up(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi);
    // Runs towards +x and turns counter-clockwise, so it bulges to -y, away from the first arc.
    // Its radius is 1 / sin(pi / 6) = 2. The crossings are the end points of both arcs and count
    // without extend.
    const Archi_edge flat(Archi_point(-1, 0, 0), Archi_point(1, 0, 0), pi / 3);
    up.intersections(flat, points, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(has_point(points, Archi_point(1, 0, 0)));
    EXPECT_TRUE(has_point(points, Archi_point(-1, 0, 0)));

    // Two unit circles with centres 2 apart touch once.
    const Archi_edge left(Archi_point(0, -1, 0), Archi_point(0, 1, 0), pi);        // through (1, 0)
    // The left half of the circle about (2, 0), from (2, 1) through (1, 0) to (2, -1).
    const Archi_edge right(on_circle(pi / 2, 1, {2, 0, 0}), on_circle(3 * pi / 2, 1, {2, 0, 0}), pi);
    left.intersections(right, points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(1, 0, 0), 1e-7));

    // A circle touching the inside of a larger one, on the far side of the small circle's
    // centre: still one point.
    const Archi_edge small(Archi_point(0, 1, 0), Archi_point(0, -1, 0), pi);  // through (-1, 0)
    const Archi_edge large(Archi_point(1, 2, 0), Archi_point(1, -2, 0), pi);  // radius 2 about (1, 0)
    // The centres are 1 apart, which equals the difference of the radii. Measured from the small
    // centre towards the large one, the touching point lies at (1 + 1 - 4) / 2 = -1, so the sign
    // of that offset matters.
    small.intersections(large, points, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(-1, 0, 0), 1e-7));

    // Crossing circles: both crossings with extend, only the upper against upper arcs.
    const Archi_edge upper(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi);
    const Archi_edge upper_shifted(Archi_point(2, 0, 0), Archi_point(0, 0, 0), pi);
    // The centres are 1 apart, so the crossings lie at x = 0.5, y = 0.866 and y = -0.866. Both
    // arcs are upper halves and hold the first; extend brings in the second.
    upper.intersections(upper_shifted, points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], Archi_point(0.5, half_root3, 0)));
    upper.intersections(upper_shifted, points, true);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_TRUE(has_point(points, Archi_point(0.5, -half_root3, 0)));
    // Concentric circles of different radii never meet.
    upper.intersections(arc(0, pi, 2.0), points, true);
    EXPECT_TRUE(points.empty());
}

TEST(EdgeSplit, AtCrossingsWithAnotherEdge) {
    const Archi_edge e(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 0.0);
    // The crossing at (4, 0) becomes a vertex between the two ends, and the result is an open path
    // from start to end.
    Archi_path p = e.split_at_crossings(Archi_edge(Archi_point(4, -1, 0), Archi_point(4, 1, 0), 0.0));
    ASSERT_EQ(p.size(), 3);
    EXPECT_FALSE(p.is_closed());
    EXPECT_EQ(p.vertex(1), Archi_path_point(4, 0, 0, 0));
    EXPECT_EQ(p.vertex(2), Archi_path_point(10, 0, 0, 0));
    p = e.split_at_crossings(Archi_edge(Archi_point(10, -1, 0), Archi_point(10, 1, 0), 0.0));
    // A crossing at an end point makes no vertex; splitting there would leave a piece of no
    // length.
    EXPECT_EQ(p.size(), 2);

    const Archi_edge top(Archi_point(1, 0, 0), Archi_point(-1, 0, 0), pi);
    // The cut also passes (0, -1), which is on the circle but not on this arc, so there is one new
    // vertex.
    p = top.split_at_crossings(Archi_edge(Archi_point(0, -2, 0), Archi_point(0, 2, 0), 0.0));
    ASSERT_EQ(p.size(), 3);
    EXPECT_TRUE(near_point(p.vertex(1), Archi_point(0, 1, 0)));
    EXPECT_NEAR(p.vertex(0).angle(), pi / 2, 1e-9);
    EXPECT_NEAR(p.vertex(1).angle(), pi / 2, 1e-9);
    // A vertex holds the sweep of the piece that leaves it. The path is open, so nothing leaves
    // the last vertex and its sweep is 0.
    EXPECT_EQ(p.vertex(2).angle(), 0.0);

    // A clockwise arc crossed twice: crossings in the order of travel, negative sweeps.
    const Archi_edge bottom(Archi_point(-1, 0, 0), Archi_point(1, 0, 0), -pi);  // through (0, 1)
    p = bottom.split_at_crossings(Archi_edge(Archi_point(-2, 0.5, 0), Archi_point(2, 0.5, 0), 0.0));
    ASSERT_EQ(p.size(), 4);
    EXPECT_TRUE(near_point(p.vertex(1), Archi_point(-half_root3, 0.5, 0)));
    EXPECT_TRUE(near_point(p.vertex(2), Archi_point(half_root3, 0.5, 0)));
    // Travel goes from 180 degrees down to 150, 30 and 0, giving -30, -120 and -30 degrees. The
    // sum is -pi, the sweep of the whole edge.
    EXPECT_NEAR(p.vertex(0).angle(), -pi / 6, 1e-9);
    EXPECT_NEAR(p.vertex(1).angle(), -2 * pi / 3, 1e-9);
    EXPECT_NEAR(p.vertex(2).angle(), -pi / 6, 1e-9);
}

// Angles of the arc's start and of the split point, with a signed sweep between start and end. The
// angle at is absolute and must be counted on from the start in the turning sense, without
// wrapping, so that at - from is the sweep of the first piece.
struct split_case {
    double from, sweep, at;
};

TEST(EdgeSplit, AtAPointKeepsEveryPieceOnTheArc) {
    // Pieces narrower and wider than a half circle, both turning senses.
    const split_case cases[] = {
        {0, pi / 2, pi / 4}, {0, 3 * pi / 2, 5 * pi / 4}, {0, 3 * pi / 2, pi / 4},
        {0, -3 * pi / 2, -5 * pi / 4}, {1, 1.9 * pi, 1 + 1.5 * pi}, {0, -pi / 2, -pi / 3},
    };
    for (const auto& c : cases) {
        const Archi_edge e = arc(c.from, c.sweep);
        const Archi_path p = e.split_at_point(on_circle(c.at));
        ASSERT_EQ(p.size(), 3);
        // Pieces can be wider than a half circle. For {0, 3 * pi / 2, 5 * pi / 4} they are 5 * pi
        // / 4 and pi / 4; an angle folded into -pi to pi would give -3 * pi / 4 and turn the first
        // piece the wrong way.
        EXPECT_NEAR(p.vertex(0).angle(), c.at - c.from, 1e-9) << c.sweep << " at " << c.at;
        EXPECT_NEAR(p.vertex(1).angle(), c.from + c.sweep - c.at, 1e-9) << c.sweep << " at " << c.at;
        EXPECT_NEAR(p.length(), e.length(), 1e-9);
    }
    // Not enclosed, or an end point: the edge as it stands.
    const Archi_edge e = arc(0, pi / 2);
    // The first point is on the circle but beyond the sweep, the second is the start of the arc.
    for (const Archi_point& q : {Archi_point(-1, 0, 0), on_circle(0)}) {
        const Archi_path p = e.split_at_point(q);
        ASSERT_EQ(p.size(), 2);
        EXPECT_DOUBLE_EQ(p.vertex(0).angle(), pi / 2);
    }
    const Archi_path s = Archi_edge(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0.0).split_at_point(Archi_point(1, 0, 0));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.vertex(0).angle(), 0.0);
}

TEST(EdgeSweep, SetCentreAndRadius) {
    // The same edge is carried through the calls below, so their order matters: side 0 keeps the
    // turning sense that the previous call left.
    Archi_edge e(Archi_point(1, 0, 0), Archi_point(0, 1, 0), 0.0);
    e.set_centre(Archi_point(0, 0, 0), 0);
    EXPECT_EQ(e.angle(), 0.0);  // side 0 leaves a straight edge alone
    e.set_centre(Archi_point(0, 0, 0), 2);
    EXPECT_NEAR(e.angle(), pi / 2, 1e-12);
    // Side 1 takes the other arc about the same centre. It turns clockwise and covers the
    // remaining 270 degrees.
    e.set_centre(Archi_point(0, 0, 0), 1);
    EXPECT_NEAR(e.angle(), -3 * pi / 2, 1e-12);
    e.set_centre(Archi_point(0, 0, 0), 0);  // keeps clockwise
    EXPECT_NEAR(e.angle(), -3 * pi / 2, 1e-12);
    // Seen from (1, 1) the start is at 270 degrees and the end at 180, so keeping the clockwise
    // sense gives a quarter turn.
    e.set_centre(Archi_point(1, 1, 0), 0);
    EXPECT_NEAR(e.angle(), -pi / 2, 1e-12);
    EXPECT_TRUE(near_point(e.centre(), Archi_point(1, 1, 0)));

    const Archi_edge ccw = arc(0, pi / 2);
    EXPECT_NEAR(ccw.sweep_about(Archi_point(0, 0, 0), 2), pi / 2, 1e-12);
    // Unlike set_centre above, side 1 gives a positive value for this counter-clockwise edge, and
    // the edge itself is const and stays as it was.
    EXPECT_NEAR(ccw.sweep_about(Archi_point(0, 0, 0), 1), 3 * pi / 2, 1e-12);

    Archi_edge r(Archi_point(1, 0, 0), Archi_point(0, 1, 0), 0.0);
    // The chord is sqrt(2) long, so the sweep is 2 * asin(0.7071 / 1) = pi / 2. The sign of the
    // radius chooses the turning sense.
    r.set_radius(1.0);
    EXPECT_NEAR(r.angle(), pi / 2, 1e-12);
    r.set_radius(-1.0);
    EXPECT_NEAR(r.angle(), -pi / 2, 1e-12);
    r.set_radius(std::sqrt(2.0) / 2.0);
    // A radius of half the chord gives a half circle. The arc sine is very steep at 1, so rounding
    // in the ratio shows much larger in the angle, hence the wider tolerance.
    EXPECT_NEAR(r.angle(), pi, 1e-6);
    r.set_radius(0.0);
    EXPECT_TRUE(r.is_straight());
    // No circle of radius 0.5 passes through two points 1.414 apart. The call throws and must
    // leave the straight edge from the step before untouched.
    EXPECT_THROW(r.set_radius(0.5), Archi_except_geo);
    EXPECT_TRUE(r.is_straight());

    Archi_edge a(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 0.0);
    a.set_angle(7.0);
    // A sweep beyond a full turn is brought back by 2 * pi: 7.0 becomes about 0.717.
    EXPECT_NEAR(a.angle(), 7.0 - 2 * pi, 1e-12);
}

TEST(EdgeRelations, OverlapAndContainment) {
    const Archi_edge quarter = arc(0, pi / 2);
    EXPECT_TRUE(quarter.overlaps(arc(pi / 4, pi / 2)));
    EXPECT_TRUE(arc(pi / 4, pi / 2).overlaps(quarter));
    // On the same circle but with no stretch in common; the next arc has the same angles and
    // centre but twice the radius.
    EXPECT_FALSE(quarter.overlaps(arc(pi, pi / 2)));
    EXPECT_FALSE(quarter.overlaps(arc(0, pi / 2, 2.0)));
    EXPECT_TRUE(quarter.contains_edge(arc(pi / 8, pi / 4)));
    EXPECT_FALSE(arc(pi / 8, pi / 4).contains_edge(quarter));
    // Ends on the quarter but running round the rest of the circle.
    EXPECT_FALSE(quarter.contains_edge(Archi_edge(on_circle(pi / 4), on_circle(pi / 8), 2 * pi - pi / 8)));
    EXPECT_TRUE(arc(pi / 8, pi / 4).overlaps(quarter));

    // Arcs of one circle whose radii, computed from different chords, differ in the last bits.
    const Archi_edge a = arc(0, pi / 40);
    const Archi_edge b = arc(pi / 80, pi / 40);
    // Guards the premise: if the two radii came out equal, the next check would show nothing about
    // comparing them with a tolerance.
    ASSERT_NE(a.radius(true), b.radius(true));
    EXPECT_TRUE(a.overlaps(b));

    const Archi_edge s(Archi_point(0, 0, 0), Archi_point(2, 0, 0), 0.0);
    EXPECT_TRUE(s.overlaps(Archi_edge(Archi_point(1, 0, 0), Archi_point(3, 0, 0), 0.0)));
    // Sharing one end point is not an overlap, whereas containment, checked below, allows a shared
    // end.
    EXPECT_FALSE(s.overlaps(Archi_edge(Archi_point(2, 0, 0), Archi_point(3, 0, 0), 0.0)));
    EXPECT_FALSE(s.overlaps(arc(0, pi)));
    EXPECT_TRUE(s.contains_edge(Archi_edge(Archi_point(0.5, 0, 0), Archi_point(2, 0, 0), 0.0)));
    EXPECT_TRUE(s.is_parallel(Archi_edge(Archi_point(5, 1, 0), Archi_point(3, 1, 0), 0.0)));
    // Two arcs about the same centre count as parallel, whatever their angles; an arc and a
    // straight edge do not.
    EXPECT_TRUE(quarter.is_parallel(arc(2, 1)));
    EXPECT_FALSE(quarter.is_parallel(s));
}

TEST(EdgeArithmetic, EqualityReverseAndTransforms) {
    const Archi_edge e(Archi_point(1, 0, 0), Archi_point(0, 1, 0), pi / 2);
    // Equality accepts the end points in either order and lets a difference of 4e-7 in the sweep
    // pass, but the sign of the sweep must agree.
    EXPECT_EQ(e, Archi_edge(Archi_point(0, 1, 0), Archi_point(1, 0, 0), pi / 2 + 0.0000004));
    EXPECT_NE(e, Archi_edge(Archi_point(1, 0, 0), Archi_point(0, 1, 0), -pi / 2));

    Archi_edge r = e;
    r.reverse();
    EXPECT_EQ(r.start(), e.end());
    // Swapping the ends alone would put the arc on the other side of the chord; negating the sweep
    // with it keeps the same curve and centre.
    EXPECT_DOUBLE_EQ(r.angle(), -pi / 2);
    EXPECT_TRUE(near_point(r.centre(), e.centre()));

    Archi_edge moved = e;
    moved += Archi_point(2, 0, 0);
    EXPECT_DOUBLE_EQ(moved.angle(), pi / 2);
    EXPECT_TRUE(near_point(moved.centre(), Archi_point(2, 0, 0)));
    // Moving with += keeps the sweep, but the binary + and - give straight edges, so an arc that
    // must stay an arc has to be moved with +=.
    EXPECT_TRUE((e + Archi_point(2, 0, 0)).is_straight());
    EXPECT_TRUE((e - Archi_point(2, 0, 0)).is_straight());
    const Archi_edge turned = e * Archi_matrix::rotation(-pi / 2);  // a quarter turn counter-clockwise
    EXPECT_TRUE(near_point(turned.start(), Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(turned.centre(), Archi_point(0, 0, 0)));

    Archi_edge rounded(Archi_point(1.23456, 0, 0), Archi_point(0, 1, 0), 1.23456);
    // Rounds the sweep along with the coordinates, so the arc's shape changes slightly too.
    rounded.round(2);
    EXPECT_EQ(rounded.start(), Archi_point(1.23, 0, 0));
    EXPECT_DOUBLE_EQ(rounded.angle(), 1.23);

    Archi_edge from_segment(Archi_point(0, 0, 0), Archi_point(0, 0, 0), 1.0);
    // Assigning a segment replaces both ends and clears the old sweep of 1.0.
    from_segment = Archi_segment(Archi_point(1, 1, 0), Archi_point(2, 2, 0));
    EXPECT_TRUE(from_segment.is_straight());
    EXPECT_EQ(from_segment.end(), Archi_point(2, 2, 0));
}

TEST(EdgeOrder, AlongEdgeLess) {
    // Points are ordered by how far along the edge they come. An angle of 4.0 lies beyond pi,
    // where a plain arc tangent gives -2.28 and would sort it before 2.0, so angles have to be
    // counted from the start.
    const along_edge_less ccw(arc(0, 3 * pi / 2));
    EXPECT_TRUE(ccw(on_circle(0.5), on_circle(2.0)));
    EXPECT_FALSE(ccw(on_circle(4.0), on_circle(2.0)));
    const along_edge_less cw(arc(0, -3 * pi / 2));
    // Clockwise travel reaches -0.5 before -2.0, so the larger angle comes first.
    EXPECT_TRUE(cw(on_circle(-0.5), on_circle(-2.0)));
    EXPECT_FALSE(cw(on_circle(-2.0), on_circle(-0.5)));
    const along_edge_less straight(Archi_edge(Archi_point(5, 0, 0), Archi_point(0, 0, 0), 0.0));
    // The edge runs from x = 5 to x = 0, so x = 4 comes first: the order follows the travel and
    // not the coordinate.
    EXPECT_TRUE(straight(Archi_point(4, 0, 0), Archi_point(1, 0, 0)));
}

}  // namespace

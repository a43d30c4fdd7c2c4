// Corners of two edges, and planes as local frames.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/corner.h"
#include "geometry/line.h"
#include "geometry/plane.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::near_point;
using geo_test::pi;

namespace {

// The size of each component of a unit vector at 45 degrees, about 0.7071.
const double r = std::sqrt(0.5);

TEST(Corner, LeftTurn) {
    // The points are the start of the entry edge, the vertex and the end of the exit edge: east to
    // (1, 0), then north.
    const Archi_corner c(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, 1, 0));
    EXPECT_FALSE(c.is_concave());
    // Sense 2 is the left-hand side of the path and sense 1 the right-hand side. The two angles
    // add up to a full turn, here pi / 2 + 3 pi / 2.
    EXPECT_NEAR(c.angle(2), pi / 2, 1e-12);
    EXPECT_NEAR(c.angle(1), 3 * pi / 2, 1e-12);
    // Mode 0 bisects the inner angle: the directions from the vertex along its edges, (-1, 0) and
    // (0, 1), add up to (-1, 1), which has unit length as (-r, r). Mode 1 is the opposite vector.
    EXPECT_EQ(c.mitre(0), Archi_point(-r, r, 0));
    EXPECT_EQ(c.mitre(1), Archi_point(r, -r, 0));
    // The tangent is the unit sum of the two travel directions, (1, 0) and (0, 1). The normals are
    // this tangent turned a quarter to the right for sense 1 and to the left for sense 2.
    EXPECT_EQ(c.tangent(), Archi_point(r, r, 0));
    EXPECT_EQ(c.normal(1), Archi_point(r, -r, 0));
    EXPECT_EQ(c.normal(2), Archi_point(-r, r, 0));
    // The inner side of a left turn is the left-hand side.
    EXPECT_EQ(c.normal_sense(0), 2);
    // With 0 the normal of each edge points to the inner side, here to the left of travel;
    // entry_normal_for_sense takes the side from the caller instead.
    EXPECT_EQ(c.entry_normal(0), Archi_point(0, 1, 0));
    EXPECT_EQ(c.exit_normal(0), Archi_point(-1, 0, 0));
    EXPECT_EQ(c.entry_normal_for_sense(1), Archi_point(0, -1, 0));
    EXPECT_EQ(c.vertex(), Archi_point(1, 0, 0));
}

TEST(Corner, RightTurnAndStraightOn) {
    const Archi_corner right(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, -1, 0));
    // Concave means a right turn when travelling along the path. The inner side is then the
    // right-hand one, so mode 0 resolves to sense 1 below.
    EXPECT_TRUE(right.is_concave());
    EXPECT_NEAR(right.angle(1), pi / 2, 1e-12);
    EXPECT_NEAR(right.angle(2), 3 * pi / 2, 1e-12);
    EXPECT_EQ(right.normal_sense(0), 1);
    EXPECT_EQ(right.entry_normal(0), Archi_point(0, -1, 0));

    const Archi_corner straight(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(2, 0, 0));
    EXPECT_NEAR(straight.angle(1), pi, 1e-12);
    EXPECT_NEAR(straight.angle(2), pi, 1e-12);
    // The directions along the two edges cancel out, so there is no bisector and the mitre is the
    // zero vector. Code that scales or normalises a mitre has to expect this.
    EXPECT_EQ(straight.mitre(0), Archi_point(0, 0, 0));
    EXPECT_FALSE(straight.is_concave());
    for (int mode : {0, 1, 2}) EXPECT_NEAR(straight.angle_between_edges(mode), pi, 1e-12);
}

TEST(Corner, AnglesAtACentre) {
    const Archi_point c(0, 0, 0);
    // The angle is swept from the first point to the last about the middle one, so swapping the
    // outer points turns pi / 2 into 3 pi / 2.
    EXPECT_NEAR(ccw_angle_at(Archi_point(1, 0, 0), c, Archi_point(0, 1, 0)), pi / 2, 1e-12);
    EXPECT_NEAR(ccw_angle_at(Archi_point(0, 1, 0), c, Archi_point(1, 0, 0)), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(cw_angle_at(Archi_point(1, 0, 0), c, Archi_point(0, 1, 0)), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(ccw_angle_at(Archi_point(1, 0, 0), c, Archi_point(-1, 0, 0)), pi, 1e-12);
    // Coinciding directions: 2pi counter-clockwise, 0 clockwise.
    EXPECT_NEAR(ccw_angle_at(Archi_point(1, 0, 0), c, Archi_point(3, 0, 0)), 2 * pi, 1e-12);
    // Only directions count, so the distances 1 and 3 do not matter. The two functions still add
    // up to 2 pi, as they do for other angles.
    EXPECT_NEAR(cw_angle_at(Archi_point(1, 0, 0), c, Archi_point(3, 0, 0)), 0.0, 1e-12);
}

TEST(Corner, TouchesEdge) {
    const Archi_edge line(Archi_point(0, 0, 0), Archi_point(2, 0, 0), 0.0);
    // A touch needs the corner's vertex inside the edge and both arms on one side of it. Here both
    // arms rise above the edge; in the next case one goes below, which is a crossing.
    EXPECT_TRUE(Archi_corner(Archi_point(0, 1, 0), Archi_point(1, 0, 0), Archi_point(2, 1, 0)).touches_edge(line));
    EXPECT_FALSE(Archi_corner(Archi_point(0, 1, 0), Archi_point(1, 0, 0), Archi_point(2, -1, 0)).touches_edge(line));
    // The vertex lies on the end of the edge, not between its ends, and that does not count as a
    // touch.
    EXPECT_FALSE(Archi_corner(Archi_point(0, 1, 0), Archi_point(2, 0, 0), Archi_point(3, 1, 0)).touches_edge(line));
    // Running along the edge is an overlap, not a touch.
    EXPECT_FALSE(Archi_corner(Archi_point(0, 1, 0), Archi_point(1, 0, 0), Archi_point(1.5, 0, 0)).touches_edge(line));
}

TEST(Corner, TangentSide) {
    // The path runs straight through the origin, so the corner itself has no inner side and the
    // curvature of the edges has to decide.
    const Archi_corner c(Archi_point(-1, 0, 0), Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_edge straight(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 0.0);
    // An arc through the vertex whose centre lies 2 above it.
    const Archi_edge arc_above(Archi_point(0, 0, 0), Archi_point(0, 4, 0), pi);
    ASSERT_TRUE(near_point(arc_above.centre(), Archi_point(0, 2, 0)));
    // The side is that of the arc centres when the second edge bends more tightly than the first,
    // and the opposite side when it bends less. A straight edge acts as an arc of endless radius,
    // so swapping the edges flips the answer.
    EXPECT_TRUE(near_point(c.tangent_side(Archi_point(), straight, arc_above), Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(c.tangent_side(Archi_point(), arc_above, straight), Archi_point(0, -1, 0)));
    // Equal bending leaves the side undecided and gives the zero vector back.
    EXPECT_EQ(c.tangent_side(Archi_point(), straight, straight), Archi_point());
    // A vector that is not zero is returned as it came; the edges are consulted only for a zero
    // one.
    EXPECT_EQ(c.tangent_side(Archi_point(0.6, 0.8, 0), straight, arc_above), Archi_point(0.6, 0.8, 0));
    // Two arcs with their centres on one side: the larger one decides.
    const Archi_edge big_above(Archi_point(0, 0, 0), Archi_point(0, 8, 0), pi);
    // The radii are 2 and 4, so the second edge is the flatter one and the answer points away from
    // the centres.
    EXPECT_TRUE(near_point(c.tangent_side(Archi_point(), arc_above, big_above), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(c.tangent_side(Archi_point(), big_above, arc_above), Archi_point(0, 1, 0)));
    EXPECT_EQ(c.tangent_side(Archi_point(), arc_above, arc_above), Archi_point());
}

TEST(Corner, EdgesInTheWedgeAndTouchingCorners) {
    // A left turn at the origin: east in, north out; the inner wedge is the north-west quarter.
    const Archi_corner a(Archi_point(-1, 0, 0), Archi_point(0, 0, 0), Archi_point(0, 1, 0));
    const Archi_edge into(Archi_point(0, 0, 0), Archi_point(-1, 1, 0), 0.0);
    const Archi_edge away(Archi_point(0, 0, 0), Archi_point(1, -1, 0), 0.0);
    // This edge ends at the vertex instead of starting there; its far end at (-2, 1) places it in
    // the north-west quarter.
    const Archi_edge arriving(Archi_point(-2, 1, 0), Archi_point(0, 0, 0), 0.0);
    // Mode 0 asks about the inner wedge and mode 1 about the remaining three quarters.
    EXPECT_TRUE(a.edge_in_wedge(into, 0));
    EXPECT_FALSE(a.edge_in_wedge(into, 1));
    EXPECT_FALSE(a.edge_in_wedge(away, 0));
    EXPECT_TRUE(a.edge_in_wedge(away, 1));
    EXPECT_TRUE(a.edge_in_wedge(arriving, 0));
    EXPECT_FALSE(a.edge_in_wedge(Archi_edge(Archi_point(5, 5, 0), Archi_point(6, 6, 0), 0.0), 0));
    // For a left turn the inner wedge lies on the left, so sense 2 agrees with mode 0.
    EXPECT_TRUE(a.edge_on_side(into, 2));

    // Both edges of b inside a's inner wedge: touch; one in, one out: a crossing.
    const Archi_corner inside(Archi_point(-1, 2, 0), Archi_point(0, 0, 0), Archi_point(-2, 1, 0));
    const Archi_corner crossing(Archi_point(-1, 2, 0), Archi_point(0, 0, 0), Archi_point(2, -1, 0));
    EXPECT_TRUE(a.touches_corner(inside));
    EXPECT_FALSE(a.touches_corner(crossing));
    // Corners with different vertices do not touch, whatever their arms do.
    EXPECT_FALSE(a.touches_corner(Archi_corner(Archi_point(0, 2, 0), Archi_point(1, 1, 0), Archi_point(2, 2, 0))));
    EXPECT_TRUE(a.same_vertex(inside));
    EXPECT_TRUE(a.vertex_on(Archi_edge(Archi_point(0, -1, 0), Archi_point(0, 1, 0), 0.0), false));
    // Both edges are listed backwards compared with the path of a; the vertex is found as their
    // shared end, so the corner is still the same.
    EXPECT_EQ(a, Archi_corner(Archi_edge(Archi_point(0, 0, 0), Archi_point(-1, 0, 0), 0.0),
                              Archi_edge(Archi_point(0, 1, 0), Archi_point(0, 0, 0), 0.0)));
}

// ---------------------------------------------------------------- planes

TEST(Plane, ThroughAHorizontalLine) {
    // The 2 names the z axis: the origin is the first point with its z set to 0, so 5 becomes 0.
    // The normal is the line's direction turned a quarter clockwise seen from above, (1, 0) to (0,
    // -1).
    const Archi_plane p(Archi_point(0, 0, 5), Archi_point(10, 0, 5), 2);
    EXPECT_EQ(p.origin(), Archi_point(0, 0, 0));
    EXPECT_EQ(p.normal(), Archi_point(0, -1, 0));
    const Archi_matrix to = p.rotation_to_plane();
    // The rotation brings the plane's normal to -y. This normal is there already, so nothing
    // turns.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(to.element(i), Archi_matrix::identity().element(i), 1e-12) << i;
    EXPECT_EQ(p.horizontal_direction(), Archi_point(1, 0, 0));

    const Archi_plane q(Archi_point(0, 0, 0), Archi_point(0, 10, 0), 2);
    EXPECT_EQ(q.normal(), Archi_point(1, 0, 0));
    // Points multiply the matrix from the left. A quarter turn clockwise takes the normal from +x
    // to -y and the line from +y to +x.
    EXPECT_EQ(Archi_point(1, 0, 0) * q.rotation_to_plane(), Archi_point(0, -1, 0));
    EXPECT_EQ(Archi_point(0, 10, 0) * q.rotation_to_plane(), Archi_point(10, 0, 0));
    EXPECT_EQ(q.horizontal_direction(), Archi_point(0, 1, 0));
    EXPECT_EQ(Archi_plane(Archi_segment(Archi_point(3, 3, 0), Archi_point(3, 0, 0)), 2).normal(),
              Archi_point(-1, 0, 0));
}

TEST(Plane, OtherAxesAndGivenNormals) {
    const Archi_plane x_axis(Archi_point(4, 1, 2), Archi_point(4, 3, 2), 0);
    // The named axis is the coordinate that is set to 0 in the origin: x for 0, and y for 1
    // further down.
    EXPECT_EQ(x_axis.origin(), Archi_point(0, 1, 2));
    EXPECT_EQ(x_axis.normal(), Archi_point(0, 0, -1));
    const Archi_plane y_axis(Archi_point(4, 1, 2), Archi_point(7, 1, 2), 1);
    EXPECT_EQ(y_axis.origin(), Archi_point(4, 0, 2));
    EXPECT_EQ(y_axis.normal(), Archi_point(0, 0, -1));
    const Archi_plane rising(Archi_point(0, 0, 0), Archi_point(3, 0, 4), 2);
    EXPECT_EQ(rising.normal(), Archi_point(0, -0.6, 0.8));
    // With two points and no axis the second is the normal, not another point on the plane. It
    // keeps its length of 3, so callers that need a unit normal must scale it themselves.
    const Archi_plane given(Archi_point(1, 2, 3), Archi_point(0, 3, 0));
    EXPECT_DOUBLE_EQ(given.normal().length(), 3.0);
    EXPECT_EQ(given.origin_offset(), Archi_point(-1, -2, -3));
}

TEST(Plane, ToTheFrameAndBack) {
    // The normals include one that is not of unit length and one along -x, and two planes are
    // built through lines, so the round trip covers both ways of making a plane.
    const Archi_plane planes[] = {
        Archi_plane(Archi_point(1, 2, 3), Archi_point(0.3, -0.7, 0)),
        Archi_plane(Archi_point(-4, 0, 1), Archi_point(-1, 0, 0)),
        Archi_plane(Archi_point(2, 5, 0), Archi_point(9, -1, 0), 2),
        Archi_plane(Archi_point(0, 0, 0), Archi_point(-3, -3, 0), 2),
    };
    const Archi_point samples[] = {Archi_point(0, 0, 0), Archi_point(7, -2, 4), Archi_point(-3.5, 8, -1)};
    for (const auto& plane : planes)
        for (const auto& s : samples) EXPECT_TRUE(near_point(plane.from_plane(plane.to_plane(s)), s));
    // The plane through a line puts the line on the x axis and its normal along -y.
    const Archi_plane through(Archi_point(2, 5, 0), Archi_point(9, -1, 0), 2);
    EXPECT_NEAR(through.to_plane(Archi_point(9, -1, 0)).y(), 0.0, 1e-12);
    // A positive x shows that the line keeps its direction; a frame turned by half a circle would
    // also give y = 0. The round trip above could not tell, since it holds for any frame that is
    // undone correctly.
    EXPECT_GT(through.to_plane(Archi_point(9, -1, 0)).x(), 0.0);
    EXPECT_TRUE(near_point(through.normal() * through.rotation_to_plane(), Archi_point(0, -1, 0)));
}

}  // namespace

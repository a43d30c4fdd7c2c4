// Whole-path operations: measures, reshaping, sub-paths, crossings and vertex wedges.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/path.h"
#include "primitives_support.h"

using namespace Archi_frame;
using geo_test::make_path;
using geo_test::near_point;
using geo_test::pi;

namespace {

// Checks operations that take a path as a whole, on shapes small enough to work out by hand. A
// vertex is written as x, y and the sweep of the edge that leaves it, with 0 for a straight edge,
// and a closed path has one more edge from its last vertex back to its first. This square runs
// counterclockwise from the origin, so its inside lies to the left of its edges; the wedge and
// turn tests depend on that order. The tests share these builders but no state.
Archi_path square(double size, bool closed) {
    return make_path({{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}}, closed);
}

// The closed half disc above the x axis: the arc from (1, 0) to (-1, 0) and its chord.
Archi_path half_disc() { return make_path({{1, 0, pi}, {-1, 0, 0}}, true); }

TEST(PathMeasures, BoxLengthAndCounts) {
    const Archi_rect box = half_disc().bounding_box();
    // Both vertices of the half disc have y = 0, so a maximum of 1 shows that the box takes in the
    // bulge of the arc and not just the vertices.
    EXPECT_NEAR(box.max(1), 1.0, 1e-12);
    EXPECT_NEAR(box.min(0), -1.0, 1e-12);
    EXPECT_NEAR(half_disc().length(), pi + 2, 1e-12);
    EXPECT_DOUBLE_EQ(square(1, true).length(), 4.0);
    EXPECT_DOUBLE_EQ(square(1, false).length(), 3.0);
    // The constructor's number creates no vertices: the path is empty and has length 0.
    EXPECT_EQ(Archi_path(5).length(), 0.0);
    EXPECT_EQ(half_disc().arc_count(), 1);
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0.0000004}, {2, 0, 1}}, false).arc_count(), 1);
    const Archi_rect sq = square(3, false).bounding_box();
    EXPECT_EQ(sq.bottom_left(), Archi_point(0, 0, 0));
    EXPECT_EQ(sq.top_right(), Archi_point(3, 3, 0));
}

TEST(PathMeasures, LongestEdge) {
    // The arc is the longest edge by length, the straight closing edge the longest chord.
    const Archi_path p = make_path({{0, 0, 0}, {1, 0, pi}, {3, 0, 0}}, true);
    // The edges measure 1, pi (a half circle of radius 1) and 3, so the arc wins here by length
    // although its chord is just 2.
    EXPECT_EQ(p.longest_edge(1), p.edge(1));
    EXPECT_EQ(p.longest_segment(), Archi_segment(Archi_point(3, 0, 0), Archi_point(0, 0, 0)));
    EXPECT_TRUE(p.longest_edge(0).is_straight());
    EXPECT_EQ(p.longest_edge(0).chord(), p.longest_segment());
    // Ties go to the first.
    EXPECT_EQ(square(1, true).longest_segment(), square(1, true).segment(0));
}

TEST(PathReshape, ReverseTracesTheSameEdgesBackwards) {
    Archi_path open = make_path({{0, 0, pi / 2}, {10, 0, 0}}, false);
    open.reverse();
    // A sweep belongs to the edge leaving its vertex, so reversing moves it to the other end of
    // that edge and flips its sign: pi/2 at (0, 0) becomes -pi/2 at (10, 0).
    EXPECT_EQ(open.vertex(0), Archi_path_point(10, 0, 0, -pi / 2));
    EXPECT_EQ(open.vertex(1), Archi_path_point(0, 0, 0, 0));

    const Archi_path original = make_path({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -0.3}, {0, 3, 0.2}}, true);
    Archi_path reversed = original;
    reversed.reverse();
    ASSERT_EQ(reversed.size(), 4);
    for (int i = 0; i < 4; ++i) {
        Archi_edge back = reversed.edge(i);
        back.reverse();
        // For i = 3 the index is -1, which wraps to the closing edge, so the loop covers the
        // closing edge too.
        EXPECT_EQ(back, original.edge(2 - i)) << i;  // edge i of the reversal is edge n-2-i backwards
    }
    EXPECT_NEAR(reversed.length(), original.length(), 1e-12);
    reversed.reverse();
    EXPECT_EQ(reversed, original);
}

TEST(PathReshape, AppendJoinsAtASharedVertex) {
    Archi_path ab = make_path({{0, 0, 0.1}, {1, 1, 0.2}}, false);
    const Archi_path bc = make_path({{1, 1, 0.7}, {2, 2, 0}}, false);
    ab.append(bc);
    ASSERT_EQ(ab.size(), 3);
    // The shared vertex (1, 1) is stored once and takes 0.7 from the appended path, because the
    // edge that now leaves it comes from there.
    EXPECT_DOUBLE_EQ(ab.vertex(1).angle(), 0.7);
    Archi_path twice = make_path({{0, 0, 0}, {1, 0, 0}}, true);
    // Appending a path to itself must not chase its own growing end. The last vertex (1, 0)
    // differs from the first (0, 0), so nothing merges and 2 + 2 vertices remain.
    twice += twice;
    EXPECT_EQ(twice.size(), 4);
    EXPECT_TRUE(twice.is_closed());
    const Archi_path joined = make_path({{5, 5, 0}}, false) + bc;
    EXPECT_EQ(joined.size(), 3);
}

TEST(PathReshape, RoundFlattenRotate) {
    Archi_path p = make_path({{1.23456, 2.5, 0.123456}, {3, 4, 0}, {5, 6, 0}}, true);
    p.vertex(0).set_z(7.77777);
    p.round(2);
    // Rounding applies to the coordinates, z included, while the sweep keeps its six decimals.
    EXPECT_EQ(p.vertex(0), Archi_path_point(1.23, 2.5, 7.78, 0.123456));
    p.flatten();
    EXPECT_EQ(p.vertex(0).z(), 0.0);
    p.rotate_vertices(1);
    EXPECT_EQ(p.vertex(0), Archi_path_point(3, 4, 0, 0));
    EXPECT_TRUE(p.is_closed());
    p.rotate_vertices(-1);
    EXPECT_EQ(p.vertex(0).x(), 1.23);
    // A positive angle turns counterclockwise here, the opposite of Archi_matrix::rotation: (0, 0)
    // lies at (-1, -1) from the centre, which turns to (1, -1) and gives (2, 0). Vertex 2 is the
    // centre itself and stays.
    const Archi_path turned = square(1, true).rotated(Archi_point(1, 1, 0), pi / 2);
    EXPECT_TRUE(near_point(turned.vertex(0), Archi_point(2, 0, 0)));
    EXPECT_TRUE(near_point(turned.vertex(2), Archi_point(1, 1, 0)));
}

TEST(PathSubPaths, RangesWrapOrAreEmpty) {
    const Archi_path p = make_path({{0, 0, 0}, {1, 0, 0.1}, {2, 0, 0.2}, {3, 0, 0.3}, {4, 0, 0.4}}, true);
    const Archi_path one = p.sub_path(4, 4);
    ASSERT_EQ(one.size(), 1);
    EXPECT_DOUBLE_EQ(one.vertex(0).angle(), 0.4);
    EXPECT_FALSE(one.is_closed());
    // Indexes outside 0 to 4 give an empty path; they are not wrapped as vertex() would wrap them.
    EXPECT_EQ(p.sub_path(0, 5).size(), 0);
    EXPECT_EQ(p.sub_path(-1, 2).size(), 0);
    // A start beyond the end runs through the last vertex and on from the first: 3, 4, 0, 1.
    const Archi_path wrapped = p.sub_path(3, 1);
    ASSERT_EQ(wrapped.size(), 4);
    EXPECT_EQ(wrapped.vertex(0).x(), 3);
    EXPECT_EQ(wrapped.vertex(1).x(), 4);
    EXPECT_EQ(wrapped.vertex(2).x(), 0);
    EXPECT_EQ(wrapped.vertex(3).x(), 1);
    EXPECT_DOUBLE_EQ(wrapped.vertex(3).angle(), 0.1);
    EXPECT_EQ(p.tail(3).size(), 2);
    EXPECT_EQ(p.tail(5).size(), 0);
    EXPECT_EQ(p.tail(-1).size(), 0);
}

TEST(PathPoints, OnEnclosedAndCrossing) {
    const Archi_path disc = half_disc();
    EXPECT_TRUE(disc.is_point_on(Archi_point(0, 1, 0)));
    EXPECT_TRUE(disc.is_point_on(Archi_point(0.5, 0, 0)));
    EXPECT_FALSE(disc.is_point_on(Archi_point(0, 0.5, 0)));
    EXPECT_TRUE(disc.encloses_point(Archi_point(0, 0.5, 0)));
    EXPECT_FALSE(disc.encloses_point(Archi_point(0, -0.5, 0)));
    EXPECT_TRUE(disc.is_point_on_edge(Archi_point(0, 1, 0), 0));
    EXPECT_FALSE(disc.is_point_on_edge(Archi_point(0, 1, 0), 1));
    const Archi_edge vertical(Archi_point(0, -2, 0), Archi_point(0, 2, 0), 0.0);
    EXPECT_TRUE(disc.intersects(vertical));
    Archi_point_list points;
    // Points come in the order of the path's edges, arc first and chord second, although the
    // vertical edge, running upwards, meets the chord first.
    disc.crossing_points(vertical, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near_point(points[0], Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(points[1], Archi_point(0, 0, 0)));
    // The list still holds two points from the call before, yet the size is 2 afterwards and not
    // 4. The line y = 1 meets the sides at (0, 1) and (2, 1), the latter beyond both points that
    // define it, so the line has no ends.
    square(2, true).crossing_points(Archi_line_2d(Archi_point(0, 1, 0), Archi_point(1, 1, 0)), points);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_FALSE(square(2, true).intersects(Archi_edge(Archi_point(5, 5, 0), Archi_point(6, 6, 0), 0.0)));
}

TEST(PathSplit, AtTheCrossingsWithAnotherPath) {
    const Archi_path cutter = make_path({{2, -1, 0}, {2, 5, 0}}, false);
    const Archi_path split = square(4, true).split_at_crossings(cutter);
    ASSERT_EQ(split.size(), 6);
    EXPECT_TRUE(split.is_closed());
    // The cutter x = 2 meets the bottom and top sides, so the new vertices land at index 1, after
    // (0, 0), and at index 4, after (4, 4).
    EXPECT_EQ(split.vertex(1), Archi_path_point(2, 0, 0, 0));
    EXPECT_EQ(split.vertex(4), Archi_path_point(2, 4, 0, 0));
    EXPECT_DOUBLE_EQ(split.length(), 16.0);

    // Arc pieces carry their own sweeps.
    const Archi_path disc = half_disc().split_at_crossings(make_path({{0, -2, 0}, {0, 2, 0}}, false));
    ASSERT_EQ(disc.size(), 4);
    EXPECT_NEAR(disc.vertex(0).angle(), pi / 2, 1e-9);
    EXPECT_TRUE(near_point(disc.vertex(1), Archi_point(0, 1, 0)));
    EXPECT_NEAR(disc.vertex(1).angle(), pi / 2, 1e-9);
    EXPECT_TRUE(near_point(disc.vertex(3), Archi_point(0, 0, 0)));
    EXPECT_NEAR(disc.length(), half_disc().length(), 1e-9);

    // An open path keeps its ends; a path without edges is kept as it is.
    const Archi_path open = square(4, false).split_at_crossings(cutter);
    EXPECT_EQ(open.size(), 6);
    EXPECT_EQ(open.vertex(-1), Archi_path_point(0, 4, 0, 0));
    EXPECT_FALSE(open.is_closed());
    // The single vertex lies on the cutter, but without an edge there is nothing to split.
    const Archi_path single = make_path({{2, 2, 0}}, false).split_at_crossings(cutter);
    EXPECT_EQ(single.size(), 1);
}

TEST(PathWedges, WedgeAnglesAtASquareCorner) {
    const Archi_path sq = square(4, true);
    // The corner at (0, 0) lies between the closing edge and edge 0. A point inside the square
    // gets the inner angle pi/2, one outside gets the remaining 3pi/2, and (9, 0), on the line of
    // edge 0, gets 0.
    EXPECT_NEAR(sq.wedge_angle(Archi_point(1, 1, 0), 0), pi / 2, 1e-12);
    EXPECT_NEAR(sq.wedge_angle(Archi_point(-1, -1, 0), 0), 3 * pi / 2, 1e-12);
    EXPECT_EQ(sq.wedge_angle(Archi_point(9, 0, 0), 0), 0.0);
    // Vertex 0 of an open path has no entering edge, so the angle is a flat pi.
    EXPECT_EQ(square(4, false).wedge_angle(Archi_point(1, 1, 0), 0), pi);
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}}, true).wedge_angle(Archi_point(1, 1, 0), 0), 0.0);

    EXPECT_TRUE(sq.in_convex_wedge(Archi_point(1, 1, 0), 0));
    EXPECT_FALSE(sq.in_reflex_wedge(Archi_point(1, 1, 0), 0));
    EXPECT_TRUE(sq.in_reflex_wedge(Archi_point(-1, 2, 0), 0));
    EXPECT_FALSE(sq.in_convex_wedge(Archi_point(9, 0, 0), 0));
    // At the first vertex of an open path the wedge is a half plane, split by the first edge.
    const Archi_path open = square(4, false);
    EXPECT_TRUE(open.right_of_edge(Archi_point(2, -1, 0), 0));
    EXPECT_FALSE(open.right_of_edge(Archi_point(2, 1, 0), 0));
    EXPECT_FALSE(open.right_of_edge(Archi_point(7, 0, 0), 0));
    // To the right of the first edge counts as the convex side and to the left as the reflex side.
    EXPECT_TRUE(open.in_convex_wedge(Archi_point(2, -1, 0), 0));
    EXPECT_TRUE(open.in_reflex_wedge(Archi_point(2, 1, 0), 0));
}

TEST(PathWedges, TurnAt) {
    // The answers are 1 for a left turn, 2 for a right turn and 0 for going straight on.
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false).turn_at(1), 1);
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}, false).turn_at(1), 2);
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false).turn_at(1), 0);
    // The first and last vertices answer 0 even on a closed path, where the outline does turn
    // left.
    EXPECT_EQ(square(1, true).turn_at(0), 0);
    EXPECT_EQ(square(1, true).turn_at(3), 0);
    EXPECT_EQ(square(1, true).turn_at(2), 1);
}

// B touches the square A from outside at (4, 0) and passes through it at (4, 4).
TEST(PathWedges, FirstSharedVertexSkipsTouchingVertices) {
    const Archi_path a = square(4, true);
    const Archi_path b = make_path({{4, 0, 0}, {6, 2, 0}, {4, 4, 0}, {2, 2, 0}, {3, -2, 0}}, true);
    // The answer is an index into a, here vertex (4, 0). B arrives there from (3, -2) and leaves
    // for (6, 2), both outside the square, so passing true skips it and finds (4, 4), where b goes
    // on inside to (2, 2).
    EXPECT_EQ(a.first_shared_vertex(b, 0, false), 1);
    // The index into the other path comes first, then the index into b itself.
    EXPECT_TRUE(b.touches_at(a, 1, 0));
    EXPECT_FALSE(b.touches_at(a, 2, 2));
    EXPECT_EQ(a.first_shared_vertex(b, 0, true), 2);
    EXPECT_EQ(a.first_shared_vertex(b, 2, false), 2);
    // Turning the large square about the origin leaves (0, 0) as the one common vertex.
    EXPECT_EQ(a.first_shared_vertex(square(9, true).rotated(Archi_point(), 0.1), 0, false), 0);
    EXPECT_EQ(a.first_shared_vertex(make_path({{7, 7, 0}}, false), 0, false), -1);
    EXPECT_EQ(Archi_path(5).first_shared_vertex(a, 0, false), -1);
}

}  // namespace

// Polygons meeting other geometry: crossings, simplicity, edges inside, splitting, overlap.
#include <gtest/gtest.h>

#include "geometry/polygon.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_edge;
using Archi_frame::Archi_line_2d;
using Archi_frame::Archi_point_list;
using Archi_frame::Archi_segment;

TEST(PolygonCrossings, EachPointOnceAndNotWhatTheListHolds) {
    const Archi_polygon unit = rect(0, 0, 1, 1);
    const Archi_segment s(Archi_point(-1, 0.5, 0), Archi_point(2, 0.5, 0));
    Archi_point_list points;
    unit.crossings(s, false, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(same_point(points[0], 1, 0.5));
    EXPECT_TRUE(same_point(points[1], 0, 0.5));

    Archi_point_list held = {Archi_point(0, 0.5, 0)};
    unit.crossings(s, false, held);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(same_point(held[1], 1, 0.5));

    // Through a corner: the point where two edges meet is reported once.
    Archi_point_list corner;
    unit.crossings(Archi_segment(Archi_point(-1, -1, 0), Archi_point(2, 2, 0)), false, corner);
    EXPECT_EQ(corner.size(), 2u);

    // With the holes, the hole's crossings follow the outline's.
    Archi_point_list all;
    with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)}).crossings(Archi_line_2d(Archi_point(0, 1.5, 0), Archi_point(1, 1.5, 0)), true, all);
    EXPECT_EQ(all.size(), 4u);
}

TEST(PolygonCrossings, Simplicity) {
    struct Case {
        const char* what;
        Archi_polygon p;
        bool simple;
    };
    const Case cases[] = {
        {"square", rect(0, 0, 1, 1), true},
        {"bow tie", poly({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), false},
        {"comb", poly({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {0, 3}}), true},
        {"hole inside", with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)}), true},
        {"hole touching the outline", with_holes(rect(0, 0, 4, 4), {rect(0, 1, 2, 2)}), false},
        {"overlapping holes", with_holes(rect(0, 0, 10, 10), {rect(1, 1, 4, 4), rect(3, 3, 6, 6)}), false},
        {"holes apart", with_holes(rect(0, 0, 10, 10), {rect(1, 1, 2, 2), rect(3, 3, 6, 6)}), true},
        {"arc crossing an edge", poly({{0, 0}, {4, 0}, {4, 1, -pi}, {0, 1}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p.is_simple(true), c.simple) << c.what;
    EXPECT_TRUE(poly({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).is_simple(false));  // only validity
}

TEST(PolygonCrossings, EdgesInsideTheUnitSquare) {
    const Archi_polygon unit = rect(0, 0, 1, 1);
    struct Case {
        Archi_point a, b;
        bool inside;
    };
    const Case cases[] = {
        {Archi_point(0.2, 0.2, 0), Archi_point(0.8, 0.8, 0), true},
        {Archi_point(0.5, 0.5, 0), Archi_point(1.5, 0.5, 0), false},
        {Archi_point(0.5, 0, 0), Archi_point(0.5, 0.5, 0), true},
        {Archi_point(0.5, 0, 0), Archi_point(0.5, -0.5, 0), false},
        {Archi_point(0, 0, 0), Archi_point(0.5, 0.5, 0), true},    // from a corner inwards
        {Archi_point(0, 0, 0), Archi_point(-0.5, 0.5, 0), false},  // from a corner outwards
        {Archi_point(2, 2, 0), Archi_point(0.5, 0.5, 0), false},   // starts outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(unit.contains_edge(Archi_edge(c.a, c.b)), c.inside) << c.a.x() << "," << c.a.y() << " - " << c.b.x() << "," << c.b.y();
    // In an L, an edge across the notch at the reflex corner leaves the polygon; one that
    // passes the corner on the inside stays in.
    const Archi_polygon l = poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_FALSE(l.contains_edge(Archi_edge(Archi_point(1.8, 0.5, 0), Archi_point(0.5, 1.8, 0))));
    EXPECT_TRUE(l.contains_edge(Archi_edge(Archi_point(1.5, 0.5, 0), Archi_point(0.5, 1.2, 0))));
}

TEST(PolygonCrossings, SplitAtCrossingsAddsTheCrossingVertices) {
    Archi_polygon s = rect(0, 0, 2, 2).split_at_crossings(rect(1, 1, 3, 3));
    ASSERT_EQ(s.contour_size(0), 6);
    EXPECT_TRUE(same_point(s.vertex(2), 2, 1));
    EXPECT_TRUE(same_point(s.vertex(4), 1, 2));
    // No edge to split with: an unchanged copy, holes included.
    Archi_polygon h = with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)});
    EXPECT_EQ(h.split_at_crossings(Archi_polygon()).hole_count(), 1);
    // An arc keeps a sweep on each of its pieces.
    Archi_polygon a = poly({{-1, 0}, {1, 0, pi}}).split_at_crossings(rect(-0.1, -2, 0.1, 2));
    EXPECT_EQ(a.contour_size(0), 6);  // two on the diameter, two on the arc
    EXPECT_NEAR(a.area(), pi / 2, 1e-9);
}

TEST(PolygonCrossings, Overlap) {
    struct Case {
        const char* what;
        Archi_polygon a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"side by side, sharing an edge", rect(0, 0, 1, 1), rect(1, 0, 2, 1), true},
        {"apart", rect(0, 0, 1, 1), rect(2, 0, 3, 1), false},
        {"small inside large", rect(1, 1, 2, 2), rect(0, 0, 4, 4), true},
        {"large around small", rect(0, 0, 4, 4), rect(1, 1, 2, 2), true},
        {"crossing", rect(0, 0, 2, 2), rect(1, 1, 3, 3), true},
        {"a plus sign", rect(0, 1, 3, 2), rect(1, 0, 2, 3), true},
        // Where the other's edge leaves along the wedge's side the corner test reads an overlap.
        {"touching at a corner", rect(0, 0, 1, 1), rect(1, 1, 2, 2), true},
        {"touching at a corner, turned", rect(0, 0, 1, 1), poly({{1, 1}, {2, 1.5}, {1.5, 2}}), false},
        {"same square at other heights", rect(0, 0, 1, 1, 0.0), rect(0, 0, 1, 1, 3.0), true},
        {"sharing part of an edge", rect(0, 0, 2, 1), rect(1, 1, 3, 2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.overlaps(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(PolygonCrossings, SharedAndParallelChords) {
    std::vector<Archi_segment> shared;
    rect(0, 0, 1, 1).shared_segments(rect(1, 0, 2, 1), shared);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], Archi_segment(Archi_point(1, 0, 0), Archi_point(1, 1, 0)));
    std::vector<Archi_segment> parallel;
    with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)}).parallel_segments(Archi_point(0, 5, 0), parallel, true);
    EXPECT_EQ(parallel.size(), 4u);
}

}  // namespace

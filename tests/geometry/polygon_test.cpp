// Polygons: construction, holes, indexing across contours, counts, vertex edits.
#include <gtest/gtest.h>

#include <random>

#include "core/exceptions.h"
#include "geometry/polygon.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_edge;
using Archi_frame::Archi_except_badindex;
using Archi_frame::Archi_rect;
using Archi_frame::Archi_segment;

TEST(Polygon, BoxConstructorAddsTheFourCornersInOrder) {
    Archi_polygon p(Archi_rect(Archi_point(0, 0, 5), Archi_point(4, 2, 5)));
    ASSERT_EQ(p.contour_size(0), 4);
    EXPECT_TRUE(same_point(p.vertex(0), 0, 0, 5));
    // The corners taken straight from the box keep its z of 5; the two in between have z 0.
    EXPECT_TRUE(same_point(p.vertex(1), 4, 0, 0));
    EXPECT_TRUE(same_point(p.vertex(2), 4, 2, 5));
    EXPECT_TRUE(same_point(p.vertex(3), 0, 2, 0));
    EXPECT_TRUE(p.outline_path().is_closed());

    // A box without extent collapses to one vertex. contour_size counts that stored vertex, while
    // vertex_count is 0 because no edge starts there; loops over edges can therefore use
    // vertex_count as their limit.
    Archi_polygon dot(Archi_rect(Archi_point(1, 1, 0), Archi_point(1, 1, 0)));
    EXPECT_EQ(dot.contour_size(0), 1);
    EXPECT_EQ(dot.vertex_count(), 0);
    EXPECT_TRUE(dot.is_valid());
}

TEST(Polygon, CopiesAreDeepAndOwnTheirHoles) {
    Archi_polygon a = with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)});
    Archi_polygon b(a);
    // Changes a hole and the outline of the copy; if either were shared, the checks on a below
    // would see the new values.
    b.hole(1).vertex(0).set_x(1.5);
    b.vertex(0).set_x(-1);
    EXPECT_EQ(a.hole(1).vertex(0).x(), 1);
    EXPECT_EQ(a.vertex(0).x(), 0);
    EXPECT_TRUE(b.hole(1).is_hole());
    const Archi_polygon& same = a;  // (a reference, so that no compiler warns of the self-assignment)
    a = same;                       // self-assignment keeps everything
    EXPECT_EQ(a.hole_count(), 1);
    EXPECT_EQ(a.contour_size(0), 4);
}

TEST(Polygon, HolesAreNumberedFromOneAndAHoleTakesNone) {
    Archi_polygon p = with_holes(rect(0, 0, 10, 10), {rect(1, 1, 2, 2), rect(3, 3, 4, 4)});
    EXPECT_EQ(p.hole(2).vertex(0).x(), 3);
    // Number 0 is refused because it stands for the outline elsewhere. Asking for a missing hole
    // throws, whereas removing one does nothing.
    for (int bad : {0, 3, -1}) EXPECT_THROW(p.hole(bad), Archi_except_badindex) << bad;
    p.remove_hole(5);  // ignored
    EXPECT_EQ(p.hole_count(), 2);
    p.remove_hole(1);
    // The second hole has moved up to number 1, so hole numbers held from before a removal are no
    // longer good.
    EXPECT_EQ(p.hole(1).vertex(0).x(), 3);

    Archi_polygon hole(true, 5);
    auto extra = std::make_unique<Archi_polygon>(rect(0, 0, 1, 1));
    // add_hole takes the pointer by reference and leaves it untouched when it refuses, so
    // ownership passes only on success.
    EXPECT_FALSE(hole.add_hole(extra));
    EXPECT_NE(extra, nullptr);  // still the caller's
    EXPECT_EQ(hole.hole_count(), 0);
}

TEST(Polygon, IndexingAnEmptyOutlineRefuses) {
    Archi_polygon empty;
    EXPECT_THROW(empty.vertex(0), Archi_except_badindex);
    EXPECT_THROW(empty.wrap_index(3), Archi_except_badindex);
    // Vertex access throws because there is nothing to wrap round to, but paths and edges have an
    // empty or default value to return.
    EXPECT_EQ(empty.sub_path(0, 1).size(), 0);
    EXPECT_EQ(empty.edge(0), Archi_edge());
    EXPECT_FALSE(empty.is_valid());
}

TEST(Polygon, CountsAcrossContours) {
    // Outline of 4, holes of 3 and 5 vertices.
    Archi_polygon p = with_holes(
        rect(0, 0, 10, 10), {poly({{1, 1}, {2, 1}, {1, 2}}), poly({{5, 5}, {6, 5}, {7, 6}, {6, 7}, {5, 6}})});
    EXPECT_EQ(p.contour_size(-1), 12);
    EXPECT_EQ(p.contour_size(2), 5);
    EXPECT_EQ(p.contour_size(3), 0);
    EXPECT_EQ(p.hole(2).contour_size(-1), 5);  // a hole counts itself whatever is asked
    EXPECT_EQ(p.vertex_count(true), 12);
    EXPECT_EQ(p.vertex_count(), 4);

    struct Case {
        int edge;
        int contour;
        int host_index;
    };
    // The host index starts at 1 and skips one number after each contour, so it is edge + 1 + the
    // contours already passed: edge 4 gives 4 + 1 + 1 = 6, edge 11 gives 11 + 1 + 2 = 14. Edge 12
    // is past the end; it reports contour 0 but still counts all three contours, giving 16.
    const Case cases[] = {{0, 0, 1}, {3, 0, 4}, {4, 1, 6}, {6, 1, 8}, {7, 2, 10}, {11, 2, 14}, {12, 0, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.contour_of_edge(c.edge), c.contour) << c.edge;
        EXPECT_EQ(p.host_vertex_index(c.edge), c.host_index) << c.edge;
    }
    // Edge 5 of the whole polygon is edge 1 of hole 1; past the last hole the default edge.
    EXPECT_EQ(p.edge(5, true), Archi_edge(Archi_point(2, 1, 0), Archi_point(1, 2, 0)));
    EXPECT_EQ(p.edge(12, true), Archi_edge());
    // A negative index wraps, so -1 is the closing edge from the last vertex to the first.
    EXPECT_EQ(p.edge(-1), Archi_edge(Archi_point(0, 10, 0), Archi_point(0, 0, 0)));
}

TEST(Polygon, ArcCountCountsArcEdgesOfEveryContour) {
    Archi_polygon p = with_holes(poly({{0, 0}, {4, 0, pi / 2}, {4, 4}, {0, 4}}),
                                 {poly({{1, 1, -pi}, {2, 1}, {2, 2}})});
    // One arc is in the outline and one in the hole; the sweep stored at a vertex belongs to the
    // edge that leaves it.
    EXPECT_EQ(p.arc_count(), 2);
    // A lone vertex has no edge, whatever sweep it carries.
    EXPECT_EQ(poly({{1, 1, 1.0}}).arc_count(), 0);
}

TEST(Polygon, LookupsAnswerMinusOneWhenNothingMatches) {
    Archi_polygon p = rect(0, 0, 2, 2);
    EXPECT_EQ(p.find_vertex(Archi_point(2, 2, 0)), 2);
    EXPECT_EQ(p.find_vertex(Archi_point(2, 2, 1)), -1);  // z counts
    EXPECT_EQ(p.find_segment(Archi_segment(Archi_point(0, 2, 0), Archi_point(2, 2, 0))), 2);
    // The end points match edge 1, but a sweep of 0.3 makes it a different edge.
    EXPECT_EQ(p.find_edge(Archi_edge(Archi_point(2, 0, 0), Archi_point(2, 2, 0), 0.3)), -1);
    EXPECT_EQ(p.nearest_vertex(Archi_point(1.9, 0.2, 50)), 1);
    EXPECT_EQ(Archi_polygon().closest_vertex(Archi_point()), -1);
}

TEST(Polygon, RemoveCollinearVertices) {
    struct Case {
        std::vector<V> in;
        std::vector<V> out;
    };
    // The test is on direction alone, so an edge that runs back counts as parallel too: in the
    // second case (4,0) goes, although the outline turns round there.
    const Case cases[] = {
        {{{0, 0}, {2, 0}, {4, 0}, {4, 2}, {0, 2}}, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
        {{{0, 0}, {4, 0}, {2, 0}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},  // a spike doubles back
        // A vertex between an arc and a straight edge stays.
        {{{0, 0}, {2, 0, 0.5}, {4, 0}, {4, 2}, {0, 2}}, {{0, 0}, {2, 0, 0.5}, {4, 0}, {4, 2}, {0, 2}}},
        // Vertex 0 itself lies on a straight run.
        {{{2, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}}, {{4, 0}, {4, 2}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Archi_polygon p = poly(c.in);
        p.remove_collinear_vertices();
        // The paths are compared because polygon equality would not notice a different start
        // vertex, which the last case depends on.
        EXPECT_EQ(p.outline_path(), poly(c.out).outline_path());
    }
}

// The edits as their rules read, one removal at a time, to hold the linear versions to.
Archi_polygon collinear_literally(Archi_polygon p) {
    for (int i = 0; i < p.vertex_count() && p.vertex_count() >= 2; ++i) {
        // At i = 0 this asks for edge -1, which wraps to the closing edge, so vertex 0 is judged
        // like the others.
        Archi_edge a = p.edge(i - 1), b = p.edge(i);
        if (a.is_straight() && b.is_straight() && a.chord().is_parallel(b.chord())) {
            p.remove_vertex(i);
            // The next vertex has moved into place i and has a new edge before it, so the same
            // index is looked at again. The vertex before it is not revisited, although its
            // outgoing edge has changed; the linear version has to reproduce that too.
            --i;
        }
    }
    return p;
}

Archi_polygon short_edges_literally(Archi_polygon p, int n) {
    const double t = 1.0 / std::pow(10.0, n);
    // i moves on only when a vertex is kept. A removal drops the start of the short edge, so the
    // next edge takes its index and is measured in turn; the limit is read afresh because the
    // count shrinks.
    for (int i = 0; i < p.vertex_count();) {
        if (p.edge(i).length() < t)
            p.remove_vertex(i);
        else
            ++i;
    }
    return p;
}

TEST(Polygon, LinearEditsMatchTheirRulesOnNoisyOutlines) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 5);
    // The sizes run from 3 to 22 vertices, so small outlines that the edits nearly use up come
    // round often.
    for (int round = 0; round < 200; ++round) {
        std::vector<V> v;
        double x = 0, y = 0;
        const int n = 3 + round % 20;
        for (int i = 0; i < n; ++i) {
            switch (pick(rng)) {
                case 0: x += 1; break;           // runs on
                case 1: x += 0.0000004; break;   // a very short edge
                case 2: y += 1; break;
                case 3: x -= 1; break;           // doubles back
                case 4: y -= 0.5; x += 0.25; break;
                default: break;                  // repeats the vertex
            }
            // About one vertex in six starts an arc, which the collinear rule must leave alone
            // even where the chords line up.
            v.push_back({x, y, pick(rng) == 0 ? 0.3 : 0.0});
        }
        const Archi_polygon p = poly(v);
        Archi_polygon a = p;
        a.remove_collinear_vertices();
        EXPECT_EQ(a.outline_path(), collinear_literally(p).outline_path()) << round;
        Archi_polygon b = p;
        b.remove_short_edges(6);
        EXPECT_EQ(b.outline_path(), short_edges_literally(p, 6).outline_path()) << round;
    }
}

// Turns about the 3-decimal parallel limit (0.0005 rad), on edges long and short, some so
// near vertical that their direction snaps to it.
TEST(Polygon, CollinearCleaningAtSmallTurnsMatchesItsRule) {
    std::mt19937 rng(3);
    // Values sit closely on either side of the limit. Small turns also add up: two of 0.00049 the
    // same way make 0.00098, so what remains can depend on which vertex goes first. The last value
    // turns straight back.
    const double turns[] = {0, 0.0002, 0.00049, 0.00051, 0.0006, 0.00075, 0.001, 0.0025, 0.0031, 0.01, pi};
    const double lengths[] = {0.00002, 0.001, 0.05, 1, 30};
    std::uniform_int_distribution<int> turn(0, 10), length(0, 4), sign(0, 1), vertical(0, 3);
    for (int round = 0; round < 300; ++round) {
        std::vector<V> v;
        // About a quarter of the outlines start almost vertical; the others start in a direction
        // that changes with the round.
        double x = 0, y = 0, heading = vertical(rng) == 0 ? pi / 2 + 0.000003 : 0.3 * round;
        const int n = 3 + round % 30;
        for (int i = 0; i < n; ++i) {
            v.push_back({x, y});
            const double l = lengths[length(rng)];
            x += l * std::cos(heading);
            y += l * std::sin(heading);
            heading += (sign(rng) ? 1 : -1) * turns[turn(rng)];
        }
        const Archi_polygon p = poly(v);
        Archi_polygon a = p;
        a.remove_collinear_vertices();
        EXPECT_EQ(a.outline_path(), collinear_literally(p).outline_path()) << round;
    }
}

TEST(Polygon, RemoveShortEdgesUsesTheThresholdStrictly) {
    // The threshold is 0.000001: the first edge, 0.0000004 long, is below it and the one at the
    // top, 0.000002 long, is above it.
    Archi_polygon p = poly({{0, 0}, {0.0000004, 0}, {1, 0}, {1, 1}, {1.000002, 1}, {0, 1}});
    p.remove_short_edges(6);
    ASSERT_EQ(p.contour_size(0), 5);
    EXPECT_TRUE(same_point(p.vertex(0), 0.0000004, 0));  // (0,0) went: its edge was too short
    EXPECT_TRUE(same_point(p.vertex(3), 1.000002, 1));   // 0.000002 is long enough
}

TEST(Polygon, EqualityIgnoresStartVertexAndSense) {
    Archi_polygon a = rect(0, 0, 1, 1);
    Archi_polygon b = poly({{1, 1}, {1, 0}, {0, 0}, {0, 1}});  // clockwise, other start
    EXPECT_TRUE(a == b);
    // The shape is the same, but the extra vertex on the bottom edge counts: equality does not
    // clean collinear vertices away first.
    EXPECT_FALSE(a == poly({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_FALSE(a == rect(0, 0, 1, 2));
}

TEST(Polygon, TransformsMoveHolesWithTheOutline) {
    Archi_polygon p = with_holes(rect(0, 0, 4, 2), {rect(1, 0.5, 2, 1.5)});
    Archi_polygon q = p.rotated(Archi_point(0, 0, 0), pi / 2);  // counter-clockwise
    // A quarter turn takes (x, y) to (-y, x): the corner (4,0) goes to (0,4) and the hole's
    // (1,0.5) to (-0.5,1).
    EXPECT_TRUE(same_point(q.vertex(1), 0, 4));
    EXPECT_TRUE(same_point(q.hole(1).vertex(0), -0.5, 1));
    Archi_polygon r = p + Archi_point(1, 1, 1);
    EXPECT_TRUE(same_point(r.hole(1).vertex(0), 2, 1.5, 1));
    r.set_z(3);
    EXPECT_EQ(r.hole(1).vertex(2).z(), 3);
    r.rotate_vertices(1);
    // Rotating by one makes the old vertex 1 the start: (4,0) moved by (1,1), at the z of 3 set
    // above.
    EXPECT_TRUE(same_point(r.vertex(0), 5, 1, 3));
}

TEST(Polygon, AddVerticesKeepsOrderWhenSomeAreRefused) {
    Archi_polygon p = rect(0, 0, 4, 4);
    // (4,4) is refused because the outline already has it. The position must advance only for
    // vertices that went in, so (2,0) lands at 2, directly after (1,0), and not at 3.
    p.add_vertices({Archi_point(1, 0, 0), Archi_point(4, 4, 0), Archi_point(2, 0, 0)}, 1, true);
    ASSERT_EQ(p.contour_size(0), 6);
    EXPECT_TRUE(same_point(p.vertex(1), 1, 0));
    EXPECT_TRUE(same_point(p.vertex(2), 2, 0));
    EXPECT_TRUE(same_point(p.vertex(3), 4, 0));
}

}  // namespace

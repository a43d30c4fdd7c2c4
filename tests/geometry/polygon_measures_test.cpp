// Polygons: orientation, measures, containment, normals, angles and mitres.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/exceptions.h"
#include "geometry/line.h"
#include "geometry/polygon.h"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_segment;
using Archi_frame::Geometry_err;

// The two squares share the origin as vertex 0 but leave it differently: the clockwise one goes up
// the left side, the other along the bottom. The normal and mitre tests below rely on these
// indices.
const Archi_polygon square_cw = poly({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
const Archi_polygon square_ccw = poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});

TEST(PolygonOrientation, SquaresBothWays) {
    EXPECT_EQ(square_cw.orientation(), 1);
    EXPECT_EQ(square_ccw.orientation(), 2);
    EXPECT_EQ(square_cw.straight_orientation(), 1);
    EXPECT_EQ(square_ccw.straight_orientation(), 2);
    // Without an outline there is no turning sense, which is reported as 0.
    EXPECT_EQ(Archi_polygon().orientation(), 0);
}

TEST(PolygonOrientation, TopInTheMiddleOfAnArc) {
    // Along the bottom to the right, then counter-clockwise over the top of a half circle.
    Archi_polygon p = poly({{0, 0}, {2, 0, pi}});
    Archi_point top;
    // Both start with values the call must replace, so an output left unwritten makes the test
    // fail.
    bool is_vertex = true;
    int index = -1;
    ASSERT_TRUE(p.highest_point(top, is_vertex, index));
    EXPECT_FALSE(is_vertex);
    // The index names the edge holding the top, which is the arc starting at vertex 1. Its centre
    // is (1,0) and its radius 1, so the top is (1,1), higher than either vertex.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(same_point(top, 1, 1));
    EXPECT_EQ(p.orientation(), 2);
    EXPECT_EQ(poly({{2, 0}, {0, 0, -pi}}).orientation(), 1);  // the same travelled backwards
}

TEST(PolygonOrientation, SetOrientationReversesOnceAndTrustsItsCache) {
    Archi_polygon p = square_cw;
    p.set_orientation(2);
    EXPECT_EQ(p.orientation(), 2);
    EXPECT_EQ(p.cached_orientation(), 2);
    p.outline_path();
    // Edits a copy whose orientation has already been determined, to see whether set_orientation
    // works from the stored value or looks at the vertices again.
    Archi_polygon edited = p;
    edited.remove_vertex(0);
    edited.add_vertex(Archi_point(0, 0, 0), -1);  // still counter-clockwise? it does not matter:
    // A reversal would change the order of the vertices, so comparing the path before and after
    // shows whether one took place.
    const Archi_path before = edited.outline_path();
    edited.set_orientation(2);  // the cache says 2: nothing happens
    EXPECT_EQ(edited.outline_path(), before);
}

// Side 1 is the inside whichever way the outline runs, so the normal must be turned by the
// orientation. Edge 0 of the clockwise square goes up the left side and its inside is towards +x;
// edge 0 of the other goes along the bottom and its inside is towards +y. Side 2 gives the
// opposite vector.
TEST(PolygonNormals, EdgeNormalsPointInForSideOne) {
    struct Case {
        const Archi_polygon* p;
        int side;
        Archi_point expected;
    };
    const Case cases[] = {
        {&square_cw, 1, Archi_point(1, 0, 0)},
        {&square_ccw, 1, Archi_point(0, 1, 0)},
        {&square_cw, 2, Archi_point(-1, 0, 0)},
        {&square_ccw, 2, Archi_point(0, -1, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p->edge_normal(0, c.side), c.expected);
    // With no edge to take a normal from, the default point comes back.
    EXPECT_EQ(Archi_polygon().edge_normal(0, 1), Archi_point());
}

TEST(PolygonNormals, VertexAnglesAndMitres) {
    for (const Archi_polygon* p : {&square_cw, &square_ccw})
        for (int i = 0; i < 4; ++i) {
            // Side 1 measures the corner inside the polygon and side 2 the rest of the full turn,
            // so the two add up to 2 pi in either sense.
            EXPECT_NEAR(p->vertex_angle(i, 1), pi / 2, 1e-12);
            EXPECT_NEAR(p->vertex_angle(i, 2), 3 * pi / 2, 1e-12);
        }
    // At (0,1) of the clockwise square the inward diagonal points down and right.
    const Archi_point m = square_cw.mitre_offset(1, 1, 0.1);
    // Both edges move in by 0.1, the left one to the right and the top one down, so the corner
    // moves by 0.1 on each axis. The offset is therefore 0.1 * sqrt 2 long, not 0.1.
    EXPECT_NEAR(m.x(), 0.1, 1e-12);
    EXPECT_NEAR(m.y(), -0.1, 1e-12);
    EXPECT_EQ(square_cw.mitre_offset(1, 2, 0.1), Archi_point(-0.1, 0.1, 0));
    // Counter-clockwise, at (1,0): up and left.
    EXPECT_EQ(square_ccw.mitre_offset(1, 1, 0.1), Archi_point(-0.1, 0.1, 0));
}

TEST(PolygonNormals, MitreWhereTheEdgesFoldBackIsZeroNotInfinite) {
    // At (2,0) the outline turns straight back along itself: the angle there is 0.
    Archi_polygon p = poly({{0, 0}, {2, 0}, {1, 0}, {1, 1}});
    const double a = p.vertex_angle(1, 1);
    ASSERT_LT(std::min(a, 2 * pi - a), 1e-9);  // 0 or 2pi, by the turning sense
    // A mitre's length is the distance divided by the sine of half the angle, which at 0 or 2pi
    // means dividing by zero. The expected answer is no offset at all.
    const Archi_point m = p.mitre_offset(1, 1, 0.1);
    EXPECT_TRUE(std::isfinite(m.x()) && std::isfinite(m.y()) && std::isfinite(m.z()));
    EXPECT_EQ(m, Archi_point());
}

TEST(PolygonMeasures, AreaAndPerimeter) {
    EXPECT_DOUBLE_EQ(rect(0, 0, 2, 1).area(), 2);
    EXPECT_DOUBLE_EQ(rect(0, 0, 2, 1).perimeter(), 6);
    // Half discs of radius 1: diameter, then the arc back, turning either way.
    EXPECT_NEAR(poly({{-1, 0}, {1, 0, pi}}).area(), pi / 2, 1e-12);
    // The same half disc entered from the other end: the area stays positive although the outline
    // now runs clockwise.
    EXPECT_NEAR(poly({{1, 0}, {-1, 0, -pi}}).area(), pi / 2, 1e-12);
    EXPECT_NEAR(poly({{-1, 0}, {1, 0, pi}}).perimeter(), 2 + pi, 1e-12);
    // An inward arc takes its segment off.
    EXPECT_NEAR(poly({{0, 0}, {2, 0, -pi / 2}, {2, 2}, {0, 2}}).area(), 4 - (pi / 2 - 1), 1e-12);
    Archi_polygon holed = with_holes(rect(0, 0, 3, 3), {rect(1, 1, 2, 2)});
    // Contour -1 is the outline with its holes, 0 the outline alone, and 1 onwards a single hole.
    // Areas of holes are taken off, 9 - 1 = 8, while their perimeters are added, 12 + 4 = 16. A
    // number past the last hole measures 0.
    EXPECT_DOUBLE_EQ(holed.area(-1), 8);
    EXPECT_DOUBLE_EQ(holed.area(0), 9);
    EXPECT_DOUBLE_EQ(holed.perimeter(-1), 16);
    EXPECT_DOUBLE_EQ(holed.perimeter(1), 4);
    EXPECT_DOUBLE_EQ(holed.perimeter(2), 0);
    EXPECT_DOUBLE_EQ(rect(0, 0, 3, 3).perimeter(-1), rect(0, 0, 3, 3).perimeter(0));
    EXPECT_EQ(Archi_polygon().area(), 0);
}

TEST(PolygonMeasures, BoundingBoxHoldsArcBulges) {
    const auto box = poly({{-1, 0}, {1, 0, pi}}).bounding_box();
    // Both vertices lie at y = 0, so a height of 1 can come from the arc alone.
    EXPECT_NEAR(box.max(1), 1, 1e-12);
    EXPECT_NEAR(box.min(0), -1, 1e-12);
    // A box taken from the vertices would give 3 here.
    EXPECT_EQ(poly({{3, 3}}).bounding_box().max(0), 0);  // no edge: the default box
}

TEST(PolygonContainment, PointsAgainstArcsAndHoles) {
    // Right side (2,0)->(2,2): an outward arc (bulging to x = 1 + sqrt 2), or an inward one
    // (reaching in to x = 3 - sqrt 2).
    const Archi_polygon outward = poly({{0, 0}, {2, 0, pi / 2}, {2, 2}, {0, 2}});
    const Archi_polygon inward = poly({{0, 0}, {2, 0, -pi / 2}, {2, 2}, {0, 2}});
    const Archi_polygon holed = with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)});
    struct Case {
        const char* what;
        const Archi_polygon* p;
        Archi_point q;
        bool with_holes;
        bool inside;
    };
    // Either arc has a chord of 2 and a sweep of pi / 2, so its radius is sqrt 2. The outward one
    // is centred at (1,1) and reaches x = 2.414; the inward one is centred at (3,1) and reaches in
    // to x = 1.586. The points at 2.3, 2.5, 1.8 and 1.5 lie on either side of those limits.
    const double s2 = std::sqrt(2.0);
    // The outline's own boundary counts as inside, but once holes are considered a hole's edge
    // counts as outside. On an arc edge it is the arc that bounds the polygon, not the chord: the
    // chord's midpoint is inside with the outward arc and outside with the inward one.
    const Case cases[] = {
        {"on an edge", &outward, Archi_point(1, 0, 0), false, true},
        {"a vertex", &outward, Archi_point(0, 2, 0), false, true},
        {"inside", &outward, Archi_point(1, 1, 0), false, true},
        {"on the chord of an outward arc", &outward, Archi_point(2, 1, 0), false, true},
        {"inside the outward bulge", &outward, Archi_point(2.3, 1, 0), false, true},
        {"on the outward arc", &outward, Archi_point(1 + s2, 1, 0), false, true},
        {"beyond the outward arc", &outward, Archi_point(2.5, 1, 0), false, false},
        {"inside the inward bulge", &inward, Archi_point(1.8, 1, 0), false, false},
        {"on the chord of an inward arc", &inward, Archi_point(2, 1, 0), false, false},
        {"on the inward arc", &inward, Archi_point(3 - s2, 1, 0), false, true},
        {"left of the inward arc", &inward, Archi_point(1.5, 1, 0), false, true},
        {"in a hole, holes ignored", &holed, Archi_point(1.5, 1.5, 0), false, true},
        {"in a hole", &holed, Archi_point(1.5, 1.5, 0), true, false},
        {"on a hole's edge", &holed, Archi_point(1, 1.5, 0), true, false},
        {"between outline and hole", &holed, Archi_point(3, 3, 0), true, true},
        {"outside", &holed, Archi_point(5, 1, 0), true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.p->contains(c.q, c.with_holes), c.inside) << c.what;
    // The answers are 0 on the boundary, 1 inside and 2 outside; a point within a hole is outside
    // when holes are considered.
    EXPECT_EQ(holed.classify_point(Archi_point(1.5, 1.5, 0), true), 2);
    EXPECT_EQ(holed.classify_point(Archi_point(4, 2, 0), true), 0);
    EXPECT_EQ(holed.classify_point(Archi_point(3, 3, 0), true), 1);
}

// Slow reference answer for contains_point_chords, declared here because the placement test uses
// it before its definition further down.
bool chords_literally(const Archi_polygon& p, const Archi_point& q);

TEST(PolygonContainment, TheRuleHoldsTurnedAndFarFromTheOrigin) {
    // An L with a bay, and a comb of thin teeth: points just inside and outside of edges, in
    // the bay (within the box, outside the outline), on edges and at vertices, asked plain,
    // turned and moved to survey coordinates. The answers are those of the untouched shape.
    const Archi_polygon ell = poly({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    std::vector<V> teeth;
    // Tooth t spans x from 0.1 t to 0.1 t + 0.045. Tooth 10 therefore runs from 1.0 to 1.045,
    // which puts x = 1.02 in it, 1.045 on its side and 1.07 in the gap after it.
    for (int t = 0; t < 30; ++t) {
        teeth.push_back({t * 0.1, 0});
        teeth.push_back({t * 0.1, 2});
        teeth.push_back({t * 0.1 + 0.045, 2});
        teeth.push_back({t * 0.1 + 0.045, 0});
    }
    // These two vertices close the outline below the teeth, making a back 0.1 deep that joins
    // them. That is why (1.07, -0.05) is inside although (1.07, 1) is not.
    teeth.push_back({3, -0.1});
    teeth.push_back({0, -0.1});
    const Archi_polygon comb = poly(teeth);
    struct Case {
        const char* what;
        const Archi_polygon* p;
        Archi_point q;
        bool inside;
    };
    const Case cases[] = {
        {"in the bay", &ell, Archi_point(2, 2, 0), false},
        {"in the arm", &ell, Archi_point(2, 0.5, 0), true},
        {"0.2 mm inside an edge", &ell, Archi_point(2, 0.9998, 0), true},
        {"0.2 mm outside an edge", &ell, Archi_point(2, 1.0002, 0), false},
        {"on an edge", &ell, Archi_point(2, 1, 0), true},
        {"at the reflex vertex", &ell, Archi_point(1, 1, 0), true},
        {"in a tooth", &comb, Archi_point(1.02, 1, 0), true},
        {"between teeth", &comb, Archi_point(1.07, 1, 0), false},
        {"on a tooth's side", &comb, Archi_point(1.045, 1, 0), true},
        {"in the comb's back", &comb, Archi_point(1.07, -0.05, 0), true},
    };
    struct Placement {
        double angle, offset;
    };
    // At 6e6 neighbouring doubles are about 1e-9 apart, so the margin of 0.0002 in the cases still
    // exists in the coordinates, and a wrong answer comes from the test's arithmetic or tolerance.
    for (const Placement& at : {Placement{0, 0}, Placement{0.5, 1e5}, Placement{2.0, 6e6}})
        for (const Case& c : cases) {
            const Archi_point shift(at.offset, at.offset, 0);
            const Archi_polygon moved = c.p->rotated(Archi_point(), at.angle) + shift;
            const double co = std::cos(at.angle), si = std::sin(at.angle);
            // The point gets the same turn about the origin and then the same shift as the
            // polygon. Shifting first would swing the offset round as well and part the two.
            const Archi_point q(c.q.x() * co - c.q.y() * si + at.offset, c.q.x() * si + c.q.y() * co + at.offset, 0);
            EXPECT_EQ(moved.contains_point(q), c.inside) << c.what << " at " << at.offset;
            // The chord test is held to its own rule, not to c.inside, which describes the answer
            // of contains_point.
            EXPECT_EQ(moved.contains_point_chords(q), chords_literally(moved, q)) << c.what << " at " << at.offset;
        }
}

TEST(PolygonContainment, AnOutlineWithoutEdgesContainsNothing) {
    Archi_polygon dot = poly({{1, 1}});
    EXPECT_FALSE(dot.contains_point(Archi_point(1, 1, 0)));
    // There is no vertex in the empty polygon that could lie outside, so it counts as contained
    // even in an outline without edges.
    EXPECT_TRUE(dot.contains_polygon(Archi_polygon()));
    EXPECT_FALSE(rect(0, 0, 1, 1).contains_polygon(rect(0.5, 0.5, 2, 2)));
    // One vertex is enough here: (0.5,0.5) lies in the unit square although the other three do
    // not.
    EXPECT_TRUE(rect(0, 0, 1, 1).contains_any_vertex(rect(0.5, 0.5, 2, 2)));
    EXPECT_TRUE(rect(0, 0, 4, 4).contains_polygon(rect(0, 0, 4, 1)));  // boundary counts
}

// The chord test as its rule reads: every vertex from the last, every other edge.
bool chords_literally(const Archi_polygon& p, const Archi_point& q) {
    // The wedge test below is made on a clockwise outline, so a copy is turned and the caller's
    // polygon stays as it was.
    Archi_polygon c(p);
    c.set_orientation(1);
    const Archi_path& o = c.outline_path();
    const int n = o.size();
    // For the first and last i the neighbours are vertices -1 and n, so the path's vertex() has to
    // wrap round.
    for (int i = n - 1; i >= 0; --i) {
        // A vertex counts only if q lies within the wedge its two edges open; otherwise the line
        // of sight would arrive from the wrong side of the corner.
        if (!Archi_frame::in_wedge(q, o.vertex(i - 1), o.vertex(i), o.vertex(i + 1))) continue;
        const Archi_segment sight(q, o.vertex(i));
        bool blocked = false;
        // Leaves out k = 0 and k = n - 1, the two edges that meet at vertex i: they touch the end
        // of the sight line and would always block it. With n = 4 and i = 0, edges 1 and 2 are
        // tried.
        for (int k = 1; k <= n - 2 && !blocked; ++k) {
            // intersection() throws when the segments do not meet, so here the exception is the
            // good outcome, and reaching the next statement means the view is blocked.
            try {
                sight.intersection(o.segment((i + k) % n));
                blocked = true;
            } catch (const Geometry_err&) {
            }
        }
        // One vertex in clear view settles the answer; false needs all of them to fail.
        if (!blocked) return true;
    }
    return false;
}

TEST(PolygonContainment, LargeOutlinesAnswerAsTheSightRuleDoes) {
    // A fixed seed gives the same shapes and points on each run with the same library, so a
    // failure can be repeated.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Archi_polygon> shapes;
    // Stars (simple, many reflex vertices), an axis-aligned comb, and a tangle of random points.
    for (int n : {64, 120}) {
        std::vector<V> v;
        for (int i = 0; i < n; ++i) {
            // The angle only grows while the radius varies between 3 and 5, so the star cannot
            // cross itself however the radii fall.
            const double a = 2 * pi * i / n, r = 3 + 2 * unit(rng);
            v.push_back({r * std::cos(a), r * std::sin(a)});
        }
        shapes.push_back(poly(v));
    }
    {
        std::vector<V> comb;
        for (int t = 0; t < 20; ++t) {
            comb.push_back({double(t), 0});
            comb.push_back({double(t), 5});
            comb.push_back({t + 0.5, 5});
            comb.push_back({t + 0.5, 0});
        }
        comb.push_back({20, -1});
        comb.push_back({0, -1});
        shapes.push_back(poly(comb));
    }
    {
        // Random vertices give an outline that will generally cross itself. Containment has no
        // obvious meaning there, but the sight rule still gives an answer to compare with.
        std::vector<V> tangle;
        for (int i = 0; i < 80; ++i) tangle.push_back({10 * unit(rng), 10 * unit(rng)});
        shapes.push_back(poly(tangle));
    }
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const Archi_polygon& p = shapes[s];
        const auto box = p.bounding_box();
        std::vector<Archi_point> points;
        // The box is widened by 1 on each side so that points beyond the outline are asked about
        // too.
        for (int k = 0; k < 60; ++k)
            points.emplace_back(box.min(0) - 1 + (box.extent(0) + 2) * unit(rng),
                                box.min(1) - 1 + (box.extent(1) + 2) * unit(rng), 0.0);
        const Archi_path& o = p.outline_path();
        // Taking each seventh edge keeps the slow reference affordable, as it may try nearly every
        // edge for each vertex.
        for (int i = 0; i < o.size(); i += 7) {
            const Archi_segment e = o.segment(i);
            points.push_back(e.midpoint());                                          // on an edge
            points.push_back(e.midpoint() + e.normal_vector() * 0.0000004);          // on it at 6 decimals
            points.push_back(e.midpoint() + e.normal_vector() * 0.001);              // just off it
            points.push_back(e.midpoint() - e.normal_vector() * 0.001);
        }
        // ASSERT stops at the first difference, which the message places by shape and point.
        for (const Archi_point& q : points)
            ASSERT_EQ(p.contains_point_chords(q), chords_literally(p, q)) << "shape " << s << " at " << q.x() << ", " << q.y();
    }
}

}  // namespace

// The host polygon bridge: the record layout both ways and the host operations.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon_bridge.h"
#include "platform/gsroot/GSMemory.hpp"
#include "polygon_test_support.h"

namespace {

using namespace polygon_test;
using Archi_frame::Archi_except_geo;
using Archi_frame::Archi_poly_collection;
using Archi_frame::host_polygon_record;

struct XY {
    double x, y;
};

// Record arrays count from 1, and entry 0 must be zero. The expected list therefore starts at
// coordinate 1 and includes the repeated closing point. Values are compared exactly, since writing
// a record must not round them.
void expect_coords(const Geometry::Polygon2DData& r, std::initializer_list<XY> expected) {
    ASSERT_EQ(r.nVertices, static_cast<Int32>(expected.size()));
    const Geometry::Coord2D* c = Geometry::Coords(r);
    EXPECT_EQ(c[0].x, 0);
    EXPECT_EQ(c[0].y, 0);
    Int32 i = 1;
    for (const XY& e : expected) {
        EXPECT_EQ(c[i].x, e.x) << "coordinate " << i;
        EXPECT_EQ(c[i].y, e.y) << "coordinate " << i;
        ++i;
    }
}

// Four corners give five coordinates because the contour is closed by a repeat of its first point.
// Contour ends hold the last coordinate index of each contour, with 0 in front, so contour k runs
// from end k-1 plus 1 to end k.
TEST(PolygonBridge, UnitSquareRecord) {
    host_polygon_record r(rect(0, 0, 1, 1));
    const auto& rec = r.get();
    expect_coords(rec, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    EXPECT_EQ(rec.nArcs, 0);
    ASSERT_EQ(rec.nContours, 1);
    EXPECT_EQ(Geometry::ContourEnds(rec)[0], 0u);
    EXPECT_EQ(Geometry::ContourEnds(rec)[1], 5u);
    EXPECT_TRUE(rec.status & Geometry::Polygon2DStatus_BoxValid);
    EXPECT_FALSE(rec.status & Geometry::Polygon2DStatus_Unoriented);
    EXPECT_EQ(rec.boundBox.xMax, 1);
    EXPECT_EQ(rec.boundBox.yMax, 1);
}

TEST(PolygonBridge, HoleRecordHasTwoContours) {
    // A clockwise triangular hole, which the host's orientation leaves as it is.
    host_polygon_record r(with_holes(rect(0, 0, 4, 4), {poly({{1, 1}, {2, 3}, {3, 1}})}));
    const auto& rec = r.get();
    expect_coords(rec, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {2, 3}, {3, 1}, {1, 1}});
    ASSERT_EQ(rec.nContours, 2);
    // The ends are cumulative over the whole coordinate array: 4 + 1 points for the outline give
    // 5, and 3 + 1 for the hole bring it to 9.
    EXPECT_EQ(Geometry::ContourEnds(rec)[1], 5u);
    EXPECT_EQ(Geometry::ContourEnds(rec)[2], 9u);
}

TEST(PolygonBridge, ArcEntryAndItsWayBack) {
    // The edge from vertex 2 to vertex 3 bulges outwards.
    const Archi_polygon p = poly({{0, 0}, {2, 0}, {2, 2, pi / 2}, {0, 2}});
    host_polygon_record r(p);
    const auto& rec = r.get();
    ASSERT_EQ(rec.nArcs, 1);
    // A vertex carries the angle of the edge that leaves it. Vertex 2, counted from 0, is
    // coordinate 3 in the record, so the arc runs from 3 to 4.
    EXPECT_EQ(Geometry::Arcs(rec)[1].begIndex, 3);
    EXPECT_EQ(Geometry::Arcs(rec)[1].endIndex, 4);
    EXPECT_DOUBLE_EQ(Geometry::Arcs(rec)[1].arcAngle, pi / 2);
    const Archi_polygon back(rec);
    EXPECT_EQ(back, p);
    EXPECT_DOUBLE_EQ(back.vertex(2).angle(), pi / 2);
}

TEST(PolygonBridge, ClockwiseOutlineReadsBackTheSameRegion) {
    // The outline is clockwise and the hole counter-clockwise, with a negative sweep on the arc.
    // Reading back must keep the arc's bulge and still recognise the hole, or the net area below
    // would differ.
    const Archi_polygon p = with_holes(poly({{0, 0}, {0, 3, -pi / 3}, {3, 3}, {3, 0}}), {rect(1, 1, 2, 2)});
    host_polygon_record r(p);
    const Archi_polygon back(r.get());
    EXPECT_EQ(back, p);  // same vertices, same arcs, whatever the sense
    EXPECT_NEAR(back.area(-1), p.area(-1), 1e-12);
    EXPECT_EQ(back.hole_count(), 1);
    EXPECT_TRUE(back.hole(1).is_hole());
}

TEST(PolygonBridge, ARepeatedPointIsDroppedOnReading) {
    // Each handle has room for the unused entry 0: six coordinates need seven slots of 16 bytes,
    // no arcs still need one slot, and one contour needs two ends of 4 bytes.
    GSHandle v = BMAllocateHandle(7 * 16, 2, 0), a = BMAllocateHandle(16, 2, 0), e = BMAllocateHandle(8, 2, 0);
    Geometry::Polygon2DData rec;
    Geometry::InitPolygon2DData(&rec, 6, v, 0, a, 1, e);
    // The first entry only fills index 0 and is never copied, as the loop starts at 1. Of the six
    // points written, the one at y 0.0000001 equals its predecessor at 6 decimals and the last
    // repeats the first, which leaves four vertices.
    const Geometry::Coord2D pts[] = {{0, 0}, {0, 0}, {2, 0}, {2, 0.0000001}, {2, 2}, {0, 2}, {0, 0}};
    for (int i = 1; i <= 6; ++i) Geometry::Coords(rec)[i] = pts[i];
    Geometry::ContourEnds(rec)[1] = 6;
    const Archi_polygon p(rec);
    ASSERT_EQ(p.contour_size(0), 4);
    EXPECT_TRUE(same_point(p.vertex(2), 2, 2));
}

// A record of the given contours, each closed by a repeat of its first vertex.
Geometry::Polygon2DData record_of(const std::vector<std::vector<V>>& contours) {
    // The counts come first because the handles are allocated at their final size. Each contour
    // adds one coordinate for its closing repeat, and each vertex with a sweep adds one arc.
    std::size_t nv = 0, na = 0;
    for (const auto& c : contours) {
        nv += c.size() + 1;
        for (const V& p : c) na += p.sweep != 0.0;
    }
    GSHandle v = BMAllocateHandle(static_cast<Int64>((nv + 1) * 16), 2, 0);
    GSHandle a = BMAllocateHandle(static_cast<Int64>((na + 1) * 16), 2, 0);
    GSHandle e = BMAllocateHandle(static_cast<Int64>((contours.size() + 1) * 4), 2, 0);
    Geometry::Polygon2DData rec;
    Geometry::InitPolygon2DData(&rec, static_cast<Int32>(nv), v, static_cast<Int32>(na), a,
                                static_cast<Int32>(contours.size()), e);
    Int32 c = 0, arc = 0, k = 0;
    for (const auto& contour : contours) {
        // The loop runs one step past the last vertex, and the modulo turns that step into the
        // closing repeat of vertex 0.
        for (std::size_t i = 0; i <= contour.size(); ++i) {
            const V& p = contour[i % contour.size()];
            Geometry::Coords(rec)[++c] = {p.x, p.y};
            // The index c was advanced on the line before, so the arc begins at the point just
            // written and ends at the next. For the last vertex that next point is the closing
            // repeat. The repeat itself is skipped here, otherwise an arc on vertex 0 would be
            // entered twice.
            if (i < contour.size() && p.sweep != 0.0) Geometry::Arcs(rec)[++arc] = {c, c + 1, p.sweep};
        }
        Geometry::ContourEnds(rec)[++k] = static_cast<UInt32>(c);
    }
    // The record refers to the handles allocated above, and FreePolygon2DData gives them back.
    return rec;
}

// The sizes are asserted first because the loop indexes both paths by the size of the first. Only
// the first path is checked for zero z and vertex id, so pass the freshly read one there: it must
// not keep values from earlier contents.
void expect_same_vertices(const Archi_frame::Archi_path& a, const Archi_frame::Archi_path& b, int round) {
    ASSERT_EQ(a.size(), b.size()) << round;
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a.vertex(i), b.vertex(i)) << round << " vertex " << i;
        EXPECT_EQ(a.vertex(i).z(), 0.0);
        EXPECT_EQ(a.vertex(i).vertex_id(), 0);
    }
}

// Reading with the collinear cleaning gives what a plain reading cleaned afterwards gives,
// whatever the polygon held before: repeated points anywhere in a contour, straight runs,
// spikes, arcs and a hole, which is read as it stands.
TEST(PolygonBridge, ReadingWithCleaningMatchesCleaningAfterReading) {
    // The fixed seed repeats the same 300 outlines on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> step(0, 6), coin(0, 9);
    // The polygon starts with 40 vertices and two holes, more than any round reads, and each round
    // then reads over the previous one. Vertices or holes left behind would show up in the size
    // checks.
    Archi_polygon reused = with_holes(regular(40, 3.0), {rect(0, 0, 1, 1), rect(2, 0, 2.5, 1)});
    for (int round = 0; round < 300; ++round) {
        std::vector<V> outline;
        double x = 0, y = 0;
        // Outlines have 3 to 27 vertices, so short and longer contours both come up.
        const int n = 3 + round % 25;
        for (int i = 0; i < n; ++i) {
            switch (step(rng)) {
                case 0: x += 1; break;                          // straight on
                case 1: y += 1; break;
                case 2: x -= 1; break;                          // may double back
                case 3: x += 0.0000003; break;                  // equal at 6 decimals
                case 4: if (!outline.empty()) { x = outline[0].x; y = outline[0].y; } break;  // an earlier point again
                case 5: y -= 0.5; x += 0.25; break;
                default: break;                                 // the same point
            }
            // About one vertex in ten starts an arc. Collinear cleaning has to treat such an edge
            // differently from a straight one, even when its end points lie on a line.
            outline.push_back({x, y, coin(rng) == 0 ? 0.4 : 0.0});
        }
        // The fourth point doubles back along the line y = 0.2, which cleaning would remove from
        // an outline. The hole must keep it.
        const std::vector<V> hole = {{0.1, 0.1}, {0.1, 0.2, -0.3}, {0.2, 0.2}, {0.15, 0.2}, {0.2, 0.1}};
        Geometry::Polygon2DData rec = record_of({outline, hole});
        Archi_polygon plain(rec);
        // This copy is taken before the cleaning, so the hole is compared with what was read and
        // not with anything the cleaning may have changed.
        const Archi_polygon as_read = plain;
        plain.remove_collinear_vertices();
        reused.assign_record(rec, true);
        expect_same_vertices(reused.outline_path(), plain.outline_path(), round);
        ASSERT_EQ(reused.hole_count(), 1);
        expect_same_vertices(reused.hole(1).outline_path(), as_read.hole(1).outline_path(), round);
        // All five vertices remain, the one on the doubled-back line included, so only the closing
        // repeat was dropped.
        EXPECT_EQ(reused.hole(1).contour_size(0), 5);
        Geometry::FreePolygon2DData(&rec);
    }
}

TEST(PolygonBridge, AMalformedRecordIsRefused) {
    host_polygon_record good(rect(0, 0, 1, 1));
    Geometry::Polygon2DData bad(good.get());
    Geometry::ContourEnds(bad)[1] = 9;  // beyond the coordinates
    // The braces matter: with parentheses the statement would declare a new variable called bad
    // instead of reading the record.
    EXPECT_THROW(Archi_polygon{bad}, Archi_except_geo);
}

// Outlines the host's library refuses: their records keep what was written, but claim no
// box and no known turning senses, and an operation on them answers a refusal.
struct Refused_case {
    const char* what;
    Archi_polygon polygon;
};

class PolygonBridgeRefused : public ::testing::TestWithParam<Refused_case> {};

TEST_P(PolygonBridgeRefused, ARecordTheLibraryRefusesClaimsNoBox) {
    const Refused_case& c = GetParam();
    host_polygon_record r(c.polygon);
    const auto& rec = r.get();
    // The library's own check is asked first, so the cases are known to be refused by it and the
    // flags below are tested for the right reason.
    EXPECT_NE(Geometry::CheckPolygon2DData(rec), NoError) << c.what;
    EXPECT_FALSE(rec.status & Geometry::Polygon2DStatus_BoxValid) << c.what;
    EXPECT_TRUE(rec.status & Geometry::Polygon2DStatus_Unoriented) << c.what;
    // The vertices are written although the record is refused. These outlines have no holes, so
    // the only extra coordinate is the closing repeat.
    EXPECT_EQ(rec.nVertices, c.polygon.vertex_count() + 1) << c.what;

    Archi_poly_collection results;
    EXPECT_FALSE(rect(-5, -5, 5, 5).intersect(c.polygon, results)) << c.what;
    EXPECT_EQ(results.count(), 0) << c.what;
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// In the last outline the edge from 0,0 to 2,2 crosses the one from 2,0 to 0,2 near the middle,
// and its sweep makes it an arc. Tests are named by index because the descriptions contain spaces
// and commas, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Outlines, PolygonBridgeRefused,
    ::testing::Values(Refused_case{"a coordinate not a number", poly({{0, 0}, {nan, 0}, {1, 1}, {0, 1}})},
                      Refused_case{"an infinite coordinate", poly({{0, 0}, {1, 0}, {1, inf}, {0, 1}})},
                      Refused_case{"an outline crossing itself, with an arc",
                                   poly({{0, 0}, {2, 2, 0.2}, {2, 0}, {0, 2}})}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(PolygonBridge, AnOutlineTheLibraryTurnsKeepsItsBox) {
    const Archi_polygon p = poly({{0, 0}, {0, 3}, {3, 3, 0.5}, {3, 0}});  // clockwise, with an arc
    host_polygon_record r(p);
    const auto& rec = r.get();
    Geometry::Box2DData box;
    // The box is asked from the library again and compared exactly, so the stored one must
    // describe the outline as it stands in the record after turning.
    ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(rec, &box), NoError);
    EXPECT_TRUE(rec.status & Geometry::Polygon2DStatus_BoxValid);
    EXPECT_FALSE(rec.status & Geometry::Polygon2DStatus_Unoriented);
    EXPECT_EQ(rec.boundBox.xMin, box.xMin);
    EXPECT_EQ(rec.boundBox.xMax, box.xMax);
    EXPECT_EQ(rec.boundBox.yMin, box.yMin);
    EXPECT_EQ(rec.boundBox.yMax, box.yMax);
}

TEST(PolygonBridge, IntersectAndSubtract) {
    // The collection starts with an unrelated polygon, so an operation that finds nothing has
    // something to clear.
    Archi_poly_collection out(rect(7, 7, 8, 8));
    EXPECT_FALSE(rect(0, 0, 1, 1).intersect(rect(2, 2, 3, 3), out));
    EXPECT_EQ(out.count(), 0);  // cleared
    EXPECT_TRUE(rect(0, 0, 2, 2).intersect(rect(1, 1, 3, 3), out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(*out[0], rect(1, 1, 2, 2));
    // The cutter crosses the strip from side to side between x 2 and 3, leaving one piece on each
    // side.
    EXPECT_TRUE(rect(0, 0, 5, 1).subtract(rect(2, -1, 3, 2), out));
    EXPECT_EQ(out.count(), 2);
    EXPECT_TRUE(rect(0, 0, 4, 4).subtract(rect(1, 1, 3, 3), out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out[0]->hole_count(), 1);
    // The removed square lies wholly inside, so the result is one outline with a hole: 16 - 4 =
    // 12.
    EXPECT_DOUBLE_EQ(out[0]->area(-1), 12);
    // The second operand covers the first, nothing is left, and the plain call answers false.
    EXPECT_FALSE(rect(1, 1, 2, 2).subtract(rect(0, 0, 4, 4), out));
}

// A boolean tells an operand the library refused from one that leaves nothing, through
// the plain arrays and through records (an operand with an arc) alike; the collection is
// emptied either way, and the plain answers read a refusal as no result.
struct Outcome_case {
    const char* what;
    Archi_polygon a, b;
    Archi_polygon::boolean_outcome intersection, difference;
};

class PolygonBridgeOutcome : public ::testing::TestWithParam<Outcome_case> {};

TEST_P(PolygonBridgeOutcome, ARefusedBooleanIsToldFromAnEmptyOne) {
    const Outcome_case& c = GetParam();
    using outcome = Archi_polygon::boolean_outcome;
    Archi_poly_collection out(rect(7, 7, 8, 8));
    EXPECT_EQ(c.a.intersection(c.b, out), c.intersection) << c.what;
    // The collection holds polygons only for the outcome pieces. Both empty and failed must leave
    // it without the polygon it started with.
    EXPECT_EQ(out.empty(), c.intersection != outcome::pieces) << c.what;
    EXPECT_EQ(c.a.intersect(c.b, out), c.intersection == outcome::pieces) << c.what;
    // The intersection may have emptied the collection, so it gets a polygon again. Without it, a
    // difference that forgot to clear would go unnoticed.
    out.append(std::make_unique<Archi_polygon>(rect(7, 7, 8, 8)));
    EXPECT_EQ(c.a.difference(c.b, out), c.difference) << c.what;
    EXPECT_EQ(out.empty(), c.difference != outcome::pieces) << c.what;
    EXPECT_EQ(c.a.subtract(c.b, out), c.difference == outcome::pieces) << c.what;
}

using outcome = Archi_polygon::boolean_outcome;
const double not_a_number = std::numeric_limits<double>::quiet_NaN();

// Refused operands appear on either side: the bow-tie is the second one, the others the first.
// Apart and covered are opposites: squares apart have an empty intersection and a whole
// difference, a covered square the reverse.
INSTANTIATE_TEST_SUITE_P(
    Operands, PolygonBridgeOutcome,
    ::testing::Values(
        Outcome_case{"overlapping", rect(0, 0, 2, 2), rect(1, 1, 3, 3), outcome::pieces, outcome::pieces},
        Outcome_case{"apart", rect(0, 0, 1, 1), rect(2, 2, 3, 3), outcome::empty, outcome::pieces},
        Outcome_case{"covered", rect(1, 1, 2, 2), rect(0, 0, 4, 4), outcome::pieces, outcome::empty},
        Outcome_case{"a bow-tie", rect(0, 0, 2, 2), poly({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), outcome::failed,
                     outcome::failed},
        Outcome_case{"a coordinate not a number", poly({{0, 0}, {not_a_number, 0}, {1, 1}, {0, 1}}),
                     rect(-5, -5, 5, 5), outcome::failed, outcome::failed},
        Outcome_case{"an arc, covered", poly({{1, 1}, {2, 1}, {2, 2, 0.5}, {1, 2}}), rect(0, 0, 4, 4),
                     outcome::pieces, outcome::empty},
        Outcome_case{"an outline crossing itself, with an arc", poly({{0, 0}, {2, 2, 0.2}, {2, 0}, {0, 2}}),
                     rect(-5, -5, 5, 5), outcome::failed, outcome::failed}),
    [](const auto& info) { return std::to_string(info.index); });

// The library remembers records that passed its region check; a polygon changed through a
// vertex reference after an operation is still refused as the bow-tie it has become.
TEST(PolygonBridge, APolygonChangedAfterAnOperationIsCheckedAgain) {
    Archi_polygon a = rect(0, 0, 2, 1);
    const Archi_polygon b = rect(1, 0, 3, 1);
    Archi_poly_collection out;
    Archi_polygon u;
    // These calls must succeed first, so that the library has already accepted this polygon in its
    // sound shape before it is changed.
    ASSERT_TRUE(a.intersect(b, out));
    ASSERT_TRUE(a.unite(b, u));
    // Swapping vertices 1 and 2 makes the order 0,0 then 2,1 then 2,0 then 0,1, whose two long
    // edges cross. The vertex count and the set of points stay the same, so a check by those alone
    // would miss the change.
    a.vertex(1).set(2, 1, 0, 0, 0);
    a.vertex(2).set(2, 0, 0, 0, 0);
    EXPECT_FALSE(a.intersect(b, out));
    EXPECT_EQ(out.count(), 0);
    EXPECT_FALSE(a.subtract(b, out));
    // The changed polygon must be refused as the second operand too.
    EXPECT_FALSE(b.subtract(a, out));
    Archi_polygon kept = rect(9, 9, 10, 10);
    EXPECT_FALSE(a.unite(b, kept));
    EXPECT_EQ(kept, rect(9, 9, 10, 10));
    // Swapping the vertices back restores the rectangle. The refusals must not stick to the
    // polygon, and the overlap from x 1 to 2 is found again.
    a.vertex(1).set(2, 0, 0, 0, 0);
    a.vertex(2).set(2, 1, 0, 0, 0);
    EXPECT_TRUE(a.intersect(b, out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(*out[0], rect(1, 0, 2, 1));
}

// A boolean result whose contour holds two points equal at 6 decimals (apart on the library's
// grid) loses the later one, as adding the library's points one by one with the unique flag
// would: for a contour of a few points and for a longer one.
TEST(PolygonBridge, APlainResultDropsPointsEqualAtSixDecimals) {
    const std::vector<std::vector<V>> outlines = {
        {{0, 0}, {1, 0}, {1, 0.9999998}, {1, 1}, {0, 1}},
        {{0, 0}, {0.5, -0.1}, {1, 0}, {1.1, 0.5}, {1, 0.9999998}, {1, 1}, {1.0000003, 1}, {0.5, 1.1}, {0, 1}},
    };
    // The cover contains both outlines entirely, so the intersection is the outline itself and any
    // lost vertex comes from reading the result.
    const Archi_polygon cover = rect(-2, -2, 3, 3);
    for (const std::vector<V>& outline : outlines) {
        const Archi_polygon a = poly(outline);
        Archi_poly_collection out;
        ASSERT_TRUE(a.intersect(cover, out));
        ASSERT_EQ(out.count(), 1);
        // The library's own answer, read point by point.
        std::vector<Geometry::Coord2D> ca, cb;
        for (const V& v : outline) ca.push_back({v.x, v.y});
        for (const XY& v : std::initializer_list<XY>{{-2, -2}, {3, -2}, {3, 3}, {-2, 3}}) cb.push_back({v.x, v.y});
        const UInt32 na = static_cast<UInt32>(ca.size()), nb = 4;
        Geometry::PlainPolygon2DResults raw;
        ASSERT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Intersection, {ca.data(), &na, 1},
                                                  {cb.data(), &nb, 1}, &raw),
                  NoError);
        ASSERT_EQ(raw.contourSizes.size(), 1u);
        // The library returns as many points as it was given. This shows that it does not merge
        // the near points itself, so dropping them is left to the reading.
        ASSERT_EQ(raw.contourSizes[0], na);  // the near points are both there
        Archi_frame::Archi_path expected(5, true);
        for (const Geometry::Coord2D& c : raw.coords) expected.add_point(Archi_frame::Archi_point(c.x, c.y, 0.0), -1, true);
        // At least one point must have been dropped, otherwise the comparison below would pass
        // without testing the rule.
        ASSERT_LT(expected.size(), static_cast<int>(na));
        expect_same_vertices(out[0]->outline_path(), expected, static_cast<int>(na));
    }
}

// An operand with an arc goes to the library as a record: each operation answers as for
// straight operands, and the arc comes back where the result keeps its edge.
TEST(PolygonBridge, BooleansOfAnOperandWithAnArc) {
    const Archi_polygon a = poly({{0, 0}, {2, 0}, {2, 1, 0.5}, {0, 1}});  // the top edge bulges upwards
    const Archi_polygon b = rect(1, -1, 3, 0.5);
    auto has_arc = [](const Archi_polygon& p) {
        for (const auto& v : p.outline_path().vertices())
            if (v.angle() != 0.0) return true;
        return false;
    };
    Archi_poly_collection out;
    ASSERT_TRUE(a.intersect(b, out));
    ASSERT_EQ(out.count(), 1);
    // The overlap covers x 1 to 2 and y 0 to 0.5, below the curved edge, so the result is a plain
    // rectangle of area 0.5. The sums below rely on that 0.5.
    EXPECT_EQ(*out[0], rect(1, 0, 2, 0.5));
    Archi_polygon u;
    ASSERT_TRUE(a.unite(b, u));
    // The second operand has area 2 * 1.5 = 3, of which 0.5 is shared. The union keeps the curved
    // top edge, so an arc must be among its vertices.
    EXPECT_NEAR(u.area(), a.area() + 3 - 0.5, 1e-6);
    EXPECT_TRUE(has_arc(u));
    ASSERT_TRUE(a.unite(b, out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out[0]->area(), u.area(), 1e-9);
    ASSERT_TRUE(a.subtract(b, out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out[0]->area(), a.area() - 0.5, 1e-6);
    EXPECT_TRUE(has_arc(*out[0]));
    ASSERT_TRUE(b.subtract(a, out));
    ASSERT_EQ(out.count(), 1);
    // What remains of the rectangle is 3 - 0.5 = 2.5. The arc is not checked here, as the curved
    // edge lies above the rectangle.
    EXPECT_NEAR(out[0]->area(), 2.5, 1e-9);
    Archi_polygon kept = rect(9, 9, 10, 10);
    EXPECT_FALSE(a.unite(rect(5, 0, 6, 1), kept));  // apart: the result is left alone
    EXPECT_EQ(kept, rect(9, 9, 10, 10));
}

TEST(PolygonBridge, UnionRemovesVerticesInStraightRuns) {
    Archi_polygon u;
    ASSERT_TRUE(rect(0, 0, 1, 1).unite(rect(1, 0, 2, 1), u));
    // The ends of the shared edge, 1,0 and 1,1, lie on straight runs after the union and must go,
    // leaving four corners.
    EXPECT_EQ(u, rect(0, 0, 2, 1));
    ASSERT_TRUE(rect(0, 0, 2, 2).unite(rect(1, 1, 3, 3), u));
    // Each square keeps three of its corners and the outlines cross at two points, giving 8. The
    // area is 4 + 4 - 1 = 7.
    EXPECT_EQ(u.contour_size(0), 8);
    EXPECT_DOUBLE_EQ(u.area(), 7);
}

TEST(PolygonBridge, UnionThatFallsApartLosesNothing) {
    const Archi_polygon keep = rect(9, 9, 10, 10);
    for (const auto& other : {rect(3, 0, 4, 1), rect(1, 1, 2, 2)}) {  // apart; touching at a corner
        Archi_polygon u = keep;
        // The overload with a single result polygon can hold only one piece. When two remain it
        // answers false and leaves the result untouched, while the collection overload returns
        // both.
        EXPECT_FALSE(rect(0, 0, 1, 1).unite(other, u));
        EXPECT_EQ(u, keep);
        Archi_poly_collection all;
        EXPECT_TRUE(rect(0, 0, 1, 1).unite(other, all));
        EXPECT_EQ(all.count(), 2);
    }
    Archi_polygon u = keep;
    EXPECT_FALSE(Archi_polygon().unite(Archi_polygon(), u));
    EXPECT_EQ(u, keep);
}

TEST(PolygonBridge, ResizeAndRoundTrip) {
    Archi_polygon r;
    ASSERT_TRUE(rect(0, 0, 2, 2).resize(0.5, r));
    EXPECT_EQ(r, rect(-0.5, -0.5, 2.5, 2.5));
    ASSERT_TRUE(rect(0, 0, 2, 2).resize(-0.5, r));
    EXPECT_EQ(r, rect(0.5, 0.5, 1.5, 1.5));
    // Moving each side in by 1.5 uses up a square that is only 2 wide. Unlike a refused union,
    // this leaves the result invalid and not with its former contents.
    EXPECT_FALSE(rect(0, 0, 2, 2).resize(-1.5, r));
    EXPECT_FALSE(r.is_valid());
    // A round trip takes off what is thinner than twice the distance: here a thin tongue.
    const Archi_polygon tongue = poly({{0, 0}, {2, 0}, {2, 0.9}, {3, 0.9}, {3, 1.0}, {2, 1.0}, {2, 2}, {0, 2}});
    // The tongue is 0.1 thick, less than twice 0.1, so shrinking removes it and growing back does
    // not restore it. The square body returns to its old size with sharp corners.
    ASSERT_TRUE(tongue.resize_round_trip(0.1, r));
    EXPECT_EQ(r, rect(0, 0, 2, 2));
    // Twice 0.6 is more than the width of 1, so the shrinking step leaves nothing to grow back.
    EXPECT_FALSE(rect(0, 0, 1, 1).resize_round_trip(0.6, r));
}

TEST(PolygonBridge, OffsetEdge) {
    struct Case {
        const char* what;
        Archi_polygon p;
        int edge;
        double d;
        Archi_polygon expected;
    };
    // Edges are numbered by their first vertex, and a positive distance moves outwards whatever
    // the turning sense: edge 1 of the clockwise square is its top, which rises from 2 to 3. Edge
    // 5 of the L runs from the last vertex back to vertex 0, so both of those move to x = -0.5.
    const Case cases[] = {
        {"bottom out", rect(0, 0, 2, 2), 0, 0.5, rect(0, -0.5, 2, 2)},
        {"bottom in", rect(0, 0, 2, 2), 0, -0.5, rect(0, 0.5, 2, 2)},
        {"clockwise outline", rect_cw(0, 0, 2, 2), 1, 1.0, rect(0, 0, 2, 3)},
        {"at height 1", rect(0, 0, 2, 2, 1.0), 2, 1.0, rect(0, 0, 2, 3)},
        {"closing edge of an L", poly({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), 5, 0.5,
         poly({{-0.5, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {-0.5, 2}})},
    };
    for (const Case& c : cases) {
        Archi_polygon r;
        ASSERT_TRUE(c.p.offset_edge(c.edge, c.d, r)) << c.what;
        EXPECT_EQ(r, c.expected) << c.what;
        EXPECT_EQ(r.vertex(0).z(), 0) << c.what;  // the host carries no z
    }
    Archi_polygon r;
    EXPECT_FALSE(Archi_polygon().offset_edge(0, 1.0, r));
}

TEST(PolygonBridge, EveryRecordIsFreed) {
    // The live handles are compared with the count at the start and not with zero, so handles held
    // elsewhere in the process do not matter.
    const Int64 before = BMLiveHandleCount();
    {
        // The inner block destroys the polygons and results before the second count. The answers
        // of the calls are ignored, since only their handles are of interest, and the operand has
        // a hole so that records with two contours are covered.
        Archi_polygon u;
        Archi_poly_collection out;
        const Archi_polygon a = with_holes(rect(0, 0, 4, 4), {rect(1, 1, 2, 2)});
        a.unite(rect(3, 3, 5, 5), u);
        a.intersect(rect(3, 3, 5, 5), out);
        a.subtract(rect(3, 3, 5, 5), out);
        a.resize_round_trip(0.1, u);
        a.offset_edge(1, 0.2, u);
        a.is_simple(true);
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

}  // namespace

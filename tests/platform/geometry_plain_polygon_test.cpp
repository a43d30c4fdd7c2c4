/*
 * Checks the plain-array polygon booleans against the record calls, and the integer-grid ring
 * checks against listed answers and the full region check. Where the two interfaces are compared,
 * the same contours are given to both, the ShapeOf overloads bring the answers into one nested
 * form, and Same compares them. The grid tests put one ring to SmallRingSense, IsConvexRing or
 * FormsRegion at different sizes, starts and directions. The last tests repeat calls, change an
 * operand in place or let it lie in the output, since an answer must depend on the operand's
 * present points alone. Results are appended, so a test that reuses an output must clear it or
 * allow for what it holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/geometry/PolygonGrid.hpp"
#include "platform/polygon_records.h"

namespace {

using namespace polygon_records;

// Every result polygon as its contours' vertices, closing repeats left out.
using Shape = std::vector<std::vector<std::vector<Geometry::Coord2D>>>;

Shape ShapeOf(const GS::VAArray<Geometry::Polygon2DData>& out) {
    Shape shape;
    for (UInt32 i = 1; i <= out.GetSize(); ++i) {
        const Geometry::Polygon2DData& r = out[i];
        shape.emplace_back();
        for (Int32 k = 1; k <= r.nContours; ++k) {
            // Record arrays count from 1, and a contour's end is the index of its closing repeat.
            // With ends 0, 5, 9 the first contour is points 1 to 4 and the second 6 to 8: the
            // previous end plus one starts it, and the half-open range stops before the repeat.
            const UInt32 first = Geometry::ContourEnds(r)[k - 1] + 1, last = Geometry::ContourEnds(r)[k];
            shape.back().emplace_back(Geometry::Coords(r) + first, Geometry::Coords(r) + last);
        }
    }
    return shape;
}

Shape ShapeOf(const Geometry::PlainPolygon2DResults& out) {
    Shape shape;
    // Both counters run on from polygon to polygon, because contourSizes and coords are flat
    // across the whole result. With polygonContours {2, 1} and contourSizes {4, 3, 4}, the second
    // polygon's ring has contour index 2 and starts at coordinate 7. Resetting either counter per
    // polygon would read the first polygon again.
    std::size_t contour = 0, at = 0;
    for (const UInt32 contours : out.polygonContours) {
        shape.emplace_back();
        for (UInt32 k = 0; k < contours; ++k, ++contour) {
            const UInt32 n = out.contourSizes[contour];
            shape.back().emplace_back(out.coords.begin() + static_cast<std::ptrdiff_t>(at),
                                      out.coords.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        }
    }
    return shape;
}

// Equality is exact and ordered: the same polygons, contours and starting vertices, with no
// tolerance on the coordinates. Two equal regions whose rings start at different points count as
// different, so this asks for the same output and not merely the same area. The size tests come
// first because the loops index b by a's sizes.
bool Same(const Shape& a, const Shape& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return false;
        for (std::size_t k = 0; k < a[i].size(); ++k) {
            if (a[i][k].size() != b[i][k].size()) return false;
            for (std::size_t v = 0; v < a[i][k].size(); ++v)
                if (a[i][k][v].x != b[i][k][v].x || a[i][k][v].y != b[i][k][v].y) return false;
        }
    }
    return true;
}

// A rectangle w x h turned by angle about (cx, cy), its corner at the centre.
Contour Turned(double cx, double cy, double w, double h, double angle, double dx = 0, double dy = 0) {
    // The offset (dx, dy) is added before the turn, so it is measured along the rectangle's own
    // axes. The nog below, 0.6 wide with offset (-0.3, 1.2), runs from -0.3 to 0.3 across a stud
    // 0.045 wide and 2.4 high, at the same place along it whatever the angle.
    const double c = std::cos(angle), s = std::sin(angle);
    Contour r;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
        r.push_back({cx + (x + dx) * c - (y + dy) * s, cy + (x + dx) * s + (y + dy) * c});
    return r;
}

TEST(PlainPolygonBooleans, AnswerAsTheRecordCallsDo) {
    const Contour big = Rect(0, 0, 4, 4), inner = Rect(1, 1, 3, 3);
    const Contour lshape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Contour clockwise = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5), and the two lobes wind opposite
    // ways, so the signed area sums to zero.
    const Contour bowtie = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    // Doubles near 4.5e6 are about 9.3e-10 apart, so the turned corners are already rounded before
    // either interface sees them. The turn is 30 degrees in radians.
    const double far = 4.5e6, turn = 0.5235987755982988;
    struct Case {
        const char* what;
        std::vector<Contour> a, b;
    };
    // The pairs cover proper overlap, contact along an edge or at a point, holes, a reentrant
    // corner, reversed winding and an operand without contours. The sliver's overlap is a strip
    // from 0.999999 to 1, one millionth wide.
    const Case cases[] = {
        {"overlapping squares", {Rect(0, 0, 2, 2)}, {Rect(1, 1, 3, 3)}},
        {"squares sharing an edge", {Rect(0, 0, 1, 1)}, {Rect(1, 0, 2, 1)}},
        {"squares touching at a corner", {Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}},
        {"a holed square and a bar", {big, inner}, {Rect(0.5, 0.5, 3.5, 1.5)}},
        {"an L and a bar", {lshape}, {Rect(0.5, 0.5, 3, 1.5)}},
        {"a clockwise outline", {clockwise}, {Rect(1, 1, 3, 3)}},
        {"an empty operand", {Rect(0, 0, 1, 1)}, {}},
        {"a sliver", {Rect(0, 0, 1, 1)}, {Rect(0.999999, 0, 2, 1)}},
        {"a stud and a nog turned far from the origin", {Turned(far, far, 0.045, 2.4, turn)},
         {Turned(far, far, 0.6, 0.045, turn, -0.3, 1.2)}},
        {"a bow-tie", {bowtie}, {Rect(0, 0, 1, 1)}},
    };
    const Geometry::PolygonOperation ops[] = {Geometry::PolygonOperation::Union, Geometry::PolygonOperation::Intersection,
                                              Geometry::PolygonOperation::Difference};
    for (const Case& c : cases)
        for (const Geometry::PolygonOperation op : ops) {
            const Geometry::Polygon2DData ra = MakeRecord(c.a), rb = MakeRecord(c.b);
            GS::VAArray<Geometry::Polygon2DData> records(50);
            // The two positions start from different values, Disjoint here and Equal for the plain
            // call. If neither call wrote its answer, the comparison below would fail instead of
            // passing on equal defaults.
            Geometry::RelativePosition recordPosition = Geometry::RelativePosition::Disjoint;
            const GSErrCode recordErr = op == Geometry::PolygonOperation::Union ? Geometry::UnifyPolygon2DData(ra, rb, &records)
                                        : op == Geometry::PolygonOperation::Intersection
                                            ? Geometry::IntersectPolygon2DData(ra, rb, &records, &recordPosition, 1e-5)
                                            : Geometry::SubstractPolygon2DData(ra, rb, &records);
            const Plain pa(c.a), pb(c.b);
            Geometry::PlainPolygon2DResults plain;
            Geometry::RelativePosition plainPosition = Geometry::RelativePosition::Equal;
            const GSErrCode plainErr = Geometry::PlainPolygon2DBoolean(op, pa.view(), pb.view(), &plain, &plainPosition, 1e-5);
            const int which = static_cast<int>(op);
            // The error codes must match before the shapes are looked at. An operand that the
            // record call refuses must be refused by the plain call with the same code, so the
            // table needs no column for expected errors.
            ASSERT_EQ(plainErr, recordErr) << c.what << " op " << which;
            EXPECT_TRUE(Same(ShapeOf(plain), ShapeOf(records))) << c.what << " op " << which;
            // The record calls for union and difference take no position argument, so there is a
            // value to compare for a successful intersection only.
            if (op == Geometry::PolygonOperation::Intersection && recordErr == NoError) {
                EXPECT_EQ(plainPosition, recordPosition) << c.what;
            }
        }
}

// A small outline is checked in one pass where it is convex and spans less than 2^31 steps, and
// is decided at once as a small ring where it is not; any other is checked in full. Each is
// answered as the record calls answer it.
TEST(PlainPolygonBooleans, SmallOutlinesAreCheckedAsTheRecordCallsCheckThem) {
    struct Case {
        const char* what;
        Contour ring;
    };
    // At 1e8 grid steps to the unit, 2^31 steps are about 21.47 units, so the shapes 30 across lie
    // beyond the one-pass limit and the others well within it. The turned beam has cosine 0.8 and
    // sine 0.6: its 30 units become about 24 in x, or 2.4e9 steps, which is still too wide.
    const Case cases[] = {
        {"a clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}},
        {"a notched stud", {{0, 0}, {0.045, 0}, {0.045, 2.4}, {0.02, 2.4}, {0.02, 2.3}, {0, 2.3}}},
        {"a bow-tie", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
        {"an L touching itself", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}, {0.5, 0.5}, {0, 1}}},
        {"a square with a point along an edge", {{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a square with a repeated point", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a square with a spike", {{0, 0}, {1, 0}, {1.5, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a star that goes round twice", {{0, 1}, {0.6, -0.8}, {-1, 0.3}, {1, 0.3}, {-0.6, -0.8}}},
        {"a line run there and back", {{0, 0}, {1, 0}, {2, 0}}},
        {"a beam 30 long", {{-15, 0}, {15, 0}, {15, 0.2}, {-15, 0.2}}},
        {"a beam 30 long turned", Turned(-12, -9, 30, 0.2, 0.6435011087932844)},
        {"an L 30 long", {{-15, 0}, {15, 0}, {15, 0.2}, {-14.8, 0.2}, {-14.8, 3}, {-15, 3}}},
        {"a bow-tie 30 across", {{-15, -15}, {15, 15}, {15, -15}, {-15, 15}}},
    };
    // The second operand is a plain square about the origin, so where a pair is refused the cause
    // is the listed ring.
    const Contour square = Rect(-0.5, -0.5, 0.5, 0.5);
    for (const Case& c : cases)
        for (const auto op : {Geometry::PolygonOperation::Union, Geometry::PolygonOperation::Difference}) {
            const Geometry::Polygon2DData ra = MakeRecord({c.ring}), rb = MakeRecord({square});
            GS::VAArray<Geometry::Polygon2DData> records(50);
            const GSErrCode recordErr = op == Geometry::PolygonOperation::Union ? Geometry::UnifyPolygon2DData(ra, rb, &records)
                                                                                 : Geometry::SubstractPolygon2DData(ra, rb, &records);
            const Plain pa({c.ring}), pb({square});
            Geometry::PlainPolygon2DResults plain;
            ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, pa.view(), pb.view(), &plain), recordErr) << c.what;
            EXPECT_TRUE(Same(ShapeOf(plain), ShapeOf(records))) << c.what;
            // With the operands exchanged, the error code alone is compared. No record call was
            // made in that order, and a difference taken the other way is another shape; but a
            // ring that is refused must be refused on either side.
            Geometry::PlainPolygon2DResults reversed;
            ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, pb.view(), pa.view(), &reversed), recordErr) << c.what;
        }
}

TEST(PlainPolygonBooleans, MalformedOperandsAreRefusedAndNothingIsAppended) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Plain square({Rect(0, 0, 1, 1)});
    // The contour count is kept apart from the sizes so that a case can make them disagree, as
    // with a count of -1 beside one real size.
    struct Case {
        const char* what;
        std::vector<Geometry::Coord2D> coords;
        std::vector<UInt32> sizes;
        Int32 contours;
    };
    const Case cases[] = {
        {"negative contour count", {{0, 0}, {1, 0}, {1, 1}}, {3}, -1},
        {"a contour without vertices", {{0, 0}, {1, 0}, {1, 1}}, {3, 0}, 2},
        {"no arrays", {}, {}, 1},
        {"a coordinate that is not finite", {{0, 0}, {1, nan}, {1, 1}}, {3}, 1},
        {"a coordinate beyond the library's size", {{0, 0}, {2e7, 0}, {1, 1}}, {3}, 1},
        {"a contour of no area", {{0, 0}, {1, 0}, {2, 0}}, {3}, 1},
        {"a bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {4}, 1},
        {"a hole outside its outline", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {3, 3}, {3, 4}, {4, 4}}, {4, 3}, 2},
    };
    for (const Case& c : cases) {
        Geometry::PlainPolygon2DResults out;
        // The output starts with a valid result in it. A refused call must therefore leave earlier
        // contents as they were, which an output that began empty could not show.
        ASSERT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Union, square.view(), square.view(), &out),
                  NoError);
        const Shape before = ShapeOf(out);
        // An empty vector's data() may or may not be null, so null is passed explicitly. That
        // makes "no arrays" one contour claimed with neither coordinates nor sizes behind it.
        const Geometry::PlainPolygon2D bad{c.coords.empty() ? nullptr : c.coords.data(),
                                           c.sizes.empty() ? nullptr : c.sizes.data(), c.contours};
        for (const auto op : {Geometry::PolygonOperation::Union, Geometry::PolygonOperation::Difference}) {
            EXPECT_EQ(Geometry::PlainPolygon2DBoolean(op, bad, square.view(), &out), ErrParam) << c.what;
            EXPECT_EQ(Geometry::PlainPolygon2DBoolean(op, square.view(), bad, &out), ErrParam) << c.what;
        }
        // Compared once after four refused calls: two operations, with the bad operand on either
        // side. A stray append by one of them would still show here.
        EXPECT_TRUE(Same(ShapeOf(out), before)) << c.what;
    }
    // A missing output is a parameter error too, even though both operands are good.
    EXPECT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Union, square.view(), square.view(), nullptr),
              ErrParam);
}

// Results that Clipper gives as rings that are no region as they stand, with too many points
// to be decided as small rings: a ring through four points twice is cut into the four corners
// it runs round, and a hole against an edge of its outline is joined into it. Every result is
// a region (it is taken again as an operand) with the area expected.
TEST(PlainPolygonBooleans, LargeResultsThatAreNoRegionAsGivenAreCutOrJoined) {
    Contour square;  // 4 x 4, five points to an edge
    for (int i = 0; i < 20; ++i) {
        // i % 5 picks the point along an edge and i / 5 the edge, counterclockwise from the
        // bottom. For i = 7, t is 1.6 on edge 1, which gives (4, 1.6). The far corner is left to
        // the next edge's t = 0, so no point is repeated.
        const double t = (i % 5) * 0.8;
        const V corners[] = {{t, 0}, {4, t}, {4 - t, 4}, {0, 4 - t}};
        square.push_back(corners[i / 5]);
    }
    struct Case {
        const char* what;
        Contour b;
        std::vector<double> areas;
    };
    // The expected areas follow from the square's 16. The diamond covers 8 and leaves four corner
    // triangles with legs of 2, each of area 2; the bar covers 4 and leaves one piece of 12. The
    // midpoints at 2 fall between the square's points at 1.6 and 2.4, so the diamond touches
    // inside edges and not at given vertices.
    const Case cases[] = {
        {"a diamond on the edges' midpoints", {{2, 0}, {4, 2}, {2, 4}, {0, 2}}, {2, 2, 2, 2}},
        {"a bar against an edge", Rect(1, 0, 3, 2), {12}},
    };
    for (const Case& c : cases) {
        const Plain a({square}), b({c.b});
        Geometry::PlainPolygon2DResults out;
        ASSERT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Difference, a.view(), b.view(), &out),
                  NoError)
            << c.what;
        ASSERT_EQ(out.polygonContours.size(), c.areas.size()) << c.what;
        std::size_t at = 0, contour = 0;
        for (const UInt32 contours : out.polygonContours) {
            // One contour to a piece: the bar's notch must be part of the outline, not a hole
            // lying against it.
            ASSERT_EQ(contours, 1u) << c.what;
            const UInt32 n = out.contourSizes[contour++];
            const Geometry::Coord2D* p = out.coords.data() + at;
            double twice = 0;
            // The shoelace sum, with the modulo closing the ring. The sign is kept, so the check
            // below also requires a counterclockwise outline: a corner wound the other way would
            // give -2 where 2 is expected.
            for (UInt32 i = 0; i < n; ++i) twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
            EXPECT_NEAR(twice / 2, c.areas[contour - 1], 1e-9) << c.what;
            // The piece is a view into out.coords with the local n as its array of one size. It
            // stays valid because the loop does not change out; the answer goes into a separate
            // result.
            const Geometry::PlainPolygon2D piece{p, &n, 1};
            Geometry::PlainPolygon2DResults again;
            EXPECT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Union, piece, Plain({}).view(), &again),
                      NoError)
                << c.what;
            at += n;
        }
    }
}

TEST(PlainPolygonBooleans, ConvexRingsAreTheOnesThatTurnOneWayAndGoRoundOnce) {
    using Geometry::Grid::GPoint;
    struct Case {
        const char* what;
        std::vector<GPoint> ring;
        bool convex;
    };
    // Either winding is convex, and a point along a straight edge is allowed, but a repeated point
    // or a reversal is not. The star turns the same way at every vertex, so the turns alone would
    // pass it; it fails because it goes round twice. With sides of 3e9 steps one product is 9e18,
    // close to the signed 64-bit limit of about 9.22e18, so a sum of two can exceed it.
    const Case cases[] = {
        {"a square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true},
        {"a clockwise square", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, true},
        {"a square with a point along an edge", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, true},
        {"an L", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, false},
        {"a star that goes round twice", {{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}}, false},
        {"a square with a repeated point", {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}, false},
        {"a square with a spike", {{0, 0}, {4, 0}, {6, 0}, {4, 0}, {4, 4}, {0, 4}}, false},
        {"a line run there and back", {{0, 0}, {4, 0}, {8, 0}}, false},
        {"a square of 30 units", {{0, 0}, {3000000000, 0}, {3000000000, 3000000000}, {0, 3000000000}}, true},
        {"an L of 30 units", {{0, 0}, {3000000000, 0}, {3000000000, 1}, {1, 1}, {1, 3000000000}, {0, 3000000000}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Geometry::Grid::IsConvexRing(c.ring.data(), c.ring.size()), c.convex) << c.what;
}

// Small rings thrown at random on a grid of 7 x 7 points (so that collinear edges, touching
// vertices, spikes and repeated points abound) are decided at once as the full region check
// decides them when the same ring is stretched by 2^31, beyond what 64-bit products hold; a
// ring that forms a region turns as its area says, and convexity is told alike at both sizes.
TEST(PlainPolygonBooleans, SmallRingsAreDecidedAsTheFullCheckDecidesThem) {
    using Geometry::Grid::GPoint;
    constexpr std::int64_t stretch = std::int64_t(1) << 31;
    // The seed is fixed and the numbers are taken by remainder, not through a standard
    // distribution, whose results may differ between libraries. A failing round number therefore
    // names the same ring everywhere.
    std::mt19937_64 random(20261226);
    int regions = 0, others = 0, unknown = 0, convex = 0;
    for (int round = 0; round < 4000; ++round) {
        // From 3 to 16 points.
        const std::size_t m = 3 + random() % 14;
        std::vector<GPoint> ring, stretched;
        for (std::size_t i = 0; i < m; ++i) {
            ring.push_back({static_cast<std::int64_t>(random() % 7), static_cast<std::int64_t>(random() % 7)});
            // Equal scaling of both axes keeps crossings, contacts and turns as they are, so both
            // sizes must get the same verdict. A gap of one grid point becomes 2^31 steps, one
            // more than the widest span decided at once.
            stretched.push_back({ring.back().x * stretch, ring.back().y * stretch});
        }
        std::vector<std::vector<GPoint>> rings{stretched};
        const bool region = Geometry::Grid::FormsRegion(rings);
        const int sense = Geometry::Grid::SmallRingSense(ring.data(), m);
        EXPECT_EQ(Geometry::Grid::SmallRingSense(stretched.data(), m), Geometry::Grid::SenseUnknown);
        // Leaving a ring undecided is a permitted answer, so it is counted and not compared. A
        // definite answer must agree with the full check: nonzero for a region, zero for none.
        if (sense == Geometry::Grid::SenseUnknown) {
            ++unknown;
        } else {
            EXPECT_EQ(sense != 0, region) << "round " << round;
            if (sense != 0) {
                EXPECT_EQ(sense > 0, Geometry::Grid::TwiceArea(ring) > 0) << "round " << round;
            }
            (region ? regions : others)++;
        }
        const bool isConvex = Geometry::Grid::IsConvexRing(ring.data(), m);
        EXPECT_EQ(Geometry::Grid::IsConvexRing(stretched.data(), m), isConvex) << "round " << round;
        // Convexity is the stronger property, so a convex ring that formed no region would
        // contradict the full check.
        if (isConvex) {
            EXPECT_TRUE(region) << "round " << round;
        }
        convex += isConvex;
    }
    // Guards against a run that proves nothing: if the random rings stopped producing one of these
    // outcomes, the comparisons for it would pass without having been made.
    EXPECT_GT(regions, 0);
    EXPECT_GT(others, 0);
    EXPECT_GT(unknown, 0);
    EXPECT_GT(convex, 0);
}

// Small rings along each way the single-ring check can go: convex, turning both ways early or
// late, touching or crossing itself, running back along an edge (a spike, as the last word or
// before a repeated point), collinear edges, rotated, and at the span that 64-bit products hold.
// Each is answered as listed, and from every start and reversed as the full check answers it
// through its general path (every point given twice, which the single-ring check leaves to it);
// a ring that forms a region turns as its area says.
TEST(PlainPolygonBooleans, SmallRingsAreDecidedAlongEachPathAsTheFullCheckDecidesThem) {
    using Geometry::Grid::GPoint;
    using Geometry::Grid::SenseUnknown;
    using Ring = std::vector<GPoint>;
    constexpr std::int64_t wide = (std::int64_t(1) << 31) - 1;  // the widest span decided at once
    // A stud and a nog across it, as their union comes back: turned by `degrees` and moved far out.
    auto cross = [](double degrees) {
        // The twelve corners of the united outline, counterclockwise: a stud 0.045 by 2.4 with a
        // nog from -0.3 to 0.3 at heights 1.2 to 1.245.
        const double pts[12][2] = {{0, 0},      {0.045, 0},     {0.045, 1.2}, {0.3, 1.2},   {0.3, 1.245}, {0.045, 1.245},
                                   {0.045, 2.4}, {0, 2.4},       {0, 1.245},   {-0.3, 1.245}, {-0.3, 1.2},  {0, 1.2}};
        const double a = degrees * 3.141592653589793 / 180, c = std::cos(a), s = std::sin(a);
        Ring r;
        // Snapping after the turn moves corners by fractions of a step, so edges that were in line
        // need no longer be exactly so. The far offset makes the coordinates huge while the span
        // stays small, and these rings are still expected to be decided at once.
        for (const auto& q : pts) r.push_back(Geometry::Grid::Snap(5e5 + c * q[0] - s * q[1], -2e5 + s * q[0] + c * q[1]));
        return r;
    };
    struct Case {
        const char* what;
        Ring ring;
        int sense;
    };
    // Sense is 1 for a counterclockwise region, -1 for a clockwise one and 0 for no region. The
    // thin triangle's mean is (333.3, 0.67); cut to whole steps, (333, 0) lies below the long
    // edge, which is at 0.333 there. The last rows sit on both sides of the limit: a span of wide
    // is decided, wide + 1 is not.
    const Case cases[] = {
        {"a square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1},
        {"a clockwise square with a point along an edge", {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}}, -1},
        {"an L", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, 1},
        {"a stud notched at its head", {{0, 0}, {45, 0}, {45, 2400}, {20, 2400}, {20, 2300}, {0, 2300}}, 1},
        {"an L with collinear edges", {{0, 0}, {2, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 2}, {2, 4}, {0, 4}, {0, 2}}, 1},
        {"the members' union", cross(0), 1},
        {"the members' union turned by 30 degrees", cross(30), 1},
        {"the members' union turned by 113 degrees", cross(113), 1},
        {"a star that goes round twice", {{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}}, 0},
        {"a bow tie", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, 0},
        {"two lobes touching at a vertex", {{0, 0}, {4, 0}, {2, 2}, {4, 4}, {0, 4}, {2, 2}}, 0},
        {"a vertex on another edge", {{0, 0}, {6, 0}, {6, 6}, {3, 0}, {0, 6}}, 0},
        {"a stretch run back along another edge", {{0, 0}, {6, 0}, {6, 3}, {4, 3}, {4, 0}, {2, 0}, {2, -3}, {0, -3}}, 0},
        {"a notch short of the far side", {{0, 0}, {8, 0}, {8, 4}, {0, 4}, {6, 2}}, 1},
        {"a spike short of the point before, late in the ring", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}, {0, 5}, {0, 3}}, 0},
        {"a spike past the point before, late in the ring", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {1, 4}, {3, 4}, {0, 4}}, 0},
        {"a spike straight back to the point before", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {2, 5}, {2, 4}, {0, 4}}, 0},
        {"a spike at the first point", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}, {0, -1}}, 0},
        {"three points in a line", {{0, 0}, {2, 0}, {1, 0}}, 0},
        {"a triangle a step thin, its points' mean rounded off it", {{0, 0}, {1000, 1}, {0, 1}}, 1},
        {"a repeated point after the ring turns both ways", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {2, 4}, {0, 4}}, SenseUnknown},
        {"a spike before a repeated point", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {2, 5}, {2, 3}, {0, 3}, {0, 3}}, 0},
        {"a repeated point before a spike", {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {2, 4}, {2, 5}, {2, 3}, {0, 3}}, SenseUnknown},
        {"an L as wide as is decided at once", {{0, 0}, {wide, 0}, {wide, 1}, {1, 1}, {1, wide}, {0, wide}}, 1},
        {"a bow tie as wide as is decided at once", {{0, 0}, {wide, wide}, {wide, 0}, {0, wide}}, 0},
        {"an L a step wider", {{0, 0}, {wide + 1, 0}, {wide + 1, 1}, {1, 1}, {1, wide}, {0, wide}}, SenseUnknown},
    };
    auto general = [](const Ring& r) {
        std::vector<std::vector<GPoint>> rings(1);
        // Doubling turns a, b, c into a, a, b, b, c, c. The added edges have no length, so the
        // shape and its verdict stay the same.
        for (const GPoint& q : r) rings[0].insert(rings[0].end(), 2, q);
        return Geometry::Grid::FormsRegion(rings);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Geometry::Grid::SmallRingSense(c.ring.data(), c.ring.size()), c.sense) << c.what;
        for (const bool reversed : {false, true})
            for (std::size_t start = 0; start < c.ring.size(); ++start) {
                // Reversed first and then rotated, so a ring of n points is tried in 2n forms.
                // None of them changes the region; reversal flips the sense alone.
                Ring r = c.ring;
                if (reversed) std::reverse(r.begin(), r.end());
                std::rotate(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(start), r.end());
                const int sense = Geometry::Grid::SmallRingSense(r.data(), r.size());
                const std::string where = std::string(c.what) + (reversed ? ", reversed" : "") + ", from point " +
                                          std::to_string(start);
                // With a repeated point, whether it or a spike comes first depends on the start.
                bool repeats = false;
                // The modulo also compares the last point with the first, since a rotation can
                // split a repeated pair across the ends.
                for (std::size_t i = 0; i < r.size(); ++i) repeats |= r[i] == r[(i + 1) % r.size()];
                if (sense == SenseUnknown) {
                    EXPECT_TRUE(repeats || c.sense == SenseUnknown) << where;
                    continue;
                }
                // Wherever an answer is given, it must match the general path, including for rings
                // with repeated points whose listed answer is not compared below.
                EXPECT_EQ(sense != 0, general(r)) << where;
                if (sense != 0) {
                    EXPECT_EQ(sense > 0, Geometry::Grid::TwiceArea(r) > 0) << where;
                }
                // Without repeated points the answer may not depend on the start, so the listed
                // sense must come back, negated for a reversed ring; zero stays zero.
                if (c.sense != SenseUnknown && !repeats) {
                    EXPECT_EQ(sense, reversed ? -c.sense : c.sense) << where;
                }
            }
    }
}

}  // namespace

TEST(PlainPolygonBooleans, AnOperandAnsweredFromMemoryIsLoadedFromItsOwnCoordinates) {
    // Large enough to be checked in full and remembered; the second ring takes the first one's
    // place in between, so that the overlay would see its points if it reused them.
    Contour ring, moved;
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * 3.141592653589793 * i / 24;
        // Both rings have 24 points and the same y values; x alone differs, by 0.5. Point counts
        // cannot tell them apart.
        ring.push_back({std::cos(a), std::sin(a)});
        moved.push_back({0.5 + std::cos(a), std::sin(a)});
    }
    const Plain first({ring}), second({moved}), bar({Rect(-2, -0.25, 2, 0.25)});
    Geometry::PlainPolygon2DResults before, between, after;
    const Geometry::PolygonOperation op = Geometry::PolygonOperation::Union;
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, first.view(), bar.view(), &before), NoError);
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, second.view(), bar.view(), &between), NoError);
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, first.view(), bar.view(), &after), NoError);
    // Shows that the two rings give different answers. Without this, the equality below would hold
    // even if the third call had used the second ring's points.
    EXPECT_FALSE(Same(ShapeOf(before), ShapeOf(between)));
    EXPECT_TRUE(Same(ShapeOf(before), ShapeOf(after)));
}

// A large operand is remembered only once it has been seen again, and what is remembered is
// its exact contents: changed in place after it passed, it is checked again and refused.
TEST(PlainPolygonBooleans, ALargeOperandChangedAfterPassingIsCheckedAgain) {
    Contour ring;
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * 3.141592653589793 * i / 400;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    Plain large({ring});
    const Plain bar({Rect(-2, -0.25, 2, 0.25)});
    const Geometry::PolygonOperation op = Geometry::PolygonOperation::Intersection;
    Geometry::PlainPolygon2DResults first, again;
    // Three calls, because the ring is remembered only after a second sighting, so the third is
    // the first that can draw on that. Clearing matters: without it the third result would be
    // appended to the second, and the comparison with the first would fail.
    for (int call = 0; call < 3; ++call) {
        Geometry::PlainPolygon2DResults& out = call == 0 ? first : again;
        out.Clear();
        ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, large.view(), bar.view(), &out), NoError);
    }
    EXPECT_TRUE(Same(ShapeOf(first), ShapeOf(again)));
    // One vertex in the middle moved across the ring: the ring crosses itself.
    std::swap(large.coords[101], large.coords[301]);
    Geometry::PlainPolygon2DResults refused;
    EXPECT_EQ(Geometry::PlainPolygon2DBoolean(op, large.view(), bar.view(), &refused), ErrParam);
    EXPECT_TRUE(refused.coords.empty());
    // Swapping back restores the exact coordinates, so the ring must be accepted again: the
    // refusal may not stick to it. The output is still empty at this point, so it can be compared
    // directly.
    std::swap(large.coords[101], large.coords[301]);
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, large.view(), bar.view(), &refused), NoError);
    EXPECT_TRUE(Same(ShapeOf(first), ShapeOf(refused)));
}

TEST(PlainPolygonBooleans, AnOperandLyingInTheResultsBeingWrittenKeepsItsCoordinates) {
    // A result taken as the operand of the next call that appends to the same results: their
    // storage moves as they grow, and the result's points must still come from the operand.
    Contour ring;
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * 3.141592653589793 * i / 24;
        ring.push_back({0.1 + std::cos(a), 0.2 + std::sin(a)});
    }
    const Plain circle({ring}), square({Rect(0, 0, 2, 2)});
    Geometry::PlainPolygon2DResults out, apart;
    const Geometry::PolygonOperation op = Geometry::PolygonOperation::Intersection;
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(op, circle.view(), square.view(), &out), NoError);
    ASSERT_EQ(out.polygonContours.size(), 1u);
    // Asks for the spare capacity to be given up, so that the next append has to move the storage.
    // With room left over, the operand's points would stay where they are and the case would not
    // be exercised.
    out.coords.shrink_to_fit();
    const Geometry::PlainPolygon2D inPlace{out.coords.data(), out.contourSizes.data(),
                                           static_cast<Int32>(out.polygonContours[0])};
    // Copied before the output grows. The views in inPlace point into out and may dangle once the
    // last union has appended to it, so they are not used after that call.
    const std::vector<Geometry::Coord2D> copied(out.coords);
    const std::vector<UInt32> sizes(out.contourSizes);
    const Geometry::PlainPolygon2D copy{copied.data(), sizes.data(), static_cast<Int32>(sizes.size())};
    const Plain bar({Rect(0.25, -1, 0.75, 3)});
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Union, copy, bar.view(), &apart), NoError);
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(Geometry::PolygonOperation::Union, inPlace, bar.view(), &out), NoError);
    Shape appended = ShapeOf(out);
    // The output still begins with the intersection's polygon. Dropping it leaves what the union
    // appended, which must equal the union of the copy written to an empty output.
    appended.erase(appended.begin());
    EXPECT_TRUE(Same(appended, ShapeOf(apart)));
}

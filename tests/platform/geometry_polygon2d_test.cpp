#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/geometry/PolygonGrid.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "platform/polygon_records.h"

namespace {

using namespace polygon_records;

double AreaOf(const Geometry::Polygon2DData& rec) {
    Geometry::Polygon2DData copy(rec);
    double area = -1;
    EXPECT_EQ(Geometry::OrientPolygon2DData(&copy, nullptr, &area, nullptr), NoError);
    return area;
}

double TotalArea(const GS::VAArray<Geometry::Polygon2DData>& results) {
    double sum = 0;
    for (UInt32 i = 1; i <= results.GetSize(); ++i) sum += AreaOf(results[i]);
    return sum;
}

double SumOfSweeps(const Geometry::Polygon2DData& rec) {
    double sum = 0;
    for (Int32 a = 1; a <= rec.nArcs; ++a) sum += std::fabs(Geometry::Arcs(rec)[a].arcAngle);
    return sum;
}

TEST(PolygonRecord, CheckRejectsMalformedRecords) {
    struct Case {
        const char* what;
        void (*spoil)(Geometry::Polygon2DData&);
    };
    const Case cases[] = {
        {"negative count", [](Geometry::Polygon2DData& r) { r.nVertices = -1; }},
        {"more vertices than the handle holds", [](Geometry::Polygon2DData& r) { r.nVertices = 40; }},
        {"last contour end is not the vertex count", [](Geometry::Polygon2DData& r) { Geometry::ContourEnds(r)[1] = 4; }},
        {"contour end 0 is not 0", [](Geometry::Polygon2DData& r) { Geometry::ContourEnds(r)[0] = 1; }},
        {"contour not closed by a repeat", [](Geometry::Polygon2DData& r) { Geometry::Coords(r)[5].x = 0.5; }},
        {"arc on the closing repeat", [](Geometry::Polygon2DData& r) { Geometry::Arcs(r)[1] = {5, 6, 1.0}; }},
        {"arc with a wrong end index", [](Geometry::Polygon2DData& r) { Geometry::Arcs(r)[1].endIndex = 4; }},
        {"arc beyond the vertices", [](Geometry::Polygon2DData& r) { Geometry::Arcs(r)[1] = {9, 10, 1.0}; }},
        {"arc of a full turn", [](Geometry::Polygon2DData& r) { Geometry::Arcs(r)[1].arcAngle = 7.0; }},
        {"non-finite coordinate", [](Geometry::Polygon2DData& r) { Geometry::Coords(r)[2].y = NAN; }},
        {"no coordinate handle", [](Geometry::Polygon2DData& r) { BMKillHandle(&r.vertices); }},
    };
    for (const Case& c : cases) {
        Geometry::Polygon2DData rec = MakeRecord({{{0, 0}, {1, 0, 0.5}, {1, 1}, {0, 1}}});
        ASSERT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
        c.spoil(rec);
        EXPECT_EQ(Geometry::CheckPolygon2DData(rec), ErrParam) << c.what;
        GS::VAArray<Geometry::Polygon2DData> out(50);
        EXPECT_EQ(Geometry::UnifyPolygon2DData(rec, rec, &out), ErrParam) << c.what;
        EXPECT_EQ(out.GetSize(), 0u) << c.what;
    }
}

TEST(PolygonRecord, OrientTurnsOutlineCounterClockwiseAndHolesClockwiseKeepingArcs) {
    // A clockwise outline whose edge (0,2)->(2,2) bulges upwards, with a counter-clockwise hole.
    Geometry::Polygon2DData rec =
        MakeRecord({{{0, 0}, {0, 2, -Pi / 2}, {2, 2}, {2, 0}}, {{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}}});
    Int32 reversed = 0;
    double area = 0;
    Geometry::Box2DData box;
    ASSERT_EQ(Geometry::OrientPolygon2DData(&rec, &reversed, &area, &box), NoError);
    EXPECT_EQ(reversed, 2);
    // Square 4, plus the circular segment of a quarter turn on a chord of 2, minus the hole.
    double r = std::sqrt(2.0);
    EXPECT_NEAR(area, 4 + r * r / 2 * (Pi / 2 - 1) - 0.25, 1e-12);
    EXPECT_NEAR(box.yMax, 1 + r, 1e-12);  // the arc's top, not only the vertices
    // The outline keeps its first vertex and now runs (0,0), (2,0), (2,2), (0,2); the arc
    // belongs to the edge (2,2)->(0,2), turning the other way.
    const Geometry::Coord2D* c = Geometry::Coords(rec);
    EXPECT_EQ(c[2].x, 2);
    EXPECT_EQ(c[2].y, 0);
    ASSERT_EQ(rec.nArcs, 1);
    EXPECT_EQ(Geometry::Arcs(rec)[1].begIndex, 3);
    EXPECT_DOUBLE_EQ(Geometry::Arcs(rec)[1].arcAngle, Pi / 2);
    EXPECT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
    // Oriented already: nothing more to do.
    ASSERT_EQ(Geometry::OrientPolygon2DData(&rec, &reversed, nullptr, nullptr), NoError);
    EXPECT_EQ(reversed, 0);
}

TEST(PolygonRecord, OrientMovesAnArcEntryOnAnEdgeOfNoLengthWithItsEdge) {
    // A clockwise outline with repeated vertices. The half-turn entry sits on the edge of no
    // length from coordinate 2 to 3 and bends nothing; reversed, it must stay on that edge,
    // not bend the edge that comes to start at coordinate 2.
    Geometry::Polygon2DData rec = MakeRecord({{
        {31.75, 31.75},
        {0, -32, Pi},
        {0, -32},
        {0, -32},
        {-32, -31.5},
        {0.75, 0.75},
        {0.75, 0.75},
        {0.75, 0.75},
        {0.75, 0.75},
        {-31, -28},
    }});
    ASSERT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
    Int32 reversed = 0;
    ASSERT_EQ(Geometry::OrientPolygon2DData(&rec, &reversed, nullptr, nullptr), NoError);
    EXPECT_EQ(reversed, 1);
    EXPECT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
    // Reversed, the contour runs 1, 10, 9, ... 2: the edge 3->2 now starts at coordinate 9.
    ASSERT_EQ(rec.nArcs, 1);
    const Geometry::PolyArc& arc = Geometry::Arcs(rec)[1];
    EXPECT_EQ(arc.begIndex, 9);
    EXPECT_EQ(arc.endIndex, 10);
    EXPECT_DOUBLE_EQ(arc.arcAngle, -Pi);
    for (Int32 i : {9, 10}) {
        EXPECT_EQ(Geometry::Coords(rec)[i].x, 0) << i;
        EXPECT_EQ(Geometry::Coords(rec)[i].y, -32) << i;
    }
}

TEST(PolygonRecord, BoundBoxHoldsTheBulgeOfAnArc) {
    // Half disc: diameter (-1,0)->(1,0), then the counter-clockwise arc back over the top.
    Geometry::Polygon2DData rec = MakeRecord({{{-1, 0}, {1, 0, Pi}}});
    Geometry::Box2DData box;
    ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(rec, &box), NoError);
    EXPECT_NEAR(box.xMin, -1, 1e-12);
    EXPECT_NEAR(box.xMax, 1, 1e-12);
    EXPECT_NEAR(box.yMin, 0, 1e-12);
    EXPECT_NEAR(box.yMax, 1, 1e-12);
}

TEST(PolygonRecord, CopiesOwnTheirHandlesAndEverythingIsReleased) {
    Int64 before = BMLiveHandleCount();
    {
        Geometry::Polygon2DData a = MakeRecord({Rect(0, 0, 1, 1)});
        Geometry::Polygon2DData b(a);
        EXPECT_NE(a.vertices, b.vertices);
        Geometry::Coords(b)[1].x = 9;
        EXPECT_EQ(Geometry::Coords(a)[1].x, 0);
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::UnifyPolygon2DData(a, MakeRecord({Rect(0.5, 0.5, 2, 2)}), &out), NoError);
        Geometry::FreePolygon2DData(&a);
        EXPECT_EQ(a.vertices, nullptr);
        EXPECT_EQ(a.nContours, 0);
    }
    EXPECT_EQ(BMLiveHandleCount(), before);
}

TEST(PolygonRecord, ResultArrayRejectsIndexesOutsideOneToCount) {
    GS::VAArray<Geometry::Polygon2DData> out(50);
    EXPECT_THROW(out[1], std::out_of_range);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(MakeRecord({Rect(0, 0, 1, 1)}), MakeRecord({Rect(3, 0, 4, 1)}), &out),
              NoError);
    ASSERT_EQ(out.GetSize(), 2u);
    EXPECT_THROW(out[0], std::out_of_range);
    EXPECT_THROW(out[3], std::out_of_range);
    try {
        out[3];
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "VA::operator[]: wrong index");
    }
}

// ------------------------------------------------------------------------------------------

enum class Op { Unify, Intersect, Subtract };

GSErrCode RunOp(Op op, const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b,
              GS::VAArray<Geometry::Polygon2DData>* out) {
    switch (op) {
        case Op::Unify:
            return Geometry::UnifyPolygon2DData(a, b, out);
        case Op::Intersect:
            return Geometry::IntersectPolygon2DData(a, b, out, nullptr, 1e-5);
        case Op::Subtract:
            return Geometry::SubstractPolygon2DData(a, b, out);
    }
    return ErrParam;
}

TEST(PolygonBooleans, SquaresHolesAndLShapes) {
    const Contour big = Rect(0, 0, 4, 4), inner = Rect(1, 1, 3, 3);
    const Contour lshape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        const char* what;
        Op op;
        std::vector<Contour> a, b;
        UInt32 pieces;
        double area;
        Int32 contoursOfFirst;
    };
    const Case cases[] = {
        {"union of overlapping squares", Op::Unify, {Rect(0, 0, 2, 2)}, {Rect(1, 1, 3, 3)}, 1, 7, 1},
        {"union of disjoint squares keeps both", Op::Unify, {Rect(0, 0, 1, 1)}, {Rect(2, 0, 3, 1)}, 2, 2, 1},
        {"union of squares sharing an edge", Op::Unify, {Rect(0, 0, 1, 1)}, {Rect(1, 0, 2, 1)}, 1, 2, 1},
        {"union of squares touching at a corner", Op::Unify, {Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}, 2, 2, 1},
        {"union fills a hole", Op::Unify, {big, inner}, {Rect(0.5, 0.5, 3.5, 3.5)}, 1, 16, 1},
        {"union with an empty record", Op::Unify, {Rect(0, 0, 1, 1)}, {}, 1, 1, 1},
        {"intersection of overlapping squares", Op::Intersect, {Rect(0, 0, 2, 2)}, {Rect(1, 1, 3, 3)}, 1, 1, 1},
        {"intersection of disjoint squares", Op::Intersect, {Rect(0, 0, 1, 1)}, {Rect(2, 0, 3, 1)}, 0, 0, 0},
        {"intersection of squares sharing an edge", Op::Intersect, {Rect(0, 0, 1, 1)}, {Rect(1, 0, 2, 1)}, 0, 0, 0},
        {"intersection with a holed square keeps the hole", Op::Intersect, {big, inner}, {Rect(0, 0, 4, 4)}, 1, 12, 2},
        {"intersection of an L with a bar", Op::Intersect, {lshape}, {Rect(0.5, 0.5, 3, 1.5)}, 1, 1.0, 1},
        {"intersection thinner than the tolerance", Op::Intersect, {Rect(0, 0, 1, 1)}, {Rect(0.999999, 0, 2, 1)}, 0, 0, 0},
        {"subtraction leaves an L", Op::Subtract, {Rect(0, 0, 2, 2)}, {Rect(1, 1, 3, 3)}, 1, 3, 1},
        {"subtraction punches a hole", Op::Subtract, {big}, {inner}, 1, 12, 2},
        {"subtraction splits a bar in two", Op::Subtract, {Rect(0, 0, 5, 1)}, {Rect(2, -1, 3, 2)}, 2, 4, 1},
        {"subtraction of everything", Op::Subtract, {Rect(1, 1, 2, 2)}, {big}, 0, 0, 0},
        {"subtraction of an L's arm", Op::Subtract, {lshape}, {Rect(1, 0, 3, 3)}, 1, 2, 1},
    };
    for (const Case& c : cases) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(RunOp(c.op, MakeRecord(c.a), MakeRecord(c.b), &out), NoError) << c.what;
        ASSERT_EQ(out.GetSize(), c.pieces) << c.what;
        EXPECT_NEAR(TotalArea(out), c.area, 1e-9) << c.what;
        if (c.pieces > 0) {
            EXPECT_EQ(out[1].nContours, c.contoursOfFirst) << c.what;
            EXPECT_EQ(Geometry::CheckPolygon2DData(out[1]), NoError) << c.what;
            EXPECT_TRUE(out[1].status & Geometry::Polygon2DStatus_BoxValid) << c.what;
        }
    }
}

TEST(PolygonBooleans, ResultsAreOrientedOutlineCounterClockwise) {
    GS::VAArray<Geometry::Polygon2DData> out(50);
    // Both inputs clockwise.
    ASSERT_EQ(Geometry::SubstractPolygon2DData(MakeRecord({{{0, 0}, {0, 4}, {4, 4}, {4, 0}}}),
                                               MakeRecord({{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}), &out),
              NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    Geometry::Polygon2DData copy(out[1]);
    Int32 reversed = -1;
    ASSERT_EQ(Geometry::OrientPolygon2DData(&copy, &reversed, nullptr, nullptr), NoError);
    EXPECT_EQ(reversed, 0);
}

TEST(PolygonBooleans, ArcsThatTheOperationLeavesAloneComeBackExactly) {
    // A half disc of radius 1 standing on (-1,0)-(1,0), united with a square below it.
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(MakeRecord({{{-1, 0}, {1, 0, Pi}}}), MakeRecord({Rect(-1, -2, 1, 0)}), &out),
              NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    const Geometry::Polygon2DData& r = out[1];
    ASSERT_EQ(r.nArcs, 1);
    EXPECT_DOUBLE_EQ(Geometry::Arcs(r)[1].arcAngle, Pi);
    EXPECT_EQ(r.nVertices, 5);  // (-1,-2), (1,-2), (1,0), (-1,0) and the repeat: no chord points left
    EXPECT_NEAR(AreaOf(r), 4 + Pi / 2, 1e-12);
}

TEST(PolygonBooleans, ACutArcKeepsItsUntouchedStretchAsAnArc) {
    // A disc of two half-circle arcs, cut by a square through its centre.
    Geometry::Polygon2DData disc = MakeRecord({{{1, 0, Pi}, {-1, 0, Pi}}});
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(Geometry::SubstractPolygon2DData(disc, MakeRecord({Rect(0, 0, 2, 2)}), &out), NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    const Geometry::Polygon2DData& r = out[1];
    // Three quarters of the circle stay: the lower half whole, and of the upper half all but the
    // short chord next to the cut.
    EXPECT_NEAR(AreaOf(r), 3 * Pi / 4, 1e-4);
    EXPECT_GE(r.nArcs, 2);
    EXPECT_NEAR(SumOfSweeps(r), 3 * Pi / 2, 0.02);
    EXPECT_LT(r.nVertices, 12);  // the arcs are not left as hundreds of chords
    // The lower half circle comes back as the arc it was.
    bool wholeLowerHalf = false;
    for (Int32 a = 1; a <= r.nArcs; ++a) wholeLowerHalf |= std::fabs(Geometry::Arcs(r)[a].arcAngle - Pi) < 1e-12;
    EXPECT_TRUE(wholeLowerHalf);
}

TEST(PolygonBooleans, IntersectionReportsTheRelativePosition) {
    struct Case {
        Contour a, b;
        Geometry::RelativePosition expected;
    };
    const Case cases[] = {
        {Rect(0, 0, 1, 1), Rect(2, 2, 3, 3), Geometry::RelativePosition::Disjoint},
        {Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), Geometry::RelativePosition::Overlapping},
        {Rect(1, 1, 2, 2), Rect(0, 0, 3, 3), Geometry::RelativePosition::FirstInside},
        {Rect(0, 0, 3, 3), Rect(1, 1, 2, 2), Geometry::RelativePosition::SecondInside},
        {Rect(0, 0, 3, 3), Rect(0, 0, 3, 3), Geometry::RelativePosition::Equal},
    };
    for (const Case& c : cases) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        auto position = Geometry::RelativePosition::Equal;
        ASSERT_EQ(Geometry::IntersectPolygon2DData(MakeRecord({c.a}), MakeRecord({c.b}), &out, &position, 1e-5), NoError);
        EXPECT_EQ(position, c.expected) << static_cast<int>(c.expected);
    }
}

// ------------------------------------------------------------------------------------------
// Members in rotated walls and far from the origin

// The contour turned by angle about the origin, then moved by (dx, dy).
Contour Placed(const Contour& c, double angle, double dx, double dy) {
    Contour out;
    for (const V& v : c)
        out.push_back({dx + v.x * std::cos(angle) - v.y * std::sin(angle), dy + v.x * std::sin(angle) + v.y * std::cos(angle),
                       v.sweep});
    return out;
}

struct Expected {
    UInt32 pieces;
    double area;
    Int32 contoursOfFirst;
};

TEST(PolygonBooleans, MemberRectanglesAreRightRotatedAndFarFromTheOrigin) {
    // A stud 45 x 600 and a second member placed against it; the answers follow from the
    // layout, whatever the wall's angle and position.
    const Contour stud = Rect(0, 0, 0.045, 0.6);
    const double a = 0.045 * 0.6;
    struct Family {
        const char* what;
        Contour other;
        Expected unite, intersect, subtract;
    };
    const Family families[] = {
        {"sharing an edge", Rect(0.045, 0, 0.09, 0.6), {1, 2 * a, 1}, {0, 0, 0}, {1, a, 1}},
        {"touching at a corner", Rect(0.045, 0.6, 0.09, 1.2), {2, 2 * a, 1}, {0, 0, 0}, {1, a, 1}},
        {"collinear, overlapping half", Rect(0, 0.3, 0.045, 0.9), {1, 1.5 * a, 1}, {1, a / 2, 1}, {1, a / 2, 1}},
        {"on part of an edge", Rect(0.045, 0.2, 0.1, 0.4), {1, a + 0.055 * 0.2, 1}, {0, 0, 0}, {1, a, 1}},
        {"identical", stud, {1, a, 1}, {1, a, 1}, {0, 0, 0}},
        {"contained", Rect(0.01, 0.1, 0.03, 0.5), {1, a, 1}, {1, 0.02 * 0.4, 1}, {1, a - 0.02 * 0.4, 2}},
        {"contained, sharing an edge", Rect(0, 0.1, 0.03, 0.5), {1, a, 1}, {1, 0.03 * 0.4, 1}, {1, a - 0.03 * 0.4, 1}},
        {"disjoint", Rect(0.1, 0, 0.145, 0.6), {2, 2 * a, 1}, {0, 0, 0}, {1, a, 1}},
        {"crossing nog", Rect(-0.3, 0.25, 0.3, 0.295), {1, a + 0.6 * 0.045 - 0.045 * 0.045, 1},
         {1, 0.045 * 0.045, 1}, {2, a - 0.045 * 0.045, 1}},
    };
    const double angles[] = {0.0, 1e-3, Pi / 6, Pi / 4, 2.0};
    const double offsets[] = {0.0, 1e5, 6e6};
    for (const Family& f : families)
        for (double angle : angles)
            for (double off : offsets) {
                const Geometry::Polygon2DData ra = MakeRecord({Placed(stud, angle, off, off)});
                const Geometry::Polygon2DData rb = MakeRecord({Placed(f.other, angle, off, off)});
                const std::pair<Op, const Expected*> runs[] = {
                    {Op::Unify, &f.unite}, {Op::Intersect, &f.intersect}, {Op::Subtract, &f.subtract}};
                for (const auto& [op, want] : runs) {
                    SCOPED_TRACE(testing::Message() << f.what << ", op " << static_cast<int>(op) << ", angle "
                                                    << angle << ", at " << off);
                    GS::VAArray<Geometry::Polygon2DData> out(50);
                    ASSERT_EQ(RunOp(op, ra, rb, &out), NoError);
                    ASSERT_EQ(out.GetSize(), want->pieces);
                    // Crossing points lie on the library's 1e-8 grid: the area may differ by the
                    // perimeter times a step.
                    EXPECT_NEAR(TotalArea(out), want->area, 2e-8);
                    if (want->pieces > 0) {
                        EXPECT_EQ(out[1].nContours, want->contoursOfFirst);
                    }
                    for (UInt32 i = 1; i <= out.GetSize(); ++i) EXPECT_EQ(Geometry::CheckPolygon2DData(out[i]), NoError);
                }
            }
}

TEST(PolygonResize, MembersResizeAndOffsetAlikeTurnedAndFarFromTheOrigin) {
    // A 45 x 600 member grown and shrunk by 5 mm (square corners), and its first edge moved in.
    const double w = 0.045, h = 0.6, d = 0.005;
    for (double angle : {0.0, Pi / 6, 2.0})
        for (double off : {0.0, 1e5, 6e6}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << ", at " << off);
            const Geometry::Polygon2DData rec = MakeRecord({Placed(Rect(0, 0, w, h), angle, off, off)});
            for (double dist : {d, -d}) {
                GS::VAArray<Geometry::Polygon2DData> out(50);
                ASSERT_EQ(Geometry::ResizePolygon2DDataContour(rec, 1, dist, &out), NoError);
                ASSERT_EQ(out.GetSize(), 1u);
                EXPECT_NEAR(AreaOf(out[1]), (w + 2 * dist) * (h + 2 * dist), 2e-8);
                EXPECT_EQ(Geometry::CheckPolygon2DData(out[1]), NoError);
            }
            GS::VAArray<Geometry::Polygon2DData> out(50);
            ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(rec, 1, d, &out), NoError);
            ASSERT_EQ(out.GetSize(), 1u);
            EXPECT_NEAR(AreaOf(out[1]), w * (h - d), 2e-8);
            EXPECT_EQ(Geometry::CheckPolygon2DData(out[1]), NoError);
        }
}

TEST(PolygonRecord, ASmallSquareFarFromTheOriginMeasuresAsAtTheOrigin) {
    // 0.1 mm squares listed clockwise: orientation reverses them and their union is the square.
    for (double at : {0.0, 1e5, 1e6, 6e6}) {
        SCOPED_TRACE(at);
        const Contour clockwise = {{at, at}, {at, at + 1e-4}, {at + 1e-4, at + 1e-4}, {at + 1e-4, at}};
        const double side = (at + 1e-4) - at;  // exact: the side the coordinates really have
        Geometry::Polygon2DData rec = MakeRecord({clockwise});
        Int32 reversed = 0;
        double area = 0;
        ASSERT_EQ(Geometry::OrientPolygon2DData(&rec, &reversed, &area, nullptr), NoError);
        EXPECT_EQ(reversed, 1);
        EXPECT_NEAR(area, side * side, 1e-20);
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::UnifyPolygon2DData(MakeRecord({clockwise}), MakeRecord({clockwise}), &out), NoError);
        ASSERT_EQ(out.GetSize(), 1u);
        EXPECT_NEAR(AreaOf(out[1]), side * side, 1e-20);
    }
}

// ------------------------------------------------------------------------------------------
// Records that are not regions

TEST(PolygonRecord, ContoursThatAreNotARegionAreRefusedByEveryOperation) {
    const Contour outline = Rect(0, 0, 4, 4);
    struct Case {
        const char* what;
        std::vector<Contour> poly;
    };
    const Case cases[] = {
        {"bow-tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"bow-tie far away", {{{6e6, 6e6}, {6e6 + 2, 6e6 + 2}, {6e6 + 2, 6e6}, {6e6, 6e6 + 2}}}},
        {"zero area", {{{0, 0}, {1, 0}, {2, 0}}}},
        {"two vertices", {{{0, 0}, {1, 1}}}},
        {"a spike out along an edge and back", {{{0, 0}, {2, 0}, {3, 0}, {2, 0}, {2, 2}, {0, 2}}}},
        {"a contour touching itself", {{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}}},
        {"hole outside its outline", {outline, Rect(5, 5, 6, 6)}},
        {"hole across its outline", {outline, Rect(3, 1, 5, 2)}},
        {"hole on an outline edge", {outline, Rect(0, 1, 1, 2)}},
        {"holes overlapping", {outline, Rect(1, 1, 2, 2), Rect(1.5, 1.5, 3, 3)}},
        {"hole in a hole", {outline, Rect(1, 1, 3, 3), Rect(1.5, 1.5, 2, 2)}},
        {"coordinate beyond the grid", {Rect(0, 0, 2e7, 1)}},
    };
    const Geometry::Polygon2DData square = MakeRecord({Rect(1, 1, 2, 2)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Geometry::Polygon2DData rec = MakeRecord(c.poly);
        EXPECT_EQ(Geometry::CheckPolygon2DData(rec), ErrParam);
        for (Op op : {Op::Unify, Op::Intersect, Op::Subtract}) {
            GS::VAArray<Geometry::Polygon2DData> out(50);
            EXPECT_EQ(RunOp(op, rec, square, &out), ErrParam);
            EXPECT_EQ(RunOp(op, square, rec, &out), ErrParam);
            EXPECT_EQ(out.GetSize(), 0u);
        }
        GS::VAArray<Geometry::Polygon2DData> out(50);
        EXPECT_EQ(Geometry::ResizePolygon2DDataContour(rec, 1, 0.1, &out), ErrParam);
        EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(rec, 1, 0.1, &out), ErrParam);
        Geometry::Polygon2DData copy(rec);
        EXPECT_EQ(Geometry::OrientPolygon2DData(&copy, nullptr, nullptr, nullptr), ErrParam);
        EXPECT_EQ(out.GetSize(), 0u);
    }
    // Holes may touch their outline at a point.
    EXPECT_EQ(Geometry::CheckPolygon2DData(MakeRecord({outline, {{0, 2}, {1, 1}, {1, 3}}})), NoError);
}

// A record that passed once and is then changed in place, its counts and handles the same,
// is checked again: every operation refuses it, and restored it passes again.
TEST(PolygonRecord, ARecordChangedInPlaceAfterPassingIsCheckedAgain) {
    struct Case {
        const char* what;
        std::vector<Contour> poly;
        void (*change)(Geometry::Polygon2DData&);
    };
    const Case cases[] = {
        {"two vertices swapped into a bow-tie", {Rect(0, 0, 2, 1)},
         [](Geometry::Polygon2DData& r) { std::swap(Geometry::Coords(r)[2], Geometry::Coords(r)[3]); }},
        {"a vertex moved back along an edge into a spike", {Rect(0, 0, 2, 1)},
         [](Geometry::Polygon2DData& r) { Geometry::Coords(r)[3] = {1, 0}; }},
        {"a hole moved out of its outline", {Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)},
         [](Geometry::Polygon2DData& r) {
             for (Int32 v = 6; v <= 10; ++v) Geometry::Coords(r)[v].x += 10;
         }},
        {"a hole stretched across its outline", {Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)},
         [](Geometry::Polygon2DData& r) { Geometry::Coords(r)[7].x = Geometry::Coords(r)[8].x = 5; }},
        {"an arc turned to bulge across the opposite edge", {{{0, 0, 3.0}, {2, 0}, {2, 0.5}, {0, 0.5}}},
         [](Geometry::Polygon2DData& r) { Geometry::Arcs(r)[1].arcAngle = -3.0; }},
    };
    const Geometry::Polygon2DData square = MakeRecord({Rect(1, 0.1, 1.5, 0.4)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Geometry::Polygon2DData rec = MakeRecord(c.poly);
        ASSERT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(RunOp(Op::Intersect, rec, square, &out), NoError);
        const Geometry::Polygon2DData original(rec);
        c.change(rec);
        EXPECT_EQ(Geometry::CheckPolygon2DData(rec), ErrParam);
        for (Op op : {Op::Unify, Op::Intersect, Op::Subtract}) {
            GS::VAArray<Geometry::Polygon2DData> refused(50);
            EXPECT_EQ(RunOp(op, rec, square, &refused), ErrParam);
            EXPECT_EQ(refused.GetSize(), 0u);
        }
        rec = original;
        EXPECT_EQ(Geometry::CheckPolygon2DData(rec), NoError);
    }
}

TEST(PolygonRecord, ArcsNeedingTooManyChordsAreRefusedAtOnce) {
    // Arcs on a 60 km circle: each needs over a thousand chords, together more than a record may.
    const double r = 60000.0;
    for (int arcs : {10, 20}) {
        Contour circle;
        for (int i = 0; i < arcs; ++i) {
            const double a = 2 * Pi * i / arcs;
            circle.push_back({r * std::cos(a), r * std::sin(a), 2 * Pi / arcs});
        }
        const Geometry::Polygon2DData rec = MakeRecord({circle});
        const bool withinBound = arcs == 10;  // each arc takes the most chords an arc may: 10 of them fit
        ASSERT_EQ(Geometry::CheckPolygon2DData(rec), withinBound ? NoError : ErrParam) << arcs;
        if (withinBound) continue;
        GS::VAArray<Geometry::Polygon2DData> out(50);
        EXPECT_EQ(Geometry::ResizePolygon2DDataContour(rec, 1, 1.0, &out), ErrParam);
        EXPECT_EQ(out.GetSize(), 0u);
    }
}

// ------------------------------------------------------------------------------------------

TEST(PolygonResize, OutlineGrowsAndShrinksWithSquareCorners) {
    struct Case {
        double d;
        UInt32 pieces;
        double area;
    };
    const Case cases[] = {{0.5, 1, 9}, {-0.5, 1, 1}, {0.0, 1, 4}, {-1.5, 0, 0}};
    for (const Case& c : cases) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::ResizePolygon2DDataContour(MakeRecord({Rect(0, 0, 2, 2)}), 1, c.d, &out), NoError);
        ASSERT_EQ(out.GetSize(), c.pieces) << c.d;
        EXPECT_NEAR(TotalArea(out), c.area, 1e-9) << c.d;
        if (c.pieces) {
            EXPECT_EQ(out[1].nVertices, 5) << c.d;  // still a rectangle
        }
    }
}

TEST(PolygonResize, HolesStayAndAreClippedByTheOutline) {
    GS::VAArray<Geometry::Polygon2DData> out(50);
    Geometry::Polygon2DData rec = MakeRecord({Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)});
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(rec, 1, 1.0, &out), NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    EXPECT_EQ(out[1].nContours, 2);
    EXPECT_NEAR(AreaOf(out[1]), 36 - 1, 1e-9);
    // Shrinking the outline into the hole opens it: an L-shaped remainder.
    GS::VAArray<Geometry::Polygon2DData> shrunk(50);
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(rec, 1, -1.5, &shrunk), NoError);
    ASSERT_EQ(shrunk.GetSize(), 1u);
    EXPECT_EQ(shrunk[1].nContours, 1);
    EXPECT_NEAR(AreaOf(shrunk[1]), 1 - 0.25, 1e-9);
    // Resizing the hole instead.
    GS::VAArray<Geometry::Polygon2DData> hole(50);
    ASSERT_EQ(Geometry::ResizePolygon2DDataContour(rec, 2, 0.5, &hole), NoError);
    ASSERT_EQ(hole.GetSize(), 1u);
    EXPECT_NEAR(AreaOf(hole[1]), 16 - 4, 1e-9);
    EXPECT_EQ(Geometry::ResizePolygon2DDataContour(rec, 3, 0.5, &hole), ErrParam);
}

TEST(PolygonOffsetEdge, MovesOneEdgeAndItsNeighboursFollow) {
    const Contour lshape = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    struct Case {
        const char* what;
        std::vector<Contour> poly;
        Int32 edge;
        double d;
        double area;
    };
    const Case cases[] = {
        {"square edge in", {Rect(0, 0, 2, 2)}, 1, 0.5, 3},
        {"square edge out", {Rect(0, 0, 2, 2)}, 1, -0.5, 5},
        {"clockwise square edge in", {{{0, 0}, {0, 2}, {2, 2}, {2, 0}}}, 2, 0.5, 3},
        {"L arm top down", {lshape}, 3, 0.5, 2.5},
        {"L arm top up", {lshape}, 3, -0.5, 3.5},
        {"trapezoid top out: the sides lengthen", {{{0, 0}, {4, 0}, {3, 1}, {1, 1}}}, 3, -0.5, 3.75},
        {"trapezoid top out past the apex", {{{0, 0}, {4, 0}, {3, 1}, {1, 1}}}, 3, -2, 4},
        {"hole edge into the region", {Rect(0, 0, 4, 4), Rect(1, 1, 3, 3)}, 7, 0.5, 12 - 1},
    };
    for (const Case& c : cases) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(MakeRecord(c.poly), c.edge, c.d, &out), NoError) << c.what;
        ASSERT_EQ(out.GetSize(), 1u) << c.what;
        EXPECT_NEAR(AreaOf(out[1]), c.area, 1e-9) << c.what;
    }
}

TEST(PolygonOffsetEdge, AnArcEdgeStaysConcentric) {
    // Half disc of radius 2; its arc moved in by 1 leaves a half disc of radius 1 on the same chord
    // line plus the two end pieces of the diameter's band.
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(MakeRecord({{{-2, 0}, {2, 0, Pi}}}), 2, 1.0, &out), NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    EXPECT_NEAR(AreaOf(out[1]), Pi / 2, 1e-9);
    ASSERT_EQ(out[1].nArcs, 1);
    EXPECT_DOUBLE_EQ(std::fabs(Geometry::Arcs(out[1])[1].arcAngle), Pi);
}

// An edge offset on a thread of its own, so that a call that overruns its bound fails the test
// at the bound; the overrunning call is left to finish on that thread with its own copies.
struct TimedOffset {
    GSErrCode err = NoError;
    GS::VAArray<Geometry::Polygon2DData> out{50};
};
std::shared_ptr<TimedOffset> OffsetWithin(double seconds, const Geometry::Polygon2DData& rec, Int32 edge, double d) {
    auto run = std::make_shared<TimedOffset>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([run, done, rec, edge, d] {
        run->err = Geometry::OffsetPolygon2DDataEdge(rec, edge, d, &run->out);
        done->set_value();
    }).detach();
    if (ended.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) return nullptr;
    return run;
}

TEST(PolygonOffsetEdge, AHalfTurnArcMovedOutAnswersPromptlyWithItsBand) {
    // Triangles of half-turn arcs, edge 1 moved out: the result is the region with the half
    // ring between the arc and its moved copy added, the moved arc an arc again. The arc is
    // flattened into some thousand chords; the call must still answer well within the bound.
    struct Case {
        const char* what;
        Contour poly;
        double d;
        Int32 halfTurns;  // arcs of the result: the untouched ones and the moved one
    };
    const Case cases[] = {
        {"two arcs and a straight side", {{31.75, -15.75, Pi}, {31.5, 31.75, Pi}, {31.75, 11.5}}, -8, 2},
        {"three arcs", {{31.75, 31.75, Pi}, {-23, 31.75, Pi}, {31.75, -3, Pi}}, -7, 3},
        {"three arcs, the arc moved in", {{31.75, 31.75, Pi}, {-23, 31.75, Pi}, {31.75, -3, Pi}}, 8, 3},
    };
    for (const Case& c : cases) {
        const Geometry::Polygon2DData rec = MakeRecord({c.poly});
        const double r = std::hypot(c.poly[1].x - c.poly[0].x, c.poly[1].y - c.poly[0].y) / 2, r2 = r - c.d;
        const std::shared_ptr<TimedOffset> run = OffsetWithin(2.0, rec, 1, c.d);
        ASSERT_TRUE(run) << c.what << ": no answer within 2 s";
        ASSERT_EQ(run->err, NoError) << c.what;
        ASSERT_EQ(run->out.GetSize(), 1u) << c.what;
        const Geometry::Polygon2DData& got = run->out[1];
        EXPECT_EQ(Geometry::CheckPolygon2DData(got), NoError) << c.what;
        EXPECT_EQ(got.nContours, 1) << c.what;
        EXPECT_NEAR(AreaOf(got), AreaOf(rec) + Pi / 2 * (r2 * r2 - r * r), 1e-6) << c.what;
        ASSERT_EQ(got.nArcs, c.halfTurns) << c.what;
        for (Int32 a = 1; a <= got.nArcs; ++a) EXPECT_NEAR(std::fabs(Geometry::Arcs(got)[a].arcAngle), Pi, 1e-9) << c.what;
    }
    // Moved in by more than its radius of about 27.4, the arc would pass through its centre.
    const std::shared_ptr<TimedOffset> through = OffsetWithin(2.0, MakeRecord({cases[1].poly}), 1, 30);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->err, ErrParam);
    EXPECT_EQ(through->out.GetSize(), 0u);
}

TEST(PolygonOffsetEdge, ABandAgainstAStraightRunLeavesANotchNotAHoleOnTheEdge) {
    // The edge (2.25,-1.75)-(1,-1.75) runs on in a straight line to (0.25,-1.75), and an arc
    // meets it at the other end: both neighbours are joined square, so the band is the
    // rectangle over the edge. Clipper leaves it as a hole sharing the edge with the outline;
    // the result must be the notch.
    const Geometry::Polygon2DData rec = MakeRecord(
        {{{0.25, 1, -2.78291}, {2.25, -1.75}, {1, -1.75}, {0.25, -1.75, 2.39668}, {0, -1.5}, {0.5, -0.75}}});
    const double d = 0.70786177176750997;
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(Geometry::OffsetPolygon2DDataEdge(rec, 2, d, &out), NoError);
    ASSERT_EQ(out.GetSize(), 1u);
    EXPECT_EQ(out[1].nContours, 1);
    EXPECT_EQ(Geometry::CheckPolygon2DData(out[1]), NoError);
    EXPECT_NEAR(AreaOf(out[1]), AreaOf(rec) - 1.25 * d, 1e-6);
}

TEST(PolygonOffsetEdge, RefusesClosingRepeatsAndIndexesOutside) {
    Geometry::Polygon2DData rec = MakeRecord({Rect(0, 0, 1, 1), Rect(0.2, 0.2, 0.4, 0.4)});
    for (Int32 bad : {0, 5, 10, 11, -3}) {
        GS::VAArray<Geometry::Polygon2DData> out(50);
        EXPECT_EQ(Geometry::OffsetPolygon2DDataEdge(rec, bad, 0.1, &out), ErrParam) << bad;
        EXPECT_EQ(out.GetSize(), 0u);
    }
}

TEST(PolygonLibrary, FreeReleasesWorkingStorageAndTheLibraryStaysUsable) {
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(MakeRecord({Rect(0, 0, 2, 2)}), MakeRecord({Rect(1, 1, 3, 3)}), &out),
              NoError);
    Geometry::Free();
    ASSERT_EQ(Geometry::UnifyPolygon2DData(MakeRecord({Rect(0, 0, 2, 2)}), MakeRecord({Rect(1, 1, 3, 3)}), &out),
              NoError);
    ASSERT_EQ(out.GetSize(), 2u);
    EXPECT_NEAR(AreaOf(out[2]), 7, 1e-9);
}

// Snapping to the grid rounds as llround does (halves away from zero) wherever it is asked:
// at and next to every half step, for both signs, near and far from the origin, and beyond
// the range the inline rounding handles itself.
// A comb of many teeth, its right edge cut into many collinear pieces (so that many edges
// start at one x), is a region; with one vertex moved across a neighbouring edge it is not.
// Near the origin and far from it, so that the sweep sorts keys of both small and large spans.
TEST(PolygonGrid, LargeRingsWithManyEdgesAtOneXAreSweptExactly) {
    using Geometry::Grid::GPoint;
    for (const double origin : {0.0, 1e6}) {
        SCOPED_TRACE(origin);
        constexpr int teeth = 300, pieces = 120;
        std::vector<V> comb = {{origin, origin}};
        for (int k = 0; k < pieces; ++k) comb.push_back({origin + 2 * teeth, origin + 10.0 * k / pieces});
        for (int t = teeth - 1; t >= 0; --t) {
            comb.push_back({origin + 2 * t + 2, origin + 10});
            comb.push_back({origin + 2 * t + 1, origin + 10});
            comb.push_back({origin + 2 * t + 1, origin + 1});
            comb.push_back({origin + 2 * t, origin + 1});
        }
        auto rings_of = [](const std::vector<V>& c) {
            std::vector<std::vector<GPoint>> rings(1);
            for (const V& v : c) rings[0].push_back(Geometry::Grid::Snap(v.x, v.y));
            return rings;
        };
        auto rings = rings_of(comb);
        EXPECT_TRUE(Geometry::Grid::FormsRegion(rings));
        // The gap bottom right of tooth 150 moved left past the tooth on its other side.
        std::vector<V> crossed = comb;
        const std::size_t at = 1 + pieces + 4 * (teeth - 1 - 150) + 2;
        ASSERT_EQ(crossed[at].x, origin + 2 * 150 + 1);
        crossed[at].x = origin + 2 * 150 - 0.5;
        rings = rings_of(crossed);
        EXPECT_FALSE(Geometry::Grid::FormsRegion(rings));
    }
}

// Large rings, most of them with a vertex thrown somewhere at random, answered as a plain
// comparison of every pair of edges answers them (a ring that meets itself anywhere but at
// the shared ends of neighbouring edges is no region).
TEST(PolygonGrid, LargeRingsAreJudgedAsEveryPairOfEdgesJudgesThem) {
    using Geometry::Grid::GPoint;
    using Wide = __int128;
    auto orient = [](GPoint a, GPoint b, GPoint c) {
        const Wide o = Wide(b.x - a.x) * (c.y - a.y) - Wide(b.y - a.y) * (c.x - a.x);
        return o > 0 ? 1 : (o < 0 ? -1 : 0);
    };
    auto on = [](GPoint a, GPoint b, GPoint p) {  // p, on the line a-b, lies within its box
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    auto meet = [&](GPoint a, GPoint b, GPoint c, GPoint d) {
        const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
        if (o1 * o2 < 0 && o3 * o4 < 0) return true;
        return (o1 == 0 && on(a, b, c)) || (o2 == 0 && on(a, b, d)) || (o3 == 0 && on(c, d, a)) ||
               (o4 == 0 && on(c, d, b));
    };
    auto brute = [&](const std::vector<GPoint>& r) {
        const std::size_t m = r.size();
        for (std::size_t i = 0; i < m; ++i) {
            const GPoint a = r[(i + m - 1) % m], b = r[i], c = r[(i + 1) % m];
            if (orient(a, b, c) == 0 && Wide(b.x - a.x) * (c.x - b.x) + Wide(b.y - a.y) * (c.y - b.y) < 0) return false;
        }
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = i + 2; j < m; ++j) {
                if (i == 0 && j == m - 1) continue;  // neighbours across the closing edge
                if (meet(r[i], r[(i + 1) % m], r[j], r[(j + 1) % m])) return false;
            }
        return true;
    };
    std::mt19937_64 random(20261226);
    int valid = 0, invalid = 0;
    for (int round = 0; round < 60; ++round) {
        // A star: vertices in order of angle at random radii, which never cross.
        const int n = 300 + static_cast<int>(random() % 400);
        const std::int64_t far = round % 2 ? 100'000'000'000'000 : 0;
        std::vector<GPoint> ring;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * Pi * k / n;
            const double r = 1e8 * (5 + static_cast<double>(random() % 1000) / 100);
            ring.push_back({far + std::llround(r * std::cos(a)), std::llround(r * std::sin(a))});
        }
        if (round % 4 != 0) {
            const std::size_t at = random() % ring.size();
            ring[at] = {far + static_cast<std::int64_t>(random() % 3'000'000'000) - 1'500'000'000,
                        static_cast<std::int64_t>(random() % 3'000'000'000) - 1'500'000'000};
        }
        const bool expected = brute(ring);
        std::vector<std::vector<GPoint>> rings{ring};
        EXPECT_EQ(Geometry::Grid::FormsRegion(rings), expected) << "round " << round;
        (expected ? valid : invalid)++;
    }
    EXPECT_GT(valid, 0);
    EXPECT_GT(invalid, 0);
}

// Rings with more edges than are compared pair by pair (every edge cut into pieces), at the
// places where the sweep of the rings' runs (stretches along which x never turns back) could
// slip: runs that meet only at a point or along a stretch, crossings at the sweep's start and
// end, runs that start at one x, runs straight up or down, the closing edge. Each ring set is
// also asked mirrored, turned a quarter (so that runs become vertical), started elsewhere,
// and moved far out and stretched (so that 64-bit products no longer suffice); and read in place
// from rings laid end to end, every point repeated and each ring closed by its first point.
TEST(PolygonGrid, LargeRingsAreJudgedAtTheSweepsEdgeCases) {
    using Geometry::Grid::GPoint;
    using Rings = std::vector<std::vector<GPoint>>;
    struct Case {
        const char* what;
        Rings rings;
        bool region;
    };
    const std::vector<GPoint> outline = {{0, 0}, {12, 0}, {12, 12}, {0, 12}};
    const Case cases[] = {
        {"a square", {outline}, true},
        {"a bow tie", {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}, false},
        {"a vertex on an edge of another run", {{{0, 0}, {6, 0}, {6, 6}, {3, 0}, {0, 6}}}, false},
        {"a stretch run back along another run", {{{0, 0}, {6, 0}, {6, 3}, {4, 3}, {4, 0}, {2, 0}, {2, -3}, {0, -3}}}, false},
        {"a crossing at the sweep's start", {{{0, 3}, {30, 3}, {30, 9}, {0, 9}, {3, 0}}}, false},
        {"a crossing at the sweep's end", {{{0, 3}, {30, 3}, {27, 0}, {30, 9}, {0, 9}}}, false},
        {"a notch that reaches the far side", {{{0, 0}, {8, 0}, {8, 4}, {4, 4}, {8, 2}, {0, 2}}}, false},
        {"a notch short of the far side", {{{0, 0}, {8, 0}, {8, 4}, {0, 4}, {6, 2}}}, true},
        {"two teeth meeting tip to tip", {{{0, 0}, {8, 0}, {8, 6}, {4, 3}, {6, 6}, {2, 6}, {4, 3}, {0, 6}}}, false},
        {"holes that start at one x and touch at a vertex", {outline, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}}, true},
        {"holes that start at one x and share an edge", {outline, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{2, 4}, {4, 4}, {4, 6}, {2, 6}}}, false},
        {"holes one above the other at one x", {outline, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, {{2, 6}, {4, 6}, {4, 8}, {2, 8}}}, true},
        {"a hole touching the outline at a vertex", {outline, {{0, 6}, {4, 4}, {4, 8}}}, true},
        {"a hole along the outline's edge", {outline, {{0, 4}, {4, 4}, {4, 8}, {0, 8}}}, false},
        {"a hole across the outline", {outline, {{-2, 4}, {4, 4}, {4, 8}, {-2, 8}}}, false},
        {"a hole outside", {outline, {{14, 4}, {16, 4}, {16, 8}, {14, 8}}}, false},
        {"a spike", {{{0, 0}, {12, 0}, {12, 4}, {16, 4}, {12, 4}, {12, 12}, {0, 12}}}, false},
    };
    auto cut = [](const std::vector<GPoint>& r) {  // every edge in five pieces
        std::vector<GPoint> out;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const GPoint a = r[i], b = r[(i + 1) % r.size()];
            for (std::int64_t k = 0; k < 5; ++k) out.push_back({a.x * 5 + (b.x - a.x) * k, a.y * 5 + (b.y - a.y) * k});
        }
        return out;
    };
    const struct {
        const char* what;
        GPoint (*move)(GPoint);
    } variants[] = {
        {"as drawn", [](GPoint p) { return p; }},
        {"mirrored", [](GPoint p) { return GPoint{-p.x, p.y}; }},
        {"turned a quarter", [](GPoint p) { return GPoint{-p.y, p.x}; }},
        {"far out and stretched", [](GPoint p) { return GPoint{100'000'000'000'000 + p.x * 1'000'000'000, p.y * 1'000'000'000}; }},
    };
    for (const Case& c : cases)
        for (const auto& v : variants)
            for (const std::size_t start : {std::size_t(0), std::size_t(7)}) {
                Rings rings;
                for (const std::vector<GPoint>& r : c.rings) {
                    std::vector<GPoint> moved = cut(r);
                    for (GPoint& p : moved) p = v.move(p);
                    std::rotate(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(start % moved.size()), moved.end());
                    rings.push_back(std::move(moved));
                }
                std::vector<GPoint> points;
                std::vector<std::uint32_t> sizes;
                for (const std::vector<GPoint>& r : rings) {
                    for (const GPoint& p : r) points.insert(points.end(), 2, p);
                    points.push_back(r.front());
                    sizes.push_back(static_cast<std::uint32_t>(2 * r.size() + 1));
                }
                const std::vector<GPoint> laid = points;
                EXPECT_EQ(Geometry::Grid::FormsRegion(rings), c.region) << c.what << ", " << v.what << ", from point " << start;
                EXPECT_EQ(Geometry::Grid::FormsRegion(points.data(), sizes.data(), sizes.size()), c.region)
                    << c.what << ", " << v.what << ", from point " << start << ", read in place";
                EXPECT_EQ(points, laid);
            }
}

TEST(PolygonGrid, SnappingRoundsAsLlroundDoes) {
    const double centres[] = {0.0, 1.0, 123.456, 99999.99, 1e7, 4.5035996e7, 1e9, 1e12};
    for (const double centre : centres)
        for (const double sign : {1.0, -1.0})
            for (int k = -40; k <= 40; ++k) {
                const double steps = std::round(centre * Geometry::Grid::StepsPerUnit) + k + 0.5;
                for (double v : {steps / Geometry::Grid::StepsPerUnit, (steps - 0.5) / Geometry::Grid::StepsPerUnit}) {
                    v *= sign;
                    for (const double probe : {std::nextafter(v, -1e300), v, std::nextafter(v, 1e300)})
                        ASSERT_EQ(Geometry::Grid::Snap(probe), std::llround(probe * Geometry::Grid::StepsPerUnit))
                            << probe;
                }
            }
}

// The rounding itself, on values where rounding is decided: halves and their neighbours in every
// binade, both sides of 2^52, values that are not finite, and random bit patterns and sizes.
TEST(PolygonGrid, RoundingHalfAwayIsLlroundForEveryDouble) {
    std::vector<double> values = {0.0, -0.0, 0.49999999999999994, 0.5, 1.5, 2.5, 0x1p52 - 0.5, 0x1p52, 0x1p52 + 1,
                                  0x1p53 + 2, 0x1p62, 1e300, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int e = -1074; e <= 1023; ++e)
        for (const double base : {std::ldexp(1.0, e), std::ldexp(1.5, e), std::ldexp(1.0, e) + 0.5}) {
            double below = base, above = base;
            for (int k = 0; k < 4; ++k) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, 1e308);
            }
        }
    std::mt19937_64 random(20261227);
    for (int k = 0; k < 200000; ++k) {
        const std::uint64_t bits = random();
        values.push_back(std::bit_cast<double>(bits));
        values.push_back(std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(random() % 110)));
        values.push_back(std::floor(values.back()) + 0.5);
    }
    for (const double v : values)
        for (const double s : {v, -v}) ASSERT_EQ(Geometry::Grid::RoundHalfAway(s), std::llround(s)) << s;
}

// Both coordinates snapped at once as each alone; a coordinate beyond the library's size is
// marked and answered as 0.
TEST(PolygonGrid, PointsSnapAsTheirCoordinatesDo) {
    using Geometry::Grid::Pair;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> within(-Geometry::Grid::MaxCoordinate, Geometry::Grid::MaxCoordinate);
    for (int k = 0; k < 100000; ++k) {
        const double x = k % 2 ? within(random) : std::ldexp(within(random), -static_cast<int>(random() % 40)),
                     y = std::nextafter(std::round(x * 1e8) / 1e8 + 5e-9, 1e300);
        Pair marks = {1.0, 1.0};
        ASSERT_EQ(Geometry::Grid::SnapWithin(Pair{x, y}, marks), Geometry::Grid::Snap(x, y)) << x << " " << y;
        ASSERT_TRUE(marks[0] == 1.0 && marks[1] == 1.0) << x << " " << y;
    }
    for (const double out : {std::nextafter(Geometry::Grid::MaxCoordinate, 1e300), -1e300,
                             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Pair marks = {1.0, 1.0};
        EXPECT_EQ(Geometry::Grid::SnapWithin(Pair{out, Geometry::Grid::MaxCoordinate}, marks),
                  (Geometry::Grid::GPoint{0, 1000000000000000}));
        EXPECT_EQ(marks[0], 0.0) << out;
        EXPECT_EQ(marks[1], 1.0) << out;
    }
}

}  // namespace

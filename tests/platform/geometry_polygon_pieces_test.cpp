// The polygon booleans answer one result piece per region: pieces of one call share no stretch
// of edge, through the records and the plain entry alike; and operands that the record check
// accepts always get an answer, slivers one grid step wide included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/polygon_records.h"

namespace {

using namespace polygon_records;
using Geometry::PolygonOperation;
using polygon_records::GridPiece;
using polygon_records::GridRing;

GSErrCode RecordOp(PolygonOperation op, const Geometry::Polygon2DData& a, const Geometry::Polygon2DData& b,
                   GS::VAArray<Geometry::Polygon2DData>* out) {
    switch (op) {
        case PolygonOperation::Union: return Geometry::UnifyPolygon2DData(a, b, out);
        case PolygonOperation::Intersection: return Geometry::IntersectPolygon2DData(a, b, out, nullptr, 0.0);
        case PolygonOperation::Difference: return Geometry::SubstractPolygon2DData(a, b, out);
    }
    return ErrParam;
}

struct Case {
    const char* what;
    PolygonOperation op;
    std::vector<Contour> a, b;
    std::size_t pieces;
    double area;
};

// Both entries answer the case: no error, the pieces and area expected, no two pieces sharing
// a stretch of edge, every piece a well-formed record.
void ExpectAnswered(const Case& c) {
    SCOPED_TRACE(c.what);
    const Geometry::Polygon2DData ra = MakeRecord(c.a), rb = MakeRecord(c.b);
    ASSERT_EQ(Geometry::CheckPolygon2DData(ra), NoError);
    ASSERT_EQ(Geometry::CheckPolygon2DData(rb), NoError);
    GS::VAArray<Geometry::Polygon2DData> out(50);
    ASSERT_EQ(RecordOp(c.op, ra, rb, &out), NoError);
    const std::vector<GridPiece> records = PiecesOf(out);
    EXPECT_EQ(records.size(), c.pieces);
    EXPECT_NEAR(GridArea(records), c.area, 1e-7);
    EXPECT_EQ(PairsSharingAnEdge(records), 0);
    for (UInt32 i = 1; i <= out.GetSize(); ++i) EXPECT_EQ(Geometry::CheckPolygon2DData(out[i]), NoError);

    const Plain pa(c.a), pb(c.b);
    Geometry::PlainPolygon2DResults plain;
    ASSERT_EQ(Geometry::PlainPolygon2DBoolean(c.op, pa.view(), pb.view(), &plain), NoError);
    const std::vector<GridPiece> plainPieces = PiecesOf(plain);
    EXPECT_EQ(plainPieces, records);
}

TEST(PolygonPieces, MembersSharingPartOfAnEdgeUniteIntoOnePiece) {
    const Case cases[] = {
        {"a short member standing on part of a member's head", PolygonOperation::Union, {Rect(0, 0, 1, 4)},
         {Rect(0.2, 4, 0.5, 6)}, 1, 4.6},
        {"the same turned a quarter (x and y swapped)", PolygonOperation::Union, {Rect(0, 0, 4, 1)},
         {Rect(4, 0.2, 6, 0.5)}, 1, 4.6},
        {"a stud on a plate", PolygonOperation::Union, {Rect(0, 0, 3, 0.045)}, {Rect(0.6, 0.045, 0.645, 2.4)}, 1,
         3 * 0.045 + 0.045 * 2.355},
        {"members end to end, overlapping part of the shared edge", PolygonOperation::Union, {Rect(0, 0, 0.09, 1)},
         {Rect(0.045, 1, 0.135, 2)}, 1, 0.18},
        {"members side by side, one longer", PolygonOperation::Union, {Rect(0, 0, 2, 0.045)},
         {Rect(0.5, 0.045, 1.2, 0.09)}, 1, 2 * 0.045 + 0.7 * 0.045},
        {"members touching at a corner stay apart", PolygonOperation::Union, {Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}, 2,
         2},
    };
    for (const Case& c : cases) ExpectAnswered(c);
}

TEST(PolygonPieces, AHoleOpeningOntoACutAlongTwoStretchesLeavesTheBlockItEnclosed) {
    // A wall with a U-shaped opening whose feet stand on the cut: the cut opens the U at both
    // feet, leaving the block between its arms apart.
    const Contour u = {{2, 1}, {3, 1}, {3, 4}, {6, 4}, {6, 1}, {7, 1}, {7, 8}, {2, 8}};
    const Contour uClockwise(u.rbegin(), u.rend());
    const Case cases[] = {
        {"square with a U hole less the strip under it", PolygonOperation::Difference,
         {Rect(0, 0, 10, 10), uClockwise}, {Rect(0, 0, 10, 1)}, 2, 64},
        {"the same with the hole given counter-clockwise", PolygonOperation::Difference, {Rect(0, 0, 10, 10), u},
         {Rect(0, 0, 10, 1)}, 2, 64},
        {"the strip less the square keeps nothing", PolygonOperation::Difference, {Rect(0, 0, 10, 1)},
         {Rect(0, 0, 10, 10), u}, 0, 0},
        {"the strip and the square united", PolygonOperation::Union, {Rect(0, 0, 10, 10), u}, {Rect(0, 0, 10, 1)}, 1,
         74},
    };
    for (const Case& c : cases) ExpectAnswered(c);
}

}  // namespace

namespace {

using Geometry::Grid::GPoint;

GridRing Square(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The loops the boundary of the rings makes, cut at their pinches, by twice their areas.
std::vector<__int128> LoopsOf(std::vector<GridRing> rings) {
    EXPECT_TRUE(Geometry::Grid::DissolveSharedEdges(rings));
    std::vector<__int128> areas;
    std::vector<GridRing> loops;
    for (const GridRing& r : rings) {
        Geometry::Grid::SplitAtPinches(r, loops);
        for (const GridRing& l : loops) areas.push_back(Geometry::Grid::TwiceArea(l));
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

TEST(PolygonPieces, SharedStretchesAreTakenOutAndPointsTouchingStayApart) {
    const GridRing hole = {{0, 2}, {2, 3}, {2, 1}};  // clockwise, touching the outline's left side at (0, 2)
    struct Case {
        const char* what;
        std::vector<GridRing> rings;
        std::vector<__int128> loops;  // twice their areas, in order
    };
    const Case cases[] = {
        {"squares sharing a whole edge", {Square(0, 0, 1, 1), Square(1, 0, 2, 1)}, {4}},
        {"a square on part of another's top", {Square(0, 0, 4, 1), Square(1, 1, 2, 3)}, {12}},
        {"squares touching at a corner stay two", {Square(0, 0, 1, 1), Square(1, 1, 2, 2)}, {2, 2}},
        {"a corner on another's edge stays two", {Square(0, 0, 4, 1), {{2, 1}, {3, 2}, {1, 2}}}, {2, 8}},
        {"a hole touching its outline at a point stays a hole", {Square(0, 0, 4, 4), hole}, {-4, 32}},
        {"a hole against its outline along an edge opens into it",
         {Square(0, 0, 4, 4), {{0, 1}, {0, 3}, {2, 3}, {2, 1}}},
         {24}},
        {"an island filling its hole leaves the outline whole",
         {Square(0, 0, 4, 4), {{1, 1}, {1, 3}, {3, 3}, {3, 1}}, Square(1, 1, 3, 3)},
         {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoopsOf(c.rings), c.loops);
    }
}

}  // namespace

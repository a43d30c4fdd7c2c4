// Polygon records built by hand for the polygon library's tests.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/geometry/PolygonGrid.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace polygon_records {

inline constexpr double Pi = 3.14159265358979323846;

// A sweep of 0 marks a straight edge, which gets no arc entry in the record.
struct V {
    double x, y, sweep = 0.0;  // sweep of the edge that starts here
};
using Contour = std::vector<V>;

// A record in the library's layout, built by hand (contours closed by a repeat).
inline Geometry::Polygon2DData MakeRecord(const std::vector<Contour>& contours) {
    // The first pass counts, so that the handles can be allocated at full size before anything is
    // written. Each contour needs one extra vertex for the closing repeat: one rectangle gives nv
    // = 5 and na = 0.
    Int32 nv = 0, na = 0;
    for (const auto& c : contours) {
        nv += static_cast<Int32>(c.size()) + 1;
        for (const V& v : c) na += v.sweep != 0.0;
    }
    Int32 nc = static_cast<Int32>(contours.size());
    // Entries are numbered from 1, so each block has one more slot than entries, and clearing
    // leaves slot 0 at zero. A rectangle's five vertices take (5 + 1) * 16 = 96 bytes.
    GSHandle vh = BMAllocateHandle((nv + 1) * 16, ALLOCATE_CLEAR, 0);
    GSHandle ah = BMAllocateHandle((na + 1) * 16, ALLOCATE_CLEAR, 0);
    GSHandle eh = BMAllocateHandle((nc + 1) * 4, ALLOCATE_CLEAR, 0);
    Geometry::Polygon2DData rec;
    // This must come before the loops, since Coords, Arcs and ContourEnds reach the blocks through
    // the record.
    Geometry::InitPolygon2DData(&rec, nv, vh, na, ah, nc, eh);
    Int32 c = 0, a = 0, k = 0;
    for (const auto& ct : contours) {
        // The loop runs one step past the last vertex, and the remainder brings that step back to
        // vertex 0. A contour therefore needs at least one vertex, as a remainder by zero is
        // undefined.
        for (std::size_t i = 0; i <= ct.size(); ++i) {
            const V& v = ct[i % ct.size()];
            Geometry::Coords(rec)[++c] = {v.x, v.y};
            // c already is the number of the edge's first vertex, so the edge ends at c + 1.
            // Leaving out the repeat keeps the first edge's arc from being entered twice, which
            // would overrun the na counted above.
            if (i < ct.size() && v.sweep != 0.0) Geometry::Arcs(rec)[++a] = {c, c + 1, v.sweep};
        }
        // The end is the number of the closing repeat: two rectangles give the ends 0, 5 and 10,
        // counting the zero in slot 0.
        Geometry::ContourEnds(rec)[++k] = static_cast<UInt32>(c);
    }
    return rec;
}

// Counterclockwise, with y pointing up, when x0 < x1 and y0 < y1; swapping x0 and x1 turns the
// direction round.
inline Contour Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The same contours as plain arrays.
struct Plain {
    // Unlike in a record, contours here carry no closing repeat, and sweeps are dropped, so a
    // rectangle has size 4.
    std::vector<Geometry::Coord2D> coords;
    std::vector<UInt32> sizes;
    explicit Plain(const std::vector<Contour>& contours) {
        for (const Contour& c : contours) {
            for (const V& v : c) coords.push_back({v.x, v.y});
            sizes.push_back(static_cast<UInt32>(c.size()));
        }
    }
    // The view borrows the vectors' storage, so it must not be used after this object is gone.
    Geometry::PlainPolygon2D view() const { return {coords.data(), sizes.data(), static_cast<Int32>(sizes.size())}; }
};

// A result as grid rings: every piece's contours, outline first.
using GridRing = std::vector<Geometry::Grid::GPoint>;
using GridPiece = std::vector<GridRing>;

inline std::vector<GridPiece> PiecesOf(const GS::VAArray<Geometry::Polygon2DData>& out) {
    std::vector<GridPiece> pieces;
    for (UInt32 i = 1; i <= out.GetSize(); ++i) {
        const Geometry::Polygon2DData& r = out[i];
        pieces.emplace_back();
        for (Int32 k = 1; k <= r.nContours; ++k) {
            pieces.back().emplace_back();
            // Starting after the previous end and stopping before this one leaves out the repeat:
            // for a first rectangle with end 5, vertices 1 to 4 are taken.
            for (UInt32 v = Geometry::ContourEnds(r)[k - 1] + 1; v < Geometry::ContourEnds(r)[k]; ++v)
                pieces.back().back().push_back(Geometry::Grid::Snap(Geometry::Coords(r)[v].x, Geometry::Coords(r)[v].y));
        }
    }
    return pieces;
}

inline std::vector<GridPiece> PiecesOf(const Geometry::PlainPolygon2DResults& out) {
    std::vector<GridPiece> pieces;
    // Both positions run on over all pieces, because the sizes and coordinates lie end to end in
    // flat arrays.
    std::size_t contour = 0, at = 0;
    for (const UInt32 contours : out.polygonContours) {
        pieces.emplace_back();
        for (UInt32 k = 0; k < contours; ++k, ++contour) {
            pieces.back().emplace_back();
            for (UInt32 v = 0; v < out.contourSizes[contour]; ++v, ++at)
                pieces.back().back().push_back(Geometry::Grid::Snap(out.coords[at].x, out.coords[at].y));
        }
    }
    return pieces;
}

// The two edges p1-p2 and q1-q2 lie on one line and overlap along a stretch of positive length.
inline bool ShareStretch(Geometry::Grid::GPoint p1, Geometry::Grid::GPoint p2, Geometry::Grid::GPoint q1,
                  Geometry::Grid::GPoint q2) {
    // The sign tells on which side of the line a-b the point c lies, and 0 means on it. The
    // products are taken in 128 bits, as multiplying two large grid differences could overflow 64.
    auto orient = [](Geometry::Grid::GPoint a, Geometry::Grid::GPoint b, Geometry::Grid::GPoint c) {
        return static_cast<__int128>(b.x - a.x) * (c.y - a.y) - static_cast<__int128>(b.y - a.y) * (c.x - a.x);
    };
    if (orient(p1, p2, q1) != 0 || orient(p1, p2, q2) != 0) return false;
    // On a vertical line all x values are equal, so positions are then compared by y.
    const bool alongX = p1.x != p2.x;
    auto key = [alongX](Geometry::Grid::GPoint p) { return alongX ? p.x : p.y; };
    const std::int64_t from = std::max(std::min(key(p1), key(p2)), std::min(key(q1), key(q2)));
    const std::int64_t to = std::min(std::max(key(p1), key(p2)), std::max(key(q1), key(q2)));
    // Touching at one point does not count: stretches 0 to 10 and 10 to 20 give 10 < 10, while 0
    // to 10 and 5 to 20 give 5 < 10.
    return from < to;
}

// How many pairs of pieces share a stretch of edge (every edge against every edge).
inline int PairsSharingAnEdge(const std::vector<GridPiece>& pieces) {
    int pairs = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            // One common stretch settles the pair, so the flag stops the edge loops and the pair
            // adds 1 however many edges it shares.
            bool shared = false;
            for (const GridRing& a : pieces[i])
                for (const GridRing& b : pieces[j])
                    for (std::size_t u = 0; u < a.size() && !shared; ++u)
                        for (std::size_t v = 0; v < b.size() && !shared; ++v)
                            shared = ShareStretch(a[u], a[(u + 1) % a.size()], b[v], b[(v + 1) % b.size()]);
            pairs += shared;
        }
    return pairs;
}

inline double GridArea(const std::vector<GridPiece>& pieces) {
    double area = 0;
    for (const GridPiece& p : pieces)
        for (const GridRing& r : p) area += static_cast<double>(Geometry::Grid::TwiceArea(r)) / 2e16;
    return area;
}

}  // namespace polygon_records

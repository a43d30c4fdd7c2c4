// Polygon records built by hand for the polygon library's tests.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/geometry/Polygon2DData.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace polygon_records {

inline constexpr double Pi = 3.14159265358979323846;

struct V {
    double x, y, sweep = 0.0;  // sweep of the edge that starts here
};
using Contour = std::vector<V>;

// A record in the library's layout, built by hand (contours closed by a repeat).
inline Geometry::Polygon2DData MakeRecord(const std::vector<Contour>& contours) {
    Int32 nv = 0, na = 0;
    for (const auto& c : contours) {
        nv += static_cast<Int32>(c.size()) + 1;
        for (const V& v : c) na += v.sweep != 0.0;
    }
    Int32 nc = static_cast<Int32>(contours.size());
    GSHandle vh = BMAllocateHandle((nv + 1) * 16, ALLOCATE_CLEAR, 0);
    GSHandle ah = BMAllocateHandle((na + 1) * 16, ALLOCATE_CLEAR, 0);
    GSHandle eh = BMAllocateHandle((nc + 1) * 4, ALLOCATE_CLEAR, 0);
    Geometry::Polygon2DData rec;
    Geometry::InitPolygon2DData(&rec, nv, vh, na, ah, nc, eh);
    Int32 c = 0, a = 0, k = 0;
    for (const auto& ct : contours) {
        for (std::size_t i = 0; i <= ct.size(); ++i) {
            const V& v = ct[i % ct.size()];
            Geometry::Coords(rec)[++c] = {v.x, v.y};
            if (i < ct.size() && v.sweep != 0.0) Geometry::Arcs(rec)[++a] = {c, c + 1, v.sweep};
        }
        Geometry::ContourEnds(rec)[++k] = static_cast<UInt32>(c);
    }
    return rec;
}

inline Contour Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace polygon_records

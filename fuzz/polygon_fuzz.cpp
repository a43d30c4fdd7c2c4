// Polygon records: two records made from the input (well formed or not), put through every
// call of the polygon library. A call that fails appends nothing to its result; every record
// a call answers passes the record check.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/geometry/Polygon2DData.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace {

constexpr double pi = 3.14159265358979323846;

// A coordinate on a grid of quarters from -32 to 32: near and shared points are common.
double coordinate(fuzz::Bytes& in) { return (int(in.next()) - 128) / 4.0; }

// One to four contours of three to ten vertices, each closed by a repeat, some edges arcs.
// One flag byte spoils the record in one of a few ways, so that the check meets bad ones.
Geometry::Polygon2DData make_record(fuzz::Bytes& in) {
    const int contours = 1 + in.next() % 4;
    std::vector<Geometry::Coord2D> coords(1, Geometry::Coord2D{0, 0});
    std::vector<Geometry::PolyArc> arcs(1, Geometry::PolyArc{0, 0, 0});
    std::vector<UInt32> ends(1, 0);
    for (int c = 0; c < contours; ++c) {
        const int n = 3 + in.next() % 8;
        const std::size_t first = coords.size();
        for (int i = 0; i < n; ++i) {
            const double x = coordinate(in);
            coords.push_back({x, coordinate(in)});
            const std::uint8_t arc = in.next();
            if (arc >= 224) {
                const Int32 at = Int32(coords.size() - 1);
                arcs.push_back({at, at + 1, (int(arc) - 240 + (arc >= 240)) * pi / 16.0});
            }
        }
        coords.push_back(coords[first]);
        ends.push_back(UInt32(coords.size() - 1));
    }
    const std::uint8_t spoil = in.next();
    if (spoil == 1) ends.back() -= 1;                                  // a contour without its repeat
    if (spoil == 2 && ends.size() > 2) std::swap(ends[1], ends[2]);    // contour ends out of order
    if (spoil == 3 && arcs.size() > 1) arcs.back().begIndex = Int32(ends.back());  // an arc on a closing repeat
    if (spoil == 4) coords[1].x = std::nan("");
    auto handle = [](const void* from, std::size_t bytes) {
        GSHandle h = BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0);
        std::memcpy(*h, from, bytes);
        return h;
    };
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record, Int32(coords.size() - 1), handle(coords.data(), coords.size() * sizeof coords[0]),
                                Int32(arcs.size() - 1), handle(arcs.data(), arcs.size() * sizeof arcs[0]),
                                Int32(ends.size() - 1), handle(ends.data(), ends.size() * sizeof ends[0]));
    return record;
}

// Every record the call appended passes the check; a failed call appended nothing.
void check_results(GSErrCode err, const GS::VAArray<Geometry::Polygon2DData>& results, UInt32 before, const char* call) {
    if (err != NoError) {
        fuzz::check(results.GetSize() == before, "a failed call appends nothing", call);
        return;
    }
    for (UInt32 i = before + 1; i <= results.GetSize(); ++i)
        fuzz::check(Geometry::CheckPolygon2DData(results[i]) == NoError, "every result passes the record check", call);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Bytes in(data, size);
    const Geometry::Polygon2DData a = make_record(in), b = make_record(in);
    const double distance = (int(in.next()) - 128) / 16.0;
    const Int32 contour = 1 + in.next() % 3;
    const Int32 edge = 1 + in.next() % 12;
    GS::VAArray<Geometry::Polygon2DData> results;
    results.Push(Geometry::Polygon2DData(a));  // something there before: a failure must leave it alone
    UInt32 before = results.GetSize();
    check_results(Geometry::UnifyPolygon2DData(a, b, &results), results, before, "union");
    before = results.GetSize();
    Geometry::RelativePosition position = Geometry::RelativePosition::Disjoint;
    check_results(Geometry::IntersectPolygon2DData(a, b, &results, &position, 1e-6), results, before, "intersection");
    before = results.GetSize();
    check_results(Geometry::SubstractPolygon2DData(a, b, &results), results, before, "subtraction");
    before = results.GetSize();
    check_results(Geometry::ResizePolygon2DDataContour(a, contour, distance, &results), results, before, "contour resize");
    before = results.GetSize();
    check_results(Geometry::OffsetPolygon2DDataEdge(a, edge, distance, &results), results, before, "edge offset");
    Geometry::Box2DData box;
    Geometry::GetPolygon2DDataBoundBox(a, &box);
    Geometry::Polygon2DData oriented(b);
    Int32 reversed = 0;
    double area = 0;
    if (Geometry::OrientPolygon2DData(&oriented, &reversed, &area, &box) == NoError)
        fuzz::check(Geometry::CheckPolygon2DData(oriented) == NoError, "an oriented record passes the record check");
    return 0;
}

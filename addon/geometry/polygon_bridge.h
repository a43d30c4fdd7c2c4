// The bridge between Archi_polygon and the host's polygon library (Geometry::Polygon2DData).
// The conversions and operations are members of Archi_polygon (polygon.h); this header
// names what the bridge shares with its callers.
#pragma once
#include "geometry/polygon.h"
#include "platform/geometry/Polygon2DData.hpp"

namespace Archi_frame {

// Growth step of the host result arrays.
constexpr UInt32 host_result_growth = 50;
// Tolerance handed to the host intersection.
constexpr double host_intersection_tolerance = 1e-5;

// A host record built from a polygon and freed when it goes out of scope.
class host_polygon_record {
public:
    explicit host_polygon_record(const Archi_polygon& polygon) { polygon.to_polygon_2d_data(record_); }
    ~host_polygon_record() { Geometry::FreePolygon2DData(&record_); }
    host_polygon_record(const host_polygon_record&) = delete;
    host_polygon_record& operator=(const host_polygon_record&) = delete;

    const Geometry::Polygon2DData& get() const { return record_; }

private:
    Geometry::Polygon2DData record_;
};

}  // namespace Archi_frame

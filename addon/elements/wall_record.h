// The wall part of the host's element record (its first 408 bytes), kept whole, with typed
// access to its fields and the plan geometry that follows from them alone: reference line
// and arc, normals, the span the wall or its core occupies across the reference line, the
// centre vector and centre lines, the box, and the readings of the plan outline. The wall
// wrappers keep one of these as their record block; what needs the host (the outline, the
// 3D model, composites) is theirs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "api/host_records.h"
#include "api/record.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

// The interval [lo, hi] along the reference normal that the wall (or its composite core)
// occupies, measured from the reference line.
struct Archi_wall_span {
    double lo = 0.0;
    double hi = 0.0;
    double centre() const { return lo + (hi - lo) / 2.0; }
};

class Archi_wall_record {
public:
    using block = api::Record<api::rec::element::WallPart>;

    Archi_wall_record() = default;
    // The first 408 bytes of a 2768-byte element record.
    explicit Archi_wall_record(const void* element_record) { assign(element_record); }
    void assign(const void* element_record);
    void copy_into(void* element_record) const;
    void* data() { return block_.data(); }
    const void* data() const { return block_.data(); }

    template <typename T> T get(std::size_t offset) const { return block_.get<T>(offset); }
    template <typename T> void set(std::size_t offset, const T& v) { block_.set<T>(offset, v); }

    // Fields.
    std::uint32_t kind() const { return get<std::uint32_t>(api::rec::element::WallKind); }
    std::int32_t reference_line_location() const { return get<std::int32_t>(api::rec::element::WallReferenceLocation); }
    double thickness() const { return get<double>(api::rec::element::WallThickness); }
    double end_thickness() const { return get<double>(api::rec::element::WallEndThickness); }
    double reference_offset() const { return get<double>(api::rec::element::WallOffset); }
    double end_offset() const { return get<double>(api::rec::element::WallEndOffset); }
    double wall_height() const { return get<double>(api::rec::element::WallHeight); }
    double base_height() const { return get<double>(api::rec::element::WallBaseHeight); }
    double arc_angle() const { return get<double>(api::rec::element::WallArcAngle); }
    std::int16_t fill_index() const { return get<std::int16_t>(api::rec::element::WallFill); }
    std::int32_t contour_count() const { return get<std::int32_t>(api::rec::element::WallPolygonCounts + api::rec::polygon_memo::Contours); }
    // Start and end at z = 0, and with the base height as z.
    Archi_point start() const;
    Archi_point end() const;
    Archi_point start_point() const;
    Archi_point end_point() const;
    // x, y from the point, the base height from its z.
    void set_start(const Archi_point& p);
    void set_end(const Archi_point& p);
    std::string name_field() const;
    // At most the first 15 characters, then a zero in the 16th.
    void set_name_field(const std::string& name);

    // Plan geometry.
    Archi_segment reference_line() const { return Archi_segment(start(), end()); }
    Archi_edge reference_arc() const { return Archi_edge(start(), end(), arc_angle()); }
    Archi_point direction() const { return reference_line().direction(); }
    // Counter-clockwise from +x, in [0, 2pi).
    double direction_angle() const;
    double radius(bool absolute) const { return reference_arc().radius(absolute); }
    // n: the unit plan normal to the right of start -> end.
    Archi_point line_normal() const { return reference_line().normal_vector(); }
    // N: n, reversed for the location codes 0 and 3.
    Archi_point reference_normal() const;
    Archi_point body_side_normal() const;
    Archi_point open_side_normal() const;
    // o': half the thickness for the codes 1 and 3, else the offset.
    double effective_offset() const;
    // The whole wall's span, or the core's given the composite's thickness before the core
    // and the core's own thickness.
    Archi_wall_span span() const;
    Archi_wall_span core_span(double before_core, double core) const;
    // N times the middle of the span.
    Archi_point centre_vector(const Archi_wall_span& s) const { return reference_normal() * s.centre(); }
    // The reference arc moved to the middle of the span: straight ones along N, curved ones
    // by changing their radius (+d for the code 2, -d for the others).
    Archi_edge centre_line(const Archi_wall_span& s) const;
    // The centre segment from the plan outline's two end edges (for the codes 0 and 2):
    // their midpoints, the one nearer the start first. False without both ends.
    bool centre_segment_from_outline(Archi_polygon outline, Archi_segment& out) const;
    // The outline side away from the reference line: the two vertices other than start and
    // end, in the reference line's direction.
    bool opposite_side_line(const Archi_polygon& outline, Archi_segment& out) const;
    // The 3D box; end_side_offset is the offset at the wall's end (the trapezoid's own).
    Archi_rect bounding_box(double end_side_offset) const;
    bool elevation_contains(const Archi_point& p, double along, double across) const;

private:
    block block_;
};

// The plan outline the host wrote into a memo after 'POLY': the coordinates and contour
// ends of the given number of contours; the first contour is the outline, the others its
// holes. Null when no vertex can be read or a handle is smaller than the contours need.
std::unique_ptr<Archi_polygon> plan_outline_from_memo(const void* memo, std::int32_t contours);

}  // namespace Archi_frame

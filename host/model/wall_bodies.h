// What the host builds from a wall: its plan outline and its 3D body. Both follow one rule
// for where the wall lies across its reference line: with the unit plan normal n to the
// right of start -> end, the reference normal N is n, or -n for the location codes 0 and 3;
// the body spans [-o', -o' + t] along N, o' being half the thickness for the codes 1 and 3
// and the offset otherwise. The side at -o' carries the first surface material, the side
// at -o' + t the second, and ends, top, bottom and reveals the third.
//
// Straight and trapezoid walls are single boxes (a trapezoid takes its end thickness and
// end offset at the end); curved walls are faceted along the reference arc, each facet
// turning through kFacetAngle at most. Windows and doors are cut through both along their
// outline: a rectangle, or a rectangle with a segmental arched head. An opening inside the
// wall leaves a hole in both sides and a reveal face along every edge of its outline, one
// that stands on the wall's base a notch; in a curved wall each opening is cut through a
// flat facet of its own between its jambs. Distances along a curved wall are measured on
// its reference arc. Polygon walls are their plan outline extruded (arcs taken as chords),
// with no openings cut.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/model/model.h"
#include "host/model/model3d.h"

namespace host {

struct Plan_point {
    double x = 0, y = 0;
    double sweep = 0;  // of the edge that starts here; positive counter-clockwise
    bool operator==(const Plan_point&) const = default;
};

struct Wall_opening {
    double centre = 0;  // distance of the opening's middle from the wall's start, along it
    double width = 0;
    double sill = 0;    // above the wall's base
    double height = 0;
    double arch_rise = 0;  // of an arched head above its springing line; 0 a flat head
};

struct Wall_shape {
    std::int32_t kind = 0;      // 0 straight or curved, 1 trapezoid, 2 polygon
    std::int32_t location = 0;  // reference-line location code
    Plan_point start, end;
    double arc_angle = 0;
    double thickness = 0, end_thickness = 0;
    double offset = 0, end_offset = 0;
    double height = 0;
    double bottom = 0;  // elevation of the base: story level plus base height
    std::array<std::uint16_t, 3> materials{};
    std::vector<std::vector<Plan_point>> polygon;  // polygon walls: outline, then holes
    std::vector<Wall_opening> openings;
};

// Largest angle one facet of a curved wall turns through.
constexpr double kFacetAngle = 3.14159265358979323846 / 18;

// The plan outline: first contour the outline, the others holes; each vertex carries the
// sweep of the edge that starts there.
std::vector<std::vector<Plan_point>> wall_outline(const Wall_shape& wall);
std::vector<Body3D> wall_bodies(const Wall_shape& wall);
// Where an opening cuts through a wall in plan: its width along the wall across the wall's
// whole body (in a curved wall the flat facet between its jambs); empty for polygon walls,
// which are not cut.
std::vector<Plan_point> opening_outline(const Wall_shape& wall, const Wall_opening& opening);

// The body of a window or door in its own frame, as the host hands it out: x along the
// wall from the opening's middle, y up from its sill, z across the wall; as wide and high as
// the opening and as thick as its wall (none when it has no wall).
std::vector<Body3D> opening_bodies(const Model& model, const Element& opening);

// The hole an opening element cuts in its wall, oversizes included.
Wall_opening hole_of(const Model& model, const Element& opening);

// The shape of a wall element of the model: its record's fields, the level of its story,
// its polygon (polygon walls) and, when asked (the body needs them, the outline does not),
// the windows and doors it owns.
Wall_shape wall_shape(const Model& model, const Element& wall, bool with_openings = true);

}  // namespace host

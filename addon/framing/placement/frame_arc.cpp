// Distances and points along a frame, straight or curved either way (frame_arc.h).
#include "framing/placement/frame_arc.h"

#include <numbers>

#include "geometry/corner.h"

using namespace Archi_frame;

namespace frame_arc {

double distance_along(const Archi_point& start, const Archi_point& centre, const Archi_point& point, bool clockwise) {
    const double radius = start.distance_2d(centre);
    if (radius == 0.0) return start.distance_2d(point);
    return radius * (clockwise ? cw_angle_at(start, centre, point) : ccw_angle_at(start, centre, point));
}

Archi_point point_along(const Archi_point& start, double angle, double radius, double distance) {
    if (radius == 0.0) return start + Archi_point(distance * std::cos(angle), distance * std::sin(angle), 0.0);
    const double left = angle + std::numbers::pi / 2;
    const Archi_point centre = start + Archi_point(radius * std::cos(left), radius * std::sin(left), 0.0);
    // A positive radius turns counter-clockwise, a negative one clockwise.
    const double turn = distance / radius;
    const Archi_point v = start - centre;
    return centre + Archi_point(v.x() * std::cos(turn) - v.y() * std::sin(turn),
                                v.x() * std::sin(turn) + v.y() * std::cos(turn), 0.0);
}

}  // namespace frame_arc

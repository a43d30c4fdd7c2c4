// A plane through a line, and the moves and turns into its local frame and back.
#include "geometry/plane.h"

#include <cmath>
#include <numbers>

#include "geometry/line.h"

namespace Archi_frame {

// Builds a plane from a line and moves points between world coordinates and the plane's local
// frame. The constructors here hand over to set_through_line(), which sets origin and normal; the
// frame methods read only these two.
Archi_plane::Archi_plane(const Archi_point& p1, const Archi_point& p2, int axis) { set_through_line(p1, p2, axis); }

Archi_plane::Archi_plane(const Archi_segment& s, int axis) { set_through_line(s.start_point(), s.end_point(), axis); }

void Archi_plane::set_through_line(const Archi_point& p1, const Archi_point& p2, int axis) {
    // Per axis: F drops the axis' coordinate from p1, Q turns the line's direction a
    // quarter turn about the axis.
    Archi_matrix projection, quarter_turn;
    switch (axis) {
        case 0:
            projection = Archi_matrix::diagonal(0.0, 1.0, 1.0);
            quarter_turn = Archi_matrix(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, 0.0);
            break;
        case 1:
            projection = Archi_matrix::diagonal(1.0, 0.0, 1.0);
            quarter_turn = Archi_matrix(0.0, 0.0, 1.0, 0.0, 1.0, 0.0, -1.0, 0.0, 0.0);
            break;
        case 2:
            projection = Archi_matrix::diagonal(1.0, 1.0, 0.0);
            quarter_turn = Archi_matrix(0.0, 1.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 1.0);
            break;
        default:
            // Another axis leaves origin and normal as they were.
            return;
    }
    origin_ = p1 * projection;
    // For axis 2, (x, y, z) becomes (y, -x, z): a line towards (10, 0, 0) gives (0, -10, 0), and
    // after scaling the normal (0, -1, 0).
    Archi_point n = (p2 - p1) * quarter_turn;
    // Equal points would make the sum zero and the normal not a number, hence the rule that they
    // differ.
    const double s = std::sqrt(1.0 / (n.x() * n.x() + n.y() * n.y() + n.z() * n.z()));
    normal_ = n * Archi_matrix::diagonal(s, s, s);
}

Archi_matrix Archi_plane::rotation_to_plane() const {
    // The polar angle of -y is pi/2, so the turn is the difference to that. A normal along +x has
    // angle 0 and is turned by pi/2.
    const double a = Archi_polar(normal_).angle();
    return Archi_matrix::rotation(-(a - std::numbers::pi / 2.0));
}

Archi_matrix Archi_plane::rotation_from_plane() const {
    const double a = Archi_polar(normal_).angle();
    return Archi_matrix::rotation(a - std::numbers::pi / 2.0);
}

Archi_point Archi_plane::origin_offset() const { return origin_ * Archi_matrix::diagonal(-1.0, -1.0, -1.0); }

Archi_point Archi_plane::horizontal_direction() const {
    Archi_point v = normal_ * Archi_matrix::rotation(-std::numbers::pi / 2.0);
    v.set_z(0.0);
    return Archi_segment(Archi_point(), v).direction();
}

// The shift comes first because the turn is about the world origin. With origin (3, 4, 0) and
// normal (0, -1, 0), (5, 4, 2) becomes (2, 0, 2).
Archi_point Archi_plane::to_plane(const Archi_point& p) const { return (p + origin_offset()) * rotation_to_plane(); }

// Undoes to_plane() in reverse order: turn back, then subtract the negated origin, which adds it.
Archi_point Archi_plane::from_plane(const Archi_point& p) const { return p * rotation_from_plane() - origin_offset(); }

}  // namespace Archi_frame

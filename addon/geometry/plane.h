// A plane by a point and a normal, used mostly as a local frame: moving geometry so that
// the origin is at the world origin and turning it about z so that the normal's plan part
// points along -y puts a vertical plane onto y = 0, with its plan direction along +-x.
#pragma once
#include "geometry/matrix.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_segment;

class Archi_plane {
public:
    // Both copied as given; the normal is not normalised.
    Archi_plane(const Archi_point& origin, const Archi_point& normal) : origin_(origin), normal_(normal) {}
    // Through the line p1 -> p2 about the axis (0 x, 1 y, 2 z); see set_through_line.
    Archi_plane(const Archi_point& p1, const Archi_point& p2, int axis);
    Archi_plane(const Archi_segment& s, int axis);
    Archi_plane(const Archi_plane&) = default;
    Archi_plane& operator=(const Archi_plane&) = default;
    virtual ~Archi_plane() = default;

    const Archi_point& origin() const { return origin_; }
    const Archi_point& normal() const { return normal_; }
    void set_origin(const Archi_point& p) { origin_ = p; }
    void set_normal(const Archi_point& n) { normal_ = n; }

    // With axis 2: the vertical plane through the plan line, origin p1 at z 0, unit normal
    // to the right of p1 -> p2. The points must differ.
    void set_through_line(const Archi_point& p1, const Archi_point& p2, int axis);
    // Turns the normal's plan part onto -y, and back.
    Archi_matrix rotation_to_plane() const;
    Archi_matrix rotation_from_plane() const;
    // The origin negated: the vector that moves the origin to (0, 0, 0).
    Archi_point origin_offset() const;
    // The normal turned a quarter turn counter-clockwise, flattened, made a plan unit vector.
    Archi_point horizontal_direction() const;

    // p' = rotation_to_plane x (p + origin_offset), and back.
    Archi_point to_plane(const Archi_point& p) const;
    Archi_point from_plane(const Archi_point& p) const;

private:
    Archi_point origin_;
    Archi_point normal_;
};

}  // namespace Archi_frame

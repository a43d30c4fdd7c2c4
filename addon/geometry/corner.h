// The meeting of two consecutive edges at a vertex: the entry edge ends at the vertex and
// the exit edge starts there. Sides are numbered by hand (1 right, 2 left along the
// direction of travel) or by bend (0 the inner side, 1 the outer side), as each operation says.
#pragma once
#include "geometry/edge.h"

namespace Archi_frame {

class Archi_corner {
public:
    Archi_corner() = default;
    Archi_corner(const Archi_edge& entry, const Archi_edge& exit) : entry_(entry), exit_(exit) {}
    // The straight edges p1 -> p2 and p2 -> p3.
    Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3);
    Archi_corner(const Archi_corner&) = default;
    Archi_corner& operator=(const Archi_corner&) = default;

    const Archi_edge& entry() const { return entry_; }
    const Archi_edge& exit() const { return exit_; }
    Archi_edge& entry() { return entry_; }
    Archi_edge& exit() { return exit_; }
    // The entry edge's end point.
    Archi_point vertex() const { return entry_.end(); }

    bool operator==(const Archi_corner& other) const;
    bool operator!=(const Archi_corner& other) const { return !(*this == other); }

    // Unit plan sum of the entry tangent at its end and the exit tangent at its start.
    Archi_point tangent() const;
    // The tangent turned a quarter turn clockwise (hand 1) or counter-clockwise (hand 2).
    Archi_point normal(int hand) const;
    // Unit of exit tangent - entry tangent (the inner side, bend side 0); negated for side 1.
    Archi_point mitre(int bend_side) const;
    // The path turns right (clockwise) at the corner.
    bool is_concave() const;
    // Mode 0 the smaller angle, 1 the larger, others |b - a| as it is.
    double angle_between_edges(int mode) const;
    int angle_mode(int hand) const;
    // The angle between the edges on the right-hand (1) or left-hand (2) side.
    double angle(int hand) const;
    // Turning sense of the normals on a bend side: 1 right-hand, 2 left-hand.
    int normal_sense(int bend_side) const;
    // Entry tangent at the vertex turned towards the bend side.
    Archi_point entry_normal(int bend_side) const;
    Archi_point exit_normal(int bend_side) const;
    // The same with the sense given directly (2 counter-clockwise, anything else clockwise).
    Archi_point entry_normal_for_sense(int sense) const;
    Archi_point exit_normal_for_sense(int sense) const;
    bool vertex_on(const Archi_edge& edge, bool with_ends) const;
    bool same_vertex(const Archi_corner& other) const;
    // The side direction of a corner edge leaving the vertex tangentially to another edge.
    Archi_point tangent_side(const Archi_point& direction, const Archi_edge& own, const Archi_edge& other) const;
    // The corner meets the edge at an inner point of it without crossing it.
    bool touches_edge(const Archi_edge& edge) const;
    // An edge with an end at the vertex runs into the inner wedge (mode 0) or out of it.
    bool edge_in_wedge(const Archi_edge& edge, int mode) const;
    bool edge_on_side(const Archi_edge& edge, int hand) const;
    // Two corners at the same vertex meet without crossing.
    bool touches_corner(const Archi_corner& other) const;

private:
    Archi_edge entry_;
    Archi_edge exit_;
};

// The counter-clockwise angle at c from the direction towards p to that towards q, in
// (0, 2pi] (2pi when the directions coincide); the clockwise one in [0, 2pi).
double ccw_angle_at(const Archi_point& p, const Archi_point& c, const Archi_point& q);
double cw_angle_at(const Archi_point& p, const Archi_point& c, const Archi_point& q);

}  // namespace Archi_frame

// The line a frame runs along, as its rows measure it: from the frame's start, straight or
// on the arc of its curved wall, turning left (counter-clockwise) or right (clockwise).
// One rule for both turns: a radius carries the turn as its sign, positive to the left,
// negative to the right. The frame part keeps its "wall_radius" without the sign; the
// turn is its wall's.
#pragma once
#include <cmath>

#include "geometry/point.h"

namespace frame_arc {

// The radius with the turn as its sign.
inline double signed_radius(double radius, bool clockwise) { return clockwise ? -std::fabs(radius) : std::fabs(radius); }

// The length along the frame from `start` to `point`: on the arc about `centre`, in the
// arc's turn, round to the direction of the point; the plan distance when `centre` is
// `start` (a straight frame).
double distance_along(const Archi_frame::Archi_point& start, const Archi_frame::Archi_point& centre,
                      const Archi_frame::Archi_point& point, bool clockwise);

// The point `distance` along a frame that starts at `start` heading `angle`
// (counter-clockwise from +x): straight for a radius of 0, else on the arc of that signed
// radius, whose centre lies that far to the left of the start (to the right when negative).
Archi_frame::Archi_point point_along(const Archi_frame::Archi_point& start, double angle, double radius,
                                     double distance);

}  // namespace frame_arc

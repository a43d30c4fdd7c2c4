// A frame's marker: the detail in the plan, at the middle of its frame, that carries the
// frame's panel identifier and whose drawing is where the frame's elevation goes. It is
// linked with its frame both ways and, when the marker part is loaded, drawn by a marker
// object of that part.
#pragma once
#include <cstdint>
#include <string>

#include "geometry/point.h"

namespace Archi_frame {
class Archi_layer;
class Archi_object;
}  // namespace Archi_frame

namespace KVRFraming {

// Below this a frame's radius counts as a straight wall's.
constexpr double straight_frame_radius = 1e-6;

struct marker_placement {
    Archi_frame::Archi_point position;
    double angle = 0;  // radians
};

// Where the marker of a frame from `start` to `end` goes and which way it faces. A curved
// frame's `radius` carries its turn as its sign (positive to the left); its end lies its
// arc's length along the tangent at its start, so half that length over the radius is
// half the angle the arc spans, and the marker sits at the arc's middle. The marker faces
// away from the frame's right-hand normal there, towards it when the frame is flipped.
marker_placement marker_placement_of(const Archi_frame::Archi_point& start, const Archi_frame::Archi_point& end,
                                     double radius, bool flipped);

// Where and how a run places its markers.
struct marker_setting {
    std::int16_t story = 0;
    const Archi_frame::Archi_layer* layer = nullptr;  // the frame layer; none keeps the default
    bool with_marker_object = true;                   // the marker part is loaded
};

// Places the marker of a placed frame, named with the identifier, and links it with the
// frame both ways, the frame first among the marker's links. The frame's signed radius
// comes with it. Without the marker part the detail is placed alone. False when the host
// refused the detail or a link.
bool place_frame_marker(Archi_frame::Archi_object& frame, double radius, const std::string& identifier,
                        const marker_setting& setting);

}  // namespace KVRFraming

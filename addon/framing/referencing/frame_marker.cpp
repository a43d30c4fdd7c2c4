// Frame markers: where a frame's marker goes, and placing it with its marker object and
// its links.
#include "framing/referencing/frame_marker.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "attributes/layers.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "geometry/rounding.h"
#include "library/object.h"

using namespace Archi_frame;

namespace KVRFraming {

namespace {
constexpr char marker_name[] = "Wall Frame";
}  // namespace

marker_placement marker_placement_of(const Archi_point& start, const Archi_point& end, double radius, bool flipped) {
    const Archi_point p0(start.x(), start.y(), 0.0), p1(end.x(), end.y(), 0.0);
    const Archi_point normal = (p1 - p0).normal_2d();
    // Polar angles here are clockwise from +x; a normal a hair under a full turn is +x.
    double a = Archi_polar(normal).angle();
    if (equal_to_decimals(a, 2.0 * std::numbers::pi, polar_decimals)) a = 0.0;
    marker_placement out;
    if (std::fabs(radius) < straight_frame_radius) {
        out.position = (p0 + p1) / 2.0;
    } else {
        const double h = p0.distance_2d(p1) / 2.0 / radius;
        const Archi_point centre = p0 - normal * radius;
        a -= h;
        out.position = centre + Archi_point(radius * std::cos(a), -radius * std::sin(a), 0.0);
    }
    out.angle = (flipped ? 2.0 : 1.0) * std::numbers::pi - a;
    return out;
}

bool place_frame_marker(Archi_object& frame, double radius, const std::string& identifier,
                        const marker_setting& setting) {
    const marker_placement where =
        marker_placement_of(frame.position(), frame.end_point(), radius, frame.get_boolean(part_names::frame::flip));
    Archi_detail detail;
    detail.set_id(wide_string(identifier));
    detail.set_name(wide_string(marker_name));
    detail.set_option_1(false);
    detail.set_floor_index(setting.story);
    detail.set_angle(where.angle);
    detail.set_position(where.position);
    if (setting.layer) detail.set_layer_index(setting.layer->index());
    detail.set_option_2(1);

    Archi_plan& plan = application().project().plan();
    bool placed = false;
    std::unique_ptr<Archi_lib_part> made;
    if (setting.with_marker_object) made = Archi_lib_part::create_from_name(part_names::marker::part);
    if (Archi_object* marker = Archi_object::as_object(made.get())) {
        marker->set_floor_index(setting.story);
        marker->set_position(where.position);
        marker->set_boolean(part_names::marker::gs_show_det_name, false);
        if (setting.layer) marker->set_layer_index(setting.layer->index());
        placed = detail.create_with_marker(&plan, *marker);
    } else {
        placed = detail.replace(&plan);
    }
    if (!placed) return false;
    // A detail just made is observed by no one yet: no need to ask the host's whole list.
    detail.attach_observer(false);
    // The frame first: the detail's own marker object is linked to it by the host already.
    return link_elements(detail.guid(), frame.guid()) && link_elements(frame.guid(), detail.guid());
}

}  // namespace KVRFraming

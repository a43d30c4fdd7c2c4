// The editing commands on placed frames: "Flip Junction" and "Corner to Mitre" relink the
// corner where the walls of two selected frames meet and rewrite the frames there; "Flip
// Frame Orientation" turns each selected frame to face the other side of its wall and
// turns its marker with it. Also the lookups from a frame to its wall and its marker.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "core/localised_strings.h"
#include "core/notify.h"
#include "core/undo_progress.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/frame_arc.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/task_strings.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/rounding.h"
#include "library/object.h"

using namespace Archi_frame;

namespace {

constexpr std::int16_t need_two_frames_text = 7;
constexpr std::int16_t frame_without_wall_text = 8;
constexpr std::int16_t walls_do_not_meet_text = 9;
constexpr std::int16_t edit_corner_title = 70;
constexpr std::int16_t flip_frame_title = 71;
constexpr std::int16_t frames_not_changed_text = 75;

// Below this a frame's "wall_radius" counts as a straight wall.
constexpr double straight_radius = 1e-6;

// The record of the wall in the command's set (the one there when there is one), selected,
// with the middle junctions its frame holds: the rewrite keeps them.
wall_frame_record* selected_record(frame_record_map& records, std::unique_ptr<Archi_wall> wall) {
    wall_frame_record record(std::move(wall));
    record.sync_junctions();
    wall_frame_record* stored = records.insert(record);
    stored->set_selected(true);
    return stored;
}

// Half the angle that a curved frame's arc spans, signed by its turn. A frame's width is the length of its
// frame edge, the arc's length for a curved wall, so the axis of a curved frame is that
// length along the tangent at its start.
double half_arc_angle(double arc_length, double radius) { return radius == 0.0 ? 0.0 : arc_length / 2.0 / radius; }

// A direction's polar angle in [0, 2pi) at the kernel's polar decimals: a frame drawn at a
// whole quarter turn gives its quarter, not a hair under a full turn.
double polar_angle(const Archi_point& direction) {
    const double angle = Archi_polar(direction).angle();
    return equal_to_decimals(angle, 2.0 * std::numbers::pi, polar_decimals) ? 0.0 : angle;
}

// How far along a side the junction of an end meeting it at a slant lies from where the
// end's own line meets the side: the end's thickness over the angle's sine. Unlike the skew
// a frame's length takes, an end a few degrees off the side's line spreads too (by metres);
// only an end in line with the side, at the kernel's polar decimals, spreads by nothing.
double spread_along_side(const junction_end& middle) {
    const double sine = std::fabs(std::sin(middle.angle()));
    return round_to_decimals(sine, polar_decimals) == 0.0 ? 0.0 : middle.partner_thickness() / sine;
}

// Drops the middle junctions that name a wall of the edited corner (`corner`: the walls met
// at one end of it) from those walls and from `sides`, the walls whose side one of the
// corner's ends abutted: how the corner's walls meet there is relinked from scratch, and a
// junction read from a frame that the relink does not make again would name a wall whose
// end no longer abuts it. A junction counts as at the corner when it lies within a wall's
// thickness of the corner's point, widened by the abutting end's spread: an end meeting
// a side at a slant spreads along that side by its thickness over the angle's sine, and its
// junction point lies as far off (walls met at one end can meet again only far from it).
void forget_joins_at_corner(const std::vector<wall_frame_record*>& corner, const std::vector<wall_frame_record*>& sides,
                            const Archi_point& point) {
    std::set<std::string> texts;
    double reach = 0.0;
    for (wall_frame_record* w : corner) {
        texts.insert(w->guid_text());
        reach = std::max(reach, w->wall_thickness());
    }
    std::vector<wall_frame_record*> walls = corner;
    walls.insert(walls.end(), sides.begin(), sides.end());
    for (wall_frame_record* w : walls) {
        const std::vector<junction_end> middles = w->junctions();
        std::vector<junction_end> kept;
        for (const junction_end& middle : middles)
            if (!texts.count(middle.partner_text()) || middle.point().distance_2d(point) > reach + spread_along_side(middle))
                kept.push_back(middle);
        if (kept.size() == middles.size()) continue;
        for (const junction_end& middle : middles) w->remove_junction(middle.partner_text());
        for (const junction_end& middle : kept) w->add_junction(middle);
    }
}

}  // namespace

std::unique_ptr<Archi_wall> place_frames::wall_of_frame(const Archi_element& element) {
    return first_linked<Archi_wall>(element.guid(), element_type::wall);
}

std::unique_ptr<Archi_detail> place_frames::marker_of_frame(const Archi_element& element) {
    return first_linked<Archi_detail>(element.guid(), element_type::detail);
}

void place_frames::edit_frame_corner(bool mitre) {
    rebuild_junctions = true;
    keep_unselected_ends = false;
    connections_.clear();
    flip_junction = true;
    mitre_junction = mitre;
    Archi_warning warning("Warning");

    std::vector<std::unique_ptr<Archi_object>> frames;
    selected_frame_objects(frames);
    if (frames.size() != 2) {
        warning.show(load_resource_string(task_strings, need_two_frames_text));
        return;
    }
    std::unique_ptr<Archi_wall> wall_a = wall_of_frame(*frames[0]);
    std::unique_ptr<Archi_wall> wall_b = wall_of_frame(*frames[1]);
    if (!wall_a || !wall_b) {
        warning.show(load_resource_string(task_strings, frame_without_wall_text));
        return;
    }

    undo_step_guard step(load_resource_string(task_strings, edit_corner_title));
    records_.clear();
    wall_frame_record* b = selected_record(records_, std::move(wall_b));
    wall_frame_record* a = selected_record(records_, std::move(wall_a));

    // The corner is relinked from A's side: A's end is the one passed first.
    bool found = false;
    wall_connections relations;
    if (wall_relations(a->wall_guid(), relations)) {
        for (bool at_start : {true, false}) {
            const std::vector<wall_connection>& list = relations.lists[at_start ? 0 : 1];
            if (!in_connection_list(b->wall_guid(), list)) continue;
            const std::set<wall_partner> partners = ends_in_corner(*a, *b, junction_partners_loading(list));
            forget_corner_joins(*a, at_start, partners);
            link_wall_end(*a, at_start, partners);
            found = true;
        }
    }
    if (!found) warning.show(load_resource_string(task_strings, walls_do_not_meet_text));

    // Every record: the two frames and the other walls met at that end of A.
    records_.rewind();
    while (wall_frame_record* record = records_.next()) write_relinked_frame(*record);
}

std::set<wall_partner> place_frames::ends_in_corner(const wall_frame_record& a, const wall_frame_record& b,
                                                   const std::set<wall_partner>& met) {
    std::set<std::string> at_point{a.guid_text()};
    for (const wall_partner& p : met) at_point.insert(p.record()->guid_text());
    // A further end that abuts the side of a wall passing through the point (not one of the
    // walls whose ends meet there) still lies on that side: it is no part of the corner the
    // user edits and keeps abutting that side, and the side's frame keeps its junction.
    const auto stays_on_a_side = [&](const wall_partner& p) {
        const junction_end& end = p.record()->junction_at_end(p.connection_flag());
        return p.record() != &b && end.second_kind() == junction_kind::middle && !at_point.count(end.partner_text()) &&
               partner_still_met(*p.record(), p.connection_flag());
    };
    std::set<wall_partner> corner;
    for (const wall_partner& p : met)
        if (!stays_on_a_side(p)) corner.insert(p);
    return corner;
}

void place_frames::forget_corner_joins(wall_frame_record& a, bool at_start, const std::set<wall_partner>& partners) {
    std::vector<wall_frame_record*> corner{&a};
    std::vector<const junction_end*> ends{&a.junction_at_end(at_start)};
    for (const wall_partner& partner : partners) {
        corner.push_back(partner.record());
        ends.push_back(&partner.record()->junction_at_end(partner.connection_flag()));
    }
    // The walls whose side an end of the corner abutted: their records are written with
    // the corner's.
    std::vector<wall_frame_record*> sides;
    for (const junction_end* end : ends) {
        API_Guid side;
        if (end->second_kind() != junction_kind::middle || !side.ConvertFromString(end->partner_text())) continue;
        if (wall_frame_record* record = record_loading(side);
            record && std::find(corner.begin(), corner.end(), record) == corner.end())
            sides.push_back(record);
    }
    const Archi_edge line = a.wall_centre_line();
    forget_joins_at_corner(corner, sides, at_start ? line.start() : line.end());
}

void place_frames::flip_frame_orientation() {
    std::vector<std::unique_ptr<Archi_object>> frames;
    selected_frame_objects(frames);
    undo_step_guard step(load_resource_string(task_strings, flip_frame_title));
    bool all_changed = true;
    for (const std::unique_ptr<Archi_object>& frame : frames) {
        const bool flipped = !frame->get_boolean(part_names::frame::flip);
        // A curved frame turns as its wall does.
        std::unique_ptr<Archi_wall> wall = wall_of_frame(*frame);
        const bool clockwise = wall && wall_frame_record(std::move(wall)).turns_clockwise();
        const double radius = frame_arc::signed_radius(frame->get_length(part_names::frame::wall_radius), clockwise);
        const double length = frame->position().distance_2d(frame->end_point());

        // The side the frame faces: the right-hand normal of its axis; a curved frame's
        // axis is its start tangent, so its normal is turned on to the middle of the arc.
        double facing = polar_angle(frame->axis().normal_vector());
        if (std::fabs(radius) >= straight_radius) facing -= half_arc_angle(length, radius);

        // The frame and its marker change together or not at all: both are reserved first
        // in a shared project, and the marker turns only once the frame was stored.
        std::unique_ptr<Archi_detail> marker = marker_of_frame(*frame);
        if (!wall_frame_record::may_change(*frame) || (marker && !wall_frame_record::may_change(*marker))) {
            all_changed = false;
            continue;
        }
        frame->set_boolean(part_names::frame::flip, flipped);
        frame->set_integer(part_names::frame::wf_update_all, 1);
        if (!frame->store()) {
            all_changed = false;
            continue;
        }
        if (marker) {
            const double turns = flipped ? 2.0 : 1.0;
            marker->set_angle(turns * std::numbers::pi - facing);
            all_changed = marker->store() && all_changed;
        }
    }
    if (!all_changed) Archi_warning("Warning").show(load_resource_string(task_strings, frames_not_changed_text));
}

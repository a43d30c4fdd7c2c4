// How a frame's wall meets the walls around it: the host's four connection lists of the
// wall become end junctions on the records of both walls (corners, walls in line, mitres,
// free ends) and middle junctions on a wall whose side another wall's end abuts.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/application.h"
#include "core/project.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "geometry/corner.h"
#include "geometry/edge.h"
#include "library/object.h"
#include "core/string_utils.h"

using namespace Archi_frame;

namespace {

// The side-1 angle of the corner that runs from `first` through the origin to `second`,
// in radians from 0 to 2 pi.
double corner_angle(const Archi_point& first, const Archi_point& second) {
    return Archi_corner(first, Archi_point(), second).angle(1);
}

Archi_point end_point(const Archi_edge& edge, bool at_start) { return at_start ? edge.start() : edge.end(); }

// The point of the line (straight, or the circle of an arc) nearest to `p` in plan.
Archi_point onto_line(const Archi_edge& line, const Archi_point& p) {
    if (line.is_arc()) return line.centre() + (p - line.centre()).unit_2d() * line.radius();
    return line.start() + (p - line.start()).projection(line.end() - line.start());
}

// The angle an end junction keeps, seen from its own wall: the corner from its wall to the
// partner, negated at the wall's start, so a start end lies in (-2 pi, 0] and an end end in
// [0, 2 pi). Each end is measured from its own side, so the value does not depend on which
// of the two walls made the join.
double end_angle(double corner_from_own_wall, bool at_start) {
    return at_start ? -corner_from_own_wall : corner_from_own_wall;
}

// Whether the frame the record holds, as it stands, has a middle junction with that end of
// the other wall: the record of a frame left unwritten holds only the middle junctions the
// run has made.
bool frame_holds_end(const wall_frame_record& record, const std::string& other_text, bool at_start) {
    Archi_object* frame = record.held_frame();
    const std::int32_t rows = frame ? frame->first_dimension(part_names::frame::junction_int) : 0;
    for (std::int32_t i = 0; i < rows; ++i)
        if (to_ansi(frame->get_string(part_names::frame::junction_guid, i, 0)) == other_text &&
            frame->get_boolean(part_names::frame::junction_skin_start, i, 0) == at_start)
            return true;
    return false;
}

// Whether the record's wall has a frame or gets one in this run.
bool framed(wall_frame_record& record) { return record.selected() || record.has_frame(); }

// Links the two records' walls in the host, each to the other.
void link_both_ways(const wall_frame_record& a, const wall_frame_record& b) {
    link_elements(a.wall_guid(), b.wall_guid());
    link_elements(b.wall_guid(), a.wall_guid());
}

}  // namespace

bool place_frames::nearest_crossing(const Archi_edge& a, const Archi_edge& b, const Archi_point& near,
                                    Archi_point& out) {
    Archi_point_list points;
    a.intersections(b, points, true);
    bool found = false;
    double best = 0.0;
    for (const Archi_point& p : points) {
        const double d = p.distance_2d(near);
        if (!found || d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

void place_frames::link_frame_junctions(wall_frame_record& record) {
    wall_connections connections;
    if (!wall_relations(record.wall_guid(), connections)) return;
    // An end that abuts a wall's side is joined to that side, below; joining it first with
    // the ends met there as well would leave those walls, and any wall abutting this one
    // there, holding junctions with an end that then abuts the side instead.
    const std::set<wall_partner> sides = junction_partners(connections.lists[2]);
    const auto abuts_a_side = [&sides](bool side) {
        return std::any_of(sides.begin(), sides.end(), [side](const wall_partner& p) { return p.connection_flag() == side; });
    };
    const std::set<wall_partner> at_start = junction_partners(connections.lists[0]);
    const std::set<wall_partner> at_end = junction_partners(connections.lists[1]);
    // An end that a partner's kept junction joins end to end is linked as an end all the
    // same: abutting the side would leave that partner naming an end that no longer names it.
    // Not where that partner's frame is marked out of date: the side now runs through the
    // corner it holds (drawn or stretched there since), and the end abuts it as a fresh
    // placement links it, that frame staying marked.
    const auto held_end_to_end = [&](const std::set<wall_partner>& met) {
        return std::any_of(met.begin(), met.end(), [&](const wall_partner& p) {
            return names_end_to_end(record, p) && !p.record()->marked_out_of_date();
        });
    };
    if (!abuts_a_side(true) || held_end_to_end(at_start)) link_wall_end(record, true, at_start);
    if (!abuts_a_side(false) || held_end_to_end(at_end)) link_wall_end(record, false, at_end);
    // This wall's end abuts the partner's side; where it lies on several, a framed wall's
    // side before that of a wall without a frame, whose linking takes no end of its own.
    std::vector<const wall_partner*> side_order;
    for (const wall_partner& partner : sides) side_order.push_back(&partner);
    std::stable_partition(side_order.begin(), side_order.end(), [](const wall_partner* p) { return framed(*p->record()); });
    bool abutted[2] = {false, false};
    for (const wall_partner* partner : side_order) {
        if (join_end_to_side(*partner->record(), record, partner->connection_flag())) abutted[partner->connection_flag()] = true;
        link_elements(record.wall_guid(), partner->record()->wall_guid());
    }
    // An end that missed the side it was listed with meets the others as any end does.
    if (abuts_a_side(true) && !abutted[1]) link_wall_end(record, true, at_start);
    if (abuts_a_side(false) && !abutted[0]) link_wall_end(record, false, at_end);
    // An end met at this wall's end, which abuts a side, is not linked with it; one whose
    // frame this run leaves unwritten may hold that it abuts this wall's side (joined when
    // its wall was linked after this one's end): the rewritten side holds it back, as a
    // fresh placement does, rather than leave that frame naming a side with no junction.
    for (const std::set<wall_partner>* met : {&at_start, &at_end})
        for (const wall_partner& partner : *met)
            if (kept_abutting(record, partner)) join_end_to_side(record, *partner.record(), partner.connection_flag());
    // A further end met where this end abutted a side, of a frame this run leaves unwritten
    // and standing free there (or holding a junction end to end with a wall whose side it
    // now lies on), meets this end as its own linking would: not yet linked by this run, it
    // would otherwise be left out of this frame, which a fresh placement joins. So does one
    // held joined end to end with this end, which abuts the side now. Not an end that itself
    // lies on a side it reaches: its own linking abuts that side first.
    for (const bool end : {true, false}) {
        if (!abutted[end ? 1 : 0]) continue;
        for (const wall_partner& p : end ? at_start : at_end) {
            wall_frame_record& other = *p.record();
            const bool flag = p.connection_flag();
            const junction_end& held = other.junction_at_end(flag);
            const bool end_to_end = held.second_kind() != junction_kind::middle;
            const bool unheld = held.kind() == junction_kind::free_end ||
                                (end_to_end && held.partner_text() == record.guid_text()) ||
                                (end_to_end && stale_junction_with_a_side(other, flag));
            if (keep_unselected_ends && !other.selected() && !other.end_joined(flag) && unheld &&
                !reaches_a_side(other, flag))
                join_wall_ends(other, flag, record, end);
        }
    }
    // The partner's end abuts this wall's side.
    for (const wall_partner& partner : junction_partners(connections.lists[3])) {
        join_end_to_side(record, *partner.record(), partner.connection_flag());
        link_elements(record.wall_guid(), partner.record()->wall_guid());
    }
}

std::set<wall_partner> place_frames::junction_partners(const std::vector<wall_connection>& list) {
    std::set<wall_partner> partners;
    for (const wall_connection& item : list)
        if (wall_frame_record* found = records_.find(item.guid)) partners.insert(wall_partner(found, item.flag, false));
    return partners;
}

std::set<wall_partner> place_frames::junction_partners_loading(const std::vector<wall_connection>& list) {
    std::set<wall_partner> partners;
    for (const wall_connection& item : list)
        if (wall_frame_record* found = record_loading(item.guid)) partners.insert(wall_partner(found, item.flag, flip_junction));
    return partners;
}

wall_frame_record* place_frames::record_loading(const API_Guid& wall) {
    if (wall_frame_record* found = records_.find(wall)) return found;
    std::unique_ptr<Archi_element> element(application().project().plan().element_by_guid(wall, element_type::wall));
    if (!dynamic_cast<Archi_wall*>(element.get())) return nullptr;
    wall_frame_record loaded(std::unique_ptr<Archi_wall>(static_cast<Archi_wall*>(element.release())));
    loaded.sync_junctions();
    return records_.insert(loaded);
}

void place_frames::link_wall_end(wall_frame_record& record, bool side, const std::set<wall_partner>& partners) {
    // Every wall met at this end is linked with this one, joined or not: where several walls
    // meet at one point, which of them a frame's end joins depends on all of them, so an
    // edit of any must reach this frame (and deleting either reaches the other).
    for (const wall_partner& partner : partners) link_both_ways(record, *partner.record());
    junction_end& end = record.junction_at_end(side);
    if (keeps_junction(record, side) && end.kind() != junction_kind::none) return;
    const auto free_end = [&] { stand_free(record, side); };
    if (partners.empty()) {
        free_end();
        return;
    }
    // A partner's end that a frame left unwritten holds abutting its side abuts it here too,
    // before this end joins any of them.
    for (const wall_partner& partner : partners) {
        abut_side_an_unwritten_frame_holds(record, partner);
        abut_side_a_stale_end_lies_on(record, partner);
    }
    // The partners in their order, an end that this run relinks taken as joined with nothing
    // yet, whatever its frame held before: where several ends meet, which of them were
    // joined, and which abutted the others, as earlier runs left them (framed in parts, in
    // another order) does not decide which one this end joins, so an "Update Frames" of
    // every wall joins them as a fresh placement does. So is the free end of an up-to-date
    // frame the run leaves unwritten: that frame goes on holding it free, so it is no
    // junction to be joined first (one marked out of date may be joined, and stays marked).
    const auto standing_of = [this](const wall_partner* p) {
        wall_frame_record& other = *p->record();
        const bool flag = p->connection_flag();
        const junction_end& its_end = p->end();
        if (!keeps_junction(other, flag)) return wall_partner::standing{false, junction_kind::none};
        const bool unwritten_free = its_end.kind() == junction_kind::free_end && !other.end_joined(flag) &&
                                    keep_unselected_ends && !other.selected() && !other.marked_out_of_date();
        return wall_partner::standing{its_end.kind() != junction_kind::none && !unwritten_free, its_end.second_kind()};
    };
    std::vector<std::pair<const wall_partner*, wall_partner::standing>> standing;
    for (const wall_partner& partner : partners) standing.emplace_back(&partner, standing_of(&partner));
    std::stable_sort(standing.begin(), standing.end(), [](const auto& x, const auto& y) {
        return x.first->before(*y.first, x.second, y.second);
    });
    // A partner whose kept end is joined end to end with this one comes first: its frame
    // says so and may not be rewritten in this run (an "Update Frames" of other walls).
    std::vector<const wall_partner*> order;
    for (const auto& [partner, second] : standing) order.push_back(partner);
    const auto names_this_end_to_end = [&](const wall_partner* p) { return names_end_to_end(record, *p); };
    std::stable_partition(order.begin(), order.end(), names_this_end_to_end);
    const wall_partner& first = *order.front();
    bool joined = join_wall_ends(record, side, *first.record(), first.connection_flag());
    // A further end kept joined end to end with another wall met here is left as it is.
    const auto joined_elsewhere = [&](const wall_partner* p) {
        wall_frame_record& other = *p->record();
        const junction_end& its_end = other.junction_at_end(p->connection_flag());
        return its_end.joins() &&
               its_end.second_kind() != junction_kind::middle && its_end.partner_text() != record.guid_text() &&
               keeps_junction(other, p->connection_flag());
    };
    // So is the end that the first partner's kept junction joins end to end: the first end
    // met was joined with that pair (this end abutting one of the two), not with this end.
    // Joined with the first partner end to end, this end and that one are a pair the others
    // abut; otherwise an end that abutted the side of the wall the first partner is kept
    // joined with is settled there, and a further end abutting its side would abut it back.
    const junction_end& own = record.junction_at_end(side);
    const bool paired = own.partner_text() == first.record()->guid_text() && own.second_kind() != junction_kind::middle;
    for (auto it = order.begin() + 1; it != order.end(); ++it) {
        if (joined) {
            if (joined_elsewhere(*it) || names_end_to_end(*(*it)->record(), first) || !paired) continue;
            join_end_to_joined_pair(record, *first.record(), *(*it)->record(), (*it)->connection_flag());
        } else {
            joined = join_end_to_side(*(*it)->record(), record, side);
        }
    }
    // Walls meet this end but it joined none of them: each is already joined to another
    // there, and the end misses their frames' edges (a wall whose centre line is off the
    // point where the others meet). It stands free, as an end with no partner does; left
    // as it was, the frame would be written with no junction kind at all, or, when
    // relinking, with a junction its former partner no longer names.
    if (!joined) free_end();
}

bool place_frames::keeps_junction(wall_frame_record& record, bool side) {
    if (record.end_joined(side)) return true;
    const bool unwritten = keep_unselected_ends && !record.selected();
    if (rebuild_junctions && !unwritten) return false;
    if (unwritten && record.junction_at_end(side).second_kind() != junction_kind::middle &&
        stale_junction_with_a_side(record, side))
        return false;
    return partner_still_met(record, side);
}

bool place_frames::stale_junction_with_a_side(wall_frame_record& record, bool side) {
    const junction_end& end = record.junction_at_end(side);
    API_Guid partner;
    if (record.end_joined(side) || !end.joins() ||
        !partner.ConvertFromString(end.partner_text()))
        return false;
    const wall_connections* lists = relations(record);
    if (!lists || in_connection_list(partner, lists->lists[side ? 0 : 1])) return false;
    const bool along_side = std::any_of(lists->lists[2].begin(), lists->lists[2].end(), [&](const wall_connection& c) {
        return c.guid == partner && c.flag == side;
    });
    return along_side && record.marked_out_of_date();
}

bool place_frames::partner_met_end_to_end(const wall_frame_record& record, bool side) {
    API_Guid partner;
    const wall_connections* lists = relations(record);
    return lists && partner.ConvertFromString((side ? record.start_junction() : record.end_junction()).partner_text()) &&
           in_connection_list(partner, lists->lists[side ? 0 : 1]);
}

const wall_connections* place_frames::relations(const wall_frame_record& record) {
    auto found = connections_.find(record.guid_text());
    if (found == connections_.end()) {
        wall_connections lists;
        if (!wall_relations(record.wall_guid(), lists)) return nullptr;
        found = connections_.emplace(record.guid_text(), std::move(lists)).first;
    }
    return &found->second;
}

bool place_frames::names_end_to_end(const wall_frame_record& record, const wall_partner& partner) {
    wall_frame_record& other = *partner.record();
    const junction_end& its_end = other.junction_at_end(partner.connection_flag());
    return its_end.partner_text() == record.guid_text() && its_end.second_kind() != junction_kind::middle &&
           its_end.kind() != junction_kind::none && keeps_junction(other, partner.connection_flag());
}

bool place_frames::kept_abutting(const wall_frame_record& record, const wall_partner& partner) {
    wall_frame_record& other = *partner.record();
    const bool flag = partner.connection_flag();
    const junction_end& its_end = other.junction_at_end(flag);
    return keep_unselected_ends && !other.selected() && !other.end_joined(flag) &&
           its_end.partner_text() == record.guid_text() && its_end.second_kind() == junction_kind::middle &&
           keeps_junction(other, flag) && !(other.marked_out_of_date() && on_a_side_through_corner(other, flag));
}

void place_frames::abut_side_through_held_corner(const wall_frame_record& a, wall_frame_record& b, bool side_b) {
    // Only B's end that its frame, marked out of date and left unwritten, holds joined end to
    // end with A, where a fresh placement links B first: its own linking abuts the side first.
    const junction_end& held = b.junction_at_end(side_b);
    if (!keep_unselected_ends || b.selected() || b.end_joined(side_b) || !b.marked_out_of_date() ||
        held.partner_text() != a.guid_text() || held.second_kind() == junction_kind::middle ||
        !held.joins() ||
        !(b.guid_text() < a.guid_text()) || !on_a_side_through_corner(b, side_b))
        return;
    const wall_connections* lists = relations(b);
    for (const wall_partner& p : junction_partners(lists->lists[2]))
        if (p.connection_flag() == side_b && p.record() != &a && join_end_to_side(*p.record(), b, side_b)) return;
}

bool place_frames::on_a_side_through_corner(wall_frame_record& record, bool side) {
    const wall_connections* lists = relations(record);
    const std::string& named = record.junction_at_end(side).partner_text();
    if (!lists || !partner_met_end_to_end(record, side)) return false;
    return std::any_of(lists->lists[2].begin(), lists->lists[2].end(), [&](const wall_connection& c) {
        return c.flag == side && guid_to_string(c.guid) != named;
    });
}

bool place_frames::reaches_a_side(wall_frame_record& record, bool side) {
    const wall_connections* lists = relations(record);
    if (!lists) return false;
    for (const wall_partner& p : junction_partners(lists->lists[2])) {
        Archi_point point;
        if (p.connection_flag() == side && side_crossing(*p.record(), record, side, point)) return true;
    }
    return false;
}

bool place_frames::partner_still_met(const wall_frame_record& record, bool side) {
    API_Guid partner;
    const std::string& named = (side ? record.start_junction() : record.end_junction()).partner_text();
    if (named.empty() || !partner.ConvertFromString(named)) return true;
    // A wall the host cannot answer for keeps what its frame holds.
    const wall_connections* lists = relations(record);
    if (!lists) return true;
    const wall_connections& c = *lists;
    if (in_connection_list(partner, c.lists[side ? 0 : 1])) return true;
    for (const wall_connection& item : c.lists[2])
        if (item.guid == partner && item.flag == side) return true;
    return false;
}

bool place_frames::join_wall_ends(wall_frame_record& a, bool side_a, wall_frame_record& b, bool side_b) {
    abut_side_through_held_corner(a, b, side_b);
    junction_end& end_a = a.junction_at_end(side_a);
    junction_end& end_b = b.junction_at_end(side_b);
    bool swap = false;
    const bool b_unset = end_b.kind() == junction_kind::none || end_b.kind() == junction_kind::free_end;
    // B's stale junction gives way to A's end; one abutting a side that B's end still lies on
    // only where a fresh placement links A before both B and that wall (either linked first
    // would join B's end to the side before A's end came to it).
    // So does one that B's frame, left unwritten, holds abutting a side where A is framed for
    // the first time and linked before both: that frame was linked while A had none.
    const bool a_first_of_three = a.guid_text() < b.guid_text() && a.guid_text() < end_b.partner_text();
    const bool abutting_before_a_framed = a.placement_deferred() && keep_unselected_ends && !b.selected() &&
                                          !b.end_joined(side_b) && end_b.second_kind() == junction_kind::middle &&
                                          a_first_of_three;
    const bool b_stale = abutting_before_a_framed || (stale_junction_with_a_side(b, side_b) &&
                                                      (end_b.second_kind() != junction_kind::middle || a_first_of_three));
    const bool b_kept = keeps_junction(b, side_b) && !b_stale;
    if (!b_kept || !b_unset) {
        // B's end is already joined to another wall: A's end meets the side of B or of the
        // wall B is joined with.
        if (b_kept && end_b.partner_text() != a.guid_text()) {
            wall_frame_record* joined_with = records_.find(end_b.partner_text());
            return joined_with ? join_end_to_joined_pair(b, *joined_with, a, side_a) : join_end_to_side(b, a, side_a);
        }
        swap = end_b.kind() == junction_kind::corner_first;
    }
    if (flip_junction) swap = !swap;
    // A corner the user mitred between two frames the run links but does not write stays
    // mitred, as their frames hold it: only a write of either relinks it from the angle.
    const bool kept_mitre = keep_unselected_ends && !a.written_in_run() && !b.written_in_run() &&
                            !a.end_joined(side_a) && !b.end_joined(side_b) && end_a.kind() == junction_kind::mitre &&
                            end_b.kind() == junction_kind::mitre && end_a.partner_text() == b.guid_text() &&
                            end_b.partner_text() == a.guid_text();

    const Archi_edge line_a = a.wall_centre_line();
    const Archi_edge line_b = b.wall_centre_line();
    // Directions from the joined ends into each wall.
    const Archi_point into_a = side_a ? line_a.tangent(true) : -line_a.tangent(false);
    const Archi_point into_b = side_b ? line_b.tangent(true) : -line_b.tangent(false);
    // The corner is the crossing nearest to the end of the wall whose GUID text comes first,
    // or that end itself where the lines do not cross (walls in line, a curved wall's line
    // passing the other): it must not depend on which of the two walls a run links first,
    // or a frame placed with only some walls selected differs from a placement of them all.
    const bool a_first = a.guid_text() < b.guid_text();
    const Archi_point first_end = a_first ? end_point(line_a, side_a) : end_point(line_b, side_b);
    Archi_point point = first_end;
    nearest_crossing(line_a, line_b, first_end, point);
    const double angle = corner_angle(into_a, into_b);

    end_a.set(b.guid_text(), b.partner_values(), side_b, point, end_angle(angle, side_a), b.wall_thickness(), 0, 0);
    end_b.set(a.guid_text(), a.partner_values(), side_a, point, end_angle(corner_angle(into_b, into_a), side_b),
              a.wall_thickness(), 0, 0);

    a.mark_end_joined(side_a);
    b.mark_end_joined(side_b);

    const auto degrees = std::int32_t(angle * 180.0 / std::numbers::pi + 0.5);
    if (kept_mitre) {
        end_a.set_kinds(junction_kind::mitre, junction_kind::mitre);
        end_b.set_kinds(junction_kind::mitre, junction_kind::mitre);
    } else if (swap)
        assign_end_junction_types(end_b, end_a, degrees);
    else
        assign_end_junction_types(end_a, end_b, degrees);

    link_both_ways(a, b);
    return true;
}

bool place_frames::join_end_to_side(wall_frame_record& main, wall_frame_record& abutting, bool side) {
    // An end this run already joined with another wall keeps that join: end to end, that
    // wall's end names this one; abutting, that wall's frame holds it as a middle junction.
    // Abutting this side as well would leave the other naming an end that no longer names
    // it back. It happens where walls lie over each other: the first end linked there misses
    // the side (it runs along it) that the other end lies on, or an end lies on both sides.
    const junction_end& own = abutting.junction_at_end(side);
    if (abutting.end_joined(side) && own.kind() != junction_kind::free_end && own.partner_text() != main.guid_text())
        return false;
    // Nor does an end whose frame this run leaves unwritten leave the junction that frame
    // holds with another wall for this side: the frame would go on naming the other, and
    // the side's frame would hold a junction with an end that names another wall. Two ends
    // that a frame marked out of date holds joined where this wall's side now runs (end to
    // end, or this end abutting the other's side at the other's end; stretched over their
    // corner since) no longer meet as that frame says: it stays marked, and the side is
    // framed as the walls stand.
    // Not two ends joined end to end where a fresh placement links the other end's wall
    // before both and that end reaches no side: it joins the two ends first, as held.
    const bool at_a_corner = own.second_kind() != junction_kind::middle || partner_met_end_to_end(abutting, side);
    const bool stale_corner = at_a_corner && abutting.marked_out_of_date() && !corner_linked_first(main, abutting, side);
    // Nor does an end such a frame holds abutting another side where a fresh placement links
    // this wall before both that side's wall and the end's own: this side takes it first.
    // Where that frame was up to date (this wall framed only now), it and the frame of the
    // side the end leaves no longer hold what the walls give: they are marked out of date
    // once the run ends.
    // So does such an end where its own wall is linked first and tries this side before that
    // one (this wall framed and that one not, or both alike and this one's GUID text first).
    const bool taken_first = own.second_kind() == junction_kind::middle &&
                             ((main.guid_text() < own.partner_text() && main.guid_text() < abutting.guid_text()) ||
                              tried_before_its_side(abutting, side, main));
    const bool held_elsewhere = keep_unselected_ends && !abutting.selected() && own.kind() != junction_kind::none &&
                                own.kind() != junction_kind::free_end && own.partner_text() != main.guid_text() &&
                                keeps_junction(abutting, side) && !stale_corner;
    if (held_elsewhere && !taken_first) return false;
    // Nor does an end abut the side of a wall whose own end, as it stands, abuts this end's
    // wall's side: the two frames would each end against the other. It happens where an end
    // lies on the other wall's line just past its end (the first end abutted that side, its
    // frame edge running on to its junction since).
    // Only a frame this run leaves unwritten may hold such an end where a fresh placement
    // links the abutting wall first, so that its end takes the side before the main wall's
    // end comes to it (the abutting wall framed only now): this end abuts the side, and the
    // main wall's frame is marked out of date once the run ends.
    // (The end reaches that side as the wall stands, not only along the frame edge that the
    // main wall's abutting end carries on to its junction.)
    const auto abutted_first = [&](bool main_side) {
        Archi_point reached;
        return keep_unselected_ends && !main.selected() && !main.end_joined(main_side) &&
               abutting.guid_text() < main.guid_text() &&
               side_crossing_within(main, !main_side && keeps_junction(main, true),
                                    main_side && keeps_junction(main, false), abutting, side, reached);
    };
    for (const bool main_side : {true, false})
        if (end_abuts_side_at(main, main_side, abutting) && !abutted_first(main_side)) return false;
    // Nor where the main wall's end, which its unwritten frame holds abutting another side,
    // lies on this end's wall's side, and a fresh placement, linking the main wall first,
    // abuts it there before this end comes to the main wall's side.
    for (const bool main_side : {true, false})
        if (tried_before_its_side(main, main_side, abutting)) return false;
    // Nor an end that the kept frame of a wall met at it, linked before both in a fresh
    // placement, names end to end: that wall joins it first.
    if (keep_unselected_ends && !abutting.selected() && !abutting.end_joined(side) &&
        named_by_an_earlier_end(main, abutting, side))
        return false;
    // An end lying on the sides of several walls is left to the one a fresh placement takes.
    if (left_to_an_earlier_side(main, abutting, side)) return false;
    Archi_point point;
    if (!side_crossing(main, abutting, side, point)) {
        let_go_of_missed_side(main, abutting, side);
        return false;
    }

    const Archi_edge line_s = abutting.wall_centre_line();
    const Archi_point along_m = main.wall_centre_line().tangent_at(point);
    const Archi_point along_s = side ? line_s.tangent_at(point) : -line_s.tangent_at(point);
    const double angle = corner_angle(along_m, along_s);
    const std::int32_t kind = junction_is_square(angle) ? junction_kind::corner_second : junction_kind::mitre;

    abutting.junction_at_end(side).set(main.guid_text(), main.partner_values(), true, point, angle,
                                       main.wall_thickness(), kind, junction_kind::middle);
    abutting.mark_end_joined(side);
    junction_end middle;
    middle.set(abutting.guid_text(), abutting.partner_values(), side, point, angle, abutting.wall_thickness(),
               junction_kind::middle, kind);
    main.add_junction(middle);
    // Whatever made the T (the connection lists along the wall, or a further wall at an end),
    // the two walls are linked, so that deleting either reaches the other's junction.
    link_both_ways(main, abutting);
    return true;
}

bool place_frames::named_by_an_earlier_end(const wall_frame_record& main, wall_frame_record& abutting, bool side) {
    const wall_connections* lists = relations(abutting);
    if (!lists) return false;
    for (const wall_partner& p : junction_partners(lists->lists[side ? 0 : 1])) {
        const std::string& text = p.record()->guid_text();
        if (text < main.guid_text() && text < abutting.guid_text() && !p.record()->selected() &&
            !p.record()->marked_out_of_date() && names_end_to_end(abutting, p))
            return true;
    }
    return false;
}

bool place_frames::corner_linked_first(const wall_frame_record& main, wall_frame_record& abutting, bool side) {
    const junction_end& own = abutting.junction_at_end(side);
    const wall_connections* lists = relations(abutting);
    API_Guid guid;
    if (own.second_kind() == junction_kind::middle || !lists || !guid.ConvertFromString(own.partner_text())) return false;
    // The other wall's end met here, as the host lists it (a row read back from a frame
    // does not say which end of its partner it met).
    const std::vector<wall_connection>& met = lists->lists[side ? 0 : 1];
    const auto found = std::find_if(met.begin(), met.end(), [&](const wall_connection& c) { return c.guid == guid; });
    wall_frame_record* other = found != met.end() ? records_.find(guid) : nullptr;
    if (!other || !framed(*other)) return false;
    const std::string& text = other->guid_text();
    return text < main.guid_text() && text < abutting.guid_text() && !reaches_a_side(*other, found->flag);
}

bool place_frames::end_abuts_side_of(wall_frame_record& record, const wall_frame_record& other) {
    return end_abuts_side_at(record, true, other) || end_abuts_side_at(record, false, other);
}

bool place_frames::end_abuts_side_at(wall_frame_record& record, bool side, const wall_frame_record& other) {
    const junction_end& j = record.junction_at_end(side);
    return j.partner_text() == other.guid_text() && j.second_kind() == junction_kind::middle &&
           j.joins() && keeps_junction(record, side);
}

bool place_frames::tried_before_its_side(wall_frame_record& record, bool side, wall_frame_record& other) {
    const junction_end& own = record.junction_at_end(side);
    if (!keep_unselected_ends || record.selected() || record.end_joined(side) || own.second_kind() != junction_kind::middle ||
        !own.joins() ||
        own.partner_text() == other.guid_text() || !(record.guid_text() < other.guid_text()) ||
        !keeps_junction(record, side))
        return false;
    wall_frame_record* held = records_.find(own.partner_text());
    if (!held) return false;
    // Walls are linked in the order of their GUID texts, framed walls only; the sides an
    // end lies on are tried framed walls first, then in that order.
    const bool held_linked_first = framed(*held) && held->guid_text() < record.guid_text();
    const bool other_tried_first = framed(other) != framed(*held) ? framed(other) : other.guid_text() < held->guid_text();
    return !held_linked_first && other_tried_first && lies_on_side_of(record, side, other);
}

bool place_frames::lies_on_side_of(const wall_frame_record& record, bool side, const wall_frame_record& other) {
    const wall_connections* lists = relations(record);
    return lists && std::any_of(lists->lists[2].begin(), lists->lists[2].end(), [&](const wall_connection& c) {
               return c.flag == side && guid_to_string(c.guid) == other.guid_text();
           });
}

bool place_frames::side_crossing(wall_frame_record& main, wall_frame_record& abutting, bool side, Archi_point& point) {
    return side_crossing_within(main, keeps_junction(main, true), keeps_junction(main, false), abutting, side, point);
}

bool place_frames::side_crossing_within(wall_frame_record& main, bool keep_start, bool keep_end,
                                        wall_frame_record& abutting, bool side, Archi_point& point) {
    // A junction of the main wall that this command makes again may still hold the point
    // its frame was written with, before the wall was moved or stretched. One it keeps
    // bounds the side as its frame holds it, but a frame left out of date since its wall
    // was turned about that end holds the point off the wall's line now: the point is taken
    // onto the line, so that the end abuts the wall as it stands, at the angle and place a
    // fresh placement gives, rather than a side slightly askew of it.
    Archi_edge line_m = main.frame_edge(keep_start, keep_end);
    const Archi_edge centre_m = main.wall_centre_line();
    line_m.start_point() = onto_line(centre_m, line_m.start());
    line_m.end_point() = onto_line(centre_m, line_m.end());
    if (line_m.is_arc()) line_m.set_centre(centre_m.centre(), 0);
    // The point is taken on the wall's own line, the side bounded by the frame edge: a line
    // is built from its two points to a set precision, so one through the edge's points
    // (which junctions this run keeps decide) would give a crossing some nanometres off the
    // one a fresh placement gives.
    const Archi_edge line_s = abutting.wall_centre_line();
    return !line_m.is_parallel(line_s) && nearest_crossing(centre_m, line_s, end_point(line_s, side), point) &&
           line_m.encloses_point(point, true);
}

bool place_frames::left_to_an_earlier_side(wall_frame_record& main, wall_frame_record& abutting, bool side) {
    // Only an end nothing holds yet, in a placement or update: one a frame keeps, or this run
    // joined, is settled by that. Or one that a frame marked out of date holds abutting this
    // side, which a framed wall linked before both walls takes first in a fresh placement
    // (its side drawn or stretched through the end since): this side holds it no longer.
    if (!keep_unselected_ends || abutting.end_joined(side)) return false;
    const junction_end& held = abutting.junction_at_end(side);
    const bool stale_abut = held.partner_text() == main.guid_text() && held.second_kind() == junction_kind::middle &&
                            abutting.marked_out_of_date();
    if (held.kind() != junction_kind::none && keeps_junction(abutting, side) && !stale_abut) return false;
    wall_connections connections;
    if (!wall_relations(abutting.wall_guid(), connections)) return false;
    for (const wall_partner& p : junction_partners(connections.lists[2])) {
        wall_frame_record& other = *p.record();
        // Walls are linked in the order of their GUID texts: a framed wall before the main
        // one takes the end first. An abutting wall linked before both defers to it too:
        // which of its sides it tries first puts the walls this run writes first. Not a wall
        // whose own end abuts this end's wall's side: that wall's side takes no end from it.
        if (p.connection_flag() != side || !(other.guid_text() < main.guid_text()) || !framed(other) ||
            end_abuts_side_of(other, abutting) || (stale_abut && !(other.guid_text() < abutting.guid_text())))
            continue;
        Archi_point point;
        if (side_crossing(other, abutting, side, point)) return true;
    }
    return !stale_abut && left_to_an_earlier_end(main, abutting, side);
}

bool place_frames::left_to_an_earlier_end(wall_frame_record& main, wall_frame_record& abutting, bool side) {
    // Only an end along the main wall's side: where the main wall's end meets it too, the
    // ends there are joined together, whichever wall links them.
    wall_connections connections;
    if (!wall_relations(abutting.wall_guid(), connections)) return false;
    const std::vector<wall_connection>& met = connections.lists[side ? 0 : 1];
    if (in_connection_list(main.wall_guid(), met)) return false;
    for (const wall_partner& p : junction_partners(met)) {
        wall_frame_record& other = *p.record();
        // A wall this run links has settled the end already, and so has one whose end there
        // this run joined already (with a wall other than the abutting one: joined with it,
        // the end would not be free to abut here); one linked after the main wall, or after
        // the abutting wall's own linking (which abuts the side first; a wall framed in this
        // run is linked in that order too), takes nothing from it.
        const bool abutting_first = framed(abutting) && abutting.guid_text() < other.guid_text();
        if (other.selected() || other.end_joined(p.connection_flag()) || !other.has_frame() ||
            !(other.guid_text() < main.guid_text()) || abutting_first)
            continue;
        wall_connections its;
        if (!wall_relations(other.wall_guid(), its)) continue;
        const auto abuts_there = [&](const wall_partner& s) {
            Archi_point point;
            return s.connection_flag() == p.connection_flag() && side_crossing(*s.record(), other, p.connection_flag(), point);
        };
        const std::set<wall_partner> sides = junction_partners(its.lists[2]);
        if (std::none_of(sides.begin(), sides.end(), abuts_there)) return true;
    }
    return false;
}

void place_frames::abut_side_an_unwritten_frame_holds(const wall_frame_record& record, const wall_partner& partner) {
    wall_frame_record& other = *partner.record();
    const bool side = partner.connection_flag();
    const junction_end& held = other.junction_at_end(side);
    const bool already_held = held.joins();
    // So does one its own frame, out of date, holds joined end to end with a wall where
    // another's side now runs through: linked before this wall, its own linking abuts it.
    const bool stale_corner = already_held && held.second_kind() != junction_kind::middle &&
                              other.marked_out_of_date() && on_a_side_through_corner(other, side);
    if (!keep_unselected_ends || other.end_joined(side) || (already_held && !stale_corner)) return;
    wall_connections connections;
    if (!wall_relations(other.wall_guid(), connections)) return;
    for (const wall_partner& p : junction_partners(connections.lists[2])) {
        wall_frame_record& main = *p.record();
        // Only a side linked before this wall in a fresh placement has taken the end there. A
        // frame marked out of date may not hold it yet (its wall's end drawn there since).
        const bool linked_earlier = main.guid_text() < record.guid_text() ||
                                    (stale_corner && other.guid_text() < record.guid_text());
        if (p.connection_flag() != side || main.selected() || !main.has_frame() || !linked_earlier) continue;
        const bool holds = main.marked_out_of_date() || frame_holds_end(main, other.guid_text(), side);
        if (holds && join_end_to_side(main, other, side)) return;
    }
}

void place_frames::abut_side_a_stale_end_lies_on(const wall_frame_record& record, const wall_partner& partner) {
    wall_frame_record& other = *partner.record();
    const bool side = partner.connection_flag();
    if (!keep_unselected_ends || other.selected() || other.end_joined(side) || !other.junction_at_end(side).joins() ||
        keeps_junction(other, side))
        return;
    const wall_connections* lists = relations(other);
    if (!lists) return;
    // A fresh placement links the walls in the order of their GUID texts: the end's own
    // linking, or the side's, abuts it there before this wall's end comes to it.
    const bool linked_earlier = other.guid_text() < record.guid_text();
    for (const wall_partner& p : junction_partners(lists->lists[2])) {
        wall_frame_record& main = *p.record();
        if (p.connection_flag() != side || !(linked_earlier || main.guid_text() < record.guid_text())) continue;
        if (join_end_to_side(main, other, side)) return;
    }
}

void place_frames::drop_middle_junction(wall_frame_record& main, const std::string& abutting_text,
                                        const Archi_point& point) {
    const auto with_abutting = [&](const junction_end& j) { return j.partner_text() == abutting_text; };
    std::vector<junction_end> others;
    for (const junction_end& j : main.junctions())
        if (with_abutting(j) && j.point() != point) others.push_back(j);
    main.remove_junctions_with(abutting_text);
    for (const junction_end& j : others) main.add_junction(j);
}

void place_frames::let_go_of_missed_side(wall_frame_record& main, wall_frame_record& abutting, bool side) {
    // The end abutted the side while the main wall's ends were not joined yet, when its frame
    // edge ran to the centre line's end; joined since (a mitre sets the corner back), the edge
    // stops short of the end. Kept, the abut would follow the order the walls were linked in
    // and the main frame would hold a junction beyond its own end.
    const junction_end& own = abutting.junction_at_end(side);
    if (!abutting.end_joined(side) || own.partner_text() != main.guid_text() ||
        own.second_kind() != junction_kind::middle)
        return;
    // The main frame's junction with this end lies where the end's does.
    drop_middle_junction(main, abutting.guid_text(), own.point());
    if (side) abutting.set_start_junction(junction_end());
    else abutting.set_end_junction(junction_end());
    wall_connections connections;
    if (wall_relations(abutting.wall_guid(), connections))
        link_wall_end(abutting, side, junction_partners(connections.lists[side ? 0 : 1]));
    else
        stand_free(abutting, side);
}

bool place_frames::join_end_to_joined_pair(wall_frame_record& a, wall_frame_record& b, wall_frame_record& abutting,
                                           bool side) {
    // Which of the two it abuts must not depend on which of them was linked first: the
    // frame of the other may be left unwritten in this run (unselected, or left untouched),
    // and would then hold a junction with this end that its frame no longer names. An end
    // kept from its frame stays where it is.
    wall_frame_record* first = &a;
    wall_frame_record* second = &b;
    const junction_end& kept = abutting.junction_at_end(side);
    const bool keeps = keeps_junction(abutting, side) && kept.kind() != junction_kind::none &&
                       kept.kind() != junction_kind::free_end &&
                       (kept.partner_text() == a.guid_text() || kept.partner_text() == b.guid_text());
    if (keeps ? kept.partner_text() == b.guid_text() : b.guid_text() < a.guid_text()) std::swap(first, second);
    if (join_end_to_side(*first, abutting, side) || join_end_to_side(*second, abutting, side)) return true;
    // It reaches neither frame edge (their join moved the corner past it): a junction it
    // held with either is gone, and it stands free as an end that joins nothing does. So
    // does one it held with a further wall met there, when this run relinks the ends it
    // does not keep: that wall's frame, relinked with them, no longer holds it.
    const bool named_pair = kept.partner_text() == a.guid_text() || kept.partner_text() == b.guid_text();
    const bool relinked_elsewhere =
        rebuild_junctions && !kept.partner_text().empty() && !keeps_junction(abutting, side);
    if (!keeps && (named_pair || relinked_elsewhere)) stand_free(abutting, side);
    return false;
}

void place_frames::stand_free(wall_frame_record& record, bool side) {
    record.junction_at_end(side).set("", nullptr, false, end_point(record.wall_centre_line(), side), 0.0, 0.0,
                                     junction_kind::free_end, 0);
}

void place_frames::assign_end_junction_types(junction_end& first, junction_end& second, std::int32_t degrees) {
    const std::int32_t m = (degrees + 360) % 180;
    if (!mitre_junction && m == 90) {
        first.set_kinds(junction_kind::corner_first, junction_kind::corner_second);
        second.set_kinds(junction_kind::corner_second, junction_kind::corner_first);
    } else if (!mitre_junction && m == 0) {
        first.set_kinds(junction_kind::in_line, junction_kind::in_line);
        second.set_kinds(junction_kind::in_line, junction_kind::in_line);
    } else {
        first.set_kinds(junction_kind::mitre, junction_kind::mitre);
        second.set_kinds(junction_kind::mitre, junction_kind::mitre);
    }
}

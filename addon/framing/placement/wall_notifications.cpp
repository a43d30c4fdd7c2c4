// Frames following their walls between commands. After a project is opened the task asks
// to hear of every wall's changes. A framed wall that is made, copied, changed or edited
// only marks its frame out of date, for "Update Frames" to rewrite. A framed wall that is
// deleted is unlinked from its neighbours' junctions, their frames are rewritten, and its
// own frame goes with its marker and the marker's drawing. A deleted frame or marker takes
// the marker's drawing; the plan is redrawn once at the end of the batch that did so.
// Every handler answers false, so the other tasks hear the same notification.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "api/host_codes.h"
#include "api/host_table.h"
#include "attributes/attribute_wrappers.h"
#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/event.h"
#include "core/host_call.h"
#include "core/project.h"
#include "drafting/detail.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "geometry/edge.h"
#include "geometry/rounding.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"

using namespace Archi_frame;

namespace {

namespace notification {
constexpr std::int32_t created = 1;
constexpr std::int32_t copied = 2;
constexpr std::int32_t changed = 3;
constexpr std::int32_t edited = 4;
constexpr std::int32_t deleted = 5;
constexpr std::int32_t batch_start = -1;
constexpr std::int32_t batch_end = -2;
}  // namespace notification

// Host filter flags of a walk over every element of a type.
constexpr std::uint32_t every_element = 0;
constexpr std::int32_t wall_list_capacity = 20;

Archi_plan& plan() { return application().project().plan(); }

// The number of elements the host reports to this add-on; 0 when it cannot tell.
std::int32_t observed_count() {
    GSHandle headers = nullptr;
    std::int32_t count = 0;
    const api::GSErrCode answer = host::call<api::fn::ElementNotifyList>(api::ElementNotifyList, &headers, &count);
    if (headers) BMKillHandle(&headers);
    return answer == api::err::NoError ? count : 0;
}

// The record an element of that type and GUID had when it was deleted; the host answers a
// deleted element's read with 0x8106012E, which counts as success.
bool read_deleted(std::uint32_t type, const API_Guid& guid, host_record& record) {
    record = host_record{};
    record.set(api::rec::header::Type, type);
    record.set(api::rec::header::Guid, guid);
    const api::GSErrCode answer = host::call<api::fn::ElementGet>(api::ElementGet, record.data(), std::uint32_t(0));
    return answer == api::err::NoError || answer == api::err::AcceptedTwelveE;
}

// A wrapper made from a record by the factory of its type; null when it declines.
template <typename T>
std::unique_ptr<T> wrapper_of(const host_record& record, element_factory factory) {
    std::unique_ptr<Archi_element> made(factory ? factory(record, &plan(), nullptr) : nullptr);
    auto* wanted = dynamic_cast<T*>(made.get());
    if (!wanted) return nullptr;
    made.release();
    return std::unique_ptr<T>(wanted);
}

// Whether an element linked to the deleted detail is a frame, in the project or deleted in
// the same operation (a deleted element keeps its links while its deletion is told).
bool marks_a_frame(const API_Guid& detail) {
    std::vector<API_Guid> links;
    linked_elements(detail, links);
    for (const API_Guid& linked : links) {
        element_holder held(plan().element_by_guid(linked, element_type::object));
        std::unique_ptr<Archi_object> deleted;
        const Archi_object* object = Archi_object::as_object(held.get());
        if (!object) {
            host_record record;
            if (read_deleted(element_type::object, linked, record))
                deleted = wrapper_of<Archi_object>(record, &Archi_object::create_from_element);
            object = deleted.get();
        }
        if (object && wall_frame_record::is_frame(*object)) return true;
    }
    return false;
}

// Marks the wall's placed frame out of date. Nothing reads the frame after the mark, so it
// is let go once stored, without reading back what the part's script made of it. A frame
// out of date already is not stored again: the store would change nothing, yet cost the
// part's script and a notification of its own.
void mark_frame_of_wall_out_of_date(const API_Guid& wall) {
    const std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(wall);
    if (!frame || !frame->is_placed() || frame->get_boolean(part_names::frame::frame_out_of_date)) return;
    wall_frame_record::mark_frame_out_of_date(*frame, false);
}

std::unique_ptr<Archi_wall> wall_in_plan(const API_Guid& guid) {
    element_holder held;
    plan().owned_element_by_guid(held, guid, element_type::wall);
    Archi_wall* wall = as_wall(held.get());
    if (!wall) return nullptr;
    held.release();
    return std::unique_ptr<Archi_wall>(wall);
}

}  // namespace

bool place_frames::project_event(Archi_event& event) {
    if (event.code() == api::project_event::Open) {
        open_pending_ = true;
    } else if (event.code() == api::project_event::WindowChanged && open_pending_) {
        open_pending_ = false;
        if (observed_count() > 0) return false;
        Archi_plan& walls = plan();
        if (walls.set_filter(every_element, element_type::wall, nullptr, 0)) {
            Archi_select all(&walls, wall_list_capacity);
            walls.collect(&all);
            for (std::int32_t i = 0; i < all.count(); ++i)
                if (Archi_element* wall = all.pick_at(i)->element()) wall->attach_observer(false);
        }
        // The plan's cursor is shared: it goes back to the whole database, so that a later
        // read of another type is not refused as a wall walk's.
        walls.set_filter(every_element, element_type::none, nullptr, 0);
    }
    return false;
}

bool place_frames::element_event(Archi_event& event) {
    rebuild_junctions = false;
    keep_unselected_ends = false;
    connections_.clear();
    flip_junction = false;
    mitre_junction = false;
    const std::int32_t code = event.element_notification();
    const std::uint32_t type = static_cast<std::uint32_t>(event.element_type());
    const API_Guid guid = event.element_guid();

    if (code == notification::batch_start) {
        redraw_pending = false;
    } else if (code == notification::batch_end) {
        if (redraw_pending) plan().rebuild();
        redraw_pending = false;
    } else if (type == element_type::wall && code == notification::created) {
        std::unique_ptr<Archi_wall> wall = wall_in_plan(guid);
        if (wall) mark_neighbours_out_of_date(*wall, nullptr);
        if (wall && wall_is_framed(*wall)) {
            resync_wall(wall.get(), nullptr, code);
            wall->attach_observer(true);
        }
    } else if (type == element_type::wall &&
               (code == notification::copied || code == notification::changed || code == notification::edited)) {
        application().project().spec_cache().flush();
        std::unique_ptr<Archi_wall> wall = wall_in_plan(guid);
        host_record record;
        record.set(api::rec::header::Type, element_type::wall);
        record.set(api::rec::header::Guid, guid);
        std::unique_ptr<Archi_wall> former;
        if (notify_parent_element(record)) former = wrapper_of<Archi_wall>(record, wall_factory);
        if (wall) mark_neighbours_out_of_date(*wall, former.get());
        if ((wall && wall_is_framed(*wall)) || (former && wall_is_framed(*former)))
            resync_wall(wall.get(), former.get(), code);
    } else if (code == notification::deleted) {
        host_record record;
        if (!read_deleted(type, guid, record)) return false;
        if (type == element_type::wall) {
            std::unique_ptr<Archi_wall> former = wrapper_of<Archi_wall>(record, wall_factory);
            if (former) resync_wall(nullptr, former.get(), code);
        } else if (type == element_type::detail) {
            // Only a frame's own marker takes its drawing with it; any other detail's drawing
            // is the user's.
            std::unique_ptr<Archi_detail> detail = wrapper_of<Archi_detail>(record, &Archi_detail::create_from_element);
            if (detail && marks_a_frame(guid)) delete_marker_drawing(detail.get());
        } else if (type == element_type::object) {
            std::unique_ptr<Archi_object> object = wrapper_of<Archi_object>(record, &Archi_object::create_from_element);
            delete_frame_marker(object.get());
        }
    }
    return false;
}

void place_frames::resync_wall(Archi_wall* wall, Archi_wall* former, std::int32_t code) {
    records_.clear();
    if (code >= notification::created && code <= notification::edited) {
        if (wall) mark_frame_of_wall_out_of_date(wall->guid());
    } else if (code == notification::deleted && former) {
        // An unframed wall too: a framed neighbour may hold a junction with it, which must
        // not outlive it.
        wall_deleted(*former);
    }
}

namespace {

// Nearer than this, a wall's end lies at a point where walls meet.
constexpr double meeting_distance = 1e-6;

// Whether one of the wall's ends lies at the point: it met the wall there.
bool end_met_at(const Archi_wall& wall, const Archi_point& point) {
    return wall.start_point().distance_2d(point) < meeting_distance ||
           wall.end_point().distance_2d(point) < meeting_distance;
}

// Whether the point lies on the wall's reference line between its ends, where the ends of
// walls met lie: its side ran through the point.
bool side_ran_through(const Archi_wall& wall, const Archi_point& point) {
    return wall.reference_arc().is_point_on(point, false, line_parallel_decimals) && !end_met_at(wall, point);
}

}  // namespace

void place_frames::wall_deleted(Archi_wall& former) {
    const std::string deleted_text = guid_to_string(former.guid());
    // The list orders by the records' junctions, which the loop changes: walk a copy.
    const std::set<wall_partner> partners = framed_neighbours(former.guid());
    const std::vector<wall_partner> in_order(partners.begin(), partners.end());
    // Every end that named the deleted wall is unset before any is relinked: a survivor's
    // stale end would otherwise refuse the join with another survivor at the same point.
    // So is an end that stood free where the deleted wall's end met it: the walls joined
    // there left it outside their frames, and without the deleted wall it may join the
    // others there, as a fresh placement links it.
    const auto stood_free_at_its_end = [&former](wall_frame_record& record, bool at_start) {
        Archi_wall* wall = record.wall();
        return wall && record.junction_at_end(at_start).kind() == junction_kind::free_end &&
               end_met_at(former, at_start ? wall->start_point() : wall->end_point());
    };
    // So too is an end that abutted a survivor's side at that survivor's end, where the
    // deleted wall's end met them or its side ran through: only a third wall there makes an
    // end abut another wall's end, and the survivor's frame may not hold it (left unwritten
    // since, out of date; or no frame, its end abutting the deleted wall's side).
    const auto abutted_an_end_at_its_end = [&former](wall_frame_record& record, bool at_start) {
        Archi_wall* wall = record.wall();
        const junction_end& end = record.junction_at_end(at_start);
        API_Guid partner;
        wall_connections relations;
        const Archi_point point = wall ? (at_start ? wall->start_point() : wall->end_point()) : Archi_point();
        return wall && end.second_kind() == junction_kind::middle &&
               (end_met_at(former, point) || side_ran_through(former, point)) &&
               partner.ConvertFromString(end.partner_text()) && wall_relations(record.wall_guid(), relations) &&
               in_connection_list(partner, relations.lists[at_start ? 0 : 1]);
    };
    // The survivor's frame lets go of such an end too, which it held as a middle junction:
    // relinked, the end may join it otherwise, and a fresh placement holds only that.
    std::vector<wall_frame_record*> let_go;
    const auto let_go_of_abutting_end = [&](wall_frame_record& record, bool at_start) {
        API_Guid survivor;
        wall_frame_record* held = survivor.ConvertFromString(record.partner_text(at_start)) ? record_loading(survivor) : nullptr;
        if (!held) return;
        drop_middle_junction(*held, record.guid_text(), record.junction_at_end(at_start).point());
        const auto is_held = [held](const wall_partner& p) { return p.record() == held; };
        if (held->has_frame() && std::none_of(in_order.begin(), in_order.end(), is_held)) let_go.push_back(held);
    };
    std::vector<freed_end> freed;
    for (const wall_partner& partner : in_order)
        for (const bool at_start : {true, false}) {
            wall_frame_record& record = *partner.record();
            const bool abutted_at_end = abutted_an_end_at_its_end(record, at_start);
            if (record.partner_text(at_start) == deleted_text || stood_free_at_its_end(record, at_start) || abutted_at_end) {
                if (abutted_at_end) let_go_of_abutting_end(record, at_start);
                if (at_start) record.set_start_junction(junction_end());
                else record.set_end_junction(junction_end());
                freed.emplace_back(&record, at_start);
            }
        }
    abut_unframed_ends(former);
    // A survivor's end joined end to end with another survivor where the deleted wall's end
    // met them: a middle junction its frame held with that wall's end there came of the
    // third wall at the point, and goes with it, as a fresh placement holds none. (Two
    // straight walls joined end to end meet nowhere else.)
    const auto drop_middle_at_joined_end = [&](wall_frame_record& record) {
        Archi_wall* wall = record.wall();
        for (const bool at_start : {true, false}) {
            const junction_end& end = record.junction_at_end(at_start);
            const Archi_point point = wall ? (at_start ? wall->start_point() : wall->end_point()) : Archi_point();
            wall_frame_record* other = records_.find(end.partner_text());
            if (!wall || !other || !other->wall() || wall->arc_angle() != 0.0 || other->wall()->arc_angle() != 0.0 ||
                !end.joins() ||
                end.second_kind() == junction_kind::middle || !end_met_at(former, point))
                continue;
            record.remove_junctions_with(end.partner_text());
        }
    };
    for (const wall_partner& partner : in_order) {
        wall_frame_record& record = *partner.record();
        drop_middle_at_joined_end(record);
        unlink_deleted_end(deleted_text, record, freed);
        // The deleted wall's ends that abutted this wall's side go with it, whether or not an
        // end of this wall was joined with the deleted wall as well.
        record.remove_junctions_with(deleted_text);
        rejoin_ends_held_on_side(record, former);
        write_relinked_frame(record);
    }
    for (wall_frame_record* record : let_go) write_relinked_frame(*record);
    // In a shared project a frame the user cannot reserve stays, with its marker.
    std::unique_ptr<Archi_object> frame = wall_frame_record::frame_of_wall(former.guid());
    if (!frame || !wall_frame_record::may_change(*frame)) return;
    delete_frame_marker(frame.get());
    frame->remove();
}

namespace {

// Whether a wall's body is what it was, apart from where its ends lie: the same line
// through its ends' direction, the same thicknesses, offsets, heights, curve and fill or
// composite. The junctions other walls make with it then stay as their frames hold them
// wherever its ends stayed.
bool same_body(const Archi_wall& a, const Archi_wall& b) {
    constexpr double same_angle = 1e-12;
    return a.thickness() == b.thickness() && a.end_thickness() == b.end_thickness() &&
           a.reference_offset() == b.reference_offset() && a.end_offset() == b.end_offset() &&
           a.reference_line_location() == b.reference_line_location() && a.arc_angle() == b.arc_angle() &&
           a.base_height() == b.base_height() && a.wall_height() == b.wall_height() &&
           a.fill_index() == b.fill_index() && std::fabs(a.direction_angle() - b.direction_angle()) < same_angle;
}

// Whether two plan points are the same to the bit: a frame holds its wall's ends exactly.
bool same_place(const Archi_point& a, const Archi_point& b) { return a.x() == b.x() && a.y() == b.y(); }

// Whether a point that the wall's side passes through now lay along the side of the wall as
// it was. A straight wall whose start and line stayed reached it only if its former end lay
// beyond it (stretched out to the point, it met nothing there before); a curved wall whose
// end moved has another arc.
bool lay_along_former_side(const Archi_wall& former, const Archi_point& point) {
    const Archi_edge side = former.reference_arc();
    if (side.is_arc()) return side.is_point_on(point, false, line_parallel_decimals);
    return point.distance_2d(side.start()) < side.length() - meeting_distance;
}

// Whether the end of the abutting wall (its start or end) meets the wall's side within the
// wall's centre line: where their centre lines cross. A wall whose end moved back past that
// point leaves the end missing its frame, though the end's own point may still lie along it.
bool crossing_within(const Archi_wall& wall, const Archi_wall& abutting, bool at_start) {
    Archi_edge line, side;
    if (!wall.centre_line(line, false) || !abutting.centre_line(side, false)) return true;
    Archi_point at;
    return place_frames::nearest_crossing(line, side, at_start ? side.start() : side.end(), at) &&
           line.encloses_point(at, true);
}

// The walls whose end abuts the side of a wall met at one of the wall's ends, between the
// met wall's end there and the point where the two walls' centre lines cross: the corner
// made there sets the met wall's frame end back to that point, past those ends, which then
// abut no frame, or carries it out to that point beyond the wall's end, where they abut it.
void walls_past_the_corner(const Archi_wall& wall, const wall_connection& met, std::vector<API_Guid>& out) {
    const std::unique_ptr<Archi_wall> neighbour = wall_in_plan(met.guid);
    Archi_edge own, line;
    if (!neighbour || !wall.centre_line(own, false) || !neighbour->centre_line(line, false)) return;
    const Archi_point end = met.flag ? line.start() : line.end();
    Archi_point corner;
    if (!place_frames::nearest_crossing(line, own, end, corner)) return;
    // Beyond the end, only an end nearer to the corner than the end is lies out there.
    const bool beyond = !line.encloses_point(corner, true);
    const double reach = end.distance_2d(corner);
    wall_connections relations;
    if (!wall_relations(met.guid, relations)) return;
    for (const wall_connection& c : relations.lists[3]) {
        const std::unique_ptr<Archi_wall> abutting = wall_in_plan(c.guid);
        Archi_edge side;
        Archi_point at;
        if (abutting && abutting->centre_line(side, false) &&
            place_frames::nearest_crossing(line, side, c.flag ? side.start() : side.end(), at) &&
            at.distance_2d(end) < reach && (!beyond || at.distance_2d(corner) < reach))
            out.push_back(c.guid);
    }
}

// The walls past a corner that the wall made, as it was, at an end of a wall whose frame
// holds that end joined with it, end to end or abutting its side: moved off that end since,
// the wall no longer lists it, and the corner is made elsewhere or not at all, so the ends
// it left past it may now abut the frame they missed.
void walls_past_a_former_corner(const Archi_wall& former, const API_Guid& linked, wall_frame_record& record,
                                bool start_kept, bool end_kept, std::vector<API_Guid>& out) {
    if (!record.has_frame()) return;
    const std::string own = guid_to_string(former.guid());
    for (const bool side : {true, false}) {
        const junction_end& end = record.junction_at_end(side);
        if (end.partner_text() != own) continue;
        // An end abutting the side is measured from the wall's start; one joined end to end
        // met the wall's end nearer to the corner.
        const bool at_start = end.second_kind() == junction_kind::middle ||
                              end.point().distance_2d(former.start_point()) <= end.point().distance_2d(former.end_point());
        if (!(at_start ? start_kept : end_kept)) walls_past_the_corner(former, wall_connection{linked, side}, out);
    }
}

// The wall a neighbour's frame holds joined with its end (its start or end): a wall newly
// met there may take that end, which changes that other wall's junction with it as well.
void held_at_end(wall_frame_record& record, bool at_start, std::vector<API_Guid>& out) {
    API_Guid held;
    if (record.has_frame() && held.ConvertFromString(record.partner_text(at_start))) out.push_back(held);
}

// The walls a neighbour's end meets now where its frame holds that end joined with the wall
// (`wall_text`) that changed: left by it, the end may join one of them instead.
void met_where_left(const API_Guid& neighbour, wall_frame_record& record, const std::string& wall_text,
                    std::vector<API_Guid>& out) {
    wall_connections relations;
    if (!record.has_frame() || !wall_relations(neighbour, relations)) return;
    for (const bool at_start : {true, false}) {
        if (record.partner_text(at_start) != wall_text) continue;
        for (const wall_connection& c : relations.lists[at_start ? 0 : 1]) out.push_back(c.guid);
        for (const wall_connection& c : relations.lists[2])
            if (c.flag == at_start) out.push_back(c.guid);
    }
}

// The walls a neighbour without a frame meets now at an end that met the wall as it was (at
// its end, or abutting its side): only the wall's frame held that junction, and left by it,
// the end may abut one of them instead, whose frame then holds it.
void unframed_end_left(const API_Guid& neighbour, wall_frame_record& record, const Archi_wall* former,
                       std::vector<API_Guid>& out) {
    const Archi_wall* wall = record.wall();
    wall_connections relations;
    if (!former || record.has_frame() || !wall || !wall_relations(neighbour, relations)) return;
    for (const bool at_start : {true, false}) {
        const Archi_point end = at_start ? wall->start_point() : wall->end_point();
        if (!end_met_at(*former, end) && !side_ran_through(*former, end)) continue;
        for (const wall_connection& c : relations.lists[at_start ? 0 : 1]) out.push_back(c.guid);
        for (const wall_connection& c : relations.lists[2])
            if (c.flag == at_start) out.push_back(c.guid);
    }
}

}  // namespace

void place_frames::mark_neighbours_out_of_date(const Archi_wall& wall, const Archi_wall* former) {
    // A neighbour met at an end that stayed where it was, or abutting the side of a wall
    // whose start stayed (its junction is measured from there), keeps its junction with an
    // otherwise unchanged wall.
    const bool body_kept = former && same_body(wall, *former);
    const bool start_kept = body_kept && same_place(wall.start_point(), former->start_point());
    const bool end_kept = body_kept && same_place(wall.end_point(), former->end_point());
    std::set<API_Guid> kept;
    wall_connections relations;
    std::vector<API_Guid> meets;
    // Each neighbour's frame is read once, whichever of the checks below asks for its ends.
    std::map<API_Guid, std::unique_ptr<wall_frame_record>> frames;
    const auto frame_of = [&frames](const API_Guid& neighbour) -> wall_frame_record& {
        std::unique_ptr<wall_frame_record>& record = frames[neighbour];
        if (!record) record = std::make_unique<wall_frame_record>(neighbour);
        return *record;
    };
    if (wall_relations(wall.guid(), relations)) {
        const auto take = [&](const wall_connection& c, bool unchanged) {
            meets.push_back(c.guid);
            if (unchanged) kept.insert(c.guid);
        };
        // A neighbour whose end meets an end that moved, or abuts a side that changed, may
        // give up what its frame holds joined with that end.
        const auto take_end = [&](const wall_connection& c, bool unchanged) {
            take(c, unchanged);
            if (!unchanged) held_at_end(frame_of(c.guid), c.flag, meets);
        };
        for (const wall_connection& c : relations.lists[0]) take_end(c, start_kept);
        for (const wall_connection& c : relations.lists[1]) take_end(c, end_kept);
        for (const wall_connection& c : relations.lists[2]) take(c, c.flag ? start_kept : end_kept);
        // A wall whose end abuts the side now kept its junction only if it abutted the
        // former side too: not if it met the former wall at an end that moved (the wall was
        // stretched past it: that junction was end to end), nor if the former wall stopped
        // short of it (it had none with this wall, whatever the links of an older
        // placement say); nor if the end it moved now stops short of where that wall's end
        // meets the side.
        const auto abutted_before = [&](const wall_connection& c) {
            const std::unique_ptr<Archi_wall> other = wall_in_plan(c.guid);
            if (!other || (!start_kept && end_met_at(*other, former->start_point())) ||
                (!end_kept && end_met_at(*other, former->end_point())))
                return false;
            return lay_along_former_side(*former, c.flag ? other->start_point() : other->end_point()) &&
                   (end_kept || crossing_within(wall, *other, c.flag));
        };
        for (const wall_connection& c : relations.lists[3]) take_end(c, start_kept && abutted_before(c));
        // A corner made at an end that moved may leave a third wall's end past it.
        for (const wall_connection& c : relations.lists[0])
            if (!start_kept) walls_past_the_corner(wall, c, meets);
        for (const wall_connection& c : relations.lists[1])
            if (!end_kept) walls_past_the_corner(wall, c, meets);
    }
    // The walls it was joined with when frames were last written (the links), and the
    // walls it meets now: their junctions with it are no longer what their frames hold,
    // unless they meet it where nothing changed.
    std::vector<API_Guid> neighbours;
    linked_elements(wall.guid(), neighbours);
    if (former)
        for (const API_Guid& linked : neighbours)
            if (wall_in_plan(linked)) walls_past_a_former_corner(*former, linked, frame_of(linked), start_kept, end_kept, meets);
    // Only a wall it was joined with can keep its junction: one it meets for the first
    // time has none yet.
    const std::set<API_Guid> joined(neighbours.begin(), neighbours.end());
    neighbours.insert(neighbours.end(), meets.begin(), meets.end());
    std::set<API_Guid> marked;
    std::vector<API_Guid> left;
    for (const API_Guid& neighbour : neighbours) {
        if ((kept.contains(neighbour) && joined.contains(neighbour)) || !marked.insert(neighbour).second) continue;
        if (!wall_in_plan(neighbour)) continue;
        mark_frame_of_wall_out_of_date(neighbour);
        if (!joined.contains(neighbour)) continue;
        met_where_left(neighbour, frame_of(neighbour), guid_to_string(wall.guid()), left);
        unframed_end_left(neighbour, frame_of(neighbour), former, left);
    }
    for (const API_Guid& other : left)
        if (marked.insert(other).second) mark_frame_of_wall_out_of_date(other);
}

std::set<wall_partner> place_frames::framed_neighbours(const API_Guid& wall) {
    std::set<wall_partner> partners;
    std::vector<API_Guid> links;
    linked_elements(wall, links);
    for (const API_Guid& linked : links) {
        std::unique_ptr<Archi_wall> neighbour = wall_in_plan(linked);
        if (!neighbour) continue;
        wall_frame_record record(std::move(neighbour));
        if (!record.has_frame()) continue;
        record.sync_junctions();
        partners.insert(wall_partner(records_.insert(record), true, false));
    }
    return partners;
}

void place_frames::unlink_deleted_end(const std::string& deleted_text, wall_frame_record& partner,
                                     const std::vector<freed_end>& freed) {
    wall_connections relations;
    if (!wall_relations(partner.wall_guid(), relations)) return;
    for (const freed_end& end : freed) {
        if (end.first != &partner) continue;
        const std::vector<wall_connection>& at_point = relations.lists[end.second ? 0 : 1];
        // A wall whose end met this one's side here only did so because the deleted wall held
        // the end: its end is joined again with the others. The set orders by the ends, so it
        // is built again once they are reset.
        std::vector<std::pair<wall_frame_record*, bool>> reset;
        for (const wall_partner& other : junction_partners_loading(at_point)) {
            wall_frame_record& record = *other.record();
            // A wall without a frame holds no junction of its own: that its end abutted
            // here is known only from the partner's middle junction. Nor does an end whose
            // frame names a wall it no longer meets (its wall was moved since): that end is
            // joined again below, whatever its frame says.
            if (record.junction_at_end(other.connection_flag()).kind() != junction_kind::none &&
                keeps_junction(record, other.connection_flag())) {
                const std::string named = record.partner_text(other.connection_flag());
                if (named != partner.guid_text() && named != deleted_text) continue;
                if (record.junction_at_end(other.connection_flag()).second_kind() != junction_kind::middle) continue;
            }
            partner.remove_junction(record.guid_text());
            if (other.connection_flag()) record.set_start_junction(junction_end());
            else record.set_end_junction(junction_end());
            reset.emplace_back(&record, other.connection_flag());
        }
        // An end another survivor's relinking has joined by now keeps that join. An end that
        // lies on a survivor's side abuts it, as a fresh placement links it, unless a wall
        // met at the point names it end to end; it meets the ends there only if it misses
        // every side.
        const std::set<wall_partner> others = junction_partners_loading(at_point);
        const bool held_end_to_end = std::any_of(others.begin(), others.end(), [&](const wall_partner& p) {
            return names_end_to_end(partner, p);
        });
        const bool abutted = partner.junction_at_end(end.second).kind() == junction_kind::none &&
                             !held_end_to_end && abut_listed_side(partner, relations, end.second);
        if (!abutted) link_wall_end(partner, end.second, others);
        // An end reset here that the relinking joined with nothing (the walls joined at the
        // point leave it outside both their frames, or this end abutted a side instead)
        // abuts a side it lies on, as a fresh placement links it, else stands free, rather
        // than being written never linked.
        for (const auto& [record, at_start] : reset) {
            if (record->junction_at_end(at_start).kind() != junction_kind::none) continue;
            wall_connections its;
            if (!wall_relations(record->wall_guid(), its) || !abut_listed_side(*record, its, at_start))
                stand_free(*record, at_start);
        }
        rewrite_partners(deleted_text, others);
    }
}

bool place_frames::abut_listed_side(wall_frame_record& record, const wall_connections& relations, bool end) {
    for (const wall_partner& side : junction_partners_loading(relations.lists[2]))
        if (side.connection_flag() == end && join_end_to_side(*side.record(), record, end)) {
            write_relinked_frame(*side.record());
            return true;
        }
    return false;
}

void place_frames::abut_unframed_ends(const Archi_wall& former) {
    std::vector<API_Guid> links;
    linked_elements(former.guid(), links);
    for (const API_Guid& linked : links) {
        wall_frame_record* record = record_loading(linked);
        wall_connections relations;
        if (!record || record->has_frame() || !record->wall() || !wall_relations(linked, relations)) continue;
        for (const bool at_start : {true, false}) {
            const Archi_point end = at_start ? record->wall()->start_point() : record->wall()->end_point();
            if ((end_met_at(former, end) || side_ran_through(former, end)) && relations.lists[at_start ? 0 : 1].empty())
                abut_listed_side(*record, relations, at_start);
        }
    }
}

void place_frames::rejoin_ends_held_on_side(wall_frame_record& survivor, const Archi_wall& former) {
    std::vector<API_Guid> links;
    linked_elements(survivor.wall_guid(), links);
    for (const API_Guid& linked : links) {
        wall_frame_record* abutting = record_loading(linked);
        if (!abutting || abutting == &survivor || !abutting->has_frame() || !abutting->wall()) continue;
        for (const bool at_start : {true, false}) {
            // Only an end beside the deleted wall's end, within its thickness, was taken
            // from the side by the corner made there.
            const Archi_point point = at_start ? abutting->wall()->start_point() : abutting->wall()->end_point();
            if (std::min(former.start_point().distance_2d(point), former.end_point().distance_2d(point)) >= former.thickness())
                continue;
            const junction_end& held = abutting->junction_at_end(at_start);
            const bool holds_it = std::any_of(survivor.junctions().begin(), survivor.junctions().end(), [&](const junction_end& j) {
                return j.partner_text() == abutting->guid_text();
            });
            if (held.partner_text() == survivor.guid_text() && held.second_kind() == junction_kind::middle && !holds_it)
                join_end_to_side(survivor, *abutting, at_start);
        }
    }
}

void place_frames::rewrite_partners(const std::string& wall_text, const std::set<wall_partner>& partners) {
    for (const wall_partner& partner : partners)
        if (partner.record()->guid_text() != wall_text) write_relinked_frame(*partner.record());
}

void place_frames::write_relinked_frame(wall_frame_record& record) {
    const bool stale = record.marked_out_of_date();
    write_frame_from_wall(record);
    if (stale) record.mark_out_of_date();
}

void place_frames::delete_frame_marker(const Archi_object* object) {
    // Only a frame has a marker of its own; a detail linked to another object is not the
    // framing's to delete.
    if (!object || !wall_frame_record::is_frame(*object)) return;
    std::unique_ptr<Archi_detail> marker = marker_of_frame(*object);
    if (!marker || !wall_frame_record::may_change(*marker)) return;
    if (marker->remove()) delete_marker_drawing(marker.get());
}

void place_frames::delete_marker_drawing(const Archi_detail* detail) {
    if (!detail) return;
    // A detail without a drawing of its own names none: no other drawing is deleted.
    const auto index = static_cast<std::uint32_t>(detail->database_id() >> 32);
    if (index != 0) delete_detail_database(index);
}

void place_frames::delete_detail_database(std::uint32_t index) {
    namespace dbi = api::rec::database_info;
    database_info_record info;
    info.set<std::int32_t>(dbi::Type, api::rec::drafting::detail::DrawingDatabase);
    info.set<std::uint32_t>(dbi::Number, index);
    // The host's answer does not matter: a drawing already gone with its detail is refused.
    host::database(api::code::DDAT, info.data());
    redraw_pending = true;
}

bool place_frames::wall_is_framed(const Archi_element& element) {
    const Archi_wall* wall = as_wall(&element);
    const Archi_comp_wall* composite = wall ? composite_of_wall(*wall) : nullptr;
    return composite && composite_is_framed(*composite);
}

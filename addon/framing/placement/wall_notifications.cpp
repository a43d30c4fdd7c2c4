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
    // The framed walls the deleted one was linked with lose their junctions with it: they
    // are linked again, with every framed wall connected to them, as a placement of them all
    // would link them now, and rewritten. A frame connected to them that a write would now
    // change (an end that abutted one of them joins it otherwise) is marked out of date.
    keep_unselected_ends = true;
    std::vector<API_Guid> links;
    linked_elements(former.guid(), links);
    if (collect_every_wall()) {
        for (const API_Guid& linked : links)
            if (wall_frame_record* record = records_.find(linked); record && record->has_frame()) record->set_selected(true);
        select_connected_frames(true);
        link_selected_records(true, nullptr);
        link_selected_records(false, nullptr);
        records_.rewind();
        while (wall_frame_record* record = records_.next_selected())
            if (record->written_in_run()) write_relinked_frame(*record);
        mark_frames_a_write_would_change();
    }
    records_.clear();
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

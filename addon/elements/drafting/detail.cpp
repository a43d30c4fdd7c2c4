// The detail: marker fields, its drawing's database id, and the writes of a detail with
// or without a boundary, alone or with its marker object.
#include "elements/drafting/detail.h"

#include <cstring>

#include "library/object.h"

namespace Archi_frame {

namespace dbi = api::rec::database_info;

// Wraps the host's detail record, whose fields are edited in place and marked as changed, together
// with a boundary polygon that travels separately in a memo. The polygon counts in the record
// decide whether a memo goes along with a write. The memo slots hand over to the shared rules,
// which load the polygon when needed, and the marker calls build full records and memos around one
// host call and release the memos afterwards.
Archi_detail::Archi_detail() : Archi_record_element(element_type::detail) {}

Archi_detail::Archi_detail(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

// Archi_memo is a virtual base, so it is started here and not by the two bases that share it.
Archi_detail::Archi_detail(const Archi_detail& other) : Archi_memo(), Archi_record_element(other), Archi_polygon_memo() {}

// The object is allocated with new and the caller has to delete it.
Archi_element* Archi_detail::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    return new Archi_detail(record, drawing, pick);
}

bool Archi_detail::passes_memo() const { return field<std::int32_t>(dt::PolygonCounts) >= 1; }

bool Archi_detail::store(const host_record* template_record, host_memo* memo) {
    if (!passes_memo()) {
        host_header h = header();
        h.set(api::rec::header::HasMemo, std::uint8_t(0));
        set_header(h);
    }
    return Archi_record_element::store(template_record, memo);
}

// ---- memo ----

memo_rules Archi_detail::rules() {
    // Both callbacks keep this pointer, so the rules must not outlive the detail.
    return {*this, *this, [this] { return has_polygon(); }, [this](host_memo& m) { return Archi_polygon_memo::read_memo(api::at(record_.data(), dt::PolygonCounts), m); }};
}

bool Archi_detail::load_memo() { return rules().load(); }
bool Archi_detail::reload_memo() { return rules().reload(); }
bool Archi_detail::read_memo_from_host() { return rules().read_from_host(); }

bool Archi_detail::write_memo_to_host(host_memo& memo) {
    // The polygon is loaded first, since one not read yet would be written out as an empty
    // boundary.
    if (!load_memo()) return false;
    // The memo is overwritten without being released: the caller must pass one that owns no
    // handles.
    memo = host_memo{};
    return Archi_polygon_memo::write_memo(api::at(record_.data(), dt::PolygonCounts), memo, false, false);
}

// ---- fields ----

void Archi_detail::set_id(const std::u16string& id) {
    set_wide_text_field(record_.data(), dt::Id, dt::TextUnits, id);
    mark_changed();
}

void Archi_detail::set_name(const std::u16string& name) {
    set_wide_text_field(record_.data(), dt::Name, dt::TextUnits, name);
    mark_changed();
}

Archi_point Archi_detail::marker_position() const {
    return Archi_point(field<double>(dt::Position), field<double>(dt::Position + 8), 0.0);
}

void Archi_detail::set_position(const Archi_point& p) {
    set_field(dt::Position, p.x());
    set_field(dt::Position + 8, p.y());
    mark_changed();
}

void Archi_detail::set_angle(double angle) {
    set_field(dt::Angle, angle);
    mark_changed();
}

void Archi_detail::set_option_1(bool on) {
    set_field(dt::Option1, std::uint8_t(on ? 1 : 0));
    mark_changed();
}

void Archi_detail::database_info(database_info_record& out) const {
    out = database_info_record{};
    out.set(dbi::Type, dt::DrawingDatabase);
    std::memcpy(api::at(out.data(), dbi::Id), api::at(record_.data(), dt::DatabaseId), dbi::IdSize);
}

bool Archi_detail::shows_database(const database_info_record& info) const {
    return info.get<std::uint16_t>(dbi::IdPart16) == field<std::uint16_t>(dt::DatabaseIdPart16) &&
           info.get<std::int32_t>(dbi::Number) == field<std::int32_t>(dt::DatabaseNumber);
}

bool Archi_detail::create_with_marker(Archi_drawing* drawing, const host_record& marker_record,
                                      const host_memo* marker_memo) {
    // This memo belongs to the function and is released after the host call whether or not that
    // succeeded.
    host_memo memo;
    if (!obtain_memo(memo)) return false;
    host_record record;
    put_part(record, record_);
    const bool ok = Archi_element::create_with_marker(record, passes_memo() ? &memo : nullptr, drawing,
                                                      &marker_record, marker_memo, nullptr, nullptr);
    // The host may answer with changed fields, so the detail's part is copied back out of the full
    // record.
    take_part(record, record_);
    dispose_memo(memo);
    return ok;
}

bool Archi_detail::create_with_marker(Archi_drawing* drawing, Archi_object& marker) {
    host_record marker_record;
    put_part(marker_record, marker.record());
    // The marker keeps its header apart from its own part, so the full record is put together from
    // the two.
    std::memcpy(marker_record.data(), marker.header().data(), api::rec::header::Size);
    host_memo marker_memo;
    fill_host_memo(marker, marker_memo);
    const bool ok = create_with_marker(drawing, marker_record, &marker_memo);
    dispose_memo(marker_memo);
    return ok;
}

}  // namespace Archi_frame

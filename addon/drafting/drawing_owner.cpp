// Details and worksheets: the writes with or without boundary, alone or with the marker
// object, and the id of the drawing database they own.
#include "drafting/drawing_owner.h"

#include <cstring>

#include "library/object.h"

namespace Archi_frame {

namespace dbi = api::rec::database_info;

// Writes a polygon-bounded element to the host and describes the drawing database it names. The
// coordinate count in the record decides whether the boundary goes along, and both the plain write
// and the placement with a marker ask passes_memo() for it. The database kind comes from the
// derived class and is kept beside the record, where database_info() combines it with the id bytes
// stored in the record.
Archi_drawing_owner::Archi_drawing_owner(std::uint32_t type, std::int32_t database_kind)
    : Archi_polygon_element(type), database_kind_(database_kind) {}

Archi_drawing_owner::Archi_drawing_owner(std::int32_t database_kind, const host_record& record,
                                         Archi_drawing* drawing, const host_pick* pick)
    : Archi_polygon_element(record, drawing, pick), database_kind_(database_kind) {}

Archi_drawing_owner::Archi_drawing_owner(const Archi_drawing_owner& other)
    : Archi_memo(), Archi_polygon_element(other), database_kind_(other.database_kind_) {}

bool Archi_drawing_owner::passes_memo() const { return field<std::int32_t>(dt::PolygonCounts) >= 1; }

bool Archi_drawing_owner::store(const host_record* template_record, host_memo* memo) {
    // The header is changed before the base class writes, because its memo flag has to agree with
    // what is sent. A count of 0 clears the flag; a count of 1 already leaves it alone.
    if (!passes_memo()) {
        host_header h = header();
        h.set(api::rec::header::HasMemo, std::uint8_t(0));
        set_header(h);
    }
    return Archi_polygon_element::store(template_record, memo);
}

// ---- drawing database ----

void Archi_drawing_owner::database_info(database_info_record& out) const {
    out = database_info_record{};
    out.set(dbi::Type, database_kind_);
    std::memcpy(api::at(out.data(), dbi::Id), api::at(record_.data(), dt::DatabaseId), dbi::IdSize);
}

bool Archi_drawing_owner::shows_database(const database_info_record& info) const {
    return info.get<std::uint16_t>(dbi::IdPart16) == field<std::uint16_t>(dt::DatabaseIdPart16) &&
           info.get<std::int32_t>(dbi::Number) == field<std::int32_t>(dt::DatabaseNumber);
}

bool Archi_drawing_owner::create_with_marker(Archi_drawing* drawing, const host_record& marker_record,
                                             const host_memo* marker_memo) {
    host_memo memo;
    if (!obtain_memo(memo)) return false;
    host_record record;
    put_part(record, record_);
    // A memo had to be obtained above even for a marker without a boundary. It is withheld here by
    // passing null when the record counts no coordinates, and disposed below either way.
    const bool ok = Archi_element::create_with_marker(record, passes_memo() ? &memo : nullptr, drawing,
                                                      &marker_record, marker_memo, nullptr, nullptr);
    // Taken back whether or not the call succeeded, so the element holds what the host left in the
    // record.
    take_part(record, record_);
    dispose_memo(memo);
    return ok;
}

bool Archi_drawing_owner::create_with_marker(Archi_drawing* drawing, Archi_object& marker) {
    host_record marker_record;
    put_part(marker_record, marker.record());
    // The object keeps its header apart from its record part, so the header is copied separately
    // onto the front of the host record.
    std::memcpy(marker_record.data(), marker.header().data(), api::rec::header::Size);
    host_memo marker_memo;
    fill_host_memo(marker, marker_memo);
    const bool ok = create_with_marker(drawing, marker_record, &marker_memo);
    dispose_memo(marker_memo);
    return ok;
}

}  // namespace Archi_frame

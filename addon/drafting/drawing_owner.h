// The common shape of details (host type 32) and worksheets (host type 35): a marker in
// the plan with an optional boundary polygon, owning a drawing database of its own. Both
// keep the same 1360-byte record; they differ in type and in the kind of their database.
// The boundary is written only when the record counts at least one coordinate.
#pragma once
#include <cstdint>

#include "api/drafting_records.h"
#include "api/services_records.h"
#include "drafting/polygon_element.h"

namespace Archi_frame {

class Archi_object;

namespace dt = api::rec::drafting::detail;
using database_info_record = api::Record<api::rec::database_info::Size>;

class Archi_drawing_owner
    : public Archi_polygon_element<api::rec::drafting::DetailPart, api::rec::drafting::detail::PolygonCounts> {
public:
    // A write of a marker without boundary coordinates sends no memo, its header declaring
    // none (else the write would be refused for the missing memo).
    bool store(const host_record* template_record = nullptr, host_memo* memo = nullptr) override;
    bool uses_pen(const Archi_attribute& a) const override { return holds_attribute({dt::Pen}, a); }
    bool uses_line_type(const Archi_attribute& a) const override { return holds_attribute({dt::LineType}, a); }
    void set_pen(const Archi_attribute& a) override { set_attribute_fields({dt::Pen}, a); }
    void set_line_type(const Archi_attribute& a) override { set_attribute_fields({dt::LineType}, a); }

    // The drawing's database id (the database number is its high half).
    std::uint64_t database_id() const { return field<std::uint64_t>(dt::DatabaseId); }
    std::int32_t database_number() const { return field<std::int32_t>(dt::DatabaseNumber); }
    // A zeroed database info record naming the drawing database.
    void database_info(database_info_record& out) const;
    // Whether the record names this element's drawing (the first 16-bit part not compared).
    bool shows_database(const database_info_record& info) const;
    // Places the element with the marker object (its 328-byte object record and memo) as
    // its marker sub-element.
    bool create_with_marker(Archi_drawing* drawing, const host_record& marker_record, const host_memo* marker_memo);
    // The same with a marker library-part object: its record, and its memo made from its
    // parameters (or read from the project), which is released after the host call.
    bool create_with_marker(Archi_drawing* drawing, Archi_object& marker);

protected:
    // A new element of the type with its host defaults; one from host element data.
    Archi_drawing_owner(std::uint32_t type, std::int32_t database_kind);
    Archi_drawing_owner(std::int32_t database_kind, const host_record& record, Archi_drawing* drawing,
                        const host_pick* pick);
    // The copy's polygon starts empty and not loaded: it reads the project's on first use.
    Archi_drawing_owner(const Archi_drawing_owner& other);

    bool has_memo_parts() const override { return true; }
    bool write_own_memo(host_memo& memo) override { return write_memo_to_host(memo); }
    bool passes_memo() const override;

private:
    std::int32_t database_kind_;
};

}  // namespace Archi_frame

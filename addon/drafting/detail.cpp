// The detail's marker fields.
#include "drafting/detail.h"

#include <cstring>

namespace Archi_frame {

// Marker data is kept in the element's record, and the setters defined here write it there and
// then mark the element changed. The constructors tell the drawing owner base at which offset the
// record holds the id of the detail's drawing database. The getters read the record directly, so a
// new value is visible at once.
Archi_detail::Archi_detail() : Archi_drawing_owner(element_type::detail, dt::DrawingDatabase) {}

Archi_detail::Archi_detail(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_drawing_owner(dt::DrawingDatabase, record, drawing, pick) {}

// The virtual base Archi_memo is initialised here, by the most derived class, and so starts fresh
// in the copy.
Archi_detail::Archi_detail(const Archi_detail& other) : Archi_memo(), Archi_drawing_owner(other) {}

Archi_element* Archi_detail::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    return new Archi_detail(record, drawing, pick);
}

// ---- fields ----

void Archi_detail::set_id(const std::u16string& id) {
    set_wide_text_field(record_.data(), dt::Id, dt::TextUnits, id);
    // The text is written straight into the record's bytes, so the change has to be announced
    // separately.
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
    // z is dropped; marker_position returns it as 0.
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

}  // namespace Archi_frame

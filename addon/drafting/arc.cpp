// Arcs and elliptic arcs.
#include "drafting/arc.h"

namespace Archi_frame {

// Builds arc elements from host defaults, a bare type, a host record or a packed description, and
// reads and writes their geometry as fields of the record held by the element base. Records enter
// through `create_from_element`, which picks the circular or elliptic class by axis ratio; the two
// differ in how `size_b` is computed.
Archi_arc::Archi_arc() : Archi_record_element(element_type::arc) {}

Archi_arc::Archi_arc(std::uint32_t type) : Archi_record_element(type, type_only{}) {}

Archi_arc::Archi_arc(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

Archi_arc::Archi_arc(const void* d) : Archi_record_element(element_type::arc) {
    // Numbers are byte offsets into the description. Fields not set here keep the host's defaults.
    set_field(ac::LineType, api::get<std::int16_t>(d, 16));
    set_field(ac::Origin, api::get<double>(d, 32));
    set_field(ac::Origin + 8, api::get<double>(d, 40));
    set_field(ac::Radius, api::get<double>(d, 48));
    set_field(ac::Field208, api::get<double>(d, 72));
    set_field(ac::Ratio, api::get<double>(d, 80));
    set_field(ac::BeginAngle, api::get<double>(d, 56));
    set_field(ac::EndAngle, api::get<double>(d, 64));
    set_field(ac::Flag241, api::get<std::uint8_t>(d, 19));
    set_field(ac::Field128, api::get<double>(d, 24));
}

Archi_element* Archi_arc::create_from_element(const host_record& record, Archi_drawing* drawing,
                                              const host_pick* pick) {
    // The class is fixed here; a later `set_ratio` does not turn one kind into the other.
    if (record.get<double>(ac::Ratio) != 1.0) return new Archi_ellipse_arc(record, drawing, pick);
    return new Archi_arc(record, drawing, pick);
}

bool Archi_arc::size_a(double& out) const {
    out = 2 * radius();
    return true;
}

bool Archi_arc::size_b(double& out) const {
    out = 2 * radius();
    return true;
}

bool Archi_arc::position(Archi_point& out) const {
    out = Archi_point(field<double>(ac::Origin), field<double>(ac::Origin + 8), 0.0);
    return true;
}

void Archi_arc::set_name(const std::string& name) {
    set_short_name_field(record_.data(), ac::Name, name);
    // Unlike the raw field setters, a rename marks the element as changed.
    mark_changed();
}

void Archi_arc::set_origin(const Archi_point& p) {
    set_field(ac::Origin, p.x());
    set_field(ac::Origin + 8, p.y());
}

bool Archi_ellipse_arc::size_b(double& out) const {
    // Radius 3 with ratio 0.5 gives 12, while `size_a` stays 6.
    out = 2 * radius() / ratio();
    return true;
}

}  // namespace Archi_frame

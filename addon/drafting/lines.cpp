// Lines, hotspots, circles, ellipses, groups and cameras.
#include "drafting/lines.h"

#include <cmath>

#include "drafting/dimension.h"

namespace Archi_frame {

namespace {
// Wraps the records of simple drafting elements, with coordinates read and written in place as
// pairs of adjacent doubles through two shared helpers. Points read this way have z 0, and z is
// dropped on writing. Each create_from_element turns a host record into a new wrapper, and the
// circle's also picks between circle and ellipse. Sizes and positions are worked out from the
// record on each call, while the group alone also deals with a memo.
Archi_point xy_at(const void* record, std::size_t offset) {
    return Archi_point(api::get<double>(record, offset), api::get<double>(record, offset + 8), 0.0);
}
void set_xy_at(void* record, std::size_t offset, const Archi_point& p) {
    api::set<double>(record, offset, p.x());
    api::set<double>(record, offset + 8, p.y());
}
}  // namespace

// ---- line ----

Archi_element* Archi_line::create_from_element(const host_record& record, Archi_drawing* drawing,
                                               const host_pick* pick) {
    return new Archi_line(record, drawing, pick);
}

Archi_point Archi_line::begin() const { return xy_at(record_.data(), ln::Begin); }
Archi_point Archi_line::end() const { return xy_at(record_.data(), ln::End); }

void Archi_line::set_points(const Archi_point& b, const Archi_point& e) {
    set_xy_at(record_.data(), ln::Begin, b);
    set_xy_at(record_.data(), ln::End, e);
}

bool Archi_line::size_a(double& out) const {
    const Archi_point d = end() - begin();
    // Plan length only: from (1, 2) to (4, 6) the difference is (3, 4) and the size is 5.
    out = std::hypot(d.x(), d.y());
    return true;
}

bool Archi_line::position(Archi_point& out) const {
    const Archi_point m = segment_midpoint(begin(), end());
    // Only x and y are replaced. The z the caller passed in is kept, so out must hold a meaningful
    // z beforehand.
    out = Archi_point(m.x(), m.y(), out.z());
    return true;
}

bool Archi_line::line_point(std::int32_t n, Archi_dimension_point& out) const {
    return resolve_element_point(*this, api::rec::drafting::neighbour::LinePoint, n, out);
}

// ---- hotspot ----

Archi_element* Archi_hotspot::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                  const host_pick* pick) {
    return new Archi_hotspot(record, drawing, pick);
}

bool Archi_hotspot::position(Archi_point& out) const {
    out = xy_at(record_.data(), hs::Position);
    return true;
}

void Archi_hotspot::set_position(const Archi_point& p) { set_xy_at(record_.data(), hs::Position, p); }

// ---- circle and ellipse ----

Archi_circle::Archi_circle() : Archi_record_element(element_type_drafting::circle) {
    set_centre(Archi_point(0.0, 0.0, 0.0));
    set_radius(0.0);
    set_field(cc::Field192, 0.0);
    // Ratio 1 is what marks a circle: create_from_element would wrap a record with any other value
    // as an ellipse.
    set_field(cc::Ratio, 1.0);
}

Archi_circle::Archi_circle(const Archi_point& centre, double radius)
    : Archi_record_element(element_type_drafting::circle, type_only{}) {
    set_centre(centre);
    set_radius(radius);
    set_field(cc::Field192, 0.0);
    set_field(cc::Ratio, 1.0);
}

Archi_element* Archi_circle::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    // An exact comparison, with no tolerance: a ratio of 0.5 or of 1.0001 gives an ellipse. Both
    // kinds share one record type, so this field is the only thing that tells them apart here.
    if (record.get<double>(cc::Ratio) != 1.0) return new Archi_ellipse(record, drawing, pick);
    return new Archi_circle(record, drawing, pick);
}

bool Archi_circle::size_a(double& out) const {
    out = 2 * radius();
    return true;
}

bool Archi_circle::size_b(double& out) const {
    out = 2 * radius();
    return true;
}

bool Archi_circle::position(Archi_point& out) const {
    out = xy_at(record_.data(), cc::Centre);
    return true;
}

void Archi_circle::set_name(const std::string& name) {
    set_short_name_field(record_.data(), cc::Name, name);
    // The name is written straight into the record, so the change has to be marked separately.
    mark_changed();
}

void Archi_circle::set_centre(const Archi_point& p) { set_xy_at(record_.data(), cc::Centre, p); }

bool Archi_ellipse::size_b(double& out) const {
    // The ratio divides the second axis: radius 6 and ratio 2 give 6, where a plain circle of that
    // radius gives 12. At ratio 1 both formulas agree.
    out = 2 * radius() / ratio();
    return true;
}

// ---- group and camera ----

Archi_element* Archi_group_type::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                     const host_pick* pick) {
    return new Archi_group_type(record, drawing, pick);
}

// The group's memo part holds nothing and never loads; its writes use the project's memo.
bool Archi_group_type::load_memo() {
    // The flag is worked out afresh on each call instead of being trusted from before, so it
    // follows has_contents() as that changes.
    set_loaded(has_contents());
    return is_loaded();
}

// Nothing is fetched from the host here; a read only repeats the contents check.
bool Archi_group_type::read_memo_from_host() { return load_memo(); }

bool Archi_group_type::write_memo_to_host(host_memo& memo) {
    // Without contents the write is refused and the caller's memo is left untouched.
    if (!load_memo()) return false;
    return Archi_group_memo::write_memo(memo);
}

Archi_element* Archi_camera::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    // As with the other factories here, the caller receives a bare new object and has to take
    // charge of it.
    return new Archi_camera(record, drawing, pick);
}

}  // namespace Archi_frame

// The hatch: record fields, polygon memo exchange, pattern orientation, vertex points and
// the hatch cutter.
#include "drafting/hatch.h"

#include <cmath>

#include "drafting/dimension.h"
#include "geometry/poly_collection.h"

namespace Archi_frame {

// Wraps a host hatch record and keeps its polygon in a memo loaded on demand. Size and position
// come from the polygon's bounding box, so asking for them can trigger a load, while the name and
// pattern settings go straight to the record. The cutter splits a subject hatch's polygon and
// turns each requested piece into a copy of that hatch; set_subject_element must succeed before
// pieces are requested.
Archi_hatch::Archi_hatch() : Archi_record_element(element_type_drafting::hatch) {}

Archi_hatch::Archi_hatch(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

// Archi_memo is a virtual base, so this constructor must copy it itself; left out of the list, it
// would be default-constructed instead.
Archi_hatch::Archi_hatch(const Archi_hatch& other)
    : Archi_memo(other), Archi_record_element(other), Archi_polygon_memo(other) {}

Archi_element* Archi_hatch::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                const host_pick* pick) {
    return new Archi_hatch(record, drawing, pick);
}

// Reading the polygon loads it from the host on first use, also from the const getters.
bool Archi_hatch::polygon_box(Archi_rect& out) const {
    const Archi_polygon* p = const_cast<Archi_hatch*>(this)->Archi_polygon_memo::polygon();
    if (!p || !p->is_valid()) return false;
    out = p->bounding_box();
    return true;
}

bool Archi_hatch::polygon(Archi_poly_collection& out) const {
    // The qualified name is needed because polygon(out) hides the base getter. A missing or
    // invalid polygon adds nothing, yet the result is still true, so callers must check the
    // collection.
    const Archi_polygon* p = const_cast<Archi_hatch*>(this)->Archi_polygon_memo::polygon();
    if (p && p->is_valid()) out.insert(*p);
    return true;
}

bool Archi_hatch::size_a(double& out) const {
    Archi_rect box;
    if (!polygon_box(box)) return false;
    out = box.extent(0);
    return true;
}

bool Archi_hatch::size_b(double& out) const {
    Archi_rect box;
    if (!polygon_box(box)) return false;
    out = box.extent(1);
    return true;
}

bool Archi_hatch::position(Archi_point& out) const {
    Archi_rect box;
    if (!polygon_box(box)) return false;
    // The centre of the box, not of the area: a box from (0, 0) to (4, 2) gives (2, 1), which an
    // L-shaped hatch may not cover.
    out = segment_midpoint(box);
    return true;
}

void Archi_hatch::set_name(const std::string& name) {
    set_short_name_field(record_.data(), ht::Name, name);
    mark_changed();
}

Archi_elem_cutter* Archi_hatch::cutter() const { return new Archi_hatch_cutter(); }

// ---- memo ----

memo_rules Archi_hatch::rules() {
    // The lambdas capture this, so the returned rules must not outlive the hatch.
    return {*this, *this, [this] { return has_polygon(); }, [this](host_memo& m) { return Archi_polygon_memo::read_memo(api::at(record_.data(), ht::PolygonCounts), m); }};
}

bool Archi_hatch::load_memo() { return rules().load(); }
bool Archi_hatch::reload_memo() { return rules().reload(); }
bool Archi_hatch::read_memo_from_host() { return rules().read_from_host(); }

bool Archi_hatch::write_memo_to_host(host_memo& memo) {
    // The polygon is loaded before the caller's memo is blanked, so a failed load leaves that memo
    // as it came.
    if (!load_memo()) return false;
    memo = host_memo{};
    return Archi_polygon_memo::write_memo(api::at(record_.data(), ht::PolygonCounts), memo, false, false);
}

// ---- pattern ----

void Archi_hatch::set_orientation(double x, double y) {
    // Makes has_global_orientation() false; otherwise orientation_normal() would ignore the
    // direction stored below.
    set_field(ht::OwnOrientation, std::uint32_t(1));
    set_field(ht::PatternFlags, pattern_flags() & ht::KeptPatternFlags);
    set_field(ht::DirectionX, x);
    set_field(ht::DirectionY, y);
}

Archi_point Archi_hatch::origin() const {
    return Archi_point(field<double>(ht::Origin), field<double>(ht::Origin + 8), 0.0);
}

void Archi_hatch::set_origin(const Archi_point& p) {
    set_field(ht::Origin, p.x());
    set_field(ht::Origin + 8, p.y());
}

Archi_point Archi_hatch::orientation_normal() const {
    double x = 1.0, y = 0.0;
    if (!has_global_orientation()) {
        // A quarter turn counterclockwise, scaled to length one below: direction (3, 4) becomes
        // (-4, 3), s is 0.2, and the result is (-0.8, 0.6).
        x = -field<double>(ht::DirectionY);
        y = field<double>(ht::DirectionX);
    }
    const double s = std::sqrt(1.0 / (x * x + y * y));
    return Archi_point(x * s, y * s, 0.0);
}

bool Archi_hatch::vertex_point(std::int32_t n, Archi_dimension_point& out) const {
    return resolve_element_point(*this, api::rec::drafting::neighbour::HatchVertex, n, out);
}

// ---- cutter ----

bool Archi_hatch_cutter::set_subject_element(Archi_element* element) {
    // Only a bare pointer is kept, so the hatch must outlive the cutter's use of it.
    subject_ = Archi_hatch::as_hatch(element);
    if (!subject_) return false;
    const Archi_polygon* p = subject_->Archi_polygon_memo::polygon();
    if (!p || !p->is_valid()) return false;
    set_subject(*p);
    return true;
}

Archi_element* Archi_hatch_cutter::piece_element(int side, int m) {
    if (!subject_) return nullptr;
    const Archi_polygon* cut = piece(side, m);
    if (!cut) return nullptr;
    auto* hatch = new Archi_hatch(*subject_);
    // The copy still names the subject's placed element, and the piece must not pass for that one.
    hatch->forget_identity();
    hatch->set_polygon(*cut);
    return hatch;
}

}  // namespace Archi_frame

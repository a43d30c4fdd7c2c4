// Splines and polylines: names, the polyline's path through the host and its position.
#include "drafting/paths.h"

#include "attributes/spec_cache.h"
#include "core/application.h"
#include "core/project.h"

namespace Archi_frame {

// ---- spline ----

Archi_element* Archi_spline::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    return new Archi_spline(record, drawing, pick);
}

void Archi_spline::set_name(const std::string& name) {
    set_short_name_field(record_.data(), sp::Name, name);
    // The field helper sees only raw record bytes, so the element has to be marked changed here.
    mark_changed();
}

memo_rules Archi_spline::rules() {
    // The wrapper is passed twice, as element and as memo, and the lambdas capture this. The rules
    // must therefore not outlive the wrapper; the callers build them anew for each use.
    return {*this, *this, [this] { return has_contents(); }, [this](host_memo& m) { return Archi_spline_memo::read_memo(m); }};
}

// ---- polyline ----

Archi_element* Archi_polyline::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                   const host_pick* pick) {
    return new Archi_polyline(record, drawing, pick);
}

void Archi_polyline::set_name(const std::string& name) {
    set_short_name_field(record_.data(), pl::Name, name);
    mark_changed();
}

polygon_counts Archi_polyline::counts() const {
    // Three adjacent 32-bit counts in the order coordinates, contours, arcs. set_counts must keep
    // the same offsets.
    return {field<std::int32_t>(pl::PolygonCounts), field<std::int32_t>(pl::PolygonCounts + 4),
            field<std::int32_t>(pl::PolygonCounts + 8)};
}

void Archi_polyline::set_counts(const polygon_counts& c) {
    set_field(pl::PolygonCounts, c.coordinates);
    set_field(pl::PolygonCounts + 4, c.contours);
    set_field(pl::PolygonCounts + 8, c.arcs);
}

memo_rules Archi_polyline::rules() {
    return {*this, *this, [this] { return has_path(); },
            [this](host_memo& m) {
                // Works on a local copy that goes back into the record only after a successful
                // read, so a failed one leaves the record's counts as they were.
                polygon_counts c = counts();
                const bool ok = Archi_polyline_memo::read_memo(c, m);
                if (ok) set_counts(c);
                return ok;
            }};
}

bool Archi_polyline::write_memo_to_host(host_memo& memo) {
    // Loads before the memo is touched. An unplaced polyline without a path stops here with false,
    // and a store then falls back to the project's memo.
    if (!load_memo()) return false;
    // Overwrites the memo without disposing of it, so the caller should pass one that holds
    // nothing.
    memo = host_memo{};
    polygon_counts c = counts();
    const bool ok = Archi_polyline_memo::write_memo(c, memo, false, false);
    // The counts belong to the memo just made, and write_back copies the record part only
    // afterwards, so both reach the host together.
    if (ok) set_counts(c);
    return ok;
}

bool Archi_polyline::position(Archi_point& out) const {
    const Archi_path* p = const_cast<Archi_polyline*>(this)->Archi_polyline_memo::path();
    if (!p || !p->has_points()) return false;
    // The midpoint of the box's diagonal: a box from (0, 0) to (4, 2) gives (2, 1). The point need
    // not lie on the path itself.
    out = segment_midpoint(p->bounding_box());
    return true;
}

const Archi_attribute* Archi_polyline::line_type() const {
    return application().project().spec_cache().get_attribute(std::uint16_t(line_type_index()),
                                                              attribute_type::line_type);
}

std::string Archi_polyline::line_type_name() const {
    const Archi_attribute* a = line_type();
    // An index the cache does not know gives a null attribute, which becomes an empty name here.
    return a ? a->name() : std::string();
}

}  // namespace Archi_frame

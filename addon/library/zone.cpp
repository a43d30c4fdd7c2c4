// The zone: record fields, the outline with the stamp's parameters and gables in one memo,
// and the writes that read the stamp's parameters back as its script leaves them.
#include "library/zone.h"

#include "api/core_records.h"
#include "attributes/attribute.h"
#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "library/part_writes.h"

namespace Archi_frame {

namespace {
namespace zr = api::rec::library::zone;
namespace hd = api::rec::header;
}  // namespace

// Joins a zone's host record with its outline, stamp parameters and gables. The fixed fields live
// in record_, where a setter edits them and then calls mark_changed(). The outline, parameters and
// gables travel in one host memo: load_memo() decides where they come from, read_memo_from_host()
// unpacks them and write_memo_to_host() packs them again. The size and position getters load the
// outline on demand and work from its bounding box.
Archi_zone::Archi_zone(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_lib_part(record, record.get<std::uint32_t>(zr::LibraryIndex), drawing, pick) {
    take_part(record, record_);
}

Archi_zone::Archi_zone(const void* part_record)
    : Archi_lib_part(api::rec::library::ZoneType, api::get<std::uint32_t>(part_record, api::rec::libpart::Index)) {
    // The base constructor only received the type and index as arguments; record_ needs them as
    // well, or it would describe no particular stamp.
    record_.set(hd::Type, api::rec::library::ZoneType);
    record_.set(zr::LibraryIndex, part_index());
}

// Archi_memo is a virtual base, so this most derived class has to copy it by name; left out, it
// would be default-constructed and its state lost.
Archi_zone::Archi_zone(const Archi_zone& other)
    : Archi_memo(other), Archi_lib_part(other), Archi_polygon_memo(other), record_(other.record_) {}

Archi_zone::~Archi_zone() = default;

Archi_element* Archi_zone::create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
    return new Archi_zone(record, drawing, pick);
}

std::unique_ptr<Archi_lib_part> Archi_zone::create_default_for_part(const void* part_record, std::uint32_t variation) {
    host_record record;
    // The record is used only when a default was found for the part and variation; otherwise the
    // caller gets null.
    if (!default_record_for_part(api::rec::library::ZoneType, part_record, variation, zr::LibraryIndex, record))
        return nullptr;
    return std::make_unique<Archi_zone>(record, nullptr, nullptr);
}

// Null for a null pointer and for an element of another kind.
Archi_zone* as_zone(Archi_element* element) { return dynamic_cast<Archi_zone*>(element); }

// ---- fields ----

std::uint32_t& Archi_zone::library_index() {
    // The record block is 8-aligned, so its 32-bit field can be handed out as such.
    return *reinterpret_cast<std::uint32_t*>(api::at(record_.data(), zr::LibraryIndex));
}

std::string Archi_zone::name() const { return short_name_field(record_.data(), zr::Name); }

void Archi_zone::set_name(const std::string& name) {
    set_short_name_field(record_.data(), zr::Name, name);
    mark_changed();
}

bool Archi_zone::uses_zone_category(const Archi_attribute& a) const { return any_field_holds(record_.data(), {zr::Category}, a); }
bool Archi_zone::uses_pen(const Archi_attribute& a) const { return any_field_holds(record_.data(), {zr::Pen}, a); }

void Archi_zone::set_zone_category(const Archi_attribute& a) {
    store_in_fields(record_.data(), {zr::Category}, a);
    mark_changed();
}

void Archi_zone::set_pen(const Archi_attribute& a) {
    store_in_fields(record_.data(), {zr::Pen}, a);
    mark_changed();
}

// ---- outline ----

const Archi_polygon* Archi_zone::outline() const {
    // Reading the outline loads it from the host on first use, also from the const getters.
    return const_cast<Archi_zone*>(this)->Archi_polygon_memo::polygon();
}

// On false, out is untouched, and the getters below rely on that to leave their own outputs alone.
bool Archi_zone::outline_box(Archi_rect& out) const {
    const Archi_polygon* p = outline();
    if (!p || !p->is_valid()) return false;
    out = p->bounding_box();
    return true;
}

// Answers true without a valid outline too; the collection then simply gains nothing.
bool Archi_zone::polygon(Archi_poly_collection& out) const {
    if (const Archi_polygon* p = outline(); p && p->is_valid()) out.insert(*p);
    return true;
}

bool Archi_zone::size_a(double& out) const {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.extent(0);
    return true;
}

bool Archi_zone::size_b(double& out) const {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.extent(1);
    return true;
}

// For a box from (2, 1) to (7, 4) the sizes are 5 and 3 and the position is (4.5, 2.5). It is the
// centre of the box, so for an L-shaped zone it can lie outside the outline.
bool Archi_zone::position(Archi_point& out) const {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = segment_midpoint(box);
    return true;
}

// ---- memo ----

bool Archi_zone::load_memo() {
    if (is_loaded()) return true;
    if (is_placed()) return read_memo_from_host();
    // An unplaced zone is loaded once it has an outline; its parameters are the stamp's
    // defaults unless it has some.
    if (!has_polygon()) {
        set_loaded(false);
        return false;
    }
    if (has_parameters()) {
        set_loaded(true);
        return true;
    }
    return read_default_parameters();
}

// Ignores the loaded flag, unlike load_memo(). An unplaced zone has no host memo to read again, so
// having an outline decides.
bool Archi_zone::reload_memo() {
    if (is_placed()) return read_memo_from_host();
    set_loaded(has_polygon());
    return is_loaded();
}

bool Archi_zone::read_memo_from_host() {
    // No endless loop with load_memo(): that one comes here only for a placed zone, this one goes
    // there only for an unplaced one.
    if (!is_placed()) return load_memo();
    // Cleared first, so that a failed read leaves the zone unloaded.
    set_loaded(false);
    host_memo memo;
    if (Archi_element::read_memo(memo))
        set_loaded(Archi_polygon_memo::read_memo(api::at(record_.data(), zr::PolygonCounts), memo) &&
                   Archi_parameter_memo::read_memo(memo, 0) && Archi_gable_memo::read_memo(memo));
    // Runs whether or not the parts could be read, as the memo belongs to this function.
    dispose_memo(memo);
    return is_loaded();
}

bool Archi_zone::write_memo_to_host(host_memo& memo) {
    // The parts must be in memory before they can be packed, so a zone that cannot be loaded
    // writes nothing.
    if (!load_memo()) return false;
    memo = host_memo{};
    return Archi_polygon_memo::write_memo(api::at(record_.data(), zr::PolygonCounts), memo, false, false) &&
           Archi_parameter_memo::write_memo(memo) && Archi_gable_memo::write_memo(memo);
}

// ---- exchange ----

bool Archi_zone::store(const host_record* template_record, host_memo* memo) {
    return store_part(*this, record_, template_record, memo, [] {});
}

bool Archi_zone::replace(Archi_drawing* drawing) { return replace_part(*this, record_, drawing); }

bool Archi_zone::refresh() { return refresh_part(*this, record_); }

}  // namespace Archi_frame

// Cut planes, elevations and section elements.
#include "drafting/cut_plane.h"

#include <cstring>

#include "core/application.h"
#include "core/project.h"
#include "geometry/plane.h"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

namespace dbi = api::rec::database_info;
namespace mm = api::rec::memo;

// ---- memo ----

Archi_cutplane_memo& Archi_cutplane_memo::operator=(const Archi_cutplane_memo& other) {
    if (this != &other) {
        path_ = other.path_;
        // The base is assigned too, so the loaded state travels with the path it describes.
        Archi_memo::operator=(other);
    }
    return *this;
}

// The pointer leads into this object, so a later set_path, clear or read changes what it shows.
const Archi_path* Archi_cutplane_memo::path() { return load_memo() ? &path_ : nullptr; }

void Archi_cutplane_memo::set_path(const Archi_path& path) {
    if (!path.has_points()) return;
    // Loading comes first because a first load made after the assignment could put the host's
    // points over the new path. Its result is not needed, as the path is replaced either way.
    load_memo();
    path_ = path;
}

void Archi_cutplane_memo::clear() {
    path_.clear();
    // With the flag dropped as well, an empty path is not mistaken for one that was read;
    // after_refresh relies on this to discard the line of the old record.
    set_loaded(false);
}

bool Archi_cutplane_memo::read_memo(std::int32_t count, const host_memo& memo) {
    if (count < 1) return false;
    GSHandle h = memo.get<GSHandle>(mm::Coords);
    const char* p = memo.get<const char*>(cp::MemoCoordinates);
    if (!h || !p) return false;
    // The pointer lies in the coordinate handle: read no further than its end, whatever the
    // record's count says.
    const std::size_t size = std::size_t(BMGetHandleSize(h));
    // This test must precede the subtraction below, whose result is converted to an unsigned size
    // and would become huge for a pointer past the end.
    if (p < *h || p >= *h + size) return false;
    // Division drops a partial last point. With a CoordSize of 16, for example, 72 bytes left
    // after the pointer hold 4 points, so a count of 6 reads 4.
    const std::size_t held = std::size_t(*h + size - p) / cp::CoordSize;
    const std::size_t n = std::min(std::size_t(count), held);
    // An exit added between here and the second BMModifyHandleState call would skip that call.
    BMModifyHandleState(h, 1);
    // The old path is dropped only after the checks above, so a memo they reject leaves it intact.
    // If not even one whole point fits, the path ends up empty and the result is false.
    path_.clear();
    for (std::size_t i = 0; i < n; ++i)
        path_.add_point(Archi_point(api::get<double>(p, i * cp::CoordSize), api::get<double>(p, i * cp::CoordSize + 8), 0.0));
    BMModifyHandleState(h, 3);
    return path_.has_points();
}

bool Archi_cutplane_memo::write_memo(std::int16_t& count, host_memo& memo) const {
    if (!path_.has_points()) return false;
    const auto vertices = path_.vertices();
    if (!allocate_memo_part(memo, mm::Coords, std::size_t(vertices.size()) * cp::CoordSize)) return false;
    // The count is set only once the allocation has succeeded; on failure the caller's value stays
    // as it was.
    count = std::int16_t(vertices.size());
    GSHandle h = memo.get<GSHandle>(mm::Coords);
    BMModifyHandleState(h, 1);
    for (int i = 0; i < vertices.size(); ++i) {
        // Only x and y are stored; read_memo puts z back as 0.
        api::set<double>(*h, std::size_t(i) * cp::CoordSize, vertices[i].x());
        api::set<double>(*h, std::size_t(i) * cp::CoordSize + 8, vertices[i].y());
    }
    BMModifyHandleState(h, 3);
    return true;
}

// ---- cut plane ----

Archi_cut_plane::Archi_cut_plane() : Archi_record_element(element_type::cut_plane) {}

Archi_cut_plane::Archi_cut_plane(std::uint32_t type) : Archi_record_element(type, type_only{}) {}

Archi_cut_plane::Archi_cut_plane(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_record_element(record, drawing, pick) {}

// Archi_memo is a virtual base, so the most derived constructor has to initialise it. The path is
// deliberately default-built here, and only the record part is copied from the other plane.
Archi_cut_plane::Archi_cut_plane(const Archi_cut_plane& other)
    : Archi_memo(), Archi_record_element(other), Archi_cutplane_memo(), Archi_cut_plane_source() {}

Archi_element* Archi_cut_plane::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                    const host_pick* pick) {
    return new Archi_cut_plane(record, drawing, pick);
}

bool Archi_cut_plane::height(double& out) const {
    // Without the flag the levels give no height, and out is left untouched. Otherwise levels of
    // 3.0 and -0.5 give 3.5.
    if (field<std::uint8_t>(cp::HeightFlag) == 0) return false;
    out = field<double>(cp::UpperLevel) - field<double>(cp::LowerLevel);
    return true;
}

memo_rules Archi_cut_plane::rules() {
    // The functions capture this, so the rules must not outlive the element. The stored point
    // count is fetched when the reader runs, not when the rules are built.
    return {*this, *this, [this] { return has_points(); }, [this](host_memo& m) { return Archi_cutplane_memo::read_memo(stored_point_count(), m); }};
}

bool Archi_cut_plane::load_memo() { return rules().load(); }
bool Archi_cut_plane::reload_memo() { return rules().reload(); }
bool Archi_cut_plane::read_memo_from_host() { return rules().read_from_host(); }

bool Archi_cut_plane::write_memo_to_host(host_memo& memo) {
    // The points are loaded before the caller's memo is zeroed, so a failed load leaves that memo
    // alone.
    if (!load_memo()) return false;
    memo = host_memo{};
    std::int16_t count = stored_point_count();
    if (!Archi_cutplane_memo::write_memo(count, memo)) return false;
    // The record's count limits the next read, so it has to follow the path: left at 2 after
    // writing 5 points, it would cut the line short.
    set_field(cp::PointCount, count);
    return true;
}

database_id Archi_cut_plane::linked_database() const {
    database_id id{};
    std::memcpy(id.data(), api::at(record_.data(), cp::DatabaseId), id.size());
    return id;
}

void Archi_cut_plane::database_info(window_info_record& out) const {
    out = window_info_record{};
    // Any type other than elevation is described as a section window.
    out.set(dbi::Type, type_id() == element_type::elevation ? cp::ElevationWindow : cp::SectionWindow);
    std::memcpy(api::at(out.data(), dbi::Id), api::at(record_.data(), cp::DatabaseId), dbi::IdSize);
}

bool Archi_cut_plane::shows_database(const window_info_record& info) const {
    // Two parts of the database id decide the match; the rest of the info record is not compared.
    return info.get<std::uint16_t>(dbi::IdPart16) == field<std::uint16_t>(cp::DatabaseIdPart16) &&
           info.get<std::int32_t>(dbi::Number) == field<std::int32_t>(cp::DatabaseNumber);
}

Archi_elevation::Archi_elevation() : Archi_memo(), Archi_cut_plane(element_type::elevation) {
    host_record defaults;
    // The base was built from the type alone, so the defaults are fetched here for the elevation
    // type and their element part is copied into record_.
    fetch_defaults(defaults, element_type::elevation);
    take_part(defaults, record_);
}

Archi_element* Archi_elevation::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                    const host_pick* pick) {
    return new Archi_elevation(record, drawing, pick);
}

// ---- section element ----

Archi_element* Archi_section_element::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                          const host_pick* pick) {
    return new Archi_section_element(record, drawing, pick);
}

bool Archi_section_element::cut_of_source(Archi_poly_collection* polygons, Archi_point* centre) const {
    Archi_plan& plan = application().project(0).plan();
    // The line belongs to the current window, so it is fetched before change_database switches
    // away from it.
    std::unique_ptr<Archi_path> line = plan.window_cut_plane_memo();
    if (!line || line->size() < 2) return false;
    // Nothing has been switched when this returns. Beyond this point the code must run through to
    // restore_database, so failures only leave ok false.
    if (!plan.change_database()) return false;
    bool ok = false;
    element_holder source(plan.element_by_guid(source_guid(), source_type()));
    if (source && source->three_d_description().is_loaded()) {
        // Only the first edge defines the plane; further points of the line have no effect on the
        // cut.
        const Archi_edge edge = line->edge(0);
        const Archi_plane plane(edge.start_point(), edge.end_point(), 2);
        // The start point is rotated into the plane's own coordinates, and its x there is the
        // offset both section calls use.
        const double offset = (edge.start_point() * plane.rotation_to_plane()).x();
        const Archi_3d_description& model = source->three_d_description();
        // The box is used only when a centre is wanted and the plane misses the model. A request
        // for polygons alone goes straight to the real section.
        if (centre && !model.meets_plane(plane)) {
            Archi_rect box;
            if (model.section_box(plane, box, offset)) {
                *centre = segment_midpoint(box);
                ok = true;
            }
        } else {
            Archi_poly_collection cut;
            if (model.section_polygons(plane, cut, offset)) {
                // The centre is taken before the polygons are moved out, since the move may empty
                // cut. Working on a local collection also keeps the caller's unchanged when the
                // section fails.
                if (centre) *centre = segment_midpoint(cut.bounding_box());
                if (polygons) *polygons = std::move(cut);
                ok = true;
            }
        }
    }
    // The source is released while the database it was fetched from is still the current one.
    source.reset();
    plan.restore_database();
    return ok;
}

bool Archi_section_element::position(Archi_point& out) const { return cut_of_source(nullptr, &out); }

bool Archi_section_element::source_polygons(Archi_poly_collection& out) const { return cut_of_source(&out, nullptr); }

}  // namespace Archi_frame

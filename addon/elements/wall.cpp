// The wall wrappers: record exchange, attribute overrides, memo parts, copies with their
// openings, and the geometry that needs the host (plan outline, 3D sections, centre plan).
#include "elements/wall.h"

#include <cmath>
#include <cstring>
#include <new>

#include "api/required_names.h"
#include "core/application.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "core/project.h"
#include "attributes/attribute.h"
#include "elements/plan.h"
#include "elements/wall_attributes.h"
#include "geometry/plane.h"

namespace Archi_frame {

namespace {

namespace el = api::rec::element;
namespace hd = api::rec::header;

constexpr std::int16_t temporary_layer = 1;
// Thickness of the temporary wall when the centre surface is the reference line itself.
constexpr double thin_wall = 0.001;

const char* const no_fill_text = api::required_names::no_fill_message;
const char* const no_materials_text = api::required_names::no_materials_message;

// The attributes the temporary copy of centre_plan is built with: a fill for its structure
// and two materials, one for the face on the centre surface and one for the others.
constexpr std::size_t centre_plan_fills = 1;
// centre_plan and centre_plan_possible both test against these two counts, so the check and the
// demand stay in step. centre_plan reads materials[0] and materials[1], so this must not drop
// below 2.
constexpr std::size_t centre_plan_materials = 2;

Archi_plan& project_plan() { return application().project(0).plan(); }

// A temporary wall is taken out of the project and its wrapper deleted, whatever happens.
struct temporary_wall {
    std::unique_ptr<Archi_wall> wall;
    // The destructor body runs before the member is destroyed, so the wrapper is still alive when
    // it takes its wall out of the project. This also holds while an exception unwinds.
    ~temporary_wall() {
        if (wall) wall->remove();
    }
};

}  // namespace

// ---- construction ----

Archi_wall::Archi_wall() : Archi_element(element_type::wall) {
    host_record record;
    fetch_defaults(record, element_type::wall);
    record_.assign(record.data());
}

Archi_wall::Archi_wall(std::uint32_t type) : Archi_element(type) {}

Archi_wall::Archi_wall(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_element(record, drawing, pick), record_(record.data()) {}

// The memo bases are default-constructed instead of copied, so a clone has to load its memo before
// it can write one.
Archi_wall::Archi_wall(const Archi_wall& other) : Archi_memo(), Archi_element(other), Archi_gable_memo(), record_(other.record_) {}

Archi_wall::~Archi_wall() = default;

// ---- exchange ----

bool Archi_wall::own_memo(host_memo& memo, bool& own) {
    // The wall's own memo parts come first. If they cannot be written, whatever was filled in is
    // disposed and the project's memo is read instead. The flag own records which of the two the
    // caller now holds, and with it who disposes the memo.
    own = write_memo_to_host(memo);
    if (own) return true;
    dispose_memo(memo);
    return Archi_element::read_memo(memo);
}

void Archi_wall::take_back(const host_record& record, host_memo& memo, bool own) {
    record_.assign(record.data());
    if (own) dispose_memo(memo);
}

bool Archi_wall::write_back(Archi_drawing* drawing, bool as_replace, const host_record* template_record, host_memo* memo) {
    host_memo own_record;
    bool own = false;
    if (!memo) {
        if (!own_memo(own_record, own)) return false;
        memo = &own_record;
    }
    host_record record;
    // own_memo has to run before this copy: a polygon wall writes its outline counts into record_
    // while filling the memo, and they reach the host only through this record.
    record_.copy_into(record.data());
    bool ok = as_replace ? replace_record(record, memo, drawing) : store_record(record, template_record, memo);
    // The block is taken back whether or not the host call succeeded; ok is handed on separately.
    take_back(record, own_record, own);
    // Three cases of disposal meet here. A memo built from the wall's parts was disposed in
    // take_back, one read from the project is disposed now, and one passed in by the caller is
    // left to the caller.
    if (!own && memo == &own_record) dispose_memo(own_record);
    return ok;
}

bool Archi_wall::store(const host_record* template_record, host_memo* memo) {
    return write_back(nullptr, false, template_record, memo);
}

bool Archi_wall::replace(Archi_drawing* drawing) { return write_back(drawing, true, nullptr, nullptr); }

bool Archi_wall::refresh() {
    host_record record;
    if (!fetch_record(record)) return false;
    record_.assign(record.data());
    take_header(record);
    // The memo parts belong to the earlier state of the wall, so the next load_memo must read them
    // again. A failed fetch returns before anything is changed.
    set_loaded(false);
    return true;
}

// ---- memo ----

bool Archi_wall::load_memo() {
    if (is_loaded()) return true;
    // A wall that is not placed has no memo in the project to read, so it counts as loaded exactly
    // when its gables are already in memory.
    if (!is_placed()) {
        set_loaded(has_gables());
        return is_loaded();
    }
    return read_memo_from_host();
}

bool Archi_wall::reload_memo() {
    if (!is_placed()) {
        set_loaded(has_gables());
        return is_loaded();
    }
    return read_memo_from_host();
}

bool Archi_wall::read_memo_from_host() {
    // load_memo does not come back here for a wall that is not placed, so the two functions cannot
    // call each other endlessly.
    if (!is_placed()) return load_memo();
    // The mark is cleared first and set again only by a successful read, so a failure at either
    // step leaves the wall not loaded. The host memo is disposed in both cases.
    set_loaded(false);
    host_memo memo;
    if (Archi_element::read_memo(memo)) set_loaded(Archi_gable_memo::read_memo(memo));
    dispose_memo(memo);
    return is_loaded();
}

bool Archi_wall::write_memo_to_host(host_memo& memo) {
    if (!load_memo()) return false;
    // The memo is overwritten with an empty one, not disposed, so callers must pass one that holds
    // no handles yet.
    memo = host_memo{};
    return Archi_gable_memo::write_memo(memo);
}

// ---- attributes ----

const Archi_attribute* Archi_wall::fill_attribute(std::uint32_t) const {
    return fill_or_composite(record_.fill_index());
}

std::string Archi_wall::fill_name() const { return fill_or_composite_name(record_.fill_index()); }

std::int16_t Archi_wall::fill_index(std::uint32_t) const { return record_.fill_index(); }
std::int16_t Archi_wall::line_type_index() const { return record_.get<std::int16_t>(el::WallContourLineType); }

bool Archi_wall::uses_pen(const Archi_attribute& a) const {
    std::int16_t v = stored_attribute_value(a);
    // One matching pen of the four is enough, while set_pen writes all four.
    for (std::size_t at : {el::WallPen1, el::WallPen2, el::WallPen3, el::WallPen4})
        if (record_.get<std::int16_t>(at) == v) return true;
    return false;
}

bool Archi_wall::uses_material(const Archi_attribute& a) const {
    std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : {el::WallMaterial1, el::WallMaterial2, el::WallMaterial3})
        if (record_.get<std::int16_t>(at) == v) return true;
    return false;
}

bool Archi_wall::uses_line_type(const Archi_attribute& a) const { return line_type_index() == stored_attribute_value(a); }
bool Archi_wall::uses_fill(const Archi_attribute& a) const { return record_.fill_index() == stored_attribute_value(a); }
// Fill and composite share one field, where a composite stands as a negative number: -7 names
// composite 7. Both tests therefore compare the same field with the stored value of the attribute.
bool Archi_wall::uses_composite(const Archi_attribute& a) const { return uses_fill(a); }

// The attribute setters end here. They change the record in memory and mark the wall as changed;
// the project sees it only at the next store or replace.
void Archi_wall::set_stored(std::size_t offset, const Archi_attribute& a) {
    record_.set<std::int16_t>(offset, stored_attribute_value(a));
    mark_changed();
}

void Archi_wall::set_pen(const Archi_attribute& a) {
    for (std::size_t at : {el::WallPen1, el::WallPen2, el::WallPen3, el::WallPen4}) set_stored(at, a);
}
void Archi_wall::set_material(const Archi_attribute& a) {
    for (std::size_t at : {el::WallMaterial1, el::WallMaterial2, el::WallMaterial3}) set_stored(at, a);
}
void Archi_wall::set_line_type(const Archi_attribute& a) { set_stored(el::WallContourLineType, a); }
void Archi_wall::set_fill(const Archi_attribute& a) { set_stored(el::WallFill, a); }
void Archi_wall::set_composite(const Archi_attribute& a) { set_stored(el::WallFill, a); }
void Archi_wall::set_fill_attribute(const Archi_attribute& a) { set_stored(el::WallFill, a); }
void Archi_wall::set_composite_attribute(const Archi_attribute& a) { set_stored(el::WallFill, a); }
void Archi_wall::set_contour_line_type(const Archi_attribute& a) { set_stored(el::WallContourLineType, a); }
void Archi_wall::set_surface_material_1(const Archi_attribute& a) { set_stored(el::WallMaterial1, a); }
void Archi_wall::set_surface_material_2(const Archi_attribute& a) { set_stored(el::WallMaterial2, a); }
void Archi_wall::set_surface_material_3(const Archi_attribute& a) { set_stored(el::WallMaterial3, a); }
void Archi_wall::set_pen_1(const Archi_attribute& a) { set_stored(el::WallPen1, a); }
void Archi_wall::set_pen_2(const Archi_attribute& a) { set_stored(el::WallPen2, a); }
void Archi_wall::set_pen_3(const Archi_attribute& a) { set_stored(el::WallPen3, a); }
void Archi_wall::set_pen_4(const Archi_attribute& a) { set_stored(el::WallPen4, a); }

void Archi_wall::set_name(const std::string& name) {
    record_.set_name_field(name);
    mark_changed();
}

// ---- fields ----

void Archi_wall::set_thickness(double v) {
    record_.set<double>(el::WallThickness, v);
    mark_changed();
}
void Archi_wall::set_end_thickness(double v) {
    record_.set<double>(el::WallEndThickness, v);
    mark_changed();
}
void Archi_wall::set_reference_offset(double v) {
    record_.set<double>(el::WallOffset, v);
    mark_changed();
}
bool Archi_wall::set_height(double v) {
    record_.set<double>(el::WallHeight, v);
    mark_changed();
    return true;
}
void Archi_wall::set_fill_index(std::int16_t index) {
    record_.set<std::int16_t>(el::WallFill, index);
    mark_changed();
}
void Archi_wall::set_material_index_1(std::int16_t index) {
    record_.set<std::int16_t>(el::WallMaterial1, index);
    mark_changed();
}
void Archi_wall::set_material_index_2(std::int16_t index) {
    record_.set<std::int16_t>(el::WallMaterial2, index);
    mark_changed();
}
void Archi_wall::set_material_index_3(std::int16_t index) {
    record_.set<std::int16_t>(el::WallMaterial3, index);
    mark_changed();
}
bool Archi_wall::opening_flag_1() const { return record_.get<std::uint8_t>(el::WallOpeningFlag1) > 0; }
bool Archi_wall::opening_flag_2() const { return record_.get<std::uint8_t>(el::WallOpeningFlag2) > 0; }
void Archi_wall::set_opening_flag_1(std::uint8_t flag) { record_.set<std::uint8_t>(el::WallOpeningFlag1, flag); }
void Archi_wall::set_opening_flag_2(std::uint8_t flag) { record_.set<std::uint8_t>(el::WallOpeningFlag2, flag); }

// ---- sizes ----

bool Archi_wall::size_a(double& out) const {
    // This is the straight distance in plan between the end points, so for a curved wall it is the
    // chord, not the length along the arc.
    out = record_.start().distance_2d(record_.end());
    return true;
}

bool Archi_wall::size_b(double& out) const {
    out = record_.thickness();
    return true;
}

bool Archi_wall::height(double& out) const {
    out = record_.wall_height();
    return true;
}

bool Archi_wall::position(Archi_point& out) const {
    Archi_point m = segment_midpoint(record_.start(), record_.end());
    // Only x and y are written; the z of the caller's point stays as it was.
    out.set_x(m.x());
    out.set_y(m.y());
    return true;
}

bool Archi_wall::bounding_box(Archi_rect& out) const {
    // The offset comes from a virtual function, so a trapezoid wall gets its box from the offset
    // at its end.
    out = record_.bounding_box(reference_offset_slot());
    return true;
}

// ---- copies ----

bool Archi_wall::copy_openings_into(Archi_wall& copy, bool* any) const {
    // Doors first, then windows, as the wall's flags ask for them; single copies that fail
    // are passed over. A failed read of the lists takes the new wall out again.
    std::uint32_t mask = (opening_flag_1() ? api::rec::memo::MaskWallWindows : 0) |
                         (opening_flag_2() ? api::rec::memo::MaskWallDoors : 0);
    // The answer is given before the early return, so a caller learns of a wall without openings
    // too. place_copy_at uses it to decide whether the copy has to be read again.
    if (any) *any = mask != 0;
    if (mask == 0) return true;
    host_memo memo;
    const API_Guid source = guid();
    if (host::call<api::fn::ElementMemoGet>(api::ElementMemoGet, &source, memo.data(), mask) != api::err::NoError) {
        // The copy is already in the project at this point. It is removed here, so callers that
        // get false need only drop the wrapper.
        copy.remove();
        return false;
    }
    const API_Guid target = copy.guid();
    for (auto [offset, type] : {std::pair{api::rec::memo::WallDoors, element_type::door},
                                std::pair{api::rec::memo::WallWindows, element_type::window}}) {
        // The memo part is a packed array of GUIDs, so its byte size gives the count: 48 bytes at
        // 16 bytes a GUID are 3 openings. A size of 0 skips the loop.
        std::size_t n = memo_part_size(memo, offset) / sizeof(API_Guid);
        const char* guids = memo_part(memo, offset);
        for (std::size_t i = 0; i < n; ++i) copy_opening(target, api::get<API_Guid>(guids, i * sizeof(API_Guid)), type);
    }
    dispose_memo(memo);
    return true;
}

Archi_wall* Archi_wall::duplicate(bool with_openings) {
    std::unique_ptr<Archi_wall> copy(clone_wall());
    if (!copy || !copy->load_memo()) return nullptr;
    // The memo was loaded first because the clone still carried the identity of this wall and
    // could read its gables from the project. Once the identity is gone, replace places the clone
    // as a wall of its own, with the gables it holds in memory.
    copy->forget_identity();
    if (!copy->replace(nullptr)) return nullptr;
    if (!with_openings) {
        // No openings were copied, so the flags are cleared to match. This touches the returned
        // wrapper only; nothing is written to the project after the replace above.
        copy->set_opening_flag_1(0);
        copy->set_opening_flag_2(0);
        return copy.release();
    }
    if (!copy_openings_into(*copy)) return nullptr;
    return copy.release();
}

Archi_wall* Archi_wall::place_copy_at(const Archi_point& p) {
    std::unique_ptr<Archi_wall> copy(clone_wall());
    if (!copy) return nullptr;
    // The vector from start to end keeps length and direction. A wall from (2, 1) to (6, 1) gives
    // (4, 0), so a copy placed at (10, 5) ends at (14, 5).
    Archi_point v = record_.end_point() - record_.start_point();
    if (!copy->load_memo()) return nullptr;
    copy->set_end(p + v);
    copy->set_start(p);
    copy->forget_identity();
    if (!copy->replace(nullptr)) return nullptr;
    bool copied = false;
    if (!copy_openings_into(*copy, &copied)) return nullptr;
    // The record held by the copy dates from before its openings were placed, so it is fetched
    // again. If that fails, the placed copy is taken out and the caller gets null.
    if (copied && !copy->refresh()) {
        copy->remove();
        return nullptr;
    }
    return copy.release();
}

// The opening is looked up by GUID and type in the plan of project 0. One that is not found gives
// false and nothing is placed. copy_openings_into ignores the result, so one bad opening does not
// stop the others.
bool Archi_wall::copy_opening(const API_Guid& wall, const API_Guid& opening, std::uint32_t type) {
    // The opening's wrapper places its own copy, parameters and all, in the other wall.
    element_holder source(project_plan().element_by_guid(opening, type));
    if (!source) return false;
    const element_holder copy(source->place_copy_in(wall));
    return copy != nullptr;
}

// ---- geometry ----

bool Archi_wall::span_for(bool core, Archi_wall_span& out) const {
    // Only a composite has a core of its own. A fill field of -7 asks for the figures of composite
    // 7, and the core span is built from the thickness before the core and that of the core. A
    // field of 0 or more gives the whole span, even when the core was asked for.
    if (core && record_.fill_index() < 0) {
        auto figures = composite_core_figures(std::int16_t(-record_.fill_index()));
        if (!figures) return false;
        out = record_.core_span(figures->before_core, figures->core);
        return true;
    }
    out = record_.span();
    return true;
}

Archi_point Archi_wall::centre_vector(bool core) const {
    Archi_wall_span s;
    // The same missing composite makes centre_segment and centre_line return false. Here the
    // vector is the return value, so the failure has to be thrown.
    if (!span_for(core, s)) throw Archi_missing_attribute("Archi_wall::centre_vector");
    return record_.centre_vector(s);
}

bool Archi_wall::centre_segment(Archi_segment& out, bool core) const {
    // The core of a composite is found by arithmetic alone, by shifting the reference line.
    // Otherwise the reference line location decides whether the host has to be asked for the
    // outline.
    if (core && record_.fill_index() < 0) {
        Archi_wall_span s;
        if (!span_for(core, s)) return false;
        out = reference_line() + record_.centre_vector(s);
        return true;
    }
    std::int32_t l = reference_line_location();
    // For locations other than 0 and 2 the reference line already serves as the centre line, which
    // saves a host call.
    if (l != 0 && l != 2) {
        out = reference_line();
        return true;
    }
    std::unique_ptr<Archi_polygon> plan(plan_polygon());
    if (!plan) return false;
    return record_.centre_segment_from_outline(*plan, out);
}

bool Archi_wall::centre_line(Archi_edge& out, bool core) const {
    Archi_wall_span s;
    if (!span_for(core, s)) return false;
    out = record_.centre_line(s);
    return true;
}

bool Archi_wall::opposite_side_line(Archi_segment& out) const {
    std::unique_ptr<Archi_polygon> plan(plan_polygon());
    return plan && record_.opposite_side_line(*plan, out);
}

Archi_polygon* Archi_wall::plan_polygon() const {
    // The host reads the wall from the record around the block and answers its outline in
    // the memo and its counts in the record.
    host_record record;
    // The host is handed only the address of a block inside this record, so the wall part and the
    // header at its start must both be in place before the call.
    record_.copy_into(record.data());
    std::memcpy(record.data(), header().data(), hd::Size);
    host_memo memo;
    if (host::database(api::code::POLY, api::at(record.data(), el::WallOutlineBlock), memo.data(), nullptr) !=
        api::err::NoError) {
        dispose_memo(memo);
        return nullptr;
    }
    std::int32_t contours = api::get<std::int32_t>(record.data(), el::WallPolygonCounts + api::rec::polygon_memo::Contours);
    // The outline is built before the memo is disposed, since its points are read from the memo.
    // The contour count comes from the record, where the host wrote it.
    std::unique_ptr<Archi_polygon> outline = plan_outline_from_memo(memo.data(), contours);
    dispose_memo(memo);
    return outline.release();
}

Archi_3d_description& Archi_wall::model() const {
    // Reading the model once is no change of the wall.
    return const_cast<Archi_wall*>(this)->three_d_description();
}

bool Archi_wall::polygon(Archi_poly_collection& out) const { return elevation_polygon(out); }

bool Archi_wall::elevation_polygon(Archi_poly_collection& out) const {
    Archi_3d_description& m = model();
    // model() returns a reference even when the read failed, so the loaded mark is the only sign
    // that there is something to cut.
    if (!m.is_loaded()) return false;
    return m.section_polygon(Archi_plane(start_point(), end_point(), 2), out, 0.0);
}

bool Archi_wall::elevation_polygons(Archi_poly_collection& out) const {
    Archi_3d_description& m = model();
    if (!m.is_loaded()) return false;
    Archi_segment line = reference_line();
    return m.section_polygons(Archi_plane(line.start(), line.end(), 2), out, 0.0);
}

bool Archi_wall::centre_elevation(Archi_poly_collection& out, bool core) const {
    Archi_segment centre;
    // The segment is settled first, so a missing composite or outline ends the call before the 3D
    // model is read.
    if (!centre_segment(centre, core)) return false;
    Archi_3d_description& m = model();
    if (!m.is_loaded()) return false;
    return m.section_polygon(Archi_plane(centre.start(), centre.end(), 2), out, 0.0);
}

bool Archi_wall::elevation_without_openings(Archi_polygon& out) const {
    // duplicate works on its own clone, so the cast does not lead to a change of this wall. From
    // here on each return takes the temporary wall out of the project again.
    temporary_wall t{std::unique_ptr<Archi_wall>(const_cast<Archi_wall*>(this)->duplicate(true))};
    if (!t.wall) return false;
    t.wall->set_opening_flag_1(0);
    t.wall->set_opening_flag_2(0);
    t.wall->set_layer_index(temporary_layer);
    // The changed flags and layer must reach the project before the outline is asked for, because
    // the 3D model comes from the host and not from the wrapper's record.
    if (!t.wall->replace(&project_plan())) return false;
    Archi_poly_collection outlines;
    if (!t.wall->polygon(outlines) || outlines.empty()) return false;
    // Only the first outline is used. It is copied by value because the collection ends with this
    // function.
    out = *outlines[0];
    return true;
}

double Archi_wall::core_thickness() const {
    // If the composite cannot be had, the whole thickness is the answer. This is softer than
    // centre_vector, which throws in that case.
    if (record_.fill_index() < 0)
        if (auto figures = composite_core_figures(std::int16_t(-record_.fill_index()))) return figures->core;
    return record_.thickness();
}

// The copy is shaped so that one of its faces lies on the centre surface, and that face alone gets
// material m1. After the copy is written, its 3D model is searched for m1, the facets found are
// joined, and the result is unrolled into a flat polygon.
void Archi_wall::centre_plan(Archi_poly_collection& out, bool core, bool without_openings) const {
    temporary_wall t{std::unique_ptr<Archi_wall>(const_cast<Archi_wall*>(this)->duplicate(false))};
    if (!t.wall) return;
    Archi_wall& T = *t.wall;
    const Archi_point c = centre_vector(core);  // a missing composite passes on; t removes T
    const Archi_point u = reference_normal().unit();

    std::vector<std::int16_t> fills = first_attributes(attribute_type::fill, centre_plan_fills);
    if (fills.size() < centre_plan_fills) throw Archi_exception("", no_fill_text, 0);
    // A plain fill replaces that of the wall, so a composite's layers play no part in the shape of
    // the copy.
    T.set_fill_index(fills.front());
    std::vector<std::int16_t> materials = first_attributes(attribute_type::material, centre_plan_materials);
    if (materials.size() < centre_plan_materials) throw Archi_exception("", no_materials_text, 0);
    const std::int16_t m1 = materials[0];
    const std::int16_t m2 = materials[1];

    // One face of T on the centre surface, carrying m1.
    const std::int32_t l = reference_line_location();
    // With the reference line in the middle, the body grows equally to both sides. To bring a face
    // 0.05 away from the line, the thickness must be 0.10.
    const bool centred = l == 1 || l == 3;
    std::int16_t first = m1, second = m2;
    if (c == Archi_point(0, 0, 0)) {
        T.set_thickness(thin_wall);
        T.set_end_thickness(thin_wall);
        T.set_reference_offset(0.0);
    } else if (c.unit() == u) {
        // The centre lies on the side of the reference normal, so the far face is moved there and
        // the other stays. With an offset of 0.05 and a centre 0.10 away, the new thickness is
        // 0.15. The far face is the second one, hence the swap of materials below.
        double t_new = centred ? 2 * c.length() : reference_offset() + c.length();
        T.set_thickness(t_new);
        T.set_end_thickness(t_new);
        std::swap(first, second);
    } else if (centred) {
        T.set_thickness(2 * c.length());
        T.set_end_thickness(2 * c.length());
    } else {
        // The centre lies against the normal, so the near face moves and the far one stays. With
        // thickness 0.30, offset 0.20 and a centre 0.05 away, the offset becomes 0.05 and the
        // thickness 0.15; the far face remains 0.10 from the line.
        T.set_reference_offset(c.length_2d());
        T.set_thickness(thickness() - reference_offset() + c.length_2d());
        T.set_end_thickness(thickness() - reference_offset() + c.length_2d());
    }
    T.set_material_index_1(first);
    T.set_material_index_2(second);
    // The third material is m2 in either order, so m1 stands in just one slot and the search below
    // finds only the face on the centre surface.
    T.set_material_index_3(m2);
    T.set_start(start_point());
    T.set_end(end_point());
    if (without_openings) {
        T.set_opening_flag_1(0);
        T.set_opening_flag_2(0);
    }
    T.set_layer_index(temporary_layer);
    // If the copy cannot be written, the caller's collection stays as it was.
    if (!T.replace(&project_plan())) return;
    Archi_3d_description& model = T.three_d_description();
    // The project no longer needs the wall once the model is read. The wrapper has to live on,
    // because model is a reference obtained from it and is walked below.
    T.remove();

    Archi_point reference = start_point();
    // The floor's level is added to the start's own height: a start at 0.2 on a floor at 3.0 gives
    // 3.2 as the point for unfolding.
    reference.set_z(reference.z() + story_level(floor_index()));
    for (const Archi_3d_body& body : model.bodies()) {
        std::unique_ptr<Archi_3d_polygon> face;
        for (const auto& p : body.polygons()) {
            if (p->material() != std::uint16_t(m1)) continue;
            // The first matching facet starts the face and later ones are merged into it one by
            // one, as a curved wall comes in several flat pieces. A facet that cannot be merged is
            // passed over and the face stays as it was.
            if (!face) {
                face = std::make_unique<Archi_3d_polygon>(*p);
                continue;
            }
            Archi_3d_polygon merged(*face, true);
            if (face->merge(*p, merged)) *face = merged;
        }
        if (!face) continue;
        Archi_polygon flat;
        if (!face->unfold(flat, reference)) continue;
        // Joints between merged facets can remain as points on a straight edge after unrolling;
        // they carry no shape and are dropped.
        flat.remove_collinear_vertices();
        // Results are added to what the collection already holds, at most one polygon for each
        // body.
        out.insert(flat);
    }
}

bool Archi_wall::centre_plan_possible() {
    return first_attributes(attribute_type::fill, centre_plan_fills).size() >= centre_plan_fills &&
           first_attributes(attribute_type::material, centre_plan_materials).size() >= centre_plan_materials;
}

// ---- trapezoid and polygon walls ----

bool Archi_trapezoid_wall::size_b(double& out) const {
    // The base class answers with the thickness at the start; a trapezoid wall answers with the
    // one at its end.
    out = end_thickness();
    return true;
}

const Archi_polygon* Archi_polygon_wall::outline() const {
    // Loading the memo is a read of the project, also from the const forms.
    return const_cast<Archi_polygon_wall*>(this)->Archi_polygon_memo::polygon();
}

bool Archi_polygon_wall::polygon(Archi_poly_collection& out) const {
    const Archi_polygon* p = outline();
    // A missing or invalid outline adds nothing and the result is still true, so callers must look
    // at the collection itself.
    if (p && p->is_valid()) out.insert(*p);
    return true;
}

bool Archi_polygon_wall::size_a(double& out) const {
    const Archi_polygon* p = outline();
    if (!p || !p->is_valid()) return false;
    // The sizes of a polygon wall are the extents of its plan box, axis 0 here and axis 1 in
    // size_b, whatever way its reference line runs.
    out = p->bounding_box().extent(0);
    return true;
}

bool Archi_polygon_wall::size_b(double& out) const {
    const Archi_polygon* p = outline();
    if (!p || !p->is_valid()) return false;
    out = p->bounding_box().extent(1);
    return true;
}

bool Archi_polygon_wall::position(Archi_point& out) const {
    const Archi_polygon* p = outline();
    if (!p || !p->is_valid()) return false;
    // The whole point is replaced by the middle of the box, while the base class writes x and y
    // only.
    out = segment_midpoint(p->bounding_box());
    return true;
}

bool Archi_polygon_wall::load_memo() {
    if (is_loaded()) return true;
    if (!is_placed()) {
        // Both parts must be in memory, since write_memo_to_host sends gables and outline
        // together.
        set_loaded(has_gables() && has_polygon());
        return is_loaded();
    }
    return read_memo_from_host();
}

bool Archi_polygon_wall::reload_memo() {
    if (!is_placed()) {
        set_loaded(has_gables() && has_polygon());
        return is_loaded();
    }
    return read_memo_from_host();
}

bool Archi_polygon_wall::read_memo_from_host() {
    if (!is_placed()) return load_memo();
    set_loaded(false);
    host_memo memo;
    // The outline is read only after the gables were. Its counts come from the wall record and its
    // points from the memo, so the record must describe the same state of the wall.
    if (Archi_element::read_memo(memo) && Archi_gable_memo::read_memo(memo))
        set_loaded(Archi_polygon_memo::read_memo(api::at(record().data(), el::WallPolygonCounts), memo));
    dispose_memo(memo);
    return is_loaded();
}

bool Archi_polygon_wall::write_memo_to_host(host_memo& memo) {
    if (!load_memo()) return false;
    memo = host_memo{};
    if (!Archi_gable_memo::write_memo(memo)) return false;
    // The outline counts go into this wall's own block, not into the memo. write_back copies the
    // block afterwards, so counts and memo arrive at the host together.
    return Archi_polygon_memo::write_memo(api::at(record_block().data(), el::WallPolygonCounts), memo, false, false);
}

// ---- factory ----

Archi_element* wall_factory(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
    // The kind field is part of the wall block and has meaning only in a wall record, so the type
    // is tested first.
    if (record.get<std::uint32_t>(hd::Type) != element_type::wall) return nullptr;
    switch (record.get<std::uint32_t>(el::WallKind)) {
    // Null also stands for a lack of memory, as the allocation does not throw. The caller owns the
    // wrapper.
    case 0: return new (std::nothrow) Archi_wall(record, drawing, pick);
    case 1: return new (std::nothrow) Archi_trapezoid_wall(record, drawing, pick);
    case 2: return new (std::nothrow) Archi_polygon_wall(record, drawing, pick);
    default: return nullptr;
    }
}

// Trapezoid and polygon walls pass as well, being derived from Archi_wall. A null pointer or
// another element gives null.
Archi_wall* as_wall(Archi_element* element) { return dynamic_cast<Archi_wall*>(element); }
const Archi_wall* as_wall(const Archi_element* element) { return dynamic_cast<const Archi_wall*>(element); }

}  // namespace Archi_frame

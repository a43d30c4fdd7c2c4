// Windows and doors: the opening record's fields, store and replace with the sizes the
// part's script leaves in "A" and "B", copies into another wall, the opening's place in its
// wall, and its true outline cut by the host into a temporary wall.
#include "library/joinery.h"

#include <cmath>
#include <numbers>

#include "attributes/story_list.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "geometry/point.h"
#include "library/parameter.h"
#include "library/part_writes.h"

namespace Archi_frame {

namespace {

namespace op = api::rec::library::opening;
namespace hd = api::rec::header;
namespace el = api::rec::element;

// The temporary wall of the outline: straight along +x from (100, 100), two units longer
// than the opening reaches and two higher than the opening, on layer 1.
constexpr double temporary_origin = 100.0;
// With the copy's sill at 1, the two extra units of height leave one unit of wall below the
// opening and one above, so the cut is a closed hole and not a notch in the wall's edge.
// Lengthwise the same margin keeps wall beyond the opening's far side.
constexpr double temporary_margin = 2.0;
constexpr std::int16_t temporary_layer = 1;
// The copy's sill in the temporary wall.
constexpr double temporary_sill = 1.0;
constexpr int counter_clockwise = 2;

// A temporary wall is taken out of the project (its openings with it) and its wrapper
// deleted, however the computation ends.
struct temporary_wall {
    // The destructor's body runs before this member is destroyed, so the wrapper is still there to
    // take its element out of the project.
    std::unique_ptr<Archi_wall> wall;
    ~temporary_wall() {
        if (wall) wall->remove();
    }
};

}  // namespace

// ---- construction ----

Archi_joinery::Archi_joinery() : Archi_lib_part(element_type::none) {}

Archi_joinery::Archi_joinery(std::uint32_t type) : Archi_lib_part(type) {}

// The base class is built before record_, so the library index is read straight from the host's
// record; record_ is filled in the body.
Archi_joinery::Archi_joinery(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_lib_part(record, record.get<std::uint32_t>(op::LibraryIndex), drawing, pick) {
    take_part(record, record_);
}

Archi_joinery::Archi_joinery(const Archi_joinery& other) : Archi_memo(other), Archi_lib_part(other), record_(other.record_) {}

Archi_joinery::~Archi_joinery() = default;

// ---- fields ----

std::uint32_t& Archi_joinery::library_index() {
    // The record block is 8-aligned, so its 32-bit field can be handed out as such.
    return *reinterpret_cast<std::uint32_t*>(api::at(record_.data(), op::LibraryIndex));
}

// The reference leads into this object's own record, so a write through it changes the sill
// without mark_changed and must not outlive the object.
double& Archi_joinery::sill_height_ref() { return *reinterpret_cast<double*>(api::at(record_.data(), op::Sill)); }

double Archi_joinery::width() const { return record_.get<double>(op::Width); }
double Archi_joinery::height() const { return record_.get<double>(op::Height); }
double Archi_joinery::wall_distance() const { return record_.get<double>(op::WallDistance); }
double Archi_joinery::sill_height() const { return record_.get<double>(op::Sill); }
double Archi_joinery::extra_dimension() const { return record_.get<double>(op::ExtraDimension); }
bool Archi_joinery::flipped() const { return record_flag(op::Flipped); }
bool Archi_joinery::is_mirrored() const { return record_flag(op::Mirrored); }

double Archi_joinery::extra(std::size_t offset) const {
    return record_flag(op::HasExtras) ? record_.get<double>(offset) : 0.0;
}
double Archi_joinery::extra_upper() const { return extra(op::ExtraUpper); }
double Archi_joinery::extra_left() const { return extra(op::ExtraLeft); }
double Archi_joinery::extra_right() const { return extra(op::ExtraRight); }
double Archi_joinery::extra_lower() const { return extra(op::ExtraLower); }

API_Guid& Archi_joinery::owner_guid(API_Guid& out) const {
    out = record_.get<API_Guid>(op::Owner);
    return out;
}

// The flag also steers position_in_wall: for windows and doors alike, changing it turns the sign
// of both half sizes, along and across the wall.
void Archi_joinery::set_flipped(bool flipped) {
    record_.set(op::Flipped, std::uint8_t(flipped ? 1 : 0));
    mark_changed();
}

// Changing this flag turns one sign only: the half size across the wall for a window, along the
// wall for a door.
void Archi_joinery::set_mirrored(bool mirrored) {
    record_.set(op::Mirrored, std::uint8_t(mirrored ? 1 : 0));
    mark_changed();
}

// These four write the record without mark_changed, unlike the setters of flags, name and
// attributes. opening_outline, for instance, follows set_sill_height with its own store.
void Archi_joinery::set_wall_distance(double distance) { record_.set(op::WallDistance, distance); }
void Archi_joinery::set_sill_height(double sill) { record_.set(op::Sill, sill); }
void Archi_joinery::set_width(double width) { record_.set(op::Width, width); }
void Archi_joinery::set_height(double height) { record_.set(op::Height, height); }

bool Archi_joinery::size_a(double& out) const {
    out = width();
    return true;
}

bool Archi_joinery::height(double& out) const {
    // This picks the virtual overload without arguments, so the method does not call itself.
    out = height();
    return true;
}

std::string Archi_joinery::name() const { return short_name_field(record_.data(), op::Name); }

void Archi_joinery::set_name(const std::string& name) {
    set_short_name_field(record_.data(), op::Name, name);
    mark_changed();
}

void Archi_joinery::assign_record(const Archi_joinery& other, bool keep_index) {
    // The own index is saved before the whole record is overwritten. With own index 7 and the
    // other's 12, keep_index leaves 7; otherwise the result is 12.
    const std::uint32_t own = record_.get<std::uint32_t>(op::LibraryIndex);
    record_ = other.record_;
    set_header(other.header());
    if (keep_index) record_.set(op::LibraryIndex, own);
}

// ---- attributes ----

void Archi_joinery::set_attribute_fields(std::initializer_list<std::size_t> fields, const Archi_attribute& a) {
    store_in_fields(record_.data(), fields, a);
    mark_changed();
}

bool Archi_joinery::uses_pen(const Archi_attribute& a) const {
    return any_field_holds(record_.data(), {op::Pen1, op::Pen2, op::Pen3, op::Pen4}, a);
}
bool Archi_joinery::uses_material(const Archi_attribute& a) const { return any_field_holds(record_.data(), {op::Material}, a); }
bool Archi_joinery::uses_line_type(const Archi_attribute& a) const { return any_field_holds(record_.data(), {op::LineType}, a); }
// The fill field holds a fill's index or minus a composite's: the stored value tells them apart.
bool Archi_joinery::uses_fill(const Archi_attribute& a) const { return any_field_holds(record_.data(), {op::Fill}, a); }
bool Archi_joinery::uses_composite(const Archi_attribute& a) const { return any_field_holds(record_.data(), {op::Fill}, a); }

void Archi_joinery::set_pen(const Archi_attribute& a) { set_attribute_fields({op::Pen1, op::Pen2, op::Pen3, op::Pen4}, a); }
void Archi_joinery::set_material(const Archi_attribute& a) { set_attribute_fields({op::Material}, a); }
void Archi_joinery::set_line_type(const Archi_attribute& a) { set_attribute_fields({op::LineType}, a); }
void Archi_joinery::set_fill(const Archi_attribute& a) { set_attribute_fields({op::Fill}, a); }
// The fill, the composite and both numbered fill setters share one field, so each call replaces
// what an earlier one left there.
void Archi_joinery::set_composite(const Archi_attribute& a) { set_attribute_fields({op::Fill}, a); }
void Archi_joinery::set_fill_1(const Archi_attribute& a) { set_attribute_fields({op::Fill}, a); }
void Archi_joinery::set_fill_2(const Archi_attribute& a) { set_attribute_fields({op::Fill}, a); }
void Archi_joinery::set_line_type_1(const Archi_attribute& a) { set_attribute_fields({op::LineType}, a); }
void Archi_joinery::set_material_1(const Archi_attribute& a) { set_attribute_fields({op::Material}, a); }
void Archi_joinery::set_pen_1(const Archi_attribute& a) { set_attribute_fields({op::Pen1}, a); }
void Archi_joinery::set_pen_2(const Archi_attribute& a) { set_attribute_fields({op::Pen2}, a); }
void Archi_joinery::set_pen_3(const Archi_attribute& a) { set_attribute_fields({op::Pen3}, a); }
void Archi_joinery::set_pen_4(const Archi_attribute& a) { set_attribute_fields({op::Pen4}, a); }

// ---- exchange ----

bool Archi_joinery::store(const host_record* template_record, host_memo* memo) {
    // The sizes the part's script leaves in "A" and "B" become the opening's.
    return store_part(*this, record_, template_record, memo, [this] {
        double v = 0.0;
        // A missing "A", one that is not a length, or one that cannot be read leaves the width as
        // it was, and "B" is judged on its own: "A" of 1.2 without a "B" gives width 1.2 and the
        // old height.
        if (auto* a = dynamic_cast<Archi_length_parameter*>(find_parameter("A")); a && a->get(v, 0, 0)) set_width(v);
        if (auto* b = dynamic_cast<Archi_length_parameter*>(find_parameter("B")); b && b->get(v, 0, 0)) set_height(v);
    });
}

bool Archi_joinery::replace(Archi_drawing* drawing) { return replace_part(*this, record_, drawing); }

bool Archi_joinery::refresh() { return refresh_part(*this, record_); }

// ---- in the wall ----

Archi_joinery* Archi_joinery::place_copy_in(const API_Guid& wall) {
    // The copy is held here until every step has succeeded, so each early return deletes the
    // wrapper.
    std::unique_ptr<Archi_joinery> copy(clone());
    if (!copy || !copy->load_memo()) return nullptr;
    // The memo is loaded while the copy still carries its source's identity. Dropping that
    // identity before replace is what makes the copy a new element instead of a change to the
    // source.
    copy->forget_identity();
    // For the null GUID the owner cloned from the source stays, which puts the copy into the same
    // wall.
    if (wall != API_Guid()) copy->record_.set(op::Owner, wall);
    copy->record_.set(op::SecondGuid, API_Guid());
    if (!copy->replace(nullptr)) {
        // A copy created before a later step failed is not left in the wall.
        copy->remove();
        return nullptr;
    }
    return copy.release();
}

bool Archi_joinery::anchor_point(Archi_point& out) const {
    // Only the type and GUID are filled in; the host finds the wall by them and supplies the rest.
    // On an error the output is untouched.
    host_record wall;
    wall.set(hd::Type, element_type::wall);
    wall.set(hd::Guid, record_.get<API_Guid>(op::Owner));
    if (host::call<api::fn::ElementGet>(api::ElementGet, wall.data(), std::uint32_t(0)) != api::err::NoError) return false;
    const double bx = wall.get<double>(el::WallStart), by = wall.get<double>(el::WallStart + 8);
    const double ex = wall.get<double>(el::WallEnd), ey = wall.get<double>(el::WallEnd + 8);
    // The distance is turned into a share k of the straight line from start to end. For a wall
    // from (0, 0) to (6, 8), d is 10, and a distance of 5 gives k = 0.5 and the point (3, 4). k is
    // not limited to 1, so a larger distance lands beyond the end.
    const double d = std::hypot(ex - bx, ey - by);
    // A wall without length has its one point for every distance.
    const double k = d > 0.0 ? wall_distance() / d : 0.0;
    out.set_x(bx + k * (ex - bx));
    out.set_y(by + k * (ey - by));
    return true;
}

bool Archi_joinery::position(Archi_point& out) const { return anchor_point(out); }

bool Archi_joinery::position_in_wall(Archi_point& centre, double& angle, Archi_point& half_sizes) const {
    Archi_drawing* d = drawing();
    if (!d || !d->read_guid(record_.get<API_Guid>(op::Owner), element_type::wall)) return false;
    // The wall pointer below leads into this element, so the element has to live until the last
    // value is read from the wall.
    std::unique_ptr<Archi_element> element(d->current_element());
    const Archi_wall* wall = as_wall(element.get());
    if (!wall) return false;
    const double a = wall->direction_angle();
    angle = a;
    const double along = wall_distance();
    // The wall distance measures to the middle of the opening, and half the height lifts the point
    // to mid-height: sill 0.9 and height 1.2 put it 1.5 above the wall's start point.
    Archi_point c = wall->start_point() + Archi_point(along * std::cos(a), along * std::sin(a), sill_height() + height() / 2);
    double length = 0.0;
    wall->size_a(length);
    const double t = length > 0.0 ? along / length : 0.0;
    // Thickness and reference offset may differ between the wall's ends, so both are interpolated
    // at the opening. From 0.2 at the start to 0.4 at the end, a quarter of the way along gives
    // 0.25. Without a length, the start values count.
    const double T = wall->thickness() + (wall->end_thickness() - wall->thickness()) * t;
    const double O = wall->reference_offset() + (wall->reference_offset_slot() - wall->reference_offset()) * t;
    const std::int32_t location = wall->reference_line_location();
    // Locations 1 and 3 need no sideways shift. Otherwise the centre moves at right angles to the
    // wall, positive to the left of its direction: thickness 0.3 and offset 0.1 give 0.05 to the
    // left, or 0.05 to the right for location 2.
    if (location != 1 && location != 3) {
        const double v = location == 2 ? -(T / 2 - O) : T / 2 - O;
        const double left = a + std::numbers::pi / 2;
        c += Archi_point(v * std::cos(left), v * std::sin(left), 0.0);
    }
    centre = c;
    // The signs carry the orientation, so callers must not take these as plain lengths. A window
    // neither flipped nor mirrored, 1.0 wide and 2.0 high in a wall 0.3 thick, gives (-0.5, -0.15,
    // -1.0).
    half_sizes = Archi_point(width() / (along_positive() ? 2.0 : -2.0), T / (across_positive() ? 2.0 : -2.0), -height() / 2);
    return true;
}

Archi_poly_collection Archi_joinery::opening_outline() const {
    Archi_plan& plan = application().project(0).plan(0, 0);
    Archi_poly_collection result;
    // Declared before the copy, so it is destroyed after it, and each return below takes the wall
    // out again.
    temporary_wall t{std::make_unique<Archi_wall>()};
    Archi_wall& wall = *t.wall;
    wall.set_start(Archi_point(temporary_origin, temporary_origin, 0.0));
    // A wall distance of 3 and a width of 1 end the wall at x = 106.
    wall.set_end(Archi_point(temporary_origin + temporary_margin + wall_distance() + width(), temporary_origin, 0.0));
    wall.set_height(height() + temporary_margin);
    wall.set_layer_index(temporary_layer);
    if (!wall.replace(&plan)) return result;

    // place_copy_in is not const but works on a clone, so casting const away leaves this opening
    // unchanged.
    std::unique_ptr<Archi_joinery> copy(as_joinery(const_cast<Archi_joinery*>(this)->place_copy_in(wall.guid())));
    if (!copy) return result;
    // The fixed sill keeps the hole clear of the wall's bottom edge even when the real sill is 0;
    // dz below undoes the shift. The store is needed to bring the new sill to the host before the
    // cut.
    copy->set_sill_height(temporary_sill);
    copy->store();
    // This deletes only the wrapper; the placed opening stays in the wall to be cut.
    copy.reset();

    Archi_poly_collection section;
    if (!wall.elevation_polygons(section) || section.count() == 0) return result;
    Archi_polygon cut = *section[0];
    Archi_story_list stories;
    // Moves the cut from the temporary sill to the real one and takes out base height and story
    // level. With base 0, level 3 and real sill 0.9, dz is -3.1, so a hole starting at 4.0 ends up
    // at 0.9.
    const double dz = sill_height() - (wall.base_height() + stories.current_story().level() + temporary_sill);
    cut += Archi_point(0.0, dz, 0.0);
    // Holes count from 1. The outer contour is the temporary wall's own outline and is left out.
    for (int k = 1; k <= cut.hole_count(); ++k) {
        Archi_polygon hole = cut.hole(k);
        hole.set_orientation(counter_clockwise);
        result.insert(hole);
    }
    return result;
}

// ---- windows and doors ----

Archi_window::Archi_window() : Archi_joinery(element_type::window) {}

Archi_window::Archi_window(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_joinery(record, drawing, pick) {}

Archi_window::~Archi_window() = default;

// Archi_joinery's assignment is deleted, so the parts are assigned one by one: record with library
// index, element, parameters and part index. The gables are cleared, not taken over.
Archi_window& Archi_window::operator=(const Archi_window& other) {
    if (this == &other) return *this;
    assign_record(other, false);
    Archi_element::operator=(other);
    Archi_parameter_memo::operator=(other);
    clear_gables();
    set_part_index(other.part_index());
    return *this;
}

Archi_element* Archi_window::create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
    return new Archi_window(record, drawing, pick);
}

// Null when the host's default record cannot be had; otherwise the window belongs to no drawing
// yet.
std::unique_ptr<Archi_lib_part> Archi_window::create_default_for_part(const void* part_record, std::uint32_t variation) {
    host_record record;
    if (!default_record_for_part(element_type::window, part_record, variation, op::LibraryIndex, record)) return nullptr;
    return std::make_unique<Archi_window>(record, nullptr, nullptr);
}

Archi_door::Archi_door() : Archi_joinery(element_type::door) {}

Archi_door::Archi_door(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_joinery(record, drawing, pick) {}

// The memo base is built empty here, and this choice overrules the Archi_memo(other) in
// Archi_joinery's copy constructor, because the most derived class initialises a virtual base. The
// window's defaulted copy takes the memo along.
Archi_door::Archi_door(const Archi_door& other) : Archi_memo(), Archi_joinery(other) {}

Archi_door::~Archi_door() = default;

Archi_element* Archi_door::create_from_element(const host_record& record, Archi_drawing* drawing, const host_pick* pick) {
    return new Archi_door(record, drawing, pick);
}

std::unique_ptr<Archi_lib_part> Archi_door::create_default_for_part(const void* part_record, std::uint32_t variation) {
    host_record record;
    if (!default_record_for_part(element_type::door, part_record, variation, op::LibraryIndex, record)) return nullptr;
    return std::make_unique<Archi_door>(record, nullptr, nullptr);
}

Archi_joinery* as_joinery(Archi_element* element) { return dynamic_cast<Archi_joinery*>(element); }
Archi_window* as_window(Archi_element* element) { return dynamic_cast<Archi_window*>(element); }
Archi_door* as_door(Archi_element* element) { return dynamic_cast<Archi_door*>(element); }

}  // namespace Archi_frame

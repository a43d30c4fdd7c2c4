// Objects: the object part of the element record, the writes that carry the part script's
// values, the move by a host edit, and the object's axis and height.
#include "library/object.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "api/core_records.h"
#include "api/host_codes.h"
#include "attributes/layers.h"
#include "attributes/spec_cache.h"
#include "attributes/story_list.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/project.h"
#include "attributes/attribute.h"
#include "elements/plan.h"
#include "library/libpart_definition.h"
#include "library/parameter.h"

namespace Archi_frame {

namespace el = api::rec::element;
namespace hd = api::rec::header;

namespace {

// Name of the parameter that holds the height. A part without it has no height here: height() and
// set_height() both return false.
constexpr const char* kHeightParameter = "zzyzx";

std::uint32_t library_index_of(const host_record& record) { return record.get<std::uint32_t>(el::ObjectLibraryIndex); }

// The parameters an element has stored in the project, apart from any wrapper of it.
class stored_parameters : public Archi_parameter_memo {
public:
    // The memo is disposed of whether or not the read succeeded, since the values are in this list
    // by then. The result is kept as the loaded state, which the overrides below report.
    bool read_from(const Archi_element& element) {
        host_memo memo;
        const bool ok = element.read_memo(memo) && Archi_parameter_memo::read_memo(memo, 0);
        dispose_memo(memo);
        set_loaded(ok);
        return ok;
    }
    void changed() override {}
    // Loading and reloading only report whether read_from succeeded; this list has no element of
    // its own to ask the host about.
    bool load_memo() override { return is_loaded(); }
    bool reload_memo() override { return is_loaded(); }
    bool read_memo_from_host() override { return is_loaded(); }
    bool write_memo_to_host(host_memo& memo) override { return write_memo(memo); }
};

}  // namespace

// ---- construction ----

Archi_object::Archi_object(const host_record& record, Archi_drawing* drawing, const host_pick* pick)
    : Archi_lib_part(record, library_index_of(record), drawing, pick) {
    // The accessors work on record_, the object's own copy of its part of the record, so later
    // changes to the caller's record do not reach it.
    take_part(record, record_);
}

// For a caller that already holds the memo: the parameters are read from it at once, and the
// loaded state tells whether that worked. The memo is not disposed of here.
Archi_object::Archi_object(const host_record& record, const host_memo& memo, Archi_drawing* drawing)
    : Archi_object(record, drawing, nullptr) {
    set_loaded(Archi_parameter_memo::read_memo(memo, 0));
}

Archi_object::Archi_object(const Archi_object& other)
    : Archi_memo(other), Archi_lib_part(other), record_(other.record_) {}

Archi_object::~Archi_object() = default;

std::unique_ptr<Archi_object> Archi_object::copy() const { return std::make_unique<Archi_object>(*this); }

// The caller takes ownership of the returned pointer.
Archi_element* Archi_object::create_from_element(const host_record& record, Archi_drawing* drawing,
                                                 const host_pick* pick) {
    return new Archi_object(record, drawing, pick);
}

// Starts from the default record for the part and variation, and gives null when there is none.
// The object has no drawing and no pick.
std::unique_ptr<Archi_lib_part> Archi_object::create_default_for_part(const void* record1344,
                                                                      std::uint32_t variation) {
    host_record record;
    if (!default_record_for_part(element_type::object, record1344, variation, el::ObjectLibraryIndex, record))
        return nullptr;
    auto object = std::make_unique<Archi_object>(record, nullptr, nullptr);
    // Angle and mirroring are set back, so that the new object does not take over whatever the
    // default record holds.
    object->set_angle(0.0);
    object->set_mirrored(false);
    return object;
}

// Null for an element of another class, and for a null pointer.
Archi_object* Archi_object::as_object(Archi_element* element) { return dynamic_cast<Archi_object*>(element); }

const Archi_object* Archi_object::as_object(const Archi_element* element) {
    return dynamic_cast<const Archi_object*>(element);
}

// ---- record accessors ----

std::uint32_t& Archi_object::library_index() {
    // The reference points into record_, so it is valid only as long as this object. Writing
    // through it does not mark the object changed; the caller has to see to that.
    return *reinterpret_cast<std::uint32_t*>(record_.bytes.data() + el::ObjectLibraryIndex);
}

double Archi_object::angle() const { return record_.get<double>(el::ObjectAngle); }
double Archi_object::x_ratio() const { return record_.get<double>(el::ObjectXRatio); }
double Archi_object::y_ratio() const { return record_.get<double>(el::ObjectYRatio); }
double Archi_object::level() const { return record_.get<double>(el::ObjectLevel); }
bool Archi_object::is_mirrored() const { return record_.get<std::uint8_t>(el::ObjectMirrored) != 0; }

// Like the other setters, this changes only record_ and marks the object; the host sees the value
// when the element is next written.
void Archi_object::set_angle(double angle) {
    record_.set(el::ObjectAngle, angle);
    mark_changed();
}

void Archi_object::set_x_ratio(double ratio) {
    record_.set(el::ObjectXRatio, ratio);
    mark_changed();
}

void Archi_object::set_y_ratio(double ratio) {
    record_.set(el::ObjectYRatio, ratio);
    mark_changed();
}

void Archi_object::set_level(double level) {
    record_.set(el::ObjectLevel, level);
    mark_changed();
}

// The record keeps x and y as two doubles side by side, the second 8 bytes on, while z is the
// separate level field.
Archi_point Archi_object::position() const {
    return Archi_point(record_.get<double>(el::ObjectPosition), record_.get<double>(el::ObjectPosition + 8), level());
}

// The level is written as well, so a point meant only for the plan must carry the present level as
// z, or the object moves to height 0.
void Archi_object::set_position(const Archi_point& p) {
    record_.set(el::ObjectPosition, p.x());
    record_.set(el::ObjectPosition + 8, p.y());
    record_.set(el::ObjectLevel, p.z());
    mark_changed();
}

void Archi_object::set_mirrored(bool mirrored) {
    record_.set(el::ObjectMirrored, std::uint8_t(mirrored ? 1 : 0));
    mark_changed();
}

void Archi_object::set_option_flag_1(std::uint8_t value) { record_.set(el::ObjectOption1, value); }
void Archi_object::set_option_flag_2(std::uint8_t value) { record_.set(el::ObjectOption2, value); }
void Archi_object::set_option_flag_3(std::uint8_t value) { record_.set(el::ObjectOption3, value); }
void Archi_object::set_option_flag_4(std::uint8_t value) { record_.set(el::ObjectOption4, value); }

// A number outside 1 to 4 gives 0, which looks the same as a flag that is off.
std::uint8_t Archi_object::option_flag(int which) const {
    switch (which) {
    case 1: return record_.get<std::uint8_t>(el::ObjectOption1);
    case 2: return record_.get<std::uint8_t>(el::ObjectOption2);
    case 3: return record_.get<std::uint8_t>(el::ObjectOption3);
    case 4: return record_.get<std::uint8_t>(el::ObjectOption4);
    default: return 0;
    }
}

void Archi_object::put_on_layer(const Archi_layer* layer) {
    if (!layer) return;
    // The sign of the layer's index is dropped: -5 is stored as 5. A null layer leaves the object
    // where it is.
    set_layer_index(std::int16_t(std::abs(std::int32_t(layer->index()))));
}

std::string Archi_object::name() const {
    const char* text = reinterpret_cast<const char*>(record_.bytes.data() + el::ObjectName);
    // The length is bounded by the field, so a name that fills it without a terminator is still
    // read correctly.
    return std::string(text, strnlen(text, el::ObjectNameSize));
}

void Archi_object::set_name(const std::string& name) {
    // The name is cut to one byte less than the field. Clearing the whole field first keeps a
    // terminator after the longest name and removes the tail of a longer old one.
    const std::size_t n = std::min(name.size(), el::ObjectNameSize - 1);
    unsigned char* field = record_.bytes.data() + el::ObjectName;
    std::memset(field, 0, el::ObjectNameSize);
    std::memcpy(field, name.data(), n);
    mark_changed();
}

// ---- attributes ----

const Archi_attribute* Archi_object::fill_attribute(std::uint32_t) const {
    // The argument is ignored: an object has one fill field, and every number gives the same fill.
    return application().project().spec_cache().get_attribute(record_.get<std::uint16_t>(el::ObjectFill),
                                                             attribute_type::fill);
}

std::int16_t Archi_object::fill_index(std::uint32_t) const { return record_.get<std::int16_t>(el::ObjectFill); }

// True when any of the four pen fields holds the attribute. The comparison uses
// stored_attribute_value, the same form in which the setters write it.
bool Archi_object::uses_pen(const Archi_attribute& a) const {
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : {el::ObjectPen1, el::ObjectPen2, el::ObjectPen3, el::ObjectPen4})
        if (record_.get<std::int16_t>(at) == v) return true;
    return false;
}

bool Archi_object::uses_material(const Archi_attribute& a) const {
    return record_.get<std::int16_t>(el::ObjectMaterial) == stored_attribute_value(a);
}

bool Archi_object::uses_line_type(const Archi_attribute& a) const {
    return record_.get<std::int16_t>(el::ObjectLineType) == stored_attribute_value(a);
}

bool Archi_object::uses_fill(const Archi_attribute& a) const {
    return record_.get<std::int16_t>(el::ObjectFill) == stored_attribute_value(a);
}

// Fill and composite share one field of the record, so setting either replaces the other.
bool Archi_object::uses_composite(const Archi_attribute& a) const {
    return record_.get<std::int16_t>(el::ObjectFill) == stored_attribute_value(a);
}

// Despite its name this writes material, line type and fill as well: any 16-bit attribute field,
// given by its byte offset in the record.
void Archi_object::set_pen_field(std::size_t offset, const Archi_attribute& a) {
    record_.set(offset, stored_attribute_value(a));
    mark_changed();
}

// All four pens are set in one go and the object is marked once; set_pen_1 to set_pen_4 change one
// each.
void Archi_object::set_pen(const Archi_attribute& a) {
    const std::int16_t v = stored_attribute_value(a);
    for (std::size_t at : {el::ObjectPen1, el::ObjectPen2, el::ObjectPen3, el::ObjectPen4}) record_.set(at, v);
    mark_changed();
}

void Archi_object::set_material(const Archi_attribute& a) { set_pen_field(el::ObjectMaterial, a); }
void Archi_object::set_line_type(const Archi_attribute& a) { set_pen_field(el::ObjectLineType, a); }
void Archi_object::set_fill(const Archi_attribute& a) { set_pen_field(el::ObjectFill, a); }
void Archi_object::set_composite(const Archi_attribute& a) { set_pen_field(el::ObjectFill, a); }
void Archi_object::set_material_index(const Archi_attribute& a) { set_pen_field(el::ObjectMaterial, a); }
void Archi_object::set_fill_index(const Archi_attribute& a) { set_pen_field(el::ObjectFill, a); }
void Archi_object::set_fill_index_2(const Archi_attribute& a) { set_pen_field(el::ObjectFill, a); }
void Archi_object::set_line_type_index(const Archi_attribute& a) { set_pen_field(el::ObjectLineType, a); }
void Archi_object::set_pen_1(const Archi_attribute& a) { set_pen_field(el::ObjectPen1, a); }
void Archi_object::set_pen_2(const Archi_attribute& a) { set_pen_field(el::ObjectPen2, a); }
void Archi_object::set_pen_3(const Archi_attribute& a) { set_pen_field(el::ObjectPen3, a); }
void Archi_object::set_pen_4(const Archi_attribute& a) { set_pen_field(el::ObjectPen4, a); }

// ---- geometry ----

bool Archi_object::has_fixed_size() const {
    // Without a definition, or with one that is not an object's, the size counts as fixed, so
    // width() does not depend on a default size.
    const auto* d = dynamic_cast<const Archi_object_definition*>(definition());
    return !d || d->details_flag();
}

// With a fixed size the x ratio is itself the width; otherwise it scales the part's default A. A
// ratio of 1.5 with a default of 0.8 gives 1.2, or 1.5 when the size is fixed.
double Archi_object::width() const { return x_ratio() * (has_fixed_size() ? 1.0 : default_a()); }

// The angle is negated, and mirroring adds half a turn, so the axis runs to the other side of the
// position. At angle 0 with width 2, an object at (1, 1) ends at (3, 1), mirrored at (-1, 1).
Archi_point Archi_object::end_point() const {
    double turn = -angle();
    if (is_mirrored()) turn -= std::numbers::pi;
    return position() + Archi_point(Archi_polar(width(), turn, 0.0));
}

Archi_segment Archi_object::axis() const { return Archi_segment(position(), end_point()); }

// The level is relative to the object's story: 0.5 on a story at 3.0 gives 3.5 with the story and
// 0.5 without.
double Archi_object::elevation(bool with_story) const {
    if (!with_story) return level();
    return level() + application().project().stories().find_by_index(floor_index()).level();
}

bool Archi_object::size_a(double& out) const {
    out = x_ratio() * default_a();
    return true;
}

bool Archi_object::size_b(double& out) const {
    out = y_ratio() * default_b();
    return true;
}

// Gives the middle of the axis in plan: from (0, 0) to (2, 0) it is (1, 0). The z of out is kept,
// so the caller must set it beforehand.
bool Archi_object::position(Archi_point& out) const {
    const Archi_point start = position(), end = end_point();
    out = Archi_point((start.x() + end.x()) / 2.0, (start.y() + end.y()) / 2.0, out.z());
    return true;
}

bool Archi_object::height(double& out) const {
    // The parameter list loads on lookup, which the const slot allows itself.
    auto* self = const_cast<Archi_object*>(this);
    // The cast gives null both for a missing parameter and for one that is not a length, and
    // either way the result is false.
    auto* p = dynamic_cast<Archi_length_parameter*>(self->find_parameter(kHeightParameter));
    return p && p->get(out, 0, 0);
}

bool Archi_object::set_height(double height) {
    auto* p = dynamic_cast<Archi_length_parameter*>(find_parameter(kHeightParameter));
    if (!p) return false;
    const bool ok = p->set(height, 0, 0, false);
    // The change is reported only when the parameter took the value.
    if (ok) changed();
    return ok;
}

// ---- writing and reading ----

bool Archi_object::memo_for_write(host_memo& memo) {
    // The wrapper's own parameter values come first. If they cannot be written, the half-filled
    // memo is disposed of and the one stored with the element is read instead, so that a write
    // does not go out without parameters.
    if (write_memo_to_host(memo)) return true;
    dispose_memo(memo);
    // The class is named to reach the element's read from the host and not the parameter list's
    // read_memo, which takes its values out of a memo.
    return Archi_element::read_memo(memo);
}

// The common frame of store, replace and change: builds the whole record, runs the write, and
// takes the object's part back. A memo passed in stays the caller's; with null one is made here
// and disposed of on every way out.
bool Archi_object::write_block(host_memo* memo, const block_write& write) {
    host_memo own;
    const bool made = memo == nullptr;
    if (made) {
        if (!memo_for_write(own)) {
            dispose_memo(own);
            return false;
        }
        memo = &own;
    }
    host_record record;
    put_part(record, record_);
    const bool ok = write(record, memo);
    // The part is taken back even after a failed write, so record_ holds whatever the call left in
    // the record.
    take_part(record, record_);
    if (made) dispose_memo(own);
    return ok;
}

bool Archi_object::store_element(const host_record* mask, host_memo* memo) {
    return write_block(memo, [&](host_record& record, host_memo* m) {
        // Without a mask the record serves as its own mask.
        return store_record(record, mask ? mask : &record, m);
    });
}

// The script's values for the second write. Where the host cannot give them the store
// ends here: the part's defaults, which read_parameters() would fall back on, would replace the
// values the first write stored.
bool Archi_object::refresh_parameters() {
    // The script can be asked only for an element the host knows, so an object without an index
    // must first be located.
    if (index() == 0 && !locate()) return false;
    return read_script_parameters().value_or(false);
}

// The order matters: the first write gives the host the new values, the script's values are then
// read for them, and the second write stores those. With a null memo each write builds its own, so
// the second carries the refreshed parameters. A failure at any step ends it and leaves the
// earlier writes in place.
bool Archi_object::store_and_refresh(const host_record* mask, host_memo* memo, bool refresh) {
    if (!store_element(mask, memo)) return false;
    if (!refresh) return true;
    if (!refresh_parameters()) return false;
    return store_element(mask, memo);
}

bool Archi_object::store(const host_record* template_record, host_memo* memo) {
    return store_and_refresh(template_record, memo, true);
}

// Here the script's values are only read back into the object; there is no second write as in
// store().
bool Archi_object::store_and_reread() { return store_element(nullptr, nullptr) && refresh_parameters(); }

// The second write stores the parameters that were reread after the replacement.
bool Archi_object::replace(Archi_drawing* drawing) {
    return replace_and_reread(drawing) && store_element(nullptr, nullptr);
}

bool Archi_object::replace_and_reread(Archi_drawing* drawing) {
    const bool ok = write_block(nullptr, [&](host_record& record, host_memo* memo) {
        return replace_record(record, memo, drawing);
    });
    return ok && refresh_parameters();
}

// Neither asks the script for new values nor writes a second time, unlike replace().
bool Archi_object::change_element(Archi_drawing* drawing) {
    return write_block(nullptr, [&](host_record& record, host_memo* memo) {
        return change_record(record, memo, drawing);
    });
}

// The record is fetched into a local first, so a failed fetch leaves the object as it was. Part
// and header are both taken over; the parameters are not read again.
bool Archi_object::refresh() {
    host_record record;
    if (!fetch_record(record)) return false;
    take_part(record, record_);
    take_header(record);
    return true;
}

// The host gets a drag from the present position to the target: from (1, 2, 0) to (4, 2, 0) the
// object shifts by 3 along x.
bool Archi_object::move_to(const Archi_point& target) {
    namespace ed = api::rec::edit;
    host_edit edit;
    edit.set(ed::Code, api::code::DRAG);
    edit.set(ed::Flag4, std::uint8_t(1));
    // The start is read from record_, so the record must agree with the placed element, or the
    // drag has the wrong length.
    const Archi_point from = position();
    edit.set(ed::Begin, from.x());
    edit.set(ed::Begin + 8, from.y());
    edit.set(ed::Begin + 16, from.z());
    edit.set(ed::End, target.x());
    edit.set(ed::End + 8, target.y());
    edit.set(ed::End + 16, target.z());
    if (!Archi_element::edit(edit)) return false;
    // The record follows only after the host has accepted the edit, so a refused move leaves the
    // old position.
    set_position(target);
    return true;
}

bool Archi_object::fill_memo_of_same_part(Archi_lib_part& other) {
    // Both must be the same library part, so that their parameter lists correspond, and the other
    // must be placed, since its values are read from the project and not from its wrapper.
    if (other.library_index() != library_index() || !other.is_placed()) return false;
    stored_parameters stored;
    // This object's own list must be loaded before the copy, because the values are copied into
    // it.
    if (!stored.read_from(other) || !load_memo()) return false;
    copy_values_from(stored, false);
    mark_changed();
    return true;
}

// The same fallback as memo_for_write, for callers that hold the object from outside. The memo
// returned is the one passed in, and disposing of it is left to the caller.
host_memo& fill_host_memo(Archi_object& object, host_memo& memo) {
    if (object.write_memo_to_host(memo)) return memo;
    dispose_memo(memo);
    object.Archi_element::read_memo(memo);
    return memo;
}

}  // namespace Archi_frame

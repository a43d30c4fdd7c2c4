// The member and panel types of a frame: the match test and the rows they write into the
// frame object's type tables.
#include "framing/members/member_type.h"

#include "core/string_utils.h"
#include "framing/part_names.h"
#include "library/object.h"

using Archi_frame::Archi_object;
using Archi_frame::to_unicode;
namespace fp = part_names::frame;

namespace {
// Sizes closer than this are the same size for the type tables.
constexpr double size_tolerance = 0.0001;

// A sheet size that is set constrains: the new size must not exceed it.
bool fits_sheet(double existing, double size) {
    // With an existing size of 2.4, a new size of 2.40005 still fits and 2.41 does not; any
    // smaller size fits. An existing size of 0 accepts everything.
    return existing <= size_tolerance || size < existing + size_tolerance;
}
}  // namespace

// The test is not symmetric: the type it is called on is the existing one and `other` the
// candidate. A panel type with a 2.4 sheet matches a 1.2 candidate, but not the other way round. A
// member type and a panel type never match.
bool member_type::matches(const member_type& other) const {
    if (keyed_by_name_ != other.keyed_by_name_) return false;
    // Description, grade, sizes and material are not compared, so two member types that differ
    // only in those count as one.
    if (keyed_by_name_) return macro_ == other.macro_ && preset_ == other.preset_ && guid_ == other.guid_;
    return skin_index_ == other.skin_index_ && fill_index_ == other.fill_index_ && pen_ == other.pen_ &&
           fill_pen_ == other.fill_pen_ && background_pen_ == other.background_pen_ &&
           fits_sheet(sheet_length_, other.sheet_length_) && fits_sheet(width_, other.width_);
}

member_type_object::member_type_object(std::string macro, std::string preset, std::string guid) {
    // This flag makes matches compare names instead of skin, fill and pens. It is false by
    // default, and panel types leave it so.
    keyed_by_name_ = true;
    macro_ = std::move(macro);
    preset_ = std::move(preset);
    guid_ = std::move(guid);
}

// Each property goes to its own frame parameter at the same row index, and that shared index is
// what ties a type's values together.
void member_type_object::store_in_frame(Archi_object& frame, std::int32_t row) const {
    frame.set_string(fp::member_macro, to_unicode(macro_), row);
    frame.set_string(fp::member_preset, to_unicode(preset_), row);
    frame.set_string(fp::member_guid, to_unicode(guid_), row);
    frame.set_string(fp::member_description, to_unicode(description_), row);
    frame.set_string(fp::member_treatment, to_unicode(treatment_), row);
    frame.set_string(fp::member_grade, to_unicode(grade_), row);
    // The width is a base class field with two meanings: here the member's own width, in a panel
    // row the width of the sheet.
    frame.set_length(fp::member_width, width_, row);
    frame.set_length(fp::member_thick, thickness_, row);
    frame.set_integer(fp::member_material, material_, row);
    frame.set_integer(fp::member_section_fill, section_fill_, row);
    frame.set_boolean(fp::member_composite, composite_, row);
}

// The sheet sizes stay 0 until set_length and set_width are called, and until then the type
// matches a panel of any size with the same skin, fill and pens.
member_type_panel::member_type_panel(std::int32_t skin_index, std::int32_t fill_index, std::int32_t pen,
                                     std::int32_t fill_pen, std::int32_t background_pen) {
    skin_index_ = skin_index;
    fill_index_ = fill_index;
    pen_ = pen;
    fill_pen_ = fill_pen;
    background_pen_ = background_pen;
}

void member_type_panel::store_in_frame(Archi_object& frame, std::int32_t row) const {
    frame.set_integer(fp::panel_type_skin_index, skin_index_, row);
    frame.set_integer(fp::panel_fill, fill_index_, row);
    frame.set_integer(fp::panel_pen, pen_, row);
    frame.set_integer(fp::panel_fill_pen, fill_pen_, row);
    frame.set_integer(fp::panel_bkgd_pen, background_pen_, row);
    frame.set_length(fp::panel_sheet_length, sheet_length_, row);
    frame.set_length(fp::panel_sheet_width, width_, row);
    // The row is written whether or not the type was marked used; the flag is stored with it and
    // stays false without a call to mark_used.
    frame.set_boolean(fp::panel_type_used, used_, row);
}

// The frame's cutting list: the lookup or the making of its object, the panel and member
// rows written from the groups of "Label and Schedule", and its text style.
#include "framing/schedules/cutting_list.h"

#include <algorithm>

#include "attributes/project_settings.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "elements/plan.h"
#include "framing/members/dimension_frame.h"
#include "framing/part_names.h"
#include "framing/placement/wall_frame_record.h"
#include "framing/schedules/label_frame_members.h"
#include "library/lib_part.h"
#include "library/object.h"
#include "services/property_tree.h"

using namespace Archi_frame;
namespace cl = part_names::cutting_list;
namespace pf = part_names::frame;

namespace {

// Where a new cutting list stands in the elevation: below the frame at the origin.
const Archi_point new_list_position(0.0, -2.0, 0.0);
// The least vertex count the polygon arrays are made for.
constexpr std::int32_t least_vertices = 4;

Archi_plan& plan() { return application().project().plan(); }

// Of one row of the text-style table: the setting, the parameter and how it is written.
enum class style_kind { text, real, flag, integer };
struct style_row {
    const char* setting;
    const char* parameter;
    // Picks both the getter tried on the setting and the setter used on the list, so a new row
    // needs the kind that suits both ends.
    style_kind kind;
};
constexpr style_row schedule_style[] = {
    {"Schedule Font Family", cl::cutlist_font, style_kind::text},
    {"Schedule Header Size", cl::cutlist_font_size_1, style_kind::real},
    {"Schedule Header Bold", cl::cutlist_font_bold_1, style_kind::flag},
    {"Schedule Header Italics", cl::cutlist_font_italic_1, style_kind::flag},
    {"Schedule Header Pen", cl::cutlist_font_pen_1, style_kind::integer},
    {"Schedule Text Size", cl::cutlist_font_size_2, style_kind::real},
    {"Schedule Text Bold", cl::cutlist_font_bold_2, style_kind::flag},
    {"Schedule Text Italics", cl::cutlist_font_italic_2, style_kind::flag},
    {"Schedule Text Pen", cl::cutlist_font_pen_2, style_kind::integer},
};

// A value reaches the list only when its getter succeeds, so a setting that can't be read as the
// row's kind leaves the parameter as it was, and the starting values of the locals are never
// written.
void copy_style(const Archi_property& setting, const style_row& row, Archi_object& list) {
    std::string text;
    double real = 0.0;
    std::int32_t integer = 0;
    switch (row.kind) {
    case style_kind::text:
        if (setting.get_text(text)) list.set_string(row.parameter, to_unicode(trim_string(text)));
        break;
    case style_kind::real:
        if (setting.get_real(real)) list.set_real(row.parameter, real);
        break;
    case style_kind::flag:
        // A flag is held as an integer in the settings: 1 or more turns it on, 0 or a negative
        // number turns it off.
        if (setting.get_integer(integer)) list.set_boolean(row.parameter, integer >= 1);
        break;
    case style_kind::integer:
        if (setting.get_integer(integer)) list.set_integer(row.parameter, integer);
        break;
    }
}

}  // namespace

// Only the comparison ignores letter case; a name that is not the alias comes back exactly as
// given, and an empty one stays empty.
std::string cutting_list_part_name(const std::string& cutting_list) {
    return make_lower(cutting_list) == part_names::standard_cutting_list_alias ? std::string(cl::part) : cutting_list;
}

// ---- the locator ----

cutting_list_locator::cutting_list_locator() : frame_(find_frame()) {}

// Defined here because the header only forward-declares Archi_object, and the unique_ptr member
// needs the complete type to delete it.
cutting_list_locator::~cutting_list_locator() = default;

std::unique_ptr<Archi_object> cutting_list_locator::find_frame() {
    dimension_frame lookup;
    // The copy belongs to the caller and so does not depend on lookup, which ends with this
    // function.
    if (Archi_object* frame = lookup.find_selected_wall_frame()) return frame->copy();
    return nullptr;
}

std::unique_ptr<Archi_object> cutting_list_locator::find_or_create(bool& created, std::int32_t layer) {
    created = false;
    if (!frame_) return nullptr;
    // The alias is resolved before lowering the case, so both sides of the later name comparison
    // are lower-case part names.
    const std::string wanted = make_lower(cutting_list_part_name(to_ansi(frame_->get_string(pf::cutting_list))));
    if (wanted.empty()) return nullptr;
    Archi_plan& p = plan();
    if (!p.set_filter(api::element_filter::OnVisibleLayer, element_type::object, nullptr, 0)) return nullptr;
    // The body reads the current element before the first next(), so the element the filter stops
    // at is examined too. A continue in the body goes to the while condition and so still moves
    // the cursor on.
    do {
        std::unique_ptr<Archi_element> element(p.current_element());
        const Archi_object* object = Archi_object::as_object(element.get());
        // A frame is never taken for its cutting list, whatever the name says.
        if (!object || wall_frame_record::is_frame(*object) || make_lower(object->part_name()) != wanted) continue;
        if (layer != 0 && object->layer() != layer) continue;
        // Ownership passes from element to the result; the cast cannot give null here, as the same
        // element passed it above.
        return std::unique_ptr<Archi_object>(Archi_object::as_object(element.release()));
    } while (p.next());
    // Set before the part is made, so a caller has to test the returned pointer before relying on
    // this flag.
    created = true;
    // The part is asked for by its name in the original letter case, not by the lowered text used
    // for matching.
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(cutting_list_part_name(
        to_ansi(frame_->get_string(pf::cutting_list))));
    Archi_object* object = Archi_object::as_object(made.get());
    // Nor is a new frame made for one.
    if (!object || wall_frame_record::is_frame(*object)) return nullptr;
    // Released only after the checks, so that a rejected part is still deleted by its unique_ptr.
    made.release();
    return std::unique_ptr<Archi_object>(object);
}

// ---- the rows ----

std::unique_ptr<Archi_object> label_frame_members::cutting_list(std::int32_t layer) {
    // The locator and its frame copy last only for this call. The flag is overwritten each time,
    // and finish_cutting_list reads it, so that call must follow the one that gave its list.
    cutting_list_locator locator;
    return locator.find_or_create(cutting_list_created_, layer);
}

// Needs the groups already labelled, since each row carries its group's label text, and not yet
// cleared.
void label_frame_members::schedule_panels(Archi_object* list) {
    if (!list) return;
    const std::int32_t p = std::int32_t(groups_.size());
    std::int32_t contours = 1, vertices = least_vertices;
    // Panels take one row per group, so the contour counts are combined by maximum. The same calls
    // update vertices by reference, so the loop must finish before any array is sized. With two
    // groups of 1 and 3 contours and vertices still 4, the arrays below become 2 by 4 and 2 by 8.
    for (const auto& [key, group] : groups_) contours = std::max(contours, group.row_count(vertices));
    list->set_integer(cl::n_panels, p);
    if (p == 0) return;  // the rows of an earlier run stay as they were
    for (const char* name : cl::panel_row_arrays) list->set_dimensions(name, p, 1);
    list->set_dimensions(cl::panel_polygon_n, p, contours + 1);
    list->set_dimensions(cl::panel_polygon, p, 2 * vertices);
    std::uint32_t row = 0;
    // The groups share one row counter, passed by reference, and come in the map's key order, the
    // order in which they were numbered.
    for (const auto& [key, group] : groups_) group.add_to_schedule(*list, row);
}

void label_frame_members::schedule_members(Archi_object* list) {
    if (!list) return;
    std::int32_t n = 0, vertices = least_vertices;
    // Here the counts are added, because a group takes as many rows as its first piece has
    // contours: groups of 1 and 3 contours give 4 rows.
    for (const auto& [key, group] : groups_) n += group.row_count(vertices);
    list->set_integer(cl::n_members, n);
    if (n == 0) return;  // the rows of an earlier run stay as they were
    for (const char* name : cl::member_row_arrays) list->set_dimensions(name, n, 1);
    list->set_dimensions(cl::member_polygon, n, 2 * vertices);
    list->set_dimensions(cl::member_polygon_s, n, vertices);
    std::uint32_t row = 0;
    for (const auto& [key, group] : groups_) group.add_to_schedule(*list, row);
}

void label_frame_members::copy_schedule_fonts(Archi_object& list) {
    Archi_settings_handle settings = application().project().settings();
    if (!settings.valid()) return;
    // Each setting is looked up on its own, so one the project lacks leaves just its own parameter
    // unchanged.
    for (const style_row& row : schedule_style)
        if (const Archi_property* setting = settings->find(row.setting)) copy_style(*setting, row, list);
}

void label_frame_members::finish_cutting_list(Archi_object& list, Archi_object& frame) {
    // Comes first because both paths below end by writing the list out, and the style has to be in
    // it by then.
    copy_schedule_fonts(list);
    if (!cutting_list_created_) {
        list.store();
        return;
    }
    // Identifier and position are set before the object is placed, so that it is created with
    // them; an existing list keeps its own.
    list.set_string(cl::panel_id, frame.get_string(pf::panel_id));
    list.set_position(new_list_position);
    list.replace(&plan());
}

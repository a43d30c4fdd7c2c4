// The elevation builder: a frame's frame-element rows become framing-member objects and its
// panel rows fills, each on its skin's layer; and the menu claim of "Save Custom Frame".
#include "framing/members/elevate_frame.h"

#include <algorithm>
#include <cmath>

#include "attributes/attribute.h"
#include "attributes/specification.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "core/undo_progress.h"
#include "drafting/attribute_lookup.h"
#include "drafting/hatch.h"
#include "elements/plan.h"
#include "framing/part_names.h"
#include "framing/placement/task_strings.h"
#include "geometry/matrix.h"
#include "geometry/polygon.h"
#include "library/library.h"
#include "library/object.h"

using namespace Archi_frame;
namespace pf = part_names::frame;
namespace pm = part_names::member;

namespace {

namespace text {
constexpr std::int16_t elevating_frame = 30;
constexpr std::int16_t creating_members = 31;
constexpr std::int16_t creating_panel_fills = 32;
}  // namespace text

constexpr std::uint16_t build_phases = 2;
// The layer every element goes on whose skin names no layer of the project.
constexpr std::int16_t first_layer = 1;
// Side codes of the tangent entries of an arc (its hundreds digit): skipped, so that the
// arc's end point joins the outline by a straight edge.
constexpr std::int32_t arc_tangent_hundreds = 8;

// The member type columns, copied from the frame's type row into the member's parameters
// of the same names, by the accessor each is declared with.
constexpr const char* type_strings[] = {pf::member_macro,       pf::member_preset,   pf::member_guid,
                                        pf::member_description, pf::member_treatment, pf::member_grade};
constexpr const char* type_lengths[] = {pf::member_width, pf::member_thick};
constexpr const char* type_integers[] = {pf::member_material, pf::member_section_fill};

// The frame's value at GDL row `row` and column `column` (both from 1).
struct frame_rows {
    Archi_object& frame;
    double length(const char* name, std::int32_t row, std::int32_t column = 1) {
        return frame.get_length(name, row - 1, column - 1);
    }
    std::int32_t integer(const char* name, std::int32_t row, std::int32_t column = 1) {
        return std::int32_t(frame.get_integer(name, row - 1, column - 1));
    }
    bool boolean(const char* name, std::int32_t row) { return frame.get_boolean(name, row - 1, 0); }
    std::u16string string(const char* name, std::int32_t row) { return frame.get_string(name, row - 1, 0); }
};

void copy_member_type(frame_rows frame, std::int32_t type, Archi_object& member) {
    for (const char* name : type_strings) member.set_string(name, frame.string(name, type));
    for (const char* name : type_lengths) member.set_length(name, frame.length(name, type));
    for (const char* name : type_integers) member.set_integer(name, frame.integer(name, type));
    member.set_boolean(pf::member_composite, frame.boolean(pf::member_composite, type));
}

void copy_frame_element(frame_rows frame, std::int32_t r, Archi_object& member) {
    member.set_string(pm::member_name, frame.string(pf::frame_element_name, r));
    member.set_string(pm::member_purpose, frame.string(pf::frame_element_purpose, r));
    member.set_string(pm::member_label, frame.string(pf::frame_element_label, r));
    member.set_integer(pm::member_anchor, frame.integer(pf::frame_element_anchor, r));
    member.set_boolean(pm::member_flat, frame.boolean(pf::frame_element_flat, r));
    member.set_boolean(pm::member_mirror_lr, frame.boolean(pf::frame_element_mirror_lr, r));
    member.set_boolean(pm::member_mirror_fb, frame.boolean(pf::frame_element_mirror_fb, r));
    const double length = frame.length(pf::frame_element_length, r);
    member.set_length(pm::member_length, length);
    for (std::int32_t end = 0; end < 2; ++end) {
        member.set_length(pm::member_extension, frame.length(pf::frame_element_extension, r, end + 1), 0, end);
        member.set_integer(pm::member_end_type, frame.integer(pf::frame_element_end_type, r, end + 1), 0, end);
    }
    member.set_length(pm::a, length);
    member.set_integer(pm::member_polygon_n, frame.integer(pf::frame_element_polygon_n, r));
    member.set_length(pm::member_z_position, frame.length(pf::frame_element_position, r, 3));
    member.set_x_ratio(length);
}

// The member's outline in its own axes, with its side codes; each array at least two wide.
void copy_member_outline(frame_rows frame, std::int32_t r, Archi_object& member) {
    const std::int32_t n = frame.integer(pf::frame_element_polygon_n, r);
    member.set_dimensions(pm::member_polygon, 1, std::max(2, 2 * n));
    member.set_dimensions(pm::member_polygon_s, 1, std::max(2, n));
    for (std::int32_t k = 1; k <= n; ++k) {
        member.set_length(pm::member_polygon, frame.length(pf::frame_element_polygon, r, 2 * k - 1), 0, 2 * k - 2);
        member.set_length(pm::member_polygon, frame.length(pf::frame_element_polygon, r, 2 * k), 0, 2 * k - 1);
        member.set_integer(pm::member_polygon_s, frame.integer(pf::frame_element_polygon_s, r, k), 0, k - 1);
    }
}

// Appends the next `count` entries of the panel's contour row from entry `k` on (from 1),
// leaving out the tangent entries of arcs.
void add_contour_entries(frame_rows frame, std::int32_t r, std::int32_t& k, std::int32_t count, Archi_polygon& out) {
    for (std::int32_t e = 0; e < count; ++e, ++k) {
        const std::int32_t side = frame.integer(pf::panel_polygon_s, r, k);
        if (side / 100 == arc_tangent_hundreds) continue;
        out.add_vertex(Archi_point(frame.length(pf::panel_polygon, r, 2 * k - 1),
                                   frame.length(pf::panel_polygon, r, 2 * k), 0.0),
                       -1, true);
    }
}

}  // namespace

bool elevate_frame::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::save_custom_frame;
}

std::uint32_t elevate_frame::library_part_index(const std::string& name) {
    return application().project().library().find_index(to_unicode(name), 0);
}

std::int16_t elevate_frame::skin_layer_index(std::int32_t skin) {
    const std::string name =
        skin >= 1 && skin <= frame_->first_dimension(pf::skin_layer) ? to_ansi(frame_->get_string(pf::skin_layer, skin - 1))
                                                                     : std::string();
    const std::int16_t layer = attribute_index_by_name(attribute_type::layer, name);
    if (layer == 0) return first_layer;
    application().project().specification().show_and_unlock_layer(std::uint16_t(layer));
    return layer;
}

bool elevate_frame::build_frame_elevation_members() {
    Archi_plan& plan = application().project().plan();
    if (!frame_) return false;
    const std::uint32_t library_index = library_part_index(pm::part);
    if (library_index == 0) return false;

    Archi_progress progress;
    progress.open(load_resource_string(task_strings, text::elevating_frame), build_phases);
    const std::int32_t members = std::int32_t(frame_->get_integer(pf::n_frame_elements));
    progress.next_phase(load_resource_string(task_strings, text::creating_members), std::uint32_t(std::max(0, members)));
    for (std::int32_t r = 1; r <= members; ++r) {
        if (std::unique_ptr<Archi_object> member = write_member_object_parameters(r, library_index))
            member->replace(&plan);
        progress.advance(1);
    }
    const std::int32_t panels = std::int32_t(frame_->get_integer(pf::n_panels));
    progress.next_phase(load_resource_string(task_strings, text::creating_panel_fills),
                        std::uint32_t(std::max(0, panels)));
    for (std::int32_t r = 1; r <= panels; ++r) {
        if (std::unique_ptr<Archi_hatch> fill = write_panel_fill_parameters(r)) fill->replace(&plan);
        progress.advance(1);
    }
    progress.close();
    return true;
}

std::unique_ptr<Archi_object> elevate_frame::write_member_object_parameters(std::int32_t r,
                                                                             std::uint32_t library_index) {
    std::unique_ptr<Archi_lib_part> part = Archi_lib_part::create_from_index(library_index);
    if (!Archi_object::as_object(part.get())) return nullptr;
    std::unique_ptr<Archi_object> member(static_cast<Archi_object*>(part.release()));
    frame_rows frame{*frame_};
    const std::int32_t type = frame.integer(pf::frame_element_type_index, r);
    if (type > frame_->first_dimension(pf::member_macro)) return nullptr;

    copy_member_type(frame, type, *member);
    copy_frame_element(frame, r, *member);
    copy_member_outline(frame, r, *member);
    member->set_position(Archi_point(frame.length(pf::frame_element_position, r, 1),
                                     frame.length(pf::frame_element_position, r, 2), member->level()));
    member->set_angle(frame_->get_angle(pf::frame_element_direction, r - 1));
    member->set_layer_index(skin_layer_index(frame.integer(pf::frame_element_skin, r)));
    return member;
}

std::unique_ptr<Archi_hatch> elevate_frame::write_panel_fill_parameters(std::int32_t r) {
    frame_rows frame{*frame_};
    const std::int32_t contours = frame.integer(pf::panel_polygon_n, r, 1);
    if (contours < 1) return nullptr;
    const std::int32_t outline_entries = frame.integer(pf::panel_polygon_n, r, 2);
    if (outline_entries < 3) return nullptr;

    auto fill = std::make_unique<Archi_hatch>();
    const Archi_point at(frame.length(pf::panel_position, r, 1), frame.length(pf::panel_position, r, 2), 0.0);
    const double direction = frame_->get_angle(pf::panel_direction, r - 1);

    Archi_polygon outline;
    std::int32_t k = 1;
    add_contour_entries(frame, r, k, outline_entries, outline);
    for (std::int32_t c = 2; c <= contours; ++c) {
        Archi_polygon hole;
        add_contour_entries(frame, r, k, frame.integer(pf::panel_polygon_n, r, c + 1), hole);
        outline.add_hole(hole);
    }
    // Counter-clockwise by the panel's direction about the origin, then to its position.
    outline *= Archi_matrix::rotation(-direction);
    outline += at;
    fill->set_polygon(outline);
    fill->set_origin(at);
    fill->set_orientation(std::cos(direction), std::sin(direction));

    const std::int32_t skin = frame.integer(pf::panel_skin, r);
    const std::int32_t type = skin >= 1 ? frame.integer(pf::skin_panel_type_index, skin) : 0;
    if (type >= 1) {
        fill->set_fill_index(std::int16_t(frame.integer(pf::panel_fill, type)));
        fill->set_outline_pen_index(std::int16_t(frame.integer(pf::panel_pen, type)));
        fill->set_background_pen_index(std::int16_t(frame.integer(pf::panel_bkgd_pen, type)));
        fill->set_fill_pen_index(std::int16_t(frame.integer(pf::panel_fill_pen, type)));
    }
    fill->set_layer_index(skin_layer_index(skin));
    return fill;
}

// The elevation builder: a frame's frame-element rows become framing-member objects and its
// panel rows fills, each on its skin's layer; and "Save Custom Frame", which turns the
// members and panels of an edited elevation back into the frame copy's rows.
#include "framing/members/elevate_frame.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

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
#include "framing/members/dimension_frame.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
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
constexpr std::int16_t save_custom_frame = 44;
constexpr std::int16_t storing_members = 45;
constexpr std::int16_t storing_panels = 46;
}  // namespace text

constexpr std::uint16_t build_phases = 2;
constexpr std::uint16_t save_phases = 2;
// Every walk of the save takes every element of the database, hidden and locked ones too.
constexpr std::uint32_t every_element = 0;
// The least column counts of the outline arrays the save sizes: frame elements and panels
// keep at least four entries, a panel's contour counts at least one contour.
constexpr std::int32_t least_outline_columns = 8;
constexpr std::int32_t least_contour_count_columns = 2;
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
// leaving out the tangent entries of arcs. The entries are the contour's edges by their end
// points, so the contour starts where its last edge ends: the last entry comes first, and
// a saved panel is built again with the vertex order it was saved from.
void add_contour_entries(frame_rows frame, std::int32_t r, std::int32_t& k, std::int32_t count, Archi_polygon& out) {
    std::vector<Archi_point> points;
    for (std::int32_t e = 0; e < count; ++e, ++k) {
        const std::int32_t side = frame.integer(pf::panel_polygon_s, r, k);
        if (side / 100 == arc_tangent_hundreds) continue;
        points.emplace_back(frame.length(pf::panel_polygon, r, 2 * k - 1), frame.length(pf::panel_polygon, r, 2 * k),
                            0.0);
    }
    if (points.empty()) return;
    out.add_vertex(points.back(), -1, true);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) out.add_vertex(points[i], -1, true);
}

// The columns an array keeps when the save sizes its rows: the outline arrays at least
// `least` wide and the status array beside one half as wide, the others as `columns_of`
// gives them.
struct sized_array {
    const char* name;
    std::int32_t columns;
};

// Sizes each array to `rows` rows, keeping what survives. The outline array named
// `outline` takes the larger of `least` and its present width, `status` half of that.
void size_rows(Archi_object& frame, std::int32_t rows, std::span<const char* const> names,
               std::initializer_list<sized_array> wider, const char* outline, const char* status) {
    const std::int32_t outline_columns = std::max(least_outline_columns, frame.second_dimension(outline));
    for (const char* name : names) {
        std::int32_t columns = 1;
        for (const sized_array& a : wider)
            if (std::string_view(a.name) == name) columns = a.columns;
        if (std::string_view(name) == outline) columns = outline_columns;
        if (std::string_view(name) == status) columns = outline_columns / 2;
        frame.set_dimensions(name, rows, columns);
    }
}

// No rows left: each array keeps one cleared row, which the count (0) leaves unread.
void clear_rows(Archi_object& frame, std::span<const char* const> names, const char* count) {
    for (const char* name : names) {
        frame.set_dimensions(name, 1, frame.second_dimension(name));
        frame.reset_values(name);
    }
    frame.set_integer(count, 0);
}

void size_frame_elements(Archi_object& frame, std::int32_t n) {
    const std::span<const char* const> names = pf::frame_element_arrays;
    if (n == 0) return clear_rows(frame, names, pf::n_frame_elements);
    size_rows(frame, n, names,
              {{pf::frame_element_extension, 2}, {pf::frame_element_end_type, 2}, {pf::frame_element_position, 3}},
              pf::frame_element_polygon, pf::frame_element_polygon_s);
    frame.set_integer(pf::n_frame_elements, n);
}

void size_panels(Archi_object& frame, std::int32_t n) {
    const std::span<const char* const> names = pf::panel_arrays;
    if (n == 0) return clear_rows(frame, names, pf::n_panels);
    size_rows(frame, n, names,
              {{pf::panel_position, 3},
               {pf::panel_polygon_n, std::max(least_contour_count_columns, frame.second_dimension(pf::panel_polygon_n))}},
              pf::panel_polygon, pf::panel_polygon_s);
    frame.set_integer(pf::n_panels, n);
}

void size_type_table(Archi_object& frame, std::int32_t rows, bool members) {
    if (members) {
        for (const char* name : pf::member_type_arrays) frame.set_dimensions(name, rows, 1);
    } else {
        for (const char* name : pf::panel_type_arrays) frame.set_dimensions(name, rows, 1);
    }
}

// The panels of the list on a layer of one of the frame's skins: a fill elsewhere in the
// drawing (a hatch the user drew for a note) is no panel of the frame.
std::vector<framing_member*> skin_panels(const member_list& panels, Archi_object& frame) {
    std::vector<framing_member*> out;
    for (std::int32_t i = 0; i < panels.size(); ++i) {
        framing_member* panel = panels.at(i);
        if (framing_member::skin_of_layer(panel->layer(), frame) >= 1) out.push_back(panel);
    }
    return out;
}

std::vector<framing_member*> every_member(const member_list& members) {
    std::vector<framing_member*> out;
    for (std::int32_t i = 0; i < members.size(); ++i) out.push_back(members.at(i));
    return out;
}

}  // namespace

bool elevate_frame::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::save_custom_frame) return false;
    // Outside a frame's elevation there is nothing to save: no step is opened, so that the
    // refusal leaves no empty step in the user's undo history.
    if (!dimension_frame().find_elevation_frame()) return true;
    undo_step_guard undo(name());
    save_custom_frame();
    return true;
}

bool elevate_frame::save_custom_frame() {
    dimension_frame lookup;
    frame_ = lookup.find_elevation_frame();
    if (!frame_) return false;
    // The frame is the lookup's: the task lets go of it however the save ends.
    struct forget {
        Archi_object*& frame;
        ~forget() { frame = nullptr; }
    } forget_frame{frame_};

    Archi_progress progress;
    progress.open(load_resource_string(task_strings, text::save_custom_frame), save_phases);
    {
        const member_list members(every_element, std::make_unique<member_filter>(true), frame_);
        const std::vector<framing_member*> rows = every_member(members);
        progress.next_phase(load_resource_string(task_strings, text::storing_members), std::uint32_t(rows.size()));
        store_members_in_frame(rows, progress, true);
    }
    {
        const member_list panels(every_element, std::make_unique<member_filter>(false), frame_);
        const std::vector<framing_member*> rows = skin_panels(panels, *frame_);
        progress.next_phase(load_resource_string(task_strings, text::storing_panels), std::uint32_t(rows.size()));
        store_members_in_frame(rows, progress, false);
    }
    frame_->set_boolean(pf::custom_frame, true);
    frame_->store();
    progress.close();
    return true;
}

void elevate_frame::store_members_in_frame(const std::vector<framing_member*>& members, Archi_progress& progress,
                                           bool members_flag) {
    member_type_list types = members_flag ? member_type_list() : load_panel_types();
    const std::int32_t n = std::int32_t(members.size());
    if (members_flag) size_frame_elements(*frame_, n);
    else size_panels(*frame_, n);
    for (std::int32_t i = 0; i < n; ++i) {
        members[std::size_t(i)]->store_in_frame(*frame_, i, types);
        progress.advance(1);
    }
    const std::int32_t m = std::int32_t(types.size());
    if (m < 1) return;
    size_type_table(*frame_, m, members_flag);
    for (std::int32_t j = 0; j < m; ++j) types[std::size_t(j)]->store_in_frame(*frame_, j);
}

member_type_list elevate_frame::load_panel_types() {
    member_type_list types;
    if (frame_->get_string(pf::panel_macro, 0).empty()) return types;
    frame_rows frame{*frame_};
    const std::int32_t rows = frame_->first_dimension(pf::panel_macro);
    for (std::int32_t u = 1; u <= rows; ++u) {
        auto type = std::make_unique<member_type_panel>(
            frame.integer(pf::panel_type_skin_index, u), frame.integer(pf::panel_fill, u),
            frame.integer(pf::panel_pen, u), frame.integer(pf::panel_fill_pen, u), frame.integer(pf::panel_bkgd_pen, u));
        type->set_length(frame.length(pf::panel_sheet_length, u));
        type->set_width(frame.length(pf::panel_sheet_width, u));
        types.push_back(std::move(type));
    }
    return types;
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
    // A panel keeps the type it was saved with (a sheet drawn with a fill of its own); a
    // panel of no type takes its skin's.
    std::int32_t type = frame.integer(pf::panel_type_index, r);
    if (type < 1 || type > frame_->first_dimension(pf::panel_fill))
        type = skin >= 1 ? frame.integer(pf::skin_panel_type_index, skin) : 0;
    if (type >= 1) {
        fill->set_fill_index(std::int16_t(frame.integer(pf::panel_fill, type)));
        fill->set_outline_pen_index(std::int16_t(frame.integer(pf::panel_pen, type)));
        fill->set_background_pen_index(std::int16_t(frame.integer(pf::panel_bkgd_pen, type)));
        fill->set_fill_pen_index(std::int16_t(frame.integer(pf::panel_fill_pen, type)));
    }
    fill->set_layer_index(skin_layer_index(skin));
    return fill;
}

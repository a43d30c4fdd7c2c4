// Member editing: cutting members by the outlines of other members and trimming them to
// their skin's envelope, on the kernel's polygon booleans, with a box test that passes
// over cutters whose boxes lie apart from the piece they would cut.
#include "framing/members/editing_functions.h"

#include <optional>
#include <utility>

#include "api/host_table.h"
#include "attributes/attribute.h"
#include "attributes/specification.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "core/undo_progress.h"
#include "drafting/attribute_lookup.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "framing/placement/task_strings.h"
#include "geometry/line.h"
#include "geometry/polygon_bridge.h"
#include "geometry/rounding.h"
#include "library/object.h"

using namespace Archi_frame;
namespace pf = part_names::frame;

namespace {

namespace text {
constexpr std::int16_t cut_members = 28;
constexpr std::int16_t trim_members = 29;
}  // namespace text

// Boxes further apart than this cannot meet in a boolean, whose own tolerance is the
// kernel's: a cutter beyond it leaves the piece as it was.
constexpr double apart_margin = 10.0 * host_intersection_tolerance;

bool boxes_apart(const Archi_rect& a, const Archi_rect& b) {
    for (int axis = 0; axis < 2; ++axis)
        if (a.min(axis) > b.max(axis) + apart_margin || b.min(axis) > a.max(axis) + apart_margin) return true;
    return false;
}

// Drops the vertices that a cut left on a straight run of the piece's outline, where
// another outline only touched it, unless the member's own outline has them: a member a
// cutter touches stays as it was, and a piece has only the corners it really has, so that
// like members stay alike.
void drop_touching_vertices(Archi_polygon& piece, const Archi_polygon& old) {
    for (int k = 0; k < piece.contour_size(0) && piece.contour_size(0) > 3;) {
        const int n = piece.contour_size(0);
        const Archi_point before = piece.vertex((k + n - 1) % n), at = piece.vertex(k), after = piece.vertex((k + 1) % n);
        const bool straight = piece.edge((k + n - 1) % n).is_straight() && piece.edge(k).is_straight();
        if (straight && old.find_vertex(at) < 0 && Archi_segment(before, after).contains(at, false, point_decimals))
            piece.remove_vertex(k);
        else
            ++k;
    }
}

}  // namespace

editing_functions::editing_functions(bool box_prefilter) : box_prefilter_(box_prefilter) {}

std::unique_ptr<member_filter> editing_functions::selection_filter(bool selected) {
    auto filter = std::make_unique<member_filter>(true);
    if (selected) filter->only_selected();
    else filter->only_unselected();
    return filter;
}

bool editing_functions::menu_command(Archi_event& event) {
    if (!is_addon_menu(event)) return false;
    switch (event.menu_item_index()) {
        case menu_item::cut_selected_members:
            cut_members(true);
            return true;
        case menu_item::cut_overlapping_members:
            cut_members(false);
            return true;
        case menu_item::trim_members_to_outline:
            trim_members_to_outline();
            return true;
        default:
            return false;
    }
}

// ---- cutting ----

void editing_functions::cut_members(bool cut_selected) {
    // Outside a frame's elevation nothing happens, not even an empty undo step.
    dimension_frame lookup;
    if (!lookup.find_elevation_frame()) return;
    undo_step_guard undo(load_resource_string(task_strings, text::cut_members));
    // Both lists, and so both selection snapshots, before anything changes: the members a
    // cut creates take no part in it.
    const std::uint32_t cut_flags = api::element_filter::EditableAndVisible;
    const std::uint32_t cutter_flags = api::element_filter::OnVisibleLayer;
    const member_list selected(cut_selected ? cut_flags : cutter_flags, selection_filter(true), nullptr);
    const member_list others(cut_selected ? cutter_flags : cut_flags, selection_filter(false), nullptr);
    if (cut_selected) cut_member_list(selected, cutters_of(others));
    else cut_member_list(others, cutters_of(selected));
}

editing_functions::cutter_list editing_functions::cutters_of(const member_list& members) {
    cutter_list cutters;
    cutters.reserve(std::size_t(members.size()));
    for (std::int32_t i = 0; i < members.size(); ++i) {
        Archi_polygon outline = members.at(i)->polygon();
        const Archi_rect box = outline.bounding_box();
        cutters.push_back({std::move(outline), box});
    }
    return cutters;
}

void editing_functions::cut_member_list(const member_list& to_cut, const cutter_list& cutters) const {
    if (cutters.empty()) return;
    for (std::int32_t i = 0; i < to_cut.size(); ++i) cut_member(*to_cut.at(i), cutters);
}

void editing_functions::cut_member(framing_member& member, const cutter_list& cutters) const {
    // A member whose cut the kernel refused is left as it was: its outline is not known to
    // be cut away.
    if (std::optional<Archi_poly_collection> pieces = subtract_cutters(member.polygon(), cutters))
        take_pieces(member, *pieces);
}

std::optional<Archi_poly_collection> editing_functions::subtract_cutters(const Archi_polygon& outline,
                                                                         const cutter_list& cutters,
                                                                         std::size_t first) const {
    // The cutters one after the other over every piece left so far: each piece is replaced
    // by its own pieces in place, which keeps the order of cutting piece by piece.
    std::vector<cutter> pieces;
    pieces.push_back({outline, outline.bounding_box()});
    Archi_poly_collection left;
    for (std::size_t k = first; k < cutters.size() && !pieces.empty(); ++k) {
        std::vector<cutter> next;
        next.reserve(pieces.size());
        for (cutter& piece : pieces) {
            if (box_prefilter_ && boxes_apart(piece.box, cutters[k].box)) {
                next.push_back(std::move(piece));
                continue;
            }
            const Archi_polygon::boolean_outcome outcome = piece.outline.difference(cutters[k].outline, left);
            if (outcome == Archi_polygon::boolean_outcome::failed) return std::nullopt;
            for (int p = 0; p < left.count(); ++p) next.push_back({*left[p], left[p]->bounding_box()});
        }
        pieces = std::move(next);
    }
    Archi_poly_collection result;
    for (cutter& piece : pieces) result.append(std::make_unique<Archi_polygon>(std::move(piece.outline)));
    return result;
}

void editing_functions::take_pieces(framing_member& member, Archi_poly_collection& pieces) {
    if (pieces.empty()) {
        member.erase();
        return;
    }
    for (int p = 0; p < pieces.count(); ++p) drop_touching_vertices(*pieces[p], member.outline_ref());
    if (pieces.count() != 1 || !(*pieces[0] == member.outline_ref())) member.set_polygon(*pieces[0]);
    // Each further piece through a clone of its own, which stores it as a new element; the
    // clone shares the member's element wrapper and goes before the member does.
    for (int p = 1; p < pieces.count(); ++p) {
        std::unique_ptr<framing_member> clone = member.clone_as_new();
        clone->set_polygon(*pieces[p]);
    }
}

// ---- trimming ----

void editing_functions::trim_members_to_outline() {
    dimension_frame lookup;
    Archi_object* frame = lookup.find_elevation_frame();
    if (!frame) return;
    undo_step_guard undo(load_resource_string(task_strings, text::trim_members));
    const std::int32_t skins = frame->first_dimension(pf::skin_type);
    for (std::int32_t s = 0; s < skins; ++s) {
        const std::int16_t layer = open_skin_layer(*frame, s);
        if (layer == 0) continue;
        const std::unique_ptr<member_list> members = selected_members_on_layer(layer, *frame);
        Archi_polygon envelope;
        if (members->size() == 0 || !frame_envelope(*frame, s, envelope)) continue;
        for (std::int32_t i = 0; i < members->size(); ++i) trim_member(*members->at(i), envelope);
    }
}

std::int16_t editing_functions::open_skin_layer(Archi_object& frame, std::int32_t skin) {
    const std::string name = to_ansi(frame.get_string(pf::skin_layer, skin));
    const std::int16_t index = attribute_index_by_name(attribute_type::layer, name);
    if (index == 0) return 0;
    const std::unique_ptr<Archi_attribute> layer(
        application().project().specification().create_attribute(index, attribute_type::layer));
    if (!layer || !layer->is_type(attribute_type::layer)) return 0;
    // Any flag (hidden, locked or another) keeps the skin's members as they are.
    if (layer->flags() > 0) return 0;
    return index;
}

std::unique_ptr<member_list> editing_functions::selected_members_on_layer(std::int16_t layer, Archi_object& frame) {
    auto filter = selection_filter(true);
    filter->set_layer(layer);
    return std::make_unique<member_list>(0, std::move(filter), &frame);
}

bool editing_functions::frame_envelope(Archi_object& frame, std::int32_t skin, Archi_polygon& out) {
    if (frame.first_dimension(pf::envelope_n) < skin + 1) return false;
    out = Archi_polygon(false, 5);
    const std::int32_t points = std::int32_t(frame.get_integer(pf::envelope_n, skin));
    for (std::int32_t k = 0; k < points; ++k)
        out.add_vertex(Archi_point(frame.get_length(pf::envelope_x, skin, k), frame.get_length(pf::envelope_y, skin, k), 0.0));
    return true;
}

void editing_functions::trim_member(framing_member& member, const Archi_polygon& envelope) {
    Archi_poly_collection pieces;
    // A refused intersection says nothing of what lies inside: the member stays as it was.
    if (member.outline_ref().intersection(envelope, pieces) == Archi_polygon::boolean_outcome::failed) return;
    take_pieces(member, pieces);
}

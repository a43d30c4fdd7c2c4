// "Label and Schedule": the menu command, the labelling step of "Elevate Frames", and the
// run over one elevation (panels first, then framing members) that groups, numbers and
// labels the pieces and writes the cutting list.
#include "framing/schedules/label_frame_members.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "attributes/attribute.h"
#include "attributes/layers.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "core/undo_progress.h"
#include "drafting/attribute_lookup.h"
#include "elements/plan.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/elevate_frame.h"
#include "framing/members/framing_member.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "framing/placement/task_dialogs.h"
#include "framing/placement/task_strings.h"
#include "library/object.h"

using namespace Archi_frame;
namespace pf = part_names::frame;

namespace {

namespace text {
constexpr std::int16_t title = 33;
constexpr std::int16_t labeling_members = 34;
constexpr std::int16_t labeling_panels = 35;
}  // namespace text

constexpr std::uint16_t phases = 2;
// Skin layer modes of the Elevate Frames options.
constexpr std::int32_t separate_layers = 1;
constexpr std::int32_t layer_combination = 2;

Archi_plan& plan() { return application().project().plan(); }

// The order in which the pieces of one elevation join their groups, the same whatever
// order the host lists them in: by reference point, left to right and then bottom to top,
// so that the piece standing for a group (its label prefix, its cutting-list values) is
// the same one in every run.
void sort_in_place_order(std::vector<framing_member*>& pieces) {
    const auto key = [](const framing_member* m) {
        return std::make_tuple(thousandths(m->position().x()), thousandths(m->position().y()), m->label(),
                               m->description(), m->treatment(), m->grade());
    };
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](const framing_member* a, const framing_member* b) { return key(a) < key(b); });
}

}  // namespace

bool label_frame_members::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::label_and_schedule) return false;
    // Only a frame's elevation is labelled: in the plan its fills are the user's own.
    // Elsewhere the command does nothing and leaves no undo step.
    dimension_frame lookup;
    Archi_object* frame = lookup.find_elevation_frame();
    if (!frame) return true;
    undo_step_guard undo(name());
    label_and_schedule_frame(frame, 0);
    return true;
}

void label_frame_members::label_elevation(const elevation_options& options) {
    // The layers get back the state they had whichever way they are shown for labelling.
    std::unique_ptr<Archi_layer_saver> layers;
    if (options.layer_mode == layer_combination) {
        layers = std::make_unique<Archi_layer_saver>(true);
        set_layer_combination(options.layer_combination);
    } else {
        layers = show_and_unlock_all_layers();
    }
    dimension_frame lookup;
    Archi_object* frame = lookup.find_elevation_frame();
    if (!frame || options.layer_mode != separate_layers) {
        label_and_schedule_frame(frame, 0);
        return;
    }
    const std::int32_t skins = frame->first_dimension(pf::skin_type);
    for (std::int32_t i = 0; i < skins; ++i) {
        const std::int16_t layer =
            attribute_index_by_name(attribute_type::layer, to_ansi(frame->get_string(pf::skin_layer, i)));
        // A skin whose layer the project lacks is passed over.
        if (layer != 0) label_and_schedule_frame(frame, layer);
    }
}

bool label_frame_members::label_and_schedule_frame(Archi_object* frame, std::int32_t layer) {
    if (!frame) return false;
    Archi_progress progress;
    progress.open(load_resource_string(task_strings, text::title), phases);
    std::unique_ptr<Archi_object> list = cutting_list(layer);
    label_and_schedule(false, *frame, layer, progress, list.get());
    label_and_schedule(true, *frame, layer, progress, list.get());
    if (list) finish_cutting_list(*list, *frame);
    progress.close();
    return true;
}

void label_frame_members::label_and_schedule(bool members, Archi_object& frame, std::int32_t layer,
                                             Archi_progress& progress, Archi_object* list) {
    auto filter = std::make_unique<member_filter>(members);
    if (layer > 0) filter->set_layer(layer);
    const member_list pieces(api::element_filter::OnVisibleLayer, std::move(filter), &frame);
    group_members(pieces);
    progress.next_phase(load_resource_string(task_strings, members ? text::labeling_members : text::labeling_panels),
                        std::uint32_t(pieces.size()));
    label_groups(progress, std::int32_t(elevate_frame::library_part_index(part_names::label::part)));
    if (members) schedule_members(list);
    else schedule_panels(list);
    clear_groups();
}

void label_frame_members::group_members(const member_list& members) {
    std::vector<framing_member*> pieces;
    pieces.reserve(std::size_t(members.size()));
    for (std::int32_t i = 0; i < members.size(); ++i) pieces.push_back(members.at(i));
    group_pieces(std::move(pieces));
}

void label_frame_members::group_pieces(std::vector<framing_member*> pieces) {
    sort_in_place_order(pieces);
    for (framing_member* piece : pieces) {
        group_key key = group_key::of_member(*piece);
        auto found = groups_.find(key);
        if (found == groups_.end()) groups_.emplace(std::move(key), member_group(*piece));
        else found->second.add_member(*piece);
    }
}

void label_frame_members::label_groups(Archi_progress& progress, std::int32_t label_part) {
    std::int32_t number = 0;
    std::string previous;
    for (auto& [key, group] : groups_) {
        // Numbers count up within a purpose and start again at the next; groups without a
        // purpose are each numbered 1.
        number = group.purpose() != previous || previous.empty() ? 1 : number + 1;
        previous = group.purpose();
        group.label_members(number, label_part, plan());
        progress.advance(1);
    }
}

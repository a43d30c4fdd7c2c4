// The placement task's commands: collecting the walls or frames a command works on, checking
// the frame layers, and placing or updating each frame record.
#include "framing/placement/place_frames.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "api/host_table.h"
#include "attributes/project_settings.h"
#include "services/property_tree.h"
#include "attributes/spec_cache.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/event.h"
#include "core/exceptions.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/notify.h"
#include "core/project.h"
#include "core/undo_progress.h"
#include "elements/plan.h"
#include "elements/select.h"
#include "elements/wall.h"
#include "framing/part_names.h"
#include "framing/placement/task_dialogs.h"
#include "framing/placement/task_strings.h"
#include "library/library.h"
#include "library/object.h"
#include "platform/gsroot/GSMemory.hpp"
#include "core/string_utils.h"

using namespace Archi_frame;

namespace {

namespace text {
constexpr std::int16_t place_title = 1;
constexpr std::int16_t place_process = 2;
constexpr std::int16_t update_title = 4;
constexpr std::int16_t update_process = 5;
constexpr std::int16_t part_missing = 10;
constexpr std::int16_t loaded_libraries = 12;
constexpr std::int16_t collecting_walls = 69;
constexpr std::int16_t nothing_selected = 72;
constexpr std::int16_t frames_left = 73;
constexpr std::int16_t curved_walls_need_attributes = 74;
}  // namespace text

// How many meetings with up-to-date frames away from a wall the run writes a frame is still
// linked with it: a wall's end meets the walls at that end, whose ends there meet further
// walls in turn; beyond two, a change no longer reaches how walls meet.
constexpr int linked_meetings = 2;

// The layer check's answer that the layer can be used.
constexpr std::int32_t layer_usable = 3;

// The GUIDs of the project's walls that pass the host's list filter, in the host's order;
// false when the host refuses.
bool list_walls(std::vector<API_Guid>& out) {
    out.clear();
    GSHandle guids = nullptr;
    const api::GSErrCode err = host::call<api::fn::ElementListGet>(
        api::ElementListGet, std::int32_t(element_type::wall), api::element_filter::VisibleInWorkspace, &guids);
    const std::size_t n = guids ? std::size_t(BMGetHandleSize(guids)) / sizeof(API_Guid) : 0;
    if (err == api::err::NoError && n > 0) {
        out.resize(n);
        std::memcpy(static_cast<void*>(out.data()), *guids, n * sizeof(API_Guid));
    }
    if (guids) BMKillHandle(&guids);
    return err == api::err::NoError;
}

// Empties the command's records however the run ends, so that none is carried into the
// next command or notification.
struct records_emptier {
    frame_record_map& records;
    ~records_emptier() { records.clear(); }
};

// Wrappers of the selected elements of one type, collected through the plan's cursor over
// the host selection; an empty selection collects nothing.
void collect_selected(std::uint32_t type, Archi_select& out) {
    Archi_plan& plan = application().project().plan();
    if (plan.use_selection() && plan.pick_list_in_use() &&
        plan.set_filter(api::element_filter::InWorkspace, type, nullptr, 0))
        plan.collect(&out);
    plan.use_all();
}

}  // namespace

bool place_frames::menu_command(Archi_event& event) {
    if (!is_addon_menu(event)) return false;
    switch (event.menu_item_index()) {
        case menu_item::place_frames:
            existing_frames_choice = -1;
            place_or_update_frames();
            break;
        case menu_item::update_frames:
            existing_frames_choice = 2;
            place_or_update_frames();
            break;
        case menu_item::flip_junction:
            edit_frame_corner(false);
            break;
        case menu_item::corner_to_mitre:
            edit_frame_corner(true);
            break;
        case menu_item::flip_frame_orientation:
            flip_frame_orientation();
            break;
        default:
            break;
    }
    return true;
}

void place_frames::place_or_update_frames() {
    const bool update = existing_frames_choice == 2;
    application().project().spec_cache().flush();
    records_.clear();
    records_emptier emptier{records_};
    keep_unselected_ends = true;
    connections_.clear();
    flip_junction = false;
    mitre_junction = false;

    // Without the frame part nothing could be framed: say so before anything is opened.
    if (!check_library_part(part_names::frame::part)) return;

    const std::string title = load_resource_string(task_strings, update ? text::update_title : text::place_title);
    const std::string process =
        load_resource_string(task_strings, update ? text::update_process : text::place_process);

    // Each guard closes what it opened on every way out, an exception included.
    undo_step_guard undo(title);
    group_suspension_guard groups(true);
    // Whether the part frames a composite is asked once per composite in the run.
    composite_test_scope composites;
    Archi_progress progress;
    progress.open(title, update ? 2 : 3);

    const std::uint32_t count = update ? collect_frames_to_update(progress) : collect_walls_to_frame(progress);
    if (count == 0) {
        // Walls were selected when the user chose to leave all their frames untouched.
        if (existing_frames_choice != 0)
            Archi_message("Information")
                .show(load_resource_string(task_strings, left_untouched_ > 0 ? text::frames_left : text::nothing_selected));
        return;
    }
    // Nothing is written before everything the run would be refused for is known to be
    // fine: a run that cannot finish leaves the project as it was.
    if (!frames_can_be_written(update)) return;

    // A wall whose frame object the host refused to place or store; a wall whose composite
    // is not framed has no frame object and is no failure.
    std::set<std::string> refused;
    const auto note = [&refused](bool ok, wall_frame_record& record) {
        if (!ok && record.held_frame()) refused.insert(record.guid_text());
    };

    progress.next_phase(process, count);
    select_connected_frames(update);
    // The first pass links every wall afresh: what the frames held gives way, all but which
    // frame of a corner runs through (the user's to flip). The second links them again,
    // keeping every end the first joined, as a placement of new frames does.
    link_selected_records(true, update ? nullptr : &progress);
    if (!update) progress.next_phase(load_resource_string(task_strings, text::update_process), count);
    link_selected_records(false, nullptr);
    records_.rewind();
    while (wall_frame_record* record = records_.next_selected()) {
        if (!record->written_in_run()) continue;
        note(record->placement_deferred() ? record->place_deferred_frame() : update_record(*record), *record);
        record->let_go_of_frame_values();
        progress.advance(1);
    }
    mark_frames_a_write_would_change();
    records_.clear();
    progress.close();
    if (!refused.empty()) {
        std::string walls;
        for (const std::string& wall : refused) walls += (walls.empty() ? "" : ", ") + wall;
        throw Archi_exception("The frames of some walls could not be placed or stored.",
                              "The host refused to place or store the frames of the walls " + walls + ".");
    }
}

std::uint32_t place_frames::collect_walls_to_frame(Archi_progress& progress) { return collect_records(progress, false); }

std::uint32_t place_frames::collect_frames_to_update(Archi_progress& progress) { return collect_records(progress, true); }

// Every listed wall enters the records, so that its neighbours find it as a junction partner;
// the selected ones are processed. Place mode asks once what to do with framed walls: a left
// one is not processed but stays a partner. Update mode processes only the framed ones.
std::uint32_t place_frames::collect_records(Archi_progress& progress, bool update) {
    std::set<std::string> selected;
    selected_wall_guids(selected);
    const std::uint32_t layer = frame_layer_index();
    existing_frames_choice = -1;
    left_untouched_ = 0;
    records_.clear();

    std::vector<API_Guid> walls;
    if (!list_walls(walls)) return 0;
    progress.next_phase(load_resource_string(task_strings, text::collecting_walls), std::uint32_t(walls.size()));

    std::uint32_t count = 0;
    for (const API_Guid& guid : walls) {
        wall_frame_record record(guid);
        // Only a selected wall's frame is looked up here: the frames around are looked up
        // as the run selects them, before any junction is linked (select_connected_frames),
        // and the rest are never read.
        bool is_selected = selected.count(record.guid_text()) != 0;
        const bool framed = is_selected && record.has_frame();
        if (update) {
            is_selected = is_selected && framed;
        } else if (is_selected && framed) {
            const std::int16_t choice = ask_existing_frames();
            if (choice == 0) {
                records_.clear();
                return 0;
            }
            if (choice == 1) {
                is_selected = false;
                ++left_untouched_;
            }
        }
        record.set_layer(layer);
        record.set_selected(is_selected);
        records_.insert(record);
        if (is_selected) ++count;
        progress.advance(1);
    }
    return count;
}

void place_frames::selected_wall_guids(std::set<std::string>& out) {
    out.clear();
    Archi_select selection(&application().project().plan(), 20);
    collect_selected(element_type::wall, selection);
    records_.clear();
    for (std::int32_t i = 0; i < selection.count(); ++i) {
        const Archi_element* element = selection.pick_at(i)->element();
        if (dynamic_cast<const Archi_wall*>(element)) out.insert(guid_to_string(element->guid()));
    }
}

void place_frames::selected_frame_objects(std::vector<std::unique_ptr<Archi_object>>& out) {
    Archi_select selection(&application().project().plan(), 20);
    collect_selected(element_type::object, selection);
    records_.clear();
    for (std::int32_t i = 0; i < selection.count(); ++i) {
        const Archi_object* object = Archi_object::as_object(selection.pick_at(i)->element());
        if (object && wall_frame_record::is_frame(*object)) out.push_back(object->copy());
    }
}

std::uint32_t place_frames::frame_layer_index() {
    Archi_settings_handle settings = application().project().settings();
    if (!settings.valid()) return 1;
    const Archi_property* setting = settings->find("Frame Layer");
    std::int32_t index = 0;
    if (!setting || !setting->get_integer(index) || index < 1 || index > 0x7FFF) return 1;
    std::unique_ptr<Archi_attribute> layer(
        application().project().spec_cache().create_attribute(std::int16_t(index), attribute_type::layer));
    return layer ? std::uint32_t(index) : 1;
}

std::int16_t place_frames::ask_existing_frames() {
    if (existing_frames_choice < 0) {
        existing_frames_dlg dialog;
        dialog.run();
        existing_frames_choice = dialog.choice();
    }
    return existing_frames_choice;
}

bool place_frames::update_record(wall_frame_record& record) {
    record.collect_openings();
    record.build_wall_outline();
    return write_frame_from_wall(record);
}

bool place_frames::collect_every_wall() {
    records_.clear();
    std::vector<API_Guid> walls;
    if (!list_walls(walls)) return false;
    for (const API_Guid& guid : walls) records_.insert(wall_frame_record(guid));
    return true;
}

void place_frames::select_connected_frames(bool update) {
    // The walls the run writes, then the framed walls around them, as far as a change of
    // theirs can reach: which end joins which where walls meet depends on the walls met
    // there and on how those meet theirs, so the frames around are linked with them as a
    // placement of them all would link them, rather than the written walls giving way to
    // what the frames around held. An up-to-date frame counts one meeting further away; a
    // wall without a frame, or with one out of date, holds nothing the linking may trust and
    // counts none, so that the frames linked are bounded by up-to-date ones, whose junctions
    // the linking keeps where it meets them. Every wall met, also one beyond that bound, has
    // its frame looked up here, before any junction is linked, so that its stored ends are
    // read into its record and never read over ends the run has set.
    std::map<const wall_frame_record*, int> meetings;
    std::deque<wall_frame_record*> pending;
    records_.rewind();
    while (wall_frame_record* record = records_.next()) {
        record->set_written_in_run(record->selected());
        if (!record->selected()) continue;
        meetings[record] = 0;
        pending.push_back(record);
    }
    while (!pending.empty()) {
        wall_frame_record* record = pending.front();
        pending.pop_front();
        const int reached = meetings[record];
        const wall_connections* lists = relations(*record);
        if (!lists) continue;
        for (const std::vector<wall_connection>& list : lists->lists)
            for (const wall_connection& item : list) {
                wall_frame_record* other = records_.find(item.guid);
                if (!other) continue;
                const bool trusted = other->has_frame() && !other->marked_out_of_date();
                const int further = reached + (trusted ? 1 : 0);
                const auto known = meetings.find(other);
                if (further > linked_meetings || (known != meetings.end() && known->second <= further)) continue;
                meetings[other] = further;
                if (other->has_frame()) other->set_selected(true);
                if (trusted) pending.push_back(other);
                else pending.push_front(other);
            }
    }
    // A wall framed for the first time waits for its placement until every wall is linked;
    // one whose composite the part does not frame gets no frame and is no partner to link.
    if (!update) {
        records_.rewind();
        while (wall_frame_record* record = records_.next_selected())
            if (record->written_in_run() && !record->has_frame() && !record->defer_placement()) {
                record->set_selected(false);
                record->set_written_in_run(false);
            }
    }
}

void place_frames::link_selected_records(bool afresh, Archi_progress* progress) {
    rebuild_junctions = afresh;
    records_.rewind();
    while (wall_frame_record* record = records_.next_selected()) {
        link_frame_junctions(*record);
        if (afresh) record->reach_deferred_placement();
        if (progress && record->written_in_run()) progress->advance(1);
    }
}

void place_frames::mark_frames_a_write_would_change() {
    // A frame the run links but does not write keeps what it holds; where a write would
    // change it (its junctions are no longer what its neighbours' frames, rewritten, hold),
    // it is marked out of date for the next "Update Frames".
    records_.rewind();
    while (wall_frame_record* record = records_.next_selected())
        if (!record->written_in_run() && record->has_frame() && !record->marked_out_of_date() &&
            record->write_would_change_frame())
            record->mark_out_of_date();
}

bool place_frames::frame_layers_usable(bool update) {
    std::set<std::int16_t> checked;
    const auto usable = [&checked](Archi_object& frame) {
        if (!checked.insert(frame.layer()).second) return true;
        return frame.check_layer() == layer_usable;
    };
    // New frames go on the frame layer; existing ones stay on theirs.
    if (!update) {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_name(part_names::frame::part);
        Archi_object* probe = Archi_object::as_object(made.get());
        if (!probe) return false;
        probe->set_layer_index(std::int16_t(frame_layer_index()));
        if (!usable(*probe)) return false;
    }
    records_.rewind();
    while (wall_frame_record* record = records_.next_selected())
        if (record->has_frame() && record->held_frame() && !usable(*record->held_frame())) return false;
    return true;
}

bool place_frames::frames_can_be_written(bool update) {
    records_.rewind();
    while (wall_frame_record* record = records_.next_selected())
        if (!record->outline_readable()) {
            Archi_warning("Warning").show(load_resource_string(task_strings, text::curved_walls_need_attributes));
            return false;
        }
    return frame_layers_usable(update);
}

bool place_frames::check_library_part(const std::string& part_name) {
    if (application().project().library().find_index(to_unicode(part_name), Archi_library::type_object) != 0)
        return true;
    Archi_warning(load_resource_string(task_strings, text::loaded_libraries))
        .show(load_localised_string(task_strings, text::part_missing, part_name));
    return false;
}

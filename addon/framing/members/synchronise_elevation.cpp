// "Elevate Frames": every marked frame's elevation is brought in step with its frame, one
// undo step a frame, and the synchronisation of one elevation (the old cutting list,
// members and fills removed, the frame copy placed or brought in step, members and fills
// built anew).
#include "framing/members/synchronise_elevation.h"

#include <cmath>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_codes.h"
#include "api/services_records.h"

#include "attributes/layers.h"
#include "attributes/project_settings.h"
#include "attributes/specification.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/host_call.h"
#include "core/localised_strings.h"
#include "core/notify.h"
#include "core/project.h"
#include "core/string_utils.h"
#include "core/undo_progress.h"
#include "drafting/detail.h"
#include "drafting/record_element.h"
#include "elements/element_links.h"
#include "elements/select.h"
#include "framing/members/dimension_frame.h"
#include "framing/members/elevate_frame.h"
#include "framing/members/member_filter.h"
#include "framing/members/member_list.h"
#include "framing/part_names.h"
#include "framing/placement/place_frames.h"
#include "framing/placement/task_dialogs.h"
#include "framing/placement/task_strings.h"
#include "framing/placement/wall_frame_record.h"
#include "framing/schedules/cutting_list.h"
#include "framing/schedules/label_frame_members.h"
#include "library/object.h"
#include "services/property_tree.h"

using namespace Archi_frame;
namespace pf = part_names::frame;

namespace {

namespace text {
constexpr std::int16_t elevate_frames = 38;
constexpr std::int16_t elevating_frames = 39;
constexpr std::int16_t elevating_frame_named = 40;
constexpr std::int16_t collecting_frames = 41;
constexpr std::int16_t restoring_plan_state = 42;
constexpr std::int16_t frame_of_count = 43;
constexpr std::int16_t re_elevated_title = 67;
constexpr std::int16_t re_elevated_text = 68;
}  // namespace text

constexpr char elevation_scale_key[] = "Elevation Scale";
// The scale of a new elevation when the project's settings give none.
constexpr std::int32_t fallback_elevation_scale = 40;
// The name the frame filter is made with to look for frame copies.
constexpr char frame_filter_name[] = "wall frame";
constexpr std::int32_t whole = 100;  // the progress window's full bar
// Filter flags of a walk over every element of the database, hidden and locked ones too.
constexpr std::uint32_t every_element = 0;
// A frame copy stands at the origin of its elevation: within this distance of it in plan.
constexpr double origin_tolerance = 0.01;
namespace dbi = api::rec::database_info;

bool is_drawing(const database_info_record& record) {
    return record.get<std::int32_t>(dbi::Type) == api::rec::drafting::detail::DrawingDatabase;
}

// Whether two records name one database (a view's scale and zoom play no part).
bool same_database(const database_info_record& a, const database_info_record& b) {
    return a.get<std::int32_t>(dbi::Type) == b.get<std::int32_t>(dbi::Type) &&
           a.get<std::uint16_t>(dbi::IdPart16) == b.get<std::uint16_t>(dbi::IdPart16) &&
           a.get<std::int32_t>(dbi::Number) == b.get<std::int32_t>(dbi::Number);
}

// Whether the marker's drawing is the database of that record, a drawing.
bool shows(const Archi_detail& marker, const database_info_record& record) {
    return is_drawing(record) && marker.shows_database(record);
}

Archi_plan& plan() { return application().project().plan(); }

std::int32_t percent(std::int32_t done, std::int32_t total) { return total > 0 ? done * whole / total : whole; }

// Removes the first object of the frame's cutting-list part from the current database. A
// name that would pick frames removes nothing, and a frame object is never removed by name.
void remove_cutting_list(const Archi_object& frame) {
    const std::string part =
        cutting_list_part_name(to_ansi(const_cast<Archi_object&>(frame).get_string(pf::cutting_list)));
    if (part.empty() || synchronise_elevation::frame_filter::names_frames(part)) return;
    Archi_select found(&plan(), 1);
    if (plan().set_filter(every_element, element_type::object, new synchronise_elevation::frame_filter(part),
                          0))
        plan().collect(&found);
    plan().use_all();
    for (std::int32_t i = 0; i < found.count(); ++i) {
        Archi_element* element = found.pick_at(i)->element();
        const Archi_object* object = Archi_object::as_object(element);
        if (!object || wall_frame_record::is_frame(*object)) continue;
        element->remove();
        return;
    }
}

// Removes every member object and every fill of the current database that belongs to the frame.
void remove_members(Archi_object& frame) {
    for (const bool want_members : {true, false}) {
        const member_list members(every_element, std::make_unique<member_filter>(want_members), &frame);
        if (members.size() > 0) members.delete_elements();
    }
}

// Whether the current database holds any element of the type.
bool holds_any(std::uint32_t type) {
    std::int32_t n = 0;
    return host::call<api::fn::ElementCount>(api::ElementCount, std::int32_t(type), &n) == api::err::NoError && n > 0;
}

// The frame copy at the origin: the plan frame's wrapper turned into a new element of the
// current database.
void place_frame_copy(Archi_object& frame) {
    frame.set_position(Archi_point(0.0, 0.0, 0.0));
    frame.forget_identity();
    frame.set_angle(0.0);
    frame.set_floor_index(0);
    show_and_unlock_element_layer(frame);
    frame.set_boolean(pf::elevation_out_of_date, false);
    frame.replace(&plan());
}

// The members and fills of the frame, built into the current database.
void build_members(Archi_object& frame) {
    elevate_frame builder(&frame);
    builder.build_frame_elevation_members();
}

// The frame copy of the current database brought in step with the plan's frame.
void update_frame_copy(Archi_object& copy, Archi_object& frame) {
    copy.fill_memo_of_same_part(frame);
    copy.set_x_ratio(frame.x_ratio());
    copy.set_y_ratio(frame.y_ratio());
    show_and_unlock_element_layer(copy);
    copy.set_boolean(pf::elevation_out_of_date, false);
    copy.store();
}

// The copy takes the frame's own bookkeeping flags: whether its elevation is out of date and
// whether it waits for an update are the frame's, kept by its script and by "Elevate Frames";
// a copy holds them only as they were when it was placed or last refreshed (an undone
// refresh brings stale ones back), so writing the copy back never carries them.
void take_frames_bookkeeping(Archi_object& copy, Archi_object& frame) {
    if (copy.first_dimension(pf::elevation_out_of_date) > 0 && frame.first_dimension(pf::elevation_out_of_date) > 0)
        copy.set_boolean(pf::elevation_out_of_date, frame.get_boolean(pf::elevation_out_of_date));
    if (copy.first_dimension(pf::wf_update_all) > 0 && frame.first_dimension(pf::wf_update_all) > 0)
        copy.set_integer(pf::wf_update_all, std::int32_t(frame.get_integer(pf::wf_update_all)));
}

// Brings the drawing back to the window it left, makes the layers what they were and ends
// the progress window on every way out of a run; a run that ends normally has done this
// itself and says so with finish().
class run_scope {
public:
    run_scope(Archi_layer_saver& layers, const database_info_record& window) : layers_(layers), window_(window) {}
    run_scope(const run_scope&) = delete;
    run_scope& operator=(const run_scope&) = delete;
    ~run_scope() {
        if (finished_) return;
        plan().set_window(window_);
        undo_step_guard undo(load_resource_string(task_strings, text::restoring_plan_state));
        layers_.restore();
    }
    void finish() { finished_ = true; }

private:
    Archi_layer_saver& layers_;
    database_info_record window_;
    bool finished_ = false;
};

}  // namespace

// ---- frame filter ----

bool synchronise_elevation::frame_filter::names_frames(const std::string& part_name) {
    const std::string name = make_lower(part_name);
    return name == frame_filter_name || name == make_lower(pf::part);
}

bool synchronise_elevation::frame_filter::accept(const Archi_element* element) {
    const Archi_object* object = Archi_object::as_object(element);
    if (!object) return false;
    if (names_frames(part_name_)) return wall_frame_record::is_frame(*object);
    return make_lower(object->part_name()) == make_lower(part_name_);
}

// ---- the task ----

bool synchronise_elevation::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::elevate_frames) return false;
    elevate_frames_dlg dialog;
    if (dialog.run()) elevate_frames(dialog.options());
    return true;
}

bool synchronise_elevation::project_event(Archi_event& event) {
    switch (event.code()) {
    case api::project_event::New:
    case api::project_event::NewAndReset:
    case api::project_event::Open: remember_home_database(); break;
    case api::project_event::PreSave: before_save(); break;
    case api::project_event::WindowChanged: {
        // The host tells of a switch after the call that made it. The switches the add-on
        // makes itself ("Elevate Frames") end in the window they started from, so the
        // events they leave find the window the tracking already follows, and are passed
        // over by that, not by counting them: a switch to the window already in front
        // posts nothing, and a count would then swallow the user's next switch.
        database_info_record front;
        if (!plan().window_info(front)) break;
        if (same_database(front, last_window_)) {
            ++passed_over_window_changes_;
        } else if (std::int32_t(event.parameter()) == api::project_event::WindowBroughtBackByUndo) {
            // Undo and redo put the copies and frames back as they were with that window in
            // front: the tracking follows the window and writes nothing, so that stepping
            // back through the history is never undone again by a write-back or a rebuild.
            last_window_ = front;
        } else {
            window_changed(true);
        }
        break;
    }
    default: break;
    }
    return false;
}

// ---- window tracking ----

database_info_record synchronise_elevation::home_database() const {
    if (home_database_.get<std::int32_t>(dbi::Type) != 0) return home_database_;
    database_info_record plan_record{};
    plan_record.set(dbi::Type, dbi::FloorPlan);
    return plan_record;
}

void synchronise_elevation::remember_home_database() {
    plan().database_info(home_database_);
    plan().database_info(last_window_);
}

bool synchronise_elevation::change_database(const database_info_record& record) {
    return plan().set_database(record);
}

bool synchronise_elevation::at_origin(const Archi_point& point) {
    return std::hypot(point.x(), point.y()) <= origin_tolerance;
}

void synchronise_elevation::find_frame_copy(std::unique_ptr<Archi_object>& copy) {
    copy.reset();
    Archi_select found(&plan(), 1);
    if (plan().set_filter(every_element, element_type::object, new frame_filter(frame_filter_name), 0))
        plan().collect(&found);
    plan().use_all();
    for (std::int32_t i = 0; i < found.count(); ++i) {
        const Archi_object* object = Archi_object::as_object(found.pick_at(i)->element());
        if (!object || !at_origin(object->position())) continue;
        copy = object->copy();
        copy->reload_memo();
        return;
    }
}

void synchronise_elevation::find_previous_frame_copy(std::unique_ptr<Archi_object>& copy) {
    copy.reset();
    if (is_drawing(last_window_) && change_database(last_window_)) find_frame_copy(copy);
}

void synchronise_elevation::match_markers(Archi_object* copy, std::unique_ptr<Archi_object>* frame,
                                          const database_info_record& window) {
    if (!change_database(home_database())) return;
    Archi_select details(&plan(), 20);
    if (plan().set_filter(every_element, element_type::detail, nullptr, 0)) plan().collect(&details);
    plan().use_all();
    std::vector<std::unique_ptr<Archi_detail>> markers;
    for (std::int32_t i = 0; i < details.count(); ++i)
        if (const auto* marker = dynamic_cast<const Archi_detail*>(details.pick_at(i)->element()))
            markers.push_back(std::make_unique<Archi_detail>(*marker));
    for (const std::unique_ptr<Archi_detail>& marker : markers) {
        if (copy && shows(*marker, last_window_)) {
            if (std::unique_ptr<Archi_object> left = frame_of_marker(*marker)) write_back_frame(*copy, *left);
            continue;
        }
        if (frame && shows(*marker, window))
            if (std::unique_ptr<Archi_object> entered = frame_of_marker(*marker)) *frame = std::move(entered);
    }
}

void synchronise_elevation::write_back_frame(Archi_object& copy, Archi_object& frame) {
    // Leaving an elevation whose copy holds the frame's values already changes nothing, and
    // leaves no undo step that would only stand between the user and their last edit. The
    // frame's bookkeeping flags stay its own.
    take_frames_bookkeeping(copy, frame);
    if (!frame.copy_values_from(copy, false)) return;
    Archi_layer_saver layers;
    undo_step_guard undo(name());
    show_and_unlock_element_layer(frame);
    frame.mark_changed();
    frame.store();
    layers.restore();
    plan().rebuild();
}

void synchronise_elevation::enter_elevation(Archi_object* frame, const database_info_record& window) {
    if (!change_database(window) || !frame) return;
    undo_step_guard undo(name());
    if (refresh_frame_copies(*frame) == 0) synchronise_frame_elevation(*frame, true);
}

std::int32_t synchronise_elevation::refresh_frame_copies(Archi_object& frame) {
    // The layers shown and unlocked to store the copies get their state back at the end.
    Archi_layer_saver layers(true);
    Archi_select found(&plan(), 1);
    if (plan().set_filter(every_element, element_type::object, new frame_filter(frame_filter_name), 0))
        plan().collect(&found);
    plan().use_all();
    std::vector<std::unique_ptr<Archi_object>> copies;
    for (std::int32_t i = 0; i < found.count(); ++i)
        if (const Archi_object* object = Archi_object::as_object(found.pick_at(i)->element()))
            if (at_origin(object->position())) copies.push_back(object->copy());
    std::int32_t in_step = 0;
    for (const std::unique_ptr<Archi_object>& copy : copies) {
        copy->reload_memo();
        // A copy that holds the frame's values already is not stored again.
        if (copy->copy_values_from(frame, false)) {
            show_and_unlock_element_layer(*copy);
            copy->mark_changed();
            copy->store();
        }
        if (copy->get_boolean(pf::custom_frame) || !copy->get_boolean(pf::elevation_out_of_date)) ++in_step;
    }
    return in_step;
}

void synchronise_elevation::window_changed(bool remember) {
    database_info_record window;
    if (!plan().window_info(window)) return;
    if (is_drawing(window) || is_drawing(last_window_)) {
        std::unique_ptr<Archi_object> copy;
        find_previous_frame_copy(copy);
        std::unique_ptr<Archi_object> frame;
        match_markers(copy.get(), &frame, window);
        enter_elevation(frame.get(), window);
    }
    if (remember) last_window_ = window;
}

void synchronise_elevation::before_save() {
    database_info_record database, window;
    if (!plan().database_info(database) || !plan().window_info(window)) return;
    if (is_drawing(window)) {
        if (!change_database(window)) return;
        std::unique_ptr<Archi_object> copy;
        find_frame_copy(copy);
        match_markers(copy.get(), nullptr, window);
        change_database(database);
    } else if (window.get<std::int32_t>(dbi::Type) == dbi::FloorPlan) {
        window_changed(false);
    }
}

std::unique_ptr<Archi_object> synchronise_elevation::frame_of_marker(const Archi_detail& marker) {
    std::vector<API_Guid> links;
    if (!linked_elements(marker.guid(), links) || links.empty()) return nullptr;
    element_holder first;
    plan().owned_element_by_guid(first, links.front(), element_type::object);
    Archi_object* object = Archi_object::as_object(first.get());
    // Only a frame object is the marker's frame: a marker may be linked with anything.
    if (!object || !wall_frame_record::is_frame(*object)) return nullptr;
    first.release();
    std::unique_ptr<Archi_object> frame(object);
    frame->reload_memo();
    return frame;
}

std::int32_t synchronise_elevation::elevation_scale() {
    Archi_settings_handle settings = application().project().settings();
    const Archi_property* setting = settings.valid() ? settings->find(elevation_scale_key) : nullptr;
    std::int32_t scale = 0;
    return setting && setting->get_integer(scale) ? scale : fallback_elevation_scale;
}

void synchronise_elevation::elevate_frames(const elevation_options& options) {
    // Without the member part no elevation can be built: the user is told, nothing changes.
    if (!place_frames::check_library_part(part_names::member::part)) return;
    Archi_layer_saver layers;
    progress_bar_dlg progress(load_resource_string(task_strings, text::elevate_frames),
                              load_resource_string(task_strings, text::elevating_frames), std::string());
    progress.open();
    progress.set_function(load_resource_string(task_strings, text::collecting_frames));
    database_info_record window;
    plan().window_info(window);
    run_scope scope(layers, window);

    std::vector<std::unique_ptr<Archi_detail>> markers;
    std::vector<std::unique_ptr<Archi_object>> frames;
    Archi_select details(&plan(), 20);
    if (plan().set_filter(api::element_filter::VisibleInWorkspace, element_type::detail, nullptr, 0))
        plan().collect(&details);
    for (std::int32_t i = 0; i < details.count(); ++i) {
        progress.set_percent(percent(i, details.count()));
        const auto* marker = dynamic_cast<const Archi_detail*>(details.pick_at(i)->element());
        if (!marker) continue;
        if (std::unique_ptr<Archi_object> frame = frame_of_marker(*marker)) {
            frames.push_back(std::move(frame));
            markers.push_back(std::make_unique<Archi_detail>(*marker));
        }
    }

    const std::int32_t n = std::int32_t(markers.size());
    std::vector<bool> in_step(markers.size(), false);
    for (std::int32_t i = 0; i < n; ++i)
        in_step[std::size_t(i)] = elevate_marked_frame(*markers[std::size_t(i)], *frames[std::size_t(i)], i, n,
                                                       progress, options);

    plan().set_window(window);
    const std::string restoring = load_resource_string(task_strings, text::restoring_plan_state);
    progress.set_function(restoring);
    undo_step_guard undo(restoring);
    scope.finish();
    layers.restore();
    // Only frames whose elevation was brought in step lose their flag.
    for (std::int32_t i = 0; i < n; ++i) {
        if (!in_step[std::size_t(i)]) continue;
        std::unique_ptr<Archi_object> frame = frame_of_marker(*markers[std::size_t(i)]);
        if (frame && frame->get_boolean(pf::elevation_out_of_date)) {
            frame->set_boolean(pf::elevation_out_of_date, false);
            frame->store();
        }
    }
    progress.set_percent(whole);
}

bool synchronise_elevation::elevate_marked_frame(Archi_detail& marker, Archi_object& frame, std::int32_t i,
                                                 std::int32_t n, progress_bar_dlg& progress,
                                                 const elevation_options& options) {
    const std::string title =
        load_localised_string(task_strings, text::elevating_frame_named, to_ansi(marker.id()));
    undo_step_guard undo(title);
    progress.set_process(title);
    progress.set_function(load_localised_string(task_strings, text::frame_of_count, i + 1, n));
    database_info_record drawing;
    marker.database_info(drawing);
    if (!plan().set_window(drawing)) return false;

    dimension_frame lookup;
    // An elevation without a frame copy is built whatever the frame's flag says; with the
    // re-elevate-all option every elevation is rebuilt.
    const bool rebuild_in_step = options.elevate || !lookup.find_selected_wall_frame();
    const bool built = rebuild_in_step || frame.get_boolean(pf::elevation_out_of_date);
    const bool in_step = synchronise_frame_elevation(frame, false, rebuild_in_step);
    // The dialog's dimensioning and labelling options act here, in the frame's own step,
    // once its members are built: a freshly built elevation gets its chains, then its labels.
    if (in_step && built && options.dimension) dimension_frame().dimension_selected_frame(options);
    if (options.label_and_schedule) label_frame_members().label_elevation(options);
    progress.set_percent(percent(i + 1, n));
    return in_step;
}

// ---- one elevation ----

void show_and_unlock_element_layer(const Archi_element& element) {
    application().project().specification().show_and_unlock_layer(std::uint16_t(element.layer()));
}

bool synchronise_frame_elevation(Archi_object& frame, bool show_message, bool rebuild_in_step) {
    if (frame.get_boolean(pf::custom_frame)) return false;
    if (!frame.get_boolean(pf::elevation_out_of_date) && !rebuild_in_step) return true;
    if (elevate_frame::library_part_index(part_names::member::part) == 0) return false;
    // The layers shown and unlocked to build on get their state back when the step ends.
    Archi_layer_saver layers(true);

    const bool had_annotations = holds_any(element_type_drafting::dimension) || holds_any(element_type_drafting::label);
    remove_cutting_list(frame);
    remove_members(frame);

    dimension_frame lookup;
    if (Archi_object* copy = lookup.find_selected_wall_frame()) {
        update_frame_copy(*copy, frame);
        build_members(frame);
    } else {
        place_frame_copy(frame);
        build_members(frame);
        show_and_unlock_element_layer(frame);
        frame.read_parameters();
        plan().set_drawing_scale(synchronise_elevation::elevation_scale());
        plan().zoom();
        frame.attach_observer(false);
    }
    if (show_message && had_annotations)
        Archi_message(load_resource_string(task_strings, text::re_elevated_title))
            .show(load_resource_string(task_strings, text::re_elevated_text));
    return true;
}

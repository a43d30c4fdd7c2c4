// "Elevate Frames" (item 5) and the keeping of frame elevations in step with their frames.
// A frame's elevation is the drawing of its marker (a detail linked with the frame): a copy
// of the frame at the origin, one framing-member object per frame element and one fill per
// panel. A frame whose library part has raised "ElevationOutOfDate" and that is not custom
// is rebuilt; a custom frame keeps the elevation its user made. As the user moves between
// windows the frame copy and its frame are kept in step: leaving an elevation writes the
// copy's values back into the plan's frame, entering one refreshes the copy from the frame
// (and rebuilds the elevation of a frame out of date), and a save first writes back the
// elevation in front. Project events are answered false, so that they go on to the other
// tasks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/task.h"
#include "elements/plan.h"

struct elevation_options;
class progress_bar_dlg;

namespace Archi_frame {
class Archi_detail;
class Archi_element;
class Archi_object;
}  // namespace Archi_frame

class synchronise_elevation : public Archi_frame::Archi_task {
public:
    // Accepts the objects of one library part. Made for "wall frame" or the frame part's own
    // name, it accepts frame objects (by their part's parent subtype) instead.
    class frame_filter : public Archi_frame::Screen_elem {
    public:
        explicit frame_filter(std::string part_name) : part_name_(std::move(part_name)) {}
        bool accept(const Archi_frame::Archi_element* element) override;
        // Whether a filter of that name looks for frames.
        static bool names_frames(const std::string& part_name);

    private:
        std::string part_name_;
    };

    synchronise_elevation() = default;

    std::string name() const override { return "Synchronise Elevation"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    bool project_event(Archi_frame::Archi_event& event) override;

    // The run of "Elevate Frames" with the dialog's options.
    void elevate_frames(const elevation_options& options);
    // One frame of the run, in an undo step of its own; true when the frame's elevation
    // was brought in step (its drawing came to the front and the synchronisation ran).
    bool elevate_marked_frame(Archi_frame::Archi_detail& marker, Archi_frame::Archi_object& frame, std::int32_t i,
                              std::int32_t n, progress_bar_dlg& progress, const elevation_options& options);

    // A new wrapper of the marker's frame, its parameters reloaded from the project: the
    // marker's first linked element when it is a frame object; null otherwise.
    static std::unique_ptr<Archi_frame::Archi_object> frame_of_marker(const Archi_frame::Archi_detail& marker);
    // The drawing scale of a new elevation: "Elevation Scale", else 40.
    static std::int32_t elevation_scale();

    // Window tracking, each step as the project events call it.
    // Both the home database (the floor plan) and the last window := the current database.
    void remember_home_database();
    // Writes the elevation in front back into its frame (or, with the plan in front, an
    // elevation left unfollowed), leaving the current database as it was.
    void before_save();
    // The window in front changed: the copy of the window left is written back, the copy of
    // the window entered refreshed; with `remember` the window in front becomes the last.
    void window_changed(bool remember);
    // Whether the host made that database current.
    static bool change_database(const Archi_frame::database_info_record& record);
    // The frame copy of the last window (made current for that) or of the current database:
    // a new wrapper with its parameters loaded; null when there is none.
    void find_previous_frame_copy(std::unique_ptr<Archi_frame::Archi_object>& copy);
    static void find_frame_copy(std::unique_ptr<Archi_frame::Archi_object>& copy);
    // Whether the point lies within 0.01 of the origin in plan.
    static bool at_origin(const Archi_frame::Archi_point& point);
    // In the home database: writes `copy` back into the frame of the last window's marker,
    // and with `frame` asked finds the frame of the marker of `window`. The home database is
    // current afterwards.
    void match_markers(Archi_frame::Archi_object* copy, std::unique_ptr<Archi_frame::Archi_object>* frame,
                       const Archi_frame::database_info_record& window);
    // Makes the window's database current and, with a frame, brings its elevation in step.
    void enter_elevation(Archi_frame::Archi_object* frame, const Archi_frame::database_info_record& window);
    // Gives the current database's frame copies the frame's values; the number of them that
    // need no rebuild.
    std::int32_t refresh_frame_copies(Archi_frame::Archi_object& frame);
    // The frame takes every value of the copy but its own bookkeeping flags (out of date,
    // waiting for an update), in an undo step of its own; nothing when that changes nothing.
    void write_back_frame(Archi_frame::Archi_object& copy, Archi_frame::Archi_object& frame);

    // The window-change events passed over so far: those that found in front the window the
    // tracking already followed, as every switch the add-on makes and undoes itself does.
    std::int32_t passed_over_window_changes() const { return passed_over_window_changes_; }

private:
    // The home database, or the floor plan while no project event has named it.
    Archi_frame::database_info_record home_database() const;

    Archi_frame::database_info_record home_database_{};
    Archi_frame::database_info_record last_window_{};
    std::int32_t passed_over_window_changes_ = 0;
};

// Brings the elevation in the current database (the frame's marker drawing) in step with
// the frame read from the floor plan: nothing for a custom frame or one that is up to date;
// otherwise the old cutting list, members and fills go, the frame copy is placed or brought
// in step, and members and fills are built anew; `rebuild_in_step` rebuilds a frame that
// is up to date as well. With `show_message`, a rebuild of an elevation that held
// dimensions or labels tells the user to attach them again. True when the elevation is in
// step with the frame afterwards; false, with nothing changed, for a custom frame and when
// the member part is missing from the loaded libraries. The layers it shows and unlocks
// get their state back before it returns.
bool synchronise_frame_elevation(Archi_frame::Archi_object& frame, bool show_message, bool rebuild_in_step = false);
// Clears the hidden and locked flags of the element's layer.
void show_and_unlock_element_layer(const Archi_frame::Archi_element& element);

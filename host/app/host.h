// The simulated host application: loads the add-on as the real host does (dlopen, or the
// add-on's two exported functions linked into the same process for unit tests), hands it
// the 344-slot function table bound to a project model, runs the start-up handshake in
// the host's order, and sends menu commands, project events and notifications.
//
// Handlers the add-on installs are plain function pointers, so one host is current at a
// time (Host::current()); tests construct one per test.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "api/host_table.h"
#include "host/app/live_progress.h"
#include "host/services/registrations.h"
#include "host/user/scripted_user.h"
#include "platform/gsroot/Guid.hpp"

namespace VBAD {
class APIAttrUIPanel;
}

namespace host {

class Model;
struct Element;
struct HostState;
namespace services {
class AttributeSettingsDialog;
}

// What start() answers when check environment declines to register the add-on.
constexpr api::GSErrCode NotRegistered = api::GSErrCode(0x8106FF01);

class Host {
public:
    Host();  // becomes current; creates an empty project model
    ~Host(); // unloads the add-on if loaded; stops being current
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* current();

    // Loading. `load` dlopens a module; `load_linked` takes the two exports of an add-on
    // linked into this process. Both only load: call `start` for the handshake.
    bool load(const std::string& module_path, std::string* error = nullptr);
    bool load_linked(GetExportedFuncAddrsFn get_exported, SetImportedFuncAddrsFn set_imported,
                     const std::string& module_name = "Tarnwick Stavework.apx");
    // Handshake in the host's order: GetExportedFuncAddrs, SetImportedFuncAddrs, check
    // environment, register interface, initialise (each only if the previous allowed it).
    // Returns the result of initialise, or the first failing step's code.
    api::GSErrCode start(std::uint32_t application_kind = 0);
    // Free data, then unload. Safe to call twice.
    void unload();
    bool loaded() const;

    // What the handshake produced.
    const std::vector<std::uint8_t>& exported_record() const;     // the 120 bytes
    api::GSErrCode check_environment_result() const;
    std::string addon_name() const;         // from the environment record
    std::string addon_description() const;
    const RegisteredMenu& menu() const;
    const std::vector<Installation>& installations() const;

    // The function table given to the add-on; tests may empty a slot before `start`.
    api::FunctionTable& table();
    void clear_slot(int slot);

    // Events. Notifications raised while a call into the add-on runs are queued and
    // delivered after it returns, as the real host does.
    api::GSErrCode menu_command(std::int16_t menu_id, std::int32_t item);
    // By the item's shown text ("Place Frames"); nullopt when no item has that text.
    std::optional<api::GSErrCode> menu_command(const std::string& title);
    api::GSErrCode project_event(std::uint32_t code, std::int32_t param = 0);
    api::GSErrCode element_event(std::uint32_t notification, std::int32_t element_type, const GS::Guid& guid);
    api::GSErrCode selection_changed(const GS::Guid& guid);
    api::GSErrCode module_command(std::uint32_t code, std::int32_t version, bool silent = true);
    // Closes the project as the host does: event 32; the host then holds a new, empty
    // project, and the undo history is gone.
    void close_project();
    // Events reach only the handler installed for their code (or element type); others
    // answer err::FunctionMissing and reach nothing. Every delivery is traced here
    // ("menu 32401/2 -> 0", "project event 32: no handler", ...).
    const std::vector<std::string>& deliveries() const;
    // Runs `body` as the host runs a command of the add-on: inside one call into the add-on,
    // and, unless `step` is empty, inside one undo step of that name, which the host closes
    // when the call returns (a step `body` opens itself is closed there as well). The
    // notifications raised meanwhile are delivered after it. The host accepts writes of the
    // project only inside an undo step: code that writes outside a command of the add-on
    // (a test's own changes through the services, a command called directly) runs here.
    void run_command(const std::function<void()>& body, const std::string& step = "Command");

    // Projects. The host always holds one project: a new, empty one at first. Opening or
    // creating a project closes the one that is open first (event 32).
    // open_project loads a project file (nothing changes when it is refused; *error then
    // names the file, the position and the fault), closes the open project and sends the
    // events 4 and 0x80000. new_project sends 1, or 2 when the settings are reset.
    // save_project sends 8, then writes the whole model.
    bool open_project(const std::string& path, std::string* error = nullptr);
    void new_project(bool reset_settings = false);
    bool save_project(const std::string& path, std::string* error = nullptr);
    // The folder whose part definitions a project file names ("library": ["tarn_edit_mode"]);
    // default_parts_dir() until set.
    void set_parts_dir(const std::string& folder);
    const std::string& parts_dir() const;
    // The user selects elements: the model's selection becomes `elements` and, when that
    // changed it, the add-on's selection handler is told (with the first selected element,
    // or the null GUID). Selecting what is selected already tells nothing.
    void select(const std::vector<GS::Guid>& elements);
    // The user edits the plan between commands. An edit is refused (false, *error says why)
    // while a call into the add-on runs, for an element the project does not have or of the
    // wrong type, and for one the user may not change (locked, on a locked layer, held by
    // another user). Otherwise it becomes an undo step of its own, named after the edit,
    // and its notifications are delivered at once, as one batch.
    // A wall moved by (dx, dy), its windows and doors with it: an edit (4) with its former state.
    bool move_wall(const GS::Guid& wall, double dx, double dy, std::string* error = nullptr);
    // An object (a framing member in an elevation, a marker in the plan) of the window in
    // front moved by (dx, dy): an edit (4) with its former state.
    bool move_object(const GS::Guid& object, double dx, double dy, std::string* error = nullptr);
    // A fill drawn with the fill tool's defaults on `layer` of the window in front, its
    // outline through the points (at least three): a new element (1); refused on a layer
    // the user may not draw on.
    bool add_fill(std::int32_t layer, const std::vector<std::array<double, 2>>& outline, std::string* error = nullptr);
    // One end of a wall (its start, or its end) put at (x, y): an edit (4) with its former
    // state; refused when the wall would have no length.
    bool stretch_wall(const GS::Guid& wall, bool start, double x, double y, std::string* error = nullptr);
    // A new straight wall from (x0, y0) to (x1, y1), drawn with the settings of the wall
    // `like` and named `name`, without windows or doors: a new element (1); refused when
    // it would have no length.
    bool add_wall(const GS::Guid& like, const std::string& name, double x0, double y0, double x1, double y1,
                  std::string* error = nullptr);
    // One number parameter of a placed element (an object, lamp, window or door) set to
    // `value`, as in its settings dialog: the part's script runs as on a store, and the
    // element is told of as changed (3) with its former state. Refused for a parameter the
    // element does not have, a text or an array, and a value that is not finite.
    bool set_parameter(const GS::Guid& element, const std::string& name, double value, std::string* error = nullptr);
    // An element deleted, a wall with its windows and doors: a delete (5) for each.
    bool delete_element(const GS::Guid& element, std::string* error = nullptr);
    // The user brings the window of a database to the front, by its type (1 floor plan, 3
    // detail, ...) and the database's own number (0: the first of the type). A switch to
    // another window tells the add-on (window-change event 0x80000); the window already in
    // front tells nothing. Refused while a call into the add-on runs and for a window the
    // project does not have.
    bool switch_window(std::int32_t type, std::uint32_t number, std::string* error = nullptr);
    // Modeless dialogs and palettes that the add-on keeps open between commands, named by
    // their title or resource name, oldest first.
    std::vector<std::string> open_palettes() const;
    // The open modeless dialog or palette of that title or resource name as the user sees it
    // now (the oldest of them when several are); nothing when none is open.
    std::optional<DG::DialogView> palette_view(const std::string& dialog) const;
    // The user acts in an open modeless dialog or palette (by its title or resource name)
    // as in a modal one: the action reaches the add-on's dialog callback inside one call
    // into the add-on, and what its handlers raise meanwhile (a selection change, say) is
    // delivered after it. A click on the close box (DialogAction::Kind::Close) closes it
    // when the add-on lets it. Refused (false, *error says why) while a call into the
    // add-on runs, when no such dialog is open, and when the action does not fit it.
    bool palette_action(const std::string& dialog, const DG::DialogAction& action, std::string* error = nullptr);
    // The actions the scripted user has queued for open modeless dialogs and palettes, each
    // delivered as palette_action does, in queue order, until none waits for an open one;
    // actions for dialogs that are not open stay queued. The number delivered; a refused
    // action ends the play (*error says why).
    std::size_t play_palette_actions(std::string* error = nullptr);
    // The host is idle: every open modeless dialog and palette gets the idle message, each
    // inside one call into the add-on. Nothing while a call into the add-on runs.
    void idle();
    // The element a user names: a GUID text, or the name of exactly one element (walls,
    // objects, lamps, windows and doors carry names); null and *error when there is none or
    // the name is not unique.
    const Element* named_element(const std::string& guid_or_name, std::string* error = nullptr) const;

    // The transformation record (152 bytes) of the user action that the next element
    // notifications report; null clears it, and service 219 then fails.
    void set_action_transform(const void* record152);
    // The add-on file's location as service 100 reports it (load() sets the module path;
    // an in-process add-on has none until this is called).
    void set_own_location(const std::string& native_path);
    // The root of the file system's special folders (IO::FileSystem::SetRoot). A host that
    // finds no root set makes a temporary one and removes it when it goes; set_file_root
    // replaces it (the command line's --files); the host lets go of a root it was given when
    // it goes. Answers false when the folder cannot be made.
    bool set_file_root(const std::string& native_path);
    std::string file_root() const;
    // New element and set GUIDs come from a sequence that each host starts at
    // kDefaultGuidSeed (host/model/guid_source.h); this starts it again from `seed`.
    void seed_guids(std::uint64_t seed);
    bool started() const;  // initialise succeeded
    // The first exception that escaped a call into the add-on, by the call, the exception's
    // type and its text; the call answered err::BadParameter, and the log names it too. A
    // real host would go down: the command line ends the run there.
    const std::optional<std::string>& escaped_exception() const;
    api::ModuleHandle module_handle() const;
    int slot41_calls() const;

    // State the host keeps and shows: undo steps, the progress window, and a log of both.
    // Every step the add-on opened, in order (undone ones too).
    const std::vector<UndoStep>& undo_steps() const;
    bool undo_step_open() const;
    // Undo and redo as the user gives them between commands. A step keeps the states of
    // what it changed as it found them and as it left them, with what the add-on's handlers
    // changed while the step's notifications were delivered: undo puts back the first, redo
    // the second, so that both restore the project exactly. The last kUndoDepth steps are kept.
    // Redo is possible until the next step closes. False (and logged) when there is
    // nothing to undo or redo, while a step is open, or while a call into the add-on runs;
    // *step then is left alone, else it names the step.
    bool undo(std::string* step = nullptr);
    bool redo(std::string* step = nullptr);
    std::vector<std::string> undoable_steps() const;  // oldest first; undo() takes the last
    std::vector<std::string> redoable_steps() const;  // redo() takes the last
    bool progress_window_open() const;
    // Shows the progress window as the add-on changes it (see live_progress); an empty
    // display shows nothing. The log has the window's phases either way.
    void set_progress_display(ProgressDisplay display);
    bool groups_suspended() const;
    void set_groups_suspended(bool on);
    const std::vector<LogLine>& log() const;
    void clear_log();

    ScriptedUser& user();
    Model& model();
    // The model to read, or to watch as the runner does (a watch changes no element): the
    // wall index is left as it is, where model() has it look at every wall again.
    const Model& model() const;
    Model& model_to_watch();
    // The host's settings dialog of attribute `index` of `type`, open with an add-on's
    // attribute panel on it until the object goes. The host offers no add-on panel in its
    // own dialogs; this is how a test opens one.
    std::unique_ptr<services::AttributeSettingsDialog> open_attribute_settings(std::int32_t type, std::int16_t index,
                                                                               VBAD::APIAttrUIPanel& panel);

private:
    ScriptedUser user_;  // answers what the services ask of the user
    std::unique_ptr<HostState> impl_;
};

}  // namespace host

// The simulated host's state behind host::Host, and its dispatcher: the module and what it
// registered, calls into the add-on and the notifications they raise, undo steps, the log.
// The services of the function table work on it; the application (host::Host: loading,
// the handshake, projects, the user's edits) owns it and makes it current.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/host_records.h"
#include "api/host_table.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/model/wall_connections.h"
#include "host/services/progress_window.h"
#include "host/services/registrations.h"
#include "host/services/user_answers.h"
#include "platform/io/Location.hpp"

namespace host {

// An open parameter editing session ('OPAR' ... 'CPAR').
class ParameterSession {
public:
    std::int32_t library_index = 0;
    std::int32_t element_type = 0;
    GS::Guid element;
    bool edited = false;                // changed since it was opened
    std::uint64_t opened_revision = 0;  // of the element's parameters opened; 0 for others

    // A library part's defaults, or a placed element's own values, to edit.
    void open(const std::vector<Parameter>& list) {
        working_ = list;
        opened_ = PlacedParameters();
    }
    void open(const PlacedParameters& placed) {
        opened_ = placed;
        opened_revision = placed.revision();
        working_.clear();
    }
    // The working copy, taken from an element's opened values when first asked for.
    std::vector<Parameter>& values() {
        if (!opened_.empty()) {
            working_ = opened_.list();
            opened_ = PlacedParameters();
        }
        return working_;
    }
    std::size_t size() const { return opened_.empty() ? working_.size() : opened_.size(); }
    // The parameter records of the values as they are now.
    char** handle() const { return opened_.empty() ? make_parameter_handle(working_) : make_parameter_handle(opened_); }

private:
    PlacedParameters opened_;  // until the working copy is taken; empty otherwise
    std::vector<Parameter> working_;
};

// What a settling part script left in an element the host stored, with what the script read:
// the element as it was stored and the project's composites and library then. While all of
// these are as they were, running the script on the element's values would leave them as
// they are, so a read of the element's parameters is answered without running it again.
struct Kept_script_result {
    GS::Guid element;
    std::int32_t type = 0;
    std::int32_t layer = 0;
    std::int16_t story = 0;
    GS::Guid owner;
    std::vector<std::uint8_t> record;
    std::map<std::size_t, std::vector<std::uint8_t>> memo;
    std::uint64_t revision = 0;  // of the element's parameters
    std::shared_ptr<const std::vector<Composite>> composites;
    std::shared_ptr<const std::vector<LibraryPart>> library;
};

// The states of what changed between two times, at both: the floor plan's elements touched,
// the other databases whose elements changed (none: the database did not exist), and the
// other parts of the project changed (a bit per part of model_parts; the Models hold those
// parts only).
struct Delta {
    Store_states elements_before, elements_after;
    std::map<std::uint32_t, std::optional<ElementStore>> databases_before, databases_after;
    std::uint64_t parts = 0;
    Model parts_before, parts_after;
};

// A closed undo step: what it changed, and what changed outside any step between the end of
// the step before and its start (the user's selection, say), which undoing past the step
// before puts back as well.
struct UndoRecord {
    std::string name;
    std::uint64_t id = 0;  // the step's own number, by which its notifications name it
    Delta gap, step;
};

// An element notification the host raised and has not delivered yet.
struct Element_notification {
    std::uint32_t code = 0;
    std::int32_t type = 0;
    GS::Guid guid;
    bool watched = false;           // the element was watched when it was raised
    std::optional<Element> former;  // copy, change, edit: the element before the change
    bool made = false;              // the element was new in the batch
};

// The element notifications of one command, delivered together after it returns, with the
// last state of each element deleted meanwhile and the links it had: both stay readable
// until the batch has been delivered. An element is told of once per batch, where it was
// first: a new element as new, a deleted one as deleted, another with the state it had
// before the batch changed it.
struct Notification_batch {
    // Adds the notification, or folds it into the one the batch has of the element.
    void add(Element_notification n);

    std::vector<Element_notification> items;
    std::map<GS::Guid, std::size_t> positions;  // each element's notification in `items`
    // The undo step whose changes raised the batch (of its latest notification raised in
    // one); 0 when none did. What the handlers change while it is delivered belongs to it.
    std::uint64_t step = 0;
    std::map<GS::Guid, Element> deleted;
    std::vector<std::pair<GS::Guid, GS::Guid>> deleted_links;
};

struct HostState {
    HostState() { model.elements.set_journal(&journal); }
    HostState(const HostState&) = delete;
    HostState& operator=(const HostState&) = delete;

    Model model;
    UserAnswers* user = nullptr;  // who answers the inputs and dialogs; set by its owner
    api::FunctionTable table{};

    // The module.
    void* library = nullptr;  // dlopen handle
    bool linked = false;
    std::string module_name;  // the resource module's name
    GetExportedFuncAddrsFn get_exported = nullptr;
    SetImportedFuncAddrsFn set_imported = nullptr;
    api::fn::EntryCheckEnvironment check_environment = nullptr;
    api::fn::EntryRegisterInterface register_interface = nullptr;
    api::fn::EntryInitialize initialize = nullptr;
    api::fn::EntryFreeData free_data = nullptr;
    std::vector<std::uint8_t> exported;
    api::GSErrCode check_environment_result = 0;
    std::string addon_name, addon_description;
    bool initialise_called = false;
    bool started = false;
    api::ModuleHandle module_handle = 0x5457'0000'0000'0001ull;
    std::string own_location;  // native path; empty: service 100 fails
    std::string made_file_root;  // a temporary root of the special folders this host made
    std::string given_file_root; // the root set_file_root gave; the host lets go of it at its end

    // What the add-on registered and installed.
    RegisteredMenu menu;
    bool menu_registered = false;
    std::map<std::pair<std::int16_t, std::int32_t>, std::uint32_t> menu_flags;
    std::vector<Installation> installations;
    std::map<std::int16_t, api::MenuCommandHandler> menu_handlers;
    std::map<std::uint32_t, api::ProjectEventHandler> project_handlers;
    api::SelectionHandler selection_handler = nullptr;
    std::map<std::int32_t, api::ElementEventHandler> element_type_handlers;
    api::ElementEventHandler watched_handler = nullptr;
    std::set<GS::Guid> watched;
    std::map<std::pair<std::uint32_t, std::int32_t>, api::ModuleCommandHandler> command_handlers;

    // Calls into the add-on and the notifications raised while one runs.
    int call_depth = 0;
    std::deque<std::function<void()>> pending;
    std::vector<std::string> deliveries;
    // The first exception that escaped the add-on: where and what ("menu 32401/2: std::bad_alloc:
    // std::bad_alloc"). A real host goes down there; the command line ends the run.
    std::optional<std::string> escaped_exception;
    // Element notifications: those raised since the last delivery, and the batch whose
    // delivery runs with the position of the notification delivered now.
    Notification_batch collecting;
    std::optional<Notification_batch> delivering;
    std::size_t delivering_item = 0;
    bool draining = false;
    // Changes made with no undo step open, and their number when the delivery of the current
    // batch or event started.
    int changes_outside_steps = 0;
    int delivery_mark = 0;

    // Which floor-plan walls meet which, derived from the walls' geometry: it follows each
    // wall the services change, and is built afresh after the model was replaced.
    Wall_index wall_index;

    // State the host keeps and shows.
    std::vector<UndoStep> undo_steps;
    bool undo_open = false;
    // What changed since the last step's end (or since the open step opened): the floor
    // plan's elements in the journal, the other parts by their state then, kept in `parts_then`.
    Store_journal journal;
    Model parts_then;
    // The other databases' elements as they were then, and a journal per database that
    // tells whether its elements changed since (a store without its journal is new).
    std::map<std::uint32_t, ElementStore> databases_then;
    std::map<std::uint32_t, Store_journal> database_journals;
    Delta gap;  // what changed outside steps since the last step's end, up to the last start
    std::deque<UndoRecord> undo_history;    // closed steps, the next to undo last
    std::deque<UndoRecord> redo_history;    // undone steps, the next to redo last
    std::uint64_t next_step_id = 1;
    std::uint64_t open_step_id = 0;  // the open step's number
    std::uint64_t edit_step_id = 0;  // the number of the user's edit being made
    std::string parts_dir = default_parts_dir();
    ProgressWindow progress;
    ProgressDisplay progress_display;  // empty: the window is kept for the log alone
    bool groups_suspended = false;
    std::vector<LogLine> log;
    std::optional<ParameterSession> parameters;
    // The result of the settling script the host ran last on an element it stored.
    std::optional<Kept_script_result> kept_script;
    // After an element was stored with its part's script run: keeps the result when the
    // script settles, else forgets any kept one.
    void keep_script_result(const Element& e);
    // Whether the open parameter session's values are those a kept script result stands for,
    // with nothing the script read changed since.
    bool session_holds_kept_script_result() const;
    std::optional<std::array<std::uint8_t, api::rec::action_transform::Size>> action_transform;
    int slot41_calls = 0;

    // Locations handed to the add-on by 'PROJ'; they stay valid while the project is open.
    IO::Location project_location, second_location;
    // Locations of library-part files handed out in library-part records, by library index.
    std::map<std::int32_t, IO::Location> part_locations;
    // The library part being written (services 205-207): the index of the loaded part it
    // rewrites (0 for a new part) and the part as written so far. Both it and the overwrite
    // permission ('OWLP') end with the call into the add-on that began them.
    struct PartWriting {
        std::int32_t index = 0;
        LibraryPart part;
    };
    std::optional<PartWriting> writing_part;
    bool library_overwrite = false;
    // Ends what a call into the add-on left open of the library writing.
    void end_library_writing();
    // Locations of material textures handed out in attribute records, by material index.
    std::map<std::int32_t, IO::Location> texture_locations;

    void add_log(std::string line) { log.push_back(std::move(line)); }
    // The progress window changed: shown live where the run asked for it.
    void progress_changed() const {
        if (progress_display) progress_display(progress);
    }

    // Undo steps (services/undo.cpp). Opening keeps a copy of the model; closing files the
    // step in the undo history. by_host: the add-on returned with the step open.
    api::GSErrCode open_undo_step(const std::string& name);
    api::GSErrCode close_undo_step(bool by_host);
    bool undo(std::string* step);
    bool redo(std::string* step);
    // The project is gone: its steps cannot be undone any more.
    void forget_undo_history();
    // Replaces the project's model, with no undo history left.
    void replace_model(Model replacement);
    // Undo steps' deltas (services/undo.cpp). What changed since the last step's end, as
    // far as the journal and `parts_then` tell: starts a step there.
    void start_changes();
    // Files what changed since into the delta (a new step's, or the step still taking the
    // changes its notifications' handlers make); the delta's after-states become the
    // project's as it is now.
    void file_changes(Delta& delta);
    // Puts back the project as it was at the last start.
    void revert_changes();
    // The other databases' part of file_changes, and of revert_changes and apply.
    std::vector<std::uint32_t> changed_databases();
    void file_database_changes(Delta& delta);
    void put_databases(const std::map<std::uint32_t, std::optional<ElementStore>>& states);
    // Puts the states a delta keeps at one of its ends into the project.
    void apply(const Delta& delta, bool before);
    // Replaces the open project: the close event, then a fresh model and host state.
    void close_open_project();
    // A change of the model, counted in the open undo step, or as made outside one.
    void changed() {
        if (undo_open && !undo_steps.empty()) ++undo_steps.back().changes;
        else if (!undo_open) ++changes_outside_steps;
    }
    // Whether a write of the project may be made now: inside an undo step, during the user's
    // own edit, or while the notifications of a step are delivered (what the handlers change
    // belongs to that step). Otherwise the host refuses it: err::NeedsUndoScope, logged as
    // "<service> refused: no undo step is open".
    api::GSErrCode undo_scope(const char* service);
    // The step whose changes raise notifications now: the open one, the user's edit, or the
    // step of the batch being delivered; 0 for none.
    std::uint64_t raising_step() const {
        if (undo_open) return open_step_id;
        if (edit_step_id != 0) return edit_step_id;
        return delivering ? delivering->step : 0;
    }
    // Files the user's edit as an undo step of its own, numbered as its notifications name it.
    void record_edit(const std::string& name);
    // The model as it is now becomes the state the step leaves, when the step is still the
    // last one done; false when it is not (another step closed since, or it was forgotten).
    bool take_into_step(std::uint64_t step);
    // While or after a batch is delivered: the handlers' changes so far go into the step that
    // raised it, or are logged as made outside any step. heard: a handler heard of the batch.
    void file_delivery_changes(std::uint64_t step, bool heard);
    void log_changes_outside_steps(int count, const std::string& why);
    // Checks the module handle a service was called with; before initialise the add-on
    // has none and passes 0.
    bool handle_ok(api::ModuleHandle handle, const char* service);

    // Runs a call into the add-on. Notifications raised meanwhile are delivered when the
    // outermost call has returned.
    api::GSErrCode call_addon(const std::string& what, const std::function<api::GSErrCode()>& call);
    // Delivers now when no call runs and answers the delivery's result; while a call runs
    // the delivery is queued and the answer is 0.
    api::GSErrCode send(std::function<api::GSErrCode()> delivery);
    void drain();
    // Queues an element notification for the next batch; `former` is the element's state
    // before a change.
    void raise(std::uint32_t code, const Element& e, std::optional<Element> former = std::nullopt);
    // Delivers what is queued when no call into the add-on runs (a service called from
    // outside one, or a user's action).
    void settle() {
        if (call_depth == 0) drain();
    }
    // The notification whose delivery runs; null between deliveries.
    const Element_notification* notification_now() const;
    // An element deleted since the batch that tells of it started collecting, or during
    // the delivery of that batch; null for others.
    const Element* deleted_element(const GS::Guid& guid) const;
    std::vector<GS::Guid> deleted_links(const GS::Guid& guid) const;
    // The project's model was replaced (undo, redo, another project).
    void model_replaced() { wall_index.clear(); }

    // The window `v` comes to the front, and its database becomes the current one. A switch
    // to another window posts the window-change project event, delivered after the running
    // call into the add-on returns (at once when none runs); bringing the window already in
    // front posts nothing.
    void bring_to_front(const View& v);
    // Posts the window-change event: the window in front is another than it was.
    // The window-change event; `parameter` tells a switch made by undo or redo from others.
    void post_window_change(std::int32_t parameter = 0);

    api::GSErrCode deliver_menu(std::int16_t menu_id, std::int32_t item);
    api::GSErrCode deliver_project_event(std::uint32_t code, std::int32_t param);
    api::GSErrCode deliver_element_event(std::uint32_t notification, std::int32_t type, const GS::Guid& guid);
    bool deliver_batch();  // false when no handler heard of the batch
    api::GSErrCode deliver_selection(const GS::Guid& guid);
    // Changes the selection through `edit` and, when it then differs from what it was,
    // queues one notice for the selection handler, delivered with the other queued
    // deliveries (after the running call into the add-on returns, or when the caller
    // settles). Changes made before that notice goes out join it, and a notice whose
    // selection is back where it started is not sent.
    void change_selection(const std::function<void(std::vector<GS::Guid>&)>& edit);
    // The selection as it was before the change that a queued notice reports; none when no
    // notice waits.
    std::optional<std::vector<GS::Guid>> selection_before_notice;

    void reset_registrations();
    // Drops what an earlier add-on registered, before another is loaded.
    void forget_addon();
};

// The services of the function table reach the current host through this.
struct HostServices {
    static HostState* impl();  // null when no host is current
    // The host whose state the services serve from now on; null for none.
    static void make_current(HostState* state);
    static void bind(api::FunctionTable& table);
};

}  // namespace host

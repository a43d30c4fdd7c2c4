// The one application object: task registration, the project context, and the dispatch of
// every host callback's event to the tasks, newest first.
#include "core/application.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "api/core_records.h"
#include "core/event.h"
#include "core/host_call.h"
#include "core/project.h"
#include "core/task.h"
#include "core/text_helpers.h"
#include "core/undo_progress.h"
#include "platform/geometry/Polygon2DData.hpp"
#include "platform/gsroot/GSMemory.hpp"

namespace Archi_frame {

// Carries each host callback to the tasks and holds what lives as long as the library. An event
// entry wraps its arguments in a record, dispatch offers that record to the modal task alone or to
// the listed tasks from the front, and the entry answers the record's result word. Listed tasks,
// the project context and the progress helper are owned here; the loader and the modal task are
// borrowed. The context and the helper are made on first use, so the project maker has to be set
// before project() first runs.
Archi_application& application() {
    // Lives while the library is loaded; destroyed when it is unloaded.
    static Archi_application the_application;
    return the_application;
}

void host_slot_41_call() { host::call_void<api::fn::Slot41>(api::Slot41, true); }

Archi_application::Archi_application() = default;

Archi_application::~Archi_application() { release_all(); }

// Every field is emptied as well as freed, so the destructor may run after an explicit call
// without deleting anything twice.
void Archi_application::release_all() {
    std::vector<Archi_task*> tasks;
    // The list is emptied before the deletes, so a task whose destructor calls unregister_task
    // finds nothing to erase and cannot disturb the loop below.
    tasks.swap(tasks_);
    for (Archi_task* task : tasks) delete task;
    delete project_;
    project_ = nullptr;
    delete progress_;
    progress_ = nullptr;
    // What the layers keep (the language settings among them) lives as long as the library;
    // unloading it must not leave them behind.
    kept_.clear();
    // The loader and a modal task still set are not owned.
    data_loader_ = nullptr;
    modal_task_ = nullptr;
    current_task_name_.clear();
    file_name_.clear();
}

void Archi_application::init(const std::string& file_name) {
    BMInit(nullptr, 64);
    file_name_ = file_name;
}

void Archi_application::exit() {
    // Polygon state is freed while the memory manager that BMExit ends is still running.
    Geometry::Free();
    BMExit();
}

// Task registry.

void Archi_application::register_task(Archi_task* task, bool modal) {
    // A modal task registered while another is set goes into the list like any other, and dispatch
    // does not reach it until the first one is unregistered.
    if (modal && !modal_task_) {
        disable_all_tasks();
        modal_task_ = task;
        return;
    }
    // Registering A and then B gives the list B, A, so B is asked first.
    tasks_.insert(tasks_.begin(), task);
}

void Archi_application::unregister_task(Archi_task* task) {
    // The null test matters: without it, a null task passed while no modal task is set would match
    // and enable every listed task.
    if (modal_task_ && modal_task_ == task) {
        modal_task_ = nullptr;
        enable_all_tasks();
        return;
    }
    auto it = std::find(tasks_.begin(), tasks_.end(), task);
    // A task that is not listed is ignored.
    if (it != tasks_.end()) tasks_.erase(it);
}

void Archi_application::disable_all_tasks() {
    for (Archi_task* task : tasks_) task->disable();
}

void Archi_application::enable_all_tasks() {
    for (Archi_task* task : tasks_) task->enable();
}

void Archi_application::set_data_loader(Archi_data_load* loader) {
    data_loader_ = loader;
    // A context made earlier has its own loader to replace; one made later receives data_loader_
    // from project().
    if (project_) project_->set_data_loader(loader);
}

// Owned members.

namespace {
// Null is a constant initializer, in place before any dynamic initialization, so another source
// file may call set_project_maker while the library is still loading, in any order.
project_maker the_project_maker = nullptr;
}

void set_project_maker(project_maker maker) { the_project_maker = maker; }

// `kind` counts only in the call that makes the context; later calls answer the existing one
// whatever they pass.
Archi_project& Archi_application::project(std::uint32_t kind) {
    if (!project_) {
        if (!the_project_maker) throw std::logic_error("no project context can be made: the app layer is not linked");
        // Ownership passes from the maker's unique_ptr to project_, which close_project or
        // release_all deletes.
        project_ = the_project_maker(kind, data_loader_).release();
    }
    return *project_;
}

void Archi_application::close_project() {
    delete project_;
    project_ = nullptr;
}

Archi_progress& Archi_application::progress() {
    if (!progress_) progress_ = new Archi_progress();
    return *progress_;
}

// Dispatch.

namespace {

// Asks one task through one operation, recording its name as the running task's.
struct task_event_caller {
    // Each task asked gets this same record by reference, so what a task leaves in it is what the
    // entry reads through result().
    Archi_event& event;
    bool (Archi_task::*operation)(Archi_event&);
    std::string& running_name;

    bool operator()(Archi_task* task) const {
        // Stored before the operation runs, so code called by the task can ask for the running
        // task's name. The name stays after the walk, at the last task asked.
        running_name = task->name();
        return (task->*operation)(event);
    }
};

}  // namespace

bool Archi_application::dispatch(Archi_event& event, bool (Archi_task::*operation)(Archi_event&)) {
    // The modal task's own answer is dropped: the event counts as handled, and the listed tasks
    // are not asked even when it answers false. Its name is not recorded either.
    if (modal_task_) {
        (modal_task_->*operation)(event);
        return true;
    }
    const task_event_caller call{event, operation, current_task_name_};
    // Tasks register only between events, so the list does not change during the walk.
    for (Archi_task* task : tasks_)
        if (call(task)) return true;
    return false;
}

std::uint32_t Archi_application::menu_command(const void* menu_params) {
    host_slot_41_call();
    // Runs before the tasks are asked, and only on an existing context, so a command does not make
    // one just for this.
    if (project_) project_->drop_stories();
    Archi_event event = Archi_event::menu(menu_params);
    dispatch(event, &Archi_task::menu_command);
    return event.result();
}

std::uint32_t Archi_application::module_command(std::uint32_t code, std::uint32_t version, GSHandle params,
                                                GSHandle result, bool silent) {
    host_slot_41_call();
    if (project_) project_->drop_stories();
    Archi_event event = Archi_event::module_command(code, version, params, result, silent);
    dispatch(event, &Archi_task::module_command);
    return event.result();
}

std::uint32_t Archi_application::project_event(std::uint32_t code, std::uint32_t parameter) {
    host_slot_41_call();
    Archi_event event = Archi_event::project(code, parameter);
    dispatch(event, &Archi_task::project_event);
    // Comes after dispatch, so the tasks handle the event before the context is reset. project(0)
    // makes a context when there is none; Quit is left out, so quitting does not create one here.
    if (code != api::project_event::Quit) project(0).reset_plan();
    if (code == api::project_event::New || code == api::project_event::NewAndReset ||
        code == api::project_event::Open)
        project(0).forget_library_parts();
    // Last, because the calls above would make a new context if this one were deleted first.
    if (code == api::project_event::Closed) close_project();
    return event.result();
}

std::uint32_t Archi_application::element_event(const void* notification) {
    host_slot_41_call();
    Archi_event event = Archi_event::element_notification(notification);
    dispatch(event, &Archi_task::element_event);
    return event.result();
}

std::uint32_t Archi_application::selection_changed(const void* selection) {
    host_slot_41_call();
    Archi_event event = Archi_event::selection(selection);
    dispatch(event, &Archi_task::selection_changed);
    return event.result();
}

std::uint32_t Archi_application::dialog_event(std::uint16_t message, std::uint16_t dialog_id, std::uint16_t item,
                                              std::uint64_t user_data, std::uint64_t message_data) {
    Archi_event event = Archi_event::dialog(message, dialog_id, item, user_data, message_data);
    dispatch(event, &Archi_task::dialog_event);
    return event.result();
}

std::uint32_t Archi_application::module_command_2(std::uint32_t code, std::uint32_t version, std::uint64_t first_word,
                                                  bool flag, std::uint64_t second_word) {
    host_slot_41_call();
    Archi_event event = Archi_event::module_command_2(code, version, first_word, flag, second_word);
    dispatch(event, &Archi_task::module_command_2);
    return event.result();
}

namespace {
// The kind only labels the record, while `operation` decides which task method runs, so a new
// wrapper must choose both to match.
std::uint32_t generic_entry(Archi_application& app, std::uint32_t kind, const void* record,
                            bool (Archi_task::*operation)(Archi_event&)) {
    host_slot_41_call();
    Archi_event event(kind, record);
    app.dispatch(event, operation);
    return event.result();
}
}  // namespace

std::uint32_t Archi_application::event_kind_1(const void* r) {
    return generic_entry(*this, event_kind::generic_1, r, &Archi_task::on_kind_1);
}
std::uint32_t Archi_application::event_kind_2(const void* r) {
    return generic_entry(*this, event_kind::generic_2, r, &Archi_task::on_kind_2);
}
std::uint32_t Archi_application::event_kind_5(const void* r) {
    return generic_entry(*this, event_kind::generic_5, r, &Archi_task::on_kind_5);
}
std::uint32_t Archi_application::event_kind_7(const void* r) {
    return generic_entry(*this, event_kind::generic_7, r, &Archi_task::on_kind_7);
}
std::uint32_t Archi_application::event_kind_10(const void* r) {
    return generic_entry(*this, event_kind::generic_10, r, &Archi_task::on_kind_10);
}
std::uint32_t Archi_application::event_kind_13(const void* r) {
    return generic_entry(*this, event_kind::generic_13, r, &Archi_task::on_kind_13);
}

// Group suspension.

bool Archi_application::groups_suspended() const {
    bool suspended = false;
    if (host::environment(api::code::ISSG, &suspended) != api::err::NoError) return false;
    return suspended;
}

bool Archi_application::suspend_groups(bool wanted) {
    // The tool call below toggles, so it must be skipped when the state is already the wanted one;
    // otherwise it would reverse it.
    if (groups_suspended() == wanted) return true;
    return host::call<api::fn::ElementTool>(api::ElementTool, static_cast<const GS::Guid*>(nullptr), 0,
                                            api::code::SUSP, static_cast<void*>(nullptr)) == api::err::NoError;
}

// Settings query.

setting_key make_setting_key(const char* path, const char* first_subkey, const char* second_subkey) {
    // Path "A" with subkeys null and "B[x]" first becomes "A\B[x]", then splits into path "A\B"
    // and field "x".
    setting_key key;
    key.path = path ? path : "";
    for (const char* subkey : {first_subkey, second_subkey}) {
        if (!subkey || !*subkey) continue;
        if (!key.path.empty()) key.path += '\\';
        key.path += subkey;
    }
    const std::size_t open = key.path.find('[');
    // The closing bracket must be the very last character: "A[x]B" stays whole. Since the text
    // ends in "]", the search below finds one after the "[". "A[x][y]" gives path "A" and field
    // "x".
    if (!key.path.empty() && key.path.back() == ']' && open != std::string::npos) {
        const std::size_t close = key.path.find(']', open + 1);
        key.field = key.path.substr(open + 1, close - open - 1);
        key.path.erase(open);
    }
    return key;
}

void copy_setting_answer(const std::int32_t* numbers, std::size_t number_count, const double* values,
                         std::size_t value_count, const char* text, std::size_t text_size, std::int32_t* count_out,
                         GSHandle* numbers_out, GSHandle* values_out, GSHandle* text_out) {
    *count_out = static_cast<std::int32_t>(number_count);
    *numbers_out = allocate_handle(static_cast<std::int64_t>(number_count * sizeof(std::int32_t)));
    *values_out = allocate_handle(static_cast<std::int64_t>(value_count * sizeof(double)));
    // Counts the values used, apart from the index of the numbers. Numbers 3, 0, 5 with values
    // 1.5, 2.5 pair 3 with 1.5 and 5 with 2.5; the 0 takes none.
    std::size_t next_value = 0;
    for (std::size_t i = 0; i < number_count; ++i) {
        std::memcpy(**numbers_out + i * sizeof(std::int32_t), &numbers[i], sizeof(std::int32_t));
        // One value per positive number, as far as the values reach.
        if (numbers[i] > 0 && next_value < value_count) {
            std::memcpy(**values_out + next_value * sizeof(double), &values[next_value], sizeof(double));
            ++next_value;
        }
    }
    *text_out = allocate_handle(static_cast<std::int64_t>(text_size));
    // `text` is not read when the size is 0, so it may then be null.
    if (text_size > 0) std::memcpy(**text_out, text, text_size);
}

std::int16_t Archi_application::read_setting_values(const char* path, std::int32_t /*number*/,
                                                     const char* first_subkey, const char* second_subkey,
                                                     std::uint32_t request_code, std::int32_t* count,
                                                     GSHandle* numbers, GSHandle* values, GSHandle* text) {
    if (!count || !numbers || !values || !text) return static_cast<std::int16_t>(ErrParam);
    // Both early answers leave the caller's handles as they were; only past this point are they
    // set to null.
    if (!data_loader_) return -1;
    const setting_key key = make_setting_key(path, first_subkey, second_subkey);
    *numbers = nullptr;
    *values = nullptr;
    *text = nullptr;
    return project(0).answer_setting_query(key, request_code, count, numbers, values, text);
}

}  // namespace Archi_frame

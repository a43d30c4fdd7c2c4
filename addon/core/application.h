// The application object: everything that lives as long as the add-on is loaded. It holds
// the registered tasks (asked newest first), the optional modal task that takes every
// event while it is set, the project settings loader, the project context, what the layers
// keep (the language settings), the name of the task being asked, a progress helper and the
// add-on's file name. The host boundary forwards every callback to one of its event entries.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/required_names.h"
#include "core/project_queries.h"
#include "platform/gsroot/GSTypes.hpp"



namespace Archi_frame {

class Archi_task;
class Archi_data_load;
class Archi_event;
class Archi_progress;
class Archi_project;

class Archi_application : public Archi_application_services {
public:
    // Folder names of the add-on's files: the host maker's, the tools' and the host version's.
    static constexpr const char* host_maker_folder_name = api::required_names::host_maker_folder;
    static constexpr const char* tools_folder_name = "TarnwickTools";
    static constexpr const char* host_version_folder_name = api::required_names::host_version_folder;

    Archi_application();
    ~Archi_application();
    Archi_application(const Archi_application&) = delete;
    Archi_application& operator=(const Archi_application&) = delete;

    // Starts the host memory manager and keeps the add-on's file name.
    void init(const std::string& file_name);
    // Frees the host polygon library's state and ends the host memory manager.
    void exit();
    // What unloading the library does: deletes the listed tasks, the project context, the
    // progress helper and the language settings, and empties every field. An add-on linked into the host's own
    // process (the in-process test host) is never unloaded; it calls this instead.
    void release_all();

    // A modal task, while none is set, disables the listed tasks and becomes the only
    // receiver of events; any other task goes to the front of the list (duplicates kept).
    void register_task(Archi_task* task, bool modal = false);
    // The modal task: cleared and the listed tasks enabled; otherwise its first occurrence
    // in the list is removed. The task is not deleted.
    void unregister_task(Archi_task* task);
    void disable_all_tasks();
    void enable_all_tasks();
    const std::vector<Archi_task*>& tasks() const { return tasks_; }
    Archi_task* modal_task() const { return modal_task_; }

    void set_data_loader(Archi_data_load* loader);
    Archi_data_load* data_loader() const { return data_loader_; }

    // The project context, created on first use (every caller passes 0).
    Archi_project& project(std::uint32_t kind = 0);
    bool has_project() const { return project_ != nullptr; }
    // Deletes the project context; the next project() makes a new one.
    void close_project();

    Archi_progress& progress();

    // An object a layer above keeps for as long as the add-on is loaded, one of each type:
    // made on first use, deleted by release_all (as the language settings are).
    template <class T>
    T& kept() {
        std::shared_ptr<void>& slot = kept_[&kept_key<T>];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    std::string current_task_name() const { return current_task_name_; }
    const std::string& file_name() const { return file_name_; }

    // Event entries: each wraps its arguments in an event record, offers it to the tasks and
    // answers the record's result word.
    std::uint32_t menu_command(const void* menu_params);
    std::uint32_t module_command(std::uint32_t code, std::uint32_t version, GSHandle params, GSHandle result,
                                 bool silent);
    std::uint32_t project_event(std::uint32_t code, std::uint32_t parameter);
    std::uint32_t element_event(const void* notification);
    std::uint32_t selection_changed(const void* selection);
    std::uint32_t dialog_event(std::uint16_t message, std::uint16_t dialog_id, std::uint16_t item,
                               std::uint64_t user_data, std::uint64_t message_data);
    std::uint32_t module_command_2(std::uint32_t code, std::uint32_t version, std::uint64_t first_word, bool flag,
                                   std::uint64_t second_word);
    std::uint32_t event_kind_1(const void* record);
    std::uint32_t event_kind_2(const void* record);
    std::uint32_t event_kind_5(const void* record);
    std::uint32_t event_kind_7(const void* record);
    std::uint32_t event_kind_10(const void* record);
    std::uint32_t event_kind_13(const void* record);

    // Offers a record to the tasks through one task operation: to the modal task alone when
    // one is set, otherwise to the listed tasks front to back until one answers true,
    // recording each asked task's name. Answers whether a task handled it.
    bool dispatch(Archi_event& event, bool (Archi_task::*operation)(Archi_event&));

    // Whether the host's element groups are suspended ('ISSG'); false when the host fails.
    bool groups_suspended() const;
    // Puts the groups into the wanted state ('SUSP' toggles); true when they are in it.
    bool suspend_groups(bool wanted);

    // A query of the project settings store answered in new host handles: the count of
    // numbers, the numbers (i32), the values (doubles) and the result text. The path is
    // `path`, then each given, non-empty subkey after a "\"; a trailing "[field]" names the
    // field asked for. Answers ErrParam for a missing result pointer, -1 without a data
    // loader, otherwise the store's code (the handles stay null unless it is 0).
    std::int16_t read_setting_values(const char* path, std::int32_t number, const char* first_subkey,
                                     const char* second_subkey, std::uint32_t request_code, std::int32_t* count,
                                     GSHandle* numbers, GSHandle* values, GSHandle* text);

private:
    std::vector<Archi_task*> tasks_;
    Archi_data_load* data_loader_ = nullptr;
    Archi_task* modal_task_ = nullptr;
    Archi_project* project_ = nullptr;
    template <class T>
    static inline const char kept_key = 0;
    std::map<const void*, std::shared_ptr<void>> kept_;
    std::string current_task_name_;
    Archi_progress* progress_ = nullptr;
    std::string file_name_;
};

// What makes the project context: the composition root, which knows every layer, gives it
// when the add-on's code is loaded (app/layer_wiring.cpp).
using project_maker = std::unique_ptr<Archi_project> (*)(std::uint32_t kind, Archi_data_load* loader);
void set_project_maker(project_maker maker);

// The one application object of the library.
Archi_application& application();

// Calls host service 41 with true, as every entry from the host does first.
void host_slot_41_call();

// The key path and field name of a settings query: `path`, then each given, non-empty
// subkey after a "\" (none in front of an empty path); a trailing "]" after a "[" makes the
// text between the first "[" and the next "]" the field and cuts the path before the "[".
struct setting_key {
    std::string path;
    std::string field;
};
setting_key make_setting_key(const char* path, const char* first_subkey, const char* second_subkey);

// Copies a settings answer into new host handles: the count of numbers, the numbers, and
// for each positive number the next value, never more values than the answer holds.
void copy_setting_answer(const std::int32_t* numbers, std::size_t number_count, const double* values,
                         std::size_t value_count, const char* text, std::size_t text_size, std::int32_t* count_out,
                         GSHandle* numbers_out, GSHandle* values_out, GSHandle* text_out);

}  // namespace Archi_frame

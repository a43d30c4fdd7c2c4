// Tasks: every menu command, notification handler, dialog and message of the add-on is an
// Archi_task that the application asks, event by event, whether it handles the event.
// The project settings loader derives from the similar Archi_data_load.
#pragma once
#include <cstdint>
#include <string>

namespace Archi_frame {

class Archi_event;
class Archi_settings_handle;
class Archi_project_settings;

class Archi_task {
public:
    Archi_task() = default;
    Archi_task(const Archi_task&) = default;
    Archi_task& operator=(const Archi_task&) = default;
    virtual ~Archi_task();

    // One operation per event kind; true stops the walk over the task list. The defaults
    // handle nothing.
    virtual bool on_unused(Archi_event& event);
    virtual bool on_kind_13(Archi_event& event);
    virtual bool dialog_event(Archi_event& event);
    virtual bool on_kind_10(Archi_event& event);
    virtual bool selection_changed(Archi_event& event);
    virtual bool element_event(Archi_event& event);
    virtual bool on_kind_7(Archi_event& event);
    virtual bool project_event(Archi_event& event);
    virtual bool on_kind_5(Archi_event& event);
    virtual bool module_command_2(Archi_event& event);
    virtual bool module_command(Archi_event& event);
    virtual bool menu_command(Archi_event& event);
    virtual bool on_kind_2(Archi_event& event);
    virtual bool on_kind_1(Archi_event& event);
    // Called for every listed task while a modal task is set, and when it goes.
    virtual bool disable();
    virtual bool enable();
    // The task's name: the title of its undo step and the running task name of fault texts.
    virtual std::string name() const = 0;

    bool enabled() const { return enabled_; }

protected:
    // The one body of every event operation that a task does not override.
    static bool unhandled(Archi_event& event);

private:
    bool enabled_ = true;
};

// The base of the project settings loader: the data version of the stored settings and
// whether they are kept in the project as the add-on's data.
class Archi_data_load {
public:
    Archi_data_load(std::uint32_t data_version, bool kept_in_project)
        : kept_in_project_(kept_in_project), data_version_(data_version) {}
    virtual ~Archi_data_load();

    // Fills the empty settings store with every setting and its default; `number` is 0.
    virtual void register_settings(Archi_settings_handle& store, std::int32_t number) = 0;
    // Hook after the store was loaded from the project.
    virtual bool loaded(Archi_project_settings& store);
    virtual bool disable();
    virtual bool enable();

    std::uint32_t version() const { return data_version_; }
    bool kept_in_project() const { return kept_in_project_; }
    bool enabled() const { return enabled_; }

private:
    bool enabled_ = true;
    bool kept_in_project_ = false;
    std::uint32_t data_version_ = 0;
};

}  // namespace Archi_frame

// Archi_task's default handlers: each kind of event routed to its virtual, which declines
// unless a task overrides it.
#include "core/task.h"

namespace Archi_frame {

// Gives tasks their fallback behaviour: every event operation passes its event to the static
// `unhandled`, whose false lets the walk over the task list go on to the next task. A derived task
// therefore overrides just the operations it wants to answer. Disabling and enabling only set a
// flag; no handler here looks at it, so it acts solely through callers that read `enabled()`.
Archi_task::~Archi_task() = default;

bool Archi_task::unhandled(Archi_event&) { return false; }

bool Archi_task::on_unused(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_13(Archi_event& event) { return unhandled(event); }
bool Archi_task::dialog_event(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_10(Archi_event& event) { return unhandled(event); }
bool Archi_task::selection_changed(Archi_event& event) { return unhandled(event); }
bool Archi_task::element_event(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_7(Archi_event& event) { return unhandled(event); }
bool Archi_task::project_event(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_5(Archi_event& event) { return unhandled(event); }
bool Archi_task::module_command_2(Archi_event& event) { return unhandled(event); }
bool Archi_task::module_command(Archi_event& event) { return unhandled(event); }
bool Archi_task::menu_command(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_2(Archi_event& event) { return unhandled(event); }
bool Archi_task::on_kind_1(Archi_event& event) { return unhandled(event); }

bool Archi_task::disable() {
    enabled_ = false;
    return true;
}

bool Archi_task::enable() {
    enabled_ = true;
    return true;
}

Archi_data_load::~Archi_data_load() = default;

// The default hook leaves the loaded store as it is and answers true.
bool Archi_data_load::loaded(Archi_project_settings&) { return true; }

// This flag is separate from a task's: the classes share no base.
bool Archi_data_load::disable() {
    enabled_ = false;
    return true;
}

bool Archi_data_load::enable() {
    enabled_ = true;
    return true;
}

}  // namespace Archi_frame

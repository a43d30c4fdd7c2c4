// The "Reference Frames" task: one undo step, the caches emptied, the current story's
// settings read and one referencing run with the host's progress window.
#include "framing/schedules/reference_panels.h"

#include "attributes/spec_cache.h"
#include "attributes/story_list.h"
#include "core/addon_menu.h"
#include "core/application.h"
#include "core/localised_strings.h"
#include "core/project.h"
#include "core/undo_progress.h"
#include "elements/plan.h"
#include "framing/placement/task_strings.h"
#include "framing/referencing/reference_run.h"
#include "library/library.h"

using namespace Archi_frame;

namespace KVRFraming {

namespace {
constexpr std::int16_t title_text = 13;
constexpr std::int16_t process_text = 14;
}  // namespace

bool reference_panels::menu_command(Archi_event& event) {
    if (!is_addon_menu(event) || event.menu_item_index() != menu_item::reference_frames) return false;
    undo_step_guard undo(name());
    application().project().lib_cache().clear();
    application().project().spec_cache().flush();
    reference_frames();
    return true;
}

void reference_panels::reference_frames() {
    // The stories as the host has them now.
    application().project().drop_stories();
    const referencing_settings settings =
        read_referencing_settings(application().project().stories().current_story().index());
    Archi_progress progress;
    progress.open(load_resource_string(task_strings, title_text), 1);
    progress.next_phase(load_resource_string(task_strings, process_text), referencing_steps);
    reference_frames_run(settings, progress);
    progress.advance(1);
    application().project().plan().rebuild();
    progress.close();
}

}  // namespace KVRFraming

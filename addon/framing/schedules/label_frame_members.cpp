// The menu claim of "Label and Schedule" until labels and schedules are built.
#include "framing/schedules/label_frame_members.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool label_frame_members::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::label_and_schedule;
}

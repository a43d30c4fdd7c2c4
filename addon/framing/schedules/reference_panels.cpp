// The menu claim of "Reference Frames" until panel referencing is built.
#include "framing/schedules/reference_panels.h"

#include "core/addon_menu.h"

namespace KVRFraming {

bool reference_panels::menu_command(Archi_frame::Archi_event& event) {
    return Archi_frame::is_addon_menu(event) && event.menu_item_index() == Archi_frame::menu_item::reference_frames;
}

}  // namespace KVRFraming

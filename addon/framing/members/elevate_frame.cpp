// The menu claim of "Save Custom Frame" until frame elevations are built.
#include "framing/members/elevate_frame.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool elevate_frame::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::save_custom_frame;
}

// The macro manager's menu handler, which answers no item the menu can produce.
#include "framing/dialogs/macro_manager.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool macro_manager::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == -1;
}

// The menu claim of "Dimension Members" until frame elevations are built.
#include "framing/members/dimension_frame.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool dimension_frame::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::dimension_members;
}

// The menu claims of the member cutting and trimming commands until member editing is built.
#include "framing/members/editing_functions.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool editing_functions::menu_command(Archi_event& event) {
    if (!is_addon_menu(event)) return false;
    const std::int16_t item = event.menu_item_index();
    return item == menu_item::cut_selected_members || item == menu_item::cut_overlapping_members ||
           item == menu_item::trim_members_to_outline;
}

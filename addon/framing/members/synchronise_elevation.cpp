#include "framing/members/synchronise_elevation.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool synchronise_elevation::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::elevate_frames;
}

bool synchronise_elevation::project_event(Archi_event&) { return false; }

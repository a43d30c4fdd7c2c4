// The menu claim of "Elevate Frames" and its project-event handler until frame elevations
// are built.
#include "framing/members/synchronise_elevation.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool synchronise_elevation::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::elevate_frames;
}

bool synchronise_elevation::project_event(Archi_event&) { return false; }

// The menu claim of "Find and Select Members..." until its palette is built.
#include "framing/dialogs/find_and_select_dlg.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool find_and_select_dlg::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::find_and_select_members;
}

bool find_and_select_dlg::selection_changed(Archi_event&) { return false; }

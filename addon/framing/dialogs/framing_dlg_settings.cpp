// The menu claim of "Wall Framing Settings" until its dialog is built.
#include "framing/dialogs/framing_dlg_settings.h"

#include "core/addon_menu.h"

using namespace Archi_frame;

bool framing_dlg_settings::menu_command(Archi_event& event) {
    return is_addon_menu(event) && event.menu_item_index() == menu_item::wall_framing_settings;
}

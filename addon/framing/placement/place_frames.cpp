#include "framing/placement/place_frames.h"

#include "api/host_codes.h"
#include "core/addon_menu.h"
#include "core/event.h"

using namespace Archi_frame;

bool place_frames::menu_command(Archi_event& event) { return is_addon_menu(event); }

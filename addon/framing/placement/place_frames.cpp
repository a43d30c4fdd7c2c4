#include "framing/placement/place_frames.h"

#include "api/host_codes.h"
#include "core/addon_menu.h"
#include "core/event.h"

using namespace Archi_frame;

bool place_frames::menu_command(Archi_event& event) { return is_addon_menu(event); }

bool place_frames::project_event(Archi_event& event) {
    if (event.code() == api::project_event::Open)
        open_pending_ = true;
    else if (event.code() == api::project_event::ModelReady)
        open_pending_ = false;
    return false;
}

bool place_frames::element_event(Archi_event&) { return false; }

#include "framing/placement/place_frames.h"

#include "api/host_codes.h"
#include "core/addon_menu.h"
#include "core/event.h"

using namespace Archi_frame;

bool place_frames::menu_command(Archi_event& event) { return is_addon_menu(event); }

bool place_frames::project_event(Archi_event& event) {
    if (event.code() == api::project_event::Open)
        remembered_event_ = event.code();
    else if (event.code() == api::project_event::ModelReady)
        remembered_event_ = 0;
    return false;
}

bool place_frames::element_event(Archi_event&) { return false; }

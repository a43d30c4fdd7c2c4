#include "framing/placement/update_frame.h"

#include "core/event.h"

bool update_frame::element_event(Archi_frame::Archi_event&) { return false; }

// "Elevate Frames" (item 5), and the keeping of frame elevations in step with their frames
// on project events. The command comes with frame elevations; until then the claimed item
// shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class synchronise_elevation : public Archi_frame::Archi_task {
public:
    synchronise_elevation() = default;

    std::string name() const override { return "Synchronise Elevation"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    bool project_event(Archi_frame::Archi_event& event) override;
};

// "Save Custom Frame" (item 11): stores an edited elevation back into its frame. Its name
// is "Update Frame", the same as update_frame's. The command comes with frame elevations;
// until then the claimed item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class elevate_frame : public Archi_frame::Archi_task {
public:
    elevate_frame() = default;

    std::string name() const override { return "Update Frame"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

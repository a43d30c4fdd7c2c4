// "Dimension Members" (item 12). It also owns the lookup of the frame object that the
// member commands act on. The command comes with frame elevations; until then the claimed
// item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class dimension_frame : public Archi_frame::Archi_task {
public:
    dimension_frame() = default;

    std::string name() const override { return "Dimension Frame"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

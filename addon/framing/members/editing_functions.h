// "Cut Selected Members", "Cut Overlapping Members" and "Trim Members to Outline" (items 14,
// 15 and 16). The commands come with member editing; until then the claimed items show
// nothing and change nothing.
#pragma once
#include <string>

#include "core/task.h"

class editing_functions : public Archi_frame::Archi_task {
public:
    editing_functions() = default;

    std::string name() const override { return "Edit Members"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

// "Reference Frames" (item 4): numbers the frames' panels for delivery in order of their
// distance from the truck drop-off point. The command comes with panel referencing; until
// then the claimed item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

namespace KVRFraming {

class reference_panels : public Archi_frame::Archi_task {
public:
    reference_panels() = default;

    std::string name() const override { return "Reference Panels"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

}  // namespace KVRFraming

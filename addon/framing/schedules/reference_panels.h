// "Reference Frames" (item 4): gives the frames of the current story that have no marker
// yet their panel identifiers in delivery order from the truck drop-off point, with a
// marker each, and refreshes the junction texts of every frame of the story
// (framing/referencing).
#pragma once
#include <string>

#include "core/task.h"

namespace KVRFraming {

class reference_panels : public Archi_frame::Archi_task {
public:
    reference_panels() = default;

    std::string name() const override { return "Reference Panels"; }
    bool menu_command(Archi_frame::Archi_event& event) override;

    // Reads the settings of the current story and runs with the progress window.
    void reference_frames();
};

}  // namespace KVRFraming

// The task registered first and therefore asked last: it claims every item of the add-on's
// menu, so that no unclaimed item runs further, and runs "Place Frames", "Update Frames",
// the junction flips ("Flip Junction", "Corner to Mitre") and "Flip Frame Orientation".
// It watches project events (an opened project is followed by the window change) and the
// notifications about walls and their frames. The commands come with frame placement;
// until then a claimed item shows nothing and changes nothing.
#pragma once
#include <cstdint>
#include <string>

#include "core/task.h"

class place_frames : public Archi_frame::Archi_task {
public:
    place_frames() = default;

    std::string name() const override { return "Place Frames"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    bool project_event(Archi_frame::Archi_event& event) override;
    bool element_event(Archi_frame::Archi_event& event) override;

    // 4 between a project's opening and the window change that follows it, else 0.
    std::uint32_t remembered_event() const { return remembered_event_; }

private:
    std::uint32_t remembered_event_ = 0;
};

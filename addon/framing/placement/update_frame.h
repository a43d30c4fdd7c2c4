// Keeps placed frames' update flags in step. A frame part's script raises "WF_UpdateAll"
// above 1 while it rebuilds its members; when the host reports a frame object new, changed
// or edited, this task sets the value back to 1. It answers false, so the other tasks hear
// the same notification.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "core/task.h"
#include "platform/gsroot/Guid.hpp"

class update_frame : public Archi_frame::Archi_task {
public:
    update_frame() = default;

    std::string name() const override { return "Update Frame"; }
    bool element_event(Archi_frame::Archi_event& event) override;

    // header104: the element's head, given its database index on return.
    void reset_update_flag(void* header104);
    // The position of "WF_UpdateAll" in the part's parameter list, -1 when it has none (a
    // parameter at position 0 is a parameter like any other); cached per library part and
    // checked by name at the cached position, so a reloaded library cannot point it at
    // another parameter.
    std::int32_t update_flag_index(std::int32_t library_index);
    // Whether the element's stored "WF_UpdateAll" at the position is above 1; true when the
    // stored parameters cannot tell, so that the parameters are opened and looked at.
    bool flag_raised(const API_Guid& guid, std::int32_t position);

private:
    std::map<std::int32_t, std::int32_t> cache_;  // library index -> parameter position
};

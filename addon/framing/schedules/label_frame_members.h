// "Label and Schedule" (item 13): labels the members and panels of an elevation and writes
// their schedules. The command comes with labels and schedules; until then the claimed
// item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class label_frame_members : public Archi_frame::Archi_task {
public:
    label_frame_members() = default;

    std::string name() const override { return "Label Frame Members"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

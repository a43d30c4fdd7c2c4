// Keeps placed frames' update flags in step: reacts to notifications about objects (new,
// changed, edited). It handles no other event. The reaction comes with frame placement.
#pragma once
#include <string>

#include "core/task.h"

class update_frame : public Archi_frame::Archi_task {
public:
    update_frame() = default;

    std::string name() const override { return "Update Frame"; }
    bool element_event(Archi_frame::Archi_event& event) override;
};

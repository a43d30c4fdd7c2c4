// The framing macro manager dialog. It answers only the menu item -1, which the menu never
// produces, so no command reaches it.
#pragma once
#include <string>

#include "core/task.h"

class macro_manager : public Archi_frame::Archi_task {
public:
    macro_manager() = default;

    std::string name() const override { return "Framing Macro Manager Dialog"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

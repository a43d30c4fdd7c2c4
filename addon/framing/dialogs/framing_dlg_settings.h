// "Wall Framing Settings" (item 1): the framing settings dialog. The dialog comes with the
// framing settings dialogs; until then the claimed item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class framing_dlg_settings : public Archi_frame::Archi_task {
public:
    framing_dlg_settings() = default;

    std::string name() const override { return "Settings Dialog"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
};

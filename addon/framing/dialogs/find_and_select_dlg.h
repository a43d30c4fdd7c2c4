// "Find and Select Members..." (item 17): the find-and-select palette, refreshed on
// selection changes while it is shown. The palette comes with the framing dialogs; until
// then the claimed item shows nothing and changes nothing.
#pragma once
#include <string>

#include "core/task.h"

class find_and_select_dlg : public Archi_frame::Archi_task {
public:
    find_and_select_dlg() = default;

    std::string name() const override { return "Find and Select Dialog"; }
    bool menu_command(Archi_frame::Archi_event& event) override;
    bool selection_changed(Archi_frame::Archi_event& event) override;
};

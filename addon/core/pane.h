// Archi_pane: the base of everything the add-on shows on screen (messages, dialogs). It
// carries nothing itself; the dialog framework builds on it.
#pragma once

namespace Archi_frame {

class Archi_pane {
public:
    virtual ~Archi_pane() = default;
};

}  // namespace Archi_frame

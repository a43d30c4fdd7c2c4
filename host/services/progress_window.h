// The progress window as the host keeps it while the add-on shows it, and the callback
// through which whoever runs the host may show it as it changes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace host {

// The host's progress window.
struct ProgressWindow {
    bool open = false;
    std::string title;
    std::uint16_t phases = 0;
    std::string phase;
    std::uint32_t maximum = 0;
    std::uint32_t value = 0;
    int updates = 0;
};

// Called with the window after every change the add-on makes to it (open, phase, value,
// close); an empty function shows nothing.
using ProgressDisplay = std::function<void(const ProgressWindow&)>;

}  // namespace host

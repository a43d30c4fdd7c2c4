// The progress window as the host shows it, and its live display on a terminal: one line
// naming the window, its phase and how far the phase is, drawn again in place as it moves.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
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

// "Placing Frames: Writing frames 42%": the title, the phase, and the value as a whole
// percentage of the phase's maximum (capped at 100; left out when the phase has none).
std::string progress_line(const ProgressWindow& w);

// The live display for an error stream: on a terminal, the progress line redrawn in place
// whenever its text changes and wiped when the window closes; elsewhere (a file or a pipe)
// nothing, so that what is written there stays the run's messages alone.
ProgressDisplay live_progress(std::ostream& out, bool terminal);

}  // namespace host

// The progress window's live display on a terminal: one line naming the window, its phase
// and how far the phase is, drawn again in place as it moves.
#pragma once
#include <ostream>
#include <string>

#include "host/services/progress_window.h"

namespace host {

// "Placing Frames: Writing frames 42%": the title, the phase, and the value as a whole
// percentage of the phase's maximum (capped at 100; left out when the phase has none).
std::string progress_line(const ProgressWindow& w);

// The live display for an error stream: on a terminal, the progress line redrawn in place
// whenever its text changes and wiped when the window closes; elsewhere (a file or a pipe)
// nothing, so that what is written there stays the run's messages alone.
ProgressDisplay live_progress(std::ostream& out, bool terminal);

}  // namespace host

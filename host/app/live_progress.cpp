// The progress window's line on a terminal: its text and its redrawing in place.
#include "host/app/live_progress.h"

#include <algorithm>
#include <memory>

namespace host {

namespace {

// Back to the start of the line, and the rest of the line cleared.
constexpr const char* kLineStart = "\r";
constexpr const char* kClearToEnd = "\x1b[K";

}  // namespace

std::string progress_line(const ProgressWindow& w) {
    std::string line = w.title;
    if (!w.phase.empty()) line += (line.empty() ? "" : ": ") + w.phase;
    if (w.maximum > 0) {
        const std::uint64_t percent = std::min<std::uint64_t>(100, std::uint64_t(w.value) * 100 / w.maximum);
        line += (line.empty() ? "" : " ") + std::to_string(percent) + "%";
    }
    return line;
}

ProgressDisplay live_progress(std::ostream& out, bool terminal) {
    if (!terminal) return {};
    // The line on show, so that a value that moves no whole percent writes nothing.
    auto shown = std::make_shared<std::string>();
    return [&out, shown](const ProgressWindow& w) {
        if (!w.open) {
            if (!shown->empty()) out << kLineStart << kClearToEnd << std::flush;
            shown->clear();
            return;
        }
        std::string line = progress_line(w);
        if (line == *shown) return;
        out << kLineStart << line << kClearToEnd << std::flush;
        *shown = std::move(line);
    };
}

}  // namespace host

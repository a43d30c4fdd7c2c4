// The progress window live on the error stream: its one line of title, phase and percent,
// redrawn in place on a terminal, and nothing at all written where stderr is not one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "host/app/live_progress.h"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using fake::dispatch;
namespace code = api::code;

struct Line_case {
    const char* title;
    const char* phase;
    std::uint32_t maximum, value;
    const char* line;
};

class ProgressLines : public ::testing::TestWithParam<Line_case> {};

TEST_P(ProgressLines, NameTheWindowItsPhaseAndTheWholePercent) {
    const Line_case& c = GetParam();
    host::ProgressWindow w;
    w.open = true;
    w.title = c.title;
    w.phase = c.phase;
    w.maximum = c.maximum;
    w.value = c.value;
    EXPECT_EQ(host::progress_line(w), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLines,
    ::testing::Values(Line_case{"Placing Frames", "", 0, 0, "Placing Frames"},
                      Line_case{"Placing Frames", "Placing Frame 3 of 8", 0, 0, "Placing Frames: Placing Frame 3 of 8"},
                      Line_case{"Placing Frames", "Placing Frame 3 of 8", 8, 0, "Placing Frames: Placing Frame 3 of 8 0%"},
                      Line_case{"Placing Frames", "Writing", 3, 1, "Placing Frames: Writing 33%"},  // rounded down
                      Line_case{"Placing Frames", "Writing", 3, 3, "Placing Frames: Writing 100%"},
                      Line_case{"Placing Frames", "Writing", 3, 7, "Placing Frames: Writing 100%"},  // past the end
                      // A value near the top of its range counts without overflowing.
                      Line_case{"Placing Frames", "Writing", 4294967295u, 4294967294u, "Placing Frames: Writing 99%"},
                      Line_case{"", "Writing", 2, 1, "Writing 50%"}));

// The add-on's calls of one run with the progress window: open, a phase of four, three
// values (the middle one moving no whole percent), close.
class LiveProgress : public Started_host {
protected:
    void run_window() {
        std::uint16_t phases = 1;
        std::uint32_t maximum = 400, one = 1, none = 0, rest = 398;
        ASSERT_EQ(dispatch(api::InterfaceCall, code::IPWD, const_cast<char*>("Placing Frames"), &phases), 0);
        ASSERT_EQ(dispatch(api::InterfaceCall, code::SPRP, const_cast<char*>("Placing Frame 1 of 1"), &maximum), 0);
        ASSERT_EQ(dispatch(api::InterfaceCall, code::IPRV, &one), 0);
        ASSERT_EQ(dispatch(api::InterfaceCall, code::IPRV, &one), 0);   // 2 of 400: still 0%
        ASSERT_EQ(dispatch(api::InterfaceCall, code::IPRV, &none), 0);
        ASSERT_EQ(dispatch(api::InterfaceCall, code::IPRV, &rest), 0);
        ASSERT_EQ(dispatch(api::InterfaceCall, code::CPWD), 0);
    }
    const std::vector<std::string> kLog = {
        "progress open 'Placing Frames' phases=1",
        "progress phase 'Placing Frame 1 of 1' max=400",
        "progress close 'Placing Frames'",
    };
};

TEST_F(LiveProgress, OnATerminalOneLineIsRedrawnAsItChangesAndWipedAtTheClose) {
    std::ostringstream err;
    host.set_progress_display(host::live_progress(err, true));
    run_window();
    EXPECT_EQ(err.str(),
              "\rPlacing Frames\x1b[K"
              "\rPlacing Frames: Placing Frame 1 of 1 0%\x1b[K"
              "\rPlacing Frames: Placing Frame 1 of 1 100%\x1b[K"
              "\r\x1b[K");
    EXPECT_EQ(err.str().find('\n'), std::string::npos) << "the line is redrawn, never repeated";
    EXPECT_EQ(host.log(), kLog);
}

TEST_F(LiveProgress, ElsewhereNothingIsWrittenAndTheLogKeepsThePhases) {
    std::ostringstream err;
    host.set_progress_display(host::live_progress(err, false));
    run_window();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(host.log(), kLog);
}

}  // namespace

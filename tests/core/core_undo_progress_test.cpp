// Undo steps, the progress window and group suspension around a command, on the normal
// way out and when the command throws, as the host records them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/exceptions.h"
#include "core/undo_progress.h"
#include "core_fixture.h"

namespace {

using namespace Archi_frame;

// The tests hand a lambda to add_probe and run it through the host's menu command with the same
// item number, so guards and exceptions pass through the command handling around it.
class Command_frame : public core_test::Host_test {
protected:
    // The host's log lines from `from` on that start with one of the prefixes.
    std::vector<std::string> log_of(std::size_t from, std::initializer_list<const char*> prefixes) {
        std::vector<std::string> out;
        // The inner loop goes on after a match, so a line that fits two prefixes is returned
        // twice. Pass prefixes of which none begins with another.
        for (std::size_t i = from; i < host().log().size(); ++i)
            for (const char* p : prefixes)
                if (host().log()[i].rfind(p, 0) == 0) out.push_back(host().log()[i]);
        return out;
    }
};

TEST_F(Command_frame, OneUndoStepNamedAfterTheTaskAroundTheProgressWindow) {
    start();
    // Both ways out are held to the same five log lines; only the number of dialogs shown differs.
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the command throws" : "the command ends normally");
        // The dialog list, the log and the undo steps outlive a round. The list is cleared and the
        // other two are measured from their present size, so the second round does not count the
        // first.
        DG::ClearShown();
        const std::size_t from = host().log().size();
        const std::size_t steps = host().undo_steps().size();
        add_probe(2, [throws] {
            // Declared before the progress object and therefore destroyed after it. When the
            // exception unwinds the probe, the window closes first and the undo step last, which
            // is the order the log lines below require.
            undo_step_guard step("Probe Task");
            Archi_progress progress;
            progress.open("Placing", 2);
            progress.next_phase("Collecting", 3);
            progress.advance(1);
            if (throws) throw std::runtime_error("failed half way");
            // The throwing round never gets here, so there the destructor closes the window. In
            // the normal round the destructor runs after this call and must not log a second
            // close, or there would be six lines.
            progress.close();
        });
        // Zero is expected in the throwing round too: the exception is dealt with inside the
        // command handling and does not reach the host.
        EXPECT_EQ(host().menu_command(32401, 2), 0);
        ASSERT_EQ(host().undo_steps().size(), steps + 1);
        EXPECT_EQ(host().undo_steps().back().name, "Probe Task");
        EXPECT_TRUE(host().undo_steps().back().closed);
        EXPECT_FALSE(host().undo_step_open());
        EXPECT_FALSE(host().progress_window_open());
        const std::vector<std::string> lines = log_of(from, {"undo step", "progress"});
        ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
        EXPECT_EQ(lines[0], "undo step open 'Probe Task'");
        EXPECT_EQ(lines[1], "progress open 'Placing' phases=2");
        EXPECT_EQ(lines[2], "progress phase 'Collecting' max=3");
        EXPECT_EQ(lines[3], "progress close 'Placing'");
        EXPECT_EQ(lines[4].rfind("undo step close 'Probe Task'", 0), 0u) << lines[4];
        EXPECT_EQ(DG::ShownDialogs().size(), throws ? 1u : 0u);
    }
}

TEST_F(Command_frame, ARefusedUndoStepClosesNothing) {
    start();
    // Both start at the opposite of the expected value, so the test fails if the probe does not
    // run.
    bool inner_opened = true, outer_open_after_inner = false;
    add_probe(2, [&] {
        undo_step_guard outer("Outer");
        {
            undo_step_guard inner("Inner");  // the host refuses a second open step
            // Read while the inner guard is alive; its destructor runs at the brace below and must
            // leave the outer step open.
            inner_opened = inner.opened();
        }
        outer_open_after_inner = host().undo_step_open();
    });
    host().menu_command(32401, 2);
    EXPECT_FALSE(inner_opened);
    EXPECT_TRUE(outer_open_after_inner) << "the refused inner step closed the outer one";
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps().front().name, "Outer");
    EXPECT_TRUE(host().undo_steps().front().closed);
    // A guard that tried to close a step it had not opened, or closed one twice, could leave the
    // step list looking right, so the log is searched for the host's refusal as well.
    for (const std::string& line : host().log())
        EXPECT_EQ(line.find("refused: no step is open"), std::string::npos) << line;
}

TEST_F(Command_frame, APhaseShowsExactlyItsTextAfterOpenAndThePrefixBeforeItLater) {
    start();
    const std::size_t from = host().log().size();
    add_probe(2, [] {
        Archi_progress progress;
        // Set before the window is opened, this prefix must not show in the first phase. The one
        // set between the phases is joined to the text with nothing added, giving "Frame 2: Phase
        // two".
        progress.set_prefix("stale: ");
        progress.open("Title", 1);
        progress.next_phase("Phase one", 1);
        progress.set_prefix("Frame 2: ");
        progress.next_phase("Phase two", 4);
        progress.close();
    });
    host().menu_command(32401, 2);
    const std::vector<std::string> lines = log_of(from, {"progress phase"});
    EXPECT_EQ(lines, (std::vector<std::string>{"progress phase 'Phase one' max=1",
                                               "progress phase 'Frame 2: Phase two' max=4"}));
}

TEST_F(Command_frame, CancelledOnlyWhenTheHostReportsTheUsersStop) {
    start();
    std::vector<bool> answers;
    add_probe(2, [&] {
        Archi_progress progress;
        progress.open("Title", 1);
        answers.push_back(progress.cancelled());
        host().user().cancel_progress(true);
        answers.push_back(progress.cancelled());
        // Withdraws the simulated stop so that it does not remain set in the host. The window is
        // left for the destructor to close, which is checked after the command.
        host().user().cancel_progress(false);
    });
    host().menu_command(32401, 2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(host().progress_window_open());
}

TEST_F(Command_frame, GroupsSuspendedByACommandAreResumedWhenItThrows) {
    start();
    bool suspended_inside = false;
    add_probe(2, [&] {
        group_suspension_guard groups;
        suspended_inside = host().groups_suspended();
        // Leaves the probe while the groups are suspended, so only the guard's destructor can
        // resume them.
        throw Archi_except_geo();
    });
    host().menu_command(32401, 2);
    EXPECT_TRUE(suspended_inside);
    EXPECT_FALSE(host().groups_suspended());

    // Groups the user had suspended already stay suspended.
    host().set_groups_suspended(true);
    // Runs the same throwing probe again. The guard has to return to the state it found, so
    // resuming without regard to that state would fail here.
    host().menu_command(32401, 2);
    EXPECT_TRUE(host().groups_suspended());
}

TEST_F(Command_frame, SuspendGroupsMakesNoHostCallWhenTheStateIsAlreadyWanted) {
    start();
    host().set_groups_suspended(true);
    // Taken after the state was set directly, so whatever that call may log is not counted against
    // the command.
    const std::size_t from = host().log().size();
    bool answer = false;
    add_probe(2, [&] { answer = application().suspend_groups(true); });
    host().menu_command(32401, 2);
    // The wanted state already holds, so the answer is true although no group call appears in the
    // log.
    EXPECT_TRUE(answer);
    EXPECT_TRUE(log_of(from, {"groups"}).empty());
    EXPECT_TRUE(application().groups_suspended());
}

}  // namespace

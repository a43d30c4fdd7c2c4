// Undo and redo: a closed undo step puts the whole model back as it found it, redo brings
// the step's changes back, and a step a command leaves open is closed by the host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/host_table.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

// Drives undo and redo through a started host whose fake add-on makes its changes from inside a
// menu command. A test sets the model up, runs a command through command_that, and compares whole
// models by value with copies taken before and after it. The callback in fake::state() does the
// add-on's part: it opens a step, makes the changes and closes the step, while armed_ limits this
// to one pass for each command. Changes either write to host.model() directly or go through the
// API as module data.
class Undo : public Started_host {
protected:
    // Runs the command "First" as one that opens a step, makes `changes` and closes the step
    // unless told to leave it open.
    void command_that(std::function<void()> changes, bool close = true) {
        // The flag is set before the command and cleared before the step opens. Clearing it after
        // the changes would let an event they raise enter the callback again and open a second
        // step inside the first.
        armed_ = true;
        // The callback stays installed after command_that returns, so it holds `changes` and
        // `close` by value. Later deliveries find armed_ false and do nothing.
        fake::state().inside = [this, changes, close] {
            if (!armed_) return;  // once: not again for the events it raises
            armed_ = false;
            // A failed ASSERT here leaves only the lambda: the changes and the close are skipped,
            // but the command still returns to the check of its answer below.
            ASSERT_EQ(fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Framing"), 0);
            changes();
            if (close) fake::call<api::fn::UndoStepClose>(api::UndoStepClose);
        };
        ASSERT_EQ(host.menu_command("First"), std::optional<api::GSErrCode>(0));
    }
    // The block is zero-filled, so two calls differ only in name, version and size. The handle
    // remains the test's own and is freed as soon as the call returns.
    static void store_module_data(const char16_t* name, std::int32_t version, std::size_t size) {
        GSHandle data = BMAllocateHandle(Int64(size), ALLOCATE_CLEAR, 0);
        EXPECT_EQ(fake::call<api::fn::ModuleDataStore>(api::ModuleDataStore, name, version, data), 0);
        BMKillHandle(&data);
    }
    bool armed_ = false;
    bool logged(const std::string& line) const {
        for (const std::string& l : host.log())
            if (l == line) return true;
        return false;
    }
};

TEST_F(Undo, AStepPutsBackExactlyWhatItFoundAndRedoBringsItsChangesBack) {
    const GS::Guid kept = GS::Guid::Generate(), added = GS::Guid::Generate();
    struct Case {
        const char* what;
        std::function<void(host::Model&)> change;
    };
    const Case cases[] = {
        {"an element added", [&](host::Model& m) { m.elements.add(host::Element::of(added, host::kObjectType)); }},
        {"an element removed", [&](host::Model& m) { m.elements.clear(); }},
        {"an element moved to another story", [&](host::Model& m) { m.elements.find(kept)->story = 1; }},
        {"the selection", [&](host::Model& m) { m.selection = {kept}; }},
        {"a fill", [&](host::Model& m) { m.fills.push_back({7, "Brick", 3, {}}); }},
        {"a story renamed", [&](host::Model& m) { m.stories[0].name = "Ground Floor"; }},
        {"module data through the host's service", [&](host::Model&) { store_module_data(u"Settings", 3, 12); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::Model& m = host.model();
        // Nothing clears the history between cases, so steps of earlier cases are still in it and
        // the undo below has to take the newest one.
        m = host::Model();
        m.stories = {{0, 0, "Ground"}, {1, 2.7, "First"}};
        m.elements = {host::Element::of(kept, host::kWallType)};
        const host::Model before = m;
        command_that([&] { c.change(host.model()); });
        const host::Model after = host.model();
        // Without this guard a case that changed nothing would pass both comparisons below for no
        // reason.
        ASSERT_FALSE(after == before) << "the case changes nothing";

        std::string step;
        ASSERT_TRUE(host.undo(&step));
        EXPECT_EQ(step, "Framing");
        EXPECT_TRUE(host.model() == before);
        // Lookup by GUID is checked apart from model equality. In the removal case `kept` is gone
        // after the command and must be found again here.
        EXPECT_EQ(host.model().element(kept) != nullptr, true) << "the element index follows the model";
        ASSERT_TRUE(host.redo(&step));
        EXPECT_TRUE(host.model() == after);
        // Only the first case adds `added`, so there both sides are true after the redo; in the
        // others both are false.
        EXPECT_EQ(host.model().element(added) != nullptr, after.element(added) != nullptr);
    }
}

TEST_F(Undo, TheWholeCommandIsOneStepAndStepsUndoNewestFirst) {
    host.model() = host::Model();
    const host::Model empty = host.model();
    command_that([] {
        store_module_data(u"A", 1, 4);
        store_module_data(u"B", 1, 8);
    });
    const host::Model after_first = host.model();
    // "A" is stored a second time, with version 2 and 16 bytes in place of version 1 and 4 bytes.
    // Undoing this step must therefore bring back the old data, not just remove an entry.
    command_that([] { store_module_data(u"A", 2, 16); });
    EXPECT_EQ(host.undoable_steps(), (std::vector<std::string>{"Framing", "Framing"}));

    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == after_first);
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == empty) << "one undo takes back both changes of the first command";
    EXPECT_FALSE(host.undo());
    EXPECT_TRUE(logged("undo refused: nothing to undo"));
    EXPECT_EQ(host.redoable_steps().size(), 2u);

    // A new step ends what could be redone.
    ASSERT_TRUE(host.redo());
    // Two steps were redoable and one has just been redone, so one is left for this new step to
    // drop.
    command_that([] { store_module_data(u"C", 1, 1); });
    EXPECT_TRUE(host.redoable_steps().empty());
    EXPECT_FALSE(host.redo());
    EXPECT_TRUE(logged("redo refused: nothing to redo"));
}

// The selection made before a step that was undone and then dropped by a new step still
// lies between the steps kept: undoing back past them gives the selection the first found.
TEST_F(Undo, UndoingPastADroppedStepPutsBackTheSelectionMadeBeforeIt) {
    const GS::Guid a = GS::Guid::Generate(), b = GS::Guid::Generate();
    host.model() = host::Model();
    host.model().elements = {host::Element::of(a, host::kWallType), host::Element::of(b, host::kWallType)};
    const host::Model start = host.model();
    command_that([] { store_module_data(u"First", 1, 4); });
    const host::Model after_first = host.model();
    host.select({a});
    command_that([] { store_module_data(u"Dropped", 1, 4); });
    ASSERT_TRUE(host.undo());
    // The undo above took "Dropped" back, and the next command removes it from the history for
    // good. This selection is made outside a step, between "First" and "Last".
    host.select({b});
    command_that([] { store_module_data(u"Last", 1, 4); });
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(host.model().selection, std::vector<GS::Guid>{b}) << "the selection made after the undo stays";
    ASSERT_TRUE(host.undo());
    EXPECT_EQ(host.model().selection, start.selection);
    EXPECT_TRUE(host.model() == start) << "undo back to the start gives the first project";
    ASSERT_TRUE(host.redo());
    // after_first was copied before any selection was made, so equality shows that redoing the
    // first step brings back neither {a} nor {b}.
    EXPECT_TRUE(host.model() == after_first);
    ASSERT_TRUE(host.redo());
    // Redoing "Last" also restores the selection made just before it, though no step recorded that
    // as its own change.
    EXPECT_EQ(host.model().selection, std::vector<GS::Guid>{b});
}

TEST_F(Undo, AStepLeftOpenByTheCommandIsClosedByTheHostAndUndoesLikeAnyOther) {
    host.model() = host::Model();
    const host::Model before = host.model();
    command_that([] { store_module_data(u"Half", 1, 2); }, /*close=*/false);
    EXPECT_FALSE(host.undo_step_open());
    ASSERT_FALSE(host.undo_steps().empty());
    EXPECT_TRUE(host.undo_steps().back().closed);
    EXPECT_TRUE(host.undo_steps().back().closed_by_host);
    // The single store_module_data call is the one change the log line counts.
    EXPECT_TRUE(logged("undo step 'Framing' left open by the add-on: closed by the host (1 change)"));
    ASSERT_TRUE(host.undo());
    EXPECT_TRUE(host.model() == before);
}

TEST_F(Undo, IsRefusedWhileAStepIsOpenOrACommandRuns) {
    command_that([] { store_module_data(u"X", 1, 1); });
    ASSERT_EQ(fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Open"), 0);
    EXPECT_FALSE(host.undo());
    EXPECT_TRUE(logged("undo refused: an undo step is open"));
    ASSERT_EQ(fake::call<api::fn::UndoStepClose>(api::UndoStepClose), 0);

    // Starts as true, so the check below also fails if the callback is never called.
    bool inside_answer = true;
    fake::state().inside = [&] { inside_answer = host.undo(); };
    host.menu_command("First");
    EXPECT_FALSE(inside_answer);
    EXPECT_TRUE(logged("undo refused: a command runs"));
    // The two steps are "Framing" from the first command and "Open", which counts although nothing
    // changed while it was open. Neither refused undo used one up.
    EXPECT_EQ(host.undoable_steps().size(), 2u);
}

TEST_F(Undo, TheHistoryKeepsTheLastStepsUpToItsDepth) {
    host.model() = host::Model();
    for (std::size_t i = 0; i < host::kUndoDepth + 5; ++i) {
        // Step i sets the level to i and so finds i - 1 there. With five steps more than the
        // depth, steps 0 to 4 fall out and the oldest one kept is i = 5, which found level 4.
        command_that([&, i] { host.model().stories = {{0, double(i), "Ground"}}; });
    }
    EXPECT_EQ(host.undoable_steps().size(), host::kUndoDepth);
    for (std::size_t i = 0; i < host::kUndoDepth; ++i) ASSERT_TRUE(host.undo());
    // Back at the start of the oldest step kept: the state the sixth step found.
    EXPECT_EQ(host.model().stories.at(0).level, 4.0);
    EXPECT_FALSE(host.undo());
}

TEST_F(Undo, ClosingTheProjectEndsItsHistory) {
    command_that([] { store_module_data(u"X", 1, 1); });
    host.close_project();
    EXPECT_TRUE(host.undoable_steps().empty());
    EXPECT_FALSE(host.undo());
}

}  // namespace

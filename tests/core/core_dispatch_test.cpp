// The task registry and the dispatch of events: registration order, the modal shortcut,
// the asking order after initialise and which task claims each item of the menu.
#include <gtest/gtest.h>

#include <set>

#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "core/application.h"
#include "core/event.h"
#include "core_fixture.h"
#include "framing/dialogs/framing_dlg_settings.h"
#include "framing/placement/place_frames.h"

namespace {

using namespace Archi_frame;

// Records what it is asked; answers `answer` to menu commands.
class recording_task : public Archi_task {
public:
    // The log is held by reference, so the vector has to outlive the task. Several tasks sharing
    // one log leave their entries in the order they were asked, which is what the tests compare.
    recording_task(std::string name, std::vector<std::string>& log, bool answer = false)
        : name_(std::move(name)), log_(log), answer_(answer) {}
    std::string name() const override { return name_; }
    bool menu_command(Archi_event&) override {
        log_.push_back(name_);
        return answer_;
    }
    // The suffix tells this entry from a menu command's bare name. The answer is false whatever
    // `answer` says, so an element walk goes on to the tasks behind this one.
    bool element_event(Archi_event&) override {
        log_.push_back(name_ + " element");
        return false;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool answer_;
};

// Keeps the registry's order: the first name belongs to the task that is asked first.
std::vector<std::string> names(const std::vector<Archi_task*>& tasks) {
    std::vector<std::string> out;
    for (const Archi_task* t : tasks) out.push_back(t->name());
    return out;
}

// The menu id is written as 16 bits and the item as 32 bits, each at its own offset. The call
// fails to match a task's menu if the id differs, whatever the item is.
api::Record<api::rec::menu_params::Size> menu_record(std::int16_t id, std::int32_t item) {
    api::Record<api::rec::menu_params::Size> r;
    r.set<std::int16_t>(api::rec::menu_params::MenuId, id);
    r.set<std::int32_t>(api::rec::menu_params::Item, item);
    return r;
}

// The registry on its own, without a host: tasks are the test's (not deleted by the registry).
class Registry : public ::testing::Test {
protected:
    // The application object is shared by the tests, so tasks and the running task's name left by
    // an earlier one are dropped before the first registration.
    void SetUp() override { application().release_all(); }
    void TearDown() override {
        // The tasks are the test's: take them out before the application would delete them.
        while (!application().tasks().empty()) application().unregister_task(application().tasks().front());
        // The modal task is kept apart from tasks(), so the loop above cannot reach it.
        if (application().modal_task()) application().unregister_task(application().modal_task());
        application().release_all();
    }
    // Declared before the tasks that refer to it: members are destroyed in reverse order, so the
    // log is still there when the tasks go.
    std::vector<std::string> log;
    recording_task a{"A", log}, b{"B", log}, c{"C", log}, d{"D", log}, e{"E", log};
};

TEST_F(Registry, PutsEachNewTaskInFront) {
    application().register_task(&a);
    application().register_task(&b);
    application().register_task(&c);
    // The list grows at the front: A, then B A, then C B A. The newest task is therefore asked
    // first.
    EXPECT_EQ(names(application().tasks()), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Registry, AModalTaskDisablesTheListedOnesUntilItGoes) {
    for (Archi_task* t : {&a, &b, &c}) application().register_task(t);
    application().register_task(&d, true);
    EXPECT_EQ(application().modal_task(), &d);
    // D is not in the list while it is modal; the three others keep their places and are only
    // switched off.
    EXPECT_EQ(names(application().tasks()), (std::vector<std::string>{"C", "B", "A"}));
    for (Archi_task* t : {&a, &b, &c}) EXPECT_FALSE(t->enabled());
    // A second modal request while D is modal makes E an ordinary task in front.
    application().register_task(&e, true);
    EXPECT_EQ(application().modal_task(), &d);
    EXPECT_EQ(names(application().tasks()), (std::vector<std::string>{"E", "C", "B", "A"}));
    // Removing the modal task empties the modal slot and switches the listed tasks on again. E
    // does not move up into the slot although it asked to be modal.
    application().unregister_task(&d);
    EXPECT_EQ(application().modal_task(), nullptr);
    for (Archi_task* t : {&a, &b, &c}) EXPECT_TRUE(t->enabled());
}

TEST_F(Registry, UnregisteringRemovesOnlyTheFirstOccurrence) {
    // The registry accepts the same task twice, which gives B C B A. Removing B once takes the
    // front entry and leaves C B A, with B still registered.
    for (Archi_task* t : {&a, &b, &c, &b}) application().register_task(t);
    application().unregister_task(&b);
    EXPECT_EQ(names(application().tasks()), (std::vector<std::string>{"C", "B", "A"}));
    application().unregister_task(&e);  // never registered: nothing happens
    EXPECT_EQ(application().tasks().size(), 3u);
}

TEST_F(Registry, AWalkStopsAtTheFirstTaskThatAnswersTrueAndRecordsItsName) {
    // Shares the fixture's log but answers true, which is what ends the walk.
    recording_task claimer("Claimer", log, true);
    application().register_task(&a);
    application().register_task(&claimer);
    application().register_task(&b);
    auto record = menu_record(32401, 1);
    Archi_event event = Archi_event::menu(record.data());
    EXPECT_TRUE(application().dispatch(event, &Archi_task::menu_command));
    // The list is B, Claimer, A. B answers false, Claimer answers true, and A is not asked, so it
    // leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "Claimer"}));
    EXPECT_EQ(application().current_task_name(), "Claimer");
    // The claimer is local to this test and is destroyed before TearDown runs, so it has to leave
    // the registry here or the list would hold a dangling pointer.
    application().unregister_task(&claimer);
}

TEST_F(Registry, TheModalTaskAloneReceivesEventsEvenWhenItAnswersFalse) {
    application().register_task(&a);
    application().register_task(&b);
    auto record = menu_record(32401, 1);
    Archi_event first = Archi_event::menu(record.data());
    // With no modal task the walk asks B and then A. Both answer false, and the name of the last
    // one asked stays recorded.
    application().dispatch(first, &Archi_task::menu_command);
    ASSERT_EQ(application().current_task_name(), "A");
    // Drops the entries B and A of the first walk, so that the log below shows the second one
    // alone.
    log.clear();
    application().register_task(&d, true);
    Archi_event event = Archi_event::menu(record.data());
    application().dispatch(event, &Archi_task::menu_command);
    // D answers false, yet A and B are not asked after it: a modal task ends the dispatch whatever
    // it answers.
    EXPECT_EQ(log, (std::vector<std::string>{"D"}));
    EXPECT_EQ(application().current_task_name(), "A") << "a modal task's name is not recorded";
}

TEST_F(Registry, WithNoTasksEveryEntryAnswers0AndKeepsTheRunningName) {
    // The record is a temporary that lives until the end of the full expression, long enough for
    // the call.
    EXPECT_EQ(application().menu_command(menu_record(32401, 2).data()), 0u);
    EXPECT_EQ(application().element_event(nullptr), 0u);
    EXPECT_EQ(application().selection_changed(nullptr), 0u);
    EXPECT_EQ(application().module_command(api::code::EDIT, 1, nullptr, nullptr, true), 0u);
    EXPECT_EQ(application().dialog_event(1, 2, 3, 4, 5), 0u);
    // The empty name rests on the release in SetUp, as other tests leave names such as "A" behind;
    // none of the entries above may write to it.
    EXPECT_EQ(application().current_task_name(), "");
}

class Asking_order : public core_test::Host_test {};

TEST_F(Asking_order, NewestFirstWithPlaceFramesLast) {
    start();
    // The order is the reverse of registration. Two different entries carry the name "Update
    // Frame", so a name alone does not identify a task.
    EXPECT_EQ(names(application().tasks()),
              (std::vector<std::string>{"Find and Select Dialog", "Edit Members", "Framing Macro Manager Dialog",
                                        "Label Frame Members", "Update Frame", "Update Frame", "Dimension Frame",
                                        "Synchronise Elevation", "Reference Panels", "Settings Dialog",
                                        "Place Frames"}));
    // Checks the type behind the last name: the cast gives null for a task that merely calls
    // itself "Place Frames".
    EXPECT_NE(dynamic_cast<place_frames*>(application().tasks().back()), nullptr);
}

TEST_F(Asking_order, EachMenuItemReachesTheTaskThatClaimsItAndOnlyFramePlacementAndReferencingAct) {
    start();
    // Menu items count from 1, so entry 0 is a filler and owner[item] needs no offset.
    const char* const owner[19] = {nullptr,
                                   "Settings Dialog",       "Place Frames",      "Place Frames",
                                   "Reference Panels",      "Synchronise Elevation", "Place Frames",
                                   "Place Frames",          "Place Frames",      "Place Frames",
                                   "Place Frames",          "Update Frame",      "Dimension Frame",
                                   "Label Frame Members",   "Edit Members",      "Edit Members",
                                   "Edit Members",          "Find and Select Dialog", "Place Frames"};
    // The settings dialog, and placing, updating, editing, referencing and elevating frames
    // answer the empty project with their messages, dialogs or steps; the other commands
    // change nothing yet.
    const std::set<std::int32_t> acting = {1, 2, 3, 4, 5, 7, 8, 9};
    for (std::int32_t item = 1; item <= 18; ++item) {
        DG::ClearShown();
        // The host's log and undo steps grow over the whole loop, so each item is measured against
        // the sizes at its own start.
        const std::size_t log_before = host().log().size(), steps_before = host().undo_steps().size();
        auto record = menu_record(32401, item);
        Archi_event event = Archi_event::menu(record.data());
        // Each item runs twice: here directly, to see the answer and the claiming task, and below
        // through the host, which has to get 0 back. The checks after the skip cover both runs.
        EXPECT_TRUE(application().dispatch(event, &Archi_task::menu_command)) << "item " << item;
        EXPECT_EQ(application().current_task_name(), owner[item]) << "item " << item;
        EXPECT_EQ(host().menu_command(32401, item), 0) << "item " << item;
        EXPECT_FALSE(host().progress_window_open()) << "item " << item;
        // Items 6 and 10 to 18 go on to the checks that nothing was shown, logged or added to the
        // undo steps.
        if (acting.count(item)) continue;
        EXPECT_TRUE(DG::ShownAlerts().empty()) << "item " << item;
        EXPECT_TRUE(DG::ShownDialogs().empty()) << "item " << item;
        EXPECT_EQ(host().undo_steps().size(), steps_before) << "item " << item;
        // The streamed text is built only when the check fails, so back() is not called on an
        // empty log in a passing run.
        EXPECT_EQ(host().log().size(), log_before) << "item " << item << ": " << host().log().back();
    }
}

TEST_F(Asking_order, ACommandOfAnotherMenuPassesEveryTaskUnanswered) {
    start();
    auto record = menu_record(32000, 1);
    Archi_event event = Archi_event::menu(record.data());
    EXPECT_FALSE(application().dispatch(event, &Archi_task::menu_command));
    // No task claims menu 32000, so the walk reaches the end and leaves the name of the last task
    // asked.
    EXPECT_EQ(application().current_task_name(), "Place Frames");
}

TEST_F(Asking_order, PlaceFramesLastIsWhatKeepsItem1ForTheSettings) {
    // Asked before the settings dialog, place_frames would swallow item 1.
    place_frames pf;
    framing_dlg_settings settings;
    auto record = menu_record(32401, 1);
    Archi_event event = Archi_event::menu(record.data());
    EXPECT_TRUE(pf.menu_command(event));
    EXPECT_TRUE(settings.menu_command(event));
    // The same item number under another menu id is refused by both, so the claim depends on the
    // id as well as the item.
    auto other = menu_record(32402, 1);
    Archi_event foreign = Archi_event::menu(other.data());
    EXPECT_FALSE(pf.menu_command(foreign));
    EXPECT_FALSE(settings.menu_command(foreign));
}

TEST_F(Asking_order, NotificationsAreSeenByEveryTask) {
    start();
    std::vector<std::string> log;
    // Allocated with new because the application deletes the tasks still registered when it
    // releases them. Registered last, the watcher is the first to be asked.
    application().register_task(new recording_task("Watcher", log));
    EXPECT_EQ(host().element_event(1, 6, GS::Guid::Generate()), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Watcher element"}));
    EXPECT_EQ(application().current_task_name(), "Place Frames") << "the walk ran to the end of the list";
}

}  // namespace

#include "attributes/project_data.h"

namespace {

using namespace Archi_frame;

TEST(Task_base, ATaskThatOverridesNothingHandlesNoEvent) {
    class bare_task : public Archi_task {
    public:
        std::string name() const override { return "Bare"; }
    } task;
    // Calls through these pointers are still virtual, so an override would be reached if there
    // were one. With only name() overridden, each call ends in the base class.
    bool (Archi_task::*const operations[])(Archi_event&) = {
        &Archi_task::on_unused,     &Archi_task::on_kind_13,   &Archi_task::dialog_event,
        &Archi_task::on_kind_10,    &Archi_task::selection_changed, &Archi_task::element_event,
        &Archi_task::on_kind_7,     &Archi_task::project_event, &Archi_task::on_kind_5,
        &Archi_task::module_command_2, &Archi_task::module_command, &Archi_task::menu_command,
        &Archi_task::on_kind_2,     &Archi_task::on_kind_1};
    // One menu event serves all the operations: the base versions answer false without regard to
    // whether the kind fits.
    Archi_event event(event_kind::menu);
    for (auto operation : operations) EXPECT_FALSE((task.*operation)(event));
    // Both switches answer true on success, and enabled() follows them; a task starts out enabled,
    // as the loader test below shows for its own.
    EXPECT_TRUE(task.disable());
    EXPECT_FALSE(task.enabled());
    EXPECT_TRUE(task.enable());
    EXPECT_TRUE(task.enabled());
}

TEST(Task_base, TheSettingsLoaderKeepsVersion100InTheProject) {
    // The loader is used without being registered; its version and its on and off state do not
    // depend on the application.
    project_data loader;
    EXPECT_EQ(loader.version(), 100u);
    EXPECT_TRUE(loader.kept_in_project());
    EXPECT_TRUE(loader.enabled());
    EXPECT_TRUE(loader.disable());
    EXPECT_FALSE(loader.enabled());
    EXPECT_TRUE(loader.enable());
    EXPECT_TRUE(loader.enabled());
}

}  // namespace

// Running commands as the command line does: answers and scenario files, selections,
// and the report of what one command changed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "api/host_records.h"
#include "api/host_table.h"
#include "host/app/runner.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

using nlohmann::json;

// Drives host::Runner against a started host whose add-on is a fake, and checks what each run
// reports. A test puts the add-on's behaviour for a command in `fake::state().inside`, runs the
// command directly or as a scenario step, and then reads the report, the printed text or the
// fake's list of calls. Answers and scenarios start as JSON, become plain structs, and reach the
// host's scripted user before the command that needs them. Queued answers, the model and `inside`
// live on between commands of one test, so the order of steps matters. The last tests leave the
// runner aside and compare two states of a model, once as a whole and once through a watch.
class Running : public Started_host {
protected:
    // The base class is constructed before this member, so its host already exists when the runner
    // is bound to it. GoogleTest makes a new fixture for each test, so no runner is shared between
    // tests.
    host::Runner runner{host};
};

// Two commands run on one host to show where one report ends and the next begins. The first
// command opens and closes an undo step without touching the model, hence "0 changes", and shows
// an alert for which no answer was queued. Defaults are allowed here, so that alert does not make
// the command fail.
TEST_F(Running, AReportHoldsTheCommandsUndoStepLogAndAlerts) {
    fake::state().inside = [] {
        fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Second");
        DGAlert(DG_WARNING, u"Loaded Libraries", u"Missing part", nullptr, u"OK", nullptr, nullptr);
        fake::call<api::fn::UndoStepClose>(api::UndoStepClose);
    };
    host::CommandReport r = runner.command("Second");
    EXPECT_TRUE(r.known);
    EXPECT_FALSE(r.failed());
    ASSERT_EQ(r.undo_steps.size(), 1u);
    EXPECT_EQ(r.undo_steps[0].name, "Second");
    // The whole log is compared, so the alert raised between opening and closing must add no line
    // of its own; it belongs in `alerts` alone.
    EXPECT_EQ(r.log, (std::vector<std::string>{"undo step open 'Second'", "undo step close 'Second' (0 changes)"}));
    ASSERT_EQ(r.alerts.size(), 1u);
    EXPECT_EQ(r.alerts[0].smallText, u"Missing part");

    // The printed form is pinned down to the last character. Sections with nothing in them are
    // left out, so there is no project or dialogs heading here, and the two null button texts of
    // the alert leave just "[OK]" in the brackets.
    std::ostringstream out;
    host::print_report(r, out);
    EXPECT_EQ(out.str(),
              "== Second -> 0\n"
              "undo steps:\n  'Second' (0 changes)\n"
              "log:\n  undo step open 'Second'\n  undo step close 'Second' (0 changes)\n"
              "alerts:\n  warning \"Loaded Libraries\": \"Missing part\" [OK]\n");

    // The next report holds only what the next command did.
    fake::state().inside = nullptr;
    host::CommandReport next = runner.command("First");
    EXPECT_TRUE(next.undo_steps.empty());
    EXPECT_TRUE(next.log.empty());
    EXPECT_TRUE(next.alerts.empty());
}

// The same alert is met twice, first with no answer queued and then with one, to show that the
// missing answer is what fails the command.
TEST_F(Running, AnAlertWithoutAnAnswerFailsTheCommandWhenDefaultsAreOff) {
    // This must come before the command: while defaults are allowed, an alert without a queued
    // answer is let through, as the test above shows.
    host.user().allow_defaults(false);
    fake::state().inside = [] { DGAlert(DG_ERROR, u"Stop", u"", nullptr, u"OK", u"Cancel", nullptr); };
    host::CommandReport r = runner.command("First");
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(r.unanswered.size(), 1u);
    // The alert's small text is empty, so its title is what a reader can recognise it by in the
    // entry.
    EXPECT_NE(r.unanswered[0].find("Stop"), std::string::npos);

    // Button 2 is "Cancel". The command passes all the same, because what counts is that the alert
    // was answered, not which button was chosen. It also shows that the unanswered alert of the
    // first run is not carried into the second report.
    host.user().answer_alert(2);
    host::CommandReport answered = runner.command("First");
    EXPECT_FALSE(answered.failed());
}

// A dialog built at run time: a title and one "Close" button, which ends it.
short closing_dialog(short message, short dialog, short item, DGUserData, DGMessageData) {
    // The dialog comes without a resource, so its content has to be made when the init message
    // arrives. The appended button is the first item and gets number 1, which the report further
    // down prints as `1 button "Close"`.
    if (message == DG_MSG_INIT) {
        DGSetDialogTitle(dialog, u"Something Went Wrong");
        const short close = DGAppendDialogItem(dialog, DG_ITM_BUTTON, 1, 0, 420, 10, 70, 20);
        DGSetItemText(dialog, close, u"Close");
        DGShowItem(dialog, close);
    }
    // A non-zero return ends a modal dialog and becomes its result, while 0 keeps it open. A click
    // on the button, item 1, therefore ends the dialog with result 1, and the init message returns
    // 0 so that the dialog stays up.
    return message == DG_MSG_CLICK ? item : 0;
}

// Known by its resource, not its title: the add-on's one modal dialog without a resource.
TEST(InternalErrorDialog, IsTheModalDialogWithoutAResource) {
    // Each row fills a view by hand, so no dialog has to be shown. The first two rows differ in
    // title alone and both count. The third has the title but also a resource, and the fourth has
    // no resource but is a palette; neither of them counts.
    struct Case {
        short resource;
        DG::DialogView::Kind kind;
        const char16_t* title;
        bool internal_error;
    };
    const Case cases[] = {
        {0, DG::DialogView::Kind::Modal, u"Tarnwick Wall Framing - Internal Error", true},
        {0, DG::DialogView::Kind::Modal, u"", true},
        {32600, DG::DialogView::Kind::Modal, u"Tarnwick Wall Framing - Internal Error", false},
        {0, DG::DialogView::Kind::Palette, u"Tarnwick Wall Framing - Internal Error", false},
    };
    for (const Case& c : cases) {
        DG::DialogView v;
        v.resId = c.resource;
        v.kind = c.kind;
        v.title = c.title;
        EXPECT_EQ(host::is_internal_error_dialog(v), c.internal_error) << c.resource;
    }
}

// No answer is queued for the dialog, so it is closed by default. The command fails because such a
// dialog appeared at all, not because an answer was missing.
TEST_F(Running, AnInternalErrorDialogFailsTheCommand) {
    // The first argument, resource 0, is what marks the dialog. Its title is deliberately unlike
    // the titles in the table above, so recognition cannot rest on the text.
    fake::state().inside = [] { DGModalDialog(0, &closing_dialog, 0); };
    host::CommandReport r = runner.command("First");
    EXPECT_TRUE(r.internal_error);
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(r.dialogs.size(), 1u);
    std::ostringstream out;
    host::print_report(r, out);
    // A dialog is printed as its title and result, followed by one line for each item with number,
    // kind and text. The 1 after the arrow is the item number that closing_dialog returned for the
    // click.
    EXPECT_NE(out.str().find("dialogs:\n  \"Something Went Wrong\" -> 1\n    1 button \"Close\"\n"),
              std::string::npos)
        << out.str();
}

// First a valid list of actions is parsed and handed to the user, then a table of malformed ones
// is parsed, each of which must be refused with the place in the JSON where it went astray.
TEST_F(Running, DialogAnswersAreReadWithTheirPositionsCheckedAndReachTheUser) {
    host::Answers a = host::answers_from_json(json::parse(R"({"dialogs": [{"dialog": "Settings", "actions": [
        {"click": 3}, {"item": 4, "text": "Stud"}, {"item": 5, "select": "Nog"}, {"item": 6, "check": false},
        {"double_click": 7, "row": 2}, "close"]}]})"),
                                              "");
    // The actions are flattened: one dialog entry with six actions gives six entries here, in the
    // order written, each with its own action.
    ASSERT_EQ(a.dialogs.size(), 6u);
    EXPECT_EQ(a.dialogs[0].action.kind, DG::DialogAction::Kind::Click);
    EXPECT_EQ(a.dialogs[0].action.item, 3);
    EXPECT_EQ(a.dialogs[1].action.text, u"Stud");
    // "select" with a string picks an entry by its text, so the text field carries "Nog". A row
    // number is the other way to name an entry, as the double click on row 2 shows.
    EXPECT_EQ(a.dialogs[2].action.kind, DG::DialogAction::Kind::Select);
    EXPECT_EQ(a.dialogs[2].action.text, u"Nog");
    // A check action keeps its wanted state in `value`, so `false` becomes 0.
    EXPECT_EQ(a.dialogs[3].action.value, 0);
    EXPECT_EQ(a.dialogs[4].action.row, 2);
    EXPECT_EQ(a.dialogs[5].action.kind, DG::DialogAction::Kind::Close);
    host::give_answers(host.user(), a);
    // Nothing has shown a dialog yet, so all six actions are still waiting.
    EXPECT_EQ(host.user().pending_dialog_actions(), 6u);

    struct bad_case {
        const char* text;
        const char* where;
    };
    // `where` is a JSON pointer. A bad value is reported at its own key: `{"click": 0}` gives
    // `/dialogs/0/actions/0/click`. A missing key or a clash of two keys has no single value to
    // point at, so the enclosing object is named: a text without an item, or a hover together with
    // a click, gives `/dialogs/0/actions/0`.
    const bad_case bad[] = {
        {R"({"dialogs": [{"actions": []}]})", "/dialogs/0"},
        {R"({"dialogs": [{"dialog": "", "actions": []}]})", "/dialogs/0/dialog"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"text": "x"}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"click": 0}]}]})", "/dialogs/0/actions/0/click"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"click": 1, "check": true, "item": 2}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": ["open"]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"item": 2, "select": 1.5}]}]})", "/dialogs/0/actions/0/select"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"page": 0, "item": 2, "value": 1}]}]})", "/dialogs/0/actions/0/page"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"hover": -1}]}]})", "/dialogs/0/actions/0/hover"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"hover": 3, "click": 3}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"page": 32404}]}]})", "/dialogs/0/actions/0"},
    };
    // ADD_FAILURE records a failure and goes on, so one accepted row does not hide the results of
    // the rows after it.
    for (const bad_case& b : bad) {
        try {
            host::answers_from_json(json::parse(b.text), "");
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(b.where), std::string::npos) << b.text << ": " << e.what();
        }
    }
}

// A selection is given either as one word, which is a keyword or a GUID, or as a list of GUIDs
// with the word left empty. Each call replaces the selection of the one before.
TEST_F(Running, SelectionsByKeywordOrGuid) {
    host::Model& m = host.model();
    const GS::Guid wall = GS::Guid::Generate(), object = GS::Guid::Generate();
    // One wall and one object are enough to tell "walls" from "all": the first must pick one
    // element, the second both.
    m.elements = {host::Element::of(wall, host::kWallType), host::Element::of(object, host::kObjectType)};
    std::string error;
    ASSERT_TRUE(runner.select("walls", {}, &error));
    EXPECT_EQ(m.selection, std::vector<GS::Guid>{wall});
    ASSERT_TRUE(runner.select("all", {}, &error));
    EXPECT_EQ(m.selection.size(), 2u);
    ASSERT_TRUE(runner.select(object.ConvertToString(), {}, &error));
    EXPECT_EQ(m.selection, std::vector<GS::Guid>{object});
    ASSERT_TRUE(runner.select("none", {}, &error));
    EXPECT_TRUE(m.selection.empty());
    // This GUID is well formed but belongs to no element, so it gets the "no element" message.
    // "doors" below fails earlier, because it is neither a keyword nor a GUID.
    EXPECT_FALSE(runner.select("", {GS::Guid::Generate().ConvertToString()}, &error));
    EXPECT_NE(error.find("no element"), std::string::npos);
    EXPECT_FALSE(runner.select("doors", {}, &error));
    EXPECT_TRUE(m.selection.empty());  // a refused selection changes nothing
}

// The steps run until "Nowhere", which the menu does not have. What ran before it stays done, and
// "Second" after it is never started.
TEST_F(Running, AScenarioRunsItsStepsInOrderAndStopsAtAFailure) {
    const GS::Guid wall = GS::Guid::Generate();
    host.model().elements = {host::Element::of(wall, host::kWallType)};
    auto steps = host::scenario_from_json(json::parse(R"([
        {"select": "walls"},
        {"clicks": [[1, 2]]},
        {"command": "First"},
        {"command": "Nowhere"},
        {"command": "Second"}
    ])"));
    ASSERT_EQ(steps.size(), 5u);
    std::ostringstream out;
    std::string error;
    // BadInput says that the scenario asks for something that does not exist. A step that is valid
    // but does not succeed gives Failed instead, as the undo test below shows.
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::BadInput);
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    // The fake hears of the selection before the menu call, in the order of the steps. The clicks
    // step leaves no call, since it just queues an answer, and there is no entry for "Second".
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"selection " + wall.ConvertToString(), "menu 32401/1"}));
    EXPECT_EQ(host.user().pending(), 1u);  // the click was queued for an input nobody asked
}

// A command that keeps module data in one undo step, as the add-on's settings do.
void store_in_one_step() {
    fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Keep Settings");
    // ALLOCATE_CLEAR zeroes the two bytes, which is why the report shows them as hex "0000". The
    // handle is freed right after the store, and the data is still in the project when the report
    // is made, so the caller keeps ownership of what it passes in.
    GSHandle data = BMAllocateHandle(2, ALLOCATE_CLEAR, 0);
    // The store has to happen while the step is open; that is what makes the step count one change
    // and gives undo something to take back.
    fake::call<api::fn::ModuleDataStore>(api::ModuleDataStore, u"Settings", std::int32_t(4), data);
    BMKillHandle(&data);
    fake::call<api::fn::UndoStepClose>(api::UndoStepClose);
}

TEST_F(Running, UndoAndRedoStepsShowTheProjectBeforeAndAfter) {
    // An empty model makes the element and story counts in the expected output zero, whatever the
    // host started with.
    host.model() = host::Model();
    fake::state().inside = [] {
        // The condition ties the store to the menu call of "First". Any other call that runs
        // `inside` leaves the project alone. It relies on the fake recording a call before it runs
        // `inside`.
        if (fake::state().calls.back() == "menu 32401/1") store_in_one_step();
    };
    // The command makes one undo step, "undo" takes it back and the first "redo" restores it. The
    // second "redo" finds nothing left to restore, and as the fourth step it is reported at
    // position /3.
    auto steps = host::scenario_from_json(json::parse(R"([{"command": "First"}, "undo", "redo", "redo"])"));
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::Failed);
    EXPECT_EQ(error, "/3: nothing to redo");
    const std::string added = R"(add /module_data/0: {"hex":"0000","name":"Settings","platform":22359,"version":4})";
    // A removal prints the former value after "was", so the report still shows what was lost. An
    // addition prints the new value alone.
    const std::string removed = R"(remove /module_data/0 (was {"hex":"0000","name":"Settings","platform":22359,"version":4}))";
    const std::string none = "0 elements, 0 selected, 0 stories, 0 module data";
    const std::string one = "0 elements, 0 selected, 0 stories, 1 module data";
    // The whole output is compared. Undo shows the counts and the change line of the command
    // turned round, and redo shows them as the command did. The redo that fails prints one line
    // and no project section, because the project did not change.
    EXPECT_EQ(out.str(), "== First -> 0\n"
                         "undo steps:\n  'Keep Settings' (1 change)\n"
                         "project: " + none + " -> " + one + "\n  " + added + "\n"
                         "log:\n  undo step open 'Keep Settings'\n  module data 'Settings' stored: version 4, 2 bytes\n"
                         "  undo step close 'Keep Settings' (1 change)\n"
                         "== undo 'Keep Settings'\n"
                         "project: " + one + " -> " + none + "\n  " + removed + "\n"
                         "== redo 'Keep Settings'\n"
                         "project: " + none + " -> " + one + "\n  " + added + "\n"
                         "== redo: nothing to redo\n");
}

// A check looks at the steps without running them, and stops at the first one that could not run
// whatever the state of the project.
TEST_F(Running, ACheckNamesTheFirstStepThatCannotRunWithItsPlace) {
    struct Case {
        const char* scenario;
        const char* error;
    };
    // The leading number is the step's place in the array. In the last row "undo" at /0 passes
    // although there is nothing to undo, so the error names /1, where the GUID ends in G and G is
    // no hexadecimal digit.
    const Case cases[] = {
        {R"([{"command": "First"}, {"command": "Third"}])", "/1: the menu has no command \"Third\""},
        {R"([{"select": "doors"}])", "/0: select: \"doors\" is neither all, walls, none nor a GUID"},
        {R"(["undo", {"select": ["{00000000-0000-0000-0000-00000000000G}"]}])",
         "/1: select: \"{00000000-0000-0000-0000-00000000000G}\" is neither all, walls, none nor a GUID"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(runner.check(host::scenario_from_json(json::parse(c.scenario)), &error)) << c.scenario;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // "redo" passes too, although no undo came before it: whether there is a step to redo is known
    // only once the scenario runs.
    EXPECT_TRUE(runner.check(host::scenario_from_json(json::parse(R"([{"command": "Second"}, {"select": "walls"}, "redo"])")),
                             &error))
        << error;
    EXPECT_TRUE(fake::state().calls.empty()) << "a check runs nothing";
}

TEST(ScenarioFiles, StepsCarryTheFileAndPositionTheyCameFrom) {
    test_support::Temp_folder folder;
    const std::string path = (folder.path() / "plan.json").string();
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before load_scenario opens it.
    std::ofstream(path) << R"([{"command": "First"}, "undo", {"clicks": [[1, 2]]}])";
    const std::vector<host::Step> steps = host::load_scenario(path);
    ASSERT_EQ(steps.size(), 3u);
    // A step loaded from a file carries the path, a colon and its JSON position, so an error can
    // name both. Steps parsed from JSON without a file have the position alone, as in "/3" above.
    EXPECT_EQ(steps[0].where, path + ": /0");
    EXPECT_EQ(steps[1].kind, host::Step::Kind::Undo);
    EXPECT_EQ(steps[2].where, path + ": /2");
    // Opening the same path again truncates it, so the second load sees just these two steps.
    // "undo it" is a string like "undo" but is not a step.
    std::ofstream(path) << R"([{"command": "First"}, "undo it"])";
    try {
        host::load_scenario(path);
        ADD_FAILURE() << "accepted";
    } catch (const host::JsonFormatError& e) {
        // The exception keeps file and position apart, so a caller does not have to split the
        // message.
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.position(), "/1");
    }
}

TEST(ScriptedUsers, NameEachAnswerNotUsed) {
    // No alert, input or dialog ever comes, so everything queued here must turn up in the list of
    // what was not used.
    host::ScriptedUser user;
    user.answer_alert(2);
    user.click(1, 2.5);
    user.cancel_input();
    user.click_item("Stud Spacing", 3);
    user.set_item_text("Stud Spacing", 4, "Nog");
    user.select_row("Stud Spacing", 5, 2);
    user.check_item("Other", 6, false);
    user.close_dialog("Other");
    // Each answer is worded from its own arguments. The click was given x and y only, so z appears
    // as 0. select_row takes the item before the row, so (5, 2) reads "row 2 of item 5". A check
    // with `false` is called "uncheck".
    EXPECT_EQ(user.unused(), (std::vector<std::string>{
                                 "alert: button 2", "input: point (1, 2.5, 0)", "input: cancel",
                                 "dialog \"Stud Spacing\": click item 3", "dialog \"Stud Spacing\": text \"Nog\" in item 4",
                                 "dialog \"Stud Spacing\": select row 2 of item 5", "dialog \"Other\": uncheck item 6",
                                 "dialog \"Other\": close"}));
}

TEST(AnswerFiles, ReadEveryKindOfAnswer) {
    // One document holds the kinds of answer that are not dialogs, first checked as parsed structs
    // and then as what the user has queued.
    host::Answers a = host::answers_from_json(json::parse(R"({
        "defaults": false, "alerts": [2, 1], "cancel_progress": true,
        "inputs": [{"point": [1, 2]}, "cancel", {"line": [[0, 0, 1], [3, 4]]},
                   {"arc": [[0, 0], [1, 0], [0, 1]], "reverse": true}, {"polygon": [[0, 0], [5, 0], [5, 5]]}],
        "object_settings": ["cancel", {"part": "Stud", "layer": 2}, {}]
    })"), "");
    // The value is optional, so a file that does not mention defaults can be told from one that
    // turns them off.
    EXPECT_EQ(a.defaults, std::optional<bool>(false));
    EXPECT_EQ(a.alerts, (std::vector<short>{2, 1}));
    ASSERT_EQ(a.inputs.size(), 5u);
    EXPECT_EQ(a.inputs[0].points.size(), 1u);
    EXPECT_TRUE(a.inputs[1].cancel);
    // A point may have two or three numbers. The first point of the line, [0, 0, 1], brings its
    // own z, while the points with two numbers are accepted as they are.
    EXPECT_EQ(a.inputs[2].points[0].z, 1.0);
    EXPECT_TRUE(a.inputs[3].reverse);
    EXPECT_EQ(a.inputs[4].points.size(), 3u);
    ASSERT_EQ(a.object_settings.size(), 3u);
    EXPECT_TRUE(a.object_settings[0].cancel);
    EXPECT_EQ(a.object_settings[1].part, "Stud");
    EXPECT_EQ(a.object_settings[1].layer, 2);
    // An empty object is an answer too: the settings are confirmed with nothing altered. It must
    // not be taken for "cancel".
    EXPECT_FALSE(a.object_settings[2].cancel);
    EXPECT_TRUE(a.object_settings[2].part.empty());

    host::ScriptedUser user;
    host::give_answers(user, a);
    EXPECT_FALSE(user.defaults_allowed());
    EXPECT_TRUE(user.progress_cancel_requested());
    // Ten is 2 alerts, 5 inputs and 3 object settings. `defaults` and `cancel_progress` are
    // switches rather than answers and are not counted.
    EXPECT_EQ(user.pending(), 10u);
    EXPECT_EQ(user.unused().back(), "object settings: OK");
}

TEST(AnswerFiles, AreRefusedWithThePositionOfTheFault) {
    // These rows compare the position exactly. Unknown keys are refused rather than skipped, so a
    // misspelt "answer" is reported. An alert has at most three buttons, so button 4 cannot be
    // pressed. The point that has one number is reported at its key, while a point next to a line
    // is reported at the whole input.
    struct Case {
        const char* text;
        const char* position;
    } cases[] = {
        {R"({"alerts": [4]})", "/alerts/0"},
        {R"({"inputs": [{"point": [1]}]})", "/inputs/0/point"},
        {R"({"inputs": [{"point": [1, 2], "line": [[0, 0]]}]})", "/inputs/0"},
        {R"({"inputs": ["skip"]})", "/inputs/0"},
        {R"({"object_settings": ["ok"]})", "/object_settings/0"},
        {R"({"object_settings": [{"layer": 0}]})", "/object_settings/0/layer"},
        {R"({"object_settings": [{"part": "Stud", "variation": 1}]})", "/object_settings/0/variation"},
        {R"({"answer": 1})", "/answer"},
    };
    for (const Case& c : cases) {
        try {
            host::answers_from_json(json::parse(c.text), "");
            ADD_FAILURE() << c.text;
        } catch (const host::JsonFormatError& e) {
            EXPECT_EQ(e.position(), c.position) << c.text;
        }
    }
    // One step does one thing, so a command and a selection in the same object are refused. The
    // line after it shows that a scenario must be an array, even for a single step.
    EXPECT_THROW(host::scenario_from_json(json::parse(R"([{"command": "A", "select": "all"}])")), host::JsonFormatError);
    EXPECT_THROW(host::scenario_from_json(json::parse(R"({"command": "A"})")), host::JsonFormatError);
}

}  // namespace

namespace {

// The fake's settings dialog (1 OK, 2 Cancel, 3 a number field): OK and Cancel end it.
short settings_dialog(short message, short, short item, DGUserData, DGMessageData) {
    // A click on the number field, item 3, returns 0 and leaves the dialog open. Clicks on 1 and 2
    // return the item number, which becomes the dialog's result.
    return message == DG_MSG_CLICK && (item == 1 || item == 2) ? item : 0;
}

// Runs the settings dialog from the fake's resources, as an add-on runs its dialogs.
short run_settings_dialog() {
    // The dialog's resource is looked up in the active module, so the fake's module has to be
    // active while the dialog is opened. The module that was active before is put back afterwards.
    const GSResModule previous = RSSetActiveModule(fake::resource_module());
    const short result = DGModalDialog(fake::kStudSpacingDialog, &settings_dialog, 0);
    RSSetActiveModule(previous);
    return result;
}

TEST_F(Running, AScenarioAnswersADialogAndTheReportShowsIt) {
    // Both variables are static, so the lambda can write them without a capture and the test can
    // read them after the run.
    static short result = 0;
    static Int32 spacing = 0;
    fake::state().inside = [] {
        result = run_settings_dialog();
        spacing = DGGetItemValLong(DG::ShownDialogs().back().id, 3);  // gone: 0
    };
    // The answers step has to come before the command, because the dialog is shown inside the
    // command. Within the actions the value comes before the click, since clicking OK ends the
    // dialog.
    auto steps = host::scenario_from_json(json::parse(R"([
        {"answers": {"defaults": false, "dialogs": [{"dialog": "Stud Spacing",
            "actions": [{"item": 3, "value": 400}, {"click": 1}]}]}},
        {"command": "First"}
    ])"));
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::Ok) << error << out.str();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(spacing, 0);
    // The report still shows 400 in item 3, though the same item reads 0 once the dialog is gone.
    // It must therefore hold what was taken from the dialog before it closed.
    EXPECT_NE(out.str().find("dialogs:\n  \"Stud Spacing\" (stud_spacing) -> 1\n    1 button \"OK\"\n    2 button \"Cancel\"\n"
                             "    3 number \"400\" = 400\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(host.user().pending(), 0u);
}

TEST_F(Running, AnUnansweredDialogFailsTheScenarioNamingIt) {
    // The exception is caught here, so it never leaves the add-on and the run ends as Failed, not
    // as Crashed.
    fake::state().inside = [] {
        try {
            run_settings_dialog();
        } catch (const DG::UnansweredDialog&) {
            // the add-on's callback frame catches it; the host learns of it from its user
        }
    };
    // The queued answer names another dialog, and defaults are off, so "Stud Spacing" finds
    // nothing that fits and may not close by itself.
    auto steps = host::scenario_from_json(json::parse(R"([
        {"answers": {"defaults": false, "dialogs": [{"dialog": "Other Dialog", "actions": [{"click": 1}]}]}},
        {"command": "First"}
    ])"));
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::Failed);
    EXPECT_NE(out.str().find("unanswered: the dialog \"Stud Spacing\" (stud_spacing) (resource 32600) was not answered"), std::string::npos)
        << out.str();
    EXPECT_EQ(host.user().pending_dialog_actions(), 1u);  // kept for the other dialog
}

}  // namespace

namespace {

TEST_F(Running, AnExceptionEscapingTheAddOnEndsTheRunNamingIt) {
    // This time nothing inside the add-on catches the exception, so it travels out of the menu
    // call to the runner.
    fake::state().inside = [] { throw std::length_error("the frame list overflowed"); };
    // The steps are filled in by hand with a text alone. With the other fields at their defaults,
    // such a step is a command.
    host::Step first, second;
    first.text = "First";
    second.text = "Second";
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run({first, second}, out, &error), host::Runner::Outcome::Crashed);
    // The message names the call that was under way, then the type of the exception, then its own
    // text.
    EXPECT_EQ(error, "an exception escaped the add-on in menu 32401/1: std::length_error: the frame list overflowed");
    // The run ended at the command that threw.
    EXPECT_EQ(fake::state().calls.back(), "menu 32401/1");
    EXPECT_EQ(out.str().find("== Second"), std::string::npos) << out.str();
}

TEST_F(Running, CommandsThatWarnOrDoNothingAreRemarkedOnOnce) {
    // Neither behaviour is an error, so the run must end as Ok and report them as remarks instead.
    host::Step warns, nothing;
    warns.text = "Second";
    nothing.text = "First";
    std::ostringstream out;
    std::string error;
    bool warned = false;
    fake::state().inside = [&warned] {
        // std::exchange returns the old value and sets the flag, so the alert is shown the first
        // time `inside` runs, which is during "Second", and never again. "First" then has no
        // effect at all.
        if (!std::exchange(warned, true))
            DGAlert(DG_WARNING, u"Loaded Libraries", u"Missing part", nullptr, u"OK", nullptr, nullptr);
    };
    ASSERT_EQ(runner.run({warns, nothing}, out, &error), host::Runner::Outcome::Ok) << error;
    using Kind = host::Runner::Remark::Kind;
    // Two commands give two remarks in the order they ran. The text names both the command and the
    // title of the warning.
    ASSERT_EQ(runner.remarks().size(), 2u);
    EXPECT_EQ(runner.remarks()[0].kind, Kind::Warned);
    EXPECT_EQ(runner.remarks()[0].text, "\"Second\" showed warning \"Loaded Libraries\"");
    EXPECT_EQ(runner.remarks()[1].kind, Kind::DidNothing);
}

// Changes are named by element and parameter, and only what changed is listed.
TEST(Project_changes, NameTheElementAndTheParameterAndListOnlyWhatChanged) {
    host::Model before;
    host::LibraryPart part;
    part.name = u"Stud";
    host::Parameter flip;
    flip.name = "bFlip";
    flip.type = host::ParamType::Boolean;
    flip.numbers = {0};
    // The copy takes over the fields that both parameters share; name, type and value are then
    // replaced.
    host::Parameter width = flip;
    width.name = "width";
    width.type = host::ParamType::Length;
    width.numbers = {0.09};
    // The order matters below: width is at position 0 and bFlip at position 1, the one that the
    // edit changes.
    part.parameters = {width, flip};
    before.library.push_back(part);
    for (int i = 0; i < 3; ++i) {
        host::Element e;
        e.type = host::kObjectType;
        e.guid.data1 = std::uint32_t(i + 1);
        // The library index counts from 1, so 1 is the part just added. Through it the report
        // finds the name "Stud".
        e.set_field<std::uint32_t>(api::rec::element::ObjectLibraryIndex, 1);
        e.parameters = part.parameters;
        before.elements.add(e);
    }
    // The edit below is made on this copy. If it reached `before` as well, the two models would be
    // equal and no change would be found.
    host::Model after = before;
    GS::Guid second;
    second.data1 = 2;
    after.element(second)->parameters.edit([](std::vector<host::Parameter>& values) { values[1].numbers = {1}; });

    // The element's line comes first and its parameters follow, indented. The stored 0 and 1 print
    // as false and true because the type is Boolean. The untouched width and the other two objects
    // do not appear.
    const host::ProjectChanges c = host::project_changes(before, after);
    EXPECT_EQ(c.lines, (std::vector<std::string>{"change object \"Stud\" " + second.ConvertToString(),
                                                 "  parameter bFlip: false -> true"}));
    EXPECT_EQ(c.changed, std::vector<GS::Guid>{second});
}

}  // namespace

// A watch on the project prints what the whole comparison prints, from the elements the
// edits touched: changed in place, made, removed with their links, and put back by `apply`
// as undo does, while the untouched ones are never looked at.
TEST(Project_watch, PrintsWhatTheWholeComparisonPrints) {
    // The GUID depends on the number alone, so calling this again with the same number gives the
    // GUID of the element already in the model. The lambdas below use that to name elements.
    const auto element = [](std::uint32_t n, std::int32_t type) {
        host::Element e = host::Element::of(GS::Guid(), type);
        e.guid.data1 = n;
        e.set_field<double>(api::rec::element::WallHeight, 2.7);
        return e;
    };
    struct Case {
        const char* what;
        std::function<void(host::Model&)> edit;
    };
    // The journal stands outside the loop because one of the edits refers to it. Each round clears
    // and refills it, so that edit sees the journal of its own round.
    host::Store_journal undo;  // what was changed before the watch began
    const GS::Guid first = element(1, host::kWallType).guid, third = element(3, host::kObjectType).guid,
                   fourth = element(4, host::kWallType).guid;
    // At the start of each edit the model holds walls 1 and 2 and object 3, since wall 4 has been
    // removed. The second wall is therefore element 2.
    const std::vector<Case> cases = {
        {"a change in place", [](host::Model& m) { m.elements.at(host::kWallType, 2)->set_field<double>(api::rec::element::WallHeight, 3.0); }},
        {"a new element", [&](host::Model& m) { m.elements.add(element(9, host::kObjectType)); }},
        {"a removal with its link", [&](host::Model& m) { m.elements.remove(first); m.element_links.remove_links_of(first); }},
        {"changes made before the watch undone, and another made", [&](host::Model& m) {
             m.elements.set_journal(nullptr);
             // The journal holds element 3 before its layer was set and element 4 before it was
             // removed. Applying it resets the layer and brings the wall back, and the watch has
             // to report both although the original changes happened before it existed.
             m.elements.apply(undo.before());
             m.elements.at(host::kWallType, 2)->story = 1;
         }},
        {"nothing changed", [&](host::Model& m) { (void)m.elements.find(third); }},
    };
    for (const Case& c : cases) {
        host::Model m;
        for (std::uint32_t n = 1; n <= 4; ++n) m.elements.add(element(n, n == 3 ? host::kObjectType : host::kWallType));
        m.element_links.insert({first, third});
        undo.clear();
        // Just the two changes that follow are recorded. The journal is detached again before the
        // copy is taken, so what is edited later does not get into it.
        m.elements.set_journal(&undo);
        m.elements.find(third)->layer = 4;
        m.elements.remove(fourth);
        m.elements.set_journal(nullptr);
        // The copy is taken after the setup and before the watch begins, so the comparison and the
        // watch start from the same state.
        const host::Model before = m;
        std::vector<std::string> watched;
        {
            // The watch lives for this inner block only. Its lines are copied to `watched`, which
            // outlives it, and the check of `watch()` at the end of the round shows that it has
            // let go of the elements.
            host::Project_watch watch(m);
            c.edit(m);
            watched = watch.changes().lines;
        }
        EXPECT_EQ(watched, host::project_changes(before, m).lines) << c.what;
        // Two empty lists would also be equal, so this demands lines for every real edit. The last
        // case only looks an element up, which must not count as a change.
        EXPECT_EQ(watched.empty(), std::string(c.what) == "nothing changed") << c.what;
        EXPECT_EQ(m.elements.watch(), nullptr) << c.what;
    }
}

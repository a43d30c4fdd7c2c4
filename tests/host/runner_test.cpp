// Running commands as the command line does: answers and scenario files, selections,
// and the report of what one command changed.
#include <gtest/gtest.h>

#include <sstream>

#include "api/host_table.h"
#include "host/app/runner.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"

namespace {

using nlohmann::json;

class Running : public Started_host {
protected:
    host::Runner runner{host};
};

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
    EXPECT_EQ(r.log, (std::vector<std::string>{"undo step open 'Second'", "undo step close 'Second' (0 changes)"}));
    ASSERT_EQ(r.alerts.size(), 1u);
    EXPECT_EQ(r.alerts[0].smallText, u"Missing part");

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

TEST_F(Running, AnAlertWithoutAnAnswerFailsTheCommandWhenDefaultsAreOff) {
    host.user().allow_defaults(false);
    fake::state().inside = [] { DGAlert(DG_ERROR, u"Stop", u"", nullptr, u"OK", u"Cancel", nullptr); };
    host::CommandReport r = runner.command("First");
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(r.unanswered.size(), 1u);
    EXPECT_NE(r.unanswered[0].find("Stop"), std::string::npos);

    host.user().answer_alert(2);
    host::CommandReport answered = runner.command("First");
    EXPECT_FALSE(answered.failed());
}

// A dialog built at run time: a title and one "Close" button, which ends it.
short closing_dialog(short message, short dialog, short item, DGUserData, DGMessageData) {
    if (message == DG_MSG_INIT) {
        DGSetDialogTitle(dialog, u"Tarnwick Wall Framing - Internal Error");
        const short close = DGAppendDialogItem(dialog, DG_ITM_BUTTON, 1, 0, 420, 10, 70, 20);
        DGSetItemText(dialog, close, u"Close");
        DGShowItem(dialog, close);
    }
    return message == DG_MSG_CLICK ? item : 0;
}

TEST_F(Running, AnInternalErrorDialogFailsTheCommand) {
    fake::state().inside = [] { DGModalDialog(0, &closing_dialog, 0); };
    host::CommandReport r = runner.command("First");
    EXPECT_TRUE(r.internal_error);
    EXPECT_TRUE(r.failed());
    ASSERT_EQ(r.dialogs.size(), 1u);
    std::ostringstream out;
    host::print_report(r, out);
    EXPECT_NE(out.str().find("dialogs:\n  \"Tarnwick Wall Framing - Internal Error\" -> 1\n    1 button \"Close\"\n"),
              std::string::npos)
        << out.str();
}

TEST_F(Running, DialogAnswersAreReadWithTheirPositionsCheckedAndReachTheUser) {
    host::Answers a = host::answers_from_json(json::parse(R"({"dialogs": [{"dialog": "Settings", "actions": [
        {"click": 3}, {"item": 4, "text": "Stud"}, {"item": 5, "select": "Nog"}, {"item": 6, "check": false},
        {"double_click": 7, "row": 2}, "close"]}]})"),
                                              "");
    ASSERT_EQ(a.dialogs.size(), 6u);
    EXPECT_EQ(a.dialogs[0].action.kind, DG::DialogAction::Kind::Click);
    EXPECT_EQ(a.dialogs[0].action.item, 3);
    EXPECT_EQ(a.dialogs[1].action.text, u"Stud");
    EXPECT_EQ(a.dialogs[2].action.kind, DG::DialogAction::Kind::Select);
    EXPECT_EQ(a.dialogs[2].action.text, u"Nog");
    EXPECT_EQ(a.dialogs[3].action.value, 0);
    EXPECT_EQ(a.dialogs[4].action.row, 2);
    EXPECT_EQ(a.dialogs[5].action.kind, DG::DialogAction::Kind::Close);
    host::give_answers(host.user(), a);
    EXPECT_EQ(host.user().pending_dialog_actions(), 6u);

    struct bad_case {
        const char* text;
        const char* where;
    };
    const bad_case bad[] = {
        {R"({"dialogs": [{"actions": []}]})", "/dialogs/0"},
        {R"({"dialogs": [{"dialog": "", "actions": []}]})", "/dialogs/0/dialog"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"text": "x"}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"click": 0}]}]})", "/dialogs/0/actions/0/click"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"click": 1, "check": true, "item": 2}]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": ["open"]}]})", "/dialogs/0/actions/0"},
        {R"({"dialogs": [{"dialog": "D", "actions": [{"item": 2, "select": 1.5}]}]})", "/dialogs/0/actions/0/select"},
    };
    for (const bad_case& b : bad) {
        try {
            host::answers_from_json(json::parse(b.text), "");
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(b.where), std::string::npos) << b.text << ": " << e.what();
        }
    }
}

TEST_F(Running, SelectionsByKeywordOrGuid) {
    host::Model& m = host.model();
    const GS::Guid wall = GS::Guid::Generate(), object = GS::Guid::Generate();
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
    EXPECT_FALSE(runner.select("", {GS::Guid::Generate().ConvertToString()}, &error));
    EXPECT_NE(error.find("no element"), std::string::npos);
    EXPECT_FALSE(runner.select("doors", {}, &error));
    EXPECT_TRUE(m.selection.empty());  // a refused selection changes nothing
}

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
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::BadInput);
    EXPECT_NE(error.find("Nowhere"), std::string::npos);
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"selection " + wall.ConvertToString(), "menu 32401/1"}));
    EXPECT_EQ(host.user().pending(), 1u);  // the click was queued for an input nobody asked
}

TEST(AnswerFiles, ReadEveryKindOfAnswer) {
    host::Answers a = host::answers_from_json(json::parse(R"({
        "defaults": false, "alerts": [2, 1], "cancel_progress": true,
        "inputs": [{"point": [1, 2]}, "cancel", {"line": [[0, 0, 1], [3, 4]]},
                   {"arc": [[0, 0], [1, 0], [0, 1]], "reverse": true}, {"polygon": [[0, 0], [5, 0], [5, 5]]}]
    })"), "");
    EXPECT_EQ(a.defaults, std::optional<bool>(false));
    EXPECT_EQ(a.alerts, (std::vector<short>{2, 1}));
    ASSERT_EQ(a.inputs.size(), 5u);
    EXPECT_EQ(a.inputs[0].points.size(), 1u);
    EXPECT_TRUE(a.inputs[1].cancel);
    EXPECT_EQ(a.inputs[2].points[0].z, 1.0);
    EXPECT_TRUE(a.inputs[3].reverse);
    EXPECT_EQ(a.inputs[4].points.size(), 3u);

    host::ScriptedUser user;
    host::give_answers(user, a);
    EXPECT_FALSE(user.defaults_allowed());
    EXPECT_TRUE(user.progress_cancel_requested());
    EXPECT_EQ(user.pending(), 7u);
}

TEST(AnswerFiles, AreRefusedWithThePositionOfTheFault) {
    struct Case {
        const char* text;
        const char* position;
    } cases[] = {
        {R"({"alerts": [4]})", "/alerts/0"},
        {R"({"inputs": [{"point": [1]}]})", "/inputs/0/point"},
        {R"({"inputs": [{"point": [1, 2], "line": [[0, 0]]}]})", "/inputs/0"},
        {R"({"inputs": ["skip"]})", "/inputs/0"},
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
    EXPECT_THROW(host::scenario_from_json(json::parse(R"([{"command": "A", "select": "all"}])")), host::JsonFormatError);
    EXPECT_THROW(host::scenario_from_json(json::parse(R"({"command": "A"})")), host::JsonFormatError);
}

}  // namespace

namespace {

// A settings dialog built at run time: 1 OK, 2 Cancel, 3 a number field; OK and Cancel end it.
short settings_dialog(short message, short dialog, short item, DGUserData, DGMessageData) {
    if (message == DG_MSG_INIT) {
        DGSetDialogTitle(dialog, u"Stud Spacing");
        for (const char16_t* label : {u"OK", u"Cancel"}) {
            const short b = DGAppendDialogItem(dialog, DG_ITM_BUTTON, 1, 0, 0, 0, 70, 20);
            DGSetItemText(dialog, b, label);
            DGShowItem(dialog, b);
        }
        const short field = DGAppendDialogItem(dialog, DG_ITM_INTEDIT, 0, 0, 0, 30, 70, 20);
        DGSetItemValLong(dialog, field, 600);
        DGShowItem(dialog, field);
    }
    return message == DG_MSG_CLICK && (item == 1 || item == 2) ? item : 0;
}

TEST_F(Running, AScenarioAnswersADialogAndTheReportShowsIt) {
    static short result = 0;
    static Int32 spacing = 0;
    fake::state().inside = [] {
        result = DGModalDialog(0, &settings_dialog, 0);
        spacing = DGGetItemValLong(DG::ShownDialogs().back().id, 3);  // gone: 0
    };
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
    EXPECT_NE(out.str().find("dialogs:\n  \"Stud Spacing\" -> 1\n    1 button \"OK\"\n    2 button \"Cancel\"\n"
                             "    3 number \"400\" = 400\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(host.user().pending(), 0u);
}

TEST_F(Running, AnUnansweredDialogFailsTheScenarioNamingIt) {
    fake::state().inside = [] {
        try {
            DGModalDialog(0, &settings_dialog, 0);
        } catch (const DG::UnansweredDialog&) {
            // the add-on's callback frame catches it; the host learns of it from its user
        }
    };
    auto steps = host::scenario_from_json(json::parse(R"([
        {"answers": {"defaults": false, "dialogs": [{"dialog": "Other Dialog", "actions": [{"click": 1}]}]}},
        {"command": "First"}
    ])"));
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runner.run(steps, out, &error), host::Runner::Outcome::Failed);
    EXPECT_NE(out.str().find("unanswered: the dialog \"Stud Spacing\" (resource 0) was not answered"), std::string::npos)
        << out.str();
    EXPECT_EQ(host.user().pending_dialog_actions(), 1u);  // kept for the other dialog
}

}  // namespace

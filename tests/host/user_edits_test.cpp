// The user's edits of the plan as scenario steps: moving a wall, stretching one of its ends
// and deleting an element, each raising the host's notifications (an edit with its former
// state, a delete for each element that goes), each an undo step of its own; malformed
// steps refused with their position and reason, and edits the host refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "api/host_records.h"
#include "api/record.h"
#include "host/app/runner.h"
#include "host/model/model.h"
#include "tests/host/fake_addon.h"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

using fake::call;
using nlohmann::json;
namespace el = api::rec::element;
namespace lh = api::rec::header;

// Runs JSON scenarios of wall edits against a small project and checks the model, the
// notifications the fake add-on receives, the undo history and the printed output. The fixture
// writes walls straight into the model records, then passes each scenario through the parser and a
// Runner on the shared host. The callback in fake::state() looks at elements while a notification
// is being delivered, which shows what an add-on can read at that moment. A separate group of
// tests needs no host and covers only the loading of malformed scenario files.
class UserEdits : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        host::Model& m = host.model();
        // Only the wall "Fixed" lies on layer 2, the locked one, so the refusal for a locked layer
        // can be tested without touching the others.
        m.layers = {host::Layer{1, "Walls", false, false}, host::Layer{2, "Locked", true, false}};
        north = add_wall("North", 0, 0, 6, 0, 1);
        east = add_wall("East", 6, 0, 6, 4, 1);
        fixed = add_wall("Fixed", 0, 4, 6, 4, 2);
        host::Element window = host::Element::of(GS::Guid::Generate(), host::kWindowType);
        // The window belongs to North and has no step of its own in the scenarios; it serves to
        // show what happens to an owned element when its wall is deleted.
        window.layer = 1;
        window.owner = north;
        m.elements.add(window);
        m.elements.set_owner(window.guid, north);
        m.element_links.insert({north, east});
        // Drops whatever was recorded during start-up, so the tests can compare the full list of
        // calls with what their own edits raise.
        fake::state().calls.clear();
    }
    // Fields are addressed by byte offset: a point is two doubles, with y 8 bytes after x. The
    // name is copied without its closing zero, so its end depends on the bytes Element::of left in
    // the record.
    GS::Guid add_wall(const char* name, double x0, double y0, double x1, double y1, std::int32_t layer) {
        host::Element e = host::Element::of(GS::Guid::Generate(), host::kWallType);
        e.layer = layer;
        e.set_field<double>(el::WallStart, x0);
        e.set_field<double>(el::WallStart + 8, y0);
        e.set_field<double>(el::WallEnd, x1);
        e.set_field<double>(el::WallEnd + 8, y1);
        e.set_field<double>(el::WallThickness, 0.2);
        for (std::size_t i = 0; name[i]; ++i) e.set_field<char>(el::WallName + i, name[i]);
        host.model().elements.add(e);
        return e.guid;
    }
    // The element is dereferenced unchecked, so the GUID must still be in the model; a test that
    // may have deleted it checks for null first.
    double field(const GS::Guid& g, std::size_t at) { return host.model().element(g)->field<double>(at); }
    // Each call makes a new Runner on the same host, so model and undo history carry over from one
    // call to the next. The output is handed over whatever the outcome, which lets a failed run be
    // explained.
    host::Runner::Outcome run(const std::string& scenario, std::string* error, std::string* printed = nullptr) {
        host::Runner runner(host);
        std::ostringstream out;
        const auto o = runner.run(host::scenario_from_json(json::parse(scenario)), out, error);
        if (printed) *printed = out.str();
        return o;
    }
    GS::Guid north, east, fixed;
};

TEST_F(UserEdits, MovesStretchesAndDeletesRaiseTheHostsNotificationsEachInABatch) {
    // What the add-on sees while each notification is delivered.
    std::vector<std::string> seen;
    // The last recorded call is the notification being delivered, so its text tells the callback
    // which event it is in.
    fake::state().inside = [&] {
        const std::string& now = fake::state().calls.back();
        const GS::Guid g = fake::state().notified;
        api::Record<el::Size> r;
        r.set<GS::Guid>(lh::Guid, g);
        if (now == "element 4 type 1") {
            // Asks for the state before the edit. East is stretched from end y 4 to 9, and the
            // expected text has 4; for North, moved by [1, 0.5], it has start x 0 rather than 1.
            const auto e = call<api::fn::NotifyParentElementGet>(api::NotifyParentElementGet, static_cast<void*>(r.data()));
            std::ostringstream s;
            s << "former " << e << " start " << r.get<double>(el::WallStart) << " end " << r.get<double>(el::WallEnd + 8);
            seen.push_back(s.str());
        } else if (now == "element 5 type 1") {
            // While the delete is delivered, ElementGet answers AcceptedTwelveE rather than 0 but
            // still fills the record: end x is 7, the 6 from the fixture plus the move by 1.
            const auto e = call<api::fn::ElementGet>(api::ElementGet, r.data(), std::uint32_t(0));
            seen.push_back("deleted " + std::to_string(e) + " end " + std::to_string(int(r.get<double>(el::WallEnd))));
        }
    };
    std::string error, printed;
    // North is named by its name and East by its GUID, so both ways of addressing a wall are
    // covered.
    ASSERT_EQ(run(R"([{"move": {"wall": "North", "by": [1, 0.5]}},
                      {"stretch": {"wall": ")" + east.ConvertToString() + R"(", "end": "end", "to": [7, 9]}},
                      {"delete": "North"}])",
                  &error, &printed),
              host::Runner::Outcome::Ok)
        << error << printed;
    // The callback must go before the undo run further down, or deliveries during it could add to
    // `seen`.
    fake::state().inside = nullptr;
    // Each edit is enclosed by event -1 and event -2. The delete reports the window (type 4)
    // before its wall (type 1), while moving the wall reports nothing for the window.
    EXPECT_EQ(fake::state().calls,
              (std::vector<std::string>{"element -1 type 0", "element 4 type 1", "element -2 type 0",   // move
                                        "element -1 type 0", "element 4 type 1", "element -2 type 0",   // stretch
                                        "element -1 type 0", "element 5 type 4", "element 5 type 1",    // delete
                                        "element -2 type 0"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"former 0 start 0 end 0", "former 0 start 6 end 4",
                                              "deleted " + std::to_string(api::err::AcceptedTwelveE) + " end 7"}));
    EXPECT_EQ(host.model().element(north), nullptr);
    EXPECT_EQ(host.model().elements.size(), 2u);  // the window went with its wall
    EXPECT_EQ(field(east, el::WallEnd), 7.0);
    EXPECT_EQ(field(east, el::WallEnd + 8), 9.0);
    EXPECT_TRUE(host.model().element_links.empty());
    EXPECT_NE(printed.find("== move wall " + north.ConvertToString() + " by [1, 0.5]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("== delete wall " + north.ConvertToString()), std::string::npos) << printed;

    // Each edit is an undo step of its own.
    EXPECT_EQ(host.undoable_steps(), (std::vector<std::string>{"move", "stretch", "delete"}));
    // Takes back the delete and then the stretch but leaves the move: North returns with end x 7
    // and East's end y falls from 9 to 4. The window returns as well, making four elements again.
    ASSERT_EQ(run(R"(["undo", "undo"])", &error), host::Runner::Outcome::Ok) << error;
    ASSERT_NE(host.model().element(north), nullptr);
    EXPECT_EQ(field(north, el::WallEnd), 7.0);  // moved, and no longer deleted
    EXPECT_EQ(field(east, el::WallEnd + 8), 4.0);
    EXPECT_EQ(host.model().elements.size(), 4u);
}

TEST_F(UserEdits, EditsTheHostRefusesFailTheRunAndChangeNothing) {
    struct Case {
        const char* name;
        std::string scenario;
        host::Runner::Outcome outcome;
        std::string error;
    };
    // A wall that cannot be resolved gives BadInput, while an edit the host turns down gives
    // Failed. In the last case East ends at (6, 4), so moving its start there would make both ends
    // meet. The leading "/0" is the index of the step in the scenario.
    const Case cases[] = {
        {"unknown_name", R"([{"delete": "Nowhere"}])", host::Runner::Outcome::BadInput,
         "/0: delete: the project has no element named \"Nowhere\""},
        {"not_a_wall", R"([{"move": {"wall": ")" + host.model().elements.list(host::kWindowType)[0].ConvertToString() +
                           R"(", "by": [1, 0]}}])",
         host::Runner::Outcome::BadInput, "/0: move: \"" + host.model().elements.list(host::kWindowType)[0].ConvertToString() +
                                              "\" is not a wall (window)"},
        {"locked_layer", R"([{"move": {"wall": "Fixed", "by": [1, 0]}}])", host::Runner::Outcome::Failed,
         "/0: move: " + fixed.ConvertToString() + ": its layer 'Locked' is locked"},
        {"no_length", R"([{"stretch": {"wall": "East", "end": "start", "to": [6, 4]}}])", host::Runner::Outcome::Failed,
         "/0: stretch: the wall would have no length"},
    };
    const host::Model before = host.model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(run(c.scenario, &error), c.outcome);
        EXPECT_EQ(error, c.error);
        // Because every case must leave the model as it was, the cases can share one project
        // without a reset.
        EXPECT_TRUE(host.model() == before);
    }
    // Not even the opening event of a batch may be sent for a refused edit.
    EXPECT_TRUE(fake::state().calls.empty());
    EXPECT_TRUE(host.undoable_steps().empty());
}

TEST(UserEditSteps, MalformedStepsAreRefusedWithTheirFilePositionAndReason) {
    struct Case {
        const char* step;
        const char* position;
        const char* reason;
    };
    // Positions start with "/1" because the file puts a valid "undo" step first. An empty reason
    // is found in any message, so those cases check the position alone.
    const Case cases[] = {
        {R"({"move": {"wall": "A"}})", "/1/move", "\"by\""},
        {R"({"move": {"wall": "A", "by": [1]}})", "/1/move/by", "expected [x, y]"},
        {R"({"move": {"wall": "A", "by": [1, 2], "angle": 3}})", "/1/move/angle", ""},
        {R"({"move": {"wall": "", "by": [1, 2]}})", "/1/move/wall", "GUID or its name"},
        {R"({"stretch": {"wall": "A", "end": "middle", "to": [0, 0]}})", "/1/stretch/end", "\"start\" or \"end\""},
        {R"({"stretch": {"wall": "A", "end": "end", "to": ["0", 0]}})", "/1/stretch/to/0", ""},
        {R"({"delete": 3})", "/1/delete", ""},
        {R"({"delete": "A", "move": {"wall": "A", "by": [0, 1]}})", "/1", "\"delete\""},
    };
    test_support::Temp_folder folder;
    const std::string path = (folder.path() / "edits.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded; opening it again replaces the previous case.
        std::ofstream(path) << "[\"undo\", " << c.step << "]";
        try {
            host::load_scenario(path);
            ADD_FAILURE() << "accepted";
        } catch (const host::JsonFormatError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.position(), c.position);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace

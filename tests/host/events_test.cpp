// Sending events to the add-on: handlers by code and type, notifications raised while a
// call runs, and closing a project.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/host_records.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "tests/host/fake_addon.h"

namespace {

// Loads the fake add-on into a host before each test. What its handlers note in calls, in order,
// is the evidence most of the tests compare.
class Events : public ::testing::Test {
protected:
    // The fake is reset before loading because loading fills its state with the service table and
    // the handle. The calls are cleared last, so the entries of the handshake don't stand before
    // those a test expects.
    void SetUp() override {
        fake::reset();
        ASSERT_TRUE(host.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
        ASSERT_EQ(host.start(), 0);
        fake::state().calls.clear();
    }
    const std::vector<std::string>& calls() { return fake::state().calls; }
    host::Host host;
};

// The separator takes an item number of its own: "First" is 1, "-" is 2 and "Second" is 3, which
// is why the text "Second" arrives as 32401/3. No handler is installed for menu 32000.
TEST_F(Events, MenuCommandsReachTheHandlerByIdAndItemOrByTheShownText) {
    EXPECT_EQ(host.menu_command(32401, 3), 0);
    EXPECT_EQ(host.menu_command("Second"), std::optional<api::GSErrCode>(0));
    EXPECT_EQ(host.menu_command("First"), std::optional<api::GSErrCode>(0));
    EXPECT_EQ(host.menu_command("Second^S^D2^32501"), std::nullopt);  // the registered text is not the shown one
    EXPECT_EQ(host.menu_command("-"), std::nullopt);                   // nor is a separator an item
    EXPECT_EQ(host.menu_command(32000, 1), api::err::FunctionMissing);
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu 32401/3", "menu 32401/3", "menu 32401/1"}));
}

// Codes 32 and 64 are missing from the fake's project_codes, yet both reach the handler it
// installed for other codes.
TEST_F(Events, ClosingAProjectSendsPreSaveThenCloseAlthoughCloseWasNeverInstalled) {
    host.model().stories.push_back({0, 0, "Ground"});
    host.close_project();
    EXPECT_EQ(calls(), (std::vector<std::string>{"project 8", "project 32"}));
    EXPECT_TRUE(host.model().stories.empty());  // a fresh, empty project follows
    EXPECT_EQ(host.project_event(api::project_event::Quit), 0);
    EXPECT_EQ(calls().back(), "project 64");
}

TEST_F(Events, NotificationsRaisedDuringACallArriveAfterItReturns) {
    const GS::Guid g = GS::Guid::Generate();
    bool raised = false;
    fake::state().inside = [&] {
        // The hook runs again inside each delivery. Without this flag every delivery would raise
        // two more notifications and the queue would never empty.
        if (raised) return;
        raised = true;
        // While the menu command runs: the answer is 0 and nothing is delivered yet.
        EXPECT_EQ(host.selection_changed(g), 0);
        EXPECT_EQ(host.element_event(4, 1, g), 0);
        // Marks the end of the menu handler in the list; both notifications must come after it, in
        // the order they were raised.
        fake::state().calls.push_back("menu returns");
    };
    EXPECT_EQ(host.menu_command(32401, 1), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu 32401/1", "menu returns", "selection " + g.ConvertToString(),
                                                 "element 4 type 1"}));
}

TEST_F(Events, NotificationsRaisedByADeliveryAreDeliveredInTurn) {
    const GS::Guid g = GS::Guid::Generate();
    int depth = 0;
    fake::state().inside = [&] {
        // The menu handler raises event 1, its delivery raises 2, and that one raises 3. On the
        // fourth run depth is already 3, so nothing more is raised and the chain ends.
        if (depth++ < 3) host.element_event(std::uint32_t(depth), 1, g);
    };
    host.menu_command(32401, 1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"menu 32401/1", "element 1 type 1", "element 2 type 1",
                                                 "element 3 type 1"}));
}

TEST_F(Events, ElementEventsCarryTheirRecordAndSelectionsTheFirstElement) {
    host::Model& m = host.model();
    const GS::Guid a = GS::Guid::Generate(), b = GS::Guid::Generate();
    m.elements = {host::Element::of(a, 1), host::Element::of(b, 6)};
    // The order given counts: b comes first, so the event names b. The empty selection that
    // follows is told with the null GUID.
    host.select({b, a});
    host.select({});
    EXPECT_EQ(host.element_event(3, 6, b), 0);
    EXPECT_EQ(calls(), (std::vector<std::string>{"selection " + b.ConvertToString(),
                                                 "selection " + GS::NULLGuid.ConvertToString(), "element 3 type 6"}));
    EXPECT_TRUE(m.selection.empty());
}

// The fake installs its handler for EDIT with version 1, so version 2 finds none and leaves no
// entry in the list. The false flag is the silent one, hence "loud".
TEST_F(Events, TheEditCommandReachesItsHandlerOnlyWithItsCodeAndVersion) {
    EXPECT_EQ(host.module_command(api::code::EDIT, 1, false), 0);
    EXPECT_EQ(host.module_command(api::code::EDIT, 2), api::err::FunctionMissing);
    EXPECT_EQ(calls(), (std::vector<std::string>{"command loud"}));
}

TEST_F(Events, ProjectEventsOfAnUninstalledProjectHandlerReachNothing) {
    host::Host other;  // a second host becomes current; this one holds no add-on
    EXPECT_EQ(other.project_event(api::project_event::Closed), api::err::FunctionMissing);
    // Stops the test here if the list is empty, since back() below needs an entry. The host keeps
    // a line even for an event that reached no handler.
    ASSERT_FALSE(other.deliveries().empty());
    EXPECT_NE(other.deliveries().back().find("no handler"), std::string::npos);
}

}  // namespace

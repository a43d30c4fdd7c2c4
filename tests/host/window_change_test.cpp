// Window changes: a switch to another window ('CHWD', or the user's own) posts the
// window-change project event, delivered after the running call returns and only to an
// add-on that installed a handler for it; the window already in front and a change of the
// current database alone ('CDAT') post nothing; deleting the drawing in front brings the
// plan to the front, which is a window change too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/host_codes.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "tests/host/fake_addon.h"

namespace {

namespace dbi = api::rec::database_info;
constexpr std::int32_t kDetailDatabase = 3;
const std::string kWindowEvent = "project " + std::to_string(0x80000);

class WindowChanges : public ::testing::Test {
protected:
    void SetUp() override { start({1, 2, 4, 8, 0x80000}); }
    void start(std::vector<std::uint32_t> codes) {
        fake::reset();
        fake::state().project_codes = std::move(codes);
        host = std::make_unique<host::Host>();
        ASSERT_TRUE(host->load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName));
        ASSERT_EQ(host->start(), 0);
        for (std::uint32_t n : {7u, 8u}) {
            host::View detail;
            detail.type = kDetailDatabase;
            detail.index = std::int32_t(n - 6);
            detail.number = n;
            detail.name = "Detail " + std::to_string(n);
            host->model().databases.push_back(detail);
        }
        fake::state().calls.clear();
    }
    static api::Record<dbi::Size> info(std::int32_t type, std::int32_t number) {
        api::Record<dbi::Size> r;
        r.set<std::int32_t>(dbi::Type, type);
        r.set<std::int32_t>(dbi::Number, number);
        return r;
    }
    static api::GSErrCode call(std::uint32_t code, std::int32_t type, std::int32_t number) {
        auto r = info(type, number);
        const int slot = code == api::code::CHWD ? api::AutomateCall : api::DatabaseCall;
        return fake::dispatch(slot, code, r.data());
    }
    // Runs `body` inside a menu command of the add-on; what the add-on heard meanwhile is
    // kept in *heard_inside.
    void in_command(const std::function<void()>& body, std::vector<std::string>* heard_inside = nullptr) {
        fake::state().inside = [&] {
            fake::state().inside = nullptr;  // the events delivered later run nothing
            body();
            if (heard_inside) *heard_inside = fake::state().calls;
        };
        ASSERT_EQ(host->menu_command(32401, 1), 0);
    }
    long events() const { return std::count(fake::state().calls.begin(), fake::state().calls.end(), kWindowEvent); }
    std::unique_ptr<host::Host> host;
};

TEST_F(WindowChanges, EachEffectiveSwitchPostsOneEventDeliveredAfterTheCommand) {
    std::vector<std::string> inside;
    in_command([] {
        EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 7), 0);
        EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 7), 0);  // already in front
        EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 8), 0);
        EXPECT_EQ(call(api::code::CHWD, dbi::FloorPlan, 0), 0);
    }, &inside);
    EXPECT_EQ(inside, (std::vector<std::string>{"menu 32401/1"}));  // nothing while the command runs
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"menu 32401/1", kWindowEvent, kWindowEvent, kWindowEvent}));
    EXPECT_EQ(host->model().current_window.type, dbi::FloorPlan);
    EXPECT_EQ(host->model().current_database.type, dbi::FloorPlan);
}

TEST_F(WindowChanges, TheWindowInFrontAndAChangeOfDatabaseAlonePostNothing) {
    in_command([] {
        EXPECT_EQ(call(api::code::CHWD, dbi::FloorPlan, 0), 0);  // the plan is in front already
        EXPECT_EQ(call(api::code::CDAT, kDetailDatabase, 8), 0);
    });
    EXPECT_EQ(events(), 0);
    EXPECT_EQ(host->model().current_window.type, dbi::FloorPlan);  // the window stays
    EXPECT_EQ(host->model().current_database.number, 8u);
    // The window in front is the same window whatever its database's scale became.
    in_command([] {
        double scale = 50;
        EXPECT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDAT, info(dbi::FloorPlan, 0).data()), 0);
        EXPECT_EQ(fake::dispatch(api::DatabaseCall, api::code::CDRS, &scale), 0);
        EXPECT_EQ(call(api::code::CHWD, dbi::FloorPlan, 0), 0);
    });
    EXPECT_EQ(events(), 0);
}

TEST_F(WindowChanges, ARefusedSwitchPostsNothing) {
    in_command([] { EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 99), api::err::BadIndex); });
    EXPECT_EQ(events(), 0);
    EXPECT_EQ(host->model().current_window.type, dbi::FloorPlan);
}

TEST_F(WindowChanges, OnlyAnAddonThatInstalledTheEventHearsIt) {
    start({1, 2, 4, 8});
    in_command([] { EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 7), 0); });
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"menu 32401/1"}));
    EXPECT_EQ(host->model().current_window.number, 7u);
}

TEST_F(WindowChanges, TheUsersOwnSwitchTellsAtOnceAndNotWhileACommandRuns) {
    std::string error;
    ASSERT_TRUE(host->switch_window(kDetailDatabase, 8, &error)) << error;
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{kWindowEvent}));
    EXPECT_EQ(host->model().current_database.number, 8u);
    ASSERT_TRUE(host->switch_window(kDetailDatabase, 8));  // in front already
    EXPECT_EQ(events(), 1);
    EXPECT_FALSE(host->switch_window(kDetailDatabase, 99, &error));
    EXPECT_NE(error.find("no window"), std::string::npos);
    bool switched = true;
    in_command([&] { switched = host->switch_window(dbi::FloorPlan, 0); });
    EXPECT_FALSE(switched);
    EXPECT_EQ(events(), 1);
    EXPECT_EQ(host->model().current_window.number, 8u);
}

TEST_F(WindowChanges, DeletingTheDrawingInFrontBringsThePlanToTheFrontAndTellsOfIt) {
    in_command([] {
        EXPECT_EQ(fake::call<api::fn::UndoStepOpen>(api::UndoStepOpen, "Delete drawings"), 0);
        EXPECT_EQ(call(api::code::CHWD, kDetailDatabase, 7), 0);
        EXPECT_EQ(call(api::code::DDAT, kDetailDatabase, 7), 0);
        EXPECT_EQ(call(api::code::DDAT, kDetailDatabase, 8), 0);  // not in front: no window change
    });
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"menu 32401/1", kWindowEvent, kWindowEvent}));
    EXPECT_EQ(host->model().current_window.type, dbi::FloorPlan);
}

}  // namespace

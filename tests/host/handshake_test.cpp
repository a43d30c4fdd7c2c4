// Loading and the start-up handshake against an add-on linked into the test.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/host_records.h"
#include "host/app/host.h"
#include "tests/host/fake_addon.h"

namespace {

class Handshake : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }
    bool load() { return host.load_linked(&fake::get_exported, &fake::set_imported, fake::kModuleName); }
    host::Host host;
};

TEST_F(Handshake, RunsTheEntriesInTheHostsOrderAndRecordsWhatTheAddonRegistered) {
    ASSERT_TRUE(load());
    ASSERT_EQ(host.start(), 0);
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"table", "check 0", "register", "initialise"}));
    EXPECT_TRUE(host.started());
    EXPECT_EQ(fake::state().handle, host.module_handle());
    EXPECT_NE(host.module_handle(), 0u);
    EXPECT_EQ(host.addon_name(), "Fake Addon");
    EXPECT_EQ(host.addon_description(), "A test add-on.");
    EXPECT_EQ(host.exported_record().size(), api::rec::exported::Size);

    const host::RegisteredMenu& menu = host.menu();
    EXPECT_EQ(menu.list_id, 32401);
    EXPECT_EQ(menu.top, "Top");
    EXPECT_EQ(menu.submenu, "Sub");
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].index, 1);
    EXPECT_EQ(menu.items[0].text, "First^ED^32500");
    EXPECT_EQ(menu.items[0].title, "First");
    EXPECT_EQ(menu.items[0].codes, (std::vector<std::string>{"ED", "32500"}));
    EXPECT_TRUE(menu.items[1].separator);
    EXPECT_EQ(menu.items[2].index, 3);
    EXPECT_EQ(menu.items[2].title, "Second");
    EXPECT_EQ(menu.items[2].codes, (std::vector<std::string>{"S", "D2", "32501"}));

    std::vector<std::pair<int, std::uint32_t>> installs;
    for (const host::Installation& i : host.installations()) installs.emplace_back(i.slot, i.code);
    EXPECT_EQ(installs, (std::vector<std::pair<int, std::uint32_t>>{{23, 32401},
                                                                      {214, 0},
                                                                      {210, 1},
                                                                      {210, 2},
                                                                      {210, 4},
                                                                      {210, 8},
                                                                      {210, 0x80000},
                                                                      {212, 0},
                                                                      {215, 0},
                                                                      {22, api::code::EDIT}}));
    EXPECT_EQ(host.installations().back().version, 1);
}

TEST_F(Handshake, AnAddonThatDeclinesIsNotRegisteredOrInitialised) {
    fake::state().check_answer = 0;
    ASSERT_TRUE(load());
    EXPECT_EQ(host.start(1), host::NotRegistered);
    EXPECT_EQ(host.check_environment_result(), 0);
    EXPECT_EQ(fake::state().calls, (std::vector<std::string>{"table", "check 1"}));
    EXPECT_FALSE(host.started());
    host.unload();
    // Free data belongs to an initialised add-on only.
    EXPECT_EQ(fake::state().calls.back(), "check 1");
}

TEST_F(Handshake, AnAddonOfAnotherVersionIsRefusedBeforeItsTableArrives) {
    fake::state().exported_version = 0x000D0001;
    ASSERT_TRUE(load());
    EXPECT_NE(host.start(), 0);
    EXPECT_TRUE(fake::state().calls.empty());
    EXPECT_FALSE(host.started());
}

TEST_F(Handshake, AFailedInitialiseLeavesTheAddonStoppedButFreesItsData) {
    fake::state().initialise_answer = api::err::BadParameter;
    ASSERT_TRUE(load());
    EXPECT_EQ(host.start(), api::err::BadParameter);
    EXPECT_FALSE(host.started());
    host.unload();
    EXPECT_EQ(fake::state().calls.back(), "free");
    EXPECT_FALSE(host.loaded());
}

TEST_F(Handshake, StartingTwiceOrWithoutAnAddonIsRefused) {
    EXPECT_NE(host.start(), 0);
    ASSERT_TRUE(load());
    EXPECT_FALSE(load());
    ASSERT_EQ(host.start(), 0);
    EXPECT_NE(host.start(), 0);
    EXPECT_EQ(std::count(fake::state().calls.begin(), fake::state().calls.end(), "initialise"), 1);
}

TEST_F(Handshake, UnloadFreesDataOnceAndNoEventReachesTheAddonAfterwards) {
    ASSERT_TRUE(load());
    ASSERT_EQ(host.start(), 0);
    host.unload();
    host.unload();
    EXPECT_EQ(std::count(fake::state().calls.begin(), fake::state().calls.end(), "free"), 1);
    EXPECT_EQ(host.menu_command(32401, 1), api::err::FunctionMissing);
    EXPECT_EQ(host.project_event(api::project_event::Open), api::err::FunctionMissing);
    EXPECT_EQ(fake::state().calls.back(), "free");
}

TEST_F(Handshake, TheTableServesTheHostsSlotsAndLeavesTheOthersEmpty) {
    const int served[] = {6, 13, 22, 23, 41, 46, 47, 58, 59, 60, 61, 62, 70, 71, 87, 100, 101, 102, 103, 104, 105, 106,
                          107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124,
                          125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142,
                          143, 144, 148, 149, 150, 151, 152, 160, 161, 170, 171, 172, 173, 200, 201, 202, 203, 204, 205, 206, 207, 210, 212,
                          214, 215, 219, 281, 282};
    api::FunctionTable& t = host.table();
    for (int slot : served) EXPECT_NE(t.slot[slot], nullptr) << "slot " << slot;
    int empty = 0;
    for (int slot = 0; slot < api::kTableSlots; ++slot) empty += t.slot[slot] == nullptr;
    EXPECT_EQ(empty, api::kTableSlots - int(std::size(served)));

    // A slot emptied before start reaches the add-on empty.
    host.clear_slot(api::UndoStepOpen);
    ASSERT_TRUE(load());
    ASSERT_EQ(host.start(), 0);
    EXPECT_EQ(fake::state().table.slot[api::UndoStepOpen], nullptr);
    EXPECT_NE(fake::state().table.slot[api::UndoStepClose], nullptr);
}

TEST_F(Handshake, AModuleThatIsNoAddonIsNotLoaded) {
    std::string error;
    EXPECT_FALSE(host.load("/nonexistent/Tarnwick Stavework.apx", &error));
    EXPECT_NE(error.find("/nonexistent/Tarnwick Stavework.apx"), std::string::npos);
    EXPECT_FALSE(host.loaded());
}

}  // namespace

// The real add-on module, loaded with dlopen as the host loads it.
#include <gtest/gtest.h>

#include <algorithm>

#include "addon_menu_listing.h"
#include "api/host_records.h"
#include "api/record.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "platform/dg/DG.hpp"

namespace {

// Drives the built add-on module through the host, from loading and starting to menu commands,
// project events and unloading. The fixture loads the module for each test but leaves start to the
// test, because one of them starts the host as another kind of application. The tests then look at
// what the host recorded: the exported record, the installations, the menu and the log.
class AddonModule : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // module that did not load.
        ASSERT_TRUE(host.load(STAVEWORK_ADDON_MODULE, &error)) << error;
    }
    host::Host host;
};

TEST_F(AddonModule, HandsOverItsDescriptionRecordWithOnlyTheSixFieldsSet) {
    ASSERT_EQ(host.start(), 0);
    namespace ex = api::rec::exported;
    const std::vector<std::uint8_t>& r = host.exported_record();
    // The size has to hold before the reads by offset below, so the test stops here if it does
    // not.
    ASSERT_EQ(r.size(), ex::Size);
    EXPECT_EQ(api::get<std::uint32_t>(r.data(), ex::Version), ex::VersionValue);
    EXPECT_EQ(api::get<std::uint32_t>(r.data(), ex::ApiVersion), ex::ApiVersionValue);
    for (std::size_t at : {ex::CheckEnvironment, ex::RegisterInterface, ex::Initialize, ex::FreeData})
        EXPECT_NE(api::get<void*>(r.data(), at), nullptr) << at;
    // The host hands the record over full of other bytes; the add-on clears the rest.
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Bytes 0 to 3 and 8 to 43 may hold values; bytes 4 to 7 and everything from 44 on must be
        // zero.
        bool field = i < 4 || (i >= 8 && i < 40) || (i >= 40 && i < 44);
        if (!field) {
            EXPECT_EQ(r[i], 0) << "byte " << i;
        }
    }
}

TEST_F(AddonModule, NamesItselfAndRegistersItsMenuAndHandlers) {
    ASSERT_EQ(host.start(), 0);
    EXPECT_EQ(host.addon_name(), "Tarnwick Stavework");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // description begins with the text.
    EXPECT_EQ(host.addon_description().rfind("Assistance tools for Wall Framing.\r\n\r\n", 0), 0u);

    test_support::expect_listed_addon_menu(host.menu());

    // Menu, every element type, the project events, the selection, watched elements,
    // then 'EDIT' version 1; the project handler at least for 1, 2, 4, 8 and 0x80000 in
    // that order (the add-on may ask for 32 and 64 as well).
    std::vector<int> slots;
    std::vector<std::uint32_t> project_codes;
    for (const host::Installation& i : host.installations()) {
        // Only neighbours are merged: 214, 214, 210 becomes 214, 210. A slot that comes back later
        // is listed again and fails the comparison.
        if (slots.empty() || slots.back() != i.slot) slots.push_back(i.slot);
        if (i.slot == api::ProjectNotifyInstall) project_codes.push_back(i.code);
    }
    EXPECT_EQ(slots, (std::vector<int>{23, 214, 210, 212, 215, 22}));
    // Fatal, because the next check takes an iterator five places in.
    ASSERT_GE(project_codes.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(project_codes.begin(), project_codes.begin() + 5),
              (std::vector<std::uint32_t>{1, 2, 4, 8, 0x80000}));
    for (std::size_t i = 5; i < project_codes.size(); ++i)
        EXPECT_TRUE(project_codes[i] == 32 || project_codes[i] == 64) << project_codes[i];
    EXPECT_EQ(host.installations().front().code, Archi_frame::menu_list_id);
    EXPECT_EQ(host.installations().back().code, api::code::EDIT);
    EXPECT_EQ(host.installations().back().version, 1);
    EXPECT_GE(host.slot41_calls(), 1);
}

TEST_F(AddonModule, DeclinesAnotherKindOfHostApplication) {
    EXPECT_EQ(host.start(1), host::NotRegistered);
    EXPECT_EQ(host.check_environment_result(), 0);
    EXPECT_EQ(host.addon_name(), "");  // the record is left as it was
    EXPECT_TRUE(host.installations().empty());
}

TEST_F(AddonModule, AnswersEveryMenuItemAndProjectEventWithZero) {
    ASSERT_EQ(host.start(), 0);
    for (const Archi_frame::menu_entry& entry : Archi_frame::menu_entries)
        EXPECT_EQ(host.menu_command(Archi_frame::menu_list_id, entry.item), 0) << "item " << entry.item;
    EXPECT_EQ(host.menu_command(32000, 1), api::err::FunctionMissing);
    for (std::uint32_t code : {1u, 2u, 4u, 8u, 0x80000u, 32u, 64u}) EXPECT_EQ(host.project_event(code), 0) << code;
    EXPECT_EQ(host.module_command(api::code::EDIT, 1), 0);
    EXPECT_FALSE(host.undo_step_open());
    EXPECT_FALSE(host.progress_window_open());
    // The log is searched as well, so a logged exception fails the test even where the results
    // were 0.
    for (const std::string& line : host.log()) EXPECT_EQ(line.find("exception escaped"), std::string::npos) << line;
}

TEST_F(AddonModule, SurvivesAProjectCloseAndAReload) {
    ASSERT_EQ(host.start(), 0);
    ASSERT_TRUE(host.open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json"));
    host.close_project();
    ASSERT_TRUE(host.open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json"));
    // The expected value is an optional holding 0, so an empty result fails as well as an error
    // code.
    EXPECT_EQ(host.menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
    host.close_project();
    host.unload();
    EXPECT_FALSE(host.loaded());

    // Loading the module again after dlclose gives a fresh add-on.
    std::string error;
    ASSERT_TRUE(host.load(STAVEWORK_ADDON_MODULE, &error)) << error;
    ASSERT_EQ(host.start(), 0);
    EXPECT_EQ(host.menu().items.size(), 18u);
}

}  // namespace

// The language file at start-up: the add-on reads it in its first entry, before it has
// registered anything, and the host lets it show alerts then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/application.h"
#include "app/entry_points.h"
#include "host/app/host.h"
#include "platform/dg/DG.hpp"
#include "services/language_file.h"
#include "tests/temp_folder.h"
#include "tests/services/file_test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string valid_copy =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Language_File>\r\n  <Avaliable_Languages>\r\n"
    "    <Avaliable_Language>English</Avaliable_Language>\r\n"
    "    <Avaliable_Language>Fran&#231;ais</Avaliable_Language>\r\n  </Avaliable_Languages>\r\n"
    "  <Default_Language>English</Default_Language>\r\n  <Current_Language>Fran&#231;ais</Current_Language>\r\n"
    "  <Show_on_Startup>false</Show_on_Startup>\r\n</Language_File>\r\n";

class Language_startup : public ::testing::Test {
protected:
    // The application and the list of shown alerts outlive a single test, so both are cleared here
    // as well as in TearDown. The file root, the add-on's location and its language file must be
    // in place before a test calls start(), because the file is read in the add-on's first entry.
    void SetUp() override {
        Archi_frame::application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->set_file_root((folder_ / "root").string()));
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        host_->set_own_location((folder_ / "addon" / "Tarnwick Stavework.apx").string());
        put(folder_ / "addon" / "Tarnwick_Language.xml", valid_copy);
        DG::ClearShown();
    }
    // The add-on is unloaded while its host still exists, and only then is the host destroyed and
    // the application's state released.
    void TearDown() override {
        host_->unload();
        host_.reset();
        Archi_frame::application().release_all();
        DG::ClearShown();
    }
    fs::path user_copy() const { return file_test::language_user_copy(folder_ / "root"); }
    static void put(const fs::path& p, const std::string& content) { file_test::put(p, content); }
    static std::string bytes(const fs::path& p) { return file_test::get(p); }

    test_support::Temp_folder temp_{"stavework-startup"};
    // Initialised from temp_, so it must stay declared after it. Members are destroyed in reverse
    // order, which also means the folder outlasts host_.
    const fs::path folder_ = temp_.path();
    std::unique_ptr<host::Host> host_;
};

TEST_F(Language_startup, BrokenUserCopyGivesOneAlertAndIsLeftAsItWas) {
    const std::string broken = "<Language_File>\r\n  <Current_Language>Deutsch</Current_Lang";
    put(user_copy(), broken);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(host_->start(), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::EndsWith(" at line 2\n"));
    EXPECT_TRUE(host_->started());

    ASSERT_EQ(DG::ShownAlerts().size(), 1u);  // not once per entry point
    const DG::Alert& alert = DG::ShownAlerts().front();
    EXPECT_EQ(alert.type, DG_ERROR);
    EXPECT_EQ(alert.largeText, u"Error");
    EXPECT_EQ(alert.smallText, u"Error Parsing Language File. Language will Default to English.");
    EXPECT_EQ(bytes(user_copy()), broken);
    EXPECT_TRUE(host_->user().unanswered().empty());

    // Later calls from the host do not read or report the file again.
    DG::ClearShown();
    // The alerts were cleared just before, so one shown by this event could not be mistaken for
    // the one from start-up.
    host_->project_event(1);
    EXPECT_TRUE(DG::ShownAlerts().empty());
    // The broken copy names Deutsch and the intact add-on copy names Français. English shows that
    // neither is used once the user copy fails to parse.
    EXPECT_EQ(Archi_frame::application_language().current_language(), u"English");
    EXPECT_EQ(bytes(user_copy()), broken);
}

TEST_F(Language_startup, ValidCopiesStartSilently) {
    ASSERT_EQ(host_->start(), 0);
    EXPECT_TRUE(DG::ShownAlerts().empty());
    EXPECT_EQ(Archi_frame::application_language().current_language(), u"Fran\u00E7ais");
    EXPECT_FALSE(fs::exists(user_copy()));  // the add-on copy was read; nothing written
}

}  // namespace

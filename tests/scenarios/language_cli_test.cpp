// End to end: the command-line host shows what the add-on's language file gives at start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/required_names.h"
#include "scenarios/host_run.h"

namespace {

namespace fs = std::filesystem;

using scenario::run_host;

std::string bytes(const fs::path& p) { return scenario::read_file(p.string()); }

TEST(LanguageCli, BrokenUserCopyIsReportedAtStartUpAndLeftAsItWas) {
    const fs::path root = fs::path(STAVEWORK_BINARY_DIR) / "language-cli-files";
    fs::remove_all(root);
    const fs::path user_copy =
        root / "User Settings" / api::required_names::host_maker_folder / "TarnwickTools" /
        api::required_names::host_version_folder / "Tarnwick_Language.xml";
    fs::create_directories(user_copy.parent_path());
    const std::string broken = "<Language_File>\r\n<Current_Language>Deutsch";
    // The temporary stream closes at the end of this statement, which leaves the file complete
    // before the host starts. Binary mode writes "\r\n" unchanged on each platform, as the
    // comparison of bytes needs.
    std::ofstream(user_copy, std::ios::binary) << broken;

    const scenario::HostRun r = run_host("--files '" + root.string() + "' info");
    EXPECT_EQ(r.status, 0) << r.out;
    // The heading, one alert and the program's title must follow each other directly, which leaves
    // no room for a second alert.
    EXPECT_THAT(r.out, ::testing::HasSubstr(
                           "start-up alerts:\n"
                           "  error \"Error\": \"Error Parsing Language File. Language will Default to English.\" [OK]\n"
                           "Tarnwick Stavework\n"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("no element found at line 2\n"));
    EXPECT_EQ(bytes(user_copy), broken);
    fs::remove_all(root);
}

TEST(LanguageCli, ShippedCopyBesideTheModuleStartsSilently) {
    // Without this check, silence could not be put down to a copy that is really there.
    EXPECT_TRUE(fs::is_regular_file(fs::path(STAVEWORK_ADDON_MODULE).parent_path() / "Tarnwick_Language.xml"));
    const scenario::HostRun r = run_host("info");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("start-up alerts")));
}

}  // namespace

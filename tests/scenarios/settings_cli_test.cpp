// End to end: the add-on's stored settings travel through runs of the command-line host
// that open a project, run commands and save it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/host_run.h"

namespace {

using nlohmann::json;
using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

json module_data_of(const std::string& path) { return json::parse(read_file(path)).at("module_data"); }

TEST(Settings_cli, StoredSettingsComeThroughTwoRunsThatSaveTheProject) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/tests/scenarios/settings-project.json";
    const std::filesystem::path out = std::filesystem::path(STAVEWORK_BINARY_DIR) / "settings-cli";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::string first = (out / "first.json").string(), second = (out / "second.json").string();
    // The settings dialog is shown and cancelled: it reads the settings and writes none.
    const std::string cancel = (out / "cancel-settings.json").string();
    std::ofstream(cancel) << R"({"dialogs": [{"dialog": "Wall Framing Settings", "actions": [{"click": 2}]}]})";

    for (const auto& [from, to] : {std::pair{project, first}, std::pair{first, second}}) {
        const scenario::HostRun r = run_host("--files " + quoted((out / "files").string()) + " run " + quoted(from) + " --answers " +
                                             quoted(cancel) +
                                             " --command 'Wall Framing Settings' --command 'Place Frames' --save " +
                                             quoted(to));
        // The cancelled dialog changes no element, and the run says so.
        ASSERT_EQ(r.status, scenario::exit_code::warned) << r.out;
        EXPECT_NE(r.out.find("\"Wall Framing Settings\" placed, changed or removed no element"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("module data"), std::string::npos) << "reading the settings writes nothing: " << r.out;
    }
    const json given = module_data_of(project), saved = module_data_of(second);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("name"), given[0].at("name"));
    EXPECT_EQ(saved[0].at("version"), given[0].at("version"));
    EXPECT_EQ(saved[0].at("platform"), given[0].at("platform"));
    std::string given_hex = given[0].at("hex"), saved_hex = saved[0].at("hex");
    for (std::string* hex : {&given_hex, &saved_hex})
        for (char& c : *hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(saved_hex, given_hex);
    std::filesystem::remove_all(out);
}

}  // namespace

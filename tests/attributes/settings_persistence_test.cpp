// Settings travel with the project file: a setting changed in one session is stored when
// its last handle goes, saved with the project, carried through runs of the command-line
// host that save the project again, and read back when the project is opened anew.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "attributes/settings_fixture.h"
#include "scenarios/host_run.h"

namespace {

using namespace Archi_frame;
using settings_test::Settings_host;

using Settings_persistence = Settings_host;

std::int32_t frame_layer(const Archi_settings_handle& h) {
    std::int32_t value = -1;
    const Archi_property* node = h->find("Frame Layer");
    EXPECT_TRUE(node && node->get_integer(value));
    return value;
}

TEST_F(Settings_persistence, AChangedSettingSurvivesSavingReopeningAndCommandLineRuns) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    const std::string first = (folder() / "first.json").string();
    const std::string second = (folder() / "second.json").string();
    const std::string third = (folder() / "third.json").string();

    ASSERT_TRUE(host().open_project(project));
    {
        Archi_settings_handle h = settings();
        ASSERT_EQ(frame_layer(h), 1) << "a project without settings starts from the defaults";
        h->set_number("Frame Layer", 3, "", "", true, false, "", "", "", false);
    }
    ASSERT_NE(stored(), nullptr) << "the last release stores the change";
    const std::vector<std::uint8_t> block = stored()->bytes;
    ASSERT_TRUE(host().save_project(first));
    stop_host();

    // Two runs of the command-line host, each saving the project it opened; the settings
    // dialog is shown and cancelled, which writes no setting.
    const std::string cancel = (folder() / "cancel-settings.json").string();
    std::ofstream(cancel) << R"({"dialogs": [{"dialog": "Wall Framing Settings", "actions": [{"click": 2}]}]})";
    for (const auto& [from, to] : {std::pair{first, second}, std::pair{second, third}}) {
        const scenario::HostRun run = scenario::run_host(
            "--files " + scenario::quoted((folder() / "cli").string()) + " run " + scenario::quoted(from) + " --answers " +
            scenario::quoted(cancel) + " --command 'Place Frames' --command 'Wall Framing Settings' --save " +
            scenario::quoted(to));
        // "Place Frames" warns that its frame part is not loaded.
        ASSERT_EQ(run.status, scenario::exit_code::warned) << run.out;
        EXPECT_NE(run.out.find("== Wall Framing Settings -> 0"), std::string::npos) << run.out;
    }

    start_host();
    ASSERT_TRUE(host().open_project(third));
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(stored()->bytes, block) << "the stored settings come through the runs unchanged";
    Archi_settings_handle h = settings();
    EXPECT_EQ(frame_layer(h), 3);
    EXPECT_EQ(h->count(), 49u);
}

}  // namespace

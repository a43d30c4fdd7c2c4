// End to end: the real command-line host loads the built module and runs it.
#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "addon_menu_listing.h"
#include "scenarios/host_run.h"

namespace {

using scenario::HostRun;
using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

const std::string scenarios = std::string(STAVEWORK_SOURCE_DIR) + "/tests/scenarios/";

// The command line's listing of the add-on's menu: the top menu, the submenu with its string
// list, then each item's number right-aligned in six columns, its title and its codes.
std::string menu_listing() {
    // Taken from the add-on's menu and not from a stored text, so the expected listing follows a
    // change to the menu.
    const ::host::RegisteredMenu menu = test_support::listed_addon_menu();
    std::ostringstream out;
    out << menu.top << "\n  " << menu.submenu << " (string list " << menu.list_id << ")\n";
    for (const ::host::MenuItem& item : menu.items) {
        // setw holds for the next value only, so it is set again for each item: 12 prints as four
        // spaces and "12".
        out << std::setw(6) << item.index << "  " << item.title;
        // Codes K and S give "  [^K ^S]"; an item without codes gets no brackets.
        if (!item.codes.empty()) {
            out << "  [";
            for (std::size_t i = 0; i < item.codes.size(); ++i) out << (i ? " ^" : "^") << item.codes[i];
            out << "]";
        }
        out << "\n";
    }
    return out.str();
}

TEST(Cli, PrintsTheMenuAsTheAddOnRegisteredIt) {
    const HostRun r = run_host("menu");
    ASSERT_EQ(r.status, 0) << r.out;
    // run_host joins the error stream to the output, so a stray message there fails this
    // comparison too.
    EXPECT_EQ(r.out, menu_listing());
}

TEST(Cli, PrintsTheNameAndDescriptionFromTheAddOnsStrings) {
    const HostRun r = run_host("info");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, read_file(scenarios + "info.expected"));
}

TEST(Cli, RunsEveryMenuCommandOnTheSampleProject) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    std::string args = "run " + quoted(project);
    // One run takes the whole menu in its order, each command acting on what the earlier ones
    // left. Separators are no commands. quoted() does not escape, so a title with an apostrophe
    // would break the shell's word.
    for (const Archi_frame::menu_entry& entry : Archi_frame::menu_entries)
        if (!Archi_frame::is_separator(entry)) args += " --command " + quoted(std::string(entry.title));
    const HostRun r = run_host(args);
    // Every command runs; those with nothing to act on in a plan without frames do nothing,
    // and the run says so.
    EXPECT_EQ(r.status, scenario::exit_code::did_nothing) << r.out;
    // The status tells only the run's outcome; this line shows that the command was reached and
    // returned 0.
    EXPECT_NE(r.out.find("== Find and Select Members... -> 0"), std::string::npos) << r.out;
}

TEST(Cli, PrintsTheProjectsWallsAsTheHostHoldsThemAndASavedProjectHoldsTheSame) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    // Saved in the build folder, which outlives the test, so the last line removes the file; a
    // failed ASSERT returns before that.
    const std::string saved = std::string(STAVEWORK_BINARY_DIR) + "/house-walls-saved.json";
    const std::string expected = read_file(scenarios + "house_walls.expected");
    const HostRun first = run_host("run " + quoted(project) + " --command 'Place Frames' --save " + quoted(saved));
    ASSERT_EQ(first.status, scenario::exit_code::warned) << first.out;  // the house has no frame part
    // The walls are printed ahead of the first "== " line. Cutting there leaves out the command's
    // own report and its warning. Without such a line the whole output is compared, and the check
    // fails on the extra text.
    EXPECT_EQ(first.out.substr(0, first.out.find("== ")), expected);
    const HostRun again = run_host("run " + quoted(saved) + " --command 'Place Frames'");
    ASSERT_EQ(again.status, scenario::exit_code::warned) << again.out;
    // The same expected text for the saved file shows that saving and loading keep whatever the
    // listing prints.
    EXPECT_EQ(again.out.substr(0, again.out.find("== ")), expected);
    std::remove(saved.c_str());
}

TEST(Cli, RefusesAnUnknownCommandAndAMalformedProject) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    const HostRun unknown = run_host("run " + quoted(project) + " --command 'No Such Command'");
    EXPECT_NE(unknown.status, 0) << unknown.out;

    const std::string bad = std::string(STAVEWORK_BINARY_DIR) + "/malformed-project.json";
    // The text breaks off inside the array, so it is not valid JSON. The stream closes at the end
    // of the statement, before the host reads the file.
    std::ofstream(bad) << "{\"stavework_project\": 1, \"stories\": [";
    const HostRun malformed = run_host("run " + quoted(bad) + " --command 'Place Frames'");
    EXPECT_EQ(malformed.status, 2) << malformed.out;
    EXPECT_NE(malformed.out.find(bad), std::string::npos) << malformed.out;
}

}  // namespace

namespace {

TEST(Cli, AMalformedDialogAnswerIsRefusedNamingTheFileAndPosition) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    const std::string bad = std::string(STAVEWORK_BINARY_DIR) + "/malformed-dialog-scenario.json";
    // "click" takes an item's number, so the text "OK" is malformed.
    std::ofstream(bad) << R"([{"answers": {"dialogs": [{"dialog": "Existing Frames", "actions": [{"click": "OK"}]}]}},
                             {"command": "Place Frames"}])";
    const HostRun r = run_host("run " + quoted(project) + " --scenario " + quoted(bad));
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(bad), std::string::npos) << r.out;
    // The place reads from the outside in: step 0, its answers, dialog 0, action 0, and there the
    // member "click".
    EXPECT_NE(r.out.find("/0/answers/dialogs/0/actions/0/click"), std::string::npos) << r.out;
}

}  // namespace

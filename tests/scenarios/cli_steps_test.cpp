// The command line's steps as a user writes them: their order, what each error names, the
// answers that went unused, saving, and the folder of part definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::HostRun;
using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

const std::string house = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";

// Scenarios, answers, saves and part definitions go into the fixture's own folder, away from the
// examples in the source tree.
class CliSteps : public ::testing::Test {
protected:
    // Returns the plain path: tests quote it for the shell but look for it unquoted in the
    // messages. The stream is closed before the host starts.
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = (folder.path() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // The commands the printout reports, in order ("== Place Frames -> 0" gives "Place Frames").
    static std::vector<std::string> reported_commands(const std::string& out) {
        // The first match may open the printout, so it needs no line break before it; later ones
        // must start a line.
        std::vector<std::string> names;
        for (std::size_t at = out.find("== "); at != std::string::npos; at = out.find("\n== ", at + 1)) {
            // Skips "\n== " (4 characters) or "== " (3). In "== A -> 0\n== B -> 0" the matches are
            // at 0 and 9, and the names start at 3 and 13. A line without " -> " would run its
            // name on into the following text, so use this on printouts where each such line has
            // one.
            const std::size_t from = out[at] == '\n' ? at + 4 : at + 3;
            names.push_back(out.substr(from, out.find(" -> ", from) - from));
        }
        return names;
    }
    test_support::Temp_folder folder{"stavework-cli"};
};

TEST_F(CliSteps, RunInTheOrderWrittenWhateverTheirKind) {
    const std::string steps = file("steps.json", R"([{"command": "Place Frames"}, {"select": "none"}])");
    const HostRun r = run_host("run --select walls " + quoted(house) + " --command 'Update Frames' --scenario " +
                               quoted(steps) + " --command 'Save Custom Frame'");
    // "Save Custom Frame" in the floor plan does nothing, and the house has no frame part to warn of.
    ASSERT_EQ(r.status, scenario::exit_code::did_nothing) << r.out;
    // The scenario's command stands between the two given as options, where --scenario was
    // written; its selection step is not reported as a command.
    EXPECT_EQ(reported_commands(r.out), (std::vector<std::string>{"Update Frames", "Place Frames", "Save Custom Frame"}))
        << r.out;
}

TEST_F(CliSteps, ASelectionTakesOneValueAndLeavesTheRestAlone) {
    // "walls" is the selection's value. "stray" must not be taken as a second one, but refused by
    // name.
    const HostRun extra = run_host("run " + quoted(house) + " --select walls stray --command 'Place Frames'");
    EXPECT_EQ(extra.status, 2) << extra.out;
    EXPECT_NE(extra.out.find("stray"), std::string::npos) << extra.out;
}

TEST_F(CliSteps, InputErrorsNameTheirFileAndPlaceAndRunNothing) {
    // The valid first step is there to show that it does not run when a later one is bad.
    const std::string unknown = file("unknown.json", R"([{"command": "Place Frames"}, {"command": "Nowhere"}])");
    const std::string stranger =
        file("stranger.json", R"([{"select": ["{6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B10}"]}, {"command": "Place Frames"}])");
    const std::string bad_guid = file("bad_guid.json", R"([{"select": "doors"}, {"command": "Place Frames"}])");
    // Arguments are counted from --addon, which run_host puts first: --addon 1, its module 2, run
    // 3, the project 4, so the first option is 5 and a second --command is 7. Places in a scenario
    // count from 0: "/1" is its second step. Of two unknown GUIDs the first is named, without
    // braces even if the file has them.
    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"--command 'Place Frames' --command 'No Such Command'",
         "--command \"No Such Command\" (argument 7): the menu has no command \"No Such Command\""},
        {"--scenario " + quoted(unknown), unknown + ": /1: the menu has no command \"Nowhere\""},
        {"--select 6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B10,6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B11 --command 'Place Frames'",
         "--select \"6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B10,6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B11\" (argument 5): "
         "select: the project has no element 6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B10"},
        {"--scenario " + quoted(bad_guid), bad_guid + ": /0: select: \"doors\" is neither all, walls, none nor a GUID"},
        {"--scenario " + quoted(stranger),
         stranger + ": /0: select: the project has no element 6C1F3B2A-4E57-4D0B-9A61-2F8E5C7D9B10"},
    };
    for (const Case& c : cases) {
        const HostRun r = run_host("run " + quoted(house) + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        // The closing line break pins the end of the message, so extra text after it fails too.
        EXPECT_NE(r.out.find("stavework-host: " + c.error + "\n"), std::string::npos) << r.out;
        // Each command that runs prints a "== " line; none may appear, not even for a valid step
        // before the bad one.
        EXPECT_EQ(r.out.find("== "), std::string::npos) << "nothing runs: " << r.out;
    }
}

TEST_F(CliSteps, AnUndoWithNothingToTakeFailsTheRunAtItsPlace) {
    // "Place Frames" frames nothing in this house, so it leaves no undo step.
    const std::string steps = file("undo.json", R"([{"command": "Place Frames"}, "undo"])");
    const HostRun r = run_host("run " + quoted(house) + " --scenario " + quoted(steps));
    // The steps are well formed and the failure comes while running, hence 1 and not the 2 of an
    // input error.
    EXPECT_EQ(r.status, 1) << r.out;
    // The first line is the printout's and the second the error's. run_host reads both streams
    // through one pipe, so the host has to write them out in this order.
    EXPECT_NE(r.out.find("== undo: nothing to undo\nstavework-host: " + steps + ": /1: nothing to undo\n"),
              std::string::npos)
        << r.out;
}

TEST_F(CliSteps, AnswersThatNothingTookAreNamedAndFailTheRun) {
    // Three answers in all: one alert button and two dialog actions. "Elevate Frames" asks for
    // none of them here.
    const std::string answers =
        file("answers.json", R"({"alerts": [2], "dialogs": [{"dialog": "Existing Frames", "actions": [{"click": 1}, "close"]}]})");
    const std::string saved = (folder.path() / "saved.json").string();
    const HostRun r = run_host("run " + quoted(house) + " --answers " + quoted(answers) +
                               " --command 'Elevate Frames' --save " + quoted(saved));
    EXPECT_EQ(r.status, 1) << r.out;
    // Each action left over gets its own line, in the order of the file.
    EXPECT_NE(r.out.find("stavework-host: answers were not used:\n  alert: button 2\n"
                         "  dialog \"Existing Frames\": click item 1\n  dialog \"Existing Frames\": close\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(saved + " not written"), std::string::npos) << r.out;
    // The command ran, but unused answers hold back the save as well as failing the run.
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST_F(CliSteps, ASaveWritesTheProjectOrSaysWhyNot) {
    const std::string saved = (folder.path() / "house.json").string();
    // The house has no frame part: "Place Frames" warns, and the project is still saved.
    const HostRun ok = run_host("run " + quoted(house) + " --command 'Place Frames' --save " + quoted(saved));
    ASSERT_EQ(ok.status, scenario::exit_code::warned) << ok.out;
    // Loading the saved file and getting the same outcome shows that it is a project the host can
    // read.
    const HostRun again = run_host("run " + quoted(saved) + " --command 'Place Frames'");
    EXPECT_EQ(again.status, scenario::exit_code::warned) << again.out;

    // The folder "out" is never made, so opening the file fails with ENOENT.
    const std::string missing = (folder.path() / "out" / "house.json").string();
    const HostRun failed = run_host("run " + quoted(house) + " --command 'Place Frames' --save " + quoted(missing));
    // The failed save's 1 takes the place of the 3 that the command's warning would give.
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_NE(failed.out.find(missing + ": cannot be written: " + std::strerror(ENOENT)), std::string::npos)
        << failed.out;
}

TEST_F(CliSteps, PartDefinitionsComeFromBesideTheHostOrTheGivenFolder) {
    // The given folder has no definitions yet, so the house's first library entry, "/library/0",
    // cannot be resolved: bad input, before any command.
    const HostRun elsewhere = run_host("--parts " + quoted(folder.path().string()) + " run " + quoted(house) +
                                       " --command 'Place Frames'");
    EXPECT_EQ(elsewhere.status, 2) << elsewhere.out;
    EXPECT_NE(elsewhere.out.find(house + ": /library/0: no part definition \"tarn_edit_mode\" in " +
                                 folder.path().string()),
              std::string::npos)
        << elsewhere.out;
    // This one definition is enough for the house to load.
    std::filesystem::create_directory(folder.path() / "parts");
    std::filesystem::copy_file(std::string(STAVEWORK_SOURCE_DIR) + "/host/parts/tarn_edit_mode.json",
                               folder.path() / "parts" / "tarn_edit_mode.json");
    // Here --parts follows the run command, above it comes before: both places have to work.
    const HostRun given = run_host("run " + quoted(house) + " --parts " + quoted((folder.path() / "parts").string()) +
                                   " --command 'Place Frames'");
    EXPECT_EQ(given.status, scenario::exit_code::warned) << given.out;  // the house has no frame part
}

}  // namespace

// End to end: what a script can rely on from the command line: the same steps give the same
// files and printout, every kind of outcome has its own exit code, and the program's own
// options and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::HostRun;
using scenario::quoted;
using scenario::read_file;
using scenario::run_host;
namespace code = scenario::exit_code;

const std::string examples = std::string(STAVEWORK_SOURCE_DIR) + "/examples/";
const std::string sample_house = examples + "sample-house.json";
const std::string house = examples + "house.json";

class Cli_outcomes : public ::testing::Test {
protected:
    std::string in_folder(const std::string& name) const { return (folder.path() / name).string(); }
    test_support::Temp_folder folder{"stavework-outcomes"};
};

TEST_F(Cli_outcomes, TheSameStepsGiveByteIdenticalSavesPicturesAndPrintouts) {
    const auto framed = [&](const std::string& tag, const std::string& more) {
        return run_host("run " + quoted(sample_house) + " --select walls --command 'Place Frames' --save " +
                        quoted(in_folder(tag + ".json")) + " --svg " + quoted(in_folder(tag + ".svg")) + more);
    };
    const HostRun first = framed("first", ""), second = framed("second", "");
    ASSERT_EQ(first.status, code::ok) << first.out;
    ASSERT_EQ(second.status, code::ok) << second.out;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(read_file(in_folder("first.json")), read_file(in_folder("second.json")));
    EXPECT_EQ(read_file(in_folder("first.svg")), read_file(in_folder("second.svg")));

    // Another seed gives the frames other GUIDs, and only that.
    const HostRun seeded = framed("seeded", " --seed 7");
    ASSERT_EQ(seeded.status, code::ok) << seeded.out;
    EXPECT_NE(seeded.out, first.out);
    EXPECT_EQ(read_file(in_folder("seeded.json")).size(), read_file(in_folder("first.json")).size());
}

TEST_F(Cli_outcomes, AProjectSavedByOneRunTakesNewElementsWithoutRepeatingItsGuids) {
    // The second run starts the same sequence again: the frames it places pass over the
    // GUIDs that the first run's frames took.
    const std::string saved = in_folder("framed.json");
    const std::string hall = "{5A3E6F20-7C1D-4B2A-9E0A-000000000A07}";
    ASSERT_EQ(run_host("run " + quoted(sample_house) + " --select " + hall + " --command 'Place Frames' --save " +
                       quoted(saved))
                  .status,
              code::ok);
    const HostRun again = run_host("run " + quoted(saved) + " --select walls --command 'Place Frames' --save " +
                                   quoted(in_folder("more.json")));
    ASSERT_EQ(again.status, code::ok) << again.out;
    // The reader refuses a file that gives one element GUID twice.
    const HostRun reread = run_host("run " + quoted(in_folder("more.json")) + " --command 'Save Custom Frame'");
    EXPECT_EQ(reread.status, code::did_nothing) << reread.out;
}

struct Outcome_case {
    const char* name;
    std::string args;
    int status;
    const char* said;  // on the error stream, after the program's prefix
};

class Cli_exit_codes : public ::testing::TestWithParam<Outcome_case> {};

TEST_P(Cli_exit_codes, TellDoneFromDidNothing) {
    const Outcome_case& c = GetParam();
    const HostRun r = run_host(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(std::string("stavework-host: ") + c.said), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Cli_exit_codes,
    ::testing::Values(
        // The house loads no frame part: "Place Frames" warns and frames nothing.
        Outcome_case{"frame_part_missing", "run " + quoted(house) + " --select walls --command 'Place Frames'", code::warned,
                     "--command \"Place Frames\" (argument 7): \"Place Frames\" showed warning \"Loaded Libraries\""},
        // The block wall's composite has no core skin: nothing is framed.
        Outcome_case{"plain_wall", "run " + quoted(sample_house) +
                                       " --select '{5A3E6F20-7C1D-4B2A-9E0A-000000000A09}' --command 'Place Frames'",
                     code::warned, "--command \"Place Frames\" (argument 7): \"Place Frames\" placed, changed or removed no element"},
        // Framed walls framed again, leaving the existing frames.
        Outcome_case{"leave_existing", "run " + quoted(sample_house) +
                                           " --select walls --command 'Place Frames' --command 'Place Frames'",
                     code::warned, "--command \"Place Frames\" (argument 9): \"Place Frames\" placed, changed or removed no element"},
        Outcome_case{"did_nothing", "run " + quoted(sample_house) + " --command 'Save Custom Frame'", code::did_nothing,
                     "--command \"Save Custom Frame\" (argument 5): \"Save Custom Frame\" did nothing: no dialog, alert, undo step, log line or change"},
        Outcome_case{"parser_error", "run", code::bad_input, "project is required"}),
    [](const ::testing::TestParamInfo<Outcome_case>& i) { return std::string(i.param.name); });

TEST(Cli_program, TellsItsVersionAndShowsNoMachinePathInItsHelp) {
    const HostRun version = run_host("--version");
    EXPECT_EQ(version.status, code::ok) << version.out;
    EXPECT_EQ(version.out.rfind("stavework-host ", 0), 0u) << version.out;
    const HostRun help = run_host("--help");
    EXPECT_EQ(help.status, code::ok) << help.out;
    EXPECT_EQ(help.out.find(STAVEWORK_BINARY_DIR), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find(STAVEWORK_SOURCE_DIR), std::string::npos) << help.out;
    const HostRun run_help = run_host("run --help");
    EXPECT_NE(run_help.out.find("--seed"), std::string::npos) << run_help.out;
    EXPECT_EQ(run_help.out.find(STAVEWORK_BINARY_DIR), std::string::npos) << run_help.out;
}

}  // namespace

// End to end: `run --svg-dir DIR` makes the folder and writes the plan picture there, the
// same as `--svg` writes, and a picture per marker drawing that holds elements (none while
// the drawings are empty); a folder that cannot be made fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

const std::string house = std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json";
const std::string referencing = std::string(STAVEWORK_SOURCE_DIR) + "/examples/reference-frames.json";

TEST(CliElevationPictures, TheFolderGetsThePlanAndNoPictureOfAnEmptyDrawing) {
    test_support::Temp_folder dir;
    const std::filesystem::path pictures = dir.path() / "out" / "pictures";
    const std::string plan = (dir.path() / "plan.svg").string();
    const auto r = run_host("run " + quoted(house) + " --scenario " + quoted(referencing) + " --svg " + quoted(plan) +
                            " --svg-dir " + quoted(pictures.string()));
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"plan.svg"}));  // the markers' drawings hold nothing yet
    EXPECT_EQ(read_file((pictures / "plan.svg").string()), read_file(plan));
    EXPECT_NE(read_file(plan).find("<g class=\"marker\""), std::string::npos);
}

TEST(CliElevationPictures, AFolderThatCannotBeMadeFailsTheRun) {
    test_support::Temp_folder dir;
    const std::filesystem::path blocked = dir.path() / "file";
    std::ofstream(blocked) << "in the way";
    const auto r = run_host("run " + quoted(house) + " --command 'Place Frames' --svg-dir " + quoted((blocked / "pictures").string()));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find((blocked / "pictures").string()), std::string::npos) << r.out;
}

}  // namespace

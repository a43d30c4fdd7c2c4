// End to end: `run --svg FILE` frames the sample house and writes its plan picture, one
// frame group per framed wall; a picture that cannot be written fails the run.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/host_run.h"
#include "tests/temp_folder.h"

namespace {

using scenario::quoted;
using scenario::read_file;
using scenario::run_host;

const std::string house = std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json";

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(CliPlanSvg, WritesThePictureOfTheFramedHouse) {
    test_support::Temp_folder dir;
    const std::string svg = (dir.path() / "plan.svg").string();
    const auto r = run_host("run " + quoted(house) + " --select walls --command 'Place Frames' --svg " + quoted(svg));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string picture = read_file(svg);
    EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
    EXPECT_EQ(count(picture, "<g class=\"frame\""), 8u) << "every wall but the block wall is framed";
    EXPECT_EQ(count(picture, "<g class=\"wall\""), 9u);
    // The bay meets its neighbours in mitres, the partition ends free.
    EXPECT_NE(picture.find("data-wall=\"5A3E6F20-7C1D-4B2A-9E0A-000000000A05\" data-start-kind=\"8\" data-end-kind=\"8\""),
              std::string::npos);
    EXPECT_NE(picture.find("data-wall=\"5A3E6F20-7C1D-4B2A-9E0A-000000000A08\" data-start-kind=\"3\" data-end-kind=\"4\""),
              std::string::npos);
}

TEST(CliPlanSvg, APictureThatCannotBeWrittenFailsTheRun) {
    test_support::Temp_folder dir;
    const std::string svg = (dir.path() / "missing" / "plan.svg").string();
    const auto r = run_host("run " + quoted(house) + " --command 'Place Frames' --svg " + quoted(svg));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("plan.svg: cannot be written: No such file or directory"), std::string::npos) << r.out;
}

}  // namespace

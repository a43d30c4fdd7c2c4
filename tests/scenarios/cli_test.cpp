// End to end: the real command-line host loads the built module and runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct HostRun {
    int status = -1;
    std::string out;
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

HostRun run_host(const std::string& args) {
    const std::string command =
        quoted(STAVEWORK_HOST_EXE) + " --addon " + quoted(STAVEWORK_ADDON_MODULE) + " " + args + " 2>&1";
    HostRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const std::string scenarios = std::string(STAVEWORK_SOURCE_DIR) + "/tests/scenarios/";

TEST(Cli, PrintsTheMenuAsTheAddOnRegisteredIt) {
    const HostRun r = run_host("menu");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, read_file(scenarios + "menu.expected"));
}

TEST(Cli, PrintsTheNameAndDescriptionFromTheAddOnsStrings) {
    const HostRun r = run_host("info");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, read_file(scenarios + "info.expected"));
}

TEST(Cli, RunsEveryMenuCommandOnTheSampleProject) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    std::string args = "run " + quoted(project);
    for (const char* item : {"Wall Framing Settings", "Place Frames", "Update Frames", "Reference Frames",
                             "Elevate Frames", "Flip Junction", "Corner to Mitre", "Flip Frame Orientation",
                             "Save Custom Frame", "Dimension Members", "Label and Schedule",
                             "Cut Selected Members", "Cut Overlapping Members", "Trim Members to Outline",
                             "Find and Select Members..."})
        args += std::string(" --command ") + quoted(item);
    const HostRun r = run_host(args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("== Find and Select Members... -> 0"), std::string::npos) << r.out;
}

TEST(Cli, RefusesAnUnknownCommandAndAMalformedProject) {
    const std::string project = std::string(STAVEWORK_SOURCE_DIR) + "/examples/house.json";
    const HostRun unknown = run_host("run " + quoted(project) + " --command 'No Such Command'");
    EXPECT_NE(unknown.status, 0) << unknown.out;

    const std::string bad = std::string(STAVEWORK_BINARY_DIR) + "/malformed-project.json";
    std::ofstream(bad) << "{\"stavework_project\": 1, \"stories\": [";
    const HostRun malformed = run_host("run " + quoted(bad) + " --command 'Place Frames'");
    EXPECT_EQ(malformed.status, 2) << malformed.out;
    EXPECT_NE(malformed.out.find(bad), std::string::npos) << malformed.out;
}

}  // namespace

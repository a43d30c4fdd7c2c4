// The main job as scripts/run does it: the command-line host frames every wall of the sample
// house, prints each frame with its wall, length, height, junction kinds and openings, and
// writes the plan picture.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/host_run.h"
#include "temp_folder.h"

namespace {

using scenario::quoted;

// The report of the frame of that wall (its GUID without braces): the frame's line and the
// lines below it, up to the next frame.
std::string frame_block(const std::string& out, const std::string& wall) {
    for (std::size_t p = out.find("\n  frame "); p != std::string::npos;) {
        const std::size_t next = out.find("\n  frame ", p + 1);
        const std::string block = out.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
        if (block.find("    wall ") != std::string::npos && block.find(wall) != std::string::npos) return block;
        p = next;
    }
    return "";
}

TEST(Sample_house_cli, FramesEveryFramedWallAndPrintsItsJunctionsAndOpeningsAndThePlan) {
    test_support::Temp_folder folder("stavework-sample-house");
    const std::string svg = (folder.path() / "plan.svg").string();
    const scenario::HostRun r =
        scenario::run_host("run " + quoted(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json") +
                           " --select walls --command 'Place Frames' --frames --svg " + quoted(svg));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\nframes: 8\n"), std::string::npos) << r.out;
    const std::string w = "5A3E6F20-7C1D-4B2A-9E0A-000000000A0";
    const struct {
        char wall;
        const char* expected;
    } cases[] = {
        {'1', "length 5.9375"},  // the south-west wall: from the inside of the corner to the wall in line
        {'1', "end 7/7\n    wall \"South West\" 5A3E6F20-7C1D-4B2A-9E0A-000000000A01\n"
              "    window \"Tarnwick Casement Window\" 5A3E6F20-7C1D-4B2A-9E0A-000000000B01"},
        {'3', "\n    window \"Window (Wall)\" 5A3E6F20-7C1D-4B2A-9E0A-000000000B03"
              "\n    window \"Window (Wall)\" 5A3E6F20-7C1D-4B2A-9E0A-000000000B04"},
        {'5', "start 8/8 end 8/8"},  // the bay
        {'7', "height 2.7 start 3/1 end 3/1\n    wall \"Hall\""},
        {'7', "\n    door \"Tarnwick Panel Door\" 5A3E6F20-7C1D-4B2A-9E0A-000000000B08"},
        {'8', "length 4 height 2.7 start 3/1 end 4/0"},  // the bedroom wall, free at its end
    };
    for (const auto& c : cases) {
        const std::string block = frame_block(r.out, w + c.wall);
        EXPECT_NE(block.find(c.expected), std::string::npos) << "wall " << c.wall << ":\n" << block;
    }
    EXPECT_EQ(frame_block(r.out, w + '9'), "") << "the block wall is not framed";

    const std::string picture = scenario::read_file(svg);
    std::size_t frames = 0;
    for (std::size_t at = picture.find("<g class=\"frame\""); at != std::string::npos;
         at = picture.find("<g class=\"frame\"", at + 1))
        ++frames;
    EXPECT_EQ(frames, 8u);
}

// The saved frame object placed at that point, and whether it is marked out of date.
const nlohmann::json* frame_at(const nlohmann::json& project, double x, double y) {
    for (const nlohmann::json& o : project["objects"])
        if (o["part"] == "Tarnwick Wall Frame" && o["position"] == nlohmann::json::array({x, y})) return &o;
    return nullptr;
}
bool out_of_date(const nlohmann::json& frame) {
    for (const nlohmann::json& p : frame["parameters"])
        if (p["name"] == "frameOutOfDate") return p["default"].get<bool>();
    ADD_FAILURE() << "no frameOutOfDate";
    return false;
}

TEST(Sample_house_cli, AStretchedWallMarksItsFrameOutOfDateAndUpdateFramesRewritesIt) {
    test_support::Temp_folder folder("stavework-edit-walls");
    const std::string house = quoted(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    const std::string example = std::string(STAVEWORK_SOURCE_DIR) + "/examples/edit-walls.json";
    // The example up to the stretch: the bedroom wall, framed from (8, 4), is 1 longer.
    const nlohmann::json steps = nlohmann::json::parse(scenario::read_file(example));
    nlohmann::json until_stretch = nlohmann::json::array();
    for (const nlohmann::json& step : steps) {
        until_stretch.push_back(step);
        if (step.contains("stretch")) break;
    }
    const std::string edits = (folder.path() / "edits.json").string();
    std::ofstream(edits) << until_stretch.dump();
    const std::string stretched = (folder.path() / "stretched.json").string();
    scenario::HostRun r = scenario::run_host("run " + house + " --scenario " + quoted(edits) + " --save " + quoted(stretched));
    ASSERT_EQ(r.status, 0) << r.out;
    nlohmann::json project = nlohmann::json::parse(scenario::read_file(stretched));
    const nlohmann::json* frame = frame_at(project, 8, 4);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(out_of_date(*frame));
    EXPECT_EQ((*frame)["x_ratio"], 4.0) << "the frame waits for \"Update Frames\"";
    int marked = 0;
    for (const nlohmann::json& o : project["objects"])
        if (o["part"] == "Tarnwick Wall Frame") marked += out_of_date(o);
    EXPECT_EQ(marked, 1) << "only the stretched wall's frame";

    const std::string updated = (folder.path() / "updated.json").string();
    r = scenario::run_host("run " + house + " --scenario " + quoted(example) + " --frames --save " + quoted(updated));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(frame_block(r.out, "5A3E6F20-7C1D-4B2A-9E0A-000000000A08").find("length 5 "), std::string::npos) << r.out;
    project = nlohmann::json::parse(scenario::read_file(updated));
    frame = frame_at(project, 8, 4);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(out_of_date(*frame));
}

}  // namespace

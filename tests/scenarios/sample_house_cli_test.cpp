// The main job as scripts/run does it: the command-line host frames every wall of the sample
// house, prints each frame with its wall, length, height, junction kinds and openings, and
// writes the plan picture.
#include <gtest/gtest.h>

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

}  // namespace

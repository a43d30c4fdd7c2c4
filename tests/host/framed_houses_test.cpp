// Generated projects of framed houses: exactly the walls asked for, every wall connected to
// the others through corners and T-junctions, framed composites, the frame part in the
// library, and a valid project file.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "host/model/project_file.h"
#include "host/model/project_generator.h"
#include "host/parts/frame_script.h"
#include "tests/temp_folder.h"

namespace {

namespace el = api::rec::element;

struct Segment {
    double ax, ay, bx, by;
};

Segment segment_of(const host::Element& w) {
    return {w.field<double>(el::WallStart), w.field<double>(el::WallStart + 8), w.field<double>(el::WallEnd),
            w.field<double>(el::WallEnd + 8)};
}

// Whether the point lies on the segment, its ends included.
bool on(double x, double y, const Segment& s) {
    const double dx = s.bx - s.ax, dy = s.by - s.ay, len = std::hypot(dx, dy);
    const double along = ((x - s.ax) * dx + (y - s.ay) * dy) / len;
    const double across = ((x - s.ax) * dy - (y - s.ay) * dx) / len;
    return std::abs(across) < 1e-9 && along > -1e-9 && along < len + 1e-9;
}

bool meet(const Segment& a, const Segment& b) {
    return on(a.ax, a.ay, b) || on(a.bx, a.by, b) || on(b.ax, b.ay, a) || on(b.bx, b.by, a);
}

// The number of groups of walls that meet one another.
std::size_t groups(const std::vector<Segment>& walls) {
    std::vector<std::size_t> parent(walls.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < walls.size(); ++i)
        for (std::size_t j = i + 1; j < walls.size(); ++j)
            if (meet(walls[i], walls[j])) parent[root(i)] = root(j);
    std::size_t n = 0;
    for (std::size_t i = 0; i < walls.size(); ++i) n += root(i) == i;
    return n;
}

class FramedHouses : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FramedHouses, GivesThatManyWallsAllConnected) {
    host::FramedHouses options;
    options.walls = GetParam();
    const host::Model m = host::generate_framed_houses(options);
    std::vector<Segment> walls;
    for (const host::Element& e : m.elements) {
        if (e.type != host::kWallType) continue;
        walls.push_back(segment_of(e));
        const host::Composite* c = host::find_attribute(m.composites, -e.field<std::int16_t>(el::WallFill));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(host::composite_is_framed_by_part(*c));
    }
    EXPECT_EQ(walls.size(), GetParam());
    EXPECT_EQ(groups(walls), 1u);
}

INSTANTIATE_TEST_SUITE_P(Counts, FramedHouses, ::testing::Values(1, 2, 5, 6, 7, 11, 12, 100),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return "Walls" + std::to_string(info.param);
                         });

TEST(FramedHousesProject, IsAValidProjectWithTheFramePartAndOpenings) {
    host::FramedHouses options;
    options.walls = 60;
    const host::Model m = host::generate_framed_houses(options);
    EXPECT_NE(m.find_part_by_name(host::kFramePartName), 0);
    EXPECT_NE(m.find_part_by_name(u"Tarnwick Wall Frame Marker"), 0);
    // Ten houses: a window in each south and north wall, a door in each east wall.
    EXPECT_EQ(m.elements.count(host::kWindowType), 20);
    EXPECT_EQ(m.elements.count(host::kDoorType), 10);
    test_support::Temp_folder dir;
    const std::string path = (dir.path() / "houses.json").string();
    host::save_project(m, path);
    EXPECT_TRUE(host::load_project(path) == m) << "a saved project passes the file checks and reads back";
    EXPECT_TRUE(host::generate_framed_houses(options) == m);
}

}  // namespace

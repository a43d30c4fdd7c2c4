// The sample house loads whole and is the plan it is meant to be: framed exterior walls
// meeting in corners, two in line, a bay at 135 degrees, an interior wall in T-junctions,
// a partition with a free end, a block wall that is not framed, and openings of parts that
// carry the oversize parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/parts/frame_script.h"

namespace {

namespace el = api::rec::element;

struct Point {
    double x, y;
};

class SampleHouse : public ::testing::Test {
protected:
    void SetUp() override {
        model = host::load_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
        for (const host::Element& e : model.elements)
            if (e.type == host::kWallType) walls[name_of(e)] = &e;
    }
    static std::string name_of(const host::Element& e) {
        if (e.record.size() < el::WallName + el::WallNameSize) return "";
        return host::text::read_c_field(e.record.data() + el::WallName, el::WallNameSize);
    }
    Point start(const std::string& w) const {
        return {walls.at(w)->field<double>(el::WallStart), walls.at(w)->field<double>(el::WallStart + 8)};
    }
    Point end(const std::string& w) const {
        return {walls.at(w)->field<double>(el::WallEnd), walls.at(w)->field<double>(el::WallEnd + 8)};
    }
    static bool same(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }
    // Whether p lies strictly inside the reference line of wall w.
    bool on_side(Point p, const std::string& w) const {
        const Point a = start(w), b = end(w);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len;
        const double across = ((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
        return std::abs(across) < 1e-9 && along > 0.5 && along < len - 0.5;
    }
    double turn_degrees(const std::string& from, const std::string& to) const {
        const double a = std::atan2(end(from).y - start(from).y, end(from).x - start(from).x);
        const double b = std::atan2(end(to).y - start(to).y, end(to).x - start(to).x);
        double d = std::abs(b - a) * 180 / std::numbers::pi;
        return d > 180 ? 360 - d : d;
    }
    const host::Composite* composite_of(const std::string& w) const {
        return host::find_attribute(model.composites, -walls.at(w)->field<std::int16_t>(el::WallFill));
    }
    host::Model model;
    std::map<std::string, const host::Element*> walls;
};

TEST_F(SampleHouse, HasTheFramePartsAndOpeningPartsWithOversizes) {
    EXPECT_NE(model.find_part_by_name(host::kFramePartName), 0);
    EXPECT_NE(model.find_part_by_name(u"Tarnwick Wall Frame Marker"), 0);
    // The add-on's settings, whose "Frame Layer" puts the frames on the frames' layer.
    ASSERT_EQ(model.module_data.count(u""), 1u);
    EXPECT_EQ(model.module_data.at(u"").version, 100);
    int openings = 0;
    for (const host::Element& e : model.elements) {
        if (e.type != host::kWindowType && e.type != host::kDoorType) continue;
        ++openings;
        const host::LibraryPart* part = model.part(host::placed_part(e));
        ASSERT_NE(part, nullptr);
        EXPECT_GE(part->find_parameter("ac_left_oversize"), 0) << host::text::utf8(part->name);
        EXPECT_NE(model.element(e.owner), nullptr);
    }
    EXPECT_EQ(openings, 9);
    EXPECT_EQ(host::openings_of(model.elements, walls.at("South East")->guid, host::kDoorType).size(), 1u);
    EXPECT_EQ(host::openings_of(model.elements, walls.at("East")->guid, host::kWindowType).size(), 2u);
}

TEST_F(SampleHouse, EveryWallButTheGardenWallHasAFramedComposite) {
    ASSERT_EQ(walls.size(), 9u);
    for (const auto& [name, wall] : walls) {
        const host::Composite* c = composite_of(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(host::composite_is_framed_by_part(*c), name != "Garden") << name;
    }
}

TEST_F(SampleHouse, ItsWallsMeetInEveryKindOfJunction) {
    // Corners: each exterior wall's end is the next one's start.
    const char* ring[] = {"South West", "South East", "East", "North", "Bay", "West"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(same(end(ring[i]), start(ring[(i + 1) % 6]))) << ring[i];
    EXPECT_NEAR(turn_degrees("South West", "South East"), 0, 1e-9);  // in line
    EXPECT_NEAR(turn_degrees("South East", "East"), 90, 1e-9);       // corners
    EXPECT_NEAR(turn_degrees("North", "Bay"), 45, 1e-9);              // the bay's 135 degrees inside
    EXPECT_NEAR(turn_degrees("Bay", "West"), 45, 1e-9);
    // T-junctions: the interior wall's ends on the south and north walls' sides, the
    // partition's start on the interior wall's; the partition's end is free.
    EXPECT_TRUE(on_side(start("Hall"), "South East"));
    EXPECT_TRUE(on_side(end("Hall"), "North"));
    EXPECT_TRUE(on_side(start("Bedroom"), "Hall"));
    for (const auto& [name, wall] : walls) {
        if (name == "Bedroom") continue;
        EXPECT_FALSE(same(end("Bedroom"), start(name)) || same(end("Bedroom"), end(name))) << name;
    }
    EXPECT_TRUE(on_side(start("Garden"), "East"));
}

}  // namespace

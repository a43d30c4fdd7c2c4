// Plan geometry of walls from their record: normals, centre vectors and centre lines of
// straight and curved walls (whole wall and composite core), the centre segment from a
// mitred outline, the opposite side, the box, the near test and the outline read from a
// memo, each worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "elements/wall_record.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace Archi_frame;
namespace w = api::rec::element;
constexpr double pi = std::numbers::pi;

Archi_wall_record wall(double x0, double y0, double x1, double y1, std::int32_t location, double thickness,
                       double offset, double arc = 0.0) {
    Archi_wall_record r;
    r.set_start(Archi_point(x0, y0, 0));
    r.set_end(Archi_point(x1, y1, 0));
    r.set<std::int32_t>(w::WallReferenceLocation, location);
    r.set<double>(w::WallThickness, thickness);
    r.set<double>(w::WallEndThickness, thickness);
    r.set<double>(w::WallOffset, offset);
    r.set<double>(w::WallArcAngle, arc);
    r.set<double>(w::WallHeight, 3.0);
    return r;
}

Archi_polygon outline(const std::vector<Archi_point>& points) {
    Archi_polygon p;
    for (const Archi_point& v : points) p.add_vertex(v);
    return p;
}

struct centre_case {
    std::string what;
    std::int32_t location;
    double offset;
    Archi_point centre;
};

class CentreVector : public testing::TestWithParam<centre_case> {};

// A wall from (0, 0) to (4, 0), 0.3 thick.
TEST_P(CentreVector, WholeWall) {
    const centre_case& c = GetParam();
    Archi_wall_record r = wall(0, 0, 4, 0, c.location, 0.3, c.offset);
    EXPECT_EQ(r.centre_vector(r.span()), c.centre);
    // The centre line is the reference line moved by the same vector.
    Archi_edge line = r.centre_line(r.span());
    EXPECT_EQ(line.start(), c.centre);
    EXPECT_EQ(line.end(), Archi_point(4, 0, 0) + c.centre);
}

INSTANTIATE_TEST_SUITE_P(Locations, CentreVector,
                         testing::Values(centre_case{"outside_face", 0, 0.0, {0, 0.15, 0}},
                                         centre_case{"outside_face_offset", 0, 0.1, {0, 0.05, 0}},
                                         centre_case{"inside_face", 2, 0.0, {0, -0.15, 0}},
                                         centre_case{"centre", 1, 0.7, {0, 0, 0}},
                                         centre_case{"centre_reversed", 3, 0.7, {0, 0, 0}}),
                         [](const testing::TestParamInfo<centre_case>& info) { return info.param.what; });

TEST(WallGeometry, CompositeCoreCentre) {
    // Skins 0.1 (not core), 0.15 (core), 0.05 (not core): the core spans 0.1 to 0.25.
    Archi_wall_record r = wall(0, 0, 4, 0, 0, 0.3, 0.0);
    Archi_wall_span core = r.core_span(0.1, 0.15);
    EXPECT_DOUBLE_EQ(core.lo, 0.1);
    EXPECT_DOUBLE_EQ(core.hi, 0.25);
    EXPECT_EQ(r.centre_vector(core), Archi_point(0, 0.175, 0));
}

TEST(WallGeometry, CurvedCentreLineChangesTheRadius) {
    // A quarter circle of radius 5 about the origin, counter-clockwise; 0.3 thick with offset
    // 0.1, so the middle lies 0.05 from the reference arc.
    struct row {
        std::int32_t location;
        double radius;
    };
    for (row c : {row{2, 5.05}, row{0, 4.95}, row{1, 5.0}}) {
        Archi_wall_record r = wall(5, 0, 0, 5, c.location, 0.3, 0.1, pi / 2);
        Archi_edge line = r.centre_line(r.span());
        EXPECT_NEAR(std::hypot(line.start().x(), line.start().y()), c.radius, 1e-9) << c.location;
        EXPECT_NEAR(std::hypot(line.end().x(), line.end().y()), c.radius, 1e-9) << c.location;
        EXPECT_DOUBLE_EQ(line.angle(), pi / 2);
        EXPECT_NEAR(line.radius(true), c.radius, 1e-9) << c.location;
    }
}

TEST(WallGeometry, DirectionAngleAndNormals) {
    EXPECT_DOUBLE_EQ(wall(0, 0, 0, -1, 0, 0.3, 0).direction_angle(), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(wall(0, 0, 1, 1, 0, 0.3, 0).direction_angle(), pi / 4);
    Archi_wall_record r = wall(0, 0, 4, 0, 0, 0.3, 0);
    EXPECT_EQ(r.line_normal(), Archi_point(0, -1, 0));
    EXPECT_EQ(r.reference_normal(), Archi_point(0, 1, 0));
    struct row {
        std::int32_t location;
        double offset;
        Archi_point body_side;
    };
    for (row c : {row{0, 0.2, {0, -1, 0}}, row{0, 0.1, {0, 1, 0}}, row{2, 0.1, {0, -1, 0}}, row{2, 0.2, {0, 1, 0}}}) {
        Archi_wall_record s = wall(0, 0, 4, 0, c.location, 0.3, c.offset);
        EXPECT_EQ(s.body_side_normal(), c.body_side) << c.location << " " << c.offset;
        EXPECT_EQ(s.open_side_normal(), c.body_side * -1.0);
    }
}

TEST(WallGeometry, CentreSegmentFromMitredEnds) {
    // A wall on the +y side of (0, 0) -> (4, 0), both ends mitred at 45 degrees.
    Archi_wall_record r = wall(0, 0, 4, 0, 0, 0.3, 0);
    Archi_segment s;
    ASSERT_TRUE(r.centre_segment_from_outline(outline({{0, 0, 0}, {4, 0, 0}, {4.3, 0.3, 0}, {-0.3, 0.3, 0}}), s));
    EXPECT_EQ(s.start(), Archi_point(-0.15, 0.15, 0));
    EXPECT_EQ(s.end(), Archi_point(4.15, 0.15, 0));
    // The same outline listed from another corner and the other way round.
    ASSERT_TRUE(r.centre_segment_from_outline(outline({{4.3, 0.3, 0}, {4, 0, 0}, {0, 0, 0}, {-0.3, 0.3, 0}}), s));
    EXPECT_EQ(s.start(), Archi_point(-0.15, 0.15, 0));
    EXPECT_EQ(s.end(), Archi_point(4.15, 0.15, 0));
}

TEST(WallGeometry, OppositeSideRunsWithTheReferenceLine) {
    Archi_wall_record r = wall(0, 0, 4, 0, 0, 0.3, 0);
    Archi_segment s;
    ASSERT_TRUE(r.opposite_side_line(outline({{0, 0, 0}, {4, 0, 0}, {4, 0.3, 0}, {0, 0.3, 0}}), s));
    EXPECT_EQ(s.start(), Archi_point(0, 0.3, 0));
    EXPECT_EQ(s.end(), Archi_point(4, 0.3, 0));
    // With the reference line inside the wall no corner is on it: four others, no answer.
    EXPECT_FALSE(r.opposite_side_line(outline({{0, -0.1, 0}, {4, -0.1, 0}, {4, 0.2, 0}, {0, 0.2, 0}}), s));
}

TEST(WallGeometry, BoxAndNearTest) {
    Archi_wall_record r = wall(0, 0, 4, 0, 0, 0.3, 0.1);
    r.set<double>(w::WallBaseHeight, 0.5);
    Archi_rect box = r.bounding_box(0.1);
    box.normalise();
    EXPECT_EQ(box.first(), Archi_point(0, -0.1, 0.5));
    EXPECT_EQ(box.second(), Archi_point(4, 0, 3.5));

    EXPECT_TRUE(r.elevation_contains(Archi_point(2, 0.05, 7), 0.1, 0.1));
    EXPECT_TRUE(r.elevation_contains(Archi_point(-0.05, 0, 0), 0.1, 0.1));
    EXPECT_FALSE(r.elevation_contains(Archi_point(4.2, 0, 0), 0.1, 0.1));
    EXPECT_FALSE(r.elevation_contains(Archi_point(2, 0.2, 0), 0.1, 0.1));
}

TEST(WallGeometry, NameFieldKeepsFifteenCharacters) {
    Archi_wall_record r;
    r.set_name_field("twenty characters!!!");
    EXPECT_EQ(r.name_field(), "twenty characte");
    r.set_name_field("short");
    EXPECT_EQ(r.name_field(), "short");
}

// A memo as the host writes it for 'POLY'.
struct outline_memo {
    api::Record<api::rec::ElementMemo> rec;
    outline_memo(const std::vector<double>& xy, const std::vector<std::int32_t>& ends) {
        put(api::rec::memo::Coords, xy.data(), xy.size() * sizeof(double));
        put(api::rec::memo::ContourEnds, ends.data(), ends.size() * sizeof(std::int32_t));
    }
    ~outline_memo() {
        for (std::size_t at : {api::rec::memo::Coords, api::rec::memo::ContourEnds}) {
            GSHandle h = rec.get<GSHandle>(at);
            BMKillHandle(&h);
        }
    }
    void put(std::size_t offset, const void* data, std::size_t bytes) {
        GSHandle h = BMAllocateHandle(Int64(bytes), ALLOCATE_CLEAR, 0);
        std::memcpy(*h, data, bytes);
        rec.set<GSHandle>(offset, h);
    }
};

TEST(WallGeometry, PlanOutlineKeepsItsSecondContourAsAHole) {
    outline_memo m({0, 0, 0, 0, 9, 0, 9, 9, 0, 9, 0, 0, 2, 2, 3, 2, 3, 3, 2, 3, 2, 2}, {0, 5, 10});
    auto p = plan_outline_from_memo(m.rec.data(), 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->contour_size(0), 4);
    ASSERT_EQ(p->hole_count(), 1);
    EXPECT_EQ(p->hole(1).contour_size(0), 4);
    // Contour ends beyond the coordinates are refused rather than read.
    outline_memo short_memo({0, 0, 0, 0, 9, 0, 9, 9}, {0, 5});
    EXPECT_FALSE(plan_outline_from_memo(short_memo.rec.data(), 1));
}

}  // namespace

// The host's wall bodies and plan outlines, read back through the add-on's 3D model: the
// body lies where the outline says, openings are cut through it, the face materials follow
// the sides, and curved walls are faceted.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "host/model/wall_bodies.h"
#include "model3d_fixture.h"

namespace {

using namespace Archi_frame;
using namespace model3d_fixture;

host::Wall_shape straight(std::int32_t location, double offset) {
    host::Wall_shape w;
    w.location = location;
    w.start = {0, 0};
    w.end = {5000, 0};
    w.thickness = w.end_thickness = 200;
    w.offset = w.end_offset = offset;
    w.height = 3000;
    w.materials = {11, 12, 13};
    return w;
}

// The plan box of a body's vertices: (min y, max y) across a wall along +x.
std::pair<double, double> across(const Archi_3d_body& body) {
    double lo = 1e300, hi = -1e300;
    for (const auto& v : body.vertices()) {
        lo = std::min(lo, v->point().y());
        hi = std::max(hi, v->point().y());
    }
    return {lo, hi};
}

struct side_case {
    std::string what;
    std::int32_t location;
    double offset;
    double lo_y, hi_y;   // where the body lies across the wall along +x
    double m1_y, m2_y;   // which side carries which material
};

class WallSides : public testing::TestWithParam<side_case> {};

// Along +x the right normal n is (0, -1); N is -n for the codes 0 and 3. The first material
// lies on the side at -o' along N, the second at -o' + t.
TEST_P(WallSides, BodyOutlineAndMaterialsAgree) {
    const side_case& c = GetParam();
    host::Wall_shape w = straight(c.location, c.offset);
    served s(host::wall_bodies(w));
    ASSERT_TRUE(s.loaded);
    const Archi_3d_body& body = s.description.bodies()[0];
    EXPECT_EQ(across(body), std::pair(c.lo_y, c.hi_y));
    auto outline = host::wall_outline(w);
    ASSERT_EQ(outline.size(), 1u);
    std::set<double> ys;
    for (const auto& p : outline[0]) ys.insert(p.y + 0.0);
    EXPECT_EQ(ys, (std::set<double>{c.lo_y, c.hi_y}));
    for (const auto& p : body.polygons()) {
        if (p->material() == 13) continue;
        double y = p->loop()[0].origin_point().y();
        EXPECT_EQ(y, p->material() == 11 ? c.m1_y : c.m2_y) << p->material();
    }
}

INSTANTIATE_TEST_SUITE_P(Locations, WallSides,
                         testing::Values(side_case{"outside_face", 0, 0, 0, 200, 0, 200},
                                         side_case{"outside_face_offset", 0, 50, -50, 150, -50, 150},
                                         side_case{"centre", 1, 70, -100, 100, 100, -100},
                                         side_case{"inside_face", 2, 0, -200, 0, 0, -200},
                                         side_case{"centre_reversed", 3, 70, -100, 100, -100, 100}),
                         [](const testing::TestParamInfo<side_case>& info) { return info.param.what; });

TEST(WallBodies, WindowAndDoorAreCutThrough) {
    host::Wall_shape w = straight(1, 0);
    w.openings = {{1500, 1000, 900, 1200}, {3500, 900, 0, 2100}};
    served s(host::wall_bodies(w));
    ASSERT_TRUE(s.loaded);
    Archi_poly_collection out;
    ASSERT_TRUE(s.description.section_polygon(Archi_plane(Archi_point(0, 0, 0), Archi_point(5000, 0, 0), 2), out, 0.0));
    ASSERT_EQ(out.count(), 1);
    // The door stands on the base: a notch in the outline; the window: a hole.
    EXPECT_EQ(corners(*out[0]), (corner_list{{0, 0}, {0, 3000}, {3050, 0}, {3050, 2100}, {3950, 0}, {3950, 2100},
                                             {5000, 0}, {5000, 3000}}));
    ASSERT_EQ(out[0]->hole_count(), 1);
    EXPECT_EQ(corners(out[0]->hole(1)), (corner_list{{1000, 900}, {1000, 2100}, {2000, 900}, {2000, 2100}}));
}

TEST(WallBodies, TrapezoidTakesItsEndThicknessAtTheEnd) {
    host::Wall_shape w = straight(0, 0);
    w.kind = 1;
    w.end_thickness = 300;
    w.end_offset = 100;
    auto outline = host::wall_outline(w);
    ASSERT_EQ(outline[0].size(), 4u);
    EXPECT_EQ(outline[0][0], (host::Plan_point{0, 0, 0}));
    EXPECT_EQ(outline[0][1], (host::Plan_point{5000, -100, 0}));
    EXPECT_EQ(outline[0][2], (host::Plan_point{5000, 200, 0}));
    EXPECT_EQ(outline[0][3], (host::Plan_point{0, 200, 0}));
}

TEST(WallBodies, CurvedWallIsFacetedBetweenItsArcs) {
    // A quarter circle of radius 5000 about the origin, centred on its reference line.
    host::Wall_shape w = straight(1, 0);
    w.start = {5000, 0};
    w.end = {0, 5000};
    w.arc_angle = M_PI / 2;
    served s(host::wall_bodies(w));
    ASSERT_TRUE(s.loaded);
    const Archi_3d_body& body = s.description.bodies()[0];
    int facets = int(std::ceil(M_PI / 2 / host::kFacetAngle - 1e-9));
    EXPECT_EQ(body.polygons().size(), std::size_t(4 * facets + 2));
    for (const auto& v : body.vertices()) {
        double r = std::hypot(v->point().x(), v->point().y());
        EXPECT_TRUE(std::fabs(r - 4900) < 1e-6 || std::fabs(r - 5100) < 1e-6) << r;
    }
    auto outline = host::wall_outline(w);
    ASSERT_EQ(outline[0].size(), 4u);
    EXPECT_DOUBLE_EQ(std::hypot(outline[0][0].x, outline[0][0].y), 4900);
    EXPECT_DOUBLE_EQ(outline[0][0].sweep, M_PI / 2);
    EXPECT_DOUBLE_EQ(outline[0][2].sweep, -M_PI / 2);
}

TEST(WallBodies, PolygonWallIsItsOutlineExtruded) {
    host::Wall_shape w;
    w.kind = 2;
    w.height = 2500;
    w.bottom = 300;
    w.polygon = {{{1, 2}, {5, 2}, {5, 3}, {1, 3}}};
    served s(host::wall_bodies(w));
    ASSERT_TRUE(s.loaded);
    const Archi_3d_body& body = s.description.bodies()[0];
    EXPECT_EQ(body.polygons().size(), 6u);
    EXPECT_EQ(body.edges().size(), 12u);
    Archi_poly_collection out;
    ASSERT_TRUE(s.description.section_polygon(Archi_plane(Archi_point(0, 2.5, 0), Archi_point(6, 2.5, 0), 2), out, 0.0));
    EXPECT_EQ(corners(*out[0]), (corner_list{{1, 300}, {1, 2800}, {5, 300}, {5, 2800}}));
    EXPECT_EQ(host::wall_outline(w), w.polygon);
}

}  // namespace

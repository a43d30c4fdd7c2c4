// The openings the host cuts through wall bodies: along the outline of the opening (a
// rectangle, or an arched head), in straight and in curved walls, leaving a closed body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "host/model/wall_bodies.h"
#include "tests/elements/model3d_fixture.h"

namespace {

using namespace Archi_frame;
using namespace model3d_fixture;

host::Wall_shape centred_wall() {
    host::Wall_shape w;
    w.location = 1;
    w.start = {0, 0};
    w.end = {5000, 0};
    w.thickness = w.end_thickness = 200;
    w.height = 3000;
    w.materials = {11, 12, 13};
    return w;
}

// A quarter circle of radius 5000 about the origin, centred on its reference line.
host::Wall_shape curved_wall() {
    host::Wall_shape w = centred_wall();
    w.start = {5000, 0};
    w.end = {0, 5000};
    w.arc_angle = std::numbers::pi / 2;
    return w;
}

// Every edge of a closed body bounds two faces, once in each direction.
void expect_closed(const host::Body3D& body) {
    std::map<std::int32_t, int> uses;
    for (const host::Body3D::Face& f : body.faces)
        for (std::int32_t e : f.edges)
            if (e != 0) uses[e] += 1;
    for (std::size_t e = 1; e <= body.edges.size(); ++e) {
        EXPECT_EQ(uses[std::int32_t(e)], 1) << "edge " << e;
        EXPECT_EQ(uses[-std::int32_t(e)], 1) << "edge -" << e;
    }
}

// The vertices of the holes (contours after the first) of a body's faces.
std::vector<host::Point3D> hole_vertices(const host::Body3D& body, std::size_t& faces_with_holes) {
    std::vector<host::Point3D> out;
    faces_with_holes = 0;
    for (const host::Body3D::Face& f : body.faces) {
        bool in_hole = false, counted = false;
        for (std::int32_t e : f.edges) {
            if (e == 0) {
                in_hole = true;
                continue;
            }
            if (!in_hole) continue;
            if (!counted) ++faces_with_holes, counted = true;
            const auto& edge = body.edges[std::size_t(std::abs(e)) - 1];
            out.push_back(body.vertices[std::size_t(edge[e > 0 ? 0 : 1]) - 1]);  // vertices count from 1
        }
    }
    return out;
}

// The wall's section by the vertical plane through its reference line along +x, read back
// through the add-on's 3D model; the body must be closed.
void centre_section(const host::Wall_shape& w, Archi_poly_collection& out) {
    const std::vector<host::Body3D> bodies = host::wall_bodies(w);
    expect_closed(bodies[0]);
    served s(bodies);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.description.section_polygon(Archi_plane(Archi_point(0, 0, 0), Archi_point(5000, 0, 0), 2), out, 0.0));
    ASSERT_EQ(out.count(), 1);
}

// Whether every corner is among the polygon's corners.
void expect_corners(const corner_list& have, const corner_list& wanted) {
    for (const auto& corner : wanted)
        EXPECT_NE(std::find(have.begin(), have.end(), corner), have.end()) << corner.first << ", " << corner.second;
}

TEST(WallCuts, AnArchedHeadIsCutAlongItsArc) {
    host::Wall_shape w = centred_wall();
    // 1000 wide from 1000 to 2000, sill 900, head 2100 with a rise of 500: a half circle.
    w.openings = {{1500, 1000, 900, 1200, 500}};
    Archi_poly_collection out;
    ASSERT_NO_FATAL_FAILURE(centre_section(w, out));
    ASSERT_EQ(out[0]->hole_count(), 1);
    const corner_list hole = corners(out[0]->hole(1));
    expect_corners(hole, {{1000, 900}, {2000, 900}, {1000, 1600}, {2000, 1600}, {1500, 2100}});
    // Above the springing line every corner lies on the half circle about (1500, 1600).
    std::size_t on_arc = 0;
    for (const auto& [u, h] : hole) {
        if (h <= 1600) continue;
        EXPECT_NEAR(std::hypot(u - 1500, h - 1600), 500, 1e-6) << u << ", " << h;
        ++on_arc;
    }
    EXPECT_GE(on_arc, 5u) << "the arc is cut in chords, not as a flat head";
}

TEST(WallCuts, AnArchedDoorIsANotchWithAnArchedHead) {
    host::Wall_shape w = centred_wall();
    w.openings = {{3500, 900, 0, 2100, 300}};
    Archi_poly_collection out;
    ASSERT_NO_FATAL_FAILURE(centre_section(w, out));
    EXPECT_EQ(out[0]->hole_count(), 0);
    expect_corners(corners(*out[0]), {{3050, 0}, {3950, 0}, {3050, 1800}, {3950, 1800}, {3500, 2100}});
}

TEST(WallCuts, ACurvedWallIsCutThroughAFlatFacetBetweenTheJambs) {
    host::Wall_shape w = curved_wall();
    const double length = 5000 * std::numbers::pi / 2;  // along the reference arc
    w.openings = {{length / 2, 1000, 900, 1200}, {length / 4, 900, 0, 2100}};
    const std::vector<host::Body3D> bodies = host::wall_bodies(w);
    expect_closed(bodies[0]);
    std::size_t faces_with_holes = 0;
    const std::vector<host::Point3D> holes = hole_vertices(bodies[0], faces_with_holes);
    EXPECT_EQ(faces_with_holes, 2u) << "the window goes through both sides";
    // Each jamb stands on the arc at its distance along it, on both sides of the wall.
    for (const host::Point3D& p : holes) {
        const double r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::abs(r - 4900) < 1e-6 || std::abs(r - 5100) < 1e-6) << "a hole corner off the facet's ends: " << r;
    }
    const double from = (length / 2 - 500) / 5000, to = (length / 2 + 500) / 5000;
    for (double angle : {from, to})
        for (double h : {900.0, 2100.0}) {
            int found = 0;  // one on each side of the wall
            for (const host::Point3D& p : holes)
                if (std::abs(std::atan2(p.y, p.x) - angle) < 1e-9 && std::abs(p.z - h) < 1e-9) ++found;
            EXPECT_EQ(found, 2) << angle << ", " << h;
        }
    // The door is a notch: a reveal face at each jamb reaches the base.
    const double door_from = (length / 4 - 450) / 5000;
    bool jamb_on_base = false;
    for (const host::Point3D& v : bodies[0].vertices)
        if (std::abs(v.z) < 1e-9 && std::abs(std::atan2(v.y, v.x) - door_from) < 1e-9) jamb_on_base = true;
    EXPECT_TRUE(jamb_on_base);
}

TEST(WallCuts, ACurvedWallWithoutOpeningsKeepsItsFacets) {
    const std::vector<host::Body3D> bodies = host::wall_bodies(curved_wall());
    expect_closed(bodies[0]);
    const int facets = int(std::ceil(std::numbers::pi / 2 / host::kFacetAngle - 1e-9));
    EXPECT_EQ(bodies[0].faces.size(), std::size_t(4 * facets + 2));
}

TEST(WallCuts, TheOpeningOfACurvedWallShowsInPlanBetweenItsJambs) {
    host::Wall_shape w = curved_wall();
    const double length = 5000 * std::numbers::pi / 2;
    const std::vector<host::Plan_point> plan = host::opening_outline(w, {length / 2, 1000, 900, 1200});
    ASSERT_EQ(plan.size(), 4u);
    for (const host::Plan_point& p : plan) {
        const double r = std::hypot(p.x, p.y);
        EXPECT_TRUE(std::abs(r - 4900) < 1e-6 || std::abs(r - 5100) < 1e-6) << r;
        const double angle = std::atan2(p.y, p.x) * 5000;
        EXPECT_NEAR(std::abs(angle - length / 2), 500, 1e-6);
    }
}

}  // namespace

// The 3D components: edges against the plane y = 0, reading bodies from component records
// (shared edges, reversed normals and edges, contour separators, degenerate edges), copying,
// merging and unfolding polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/exceptions.h"
#include "model3d_fixture.h"

namespace {

using namespace Archi_frame;
using namespace model3d_fixture;

// An edge of two free-standing vertices.
struct lone_edge {
    Archi_3d_vertex v0;
    Archi_3d_vertex v1;
    // The edge is given the addresses of the two vertices beside it, so a lone_edge is used where
    // it was built; the edge in a copy would still refer to the first object's vertices.
    Archi_3d_edge edge{1, 0, 0};
    lone_edge(const Archi_point& a, const Archi_point& b) : v0(1, a), v1(2, b) {
        edge.add_vertex(&v0);
        edge.add_vertex(&v1);
    }
};

struct placement_case {
    std::string what;
    Archi_point a, b;
    std::int32_t placement;
    // Where the edge meets the plane. For an edge apart from the plane or lying in it this is (0,
    // 0, 0), which is no meeting point, so the placement has to be looked at first.
    Archi_point section;
    // The y direction in which the edge lies off the plane, as a unit vector; zero when it crosses
    // the plane or lies in it.
    Archi_point side;
};

class EdgePlacement : public testing::TestWithParam<placement_case> {};

TEST_P(EdgePlacement, ClassifiesMeetsAndSides) {
    const placement_case& c = GetParam();
    lone_edge e(c.a, c.b);
    EXPECT_EQ(e.edge.classify(), c.placement);
    EXPECT_EQ(e.edge.section_point(), c.section);
    EXPECT_EQ(e.edge.side(), c.side);
}

// The first edge runs from y = -1 to y = 1 and so meets the plane halfway, at (1, 0, 2). The bound
// is 0.00001: two vertices at exactly that distance still make the edge lie in the plane, whereas
// one such vertex alone leaves it apart.
INSTANTIATE_TEST_SUITE_P(
    Edges, EdgePlacement,
    testing::Values(
        placement_case{"crossing", {0, -1, 0}, {2, 1, 4}, Archi_3d_edge::crossing, {1, 0, 2}, {0, 0, 0}},
        placement_case{"crossing_vertical_in_plan", {3, -2, 0}, {3, 2, 8}, Archi_3d_edge::crossing, {3, 0, 4}, {0, 0, 0}},
        // The vertex on the plane is given back as it is, y not set to 0.
        placement_case{"first_on_plane", {5, 0.000005, 0}, {5, 3, 0}, Archi_3d_edge::first_on_plane, {5, 0.000005, 0}, {0, 1, 0}},
        placement_case{"both_at_the_bound", {0, 0.00001, 0}, {1, -0.00001, 0}, Archi_3d_edge::in_plane, {0, 0, 0}, {0, 0, 0}},
        placement_case{"second_on_plane", {0, 2, 0}, {0, -0.000001, 0}, Archi_3d_edge::second_on_plane, {0, -0.000001, 0}, {0, 1, 0}},
        placement_case{"apart_below", {0, -2, 0}, {4, -1, 0}, Archi_3d_edge::apart, {0, 0, 0}, {0, -1, 0}},
        // A single vertex at exactly the bound is not on the plane.
        placement_case{"single_at_the_bound", {0, 0.00001, 0}, {0, 3, 0}, Archi_3d_edge::apart, {0, 0, 0}, {0, 1, 0}}),
    [](const testing::TestParamInfo<placement_case>& info) { return info.param.what; });

TEST(EdgeQuestions, SlopeLengthAndPointerEnds) {
    lone_edge e({0, 0, 0}, {3, 4, 0});
    EXPECT_DOUBLE_EQ(e.edge.length(), 5.0);
    // The slope is the change along the first axis divided by the change along the second: 3 / 4 =
    // 0.75. When the second does not change, 1e99 stands in for the division by zero.
    EXPECT_DOUBLE_EQ(e.edge.slope(0, 1), 0.75);
    EXPECT_DOUBLE_EQ(e.edge.slope(1, 2), 1e99);  // no rise along z
    lone_edge down({0, 4, 0}, {3, 0, 0});
    EXPECT_DOUBLE_EQ(down.edge.slope(0, 1), -0.75);

    // The flag makes the pointer walk the edge backwards, so its origin is the edge's second
    // vertex, while the edge itself stays as it is.
    Archi_3d_edge_ptr back(&e.edge, true);
    EXPECT_EQ(back.origin_point(), Archi_point(3, 4, 0));
    EXPECT_EQ(back.end_point(), Archi_point(0, 0, 0));
    EXPECT_EQ(back, Archi_3d_edge_ptr(&e.edge, false));  // the direction is not compared

    // An empty pointer answers the point questions with a default point, but asking it for a
    // vertex throws, as there is no vertex to hand out.
    Archi_3d_edge_ptr none;
    EXPECT_EQ(none.origin_point(), Archi_point());
    EXPECT_THROW(none.get_origin_vertex(), Archi_except_badindex);
    EXPECT_THROW(none.get_end_vertex(), Archi_except_badindex);
}

TEST(BodyReading, BoxSharesEveryEdgeBetweenTwoFaces) {
    served s({box(0, 0, 0, 1, 1, 1)});
    ASSERT_TRUE(s.loaded);
    const Archi_3d_body& body = s.description.bodies().at(0);
    EXPECT_EQ(body.index(), 1);
    EXPECT_EQ(body.polygons().size(), 6u);
    // Six faces of four sides use 24 edges. As neighbouring faces refer to the same edge object,
    // 12 remain, each with two polygons.
    EXPECT_EQ(body.edges().size(), 12u);
    EXPECT_EQ(body.vertices().size(), 8u);
    for (const auto& e : body.edges()) {
        ASSERT_EQ(e->polygons().size(), 2u);
        EXPECT_TRUE(e->polygons()[0]->contains_edge(e.get()));
        EXPECT_TRUE(e->polygons()[1]->contains_edge(e.get()));
    }
    for (const auto& v : body.vertices()) EXPECT_EQ(v->edge_count(), 3);
    // Face materials come through the material components.
    EXPECT_EQ(body.polygons()[0]->material(), 1);
    EXPECT_EQ(body.polygons()[1]->material(), 2);
    EXPECT_EQ(body.polygons()[5]->material(), 3);
}

TEST(BodyReading, ReversedNormalAndEdgesAndContourSeparators) {
    host::Body3D raw = box_with_hole(0, 0, 0, 4, 1, 3, 1, 1, 2, 2);
    // The first face names its normal reversed.
    raw.normals[0] = {0, 1, 0};
    // Normals are counted from 1 and a minus sign turns them round: -1 names the first normal, (0,
    // 1, 0), and gives the face (0, -1, 0).
    raw.faces[0].normal = -1;
    served s({raw});
    ASSERT_TRUE(s.loaded);
    const Archi_3d_polygon& front = *s.description.bodies()[0].polygons()[0];
    EXPECT_EQ(front.normal(), Archi_point(0, -1, 0));
    // Outline and hole follow one another in one loop without the separator.
    ASSERT_EQ(front.edge_count(), 8);
    for (int i = 0; i < 8; ++i) {
        // Place 4 of the raw list is the separator between outline and hole. The loop has no entry
        // for it, so from the fifth edge on the raw index is one ahead: loop edge 4 is raw entry
        // 5. The sign of an entry tells the direction of travel.
        std::int32_t signed_index = raw.faces[0].edges[i < 4 ? i : i + 1];
        EXPECT_EQ(front.loop()[i].edge()->index(), std::abs(signed_index));
        EXPECT_EQ(front.loop()[i].reversed(), signed_index < 0);
    }
}

TEST(BodyReading, DegenerateEdgesLeaveTheLoopsAndTheBody) {
    for (double gap : {1e-9, 1e-7}) {
        host::Body_builder b;
        auto a = b.vertex(0, 0, 0), c = b.vertex(1, 0, 0), d = b.vertex(1, 0, 1), e = b.vertex(0, 0, 1);
        // A fifth corner at a tiny distance from e makes the edge between the two the short one.
        // Below degenerate_edge_length it is dropped from the loop and the body, leaving 4 edges;
        // otherwise all 5 stay.
        auto near = b.vertex(0, 0, 1 + gap);
        b.face({{a, c, d, e, near}}, 1);
        served s({b.take()});
        ASSERT_TRUE(s.loaded);
        const Archi_3d_body& body = s.description.bodies()[0];
        std::size_t expected = gap < degenerate_edge_length ? 4 : 5;
        EXPECT_EQ(body.edges().size(), expected) << gap;
        EXPECT_EQ(std::size_t(body.polygons()[0]->edge_count()), expected) << gap;
        EXPECT_EQ(body.vertices().size(), 5u) << gap;  // the short edge's vertices stay
    }
}

TEST(BodyReading, FailedComponentReadFailsTheLoadAndKeepsNoBody) {
    served s({box(0, 0, 0, 1, 1, 1)});
    ASSERT_TRUE(s.loaded);
    // Counted outside the reader so that it runs on over the whole load: nine reads go through to
    // the model and the tenth is refused without asking it.
    int reads = 0;
    // The host refuses the tenth component of the body.
    auto failing = [&](void* record) { return ++reads < 10 && s.model.fill_component(record); };
    EXPECT_FALSE(s.description.load_from(1, 1, failing));
    // The description already held the box from the first load, so a failed load must clear the
    // earlier bodies as well as the half-read one.
    EXPECT_TRUE(s.description.bodies().empty());
}

TEST(BodyReading, ReloadReplacesTheBodiesInsteadOfAppending) {
    served s({box(0, 0, 0, 1, 1, 1), box(2, 0, 0, 3, 1, 1)});
    ASSERT_TRUE(s.loaded);
    ASSERT_EQ(s.description.bodies().size(), 2u);
    // The same two bodies are read again; appending them would give 4.
    ASSERT_TRUE(s.description.load_from(1, 2, s.reader()));
    EXPECT_EQ(s.description.bodies().size(), 2u);
}

TEST(BodyReading, LastIndexBelowFirstLoadsNoBody) {
    served s({box(0, 0, 0, 1, 1, 1)});
    Archi_3d_description d;
    // The range 5 to 4 is empty, which is a success: the description counts as loaded although it
    // has no bodies, so is_loaded() alone does not promise one.
    EXPECT_TRUE(d.load_from(5, 4, s.reader()));
    EXPECT_TRUE(d.is_loaded());
    EXPECT_TRUE(d.bodies().empty());
}

TEST(BodyCopy, LinksPointIntoTheCopy) {
    served s({box_with_hole(0, 0, 0, 4, 1, 3, 1, 1, 2, 2)});
    const Archi_3d_body& source = s.description.bodies()[0];
    Archi_3d_body copy(source);
    ASSERT_EQ(copy.edges().size(), source.edges().size());
    ASSERT_EQ(copy.vertices().size(), source.vertices().size());
    // Loops refer to edges and edges refer back to polygons, both by plain pointer. Each link is
    // searched for among the copy's own objects, because one left pointing into the source would
    // read correctly here and fail once the source changed or was gone.
    for (std::size_t i = 0; i < copy.polygons().size(); ++i)
        for (const Archi_3d_edge_ptr& p : copy.polygons()[i]->loop()) {
            EXPECT_TRUE(std::any_of(copy.edges().begin(), copy.edges().end(),
                                    [&](const auto& e) { return e.get() == p.edge(); }));
            for (const Archi_3d_polygon* owner : p.edge()->polygons())
                EXPECT_TRUE(std::any_of(copy.polygons().begin(), copy.polygons().end(),
                                        [&](const auto& q) { return q.get() == owner; }));
        }
    // Moving the copy leaves the source where it was.
    copy.translate(Archi_point(10, 0, 0));
    EXPECT_EQ(source.vertices()[0]->point(), Archi_point(0, 0, 0));
    EXPECT_EQ(copy.vertices()[0]->point(), Archi_point(10, 0, 0));
}

TEST(OpenBody, EdgesWithOnePolygonShareNoneThroughTheMissingOne) {
    host::Body_builder b;
    // Both faces lie flat at z = 0 and reach from y = -1 to y = 1, so the plane y = 0 cuts through
    // them. They belong to separate bodies and have no edge in common.
    auto a = b.vertex(0, -1, 0), c = b.vertex(1, -1, 0), d = b.vertex(1, 1, 0), e = b.vertex(0, 1, 0);
    b.face({{a, c, d, e}}, 1);
    host::Body_builder b2;
    auto f = b2.vertex(5, -1, 0), g = b2.vertex(6, -1, 0), h = b2.vertex(6, 1, 0);
    b2.face({{f, g, h}}, 1);
    served s({b.take(), b2.take()});
    ASSERT_TRUE(s.loaded);
    const auto& first = s.description.bodies()[0].edges();
    const auto& second = s.description.bodies()[1].edges();
    EXPECT_TRUE(first[0]->shares_polygon(*first[1]));
    // Both edges lack a second polygon. Comparing the two empty places as equal would make edges
    // of unrelated bodies look like neighbours.
    EXPECT_FALSE(first[0]->shares_polygon(*second[0]));
    // The open face crosses the plane with two edges, which chain through their one polygon
    // but cannot close into a loop.
    Archi_poly_collection out;
    EXPECT_FALSE(s.description.section_polygon(Archi_plane(Archi_point(-1, 0, 0), Archi_point(0, 0, 0), 2), out, 0.0));
}

TEST(PolygonMerge, SplicesTheOtherLoopInAtTheSharedEdge) {
    host::Body_builder b;
    auto a = b.vertex(0, 0, 0), c = b.vertex(1, 0, 0), d = b.vertex(2, 0, 0);
    auto e = b.vertex(2, 0, 1), f = b.vertex(1, 0, 1), g = b.vertex(0, 0, 1);
    b.face({{a, c, f, g}}, 1);
    b.face({{c, d, e, f}}, 1);
    served s({b.take()});
    const auto& polygons = s.description.bodies()[0].polygons();
    // Two unit squares side by side share the edge between c and f. The merge drops it from both
    // loops, so 4 + 4 - 2 = 6 edges remain, and the result goes into the polygon passed as the
    // second argument.
    Archi_3d_polygon merged(*polygons[0], true);
    ASSERT_TRUE(polygons[0]->merge(*polygons[1], merged));
    ASSERT_EQ(merged.edge_count(), 6);
    // The merged loop runs round the outline of both: each end is the next one's origin.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(merged.loop()[i].end_point(), merged.loop()[(i + 1) % 6].origin_point()) << i;

    Archi_3d_polygon apart(*polygons[0], true);
    Archi_3d_polygon lone(*polygons[0], true);
    // When the merge fails, the polygon meant for the result has no edges, so it cannot be taken
    // for a merged outline.
    EXPECT_FALSE(lone.merge(*polygons[1], apart));
    EXPECT_EQ(apart.edge_count(), 0);
}

TEST(PolygonUnfold, SideFaceOfAWallBecomesItsElevation) {
    host::Body_builder b;
    auto a = b.vertex(0, 0, 0), c = b.vertex(5000, 0, 0), d = b.vertex(5000, 0, 3000), e = b.vertex(0, 0, 3000);
    b.face({{a, c, d, e}}, 1);
    served s({b.take()});
    Archi_polygon out;
    ASSERT_TRUE(s.description.bodies()[0].polygons()[0]->unfold(out, Archi_point(0, 0, 0)));
    ASSERT_EQ(out.contour_size(0), 4);
    // The face stands upright in the plane y = 0, and its height along z becomes y in the drawing:
    // (5000, 0, 3000) turns into (5000, 3000, 0). The outline starts at the face's second corner,
    // not its first.
    EXPECT_EQ(out.vertex(0), Archi_point(5000, 0, 0));
    EXPECT_EQ(out.vertex(1), Archi_point(5000, 3000, 0));
    EXPECT_EQ(out.vertex(2), Archi_point(0, 3000, 0));
    EXPECT_EQ(out.vertex(3), Archi_point(0, 0, 0));
}

TEST(PolygonUnfold, FacetedFaceUnrollsToItsLengthAlongTheArc) {
    // Two facets of a curved face at a bend of 30 degrees, merged into one loop.
    host::Body_builder b;
    // The second facet runs 2k in x and 2h in y, which is a length of 2. Unrolled, the face is
    // therefore 2 + 2 = 4 wide, whereas its extent in x is just 2 + 2k, about 3.73.
    double k = std::cos(M_PI / 6), h = std::sin(M_PI / 6);
    auto a = b.vertex(0, 0, 0), c = b.vertex(2, 0, 0), d = b.vertex(2 + 2 * k, 2 * h, 0);
    auto e = b.vertex(2 + 2 * k, 2 * h, 3), f = b.vertex(2, 0, 3), g = b.vertex(0, 0, 3);
    b.face({{a, c, f, g}}, 1);
    b.face({{c, d, e, f}}, 1);
    served s({b.take()});
    const auto& polygons = s.description.bodies()[0].polygons();
    Archi_3d_polygon merged(*polygons[0], true);
    ASSERT_TRUE(polygons[0]->merge(*polygons[1], merged));
    Archi_polygon out;
    ASSERT_TRUE(merged.unfold(out, Archi_point(0, 0, 0)));
    // Once flat, the bend's two vertices at x = 2 lie on straight sides. Taking them out leaves
    // the four corners of a 4 by 3 rectangle, listed below in ascending order and not round the
    // outline.
    out.remove_collinear_vertices();
    EXPECT_EQ(corners(out), (corner_list{{0, 0}, {0, 3}, {4, 0}, {4, 3}}));
}

}  // namespace

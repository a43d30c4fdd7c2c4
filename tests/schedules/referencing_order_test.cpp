// The referencing order without a host: the distance comparator, the outline walk through
// the exterior frames' ends and the circular order, with the leftovers and the outlines
// too small to match.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "framing/referencing/referencing_order.h"

namespace referencing_order_test {
namespace {

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using KVRFraming::frame_ends;

frame_ends frame(double x0, double y0, double x1, double y1) {
    return {Archi_point(x0, y0, 0), Archi_point(x1, y1, 0)};
}

using positions = std::vector<std::size_t>;

struct sort_case {
    const char* what;
    Archi_point truck;
    bool farthest_first;
    std::vector<frame_ends> frames;
    positions expected;
};

TEST(Panel_sort, OrdersByTheMidpointsDistanceFromTheTruck) {
    const std::vector<sort_case> cases = {
        {"nearest first", Archi_point(0, 0, 0), false,
         {frame(10, 0, 12, 0), frame(0, 2, 0, 4), frame(5, 5, 7, 5)}, {1, 2, 0}},
        {"farthest first", Archi_point(0, 0, 0), true,
         {frame(10, 0, 12, 0), frame(0, 2, 0, 4), frame(5, 5, 7, 5)}, {0, 2, 1}},
        // The midpoint counts, not the nearer end: (0,1)-(0,9) has its middle at 5.
        {"by the midpoint", Archi_point(0, 0, 0), false, {frame(0, 1, 0, 9), frame(3, 0, 4, 0)}, {1, 0}},
        // Only x and y take part: a frame high above is as near as its plan says.
        {"plan distance", Archi_point(0, 0, 50), false,
         {{Archi_point(4, 0, 0), Archi_point(6, 0, 0)}, {Archi_point(1, 0, 90), Archi_point(3, 0, 90)}}, {1, 0}},
        // Equal distances keep the order given.
        {"ties kept", Archi_point(0, 0, 0), false, {frame(2, -1, 2, 1), frame(-2, -1, -2, 1), frame(0, 1, 0, 0)},
         {2, 0, 1}},
        {"ties kept, farthest first", Archi_point(0, 0, 0), true,
         {frame(2, -1, 2, 1), frame(-2, -1, -2, 1), frame(0, 1, 0, 0)}, {0, 1, 2}},
    };
    for (const sort_case& c : cases) {
        const KVRFraming::panel_sort order(c.truck, c.farthest_first);
        EXPECT_EQ(KVRFraming::sorted_positions(c.frames, order), c.expected) << c.what;
    }
}

TEST(Panel_sort, ComparesByDistanceAlone) {
    const KVRFraming::panel_sort nearest(Archi_point(0, 0, 0), false), farthest(Archi_point(0, 0, 0), true);
    const frame_ends near = frame(1, 0, 1, 0), far = frame(3, 4, 3, 4);
    EXPECT_DOUBLE_EQ(nearest.distance(far), 5.0);
    EXPECT_TRUE(nearest.compare(near, far));
    EXPECT_FALSE(nearest.compare(far, near));
    EXPECT_FALSE(nearest.compare(near, near));
    EXPECT_TRUE(farthest.compare(far, near));
    EXPECT_FALSE(farthest.compare(near, far));
}

std::vector<Archi_point> outline_points(const std::vector<frame_ends>& frames) {
    Archi_polygon outline;
    if (!KVRFraming::build_exterior_outline(frames, outline)) return {};
    std::vector<Archi_point> out;
    for (int i = 0; i < outline.vertex_count(); ++i) out.push_back(outline.vertex(i));
    return out;
}

std::vector<Archi_point> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<Archi_point> out;
    for (const auto& [x, y] : xy) out.emplace_back(x, y, 0);
    return out;
}

struct chain_case {
    const char* what;
    std::vector<frame_ends> frames;
    std::vector<Archi_point> expected;
};

TEST(Frame_chain, WalksAlongEachFrameAndJumpsToTheNearestEnd) {
    const std::vector<chain_case> cases = {
        {"one frame", {frame(0, 0, 4, 0)}, points({{0, 0}, {4, 0}})},
        // A closed rectangle, each frame running on from the last: along, across the joint, along.
        {"rectangle",
         {frame(0, 0, 4, 0), frame(4, 0, 4, 3), frame(4, 3, 0, 3), frame(0, 3, 0, 0)},
         points({{0, 0}, {4, 0}, {4, 0}, {4, 3}, {4, 3}, {0, 3}, {0, 3}, {0, 0}})},
        // Frames drawn the other way round are walked backwards from the joint.
        {"reversed frame",
         {frame(0, 0, 4, 0), frame(4, 3, 4, 0), frame(4, 3, 0, 3)},
         points({{0, 0}, {4, 0}, {4, 0}, {4, 3}, {4, 3}, {0, 3}})},
        // Ends that do not meet: the jump goes to the nearest unvisited end.
        {"gaps",
         {frame(0, 0, 4, 0), frame(9, 0, 9, 3), frame(4.5, 0.5, 8, 0)},
         points({{0, 0}, {4, 0}, {4.5, 0.5}, {8, 0}, {9, 0}, {9, 3}})},
        // The z of an end plays no part in the outline.
        {"flat", {{Archi_point(0, 0, 2), Archi_point(1, 0, 2)}}, points({{0, 0}, {1, 0}})},
    };
    for (const chain_case& c : cases) {
        const std::vector<Archi_point> got = outline_points(c.frames);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.what << " vertex " << i;
    }
}

TEST(Frame_chain, NoFramesMakeNoOutline) {
    Archi_polygon outline;
    EXPECT_FALSE(KVRFraming::build_exterior_outline({}, outline));
    EXPECT_EQ(outline.vertex_count(), 0);
}

TEST(Frame_chain, AmongEquallyNearEndsTheFirstGivenIsTaken) {
    // From (0,0)-(1,0) the ends (2,1) and (2,-1) are equally near (1,0); the one given first wins.
    const std::vector<Archi_point> got =
        outline_points({frame(0, 0, 1, 0), frame(2, 1, 3, 1), frame(2, -1, 3, -1)});
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[2], Archi_point(2, 1, 0));
}

positions circular(const std::vector<frame_ends>& sorted) {
    Archi_polygon outline;
    KVRFraming::build_exterior_outline(sorted, outline);
    return KVRFraming::circular_positions(sorted, outline);
}

struct circular_case {
    const char* what;
    std::vector<frame_ends> sorted;  // nearest the truck first
    positions expected;
};

TEST(Circular_order, GoesRoundTheOutlineFromTheNearestFrame) {
    const frame_ends south = frame(0, 0, 4, 0), east = frame(4, 0, 4, 3), north = frame(4, 3, 0, 3),
                     west = frame(0, 3, 0, 0);
    const std::vector<circular_case> cases = {
        {"rectangle from the south", {south, north, east, west}, {0, 2, 1, 3}},
        {"rectangle from the north", {north, south, west, east}, {0, 2, 1, 3}},
        {"one frame", {south}, {0}},
        // A frame of no length matches no outline edge: it follows in distance order.
        {"zero length", {south, frame(9, 9, 9, 9), east, north, west}, {0, 2, 3, 4, 1}},
        // A diagonal met on the walk takes its edge there; the frames after it follow the outline.
        {"diagonal", {south, east, frame(0, 0, 4, 3), north, west}, {0, 1, 2, 4, 3}},
    };
    for (const circular_case& c : cases) EXPECT_EQ(circular(c.sorted), c.expected) << c.what;
}

TEST(Circular_order, AnOutlineOfFewerThanTwoVerticesKeepsTheDistanceOrder) {
    // A lone frame of no length leaves one vertex once the short edge is gone; two such frames
    // at one point as well. None matches, and none is lost.
    const std::vector<frame_ends> one = {frame(2, 2, 2, 2)};
    const std::vector<frame_ends> two = {frame(2, 2, 2, 2), frame(2, 2, 2, 2)};
    EXPECT_EQ(circular(one), positions({0}));
    EXPECT_EQ(circular(two), positions({0, 1}));
    EXPECT_EQ(KVRFraming::circular_positions(two, Archi_polygon()), positions({0, 1}));
}

TEST(Circular_order, EveryFrameOfALargeRingIsPlacedOnce) {
    // 2,000 frames round a ring of 2,000 segments, given in a shuffled order.
    const int n = 2000;
    std::vector<frame_ends> ring;
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * 3.141592653589793 * i / n, a1 = 2 * 3.141592653589793 * (i + 1) / n;
        ring.push_back({Archi_point(100 * std::cos(a0), 100 * std::sin(a0), 0),
                        Archi_point(100 * std::cos(a1), 100 * std::sin(a1), 0)});
    }
    std::vector<frame_ends> given;
    for (int i = 0; i < n; ++i) given.push_back(ring[std::size_t((i * 7) % n)]);
    const positions got = circular(given);
    ASSERT_EQ(got.size(), std::size_t(n));
    // Round the ring from the first frame: each next frame starts where the last ended.
    for (std::size_t k = 1; k < got.size(); ++k)
        EXPECT_EQ(given[got[k]].start, given[got[k - 1]].end) << k;
}

}  // namespace
}  // namespace referencing_order_test

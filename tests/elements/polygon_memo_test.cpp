// The host's polygon memo: reading contour runs into an outline with holes and arcs, the
// inconsistent runs a memo may hold, and writing the polygon back with its counts only.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "api/record.h"
#include "elements/polygon_records.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace Archi_frame;
namespace pm = api::rec::polygon_memo;
namespace mm = api::rec::memo;

// A memo whose handles the test owns and frees.
struct memo {
    api::Record<api::rec::ElementMemo> rec;
    // Plays the part of the element record from the polygon's counts onward. It is longer than the
    // three counts so that a write running past them can be noticed.
    std::array<unsigned char, 24> counts{};
    ~memo() {
        // These are the handles that put or write_polygon_record may leave in the record; unset
        // ones are null and skipped. A further kind of handle has to be added here to be freed.
        for (std::size_t at : {mm::Coords, mm::ContourEnds, mm::Arcs, mm::VertexIds, mm::Z}) {
            GSHandle h = rec.get<GSHandle>(at);
            if (h) BMKillHandle(&h);
        }
    }
    template <typename T>
    void put(std::size_t offset, const std::vector<T>& values) {
        // The handle gets exactly the size of the values, because its size is how list and the
        // reader know its length. The offset should still be empty: a handle already stored there
        // is not freed.
        GSHandle h = BMAllocateHandle(Int64(values.size() * sizeof(T)), ALLOCATE_CLEAR, 0);
        std::memcpy(*h, values.data(), values.size() * sizeof(T));
        rec.set<GSHandle>(offset, h);
    }
    // Coordinates 1..n after the unused entry 0.
    void coordinates(const std::vector<std::pair<double, double>>& xy, std::int32_t contours, std::int32_t arcs = 0) {
        std::vector<double> flat{0, 0};
        for (auto [x, y] : xy) {
            flat.push_back(x);
            flat.push_back(y);
        }
        // Only Coords is stored and ContourEnds stays null, so the reader has to find the end of a
        // contour from the return of its first point. The count leaves out entry 0: four points
        // make ten doubles and a count of 4.
        put(mm::Coords, flat);
        api::set<std::int32_t>(counts.data(), pm::Coordinates, std::int32_t(xy.size()));
        api::set<std::int32_t>(counts.data(), pm::Contours, contours);
        api::set<std::int32_t>(counts.data(), pm::Arcs, arcs);
    }
    template <typename T>
    std::vector<T> list(std::size_t offset) const {
        // The handle must be present, as it is dereferenced. The length comes from its size and
        // not from the counts, so the result includes the unused entry 0.
        GSHandle h = rec.get<GSHandle>(offset);
        std::vector<T> out(std::size_t(BMGetHandleSize(h)) / sizeof(T));
        std::memcpy(out.data(), *h, out.size() * sizeof(T));
        return out;
    }
    bool read(Archi_polygon& p) const { return read_polygon_record(counts.data(), rec.data(), p); }
};

// Four corners, counterclockwise from (x0, y0), without repeating the first. The memo does repeat
// it, so this square takes five coordinates there.
Archi_polygon square(double x0, double y0, double side) {
    Archi_polygon p;
    for (auto [x, y] : {std::pair{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}})
        p.add_vertex(Archi_point(x, y, 0));
    return p;
}

TEST(PolygonMemo, SquareReadsAndWritesBackTheSameRun) {
    memo m;
    m.coordinates({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1);
    Archi_polygon p;
    ASSERT_TRUE(m.read(p));
    EXPECT_EQ(p.contour_size(0), 4);
    EXPECT_EQ(p.hole_count(), 0);

    memo back;
    ASSERT_TRUE(write_polygon_record(p, back.counts.data(), back.rec.data(), false, false));
    EXPECT_EQ(back.list<double>(mm::Coords), (std::vector<double>{0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0}));
    // Entry 0 is unused here too; the 5 is the number of the coordinate that closes the first
    // contour.
    EXPECT_EQ(back.list<std::int32_t>(mm::ContourEnds), (std::vector<std::int32_t>{0, 5}));
    EXPECT_TRUE(back.list<double>(mm::Arcs).empty());
    EXPECT_EQ(api::get<std::int32_t>(back.counts.data(), pm::Coordinates), 5);
    EXPECT_EQ(api::get<std::int32_t>(back.counts.data(), pm::Contours), 1);
}

TEST(PolygonMemo, WriteTouchesOnlyTheThreeCounts) {
    // The element record goes on after the counts; those bytes are not the polygon's.
    memo m;
    // A fill other than zero makes any byte behind the counts that is cleared or overwritten show
    // up.
    m.counts.fill(0xAB);
    ASSERT_TRUE(write_polygon_record(square(0, 0, 1), m.counts.data(), m.rec.data(), false, false));
    for (std::size_t i = pm::CountsSize; i < m.counts.size(); ++i) EXPECT_EQ(m.counts[i], 0xAB) << i;
}

TEST(PolygonMemo, HoleFollowsTheOutlineAndRoundTrips) {
    Archi_polygon p = square(0, 0, 10);
    p.add_hole(square(2, 2, 3));
    memo m;
    ASSERT_TRUE(write_polygon_record(p, m.counts.data(), m.rec.data(), false, false));
    // The outline takes coordinates 1 to 5 and the hole 6 to 10, each with its closing repeat, so
    // the ends are 5 and 10.
    EXPECT_EQ(m.list<std::int32_t>(mm::ContourEnds), (std::vector<std::int32_t>{0, 5, 10}));
    auto xy = m.list<double>(mm::Coords);
    // Coordinate n lies at doubles 2n and 2n + 1, because entry 0 takes the first pair. The hole's
    // first corner is n = 6, hence 12 and 13.
    EXPECT_EQ(std::vector<double>(xy.begin() + 12, xy.begin() + 14), (std::vector<double>{2, 2}));  // coordinate 6
    Archi_polygon back;
    ASSERT_TRUE(m.read(back));
    EXPECT_EQ(back, p);
    ASSERT_EQ(back.hole_count(), 1);
    EXPECT_EQ(back.hole(1), p.hole(1));
}

TEST(PolygonMemo, ArcsAboveTheRoundingBecomeRecords) {
    for (double angle : {0.5, 0.0000001}) {
        Archi_polygon p = square(0, 0, 1);
        // The angle belongs to the edge that leaves the vertex. Polygon vertices count from 0 and
        // coordinates from 1, so vertex 1 gives an arc from coordinate 2 to 3.
        p.vertex(1).set_angle(angle);
        memo m;
        ASSERT_TRUE(write_polygon_record(p, m.counts.data(), m.rec.data(), false, false));
        auto arcs = m.list<unsigned char>(mm::Arcs);
        if (angle > 0.1) {
            ASSERT_EQ(arcs.size(), mm::ArcSize);
            EXPECT_EQ(api::get<std::int32_t>(arcs.data(), pm::ArcBegin), 2);
            EXPECT_EQ(api::get<std::int32_t>(arcs.data(), pm::ArcEnd), 3);
            EXPECT_EQ(api::get<double>(arcs.data(), pm::ArcAngle), 0.5);
            Archi_polygon back;
            ASSERT_TRUE(m.read(back));
            EXPECT_EQ(back.vertex(1).angle(), 0.5);
        } else {
            // An angle this small is written as a straight edge, so it would not survive a round
            // trip through the memo.
            EXPECT_TRUE(arcs.empty());
            EXPECT_EQ(p.vertex(1).angle(), angle);  // the polygon keeps it
        }
    }
}

TEST(PolygonMemo, VertexIdsNumberTheRunAndTheRepeatTakesTheFirst) {
    memo m;
    ASSERT_TRUE(write_polygon_record(square(0, 0, 1), m.counts.data(), m.rec.data(), true, true));
    // Entry 0 holds 4, for a fresh run both the number of ids and the highest one. Entries 1 to 4
    // number the corners, and entry 5 is the closing repeat of corner 1, so it takes id 1 again.
    EXPECT_EQ(m.list<std::uint32_t>(mm::VertexIds), (std::vector<std::uint32_t>{4, 1, 2, 3, 4, 1}));
    EXPECT_EQ(m.list<double>(mm::Z).size(), 6u);
}

// `contours` is the number the memo claims, which the coordinates may not bear out. The two vertex
// and hole counts matter only when `ok` is true.
struct read_case {
    std::string what;
    std::vector<std::pair<double, double>> coordinates;
    std::int32_t contours;
    bool ok;
    int outline;  // vertices of the outline read
    int holes;
};

class PolygonMemoRead : public testing::TestWithParam<read_case> {};

TEST_P(PolygonMemoRead, InconsistentRuns) {
    const read_case& c = GetParam();
    memo m;
    m.coordinates(c.coordinates, c.contours);
    // The polygon starts as a square that no case contains, so a refused read can be seen to leave
    // it alone and an accepted one to replace it.
    Archi_polygon p = square(7, 7, 1);
    ASSERT_EQ(m.read(p), c.ok);
    if (!c.ok) {
        EXPECT_EQ(p, square(7, 7, 1));  // unchanged
        return;
    }
    EXPECT_EQ(p.contour_size(0), c.outline);
    EXPECT_EQ(p.hole_count(), c.holes);
}

// In the first case the outline closes at coordinate 5, but the contour begun at 6 never returns
// to (1, 1): it is dropped and the outline stands. In the second, (4, 0) comes twice, so six
// coordinates less the closing one and the repeat give 4 vertices. In the last, the hole closes at
// coordinate 8, but the (5, 5) left over discards it and only the outline of 3 vertices remains.
INSTANTIATE_TEST_SUITE_P(
    Runs, PolygonMemoRead,
    testing::Values(
        read_case{"hole_runs_out", {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}, {1, 1}, {2, 1}, {2, 2}}, 2, true, 4, 0},
        read_case{"point_twice_kept_once", {{0, 0}, {4, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}}, 1, true, 4, 0},
        read_case{"two_coordinates", {{0, 0}, {1, 0}}, 1, false, 0, 0},
        read_case{"no_contour", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 0, false, 0, 0},
        // The second contour would start one coordinate before the last: too few for it.
        read_case{"second_contour_too_short", {{0, 0}, {9, 0}, {9, 9}, {0, 0}, {5, 5}}, 2, false, 0, 0},
        // Coordinates left after the last contour discard it; with no outline before, nothing stands.
        read_case{"coordinates_left_over", {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {3, 3}, {4, 4}}, 1, false, 0, 0},
        read_case{"coordinates_left_over_after_outline",
                  {{0, 0}, {9, 0}, {9, 9}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 1}, {5, 5}}, 2, true, 3, 0}),
    [](const testing::TestParamInfo<read_case>& info) { return info.param.what; });

TEST(PolygonMemo, HandleSmallerThanItsCountIsRefused) {
    memo m;
    m.coordinates({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 1);
    // The handle holds five pairs, entry 0 and four coordinates, while the count now claims 40.
    // The reader must hold the count against the handle's size first, or it would read past the
    // end.
    api::set<std::int32_t>(m.counts.data(), pm::Coordinates, 40);
    Archi_polygon p;
    EXPECT_FALSE(m.read(p));
}

}  // namespace

// Memo kinds converting between the host's memo handles and the add-on's texts, gables,
// polylines and mesh level lines, on memos the tests build and free themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "elements/memo.h"
#include "geometry/rounding.h"
#include "platform/gsroot/GSMemory.hpp"

namespace {

using namespace Archi_frame;
namespace mm = api::rec::memo;

// Every part of a memo the kinds read or write.
constexpr std::size_t parts[] = {mm::Coords, mm::ContourEnds, mm::Arcs,       mm::VertexIds, mm::Gables,
                                 mm::Z,      mm::MeshPoints,  mm::LevelEnds, mm::Text};

// BMKillHandle gets a local copy of the handle, so the memo's own field is set to null separately.
// That makes a second call harmless, which the tests rely on when they free the memo halfway and
// TearDown frees it again.
void free_memo(host_memo& memo) {
    for (std::size_t at : parts) {
        GSHandle h = memo.get<GSHandle>(at);
        if (h) BMKillHandle(&h);
        memo.set(at, GSHandle(nullptr));
    }
}

// A memo owner: every kind in one class, loaded once it has contents, as an unplaced
// element is.
class all_kinds : public Archi_text_memo,
                  public Archi_gable_memo,
                  public Archi_polyline_memo,
                  public Archi_mesh_memo {
public:
    // These report success without loading anything, so what a kind holds comes from the test's
    // own read_memo calls and setters.
    bool load_memo() override { return true; }
    bool reload_memo() override { return true; }
    bool read_memo_from_host() override { return true; }
    bool write_memo_to_host(host_memo&) override { return false; }
};

class Memo_parts : public ::testing::Test {
protected:
    void TearDown() override {
        // After the memo's parts are freed the number of live handles must be back where it began.
        // The kinds object still exists at this point, so a handle it kept for itself would be
        // counted as well.
        free_memo(memo);
        EXPECT_EQ(BMLiveHandleCount(), handles_before);
    }
    // An empty list still allocates a handle, of size 0, and skips the copy. A failed ASSERT
    // leaves just this helper, not the test that called it.
    template <typename T>
    void put(std::size_t at, const std::vector<T>& values) {
        ASSERT_TRUE(allocate_memo_part(memo, at, values.size() * sizeof(T)));
        if (!values.empty()) std::memcpy(memo_part(memo, at), values.data(), values.size() * sizeof(T));
    }
    void put_coords(const std::vector<std::pair<double, double>>& xy) {
        // Coordinates are counted from 1, so the list opens with an unused pair at place 0: two
        // points make three pairs, or six doubles.
        std::vector<double> flat{0.0, 0.0};
        for (auto [x, y] : xy) {
            flat.push_back(x);
            flat.push_back(y);
        }
        put(mm::Coords, flat);
    }
    template <typename T>
    T at(std::size_t part, std::size_t i) const {
        return api::get<T>(memo_part(memo, part), i * sizeof(T));
    }

    // Declared ahead of memo and kinds so that the count is taken before either of them is built.
    Int64 handles_before = BMLiveHandleCount();
    host_memo memo;
    all_kinds kinds;
};

// A read and a write give back the handle the read started from.
TEST_F(Memo_parts, ATextRoundTripKeepsItsLength) {
    const char word[] = "Stave";
    // The stored text includes its closing zero, so the five letters take 6 bytes, and the write
    // has to come back to the same size.
    put(mm::Text, std::vector<char>(word, word + sizeof word));
    ASSERT_TRUE(kinds.Archi_text_memo::read_memo(memo));
    // Freeing the memo between read and write shows that the kind keeps its own copy of the text
    // and that the write allocates a new handle.
    free_memo(memo);
    ASSERT_EQ(kinds.text(), std::optional<std::string>("Stave"));
    ASSERT_TRUE(kinds.Archi_text_memo::write_memo(memo));
    EXPECT_EQ(memo_part_size(memo, mm::Text), sizeof word);
    EXPECT_STREQ(memo_part(memo, mm::Text), "Stave");

    kinds.set_text("");
    EXPECT_EQ(kinds.text(), std::optional<std::string>("Stave")) << "an empty text is ignored";
}

TEST_F(Memo_parts, GablesAreWholeRecordsAndAnEmptyListAZeroHandle) {
    // The 100 bytes are read as exactly one gable record.
    std::vector<unsigned char> bytes(100, 0x5A);
    put(mm::Gables, bytes);
    ASSERT_TRUE(kinds.Archi_gable_memo::read_memo(memo));
    EXPECT_EQ(kinds.gables().size(), 1u);
    free_memo(memo);
    EXPECT_TRUE(kinds.Archi_gable_memo::read_memo(memo));
    EXPECT_EQ(kinds.gables().size(), 1u) << "a memo without gables leaves the list";
    kinds.clear_gables();
    ASSERT_TRUE(kinds.Archi_gable_memo::write_memo(memo));
    // Since a read takes a null handle as leaving the list alone, an emptied list is written as a
    // real handle of size 0, which can be told from it.
    EXPECT_NE(memo.get<GSHandle>(mm::Gables), nullptr);
    EXPECT_EQ(memo_part_size(memo, mm::Gables), 0u);
}

// For the same four points a closed path writes its first point again at the end, giving 5
// coordinates with the contour ending at 5. An open path writes 4 and ends at 4. The unused place
// 0 is not counted.
struct polyline_case {
    const char* what;
    bool closed;
    std::int32_t coordinates;  // written
    std::int32_t last_end;     // contour end 1
};

void PrintTo(const polyline_case& c, std::ostream* os) { *os << c.what; }

class Polyline_writes : public Memo_parts, public ::testing::WithParamInterface<polyline_case> {};

TEST_P(Polyline_writes, CountCoordinatesAndContourEnds) {
    Archi_path path(4, GetParam().closed);
    path.add_path_point(Archi_path_point(Archi_point(0, 0, 0), 0.0));
    path.add_path_point(Archi_path_point(Archi_point(4, 0, 0), 0.5));
    path.add_path_point(Archi_path_point(Archi_point(4, 3, 0), 0.0));
    path.add_path_point(Archi_path_point(Archi_point(0, 3, 0), 0.0));
    kinds.set_path(path);
    polygon_counts counts;
    ASSERT_TRUE(kinds.Archi_polyline_memo::write_memo(counts, memo, true, true));
    EXPECT_EQ(counts.coordinates, GetParam().coordinates);
    EXPECT_EQ(counts.contours, 1);
    EXPECT_EQ(counts.arcs, 1);
    EXPECT_EQ(at<std::int32_t>(mm::ContourEnds, 0), 0);
    EXPECT_EQ(at<std::int32_t>(mm::ContourEnds, 1), GetParam().last_end);
    // Place 0 of the vertex ids holds the coordinate count less one: 4 for the closed path, 3 for
    // the open one.
    EXPECT_EQ(at<std::uint32_t>(mm::VertexIds, 0), std::uint32_t(GetParam().coordinates - 1));
    EXPECT_EQ(api::get<std::int32_t>(memo_part(memo, mm::Arcs), 0), 2) << "the arc begins at the second point";

    // A fresh owner reads the memo, so nothing can be left over from the path that was written. It
    // has four points in both cases: the repeated closing point turns into the closed flag, not
    // into a fifth point.
    all_kinds back;
    ASSERT_TRUE(back.Archi_polyline_memo::read_memo(counts, memo));
    EXPECT_EQ(back.path()->size(), 4);
    EXPECT_EQ(back.path()->is_closed(), GetParam().closed);
    EXPECT_TRUE(equal_to_decimals(back.path()->vertex(1).angle(), 0.5, 6));
}

INSTANTIATE_TEST_SUITE_P(Memo, Polyline_writes,
                         ::testing::Values(polyline_case{"closed", true, 5, 5}, polyline_case{"open", false, 4, 4}),
                         [](const ::testing::TestParamInfo<polyline_case>& info) { return std::string(info.param.what); });

TEST_F(Memo_parts, TrailingRepeatsOfAPolylineAreDropped) {
    // The fourth point equals the third and the fifth differs from it by 0.0000001, which counts
    // as a repeat. Five coordinates shrink to three, and the read lowers the caller's count to
    // match.
    put_coords({{0, 0}, {2, 0}, {2, 2}, {2, 2}, {2, 2.0000001}});
    put(mm::ContourEnds, std::vector<std::int32_t>{0, 5});
    polygon_counts counts{5, 1, 0};
    ASSERT_TRUE(kinds.Archi_polyline_memo::read_memo(counts, memo));
    EXPECT_EQ(counts.coordinates, 3);
    EXPECT_EQ(kinds.path()->size(), 3);
}

TEST_F(Memo_parts, AShortCoordinateHandleFailsTheRead) {
    put_coords({{0, 0}, {2, 0}});
    // The handle holds three pairs, the unused one included, while the counts claim 40 points. The
    // read has to compare the two and refuse, or it would run past the end of the handle.
    polygon_counts counts{40, 1, 0};
    EXPECT_FALSE(kinds.Archi_polyline_memo::read_memo(counts, memo));
}

TEST_F(Memo_parts, MeshLevelLinesRoundTripAndTooFewEndsReadNothing) {
    Archi_path line(3);
    line.add_point(Archi_point(0, 0, 1));
    line.add_point(Archi_point(1, 0, 2));
    kinds.add_level_line(line);
    // A single level point is kept as a line of one point, so the memo gets 3 points in 2 lines.
    // The level ends have no unused first place: entry 1 is already the end of the second line, 3.
    kinds.add_level_point(Archi_point(5, 5, 3));
    level_counts counts;
    ASSERT_TRUE(kinds.Archi_mesh_memo::write_memo(counts, memo));
    EXPECT_EQ(counts.points, 3);
    EXPECT_EQ(counts.lines, 2);
    EXPECT_EQ(at<std::uint32_t>(mm::LevelEnds, 1), 3u);

    all_kinds back;
    ASSERT_TRUE(back.Archi_mesh_memo::read_memo(counts, memo));
    ASSERT_EQ(back.level_line_count(), 2u);
    EXPECT_EQ(back.level_line(1)->vertex(0).z(), 3.0);

    // Three lines are claimed but the memo has two ends. The read fails and also drops the two
    // lines that back held, so a caller is not left with the old lines after a failure.
    level_counts more{3, 3};
    EXPECT_FALSE(back.Archi_mesh_memo::read_memo(more, memo));
    EXPECT_EQ(back.level_line_count(), 0u);

    all_kinds empty;
    // Nothing frees this memo at the end, so a handle allocated for an empty mesh would show up in
    // the live count too.
    host_memo untouched;
    level_counts none;
    EXPECT_TRUE(empty.Archi_mesh_memo::write_memo(none, untouched));
    EXPECT_EQ(untouched.get<GSHandle>(mm::MeshPoints), nullptr);
    EXPECT_TRUE(empty.no_empty_level_line());
}

}  // namespace

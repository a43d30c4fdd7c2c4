// The grouping of "Label and Schedule" on pieces made here: shape keys that ignore where an
// outline starts and which way it runs, lengths and coordinates in thousandths, an order
// that stays a strict weak ordering over shapes that are cyclic shifts of one another, a
// piece without comparison polygons, and the numbering within each purpose whatever order
// the pieces come in.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/undo_progress.h"
#include "framing/members/framing_member.h"
#include "framing/schedules/label_frame_members.h"
#include "framing/schedules/member_group.h"
#include "geometry/path.h"
#include "geometry/polygon.h"
#include "tests/core/core_fixture.h"

namespace label_grouping {
namespace {

using namespace Archi_frame;

// A polygon through the points, each with the sweep of the edge leaving it.
Archi_polygon polygon(const std::vector<std::array<double, 3>>& points) {
    Archi_polygon out;
    for (const auto& p : points) out.add_path_point(Archi_path_point(p[0], p[1], 0.0, p[2]));
    return out;
}
Archi_polygon stud(double length) { return polygon({{0, 0, 0}, {0.045, 0, 0}, {0.045, length, 0}, {0, length, 0}}); }

// A piece of an elevation with the values grouping reads and nothing placed: the host plays
// no part in grouping, and a piece with no element writes nothing.
class piece : public framing_member {
public:
    piece(std::string purpose, std::string label, double length, Archi_polygon outline, double x,
          bool with_comparison_polygon = true) {
        purpose_ = std::move(purpose);
        label_ = std::move(label);
        macro_ = "Tarnwick Timber 90x45";
        length_ = length;
        position_ = Archi_point(x, 0.0, 0.0);
        outline_ = outline + Archi_point(x, 0.0, 0.0);
        if (with_comparison_polygon) comparison_polygons_.insert(outline);
    }
    void read_polygons() override {}
    bool is_editable() const override { return false; }
    void erase() override {}
    std::unique_ptr<framing_member> clone_as_new() override { return nullptr; }
    host_header& element_header(host_header& out) const override { return out; }
    std::int16_t layer() const override { return 1; }
    API_Guid& linked_guid(API_Guid& out) const override { return out = API_Guid(); }
    std::int32_t contour_count(std::int32_t&) override { return 1; }
    std::int32_t make_member_type(member_type_list&) override { return 0; }
    void store_in_frame(Archi_object&, std::int32_t, member_type_list&) override {}
    void attach_label(Archi_label&) override {}
    void rename(std::string) override {}
    void set_polygon(Archi_polygon) override {}
    void add_to_schedule(Archi_object&, std::uint32_t& row, std::string, std::int32_t) override { ++row; }
};

TEST(Label_grouping, ThousandthsRoundToTheNearest) {
    struct row {
        double value;
        std::int64_t expected;
    };
    for (const row& r : {row{2.4001, 2400}, row{2.4004, 2400}, row{2.4006, 2401}, row{0.0005, 1}, row{-0.0004, 0},
                         row{-0.0006, -1}, row{-1.2346, -1235}, row{0.0, 0}}) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(thousandths(r.value), r.expected);
    }
}

TEST(Label_grouping, ShapesCompareEqualWhereverTheyStartAndWhicheverWayTheyRun) {
    const Archi_polygon base = stud(2.565);
    struct row {
        const char* what;
        Archi_polygon shape;
        bool same;
    };
    const row rows[] = {
        {"the same", stud(2.565), true},
        {"started at the third corner", polygon({{0.045, 2.565, 0}, {0, 2.565, 0}, {0, 0, 0}, {0.045, 0, 0}}), true},
        {"run the other way", polygon({{0, 0, 0}, {0, 2.565, 0}, {0.045, 2.565, 0}, {0.045, 0, 0}}), true},
        {"within a thousandth", stud(2.5652), true},
        {"a thousandth longer", stud(2.566), false},
        {"a corner more", polygon({{0, 0, 0}, {0.045, 0, 0}, {0.045, 2.565, 0}, {0.02, 2.565, 0}, {0, 2.565, 0}}), false},
        {"an arched edge", polygon({{0, 0, 0}, {0.045, 0, 0}, {0.045, 2.565, 0.5}, {0, 2.565, 0}}), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(shape_key::of_polygon(r.shape) == shape_key::of_polygon(base), r.same);
    }
    // An arched edge run the other way is the same arc.
    const Archi_polygon arch = polygon({{0, 0, 0}, {1, 0, 0.8}, {1, 1, 0}, {0, 1, 0}});
    const Archi_polygon arch_reversed = polygon({{0, 0, 0}, {0, 1, 0}, {1, 1, -0.8}, {1, 0, 0}});
    EXPECT_EQ(shape_key::of_polygon(arch), shape_key::of_polygon(arch_reversed));
}

// Equal shapes that start at other corners sit among shapes that order between them by
// their first vertices: the group order must stay a strict weak ordering over all of them
// (an ordered set is undefined otherwise).
TEST(Label_grouping, TheGroupOrderIsAStrictWeakOrderingOverShiftedShapes) {
    std::vector<Archi_polygon> shapes;
    const std::vector<std::array<double, 3>> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (std::size_t shift = 0; shift < square.size(); ++shift) {
        std::vector<std::array<double, 3>> shifted;
        for (std::size_t k = 0; k < square.size(); ++k) shifted.push_back(square[(shift + k) % square.size()]);
        shapes.push_back(polygon(shifted));
    }
    for (double x : {0.5, 1.0, 0.0})
        shapes.push_back(polygon({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 0.5, 0}, {x, 0.5, 0}}));
    std::vector<std::unique_ptr<piece>> pieces;
    for (const Archi_polygon& s : shapes) pieces.push_back(std::make_unique<piece>("Nog", "N", 1.0, s, 0.0));
    std::vector<group_key> keys;
    for (const auto& p : pieces) keys.push_back(group_key::of_member(*p));
    const auto equivalent = [](const group_key& a, const group_key& b) { return !(a < b) && !(b < a); };
    for (const group_key& a : keys) {
        EXPECT_FALSE(a < a);
        for (const group_key& b : keys) {
            if (a < b) EXPECT_FALSE(b < a);
            for (const group_key& c : keys) {
                if (a < b && b < c) EXPECT_TRUE(a < c);
                if (equivalent(a, b) && equivalent(b, c)) EXPECT_TRUE(equivalent(a, c));
            }
        }
    }
    // The four shifts of the square are one shape, the other three differ from it.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(equivalent(keys[0], keys[i]));
    for (std::size_t i = 4; i < keys.size(); ++i) EXPECT_FALSE(equivalent(keys[0], keys[i]));
}

class Label_numbering : public core_test::Host_test {
protected:
    // The label text each piece's group gets when the pieces are grouped in this order.
    std::map<const piece*, std::string> label_texts(std::vector<piece*> order) {
        label_frame_members task;
        task.group_pieces(std::vector<framing_member*>(order.begin(), order.end()));
        Archi_progress progress;
        task.label_groups(progress, 0);
        std::map<const piece*, std::string> out;
        for (const auto& [key, group] : task.groups())
            for (framing_member* m : group.members()) out[static_cast<const piece*>(m)] = group.label_text();
        return out;
    }
};

TEST_F(Label_numbering, NumbersCountUpWithinEachPurposeWhateverOrderThePiecesComeIn) {
    std::vector<std::unique_ptr<piece>> pieces;
    // Plates order before studs; two plate cuts, two stud cuts, one stud cut repeated.
    pieces.push_back(std::make_unique<piece>("Stud", "S", 2.565, stud(2.565), 0.0));
    pieces.push_back(std::make_unique<piece>("Stud", "S", 2.565, stud(2.565), 0.6));
    pieces.push_back(std::make_unique<piece>("Stud", "JS", 2.165, stud(2.165), 1.2));
    pieces.push_back(std::make_unique<piece>("Plate", "BP", 6.0, stud(6.0), 0.0));
    pieces.push_back(std::make_unique<piece>("Plate", "TP", 3.0, stud(3.0), 3.0));
    // The prefix takes no part in grouping: the leftmost piece gives its prefix.
    pieces.push_back(std::make_unique<piece>("Stud", "KS", 2.565, stud(2.565), 1.8));
    // Without a purpose every group is numbered 1.
    pieces.push_back(std::make_unique<piece>("", "X", 0.5, stud(0.5), 0.0));
    pieces.push_back(std::make_unique<piece>("", "Y", 0.7, stud(0.7), 0.0));
    const std::vector<std::string> expected = {"S2", "S2", "JS1", "BP2", "TP1", "S2", "X1", "Y1"};

    std::vector<piece*> order;
    for (const auto& p : pieces) order.push_back(p.get());
    std::mt19937 shuffle(7);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::map<const piece*, std::string> texts = label_texts(order);
        for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(texts.at(pieces[i].get()), expected[i]) << i;
        std::shuffle(order.begin(), order.end(), shuffle);
    }
}

TEST_F(Label_numbering, PiecesWithoutComparisonPolygonsAreComparedByTheirOutlinesWhereverTheyStand) {
    std::vector<std::unique_ptr<piece>> pieces;
    pieces.push_back(std::make_unique<piece>("Sheet", "SH", 1.2, stud(2.4), 0.0, false));
    pieces.push_back(std::make_unique<piece>("Sheet", "SH", 1.2, stud(2.4), 1.2, false));
    pieces.push_back(std::make_unique<piece>("Sheet", "SH", 1.2, stud(0.3), 2.4, false));
    // With no outline either, a piece still gets a group.
    pieces.push_back(std::make_unique<piece>("Sheet", "SH", 1.2, Archi_polygon(), 3.6, false));
    std::vector<piece*> order;
    for (const auto& p : pieces) order.push_back(p.get());
    const std::map<const piece*, std::string> texts = label_texts(order);
    ASSERT_EQ(texts.size(), pieces.size());
    EXPECT_EQ(texts.at(pieces[0].get()), texts.at(pieces[1].get()));
    EXPECT_NE(texts.at(pieces[0].get()), texts.at(pieces[2].get()));
    EXPECT_NE(texts.at(pieces[3].get()), texts.at(pieces[0].get()));
}

}  // namespace
}  // namespace label_grouping

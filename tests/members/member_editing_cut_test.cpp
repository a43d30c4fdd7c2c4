// "Cut Selected Members" and "Cut Overlapping Members" in a frame's elevation: a table of
// cuts, each checked by the outlines, lengths and insertion points of what is left, the
// members added and those deleted, with the members that take no part left as they were,
// and undone in one step; the box test that passes over far cutters against cutting by
// every cutter; and the floor plan, where the commands change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framing/members/editing_functions.h"
#include "host/model/model_range.h"
#include "tests/members/member_editing_fixture.h"

namespace member_editing_test {
namespace {

// What a member is to become: one outline per piece, with the length and the insertion
// point the piece's member object gets.
struct piece {
    Archi_polygon outline;
    double length;
    Archi_point position;
};

piece h_piece(double x0, double x1, double y) { return {box(x0, y, x1, y + width), x1 - x0, Archi_point(x0, y, 0)}; }
piece v_piece(double x, double y0, double y1) {
    return {box(x, y0, x + width, y1), y1 - y0, Archi_point(x + width, y0, 0)};
}
// A mirrored horizontal member runs from its insertion point to the left.
piece mirrored_h_piece(double x0, double x1, double y) {
    return {box(x0, y, x1, y + width), x1 - x0, Archi_point(x1, y, 0)};
}

struct cut_case {
    std::string name;
    bool cut_selected;
    std::vector<member_setup> members;
    // By member name: the pieces left of it; none when it is deleted.
    std::map<std::string, std::vector<piece>> pieces;
};

cut_case crossing(bool cut_selected) {
    cut_case c{cut_selected ? "CrossingTheSelectedCut" : "CrossingTheOverlappedCut", cut_selected,
               {horizontal("nog", 0, 1.2, 2.0, true), vertical("stud", 0.955, 0, 2.4)},
               {}};
    if (cut_selected) {
        c.pieces["nog"] = {h_piece(0, 0.955, 1.2), h_piece(1.0, 2.0, 1.2)};
        c.pieces["stud"] = {v_piece(0.955, 0, 2.4)};
    } else {
        c.pieces["nog"] = {h_piece(0, 2.0, 1.2)};
        c.pieces["stud"] = {v_piece(0.955, 0, 1.2), v_piece(0.955, 1.245, 2.4)};
    }
    return c;
}

// A full-height stud drawn across a window opening, between its plates, sill trimmer and
// lintel: three pieces, the plates, trimmer and lintel as they were.
cut_case across_opening() {
    cut_case c{"AcrossAnOpening", true,
               {vertical("stud", 1.0, 0, 2.4, true), horizontal("bottom plate", 0, 0, 3.0),
                horizontal("top plate", 0, 2.355, 3.0), horizontal("sill trimmer", 0.8, 0.9, 1.2),
                horizontal("lintel", 0.8, 2.1, 1.2)},
               {}};
    c.pieces["stud"] = {v_piece(1.0, 0.045, 0.9), v_piece(1.0, 0.945, 2.1), v_piece(1.0, 2.1 + width, 2.355)};
    c.pieces["bottom plate"] = {h_piece(0, 3.0, 0)};
    c.pieces["top plate"] = {h_piece(0, 3.0, 2.355)};
    c.pieces["sill trimmer"] = {h_piece(0.8, 2.0, 0.9)};
    c.pieces["lintel"] = {h_piece(0.8, 2.0, 2.1)};
    return c;
}

// A nog drawn over both studs is cut back to the gap between them: one piece, its member
// moved to the gap's start.
cut_case nog_between_studs() {
    return {"ANogBetweenTwoStuds",
            true,
            {vertical("left stud", 0, 0, 2.4), vertical("right stud", 0.6, 0, 2.4),
             horizontal("nog", 0, 1.2, 0.645, true)},
            {{"nog", {h_piece(0.045, 0.6, 1.2)}},
             {"left stud", {v_piece(0, 0, 2.4)}},
             {"right stud", {v_piece(0.6, 0, 2.4)}}}};
}

// A mirrored nog (its part's x runs to the left of its insertion point) cut by a stud:
// both pieces keep the drawing's outline, not its mirror image.
cut_case mirrored_member() {
    member_setup nog = horizontal("nog", 1.0, 1.2, 1.0, true);
    nog.mirrored = true;
    return {"AMirroredMember",
            true,
            {nog, vertical("stud", 0.3, 0, 2.4)},
            {{"nog", {mirrored_h_piece(0, 0.3, 1.2), mirrored_h_piece(0.345, 1.0, 1.2)}},
             {"stud", {v_piece(0.3, 0, 2.4)}}}};
}

// A brace turned 30 degrees, cut by a stud that crosses it: two pieces with slanted ends.
cut_case turned_member() {
    const double a = pi / 6, c = std::cos(a), s = std::sin(a), y = 0.5, l = 2.0;
    const double left = 0.8, right = left + width;
    member_setup brace{"brace", Archi_point(0, y, 0), a, false, l, framing_layer, true};
    // The brace's local point (u, v) in the drawing.
    auto at = [&](double u, double v) { return std::pair{u * c - v * s, y + u * s + v * c}; };
    // Where its bottom (v = 0) and top (v = width) edges cross a vertical line x.
    auto bottom_u = [&](double x) { return x / c; };
    auto top_u = [&](double x) { return (x + width * s) / c; };
    const Archi_polygon first = polygon_of({at(0, 0), at(bottom_u(left), 0), at(top_u(left), width), at(0, width)});
    const Archi_polygon second =
        polygon_of({at(bottom_u(right), 0), at(l, 0), at(l, width), at(top_u(right), width)});
    const auto [x2, y2] = at(bottom_u(right), 0);
    return {"AMemberTurnedByAnAngle",
            true,
            {brace, vertical("stud", left, 0, 2.4)},
            {{"brace",
              {{first, top_u(left), Archi_point(0, y, 0)}, {second, l - bottom_u(right), Archi_point(x2, y2, 0)}}},
             {"stud", {v_piece(left, 0, 2.4)}}}};
}

// A stud crossed by one nog and touched on its face by another: two pieces with their four
// corners each, nothing where the second nog only touches.
cut_case crossed_and_touched() {
    return {"CrossedAndTouchedOnItsFace",
            false,
            {vertical("stud", 1.0, 0, 2.4), horizontal("crossing nog", 0.5, 1.2, 1.0, true),
             horizontal("touching nog", 0.5, 0.6, 0.5, true)},
            {{"stud", {v_piece(1.0, 0, 1.2), v_piece(1.0, 1.2 + width, 2.4)}},
             {"crossing nog", {h_piece(0.5, 1.5, 1.2)}},
             {"touching nog", {h_piece(0.5, 1.0, 0.6)}}}};
}

// A selected block wholly inside an unselected member is cut away entirely.
cut_case inside_another() {
    member_setup block = horizontal("block", 1.0, 0, 0.3, true);
    return {"AMemberInsideAnotherIsDeleted",
            true,
            {horizontal("plate", 0, 0, 3.0), block},
            {{"block", {}}, {"plate", {h_piece(0, 3.0, 0)}}}};
}

void PrintTo(const cut_case& c, std::ostream* out) { *out << c.name; }

class Cut_table : public Member_editing, public testing::WithParamInterface<cut_case> {};

// The piece of `pool` the state matches, taken out of the pool; false when none does.
bool take_matching(std::vector<piece>& pool, const member_state& got) {
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (same_outline(it->outline, got.outline) && std::fabs(it->length - got.length) <= same_point &&
            std::fabs(it->position.x() - got.position.x()) <= same_point &&
            std::fabs(it->position.y() - got.position.y()) <= same_point) {
            pool.erase(it);
            return true;
        }
    return false;
}

TEST_P(Cut_table, PiecesDeletionsAndUndo) {
    const cut_case& c = GetParam();
    place_frame({{"Framing", {}}});
    const std::vector<API_Guid> guids = place_members(c.members);
    const auto before = members_now();
    ASSERT_EQ(before.size(), c.members.size());

    run_menu(c.cut_selected ? "Cut Selected Members" : "Cut Overlapping Members");
    auto after = members_now();

    std::map<std::string, std::vector<piece>> pool = c.pieces;
    std::map<std::string, bool> mirrored;
    for (std::size_t i = 0; i < c.members.size(); ++i) {
        const member_setup& m = c.members[i];
        mirrored[m.name] = m.mirrored;
        const auto it = after.find(guids[i].ConvertToString());
        if (c.pieces.at(m.name).empty()) {
            EXPECT_EQ(it, after.end()) << m.name << " is cut away entirely and deleted";
            continue;
        }
        ASSERT_NE(it, after.end()) << m.name << " keeps its first piece";
        EXPECT_TRUE(take_matching(pool[m.name], it->second))
            << m.name << " holds " << text_of(it->second.outline) << " length " << it->second.length << " at ("
            << it->second.position.x() << ", " << it->second.position.y() << ")";
        after.erase(it);
    }
    // What is left are the members the cut added, one for every further piece.
    for (const auto& [guid, got] : after) {
        ASSERT_TRUE(pool.count(got.name)) << "an added member of no name given: " << got.name;
        EXPECT_TRUE(take_matching(pool[got.name], got))
            << "added " << got.name << ": " << text_of(got.outline) << " length " << got.length;
        EXPECT_EQ(got.mirrored, mirrored[got.name]) << got.name;
    }
    for (const auto& [name, left] : pool)
        for (const piece& p : left) ADD_FAILURE() << name << ": no member holds " << text_of(p.outline);

    std::string step;
    ASSERT_TRUE(host().undo(&step));
    EXPECT_EQ(step, "Cut Members");
    expect_same_states(members_now(), before, "after undo");
}

INSTANTIATE_TEST_SUITE_P(Cuts, Cut_table,
                         testing::Values(crossing(true), crossing(false), across_opening(), nog_between_studs(),
                                         mirrored_member(), turned_member(), crossed_and_touched(),
                                         inside_another()),
                         [](const testing::TestParamInfo<cut_case>& info) { return info.param.name; });

// A wall's worth of studs and nogs, every fourth selected: nogs that run over studs, end on
// a stud's face, or lie between studs without touching them.
std::vector<member_setup> crowded_wall() {
    std::vector<member_setup> members;
    constexpr int studs = 24;
    constexpr double spacing = 0.3;
    for (int i = 0; i < studs; ++i) members.push_back(vertical("stud " + std::to_string(i), i * spacing, 0, 2.4, i % 4 == 0));
    std::uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    for (int j = 0; j < 30; ++j) {
        const double x = spacing * double(next() % studs) + (j % 3 == 0 ? width : 0.01 * double(next() % 20));
        const double length = j % 3 == 0 ? spacing - width : 0.1 + 0.05 * double(next() % 30);
        members.push_back(horizontal("nog " + std::to_string(j), x, 0.1 * double(next() % 24), length, j % 4 == 1));
    }
    return members;
}

// Both hold members of the same names with the same outlines, lengths and insertion
// points, matched name by name; the vertex an outline starts at may differ, since the
// kernel hands an outline that a cutter does not meet back from another vertex.
void expect_same_members(const std::map<std::string, member_state>& got, const std::map<std::string, member_state>& want) {
    ASSERT_EQ(got.size(), want.size());
    std::multimap<std::string, const member_state*> pool;
    for (const auto& [guid, m] : want) pool.emplace(m.name, &m);
    for (const auto& [guid, g] : got) {
        bool found = false;
        for (auto [it, last] = pool.equal_range(g.name); it != last && !found; ++it) {
            const member_state& w = *it->second;
            if (same_outline(g.outline, w.outline) && std::fabs(g.length - w.length) <= same_point &&
                std::fabs(g.position.x() - w.position.x()) <= same_point &&
                std::fabs(g.position.y() - w.position.y()) <= same_point) {
                pool.erase(it);
                found = true;
            }
        }
        EXPECT_TRUE(found) << g.name << ": " << text_of(g.outline) << " length " << g.length;
    }
}

class Box_test : public Member_editing, public testing::WithParamInterface<bool> {};

// The box test passes over cutters that cannot touch a piece: the members left and added
// are exactly those of cutting by every cutter.
TEST_P(Box_test, GivesTheCutsOfEveryCutter) {
    const bool cut_selected = GetParam();
    place_frame({{"Framing", {}}});
    place_members(crowded_wall());
    const auto before = members_now();

    host().run_command([&] { editing_functions(false).cut_members(cut_selected); }, "");
    const auto every_cutter = members_now();
    ASSERT_GT(every_cutter.size(), before.size()) << "members of the wall fall apart";
    ASSERT_TRUE(host().undo());
    expect_same_states(members_now(), before, "after undo");

    run_menu(cut_selected ? "Cut Selected Members" : "Cut Overlapping Members");
    const auto boxed = members_now();
    expect_same_members(boxed, every_cutter);
    // The members that were there keep the same pieces: the first, or deletion.
    std::map<std::string, member_state> kept_boxed, kept_every;
    for (const auto& [guid, m] : before) {
        EXPECT_EQ(boxed.count(guid), every_cutter.count(guid)) << m.name;
        if (boxed.count(guid)) kept_boxed[guid] = boxed.at(guid);
        if (every_cutter.count(guid)) kept_every[guid] = every_cutter.at(guid);
    }
    expect_same_states(kept_boxed, kept_every, "the members that were there");
}

INSTANTIATE_TEST_SUITE_P(BothCuts, Box_test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CutSelected" : "CutOverlapping");
                         });

// Members that a cut leaves as they were are not stored again: a nog that ends on a stud's
// face, and a stud that meets nothing, make a step without a change.
TEST_F(Member_editing, MembersACutLeavesAsTheyWereAreNotStoredAgain) {
    place_frame({{"Framing", {}}});
    place_members({horizontal("nog", 0, 1.2, 0.955, true), vertical("touched stud", 0.955, 0, 2.4),
                   vertical("lone stud", 3.0, 0, 2.4, true)});
    const auto before = members_now();
    for (const char* command : {"Cut Selected Members", "Cut Overlapping Members"}) {
        run_menu(command);
        ASSERT_FALSE(host().undo_steps().empty());
        EXPECT_EQ(host().undo_steps().back().name, "Cut Members") << command;
        EXPECT_EQ(host().undo_steps().back().changes, 0) << command;
        expect_same_states(members_now(), before, command);
    }
}

// A member reaching past the kernel's extent (the host places it, at the edge of its model
// space) has its cut refused: it is left as it was, not read as cut away, and the other
// selected members are still cut.
TEST_F(Member_editing, AMemberWhoseCutTheKernelRefusesIsLeftAndTheOthersAreCut) {
    place_frame({{"Framing", {}}});
    const double edge = host::kModelRange;
    const std::vector<API_Guid> guids = place_members({horizontal("nog past the edge", edge - 0.5, 1.0, 1.0, true),
                                                       vertical("stud at the edge", edge - 0.3, 0, 2.4),
                                                       horizontal("nog", 2.5, 1.2, 1.0),
                                                       vertical("stud", 3.0, 0, 2.4, true)});
    auto before = members_now();
    run_menu("Cut Selected Members");
    auto after = members_now();
    ASSERT_EQ(after.size(), before.size() + 1) << "the stud falls apart in two";
    const std::string cut = guids[3].ConvertToString();
    ASSERT_TRUE(after.count(cut));
    const Archi_polygon below = box(3.0, 0, 3.0 + width, 1.2), above = box(3.0, 1.2 + width, 3.0 + width, 2.4);
    EXPECT_TRUE(same_outline(after.at(cut).outline, below) || same_outline(after.at(cut).outline, above))
        << text_of(after.at(cut).outline);
    // Every other member as it was; the new piece is not among them.
    before.erase(cut);
    for (auto it = after.begin(); it != after.end();)
        it = before.count(it->first) ? std::next(it) : after.erase(it);
    expect_same_states(after, before, "beside the refused cut");
}

// In the floor plan, which may hold a frame too, none of the commands changes a member or
// leaves an undo step.
TEST_F(Member_editing, OutsideAFramesElevationTheCommandsChangeNothing) {
    ASSERT_TRUE(host().switch_window(1, 0));
    place_frame({{"Framing", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}});
    place_members({horizontal("nog", 0, 1.2, 2.0, true), vertical("stud", 0.955, 0, 2.4)});
    const auto before = members_now();
    ASSERT_EQ(before.size(), 2u);
    const std::size_t steps = host().undo_steps().size();
    for (const char* command : {"Cut Selected Members", "Cut Overlapping Members", "Trim Members to Outline"}) {
        run_menu(command);
        expect_same_states(members_now(), before, command);
        EXPECT_EQ(host().undo_steps().size(), steps) << command << " leaves no undo step";
    }
}

}  // namespace
}  // namespace member_editing_test

// The framing engine of the wall frame part, on elevations worked by hand: every member's
// name and box, checked member by member, and what must hold of every layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "api/host_records.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/model/project_generator.h"
#include "host/model/text.h"
#include "host/parts/frame_layout.h"
#include "host/parts/frame_script.h"
#include "host/parts/part_scripts.h"

namespace {

// Lengths here are in metres. Expected coordinates such as 0.5775 come from sums and differences
// of doubles, so they are compared within this margin and not for equality.
constexpr double kTol = 1e-9;

// The axis-parallel bounds of one member. The name is held as UTF-8 so that it can be compared
// with the plain literals of the expected lists. For a sloping member the bounds lose the slope,
// so the raked wall is checked on its outline points instead.
struct Box {
    std::string name;
    double x0, y0, x1, y1;
};

// The box starts inside out, at 1e9 and -1e9, so the first outline point sets all four sides. A
// member without points would stay inside out and match no expected box.
Box box_of(const host::LaidMember& m) {
    Box b{host::text::utf8(m.name), 1e9, 1e9, -1e9, -1e9};
    for (const host::FramePt& p : m.outline) {
        b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The order that pairs laid-out boxes with expected ones. The y decides where name and x agree, as
// for the two top plates, which both start at x 0.
bool before(const Box& a, const Box& b) { return std::tie(a.name, a.x0, a.y0) < std::tie(b.name, b.x0, b.y0); }

// The standard macros loaded, and one composite: battens, the 90 stud frame, sheets.
class FrameLayout : public ::testing::Test {
protected:
    // The macros go in before any input is built, because `wall` gets the rules of the composite's
    // skins from this model. `skins` and `skin_presets` run in parallel: the 0.09 entry goes with
    // the stud frame. The layout counts skins from 1, so battens are skin 1, the frame skin 2 and
    // the sheets skin 3.
    void SetUp() override {
        for (const char* name : host::standard_framing_macros())
            model.library.push_back(host::load_part_file(host::default_parts_dir() + "/" + name + ".json"));
        host::Composite c;
        c.index = 1;
        c.name = "Clad Frame";
        c.skins = {{0.019, false}, {0.09, true}, {0.013, false}};
        c.skin_presets = {"Tarnwick Batten Skin 450", "Tarnwick Frame Skin 90", "Tarnwick Sheet Skin"};
        model.composites.push_back(c);
    }
    // Builds an input whose ends are free (kind 4) unless the test says otherwise. The skin rules
    // are read from `model` at the time of the call. Openings, tees and the thickness of a partner
    // wall are left for the test to fill in before it lays the frame out.
    host::FrameInput wall(std::vector<host::FramePt> outline, int start = 4, int end = 4) {
        host::FrameInput in;
        in.outline = std::move(outline);
        in.start.kind = start;
        in.end.kind = end;
        for (const host::FrameSkin& s : host::frame_skins(model, model.composites[0])) in.skins.push_back(s.rules);
        return in;
    }
    // Runs counterclockwise from the lower start corner, x along the wall and y up.
    static std::vector<host::FramePt> rectangle(double length, double height) {
        return {{0, 0}, {length, 0}, {length, height}, {0, height}};
    }
    // The members of one skin as boxes, in name order, then by position.
    static std::vector<Box> boxes(const host::FrameLayout& f, int skin) {
        std::vector<Box> out;
        for (const host::LaidMember& m : f.members)
            if (m.skin == skin) out.push_back(box_of(m));
        std::sort(out.begin(), out.end(), before);
        return out;
    }
    host::Model model;
};

// The plates of a plain wall `length` long, 2.4 high: one bottom plate, two top plates.
std::vector<Box> plates(double length) {
    // Each plate is 0.045 deep: the top two lie at 2.4 - 0.045 = 2.355 and 2.355 - 0.045 = 2.31.
    // Full-height studs therefore stand between 0.045 and 2.31 in these walls.
    return {{"bottom plate", 0, 0, length, 0.045}, {"top plate", 0, 2.31, length, 2.355}, {"top plate", 0, 2.355, length, 2.4}};
}
// The two end studs of a free end, at the start or at x = `end`.
std::vector<Box> free_end(double end) {
    // An `end` of 0 means the start of the wall, where the pair grows to the right. Any other
    // value is the wall's far edge and the pair ends there: for 3.6 the studs are 3.51 to 3.555
    // and 3.555 to 3.6.
    const double a = end == 0 ? 0 : end - 0.09;
    return {{"end stud", a, 0.045, a + 0.045, 2.31}, {"end stud", a + 0.045, 0.045, a + 0.09, 2.31}};
}
// The order of the parts does not matter, since `expect_boxes` sorts the result before comparing.
std::vector<Box> joined(std::initializer_list<std::vector<Box>> parts) {
    std::vector<Box> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A 3.6 x 2.4 wall with free ends: the plates, doubled end studs, common studs at 600 and
// one nog row at mid-height of the 2.265 clear height.
std::vector<Box> plain_wall() {
    std::vector<Box> b = joined({plates(3.6), free_end(0), free_end(3.6)});
    for (double c : {0.6, 1.2, 1.8, 2.4, 3.0}) b.push_back({"stud", c - 0.0225, 0.045, c + 0.0225, 2.31});
    // `from` is the right face of the upright before each nog, at first that of the start pair.
    // The last value in the list is no stud centre: 3.5325 - 0.0225 = 3.51 is the inner face of
    // the far end pair. Half of the clear height above the plate is 0.045 + 1.1325 = 1.1775, so a
    // nog 0.045 deep runs from 1.155 to 1.2.
    double from = 0.09;
    for (double c : {0.6, 1.2, 1.8, 2.4, 3.0, 3.5325}) {
        b.push_back({"nog", from, 1.155, c - 0.0225, 1.2});
        from = c + 0.0225;
    }
    std::sort(b.begin(), b.end(), before);
    return b;
}

// Compares pair by pair, so `got` must already be in the order of `before`, as `boxes` returns it.
// `want` is taken by value and sorted here, which lets the tests list members in any order.
void expect_boxes(const std::vector<Box>& got, std::vector<Box> want) {
    std::sort(want.begin(), want.end(), before);
    // The count has to stop the comparison, because the loop indexes `want` by the size of `got`.
    // It leaves this helper only; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(want[i].name + " " + std::to_string(want[i].x0));
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_NEAR(got[i].x0, want[i].x0, kTol);
        EXPECT_NEAR(got[i].y0, want[i].y0, kTol);
        EXPECT_NEAR(got[i].x1, want[i].x1, kTol);
        EXPECT_NEAR(got[i].y1, want[i].y1, kTol);
    }
}

TEST_F(FrameLayout, APlainWallHasPlatesEndStudsStudsAtCentresAndANogRow) {
    const host::FrameLayout f = host::lay_out_frame(wall(rectangle(3.6, 2.4)));
    expect_boxes(boxes(f, 2), plain_wall());
    for (const host::LaidMember& m : f.members) {
        if (m.skin != 2) continue;
        const Box b = box_of(m);
        // A box member: its outline is its box, its length runs along its direction.
        EXPECT_NEAR(std::abs(host::ring_area(m.outline)), (b.x1 - b.x0) * (b.y1 - b.y0), kTol) << b.name;
        // A member's position is the corner its own axes start from. Turned upright, its depth
        // points towards smaller x, so the position is the lower right corner: the stud centred at
        // 0.6 has its position at 0.6225, 0.045 and a length of 2.265. A level member has it at
        // the lower left.
        const bool upright = std::abs(m.direction - M_PI / 2) < kTol;
        EXPECT_NEAR(m.length, upright ? b.y1 - b.y0 : b.x1 - b.x0, kTol) << b.name;
        EXPECT_NEAR(m.position.x, upright ? b.x1 : b.x0, kTol) << b.name;
        EXPECT_NEAR(m.position.y, b.y0, kTol) << b.name;
    }
}

TEST_F(FrameLayout, AWindowHasKingsJacksALintelBySpanASillAndCripplesOnTheGrid) {
    host::FrameInput in = wall(rectangle(3.6, 2.4));
    // An opening is given as left, sill, right and head.
    in.openings = {{1.2, 0.9, 2.4, 2.1}};
    std::vector<Box> want = joined({plates(3.6), free_end(0), free_end(3.6)});
    // The jacks stand just outside the opening (1.155 to 1.2) and the kings outside them (1.11 to
    // 1.155). The lintel rests on the jacks, so it spans 1.155 to 2.445 and starts at the head,
    // 2.1. The grid centres 1.2 and 2.4 fall on the opening's edges and give no stud; 1.8 falls
    // inside and gives a cripple above the lintel and one below the sill. The nog row stops at the
    // kings.
    want.insert(want.end(), {{"stud", 0.5775, 0.045, 0.6225, 2.31},
                             {"stud", 2.9775, 0.045, 3.0225, 2.31},
                             {"jack stud", 1.155, 0.045, 1.2, 2.1},
                             {"jack stud", 2.4, 0.045, 2.445, 2.1},
                             {"king stud", 1.11, 0.045, 1.155, 2.31},
                             {"king stud", 2.445, 0.045, 2.49, 2.31},
                             {"lintel", 1.155, 2.1, 2.445, 2.24},  // a 1.2 span takes the 140 row
                             {"sill trimmer", 1.2, 0.855, 2.4, 0.9},
                             {"cripple stud", 1.7775, 2.24, 1.8225, 2.31},
                             {"cripple stud", 1.7775, 0.045, 1.8225, 0.855},
                             {"nog", 0.09, 1.155, 0.5775, 1.2},
                             {"nog", 0.6225, 1.155, 1.11, 1.2},
                             {"nog", 2.49, 1.155, 2.9775, 1.2},
                             {"nog", 3.0225, 1.155, 3.51, 1.2}});
    expect_boxes(boxes(host::lay_out_frame(in), 2), want);
}

TEST_F(FrameLayout, ADoorAtACornerCutsTheBottomPlateBesideTheCornerBacking) {
    host::FrameInput in = wall(rectangle(3.6, 2.4), 2, 4);
    // The backing stud starts where the partner wall's thickness ends, at 0.09, which leaves a gap
    // behind the end stud at 0 to 0.045.
    in.start.partner_thickness = 0.09;
    in.openings = {{0.3, 0, 1.12, 2.1}};
    std::vector<Box> want = joined({free_end(3.6)});
    // With its sill at 0 the door takes the bottom plate out between 0.3 and 1.12, and there is no
    // sill trimmer. The jacks and kings still stand on the plate beside it. The 0.82 span takes a
    // lintel 0.09 deep, against 0.14 for the 1.2 window. Centre 0.6 lies over the door and becomes
    // a cripple from 2.19 to 2.31.
    want.insert(want.end(), {{"bottom plate", 0, 0, 0.3, 0.045},
                             {"bottom plate", 1.12, 0, 3.6, 0.045},
                             {"top plate", 0, 2.31, 3.6, 2.355},
                             {"top plate", 0, 2.355, 3.6, 2.4},
                             {"end stud", 0, 0.045, 0.045, 2.31},
                             {"backing stud", 0.09, 0.045, 0.135, 2.31},
                             {"king stud", 0.21, 0.045, 0.255, 2.31},
                             {"jack stud", 0.255, 0.045, 0.3, 2.1},
                             {"jack stud", 1.12, 0.045, 1.165, 2.1},
                             {"king stud", 1.165, 0.045, 1.21, 2.31},
                             {"lintel", 0.255, 2.1, 1.165, 2.19},
                             {"cripple stud", 0.5775, 2.19, 0.6225, 2.31},
                             // the stud at 1.2 stands too close to the king and is dropped
                             {"stud", 1.7775, 0.045, 1.8225, 2.31},
                             {"stud", 2.3775, 0.045, 2.4225, 2.31},
                             {"stud", 2.9775, 0.045, 3.0225, 2.31},
                             {"nog", 0.135, 1.155, 0.21, 1.2},
                             {"nog", 1.21, 1.155, 1.7775, 1.2},
                             {"nog", 1.8225, 1.155, 2.3775, 1.2},
                             {"nog", 2.4225, 1.155, 2.9775, 1.2},
                             {"nog", 3.0225, 1.155, 3.51, 1.2}});
    expect_boxes(boxes(host::lay_out_frame(in), 2), want);
}

TEST_F(FrameLayout, ATJunctionGetsBackingAndDropsTheStudItCrowds) {
    host::FrameInput in = wall(rectangle(3.6, 2.4));
    // A tee is the centre of the joining wall and its thickness. The two backing studs meet at the
    // centre and cover 1.705 to 1.795, which overlaps the grid stud at 1.8 (1.7775 to 1.8225), so
    // that stud goes.
    in.tees = {{1.75, 0.09}};
    std::vector<Box> want = joined({plates(3.6), free_end(0), free_end(3.6)});
    want.insert(want.end(), {{"backing stud", 1.705, 0.045, 1.75, 2.31},
                             {"backing stud", 1.75, 0.045, 1.795, 2.31}});
    for (double c : {0.6, 1.2, 2.4, 3.0}) want.push_back({"stud", c - 0.0225, 0.045, c + 0.0225, 2.31});
    double from = 0.09;
    // The left and right faces of what stands in the nog row, from left to right. The backing pair
    // counts as one block, 1.705 to 1.795, since no nog fits between studs that touch; the last
    // entry is the far end pair.
    for (auto [a, b] : std::vector<std::pair<double, double>>{{0.5775, 0.6225}, {1.1775, 1.2225}, {1.705, 1.795},
                                                               {2.3775, 2.4225}, {2.9775, 3.0225}, {3.51, 3.6}}) {
        want.push_back({"nog", from, 1.155, a, 1.2});
        from = b;
    }
    expect_boxes(boxes(host::lay_out_frame(in), 2), want);
}

// A corner: the frame that runs through (kind 2) backs the partner's lining; the one that
// stops against it (kind 3) measures its centres from the outer corner, its partner's
// thickness before its start, so that sheets from the corner land on studs.
TEST_F(FrameLayout, ACornerPairBacksOneEndAndCorrectsTheOthersCentres) {
    host::FrameInput through = wall(rectangle(2.4, 2.4), 4, 2);
    through.end.partner_thickness = 0.09;
    std::vector<Box> a = joined({plates(2.4), free_end(0)});
    // The start corner mirrored: the backing stud's outer face is the partner's thickness in from
    // the end, 2.4 - 0.09 = 2.31, and the last nog stops at its inner face, 2.265.
    a.insert(a.end(), {{"end stud", 2.355, 0.045, 2.4, 2.31}, {"backing stud", 2.265, 0.045, 2.31, 2.31}});
    for (double c : {0.6, 1.2, 1.8}) a.push_back({"stud", c - 0.0225, 0.045, c + 0.0225, 2.31});
    for (auto [x0, x1] : std::vector<std::pair<double, double>>{{0.09, 0.5775}, {0.6225, 1.1775}, {1.2225, 1.7775}, {1.8225, 2.265}})
        a.push_back({"nog", x0, 1.155, x1, 1.2});
    expect_boxes(boxes(host::lay_out_frame(through), 2), a);

    host::FrameInput stop = wall(rectangle(2.4, 2.4), 3, 4);
    stop.start.partner_thickness = 0.09;
    std::vector<Box> b = joined({plates(2.4), free_end(2.4)});
    b.push_back({"end stud", 0, 0.045, 0.045, 2.31});
    // Centres counted from the outer corner: 0.6 - 0.09 = 0.51, then 1.11 and 1.71. The next would
    // be 2.31, where a stud would overlap the end pair, so it is absent.
    for (double c : {0.51, 1.11, 1.71}) b.push_back({"stud", c - 0.0225, 0.045, c + 0.0225, 2.31});
    for (auto [x0, x1] : std::vector<std::pair<double, double>>{{0.045, 0.4875}, {0.5325, 1.0875}, {1.1325, 1.6875}, {1.7325, 2.31}})
        b.push_back({"nog", x0, 1.155, x1, 1.2});
    const host::FrameLayout f = host::lay_out_frame(stop);
    expect_boxes(boxes(f, 2), b);
    // The sheets' joints fall on stud centres, 1.2 apart from the outer corner.
    std::vector<double> joints;
    // A sheet's right edge is its joint. Sheets are 1.2 wide from the outer corner, so the first
    // ends at 1.2 - 0.09 = 1.11 and the second at 2.31; the third is cut off at the wall's end,
    // 2.4. The checks below rely on the panels being listed from left to right.
    for (const host::LaidPanel& p : f.panels)
        if (p.skin == 3 && p.position.y == 0) joints.push_back(p.position.x + p.width);
    ASSERT_EQ(joints.size(), 3u);
    EXPECT_NEAR(joints[0], 1.11, kTol);
    EXPECT_NEAR(joints[1], 2.31, kTol);
    EXPECT_NEAR(joints[2], 2.4, kTol);
}

TEST_F(FrameLayout, ARakedWallsPlatesFollowItsTopAndItsStudsStopUnderThem) {
    const host::FrameLayout f = host::lay_out_frame(wall({{0, 0}, {3.6, 0}, {3.6, 3.0}, {0, 2.4}}));
    const double slope = 0.6 / 3.6;
    // The height of the wall's sloping top at x, rising 0.6 over the 3.6 length.
    auto top = [&](double x) { return 2.4 + slope * x; };
    int plates = 0, studs = 0;
    for (const host::LaidMember& m : f.members) {
        if (m.skin != 2) continue;
        if (m.name == u"top plate") {
            ++plates;
            EXPECT_NEAR(m.direction, std::atan(slope), 1e-6);
        }
        if (m.name == u"stud" || m.name == u"end stud") {
            ++studs;
            const Box b = box_of(m);
            // Points above 0.05 are the stud's top corners, as its foot is at 0.045. Each corner
            // is checked at its own x, so the cut must slope: for the stud at 0.6 the left corner
            // is at 2.40625 and the right one at 2.41375. The 0.09 is the two plates' depth
            // measured straight down.
            for (const host::FramePt& p : m.outline)
                if (p.y > 0.05) EXPECT_NEAR(p.y, top(p.x) - 0.09, kTol) << "a stud's top is cut to the plates' underside";
            EXPECT_NEAR(b.y0, 0.045, kTol);
        }
    }
    EXPECT_EQ(plates, 2);
    // Five common studs at 0.6 to 3.0 and two at each free end.
    EXPECT_EQ(studs, 9);
}

TEST_F(FrameLayout, AWallShorterThanOneSpacingHasOnlyItsEndStudsAndOneNog) {
    // The first centre, 0.6, lies beyond the end of the wall. One nog fills the space between the
    // inner faces of the end pairs, 0.09 to 0.41.
    std::vector<Box> want = joined({plates(0.5), free_end(0), free_end(0.5)});
    want.push_back({"nog", 0.09, 1.155, 0.41, 1.2});
    expect_boxes(boxes(host::lay_out_frame(wall(rectangle(0.5, 2.4))), 2), want);
}

TEST_F(FrameLayout, BattensAndSheetsAreBrokenAndCutAtOpenings) {
    host::FrameInput in = wall(rectangle(3.6, 2.4));
    in.openings = {{1.2, 0.9, 2.4, 2.1}};
    const host::FrameLayout f = host::lay_out_frame(in);
    int battens = 0;
    for (const host::LaidMember& m : f.members)
        if (m.skin == 1) {
            ++battens;
            EXPECT_EQ(m.name, u"batten");
        }
    // Rows at 0, .45, .9 .. 2.25: the rows at .9, 1.35 and 1.8 are broken in two.
    EXPECT_EQ(battens, 6 + 3);
    // Sheets from the start, 1.2 wide: the window is as wide as the middle sheet and cuts it
    // in two pieces, each a panel.
    int sheets = 0;
    for (const host::LaidPanel& p : f.panels)
        if (p.skin == 3) ++sheets;
    // The outer sheets stay whole; the middle one leaves a piece below the sill at 0.9 and one
    // above the head at 2.1.
    EXPECT_EQ(sheets, 4);
    // One entry for each skin, in skin order: the sheet skin alone has a panel type other than
    // zero.
    EXPECT_EQ(f.skin_panel_type, (std::vector<int>{0, 0, 1}));
}

// Frames of two composites whose framing skins name different stud setouts, stored as a
// placed frame is, with their elevations brought up to date.
class MacroChange : public FrameLayout {
protected:
    // The built-in scripts must be registered before an element's script is run. The wall frame
    // part is added last, so the size of the library is its index, counted from 1, and
    // `library.back()` holds its default parameters.
    void SetUp() override {
        FrameLayout::SetUp();
        host::register_builtin_part_scripts();
        model.library.push_back(host::load_part_file(host::default_parts_dir() + "/Tarnwick Wall Frame.json"));
        host::Composite lined = model.composites[0];
        lined.index = 2;
        lined.name = "Lined Frame";
        lined.skin_presets = {"Tarnwick Sheet Skin", "Tarnwick Frame Skin 70", "Tarnwick Sheet Skin"};
        model.composites.push_back(lined);
        const std::int32_t part = std::int32_t(model.library.size());
        // The first and third frames share a composite and the second has another, so a change to
        // one setout should reach two of them and pass by the one between.
        for (const char16_t* composite : {u"Clad Frame", u"Lined Frame", u"Clad Frame"}) {
            host::Element e = host::Element::of(GS::Guid::Generate(), host::kObjectType);
            e.set_field<std::uint32_t>(api::rec::element::ObjectLibraryIndex, std::uint32_t(part));
            e.parameters = model.library.back().parameters;
            set(e, "compositeName", composite);
            set(e, "getValues", 1.0);
            EXPECT_TRUE(host::run_element_script(host::ScriptEvent::ElementCreated, e, model));
            set(e, "ElevationOutOfDate", 0.0);
            // The flag is cleared after the creation run, so one found set later comes from a
            // later run. Only the guid is kept; the tests look the element up again, since they
            // may replace the whole model.
            frames.push_back(model.elements.add(e)->guid);
        }
    }
    static host::ParameterView param(const host::Element& e, const char* name) { return e.parameters.find(name).value(); }
    template <typename Value>
    static void set(host::Element& e, const char* name, Value v) {
        // A double goes into the numbers and any other type into the texts, so a number must be
        // passed as a double, such as 1.0.
        e.parameters.edit([&](std::vector<host::Parameter>& values) {
            host::Parameter& p = values[std::size_t(host::LibraryPart{.parameters = values}.find_parameter(name))];
            if constexpr (std::is_same_v<Value, double>) p.numbers[0] = v;
            else p.texts[0] = v;
        });
    }
    // The frame's studs and elevation flag when the host next runs its script.
    std::pair<int, bool> refreshed(const GS::Guid& frame) {
        // The script runs on a copy, so the stored frame keeps its cleared flag and its old
        // values, and each call starts from the same state.
        host::Element e = *model.element(frame);
        EXPECT_TRUE(host::run_element_script(host::ScriptEvent::ParametersRead, e, model));
        const host::ParameterView names = param(e, "frameElementName");
        const int n = int(param(e, "nFrameElements").numbers[0]);
        // Only the first `nFrameElements` names are counted, as the array may hold entries beyond
        // them.
        return {int(std::count(names.texts.begin(), names.texts.begin() + n, u"stud")), param(e, "ElevationOutOfDate").numbers[0] != 0};
    }
    std::vector<GS::Guid> frames;
};

TEST_F(MacroChange, StudCentresOfOneSetoutChangeExactlyTheFramesThatUseIt) {
    std::vector<std::pair<int, bool>> before;
    for (const GS::Guid& f : frames) before.push_back(refreshed(f));
    for (const auto& b : before) {
        EXPECT_EQ(b.first, 4) << "the default 3 m wall: studs at 600";
        EXPECT_FALSE(b.second) << "nothing changed since the elevation";
    }
    // Library indices count from 1, hence the - 1. At 0.6 the 3 m wall has studs at 0.6, 1.2, 1.8
    // and 2.4; at 0.45 it has six, from 0.45 to 2.7.
    host::LibraryPart& setout = model.library[std::size_t(model.find_part_by_name(u"Tarnwick Stud Setout 600 90x45") - 1)];
    setout.parameters[std::size_t(setout.find_parameter("studCentres"))].numbers[0] = 0.45;
    EXPECT_EQ(refreshed(frames[0]), std::make_pair(6, true));
    EXPECT_EQ(refreshed(frames[1]), before[1]) << "the lined frame's setout is another";
    EXPECT_EQ(refreshed(frames[2]), std::make_pair(6, true));
}

// A frame's script run twice, its inputs changed between the runs in one way each: the
// second run's values must be those of a run that never saw the first. A run on a thread of
// its own keeps nothing of the runs before it.
class LayoutReuse : public MacroChange {
protected:
    using Values = std::vector<host::Parameter>;
    // The element is taken by value, so the caller's copy is still the input for the next run.
    static Values run(host::Element e, const host::Model& m) {
        EXPECT_TRUE(host::run_element_script(host::ScriptEvent::ParametersRead, e, m));
        return e.parameters.list();
    }
    // The thread is joined before `out` is returned, so the references it holds stay valid and the
    // two threads never run the script at once.
    static Values run_fresh(const host::Element& e, const host::Model& m) {
        Values out;
        std::thread([&] { out = run(e, m); }).join();
        return out;
    }
    // Equal to the bit: a zero of the other sign is another value.
    static bool same_bits(const Values& a, const Values& b) {
        // `==` would take 0.0 and -0.0 as equal, so the numbers are compared as bytes. The test
        // for an empty list comes first because `memcmp` must not be given a null pointer, which
        // `data()` may return then.
        auto same = [](const host::Parameter& p, const host::Parameter& q) {
            return p.name == q.name && p.type == q.type && p.dim1 == q.dim1 && p.dim2 == q.dim2 && p.texts == q.texts &&
                   p.numbers.size() == q.numbers.size() &&
                   (p.numbers.empty() || std::memcmp(p.numbers.data(), q.numbers.data(), p.numbers.size() * sizeof(double)) == 0);
        };
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
    }
    // The laid-out members and panels of a frame's values.
    static Values laid_out(const Values& values) {
        Values out;
        for (const host::Parameter& p : values)
            if (p.name.starts_with("frameElement") || p.name.starts_with("panel") || p.name.starts_with("member")) out.push_back(p);
        return out;
    }
    static void edit(host::Element& e, const char* name, const std::function<void(host::Parameter&)>& f) {
        e.parameters.edit([&](Values& values) { f(values[std::size_t(host::LibraryPart{.parameters = values}.find_parameter(name))]); });
    }
    // The reference lasts only until the library grows, because `push_back` may move the parts.
    static host::LibraryPart& part_of(host::Model& m, const char16_t* name) {
        return m.library[std::size_t(m.find_part_by_name(name) - 1)];
    }
};

TEST_F(LayoutReuse, EveryChangeOfAnInputLaysTheFrameOutAgain) {
    struct Case {
        const char* what;
        std::function<void(host::Model&, host::Element&)> change;
    };
    const std::vector<Case> cases = {
        {"the outline", [](host::Model&, host::Element& e) {
             // The polygon is a list of x, y pairs; numbers 2 and 4 are the x of the two far
             // corners, so the wall grows from 3 to 3.7 long.
             edit(e, "wallPolygon", [](host::Parameter& p) { p.numbers[2] = p.numbers[4] = 3.7; });
         }},
        {"an opening", [](host::Model&, host::Element& e) {
             edit(e, "opening_len", [](host::Parameter& p) { p.numbers = {1.0, 0.9, 1.9, 2.1, 0, 0, 0, 0, 0}; });
         }},
        {"an end's junction kind", [](host::Model&, host::Element& e) {
             // Kind 2 needs the partner's thickness to place its backing stud, so both values are
             // set.
             edit(e, "end_junc_int", [](host::Parameter& p) { p.numbers[0] = 2; });
             edit(e, "end_junc_len", [](host::Parameter& p) { p.numbers[0] = 0.09; });
         }},
        {"a tee junction", [](host::Model&, host::Element& e) {
             edit(e, "junction_len", [](host::Parameter& p) { p.numbers = {1.5, 0.09}; });
         }},
        {"the composite named", [](host::Model&, host::Element& e) {
             edit(e, "compositeName", [](host::Parameter& p) { p.texts[0] = u"Lined Frame"; });
         }},
        {"the composite's skin macros", [](host::Model& m, host::Element&) {
             // From here on most changes are made in the model and leave the element as it was, so
             // the script cannot notice them from the element's own parameters.
             m.composites[0].skin_presets[1] = "Tarnwick Frame Skin 70";
         }},
        {"the composite's skin thickness", [](host::Model& m, host::Element&) { m.composites[0].skins[0].thickness = 0.05; }},
        {"a macro's value", [](host::Model& m, host::Element&) {
             host::LibraryPart& setout = part_of(m, u"Tarnwick Stud Setout 600 90x45");
             setout.parameters[std::size_t(setout.find_parameter("studCentres"))].numbers[0] = 0.45;
         }},
        {"a macro renamed", [](host::Model& m, host::Element&) { part_of(m, u"Tarnwick Stud Setout 600 90x45").name += u" (old)"; }},
        {"a macro taken out of its subtype", [](host::Model& m, host::Element&) {
             part_of(m, u"Tarnwick Stud Setout 600 90x45").parent_id.clear();
         }},
        {"a macro removed", [](host::Model& m, host::Element&) {
             // The last of the library, so that the frames' part keeps its index.
             host::LibraryPart setout = part_of(m, u"Tarnwick Stud Setout 600 90x45");
             // The old place keeps a part under another name, as erasing it would shift the index
             // that the frames store. The copy at the end has the wanted name but no parent, so it
             // does not stand in the subtype.
             part_of(m, u"Tarnwick Stud Setout 600 90x45").name = u"elsewhere";
             m.library.push_back(setout);
             m.library.back().parent_id.clear();
         }},
    };
    // Each case starts from this copy, so changes do not add up. The element is looked up after
    // the model is restored.
    const host::Model original = model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model = original;
        host::Element e = *model.element(frames[0]);
        const Values before = run(e, model);
        ASSERT_TRUE(same_bits(before, run_fresh(e, model)));
        ASSERT_TRUE(same_bits(before, run(e, model))) << "unchanged inputs, the same values";
        c.change(model, e);
        // This run follows one with the old inputs on the same thread, so anything wrongly kept
        // from it would show against the fresh run. The last check guards the case itself: a
        // change without effect would pass the comparison too.
        const Values after = run(e, model);
        EXPECT_TRUE(same_bits(after, run_fresh(e, model)));
        EXPECT_NE(laid_out(after), laid_out(before)) << "the change reaches the layout";
    }
}

// The script finds a parameter by its name whatever its case and wherever it stands in the
// list, the first of names equal but for case; runs on lists of other orders, of other cases
// and with a later namesake, one after another on one thread, each give what the part's own
// list gives, and the namesake is left as it was.
TEST_F(LayoutReuse, ParametersAreFoundByNameWhateverTheListsOrderOrCase) {
    const host::Element e = *model.element(frames[0]);
    const Values expected = run(e, model);
    auto upper = [](std::string name) {
        // `toupper` is undefined for negative values, which a plain char can have, hence the cast.
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    struct Case {
        const char* what;
        std::function<void(Values&)> change;
    };
    const std::vector<Case> cases = {
        {"the list reversed", [](Values& v) { std::reverse(v.begin(), v.end()); }},
        {"every name in capitals", [&](Values& v) {
             for (host::Parameter& p : v) p.name = upper(p.name);
         }},
        {"the first half moved behind the second", [](Values& v) { std::rotate(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end()); }},
        {"a later namesake of a count the script writes", [&](Values& v) {
             // A copy in capitals with the value -1, put at the end so that the real count is
             // still the first match.
             host::Parameter later = v[std::size_t(host::LibraryPart{.parameters = v}.find_parameter("nFrameElements"))];
             later.name = upper(later.name);
             later.numbers = {-1};
             v.push_back(later);
         }},
    };
    // The parameter of `values` named `name` as the script finds it: the first, without case.
    auto named = [](const Values& values, const std::string& name) -> const host::Parameter* {
        for (const host::Parameter& p : values)
            if (host::text::equal_ignoring_ascii_case(p.name, name)) return &p;
        return nullptr;
    };
    // In the second round the thread has already met each form of the list, so lookups kept from
    // the first round are tried as well.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            host::Element changed = e;
            Values list = changed.parameters.list();
            c.change(list);
            changed.parameters = list;
            const Values got = run(changed, model);
            ASSERT_TRUE(same_bits(run(e, model), expected)) << "the part's own list, run between the others";
            for (const host::Parameter& p : expected) {
                const host::Parameter* q = named(got, p.name);
                ASSERT_NE(q, nullptr) << p.name;
                // `same_bits` compares names too, so the expected spelling is put on a copy before
                // the values are compared.
                host::Parameter renamed = *q;
                renamed.name = p.name;
                EXPECT_TRUE(same_bits({renamed}, {p})) << p.name;
            }
            // Only the namesake case makes the list longer than the part's own.
            if (got.size() > expected.size()) EXPECT_EQ(got.back().numbers, std::vector<double>{-1}) << "the namesake is left alone";
        }
}

TEST_F(LayoutReuse, AZeroOfTheOtherSignIsAnotherOutline) {
    host::Element e = *model.element(frames[0]);
    const Values before = run(e, model);
    // Numbers 0 and 6 are the x of the two corners at the wall's start. Their new value equals the
    // old one under `==`, so a comparison of inputs by value would hand back the first run's
    // results.
    edit(e, "wallPolygon", [](host::Parameter& p) { p.numbers[0] = p.numbers[6] = -0.0; });
    const Values after = run(e, model);
    EXPECT_TRUE(same_bits(after, run_fresh(e, model)));
}


TEST_F(FrameLayout, ADoorNotchedOutOfTheOutlineGetsItsLintel) {
    // The outline starts at an upper corner and goes round the door, which is also listed as an
    // opening. At 2.7 high the plates' underside is at 2.61.
    host::FrameInput in = wall({{6.0, 2.7}, {0, 2.7}, {0, 0}, {3.55, 0}, {3.55, 2.1}, {4.45, 2.1}, {4.45, 0}, {6.0, 0}});
    in.openings = {{3.55, 0, 4.45, 2.1}};
    std::vector<Box> openings;
    // Drops the members that a wall without a door has as well. The bottom plate stays, because
    // the door cuts it in two.
    for (const Box& b : boxes(host::lay_out_frame(in), 2))
        if (b.name != "stud" && b.name != "end stud" && b.name != "nog" && b.name != "top plate") openings.push_back(b);
    // The wall's outline has the door cut out of it; the jacks still reach the door's head.
    expect_boxes(openings, {{"bottom plate", 0, 0, 3.55, 0.045},
                            {"bottom plate", 4.45, 0, 6, 0.045},
                            {"cripple stud", 3.5775, 2.19, 3.6225, 2.61},
                            {"cripple stud", 4.1775, 2.19, 4.2225, 2.61},
                            {"jack stud", 3.505, 0.045, 3.55, 2.1},
                            {"jack stud", 4.45, 0.045, 4.495, 2.1},
                            {"king stud", 3.46, 0.045, 3.505, 2.61},
                            {"king stud", 4.495, 0.045, 4.54, 2.61},
                            {"lintel", 3.505, 2.1, 4.495, 2.19}});
}
}  // namespace

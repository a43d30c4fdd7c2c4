// "Dimension Members" on the sample house's bedroom elevation (a 4 m wall with a door, lined
// both sides): the chains of each layer mode with the start and the centre of the studs,
// each given by its layer, kind, style, reference point, direction and ordered points; a
// second run that replaces the add-on's own chains and leaves a user's dimensions, and the
// arc one of them measures, alone; the floor plan left untouched; the layers' state kept;
// undo; and "Elevate Frames" with its " Dimension" box.
#include "tests/members/dimension_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/project.h"
#include "drafting/arc.h"
#include "drafting/dimension.h"
#include "elements/element_links.h"
#include "elements/plan.h"
#include "framing/members/dimension_frame.h"

namespace dimension_test {
namespace {

using namespace test_support::sample_house;
using pt = std::array<double, 2>;

// The bedroom's layers: its lining skins, its framing skin; the walls' layer.
constexpr std::int16_t framing = 4, linings = 6, linings_3 = 7, walls = 2;
// Chains lie 5 mm apart on paper at the elevation's scale of 50: 0.25 m.
constexpr double spacing = 0.25;
// Coordinates come out of the members' turns; a nanometre is the same point.
constexpr double same = 1e-9;

// A chain point: at one place, or (a stud's centre, which falls on one of its two corners
// at an equal distance) at either of two.
struct place {
    pt a, b;
};
place at(double x, double y) { return {{x, y}, {x, y}}; }
place either(double x1, double x2, double y) { return {{x1, y}, {x2, y}}; }

struct expected {
    std::int16_t layer;
    std::int32_t kind;
    std::int32_t style;
    pt reference;
    pt direction;
    std::vector<place> points;
};

// A rectangle's corners as the elevation's outlines run: from the top right, counter-clockwise.
std::vector<place> box(double x0, double x1, double y0, double y1) {
    return {at(x1, y1), at(x0, y1), at(x0, y0), at(x1, y0)};
}
std::vector<place> joined(std::initializer_list<std::vector<place>> parts) {
    std::vector<place> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A sheet's corners as its fill holds them: the panel's outline from its last row on, the
// lower right corner first.
std::vector<place> sheet(double x0, double x1, double y0, double y1) {
    return {at(x1, y0), at(x1, y1), at(x0, y1), at(x0, y0)};
}
// The lining sheets of either side: two beside the door cut round it, two full, and four
// above them, in the order of their fills.
const std::vector<place> sheets = joined({
    {at(0.57, 0), at(0.57, 2.07), at(1.104, 2.07), at(1.104, 2.4), at(0, 2.4), at(0, 0)},
    {at(2.304, 0), at(2.304, 2.4), at(1.104, 2.4), at(1.104, 2.07), at(1.46, 2.07), at(1.46, 0)},
    sheet(2.304, 3.504, 0, 2.4), sheet(3.504, 4, 0, 2.4),
    sheet(0, 1.104, 2.4, 2.7), sheet(1.104, 2.304, 2.4, 2.7), sheet(2.304, 3.504, 2.4, 2.7), sheet(3.504, 4, 2.4, 2.7)});
// The plates (two bottom plates beside the door, two top plates) and the six nogs.
const std::vector<place> plates_and_nogs = joined({
    box(0, 0.57, 0, 0.045), box(1.46, 4, 0, 0.045), box(0, 4, 2.655, 2.7), box(0, 4, 2.61, 2.655),
    box(0.045, 0.48, 1.305, 1.35), box(1.55, 1.6815, 1.305, 1.35), box(1.7265, 2.2815, 1.305, 1.35),
    box(2.3265, 2.8815, 1.305, 1.35), box(2.9265, 3.4815, 1.305, 1.35), box(3.5265, 3.91, 1.305, 1.35)});

const pt along_x = {1, 0}, along_y = {0, 1};

// The studs on each plate, in the order of the elevation's members: (first, second) x of
// the stud's two corners on the plate; start of studs takes the first.
struct stud_on_plate {
    double start, other;
};
std::vector<place> stud_points(const std::vector<stud_on_plate>& studs, double y, bool centre) {
    std::vector<place> out;
    for (const auto& s : studs) out.push_back(centre ? either(s.start, s.other, y) : at(s.start, y));
    return out;
}
const std::vector<stud_on_plate> left_of_door = {{0, 0.045}, {0.525, 0.57}, {0.48, 0.525}};
const std::vector<stud_on_plate> right_of_door = {{3.955, 4}, {3.91, 3.955}, {1.46, 1.505}, {1.505, 1.55},
                                                  {1.6815, 1.7265}, {2.2815, 2.3265}, {2.8815, 2.9265}, {3.4815, 3.5265}};
const std::vector<stud_on_plate> under_top_plate = {{0, 0.045}, {3.955, 4}, {3.91, 3.955}, {0.48, 0.525},
                                                    {1.505, 1.55}, {1.0815, 1.1265}, {1.6815, 1.7265},
                                                    {2.2815, 2.3265}, {2.8815, 2.9265}, {3.4815, 3.5265}};

// The three plate chains, referenced from each plate's insertion point, below a bottom
// plate and above a top plate, at the given side counts.
std::vector<expected> plate_chains(bool centre, std::int32_t bottom, std::int32_t top) {
    return {
        {framing, 0, 1, {0, -spacing * bottom}, {0.525, 0},
         joined({stud_points(left_of_door, 0.045, centre), {at(0, 0), at(0.57, 0)}})},
        {framing, 0, 1, {1.46, -spacing * bottom}, {-0.045, 0},
         joined({stud_points(right_of_door, 0.045, centre), {at(1.46, 0), at(4, 0)}})},
        {framing, 0, 1, {0, 2.61 + spacing * top}, {3.955, 0},
         joined({stud_points(under_top_plate, 2.61, centre), {at(0, 2.61), at(4, 2.61)}})},
    };
}

// The nog chains (right, then bottom) and the four overall chains at the counts given.
std::vector<expected> nog_and_overall_chains(std::int32_t nog_right, std::int32_t nog_bottom, std::int32_t top,
                                             std::int32_t bottom, std::int32_t left, std::int32_t right) {
    return {
        {framing, 2, 0, {4 + spacing * nog_right, 0}, along_y, plates_and_nogs},
        {framing, 1, 0, {0, -spacing * nog_bottom}, along_x, plates_and_nogs},
        {framing, 1, 0, {0, 2.7 + spacing * top}, along_x, {at(4, 2.7), at(0, 2.7), at(4, 2.655), at(0, 2.655)}},
        {framing, 1, 0, {0, -spacing * bottom}, along_x, {at(0, 0), at(0.57, 0), at(1.46, 0), at(4, 0)}},
        {framing, 2, 0, {-spacing * left, 2.7}, along_y, {at(0.57, 0), at(4, 0), at(4, 2.7), at(4, 2.655)}},
        {framing, 2, 0, {4 + spacing * right, 0}, along_y, {at(0, 0), at(1.46, 0), at(0, 2.7), at(0, 2.655)}},
    };
}

std::vector<expected> joined_chains(std::initializer_list<std::vector<expected>> parts) {
    std::vector<expected> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<expected> panel_chains(std::int16_t layer, std::int32_t top, std::int32_t right) {
    return {{layer, 1, 0, {0, 2.7 + spacing * top}, along_x, sheets},
            {layer, 2, 0, {4 + spacing * right, 0}, along_y, sheets}};
}

bool near(const pt& a, const pt& b) { return std::fabs(a[0] - b[0]) <= same && std::fabs(a[1] - b[1]) <= same; }
std::string text(const pt& p) { return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")"; }

void expect_chains(const std::vector<chain>& got, const std::vector<expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("chain " + std::to_string(i + 1));
        const chain& g = got[i];
        const expected& w = want[i];
        EXPECT_EQ(g.layer, w.layer);
        EXPECT_EQ(g.kind, w.kind);
        EXPECT_EQ(g.style, w.style);
        EXPECT_TRUE(near(g.reference, w.reference)) << text(g.reference) << " for " << text(w.reference);
        ASSERT_EQ(g.points.size(), w.points.size());
        for (std::size_t k = 0; k < w.points.size(); ++k)
            EXPECT_TRUE(near(g.points[k], w.points[k].a) || near(g.points[k], w.points[k].b))
                << "point " << k + 1 << " " << text(g.points[k]) << " for " << text(w.points[k].a);
        // A chain along its points runs from its first point to its second; the others
        // along an axis.
        const pt along = w.kind == 0 ? pt{g.points[1][0] - g.points[0][0], g.points[1][1] - g.points[0][1]} : w.direction;
        EXPECT_TRUE(near(g.direction, along)) << text(g.direction);
        if (w.kind == 0 && w.points[0].a == w.points[0].b && w.points[1].a == w.points[1].b)
            EXPECT_TRUE(near(g.direction, w.direction)) << text(g.direction) << " for " << text(w.direction);
        // Member points are tied to the members' objects, sheet points to the fills.
        for (std::uint32_t kind : g.point_kinds) EXPECT_EQ(kind, std::uint32_t(w.layer == framing ? host::kObjectType : host::kHatchType));
    }
}

class Dimension_members : public Dimension_host {
protected:
    void SetUp() override {
        Dimension_host::SetUp();
        elevate_house();
        elevation_ = drawing_of(bedroom);
        ASSERT_NE(elevation_, 0u);
        drawing_of_hall_ = drawing_of(hall);
    }
    // The run with the options, in the bedroom's elevation, in one step.
    void dimension_with(const elevation_options& options) {
        show_elevation(bedroom);
        host().run_command([&] { dimension_frame().dimension_selected_frame(options); }, "Dimension with options");
    }
    // A dimension the user draws in the front window, between two points; kind 5 names an arc.
    GS::Guid user_dimension(std::int32_t kind = 1, const Archi_element* arc = nullptr) {
        GS::Guid made;
        host().run_command([&] {
            Archi_dimension d;
            ASSERT_TRUE(d.make_default(&application().project().plan()));
            d.set_kind(kind);
            if (arc) d.set_arc_reference(*arc, Archi_point(1, 0, 0));
            d.set_reference_coordinate(Archi_point(0, -3, 0));
            ASSERT_TRUE(d.set_coordinates({Archi_point(0, 0, 0), Archi_point(1, 0, 0)}));
            ASSERT_TRUE(d.replace(&application().project().plan()));
            made = d.guid();
        }, "User dimension");
        return made;
    }
    std::uint32_t elevation_ = 0;
    std::uint32_t drawing_of_hall_ = 0;
};

// Every skin in turn, the counts going on from skin to skin: the first lining's chains
// nearest, then the plates', the nogs', the overall chains and the second lining's.
std::vector<expected> mode_0(bool centre) {
    return joined_chains({panel_chains(linings, 1, 1), plate_chains(centre, 1, 2), nog_and_overall_chains(2, 2, 3, 3, 1, 3),
                          panel_chains(linings_3, 4, 4)});
}
// Each skin on its own layer starts again at the first offset.
std::vector<expected> mode_1(bool centre) {
    return joined_chains({panel_chains(linings, 1, 1), plate_chains(centre, 1, 1), nog_and_overall_chains(1, 2, 2, 3, 1, 2),
                          panel_chains(linings_3, 1, 1)});
}

elevation_options options_of(std::int32_t mode, std::int32_t stud_position, std::int32_t combination = 0) {
    elevation_options o;
    o.dimension = true;
    o.layer_mode = mode;
    o.stud_position = stud_position;
    o.layer_combination = combination;
    return o;
}

struct mode_case {
    const char* name;
    elevation_options options;
    std::vector<expected> chains;
};

TEST_F(Dimension_members, EachLayerModeGivesItsChains) {
    const std::int32_t start = dimension_frame::start_of_studs, centre = dimension_frame::centre_of_studs;
    const std::vector<mode_case> cases = {
        {"all skins together, start of studs", options_of(0, start), mode_0(false)},
        {"all skins together, centre of studs", options_of(0, centre), mode_0(true)},
        {"separate layers, start of studs", options_of(1, start), mode_1(false)},
        {"separate layers, centre of studs", options_of(1, centre), mode_1(true)},
        // The second lining's layer is hidden in the combination: it is passed over.
        {"combination without the second lining, start of studs", options_of(2, start, no_second_lining),
         joined_chains({panel_chains(linings, 1, 1), plate_chains(false, 1, 2), nog_and_overall_chains(2, 2, 3, 3, 1, 3)})},
        // The framing layer is locked in the combination: only the linings get chains.
        {"combination with the framing locked, centre of studs", options_of(2, centre, framing_locked),
         joined_chains({panel_chains(linings, 1, 1), panel_chains(linings_3, 2, 2)})},
    };
    for (const mode_case& c : cases) {
        SCOPED_TRACE(c.name);
        dimension_with(c.options);
        expect_chains(chains_in(elevation_), c.chains);
    }
}

TEST_F(Dimension_members, TheMenuCommandDimensionsTheElevationInFrontWithTheDefaultOptions) {
    // Entering the elevation is the window tracking's step; the command adds one of its own.
    show_elevation(bedroom);
    const std::size_t steps = host().undoable_steps().size();
    host().clear_log();
    run_dimension_members();
    expect_chains(chains_in(elevation_), mode_0(false));
    ASSERT_EQ(host().undoable_steps().size(), steps + 1);
    EXPECT_EQ(host().undoable_steps().back(), "Dimension Frame");
    // The progress window counts the three skins.
    const std::vector<std::string>& log = host().log();
    for (const char* line : {"progress open 'Dimension Frame' phases=1", "progress phase 'Dimensioning Frame' max=3",
                             "progress close 'Dimension Frame'"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    // Only the elevation in front changed.
    EXPECT_TRUE(chains_in(drawing_of_hall_).empty());
}

TEST_F(Dimension_members, ASecondRunReplacesItsOwnChainsAndLeavesTheUsersDimensionsAndArcs) {
    show_elevation(bedroom);
    const GS::Guid drawn = user_dimension();
    // Two arcs: the user dimensions one, an earlier run's chain the other.
    Archi_arc arc, other;
    arc.set_radius(1.0);
    other.set_radius(2.0);
    host().run_command([&] {
        ASSERT_TRUE(arc.replace(&application().project().plan()));
        ASSERT_TRUE(other.replace(&application().project().plan()));
    }, "Arcs");
    const GS::Guid arc_guid = arc.guid(), old_arc = other.guid();
    GS::Guid arc_dimension, old_arc_chain;
    arc_dimension = user_dimension(api::rec::drafting::dimension::ArcKind, &arc);
    // A dimension of an arc that an earlier run made (linked with the frame copy): it goes,
    // its arc stays.
    old_arc_chain = user_dimension(api::rec::drafting::dimension::ArcKind, &other);
    host().run_command([&] {
        dimension_frame lookup;
        ASSERT_TRUE(lookup.find_elevation_frame());
        ASSERT_TRUE(link_elements(old_arc_chain, lookup.find_elevation_frame()->guid()));
    }, "Mark as the add-on's");
    const chain drawn_before = chain_of(*in_elevation(drawn));
    const chain arc_dimension_before = chain_of(*in_elevation(arc_dimension));

    run_dimension_members();
    std::vector<chain> first = chains_in(elevation_);
    ASSERT_GE(first.size(), 2u);
    // The user's two come first in the host's order, the add-on's old one is gone.
    EXPECT_EQ(first[0].guid, drawn);
    EXPECT_EQ(first[1].guid, arc_dimension);
    EXPECT_EQ(in_elevation(old_arc_chain), nullptr);
    EXPECT_NE(in_elevation(old_arc), nullptr);
    EXPECT_NE(in_elevation(arc_guid), nullptr);
    expect_chains(std::vector<chain>(first.begin() + 2, first.end()), mode_0(false));

    run_dimension_members();
    const std::vector<chain> second = chains_in(elevation_);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(second[0].guid, drawn);
    EXPECT_EQ(second[1].guid, arc_dimension);
    expect_chains(std::vector<chain>(second.begin() + 2, second.end()), mode_0(false));
    std::set<GS::Guid> before;
    for (const chain& c : first) before.insert(c.guid);
    for (std::size_t i = 2; i < second.size(); ++i) EXPECT_EQ(before.count(second[i].guid), 0u) << "chain " << i - 1;
    // The user's dimensions are as they were drawn.
    for (const auto& [now, then] : {std::pair{chain_of(*in_elevation(drawn)), drawn_before},
                                    std::pair{chain_of(*in_elevation(arc_dimension)), arc_dimension_before}}) {
        EXPECT_EQ(now.kind, then.kind);
        EXPECT_EQ(now.points, then.points);
        EXPECT_EQ(now.reference, then.reference);
    }
    EXPECT_NE(in_elevation(arc_guid), nullptr);
}

TEST_F(Dimension_members, WithTheFloorPlanInFrontNothingChanges) {
    const GS::Guid drawn = user_dimension();
    ASSERT_EQ(plan_chains().size(), 1u);
    const host::Model before = host().model();
    const std::size_t steps = host().undo_steps().size();
    run_dimension_members();
    EXPECT_TRUE(host().model() == before);
    EXPECT_EQ(host().undo_steps().size(), steps);
    ASSERT_EQ(plan_chains().size(), 1u);
    EXPECT_EQ(plan_chains()[0].guid, drawn);
    EXPECT_TRUE(chains_in(elevation_).empty());
}

TEST_F(Dimension_members, TheLayersKeepTheirStateAndHiddenSkinsAreDimensionedInTheirMode) {
    set_layer_flags(linings, api::rec::attribute::LayerHidden);
    set_layer_flags(walls, api::rec::attribute::LayerLocked);
    std::vector<std::int16_t> flags_before;
    for (std::int16_t l = 1; l <= linings_3; ++l) flags_before.push_back(layer_flags(l));
    show_elevation(bedroom);
    run_dimension_members();
    // All skins together shows every layer for the run: the hidden lining has its chains.
    expect_chains(chains_in(elevation_), mode_0(false));
    std::vector<std::int16_t> flags_after;
    for (std::int16_t l = 1; l <= linings_3; ++l) flags_after.push_back(layer_flags(l));
    EXPECT_EQ(flags_after, flags_before);
    EXPECT_EQ(host().model().current_layer_combination, 0);

    // A combination run leaves the combination that was current.
    dimension_with(options_of(2, dimension_frame::start_of_studs, no_second_lining));
    EXPECT_EQ(host().model().current_layer_combination, 0);
    flags_after.clear();
    for (std::int16_t l = 1; l <= linings_3; ++l) flags_after.push_back(layer_flags(l));
    EXPECT_EQ(flags_after, flags_before);
}

TEST_F(Dimension_members, UndoTakesTheChainsBack) {
    show_elevation(bedroom);
    user_dimension();
    run_dimension_members();
    const host::Model once = host().model();
    run_dimension_members();
    ASSERT_FALSE(host().model() == once);
    ASSERT_TRUE(host().undo());
    EXPECT_TRUE(host().model() == once);
    ASSERT_TRUE(host().undo());
    ASSERT_EQ(chains_in(elevation_).size(), 1u);
}

// "Elevate Frames" with " Elevate Frames" (every frame) and " Dimension" ticked: every new
// elevation gets its chains with the dialog's options; run again with only " Dimension"
// ticked and nothing out of date, nothing is rebuilt or dimensioned again.
TEST_F(Dimension_members, ElevateFramesDimensionsTheElevationsItBuildsWhenItsBoxIsTicked) {
    host().user().check_item(elevate_dialog, elevate_item, true);
    host().user().check_item(elevate_dialog, dimension_item, true);
    host().user().click_item(elevate_dialog, ok_item);
    ASSERT_EQ(host().menu_command("Elevate Frames"), std::optional<api::GSErrCode>(0));
    ASSERT_FALSE(host().escaped_exception()) << *host().escaped_exception();
    expect_chains(chains_in(elevation_), mode_0(false));
    EXPECT_FALSE(chains_in(drawing_of_hall_).empty());
    EXPECT_TRUE(plan_chains().empty());

    const host::Model once = host().model();
    host().user().check_item(elevate_dialog, dimension_item, true);
    host().user().click_item(elevate_dialog, ok_item);
    ASSERT_EQ(host().menu_command("Elevate Frames"), std::optional<api::GSErrCode>(0));
    EXPECT_TRUE(host().model().database_elements == once.database_elements);
}

}  // namespace
}  // namespace dimension_test

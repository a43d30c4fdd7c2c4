// The host's side of dimension chains: a linear dimension of fewer than two points is
// refused with the reason logged (a dimension of an arc needs one point, on its arc), and
// the elevation picture draws the chains with their measured texts.
#include "tests/members/dimension_fixture.h"

#include <algorithm>
#include <set>

#include "core/project.h"
#include "drafting/arc.h"
#include "drafting/dimension.h"
#include "elements/plan.h"
#include "host/app/elevation_svg.h"
#include "host/app/plan_svg.h"

namespace dimension_test {
namespace {

using namespace test_support::sample_house;

struct point_count_case {
    const char* name;
    std::int32_t kind;
    std::size_t points;
    bool taken;
};

const point_count_case point_cases[] = {
    {"no point", 1, 0, false},       {"one point", 1, 1, false},   {"two points", 1, 2, true},
    {"along its points, one", 0, 1, false}, {"along its points, three", 0, 3, true},
    {"vertical, one", 2, 1, false},  {"an arc's, no point", 5, 0, false}, {"an arc's, one point", 5, 1, true},
};

class Dimension_points : public Dimension_host, public ::testing::WithParamInterface<point_count_case> {};

TEST_P(Dimension_points, TheHostTakesALinearDimensionOnlyWithTheFewestPointsItMeasures) {
    const point_count_case& c = GetParam();
    open(sample_house());
    host().run_command([&] {
        Archi_plan& plan = application().project().plan();
        Archi_arc arc;
        arc.set_radius(1.0);
        ASSERT_TRUE(arc.replace(&plan));
        host().clear_log();
        Archi_dimension d;
        ASSERT_TRUE(d.make_default(&plan));
        d.set_kind(c.kind);
        if (c.kind == api::rec::drafting::dimension::ArcKind) d.set_arc_reference(arc, Archi_point(1, 0, 0));
        for (std::size_t i = 0; i < c.points; ++i) ASSERT_TRUE(d.add_coordinate(Archi_point(double(i), 0, 0)));
        EXPECT_EQ(d.replace(&plan), c.taken);
    }, "Dimension");
    EXPECT_EQ(plan_chains().size(), c.taken ? 1u : 0u);
    const bool logged = std::any_of(host().log().begin(), host().log().end(), [](const std::string& line) {
        return line.find("refused") != std::string::npos && line.find("dimension") != std::string::npos;
    });
    EXPECT_EQ(logged, !c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dimension_points, ::testing::ValuesIn(point_cases),
                         [](const ::testing::TestParamInfo<point_count_case>& info) { return test_name(info.param.name); });

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(Dimension_host, ThePicturesDrawTheChainsWithTheirMeasuredLengths) {
    elevate_house();
    const std::uint32_t elevation = drawing_of(bedroom);
    const std::string before = host::elevation_svg(host().model(), elevation);
    EXPECT_EQ(count_of(before, "class=\"dimension\""), 0u);
    show_elevation(bedroom);
    run_dimension_members();
    const std::string picture = host::elevation_svg(host().model(), elevation);
    EXPECT_EQ(count_of(picture, "<g class=\"dimension\""), 13u);
    // The studs right of the door stand 600 apart on their plate's chain; the overall
    // height is the bottom plate, 2,655 to the top plate's top, and its 45.
    EXPECT_NE(picture.find("data-length=\"600\""), std::string::npos);
    EXPECT_NE(picture.find("data-length=\"2655\""), std::string::npos);
    EXPECT_NE(picture.find("data-length=\"45\""), std::string::npos);
    // The sheets' horizontal chain: the door's jamb at 570, the first sheet's edge 534 on,
    // a full sheet of 1,200; their vertical chain: the head at 2,070, the sheets' joint 330 above.
    for (const char* length : {"570", "534", "1200", "2070", "330"})
        EXPECT_NE(picture.find("data-length=\"" + std::string(length) + "\""), std::string::npos) << length;

    // The floor plan draws a dimension the user drew there, with its text.
    EXPECT_EQ(count_of(host::plan_svg(host().model()), "class=\"dimension\""), 0u);
    ASSERT_TRUE(host().switch_window(1, 0));
    host().run_command([&] {
        Archi_dimension d;
        ASSERT_TRUE(d.make_default(&application().project().plan()));
        d.set_kind(1);
        d.set_reference_coordinate(Archi_point(0, -2, 0));
        ASSERT_TRUE(d.set_coordinates({Archi_point(6, 0, 0), Archi_point(0, 0, 0), Archi_point(2.4, 0, 0)}));
        ASSERT_TRUE(d.replace(&application().project().plan()));
    }, "Plan dimension");
    const std::string plan = host::plan_svg(host().model());
    EXPECT_EQ(count_of(plan, "<g class=\"dimension\""), 1u);
    EXPECT_EQ(count_of(plan, "class=\"dimension-text\""), 2u);
    EXPECT_NE(plan.find("data-length=\"2400\""), std::string::npos);
    EXPECT_NE(plan.find("data-length=\"3600\""), std::string::npos);
}

// The project file holds the elements of every database and the links between them: the
// plan's own links (walls with frames, frames with markers) and the chains' links with the
// frame copy in the elevation.
TEST_F(Dimension_host, ASavedProjectKeepsThePlansLinksAndTheChains) {
    elevate_house();
    const host::LinkSet plan_links = host().model().element_links;
    show_elevation(bedroom);
    run_dimension_members();
    ASSERT_GT(host().model().element_links.size(), plan_links.size());
    const nlohmann::json file = nlohmann::json::parse(saved());
    ASSERT_TRUE(file.contains("element_links"));
    std::set<std::pair<std::string, std::string>> written, wanted;
    for (const auto& link : file["element_links"]) written.insert({link[0].get<std::string>(), link[1].get<std::string>()});
    for (const auto& [from, to] : host().model().element_links) wanted.insert({from.ConvertToString(), to.ConvertToString()});
    EXPECT_EQ(written, wanted);
    for (const auto& [from, to] : plan_links) EXPECT_TRUE(written.count({from.ConvertToString(), to.ConvertToString()}));
}

}  // namespace
}  // namespace dimension_test

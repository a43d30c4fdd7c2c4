// The host's side of dimension chains: a linear dimension of fewer than two points is
// refused with the reason logged (a dimension of an arc needs one point, on its arc), and
// the elevation picture draws the chains with their measured texts.
#include "tests/members/dimension_fixture.h"

#include <algorithm>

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
                         [](const ::testing::TestParamInfo<point_count_case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
}  // namespace dimension_test

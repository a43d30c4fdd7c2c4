// The framing member part's script: the outline in the part's own axes, a side code per
// vertex, the thickness, the comparison polygon, and hotspots at the outline's corners,
// placed as the object is.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "host/parts/part_scripts.h"

namespace {

namespace el = api::rec::element;
using Points = std::vector<double>;  // x, y, x, y, ...

// Returns a reference into the list, so assigning through it changes the parameter itself. A
// missing name throws, which ends the test at the misspelt or absent parameter.
host::Parameter& param(std::vector<host::Parameter>& values, const std::string& name) {
    for (host::Parameter& p : values)
        if (p.name == name) return p;
    throw std::runtime_error("no parameter " + name);
}
// The reading counterpart for a stored element, whose parameters are changed through edit() and
// not through this view.
host::ParameterView param(const host::Element& e, const std::string& name) {
    if (const auto p = e.parameters.find(name)) return *p;
    throw std::runtime_error("no parameter " + name);
}

// The first three fields are the input, the rest what the script must leave. The outline, sides
// and comparison polygon are compared up to the outline's vertex count, while hotspots may be
// fewer.
struct MemberCase {
    const char* label;
    Points given;  // "memberPolygon" as the add-on writes it; empty for none
    double b;      // the part's B
    Points outline;
    // One code per outline vertex, for the edge leaving it. In these cases 2 runs towards +x, 3
    // towards +y, 4 towards -x and 1 towards -y; the raked edge from (2.4, 0) to (2.3, 0.045)
    // counts as 4.
    std::vector<double> sides;
    double thickness;
    Points compared;
    Points hotspots;
};

class MemberScript : public ::testing::TestWithParam<MemberCase> {
protected:
    // The scripts are registered before any is run. The element's library index counts from 1, so
    // 1 refers to library[0], whose default parameters the element starts with.
    void SetUp() override {
        host::register_builtin_part_scripts();
        model.library.push_back(host::load_part_file(host::default_parts_dir() + "/Tarnwick Framing Member.json"));
        member = host::Element::of(GS::Guid::Generate(), host::kObjectType);
        member.set_field<std::uint32_t>(el::ObjectLibraryIndex, 1);
        member.parameters = model.library[0].parameters;
    }
    // Writes the outline as the flat list x, y, x, y, so dim2 is the count of numbers and
    // memberPolygonN half of it: eight numbers make four points. With no outline the array keeps a
    // single 0 while the count is 0, so it is the count that says nothing was given.
    void give(const Points& outline, double b) {
        member.parameters.edit([&](std::vector<host::Parameter>& values) {
            param(values, "memberPolygonN").numbers = {double(outline.size() / 2)};
            host::Parameter& p = param(values, "memberPolygon");
            p.dim2 = int(std::max<std::size_t>(outline.size(), 1));
            p.numbers = outline.empty() ? Points{0} : outline;
            param(values, "B").numbers = {b};
        });
    }
    // Cuts an array to its first n numbers, since it may be longer than the part in use. It never
    // lengthens one: a result that is too short stays short and fails the size check instead of
    // being padded with zeros.
    Points values(const std::string& name, std::size_t n) {
        Points v = param(member, name).numbers;
        v.resize(std::min(v.size(), n));
        return v;
    }
    host::Model model;
    host::Element member;
};

// The sizes are asserted first because the loop indexes both lists by the length of one.
// Coordinates are compared with a tolerance, as they may come out of floating-point arithmetic.
void expect_near(const Points& got, const Points& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " at " << i;
}

TEST_P(MemberScript, GivesTheOutlineItsSidesThicknessComparisonAndCorners) {
    const MemberCase& k = GetParam();
    give(k.given, k.b);
    // Runs the script in place, as a store would, so what is read from the member afterwards is
    // the script's output and no longer what give() wrote.
    ASSERT_TRUE(host::run_element_script(host::ScriptEvent::ElementStored, member, model));
    const std::size_t n = k.outline.size() / 2;
    EXPECT_EQ(param(member, "memberPolygonN").numbers[0], double(n));
    expect_near(values("memberPolygon", 2 * n), k.outline, "outline");
    // Side codes are whole numbers, so they are compared exactly, unlike the coordinates.
    EXPECT_EQ(values("memberPolygonS", n), k.sides);
    EXPECT_NEAR(param(member, "actualThickness").numbers[0], k.thickness, 1e-12);
    EXPECT_EQ(param(member, "nComparisonPolygons").numbers[0], 1.0);
    EXPECT_EQ(param(member, "comparisonPolygonN").numbers[0], double(n));
    expect_near(values("comparisonPolygon", 2 * n), k.compared, "comparison polygon");
    Points spots;
    // Each hotspot is flattened to its x and y so that it can be compared with the same helper as
    // the polygons.
    for (const auto& p : host::element_hotspots(member, model)) spots.insert(spots.end(), {p[0], p[1]});
    expect_near(spots, k.hotspots, "hotspots");
}

// The stud has B at 0.09 but a thickness of 0.045, so the thickness follows the outline's height
// and B counts only when no outline is given. In the clockwise case the outline is the given list
// reversed, starting at (1.2, 0), while the comparison polygon holds the same ring starting at (0,
// 0). The notched nog's hotspots are the first ten corners in outline order.
INSTANTIATE_TEST_SUITE_P(
    Outlines, MemberScript,
    ::testing::Values(
        MemberCase{"Stud",
                   {0, 0, 2.4, 0, 2.4, 0.045, 0, 0.045}, 0.09,
                   {0, 0, 2.4, 0, 2.4, 0.045, 0, 0.045}, {2, 3, 4, 1}, 0.045,
                   {0, 0, 2.4, 0, 2.4, 0.045, 0, 0.045},
                   {0, 0, 2.4, 0, 2.4, 0.045, 0, 0.045}},
        // Given clockwise, with a point repeated and one on a straight edge: turned round, the
        // repeat dropped, the straight-edge point kept in the outline but no hotspot.
        MemberCase{"RakedStudClockwise",
                   {0, 0, 0, 0.045, 2.3, 0.045, 2.4, 0, 2.4, 0, 1.2, 0}, 0.09,
                   {1.2, 0, 2.4, 0, 2.3, 0.045, 0, 0.045, 0, 0}, {2, 4, 4, 1, 2}, 0.045,
                   {0, 0, 1.2, 0, 2.4, 0, 2.3, 0.045, 0, 0.045},
                   {2.4, 0, 2.3, 0.045, 0, 0.045, 0, 0}},
        MemberCase{"NoOutlineGivenIsTheBox",
                   {}, 0.09,
                   {0, 0, 2.4, 0, 2.4, 0.09, 0, 0.09}, {2, 3, 4, 1}, 0.09,
                   {0, 0, 2.4, 0, 2.4, 0.09, 0, 0.09},
                   {0, 0, 2.4, 0, 2.4, 0.09, 0, 0.09}},
        // A nog notched six times along its top: fourteen corners, of which ten are hotspots.
        MemberCase{"NotchedNogHasTenHotspots",
                   {0, 0, 1, 0, 1, 0.09, 0.9, 0.09, 0.9, 0.06, 0.8, 0.06, 0.8, 0.09, 0.6, 0.09, 0.6, 0.06, 0.5, 0.06,
                    0.5, 0.09, 0.3, 0.09, 0.3, 0.06, 0.2, 0.06, 0.2, 0.09, 0, 0.09}, 0.09,
                   {0, 0, 1, 0, 1, 0.09, 0.9, 0.09, 0.9, 0.06, 0.8, 0.06, 0.8, 0.09, 0.6, 0.09, 0.6, 0.06, 0.5, 0.06,
                    0.5, 0.09, 0.3, 0.09, 0.3, 0.06, 0.2, 0.06, 0.2, 0.09, 0, 0.09},
                   {2, 3, 4, 1, 4, 3, 4, 1, 4, 3, 4, 1, 4, 3, 4, 1}, 0.09,
                   {0, 0, 1, 0, 1, 0.09, 0.9, 0.09, 0.9, 0.06, 0.8, 0.06, 0.8, 0.09, 0.6, 0.09, 0.6, 0.06, 0.5, 0.06,
                    0.5, 0.09, 0.3, 0.09, 0.3, 0.06, 0.2, 0.06, 0.2, 0.09, 0, 0.09},
                   {0, 0, 1, 0, 1, 0.09, 0.9, 0.09, 0.9, 0.06, 0.8, 0.06, 0.8, 0.09, 0.6, 0.09, 0.6, 0.06, 0.5, 0.06}}),
    [](const ::testing::TestParamInfo<MemberCase>& info) { return std::string(info.param.label); });

// A plain test on the parameterised fixture: it uses the same set-up but has no case, so it must
// not call GetParam().
TEST_F(MemberScript, HotspotsArePlacedAsTheObjectIs) {
    give({0, 0, 2.4, 0, 2.4, 0.045, 0, 0.045}, 0.09);
    member.set_field<double>(el::ObjectPosition, 10.0);
    // Field positions are byte offsets; y is the double that follows x, eight bytes further on.
    member.set_field<double>(el::ObjectPosition + 8, 5.0);
    member.set_field<double>(el::ObjectAngle, std::numbers::pi / 2);
    const auto own = host::element_hotspots(member, model);
    double xy[2];
    // Hotspots are numbered from 1, so 3 is the corner (2.4, 0.045). A quarter turn anticlockwise
    // takes it to (-0.045, 2.4), and adding the position (10, 5) gives (9.955, 7.4).
    ASSERT_TRUE(host::object_hotspot(member, own, 3, xy));
    EXPECT_NEAR(xy[0], 10.0 - 0.045, 1e-12);
    EXPECT_NEAR(xy[1], 5.0 + 2.4, 1e-12);
    // The stud has four hotspots, so 5 lies just past the end and 0 just before the start; both
    // are refused.
    EXPECT_FALSE(host::object_hotspot(member, own, 5, xy));
    EXPECT_FALSE(host::object_hotspot(member, own, 0, xy));
}

// Registers the scripts itself because it doesn't use the fixture and may run alone. The empty
// list is how a part says it has no hotspots of its own, as opposed to the member part, which
// returns its corners.
TEST(PartHotspots, APartWithoutHotspotsOfItsOwnKeepsItsBoxCorners) {
    host::register_builtin_part_scripts();
    host::Model model;
    model.library.push_back(host::load_part_file(host::default_parts_dir() + "/Tarnwick Wall Frame.json"));
    host::Element frame = host::Element::of(GS::Guid::Generate(), host::kObjectType);
    frame.set_field<std::uint32_t>(el::ObjectLibraryIndex, 1);
    EXPECT_TRUE(host::element_hotspots(frame, model).empty());
}

}  // namespace

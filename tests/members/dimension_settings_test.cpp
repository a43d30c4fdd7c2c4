// The look and spacing of the chains "Dimension Members" makes, from the project's
// dimension settings: font by name, text size and pen, the arrowheads of plate chains and
// of the others through the arrowhead table, pens, the layer (always the skin's), and the
// spacing at the elevation's scale; settings of the wrong kind fall back.
#include "tests/members/dimension_fixture.h"

#include <functional>

#include "attributes/project_settings.h"
#include "core/project.h"
#include "elements/plan.h"
#include "services/property_tree.h"

namespace dimension_test {
namespace {

using namespace test_support::sample_house;
namespace dm = api::rec::drafting::dimension;

// What a chain's record shows of the settings.
struct look {
    std::int16_t font;
    double text_size;
    std::int16_t text_pen;
    std::int32_t plain_marker;  // chains of style 0
    std::int32_t plate_marker;  // plate chains (style 1)
    double plain_marker_size;
    double plate_marker_size;
    std::int16_t marker_pen;
    std::int16_t line_pen;
    double spacing;  // between the first two chains on the right of the first lining
};

struct settings_case {
    const char* name;
    std::function<void(Archi_project_settings&)> change;
    double scale;  // the elevation's drawing scale
    look expected;
};

Archi_property& node(Archi_project_settings& s, const char* key) {
    Archi_property* p = s.find(key);
    if (!p) throw std::runtime_error(std::string("no setting ") + key);
    return *p;
}

// The defaults: "Arial Western" 2.0 with pen 1; arrowhead 4 (marker 6) for plain chains and
// 1 (marker 8) for plate chains, both 1.0; every pen 1; 5 mm apart at 1:50.
constexpr look defaults = {dimension_font_index, 2.0, 1, 6, 8, 1.0, 1.0, 1, 1, 0.25};

const settings_case cases[] = {
    {"the defaults", [](Archi_project_settings&) {}, 50, defaults},
    {"arrowheads 11 and 3, sizes and pens",
     [](Archi_project_settings& s) {
         node(s, "Dimension Arrowhead Type 1").set_number(11);
         node(s, "Dimension Arrowhead Type 2").set_number(3);
         node(s, "Dimension Arrowhead Size 1").set_decimal(1.5);
         node(s, "Dimension Arrowhead Size 2").set_decimal(2.5);
         node(s, "Dimension Arrowhead Pen").set_number(5);
         node(s, "Dimension Reference Line Pen").set_number(6);
         node(s, "Dimension Font Pen").set_decimal(3.6);
     },
     50, {dimension_font_index, 2.0, 4, 2, 10, 1.5, 2.5, 5, 6, 0.25}},
    {"arrowheads outside the table: 0 and 15",
     [](Archi_project_settings& s) {
         node(s, "Dimension Arrowhead Type 1").set_number(0);
         node(s, "Dimension Arrowhead Type 2").set_number(15);
     },
     50, {dimension_font_index, 2.0, 1, 2, 2, 1.0, 1.0, 1, 1, 0.25}},
    {"the last arrowheads of the table: 14 and 13",
     [](Archi_project_settings& s) {
         node(s, "Dimension Arrowhead Type 1").set_number(14);
         node(s, "Dimension Arrowhead Type 2").set_number(13);
     },
     50, {dimension_font_index, 2.0, 1, 13, 12, 1.0, 1.0, 1, 1, 0.25}},
    {"a font named with spaces round it, and a size stored as text",
     [](Archi_project_settings& s) {
         node(s, "Dimension Font Family").set_text("  Times ");
         node(s, "Dimension Font Size").set_text("large");
     },
     50, {1, 1.5, 1, 6, 8, 1.0, 1.0, 1, 1, 0.25}},
    {"10 mm at 1:100", [](Archi_project_settings& s) { node(s, "Dimension Spacing").set_decimal(10); }, 100,
     {dimension_font_index, 2.0, 1, 6, 8, 1.0, 1.0, 1, 1, 1.0}},
    {"a spacing stored as text keeps half a metre, scaled",
     [](Archi_project_settings& s) { node(s, "Dimension Spacing").set_text("wide"); }, 50,
     {dimension_font_index, 2.0, 1, 6, 8, 1.0, 1.0, 1, 1, 0.025}},
    {"a dimension layer of its own does not move the chains off their skins",
     [](Archi_project_settings& s) { node(s, "Dimension Layer").set_number(3); }, 50, defaults},
};

class Dimension_settings : public Dimension_host, public ::testing::WithParamInterface<settings_case> {};

TEST_P(Dimension_settings, TheChainsTakeTheirLookAndSpacingFromTheSettings) {
    const settings_case& c = GetParam();
    elevate_house();
    const std::uint32_t elevation = drawing_of(bedroom);
    show_elevation(bedroom);
    host().run_command([&] {
        Archi_settings_handle settings = application().project().settings();
        ASSERT_TRUE(settings.valid());
        c.change(*settings.get());
        ASSERT_TRUE(application().project().plan().set_drawing_scale(c.scale));
    }, "Settings");
    run_dimension_members();

    const std::vector<const host::Element*> chains = elements_in(elevation, host::kDimensionType);
    ASSERT_EQ(chains.size(), 13u);
    std::set<std::int16_t> layers;
    for (const host::Element* e : chains) {
        const bool plate = e->field<std::int32_t>(dm::Style) == 1;
        SCOPED_TRACE(plate ? "plate chain" : "plain chain");
        layers.insert(e->layer);
        EXPECT_EQ(e->field<std::int16_t>(dm::TextFont), c.expected.font);
        EXPECT_EQ(e->field<double>(dm::TextSize), c.expected.text_size);
        EXPECT_EQ(e->field<std::int16_t>(dm::TextPen), c.expected.text_pen);
        EXPECT_EQ(e->field<std::int32_t>(dm::MarkerType), plate ? c.expected.plate_marker : c.expected.plain_marker);
        EXPECT_EQ(e->field<double>(dm::MarkerLength), plate ? c.expected.plate_marker_size : c.expected.plain_marker_size);
        EXPECT_EQ(e->field<std::int16_t>(dm::MarkerPen), c.expected.marker_pen);
        EXPECT_EQ(e->field<std::int16_t>(dm::LinePen), c.expected.line_pen);
        EXPECT_EQ(e->field<std::int32_t>(dm::PointMode), 1);
        EXPECT_EQ(e->field<double>(dm::PointValue), 0.0);
    }
    EXPECT_EQ(layers, (std::set<std::int16_t>{layer_of_framing, 6, layer_of_second_lining}));
    // The first lining's vertical chain lies one spacing right of the wall's end, the nogs'
    // (the next on that side) two.
    const chain panel_right = chain_of(*chains[1]);
    const chain nog_right = chain_of(*chains[5]);
    EXPECT_NEAR(panel_right.reference[0], 4 + c.expected.spacing, 1e-9);
    EXPECT_NEAR(nog_right.reference[0] - panel_right.reference[0], c.expected.spacing, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, Dimension_settings, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<settings_case>& info) { return test_name(info.param.name); });

}  // namespace
}  // namespace dimension_test

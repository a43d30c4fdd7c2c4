// The elevation pictures: a detail drawing filled through the host's services (framing
// members of three kinds, a frame copy with an opening, an oriented panel fill) draws every
// member by its outline in its kind's colour with a legend entry per kind, the panel hatched
// along its orientation, the frame's outline and opening, the marker's identifier as the
// title, and a scale bar true to the drawing; a run's pictures are the plan and one per
// drawing that holds elements.
#include <gtest/gtest.h>

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/app/elevation_svg.h"
#include "host/app/plan_svg.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "tests/host/elevation_fixture.h"
#include "tests/host/xml_parse.h"
#include "tests/temp_folder.h"

namespace {

namespace dt = api::rec::drafting::detail;

// What the picture holds, as an XML parser reads it.
struct Picture {
    bool well_formed = false;
    std::string title, heading, style;
    struct Shape {
        std::map<std::string, std::string> a;
    };
    std::map<std::string, std::vector<Shape>> by_class;  // elements by class attribute
    std::map<std::string, Shape> patterns;               // by id
    std::map<std::string, std::string> scale;            // the scale group's attributes
    std::vector<std::pair<std::map<std::string, std::string>, std::string>> legend_kinds;  // attributes, text

    std::string* text = nullptr;
    std::vector<std::string> open;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Picture*>(data);
    std::map<std::string, std::string> a;
    for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
    const std::string tag = name;
    p->open.push_back(tag);
    if (a.count("class")) p->by_class[a["class"]].push_back({a});
    if (tag == "pattern") p->patterns[a["id"]] = {a};
    if (tag == "g" && a["id"] == "scale") p->scale = a;
    if (tag == "title" && p->open.size() == 2) p->text = &p->title;
    if (tag == "style") p->text = &p->style;
    if (tag == "text" && a["class"] == "title") p->text = &p->heading;
    if (tag == "text" && a["class"] == "legend-kind") {
        p->legend_kinds.push_back({a, ""});
        p->text = &p->legend_kinds.back().second;
    }
}
void XMLCALL on_end(void* data, const XML_Char*) {
    auto* p = static_cast<Picture*>(data);
    p->text = nullptr;
    p->open.pop_back();
}
void XMLCALL on_text(void* data, const XML_Char* s, int n) {
    auto* p = static_cast<Picture*>(data);
    if (p->text) p->text->append(s, std::size_t(n));
}

Picture parse(const std::string& svg) {
    Picture p;
    p.well_formed = test_support::parse_xml(svg, &p, on_start, on_end, on_text);
    return p;
}

// The points of a path's d attribute ("M x,y L x,y ... Z").
std::vector<std::array<double, 2>> points_of(const std::string& d) {
    std::vector<std::array<double, 2>> out;
    const std::regex pair(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), pair); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}
std::array<double, 2> extent(const std::string& d) {
    const auto pts = points_of(d);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& p : pts) x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
    return {x1 - x0, y1 - y0};
}

// The fill colour the style sheet gives members of a kind; "" when it gives none.
std::string colour_of(const std::string& style, const std::string& kind) {
    const std::regex rule("\\.member\\[data-kind=\"" + kind + "\"\\][^{]*\\{fill:(#[0-9a-f]{6})\\}");
    std::smatch m;
    return std::regex_search(style, m, rule) ? m[1].str() : "";
}

class ElevationSvg : public Elevation_host {
protected:
    // The elevation of a 3 m by 2.4 m frame with a window 1 m to 2 m along, 0.9 m to 2.1 m up:
    // two studs, a bottom plate, a lintel, and a sheet turned a quarter.
    std::uint32_t fill_elevation() {
        std::uint32_t drawing = 0;
        as_command([&] {
            drawing = add_marker(u"WF-07");
            to_drawing(drawing);
            add_object(part(host::kFramePartName), 0, 0, 0, 3, 0.09, [&](std::vector<host::Parameter>& v) {
                put(v, "A", {3});
                put(v, "ZZYZX", {2.4});
                put(v, "opening_len", {1, 0.9, 2, 2.1}, 1);
            });
            const double quarter = std::numbers::pi / 2;
            add_member(u"Stud", 0.045, 0.045, quarter, 2.31, 0.045);
            add_member(u"Stud", 3, 0.045, quarter, 2.31, 0.045);
            add_member(u"Plate", 0, 0, 0, 3, 0.045);
            add_member(u"Lintel", 1, 2.1, 0, 1, 0.19);
            add_panel({{0, 0}, {1.2, 0}, {1.2, 2.4}, {0, 2.4}}, quarter);
            to_plan();
        });
        return drawing;
    }
};

TEST_F(ElevationSvg, DrawsMembersByKindPanelsFrameTitleAndAScaleBar) {
    const std::uint32_t drawing = fill_elevation();
    ASSERT_NE(drawing, 0u);
    ASSERT_EQ(host.model().database_elements.at(drawing).size(), 6u);  // nothing landed on the plan
    const Picture p = parse(host::elevation_svg(host.model(), drawing));
    ASSERT_TRUE(p.well_formed);

    EXPECT_EQ(p.title, "WF-07");
    EXPECT_EQ(p.heading, "WF-07 (1:100)");  // with the drawing's scale, the host's default

    // Members by kind, each drawn by its outline, in a colour of its kind's own.
    ASSERT_EQ(p.by_class.count("member"), 1u);
    std::map<std::string, int> kinds;
    for (const auto& m : p.by_class.at("member")) ++kinds[m.a.at("data-kind")];
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"lintel", 1}, {"plate", 1}, {"stud", 2}}));
    std::set<std::string> colours;
    for (const auto& [kind, n] : kinds) {
        const std::string c = colour_of(p.style, kind);
        EXPECT_FALSE(c.empty()) << kind;
        colours.insert(c);
    }
    EXPECT_EQ(colours.size(), kinds.size());

    // The legend: one entry per kind with its count.
    std::map<std::string, std::string> legend;
    for (const auto& [a, text] : p.legend_kinds) legend[a.at("data-kind")] = a.at("data-count") + " " + text;
    EXPECT_EQ(legend, (std::map<std::string, std::string>{
                          {"lintel", "1 lintel (1)"}, {"plate", "1 plate (1)"}, {"stud", "2 stud (2)"}}));
    EXPECT_EQ(p.by_class.at("swatch").size(), 3u);

    // The scale bar is true to the drawing: a stud stands 2.31 m, as the bar says its metres are.
    ASSERT_FALSE(p.scale.empty());
    const double bar_metres = std::stod(p.scale.at("data-metres"));
    ASSERT_GT(bar_metres, 0);
    const auto& bar = p.by_class.at("scale-bar").front().a;
    const double px_per_metre = (std::stod(bar.at("x2")) - std::stod(bar.at("x1"))) / bar_metres;
    for (const auto& m : p.by_class.at("member")) {
        if (m.a.at("data-kind") != "stud") continue;
        const auto size = extent(m.a.at("d"));
        EXPECT_NEAR(size[0], 0.045 * px_per_metre, 0.02);  // turned a quarter: thick across, long upright
        EXPECT_NEAR(size[1], 2.31 * px_per_metre, 0.02);
    }

    // The panel: hatched, its pattern along its own orientation.
    ASSERT_EQ(p.by_class.count("panel"), 1u);
    const auto& panel = p.by_class.at("panel").front().a;
    EXPECT_EQ(panel.at("data-angle"), "90.00");
    const std::smatch id = [&] {
        std::smatch m;
        std::regex_match(panel.at("fill"), m, std::regex(R"(url\(#(.+)\))"));
        return m;
    }();
    ASSERT_EQ(id.size(), 2u);
    ASSERT_EQ(p.patterns.count(id[1].str()), 1u);
    EXPECT_EQ(p.patterns.at(id[1].str()).a.at("patternTransform"), "rotate(-90.00)");
    EXPECT_NEAR(extent(panel.at("d"))[0], 1.2 * px_per_metre, 0.02);

    // The frame's outline and its one opening, 1 m wide and 1.2 m high.
    ASSERT_EQ(p.by_class.count("frame-outline"), 1u);
    EXPECT_EQ(p.by_class.at("frame-outline").size(), 1u);
    const auto frame = extent(p.by_class.at("frame-outline").front().a.at("d"));
    EXPECT_NEAR(frame[0], 3 * px_per_metre, 0.02);
    ASSERT_EQ(p.by_class.count("opening"), 1u);
    ASSERT_EQ(p.by_class.at("opening").size(), 1u);
    const auto opening = extent(p.by_class.at("opening").front().a.at("d"));
    EXPECT_NEAR(opening[0], 1 * px_per_metre, 0.02);
    EXPECT_NEAR(opening[1], 1.2 * px_per_metre, 0.02);
}

TEST_F(ElevationSvg, TheSameProjectGivesTheSameTextAndTheRunWritesOnePicturePerDrawingWithElements) {
    const std::uint32_t drawing = fill_elevation();
    as_command([&] { add_marker(u"WF-08"); });  // a marker whose drawing is still empty
    const std::string text = host::elevation_svg(host.model(), drawing);
    EXPECT_EQ(host::elevation_svg(host::Model(host.model()), drawing), text);

    const std::vector<host::Picture_file> pictures = host::project_pictures(host.model());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].name, "plan.svg");
    EXPECT_EQ(pictures[0].text, host::plan_svg(host.model()));
    EXPECT_EQ(pictures[1].name, "elevation-WF-07.svg");
    EXPECT_EQ(pictures[1].text, text);

    test_support::Temp_folder folder;
    const std::filesystem::path out = folder.path() / "pictures";
    host::save_project_pictures(host.model(), out.string());
    std::ifstream in(out / "elevation-WF-07.svg");
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), text);
    EXPECT_TRUE(std::filesystem::exists(out / "plan.svg"));
}

TEST_F(ElevationSvg, AnEmptyDrawingHasItsTitleAndNothingDrawn) {
    std::uint32_t drawing = 0;
    as_command([&] { drawing = add_marker(u"E9"); });
    const Picture p = parse(host::elevation_svg(host.model(), drawing));
    ASSERT_TRUE(p.well_formed);
    EXPECT_EQ(p.title, "E9");
    EXPECT_TRUE(p.scale.empty());
    for (const char* drawn : {"member", "panel", "frame-outline", "opening", "scale-bar", "legend-kind"})
        EXPECT_EQ(p.by_class.count(drawn), 0u) << drawn;
}

TEST_F(ElevationSvg, MarkersWithTheSameOrNoIdentifierGetPicturesOfTheirOwn) {
    std::vector<std::uint32_t> drawings;
    as_command([&] {
        for (const std::u16string& id : {std::u16string(u"A/1"), std::u16string(u"A/1"), std::u16string()}) {
            const std::uint32_t d = add_marker(id);
            drawings.push_back(d);
            to_drawing(d);
            add_member(u"Nog", 0, 1, 0, 0.5, 0.045);
            to_plan();
        }
    });
    std::vector<std::string> names;
    for (const host::Picture_file& f : host::project_pictures(host.model())) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plan.svg", "elevation-A_1.svg",
                                               "elevation-A_1-" + std::to_string(drawings[1]) + ".svg",
                                               "elevation-" + std::to_string(drawings[2]) + ".svg"}));
}

}  // namespace

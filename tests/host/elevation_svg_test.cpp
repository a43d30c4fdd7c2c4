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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/drafting_records.h"
#include "api/host_records.h"
#include "api/record.h"
#include "api/services_records.h"
#include "host/app/elevation_svg.h"
#include "host/app/plan_svg.h"
#include "host/model/library.h"
#include "host/model/model.h"
#include "host/parts/frame_script.h"
#include "platform/gsroot/GSMemory.hpp"
#include "tests/host/started_host.h"
#include "tests/temp_folder.h"

namespace {

using fake::call;
namespace el = api::rec::element;
namespace lh = api::rec::header;
namespace dt = api::rec::drafting::detail;
namespace ht = api::rec::drafting::hatch;
namespace mm = api::rec::memo;
namespace dbi = api::rec::database_info;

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
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    p.well_formed = XML_Parse(parser, svg.data(), int(svg.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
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

char** handle_of(const std::vector<std::uint8_t>& bytes) {
    char** h = BMAllocateHandle(std::int64_t(bytes.size()), 0, 0);
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

class ElevationSvg : public Started_host {
protected:
    void SetUp() override {
        Started_host::SetUp();
        for (const char* part : {"Tarnwick Wall Frame Subtype", "Tarnwick Wall Frame", "Tarnwick Framing Member"})
            host.model().library.push_back(host::load_part_file(host::default_parts_dir() + "/" + part + ".json"));
    }
    std::string last_log() const { return host.log().empty() ? "" : host.log().back(); }
    std::int32_t part(const char16_t* name) { return host.model().find_part_by_name(name); }

    // A frame marker (a detail) named `id` on the plan: the host gives it a drawing of its own.
    std::uint32_t add_marker(const std::u16string& id) {
        api::Record<el::Size> r;
        r.set<std::int32_t>(lh::Type, 32);
        for (std::size_t i = 0; i < id.size(); ++i) r.set<std::uint16_t>(dt::Id + 2 * i, id[i]);
        EXPECT_EQ(call<api::fn::ElementCreate>(api::ElementCreate, r.data(), nullptr), 0);
        return std::uint32_t(r.get<std::int32_t>(dt::DatabaseNumber));
    }
    static void switch_to(std::int32_t type, std::uint32_t number) {
        api::Record<dbi::Size> info;
        info.set<std::int32_t>(dbi::Type, type);
        info.set<std::int32_t>(dbi::Number, std::int32_t(number));
        EXPECT_EQ(fake::dispatch(api::AutomateCall, api::code::CHWD, info.data()), 0);
    }
    // An object of the part at (x, y) turned by `angle`, `a` by `b`, with some of its
    // parameters set.
    void add_object(std::int32_t library_index, double x, double y, double angle, double a, double b,
                    const std::function<void(std::vector<host::Parameter>&)>& set) {
        api::Record<el::Size> r;
        r.set<std::int32_t>(lh::Type, host::kObjectType);
        r.set<std::uint8_t>(lh::HasMemo, 1);
        r.set<std::uint32_t>(el::ObjectLibraryIndex, std::uint32_t(library_index));
        r.set<double>(el::ObjectPosition, x);
        r.set<double>(el::ObjectPosition + 8, y);
        r.set<double>(el::ObjectAngle, angle);
        r.set<double>(el::ObjectXRatio, a);
        r.set<double>(el::ObjectYRatio, b);
        std::vector<host::Parameter> values = host.model().part(library_index)->parameters;
        set(values);
        api::Record<mm::Size> memo;
        char** params = host::make_parameter_handle(values);
        memo.set<char**>(mm::Params, params);
        EXPECT_EQ(call<api::fn::ElementCreate>(api::ElementCreate, r.data(), memo.data()), 0) << last_log();
        host::free_parameter_handle(params);
    }
    static void put(std::vector<host::Parameter>& values, const std::string& name, std::vector<double> numbers,
                    int rows = 0) {
        for (host::Parameter& p : values)
            if (p.name == name) {
                p.dim1 = rows;
                p.dim2 = rows ? int(numbers.size()) / rows : 0;
                p.numbers = std::move(numbers);
                return;
            }
        FAIL() << "no parameter " << name;
    }
    static void put_text(std::vector<host::Parameter>& values, const std::string& name, const std::u16string& text) {
        for (host::Parameter& p : values)
            if (p.name == name) {
                p.dim1 = p.dim2 = 0;
                p.texts = {text};
                return;
            }
        FAIL() << "no parameter " << name;
    }
    // A member of `purpose` whose outline in its own axes is `length` by `thick`.
    void add_member(const std::u16string& purpose, double x, double y, double angle, double length, double thick) {
        add_object(part(host::kMemberPartName), x, y, angle, length, thick, [&](std::vector<host::Parameter>& v) {
            put_text(v, "memberPurpose", purpose);
            put(v, "memberPolygonN", {4});
            put(v, "memberPolygon", {0, 0, length, 0, length, thick, 0, thick}, 1);
        });
    }
    // A fill with one outline and a pattern orientation of its own along `angle`.
    void add_panel(const std::vector<std::array<double, 2>>& outline, double angle) {
        api::Record<el::Size> r;
        r.set<std::int32_t>(lh::Type, 18);
        r.set<std::uint8_t>(lh::HasMemo, 1);
        r.set<std::int16_t>(ht::Fill, 2);
        r.set<std::uint32_t>(ht::OwnOrientation, 1);
        r.set<double>(ht::DirectionX, std::cos(angle));
        r.set<double>(ht::DirectionY, std::sin(angle));
        std::vector<std::uint8_t> coords(mm::CoordSize), ends(2 * sizeof(std::int32_t));
        auto add = [&](const std::array<double, 2>& p) {
            const std::size_t at = coords.size();
            coords.resize(at + mm::CoordSize);
            std::memcpy(coords.data() + at, &p[0], 8);
            std::memcpy(coords.data() + at + 8, &p[1], 8);
        };
        for (const auto& p : outline) add(p);
        add(outline.front());
        const auto end = std::int32_t(outline.size() + 1);
        std::memcpy(ends.data() + sizeof(std::int32_t), &end, sizeof end);
        r.set<std::int32_t>(ht::PolygonCounts, end);
        r.set<std::int32_t>(ht::PolygonCounts + 4, 1);
        api::Record<mm::Size> memo;
        char** c = handle_of(coords);
        char** e = handle_of(ends);
        memo.set<char**>(mm::Coords, c);
        memo.set<char**>(mm::ContourEnds, e);
        EXPECT_EQ(call<api::fn::ElementCreate>(api::ElementCreate, r.data(), memo.data()), 0) << last_log();
        BMKillHandle(&c);
        BMKillHandle(&e);
    }
    // The elevation of a 3 m by 2.4 m frame with a window 1 m to 2 m along, 0.9 m to 2.1 m up:
    // two studs, a bottom plate, a lintel, and a sheet turned a quarter.
    std::uint32_t fill_elevation() {
        std::uint32_t drawing = 0;
        as_command([&] {
            drawing = add_marker(u"WF-07");
            switch_to(dt::DrawingDatabase, drawing);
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
            switch_to(dbi::FloorPlan, 0);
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

TEST_F(ElevationSvg, MarkersWithTheSameOrNoIdentifierGetPicturesOfTheirOwn) {
    std::vector<std::uint32_t> drawings;
    as_command([&] {
        for (const std::u16string& id : {std::u16string(u"A/1"), std::u16string(u"A/1"), std::u16string()}) {
            const std::uint32_t d = add_marker(id);
            drawings.push_back(d);
            switch_to(dt::DrawingDatabase, d);
            add_member(u"Nog", 0, 1, 0, 0.5, 0.045);
            switch_to(dbi::FloorPlan, 0);
        }
    });
    std::vector<std::string> names;
    for (const host::Picture_file& f : host::project_pictures(host.model())) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"plan.svg", "elevation-A_1.svg",
                                               "elevation-A_1-" + std::to_string(drawings[1]) + ".svg",
                                               "elevation-" + std::to_string(drawings[2]) + ".svg"}));
}

}  // namespace

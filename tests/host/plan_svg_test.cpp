// The plan picture: well-formed XML, one group per frame naming the frame and its wall
// with both junction kinds at each end, the walls with their openings, and a legend; the
// picture of the framed sample house puts every frame on its wall, and a curved frame lies
// on its wall whichever way the wall turns.
#include <gtest/gtest.h>

#include <expat.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "host/app/host.h"
#include "host/app/plan_svg.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/parts/frame_script.h"
#include "core/application.h"
#include "tests/core/core_fixture.h"
#include "tests/placement/edit_fixture.h"
#include "tests/host/xml_parse.h"
#include "tests/temp_folder.h"

namespace {

namespace el = api::rec::element;

// What the picture holds, as an XML parser reads it.
struct Picture {
    bool well_formed = false;
    std::string error;
    std::map<std::string, int> classes;  // element count by class attribute
    struct Group {
        std::string id, wall, start_label, end_label;
    };
    std::vector<Group> frames;
    std::vector<std::string> legend_kinds;

    // Parser state.
    std::string* text = nullptr;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Picture*>(data);
    std::map<std::string, std::string> a;
    for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
    if (a.count("class")) ++p->classes[a["class"]];
    const std::string tag = name;
    if (tag == "g" && a["class"] == "frame") p->frames.push_back({a["id"], a["data-wall"], "", ""});
    if (tag == "text" && !p->frames.empty() && a["class"] == "junction junction-start") p->text = &p->frames.back().start_label;
    if (tag == "text" && !p->frames.empty() && a["class"] == "junction junction-end") p->text = &p->frames.back().end_label;
    if (tag == "text" && a["class"] == "legend-kind") p->legend_kinds.push_back(a["data-kind"]);
}
void XMLCALL on_end(void* data, const XML_Char*) { static_cast<Picture*>(data)->text = nullptr; }
void XMLCALL on_text(void* data, const XML_Char* s, int n) {
    auto* p = static_cast<Picture*>(data);
    if (p->text) p->text->append(s, std::size_t(n));
}

Picture parse(const std::string& svg) {
    Picture p;
    p.well_formed = test_support::parse_xml(svg, &p, on_start, on_end, on_text, &p.error);
    return p;
}

class PlanSvg : public ::testing::Test {
protected:
    void SetUp() override {
        model = host::load_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json");
    }
    const host::Element& wall(const std::string& name) const {
        for (const host::Element& e : model.elements)
            if (e.type == host::kWallType && host::text::read_c_field(e.record.data() + el::WallName, el::WallNameSize) == name)
                return e;
        throw std::runtime_error("no wall " + name);
    }
    // A frame along a wall, as the add-on places one: at its start, along it, as thick.
    std::string add_frame(const std::string& wall_name, int start_kind, int end_kind) {
        const host::Element& w = wall(wall_name);
        const double x0 = w.field<double>(el::WallStart), y0 = w.field<double>(el::WallStart + 8);
        const double x1 = w.field<double>(el::WallEnd), y1 = w.field<double>(el::WallEnd + 8);
        const std::string wall_guid = w.guid.ConvertToString();
        const std::int32_t part = model.find_part_by_name(host::kFramePartName);
        host::Element f = host::Element::of(GS::Guid::Generate(), host::kObjectType);
        f.set_field<std::uint32_t>(el::ObjectLibraryIndex, std::uint32_t(part));
        f.set_field<double>(el::ObjectPosition, x0);
        f.set_field<double>(el::ObjectPosition + 8, y0);
        f.set_field<double>(el::ObjectAngle, std::atan2(y1 - y0, x1 - x0));
        f.set_field<double>(el::ObjectXRatio, std::hypot(x1 - x0, y1 - y0));
        f.set_field<double>(el::ObjectYRatio, w.field<double>(el::WallThickness));
        std::vector<host::Parameter> values = model.part(part)->parameters;
        for (host::Parameter& p : values) {
            if (p.name == "wallGuid") p.texts[0] = host::text::utf16(wall_guid);
            if (p.name == "end_junc_int") {
                p.numbers[0] = start_kind;
                p.numbers[std::size_t(p.dim2)] = end_kind;
            }
        }
        f.parameters = std::move(values);
        return model.elements.add(std::move(f))->guid.ConvertToString();
    }
    host::Model model;
};

TEST_F(PlanSvg, HasOneGroupPerFrameWithItsWallAndTheKindAtEachEnd) {
    const std::string first = add_frame("South West", 3, 7);
    const std::string second = add_frame("Bay", 8, 8);
    const Picture p = parse(host::plan_svg(model));
    ASSERT_TRUE(p.well_formed) << p.error;
    ASSERT_EQ(p.frames.size(), 2u);
    EXPECT_EQ(p.frames[0].id, "frame-" + first);
    EXPECT_EQ(p.frames[0].wall, wall("South West").guid.ConvertToString());
    EXPECT_EQ(p.frames[0].start_label, "3/0");
    EXPECT_EQ(p.frames[0].end_label, "7/0");
    EXPECT_EQ(p.frames[1].id, "frame-" + second);
    EXPECT_EQ(p.frames[1].start_label, "8/0");
    EXPECT_EQ(p.frames[1].end_label, "8/0");
    EXPECT_EQ(p.classes.at("frame-outline"), 2);
}

TEST_F(PlanSvg, DrawsEveryWallWithItsOpeningsAndALegendOfTheKinds) {
    const Picture p = parse(host::plan_svg(model));
    ASSERT_TRUE(p.well_formed) << p.error;
    EXPECT_TRUE(p.frames.empty());
    EXPECT_EQ(p.classes.at("wall"), 2 * 9);  // a group and its outline per wall
    EXPECT_EQ(p.classes.at("opening"), 9);
    EXPECT_EQ(p.legend_kinds, (std::vector<std::string>{"0", "1", "2", "3", "4", "7", "8"}));
}

TEST_F(PlanSvg, TheSameProjectGivesTheSameTextAndTheFileHoldsIt) {
    add_frame("North", 3, 8);
    const std::string svg = host::plan_svg(model);
    EXPECT_EQ(host::plan_svg(host::Model(model)), svg);
    test_support::Temp_folder dir;
    const std::string path = (dir.path() / "plan.svg").string();
    host::save_plan_svg(model, path);
    std::ifstream in(path);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), svg);
    EXPECT_THROW(host::save_plan_svg(model, (dir.path() / "missing" / "plan.svg").string()), std::runtime_error);
}

}  // namespace

namespace {

// A path's commands as the picture writes them: M, L and A with their numbers.
struct Command {
    char op = 0;
    std::vector<double> numbers;
};

std::vector<Command> commands_of(const std::string& d) {
    std::vector<Command> out;
    std::size_t i = 0;
    while (i < d.size()) {
        const char c = d[i];
        if (c == 'M' || c == 'L' || c == 'A' || c == 'Z') {
            out.push_back({c, {}});
            ++i;
        } else if (c == '-' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t used = 0;
            out.back().numbers.push_back(std::stod(d.substr(i), &used));
            i += used;
        } else {
            ++i;
        }
    }
    return out;
}

struct Xy {
    double x = 0, y = 0;
};

// The vertices of a contour path: where each command ends.
std::vector<Xy> vertices_of(const std::string& d) {
    std::vector<Xy> out;
    for (const Command& c : commands_of(d))
        if (c.numbers.size() >= 2) out.push_back({c.numbers[c.numbers.size() - 2], c.numbers.back()});
    return out;
}

// The distance of p from the line through a and b.
double off_line(Xy p, Xy a, Xy b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// Everything the plan picture of a framed project holds about walls and frames.
struct Framed_picture {
    struct Wall {
        std::string name, framed, outline;
    };
    struct Frame {
        std::string wall, outline, start_label, end_label, start_kinds, end_kinds;
        std::vector<Xy> middles;
    };
    std::map<std::string, Wall> walls;  // by GUID text
    std::vector<Frame> frames;
    double scale_metres = 0, scale_pixels = 0;
    std::string scale_label;
    std::string* text = nullptr;
    std::string current_wall;
};

void XMLCALL framed_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Framed_picture*>(data);
    std::map<std::string, std::string> a;
    for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
    const std::string tag = name, cls = a["class"];
    if (tag == "g" && cls == "wall") {
        p->current_wall = a["id"].substr(5);
        p->walls[p->current_wall] = {a["data-name"], a["data-framed"], ""};
    }
    if (tag == "path" && cls == "wall") p->walls[p->current_wall].outline = a["d"];
    if (tag == "g" && cls == "frame")
        p->frames.push_back({a["data-wall"], "", "", "", a["data-start-kind"] + "/" + a["data-start-partner-kind"],
                             a["data-end-kind"] + "/" + a["data-end-partner-kind"], {}});
    if (p->frames.empty()) return;
    Framed_picture::Frame& f = p->frames.back();
    if (tag == "path" && cls == "frame-outline") f.outline = a["d"];
    // The old picture drew the outline as a polygon of its corners.
    if (tag == "polygon" && cls == "frame-outline") {
        f.outline = "M";
        for (char c : a["points"]) f.outline += c == ' ' ? std::string(" L") : std::string(1, c);
    }
    if (tag == "text" && cls == "junction junction-start") p->text = &f.start_label;
    if (tag == "text" && cls == "junction junction-end") p->text = &f.end_label;
    if (tag == "text" && cls == "junction-middle") f.middles.push_back({std::stod(a["x"]), std::stod(a["y"])});
    if (tag == "g" && a["id"] == "scale") p->scale_metres = std::stod(a["data-metres"]);
    if (tag == "line" && cls == "scale-bar") p->scale_pixels = std::stod(a["x2"]) - std::stod(a["x1"]);
    if (tag == "text" && cls == "scale-label") p->text = &p->scale_label;
}
void XMLCALL framed_end(void* data, const XML_Char*) { static_cast<Framed_picture*>(data)->text = nullptr; }
void XMLCALL framed_text(void* data, const XML_Char* s, int n) {
    auto* p = static_cast<Framed_picture*>(data);
    if (p->text) p->text->append(s, std::size_t(n));
}

// Reads a framed picture into `picture`; a parse failure names its fault.
::testing::AssertionResult read_framed(const std::string& svg, Framed_picture& picture) {
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &picture);
    XML_SetElementHandler(parser, framed_start, framed_end);
    XML_SetCharacterDataHandler(parser, framed_text);
    const bool ok = XML_Parse(parser, svg.data(), int(svg.size()), 1) == XML_STATUS_OK;
    const std::string fault = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

// The sample house after "Place Frames" by the add-on, as the command line runs it.
class FramedPlanSvg : public core_test::Host_test {
protected:
    void SetUp() override {
        core_test::Host_test::SetUp();
        start();
        host::Host& host = this->host();
        std::string error;
        ASSERT_TRUE(host.open_project(std::string(STAVEWORK_SOURCE_DIR) + "/examples/sample-house.json", &error)) << error;
        std::vector<GS::Guid> walls;
        for (const host::Element& e : host.model().elements)
            if (e.type == host::kWallType) walls.push_back(e.guid);
        host.select(walls);
        ASSERT_EQ(host.menu_command("Place Frames"), std::optional<api::GSErrCode>(0));
        const std::string svg = host::plan_svg(host.model());
        ASSERT_TRUE(read_framed(svg, picture));
    }
    void TearDown() override {
        if (Archi_frame::application().has_project()) Archi_frame::application().close_project();
        core_test::Host_test::TearDown();
    }
    Framed_picture picture;
};

// Every frame lies on its wall: each long side of its outline on one face of the wall's
// outline, to within a millimetre (the picture's two decimals are a hundredth of that).
TEST_F(FramedPlanSvg, EachFrameLiesOnItsWall) {
    ASSERT_EQ(picture.frames.size(), 8u);
    // The south-west wall runs 6 m along x.
    const std::vector<Xy> south_west = vertices_of(picture.walls.at("5A3E6F20-7C1D-4B2A-9E0A-000000000A01").outline);
    ASSERT_EQ(south_west.size(), 4u);
    const auto [left, right] = std::minmax({south_west[0].x, south_west[1].x, south_west[2].x, south_west[3].x});
    const double pixels_a_metre = (right - left) / 6;
    const double tolerance = 0.001 * pixels_a_metre;
    for (const Framed_picture::Frame& f : picture.frames) {
        SCOPED_TRACE(f.wall);
        ASSERT_EQ(picture.walls.count(f.wall), 1u);
        const std::vector<Xy> wall = vertices_of(picture.walls[f.wall].outline);
        const std::vector<Xy> frame = vertices_of(f.outline);
        ASSERT_EQ(wall.size(), 4u);
        ASSERT_EQ(frame.size(), 4u);
        // Its sides: corners 0 to 1 and 2 to 3; the wall's faces: its outline's edges.
        std::set<std::size_t> faces;
        for (const auto& [from, to] : {std::pair{0, 1}, {2, 3}}) {
            double best = 1e300;
            std::size_t face = 0;
            for (std::size_t e = 0; e < wall.size(); ++e) {
                const Xy a = wall[e], b = wall[(e + 1) % wall.size()];
                const double off = std::max(off_line(frame[std::size_t(from)], a, b), off_line(frame[std::size_t(to)], a, b));
                if (off < best) best = off, face = e;
            }
            EXPECT_LE(best, tolerance) << "side " << from << " is " << best / pixels_a_metre * 1000 << " mm off the wall";
            faces.insert(face);
        }
        EXPECT_EQ(faces.size(), 2u) << "the two sides lie on the wall's two faces";
    }
}

TEST_F(FramedPlanSvg, ShowsBothKindsAtEachEndMiddleJunctionsNamesAndTheScale) {
    std::map<std::string, const Framed_picture::Frame*> by_wall;
    for (const Framed_picture::Frame& f : picture.frames) {
        EXPECT_EQ(f.start_label, f.start_kinds);
        EXPECT_EQ(f.end_label, f.end_kinds);
        by_wall[picture.walls[f.wall].name] = &f;
    }
    // The hall meets the south-east and north walls along their length, the bedroom the hall,
    // the garden wall the east wall.
    for (const char* name : {"South East", "North", "Hall", "East"}) EXPECT_EQ(by_wall.at(name)->middles.size(), 1u) << name;
    for (const char* name : {"South West", "Bay", "West", "Bedroom"}) EXPECT_TRUE(by_wall.at(name)->middles.empty()) << name;
    // The south-east wall's mark stands where the hall's centre line crosses it.
    ASSERT_GT(picture.scale_pixels, 0);
    const double pixels_a_metre = picture.scale_pixels / picture.scale_metres;
    const std::vector<Xy> south_west = vertices_of(picture.walls.at("5A3E6F20-7C1D-4B2A-9E0A-000000000A01").outline);
    const double x0 = std::min({south_west[0].x, south_west[1].x, south_west[2].x, south_west[3].x});
    EXPECT_NEAR(by_wall.at("South East")->middles[0].x, x0 + 8 * pixels_a_metre, 0.02);
    // The bar is as long as the plan says 2 m are: the south-west wall is 6 m.
    const auto [left, right] = std::minmax({south_west[0].x, south_west[1].x, south_west[2].x, south_west[3].x});
    EXPECT_NEAR(picture.scale_pixels * 3, right - left, 0.02);

    std::set<std::string> names;
    for (const auto& [guid, w] : picture.walls) {
        names.insert(w.name);
        EXPECT_EQ(w.framed, w.name == "Garden" ? "false" : "true") << w.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"South West", "South East", "East", "North", "Bay", "West", "Hall",
                                            "Bedroom", "Garden"}));
    EXPECT_EQ(picture.scale_label, "2 m");
}

TEST_F(PlanSvg, ACurvedFrameIsDrawnWithArcsAboutItsCentre) {
    const std::string guid = add_frame("South West", 4, 4);
    const double radius = 5, thickness = wall("South West").field<double>(el::WallThickness);
    GS::Guid g;
    ASSERT_TRUE(g.ConvertFromString(guid.c_str()));
    model.elements.find(g)->parameters.edit([&](std::vector<host::Parameter>& values) {
        for (host::Parameter& p : values)
            if (p.name == "wall_radius") p.numbers[0] = radius;
    });
    const std::string svg = host::plan_svg(model);
    const std::size_t group = svg.find("id=\"frame-" + guid);
    ASSERT_NE(group, std::string::npos);
    const std::size_t d = svg.find(" d=\"", group) + 4;
    const std::vector<Command> path = commands_of(svg.substr(d, svg.find('"', d) - d));
    std::vector<double> radii;
    for (const Command& c : path)
        if (c.op == 'A') radii.push_back(c.numbers.at(0));
    ASSERT_EQ(radii.size(), 2u);
    // The outer side is the inner side's radius grown by the thickness, in the picture's scale.
    const double scale = radii[0] / (radius + thickness / 2);
    EXPECT_NEAR(radii[1] / scale, radius - thickness / 2, 1e-3);
}

}  // namespace

namespace {

// The centre of an SVG circular arc "A r,r 0 large,sweep x y" from `from`, as SVG finds it.
Xy arc_centre(Xy from, const Command& arc) {
    const double r = arc.numbers.at(0);
    const bool large = arc.numbers.at(3) != 0, sweep = arc.numbers.at(4) != 0;
    const Xy to{arc.numbers.at(5), arc.numbers.at(6)};
    const double hx = (from.x - to.x) / 2, hy = (from.y - to.y) / 2, h2 = hx * hx + hy * hy;
    const double k = (large != sweep ? 1 : -1) * std::sqrt(std::max(0.0, (r * r - h2) / h2));
    return {k * hy + (from.x + to.x) / 2, -k * hx + (from.y + to.y) / 2};
}

// The arcs of a contour path: each one's centre and radius.
struct Arc {
    Xy centre;
    double radius = 0;
};
std::vector<Arc> arcs_of(const std::string& d) {
    std::vector<Arc> out;
    Xy at;
    for (const Command& c : commands_of(d)) {
        if (c.op == 'A') out.push_back({arc_centre(at, c), c.numbers.at(0)});
        if (c.numbers.size() >= 2) at = {c.numbers[c.numbers.size() - 2], c.numbers.back()};
    }
    return out;
}

struct Turn {
    const char* what;
    double sweep;  // of the wall: positive turns left
};
void PrintTo(const Turn& t, std::ostream* out) { *out << t.what; }

constexpr const char* kCurvedWall = "{6C1D2E3F-0000-4B00-8000-0000000000D1}";

// One curved wall of the framed composite from (0, 0) to (4, 0), centred on its line,
// framed by the add-on.
class CurvedFramePicture : public editing_test::Framing_host, public ::testing::WithParamInterface<Turn> {
protected:
    std::string project_text() const override {
        std::string text = editing_test::framed_project(
            std::string(R"({"guid": ")") + kCurvedWall + R"(", "start": [0, 0], "end": [4, 0], "arc_angle": )" +
            std::to_string(GetParam().sweep) +
            R"(, "reference_line": 1, "thickness": 0.12, "height": 2.4, "layer": 2, "fill": -1, "materials": [1, 1, 1]})");
        // A curved wall's outline needs a second material.
        const std::string one = R"("surface": [0.7, 0.5, 0.3]})";
        text.replace(text.find(one), one.size(), one + R"(, {"index": 2, "name": "Lining", "surface": [0.9, 0.9, 0.9]})");
        return text;
    }
};

// The frame's sides are arcs about the wall's own centre, within the wall's faces: a frame
// turning the other way would have its centre on the far side of its start.
TEST_P(CurvedFramePicture, TheFrameTurnsAsItsWallAndLiesOnIt) {
    place_frames({kCurvedWall});
    ASSERT_TRUE(alert_texts().empty()) << alert_texts().front();
    Framed_picture picture;
    const std::string svg = host::plan_svg(model());
    ASSERT_TRUE(read_framed(svg, picture));

    ASSERT_EQ(picture.frames.size(), 1u);
    const Framed_picture::Frame& frame = picture.frames[0];
    ASSERT_EQ(picture.walls.count(frame.wall), 1u);
    const std::vector<Arc> faces = arcs_of(picture.walls[frame.wall].outline);
    const std::vector<Arc> sides = arcs_of(frame.outline);
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(sides.size(), 2u);
    // Tolerance: the picture's numbers have two decimals.
    const double tolerance = 0.05;
    ASSERT_NEAR(faces[0].centre.x, faces[1].centre.x, tolerance);
    ASSERT_NEAR(faces[0].centre.y, faces[1].centre.y, tolerance);
    const auto [inner, outer] = std::minmax(faces[0].radius, faces[1].radius);
    for (const Arc& side : sides) {
        EXPECT_NEAR(side.centre.x, faces[0].centre.x, tolerance);
        EXPECT_NEAR(side.centre.y, faces[0].centre.y, tolerance);
        EXPECT_GE(side.radius, inner - tolerance);
        EXPECT_LE(side.radius, outer + tolerance);
    }
    EXPECT_GT(std::abs(sides[0].radius - sides[1].radius), tolerance) << "the two sides are the frame's thickness apart";
}

INSTANTIATE_TEST_SUITE_P(Turns, CurvedFramePicture,
                         ::testing::Values(Turn{"Anticlockwise", 1.0}, Turn{"Clockwise", -1.0}),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.what); });

}  // namespace

// The plan picture: well-formed XML, one group per frame naming the frame and its wall
// with the junction kind at each end, the walls with their openings, and a legend.
#include <gtest/gtest.h>

#include <expat.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/host_records.h"
#include "host/app/plan_svg.h"
#include "host/model/project_file.h"
#include "host/model/text.h"
#include "host/parts/frame_script.h"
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
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    p.well_formed = XML_Parse(parser, svg.data(), int(svg.size()), 1) == XML_STATUS_OK;
    if (!p.well_formed) p.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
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
        f.parameters = model.part(part)->parameters;
        for (host::Parameter& p : f.parameters) {
            if (p.name == "wallGuid") p.texts[0] = host::text::utf16(wall_guid);
            if (p.name == "end_junc_int") {
                p.numbers[0] = start_kind;
                p.numbers[std::size_t(p.dim2)] = end_kind;
            }
        }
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
    EXPECT_EQ(p.frames[0].start_label, "3");
    EXPECT_EQ(p.frames[0].end_label, "7");
    EXPECT_EQ(p.frames[1].id, "frame-" + second);
    EXPECT_EQ(p.frames[1].start_label, "8");
    EXPECT_EQ(p.frames[1].end_label, "8");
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

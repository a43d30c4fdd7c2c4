// The elements of the databases other than the floor plan in project files: the framed,
// referenced and elevated sample house saved and read back with its drawings and the links
// of their dimensions, a section of a hand-written file read into its database, projects
// whose drawings are empty saved without sections, and malformed sections refused where
// they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/model/json_read.h"
#include "host/model/project_file.h"
#include "tests/members/elevation_fixture.h"

namespace {

using nlohmann::json;

// A project with a detail drawing (database 2) whose section holds a line and an object,
// and a floor plan with a line of its own.
json project_with_a_drawing() {
    return json::parse(R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "Drawing"}],
  "library": [{"name": "Box", "type": "object", "a": 0.5, "b": 0.25,
               "parameters": [{"name": "Depth", "type": "length", "default": 0.5}]}],
  "databases": [{"type": 1, "number": 1, "name": "Floor Plan"}, {"type": 3, "index": 1, "number": 2, "name": "Detail 1"}],
  "elements": [{"guid": "00000013-0000-4000-8000-000000000001", "type": "line"}],
  "database_elements": [
    {"database": {"type": 3, "number": 2},
     "objects": [{"guid": "00000006-0000-4000-8000-000000000002", "part": "Box", "position": [1, 2], "layer": 1,
                  "parameters": [{"name": "Depth", "type": "length", "default": 0.75}]}],
     "elements": [{"guid": "00000013-0000-4000-8000-000000000002", "type": "line", "layer": 1,
                   "record": "000000000000000000000000000000000000000000000000000000000000000000000000000000ff"}],
     "element_counts": [{"type": "line", "count": 3}]}
  ],
  "element_links": [["00000013-0000-4000-8000-000000000002", "00000006-0000-4000-8000-000000000002"]]
})");
}

GS::Guid guid(const char* text) {
    GS::Guid g;
    EXPECT_TRUE(g.ConvertFromString(text)) << text;
    return g;
}

// The section's elements land in their database, with their fields, indices and counts;
// the floor plan keeps only its own; the link between the two reads back; and the model
// saves to a text that reads back as the same model.
TEST(DatabaseElementsFile, ASectionIsReadIntoItsDatabaseAndWrittenBackTheSame) {
    const host::Model m = host::project_from_json(project_with_a_drawing());
    ASSERT_EQ(m.database_elements.count(2), 1u);
    const host::ElementStore& drawing = m.database_elements.at(2);
    EXPECT_EQ(drawing.size(), 2u);
    EXPECT_EQ(m.elements.size(), 1u);
    const host::Element* line = drawing.find(guid("00000013-0000-4000-8000-000000000002"));
    const host::Element* box = drawing.find(guid("00000006-0000-4000-8000-000000000002"));
    ASSERT_TRUE(line && box);
    EXPECT_FALSE(m.elements.find(line->guid) || m.elements.find(box->guid));
    EXPECT_EQ(line->layer, 1);
    EXPECT_EQ(line->field<std::uint8_t>(39), 0xff);
    EXPECT_EQ(drawing.count(host::element_type_from_name("line").value()), 3);
    EXPECT_EQ(box->field<double>(api::rec::element::ObjectPosition + 8), 2.0);
    const auto depth = box->parameters.find("Depth");
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->numbers, std::vector<double>{0.75});
    EXPECT_TRUE(m.element_links.count({line->guid, box->guid}));

    const json saved = host::project_to_json(m);
    EXPECT_EQ(saved.at("database_elements").size(), 1u);
    host::Model back = host::project_from_json(saved);
    EXPECT_TRUE(back == m);
    EXPECT_EQ(host::project_to_json(back), saved);
}

// What stays as it was: a file without sections loads with an empty store for each drawing,
// and a project whose drawings hold nothing saves without the member.
TEST(DatabaseElementsFile, EmptyDrawingsNeedNoSection) {
    json j = project_with_a_drawing();
    j.erase("database_elements");
    j.erase("element_links");
    const host::Model m = host::project_from_json(j);
    ASSERT_EQ(m.database_elements.count(2), 1u);
    EXPECT_TRUE(m.database_elements.at(2).empty());
    EXPECT_EQ(m.elements.size(), 1u);
    const json saved = host::project_to_json(m);
    EXPECT_FALSE(saved.contains("database_elements"));
    EXPECT_TRUE(host::project_from_json(saved) == m);
}

// Each malformed section is refused at the member at fault, with the reason.
TEST(DatabaseElementsFile, AMalformedTableOfSectionsIsRefusedWhereItStands) {
    struct Case {
        const char* what;
        const char* pointer;  // a JSON pointer into the file
        json value;           // set there
        const char* position;
        const char* reason;
    };
    const json line = {{"guid", "00000013-0000-4000-8000-000000000009"}, {"type", "line"}};
    const Case cases[] = {
        {"not a table", "/database_elements", json::object(), "/database_elements", "array"},
        {"a section that is no object", "/database_elements/0", 7, "/database_elements/0", "object"},
        {"an unknown member", "/database_elements/0/views", json::array(), "/database_elements/0/views", "views"},
        {"no database", "/database_elements/0/database", nullptr, "/database_elements/0", "database"},
        {"an unknown database", "/database_elements/0/database/number", 9, "/database_elements/0/database/number",
         "no database has the number 9"},
        {"the database of another type", "/database_elements/0/database/type", 10,
         "/database_elements/0/database/type", "database 2 is of type 3"},
        {"the floor plan", "/database_elements/0/database", {{"type", 1}, {"number", 1}},
         "/database_elements/0/database", "floor plan"},
        {"a database given twice", "/database_elements/1",
         {{"database", {{"type", 3}, {"number", 2}}}, {"elements", json::array({line})}},
         "/database_elements/1/database", "given twice"},
        {"a GUID of the floor plan's", "/database_elements/0/elements/0/guid", "00000013-0000-4000-8000-000000000001",
         "/database_elements/0/elements/0/guid", "given twice"},
        {"a wall among the other elements", "/database_elements/0/elements/0/type", "wall",
         "/database_elements/0/elements/0/type", "own member"},
        {"an unknown layer", "/database_elements/0/objects/0/layer", 5, "/database_elements/0/objects/0/layer",
         "no layer has the index 5"},
        {"a count below the indices", "/database_elements/0/element_counts/0/count", 0,
         "/database_elements/0/element_counts/0/count", "lower"},
        // A count near the 32-bit limit would make the store ask for gigabytes.
        {"a count beyond what a database holds", "/database_elements/0/element_counts/0/count", 2147483000,
         "/database_elements/0/element_counts/0/count", "1048576"},
        {"a link with no element", "/element_links/0/1", "00000006-0000-4000-8000-000000000009", "/element_links/0/1",
         "no element has the GUID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = project_with_a_drawing();
        if (c.value.is_null()) j.at(json::json_pointer(c.pointer).parent_pointer()).erase(json::json_pointer(c.pointer).back());
        else j[json::json_pointer(c.pointer)] = c.value;
        try {
            (void)host::project_from_json(j);
            ADD_FAILURE() << "accepted";
        } catch (const host::JsonFormatError& e) {
            EXPECT_EQ(e.position(), c.position) << e.what();
            EXPECT_NE(e.message().find(c.reason), std::string::npos) << e.what();
        }
    }
}

// Two sections, or a section and the floor plan, never share an element's GUID.
TEST(DatabaseElementsFile, AGuidIsTakenOnceAcrossEveryDatabase) {
    json j = project_with_a_drawing();
    j["databases"].push_back({{"type", 3}, {"index", 2}, {"number", 3}, {"name", "Detail 2"}});
    j["database_elements"].push_back(
        {{"database", {{"type", 3}, {"number", 3}}},
         {"elements", json::array({{{"guid", "00000013-0000-4000-8000-000000000002"}, {"type", "line"}}})}});
    try {
        (void)host::project_from_json(j);
        ADD_FAILURE() << "accepted";
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.position(), "/database_elements/1/elements/0/guid") << e.what();
    }
    j["database_elements"][1]["elements"][0]["guid"] = "00000013-0000-4000-8000-000000000003";
    const host::Model m = host::project_from_json(j);
    EXPECT_EQ(m.database_elements.at(3).size(), 1u);
}

// Elements of a drawing selected while it is current are saved selected and read back so.
TEST(DatabaseElementsFile, ASelectionInADrawingIsSavedWithIt) {
    json j = project_with_a_drawing();
    j["selection"] = {"00000006-0000-4000-8000-000000000002"};
    const host::Model m = host::project_from_json(j);
    ASSERT_EQ(m.selection.size(), 1u);
    const host::Model back = host::project_from_json(host::project_to_json(m));
    EXPECT_EQ(back.selection, m.selection);
    j["selection"] = {"00000006-0000-4000-8000-000000000009"};
    EXPECT_THROW((void)host::project_from_json(j), host::JsonFormatError);
}

// A drawing's links are written while its elements are there (with the floor plan's
// elements as with each other); when the drawing goes with its database, they link nothing
// and are left out of the file.
TEST(DatabaseElementsFile, ALinkWithAnElementOfADeletedDrawingIsNotWritten) {
    json j = project_with_a_drawing();
    j["element_links"].push_back({"00000013-0000-4000-8000-000000000001", "00000013-0000-4000-8000-000000000002"});
    host::Model m = host::project_from_json(j);
    ASSERT_EQ(m.element_links.size(), 2u);
    EXPECT_EQ(host::project_to_json(m).at("element_links").size(), 2u);
    std::erase_if(m.databases, [](const host::View& v) { return v.number == 2; });
    m.database_elements.erase(2);
    const json saved = host::project_to_json(m);
    EXPECT_FALSE(saved.contains("element_links"));
    EXPECT_FALSE(saved.contains("database_elements"));
    EXPECT_TRUE(host::project_from_json(saved).element_links.empty());
}

// The sample house framed, referenced and elevated with dimensions.
class ElevatedHouseFile : public members_test::Elevate_frames {
protected:
    void elevate_with_dimensions() {
        frame_and_reference();
        host().user().check_item(members_test::dialog, members_test::dialog_item::reelevate_all, true);
        host().user().check_item(members_test::dialog, members_test::dialog_item::dimension, true);
        host().user().click_item(members_test::dialog, members_test::dialog_item::ok);
        run_menu("Elevate Frames");
    }
};

// The links between an element of a drawing and another of it, a dimension's with the frame
// copy among them.
std::vector<std::pair<GS::Guid, GS::Guid>> drawing_links_of_dimensions(const host::Model& m) {
    std::vector<std::pair<GS::Guid, GS::Guid>> out;
    for (const auto& [from, to] : m.element_links) {
        const host::Element* a = m.element_of_any_database(from);
        const host::Element* b = m.element_of_any_database(to);
        if (!a || !b || m.elements.find(from) || m.elements.find(to)) continue;
        if (a->type == host::kDimensionType || b->type == host::kDimensionType) out.push_back({from, to});
    }
    return out;
}

// Saved and read back, the project is the same model, its drawings' elements (frame copies,
// members, fills, dimensions, labels) in their order and their links included, and saves to
// the same text.
TEST_F(ElevatedHouseFile, SavedAndReadBackIsTheSameModelDrawingsIncluded) {
    elevate_with_dimensions();
    const host::Model before = host().model();
    std::size_t in_drawings = 0;
    for (const auto& [number, store] : before.database_elements) in_drawings += store.size();
    ASSERT_GT(in_drawings, 0u) << "the elevations hold elements";
    const auto links = drawing_links_of_dimensions(before);
    ASSERT_FALSE(links.empty()) << "the dimensions are linked with their frame copies";

    const std::string text = saved();
    host::Model back = host::project_from_json(host::json_read::parse_text(text));
    back.info = before.info;
    back.selection = before.selection;  // the save was made with nothing selected
    EXPECT_TRUE(back.database_elements == before.database_elements);
    EXPECT_EQ(drawing_links_of_dimensions(back), links);
    EXPECT_TRUE(back.element_links == before.element_links);
    host::each_model_part([&](std::size_t i, auto part) { EXPECT_TRUE(back.*part == before.*part) << "model part " << i; });
    // The file keeps the floor plan's elements by type, each at its index, not the order
    // in which elements of different types were made; element by element they are the same.
    EXPECT_EQ(back.elements.size(), before.elements.size());
    for (const host::Element& e : before.elements) {
        const host::Element* read = back.elements.find(e.guid);
        EXPECT_TRUE(read && *read == e) << host::element_type_name(e.type) << " " << e.guid.ConvertToString();
    }
    EXPECT_EQ(host::project_to_json(back).dump(2) + "\n", text);
}

}  // namespace

// Elements in project files: walls of the three kinds with their openings, objects and
// other elements read into the records the host keeps; malformed elements refused at the
// member at fault; and what the add-on wrote into records, memos, sets, links and
// defaults read back the same after a save.
#include <gtest/gtest.h>

#include <cmath>

#include "api/host_records.h"
#include "host/model/element_exchange.h"
#include "host/model/project_file.h"
#include "host/model/project_file_elements.h"
#include "host/model/project_generator.h"
#include "tests/services/file_test_support.h"

namespace {

namespace el = api::rec::element;
using nlohmann::json;

// A project with one wall of each kind, a window and a door, an object and a line.
json small_project() {
    // The walls run round a 6 by 4 rectangle, each starting where the one before it ends. Other
    // tests address them by position, so their order counts: /walls/0 carries both openings,
    // /walls/1 is the arc, /walls/2 the trapezoid and /walls/3 the polygon. The guids must stay
    // distinct, because the duplicate case borrows that of the second wall.
    return json::parse(R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0, "name": "Ground Floor"}],
  "layers": [{"index": 1, "name": "Walls"}],
  "fills": [{"index": 1, "name": "Frame"}],
  "materials": [{"index": 1, "name": "Timber"}, {"index": 2, "name": "Board"}],
  "library": [{"name": "Window", "type": "window"}, {"name": "Door", "type": "door"},
              {"name": "Box", "type": "object", "a": 0.5, "b": 0.25}],
  "walls": [
    {"guid": "00000001-0000-4000-8000-000000000001", "start": [0, 0], "end": [6, 0], "thickness": 0.3,
     "height": 2.7, "layer": 1, "fill": 1, "materials": [1, 2, 1], "name": "South",
     "windows": [{"guid": "00000004-0000-4000-8000-000000000001", "part": "Window", "distance": 4,
                  "width": 1.2, "height": 1.2, "sill": 0.9}],
     "doors": [{"guid": "00000005-0000-4000-8000-000000000001", "part": "Door", "distance": 1.5,
                "width": 0.9, "height": 2.1}]},
    {"guid": "00000001-0000-4000-8000-000000000002", "start": [6, 0], "end": [6, 4], "arc_angle": 0.5,
     "thickness": 0.3, "height": 2.7},
    {"guid": "00000001-0000-4000-8000-000000000003", "kind": "trapezoid", "start": [6, 4], "end": [0, 4],
     "thickness": 0.3, "end_thickness": 0.2, "height": 2.7},
    {"guid": "00000001-0000-4000-8000-000000000004", "kind": "polygon", "start": [0, 4], "end": [0, 0],
     "thickness": 0.3, "height": 2.7, "polygon": [[0, 4], [0, 0], [0.3, 0], [0.3, 4]]}
  ],
  "objects": [{"guid": "00000006-0000-4000-8000-000000000001", "part": "Box", "position": [2, 2], "angle": 0.5}],
  "elements": [{"guid": "00000013-0000-4000-8000-000000000001", "type": "line"}]
})");
}

TEST(ProjectFileElements, WallsOpeningsAndObjectsBecomeTheRecordsTheHostHandsOut) {
    host::Model m = host::project_from_json(small_project());
    // Straight, curved, trapezoid and polygon walls are counted under one type; the kind is a
    // field inside the record.
    EXPECT_EQ(m.elements.count(host::kWallType), 4);
    EXPECT_EQ(m.elements.count(host::kWindowType), 1);
    const host::Element& south = *m.elements.at(host::kWallType, 1);
    // One buffer serves both the wall and the window below, so the wall's fields have to be
    // checked before the second fill_record.
    api::Record<el::Size> r;
    host::fill_record(m.elements, south, r.data());
    EXPECT_EQ(r.get<std::int32_t>(api::rec::header::Index), 1);
    EXPECT_EQ(r.get<GS::Guid>(api::rec::header::Guid), south.guid);
    EXPECT_EQ(r.get<std::int16_t>(api::rec::header::Layer), 1);
    EXPECT_EQ(r.get<double>(el::WallEnd), 6);
    EXPECT_EQ(r.get<double>(el::WallThickness), 0.3);
    // The file gives this wall no end_thickness, and the record then repeats the thickness, 0.3.
    EXPECT_EQ(r.get<double>(el::WallEndThickness), 0.3);
    // The file lists materials [1, 2, 1], so the middle entry shows that the three are not mixed
    // up.
    EXPECT_EQ(r.get<std::int16_t>(el::WallMaterial2), 2);
    EXPECT_EQ(r.get<std::uint8_t>(el::WallOpeningFlag1), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(api::at(r.data(), el::WallName))), "South");

    const host::Element& window = *m.elements.at(host::kWindowType, 1);
    host::fill_record(m.elements, window, r.data());
    // An opening is nested in its wall in the file but stands as an element of its own in the
    // model, tied to the wall by this guid.
    EXPECT_EQ(r.get<GS::Guid>(el::OpeningOwner), south.guid);
    EXPECT_EQ(r.get<double>(el::OpeningDistance), 4);
    EXPECT_EQ(r.get<double>(el::OpeningSill), 0.9);
    EXPECT_EQ(window.layer, 1);  // an opening is on its wall's layer

    const host::Element& curved = *m.elements.at(host::kWallType, 2);
    // Arc length is radius times angle. The chord from (6, 0) to (6, 4) is 4 and the angle 0.5, so
    // the radius is 4 / (2 sin 0.25), about 8.084, and the length about 4.042, a little more than
    // the chord.
    EXPECT_NEAR(host::wall_reference_length(curved), 4 / (2 * std::sin(0.25)) * 0.5, 1e-12);
    const host::Element& trapezoid = *m.elements.at(host::kWallType, 3);
    EXPECT_EQ(trapezoid.field<std::uint32_t>(el::WallKind), 1u);
    EXPECT_EQ(trapezoid.field<double>(el::WallEndThickness), 0.2);
    const host::Element& polygon = *m.elements.at(host::kWallType, 4);
    EXPECT_EQ(polygon.field<std::int32_t>(el::WallPolygonCounts), 5);  // 4 vertices and the closing one
    // The second counter, four bytes on, is the number of contours: one outline and no hole.
    EXPECT_EQ(polygon.field<std::int32_t>(el::WallPolygonCounts + 4), 1);

    const host::Element& box = *m.elements.at(host::kObjectType, 1);
    // The object gives no size of its own, so the ratio stays 1.0 and does not take the part's "a"
    // of 0.5.
    EXPECT_EQ(box.field<double>(el::ObjectXRatio), 1.0);  // the part's default size A
    // Library indices start at 1: Box is the third entry of the file's library.
    EXPECT_EQ(box.field<std::uint32_t>(el::ObjectLibraryIndex), 3u);
}

// One case is one change to small_project(), so whatever is refused can be traced to that change.
struct BadElement {
    const char* name;
    json::json_pointer member;  // where the fault is put
    // Since null stands for removal, a case cannot put a literal null into the file.
    json value;                 // what is put there (null: the member is removed)
    // This can differ from `member`: a removed member is reported at the object that lacks it, and
    // a repeated guid at the place where it is met the second time.
    std::string position;
    std::string says;
    // Lets a failing case print its name, where gtest would otherwise dump the bytes of the
    // struct.
    friend void PrintTo(const BadElement& b, std::ostream* os) { *os << b.name; }
};

class MalformedElements : public ::testing::TestWithParam<BadElement> {};

TEST_P(MalformedElements, AreRefusedAtTheMemberWithTheReason) {
    const BadElement& bad = GetParam();
    json j = small_project();
    // Removal goes through the parent, which must exist or at() throws. The assignment in the
    // other branch creates a member that is not there yet, which is how "thicknes", "arc_angle"
    // and "memo" get into the project.
    if (bad.value.is_null()) j.at(bad.member.parent_pointer()).erase(bad.member.back());
    else j[bad.member] = bad.value;
    try {
        host::project_from_json(j);
        FAIL() << "loaded";
    } catch (const host::JsonFormatError& e) {
        // The position has to match in full, while the message need only contain the given words,
        // so its wording can grow without breaking the cases.
        EXPECT_EQ(e.position(), bad.position);
        EXPECT_NE(e.message().find(bad.says), std::string::npos) << e.what();
    }
}

// Each value misses a limit set by small_project(). A window 7 wide does not fit a wall of length
// 6, a door 3.0 high rises above 2.7, the three outline points lie on one line, and the long name
// has 21 characters against 15. In duplicate_guid the first wall's door takes the second wall's
// guid; the door is read first, so the error falls on /walls/1/guid. In misspelt the right
// "thickness" is still present, so the extra member alone causes the refusal.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedElements,
    ::testing::Values(
        BadElement{"missing_thickness", "/walls/1/thickness"_json_pointer, nullptr, "/walls/1", "missing member \"thickness\""},
        BadElement{"thickness_text", "/walls/1/thickness"_json_pointer, "thick", "/walls/1/thickness", "expected a number"},
        BadElement{"negative_height", "/walls/0/height"_json_pointer, -2.7, "/walls/0/height", "positive finite"},
        BadElement{"zero_thickness", "/walls/2/thickness"_json_pointer, 0, "/walls/2/thickness", "positive finite"},
        BadElement{"zero_length", "/walls/1/end"_json_pointer, json::array({6, 0}), "/walls/1/end", "must differ"},
        BadElement{"point_of_three", "/walls/1/start"_json_pointer, json::array({6, 0, 0}), "/walls/1/start", "[x, y]"},
        BadElement{"unknown_kind", "/walls/1/kind"_json_pointer, "round", "/walls/1/kind", "unknown wall kind"},
        BadElement{"trapezoid_without_end", "/walls/2/end_thickness"_json_pointer, nullptr, "/walls/2",
                   "missing member \"end_thickness\""},
        BadElement{"curved_trapezoid", "/walls/2/arc_angle"_json_pointer, 0.3, "/walls/2/arc_angle", "only a straight wall"},
        BadElement{"flat_outline", "/walls/3/polygon"_json_pointer, json::parse("[[0, 0], [1, 0], [2, 0]]"),
                   "/walls/3/polygon", "no area"},
        BadElement{"window_wider_than_wall", "/walls/0/windows/0/width"_json_pointer, 7, "/walls/0/windows/0/width",
                   "wider than its wall"},
        BadElement{"window_past_the_end", "/walls/0/windows/0/distance"_json_pointer, 5.6,
                   "/walls/0/windows/0/distance", "beyond its wall's ends"},
        BadElement{"door_above_the_wall", "/walls/0/doors/0/height"_json_pointer, 3.0, "/walls/0/doors/0/height",
                   "above its wall"},
        BadElement{"negative_sill", "/walls/0/windows/0/sill"_json_pointer, -0.1, "/walls/0/windows/0/sill",
                   "must not be negative"},
        BadElement{"unknown_part", "/walls/0/windows/0/part"_json_pointer, "Skylight", "/walls/0/windows/0/part",
                   "no library part \"Skylight\""},
        BadElement{"door_part_in_a_window", "/walls/0/windows/0/part"_json_pointer, "Door", "/walls/0/windows/0/part",
                   "not a window"},
        BadElement{"duplicate_guid", "/walls/0/doors/0/guid"_json_pointer, "00000001-0000-4000-8000-000000000002",
                   "/walls/1/guid", "given twice"},
        BadElement{"null_guid", "/objects/0/guid"_json_pointer, "00000000-0000-0000-0000-000000000000",
                   "/objects/0/guid", "non-null"},
        BadElement{"unknown_fill", "/walls/0/fill"_json_pointer, 4, "/walls/0/fill", "no fill"},
        BadElement{"unknown_material", "/walls/0/materials/1"_json_pointer, 9, "/walls/0/materials/1", "no material"},
        BadElement{"long_name", "/walls/0/name"_json_pointer, "A Very Long Wall Name", "/walls/0/name", "15 characters"},
        BadElement{"wall_among_others", "/elements/0/type"_json_pointer, "wall", "/elements/0/type", "own member"},
        BadElement{"unknown_memo_part", "/elements/0/memo"_json_pointer, json::parse(R"({"12": "00"})"),
                   "/elements/0/memo/12", "no memo part"},
        BadElement{"misspelt", "/walls/0/thicknes"_json_pointer, 0.3, "/walls/0/thicknes", "unknown member"},
        // Beyond the model's range a frame's length is infinite or rounds to nothing.
        BadElement{"far_coordinate", "/walls/0/start/0"_json_pointer, 1e308, "/walls/0/start/0", "model's range"},
        BadElement{"far_end", "/walls/0/end/1"_json_pointer, -1e12, "/walls/0/end/1", "model's range"},
        BadElement{"huge_height", "/walls/0/height"_json_pointer, 1e12, "/walls/0/height", "model's range"}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e999 is larger than the largest double, about 1.8e308. It is caught while the text is parsed,
// before there is a document whose members could be named, so the position is a line and a column.
TEST(ProjectFileElements, ANumberBeyondDoublesIsRefusedWhereItStands) {
    const std::string text = "{\"stavework_project\": 1,\n \"walls\": [{\"thickness\": 1e999}]}";
    try {
        host::json_read::parse_text(text);
        FAIL() << "parsed";
    } catch (const host::JsonFormatError& e) {
        EXPECT_EQ(e.position(), "line 2, column 30");  // the number's last character
        EXPECT_NE(e.message().find("1e999"), std::string::npos) << e.what();
    }
}

class SavedElements : public file_test::Temp_root {
protected:
    // Goes through a real file, so the written text and its parsing are tested along with the
    // conversion to and from JSON.
    host::Model save_and_load(const host::Model& m) {
        const std::string path = (root() / "saved.json").string();
        host::save_project(m, path);
        return host::load_project(path);
    }
};

TEST_F(SavedElements, WhatTheAddOnWroteReadsBackTheSame) {
    host::Model m = host::project_from_json(small_project());
    // Bytes no member names, a memo part, user data, an outline with a hole (no typed form),
    // a set, a link and changed defaults.
    host::Element& south = *m.elements.find(m.elements.at(host::kWallType, 1)->guid);
    // Written by bare offset: a field without a member name in the file must survive as well.
    south.set_field<std::int16_t>(110, 7);
    south.set_field<std::uint32_t>(api::rec::header::Variation, 3);
    south.memo[api::rec::memo::Gables] = std::vector<std::uint8_t>(api::rec::memo::GableSize, 5);
    south.user_data = host::UserData{1, 22359, 2, 9, {1, 2, 3}};
    host::Element& polygon = *m.elements.find(m.elements.at(host::kWallType, 4)->guid);
    // A reference into the memo, so the resize and the write below change the element itself.
    std::vector<std::uint8_t>& ends = polygon.memo[api::rec::memo::ContourEnds];
    ends.resize(12);
    // Three 32-bit entries take 12 bytes, and offset 8 is the third of them. It closes a second
    // contour at vertex 9, and the contour count set next has to agree with it.
    api::set<std::int32_t>(ends.data(), 8, 9);
    polygon.set_field<std::int32_t>(el::WallPolygonCounts + 4, 2);
    m.element_sets.push_back(host::ElementSet{GS::Guid::Generate(), {south.guid, polygon.guid}, host::UserData{2, 1, 0, 0, {}}});
    m.element_links.insert({south.guid, polygon.guid});
    // `defaults` is a copy; the model's defaults change when it is stored back under the wall type
    // two lines down.
    host::Element defaults = host::default_element(m, host::kWallType);
    defaults.set_field<double>(el::WallThickness, 0.11);
    m.element_defaults[host::kWallType] = defaults;
    // The removals come last because `south` and `polygon` refer to elements inside the model and
    // are used up to this point.
    ASSERT_TRUE(m.elements.remove(m.elements.at(host::kWallType, 2)->guid));  // a hole in the indices
    ASSERT_TRUE(m.elements.remove(m.elements.at(host::kObjectType, 1)->guid));  // and a type's last one

    const host::Model back = save_and_load(m);
    EXPECT_TRUE(back == m);
    // count() is the highest index given out, not the number of elements left: the walls keep
    // indices 1, 3 and 4, and index 2 answers null.
    EXPECT_EQ(back.elements.count(host::kWallType), 4);
    EXPECT_EQ(back.elements.at(host::kWallType, 2), nullptr);
    // The one object is gone, yet its index stays used. No remaining element shows this, so the
    // file has to carry the count itself.
    EXPECT_EQ(back.elements.count(host::kObjectType), 1);
}

TEST_F(SavedElements, AGeneratedGridIsAValidProjectOfThatSize) {
    host::WallGrid grid;
    grid.walls = 300;
    const host::Model m = host::generate_wall_grid(grid);
    EXPECT_EQ(m.elements.count(host::kWallType), 300);
    // One window to every two walls and one door to every three: 300 gives 150 and 100.
    EXPECT_EQ(m.elements.count(host::kWindowType), 150);
    EXPECT_EQ(m.elements.count(host::kDoorType), 100);
    // Reading it back runs every check a project file gets.
    const host::Model back = save_and_load(m);
    EXPECT_TRUE(back == m);
    // The generator is repeatable: the same settings give an equal model on a second call.
    EXPECT_TRUE(host::generate_wall_grid(grid) == m);
}

}  // namespace

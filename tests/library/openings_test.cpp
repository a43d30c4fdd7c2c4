// Windows, doors, zones and lamps read from and written to the simulated host: the sizes
// the parts' scripts give, the opening interface, the true outline of openings in their
// walls (which leaves nothing behind in the project), the factories' classes for the
// standard subtypes and the parts deriving from them, and zones and lamps that go through
// the project and a saved file unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "core/application.h"
#include "app/entry_points.h"
#include "core/project.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "geometry/poly_collection.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "library/joinery.h"
#include "library/lamp.h"
#include "library/object.h"
#include "library/zone.h"
#include "platform/dg/DG.hpp"
#include "tests/as_command.h"
#include "tests/elements/test_attribute.h"

namespace {

using namespace Archi_frame;
namespace fs = std::filesystem;
namespace op = api::rec::library::opening;
constexpr double pi = std::numbers::pi;

const char* const kPlainWall = "{7B2C11A0-0000-4C1D-9E10-0000000000A1}";
const char* const kTurnedWall = "{7B2C11A0-0000-4C1D-9E10-0000000000A2}";
const char* const kDoorWall = "{7B2C11A0-0000-4C1D-9E10-0000000000A3}";
const char* const kPlainWindow = "{7B2C11A0-0000-4C1D-9E10-0000000000B1}";
const char* const kCasement = "{7B2C11A0-0000-4C1D-9E10-0000000000B2}";
const char* const kTurnedCasement = "{7B2C11A0-0000-4C1D-9E10-0000000000B3}";
const char* const kFlippedCasement = "{7B2C11A0-0000-4C1D-9E10-0000000000B4}";
const char* const kWideCasement = "{7B2C11A0-0000-4C1D-9E10-0000000000B5}";
const char* const kDoor = "{7B2C11A0-0000-4C1D-9E10-0000000000D1}";
const char* const kMirroredDoor = "{7B2C11A0-0000-4C1D-9E10-0000000000D2}";

// Library indices of the project's parts, in the order of its "library" list.
enum part_index : std::uint32_t { window_wall = 1, casement, door_wall, panel_door, light, pendant, zone_stamp, room_stamp, edit_mode };

std::string exact(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// Walls on the first floor (level 3.0), the current story, standing 0.5 above it; the
// second wall turned by 30 degrees. Windows and doors of the host's standard parts and of
// parts deriving from them.
std::string project() {
    const double c = 6 * std::cos(std::numbers::pi / 6), s = 6 * std::sin(std::numbers::pi / 6);
    return std::string(R"j({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}, {"index": 1, "level": 3.0, "name": "First"}],
  "current_story": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Walls"}],
  "materials": [{"index": 1, "name": "Timber", "surface": [0.7, 0.5, 0.3]}],
  "library": ["Window (Wall)", "Tarnwick Casement Window", "Door (Wall)", "Tarnwick Panel Door", "Light",
              "Tarnwick Pendant Light", "Zone Stamp", "Tarnwick Room Stamp", "tarn_edit_mode"],
  "walls": [
    {"guid": ")j") + kPlainWall + R"j(", "start": [0, 0], "end": [8, 0], "thickness": 0.3, "height": 3.0,
     "layer": 2, "story": 1, "base_height": 0.5, "reference_line": 0,
     "windows": [
       {"guid": ")j" + kPlainWindow + R"j(", "part": "Window (Wall)", "distance": 1.5, "width": 1.0, "height": 1.2, "sill": 0.9},
       {"guid": ")j" + kCasement + R"j(", "part": "Tarnwick Casement Window", "distance": 4.0, "width": 1.3, "height": 1.3, "sill": 0.8},
       {"guid": ")j" + kWideCasement + R"j(", "part": "Tarnwick Casement Window", "distance": 6.5, "width": 1.5, "height": 1.0, "sill": 0.8}]},
    {"guid": ")j" + kTurnedWall + R"j(", "start": [20, 0], "end": [)j" + exact(20 + c) + ", " + exact(s) + R"j(],
     "thickness": 0.3, "height": 3.0, "layer": 2, "story": 1, "base_height": 0.5, "reference_line": 0,
     "windows": [
       {"guid": ")j" + kTurnedCasement + R"j(", "part": "Tarnwick Casement Window", "distance": 2.0, "width": 1.3, "height": 1.3, "sill": 0.8},
       {"guid": ")j" + kFlippedCasement + R"j(", "part": "Tarnwick Casement Window", "distance": 4.2, "width": 1.3, "height": 1.3, "sill": 0.8, "flipped": true}]},
    {"guid": ")j" + kDoorWall + R"j(", "start": [0, 10], "end": [8, 10], "thickness": 0.3, "height": 3.0,
     "layer": 2, "story": 1, "reference_line": 0,
     "doors": [
       {"guid": ")j" + kDoor + R"j(", "part": "Tarnwick Panel Door", "distance": 2.0, "width": 0.92, "height": 2.09},
       {"guid": ")j" + kMirroredDoor + R"j(", "part": "Tarnwick Panel Door", "distance": 5.0, "width": 0.92, "height": 2.09, "mirrored": true}]}
  ]
})j";
}

class Openings_with_host : public ::testing::Test {
protected:
    void SetUp() override {
        application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        ASSERT_EQ(host_->start(), 0);
        dir_ = fs::temp_directory_path() / ("openings_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "openings.json") << project();
        std::string error;
        ASSERT_TRUE(host_->open_project((dir_ / "openings.json").string(), &error)) << error;
    }
    void TearDown() override {
        held_.clear();
        if (application().has_project()) application().close_project();
        host_->unload();
        host_.reset();
        application().release_all();
        DG::ClearShown();
        fs::remove_all(dir_);
    }
    // A command's code called directly runs as a command of the add-on runs (tests/README.md).
    template <typename Body>
    auto as_command(Body&& body) {
        return test_support::as_command(*host_, std::forward<Body>(body));
    }

    static API_Guid id(const char* text) {
        GS::Guid g;
        g.ConvertFromString(text);
        return g;
    }
    Archi_plan& plan() { return application().project(0).plan(); }
    // The plan's wrapper of an element, kept until the test ends.
    Archi_element* element(const API_Guid& guid, std::uint32_t type) {
        held_.emplace_back(plan().element_by_guid(guid, type));
        return held_.back().get();
    }
    Archi_joinery& opening(const char* guid, std::uint32_t type = element_type::window) {
        Archi_joinery* j = as_joinery(element(id(guid), type));
        if (!j) throw std::runtime_error(std::string("no opening ") + guid);
        return *j;
    }
    std::size_t live_elements() const { return host_->model().elements.size(); }
    // The project saved to a file and opened from it again; wrappers held are dropped.
    void save_and_open() {
        std::string error;
        ASSERT_TRUE(host_->save_project((dir_ / "saved.json").string(), &error)) << error;
        held_.clear();
        application().close_project();
        ASSERT_TRUE(host_->open_project((dir_ / "saved.json").string(), &error)) << error;
    }

    std::unique_ptr<host::Host> host_;
    fs::path dir_;
    std::vector<std::unique_ptr<Archi_element>> held_;
};

// ---- classes ----

TEST_F(Openings_with_host, ElementFactoryGivesTheOpeningClasses) {
    const Archi_element& window_read = *element(id(kPlainWindow), element_type::window);
    const Archi_element& door_read = *element(id(kDoor), element_type::door);
    EXPECT_EQ(typeid(window_read), typeid(Archi_window));
    EXPECT_EQ(typeid(door_read), typeid(Archi_door));
    Archi_element* wall = element(id(kPlainWall), element_type::wall);
    EXPECT_EQ(as_joinery(wall), nullptr);
    EXPECT_EQ(as_joinery(nullptr), nullptr);
    Archi_element* window = element(id(kCasement), element_type::window);
    EXPECT_EQ(as_joinery(window), window);
    EXPECT_EQ(as_window(window), window);
    EXPECT_EQ(as_door(window), nullptr);
}

struct kind_case {
    std::string what;
    std::uint32_t index;
    const std::type_info& kind;
    std::uint32_t element_type;
};
void PrintTo(const kind_case& c, std::ostream* os) { *os << c.what; }

class Part_kinds : public Openings_with_host, public ::testing::WithParamInterface<kind_case> {};

// An unplaced wrapper of the part's class, of its element type, with the part's index in
// its record. A standard subtype is not a subtype of itself: its own part is an object.
TEST_P(Part_kinds, FactoryGivesTheClassOfTheSubtype) {
    const kind_case& c = GetParam();
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_index(c.index);
    ASSERT_TRUE(made);
    const Archi_lib_part& kind = *made;
    EXPECT_EQ(typeid(kind), c.kind);
    EXPECT_EQ(made->type_id(), c.element_type);
    EXPECT_FALSE(made->is_placed());
    EXPECT_EQ(made->library_index(), c.index);
}

const std::uint32_t zone_type = api::rec::library::ZoneType, lamp_type = api::rec::library::LampType;
INSTANTIATE_TEST_SUITE_P(
    Standard, Part_kinds,
    ::testing::Values(kind_case{"WindowRoot", window_wall, typeid(Archi_object), element_type::object},
                      kind_case{"Casement", casement, typeid(Archi_window), element_type::window},
                      kind_case{"DoorRoot", door_wall, typeid(Archi_object), element_type::object},
                      kind_case{"PanelDoor", panel_door, typeid(Archi_door), element_type::door},
                      kind_case{"LightRoot", light, typeid(Archi_object), element_type::object},
                      kind_case{"Pendant", pendant, typeid(Archi_lamp), lamp_type},
                      kind_case{"ZoneStampRoot", zone_stamp, typeid(Archi_object), element_type::object},
                      kind_case{"RoomStamp", room_stamp, typeid(Archi_zone), zone_type},
                      kind_case{"Object", edit_mode, typeid(Archi_object), element_type::object}),
    [](const ::testing::TestParamInfo<kind_case>& info) { return info.param.what; });

// ---- sizes and the opening interface ----

// A window of the host's own part keeps its sizes; the casement's script sizes it from its
// sashes, whatever width the project gave it.
TEST_F(Openings_with_host, StoreTakesTheSizesTheScriptGives) {
    as_command([&] {
        Archi_joinery& plain = opening(kPlainWindow);
        ASSERT_TRUE(plain.store());
        EXPECT_DOUBLE_EQ(plain.width(), 1.0);
        EXPECT_DOUBLE_EQ(plain.height(), 1.2);

        Archi_joinery& wide = opening(kWideCasement);
        EXPECT_DOUBLE_EQ(wide.width(), 1.5);
        ASSERT_TRUE(wide.store());
        EXPECT_NEAR(wide.width(), 1.3, 1e-12);  // two sashes of 0.6 in a frame of 0.05
        EXPECT_NEAR(wide.height(), 1.3, 1e-12);
        // The host holds the new sizes.
        ASSERT_TRUE(wide.refresh());
        EXPECT_NEAR(wide.width(), 1.3, 1e-12);

        Archi_joinery& door = opening(kDoor, element_type::door);
        ASSERT_TRUE(door.store());
        EXPECT_NEAR(door.width(), 0.92, 1e-12);
        EXPECT_NEAR(door.height(), 2.09, 1e-12);
    });
}

// A third sash makes the casement wider by a sash; the project file keeps the changed
// parameter, so the window reads back as the script left it.
TEST_F(Openings_with_host, ChangedParameterSizesTheWindowAndIsSaved) {
    Archi_joinery& w = opening(kCasement);
    ASSERT_TRUE(w.set_integer("sash_count", 3));
    ASSERT_TRUE(as_command([&] { return w.store(); }));
    EXPECT_NEAR(w.width(), 1.9, 1e-12);
    save_and_open();
    Archi_joinery& read = opening(kCasement);
    EXPECT_NEAR(read.width(), 1.9, 1e-12);
    EXPECT_EQ(read.get_integer("sash_count"), 3);
    ASSERT_TRUE(as_command([&] { return read.store(); }));
    EXPECT_NEAR(read.width(), 1.9, 1e-12);
}

TEST_F(Openings_with_host, RecordFieldsOfTheInterface) {
    Archi_joinery& w = opening(kCasement);
    EXPECT_DOUBLE_EQ(w.wall_distance(), 4.0);
    EXPECT_DOUBLE_EQ(w.sill_height(), 0.8);
    EXPECT_DOUBLE_EQ(w.sill_height_ref(), 0.8);
    API_Guid owner;
    EXPECT_EQ(w.owner_guid(owner), id(kPlainWall));
    EXPECT_FALSE(w.flipped());
    EXPECT_TRUE(opening(kFlippedCasement).flipped());
    EXPECT_TRUE(opening(kMirroredDoor, element_type::door).is_mirrored());
    Archi_point anchor(0, 0, 7);
    ASSERT_TRUE(w.position(anchor));
    EXPECT_EQ(anchor, Archi_point(4.0, 0, 7));
    // No extras unless the record says it has them.
    host::Element& held = *host_->model().elements.find(id(kCasement));
    held.set_field<double>(op::ExtraUpper, 0.2);
    held.set_field<double>(op::ExtraRight, 0.3);
    ASSERT_TRUE(w.refresh());
    EXPECT_EQ(w.extra_upper(), 0.0);
    held.set_field<std::uint8_t>(op::HasExtras, 1);
    ASSERT_TRUE(w.refresh());
    EXPECT_EQ(w.extra_upper(), 0.2);
    EXPECT_EQ(w.extra_right(), 0.3);
    EXPECT_EQ(w.extra_lower(), 0.0);
}

// A copied window keeps the parameters its source has loaded; a copied door reads its own
// again on first use.
TEST_F(Openings_with_host, CopiesOfWindowsKeepTheLoadedParametersDoorsReadThemAgain) {
    Archi_joinery& w = opening(kCasement);
    Archi_joinery& d = opening(kDoor, element_type::door);
    ASSERT_TRUE(w.load_memo());
    ASSERT_TRUE(d.load_memo());
    std::unique_ptr<Archi_joinery> window_copy(w.clone());
    std::unique_ptr<Archi_joinery> door_copy(d.clone());
    EXPECT_TRUE(window_copy->is_loaded());
    EXPECT_FALSE(door_copy->is_loaded());
    EXPECT_DOUBLE_EQ(door_copy->get_length("leaf_width"), 0.82);
    EXPECT_TRUE(door_copy->is_loaded());
}

TEST_F(Openings_with_host, PlaceCopyInTheOwnWall) {
    as_command([&] {
        Archi_joinery& w = opening(kCasement);
        const std::size_t before = live_elements();
        std::unique_ptr<Archi_joinery> copy(w.place_copy_in(API_Guid()));
        ASSERT_TRUE(copy);
        EXPECT_EQ(live_elements(), before + 1);
        EXPECT_NE(copy->guid(), w.guid());
        API_Guid owner;
        EXPECT_EQ(copy->owner_guid(owner), id(kPlainWall));
        EXPECT_EQ(copy->record().get<API_Guid>(op::SecondGuid), API_Guid());
        EXPECT_TRUE(copy->remove());
    });
}

// Attribute fields: the fill field holds a fill or a negated composite; the element's
// pen setter writes all four pens, the class's first-pen setter one.
TEST_F(Openings_with_host, AttributeFieldsAndName) {
    using element_test::test_attribute;
    Archi_joinery& w = opening(kCasement);
    w.set_composite(test_attribute(attribute_type::composite, 3));
    EXPECT_EQ(w.record().get<std::int16_t>(op::Fill), -3);
    EXPECT_TRUE(w.uses_composite(test_attribute(attribute_type::composite, 3)));
    EXPECT_FALSE(w.uses_fill(test_attribute(attribute_type::fill, 3)));
    w.set_pen(test_attribute(attribute_type::pen, 7));
    for (std::size_t pen : {op::Pen1, op::Pen2, op::Pen3, op::Pen4}) EXPECT_EQ(w.record().get<std::int16_t>(pen), 7);
    w.set_pen_1(test_attribute(attribute_type::pen, 9));
    EXPECT_EQ(w.record().get<std::int16_t>(op::Pen1), 9);
    EXPECT_EQ(w.record().get<std::int16_t>(op::Pen2), 7);
    EXPECT_TRUE(w.uses_pen(test_attribute(attribute_type::pen, 7)));
    w.set_name("Twenty characters ok");
    EXPECT_EQ(w.name(), "Twenty characte");
    EXPECT_TRUE(w.is_changed());
}

struct place_case {
    std::string what;
    const char* opening;
    std::uint32_t type;
    std::int32_t location;  // of the wall's reference line
    double angle;
    Archi_point centre, half;
};
void PrintTo(const place_case& c, std::ostream* os) { *os << c.what; }

class Place_in_wall : public Openings_with_host, public ::testing::WithParamInterface<place_case> {};

// Walls 0.3 thick along +x with offset 0: location 0 puts the body to the left of the
// reference line, 2 to the right, 1 on it. The half sizes' signs follow the flags.
TEST_P(Place_in_wall, CentreAndHalfSizes) {
    const place_case& c = GetParam();
    Archi_joinery& j = opening(c.opening, c.type);
    API_Guid wall;
    j.owner_guid(wall);
    host_->model().elements.find(wall)->set_field<std::int32_t>(api::rec::element::WallReferenceLocation, c.location);
    Archi_point centre, half;
    double angle = -1;
    ASSERT_TRUE(j.position_in_wall(centre, angle, half));
    EXPECT_NEAR(angle, c.angle, 1e-9);
    EXPECT_EQ(centre, c.centre);
    EXPECT_EQ(half, c.half);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Place_in_wall,
    ::testing::Values(
        place_case{"WindowLeft", kCasement, element_type::window, 0, 0, {4, 0.15, 1.95}, {-0.65, -0.15, -0.65}},
        place_case{"WindowRight", kCasement, element_type::window, 2, 0, {4, -0.15, 1.95}, {-0.65, -0.15, -0.65}},
        place_case{"WindowOnTheLine", kCasement, element_type::window, 1, 0, {4, 0, 1.95}, {-0.65, -0.15, -0.65}},
        place_case{"FlippedWindow", kFlippedCasement, element_type::window, 1, pi / 6,
                   {20 + 4.2 * std::cos(pi / 6), 4.2 * std::sin(pi / 6), 1.95}, {0.65, 0.15, -0.65}},
        place_case{"Door", kDoor, element_type::door, 1, 0, {2, 10, 1.045}, {-0.46, -0.15, -1.045}},
        place_case{"MirroredDoor", kMirroredDoor, element_type::door, 1, 0, {5, 10, 1.045}, {0.46, -0.15, -1.045}}),
    [](const ::testing::TestParamInfo<place_case>& info) { return info.param.what; });

// ---- the true outline ----

struct outline_case {
    std::string what;
    const char* opening;
    std::uint32_t type;
    double left, right, bottom, top;
};
void PrintTo(const outline_case& c, std::ostream* os) { *os << c.what; }

class Opening_outline : public Openings_with_host, public ::testing::WithParamInterface<outline_case> {};

// One counter-clockwise rectangle along the opening's own wall, from its own sill, grown by
// its oversizes (left and right exchanged for a mirrored opening), whatever the story's
// level, the wall's base height, its direction and the opening's flip.
TEST_P(Opening_outline, IsTheHoleInTheOwnWall) {
    as_command([&] {
        const outline_case& c = GetParam();
        Archi_joinery& j = opening(c.opening, c.type);
        Archi_poly_collection outline = j.opening_outline();
        ASSERT_EQ(outline.count(), 1);
        const Archi_polygon& p = *outline[0];
        EXPECT_EQ(p.contour_size(0), 4);
        EXPECT_EQ(p.orientation(), 2);
        const Archi_rect box = p.bounding_box();
        EXPECT_NEAR(box.min(0), c.left, 1e-9);
        EXPECT_NEAR(box.max(0), c.right, 1e-9);
        EXPECT_NEAR(box.min(1), c.bottom, 1e-9);
        EXPECT_NEAR(box.max(1), c.top, 1e-9);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Walls, Opening_outline,
    ::testing::Values(outline_case{"Plain", kPlainWindow, element_type::window, 1.0, 2.0, 0.9, 2.1},
                      outline_case{"Oversize", kCasement, element_type::window, 3.34, 4.66, 0.79, 2.11},
                      outline_case{"TurnedWall", kTurnedCasement, element_type::window, 1.34, 2.66, 0.79, 2.11},
                      outline_case{"Flipped", kFlippedCasement, element_type::window, 3.54, 4.86, 0.79, 2.11},
                      outline_case{"DoorFromTheBase", kDoor, element_type::door, 1.52, 2.51, 0.0, 2.12},
                      outline_case{"MirroredDoor", kMirroredDoor, element_type::door, 4.49, 5.48, 0.0, 2.12}),
    [](const ::testing::TestParamInfo<outline_case>& info) { return info.param.what; });

TEST_F(Openings_with_host, OutlineLeavesNothingBehind) {
    as_command([&] {
        Archi_joinery& j = opening(kCasement);
        const std::size_t elements = live_elements();
        const std::size_t walls = host_->model().elements.list(element_type::wall).size();
        const std::size_t log = host_->log().size();
        const host::Model before = host_->model();
        ASSERT_EQ(j.opening_outline().count(), 1);
        EXPECT_EQ(live_elements(), elements);
        EXPECT_EQ(host_->model().elements.list(element_type::wall).size(), walls);
        EXPECT_EQ(host_->log().size(), log);
        // The source is only read.
        EXPECT_EQ(host_->model().elements.find(id(kCasement))->record, before.elements.find(id(kCasement))->record);
    });
}

// A copy the host refuses (the opening's layer is locked, the temporary wall's is not)
// gives no outline and leaves no wall.
TEST_F(Openings_with_host, RefusedCopyGivesNothingAndLeavesNoWall) {
    Archi_joinery& j = opening(kCasement);
    const std::size_t elements = live_elements();
    host_->model().layers.at(1).locked = true;
    EXPECT_EQ(j.opening_outline().count(), 0);
    EXPECT_EQ(live_elements(), elements);
}

// ---- zones and lamps ----

Archi_polygon rectangle(double w, double h) {
    Archi_polygon p;
    for (const Archi_point& v : {Archi_point(0, 0, 0), Archi_point(w, 0, 0), Archi_point(w, h, 0), Archi_point(0, h, 0)})
        p.add_vertex(v);
    return p;
}

TEST_F(Openings_with_host, NewZoneIsLoadedOnlyWithAnOutline) {
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_index(room_stamp);
    Archi_zone* zone = as_zone(made.get());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->library_index(), std::uint32_t(room_stamp));
    EXPECT_FALSE(zone->load_memo());
    double a = 0;
    EXPECT_FALSE(zone->size_a(a));
    const std::size_t elements = live_elements();
    EXPECT_FALSE(zone->replace(&plan()));
    EXPECT_EQ(live_elements(), elements);
}

TEST_F(Openings_with_host, ZoneGoesThroughTheProjectAndAFile) {
    as_command([&] {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_index(room_stamp);
        Archi_zone& zone = *as_zone(made.get());
        zone.set_polygon(rectangle(4, 3));
        zone.set_name("Kitchen and dining");
        ASSERT_TRUE(zone.replace(&plan()));
        ASSERT_TRUE(zone.is_placed());
        EXPECT_EQ(zone.name(), "Kitchen and din");
        const API_Guid guid = zone.guid();

        auto check = [&](const char* when) {
            std::unique_ptr<Archi_element> read(plan().element_by_guid(guid, zone_type));
            Archi_zone* z = as_zone(read.get());
            ASSERT_TRUE(z) << when;
            double a = 0, b = 0;
            Archi_point centre;
            ASSERT_TRUE(z->size_a(a)) << when;
            ASSERT_TRUE(z->size_b(b)) << when;
            ASSERT_TRUE(z->position(centre)) << when;
            EXPECT_DOUBLE_EQ(a, 4) << when;
            EXPECT_DOUBLE_EQ(b, 3) << when;
            EXPECT_EQ(centre, Archi_point(2, 1.5, 0)) << when;
            Archi_poly_collection outline;
            EXPECT_TRUE(z->polygon(outline));
            EXPECT_EQ(outline.count(), 1) << when;
            EXPECT_EQ(z->library_index(), std::uint32_t(room_stamp)) << when;
            EXPECT_EQ(z->get_string("ROOM_NAME"), u"Room") << when;
            EXPECT_EQ(z->name(), "Kitchen and din") << when;
        };
        check("in the project");
        save_and_open();
        check("after saving and opening");
    });
}

// A copy of a loaded zone carries the outline it counts as loaded with: storing the copy
// writes the outline back instead of an empty one.
TEST_F(Openings_with_host, ZoneCopyKeepsItsOutline) {
    as_command([&] {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_index(room_stamp);
        Archi_zone& zone = *as_zone(made.get());
        zone.set_polygon(rectangle(4, 3));
        ASSERT_TRUE(zone.replace(&plan()));
        Archi_zone copy(zone);
        double a = 0;
        ASSERT_TRUE(copy.size_a(a));
        EXPECT_DOUBLE_EQ(a, 4);
        ASSERT_TRUE(copy.store());
        std::unique_ptr<Archi_element> read(plan().element_by_guid(zone.guid(), zone_type));
        ASSERT_TRUE(as_zone(read.get()));
        ASSERT_TRUE(as_zone(read.get())->size_b(a));
        EXPECT_DOUBLE_EQ(a, 3);
    });
}

TEST_F(Openings_with_host, LampGoesThroughTheProjectAndAFile) {
    as_command([&] {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_from_index(pendant);
        Archi_lamp* lamp = as_lamp(made.get());
        ASSERT_TRUE(lamp);
        EXPECT_EQ(lamp->type_id(), lamp_type);
        lamp->set_position(Archi_point(2, 3, 0));
        lamp->set_angle(0.5);
        ASSERT_TRUE(lamp->replace(&plan()));
        const API_Guid guid = lamp->guid();
        auto check = [&](const char* when) {
            std::unique_ptr<Archi_element> read(plan().element_by_guid(guid, lamp_type));
            Archi_lamp* l = as_lamp(read.get());
            ASSERT_TRUE(l) << when;
            EXPECT_EQ(l->position(), Archi_point(2, 3, 0)) << when;
            EXPECT_DOUBLE_EQ(l->angle(), 0.5) << when;
            EXPECT_EQ(l->library_index(), std::uint32_t(pendant)) << when;
            EXPECT_DOUBLE_EQ(l->get_length("drop"), 0.6) << when;
        };
        check("in the project");
        save_and_open();
        check("after saving and opening");
    });
}

// Parameters belong to placed library parts only; a file that gives them to another element
// is refused at the place it gives them.
TEST_F(Openings_with_host, FileParametersOnlyForLibraryPartElements) {
    std::ofstream(dir_ / "bad.json") << R"({"stavework_project": 1,
      "elements": [{"guid": "{7B2C11A0-0000-4C1D-9E10-0000000000E1}", "type": "line", "parameters": [{"name": "A", "type": "length", "default": 1}]}]})";
    std::string error;
    EXPECT_FALSE(host_->open_project((dir_ / "bad.json").string(), &error));
    EXPECT_NE(error.find("/elements/0/parameters"), std::string::npos) << error;
    // The project open before is kept.
    EXPECT_NE(host_->model().elements.find(id(kCasement)), nullptr);
}

}  // namespace

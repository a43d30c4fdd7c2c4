// Walls read from the simulated host: the factory by kind, plan outlines, centre lines and
// elevation outlines of straight, trapezoid, curved and polygon walls with and without
// openings, and the centre plan of a curved wall, which leaves no temporary wall behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <typeinfo>

#include "attributes/spec_cache.h"
#include "core/application.h"
#include "app/entry_points.h"
#include "core/exceptions.h"
#include "core/project.h"
#include "elements/plan.h"
#include "elements/wall.h"
#include "host/app/host.h"
#include "host/model/model.h"
#include "model3d_fixture.h"
#include "platform/dg/DG.hpp"
#include "tests/as_command.h"

namespace {

using namespace Archi_frame;
using model3d_fixture::corner_list;
using model3d_fixture::corners;
namespace fs = std::filesystem;
constexpr double pi = std::numbers::pi;

// The project text and the lookups share these strings, so a wall is found by the same GUID it was
// written with. kWindow and kDoor are openings, owned by kStraight and kNorthward; the rest are
// walls.
const char* const kWindow = "{3A1E6F20-5B7C-4D11-9E0A-0000000000B1}";
const char* const kStraight = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A1}";
const char* const kTrapezoid = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A2}";
const char* const kCurved = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A3}";
const char* const kPolygon = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A4}";
const char* const kPlain = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A5}";
const char* const kNorthward = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A6}";
const char* const kDoor = "{3A1E6F20-5B7C-4D11-9E0A-0000000000D2}";
const char* const kComposite = "{3A1E6F20-5B7C-4D11-9E0A-0000000000A7}";

// Seventeen significant digits carry a double through text unchanged. The stream's default of six
// would write pi / 2 as 1.5708 and shift the curved wall's radius of 5 by about 0.00001, far more
// than the 1e-9 its test allows.
std::string exact(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

// Splices the GUIDs, the arc angle and the fills between pieces of raw JSON. The tests' expected
// corners are worked out from the numbers below, so a changed wall needs its expectations
// recomputed. An opening's distance runs from the wall's start to the middle of the opening.
std::string project(bool with_fill) {
    // Index 2 is a gap, which the fill field test uses as a fill that does not exist. Without
    // fills the text is an empty array, so the JSON stays valid.
    std::string fills = with_fill ? R"([{"index": 1, "name": "Timber Frame"}, {"index": 3, "name": "Brick Hatch"}])" : "[]";
    return std::string(R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}, {"index": 1, "level": 3.0, "name": "First"}],
  "current_story": 0,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}, {"index": 2, "name": "Walls"}],
  "fills": )") + fills + R"(,
  "composites": [{"index": 3, "name": "Withdrawn Composite", "skins": [{"thickness": 0.3, "core": true}]}],
  "materials": [{"index": 1, "name": "Timber", "surface": [0.7, 0.5, 0.3]},
                {"index": 2, "name": "Plasterboard", "surface": [0.9, 0.9, 0.9]}],
  "library": [
    {"name": "Window 100x120", "file": "window.gsm", "type": "window", "a": 1.0, "b": 1.2},
    {"name": "Door 90x210", "file": "door.gsm", "type": "door", "a": 0.9, "b": 2.1}
  ],
  "walls": [
    {"guid": ")" + kStraight + R"(", "start": [0, 0], "end": [5, 0], "thickness": 0.2, "height": 3.0,
     "layer": 2, "reference_line": 0, "materials": [1, 2, 1],
     "windows": [{"guid": ")" + kWindow + R"(", "part": "Window 100x120", "distance": 1.5, "width": 1.0,
                  "height": 1.2, "sill": 0.9}],
     "doors": [{"guid": "{3A1E6F20-5B7C-4D11-9E0A-0000000000D1}", "part": "Door 90x210", "distance": 3.5,
                "width": 0.9, "height": 2.1, "sill": 0}]},
    {"guid": ")" + kTrapezoid + R"(", "kind": "trapezoid", "start": [0, 10], "end": [4, 10], "thickness": 0.2,
     "end_thickness": 0.3, "end_offset": 0.1, "height": 2.5, "layer": 2, "reference_line": 0},
    {"guid": ")" + kCurved + R"(", "start": [5, 0], "end": [0, 5], "arc_angle": )" + exact(pi / 2) + R"(,
     "thickness": 0.2, "height": 2.7, "layer": 2, "reference_line": 1, "materials": [1, 2, 1]},
    {"guid": ")" + kPolygon + R"(", "kind": "polygon", "start": [1, 2], "end": [5, 2], "thickness": 1.0, "polygon": [[1, 2], [5, 2], [5, 3], [1, 3]],
     "height": 2.5, "layer": 2},
    {"guid": ")" + kPlain + R"(", "start": [0, 20], "end": [4, 20], "thickness": 0.3, "height": 2.0,
     "layer": 2, "reference_line": 2, "story": 1, "base_height": 0.5},
    {"guid": ")" + kNorthward + R"(", "start": [0, 0], "end": [0, 5], "thickness": 0.2, "height": 2.7,
     "layer": 2, "reference_line": 1, "story": 1,
     "doors": [{"guid": ")" + kDoor + R"(", "part": "Door 90x210", "distance": 1.2, "width": 0.9,
                "height": 2.1, "sill": 0}]},
    {"guid": ")" + kComposite + R"(", "start": [0, 30], "end": [4, 30], "thickness": 0.3, "height": 2.0,
     "layer": 2, "reference_line": 0, "fill": -3}
  ]
})";
}

// Gives each test its own running host with the project above opened in it. Walls handed out by
// wall() belong to the fixture and stay valid until TearDown.
class Walls_with_host : public ::testing::Test {
protected:
    // ASSERT checks need a function returning void and leave only this one. After a fatal failure
    // during SetUp googletest skips the test body but still runs TearDown, which uses host_, so
    // host_ is made before the first check.
    void open(bool with_fill = true) {
        application().release_all();
        host_ = std::make_unique<host::Host>();
        ASSERT_TRUE(host_->load_linked(&GetExportedFuncAddrs, &SetImportedFuncAddrs));
        ASSERT_EQ(host_->start(), 0);
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process reuse the name, because TearDown removes the directory.
        dir_ = fs::temp_directory_path() / ("wall_host_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before open_project reads it.
        std::ofstream(dir_ / "walls.json") << project(with_fill);
        std::string error;
        ASSERT_TRUE(host_->open_project((dir_ / "walls.json").string(), &error)) << error;
    }
    void SetUp() override { open(); }
    // A command's code called directly runs as a command of the add-on runs (tests/README.md).
    template <typename Body>
    auto as_command(Body&& body) {
        return test_support::as_command(*host_, std::forward<Body>(body));
    }
    // The walls go first, while the host and the project they came from still exist. The host is
    // unloaded before it is destroyed, and the application lets go of its state last.
    void TearDown() override {
        walls_.clear();
        host_->unload();
        host_.reset();
        application().release_all();
        DG::ClearShown();
        fs::remove_all(dir_);
    }

    // Looks the wall up in the plan of project 0 and throws when the element is not a wall, so a
    // mistyped GUID ends the test instead of handing it a null reference.
    Archi_wall& wall(const char* guid) {
        GS::Guid id;
        id.ConvertFromString(guid);
        Archi_element* e = application().project(0).plan().element_by_guid(id, 1);
        // The fixture takes ownership before the cast is checked, so the element is also freed
        // when the throw below is reached.
        walls_.emplace_back(e);
        Archi_wall* w = as_wall(e);
        if (!w) throw std::runtime_error(std::string("no wall ") + guid);
        return *w;
    }
    // Reads the host's own model, not the add-on's view of it, so a temporary wall left in the
    // project shows up as a higher count.
    std::size_t wall_count() const { return host_->model().elements.list(1).size(); }

    std::unique_ptr<host::Host> host_;
    fs::path dir_;
    // Holding pointers keeps the references from wall() valid when the vector grows: only the
    // pointers move, not the walls.
    std::vector<std::unique_ptr<Archi_element>> walls_;
};

// Compares the dynamic type exactly, so a trapezoid or polygon wall that came back as a plain
// Archi_wall would fail even though as_wall accepts it.
TEST_F(Walls_with_host, FactoryMakesTheClassOfTheKind) {
    struct row {
        const char* guid;
        const std::type_info& kind;
    };
    for (const row& r : {row{kStraight, typeid(Archi_wall)}, row{kTrapezoid, typeid(Archi_trapezoid_wall)},
                         row{kPolygon, typeid(Archi_polygon_wall)}}) {
        const Archi_wall& w = wall(r.guid);
        EXPECT_EQ(typeid(w), r.kind) << r.guid;
    }
    // The factory refuses by returning null, not by throwing: first a wall record of kind 3, then
    // a record whose header type is 5, although its kind of 0 would do for a wall.
    host_record r;
    r.set<std::uint32_t>(api::rec::header::Type, 1);
    r.set<std::uint32_t>(api::rec::element::WallKind, 3);
    EXPECT_EQ(wall_factory(r, nullptr, nullptr), nullptr);
    r.set<std::uint32_t>(api::rec::header::Type, 5);
    r.set<std::uint32_t>(api::rec::element::WallKind, 0);
    EXPECT_EQ(wall_factory(r, nullptr, nullptr), nullptr);
}

TEST_F(Walls_with_host, StraightWallWithOpenings) {
    Archi_wall& w = wall(kStraight);
    // Location 0: the wall lies on the +y side of (0, 0) -> (5, 0).
    std::unique_ptr<Archi_polygon> plan(w.plan_polygon());
    ASSERT_TRUE(plan);
    // Expected corners are listed by x and then y, not in contour order; taken as a contour, these
    // four would cross themselves.
    EXPECT_EQ(corners(*plan), (corner_list{{0, 0}, {0, 0.2}, {5, 0}, {5, 0.2}}));
    // The false asks for the whole wall instead of its composite core: half of the 0.2 thickness,
    // towards +y.
    EXPECT_EQ(w.centre_vector(false), Archi_point(0, 0.1, 0));
    Archi_segment centre;
    ASSERT_TRUE(w.centre_segment(centre, false));
    EXPECT_EQ(centre.start(), Archi_point(0, 0.1, 0));
    EXPECT_EQ(centre.end(), Archi_point(5, 0.1, 0));
    Archi_segment opposite;
    ASSERT_TRUE(w.opposite_side_line(opposite));
    EXPECT_EQ(opposite.start(), Archi_point(0, 0.2, 0));

    // Seen in the wall's plane: the door a notch from the base, the window a hole.
    const corner_list outline{{0, 0}, {0, 3}, {3.05, 0}, {3.05, 2.1}, {3.95, 0}, {3.95, 2.1}, {5, 0}, {5, 3}};
    // The window's middle is at 1.5 and its width 1.0, so it spans 1 to 2, and its sill of 0.9
    // plus its height of 1.2 gives the top at 2.1. The door likewise spans 3.5 - 0.45 = 3.05 to
    // 3.95.
    const corner_list window{{1, 0.9}, {1, 2.1}, {2, 0.9}, {2, 2.1}};
    Archi_poly_collection face;
    ASSERT_TRUE(w.centre_elevation(face, false));
    ASSERT_EQ(face.count(), 1);
    EXPECT_EQ(corners(*face[0]), outline);
    // Holes are numbered from 1, so the first and only one is hole(1).
    ASSERT_EQ(face[0]->hole_count(), 1);
    EXPECT_EQ(corners(face[0]->hole(1)), window);
    Archi_poly_collection all;
    ASSERT_TRUE(w.elevation_polygons(all));  // the reference line touches the face at y = 0
    EXPECT_EQ(all.count(), 1);
}

TEST_F(Walls_with_host, ElevationWithoutOpeningsLeavesNoTemporaryWall) {
    as_command([&] {
        Archi_wall& w = wall(kStraight);
        const std::size_t walls = wall_count();
        // Counting every element as well as the walls also catches a door or window left behind by
        // a temporary wall that is itself gone.
        const std::size_t elements = host_->model().elements.size();
        Archi_polygon plain;
        ASSERT_TRUE(w.elevation_without_openings(plain));
        // The bare rectangle of 5 by 3: the door's notch must be gone as well as the window's
        // hole.
        EXPECT_EQ(corners(plain), (corner_list{{0, 0}, {0, 3}, {5, 0}, {5, 3}}));
        EXPECT_EQ(plain.hole_count(), 0);
        EXPECT_EQ(wall_count(), walls);
        EXPECT_EQ(host_->model().elements.size(), elements);
    });
}

TEST_F(Walls_with_host, TrapezoidWall) {
    Archi_wall& w = wall(kTrapezoid);
    double b = 0;
    ASSERT_TRUE(w.size_b(b));
    // The answer is the end thickness of 0.3, not the 0.2 at the start.
    EXPECT_EQ(b, 0.3);
    std::unique_ptr<Archi_polygon> plan(w.plan_polygon());
    ASSERT_TRUE(plan);
    // Start: 0 to 0.2 across; end: offset 0.1, 0.3 thick, so -0.1 to 0.2.
    EXPECT_EQ(corners(*plan), (corner_list{{0, 10}, {0, 10.2}, {4, 9.9}, {4, 10.2}}));
    Archi_poly_collection face;
    ASSERT_TRUE(w.polygon(face));
    // Here polygon() answers the elevation, 4 long and 2.5 high. It is measured in the wall's own
    // plane, so the plan position at y = 10 does not appear and the taper makes no difference.
    EXPECT_EQ(corners(*face[0]), (corner_list{{0, 0}, {0, 2.5}, {4, 0}, {4, 2.5}}));
}

TEST_F(Walls_with_host, PolygonWallAnswersItsPlanOutline) {
    Archi_wall& w = wall(kPolygon);
    double a = 0, b = 0;
    Archi_point at;
    ASSERT_TRUE(w.size_a(a));
    ASSERT_TRUE(w.size_b(b));
    ASSERT_TRUE(w.position(at));
    // The sizes are the extents of the outline, 5 - 1 along x and 3 - 2 along y, and the position
    // is the middle of that box.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(at, Archi_point(3, 2.5, 0));
    Archi_poly_collection outline;
    // Unlike the other kinds, a polygon wall answers polygon() with its plan outline in project
    // coordinates, so it must agree with plan_polygon() below.
    ASSERT_TRUE(w.polygon(outline));
    ASSERT_EQ(outline.count(), 1);
    EXPECT_EQ(corners(*outline[0]), (corner_list{{1, 2}, {1, 3}, {5, 2}, {5, 3}}));
    std::unique_ptr<Archi_polygon> plan(w.plan_polygon());
    ASSERT_TRUE(plan);
    EXPECT_EQ(corners(*plan), corners(*outline[0]));
}

TEST_F(Walls_with_host, CurvedWallCentreLineAndOutline) {
    Archi_wall& w = wall(kCurved);
    Archi_edge centre;
    ASSERT_TRUE(w.centre_line(centre, false));
    EXPECT_NEAR(centre.radius(true), 5.0, 1e-9);  // location 1: the reference arc is the centre
    std::unique_ptr<Archi_polygon> plan(w.plan_polygon());
    ASSERT_TRUE(plan);
    // Four vertices mean that each curved face is a single arc edge and not a chain of chords.
    ASSERT_EQ(plan->contour_size(0), 4);
    // The contour starts on the inner face: radius 5 less half of the 0.2 thickness.
    EXPECT_NEAR(std::hypot(plan->vertex(0).x(), plan->vertex(0).y()), 4.9, 1e-9);
}

TEST_F(Walls_with_host, CurvedWallCentrePlanIsTheUnrolledFace) {
    as_command([&] {
        Archi_wall& w = wall(kCurved);
        const std::size_t walls = wall_count();
        Archi_poly_collection plan;
        w.centre_plan(plan, false, true);
        EXPECT_EQ(wall_count(), walls);
        ASSERT_EQ(plan.count(), 1);
        // The temporary wall is 0.001 thick about the reference arc; its first face lies 0.0005
        // inside it, faceted in 9 facets of 10 degrees: 18 r sin(5 degrees) long.
        double length = 18 * (5 - 0.0005) * std::sin(pi / 36);
        // The length comes to about 7.843232, less than the arc's own 7.853982 because every facet
        // is a chord. Rounding to six decimals lets the computed value compare equal with the
        // corner list.
        auto round6 = [](double v) { return std::round(v * 1e6) / 1e6; };
        EXPECT_EQ(corners(*plan[0]), (corner_list{{0, 0}, {0, 2.7}, {round6(length), 0}, {round6(length), 2.7}}));
    });
}

TEST_F(Walls_with_host, PlainWallOnAnUpperStoryUnrollsFromItsStartCorner) {
    as_command([&] {
        Archi_wall& w = wall(kPlain);
        Archi_poly_collection plan;
        w.centre_plan(plan, false, true);
        ASSERT_EQ(plan.count(), 1);
        // The face is measured from its own lower start corner, so the plan position at y = 20,
        // the story level of 3 and the base height of 0.5 all drop out, leaving 4 by 2.
        EXPECT_EQ(corners(*plan[0]), (corner_list{{0, 0}, {0, 2}, {4, 0}, {4, 2}}));
    });
}

TEST_F(Walls_with_host, DoorModelMovesIntoItsWall) {
    // The wall runs along +y on a story at level 3; the door's own (x, y, z) lands at
    // (z, 1.2 + x, 3 + y): its 0.9 width along the wall, its height up from the story.
    GS::Guid door;
    door.ConvertFromString(kDoor);
    Archi_3d_description model;
    ASSERT_TRUE(model.load(host_->model().element(door)->index, element_type::door));
    ASSERT_EQ(model.bodies().size(), 1u);
    Archi_rect box;
    bool first = true;
    for (const auto& v : model.bodies()[0].vertices()) {
        // The box starts from the first vertex. A default box might bring in a point that is not
        // part of the door.
        if (first) box = Archi_rect(v->point(), v->point());
        box.include_point(v->point());
        first = false;
    }
    box.normalise();
    // Across the wall the box runs half of the 0.2 thickness to each side of the centred reference
    // line. Along it, 1.2 - 0.45 = 0.75 to 1.65; upwards, 3 to 3 + 2.1.
    EXPECT_EQ(box.first(), Archi_point(-0.1, 0.75, 3.0));
    EXPECT_EQ(box.second(), Archi_point(0.1, 1.65, 5.1));
}

// A box has 12 edges, each shared by two polygons, so 24 edge lines are expected. Each level of
// nesting is indented by three more spaces.
TEST_F(Walls_with_host, DumpWritesEachEdgeUnderBothItsPolygons) {
    host::Body3D raw = model3d_fixture::box(0, 0, 0, 1, 1, 3000);
    model3d_fixture::served s({raw});
    ASSERT_TRUE(s.loaded);
    // Drops what opening the project logged, so that the line count below covers the dump alone.
    host_->clear_log();
    s.description.dump(0);
    std::vector<std::string> lines;
    // The host marks reported lines with an eight-character prefix, which is cut off before
    // comparing; other log lines are passed over.
    for (const std::string& l : host_->log())
        if (l.rfind("report: ", 0) == 0) lines.push_back(l.substr(8));
    // One description, one body, 6 polygons, 4 edges under each, 2 vertices under each edge.
    ASSERT_EQ(lines.size(), 1u + 1 + 6 + 6 * 4 * 3);
    EXPECT_EQ(lines[0], "3d description : ");
    EXPECT_EQ(lines[1], "   3d body : 1");
    EXPECT_EQ(lines[2], "      3d polygon : 1");
    EXPECT_EQ(lines[3], "         3d edge : 1");
    EXPECT_EQ(lines[4], "            3d vertex : 1    (0, 0, 0)");
    // The host numbers the box's top corner at (0, 0, 3000) 5: the index padded to three
    // characters, so four spaces stand before the parenthesis.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "            3d vertex : 5    (0, 0, 3000)"), lines.end());
    // The width is exact: longer text is cut to it, shorter text is filled with spaces.
    EXPECT_EQ(pad_text("1234", 3), "123");
    EXPECT_EQ(pad_text("7", 3), "7  ");
}

TEST_F(Walls_with_host, CoreOfAMissingCompositeRaisesOnlyForTheCentreVector) {
    as_command([&] {
        Archi_wall& w = wall(kComposite);
        // The wall's composite goes away while the add-on holds the wall.
        std::erase_if(host_->model().composites, [](const auto& c) { return c.index == 3; });
        // centre_vector returns the vector itself and has no value for failure, so it throws. The
        // line and segment calls report the same missing composite by returning false.
        EXPECT_THROW(w.centre_vector(true), Archi_missing_attribute);
        Archi_edge line;
        Archi_segment segment;
        EXPECT_FALSE(w.centre_line(line, true));
        EXPECT_FALSE(w.centre_segment(segment, true));
        // Without the core the whole wall's middle stands.
        EXPECT_EQ(w.centre_vector(false), Archi_point(0, 0.15, 0));
        const std::size_t elements = host_->model().elements.size();
        Archi_poly_collection plan;
        EXPECT_THROW(w.centre_plan(plan, true, true), Archi_missing_attribute);
        // The exception must not leave a temporary wall in the project.
        EXPECT_EQ(host_->model().elements.size(), elements);
    });
}

// A fill field of -3 names composite 3, not fill 3; the attribute is the cache's own.
TEST_F(Walls_with_host, TheFillFieldNamesAFillOrTheCompositeOfANegativeValue) {
    Archi_wall& w = wall(kComposite);
    const Archi_attribute* composite = w.fill_attribute();
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->type(), attribute_type::composite);
    EXPECT_EQ(composite->index(), 3);
    // Compares pointers, not contents: the wall hands out the cache's object and makes no copy of
    // its own.
    EXPECT_EQ(composite, application().project().spec_cache().get_attribute(3, attribute_type::composite));
    EXPECT_EQ(w.fill_name(), "Withdrawn Composite");
    EXPECT_TRUE(w.uses_composite(*composite));

    // Field 3 must find the fill although composite 3 exists too. Neither fill 2 nor composite 4
    // is in the project, so those two fields name nothing.
    struct { std::int16_t field; const char* name; } cases[] = {{3, "Brick Hatch"}, {1, "Timber Frame"}, {2, ""},
                                                              {-4, ""}};
    for (const auto& c : cases) {
        w.set_fill_index(c.field);
        EXPECT_EQ(w.fill_name(), c.name) << "fill field " << c.field;
        const Archi_attribute* a = w.fill_attribute();
        // An empty expected name also stands for an expected null attribute.
        EXPECT_EQ(a != nullptr, *c.name != 0) << "fill field " << c.field;
        if (a) {
            EXPECT_EQ(a->type(), attribute_type::fill);
        }
    }
}

TEST_F(Walls_with_host, CopyAtAPointKeepsDirectionAndLengthAndTakesTheOpenings) {
    as_command([&] {
        Archi_wall& w = wall(kStraight);
        const std::size_t elements = host_->model().elements.size();
        std::unique_ptr<Archi_wall> copy(w.place_copy_at(Archi_point(10, 5, 2)));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->start_point(), Archi_point(10, 5, 2));
        // The end moves by the same shift as the start, keeping the original 5 along x, and both
        // ends take the z of the given point.
        EXPECT_EQ(copy->end_point(), Archi_point(15, 5, 2));
        // The copy and its window and door.
        EXPECT_EQ(host_->model().elements.size(), elements + 3);
        // The new openings must belong to the copy; the total above would be the same if they hung
        // on the original wall.
        EXPECT_EQ(host_->model().elements.owned(copy->guid()).size(), 2u);
    });
}

// Replaces the base SetUp instead of extending it, so the project is opened once, with no fills.
// TearDown is inherited.
class Walls_without_fill : public Walls_with_host {
protected:
    void SetUp() override { open(false); }
};

TEST_F(Walls_without_fill, CentrePlanNamesTheMissingFillAndRemovesItsWall) {
    as_command([&] {
        Archi_wall& w = wall(kCurved);
        const std::size_t elements = host_->model().elements.size();
        Archi_poly_collection plan;
        // A try block stands in for EXPECT_THROW because the message and code are checked too.
        // FAIL only returns from the lambda, which must therefore return void.
        try {
            w.centre_plan(plan, false, true);
            FAIL() << "no exception";
        } catch (const Archi_exception& e) {
            EXPECT_EQ(e.details(), "This process requires ArchiCAD to contain at least one fill attribute.  Error "
                                   "reported by Archi_wall::centre_plan.");
            EXPECT_EQ(e.code(), 0);
        }
        // The failed call leaves the project as it was and adds nothing to the caller's
        // collection.
        EXPECT_EQ(host_->model().elements.size(), elements);
        EXPECT_EQ(plan.count(), 0);
    });
}

}  // namespace

// Splines and polylines: a polyline's path with an arc through the host and back, its
// position, a spline whose control points and directions stay as the project holds them,
// and the pens of both.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <numbers>
#include <vector>

#include "drafting/paths.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace mm = api::rec::memo;
namespace sp = api::rec::drafting::spline;
namespace pl = api::rec::drafting::polyline;

// Sends polylines and splines through the host and compares what comes back. A polyline's path is
// loaded on first use and dropped by a refresh, so those tests write through one wrapper and read
// through another. Splines are put into the model directly, byte by byte, because the tests
// compare their point and direction parts as raw bytes after a store or a replace. Other tests
// cover attribute fields and the refusal to write a spline that declares a memo it does not have.
class Paths : public Drafting_host {
protected:
    // A spline of the project with control points (x, y) and their directions (length
    // before, length after, angle), both from entry 1, as the host keeps them.
    API_Guid project_spline(const std::vector<std::array<double, 2>>& points,
                            const std::vector<std::array<double, 3>>& directions) {
        ::host::Element e;
        e.guid = API_Guid::Generate();
        e.type = 23;
        e.layer = 1;
        e.set_field<std::int16_t>(sp::Pen1, 1);
        e.set_field<std::int16_t>(sp::Pen2, 1);
        std::vector<std::uint8_t>& coords = e.memo[mm::Coords];
        // One entry more than there are points: entry 0 stays zero and point i goes to entry i +
        // 1. Three points thus fill four entries.
        coords.assign((points.size() + 1) * mm::CoordSize, 0);
        for (std::size_t i = 0; i < points.size(); ++i)
            std::memcpy(coords.data() + (i + 1) * mm::CoordSize, points[i].data(), mm::CoordSize);
        std::vector<std::uint8_t>& dirs = e.memo[sp::MemoDirections];
        // The same layout with a leading zero entry; each direction is three doubles.
        dirs.assign((directions.size() + 1) * sp::DirectionSize, 0);
        for (std::size_t i = 0; i < directions.size(); ++i)
            std::memcpy(dirs.data() + (i + 1) * sp::DirectionSize, directions[i].data(), sp::DirectionSize);
        EXPECT_NE(model().elements.add(e), nullptr);
        return e.guid;
    }
    // Returns a copy, so a part saved before a store can be compared with the one after it. A
    // missing element or part gives an empty vector.
    std::vector<std::uint8_t> host_part(const API_Guid& g, std::size_t offset) {
        const ::host::Element* e = in_host(g);
        if (!e || !e->memo.count(offset)) return {};
        return e->memo.at(offset);
    }
};

// The order of the list gives the vertex numbers, starting at 0.
Archi_path path_of(std::initializer_list<Archi_path_point> points) {
    Archi_path p(5);
    for (const Archi_path_point& q : points) p.add_path_point(q);
    return p;
}

TEST_F(Paths, APolylineWithAnArcComesBackFromTheHostAsItWasPlaced) {
    as_command([&] {
        const double half_turn = std::numbers::pi;
        Archi_polyline line;
        // An angle belongs to the segment that leaves its point: the half turn at (4, 0) bends the
        // way to (4, 2), and the other segments are straight.
        line.set_path(path_of({Archi_path_point(Archi_point(0, 0, 0), 0, 0), Archi_path_point(Archi_point(4, 0, 0), half_turn, 0),
                               Archi_path_point(Archi_point(4, 2, 0), 0, 0), Archi_path_point(Archi_point(0, 2, 0), 0, 0)}));
        ASSERT_TRUE(line.replace(&plan()));
        EXPECT_EQ(in_host(line.guid())->field<std::int32_t>(pl::PolygonCounts), 4) << "the counts go with the memo";
        EXPECT_EQ(in_host(line.guid())->field<std::int32_t>(pl::PolygonCounts + 8), 1) << "one arc";

        auto read = from_plan(line.guid());
        auto* back = Archi_polyline::as_polyline(read.get());
        ASSERT_NE(back, nullptr) << "the factory makes polylines of type 20";
        EXPECT_FALSE(back->is_loaded());
        // The first call to path() reads the path from the project; until then the wrapper counts
        // as not loaded.
        const Archi_path* path = back->path();
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->size(), 4);
        EXPECT_EQ(path->vertex(1).angle(), half_turn);
        EXPECT_EQ(path->vertex(0).angle(), 0.0);
        EXPECT_EQ(static_cast<const Archi_point&>(path->vertex(3)), Archi_point(0, 2, 0));

        // The half circle from (4, 0) to (4, 2) bulges to x = 5 or x = 3, so the box is not
        // the vertices' box and its centre moves off x = 2.
        Archi_point centre;
        ASSERT_TRUE(back->position(centre));
        // The half circle has its middle at (4, 1) and radius 1, so it does not reach beyond y = 0
        // or y = 2, and the centre's y stays 1.
        EXPECT_DOUBLE_EQ(centre.y(), 1.0);
        EXPECT_NE(centre.x(), 2.0) << "the arc's extreme point counts";
        EXPECT_DOUBLE_EQ(centre.x(), segment_midpoint(path->bounding_box()).x());
    });
}

TEST_F(Paths, APolylinePositionIsTheCentreOfItsBoxAndFalseWithoutAPath) {
    Archi_polyline line(host_record{}, &plan(), nullptr);
    // Filled with a value no result would give, so that a write by the failing call shows.
    Archi_point p(7, 7, 7);
    EXPECT_FALSE(line.position(p));
    EXPECT_EQ(p, Archi_point(7, 7, 7)) << "unchanged";
    line.set_path(path_of({Archi_path_point(Archi_point(0, 0, 0), 0, 0), Archi_path_point(Archi_point(4, 0, 0), 0, 0),
                           Archi_path_point(Archi_point(4, 2, 0), 0, 0)}));
    ASSERT_TRUE(line.position(p));
    // The box spans 0 to 4 and 0 to 2, hence (2, 1). The mean of the three vertices would be about
    // (2.67, 0.67), so the two rules cannot be confused.
    EXPECT_DOUBLE_EQ(p.x(), 2.0);
    EXPECT_DOUBLE_EQ(p.y(), 1.0);
}

TEST_F(Paths, ARefreshedPolylineReadsItsPathAgain) {
    as_command([&] {
        Archi_polyline line;
        line.set_path(path_of({Archi_path_point(Archi_point(0, 0, 0), 0, 0), Archi_path_point(Archi_point(1, 0, 0), 0, 0)}));
        ASSERT_TRUE(line.replace(&plan()));
        auto other = from_plan(line.guid());
        auto* o = Archi_polyline::as_polyline(other.get());
        o->set_path(path_of({Archi_path_point(Archi_point(0, 0, 0), 0, 0), Archi_path_point(Archi_point(9, 0, 0), 0, 0)}));
        ASSERT_TRUE(o->store());
        // The second point is at x = 1 in this wrapper and at x = 9 in the project; the path read
        // after the refresh must show 9.
        ASSERT_TRUE(line.refresh());
        EXPECT_FALSE(line.is_loaded());
        ASSERT_NE(line.path(), nullptr);
        EXPECT_EQ(line.path()->vertex(1).x(), 9.0);

        // The line has its path loaded by now, through the calls to path() just above, yet the
        // copy starts without one.
        Archi_polyline copy(line);
        EXPECT_FALSE(copy.is_loaded()) << "a copy reads the project's path on first use";
    });
}

TEST_F(Paths, APolylineUsesNoPenAndItsSettersLeaveItAlone) {
    host_record r;
    // Offset 104 is a pen field in other drafting types. It and the polyline's line type field
    // both hold 3, so the lookups for 3 below would succeed if either were consulted.
    r.set<std::int16_t>(104, 3);
    r.set<std::int16_t>(pl::LineType, 3);
    Archi_polyline line(r, &plan(), nullptr);
    for (std::int16_t pen : {0, 3})
        EXPECT_FALSE(line.uses_pen(test_attribute(attribute_type::pen, pen))) << pen;
    EXPECT_FALSE(line.uses_line_type(test_attribute(attribute_type::line_type, 3)));
    line.set_pen(test_attribute(attribute_type::pen, 5));
    line.set_line_type(test_attribute(attribute_type::line_type, 5));
    EXPECT_FALSE(line.is_changed());
    // The bytes up to Part are compared as a whole, which also catches a setter writing to some
    // other field there.
    EXPECT_EQ(std::memcmp(line.record().data(), r.data(), pl::Part), 0);
    // The index can still be read, although uses_line_type does not report it.
    EXPECT_EQ(line.line_type_index(), 3);
}

TEST_F(Paths, APolylineNamesItsLineTypeFromTheProjectsAttributes) {
    // Opens a project with two line types. Index 2 resolves to "Dashed"; index 7 is not among them
    // and gives a null attribute and an empty name, not a failure.
    open(R"({
  "stavework_project": 1,
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "line_types": [{"index": 1, "name": "Solid Line"}, {"index": 2, "name": "Dashed"}],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}]
})");
    host_record r;
    r.set<std::int16_t>(pl::LineType, 2);
    Archi_polyline line(r, &plan(), nullptr);
    ASSERT_NE(line.line_type(), nullptr);
    EXPECT_EQ(line.line_type_name(), "Dashed");
    r.set<std::int16_t>(pl::LineType, 7);
    Archi_polyline unknown(r, &plan(), nullptr);
    EXPECT_EQ(unknown.line_type(), nullptr);
    EXPECT_EQ(unknown.line_type_name(), "");
}

TEST_F(Paths, ASplineKeepsThePointsAndDirectionsTheProjectHolds) {
    as_command([&] {
        const API_Guid g = project_spline({{0, 0}, {2, 1}, {4, 0}}, {{0, 1, 0.5}, {1, 1, 0}, {1, 0, -0.5}});
        // Both parts are saved before anything is written, as the reference for the store and the
        // replace below.
        const std::vector<std::uint8_t> points = host_part(g, mm::Coords);
        const std::vector<std::uint8_t> directions = host_part(g, sp::MemoDirections);

        auto read = from_plan(g);
        auto* s = dynamic_cast<Archi_spline*>(read.get());
        ASSERT_NE(s, nullptr) << "the factory makes splines of type 23";
        ASSERT_TRUE(s->has_memo());
        // Only a pen changes, so a store that sent the record without the memo parts would show in
        // the comparisons that follow.
        s->set_pen_2(test_attribute(attribute_type::pen, 6));
        ASSERT_TRUE(s->store()) << "without a memo the project's is read and sent back";
        EXPECT_FALSE(s->is_loaded()) << "the spline's memo part never loads";
        EXPECT_EQ(in_host(g)->field<std::int16_t>(sp::Pen2), 6);
        EXPECT_EQ(host_part(g, mm::Coords), points);
        EXPECT_EQ(host_part(g, sp::MemoDirections), directions);

        // After the replace the spline has a new guid, so the parts are looked up under s->guid()
        // while g finds nothing.
        ASSERT_TRUE(s->replace(&plan()));
        EXPECT_EQ(in_host(g), nullptr) << "a replace makes the spline anew";
        EXPECT_EQ(host_part(s->guid(), mm::Coords), points);
        EXPECT_EQ(host_part(s->guid(), sp::MemoDirections), directions) << "and keeps its directions";
    });
}

TEST_F(Paths, ASplineStoredWithTheCallersMemoTakesItsDirections) {
    as_command([&] {
        const API_Guid g = project_spline({{0, 0}, {4, 0}}, {{0, 1, 0}, {1, 0, 0}});
        auto read = from_plan(g);
        host_memo given;
        // Room for the unused entry 0 and two points.
        ASSERT_TRUE(allocate_memo_part(given, mm::Coords, 3 * mm::CoordSize));
        ASSERT_TRUE(allocate_memo_part(given, sp::MemoDirections, 3 * sp::DirectionSize));
        // Entry 2 is the second point and its first double is x, so the end moves from 4 to 8.
        api::set<double>(memo_part(given, mm::Coords), 2 * mm::CoordSize, 8.0);
        // The angle is the third double of a direction, 16 bytes into the entry.
        api::set<double>(memo_part(given, sp::MemoDirections), 2 * sp::DirectionSize + 16, 1.25);
        ASSERT_TRUE(read->store(nullptr, &given));
        // The memo still belongs to the caller after the store. It is released before the host is
        // read, so the values found there are the host's own.
        dispose_memo(given);
        const std::vector<std::uint8_t> dirs = host_part(g, sp::MemoDirections);
        ASSERT_EQ(dirs.size(), 3 * sp::DirectionSize);
        EXPECT_EQ(api::get<double>(dirs.data(), 2 * sp::DirectionSize + 16), 1.25);
        EXPECT_EQ(api::get<double>(host_part(g, mm::Coords).data(), 2 * mm::CoordSize), 8.0);
    });
}

// A spline placed in the project can fall back on the memo held there. This one has no element to
// read from, so both replace and store refuse.
TEST_F(Paths, AnUnplacedSplineDeclaringAMemoIsNotWritten) {
    Archi_spline spline;
    host_header h = spline.header();
    h.set(api::rec::header::HasMemo, std::uint8_t(1));
    spline.set_header(h);
    const std::size_t log_before = host().log().size();
    EXPECT_FALSE(spline.replace(&plan()));
    EXPECT_FALSE(spline.store());
    EXPECT_EQ(count_of_type(23), 0u);
    EXPECT_EQ(host().log().size(), log_before) << "the host was not asked";
}

TEST_F(Paths, SplinePenSettersWriteTheirOwnFields) {
    struct pen_case {
        const char* what;
        void (*set)(Archi_spline&, const Archi_attribute&);
        // Tells which of the two fields the setter should write; the other must stay 0.
        bool pen1, pen2;
    } cases[] = {{"set_pen", [](Archi_spline& s, const Archi_attribute& a) { s.set_pen(a); }, true, true},
                 {"set_pen_1", [](Archi_spline& s, const Archi_attribute& a) { s.set_pen_1(a); }, true, false},
                 {"set_pen_2", [](Archi_spline& s, const Archi_attribute& a) { s.set_pen_2(a); }, false, true}};
    for (const pen_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new spline for each row, so a field written by the previous setter cannot pass for
        // this one's work.
        Archi_spline s(host_record{}, &plan(), nullptr);
        c.set(s, test_attribute(attribute_type::pen, 4));
        EXPECT_EQ(s.record().get<std::int16_t>(sp::Pen1), c.pen1 ? 4 : 0);
        EXPECT_EQ(s.record().get<std::int16_t>(sp::Pen2), c.pen2 ? 4 : 0);
        EXPECT_TRUE(s.is_changed());
        // Holds for every row, since a match in either field is enough.
        EXPECT_TRUE(s.uses_pen(test_attribute(attribute_type::pen, 4)));
    }
    Archi_spline s(host_record{}, &plan(), nullptr);
    s.set_line_type_1(test_attribute(attribute_type::line_type, 8));
    EXPECT_EQ(s.line_type_index(), 8) << "set_line_type_1 is set_line_type";
}

}  // namespace

// Arcs, lines, hotspots, circles, ellipses, groups and cameras: the class the factory
// chooses, sizes and positions, writes that recreate arcs and circles, line points
// resolved by the host, and attributes that do not apply.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "drafting/arc.h"
#include "drafting/dimension.h"
#include "drafting/lines.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace ac = api::rec::drafting::arc;
namespace cc = api::rec::drafting::circle;
namespace ln = api::rec::drafting::line;

// Adds nothing to the shared host fixture; it groups the tests below. Tests that read or change a
// record build the wrapper over a hand-made host_record, while those that expect a placement or a
// store to succeed run inside as_command.
class Small_elements : public Drafting_host {};

// A record with just its type and its axis ratio set. The ratio's position is passed in because
// arcs and circles keep it in different fields; the caller has to pair type 21 with the arc's
// field and 22 with the circle's, as nothing here checks it.
host_record typed(std::uint32_t type, std::size_t ratio_at, double ratio) {
    host_record r;
    r.set(api::rec::header::Type, type);
    r.set(ratio_at, ratio);
    return r;
}

// The factory is looked up by type, and the class it makes then depends on the ratio in the
// record. The comparison with one is exact: 0.999999 and 1.0000001 already give the elliptic
// classes, so a tolerance in the factory would fail these cases.
TEST_F(Small_elements, AnAxisRatioOfExactlyOneMakesTheCircularClass) {
    struct ratio_case {
        std::uint32_t type;
        std::size_t at;
        double ratio;
        bool elliptic;
    } cases[] = {{21, ac::Ratio, 1.0, false}, {21, ac::Ratio, 0.999999, true}, {21, ac::Ratio, 2.0, true},
                 {22, cc::Ratio, 1.0, false}, {22, cc::Ratio, 0.5, true},      {22, cc::Ratio, 1.0000001, true}};
    for (const ratio_case& c : cases) {
        const element_factory make = factory_of(c.type);
        ASSERT_NE(make, nullptr) << c.type;
        std::unique_ptr<Archi_element> e(make(typed(c.type, c.at, c.ratio), &plan(), nullptr));
        // A cast that yields null counts as circular, so the class tested for has to match the
        // case's type.
        const bool elliptic = c.type == 21 ? dynamic_cast<Archi_ellipse_arc*>(e.get()) != nullptr
                                           : dynamic_cast<Archi_ellipse*>(e.get()) != nullptr;
        EXPECT_EQ(elliptic, c.elliptic) << c.type << " ratio " << c.ratio;
    }
}

// Both sizes are full axes, not radii. An arc of radius 3 and ratio 2 gives a = 6 and b = 3; a
// circle of radius 2 and ratio 0.5 gives a = 4 and b = 8, so a ratio below one makes the second
// axis the longer one.
TEST_F(Small_elements, TheSecondAxisOfAnEllipseIsDividedByTheRatio) {
    struct size_case {
        std::uint32_t type;
        std::size_t radius_at, ratio_at;
        double radius, ratio;
    } cases[] = {{21, ac::Radius, ac::Ratio, 3, 2}, {21, ac::Radius, ac::Ratio, 3, 1},
                 {22, cc::Radius, cc::Ratio, 2, 0.5}, {22, cc::Radius, cc::Ratio, 2, 1}};
    for (const size_case& c : cases) {
        host_record r = typed(c.type, c.ratio_at, c.ratio);
        r.set(c.radius_at, c.radius);
        std::unique_ptr<Archi_element> e(factory_of(c.type)(r, &plan(), nullptr));
        double a = 0, b = 0;
        ASSERT_TRUE(e->size_a(a));
        ASSERT_TRUE(e->size_b(b));
        EXPECT_DOUBLE_EQ(a, 2 * c.radius) << c.type;
        EXPECT_DOUBLE_EQ(b, 2 * c.radius / c.ratio) << c.type;
    }
}

TEST_F(Small_elements, StoringAPlacedArcOrCircleRecreatesIt) {
    as_command([&] {
        std::unique_ptr<Archi_element> made[] = {std::make_unique<Archi_arc>(), std::make_unique<Archi_circle>()};
        for (auto& e : made) {
            ASSERT_TRUE(e->replace(&plan()));
            // Copied before the store, because the store gives the wrapper the guid of the new
            // element.
            const API_Guid first = e->guid();
            ASSERT_TRUE(e->store());
            EXPECT_NE(e->guid(), first) << e->type_id();
            EXPECT_EQ(in_host(first), nullptr) << "the first one is gone";
            EXPECT_EQ(count_of_type(std::int32_t(e->type_id())), 1u);
        }
    });
}

TEST_F(Small_elements, ALineReportsItsMidpointLengthAndNoName) {
    Archi_line line(host_record{}, &plan(), nullptr);
    line.set_points(Archi_point(0, 0, 0), Archi_point(4, 2, 0));
    // The point starts with values of its own: x and y must be overwritten by the midpoint, while
    // the z of 7 must come through untouched.
    Archi_point p(9, 9, 7);
    ASSERT_TRUE(line.position(p));
    EXPECT_EQ(p.x(), 2.0);
    EXPECT_EQ(p.y(), 1.0);
    EXPECT_EQ(p.z(), 7.0);
    double a = 0;
    ASSERT_TRUE(line.size_a(a));
    EXPECT_DOUBLE_EQ(a, std::sqrt(20.0));
    line.set_name("Top plate");
    EXPECT_EQ(line.name(), "");
    EXPECT_FALSE(line.is_changed());
}

TEST_F(Small_elements, LinePointsResolveThroughTheHost) {
    as_command([&] {
        auto line = std::make_unique<Archi_line>();
        line->set_points(Archi_point(1, 2, 0), Archi_point(5, 3, 0));
        ASSERT_TRUE(line->replace(&plan()));
        // Read from the line after it is placed, so the resolved points are compared with what the
        // wrapper itself reports.
        const Archi_point ends[] = {line->begin(), line->end()};
        // Line points count from one: 1 is the beginning and 2 the end, hence the n - 1 into the
        // array. Number 3 is refused, and so is number 1 on a line that was not placed.
        for (int n = 1; n <= 2; ++n) {
            Archi_dimension_point p;
            ASSERT_TRUE(line->line_point(n, p)) << n;
            EXPECT_EQ(p.coordinate_value().x(), ends[n - 1].x());
            EXPECT_EQ(p.position_value().y(), ends[n - 1].y());
        }
        Archi_dimension_point p;
        EXPECT_FALSE(line->line_point(3, p));
        Archi_line unplaced;
        EXPECT_FALSE(unplaced.line_point(1, p));
        Archi_dimension_point untouched;
        EXPECT_FALSE(resolve_element_point(*line, api::rec::drafting::neighbour::HatchVertex, 1, untouched))
            << "a line has no hatch vertices";
    });
}

TEST_F(Small_elements, AttributesOfAHotspotGroupAndCamera) {
    host_record r;
    r.set<std::int16_t>(api::rec::drafting::hotspot::Pen, 3);
    Archi_hotspot hotspot(r, &plan(), nullptr);
    EXPECT_TRUE(hotspot.uses_pen(test_attribute(attribute_type::pen, 3)));
    hotspot.set_line_type(test_attribute(attribute_type::line_type, 5));
    EXPECT_FALSE(hotspot.is_changed());

    Archi_group_type group(host_record{}, &plan(), nullptr);
    Archi_camera camera(host_record{}, &plan(), nullptr);
    // The casts give both wrappers one pointer type, which the braced list needs.
    for (Archi_element* e : {static_cast<Archi_element*>(&group), static_cast<Archi_element*>(&camera)}) {
        e->set_pen(test_attribute(attribute_type::pen, 4));
        EXPECT_FALSE(e->is_changed()) << e->type_id();
        EXPECT_FALSE(e->uses_pen(test_attribute(attribute_type::pen, 0)));
    }
    // Compares the bytes before GroupPart with a blank record, which shows that set_pen wrote
    // nothing there.
    EXPECT_EQ(std::memcmp(group.record().data(), host_record{}.data(), dr::GroupPart), 0);
}

TEST_F(Small_elements, AnUnplacedGroupDeclaringAMemoCannotBeStored) {
    Archi_group_type group;
    EXPECT_FALSE(group.load_memo()) << "its memo part never loads";
    // The header is a copy, so the memo flag takes effect once it is set back. With the flag up
    // and a memo that does not load, replace has to fail before an element reaches the host.
    host_header h = group.header();
    h.set(api::rec::header::HasMemo, std::uint8_t(1));
    group.set_header(h);
    EXPECT_FALSE(group.replace(&plan()));
    EXPECT_EQ(count_of_type(28), 0u);
}

TEST_F(Small_elements, ArcSetNameKeepsFifteenCharactersAndUsesEitherPen) {
    Archi_arc arc(host_record{}, &plan(), nullptr);
    arc.set_name("Trimmer arc over window");
    EXPECT_EQ(arc.name(), std::string("Trimmer arc over window").substr(0, 15));
    arc.set_pen_2(test_attribute(attribute_type::pen, 6));
    EXPECT_TRUE(arc.uses_pen(test_attribute(attribute_type::pen, 6)));
    // The first pen is still zero, so the match on pen 6 above came from the second one.
    EXPECT_EQ(arc.record().get<std::int16_t>(ac::Pen1), 0);
}

}  // namespace

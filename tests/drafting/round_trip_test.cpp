// One table over the drafting types: each wrapper, placed from a small fixture of its memo
// kind (a hatch polygon with a hole, a dimension with five points, a label with a leader, a
// text box at two drawing scales, a detail boundary, a section line with three points),
// sets an attribute in every field of its kind, stores it, comes back from the plan with
// the fields and the memo as written, and takes another writer's change on refresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "elements/drafting/arc.h"
#include "elements/drafting/cut_plane.h"
#include "elements/drafting/detail.h"
#include "elements/drafting/dimension.h"
#include "elements/drafting/hatch.h"
#include "elements/drafting/label.h"
#include "elements/drafting/lines.h"
#include "elements/drafting/text.h"
#include "geometry/poly_collection.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace ht = dr::hatch;
namespace tx = dr::text;
namespace lb = dr::label;
namespace dm = dr::dimension;
namespace ac = dr::arc;
namespace ln = dr::line;
namespace hs = dr::hotspot;
namespace cc = dr::circle;
namespace dt = dr::detail;
namespace cp = dr::cut_plane;

// Declared ahead because the callbacks in round_trip_case take a Round_trip&, while Round_trip
// itself is parameterised on round_trip_case.
class Round_trip;

// One row of the table. place and same_fixture belong together: the second checks the numbers the
// first wrote, so a change to one needs a change to the other. Rows are initialised by position,
// so the member order here is the column order in cases.
struct round_trip_case {
    const char* name;
    // A wrapper of the type, placed in the plan with its fixture.
    std::function<std::unique_ptr<Archi_element>(Round_trip&)> place;
    std::uint32_t kind;               // the attribute type set
    // These are byte offsets into the record the host holds. The test reads each one as a 16-bit
    // integer and expects the same stored value in all of them.
    std::vector<std::size_t> fields;  // every record field of that kind
    // What the fixture put into the memo or the record, as a wrapper reports it.
    std::function<void(Round_trip&, Archi_element&)> same_fixture;
    bool recreated_on_store = false;  // arcs and circles get a new element on each store
};

// The host and its plan come from Drafting_host; the row under test comes from GetParam().
class Round_trip : public Drafting_host, public ::testing::WithParamInterface<round_trip_case> {
public:
    // The placing and checking functions below are free functions, so they reach the plan through
    // this public member.
    Archi_plan& the_plan() { return plan(); }
    // Puts the wrapper in the plan and hands it on as the base type. A failed replace is recorded
    // without stopping, and the wrapper is still returned; the test then stops at its own check of
    // is_placed(). ASSERT_TRUE can't be used here because it needs a function returning void.
    template <class W>
    std::unique_ptr<Archi_element> placed(std::unique_ptr<W> w) {
        EXPECT_TRUE(w->replace(&plan()));
        return w;
    }
};

// The 6 x 4 outline has 4 corners and so has the hole from (2, 1) to (4, 3), which gives the 8
// vertices that same_hatch expects.
Archi_polygon with_hole() {
    Archi_polygon p = rectangle(0, 0, 6, 4);
    p.add_hole(rectangle(2, 1, 4, 3));
    return p;
}

Archi_path three_point_line() {
    Archi_path p(5);
    // The first pair names its type and the list's element type is deduced from it; the other two
    // braces convert to that type.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 3.0}}) p.add_point(Archi_point(x, y, 0.0));
    return p;
}

// A wrapper of another class raises bad_cast, which GoogleTest reports as a failure, so the checks
// that follow can't run on a null pointer. A class derived from W passes too, which
// same_section_line relies on.
template <class W>
W& as(Archi_element& e) {
    auto* w = dynamic_cast<W*>(&e);
    if (!w) throw std::bad_cast();
    return *w;
}

std::unique_ptr<Archi_element> place_hatch(Round_trip& t) {
    auto h = std::make_unique<Archi_hatch>();
    h->set_polygon(with_hole());
    return t.placed(std::move(h));
}
void same_hatch(Round_trip&, Archi_element& e) {
    // The qualified name picks the memo's own polygon; elements also have a polygon() that fills
    // an Archi_poly_collection.
    const Archi_polygon* p = as<Archi_hatch>(e).Archi_polygon_memo::polygon();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hole_count(), 1);
    EXPECT_EQ(p->vertex_count(true), 8);
    double a = 0;
    ASSERT_TRUE(e.size_a(a));
    // The outline's extent in x, 6 - 0; the hole doesn't reduce it.
    EXPECT_DOUBLE_EQ(a, 6.0);
}

std::unique_ptr<Archi_element> place_dimension(Round_trip& t) {
    auto d = std::make_unique<Archi_dimension>();
    // Point i lies at (i, i / 2), so the fifth, at index 4, is (5, 2.5). The points differ, so a
    // lost or reordered one shows.
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(d->add_coordinate(Archi_point(i, 0.5 * i, 0)));
    return t.placed(std::move(d));
}
void same_dimension(Round_trip&, Archi_element& e) {
    auto& d = as<Archi_dimension>(e);
    // The points are part of the memo, so the load has to succeed before they are counted. The
    // count is asserted because point(4) needs all five.
    ASSERT_TRUE(d.load_memo());
    ASSERT_EQ(d.point_count(), 5u);
    EXPECT_DOUBLE_EQ(d.point(4).coordinate_value().x(), 5.0);
    EXPECT_DOUBLE_EQ(d.point(4).coordinate_value().y(), 2.5);
}

std::unique_ptr<Archi_element> place_label(Round_trip& t) {
    auto l = std::make_unique<Archi_label>();
    l->set_text("Stud 4");
    // The second and third points are offsets from the first. They come back as absolute
    // positions: 10 + 0.1 = 10.1 and 10 + 0.3 = 10.3 in x, 5 + 0.1 = 5.1 in y.
    l->set_leader(Archi_point(10, 5, 0), Archi_point(0.1, 0.1, 0), Archi_point(0.3, 0.1, 0));
    return t.placed(std::move(l));
}
void same_label(Round_trip&, Archi_element& e) {
    auto& l = as<Archi_label>(e);
    EXPECT_EQ(l.text().value_or(""), "Stud 4");
    EXPECT_DOUBLE_EQ(l.leader_point(1).x(), 10.1);
    EXPECT_DOUBLE_EQ(l.leader_point(2).x(), 10.3);
    EXPECT_DOUBLE_EQ(l.leader_point(2).y(), 5.1);
}

std::unique_ptr<Archi_element> place_text(Round_trip& t) {
    auto x = std::make_unique<Archi_text>();
    x->set_text("Panel A");
    auto& r = x->record_block();
    // With this anchor and a zero angle, the box that same_text expects is centred on the position
    // (2, 3).
    r.set<std::int32_t>(tx::Anchor, 4);
    r.set<double>(tx::Angle, 0.0);
    r.set<double>(tx::Position, 2.0);
    r.set<double>(tx::Position + 8, 3.0);
    r.set<double>(tx::Width, 10.0);
    r.set<double>(tx::Height, 5.0);
    return t.placed(std::move(x));
}
void same_text(Round_trip& t, Archi_element& e) {
    auto& x = as<Archi_text>(e);
    EXPECT_EQ(x.text().value_or(""), "Panel A");
    // 10 x 5 drawing units: 1 x 0.5 at 1:100, half of that at 1:50.
    const double scale = t.the_plan().drawing_scale();
    for (double s : {100.0, 50.0}) {
        ASSERT_TRUE(t.the_plan().set_drawing_scale(s));
        Archi_rect box;
        ASSERT_TRUE(x.bounding_box(box));
        const double w = 10.0 * s / 1000, h = 5.0 * s / 1000;
        // At 100 the box is 1 wide and 0.5 high, so its left edge is at 1.5 and its top at 3.25.
        // At 50 it is 0.5 by 0.25, with edges at 1.75 and 3.125.
        EXPECT_NEAR(box.min(0), 2.0 - w / 2, 1e-12) << s;
        EXPECT_NEAR(box.max(1), 3.0 + h / 2, 1e-12) << s;
    }
    // The scale belongs to the plan and not to the wrapper, and the test goes on to use the same
    // plan, so the value found on entry is put back.
    ASSERT_TRUE(t.the_plan().set_drawing_scale(scale));
}

std::unique_ptr<Archi_element> place_detail(Round_trip& t) {
    auto d = std::make_unique<Archi_detail>();
    d->set_id(u"F1");
    d->set_polygon(rectangle(0, 0, 3, 2));
    return t.placed(std::move(d));
}
void same_detail(Round_trip&, Archi_element& e) {
    auto& d = as<Archi_detail>(e);
    EXPECT_EQ(d.id(), u"F1");
    ASSERT_TRUE(d.reload_memo());
    EXPECT_DOUBLE_EQ(d.Archi_polygon_memo::polygon()->bounding_box().extent(0), 3.0);
}

// Serves cut planes and elevations alike. same_section_line casts to Archi_cut_plane, so W has to
// be that class or one derived from it.
template <class W>
std::unique_ptr<Archi_element> place_section_line(Round_trip& t) {
    auto c = std::make_unique<W>();
    c->set_path(three_point_line());
    return t.placed(std::move(c));
}
void same_section_line(Round_trip&, Archi_element& e) {
    auto& c = as<Archi_cut_plane>(e);
    c.reload_memo();
    const Archi_path* p = c.path();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), 3);
    // The last of the three points is (5, 3), so a path that lost its end or its order fails here.
    EXPECT_DOUBLE_EQ(p->vertex(2).y(), 3.0);
}

std::unique_ptr<Archi_element> place_arc(Round_trip& t) {
    auto a = std::make_unique<Archi_arc>();
    a->set_origin(Archi_point(1, 2, 0));
    a->set_radius(1.5);
    return t.placed(std::move(a));
}
std::unique_ptr<Archi_element> place_circle(Round_trip& t) {
    auto c = std::make_unique<Archi_circle>();
    c->set_centre(Archi_point(1, 2, 0));
    c->set_radius(1.5);
    return t.placed(std::move(c));
}
// Arcs and circles share this check because both are placed at (1, 2) with radius 1.5. size_a
// answers the diameter, 2 x 1.5 = 3.
void same_round(Round_trip&, Archi_element& e) {
    Archi_point p;
    double a = 0;
    ASSERT_TRUE(e.position(p));
    ASSERT_TRUE(e.size_a(a));
    EXPECT_DOUBLE_EQ(p.y(), 2.0);
    EXPECT_DOUBLE_EQ(a, 3.0);
}

std::unique_ptr<Archi_element> place_line(Round_trip& t) {
    auto l = std::make_unique<Archi_line>();
    l->set_points(Archi_point(0, 0, 0), Archi_point(4, 2, 0));
    return t.placed(std::move(l));
}
std::unique_ptr<Archi_element> place_hotspot(Round_trip& t) {
    auto h = std::make_unique<Archi_hotspot>();
    h->set_position(Archi_point(2, 1, 0));
    return t.placed(std::move(h));
}
// Shared by lines and hotspots. A line answers its midpoint, and (0, 0) to (4, 2) has it at (2,
// 1), which is where the hotspot is placed.
void same_point(Round_trip&, Archi_element& e) {
    Archi_point p;
    ASSERT_TRUE(e.position(p));
    EXPECT_DOUBLE_EQ(p.x(), 2.0);
    EXPECT_DOUBLE_EQ(p.y(), 1.0);
}

// For types placed just as their default constructor leaves them. With no fixture values to
// compare, their rows use nothing_more.
template <class W>
std::unique_ptr<Archi_element> place_plain(Round_trip& t) {
    return t.placed(std::make_unique<W>());
}
void nothing_more(Round_trip&, Archi_element&) {}

constexpr std::uint32_t pen = attribute_type::pen, line_type = attribute_type::line_type;

// Fill and composite rows of the hatch name the same field; the value expected there comes from
// stored_attribute_value, which is given the attribute with its type. A type with several
// attribute kinds has a row for each kind tested.
const round_trip_case cases[] = {
    {"hatch_pens", &place_hatch, pen, {ht::Pen1, ht::Pen2, ht::Pen3, ht::Pen4}, &same_hatch},
    {"hatch_line_type", &place_hatch, line_type, {ht::LineType}, &same_hatch},
    {"hatch_fill", &place_hatch, attribute_type::fill, {ht::Fill}, &same_hatch},
    {"hatch_composite", &place_hatch, attribute_type::composite, {ht::Fill}, &same_hatch},
    {"dimension_pens", &place_dimension, pen, {dm::LinePen, dm::MarkerPen, dm::TextPen}, &same_dimension},
    {"dimension_font", &place_dimension, attribute_type::font, {dm::TextFont}, &same_dimension},
    {"radial_dimension_pens", &place_plain<Archi_dimension_radial>, pen, {dm::Pen1, dm::Pen2, dm::Pen3}, &nothing_more},
    {"level_dimension_pens", &place_plain<Archi_dimension_level>, pen, {dm::Pen1, dm::LevelPen2}, &nothing_more},
    {"angle_dimension_pens", &place_plain<Archi_dimension_angle>, pen, {dm::Pen1, dm::Pen2, dm::Pen3}, &nothing_more},
    {"label_pens", &place_label, pen, {lb::Pen1, lb::Pen2, lb::Pen3}, &same_label},
    {"label_font", &place_label, attribute_type::font, {lb::Font}, &same_label},
    {"text_pen", &place_text, pen, {tx::Pen}, &same_text},
    {"text_font", &place_text, attribute_type::font, {tx::Font}, &same_text},
    {"detail_pen", &place_detail, pen, {dt::Pen}, &same_detail},
    {"detail_line_type", &place_detail, line_type, {dt::LineType}, &same_detail},
    {"cut_plane_pens", &place_section_line<Archi_cut_plane>, pen, {cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}, &same_section_line},
    {"cut_plane_line_type", &place_section_line<Archi_cut_plane>, line_type, {cp::LineType}, &same_section_line},
    {"elevation_pens", &place_section_line<Archi_elevation>, pen, {cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}, &same_section_line},
    {"arc_pens", &place_arc, pen, {ac::Pen1, ac::Pen2}, &same_round, true},
    {"arc_line_type", &place_arc, line_type, {ac::LineType}, &same_round, true},
    {"circle_pen", &place_circle, pen, {cc::Pen}, &same_round, true},
    {"circle_line_type", &place_circle, line_type, {cc::LineType}, &same_round, true},
    {"line_pens", &place_line, pen, {ln::Pen1, ln::Pen2}, &same_point},
    {"line_line_type", &place_line, line_type, {ln::LineType}, &same_point},
    {"hotspot_pen", &place_hotspot, pen, {hs::Pen}, &same_point},
};

TEST_P(Round_trip, AttributeFieldsAndTheFixtureGoThroughStoreAndRefresh) {
    const round_trip_case& c = GetParam();
    std::unique_ptr<Archi_element> e = c.place(*this);
    ASSERT_TRUE(e->is_placed());
    const test_attribute given(c.kind, 7);
    const std::int16_t stored = stored_attribute_value(given);
    // If the fixture already held 7, the later uses_attribute check would pass even when
    // set_attribute did nothing.
    ASSERT_FALSE(e->uses_attribute(&given)) << "the fixture holds other values";

    e->set_attribute(&given);
    EXPECT_TRUE(e->is_changed());
    EXPECT_TRUE(e->uses_attribute(&given));
    ASSERT_TRUE(e->store());
    EXPECT_FALSE(e->is_changed());
    // Looks at the host's own element, past the wrapper. The guid is asked for after the store
    // because arcs and circles have a new element by then.
    const ::host::Element* held = in_host(e->guid());
    ASSERT_NE(held, nullptr);
    for (std::size_t field : c.fields) EXPECT_EQ(held->field<std::int16_t>(field), stored) << "offset " << field;

    std::unique_ptr<Archi_element> read = from_plan(e->guid());
    ASSERT_NE(read, nullptr);
    const Archi_element& made = *read;
    const Archi_element& placed = *e;
    // typeid on a reference to a polymorphic object gives its dynamic class, so this compares the
    // class made from the plan with the class placed.
    EXPECT_EQ(typeid(made), typeid(placed));
    EXPECT_TRUE(read->uses_attribute(&given));
    c.same_fixture(*this, *read);

    // Another wrapper of the element changes it; a refresh takes the change.
    const test_attribute other(c.kind, 9);
    // From here two wrappers name one element: read stores 9 while e still holds 7.
    read->set_attribute(&other);
    ASSERT_TRUE(read->store());
    // The store through read replaced the element, so e names one that no longer exists and its
    // refresh must fail. Nothing is left to compare for these rows.
    if (c.recreated_on_store) {
        EXPECT_FALSE(e->refresh()) << "the element it named is gone";
        return;
    }
    ASSERT_TRUE(e->refresh());
    // Taking over the project's state doesn't count as a change of the wrapper's own.
    EXPECT_FALSE(e->is_changed());
    EXPECT_TRUE(e->uses_attribute(&other));
    EXPECT_FALSE(e->uses_attribute(&given));
    c.same_fixture(*this, *e);
}

// Test names come from the rows, so they have to be unique and use letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Drafting, Round_trip, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<round_trip_case>& info) { return std::string(info.param.name); });

}  // namespace

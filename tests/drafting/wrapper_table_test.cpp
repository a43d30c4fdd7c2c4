// One table over every drafting, path, drawing and structural wrapper type: the record fields
// of each attribute kind the type has, and a small fixture of its memo kind (a hatch polygon
// with a hole, a dimension with five points, a label with a leader, a text box at two drawing
// scales, a detail boundary, a section line with three points, a slab with a hole...).
// Over it run three tests:
//  - per type and kind, a set writes exactly the kind's fields (no other byte of the record
//    part) and a uses finds the value in any of them; a type without such fields is left
//    unchanged;
//  - per type and kind, the fields set on a placed wrapper go through store, come back from
//    the plan with the fixture as written, and another writer's change comes back on refresh;
//  - per type, a wrapper placed from a factory record or from its fixture and changed through
//    a second wrapper (name, layer, pen) comes back with a refresh, and a removed one does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "api/structural_records.h"
#include "drafting/arc.h"
#include "drafting/column.h"
#include "drafting/cut_plane.h"
#include "drafting/detail.h"
#include "drafting/dimension.h"
#include "drafting/drawings.h"
#include "drafting/hatch.h"
#include "drafting/label.h"
#include "drafting/lines.h"
#include "drafting/mesh.h"
#include "drafting/paths.h"
#include "drafting/roof.h"
#include "drafting/slab.h"
#include "drafting/text.h"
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
namespace sp = dr::spline;
namespace pd = dr::placed_drawing;
namespace ws = dr::worksheet;
namespace st = api::rec::structural;

// ---- the attribute kinds ----

struct kind_ops {
    const char* name;
    // The tests pass this to test_attribute to make an attribute of the kind, so it must match the
    // two member functions beside it.
    std::uint32_t attribute;
    // Pointers to members of the base class let one test body drive whichever kind a row names,
    // called as ((*e).*k.uses)(a).
    bool (Archi_element::*uses)(const Archi_attribute&) const;
    void (Archi_element::*set)(const Archi_attribute&);
};
// The rows refer to these objects by address, and has_pens recognises the pen kind by comparing
// with &kind_pen. A copy of the object would not be recognised.
const kind_ops kind_pen{"pen", attribute_type::pen, &Archi_element::uses_pen, &Archi_element::set_pen};
const kind_ops kind_line_type{"line_type", attribute_type::line_type, &Archi_element::uses_line_type, &Archi_element::set_line_type};
const kind_ops kind_fill{"fill", attribute_type::fill, &Archi_element::uses_fill, &Archi_element::set_fill};
const kind_ops kind_composite{"composite", attribute_type::composite, &Archi_element::uses_composite, &Archi_element::set_composite};
const kind_ops kind_material{"material", attribute_type::material, &Archi_element::uses_material, &Archi_element::set_material};
const kind_ops kind_font{"font", attribute_type::font, &Archi_element::uses_font, &Archi_element::set_font};

// Fields are byte offsets into the record, each holding a 16-bit value. An empty list is a claim
// of its own: setting that kind must leave the record as it was.
struct kind_fields {
    const kind_ops* kind;
    std::vector<std::size_t> fields;  // every field set_<kind> writes and uses_<kind> reads
};

// ---- the table's fixture and a type's row ----

class Wrapper_table;
using place_fn = std::function<std::unique_ptr<Archi_element>(Wrapper_table&)>;
using fixture_check = std::function<void(Wrapper_table&, Archi_element&)>;
using bytes_fn = std::vector<unsigned char> (*)(const Archi_element&);

// Rows are filled by position, so a member inserted in the middle shifts the values after it. The
// trailing members have defaults, which lets short rows stop early.
struct wrapper_type {
    const char* name;
    std::uint32_t type;
    bool named;                      // the record holds a name of the element
    bytes_fn bytes;                  // the wrapper's record part
    std::vector<kind_fields> kinds;  // every attribute kind with its fields (none: no fields)
    place_fn place;                  // placed with its fixture; empty: from a factory record
    fixture_check same_fixture;      // what the fixture put in, as a wrapper of it reports it
    bool recreated_on_store = false;  // a store deletes the element and creates it anew
    bool blank_placeable = true;      // a factory record with no more than the type is placed
    // A null pointer skips the check. An empty string does not: the beam row expects type_name()
    // to return exactly that.
    const char* type_name = nullptr;  // the type-name table's name, where it is checked
};

class Wrapper_table : public Drafting_host {
public:
    // The place and check functions are free functions that receive the fixture as an argument,
    // and they reach the plan through this member.
    Archi_plan& the_plan() { return plan(); }
    // The wrapper the factory makes of a record with the type and the default layer and
    // nothing else (arcs and circles with ratio 1, a linear dimension with the two points
    // the host wants of one), or with `from`'s bytes.
    std::unique_ptr<Archi_element> blank(std::uint32_t type, host_record r = host_record{}) {
        // The record is taken by value, so writing the type and layer here does not touch the
        // caller's copy.
        r.set(api::rec::header::Type, type);
        // The layer is filled in just when it is 0, so a layer already given in the record is
        // kept.
        if (r.get<std::int16_t>(api::rec::header::Layer) == 0) r.set<std::int16_t>(api::rec::header::Layer, default_layer());
        if (type == element_type::arc) r.set(ac::Ratio, 1.0);
        if (type == element_type_drafting::circle) r.set(cc::Ratio, 1.0);
        const element_factory make = factory_of(type);
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded,
        // and the condition on the next line keeps a null factory from being called; the caller
        // then gets a null wrapper.
        EXPECT_NE(make, nullptr);
        std::unique_ptr<Archi_element> made(make ? make(r, &plan(), nullptr) : nullptr);
        // The cast alone is not enough to pick the linear dimension, so the type is compared as
        // well.
        if (auto* d = dynamic_cast<Archi_dimension*>(made.get()); d && type == element_type_drafting::dimension)
            d->set_coordinates({Archi_point(0, 0, 0), Archi_point(1, 0, 0)});
        return made;
    }
    // The wrapper placed in the plan, on the default layer when it names none.
    template <class W>
    std::unique_ptr<Archi_element> placed(std::unique_ptr<W> w) {
        // A layer set by the fixture stays; 0 counts as none given.
        if (w->layer() == 0) w->set_layer_index(default_layer());
        // A failed placing is recorded but the wrapper is returned all the same, so the tests
        // assert is_placed() before they go on.
        EXPECT_TRUE(w->replace(&plan()));
        return w;
    }
    // A placed wrapper of the row: its fixture, or else a factory record.
    std::unique_ptr<Archi_element> place(const wrapper_type& t) {
        // An empty std::function converts to false, which sends rows without a place function to
        // the factory record.
        if (t.place) return t.place(*this);
        auto e = blank(t.type);
        EXPECT_TRUE(e->replace(&plan()));
        return e;
    }
    // A row without a check passes here without testing anything, as with the plain dimensions.
    void check_fixture(const wrapper_type& t, Archi_element& e) {
        if (t.same_fixture) t.same_fixture(*this, e);
    }
};

// N is deduced from the record, so the copy is as long as the type's own record part. Being a
// copy, it keeps its values when the wrapper changes later.
template <std::size_t N>
std::vector<unsigned char> bytes_of(const api::Record<N>& r) {
    const auto* p = static_cast<const unsigned char*>(r.data());
    return std::vector<unsigned char>(p, p + N);
}
// Instances of this fit the plain function pointer in the table. A cast to a reference throws
// std::bad_cast if the factory made a wrapper of another class.
template <class W>
std::vector<unsigned char> record_bytes(const Archi_element& e) {
    return bytes_of(dynamic_cast<const W&>(e).record());
}
std::int16_t field16(const std::vector<unsigned char>& bytes, std::size_t at) { return api::get<std::int16_t>(bytes.data(), at); }

// Throws instead of returning null, so a check handed the wrong class of wrapper stops there and
// does not follow a null pointer.
template <class W>
W& as(Archi_element& e) {
    auto* w = dynamic_cast<W*>(&e);
    if (!w) throw std::bad_cast();
    return *w;
}

// ---- the fixtures, one per memo kind ----

Archi_polygon with_hole() {
    // The outline and the hole have four corners each, hence the 8 vertices same_hatch expects
    // when it counts with holes.
    Archi_polygon p = rectangle(0, 0, 6, 4);
    p.add_hole(rectangle(2, 1, 4, 3));
    return p;
}

Archi_path three_point_line() {
    Archi_path p(5);
    // The first pair gives the list its element type; the bare braces after it are converted to
    // that type.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 3.0}}) p.add_point(Archi_point(x, y, 0.0));
    return p;
}

std::unique_ptr<Archi_element> place_hatch(Wrapper_table& t) {
    auto h = std::make_unique<Archi_hatch>();
    h->set_polygon(with_hole());
    return t.placed(std::move(h));
}
void same_hatch(Wrapper_table&, Archi_element& e) {
    // The call names the base class, so it is the memo's own polygon() that runs.
    const Archi_polygon* p = as<Archi_hatch>(e).Archi_polygon_memo::polygon();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hole_count(), 1);
    EXPECT_EQ(p->vertex_count(true), 8);
    double a = 0;
    ASSERT_TRUE(e.size_a(a));
    // The value is the outline's extent in x, from 0 to 6; the hole does not reduce it.
    EXPECT_DOUBLE_EQ(a, 6.0);
}

std::unique_ptr<Archi_element> place_dimension(Wrapper_table& t) {
    auto d = std::make_unique<Archi_dimension>();
    // Point i lies at (i, i / 2), so the fifth one, index 4, is (5, 2.5). An exchange or loss of
    // points would show in that last one.
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(d->add_coordinate(Archi_point(i, 0.5 * i, 0)));
    return t.placed(std::move(d));
}
void same_dimension(Wrapper_table&, Archi_element& e) {
    auto& d = as<Archi_dimension>(e);
    // The points are part of the memo, so it is loaded before they are counted.
    ASSERT_TRUE(d.load_memo());
    ASSERT_EQ(d.point_count(), 5u);
    EXPECT_DOUBLE_EQ(d.point(4).coordinate_value().x(), 5.0);
    EXPECT_DOUBLE_EQ(d.point(4).coordinate_value().y(), 2.5);
}

std::unique_ptr<Archi_element> place_label(Wrapper_table& t) {
    auto l = std::make_unique<Archi_label>();
    l->set_text("Stud 4");
    // The two offsets differ, so swapping or chaining them is noticed. From the begin (10, 5) the
    // points come to 10.1 and 10.3 in x; chained, the last would be 10.4.
    l->set_leader(Archi_point(10, 5, 0), Archi_point(0.1, 0.1, 0), Archi_point(0.3, 0.1, 0));
    return t.placed(std::move(l));
}
void same_label(Wrapper_table&, Archi_element& e) {
    auto& l = as<Archi_label>(e);
    EXPECT_EQ(l.text().value_or(""), "Stud 4");
    EXPECT_DOUBLE_EQ(l.leader_point(1).x(), 10.1);
    EXPECT_DOUBLE_EQ(l.leader_point(2).x(), 10.3);
    EXPECT_DOUBLE_EQ(l.leader_point(2).y(), 5.1);
}

std::unique_ptr<Archi_element> place_text(Wrapper_table& t) {
    auto x = std::make_unique<Archi_text>();
    x->set_text("Panel A");
    auto& r = x->record_block();
    r.set<std::int32_t>(tx::Anchor, 4);
    r.set<double>(tx::Angle, 0.0);
    r.set<double>(tx::Position, 2.0);
    // The position is two doubles in a row, x first and y 8 bytes after it.
    r.set<double>(tx::Position + 8, 3.0);
    r.set<double>(tx::Width, 10.0);
    r.set<double>(tx::Height, 5.0);
    return t.placed(std::move(x));
}
void same_text(Wrapper_table& t, Archi_element& e) {
    auto& x = as<Archi_text>(e);
    EXPECT_EQ(x.text().value_or(""), "Panel A");
    // 10 x 5 drawing units: 1 x 0.5 at 1:100, half of that at 1:50.
    const double scale = t.the_plan().drawing_scale();
    // One wrapper is asked at both scales, so the box has to follow the plan's current scale and
    // not one remembered from placing.
    for (double s : {100.0, 50.0}) {
        ASSERT_TRUE(t.the_plan().set_drawing_scale(s));
        Archi_rect box;
        ASSERT_TRUE(x.bounding_box(box));
        // At 100 the box is 1.0 by 0.5, with its left edge at 2.0 - 0.5 = 1.5 and its top at 3.25.
        // At 50 it is 0.5 by 0.25, which gives 1.75 and 3.125.
        const double w = 10.0 * s / 1000, h = 5.0 * s / 1000;
        EXPECT_NEAR(box.min(0), 2.0 - w / 2, 1e-12) << s;
        EXPECT_NEAR(box.max(1), 3.0 + h / 2, 1e-12) << s;
    }
    // The old scale is put back because a test may run this check again on the same plan and goes
    // on using it afterwards.
    ASSERT_TRUE(t.the_plan().set_drawing_scale(scale));
}

std::unique_ptr<Archi_element> place_detail(Wrapper_table& t) {
    auto d = std::make_unique<Archi_detail>();
    d->set_id(u"F1");
    d->set_polygon(rectangle(0, 0, 3, 2));
    return t.placed(std::move(d));
}
void same_detail(Wrapper_table&, Archi_element& e) {
    auto& d = as<Archi_detail>(e);
    EXPECT_EQ(d.id(), u"F1");
    // The memo is read again first, so the polygon compared is the one the host holds.
    ASSERT_TRUE(d.reload_memo());
    EXPECT_DOUBLE_EQ(d.Archi_polygon_memo::polygon()->bounding_box().extent(0), 3.0);
}

// The cut plane and the elevation take the same path, so one template places both.
template <class W>
std::unique_ptr<Archi_element> place_section_line(Wrapper_table& t) {
    auto c = std::make_unique<W>();
    c->set_path(three_point_line());
    return t.placed(std::move(c));
}
// An elevation passes through this check too, so Archi_elevation has to stay derived from
// Archi_cut_plane; otherwise the cast throws.
void same_section_line(Wrapper_table&, Archi_element& e) {
    auto& c = as<Archi_cut_plane>(e);
    c.reload_memo();
    const Archi_path* p = c.path();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), 3);
    // The last vertex is (5, 3), so y = 3 shows that the path came back complete and in order.
    EXPECT_DOUBLE_EQ(p->vertex(2).y(), 3.0);
}

std::unique_ptr<Archi_element> place_arc(Wrapper_table& t) {
    auto a = std::make_unique<Archi_arc>();
    a->set_origin(Archi_point(1, 2, 0));
    a->set_radius(1.5);
    return t.placed(std::move(a));
}
std::unique_ptr<Archi_element> place_circle(Wrapper_table& t) {
    auto c = std::make_unique<Archi_circle>();
    c->set_centre(Archi_point(1, 2, 0));
    c->set_radius(1.5);
    return t.placed(std::move(c));
}
// Serves arcs and circles alike: both are placed at (1, 2) with radius 1.5, and size_a reports the
// diameter, 3.0.
void same_round(Wrapper_table&, Archi_element& e) {
    Archi_point p;
    double a = 0;
    ASSERT_TRUE(e.position(p));
    ASSERT_TRUE(e.size_a(a));
    EXPECT_DOUBLE_EQ(p.y(), 2.0);
    EXPECT_DOUBLE_EQ(a, 3.0);
}

std::unique_ptr<Archi_element> place_line(Wrapper_table& t) {
    auto l = std::make_unique<Archi_line>();
    l->set_points(Archi_point(0, 0, 0), Archi_point(4, 2, 0));
    return t.placed(std::move(l));
}
std::unique_ptr<Archi_element> place_hotspot(Wrapper_table& t) {
    auto h = std::make_unique<Archi_hotspot>();
    h->set_position(Archi_point(2, 1, 0));
    return t.placed(std::move(h));
}
// Serves the line and the hotspot. A line from (0, 0) to (4, 2) reports its midpoint (2, 1) as its
// position, which is just where the hotspot is placed.
void same_point(Wrapper_table&, Archi_element& e) {
    Archi_point p;
    ASSERT_TRUE(e.position(p));
    EXPECT_DOUBLE_EQ(p.x(), 2.0);
    EXPECT_DOUBLE_EQ(p.y(), 1.0);
}

// For types placed as their default constructor leaves them. Their rows have no fixture check.
template <class W>
std::unique_ptr<Archi_element> place_plain(Wrapper_table& t) {
    return t.placed(std::make_unique<W>());
}

std::unique_ptr<Archi_element> place_slab(Wrapper_table& t) {
    auto s = std::make_unique<Archi_slab>();
    s->set_outline(slab_with_hole());
    return t.placed(std::move(s));
}
std::unique_ptr<Archi_element> place_roof(Wrapper_table& t) {
    // The roof is built from a ready record and memo, where the slab and mesh use set_outline. The
    // outline runs from 0 to 10 in x, the size_a its row expects.
    outline_memo m(st::RoofType, st::roof::PolygonCounts, rectangle(0, -4, 10, 4));
    return t.placed(std::make_unique<Archi_roof>(m.record, m.memo, &t.the_plan()));
}
std::unique_ptr<Archi_element> place_mesh(Wrapper_table& t) {
    auto m = std::make_unique<Archi_mesh>();
    m->set_outline(rectangle(0, 0, 7, 3));
    return t.placed(std::move(m));
}
std::unique_ptr<Archi_element> place_column(Wrapper_table& t) {
    auto c = std::make_unique<Archi_column>();
    c->record_block().set<double>(st::column::SizeA, 0.45);
    return t.placed(std::move(c));
}
std::unique_ptr<Archi_element> place_beam(Wrapper_table& t) {
    auto b = std::make_unique<Archi_beam>();
    b->record_block().set<double>(st::beam::End, 4.0);
    return t.placed(std::move(b));
}
// The expected value is captured by copy because the returned function stays in the table long
// after this call has ended.
fixture_check size_a_is(double expected) {
    return [expected](Wrapper_table&, Archi_element& e) {
        double a = 0;
        ASSERT_TRUE(e.size_a(a));
        EXPECT_DOUBLE_EQ(a, expected);
    };
}

// ---- the table ----

kind_fields pens(std::vector<std::size_t> f) { return {&kind_pen, std::move(f)}; }
kind_fields line_types(std::vector<std::size_t> f) { return {&kind_line_type, std::move(f)}; }

const std::vector<wrapper_type>& wrappers() {
    // The table is built on the first call and lives until the program ends. Test parameters hold
    // pointers to its rows and their kinds, so it must not be copied, changed or rebuilt. Fill and
    // composite share offsets in the hatch, slab, roof, mesh and column rows, because one field
    // holds either of them.
    static const std::vector<wrapper_type> table = {
        {"hatch", element_type_drafting::hatch, true, &record_bytes<Archi_hatch>,
         {pens({ht::Pen1, ht::Pen2, ht::Pen3, ht::Pen4}), line_types({ht::LineType}), {&kind_fill, {ht::Fill}},
          {&kind_composite, {ht::Fill}}},
         &place_hatch, &same_hatch},
        {"dimension", element_type_drafting::dimension, false, &record_bytes<Archi_dimension>,
         {pens({dm::LinePen, dm::MarkerPen, dm::TextPen}), {&kind_font, {dm::TextFont}}}, &place_dimension, &same_dimension},
        {"radial_dimension", element_type_drafting::radial_dimension, false, &record_bytes<Archi_dimension_radial>,
         {pens({dm::Pen1, dm::Pen2, dm::Pen3})}, &place_plain<Archi_dimension_radial>, nullptr},
        {"level_dimension", element_type_drafting::level_dimension, false, &record_bytes<Archi_dimension_level>,
         {pens({dm::Pen1, dm::LevelPen2})}, &place_plain<Archi_dimension_level>, nullptr},
        {"angle_dimension", element_type_drafting::angle_dimension, false, &record_bytes<Archi_dimension_angle>,
         {pens({dm::Pen1, dm::Pen2, dm::Pen3})}, &place_plain<Archi_dimension_angle>, nullptr},
        {"label", element_type_drafting::label, false, &record_bytes<Archi_label>,
         {pens({lb::Pen1, lb::Pen2, lb::Pen3}), {&kind_font, {lb::Font}}}, &place_label, &same_label},
        {"text", element_type_drafting::text, false, &record_bytes<Archi_text>, {pens({tx::Pen}), {&kind_font, {tx::Font}}},
         &place_text, &same_text},
        {"detail", element_type::detail, false, &record_bytes<Archi_detail>, {pens({dt::Pen}), line_types({dt::LineType})},
         &place_detail, &same_detail},
        {"cut_plane", element_type::cut_plane, false, &record_bytes<Archi_cut_plane>,
         {pens({cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}), line_types({cp::LineType})},
         &place_section_line<Archi_cut_plane>, &same_section_line},
        {"elevation", element_type::elevation, false, &record_bytes<Archi_elevation>,
         {pens({cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}), line_types({cp::LineType})},
         &place_section_line<Archi_elevation>, &same_section_line},
        {"arc", element_type::arc, true, &record_bytes<Archi_arc>, {pens({ac::Pen1, ac::Pen2}), line_types({ac::LineType})},
         &place_arc, &same_round, true},
        {"circle", element_type_drafting::circle, true, &record_bytes<Archi_circle>, {pens({cc::Pen}), line_types({cc::LineType})},
         &place_circle, &same_round, true},
        {"line", element_type_drafting::line, false, &record_bytes<Archi_line>, {pens({ln::Pen1, ln::Pen2}), line_types({ln::LineType})},
         &place_line, &same_point},
        {"hotspot", element_type_drafting::hotspot, false, &record_bytes<Archi_hotspot>, {pens({hs::Pen})}, &place_hotspot,
         &same_point},
        {"polyline", element_type_paths::polyline, true, &record_bytes<Archi_polyline>, {pens({}), line_types({})}, nullptr,
         nullptr},
        {"spline", element_type_paths::spline, true, &record_bytes<Archi_spline>, {pens({sp::Pen1, sp::Pen2}), line_types({sp::LineType})},
         nullptr, nullptr},
        {"placed_drawing", element_type_drawings::placed_drawing, false, &record_bytes<Archi_placed_drawing>,
         {pens({pd::Pen}), line_types({pd::LineType})}, nullptr, nullptr},
        {"worksheet", element_type_drawings::worksheet, false, &record_bytes<Archi_worksheet>, {pens({ws::Pen}), line_types({ws::LineType})},
         nullptr, nullptr},
        {"slab", st::SlabType, true, &record_bytes<Archi_slab>,
         {pens({104, 110, 112, 114}), {&kind_material, {118, 120, 122}}, line_types({106}), {&kind_fill, {108}},
          {&kind_composite, {108}}},
         &place_slab, size_a_is(10.0), false, true, "Slab"},
        {"roof", st::RoofType, true, &record_bytes<Archi_roof>,
         {pens({104, 110, 112, 114}), {&kind_material, {118, 120, 122}}, line_types({106}), {&kind_fill, {108}},
          {&kind_composite, {108}}},
         &place_roof, size_a_is(10.0), false, true, "Roof"},
        {"mesh", st::MeshType, true, &record_bytes<Archi_mesh>,
         {pens({104, 106, 112, 114, 116}), {&kind_material, {118, 120, 122}}, line_types({108}), {&kind_fill, {110}},
          {&kind_composite, {110}}},
         &place_mesh, size_a_is(7.0), false, true, "Mesh"},
        {"column", st::ColumnType, true, &record_bytes<Archi_column>,
         {pens({104, 108, 110, 112, 116, 118}), {&kind_material, {124}}, line_types({122}), {&kind_fill, {106, 114}},
          {&kind_composite, {106, 114}}},
         &place_column, size_a_is(0.45), false, true, "Column"},
        // Pen 2 of a beam is its own setter's, not a pen of the kind; a beam has no composite.
        {"beam", st::BeamType, true, &record_bytes<Archi_beam>,
         {pens({104, 112, 114, 116}), {&kind_material, {120, 122, 124, 126, 128}}, line_types({106, 110, 130}),
          {&kind_fill, {118}}, {&kind_composite, {}}},
         &place_beam, size_a_is(4.0), false, true, ""},
    };
    return table;
}

struct field_case {
    const wrapper_type* type;
    const kind_fields* kind;
    // Fields of the type's other kinds, which a set of this kind leaves alone.
    std::vector<std::size_t> other_fields;
};

std::vector<field_case> field_cases() {
    std::vector<field_case> out;
    for (const wrapper_type& t : wrappers()) {
        for (const kind_fields& k : t.kinds) {
            // For a slab's pens the other fields are 118, 120, 122, 106 and 108. Offset 108 is
            // collected twice, for fill and for composite, which just checks it again. For the
            // slab's fill, 108 is left out although composite lists it too, since setting the fill
            // does write there.
            field_case c{&t, &k, {}};
            for (const kind_fields& o : t.kinds)
                for (std::size_t at : o.fields)
                    if (std::find(k.fields.begin(), k.fields.end(), at) == k.fields.end()) c.other_fields.push_back(at);
            out.push_back(std::move(c));
        }
    }
    return out;
}

// ---- per type and kind: the fields ----

class Attribute_fields : public Wrapper_table, public ::testing::WithParamInterface<field_case> {};

TEST_P(Attribute_fields, SetWritesExactlyTheKindsFieldsAndUsesFindsTheValueInAnyOfThem) {
    as_command([&] {
        const wrapper_type& t = *GetParam().type;
        const kind_ops& k = *GetParam().kind->kind;
        const std::vector<std::size_t>& fields = GetParam().kind->fields;
        // The second attribute is of the same kind with another index, and shows later that uses
        // compares the value and does not merely find a field in use.
        const test_attribute a(k.attribute, 12), other(k.attribute, 13);
        // The record's number for an attribute depends on its kind as well as its index, so the
        // helper is asked for it instead of comparing with 12.
        const std::int16_t v = stored_attribute_value(a);

        auto e = blank(t.type);
        ASSERT_NE(e, nullptr);
        ASSERT_FALSE(e->is_changed());
        // Without this check a blank record that already held the value would let the later uses
        // test pass with a setter that does nothing.
        EXPECT_FALSE(((*e).*k.uses)(a));
        const std::vector<unsigned char> before = t.bytes(*e);
        ((*e).*k.set)(a);
        std::vector<unsigned char> bytes = t.bytes(*e);
        for (std::size_t at : fields) {
            EXPECT_EQ(field16(bytes, at), v) << "field " << at;
            // Clearing the field in the copy brings it back to its blank value, so what still
            // differs from the earlier bytes was written by mistake. For a slab's pens, 104, 110,
            // 112 and 114 are checked and cleared in turn. This relies on blank() leaving these
            // fields at 0.
            api::set<std::int16_t>(bytes.data(), at, 0);
        }
        EXPECT_EQ(bytes, before) << "no other byte changed";
        EXPECT_EQ(e->is_changed(), !fields.empty()) << "a type without such fields is left unchanged";
        EXPECT_EQ(((*e).*k.uses)(a), !fields.empty());

        if (t.blank_placeable) {
            ASSERT_TRUE(e->replace(&plan()));
            // Looks at the element in the host itself, so a placing that drops or moves a field is
            // not hidden by the wrapper's own record.
            const ::host::Element* in = in_host(e->guid());
            ASSERT_NE(in, nullptr);
            for (std::size_t at : fields) EXPECT_EQ(in->field<std::int16_t>(at), v) << "field " << at;
            for (std::size_t at : GetParam().other_fields) EXPECT_EQ(in->field<std::int16_t>(at), 0) << "other field " << at;
        }

        for (std::size_t at : fields) {
            // One field at a time holds the value, so a uses function that skips one of its fields
            // fails at that offset.
            host_record r;
            r.set<std::int16_t>(at, v);
            auto held = blank(t.type, r);
            EXPECT_TRUE(((*held).*k.uses)(a)) << "field " << at;
            EXPECT_FALSE(((*held).*k.uses)(other)) << "field " << at;
        }
    });
}

// ---- per type and kind: store and refresh ----

class Attribute_round_trip : public Wrapper_table, public ::testing::WithParamInterface<field_case> {};

TEST_P(Attribute_round_trip, FieldsAndTheFixtureGoThroughStoreAndRefresh) {
    as_command([&] {
        const wrapper_type& t = *GetParam().type;
        const std::uint32_t kind = GetParam().kind->kind->attribute;
        const std::vector<std::size_t>& fields = GetParam().kind->fields;
        std::unique_ptr<Archi_element> e = place(t);
        ASSERT_TRUE(e->is_placed());
        const test_attribute given(kind, 7);
        const std::int16_t stored = stored_attribute_value(given);
        // If the fixture held this value from the start, the checks after set_attribute would
        // prove nothing.
        ASSERT_FALSE(e->uses_attribute(&given)) << "the fixture holds other values";
        std::vector<std::int16_t> others;
        // Unlike a blank record, a fixture may have nonzero values in these fields, so they are
        // noted before the set and compared after the store.
        for (std::size_t at : GetParam().other_fields) others.push_back(in_host(e->guid())->field<std::int16_t>(at));

        e->set_attribute(&given);
        EXPECT_EQ(e->is_changed(), !fields.empty());
        EXPECT_EQ(e->uses_attribute(&given), !fields.empty());
        ASSERT_TRUE(e->store());
        EXPECT_FALSE(e->is_changed());
        // The element is looked up after the store because arcs and circles are created anew by
        // it. The wrapper's guid must by then name the new element.
        const ::host::Element* held = in_host(e->guid());
        ASSERT_NE(held, nullptr);
        for (std::size_t field : fields) EXPECT_EQ(held->field<std::int16_t>(field), stored) << "offset " << field;
        for (std::size_t i = 0; i < others.size(); ++i)
            EXPECT_EQ(held->field<std::int16_t>(GetParam().other_fields[i]), others[i]) << "other field " << GetParam().other_fields[i];

        std::unique_ptr<Archi_element> read = from_plan(e->guid());
        ASSERT_NE(read, nullptr);
        const Archi_element& made = *read;
        const Archi_element& placed = *e;
        // On a reference to a polymorphic class, typeid gives the class of the object itself, so
        // the factory must make the same class and not merely one that casts to it.
        EXPECT_EQ(typeid(made), typeid(placed));
        EXPECT_EQ(read->uses_attribute(&given), !fields.empty());
        check_fixture(t, *read);
        // This leaves the lambda. A type without fields of the kind has nothing a second wrapper
        // could change.
        if (fields.empty()) return;

        // Another wrapper of the element changes it; a refresh takes the change.
        const test_attribute other(kind, 9);
        read->set_attribute(&other);
        ASSERT_TRUE(read->store());
        // For these types the second wrapper's store has deleted the element that e refers to, so
        // e must report a failed refresh and there is nothing further to compare.
        if (t.recreated_on_store) {
            EXPECT_FALSE(e->refresh()) << "the element it named is gone";
            return;
        }
        ASSERT_TRUE(e->refresh());
        EXPECT_FALSE(e->is_changed());
        EXPECT_TRUE(e->uses_attribute(&other));
        // Fields still at 7 after the refresh would be caught here, even if another one had taken
        // the 9.
        EXPECT_FALSE(e->uses_attribute(&given));
        check_fixture(t, *e);
    });
}

// GoogleTest wants names that are unique in the suite and made of letters, digits and underscores,
// as in slab_fill. Row and kind names have to keep to that.
std::string field_case_name(const ::testing::TestParamInfo<field_case>& info) {
    return std::string(info.param.type->name) + "_" + info.param.kind->kind->name;
}

INSTANTIATE_TEST_SUITE_P(Wrappers, Attribute_fields, ::testing::ValuesIn(field_cases()), field_case_name);
INSTANTIATE_TEST_SUITE_P(Wrappers, Attribute_round_trip, ::testing::ValuesIn(field_cases()), field_case_name);

// ---- per type: a change through a second wrapper ----

class Wrapper_refresh : public Wrapper_table, public ::testing::WithParamInterface<const wrapper_type*> {
protected:
    // A row may list the pen kind with no fields, as the polyline does, so the kind being present
    // is not enough.
    bool has_pens() const {
        for (const kind_fields& k : GetParam()->kinds)
            if (k.kind == &kind_pen && !k.fields.empty()) return true;
        return false;
    }
    // Runs one element through its whole life: placed and named, read by a second wrapper, changed
    // and stored there, refreshed, then removed. The two ways in differ in when the name reaches
    // the host.
    void changed_through_another_wrapper(bool from_fixture) {
        const wrapper_type& t = *GetParam();
        const test_attribute six(attribute_type::pen, 6);
        // The row's place function is called directly, so a row without one must not come here
        // with from_fixture set; wrapper_rows(true) leaves such rows out.
        std::unique_ptr<Archi_element> e = from_fixture ? t.place(*this) : blank(t.type);
        // A blank wrapper is not placed yet, so its name goes in with replace below. A fixture is
        // already in the plan, and its name gets there with the store further down.
        if (t.named) e->set_name("Level 2 deck");
        if (!from_fixture) {
            ASSERT_TRUE(e->replace(&plan()));
        }
        ASSERT_TRUE(e->is_placed());
        ASSERT_EQ(count_of_type(std::int32_t(t.type)), 1u);
        EXPECT_EQ(in_host(e->guid())->type, std::int32_t(t.type));
        if (from_fixture) {
            ASSERT_TRUE(e->store());
        }

        auto other = from_plan(e->guid());
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->type_id(), t.type);
        if (t.type_name) {
            EXPECT_EQ(other->type_name(), t.type_name);
        }
        EXPECT_EQ(other->name(), t.named ? "Level 2 deck" : "");
        EXPECT_FALSE(other->is_changed());
        // Layer, name flags or other record bytes that the host altered on the way would show
        // here, including ones that no getter above reads.
        EXPECT_EQ(t.bytes(*other), t.bytes(*e)) << "the record part comes back as stored";
        if (from_fixture) {
            check_fixture(t, *other);
        }

        if (t.named) other->set_name("Renamed");
        other->set_layer_index(2);
        if (has_pens()) other->set_pen(six);
        ASSERT_TRUE(other->store());
        EXPECT_FALSE(other->is_changed());
        // The count stays at 1 for recreated types as well: the store that makes the new element
        // must also take away the old one.
        EXPECT_EQ(count_of_type(std::int32_t(t.type)), 1u);

        // Normally the first wrapper, which did not make the change, is refreshed to pick it up.
        // Where the store replaced the element, just the second wrapper still names a living one.
        Archi_element& reader = t.recreated_on_store ? *other : *e;
        if (t.recreated_on_store) {
            EXPECT_FALSE(e->refresh()) << "the first element is gone";
        }
        ASSERT_TRUE(reader.refresh());
        EXPECT_FALSE(reader.is_changed());
        EXPECT_EQ(reader.name(), t.named ? "Renamed" : "");
        EXPECT_EQ(reader.layer(), 2);
        if (has_pens()) {
            EXPECT_TRUE(reader.uses_pen(six));
        }
        // The cast gives null for wrappers without a memo. This has to come before check_fixture,
        // which may load the memo again and so turn the flag back on.
        if (auto* memo = dynamic_cast<Archi_memo*>(&reader)) {
            EXPECT_FALSE(memo->is_loaded()) << "memo parts read again on next use";
        }
        if (from_fixture) {
            check_fixture(t, reader);
        }

        ASSERT_TRUE(reader.remove());
        EXPECT_EQ(count_of_type(std::int32_t(t.type)), 0u);
        EXPECT_FALSE(reader.refresh()) << "an element no longer in the project";
    }
};

// GoogleTest ties parameters to a suite, so the two empty classes give the shared body two suites,
// each with its own choice of rows.
class Factory_record_refresh : public Wrapper_refresh {};
class Fixture_refresh : public Wrapper_refresh {};

TEST_P(Factory_record_refresh, ChangedThroughAnotherWrapperItComesBackWithARefresh) {
    as_command([&] { changed_through_another_wrapper(false); });
}
TEST_P(Fixture_refresh, ChangedThroughAnotherWrapperItComesBackWithARefresh) {
    as_command([&] { changed_through_another_wrapper(true); });
}

// Every type the host places from a factory record alone, and every type with a fixture.
std::vector<const wrapper_type*> wrapper_rows(bool with_fixture) {
    // The pointers lead into the static table, so they stay valid after this vector is gone.
    std::vector<const wrapper_type*> out;
    for (const wrapper_type& t : wrappers())
        if (with_fixture ? bool(t.place) : t.blank_placeable) out.push_back(&t);
    return out;
}
// Row names become test names here without a kind added, so two rows must not share one.
std::string row_name(const ::testing::TestParamInfo<const wrapper_type*>& info) { return info.param->name; }

INSTANTIATE_TEST_SUITE_P(Wrappers, Factory_record_refresh, ::testing::ValuesIn(wrapper_rows(false)), row_name);
INSTANTIATE_TEST_SUITE_P(Wrappers, Fixture_refresh, ::testing::ValuesIn(wrapper_rows(true)), row_name);

}  // namespace

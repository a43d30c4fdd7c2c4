// Slabs, roofs, meshes, columns and beams beyond the wrapper table (wrapper_table_test.cpp):
// their own setters, the fill field's fill or composite, a slab's hole through the host, a
// store after a refresh, the roof plane, mesh level lines and heights, and column and beam
// measures.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "api/structural_records.h"
#include "drafting/column.h"
#include "drafting/mesh.h"
#include "drafting/roof.h"
#include "drafting/slab.h"
#include "elements/polygon_records.h"
#include "geometry/poly_collection.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace st = api::rec::structural;

// Fills 3, 5 and 6, composites 2, 3 and 4, and a second story at 2.8.
const char* structural_plan = R"({
  "stavework_project": 1,
  "stories": [{"index": 0, "level": 0.0, "name": "Ground Floor"}, {"index": 1, "level": 2.8, "name": "First Floor"}],
  "layers": [{"index": 1, "name": "ArchiCAD Layer"}],
  "fills": [{"index": 3, "name": "Insulation"}, {"index": 5, "name": "Concrete"}, {"index": 6, "name": "Earth"}],
  "composites": [
    {"index": 2, "name": "Block 190", "skins": [{"thickness": 0.19, "fill": 5}]},
    {"index": 3, "name": "Slab 250", "skins": [{"thickness": 0.25, "core": true, "fill": 5}]},
    {"index": 4, "name": "Terrain", "skins": [{"thickness": 0.5, "fill": 6}]}
  ],
  "databases": [{"type": 1, "index": 0, "number": 1, "name": "Floor Plan"}],
  "database": {"type": 1, "index": 0},
  "window": {"type": 1, "index": 0}
})";

// Opens a project with known fills, composites and stories, so tests can name an index that exists
// or one that doesn't, such as fill 9 or story 7.
class Structural : public Drafting_host {
protected:
    void SetUp() override {
        // The base class sets up first; the plan is then opened on top of that.
        Drafting_host::SetUp();
        open(structural_plan);
    }
    // The wrapper the factory makes of a record of the type (all other bytes zero).
    std::unique_ptr<Archi_element> of_type(std::uint32_t type, const host_record& from = host_record{}) {
        // A copy, so the caller's record keeps its own type and can be used again.
        host_record r = from;
        r.set(api::rec::header::Type, type);
        // The factory gets no memo, so a wrapper made here has a record but no outline, level
        // lines or gables. The raw pointer it returns is owned by the unique_ptr from then on.
        return std::unique_ptr<Archi_element>(factory_of(type)(r, &plan(), nullptr));
    }
};

// A wrapper's record part in bytes, for comparing what a setter touched (columns keep as
// many bytes as slabs, beams as many as roofs).
template <std::size_t N>
bool take_bytes(const Archi_element& e, std::vector<unsigned char>& out) {
    // The cast succeeds when the wrapper's record part has exactly N bytes. Otherwise the function
    // answers false and leaves out alone, so part_bytes can try one size after another.
    const auto* r = dynamic_cast<const Archi_record_element<N>*>(&e);
    if (!r) return false;
    const auto* p = static_cast<const unsigned char*>(r->record().data());
    out.assign(p, p + N);
    return true;
}
// Tries three record sizes and stops at the first that fits; a column matches the slab size and a
// beam the roof size. A wrapper of any other size fails the expectation and gives an empty vector.
std::vector<unsigned char> part_bytes(const Archi_element& e) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(take_bytes<st::SlabPart>(e, out) || take_bytes<st::RoofPart>(e, out) || take_bytes<st::MeshPart>(e, out));
    return out;
}

std::int16_t field16(const std::vector<unsigned char>& bytes, std::size_t at) { return api::get<std::int16_t>(bytes.data(), at); }

// ---- own setters ----

using setter = std::function<void(Archi_element&, const Archi_attribute&)>;
// Turns a setter of a concrete class into one that takes the base type, so setters of five classes
// fit one table. The cast is on a reference, so a row whose type number and class disagree throws
// bad_cast.
template <class T>
setter own(void (T::*f)(const Archi_attribute&)) {
    return [f](Archi_element& e, const Archi_attribute& a) { (dynamic_cast<T&>(e).*f)(a); };
}

// type is the number put into the record header, and field is the byte offset, within the
// wrapper's record part, of the 16-bit value the setter should write.
struct own_case {
    const char* what;
    std::uint32_t type;
    setter set;
    std::size_t field;
};

TEST_F(Structural, EachOwnSetterStoresTheSignedIndexInItsOneField) {
    using S = Archi_slab;
    using R = Archi_roof;
    using M = Archi_mesh;
    using C = Archi_column;
    using B = Archi_beam;
    // Several setters share a field: slab fill 1 and fill 2 both write offset 108, and column
    // fills 1 and 2 write 106 while fills 3 and 4 write 114. The offsets are written as plain
    // numbers, so a changed layout constant makes the row fail instead of moving along with it.
    const own_case cases[] = {
        {"slab fill 1", 8, own(&S::set_fill_1), 108},      {"slab fill 2", 8, own(&S::set_fill_2), 108},
        {"slab line type 1", 8, own(&S::set_line_type_1), 106},
        {"slab material 1", 8, own(&S::set_material_1), 118}, {"slab material 2", 8, own(&S::set_material_2), 120},
        {"slab material 3", 8, own(&S::set_material_3), 122}, {"slab pen 1", 8, own(&S::set_pen_1), 104},
        {"slab pen 2", 8, own(&S::set_pen_2), 110},        {"slab pen 3", 8, own(&S::set_pen_3), 112},
        {"slab pen 4", 8, own(&S::set_pen_4), 114},
        {"roof fill 1", 9, own(&R::set_fill_1), 108},      {"roof fill 2", 9, own(&R::set_fill_2), 108},
        {"roof line type 1", 9, own(&R::set_line_type_1), 106},
        {"roof material 3", 9, own(&R::set_material_3), 122}, {"roof pen 4", 9, own(&R::set_pen_4), 114},
        {"mesh material 1", 10, own(&M::set_material_1), 118}, {"mesh material 2", 10, own(&M::set_material_2), 120},
        {"mesh material 3", 10, own(&M::set_material_3), 122}, {"mesh fill 1", 10, own(&M::set_fill_1), 110},
        {"mesh fill 2", 10, own(&M::set_fill_2), 110},      {"mesh line type 1", 10, own(&M::set_line_type_1), 108},
        {"mesh pen 1", 10, own(&M::set_pen_1), 104},        {"mesh pen 2", 10, own(&M::set_pen_2), 106},
        {"mesh pen 3", 10, own(&M::set_pen_3), 112},        {"mesh pen 4", 10, own(&M::set_pen_4), 114},
        {"mesh pen 5", 10, own(&M::set_pen_5), 116},
        {"column fill 1", 2, own(&C::set_fill_1), 106},    {"column fill 2", 2, own(&C::set_fill_2), 106},
        {"column fill 3", 2, own(&C::set_fill_3), 114},    {"column fill 4", 2, own(&C::set_fill_4), 114},
        {"column line type 1", 2, own(&C::set_line_type_1), 122},
        {"column material 1", 2, own(&C::set_material_1), 124},
        {"column pen 1", 2, own(&C::set_pen_1), 104},      {"column pen 2", 2, own(&C::set_pen_2), 108},
        {"column pen 3", 2, own(&C::set_pen_3), 110},      {"column pen 4", 2, own(&C::set_pen_4), 112},
        {"column pen 5", 2, own(&C::set_pen_5), 116},      {"column pen 6", 2, own(&C::set_pen_6), 118},
        {"beam fill 1", 3, own(&B::set_fill_1), 118},      {"beam line type 1", 3, own(&B::set_line_type_1), 106},
        {"beam line type 2", 3, own(&B::set_line_type_2), 110}, {"beam line type 3", 3, own(&B::set_line_type_3), 130},
        {"beam material 1", 3, own(&B::set_material_1), 120}, {"beam material 2", 3, own(&B::set_material_2), 122},
        {"beam material 3", 3, own(&B::set_material_3), 124}, {"beam material 4", 3, own(&B::set_material_4), 126},
        {"beam material 5", 3, own(&B::set_material_5), 128}, {"beam pen 1", 3, own(&B::set_pen_1), 104},
        {"beam pen 2", 3, own(&B::set_pen_2), 108},        {"beam pen 3", 3, own(&B::set_pen_3), 112},
        {"beam pen 4", 3, own(&B::set_pen_4), 114},        {"beam pen 5", 3, own(&B::set_pen_5), 116},
    };
    for (const own_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new wrapper for each row, so no row sees what an earlier setter wrote.
        auto e = of_type(c.type);
        const std::vector<unsigned char> before = part_bytes(*e);
        // The same fill attribute goes to all the setters, pens and materials included. These
        // setters are expected to take the index from it whatever its type.
        const test_attribute a(attribute_type::fill, 9);
        c.set(*e, a);
        std::vector<unsigned char> bytes = part_bytes(*e);
        EXPECT_EQ(field16(bytes, c.field), 9);
        // The record started as zeros, so putting 0 back in the one field should restore it
        // completely. Comparing the whole part then finds a write at any other offset.
        api::set<std::int16_t>(bytes.data(), c.field, 0);
        EXPECT_EQ(bytes, before) << "no other byte changed";
        EXPECT_TRUE(e->is_changed());
    }
}

TEST_F(Structural, TheBeamsPenTwoIsNotAPenOfTheKind) {
    host_record r;
    // Pens 1, 3, 4 and 5 hold 4, so uses_pen could answer true for 7 only by looking at pen 2.
    for (std::size_t at : {st::beam::Pen1, st::beam::Pen3, st::beam::Pen4, st::beam::Pen5}) r.set<std::int16_t>(at, 4);
    auto e = of_type(st::BeamType, r);
    auto& beam = dynamic_cast<Archi_beam&>(*e);
    const test_attribute seven(attribute_type::pen, 7);
    // The own setter does reach the field, but the queries and setters that work on all pens of
    // the beam pass it by.
    beam.set_pen_2(seven);
    EXPECT_EQ(beam.record().get<std::int16_t>(st::beam::Pen2), 7);
    EXPECT_FALSE(beam.uses_pen(seven));
    beam.set_pen(test_attribute(attribute_type::pen, 8));
    EXPECT_EQ(beam.record().get<std::int16_t>(st::beam::Pen2), 7) << "set_pen leaves pen 2";
}

// ---- fill field: a fill or a composite ----

struct fill_case {
    const char* what;
    std::uint32_t type;
    std::size_t field;
    // The raw 16-bit value placed at field: positive for a fill, negative for a composite.
    std::int16_t value;
    // Passed to fill_index and fill_attribute. It matters for columns, which have two fill fields:
    // 0 reads the one at offset 106, while 1 and 7 both read the one at 114.
    std::uint32_t selector;
    std::int16_t index;          // what fill_index answers
    std::uint32_t found_type;    // the attribute found (0: none)
    std::int16_t found_index;
};

TEST_F(Structural, TheFillFieldNamesAFillOrANegatedComposite) {
    // Take the slab row with -3: fill_index answers -3 with its sign, and fill_attribute finds
    // composite 3. Fill 9 isn't in the project, so the index is still 9 but no attribute is found.
    // A beam answers index 0 and no attribute even though its field holds 5.
    const fill_case cases[] = {
        {"slab fill 5", 8, 108, 5, 0, 5, attribute_type::fill, 5},
        {"slab composite 3", 8, 108, -3, 0, -3, attribute_type::composite, 3},
        {"roof composite 2", 9, 108, -2, 0, -2, attribute_type::composite, 2},
        {"mesh fill 6", 10, 110, 6, 0, 6, attribute_type::fill, 6},
        // A composite read as the unsigned fill 65532 would find nothing.
        {"mesh composite 4", 10, 110, -4, 0, -4, attribute_type::composite, 4},
        {"column fill field 1 by selector 0", 2, 106, 3, 0, 3, attribute_type::fill, 3},
        {"column fill field 2 by selector 1", 2, 114, -2, 1, -2, attribute_type::composite, 2},
        {"column fill field 2 by selector 7", 2, 114, 6, 7, 6, attribute_type::fill, 6},
        {"column composite in field 1", 2, 106, -4, 0, -4, attribute_type::composite, 4},
        {"a fill the project lacks", 8, 108, 9, 0, 9, 0, 0},
        {"a beam reports no fill", 3, 118, 5, 0, 0, 0, 0},
    };
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.what);
        host_record r;
        r.set<std::int16_t>(c.field, c.value);
        auto e = of_type(c.type, r);
        EXPECT_EQ(e->fill_index(c.selector), c.index);
        const Archi_attribute* a = e->fill_attribute(c.selector);
        // A found type of 0 means no attribute is expected. The row ends here because the checks
        // below dereference the pointer.
        if (c.found_type == 0) {
            EXPECT_EQ(a, nullptr);
            continue;
        }
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->type(), c.found_type);
        EXPECT_EQ(a->index(), c.found_index);
    }
}

TEST_F(Structural, SetCompositeMakesTheFieldACompositeAndNoFill) {
    auto e = of_type(st::SlabType);
    // Composite 3 is stored as -3. The project has a fill 3 as well, so the sign alone keeps
    // uses_fill from answering true, and fill_name looks the name up among the composites.
    e->set_composite(test_attribute(attribute_type::composite, 3));
    EXPECT_EQ(e->fill_index(0), -3);
    EXPECT_TRUE(e->uses_composite(test_attribute(attribute_type::composite, 3)));
    EXPECT_FALSE(e->uses_fill(test_attribute(attribute_type::fill, 3)));
    EXPECT_EQ(dynamic_cast<Archi_slab&>(*e).fill_name(), "Slab 250");

    auto beam = of_type(st::BeamType);
    beam->set_fill(test_attribute(attribute_type::fill, 5));
    // A beam takes a fill but no composite: the call leaves the 5 stored before in place.
    beam->set_composite(test_attribute(attribute_type::composite, 2));
    EXPECT_EQ(dynamic_cast<Archi_beam&>(*beam).record().get<std::int16_t>(st::beam::Fill), 5);
    EXPECT_FALSE(beam->uses_composite(test_attribute(attribute_type::composite, 2)));
}

// ---- round trips through the host ----

TEST_F(Structural, ASlabKeepsItsHoleThroughTheHost) {
    // An ASSERT that fails inside the lambda returns from the lambda and not from the test. This
    // holds for all the as_command bodies here, so checks that depend on an asserted value stay in
    // the same body.
    as_command([&] {
        Archi_slab s;
        s.set_outline(slab_with_hole());
        ASSERT_TRUE(s.replace(&plan()));
        auto read = from_plan(s.guid());
        // The outline is read through a second wrapper, so it has come from the host and not from
        // what s still holds.
        const Archi_polygon* outline = Archi_slab::as_slab(read.get())->outline();
        ASSERT_NE(outline, nullptr);
        // Contour 0 is the outer one. Holes count from 1, so hole(1) below is the first.
        EXPECT_EQ(outline->contour_size(0), 4);
        ASSERT_EQ(outline->hole_count(), 1);
        const Archi_rect hole = outline->hole(1).bounding_box();
        EXPECT_DOUBLE_EQ(hole.min(0), 2.0);
        EXPECT_DOUBLE_EQ(hole.max(1), 4.0);
        Archi_point centre;
        ASSERT_TRUE(read->position(centre));
        EXPECT_DOUBLE_EQ(centre.x(), 5.0);
        EXPECT_DOUBLE_EQ(centre.y(), 3.0);
        double h = 0;
        // The slab was given no thickness, so the value read back is one the host filled in on
        // placing.
        EXPECT_TRUE(read->height(h));
        EXPECT_DOUBLE_EQ(h, 0.3) << "the host's default slab thickness";
        Archi_poly_collection polygons;
        EXPECT_TRUE(read->polygon(polygons));
        // The outline and its hole together make one polygon, not two.
        EXPECT_EQ(polygons.count(), 1);
    });
}

// A refresh that kept the loaded outline let the next store write it back over the
// outline another wrapper had stored.
TEST_F(Structural, AStoreAfterARefreshKeepsTheOutlineTheProjectHas) {
    as_command([&] {
        Archi_slab s;
        s.set_outline(rectangle(0, 0, 2, 2));
        ASSERT_TRUE(s.replace(&plan()));
        // Loads the 2 x 2 outline into s before the other wrapper changes it. Without this s would
        // hold no old outline, and the test would show nothing.
        ASSERT_TRUE(s.load_memo());
        auto other = from_plan(s.guid());
        Archi_slab::as_slab(other.get())->set_outline(rectangle(0, 0, 8, 1));
        ASSERT_TRUE(other->store());

        ASSERT_TRUE(s.refresh());
        // Changes the record alone, so that the store has something to write while the outline
        // stays untouched by s.
        s.set_pen(test_attribute(attribute_type::pen, 3));
        ASSERT_TRUE(s.store());
        double a = 0;
        // A third wrapper reads what the project has now. The width is 8 if the other writer's 8 x
        // 1 outline survived, and 2 if s wrote its old one back.
        ASSERT_TRUE(from_plan(s.guid())->size_a(a));
        EXPECT_DOUBLE_EQ(a, 8.0);
    });
}

// The queries differ in how they say that there is no outline: sizes and position answer false,
// while polygon answers true and leaves the collection empty. A caller of polygon has to look at
// the collection as well as the result.
TEST_F(Structural, WithoutAnOutlineTheAreaQueriesFail) {
    for (std::uint32_t type : {st::SlabType, st::RoofType, st::MeshType}) {
        SCOPED_TRACE(type);
        auto e = of_type(type);
        double a = 0;
        Archi_point p;
        Archi_poly_collection polygons;
        EXPECT_FALSE(e->size_a(a));
        EXPECT_FALSE(e->size_b(a));
        EXPECT_FALSE(e->position(p));
        EXPECT_TRUE(e->polygon(polygons));
        EXPECT_TRUE(polygons.empty());
    }
}

TEST_F(Structural, ASlabsOrientationNormalAndItsLoadedFlag) {
    host_record r;
    // The direction is (0, 2). Turned a quarter counterclockwise and brought to length 1 it is
    // (-1, 0), which is what the slab answers once its own-orientation flag is set. Without the
    // flag the direction is ignored and the answer is (1, 0, 0).
    r.set<double>(st::slab::DirectionY, 2.0);
    Archi_slab global(r, &plan(), nullptr);
    EXPECT_EQ(global.orientation_normal(), Archi_point(1, 0, 0)) << "no own orientation";
    r.set<std::uint8_t>(st::slab::OwnOrientation, 1);
    EXPECT_EQ(Archi_slab(r, &plan(), nullptr).orientation_normal(), Archi_point(-1, 0, 0));

    Archi_slab fresh;
    // With nothing in the project to read from and no vertex in the outline, the load fails.
    EXPECT_FALSE(fresh.load_memo());
    Archi_polygon one_vertex;
    one_vertex.add_vertex(Archi_point(1, 1, 0));
    fresh.set_outline(one_vertex);
    EXPECT_TRUE(fresh.load_memo()) << "an unplaced slab is loaded once its outline has a vertex";

    outline_memo m(st::SlabType, st::slab::PolygonCounts, slab_with_hole());
    // Given a memo, the constructor reads the outline at once, so the slab counts as loaded with
    // no call to load_memo.
    Archi_slab from_memo(m.record, m.memo, &plan());
    EXPECT_TRUE(from_memo.is_loaded());
    ASSERT_NE(from_memo.outline(), nullptr);
    EXPECT_EQ(from_memo.outline()->hole_count(), 1);
}

// count_at is the byte offset of a count in the stored record, and count is a number larger than
// the stored memo can satisfy.
struct short_memo_case {
    const char* what;
    std::uint32_t type;
    std::size_t count_at;
    std::int32_t count;
};

TEST_F(Structural, CountsInTheRecordAreReadNoFurtherThanTheMemoHolds) {
    as_command([&] {
        // The memo really holds a rectangle's few vertices, one level line and two level-line
        // points. The two mesh counts lie side by side: points at LevelCounts, lines four bytes
        // on.
        const short_memo_case cases[] = {
            {"slab coordinates", st::SlabType, st::slab::PolygonCounts, 400},
            {"mesh level lines", st::MeshType, st::mesh::LevelCounts + 4, 50},
            {"mesh level-line points", st::MeshType, st::mesh::LevelCounts, 100000},
        };
        for (const short_memo_case& c : cases) {
            SCOPED_TRACE(c.what);
            // The two branches have different pointer types, so one is cast to the base to give
            // the conditional a common type.
            std::unique_ptr<Archi_element> e(c.type == st::SlabType ? static_cast<Archi_element*>(new Archi_slab())
                                                                    : new Archi_mesh());
            // The outline setter is reached through the memo base that both classes share, so one
            // line serves slabs and meshes.
            auto& area = dynamic_cast<Archi_polygon_memo&>(*e);
            area.set_polygon(rectangle(0, 0, 3, 3));
            if (auto* m = dynamic_cast<Archi_mesh*>(e.get())) m->add_level_line(Archi_path(std::vector<Archi_point>{{1, 1, 0}, {2, 2, 1}}, false));
            ASSERT_TRUE(e->replace(&plan()));
            ::host::Element* kept = model().elements.find(e->guid());
            // Written straight into the host's element after the store. Storing through a wrapper
            // would have given a count that agrees with the memo.
            kept->set_field<std::int32_t>(c.count_at, c.count);
            auto read = from_plan(e->guid());
            double a = 0;
            // Asking for the size makes the wrapper read its memo, so the result tells whether the
            // load worked.
            const bool loaded = read->size_a(a);
            // Too many points is the one case that still loads. Too many outline coordinates or
            // too many lines makes the load fail, and the size query with it.
            if (c.type == st::MeshType && c.count_at == st::mesh::LevelCounts) {
                // More points than the memo holds: the held points make the lines.
                EXPECT_TRUE(loaded);
                EXPECT_DOUBLE_EQ(a, 3.0);
            } else {
                EXPECT_FALSE(loaded);
            }
        }
    });
}

// ---- roofs ----

class Roof_plane : public Structural {
protected:
    // A roof from (0, 0) to (10, 0), slope pi/6, side 1, pivot height 3, no offset.
    Archi_roof roof(std::uint8_t side = 1, double slope = std::numbers::pi / 6, double offset = 0.0) {
        // Starts from a zeroed record, so the story index is 0, at level 0, and level_at equals
        // height_at until a test sets another story.
        Archi_roof r(host_record{}, &plan(), nullptr);
        r.set_pivot_line(Archi_segment(Archi_point(0, 0, 3), Archi_point(10, 0, 3)));
        r.set_slope(slope);
        r.set_side(side);
        r.set_height_offset(offset);
        return r;
    }
};

// For direction vectors in the plan: x and y are computed, so they get a tolerance, while z has to
// be exactly 0.
void expect_point(const Archi_point& p, double x, double y) {
    EXPECT_NEAR(p.x(), x, 1e-12);
    EXPECT_NEAR(p.y(), y, 1e-12);
    EXPECT_EQ(p.z(), 0.0);
}

// The pivot line runs along +x, so on side 1 the normal and the downhill direction both point to
// -y, and uphill is the opposite. Changing the side or the slope's sign swaps uphill and downhill.
TEST_F(Roof_plane, NormalsFollowTheSideAndTheSlopesSign) {
    const Archi_roof r = roof();
    expect_point(r.pivot_normal(), 0, -1);
    expect_point(r.downhill_vector(), 0, -1);
    expect_point(r.uphill_vector(), 0, 1);
    expect_point(roof(0).downhill_vector(), 0, 1);
    expect_point(roof(1, -std::numbers::pi / 6).uphill_vector(), 0, -1);
}

// at is a plan point with z 0; height is expected in the same terms as the pivot height, before
// any story level is added.
struct height_case {
    const char* what;
    std::uint8_t side;
    double slope, offset;
    Archi_point at;
    double height;
};

TEST_F(Roof_plane, HeightsOverPlanPoints) {
    const double s = std::numbers::pi / 6;
    // The height is the pivot height plus the uphill distance times the tangent of the slope, plus
    // the offset. Two units uphill give 3 + 2 x 0.5773503 = 4.1547005, two units downhill
    // 1.8452995. The point at x = -4 lies past the end of the segment and still gets 3, so
    // distance is measured to the endless line.
    const height_case cases[] = {
        {"uphill of the pivot line", 1, s, 0, {5, 2, 0}, 4.1547005},
        {"downhill of it", 1, s, 0, {5, -2, 0}, 1.8452995},
        {"on the pivot line", 1, s, 0, {7, 0, 0}, 3.0},
        {"on its extension", 1, s, 0, {-4, 0, 0}, 3.0},
        {"side 0", 0, s, 0, {5, 2, 0}, 1.8452995},
        {"a negative slope", 1, -s, 0, {5, 2, 0}, 1.8452995},
        {"with a height offset", 1, s, 0.5, {5, 2, 0}, 4.6547005},
        {"with a height offset, downhill", 1, s, 0.5, {5, -2, 0}, 2.3452995},
    };
    for (const height_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected heights are given to seven decimals, so the tolerance is half a unit of the
        // last one.
        EXPECT_NEAR(roof(c.side, c.slope, c.offset).height_at(c.at), c.height, 5e-8);
    }
}

TEST_F(Roof_plane, LevelsAddTheRoofsStory) {
    Archi_roof r = roof();
    EXPECT_NEAR(r.level_at(Archi_point(5, 2, 0)), 4.1547005, 5e-8);
    // Story 1 lies at 2.8, so the same point rises from 4.1547005 to 6.9547005.
    r.set_floor_index(1);
    EXPECT_NEAR(r.level_at(Archi_point(5, 2, 0)), 6.9547005, 5e-8);
    r.set_floor_index(7);
    EXPECT_NEAR(r.level_at(Archi_point(5, 2, 0)), 4.1547005, 5e-8) << "a story not listed has level 0";
}

TEST_F(Roof_plane, TheTopLevelIsAtTheOutlinesFarthestExtentUphill) {
    // The outline reaches 4 to both sides of the pivot line. The farthest point uphill is
    // therefore at 3 + 4 x 0.5773503 = 5.3094011, and it stays there when the side changes.
    outline_memo m(st::RoofType, st::roof::PolygonCounts, rectangle(0, -4, 10, 4));
    Archi_roof r(m.record, m.memo, &plan());
    ASSERT_TRUE(r.is_loaded());
    // The pivot line, slope and side are set after construction, because the memo fixture is given
    // just the outline. top_level works from their current values without another load.
    r.set_pivot_line(Archi_segment(Archi_point(0, 0, 3), Archi_point(10, 0, 3)));
    r.set_slope(std::numbers::pi / 6);
    r.set_side(1);
    EXPECT_NEAR(r.top_level(), 5.3094011, 5e-8);
    r.set_side(0);
    EXPECT_NEAR(r.top_level(), 5.3094011, 5e-8) << "the other side rises as far";
}

// Without an outline the top level was read from a missing polygon.
TEST_F(Roof_plane, WithoutAnOutlineTheTopLevelIsThePivotLinesLevel) {
    // With no extent to climb, the slope plays no part: 3 for the pivot height, 0.5 for the offset
    // and 2.8 for story 1 make 6.3.
    Archi_roof r = roof(1, std::numbers::pi / 6, 0.5);
    r.set_floor_index(1);
    EXPECT_NEAR(r.top_level(), 3.0 + 0.5 + 2.8, 1e-12);
}

TEST_F(Roof_plane, SetPivotLineTakesThePlanEndsAndTheMeanHeightWithoutAChangeMark) {
    Archi_roof r(host_record{}, &plan(), nullptr);
    // The ends are given at heights 2 and 4. The roof keeps a single pivot height, their mean of
    // 3, and returns it at both ends.
    r.set_pivot_line(Archi_segment(Archi_point(1, 1, 2), Archi_point(5, 1, 4)));
    EXPECT_DOUBLE_EQ(r.pivot_height(), 3.0);
    const Archi_segment line = r.pivot_line();
    EXPECT_EQ(line.start(), Archi_point(1, 1, 3));
    EXPECT_EQ(line.end(), Archi_point(5, 1, 3));
    // A caller that relies on is_changed() to decide on a store gets no sign from this setter.
    EXPECT_FALSE(r.is_changed());
}

TEST_F(Roof_plane, TheAngleIsTheSlopeAndARoofHasNoHeight) {
    const Archi_roof r = roof(1, -0.25);
    double angle = 0, height = 0;
    ASSERT_TRUE(r.angle(angle));
    EXPECT_EQ(angle, -0.25);
    // extra_value passes a double through a 64-bit integer as its raw bits, so bit_cast recovers
    // the slope; a numeric conversion would give a different number. The sign of the slope
    // survives both ways.
    std::uint64_t value = 0;
    ASSERT_TRUE(r.extra_value(value));
    EXPECT_EQ(std::bit_cast<double>(value), -0.25);
    EXPECT_FALSE(r.height(height));
}

TEST_F(Roof_plane, AnUnplacedRoofIsNeverLoadedAndACopyKeepsOutlineAndEdges) {
    as_command([&] {
        Archi_roof fresh;
        // Unlike an unplaced slab, which loads once its outline has a vertex, an unplaced roof is
        // expected to refuse the load.
        EXPECT_FALSE(fresh.load_memo());
        EXPECT_EQ(fresh.outline(), nullptr);

        outline_memo m(st::RoofType, st::roof::PolygonCounts, rectangle(0, 0, 4, 2));
        api::Record<api::rec::memo::RoofEdgeSize> edge;
        edge.set<double>(8, 0.75);
        // Room for two edge records has to exist before the copy below, which writes into the
        // second one.
        ASSERT_TRUE(allocate_memo_part(m.memo, api::rec::memo::RoofEdges, 2 * api::rec::memo::RoofEdgeSize));
        // The offset of one whole record puts the data in edge 1, so the check on edges()[1] also
        // shows that the order is kept.
        std::memcpy(memo_part(m.memo, api::rec::memo::RoofEdges) + api::rec::memo::RoofEdgeSize, edge.data(), api::rec::memo::RoofEdgeSize);
        on_default_layer(m.record);
        Archi_roof r(m.record, m.memo, &plan());
        ASSERT_TRUE(r.replace(&plan()));

        auto read = from_plan(r.guid());
        Archi_roof copy(*Archi_roof::as_roof(read.get()));
        ASSERT_NE(copy.outline(), nullptr);
        ASSERT_EQ(copy.edges().size(), 2u) << "edge records travel through the host";
        EXPECT_EQ(copy.edges()[1].get<double>(8), 0.75);
        double a = 0;
        ASSERT_TRUE(copy.size_a(a));
        EXPECT_DOUBLE_EQ(a, 4.0);

        // Assignment takes over the identity and the loaded parts: is_loaded is already true
        // before anything asks for the outline or the edges.
        Archi_roof assigned;
        assigned = copy;
        EXPECT_EQ(assigned.guid(), r.guid());
        EXPECT_TRUE(assigned.is_loaded());
        EXPECT_EQ(assigned.edges().size(), 2u);
        EXPECT_EQ(assigned.record().get<double>(st::roof::Slope), copy.slope());
    });
}

// ---- meshes ----

class Mesh : public Structural {
protected:
    // A mesh whose outline rises from 1 to 3 and which has a level line and a level point.
    std::unique_ptr<Archi_mesh> placed() {
        auto m = std::make_unique<Archi_mesh>();
        Archi_polygon outline;
        // Each corner has its own height, so a height that ends up on the wrong vertex shows.
        for (const Archi_point& p : {Archi_point(0, 0, 1), Archi_point(10, 0, 2), Archi_point(10, 8, 3), Archi_point(0, 8, 1.5)})
            outline.add_vertex(p);
        m->set_outline(outline);
        m->add_level_line(Archi_path(std::vector<Archi_point>{{2, 2, 1.2}, {5, 3, 1.8}, {8, 6, 2.6}}, false));
        // A level point is kept as a level line with one vertex, so it counts among the lines.
        m->add_level_point(Archi_point(4, 6, 2.0));
        EXPECT_TRUE(m->replace(&plan()));
        return m;
    }
};

TEST_F(Mesh, LevelLinesAndVertexHeightsTravelThroughTheHost) {
    as_command([&] {
        auto m = placed();
        const ::host::Element* kept = in_host(m->guid());
        // The line brings 3 points and the level point 1, which makes 4 points in 2 lines. The
        // record keeps the two counts next to each other.
        EXPECT_EQ(kept->field<std::int32_t>(st::mesh::LevelCounts), 4) << "level-line points";
        EXPECT_EQ(kept->field<std::int32_t>(st::mesh::LevelCounts + 4), 2) << "level lines";

        auto read = from_plan(m->guid());
        auto* mesh = Archi_mesh::as_mesh(read.get());
        ASSERT_NE(mesh, nullptr);
        const Archi_polygon* outline = mesh->outline();
        ASSERT_NE(outline, nullptr);
        ASSERT_EQ(outline->contour_size(0), 4);
        const double heights[] = {1, 2, 3, 1.5};
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(outline->vertex(i).z(), heights[i]) << i;
        ASSERT_EQ(mesh->level_line_count(), 2u);
        const Archi_path* line = mesh->level_line(0);
        ASSERT_EQ(line->size(), 3);
        // Compared as plain points, so the expected value can be written as an Archi_point with
        // its height.
        EXPECT_EQ(static_cast<const Archi_point&>(line->vertex(2)), Archi_point(8, 6, 2.6));
        ASSERT_EQ(mesh->level_line(1)->size(), 1);
        EXPECT_EQ(static_cast<const Archi_point&>(mesh->level_line(1)->vertex(0)), Archi_point(4, 6, 2.0));
        double h = 0;
        EXPECT_FALSE(mesh->height(h)) << "a mesh has no height of its own";
    });
}

TEST_F(Mesh, StoredLevelLinesThatFailToReadLeaveNoOutline) {
    as_command([&] {
        auto m = placed();
        // The mesh has two lines and so needs two line ends; four bytes leave room for one. The
        // outline itself is not touched.
        model().elements.find(m->guid())->memo[api::rec::memo::LevelEnds].resize(4);  // one line end of two
        auto read = from_plan(m->guid());
        double a = 0;
        Archi_poly_collection polygons;
        // Outline and level lines load together or not at all, so bad line data makes the area
        // queries fail as well.
        EXPECT_FALSE(read->size_a(a));
        EXPECT_TRUE(read->polygon(polygons));
        EXPECT_TRUE(polygons.empty()) << "although the outline is in the memo";
    });
}

TEST_F(Mesh, ACopyOwnsItsLevelLines) {
    as_command([&] {
        auto m = placed();
        ASSERT_TRUE(m->load_memo());
        {
            // The copy lives in its own block so that it is destroyed before the last checks. If
            // it shared its lines with the original, those checks would read freed memory.
            Archi_mesh copy(*m);
            EXPECT_TRUE(copy.is_loaded());
            ASSERT_EQ(copy.level_line_count(), 2u);
            EXPECT_NE(copy.level_line(0), m->level_line(0));
        }
        ASSERT_EQ(m->level_line_count(), 2u);
        EXPECT_EQ(m->level_line(0)->size(), 3);
    });
}

// With no level lines there is none that could be empty, so the load succeeds. A loaded mesh can
// therefore still have a null outline, and a caller has to test for it.
TEST_F(Mesh, AnUnplacedMeshIsLoadedWhileNoLevelLineIsEmpty) {
    Archi_mesh m;
    EXPECT_TRUE(m.load_memo()) << "no level line, no outline";
    EXPECT_EQ(m.outline(), nullptr);
}

// ---- columns and beams ----

TEST_F(Structural, AColumnReadsItsMeasuresFromTheRecordAndItsGablesFromTheProject) {
    as_command([&] {
        Archi_column c;
        auto& r = c.record_block();
        r.set<double>(st::column::SizeA, 0.4);
        r.set<double>(st::column::SizeB, 0.25);
        r.set<double>(st::column::Height, 2.7);
        r.set<double>(st::column::Position, 3.0);
        r.set<double>(st::column::Position + 8, -1.5);
        // A gable is a fixed-size record; the double at byte 0 serves as a mark to recognise it
        // after the trip through the host.
        Archi_gable_memo::gable g;
        g.set<double>(0, 0.125);
        c.add_gable(g);
        ASSERT_TRUE(c.replace(&plan()));

        auto read = from_plan(c.guid());
        auto* column = Archi_column::as_column(read.get());
        ASSERT_NE(column, nullptr);
        double a = 0, b = 0, h = 0;
        ASSERT_TRUE(column->size_a(a));
        ASSERT_TRUE(column->size_b(b));
        ASSERT_TRUE(column->height(h));
        // Exact comparison works because the measures are stored and read back as doubles with no
        // arithmetic in between.
        EXPECT_EQ(a, 0.4);
        EXPECT_EQ(b, 0.25);
        EXPECT_EQ(h, 2.7);
        // Starts at 9 in all three coordinates to show that a column sets z to 0 as well; a beam
        // leaves z as it was.
        Archi_point p(9, 9, 9);
        ASSERT_TRUE(column->position(p));
        EXPECT_EQ(p, Archi_point(3.0, -1.5, 0.0));
        Archi_poly_collection polygons;
        // A column answers false here, where a slab, roof or mesh without an outline answers true
        // with an empty collection.
        EXPECT_FALSE(column->polygon(polygons));
        ASSERT_EQ(column->gables().size(), 1u);
        EXPECT_EQ(column->gables()[0].get<double>(0), 0.125);

        // The copy has the column's identity but not its gables. Asking for them reads them from
        // the project, so this depends on the column still being there.
        Archi_column copy(*column);
        EXPECT_FALSE(copy.is_loaded()) << "the copy has no gables until it reads them";
        EXPECT_EQ(copy.gables().size(), 1u) << "read from the project";
    });
}

// The first row of members is the plan position of the two ends, the second what the beam should
// answer for them.
struct beam_case {
    double bx, by, ex, ey;
    double length, mid_x, mid_y;
};

TEST_F(Structural, ABeamMeasuresFromBeginToEnd) {
    // From (1, 2) to (4, 6) is 3 across and 4 up, so the length is 5 and the middle (2.5, 4). The
    // second beam has its middle at the origin, where a result that was never written would look
    // the same in x and y, so the first case is the one that proves the position.
    const beam_case cases[] = {{1, 2, 4, 6, 5, 2.5, 4}, {-3, 0, 3, 0, 6, 0, 0}};
    for (const beam_case& c : cases) {
        host_record r;
        r.set<double>(st::beam::Begin, c.bx);
        r.set<double>(st::beam::Begin + 8, c.by);
        r.set<double>(st::beam::End, c.ex);
        r.set<double>(st::beam::End + 8, c.ey);
        auto e = of_type(st::BeamType, r);
        double a = 0;
        ASSERT_TRUE(e->size_a(a));
        EXPECT_DOUBLE_EQ(a, c.length);
        Archi_point p(0, 0, 7);
        ASSERT_TRUE(e->position(p));
        EXPECT_EQ(p, Archi_point(c.mid_x, c.mid_y, 7)) << "z left as it was";
    }
    // An empty name is the answer for a type the table lacks, so a caller can't count on a beam
    // having one.
    EXPECT_EQ(of_type(st::BeamType)->type_name(), "") << "the type-name table has no beam";
}

}  // namespace

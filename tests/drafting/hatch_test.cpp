// Hatches: the polygon through the host and back, the family's store and replace rules,
// attribute fields, the pattern orientation, vertex points resolved by the host, and the
// cutter without a subject.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drafting/dimension.h"
#include "drafting/hatch.h"
#include "geometry/poly_collection.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace ht = api::rec::drafting::hatch;

// Places hatches with a polygon in the plan and reads them back through a second wrapper made from
// the guid, so that results come from the host and not from the object that wrote them. The
// wrapper takes its record at once but its polygon only when a getter needs it, and a refresh
// returns it to that state. Replace puts a hatch into a drawing, while store writes only one that
// already has a drawing. Setters, orientation and vertex points are checked on the record itself,
// and the cutter with a simple straight cut.
class Hatch : public Drafting_host {
protected:
    // A hatch placed in the plan with the rectangle as its polygon.
    std::unique_ptr<Archi_hatch> placed(const Archi_polygon& outline) {
        auto h = std::make_unique<Archi_hatch>();
        h->set_polygon(outline);
        // An expectation and not an assertion, because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(h->replace(&plan()));
        return h;
    }
};

TEST_F(Hatch, PolygonStoredInTheHostComesBackInAWrapperOfThePlan) {
    // The body is a lambda, so a failed assertion leaves the lambda and not the test function
    // directly.
    as_command([&] {
        const Archi_polygon outline = rectangle(1, 2, 5, 4);
        auto h = placed(outline);
        ASSERT_TRUE(h->is_placed());
        ASSERT_EQ(count_of_type(18), 1u);

        auto read = from_plan(h->guid());
        // The result points to the same object; read still owns it and must stay alive while hatch
        // is used.
        auto* hatch = Archi_hatch::as_hatch(read.get());
        ASSERT_NE(hatch, nullptr) << "the factory makes hatches of type 18";
        // No polygon has been read yet. The size_a call below succeeds all the same, because it
        // fetches the polygon first.
        EXPECT_FALSE(hatch->is_loaded());
        double a = 0, b = 0;
        Archi_point centre;
        ASSERT_TRUE(hatch->size_a(a));
        ASSERT_TRUE(hatch->size_b(b));
        ASSERT_TRUE(hatch->position(centre));
        // The expected values come from the outline's own box: side a is its extent along x, side
        // b along y, and the position is the middle of both.
        const Archi_rect box = outline.bounding_box();
        EXPECT_DOUBLE_EQ(a, box.extent(0));
        EXPECT_DOUBLE_EQ(b, box.extent(1));
        EXPECT_DOUBLE_EQ(centre.x(), (box.min(0) + box.max(0)) / 2);
        EXPECT_DOUBLE_EQ(centre.y(), (box.min(1) + box.max(1)) / 2);
        Archi_poly_collection polygons;
        EXPECT_TRUE(hatch->polygon(polygons));
        EXPECT_EQ(polygons.count(), 1);
    });
}

TEST_F(Hatch, WithoutAPolygonTheGettersFailAndPolygonAppendsNothing) {
    Archi_hatch h;
    double a = 0;
    Archi_point p;
    Archi_poly_collection polygons;
    EXPECT_FALSE(h.size_a(a));
    EXPECT_FALSE(h.position(p));
    // True although nothing was appended: a caller learns whether there is a polygon from the
    // collection, not from this result.
    EXPECT_TRUE(h.polygon(polygons));
    EXPECT_TRUE(polygons.empty());
}

TEST_F(Hatch, ANewHatchHasNoDrawingSoItsStoreWritesNothing) {
    as_command([&] {
        Archi_hatch h;
        h.set_polygon(rectangle(0, 0, 1, 1));
        // Store refuses for want of a drawing even though the polygon is there. Replace is given
        // the plan and keeps it as the hatch's drawing, so later stores have one.
        EXPECT_FALSE(h.store());
        EXPECT_EQ(count_of_type(18), 0u);
        EXPECT_TRUE(h.replace(&plan()));
        EXPECT_EQ(h.drawing(), &plan());
    });
}

TEST_F(Hatch, WithoutPolygonAndWithADeclaredMemoNothingReachesTheHost) {
    Archi_hatch h;
    // The header is changed in a copy, so it has to be put back with set_header to take effect.
    host_header header = h.header();
    header.set(api::rec::header::HasMemo, std::uint8_t(1));
    h.set_header(header);
    // The log's length is taken before the call; an equal length afterwards shows that the refusal
    // came from the wrapper and not from the host.
    const std::size_t log_before = host().log().size();
    EXPECT_FALSE(h.replace(&plan()));
    EXPECT_EQ(count_of_type(18), 0u);
    EXPECT_EQ(host().log().size(), log_before) << "the host was not asked";
}

TEST_F(Hatch, ACopyChangesTheSameElementUntilItForgetsItsIdentity) {
    as_command([&] {
        auto h = placed(rectangle(0, 0, 2, 2));
        // The copy keeps the guid, so its store changes the one element that h also stands for,
        // and the count stays at 1.
        Archi_hatch copy(*h);
        copy.set_outline_pen_index(7);
        ASSERT_TRUE(copy.store());
        EXPECT_EQ(copy.guid(), h->guid());
        EXPECT_EQ(count_of_type(18), 1u);
        EXPECT_EQ(in_host(h->guid())->field<std::int16_t>(ht::Pen1), 7);

        // Without its identity the copy is stored as a new element with a guid of its own. It
        // still has the drawing it was copied with, which is why a store is enough here, unlike
        // for a freshly constructed hatch.
        copy.forget_identity();
        ASSERT_TRUE(copy.store());
        EXPECT_NE(copy.guid(), h->guid());
        EXPECT_EQ(count_of_type(18), 2u);
        // The size is read through a wrapper of the new guid, so it proves that the polygon
        // reached the host and not merely that the copy holds one.
        auto second = from_plan(copy.guid());
        double a = 0;
        ASSERT_TRUE(second->size_a(a)) << "the new element has the copied polygon";
        EXPECT_DOUBLE_EQ(a, 2.0);
    });
}

TEST_F(Hatch, RefreshReadsTheProjectAgainAndMarksThePolygonForReloading) {
    as_command([&] {
        auto h = placed(rectangle(0, 0, 2, 2));
        auto other = from_plan(h->guid());
        auto* o = Archi_hatch::as_hatch(other.get());
        o->set_polygon(rectangle(0, 0, 6, 1));
        o->set_background_pen_index(9);
        ASSERT_TRUE(o->store());

        // h was given a polygon 2 wide, and the other wrapper has stored one 6 wide. Had the
        // refresh kept the old polygon, size_a below would still give 2.
        ASSERT_TRUE(h->refresh());
        EXPECT_FALSE(h->is_loaded());
        EXPECT_EQ(h->background_pen_index(), 9);
        double a = 0;
        ASSERT_TRUE(h->size_a(a));
        EXPECT_DOUBLE_EQ(a, 6.0);

        ASSERT_TRUE(h->remove());
        EXPECT_FALSE(h->refresh()) << "an element no longer in the project";
    });
}

struct field_case {
    const char* what;
    std::uint32_t type;
    // A plain function pointer; the lambdas in the table capture nothing and so convert to it.
    void (*set)(Archi_hatch&, const Archi_attribute&);
    std::size_t field;
};

// Both fills and the composite go to the same field, so only the sign of the stored index tells
// them apart.
TEST_F(Hatch, OwnSettersStoreTheSignedIndexInTheirField) {
    const field_case cases[] = {
        {"contour line type", attribute_type::line_type, [](Archi_hatch& h, const Archi_attribute& a) { h.set_contour_line_type(a); }, ht::LineType},
        {"pen 1", attribute_type::pen, [](Archi_hatch& h, const Archi_attribute& a) { h.set_pen_1(a); }, ht::Pen1},
        {"pen 2", attribute_type::pen, [](Archi_hatch& h, const Archi_attribute& a) { h.set_pen_2(a); }, ht::Pen2},
        {"pen 3", attribute_type::pen, [](Archi_hatch& h, const Archi_attribute& a) { h.set_pen_3(a); }, ht::Pen3},
        {"pen 4", attribute_type::pen, [](Archi_hatch& h, const Archi_attribute& a) { h.set_pen_4(a); }, ht::Pen4},
        {"fill 1", attribute_type::fill, [](Archi_hatch& h, const Archi_attribute& a) { h.set_fill_1(a); }, ht::Fill},
        {"fill 2", attribute_type::fill, [](Archi_hatch& h, const Archi_attribute& a) { h.set_fill_2(a); }, ht::Fill},
        {"composite", attribute_type::composite, [](Archi_hatch& h, const Archi_attribute& a) { h.set_composite(a); }, ht::Fill},
    };
    for (const field_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hatch for each row, since the changed mark set by one setter would hide a later
        // setter that fails to set it.
        Archi_hatch h(host_record{}, &plan(), nullptr);
        ASSERT_FALSE(h.is_changed());
        const test_attribute a(c.type, 12);
        c.set(h, a);
        // The attribute supplies the sign: a composite with index 12 is expected as -12.
        EXPECT_EQ(h.record().get<std::int16_t>(c.field), std::int16_t(12 * a.index_sign()));
        EXPECT_TRUE(h.is_changed());
    }
}

TEST_F(Hatch, ACompositeInTheFillFieldIsNotAFillOfTheSameIndex) {
    Archi_hatch h(host_record{}, &plan(), nullptr);
    h.set_composite(test_attribute(attribute_type::composite, 3));
    // The same field would read 3 for a fill. Because the composite is stored as -3, fill 3 does
    // not match and composite 3 does.
    EXPECT_EQ(h.fill_index(), -3);
    EXPECT_FALSE(h.uses_fill(test_attribute(attribute_type::fill, 3)));
    EXPECT_TRUE(h.uses_composite(test_attribute(attribute_type::composite, 3)));
}

TEST_F(Hatch, UsesPenFindsAPenInAnyOfTheFourFields) {
    for (std::size_t at : {ht::Pen1, ht::Pen2, ht::Pen3, ht::Pen4}) {
        host_record r;
        r.set<std::int16_t>(at, 5);
        Archi_hatch h(r, &plan(), nullptr);
        EXPECT_TRUE(h.uses_pen(test_attribute(attribute_type::pen, 5))) << at;
        EXPECT_FALSE(h.uses_pen(test_attribute(attribute_type::pen, 6))) << at;
    }
}

TEST_F(Hatch, SetNameKeepsFifteenCharacters) {
    Archi_hatch h;
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // Twenty characters are cut to "ABCDEFGHIJKLMNO", which leaves the sixteenth byte of the field
    // for the terminating zero.
    h.set_name(twenty);
    EXPECT_EQ(h.name(), twenty.substr(0, 15));
    EXPECT_EQ(h.record().get<char>(ht::Name + 15), '\0');
}

TEST_F(Hatch, OrientationNormalIsTheUnitVectorAcrossThePatternDirection) {
    // When own is false no orientation is set, and x and y only state the direction the normal
    // should be across.
    struct normal_case {
        const char* what;
        bool own;
        double x, y;
    } cases[] = {{"the project's orientation", false, 0, 1}, {"along y", true, 0, 1}, {"a 3-4 direction", true, 3, 4},
                 {"along -x", true, -2, 0}};
    for (const normal_case& c : cases) {
        SCOPED_TRACE(c.what);
        Archi_hatch h(host_record{}, &plan(), nullptr);
        if (c.own) h.set_orientation(c.x, c.y);
        const Archi_point n = h.orientation_normal();
        const double len = std::hypot(c.x, c.y);
        // The direction is turned a quarter left and divided by its length: (3, 4) has length 5
        // and gives (-0.8, 0.6), and (-2, 0) gives (0, -1). Without an own orientation the normal
        // is (1, 0).
        const double ex = c.own ? -c.y / len : 1.0, ey = c.own ? c.x / len : 0.0;
        EXPECT_NEAR(n.x(), ex, 1e-12);
        EXPECT_NEAR(n.y(), ey, 1e-12);
        EXPECT_EQ(n.z(), 0.0);
        // The dot product with the direction must vanish, as in 3 * -0.8 + 4 * 0.6 = 0.
        EXPECT_NEAR(n.x() * c.x + n.y() * c.y, 0.0, 1e-12) << "across the direction";
    }
}

TEST_F(Hatch, SetOrientationKeepsOnlyPatternFlagEightAndMarksNothing) {
    host_record r;
    // All eight low flags are on beforehand, so the 8 read below shows that the other seven were
    // cleared and not just that flag 8 was set. The changed mark stays off, unlike after the pen
    // and fill setters.
    r.set<std::uint32_t>(ht::PatternFlags, 0xFF);
    Archi_hatch h(r, &plan(), nullptr);
    h.set_orientation(0.6, 0.8);
    EXPECT_FALSE(h.has_global_orientation());
    EXPECT_EQ(h.pattern_flags(), 8u);
    EXPECT_FALSE(h.is_changed());
}

TEST_F(Hatch, VertexPointsResolveThroughTheHostOrLeaveTheOutputAlone) {
    as_command([&] {
        const Archi_polygon outline = rectangle(1, 1, 4, 3);
        auto h = placed(outline);
        // Vertex numbers passed to the hatch start at 1, while the polygon counts from 0, hence
        // vertex(n - 1) below.
        for (int n = 1; n <= outline.contour_size(0); ++n) {
            Archi_dimension_point p;
            ASSERT_TRUE(h->vertex_point(n, p)) << n;
            const Archi_point v = outline.vertex(n - 1);
            EXPECT_EQ(p.coordinate_value().x(), v.x()) << n;
            EXPECT_EQ(p.position_value().y(), v.y()) << n;
            // The point also records what it is tied to: an element of type 18 and the vertex
            // number counted from 1.
            EXPECT_EQ(p.record().get<std::uint32_t>(dr::dimension_point::BaseType), 18u);
            EXPECT_EQ(p.record().get<std::int32_t>(dr::dimension_point::BaseVertex), n);
        }
        // One number below the range and one above it. The value set beforehand must survive the
        // failed call.
        for (int n : {0, 99}) {
            Archi_dimension_point p;
            p.set_value(42.0);
            EXPECT_FALSE(h->vertex_point(n, p)) << n;
            EXPECT_EQ(p.value(), 42.0) << "unchanged";
        }
    });
}

TEST_F(Hatch, ACutterWithoutASubjectGivesNoPiece) {
    Archi_hatch h;
    // The caller owns the cutter and, further down, each piece it hands out.
    std::unique_ptr<Archi_elem_cutter> cutter(h.cutter());
    EXPECT_EQ(cutter->piece_element(1, 0), nullptr);
    EXPECT_FALSE(cutter->set_subject_element(&h)) << "a hatch without polygon";
    Archi_dimension not_a_hatch(host_record{}, &plan(), nullptr);
    EXPECT_FALSE(cutter->set_subject_element(&not_a_hatch));
    // Asked again after two refusals, to show that a refused subject is not kept.
    EXPECT_EQ(cutter->piece_element(1, 0), nullptr);
}

TEST_F(Hatch, TheLinkedGuidTravelsWithTheRecord) {
    as_command([&] {
        auto h = placed(rectangle(0, 0, 1, 1));
        API_Guid g = API_Guid::Generate();
        h->set_linked_guid(g);
        // Setting the linked guid touches only this wrapper; the store takes it to the host, where
        // a wrapper found by the element's own guid reads it.
        ASSERT_TRUE(h->store());
        auto read = from_plan(h->guid());
        EXPECT_EQ(Archi_hatch::as_hatch(read.get())->linked_guid(), g);
    });
}

}  // namespace

namespace {

using namespace drafting_test;

// The cut along the line x = c of straight contours; side 1 lies to its right.
class cut_at_x : public Archi_cut_shape {
public:
    explicit cut_at_x(double c) : c_(c) {}
    // The comparison with c is exact, so a point counts as on the cut only if its x equals c to
    // the last bit. The whole-number coordinates used here meet that.
    int side_of(const Archi_point& p) const override { return p.x() == c_ ? 0 : (p.x() > c_ ? 1 : 2); }
    // Edge e runs from vertex e to vertex e + 1, so the last edge asks for the vertex after the
    // last one, which must close the contour. With c = 1, an edge from (0, 0) to (4, 0) gives t =
    // 0.25 and the crossing (1, 0).
    void find_crossings(const polygon_list& contours, cut_crossing_list& out) override {
        for (int k = 0; k < int(contours.size()); ++k) {
            const Archi_polygon& contour = *contours[std::size_t(k)];
            for (int e = 0; e < contour.vertex_count(); ++e) {
                const Archi_point a = contour.vertex(e), b = contour.vertex(e + 1);
                // Skips edges with both ends on one side, and keeps one that starts on the cut.
                // Together with the next check, a vertex on the cut is taken from one edge only,
                // and an edge lying along the cut is dropped before the division by b.x - a.x,
                // which would be zero.
                if ((a.x() - c_) * (b.x() - c_) >= 0 && a.x() != c_) continue;
                if (b.x() == c_) continue;  // the next edge starts on the cut
                const double t = (c_ - a.x()) / (b.x() - a.x());
                auto crossing = std::make_unique<cut_crossing>();
                crossing->point = Archi_point(c_, a.y() + t * (b.y() - a.y()), 0.0);
                crossing->subject = {k, e, k, t};
                // The cut is vertical, so the height y serves as the position along it, as t does
                // along the subject's edge.
                crossing->cut = {0, 0, 0, crossing->point.y()};
                out.push_back(std::move(crossing));
            }
        }
    }
    // Nothing to add: between two crossings the cut is straight and needs no vertices of its own.
    void add_cut_path(Archi_polygon&, const cut_position&, const cut_position&, int) override {}

private:
    double c_;
};

TEST_F(Hatch, TheCutterMakesUnplacedCopiesOfTheSubjectWithEachPiece) {
    as_command([&] {
        auto h = placed(rectangle(0, 0, 4, 2));
        h->set_fill_pen_index(6);
        std::unique_ptr<Archi_elem_cutter> cutter(h->cutter());
        // The cut at x = 1 divides the width of 4 into 3 on side 1 and 1 on side 2, the sizes
        // expected below.
        cut_at_x cut(1);
        cutter->set_cutting_object(&cut);
        ASSERT_TRUE(cutter->set_subject_element(h.get()));
        double total = 0;
        for (int side : {1, 2}) {
            ASSERT_EQ(cutter->piece_count(side), 1) << side;
            std::unique_ptr<Archi_element> piece(cutter->piece_element(side, 0));
            auto* hatch = Archi_hatch::as_hatch(piece.get());
            ASSERT_NE(hatch, nullptr);
            // A piece takes over the subject's attributes but neither its place nor its guid, so
            // it cannot be mistaken for the subject in the host.
            EXPECT_FALSE(hatch->is_placed());
            EXPECT_TRUE(hatch->guid().IsNull());
            EXPECT_EQ(hatch->fill_pen_index(), 6) << "copied from the subject";
            double a = 0;
            ASSERT_TRUE(hatch->size_a(a));
            EXPECT_DOUBLE_EQ(a, side == 1 ? 3.0 : 1.0);
            total += a;
        }
        EXPECT_DOUBLE_EQ(total, 4.0);
        // Side 1 has a single piece, so index 1 is already past the end and gives null.
        EXPECT_EQ(cutter->piece_element(1, 1), nullptr);
    });
}

}  // namespace

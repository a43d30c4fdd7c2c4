// Dimensions: points through the host's memo, counts that the handle does not hold,
// copies of placed dimensions, pens, and the other dimensions written without a memo.
#include <gtest/gtest.h>

#include <cstring>

#include "drafting/dimension.h"
#include "drafting/arc.h"
#include "drafting/hatch.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace dm = api::rec::drafting::dimension;
namespace dp = api::rec::drafting::dimension_point;
namespace mm = api::rec::memo;

// Tests that go through the host place a dimension, then read it back with a second wrapper or
// look at the host's element directly; the others work on wrappers and memos alone.
class Dimension : public Drafting_host {
protected:
    // A memo holding n points whose x coordinates are 1..n.
    static void memo_with_points(host_memo& memo, std::size_t n) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The caller owns
        // the memo and has to dispose of it.
        ASSERT_TRUE(allocate_memo_part(memo, mm::DimensionPoints, n * dp::Size));
        char* p = memo_part(memo, mm::DimensionPoints);
        std::memset(p, 0, n * dp::Size);
        // Starts at 1 so that a point read from the memo differs from the all-zero point given
        // past the end.
        for (std::size_t i = 0; i < n; ++i) api::set<double>(p + i * dp::Size, dp::Coordinate, double(i + 1));
    }
    // A dimension placed with points at x = 1..n.
    std::unique_ptr<Archi_dimension> placed(int n) {
        auto d = std::make_unique<Archi_dimension>();
        // Comes before the points are added, so that each added point can take this mode as its
        // own.
        d->set_default_point_mode(1);
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(d->add_coordinate(Archi_point(i, 0, 0)));
        EXPECT_TRUE(d->replace(&plan()));
        return d;
    }
};

TEST_F(Dimension, NPointsAreWrittenAsExactlyNRecordsAndTheCountFollows) {
    as_command([&] {
        auto d = placed(3);
        EXPECT_EQ(d->stored_point_count(), 3);
        const ::host::Element* e = in_host(d->guid());
        ASSERT_TRUE(e->memo.count(mm::DimensionPoints));
        EXPECT_EQ(e->memo.at(mm::DimensionPoints).size(), 3 * dp::Size);
        EXPECT_EQ(e->field<std::int32_t>(dm::PointCount), 3);

        auto read = from_plan(d->guid());
        auto* dim = dynamic_cast<Archi_dimension*>(read.get());
        ASSERT_NE(dim, nullptr);
        ASSERT_EQ(dim->point(2).coordinate_value().x(), 3.0);
        EXPECT_EQ(dim->point(2).mode(), 1) << "the dimension's default point mode";
        EXPECT_EQ(dim->point(0).position_value().x(), 1.0);
    });
}

TEST_F(Dimension, ReadingTakesTheHandlesPointsWhenTheCountIsZeroAndNeverMore) {
    // count is what the record claims, held the records in the handle, and read what has to come
    // out. With 3 held, counts 0 and 5 both give 3, and 2 gives 2.
    struct count_case {
        const char* what;
        std::int32_t count;
        std::size_t held;
        std::size_t read;
    } cases[] = {{"count 0 reads the handle", 0, 3, 3},
                 {"count within the handle", 2, 3, 2},
                 {"a count beyond the handle stops at its end", 5, 3, 3}};
    for (const count_case& c : cases) {
        SCOPED_TRACE(c.what);
        host_memo memo;
        memo_with_points(memo, c.held);
        Archi_dimension d;
        ASSERT_TRUE(d.Archi_dimension_memo::read_memo(memo, c.count));
        EXPECT_EQ(d.point_count(), c.read);
        dispose_memo(memo);
    }
}

TEST_F(Dimension, APointPastTheEndIsAllZero) {
    as_command([&] {
        auto d = placed(2);
        // The points are 0 and 1. Index 7 still gives a reference to a readable record, so a
        // caller gets no error and can't tell it from a stored point that is all zero.
        const Archi_dimension_point& p = d->point(7);
        const Archi_dimension_point::host_point zero{};
        EXPECT_EQ(std::memcmp(p.record().data(), zero.data(), dp::Size), 0);
        EXPECT_FALSE(d->Archi_dimension_memo::remove(7));
    });
}

TEST_F(Dimension, ACopyOfAPlacedDimensionReadsTheProjectsPoints) {
    as_command([&] {
        auto d = placed(2);
        d->add_coordinate(Archi_point(9, 0, 0));  // in memory only
        ASSERT_EQ(d->point_count(), 3u);
        Archi_dimension copy(*d);
        EXPECT_FALSE(copy.is_loaded());
        // Asking for a point makes the copy load its points from the host, which never received
        // the one at x = 9.
        EXPECT_EQ(copy.point(0).coordinate_value().x(), 1.0);
        EXPECT_EQ(copy.point_count(), 2u) << "the project's two points, not the copied three";
    });
}

TEST_F(Dimension, ANewDimensionWithoutPointsAndADeclaredMemoIsNotWritten) {
    Archi_dimension d;
    // header() is taken as a copy, so the changed flag counts only once it is set back. The record
    // then declares a memo while there are no points to put in one.
    host_header h = d.header();
    h.set(api::rec::header::HasMemo, std::uint8_t(1));
    d.set_header(h);
    EXPECT_FALSE(d.replace(&plan()));
    EXPECT_EQ(count_of_type(11), 0u);
}

TEST_F(Dimension, PointsOfAHatchVertexKeepTheirReference) {
    as_command([&] {
        auto hatch = std::make_unique<Archi_hatch>();
        hatch->set_polygon(rectangle(0, 0, 2, 1));
        ASSERT_TRUE(hatch->replace(&plan()));
        // The vertex record carries the hatch's index and vertex number. Adding it fills in the
        // default value 0.5 but has to leave that reference alone, or the dimension would lose its
        // tie to the hatch.
        Archi_dimension_point vertex;
        ASSERT_TRUE(hatch->vertex_point(3, vertex));
        Archi_dimension d;
        d.set_default_point_value(0.5);
        ASSERT_TRUE(d.add_points({vertex}));
        const Archi_dimension_point& p = d.point(0);
        EXPECT_EQ(p.record().get<std::int32_t>(dp::BaseVertex), 3);
        EXPECT_EQ(p.record().get<std::int32_t>(dp::BaseIndex), hatch->index());
        EXPECT_EQ(p.value(), 0.5);
        EXPECT_EQ(p.coordinate_value().x(), vertex.coordinate_value().x());
    });
}

TEST_F(Dimension, UsesPenMatchesTheLineTheMarkerOrTheTextPen) {
    // Each round sets one pen field and leaves the other two at 0, so a uses_pen that passed over
    // a field would fail in its round.
    for (std::size_t at : {dm::LinePen, dm::MarkerPen, dm::TextPen}) {
        host_record r;
        r.set<std::int16_t>(at, 8);
        Archi_dimension d(r, &plan(), nullptr);
        EXPECT_TRUE(d.uses_pen(test_attribute(attribute_type::pen, 8))) << at;
    }
    Archi_dimension d(host_record{}, &plan(), nullptr);
    d.set_marker_pen(test_attribute(attribute_type::pen, 4));
    EXPECT_EQ(d.marker_pen(), 4);
    EXPECT_EQ(d.line_pen(), 0);
    EXPECT_TRUE(d.is_changed());
}

TEST_F(Dimension, RadialLevelAndAngleDimensionsAreWrittenWithoutAMemo) {
    as_command([&] {
        struct kind {
            const char* what;
            std::uint32_t type;
            // Captureless lambdas convert to plain function pointers, and the casts give all three
            // the same return type. The caller takes ownership of the new element.
            Archi_element* (*make)();
        } kinds[] = {{"radial", 12, [] { return static_cast<Archi_element*>(new Archi_dimension_radial()); }},
                     {"level", 13, [] { return static_cast<Archi_element*>(new Archi_dimension_level()); }},
                     {"angle", 14, [] { return static_cast<Archi_element*>(new Archi_dimension_angle()); }}};
        for (const kind& k : kinds) {
            SCOPED_TRACE(k.what);
            std::unique_ptr<Archi_element> d(k.make());
            d->set_layer_index(default_layer());
            ASSERT_TRUE(d->replace(&plan()));
            host_memo memo;
            ASSERT_TRUE(allocate_memo_part(memo, mm::Text, 4));
            std::memcpy(memo_part(memo, mm::Text), "abc", 4);
            ASSERT_TRUE(d->store(nullptr, &memo));
            // Covers both writes: the replace without a memo, and the store that was handed the
            // four bytes of abc with its terminator.
            EXPECT_TRUE(in_host(d->guid())->memo.empty());
            dispose_memo(memo);
            auto read = from_plan(d->guid());
            EXPECT_EQ(read->type_id(), k.type);
        }
    });
}

TEST_F(Dimension, EachPenSetterOfTheOtherDimensionsWritesItsField) {
    Archi_dimension_level level(host_record{}, &plan(), nullptr);
    level.set_pen_n(2, test_attribute(attribute_type::pen, 6));
    EXPECT_EQ(level.record().get<std::int16_t>(dm::LevelPen2), 6);
    EXPECT_EQ(level.pen(1), 0);
    EXPECT_TRUE(level.uses_pen(test_attribute(attribute_type::pen, 6)));
    // set_pen writes both pens, so the 6 given to pen 2 is replaced by 3 as well. set_pen_n
    // changes a single one, which is why pen 1 was still 0.
    level.set_pen(test_attribute(attribute_type::pen, 3));
    EXPECT_EQ(level.pen(1), 3);
    EXPECT_EQ(level.pen(2), 3);
}

TEST_F(Dimension, AnArcDimensionNamesItsArcInTheHost) {
    as_command([&] {
        auto arc = std::make_unique<Archi_arc>();
        arc->set_radius(2.0);
        // The arc is placed first because the reference holds its index and GUID, and the host's
        // arc is what they must name.
        ASSERT_TRUE(arc->replace(&plan()));
        auto d = std::make_unique<Archi_dimension>();
        d->set_kind(dm::ArcKind);
        d->set_arc_reference(*arc, Archi_point(2, 0, 0));
        d->add_coordinate(Archi_point(2, 0, 0));
        ASSERT_TRUE(d->replace(&plan()));
        const ::host::Element* e = in_host(d->guid());
        EXPECT_EQ(e->field<std::uint32_t>(dm::ArcReference + dm::ArcRefType), 21u);
        EXPECT_EQ(e->field<std::int32_t>(dm::ArcReference + dm::ArcRefIndex), arc->index());
        EXPECT_EQ(e->field<API_Guid>(dm::ArcReference + dm::ArcRefGuid), arc->guid());
        EXPECT_EQ(e->field<double>(dm::ArcReference + dm::ArcRefPoint), 2.0);
        EXPECT_EQ(e->field<std::int32_t>(dm::Kind), dm::ArcKind);
    });
}

}  // namespace

// Cut planes, elevations and section elements: the section line through the host's memo,
// counts the memo cannot hold, the windows they own, the plan view's lookup of the current
// window's line, pens, heights and texts.
#include <gtest/gtest.h>

#include <string>

#include "drafting/cut_plane.h"
#include "tests/drafting/drafting_fixture.h"

namespace {

using namespace drafting_test;
namespace cp = api::rec::drafting::cut_plane;
namespace dbi = api::rec::database_info;
namespace mm = api::rec::memo;

// Adds the points in the order listed, with z at zero. The order has to hold, as the tests compare
// paths vertex by vertex.
Archi_path line_of(std::initializer_list<std::pair<double, double>> points) {
    Archi_path p(5);
    for (auto [x, y] : points) p.add_point(Archi_point(x, y, 0.0));
    return p;
}

class Cut_plane : public Drafting_host {
protected:
    // Sets the line before placing, so that it goes to the host with the new element. The check is
    // an EXPECT because an ASSERT cannot be used in a function that returns a value; a failed
    // placement is therefore reported and the wrapper is still returned.
    std::unique_ptr<Archi_cut_plane> placed(const Archi_path& line, bool elevation = false) {
        std::unique_ptr<Archi_cut_plane> c(elevation ? new Archi_elevation() : new Archi_cut_plane());
        c->set_path(line);
        EXPECT_TRUE(c->replace(&plan()));
        return c;
    }
    // Matches the database number in the wrapper's record against the model's views, and gives
    // null if none has it. The result points into the model's own list, so use it before that list
    // changes.
    const ::host::View* window_of(const Archi_cut_plane& c) {
        for (const ::host::View& v : model().databases)
            if (std::int32_t(v.number) == c.record().get<std::int32_t>(cp::DatabaseNumber)) return &v;
        return nullptr;
    }
};

TEST_F(Cut_plane, TheLineGoesToTheHostAndComesBackThroughItsCoordinatePointer) {
    as_command([&] {
        const Archi_path line = line_of({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
        auto c = placed(line);
        EXPECT_EQ(c->stored_point_count(), 4);
        // Four points of 16 bytes, enough for x and y as doubles.
        EXPECT_EQ(in_host(c->guid())->memo.at(mm::Coords).size(), 64u);

        auto read = from_plan(c->guid());
        auto* plane = Archi_cut_plane::as_cut_plane(read.get());
        ASSERT_NE(plane, nullptr);
        const Archi_path* p = plane->path();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->vertex(i).x(), line.vertex(i).x()) << i;
            EXPECT_EQ(p->vertex(i).y(), line.vertex(i).y()) << i;
        }
    });
}

// The memo holds three points throughout while the count field is altered. The smaller of the two
// wins: a count of 2 reads two points and a count of 9 reads three. A count of 0 loads nothing, so
// the path is null rather than empty.
TEST_F(Cut_plane, ACountIsReadNoFurtherThanTheMemoHoldsAndZeroReadsNothing) {
    as_command([&] {
        auto c = placed(line_of({{0, 0}, {4, 0}, {4, 3}}));
        struct count_case {
            const char* what;
            std::int16_t count;
            int read;  // -1: not loaded
        } cases[] = {{"as stored", 3, 3}, {"fewer", 2, 2}, {"more than the memo holds", 9, 3}, {"none", 0, -1}};
        for (const count_case& k : cases) {
            SCOPED_TRACE(k.what);
            ::host::Element* e = model().elements.find(c->guid());
            // Written straight into the host's element, past the wrapper, since storing a path
            // would keep count and memo in step.
            e->set_field<std::int16_t>(cp::PointCount, k.count);
            auto read = from_plan(c->guid());
            auto* plane = Archi_cut_plane::as_cut_plane(read.get());
            const Archi_path* p = plane->path();
            if (k.read < 0) {
                EXPECT_EQ(p, nullptr);
                EXPECT_FALSE(plane->is_loaded());
            } else {
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->size(), k.read);
            }
        }
    });
}

// Two wrappers of one cut plane: the store through the second leaves the first with the two points
// it already had, until its own refresh.
TEST_F(Cut_plane, RefreshReadsTheLineAgainAndAnEmptyPathIsIgnored) {
    as_command([&] {
        auto c = placed(line_of({{0, 0}, {4, 0}}));
        auto other = from_plan(c->guid());
        auto* o = Archi_cut_plane::as_cut_plane(other.get());
        o->set_path(line_of({{1, 1}, {2, 2}, {3, 3}}));
        ASSERT_TRUE(o->store());
        ASSERT_EQ(c->path()->size(), 2);
        c->set_path(Archi_path(5));
        EXPECT_EQ(c->path()->size(), 2) << "an empty path leaves the memo";
        ASSERT_TRUE(c->refresh());
        // refresh drops the loaded line and does not read the new one; the path call that follows
        // does. This check therefore has to come before it.
        EXPECT_FALSE(c->is_loaded());
        EXPECT_EQ(c->path()->size(), 3);
    });
}

TEST_F(Cut_plane, EachOwnsItsWindowAndThePlanViewFindsTheCurrentWindowsLine) {
    as_command([&] {
        const Archi_path line = line_of({{0, 0}, {6, 0}});
        auto section = placed(line);
        auto elevation = placed(line_of({{0, 5}, {0, 1}}), true);
        window_info_record info;
        section->database_info(info);
        EXPECT_EQ(info.get<std::int32_t>(dbi::Type), cp::SectionWindow);
        elevation->database_info(info);
        EXPECT_EQ(info.get<std::int32_t>(dbi::Type), cp::ElevationWindow);

        const ::host::View* window = window_of(*elevation);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->type, cp::ElevationWindow);
        // The current window is a copy of the view, so it does not depend on the list that the
        // removal below shortens.
        model().current_window = *window;
        auto found = plan().window_cut_plane_memo();
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(found->size(), 2);
        // The first y tells the two lines apart: the elevation's begins at (0, 5), while the
        // section's has y = 0 throughout.
        EXPECT_EQ(found->vertex(0).y(), 5.0) << "the elevation's line, looking forward";

        // Counted before the removal, which must take exactly one window with it.
        const std::size_t before = model().databases.size();
        model().current_window = model().databases.front();
        ASSERT_TRUE(elevation->remove());
        EXPECT_EQ(model().databases.size(), before - 1);
    });
}

// The fields are set in the record directly, to test the getters without the setters. uses_pen has
// to look as far as the fourth pen, and height returns the upper level because the height flag is
// set.
TEST_F(Cut_plane, PensHeightsAndTexts) {
    host_record r;
    r.set<std::int16_t>(cp::Pen4, 5);
    r.set<std::uint8_t>(cp::HeightFlag, 1);
    r.set<double>(cp::UpperLevel, 3.2);
    Archi_cut_plane c(r, &plan(), nullptr);
    EXPECT_TRUE(c.uses_pen(test_attribute(attribute_type::pen, 5)));
    double h = 0;
    ASSERT_TRUE(c.height(h));
    EXPECT_DOUBLE_EQ(h, 3.2);
    c.set_pen_3(test_attribute(attribute_type::pen, 2));
    EXPECT_EQ(c.record().get<std::int16_t>(cp::Pen3), 2);
    EXPECT_EQ(c.record().get<std::int16_t>(cp::Pen1), 0);
    c.set_pen(test_attribute(attribute_type::pen, 7));
    // set_pen writes all four pens, including the 2 and the 5 set earlier, whereas set_pen_3 above
    // left the first pen alone.
    for (std::size_t at : {cp::Pen1, cp::Pen2, cp::Pen3, cp::Pen4}) EXPECT_EQ(c.record().get<std::int16_t>(at), 7);
    // Longer than the text may be: of 300 characters the first 255 are expected to remain.
    c.set_text_1(std::u16string(300, u'a'));
    EXPECT_EQ(c.text_1().size(), 255u);

    Archi_cut_plane flat(host_record{}, &plan(), nullptr);
    // A value no height here would have, so that a write despite the false result would show.
    h = -1;
    EXPECT_FALSE(flat.height(h));
    EXPECT_EQ(h, -1) << "unchanged without the height flag";
}

// Both queries report failure through their result and leave the caller's argument as it was: the
// point keeps its x of 1 and the collection stays empty.
TEST_F(Cut_plane, ASectionElementOutsideASectionWindowHasNoPosition) {
    host_record r;
    r.set(api::rec::header::Type, element_type_section::section);
    Archi_section_element s(r, &plan(), nullptr);
    Archi_point p(1, 2, 3);
    EXPECT_FALSE(s.position(p));
    EXPECT_EQ(p.x(), 1.0);
    Archi_poly_collection polygons;
    EXPECT_FALSE(s.source_polygons(polygons));
    EXPECT_TRUE(polygons.empty());
}

}  // namespace
